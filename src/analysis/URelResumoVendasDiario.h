#pragma once
// One line per day of the period with the number of orders closed that
// day, the quantity sold and the net value, and the period's totals.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QDateTime>
#include <QList>
#include <utility>

class TRelResumoVendasDiario : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelResumoVendasDiario(QObject *dono = nullptr);
    ~TRelResumoVendasDiario() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(const TFiltroVendas &Filtro, TParametros &Parametros);
    // The setting the statement runs with, for its transaction only.
    static const char *Ajuste();
    // The period in the parts the statement reads one by one: each from
    // its start to its end (that second whole), the ends as the period's.
    static QList<std::pair<QDateTime, QDateTime>> Partes(const QDateTime &inicio, const QDateTime &fim);

    TQuery qVendas;

private:
    int m_pedidos = 0;
    Moeda m_quantidade, m_liquido;
};
