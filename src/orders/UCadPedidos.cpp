/*
 * Runs the entry window for quotes and orders, working on the datasets of a TDMPedidos module
 * instead of holding the record itself. An entry that shows the window opens the order in
 * DM.CdPedidoAtual or appends a new one, leaves the header in edit state and goes modal. showEvent
 * then fills the controls and settles what is visible and enabled. A page change posts and reopens
 * the header, so later pages work on a saved order. OK checks and posts, Cancela drops pending
 * edits, and RegistraEntradaPedidos publishes the entries by name.
 */
#include "orders/UCadPedidos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UCadItensPedido.h"
#include "orders/UCadPedidosInterno.h"
#include "orders/UDamPedidos.h"
#include "orders/USelProdutosPedido.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CadPedidosInterno;

TCadPedidos::TCadPedidos(QWidget *dono, TDMPedidos &dm) : TCadPedidos(dono, dm, false) {}

TCadPedidos::TCadPedidos(QWidget *dono, TDMPedidos &dm, bool simples)
    : TJanelaPedido(dono, simples ? QStringLiteral("CadPedidosLight") : QStringLiteral("CadPedidos"),
                    simples ? QStringLiteral("Cadastro de Pedido - Simples") : QStringLiteral("Cadastro de Pedido")),
      DM(dm), m_simples(simples)
{
    // Building the window clears the current order, so a caller must set the key after
    // construction, as naOrdem does below.
    DM.CdPedidoAtual = 0;
    if (simples)
        MontaSimples();
    else
        Monta();
}

// The module can belong to the opener and outlive this window, so its datasets are not left open
// or in edit state. The header comes last, after the sets that hang on it.
TCadPedidos::~TCadPedidos()
{
    for (TDataSet *d : std::initializer_list<TDataSet *>{DM.TabParcelas, DM.qPessoas, DM.vwItens, DM.TabAuxPedidos,
                                                         DM.TabPedidos}) {
        if (Editando(*d))
            d->Cancel();
        d->Close();
    }
}

// The name's ending picks the dataset: CdClienteEntrega goes to the address row, CdCliente to the
// header. The match is case-sensitive, and a header field must not end in either word if it is
// looked up here.
TDataSet *TCadPedidos::DadosDoCampo(const QString &campo) const
{
    const bool endereco = campo.endsWith(QLatin1String("Entrega")) || campo.endsWith(QLatin1String("Cobranca"));
    return endereco ? static_cast<TDataSet *>(DM.TabAuxPedidos) : DM.TabPedidos;
}

// Code box, button and description share one box, `Linha`, so MostraGrupos can hide or disable the
// whole line at once. Button, F2 and caption run the same lambda, and typing a code and leaving
// runs the same `saida`, so picked and typed codes go through the same checks.
TCadPedidos::TLinhaCodigo TCadPedidos::Codigo(QWidget *pai, QGridLayout *g, int lin, const QString &rotulo,
                                              const QString &campo, const QString &descricao, const QString &escolha,
                                              std::function<bool()> escolhe, std::function<void()> saida, bool sempreSaida)
{
    TDataSet *ds = DadosDoCampo(campo);
    TLinhaCodigo l;
    l.Escolha = escolha;
    l.Rotulo = new QLabel(rotulo, pai);
    l.Linha = new QWidget(pai);
    auto *e = Edit(ds, campo, false, false, 70);
    e->setParent(l.Linha);
    l.Controle = e;
    l.Botao = new QToolButton(l.Linha);
    l.Botao->setText(QStringLiteral("..."));
    // A click on the button does not take the focus, so it does not count as leaving the code box
    // before the picker has run.
    l.Botao->setFocusPolicy(Qt::NoFocus);
    g->addWidget(l.Rotulo, lin, 0);
    auto *h = new QHBoxLayout(l.Linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e);
    h->addWidget(l.Botao);
    if (!descricao.isEmpty()) {
        auto *d = Edit(ds, descricao);
        d->setParent(l.Linha);
        d->SetReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
        h->addWidget(d, 1);
    }
    g->addWidget(l.Linha, lin, 1);
    auto *b = l.Botao;
    // The caption and F2 act only while the button does.
    auto roda = [this, e, b, escolhe, saida, sempreSaida] {
        if (!e->isEnabled() || !b->isEnabled())
            return;
        const bool escolheu = escolhe();
        if (!escolheu && !sempreSaida)
            return;
        // The focus returns to the code box before the exit logic runs, so if the picked code is
        // refused the clerk is already where it can be corrected.
        e->setFocus();
        Tenta(saida);
    };
    // The simple entry's captions are plain text: its pickers open by key and button only.
    Escolha(e, roda, m_simples ? nullptr : l.Rotulo);
    connect(b, &QToolButton::clicked, this, roda);
    Saida(e, saida);
    // The lower-case key matches the lookup in Linha(), which lowers its argument too. A second
    // line for the same field would replace the first in the map.
    m_linhas.insert(campo.toLower(), l);
    return l;
}

