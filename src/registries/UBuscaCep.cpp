/*
 * Looks up one postal code by its bare digits, so "89010-000" is bound as "89010000".
 */
#include "UBuscaCep.h"

#include "data/Sql.h"

#include <QSqlQuery>

QString SoDigitosCep(const QString &Texto)
{
    QString r;
    for (const QChar c : Texto)
        if (c.isDigit())
            r += c;
    return r;
}

bool BuscaCep(const QString &CdCep, QString &DsLogradouro, QString &DsBairro, QString &CdCidade)
{
    // A code may have several rows; the fixed order makes repeated calls take the same one, that
    // of the lowest city code.
    QSqlQuery q = Executa(QStringLiteral("SELECT DsLogradouro, DsBairro, CdCidade, DsTipo FROM Ceps"
                                         " WHERE CdCep = :CdCep ORDER BY CdCidade, DsLogradouro LIMIT 1"),
                          {{QStringLiteral("CdCep"), SoDigitosCep(CdCep)}});
    if (!q.next())
        return false;
    if (!q.value(3).toString().trimmed().isEmpty()) {
        DsLogradouro = q.value(0).toString();
        DsBairro = q.value(1).toString();
    }
    CdCidade = q.value(2).toString().trimmed();
    return true;
}
