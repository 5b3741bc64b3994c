#pragma once
// The quote print on A4 portrait: a letter-like header addressed to the
// client, the installation's quote header text, the items with their
// IPI-inclusive totals and complementary descriptions, the totals, the
// quote's conditions and remarks, the installation's quote footer text and
// a signature block.

#include "order-output/URelPedidoBlocos.h"

class TRelProposta : public TRelPedidoBlocos {
    Q_OBJECT
public:
    explicit TRelProposta(QObject *Dono = nullptr);
    ~TRelProposta() override;

    // The entry: prints the current order of the orders module as a quote
    // and returns when the preview has closed.
    void ImprimirProposta();

    TRelBanda *QRBand1, *QRGroup1, *ChildBand1, *QRSubDetail1, *ChildBandFilhaItem, *QRBandTotal, *ChildBand2,
        *ChildBand3;
    TRelImagem *QRImage1;
    TBlocoEmpresa BlocoEmpresa;  // the own firm, without registration line
    TRelRotulo *QRTitulo, *QRData, *QRCnpjCli, *QRFoneCli, *QRCidadeCli;
    TRelMemo *QRDestinatario, *QRCabecalhoTexto;
    TRelRotulo *TitUnitario, *TitDesconto, *TitIpi, *TitTotal1, *TitTotal2;
    TRelRotulo *QRItem, *QRCodigo, *QRQuantidade, *QRUnidade, *QRUnitario, *QRDesconto, *QRIpi, *QRTotalItem;
    TRelMemo *QRDescricao, *QRComplemento, *QRMemoTotais;
    TRelRotulo *QRValidade, *QRCondicao, *QRImpostos, *QRDestino, *QRFrete, *QREntrega, *QRMinimo;
    TRelMemo *QRObservacoes, *QRRodapeTexto;
    TRelRotulo *QRAssinaturaEmpresa, *QRAssinaturaVendedor;

protected:
    QString PrefixoNumero() const override { return QStringLiteral("Proposta Nr. "); }
    QString Assunto() override;
    void CorpoEmail(QStringList &linhas) override;
    void PreencheCabecalho() override;

private:
    void MontaPagina();
    void CabecalhoPagina();
    void DetalheItem();
    void Condicoes();
    bool Varodine() const { return Sigla("varodine"); }
};

extern TRelProposta *RelProposta;