void TCadPedidos::Monta()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The page order is fixed by position elsewhere: index 2 must stay the item page for showEvent
    // and PageControl1Change, and ConsultaPedido disables pages 0, 2, 3 and 4.
    PageControl1->addTab(AbaGerais(), QStringLiteral(" Dados Gerais "));
    PageControl1->addTab(AbaObservacoes(), QStringLiteral("Observações"));
    PageControl1->addTab(AbaItens(), QStringLiteral(" Itens do Pedido "));
    PageControl1->addTab(AbaFinanceiro(), QStringLiteral("Condições Financeiras"));
    PageControl1->addTab(AbaTransporte(), QStringLiteral("Transporte/Endereços"));
    // Connected after the pages are added, because adding the first page already emits
    // currentChanged and would start a save. The signal comes after the switch, so a refused
    // change is undone by going back to m_aba. From page 0 to 3 with a failed post, m_aba is still
    // 0 and the window returns there; m_mudandoAba keeps that step back from being handled as
    // another change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int nova) {
        if (m_mudandoAba)
            return;
        if (!PageControl1Changing()) {
            m_mudandoAba = true;
            PageControl1->setCurrentIndex(m_aba);
            m_mudandoAba = false;
            return;
        }
        m_aba = nova;
        PageControl1Change();
    });
    // The memos and grids keep Ctrl+Tab for themselves; the pages change by
    // keyboard from any box.
    const auto passaAba = [this](int passo) {
        const int n = PageControl1->count();
        for (int i = 1; i < n; ++i) {
            // Adding n * i keeps the sum from going negative before the remainder. With 5 pages, a
            // step of +1 from page 4 gives (4 + 1 + 5) % 5 = 0, and -1 from page 0 gives (0 - 1 +
            // 5) % 5 = 4. Hidden or disabled pages are passed over, and if no other page qualifies
            // nothing changes.
            const int aba = (PageControl1->currentIndex() + passo * i + n * i) % n;
            if (PageControl1->isTabVisible(aba) && PageControl1->isTabEnabled(aba)) {
                PageControl1->setCurrentIndex(aba);
                return;
            }
        }
    };
    // Qt reports Shift+Tab as Key_Backtab, so the backward shortcut has to name that key.
    for (const auto &[tecla, passo] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                       {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                       {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto *atalho = new QShortcut(tecla, this);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        // `passo = passo` makes a copy for the lambda: a structured binding cannot be captured by
        // plain name in C++17, and the loop variable is gone when the key is pressed.
        connect(atalho, &QShortcut::activated, this, [passaAba, passo = passo] { passaAba(passo); });
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(PageControl1, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Quantidade"), this));
    h->addWidget(lbQuantidade = Azul(this));
    h->addSpacing(20);
    h->addWidget(new QLabel(QStringLiteral("Total sem IPI"), this));
    h->addWidget(lbTotalSemIpi = Azul(this));
    h->addSpacing(20);
    h->addWidget(new QLabel(QStringLiteral("Total com IPI"), this));
    h->addWidget(lbTotalComIpi = Azul(this));
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancela);
    v->addLayout(h);
    // The window opens maximized, so this is the size it takes when restored.
    resize(1000, 680);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Glyphs from the program's resources; a missing one leaves none.
    const QHash<QString, QString> outros{{QStringLiteral("Gerar Parcelas"), QStringLiteral("Run")},
                                         {QStringLiteral("Excluir Parcelas"), QStringLiteral("Excluir")},
                                         {QStringLiteral("Incluir Mix"), QStringLiteral("Incluir")}};
    auto glifo = [](QAbstractButton *b, const QString &nome) {
        const QString caminho = QStringLiteral(":/glifos/") + nome;
        if (QFile::exists(caminho))
            b->setIcon(QIcon(caminho));
    };
    // Runs once the pages and the bottom row are in place, since findChildren sees only buttons
    // already under this window. The caption without its "&" is looked up in `outros` and
    // otherwise used as it is: "Gerar Parcelas" loads :/glifos/Run. The mark is removed from a
    // copy, so the button keeps its shortcut letter.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        const QString nome = b->text().remove(QLatin1Char('&'));
        glifo(b, outros.value(nome, nome));
    }
    for (QToolButton *b : findChildren<QToolButton *>())
        glifo(b, b == sbUltimasVendas ? QStringLiteral("Consultar") : QStringLiteral("Book"));
}

// Returns a function, so `args` is evaluated when the picker opens and sees the values of that
// moment, not those at building time. A key of 0 or less counts as no pick; the false it gives
// makes Codigo skip the exit logic unless sempreSaida is set.
std::function<bool()> TCadPedidos::EscolhePedido(const QString &browse, const QString &campo,
                                                 std::function<QVariantList()> args)
{
    TDataSet *ds = DadosDoCampo(campo);
    return [this, ds, browse, campo, args] {
        const int k = EscolheChave(browse, this, args ? args() : QVariantList());
        if (k <= 0)
            return false;
        // The header may have been posted or cancelled since the window opened, and a field can be
        // written only in edit state.
        if (!Editando(*ds))
            ds->Edit();
        ds->FieldByName(campo) = k;
        return true;
    };
}

// ---------------------------------------------------------------- entries

int TCadPedidos::NovoPedido(bool InProposta)
{
    // Key 0 means nothing has been saved yet. btnCancelaClick relies on it: with no key above 0 it
    // closes without offering to delete.
    DM.CdPedidoAtual = 0;
    DM.AbrePedido();
    DM.TabPedidos->Append();
    TDataSet &p = *DM.TabPedidos;
    if (InProposta) {
        // InStatus 0 marks a quote and 1 an order, and the rest of the window tells them apart by
        // this field. A quote gets no closing or installment date here; FechaProposta sets both
        // when it becomes an order.
        p.FieldByName(QStringLiteral("InStatus")) = 0;
    } else {
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        p.FieldByName(QStringLiteral("InStatus")) = 1;
        p.FieldByName(QStringLiteral("DtFechamento")) = hoje;
        p.FieldByName(QStringLiteral("DtParcelamento")) = hoje;
    }
    // Must be set before the window is shown, because showEvent picks the caption from it and
    // decides whether to load the items.
    m_novo = true;
    // MostraGrupos locks the agent field for such a login, so the clerk cannot go through it; its
    // logic is run here instead.
    if (Login && Login->CdRepresentante > 0)
        Tenta([this] { AgenteExit(true); });
    return AbreModal(*this);
}

int TCadPedidos::AlteraPedido()
{
    DM.AbrePedido();
    // Edita needs a current record, so a key without an order ends here with 0 and no window.
    if (DM.TabPedidos->IsEmpty())
        return 0;
    Edita();
    return AbreModal(*this);
}

// Keeps the values found at opening next to the edit. btnOKClick compares term, commission base
// and percentage with them to decide whether deliveries need adjusting. NovoPedido does not pass
// here, so for a new order these copies are empty and that comparison is skipped.
void TCadPedidos::Edita()
{
    TDataSet &p = *DM.TabPedidos;
    p.Edit();
    m_fornecedor = p.FieldByName(QStringLiteral("CdFornecedor")).Value();
    m_representante = p.FieldByName(QStringLiteral("CdRepresentante")).Value();
    m_condicao = p.FieldByName(QStringLiteral("CdCondicao")).Value();
    m_baseComissao = p.FieldByName(QStringLiteral("InBaseCalculoComissao")).Value();
    m_pcComissao = p.FieldByName(QStringLiteral("PcComissao")).Value();
    m_cliente = p.FieldByName(QStringLiteral("CdCliente")).AsString();
}

void TCadPedidos::ConsultaPedido()
{
    m_somenteLeitura = true;
    btnOK->hide();
    btnCancela->setText(QStringLiteral("&Fechar"));
    DM.AbrePedido();
    if (DM.TabPedidos->IsEmpty())
        return;
    Edita();
    // Disabling a page's contents leaves its tab usable, so the pages can still be turned and
    // looked at. The notes, page 1, are left out of the list.
    for (int i : {0, 2, 3, 4})
        PageControl1->widget(i)->setEnabled(false);
    AbreModal(*this);
}

int TCadPedidos::FechaProposta()
{
    DM.AbrePedido();
    TDataSet &p = *DM.TabPedidos;
    if (p.IsEmpty())
        return 0;
    // Status and dates below go only into the edit buffer. Cancela before the first page change
    // therefore leaves the quote as it was, while a page change posts it as an order.
    Edita();
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    p.FieldByName(QStringLiteral("InStatus")) = 1;
    p.FieldByName(QStringLiteral("DtFechamento")) = hoje;
    p.FieldByName(QStringLiteral("DtParcelamento")) = hoje;
    // The quote keeps its number; the order number comes when the clerk
    // changes the firm or types the sequence.
    // Only a named prospect can become a client.
    const QString prospect = p.FieldByName(QStringLiteral("DsCliente")).AsString().trimmed();
    if (p.FieldByName(QStringLiteral("CdCliente")).IsNull() && !prospect.isEmpty()) {
        // Stays 0 when the client window fails or gives no key. The client is then still empty,
        // and btnOKClick in the full window refuses to save until one is entered.
        int cd = 0;
        Tenta([&] {
            cd = JanelasMenu::Abre(QStringLiteral("TCadClientes.IncluiClienteProspect"), this,
                                   {prospect, p.FieldByName(QStringLiteral("DsTelefone")).AsString(),
                                    p.FieldByName(QStringLiteral("DsFax")).AsString()});
        });
        if (cd > 0)
            p.FieldByName(QStringLiteral("CdCliente")) = cd;
    }
    return AbreModal(*this);
}

void TCadPedidos::ExcluiPedido()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    // Without such a row, for example when no order is current, the call ends with no message.
    if (!Existe("Pedidos", "CdPedido", DM.CdPedidoAtual))
        return;
    // Only EErro is turned into a message; other exceptions go on to the caller.
    try {
        DM.ExcluiPedido();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TCadPedidos::DuplicaPedido()
{
    if (!Pergunta(QStringLiteral("Deseja realmente duplicar este pedido ?")))
        return;
    if (!Existe("Pedidos", "CdPedido", DM.CdPedidoAtual))
        return;
    try {
        DM.CopiaPedido(0, 0);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------- showing

void TCadPedidos::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    TDataSet &p = *DM.TabPedidos;
    if (PageControl1) {
        // Going back to the first page is not a change by the clerk, and without the flag it would
        // post the header while the window is still opening.
        m_mudandoAba = true;
        PageControl1->setCurrentIndex(0);
        m_mudandoAba = false;
        m_aba = 0;
    }
    EditCdCliente->setText(p.FieldByName(QStringLiteral("CdCliente")).AsString());
    m_cliente = EditCdCliente->text();
    // The looked-up client name has priority; the typed DsCliente appears when there is none, as
    // for a prospect without a code.
    const QString calc = p.FieldByName(QStringLiteral("DsClienteCalc")).AsString();
    EditDsCliente->setText(calc.isEmpty() ? p.FieldByName(QStringLiteral("DsCliente")).AsString() : calc);
    if (m_simples)
        EditDsCliente->setEnabled(p.FieldByName(QStringLiteral("CdCliente")).IsNull());
    if (ComboBox1)
        ComboBox1->setEditText(p.FieldByName(QStringLiteral("DsPessoaContato")).AsString());
    // Clamping keeps a stored value outside the list from leaving the box with no choice: 7 shows
    // entry 3 and -1 shows entry 0. The boxes below do the same with 0 to 1.
    if (cbDestino)
        cbDestino->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InDestino")).AsInteger(), 0, 3));
    cbFrete->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InFrete")).AsInteger(), 0, 1));
    if (cbFreteRed)
        cbFreteRed->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InFreteRed")).AsInteger(), 0, 1));
    const bool proposta = p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 0;
    const QString cd = p.FieldByName(QStringLiteral("CdPedido")).AsString();
    if (proposta)
        setWindowTitle(m_novo ? QStringLiteral("Nova Proposta") : QStringLiteral("Cadastro da Proposta - #") + cd);
    else
        setWindowTitle(m_novo ? QStringLiteral("Novo Pedido") : QStringLiteral("Cadastro do Pedido - #") + cd);
    if (PageControl1)
        PageControl1->setTabText(2, proposta ? QStringLiteral(" Itens da Proposta ") : QStringLiteral(" Itens do Pedido "));
    if (cbBaseCalculoComissao)
        cbBaseCalculoComissao->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InBaseCalculoComissao")).AsInteger(), 0, 1));
    // The module can still hold the discounts of an item from an order handled earlier, and they
    // must not carry over to this one.
    DM.DescontosUltimoItem = {};
    MostraGrupos(proposta);
    ConfiguraComissao();
    // Logins with either setting can look but not change items or confirm. The grid's keys and the
    // automatic first item also test btnIncluir and its neighbours, so disabling the buttons
    // blocks those paths too.
    const bool consulta = Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
    for (QPushButton *b : {btnIncluir, btnIncluirProdutos, btnAlterar, btnExcluir, btnOK})
        b->setEnabled(!consulta);
    // A new order in the full window gets its item list at the first page change, through
    // PageControl1Changing. The simple entry has no pages, so its list is loaded now.
    if (!m_novo || m_simples)
        Tenta([this] { AtualizaItens(); });
    Totaliza();
    if (QWidget *f = Controle(QStringLiteral("CdFornecedor")); f && f->isEnabled() && !m_somenteLeitura)
        f->setFocus();
}

// Order matters: lines, groups and fields are enabled or locked first, and the picker buttons are
// set at the end from the resulting state of their code boxes. Locking a field after that loop
// would leave its picker active.
void TCadPedidos::MostraGrupos(bool proposta)
{
    TDataSet &p = *DM.TabPedidos;
    // Groups are found by object name and come back null where the window lacks them, which is why
    // their uses test for null.
    auto grupo = [this](const char *nome) { return findChild<QGroupBox *>(QLatin1String(nome)); };
    auto mostra = [](QWidget *w, bool v) {
        if (w)
            w->setVisible(v);
    };
    auto mostraLinha = [this](const char *campo, bool v) {
        // An unknown field gives an empty line with a null caption, so asking for a line this
        // window never built does nothing.
        const TLinhaCodigo l = Linha(QLatin1String(campo));
        if (!l.Rotulo)
            return;
        l.Rotulo->setVisible(v);
        l.Linha->setVisible(v);
        // A hidden line is disabled as well. Its code box then reports itself disabled, and the
        // picker lambda of Codigo refuses to run.
        l.Linha->setEnabled(v);
    };
    if (!m_simples) {
        // Hidden lines and groups leave no gap: the ones below move up.
        mostraLinha("CdListaPreco", ContaRegistros(QStringLiteral("ListaPrecos")) > 0);
        // A single currency leaves nothing to choose, so this line needs at least two, while one
        // price list is enough to show the line above.
        mostraLinha("CdMoeda", ContaRegistros(QStringLiteral("Moedas")) > 1);
        mostraLinha("CdObra", DMParametros && DMParametros->InModuloObras);
        mostraLinha("CdModelo", DMParametros && DMParametros->InUtilizaPropostas);
        mostra(grupo("gbStatus"), DMParametros && DMParametros->InControleStatusPedido);
        mostra(grupo("gbParcelas"), DMParametros && DMParametros->InUtilizaParcelas && !proposta);
        mostra(grupo("gbFinanceiro"), Login && Login->InAdministrador);
        if (grupo("gbParcelas"))
            grupo("gbParcelas")->setEnabled(DMParametros && DMParametros->InUtilizaParcelas && !proposta);
    }
    // Tested on its own and not as the opposite of `proposta`: with an InStatus other than 0 or 1,
    // the quote group and the order groups are all disabled.
    const bool pedido = p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 1;
    if (grupo("gbProposta"))
        grupo("gbProposta")->setEnabled(proposta);
    for (const char *nome : {"gbPedido", "gbFaturamento"})
        if (grupo(nome))
            grupo(nome)->setEnabled(pedido);
    for (const char *campo : {"NrPropostaSeq", "NrPedidoSeq"})
        if (QWidget *w = Controle(QLatin1String(campo)))
            w->setEnabled(DMParametros && DMParametros->InNumeracaoPropPed == 1);
    // A login bound to an agent keeps its agent.
    if (Login && Login->CdRepresentante > 0)
        Controle(QStringLiteral("CdRepresentante"))->setEnabled(false);
    // A picker no unit registered cannot be offered; nor one of a locked field.
    for (const TLinhaCodigo &l : std::as_const(m_linhas))
        l.Botao->setEnabled(l.Controle->isEnabled() && Escolhas::Existe(l.Escolha));
    if (sbUltimasVendas)
        sbUltimasVendas->setEnabled(JanelasMenu::Existe(QStringLiteral("TConVendasPedidos.Executa")));
}

bool TCadPedidos::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter in an empty agent, branch or client (simple entry: firm) field
    // opens its picker.
    if (evento->type() == QEvent::KeyPress && isVisible() && objeto == QApplication::focusWidget()) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // The simple entry: Enter opens the firm's picker, not the client's.
        const char *terceiro = m_simples ? "CdFornecedor" : "CdCliente";
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            for (const char *campo : {"CdRepresentante", "CdFilial", terceiro}) {
                const TLinhaCodigo l = Linha(QLatin1String(campo));
                auto *e = qobject_cast<QLineEdit *>(l.Controle);
                // A box that already holds a code falls through, and Enter keeps the base window's
                // handling. Text of spaces only counts as empty.
                if (e && objeto == e && e->text().trimmed().isEmpty()) {
                    RodaEscolha(e);
                    // The key is consumed, so the same Enter that opened the picker is not handled
                    // a second time.
                    return true;
                }
            }
    }
    // The event is not consumed; the combo box still gets its own focus handling afterwards.
    if (objeto == ComboBox1 && evento->type() == QEvent::FocusOut && isVisible())
        Tenta([this] { ComboBox1Exit(); });
    // The simple entry: reaching an empty item list starts the first item.
    if (m_simples && objeto == DBGrid1 && evento->type() == QEvent::FocusIn && isVisible() && DBGrid1->rowCount() == 0 &&
        btnIncluir->isEnabled() && !m_incluindo) {
        // Queued so that the item window opens after the focus change is complete and not from
        // inside it. m_incluindo keeps the grid from starting a second round when the focus comes
        // back to it while items are being entered.
        QMetaObject::invokeMethod(this, [this] { btnIncluirClick(); }, Qt::QueuedConnection);
        return false;
    }
    // Insert, Delete and Enter stand for the three item buttons and work only while the matching
    // button is enabled; otherwise the key goes on to the base filter.
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Insert && btnIncluir->isEnabled()) {
            btnIncluirClick();
            return true;
        }
        if (k->key() == Qt::Key_Delete && btnExcluir->isEnabled()) {
            btnExcluirClick();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && btnAlterar->isEnabled()) {
            btnAlterarClick();
            return true;
        }
    }
    return TJanelaPedido::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- tabs

