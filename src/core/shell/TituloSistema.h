#pragma once
// The system's name as the main window's caption and the about box show it;
// kept apart so the about box needs nothing of the main window.

#include <QString>

inline QString TituloSistema()
{
    return QStringLiteral("Módulo Korvane - Controle de Pedidos e Comissões");
}
