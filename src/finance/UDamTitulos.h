#pragma once
// The titles data module: a title (receivable "C" or payable "D", or a
// post-dated cheque), its settlements, its installments and its split among
// works, the rules every title and settlement passes before it is saved, and
// the current-title context the finance windows share.
//
// The balance (Titulos.VlSaldo) is the server's: triggers keep it at the
// amount less what the settlements extinguished, refuse a settlement above
// the balance (with the title's row locked, so two clerks cannot pass it
// together) and refuse an amount below what was already settled.

#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class TStoredProc;
class TPaginaCaracteres;

// An installment plan as the clerk types it.
struct TPlanoParcelas {
    int Quantidade = 0;   // installments, the title itself included
    int Dia = 0;          // day of the month of the first new installment
    int Sequencia = 0;    // number of the first new installment
    int Intervalo = 30;   // days between installments; 30 is one calendar month
    Moeda Total;          // total of the plan; 0 keeps the title's amount
    bool FimDeSemana = false;  // a Saturday or Sunday moves to Monday
    bool NumeroTotal = false;  // "base-seq/count" instead of "base/seq"
};

class TDMTitulos : public QObject {
    Q_OBJECT
public:
    explicit TDMTitulos(QObject *dono = nullptr);
    ~TDMTitulos() override;

    // Context set by the callers before they open a window or print.
    QString InNatureza;         // "C" receivables, "D" payables; empty after creation
    int InFormaPagamento = -1;  // 0 titles, 1 post-dated cheques
    int CdTituloAtual = 0;      // 0 for a new title; the saved title after a save
    int CdBaixaAtual = 0;       // 0 for a new settlement; the saved one after a save

    // Filters of the title browse, kept for as long as the module lives.
    int CdRepresentanteFiltro = 0, CdFornecedorFiltro = 0, CdClienteFiltro = 0, CdObraFiltro = 0, TipoDataFiltro = 0;
    QString CdFilialFiltro, NrContaFiltro;

    // The payer of the current title, for the prints (CarregaSacado).
    QString SacadoNome, SacadoDocumento, SacadoEndereco, SacadoComplemento, SacadoCep, SacadoCidade,
        SacadoTelefone, SacadoEstado, SacadoInscricao, SacadoCei;

    TQuery *const TabTitulos;       // one title by :CdTitulo
    TQuery *const TabBaixas;        // one settlement by :CdTitulo, :CdBaixa
    TQuery *const vwBaixas;         // the settlements of :CdTitulo
    TQuery *const TabParcelas;      // the installments of :CdTituloPai
    TQuery *const TabObras;         // the works split of :CdTitulo
    TQuery *const qTotalObras;      // sums of the split of :CdTitulo
    TQuery *const qSumBaixas;       // sums of the settlements of :CdTitulo
    TQuery *const qCdBaixa;         // largest settlement number of :CdTitulo
    TQuery *const TabNotasTitulos;  // invoices of :CdTitulo
    TQuery *const qExcluirParcelas; // deletes the installments of :CdTituloPai
    TStoredProc *const SPExcluirTitulo;

    // Puts TabTitulos on the title (empty for a key not found).
    void AbreTitulo(int CdTitulo);
    // TabTitulos on a new title with the defaults of the context.
    void NovoTitulo();
    // TabBaixas on a settlement of the open title; CdBaixa 0 appends a new one.
    void AbreBaixa(int CdBaixa);
    // The settled amount (sum of VlBaixado) of a title.
    Moeda ValorBaixado(int CdTitulo);
    // The open title's balance shown as the save will store it: its amount
    // less what its settlements already settled.
    void AtualizaSaldo();

    // PcJurosMora / 30 x VlTitulo / 100 of the open title; 0 unless both are above 0.
    Moeda CalculaMoraDiaria();
    // VlTitulo less the split values of the open title; `PcSaldo` 100 less the
    // split percentages.
    Moeda SaldoRateioObras(Moeda &PcSaldo);
    // The split values recomputed from their percentages and the amount.
    void RecalculaRateioObras();
    // Fills the payer fields from the open title's client.
    void CarregaSacado();
    // Deletes the title through SPExcluirTitulo (refused by the server when it
    // has settlements; all or nothing) and writes the audit row.
    void ExcluirTitulo(int CdTitulo);
    // Deletes every installment of the title at once.
    int ExcluirParcelas(int CdTituloPai);

    // Deletes a settlement of the current title and writes the audit row.
    void ExcluirBaixa(int CdBaixa);

    // Levels 2 and 3 only read: every write of the module raises for them
    // (the login's rule, also before writes that are no post).
    static bool NivelSomenteConsulta();
    static void ExigeGravacao();
    // The amount of a title made for an order is the administrator's.
    static bool PodeAlterarValorPedido();
    static const QString MsgValorPedido, MsgValorParcelamento;

    // Installments: generates Quantidade - 1 titles after the open title,
    // all or none; `VlParcela` the title's own value when a total was given
    // (else 0). The last installment takes what rounding left over.
    int GeraParcelas(const TPlanoParcelas &Plano, Moeda &VlParcela);
    // The running date moved by one interval.
    static QDate AvancaVencimento(const QDate &Data, int Intervalo);
    // A Saturday or Sunday as the Monday after.
    static QDate SegundaSeguinte(const QDate &Data);
    // The document of the plan: the title's number without its "/..." and
    // "-..." parts.
    static QString DocumentoBase(const QString &NrDocumento);

    // Impact-printer pages of CdTituloAtual; null when the title does not
    // exist. Errors (bank or model not printed) raise EErro with the reason.
    std::unique_ptr<TPaginaCaracteres> PaginaBoleto();
    std::unique_ptr<TPaginaCaracteres> PaginaDuplicata();
    std::unique_ptr<TPaginaCaracteres> PaginaRecibo();
    // The day a print shows as today; invalid: today.
    static QDate DiaImpressao;
    // The prints: the page in the preview, from which it is printed.
    void ImprimeBoleto();
    void ImprimeDuplicata();
    void ImprimeRecibo();

    // The settlement date a new settlement proposes: the day given, moved
    // back to the Friday before when it falls on a weekend.
    static QDate DiaUtilAnterior(const QDate &dia);

private:
    void NovoRegistroTitulo(TDataSet &ds);
    void AntesGravarTitulo(TDataSet &ds);
    void CalculaTitulo(TDataSet &ds);
    void NovaBaixa(TDataSet &ds);
    void AntesGravarBaixa(TDataSet &ds);
    void NovaParcela(TDataSet &ds);
    void AntesGravarParcela(TDataSet &ds);
};
extern TDMTitulos *DMTitulos;

// Before a settlement is written, whether by its title or by a financial
// movement: the level checked, the settled part rounded to the cent and a new
// settlement's number drawn.
void PreparaGravacaoBaixa(TDataSet &ds);
