#pragma once
// Order layout 6: the compact order on A4 portrait. A short own-firm
// header beside a low logo, a strip with the order's three numbers and the
// issue date on every page, the client block, one line per item with
// quantity, unit, price, discounts and total, a totals line with the
// quantity and its unit, and the payment term, transport and remarks.

#include "order-output/URelPedidoBlocos.h"

class TRelPedidoRetrato3 : public TRelPedidoBlocos {
    Q_OBJECT
public:
    explicit TRelPedidoRetrato3(QObject *Dono = nullptr);
    ~TRelPedidoRetrato3() override;

    // The entry: prints the current order of the orders module and returns
    // when the preview has closed.
    void ImprimirPedido();

    TRelBanda *QRBand1, *ChildBandHeader, *QRGroup1, *ChildBand1, *QRSubDetail1, *QRBandTotal, *ChildBandFooter,
        *ChildBandObs;
    TRelImagem *QRImage1;
    TBlocoEmpresa BlocoEmpresa;  // the own firm, without registration line
    TRelRotulo *QRPedidoInterno, *QREmissao, *QRPedidoFabrica, *QRPedidoCliente;
    TRelRotulo *QRItem, *QRReferencia, *QRQuantidade, *QRUnidade, *QRPreco, *QRDescontos, *QRTotalItem;
    TRelMemo *QRDescricao;
    TRelRotulo *QRUnidadeTotal;

    QString Unidade;  // the first unit met in the order

protected:
    void PreencheCabecalho() override;

private:
    void MontaPagina();
    void CabecalhoPagina();
    void DetalheItem();
};

extern TRelPedidoRetrato3 *RelPedidoRetrato3;
