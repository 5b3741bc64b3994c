/*
 * Rebuilds the indexes and refreshes the planner statistics of the current schema's ordinary
 * tables one at a time, then runs a single VACUUM. An EErro from a statement is kept in the result
 * instead of ending the run. The result then gives a failure count and a shortened text.
 */
#include "Manutencao.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"

namespace {
// Names come from the catalogue, but are still written as delimited
// identifiers so no name can change what a statement does.
QString Delimitado(const QString &nome)
{
    QString n = nome;
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}
} // namespace

QString TResultadoManutencao::DescricaoFalhas(int maximo) const
{
    QStringList linhas;
    for (const TTabelaMantida &t : Tabelas)
        if (!t.Erro.isEmpty())
            linhas << QStringLiteral("%1: %2").arg(t.Tabela, t.Erro.simplified());
    // Added after the tables, so the VACUUM failure is the first line cut.
    if (!ErroVacuum.isEmpty())
        linhas << QStringLiteral("VACUUM: %1").arg(ErroVacuum.simplified());
    const int total = int(linhas.size());
    // With 12 failures and maximo 10, ten lines stay and "(e mais 2)" follows.
    if (total > maximo) {
        linhas = linhas.mid(0, maximo);
        linhas << QStringLiteral("(e mais %1)").arg(total - maximo);
    }
    return linhas.join('\n');
}

int TResultadoManutencao::Falhas() const
{
    int n = ErroVacuum.isEmpty() ? 0 : 1;
    for (const TTabelaMantida &t : Tabelas)
        n += !t.Erro.isEmpty();
    return n;
}

TResultadoManutencao ReindexaTabelas(TConexao *conexao, const std::function<void(const TTabelaMantida &, int, int)> &aoAvancar)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    // Null becomes the current connection, so the statements below run where the time limit was
    // lifted.
    conexao = &c;
    // A large table's REINDEX or the VACUUM may take longer than the
    // statement timeout of ordinary work.
    TSemTempoLimite semLimite(c);
    TResultadoManutencao r;
    QStringList tabelas;
    QSqlQuery q = Executa(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE c.relkind = 'r' AND n.nspname = current_schema() ORDER BY c.relname"),
                          {}, conexao);
    while (q.next())
        tabelas << q.value(0).toString();
    for (int i = 0; i < tabelas.size(); ++i) {
        TTabelaMantida t{tabelas[i], QString()};
        try {
            Executa(QStringLiteral("REINDEX TABLE %1").arg(Delimitado(t.Tabela)), {}, conexao);
            Executa(QStringLiteral("ANALYZE %1").arg(Delimitado(t.Tabela)), {}, conexao);
        } catch (const EErro &e) {
            // A failed REINDEX also skips this table's ANALYZE; the loop moves on.
            t.Erro = e.Mensagem();
        }
        r.Tabelas.append(t);
        if (aoAvancar)
            aoAvancar(t, i + 1, int(tabelas.size()));
    }
    try {
        // PostgreSQL refuses VACUUM inside a transaction block, so none may be open here.
        Executa(QStringLiteral("VACUUM"), {}, conexao);
    } catch (const EErro &e) {
        r.ErroVacuum = e.Mensagem();
    }
    return r;
}
