#include "UBrwComissoes.h"

#include "UCadItensComissao.h"
#include "UContaCorrenteFornecedores.h"
#include "URepresentadasComPedidos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QStyle>
#include <QToolButton>

const QString TBrwComissoes::MsgRelatorioAberto = QStringLiteral("Feche a janela do relatório utilizando as teclas Alt+F6 !");
int TBrwComissoes::CdFornecedorComissao = 0;

namespace {
// The code between "[" and "]" of a list entry; 0 for "[Todas]".
int CodigoEntrada(const QString &t)
{
    const int a = t.lastIndexOf(QLatin1Char('[')), f = t.lastIndexOf(QLatin1Char(']'));
    return a >= 0 && f > a ? t.mid(a + 1, f - a - 1).toInt() : 0;
}
} // namespace

TBrwComissoes::TBrwComissoes(QWidget *dono)
    : TBrwPadrao(dono, QStringLiteral("BrwComissoes"))
{
    setWindowTitle(QStringLiteral("Controle de Comissões"));
    NomeTela = QStringLiteral("BrwComissoes");
    m_criou = !DMPedidos;
    m_dm = DMPedidos ? DMPedidos : new TDMPedidos(nullptr);

    btnEmAberto = new QToolButton(this);
    btnEmAberto->setObjectName(QStringLiteral("btnEmAberto"));
    btnEmAberto->setText(QStringLiteral("Em Aberto"));
    btnBaixadas = new QToolButton(this);
    btnBaixadas->setObjectName(QStringLiteral("btnBaixadas"));
    btnBaixadas->setText(QStringLiteral("Baixadas"));
    auto *grupo = new QButtonGroup(this);
    for (QToolButton *b : {btnEmAberto, btnBaixadas}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        grupo->addButton(b);
        AdicionaFiltro(QString(), b);
    }
    grupo->setExclusive(true);
    btnEmAberto->setChecked(true);
    cbFornecedor = new QComboBox(this);
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    cbFornecedor->setMinimumContentsLength(30);
    AdicionaFiltro(QStringLiteral("Representada"), cbFornecedor);
    btnPedido = AdicionaBotao(QStringLiteral("btnPedido"), QStringLiteral("Pedido"), QStyle::SP_FileDialogDetailedView,
                              nullptr);
    connect(btnPedido, &QToolButton::clicked, this, &TBrwComissoes::btnPedidoClick);
    connect(btnEmAberto, &QToolButton::clicked, this, [this] { Visao(true); });
    connect(btnBaixadas, &QToolButton::clicked, this, [this] { Visao(false); });
    connect(cbFornecedor, &QComboBox::activated, this, [this] {
        CdFornecedorComissao = CodigoEntrada(cbFornecedor->currentText());
        Atualiza();
    });

    DBGrid1->setModel(&vwPedidosComissoes);
    ColunaPadrao = QStringLiteral("DtVencimento");
    const std::pair<const char *, const char *> titulos[] = {
        {"CdPedido", "Pedido"},   {"DsFornecedor", "Representada"}, {"DsCliente", "Cliente"},
        {"DtEmissao", "Emissão"}, {"DtVencimento", "Vencimento"},   {"CdParcela", "Parcela"},
        {"CdItemComissao", "Item"}, {"VlComissao", "Comissão"},     {"VlSaldoComissao", "Saldo"}};
    for (const auto &[c, t] : titulos)
        vwPedidosComissoes.DefineTitulo(QLatin1String(c), QString::fromUtf8(t));
    for (const char *c : {"DtEmissao", "DtVencimento"})
        vwPedidosComissoes.DefineFormato(QLatin1String(c), QStringLiteral("dd/mm/yy"));
    for (const char *c : {"VlComissao", "VlSaldoComissao"})
        vwPedidosComissoes.DefineFormato(QLatin1String(c), QStringLiteral("#,##0.00"));
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), height());
}

TBrwComissoes::~TBrwComissoes()
{
    if (m_criou)
        delete m_dm;
}

int TBrwComissoes::Executa(bool InAlterar)
{
    // The grid's hint follows InAlterar; the browse always alters.
    const int r = TBrwPadrao::Executa(InAlterar, false);
    return r;
}

