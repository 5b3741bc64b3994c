/*
 * Works out a product's net price after up to seven discounts. Leaving the customer box loads the
 * last order and its discounts, leaving the product box loads the list price and IPI, and leaving
 * a discount box recomputes. Codes picked from a browser go through the same ClienteExit and
 * ProdutoExit as typed ones, so each rule stands in one place. The customer comes before the
 * product, since ClienteExit zeroes the prices that ProdutoExit fills. IPI is shown but does not
 * enter the net price.
 */
#include "UConCalculaPrecoProduto.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "widgets/TREdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString Todos = QStringLiteral("[Todos]");

// Makes a number box starting at 0. One that is for display only also leaves the focus order, so
// tabbing goes from one input to the next.
TRealEdit *Numero(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *e = new TRealEdit(pai);
    e->setObjectName(nome);
    e->SetFormatSize(QStringLiteral("10.2"));
    e->SetValue(0.0);
    e->setFixedWidth(100);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

// Reads a box for the calculation; content that makes GetValue throw counts as 0, so a bad
// discount has no effect instead of interrupting the user.
double ValorDe(const TRealEdit *e)
{
    try {
        return e->GetValue();
    } catch (const EErro &) {
        return 0;
    }
}
} // namespace

TConCalculaPrecoProduto::TConCalculaPrecoProduto(QWidget *dono)
    : TJanelaPreco(dono, QStringLiteral("ConCalculaPrecoProduto"), QStringLiteral("Calcula Preço de Produto"))
{
    auto *g = new QGridLayout;
    Cliente = LinhaCodigo(g, 0, QStringLiteral("Cliente"), QStringLiteral("Cliente"), QStringLiteral("<Todos>"),
                          QStringLiteral("Consulta Clientes"));
    auto *ultimo = new QGroupBox(QStringLiteral(" Último Pedido "), this);
    auto *gu = new QGridLayout(ultimo);
    edCdPedido = new QLineEdit(ultimo);
    edDtPedido = new QLineEdit(ultimo);
    edCondicao = new QLineEdit(ultimo);
    const std::pair<QLineEdit *, const char *> ultimos[] = {
        {edCdPedido, "Código"}, {edDtPedido, "Data"}, {edCondicao, "Cond.Pagto."}};
    int coluna = 0;
    for (const auto &[e, rotulo] : ultimos) {
        // The column moves on by two per field, label and box, so columns 0, 2 and 4 give the
        // names edUltimo0, edUltimo1 and edUltimo2. The loop ends at column 6, where the button
        // goes.
        e->setObjectName(QStringLiteral("edUltimo") + QString::number(coluna / 2));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        gu->addWidget(new QLabel(QString::fromUtf8(rotulo), ultimo), 0, coluna++);
        gu->addWidget(e, 0, coluna++);
    }
    btnVerPedido = new QPushButton(QStringLiteral("Ver Pedido"), ultimo);
    btnVerPedido->setObjectName(QStringLiteral("btnVerPedido"));
    // Without this, Enter in a dialog could press the button.
    btnVerPedido->setAutoDefault(false);
    // Stays off until ClienteExit finds a last order to show.
    btnVerPedido->setEnabled(false);
    gu->addWidget(btnVerPedido, 0, coluna);
    g->addWidget(ultimo, 1, 0, 1, 4);

    Produto = LinhaCodigo(g, 2, QStringLiteral("Produto"), QStringLiteral("Produto"), Todos,
                          QStringLiteral("Consulta Produtos"));
    Produto.Codigo->setToolTip(QStringLiteral("Pressione F2 para consultar !"));
    for (QLabel *l : {Cliente.Rotulo, Produto.Rotulo})
        l->setStyleSheet(QStringLiteral("color: blue"));

    edPrecoBruto = Numero(this, QStringLiteral("edPrecoBruto"), true);
    edIpi = Numero(this, QStringLiteral("edIpi"), true);
    g->addWidget(new QLabel(QStringLiteral("Preço Bruto"), this), 3, 0);
    g->addWidget(edPrecoBruto, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("IPI"), this), 3, 2);
    g->addWidget(edIpi, 3, 3);
    auto *descontos = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        edDescontos[i] = Numero(this, QStringLiteral("edDesconto%1").arg(i + 1), false);
        edDescontos[i]->setFixedWidth(70);
        // Each box recomputes from all seven, so the order in which they are filled does not
        // matter.
        edDescontos[i]->OnExit = [this] { CalculaPreco(); };
        descontos->addWidget(edDescontos[i]);
    }
    descontos->addWidget(new QLabel(QStringLiteral("[1-7]"), this));
    descontos->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Descontos"), this), 4, 0);
    g->addLayout(descontos, 4, 1, 1, 3);
    edPrecoLiquido = Numero(this, QStringLiteral("edPrecoLiquido"), true);
    g->addWidget(new QLabel(QStringLiteral("Preço Líquido"), this), 5, 0);
    g->addWidget(edPrecoLiquido, 5, 1);

    DefineRegra(Cliente.Codigo, [this] { ClienteExit(); });
    DefineRegra(Produto.Codigo, [this] { ProdutoExit(); });
    DefineEscolha(Cliente.Codigo, Cliente.Botao, [this] { EscolheCliente(); }, true, Cliente.Rotulo);
    DefineEscolha(Produto.Codigo, Produto.Botao, [this] { EscolheProduto(); }, true);
    connect(btnVerPedido, &QPushButton::clicked, this, &TConCalculaPrecoProduto::btnVerPedidoClick);
    Fecha(g);
    resize(720, 330);
}

