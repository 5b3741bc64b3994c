// The cash flow over the generated finance volumes (500,000 titles over
// five years, 50,000 movements, their settlements): a year by day in the
// matrix (366 columns), opened from "Atualizar" to the grid filled (target
// < 1 s), beside the same statement run alone on the same connection in
// the same run, with the ratio of the medians; then the same year in the
// summary by date. Median and worst of five. Needs the KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "finance/UConFluxoCaixa.h"
#include "params/UDamParametros.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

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
        const QDate inicio = fim.addDays(-365);

        for (bool resumo : {false, true}) {
            TMedida janela, sql;
            int linhas = 0, colunas = 0;
            QString saldo;
            for (int i = 0; i < 5; ++i) {
                TConFluxoCaixa j;
                j.show();
                QCoreApplication::processEvents();
                j.edtDtInicial->SetDate(inicio);
                j.edtDtFinal->SetDate(fim);
                j.rbDiario->setChecked(true);
                (resumo ? j.rbResumo : j.rbDetalhado)->setChecked(true);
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
                const QString s = SqlFluxo(f, resumo ? QVector<TPeriodoFluxo>() : PeriodosFluxo(0, inicio, fim), p);
                sql.Mede([&] {
                    QSqlQuery q = ExecutaFluxo(s, p);
                    while (q.next())
                        for (int c = 0; c < q.record().count(); ++c)
                            q.value(c);
                });
                j.hide();
            }
            std::printf("%s: %d linhas x %d colunas; ultimo valor %s\n", resumo ? "resumo" : "detalhado", linhas, colunas,
                        qPrintable(saldo));
            janela.Mostra(resumo ? "um ano por dia, resumo (Atualizar ate a grade)" : "um ano por dia, detalhado (Atualizar ate a grade)",
                          1000);
            sql.Mostra(resumo ? "a mesma consulta sozinha (resumo)" : "a mesma consulta sozinha (detalhado)", 1000);
            std::printf("razao janela / consulta sozinha: %.2f\n", janela.Mediana() / std::max(0.001, sql.Mediana()));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
