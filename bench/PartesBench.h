#pragma once
// The statements of a query read in parts (TConsultaPartes) run side by
// side as plain SQL: each on a session of its own, opened for it as the
// report opens its parts, every row read as psql would; the bounds taken as
// the report takes them. The raw-SQL counterpart of a report's read in
// parts, beside its one statement's.

#include "AmbienteBench.h"
#include "analysis/UConsultaPartes.h"
#include "data/Conexao.h"

#include <numeric>
#include <vector>

// The rows read; `ajuste` runs first in each part's transaction.
inline int LePartesLadoALado(TConsultaPartes &q, TConexao *c, const QByteArray &ajuste)
{
    const QList<qint64> limites = q.Limites(*c);
    const int partes = limites.isEmpty() ? 1 : int(limites.size()) + 1;
    const TParametrosConexao p = c->GanchoConexao() ? c->GanchoConexao()() : TParametrosConexao{};
    std::vector<int> linhas(static_cast<size_t>(partes));
    EmParalelo(partes, [&](int k) {
        TConexao aux(QStringLiteral("bench_parte_%1").arg(k), TConexao::TPapel::Auxiliar);
        aux.DefineGancho([p] { return p; });
        const QString sql = limites.isEmpty() ? q.SQL : q.SqlParte(TConsultaPartes::CondicaoParte(limites, k));
        linhas[size_t(k)] = LeTudo(sql, q.Parametros, &aux, ajuste.constData());
    });
    return std::accumulate(linhas.begin(), linhas.end(), 0);
}