bool TCadPedidos::PageControl1Changing()
{
    // Posts and reopens the header, then puts it back in edit state, so the window can go on
    // writing to it whichever page follows. Items, totals, installments and addresses are reloaded
    // from what was just saved.
    TDataSet &p = *DM.TabPedidos;
    try {
        const bool gravou = Editando(p);
        if (gravou) {
            // Text still sitting in a control must reach the record before the post, or it would
            // be missing from the saved order.
            TFieldDataLink::AtualizaRegistro(p);
            p.Post();
        }
        DM.AbrePedido();
        if (gravou)
            ComissaoParcelas();
        p.Edit();
        DM.CdItemAtual = 1;
        AtualizaItens();
        Totaliza();
        if (DMParametros && DMParametros->InUtilizaParcelas)
            AbreParcelas();
        AbreAuxiliar();
        // Needs AbreAuxiliar to have run, which leaves the address row open for writing. Only a
        // new order takes its addresses from the client; an existing one keeps those stored with
        // it.
        if (m_novo && !m_somenteLeitura)
            PreencheEnderecos(p.FieldByName(QStringLiteral("CdCliente")).AsInteger(), 0, 0);
    } catch (const std::exception &e) {
        // A failure in any step above ends here, and the false makes the page handler return to
        // the page being left.
        MostraErro(e);
        return false;
    }
    return true;
}

