/*
 * Ties two window names to openers that build the window as a local object, run it modally and
 * return that result; the goals register their own entries.
 */
#include "UConsultasGerenciais.h"

#include "UAbreJanela.h"
#include "UConVendas.h"
#include "UConVendasGrafico.h"
#include "UMetas.h"
#include "shell/UJanelasMenu.h"

void RegistraConsultasGerenciais()
{
    RegistraMetas();
    JanelasMenu::Registra(QStringLiteral("TConVendas"), [](QWidget *dono, const QVariantList &) {
        TConVendas j(dono);
        return AbreModal(j);
    });
    JanelasMenu::Registra(QStringLiteral("TConVendasGrafico"), [](QWidget *dono, const QVariantList &) {
        TConVendasGrafico j(dono);
        return AbreModal(j);
    });
}
