#pragma once
// The order print windows offered to the rest of the program: each layout's
// entry in the table of openers, so that every window that prints an order
// (main window, order browse, deliveries, price calculation) reaches the
// layout that the configured order format names.

#include <QString>

// Registers the order layouts. Formats whose window is not part of the
// program yet answer with a message instead of printing nothing.
void RegistraImpressaoPedidos();

// The message of a format without its print window.
QString MsgFormatoSemImpressao(int formato);
