// Qt's own dialogs speak Portuguese once the program's translations are in.

#include "URotIdiomas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

class TestURotIdiomas : public QObject {
    Q_OBJECT
private slots:
    void dialogosDoQtEmPortugues_data()
    {
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Salvar";
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Fechar";
    }
    void dialogosDoQtEmPortugues()
    {
        static const bool instaladas = InstalaTraducoesQt();
        QVERIFY2(instaladas, "traduções do Qt (qt6-translations-l10n) não encontradas");
        QFETCH(int, botao);
        QFETCH(QString, texto);
        QDialogButtonBox caixa{QDialogButtonBox::StandardButtons(botao)};
        QCOMPARE(caixa.button(QDialogButtonBox::StandardButton(botao))->text(), texto);
    }
};

QTEST_MAIN(TestURotIdiomas)
#include "tst_URotIdiomas.moc"
