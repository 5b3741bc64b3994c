#pragma once
// The edit window of one financial movement with the titles it settles
// (TCadMovimentoFinanceiro), the operations that delete, reconcile and
// un-reconcile a movement without showing it, and the window of one
// settlement made by the movement (TCadBaixaMovtoFinanceiro).

#include "UJanelaBaixa.h"

#include "data/Moeda.h"

#include <QDate>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDMMovimentoFinanceiro;
class TModeloDataSet;

class TCadMovimentoFinanceiro : public TJanelaPedido {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMMovimentoFinanceiro> m_proprio;

public:
    explicit TCadMovimentoFinanceiro(QWidget *dono, TDMMovimentoFinanceiro *dm = nullptr);
    ~TCadMovimentoFinanceiro() override;

    TDMMovimentoFinanceiro &DM;

    // ---- entries (on DM.CdMovtoAtual)
    int NovoMovimento();
    int AlteraMovimento(bool InConsulta);
    void ExcluiMovimento();
    void ConciliaMovimento(bool InAtualizaPagamento, const QDate &Data);
    void DesconciliaMovimento();

    void CarregaBaixas();
    void TotalizaBaixas();
    QString ReferenciaTitulos();

    // ---- handlers (public so tests drive them as the keyboard would)
    void btnIncluirBaixaClick();
    void btnAlterarBaixaClick();
    void btnExcluirBaixaClick();

    QTabWidget *PageControl1;
    QWidget *tsGerais;
    QComboBox *cbNatureza;
    QLabel *lbNatureza, *lbLadoNatureza, *lbDocumento, *lbValor;
    TCustomDBEdit *EditValor;
    QGroupBox *gbBaixas;
    QTableView *grdBaixas;
    TModeloDataSet *vwBaixas;
    QPushButton *btnIncluirBaixa, *btnAlterarBaixa, *btnExcluirBaixa;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Monta();
    TCustomDBEdit *Codigo(class QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                          const QString &descricao, std::function<void()> escolhe, std::function<void()> saida);
    void Escolhido(const QString &campo, const QVariant &chave);
    void EscolheConta();
    void MostraNatureza();
    void SomenteLeitura(bool Sim);
    void GravaNatureza();
    // Deletes the movement through the procedure, saying so when it fails.
    void Exclui(int CdMovtoFinanceiro);
    // The settlement under the grid's cursor: false when the list is empty.
    bool BaixaDaLinha(int &CdTitulo, int &CdBaixa);

    bool m_novo = false;
    int m_gravado = 0;  // the new movement as saved by "&Incluir"; 0 while unsaved
    bool m_baixasGuardadas = false;  // an existing movement's settlements kept for "&Cancela"
    bool m_baixasMudaram = false;
};

class TCadBaixaMovtoFinanceiro : public TJanelaBaixa {
    Q_OBJECT
public:
    TCadBaixaMovtoFinanceiro(QWidget *dono, TDMMovimentoFinanceiro &dm);
    ~TCadBaixaMovtoFinanceiro() override;

    TDMMovimentoFinanceiro &DM;
    Moeda VlSaldoTitulo;
    int CdTituloSelecionado = 0;
    QString NrDocumentoAnterior;

    int NovaBaixa();
    int AlteraBaixa(int CdTitulo, int CdBaixa);
    void ExcluiBaixa(int CdTitulo, int CdBaixa);

    // ---- handlers
    void EditTituloExit();
    void btnTituloClick();

    TCustomMaskEdit *EditTitulo;
    QLineEdit *EditDescricao;

public slots:
    void btnOKClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void TomaTitulo(int CdTitulo);
    QString m_textoConferido;  // the document text last checked
};
