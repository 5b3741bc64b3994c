// The backup of the generated database (1,000,000 orders with their items and
// the finance volumes): the window's dump step — pg_dump in custom format
// with the private password file — against pg_dump -Fc run alone, in the same
// run, alternating; then the zip of the dump. Median and worst of five.
// Needs the KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "URotinas.h"
#include "admin/UBackup.h"
#include "data/Erros.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

// Measures what the window's dump step costs over the bare pg_dump program. After opening the
// generated database and reading the server's major version, it runs five rounds of three timed
// steps: a bare dump, the window's backup, then the zip of that backup. All files live in one
// temporary folder, removed when the try block ends, so their sizes are read before that. A failed
// step throws, which ends the run with code 1; a missed target is only printed and still returns
// 0.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_backup");
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, TVolumesBench{});
        // Keeps what stands before the first dot: "16.3" gives 16. Both dumps get this same
        // number, so they work for the same server version.
        const int versao = conexao->ParametroServidor("server_version").section(QLatin1Char('.'), 0, 0).toInt();
        std::printf("pedidos %d, itens %d, titulos %d\n", ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Itensped")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt());
        const TParametrosConexao p = ParametrosBench(banco);
        QTemporaryDir pasta;
        const QString arquivo = ArquivoBackup(pasta.path(), QStringLiteral("bench"), QStringLiteral(".bak"));
        const QString simples = pasta.filePath(QStringLiteral("simples.dump"));

        // The connection travels in libpq's variables, so pg_dump needs only the database name as
        // argument and never stops to ask for a password. Starting from the system environment
        // keeps PATH and the rest for the child process.
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("PGHOST"), p.Servidor);
        amb.insert(QStringLiteral("PGPORT"), QString::number(p.Porta));
        amb.insert(QStringLiteral("PGUSER"), p.Usuario);
        amb.insert(QStringLiteral("PGPASSWORD"), p.Senha);
        TMedida janela, sozinho, zip;
        for (int i = 0; i < 5; ++i) {
            sozinho.Mede([&] {
                QProcess pg;
                pg.setProcessEnvironment(amb);
                pg.start(ProgramaPgDump(versao), {QStringLiteral("-Fc"), QStringLiteral("-f"), simples, banco});
                // -1 waits without limit; the default of 30 seconds would fail a long dump. A
                // throw here leaves Mede before it stores the time, so a failed run never enters
                // the median.
                if (!pg.waitForFinished(-1) || pg.exitCode() != 0)
                    throw EErro(QString::fromLocal8Bit(pg.readAllStandardError()));
            });
            janela.Mede([&] { GeraBackup(p, versao, arquivo); });
            QString destino = ArquivoBackup(pasta.path(), QStringLiteral("bench"), QStringLiteral(".zip"));
            // Reads the .bak that GeraBackup has just written, so it must stay after that step.
            zip.Mede([&] {
                if (!CompactaArquivo(arquivo, destino))
                    throw EErro(QStringLiteral("zip falhou"));
            });
        }
        std::printf("arquivo %.1f MB (pg_dump sozinho %.1f MB), zip %.1f MB\n", QFileInfo(arquivo).size() / 1048576.0,
                    QFileInfo(simples).size() / 1048576.0,
                    QFileInfo(ArquivoBackup(pasta.path(), QStringLiteral("bench"), QStringLiteral(".zip"))).size() /
                        1048576.0);
        // 1e9 ms, over eleven days, stands for no target: the line serves for its times alone.
        sozinho.Mostra("pg_dump -Fc sozinho", 1e9);
        // The target comes from this same run: a bare median of 10,000 ms allows the window 12,000
        // ms.
        janela.Mostra("backup da janela (1. Backup)", sozinho.Mediana() * 1.2);
        zip.Mostra("compactacao (2. Compactar)", 1e9);
        std::printf("razao backup / pg_dump sozinho: %.3f (alvo <= 1.2)\n", janela.Mediana() / sozinho.Mediana());
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
