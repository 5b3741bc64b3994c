/*
 * Gives sales consultations their filter panel, the SQL pieces built from its values and a few
 * shared dialog helpers. The panel checks each code box in Sai, which runs when the focus leaves a
 * box or a picker closes, and Filtro gathers the boxes into a TFiltroPedidoConsulta. From that
 * filter CondicoesFiltroPedido makes bound conditions, while FonteVendas chooses between the order
 * lines and two tables of monthly sums and supplies matching SQL expressions. Keys written for the
 * order lines must pass through Chave of the chosen source, and ExecutaSomasConsulta tunes the
 * server only when the statement reads the monthly sums.
 */
#include "UFiltroConsultaVendas.h"

#include "UMensagens.h"
#include "data/Transacao.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UColecoes.h"
#include "products/UGrupoProdutos.h"
#include "registries/UBrwClientes.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCidades.h"
#include "registries/UFiliais.h"
#include "registries/URepresentantes.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace {
const QString Todos = QStringLiteral("[Todos]");
const QString Todas = QStringLiteral("[Todas]");

// DMParametros is looked up at each call rather than when the function is built, so a field made
// before the module exists still finds it later; without the module the description is empty.
std::function<QString(int)> Dm(std::function<QString(TDMParametros &, int)> f)
{
    return [f](int cd) { return DMParametros ? f(*DMParametros, cd) : QString(); };
}
} // namespace

// The conditions use the aliases P, PR and C, which the query receiving them must define. The
// monthly source by client has no PR, so there PR.CdGrupoProduto has to be turned into the column
// of P by TFonteVendas::Chave.
TCondicoes CondicoesFiltroPedido(const TFiltroPedidoConsulta &f, const QString &campoData, bool comEstado)
{
    TCondicoes c;
    // The last day counts whole: the period ends before the next midnight.
    c.Adiciona(campoData + QStringLiteral(" >= :DtInicial"), QStringLiteral("DtInicial"),
               QDateTime(f.DtInicial, QTime(0, 0)));
    // A period of 1 January to 31 March binds 1 January and 1 April, both at 00:00, so an order of
    // 31 March at 18:30 is still inside.
    c.Adiciona(campoData + QStringLiteral(" < :DtFinal"), QStringLiteral("DtFinal"),
               QDateTime(f.DtFinal.addDays(1), QTime(0, 0)));
    if (!f.CdFilial.trimmed().isEmpty())
        c.Adiciona(QStringLiteral("P.CdFilial = :CdFilial"), QStringLiteral("CdFilial"), f.CdFilial.trimmed());
    const std::pair<const char *, int> codigos[] = {
        {"P.CdCliente", f.CdCliente},           {"P.CdFornecedor", f.CdFornecedor},
        {"P.CdRepresentante", f.CdRepresentante}, {"PR.CdGrupoProduto", f.CdGrupoProduto},
        {"PR.CdProduto", f.CdProduto},          {"PR.CdColecao", f.CdColecao},
        {"C.CdCidade", f.CdCidade}};
    int n = 0;
    for (const auto &[coluna, valor] : codigos) {
        // Zero or a negative code means that the field does not filter.
        if (valor <= 0)
            continue;
        // The number advances only for conditions really added, which keeps the parameter names
        // distinct: with just CdFornecedor 7 and CdCidade 12 the names are Cod0 and Cod1. Only the
        // column name, from the fixed list above, enters the SQL text.
        const QString p = QStringLiteral("Cod%1").arg(n++);
        c.Adiciona(QLatin1String(coluna) + QStringLiteral(" = :") + p, p, valor);
    }
    // The state is tested through a subquery on the client's city, so the caller's query needs no
    // join to Cidades and gains no rows from one. With comEstado false the typed state has no
    // effect here.
    if (comEstado && !f.CdEstado.trimmed().isEmpty())
        c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM Cidades CE WHERE CE.CdCidade = C.CdCidade AND ") +
                       IgualTexto("CE.CdEstado", "CdEstado") + QLatin1Char(')'),
                   QStringLiteral("CdEstado"), f.CdEstado.trimmed());
    return c;
}

