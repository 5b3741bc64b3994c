#pragma once
// The orders data module: the header of a quote or order with its
// addresses, items, size-grid rows, installments and commission payments,
// the order and item lists, and the order's arithmetic (totals, discounts,
// installments, commissions, business numbers). Windows set CdPedidoAtual
// and open the datasets through it; nothing here shows a window.

#include "data/DataSet.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "data/StoredProc.h"

#include <QObject>
#include <QSet>
#include <array>

class TDMPedidos : public QObject {
    Q_OBJECT
public:
    explicit TDMPedidos(QObject *dono = nullptr);
    ~TDMPedidos() override;

    // ---- working fields
    int CdPedidoAtual = 0;
    int CdItemAtual = 0;
    int CdGradeAtual = 0, CdItemGradeAtual = 0;
    QString DsCorAtual, DsUltimaCor;
    int CdItemComissaoAtual = 0;
    std::array<Moeda, 5> DescontosUltimoItem{};
    int CdFornecedorFiltro = 0, CdRepresentanteFiltro = 0, CdClienteFiltro = 0;
    int InFiltroData = 0, CdObraFiltro = 0, CdStatusFiltro = 0, InPrioridadeFiltro = 0, InStatusFiltro = 0;
    int CdItemEntregaAtual = 0;

    // ---- datasets
    TTabela *const TabPedidos;      // :CdPedido
    TTabela *const TabAuxPedidos;   // :CdPedido
    TTabela *const TabItens;        // :CdPedido, :CdItem
    TTabela *const TabGradePedido;  // :CdPedido, :CdItem, :CdGrade, :CdItemGrade, :DsCor
    TTabela *const TabParcelas;     // :CdPedido
    TTabela *const TabComissoes;    // :CdPedido, :CdItemComissao
    TStoredProc *const vwItens;     // SPConsultaItensPed
    TStoredProc *const vwPedidos;   // SPConsultaPedidos
    TQuery *const vwGradePedido;    // :CdPedido, :CdItem
    TQuery *const qPessoas;         // :CdCliente
    TQuery *const qNrProdutoFornecedor;  // :NrProdutoFornecedor, :CdFornecedor, :NrProdutoFornecedor2, :CdFornecedor2

    // Columns of the two lists that the installation's settings hide, set
    // each time the list opens (lower-case names); the grids leave them out.
    QSet<QString> OcultasItens, OcultasPedidos;
    // The order list's hidden columns for the present filters and settings.
    QSet<QString> ColunasOcultasPedidos() const;

    // Open the datasets on the current keys (CdPedidoAtual, CdItemAtual...).
    void AbrePedido();
    void AbreAuxiliar();
    void AbreItem(int CdItem);
    void AbreGrade(int CdItem, int CdGrade, int CdItemGrade, const QString &DsCor);
    void AbreParcelas();
    void AbreComissao(int CdItemComissao);
    // vwItens of the current order, all items; colours 0 none, 1 listed in
    // the item's colour text, 2 one record per item and colour.
    void AbreItens(int InExibirCores = 0);
    // The order list with the browse's filters. `InModo` 0 proposals, 1 orders.
    void AbrePedidos(const QDateTime &DtInicial, const QDateTime &DtFinal, int InModo);
    // The list's parameters from the filter fields, named as the procedure's
    // without "@", in its order; the end day runs to 23:59:59.
    TParametros ParametrosPedidos(const QDateTime &DtInicial, const QDateTime &DtFinal, int InModo) const;
    void AbreGradeItem(int CdItem);

    // ---- arithmetic
    // Net unit price of an item: the five discounts (those above 0) in cascade.
    static Moeda ValorLiquidoItem(Moeda VlProduto, const std::array<Moeda, 5> &Descontos);
    // Item total, rounded to cents.
    static Moeda TotalItem(Moeda VlProdutoLiquido, Moeda QtProduto);
    // Product value of the current order, with its quantity and value with IPI.
    Moeda TotalizaPedido(Moeda &Quantidade, Moeda &ValorComIpi);
    Moeda TotalizaPedido();
    // The seven order discounts in cascade over the product value.
    Moeda CalculaValores(std::array<Moeda, 7> &Valores);
    // Percent edited: the values and VlDescontos follow the percentages.
    void DescontosPorPercentual();
    // Value edited: typed values become cascaded percentages. On a zero base
    // nothing changes and EErroValidacao says why.
    void DescontosPorValor();
    // Value-weighted average of the items' commissions; false (and the order
    // untouched) when no item carries one.
    bool MediaComissao(Moeda &PcComissao);
    // The window's net value (without and with IPI) as shown.
    void ValoresTotais(Moeda &Quantidade, Moeda &SemIpi, Moeda &ComIpi);
    // Both of the above from one pass over the items (the window's totals):
    // the average comes back null when no item carries a commission, and
    // GravaMediaComissao writes it to the order.
    void TotaisEComissao(Moeda &Quantidade, Moeda &SemIpi, Moeda &ComIpi, QVariant &MediaComissao);
    bool GravaMediaComissao(const QVariant &Media, Moeda &PcComissao);

