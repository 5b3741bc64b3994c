// The sales consultations' windows registered with the main menu. This unit
// sits above the consultations it opens, which include none of it.

#include "UAbreJanela.h"
#include "UConVendasComum.h"
#include "UConVendasMix.h"
#include "UConVendasPedidos.h"
#include "shell/UJanelasMenu.h"

void RegistraConsultasVendas()
{
    // The menu's item and the client browse pass (client, false), the order
    // entry (its client, true).
    const TAbreJanela pedidos = [](QWidget *dono, const QVariantList &a) {
        TConVendasPedidos janela(dono);
        return janela.Executa(a.value(0, 0).toInt(), a.value(1, false).toBool());
    };
    JanelasMenu::Registra(QStringLiteral("TConVendasPedidos"), pedidos);
    JanelasMenu::Registra(QStringLiteral("TConVendasPedidos.Executa"), pedidos);
    JanelasMenu::Registra(QStringLiteral("TConVendasPocket"), [](QWidget *dono, const QVariantList &) {
        TConVendasPocket janela(dono);
        return AbreModal(janela);
    });
    JanelasMenu::Registra(QStringLiteral("TConVendasProdutos"), [](QWidget *dono, const QVariantList &) {
        TConVendasProdutos janela(dono);
        return AbreModal(janela);
    });
    JanelasMenu::Registra(QStringLiteral("TConVendasMix"), [](QWidget *dono, const QVariantList &) {
        TConVendasMix janela(dono);
        return AbreModal(janela);
    });
}
