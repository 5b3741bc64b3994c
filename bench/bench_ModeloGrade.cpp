// How fast a grid over a 1,000,000-row table shows its first rows, goes to
// its end and middle, changes its order and finds a typed prefix, and how
// much memory the process gains doing it. Needs the KORVANE_PG* variables
// (scripts/bench starts a private server and sets them).

#include "AmbienteBench.h"
#include "MedidaBench.h"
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

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int linhas = VolumeBench(1000000);
    try {
        CriaBancoBench(QStringLiteral("korvane_bench"));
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
            std::printf("gerou %d linhas em %lld ms\n", linhas, t.elapsed());
        }
        // A browse's name column has its index (name, key), as the schema
        // gives them; the search's own index comes later.
        Executa(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_Pedidos_DsCliente ON Pedidos (DsCliente, CdPedido)"));
        Executa(QStringLiteral("DROP INDEX IF EXISTS IX_Pedidos_DsClienteBusca"));
        Executa(QStringLiteral("VACUUM ANALYZE Pedidos"));
        ValorUnico(QStringLiteral("SELECT 1"));  // connection warm, as in the program

        const long rssAntes = RssKb();
        QTableView vista;
        vista.resize(1000, 700);
        TModeloGrade modelo;
        QElapsedTimer t;
        t.start();
        modelo.Abre(QStringLiteral("SELECT CdPedido, DsCliente, VlPedido, DtPedido, InStatus FROM Pedidos"),
                    {QStringLiteral("CdPedido")});
        vista.setModel(&modelo);
        vista.show();
        const QPixmap tela = vista.grab();  // paints every visible cell
        if (modelo.PaginasEmMemoria() != 1 || tela.isNull())
            throw std::runtime_error("a primeira tela não foi pintada");
        const qint64 primeiras = t.elapsed();
        // The first page's own statement, alone on the same connection.
        TMedida sqlPrimeiras;
        {
            TParametros p;
            const QString sql = modelo.SqlPrimeiraPagina(p);
            for (int i = 0; i < 5; ++i)
                sqlPrimeiras.Mede([&] { LeTudo(sql, p, &conexao); });
        }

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
        auto desce = [&](int telas) {
            vista.scrollToTop();
            vista.grab();
            t.restart();
            for (int i = 0; i < telas; ++i) {
                QScrollBar *barra = vista.verticalScrollBar();
                barra->setValue(barra->value() + barra->pageStep());
                vista.grab();
            }
            return t.elapsed();
        };
        const qint64 passeio = desce(200);

        // A title click: the order changes to a column whose values repeat.
        t.restart();
        modelo.Ordena(QStringLiteral("DsCliente"));
        vista.grab();
        const qint64 ordena = t.elapsed();
        TMedida sqlOrdena;
        {
            TParametros p;
            const QString sql = modelo.SqlPrimeiraPagina(p);
            for (int i = 0; i < 5; ++i)
                sqlOrdena.Mede([&] { LeTudo(sql, p, &conexao); });
        }
        t.restart();
        vista.scrollToBottom();
        vista.grab();
        const qint64 fimOrdenado = t.elapsed();

        // Typing in the search box: the first row whose name begins with it.
        struct Busca {
            const char *prefixo;
            bool indiceBusca;
            qint64 ms = 0;
            int linha = -1;
        };
        Busca buscas[] = {{"cliente 1", false},   {"CLIENTE 2500", false}, {"Cliente 4999", false},
                          {"nenhum", false},      {"cliente 1", true},     {"CLIENTE 2500", true},
                          {"Cliente 4999", true}, {"nenhum", true}};
        for (Busca &b : buscas) {
            if (&b == &buscas[4]) {
                Executa(QStringLiteral("CREATE INDEX IX_Pedidos_DsClienteBusca ON Pedidos (lower(DsCliente) text_pattern_ops)"));
                Executa(QStringLiteral("ANALYZE Pedidos"));
            }
            t.restart();
            b.linha = modelo.LocalizaPrefixo(QString::fromLatin1(b.prefixo));
            if (b.linha >= 0)
                vista.scrollTo(modelo.index(b.linha, 0));
            vista.grab();
            b.ms = t.elapsed();
        }
        // Back to the first rows, then down from there: by key.
        const qint64 passeioOrdenado = desce(20);
        const long rssDepois = RssKb();

        std::printf("linhas na grade: %d\n", modelo.rowCount());
        std::printf("primeiras linhas na tela: %lld ms (meta < 100 ms)\n", primeiras);
        std::printf("contagem (depois da primeira tela): %lld ms\n", contagem);
        std::printf("ir ao fim: %lld ms; ir ao meio: %lld ms\n", fim, meio);
        std::printf("200 telas para baixo: %lld ms (%.1f ms por tela)\n", passeio, passeio / 200.0);
        std::printf("ordenar por DsCliente (valores repetidos) e pintar: %lld ms; ir ao fim nessa ordem: %lld ms\n",
                    ordena, fimOrdenado);
        std::printf("20 telas para baixo nessa ordem: %lld ms\n", passeioOrdenado);
        for (const Busca &b : buscas)
            std::printf("busca \"%s\" %s: linha %d em %lld ms\n", b.prefixo,
                        b.indiceBusca ? "com indice em lower(DsCliente)" : "sem indice de busca", b.linha, b.ms);
        std::printf("crescimento do processo: %.1f MB (meta < 50 MB); paginas em memoria: %d\n",
                    (rssDepois - rssAntes) / 1024.0, modelo.PaginasEmMemoria());
        MostraRazao("primeiras linhas na tela", double(primeiras), sqlPrimeiras.Mediana());
        MostraRazao("ordenar e pintar", double(ordena), sqlOrdena.Mediana());
        // The short form's volumes are not the targets'.
        return (BenchCurto() || (primeiras < 100 && (rssDepois - rssAntes) < 50 * 1024)) ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
