#pragma once
// The list of financial movements by account, nature and reconciliation
// state, with the movement's actions, reconciliation, and the impact-printer
// prints (TBrwMovimentoFinanceiro); the one-date dialog of the
// reconciliation (TSelData); and the bank-account picker that the movement
// and title windows share (TConContasBancarias).

#include "browse/UBrwPadrao.h"
#include "orders/UJanelaPedido.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class TCustomMaskEdit;
class TDMMovimentoFinanceiro;
class TDateEdt;
class TModeloDataSet;
class TQuery;

class TBrwMovimentoFinanceiro : public TBrwPadrao {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMMovimentoFinanceiro> m_proprio;

public:
    explicit TBrwMovimentoFinanceiro(QWidget *dono = nullptr, TDMMovimentoFinanceiro *dm = nullptr);
    ~TBrwMovimentoFinanceiro() override;

    TDMMovimentoFinanceiro &DM;
    TModeloGrade *vwMovimentoFinanceiro;

    void Atualiza() override;
    void CarregaContas();
    void RegistroFiltros(const QString &Modo);
    // The list's statement and parameters for the current filters.
    QString SqlLista(TParametros &parametros) const;

    // ---- handlers
    void ConciliarClick();
    void DesconciliarClick();
    void ChequeClick();
    void CopiaChequeClick();
    void ReciboClick();
    // The row moved: the print items and the reconciliation items follow it.
    void LinhaMudou();

    QGroupBox *gbFiltros, *rgNatureza, *rgConciliacao;
    QComboBox *cbContas;
    QRadioButton *rbNaturezaTodos, *rbEntradas, *rbSaidas, *rbConciliacaoTodos, *rbConciliados, *rbNaoConciliados;
    QToolButton *btnImprimir;
    QMenu *PopupImprimir, *PopupGrade;
    QAction *Cheque1, *CopiaCheque1, *Recibo1, *Conciliar1, *Desconciliar1;

protected:
    void AbreConsulta() override;
    void FormShow() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    void tbImprimirClick() override;

private:
    void AplicaColunas();
    int CdMovtoLinha() const;
    QVariant CampoLinha(const char *campo) const;
    void Imprime(const std::function<void()> &impressao);
    void Recarrega();
};

class TSelData : public QDialog {
    Q_OBJECT
public:
    explicit TSelData(QWidget *dono = nullptr);

    QDate Data;
    bool AtualizaPagamento = true;

    TDateEdt *DateEdt1;
    QCheckBox *cbxAtualizaPagamento;
    QPushButton *btnFechar;

    // Shows the window with `Data` and `AtualizaPagamento`; Accepted only
    // through "&Fechar", which stores both.
    int Executa();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

class TConContasBancarias : public TJanelaPedido {
    Q_OBJECT
public:
    explicit TConContasBancarias(QWidget *dono = nullptr);
    ~TConContasBancarias() override;

    QString CdBanco;  // bank filter on entry, picked bank on return
    QString NrConta;  // picked account; empty until a row is picked

    // 1 when an account was picked (double-click or Enter on a row).
    int Executa(const QString &Banco);
    void Carrega();
    void EditBancoExit();
    void Escolhe();

    TCustomMaskEdit *EditBanco;
    QLineEdit *EditDsBanco;
    QTableView *DBGrid1;
    TQuery *qContasBancarias;
    TModeloDataSet *vwContas;

public slots:
    void btnOKClick() override {}
    void btnCancelaClick() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;
    // The wheel over the window moves the grid's row.
    void wheelEvent(QWheelEvent *e) override;
};

// The movement windows in the menu, the window maps and the picker map.
void RegistraMovimentoFinanceiro();
