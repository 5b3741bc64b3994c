#pragma once
// Order layout 0: the standard order on A4 landscape. Own firm and logo,
// client and represented-firm boxes, one line per item with its discount
// chain and IPI, size-grid and complementary lines, totals, conditions,
// transport, delivery and billing addresses and remarks. The only layout
// that prints the client's or the firm's copy (price mode) and honours a
// firm's imposed delivery client.

#include "order-output/URelPedidoBlocos.h"

#include <QHash>
#include <optional>

class TQuery;

class TRelPedido : public TRelPedidoBlocos {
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
    // what the represented-firm box draws its own way
    TRelRotulo *QRTituloFornecedor, *QRRotFoneForn, *QRVendedorLinha;
    TRelMemo *QRMemoGrade;
    // the footer boxes' own lines
    std::vector<TRelElemento *> CaixaTransporte, CaixaCobranca;
    TRelRotulo *QRRazaoEntrega, *QRCnpjEntrega, *QRRazaoCobranca, *QRCnpjCobranca;

    Moeda FatorPreco = Moeda(1);

protected:
    QString PrefixoNumero() const override { return QStringLiteral("Pedido Nr. "); }
    QString Assunto() override;
    void CorpoEmail(QStringList &linhas) override;
    void PreencheCabecalho() override;
    void FechaConsultas() override;
    TOpcoesTotais OpcoesTotais() override;

private:
    void MontaPagina();
    // A represented firm may impose its own delivery client in the client
    // box: `c` then shows that client.
    void ClienteEntregaFornecedor(TBlocoCliente &c);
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
