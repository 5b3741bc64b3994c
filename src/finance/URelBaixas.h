#pragma once
// The settlements of payable or receivable titles made in a period, one
// line per settlement, grouped by the title's collection type, with the
// count and the settled amounts at the end.

#include "URelTitulos.h"
#include "data/DataSet.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "report/URelPadrao.h"

#include <QDateTime>
#include <QStringList>


class TRelBaixas : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelBaixas(QObject *dono = nullptr);
    ~TRelBaixas() override;

    // Takes the kind, the name choice, the period and the codes of the
    // filter; neither the CNPJ root nor the collection.
    void Imprimir(const QStringList &Cabecalho, const TFiltroTitulos &Filtro);
    // Lays the report out and reads its rows; false when there are none.
    bool Monta(const QStringList &Cabecalho, const TFiltroTitulos &Filtro);
    static QString Sql(const TFiltroTitulos &Filtro, TParametros &Parametros);

    TQuery qBaixas;

private:
    int m_quantidade = 0;
    Moeda m_baixa, m_baixado;
    TRelRotulo *m_rotuloParte = nullptr;
};
