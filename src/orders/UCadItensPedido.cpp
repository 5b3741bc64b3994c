/*
 * Runs the modal entry of one order line over the shared data module DM: the window edits the
 * DM.TabItens record in place and posts or cancels it on closing. A typed or picked product code
 * sets m_codigoPendente and is resolved by Edit1Exit, which fills in product, price and
 * commissions; leaving the quantity, price, discount and total boxes triggers further warnings or
 * recalculation. A floating list offers matches while the code is typed. For products with a size
 * grid, the rows are edited in a second dialog and their sum becomes the line's quantity.
 */
#include "orders/UCadItensPedido.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "orders/UCadGradePedido.h"
#include "orders/UDamPedidos.h"
#include "products/UPrecosProduto.h"
#include "products/USelProduto.h"
#include "orders/USelProdutosPedido.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/TREdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString MsgMultiplo = QStringLiteral("Quantidade não é múltipla da Embalagem !");
const QString MsgLote = QStringLiteral("Quantidade abaixo do Pedido Mínimo !");
const QString MsgDesconto = QStringLiteral("% Desconto maior que o permitido !");
const QString MsgInativo = QStringLiteral("Produto inativo !");
// The box takes the represented firm's code of the product, not the internal
// one: a clerk who typed the latter is told so.
const QString MsgCodigoProduto = QStringLiteral("Informe o código do produto na representada (\"Código Produto\"),"
                                                " não o código interno. F2 abre a consulta de produtos.");
QVariant V(Moeda m) { return QVariant::fromValue(m); }
} // namespace

