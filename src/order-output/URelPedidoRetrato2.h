#pragma once
// Order layout 5: the standard order on A4 portrait. Own firm beside the
// logo with the order number and issue date, client and represented-firm
// boxes, one line per item with unit, reference, prices, discount chain
// and IPI, a colour and size line under each item when the installation
// orders in sizes, totals, conditions, transport, addresses and remarks.

#include "order-output/URelPedidoBlocos.h"

#include <QHash>
#include <optional>

class TRelPedidoRetrato2 : public TRelPedidoBlocos {
    Q_OBJECT
public:
    explicit TRelPedidoRetrato2(QObject *Dono = nullptr);
    ~TRelPedidoRetrato2() override;

    // The entry: prints the current order of the orders module and returns
    // when the preview has closed.
    void ImprimirPedido();

    TRelBanda *QRBand1, *ChildBandHeader, *QRGroup1, *ChildBand1, *QRSubDetail1, *ChildBand2, *QRBandTotal,
        *ChildBandFooter, *ChildBandObs;
    TRelImagem *QRImage1;
    TRelRotulo *QRLabelPedido, *QREmissao, *QRCodigoFabrica;
    TBlocoEmpresa BlocoEmpresa;  // the own firm, with its registration line
    TRelRotulo *StripTitulo, *StripEmissao, *StripRotuloEmail, *StripEmail, *StripTelefone;
    TRelMemo *QRMemoGrade;

protected:
    void PreencheCabecalho() override;
    void FechaConsultas() override { m_grades.reset(); }

private:
    void MontaPagina();
    void CabecalhoPagina();
    void DetalheItem();
    std::optional<QHash<int, QStringList>> m_grades;
    std::vector<TRelRotulo *> m_rotulosCabecalho;  // hidden by a wide logo
};

// The window while a print of this layout runs; null otherwise.
extern TRelPedidoRetrato2 *RelPedidoRetrato2;