// Builds the net value of one line by applying the discounts one after another to what remains,
// not by adding them up: 2 pieces at 50 with 10% and 5% give 100 * 0.90 * 0.95 = 85.50. A null
// discount counts as 0, but a null quantity or price makes the whole value null.
QString ValorLiquidoItem()
{
    QString e = QStringLiteral("I.QtProduto * I.VlProduto");
    // The five discounts of the line come first, then the seven of the order; as they are all
    // factors, their order does not change the product.
    for (const char *c : {"I.PcDesconto", "I.PcDesconto2", "I.PcDesconto3", "I.PcDesconto4", "I.PcDesconto5",
                          "P.PcDesconto", "P.PcDesconto2", "P.PcDesconto3", "P.PcDesconto4", "P.PcDesconto5",
                          "P.PcDesconto6", "P.PcDesconto7"})
        e += QStringLiteral(" * (1 - COALESCE(%1, 0) / 100)").arg(QLatin1String(c));
    return e;
}

QString CondicoesVendaRegular()
{
    // The bonus flags are 0, 1 (bonus) or 2 (exchange): both empty or 0.
    return QStringLiteral("P.InStatus = 1 AND (P.InBonificacao IS NULL OR P.InBonificacao = 0)"
                          " AND (I.InBonificacao IS NULL OR I.InBonificacao = 0)"
                          " AND (C.InTipo IS NULL OR C.InTipo = 0) AND P.PcFaturamento > 0");
}

// Translates a key written for the order lines into the columns of the chosen source, so callers
// write their grouping keys once. Over the lines the key comes back untouched.
QString TFonteVendas::Chave(const QString &chave) const
{
    if (!Mensal)
        return chave;
    QString c = chave;
    c.replace(QStringLiteral("P.DtFechamento"), QStringLiteral("P.DtMes"))
        .replace(QStringLiteral("I.CdProduto"), QStringLiteral("P.CdProduto"));
    // The sums by client are read without Produtos, so the group must come from P itself; the sums
    // by product keep the join, and PR stays valid there.
    return PorCliente ? c.replace(QStringLiteral("PR.CdGrupoProduto"), QStringLiteral("P.CdGrupoProduto")) : c;
}

