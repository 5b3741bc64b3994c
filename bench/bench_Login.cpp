// From program start to the login window on screen, and from OK to the main
// window, against the private server of scripts/bench (password login over
// TCP, as a workstation would connect).

#include "AmbienteBench.h"
#include "session/ULoginSQL.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "schema/Instalacao.h"
#include "schema/Upgrade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QComboBox>
#include <QMainWindow>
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
        QMainWindow janela;
        janela.setWindowTitle(QStringLiteral("Korvane"));
        janela.show();
        if (QTest::qWaitForWindowExposed(&janela))
            ateJanela = desdeOk.elapsed();
        std::printf("inicio ate a janela de login: %lld ms (meta < 500 ms)\n", ateLogin);
        std::printf("OK ate a janela principal: %lld ms (meta < 500 ms)\n", ateJanela);
        return (ateLogin >= 0 && ateLogin < 500 && ateJanela >= 0 && ateJanela < 500) ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
