// Korvane: back office of a sales-representation firm.

#include "mail/UPreviewEmail.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    // Brazilian formats for this process only; the machine's settings stay.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Every report preview offers the e-mail paths.
    TEmailPreview::Instala();

    // The login window lives for the whole run and is freed last.
    TLogin login;
    if (login.Entrar() != QDialog::Accepted)
        return 0;

    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Korvane"));
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