// Picks the smallest source that can still answer the query: sums by client, sums by product, or
// the order lines. Keys P.CdRepresentante and PR.CdGrupoProduto over whole months can use the sums
// by client, adding I.CdProduto moves the query to the sums by product, and P.CdFilial sends it to
// the lines. De never contains C, though Venda reads C.InTipo, so the caller must join the clients
// under that alias.
TFonteVendas FonteVendas(const TFiltroPedidoConsulta &f, const QString &campoData, const QStringList &chaves)
{
    // The columns of P and I the sums keep, under the names of the lines;
    // the sums by client keep no product but its group.
    static const QRegularExpression coluna(QStringLiteral("\\b(PR|[PI])\\.(\\w+)"));
    // A product or collection filter rules out the sums by client from the start, since these
    // cannot tell products apart; the sums by product can still serve it through their join to
    // Produtos.
    bool chavesNasSomas = true, chavesPorCliente = f.CdProduto <= 0 && f.CdColecao <= 0;
    for (const QString &chave : chaves)
        for (auto i = coluna.globalMatch(chave); i.hasNext();) {
            const QRegularExpressionMatch m = i.next();
            const QString nome = m.captured(2).toLower();
            // A column of Produtos never rules out the sums by product, because that source joins
            // the table; for the sums by client only the group is available.
            if (m.captured(1) == QLatin1String("PR")) {
                chavesPorCliente = chavesPorCliente && nome == QLatin1String("cdgrupoproduto");
                continue;
            }
            chavesPorCliente = chavesPorCliente && m.captured(1) == QLatin1String("P");
            // One key outside these columns is enough to send the whole query to the order lines.
            // A column added to the monthly sums must be listed here before a key can use it, and
            // Chave must translate it if its name differs.
            chavesNasSomas = chavesNasSomas
                             && (m.captured(1) == QLatin1String("I")
                                     ? nome == QLatin1String("cdproduto")
                                     : (nome == QLatin1String("cdcliente") || nome == QLatin1String("cdfornecedor")
                                        || nome == QLatin1String("cdrepresentante") || nome == QLatin1String("dtfechamento")));
        }
    TFonteVendas r;
    // Monthly sums cannot be split by day or by branch, so they serve only closing dates, no
    // branch filter and whole months. 1 January to 31 March qualifies; 1 January to 30 March falls
    // back to the lines. daysInMonth takes care of February in leap years.
    r.Mensal = SomasMensaisLigadas && chavesNasSomas && campoData == QLatin1String("P.DtFechamento")
               && f.CdFilial.trimmed().isEmpty() && f.DtInicial.isValid() && f.DtFinal.isValid()
               && f.DtInicial <= f.DtFinal && f.DtInicial.day() == 1 && f.DtFinal.day() == f.DtFinal.daysInMonth();
    r.PorCliente = r.Mensal && chavesPorCliente;
    if (r.Mensal) {
        r.De = r.PorCliente ? QStringLiteral("VendasMensaisClientes P")
                            : QStringLiteral("VendasMensais P JOIN Produtos PR ON PR.CdProduto = P.CdProduto");
        r.Venda = QStringLiteral("P.InStatus = 1 AND P.InTroca = 0 AND P.InFaturado = 1"
                                 " AND (C.InTipo IS NULL OR C.InTipo = 0)");
        r.Data = QStringLiteral("P.DtMes");
        r.Quantidade = QStringLiteral("ROUND(SUM(P.QtProduto), 4)");
        // A sum of lines that all lack a value is none, as over the lines.
        r.Valor = QStringLiteral("CASE WHEN SUM(P.QtLinhasLiquido) > 0 THEN ROUND(SUM(P.VlLiquidoExato), 4) END");
        r.Comissao = QStringLiteral("CASE WHEN SUM(P.QtLinhasComissao) > 0 THEN ROUND(SUM(P.VlComissaoExata), 4) END");
    } else {
        r.De = QStringLiteral("Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
                              " JOIN Produtos PR ON PR.CdProduto = I.CdProduto");
        r.Venda = CondicoesVendaRegular();
        r.Data = campoData;
        // A line without a quantity adds 0 here, while in the value below its null result is
        // skipped by SUM; a group with only such lines therefore has quantity 0 and no value.
        r.Quantidade = QStringLiteral("ROUND(SUM(COALESCE(I.QtProduto, 0)), 4)");
        r.Valor = QStringLiteral("ROUND(SUM(%1), 4)").arg(ValorLiquidoItem());
        // The line's own commission rate wins and the order's rate fills in when it is null: a net
        // value of 85.50 at 4% gives 3.42.
        r.Comissao = QStringLiteral("ROUND(SUM(%1 * COALESCE(I.PcComissao, P.PcComissao) / 100), 4)").arg(ValorLiquidoItem());
    }
    return r;
}

// A year's sums are some 100.000 groups by client and 250.000 by agent and
// product: sorted on four workers they took less than hashed on one, which
// also spilled to disk at the server's 4 MB. 32 MB per sort is more than
// each took there (11 MB), and is held only while the statement runs.
const char *const SqlAjusteSomas =
    "SELECT set_config('jit', 'off', true), set_config('work_mem', '32MB', true),"
    " set_config('enable_hashagg', 'off', true), set_config('max_parallel_workers_per_gather', '4', true),"
    " set_config('parallel_setup_cost', '0', true), set_config('parallel_tuple_cost', '0', true)";

// The name of the table by client begins with the same word, so this one test recognises both
// monthly tables in any letter case.
bool LeSomasMensais(const QString &sql) { return sql.contains(QLatin1String("VendasMensais"), Qt::CaseInsensitive); }

