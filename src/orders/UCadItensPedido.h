#pragma once
// One line of an order or quote: the product found by its supplier code
// (own or alternative), priced from the order's list or term, with its
// commissions and IPI, the quantity warnings and the size-grid rows.

#include "orders/UJanelaPedido.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDMPedidos;

class TCadItensPedido : public TJanelaPedido {
    Q_OBJECT
public:
    explicit TCadItensPedido(QWidget *dono, TDMPedidos &dm);
    ~TCadItensPedido() override;

    int NovoItem();
    int AlteraItem(bool DisableControls = false);
    // Asks, deletes through the database and writes the audit row.
    void ExcluiItem();

    // ---- handlers (public so the entry can be driven without a screen)
    // Leaving the code box: look-up, price, commissions, IPI, delivery date,
    // duplicate question. Refusals raise.
    void Edit1Exit();
    void QtProdutoExit();   // package multiple, minimum batch
    void PcDescontoExit();  // discount limit
    void VlProdutoExit();   // commissions again
    void sbProdutosClick();
    void btnIncluirGradeClick();
    void btnAlterarGradeClick();
    void btnExcluirGradeClick();
    void AtualizaGrade();

    TCustomMaskEdit *Edit1;
    QGroupBox *gbGrade;
    QTableWidget *GradeTamanhos;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Preco(int CdProduto);
    void Comissoes(int CdProduto);
    void ConfiguraGrade();
    void AssumeProduto(int CdProduto, bool unico);
    void SomaGrade();
    // The shared keys of the list's selected row; false when none.
    bool SelecionaLinhaGrade();
    int Mostra();
    TDMPedidos &DM;
    QString m_codigoAbertura;
    QComboBox *m_bonificacao;
};
