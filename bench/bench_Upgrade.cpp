// Time of the schema upgrade on an empty database and of a replay on a
// current one. Needs the KORVANE_PG* variables (scripts/bench sets them).

#include "AmbienteBench.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "schema/Upgrade.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        {
            TConexao admin(QStringLiteral("admin"));
            admin.DefineGancho([] { return ParametrosBench(QStringLiteral("postgres")); });
            Executa(QStringLiteral("DROP DATABASE IF EXISTS korvane_bench_upgrade"), {}, &admin);
        }
        // Owned by the administrators' group, as an installation's database is.
        CriaBancoBench(QStringLiteral("korvane_bench_upgrade"));
        TConexao conexao;
        conexao.DefineGancho([] { return ParametrosBench(QStringLiteral("korvane_bench_upgrade")); });
        conexao.Banco();
        int status = 0;
        for (const char *rotulo : {"banco vazio", "reexecucao"}) {
            TUpgrade u;
            u.LeContextoDoBanco();
            const TResultadoUpgrade r = u.Executa();
            std::printf("%s: %lld ms, %d comandos (%d DDL), %d falhas\n", rotulo, r.Milissegundos, r.Executados, r.Ddl,
                        int(r.Falhas.size()));
            if (!r.Ok()) {
                status = 1;
                for (const TFalhaUpgrade &f : r.Falhas)
                    std::printf("  falha: %s\n    comando: %s\n", qPrintable(f.Mensagem), qPrintable(f.Comando.left(300)));
                for (const QString &f : r.Faltando)
                    std::printf("  faltando: %s\n", qPrintable(f));
            }
        }
        return status;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
