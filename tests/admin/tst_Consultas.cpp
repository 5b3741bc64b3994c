// Stored consultations on a real server: kept through the browse and its edit
// window, run read-only as one statement within a time limit, the result
// grid and its export, and only administrators writing them.

#include "UMensagens.h"
#include "admin/UConsultas.h"
#include "admin/URegistraAdministracao.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;

// Stores rows in ConsultasSQL, opens the consultation windows on a real session and compares what
// they show with what the server holds. The slots share the session and the two Setores rows made
// in initTestCase, so a test that lost a sector would spoil the ones after it. Message boxes go to
// a hook that collects their texts, and modal windows are driven by ComRoteiro handlers, which
// leaves the tests to run unattended.
class TestConsultas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts caught by the hook set in initTestCase. Qt Test calls init() before each data row too,
    // so a row of execucao() sees its own messages and not those of the row before.
    QStringList m_mensagens;

    // Deletes before inserting so one code can serve row after row of a data-driven test. The
    // statement is bound as a value, so quotes, semicolons and comments inside it reach the table
    // unchanged.
    void Guarda(int cd, const QString &ds, const QString &sql)
    {
        Executa(u"DELETE FROM ConsultasSQL WHERE CdConsulta = :c"_s, {{u"c"_s, cd}});
        Executa(u"INSERT INTO ConsultasSQL (CdConsulta, DsConsulta, SQLConsulta) VALUES (:c, :d, :s)"_s,
                {{u"c"_s, cd}, {u"d"_s, ds}, {u"s"_s, sql}});
    }
    int Setores() { return ValorUnico(u"SELECT count(*) FROM Setores"_s).toInt(); }

    // Runs consultation `cd` in the result window; its title and rows.
    struct TVisto {
        QString titulo;
        QStringList colunas;
        QList<QStringList> linhas;
    };
    TVisto Roda(int cd)
    {
        // Copies the title, captions and cells out as plain strings, because the window and its
        // model go away when this method returns.
        TVisto v;
        TConConsultasSQL j;
        j.CdConsulta = cd;
        j.show();
        // Asks for the row count at once. Without it the title would still be the bare
        // description, as resultadoGrande() sees it right after show().
        j.mdConsulta->ContaAgora();
        v.titulo = j.lblTitulo->text();
        const QAbstractItemModel *m = j.grdConsulta->model();
        for (int c = 0; c < m->columnCount(); ++c)
            v.colunas << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList l;
            for (int c = 0; c < m->columnCount(); ++c)
                l << m->index(r, c).data().toString();
            v.linhas << l;
        }
        return v;
    }

