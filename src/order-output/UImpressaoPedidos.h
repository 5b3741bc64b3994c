#pragma once
// The order print windows offered to the rest of the program: each layout's
// entry in the table of openers, so that every window that prints an order
// (main window, order browse, deliveries, price calculation) reaches the
// layout that the configured order format names, and the quote its own.

#include <QString>

// Registers the order layouts 0 to 6 and the quote.
void RegistraImpressaoPedidos();
