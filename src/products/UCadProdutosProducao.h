#pragma once
// The production sheet of a product: the inputs one unit consumes, with
// their cost, on the products data module's input rows.

#include "registry/UCadastro.h"

class QLineEdit;
class QPushButton;
class TDBGridEdicao;
class TDMProdutos;

class TCadProdutosProducao : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadProdutosProducao(QWidget *dono);
    ~TCadProdutosProducao() override;
    // The sheet of DMProdutos->CdProdutoAtual; mrOk only after OK.
    int Alterar();

    // The input rows, typed in place; Enter on "Sub-Total" stores the row
    // and starts the next.
    TDBGridEdicao *grdInsumos;
    QLineEdit *edCustoInsumos;
    QPushButton *btnExcluirItem, *btnCadastro;

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PosicionaLinha() override;

private:
    void CarregaInsumos();
    TDMProdutos &DMP() const;
};