    // ---- installments and commissions
    void BuscaComissao();
    // Regenerates the installments of the current TabPedidos row in one
    // transaction: all or nothing.
    void GeraParcelas();
    // The installments' commissions from the order's present percentages
    // (the unpaid ones).
    void AjustaComissaoParcelas();
    // Deletes the installments of the current order unless any was paid.
    void ExcluiParcelas();
    // Re-splits the commissions of the order's delivery installments after
    // its commission terms changed. Nothing changes when a delivery has no
    // value to split by (EErro says so).
    void AjustaComissaoEntrega();

    // ---- numbers
    void ProximoNrProposta();
    void ProximoNrPedido();
    // Rebuilds the text of a typed sequence.
    void AtualizaNrDigitado();
    // True when another order carries that firm's order number.
    bool ExistePedidoFabrica(const QString &NrPedidoFabrica);

    // The client's block reason when it alerts at order entry; empty otherwise.
    QString MotivoBloqueio(int CdCliente);
    // True when another item of the current order (not CdItemAtual) has
    // that firm's product code.
    bool ItemLancado(const QString &NrProdutoFornecedor);

    // ---- procedures on the current order
    void AtualizaPrioridade(int InPrioridade);
    // Brings the order's derived data up to date; a failure raises.
    void AtualizaPedido();
    void ExcluiPedido();
    int CopiaPedido(int InSomenteCabecalho = 0, int InTipoOrcamento = 0);
    void ExcluiItem();
    void IncluiItens(int CdFornecedor, int CdGrupoProduto, Moeda QtProduto, int InQuantidade);
    Moeda ParcelasPagas();

    // Message texts shown by this module.
    static const QString MsgSemComissao, MsgParcelasPagasRegerar, MsgParcelasPagasExcluir, MsgDataBase,
        MsgValorEntrada, MsgDataEntrada, MsgDataFutura, MsgDescontoNegativo, MsgDescontoSemBase,
        MsgEntregaSemValor, MsgErroParcelasEntrega, MsgDescontoAcima, MsgEntradaAcima;

    // Test seam: runs inside GeraParcelas' transaction for each installment
    // written (an exception there must undo the whole generation).
    std::function<void(int CdParcela)> AposGravarParcela;

private:
    void AplicaAjustes(const Moeda &Valor, const Moeda &ValorComIpi, Moeda &SemIpi, Moeda &ComIpi) const;
    void TabPedidosNewRecord(TDataSet &ds);
    void TabPedidosBeforePost(TDataSet &ds);
    void TabPedidosCalcFields(TDataSet &ds);
    void TabAuxPedidosCalcFields(TDataSet &ds);
    void TabItensNewRecord(TDataSet &ds);
    void TabItensBeforePost(TDataSet &ds);
    void TabItensCalcFields(TDataSet &ds);
    void TabGradePedidoNewRecord(TDataSet &ds);
    void TabGradePedidoBeforePost(TDataSet &ds);
    void TabComissoesBeforePost(TDataSet &ds);
    void vwItensCalcFields(TDataSet &ds);
    void vwPedidosCalcFields(TDataSet &ds);
    void vwItensAfterOpen(TDataSet &ds);
    void vwPedidosAfterOpen(TDataSet &ds);
    void Sorteia(bool Pedido);
    void ConfereNumero();  // at save, under the series' lock
    int MaiorSequencia(bool Pedido, int CdFornecedor, int Ano, int CdPedido);
    bool m_numeroSorteado = false;  // the current row's number was drawn by ProximoNr*
};

extern TDMPedidos *DMPedidos;