bool TBrwComissoes::EmAberto() const
{
    return btnEmAberto->isChecked();
}

void TBrwComissoes::FormShow()
{
    CarregaRepresentadasComPedidos(cbFornecedor);
    int i = cbFornecedor->findData(CdFornecedorComissao);
    if (CdFornecedorComissao <= 0 || i < 0) {
        CdFornecedorComissao = 0;
        i = 0;
    }
    cbFornecedor->setCurrentIndex(i);
    TBrwPadrao::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    Visao(btnEmAberto->isChecked(), false);
    DtRelatorioComissao = QDate::currentDate();
}

void TBrwComissoes::Visao(bool aberto, bool atualiza)
{
    btnEmAberto->setChecked(aberto);
    btnBaixadas->setChecked(!aberto);
    btnAlterar->setText(aberto ? QStringLiteral("Baixar") : QStringLiteral("Alterar"));
    // A lock mark of its own: the users' level mark (1) stays.
    const auto trava = [](QToolButton *b, QToolButton *t, bool travar) {
        for (QToolButton *w : {b, t}) {
            if (Tag(w) == 1)
                continue;
            DefineTag(w, travar ? 2 : 0);
            w->setEnabled(!travar);
        }
    };
    trava(btnIncluir, tbIncluir, !aberto);
    trava(btnExcluir, tbExcluir, aberto);
    if (atualiza)
        Atualiza();
}

void TBrwComissoes::AbreConsulta()
{
    TParametros p;
    QString filtro;
    if (CdFornecedorComissao > 0) {
        filtro = QStringLiteral(" AND P.CdFornecedor = :CdFornecedor");
        p.Adiciona(QStringLiteral("CdFornecedor"), CdFornecedorComissao);
    }
    const QString visao =
        EmAberto() ? QStringLiteral(" AND COALESCE(PP.VlComissao, 0) - COALESCE(PP.VlComissaoPaga, 0) > 0.01")
                   : QStringLiteral(" AND COALESCE(PP.VlComissaoPaga, 0) >= 0.01 AND COALESCE(PP.VlComissao, 0) >= 0.01");
    vwPedidosComissoes.OcultaCampos(CdFornecedorComissao > 0
                                        ? QStringList{QStringLiteral("NrItem"), QStringLiteral("DsFornecedor")}
                                        : QStringList{QStringLiteral("NrItem")});
    AbreGrade(vwPedidosComissoes,
              QStringLiteral("SELECT P.CdPedido,"
                             " LEFT(F.DsFantasia || ' (' || COALESCE(F.DsFornecedor, '') || ')', 75) AS DsFornecedor,"
                             " LEFT(C.DsCliente || ' (' || COALESCE(C.DsFantasia, '') || ')', 75) AS DsCliente,"
                             " PP.DtEmissao, PP.DtVencimento, PP.CdParcela, PC.CdItemComissao,"
                             " PP.VlComissao,"
                             " COALESCE(PP.VlComissao, 0) - COALESCE(PP.VlComissaoPaga, 0) AS VlSaldoComissao,"
                             " COALESCE(PC.CdItemComissao, 0) AS NrItem"
                             " FROM Pedidos P"
                             " JOIN ParcPedi PP ON PP.CdPedido = P.CdPedido"
                             " JOIN Clientes C ON C.CdCliente = P.CdCliente"
                             " JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                             " LEFT JOIN PedidosComissoes PC ON PC.CdPedido = PP.CdPedido AND PC.CdParcela = PP.CdParcela"
                             " WHERE COALESCE(P.InStatus, 0) = 1") +
                  filtro + visao,
              {QStringLiteral("CdPedido"), QStringLiteral("CdParcela"), QStringLiteral("NrItem")}, p);
}

