// Database side of the shared routines, on a real server.

#include "UMensagens.h"
#include "URotinasBanco.h"
#include "data/Conexao.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "schema/UScriptExecutor.h"
#include "support/BancoTeste.h"

#include <QProcess>
#include <QTest>
#include <memory>

namespace {
// Worker mode: this same program, started with KORVANE_TRABALHADOR set,
// inserts rows through ProximoCodigo on its own connection.
int Trabalhador(int argc, char **argv)
{
    // The parent passes the database name as argument 1 and the number of rows as argument 2;
    // argument 0 is the program itself.
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    TConexao conexao;
    TParametrosConexao p = TBancoTeste::ParametrosServidor();
    p.Banco = a.value(1);
    // The hook hands back a copy of the server parameters in which just the database was replaced.
    // It captures p by value, so it does not depend on this local variable.
    conexao.DefineGancho([p] { return p; });
    const int quantidade = a.value(2).toInt();
    try {
        TTabela tab;
        tab.TableName = QStringLiteral("Chaves");
        // A condition no row meets: the table opens empty, however many keys the other workers
        // have inserted by then.
        tab.Filter = QStringLiteral("1 = 0");
        // The key is drawn during Post and not at Append, which keeps the draw close to the
        // insert. ProximoCodigo refuses to work outside a transaction and none is opened here, so
        // the worker relies on Post calling this hook inside its own.
        tab.BeforePost = [](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("CdChave")).SetValue(ProximoCodigo(QStringLiteral("Chaves"), QStringLiteral("CdChave")));
        };
        tab.Open();
        for (int i = 0; i < quantidade; ++i) {
            tab.Append();
            // The process id marks which worker wrote the row; the parent counts the distinct
            // values.
            tab.FieldByName(QStringLiteral("DsOrigem")).SetValue(QString::number(app.applicationPid()));
            tab.Post();
        }
    } catch (const std::exception &e) {
        // The parent forwards this error channel to its own, so the reason shows in the test
        // output, while exit code 1 fails its comparison with 0.
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
} // namespace

// Qt Test runs the slots in the order they are declared, over one database created in
// initTestCase. Rows pass from one test to the next unless a test deletes them: chaveEstrangeira,
// for instance, references the Chaves table as existenciaEContagem left it. Keep that in mind when
// moving or adding a slot.
class TestURotinasBanco : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("rotinasbanco"));
        Executa(QStringLiteral("CREATE TABLE Chaves (CdChave INTEGER PRIMARY KEY, DsOrigem VARCHAR(20), CdGrupo INTEGER)"));
        Executa(QStringLiteral("CREATE TABLE Telas (CdTela INTEGER PRIMARY KEY, DsTelaInterno VARCHAR(50))"));
        // The composite key allows one row per user and screen, so saving an index a second time
        // has to update the row instead of adding another.
        Executa(QStringLiteral("CREATE TABLE UsuariosTelas (CdUsuario INTEGER, CdTela INTEGER, DsIndicePK VARCHAR(50), "
                               "DsIndiceAtual VARCHAR(50), PRIMARY KEY (CdUsuario, CdTela))"));
        // The one registered screen. indiceTela also uses a name that is absent here on purpose.
        Executa(QStringLiteral("INSERT INTO Telas VALUES (1, 'BrwClientes')"));
        // The server's key draw, as the upgrade installs it.
        const TResultadoScript r =
            ExecutaLotes(SeparaLotes(TextoScript(QStringLiteral(":/sql/015_proximo_codigo.sql")).split(QLatin1Char('\n'))));
        // A failure in initTestCase makes Qt Test skip the tests, which could not draw keys
        // without this script.
        QVERIFY2(r.Ok(), qPrintable(r.Resumo()));
    }
    void cleanupTestCase() { m_banco.reset(); }

    void proximoCodigo()
    {
        Executa(QStringLiteral("DELETE FROM Chaves"));
        TTransacao transacao;
        // With no rows the first key is 1.
        QCOMPARE(ProximoCodigo(QStringLiteral("Chaves"), QStringLiteral("CdChave")), 1);
        Executa(QStringLiteral("INSERT INTO Chaves VALUES (41, 'a', 1), (7, 'b', 2)"));
        // The largest key is 41, so the next is 42. Table and column come in another letter case
        // and must still be found.
        QCOMPARE(ProximoCodigo(QStringLiteral("chaves"), QStringLiteral("CDCHAVE")), 42);
        // The count runs inside the group: group 2 holds just key 7, giving 8 although the table
        // goes up to 41. Group 3 has no rows and starts at 1.
        QCOMPARE(ProximoItem(QStringLiteral("Chaves"), QStringLiteral("CdChave"), QStringLiteral("CdGrupo"), 2), 8);
        QCOMPARE(ProximoItem(QStringLiteral("Chaves"), QStringLiteral("CdChave"), QStringLiteral("CdGrupo"), 3), 1);
        QCOMPARE(ProximoCodigoPrevisto(QStringLiteral("Chaves"), QStringLiteral("CdChave")), 42);
        // A failure raises; answering 1 would collide with an existing key.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, ProximoCodigo(QStringLiteral("NaoExiste"), QStringLiteral("CdChave")));
        QVERIFY_THROWS_EXCEPTION(EErroBanco, ProximoCodigo(QStringLiteral("Chaves"), QStringLiteral("NaoExiste")));
        // A table name or group field that is not a plain identifier must raise an error, not
        // become part of the statement.
        QVERIFY_THROWS_EXCEPTION(EErro, ProximoCodigo(QStringLiteral("Chaves;"), QStringLiteral("CdChave")));
        QVERIFY_THROWS_EXCEPTION(EErro, ProximoItem(QStringLiteral("Chaves"), QStringLiteral("CdChave"),
                                                    QStringLiteral("CdGrupo = 2 OR TRUE"), 2));
    }

    // Outside a transaction the key's lock would end before the insert: two
    // workstations could draw the same key, so the draw is refused.
    void proximoCodigoForaDeTransacaoRecusado()
    {
        try {
            ProximoCodigo(QStringLiteral("Chaves"), QStringLiteral("CdChave"));
            QFAIL("sorteou uma chave fora da transação");
        } catch (const EErroBanco &) {
            // This handler comes before the one for EErro so that a database error counts as a
            // failure: the refusal has to happen before the server is asked.
            QFAIL("recusa esperada antes do banco");
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("O próximo código de Chaves só pode ser obtido dentro da "
                                                  "transação que grava o registro."));
        }
        // Inside the insert's transaction it holds the lock until the commit.
        TTransacao transacao;
        const int cd = ProximoCodigo(QStringLiteral("Chaves"), QStringLiteral("CdChave"));
        // Filtering by pg_backend_pid counts this session's locks alone. The count of 1 shows that
        // the lock outlives the call that drew the key.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                           "AND pid = pg_backend_pid()")).toInt(), 1);
        Executa(QStringLiteral("INSERT INTO Chaves (CdChave) VALUES (:cd)"), {{QStringLiteral("cd"), cd}});
        transacao.Confirma();
        // The commit must release the lock; one tied to the session would still be counted here.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                           "AND pid = pg_backend_pid()")).toInt(), 0);
    }

    void proximoCodigoSemColisaoEntreEstacoes()
    {
        // Starting from an empty table lets the final checks compare the largest key with the
        // number of rows.
        Executa(QStringLiteral("DELETE FROM Chaves"));
        const int estacoes = 8, porEstacao = 1000;
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int i = 0; i < estacoes; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // This variable sends main of the child process to Trabalhador instead of the tests.
            env.insert(QStringLiteral("KORVANE_TRABALHADOR"), QStringLiteral("1"));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {m_banco->NomeBanco(), QString::number(porEstacao)});
            QVERIFY(p->waitForStarted());
            processos.push_back(std::move(p));
        }
        // Waiting begins after the last worker has started, so they compete for keys. Each wait
        // lasts up to 300000 ms, five minutes.
        for (auto &p : processos) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(DISTINCT CdChave) FROM Chaves")).toInt(), estacoes * porEstacao);
        // 8 workers with 1000 rows give 8000 distinct keys; a maximum of 8000 as well means the
        // sequence 1 to 8000 has no gaps.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT MAX(CdChave) FROM Chaves")).toInt(), estacoes * porEstacao);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(DISTINCT DsOrigem) FROM Chaves")).toInt(), estacoes);
    }

    void executaSqlInformaFalha()
    {
        QVERIFY(ExecutaSQL(QStringLiteral("UPDATE Chaves SET DsOrigem = DsOrigem")));
        // The expected warning must be registered before the call. The pattern is in lower case
        // because PostgreSQL folds unquoted names.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Falha no comando.*naoexiste")));
        QVERIFY(!ExecutaSQL(QStringLiteral("UPDATE NaoExiste SET x = 1")));
    }

    void existenciaEContagem()
    {
        QVERIFY(ExisteTabela(QStringLiteral("CHAVES")));
        QVERIFY(ExisteTabela(QStringLiteral("chaves")));
        QVERIFY(!ExisteTabela(QStringLiteral("Pedidos")));
        QVERIFY(ExisteCampo(QStringLiteral("Chaves"), QStringLiteral("dsorigem")));
        QVERIFY(!ExisteCampo(QStringLiteral("Chaves"), QStringLiteral("DsNada")));
        Executa(QStringLiteral("DELETE FROM Chaves"));
        Executa(QStringLiteral("INSERT INTO Chaves VALUES (1, 'a', 1), (2, 'b', 2)"));
        QCOMPARE(ContaRegistros(QStringLiteral("Chaves")), 2);
        // A missing table counts as 0 instead of raising, and so does text that is more than a
        // table name, even though that condition would match both rows.
        QCOMPARE(ContaRegistros(QStringLiteral("NaoExiste")), 0);
        QCOMPARE(ContaRegistros(QStringLiteral("Chaves WHERE 1=1")), 0);
        QVERIFY(TamanhoBase() > 1000);
    }

    void chaveEstrangeira()
    {
        Executa(QStringLiteral("CREATE TABLE Filhos (CdFilho INTEGER PRIMARY KEY, CdChave INTEGER)"));
        QVERIFY(CriaChaveEstrangeira(QStringLiteral("Filhos"), QStringLiteral("CdChave"), QStringLiteral("Chaves")));
        // The constraint name is built from the child and parent tables and is stored in lower
        // case, so the comparison uses that form. Creating it again collides with this name and
        // returns false.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE conname = 'fk_filhos_chaves'")).toInt(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fk_filhos_chaves.*already exists")));
        QVERIFY(!CriaChaveEstrangeira(QStringLiteral("Filhos"), QStringLiteral("CdChave"), QStringLiteral("Chaves")));
    }

    void abreQueryMostraErro()
    {
        QStringList mostradas;
        // Messages go to the list instead of the screen. The lambda holds the list by reference,
        // so it has to be removed while the list still exists.
        DefineRoteiroMensagens([&](TTipoMensagem, const QString &texto) {
            mostradas << texto;
            return true;
        });
        QObject dono;
        auto *boa = new TQuery(&dono);
        boa->SQL = QStringLiteral("SELECT * FROM Chaves");
        auto *ruim = new TQuery(&dono);
        ruim->SQL = QStringLiteral("SELECT * FROM NaoExiste");
        QVERIFY(AbreQuery(*boa));
        QVERIFY(!AbreQuery(*ruim));
        QCOMPARE(mostradas.size(), 1);
        QVERIFY2(mostradas[0].contains(QStringLiteral("naoexiste")), qPrintable(mostradas[0]));
        // Closing goes through the owner: the queries are reached as its children, not passed one
        // by one.
        FechaDataSets(&dono);
        QVERIFY(!boa->Active());
        DefineRoteiroMensagens(nullptr);
    }

    void indiceTela()
    {
        QCOMPARE(LeIndiceTela(5, QStringLiteral("BrwClientes")), QString());
        GravaIndiceTela(5, QStringLiteral("BrwClientes"), QStringLiteral("CdCliente"), QStringLiteral("DsCliente"));
        // The same screen in lower case must hit the existing row: the index becomes NrCnpj and
        // the count stays at 1.
        GravaIndiceTela(5, QStringLiteral("brwclientes"), QStringLiteral("CdCliente"), QStringLiteral("NrCnpj"));
        QCOMPARE(LeIndiceTela(5, QStringLiteral("BrwClientes")), QStringLiteral("NrCnpj"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM UsuariosTelas")).toInt(), 1);
        QCOMPARE(LeIndiceTela(6, QStringLiteral("BrwClientes")), QString());
        // A screen without a row in Telas stores nothing.
        GravaIndiceTela(5, QStringLiteral("BrwNenhuma"), QStringLiteral("Cd"), QStringLiteral("Ds"));
        QCOMPARE(LeIndiceTela(5, QStringLiteral("BrwNenhuma")), QString());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM UsuariosTelas")).toInt(), 1);
    }
};

int main(int argc, char **argv)
{
    // Tested before any application object is created, because Trabalhador builds its own and a
    // process may hold just one. It also keeps the worker's arguments away from qExec, which would
    // read them as test names.
    if (qEnvironmentVariableIsSet("KORVANE_TRABALHADOR"))
        return Trabalhador(argc, argv);
    QCoreApplication app(argc, argv);
    TestURotinasBanco t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_URotinasBanco.moc"
