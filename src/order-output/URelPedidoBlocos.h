#pragma once
// What the order layouts (all but layout 1) share beyond the print frame:
// the reading of the order's client and represented firm and the labels
// they fill, the agent, the reading of an item line and the running
// totals, the standard item table, the totals band and lines, the
// conditions and transport texts, the delivery and billing addresses, and
// the framed grey titles of their boxes.

#include "order-output/URelPedidoComum.h"

#include <QHash>

#include <functional>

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

    // The client and represented-firm boxes of the order header; a layout
    // leaves null the labels it does not print.
    TRelRotulo *QRCliente = nullptr, *QRFantasia = nullptr, *QRNossoCodigo = nullptr, *QREnderecoCli = nullptr,
               *QRComplementoCli = nullptr, *QRCepCli = nullptr, *QRCnpjCli = nullptr, *QRIeCli = nullptr,
               *QRFoneCli = nullptr, *QREmailCli = nullptr, *QRContato = nullptr;
    TRelRotulo *QRFornecedor = nullptr, *QRCidadeForn = nullptr, *QRFoneForn = nullptr, *QRCodigoCliente = nullptr,
               *QRCodigoVendedor = nullptr, *QRRotPedidoFabrica = nullptr, *QRPedidoFabrica = nullptr,
               *QRRotPedidoCliente = nullptr, *QRPedidoCliente = nullptr, *QRRotEntrega = nullptr,
               *QRDataEntrega = nullptr;
    TRelMemo *QRVendedor = nullptr;
    // The conditions, transport, delivery and billing boxes of the footer.
    TRelRotulo *QRImpostos = nullptr, *QRCondicaoCalc = nullptr, *QRCondicao = nullptr, *QRTransportadora = nullptr,
               *QRFoneTransportadora = nullptr, *QRFrete = nullptr;
    TRelRotulo *QREnderecoEntrega = nullptr, *QRComplementoEntrega = nullptr, *QRCepEntrega = nullptr;
    TRelRotulo *QREnderecoCobranca = nullptr, *QRComplementoCobranca = nullptr, *QRCepCobranca = nullptr;

    // running totals of one print
    int NrItem = 0;
    Moeda TotalQuantidade, TotalValor, TotalIpi;

    // The totals lines from this print's running totals.
    QStringList LinhasTotais(const TOpcoesTotais &Opcoes = {}) { return LinhasTotaisPedido(*this, TotalValor, TotalIpi, Opcoes); }

    // The current item line as the item bands read it.
    struct TItemLido {
        bool TemProduto = false;  // false: a free-text item
        int CdProduto = 0, Bonificacao = 0;  // 1 bonus, 2 exchange
        bool BolaCheia = false;
        Moeda Quantidade, Unitario, Liquido, Total, PcIpi;
        QList<Moeda> Descontos;  // the item's five rates
        QString Unidade, Referencia, Produto, Cor;
        // The product's text, " (colour)" after it for a product.
        QString Descricao() const;
    };
    TItemLido LeItem();
    // The standard item table (layouts that draw it) and its line for item
    // `i`, the description given; prices divided by `fator`.
    TTabelaItens Tabela{};
    void MostraLinhaTabela(const TItemLido &i, const QString &descricao, Moeda fator = Moeda(1));
    // A priced item adds its quantity, value and IPI to the running totals.
    void SomaItem(Moeda Quantidade, Moeda Total, Moeda Liquido, Moeda PcIpi);
    // The IPI column: the rate, else the product's IPI text.
    QString TextoIpi(const TItemLido &i) const;

protected:
    QString PrefixoNumero() const override { return QStringLiteral("Pedido Nr."); }

    // Runs `f` on the settings' client query opened at the order's client,
    // when the order has one and it is found; false otherwise.
    bool ComClientePedido(const std::function<void(TQuery &)> &f);
    // The client's row into `c` (name, trade name and codes too); `c`
    // untouched and false when the order has no client or it is not found.
    bool LeClienteEncontrado(TBlocoCliente &c);
    // Always the order's client, from its row (codes start as "-").
    TBlocoCliente LeCliente();
    // The client box's labels that the layout prints.
    void MostraCliente(const TBlocoCliente &c);
    // The represented firm's name, city and phone into their labels.
    void MostraFornecedor();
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
    // left, `larguraQuantidade` wide, the totals lines from `xTotais` to the
    // right edge.
    void MontaTotais(TRelBanda *b, double largura, double larguraQuantidade = 60, double xTotais = 70);
    // How this layout's totals lines print.
    virtual TOpcoesTotais OpcoesTotais() { return {}; }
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