// Builds the controls bound to DM.TabItens. DM is held by reference, so it must outlive this
// window. The discount and bonus boxes take their visibility here from DMParametros, while the
// installation's own controls and the grid box are settled at each show.
TCadItensPedido::TCadItensPedido(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadItensPedido"), QStringLiteral("Cadastro de Item do Pedido")), DM(dm)
{
    EscCancela = true;
    TDataSet *it = DM.TabItens;
    auto *g = new QGridLayout;
    int lin = 0;
    // Adds a labelled row to the grid and advances lin. The label is returned so that a caller can
    // hide it together with its control; a hidden control would otherwise leave its caption
    // behind.
    auto linha = [&](const QString &rotulo, QWidget *w, QWidget *extra = nullptr) {
        auto *l = new QLabel(rotulo, this);
        g->addWidget(l, lin, 0);
        g->addWidget(w, lin, 1);
        if (extra)
            g->addWidget(extra, lin, 2);
        ++lin;
        return l;
    };
    Edit1 = new TCustomMaskEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(20);
    // setText moves the cursor to the end, so the position is saved and restored; otherwise a
    // letter typed in the middle of a code would throw the cursor out of place. setText does not
    // emit textEdited, so this handler does not call itself.
    connect(Edit1, &QLineEdit::textEdited, Edit1, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int p = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(p);
        }
    });
    // Connected after the upper-casing handler and therefore run after it, so the search sees the
    // corrected text. textEdited comes from user editing alone: code that fills the box with
    // setText has to set m_codigoPendente itself.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        m_codigoPendente = true;
        BuscaProdutos();
    });
    Nomeia(Edit1, QStringLiteral("CdProduto"));
    auto *sb = new QToolButton(this);
    sb->setText(QStringLiteral("..."));
    sb->setToolTip(QStringLiteral("Consulta Produtos"));
    // Without focus on click, pressing the button does not count as leaving the code box.
    sb->setFocusPolicy(Qt::NoFocus);
    connect(sb, &QToolButton::clicked, this, [this] { sbProdutosClick(); });
    QLabel *rp = linha(QStringLiteral("Produto"), Edit1, sb);
    Escolha(Edit1, [this] { sbProdutosClick(); }, rp);
    Saida(Edit1, [this] { Edit1Exit(); });
    auto *ds = Edit(it, QStringLiteral("DsProduto"));
    ds->SetReadOnly(true);
    ds->setFocusPolicy(Qt::NoFocus);
    auto *obs = new QPushButton(QStringLiteral("Observações"), this);
    // An auto-default button in a dialog could be pressed by Enter typed in another control.
    obs->setAutoDefault(false);
    obs->setFocusPolicy(Qt::NoFocus);
    connect(obs, &QPushButton::clicked, this, [this] {
        const int cd = DM.TabItens->FieldByName(QStringLiteral("CdProduto")).AsInteger();
        TSelObservacoesProduto o(this);
        o.Executar(cd);
    });
    linha(QString(), ds, obs);
    // Read-only fields take no focus, so Tab passes from one editable box to the next.
    auto ro = [&](const QString &c) {
        auto *e = Edit(it, c);
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    linha(QStringLiteral("Unitário Lista"), ro(QStringLiteral("VlUnitarioLista")));
    linha(QStringLiteral("Embalagem"), ro(QStringLiteral("QtEmbalagem")));
    linha(QStringLiteral("Ped. Mínimo"), ro(QStringLiteral("QtLoteEconomico")));
    auto *qt = Edit(it, QStringLiteral("QtProduto"), true);
    Saida(qt, [this] { QtProdutoExit(); });
    linha(QStringLiteral("Quantidade"), qt);
    auto *vl = Edit(it, QStringLiteral("VlProduto"), true);
    Saida(vl, [this] { VlProdutoExit(); });
    linha(QStringLiteral("Unitário"), vl);
    auto *pd = Edit(it, QStringLiteral("PcDesconto"), true);
    Saida(pd, [this] { PcDescontoExit(); });
    QLabel *rd = linha(QStringLiteral("% Desconto"), pd);
    // InDescontoItem above 0 shows the single discount; the value 2 also shows the box with
    // discounts 2 to 5 further down.
    const bool desc = DMParametros && DMParametros->InDescontoItem > 0;
    rd->setVisible(desc);
    pd->setVisible(desc);
    linha(QStringLiteral("Unit.Líquido"), ro(QStringLiteral("VlProdutoLiquido")));
    // Some installations type the line's total and the unit price follows.
    auto *total = new QWidget(this);
    auto *tl = new QHBoxLayout(total);
    tl->setContentsMargins(0, 0, 0, 0);
    // The calculated total and the typed one share a single cell of the form; ConfiguraVariantes
    // decides which of them is seen.
    m_total = ro(QStringLiteral("VlTotal"));
    EditTotal = new TRealEdit(total);
    EditTotal->setObjectName(QStringLiteral("EditTotal"));
    EditTotal->SetFormatSize(QStringLiteral("10.2"));
    Decimal(EditTotal);
    // Nothing is computed when the user is heading for Cancel or the window is no longer visible,
    // so closing does not change the unit price.
    EditTotal->OnExit = [this] {
        if (!IndoParaCancela() && isVisible())
            Tenta([this] { EditTotalExit(); });
    };
    tl->addWidget(m_total);
    tl->addWidget(EditTotal);
    linha(QStringLiteral("Total"), total);
    m_variantes.insert(QStringLiteral("krevala"), EditTotal);
    // Registers the label and the control under the same key, so they appear and vanish together.
    // The hash is a multi-hash because one key may own several widgets: "vuz" holds two labels and
    // two boxes.
    auto variante = [&](const char *sigla, const QString &rotulo, QWidget *w) {
        m_variantes.insert(QLatin1String(sigla), linha(rotulo, w));
        m_variantes.insert(QLatin1String(sigla), w);
    };
    EditOrdemCompra = Edit(it, QStringLiteral("NrOrdemCompra"), false, true);
    variante("zuf", QStringLiteral("Ordem de Compra"), EditOrdemCompra);
    auto *metragem = Edit(it, QStringLiteral("QtMetragem"));
    // Leaving this box repeats the quantity checks, which read QtProduto and not this field.
    Saida(metragem, [this] { QtProdutoExit(); });
    EditMetragem = metragem;
    variante("vuz", QStringLiteral("Peças"), EditMetragem);
    EditPrecoCFR = Edit(it, QStringLiteral("VlPrecoCFR"), true);
    variante("vuz", QStringLiteral("Preço CFR"), EditPrecoCFR);
    cbBolaCheia = new QCheckBox(QStringLiteral("Bola Cheia ?"), this);
    cbBolaCheia->setObjectName(QStringLiteral("cbBolaCheia"));
    g->addWidget(cbBolaCheia, lin++, 1);
    m_variantes.insert(QStringLiteral("tormi"), cbBolaCheia);
    // Everything registered starts hidden; ConfiguraVariantes reveals the widgets of the current
    // key when the window is shown.
    for (QWidget *w : m_variantes)
        w->setVisible(false);

    auto *gb = new QGroupBox(QStringLiteral(" Bonificação / Troca "), this);
    auto *gbl = new QHBoxLayout(gb);
    m_bonificacao = new QComboBox(gb);
    // The position in this list is the value stored in InBonificacao (0 none, 1 bonus, 2
    // exchange), so the entries must keep this order.
    m_bonificacao->addItems({QStringLiteral("<Selecione>"), QStringLiteral("Bonificação"), QStringLiteral("Troca")});
    auto *qb = Edit(it, QStringLiteral("QtBonificacao"), true);
    auto *vb = Edit(it, QStringLiteral("VlBonificacao"), true);
    m_qtBonificacao = qb;
    m_vlBonificacao = vb;
    gbl->addWidget(new QLabel(QStringLiteral("Tipo"), gb));
    gbl->addWidget(m_bonificacao);
    gbl->addWidget(new QLabel(QStringLiteral("Quantidade"), gb));
    gbl->addWidget(qb);
    gbl->addWidget(new QLabel(QStringLiteral("Valor"), gb));
    gbl->addWidget(vb);
    // Connected after the list is filled and after both amount boxes are assigned: filling an
    // empty combo box changes its index from -1 to 0, and the handler uses those two pointers.
    connect(m_bonificacao, &QComboBox::currentIndexChanged, this, [this](int i) { AplicaBonificacao(i); });
    gb->setVisible(DMParametros && DMParametros->InBonificacaoItem);

    auto *gd = new QGroupBox(QStringLiteral(" % Múltiplos Descontos "), this);
    auto *gdl = new QHBoxLayout(gd);
    // The first discount is the field PcDesconto without a number, which has its own row above;
    // these are PcDesconto2 to PcDesconto5.
    for (int k = 2; k <= 5; ++k) {
        gdl->addWidget(new QLabel(QString::number(k), gd));
        gdl->addWidget(Edit(it, QStringLiteral("PcDesconto%1").arg(k), true));
    }
    gd->setVisible(DMParametros && DMParametros->InDescontoItem == 2);

    gbGrade = new QGroupBox(QStringLiteral(" Grade de Tamanhos/Cores "), this);
    auto *ggl = new QHBoxLayout(gbGrade);
    GradeTamanhos = new QTableWidget(0, 3, gbGrade);
    GradeTamanhos->setObjectName(QStringLiteral("GradeTamanhos"));
    GradeTamanhos->setHorizontalHeaderLabels({QStringLiteral("Tamanho"), QStringLiteral("Cor"), QStringLiteral("Quantidade")});
    GradeTamanhos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place: quantities change through the grid dialog, and the table is
    // then reloaded from the query.
    GradeTamanhos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeTamanhos->setMinimumHeight(110);
    ggl->addWidget(GradeTamanhos);
    auto *bg = new QVBoxLayout;
    for (auto [t, f] : {std::pair<const char *, void (TCadItensPedido::*)()>{"Incluir", &TCadItensPedido::btnIncluirGradeClick},
                        {"Alterar", &TCadItensPedido::btnAlterarGradeClick},
                        {"Excluir", &TCadItensPedido::btnExcluirGradeClick}}) {
        auto *b = new QPushButton(QString::fromUtf8(t), gbGrade);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); });
        bg->addWidget(b);
    }
    connect(GradeTamanhos, &QTableWidget::cellDoubleClicked, this, [this] { btnAlterarGradeClick(); });
    bg->addStretch();
    ggl->addLayout(bg);

    auto *gm = new QGroupBox(QStringLiteral(" Marca / Modelo / Lote / Cor / Variação / Tamanho "), this);
    auto *gml = new QHBoxLayout(gm);
    gml->addWidget(new QLabel(QStringLiteral("Detalhe"), gm));
    gml->addWidget(Edit(it, QStringLiteral("DsCorVariacao")));

    auto *gc = new QGroupBox(QStringLiteral(" Comissão / IPI "), this);
    auto *gcl = new QHBoxLayout(gc);
    auto *pc = Edit(it, QStringLiteral("PcComissao"), true);
    auto *pi = Edit(it, QStringLiteral("PcIpi"), true);
    // The box is skipped by Tab and Enter; a click reaches it.
    pc->setFocusPolicy(Qt::ClickFocus);
    pi->setFocusPolicy(Qt::ClickFocus);
    gcl->addWidget(new QLabel(QStringLiteral("% Comissão"), gc));
    gcl->addWidget(pc);
    gcl->addWidget(new QLabel(QStringLiteral("% IPI"), gc));
    gcl->addWidget(pi);

    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(gm);
    v->addWidget(gb);
    v->addWidget(gd);
    v->addWidget(gbGrade);
    v->addWidget(gc);
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(btnOK);
    bl->addWidget(btnCancela);
    v->addLayout(bl);
    setTabOrder(btnOK, btnCancela);

    // The quick-search list floats over the boxes below the code box.
    qBuscaProdutos = new TModeloGrade(this);
    qBuscaProdutos->DefineTitulo(QStringLiteral("NrProdutoFornecedor"), QStringLiteral("Código Produto"));
    qBuscaProdutos->DefineTitulo(QStringLiteral("DsProduto"), QStringLiteral("Descrição do Produto"));
    qBuscaProdutos->OcultaCampos({QStringLiteral("CdProduto")});
    grdBuscaProdutos = new TDBGrid(this);
    grdBuscaProdutos->setObjectName(QStringLiteral("grdBuscaProdutos"));
    grdBuscaProdutos->setModel(qBuscaProdutos);
    grdBuscaProdutos->setFocusPolicy(Qt::ClickFocus);  // reached by the down arrow from the code box
    grdBuscaProdutos->horizontalHeader()->setStretchLastSection(true);
    grdBuscaProdutos->hide();
    connect(grdBuscaProdutos, &TDBGrid::DblClick, this, [this] { EscolheBusca(); });
    // Left for another control the list would cover it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        // The list stays when the application loses focus, when another window takes it, or when
        // it moves between the code box and the list itself.
        if (!agora || agora->window() != this || agora == Edit1 || agora == grdBuscaProdutos)
            return;
        EscondeBusca();
        // The focus may have moved on while the window was inactive (keys
        // reaching it before its activation), which leaves the code box
        // without an exit: the code is looked up now.
        if (m_codigoPendente && QApplication::focusWidget() == agora)
            RodaSaida(Edit1);
    });
}

