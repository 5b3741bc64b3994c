#pragma once
// A registry's browse offered to the main menu and as a picker at once.

#include "URegistroJanelas.h"

template <class TBrw>
void RegistraBrowseEEscolha(const QString &nome)
{
    RegistraBrowse<TBrw>(nome);
    RegistraEscolha<TBrw>(nome);
}
