#pragma once
// The financial movements data module: one entry of money into ("E") or out
// of ("S") a bank account or the cash, the settlement rows of titles that a
// movement makes, the rules a movement and its settlements pass before they
// are saved, the deletion of a movement with its settlements, and its three
// impact-printer prints (cheque, cheque copy, receipt).
//
// Title balances follow the settlement rows on the server (the triggers of
// the titles); deleting a movement removes its settlements in the same
// statement, so the balances come back with it or not at all.

#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TStoredProc;
class TPaginaCaracteres;

class TDMMovimentoFinanceiro : public QObject {
    Q_OBJECT
public:
    explicit TDMMovimentoFinanceiro(QObject *dono = nullptr);
    ~TDMMovimentoFinanceiro() override;

    int CdMovtoAtual = 0;    // set by every window before it opens, deletes, reconciles or prints
    QString NrContaFiltro;   // the browse's account filter; empty: all accounts
    QString NaturezaPadrao;  // the nature of a new movement; empty gives "E"

    TQuery *const TabMovimentoFinanceiro;  // one movement by :CdMovtoFinanceiro
    TQuery *const vwBaixasTitulos;         // the settlements of :CdMovtoFinanceiro with their titles
    TQuery *const TabBaixasTitulos;        // one settlement by :CdTitulo, :CdBaixa, :CdMovtoFinanceiro
    TQuery *const qSumBaixasMovto;         // sums of the settlements of :CdMovtoFinanceiro
    TQuery *const qCdBaixa;                // largest settlement number of :CdTitulo
    TStoredProc *const SPExcluirMovtoFinanceiro;

    // TabMovimentoFinanceiro on the movement (empty for a key not found).
    void AbreMovimento(int CdMovtoFinanceiro);
    // The settlement list of the movement, reopened.
    void AbreBaixas(int CdMovtoFinanceiro);
    // TabBaixasTitulos on one settlement of the current movement.
    void AbreBaixa(int CdTitulo, int CdBaixa);
    // Sum of VlBaixa of the movement's settlements.
    Moeda TotalBaixas(int CdMovtoFinanceiro);
    // The movement's settlements kept aside as they are now, so an edit of
    // the movement window can be undone; RestauraBaixas puts them back (the
    // titles' balances follow), all or nothing, and refuses when what was
    // kept is gone (a lost session). Both read the session's own copy.
    void GuardaBaixas(int CdMovtoFinanceiro);
    void RestauraBaixas(int CdMovtoFinanceiro);
    // Deletes the movement with its settlements (balances restored) and
    // writes the audit row, all or nothing. A key that names no movement
    // deletes nothing and writes no audit row; false then.
    bool ExcluirMovimento(int CdMovtoFinanceiro);

    // Levels 2 and 3 only read.
    static void ExigeGravacao();

    // Impact-printer pages of CdMovtoAtual: an empty page when the movement
    // does not exist.
    std::unique_ptr<TPaginaCaracteres> PaginaCheque();
    std::unique_ptr<TPaginaCaracteres> PaginaCopiaCheque();
    std::unique_ptr<TPaginaCaracteres> PaginaRecibo();
    // The prints: the page in the preview, from which it is printed.
    void ImprimeCheque();
    void ImprimeCopiaCheque();
    void ImprimeRecibo();

private:
    void NovoMovimento(TDataSet &ds);
    void AntesGravarMovimento(TDataSet &ds);
    void CalculaMovimento(TDataSet &ds);
    void AntesGravarBaixa(TDataSet &ds);
    // The page of the prints' settings; `Negrito` whether amounts print bold.
    std::unique_ptr<TPaginaCaracteres> NovaPagina(bool &Negrito) const;
    // A page with the lines `linhas` writes of the movement CdMovtoAtual
    // (none when it does not exist).
    std::unique_ptr<TPaginaCaracteres> Pagina(const std::function<void(TPaginaCaracteres &, TQuery &, bool)> &linhas);
    int m_baixasGuardadas = -1;  // rows kept by GuardaBaixas, -1 none
    int m_movtoGuardado = 0;
};
extern TDMMovimentoFinanceiro *DMMovimentoFinanceiro;

// The module a window uses: the given one, the unit's, or one of its own
// (kept in `proprio`, freed with the window).
TDMMovimentoFinanceiro &ModuloMovimentos(TDMMovimentoFinanceiro *dado, std::unique_ptr<TDMMovimentoFinanceiro> &proprio);
