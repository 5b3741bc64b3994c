// How fast a grid over a 1,000,000-row table shows its first rows, and how
// much memory the process gains doing it. Needs the KORVANE_PG* variables
// (scripts/bench starts a private server and sets them).

#include "AmbienteBench.h"
#include "data/Conexao.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QPixmap>
#include <QTableView>
#include <cstdio>

namespace {
long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int linhas = 1000000;
    try {
        {
            TConexao admin(QStringLiteral("admin"));
            admin.DefineGancho([] { return ParametrosBench(QStringLiteral("postgres")); });
            if (!ValorUnico(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'korvane_bench'"), {}, &admin).isValid())
                Executa(QStringLiteral("CREATE DATABASE korvane_bench"), {}, &admin);
        }
        TConexao conexao;
        conexao.DefineGancho([] { return ParametrosBench(QStringLiteral("korvane_bench")); });
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Pedidos (CdPedido INTEGER PRIMARY KEY, DsCliente VARCHAR(60), "
                               "VlPedido NUMERIC(19,4), DtPedido TIMESTAMP(3), InStatus SMALLINT)"));
        if (ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt() != linhas) {
            QElapsedTimer t;
            t.start();
            Executa(QStringLiteral("TRUNCATE Pedidos"));
            Executa(QStringLiteral("INSERT INTO Pedidos SELECT g, 'Cliente ' || (g % 5000), (g % 100000) / 7.0, "
                                   "TIMESTAMP '2016-01-01' + g * INTERVAL '1 minute', g % 3 FROM generate_series(1, :n) g"),
                    {{QStringLiteral("n"), linhas}});
            Executa(QStringLiteral("ANALYZE Pedidos"));
            std::printf("gerou %d linhas em %lld ms\n", linhas, t.elapsed());
        }
        ValorUnico(QStringLiteral("SELECT 1"));  // connection warm, as in the program

        const long rssAntes = RssKb();
        QTableView vista;
        vista.resize(1000, 700);
        TModeloGrade modelo;
        QElapsedTimer t;
        t.start();
        modelo.Abre(QStringLiteral("SELECT CdPedido, DsCliente, VlPedido, DtPedido, InStatus FROM Pedidos ORDER BY CdPedido"));
        vista.setModel(&modelo);
        vista.show();
        const QPixmap tela = vista.grab();  // paints every visible cell
        if (modelo.PaginasEmMemoria() != 1 || tela.isNull())
            throw std::runtime_error("a primeira tela não foi pintada");
        const qint64 primeiras = t.elapsed();

        t.restart();
        modelo.ContaAgora();
        const qint64 contagem = t.elapsed();

        t.restart();
        vista.scrollToBottom();
        vista.grab();
        const qint64 fim = t.elapsed();

        t.restart();
        vista.verticalScrollBar()->setValue(vista.verticalScrollBar()->maximum() / 2);
        vista.grab();
        const qint64 meio = t.elapsed();

        // Walk a stretch the way a user paging down would.
        vista.scrollToTop();
        for (int i = 0; i < 200; ++i) {
            vista.verticalScrollBar()->setValue(vista.verticalScrollBar()->value() + vista.verticalScrollBar()->pageStep());
            vista.grab();
        }
        const long rssDepois = RssKb();

        std::printf("linhas na grade: %d\n", modelo.rowCount());
        std::printf("primeiras linhas na tela: %lld ms (meta < 100 ms)\n", primeiras);
        std::printf("contagem (depois da primeira tela): %lld ms\n", contagem);
        std::printf("ir ao fim: %lld ms; ir ao meio: %lld ms\n", fim, meio);
        std::printf("crescimento do processo: %.1f MB (meta < 50 MB); paginas em memoria: %d\n",
                    (rssDepois - rssAntes) / 1024.0, modelo.PaginasEmMemoria());
        return (primeiras < 100 && (rssDepois - rssAntes) < 50 * 1024) ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
