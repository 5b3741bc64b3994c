// The order sheet's layouts beyond the standard one, put in the layout
// choice's table, and the choice on the order browse's menu entry. Kept apart
// from URelPedidoExcel so that unit includes none of the layouts built on it.

#include "order-output/URelPedidoExcel.h"

#include "order-output/URelPedidoExcelKolbrant.h"
#include "order-output/URelPedidoExcelOstravel.h"
#include "orders/UDamPedidos.h"
#include "shell/UJanelasMenu.h"

#include <memory>

void RegistraPedidoExcel()
{
    RegistraLayoutPlanilha(1, [](QWidget *dono) {
        ExportaPlanilha(RelPedidoExcelKolbrant, dono, [](TRelPedidoExcelKolbrant &j) { j.ExportarPedido(); });
    });
    RegistraLayoutPlanilha(2, [](QWidget *dono) {
        ExportaPlanilha(RelPedidoExcelOstravel, dono, [](TRelPedidoExcelOstravel &j) { j.ExportarPedido(); });
    });
    JanelasMenu::Registra(QStringLiteral("TRelPedidoExcel.ExportarExcel"), [](QWidget *dono, const QVariantList &a) {
        std::unique_ptr<TDMPedidos> proprio;
        if (!DMPedidos)
            proprio = std::make_unique<TDMPedidos>();
        ExportarExcel(dono, a.value(0).toInt(), a.value(1, QStringLiteral("F")).toString());
        return 0;
    });
}
