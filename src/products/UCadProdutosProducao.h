#pragma once
// The production sheet of a product: the inputs one unit consumes, with
// their cost, on the products data module's input rows.

#include "registry/UCadastro.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDMProdutos;

class TCadProdutosProducao : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadProdutosProducao(QWidget *dono);
    ~TCadProdutosProducao() override;
    // The sheet of DMProdutos->CdProdutoAtual; mrOk only after OK.
    int Alterar();

    QTableWidget *grdInsumos;
    QComboBox *cbInsumo;
    TCustomDBEdit *edOrdem, *edObservacoes, *edConsumo, *edCusto;
    QLineEdit *edSubTotal, *edCustoInsumos;
    QPushButton *btnExcluirItem, *btnCadastro;

    // Stores the row being entered and starts the next; a failure cancels
    // the row and is shown.
    void GravaLinha();
    void ExcluiLinha();

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PosicionaLinha() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CarregaInsumos();
    void MostraLinhas();
    void EntraNaGrade();
    void EscolheInsumo(int indice);
    TDMProdutos &DMP() const;
};
