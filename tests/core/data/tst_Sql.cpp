// Statements, transactions, procedure calls and errors on a real server.

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "support/BancoTeste.h"

#include <QTest>
#include <memory>

// Runs statements on a PostgreSQL test database and checks bound values, server errors, nested
// transactions, procedure calls and recovery from a lost session. initTestCase builds the table
// and its two functions once, and init empties the table before each test, so a test inserts the
// keys it needs. Calls without a connection argument share the current connection, so an open
// transaction or a changed setting would reach the next test. To end that shared session, the
// tests open a second connection and pass it explicitly.
class TestSql : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

    // Runs on the current connection, so it would also count rows that an open transaction there
    // has not committed.
    static int Conta() { return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Itens")).toInt(); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("sql"));
        // PostgreSQL folds the unquoted table name and calls the key's index itens_pkey, the name
        // erroDoServidorComSeuTexto looks for.
        Executa(QStringLiteral("CREATE TABLE Itens (CdItem INTEGER PRIMARY KEY, DsItem VARCHAR(40), VlItem NUMERIC(19,4))"));
        // The two OUT parameters come back as one row. COALESCE makes the total 0 instead of null
        // when no item reaches p_cdinicial.
        Executa(QStringLiteral(
            "CREATE FUNCTION SPSomaItens(p_cdinicial INTEGER, p_fator NUMERIC, OUT p_vltotal NUMERIC, OUT p_qtitens INTEGER) "
            "LANGUAGE sql AS $$ SELECT COALESCE(SUM(VlItem), 0) * p_fator, COUNT(*)::int FROM Itens WHERE CdItem >= p_cdinicial $$"));
        // ILIKE ignores case, and the order by CdItem settles which row comes first;
        // procedimentoComParametrosArroba relies on both.
        Executa(QStringLiteral(
            "CREATE FUNCTION SPListaItens(p_dsfiltro VARCHAR) RETURNS SETOF Itens "
            "LANGUAGE sql AS $$ SELECT * FROM Itens WHERE DsItem ILIKE p_dsfiltro ORDER BY CdItem $$"));
    }
    void cleanupTestCase() { m_banco.reset(); }
    // Qt Test calls init before each test function, so keys such as 1 can be used again without a
    // duplicate.
    void init() { Executa(QStringLiteral("DELETE FROM Itens")); }

    void parametrosSaoValoresNaoTexto()
    {
        // Pasted into the statement, the quote would end the literal and the rest would run as
        // SQL; bound, it must come back character for character.
        const QString malicioso = QStringLiteral("x'); DROP TABLE Itens; --");
        // The names are given as "cd" and "DS" for :Cd and :Ds, so this also needs parameter names
        // to match whatever their case.
        Executa(QStringLiteral("INSERT INTO Itens (CdItem, DsItem, VlItem) VALUES (:Cd, :Ds, :Vl)"),
                {{QStringLiteral("cd"), 1}, {QStringLiteral("DS"), malicioso},
                 {QStringLiteral("Vl"), QVariant::fromValue(*Moeda::DeTexto("0.0001"))}});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsItem FROM Itens")).toString(), malicioso);
        // 0.0001 is the smallest step of NUMERIC(19,4); losing one decimal place on the way would
        // turn it into zero.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlItem FROM Itens")).toString(), QStringLiteral("0.0001"));
        // Code lists are bound as an integer array.
        Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (2), (3)"));
        // Items 1, 2 and 3 exist and the list holds 1 and 3, hence 2. The cast directly after
        // :lista also requires the parameter name to end at the double colon.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Itens WHERE CdItem = ANY(:lista::int[])"),
                            {{QStringLiteral("lista"), QVariantList{1, 3}}}).toInt(), 2);
        // The conversion itself must throw on a list element that is not an integer, before there
        // is a statement to send.
        QVERIFY_THROWS_EXCEPTION(EErro, ValorParaBanco(QVariantList{1, QStringLiteral("1) OR (1=1")}));
    }

    void erroDoServidorComSeuTexto()
    {
        Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)"));
        try {
            // The second insert of key 1 has to throw; if it returns, QFAIL ends the test.
            Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)"));
            QFAIL("chave duplicada aceita");
        } catch (const EErroBanco &e) {
            // 23505 is PostgreSQL's state code for a unique violation. Unlike the message, it does
            // not change with the server's language.
            QCOMPARE(e.CodigoEstado(), QStringLiteral("23505"));
            QVERIFY2(e.Mensagem().contains(QStringLiteral("itens_pkey")), qPrintable(e.Mensagem()));
        }
    }

    void transacaoDesfazSemConfirmar()
    {
        {
            // The block ends without Confirma, so the destructor of t has to roll the insert back
            // before Conta runs.
            TTransacao t;
            Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)"));
        }
        QCOMPARE(Conta(), 0);
        {
            // Key 1 belongs to the outer transaction, both inserts of key 2 to the inner one.
            // After the inner failure and the insert of 3, the outer commit must leave "1,3".
            TTransacao externa;
            Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)"));
            try {
                // The duplicate key throws past Confirma, and interna is destroyed before the
                // catch is entered. Its rollback has to be done by then: PostgreSQL refuses
                // further statements in a failed transaction until it is rolled back, at least to
                // a savepoint, so the insert of 3 would fail too.
                TTransacao interna;
                Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (2)"));
                Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (2)"));  // fails
                interna.Confirma();
            } catch (const EErroBanco &) {
            }
            // The inner failure undid only its own part; the outer one goes on.
            Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (3)"));
            externa.Confirma();
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdItem::text, ',' ORDER BY CdItem) FROM Itens")).toString(),
                 QStringLiteral("1,3"));
        // Each nested object must take its level off again, whether it ended by Confirma or by an
        // exception; a leftover level would make later statements look as if they were inside a
        // transaction.
        QCOMPARE(ConexaoAtual().ProfundidadeTransacao, 0);
    }

    void procedimentoComParametrosArroba()
    {
        Executa(QStringLiteral("INSERT INTO Itens (CdItem, DsItem, VlItem) VALUES (1, 'Arroz', 1.5), (2, 'Feijão', 2.25), (3, 'arroz integral', 10)"));
        TStoredProc sp;
        sp.ProcedureName = QStringLiteral("SPSomaItens");
        // The parameter is set as @CdInicial while the function declares p_cdinicial, so the call
        // has to bridge both the prefix and the case.
        sp.SetParam(QStringLiteral("@CdInicial"), 2);
        sp.SetParam(QStringLiteral("@Fator"), QVariant::fromValue(*Moeda::DeTexto("0.5")));
        sp.ExecProc();
        // Items 2 and 3 qualify: (2.25 + 10) * 0.5 = 6.125. The third decimal shows that the
        // result is not rounded to cents.
        QCOMPARE(Moeda::DeVariant(sp.Param(QStringLiteral("@VlTotal"))).ParaTexto(), QStringLiteral("6.125"));
        QCOMPARE(sp.Param(QStringLiteral("@QtItens")).toInt(), 2);

        TStoredProc lista;
        lista.ProcedureName = QStringLiteral("SPListaItens");
        // The pattern matches 'Arroz' and 'arroz integral' but not 'Feijão'. Item 1 comes first,
        // so the current record after Open must hold 1.5.
        lista.SetParam(QStringLiteral("@DsFiltro"), QStringLiteral("arroz%"));
        lista.Open();
        QCOMPARE(lista.RecordCount(), 2);
        QCOMPARE(lista.FieldByName(QStringLiteral("VlItem")).AsMoeda(), *Moeda::DeTexto("1.5"));

        TStoredProc inexistente;
        inexistente.ProcedureName = QStringLiteral("SPNaoExiste");
        // An unknown function is the server's own error, hence EErroBanco. The name with SQL in
        // it, set next, only has to raise the more general EErro, so a refusal before the server
        // is reached also counts.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, inexistente.ExecProc());
        inexistente.ProcedureName = QStringLiteral("x(); DROP TABLE Itens; --");
        QVERIFY_THROWS_EXCEPTION(EErro, inexistente.ExecProc());
    }

    void reconectaDepoisDeQueda()
    {
        // The backend's process id identifies the session: a different one later means a new
        // connection.
        const int pid = ValorUnico(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        {
            TConexao admin(QStringLiteral("derruba"));
            admin.DefineGancho([] { return TBancoTeste::ParametrosServidor(); });
            // The statement runs on admin, so the session that issues the kill is not the one that
            // dies.
            Executa(QStringLiteral("SELECT pg_terminate_backend(:pid)"), {{QStringLiteral("pid"), pid}}, &admin);
        }
        // The statement that meets the dead link fails with a message; the
        // next one reconnects through the connect hook.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("SELECT 1")));
        QVERIFY(ValorUnico(QStringLiteral("SELECT pg_backend_pid()")).toInt() != pid);
        // Session settings die with the session. Finding them here shows that they are applied on
        // every connect and not just on the first.
        QCOMPARE(ValorUnico(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("5min"));
        QCOMPARE(ValorUnico(QStringLiteral("SHOW application_name")).toString(), QStringLiteral("Korvane_05.09.2016"));
        // The server's default compiles browse pages under row security for seconds.
        QCOMPARE(ValorUnico(QStringLiteral("SHOW jit")).toString(), QStringLiteral("off"));
    }

    // A connection of the same database that kills a session.
    static void Derruba(int pid)
    {
        TConexao admin(QStringLiteral("derruba"), TConexao::TPapel::Auxiliar);
        admin.DefineGancho([] { return TBancoTeste::ParametrosServidor(); });
        // The victim's pid must be read on its own connection beforehand; asked for here,
        // pg_backend_pid() would name the admin session. In Derruba(Pid()) the argument is
        // evaluated first, on the current connection.
        Executa(QStringLiteral("SELECT pg_terminate_backend(:pid)"), {{QStringLiteral("pid"), pid}}, &admin);
    }
    // Qt Test takes private slots as tests only if they return void and have no parameters, so
    // this helper and Derruba are not run as tests.
    static int Pid() { return ValorUnico(QStringLiteral("SELECT pg_backend_pid()")).toInt(); }

    void falhaNaTransacaoNaoDerrubaALigacao()
    {
        // A failed statement leaves the session's transaction aborted; that is
        // no lost link, and the transaction stays for its owner to end.
        const int pid = Pid();
        // A plain BEGIN is used instead of TTransacao, so no object rolls back on the error and
        // the aborted state can be observed.
        Executa(QStringLiteral("BEGIN"));
        Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)"));
        QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)")));
        QVERIFY(ConexaoAtual().Conectado());
        // The state has to come from the live session: still connected, but refusing work until
        // the ROLLBACK below.
        QCOMPARE(ConexaoAtual().EstadoTransacao(), TEstadoTransacao::ComErro);
        Executa(QStringLiteral("ROLLBACK"));
        // The same pid shows that the error did not cause a reconnect, which would also have
        // emptied the table and hidden the mistake.
        QCOMPARE(Pid(), pid);
        QCOMPARE(Conta(), 0);
    }

    void quedaDentroDaTransacaoNaoGravaAosPedacos()
    {
        // This row is committed before the transaction starts, so it is the one that must survive
        // the loss.
        Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (1)"));
        {
            TTransacao t;
            Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (2)"));
            // The server discards the uncommitted item 2 along with the killed session.
            Derruba(Pid());
            try {
                Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (3)"));
                QFAIL("comando aceito numa ligação que caiu");
            } catch (const EErroBanco &e) {
                // A lost link can show as one of the state codes EstadoDeQueda accepts or simply
                // as a closed connection; either will do.
                QVERIFY2(TConexao::EstadoDeQueda(e.CodigoEstado()) || !ConexaoAtual().Conectado(), qPrintable(e.Mensagem()));
            }
            // The rest of the transaction does not reconnect and commit on its own.
            QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("INSERT INTO Itens (CdItem) VALUES (4)")));
            try {
                // With nothing left to commit, Confirma must throw. Returning normally would tell
                // the caller that items 2 to 4 were stored.
                t.Confirma();
                QFAIL("transação perdida dada como gravada");
            } catch (const EErroBanco &e) {
                QVERIFY(e.Mensagem().contains(QStringLiteral("caiu durante uma transação")));
            }
        }
        // Once t is gone the level is back at zero, and the query after it can reconnect. It finds
        // only "1": had item 3 or 4 run on a new session, it would have been committed by itself.
        QCOMPARE(ConexaoAtual().ProfundidadeTransacao, 0);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdItem::text, ',') FROM Itens")).toString(), QStringLiteral("1"));
    }

    void textoComNulRecusado()
    {
        // QString can hold a NUL in the middle, but a C string ends there, so a plain conversion
        // would cut the value down to "abc".
        const QString comNul = QStringLiteral("abc") + QChar(0) + QStringLiteral("'); DELETE FROM Itens; --");
        Executa(QStringLiteral("INSERT INTO Itens (CdItem, DsItem) VALUES (1, 'fica')"));
        try {
            Executa(QStringLiteral("INSERT INTO Itens (CdItem, DsItem) VALUES (2, :Ds)"), {{QStringLiteral("Ds"), comNul}});
            QFAIL("texto com NUL aceito");
        } catch (const EErroBanco &) {
            // EErroBanco is caught before the broader EErro to tell the two apart: an error from
            // the server would mean that the text had already been sent.
            QFAIL("recusado pelo servidor, não antes");
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("O texto informado contém um caractere nulo (NUL), que o banco de dados "
                                                  "não aceita. Retire-o e tente novamente."));
        }
        // Item 2 is absent, so the refused value was not stored in a shortened form either.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdItem || DsItem, ',') FROM Itens")).toString(), QStringLiteral("1fica"));
    }

    void aspasDosValoresNaoDependemDaSessao()
    {
        // A session that turned standard_conforming_strings off would read the
        // driver's quoting of a backslash differently.
        const QStringList valores = {QStringLiteral("\\'); DROP TABLE Itens; --"), QStringLiteral("C:\\pasta\\"),
                                     QStringLiteral("\\"), QStringLiteral("a\\'b")};
        for (const char *modo : {"on", "off"}) {
            Executa(QStringLiteral("DELETE FROM Itens"));
            Executa(QStringLiteral("SET standard_conforming_strings = %1").arg(QLatin1String(modo)));
            // The index serves as key, so row i is compared with valores[i] below.
            for (int i = 0; i < valores.size(); ++i)
                Executa(QStringLiteral("INSERT INTO Itens (CdItem, DsItem) VALUES (:Cd, :Ds)"),
                        {{QStringLiteral("Cd"), i}, {QStringLiteral("Ds"), valores[i]}});
            for (int i = 0; i < valores.size(); ++i)
                QCOMPARE(ValorUnico(QStringLiteral("SELECT DsItem FROM Itens WHERE CdItem = :Cd"), {{QStringLiteral("Cd"), i}}).toString(),
                         valores[i]);
            // The "off" pass must end with "on" as well, although this test does not set it back
            // itself: the data layer has to.
            QCOMPARE(ValorUnico(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
        }
    }

    void semTempoLimiteMesmoDepoisDeReconectar()
    {
        QCOMPARE(ValorUnico(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("5min"));
        {
            // Lifts the limit while it is in scope; in PostgreSQL a statement_timeout of 0 means
            // no limit.
            TSemTempoLimite semLimite(ConexaoAtual());
            QCOMPARE(ValorUnico(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("0"));
            // The session that got the 0 is killed here. The next one would normally start at
            // 5min, so reading 0 again shows that the lifted limit follows the connection object
            // and not the session.
            Derruba(Pid());
            QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("SELECT 1")));
            QCOMPARE(ValorUnico(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("0"));
        }
        // The scope has ended, and the normal limit must hold on the new session, not on the one
        // where it was lifted.
        QCOMPARE(ValorUnico(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("5min"));
        QCOMPARE(ValorUnico(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    }

    void senhaErradaRecusada()
    {
        TParametrosConexao p = m_banco->Parametros();
        p.Servidor = QStringLiteral("127.0.0.1");
        TConexao outra(QStringLiteral("senha"));
        // Captured by reference, so the password changed further down is what the next connect
        // uses.
        outra.DefineGancho([&p] { return p; });
        // The right password must work first; otherwise the refusal at the end could come from the
        // address or the user.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT 1"), {}, &outra).toInt(), 1);
        // An open connection would not authenticate again, so it has to be closed before the wrong
        // password can matter.
        outra.Fecha();
        p.Senha = QStringLiteral("errada");
        QVERIFY_THROWS_EXCEPTION(EErroBanco, outra.Banco());
    }
};

QTEST_GUILESS_MAIN(TestSql)
#include "tst_Sql.moc"
