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

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
};
