/*
 * Builds pieces of SQL from fixed text and a loop index, for callers to join to their own
 * statements.
 */
#include "URelVendasSql.h"

QString SqlFatoresDescontoPedido(int descontosPedido)
{
    // The first rate column has no number, the others end in 2 to 7. An empty rate gives the
    // factor 1; rates of 10 and 5 give 0.90 * 0.95 = 0.855. A count of zero or less gives an empty
    // string, and one above 7 stops at 7.
    QString fatores;
    for (int i = 1; i <= descontosPedido && i <= 7; ++i)
        fatores += QStringLiteral(" * COALESCE(1 - P.PcDesconto%1 * 0.01, 1)").arg(i == 1 ? QString() : QString::number(i));
    return fatores;
}

QString SqlFatoresDesconto(int descontosPedido)
{
    QString fatores;
    for (int i = 1; i <= 5; ++i)
        fatores += QStringLiteral(" * COALESCE(1 - I.PcDesconto%1 * 0.01, 1)").arg(i == 1 ? QString() : QString::number(i));
    return fatores + SqlFatoresDescontoPedido(descontosPedido);
}

QString SqlCondicaoTrocas(int InTrocas)
{
    // An empty flag counts as zero here, so both columns need the IS NULL test.
    if (InTrocas == 0)
        return QStringLiteral(" AND (P.InBonificacao IS NULL OR P.InBonificacao = 0)"
                              " AND (I.InBonificacao IS NULL OR I.InBonificacao = 0)");
    if (InTrocas == 1)
        return QStringLiteral(" AND (P.InBonificacao > 0 OR I.InBonificacao > 0)");
    return QString();
}

QString SqlItemSemDesconto()
{
    return QStringLiteral("COALESCE(I.PcDesconto, 0) = 0 AND COALESCE(I.PcDesconto2, 0) = 0 AND COALESCE(I.PcDesconto3, 0) = 0"
                          " AND COALESCE(I.PcDesconto4, 0) = 0 AND COALESCE(I.PcDesconto5, 0) = 0"
                          " AND I.QtProduto IS NOT NULL AND I.VlProduto IS NOT NULL");
}
