/*
 * Makes the country, region, state and city browses openable by name; each text is the key by
 * which a caller finds them.
 */
#include "UCadastrosGeografia.h"

#include "UCidades.h"
#include "UEstados.h"
#include "UPaises.h"
#include "URegioes.h"
#include "URegistroJanelas.h"

void RegistraCadastrosGeografia()
{
    RegistraBrowse<TBrwPaises>(QStringLiteral("TBrwPaises"));
    RegistraBrowse<TBrwRegioes>(QStringLiteral("TBrwRegioes"));
    RegistraBrowse<TBrwEstados>(QStringLiteral("TBrwEstados"));
    RegistraBrowse<TBrwCidades>(QStringLiteral("TBrwCidades"));
}
