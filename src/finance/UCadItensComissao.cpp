/*
 * Enters, changes and deletes commission payments for an order's instalments, working on the row
 * held in DMPedidos->TabComissoes. Controls are not bound to the row: Grava copies the screen to
 * the row and Mostra copies the row back. When a field loses focus, the event filter runs its
 * step, which calls Grava, computes dependent values in the row and then usually calls Mostra.
 * That order matters, because a Mostra before Grava would wipe out what was just typed. DMPedidos
 * must exist before a payment is opened.
 */
#include "UCadItensComissao.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UContaPedido.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/TREdit.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TCadItensComissao::MsgSemParcelas = QStringLiteral("Este Pedido não possui parcelas geradas !");

namespace {
const Moeda Cem(100);

QString NomeMes(int mes, int ano) { return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano); }
} // namespace

// Finds the day on which commission is passed on, from the customer's payment date. Any non-zero
// Mes means the following month, so a payment on 15/12/2023 with Dia 10 and Mes 1 gives
// 10/01/2024. On failure it returns an invalid date and, if Erro was given, fills in the reason.
QDate DataRepasseComissao(const QDate &DtPagamento, int Dia, int Mes, QString *Erro)
{
    if (!DtPagamento.isValid()) {
        if (Erro)
            *Erro = QStringLiteral("Data de pagamento do cliente inválida !");
        return {};
    }
    int ano = DtPagamento.year(), mes = DtPagamento.month();
    if (Mes != 0 && ++mes > 12) {
        mes = 1;
        ++ano;
    }
    // Day 31 stands for the last day of the month, whatever its length. Other days that the month
    // lacks step back at most twice: day 30 in February 2023 tries 30, 29 and 28 and settles on
    // 28. Day 0 fails on each try and ends in the error message.
    int dia = Dia == 31 ? QDate(ano, mes, 1).daysInMonth() : Dia;
    for (int tentativa = 0; tentativa <= 2; ++tentativa, --dia) {
        const QDate d(ano, mes, dia);
        if (d.isValid())
            return d;
    }
    if (Erro)
        *Erro = QStringLiteral("'%1/%2' não é uma data válida").arg(Dia).arg(NomeMes(mes, ano));
    return {};
}

Moeda ComissaoProporcional(Moeda VlPagamento, Moeda Anterior, Moeda VlComissao)
{
    return MultiplicaDivide(VlPagamento, VlComissao, Anterior, 4);
}