// Leaves the address row ready for writing in both cases: appended when the order has none, in
// edit state otherwise. A pending edit is posted first, because reopening would lose it.
void TCadPedidos::AbreAuxiliar()
{
    TDataSet &a = *DM.TabAuxPedidos;
    if (Editando(a)) {
        TFieldDataLink::AtualizaRegistro(a);
        a.Post();
    }
    DM.AbreAuxiliar();
    if (a.IsEmpty()) {
        a.Append();
    } else {
        a.Edit();
        // Kept so that leaving the delivery or billing client can tell a real change from a mere
        // pass through the field.
        m_clienteEntrega = a.FieldByName(QStringLiteral("CdClienteEntrega")).Value();
        m_clienteCobranca = a.FieldByName(QStringLiteral("CdClienteCobranca")).Value();
    }
}

void TCadPedidos::AbreParcelas()
{
    DM.AbreParcelas();
    TDataSet &t = *DM.TabParcelas;
    // The row count is set before the loop, and r advances with the dataset cursor, so record and
    // row stay paired. setItem hands each cell to the grid, which deletes the one it replaces on a
    // reload.
    GradeParcelas->setRowCount(t.RecordCount());
    int r = 0;
    for (t.First(); !t.Eof(); t.Next(), ++r) {
        GradeParcelas->setItem(r, 0, new QTableWidgetItem(t.FieldByName(QStringLiteral("CdParcela")).AsString()));
        GradeParcelas->setItem(r, 1, new QTableWidgetItem(FormataDataHora(QStringLiteral("dd/mm/yyyy"),
                                                                          t.FieldByName(QStringLiteral("DtVencimento")).AsDate())));
        for (auto [c, campo] : {std::pair{2, "VlParcela"}, {3, "VlComissao"}}) {
            auto *i = new QTableWidgetItem(FormataNumero(QStringLiteral("#,##0.00"), t.FieldByName(QLatin1String(campo)).AsMoeda()));
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GradeParcelas->setItem(r, c, i);
        }
    }
}

