// The summary and cross sales reports over a year of the bench volumes
// (target < 2 s each, query to rendered pages), each with the ratio to its
// own statement run alone on the same connection.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "analysis/URelResumoPropostas.h"
#include "analysis/URelResumoVendasDiario.h"
#include "analysis/URelVendasCruzadas.h"
#include "params/UDamParametros.h"
#include "schema/UScriptExecutor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTemporaryDir>
#include <cstdio>

namespace {
TDataSet &Dados(TRelVendasCruzado &r) { return r.qVendas; }
TDataSet &Dados(TRelResumoVendasRepresentadaVendedor &r) { return r.qVendas; }
TDataSet &Dados(TRelResumoVendasDiario &r) { return r.qVendas; }
TDataSet &Dados(TRelResumoPropostas &r) { return r.qPropostas; }
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        // The sales reports' own database: the daily summary counts billed
        // orders only, which the shared bench data may lack.
        const auto conexao = GeradorDados::AbreBancoGerado(GeradorDados::BancoVendas, GeradorDados::VolumesVendas());
        // The sales reports' indexes, as the upgrade installs them on a
        // database made before them.
        const TResultadoScript indices = ExecutaLotes(
            SeparaLotes(TextoScript(QStringLiteral(":/sql/115_vendas_indices.sql")).split('\n')), conexao.get());
        if (!indices.Ok())
            throw std::runtime_error("índices de vendas: " + indices.Resumo().toStdString());
        const auto comoLogin = ConexaoDoLoginBench(GeradorDados::BancoVendas, conexao.get());
        TConexao *c = comoLogin ? comoLogin.get() : conexao.get();
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &texto) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
            return true;
        });
        const int ano = ValorUnico(QStringLiteral("SELECT EXTRACT(YEAR FROM MAX(DtFechamento))::INTEGER FROM Pedidos"),
                                   {}, c)
                            .toInt();
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(ano, 1, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(ano, 12, 31), QTime(23, 59, 59));
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;

        // One report: its statement alone, then the whole report to its
        // pages, with its two steps apart (the query opened, the pages drawn).
        std::printf("carga antes: %s", qPrintable(CargaMaquina()));
        auto mede = [&](const char *nome, const QString &sql, const TParametros &p, auto &&novo,
                        const char *ajuste = SqlSemJit) {
            MostraSql(nome, sql, p);
            // The statement alone as the report runs it, and with the
            // server's defaults, as a psql session would.
            TMedida soConsulta, soConsultaJit, tudo, monta, prepara;
            for (int i = 0; i < 5; ++i) {
                soConsulta.Mede([&] { LeTudo(sql, p, c, ajuste); });
                soConsultaJit.Mede([&] { LeTudo(sql, p, c); });
                tudo.Mede([&] {
                    auto r = novo();
                    r->Conexao = c;
                    bool linhas = false;
                    monta.Mede([&] { linhas = r->Monta({}, f); });
                    prepara.Mede([&] {
                        if (linhas)
                            r->Prepara(Dados(*r));
                    });
                });
            }
            // The report's rows, to compare with another build's or a
            // statement's, one a line, its fields tab-separated.
            const QString pasta = qEnvironmentVariable("KORVANE_BENCH_LINHAS");
            if (!pasta.isEmpty()) {
                auto r = novo();
                r->Conexao = c;
                r->Monta({}, f);
                TDataSet &d = Dados(*r);
                QFile arq(QDir(pasta).filePath(QString::fromUtf8(nome).replace(QLatin1Char('/'), QLatin1Char('_')) + ".tsv"));
                if (!arq.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    throw std::runtime_error("não abre " + arq.fileName().toStdString());
                QTextStream o(&arq);
                for (const auto &campo : d.Fields())
                    o << campo->FieldName().toLower() << (campo == d.Fields().back() ? "\n" : "\t");
                for (d.First(); !d.Eof(); d.Next())
                    for (const auto &campo : d.Fields()) {
                        const QVariant v = campo->Value();
                        o << (v.isNull() ? QStringLiteral("\\N")
                              : campo->Tipo() == TTipoCampo::Numerico ? Moeda::DeVariant(v).ParaTexto(4)
                                                                       : v.toString())
                          << (campo == d.Fields().back() ? "\n" : "\t");
                    }
            }
            tudo.Mostra(nome, 2000);
            soConsulta.Mostra("  a consulta sozinha (como no relatório)", 2000);
            soConsultaJit.Mostra("  a consulta sozinha (padrão do servidor)", 2000);
            monta.Mostra("  consulta aberta no relatório", 2000);
            prepara.Mostra("  páginas desenhadas", 2000);
            std::sort(tudo.ms.begin(), tudo.ms.end());
            std::sort(soConsulta.ms.begin(), soConsulta.ms.end());
            std::printf("  razão relatório/consulta (medianas): %.2f\n", tudo.ms[2] / soConsulta.ms[2]);
        };
        // KORVANE_BENCH_TIPOS ("4,10"): only those kinds of the filter.
        const QList<int> soTipos = ListaInteiros(qEnvironmentVariable("KORVANE_BENCH_TIPOS"));
        auto quer = [&soTipos](int tipo) { return soTipos.isEmpty() || soTipos.contains(tipo); };
        for (int tipo : {3, 4, 5, 10}) {
            if (!quer(tipo))
                continue;
            TParametros p;
            const QString sql = TRelVendasCruzado::Sql(tipo, f, false, p);
            mede(qPrintable(TRelVendasCruzado::Titulo(tipo)), sql, p,
                 [tipo] { return std::make_unique<TRelVendasCruzado>(tipo); }, TRelVendasCruzado::Ajuste(tipo));
        }
        if (quer(18)) {
            TParametros p;
            const QString sql = TRelResumoVendasRepresentadaVendedor::Sql(f, p);
            mede("Resumo Representadas x Vendedores", sql, p,
                 [] { return std::make_unique<TRelResumoVendasRepresentadaVendedor>(); });
        }
        if (quer(11)) {
            TParametros p;
            const QString sql = TRelResumoVendasDiario::Sql(f, p);
            mede("Resumo por Dia", sql, p, [] { return std::make_unique<TRelResumoVendasDiario>(); });
        }
        if (quer(13)) {
            TParametros p;
            const QString sql = TRelResumoPropostas::Sql(f, p);
            mede("Resumo de Propostas", sql, p, [] { return std::make_unique<TRelResumoPropostas>(); });
        }
        std::printf("carga depois: %s", qPrintable(CargaMaquina()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
