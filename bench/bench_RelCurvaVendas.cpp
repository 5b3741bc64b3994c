// The sales ranking by client for the last twelve months over the bench
// volumes (1,000,000 orders and 3,000,000 items): the report built and
// its pages rendered (target < 2 s), against its statement run alone on the
// same connection; the ratio aims at 1.3 or less.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "analysis/URelCurvaVendas.h"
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
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        TFiltroVendas f;
        const QDate hoje = QDate::currentDate();
        f.DtInicial = QDateTime(hoje.addYears(-1).addDays(1), QTime(0, 0));
        f.DtFinal = QDateTime(hoje, QTime(23, 59, 59));
        f.InVisao = 0;
        f.InExibir = 1;
        TParametros p;
        const QString sql = TRelCurvaVendas::Sql(f, false, p);
        MostraSql("ranking", sql, p);
        std::printf("carga antes: %s", qPrintable(CargaMaquina()));
        // The statement alone as the report runs it, and as a psql session
        // with the server's defaults would.
        TMedida relatorio, consulta, consultaJit, monta, prepara;
        int linhas = 0, paginas = 0;
        for (int i = 0; i < 5; ++i) {
            consulta.Mede([&] { linhas = LeTudo(sql, p, c, SqlSemJit); });
            consultaJit.Mede([&] { LeTudo(sql, p, c); });
            relatorio.Mede([&] {
                TRelCurvaVendas r;
                r.Conexao = c;
                monta.Mede([&] { r.Monta({}, f); });
                prepara.Mede([&] { paginas = int(r.Prepara(r.ADOQuery1)->Paginas.size()); });
            });
        }
        relatorio.Mostra("ranking por cliente, 12 meses (relatório)", 2000);
        consulta.Mostra("a mesma consulta sozinha (sem JIT, como no relatório)", 2000);
        consultaJit.Mostra("a mesma consulta sozinha (padrão do servidor)", 2000);
        monta.Mostra("  consulta aberta no relatório", 2000);
        prepara.Mostra("  páginas desenhadas", 2000);
        std::printf("carga depois: %s", qPrintable(CargaMaquina()));
        std::vector<double> a = relatorio.ms, b = consulta.ms;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::printf("  %d linhas, %d páginas; razão das medianas %.2f\n", linhas, paginas, a[2] / b[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
