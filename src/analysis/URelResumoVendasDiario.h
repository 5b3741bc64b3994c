#pragma once
// One line per day of the period with the number of orders closed that
// day, the quantity sold and the net value, and the period's totals.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

class TRelResumoVendasDiario : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelResumoVendasDiario(QObject *dono = nullptr);
    ~TRelResumoVendasDiario() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(const TFiltroVendas &Filtro, TParametros &Parametros);

    TQuery qVendas;

private:
    int m_pedidos = 0;
    Moeda m_quantidade, m_liquido;
};
