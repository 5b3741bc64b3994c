#pragma once
// Lists of coded rows shown as "description [code]" after a first "[Nenhuma]",
// and the composition row of a group or an input.

#include <QString>

class QComboBox;
class TQuery;

// Fills `lista` from `consulta` (reopened and closed) and selects the entry
// whose code is `atual`, else "[Nenhuma]".
void PreencheListaCodigos(QComboBox *lista, TQuery &consulta, const QString &campoCodigo,
                          const QString &campoDescricao, const QString &atual);
// The text between "[" and "]" of the chosen entry; empty for "[Nenhuma]".
QString CodigoDaLista(const QComboBox *lista);

// A composition row (InsumosGrupos, InsumosInsumos): the component's
// reference, description, cost and the row's total (to four places) as
// calculated fields, and the check before posting: a component and a
// quantity above 0.
void PreparaLinhaComposicao(TQuery &tabela, const QString &campoInsumo);
