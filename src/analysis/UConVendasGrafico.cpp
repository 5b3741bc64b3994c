/*
 * Ranks the sales of a filtered period by one of eleven groupings and shows them as a pie beside a
 * grid of amounts and percentages. "Atualizar" gathers the filter and options into a TPedido;
 * TCurvaVendas::Sql turns it into one statement, Monta runs it and works out each line's share,
 * and Mostra passes the result to the grid's model and rebuilds the slices. The lines live in the
 * window's m_curva, to which TModeloCurva only points, so a change of m_curva has to be followed
 * by Mostra.
 */
#include "UConVendasGrafico.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "UPeriodoFiltro.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The order is shared with the rows of TabVisoes and, through Visoes, with the entries of cbCurva,
// whose index arrives here as InCurva. A new grouping goes before QtVisoes, with its row at the
// same place in the table.
enum { Cliente, Produto, Vendedor, Representada, GrupoProduto, Cidade, Regiao, TipoCliente, Colecao, ProdutoAgrupado,
       Bairro, QtVisoes };

// SQL fragments of one grouping. Sql sums the sales by Chave first and joins the naming table T
// afterwards, so Codigo, Descricao and Juncao can use B.K but not the aliases of Chave.
struct TVisao {
    const char *Caption;
    const char *Chave;      // over P, I, PR, C, CI
    const char *Codigo;     // the legend, over the summed row B (raw key B.K)
    const char *Descricao;  // over B and the joined table T
    const char *Juncao;
};
// The array is sized by QtVisoes, so a forgotten row would compile and leave null texts at the
// end. In "Produto (Agrupado)" the MIN without GROUP BY returns one row for each key, so the join
// never multiplies the sums.
const TVisao TabVisoes[QtVisoes] = {
    {"Cliente", "P.CdCliente", "B.K::text", "T.DsCliente || ' (' || T.DsFantasia || ')'",
     "LEFT JOIN Clientes T ON T.CdCliente = B.K"},
    // The legend of a product is its code at the represented firm.
    {"Produto", "I.CdProduto", "T.NrProdutoFornecedor", "T.DsProduto", "LEFT JOIN Produtos T ON T.CdProduto = B.K"},
    {"Vendedor", "P.CdRepresentante", "B.K::text", "T.DsRepresentante || ' (' || T.DsFantasia || ')'",
     "LEFT JOIN Represen T ON T.CdRepresentante = B.K"},
    {"Representada", "P.CdFornecedor", "B.K::text", "T.DsFornecedor || ' (' || T.DsFantasia || ')'",
     "LEFT JOIN Fornecedores T ON T.CdFornecedor = B.K"},
    {"Grupo de Produto", "PR.CdGrupoProduto", "B.K::text", "T.DsGrupoProduto",
     "LEFT JOIN GruposProduto T ON T.CdGrupoProduto = B.K"},
    {"Cidade", "C.CdCidade", "B.K::text", "T.DsCidade", "LEFT JOIN Cidades T ON T.CdCidade = B.K"},
    {"Região", "CI.CdRegiao", "B.K::text", "T.DsRegiao", "LEFT JOIN Regioes T ON T.CdRegiao = B.K"},
    {"Tipo Cliente", "C.CdGrupo", "B.K::text", "T.DsGrupo", "LEFT JOIN GrupClie T ON T.CdGrupo = B.K"},
    {"Coleção", "PR.CdColecao", "B.K::text", "T.DsColecao", "LEFT JOIN Colecoes T ON T.CdColecao = B.K"},
    {"Produto (Agrupado)", "PR.CdReferencia", "B.K::text", "T.DsProduto",
     "LEFT JOIN LATERAL (SELECT MIN(X.DsProduto) AS DsProduto FROM Produtos X WHERE X.CdReferencia = B.K) T ON TRUE"},
    // The neighbourhood is the client's address complement; without a city
    // filter it goes with its city's name.
    {"Bairro", "", "", "", ""},
};

} // namespace

QStringList TCurvaVendas::Visoes()
{
    QStringList l;
    for (const TVisao &v : TabVisoes)
        l << QString::fromUtf8(v.Caption);
    return l;
}

