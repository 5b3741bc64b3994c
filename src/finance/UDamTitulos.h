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

#include <QObject>
#include <QString>

class TStoredProc;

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
