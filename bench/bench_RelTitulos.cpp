// The open-titles report over the generated titles (500,000 over five
// years): every open receivable in one report, from the statement to the
// rendered pages (target < 3 s), plain and grouped by client with the branch
// break and the agency titles apart, beside its statement run alone on the
// same connection (rows read to the end), with the ratio of the medians.
// Median and worst of five runs. Needs the KORVANE_PG* variables.
//
// The report lists only titles of a registered branch, and the generator
// gives titles none: the bench has a database of its own (the generator's
// titles, few orders) where the titles are spread over two branches;
// KORVANE_BENCH_BANCO names another database of the generator's titles
// (e.g. the shared korvane_bench_titulos, already generated), which gets the
// same branches. KORVANE_BENCH_LOGIN runs the report and the statement as a
// users' login, untied or tied to agent 1 (see ConexaoDoLoginBench).

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "PaginasBench.h"
#include "UMensagens.h"
#include "finance/URelTitulos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = qEnvironmentVariableIsEmpty("KORVANE_BENCH_BANCO") ? QStringLiteral("korvane_bench_reltitulos")
                                                                            : qEnvironmentVariable("KORVANE_BENCH_BANCO");
    try {
        TVolumesBench v;
        v.Produtos = 1000;
        v.CodigosPorProduto = 1;
        v.Pedidos = 1000;
        v.ItensPorPedido = 1;
        const auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        Executa(QStringLiteral("INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('01', 'MATRIZ', 0), ('02', 'FILIAL', 0)"
                               " ON CONFLICT DO NOTHING"),
                {}, conexao.get());
        if (Executa(QStringLiteral("UPDATE Titulos SET CdFilial = CASE WHEN CdTitulo % 5 = 0 THEN '02' ELSE '01' END"
                                   " WHERE CdFilial IS NULL"),
                    {}, conexao.get())
                .numRowsAffected() > 0)
            Executa(QStringLiteral("VACUUM ANALYZE Titulos"), {}, conexao.get());
        TLogin login;
        login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        login.DsUsuario = QStringLiteral("sa");
        // Made after the login's own connection, so it is the one the report uses.
        const auto comoLogin = ConexaoDoLoginBench(banco, conexao.get());
        new TDMParametros(&login);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        std::printf("titulos %d (visíveis ao login)\n", ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt());
        std::printf("carga da máquina: %s", qPrintable(CargaMaquina()));

        // Rounds (default 5): a profiler takes one.
        const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
        TFiltroTitulos f;
        f.Tipo = QStringLiteral("C");
        f.Modo = 0;
        f.Filtrar = 1;
        const QDate hoje = QDate::currentDate();
        f.DtInicial = QDateTime(hoje.addYears(-6), QTime(0, 0));
        f.DtFinal = QDateTime(hoje.addYears(1), QTime(23, 59, 59));
        TFiltroTitulos agrupado = f;
        agrupado.Agrupar = 1;
        agrupado.QuebrarFilial = true;
        agrupado.AssessoriaCobranca = true;
        for (const auto &[filtro, nome] : {std::pair{f, "Títulos em Aberto (todos os recebíveis)"},
                                          std::pair{agrupado, "  por cliente, filial e assessoria"}}) {
            TParametros p;
            const QString sql = TRelTitulos::Sql(filtro, false, p);
            MostraSql(nome, sql, p);
            TMedida soConsulta, soAjustada, tudo, carga, desenho, cpuDesenho;
            int linhas = 0, paginas = 0;
            for (int i = 0; i < rodadas; ++i) {
                soConsulta.Mede([&] {
                    QSqlQuery q = Executa(sql, p);
                    linhas = 0;
                    while (q.next())
                        ++linhas;
                });
                // The same statement in the transaction settings the report
                // runs it with.
                soAjustada.Mede([&] {
                    TTransacao t(&ConexaoAtual());
                    Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
                    for (const QString &ajuste : TRelTitulos::AjustesConsulta)
                        Executa(ajuste);
                    QSqlQuery q = Executa(sql, p);
                    while (q.next())
                        ;
                    t.Confirma();
                });
                QElapsedTimer t;
                tudo.Mede([&] {
                    TRelTitulos r;
                    t.start();
                    const bool algum = r.Monta({QStringLiteral("Período")}, filtro);
                    carga.Soma(double(t.nsecsElapsed()) / 1e6);
                    t.start();
                    const double cpu = CpuThreadMs();
                    if (algum)
                        paginas = int(r.Prepara()->Paginas.size());
                    desenho.Soma(double(t.nsecsElapsed()) / 1e6);
                    cpuDesenho.Soma(CpuThreadMs() - cpu);
                });
            }
            std::printf("%s: %d títulos, %d páginas\n", nome, linhas, paginas);
            // KORVANE_BENCH_PAGINAS: the pages rendered once more, untimed,
            // and their digest, to compare two builds' pages on this data.
            if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_PAGINAS")) {
                TRelTitulos r;
                if (r.Monta({QStringLiteral("Período")}, filtro))
                    std::printf("  páginas (digesto): %s\n", DigestoPaginas(*r.Prepara()).constData());
            }
            tudo.Mostra(nome, 3000);
            soConsulta.Mostra("  a consulta sozinha", 3000);
            soAjustada.Mostra("  a consulta sozinha, com os ajustes", 3000);
            // Where the time goes: the rows read, the pages rendered; the
            // rest is freeing the pages.
            std::printf("  partes (medianas): leitura %.0f ms, páginas %.0f ms (CPU %.0f ms)\n", carga.Mediana(),
                        desenho.Mediana(), cpuDesenho.Mediana());
            std::printf("  razão relatório/consulta (medianas): %.2f; com os ajustes: %.2f\n",
                        tudo.Mediana() / soConsulta.Mediana(), tudo.Mediana() / soAjustada.Mediana());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
