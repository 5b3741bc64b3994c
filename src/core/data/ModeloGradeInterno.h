#pragma once
// Helpers the grid model's source files share; not for use elsewhere.

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ModeloGradeInterno {
QString Junta(const QStringList &partes, const char *separador);

// How many columns a result has, without the driver's round trips.
int ColunasDoResultado(const QSqlQuery &q);

// Rows are read one beyond what is wanted, to know whether more follow;
// true when they do, and the extra row is dropped.
template <typename T>
bool Corta(QVector<T> &lidas, int quer)
{
    if (lidas.size() <= quer)
        return false;
    lidas.resize(quer);
    return true;
}
} // namespace ModeloGradeInterno