// The datasets belong to the data module and outlive the window, so what was opened for this line
// is closed here.
TCadItensPedido::~TCadItensPedido()
{
    DM.TabItens->Close();
    DM.vwGradePedido->Close();
    qBuscaProdutos->Fecha();
}

int TCadItensPedido::Mostra()
{
    return AbreModal(*this);
}

// Opens the item dataset with key 0 and appends a record to it. The opening code is cleared so
// that whatever is typed counts as changed and goes through the full lookup in Edit1Exit.
int TCadItensPedido::NovoItem()
{
    DM.AbreItem(0);
    DM.TabItens->Append();
    m_codigoAbertura.clear();
    m_codigoPendente = false;
    return Mostra();
}

// Edits the line whose key is in DM.CdItemAtual, which the caller must have set; returns 0 without
// showing the window when that line is not found. The code present at opening is remembered, so
// leaving the code box unchanged does not reassign the product and overwrite a negotiated price.
int TCadItensPedido::AlteraItem(bool)
{
    DM.AbreItem(DM.CdItemAtual);
    if (DM.TabItens->IsEmpty())
        return 0;
    DM.TabItens->Edit();
    m_codigoAbertura = DM.TabItens->FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString();
    Edit1->setText(m_codigoAbertura);
    m_codigoPendente = false;
    return Mostra();
}

// The audit entry is written after the deletion has gone through: a refused question or a failed
// deletion returns before it.
void TCadItensPedido::ExcluiItem()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    try {
        DM.ExcluiItem();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("ItensPed"), QString::number(DM.CdPedidoAtual), QStringLiteral("E"),
                                      QString::number(DM.CdPedidoAtual) + QStringLiteral(" - Produto: "));
}

