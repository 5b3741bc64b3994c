#pragma once
// Cancelling a quote or order: its status becomes cancelled with the date,
// reason and remarks the user gives; the same window shows them again,
// read-only, for an order already cancelled. Works on the order header of
// the module's current order.

#include "orders/UJanelaPedido.h"

class QPlainTextEdit;
class QToolButton;
class TDBDate;
class TDMPedidos;

class TCadCancelamentoPedido : public TJanelaPedido {
    Q_OBJECT
public:
    TCadCancelamentoPedido(QWidget *dono, TDMPedidos &dm);
    ~TCadCancelamentoPedido() override;

    // Asks first; 1 when the cancellation was saved with OK, else 0.
    int Cancelar();
    // Shows the stored cancellation; only Cancela closes it.
    void Consultar();

    // Leaving the reason box: an unknown reason is refused.
    void DBEditCdMotivoExit();
    void SpeedButton1Click();

    TDBDate *DBDateDtCancelamento;
    TCustomDBEdit *DBEditCdMotivo, *DBEditDsMotivo;
    QPlainTextEdit *DBMemoDsCancelamento;
    QToolButton *SpeedButton1;

    static const QString MsgConfirma;  // "Deseja realmente cancelar ?"

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

private:
    // Opens the current order's header; false when it does not exist.
    bool AbreCabecalho();
    TDMPedidos &DM;
};

// Registers the cancellation entries in the menu map.
void RegistraCancelamentoPedido();
