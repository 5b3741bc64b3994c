#pragma once
// Layout 1 of the order sheet: a flat order form with a short own-firm
// header, the order and client block, one row per item with its colours,
// quantity and value totals, and the observations.

#include "order-output/URelPedidoExcel.h"

class TRelPedidoExcelKolbrant : public TRelPedidoExcelBase {
    Q_OBJECT
public:
    explicit TRelPedidoExcelKolbrant(QWidget *dono);
    void ExportarPedido();

protected:
    void Celulas() override;
};

extern TRelPedidoExcelKolbrant *RelPedidoExcelKolbrant;