// Loads the controls that are not bound to fields before the base class handles the event, and
// gives the code box the focus last. An order with InStatus 0 is titled as a quote.
void TCadItensPedido::showEvent(QShowEvent *e)
{
    const bool proposta = DM.TabPedidos->Active() && DM.TabPedidos->FieldByName(QStringLiteral("InStatus")).AsInteger() == 0;
    setWindowTitle(proposta ? QStringLiteral("Cadastro de Item da Proposta") : QStringLiteral("Cadastro de Item do Pedido"));
    DM.DsUltimaCor.clear();
    // The combo box has three entries, so the stored value is forced into 0 to 2; a stored 5 would
    // show as 2.
    const int bonificacao = std::clamp(DM.TabItens->FieldByName(QStringLiteral("InBonificacao")).AsInteger(), 0, 2);
    m_bonificacao->setCurrentIndex(bonificacao);
    // Called directly as well, because setCurrentIndex emits no signal when the index does not
    // change; a line with value 0 would otherwise keep its amount boxes enabled.
    AplicaBonificacao(bonificacao);
    EscondeBusca();
    ConfiguraVariantes();
    ConfiguraGrade();
    TJanelaPedido::showEvent(e);
    Edit1->setFocus();
}

// Writes the type into the line only when the record is being edited and the value differs, so
// merely showing the window does not alter it. The amount boxes are enabled for bonus and
// exchange, not for "<Selecione>".
void TCadItensPedido::AplicaBonificacao(int i)
{
    TDataSet &it = *DM.TabItens;
    if (it.Active() && Editando(it) && it.FieldByName(QStringLiteral("InBonificacao")).AsInteger() != i)
        it.FieldByName(QStringLiteral("InBonificacao")) = i;
    m_qtBonificacao->setEnabled(i > 0);
    m_vlBonificacao->setEnabled(i > 0);
}

// Shows the widgets registered under the installation's key and loads the controls that have no
// field binding. Runs at each show, after the line's dataset has been opened.
void TCadItensPedido::ConfiguraVariantes()
{
    const QString sigla = DMParametros ? DMParametros->DsSigla : QString();
    for (auto v = m_variantes.cbegin(); v != m_variantes.cend(); ++v)
        v.value()->setVisible(v.key() == sigla);
    // isHidden tells whether the widget itself was hidden; isVisible would still be false here
    // because the window has not appeared yet.
    m_total->setVisible(EditTotal->isHidden());
    TDataSet &it = *DM.TabItens;
    cbBolaCheia->setChecked(it.FieldByName(QStringLiteral("InBolaCheia")).AsInteger() == 1);
    // The starting point for EditTotalExit: the unit price is recalculated only when the typed
    // total differs from this value.
    m_ultimoTotal = it.FieldByName(QStringLiteral("VlTotal")).AsMoeda();
    EditTotal->SetValue(m_ultimoTotal);
}

// The grid box appears when the installation works with grids and the product has one. The
// quantity box is then disabled, since SomaGrade computes the quantity from the grid rows.
void TCadItensPedido::ConfiguraGrade()
{
    const int produto = DM.TabItens->FieldByName(QStringLiteral("CdProduto")).AsInteger();
    const bool grade = DMParametros && DMParametros->InGradeProdutos == 1 && produto > 0 &&
                       DMParametros->GradeProduto(produto) > 0;
    gbGrade->setVisible(grade);
    if (QWidget *q = Controle(QStringLiteral("QtProduto")))
        q->setEnabled(!grade);
    if (grade)
        AtualizaGrade();
    // Showing or hiding the grid box changes the height the form needs.
    adjustSize();
}

// Reloads the table from the database. A line whose CdItem is still null has no grid rows to read,
// so the table is left empty.
void TCadItensPedido::AtualizaGrade()
{
    const QVariant item = DM.TabItens->FieldByName(QStringLiteral("CdItem")).Value();
    GradeTamanhos->setRowCount(0);
    if (item.isNull())
        return;
    DM.AbreGradeItem(item.toInt());
    TQuery &q = *DM.vwGradePedido;
    GradeTamanhos->setRowCount(q.RecordCount());
    int r = 0, atual = -1;
    for (q.First(); !q.Eof(); q.Next(), ++r) {
        auto *t = new QTableWidgetItem(q.FieldByName(QStringLiteral("DsTamanho")).AsString());
        // The first column carries the row's keys, CdGrade in UserRole and CdItemGrade in the next
        // role; SelecionaLinhaGrade reads them back from there.
        t->setData(Qt::UserRole, q.FieldByName(QStringLiteral("CdGrade")).AsInteger());
        t->setData(Qt::UserRole + 1, q.FieldByName(QStringLiteral("CdItemGrade")).AsInteger());
        GradeTamanhos->setItem(r, 0, t);
        GradeTamanhos->setItem(r, 1, new QTableWidgetItem(q.FieldByName(QStringLiteral("DsCor")).AsString()));
        auto *qt = new QTableWidgetItem(FormataNumero(QStringLiteral("#,##0.00"), q.FieldByName(QStringLiteral("QtProduto")).AsMoeda()));
        // The exact quantity is stored beside the formatted text, so SomaGrade adds real values
        // and need not parse "1.234,50".
        qt->setData(Qt::UserRole, QVariant::fromValue(q.FieldByName(QStringLiteral("QtProduto")).AsMoeda()));
        qt->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GradeTamanhos->setItem(r, 2, qt);
        // Finds the row last worked on, so it can be selected again after the reload; when it is
        // absent, the first row is selected.
        if (DM.CdItemGradeAtual > 0 && q.FieldByName(QStringLiteral("CdItemGrade")).AsInteger() == DM.CdItemGradeAtual)
            atual = r;
    }
    if (atual >= 0)
        GradeTamanhos->selectRow(atual);
    else if (r > 0)
        GradeTamanhos->selectRow(0);
}

