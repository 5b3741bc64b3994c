#pragma once
// Interface words that windows take as captions instead of fixed texts.
// Filled once, in Portuguese, by the login window before any browse exists.

#include <QString>

namespace Idiomas {

extern QString Localizar;         // label of the incremental search box
extern QString Incluir;           // include button
extern QString Alterar;           // alter button
extern QString Excluir;           // delete button
extern QString Fechar;            // close button, browse and single pick
extern QString SelecionarFechar;  // close button, multiple pick

} // namespace Idiomas

void CarregaIdiomas();

// Qt's own dialogs and buttons (print, file chooser, standard buttons) in
// Brazilian Portuguese, from the Qt translations the system installs
// (Debian's qt6-translations-l10n), with the program's own words for the
// file chooser's entry kinds, which those lack. False when the system's are
// not found: the dialogs then stay mostly in English.
bool InstalaTraducoesQt();