void TCadPedidos::PageControl1Change()
{
    if (PageControl1->currentIndex() != 2)
        return;
    DBGrid1->setFocus();
    // Reaching an empty item page starts the first item at once; a disabled button, as for a login
    // that may only look, prevents it.
    if (DBGrid1->rowCount() == 0 && btnIncluir->isEnabled())
        btnIncluirClick();
}

// ---------------------------------------------------------------- OK / Cancela

void TCadPedidos::btnOKClick()
{
    TDataSet &p = *DM.TabPedidos;
    TDataSet &a = *DM.TabAuxPedidos;
    try {
        // These checks run whether or not the header is being edited, and before anything is
        // posted, so a refusal leaves the stored order untouched and the window open.
        TFieldDataLink::AtualizaRegistro(p);
        if (p.FieldByName(QStringLiteral("CdFornecedor")).IsNull())
            throw EErroValidacao(QStringLiteral("CdFornecedor"), FormataMsg(MsgNaoInformado, {QStringLiteral("Representada")}));
        if (p.FieldByName(QStringLiteral("CdRepresentante")).IsNull())
            throw EErroValidacao(QStringLiteral("CdRepresentante"), FormataMsg(MsgNaoInformado, {QStringLiteral("Vendedor")}));
        // The simple entry accepts a client by name alone. A name of spaces trims to nothing and
        // is refused like an empty one.
        if (p.FieldByName(QStringLiteral("CdCliente")).IsNull() &&
            (!m_simples || p.FieldByName(QStringLiteral("DsCliente")).AsString().trimmed().isEmpty()))
            throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}));
        if (Editando(p)) {
            if (p.FieldByName(QStringLiteral("DtParcelamento")).IsNull())
                p.FieldByName(QStringLiteral("DtParcelamento")) = p.FieldByName(QStringLiteral("DtFechamento")).Value();
            const Moeda minimo = DMParametros->VendaMinimaFornecedor(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger());
            Moeda q, sem, com;
            DM.ValoresTotais(q, sem, com);
            // Falling short of the firm's minimum only warns; the order is posted all the same. A
            // minimum whose raw value is 1000 or less never warns, and the amount compared is the
            // `com` total, not `sem`.
            if (minimo > Moeda::DeBruto(1000) && com < minimo)
                MostraMensagem(MsgMinimo.arg(FormataNumero(QStringLiteral("#,##0.00"), minimo)), TTipoMensagem::Aviso);
            if (m_simples)
                p.FieldByName(QStringLiteral("InConfirmacao")) = 0;
            p.Post();
        }
        if (a.Active() && Editando(a)) {
            TFieldDataLink::AtualizaRegistro(a);
            a.Post();
        }
        DM.AbrePedido();
        // The simple entry makes no installments.
        if (!m_simples) {
            p.Edit();
            // Generated once: only while the order has no installment yet.
            const bool caixaParcelas = DMParametros->InUtilizaParcelas && p.FieldByName(QStringLiteral("InStatus")).AsInteger() != 0;
            // Active means the installments were opened earlier in this window, as a page change
            // does. An existing order confirmed straight from the first page therefore gets none
            // generated here.
            if (caixaParcelas && DM.TabParcelas->Active()) {
                DM.AbreParcelas();
                if (DM.TabParcelas->IsEmpty()) {
                    DM.GeraParcelas();
                    AbreParcelas();
                }
            }
            ComissaoParcelas();
            // The clerk's data was posted above, so an edit still open after the installment steps
            // holds nothing of theirs and is dropped.
            if (Editando(p))
                p.Cancel();
            // The reopened record is compared with the copies made by Edita. If PcComissao was 5
            // at opening and is now 4, the deliveries are adjusted; if all three values are equal
            // they are left alone.
            if (!m_novo && DMParametros->InControleEntrega &&
                (p.FieldByName(QStringLiteral("CdCondicao")).Value() != m_condicao ||
                 p.FieldByName(QStringLiteral("InBaseCalculoComissao")).Value() != m_baseComissao ||
                 p.FieldByName(QStringLiteral("PcComissao")).Value() != m_pcComissao))
                Tenta([this] { DM.AjustaComissaoEntrega(); });
        }
    } catch (const std::exception &e) {
        // The window stays open so the clerk can correct and press OK again. Posts that already
        // went through are not undone here.
        MostraErro(e);
        return;
    }
    // The order is saved by now, so a failure in this step is shown but does not keep the window
    // open. The result is 1 after OK and 2 after Cancela.
    try {
        DM.AtualizaPedido();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    PodeFechar = true;
    done(1);
}

