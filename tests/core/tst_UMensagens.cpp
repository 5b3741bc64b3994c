// Messages open over the window they belong to, never behind the others,
// also before the window manager gave the program the keyboard.

#include "UMensagens.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestUMensagens : public QObject {
    Q_OBJECT

    // The parent of the box MostraMensagem opens, closed at once.
    static QWidget *DonoDaCaixa()
    {
        QWidget *dono = nullptr;
        QTimer::singleShot(0, [&dono] {
            if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                dono = caixa->parentWidget();
                caixa->close();
            }
        });
        MostraMensagem(QStringLiteral("Não foi possível iniciar a impressão."), TTipoMensagem::Erro);
        return dono;
    }

private slots:
    void caixaSobreAJanela_data()
    {
        QTest::addColumn<bool>("dialogo");  // a modal dialog open over the main window
        QTest::addColumn<bool>("ativa");    // the program has the keyboard
        QTest::newRow("janela principal ativa") << false << true;
        QTest::newRow("janela principal sem o teclado") << false << false;
        QTest::newRow("diálogo modal sem o teclado") << true << false;
    }
    void caixaSobreAJanela()
    {
        QFETCH(bool, dialogo);
        QFETCH(bool, ativa);
        QMainWindow principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QDialog modal(&principal);
        if (dialogo) {
            modal.setModal(true);
            modal.show();
            QVERIFY(QTest::qWaitForWindowExposed(&modal));
        }
        QWidget *esperado = dialogo ? static_cast<QWidget *>(&modal) : &principal;
        QApplication::setActiveWindow(ativa ? esperado : nullptr);
        QCOMPARE(DonoDaCaixa(), esperado);
    }
};

QTEST_MAIN(TestUMensagens)
#include "tst_UMensagens.moc"
