#pragma once
// The represented-firm list that the commission control and the current
// account filter by: both windows include this unit, so neither includes the
// other for it.

class QComboBox;

// Fills a list with "[Todas]" and every represented firm that has orders,
// as "trade name [code]" (the code also as the entry's data).
void CarregaRepresentadasComPedidos(QComboBox *lista);
