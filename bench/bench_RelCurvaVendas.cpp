// The sales ranking by client for the last 365 days and for twelve whole
// months over the bench volumes (1,000,000 orders and 3,000,000 items): the
// report built and its pages rendered (target < 1 s), against its statement
// run alone on the same connection; the ratio aims at 1.3 or less. The whole
// months are read from the monthly sums by client, the two cut months of
// the 365 days from the order lines; both are also timed as the statement
// over the lines alone.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "analysis/URelCurvaVendas.h"
#include "analysis/UFiltroConsultaVendas.h"
#include "analysis/UFiltroVendas.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        // The sales reports' own database: the ranking counts billed orders
        // only, which the shared bench data may lack.
        const auto conexao = GeradorDados::AbreBancoGerado(GeradorDados::BancoVendas, GeradorDados::VolumesVendas());
        TConexao *c = conexao.get();
        if (!ValorUnico(QStringLiteral("SELECT to_regproc('fntiraacentos') IS NOT NULL"), {}, c).toBool()) {
            TUpgrade u(TCatalogoUpgrade::Padrao(), c);
            u.LeContextoDoBanco();
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
        }
        // KORVANE_BENCH_LOGIN: the same as a login of the users' group, tied or not.
        const auto comoLogin = ConexaoDoLoginBench(GeradorDados::BancoVendas, c);
        if (comoLogin)
            c = comoLogin.get();
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        // The last 365 days and twelve whole months, each beside its own
        // statement and beside the same statement over the lines.
        const QDate hoje = QDate::currentDate();
        const QDate fimMes(hoje.year(), hoje.month(), hoje.daysInMonth());
        struct TCaso {
            const char *Nome;
            QDateTime De, Ate;
        };
        const TCaso casos[] = {
            {"365 dias", QDateTime(hoje.addYears(-1).addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(23, 59, 59))},
            {"12 meses inteiros", QDateTime(fimMes.addDays(1).addYears(-1), QTime(0, 0)), QDateTime(fimMes, QTime(23, 59, 59))},
        };
        for (const TCaso &caso : casos) {
            TFiltroVendas f;
            f.DtInicial = caso.De;
            f.DtFinal = caso.Ate;
            f.InVisao = 0;
            f.InExibir = 1;
            TParametros p;
            const QString sql = TRelCurvaVendas::Sql(f, false, p);
            MostraSql(caso.Nome, sql, p);
            SomasMensaisLigadas = false;
            TParametros pl;
            const QString sqlLinhas = TRelCurvaVendas::Sql(f, false, pl);
            SomasMensaisLigadas = true;
            const bool somas = sql.contains(QLatin1String("VendasMensais"));
            std::printf("== %s (%s)\ncarga antes: %s", caso.Nome, somas ? "somas mensais por cliente" : "linhas dos pedidos",
                        qPrintable(CargaMaquina()));
            // The statement alone as the report runs it, and as a psql session
            // with the server's defaults would.
            TMedida relatorio, consulta, consultaJit, linhasSql, monta, prepara;
            int linhas = 0, paginas = 0;
            for (int i = 0; i < 5; ++i) {
                consulta.Mede([&] { linhas = LeTudo(sql, p, c, somas ? SqlAjusteSomas : SqlSemJit); });
                consultaJit.Mede([&] { LeTudo(sql, p, c); });
                if (somas)
                    linhasSql.Mede([&] { LeTudo(sqlLinhas, pl, c, SqlSemJit); });
                relatorio.Mede([&] {
                    TRelCurvaVendas r;
                    r.Conexao = c;
                    monta.Mede([&] { r.Monta({}, f); });
                    prepara.Mede([&] { paginas = int(r.Prepara(r.ADOQuery1)->Paginas.size()); });
                });
            }
            relatorio.Mostra("ranking por cliente (relatório)", 1000);
            consulta.Mostra("a mesma consulta sozinha (com os ajustes do relatório)", 1000);
            consultaJit.Mostra("a mesma consulta sozinha (padrão do servidor)", 1000);
            if (somas)
                linhasSql.Mostra("a consulta sobre as linhas dos pedidos (sem JIT, como no relatório)", 1000);
            monta.Mostra("  consulta aberta no relatório", 1000);
            prepara.Mostra("  páginas desenhadas", 1000);
            std::printf("carga depois: %s", qPrintable(CargaMaquina()));
            std::printf("  %d linhas, %d páginas; razão das medianas %.2f\n", linhas, paginas,
                        relatorio.Mediana() / consulta.Mediana());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
