#pragma once
// What the edit windows of the parties with their own tables (sales agents,
// carriers) share: pages, a new row posted at the first change of page so
// the sub-lists have its key, the person kind with its CNPJ/CPF edit, the
// active box, the city with its state and DDD, the state registration check,
// phones normalised on exit, the e-mail caption, and sub-lists (grid with
// Incluir/Alterar/Excluir) written at once, whatever OK or Cancela.

#include "registry/UCadastro.h"

class QCheckBox;
class QRadioButton;
class QTabWidget;
class TDBCnpjCpf;
class TDBGrid;

// A sub-list of the window: its grid, its buttons and what they do.
struct TSubLista {
    TDBGrid *Grade = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr;
    TModeloGrade *Modelo = nullptr;
    std::function<void()> Incluir, Alterar, Excluir;
    // Only a double-click opens a row: Insert, Delete and Enter are the grid's own.
    bool SoDuploClique = false;
    // The current row's value of a column; null when there is no row.
    QVariant Valor(const QString &campo) const;
};

class TCadParte : public TCadPadrao {
    Q_OBJECT
public:
    TCadParte(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm);

    QTabWidget *Paginas;
    QRadioButton *rbFisica = nullptr, *rbJuridica = nullptr;
    TDBCnpjCpf *edCnpjCpf = nullptr;
    QCheckBox *cbAtivo = nullptr;
    // Cancela asks before dropping typed changes (otherwise it never asks).
    bool PerguntaAoCancelar = true;

    // The label of the document edit after the person kind ("C.P.F." or
    // "C.N.P.J.").
    QString RotuloDocumento() const;

protected:
    // A new page; the builder's next fields go into it.
    QWidget *NovaPagina(const QString &nome, const QString &titulo);
    // A group box on the current page; FimGrupoPagina returns to the page.
    QGroupBox *GrupoPagina(const QString &titulo);
    void FimGrupoPagina();
    // "Tipo Pessoa" (Física/Jurídica) and the CNPJ/CPF edit bound to CdCpf or
    // CdCnpj by the choice; the other column keeps its value.
    void CamposPessoa();
    // "Cidade" code with its picker, name, state and DDD (calculated fields
    // DsCidade, CdEstado, DsDDD of the dataset).
    void CampoCidade();
    // "Insc. Estadual": on exit checked against the city's state (warning,
    // value kept); with `isento` first trimmed, and "ISENT" becomes "ISENTO".
    void CampoInscricao(const QString &rotulo, bool isento);
    // Phone fields rewritten by FormataTelefone on exit.
    void CampoTelefone(const QString &campo, const QString &rotulo);
    // "E-mail (;)" in lower case, its caption blue and underlined; a click
    // opens "mailto:" when the field holds an address.
    void CampoEmail(const QString &rotulo);
    void CampoAtivo();
    // A grid with Incluir/Alterar/Excluir on the current page; Insert, Enter,
    // Delete and a double-click run them while their button is enabled.
    TSubLista *SubLista(const QString &nome, const QString &texto, TModeloGrade *modelo, const QString &legendas = {});

    void AoMostrar() override;
    void AntesOK() override;
public slots:
    void btnCancelaClick() override;

protected:
    // Enter on the person kind or a check box moves on, as in the edits.
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // After a change of page (the row exists in the database then).
    virtual void AbreSubListas() {}
    // After a new row was posted at a change of page, before it is put in
    // edit again.
    virtual void ReabreLinha() {}

    QList<TSubLista *> m_subListas;

private:
    void MudaPagina(int pagina);
    void AplicaTipoPessoa();
    void ConfereInscricao(bool isento);
    int m_pagina = 0;
    bool m_voltando = false;
    QGridLayout *m_gradePagina = nullptr;
};

// Opens a single pick of a registry's browse and gives the picked key, or
// null (for the code fields).
template <class TBrw>
std::function<QVariant()> EscolheCom(QWidget *dono)
{
    return [dono] { return EscolheCadastro<TBrw>(dono); };
}

// Multi pick: the picked keys as integers (0 for a key that is not a number).
template <class TBrw>
QList<int> EscolheVarios(QWidget *dono)
{
    TBrw b(dono);
    QList<int> r;
    if (b.Executa(false, true) != TBrwPadrao::mrOk)
        return r;
    for (const QString &k : std::as_const(b.ListaSelecionados))
        r << k.toInt();
    return r;
}

// Hides a column of a browse's grid that its rows still carry (the status
// that paints inactive rows red); nothing when the grid has no such column.
void OcultaColuna(TBrwPadrao &browse, const QString &campo);
// The browse paints the rows whose `campo` is 0 in red.
void PintaInativos(TBrwPadrao &browse, const QString &campo = QStringLiteral("InStatus"));

// The browse's check box "SOMENTE ATIVOS", checked, above the grid; a
// change runs `muda` with the new state and refreshes the list.
QCheckBox *CaixaSomenteAtivos(TBrwPadrao &browse, std::function<void(bool)> muda);

// "&Cancela" of the windows that never ask: cancels the pending change and
// closes.
void CancelaSemPerguntar(TCadPadrao &janela);

// The calculated city fields of a party row (DsCidade, DsDDD, CdEstado):
// declared on the dataset, and filled from CdCidade (empty without a city).
void AdicionaCamposCidade(TQuery &tab);
void CalculaCidade(TDataSet &ds);
// Leaving the edit rewrites the field with FormataTelefone.
void NormalizaTelefoneAoSair(TCustomDBEdit *edit, TDataSet *dados, const QString &campo);
// Deletes the dependants with `sqlDependentes` (":Chave" is the key) and
// then the module's row of that key, all in one transaction.
void ExcluiComDependentes(TDMCadastro &dm, const QString &sqlDependentes, int chave);

// Appends one row per key above 0 to a sub-list dataset, with the key in
// `campo`; a key the list already has (the database refuses the row) is
// skipped silently. The number of rows added.
int IncluiUmaVez(TQuery &tab, const QString &campo, const QList<int> &chaves);
