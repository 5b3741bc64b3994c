#pragma once
// Lists of coded rows shown as "description [code]" after a first "[Nenhuma]".

#include <QString>

class QComboBox;
class TQuery;

// Fills `lista` from `consulta` (reopened and closed) and selects the entry
// whose code is `atual`, else "[Nenhuma]".
void PreencheListaCodigos(QComboBox *lista, TQuery &consulta, const QString &campoCodigo,
                          const QString &campoDescricao, const QString &atual);
// The text between "[" and "]" of the chosen entry; empty for "[Nenhuma]".
QString CodigoDaLista(const QComboBox *lista);
