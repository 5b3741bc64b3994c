// The works register, offscreen on a real database: a new works' defaults,
// the warning about responsible users left out, the client check, locked
// ABC levels, the browse (inactive works in red, works 1 kept) and the menu.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Sql.h"
#include "orders/UObras.h"
#include "orders/UTabelaStatus.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "support/RoteiroCadastro.h"
#include "support/RoteiroJanelas.h"
#include "TesteCadastroPedidos.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {
// Whether the grid's delegate paints the cell with red text.
bool CelulaVermelha(TDBGrid &g, int linha, int coluna)
{
    // The white background matters to the scan below: whatever red is found can only have been
    // painted by the delegate.
    QImage img(240, 24, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read; pixels are examined only once
        // nothing is drawing on it.
        QPainter p(&img);
        QStyleOptionViewItem op;
        op.initFrom(&g);
        op.rect = img.rect();
        // A selected cell may be drawn in highlight colours that hide its own text colour, so the
        // flag is cleared before painting.
        op.state &= ~QStyle::State_Selected;
        g.itemDelegate()->paint(&p, op, g.model()->index(linha, coluna));
    }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Pure red (255, 0, 0) passes, black text fails on its red part and white fails on
            // green and blue. Smoothed glyph edges such as (255, 128, 128) fail too, but a single
            // strong pixel in the cell is enough.
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

// Fixed start of the warning. Inclui appends the missing roles and a full stop to get the whole
// text, while Recusas checks only that the message starts with it.
const QString Aviso = QStringLiteral("É extremamente importante definir os seguintes Responsáveis\n"
                                     "da Obra, para que o sistema de Alertas funcione corretamente:\n");
} // namespace

