// Proposal templates, offscreen on a real database: clause moves (one
// transaction, also past number 999), deletion and numbering of clauses,
// a new model saved by its first clause, the required texts, the model's
// deletion from the browse and the print of a model.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Sql.h"
#include "orders/UPropostas.h"
#include "orders/UTabelaStatus.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "support/PreviewPdf.h"
#include "support/RoteiroJanelas.h"
#include "TesteCadastroPedidos.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// A model with clauses numbered as given, each text "c<number>".
int CriaModelo(const QString &descricao, const QList<int> &itens, int tipo = 0)
{
    // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first model gets
    // code 1. The code is returned so that a test can find its own rows among those of earlier
    // tests.
    const int cd = ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdModelo), 0) + 1 FROM Modeprop")).toInt();
    Executa(QStringLiteral("INSERT INTO Modeprop (CdModelo, DsModelo, InStatus, InTipo) VALUES (:c, :d, 1, :t)"),
            {{"c", cd}, {"d", descricao}, {"t", tipo}});
    // Number and text start out equal, so a later listing shows where each clause went: "2=c1" is
    // the clause created as 1, now numbered 2. An empty list leaves a model without clauses.
    for (int i : itens)
        Executa(QStringLiteral("INSERT INTO IModeprop (CdModelo, CdItem, DsClausula) VALUES (:c, :i, :t)"),
                {{"c", cd}, {"i", i}, {"t", QStringLiteral("c%1").arg(i)}});
    return cd;
}

// "number=text" of the model's clauses in order.
QStringList Clausulas(int cd)
{
    QStringList l;
    // Reads the table itself and not the window's grid, so a test sees what was really stored,
    // even while the window is still open.
    QSqlQuery q = Executa(QStringLiteral("SELECT CdItem, DsClausula FROM IModeprop WHERE CdModelo = :c ORDER BY CdItem"),
                          {{"c", cd}});
    while (q.next())
        l << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return l;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every run
// gets a new DMPropostas module and an empty message list. Neither of them deletes table rows, so
// the tests look up their models by code. The windows are driven by callbacks that ComRoteiro
// calls with the dialog on show.
class TestPropostas : public TTesteCadastroPedidos {
    Q_OBJECT
    QTemporaryDir m_pasta;

    // Opens the model `cd` in its window and hands it to `roteiro`; the
    // clause windows it opens go to `clausula` (null: cancelled).
    void AlteraModelo(int cd, const std::function<void(TCadPropostas &)> &roteiro,
                      const std::function<void(TCadItensPropostas &)> &clausula = {})
    {
        // Alterar() is not told which model to open, so the module's current key must be set
        // before the call.
        DMPropostas->ChaveAtual = cd;
        TCadPropostas cad(nullptr);
        // The same callback serves both kinds of window. A click inside `roteiro` opens a clause
        // window before the click returns, so the callback is entered again while the outer call
        // is still running; the cast tells the two apart.
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            if (auto *c = qobject_cast<TCadItensPropostas *>(&d)) {
                if (clausula)
                    clausula(*c);
                else
                    c->btnCancela->click();
            } else {
                roteiro(cad);
                // A script may close the model window itself, so OK is pressed just when the
                // window is still open.
                if (cad.isVisible())
                    cad.btnOK->click();
            }
            return d.result();
        });
    }

