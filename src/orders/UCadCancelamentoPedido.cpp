/*
 * Puts an order header into the cancelled status, or shows a stored cancellation. Both entries
 * registered at the end go through NoPedido, which settles the data module and the current order,
 * then build the window and call Cancelar or Consultar. The boxes are bound to DM.TabPedidos, so
 * that dataset carries the state: Cancelar puts it in edit and sets the status, the boxes fill in
 * the rest, OK checks the reason and posts, and Cancela drops the edit. The header has to be
 * opened before the window is shown, and the destructor closes it again.
 */
#include "orders/UCadCancelamentoPedido.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

const QString TCadCancelamentoPedido::MsgConfirma = QStringLiteral("Deseja realmente cancelar ?");

TCadCancelamentoPedido::TCadCancelamentoPedido(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadCancelamentoPedido"), QStringLiteral("Cancelamento da Proposta/Pedido")),
      DM(dm)
{
    TDataSet *p = DM.TabPedidos;
    DBDateDtCancelamento = new TDBDate(this);
    DBDateDtCancelamento->SetDataSource(p);
    DBDateDtCancelamento->SetDataField(QStringLiteral("DtCancelamento"));
    DBDateDtCancelamento->CancelButton = btnCancela;
    Nomeia(DBDateDtCancelamento, QStringLiteral("DtCancelamento"));
    DBEditCdMotivo = Edit(p, QStringLiteral("CdMotivoCancelamento"), false, false, 70);
    DBEditDsMotivo = Edit(p, QStringLiteral("DsMotivoCancelamento"));
    DBEditDsMotivo->SetReadOnly(true);
    DBEditDsMotivo->setFocusPolicy(Qt::NoFocus);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Consulta Motivos"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    DBMemoDsCancelamento = Memo(this, p, QStringLiteral("DsCancelamento"));
    Nomeia(DBMemoDsCancelamento, QStringLiteral("DsCancelamento"));

    auto *g = new QGridLayout;
    auto *lbData = new QLabel(QStringLiteral("Dt. Cancelamento"), this);
    lbData->setBuddy(DBDateDtCancelamento);
    g->addWidget(lbData, 0, 0);
    auto *hd = new QHBoxLayout;
    hd->addWidget(DBDateDtCancelamento);
    hd->addStretch();
    g->addLayout(hd, 0, 1);
    auto *lbMotivo = new QLabel(QStringLiteral("Motivo Bloqueio"), this);
    lbMotivo->setBuddy(DBEditCdMotivo);
    g->addWidget(lbMotivo, 1, 0);
    auto *hm = new QHBoxLayout;
    hm->addWidget(DBEditCdMotivo);
    hm->addWidget(SpeedButton1);
    hm->addWidget(DBEditDsMotivo, 1);
    g->addLayout(hm, 1, 1);
    auto *lbObs = new QLabel(QStringLiteral("Observações"), this);
    lbObs->setBuddy(DBMemoDsCancelamento);
    g->addWidget(lbObs, 2, 0, Qt::AlignTop);
    g->addWidget(DBMemoDsCancelamento, 2, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g, 1);
    l->addLayout(botoes);
    resize(520, 280);
    setTabOrder(DBDateDtCancelamento, DBEditCdMotivo);
    setTabOrder(DBEditCdMotivo, DBMemoDsCancelamento);
    setTabOrder(DBMemoDsCancelamento, btnOK);
    setTabOrder(btnOK, btnCancela);

    // No F2 here: the reasons are looked up through the button only.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    Saida(DBEditCdMotivo, [this] { DBEditCdMotivoExit(); });
}

// Undoes an edit that is still pending when the window goes away, so no half-made cancellation
// stays in the module's dataset. DM is a reference and must outlive the window.
TCadCancelamentoPedido::~TCadCancelamentoPedido()
{
    TDataSet &p = *DM.TabPedidos;
    if (p.State() == TEstadoDataSet::dsEdit || p.State() == TEstadoDataSet::dsInsert)
        p.Cancel();
    p.Close();
}

bool TCadCancelamentoPedido::AbreCabecalho()
{
    DM.AbrePedido();
    return !DM.TabPedidos->IsEmpty();
}

int TCadCancelamentoPedido::Cancelar()
{
    // The question comes before anything is opened, so a No leaves the dataset untouched.
    if (!Pergunta(MsgConfirma))
        return 0;
    if (!AbreCabecalho())
        return 0;
    DM.TabPedidos->Edit();
    // Status 2 is set in the edit buffer before the window opens and is saved by the Post in
    // btnOKClick. Cancela, or the destructor, drops it together with the date and reason.
    DM.TabPedidos->FieldByName(QStringLiteral("InStatus")) = 2;
    return AbreModal(*this) == QDialog::Accepted ? 1 : 0;
}

void TCadCancelamentoPedido::Consultar()
{
    if (!AbreCabecalho())
        return;
    // The dataset is not put in edit here, and with the inputs, the lookup and OK disabled,
    // Cancela is left to end the window; its handler then finds no edit to undo.
    for (QWidget *w : std::initializer_list<QWidget *>{DBDateDtCancelamento, DBEditCdMotivo, DBMemoDsCancelamento,
                                                        SpeedButton1, btnOK})
        w->setEnabled(false);
    AbreModal(*this);
}

void TCadCancelamentoPedido::DBEditCdMotivoExit()
{
    const TField &f = DM.TabPedidos->FieldByName(QStringLiteral("CdMotivoCancelamento"));
    // The reason is optional: a blank passes without being looked up.
    if (f.IsNull() || f.AsString().trimmed().isEmpty())
        return;
    // Without a parameter module no code can be confirmed, so a filled one is refused just like an
    // unknown one.
    if (!DMParametros || !DMParametros->ExisteMotivoBloqueio(f.AsInteger()))
        throw EErroValidacao(QStringLiteral("CdMotivoCancelamento"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Motivo")}));
}

void TCadCancelamentoPedido::SpeedButton1Click()
{
    const int cd = EscolheChave(QStringLiteral("TBrwMotivosBloqueio"), this);
    if (cd <= 0)
        return;
    TDataSet &p = *DM.TabPedidos;
    if (p.State() != TEstadoDataSet::dsEdit && p.State() != TEstadoDataSet::dsInsert)
        p.Edit();
    p.FieldByName(QStringLiteral("CdMotivoCancelamento")) = cd;
    DBEditCdMotivo->setFocus();
    Tenta([this] { DBEditCdMotivoExit(); });
}

void TCadCancelamentoPedido::btnOKClick()
{
    TDataSet &p = *DM.TabPedidos;
    const bool editando = p.State() == TEstadoDataSet::dsEdit || p.State() == TEstadoDataSet::dsInsert;
    // The reason is checked again before Post, so a code refused on leaving the box cannot be
    // saved through OK. If either step fails the window stays open with the edit pending.
    if (editando && !Tenta([this, &p] {
            DBEditCdMotivoExit();
            p.Post();
        }))
        return;
    PodeFechar = true;
    done(QDialog::Accepted);
}

void TCadCancelamentoPedido::btnCancelaClick()
{
    TDataSet &p = *DM.TabPedidos;
    if (p.State() == TEstadoDataSet::dsEdit || p.State() == TEstadoDataSet::dsInsert)
        p.Cancel();
    PodeFechar = true;
    done(QDialog::Rejected);
}

namespace {
// The module the opener holds, or one made for the call; the order is the
// argument, else the module's current one.
template <class F>
int NoPedido(const QVariantList &a, F &&f)
{
    // Declared at this level so that a module made for the call lives until f returns; the window
    // built inside f uses it up to its destructor.
    std::unique_ptr<TDMPedidos> proprio;
    if (!DMPedidos)
        proprio = std::make_unique<TDMPedidos>();
    // Read after the possible creation: this relies on the TDMPedidos constructor setting
    // DMPedidos.
    TDMPedidos &dm = *DMPedidos;
    // With the argument 57, CdPedidoAtual becomes 57 and stays so in a module the opener already
    // held; an empty list keeps the current order.
    if (!a.isEmpty())
        dm.CdPedidoAtual = a.value(0).toInt();
    return f(dm);
}
} // namespace

void RegistraCancelamentoPedido()
{
    JanelasMenu::Registra(QStringLiteral("TCadCancelamentoPedido.Cancelar"), [](QWidget *dono, const QVariantList &a) {
        return NoPedido(a, [dono](TDMPedidos &dm) {
            TCadCancelamentoPedido j(dono, dm);
            return j.Cancelar();
        });
    });
    JanelasMenu::Registra(QStringLiteral("TCadCancelamentoPedido.Consultar"), [](QWidget *dono, const QVariantList &a) {
        return NoPedido(a, [dono](TDMPedidos &dm) {
            TCadCancelamentoPedido j(dono, dm);
            j.Consultar();
            return 0;
        });
    });
}
