/*
 * Runs the filter dialog of the sales-order reports and turns its choices into header lines and a
 * TFiltroVendas, which it hands to the print function registered for the report kind. Executar
 * stores the kind before the modal show, because showEvent runs FormShow, which enables, locks and
 * refills the controls by that kind. Code fields share one table, Campos(), that says how each is
 * picked and described: Escolhe opens the browser and Sai checks the code and writes the name
 * beside it. Cabecalho and Filtro later read what those checks left behind, in the fields as well
 * as in CdProduto, ListaFornecedores and ListaRegioes. The dates, the numbering and five of the
 * boxes live on in QSettings, loaded by the constructor and saved by the destructor.
 */
#include "USelPedidos.h"

#include "UAbreJanela.h"
#include "registries/UAtividades.h"
#include "registries/UBrwClientes.h"
#include "registries/UBrwFornecedores.h"
#include "products/UBrwProdutos.h"
#include "registries/UCidades.h"
#include "products/UColecoes.h"
#include "registries/UCondicoesPagto.h"
#include "registries/UFiliais.h"
#include "registries/UGrupoClientes.h"
#include "products/UGrupoProdutos.h"
#include "UMensagens.h"
#include "UPeriodoFiltro.h"
#include "registries/URegioes.h"
#include "registries/URepresentantes.h"
#include "URotinas.h"
#include "registries/UTabelasGerais.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shown in a name field when its code is blank, so the field reads as "no restriction". The two
// differ only in Portuguese gender, which must agree with the field's caption.
const QString Todos = QStringLiteral("[Todos]");
const QString Todas = QStringLiteral("[Todas]");

// Indexed by report kind, so the order is fixed and a new title goes at the end. The nullptr holds
// position 14, which has no title; without it "Entregas em Aberto" would move from 15 to 14 and
// the later titles would shift too.
const char *const Titulos[] = {
    "Filtro de Pedidos - Analítico", "Filtro de Pedidos - Sintético (Comissões)", "Filtro de Pedidos - Ranking (Curva)",
    "Filtro de Pedidos - Representadas e Grupos", "Filtro de Pedidos - Representadas e Clientes",
    "Filtro de Pedidos - Representadas e Vendedores", "Filtro de Pedidos - Comissões em Aberto",
    "Filtro de Pedidos - Comissões Recebidas", "Filtro de Pedidos - Bonificações/Trocas",
    "Filtro de Pedidos - Vendas Acumuladas", "Filtro de Pedidos - Grupos e Clientes",
    "Filtro de Pedidos - Resumo Diário", "Filtro de Propostas - Propostas em Aberto",
    "Filtro de Propostas - Resumo de Propostas", nullptr, "Filtro de Pedidos - Entregas em Aberto",
    "Filtro de Pedidos - Entregas Realizadas", "Filtro de Pedidos - Comissões de Entregas",
    "Filtro de Pedidos - Resumo Representadas x Vendedores", "Filtro de Pedidos - Sintético (Produtos)",
    "Filtro de Pedidos - Resumo de Comissões de Entregas"};

bool Em(int kind, const QList<int> &kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

// Wraps a description lookup so that it gives an empty string while DMParametros is null. The
// pointer is tested at each call, not when the wrapper is made, so a table row built early still
// works once the parameters exist.
std::function<QString(int)> Dm(std::function<QString(TDMParametros &, int)> f)
{
    return [f](int cd) { return DMParametros ? f(*DMParametros, cd) : QString(); };
}

// The code between "[" and "]" of a list item.
int CodigoItem(const QString &texto)
{
    // The last "[" is searched so that a bracket inside the description itself does no harm. For
    // "Amarela [3]" a is 8 and b is 10, so one character is taken from position 9 and the result
    // is 3. A text without the brackets, or with no number between them, gives 0.
    const int a = texto.lastIndexOf(QLatin1Char('['));
    const int b = texto.indexOf(QLatin1Char(']'), a + 1);
    return a < 0 || b < 0 ? 0 : texto.mid(a + 1, std::min(50, b - a - 1)).trimmed().toInt();
}
} // namespace

// One row of the table that drives a code field. Campo points at the dialog's own member, so a row
// must not outlive the dialog. Descricao is empty for Filial and Produto, whose codes Sai checks
// in branches of its own before it reaches the table.
struct TSelPedidos::TCampo {
    TCampoCodigo *Campo;
    QString Item;
    QString Vazio;
    std::function<QString(int)> Descricao;  // empty: not registered
    std::function<void()> Escolhe;
};

namespace {
// The map sits inside the function so that it is built on first use. A registration made during
// static initialisation in another unit therefore finds it ready, whatever the order of the units.
QHash<int, TRelatorioVendas> &Relatorios()
{
    static QHash<int, TRelatorioVendas> r;
    return r;
}
} // namespace

// Registering a kind a second time replaces the earlier print function.
void RegistraRelatorioVendas(int Relatorio, TRelatorioVendas imprime)
{
    Relatorios().insert(Relatorio, std::move(imprime));
}

// The default implementation looks the kind up in the registered reports. An unknown kind yields
// an empty function, which is turned into an EErro; btnImprimirClick catches it and shows the
// text, so the dialog stays open. Being a static variable, it can be replaced for all instances at
// once.
std::function<void(int, const QStringList &, const TFiltroVendas &)> TSelPedidos::ExecutaRelatorio =
    [](int relatorio, const QStringList &cabecalho, const TFiltroVendas &filtro) {
        const TRelatorioVendas imprime = Relatorios().value(relatorio);
        if (!imprime)
            throw EErro(QStringLiteral("Este relatório ainda não está disponível nesta versão."));
        imprime(cabecalho, filtro);
    };