private slots:
    void initTestCase() { Inicia(QStringLiteral("propostas")); }
    void cleanupTestCase() { Termina(); }
    void init()
    {
        // The tests compare the message list as a whole or by size, so nothing may be left over
        // from the run before.
        m_mensagens.clear();
        ModuloCadastro(DMPropostas, nullptr);
    }
    // Browse ends with DMPropostas already null, and deleting a null pointer does nothing.
    void cleanup() { delete DMPropostas; }

    // A move swaps numbers with the neighbour; the clause stays current.
    void MoveClausula_data()
    {
        QTest::addColumn<QList<int>>("itens");
        QTest::addColumn<int>("atual");
        QTest::addColumn<bool>("acima");
        QTest::addColumn<QStringList>("depois");
        QTest::addColumn<int>("destino");
        // The first clause has nowhere to go: the numbers stay as they are, and the test also
        // expects no message.
        QTest::newRow("1 para cima") << QList<int>{1, 2, 3} << 1 << true << QStringList{"1=c1", "2=c2", "3=c3"} << 1;
        QTest::newRow("2 para cima") << QList<int>{1, 2, 3} << 2 << true << QStringList{"1=c2", "2=c1", "3=c3"} << 1;
        QTest::newRow("2 para baixo") << QList<int>{1, 2, 3} << 2 << false << QStringList{"1=c1", "2=c3", "3=c2"} << 3;
        // The last clause has no neighbour below but still moves: 3 becomes 4 and number 3 is left
        // unused.
        QTest::newRow("último para baixo") << QList<int>{1, 2, 3} << 3 << false << QStringList{"1=c1", "2=c2", "4=c3"} << 4;
        // Compared as text, "1000" would sort before "998"; the expected order holds only if
        // numbers are compared as numbers.
        QTest::newRow("depois de 999") << QList<int>{998, 999, 1000} << 1000 << true
                                       << QStringList{"998=c998", "999=c1000", "1000=c999"} << 999;
        // The neighbour is the next number, not the next row: 3 goes up to the free number 2, and
        // clause 1 in the row above is not touched.
        QTest::newRow("lacuna") << QList<int>{1, 3} << 3 << true << QStringList{"1=c1", "2=c3"} << 2;
    }
    void MoveClausula()
    {
        QFETCH(QList<int>, itens);
        QFETCH(int, atual);
        QFETCH(bool, acima);
        QFETCH(QStringList, depois);
        QFETCH(int, destino);
        const int cd = CriaModelo(QStringLiteral("Mover"), itens);
        int corrente = 0;
        AlteraModelo(cd, [&](TCadPropostas &c) {
            // The position in `itens` serves as the grid row, which works because the lists above
            // are in ascending order. For {1, 3} and clause 3 the row is 1.
            c.grdItens->VaiParaLinha(int(itens.indexOf(atual)));
            (acima ? c.sbAcima : c.sbAbaixo)->click();
            // Must be read inside the script, since the window is destroyed when AlteraModelo
            // returns.
            corrente = c.ItemAtual();
            Captura(c);
        });
        QCOMPARE(Clausulas(cd), depois);
        QCOMPARE(corrente, destino);
        QVERIFY(Mensagens().isEmpty());
    }

    // A failure in the middle of a move undoes the whole move and the
    // server's message is shown.
    void MoveComFalha()
    {
        const int cd = CriaModelo(QStringLiteral("Falha"), {1, 2, 3});
        // The trigger refuses an update only when the old and the new number are both above zero.
        // Changing 1 to 2 raises the error, while changing 2 to 0 or to a negative number passes,
        // so a move that first parks a clause on such a number gets past that step and fails on a
        // later one.
        ExecutaVarios(QStringLiteral(
            "CREATE FUNCTION trava_clausula() RETURNS trigger LANGUAGE plpgsql AS $$"
            " BEGIN IF OLD.CdItem > 0 AND NEW.CdItem > 0 THEN RAISE EXCEPTION 'clausula travada'; END IF;"
            " RETURN NEW; END $$;"
            "CREATE TRIGGER trava_clausula BEFORE UPDATE ON IModeprop FOR EACH ROW"
            " EXECUTE FUNCTION trava_clausula();"));
        AlteraModelo(cd, [&](TCadPropostas &c) {
            // Rows count from 0, so row 1 is clause 2. Moving it up and then clause 1 down tries
            // the same swap from both sides.
            c.grdItens->VaiParaLinha(1);
            c.sbAcima->click();
            // A failed QCOMPARE returns from the lambda and not from the test function, so the
            // trigger below is dropped even then.
            QCOMPARE(c.ItemAtual(), 2);
            c.grdItens->VaiParaLinha(0);
            c.sbAbaixo->click();
            QCOMPARE(c.ItemAtual(), 1);
        });
        // The trigger sits on the table that the other tests share and would block their moves
        // too, so it goes before the checks that could end this test early.
        ExecutaVarios(QStringLiteral("DROP TRIGGER trava_clausula ON IModeprop; DROP FUNCTION trava_clausula();"));
        QCOMPARE(Clausulas(cd), (QStringList{"1=c1", "2=c2", "3=c3"}));
        // One message for each of the two refused clicks.
        QCOMPARE(Mensagens().size(), 2);
        for (const QString &m : Mensagens())
            QVERIFY2(m.contains(QStringLiteral("clausula travada")), qPrintable(m));
    }

    // The other numbers are not closed up and a new clause goes after the
    // largest; the clause window's text keeps its line breaks.
    void ExcluiEInclui()
    {
        const int cd = CriaModelo(QStringLiteral("Excluir"), {1, 2, 3});
        int janelas = 0;
        AlteraModelo(
            cd,
            [&](TCadPropostas &c) {
                c.grdItens->VaiParaLinha(1);
                c.btnExcluirItem->click();
                // Checked with the model window still open: the deletion reaches the table at once
                // and does not wait for OK. Clause 3 keeps its number.
                QCOMPARE(Clausulas(cd), (QStringList{"1=c1", "3=c3"}));
                c.btnIncluirItem->click();
                // The two clauses left plus the new one. The click returns after the last clause
                // window closes, so the grid can be checked right away.
                QCOMPARE(c.grdItens->model()->rowCount(), 3);
            },
            [&](TCadItensPropostas &i) {
                if (janelas++ > 0) {  // the next clause is offered until one is cancelled
                    i.btnCancela->click();
                    return;
                }
                // One more than the largest number, 3, and not the freed number 2.
                QCOMPARE(i.Edit(QStringLiteral("CdItem"))->text(), QStringLiteral("4"));
                i.DsClausula->setFocus();
                QTest::keyClicks(i.DsClausula, QStringLiteral("linha um"));
                QTest::keyClick(i.DsClausula, Qt::Key_Return);
                QTest::keyClicks(i.DsClausula, QStringLiteral("linha dois"));
                // Return must stay in the text as a line break; had it moved the focus on, the
                // second line would have been typed elsewhere.
                QCOMPARE(QApplication::focusWidget(), i.DsClausula);
                Captura(i);
                i.btnOK->click();
            });
        // The first window saves clause 4, and the second is the one offered next and cancelled.
        QCOMPARE(janelas, 2);
        // The deletion is the one step that asks; cancelling the untouched second clause window
        // brings no question.
        QCOMPARE(Mensagens(), QStringList{MsgConfirmaExclusao});
        QCOMPARE(Clausulas(cd), (QStringList{"1=c1", "3=c3", "4=linha um\nlinha dois"}));
    }

    // The first clause of a new model saves the model; Cancela afterwards
    // keeps both.
    void NovoModeloPelaClausula()
    {
        TCadPropostas cad(nullptr);
        int janelas = 0;
        bool ativo = false;
        const int r = ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            if (auto *i = qobject_cast<TCadItensPropostas *>(&d)) {
                // The first clause window is filled in and saved; later ones are cancelled, which
                // ends the series and lets the click on btnIncluirItem return.
                if (janelas++ == 0) {
                    QTest::keyClicks(i->DsClausula, QStringLiteral("Primeira clausula"));
                    i->btnOK->click();
                } else {
                    i->btnCancela->click();
                }
                return d.result();
            }
            // Taken before anything is typed, so it shows the state in which a new model starts.
            ativo = cad.chkStatus->isChecked();
            // The description has to come before the clause button, because a clause is refused
            // while the description is blank.
            QTest::keyClicks(cad.Edit(QStringLiteral("DsModelo")), QStringLiteral("Modelo novo"));
            cad.btnIncluirItem->click();
            Captura(cad);
            cad.btnCancela->click();
            return d.result();
        });
        QVERIFY(ativo);
        // The window reports a cancel although the model and its clause are already stored, so a
        // caller can't take mrCancel to mean that nothing was saved.
        QCOMPARE(r, int(TBrwPadrao::mrCancel));
        QCOMPARE(Mensagens(), QStringList{MsgConfirmaCancelamento});
        // The code was given while the window was open, so the test gets it from the module and
        // not from the window.
        const int cd = DMPropostas->CdModeloAtual;
        QVERIFY(cd > 0);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsModelo || '/' || InStatus || '/' || InTipo FROM Modeprop"
                                           " WHERE CdModelo = :c"),
                            {{"c", cd}}).toString(),
                 QStringLiteral("Modelo novo/1/0"));
        QCOMPARE(Clausulas(cd), QStringList{"1=Primeira clausula"});
    }

    // A clerk's keys: Enter moves on, Space ticks, Enter on a button presses
    // it and in the clause text breaks the line.
    void Teclado()
    {
        TCadPropostas cad(nullptr);
        int janelas = 0;
        QStringList focos;
        // Sends the key to whatever has the focus, as a keyboard would, then notes the name of the
        // widget that has it afterwards. `focos` thus becomes the path the focus took, with an
        // empty name where no widget had it.
        const auto tecla = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QWidget *w = QApplication::focusWidget();
            if (!w) {  // the window a scripted one went back to
                QApplication::setActiveWindow(&cad);
                w = &cad;
            }
            QTest::keyClick(w, Qt::Key(k), m);
            focos << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        };
        ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            if (auto *i = qobject_cast<TCadItensPropostas *>(&d)) {
                if (janelas++ > 0) {
                    i->btnCancela->setFocus();
                    tecla(Qt::Key_Return);
                    return d.result();
                }
                // Noted without a key press, to record where the focus starts when the window
                // opens.
                focos << QApplication::focusWidget()->objectName();
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Prazo de entrega"));
                tecla(Qt::Key_Return);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30 dias"));
                Captura(*i, QStringLiteral("TCadItensPropostas-teclado"));
                // Tabs on to OK; the limit of 8 keeps a broken tab order from looping forever.
                for (int n = 0; n < 8 && QApplication::focusWidget() != i->btnOK; ++n)
                    tecla(Qt::Key_Tab);
                tecla(Qt::Key_Return);
                return d.result();
            }
            focos << QApplication::focusWidget()->objectName();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Modelo teclado"));
            tecla(Qt::Key_Return);
            // The box starts ticked, so three presses give off, on, off, and the model is stored
            // with InStatus 0. The focus stays on the box each time.
            tecla(Qt::Key_Space);
            tecla(Qt::Key_Space);
            tecla(Qt::Key_Space);
            tecla(Qt::Key_Tab);
            tecla(Qt::Key_Tab);
            // Enter presses btnIncluirItem, and both clause windows run inside this call. Its own
            // entry in `focos` is added after theirs, which is why DsClausula directly follows
            // btnIncluirItem in the expected list.
            tecla(Qt::Key_Return);
            Captura(cad, QStringLiteral("TCadPropostas-teclado"));
            cad.btnOK->setFocus();
            tecla(Qt::Key_Return);
            return d.result();
        });
        // Only the first ten entries are compared, up to the arrival on the clause window's OK;
        // what follows depends on where the focus lands as windows close.
        QCOMPARE(focos.mid(0, 10), (QStringList{"DsModelo", "chkStatus", "chkStatus", "chkStatus", "chkStatus", "grdItens", "btnIncluirItem",
                                               "DsClausula", "DsClausula", "btnOK"}));
        const int cd = DMPropostas->CdModeloAtual;
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsModelo || '/' || InStatus FROM Modeprop WHERE CdModelo = :c"),
                            {{"c", cd}}).toString(),
                 QStringLiteral("Modelo teclado/0"));
        QCOMPARE(Clausulas(cd), QStringList{"1=Prazo de entrega\n30 dias"});
    }

    // Empty description or clause: refused naming the field, window kept.
    void TextosObrigatorios_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("clausula");  // OK pressed in a new clause window, else in the model window
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("descrição") << "" << false << "Descrição não informado(a) !";
        // Three blanks count as empty, and the refusal comes as soon as a clause is asked for.
        QTest::newRow("descrição antes da cláusula") << "   " << true << "Descrição não informado(a) !";
        QTest::newRow("cláusula") << "Com texto" << true << "Cláusula não informado(a) !";
    }
    void TextosObrigatorios()
    {
        QFETCH(QString, descricao);
        QFETCH(bool, clausula);
        QFETCH(QString, mensagem);
        TCadPropostas cad(nullptr);
        bool aberta = false;
        QString foco;
        ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            if (auto *i = qobject_cast<TCadItensPropostas *>(&d)) {
                // Blanks only, so the clause counts as missing although keys were typed.
                QTest::keyClicks(i->DsClausula, QStringLiteral("  "));
                i->btnOK->click();
                aberta = i->isVisible();
                i->btnCancela->click();
                return d.result();
            }
            QTest::keyClicks(cad.Edit(QStringLiteral("DsModelo")), descricao);
            (clausula ? cad.btnIncluirItem : cad.btnOK)->click();
            // With `clausula` set, the state of the clause window was already noted in the branch
            // above, so it must not be overwritten here.
            if (!clausula) {
                aberta = cad.isVisible();
                foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            }
            cad.btnCancela->click();
            return d.result();
        });
        // Only the first message matters, as cancelling may add a question after it; value(0)
        // gives an empty string if there was none, and the comparison then fails.
        QCOMPARE(Mensagens().value(0), mensagem);
        // A model refused for its description must not be in the table. The row with "Com texto"
        // is left out, since its description is valid.
        if (!clausula || descricao.trimmed().isEmpty())
            QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Modeprop WHERE DsModelo = :d"), {{"d", descricao}})
                         .toInt(),
                     0);
        // In the row with the blank description and a clause, `aberta` is set only by a clause
        // window, and none is expected to open, so it is not checked.
        if (!descricao.trimmed().isEmpty() || !clausula)
            QVERIFY(aberta);
        if (!clausula)
            QCOMPARE(foco, QStringLiteral("DsModelo"));
    }

    // The browse lists the proposal models only; Excluir removes the model
    // with its clauses and a client's default loses the link; the menu and
    // the pickers know the browse.
    void Browse()
    {
        const int fica = CriaModelo(QStringLiteral("AAA fica"), {1});
        const int sai = CriaModelo(QStringLiteral("AAA sai"), {1, 2});
        // A client whose default is the model about to be deleted, to see what happens to the
        // link.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdModeloPadrao)"
                               " VALUES (9701, 'Cliente Modelo', 'CM', 1, :m)"),
                {{"m", sai}});
        // Type 1, while CriaModelo otherwise uses 0; this one must not show up in the browse.
        const int outro = CriaModelo(QStringLiteral("AAA outro tipo"), {}, 1);
        // Removes the module made by init(), so that the browse has to create its own and the last
        // check of the test means something.
        delete DMPropostas;
        QVERIFY(Escolhas::Existe(QStringLiteral("TBrwPropostas")));
        QVERIFY(JanelasMenu::Existe(QStringLiteral("TBrwPropostas")));
        QList<int> chaves;
        TRoteiroPorClasse r;
        r.Roteiros[QStringLiteral("TBrwPropostas")] = [&](QDialog &d) {
            // The cast relies on the script being registered under this class name.
            auto &b = static_cast<TBrwPadrao &>(d);
            TModeloGrade &m = *b.Modelo();
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                chaves << m.Valor(i, 0).toInt();
            // Excluir acts on the current row, so the grid must stand on the model to delete
            // first.
            b.DBGrid1->VaiParaLinha(m.LocalizaChave({sai}));
            Captura(d);
            b.btnExcluir->click();
            b.done(QDialog::Rejected);
        };
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TBrwPropostas"), nullptr); });
        QVERIFY(chaves.contains(fica) && chaves.contains(sai));
        QVERIFY(!chaves.contains(outro));
        QCOMPARE(Mensagens(), QStringList{MsgConfirmaExclusao});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Modeprop WHERE CdModelo = :c"), {{"c", sai}}).toInt(), 0);
        QVERIFY(Clausulas(sai).isEmpty());
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdModeloPadrao FROM Clientes WHERE CdCliente = 9701")).isNull());
        QCOMPARE(Clausulas(fica), QStringList{"1=c1"});
        QVERIFY(!DMPropostas);  // the browse made the module and freed it
    }

    // Title "<description> [code]", then the clauses by number with their
    // pictures; an empty model prints its title only.
    void Impressao_data()
    {
        QTest::addColumn<QList<int>>("itens");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<int>("figuras");
        // Stored as 3, 1, 2 but expected in number order. The one picture is that of clause 2, the
        // only clause given a file that exists.
        QTest::newRow("cláusulas") << QList<int>{3, 1, 2} << QStringList{"c1", "c2", "c3"} << 1;
        QTest::newRow("vazio") << QList<int>{} << QStringList{} << 0;
    }
    void Impressao()
    {
        QFETCH(QList<int>, itens);
        QFETCH(QStringList, esperado);
        QFETCH(int, figuras);
        const int cd = CriaModelo(QStringLiteral("Contrato Padrão"), itens);
        QImage img(60, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString png = m_pasta.filePath(QStringLiteral("figura 1.png"));
        QVERIFY(img.save(png));
        // A picture beside a clause, another whose file is gone.
        Executa(QStringLiteral("UPDATE IModeprop SET DsFigura = CASE CdItem WHEN 2 THEN :f ELSE :g END WHERE CdModelo = :c"),
                {{"f", png}, {"g", m_pasta.filePath(QStringLiteral("sumiu.png"))}, {"c", cd}});
        const QString pdf = m_pasta.filePath(QStringLiteral("modelo.pdf"));
        const QString texto = TextoDaImpressao([&] { TRelLayoutProposta().ImprimirModelo(cd, 0); }, pdf);
        // Keeps a copy of each PDF when the variable names a folder. The data tag in the name
        // keeps the rows apart, and QFile::copy does not overwrite a file already there.
        if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("KORVANE_CAPTURAS"))
                                 .filePath(QStringLiteral("TRelLayoutProposta-%1.pdf").arg(QTest::currentDataTag())));
        // Blank lines and indents depend on the page layout, so they are dropped and just the
        // texts and their order are compared.
        QStringList linhas;
        for (const QString &l : texto.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linhas << l.trimmed();
        QCOMPARE(linhas, QStringList{QStringLiteral("Contrato Padrão [%1]").arg(cd)} + esperado);
        QProcess p;
        // Needs the pdfimages program on the path; if it can't be started, waitForFinished returns
        // false and the test fails here.
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(p.waitForFinished(60000));
        const QStringList lista = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // With one picture the listing has 3 lines, and 3 - 2 = 1.
        QCOMPARE(lista.size() - 2, figuras);  // two heading lines
    }

    // A picture is read from exactly its stored path, and only a plain file;
    // the clause window's button stores the file chosen.
    void Figura()
    {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::green);
        // The blank, the semicolon and the $( ) are legal in a file name and must be taken
        // literally.
        const QString arquivo = m_pasta.filePath(QStringLiteral("a;b $(x).png"));
        QVERIFY(img.save(arquivo, "PNG"));
        QVERIFY(!LeFiguraClausula(arquivo).isNull());
        // The bare name of a file that does exist in the test folder: it must not be searched for
        // there. The next check passes the folder itself, which exists but is no plain file.
        QVERIFY(LeFiguraClausula(QStringLiteral("a;b $(x).png")).isNull());
        QVERIFY(LeFiguraClausula(m_pasta.path()).isNull());
        QVERIFY(LeFiguraClausula(QString()).isNull());

        // The picture button stores the chosen file and shows it.
        const int cd = CriaModelo(QStringLiteral("Com figura"), {1});
        // Takes the place of the file dialog, which would otherwise wait for a user.
        TCadItensPropostas::EscolheArquivo = [&](QWidget *) { return arquivo; };
        bool mostrada = false;
        AlteraModelo(
            cd, [&](TCadPropostas &c) {
                c.grdItens->VaiParaLinha(0);
                c.btnAlterarItem->click();
            },
            [&](TCadItensPropostas &i) {
                // The picture button is on the second tab, so that page is brought up before the
                // click.
                i.pgItens->setCurrentIndex(1);
                i.sbFigura->click();
                mostrada = !i.imgFigura->pixmap().isNull();
                Captura(i, QStringLiteral("TCadItensPropostas-figura"));
                i.btnOK->click();
            });
        // The hook is static and its lambda holds a reference to the local `arquivo`, so it must
        // be cleared before the function ends or a later call would use a dead string.
        TCadItensPropostas::EscolheArquivo = {};
        QVERIFY(mostrada);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsFigura FROM IModeprop WHERE CdModelo = :c"), {{"c", cd}}).toString(),
                 arquivo);
    }
};

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is created, so it comes before the tests
    // run. The exit code is the one from qExec, which is not zero when a test fails.
    QApplication app(argc, argv);
    TestPropostas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Propostas.moc"