bool ParteVendedor(int InComissao2, Moeda PcComissao2, Moeda VlComissao, Moeda VlPagamento, Moeda &VlComissao2)
{
    if (InComissao2 == 0)
        VlComissao2 = Arredonda(MultiplicaDivide(VlComissao, PcComissao2, Cem, 4), 2);
    else if (InComissao2 == 1)
        VlComissao2 = Arredonda(MultiplicaDivide(VlPagamento, PcComissao2, Cem, 4), 2);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------------------

TCadItensComissao::TCadItensComissao(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("CadItensComissao"));
    setWindowTitle(QStringLiteral("Cadastro de Pagamento de Comissão"));
    auto texto = [this](const char *nome, int largura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(largura);
        // Shown as it is stored, in upper case, while it is typed.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText does not emit textEdited, so this doesn't call itself again. It does move
            // the cursor to the end, hence the saved position, without which typing in the middle
            // of a text would jump.
            const QString maiusculas = t.toUpper();
            if (maiusculas == t)
                return;
            const int cursor = e->cursorPosition();
            e->setText(maiusculas);
            e->setCursorPosition(cursor);
        });
        return e;
    };
    auto data = [this](const char *nome) {
        auto *d = new TDateEdt(this);
        d->setObjectName(QLatin1String(nome));
        return d;
    };
    auto valor = [this](const char *nome) {
        auto *r = new TRealEdit(this);
        r->setObjectName(QLatin1String(nome));
        r->SetFormatSize(QStringLiteral("15.2"));
        return r;
    };
    edRelatorio = texto("edRelatorio", 15);
    edDataRelatorio = data("edDataRelatorio");
    edPedido = texto("edPedido", 10);
    // The upper limit keeps the number within a 32-bit int, which Grava relies on when it converts
    // the text with toInt.
    edPedido->setValidator(new QIntValidator(0, 999999999, edPedido));
    cbParcela = new QComboBox(this);
    cbParcela->setObjectName(QStringLiteral("cbParcela"));
    edDocumento = texto("edDocumento", 15);
    edValorPago = valor("edValorPago");
    edPagtoCliente = data("edPagtoCliente");
    edPercentual = valor("edPercentual");
    edComissao = valor("edComissao");
    edRepasse = data("edRepasse");
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    for (QPushButton *b : {btnOK, btnCancela}) {
        // Dialog buttons are auto-default in Qt and would take Enter as a click, while here Enter
        // moves from field to field.
        b->setAutoDefault(false);
        b->setIcon(GlifoBotao(b->text(), this));
    }
    for (TDateEdt *d : {edDataRelatorio, edPagtoCliente, edRepasse})
        d->CancelButton = btnCancela;

    auto *principal = new QVBoxLayout(this);
    auto *topo = new QFormLayout;
    topo->addRow(QStringLiteral("Relatório"), edRelatorio);
    topo->addRow(QStringLiteral("Data"), edDataRelatorio);
    topo->addRow(QStringLiteral("Pedido"), edPedido);
    topo->addRow(QStringLiteral("Parcela"), cbParcela);
    principal->addLayout(topo);
    auto *nota = new QGroupBox(QStringLiteral(" Nota Fiscal / Título / Duplicata "), this);
    auto *fn = new QFormLayout(nota);
    fn->addRow(QStringLiteral("Documento"), edDocumento);
    fn->addRow(QStringLiteral("Valor Pago"), edValorPago);
    fn->addRow(QStringLiteral("Pagto. Cliente"), edPagtoCliente);
    principal->addWidget(nota);
    auto *prev = new QGroupBox(QStringLiteral(" Previsão de Valor e Data de Pagamento da Comissão "), this);
    auto *fp = new QFormLayout(prev);
    fp->addRow(QStringLiteral("Percentual"), edPercentual);
    fp->addRow(QStringLiteral("Comissão"), edComissao);
    fp->addRow(QStringLiteral("Dt. Repasse"), edRepasse);
    principal->addWidget(prev);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    principal->addLayout(botoes);
    setTabOrder(edRelatorio, edDataRelatorio);
    setTabOrder(edDataRelatorio, edPedido);
    setTabOrder(edPedido, cbParcela);
    setTabOrder(cbParcela, edDocumento);
    setTabOrder(edDocumento, edValorPago);
    setTabOrder(edValorPago, edPagtoCliente);
    setTabOrder(edPagtoCliente, edPercentual);
    setTabOrder(edPercentual, edComissao);
    setTabOrder(edComissao, edRepasse);
    setTabOrder(edRepasse, btnOK);
    setTabOrder(btnOK, btnCancela);

    connect(btnOK, &QPushButton::clicked, this, &TCadItensComissao::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &TCadItensComissao::btnCancelaClick);
    // Leaving a field runs its step unless the clerk is going to Cancela.
    const auto saida = [this](QWidget *w, void (TCadItensComissao::*passo)()) {
        w->installEventFilter(this);
        m_saidas.insert(w, passo);
    };
    saida(edPedido, &TCadItensComissao::SaiPedido);
    saida(cbParcela, &TCadItensComissao::SaiParcela);
    saida(edValorPago, &TCadItensComissao::SaiValorPago);
    saida(edPagtoCliente, &TCadItensComissao::SaiPagtoCliente);
    saida(edComissao, &TCadItensComissao::SaiComissao);
    // These controls get the filter for its key handling only. They have no entry in m_saidas, so
    // leaving them runs no step.
    for (QWidget *w : {static_cast<QWidget *>(edRelatorio), static_cast<QWidget *>(edDataRelatorio),
                       static_cast<QWidget *>(edDocumento), static_cast<QWidget *>(edPercentual),
                       static_cast<QWidget *>(edRepasse), static_cast<QWidget *>(btnOK),
                       static_cast<QWidget *>(btnCancela)})
        w->installEventFilter(this);
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsFontePadrao);
        setFont(f);
    }
}

TCadItensComissao::~TCadItensComissao() = default;

// True only while a row is being inserted. Several steps use it to avoid overwriting the stored
// values of an existing payment with proposals.
bool TCadItensComissao::Novo() const
{
    return DMPedidos && DMPedidos->TabComissoes->State() == TEstadoDataSet::dsInsert;
}

