#pragma once
// The title edit window: a receivable of a client, a payable of a supplier,
// or a post-dated cheque, on three pages (general data, late and early
// payment with notary and agent, the split among works), with the
// settlement ("Baixar") and the installments ("Parcelamento") started from
// it. A page change, "Baixar" and "Parcelamento" save the title first, so
// it exists from then on even when the clerk cancels afterwards.

#include "orders/UJanelaPedido.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;
class TCustomDBEdit;
class TDMTitulos;
class TModeloDataSet;

// The bank-account picker (of one bank when given): the bank and the
// account picked, or an empty list.
QStringList EscolheContaBancaria(QWidget *dono, const QString &CdBanco);

class TCadTitulos : public TJanelaPedido {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMTitulos> m_proprio;

public:
    // Uses the titles module given (or the unit's one); creates one of its
    // own when there is none, freed with the window.
    explicit TCadTitulos(QWidget *dono, TDMTitulos *dm = nullptr);
    ~TCadTitulos() override;

    TDMTitulos &DM;
    bool FechamentoPermitido() const { return PodeFechar; }
    int CdClienteFornecedorAnterior = 0;

    // ---- entries (on DM.CdTituloAtual)
    int Incluir(int CdNotaFiscal);
    int Alterar();
    void Excluir();
    // Stores a bank on the title (before its bank slip); errors are shown.
    void GravaBanco(const QString &CdBanco);

    // ---- handlers (public so tests drive them as the keyboard would)
    void btnBaixarClick();
    void btnParcelamentoClick();
    // Before a page change: saves the title; false keeps the page.
    bool PageControl1Changing();
    void EditParteExit();
    void EditDocumentoExit();
    void btnIncluirObraClick();
    void btnAlterarObraClick();
    void btnExcluirObraClick();

    QTabWidget *PageControl1;
    QWidget *tsGerais, *tsOutras, *tsObras;
    QPushButton *btnBaixar, *btnParcelamento;
    QPushButton *btnIncluirObra, *btnAlterarObra, *btnExcluirObra;
    QLabel *lbParte, *lbDocumento, *lbVencimento, *lbValor, *lbSaldo, *lbProrrogacao;
    TCustomDBEdit *EditParte, *EditValor;
    QCheckBox *cbxPrevisao, *cbxDebitoConta;
    QGroupBox *gbConta, *gbDeposito, *gbDocumento, *gbAtraso, *gbAntecipado, *gbCartorio, *gbVendedor;
    QTableView *grdObras;
    TModeloDataSet *vwObras;

    // The control of a field and the row (caption, box) it sits on.
    QWidget *LinhaDe(const QString &campo) const { return m_linhasCampo.value(campo.toLower()); }
    QToolButton *BotaoEscolha(const QString &campo) const { return m_botoes.value(campo.toLower()); }

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    int Mostra();
    void Monta();
    QWidget *PaginaGerais();
    QWidget *PaginaOutras();
    QWidget *PaginaObras();
    // A code field: caption, code, picker button and description, on one row.
    TCustomDBEdit *Codigo(class QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                          const QString &descricao, const QString &dica, std::function<void()> escolhe,
                          std::function<void()> saida, bool maiusculas = false);
    void MostraCampo(const QString &campo, bool visivel);
    void Texto(class QGridLayout *g, int lin, int col, const QString &rotulo, TCustomDBEdit *e);
    bool Editando() const;
    // Writes the typed values and saves a title being edited (after
    // `antes`, a check that may raise); errors are shown, false then.
    bool Grava(const std::function<void()> &antes = {});
    // Saves the title when it is being edited; reopens it in edit state.
    void SalvaEReabre();
    void Reabre();
    void AbreObras();
    bool ObrasVisiveis() const;
    void ConfiguraJanela();
    // The picked key goes into the field, its exit check runs and the focus
    // moves on.
    void Escolhido(const QString &campo, const QVariant &chave);
    void EscolheConta();
    // The split row under the grid's cursor, handed to its window.
    void ObraDaLinha(const std::function<void(class TCadObraTitulo &)> &acao);

    bool m_novo = false;
    int m_paginaAtual = 0;
    bool m_mudandoPagina = false;
    QHash<QString, QWidget *> m_linhasCampo;
    QHash<QString, QToolButton *> m_botoes;
    QHash<QString, QLabel *> m_rotulosCampo;
};

// The registration of the title windows in the menu and picker maps.
void RegistraTitulos();
