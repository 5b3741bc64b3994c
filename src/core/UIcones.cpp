/*
 * Loads icons from embedded images; the program's own holds two sizes for Qt to choose from.
 */
#include "UIcones.h"

QIcon IconePrograma()
{
    QIcon icone;
    icone.addFile(QStringLiteral(":/icones/korvane-32.png"), QSize(32, 32));
    icone.addFile(QStringLiteral(":/icones/korvane.png"), QSize(256, 256));
    return icone;
}

QIcon IconeEmail() { return QIcon(QStringLiteral(":/icones/email.png")); }
