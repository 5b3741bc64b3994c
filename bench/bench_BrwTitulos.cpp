// The title list on the finance volumes (500,000 titles over five years with
// their settlements): the window opened on "Contas a Receber" (filter lists,
// first page; then until its first paint on screen; then count and total
// line), the first page of the list alone, and
// a change of view and of period answered with the new first page, and the
// total line that follows the page. Each beside the same first page read in plain SQL in the same run.
// Median and worst of five runs. Needs the KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "finance/UBrwTitulos.h"
#include "finance/UDamTitulos.h"
#include "params/UDamParametros.h"
#include "browse/UDBGrid.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_titulos");
    TVolumesBench v;
    v.Produtos = 1000;
    v.CodigosPorProduto = 1;
    v.ItensPorPedido = 1;
    v.Pedidos = 200000;
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        // KORVANE_BENCH_LOGIN picks the login (AmbienteBench.h); a tied one
        // knows its agent as the program's session does.
        const auto comoLogin = ConexaoDoLoginBench(banco, conexao.get());
        TLogin login;
        if (comoLogin) {
            login.ADOConexao.DefineGancho([&comoLogin] { return comoLogin->GanchoConexao()(); });
            login.CdRepresentante =
                ValorUnico(QStringLiteral("SELECT COALESCE(fnRepresentanteSessao(), 0)"), {}, &login.ADOConexao).toInt();
        } else {
            login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        }
        login.DsUsuario = QStringLiteral("sa");
        new TDMParametros(&login);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        std::printf("titulos %d (visiveis a este login: %d)\n",
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos"), {}, conexao.get()).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt());

        TMedida abre, pintada, pagina, paginaDeNovo, visao, periodo, sql, total, totalVisao, sqlTotal;
        // The total line follows the first page from the event loop.
        const auto esperaTotal = [](TBrwTitulos &b) {
            b.LabelTotal->clear();
            for (int n = 0; n < 1000 && b.LabelTotal->text().isEmpty(); ++n)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        };
        const QDate hoje = QDate::currentDate();
        for (int i = 0; i < 5; ++i) {
            TDMTitulos dm;
            dm.InNatureza = QStringLiteral("C");
            dm.InFormaPagamento = 0;
            TBrwTitulos brw(nullptr, &dm);
            QElapsedTimer tp;
            tp.start();
            abre.Mede([&] {
                brw.show();
                brw.vwTitulos->Valor(0, 0);
            });
            // On screen: the event loop draws the window; the count and
            // totals are posted to follow that paint.
            TMarcasPintura marcas(brw.DBGrid1->viewport(), tp);
            qint64 comTotal = -1;
            if (!marcas.Espera([&] {
                    if (comTotal < 0 && !brw.LabelTotal->text().isEmpty())
                        comTotal = tp.nsecsElapsed();
                    return comTotal >= 0;
                }) || comTotal < 0)
                throw std::runtime_error("a janela de títulos não pintou ou não mostrou o total");
            pintada.Soma(marcas.FimPintura / 1e6);
            // The total line, from the end of that paint.
            total.Soma((comTotal - marcas.FimPintura) / 1e6);
            const int linhas = brw.vwTitulos->rowCount();
            pagina.Mede([&] {
                brw.vwTitulos->Atualiza(0);
                brw.vwTitulos->Valor(0, 0);
            });
            // The clerk refreshing the same list again and again: the same
            // statement's runs after its fifth (the server may then plan it
            // once for any values).
            for (int k = 0; k < 2; ++k)
                paginaDeNovo.Mede([&] {
                    brw.vwTitulos->Atualiza(0);
                    brw.vwTitulos->Valor(0, 0);
                });
            // "Títulos Baixados", then "Todos" on alternate runs.
            visao.Mede([&] {
                brw.cbFiltro->setCurrentIndex(i % 2 == 0 ? 1 : 6);
                brw.cbFiltroChange();
                brw.vwTitulos->Valor(0, 0);
            });
            totalVisao.Mede([&] { esperaTotal(brw); });
            {
                // The new view's total line statement (the count with the
                // sums) alone, with the same filters.
                TParametros pv;
                brw.SqlLista(pv);
                const QString st = brw.vwTitulos->SqlContagem;
                sqlTotal.Mede([&] {
                    QSqlQuery q = Executa(st, pv);
                    while (q.next()) {
                    }
                });
            }
            periodo.Mede([&] {
                brw.DateEdt1->SetDate(hoje.addMonths(-3 - i));
                brw.DateEdt2->SetDate(hoje);
                brw.Atualiza();
                brw.vwTitulos->Valor(0, 0);
                esperaTotal(brw);
            });
            TParametros p;
            const QString s = brw.SqlLista(p) + QStringLiteral(" ORDER BY T.DtProrrogacao, T.CdTitulo LIMIT 200");
            if (i == 0)
                MostraSql("1a pagina", s, p);
            sql.Mede([&] {
                QSqlQuery q = Executa(s, p);
                while (q.next()) {
                }
            });

            std::printf("execucao %d: %d linhas abertas; %s\n", i + 1, linhas, qPrintable(brw.LabelTotal->text()));
            brw.hide();
        }
        abre.Mostra("janela aberta (listas e 1a pagina)", 150);
        pintada.Mostra("  a mesma, ate a 1a pintura na tela", 150);
        total.Mostra("linha de total depois da 1a pintura", 300);
        pagina.Mostra("1a pagina relida na linha atual", 150);
        paginaDeNovo.Mostra("  a mesma, da 6a a 15a leitura", 150);
        visao.Mostra("troca de visao (1a pagina)", 300);
        totalVisao.Mostra("linha de total da nova visao", 300);
        periodo.Mostra("troca de periodo (1a pagina e total)", 300);
        sql.Mostra("a mesma 1a pagina em SQL puro", 150);
        sqlTotal.Mostra("a mesma linha de total em SQL puro", 300);
        std::printf("razao 1a pagina / SQL puro: %.2f\n", pagina.Mediana() / std::max(0.001, sql.Mediana()));
        std::printf("razao 1a pagina da 6a leitura em diante / SQL puro: %.2f\n",
                    paginaDeNovo.Mediana() / std::max(0.001, sql.Mediana()));
        std::printf("razao linha de total da nova visao / SQL puro: %.2f\n",
                    totalVisao.Mediana() / std::max(0.001, sqlTotal.Mediana()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
