#pragma once
// The registry pattern shared by the master tables: a data module holding the
// table's datasets and its rules before saving (TDMCadastro), an edit window
// built from a declaration of its fields (TCadPadrao) and a browse that opens
// it for Incluir/Alterar/Excluir and serves as the table's picker
// (TBrwCadastro). A registry declares its columns, required fields and
// controls; the protocol (key at the first post, required-field focus, OK /
// Cancela / read-only, close lock, Enter, code checks, pickers) lives here.

#include "browse/UBrwPadrao.h"
#include "data/DataSet.h"
#include "data/ModeloGrade.h"

#include <QDialog>
#include <QSet>
#include <QIcon>
#include <QScrollArea>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class TCustomDBEdit;

// The two shapes of a registry's data module.
enum class TFormaCadastro {
    ParConsulta,    // list query for the browse + a one-row query by key for the edit window
    TabelaInteira,  // one dataset over the whole table in description order, shared with the browse
};

// A column of the browse: name, title, display mask.
struct TColunaCadastro {
    QString Campo, Titulo, Formato = {};
};

class TDMCadastro : public QObject {
    Q_OBJECT
public:
    // `sqlLista`: the browse's columns, without condition or order;
    // `campoOrdem`: the whole table's order and the browse's default column.
    // `geraChave`: a new row takes ProximoCodigo of (tabela, campoChave).
    TDMCadastro(QObject *dono, TFormaCadastro forma, const QString &tabela, const QString &campoChave,
                const QString &campoDescricao, const QString &sqlLista, bool geraChave);
    ~TDMCadastro() override;

    const TFormaCadastro Forma;
    const QString Tabela, CampoChave, CampoOrdem, SqlLista;
    const bool GeraChave;

    TModeloGrade *const vw;  // the browse's grid
    TQuery *const Tab;       // the edit dataset
    bool Alterado = false;   // the edit dataset changed since the window was shown
    QVariant ChaveAtual;     // set by the browse

    // Required fields as (field, label): an empty trimmed text refuses the
    // post with "<label> não informado(a) !" and the window focuses the field.
    QList<std::pair<QString, QString>> Obrigatorios;
    // Values a new row starts with.
    std::function<void(TDataSet &)> ValoresIniciais;
    // Rules after the required check, before the write.
    std::function<void(TDataSet &)> RegrasAntesGravar;

    void DefineColunas(const QList<TColunaCadastro> &colunas);
    // Puts the edit dataset on the row of `chave`: opens it for that key, or
    // locates it in the whole table. False when the row is not there.
    bool AbreLinha(const QVariant &chave);
    // Opens the edit dataset ready for a new row (no row read).
    void AbreParaInclusao();

private:
    void AntesGravar(TDataSet &ds);
};

// Finds or creates a registry's one data module, kept in its unit variable.
// `criou` tells the caller it owns it (and must free it).
template <class TDM>
TDM *ModuloCadastro(TDM *&unidade, QObject *dono, bool *criou = nullptr)
{
    if (criou)
        *criou = !unidade;
    if (!unidade)
        unidade = new TDM(dono);
    return unidade;
}
// For a browse: the module and whether the browse created it (and frees it).
using TModuloBrowse = std::pair<TDMCadastro *, bool>;
template <class TDM>
TModuloBrowse ModuloBrowse(TDM *&unidade)
{
    bool criou = false;
    return {ModuloCadastro(unidade, nullptr, &criou), criou};
}

