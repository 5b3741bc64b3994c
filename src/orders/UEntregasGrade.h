#pragma once
// The delivery windows' grids: the columns of items, deliveries and
// installments, a dataset copied into a grid, and the grid's keys.

#include <QList>
#include <QString>

#include <utility>

class QEvent;
class QTableWidget;
class TDataSet;
class TField;

namespace EntregasGrade {
using TColunas = QList<std::pair<const char *, const char *>>;

extern const TColunas ColunasItens;
extern const TColunas ColunasEntregas;
extern const TColunas ColunasParcelas;
// Columns of the installments grid the user edits in place.
bool ColunaEditavel(int c);

QString FormatoQuantidade();
// A field as its grid column shows it.
QString Texto(const TField &f);
void PreparaGrade(QTableWidget *g, const TColunas &colunas);
// Copies the dataset's rows into the grid; the dataset returns to its row.
void Preenche(QTableWidget *g, TDataSet &ds, const TColunas &colunas);
// Enter in a grid moves to the next column, wrapping to the first; the
// mouse wheel moves the current row (forward up, backward down).
bool TeclaGrade(QTableWidget *g, QEvent *evento);
} // namespace EntregasGrade
