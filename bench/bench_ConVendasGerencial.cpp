// The management sales pivot, agent by month for the last twelve months,
// over the bench volumes (about 1,000,000 orders and 3,000,000 items): the
// grid built (target < 2 s) against its GROUP BY statement run alone on the
// same connection, with the ratio of the medians. Then, for scale, agent by
// product (thousands of columns), and the sales chart window opened and
// shown (target < 1 s) and one chart build by client.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "analysis/UConVendas.h"
#include "analysis/UConVendasGrafico.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include "widgets/UDateEdt.h"
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {
double RazaoMedianas(const TMedida &a, const TMedida &b) { return a.Mediana() / std::max(b.Mediana(), 0.001); }
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        // The sales reports' database: the orders' volumes without the finance the pivot never reads.
        const auto conexao = GeradorDados::AbreBancoGerado(GeradorDados::BancoVendas, GeradorDados::VolumesVendas());
        TConexao *c = conexao.get();
        // The generator leaves the invoiced share empty; the pivot counts invoiced orders only.
        // The monthly sums' triggers off for the bulk change, the sums rebuilt after.
        GeradorDados::GatilhosSomasMensaisLigados(false, c);
        const int faturados = Executa(QStringLiteral("UPDATE Pedidos SET PcFaturamento = 100 WHERE PcFaturamento IS NULL"),
                                      {}, c)
                                  .numRowsAffected();
        GeradorDados::SomasMensaisDoGerado(faturados > 0, c);
        // Fresh statistics, as autovacuum keeps them on a working server.
        Executa(QStringLiteral("ANALYZE"), {}, c);
        // KORVANE_BENCH_LOGIN: the same as a login of the users' group, tied or not.
        const auto comoLogin = ConexaoDoLoginBench(GeradorDados::BancoVendas, c);
        if (comoLogin)
            c = comoLogin.get();
        std::printf("carga: %s", qPrintable(CargaMaquina()));
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        const QDate hoje = QDate::currentDate();
        TPivoVendas::TPedido p;
        // Twelve whole months, this one the last: what the monthly sums answer.
        p.Filtro.DtInicial = QDate(hoje.year(), hoje.month(), 1).addMonths(-11);
        p.Filtro.DtFinal = QDate(hoje.year(), hoje.month(), hoje.daysInMonth());
        p.InLinhas = 3;   // agent
        p.InColunas = 7;  // month
        const int itens = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Itensped"), {}, c).toInt();
        std::printf("  %d itens de pedido no banco\n", itens);

        auto mede = [&](const char *nome, const TPivoVendas::TPedido &pedido) {
            TParametros par;
            const QString sql = TPivoVendas::Sql(pedido, par);
            MostraSql(nome, sql, par);
            // The grid runs the cells' statement, then the names' statement
            // for the keys the cells hold: both are the statement run alone,
            // its keys worked out once here, outside the timing.
            TPivoVendas::TChaves chaves;
            {
                QSqlQuery k = Executa(QStringLiteral("SELECT (SELECT array_agg(DISTINCT KX)::text FROM (%1) S),"
                                                     " array_agg(KY ORDER BY KY, AY)::text, array_agg(AY ORDER BY KY, AY)::text"
                                                     " FROM (SELECT DISTINCT KY, AY FROM (%1) S) T")
                                          .arg(sql),
                                      par, c);
                k.next();
                chaves.X = k.value(0).toString();
                chaves.Y = k.value(1).toString();
                chaves.Anos = k.value(2).toString();
            }
            TParametros parNomes;
            const QString sqlNomes = TPivoVendas::SqlNomes(pedido, chaves, parNomes);
            TMedida grade, consulta, consultaPadrao, nomes;
            int linhas = 0, colunas = 0, grupos = 0;
            // The two statements as the grid runs them: one transaction, the
            // settings of the sums (or the server's own) for both.
            auto roda = [&](const QString &celulas, const TParametros &parCelulas, bool ajustes, TMedida *soNomes) {
                TTransacao t(c);
                QSqlQuery q = ajustes ? ExecutaSomasConsulta(celulas, parCelulas, c) : Executa(celulas, parCelulas, c);
                grupos = 0;
                while (q.next())
                    ++grupos;
                TMedida sobra;
                (soNomes ? *soNomes : sobra).Mede([&] {
                    QSqlQuery n = Executa(sqlNomes, parNomes, c);
                    while (n.next())
                        ++grupos;
                });
                t.Confirma();
            };
            for (int i = 0; i < 5; ++i) {
                // As the pivot runs it, and as with the server's own settings.
                consulta.Mede([&] { roda(sql, par, true, &nomes); });
                consultaPadrao.Mede([&] { roda(sql, par, false, nullptr); });
                grade.Mede([&] {
                    TPivoVendas pivo;
                    pivo.Monta(pedido);
                    TModeloPivo m;
                    m.Define(std::move(pivo));
                    linhas = m.rowCount();
                    colunas = m.columnCount();
                });
            }
            // The statement over the order lines, as it runs where the sums cannot answer.
            TMedida linhasPedidos;
            SomasMensaisLigadas = false;
            TParametros parLinhas;
            const QString sqlLinhas = TPivoVendas::Sql(pedido, parLinhas);
            SomasMensaisLigadas = true;
            for (int i = 0; i < 3; ++i)
                linhasPedidos.Mede([&] { roda(sqlLinhas, parLinhas, true, nullptr); });
            grade.Mostra(nome, 2000);
            consulta.Mostra(sql.contains(QLatin1String("VendasMensais")) ? "  o GROUP BY sozinho (somas mensais)"
                                                                          : "  o GROUP BY sozinho (linhas)",
                            2000);
            consultaPadrao.Mostra("  o mesmo com os ajustes do servidor", 2000);
            nomes.Mostra("  dos quais o dos nomes e lugares", 2000);
            linhasPedidos.Mostra("  o GROUP BY sobre as linhas dos pedidos", 2000);
            std::printf("  %d linhas x %d colunas (%d linhas lidas); razão das medianas %.2f\n", linhas, colunas, grupos,
                        RazaoMedianas(grade, consulta));
        };
        // KORVANE_BENCH_PARTE: "pivo" or "grafico" runs only that half.
        const QByteArray parte = qgetenv("KORVANE_BENCH_PARTE");
        if (parte != "grafico") {
        mede("gerencial vendedor x mês, 12 meses (grade)", p);
        TPivoVendas::TPedido todas = p;
        todas.Medidas[TPivoVendas::Quantidade] = todas.Medidas[TPivoVendas::Comissao] = true;
        mede("o mesmo com valor, quantidade e comissão", todas);
        TPivoVendas::TPedido produtos = p;
        produtos.InColunas = 10;  // product
        mede("gerencial vendedor x produto, 12 meses (grade)", produtos);

        // The window itself, agent by product: the grid shown with its tens of thousands of columns.
        TMedida janela;
        for (int i = 0; i < 3; ++i) {
            TConVendas j;
            j.show();
            QCoreApplication::processEvents();
            j.Filtros->DateEdt1->SetDate(p.Filtro.DtInicial);
            j.Filtros->DateEdt2->SetDate(p.Filtro.DtFinal);
            j.cbLinhas->setCurrentIndex(3);
            j.cbColunas->setCurrentIndex(10);
            janela.Mede([&] {
                j.sbAtualizarClick();
                j.DBGrid1->repaint();
                QCoreApplication::processEvents();
            });
            std::printf("  janela: %d linhas x %d colunas\n", j.qVendas->rowCount(), j.qVendas->columnCount());
            j.close();
        }
        janela.Mostra("janela gerencial vendedor x produto, Atualizar", 2000);

        }
        if (parte == "pivo")
            return 0;
        TMedida abre, curva;
        for (int i = 0; i < 5; ++i) {
            abre.Mede([&] {
                TConVendasGrafico j;
                j.show();
                QCoreApplication::processEvents();
                j.close();
            });
            curva.Mede([&] {
                TCurvaVendas cv;
                cv.Monta({p.Filtro, 0, true});
            });
        }
        TMedida curvaSql, curvaPadrao, curvaLinhas;
        for (bool somas : {true, false}) {
            SomasMensaisLigadas = somas;
            TParametros par;
            const QString sql = TCurvaVendas::Sql({p.Filtro, 0, true}, par);
            SomasMensaisLigadas = true;
            if (somas)
                MostraSql("gráfico por cliente", sql, par);
            for (int i = 0; i < 3; ++i) {
                (somas ? curvaSql : curvaLinhas).Mede([&] {
                    QSqlQuery q = ExecutaSomasConsulta(sql, par, c);
                    while (q.next()) {
                    }
                });
                if (somas)
                    curvaPadrao.Mede([&] {
                        QSqlQuery q = Executa(sql, par, c);
                        while (q.next()) {
                        }
                    });
            }
        }
        // The chart window by client, as the clerk gets it: Atualizar to the pie and the grid drawn.
        TMedida janelaCurva;
        for (int i = 0; i < 3; ++i) {
            TConVendasGrafico j;
            j.show();
            QCoreApplication::processEvents();
            j.Filtros->DateEdt1->SetDate(p.Filtro.DtInicial);
            j.Filtros->DateEdt2->SetDate(p.Filtro.DtFinal);
            j.cbCurva->setCurrentIndex(0);
            janelaCurva.Mede([&] {
                j.sbAtualizarClick();
                j.repaint();
                QCoreApplication::processEvents();
            });
            if (i == 0)
                std::printf("  janela do gráfico: %d linhas\n", j.qVendas->rowCount());
            j.close();
        }
        abre.Mostra("janela do gráfico aberta e mostrada", 1000);
        janelaCurva.Mostra("janela do gráfico por cliente, Atualizar", 1000);
        curva.Mostra("gráfico por cliente, 12 meses (consulta)", 2000);
        curvaSql.Mostra("  a consulta sozinha (somas mensais)", 2000);
        curvaPadrao.Mostra("  a mesma com os ajustes do servidor", 2000);
        std::printf("  razão das medianas %.2f\n", RazaoMedianas(curva, curvaSql));
        curvaLinhas.Mostra("  a consulta sobre as linhas dos pedidos", 2000);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
