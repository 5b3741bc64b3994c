#pragma once
// Order layout 2: an order as a short business letter on A4 portrait,
// addressed to the represented firm ("F", the firm's price) or to the client
// ("C", the client's price after the item discount): each item's product,
// quantity and unit price, the order's total, the payment term, the shipping
// date, then invoicing, delivery and billing data, carrier and remarks.

#include "order-output/URelPedidoBlocos.h"

class TRelPedidoRetratoSimples : public TRelPedidoBlocos {
    Q_OBJECT
public:
    explicit TRelPedidoRetratoSimples(QObject *Dono = nullptr);
    ~TRelPedidoRetratoSimples() override;

    // The entry: prints the current order as the copy `Via` names and
    // returns when the preview has closed.
    void ImprimirPedido(const QString &Via);

    // "05 de Março de 2016"
    static QString DataPorExtenso(const QDate &data);
    // The unit price as printed: the client's copy takes off the discount.
    static Moeda PrecoVia(const QString &Via, Moeda Preco, Moeda Desconto);

    TRelBanda *QRBand1, *QRTitulo, *QRGroup1, *ChildBandTransp, *ChildBandObs;
    TRelImagem *QRImage1;
    TRelRotulo *QREmpresa, *QREndereco, *QRBairro, *QRCep, *QREmail1, *QREmail2;
    TRelRotulo *QRData, *QRDe, *QRPara, *QRAt, *QRNumero, *QRRotContraparte, *QRTotal, *QRCondicao, *QREmbarque;
    struct TItemCarta {
        TRelRotulo *Produto, *Marca, *Quantidade, *RotPreco, *Preco;
    } ItemCarta, ItemVazio;
    Moeda VlTotalCarta;  // the items' prices as printed times their quantities
    TRelMemo *QRContraparte;
    TRelRotulo *QRFatNome, *QRFatEndereco, *QRFatBairro, *QRFatCep, *QRFatCnpj, *QRFatIe;
    struct TEndereco {
        TRelRotulo *Nome, *Endereco, *RotBairro, *Bairro, *RotCep, *Cep, *RotCnpj, *Cnpj, *RotIe, *Ie;
    } Entrega, Cobranca;
    TRelMemo *QRTransportadora, *QRObservacoes;

    // the first item, as the subject reads it
    QString DsProduto, DsMarca;
    Moeda QtProduto, VlProduto, PcDesconto;

protected:
    QString Assunto() override;
    void CorpoEmail(QStringList &linhas) override;
    void PreencheCabecalho() override;

private:
    void MontaPagina();
    void CabecalhoPagina();
    void Carta();
    void LeProduto();
    void PreencheItem(TItemCarta &i, bool vazio);
    void PreencheEndereco(TEndereco &e, const QString &tipo);
};

extern TRelPedidoRetratoSimples *RelPedidoRetratoSimples;
