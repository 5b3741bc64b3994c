#pragma once
// The regular orders of one client, newest first, narrowed to a represented
// firm and a product, each with the quantity of its lines that pass the
// filters and its net value. Reads only.

#include "UConVendasComum.h"

class TConVendasPedidos : public TConVendasCliente {
    Q_OBJECT
public:
    explicit TConVendasPedidos(QWidget *dono = nullptr);
    // With a client the lists and the orders load before the window shows;
    // InSemPedido (the order entry's call) leaves "Ver Pedido" and
    // "Imprimir" disabled.
    int Executa(int CdCliente, bool InSemPedido);
    void Atualiza() override;
};

// The regular order lines of one client, newest order first, narrowed to a
// represented firm and a product. Reads only.
class TConVendasPocket : public TConVendasCliente {
    Q_OBJECT
public:
    explicit TConVendasPocket(QWidget *dono = nullptr);
    void Atualiza() override;
};

// The regular orders in which a product was sold, newest first, with the
// quantity of that product and the order's net value. Reads only.
class TConVendasProdutos : public TConVendasBase {
    Q_OBJECT
public:
    explicit TConVendasProdutos(QWidget *dono = nullptr);

    QLineEdit *EditCdProduto, *EditDsProduto;
    QToolButton *sbProdutos;
    int CdProduto = 0;

    void Atualiza();
    QString Via() const override;

protected:
    void SaiCodigo(QLineEdit *codigo) override;
    void EscolheCodigo(QLineEdit *codigo) override;
};
