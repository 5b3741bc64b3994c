#pragma once
// The program's own icons, drawn while building and compiled in as
// resources; none comes from the desktop's theme.

#include <QIcon>

// The program's icon: every window's, the about box's picture.
QIcon IconePrograma();
// The preview's e-mail button.
QIcon IconeEmail();