QWidget *TCadItensComissao::Controle(const QString &campo) const
{
    // Keys are in lower case because the field name is folded before the lookup. A field that
    // isn't listed gives nullptr, and btnOKClick then shows the message without moving the focus.
    static const QHash<QString, const char *> mapa = {
        {QStringLiteral("cdpedido"), "edPedido"},        {QStringLiteral("vlpagamento"), "edValorPago"},
        {QStringLiteral("vlcomissao"), "edComissao"},    {QStringLiteral("dtcomissao"), "edRepasse"},
        {QStringLiteral("cdparcela"), "cbParcela"},      {QStringLiteral("nrrelatorio"), "edRelatorio"},
        {QStringLiteral("dtpagamento"), "edPagtoCliente"}, {QStringLiteral("pccomissao"), "edPercentual"},
    };
    const char *nome = mapa.value(campo.toLower());
    return nome ? findChild<QWidget *>(QLatin1String(nome)) : nullptr;
}

void TCadItensComissao::Mostra()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    auto f = [&](const char *c) -> TField & { return t.FieldByName(QLatin1String(c)); };
    edRelatorio->setText(f("NrRelatorio").AsString());
    edDataRelatorio->SetDate(f("DtRelatorio").IsNull() ? QDate() : f("DtRelatorio").AsDate());
    edPedido->setText(f("CdPedido").IsNull() ? QString() : f("CdPedido").AsString());
    edDocumento->setText(f("NrDocumento").AsString());
    edPagtoCliente->SetDate(f("DtPagamento").IsNull() ? QDate() : f("DtPagamento").AsDate());
    edRepasse->SetDate(f("DtComissao").IsNull() ? QDate() : f("DtComissao").AsDate());
    const std::pair<TRealEdit *, const char *> valores[] = {
        {edValorPago, "VlPagamento"}, {edPercentual, "PcComissao"}, {edComissao, "VlComissao"}};
    // The text is remembered after SetValue has formatted it, so Grava can later tell an edited
    // value from one merely displayed. The instalment combo isn't refreshed here; it is filled by
    // CarregaParcelas and AlteraPagamento.
    for (const auto &[e, c] : valores) {
        e->SetValue(f(c).AsMoeda());
        m_mostrado[e] = e->text();
    }
}

void TCadItensComissao::Grava()
{
    // Does nothing unless the row is being inserted or edited, so steps may call it freely. The
    // instalment and the second commission are not written here; SaiParcela and SaiComissao set
    // them in the row themselves.
    TDataSet &t = *DMPedidos->TabComissoes;
    if (!Editando(t))
        return;
    auto f = [&](const char *c) -> TField & { return t.FieldByName(QLatin1String(c)); };
    // Blank text is stored as null rather than as an empty string; other text is trimmed and put
    // in upper case.
    const auto textoOuNulo = [](const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed().toUpper()); };
    f("NrRelatorio") = textoOuNulo(edRelatorio->text());
    f("NrDocumento") = textoOuNulo(edDocumento->text());
    const auto data = [](TDateEdt *d) { return d->IsBlank() || !d->GetDate().isValid() ? QVariant() : QVariant(d->GetDate()); };
    f("DtRelatorio") = data(edDataRelatorio);
    f("DtPagamento") = data(edPagtoCliente);
    f("DtComissao") = data(edRepasse);
    // When the order came from the caller or from an existing payment the field is disabled, and
    // the row's own key must stay as it is.
    if (edPedido->isEnabled())
        f("CdPedido") = edPedido->text().trimmed().isEmpty() ? QVariant() : QVariant(edPedido->text().toInt());
    // A value the clerk did not touch keeps the places the row holds.
    const std::pair<TRealEdit *, const char *> valores[] = {
        {edValorPago, "VlPagamento"}, {edPercentual, "PcComissao"}, {edComissao, "VlComissao"}};
    // A proportional commission may hold 33.3333 while the screen shows it shorter. Writing back
    // the untouched text would lose the extra places, so only a text that differs from the one
    // last shown is stored.
    for (const auto &[e, c] : valores)
        if (e->text() != m_mostrado.value(e))
            f(c) = e->GetMoeda().ParaVariant();
}

