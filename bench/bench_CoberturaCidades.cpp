// The city coverage over every city and represented firm of the bench
// volumes (500 cities x 20 firms, 1,000,000 orders): the working table built
// (target < 2 s), then the IBGE summary's pages rendered from it; against the
// coverage's statement run alone (without the table) on the same connection.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "analysis/UDamRelClientes.h"
#include "analysis/URelClientesIBGE.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

// Prepares the generated data, then runs five rounds on one connection, each timing the plain
// statement, the working table's build, and the build plus page rendering. The preparation must
// come first: the upgrade runs when the expected procedure is absent, null inputs are filled, and
// statistics are refreshed. The table lives in the session's temporary schema, so the code that
// builds it, counts it and renders from it has to share the connection c. Medians are compared at
// the end, and a standard exception anywhere on the way gives exit code 1.
int main(int argc, char **argv)
{
    QTemporaryDir casa;
    // Set before QApplication exists, so settings are looked up in a directory that vanishes with
    // casa and the user's own configuration plays no part.
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        TConexao *c = conexao.get();
        // to_regproc gives NULL for an unknown name instead of raising an error, so a database
        // already upgraded skips this block.
        if (!ValorUnico(QStringLiteral("SELECT to_regproc('spmaladiretaemails') IS NOT NULL"), {}, c).toBool()) {
            TUpgrade u(TCatalogoUpgrade::Padrao(), c);
            u.LeContextoDoBanco();
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
        }
        // The generator leaves population, coordinates and inhabitants per
        // point empty; the coverage needs them.
        Executa(QStringLiteral("UPDATE Cidades SET QtPopulacao = 5000 + (CdCidade * 7919) % 500000,"
                               " VlLatitude = -10 - CdCidade % 20, VlLongitude = -40 - CdCidade % 15"
                               " WHERE VlLatitude IS NULL"),
                {}, c);
        // The IS NULL test keeps a second run from rewriting rows. Firm 3, for example, gets 2000
        // + 3 * 500 = 3500.
        Executa(QStringLiteral("UPDATE Fornecedores SET QtPopulacaoPonto = 2000 + CdFornecedor * 500"
                               " WHERE QtPopulacaoPonto IS NULL"),
                {}, c);
        Executa(QStringLiteral("ANALYZE Cidades"), {}, c);
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        const int dias = 365;
        // The cross join yields a row per city and firm, and the left join keeps pairs without
        // recent clients, shown as 0. NULLIF turns a zero divisor into NULL, which avoids a
        // division error.
        const QString sozinha = QStringLiteral(
            "WITH Recentes AS (SELECT C.CdCidade, P.CdFornecedor, COUNT(DISTINCT C.CdCliente) AS QtClientes"
            " FROM Pedidos P JOIN Clientes C ON C.CdCliente = P.CdCliente WHERE C.InStatus = 1"
            " AND C.CdCidade IS NOT NULL AND COALESCE(C.InTipo, 0) = 0"
            " AND P.DtFechamento >= LOCALTIMESTAMP - make_interval(days => %1) GROUP BY C.CdCidade, P.CdFornecedor)"
            " SELECT B.CdCidade, F.CdFornecedor, CEILING(B.QtPopulacao / NULLIF(F.QtPopulacaoPonto, 0)),"
            " COALESCE(R.QtClientes, 0) FROM Cidades B CROSS JOIN Fornecedores F LEFT JOIN Recentes R"
            " ON R.CdCidade = B.CdCidade AND R.CdFornecedor = F.CdFornecedor"
            " WHERE B.VlLatitude IS NOT NULL AND B.VlLongitude IS NOT NULL")
                                   .arg(dias);
        TMedida cobertura, consulta, resumo;
        int pares = 0, paginas = 0;
        for (int i = 0; i < 5; ++i) {
            consulta.Mede([&] {
                QSqlQuery q = Executa(sozinha, {}, c);
                while (q.next()) {
                }
            });
            cobertura.Mede([&] {
                TDMRelClientes dm(nullptr, c);
                dm.GerarTabelaCidades(0, 0, 0, dias, 0, 2, QString(), QString(), false);
                // The count is inside the timed block, so its cost is part of the coverage figure.
                pares = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_temp.RelClientes"), {}, c).toInt();
            });
            resumo.Mede([&] {
                TDMRelClientes dm(nullptr, c);
                TRelClientesIBGE r;
                r.Conexao = c;
                // r keeps a pointer to dm; dm is declared first and therefore destroyed after r.
                r.DMRelClientes = &dm;
                // Built again with the same arguments, so the summary's time covers table and
                // pages together.
                dm.GerarTabelaCidades(0, 0, 0, dias, 0, 2, QString(), QString(), false);
                r.qClientes.Conexao = c;
                r.qClientes.SQL = QStringLiteral("SELECT CdFornecedor, DsFantasia, DsFornecedor, QtPopulacaoPonto, CdCidade,"
                                       " DsCidade, CdEstado, QtPopulacao, QtPontosIdeal, QtPontosAtual, 0 AS Ordem"
                                       " FROM pg_temp.RelClientes ORDER BY QtPopulacao DESC, DsFantasia");
                r.qClientes.Open();
                paginas = int(r.Prepara(r.qClientes)->Paginas.size());
            });
        }
        cobertura.Mostra("cobertura de todas as cidades e representadas (tabela de trabalho)", 2000);
        consulta.Mostra("a mesma conta sozinha", 2000);
        resumo.Mostra("resumo IBGE: tabela e páginas", 2000);
        // Copies are sorted, leaving the measurements in run order. With five runs the median is
        // index 2: medians of 900 and 600 ms print a ratio of 1.50.
        std::vector<double> a = cobertura.ms, b = consulta.ms;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::printf("  %d pares cidade x representada, %d páginas; razão das medianas %.2f\n", pares, paginas,
                    a[2] / b[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
