#pragma once
// Sales goals: a period with a description and its targets, each naming any
// combination of represented firm, agent, client, product group and product
// with a quantity or a value to reach. The data module, the goal window with
// its item window, and the browse, which also prints a goal against the sales.

#include "registry/UCadastro.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TDBGrid;
class TDBDate;

class TDMMetas : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMMetas(QObject *dono);
    ~TDMMetas() override;

    TQuery *const TabMetasHeader = Tab;
    TQuery *const TabMetas;     // the items of the current goal
    TModeloGrade *const vwMetas;  // the items grid
    // The goal or its items changed (or the items were moved through)
    // since the goal window was shown.
    bool InAlterado = false;

    // Reopens the items of the current goal (none while it is new).
    void AbreItens();
    // The products whose firm code is `nr` (of firm `cdFornecedor` when > 0).
    static QList<int> ProdutosPorCodigo(const QString &nr, int cdFornecedor);
};
extern TDMMetas *DMMetas;

class TCadItensMetas : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadItensMetas(QWidget *dono);
    int CdItem = 0;  // the item to alter or delete

    QLineEdit *EditNrProdutoFornecedor, *EditDsProduto;
    QToolButton *sbProdutos;

    // The product box's leave check; false (message, focus back) when the
    // code finds no single product.
    bool SaiProduto();

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
    void AoMostrar() override;
    void AntesOK() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void EscolheProduto();
};

class TCadMetas : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadMetas(QWidget *dono);

    TDBGrid *grdItens;
    QPushButton *btnIncluirItem, *btnAlterarItem, *btnExcluirItem;

    void IncluirItem();
    void AlterarItem();
    void ExcluirItem();

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;

private:
    int ItemAtual() const;
};

class TBrwMetas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwMetas(QWidget *dono = nullptr);

public slots:
    void tbImprimirClick() override;
};

void RegistraMetas();
