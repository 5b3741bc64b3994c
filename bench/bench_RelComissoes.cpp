// The commission report over a year of the bench orders (target < 3 s,
// query to rendered pages), open and received, in the agency's and the net
// view, each with the ratio to its own statement run alone on the same
// connection. The orders get three installments each here (the generator
// makes none), with the received commission the server keeps from the
// generated payment items.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "PaginasBench.h"
#include "UMensagens.h"
#include "analysis/URelComissoes.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
void GeraParcelas(TConexao *c)
{
    if (ValorUnico(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Parcpedi)"), {}, c).toBool())
        return;
    QElapsedTimer t;
    t.start();
    Executa(QStringLiteral("UPDATE Pedidos SET PcFaturamento = 100 WHERE PcFaturamento IS NULL"), {}, c);
    Executa(QStringLiteral(
                "INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, DtEmissao, DtVencimento, VlParcela, VlParcelaPaga,"
                " VlComissao, VlComissaoPaga, VlComissao2, VlComissao2Paga)"
                " SELECT P.CdPedido, k, P.CdCliente, P.DtFechamento, P.DtFechamento + k * interval '30 days',"
                " round((100 + P.CdPedido % 900)::numeric, 2), 0,"
                " round((100 + P.CdPedido % 900) * P.PcComissao / 100, 2), 0,"
                " round((100 + P.CdPedido % 900) * P.PcComissao / 100 * P.PcComissao2 / 100, 2), 0"
                " FROM Pedidos P CROSS JOIN generate_series(1, 3) k"
                " WHERE P.InStatus = 1 AND P.DtFechamento IS NOT NULL"),
            {}, c);
    Executa(QStringLiteral(
                "UPDATE Parcpedi PP SET VlComissaoPaga = S.VlComissao, VlComissao2Paga = S.VlComissao2"
                " FROM (SELECT CdPedido, CdParcela, SUM(VlComissao) AS VlComissao, SUM(VlComissao2) AS VlComissao2"
                " FROM PedidosComissoes GROUP BY CdPedido, CdParcela) S"
                " WHERE PP.CdPedido = S.CdPedido AND PP.CdParcela = S.CdParcela"),
            {}, c);
    Executa(QStringLiteral("ANALYZE Parcpedi"), {}, c);
    Executa(QStringLiteral("ANALYZE Pedidos"), {}, c);
    std::printf("  geradas Parcpedi em %lld ms\n", t.elapsed());
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        // A database of its own: the installments added here change no other
        // bench's data. The orders and payments are the generator's volumes.
        TVolumesBench v;
        v.Titulos = 1000;
        v.Movimentos = 100;
        // KORVANE_BENCH_BANCO: another database of the generator's orders
        // (e.g. the shared korvane_bench_dados, already generated), which
        // gets the same installments.
        const QString banco = qEnvironmentVariableIsEmpty("KORVANE_BENCH_BANCO") ? QStringLiteral("korvane_bench_comissoes")
                                                                                : qEnvironmentVariable("KORVANE_BENCH_BANCO");
        const auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        GeraParcelas(conexao.get());
        const auto comoLogin = ConexaoDoLoginBench(banco, conexao.get());
        TConexao *c = comoLogin.get();
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &texto) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
            return true;
        });
        std::printf("carga da máquina: %s", qPrintable(CargaMaquina()));
        const int ano = ValorUnico(QStringLiteral("SELECT EXTRACT(YEAR FROM MAX(DtVencimento))::INTEGER - 1 FROM Parcpedi"),
                                   {}, c)
                            .toInt();
        // Rounds, and one kind only when given (0 open agency, 2 open net, 3
        // received): a profiler takes one round of one kind.
        const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
        const int soTipo = argc > 2 ? atoi(argv[2]) : -1;
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(ano, 1, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(ano, 12, 31), QTime(23, 59, 59));
        f.InResumoVendedor = true;
        // A login tied to an agent gets from the filter window its agent and
        // the agent's view, both locked: its statement names the agent.
        const bool vinculado = qgetenv("KORVANE_BENCH_LOGIN") == "vinculado";
        if (vinculado) {
            f.CdRepresentante = 1;
            std::printf("login vinculado: o vendedor 1 e a visão do vendedor, como a janela os fixa\n");
        }
        for (const auto &[tipo, comissao, nome] : {std::tuple{0, 0, "Comissões em Aberto (escritório)"},
                                                  {0, 2, "Comissões em Aberto (líquido)"},
                                                  {1, 0, "Comissões Recebidas (escritório)"}}) {
            if (soTipo >= 0 && soTipo != (tipo == 0 ? comissao : 3))
                continue;
            f.InComissao = vinculado ? 1 : comissao;
            TParametros p;
            const QString sql = TRelComissoes::Sql(tipo, f, p);
            MostraSql(nome, sql, p);
            TMedida soConsulta, soAjustada, tudo, carga, paginas, cpuPaginas;
            int linhas = 0, quantasPaginas = 0;
            for (int i = 0; i < rodadas; ++i) {
                soConsulta.Mede([&] {
                    QSqlQuery q = Executa(sql, p, c);
                    linhas = 0;
                    while (q.next())
                        ++linhas;
                });
                // The same statement in the transaction settings the report
                // runs it with, and the agents' and firms' names it joins.
                soAjustada.Mede([&] {
                    TTransacao t(c);
                    Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), {}, c);
                    for (const QString &ajuste : TRelComissoes::AjustesConsulta(tipo))
                        Executa(ajuste, {}, c);
                    for (const QString &s : {sql, TRelComissoes::SqlVendedores, TRelComissoes::SqlFornecedores}) {
                        QSqlQuery q = Executa(s, s == sql ? p : TParametros(), c);
                        while (q.next())
                            ;
                    }
                    t.Confirma();
                });
                QElapsedTimer t;
                tudo.Mede([&] {
                    TRelComissoes r;
                    r.Conexao = c;
                    t.start();
                    const bool algum = r.Monta({}, tipo, f);
                    carga.Soma(double(t.nsecsElapsed()) / 1e6);
                    t.start();
                    const double cpu = CpuThreadMs();
                    if (algum)
                        quantasPaginas = int(r.Prepara(r.qComissoes)->Paginas.size());
                    paginas.Soma(double(t.nsecsElapsed()) / 1e6);
                    cpuPaginas.Soma(CpuThreadMs() - cpu);
                });
            }
            std::printf("%s: %d linhas no ano %d, %d páginas\n", nome, linhas, ano, quantasPaginas);
            // KORVANE_BENCH_PAGINAS: the pages rendered once more, untimed,
            // and their digest, to compare two builds' pages on this data.
            if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_PAGINAS")) {
                TRelComissoes r;
                r.Conexao = c;
                if (r.Monta({}, tipo, f))
                    std::printf("  páginas (digesto): %s\n", DigestoPaginas(*r.Prepara(r.qComissoes)).constData());
            }
            tudo.Mostra(nome, 3000);
            soConsulta.Mostra("  a consulta sozinha", 3000);
            soAjustada.Mostra("  a consulta sozinha, com os ajustes", 3000);
            // Where the time goes: the statement read into the dataset, the
            // pages rendered; the rest is freeing the pages.
            std::printf("  partes (medianas): leitura %.0f ms, páginas %.0f ms (CPU %.0f ms)\n", carga.Mediana(),
                        paginas.Mediana(), cpuPaginas.Mediana());
            std::printf("  razão relatório/consulta (medianas): %.2f; com os ajustes: %.2f\n",
                        tudo.Mediana() / soConsulta.Mediana(), tudo.Mediana() / soAjustada.Mediana());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
