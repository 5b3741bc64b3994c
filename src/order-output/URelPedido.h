#pragma once
// Order layout 0: the standard order on A4 landscape. Own firm and logo,
// client and represented-firm boxes, one line per item with its discount
// chain and IPI, size-grid and complementary lines, totals, conditions,
// transport, delivery and billing addresses and remarks. The only layout
// that prints the client's or the firm's copy (price mode) and honours a
// firm's imposed delivery client.

#include "order-output/URelPedidoComum.h"

#include <QHash>
#include <optional>

class TQuery;

class TRelPedido : public TRelPedidoBase {
    Q_OBJECT
public:
    explicit TRelPedido(QObject *Dono = nullptr);
    ~TRelPedido() override;

    // The entry: prints the current order of the orders module as the copy
    // `Via` names and returns when the preview has closed.
    void ImprimirPedido(const QString &Via);

    // The window's page; public for the tests that read what a band shows.
    TRelBanda *QRBand1, *ChildBandHeader, *QRGroup1, *ChildBand1, *QRSubDetail1, *ChildBand2, *QRBandTotal,
        *ChildBandFooter, *ChildBandObs;
    TRelImagem *QRImage1;
    TRelRotulo *QRLabelPedido, *QREmissao, *QRCodigoFabrica;
    TBlocoEmpresa BlocoEmpresa;  // the own firm, with its registration line
    TRelRotulo *StripTitulo, *StripEmissao, *StripRotuloEmail, *StripEmail, *StripTelefone;
    // client box
    TRelRotulo *QRCliente, *QRFantasia, *QRNossoCodigo, *QREnderecoCli, *QRComplementoCli, *QRCepCli, *QRCnpjCli,
        *QRIeCli, *QRFoneCli, *QREmailCli, *QRContato, *QRRotPedidoCliente, *QRPedidoCliente;
    // represented-firm box
    TRelRotulo *QRTituloFornecedor, *QRFornecedor, *QRCidadeForn, *QRRotFoneForn, *QRFoneForn, *QRCodigoCliente,
        *QRCodigoVendedor, *QRVendedor, *QRRotEntrega, *QRDataEntrega, *QRRotPedidoFabrica, *QRPedidoFabrica;
    // item columns
    TRelRotulo *TitReferencia, *TitDescricao;
    TRelRotulo *QRItem, *QRQuantidade, *QRUnidade, *QRReferencia, *QRUnitario, *QRDescontos, *QRIpi, *QRLiquido,
        *QRTotalItem;
    TRelMemo *QRDescricao, *QRMemoGrade;
    TRelRotulo *QRTotalQuantidade;
    TRelMemo *QRMemoTotais;
    // footer boxes
    TRelRotulo *QRImpostos, *QRCondicaoCalc, *QRCondicao, *QRTransportadora, *QRFoneTransportadora, *QRFrete;
    std::vector<TRelElemento *> CaixaTransporte, CaixaCobranca;
    TRelRotulo *QRRazaoEntrega, *QREnderecoEntrega, *QRComplementoEntrega, *QRCepEntrega, *QRCnpjEntrega;
    TRelRotulo *QRRazaoCobranca, *QREnderecoCobranca, *QRComplementoCobranca, *QRCepCobranca, *QRCnpjCobranca;
    TRelMemo *QRObservacoes;

    // running totals of one print
    int NrItem = 0;
    Moeda TotalQuantidade, TotalValor, TotalIpi;
    Moeda FatorPreco = Moeda(1);

    // The lines of the totals memo, as the totals band prints them.
    QStringList LinhasTotais();

protected:
    QString PrefixoNumero() const override { return QStringLiteral("Pedido Nr. "); }
    QString Assunto() override;
    void CorpoEmail(QStringList &linhas) override;
    void PreencheCabecalho() override;
    void FechaConsultas() override;

private:
    void MontaPagina();
    void CaixaCliente();
    void CaixaFornecedor();
    void CabecalhoPagina();
    void DetalheItem();
    void LinhasGrade();
    // Reads the size-grid lines of every item of the order, by item.
    void LeGrades();
    std::optional<QHash<int, QStringList>> m_grades;
    void Rodape();

    TQuery *qEnderecoFornecedor;
    std::vector<TRelRotulo *> m_rotulosCabecalho;  // hidden by a wide logo
};

// The window while a print of this layout runs; null otherwise.
extern TRelPedido *RelPedido;
