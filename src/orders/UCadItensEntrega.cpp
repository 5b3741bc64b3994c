// One delivery of one item: its window, its checks and its installments.

#include "orders/UEntregasPedido.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "orders/UDamPedidos.h"
#include "orders/UEntregasGrade.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>


using namespace EntregasGrade;

namespace {
// Filled in btnOKClick with the open balance, the quantity delivered now and the difference
// between them, in that order.
const QString MsgCancelaSaldo = QStringLiteral("Pedido = %1\nEntrega = %2\nDeseja cancelar o Saldo de %3 ?");
} // namespace

// ---------------------------------------------------------------- one delivery

TCadItensEntrega::TCadItensEntrega(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadItensEntrega"), QStringLiteral("Cadastro de Item da Entrega")),
      Dados(dm), DM(dm)
{
    EscCancela = true;
    TDataSet *e = Dados.TabItensEntrega;
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto rotulo = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    auto data = [&](const QString &campo) {
        auto *d = new TDBDate(this);
        d->SetDataSource(e);
        d->SetDataField(campo);
        d->CancelButton = btnCancela;
        Nomeia(d, campo);
        return d;
    };
    g->addWidget(rotulo("Data Entrega"), 0, 0);
    g->addWidget(data(QStringLiteral("DtEntrega")), 0, 1);
    g->addWidget(rotulo("Faturamento"), 0, 2);
    g->addWidget(data(QStringLiteral("DtFaturamento")), 0, 3);
    g->addWidget(rotulo("Quantidade"), 1, 0);
    g->addWidget(edQtEntrega = Edit(e, QStringLiteral("QtEntrega"), true, false, 110), 1, 1);
    g->addWidget(rotulo("Nota Fiscal"), 1, 2);
    g->addWidget(edNrNotaFiscal = Edit(e, QStringLiteral("NrNotaFiscal"), false, true, 130), 1, 3);
    g->addWidget(rotulo("Unitário"), 2, 0);
    g->addWidget(edVlUnitario = Edit(e, QStringLiteral("VlUnitario"), true, false, 110), 2, 1);
    edVlUnitario->SetReadOnly(true);
    edVlUnitario->setFocusPolicy(Qt::NoFocus);
    g->addWidget(rotulo("Valor"), 2, 2);
    g->addWidget(edVlEntrega = Edit(e, QStringLiteral("VlEntrega"), true, false, 130), 2, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    // Leaving the quantity recomputes unit price and value, which is why the unit price box above
    // is read-only and skipped by the keyboard.
    Saida(edQtEntrega, [this] { QtEntregaExit(); });
    Saida(edNrNotaFiscal, [this] { NrNotaFiscalExit(); });

    gbUnidade = new QGroupBox(QStringLiteral(" Unidade/Transportadora "), this);
    gbUnidade->setObjectName(QStringLiteral("gbUnidade"));
    auto *gu = new QGridLayout(gbUnidade);
    gu->setVerticalSpacing(2);
    gu->setContentsMargins(6, 2, 6, 2);
    edCdUnidade = CodigoEntrega(gu, 0, QStringLiteral("Unidade"), QStringLiteral("CdUnidade"), QStringLiteral("DsUnidade"),
                                QStringLiteral("TBrwUnidades"), [this] { CdUnidadeExit(); });
    edCdTransportadora = CodigoEntrega(gu, 1, QStringLiteral("Transportadora"), QStringLiteral("CdTransportadora"),
                                       QStringLiteral("DsTransportadora"), QStringLiteral("TBrwTransportadoras"),
                                       [this] { CdTransportadoraExit(); });
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Motorista"), gbUnidade));
    auto *mot = Edit(e, QStringLiteral("DsMotorista"), false, true);
    mot->setParent(gbUnidade);
    h->addWidget(mot, 1);
    h->addWidget(new QLabel(QStringLiteral("Placa"), gbUnidade));
    auto *placa = Edit(e, QStringLiteral("DsPlaca"), false, false, 90);
    placa->setParent(gbUnidade);
    placa->SetEditMask(QStringLiteral(">lll\\-9999;0; "));
    h->addWidget(placa);
    h->addWidget(new QLabel(QStringLiteral("Telefone"), gbUnidade));
    auto *fone = Edit(e, QStringLiteral("DsTelefone"), false, false, 120);
    fone->setParent(gbUnidade);
    fone->SetEditMask(QStringLiteral("!\\(99\\)9999-9999;0; "));
    h->addWidget(fone);
    gu->addLayout(h, 2, 0, 1, 2);
    // The group and the spacing after it take 105 pixels, what the window
    // loses when the group is not shown.
    gbUnidade->setFixedHeight(105 - v->spacing());
    v->addWidget(gbUnidade);

    v->addWidget(rotulo("Observações"));
    auto *obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("DsObservacoes"));
    obs->setFixedHeight(60);
    obs->setTabChangesFocus(true);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    // Shows the remarks of the current row. An inserted row counts as a record even while the
    // dataset still reports itself empty, hence the extra test on the state.
    connect(e, &TDataSet::RegistroMudou, obs, [obs, e] {
        if (e->Active() && (!e->IsEmpty() || e->State() == TEstadoDataSet::dsInsert))
            obs->setPlainText(e->FieldByName(QStringLiteral("DsObservacoes")).AsString());
    });
    connect(obs, &QPlainTextEdit::textChanged, this, [obs, e] {
        if (!e->Active() || (e->IsEmpty() && e->State() != TEstadoDataSet::dsInsert))
            return;
        TField &f = e->FieldByName(QStringLiteral("DsObservacoes"));
        // Text equal to the field means the change came from the display handler above. Stopping
        // here keeps merely showing a record from putting it in edit.
        if (obs->toPlainText() == f.AsString())
            return;
        if (!Editando(*e))
            e->Edit();
        f = obs->toPlainText();
    });
    v->addWidget(obs);
    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    v->addWidget(sep);
    auto *lb = new QLabel(QStringLiteral("Parcelas Geradas"), this);
    QFont fl = lb->font();
    fl.setBold(true);
    lb->setFont(fl);
    lb->setStyleSheet(QStringLiteral("color: blue"));
    v->addWidget(lb);
    GradeParcelas = new QTableWidget(this);
    GradeParcelas->setObjectName(QStringLiteral("GradeParcelas"));
    PreparaGrade(GradeParcelas, ColunasParcelas);
    GradeParcelas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    GradeParcelas->setSelectionBehavior(QAbstractItemView::SelectItems);
    GradeParcelas->installEventFilter(this);
    connect(GradeParcelas, &QTableWidget::cellChanged, this, &TCadItensEntrega::EditaParcela);
    // Moving to another row posts the installment left behind; moving between columns of one row
    // does not. A previous row of -1 means there was no current cell yet, so there is nothing to
    // post.
    connect(GradeParcelas, &QTableWidget::currentCellChanged, this, [this](int lin, int, int antes, int) {
        if (lin != antes && antes >= 0)
            Tenta([this] { PostaParcela(); });
    });
    v->addWidget(GradeParcelas, 1);

    auto *b = new QHBoxLayout;
    btnGerarParcelas = new QPushButton(QStringLiteral("Gerar as Parcelas"), this);
    btnGerarParcelas->setObjectName(QStringLiteral("btnGerarParcelas"));
    btnGerarParcelas->setAutoDefault(false);
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    b->addWidget(btnGerarParcelas);
    b->addStretch();
    b->addWidget(btnOK);
    b->addWidget(btnCancela);
    v->addLayout(b);

    const bool unidades = TEntregasPedido::ExistemUnidades();
    gbUnidade->setVisible(unidades);
    // Without units the group is hidden and the height is 560 - 105 = 455. The 105 must stay equal
    // to the group's fixed height plus the layout spacing set above.
    setFixedSize(640, unidades ? 560 : 560 - 105);

    // Redraws the installments grid whenever its dataset reports new data, so the methods that
    // open or generate installments need not fill the grid themselves.
    connect(Dados.TabParcelasEntrega, &TDataSet::DadosMudaram, this, [this] { MostraParcelas(); });
}

// Drops pending edits and closes both datasets, installments before the delivery they belong to.
// The module outlives the window, so nothing may stay in edit there.
TCadItensEntrega::~TCadItensEntrega()
{
    for (TDataSet *d : {static_cast<TDataSet *>(Dados.TabParcelasEntrega), static_cast<TDataSet *>(Dados.TabItensEntrega)}) {
        if (Editando(*d))
            d->Cancel();
        d->Close();
    }
}

// Builds one line of the unit group: label, code box, lookup button and read-only description. The
// exit check in saida serves both ways of entering a code, typing it and picking it from the list.
TCustomDBEdit *TCadItensEntrega::CodigoEntrega(QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                                               const QString &descricao, const QString &browse,
                                               std::function<void()> saida)
{
    QWidget *pai = gbUnidade;
    TDataSet *ds = Dados.TabItensEntrega;
    auto *l = new QLabel(rotulo, pai);
    auto *e = Edit(ds, campo, false, false, 70);
    e->setParent(pai);
    auto *bt = new QToolButton(pai);
    bt->setText(QStringLiteral("..."));
    bt->setFocusPolicy(Qt::NoFocus);
    auto *d = Edit(ds, descricao);
    d->setParent(pai);
    d->SetReadOnly(true);
    d->setFocusPolicy(Qt::NoFocus);
    auto *h = new QHBoxLayout;
    h->addWidget(e);
    h->addWidget(bt);
    h->addWidget(d, 1);
    g->addWidget(l, lin, 0);
    g->addLayout(h, lin, 1);
    // Everything is captured by value because the lambda runs long after this function has
    // returned and its reference parameters are gone.
    auto roda = [this, e, bt, ds, campo, browse, saida] {
        if (!bt->isEnabled() || !e->isEnabled())
            return;
        const int k = EscolheChave(browse, this);
        // Zero or less means nothing was picked: the code stays as it was, but focus still returns
        // to the box and the check still runs.
        if (k > 0) {
            if (!Editando(*ds))
                ds->Edit();
            ds->FieldByName(campo) = k;
        }
        e->setFocus();
        Tenta(saida);
    };
    Escolha(e, roda, l);
    connect(bt, &QToolButton::clicked, this, roda);
    Saida(e, saida);
    return e;
}

// Starts a delivery with the item's whole open balance as its quantity, which the user may lower.
// CdItemEntregaAtual must be set before the window opens, since the price lookup and the
// generation of installments read it.
int TCadItensEntrega::Incluir(int CdItem, Moeda QtSaldo)
{
    QtSaldoItem = QtSaldo;
    DM.CdItemEntregaAtual = CdItem;
    Dados.AbreEntrega(0, QDateTime(QDate::currentDate(), QTime(0, 0)), QString());
    TDataSet &e = *Dados.TabItensEntrega;
    // The row needs its order and item keys here, because the window has no boxes for them.
    e.Append();
    e.FieldByName(QStringLiteral("CdPedido")) = DM.CdPedidoAtual;
    e.FieldByName(QStringLiteral("CdItem")) = CdItem;
    e.FieldByName(QStringLiteral("QtEntrega")) = QVariant::fromValue(QtSaldo);
    Dados.AbreParcelas(CdItem);
    return AbreModal(*this);
}

int TCadItensEntrega::Alterar(int CdItem, const QString &NrNotaFiscal, const QDateTime &DtEntrega)
{
    // A zero balance keeps btnOKClick from offering to cancel a remainder, since a quantity of
    // zero or more is not below it. The balance question belongs to new deliveries.
    QtSaldoItem = Moeda();
    DM.CdItemEntregaAtual = CdItem;
    Dados.AbreEntrega(CdItem, DtEntrega, NrNotaFiscal);
    if (!Dados.TabItensEntrega->IsEmpty())
        Dados.TabItensEntrega->Edit();
    // Date and invoice number are part of the key the row was opened with, and quantity and values
    // are fixed along with them. What stays open is the billing date, the unit and carrier group,
    // the remarks and the installments.
    for (const char *c : {"DtEntrega", "QtEntrega", "NrNotaFiscal", "VlUnitario", "VlEntrega"})
        if (QWidget *w = Controle(QLatin1String(c)))
            w->setEnabled(false);
    Dados.AbreParcelas(CdItem);
    return AbreModal(*this);
}

// Works without showing the window: it opens the row to make sure it exists, asks, and leaves the
// deletion to the module. A failure is shown as a message and does not reach the caller as an
// EErro.
void TCadItensEntrega::Excluir(int CdItem, const QString &NrNotaFiscal, const QDateTime &DtEntrega)
{
    DM.CdItemEntregaAtual = CdItem;
    Dados.AbreEntrega(CdItem, DtEntrega, NrNotaFiscal);
    if (Dados.TabItensEntrega->IsEmpty() || !Pergunta(MsgConfirmaExclusao))
        return;
    try {
        Dados.ExcluirEntrega(CdItem, DtEntrega, NrNotaFiscal);
    } catch (const EErro &e) {
        MostraMensagem(TEntregasPedido::MsgErroExcluirParcelas + e.Mensagem(), TTipoMensagem::Erro);
    }
    Dados.TabItensEntrega->Close();
}

void TCadItensEntrega::QtEntregaExit()
{
    TDataSet &e = *Dados.TabItensEntrega;
    // Outside insert or edit there is nothing to recompute, and writing to the fields would have
    // no open row to go to.
    if (!Editando(e))
        return;
    // The typed quantity must be in the field before it is multiplied below.
    TFieldDataLink::AtualizaRegistro(e);
    TQuery item;
    item.SQL = QStringLiteral("SELECT VlProduto, PcDesconto FROM ItensPed WHERE CdPedido = :p AND CdItem = :i");
    item.SetParam(QStringLiteral("p"), DM.CdPedidoAtual);
    item.SetParam(QStringLiteral("i"), DM.CdItemEntregaAtual);
    item.Open();
    // Without the order line there is no price to work from, so the values already in the row are
    // kept.
    if (item.IsEmpty())
        return;
    const Moeda unitario = TEntregasPedido::UnitarioEntrega(item.FieldByName(QStringLiteral("VlProduto")).AsMoeda(),
                                                            item.FieldByName(QStringLiteral("PcDesconto")).AsMoeda());
    // Price and discount come from the order line, not from the delivery. With a resulting unit
    // price of 12 and a quantity of 5, VlEntrega becomes 60.
    e.FieldByName(QStringLiteral("VlUnitario")) = QVariant::fromValue(unitario);
    e.FieldByName(QStringLiteral("VlEntrega")) =
        QVariant::fromValue(unitario * e.FieldByName(QStringLiteral("QtEntrega")).AsMoeda());
}

void TCadItensEntrega::NrNotaFiscalExit()
{
    TDataSet &e = *Dados.TabItensEntrega;
    if (!Editando(e))
        return;
    TFieldDataLink::AtualizaRegistro(e);
    TField &nf = e.FieldByName(QStringLiteral("NrNotaFiscal"));
    if (TEntregasPedido::NotaValida(nf.AsString()))
        return;
    // Cleared before the throw, so the refused number does not stay in the row while the user
    // reads the message.
    nf.Clear();
    throw EErroValidacao(QStringLiteral("NrNotaFiscal"), FormataMsg(MsgNaoInformado, {QStringLiteral("Nota Fiscal")}) +
                                                             QLatin1Char('\n') + TEntregasPedido::MsgSomenteNumeros);
}

void TCadItensEntrega::CdUnidadeExit()
{
    TFieldDataLink::AtualizaRegistro(*Dados.TabItensEntrega);
    const TField &f = Dados.TabItensEntrega->FieldByName(QStringLiteral("CdUnidade"));
    // An empty unit is accepted. A filled one is refused when it is unknown, and also when there
    // is no parameter module to confirm it.
    if (!f.IsNull() && !(DMParametros && DMParametros->ExisteUnidade(f.AsInteger())))
        throw EErroValidacao(QStringLiteral("CdUnidade"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Unidade")}));
}

void TCadItensEntrega::CdTransportadoraExit()
{
    TFieldDataLink::AtualizaRegistro(*Dados.TabItensEntrega);
    const TField &f = Dados.TabItensEntrega->FieldByName(QStringLiteral("CdTransportadora"));
    // Same rule as for the unit: empty passes, and a code that cannot be confirmed is refused.
    if (!f.IsNull() && !(DMParametros && DMParametros->ExisteTransportadora(f.AsInteger())))
        throw EErroValidacao(QStringLiteral("CdTransportadora"),
                             FormataMsg(MsgNaoCadastrado, {QStringLiteral("Transportadora")}));
}

// Throws when the row cannot be saved, so both callers run it inside Tenta and stop there on
// failure.
void TCadItensEntrega::PostaEntrega()
{
    TDataSet &e = *Dados.TabItensEntrega;
    TFieldDataLink::AtualizaRegistro(e);
    e.Post();
}

// Does nothing when no installment is being edited, so it can be called before any step that
// leaves the current row.
void TCadItensEntrega::PostaParcela()
{
    if (Editando(*Dados.TabParcelasEntrega))
        Dados.TabParcelasEntrega->Post();
}

void TCadItensEntrega::MostraParcelas()
{
    // While a row is in edit a refill would replace what the user has just typed, so the redraw
    // waits until the row is posted or cancelled.
    if (Editando(*Dados.TabParcelasEntrega))
        return;
    // Filling the cells fires cellChanged as well; the flag makes EditaParcela ignore those
    // changes and not write them back to the dataset.
    m_mostrandoParcelas = true;
    Preenche(GradeParcelas, *Dados.TabParcelasEntrega, ColunasParcelas);
    // The first three columns are locked cell by cell after each fill, because the grid's edit
    // triggers apply to the whole table.
    for (int r = 0; r < GradeParcelas->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem *it = GradeParcelas->item(r, c))
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    m_mostrandoParcelas = false;
}

// A cell typed in the installments grid goes into its row, which stays in
// edit until the row changes or OK posts it.
void TCadItensEntrega::EditaParcela(int linha, int coluna)
{
    if (m_mostrandoParcelas || !ColunaEditavel(coluna))
        return;
    TDataSet &p = *Dados.TabParcelasEntrega;
    QTableWidgetItem *it = GradeParcelas->item(linha, coluna);
    // The grid may hold a cell with no record behind it, for instance after the dataset was
    // closed.
    if (!it || !p.Active() || linha >= p.RecordCount())
        return;
    Tenta([&] {
        // Grid rows count from 0 and records from 1, so grid row 2 is record 3. The row being left
        // is posted before the move; if that fails, the new value is not written.
        if (p.RecNo() != linha + 1) {
            PostaParcela();
            p.SetRecNo(linha + 1);
        }
        TField &f = p.FieldByName(QLatin1String(ColunasParcelas[coluna].first));
        const QString t = it->text().trimmed();
        if (!Editando(p))
            p.Edit();
        // An emptied cell stores null, not zero or a default date. Unreadable text throws before
        // the field is assigned, so the earlier value stays.
        if (t.isEmpty()) {
            f.Clear();
        } else if (f.Tipo() == TTipoCampo::Data || f.Tipo() == TTipoCampo::DataHora) {
            // Qt reads a two-digit year as 19yy, so 100 years are added: "15/03/24" is read as
            // 1924 and becomes 2024. "15/03/2024" does not fit this format, stays invalid through
            // addYears and is read by the four-digit format below.
            QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yy")).addYears(100);
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                throw EErro(QStringLiteral("'%1' não é uma data válida !").arg(t));
            f = QDateTime(d, QTime(0, 0));
        } else {
            const auto m = Moeda::DeTexto(t);
            if (!m)
                throw EErro(QStringLiteral("'%1' não é um valor válido !").arg(t));
            f = QVariant::fromValue(*m);
        }
    });
}

// Saves the delivery and generates its installments while keeping the window open, so the user can
// adjust them before OK. The order is fixed: save, reopen the saved row, generate, then load the
// result.
void TCadItensEntrega::btnGerarParcelasClick()
{
    TDataSet &e = *Dados.TabItensEntrega;
    if (!Editando(e))
        return;
    TFieldDataLink::AtualizaRegistro(e);
    // Date and invoice number are taken before the Post because the saved row is found again, and
    // its installments generated, by them.
    const QDateTime dt = e.FieldByName(QStringLiteral("DtEntrega")).AsDateTime();
    const QString nf = e.FieldByName(QStringLiteral("NrNotaFiscal")).AsString();
    if (!Tenta([this] { PostaEntrega(); }))
        return;
    // Back into edit on the saved key: a later OK does not generate again.
    const int item = DM.CdItemEntregaAtual;
    Dados.AbreEntrega(item, dt, nf);
    // OK generates installments just for a row in insert state; from here on the row is in edit,
    // so the ones made below are kept.
    if (!e.IsEmpty())
        e.Edit();
    // Closed first so that AbreParcelas reads the new rows afresh. If generation fails the
    // installments stay closed, while the delivery saved above remains.
    Dados.TabParcelasEntrega->Close();
    try {
        Dados.GerarParcelas(item, dt, nf);
        Dados.AbreParcelas(item);
    } catch (const EErro &x) {
        MostraMensagem(TEntregasPedido::MsgErroGerarParcelas + x.Mensagem(), TTipoMensagem::Erro);
    }
}

void TCadItensEntrega::btnOKClick()
{
    // A cell edited last is still pending in its row, since no row change has posted it. If it is
    // refused the window stays open and the delivery is not touched.
    if (!Tenta([this] { PostaParcela(); }))
        return;
    TDataSet &e = *Dados.TabItensEntrega;
    TFieldDataLink::AtualizaRegistro(e);
    if (Editando(e)) {
        // Read before the Post, which ends the insert state that tells a new delivery from a
        // changed one.
        const bool novo = e.State() == TEstadoDataSet::dsInsert;
        const Moeda qt = e.FieldByName(QStringLiteral("QtEntrega")).AsMoeda();
        // With a balance of 10 and a quantity of 7 the user is asked about the remaining 3. Yes
        // stores 3 in QtCancelada; No saves the delivery without it. A quantity equal to or above
        // the balance raises no question.
        if (qt < QtSaldoItem) {
            const QString f = FormatoQuantidade();
            if (Pergunta(MsgCancelaSaldo.arg(FormataNumero(f, QtSaldoItem), FormataNumero(f, qt),
                                             FormataNumero(f, QtSaldoItem - qt))))
                e.FieldByName(QStringLiteral("QtCancelada")) = QVariant::fromValue(QtSaldoItem - qt);
        }
        const QDateTime dt = e.FieldByName(QStringLiteral("DtEntrega")).AsDateTime();
        const QString nf = e.FieldByName(QStringLiteral("NrNotaFiscal")).AsString();
        if (!Tenta([this] { PostaEntrega(); }))
            return;
        if (novo) {
            // The delivery is already posted at this point, so a failure here is reported and the
            // window still closes as accepted.
            try {
                Dados.GerarParcelas(DM.CdItemEntregaAtual, dt, nf);
            } catch (const EErro &x) {
                MostraMensagem(TEntregasPedido::MsgErroGerarParcelas + x.Mensagem(), TTipoMensagem::Erro);
            }
        }
    }
    PodeFechar = true;
    done(QDialog::Accepted);
}

void TCadItensEntrega::btnCancelaClick()
{
    // Installments are cancelled before the delivery, as in the destructor. Anything already saved
    // by generating the installments is not undone, since Cancel reaches pending edits only.
    for (TDataSet *d : {static_cast<TDataSet *>(Dados.TabParcelasEntrega), static_cast<TDataSet *>(Dados.TabItensEntrega)})
        if (Editando(*d))
            d->Cancel();
    PodeFechar = true;
    // The result 2 differs from the Accepted value that btnOKClick returns, so the caller can tell
    // the two apart.
    done(2);
}

// The clerk starts at the first box open to typing.
void TCadItensEntrega::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    // A new delivery starts at the delivery date. When Alterar has disabled that box, the billing
    // date gets the focus instead.
    for (const char *c : {"DtEntrega", "DtFaturamento"})
        if (QWidget *w = Controle(QLatin1String(c)); w && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
}

bool TCadItensEntrega::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key that TeclaGrade handles stops here and does not reach the grid; other events go on to
    // the base window's filter.
    if (GradeParcelas && objeto == GradeParcelas && evento->type() == QEvent::KeyPress && TeclaGrade(GradeParcelas, evento))
        return true;
    return TJanelaPedido::eventFilter(objeto, evento);
}