// Returns the statement and fills `parametros` with the values for it; the two belong together and
// must come from the same call. Monta reads the five result columns by position: code, name,
// amount, total quantity, total value.
QString TCurvaVendas::Sql(const TPedido &p, TParametros &parametros)
{
    // An index outside the list is pulled to the nearest end: -1, a combo box without a choice,
    // gives Cliente (0), and 99 gives Bairro (10).
    const int v = std::clamp(p.InCurva, 0, QtVisoes - 1);
    // "Entrega" compares the delivery date: orders without one stay out.
    const QString campoData = p.Filtro.InData == 1 ? QStringLiteral("P.DtEntrega") : QStringLiteral("P.DtFechamento");
    // The source is told the grouping key in advance, and the same expression goes through
    // fonte.Chave below. Bairro has an empty table row, so its key is given here and again in its
    // own branch; the two must stay equal.
    const TFonteVendas fonte =
        FonteVendas(p.Filtro, campoData, {v == Bairro ? QStringLiteral("P.CdCliente") : QString::fromUtf8(TabVisoes[v].Chave)});
    // The conditions are built on the date column as the source names it (fonte.Data), not on
    // campoData.
    const TCondicoes c = CondicoesFiltroPedido(p.Filtro, fonte.Data, true);
    parametros = c.Parametros();
    QString chave, codigo, descricao, juncao;
    if (v == Bairro) {
        // Summed per client, named by its neighbourhood; clients of one neighbourhood merge below.
        const bool cidade = p.Filtro.CdCidade > 0;
        chave = QStringLiteral("P.CdCliente");
        // With a city filter the legend is just "Centro"; without one it is "Campinas/Centro",
        // which keeps equal neighbourhoods of two cities apart. In that second form a client with
        // a null complement gets a null text, since || with null is null, and lands under "<Nao
        // informado>".
        codigo = cidade ? QStringLiteral("LEFT(FNTiraAcentos(C2.DsComplemento), 25)")
                        : QStringLiteral("LEFT(FNTiraAcentos(CI2.DsCidade) || '/' || C2.DsComplemento, 25)");
        descricao = cidade ? QStringLiteral("FNTiraAcentos(C2.DsComplemento)")
                           : QStringLiteral("FNTiraAcentos(CI2.DsCidade) || ' / ' || C2.DsComplemento");
        juncao = QStringLiteral("LEFT JOIN Clientes C2 ON C2.CdCliente = B.K LEFT JOIN Cidades CI2 ON CI2.CdCidade = C2.CdCidade");
    } else {
        chave = QString::fromUtf8(TabVisoes[v].Chave);
        codigo = QStringLiteral("LEFT(%1, 25)").arg(QString::fromUtf8(TabVisoes[v].Codigo));
        descricao = QString::fromUtf8(TabVisoes[v].Descricao);
        juncao = QString::fromUtf8(TabVisoes[v].Juncao);
    }
    // Picks only the column that is ranked and shown; B sums quantity and value in either case.
    const QString medida = p.Valor ? QStringLiteral("VL") : QStringLiteral("QT");
    // A whole-number key names one line: its rows are taken as summed, not
    // summed again under their code and name (a second pass over every
    // client of the year). Text keys cut to the legend's 25 places, and
    // neighbourhoods, may bring several together.
    const bool unica = v != Produto && v != ProdutoAgrupado && v != Bairro;
    // Both forms keep a line by its value, even when quantity is measured, so a grouping whose
    // value sums to zero or less is left out. In the second form the test comes after merging:
    // clients of one neighbourhood with 300 and -100 give one line of 200. T has a single row, so
    // MIN there only satisfies the GROUP BY.
    const QString linhas =
        unica ? QStringLiteral(" SELECT N.CdQuebra, COALESCE(NULLIF(N.DsCurva, ''), '<Nao informado>') AS DsCurva,"
                               " N.%1 AS VlCurva, T.TQ, T.TV"
                               " FROM N CROSS JOIN T"
                               " WHERE N.VL > 0")
                    .arg(medida)
              : QStringLiteral(" SELECT N.CdQuebra, COALESCE(NULLIF(N.DsCurva, ''), '<Nao informado>') AS DsCurva,"
                               " SUM(N.%1) AS VlCurva, MIN(T.TQ), MIN(T.TV)"
                               " FROM N CROSS JOIN T"
                               " GROUP BY N.CdQuebra, COALESCE(NULLIF(N.DsCurva, ''), '<Nao informado>')"
                               " HAVING SUM(N.VL) > 0")
                    .arg(medida);
    // T adds up all of B, before lines without positive value are dropped, so the shares need not
    // sum to 100. The text of %3 follows fonte.Venda directly and must bring its own leading AND
    // or be empty. The seven texts go in with one arg call, which leaves any % inside them alone;
    // the fonte parts joined with + are scanned for placeholders. The descending order is what
    // lets Mostra take the largest lines from the front.
    return (QStringLiteral(
               "WITH B AS (SELECT %1 AS K, ") + fonte.Quantidade + QStringLiteral(" AS QT, %2 AS VL"
               " FROM ") + fonte.De + QStringLiteral(" JOIN Clientes C ON C.CdCliente = P.CdCliente"
               " LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade"
               " WHERE ") + fonte.Venda + QStringLiteral("%3"
               " GROUP BY 1),"
               " N AS (SELECT %4 AS CdQuebra, %5 AS DsCurva, B.QT, B.VL FROM B %6),"
               " T AS (SELECT COALESCE(SUM(QT), 0) AS TQ, COALESCE(SUM(VL), 0) AS TV FROM B)"
               "%7"
               " ORDER BY 3 DESC, 2, 1"))
        .arg(fonte.Chave(chave), fonte.Valor, fonte.Chave(c.E()), codigo, descricao, juncao, linhas);
}

