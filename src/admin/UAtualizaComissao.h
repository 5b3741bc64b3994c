#pragma once
// The order commission update of the configuration screen: re-applies the
// commission percentages now configured for the represented firms and sales
// agents to the orders closed in a period, and regenerates their
// installments and commissions. Each order is updated and regenerated in a
// transaction of its own; the run stops at the first order that cannot be
// regenerated (paid installments, a payment term it does not meet), keeps the
// orders done before it, and writes one audit row with what was done and
// what was not.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

struct TFiltroComissao {
    int CdFornecedor = 0;      // 0: every represented firm
    int CdRepresentante = 0;   // 0: every sales agent
    QDate DtInicial, DtFinal;  // on Pedidos.DtFechamento, the second to its last second
};

struct TResultadoComissao {
    int Encontrados = 0;     // orders of the period and filters
    int Atualizados = 0;     // orders whose percentages changed
    QList<int> Regerados;    // orders whose installments were regenerated
    int CdPedidoParada = 0;  // the order the run stopped at; 0 when it went to the end
    QString MotivoParada;    // that order's message
    QList<int> NaoTratados;  // orders after the stop, left as they were

    bool Interrompido() const { return CdPedidoParada != 0; }
    // What was done and what was not, as the user and the audit read it.
    QString Resumo() const;
};

class TAtualizaComissaoPedidos {
public:
    static const QString MsgDataInvalida;  // "Data inválida !"

    // After each order: how many were handled and how many there are.
    std::function<void(int feitos, int total)> Progresso;

    // Refuses an invalid date before touching anything (EErroValidacao on
    // "DtInicial" or "DtFinal"). Errors of one order stop the run and are
    // reported in the result, never raised.
    TResultadoComissao Executa(const TFiltroComissao &filtro, QObject *dono = nullptr);
};
