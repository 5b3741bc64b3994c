#pragma once
// "Reajuste de Preços": the registered price of one product of a
// represented firm at a time.

#include "UPrecosProduto.h"

class TRealEdit;
class TQuery;

class TConReajustePrecos : public TJanelaPreco {
    Q_OBJECT
public:
    explicit TConReajustePrecos(QWidget *dono = nullptr);
    ~TConReajustePrecos() override;

    TLinhaCodigo Fornecedor, Produto;
    TRealEdit *edPrecoVelho, *edPrecoNovo;
    QLineEdit *edDtAtualizacao;
    QPushButton *btnGravar;
    TQuery *const qGravaPreco;
    int CdProduto = 0;  // the product on screen, 0 = none

    void FornecedorExit();
    void ProdutoExit();
    void btnGravarClick();

private:
    int CdFornecedor() const;
    void Reinicia();
};