// Runs a consultation inside its own transaction. The set_config calls are local to the
// transaction, so they must run on the same connection after it opens and before the query; they
// lapse when it ends, and later statements get the usual settings.
QSqlQuery ExecutaSomasConsulta(const QString &sql, const TParametros &parametros, TConexao *conexao)
{
    TTransacao t(conexao);
    // Over the order lines (millions of them) the server's own choice stands.
    if (LeSomasMensais(sql))
        Executa(QLatin1String(SqlAjusteSomas), {}, conexao);
    QSqlQuery q = Executa(sql, parametros, conexao);
    t.Confirma();
    return q;
}

// Gives Escape and Enter one meaning across the consultation dialogs, for use from their event
// filters: true means the key was consumed and must not be passed on.
bool TeclaConsulta(QDialog *janela, QTableView *grade, QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(evento);
    if (k->key() == Qt::Key_Escape) {
        janela->reject();
        return true;
    }
    // Enter on a focused button is left alone, so that it is not turned into a move to the next
    // field.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || qobject_cast<QAbstractButton *>(objeto))
        return false;
    if (objeto == grade) {
        // Enter walks along the row and wraps to its start: in a grid of 5 columns, column 4 leads
        // to (4 + 1) % 5 = 0 of the same row. The column count is tested first because the
        // remainder by zero is undefined.
        const QModelIndex i = grade->currentIndex();
        if (i.isValid() && grade->model()->columnCount() > 0)
            grade->setCurrentIndex(grade->model()->index(i.row(), (i.column() + 1) % grade->model()->columnCount()));
    } else {
        // The dialog's own focus chain, as Tab would move.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, which is why the event
        // can live on the stack; postEvent would need one from the heap.
        QCoreApplication::sendEvent(janela, &tab);
    }
    return true;
}

QPushButton *BotaoConsulta(QWidget *janela, const QString &nome, const QString &legenda)
{
    auto *b = new QPushButton(GlifoBotao(legenda, janela), legenda, janela);
    b->setObjectName(nome);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in an edit
    // box could then press one of them.
    b->setAutoDefault(false);
    return b;
}

QTableView *GradeConsulta(QWidget *janela, QAbstractItemModel *modelo)
{
    auto *g = new QTableView(janela);
    g->setObjectName(QStringLiteral("DBGrid1"));
    // The view does not become the owner of the model, which must be kept alive and released by
    // the caller.
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(janela->fontMetrics().height() + 4);
    return g;
}

// Sets the column to the largest of the given minimum, the header's own need and, if `conteudo` is
// set, the need of the cells. It can also narrow a column that the user had widened.
void LarguraColuna(QTableView *grade, int coluna, int minimo, bool conteudo)
{
    QHeaderView *h = grade->horizontalHeader();
    int largura = std::max(minimo, h->sectionSizeHint(coluna));
    // QTableView declares sizeHintForColumn protected while the base class has it public; the call
    // through the base is virtual and still reaches the table's own version.
    if (conteudo)
        largura = std::max(largura, static_cast<QAbstractItemView *>(grade)->sizeHintForColumn(coluna));
    if (h->sectionSize(coluna) != largura)
        h->resizeSection(coluna, largura);
}

// Ties one code box to its message text, placeholder, description lookup and picker, so that the
// checks and events can loop over the fields. It points into the panel and its functions capture
// the panel, so an entry must not outlive it.
struct TFiltroConsultaVendas::TCampo {
    TCampoCodigo *Campo;
    QString Item;   // the subject of the message
    QString Vazio;  // "[Todos]" or "[Todas]"
    // Empty for the branch and the product, which Sai handles in branches of their own before it
    // reaches the general case.
    std::function<QString(int)> Descricao;
    std::function<void()> Escolhe;
};

