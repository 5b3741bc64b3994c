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

    // The filters of an order item line (P orders, I items, PR products,
    // C clients, CI cities joined when a region list is given), after the
    // period: regions, client, payment term, branch, firms, agent, product,
    // collection, status, priority, product group, city, client groups and
    // bonus/exchange orders.
    TCondicoes &FiltrosPedidoItem(const TFiltroVendas &f);

    // " AND a AND b", or empty.
    QString E() const;
    const TParametros &Parametros() const { return m_parametros; }

private:
    QStringList m_fragmentos;
    TParametros m_parametros;
};
