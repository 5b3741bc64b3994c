#pragma once
// Proposal templates: a named model (Modeprop) with its numbered clauses
// (IModeprop), each a text optionally followed by a picture. The data
// module, the browse (also the picker of a model), the model window, the
// clause window and the print of a model.

#include "products/UCadastroItens.h"
#include "report/URelatorio.h"
#include "shell/UJanelasMenu.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TDMPropostas : public TDMCabecalhoItens {
    Q_OBJECT
public:
    explicit TDMPropostas(QObject *dono);
    ~TDMPropostas() override;

    TQuery *const TabPropostas = Tab;
    int InTipo = 0;  // kind of the new models and of the browse's list
    int &CdModeloAtual = CdAtual;

    // Moves clause `CdItem` of model `CdModelo` one place up ('A') or down
    // ('B'), swapping numbers with its neighbour: all three renumberings or
    // none. Returns the clause's new number; 0 when there was nothing to move.
    // The server's error propagates.
    static int MoveClausula(int CdModelo, int CdItem, QChar Direcao);
    // Deletes the model and its clauses; the server's error propagates.
    void ExcluiModelo(int CdModelo);
};
extern TDMPropostas *DMPropostas;

class TCadItensPropostas : public TCadPadrao {
    Q_OBJECT
public:
    TCadItensPropostas(QWidget *dono, TDMPropostas &dm);
    int CdItem = 0;  // the clause to alter or delete
    QTabWidget *pgItens;
    QPlainTextEdit *DsClausula;
    QLabel *imgFigura;
    QToolButton *sbFigura;

    // The file the picture dialog offers; null: the dialog itself.
    static std::function<QString(QWidget *dono)> EscolheArquivo;

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
    void AoMostrar() override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MostraFigura();
};

class TCadPropostas : public TCadCabecalhoItens {
    Q_OBJECT
public:
    explicit TCadPropostas(QWidget *dono);
    QCheckBox *chkStatus;
    QToolButton *sbAcima, *sbAbaixo;

    // 'A' one place up, 'B' one place down, for the current clause.
    void MoveClausula(QChar Direcao);
    // Asks, then deletes the model of DMPropostas->ChaveAtual with its
    // clauses; false when it was kept.
    bool Excluir();

protected:
    std::unique_ptr<TCadPadrao> CriaItem(int CdItem) override;
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwPropostas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwPropostas(QWidget *dono = nullptr);

public slots:
    void tbImprimirClick() override;

protected:
    void AbreConsulta() override;
    void Excluir(const QVariant &Chave) override;
};

// The print of one model: its title and its clauses in order, each followed
// by its picture.
class TRelLayoutProposta : public QObject {
    Q_OBJECT
public:
    explicit TRelLayoutProposta(QObject *dono = nullptr);
    // Renders the pages of the model (its kind chooses nothing yet: there is
    // only the proposal).
    std::shared_ptr<const TPaginasRelatorio> Prepara(int CdModelo, int InTipo);
    // Renders and previews; returns when the preview is closed.
    void ImprimirModelo(int CdModelo, int InTipo);

private:
    TRelatorioAberto m_aberto{QStringLiteral("TRelLayoutProposta")};
};

// Reads a picture from exactly the path given; a null image when the file
// is missing or not a picture.
QImage LeFiguraClausula(const QString &arquivo);

// Registers the model and works windows and pickers.
void RegistraPropostasObras();
