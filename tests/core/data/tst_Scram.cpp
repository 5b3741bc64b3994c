// Passwords sent as SCRAM verifiers log in over TCP with password
// authentication, whatever characters they hold.

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Creates a login role from each verifier that VerificadorScram returns, then opens a real
// connection with the typed password, so the server itself judges the verifier. Several rows hold
// characters such as º or the no-break space, which Unicode compatibility normalization maps to
// others. initTestCase must run first, since Entra takes the database name from m_banco;
// cleanupTestCase drops the roles listed in m_papeis and then releases the database.
class TestScram : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    QStringList m_papeis;
    int m_seq = 0;

    // Logs in as `papel` over TCP (password authentication) and gives the
    // session user, or the server's refusal.
    QString Entra(const QString &papel, const QString &senha)
    {
        TParametrosConexao p = TBancoTeste::ParametrosServidor();
        // The loopback address replaces the host of the test parameters, so that the login goes
        // through TCP.
        p.Servidor = u"127.0.0.1"_s;
        p.Banco = m_banco->NomeBanco();
        p.Usuario = papel;
        p.Senha = senha;
        TConexao c(u"scram_entrada"_s);
        c.DefineGancho([p] { return p; });
        try {
            // A refused login surfaces here as EErro, so this call has to stay inside the try.
            return ValorUnico(u"SELECT session_user"_s, {}, &c).toString();
        } catch (const EErro &e) {
            // Role names of this test start with kscram_, so a refusal can't pass for a session
            // user, and a failed comparison prints the server's reason.
            return u"recusada: "_s + e.Mensagem();
        }
    }

private slots:
    void initTestCase() { m_banco = std::make_unique<TBancoTeste>(u"scram"_s); }
    void cleanupTestCase()
    {
        // Roles belong to the whole PostgreSQL server, not to one database, so they would outlive
        // the test database.
        for (const QString &papel : m_papeis)
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(papel));
        m_banco.reset();
    }

    void entraComASenhaDigitada_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::newRow("ascii") << u"S3nh@-simples"_s;
        QTest::newRow("ordinal masculino") << u"1º-andar"_s;
        QTest::newRow("ordinal feminino") << u"2ª-via"_s;
        QTest::newRow("quadrado") << u"metro²"_s;
        QTest::newRow("cubo") << u"litro³"_s;
        QTest::newRow("espaco inseparavel") << u"duas\u00A0partes"_s;
        QTest::newRow("acentos") << u"ação-pé"_s;
        QTest::newRow("tudo junto") << u"º ª ² ³\u00A0fim"_s;
    }
    void entraComASenhaDigitada()
    {
        QFETCH(QString, senha);
        // Process id and counter keep roles of parallel runs and of successive rows apart: in
        // process 4321 the first row gets kscram_4321_1. The name is lower case, because
        // PostgreSQL folds the unquoted name in CREATE ROLE and session_user is compared exactly.
        const QString papel = u"kscram_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++m_seq);
        const QString verificador = VerificadorScram(senha);
        QVERIFY2(verificador.startsWith(u"SCRAM-SHA-256$4096:"_s), qPrintable(verificador));
        QVERIFY(!verificador.contains(senha));
        // PostgreSQL stores a password already in SCRAM verifier form as it is, so the login below
        // tests the verifier computed here and not one made by the server.
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(papel, verificador));
        m_papeis << papel;
        QCOMPARE(Entra(papel, senha), papel);
        // The check is real: another password is refused.
        QVERIFY(Entra(papel, senha + u"x"_s).startsWith(u"recusada: "_s));
        // Two verifiers of one password differ (fresh salt).
        QVERIFY(VerificadorScram(senha) != verificador);
    }
};

QTEST_GUILESS_MAIN(TestScram)
#include "tst_Scram.moc"
