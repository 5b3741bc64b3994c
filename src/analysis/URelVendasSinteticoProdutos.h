#pragma once
// The synthetic sales report by product: the order lines of the synthetic
// report with their quantity, a product name and the order's observations,
// grouped by represented firm and agent on request, with quantity totals.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "URelVendasSintetico.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

class TRelVendasSinteticoProdutos : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelVendasSinteticoProdutos(QObject *dono = nullptr);
    ~TRelVendasSinteticoProdutos() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);

    TConsultaPartes qVendas;

private:
    void MontaBandas();
    int InNumeracao = 0;
    Moeda m_qtRepresentada, m_qtVendedor;
    TCamposLidos m_campos{qVendas};
    // The quantity mask, read once per report.
    TFormatoNumero m_quantidade;
    TTextoDia m_textoDia;
    TRelVendasSintetico::TQuebra m_gRepresentada, m_gVendedor;
};
