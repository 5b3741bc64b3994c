#pragma once
// Commissions per order installment, open (still to be received from the
// represented firms) or received, by sales agent and represented firm, in
// the agency's, the agent's or the net view, with an optional summary per
// agent.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "UConsultaPartes.h"
#include "data/Moeda.h"

class TRelComissoes : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelComissoes(QObject *dono = nullptr);

    // Tipo 0 open, 1 received; the filter's Comissao, ResumoVendedor and
    // shared filters come in Filtro.
    void Imprimir(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro);
    // The statement, unordered: Monta puts its rows in the printed order.
    // `parte`: the condition keeping one range of order codes (as
    // TConsultaPartes gives it), for one part of the rows.
    static QString Sql(int Tipo, const TFiltroVendas &Filtro, TParametros &Parametros, const QString &parte = {});
    // Conditions over Pedidos P of about the orders whose installments
    // the statement reads, with their parameters: the parts' bounds.
    static QString SqlPedidos(const TFiltroVendas &Filtro, TParametros &Parametros);
    // Settings of the transaction the statement of kind Tipo runs in:
    // compiling it costs more than it saves; the open installments of a year
    // are joined in memory (16 MB), while the received ones, a few payment
    // items a day, keep the server's 4 MB: with more the planner hashes
    // every order instead of walking the orders' key in parallel.
    static QStringList AjustesConsulta(int Tipo);
    // The agents' and firms' names and ranks joined to the rows by the dataset.
    static const QString SqlVendedores, SqlFornecedores;

    TConsultaPartes qComissoes;

private:
    void MontaBandas();
    // The columns the bands read, found once per opening. For the open
    // kind the amount paid and the commission's date are the installment's
    // amount and due date: the columns printed there.
    struct TCampos {
        TField *CdPedido, *DtFechamento, *CdRepresentante, *DsRepresentante, *CdFornecedor, *DsCliente,
            *DsFornecedor, *DtVencimento, *CdCliente, *CdParcela, *VlParcela, *VlParcelaPaga, *VlPrevisao, *VlComissao, *DtComissao;
    } m_c{};
    // The day of a date (its Julian day), and the row's order, due and
    // commission dates written (`i` 0, 1, 2).
    static qint64 Dia(const TField *f);
    QString TextoDia(int i) const;
    qint64 m_dias[3] = {};  // the printed row's days
    int m_tipo = 0;
    bool m_resumo = false;
    TRelRotulo *QRPrevisaoTitulo, *QRFornecedor, *QRVendedor;
    TRelRotulo *QRTotFornParcela, *QRTotFornPrevisao, *QRTotFornRecebido;
    TRelRotulo *QRTotVendParcela, *QRTotVendPrevisao, *QRTotVendRecebido;
    TRelMemo *QRResumoNomes, *QRResumoParcela, *QRResumoPrevisao, *QRResumoRecebido;
    TRelRotulo *QRResumoPrevisaoTitulo, *QRGeralParcela, *QRGeralPrevisao, *QRGeralRecebido;
    Moeda m_forn[3], m_vend[3], m_geral[3];
    Moeda m_valores[3];  // the printed row's installment, forecast and received amounts
};

// The order's status filter ("Filtrar Pedidos") and the shared filters of an
// order item line.
TCondicoes &FiltrosEntregas(TCondicoes &c, const TFiltroVendas &f);

// Registers kinds 6 (open) and 7 (received) with the order-report filter.
void RegistraRelatoriosComissoes();
