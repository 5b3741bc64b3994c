// The SQL script runner and index maintenance.

#include "UMensagens.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "schema/Manutencao.h"
#include "schema/UScriptExecutor.h"
#include "support/BancoTeste.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// Splits SQL scripts into batches, runs them and reindexes tables against one PostgreSQL database
// that lives for the whole class. Messages that would go to the user are diverted into
// m_mensagens, so a test can click the window's buttons and compare the texts. Tests with a
// session of their own check the script's effects from a second connection, which shows what was
// really committed. The database is shared, so a table that a test leaves behind is still there
// for the tests declared after it.
class TestUScriptExecutor : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Texts received by the message hook, in order; init empties the list before each test, so
    // whole-list comparisons see only that test's messages.
    QStringList m_mensagens;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("script"));
        // The hook answers true to each message whatever its type, so no dialog has to be answered
        // while a test runs.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The hook captures this object, so it is taken out while the object still exists.
        DefineRoteiroMensagens(nullptr);
        m_banco.reset();
    }
    void init() { m_mensagens.clear(); }

    // A separator is the whole word go in either case, with blanks around it and at most a count
    // or a -- comment after it. The last three rows only begin with those letters or carry other
    // text, and must stay part of their batch. A count such as "go 5" is checked here for
    // recognition only, not for repetition.
    void separadores_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("separa");
        QTest::newRow("go") << "go" << true;
        QTest::newRow("GO") << "GO" << true;
        QTest::newRow("contagem") << "go 5" << true;
        QTest::newRow("comentario") << "Go -- fim do bloco" << true;
        QTest::newRow("brancos") << "  GO  " << true;
        QTest::newRow("goto") << "GOTO fim" << false;
        QTest::newRow("governo") << "governo := 1;" << false;
        QTest::newRow("go com texto") << "go away" << false;
    }
    void separadores()
    {
        QFETCH(QString, linha);
        QFETCH(bool, separa);
        QCOMPARE(EhSeparador(linha), separa);
    }

    void lotes()
    {
        // No separator: one batch after the last line.
        QCOMPARE(SeparaLotes({QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2;")}).size(), 1);
        // Two separators in a row send nothing between them; a final separator nothing after it.
        const QVector<TLote> l = SeparaLotes({QStringLiteral("SELECT 1"), QStringLiteral("go"), QStringLiteral("GO"),
                                              QString(), QStringLiteral("BEGIN"), QStringLiteral("GOTO x"),
                                              QStringLiteral("END"), QStringLiteral("go")});
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[1].Linha, 5);
        QCOMPARE(l[1].Linhas, QStringList({QStringLiteral("BEGIN"), QStringLiteral("GOTO x"), QStringLiteral("END")}));
    }

    void loteComFalhaListadoEOsOutrosRodam()
    {
        const QString script = QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Pauta (CdPauta INTEGER PRIMARY KEY)\n"
            "go\n"
            "INSERT INTO NaoExiste VALUES (1)\n"
            "go\n"
            "CREATE OR REPLACE FUNCTION fn_governo() RETURNS integer LANGUAGE plpgsql AS $$\n"
            "DECLARE\n"
            "governo integer := 2;\n"
            "BEGIN\n"
            "  RETURN governo;\n"
            "END $$\n"
            "go\n"
            "INSERT INTO Pauta VALUES (fn_governo())\n");
        const TResultadoScript r = ExecutaLotes(SeparaLotes(script.split('\n')));
        // Executados counts the batches that succeeded, while the summary's "4 lote(s)" counts
        // those three plus the failed one.
        QCOMPARE(r.Executados, 3);
        QCOMPARE(r.Falhas.size(), 1);
        QCOMPARE(r.Falhas[0].Linha, 3);
        QCOMPARE(r.Falhas[0].PrimeiraLinha, QStringLiteral("INSERT INTO NaoExiste VALUES (1)"));
        // The server folds unquoted names to lower case, so its message says naoexiste.
        QVERIFY(r.Falhas[0].Mensagem.contains(QStringLiteral("naoexiste")));
        // The value 2 comes out of fn_governo, so it proves that the function arrived whole and
        // that the batch after it ran.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdPauta FROM Pauta")).toInt(), 2);
        QVERIFY(r.Resumo().startsWith(QStringLiteral("4 lote(s) executado(s), 1 com falha.")));
    }

    // Inside a failed transaction PostgreSQL refuses further statements until it ends, and COMMIT
    // then rolls back without an error. In "falha no meio" the failures are therefore NaoExiste
    // and the insert of 3, and only 10, sent after COMMIT, stays. Several statements in one batch
    // without BEGIN form one transaction, so in the last row 5 is undone with the failing insert.
    void transacaoDoScriptComFalhaNaoGravaNada_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("ficou");        // rows of Lancto afterwards
        QTest::addColumn<int>("falhas");
        QTest::addColumn<int>("naoExecutados");
        QTest::addColumn<bool>("mesmaSessao");     // the link was not dropped
        QTest::addColumn<QString>("noResumo");
        QTest::newRow("falha no meio") << QStringLiteral(
            "BEGIN\ngo\nINSERT INTO Lancto VALUES (1)\ngo\nINSERT INTO NaoExiste VALUES (2)\ngo\n"
            "INSERT INTO Lancto VALUES (3)\ngo\nCOMMIT\ngo\nINSERT INTO Lancto VALUES (10)")
                                       << QStringLiteral("10") << 2 << 0 << true << QStringLiteral("desfeita");
        // The duplicate key stops the batch before its COMMIT, leaving the session in a failed
        // transaction. The insert of 10 is refused there as the second failure, and nothing is
        // kept.
        QTest::newRow("num lote só") << QStringLiteral(
            "BEGIN; INSERT INTO Lancto VALUES (1); INSERT INTO Lancto VALUES (1); COMMIT;\ngo\nINSERT INTO Lancto VALUES (10)")
                                     << QString() << 2 << 0 << true << QStringLiteral("desfeita");
        // Both batches succeed, yet the result is not Ok: a transaction still open at the end is
        // rolled back and the summary says so.
        QTest::newRow("sem COMMIT") << QStringLiteral("BEGIN\ngo\nINSERT INTO Lancto VALUES (1)")
                                    << QString() << 0 << 0 << true << QStringLiteral("desfeita");
        // The session ends its own server process, which counts as one failure. The two batches
        // left, the insert of 3 and COMMIT, are not sent: run on a new session they would act
        // outside the lost transaction.
        QTest::newRow("queda da ligação") << QStringLiteral(
            "BEGIN\ngo\nINSERT INTO Lancto VALUES (1)\ngo\nSELECT pg_terminate_backend(pg_backend_pid())\ngo\n"
            "INSERT INTO Lancto VALUES (3)\ngo\nCOMMIT")
                                          << QString() << 1 << 2 << false << QStringLiteral("desfeita");
        // The driver tells only the first statement's outcome; a later one's
        // failure is still reported.
        QTest::newRow("vários comandos num lote") << QStringLiteral(
            "INSERT INTO Lancto VALUES (5); INSERT INTO NaoExiste VALUES (1)\ngo\nINSERT INTO Lancto VALUES (10)")
                                                  << QStringLiteral("10") << 1 << 0 << true << QStringLiteral("naoexiste");
    }
    void transacaoDoScriptComFalhaNaoGravaNada()
    {
        QFETCH(QString, script);
        QFETCH(QString, ficou);
        QFETCH(int, falhas);
        QFETCH(int, naoExecutados);
        QFETCH(bool, mesmaSessao);
        QFETCH(QString, noResumo);
        Executa(QStringLiteral("CREATE TABLE Lancto (CdLancto INTEGER PRIMARY KEY)"));
        TConexao sessao(QStringLiteral("sessao_script"), TConexao::TPapel::Auxiliar);
        sessao.DefineGancho(m_banco->Conexao().GanchoConexao());
        // The server process number identifies the session; a different number after the run means
        // that the connection was opened again.
        const int pid = ValorUnico(QStringLiteral("SELECT pg_backend_pid()"), {}, &sessao).toInt();

        const TResultadoScript r = ExecutaLotes(SeparaLotes(script.split('\n')), &sessao);
        QCOMPARE(r.Falhas.size(), falhas);
        QCOMPARE(r.NaoExecutados, naoExecutados);
        QVERIFY(!r.Ok());
        // string_agg over no rows gives NULL, which reads as an empty string and so equals the
        // QString() of the rows that expect nothing kept.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdLancto::text, ',' ORDER BY CdLancto) FROM Lancto")).toString(), ficou);
        // The session is usable at once, out of any transaction.
        QCOMPARE(sessao.EstadoTransacao(), TEstadoTransacao::Fora);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT pg_backend_pid()"), {}, &sessao).toInt() == pid, mesmaSessao);
        // Written through the script's session and read back through the default connection, so
        // the row counts only if it was committed.
        Executa(QStringLiteral("INSERT INTO Lancto VALUES (99)"), {}, &sessao);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Lancto WHERE CdLancto = 99")).toInt(), 1);
        const QString resumo = r.Resumo();
        QVERIFY2(resumo.contains(noResumo), qPrintable(resumo));
        // The function runs once per data row and creates the table each time, so it must be gone
        // before the next row.
        Executa(QStringLiteral("DROP TABLE Lancto"));
    }

    void scriptRodaNumaSessaoPropria()
    {
        // A script that changes its session changes nothing of the program's
        // connection: values bound there keep their quoting.
        Executa(QStringLiteral("CREATE TABLE Anotacao (CdAnotacao INTEGER PRIMARY KEY, DsAnotacao VARCHAR(100))"));
        TScriptExecutor janela(nullptr, &m_banco->Conexao());
        // The three batches share one session: the second changes search_path, which is why the
        // third has to name the schema public. The table records the process number and the
        // timeout as the script saw them.
        janela.MemoScript->setPlainText(QStringLiteral(
            "SET standard_conforming_strings = off\ngo\nSET search_path = pg_catalog\ngo\n"
            "CREATE TABLE public.SessaoScript AS SELECT pg_backend_pid() AS Pid, current_setting('statement_timeout') AS Limite"));
        janela.btnExecutar->click();
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("3 lote(s) executado(s), 0 com falha.")});
        QVERIFY(ValorUnico(QStringLiteral("SELECT Pid FROM SessaoScript")).toInt() !=
                ValorUnico(QStringLiteral("SELECT pg_backend_pid()")).toInt());
        // Zero means no time limit, so a long script is not cut short by the limit of the
        // program's own connection.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT Limite FROM SessaoScript")).toString(), QStringLiteral("0"));
        QCOMPARE(ValorUnico(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
        // With standard_conforming_strings off, the backslash would escape the quote after it and
        // the literal would end elsewhere. Reading the text back unchanged shows that the script's
        // SET did not reach this connection.
        const QString valor = QStringLiteral("\\'); DROP TABLE Anotacao; --");
        Executa(QStringLiteral("INSERT INTO Anotacao VALUES (1, :Ds)"), {{QStringLiteral("Ds"), valor}});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsAnotacao FROM Anotacao")).toString(), valor);
        Executa(QStringLiteral("DROP TABLE SessaoScript, Anotacao"));
    }

    void janela()
    {
        TScriptExecutor janela(nullptr, &m_banco->Conexao());
        QCOMPARE(janela.windowTitle(), QStringLiteral("Executor de Scripts SQL"));
        janela.btnExecutar->click();
        // With nothing in the memo the button falls back on a file, and the empty file name is
        // reported instead of a batch count.
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Erro ao utilizar arquivo \"\".")});
        m_mensagens.clear();
        janela.MemoScript->setPlainText(QStringLiteral("SELECT 1\ngo\nSELECT 2"));
        janela.btnExecutar->click();
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("2 lote(s) executado(s), 0 com falha.")});
        QVERIFY(janela.btnFechar->isEnabled());
        // A build may come without system scripts, so loading them is checked only when there are
        // some.
        if (!ScriptsDoSistema().isEmpty()) {
            janela.CarregaScriptsDoSistema();
            QVERIFY(!janela.MemoScript->toPlainText().isEmpty());
        }
    }

    void manutencaoDosIndices()
    {
        // In SQL the doubled quote stands for one quote, so the name holds a blank and a quote.
        // Reindexing works on it only if the name is quoted again in the command, while the
        // callback gets it plain.
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Tabela \"\"Estranha\" (Cd INTEGER PRIMARY KEY)"));
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Comum (Cd INTEGER PRIMARY KEY, Ds VARCHAR(10))"));
        Executa(QStringLiteral("CREATE INDEX IF NOT EXISTS iComum ON Comum (Ds)"));
        QStringList vistas;
        QStringList limites;
        // With a null connection the work runs on the default one; the callback queries that same
        // connection and so sees the timeout in force during the run.
        const TResultadoManutencao r = ReindexaTabelas(nullptr, [&](const TTabelaMantida &t, int feitas, int total) {
            vistas << QStringLiteral("%1/%2 %3").arg(feitas).arg(total).arg(t.Tabela);
            limites << ValorUnico(QStringLiteral("SHOW statement_timeout")).toString();
        });
        // Without the statement timeout while it runs, with it afterwards.
        QCOMPARE(limites, QStringList(3, QStringLiteral("0")));
        QCOMPARE(ValorUnico(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("5min"));
        QCOMPARE(r.Falhas(), 0);
        QVERIFY(vistas.contains(QStringLiteral("1/3 Tabela \"Estranha")));
        // The tables are the two created here and Pauta, which loteComFalhaListadoEOsOutrosRodam
        // leaves in the database. A further table left by an earlier test would change this number
        // and the "1/3" above.
        QCOMPARE(vistas.size(), 3);
        // A VACUUM error is kept apart from the per-table failures, so it needs its own check.
        QVERIFY(r.ErroVacuum.isEmpty());
    }
};

QTEST_MAIN(TestUScriptExecutor)
#include "tst_UScriptExecutor.moc"
