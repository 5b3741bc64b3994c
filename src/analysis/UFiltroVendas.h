#pragma once
// The values the order-report filter hands to every sales report, and the
// one builder that turns them into conditions: typed codes and dates are
// bound, code lists are parsed to integers and bound as arrays, and only
// constant fragments ever become statement text.

#include "data/Sql.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TFiltroVendas {
    int InData = 0;        // 0 order, 1 delivery, 2 installment, 3 status entry, 4 status exit
    int InComissao = 0;    // 0 office, 1 agent, 2 net of the agent
    int Tipo = 0;
    int InAcumuladas = 0;
    int InRealizadas = 0;
    QDateTime DtInicial, DtFinal;
    int CdCliente = 0;
    QString CdFilial;
    QString ListaFornecedores;
    int CdFornecedor = 0;
    int CdRepresentante = 0;
    int CdGrupoProduto = 0;
    int CdProduto = 0;
    QString NrProdutoFornecedor;
    int CdColecao = 0;
    int CdCidade = 0;
    QString CdEstado;
    int CdGrupo = 0;
    int CdCondicao = 0;
    int CdGrupoEmpresa = 0;
    int InTrocas = 0;      // 0 leave bonus/exchange out, 1 only them, 2 all
    int InPedidos = 0;     // 0 active (quotes: open), 1 cancelled, 2 all
    int InNumeracao = 0;
    int InConsiderar = 1;  // 0 quotes, 1 orders, 2 commissions
    int InVisao = 0;
    int InExibir = 0;
    QString ListaRegioes, ListaStatus, ListaPrioridades;
    bool InComissoesAberto = false;
    bool InExibirComissoes = false;
    bool InQuebrarRepresentada = false;
    bool InQuebrarVendedor = false;
    bool InResumoVendedor = false;
    bool InQuebrarUnidadeProd = false;
};

// "3, 7, 12" or "1,4" as integers; an empty text is an empty list. Anything
// else than whole numbers separated by commas raises EErro.
QList<int> ListaInteiros(const QString &texto);

// The date a sales line shows on the filter's basis (InData) over P: the
// delivery, the status entry or exit (each, where missing, the closing), or
// the closing (where missing, the proposal).
QString SqlDataLinhaVendas(int InData);

// True when the monthly sums can answer the filter: whole months of closing
// dates and no filter on what the sums do not keep (FiltrosPedido).
bool SomasMensaisAtendem(const TFiltroVendas &f);
// Off: every report reads the order lines (the sums' checks compare both).
extern bool SomasMensaisLigadas;

// Conditions joined by AND, with their parameters.
class TCondicoes {
public:
    // A constant fragment of SQL.
    TCondicoes &Adiciona(const QString &fragmento);
    // `fragmento` names `:nome`, bound to `valor`.
    TCondicoes &Adiciona(const QString &fragmento, const QString &nome, const QVariant &valor);
    // `coluna` in the code list `texto` (nothing when empty); -1 in the list
    // stands for rows without a value.
    TCondicoes &Lista(const QString &coluna, const QString &nome, const QString &texto);

    // `coluna` from the filter's start to its end; an end on a whole second
    // takes that second whole (an order closed at 23:59:59.6 is in the day).
    // The ends are bound as `nome` + "Inicial" and `nome` + "Final".
    TCondicoes &Periodo(const QString &coluna, const QDateTime &inicio, const QDateTime &fim,
                        const QString &nome = QStringLiteral("Dt"));

    // The period on the filter's basis (InData) over P: 1 the delivery,
    // 2 an installment (Parcpedi) due in it, 3 and 4 the status entry and
    // exit (with `statusOuFechamento`, the closing where they are missing),
    // else the closing; through Periodo.
    TCondicoes &PeriodoVendas(const TFiltroVendas &f, bool statusOuFechamento = false);

    // The filters of an order item line (P orders, I items, PR products,
    // C clients, CI cities joined when a region list is given), after the
    // period: the groups below, and bonus/exchange orders.
    TCondicoes &FiltrosPedidoItem(const TFiltroVendas &f);
    // The four groups below, without the bonus/exchange condition.
    TCondicoes &FiltrosLinha(const TFiltroVendas &f);
    // The groups the reports share. The keys an order's sums keep (over
    // `pedido`, Pedidos or the monthly sums): client, firms, agent.
    TCondicoes &FiltrosChavesPedido(const TFiltroVendas &f, const QString &pedido = QStringLiteral("P"));
    // The order's own columns the sums do not keep (P): payment term,
    // branch, status, priority.
    TCondicoes &FiltrosPedido(const TFiltroVendas &f);
    // The product (its code in `produto`) and its registry (PR): collection
    // and product group.
    TCondicoes &FiltrosProduto(const TFiltroVendas &f, const QString &produto = QStringLiteral("I.CdProduto"));
    // The client's registry (C, and CI for the regions): regions, city,
    // client group, company group.
    TCondicoes &FiltrosCliente(const TFiltroVendas &f);

    // " AND a AND b", or empty.
    QString E() const;
    // "a AND b", or TRUE without conditions.
    QString Todas() const;
    const TParametros &Parametros() const { return m_parametros; }

private:
    QStringList m_fragmentos;
    TParametros m_parametros;
};
