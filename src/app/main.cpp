// Korvane: back office of a sales-representation firm.

#include "admin/UImportaPlanilha.h"
#include "mail/UPreviewEmail.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "UAbreJanela.h"
#include "UIcones.h"
#include "URotIdiomas.h"
#include "app/RegistraJanelas.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    PreparaMotorMapa();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    // Every window shows the program's icon.
    QApplication::setWindowIcon(IconePrograma());
    // Brazilian formats for this process only; the machine's settings stay.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalaTraducoesQt();
    // Every report preview offers the e-mail paths.
    TEmailPreview::Instala();

    // The login window lives for the whole run and is freed last.
    TLogin login;
    // --verifica-inicio: the installation check of a fresh checkout; the
    // program quits once the login window is on screen and says what it
    // will connect to.
    if (QApplication::arguments().contains(QStringLiteral("--verifica-inicio"))) {
        bool aberta = false;
        QTimer::singleShot(0, &login, [&login, &aberta] {
            aberta = login.isVisible();
            login.reject();
        });
        login.Entrar();
        const QSettings s;
        std::printf("%s: %s %s\n", aberta ? "Janela de entrada aberta" : "Janela de entrada não abriu",
                    qPrintable(s.value(QStringLiteral("Servidor")).toString()),
                    qPrintable(s.value(QStringLiteral("Database")).toString()));
        return aberta ? 0 : 1;
    }
    if (login.Entrar() != QDialog::Accepted)
        return 0;

    RegistraJanelas();
    int resultado = 0;
    {
        TMnuVendas janela;
        janela.show();
        resultado = app.exec();
    }
    return resultado;
}
