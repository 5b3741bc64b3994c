#pragma once
// One line of an order or quote: the product found by its supplier code
// (own or alternative), priced from the order's list or term, with its
// commissions and IPI, the quantity warnings and the size-grid rows. While
// a code is typed a list shows the firm's products that contain it.

#include "orders/UJanelaPedido.h"

#include "data/Moeda.h"

#include <QMultiHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDBGrid;
class TDMPedidos;
class TModeloGrade;
class TRealEdit;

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
    // The quick search of the code box: the list hides under 3 characters,
    // otherwise it lists the order firm's products (every firm's when the
    // order has none) whose code or description contains the text.
    void BuscaProdutos();
    // The list's current row: its code into the code box, the list hidden.
    void EscolheBusca();
    void EscondeBusca();
    void EditTotalExit();  // typed total: the unit price follows

    TCustomMaskEdit *Edit1;
    QGroupBox *gbGrade;
    QTableWidget *GradeTamanhos;
    TModeloGrade *qBuscaProdutos;
    TDBGrid *grdBuscaProdutos;
    // Controls of some installations only (hidden for every other key).
    TRealEdit *EditTotal;   // typed total instead of the calculated one
    QCheckBox *cbBolaCheia;
    QWidget *EditOrdemCompra, *EditMetragem, *EditPrecoCFR;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Preco(int CdProduto);
    void Comissoes(int CdProduto);
    void ConfiguraGrade();
    void ConfiguraVariantes();
    void PosicionaBusca();
    void AplicaBonificacao(int InBonificacao);
    void AssumeProduto(int CdProduto, bool unico);
    void SomaGrade();
    // The shared keys of the list's selected row; false when none.
    bool SelecionaLinhaGrade();
    int Mostra();
    TDMPedidos &DM;
    QString m_codigoAbertura;
    // A code typed or picked and not yet looked up.
    bool m_codigoPendente = false;
    QComboBox *m_bonificacao;
    QWidget *m_total;  // the calculated total, replaced by EditTotal
    QMultiHash<QString, QWidget *> m_variantes;  // controls by the installation key that shows them
    QWidget *m_qtBonificacao, *m_vlBonificacao;
    Moeda m_ultimoTotal;
};
