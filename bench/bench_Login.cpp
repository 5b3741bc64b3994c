// From program start to the login window on screen, and from OK to the main
// window, against the private server of scripts/bench (password login over
// TCP, as a workstation would connect).

#include "AmbienteBench.h"
#include "session/ULoginSQL.h"
#include "shell/UMnuVendas.h"
#include "UMensagens.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "schema/Instalacao.h"
#include "schema/Upgrade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer desdeInicio;
    desdeInicio.start();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KorvaneBench"));
    QStandardPaths::setTestModeEnabled(true);
    const QString senha = QStringLiteral("bench-senha");
    // Questions of the start-up (the backup reminder) are answered "Não".
    DefineRoteiroMensagens([](TTipoMensagem, const QString &texto) {
        std::printf("mensagem: %s\n", qPrintable(texto));
        return false;
    });
    const TParametrosConexao servidor = ParametrosBench(QStringLiteral("postgres"));
    try {
        {
            TConexao admin(QStringLiteral("admin"));
            admin.DefineGancho([&] { return servidor; });
            Executa(QStringLiteral("DROP DATABASE IF EXISTS korvane_bench_login"), {}, &admin);
            CriaInstalacao(QStringLiteral("korvane_bench_login"), senha, &admin);
            Executa(QStringLiteral("ALTER ROLE sa PASSWORD '%1'").arg(VerificadorScram(senha)), {}, &admin);
        }
        {
            TConexao banco(QStringLiteral("preparo"));
            banco.DefineGancho([] { return ParametrosBench(QStringLiteral("korvane_bench_login")); });
            TUpgrade u(TCatalogoUpgrade::Padrao(), &banco);
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
        }
        // The preparation above is not part of the measure.
        desdeInicio.restart();
        TLogin login;
        qint64 ateLogin = -1, ateJanela = -1;
        QElapsedTimer desdeOk;
        if (!EntraComoSa(login, QStringLiteral("korvane_bench_login"), senha, desdeOk,
                         [&] { ateLogin = desdeInicio.elapsed(); }))
            throw std::runtime_error("login recusado");
        // The program's own main window, its start-up run included.
        TMnuVendas janela;
        janela.show();
        if (QTest::qWaitForWindowExposed(&janela)) {
            QElapsedTimer limite;
            limite.start();
            while (!janela.property("formShowFeito").toBool() && limite.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!janela.property("formShowFeito").toBool())
                throw std::runtime_error("a janela principal não terminou de abrir");
            janela.repaint();
            ateJanela = desdeOk.elapsed();
        }
        if (janela.windowTitle().isEmpty() || !janela.MainMenu1)
            throw std::runtime_error("janela principal sem título ou menu");
        // The raw counterpart: a bare connection with the same server, login
        // and password, and one statement.
        qint64 cru = -1;
        {
            QElapsedTimer t;
            t.start();
            TConexao bruta(QStringLiteral("bruta"), TConexao::TPapel::Auxiliar);
            bruta.DefineGancho([&] {
                TParametrosConexao p = ParametrosBench(QStringLiteral("korvane_bench_login"));
                p.Servidor = QStringLiteral("127.0.0.1");
                p.Usuario = QStringLiteral("sa");
                p.Senha = senha;
                return p;
            });
            ValorUnico(QStringLiteral("SELECT 1"), {}, &bruta);
            cru = t.elapsed();
        }
        std::printf("inicio ate a janela de login: %lld ms (meta < 500 ms)\n", ateLogin);
        std::printf("OK ate a janela principal: %lld ms (meta < 500 ms); so a conexao e um comando: %lld ms "
                    "(razao %.1f)\n",
                    ateJanela, cru, cru > 0 ? double(ateJanela) / double(cru) : 0.0);
        // The short form's timings are not the targets'.
        return (ateLogin >= 0 && ateJanela >= 0 && (BenchCurto() || (ateLogin < 500 && ateJanela < 500))) ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
