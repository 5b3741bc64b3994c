// What keeping the monthly sales sums costs an order's write (target: no
// more than 20 % over the same write without them): a new closed order of
// ten items, each line a statement of its own as the order window sends
// them, one transaction per order; then a change of one item's quantity in
// a closed order. Rounds with and without the sums' triggers alternate, on
// the sales bench data, so both meet the same load; each round starts with
// an order and a change that are not timed, so the plans made again after
// the triggers are switched (the program's writes never switch them) fall
// outside the timings. Besides the medians of all the writes, the ratio of
// each round to its pair shows the spread, and the server's CPU per write
// (where its process can be read, on this machine) the cost apart from the
// machine's load. The server's own time in the sums' functions (the commit
// step, the item and new-order triggers) is read from its function
// statistics, where the login may switch them on.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <vector>

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QCoreApplication app(argc, argv);
    try {
        const auto conexao = GeradorDados::AbreBancoGerado(GeradorDados::BancoVendas, GeradorDados::VolumesVendas());
        TConexao *c = conexao.get();
        // Short rounds, many pairs: a swing of the load falls on both sides.
        const int itens = 10, pedidosPorRodada = 50, rodadas = 12, contados = 100;
        int proximo = GeradorDados::Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c) + 1;
        // The timed writes go as the bench's login when one is named (as the
        // clerk writes them, under row security), else as the superuser; the
        // triggers are switched, and the counted round run, as the superuser.
        const auto comoLogin = ConexaoDoLoginBench(GeradorDados::BancoVendas, c);
        const bool vinculado = qEnvironmentVariable("KORVANE_BENCH_LOGIN") == QLatin1String("vinculado");
        // A tied login writes for its own agent's client.
        const int cliente = vinculado ? ValorUnico(QStringLiteral("SELECT MIN(CdCliente) FROM Clientes WHERE CdRepresentante = 1"),
                                                   {}, c)
                                            .toInt()
                                      : 77;
        const int firma = 3, agente = ValorUnico(QStringLiteral("SELECT CdRepresentante FROM Clientes WHERE CdCliente = :c"),
                                                 {{QStringLiteral("c"), cliente}}, c)
                                          .toInt();
        std::printf("carga antes: %s", qPrintable(CargaMaquina()));
        TConexao *w = comoLogin ? comoLogin.get() : c;
        auto gravaPedido = [&](int cd) {
            Executa(QStringLiteral("BEGIN"), {}, w);
            Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, "
                                   "DtProposta, DtFechamento, PcComissao, PcComissao2, InComissao2, PcDesconto, "
                                   "InBonificacao) VALUES (:p, :c, :r, :f, 1, now(), now(), 5, 40, 0, 3, 0)"),
                    {{QStringLiteral("p"), cd}, {QStringLiteral("c"), cliente}, {QStringLiteral("r"), agente},
                     {QStringLiteral("f"), firma}},
                    w);
            for (int i = 1; i <= itens; ++i)
                ExecutaPreparado(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, "
                                                "PcDesconto, PcComissao, PcIpi, InBonificacao) VALUES (:p, :i, :pr, :q, :v, "
                                                ":d, 5, 10, 0)"),
                                 {{QStringLiteral("p"), cd},
                                  {QStringLiteral("i"), i},
                                  {QStringLiteral("pr"), 1 + (cd * 7 + i * 13) % 1000},
                                  {QStringLiteral("q"), 1 + i},
                                  {QStringLiteral("v"), 10.25 + i},
                                  {QStringLiteral("d"), i % 3}},
                                 w);
            Executa(QStringLiteral("SELECT SPAtualizaPedido(:p)"), {{QStringLiteral("p"), cd}}, w);
            Executa(QStringLiteral("COMMIT"), {}, w);
        };
        auto alteraItem = [&](int cd) {
            Executa(QStringLiteral("BEGIN"), {}, w);
            ExecutaPreparado(QStringLiteral("UPDATE Itensped SET QtProduto = QtProduto + 1 WHERE CdPedido = :p AND CdItem = 3"),
                             {{QStringLiteral("p"), cd}}, w);
            Executa(QStringLiteral("SELECT SPAtualizaPedido(:p)"), {{QStringLiteral("p"), cd}}, w);
            Executa(QStringLiteral("COMMIT"), {}, w);
        };
        // Calls and milliseconds per function of the sums, as the server
        // counted them so far in this session.
        using TContas = std::map<QString, std::pair<double, double>>;
        bool contaFuncoes = true;
        auto contas = [&]() {
            TContas r;
            if (!contaFuncoes)
                return r;
            Executa(QStringLiteral("SELECT pg_stat_force_next_flush()"), {}, c);
            Executa(QStringLiteral("SELECT pg_stat_clear_snapshot()"), {}, c);
            QSqlQuery q = Executa(QStringLiteral("SELECT funcname, calls, total_time FROM pg_stat_user_functions "
                                                 "WHERE funcname LIKE 'fnvendasmensais%'"),
                                  {}, c);
            while (q.next())
                r[q.value(0).toString()] = {q.value(1).toDouble(), q.value(2).toDouble()};
            return r;
        };
        TContas gravaServidor, alteraServidor;
        auto acumula = [](TContas &soma, const TContas &antes, const TContas &depois) {
            for (const auto &[nome, v] : depois) {
                const auto a = antes.count(nome) ? antes.at(nome) : std::pair<double, double>{0, 0};
                soma[nome].first += v.first - a.first;
                soma[nome].second += v.second - a.second;
            }
        };
        // The server's CPU time of the writing session, ms, read from its
        // process when the server runs on this machine (else negative).
        const qint64 processo = ValorUnico(QStringLiteral("SELECT pg_backend_pid()"), {}, w).toLongLong();
        auto cpuServidor = [processo]() {
            QFile f(QStringLiteral("/proc/%1/schedstat").arg(processo));
            if (!f.open(QIODevice::ReadOnly))
                return -1.0;
            return f.readAll().split(' ').value(0).toDouble() / 1e6;
        };
        // A write's time, ms; the server's CPU it took goes to `cpu` when
        // that can be read.
        auto mede = [&](TMedida &cpu, const std::function<void()> &escreve) {
            const double antes = cpuServidor();
            TMedida uma;
            uma.Mede(escreve);
            const double depois = cpuServidor();
            if (antes >= 0 && depois >= 0)
                cpu.Soma(depois - antes);
            return uma.ms[0];
        };
        TMedida com, sem, alteraCom, alteraSem, cpuCom, cpuSem, cpuAlteraCom, cpuAlteraSem;
        std::vector<double> razoesRodada, razoesAlteraRodada;
        QVariantList escritosCom, escritosSem;
        for (int r = 0; r < rodadas; ++r) {
            TMedida rodada[2], alteraRodada[2];
            for (bool ligadas : {r % 2 == 0, r % 2 != 0}) {
                GeradorDados::GatilhosSomasMensaisLigados(ligadas, c);
                QVariantList &escritos = ligadas ? escritosCom : escritosSem;
                // Not timed: the first write after the switch plans again.
                escritos << proximo;
                gravaPedido(proximo);
                alteraItem(proximo++);
                const int inicio = proximo;
                TMedida &grava = ligadas ? com : sem;
                TMedida &altera = ligadas ? alteraCom : alteraSem;
                for (int i = 0; i < pedidosPorRodada; ++i) {
                    const double ms = mede(ligadas ? cpuCom : cpuSem, [&] { gravaPedido(proximo++); });
                    grava.Soma(ms);
                    rodada[ligadas].Soma(ms);
                }
                for (int cd = inicio; cd < proximo; ++cd) {
                    const double ms = mede(ligadas ? cpuAlteraCom : cpuAlteraSem, [&] { alteraItem(cd); });
                    altera.Soma(ms);
                    alteraRodada[ligadas].Soma(ms);
                    escritos << cd;
                }
            }
            razoesRodada.push_back(rodada[1].Mediana() / rodada[0].Mediana());
            razoesAlteraRodada.push_back(alteraRodada[1].Mediana() / alteraRodada[0].Mediana());
        }
        // One more round with the sums, outside the timings, with the
        // server counting its functions' time (which costs each call a
        // little).
        try {
            Executa(QStringLiteral("SET track_functions = 'pl'"), {}, c);
        } catch (const std::exception &) {
            contaFuncoes = false;  // not a superuser: the times go unread
        }
        GeradorDados::GatilhosSomasMensaisLigados(true, c);
        w = c;
        {
            // A few orders first, so the count leaves out the first calls'
            // planning.
            for (int i = 0; i < 5; ++i) {
                escritosCom << proximo;
                gravaPedido(proximo++);
            }
            const int inicio = proximo;
            const TContas antes = contas();
            for (int i = 0; i < contados; ++i)
                gravaPedido(proximo++);
            const TContas depois = contas();
            acumula(gravaServidor, antes, depois);
            for (int cd = inicio; cd < proximo; ++cd) {
                alteraItem(cd);
                escritosCom << cd;
            }
            acumula(alteraServidor, depois, contas());
        }
        // The ratio of each round to its pair: their median, least and most.
        auto espalhamento = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            std::printf("  razão por par de rodadas (%zu pares): mediana %.2f, de %.2f a %.2f\n", v.size(), v[v.size() / 2],
                        v.front(), v.back());
        };
        auto cpu = [](const TMedida &comSomas, const TMedida &semSomas) {
            if (comSomas.ms.empty() || semSomas.ms.empty())
                return;
            std::printf("  CPU do servidor por gravação (medianas): com %.3f ms, sem %.3f ms, razão %.2f\n",
                        comSomas.Mediana(), semSomas.Mediana(), comSomas.Mediana() / semSomas.Mediana());
        };
        com.Mostra("pedido de 10 itens gravado, com as somas mensais", 50);
        sem.Mostra("pedido de 10 itens gravado, sem as somas mensais", 50);
        std::printf("  razão com/sem (medianas): %.2f (alvo <= 1,20)\n", com.Mediana() / sem.Mediana());
        espalhamento(razoesRodada);
        cpu(cpuCom, cpuSem);
        alteraCom.Mostra("item alterado num pedido fechado, com as somas", 50);
        alteraSem.Mostra("item alterado num pedido fechado, sem as somas", 50);
        std::printf("  razão com/sem (medianas): %.2f\n", alteraCom.Mediana() / alteraSem.Mediana());
        espalhamento(razoesAlteraRodada);
        cpu(cpuAlteraCom, cpuAlteraSem);
        // The server's time per order in each function (mean over the
        // counted round), and per call.
        auto mostraServidor = [&](const char *titulo, const TContas &t, int pedidos) {
            if (t.empty())
                return;
            std::printf("  no servidor, %s (por pedido / por chamada):\n", titulo);
            for (const auto &[nome, v] : t)
                if (v.first > 0)
                    std::printf("    %-28s %7.3f ms  %7.3f ms  (%.0f chamadas)\n", qPrintable(nome), v.second / pedidos,
                                v.second / v.first, v.first);
        };
        mostraServidor("pedido novo de 10 itens", gravaServidor, contados);
        mostraServidor("item alterado", alteraServidor, contados);
        // The bench's orders go, each the way it came (with the sums' triggers
        // on or off), so the sums stay right for the benches that follow.
        for (bool ligadas : {true, false}) {
            GeradorDados::GatilhosSomasMensaisLigados(ligadas, c);
            Executa(QStringLiteral("BEGIN"), {}, c);
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = ANY(CAST(:l AS INTEGER[]))"),
                    {{QStringLiteral("l"), ligadas ? escritosCom : escritosSem}}, c);
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = ANY(CAST(:l AS INTEGER[]))"),
                    {{QStringLiteral("l"), ligadas ? escritosCom : escritosSem}}, c);
            Executa(QStringLiteral("COMMIT"), {}, c);
        }
        GeradorDados::GatilhosSomasMensaisLigados(true, c);
        std::printf("carga depois: %s", qPrintable(CargaMaquina()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