void TCadItensComissao::LePedido(int CdPedido, bool comPercentual)
{
    QSqlQuery q = ExecutaPreparado(QStringLiteral("SELECT PcComissao, InComissao2, PcComissao2 FROM Pedidos"
                                                  " WHERE CdPedido = :CdPedido"),
                                   {{QStringLiteral("CdPedido"), CdPedido}});
    // The rule is reset before the result is checked, so an order that isn't found leaves -1.
    // ParteVendedor refuses that value, and the second commission stays untouched instead of
    // following the previous order's rule.
    m_inComissao2 = -1;
    m_pcComissao2 = Moeda();
    if (!q.next())
        return;
    // A null rule in an order that exists counts as 0, a percentage of the commission.
    m_inComissao2 = q.value(1).isNull() ? 0 : q.value(1).toInt();
    m_pcComissao2 = Moeda::DeVariant(q.value(2));
    // Only an inclusion for a known order takes the percentage from the order. The other callers
    // pass false, so the percentage already in the row is kept.
    if (comPercentual)
        DMPedidos->TabComissoes->FieldByName(QStringLiteral("PcComissao")) =
            Moeda::DeVariant(q.value(0)).ParaVariant();
}

bool TCadItensComissao::CarregaParcelas()
{
    cbParcela->clear();
    const int pedido = DMPedidos->TabComissoes->FieldByName(QStringLiteral("CdPedido")).AsInteger();
    // Lists instalments whose unpaid commission is above 0.01, so a leftover of one cent counts as
    // paid. The order is read from the row, not from the screen, so it must have been stored there
    // first.
    QSqlQuery q = ExecutaPreparado(QStringLiteral("SELECT CdParcela FROM ParcPedi WHERE CdPedido = :CdPedido"
                                                  " AND COALESCE(VlComissao, 0) - COALESCE(VlComissaoPaga, 0) > 0.01"
                                                  " ORDER BY CdParcela"),
                                   {{QStringLiteral("CdPedido"), pedido}});
    while (q.next())
        cbParcela->addItem(q.value(0).toString());
    // Prefers the instalment proposed by the caller, then the first one listed, then none. If 3 is
    // proposed but the list holds 1 and 2, instalment 1 is selected.
    const int proposta = CdParcelaProposta > 0 ? cbParcela->findText(QString::number(CdParcelaProposta)) : -1;
    cbParcela->setCurrentIndex(proposta >= 0 ? proposta : (cbParcela->count() > 0 ? 0 : -1));
    return cbParcela->count() > 0;
}

int TCadItensComissao::IncluiPagamento()
{
    TDMPedidos &dm = *DMPedidos;
    const int pedido = dm.CdPedidoAtual;
    dm.AbreComissao(-1);
    dm.TabComissoes->Append();
    TDataSet &t = *dm.TabComissoes;
    // The order goes into the row right after Append because LePedido writes the percentage into
    // the same row and CarregaParcelas reads the order from it.
    if (pedido > 0)
        t.FieldByName(QStringLiteral("CdPedido")) = pedido;
    t.FieldByName(QStringLiteral("DtRelatorio")) = DtRelatorioComissao.isValid() ? QVariant(DtRelatorioComissao) : QVariant();
    m_ultimoValor = Moeda();
    edPedido->setEnabled(pedido <= 0);
    if (pedido > 0) {
        LePedido(pedido, true);
        if (!CarregaParcelas()) {
            // The row just appended is dropped before the error goes up to the caller, otherwise
            // the table would stay in insert mode with no window to finish it.
            t.Cancel();
            throw EErro(MsgSemParcelas);
        }
        // Must run before SaiParcela, which starts by copying the screen to the row. With the
        // controls still empty, that copy would erase the report date set above.
        Mostra();
        SaiParcela();
    } else {
        Mostra();
    }
    return AbreModal(*this);
}

int TCadItensComissao::AlteraPagamento()
{
    TDMPedidos &dm = *DMPedidos;
    dm.AbreComissao(dm.CdItemComissaoAtual);
    TDataSet &t = *dm.TabComissoes;
    if (t.IsEmpty())
        return 0;
    t.Edit();
    // Loads only the rule for the second commission; the percentage saved with this payment is not
    // replaced by the order's present one.
    LePedido(t.FieldByName(QStringLiteral("CdPedido")).AsInteger(), false);
    edPedido->setEnabled(false);
    cbParcela->clear();
    // The combo gets just the instalment of this payment and is locked. CarregaParcelas would not
    // do here, as it leaves out an instalment whose commission has been paid in full.
    cbParcela->addItem(t.FieldByName(QStringLiteral("CdParcela")).AsString());
    cbParcela->setCurrentIndex(0);
    cbParcela->setEnabled(false);
    // The stored payment is the base for scaling, so changing it later adjusts the commission in
    // proportion.
    m_ultimoValor = t.FieldByName(QStringLiteral("VlPagamento")).AsMoeda();
    Mostra();
    return AbreModal(*this);
}

