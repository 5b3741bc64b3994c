// The folder chooser and the file-name confirmation, offscreen. The folder
// chooser runs as Qt's own (non-native) dialog so it can be driven.

#include "dialogs/USelArquivo.h"
#include "dialogs/USelDiretorio.h"
#include "mail/USelContatosArquivo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <pwd.h>
#include <unistd.h>

namespace {
// Where files go when no usable folder is given: "Korvane" in the user's documents.
QString PastaPadrao()
{
    // The final separator is part of the value, as in TSelArquivo::Pasta, to which the file name
    // is appended without adding one.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Korvane")) +
           '/';
}

// Runs `executa`; once the dialog is up, `acao` drives it.
int Roda(QDialog &dialogo, const std::function<void()> &acao, const std::function<int()> &executa)
{
    bool agiu = false;
    // executa() blocks in the dialog's event loop, so the action is queued beforehand and runs
    // once that loop is spinning.
    QTimer::singleShot(0, &dialogo, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        agiu = true;
        acao();
        // A dialog that refused to close is closed so the test ends.
        QTimer::singleShot(50, &dialogo, [&] {
            // -1 is neither Accepted nor Rejected, so a dialog that had to be forced shut fails
            // the caller's comparison of the result instead of hanging the run.
            if (dialogo.isVisible())
                dialogo.done(-1);
        });
    });
    const int r = executa();
    // Says why the comparisons that follow fail: the action never ran, so the texts it collects
    // are empty.
    if (!agiu)
        qWarning("o diálogo não abriu");
    return r;
}

QPushButton *Botao(QFileDialog &d, QDialogButtonBox::StandardButton qual)
{
    // Finds the button box inside Qt's own file dialog by its object name. A native dialog has no
    // such child, and the result would be null.
    auto *caixa = d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    return caixa ? caixa->button(qual) : nullptr;
}
} // namespace

// Opens the modal dialogs for real and works them from timers, because the call that shows a
// dialog does not return until it closes. Roda does this for the two dialogs under test; the
// contacts window has a timer of its own, since its chooser is created inside the click. Paths are
// built under m_raiz, set in initTestCase, which Qt Test runs before the functions that supply the
// data rows. The last test depends on the earlier ones having used file dialogs.
class TestUSelDiretorio : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_raiz;  // the temporary folder, without a final separator