// Replaces the lines and totals with those of the request. When no line comes back, the totals
// stay zero, as they are read from the first row.
void TCurvaVendas::Monta(const TPedido &p)
{
    Linhas.clear();
    TotalQuantidade = TotalValor = Moeda();
    TParametros par;
    QSqlQuery q = ExecutaSomasConsulta(Sql(p, par), par);
    // The grand totals come with every line.
    bool totais = false;
    while (q.next()) {
        if (!totais) {
            TotalQuantidade = Moeda::DeVariant(q.value(3));
            TotalValor = Moeda::DeVariant(q.value(4));
            totais = true;
        }
        Linhas.push_back({q.value(0).toString(), q.value(1).toString(), Moeda::DeVariant(q.value(2)), Moeda()});
    }
    // The share is taken of the measure chosen: 50 of a total of 200 is 50 * 100 / 200 = 25. A
    // line or total that is not positive gets 0, which also avoids dividing by zero; a line can
    // have positive value and still no positive quantity.
    const Moeda total = p.Valor ? TotalValor : TotalQuantidade;
    for (TLinhaCurva &l : Linhas)
        l.PcVendas = l.VlCurva > Moeda() && total > Moeda() ? l.VlCurva * Moeda(100) / total : Moeda();
}

// ---------------------------------------------------------------------------

void TModeloCurva::Define(const QVector<TLinhaCurva> *linhas, const QString &medida, const QString &formato)
{
    // Keeps the pointer, not a copy: the vector must outlive the model, and after its content
    // changes Define has to run again so that the reset makes the view drop its old rows.
    beginResetModel();
    m_linhas = linhas;
    m_medida = medida;
    m_formato = formato;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, 3);
}

int TModeloCurva::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() || !m_linhas ? 0 : int(m_linhas->size());
}

int TModeloCurva::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : 4; }

QVariant TModeloCurva::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid() || !m_linhas || i.row() >= m_linhas->size())
        return {};
    const TLinhaCurva &l = (*m_linhas)[i.row()];
    switch (papel) {
    case Qt::DisplayRole:
        switch (i.column()) {
        case 0: return l.CdQuebra;
        case 1: return l.DsCurva;
        case 2: return FormataNumero(m_formato, l.VlCurva);
        default: return FormataNumero(QStringLiteral("#,##0.00"), l.PcVendas);
        }
    // Gives the amount and the percentage as Moeda, unformatted; the two text columns have nothing
    // under this role.
    case Qt::UserRole:
        if (i.column() >= 2)
            return QVariant::fromValue(i.column() == 2 ? l.VlCurva : l.PcVendas);
        return {};
    case Qt::TextAlignmentRole:
        if (i.column() >= 2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TModeloCurva::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, o, papel);
    switch (secao) {
    case 0: return QStringLiteral("Legenda");
    case 1: return QStringLiteral("Curva");
    case 2: return m_medida;
    case 3: return QStringLiteral("%");
    default: return {};
    }
}