bool TCadItensComissao::ExcluiPagamento()
{
    TDMPedidos &dm = *DMPedidos;
    dm.AbreComissao(dm.CdItemComissaoAtual);
    TDataSet &t = *dm.TabComissoes;
    // Returns false both when the payment no longer exists and when the clerk declines; the
    // question is not asked for a missing row.
    if (t.IsEmpty() || !Pergunta(MsgConfirmaExclusao))
        return false;
    t.Delete();
    return true;
}

void TCadItensComissao::SaiPedido()
{
    if (!Novo() || !edPedido->isEnabled())
        return;
    // Puts the typed order number into the row, where it is read on the next lines. A blank order
    // reads as zero or less and ends the step without a message, so the field can be left empty.
    Grava();
    TDataSet &t = *DMPedidos->TabComissoes;
    const int pedido = t.FieldByName(QStringLiteral("CdPedido")).AsInteger();
    if (pedido <= 0)
        return;
    LePedido(pedido, false);
    if (!CarregaParcelas()) {
        // Focus is sent back to the order, and the exception is turned into a message by the event
        // filter that called this step.
        edPedido->setFocus();
        throw EErro(MsgSemParcelas);
    }
    SaiParcela();
}

void TCadItensComissao::SaiParcela()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    if (!Editando(t))
        return;
    Grava();
    // No selection is stored as instalment 0. For an existing payment the step ends after this
    // assignment, so its saved values aren't replaced by open balances.
    const int parcela = cbParcela->currentIndex() >= 0 ? cbParcela->currentText().toInt() : 0;
    t.FieldByName(QStringLiteral("CdParcela")) = parcela;
    if (!Novo())
        return;
    QSqlQuery q = ExecutaPreparado(
        QStringLiteral("SELECT DtVencimento,"
                       " SUM(COALESCE(VlParcela, 0) - COALESCE(VlParcelaPaga, 0)),"
                       " SUM(COALESCE(VlComissao, 0) - COALESCE(VlComissaoPaga, 0)),"
                       " SUM(COALESCE(VlComissao2, 0) - COALESCE(VlComissao2Paga, 0))"
                       " FROM ParcPedi WHERE CdPedido = :CdPedido AND CdParcela = :CdParcela GROUP BY DtVencimento"),
        {{QStringLiteral("CdPedido"), t.FieldByName(QStringLiteral("CdPedido")).AsInteger()},
         {QStringLiteral("CdParcela"), parcela}});
    // Proposes what is still open: an instalment of 1000.00 with 400.00 paid gives 600.00, and a
    // commission of 50.00 with 20.00 paid gives 30.00. On a new row this replaces values typed
    // earlier, each time the step runs. When nothing is found the row keeps what it had.
    if (q.next()) {
        t.FieldByName(QStringLiteral("DtPagamento")) = q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toDate());
        const Moeda pago = Moeda::DeVariant(q.value(1));
        t.FieldByName(QStringLiteral("VlPagamento")) = pago.ParaVariant();
        t.FieldByName(QStringLiteral("VlComissao")) = Moeda::DeVariant(q.value(2)).ParaVariant();
        t.FieldByName(QStringLiteral("VlComissao2")) = Moeda::DeVariant(q.value(3)).ParaVariant();
        // Keeps the proposed payment as the base from which SaiValorPago scales the commission.
        m_ultimoValor = pago;
    }
    Mostra();
}

void TCadItensComissao::SaiValorPago()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    if (!Editando(t))
        return;
    Grava();
    const Moeda valor = t.FieldByName(QStringLiteral("VlPagamento")).AsMoeda();
    // Leaving the field without changing the amount must not recompute anything, or a commission
    // typed by hand would be overwritten.
    if (valor == m_ultimoValor)
        return;
    // With 600.00 before, 300.00 now and a commission of 30.00, the commission becomes 15.00. If
    // the last amount was zero there is no proportion to follow, so the commission is left alone
    // and the new amount merely becomes the base.
    if (m_ultimoValor > Moeda()) {
        t.FieldByName(QStringLiteral("VlComissao")) =
            ComissaoProporcional(valor, m_ultimoValor, t.FieldByName(QStringLiteral("VlComissao")).AsMoeda())
                .ParaVariant();
        // The base moves together with the commission. Left at 600.00, the next exit from the
        // field would halve the 15.00 again.
        m_ultimoValor = valor;
        Mostra();
        SaiComissao();
        return;
    }
    m_ultimoValor = valor;
    Mostra();
}

