#pragma once
// Order layout 1: an order or quote on A4 portrait in framed boxes, titled
// "PEDIDO" or "PROPOSTA" by the order's status, with product code and the
// firm's reference per item, the order's discounts applied to the net unit
// price and a box of gross total, discount and totals. For one installation
// it also leaves a fixed-width catalogue list for "Salvar TXT".

#include "order-output/URelPedidoComum.h"

class TRelPedidoRetrato : public TRelPedidoBase {
    Q_OBJECT
public:
    explicit TRelPedidoRetrato(QObject *Dono = nullptr);
    ~TRelPedidoRetrato() override;

    // The entry: prints the current order of the orders module and returns
    // when the preview has closed.
    void ImprimirPedido();

    TRelBanda *QRBand1, *QRGroup1, *ChildBand1, *QRSubDetail1, *QRBandTotal, *ChildBand3;
    TRelImagem *QRImage1;
    TRelRotulo *QREmpresa, *QREndereco, *QRBairro, *QRCidade, *QRTelefone, *QREmail, *QRCnpj, *QRIe, *QRCore;
    TRelRotulo *QRRotRazao, *QRCliente, *QRFantasia, *QREnderecoCli, *QRBairroCli, *QRCepCli, *QRCnpjCli, *QRIeCli,
        *QRFoneCli, *QREmailCli, *QREmailNfe, *QRContato;
    TRelRotulo *QRFornecedor, *QRRotNumero, *QRNumero, *QREmissao, *QRCondicao, *QRPedidoCliente, *QRRotRepresentante,
        *QRRepresentante;
    TRelRotulo *QRDescontos, *QRTransportadora, *QRFrete, *QREndEntrega, *QREndCobranca;
    TRelRotulo *QRItem, *QRQuantidade, *QRCodigo, *QRReferencia, *QRUnitBruto, *QRUnitLiquido, *QRTotalItem;
    TRelMemo *QRDescricao;
    TRelRotulo *QRTotalQuantidade, *QRTotalBruto, *QRDesconto, *QRRotTotal1, *QRTotal1, *QRRotTotal2, *QRTotal2;
    TRelMemo *QRObservacoes;

    QString Documento;  // "PEDIDO" or "PROPOSTA"
    int NrItem = 0;
    Moeda TotalQuantidade, TotalValor, TotalIpi;

    // One line of the catalogue list: code (16), description (51), quantity (5).
    static QString LinhaCatalogo(const QString &Codigo, const QString &Descricao, Moeda Quantidade);

protected:
    QString PrefixoNumero() const override { return Documento + QStringLiteral(" Nr."); }
    QString Assunto() override;
    void PreencheCabecalho() override;

private:
    void MontaPagina();
    void CabecalhoPagina();
    void CabecalhoGrupo();
    void DetalheItem();
    void Totais();
    bool Catalogo() const;
    // Endereço line of Pedaux for "Entrega" or "Cobranca".
    QString EnderecoAuxiliar(const QString &tipo);
};

extern TRelPedidoRetrato *RelPedidoRetrato;