TConCalculaPrecoProduto::~TConCalculaPrecoProduto() = default;

// Applies the discounts one after another, each on what the previous one left, not on their sum:
// 100 with 10 and 5 gives 100 x 0.90 = 90, then 90 x 0.95 = 85.50, where a single 15 would give
// 85. Zero and negative discounts are skipped.
double TConCalculaPrecoProduto::PrecoLiquido(double bruto, const std::array<double, 7> &descontos)
{
    double x = bruto;
    for (double d : descontos)
        if (d > 0)
            x *= 1 - d / 100;
    return x;
}

void TConCalculaPrecoProduto::CalculaPreco()
{
    std::array<double, 7> d{};
    for (int i = 0; i < 7; ++i)
        d[i] = ValorDe(edDescontos[i]);
    edPrecoLiquido->SetValue(PrecoLiquido(ValorDe(edPrecoBruto), d));
}

// Zeroes both prices, the IPI and the seven discounts; the codes and descriptions are left alone.
void TConCalculaPrecoProduto::LimpaValores()
{
    for (TRealEdit *e : {edPrecoBruto, edIpi, edPrecoLiquido})
        e->SetValue(0.0);
    for (TRealEdit *e : edDescontos)
        e->SetValue(0.0);
}

// Clears everything that depends on the customer before looking at the code, so nothing of the
// previous one remains when the new code is empty, unknown or without orders. Empty or non-numeric
// text converts to 0 and stops after the clearing.
void TConCalculaPrecoProduto::ClienteExit()
{
    Cliente.Descricao->setText(Todos);
    edCdPedido->clear();
    edDtPedido->clear();
    edCondicao->clear();
    LimpaValores();
    btnVerPedido->setEnabled(false);
    const int cd = Cliente.Codigo->text().trimmed().toInt();
    if (cd < 1 || !DMParametros)
        return;
    if (!DMParametros->ExisteCliente(cd)) {
        NaoCadastrado(Cliente.Codigo, QStringLiteral("Cliente"));
        return;
    }
    Cliente.Descricao->setText(DMParametros->NomeCliente(cd));
    // This query belongs to DMParametros and is only borrowed: it is closed before the customer is
    // bound and closed again at the end, once its fields have been copied to the boxes.
    TQuery &q = *DMParametros->qUltimoPedido;
    q.Close();
    q.SetParam(QStringLiteral("CdCliente"), cd);
    q.Open();
    if (!q.IsEmpty()) {
        edCdPedido->setText(q.FieldByName(QStringLiteral("CdPedido")).AsString());
        const TField &data = q.FieldByName(QStringLiteral("DtFechamento"));
        // A null date is tested first and shown as blank, so it is never formatted as if it were a
        // real one.
        edDtPedido->setText(data.IsNull() ? QString() : FormataDataHora(QStringLiteral("dd/mm/yyyy"), data.AsDateTime()));
        edCondicao->setText(DMParametros->DescricaoCondicao(q.FieldByName(QStringLiteral("CdCondicao")).AsInteger(),
                                                            DMParametros->DsSigla));
        const char *const campos[] = {"PcDesconto", "PcDesconto2", "PcDesconto3", "PcDesconto4", "PcDesconto5"};
        // The order supplies five discounts; boxes 6 and 7 keep the 0 set by LimpaValores.
        for (int i = 0; i < 5; ++i)
            edDescontos[i]->SetValue(q.FieldByName(QString::fromLatin1(campos[i])).AsMoeda());
        btnVerPedido->setEnabled(true);
    }
    q.Close();
}

