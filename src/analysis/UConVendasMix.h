#pragma once
// A client's product mix: every product the client bought on regular
// orders with its last six orders side by side (number, date, quantity,
// average unit price), and a new order generated from the quantities typed
// in "Novo Pedido" through the orders data module.

#include "UConVendasComum.h"

#include <QDate>
#include <QList>
#include <QVariant>

class QTableWidget;

class TConVendasMix : public TConVendasBase {
    Q_OBJECT
public:
    explicit TConVendasMix(QWidget *dono = nullptr);

    QLineEdit *Edit1, *Edit2;
    QToolButton *sbClientes;
    QComboBox *cbRepresentadas;
    QTableWidget *StringGrid1;
    QPushButton *btnGerarPedido;

    int CdClienteAtual = 0;
    int CdFornecedor = 0;

    // One order of a product's row: slot 6 the most recent.
    struct TCompra {
        int CdPedido = 0;
        QDate DtPedido;
        QVariant QtPedido, VlPedido;
    };
    struct TProdutoMix {
        int CdProduto = 0;
        QString NrProdutoFornecedor, DsProduto;
        TCompra Slots[6];
    };
    // The client's products (of the firm when > 0) in description order, in
    // one statement.
    static QList<TProdutoMix> LeMix(int CdCliente, int CdFornecedor);

    void EscolheCliente(int CdCliente);
    void CarregaRepresentadas();
    void Atualiza();
    void PreencheGrade(const QList<TProdutoMix> &produtos);
    void cbRepresentadasChange();
    // The order number of the selected cell ("Pedido: 12" gives 12).
    int PedidoAtual() override;
    // Generates the order; its key, 0 when none was written.
    int btnGerarPedidoClick();
    // The quantity typed for a product's row; 0 when it is no whole number.
    int QuantidadeNovoPedido(int linha) const;

    static const QString MsgConfirmaGeracao, MsgSemItens;

protected:
    void SaiCodigo(QLineEdit *codigo) override;
    void EscolheCodigo(QLineEdit *codigo) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QList<int> m_produtosLinha;  // the product of each block, in grid order
};
