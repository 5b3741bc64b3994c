// Screen rights, user levels, the audit writer and the alert query of the
// parameters data module, on a real server.

#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "support/BancoTeste.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Exercises the parameters module as a logged-in user would, while a second connection, Banco(),
// prepares data and checks results. initTestCase builds the chain once: the database, then the
// login, then the module owned by that login; cleanupTestCase takes it down in reverse. The users,
// alerts and titles inserted there serve all the tests, so changing a row can alter the lists
// expected further on. Box texts go to m_mensagens and status texts to m_status, both emptied
// before each test, which lets a test prove where a failure was reported. Tests that replace a
// trigger, procedure or table undo it for those that follow.
class TestUDireitos : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TLogin> m_login;
    QStringList m_mensagens;  // boxes the user would have seen
    QStringList m_status;     // status-line texts

    // Goes through the global pointer on each call, so it is valid only between initTestCase and
    // the release of the login.
    TDMParametros &Dm() { return *DMParametros; }
    TConexao *Banco() { return &m_banco->Conexao(); }

    // Marks the end of the audit table before a write; rows with a higher CdAuditoria are then the
    // new ones. COALESCE gives 0 for an empty table, where MAX alone would be null.
    qlonglong UltimaAuditoria()
    {
        return ValorUnico(u"SELECT COALESCE(MAX(CdAuditoria), 0) FROM LogAuditoria"_s, {}, Banco()).toLongLong();
    }