// Creates the boxes, lays them out and wires their events; the starting values come from Inicia.
// The order of `basesData` matters, because Filtro reports the chosen date basis only as its
// index.
TFiltroConsultaVendas::TFiltroConsultaVendas(QWidget *dono, const QStringList &basesData)
    : QGroupBox(QStringLiteral(" Filtros relacionados ao PEDIDO "), dono)
{
    setObjectName(QStringLiteral("gbFiltros"));
    auto campo = [this](TCampoCodigo &c, const QString &rotulo, const QString &nome, const QString &vazio) {
        c = CriaCampoCodigo(this, rotulo, QStringLiteral("EditCd") + nome, QStringLiteral("sb") + nome,
                            QStringLiteral("Consulta"), QStringLiteral("EditDs") + nome, vazio);
        // The name box only shows the description, so it is disabled and takes no focus.
        c.Nome->setEnabled(false);
    };
    campo(Filial, QStringLiteral("Filial/Empresa"), QStringLiteral("Filial"), Todas);
    campo(Cliente, QStringLiteral("Cliente"), QStringLiteral("Cliente"), Todos);
    campo(Fornecedor, QStringLiteral("Representada(s)"), QStringLiteral("Fornecedor"), Todas);
    campo(Vendedor, QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), Todos);
    campo(GrupoProdutos, QStringLiteral("Grupo Produtos"), QStringLiteral("GrupoProduto"), Todos);
    campo(Produto, QStringLiteral("Produto"), QStringLiteral("Produto"), Todos);
    campo(Colecao, QStringLiteral("Coleção"), QStringLiteral("Colecao"), Todas);
    campo(Cidade, QStringLiteral("Cidade/UF"), QStringLiteral("Cidade"), Todas);
    Filial.Codigo->setMaxLength(5);
    Produto.Codigo->setMaxLength(20);
    Produto.Codigo->setFixedWidth(110);
    EditCdEstado = new QLineEdit(this);
    EditCdEstado->setObjectName(QStringLiteral("EditCdEstado"));
    EditCdEstado->setMaxLength(2);
    EditCdEstado->setFixedWidth(36);
    Cidade.Linha->insertWidget(1, EditCdEstado);

    DateEdt1 = new TDateEdt(this);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt2 = new TDateEdt(this);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    for (TDateEdt *d : {DateEdt1, DateEdt2})
        d->setToolTip(QStringLiteral("Tecle F10 para acessar calendário"));
    cbFiltroData = new QComboBox(this);
    cbFiltroData->setObjectName(QStringLiteral("cbFiltroData"));
    cbFiltroData->addItems(basesData);

    auto *g = new QGridLayout(this);
    g->setVerticalSpacing(3);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdt1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(DateEdt2);
    periodo->addWidget(cbFiltroData);
    periodo->addStretch();
    auto *rotuloPeriodo = new QLabel(QStringLiteral("Período"), this);
    rotuloPeriodo->setBuddy(DateEdt1);
    g->addWidget(rotuloPeriodo, 0, 0);
    g->addLayout(periodo, 0, 1);
    // Two columns of code boxes, so the panel stays low above the grid.
    const TCampoCodigo *ordem[] = {&Filial, &Cliente, &Fornecedor, &Vendedor, &GrupoProdutos, &Produto, &Colecao, &Cidade};
    for (int i = 0; i < 8; ++i) {
        // Fills four rows down and then the next pair of columns: index 5, the product, gets row 1
        // + 5 % 4 = 2 and column (5 / 4) * 2 = 2, with its boxes in column 3. Row 0 belongs to the
        // period.
        const int linha = 1 + i % 4, col = (i / 4) * 2;
        g->addWidget(ordem[i]->Rotulo, linha, col);
        g->addLayout(ordem[i]->Linha, linha, col + 1);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The tab order follows the captions: period, then the left column, then the right.
    QWidget *anterior = cbFiltroData;
    for (const TCampoCodigo *c : ordem) {
        setTabOrder(anterior, c->Codigo);
        anterior = c->Codigo;
        // The state box is not an entry of `ordem`, so it is linked in by hand right after the
        // city.
        if (c == &Cidade) {
            setTabOrder(anterior, EditCdEstado);
            anterior = EditCdEstado;
        }
    }
    for (const TCampo &c : Campos()) {
        // The slot keeps the pointer to the edit box and not the entry `c`, which belongs to a
        // temporary list that is gone after the loop.
        connect(c.Campo->Botao, &QToolButton::clicked, this, [this, cod = c.Campo->Codigo] { Escolhe(cod); });
        c.Campo->Rotulo->installEventFilter(this);
        c.Campo->Codigo->installEventFilter(this);
    }
    EditCdEstado->installEventFilter(this);
    installEventFilter(this);
}

