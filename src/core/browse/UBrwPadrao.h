#pragma once
// The base browse and picker window. It shows one grid model read-only with
// an incremental search box, a record counter, Incluir/Alterar/Excluir/Fechar
// with tool-button twins, exports of the grid's rows, and a sort column
// chosen by a title click and remembered per user and screen.
//
// A descendant:
//  - in its constructor binds DBGrid1 to its data module's grid model, sets
//    ColunaPadrao (the screen's default sort column) and calls ConfiguraForm;
//  - overrides AbreConsulta to (re)open that model through AbreGrade;
//  - overrides Incluir, Alterar and Excluir with the work of its edit window
//    (the base records the keys, refuses a missing key, disables and
//    re-enables the buttons and refreshes);
//  - overrides DBGrid1DblClick to leave picked values of its own, calling the
//    base one afterwards.
// The window is always shown through Executa.

#include "data/ModeloGrade.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TDBGrid;
class TFonteExportacao;

// Gives each control with an accelerator ("&" in its caption) a letter of
// its own: the first ones keep theirs; a later one whose letter is taken
// moves to the first free initial of its words, then to any free letter of
// its caption, and has none when every letter is taken. Buttons, labels and
// group boxes.
void AceleradoresDistintos(const QList<QWidget *> &controles);

class TBrwPadrao : public QDialog {
    Q_OBJECT
public:
    // Results of Executa.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TBrwPadrao(QWidget *dono = nullptr, const QString &nome = QStringLiteral("BrwPadrao"));
    ~TBrwPadrao() override;

    // ---- public state
    QString NomeTela;      // screen key (Telas.DsTelaInterno) and stem of the export file names
    QString ColunaOrdem;   // sort column, also the column of the incremental search
    QVariant ChaveAtual = 0;
    QVariant ChaveExclusao = 0;
    QVariant ChaveSelecionada;
    QStringList ListaSelecionados;  // picked keys as text, in picking order
    bool InAlterar = false;
    bool InMultiSelecao = false;
    bool CriouDataModule = false;
    QString ColunaPadrao;  // set by the descendant: the screen's default sort column
    // The list is reopened in its own order (AbreConsulta's); the sort
    // column only marks its title.
    bool OrdemPropria = false;

    // Shows the window modally: browse (true, false), single pick (false,
    // false) or multi pick (false, true). mrOk when a row was picked or
    // "Selecionar e Fechar" was pressed, otherwise mrCancel.
    int Executa(bool InAlterar, bool InMultiSelecao);
    // "Registros: n" for the open grid; the count is written when it
    // arrives.
    void AtualizaContador();
    // Enables or disables every button whose lock mark (Tag) is 0.
    void HabilitaBotoes(bool Habilitar);
    // Reopens the grid in ColunaOrdem (the default one when empty), marks the
    // sort title, counts and returns to ChaveAtual (or ChaveExclusao).
    virtual void Atualiza();

    // A filter of the list beside the search box: its caption and control.
    void AdicionaFiltro(const QString &rotulo, QWidget *controle);
    // A further action button in the column of Incluir/Alterar/Excluir, alike
    // in size: after `depois` when given, else at the end (`icone` a
    // QStyle::StandardPixmap).
    QToolButton *AdicionaBotao(const QString &nome, const QString &legenda, int icone, QWidget *depois = nullptr);

    // The lock mark: a button with a Tag other than 0 is never enabled again.
    static int Tag(const QWidget *botao);
    static void DefineTag(QWidget *botao, int tag);

    // The grid's model; null when none is bound.
    TModeloGrade *Modelo() const;
    // Value of the first field of the current row; null when there is none.
    QVariant ChaveLinhaAtual() const;

    // ---- controls
    QFrame *Bevel1;
    QLabel *Label1;
    QLineEdit *Edit1;
    TDBGrid *DBGrid1;
    QLabel *labelInfo;
    QToolButton *btnIncluir, *btnAlterar, *btnExcluir, *btnFechar;
    QToolBar *ToolBar1;
    QToolButton *tbIncluir, *tbAlterar, *tbExcluir, *tbImprimir, *tbFechar;
    QMenu *PopupMenu1;
    QAction *ExportarHTML1, *ExportarMSExcel1, *ExportarTXT1, *ExportarXML1;

public slots:
    virtual void DBGrid1DblClick();
    virtual void btnAlterarClick();
    virtual void btnIncluirClick();
    virtual void btnExcluirClick();
    virtual void btnFecharClick();
    virtual void tbImprimirClick();
    void DBGrid1TitleClick(int coluna);
    void Edit1Change(const QString &texto);
    void ExportarHTML1Click();
    void ExportarMSExcel1Click();
    void ExportarTXT1Click();
    void ExportarXML1Click();
    // Closing stores the sort column for the user and screen.
    void done(int resultado) override;

protected:
    // The descendant's work. Chave is the current row's first field.
    virtual void Incluir() {}
    virtual void Alterar(const QVariant &Chave) {}
    virtual void Excluir(const QVariant &Chave) {}
    // (Re)opens the grid's model; the default re-reads an open model.
    virtual void AbreConsulta();
    // Opens a model in ColunaOrdem. A column the result does not have is
    // shown to the user and the default column is used instead.
    void AbreGrade(TModeloGrade &modelo, const QString &sql, const QStringList &chave,
                   const TParametros &parametros = {});
    // Showing: font, remembered column, buttons and rights, exports.
    virtual void FormShow();

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool TeclaDoForm(QWidget *foco, QKeyEvent *e);
    void ColunaOrdemInvalida(const QString &mensagem);
    void Escolhe();
    void RegistraEscolha();
    void ExecutaAcao(const QString &mensagemSemChave, bool exclusao, const std::function<void(const QVariant &)> &acao);
    void Exporta(const std::function<void()> &exportacao);
    // Asks the file name ("Salvar arquivo <tipo>") first; Cancela exports nothing.
    void ExportaComNome(const QString &tipo, const QString &extensao,
                        const std::function<void(TFonteExportacao &, const QString &)> &exportacao);
    void GravaOrdem();

    class QHBoxLayout *m_busca = nullptr;  // the search box's row
    class QVBoxLayout *m_acoes = nullptr;  // the action buttons' column
    QPointer<TModeloGrade> m_modelo;  // for saving the order at close
    QList<QVariant> m_escolhidos;     // multi pick: chosen keys in order
    bool m_mostraContador = false;
};
