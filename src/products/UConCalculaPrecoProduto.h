#pragma once
// "Calcula Preço de Produto": a product's net price after up to seven
// cascaded discounts; a client pre-fills five of them from its last order.

#include "UPrecosProduto.h"

#include <array>

class TRealEdit;

class TConCalculaPrecoProduto : public TJanelaPreco {
    Q_OBJECT
public:
    explicit TConCalculaPrecoProduto(QWidget *dono = nullptr);
    ~TConCalculaPrecoProduto() override;

    // x := bruto; each discount above 0, in order: x := x × (1 − d ÷ 100).
    // Unrounded; the IPI takes no part.
    static double PrecoLiquido(double bruto, const std::array<double, 7> &descontos);

    TLinhaCodigo Cliente, Produto;
    QLineEdit *edCdPedido, *edDtPedido, *edCondicao;
    QPushButton *btnVerPedido;
    TRealEdit *edPrecoBruto, *edIpi, *edPrecoLiquido;
    std::array<TRealEdit *, 7> edDescontos;
    int CdProduto = 0;  // the product on screen, 0 = none

    void CalculaPreco();
    void LimpaValores();
    void ClienteExit();
    void ProdutoExit();
    void btnVerPedidoClick();

private:
    void EscolheCliente();
    void EscolheProduto();
};
