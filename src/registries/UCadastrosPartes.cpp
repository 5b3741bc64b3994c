#include "UCadastrosPartes.h"

#include "URegistraCadastros.h"
#include "URepresentantes.h"
#include "UTabelasGerais.h"
#include "UTransportadoras.h"

void RegistraCadastrosPartes()
{
    RegistraBrowseEEscolha<TBrwRepresentantes>(QStringLiteral("TBrwRepresentantes"));
    RegistraBrowseEEscolha<TBrwTransportadoras>(QStringLiteral("TBrwTransportadoras"));
    RegistraBrowseEEscolha<TBrwGrupoEmpresa>(QStringLiteral("TBrwGrupoEmpresa"));
    RegistraBrowseEEscolha<TBrwMoedas>(QStringLiteral("TBrwMoedas"));
    RegistraBrowseEEscolha<TBrwFeriados>(QStringLiteral("TBrwFeriados"));
    RegistraBrowseEEscolha<TBrwRecursos>(QStringLiteral("TBrwRecursos"));
    RegistraBrowseEEscolha<TBrwNaturezasCarga>(QStringLiteral("TBrwNaturezasCarga"));
    RegistraBrowseEEscolha<TBrwEspeciesCarga>(QStringLiteral("TBrwEspeciesCarga"));
    // The toolbar's "Novo" of the agents: the module lives around one entry.
    JanelasMenu::RegistraModulo(QStringLiteral("TDMRepresentantes"), [](QObject *dono) -> std::unique_ptr<QObject> {
        auto dm = std::make_unique<TDMRepresentantes>(dono);
        DMRepresentantes = dm.get();
        return dm;
    });
    JanelasMenu::Registra(QStringLiteral("TCadRepresentantes.Incluir"), [](QWidget *dono, const QVariantList &) {
        bool criou = false;
        TDMRepresentantes *dm = ModuloCadastro(DMRepresentantes, dono, &criou);
        int r = 0;
        {
            TCadRepresentantes janela(dono);
            r = janela.Incluir();
        }
        if (criou)
            delete dm;
        return r == TBrwPadrao::mrOk ? 1 : 0;
    });
}
