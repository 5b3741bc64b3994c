#pragma once
// The items given as a bonus or taken as an exchange in the orders of a
// period, per order and product, with their gross values, a total per kind
// and a grand total.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

class TRelBonificacoesTrocas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelBonificacoesTrocas(QObject *dono = nullptr);
    ~TRelBonificacoesTrocas() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(const TFiltroVendas &Filtro, TParametros &Parametros);

    TQuery qVendas;
    TRelRotulo *QRTipo, *QRTotalQtde, *QRTotalValor, *QRTotalQtde2, *QRTotalValor2;

private:
    void MontaBandas();
    Moeda m_qtTipo, m_vlTipo, m_qtTotal, m_vlTotal;
};

// Registers the report with the order-report filter.
void RegistraRelatorioBonificacoes();
