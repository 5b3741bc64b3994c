// The firm, agent, carrier and notary forms, opened as the clerk opens them
// (the browse from its registry entry, then "Alterar" on its first row) on
// the 1366 x 768 screen every test gets: each shows at least at its natural
// size, within the screen.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "app/RegistraJanelas.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "registry/UCadastro.h"
#include "shell/UJanelasMenu.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Measures four registry forms opened through their browses. For each row, JanelasMenu::Abre
// blocks in the windows' own event loops while a 20 ms timer looks at the active modal window and
// decides the next step: the browse is waited for and "Alterar" pressed, the form is measured and
// cancelled, and the browse is closed. The sizes taken on the way are checked only after
// everything has closed. Names in the data table must match the class names exactly, as the timer
// recognises windows by them.
class TestAlturaFormularios : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("alturaformularios"));
        // Every question is answered yes, so no message box can hold up the timer's steps.
        DefineRoteiroMensagens([](TTipoMensagem, const QString &) { return true; });
        RegistraJanelas();
        // One row in each table, so that every browse has a first row to alter.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo, InStatus)"
            " VALUES (1, 'FABRICA UM', 'UM', 0, 1);"
            "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES (1, 'VENDEDOR UM', 'VEND', 1);"
            "INSERT INTO Transpor (CdTransportadora, DsTransportadora, InStatus) VALUES (1, 'TRANSPORTES UM', 1);"
            "INSERT INTO Cartorios (CdCartorio, DsCartorio, InStatus) VALUES (1, 'PRIMEIRO OFICIO', 1);"));
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }

    void TelaDosTestes()
    {
        // The size checks below depend on this screen, so a different one is reported on its own.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    }

    void AbremNoTamanhoNatural_data()
    {
        QTest::addColumn<QString>("browse");
        QTest::addColumn<QString>("formulario");
        QTest::newRow("firma") << "TBrwFornecedores" << "TCadFornecedores";
        QTest::newRow("vendedor") << "TBrwRepresentantes" << "TCadRepresentantes";
        QTest::newRow("transportadora") << "TBrwTransportadoras" << "TCadTransportadoras";
        QTest::newRow("cartorio") << "TBrwCartorios" << "TCadCartorios";
    }
    void AbremNoTamanhoNatural()
    {
        QFETCH(QString, browse);
        QFETCH(QString, formulario);
        // The windows run their own event loops, as for the clerk; a timer
        // presses the buttons once each window is up.
        QPointer<QDialog> aberto;
        bool alterou = false;
        // Ticks with the form up, ticks spent waiting for the browse's rows, and ticks with any
        // modal window up.
        int vezesVisto = 0, espera = 0, passos = 0;
        bool travou = false;
        QSize mostrado, natural, livre;
        QTimer passo;
        connect(&passo, &QTimer::timeout, this, [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal)
                return;
            // A window that does not close fails the test instead of hanging it.
            if (++passos > 500) {
                // 500 ticks of 20 ms are about ten seconds. Hiding a dialog ends its event loop,
                // so Abre can return and the flag fails the test.
                travou = true;
                modal->hide();
                return;
            }
            const QString classe = QString::fromLatin1(modal->metaObject()->className());
            if (classe == formulario) {
                // One tick after it shows: its sizing has run.
                if (++vezesVisto < 2)
                    return;
                mostrado = modal->size();
                livre = AreaLivreJanela(*modal);
                // The largest of the three sizes, width and height taken apart, then cut to the
                // free area: a form wanting 900 in height where 700 is free is only asked for 700.
                natural =
                    modal->sizeHint().expandedTo(modal->minimumSizeHint()).expandedTo(modal->minimumSize()).boundedTo(livre);
                // Closed as the clerk closes it unchanged.
                QMetaObject::invokeMethod(static_cast<TCadPadrao *>(modal)->btnCancela, &QPushButton::click,
                                          Qt::QueuedConnection);
            } else if (auto *b = qobject_cast<TBrwPadrao *>(modal); b && classe == browse) {
                // The browse is met twice: before the form, to open it, and after the form has
                // closed, to be closed itself.
                if (!alterou) {
                    // The rows are counted after the window shows.
                    if (b->Modelo() && b->Modelo()->rowCount() == 0 && ++espera < 100)
                        return;
                    // Set before the click so that the next visit closes the browse. The click is
                    // queued because a direct one would keep this slot running inside the form's
                    // own loop.
                    alterou = true;
                    b->DBGrid1->VaiParaLinha(0);
                    QMetaObject::invokeMethod(b->btnAlterar, &QToolButton::click, Qt::QueuedConnection);
                } else {
                    QMetaObject::invokeMethod(b, &QDialog::reject, Qt::QueuedConnection);
                }
            } else {
                // Neither the browse nor the form: the window is remembered for the failure and
                // refused so that the run goes on.
                aberto = modal;
                modal->reject();
            }
        });
        passo.start(20);
        // Returns only when the browse has closed, so the timer has done all its work by the next
        // line.
        JanelasMenu::Abre(browse, nullptr, {});
        passo.stop();
        qInfo().noquote() << QStringLiteral("%1: %2x%3, natural %4x%5")
                                 .arg(formulario)
                                 .arg(mostrado.width())
                                 .arg(mostrado.height())
                                 .arg(natural.width())
                                 .arg(natural.height());
        QVERIFY(!travou);
        QVERIFY2(!aberto, aberto ? aberto->metaObject()->className() : "");
        // A QSize never assigned is invalid, which means that the form never came up to be
        // measured.
        QVERIFY2(mostrado.isValid(), qPrintable(formulario + QStringLiteral(" não abriu")));
        QVERIFY2(mostrado.height() >= natural.height() && mostrado.width() >= natural.width(),
                 qPrintable(QStringLiteral("%1x%2, natural %3x%4")
                                .arg(mostrado.width())
                                .arg(mostrado.height())
                                .arg(natural.width())
                                .arg(natural.height())));
        QVERIFY(mostrado.height() <= livre.height() && mostrado.width() <= livre.width());
    }
};

QTEST_MAIN(TestAlturaFormularios)
#include "tst_AlturaFormularios.moc"