// The tests share one database and the recorded m_mensagens, and Qt Test runs the slots in the
// order declared. Works saved by one test are still there for the next, which is why Inclui
// computes its expected code and Browse empties the table first.
class TestObras : public TTesteCadastroPedidos {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Inicia(QStringLiteral("obras"));
        // The codes run from 71 so that line n of a user list is user 70 + n, which Inclui relies
        // on when it checks the saved columns.
        Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario) VALUES (71, 'ana'), (72, 'bruno'), (73, 'carla')"));
        // The only client registered; Recusas types 999 as a code that does not exist.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente) VALUES (501, 'Construtora Alfa')"));
    }
    void cleanupTestCase() { Termina(); }
    void init()
    {
        // The tests check messages by count and by position from 0, so none may be left from the
        // previous one.
        m_mensagens.clear();
        ModuloCadastro(DMObras, nullptr);
    }
    void cleanup() { delete DMObras; }

    // Defaults shown, the user lists, and the warning listing the users
    // left out, in order; the works is saved either way.
    void Inclui_data()
    {
        QTest::addColumn<QList<int>>("linhas");  // line chosen by keyboard in each list; 0 "[Nenhum]"
        QTest::addColumn<QString>("faltam");
        QTest::newRow("nenhum") << QList<int>{0, 0, 0, 0} << "SUPERVISOR, ENGENHEIRO, ALMOXARIFE, COMPRADOR";
        // Positions follow the role order of the warning: supervisor 71, no engineer, storekeeper
        // 73, no buyer.
        QTest::newRow("sem engenheiro e comprador") << QList<int>{1, 0, 3, 0} << "ENGENHEIRO, COMPRADOR";
        // User 72 is chosen twice, so one person may hold two roles without raising the warning.
        QTest::newRow("todos") << QList<int>{1, 2, 3, 2} << "";
    }
    void Inclui()
    {
        QFETCH(QList<int>, linhas);
        QFETCH(QString, faltam);
        // Read before the window opens, as the code the form must propose: one above the highest,
        // or 1 when the table is empty.
        const int proximo = ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdObra), 0) + 1 FROM Obras")).toInt();
        TCadObras cad(nullptr);
        QString a2, d1, calculo, codigo;
        QStringList listas;
        bool ativo = false;
        // What the window shows is copied to locals and compared after it closes. A failing
        // QCOMPARE inside the lambda would return from the lambda alone, before OK is clicked.
        const int r = Dirige([&] { return cad.Incluir(); }, [&](TCadPadrao &) {
            a2 = cad.findChild<TCustomDBEdit *>(QStringLiteral("PcCurvaA2"))->text();
            d1 = cad.findChild<TCustomDBEdit *>(QStringLiteral("PcCurvaD1"))->text();
            calculo = cad.cbCalculoIss->currentText();
            ativo = cad.chkStatus->isChecked();
            codigo = cad.Edit(QStringLiteral("CdObra"))->text();
            for (int i = 0; i < cad.cbResponsavel[0]->count(); ++i)
                listas << cad.cbResponsavel[0]->itemText(i);
            QTest::keyClicks(cad.Edit(QStringLiteral("DsObra")), QStringLiteral("Edificio Sol"));
            QTest::keyClicks(cad.Edit(QStringLiteral("NrCei")), QStringLiteral("cei-1"));
            QTest::keyClicks(cad.Edit(QStringLiteral("CdCliente")), QStringLiteral("501"));
            auto *iss = cad.findChild<TCustomDBEdit *>(QStringLiteral("PcIss"));
            iss->setFocus();
            QTest::keyClicks(iss, QStringLiteral("2.5"));
            // Each list starts on "[Nenhum]", so the number of Down presses is the line reached: 3
            // presses give "carla [73]".
            for (int i = 0; i < 4; ++i) {
                cad.cbResponsavel[i]->setFocus();
                for (int k = 0; k < linhas[i]; ++k)
                    QTest::keyClick(cad.cbResponsavel[i], Qt::Key_Down);
            }
            Captura(cad);
            cad.btnOK->click();
        });
        QCOMPARE(a2, QStringLiteral("100"));
        QCOMPARE(d1, QStringLiteral("0"));
        QCOMPARE(calculo, QStringLiteral("Sobre o Valor do Serviço"));
        QVERIFY(ativo);
        QCOMPARE(codigo, QString::number(proximo));
        QCOMPARE(listas, (QStringList{"[Nenhum]", "ana [71]", "bruno [72]", "carla [73]"}));
        // The missing roles only warn: the window still closes with OK, and the row is looked up
        // below.
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        if (faltam.isEmpty()) {
            QVERIFY(m_mensagens.isEmpty());
        } else {
            // One message names all the missing roles together, not one message per role.
            QCOMPARE(m_mensagens.size(), 1);
            QCOMPARE(m_mensagens[0].first, TTipoMensagem::Aviso);
            QCOMPARE(m_mensagens[0].second, Aviso + faltam + QStringLiteral("."));
        }
        QSqlQuery q = Executa(QStringLiteral("SELECT DsObra, NrCei, CdCliente, PcIss, InStatus, InCalculoIss, PcCurvaA2,"
                                             " PcCurvaD1, CdResponsavel1, CdResponsavel2, CdResponsavel3, CdComprador"
                                             " FROM Obras WHERE CdObra = :c"),
                              {{"c", proximo}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Edificio Sol"));
        // Typed as "cei-1": the box turns letters into capitals.
        QCOMPARE(q.value(1).toString(), QStringLiteral("CEI-1"));
        QCOMPARE(q.value(2).toInt(), 501);
        QCOMPARE(q.value(3).toDouble(), 2.5);
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toDouble(), 100.0);
        QCOMPARE(q.value(7).toDouble(), 0.0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(q.value(8 + i).isNull() ? 0 : q.value(8 + i).toInt(), linhas[i] ? 70 + linhas[i] : 0);
    }

    // A clerk's keys: Enter moves on (over a tick box too, leaving it as it is), the client typed shows its name, a
    // "." typed in a rate is a decimal comma, Enter on OK saves.
    void Teclado()
    {
        TCadObras cad(nullptr);
        QStringList focos;
        QString cliente, iss;
        Dirige([&] { return cad.Incluir(); }, [&](TCadPadrao &) {
            // Sends the key to whatever has the focus, then records who has it afterwards, so the
            // list traces the path of Enter. The null test covers a key that closes the window and
            // leaves no focus.
            const auto tecla = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
                focos << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            };
            focos << QApplication::focusWidget()->objectName();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Galpao"));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return); // passes "Ativo ?" over, still ticked
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x1"));
            tecla(Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("501"));
            tecla(Qt::Key_Return);
            cliente = cad.findChild<TCustomDBEdit *>(QStringLiteral("DsCliente"))->text();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.75"));
            // Read before Enter is pressed, which shows that the "." becomes a comma while typing
            // and not on leaving the box.
            iss = cad.findChild<TCustomDBEdit *>(QStringLiteral("PcIss"))->text();
            tecla(Qt::Key_Return);
            Captura(cad, QStringLiteral("TCadObras-teclado"));
            // Jumps over the remaining boxes; only the path up to PcIrrf is checked.
            cad.btnOK->setFocus();
            tecla(Qt::Key_Return);
        });
        // Seven names are recorded: the initial focus and one for each of six Enters. The last
        // comes after Enter on OK, when the window is closing, so it is left out.
        QCOMPARE(focos.mid(0, 6), (QStringList{"DsObra", "chkStatus", "NrCei", "CdCliente", "PcIss", "PcIrrf"}));
        QCOMPARE(cliente, QStringLiteral("Construtora Alfa"));
        QCOMPARE(iss, QStringLiteral("3,75"));
        QSqlQuery q = Executa(QStringLiteral("SELECT NrCei, CdCliente, PcIss, InStatus FROM Obras WHERE DsObra = 'Galpao'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("X1"));
        QCOMPARE(q.value(1).toInt(), 501);
        QCOMPARE(q.value(2).toDouble(), 3.75);
        // Still 1 after Enter went through the tick box, so the key did not toggle it.
        QCOMPARE(q.value(3).toInt(), 1);
    }

    // A blank description is refused after the warning; an unknown client
    // is refused on leaving its box.
    void Recusas()
    {
        TCadObras cad(nullptr);
        bool aberta = false;
        QString foco;
        Dirige([&] { return cad.Incluir(); }, [&](TCadPadrao &) {
            cad.Edit(QStringLiteral("CdCliente"))->setFocus();
            QTest::keyClicks(cad.Edit(QStringLiteral("CdCliente")), QStringLiteral("999"));
            QTest::keyClick(cad.Edit(QStringLiteral("CdCliente")), Qt::Key_Return);
            foco = QApplication::focusWidget()->objectName();
            // The unknown code is removed so that the OK below is refused for the description and
            // not for the client again.
            cad.Edit(QStringLiteral("CdCliente"))->clear();
            QTest::keyClicks(cad.Edit(QStringLiteral("DsObra")), QStringLiteral("  "));
            cad.btnOK->click();
            // Taken between OK and Cancel: a refused OK must leave the window open, and Cancel is
            // then what closes it.
            aberta = cad.isVisible();
            cad.btnCancela->click();
        }, nullptr);
        QVERIFY(aberta);
        QCOMPARE(foco, QStringLiteral("CdCliente"));
        // value() gives an empty entry when the index is out of range, so a missing message fails
        // the comparison instead of stopping the program.
        QCOMPARE(m_mensagens.value(0).second, QStringLiteral("Cliente não cadastrado(a) !"));
        QVERIFY(m_mensagens.value(1).second.startsWith(Aviso));
        QCOMPARE(m_mensagens.value(2).second, QStringLiteral("Obra não informado(a) !"));
    }

    // A level whose lock is 1 is disabled, the others stay editable; the
    // stored users are selected in their lists.
    void NivelTravado()
    {
        // Only levels B and D are locked, and A and C are left at the column's default, so both
        // outcomes show in one window.
        Executa(QStringLiteral("INSERT INTO Obras (CdObra, DsObra, InStatus, InTravaCurvaB, InTravaCurvaD, CdResponsavel2)"
                               " VALUES (40, 'Travada', 1, 1, 1, 72)"));
        DMObras->ChaveAtual = 40;
        TCadObras cad(nullptr);
        QList<bool> habilitados;
        QString engenheiro;
        Dirige([&] { return cad.Alterar(false); }, [&](TCadPadrao &) {
            for (const char *c : {"PcCurvaA1", "PcCurvaA2", "PcCurvaB1", "PcCurvaB2", "PcCurvaC2", "PcCurvaD1"})
                habilitados << cad.findChild<TCustomDBEdit *>(QLatin1String(c))->isEnabled();
            // Index 1 is the second list, filled from CdResponsavel2, here user 72.
            engenheiro = cad.cbResponsavel[1]->currentText();
            Captura(cad, QStringLiteral("TCadObras-travada"));
            cad.btnCancela->click();
        });
        // In the order read: A1 and A2 open, B1 and B2 locked, C2 open, D1 locked.
        QCOMPARE(habilitados, (QList<bool>{true, true, false, false, true, false}));
        QCOMPARE(engenheiro, QStringLiteral("bruno [72]"));
    }

    // The browse: inactive works in red, works 1 never deleted, another
    // deleted after the question; the menu opens it and pickers know it.
    void Browse()
    {
        // Clears the works saved by earlier tests, so codes 1 to 3 are free for the rows below.
        Executa(QStringLiteral("DELETE FROM Obras"));
        Executa(QStringLiteral("INSERT INTO Obras (CdObra, DsObra, InStatus, CdCliente) VALUES"
                               " (1, 'AA Obra um', 1, 501), (2, 'AA Obra dois', 0, NULL), (3, 'AA Obra três', 1, NULL)"));
        delete DMObras;
        QVERIFY(Escolhas::Existe(QStringLiteral("TBrwObras")));
        // The flags start at the opposite of what is expected, so the test fails if the browse
        // never opens and the script does not run.
        bool vermelha1 = true, vermelha2 = false, maximizada = false;
        QString cliente;
        TRoteiroPorClasse r;
        r.Roteiros[QStringLiteral("TBrwObras")] = [&](QDialog &d) {
            // The script is registered under the class name TBrwObras, which is what the unchecked
            // cast depends on.
            auto &b = static_cast<TBrwPadrao &>(d);
            maximizada = b.windowState() & Qt::WindowMaximized;
            TModeloGrade &m = *b.Modelo();
            // Rows are found by key, so the test does not depend on how the browse sorts them.
            const int l1 = m.LocalizaChave({1}), l2 = m.LocalizaChave({2});
            cliente = m.Valor(l1, m.IndiceCampo(QStringLiteral("DsCliente"))).toString();
            vermelha1 = CelulaVermelha(*b.DBGrid1, l1, 1);
            vermelha2 = CelulaVermelha(*b.DBGrid1, l2, 1);
            Captura(d);
            b.DBGrid1->VaiParaLinha(l1);
            b.btnExcluir->click();
            // The row is looked up again here, after the first attempt, instead of reusing a
            // number taken earlier.
            b.DBGrid1->VaiParaLinha(m.LocalizaChave({3}));
            b.btnExcluir->click();
            b.done(QDialog::Rejected);
        };
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TBrwObras"), nullptr); });
        QVERIFY(maximizada);
        QCOMPARE(cliente, QStringLiteral("Construtora Alfa"));
        QVERIFY(!vermelha1);
        QVERIFY(vermelha2);
        // Works 1 is refused outright, with no question first; the second message is the question
        // for works 3.
        QCOMPARE(m_mensagens.size(), 2);
        QCOMPARE(m_mensagens[0].first, TTipoMensagem::Informacao);
        QCOMPARE(m_mensagens[0].second, QStringLiteral("Não é possível excluir o Obra 1 !"));
        QCOMPARE(m_mensagens[1].second, MsgConfirmaExclusao);
        // Joins the codes left into one text: "1,2" shows at once that 3 is gone and 1 was kept.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdObra::TEXT, ',' ORDER BY CdObra) FROM Obras"
                                           " WHERE CdObra IN (1, 2, 3)")).toString(),
                 QStringLiteral("1,2"));
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any widget, and being declared first it also
    // outlives the test object. qExec returns the number of failures, so the exit code is 0 only
    // when all pass.
    QApplication app(argc, argv);
    TestObras t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Obras.moc"
