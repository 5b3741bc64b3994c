// The synthetic sales report of a year over the bench volumes (about
// 1,000,000 orders over five years), broken by agent with the agents'
// summary: its statement run alone on the same connection, the report read
// (statement and rows), its pages built, and the report closed (its rows and
// pages freed), each the median of five runs, with the ratio of the read to
// the statement. With an argument the year is
// one month (the short form). With KORVANE_BENCH_PDF set, the pages built
// last are written to that file, to compare the engine's pages across
// builds; with KORVANE_BENCH_PAGINAS set, their digest is printed
// (PaginasBench.h). KORVANE_BENCH_LOGIN picks the login. Needs the KORVANE_PG* variables.
// The report reads a year in parts side by side (TConsultaPartes): beside
// its one statement, the parts' statements run side by side as plain SQL
// (PartesBench.h), and the report read with one statement, in the same run.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "PaginasBench.h"
#include "PartesBench.h"
#include "analysis/URelVendasSintetico.h"
#include "params/UDamParametros.h"
#include "report/UExportaRelatorio.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        // KORVANE_BENCH_LOGIN picks the login (AmbienteBench.h); the server's superuser without it.
        const auto comoLogin = ConexaoDoLoginBench(QStringLiteral("korvane_bench_dados"), conexao.get());
        TConexao *c = comoLogin ? comoLogin.get() : conexao.get();
        new TDMParametros(nullptr);
        std::printf("carga da maquina: %s", qPrintable(CargaMaquina()));

        // The twelve months before the newest order's month.
        const QDate ultima = ValorUnico(QStringLiteral("SELECT MAX(DtFechamento)::date FROM Pedidos"), {}, c).toDate();
        const QDate fim = QDate(ultima.year(), ultima.month(), 1).addDays(-1);
        const QDate inicio = argc > 1 ? QDate(fim.year(), fim.month(), 1) : fim.addDays(1).addYears(-1);
        TFiltroVendas f;
        f.DtInicial = QDateTime(inicio, QTime(0, 0));
        f.DtFinal = QDateTime(fim, QTime(23, 59, 59));
        f.InQuebrarVendedor = true;
        f.InExibirComissoes = true;
        f.InResumoVendedor = true;

        TMedida consulta, consultaRepetivel, leitura, paginas, cpuPaginas, partesSql, umaConsulta, fechamento;
        int linhas = 0, nPaginas = 0, linhasPartes = 0, partesLidas = 0;
        const QByteArray ajusteParte = QByteArray(TRelVendasSintetico::AjusteConsulta) + "; " + TRelVendasSintetico::AjusteParte;
        const QByteArray repetivel =
            QByteArray("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ; ") + TRelVendasSintetico::AjusteConsulta;
        for (int i = 0; i < 5; ++i) {
            TParametros p;
            const QString sql = TRelVendasSintetico::Sql(f, false, p);
            if (i == 0)
                MostraSql("sintetico", sql, p);
            consulta.Mede([&] { linhas = LeTudo(sql, p, c, TRelVendasSintetico::AjusteConsulta); });
            // Also in the report's own isolation, to see the two run alike.
            consultaRepetivel.Mede([&] { LeTudo(sql, p, c, repetivel.constData()); });
            partesSql.Mede([&] {
                TConsultaPartes q;
                TRelVendasSintetico::PreparaConsulta(q, f, false, c);
                linhasPartes = LePartesLadoALado(q, c, ajusteParte);
            });
            {
                // Before the report: its query takes the defaults when built.
                const TPartesPadrao uma(1, 0);
                TRelVendasSintetico r;
                r.Conexao = c;
                umaConsulta.Mede([&] { r.Monta({QStringLiteral("bench")}, f); });
            }
            auto r = std::make_unique<TRelVendasSintetico>();
            r->Conexao = c;
            leitura.Mede([&] { r->Monta({QStringLiteral("bench")}, f); });
            partesLidas = r->qVendas.PartesLidas();
            std::shared_ptr<const TPaginasRelatorio> feitas;
            const double cpu0 = CpuThreadMs();
            paginas.Mede([&] {
                feitas = r->Prepara(r->qVendas);
                nPaginas = int(feitas->Paginas.size());
            });
            cpuPaginas.Soma(CpuThreadMs() - cpu0);
            if (i == 4 && !qEnvironmentVariableIsEmpty("KORVANE_BENCH_PDF"))
                GravaPdf(*feitas, qEnvironmentVariable("KORVANE_BENCH_PDF"));
            if (i == 4 && !qEnvironmentVariableIsEmpty("KORVANE_BENCH_PAGINAS"))
                std::printf("digesto das paginas: %s\n", DigestoPaginas(*feitas).constData());
            // The report closed, as the clerk closes the preview: its rows
            // and pages freed.
            feitas.reset();
            fechamento.Mede([&] { r.reset(); });
        }
        std::printf("%s a %s: %d linhas, %d paginas\n", qPrintable(inicio.toString(QStringLiteral("dd/MM/yyyy"))),
                    qPrintable(fim.toString(QStringLiteral("dd/MM/yyyy"))), linhas, nPaginas);
        consulta.Mostra("consulta do relatorio, sozinha", 1000);
        consultaRepetivel.Mostra("  a mesma em leitura repetivel (como no relatorio)", 1000);
        std::printf("partes lidas pelo relatorio: %d (%d linhas nas partes em SQL)\n", partesLidas, linhasPartes);
        partesSql.Mostra("consultas das partes lado a lado (SQL)", 1000);
        umaConsulta.Mostra("relatorio lido numa consulta so", 1000);
        leitura.Mostra("relatorio lido (consulta e linhas)", 1000);
        paginas.Mostra("paginas montadas", 500);
        // The program's own processor time for them, which the machine's load changes less.
        cpuPaginas.Mostra("  cpu do programa: paginas montadas", 500);
        std::printf("razao leitura/consulta: %.2f; relatorio inteiro %.0f ms\n",
                    leitura.Mediana() / std::max(0.001, consulta.Mediana()), leitura.Mediana() + paginas.Mediana());
        fechamento.Mostra("relatorio fechado (linhas e paginas liberadas)", 500);
        std::printf("relatorio inteiro com o fechamento %.0f ms; /consulta %.2f\n",
                    leitura.Mediana() + paginas.Mediana() + fechamento.Mediana(),
                    (leitura.Mediana() + paginas.Mediana() + fechamento.Mediana()) / std::max(0.001, consulta.Mediana()));
        std::printf("relatorio inteiro/consulta: %.2f; leitura/partes em SQL %.2f; relatorio inteiro/partes em SQL %.2f\n",
                    (leitura.Mediana() + paginas.Mediana()) / std::max(0.001, consulta.Mediana()),
                    leitura.Mediana() / std::max(0.001, partesSql.Mediana()),
                    (leitura.Mediana() + paginas.Mediana()) / std::max(0.001, partesSql.Mediana()));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
}