void TCadPedidos::btnCancelaClick()
{
    // For an existing order this drops only what was entered since the last post; values posted by
    // earlier page changes remain.
    for (TDataSet *d : {static_cast<TDataSet *>(DM.TabAuxPedidos), static_cast<TDataSet *>(DM.TabPedidos)})
        if (d->Active() && Editando(*d))
            d->Cancel();
    // A new order has a row only if a page change already posted it, and then cancelling means
    // deleting it. If the clerk answers no, the header is reopened in edit state and entry goes
    // on.
    if (m_novo && DM.CdPedidoAtual > 0 && Existe("Pedidos", "CdPedido", DM.CdPedidoAtual)) {
        if (!Pergunta(QStringLiteral("Deseja realmente cancelar ?"))) {
            DM.AbrePedido();
            DM.TabPedidos->Edit();
            return;
        }
        try {
            DM.ExcluiPedido();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    }
    PodeFechar = true;
    done(2);
}

// ---------------------------------------------------------------- menu

namespace {
// The order module the opener holds, or one made for the call.
template <class F>
int ComModulo(F &&f)
{
    // Released only after f returns. The window lives inside f and uses the module in its
    // destructor, so the module must outlast it. Making one here counts on the TDMPedidos
    // constructor setting DMPedidos, which is dereferenced below.
    std::unique_ptr<TDMPedidos> proprio;
    if (!DMPedidos)
        proprio = std::make_unique<TDMPedidos>();
    return f(*DMPedidos);
}
} // namespace

void RegistraEntradaPedidos()
{
    JanelasMenu::RegistraModulo(QStringLiteral("TDMPedidos"),
                                [](QObject *dono) -> std::unique_ptr<QObject> { return std::make_unique<TDMPedidos>(dono); });
    // Without an argument the entry makes an order; a first argument of true makes a quote. The
    // simple entry below follows the same rule.
    JanelasMenu::Registra(QStringLiteral("TCadPedidos.NovoPedido"), [](QWidget *dono, const QVariantList &a) {
        return ComModulo([&](TDMPedidos &dm) {
            TCadPedidos j(dono, dm);
            return j.NovoPedido(a.value(0, false).toBool());
        });
    });
    JanelasMenu::Registra(QStringLiteral("TCadPedidosLight.NovoPedido"), [](QWidget *dono, const QVariantList &a) {
        return ComModulo([&](TDMPedidos &dm) {
            TCadPedidosLight j(dono, dm);
            return j.NovoPedido(a.value(0, false).toBool());
        });
    });
    // Entries on an existing order: the key as argument, or the module's
    // current order.
    auto naOrdem = [](const QString &nome, std::function<int(TCadPedidos &)> acao) {
        // `acao` is captured by value because the registered function is called long after
        // RegistraEntradaPedidos has returned.
        JanelasMenu::Registra(nome, [acao](QWidget *dono, const QVariantList &a) {
            return ComModulo([&](TDMPedidos &dm) {
                // Read before the window is built, since its constructor sets CdPedidoAtual to 0.
                // With no argument and the module on order 120, cd takes 120, the constructor
                // clears the key, and it is put back before the action runs.
                const int cd = a.isEmpty() ? dm.CdPedidoAtual : a.value(0).toInt();
                TCadPedidos j(dono, dm);
                dm.CdPedidoAtual = cd;
                return acao(j);
            });
        });
    };
    naOrdem(QStringLiteral("TCadPedidos.AlteraPedido"), [](TCadPedidos &j) { return j.AlteraPedido(); });
    naOrdem(QStringLiteral("TCadPedidos.FechaProposta"), [](TCadPedidos &j) { return j.FechaProposta(); });
    // Entries whose method gives no result report 0, the same value AlteraPedido and FechaProposta
    // give when there is no order to open.
    naOrdem(QStringLiteral("TCadPedidos.ConsultaPedido"), [](TCadPedidos &j) {
        j.ConsultaPedido();
        return 0;
    });
    // Deleting and duplicating never show the window, but it is still built, because both are
    // methods of it.
    naOrdem(QStringLiteral("TCadPedidos.ExcluiPedido"), [](TCadPedidos &j) {
        j.ExcluiPedido();
        return 0;
    });
    naOrdem(QStringLiteral("TCadPedidos.DuplicaPedido"), [](TCadPedidos &j) {
        j.DuplicaPedido();
        return 0;
    });
}
