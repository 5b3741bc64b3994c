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
