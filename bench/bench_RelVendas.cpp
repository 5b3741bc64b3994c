// The analytic sales report of one month over the bench volumes (about
// 1,000,000 orders over five years): from the filter's values to the pages
// ready for the preview (target < 2 s), against the report's own statement
// run alone on the same connection in the same run. KORVANE_BENCH_LOGIN
// picks the login.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "PaginasBench.h"
#include "analysis/URelVendas.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

int main(int argc, char **argv)
{
    // Settings of its own: the bench never touches the user's.
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        std::printf("gerando/abrindo o banco de bench...\n");
        std::fflush(stdout);
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        // KORVANE_BENCH_LOGIN picks the login (AmbienteBench.h); the server's superuser without it.
        const auto comoLogin = ConexaoDoLoginBench(QStringLiteral("korvane_bench_dados"), conexao.get());
        TConexao *c = comoLogin ? comoLogin.get() : conexao.get();
        new TDMParametros(nullptr);
        std::printf("carga da maquina: %s", qPrintable(CargaMaquina()));

        // The month before the newest order's.
        const QDate ultima = ValorUnico(QStringLiteral("SELECT MAX(DtFechamento)::date FROM Pedidos"), {}, c).toDate();
        const QDate inicio = QDate(ultima.year(), ultima.month(), 1).addMonths(-1);
        TFiltroVendas f;
        f.DtInicial = QDateTime(inicio, QTime(0, 0));
        f.DtFinal = QDateTime(inicio.addMonths(1).addDays(-1), QTime(23, 59, 59));
        f.InQuebrarVendedor = true;
        f.InExibirComissoes = true;
        f.InResumoVendedor = true;

        TMedida consulta, relatorio;
        int linhas = 0, paginas = 0;
        for (int i = 0; i < 5; ++i) {
            TParametros p;
            const QString sql = TRelVendas::Sql(f, false, p);
            // With the settings the report runs it with.
            consulta.Mede([&] { linhas = LeTudo(sql, p, c, TRelVendas::AjusteConsulta); });
            relatorio.Mede([&] {
                TRelVendas r;
                r.Conexao = c;
                if (r.Monta({QStringLiteral("bench")}, f))
                    paginas = int(r.Prepara(r.qVendas)->Paginas.size());
            });
        }
        // KORVANE_BENCH_PAGINAS: the pages rendered once more, untimed,
        // and their digest, to compare with another build's; and laid out
        // in one pass, which must give the same.
        if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_PAGINAS"))
            for (const bool umaPassada : {false, true}) {
                TRelVendas r;
                r.Conexao = c;
                if (umaPassada)
                    r.LinhasPorParte = std::numeric_limits<int>::max();
                if (r.Monta({QStringLiteral("bench")}, f))
                    std::printf("digesto das páginas%s: %s\n", umaPassada ? " (numa passada)" : "",
                                DigestoPaginas(*r.Prepara(r.qVendas)).constData());
            }
        std::printf("mês %s: %d linhas de itens, %d páginas\n", qPrintable(inicio.toString(QStringLiteral("MM/yyyy"))),
                    linhas, paginas);
        consulta.Mostra("consulta do relatório, sozinha", 2000);
        relatorio.Mostra("relatório analítico de um mês (páginas prontas)", 2000);
        std::printf("razão relatório/consulta: %.1f\n", relatorio.Mediana() / consulta.Mediana());
        // The short form's volumes are not the targets'.
        return BenchCurto() || relatorio.Mediana() < 2000 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
}
