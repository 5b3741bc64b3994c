/*
 * Edits, adds or deletes a single row of the module's grid dataset, with the size picked from a
 * combo box; the current keys in TDMPedidos must be set first.
 */
#pragma once
// One size-and-colour row of an order line's grid.

#include "orders/UJanelaPedido.h"

class QComboBox;
class TDMPedidos;

class TCadGradePedido : public TJanelaPedido {
    Q_OBJECT
public:
    TCadGradePedido(QWidget *dono, TDMPedidos &dm);
    ~TCadGradePedido() override;
    int NovoItemGrade();
    int AlteraItemGrade(bool DisableControls = false);
    void ExcluiItemGrade();
    QComboBox *cbGrade;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

private:
    void PreencheTamanhos();
    TDMPedidos &DM;
};
