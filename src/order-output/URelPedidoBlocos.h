#pragma once
// What the portrait, grid and half-page order layouts share beyond the
// print frame: the client and represented-firm blocks, the agent, the
// order totals lines, the conditions and transport texts, the delivery and
// billing addresses, and the framed grey titles of their boxes.

#include "order-output/URelPedidoComum.h"

#include <QHash>

// The client block as the order header shows it.
struct TBlocoCliente {
    QString Nome, Fantasia, NossoCodigo, CodigoCliente, CodigoVendedor, Endereco, Complemento, CepCidade, Documento,
        Ie, Fone, Email, Contato;
};

// The represented-firm block.
struct TBlocoFornecedor {
    QString Nome, Cidade, Fone;
};

// An address of the auxiliary order row ("Entrega" or "Cobranca").
struct TBlocoEndereco {
    QString Endereco, Complemento, CepCidade;
};

// The colour and size lines of every item of an order, by item: one line
// per colour, "Cor: <colour> - Grade: " (or "Grade: ") then size=quantity,
// comma-separated.
QHash<int, QStringList> LinhasGradePedido(int CdPedido);

// How the totals lines of an order print.
struct TOpcoesTotais {
    bool RotulosFixos = false;   // "(s/ IPI)" and "(c/ IPI)" also without IPI
    bool SoValorTotal = false;   // the TOTAL lines carry only their amount
    bool LinhaDesconto = true;   // the line of the order's discounts
    Moeda DivisorDesconto = Moeda(1);  // the discount in another copy's prices
};
// The right-aligned totals lines of the order `r` prints, from its value
// and IPI totals; none unless the settings ask for the order's total.
QStringList LinhasTotaisPedido(TRelPedidoBase &r, Moeda Valor, Moeda Ipi, const TOpcoesTotais &Opcoes = {});

class TRelPedidoBlocos : public TRelPedidoBase {
    Q_OBJECT
public:
    using TRelPedidoBase::TRelPedidoBase;

    // The client and represented-firm boxes of the order header.
    TRelRotulo *QRCliente = nullptr, *QRFantasia, *QRNossoCodigo, *QREnderecoCli, *QRComplementoCli, *QRCepCli,
        *QRCnpjCli, *QRIeCli, *QRFoneCli, *QREmailCli, *QRContato;
    TRelRotulo *QRFornecedor, *QRCidadeForn, *QRFoneForn, *QRCodigoCliente, *QRCodigoVendedor, *QRRotPedidoFabrica,
        *QRPedidoFabrica, *QRRotPedidoCliente, *QRPedidoCliente, *QRRotEntrega, *QRDataEntrega;
    TRelMemo *QRVendedor;
    // The conditions, transport, delivery and billing boxes of the footer.
    TRelRotulo *QRImpostos = nullptr, *QRCondicaoCalc, *QRCondicao, *QRTransportadora, *QRFoneTransportadora, *QRFrete;
    TRelRotulo *QREnderecoEntrega, *QRComplementoEntrega, *QRCepEntrega;
    TRelRotulo *QREnderecoCobranca, *QRComplementoCobranca, *QRCepCobranca;

    // running totals of one print
    int NrItem = 0;
    Moeda TotalQuantidade, TotalValor, TotalIpi;

    // The totals lines from this print's running totals.
    QStringList LinhasTotais(const TOpcoesTotais &Opcoes = {}) { return LinhasTotaisPedido(*this, TotalValor, TotalIpi, Opcoes); }

protected:
    QString PrefixoNumero() const override { return QStringLiteral("Pedido Nr."); }

    // Always the order's client, from its row (codes start as "-").
    TBlocoCliente LeCliente();
    TBlocoFornecedor LeFornecedor();
    // The agent line: "-" but for branch "1".
    // "Nome (código)" and "(DDD) phone" of the order's carrier; "-" without.
    void Transportadora(QString &nome, QString &fone);
    // The taxes text of the conditions box.
    QString TextoImpostos();
    TBlocoEndereco EnderecoAuxiliar(const QString &tipo);
    // The logo named by the represented firm, else by the settings.
    void CarregaLogo(TRelImagem *imagem);
    QString DataPedido(const char *campo, const QString &mascara);

    // The boxes on a band `largura` wide, the client's `cliente` wide: 50
    // high in the header, 35 in the footer.
    void MontaCaixasPedido(TRelBanda *b, double cliente, double largura);
    void MontaRodapePedido(TRelBanda *b, double cliente, double largura);
    // Their texts for the order being printed.
    void PreencheCaixasPedido();
    void PreencheRodapePedido();
    // The order footer's first lines: "Total: " and the quantity at the
    // left, the totals lines at the right.
    void MontaTotais(TRelBanda *b, double largura);
    TRelRotulo *QRTotalQuantidade = nullptr;
    TRelMemo *QRMemoTotais = nullptr;
    // The remarks band, child of `pai`, printed only for an order with
    // remarks; the caption and the text in `tamanho` points.
    TRelBanda *MontaObservacoes(TRelBanda *pai, double largura, double tamanho);
    TRelMemo *QRObservacoes = nullptr;

    // The factory and client numbers and the delivery date stand out when
    // the order has them.
    void DestacaNumeros();

    // A framed box with a grey title bar; the title label.
    static TRelRotulo *Caixa(TRelBanda *b, double x, double y, double w, double h, const QString &titulo);
    // A caption and its value side by side; the value label.
    static TRelRotulo *Par(TRelBanda *b, double x, double y, double wc, const QString &cap, double wv,
                           bool negrito = false, double altura = 3.5);
};