private slots:
    void initTestCase()
    {
        // Sends the standard settings locations to test folders. It comes before the login is
        // created, so that the user's own settings are not touched.
        QStandardPaths::setTestModeEnabled(true);
        m_banco = std::make_unique<TBancoTeste>(u"direitos"_s);
        m_banco->AplicaUpgrade();
        m_login = std::make_unique<TLogin>();
        const TParametrosConexao p = m_banco->Parametros();
        // The connection parameters are copied into the function, because p is local and the login
        // keeps the function after this method returns.
        m_login->ADOConexao.DefineGancho([p] { return p; });
        // Differs on purpose from the database user, so that gravarAuditoria can tell which of the
        // two names was stored.
        m_login->DsUsuario = u"auditor"_s;
        m_login->CdUsuario = 31;
        new TDMParametros(m_login.get());  // freed by the login, as in the program
        QVERIFY(DMParametros);
        Dm().OnMensagemStatus = [this](const QString &t) { m_status << t; };
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });

        TConexao *c = Banco();
        // User 31 is the one logged in and receives alert 701. The last column covers levels 0 to
        // 3 and NULL for tipoContraSenha.
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES "
                "(31, 'Destino', 2), (32, 'Origem', 1), (33, 'Maria', 0), (34, 'Nulo', NULL), (35, 'Terceiro', 3)"_s,
                {}, c);
        // A restriction row whose flags are all 0 still restricts.
        Executa(u"INSERT INTO RestricoesTela (CdUsuario, CdTela, InAcessar, InIncluir, InAlterar, InExcluir, "
                "InConsultar, InImprimir, InOutras) "
                "SELECT 33, CdTela, 0, 0, 0, 0, 0, 0, 0 FROM Telas WHERE DsTelaInterno = 'BrwClientes'"_s,
                {}, c);

        // Alerts of user 31, and titles around the 0.01 threshold and today.
        Executa(u"INSERT INTO Fornecedores (CdFornecedor, DsFornecedor) VALUES (501, 'Fornecedor A')"_s, {}, c);
        Executa(u"INSERT INTO Clientes (CdCliente, DsCliente) VALUES (601, 'Cliente B')"_s, {}, c);
        // Only 701 should be listed for user 31: 702 is already closed by its DtBaixa and 703 is
        // addressed to user 33.
        Executa(u"INSERT INTO Alertas (CdAlerta, DtAlerta, CdUsuarioOrigem, CdUsuarioDestino, DsProcesso, DtBaixa) VALUES "
                "(701, CURRENT_DATE - 2, 32, 31, 'Proc 701', NULL), "
                "(702, CURRENT_DATE - 1, 32, 31, 'Baixado', LOCALTIMESTAMP), "
                "(703, CURRENT_DATE - 1, 32, 33, 'De outro', NULL)"_s,
                {}, c);
        // A supplier makes a title payable and a customer makes it receivable. An amount must be
        // above 0.01, so 801, 902 and 903 drop out while 802, with 0.02 and due today, stays.
        // DtProrrogacao takes the place of the due date: 804 counts 3 days instead of 10, and 805
        // is not due yet. 803 falls due tomorrow.
        Executa(u"INSERT INTO Titulos (CdTitulo, CdFornecedor, CdCliente, NrDocumento, DtVencimento, DtProrrogacao, VlTitulo) VALUES "
                "(801, 501, NULL, 'P801', CURRENT_DATE - 1, NULL, 0.01), "
                "(802, 501, NULL, 'P802', CURRENT_DATE, NULL, 0.02), "
                "(803, 501, NULL, 'P803', CURRENT_DATE + 1, NULL, 100), "
                "(804, 501, NULL, 'P804', CURRENT_DATE - 10, CURRENT_DATE - 3, 1234.5), "
                "(805, 501, NULL, 'P805', CURRENT_DATE - 10, CURRENT_DATE + 2, 50), "
                "(901, NULL, 601, 'R901', CURRENT_DATE - 5, NULL, 20), "
                "(902, NULL, 601, 'R902', CURRENT_DATE - 5, NULL, 0), "
                "(903, NULL, 601, 'R903', CURRENT_DATE - 5, NULL, 0.01)"_s,
                {}, c);
        // Counts attempts. PostgreSQL does not take back nextval when a statement or transaction
        // is rolled back, so even refused writes leave their mark.
        Executa(u"CREATE SEQUENCE kt_tentativas"_s, {}, c);
    }

    void cleanupTestCase()
    {
        // Removed first, because the function writes to members of this object. The login goes
        // before the database it is connected to, and frees the module with it, as the null
        // pointer confirms.
        DefineRoteiroMensagens(nullptr);
        m_login.reset();
        QVERIFY(!DMParametros);
        m_banco.reset();
    }

    void init()
    {
        m_mensagens.clear();
        m_status.clear();
    }

    // The answer is true when no restriction row matches, so an unknown user is free too. Both
    // names are compared without regard to case.
    void semRestricaoTela_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("tela");
        QTest::addColumn<bool>("livre");
        QTest::newRow("restrita") << u"Maria"_s << u"BrwClientes"_s << false;
        QTest::newRow("outra caixa") << u"MARIA"_s << u"brwCLIENTES"_s << false;
        QTest::newRow("outra tela") << u"maria"_s << u"BrwCidades"_s << true;
        QTest::newRow("outro usuario") << u"Destino"_s << u"BrwClientes"_s << true;
        QTest::newRow("usuario desconhecido") << u"ninguem"_s << u"BrwClientes"_s << true;
    }
    void semRestricaoTela()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, tela);
        QFETCH(bool, livre);
        QCOMPARE(Dm().SemRestricaoTela(usuario, tela), livre);
    }

    // A null level, an unknown user and an empty name all give 0, the same as a normal user, so
    // the caller cannot tell them apart.
    void tipoContraSenha_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<int>("nivel");
        QTest::newRow("nivel 2") << u"Destino"_s << 2;
        QTest::newRow("nivel 2, outra caixa") << u"dEsTiNo"_s << 2;
        QTest::newRow("nivel 1") << u"Origem"_s << 1;
        QTest::newRow("nivel 3") << u"Terceiro"_s << 3;
        QTest::newRow("normal") << u"Maria"_s << 0;
        QTest::newRow("nulo") << u"Nulo"_s << 0;
        QTest::newRow("desconhecido") << u"ninguem"_s << 0;
        QTest::newRow("vazio") << QString() << 0;
    }
    void tipoContraSenha()
    {
        QFETCH(QString, usuario);
        QFETCH(int, nivel);
        QCOMPARE(Dm().TipoContraSenha(usuario), nivel);
    }

    // The letters I, A and E put a word before the text, and another letter leaves the text as it
    // was. The keys of six and ten digits must be stored whole.
    void gravarAuditoria_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("inclusao") << u"42"_s << u"I"_s << u"Inclusao: Cliente X"_s;
        QTest::newRow("alteracao, seis digitos") << u"123456"_s << u"A"_s << u"Alteracao: Cliente X"_s;
        QTest::newRow("exclusao, dez digitos") << u"1234567890"_s << u"E"_s << u"Exclusao: Cliente X"_s;
        QTest::newRow("outra operacao") << u"7"_s << u"X"_s << u"Cliente X"_s;
    }
    void gravarAuditoria()
    {
        QFETCH(QString, chave);
        QFETCH(QString, operacao);
        QFETCH(QString, gravada);
        const qlonglong antes = UltimaAuditoria();
        // Returns nothing, so success is judged by one new row and by the absence of any status
        // text or box.
        Dm().GravarAuditoria(u"Clientes"_s, chave, operacao, u"Cliente X"_s);
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria WHERE CdAuditoria > :a"_s, {{u"a"_s, antes}}, Banco()).toInt(), 1);
        TQuery q;
        q.Conexao = Banco();
        q.SQL = u"SELECT * FROM LogAuditoria WHERE CdAuditoria > :a"_s;
        q.SetParam(u"a"_s, antes);
        q.Open();
        QCOMPARE(q.FieldByName(u"DsTabela"_s).AsString(), u"Clientes"_s);
        QCOMPARE(q.FieldByName(u"DsChave"_s).AsString(), chave);
        QCOMPARE(q.FieldByName(u"InOperacao"_s).AsString(), operacao);
        QCOMPARE(q.FieldByName(u"DsAuditoria"_s).AsString(), gravada);
        // The login that wrote it, not the name the program handed over.
        QCOMPARE(q.FieldByName(u"DsUsuario"_s).AsString(), ValorUnico(u"SELECT session_user::text"_s, {}, Banco()).toString());
        // The workstation's clock.
        QVERIFY(qAbs(q.FieldByName(u"DtAuditoria"_s).AsDateTime().secsTo(QDateTime::currentDateTime())) < 120);
        QVERIFY2(m_status.isEmpty(), qPrintable(m_status.join('\n')));
        QVERIFY(m_mensagens.isEmpty());
    }

    // A refused audit write: three tries, the caller's row stays (also inside
    // the caller's transaction), the failure reaches the status line and no
    // box stops the user.
    void auditoriaRecusadaNaoDesfazGravacao_data()
    {
        QTest::addColumn<bool>("emTransacao");
        QTest::addColumn<int>("cliente");
        QTest::newRow("sem transacao") << false << 611;
        QTest::newRow("na transacao do chamador") << true << 612;
    }
    void auditoriaRecusadaNaoDesfazGravacao()
    {
        QFETCH(bool, emTransacao);
        QFETCH(int, cliente);
        TConexao *c = Banco();
        // Counts the attempt first and then raises the error. The insert is undone, but the
        // sequence has already moved on.
        Executa(u"CREATE OR REPLACE FUNCTION kt_recusa_auditoria() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN PERFORM nextval('kt_tentativas'); RAISE EXCEPTION 'auditoria recusada pelo teste'; END $$"_s,
                {}, c);
        Executa(u"CREATE TRIGGER kt_recusa BEFORE INSERT ON LogAuditoria "
                "FOR EACH ROW EXECUTE FUNCTION kt_recusa_auditoria()"_s,
                {}, c);
        // The audit writer runs as the administrators' group.
        Executa(u"GRANT USAGE ON SEQUENCE kt_tentativas TO %1"_s.arg(
                    ValorUnico(u"SELECT "_s + QLatin1String(TLogin::GrupoAdministradoresSql), {}, c).toString()),
                {}, c);
        // Reading the sequence uses up a number, and so does the reading at the end, which
        // explains the - 1 there. If this one gives 1, three attempts take 2, 3 and 4 and the last
        // reading gives 5: 5 - 1 - 1 = 3.
        const qlonglong tentativasAntes = ValorUnico(u"SELECT nextval('kt_tentativas')"_s, {}, c).toLongLong();
        const qlonglong antes = UltimaAuditoria();
        {
            // The customer is inserted through the login's own connection, so in the second case
            // it belongs to the open transaction while the audit write is refused.
            TConexao *login = &m_login->ADOConexao;
            // Stays null in the case without a transaction, and the confirmation below is then
            // skipped. PostgreSQL rejects further commands after an error inside a transaction
            // unless it goes back to a savepoint, so finding the customer afterwards shows that
            // the refusal did not spoil the transaction.
            std::unique_ptr<TTransacao> t;
            if (emTransacao)
                t = std::make_unique<TTransacao>(login);
            Executa(u"INSERT INTO Clientes (CdCliente, DsCliente) VALUES (:c, 'Gravado')"_s, {{u"c"_s, cliente}}, login);
            Dm().GravarAuditoria(u"Clientes"_s, QString::number(cliente), u"I"_s, u"Gravado"_s);
            if (t)
                t->Confirma();
        }
        const qlonglong tentativas =
            ValorUnico(u"SELECT nextval('kt_tentativas')"_s, {}, c).toLongLong() - tentativasAntes - 1;
        // Dropped before the checks: a failed QCOMPARE leaves the test at once, and the trigger
        // would then refuse the audit rows of later tests.
        Executa(u"DROP TRIGGER kt_recusa ON LogAuditoria"_s, {}, c);

        QCOMPARE(tentativas, 3);
        QCOMPARE(ValorUnico(u"SELECT DsCliente FROM Clientes WHERE CdCliente = :c"_s, {{u"c"_s, cliente}}, c).toString(),
                 u"Gravado"_s);
        QCOMPARE(UltimaAuditoria(), antes);
        // Three attempts give a single text, which must carry the server's reason, the table and
        // the key so that the lost record can be identified.
        QCOMPARE(m_status.size(), 1);
        QVERIFY2(m_status[0].contains(u"auditoria recusada pelo teste"_s), qPrintable(m_status[0]));
        QVERIFY2(m_status[0].contains(u"Clientes"_s) && m_status[0].contains(QString::number(cliente)),
                 qPrintable(m_status[0]));
        QVERIFY(m_mensagens.isEmpty());
        // The connection goes on working for the caller.
        Dm().GravarAuditoria(u"Clientes"_s, QString::number(cliente), u"A"_s, u"Depois"_s);
        // With the trigger gone, the same connection writes a new audit row on the next call.
        QCOMPARE(UltimaAuditoria(), antes + 1);
    }

    // A procedure that gives no key: three tries with a 100 ms wait after
    // each, then the status line.
    void auditoriaSemChave()
    {
        TConexao *c = Banco();
        // PostgreSQL tells functions of the same name apart by their argument types, so the
        // rename, the drop and the rename back all need this list.
        const QString assinatura = u"(INTEGER, TIMESTAMP, TEXT, TEXT, TEXT, TEXT, TEXT)"_s;
        Executa(u"ALTER FUNCTION SPInsereLogAuditoria"_s + assinatura + u" RENAME TO kt_original"_s, {}, c);
        // Takes the same arguments but leaves the key at 0 and raises no error. The caller has to
        // recognise 0 as a record that was not written and try again.
        Executa(u"CREATE FUNCTION SPInsereLogAuditoria(INOUT p_cdauditoria INTEGER DEFAULT 0, "
                "p_dtauditoria TIMESTAMP DEFAULT NULL, p_dstabela TEXT DEFAULT NULL, p_dschave TEXT DEFAULT NULL, "
                "p_dsusuario TEXT DEFAULT NULL, p_inoperacao TEXT DEFAULT NULL, p_dsauditoria TEXT DEFAULT NULL) "
                "LANGUAGE plpgsql AS $$ BEGIN PERFORM nextval('kt_tentativas'); SELECT 0 INTO p_cdauditoria; END $$"_s,
                {}, c);
        // The audit writer runs as the administrators' group.
        Executa(u"GRANT USAGE ON SEQUENCE kt_tentativas TO %1"_s.arg(
                    ValorUnico(u"SELECT "_s + QLatin1String(TLogin::GrupoAdministradoresSql), {}, c).toString()),
                {}, c);
        const qlonglong tentativasAntes = ValorUnico(u"SELECT nextval('kt_tentativas')"_s, {}, c).toLongLong();
        // Started after the setup, so that only the call itself is measured.
        QElapsedTimer relogio;
        relogio.start();
        Dm().GravarAuditoria(u"Produtos"_s, u"9"_s, u"E"_s, u"Produto"_s);
        const qint64 decorrido = relogio.elapsed();
        const qlonglong tentativas =
            ValorUnico(u"SELECT nextval('kt_tentativas')"_s, {}, c).toLongLong() - tentativasAntes - 1;
        // The replacement has to go first, since two functions with the same name and argument
        // types cannot exist together. Both steps precede the checks, so a failure does not leave
        // the replacement in use.
        Executa(u"DROP FUNCTION SPInsereLogAuditoria"_s + assinatura, {}, c);
        Executa(u"ALTER FUNCTION kt_original"_s + assinatura + u" RENAME TO SPInsereLogAuditoria"_s, {}, c);

        QCOMPARE(tentativas, 3);
        // The waits are 3 x 100 ms, one after the last attempt too. Waiting only between attempts
        // would give 200 and fail here. There is no upper bound, as a slow machine may take
        // longer.
        QVERIFY2(decorrido >= 300, qPrintable(QString::number(decorrido)));
        QCOMPARE(m_status.size(), 1);
        QVERIFY(m_status[0].contains(u"Produtos"_s));
        QVERIFY(m_mensagens.isEmpty());
    }

    void alertas_data()
    {
        QTest::addColumn<bool>("mensagens");
        QTest::addColumn<bool>("pagar");
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QStringList>("linhas");  // type:key:days, in grid order
        // The message ends in a colon because it has no number of days. The titles carry the days
        // since they fell due, which is 0 for one due today.
        const QString m = u"Alerta/Mensagem:701:"_s, p4 = u"Contas a Pagar em Aberto:804:3"_s,
                      p2 = u"Contas a Pagar em Aberto:802:0"_s, r = u"Contas a Receber em Aberto:901:5"_s;
        QTest::newRow("todas desligadas") << false << false << false << QStringList();
        QTest::newRow("mensagens") << true << false << false << QStringList{m};
        QTest::newRow("a pagar") << false << true << false << QStringList{p4, p2};
        QTest::newRow("a receber") << false << false << true << QStringList{r};
        // The kinds are mixed by date, oldest first: 901 from 5 days ago, 804 from 3, message 701
        // from 2 and 802 from today.
        QTest::newRow("todas") << true << true << true << QStringList{r, p4, m, p2};
    }
    void alertas()
    {
        QFETCH(bool, mensagens);
        QFETCH(bool, pagar);
        QFETCH(bool, receber);
        QFETCH(QStringList, linhas);
        // The three switches live on the login and keep their values between tests, so each alert
        // test sets all of them before refreshing.
        m_login->InExibirAlertas1 = mensagens;
        m_login->InExibirAlertas2 = pagar;
        m_login->InExibirAlertas3 = receber;
        Dm().AtualizaAlertas();
        TQuery &q = *Dm().qAlertasMenu;
        QVERIFY(q.Active());
        QStringList obtidas;
        for (q.First(); !q.Eof(); q.Next())
            obtidas << u"%1:%2:%3"_s.arg(q.FieldByName(u"DsTipoAlerta"_s).AsString(),
                                         q.FieldByName(u"CdAlerta"_s).AsString(),
                                         q.FieldByName(u"QtDias"_s).AsString());
        QCOMPARE(obtidas, linhas);
        // The grid's model has to show the same number of rows as the query, also after a refresh
        // that leaves none.
        QCOMPARE(Dm().DSAlertasMenu->rowCount(), linhas.size());
    }

    void gradeDeAlertas()
    {
        m_login->InExibirAlertas1 = m_login->InExibirAlertas2 = m_login->InExibirAlertas3 = true;
        Dm().AtualizaAlertas();
        const TModeloAlertas &g = *Dm().DSAlertasMenu;
        QStringList titulos;
        for (int c = 0; c < g.columnCount(); ++c)
            titulos << g.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{u"Código"_s, u"Tipo Alerta"_s, u"Documento"_s, u"Vencto."_s, u"Dias"_s,
                                       u"Saldo Aberto"_s, u"Cliente / Fornecedor / Usuário de Origem"_s}));
        // Second row: the payable 804, extended to three days ago.
        const QDate vencimento = ValorUnico(u"SELECT CURRENT_DATE - 3"_s, {}, Banco()).toDate();
        // Index 1 holds 804 because all three kinds are on and the order is by date. The texts are
        // the formatted ones: 1234.5 appears as 1.234,50 and the date with two digits for the
        // year.
        QStringList linha;
        for (int c = 0; c < g.columnCount(); ++c)
            linha << g.data(g.index(1, c)).toString();
        QCOMPARE(linha, (QStringList{u"804"_s, u"Contas a Pagar em Aberto"_s, u"P804"_s,
                                     vencimento.toString(u"dd/MM/yy"_s), u"3"_s, u"1.234,50"_s, u"Fornecedor A"_s}));
        QCOMPARE(g.data(g.index(2, 5)).toString(), QString());  // a message has no balance
        QCOMPARE(g.data(g.index(2, 6)).toString(), u"Origem"_s);
        // The hidden party key stays in the dataset.
        QCOMPARE(Dm().qAlertasMenu->ValorNaLinha(1, Dm().qAlertasMenu->FieldByName(u"CdClienteFornecedor"_s).Indice()).toInt(),
                 501);
        QCOMPARE(Dm().qAlertasMenu->FieldByName(u"VlSaldo"_s).DisplayFormat, u"#,##0.00"_s);
    }

    // Every 30 s of the injected clock; a failure is told once and waits
    // longer; recovery clears the status line.
    void atualizacaoDosAlertas()
    {
        // The clock is this variable, read through the last function given to TAtualizacaoAlertas,
        // so minutes pass without waiting.
        qint64 agora = 0;
        // Tick() returns false both when it is not yet time and when the refresh fails. This
        // counter tells the two apart.
        int execucoes = 0;
        m_login->InExibirAlertas1 = true;
        m_login->InExibirAlertas2 = m_login->InExibirAlertas3 = false;
        TAtualizacaoAlertas a(
            [&] {
                ++execucoes;
                DMParametros->AtualizaAlertas();
            },
            {}, [&] { return agora; });
        // The first call refreshes at once, without waiting for an interval to pass.
        QVERIFY(a.Tick());
        QCOMPARE(execucoes, 1);
        // The limit is inclusive: 29999 ms is too early and 30000 is enough.
        agora = 29999;
        QVERIFY(!a.Tick());
        QCOMPARE(execucoes, 1);
        agora = 30000;
        QVERIFY(a.Tick());
        QCOMPARE(execucoes, 2);

        // Without the table the alert query fails on the server, which is the failure the next
        // calls have to absorb.
        Executa(u"ALTER TABLE Alertas RENAME TO kt_alertas_fora"_s, {}, Banco());
        agora = 60000;
        QVERIFY(!a.Tick());
        QCOMPARE(execucoes, 3);
        QVERIFY(a.EmPausa());
        QCOMPARE(m_status.size(), 1);
        QVERIFY2(m_status[0].startsWith(u"Alertas não atualizados: "_s) && m_status[0].contains(u"alertas"_s),
                 qPrintable(m_status[0]));
        agora = 90000;  // paused: no try at the usual interval
        QVERIFY(!a.Tick());
        QCOMPARE(execucoes, 3);
        agora = 60000 + 300000;  // tries again, fails again, says nothing new
        QVERIFY(!a.Tick());
        QCOMPARE(execucoes, 4);
        QCOMPARE(m_status.size(), 1);

        Executa(u"ALTER TABLE kt_alertas_fora RENAME TO Alertas"_s, {}, Banco());
        // The second failure was at 360000, so the next attempt is due at 660000. It succeeds, the
        // pause ends and the count reaches 5.
        agora += 300000;
        QVERIFY(a.Tick());
        QCOMPARE(execucoes, 5);
        QVERIFY(!a.EmPausa());
        // Two texts in all: the first failure, then an empty one that clears the line. The
        // repeated failure added none.
        QCOMPARE(m_status, (QStringList{m_status.value(0), QString()}));
        QCOMPARE(Dm().qAlertasMenu->RecordCount(), 1);
        QVERIFY(m_mensagens.isEmpty());
    }

    // Each case has its own order number, because the rows stay in the table after the test.
    void confirmacaoPedido_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("confirma") << 1001 << false;
        QTest::newRow("erro do servidor") << 1002 << true;
    }
    void confirmacaoPedido()
    {
        QFETCH(int, pedido);
        QFETCH(bool, recusa);
        TConexao *c = Banco();
        Executa(u"INSERT INTO Pedidos (CdPedido, InConfirmacao) VALUES (:p, 0)"_s, {{u"p"_s, pedido}}, c);
        if (recusa) {
            Executa(u"CREATE OR REPLACE FUNCTION kt_recusa_pedido() RETURNS trigger LANGUAGE plpgsql AS $$ "
                    "BEGIN RAISE EXCEPTION 'pedido bloqueado pelo teste'; END $$"_s,
                    {}, c);
            Executa(u"CREATE TRIGGER kt_recusa_pedido BEFORE UPDATE ON Pedidos "
                    "FOR EACH ROW EXECUTE FUNCTION kt_recusa_pedido()"_s,
                    {}, c);
        }
        // AtualizaConfirmacaoPedido takes no argument and reads the order from this member, which
        // has to be set first. It goes back to 0 so that no later call finds an old order.
        Dm().CdPedidoDoc = pedido;
        Dm().AtualizaConfirmacaoPedido();
        Dm().CdPedidoDoc = 0;
        if (recusa)
            Executa(u"DROP TRIGGER kt_recusa_pedido ON Pedidos"_s, {}, c);
        QCOMPARE(ValorUnico(u"SELECT InConfirmacao FROM Pedidos WHERE CdPedido = :p"_s, {{u"p"_s, pedido}}, c).toInt(),
                 recusa ? 0 : 1);
        // Unlike an audit failure, this one is shown to the user in a box. It does not leave the
        // method as an exception, so the trigger is dropped and the order is seen to be still
        // unconfirmed.
        QCOMPARE(m_mensagens.size(), recusa ? 1 : 0);
        if (recusa)
            QVERIFY2(m_mensagens[0].contains(u"pedido bloqueado pelo teste"_s), qPrintable(m_mensagens[0]));
    }
};

QTEST_MAIN(TestUDireitos)
#include "tst_UDireitos.moc"