// Sets the line's quantity to the sum of the table rows: 10, 5 and 2,5 give 17,5. An empty table
// gives zero, which btnOKClick refuses. The table must have been reloaded by AtualizaGrade
// beforehand, as the sum comes from its cells and not from the query.
void TCadItensPedido::SomaGrade()
{
    Moeda soma;
    for (int r = 0; r < GradeTamanhos->rowCount(); ++r)
        soma += GradeTamanhos->item(r, 2)->data(Qt::UserRole).value<Moeda>();
    if (!Editando(*DM.TabItens))
        DM.TabItens->Edit();
    DM.TabItens->FieldByName(QStringLiteral("QtProduto")) = V(soma);
}

// Adds grid rows one after another until the dialog returns something other than 1. Each pass
// first posts the line, because the rows hang on its CdItem, then reopens it by that key and puts
// it back in edit. The quantity summed at the end of one pass is therefore saved by the Post of
// the next; the last pass leaves the record in edit for OK.
void TCadItensPedido::btnIncluirGradeClick()
{
    for (;;) {
        TDataSet &it = *DM.TabItens;
        if (Editando(it)) {
            try {
                it.Post();
            } catch (const EErro &e) {
                // A refused Post abandons the edit and ends the loop before a grid row could be
                // tied to an unsaved line.
                it.Cancel();
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
                return;
            }
        }
        DM.CdItemAtual = it.FieldByName(QStringLiteral("CdItem")).AsInteger();
        // The line is now saved with this code, so a later exit from the code box must not treat
        // it as changed and price it again.
        m_codigoAbertura = it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString();
        DM.AbreItem(DM.CdItemAtual);
        DM.TabItens->Edit();
        DM.CdGradeAtual = DMParametros ? DMParametros->GradeProduto(DM.TabItens->FieldByName(QStringLiteral("CdProduto")).AsInteger()) : 0;
        DM.CdItemGradeAtual = 0;
        int r = 0;
        {
            // The inner block destroys the dialog before the table is reloaded.
            TCadGradePedido g(this, DM);
            r = g.NovoItemGrade();
        }
        if (r != 1)
            return;
        AtualizaGrade();
        SomaGrade();
    }
}

// Copies the selected row's keys and colour into DM, where the grid dialog works from them, so it
// has to run before the dialog opens. The table reports row -1 when nothing is current.
bool TCadItensPedido::SelecionaLinhaGrade()
{
    const int r = GradeTamanhos->currentRow();
    if (r < 0)
        return false;
    DM.CdGradeAtual = GradeTamanhos->item(r, 0)->data(Qt::UserRole).toInt();
    DM.CdItemGradeAtual = GradeTamanhos->item(r, 0)->data(Qt::UserRole + 1).toInt();
    DM.DsCorAtual = GradeTamanhos->item(r, 1)->text();
    return true;
}

// The table and the quantity are refreshed only when the dialog was confirmed with 1; otherwise
// the line stays untouched.
void TCadItensPedido::btnAlterarGradeClick()
{
    if (!SelecionaLinhaGrade())
        return;
    int res = 0;
    {
        TCadGradePedido g(this, DM);
        res = g.AlteraItemGrade(false);
    }
    if (res == 1) {
        AtualizaGrade();
        SomaGrade();
    }
}

// The table is reloaded and summed again whether or not the deletion succeeded, so the quantity
// matches the rows that are really there.
void TCadItensPedido::btnExcluirGradeClick()
{
    if (!SelecionaLinhaGrade())
        return;
    {
        TCadGradePedido g(this, DM);
        Tenta([&] { g.ExcluiItemGrade(); });
    }
    AtualizaGrade();
    SomaGrade();
}

// Puts the chosen product's code in the box as if it had been typed. Nothing is assigned to the
// line yet: the pending flag, set by hand because setText emits no textEdited, makes Edit1Exit do
// that. Leaving the selection without a product keeps the box as it was.
void TCadItensPedido::sbProdutosClick()
{
    const int firma = DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    const TProdutoEscolhido p = EscolheProduto(this, firma);
    if (p.CdProduto > 0) {
        Edit1->setFocus();
        Edit1->setText(p.NrProdutoFornecedor);
        m_codigoPendente = true;
    }
}

// Takes the price from the order's price list, or, when the order has no list (CdListaPreco below
// 1), from its supplier and payment condition. A found price goes to VlUnitarioLista, and
// VlProduto starts out equal to it: 12,50 fills both. DMParametros must exist; Edit1Exit checks
// this before the call is reached.
void TCadItensPedido::Preco(int CdProduto)
{
    TDataSet &p = *DM.TabPedidos;
    TDataSet &it = *DM.TabItens;
    const int lista = p.FieldByName(QStringLiteral("CdListaPreco")).AsInteger();
    const Moeda preco = lista < 1
        ? DMParametros->PrecoProdutoCondicao(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(),
                                             p.FieldByName(QStringLiteral("CdCondicao")).AsInteger(), CdProduto)
        : DMParametros->PrecoLista(lista, CdProduto);
    if (preco > Moeda())
        it.FieldByName(QStringLiteral("VlUnitarioLista")) = V(preco);
    it.FieldByName(QStringLiteral("VlProduto")) = it.FieldByName(QStringLiteral("VlUnitarioLista")).Value();
}

