// Qt's own dialogs speak Portuguese once the program's translations are in.

#include "URotIdiomas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// Two checks that ask InstalaTraducoesQt() for Qt's translations and then read the texts Qt's own
// widgets show. The first looks at one standard button for each row of its table; the second opens
// a real file chooser on a temporary folder. Both stop at once when the translations can't be
// installed.
class TestURotIdiomas : public QObject {
    Q_OBJECT
private slots:
    void dialogosDoQtEmPortugues_data()
    {
        // The button travels as an int, so that the column needs no metatype of its own; the test
        // casts it back to a StandardButton.
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Salvar";
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Fechar";
    }
    void dialogosDoQtEmPortugues()
    {
        // The slot runs once for each row, so the static keeps the first answer and the
        // installation isn't repeated for the other rows.
        static const bool instaladas = InstalaTraducoesQt();
        QVERIFY2(instaladas, "traduções do Qt (qt6-translations-l10n) não encontradas");
        QFETCH(int, botao);
        QFETCH(QString, texto);
        // The box holds just the button of the row, so button() finds it and doesn't return null.
        QDialogButtonBox caixa{QDialogButtonBox::StandardButtons(botao)};
        QCOMPARE(caixa.button(QDialogButtonBox::StandardButton(botao))->text(), texto);
    }

    // Qt's file chooser as the clerk sees it: captions, column titles, the
    // kind of a folder and the dates in Portuguese.
    void escolhaDeArquivoEmPortugues()
    {
        static const bool instaladas = InstalaTraducoesQt();
        QVERIFY(instaladas);
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("Pedidos")));
        QFileDialog d(nullptr, QStringLiteral("Planilha"), tmp.path());
        // A native dialog would leave the widgets and the model searched below out of what is
        // shown; Qt's own dialog has them as children.
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setViewMode(QFileDialog::Detail);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *modelo = d.findChild<QFileSystemModel *>();
        QVERIFY(modelo);
        const QModelIndex pasta = modelo->index(QDir(tmp.path()).filePath(QStringLiteral("Pedidos")));
        // The model gathers file details in the background, so the kind may be missing at first.
        // QTRY_COMPARE keeps the event loop running until it arrives or the time runs out. Column
        // 2 is the kind, column 3 the date.
        QTRY_COMPARE(modelo->index(pasta.row(), 2, pasta.parent()).data().toString(), QStringLiteral("Pasta"));
        const QString data = modelo->index(pasta.row(), 3, pasta.parent()).data().toString();
        // Only the start is fixed, so a time may follow: 05/03/2024 10:20 passes and 3/5/24 fails.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}")).match(data).hasMatch(), qPrintable(data));
        QStringList titulos;
        for (int c = 0; c < 4; ++c)
            titulos << modelo->headerData(c, Qt::Horizontal).toString();
        // English leftovers are collected first and checked once at the end, so a failure lists
        // them together with the column titles.
        QStringList ingles;
        for (const QString &t : titulos)
            if (t == QLatin1String("Name") || t == QLatin1String("Size") || t == QLatin1String("Type") ||
                t == QLatin1String("Date Modified") || t == QLatin1String("Kind"))
                ingles << t;
        // Hidden widgets don't count, as nobody reads them. The search is for a part of the text,
        // since a label may also hold a colon or a shortcut mark.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->isVisible() && (l->text().contains(QLatin1String("Look in")) ||
                                   l->text().contains(QLatin1String("File name")) ||
                                   l->text().contains(QLatin1String("Files of type"))))
                ingles << l->text();
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->isVisible() && (b->text() == QLatin1String("&Open") || b->text() == QLatin1String("Cancel")))
                ingles << b->text();
        QVERIFY2(ingles.isEmpty(), qPrintable(ingles.join(QLatin1Char('|')) + QStringLiteral(" / ") + titulos.join(QLatin1Char('|'))));
    }
};

// As scripts/run starts the program: LC_TIME chosen before any Qt library
// reads the system locale (the test run's LC_ALL would decide otherwise).
int main(int argc, char **argv)
{
    qunsetenv("LC_ALL");
    qputenv("LC_TIME", "pt_BR.UTF-8");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestURotIdiomas teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_URotIdiomas.moc"
