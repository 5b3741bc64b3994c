// From the login's OK to the main window on screen with its alert grid
// filled, on a database with 10,000 open overdue titles, against the private
// server of scripts/bench (password login over TCP, as a workstation would
// connect). Target: under 150 ms.

#include "AmbienteBench.h"
#include "MedidaBench.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UMnuVendas.h"
#include "UMensagens.h"
#include "data/Scram.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "schema/Instalacao.h"
#include "schema/Upgrade.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char *const Banco = "korvane_bench_mnuvendas";
// The round loop also waits for this many grid rows, so data and wait stay in step when
// VolumeBench returns another volume.
const int Titulos = VolumeBench(10000);
// The first round is dropped from the figures, so seven rounds leave six.
const int Rodadas = 7;
}

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KorvaneBench"));
    // Each round closes its main window; by default Qt would take the last one closing as a
    // request to quit, with rounds still to run.
    QApplication::setQuitOnLastWindowClosed(false);
    QStandardPaths::setTestModeEnabled(true);
    const QString senha = QStringLiteral("bench-senha");
    const TParametrosConexao servidor = ParametrosBench(QStringLiteral("postgres"));
    QStringList mensagens;
    // Every message gets false as its answer, and its text is kept for printing after the rounds,
    // outside the timings.
    DefineRoteiroMensagens([&](TTipoMensagem, const QString &t) {
        mensagens << t;
        return false;
    });
    try {
        {
            TConexao admin(QStringLiteral("admin"));
            admin.DefineGancho([&] { return servidor; });
            // The admin connection sits on the postgres database because PostgreSQL refuses to
            // drop the database a session is connected to.
            Executa(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(Banco)), {}, &admin);
            CriaInstalacao(QString::fromLatin1(Banco), senha, &admin);
            // Roles belong to the whole server and outlive the dropped database, so the password
            // is set again on each run.
            Executa(QStringLiteral("ALTER ROLE sa PASSWORD '%1'").arg(VerificadorScram(senha)), {}, &admin);
        }
        {
            TConexao banco(QStringLiteral("preparo"));
            banco.DefineGancho([] { return ParametrosBench(QString::fromLatin1(Banco)); });
            TUpgrade u(TCatalogoUpgrade::Padrao(), &banco);
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
            // Open titles, all overdue: every one is an alert row. Half
            // payables, half receivables; a few user messages.
            Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor) "
                                   "SELECT g, 'Representada ' || g FROM generate_series(1, 50) g"),
                    {}, &banco);
            Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente) "
                                   "SELECT g, 'Cliente ' || g FROM generate_series(1, 500) g"),
                    {}, &banco);
            // Even numbers get only a firm and odd ones only a client, within the 50 and 500 keys
            // inserted above. Title 7, for example, goes to client 8, fell due 8 days ago and is
            // worth 17. The due date is 1 to 90 days back, never today.
            Executa(QStringLiteral(
                        "INSERT INTO Titulos (CdTitulo, CdFornecedor, CdCliente, NrDocumento, DtVencimento, VlTitulo) "
                        "SELECT g, CASE WHEN g % 2 = 0 THEN 1 + g % 50 END, CASE WHEN g % 2 = 1 THEN 1 + g % 500 END, "
                        "'DOC ' || g, CURRENT_DATE - (1 + g % 90), 10 + g % 1000 FROM generate_series(1, :n) g"),
                    {{QStringLiteral("n"), Titulos}}, &banco);
            Executa(QStringLiteral("UPDATE Usuarios SET InExibirAlertas1 = 1, InExibirAlertas2 = 1, "
                                   "InExibirAlertas3 = 1 WHERE lower(DsUsuario) = 'sa'"),
                    {}, &banco);
            // The user's key is looked up by name; the single sa row crossed with the series gives
            // 20 messages from sa to itself.
            Executa(QStringLiteral("INSERT INTO Alertas (CdAlerta, DtAlerta, CdUsuarioOrigem, CdUsuarioDestino, DsProcesso) "
                                   "SELECT g, CURRENT_DATE, U.CdUsuario, U.CdUsuario, 'Processo ' || g "
                                   "FROM generate_series(1, 20) g, Usuarios U WHERE lower(U.DsUsuario) = 'sa'"),
                    {}, &banco);
            Executa(QStringLiteral("UPDATE Config SET InExibirAlertas = 1, InUtilizaFinanceiro = 1, "
                                   "InUtilizaPropostas = 1, InUtilizaParcelas = 1, QtDiasBackup = 30, "
                                   "DtUltimoBackup = LOCALTIMESTAMP"),
                    {}, &banco);
            // Without fresh statistics after the bulk inserts, the planner could choose poor plans
            // for the measured queries.
            Executa(QStringLiteral("ANALYZE"), {}, &banco);
        }

        std::vector<qint64> tempos, tempoLogin, janelas;
        int linhas = 0;
        TMedida sqlAlertas;
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            TLogin login;
            QElapsedTimer desdeOk;
            if (!EntraComoSa(login, QString::fromLatin1(Banco), senha, desdeOk))
                throw std::runtime_error("login recusado");
            // The same clock is read again once the grid is painted, so the window's share is the
            // difference: 120 ms in all with 40 ms here leaves 80 ms.
            const qint64 aposLogin = desdeOk.elapsed();
            TMnuVendas janela;
            janela.show();
            // Shown, its start-up run and the alert grid on screen.
            if (!QTest::qWaitForWindowExposed(&janela))
                throw std::runtime_error("janela principal não exposta");
            QElapsedTimer limite;
            limite.start();
            // The start-up run needs events processed to advance. The 10 s limit turns a grid that
            // never appears into an error instead of a hang.
            while (janela.DBGridAlertas->isHidden() && limite.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (janela.DBGridAlertas->isHidden())
                throw std::runtime_error("grade de alertas não apareceu");
            // repaint() paints at once, whereas update() would leave the painting to a later
            // event, after the clock is read.
            janela.DBGridAlertas->viewport()->repaint();
            tempos.push_back(desdeOk.elapsed());
            tempoLogin.push_back(aposLogin);
            janelas.push_back(tempos.back() - aposLogin);
            // The grid counts its rows after the first page is on screen.
            QElapsedTimer contagem;
            contagem.start();
            // This wait is outside the recorded times. Running out of its 5 s is no error; the
            // printed row count then shows what was reached.
            while (janela.DBGridAlertas->model()->rowCount() < Titulos && contagem.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            linhas = janela.DBGridAlertas->model()->rowCount();
            // The grid's first page statement, on the login's connection.
            if (auto *grade = qobject_cast<TModeloGrade *>(janela.DBGridAlertas->model()))
                for (int i = 0; i < 3; ++i) {
                    // The parameters start empty on each pass and are filled along with the
                    // statement's text, before the timed read.
                    TParametros p;
                    const QString sql = grade->SqlPrimeiraPagina(p);
                    sqlAlertas.Mede([&] { LeTudo(sql, p, grade->Conexao()); });
                }
            janela.close();
        }
        if (!mensagens.isEmpty())
            std::printf("mensagens: %s\n", qPrintable(mensagens.join(QStringLiteral(" | "))));
        // The first run also pays the process's first connection and the
        // server's cold caches; the figure is the median of the others.
        std::printf("primeira rodada: %lld ms\n", tempos.front());
        // Despite its name this returns the sorted rounds, not one value. The first round must go
        // before the sort, while it is still at the front; the copy leaves the caller's list
        // whole.
        auto mediana = [](std::vector<qint64> v) {
            v.erase(v.begin());
            std::sort(v.begin(), v.end());
            return v;
        };
        // Each list is sorted by itself, so the login and window medians may come from different
        // rounds and need not add up to the total's.
        const std::vector<qint64> total = mediana(tempos), soLogin = mediana(tempoLogin), soJanela = mediana(janelas);
        // With six rounds this is index 3, the upper of the two middle values: 90, 95, 100, 110,
        // 120, 130 gives 110.
        const auto meio = total.size() / 2;
        std::printf("OK ate a janela principal com %d alertas: mediana %lld ms, min %lld, max %lld "
                    "(%d rodadas; meta < 150 ms)\n",
                    linhas, total[meio], total.front(), total.back(), int(total.size()));
        std::printf("  dos quais o login: mediana %lld ms; a janela principal com os alertas: mediana %lld ms, "
                    "min %lld\n",
                    soLogin[meio], soJanela[meio], soJanela.front());
        // Login time is left out here, so the page statement is compared only with the window that
        // shows its rows.
        MostraRazao("janela principal com os alertas", double(soJanela[meio]), sqlAlertas.Mediana());
        // The short form's volumes are not the targets'.
        return BenchCurto() || total[meio] < 150 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        // Exit code 2 marks a run that broke off, as distinct from 1 for a missed target.
        return 2;
    }
}
