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

    // The pages; a large set's lines are made ahead on other threads
    // (TLinhasAdiante) while this one lays them out.
    std::shared_ptr<const TPaginasRelatorio> Prepara(TDataSet &dados) override;
    TAjusteAdiante Adiante;

private:
    void MontaBandas();
    int InNumeracao = 0;
    Moeda m_qtRepresentada, m_qtVendedor;
    TCamposLidos m_campos{qVendas};
    // The quantity mask, read once per report.
    TFormatoNumero m_quantidade;
    TRelVendasSintetico::TQuebra m_gRepresentada, m_gVendedor;
    // A detail line as it prints: its quantity and its texts.
    struct TLinhaImpressa {
        Moeda Qt;
        QString Numero, Data, Cliente, Quantidade, Produto, Observacoes;
    };
    // Makes the lines of one cursor's current row (its fields found once).
    class TFazLinha {
    public:
        TFazLinha(const TRelVendasSinteticoProdutos &r, TDataSet &dados);
        void operator()(TLinhaImpressa &l);

    private:
        const TRelVendasSinteticoProdutos &r;
        TField *m_numero, *m_data, *m_cliente, *m_fantasia, *m_cdCliente, *m_qt, *m_produto, *m_observacoes;
        TTextoDia m_dia;
    };
    TLinhaDaVez<TLinhaImpressa, TFazLinha> m_impressa;
};
