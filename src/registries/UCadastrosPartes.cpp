/*
 * Registers the browses of agents, carriers and related tables both as windows and as pickers, and
 * adds entries that open single edit forms directly. Those entries turn the form's result into 1
 * for a confirmed change and 0 otherwise. Forms need their data module alive around them, so each
 * entry either borrows an existing module or arranges one for the duration of the call.
 */
#include "UCadastrosPartes.h"

#include "URegistraCadastros.h"
#include "UPessoasContato.h"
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
    // The contact persons of a party window: Incluir (origin letter, DDD,
    // party key), Alterar (person, read-only), Excluir (person).
    JanelasMenu::Registra(QStringLiteral("TCadPessoasContato.Incluir"), [](QWidget *dono, const QVariantList &a) {
        int r = 0;
        // The form exists just inside the callback, so its result is carried out through r, which
        // stays 0 if the callback does not run.
        ComPessoaContato(dono, 0, [&](TCadPessoasContato &cad) {
            const QString origem = a.value(0).toString();
            // An empty origin becomes a null QChar, because at(0) on an empty text is out of
            // range.
            r = cad.Incluir(origem.isEmpty() ? QChar() : origem.at(0), a.value(1).toString(), a.value(2).toInt());
        });
        return r == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadPessoasContato.Alterar"), [](QWidget *dono, const QVariantList &a) {
        int r = 0;
        ComPessoaContato(dono, a.value(0).toInt(), [&](TCadPessoasContato &cad) { r = cad.Alterar(a.value(1).toBool()); });
        return r == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadPessoasContato.Excluir"), [](QWidget *dono, const QVariantList &a) {
        bool r = false;
        ComPessoaContato(dono, a.value(0).toInt(), [&](TCadPessoasContato &cad) { r = cad.Excluir(); });
        return r ? 1 : 0;
    });
    // The toolbar's "Novo" of the agents: the module lives around one entry.
    JanelasMenu::RegistraModulo(QStringLiteral("TDMRepresentantes"), [](QObject *dono) -> std::unique_ptr<QObject> {
        auto dm = std::make_unique<TDMRepresentantes>(dono);
        // The global is a plain pointer for the forms to find; ownership goes to the caller with
        // the returned unique_ptr.
        DMRepresentantes = dm.get();
        return dm;
    });
    JanelasMenu::Registra(QStringLiteral("TCadRepresentantes.Incluir"), [](QWidget *dono, const QVariantList &) {
        bool criou = false;
        TDMRepresentantes *dm = ModuloCadastro(DMRepresentantes, dono, &criou);
        int r = 0;
        {
            // The form must be gone before the module is deleted, hence the block. The module is
            // deleted only if this call created it.
            TCadRepresentantes janela(dono);
            r = janela.Incluir();
        }
        if (criou)
            delete dm;
        return r == TBrwPadrao::mrOk ? 1 : 0;
    });
}