void TBrwComissoes::Atualiza()
{
    if (ColunaOrdem.isEmpty())
        ColunaOrdem = ColunaPadrao;
    AbreConsulta();
    TModeloGrade &m = vwPedidosComissoes;
    if (!m.Aberto())
        return;
    OrdenaGrade(DBGrid1, ColunaOrdem, true);
    AtualizaContador();
    int linha = -1;
    if (m_pedidoMantido > 0) {
        // The first row of the order the last action worked on.
        const int total = std::min(m.rowCount(), 20000);
        for (int i = 0; i < total && linha < 0; ++i)
            if (m.Valor(i, QStringLiteral("CdPedido")).toInt() == m_pedidoMantido)
                linha = i;
    }
    if (linha < 0)
        linha = m.UltimaLinha();
    if (linha >= 0)
        DBGrid1->VaiParaLinha(linha);
}

void TBrwComissoes::VerificaRelatorioAberto()
{
    if (RelatoriosAbertos::Aberto(ImpressaoPedido::Proposta) ||
        RelatoriosAbertos::Aberto(ImpressaoPedido::LayoutPedido(0)))
        throw EErro(MsgRelatorioAberto);
}

void TBrwComissoes::Acao(bool exigeLinha, const std::function<void(int, int)> &acao)
{
    const int linha = DBGrid1->LinhaAtual();
    TModeloGrade &m = vwPedidosComissoes;
    const int pedido = linha >= 0 && m.Aberto() ? m.Valor(linha, QStringLiteral("CdPedido")).toInt() : 0;
    const int item = linha >= 0 && m.Aberto() ? m.Valor(linha, QStringLiteral("CdItemComissao")).toInt() : 0;
    if (exigeLinha && pedido <= 0)
        return;
    HabilitaBotoes(false);
    try {
        VerificaRelatorioAberto();
        acao(pedido, item);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    HabilitaBotoes(true);
    m_pedidoMantido = pedido;
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TBrwComissoes::btnIncluirClick()
{
    if (!EmAberto())
        return;
    Acao(true, [this](int, int) {
        m_dm->CdPedidoAtual = 0;
        TCadItensComissao cad(this);
        cad.IncluiPagamento();
    });
}

void TBrwComissoes::btnAlterarClick()
{
    const bool aberto = EmAberto();
    const int linha = DBGrid1->LinhaAtual();
    const int parcela =
        linha >= 0 && vwPedidosComissoes.Aberto() ? vwPedidosComissoes.Valor(linha, QStringLiteral("CdParcela")).toInt() : 0;
    Acao(true, [this, aberto, parcela](int pedido, int item) {
        m_dm->CdPedidoAtual = pedido;
        m_dm->CdItemComissaoAtual = item;
        TCadItensComissao cad(this);
        cad.CdParcelaProposta = parcela;
        if (aberto)
            cad.IncluiPagamento();
        else
            cad.AlteraPagamento();
    });
}

void TBrwComissoes::DBGrid1DblClick()
{
    if (btnAlterar->isEnabled())
        btnAlterarClick();
}

void TBrwComissoes::btnExcluirClick()
{
    if (EmAberto())
        return;
    Acao(true, [this](int pedido, int item) {
        m_dm->CdPedidoAtual = pedido;
        m_dm->CdItemComissaoAtual = item;
        TCadItensComissao cad(this);
        cad.ExcluiPagamento();
    });
}

void TBrwComissoes::btnPedidoClick()
{
    const int linha = DBGrid1->LinhaAtual();
    const int pedido = linha >= 0 && vwPedidosComissoes.Aberto()
                           ? vwPedidosComissoes.Valor(linha, QStringLiteral("CdPedido")).toInt()
                           : 0;
    if (pedido <= 0)
        return;
    try {
        VerificaRelatorioAberto();
        m_dm->CdPedidoAtual = pedido;
        // Layout 0 with the client's copy, whatever the installation chose.
        const QString layout = ImpressaoPedido::LayoutPedido(0);
        TRelatorioAberto aberto(layout);
        JanelasMenu::Abre(layout + QStringLiteral(".ImprimirPedido"), this, {QStringLiteral("C")});
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void RegistraComissoes()
{
    JanelasMenu::Registra(QStringLiteral("TBrwComissoes"), [](QWidget *dono, const QVariantList &a) {
        TBrwComissoes b(dono);
        b.Executa(a.value(0, true).toBool());
        return 0;
    });
    RegistraContaCorrenteFornecedores();
}
