// The order browse on the bench volumes (about 1,000,000 orders over five
// years, 100,000 clients): opening the closed orders of the current year
// until the first page is painted (target < 200 ms) and a filter change
// answered with its first page painted (target < 300 ms), each beside the
// same page read alone in plain SQL in the same run (ratio target < 2), the
// window's current row and the rows on its screen checked against that
// page; each filter's values are run once untimed first, so both sides find
// the server's cache alike. The count that follows the page is timed apart.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "orders/UBrwPedidos.h"
#include "orders/UDamPedidos.h"
#include "session/ULoginSQL.h"
#include "params/UDamParametros.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {
// What the user sees: the grid's visible rows drawn.
void Pinta(TBrwPedidos &b) { b.DBGrid1->viewport()->repaint(); }

void Escolhe(QComboBox *c, int indice)
{
    c->setCurrentIndex(indice);
    emit c->activated(indice);
}
} // namespace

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
        TConexao *c = conexao.get();
        std::printf("pedidos: %lld, clientes: %lld\n",
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos"), {}, c).toLongLong(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Clientes"), {}, c).toLongLong());
        // The upgrade's script step brings the list function to a database
        // generated before it existed.
        if (!ValorUnico(QStringLiteral("SELECT to_regproc('fnconsultapedidos') IS NOT NULL"), {}, c).toBool()) {
            TUpgrade u(TCatalogoUpgrade::Padrao(), c);
            u.LeContextoDoBanco();
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
        }
        const auto comoLogin = ConexaoDoLoginBench(QStringLiteral("korvane_bench_dados"), c);
        // The session as the program holds it: a tied login knows its agent
        // (the window fixes its agent box on it).
        TLogin login;
        if (comoLogin) {
            login.ADOConexao.DefineGancho([&comoLogin] { return comoLogin->GanchoConexao()(); });
            login.CdRepresentante =
                ValorUnico(QStringLiteral("SELECT COALESCE(fnRepresentanteSessao(), 0)"), {}, &login.ADOConexao).toInt();
        } else {
            login.ADOConexao.DefineGancho([] { return ParametrosBench(QStringLiteral("korvane_bench_dados")); });
        }
        login.DsUsuario = QStringLiteral("sa");
        // The plain page is read by the same login.
        TConexao *const cl = &login.ADOConexao;
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &texto) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
            return true;
        });
        TDMPedidos dm;

        // Opening: the window made, its lists filled, the year's orders read
        // and the last one shown.
        TMedida abre, pintada, cru, cria;
        int linhas = 0;
        QElapsedTimer t;
        // The window's own page alone: its statement, the year's closed
        // orders, the last page in its order, read to the end.
        TParametros paginaCrua;
        int ultimoCru = 0;
        const auto paginaSo = [&] {
            QSqlQuery q = Executa(QStringLiteral("SELECT * FROM (") + TBrwPedidos::SqlPedidos +
                                      QStringLiteral(") k ORDER BY CdPedido DESC LIMIT 201"),
                                  paginaCrua, cl);
            for (bool primeira = true; q.next(); primeira = false)
                if (primeira)
                    ultimoCru = q.value(0).toInt();
        };
        for (int i = 0, vezes = argc > 1 ? 60 : 12; i < vezes; ++i) {
            dm.CdPedidoAtual = 0;
            DefineRoteiroJanelas([&](QDialog &d) {
                auto &b = static_cast<TBrwPedidos &>(d);
                Pinta(b);
                abre.Soma(double(t.nsecsElapsed()) / 1e6);
                // On screen: the event loop draws the window (the count is
                // posted to follow that paint).
                TMarcasPintura marcas(b.DBGrid1->viewport(), t);
                if (!marcas.Espera())
                    throw std::runtime_error("a janela de pedidos não pintou");
                pintada.Soma(marcas.FimPintura / 1e6);
                linhas = b.vwPedidos->rowCount();
                // The window opened on the year's last order, shown.
                const int linha = b.DBGrid1->LinhaAtual();
                if (linha < 0 || linhas == 0)
                    throw std::runtime_error("a janela de pedidos abriu sem linha atual");
                const int mostrado = b.vwPedidos->Valor(linha, QStringLiteral("CdPedido")).toInt();
                if (paginaCrua.Vazio())
                    paginaCrua = dm.ParametrosPedidos(QDateTime(b.dtInicial->GetDate(), QTime(0, 0)),
                                                      QDateTime(b.dtFinal->GetDate(), QTime(0, 0)), 1);
                cru.Mede(paginaSo);
                if (mostrado != ultimoCru)
                    throw std::runtime_error("a linha atual não é o último pedido do ano");
                // KORVANE_CAPTURAS: pictures of the first page and of the
                // screen once the count has landed.
                if (const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS"); i == 0 && !pasta.isEmpty()) {
                    b.grab().save(QDir(pasta).filePath(QStringLiteral("BrwPedidos-pagina.png")));
                    QCoreApplication::processEvents();
                    b.vwPedidos->ContaAgora();
                    b.grab().save(QDir(pasta).filePath(QStringLiteral("BrwPedidos-contado.png")));
                }
                b.done(0);
                return 0;
            });
            t.start();
            TBrwPedidos b(nullptr, dm);
            cria.Soma(double(t.nsecsElapsed()) / 1e6);
            b.Executa(1, true);
        }
        abre.Mostra("abrir os pedidos do ano (1a página pintada)", 200);
        pintada.Mostra("  a mesma, até a 1a pintura na tela", 200);
        cru.Mostra("  a mesma página só em SQL", 200);
        cria.Mostra("  (dela, só criar a janela)", 200);
        std::printf("  1a abertura da sessão: %.2f ms (a página em SQL depois dela: %.2f ms)\n", abre.ms.front(), cru.ms.front());
        std::printf("  razão abrir / página em SQL: %.1f (meta < 2)\n", abre.Mediana() / std::max(0.001, cru.Mediana()));
        std::printf("  (%d pedidos no ano; cada abertura lê as listas de filtro)\n", linhas);
        // "--abrir": the opening alone (for a profiler).
        if (argc > 1 && std::string_view(argv[1]) == "--abrir")
            return 0;

        // Filter changes while the window is open, each answered with its
        // first page painted.
        struct TCaso {
            const char *Nome;
            std::function<void(TBrwPedidos &, int)> Muda;
            // Set before the timed changes, not timed.
            std::function<void(TBrwPedidos &)> Prepara = {};
        };
        // A login tied to an agent has the agent box fixed: a clerk cannot
        // change it, so neither does the bench.
        const auto vendedor = [](TBrwPedidos &b, int indice) {
            if (b.cbVendedor->isEnabled())
                Escolhe(b.cbVendedor, indice);
        };
        const auto umMes = [](TBrwPedidos &b, int i) {
            const int ano = QDate::currentDate().year();
            b.dtInicial->SetDate(QDate(ano, 1 + i % 11, 1));
            b.dtFinal->SetDate(QDate(ano, 1 + i % 11, 28));
            b.Atualiza();
        };
        const TCaso casos[] = {
            {"representada", [](TBrwPedidos &b, int i) { Escolhe(b.cbFornecedor, 1 + i % 10); }},
            {"vendedor", [&](TBrwPedidos &b, int i) { vendedor(b, 1 + i % 20); }},
            {"prioridade Vermelha / [Todas]", [](TBrwPedidos &b, int i) { Escolhe(b.cbPrioridade, i % 2 ? 0 : 2); }},
            {"cancelados / ativos", [](TBrwPedidos &b, int i) { Escolhe(b.cbStatus, i % 2 ? 0 : 1); }},
            {"período: um mês", umMes},
            // One agent's month: what a login tied to that agent sees (its
            // box is already on its agent).
            {"período: um mês de um vendedor", umMes,
             [&](TBrwPedidos &b) {
                 vendedor(b, std::max(0, b.cbVendedor->findText(QStringLiteral("[1]"), Qt::MatchEndsWith)));
             }},
            {"data de entrega / do pedido", [](TBrwPedidos &b, int i) { (i % 2 ? b.rbData : b.rbEntrega)->click(); }},
            {"cliente", [](TBrwPedidos &b, int i) {
                 b.cbCliente->showPopup();
                 b.cbCliente->hidePopup();
                 Escolhe(b.cbCliente, 1 + i * 997 % std::max(1, b.cbCliente->count() - 1));
             }},
        };
        // The page the window shows, read alone in plain SQL with the
        // window's own filters: its ratio is the figure that matters.
        const auto paginaDaJanela = [&](TBrwPedidos &b, QList<int> *chaves) {
            if (b.ColunaOrdem.compare(QStringLiteral("CdPedido"), Qt::CaseInsensitive) != 0)
                throw std::runtime_error("a janela mudou de ordem");
            const TParametros p = dm.ParametrosPedidos(QDateTime(b.dtInicial->GetDate(), QTime(0, 0)),
                                                       QDateTime(b.dtFinal->GetDate(), QTime(0, 0)), b.InPedidos);
            QSqlQuery q = Executa(QStringLiteral("SELECT * FROM (") + TBrwPedidos::SqlPedidos +
                                      QStringLiteral(") k ORDER BY CdPedido DESC LIMIT 201"),
                                  p, cl);
            while (q.next())
                if (chaves)
                    *chaves << q.value(0).toInt();
        };
        // The rows on screen are the page's last ones, the current row the
        // last order (the window opens on it).
        const auto confereTela = [&](TBrwPedidos &b, const QList<int> &pagina) {
            TDBGrid *g = b.DBGrid1;
            const int topo = g->rowAt(0);
            int fundo = g->rowAt(g->viewport()->height() - 1);
            if (fundo < 0)
                fundo = b.vwPedidos->rowCount() - 1;
            if (pagina.isEmpty())
                return topo < 0 && b.vwPedidos->rowCount() == 0;
            if (topo < 0 || b.DBGrid1->LinhaAtual() != b.vwPedidos->rowCount() - 1 || fundo != b.DBGrid1->LinhaAtual()) {
                std::fprintf(stderr, "tela: linhas %d..%d, atual %d de %d\n", topo, fundo, b.DBGrid1->LinhaAtual(),
                             b.vwPedidos->rowCount());
                return false;
            }
            for (int r = fundo, i = 0; r >= topo && i < pagina.size(); --r, ++i)
                if (b.vwPedidos->Valor(r, QStringLiteral("CdPedido")).toInt() != pagina[i]) {
                    std::fprintf(stderr, "tela: linha %d mostra %d, a consulta %d\n", r,
                                 b.vwPedidos->Valor(r, QStringLiteral("CdPedido")).toInt(), pagina[i]);
                    return false;
                }
            return true;
        };
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            if (!b.isVisible())
                throw std::runtime_error("a janela de pedidos não está aberta");
            // The client list, read when the user first opens it.
            t.start();
            b.cbCliente->showPopup();
            b.cbCliente->hidePopup();
            std::printf("%-50s %8.2f ms  (%d clientes)\n", "lista de clientes aberta pela 1a vez", double(t.nsecsElapsed()) / 1e6,
                        b.cbCliente->count() - 1);
            {
                // The client box searched as typed (the suggestions a moment
                // after the last key), beside its statement alone.
                TMedida busca, buscaCru;
                int sugestoes = 0;
                for (const char *texto : {"MERCADO SAO", "LOJAS CENTRAL 1", "DISTRIB", "SUPERMERCADO NOVA ERA 7", "CASA 999",
                                          "LTDA"}) {
                    busca.Mede([&] {
                        b.cbCliente->lineEdit()->setText(QLatin1String(texto));
                        b.cbCliente->BuscaAgora();
                    });
                    sugestoes += b.cbCliente->Sugestoes()->model()->rowCount();
                    const TParametros p{{QStringLiteral("f"), dm.CdFornecedorFiltro},
                                        {QStringLiteral("r"), dm.CdRepresentanteFiltro},
                                        {QStringLiteral("t"), QStringLiteral("%%%1%%").arg(QLatin1String(texto))}};
                    buscaCru.Mede([&] { LeTudo(TBrwPedidos::SqlBuscaClientes, p, cl); });
                }
                b.cbCliente->lineEdit()->clear();
                busca.Mostra("cliente buscado ao digitar (sugestoes)", 300);
                buscaCru.Mostra("a mesma busca em SQL puro", 300);
                std::printf("razao busca / SQL puro: %.2f  (%d sugestoes em 6 buscas)\n",
                            busca.Mediana() / std::max(0.001, buscaCru.Mediana()), sugestoes);
            }
            TMedida todas, todasCru;
            for (const TCaso &caso : casos) {
                if (std::string_view(caso.Nome) == "vendedor" && !b.cbVendedor->isEnabled()) {
                    std::printf("filtro: vendedor: fixo para este login\n");
                    continue;
                }
                TMedida m, mc, contagem;
                if (caso.Prepara)
                    caso.Prepara(b);
                // One untimed pass over the same values first, so both the
                // window and the plain page find the server's cache as warm.
                for (int i = 0; i < 12; ++i) {
                    caso.Muda(b, i);
                    paginaDaJanela(b, nullptr);
                }
                for (int i = 0; i < 12; ++i) {
                    t.start();
                    caso.Muda(b, i);
                    Pinta(b);
                    m.Soma(double(t.nsecsElapsed()) / 1e6);
                    // The count follows the painted page.
                    QElapsedTimer tc;
                    tc.start();
                    QCoreApplication::processEvents();
                    b.vwPedidos->ContaAgora();
                    contagem.Soma(double(tc.nsecsElapsed()) / 1e6);
                    QList<int> pagina;
                    mc.Mede([&] { paginaDaJanela(b, &pagina); });
                    if (!confereTela(b, pagina))
                        throw std::runtime_error(std::string("filtro ") + caso.Nome + ": a tela não mostra a página da consulta");
                }
                m.Mostra((QStringLiteral("filtro: ") + QString::fromUtf8(caso.Nome)).toUtf8().constData(), 300);
                mc.Mostra("  a mesma página só em SQL", 300);
                contagem.Mostra("  a contagem, depois da tela", 300);
                std::printf("  razão filtro / página em SQL: %.1f (meta < 2); %d linhas na última\n",
                            m.Mediana() / std::max(0.001, mc.Mediana()), b.vwPedidos->rowCount());
                for (double v : m.ms)
                    todas.Soma(v);
                for (double v : mc.ms)
                    todasCru.Soma(v);
                // Back to the whole year of every firm and agent.
                Escolhe(b.cbFornecedor, 0);
                vendedor(b, 0);
                Escolhe(b.cbCliente, 0);
                Escolhe(b.cbPrioridade, 0);
                Escolhe(b.cbStatus, 0);
                b.rbData->click();
                const int ano = QDate::currentDate().year();
                b.dtInicial->SetDate(QDate(ano, 1, 1));
                b.dtFinal->SetDate(QDate(ano, 12, 31));
                b.Atualiza();
            }
            todas.Mostra("filtros, todos os casos", 300);
            todasCru.Mostra("  as mesmas páginas só em SQL", 300);
            std::printf("  razão filtros / páginas em SQL: %.1f (meta < 2)\n", todas.Mediana() / std::max(0.001, todasCru.Mediana()));
            b.done(0);
            return 0;
        });
        {
            TBrwPedidos b(nullptr, dm);
            b.Executa(1, true);
        }
        DefineRoteiroJanelas({});
        DefineRoteiroMensagens({});
        delete DMParametros;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
    return 0;
}
