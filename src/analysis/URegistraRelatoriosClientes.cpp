// The client and product listings of the main menu's report items.

#include "USelClientes.h"

#include "UAbreJanela.h"
#include "UConClientes.h"
#include "URelAniversariantes.h"
#include "URelCadastroProdutos.h"
#include "URelClientesIBGE.h"

#include "shell/UJanelasMenu.h"

// Each callback builds its window as a local, so every opening starts with a new one, destroyed
// once its result has been returned to the menu.
void RegistraRelatoriosClientes()
{
    JanelasMenu::Registra(QStringLiteral("TSelClientes"), [](QWidget *dono, const QVariantList &a) {
        TSelClientes s(dono);
        // The first menu argument goes in as an integer; when the list is empty, value(0) gives an
        // invalid QVariant and toInt() makes it 0.
        return s.Executar(a.value(0).toInt());
    });
    JanelasMenu::Registra(QStringLiteral("TSelPeriodoAniversario"), [](QWidget *dono, const QVariantList &) {
        TSelPeriodoAniversario s(dono);
        return AbreModal(s);
    });
    JanelasMenu::Registra(QStringLiteral("TSelResumoIBGE"), [](QWidget *dono, const QVariantList &) {
        TSelResumoIBGE s(dono);
        return AbreModal(s);
    });
    JanelasMenu::Registra(QStringLiteral("TSelProdutos"), [](QWidget *dono, const QVariantList &a) {
        TSelProdutos s(dono);
        return s.Executar(a.value(0).toInt());
    });
    JanelasMenu::Registra(QStringLiteral("TConClientes"), [](QWidget *dono, const QVariantList &) {
        TConClientes c(dono);
        return AbreModal(c);
    });
}