// Builds the list anew at each call. A picker only writes the chosen code into its box and leaves
// the box alone when cancelled; checking the code and showing its name is the work of Sai, which
// Escolhe calls afterwards.
QList<TFiltroConsultaVendas::TCampo> TFiltroConsultaVendas::Campos()
{
    return {
        {&Filial, QStringLiteral("Filial"), Todas, {}, [this] {
             const QVariant k = EscolheCadastro<TBrwFiliais>(window());
             // The branch key is text, so it is tested for being empty, while the numeric keys of
             // the other pickers must be above 0.
             if (!k.toString().trimmed().isEmpty())
                 Filial.Codigo->setText(k.toString().trimmed());
         }},
        {&Cliente, QStringLiteral("Cliente"), Todos, Dm([](TDMParametros &p, int c) { return p.NomeCliente(c); }),
         [this] {
             TBrwClientes b(window());
             if (b.Executa(0, false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
                 Cliente.Codigo->setText(b.ChaveSelecionada.toString());
         }},
        {&Fornecedor, QStringLiteral("Representada"), Todas,
         Dm([](TDMParametros &p, int c) { return p.NomeFornecedor(c); }),
         [this] {
             TBrwFornecedores b(window());
             if (b.Executa(0, false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
                 Fornecedor.Codigo->setText(b.ChaveSelecionada.toString());
         }},
        {&Vendedor, QStringLiteral("Vendedor"), Todos, Dm([](TDMParametros &p, int c) { return p.NomeRepresentante(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwRepresentantes>(window());
             if (k.toInt() > 0)
                 Vendedor.Codigo->setText(k.toString());
         }},
        {&GrupoProdutos, QStringLiteral("Grupo de Produtos"), Todos,
         Dm([](TDMParametros &p, int c) { return p.DescricaoGrupoProduto(c); }),
         [this] {
             TBrwGrupoProdutos b(window());
             if (b.Executa(false, false, 0) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
                 GrupoProdutos.Codigo->setText(b.ChaveSelecionada.toString());
         }},
        {&Produto, QStringLiteral("Produto"), Todos, {}, [this] {
             TBrwProdutos b(window());
             // With ProdutoPorRepresentada set, the list receives the firm typed in the panel; an
             // empty or non-numeric box gives 0.
             b.CdFornecedorFiltro = ProdutoPorRepresentada ? Fornecedor.Codigo->text().trimmed().toInt() : 0;
             m_produtoEscolhido = 0;
             if (b.Executa(false, false) == TBrwPadrao::mrOk) {
                 const QVariantList k = b.ChaveSelecionada.toList();
                 if (!k.isEmpty() && k.value(0).toInt() > 0) {
                     // The key holds two parts: the internal code, kept aside for the next Sai,
                     // and the text shown in the box. The box alone would force Sai to search the
                     // product by that text.
                     m_produtoEscolhido = k.value(0).toInt();
                     Produto.Codigo->setText(k.value(1).toString());
                 }
             }
         }},
        {&Colecao, QStringLiteral("Coleção"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoColecao(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwColecoes>(window());
             if (k.toInt() > 0)
                 Colecao.Codigo->setText(k.toString());
         }},
        {&Cidade, QStringLiteral("Cidade"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoCidade(c); }),
         [this] {
             TBrwCidades b(window());
             if (b.Executa(false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0) {
                 Cidade.Codigo->setText(b.ChaveSelecionada.toString());
                 // The city brings its state along, so the two boxes agree after a choice.
                 EditCdEstado->setText(b.CdEstado);
             }
         }},
    };
}

// Sets the starting values once the panel is built. A box that already holds a code keeps its
// name, since only empty ones receive the placeholder.
void TFiltroConsultaVendas::Inicia()
{
    const QDate hoje = QDate::currentDate();
    DateEdt1->SetDate(PrimeiroDiaMes(hoje));
    DateEdt2->SetDate(UltimoDiaMes(hoje));
    cbFiltroData->setCurrentIndex(0);
    for (const TCampo &c : Campos())
        if (c.Campo->Codigo->text().trimmed().isEmpty())
            c.Campo->Nome->setText(c.Vazio);
    if (DMParametros && !DMParametros->CdFilialPadrao.trimmed().isEmpty()) {
        Filial.Codigo->setText(DMParametros->CdFilialPadrao.trimmed());
        // Setting the text from code moves no focus and so triggers no check; Sai is called
        // directly to show the name.
        Sai(Filial.Codigo);
    }
    if (Login && Login->CdRepresentante > 0) {
        Vendedor.Codigo->setText(QString::number(Login->CdRepresentante));
        Sai(Vendedor.Codigo);
        // A login bound to an agent sees that agent fixed. Disabling the button matters as much as
        // disabling the box, because Escolhe and the label click test the button; Filtro still
        // reads the code from the disabled box.
        Vendedor.Codigo->setEnabled(false);
        Vendedor.Botao->setEnabled(false);
    }
}

// Reads the boxes as they stand, without checking them. Text that is no number and negative
// numbers both become 0, which means no filter.
TFiltroPedidoConsulta TFiltroConsultaVendas::Filtro() const
{
    auto codigo = [](const TCampoCodigo &c) { return std::max(0, c.Codigo->text().trimmed().toInt()); };
    TFiltroPedidoConsulta f;
    f.DtInicial = DateEdt1->GetDate();
    f.DtFinal = DateEdt2->GetDate();
    f.InData = cbFiltroData->currentIndex();
    f.CdFilial = Filial.Codigo->text().trimmed();
    f.CdCliente = codigo(Cliente);
    f.CdFornecedor = codigo(Fornecedor);
    f.CdRepresentante = codigo(Vendedor);
    f.CdGrupoProduto = codigo(GrupoProdutos);
    // The product box holds the supplier's code and not the internal one, so the value comes from
    // the last Sai on that box; text typed since then does not count until it is checked.
    f.CdProduto = CdProduto;
    f.CdColecao = codigo(Colecao);
    f.CdCidade = codigo(Cidade);
    f.CdEstado = EditCdEstado->text().trimmed().toUpper();
    return f;
}

// Checks one box and refreshes its name. An empty box is valid and means no filter; on an unknown
// code the focus goes back to the box, a message appears and the result is false, which callers
// use to stop moving on.
bool TFiltroConsultaVendas::Sai(QLineEdit *codigo)
{
    auto falha = [](QLineEdit *e, const QString &item) {
        e->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {item}), TTipoMensagem::Erro);
        return false;
    };
    if (codigo == EditCdEstado) {
        const QString uf = EditCdEstado->text().trimmed().toUpper();
        EditCdEstado->setText(uf);
        // Without the parameters module a filled state cannot be confirmed and is refused.
        if (uf.isEmpty() || (DMParametros && DMParametros->ExisteEstado(uf)))
            return true;
        return falha(EditCdEstado, QStringLiteral("Estado"));
    }
    if (codigo == Filial.Codigo) {
        const QString k = Filial.Codigo->text().trimmed();
        if (k.isEmpty()) {
            Filial.Nome->setText(Todas);
            return true;
        }
        if (DMParametros && DMParametros->ExisteFilial(k)) {
            Filial.Nome->setText(DMParametros->DescricaoFilial(k));
            return true;
        }
        Filial.Nome->setText(Todas);
        return falha(Filial.Codigo, QStringLiteral("Filial"));
    }
    if (codigo == Produto.Codigo) {
        // Cleared before anything else, so a failed check leaves no earlier product in the filter.
        CdProduto = 0;
        const QString t = Produto.Codigo->text().trimmed();
        // The picked code is taken and reset in one step, so it serves a single check; text typed
        // later is looked up and cannot inherit the old choice.
        const int escolhido = std::exchange(m_produtoEscolhido, 0);
        if (t.isEmpty()) {
            Produto.Nome->setText(Todos);
            return true;
        }
        int cd = escolhido;
        if (cd <= 0 && DMParametros)
            cd = DMParametros->ProdutoPorCodigoFornecedor(
                t, ProdutoPorRepresentada ? std::max(0, Fornecedor.Codigo->text().trimmed().toInt()) : 0);
        if (cd <= 0) {
            Produto.Nome->setText(Todos);
            return falha(Produto.Codigo, QStringLiteral("Produto"));
        }
        CdProduto = cd;
        Produto.Nome->setText(DMParametros ? DMParametros->DescricaoProduto(cd) : QString());
        return true;
    }
    for (const TCampo &c : Campos())
        if (c.Campo->Codigo == codigo)
            return AplicaCodigo(*c.Campo, c.Vazio, c.Item, c.Descricao);
    // An edit box that belongs to no field has nothing to check and counts as valid.
    return true;
}

// Opens the picker of a field, whether asked by its button, its label or F2, then checks the
// choice and moves on to the next box. A disabled button blocks all three ways.
void TFiltroConsultaVendas::Escolhe(QLineEdit *codigo)
{
    // The state has no picker of its own and uses that of the city, which fills both boxes.
    if (codigo == EditCdEstado)
        codigo = Cidade.Codigo;
    for (const TCampo &c : Campos()) {
        if (c.Campo->Codigo != codigo || !c.Campo->Botao->isEnabled())
            continue;
        const QString antes = codigo->text();
        c.Escolhe();
        // The labels are told that the pointer left, so no highlight from before the picker
        // remains on them.
        QEvent sai(QEvent::Leave);
        for (const TCampo &r : Campos())
            RealcaRotulo(r.Campo->Rotulo, &sai);
        codigo->setFocus();
        // An unchanged text needs no new check, with two exceptions: the same product text may now
        // stand for another picked product, whose code Sai must take over, and the city picker may
        // have changed the state.
        if (codigo->text() != antes || c.Campo == &Produto || c.Campo == &Cidade)
            if (Sai(codigo))
                codigo->nextInFocusChain()->setFocus();
        return;
    }
}

// Serves the labels and edit boxes watched since the constructor. Only a click on an active label
// and F2 are consumed; the other events, focus changes included, continue to the base class and
// their widget.
bool TFiltroConsultaVendas::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonRelease:
        for (const TCampo &c : Campos())
            if (objeto == c.Campo->Rotulo && c.Campo->Botao->isEnabled()) {
                Escolhe(c.Campo->Codigo);
                return true;
            }
        break;
    case QEvent::Enter:
        if (auto *r = qobject_cast<QLabel *>(objeto))
            for (const TCampo &c : Campos())
                if (c.Campo->Rotulo == r && c.Campo->Botao->isEnabled())
                    RealcaRotulo(r, evento);
        break;
    case QEvent::Leave:
        if (auto *r = qobject_cast<QLabel *>(objeto))
            RealcaRotulo(r, evento);
        break;
    case QEvent::FocusOut: {
        auto *e = qobject_cast<QLineEdit *>(objeto);
        // Hiding the panel or disabling a box also takes the focus away; such a loss must not
        // start a check with its message.
        if (e && isVisible() && e->isEnabled()) {
            // The widget that receives the focus decides: going to SemConferir skips the check. A
            // null target, as when another window becomes active, does not skip it.
            QWidget *destino = QApplication::focusWidget();
            // The focus put back by a failed check leaves another field,
            // whose check must not answer it.
            if ((!destino || destino != SemConferir) && !m_conferindo) {
                // The flag returns to its former value at the end of the block, even if Sai
                // throws, so later checks are not blocked.
                const QScopedValueRollback<bool> uma(m_conferindo, true);
                Sai(e);
            }
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_F2 && qobject_cast<QLineEdit *>(objeto)) {
            Escolhe(static_cast<QLineEdit *>(objeto));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(objeto, evento);
}