// CdProduto is zeroed first, so it holds a code only when the box led to a product. The net price
// is then computed with the discounts already in the boxes, including those brought by the
// customer.
void TConCalculaPrecoProduto::ProdutoExit()
{
    CdProduto = 0;
    const int cd = ProdutoDaCaixa(Produto, Todos);
    if (cd <= 0 || !DMParametros)
        return;
    CdProduto = cd;
    Produto.Descricao->setText(DMParametros->DescricaoProduto(cd));
    edPrecoBruto->SetValue(DMParametros->PrecoLista(0, cd));
    edIpi->SetValue(DMParametros->IpiProduto(cd));
    CalculaPreco();
}

void TConCalculaPrecoProduto::EscolheCliente()
{
    // A null answer is a cancel and changes nothing. A key of 0 or less leaves the code box as it
    // is, but the rule still runs.
    const QVariant chave = Escolhas::Escolhe(QStringLiteral("TBrwClientes"), this, {0, false, false});
    if (chave.isNull())
        return;
    Cliente.Codigo->setFocus();
    if (chave.toInt() > 0)
        Cliente.Codigo->setText(chave.toString());
    ClienteExit();
    // Moves on only if the focus is still on the code box after the rule has run.
    if (Cliente.Codigo->hasFocus())
        focusNextChild();
}

void TConCalculaPrecoProduto::EscolheProduto()
{
    // The leading :: is needed: without it the name would mean this method, which takes no
    // argument.
    const TProdutoEscolhido p = ::EscolheProduto(this);
    if (p.CdProduto <= 0)
        return;
    Produto.Codigo->setFocus();
    // The box receives NrProdutoFornecedor, not CdProduto; ProdutoExit gets the code back from
    // that text through ProdutoDaCaixa.
    Produto.Codigo->setText(p.NrProdutoFornecedor);
    ProdutoExit();
}

void TConCalculaPrecoProduto::btnVerPedidoClick()
{
    // An empty box converts to 0, so nothing happens without a last order.
    const int pedido = edCdPedido->text().toInt();
    if (pedido <= 0)
        return;
    // Without DMParametros the format is -1, which the next test turns away.
    const int formato = DMParametros ? DMParametros->InFormatoPedido : -1;
    if (formato != 0 && formato != 1)
        return;  // other layouts print nothing here
    // Off while the report runs, so a second click cannot start another; it is turned on again
    // below, also after an EErro.
    btnVerPedido->setEnabled(false);
    const QString layout = formato == 0 ? QStringLiteral("TRelPedido") : QStringLiteral("TRelPedidoRetrato");
    try {
        // An orders module for the print, which makes the key passed after
        // the price mode its current order.
        std::unique_ptr<QObject> modulo = JanelasMenu::CriaModulo(QStringLiteral("TDMPedidos"), this);
        // Declared after the module, so it is destroyed before it.
        TRelatorioAberto aberto(layout);
        // The order is the second argument in both layouts: format 0 passes "C" before it, format
        // 1 an empty value.
        JanelasMenu::Abre(layout + QStringLiteral(".ImprimirPedido"), this,
                          formato == 0 ? QVariantList{QStringLiteral("C"), pedido} : QVariantList{QVariant(), pedido});
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    btnVerPedido->setEnabled(true);
}
