#include "UCadastrosGeografia.h"

#include "UCidades.h"
#include "UEstados.h"
#include "UPaises.h"
#include "URegioes.h"
#include "shell/UJanelasMenu.h"

namespace {
template <class TBrw>
void RegistraBrowse(const QString &nome)
{
    JanelasMenu::Registra(nome, [](QWidget *dono, const QVariantList &args) {
        TBrw janela(dono);
        const bool alterar = args.value(0, true).toBool();
        const bool multipla = args.value(1, false).toBool();
        janela.Executa(alterar, multipla);
        return 0;
    });
}
} // namespace

void RegistraCadastrosGeografia()
{
    RegistraBrowse<TBrwPaises>(QStringLiteral("TBrwPaises"));
    RegistraBrowse<TBrwRegioes>(QStringLiteral("TBrwRegioes"));
    RegistraBrowse<TBrwEstados>(QStringLiteral("TBrwEstados"));
    RegistraBrowse<TBrwCidades>(QStringLiteral("TBrwCidades"));
}