private slots:
    void initTestCase()
    {
        // Must be set before the first file dialog is created; the tests look up its buttons and
        // line edit as child widgets.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QVERIFY(m_tmp.isValid());
        m_raiz = QDir::cleanPath(m_tmp.path());
        // The accented name also checks that paths pass through the dialogs unchanged.
        QVERIFY(QDir(m_raiz).mkpath(QStringLiteral("Relatórios/pdf")));
    }

    // ---- TSelArquivo

    void SelArquivoOk_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("pastaEsperada");
        QTest::addColumn<QString>("arquivoProposto");

        // This row and the next give the same folder with and without the final separator; both
        // must end in exactly one.
        QTest::newRow("pasta sem separador") << m_raiz << "vendas.pdf" << m_raiz + '/' << "vendas.pdf";
        QTest::newRow("pasta com separador") << m_raiz + '/' << "vendas.xlsx" << m_raiz + '/' << "vendas.xlsx";
        QTest::newRow("pasta com acento") << m_raiz + "/Relatórios/pdf" << "a.txt" << m_raiz + "/Relatórios/pdf/"
                                          << "a.txt";
        // An empty folder, one that doesn't exist and a path that is a file all fall back to the
        // default folder, while the proposed name is kept.
        QTest::newRow("pasta vazia") << "" << "b.pdf" << PastaPadrao() << "b.pdf";
        QTest::newRow("pasta inexistente") << m_raiz + "/nao/existe" << "c.pdf" << PastaPadrao() << "c.pdf";
        QTest::newRow("arquivo em vez de pasta")
            << QCoreApplication::applicationFilePath() << "d.pdf" << PastaPadrao() << "d.pdf";
        // With no name given, relatorio.pdf is proposed; the folder is still the caller's.
        QTest::newRow("nome vazio") << m_raiz << "" << m_raiz + '/' << "relatorio.pdf";
    }

    void SelArquivoOk()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, arquivo);
        QFETCH(QString, pastaEsperada);
        QFETCH(QString, arquivoProposto);

        TSelArquivo dlg;
        QString rotulo, proposto, titulo;
        const int r = Roda(
            dlg,
            [&] {
                // Read while the dialog is up, because the typing below replaces the proposed
                // name.
                titulo = dlg.windowTitle();
                rotulo = dlg.LabelPasta->text();
                proposto = dlg.EditArquivo->text();
                // Without the selection the keys would be added to the proposed name instead of
                // replacing it.
                dlg.EditArquivo->selectAll();
                QTest::keyClicks(dlg.EditArquivo, QStringLiteral("novo nome.pdf"));
                QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
            },
            [&] { return dlg.Executa(pasta, arquivo); });
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(titulo, QStringLiteral("Confirme o nome do Arquivo"));
        QCOMPARE(rotulo, QStringLiteral("Pasta: ") + pastaEsperada);
        QCOMPARE(proposto, arquivoProposto);
        QCOMPARE(dlg.Pasta, pastaEsperada);
        QCOMPARE(dlg.Arquivo, QStringLiteral("novo nome.pdf"));
        // Caminho() is plain concatenation in effect: a folder "/x/" would give "/x/novo
        // nome.pdf".
        QCOMPARE(dlg.Caminho(), pastaEsperada + QStringLiteral("novo nome.pdf"));
    }

    // Cancela leaves the name the caller had.
    void SelArquivoCancela()
    {
        TSelArquivo dlg;
        // Stands for an earlier choice. Neither the proposal "x.pdf" nor the typed text may
        // replace it once Cancela is pressed.
        dlg.Arquivo = QStringLiteral("anterior.pdf");
        QCOMPARE(dlg.btnCancela->text(), QStringLiteral("Cancela"));
        QCOMPARE(dlg.btnOK->text(), QStringLiteral("&OK"));
        QCOMPARE(dlg.LabelArquivo->text(), QStringLiteral("Arquivo"));
        const int r = Roda(
            dlg,
            [&] {
                QTest::keyClicks(dlg.EditArquivo, QStringLiteral("outro"));
                QTest::mouseClick(dlg.btnCancela, Qt::LeftButton);
            },
            [&] { return dlg.Executa(m_raiz, QStringLiteral("x.pdf")); });
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(dlg.Arquivo, QStringLiteral("anterior.pdf"));
        // The title bar offers no close button, so the user leaves through OK or Cancela.
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // ---- TSelDiretorio

    void SelDiretorioOk_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");

        // A relative name is resolved against the folder shown, here m_raiz.
        QTest::newRow("subpasta digitada") << m_raiz << "Relatórios" << m_raiz + "/Relatórios/";
        QTest::newRow("caminho completo digitado") << "" << m_raiz + "/Relatórios/pdf" << m_raiz + "/Relatórios/pdf/";
        // With nothing typed, OK accepts the folder the dialog opened in.
        QTest::newRow("pasta inicial aceita") << m_raiz + "/Relatórios" << "" << m_raiz + "/Relatórios/";
        QTest::newRow("inicial com separador") << m_raiz + '/' << "" << m_raiz + '/';
        // The root already ends in the separator: no second one.
        QTest::newRow("raiz") << "/" << "" << "/";
    }

    void SelDiretorioOk()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);

        TSelDiretorio dlg;
        QString titulo, pastaMostrada, ok, fechar;
        const int r = Roda(
            dlg,
            [&] {
                titulo = dlg.windowTitle();
                pastaMostrada = dlg.directory().absolutePath();
                // Qt knows the accepting button as Open and the other as Cancel, whatever their
                // texts; the dialog relabels them "&OK" and "&Fechar", as checked below.
                QPushButton *botaoOk = Botao(dlg, QDialogButtonBox::Open);
                QPushButton *botaoFechar = Botao(dlg, QDialogButtonBox::Cancel);
                QVERIFY(botaoOk && botaoFechar);
                ok = botaoOk->text();
                fechar = botaoFechar->text();
                // The object name Qt gives the line edit of its own file dialog. setText replaces
                // whatever the dialog had put there.
                auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit);
                edit->setText(digitado);
                QTest::mouseClick(botaoOk, Qt::LeftButton);
            },
            [&] { return dlg.Executa(inicial); });
        QCOMPARE(titulo, QStringLiteral("Selecionar Pasta"));
        QCOMPARE(ok, QStringLiteral("&OK"));
        QCOMPARE(fechar, QStringLiteral("&Fechar"));
        // An empty starting folder leaves the place to the dialog, so there is nothing fixed to
        // compare. The comparison uses the cleaned path because the folder shown has no final
        // separator.
        if (!inicial.isEmpty())
            QCOMPARE(pastaMostrada, QDir::cleanPath(inicial));
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(dlg.Pasta, esperado);
    }

    // Fechar keeps the caller's setting, and so does a folder that does not
    // exist (the dialog stays open until closed).
    void SelDiretorioFechar_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("fechar") << "";
        QTest::newRow("pasta inexistente e fechar") << "nao-existe";
    }

    void SelDiretorioFechar()
    {
        QFETCH(QString, digitado);
        TSelDiretorio dlg;
        // Must still be there at the end, since Fechar may not touch the caller's folder.
        dlg.Pasta = QStringLiteral("/anterior/");
        bool abertoAposOk = false;
        const int r = Roda(
            dlg,
            [&] {
                if (!digitado.isEmpty()) {
                    dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(digitado);
                    // The refusal comes as a message box of Qt's dialog;
                    // close it as soon as it shows.
                    QTimer::singleShot(20, &dlg, [&] {
                        // Runs inside the box's own event loop: the click below does not return
                        // until the box is closed, so this timer has to be set before it. The
                        // comparison with dlg keeps it from closing the chooser when no box is up.
                        if (QWidget *caixa = QApplication::activeModalWidget(); caixa && caixa != &dlg)
                            caixa->close();
                    });
                    QTest::mouseClick(Botao(dlg, QDialogButtonBox::Open), Qt::LeftButton);
                    // Read between the refusal and the click on Fechar; afterwards the dialog is
                    // closed in either case.
                    abertoAposOk = dlg.isVisible();
                }
                QTest::mouseClick(Botao(dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
            },
            [&] { return dlg.Executa(m_raiz); });
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(dlg.Pasta, QStringLiteral("/anterior/"));
        if (!digitado.isEmpty())
            QVERIFY(abertoAposOk);
    }

    void ChooserAbreNosDocumentos_data()
    {
        QTest::addColumn<QString>("digitado");  // the contacts window's file box
        QTest::addColumn<QString>("esperada");  // the folder the chooser shows ("" = documents)
        QTest::newRow("nada digitado") << "" << "";
        // The file exists, so the chooser opens in its folder. The file itself is created in the
        // test, before the window is.
        QTest::newRow("arquivo existente") << m_raiz + "/Relatórios/pdf/contatos.vcf" << m_raiz + "/Relatórios/pdf";
        QTest::newRow("pasta inexistente") << "/nao/existe/contatos.vcf" << "";
        // A bare name would resolve to the current folder, which must not be used.
        QTest::newRow("nome sem pasta") << "contatos.vcf" << "";
    }
    // A file chooser opens where the user keeps his files (or where the file
    // typed is), never in the folder the program was started from: through
    // the contacts window's "..." button.
    void ChooserAbreNosDocumentos()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, esperada);
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The temporary home may lack this folder, and the chooser can only show one that exists.
        QVERIFY(QDir().mkpath(documentos));
        QFile vcf(m_raiz + QStringLiteral("/Relatórios/pdf/contatos.vcf"));
        QVERIFY(vcf.open(QIODevice::WriteOnly));
        vcf.close();
        // Makes the current folder a known one other than the documents folder, so that a chooser
        // opening there fails the comparison.
        QVERIFY(QDir::setCurrent(m_raiz));
        TSelContatosArquivo janela(nullptr);
        janela.edtArquivo->setText(digitado);
        QString mostrada;
        bool abriu = false;
        QTimer espera;
        // click() blocks while the chooser is up, so this repeating timer finds it, notes its
        // folder and rejects it, which lets click() return.
        connect(&espera, &QTimer::timeout, this, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                abriu = true;
                mostrada = d->directory().absolutePath();
                d->reject();
            }
        });
        espera.start(20);
        // If some other modal window came up, it is closed after five seconds, and the test fails
        // at abriu instead of waiting forever. With espera as context, the shot is dropped when
        // the function ends sooner.
        QTimer::singleShot(5000, &espera, [&] {
            if (auto *w = QApplication::activeModalWidget())
                w->close();
        });
        janela.btnArquivo->click();
        espera.stop();
        QVERIFY(abriu);
        QCOMPARE(mostrada, esperada.isEmpty() ? QDir(documentos).absolutePath() : esperada);
    }

    // The dialogs keep their state in Qt's own settings file: it lands in
    // the test's temporary home, never in the home of the user running it.
    void configuracaoNaCasaTemporaria()
    {
        // The account database gives the user's real home whatever HOME says, while
        // QDir::homePath() follows HOME. The two must differ for the test to be running in its
        // temporary home.
        const QString contaDoUsuario = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
        QVERIFY(QDir::homePath() != QDir::cleanPath(contaDoUsuario));
        QVERIFY2(QDir::homePath().contains(QStringLiteral("korvane-teste-casa")), qPrintable(QDir::homePath()));
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY2(config.startsWith(QDir::homePath()), qPrintable(config));
        // Qt's file dialog saves its state in this file. Qt Test runs the slots in the order they
        // are declared, so this check has to stay after the tests that open choosers.
        QVERIFY(QFile::exists(QDir(config).filePath(QStringLiteral("QtProject.conf"))));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).startsWith(QDir::homePath()));
    }
};

QTEST_MAIN(TestUSelDiretorio)
#include "tst_USelDiretorio.moc"