// Builds what is the same for all kinds; the kind is still unknown here, so whatever depends on it
// belongs in FormShow. Widgets come first, then layouts, then connections, and the saved choices
// are loaded last.
TSelPedidos::TSelPedidos(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelPedidos"));
    setWindowTitle(QStringLiteral("Filtro de Pedidos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    // The object names are more than labels: eventFilter recognises a code field by the "EditCd"
    // prefix and checks it when the focus leaves. The name field is disabled because its text is
    // only ever written by the code.
    auto campo = [this](TCampoCodigo &c, const QString &rotulo, const QString &nome, const QString &vazio) {
        c = CriaCampoCodigo(this, rotulo, QStringLiteral("EditCd") + nome, QStringLiteral("sb") + nome,
                            QStringLiteral("Consulta"), QStringLiteral("EditDs") + nome, vazio);
        c.Nome->setEnabled(false);
    };
    campo(Filial, QStringLiteral("Filial/Empresa"), QStringLiteral("Filial"), Todas);
    campo(Cliente, QStringLiteral("Cliente"), QStringLiteral("Cliente"), Todos);
    campo(Fornecedor, QStringLiteral("Representada(s)"), QStringLiteral("Fornecedor"), Todas);
    campo(Vendedor, QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), Todos);
    campo(GrupoProdutos, QStringLiteral("Grupo Produto"), QStringLiteral("GrupoProdutos"), Todos);
    campo(Produto, QStringLiteral("Produto"), QStringLiteral("Produto"), Todos);
    campo(Colecao, QStringLiteral("Coleção"), QStringLiteral("Colecao"), Todas);
    campo(Cidade, QStringLiteral("Cidade/UF"), QStringLiteral("Cidade"), Todas);
    campo(Regiao, QStringLiteral("Região"), QStringLiteral("Regiao"), Todas);
    campo(TipoCliente, QStringLiteral("Tipo Cliente"), QStringLiteral("TipoCliente"), Todos);
    campo(CondicaoPagto, QStringLiteral("Condição Pagto."), QStringLiteral("CondicaoPagto"), Todas);
    campo(Atividade, QStringLiteral("Atividade"), QStringLiteral("Atividade"), Todas);
    campo(GrupoEmpresa, QStringLiteral("Grupo Empresa"), QStringLiteral("GrupoEmpresa"), Todas);
    // An alias of the supplier field's own label, not a second widget. FormShow changes its
    // caption and Cabecalho reuses that caption in the header line.
    LabelFornecedor = Fornecedor.Rotulo;
    EditCdEstado = new QLineEdit(this);
    EditCdEstado->setObjectName(QStringLiteral("EditCdEstado"));
    EditCdEstado->setMaxLength(2);
    EditCdEstado->setFixedWidth(36);
    // The state shares the city's row and has no row in Campos(). Sai therefore checks it
    // separately, and F2 in it opens the city browser.
    Cidade.Linha->insertWidget(1, EditCdEstado);

    auto combo = [this](const char *nome, std::initializer_list<const char *> itens) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        for (const char *i : itens)
            c->addItem(QString::fromUtf8(i));
        return c;
    };
    DateEdt1 = new TDateEdt(this);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt2 = new TDateEdt(this);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    // The item order of these combos is a contract: Filtro passes on the bare index, and Cabecalho
    // uses the index of cbData to choose the date's wording. Inserting an item in the middle would
    // change the meaning of the ones after it.
    cbData = combo("cbData", {"Pedido", "Entrega", "Parcela", "Entrada Status", "Saída Status"});
    cbComissoes = combo("cbComissoes", {"ESCRITÓRIO", "VENDEDOR", "LÍQUIDO"});
    cbTrocas = combo("cbTrocas", {"Desconsiderar Trocas", "Somente as Trocas", "Todos os Pedidos"});
    cbPedidos = combo("cbPedidos", {"Ativos", "Cancelados", "Todos"});
    cbNumeracao = combo("cbNumeracao", {"Código Interno", "Número + Ano", "Pedido Fábrica"});
    // In this combo and in cbPrioridade the positions 0, 1 and 2 mean none, all and the ticked
    // ones. Lista, the tick handlers and the check before printing depend on those positions.
    cbStatus = combo("cbStatus", {"Nenhum", "Todos", "Vários"});
    cbPrioridade = combo("cbPrioridade", {"Nenhuma", "Todas", "Várias"});
    // Positions 1, 4, 8 and 9 are the product-level views, which btnImprimirClick refuses together
    // with commissions. Moving an item means changing that list as well.
    cbVisao = combo("cbVisao", {"Cliente", "Produto", "Vendedor", "Representada", "Grupos de Produto", "Cidade",
                                "Região", "Tipo de Cliente", "Coleção", "Produto (Agrupado)", "Bairro", "Programa",
                                "Programa (agrupado)", "Desenho", "Combinacao", "Grupo de Empresa", "Status"});
    cbVisao->setMaxVisibleItems(15);
    cbConsiderar = combo("cbConsiderar", {"Propostas", "Pedidos", "Comissões"});
    cbExibir = combo("cbExibir", {"Qtde.", "Valor"});
    cbxStatus = new QListWidget(this);
    cbxStatus->setObjectName(QStringLiteral("cbxStatus"));
    cbxPrioridade = new QListWidget(this);
    cbxPrioridade->setObjectName(QStringLiteral("cbxPrioridade"));
    for (QListWidget *l : {cbxStatus, cbxPrioridade})
        l->setMaximumHeight(62);
    auto caixa = [this](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    ckbQuebrarRepresentada = caixa("ckbQuebrarRepresentada", "Quebrar por Representada");
    ckbComissoes = caixa("ckbComissoes", "Somente com Comissões em Aberto");
    ckbQuebrarVendedor = caixa("ckbQuebrarVendedor", "Quebrar por Vendedor");
    ckbResumoVendedor = caixa("ckbResumoVendedor", "Exibir Resumo por Vendedor");
    ckbQuebrarUnidadeProd = caixa("ckbQuebrarUnidadeProd", "Quebrar por Unid. Produtora");
    ckbExibirComissoes = caixa("ckbExibirComissoes", "Exibir Coluna de Comissões");
    auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    LabelComissao = rotulo(QStringLiteral("Comissão"));
    LabelPedidos = rotulo(QStringLiteral("Filtrar Pedidos"));
    LabelVisao = rotulo(QStringLiteral("Visão"));
    LabelConsiderar = rotulo(QStringLiteral("Considerar"));
    LabelExibir = rotulo(QStringLiteral("Exibir"));

    // " Filtros relacionados ao PEDIDO "
    auto *gPedido = new QGroupBox(QStringLiteral(" Filtros relacionados ao PEDIDO "), this);
    auto *g1 = new QGridLayout(gPedido);
    // Tight rows: the dialog fits a 1366 x 768 screen.
    g1->setVerticalSpacing(3);
    // Row counter of the grid. It is incremented only in the addLayout call that ends a row, so
    // the caption added just before lands on the same row as its fields.
    int l = 0;
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdt1);
    periodo->addWidget(rotulo(QStringLiteral("até")));
    periodo->addWidget(DateEdt2);
    periodo->addWidget(rotulo(QStringLiteral("Data")));
    periodo->addWidget(cbData);
    periodo->addWidget(LabelComissao);
    periodo->addWidget(cbComissoes);
    periodo->addStretch();
    g1->addWidget(rotulo(QStringLiteral("Período")), l, 0);
    g1->addLayout(periodo, l++, 1, 1, 3);
    for (TCampoCodigo *c : {&Filial, &Cliente, &Fornecedor, &Vendedor, &GrupoProdutos, &Produto, &Colecao}) {
        g1->addWidget(c->Rotulo, l, 0);
        g1->addLayout(c->Linha, l++, 1, 1, 3);
    }
    auto *linhaCombos = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rotulo(QStringLiteral("Bonif./Trocas")), cbTrocas, LabelPedidos,
                                                       cbPedidos, rotulo(QStringLiteral("Numeração")), cbNumeracao})
        linhaCombos->addWidget(w);
    linhaCombos->addStretch();
    g1->addLayout(linhaCombos, l++, 0, 1, 4);
    auto *caixas = new QGridLayout;
    caixas->addWidget(ckbQuebrarRepresentada, 0, 0);
    caixas->addWidget(ckbComissoes, 0, 1);
    caixas->addWidget(ckbQuebrarVendedor, 1, 0);
    caixas->addWidget(ckbResumoVendedor, 1, 1);
    caixas->addWidget(ckbQuebrarUnidadeProd, 2, 0);
    caixas->addWidget(ckbExibirComissoes, 2, 1);
    g1->addLayout(caixas, l++, 0, 1, 4);
    auto *listas = new QGridLayout;
    listas->addWidget(rotulo(QStringLiteral("Status")), 0, 0);
    listas->addWidget(cbStatus, 0, 1);
    listas->addWidget(cbxStatus, 1, 0, 1, 2);
    listas->addWidget(rotulo(QStringLiteral("Prioridade")), 0, 2);
    listas->addWidget(cbPrioridade, 0, 3);
    listas->addWidget(cbxPrioridade, 1, 2, 1, 2);
    g1->addLayout(listas, l++, 0, 1, 4);

    // " Filtros relacionados ao CLIENTE "
    auto *gCliente = new QGroupBox(QStringLiteral(" Filtros relacionados ao CLIENTE "), this);
    auto *g2 = new QGridLayout(gCliente);
    g2->setVerticalSpacing(3);
    l = 0;
    for (TCampoCodigo *c : {&Cidade, &Regiao, &TipoCliente, &CondicaoPagto, &Atividade, &GrupoEmpresa}) {
        g2->addWidget(c->Rotulo, l, 0);
        g2->addLayout(c->Linha, l++, 1);
    }
    // " Curva "
    auto *gCurva = new QGroupBox(QStringLiteral(" Curva "), this);
    auto *g3 = new QHBoxLayout(gCurva);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelVisao, cbVisao, LabelConsiderar, cbConsiderar, LabelExibir, cbExibir})
        g3->addWidget(w);
    g3->addStretch();

    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnImprimir, btnFechar}) {
        // A QDialog would otherwise let Enter press one of these buttons, while in this dialog
        // Enter moves to the next field.
        b->setAutoDefault(false);
        // The icon's resource name is the caption without its "&", so "&Imprimir" loads
        // ":/glifos/Imprimir". text() returns a copy, so the button keeps its shortcut mark, but
        // changing a caption also changes the icon that is looked up.
        b->setIcon(QIcon(QStringLiteral(":/glifos/") + b->text().remove(QLatin1Char('&'))));
    }
    // The buttons share the curve's row, so the window clears a taskbar
    // on a 1366 x 768 screen.
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(gCurva, 1);
    botoes->addWidget(btnImprimir, 0, Qt::AlignBottom);
    botoes->addWidget(btnFechar, 0, Qt::AlignBottom);
    auto *v = new QVBoxLayout(this);
    v->setSpacing(4);
    v->addWidget(gPedido);
    v->addWidget(gCliente);
    v->addLayout(botoes);

    for (const TCampo &c : Campos()) {
        // The lambda keeps the pointer to the line edit and not the row, since the list returned
        // by Campos() is gone once the loop ends. Escolhe finds the row again through that
        // pointer.
        connect(c.Campo->Botao, &QToolButton::clicked, this, [this, cod = c.Campo->Codigo] { Escolhe(cod); });
        c.Campo->Rotulo->installEventFilter(this);
    }
    connect(cbStatus, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 2)
            for (int k = 0; k < cbxStatus->count(); ++k)
                cbxStatus->item(k)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
    });
    connect(cbPrioridade, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 2)
            for (int k = 0; k < cbxPrioridade->count(); ++k)
                cbxPrioridade->item(k)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
    });
    connect(cbxStatus, &QListWidget::itemChanged, this, [this] {
        if (cbxStatus->hasFocus() || cbxStatus->viewport()->underMouse())
            cbStatus->setCurrentIndex(2);
    });
    // itemClicked comes from the mouse and not from setCheckState, so this list needs no such
    // test.
    connect(cbxPrioridade, &QListWidget::itemClicked, this, [this] { cbPrioridade->setCurrentIndex(2); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // This must come after the last widget is created, because only children that exist now get
    // the filter. Qt does not call a filter twice when it is installed twice, so the field labels
    // set up above are not handled double.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    CarregaSalvaFiltros(QStringLiteral("C"));
}

// Saving here keeps the choices however the dialog was left, printed or not. The child widgets
// still exist at this point, as QObject deletes them after this body has run.
TSelPedidos::~TSelPedidos()
{
    CarregaSalvaFiltros(QStringLiteral("S"));
}

// Builds the table afresh at each call; its lambdas capture this and its rows point at members. A
// picker mostly just writes the code, and Escolhe then lets Sai fetch the description. The
// supplier and region pickers go through EscolheMultiplos, which can also write the names and the
// list.
QList<TSelPedidos::TCampo> TSelPedidos::Campos()
{
    return {
        {&Filial, QStringLiteral("Filial"), Todas, {}, [this] {
             // The branch key is text, so it is tested for being blank and not converted to a
             // number as the other keys are.
             const QVariant k = EscolheCadastro<TBrwFiliais>(this);
             if (!k.toString().trimmed().isEmpty())
                 Filial.Codigo->setText(k.toString().trimmed());
         }},
        {&Cliente, QStringLiteral("Cliente"), Todos, Dm([](TDMParametros &p, int c) { return p.NomeCliente(c); }),
         [this] {
             TBrwClientes b(this);
             if (b.Executa(0, false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
                 Cliente.Codigo->setText(b.ChaveSelecionada.toString());
         }},
        {&Fornecedor, QStringLiteral("Representada"), Todas,
         Dm([](TDMParametros &p, int c) { return p.NomeFornecedor(c); }),
         [this] { EscolheMultiplos(Fornecedor, ListaFornecedores, false); }},
        {&Vendedor, QStringLiteral("Vendedor"), Todos, Dm([](TDMParametros &p, int c) { return p.NomeRepresentante(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwRepresentantes>(this);
             if (k.toInt() > 0)
                 Vendedor.Codigo->setText(k.toString());
         }},
        {&GrupoProdutos, QStringLiteral("Grupo de Produtos"), Todos,
         Dm([](TDMParametros &p, int c) { return p.DescricaoGrupoProduto(c); }),
         [this] {
             TBrwGrupoProdutos b(this);
             if (b.Executa(false, false, 0) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
                 GrupoProdutos.Codigo->setText(b.ChaveSelecionada.toString());
         }},
        {&Produto, QStringLiteral("Produto"), Todos, {}, [this] {
             TBrwProdutos b(this);
             // When several suppliers are picked their code field is blank, so the product browser
             // receives 0 here and not the list.
             b.CdFornecedorFiltro = Fornecedor.Codigo->text().trimmed().toInt();
             // The browser's key has two parts: the internal code, kept in CdProdutoSelecionado,
             // and the text shown in the field. The internal code is cleared before the browser
             // opens, so after a cancel Sai has to look the product up by the text that stayed in
             // the field.
             CdProdutoSelecionado = 0;
             if (b.Executa(false, false) == TBrwPadrao::mrOk) {
                 const QVariantList k = b.ChaveSelecionada.toList();
                 if (!k.isEmpty() && k.value(0).toInt() > 0) {
                     CdProdutoSelecionado = k.value(0).toInt();
                     Produto.Codigo->setText(k.value(1).toString());
                 }
             }
         }},
        {&Colecao, QStringLiteral("Coleção"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoColecao(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwColecoes>(this);
             if (k.toInt() > 0)
                 Colecao.Codigo->setText(k.toString());
         }},
        {&Cidade, QStringLiteral("Cidade"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoCidade(c); }),
         [this] {
             TBrwCidades b(this);
             if (b.Executa(false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0) {
                 Cidade.Codigo->setText(b.ChaveSelecionada.toString());
                 // The state is filled from the browser along with the city, and Filtro passes
                 // both on as separate conditions.
                 EditCdEstado->setText(b.CdEstado);
             }
         }},
        {&Regiao, QStringLiteral("Região"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoRegiao(c); }),
         [this] { EscolheMultiplos(Regiao, ListaRegioes, true); }},
        {&TipoCliente, QStringLiteral("Tipo de Cliente"), Todos,
         Dm([](TDMParametros &p, int c) { return p.DescricaoGrupoCliente(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwGrupoClientes>(this);
             if (k.toInt() > 0)
                 TipoCliente.Codigo->setText(k.toString());
         }},
        {&CondicaoPagto, QStringLiteral("Condição de pagamento"), Todas,
         Dm([](TDMParametros &p, int c) { return p.ExisteCondicao(c, p.DsSigla) ? p.DescricaoCondicao(c, p.DsSigla) : QString(); }),
         [this] {
             TBrwCondicoesPagto b(this);
             if (b.Executa(0, false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
                 CondicaoPagto.Codigo->setText(b.ChaveSelecionada.toString());
         }},
        {&Atividade, QStringLiteral("Atividade"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoAtividade(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwAtividades>(this);
             if (k.toInt() > 0)
                 Atividade.Codigo->setText(k.toString());
         }},
        {&GrupoEmpresa, QStringLiteral("Grupo de Empresa"), Todas,
         Dm([](TDMParametros &p, int c) { return p.DescricaoGrupoEmpresa(c); }),
         [this] {
             const QVariant k = EscolheCadastro<TBrwGrupoEmpresa>(this);
             if (k.toInt() > 0)
                 GrupoEmpresa.Codigo->setText(k.toString());
         }},
    };
}

// The kind has to be stored before AbreModal, since showing the window runs FormShow, which reads
// it. A kind without a title, such as 14 or 21, leaves the window title as it was.
int TSelPedidos::Executar(int relatorio)
{
    Relatorio = relatorio;
    if (relatorio >= 0 && relatorio < int(std::size(Titulos)) && Titulos[relatorio])
        setWindowTitle(QString::fromUtf8(Titulos[relatorio]));
    return AbreModal(*this);
}

// Modo "C" loads and "S" saves; any other value does nothing. The boxes are stored as 1 or 0, and
// the table of names serves both directions, so a box added there is both loaded and saved.
// ckbQuebrarUnidadeProd is not in it and starts unticked.
void TSelPedidos::CarregaSalvaFiltros(const QString &Modo)
{
    QSettings s;
    const std::pair<const char *, QCheckBox *> caixas[] = {
        {"SelPedidos.QuebrarRepresentada", ckbQuebrarRepresentada}, {"SelPedidos.QuebrarVendedor", ckbQuebrarVendedor},
        {"SelPedidos.ResumoVendedor", ckbResumoVendedor}, {"SelPedidos.Comissoes", ckbComissoes},
        {"SelPedidos.ColunaComissoes", ckbExibirComissoes}};
    if (Modo == QLatin1String("C")) {
        const QDate hoje = QDate::currentDate();
        const QDate ini = s.value(QStringLiteral("SelPedidos.DtInicial")).toDate();
        const QDate fim = s.value(QStringLiteral("SelPedidos.DtFinal")).toDate();
        // A missing or unreadable date falls back to the first or the last day of the current
        // month, each end on its own.
        DateEdt1->SetDate(ini.isValid() ? ini : PrimeiroDiaMes(hoje));
        DateEdt2->SetDate(fim.isValid() ? fim : UltimoDiaMes(hoje));
        // The clamp keeps a stored number within the three items: 7 becomes 2 and -1 becomes 0.
        cbNumeracao->setCurrentIndex(std::clamp(s.value(QStringLiteral("SelPedidos.Numeracao"), 0).toInt(), 0, 2));
        for (const auto &[nome, caixa] : caixas)
            caixa->setChecked(s.value(QLatin1String(nome), 0).toInt() == 1);
    } else if (Modo == QLatin1String("S")) {
        s.setValue(QStringLiteral("SelPedidos.DtInicial"), DateEdt1->GetDate());
        s.setValue(QStringLiteral("SelPedidos.DtFinal"), DateEdt2->GetDate());
        s.setValue(QStringLiteral("SelPedidos.Numeracao"), cbNumeracao->currentIndex());
        for (const auto &[nome, caixa] : caixas)
            s.setValue(QLatin1String(nome), caixa->isChecked() ? 1 : 0);
    }
}

// A spontaneous show comes from the window system, for instance when the window is restored.
// Running FormShow then would throw away the choices made since the dialog opened.
void TSelPedidos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// Sets the dialog up for the kind in Relatorio at each opening. Some steps lean on earlier ones:
// the representative's lock tests whether cbComissoes was left enabled, and the blank names are
// filled only after the preset codes have been checked.
void TSelPedidos::FormShow()
{
    AplicaLetraSistema(this);
    for (QWidget *w : {static_cast<QWidget *>(cbVisao), static_cast<QWidget *>(LabelVisao),
                       static_cast<QWidget *>(LabelComissao)}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
        w->setStyleSheet(QStringLiteral("color: blue"));
    }
    if (DMParametros && !DMParametros->CdFilialPadrao.trimmed().isEmpty()) {
        Filial.Codigo->setText(DMParametros->CdFilialPadrao.trimmed());
        // Setting the text by code does not make the field lose the focus, so the check that
        // writes the name is called by hand. The same holds for the representative's code below.
        Sai(Filial.Codigo);
    }
    // Only the ranking (2) and the accumulated sales (9) use the curve group. They open on the
    // first view, the ranking by value and the accumulated sales by quantity.
    const bool curva = Em(Relatorio, {2, 9});
    for (QWidget *w : std::initializer_list<QWidget *>{LabelVisao, cbVisao, LabelConsiderar, cbConsiderar, LabelExibir, cbExibir})
        w->setEnabled(curva);
    if (curva) {
        cbVisao->setCurrentIndex(0);
        cbExibir->setCurrentIndex(Relatorio == 2 ? 1 : 0);
    }
    if (Em(Relatorio, {12, 13})) {
        // cbConsiderar is set even where it is greyed, because Filtro passes its index on for all
        // kinds: 0 for the two proposal reports, 1 for the rest.
        cbConsiderar->setCurrentIndex(0);
        LabelPedidos->setText(QStringLiteral("Propostas"));
        cbPedidos->clear();
        // Only the wording changes for proposals. The items keep the order open, cancelled, all,
        // so InPedidos carries the same positions as for orders.
        cbPedidos->addItems({QStringLiteral("em Aberto"), QStringLiteral("Canceladas"), QStringLiteral("Todas")});
    } else {
        cbConsiderar->setCurrentIndex(1);
    }
    // Kinds 17 and 20 start on the installment date for one particular DsSigla, compared trimmed
    // and in lower case. In all other cases the order date is preselected, and the user may still
    // change it.
    cbData->setCurrentIndex(Em(Relatorio, {17, 20}) && DMParametros &&
                                    DMParametros->DsSigla.trimmed().toLower() == QLatin1String("ursaleno")
                                ? 2
                                : 0);
    cbComissoes->setCurrentIndex(0);
    const bool comissao = !Em(Relatorio, {2, 8, 9});
    LabelComissao->setEnabled(comissao);
    cbComissoes->setEnabled(comissao);
    cbTrocas->setCurrentIndex(0);
    cbPedidos->setCurrentIndex(0);
    // Enabled first and locked again only for kind 8, which lists just the exchanges. A dialog
    // shown again for another kind would otherwise keep the lock.
    cbTrocas->setEnabled(true);
    if (Relatorio == 8) {
        cbTrocas->setCurrentIndex(1);
        cbTrocas->setEnabled(false);
    }
    // A login tied to a representative gets that code fixed in the field. Disabling the button
    // also stops F2 and the click on the caption, since both look at the button's state before
    // they open the browser. The commission choice is fixed to "VENDEDOR" where the kind uses it.
    if (Login && Login->CdRepresentante > 0) {
        Vendedor.Codigo->setText(QString::number(Login->CdRepresentante));
        Sai(Vendedor.Codigo);
        Vendedor.Codigo->setEnabled(false);
        Vendedor.Botao->setEnabled(false);
        if (cbComissoes->isEnabled()) {
            LabelComissao->setEnabled(false);
            cbComissoes->setCurrentIndex(1);
            cbComissoes->setEnabled(false);
        }
    }
    // Lists for each box the kinds that offer it. Kind 1 enables all but ckbQuebrarUnidadeProd,
    // kind 12 only ckbQuebrarVendedor, and kind 2 none. A new kind has all six greyed until it is
    // added here.
    const std::pair<QCheckBox *, QList<int>> habilita[] = {
        {ckbComissoes, {1}},
        {ckbExibirComissoes, {0, 1, 3, 4, 5, 10}},
        {ckbQuebrarRepresentada, {1, 17, 19, 20}},
        {ckbQuebrarUnidadeProd, {17, 20}},
        {ckbQuebrarVendedor, {0, 1, 3, 4, 5, 10, 12, 19}},
        {ckbResumoVendedor, {0, 1, 3, 4, 6, 7, 10, 17, 18, 19, 20}}};
    for (const auto &[caixa, kinds] : habilita)
        caixa->setEnabled(Em(Relatorio, kinds));
    // For kinds that offer them, these two always start ticked, whatever was loaded from the
    // settings. The loaded tick survives only while the box is greyed.
    for (QCheckBox *c : {ckbQuebrarRepresentada, ckbQuebrarVendedor})
        if (c->isEnabled())
            c->setChecked(true);
    LabelFornecedor->setText(RotuloFornecedor);
    Fornecedor.Botao->setToolTip(QStringLiteral("Consulta ") + RotuloFornecedores);

    cbxStatus->clear();
    if (DMParametros) {
        TQuery &q = *DMParametros->qStatusPedido;
        q.Open();
        // The code is written between brackets after the description because CodigoItem reads it
        // back from there. A change to this format has to be made in both places and in the fixed
        // priority texts below.
        for (q.First(); !q.Eof(); q.Next())
            cbxStatus->addItem(q.FieldByName(QStringLiteral("DsStatus")).AsString().trimmed() + QStringLiteral(" [") +
                               QString::number(q.FieldByName(QStringLiteral("CdStatus")).AsInteger()) + QLatin1Char(']'));
        q.Close();
    }
    // An item shows a check box only after it has been given a check state, so even unticked items
    // need this.
    for (int i = 0; i < cbxStatus->count(); ++i)
        cbxStatus->item(i)->setCheckState(Qt::Unchecked);
    cbStatus->setCurrentIndex(1);
    // setCurrentIndex emits nothing when the index is already 1, as on a second opening. The
    // explicit signal makes the handler tick the newly filled items in that case too; when both
    // signals come, the second changes nothing.
    emit cbStatus->currentIndexChanged(1);
    cbxPrioridade->clear();
    for (const char *p : {"Vermelha [1]", "Azul [2]", "Amarela [3]", "Verde [4]", "Laranja [5]", "Roxa [6]"}) {
        cbxPrioridade->addItem(QString::fromUtf8(p));
        cbxPrioridade->item(cbxPrioridade->count() - 1)->setCheckState(Qt::Unchecked);
    }
    cbPrioridade->setCurrentIndex(1);
    emit cbPrioridade->currentIndexChanged(1);
    // Writes the "all" word beside blank codes. A blank supplier or region code can also mean that
    // several were picked; korvaneMulti is then 1 and the joined names must stay. The masculine
    // fields named here have to match the Vazio column of Campos().
    for (TCampoCodigo *c : {&Cliente, &Fornecedor, &Vendedor, &GrupoProdutos, &Produto, &Colecao, &Cidade, &Regiao,
                            &TipoCliente, &CondicaoPagto, &Atividade, &GrupoEmpresa, &Filial})
        if (c->Codigo->text().trimmed().isEmpty() && c->Nome->property("korvaneMulti").toInt() != 1)
            c->Nome->setText(c == &Cliente || c == &Vendedor || c == &GrupoProdutos || c == &Produto || c == &TipoCliente
                                 ? Todos
                                 : Todas);
    DateEdt1->setFocus();
}

// Checks one code field and writes its description; blank is accepted as "no restriction". In the
// branches written out here a failed check puts the focus back on the field, shows the message and
// returns false. State, branch and product are handled before the table, and a field it does not
// know counts as valid.
bool TSelPedidos::Sai(QLineEdit *codigo)
{
    if (codigo == EditCdEstado) {
        const QString uf = EditCdEstado->text().trimmed().toUpper();
        EditCdEstado->setText(uf);
        if (uf.isEmpty() || (DMParametros && DMParametros->ExisteEstado(uf)))
            return true;
        EditCdEstado->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Estado")}), TTipoMensagem::Erro);
        return false;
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
        Filial.Codigo->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Filial")}), TTipoMensagem::Erro);
        return false;
    }
    if (codigo == Produto.Codigo) {
        // Cleared before anything else, so a code that fails the check leaves no product from an
        // earlier one in the filter.
        CdProduto = 0;
        const QString t = Produto.Codigo->text().trimmed();
        if (t.isEmpty()) {
            CdProdutoSelecionado = 0;
            Produto.Nome->setText(Todos);
            return true;
        }
        // A product picked in the browser is taken by its internal code. Only without one is the
        // text looked up as the supplier's product code.
        int cd = CdProdutoSelecionado;
        if (cd <= 0 && DMParametros)
            cd = DMParametros->ProdutoPorCodigoFornecedor(t, 0);
        if (cd <= 0) {
            Produto.Nome->setText(Todos);
            Produto.Codigo->setFocus();
            MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Produto")}), TTipoMensagem::Erro);
            return false;
        }
        CdProduto = cd;
        Produto.Nome->setText(DMParametros ? DMParametros->DescricaoProduto(cd) : QString());
        return true;
    }
    for (const TCampo &c : Campos()) {
        if (c.Campo->Codigo != codigo)
            continue;
        const bool multi = c.Campo == &Fornecedor || c.Campo == &Regiao;
        // For fields other than these two the reference also binds to ListaRegioes, but it is
        // written only when multi is true. A third field with several choices needs its own case
        // here.
        QString &lista = c.Campo == &Fornecedor ? ListaFornecedores : ListaRegioes;
        const int cd = codigo->text().trimmed().toInt();
        if (multi && cd <= 0 && c.Campo->Nome->property("korvaneMulti").toInt() == 1)
            return true;  // the picked selection stays
        int valor = 0;
        const bool ok = AplicaCodigo(*c.Campo, c.Vazio, c.Item, c.Descricao, &valor);
        // A typed code replaces an earlier multiple selection. With ListaFornecedores at "3, 7", a
        // code accepted as 5 clears the mark and leaves "5"; a result of 0 leaves the list empty.
        if (multi) {
            c.Campo->Nome->setProperty("korvaneMulti", 0);
            lista = valor > 0 ? QString::number(valor) : QString();
        }
        return ok;
    }
    return true;
}

// Common path of the button, F2 and the click on the caption. A field whose button is disabled is
// skipped, which is what keeps a locked seller from being changed.
void TSelPedidos::Escolhe(QLineEdit *codigo)
{
    for (const TCampo &c : Campos()) {
        if (c.Campo->Codigo != codigo || !c.Campo->Botao->isEnabled())
            continue;
        const QString antes = codigo->text();
        c.Escolhe();
        codigo->setFocus();
        // An unchanged code normally needs no new check. The product does, because its picker
        // resets CdProdutoSelecionado even when the text stays the same. When several suppliers
        // replace a typed one the text changes to blank, and Sai then leaves the selection alone
        // because korvaneMulti is 1.
        if (codigo->text() != antes || c.Campo == &Produto || c.Campo == &Cidade)
            Sai(codigo);
        return;
    }
}

// Picks one or more suppliers or regions and keeps the result in one of two forms. One pick puts
// its code in the field and in the list. Several leave the field blank, join the names in the name
// field, set korvaneMulti to 1 and hold the codes in the list only.
void TSelPedidos::EscolheMultiplos(TCampoCodigo &campo, QString &lista, bool regioes)
{
    std::unique_ptr<TBrwPadrao> b;
    int r;
    if (regioes) {
        b = std::make_unique<TBrwRegioes>(this);
        r = b->Executa(false, true);
    } else {
        // The supplier browser is run through its own type, because InProdutos and this form of
        // Executa belong to it; only afterwards does the base pointer take it over to read the
        // result.
        auto f = std::make_unique<TBrwFornecedores>(this);
        f->InProdutos = 1;
        r = f->Executa(0, false, true);
        b = std::move(f);
    }
    // Leaving before anything is touched keeps the earlier selection when the user cancels.
    if (r != TBrwPadrao::mrOk)
        return;
    campo.Nome->setProperty("korvaneMulti", 0);
    const QStringList chaves = b->ListaSelecionados;
    // Fewer than two marked keys count as a single pick, which is read from ChaveSelecionada. The
    // name is not written here: Escolhe sees the changed code and has Sai do it.
    if (chaves.size() < 2) {
        if (b->ChaveSelecionada.toInt() > 0) {
            campo.Codigo->setText(b->ChaveSelecionada.toString());
            lista = b->ChaveSelecionada.toString();
        }
        return;
    }
    campo.Nome->setProperty("korvaneMulti", 1);
    // The blank code is part of the multiple form: Codigo() then gives 0, and Sai recognises the
    // selection by a blank code together with the mark. Picking 3 and 7 gives the list "3, 7".
    campo.Codigo->clear();
    QStringList nomes, codigos;
    for (const QString &k : chaves) {
        const int cd = k.toInt();
        nomes << (DMParametros ? (regioes ? DMParametros->DescricaoRegiao(cd) : DMParametros->NomeFornecedor(cd)) : k);
        codigos << QString::number(cd);
    }
    campo.Nome->setText(nomes.join(QStringLiteral(", ")));
    lista = codigos.join(QStringLiteral(", "));
}

// Turns a combo and its list into the filter text: "-1" for none, empty for all, otherwise the
// ticked codes. Vermelha and Amarela ticked give "1,3". Several chosen with nothing ticked also
// comes out empty, the same text as all, so btnImprimirClick has to stop that case first.
QString TSelPedidos::Lista(const QListWidget *lista, const QComboBox *combo)
{
    if (combo->currentIndex() == 0)
        return QStringLiteral("-1");
    if (combo->currentIndex() == 1)
        return QString();
    QStringList codigos;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            codigos << QString::number(CodigoItem(lista->item(i)->text()));
    return codigos.join(QLatin1Char(','));
}

QString TSelPedidos::ListaStatus() const { return Lista(cbxStatus, cbStatus); }
QString TSelPedidos::ListaPrioridades() const { return Lista(cbxPrioridade, cbPrioridade); }

// Blank or non-numeric text gives 0, which the header treats as "no restriction" by testing for
// more than 0.
int TSelPedidos::Codigo(const TCampoCodigo &c) const { return c.Codigo->text().trimmed().toInt(); }

// Builds the printed description of the choice from the names on screen, so it relies on Sai
// having brought each name into line with its code.
QStringList TSelPedidos::Cabecalho() const
{
    static const char *const bases[] = {"Data do Pedido", "Data da Entrega", "Data da Parcela", "Entrada no Status",
                                        "Saída do Status"};
    // The commission reports select by their own date whatever the basis
    // chosen: the installment's due date, or the date the commission is passed on.
    const char *base = Relatorio == 6   ? "Data da Parcela"
                       : Relatorio == 7 ? "Data da Comissão"
                                        : bases[std::clamp(cbData->currentIndex(), 0, 4)];
    QStringList l;
    l << QStringLiteral("Período: %1 até %2 (%3)")
             .arg(DateEdt1->GetDate().toString(QStringLiteral("dd/MM/yyyy")),
                  DateEdt2->GetDate().toString(QStringLiteral("dd/MM/yyyy")), QString::fromUtf8(base));
    // isVisible is false for all children while the dialog itself is hidden. The header must
    // therefore be built with the dialog open, or the lines that use this test are missing.
    auto ativo = [](const QWidget *w) { return w->isEnabled() && w->isVisible(); };
    if (ativo(cbVisao))
        l << QStringLiteral("Visão: ") + cbVisao->currentText();
    // The branch key is text: any key typed gets its line.
    if (!Filial.Codigo->text().trimmed().isEmpty())
        l << QStringLiteral("Filial: ") + Filial.Nome->text();
    if (Codigo(Cliente) > 0)
        l << QStringLiteral("Cliente: ") + Cliente.Nome->text();
    // The list is tested too because the code is 0 when several suppliers were picked; the name
    // field then holds all their names.
    if (Codigo(Fornecedor) > 0 || !ListaFornecedores.isEmpty())
        l << LabelFornecedor->text() + QStringLiteral(": ") + Fornecedor.Nome->text();
    if (Codigo(Vendedor) > 0)
        l << QStringLiteral("Vendedor: ") + Vendedor.Nome->text();
    if (Codigo(GrupoProdutos) > 0)
        l << QStringLiteral("Grupo de Produto: ") + GrupoProdutos.Nome->text();
    // Tests the product that passed the check, not the text in the field, which may still hold a
    // refused code.
    if (CdProduto > 0)
        l << QStringLiteral("Produto: %1 (%2)")
                 .arg(Produto.Nome->text(), DMParametros ? DMParametros->CodigoFornecedorProduto(CdProduto) : QString());
    if (Codigo(Colecao) > 0)
        l << QStringLiteral("Coleção: ") + Colecao.Nome->text();
    if (Codigo(Cidade) > 0)
        l << QStringLiteral("Cidade: ") + Cidade.Nome->text();
    // A single region fills both the code and ListaRegioes. Testing the code first gives it the
    // singular line and keeps the plural one for a true multiple selection.
    if (Codigo(Regiao) > 0)
        l << QStringLiteral("Região: ") + Regiao.Nome->text();
    else if (!ListaRegioes.isEmpty())
        l << QStringLiteral("Regiões: ") + Regiao.Nome->text();
    if (Codigo(TipoCliente) > 0)
        l << QStringLiteral("Tipo de Cliente: ") + TipoCliente.Nome->text();
    if (Codigo(CondicaoPagto) > 0)
        l << QStringLiteral("Condição Pagto.: ") + CondicaoPagto.Nome->text();
    if (Codigo(Atividade) > 0)
        l << QStringLiteral("Atividade: ") + Atividade.Nome->text();
    if (Codigo(GrupoEmpresa) > 0)
        l << QStringLiteral("Grupo de Empresa: ") + GrupoEmpresa.Nome->text();
    if (ativo(cbComissoes))
        l << QStringLiteral("Comissão: ") + cbComissoes->currentText();
    if (ativo(cbTrocas))
        l << QStringLiteral("Bonif./Trocas: ") + cbTrocas->currentText();
    if (ativo(cbPedidos))
        l << QStringLiteral("Filtrar Pedidos: ") + cbPedidos->currentText();
    if (ativo(ckbComissoes) && ckbComissoes->isChecked())
        l << ckbComissoes->text();
    // The texts are listed again because the third differs from the combo's "Comissões". value()
    // gives an empty text, and no failure, if the index lies outside the list.
    if (ativo(cbConsiderar))
        l << QStringLiteral("Considerar: ") + QStringList{QStringLiteral("Propostas"), QStringLiteral("Pedidos"),
                                                           QStringLiteral("Comissões Recebidas")}
                                                  .value(cbConsiderar->currentIndex());
    if (ativo(cbExibir))
        l << (cbExibir->currentIndex() == 0 ? QStringLiteral("Exibir: por Quantidade") : QStringLiteral("Exibir: por Valor"));
    return l;
}

// Copies the choices into the filter without checking them again. Combos go over as bare indexes,
// greyed ones included, which is why FormShow gives most of them a fitting position for each kind.
TFiltroVendas TSelPedidos::Filtro() const
{
    TFiltroVendas f;
    // The accumulated sales always use basis 0, the order date, whatever cbData shows.
    f.InData = Relatorio == 9 ? 0 : cbData->currentIndex();
    f.InComissao = cbComissoes->currentIndex();
    f.Tipo = Relatorio == 7 ? 1 : 0;
    f.InAcumuladas = Relatorio == 9 ? 1 : 0;
    f.InRealizadas = Relatorio == 16 ? 1 : 0;
    f.DtInicial = QDateTime(DateEdt1->GetDate(), QTime(0, 0));
    f.DtFinal = FimDoDia(DateEdt2->GetDate());
    f.CdCliente = Codigo(Cliente);
    f.CdFilial = Filial.Codigo->text().trimmed();
    // One supplier arrives in both members, for example "5" and 5. Several arrive in the list
    // only, as "3, 7" with CdFornecedor at 0, so a reader of the code alone would see no
    // restriction.
    f.ListaFornecedores = ListaFornecedores;
    f.CdFornecedor = Codigo(Fornecedor);
    f.CdRepresentante = Codigo(Vendedor);
    f.CdGrupoProduto = Codigo(GrupoProdutos);
    f.CdProduto = CdProduto;
    f.NrProdutoFornecedor = Produto.Codigo->text();
    f.CdColecao = Codigo(Colecao);
    f.CdCidade = Codigo(Cidade);
    f.CdEstado = EditCdEstado->text().trimmed();
    f.CdGrupo = Codigo(TipoCliente);
    f.CdCondicao = Codigo(CondicaoPagto);
    f.CdGrupoEmpresa = Codigo(GrupoEmpresa);
    f.InTrocas = cbTrocas->currentIndex();
    f.InPedidos = cbPedidos->currentIndex();
    f.InNumeracao = cbNumeracao->currentIndex();
    f.InConsiderar = cbConsiderar->currentIndex();
    f.InVisao = cbVisao->currentIndex();
    f.InExibir = cbExibir->currentIndex();
    f.ListaRegioes = ListaRegioes;
    f.ListaStatus = ListaStatus();
    f.ListaPrioridades = ListaPrioridades();
    // A box greyed out for the kind keeps its remembered tick but filters nothing.
    f.InComissoesAberto = ckbComissoes->isEnabled() && ckbComissoes->isChecked();
    // From here on the ticks go over as they stand, whether the box is enabled or greyed; only
    // ckbComissoes above is tied to its enabled state.
    f.InExibirComissoes = ckbExibirComissoes->isChecked();
    f.InQuebrarRepresentada = ckbQuebrarRepresentada->isChecked();
    f.InQuebrarVendedor = ckbQuebrarVendedor->isChecked();
    f.InResumoVendedor = ckbResumoVendedor->isChecked();
    f.InQuebrarUnidadeProd = ckbQuebrarUnidadeProd->isChecked();
    return f;
}

// Checks the choices, takes header and filter as copies and runs the report. Nothing here closes
// the dialog, so the user can change a field and print again.
void TSelPedidos::btnImprimirClick()
{
    if (!ConferePeriodo(DateEdt1, DateEdt2))
        return;
    // Commissions are not known per product, so the product-level views are refused. Only the
    // curve kinds reach this test, as cbConsiderar is greyed for the others.
    if (cbConsiderar->isEnabled() && cbConsiderar->isVisible() && cbConsiderar->currentIndex() == 2 &&
        Em(cbVisao->currentIndex(), {1, 4, 8, 9})) {
        MostraMensagem(QStringLiteral("Comissões não podem chegar a nível de Produto,\rselecione outra Visão !"),
                       TTipoMensagem::Erro);
        return;
    }
    // "Vários" with nothing ticked would select no order at all.
    if ((cbStatus->currentIndex() == 2 && ListaStatus().isEmpty()) ||
        (cbPrioridade->currentIndex() == 2 && ListaPrioridades().isEmpty())) {
        MostraMensagem(QStringLiteral("Marque ao menos um item da lista de Status/Prioridades !"), TTipoMensagem::Erro);
        return;
    }
    const QStringList cabecalho = Cabecalho();
    const TFiltroVendas filtro = Filtro();
    // Disabled while the report runs, so a second click cannot start it again if the report
    // handles events, for example in a preview. The error path enables it again before showing the
    // message.
    btnImprimir->setEnabled(false);
    try {
        ExecutaRelatorio(Relatorio, cabecalho, filtro);
    } catch (const EErro &e) {
        btnImprimir->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    btnImprimir->setEnabled(true);
}

// Installed on all child widgets, so it sees their events first. Returning true swallows an event;
// the highlight and the check on leaving let it go on to the widget.
bool TSelPedidos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        // Makes the caption of a code field act like its button. It works on the release and only
        // while that button is enabled.
        for (const TCampo &c : Campos())
            if (objeto == c.Campo->Rotulo && c.Campo->Botao->isEnabled()) {
                Escolhe(c.Campo->Codigo);
                return true;
            }
    }
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::Leave)
        if (auto *r = qobject_cast<QLabel *>(objeto))
            RealcaRotulo(r, evento);
    if (evento->type() == QEvent::FocusOut) {
        auto *e = qobject_cast<QLineEdit *>(objeto);
        if (e && (e == EditCdEstado || e->objectName().startsWith(QLatin1String("EditCd")))) {
            // Qt has already moved the focus when FocusOut arrives, so this is the widget the user
            // is going to. A move to the close button skips the check, which lets the user leave
            // with a wrong code in the field.
            QWidget *destino = QApplication::focusWidget();
            // A failed check puts the focus back, which leaves the field the
            // user was going to: that field's check must not answer it.
            if (destino != btnFechar && isVisible() && !m_conferindo) {
                // The rollback restores the flag on every way out of the block, also when Sai
                // throws. A flag left at true would switch off all later checks.
                const QScopedValueRollback<bool> uma(m_conferindo, true);
                Sai(e);
            }
        }
    }
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        auto *e = qobject_cast<QLineEdit *>(objeto);
        if (k->key() == Qt::Key_F2 && e) {
            // The state has no row in Campos(), so the city's browser is opened for it and fills
            // in both fields.
            Escolhe(e == EditCdEstado ? Cidade.Codigo : e);
            return true;
        }
        // Enter moves on like Tab. Push buttons are left out so that Enter on them keeps its usual
        // handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton *>(objeto)) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