// The product's own commission wins; when it is zero or less, the one of its supplier is used. If
// neither is above zero, the field keeps its value. Callers must make sure that DMParametros
// exists.
void TCadItensPedido::Comissoes(int CdProduto)
{
    TDataSet &it = *DM.TabItens;
    Moeda c = DMParametros->ComissaoProduto(CdProduto);
    if (c <= Moeda())
        c = DMParametros->ComissaoFornecedor(DMParametros->FornecedorProduto(CdProduto));
    if (c > Moeda())
        it.FieldByName(QStringLiteral("PcComissao")) = V(c);
    if (DMParametros->InComissaoItem) {
        Moeda c2 = DMParametros->Comissao2Produto(CdProduto);
        if (c2 <= Moeda())
            c2 = DMParametros->Comissao2Fornecedor(DMParametros->FornecedorProduto(CdProduto));
        // The second commission applies to lines sold below list price: with a list price of 10,00
        // it is written at 9,00 but not at 10,00. Right after Preco the two prices are equal, so
        // it comes into play when VlProdutoExit calls again for a lowered price.
        if (c2 > Moeda() && it.FieldByName(QStringLiteral("VlUnitarioLista")).AsMoeda() > it.FieldByName(QStringLiteral("VlProduto")).AsMoeda())
            it.FieldByName(QStringLiteral("PcComissao2")) = V(c2);
    }
}

// Copies the product's data into the line, which must already be in edit. Preco comes before
// Comissoes because the second commission compares the two prices that Preco fills in. With unico
// false the work ends there; the grid box and the delivery date are handled for a code that
// matched a single product.
void TCadItensPedido::AssumeProduto(int CdProduto, bool unico)
{
    TDataSet &it = *DM.TabItens;
    it.FieldByName(QStringLiteral("CdProduto")) = CdProduto;
    it.FieldByName(QStringLiteral("NrProdutoFornecedor")) = DMParametros->CodigoFornecedorProduto(CdProduto);
    it.FieldByName(QStringLiteral("DsProduto2")) = DMParametros->DescricaoProduto(CdProduto).left(200);
    const Moeda ipi = DMParametros->IpiProduto(CdProduto);
    if (ipi > Moeda())
        it.FieldByName(QStringLiteral("PcIpi")) = V(ipi);
    Preco(CdProduto);
    Comissoes(CdProduto);
    if (!unico)
        return;
    ConfiguraGrade();
    const int dias = DMParametros->DiasEntregaProduto(CdProduto);
    TDataSet &p = *DM.TabPedidos;
    if (dias > 0 && !p.FieldByName(QStringLiteral("DtFechamento")).IsNull()) {
        const QDate alvo = p.FieldByName(QStringLiteral("DtFechamento")).AsDate().addDays(dias);
        const TField &ent = p.FieldByName(QStringLiteral("DtEntrega"));
        // The delivery date is only ever pushed later. With closing on 10 March and 5 days, the
        // target is 15 March: an empty date or 12 March becomes the 15th, while 20 March stays.
        if (ent.IsNull() || ent.AsDate() < alvo) {
            if (!Editando(p))
                p.Edit();
            p.FieldByName(QStringLiteral("DtEntrega")) = QDateTime(alvo, QTime(0, 0));
        }
    }
}

