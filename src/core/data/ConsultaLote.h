#pragma once
// A read-only query for reports of hundreds of thousands of rows. The rows
// are read straight from the driver's result: integers, amounts and texts
// parsed in place, every other column converted by the driver once per
// distinct value. The fields hold the same types and values a TQuery of the
// same statement holds.

#include "data/DataSet.h"

class TConsultaLote : public TDataSet {
    Q_OBJECT
public:
    explicit TConsultaLote(QObject *dono = nullptr) : TDataSet(dono) {}

    QString SQL;
    TParametros Parametros;
    // Columns the rows are put in order by once read, each ascending with
    // nulls last as ORDER BY puts them. Whole numbers, amounts and dates
    // only: a text's order is the server's collation, not known here. A
    // sort of a few numbers here costs far less than the server's sort of
    // whole rows.
    QStringList Ordem;

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;

private:
    void Ordena(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) const;
};
