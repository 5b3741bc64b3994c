#pragma once
// "Seleciona Produto": one product among those whose own supplier code, or a
// firm's code for them, contains a typed code (any firm, any status).

#include <QDialog>

class QPushButton;
class TDBGrid;
class TModeloGrade;

class TSelProduto : public QDialog {
    Q_OBJECT
public:
    explicit TSelProduto(QWidget *dono = nullptr);
    ~TSelProduto() override;

    // Lists the products for "%" + code + "%" and shows the window; 1 when a
    // row was taken ("Seleciona" or a double-click; on an empty list it
    // gives 0 and an empty code).
    int Executar(const QString &NrProdutoFornecedor);
    int CdProdutoSelecionado = 0;
    QString NrProdutoSelecionado;

    TModeloGrade *const qProdutos;
    TDBGrid *grdProdutos;
    QPushButton *btnSeleciona, *btnFechar;

    void Seleciona();
    void Fecha();

protected:
    void reject() override;  // no close box, no Esc: the buttons end it
};