// Resolves the typed code into a product. One match is taken directly, several open the selection
// dialog, none is refused with an exception. m_codigoPendente is cleared for an empty box or an
// accepted code; a refusal leaves it set, so btnOKClick looks the code up again instead of saving.
void TCadItensPedido::Edit1Exit()
{
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty())
        m_codigoPendente = false;
    // Moving into the search list is not a real exit, since the user is still choosing; the code
    // stays pending until the list gives it back.
    if (texto.isEmpty() || !DMParametros || QApplication::focusWidget() == grdBuscaProdutos)
        return;
    TDataSet &it = *DM.TabItens;
    if (!Editando(it))
        it.Edit();
    TQuery &q = *DM.qNrProdutoFornecedor;
    const QVariant firma = DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).Value();
    q.Close();
    // The same text feeds two parameters, and the supplier likewise, because each place in the
    // query has its own parameter name.
    q.SetParam(QStringLiteral("NrProdutoFornecedor"), texto);
    q.SetParam(QStringLiteral("NrProdutoFornecedor2"), texto);
    q.SetParam(QStringLiteral("CdFornecedor"), firma);
    q.SetParam(QStringLiteral("CdFornecedor2"), firma);
    q.Open();
    if (q.IsEmpty()) {
        // The previous product is removed from the line, so a code that failed cannot be saved
        // under the old product.
        it.FieldByName(QStringLiteral("CdProduto")).Clear();
        throw EErroValidacao(QStringLiteral("CdProduto"),
                             FormataMsg(MsgNaoCadastrado, {QStringLiteral("Produto")}) + QLatin1Char('\n') + MsgCodigoProduto);
    }
    // A code equal to the one at opening skips the assignment, which keeps the line's stored price
    // and commissions.
    if (texto != m_codigoAbertura) {
        if (q.RecordCount() == 1) {
            const int cd = q.FieldByName(QStringLiteral("CdProduto")).AsInteger();
            if (DMParametros->StatusProduto(cd) == 0)
                throw EErroValidacao(QStringLiteral("CdProduto"), MsgInativo);
            AssumeProduto(cd, true);
        } else {
            TSelProduto s(this);
            const int r = s.Executar(texto);
            if (r != 1 || s.CdProdutoSelecionado <= 0) {
                it.FieldByName(QStringLiteral("CdProduto")).Clear();
                throw EErroValidacao(QStringLiteral("CdProduto"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Produto")}));
            }
            if (DMParametros->StatusProduto(s.CdProdutoSelecionado) == 0)
                throw EErroValidacao(QStringLiteral("CdProduto"), FormataMsg(MsgCadastroInativo, {QStringLiteral("Produto")}));
            Edit1->setText(s.NrProdutoSelecionado);
            AssumeProduto(s.CdProdutoSelecionado, false);
        }
        // Shows the product's own supplier code, which may differ from the typed text when that
        // matched an alternative code.
        Edit1->setText(it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString());
    }
    m_codigoPendente = false;
    if (it.FieldByName(QStringLiteral("CdProduto")).IsNull())
        return;
    const QString codigo = it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString();
    const int atual = DM.CdItemAtual;
    // DM.CdItemAtual names this line while the duplicate check runs and gets its former value back
    // afterwards.
    DM.CdItemAtual = it.FieldByName(QStringLiteral("CdItem")).AsInteger();
    const bool lancado = DM.ItemLancado(codigo);
    DM.CdItemAtual = atual;
    if (lancado && !Pergunta(QStringLiteral("Este Produto [") + codigo + QStringLiteral("] já foi lançado neste Pedido !\r") +
                             QStringLiteral("Confirma lançamento em duplicidade ?")))
        Edit1->setFocus();
}

// Warns without refusing: the quantity stays as typed.
void TCadItensPedido::QtProdutoExit()
{
    TDataSet &it = *DM.TabItens;
    const Moeda emb = it.FieldByName(QStringLiteral("QtEmbalagem")).AsMoeda();
    const Moeda qt = it.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
    const qint64 e = emb.Bruto() / Moeda::Escala;
    // Both values are cut to whole units first. With a package of 12, a quantity of 30 leaves 6
    // and warns, while 36 passes, and so does 36,50, which counts as 36. A package below 1 skips
    // the test and thus the division by zero.
    if (e >= 1 && (qt.Bruto() / Moeda::Escala) % e != 0)
        MostraMensagem(MsgMultiplo, TTipoMensagem::Aviso);
    const Moeda lote = it.FieldByName(QStringLiteral("QtLoteEconomico")).AsMoeda();
    if (lote > Moeda() && lote > qt)
        MostraMensagem(MsgLote, TTipoMensagem::Aviso);
    // In installations that type the total, the box follows the new quantity.
    if (!EditTotal->isHidden())
        EditTotal->SetValue(it.FieldByName(QStringLiteral("VlProduto")).AsMoeda() * qt);
}

// Derives the unit price from a typed total: 150,00 for 12 units gives 12,50. An empty box or a
// quantity of zero or less is left alone, which also avoids dividing by zero.
void TCadItensPedido::EditTotalExit()
{
    TDataSet &it = *DM.TabItens;
    const Moeda qt = it.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
    if (EditTotal->isHidden() || EditTotal->text().trimmed().isEmpty() || qt <= Moeda())
        return;
    const Moeda total = EditTotal->GetMoeda();
    // Passing through an unchanged total must not rewrite the price: 10,00 for 3 units has no
    // exact unit price, so needless recalculation could replace a typed one.
    if (total == m_ultimoTotal)
        return;
    if (!Editando(it))
        it.Edit();
    it.FieldByName(QStringLiteral("VlProduto")) = V(total / qt);
    m_ultimoTotal = total;
}

// Runs at each edit of the code box: "AB" hides the list, "ABC" searches. The text and both
// columns are put in lower case, so the match ignores case although the box holds capitals. A
// query that fails also hides the list, so no stale rows remain on view.
void TCadItensPedido::BuscaProdutos()
{
    const QString texto = Edit1->text().trimmed();
    if (texto.size() < 3) {
        EscondeBusca();
        return;
    }
    const int firma = DM.TabPedidos->Active() ? DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger() : 0;
    // The typed text is found as it stands: its "%" and "_" are letters.
    const QString padrao = QLatin1Char('%') + EscapaCuringas(texto.toLower()) + QLatin1Char('%');
    TParametros p{{QStringLiteral("Busca"), padrao}, {QStringLiteral("Busca2"), padrao}};
    QString sql = QStringLiteral("SELECT P.CdProduto, P.NrProdutoFornecedor, P.DsProduto FROM Produtos P"
                                 " WHERE (lower(P.NrProdutoFornecedor) LIKE :Busca OR lower(P.DsProduto) LIKE :Busca2)");
    if (firma > 0) {
        sql += QStringLiteral(" AND P.CdFornecedor = :CdFornecedor");
        p.Adiciona(QStringLiteral("CdFornecedor"), firma);
    }
    if (!Tenta([&] {
            qBuscaProdutos->Abre(sql, {QStringLiteral("CdProduto")}, {{QStringLiteral("NrProdutoFornecedor")}}, p);
        })) {
        EscondeBusca();
        return;
    }
    // Placed before being shown, as the list lies outside the layout and has no position of its
    // own.
    PosicionaBusca();
    grdBuscaProdutos->show();
    grdBuscaProdutos->raise();
    grdBuscaProdutos->VaiParaLinha(0);
}

// Hands over the code alone; the product is resolved by Edit1Exit when the box is next left, or by
// btnOKClick. setText emits no textEdited, so the list does not reopen and the pending flag has to
// be set here.
void TCadItensPedido::EscolheBusca()
{
    const int linha = grdBuscaProdutos->LinhaAtual();
    if (!qBuscaProdutos->Aberto() || linha < 0)
        return;
    Edit1->setText(qBuscaProdutos->Valor(linha, QStringLiteral("NrProdutoFornecedor")).toString());
    m_codigoPendente = true;
    EscondeBusca();
    Edit1->setFocus();
}

void TCadItensPedido::EscondeBusca()
{
    grdBuscaProdutos->hide();
}

// Lays the list just under the code box and stretches it towards the window's right and bottom
// edges, with a minimum of 200 by 80. In a window 600 wide with the box at x 100, the list is 600
// - 100 - 12 = 488 wide and its code column min(160, 162) = 160.
void TCadItensPedido::PosicionaBusca()
{
    const QPoint p = Edit1->mapTo(this, QPoint(0, Edit1->height() + 2));
    const int largura = std::max(200, width() - p.x() - 12);
    grdBuscaProdutos->setGeometry(p.x(), p.y(), largura, std::max(80, height() - p.y() - 32));
    grdBuscaProdutos->setColumnWidth(0, std::min(160, largura / 3));
}

void TCadItensPedido::resizeEvent(QResizeEvent *e)
{
    TJanelaPedido::resizeEvent(e);
    // No layout manages the list, so it has to follow a resize by hand while it is on view.
    if (grdBuscaProdutos->isVisible())
        PosicionaBusca();
}

// Handles the keys of the code box and its list before the base class sees them. Returning true
// consumes the key, so Enter in the list picks a row without also acting on the window.
bool TCadItensPedido::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *w = qobject_cast<QWidget *>(objeto);
    // A key press that a widget ignores travels on to its parents; requiring the focused widget
    // keeps one key from being handled several times.
    if (evento->type() == QEvent::KeyPress && w && w == QApplication::focusWidget() && w->window() == this) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (w == grdBuscaProdutos) {
            if (enter) {
                EscolheBusca();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {  // closes the list, not the window
                EscondeBusca();
                Edit1->setFocus();
                return true;
            }
        } else if (w == Edit1 && k->key() == Qt::Key_Down && grdBuscaProdutos->isVisible()) {
            grdBuscaProdutos->setFocus();
            if (grdBuscaProdutos->LinhaAtual() < 0)
                grdBuscaProdutos->VaiParaLinha(0);
            return true;
        } else if (enter) {
            EscondeBusca();
            // Enter on an empty code box opens the product selection. With text in the box the key
            // goes on to the base class.
            if (w == Edit1 && Edit1->text().trimmed().isEmpty()) {
                sbProdutosClick();
                return true;
            }
        }
    }
    return TJanelaPedido::eventFilter(objeto, evento);
}

