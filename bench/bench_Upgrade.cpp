// Time of the schema upgrade on an empty database and of a replay on a
// current one, against the schema it made (pg_dump --schema-only) run as one
// script on another empty database. Needs the KORVANE_PG* variables
// (scripts/bench sets them).

#include "AmbienteBench.h"
#include "MedidaBench.h"
#include "admin/UBackup.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "schema/Upgrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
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
        qint64 vazio = 0;
        for (const char *rotulo : {"banco vazio", "reexecucao"}) {
            TUpgrade u;
            u.LeContextoDoBanco();
            const TResultadoUpgrade r = u.Executa();
            std::printf("%s: %lld ms, %d comandos (%d DDL), %d falhas\n", rotulo, r.Milissegundos, r.Executados, r.Ddl,
                        int(r.Falhas.size()));
            if (!vazio)
                vazio = r.Milissegundos;
            if (!r.Ok()) {
                status = 1;
                for (const TFalhaUpgrade &f : r.Falhas)
                    std::printf("  falha: %s\n    comando: %s\n", qPrintable(f.Mensagem), qPrintable(f.Comando.left(300)));
                for (const QString &f : r.Faltando)
                    std::printf("  faltando: %s\n", qPrintable(f));
            }
        }
        // The floor: the schema the upgrade made, as pg_dump writes it, run
        // as one script on an empty database.
        const TParametrosConexao p = ParametrosBench(QStringLiteral("korvane_bench_upgrade"));
        QProcess pg;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("PGHOST"), p.Servidor);
        amb.insert(QStringLiteral("PGPORT"), QString::number(p.Porta));
        amb.insert(QStringLiteral("PGUSER"), p.Usuario);
        amb.insert(QStringLiteral("PGPASSWORD"), p.Senha);
        pg.setProcessEnvironment(amb);
        const int versao = conexao.ParametroServidor("server_version").section(QLatin1Char('.'), 0, 0).toInt();
        pg.start(ProgramaPgDump(versao), {QStringLiteral("--schema-only"), QStringLiteral("korvane_bench_upgrade")});
        if (!pg.waitForFinished(-1) || pg.exitCode() != 0)
            throw std::runtime_error(pg.readAllStandardError().toStdString());
        // Lines for psql alone (a newer pg_dump's \restrict) are left out.
        QStringList linhas = QString::fromUtf8(pg.readAllStandardOutput()).split(u'\n');
        linhas.removeIf([](const QString &l) { return l.startsWith(u'\\'); });
        const QString esquema = linhas.join(u'\n');
        {
            TConexao admin(QStringLiteral("admin"));
            admin.DefineGancho([] { return ParametrosBench(QStringLiteral("postgres")); });
            Executa(QStringLiteral("DROP DATABASE IF EXISTS korvane_bench_upgrade_sql"), {}, &admin);
        }
        CriaBancoBench(QStringLiteral("korvane_bench_upgrade_sql"));
        TConexao puro(QStringLiteral("puro"));
        puro.DefineGancho([] { return ParametrosBench(QStringLiteral("korvane_bench_upgrade_sql")); });
        puro.Banco();
        QElapsedTimer t;
        t.start();
        ExecutaVarios(esquema, &puro);
        const qint64 script = t.elapsed();
        std::printf("o esquema feito, de pg_dump --schema-only, num banco vazio: %lld ms\n", script);
        MostraRazao("upgrade num banco vazio", double(vazio), double(script));
        return status;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