// Builds the window and ends with an empty chart and grid; no sales are read until "Atualizar".
// The chart belongs to its view and the series to the chart, so neither is freed by hand.
TConVendasGrafico::TConVendasGrafico(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConVendasGrafico"));
    setWindowTitle(QStringLiteral("Gráfico Gerencial de Vendas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    Filtros = new TFiltroConsultaVendas(this, {QStringLiteral("Pedido"), QStringLiteral("Entrega")});
    Filtros->ProdutoPorRepresentada = false;
    cbCurva = new QComboBox(this);
    cbCurva->setObjectName(QStringLiteral("cbCurva"));
    cbCurva->addItems(TCurvaVendas::Visoes());
    auto *RadioGroup1 = new QGroupBox(QStringLiteral(" Considerar "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    rbQuantidade = new QRadioButton(QStringLiteral("Quantidade"), RadioGroup1);
    rbValor = new QRadioButton(QStringLiteral("Valor"), RadioGroup1);
    rbValor->setChecked(true);
    auto *rg = new QHBoxLayout(RadioGroup1);
    rg->addWidget(rbQuantidade);
    rg->addWidget(rbValor);
    sbAtualizar = BotaoConsulta(this, QStringLiteral("sbAtualizar"), QStringLiteral("Atualizar"));
    btnFechar = BotaoConsulta(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    Filtros->SemConferir = btnFechar;

    auto *lado = new QGridLayout;
    auto *rc = new QLabel(QStringLiteral("Visão da Curva"), this);
    rc->setBuddy(cbCurva);
    lado->addWidget(rc, 0, 0);
    lado->addWidget(cbCurva, 0, 1);
    lado->addWidget(RadioGroup1, 1, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(sbAtualizar);
    botoes->addWidget(btnFechar);
    lado->addLayout(botoes, 2, 0, 1, 2);
    lado->setRowStretch(3, 1);
    auto *topo = new QHBoxLayout;
    topo->addWidget(Filtros, 1);
    topo->addLayout(lado);

    Series1 = new QPieSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    auto *grafico = new QChart;
    grafico->addSeries(Series1);
    grafico->legend()->hide();
    grafico->setBackgroundRoundness(0);
    grafico->setMargins(QMargins(4, 4, 4, 4));
    DBChart1 = new QChartView(grafico, this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setFocusPolicy(Qt::NoFocus);

    qVendas = new TModeloCurva(this);
    DBGrid1 = GradeConsulta(this, qVendas);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #C1D1FF; background: white; }"
                                          "QTableView::item:selected { background: blue; color: white; font-weight: bold; }"));

    auto *divisor = new QSplitter(Qt::Horizontal, this);
    divisor->addWidget(DBChart1);
    divisor->addWidget(DBGrid1);
    divisor->setObjectName(QStringLiteral("divisor"));
    divisor->setChildrenCollapsible(false);
    DBChart1->setMinimumWidth(360);
    DBGrid1->setMinimumWidth(360);

    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(divisor, 1);

    // The filter loop has to stay after the last widget is made: findChildren sees only those that
    // exist by then, and a later one would miss the consultation keys handled in eventFilter.
    connect(sbAtualizar, &QPushButton::clicked, this, [this] { sbAtualizarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1280, 700);
    Mostra();
}

TConVendasGrafico::~TConVendasGrafico() = default;

// Runs its setup on the first show only, so that showing the window again keeps the filters and
// the grouping chosen. The splitter sizes act as proportions: a width of 1280 gives 704 and 576,
// scaled to the room there is.
void TConVendasGrafico::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    AplicaLetraSistema(this);
    Filtros->Inicia();
    cbCurva->setCurrentIndex(0);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The pie takes the larger part, the ranked grid the rest.
    if (auto *divisor = findChild<QSplitter *>(QStringLiteral("divisor")))
        divisor->setSizes({width() * 55 / 100, width() * 45 / 100});
    Filtros->DateEdt1->setFocus();
}

// An invalid period stops here and leaves the curve shown as it was.
void TConVendasGrafico::sbAtualizarClick()
{
    if (!ConferePeriodo(Filtros->DateEdt1, Filtros->DateEdt2))
        return;
    TCurvaVendas::TPedido p;
    p.Filtro = Filtros->Filtro();
    p.InCurva = cbCurva->currentIndex();
    p.Valor = rbValor->isChecked();
    sbAtualizar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The curve is built in a local object and moved over when complete. Both ways out call Mostra
    // right after m_curva changes, restore the cursor and enable the button; on failure this comes
    // before the message, so the box does not open under the wait cursor.
    try {
        TCurvaVendas c;
        c.Monta(p);
        m_curva = std::move(c);
    } catch (const std::exception &e) {
        // A failed statement shows nothing of a partial result.
        m_curva = TCurvaVendas();
        Mostra();
        QApplication::restoreOverrideCursor();
        sbAtualizar->setEnabled(true);
        MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
        return;
    }
    Mostra();
    QApplication::restoreOverrideCursor();
    sbAtualizar->setEnabled(true);
    DBGrid1->setFocus();
    if (qVendas->rowCount() > 0)
        DBGrid1->setCurrentIndex(qVendas->index(0, 0));
}

// Takes the measure for the title and format from the radio button, not from the curve, so it is
// called right after m_curva was filled or emptied under that same choice.
void TConVendasGrafico::Mostra()
{
    const bool valor = rbValor->isChecked();
    const QString formato = valor ? (DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"))
                                  : (DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"));
    qVendas->Define(&m_curva.Linhas, valor ? QStringLiteral("Valor") : QStringLiteral("Qtde."), formato);
    // The largest lines each a slice, the rest together in one: a year by
    // client is some 100.000 lines, too thin to see, and the chart's legend
    // keeps a marker per slice that took minutes to make and to drop.
    Series1->clear();
    // One place is kept for the rest, so the pie never exceeds MaximoFatias slices. With a limit
    // of 50, 50 lines all get their own, while 120 give 49 and "Outros (71)".
    const qsizetype n = m_curva.Linhas.size(), proprias = n > TCurvaVendas::MaximoFatias ? TCurvaVendas::MaximoFatias - 1 : n;
    QList<QPieSlice *> fatias;
    fatias.reserve(proprias + 1);
    const auto fatia = [&fatias](const QString &rotulo, const Moeda &valor) {
        auto *f = new QPieSlice(rotulo, valor.ParaDouble());
        f->setLabelVisible(true);
        f->setLabelArmLengthFactor(0.08);
        QFont letra = f->labelFont();
        letra.setPointSize(8);
        f->setLabelFont(letra);
        f->setLabelColor(Qt::black);
        fatias << f;
    };
    for (qsizetype i = 0; i < proprias; ++i)
        fatia(m_curva.Linhas[i].CdQuebra, m_curva.Linhas[i].VlCurva);
    if (proprias < n) {
        Moeda resto;
        for (qsizetype i = proprias; i < n; ++i)
            resto += m_curva.Linhas[i].VlCurva;
        fatia(QStringLiteral("Outros (%1)").arg(n - proprias), resto);
    }
    // The series takes ownership of the slices, and its clear() above deletes those of the
    // previous curve.
    Series1->append(fatias);
    // Widths are counted in digits of the window's font: with a digit 8 pixels wide, the name
    // column of 36 gets 288.
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const auto &[c, n] : {std::pair{0, 8}, {1, 36}, {2, 14}, {3, 8}})
        LarguraColuna(DBGrid1, c, w * n, true);
}

// The shared key handling sees the events of all filtered widgets first; true means it used the
// event, which then goes no further.
bool TConVendasGrafico::eventFilter(QObject *objeto, QEvent *evento)
{
    if (TeclaConsulta(this, DBGrid1, objeto, evento))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
