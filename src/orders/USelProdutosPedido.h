#pragma once
// The filter of a bulk insertion of products into an order: a product group
// (empty = every group), a quantity and how it applies to sized products.

#include "data/Moeda.h"
#include "orders/UJanelaPedido.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class TCustomMaskEdit;
class TRealEdit;

class TSelProdutosPedido : public TJanelaPedido {
    Q_OBJECT
public:
    explicit TSelProdutosPedido(QWidget *dono = nullptr);
    // 1 after OK; the group (0 = all), the quantity and the grid mode.
    int Executar(int &CdGrupoProduto, Moeda &QtProduto, int &InQuantidade);
    void EditGrupoExit();  // raises for an unregistered group
    TCustomMaskEdit *EditGrupo;
    QLabel *lbGrupo;
    TRealEdit *EditQuantidade;
    QGroupBox *gbGrade;
    QButtonGroup *rgGrade;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;
};

// Shows a product's complementary description.
class TSelObservacoesProduto : public QDialog {
    Q_OBJECT
public:
    explicit TSelObservacoesProduto(QWidget *dono = nullptr);
    int Executar(int CdProduto);
    class QPlainTextEdit *Texto;
};