void TCadItensComissao::SaiPagtoCliente()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    // The transfer date is proposed for new payments only; on an existing one, changing the
    // customer's date leaves it as stored.
    if (!Novo())
        return;
    Grava();
    // The left join keeps the order even without a supplier. Day and month then come back null and
    // read as 0, which DataRepasseComissao rejects, so the clerk gets its message and the transfer
    // date stays unchanged.
    QSqlQuery q = ExecutaPreparado(QStringLiteral("SELECT F.DiaPagamentoComissao, F.MesPagamentoComissao"
                                                  " FROM Pedidos P LEFT JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                                                  " WHERE P.CdPedido = :CdPedido"),
                                   {{QStringLiteral("CdPedido"), t.FieldByName(QStringLiteral("CdPedido")).AsInteger()}});
    if (!q.next())
        return;
    QString erro;
    const QDate d = DataRepasseComissao(t.FieldByName(QStringLiteral("DtPagamento")).AsDate(), q.value(0).toInt(),
                                        q.value(1).toInt(), &erro);
    if (!d.isValid()) {
        MostraMensagem(erro, TTipoMensagem::Erro);
        return;
    }
    t.FieldByName(QStringLiteral("DtComissao")) = d;
    Mostra();
}

void TCadItensComissao::SaiComissao()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    if (!Editando(t))
        return;
    Grava();
    Moeda parte;
    // The share follows either the commission or the payment, so both are taken from the row after
    // Grava has stored them. It has no control in this window and is written straight to the row.
    if (ParteVendedor(m_inComissao2, m_pcComissao2, t.FieldByName(QStringLiteral("VlComissao")).AsMoeda(),
                      t.FieldByName(QStringLiteral("VlPagamento")).AsMoeda(), parte))
        t.FieldByName(QStringLiteral("VlComissao2")) = parte.ParaVariant();
    Mostra();
}

void TCadItensComissao::btnOKClick()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    try {
        // The screen is copied once more before Post, because several fields have no exit step of
        // their own and would otherwise not reach the row.
        if (Editando(t)) {
            Grava();
            t.Post();
        }
    } catch (const EErroValidacao &e) {
        // A validation error names its field, so focus goes to the matching control. Both handlers
        // return before m_podeFechar is set, leaving the window open for correction.
        if (QWidget *w = Controle(e.Campo()))
            w->setFocus();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    m_podeFechar = true;
    DMPedidos->TabComissoes->Close();
    done(QDialog::Accepted);
}

void TCadItensComissao::btnCancelaClick()
{
    TDataSet &t = *DMPedidos->TabComissoes;
    // A pending insert or edit is dropped before the table is closed, so nothing half entered
    // remains in the shared module.
    if (Editando(t))
        t.Cancel();
    m_podeFechar = true;
    t.Close();
    done(QDialog::Rejected);
}

void TCadItensComissao::reject()
{
    // QDialog calls reject on Esc; sending it through the cancel handler makes sure the row is
    // cancelled and the table closed there too.
    btnCancelaClick();
}

void TCadItensComissao::closeEvent(QCloseEvent *e)
{
    // Closing from the title bar is ignored until OK or Cancela has finished with the row and set
    // m_podeFechar.
    if (!m_podeFechar)
        e->ignore();
}

bool TCadItensComissao::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *w = qobject_cast<QWidget *>(objeto);
    if (w && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // The three amount fields are marked as decimal for the shared key handling; a key
        // consumed by either helper goes no further.
        const bool decimal = w == edValorPago || w == edComissao || w == edPercentual;
        if (TeclaJanelaEdicao(w, k, decimal, [this] { btnCancelaClick(); }))
            return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && AvancaComEnter(w, k))
            return true;
    }
    if (w && evento->type() == QEvent::FocusOut && m_saidas.contains(w)) {
        // Going to Cancela (or to another window) checks nothing.
        QWidget *destino = QApplication::focusWidget();
        // When FocusOut arrives, Qt already reports the widget that is receiving the focus, which
        // is how a move to Cancela is recognised.
        if (destino != btnCancela && isActiveWindow()) {
            // Steps report problems by throwing EErro, and exceptions must not escape into Qt's
            // event loop, so they end here as a message. The event itself still goes on to the
            // base class.
            try {
                (this->*m_saidas.value(w))();
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