// Opens a browse as a single picker; the picked key, or null.
template <class TBrw>
QVariant EscolheCadastro(QWidget *dono)
{
    TBrw b(dono);
    return b.Executa(false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
}

// The keys every edit window shares, for the control `w` that has the
// focus: "." typed as "," in a number box (`decimal`), Esc (running
// `cancela` when the window lets Esc cancel, otherwise swallowed), Enter
// clicking a focused button. True when the key was taken; Enter moving to
// the next control is left to the caller, which knows its grids and texts.
bool TeclaJanelaEdicao(QWidget *w, QKeyEvent *k, bool decimal, const std::function<void()> &cancela);
// The glyph of a button by its caption without "&" ("OK", "Cancela",
// "Fechar"); empty for a caption without one.
QIcon GlifoBotao(const QString &legenda, const QWidget *janela);
// A clickable caption shows itself as a link while the pointer is over it.
void RealcaRotulo(QLabel *rotulo, QEvent *evento);

// The state registration of a party's row checked against the state of its
// city, once both are known, whichever was typed first: a value with
// "ISENT" is stored as "ISENTO", the verdict shown as the registration
// windows show it. With `gravando` (the save), a number the state's rule
// refuses raises EErroValidacao on `campoIE` instead, so it is never stored.
void ConfereInscricaoEstadual(TDataSet &dados, const QString &campoIE, const QString &campoUF, bool gravando);

// How the form builder makes a field's control.
struct TOpcoesCampo {
    bool Maiusculas = false;  // stored in upper case
    bool Decimal = false;     // "." typed becomes ","
    bool SoLeitura = false;
    int Largura = 0;          // pixels; 0 stretches
    QString Dica = {};        // text beside the control
};

// The area of an edit window's fields: as large as its fields, scrolling
// when the screen is smaller than they are.
class TAreaRolagem : public QScrollArea {
    Q_OBJECT
public:
    explicit TAreaRolagem(QWidget *pai);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize Limite() const;
};

class TCadPadrao : public QDialog {
    Q_OBJECT
public:
    // `dados`: the dataset the controls edit; the module's edit dataset
    // when null.
    TCadPadrao(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm, TQuery *dados = nullptr);

    TDMCadastro &DM;
    TQuery *const Dados;
    bool PodeFechar = false;
    bool EscCancela = false;             // Esc runs Cancela (otherwise ignored)
    bool NivelConsultaSemOK = true;      // levels 2 and 3 find OK disabled
    bool CancelaPergunta = true;         // Cancela asks before dropping changes
    bool CancelaPerguntaSempre = false;  // ... even when nothing changed
    // Code fields (lower case) whose pick moves the focus on to the next
    // control, their check passed; the others keep it.
    QSet<QString> AvancaAposEscolha;
    bool GlifoFechar = true;             // read-only "&Fechar" takes the Fechar glyph
    QPushButton *btnOK, *btnCancela;

    // ---- form builder: each call adds a labelled control on a new line of
    // the current group (or of the window).
    using TOpcoes = TOpcoesCampo;
    TCustomDBEdit *Campo(const QString &campo, const QString &rotulo, const TOpcoes &op = {});
    // A code field: leaving it with a code `existe` does not find fails with
    // "<rotulo> não cadastrado(a) !"; F2, its button or a click on its caption
    // runs `escolhe` and stores the picked key. `descricao`: a read-only
    // field shown beside it.
    TCustomDBEdit *CampoCodigo(const QString &campo, const QString &rotulo, std::function<bool(int)> existe,
                               std::function<QVariant()> escolhe, const QString &botao, const QString &dica,
                               const QString &descricao = QString());
    // Any other control, on its own line.
    void Linha(const QString &rotulo, QWidget *controle, QWidget *extra = nullptr);
    QGroupBox *Grupo(const QString &titulo);  // following fields go inside
    void FimGrupo();
    // A click on the caption of `campo` (a control's name) runs `acao`.
    void AcaoRotulo(const QString &campo, std::function<void()> acao);
    // Adds the buttons; call last.
    void Fecha();

    TCustomDBEdit *Edit(const QString &campo) const { return m_edits.value(campo.toLower()); }
    QLabel *Rotulo(const QString &campo) const { return m_rotulos.value(campo.toLower()); }
    QToolButton *Botao(const QString &nome) const;

    // ---- protocol
    // A text code (branch, bank): leaving the field with a code `existe`
    // does not find fails as CampoCodigo does, and OK checks it again.
    void CodigoTexto(const QString &campo, const QString &rotulo, std::function<bool(const QString &)> existe);
    // Checks every code field again, in the order they were built: the
    // first one with a code that is not registered gets the focus and
    // "<rotulo> não cadastrado(a) !". False then. Runs at OK and at a
    // change of page, so a wrong code is never stored.
    bool ConfereCodigos();
    // Brings the pages that hold `w` to the front (without the windows'
    // page-change rules running).
    void MostraPaginaDe(QWidget *w);
    // Levels 2 and 3 ("Relatórios", "Consultas") may look but not write.
    static bool NivelConsulta();

    int Incluir();                      // a new row, the window shown
    int Alterar(bool SomenteLeitura);   // the row of DM.ChaveAtual; 0 when not found
    bool Excluir();                     // asks; true when the row was deleted
    bool SomenteLeitura() const { return m_somenteLeitura; }

public slots:
    virtual void btnOKClick();
    virtual void btnCancelaClick();

protected:
    // Before posting on OK (a value taken from a control).
    virtual void AntesOK() {}
    // After OK posted, before the window closes (audit rows, totals).
    virtual void AposGravar() {}
    // Before deleting: false keeps the row (dependent records).
    virtual bool PodeExcluir() { return true; }
    // The window is shown (after the common showing rules).
    virtual void AoMostrar() {}
    // Puts the dataset on the row to alter or delete; false when not found.
    virtual bool PosicionaLinha() { return DM.AbreLinha(DM.ChaveAtual); }
    // Makes the dataset ready for a new row.
    virtual void PreparaInclusao() { DM.AbreParaInclusao(); }
    void Escolhe(const QString &campo);  // runs a code field's picker
    // Shows an error; a validation error focuses its field first.
    void MostraErro(const std::exception &e);
    // A control outside the builder whose "." is typed as ",".
    void MarcaDecimal(QWidget *controle) { m_decimais.insert(controle); }

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

    QGridLayout *m_grade;      // where the builder adds
    QGridLayout *m_principal;

private:
    struct TCodigo {
        QString Rotulo;
        std::function<bool(int)> Existe;
        std::function<QVariant()> Escolhe;
        QToolButton *Botao = nullptr;
        std::function<bool(const QString &)> ExisteTexto;
    };
    bool CodigoValido(const QString &campo) const;
    int Mostra();
    void ConfereCodigo(const QString &campo);
    void Foca(const QString &campo);

    QHash<QString, TCustomDBEdit *> m_edits;
    QHash<QString, QLabel *> m_rotulos;
    QHash<QString, TCodigo> m_codigos;
    QStringList m_ordemCodigos;
    QHash<QObject *, std::function<void()>> m_acoesRotulo;  // clickable captions
    QSet<QObject *> m_decimais;
    bool m_somenteLeitura = false;
    bool m_conferindo = false;
    bool m_alterado = false;  // the dataset changed since the window was shown
};

// The browse of a registry over its data module's grid.
class TBrwCadastro : public TBrwPadrao {
    Q_OBJECT
public:
    using TCriaCad = std::function<std::unique_ptr<TCadPadrao>(QWidget *dono)>;
    TBrwCadastro(QWidget *dono, const QString &nome, const QString &titulo, TModuloBrowse modulo, TCriaCad criaCad);
    ~TBrwCadastro() override;

    TDMCadastro &DM;

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    TCriaCad m_criaCad;
};