// Warns when the discount exceeds the product's limit, without changing it: with a limit of 10, 12
// warns and 10 does not. A product whose limit is null is not checked.
void TCadItensPedido::PcDescontoExit()
{
    TDataSet &it = *DM.TabItens;
    const int cd = it.FieldByName(QStringLiteral("CdProduto")).AsInteger();
    if (cd <= 0 || !DMParametros || DMParametros->DescontoProdutoNulo(cd))
        return;
    if (it.FieldByName(QStringLiteral("PcDesconto")).AsMoeda() > DMParametros->DescontoProduto(cd))
        MostraMensagem(MsgDesconto, TTipoMensagem::Aviso);
}

// The second commission depends on whether the price lies below the list price, so a new price
// means working the commissions out again.
void TCadItensPedido::VlProdutoExit()
{
    const int cd = DM.TabItens->FieldByName(QStringLiteral("CdProduto")).AsInteger();
    if (cd > 0 && DMParametros)
        Comissoes(cd);
}

// Saves the line and closes with result 1. The steps run in order: resolve a pending code, bring
// the record up to date, check, post. An exception from one of them is shown and the window stays
// open with the data still there to correct.
void TCadItensPedido::btnOKClick()
{
    TDataSet &it = *DM.TabItens;
    try {
        // A code typed and never left is looked up first.
        if (m_codigoPendente)
            Edit1Exit();
        // Comes before the checks, so that they judge the value in the box being edited and not
        // the one last stored.
        TFieldDataLink::AtualizaRegistro(it);
        if (it.FieldByName(QStringLiteral("CdProduto")).IsNull())
            throw EErroValidacao(QStringLiteral("CdProduto"), FormataMsg(MsgNaoInformado, {QStringLiteral("Produto")}));
        // A unit price under 100 raw units draws a warning and may still be saved, whereas the
        // same threshold on the quantity below refuses the line.
        if (it.FieldByName(QStringLiteral("VlProduto")).AsMoeda() < Moeda::DeBruto(100))
            MostraMensagem(FormataMsg(MsgNaoInformado, {QStringLiteral("Valor Unitário")}), TTipoMensagem::Aviso);
        if (Editando(it)) {
            if (it.FieldByName(QStringLiteral("QtProduto")).AsMoeda() < Moeda::DeBruto(100))
                throw EErroValidacao(QStringLiteral("QtProduto"), FormataMsg(MsgNaoInformado, {QStringLiteral("Quantidade")}));
            it.FieldByName(QStringLiteral("InBolaCheia")) = cbBolaCheia->isChecked() ? 1 : 0;
            // Must run before Post, which ends the insert state. The discounts of a new line are
            // kept in the data module, PcDesconto at index 0 and PcDesconto5 at index 4; editing
            // an existing line leaves them alone.
            if (it.State() == TEstadoDataSet::dsInsert)
                for (int k = 1; k <= 5; ++k)
                    DM.DescontosUltimoItem[size_t(k - 1)] =
                        it.FieldByName(k == 1 ? QStringLiteral("PcDesconto") : QStringLiteral("PcDesconto%1").arg(k)).AsMoeda();
            it.Post();
        }
        // Read after Post, when a new line has its key.
        DM.CdItemAtual = it.FieldByName(QStringLiteral("CdItem")).AsInteger();
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    PodeFechar = true;
    done(1);
}

// Drops the unposted changes before closing, so the dataset does not stay in edit; result 2 tells
// the caller that nothing was confirmed.
void TCadItensPedido::btnCancelaClick()
{
    if (Editando(*DM.TabItens))
        DM.TabItens->Cancel();
    PodeFechar = true;
    done(2);
}