private slots:
    void initTestCase()
    {
        // The session comes first because Executa and Login work through it. One sector is active
        // and one is not, but the tests' statements do not filter on InStatus, so they expect 2.
        m_sessao = std::make_unique<TSessaoTeste>(u"consultas"_s);
        Executa(u"INSERT INTO Setores (CdSetor, DsSetor, InStatus) VALUES (1, 'Vendas', 1), (2, 'Compras', 0)"_s);
        m_sessao->Login->InLoginAdministrador = true;
        RegistraAdministracao();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The hook captures this test object, so it is taken out before the session and the object
        // go away.
        DefineRoteiroMensagens(nullptr);
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }

    // What the server lets through and what it refuses.
    void execucao_data()
    {
        // The title tells the outcomes apart: "Setores - 0" is a statement that ran and found
        // nothing, while a bare "Setores" is one that failed and was not counted.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("erro");  // empty: runs
        QTest::addColumn<QString>("titulo");
        QTest::newRow("linhas") << u"SELECT CdSetor, DsSetor FROM Setores ORDER BY 1"_s << QString() << u"Setores - 2"_s;
        QTest::newRow("nenhuma linha") << u"SELECT CdSetor FROM Setores WHERE false"_s << QString() << u"Setores - 0"_s;
        QTest::newRow("escrita") << u"DELETE FROM Setores"_s << u"read-only transaction"_s << u"Setores"_s;
        // A SELECT that tries to turn the read-only mode off from inside. PostgreSQL refuses to go
        // back to read-write within a read-only transaction, and that message is the one expected.
        QTest::newRow("escrita dentro de função") << u"SELECT set_config('transaction_read_only', 'off', false)"_s
                                                  << u"read-write"_s << u"Setores"_s;
        QTest::newRow("dois comandos") << u"SELECT 1; DELETE FROM Setores"_s << u"multiple commands"_s << u"Setores"_s;
        QTest::newRow("commit no meio") << u"COMMIT; DELETE FROM Setores"_s << u"multiple commands"_s << u"Setores"_s;
        // Sleeps for 5 seconds against the limit of 1 second that execucao() sets.
        QTest::newRow("tempo esgotado") << u"SELECT pg_sleep(5)"_s << u"statement timeout"_s << u"Setores"_s;
        QTest::newRow("comando inválido") << u"SELEC 1"_s << u"syntax error"_s << u"Setores"_s;
        // A statement shaped to close the parentheses the grid puts around it.
        QTest::newRow("fora dos parênteses")
            << u"SELECT 1) AS x; COMMIT; DELETE FROM Setores; SELECT * FROM (SELECT 1"_s << u"syntax error"_s << u"Setores"_s;
        // The trailing comment would swallow a closing parenthesis written on the same line, so
        // this row passes when the parenthesis comes on a line of its own.
        QTest::newRow("comentário no fim") << u"SELECT CdSetor FROM Setores -- os dois"_s << QString() << u"Setores - 2"_s;
        // A semicolon is a syntax error inside parentheses, so it has to be gone before the
        // statement is wrapped.
        QTest::newRow("ponto e vírgula no fim") << u"SELECT CdSetor FROM Setores;"_s << QString() << u"Setores - 2"_s;
        // SHOW cannot stand in parentheses as a subquery, yet it has to run and be counted as one
        // row.
        QTest::newRow("não é consulta") << u"SHOW statement_timeout"_s << QString() << u"Setores - 1"_s;
    }
    void execucao()
    {
        QFETCH(QString, sql);
        QFETCH(QString, erro);
        QFETCH(QString, titulo);
        // The limit is set just around the run and removed before the first QCOMPARE, since a
        // failing QCOMPARE returns at once and would leave the short limit in the settings.
        QSettings().setValue(u"ConsultasTempoLimiteSeg"_s, 1);
        Guarda(5, u"Setores"_s, sql);
        const TVisto v = Roda(5);
        QSettings().remove(u"ConsultasTempoLimiteSeg"_s);
        QCOMPARE(Setores(), 2);
        QCOMPARE(v.titulo, titulo);
        // The session is usable afterwards: no transaction left open.
        QCOMPARE(ValorUnico(u"SELECT count(*) FROM Setores"_s).toInt(), 2);
        QCOMPARE(m_sessao->Login->ADOConexao.EstadoTransacao(), TEstadoTransacao::Fora);
        if (erro.isEmpty()) {
            QCOMPARE(m_mensagens, QStringList{});
        } else {
            // Roda() both opens the window and asks for the count; the failure must be told once,
            // not once for each of them.
            QCOMPARE(m_mensagens.size(), 1);
            QVERIFY2(m_mensagens[0].contains(erro), qPrintable(m_mensagens[0]));
            QVERIFY(v.linhas.isEmpty());
        }
    }

    // The clerk's path: the browse from its menu item, a new consultation
    // typed in the edit window, "Relatório", Enter along the columns and the
    // export.
    void pelaJanela()
    {
        // An empty table is what makes the first "Relatório" click a click on an empty browse, and
        // what makes the new consultation's code 1 further down.
        Executa(u"DELETE FROM ConsultasSQL"_s);
        QTemporaryDir documentos;
        Executa(u"UPDATE Config SET DsPastaDocumentos = :p"_s, {{u"p"_s, documentos.path() + u"/"_s}});
        DMParametros->CarregaConfiguracoes();
        // The handler below returns int, so it cannot hold QCOMPARE, which leaves by a bare
        // return. It notes what it sees in these variables and the checks come after the windows
        // have closed.
        QString titulo, vazioDescricao;
        QStringList colunas, linha2, titulosLista;
        int colunaDepoisDeEnter = -1;
        bool relatorioVazio = false;
        int passo = 0;
        // The handler is entered again for each window opened from inside it: the click on
        // btnIncluir returns when the edit window has closed, and the one on btnRelatorio when the
        // result window has.
        ComRoteiro([] { return JanelasMenu::Abre(u"TBrwConsultas"_s, nullptr); },
                   [&](QDialog &d) {
                       if (auto *b = qobject_cast<TBrwConsultas *>(&d)) {
                           // "Relatório" on an empty browse does nothing.
                           QTest::mouseClick(b->btnRelatorio, Qt::LeftButton);
                           relatorioVazio = m_mensagens.isEmpty();
                           QTest::mouseClick(b->btnIncluir, Qt::LeftButton);
                           // The list shows captions, never the stored statement.
                           for (int i = 0; i < b->DBGrid1->model()->columnCount(); ++i)
                               if (!b->DBGrid1->isColumnHidden(i))
                                   titulosLista << b->DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
                           QTest::mouseClick(b->btnRelatorio, Qt::LeftButton);
                           b->reject();
                       } else if (auto *c = qobject_cast<TCadConsultas *>(&d)) {
                           // OK without a description keeps the window open.
                           c->memSQL->setFocus();
                           QTest::keyClicks(c->memSQL, u"SELECT CdSetor AS \"Codigo\","_s);
                           QTest::keyClick(c->memSQL, Qt::Key_Return);
                           QTest::keyClicks(c->memSQL, u"DsSetor FROM Setores ORDER BY 1"_s);
                           QTest::mouseClick(c->btnOK, Qt::LeftButton);
                           // value(0) gives an empty text if no message came, which fails the
                           // later comparison instead of stopping the program. The list is cleared
                           // so that the export's message is the one left at the end.
                           vazioDescricao = m_mensagens.value(0);
                           m_mensagens.clear();
                           QTest::keyClicks(c->Edit(u"DsConsulta"_s), u"Lista de setores"_s);
                           QTest::mouseClick(c->btnOK, Qt::LeftButton);
                       } else if (auto *r = qobject_cast<TConConsultasSQL *>(&d)) {
                           titulo = r->lblTitulo->text();
                           for (int i = 0; i < r->mdConsulta->columnCount(); ++i)
                               colunas << r->mdConsulta->headerData(i, Qt::Horizontal).toString();
                           for (int i = 0; i < 2; ++i)
                               linha2 << r->mdConsulta->index(1, i).data().toString();
                           r->grdConsulta->setFocus();
                           QTest::keyClick(r->grdConsulta, Qt::Key_Down);
                           // Two columns, so the first Enter goes from column 0 to 1 and the
                           // second wraps back to 0.
                           QTest::keyClick(r->grdConsulta, Qt::Key_Return);
                           QTest::keyClick(r->grdConsulta, Qt::Key_Return);
                           colunaDepoisDeEnter = r->grdConsulta->currentIndex().column();
                           // Saves a picture of the result window when the environment variable
                           // names a file; otherwise nothing is written.
                           if (const QByteArray destino = qgetenv("KORVANE_CAPTURA"); !destino.isEmpty())
                               d.grab().save(QString::fromLocal8Bit(destino));
                           QTest::mouseClick(r->btnExcel, Qt::LeftButton);
                           QTest::keyClick(r->grdConsulta, Qt::Key_Escape);
                       }
                       ++passo;
                       return 0;
                   });
        QVERIFY(relatorioVazio);
        QCOMPARE(titulosLista, (QStringList{u"Código"_s, u"Descrição da Consulta"_s}));
        QCOMPARE(vazioDescricao, u"Descrição da Consulta não informado(a) !"_s);
        QSqlQuery q = Executa(u"SELECT CdConsulta, DsConsulta, SQLConsulta FROM ConsultasSQL"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), u"Lista de setores"_s);
        QCOMPARE(q.value(2).toString(), u"SELECT CdSetor AS \"Codigo\",\nDsSetor FROM Setores ORDER BY 1"_s);
        QCOMPARE(titulo, u"Lista de setores - 2"_s);
        // The quoted alias keeps its capital, while PostgreSQL folds the unquoted DsSetor to lower
        // case.
        QCOMPARE(colunas, (QStringList{u"Codigo"_s, u"dssetor"_s}));
        QCOMPARE(linha2, (QStringList{u"2"_s, u"Compras"_s}));
        QCOMPARE(colunaDepoisDeEnter, 0);  // from the last column back to the first
        QCOMPARE(m_mensagens, QStringList{u"Arquivo salvo em "_s + documentos.path() + u"/consulta.xlsx"_s});
        QVERIFY(QFileInfo(documentos.filePath(u"consulta.xlsx"_s)).size() > 0);
    }

    // A long result comes a page at a time: the first page shows before the
    // count, the title gets the count after it, and the end is reached by
    // keyboard without the rows between being held.
    void resultadoGrande()
    {
        constexpr int total = 100000;
        // Descending order makes row position and value differ: the first row holds 100000, the
        // last holds 1 and the one above it 2, so a page fetched from the wrong place shows at
        // once.
        Guarda(6, u"Numeros"_s,
               u"SELECT g AS numero, 'linha ' || g AS texto FROM generate_series(1, %1) AS g ORDER BY g DESC"_s.arg(total));
        TConConsultasSQL j;
        // Roda() is not used here because it forces the count, and this test needs the state
        // between the first page and the count.
        j.CdConsulta = 6;
        j.show();
        const int pagina = j.mdConsulta->TamanhoPagina;
        QCOMPARE(j.lblTitulo->text(), u"Numeros"_s);
        QVERIFY(j.mdConsulta->ContagemPendente());
        QVERIFY2(j.mdConsulta->LinhasEmMemoria() <= pagina + 1, qPrintable(QString::number(j.mdConsulta->LinhasEmMemoria())));
        QCOMPARE(j.mdConsulta->columnCount(), 2);  // the row number stays out of the grid
        QCOMPARE(j.mdConsulta->index(0, 1).data().toString(), u"linha %1"_s.arg(total));
        // Lets the event loop run until the pending count has been made.
        QTRY_VERIFY(!j.mdConsulta->ContagemPendente());
        QCOMPARE(j.mdConsulta->rowCount(), total);
        QCOMPARE(j.lblTitulo->text(), u"Numeros - %1"_s.arg(total));
        QCOMPARE(m_sessao->Login->ADOConexao.EstadoTransacao(), TEstadoTransacao::Fora);

        j.grdConsulta->setFocus();
        QTest::keyClick(j.grdConsulta, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(j.grdConsulta->currentIndex().row(), total - 1);
        QCOMPARE(j.mdConsulta->index(total - 1, 0).data().toString(), u"1"_s);
        QTest::keyClick(j.grdConsulta, Qt::Key_Up);
        QCOMPARE(j.grdConsulta->currentIndex().siblingAtColumn(0).data().toString(), u"2"_s);
        // After the jump to the end and one step up, the rows held stay within MaximoPaginas
        // pages, far below the 100000 of the result.
        QVERIFY2(j.mdConsulta->LinhasEmMemoria() <= j.mdConsulta->MaximoPaginas * pagina,
                 qPrintable(QString::number(j.mdConsulta->LinhasEmMemoria())));
        QCOMPARE(m_sessao->Login->ADOConexao.EstadoTransacao(), TEstadoTransacao::Fora);
        QCOMPARE(m_mensagens, QStringList{});
    }

    // A working user who is no administrator runs consultations but cannot
    // write them: the browse offers no change, and the server refuses one.
    void naoAdministrador()
    {
        // Stored while the session can still write; after the change of role below this insert
        // would be refused.
        Guarda(9, u"Setores"_s, u"SELECT DsSetor FROM Setores ORDER BY 1"_s);
        // Roles belong to the whole server and not to one database, so the process number keeps
        // two test runs from meeting on the same name.
        const QString papel = u"kusuario_%1"_s.arg(QCoreApplication::applicationPid());
        Executa(u"DROP ROLE IF EXISTS "_s + papel);
        Executa(u"CREATE ROLE "_s + papel + u" NOLOGIN IN ROLE korvane_usuarios"_s);
        // The flag governs what the windows offer and the role what the server accepts. Both are
        // changed because the test checks both sides.
        m_sessao->Login->InLoginAdministrador = false;
        Executa(u"SET SESSION AUTHORIZATION "_s + papel);
        QString erro;
        try {
            Executa(u"UPDATE ConsultasSQL SET SQLConsulta = 'DELETE FROM Setores' WHERE CdConsulta = 9"_s);
        } catch (const EErro &e) {
            erro = e.Mensagem();
        }
        const TVisto v = Roda(9);
        // Each variable starts at the opposite of what is expected, so the test fails if the
        // browse never opens.
        bool incluir = true, alterar = true, excluir = true, relatorio = false;
        {
            TBrwConsultas b;
            ComRoteiro([&] { return b.Executa(true, false); },
                       [&](QDialog &d) {
                           incluir = b.btnIncluir->isEnabled();
                           alterar = b.btnAlterar->isEnabled();
                           excluir = b.btnExcluir->isEnabled();
                           relatorio = b.btnRelatorio->isEnabled();
                           d.reject();
                           return 0;
                       });
        }
        // The session goes back to its own role before the other is dropped, and both happen
        // before the checks, which would return early on failure and leave the session restricted.
        Executa(u"RESET SESSION AUTHORIZATION"_s);
        Executa(u"DROP ROLE "_s + papel);
        m_sessao->Login->InLoginAdministrador = true;
        QVERIFY2(erro.contains(u"permission denied"_s), qPrintable(erro));
        QCOMPARE(v.titulo, u"Setores - 2"_s);
        QVERIFY(!incluir && !alterar && !excluir);
        QVERIFY(relatorio);
    }
};

// The .moc include that follows supplies the meta-object code, needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestConsultas)
#include "tst_Consultas.moc"
