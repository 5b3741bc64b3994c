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
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
enum { Cliente, Produto, Vendedor, Representada, GrupoProduto, Cidade, Regiao, TipoCliente, Colecao, ProdutoAgrupado,
       Bairro, QtVisoes };

struct TVisao {
    const char *Caption;
    const char *Chave;      // over P, I, PR, C, CI
    const char *Codigo;     // the legend, over the summed row B (raw key B.K)
    const char *Descricao;  // over B and the joined table T
    const char *Juncao;
};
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

QString TCurvaVendas::Sql(const TPedido &p, TParametros &parametros)
{
    const int v = std::clamp(p.InCurva, 0, QtVisoes - 1);
    // "Entrega" compares the delivery date: orders without one stay out.
    const QString campoData = p.Filtro.InData == 1 ? QStringLiteral("P.DtEntrega") : QStringLiteral("P.DtFechamento");
    const TFonteVendas fonte =
        FonteVendas(p.Filtro, campoData, {v == Bairro ? QStringLiteral("P.CdCliente") : QString::fromUtf8(TabVisoes[v].Chave)});
    const TCondicoes c = CondicoesFiltroPedido(p.Filtro, fonte.Data, true);
    parametros = c.Parametros();
    QString chave, codigo, descricao, juncao;
    if (v == Bairro) {
        // Summed per client, named by its neighbourhood; clients of one neighbourhood merge below.
        const bool cidade = p.Filtro.CdCidade > 0;
        chave = QStringLiteral("P.CdCliente");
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
    const QString medida = p.Valor ? QStringLiteral("VL") : QStringLiteral("QT");
    // A whole-number key names one line: its rows are taken as summed, not
    // summed again under their code and name (a second pass over every
    // client of the year). Text keys cut to the legend's 25 places, and
    // neighbourhoods, may bring several together.
    const bool unica = v != Produto && v != ProdutoAgrupado && v != Bairro;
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

void TCurvaVendas::Monta(const TPedido &p)
{
    Linhas.clear();
    TotalQuantidade = TotalValor = Moeda();
    TParametros par;
    QSqlQuery q = Executa(Sql(p, par), par);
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
    const Moeda total = p.Valor ? TotalValor : TotalQuantidade;
    for (TLinhaCurva &l : Linhas)
        l.PcVendas = l.VlCurva > Moeda() && total > Moeda() ? l.VlCurva * Moeda(100) / total : Moeda();
}

// ---------------------------------------------------------------------------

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

    qVendas = new QStandardItemModel(0, 4, this);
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

    connect(sbAtualizar, &QPushButton::clicked, this, [this] { sbAtualizarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1280, 700);
    Mostra();
}

TConVendasGrafico::~TConVendasGrafico() = default;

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

void TConVendasGrafico::Mostra()
{
    const bool valor = rbValor->isChecked();
    const QString formato = valor ? (DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"))
                                  : (DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"));
    qVendas->removeRows(0, qVendas->rowCount());
    qVendas->setHorizontalHeaderLabels(
        {QStringLiteral("Legenda"), QStringLiteral("Curva"), valor ? QStringLiteral("Valor") : QStringLiteral("Qtde."),
         QStringLiteral("%")});
    Series1->clear();
    for (const TLinhaCurva &l : m_curva.Linhas) {
        QList<QStandardItem *> itens{new QStandardItem(l.CdQuebra), new QStandardItem(l.DsCurva),
                                     new QStandardItem(FormataNumero(formato, l.VlCurva)),
                                     new QStandardItem(FormataNumero(QStringLiteral("#,##0.00"), l.PcVendas))};
        itens[2]->setData(QVariant::fromValue(l.VlCurva), Qt::UserRole);
        itens[3]->setData(QVariant::fromValue(l.PcVendas), Qt::UserRole);
        for (int c : {2, 3})
            itens[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        qVendas->appendRow(itens);
        QPieSlice *fatia = Series1->append(l.CdQuebra, l.VlCurva.ParaDouble());
        fatia->setLabelVisible(true);
        fatia->setLabelArmLengthFactor(0.08);
        QFont f = fatia->labelFont();
        f.setPointSize(8);
        fatia->setLabelFont(f);
        fatia->setLabelColor(Qt::black);
    }
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const auto &[c, n] : {std::pair{0, 8}, {1, 36}, {2, 14}, {3, 8}})
        LarguraColuna(DBGrid1, c, w * n, true);
}

bool TConVendasGrafico::eventFilter(QObject *objeto, QEvent *evento)
{
    if (TeclaConsulta(this, DBGrid1, objeto, evento))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
