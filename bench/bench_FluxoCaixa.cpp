// The cash flow over the generated finance volumes (500,000 titles over
// five years, 50,000 movements, their settlements): a year by day in the
// matrix (366 columns), opened from "Atualizar" to the grid filled (target
// < 1 s), beside the same statement run alone on the same connection and
// in psql in the same run, with the ratios of the medians; then the same year in the
// summary by date, and five years by month in the matrix. Median and worst of five. Needs the KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "finance/UConFluxoCaixa.h"
#include "params/UDamParametros.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The statement with its values written in, run by psql on the bench
// server (its output thrown away), as a clerk's query would run there.
void RodaPsql(QString sql, const TParametros &p)
{
    for (const auto &[nome, valor] : p.Itens()) {
        QString literal;
        if (valor.metaType().id() == QMetaType::QDateTime)
            literal = u'\'' + valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
        else if (valor.metaType().id() == QMetaType::Int)
            literal = valor.toString();
        else
            literal = u'\'' + valor.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        sql.replace(QRegularExpression(QStringLiteral(":%1(?![A-Za-z0-9_])").arg(nome)), literal);
    }
    const auto env = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment pe = env;
    pe.insert(QStringLiteral("PGHOST"), env.value(QStringLiteral("KORVANE_PGHOST")));
    pe.insert(QStringLiteral("PGPORT"), env.value(QStringLiteral("KORVANE_PGPORT")));
    pe.insert(QStringLiteral("PGUSER"), env.value(QStringLiteral("KORVANE_PGUSER")));
    pe.insert(QStringLiteral("PGPASSWORD"), env.value(QStringLiteral("KORVANE_PGPASSWORD")));
    pe.insert(QStringLiteral("PGDATABASE"), QStringLiteral("korvane_bench_dados"));
    QProcess psql;
    psql.setProcessEnvironment(pe);
    psql.setStandardOutputFile(QProcess::nullDevice());
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")});
    psql.waitForStarted();
    psql.write(("SET jit = off;\n" + sql + ";\n").toUtf8());
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    if (psql.exitCode() != 0)
        throw std::runtime_error("psql: " + psql.readAllStandardError().toStdString());
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        std::printf("titulos %d, abertos %d, movimentos %d\n", ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE VlSaldo > 0.01")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt());
        const QDate fim = QDate::currentDate().addDays(30);
        struct TCaso {
            const char *Nome;
            int Opcao;    // 0 daily, 2 monthly
            bool Resumo;
            QDate Inicio;
        };
        const TCaso casos[] = {{"um ano por dia, detalhado", 0, false, fim.addDays(-365)},
                               {"um ano por dia, resumo", 0, true, fim.addDays(-365)},
                               {"cinco anos por mes, detalhado", 2, false, fim.addYears(-5).addDays(1)}};

        for (const TCaso &c : casos) {
            TMedida janela, sql, psql;
            int linhas = 0, colunas = 0;
            QString saldo;
            for (int i = 0; i < 5; ++i) {
                TConFluxoCaixa j;
                j.show();
                QCoreApplication::processEvents();
                j.edtDtInicial->SetDate(c.Inicio);
                j.edtDtFinal->SetDate(fim);
                (c.Opcao == 2 ? j.rbMensal : j.rbDiario)->setChecked(true);
                (c.Resumo ? j.rbResumo : j.rbDetalhado)->setChecked(true);
                janela.Mede([&] {
                    j.btnAtualizar->click();
                    j.grdFluxo->viewport()->repaint();
                });
                linhas = j.Modelo->rowCount();
                colunas = j.Modelo->columnCount();
                saldo = j.Modelo->Texto(linhas - 1, colunas - 1);
                // The same statement alone, read to the end.
                const TFiltroFluxo f = j.Filtro();
                TParametros p;
                const QString s = SqlFluxo(f, c.Resumo ? QVector<TPeriodoFluxo>() : PeriodosFluxo(c.Opcao, c.Inicio, fim), p);
                sql.Mede([&] {
                    QSqlQuery q = ExecutaFluxo(s, p);
                    const int n = q.record().count();
                    while (q.next())
                        for (int k = 0; k < n; ++k)
                            q.value(k);
                });
                // And in psql, its values written in.
                psql.Mede([&] { RodaPsql(s, p); });
                j.hide();
            }
            std::printf("%s: %d linhas x %d colunas; ultimo valor %s\n", c.Nome, linhas, colunas, qPrintable(saldo));
            janela.Mostra(qPrintable(QStringLiteral("%1 (Atualizar ate a grade)").arg(QLatin1String(c.Nome))), 1000);
            sql.Mostra(qPrintable(QStringLiteral("a mesma consulta sozinha (%1)").arg(QLatin1String(c.Nome))), 1000);
            psql.Mostra(qPrintable(QStringLiteral("a mesma consulta no psql (%1)").arg(QLatin1String(c.Nome))), 1000);
            std::printf("razao janela / consulta sozinha: %.2f; janela / psql: %.2f\n",
                        janela.Mediana() / std::max(0.001, sql.Mediana()), janela.Mediana() / std::max(0.001, psql.Mediana()));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
