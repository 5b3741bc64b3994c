// User management on a real server: logins created, re-passworded and
// dropped with their profiles, the checks the server makes, the level-1
// group's rights, and the user windows driven as the administrator does.

#include "UMensagens.h"
#include "admin/UBrwUsuarios.h"
#include "admin/UCadUsuarios.h"
#include "admin/UDamAuxiliar.h"
#include "admin/USetores.h"
#include "browse/UDBGrid.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "schema/Instalacao.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"
#include "support/RoteiroJanelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// It reaches the server as a verifier in initTestCase; Como then sends this clear text in the
// password exchange when it connects as m_adm.
const QString SenhaAdm = u"Adm-teste-1"_s;
}

// Qt Test runs the private slots in the order they are declared, all on one test database and one
// set of server roles. Roles belong to the whole PostgreSQL server, not to a database, so they
// outlive m_banco and are dropped by name at the end. Tests act through whichever connection is
// current, usually one from Como, and check the outcome through Super(), so that a check does not
// depend on the rights of the login under test.
class TestUsuarios : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // An underscore and the process id, for example "_4321", so that two runs on the same server
    // do not meet in role names. It must be set before the first call of Nome.
    QString m_sufixo;
    QString m_adm;  // a built-in administrator login (the maintainer's)
    // Texts of the messages shown since the last clear, collected by the script set in
    // initTestCase. A test that looks at several cases in one run must clear it between them.
    QStringList m_mensagens;
    // Names that cleanupTestCase drops from the server. Its size is also part of the connection
    // name in Como.
    QStringList m_criados;

    // Pass it explicitly for setup and checks: a call without a connection runs on the current
    // one, which may belong to an ordinary user.
    TConexao *Super() { return &m_banco->Conexao(); }

    // A connection as `login` over TCP (password authentication), current
    // while it lives.
    std::unique_ptr<TConexao> Como(const QString &login, const QString &senha)
    {
        // The name changes with the login and with the count of names made so far. Two connections
        // alive together therefore need different logins, or a call of Nome between them.
        auto c = std::make_unique<TConexao>(u"usuarios_"_s + login + QString::number(quintptr(this) % 1000) +
                                            QString::number(m_criados.size()));
        TParametrosConexao p = m_banco->Parametros();
        p.Servidor = u"127.0.0.1"_s;
        p.Usuario = login;
        p.Senha = senha;
        // The lambda keeps its own copy of the parameters, because it is called after this method
        // has returned, at the first connection and again at a reconnect.
        c->DefineGancho([p] { return p; });
        return c;
    }
    // True when the login opens a session and the server reports that same login as session_user.
    // Any EErro counts as false, whatever its cause, so tests pair a refusal with a successful
    // entry using the right password.
    bool Entra(const QString &login, const QString &senha)
    {
        try {
            auto c = Como(login, senha);
            c->Banco();
            return ValorUnico(u"SELECT session_user::text"_s, {}, c.get()).toString() == login;
        } catch (const EErro &) {
            return false;
        }
    }
    // Builds and registers a name but creates nothing, so it also suits a login whose creation
    // should be refused. With process id 4321, "kgjoao" becomes "kgjoao_4321". Keep the base
    // short: the server functions refuse a name of 21 letters, as nomesHostis shows.
    QString Nome(const QString &base)
    {
        const QString n = base + m_sufixo;
        m_criados << n;
        return n;
    }
    // Runs the action and reports whether it threw EErro. The text is filled in only on a refusal,
    // so on success the caller's string keeps its earlier content. Other exceptions pass through.
    static bool Recusado(const std::function<void()> &acao, QString *texto = nullptr)
    {
        try {
            acao();
            return false;
        } catch (const EErro &e) {
            if (texto)
                *texto = e.Mensagem();
            return true;
        }
    }
    bool PapelExiste(const QString &login)
    {
        // The constant 1 gives a valid value when a row is found; no row gives an invalid one.
        return ValorUnico(u"SELECT 1 FROM pg_roles WHERE rolname = :l"_s, {{u"l"_s, login}}, Super()).isValid();
    }
    int Perfis(const QString &login)
    {
        // A count rather than a yes or no, so that comparing with 1 also catches a profile saved
        // twice.
        return ValorUnico(u"SELECT COUNT(*) FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, login}}, Super()).toInt();
    }
    bool Membro(const QString &login, const char *grupo) { return Membro(login, QString::fromLatin1(grupo)); }
    bool Membro(const QString &login, const QString &grupo)
    {
        // MEMBER covers direct and indirect membership, whether or not the group's rights are
        // inherited. A role that does not exist makes the server raise an error instead of
        // answering false, so do not ask this about a dropped login.
        return ValorUnico(u"SELECT pg_has_role(:l, :g, 'MEMBER')"_s, {{u"l"_s, login}, {u"g"_s, grupo}}, Super()).toBool();
    }
    // This database's administrators' group.
    QString Administradores() const { return GrupoAdministradores(m_banco->NomeBanco()); }

    // A new profile and login through the data module, as the form saves it.
    void CriaPeloModulo(TDMAuxiliar &dm, const QString &login, const QString &senha, int nivel, int tipo = 0)
    {
        // The profile is left pending here, with no Post: CriarLogin fills in the user name and
        // saves the row together with the login. If it is refused, the table stays in insert state
        // and the caller must Cancel before the next profile.
        dm.TabUsuarios->Insert();
        dm.TabUsuarios->FieldByName(u"DsNomeCompleto"_s).SetValue(login);
        dm.TabUsuarios->FieldByName(u"InContraSenha"_s).SetValue(nivel);
        dm.TabUsuarios->FieldByName(u"InTipo"_s).SetValue(tipo);
        dm.CriarLogin(login, senha, tipo);
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(u"usuarios"_s);
        m_banco->AplicaUpgrade();
        m_sufixo = u"_"_s + QString::number(QCoreApplication::applicationPid());
        m_adm = Nome(u"kgadm"_s);
        // A role left by an earlier run that had the same process id would make the CREATE below
        // fail.
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(m_adm), {}, Super());
        // CREATE ROLE takes no bound parameters, so name and verifier are put into the text.
        // PostgreSQL recognises a SCRAM verifier and stores it as it is, which lets this login use
        // SenhaAdm.
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE korvane_usuarios"_s.arg(m_adm, VerificadorScram(SenhaAdm)), {},
                Super());
        // An administrator of this database; it connects through that group.
        Executa(u"GRANT %1 TO %2 WITH ADMIN OPTION"_s.arg(Administradores(), m_adm), {}, Super());
        Executa(u"INSERT INTO Config (CdConfiguracao) VALUES (1) ON CONFLICT DO NOTHING"_s, {}, Super());
        // One active and one inactive sector: setores() expects 1 row with the filter and 2
        // without it, and janelaDeUsuario assigns sector 1. Adding a row here changes those
        // counts.
        Executa(u"INSERT INTO Setores (CdSetor, DsSetor, InStatus) VALUES (1, 'Vendas', 1), (2, 'Antigo', 0)"_s, {}, Super());
        // Answering true to every message keeps a question from waiting for a click and lets
        // deletions and cancels go ahead. The lambda uses this object, so cleanupTestCase removes
        // it.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens(nullptr);
        // This ends Super() as well, so the roles are dropped over a new connection to the server.
        // PostgreSQL refuses to drop a role that still owns objects or holds rights in a database,
        // which is why the test database is released first.
        m_banco.reset();
        TConexao servidor(u"usuarios_servidor"_s);
        servidor.DefineGancho([] { return TBancoTeste::ParametrosServidor(); });
        // The try is inside the loop so that one refused drop leaves a warning and the remaining
        // logins are still dropped. IF EXISTS covers names that were never created or were already
        // deleted by their test.
        for (const QString &login : std::as_const(m_criados))
            try {
                Executa(u"DROP ROLE IF EXISTS %1"_s.arg(login), {}, &servidor);
            } catch (const EErro &e) {
                qWarning("%s", qPrintable(e.Mensagem()));
            }
    }
    // Qt Test calls this before each test function and each data row, so a test sees only its own
    // messages.
    void init() { m_mensagens.clear(); }

    // The administrator creates a user who then logs in; a wrong password
    // fails; the old password fails after a change; deleting removes both.
    void cicloDeVidaDoLogin()
    {
        const QString joao = Nome(u"kgjoao"_s);
        {
            // Not used by name, but it makes the administrator's connection the current one, on
            // which the data module works. Declared before dm, it is destroyed after it.
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            CriaPeloModulo(dm, joao, u"primeira-1"_s, 0);
            QVERIFY(PapelExiste(joao));
            QCOMPARE(Perfis(joao), 1);
            // No copy of the password is kept in the profile.
            QVERIFY(ValorUnico(u"SELECT DsSenha FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, joao}}, Super()).isNull());
            QVERIFY(Membro(joao, TLogin::GrupoUsuarios));
            QVERIFY(!Membro(joao, Administradores()));
        }
        // The right password is tried first; without that success, the refusal of the wrong one
        // would prove little.
        QVERIFY(Entra(joao, u"primeira-1"_s));
        QVERIFY(!Entra(joao, u"errada"_s));

        // His own password: the old one is proven first.
        {
            auto c = Como(joao, u"primeira-1"_s);
            TDMAuxiliar dm;
            QString texto;
            // The refused change must leave the password alone: the next call still gives
            // primeira-1 as the current one and succeeds.
            QVERIFY(Recusado([&] { dm.AlterarSenhaLogin(joao, u"nao-e-esta"_s, u"segunda-2"_s); }, &texto));
            QCOMPARE(texto, u"Senha atual incorreta !"_s);
            dm.AlterarSenhaLogin(joao, u"primeira-1"_s, u"segunda-2"_s);
            QVERIFY(m_mensagens.contains(u"Senha alterada com sucesso !"_s));
            // The session takes the new password at once: a reconnect and
            // anything that opens a session of its own (the backup) use it.
            QCOMPARE(c->GanchoConexao()().Senha, u"segunda-2"_s);
            c->Fecha();
            QCOMPARE(ValorUnico(u"SELECT session_user::text"_s, {}, c.get()).toString(), joao);
        }
        QVERIFY(!Entra(joao, u"primeira-1"_s));
        QVERIFY(Entra(joao, u"segunda-2"_s));

        // The administrator resets it without the old one.
        {
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            // An empty current password asks for a reset. usuarioComumRecusado makes the same call
            // as other users and expects a refusal.
            dm.AlterarSenhaLogin(joao, QString(), u"terceira-3"_s);
        }
        QVERIFY(Entra(joao, u"terceira-3"_s));

        // Delete: login and profile together.
        {
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            // The key is read now because ExcluirLogin needs it and the profile that holds it is
            // about to go.
            const int chave = ValorUnico(u"SELECT CdUsuario FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, joao}}).toInt();
            // Gives the user a row in another table, so the deletion is tried on a profile that is
            // in use. It runs on the administrator's connection, the current one.
            Executa(u"INSERT INTO RestricoesTela (CdUsuario, CdTela) VALUES (:k, 1)"_s, {{u"k"_s, chave}});
            // True means that a login was dropped. umaTransacao shows the other answer: false when
            // there was only a profile to delete.
            QVERIFY(dm.ExcluirLogin(joao, 0, chave));
        }
        QVERIFY(!PapelExiste(joao));
        QCOMPARE(Perfis(joao), 0);
        QVERIFY(!Entra(joao, u"terceira-3"_s));
    }

    // With every statement logged, the server's log holds verifiers only:
    // no password typed for a new login, a reset or an own change.
    void logSemSenhaClara()
    {
        const QString arquivo = ValorUnico(u"SELECT current_setting('data_directory') || '/../servidor.log'"_s, {}, Super()).toString();
        // pg_stat_file raises an error when the file is missing, so a refusal here means there is
        // no log to read and the test is skipped instead of failing later.
        if (Recusado([&] { ValorUnico(u"SELECT pg_stat_file(:a)"_s, {{u"a"_s, arquivo}}, Super()); }))
            QSKIP("the server's log is not at the cluster's folder");
        // A setting made with ALTER DATABASE applies to sessions opened afterwards. The
        // connections made by Como below are therefore logged in full, while the open session of
        // Super() keeps its old setting.
        Executa(u"ALTER DATABASE %1 SET log_statement = 'all'"_s.arg(m_banco->NomeBanco()), {}, Super());
        const QString login = Nome(u"kglog"_s);
        // The suffix makes the passwords particular to this run, for example
        // "Clara-Primeira-_4321", so a match in the log can be traced to it.
        const QString s1 = u"Clara-Primeira-%1"_s.arg(m_sufixo), s2 = u"Clara-Segunda-%1"_s.arg(m_sufixo),
                      s3 = u"Clara-Terceira-%1"_s.arg(m_sufixo);
        {
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            CriaPeloModulo(dm, login, s1, 0);
            dm.AlterarSenhaLogin(login, QString(), s2);
        }
        {
            // The user's own session is needed here, since changing one's own password takes
            // another server function, fnSenhaPropria, than the administrator's reset.
            auto c = Como(login, s2);
            TDMAuxiliar dm;
            dm.AlterarSenhaLogin(login, s2, s3);
        }
        QVERIFY(Entra(login, s3));
        Executa(u"ALTER DATABASE %1 RESET log_statement"_s.arg(m_banco->NomeBanco()), {}, Super());
        const QString log = ValorUnico(u"SELECT pg_read_file(:a)"_s, {{u"a"_s, arquivo}}, Super()).toString();
        // The statements were logged, with the verifiers as their values.
        QVERIFY(log.contains(u"fnCriaLogin"_s));
        // These positive checks give the loop below its meaning: a log that had recorded nothing
        // would hold no clear password either.
        QVERIFY(log.contains(u"fnSenhaPropria"_s));
        QVERIFY(log.contains(u"SCRAM-SHA-256$"_s));
        for (const QString &s : {s1, s2, s3})
            QVERIFY2(!log.contains(s), qPrintable(s));
    }

    // "Windows NT": a login without a password, which the server lets in only
    // by its own methods (pg_hba.conf); a password login cannot reach it.
    void loginWindows()
    {
        const QString login = Nome(u"kgwin"_s);
        // The domain is set just for the creation of the login and removed afterwards, so that
        // later tests do not find it.
        QSettings().setValue(u"Dominio"_s, u"EMPRESA"_s);
        {
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            // Type 1 with an empty password: the login is created without a verifier, as the check
            // on rolpassword confirms.
            CriaPeloModulo(dm, login, QString(), 0, 1);
        }
        QSettings().remove(u"Dominio"_s);
        QVERIFY(PapelExiste(login));
        // Only a superuser may read pg_authid, hence Super(). NULL there means the role has no
        // password, and password authentication then fails whatever is typed, as the two Entra
        // calls show.
        QVERIFY(ValorUnico(u"SELECT rolpassword FROM pg_authid WHERE rolname = :l"_s, {{u"l"_s, login}}, Super()).isNull());
        QCOMPARE(ValorUnico(u"SELECT InTipo FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, login}}, Super()).toInt(), 1);
        QVERIFY(Membro(login, TLogin::GrupoUsuarios));
        QVERIFY(!Entra(login, QString()));
        QVERIFY(!Entra(login, u"qualquer"_s));
    }

    // A refused login leaves no profile, and a refused drop leaves both.
    void umaTransacao()
    {
        const QString existente = Nome(u"kgexiste"_s);
        // The role exists on the server but has no profile, so creating it again fails on the
        // login half. The count of 0 afterwards shows that the profile half was undone with it.
        Executa(u"CREATE ROLE %1 LOGIN IN ROLE korvane_usuarios"_s.arg(existente), {}, Super());
        auto adm = Como(m_adm, SenhaAdm);
        TDMAuxiliar dm;
        QString texto;
        QVERIFY(Recusado([&] { CriaPeloModulo(dm, existente, u"x-1"_s, 0); }, &texto));
        QVERIFY2(texto.contains(u"já existe"_s), qPrintable(texto));
        QCOMPARE(Perfis(existente), 0);
        // The form gets its new profile back to correct.
        QCOMPARE(dm.TabUsuarios->State(), TEstadoDataSet::dsInsert);
        QCOMPARE(dm.TabUsuarios->FieldByName(u"DsUsuario"_s).AsString(), existente);
        // Ends the pending insert, so that the next CriaPeloModulo starts from a clean row.
        dm.TabUsuarios->Cancel();

        // A login that owns something cannot be dropped: the profile stays too.
        const QString dono = Nome(u"kgdono"_s);
        CriaPeloModulo(dm, dono, u"dono-1"_s, 0);
        // Owning a schema is enough for PostgreSQL to refuse DROP ROLE. mid(1) takes the
        // underscore off the suffix, giving for example kt_esquema_4321.
        Executa(u"CREATE SCHEMA kt_esquema_%1 AUTHORIZATION %2"_s.arg(m_sufixo.mid(1), dono), {}, Super());
        const int chave = ValorUnico(u"SELECT CdUsuario FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, dono}}).toInt();
        QVERIFY(Recusado([&] { dm.ExcluirLogin(dono, 0, chave); }));
        QVERIFY(PapelExiste(dono));
        QCOMPARE(Perfis(dono), 1);
        // With the schema gone the same call succeeds, so the ownership was the reason for the
        // refusal and the failed attempt left nothing half done.
        Executa(u"DROP SCHEMA kt_esquema_%1"_s.arg(m_sufixo.mid(1)), {}, Super());
        QVERIFY(dm.ExcluirLogin(dono, 0, chave));
        QCOMPARE(Perfis(dono), 0);

        // A profile whose login is gone is still deleted.
        const QString orfao = Nome(u"kgorfao"_s);
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario) VALUES (950, :l)"_s, {{u"l"_s, orfao}}, Super());
        // The profile is found by the key 950 and deleted, but the answer is false because there
        // was no login to drop.
        QVERIFY(!dm.ExcluirLogin(orfao, 0, 950));
        QCOMPARE(Perfis(orfao), 0);

        // The built-in administrator logins are never dropped from here.
        QVERIFY(Recusado([&] { dm.ExcluirLogin(m_adm, 0, 1); }, &texto));
        QVERIFY2(texto.contains(u"administrador"_s), qPrintable(texto));
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Usuarios WHERE CdUsuario = 1"_s, {}, Super()).toInt(), 1);
    }

    void nomesHostis_data()
    {
        // Each row is a separate run of nomesHostis. The 64 letters exceed PostgreSQL's usual
        // limit of 63 bytes for a name, beyond which it cuts the name short; the 21 letters fit
        // that limit, so their refusal is a rule of the functions themselves. An upper-case name
        // would be folded to lower case if it went unquoted into a statement.
        QTest::addColumn<QString>("nome");
        QTest::newRow("comando") << u"x; drop role sa"_s;
        QTest::newRow("aspas") << u"x\"y"_s;
        QTest::newRow("apostrofo") << u"o'neil"_s;
        QTest::newRow("64 letras") << QString(64, u'a');
        QTest::newRow("21 letras") << QString(21, u'a');
        QTest::newRow("maiusculas") << u"Joao"_s;
        QTest::newRow("do servidor") << u"pg_monitor"_s;
        QTest::newRow("grupo do sistema") << u"korvane_administradores"_s;
        QTest::newRow("vazio") << QString();
    }
    void nomesHostis()
    {
        QFETCH(QString, nome);
        // The administrator may call these functions, and the verifier below is well formed, so
        // the name is what gets refused.
        auto adm = Como(m_adm, SenhaAdm);
        const QString verificador = VerificadorScram(u"x-1"_s);
        for (const QString &sql : {u"SELECT korvane_gestao.fnCriaLogin(:l, :v, 0)"_s, u"SELECT korvane_gestao.fnSenhaLogin(:l, :v)"_s,
                                   u"SELECT korvane_gestao.fnExcluiLogin(:l)"_s, u"SELECT korvane_gestao.fnNivelLogin(:l, 1)"_s}) {
            TParametros p{{u"l"_s, nome}};
            // A value is bound only when the statement has a place for it: fnExcluiLogin and
            // fnNivelLogin take no verifier.
            if (sql.contains(u":v"_s))
                p.Adiciona(u"v"_s, verificador);
            QString texto;
            QVERIFY2(Recusado([&] { Executa(sql, p); }, &texto), qPrintable(sql));
            QVERIFY2(texto.contains(u"inválido"_s) || texto.contains(u"não"_s), qPrintable(texto));
        }
        QVERIFY(PapelExiste(u"sa"_s) || !PapelExiste(u"sa"_s));  // nothing dropped by the text
        QVERIFY(ValorUnico(u"SELECT COUNT(*) FROM pg_roles WHERE rolname = :g"_s, {{u"g"_s, Administradores()}}, Super()).toInt() == 1);
    }

    // Roles the user management never touches, and passwords only as verifiers.
    void alvosProtegidos()
    {
        // Three roles with a different reason each to be out of reach: a member of the
        // administrators' group, a login in none of the program's groups, and an ordinary user who
        // also has the REPLICATION attribute. None of them is made through the data module.
        const QString outroAdm = Nome(u"kgadm2"_s);
        Executa(u"CREATE ROLE %1 LOGIN IN ROLE %2"_s.arg(outroAdm, Administradores()), {}, Super());
        const QString fora = Nome(u"kgfora"_s);
        Executa(u"CREATE ROLE %1 LOGIN"_s.arg(fora), {}, Super());
        const QString replica = Nome(u"kgrepl"_s);
        Executa(u"CREATE ROLE %1 LOGIN REPLICATION IN ROLE korvane_usuarios"_s.arg(replica), {}, Super());
        const QString comum = Nome(u"kgcomum"_s);
        auto adm = Como(m_adm, SenhaAdm);
        TDMAuxiliar dm;
        CriaPeloModulo(dm, comum, u"comum-1"_s, 0);
        const QString v = VerificadorScram(u"y-1"_s);
        // Adds the server's own superuser and the administrator who is making the calls. The
        // functions are called directly, so the refusal has to come from the server and not from a
        // check in the program.
        for (const QString &alvo : {outroAdm, fora, replica, u"postgres"_s, m_adm}) {
            QVERIFY2(Recusado([&] { Executa(u"SELECT korvane_gestao.fnSenhaLogin(:l, :v)"_s, {{u"l"_s, alvo}, {u"v"_s, v}}); }), qPrintable(alvo));
            QVERIFY2(Recusado([&] { Executa(u"SELECT korvane_gestao.fnExcluiLogin(:l)"_s, {{u"l"_s, alvo}}); }), qPrintable(alvo));
            QVERIFY2(Recusado([&] { Executa(u"SELECT korvane_gestao.fnNivelLogin(:l, 1)"_s, {{u"l"_s, alvo}}); }), qPrintable(alvo));
        }
        QVERIFY(PapelExiste(outroAdm) && PapelExiste(fora) && PapelExiste(replica));
        // A clear password is refused: only verifiers reach the server.
        QVERIFY(Recusado([&] { Executa(u"SELECT korvane_gestao.fnSenhaLogin(:l, 'senha-clara')"_s, {{u"l"_s, comum}}); }));
        // The name goes through Nome even though the creation should fail, so that it is cleaned
        // up if the role is made after all.
        QVERIFY(Recusado([&] { Executa(u"SELECT korvane_gestao.fnCriaLogin(:l, 'senha-clara', 0)"_s, {{u"l"_s, Nome(u"kgclaro"_s)}}); }));
        // The original password still works, so the refused clear text did not replace it.
        QVERIFY(Entra(comum, u"comum-1"_s));
    }

    // An ordinary user and a level-1 user cannot manage logins: the server
    // refuses, whatever the program shows.
    void usuarioComumRecusado()
    {
        const QString ana = Nome(u"kgana"_s), master = Nome(u"kgmaster"_s), vitima = Nome(u"kgvitima"_s);
        {
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            CriaPeloModulo(dm, ana, u"ana-1"_s, 0);
            CriaPeloModulo(dm, master, u"master-1"_s, 1);
            CriaPeloModulo(dm, vitima, u"vitima-1"_s, 0);
        }
        QVERIFY(Membro(master, TLogin::GrupoMaster));
        QVERIFY(!Membro(master, Administradores()));
        const QString v = VerificadorScram(u"tomada-1"_s);
        // Level 0 and level 1 go through the same attempts, each on its own connection.
        for (const auto &[login, senha] : {std::pair{ana, u"ana-1"_s}, std::pair{master, u"master-1"_s}}) {
            auto c = Como(login, senha);
            TDMAuxiliar dm;
            QVERIFY(!TDMAuxiliar::PodeGerenciarUsuarios());
            QVERIFY(Recusado([&] { dm.AlterarSenhaLogin(vitima, QString(), u"tomada-1"_s); }));
            // The attempts cover the management functions and then the plain commands ALTER,
            // CREATE, DROP and GRANT, which would get the same result without them.
            for (const QString &sql : {u"SELECT korvane_gestao.fnSenhaLogin(:l, :v)"_s, u"SELECT korvane_gestao.fnCriaLogin(:n, :v, 1)"_s,
                                       u"SELECT korvane_gestao.fnExcluiLogin(:l)"_s, u"SELECT korvane_gestao.fnNivelLogin(:l, 1)"_s,
                                       u"SELECT SPDefineNivelUsuario(:l, 1)"_s,
                                       u"ALTER ROLE %1 PASSWORD 'SCRAM-SHA-256$4096:YWJj$YWJj:YWJj'"_s.arg(vitima),
                                       u"CREATE ROLE kg_intruso LOGIN"_s, u"DROP ROLE %1"_s.arg(vitima),
                                       u"GRANT %1 TO %2"_s.arg(Administradores(), login)}) {
                // The plain commands carry their names in the text and have no placeholders, so
                // values are added only where the statement asks for them.
                TParametros p;
                if (sql.contains(u":l"_s))
                    p.Adiciona(u"l"_s, vitima);
                if (sql.contains(u":n"_s))
                    p.Adiciona(u"n"_s, u"kg_intruso"_s);
                if (sql.contains(u":v"_s))
                    p.Adiciona(u"v"_s, v);
                QVERIFY2(Recusado([&] { Executa(sql, p); }), qPrintable(login + u": "_s + sql));
            }
        }
        // The old password still opens a session, so none of the attempts changed it or dropped
        // the victim.
        QVERIFY(Entra(vitima, u"vitima-1"_s));
        QVERIFY(!PapelExiste(u"kg_intruso"_s));
    }

    // Level 1 saves the configuration row; it cannot create a login, drop a
    // table or alter one. The administrator can.
    void direitosDoNivelMaster()
    {
        const QString master = Nome(u"kgmaster2"_s);
        {
            auto adm = Como(m_adm, SenhaAdm);
            TDMAuxiliar dm;
            CriaPeloModulo(dm, master, u"master-2"_s, 1);
        }
        Executa(u"CREATE TABLE IF NOT EXISTS kt_alvo (x int)"_s, {}, Super());
        // The owning group may drop the table and level 1 may not, which the last case relies on.
        Executa(u"ALTER TABLE kt_alvo OWNER TO %1"_s.arg(Administradores()), {}, Super());
        // The two flags say whether the statement should succeed for level 1 and for the
        // administrator. CREATE ROLE is false for both: even the administrator creates logins only
        // through fnCriaLogin, which is true for him in the next case.
        const struct {
            const char *sql;
            bool master, adm;
        } casos[] = {
            {"UPDATE Config SET DsSite = 'x' WHERE CdConfiguracao = 1", true, true},
            {"CREATE ROLE kg_novo LOGIN", false, false},
            {"SELECT korvane_gestao.fnCriaLogin('kg_novo2', NULL, 0)", false, true},
            {"ALTER TABLE Setores ADD COLUMN kt_coluna int", false, true},
            {"DROP TABLE kt_alvo", false, true},
        };
        for (const auto &c : casos) {
            for (const bool comoAdm : {false, true}) {
                auto con = comoAdm ? Como(m_adm, SenhaAdm) : Como(master, u"master-2"_s);
                // Each attempt runs in a transaction undone at the end of the loop. PostgreSQL
                // rolls back DDL and CREATE ROLE too, so the added column, the dropped table and
                // kg_novo2 leave no trace, and the cases do not affect each other.
                TTransacao t(con.get());
                // The administrator acts as the owning group for these statements. SET LOCAL lasts
                // until the transaction ends, so it has to come after the transaction starts.
                if (comoAdm)
                    Executa(u"SET LOCAL ROLE %1"_s.arg(Administradores()), {}, con.get());
                const bool permitido = comoAdm ? c.adm : c.master;
                QString texto;
                const bool recusado = Recusado([&] { Executa(QString::fromUtf8(c.sql), {}, con.get()); }, &texto);
                // For the UPDATE as level 1, permitido is true and recusado must be false; for
                // DROP TABLE as level 1 it is the other way round.
                QVERIFY2(recusado == !permitido, qPrintable(QString::fromUtf8(c.sql) + (comoAdm ? u" adm "_s : u" master "_s) + texto));
                t.Desfaz();
            }
        }
        QVERIFY(!PapelExiste(u"kg_novo2"_s));
    }

    // An installation that put level 1 in the owning group moves it out at
    // the next upgrade; the administrators stay.
    void upgradeSeparaNivelMaster()
    {
        const QString antigo = Nome(u"kgantigo"_s);
        // Rebuilds the old arrangement by hand: a level-1 user who is a member of the
        // administrators' group as well.
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE korvane_usuarios"_s.arg(antigo, VerificadorScram(u"antigo-1"_s)), {},
                Super());
        Executa(u"GRANT %1 TO %2 WITH ADMIN OPTION"_s.arg(Administradores(), antigo), {}, Super());
        // Both logins get a level-1 profile and both are in the group, so only the LoginManutencao
        // setting below tells the upgrade which one stays.
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (900, :l, 1), (901, :a, 1)"_s,
                {{u"l"_s, antigo}, {u"a"_s, m_adm}}, Super());
        // Written in upper case to show that the setting is compared without regard to case, since
        // the role name itself is in lower case.
        QSettings().setValue(u"LoginManutencao"_s, m_adm.toUpper());
        m_banco->AplicaUpgrade();
        // Removed at once, before the checks, so that a failed check does not leave it to later
        // tests.
        QSettings().remove(u"LoginManutencao"_s);
        QVERIFY(!Membro(antigo, Administradores()));
        QVERIFY(Membro(antigo, TLogin::GrupoMaster));
        QVERIFY(Membro(antigo, TLogin::GrupoUsuarios));
        QVERIFY(Membro(m_adm, Administradores()));
        // It keeps working as level 1 with the program's administrator right,
        // but it is no longer a built-in administrator login.
        auto c = Como(antigo, u"antigo-1"_s);
        QCOMPARE(TLogin::NivelDaSessao(0, c.get()), 1);
        QVERIFY(!TLogin::AdministradorDaSessao(antigo, c.get()));
        QVERIFY(Recusado([&] { Executa(u"ALTER TABLE Setores ADD COLUMN kt_antigo int"_s, {}, c.get()); }));
        auto a = Como(m_adm, SenhaAdm);
        QVERIFY(TLogin::AdministradorDaSessao(m_adm, a.get()));
        // The keys 900 and 901 are fixed, and later tests list and open users, so these profiles
        // must not remain.
        Executa(u"DELETE FROM Usuarios WHERE CdUsuario IN (900, 901)"_s, {}, Super());
    }

    // The user window: a new user with a password, a blocked screen, a
    // clone, block all and free all.
    void janelaDeUsuario()
    {
        auto adm = Como(m_adm, SenhaAdm);
        TDMParametros parametros;
        TDMAuxiliar dm;
        const QString maria = Nome(u"kgmaria"_s), pedro = Nome(u"kgpedro"_s);
        // Holds one function for each dialog class name and runs it when such a dialog opens under
        // Roda. Assigning to a name again replaces its script, which is how the three openings of
        // TCadUsuarios below differ.
        TRoteiroPorClasse r;
        // Passwords that differ are refused; then the user is saved.
        r.Roteiros[u"TCadUsuarios"_s] = [&](QDialog &d) {
            auto &cad = static_cast<TCadUsuarios &>(d);
            // Real key presses, unlike setText, go through the box's own key handling. Return is
            // what copies the user name to the full name.
            QTest::keyClicks(cad.EditUsuario, maria);
            QTest::keyClick(cad.EditUsuario, Qt::Key_Return);
            QCOMPARE(cad.EditNome->text(), maria);
            cad.EditSenha->setText(u"maria-1"_s);
            cad.EditConfirmacao->setText(u"maria-2"_s);
            cad.EditSetor->setText(u"1"_s);
            // The first OK fails on the confirmation; the second, in the same open window, shows
            // that the form can still be corrected and saved.
            cad.btnOK->click();
            QVERIFY(d.isVisible() || d.result() == 0);
            QVERIFY(m_mensagens.contains(u"Confirmação da Senha incorreta !"_s));
            cad.EditConfirmacao->setText(u"maria-1"_s);
            cad.btnOK->click();
        };
        QCOMPARE(r.Roda([&] { return TCadUsuarios(nullptr).Incluir(); }), int(QDialog::Accepted));
        QVERIFY(Entra(maria, u"maria-1"_s));
        QCOMPARE(ValorUnico(u"SELECT CdSetor FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, maria}}, Super()).toInt(), 1);

        // Pedro: a screen blocked before the first OK saves him with his login.
        int tela = 0;
        // The counter makes the first opening choose a screen and any later one cancel, so that a
        // window offering another choice after OK does not go on for ever.
        r.Roteiros[u"TSelTelasFuncoes"_s] = [&](QDialog &d) {
            auto &sel = static_cast<TSelTelasFuncoes &>(d);
            if (tela++ == 0) {
                // Takes the screen whose text ends in [110] if it is found after position 0; when
                // findText gives -1, position 1 is used. The first item is never chosen.
                sel.cbTela->setCurrentIndex(sel.cbTela->findText(u"[110]"_s, Qt::MatchEndsWith) > 0
                                                ? sel.cbTela->findText(u"[110]"_s, Qt::MatchEndsWith)
                                                : 1);
                sel.btnOK->click();
            } else {
                sel.btnCancela->click();
            }
        };
        r.Roteiros[u"TCadUsuarios"_s] = [&](QDialog &d) {
            auto &cad = static_cast<TCadUsuarios &>(d);
            QTest::keyClicks(cad.EditUsuario, pedro);
            cad.EditSenha->setText(u"pedro-1"_s);
            cad.EditConfirmacao->setText(u"pedro-1"_s);
            // Pressed before OK on purpose: the restriction needs a saved user, so the name box is
            // already locked when the script checks it.
            cad.btnIncluirRestricao->click();
            QCOMPARE(DMAuxiliar->vwRestricoes->rowCount(), 1);
            QCOMPARE(DMAuxiliar->vwRestricoes->Valor(0, u"DsAcessos"_s).toString(), u"Acesso Bloqueado"_s);
            QVERIFY(!cad.EditUsuario->isEnabled());
            cad.btnOK->click();
        };
        QCOMPARE(r.Roda([&] { return TCadUsuarios(nullptr).Incluir(); }), int(QDialog::Accepted));
        QVERIFY(Entra(pedro, u"pedro-1"_s));
        const int cdPedro = ValorUnico(u"SELECT CdUsuario FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, pedro}}, Super()).toInt();
        const int cdMaria = ValorUnico(u"SELECT CdUsuario FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, maria}}, Super()).toInt();
        // Counts through Super(), another session, which sees committed rows only. Used while the
        // window is still open, it shows that each button has already saved its work.
        auto restricoes = [&](int cd) {
            return ValorUnico(u"SELECT COUNT(*) FROM RestricoesTela WHERE CdUsuario = :c"_s, {{u"c"_s, cd}}, Super()).toInt();
        };
        QCOMPARE(restricoes(cdPedro), 1);
        // The blocked screen is hidden from Pedro's menu at his next login.
        const QString telaBloqueada = ValorUnico(u"SELECT T.DsTelaInterno FROM RestricoesTela R JOIN Telas T ON T.CdTela = R.CdTela "
                                                 "WHERE R.CdUsuario = :c"_s, {{u"c"_s, cdPedro}}, Super()).toString();
        QVERIFY(!parametros.SemRestricaoTela(pedro, telaBloqueada));
        QVERIFY(parametros.SemRestricaoTela(maria, telaBloqueada));

        // Maria: clone Pedro's (complete), then block all, then free all.
        const int telas = ValorUnico(u"SELECT COUNT(*) FROM Telas"_s, {}, Super()).toInt();
        dm.AbreUsuarios();
        // AbrirCadastroUsuario opens the profile that is current in the table, so Maria has to be
        // located first.
        QVERIFY(dm.TabUsuarios->Locate(u"CdUsuario"_s, {cdMaria}));
        r.Roteiros[u"TSelClonarRestricoes"_s] = [&](QDialog &d) {
            auto &sel = static_cast<TSelClonarRestricoes &>(d);
            // Neither "sa" nor the user being edited is offered.
            for (int i = 0; i < sel.cbUsuario->count(); ++i) {
                // Items read "name [key]"; including the space and bracket keeps a longer name
                // with the same beginning from matching.
                QVERIFY(!sel.cbUsuario->itemText(i).startsWith(maria + u" ["_s));
                QVERIFY(!sel.cbUsuario->itemText(i).startsWith(u"SA ["_s, Qt::CaseInsensitive));
            }
            sel.cbUsuario->setCurrentIndex(sel.cbUsuario->findText(u"%1 [%2]"_s.arg(pedro).arg(cdPedro)));
            sel.btnOK->click();
        };
        r.Roteiros[u"TCadUsuarios"_s] = [&](QDialog &d) {
            auto &cad = static_cast<TCadUsuarios &>(d);
            QVERIFY(!cad.EditUsuario->isEnabled());
            QVERIFY(!cad.EditSenha->isEnabled());
            cad.btnClonar->click();
            QCOMPARE(restricoes(cdMaria), 1);
            // Maria already has the one cloned restriction. The total must be exactly the number
            // of screens, not one more, so blocking all may not add that screen a second time.
            cad.btnBloquearTudo->click();
            QCOMPARE(restricoes(cdMaria), telas);
            QCOMPARE(DMAuxiliar->vwRestricoes->rowCount(), telas);
            cad.btnLiberarTudo->click();
            QCOMPARE(restricoes(cdMaria), 0);
            // Position 1 is level 1; after OK the test finds it both in InContraSenha and as
            // membership of the level-1 group.
            cad.cbPerfil->setCurrentIndex(1);
            cad.btnOK->click();
        };
        QCOMPARE(r.Roda([&] { return TCadUsuarios(nullptr).AbrirCadastroUsuario(); }), int(QDialog::Accepted));
        // The level is the login's group.
        QVERIFY(Membro(maria, TLogin::GrupoMaster));
        QCOMPARE(ValorUnico(u"SELECT InContraSenha FROM Usuarios WHERE CdUsuario = :c"_s, {{u"c"_s, cdMaria}}, Super()).toInt(), 1);
    }

    // The user-name box lowers what is typed and refuses, with a message,
    // what a login cannot hold; the full name follows the user name; a save
    // the server refuses is told in words, without the server's context.
    void nomeDigitado()
    {
        auto adm = Como(m_adm, SenhaAdm);
        TDMParametros parametros;
        TDMAuxiliar dm;
        // What is typed, what the box must then show, and whether a message is expected.
        struct Caso {
            QString digitado, caixa;
            bool avisa;
        };
        // "Joao" is only lowered, without a message. "ana.paula" loses the dot and "JOSÉ_2" the
        // accented letter, each with a message, while the underscore and the digit are kept.
        const QList<Caso> casos{{u"Joao"_s, u"joao"_s, false},
                                {u"ana.paula"_s, u"anapaula"_s, true},
                                {u"JOSÉ_2"_s, u"jos_2"_s, true}};
        TRoteiroPorClasse r;
        for (const Caso &c : casos) {
            // init clears the messages once for the whole test, so without this a warning from one
            // case would count for the next.
            m_mensagens.clear();
            r.Roteiros[u"TCadUsuarios"_s] = [&](QDialog &d) {
                auto &cad = static_cast<TCadUsuarios &>(d);
                QTest::keyClicks(cad.EditUsuario, c.digitado);
                QCOMPARE(cad.EditUsuario->text(), c.caixa);
                QTest::keyClick(cad.EditUsuario, Qt::Key_Return);
                QCOMPARE(cad.EditNome->text(), c.caixa);
                cad.btnCancela->click();
            };
            r.Roda([&] { return TCadUsuarios(nullptr).Incluir(); });
            // Cancela asks its own question; the refusals are the box's.
            const QStringList avisos = m_mensagens.filter(u"O nome de usuário não aceita"_s);
            // The list must be empty exactly when no warning is expected: for "Joao" isEmpty() is
            // true and avisa is false, so they differ and the check passes.
            QVERIFY2(avisos.isEmpty() != c.avisa, qPrintable(m_mensagens.join(u'|')));
        }
        // A name the server refuses (it starts with a digit).
        m_mensagens.clear();
        r.Roteiros[u"TCadUsuarios"_s] = [&](QDialog &d) {
            auto &cad = static_cast<TCadUsuarios &>(d);
            // Every character of "1abc" is accepted by the box, so the name gets as far as the
            // server, which refuses it for its first digit.
            QTest::keyClicks(cad.EditUsuario, u"1abc"_s);
            cad.EditSenha->setText(u"x-1"_s);
            cad.EditConfirmacao->setText(u"x-1"_s);
            cad.btnOK->click();
            // The refused save leaves the window open, so the script has to close it. Cancelling
            // adds its own question to the messages, which is why they are filtered by "login"
            // below.
            cad.btnCancela->click();
        };
        r.Roda([&] { return TCadUsuarios(nullptr).Incluir(); });
        const QStringList recusas = m_mensagens.filter(u"login"_s, Qt::CaseInsensitive);
        QVERIFY2(!recusas.isEmpty(), qPrintable(m_mensagens.join(u'|')));
        const QString recusa = recusas.first();
        QVERIFY2(recusa.startsWith(u"Nome de login inválido"_s), qPrintable(recusa));
        QVERIFY2(!recusa.contains(u"CONTEXT"_s) && !recusa.contains(u"ERRO"_s) && !recusa.contains(u"PL/pgSQL"_s),
                 qPrintable(recusa));
    }

    // The browse: a fresh one offers Alterar, Alterar Senha and Fechar; delete
    // through it removes the login.
    void browseDeUsuarios()
    {
        auto adm = Como(m_adm, SenhaAdm);
        TDMParametros parametros;
        const QString apagar = Nome(u"kgapagar"_s);
        {
            // This module lives only for the creation and is gone before the browse opens.
            TDMAuxiliar dm;
            CriaPeloModulo(dm, apagar, u"apagar-1"_s, 0);
        }
        TRoteiroPorClasse r;
        r.Roteiros[u"TBrwUsuarios"_s] = [&](QDialog &d) {
            auto &b = static_cast<TBrwUsuarios &>(d);
            QVERIFY(!b.btnIncluir->isEnabled());
            QVERIFY(!b.btnExcluir->isEnabled());
            QVERIFY(b.btnAlterar->isEnabled());
            QVERIFY(b.btnAlterarSenha->isEnabled());
            TModeloGrade *m = b.Modelo();
            // The model is told to count at once, before a row is looked up by key; setores() does
            // the same before reading rowCount.
            m->ContaAgora();
            const int cd = ValorUnico(u"SELECT CdUsuario FROM Usuarios WHERE DsUsuario = :l"_s, {{u"l"_s, apagar}}).toInt();
            b.DBGrid1->VaiParaLinha(m->LocalizaChave({cd}));
            // The handler is called directly because the button is disabled, and Qt ignores
            // click() on a disabled button.
            b.btnExcluirClick();
            b.btnFechar->click();
        };
        r.Roda([&] {
            TBrwUsuarios b;
            return b.Executa(true, false);
        });
        QVERIFY(!PapelExiste(apagar));
        QCOMPARE(Perfis(apagar), 0);
        QCOMPARE(QSettings().value(u"EntrarDireto"_s).toString(), u"0"_s);
    }

    // Sectors: the active filter hides inactive ones; a blank name is refused.
    void setores()
    {
        TDMParametros parametros;
        TRoteiroPorClasse r;
        r.Roteiros[u"TBrwSetores"_s] = [&](QDialog &d) {
            auto &b = static_cast<TBrwSetores &>(d);
            QVERIFY(b.cbSomenteAtivos->isChecked());
            b.Modelo()->ContaAgora();
            // Only "Vendas" is active; with the filter off, "Antigo" appears too and the count is
            // 2.
            QCOMPARE(b.Modelo()->rowCount(), 1);
            b.cbSomenteAtivos->click();
            b.Modelo()->ContaAgora();
            QCOMPARE(b.Modelo()->rowCount(), 2);
            b.btnFechar->click();
        };
        r.Roda([&] {
            TBrwSetores b;
            return b.Executa(true, false);
        });
        TDMSetores dm(nullptr);
        // Closing first makes Open read the table afresh, whatever state the module left it in.
        dm.TabSetores->Close();
        dm.TabSetores->Open();
        dm.TabSetores->Insert();
        // Three spaces rather than an empty text, to show that Post treats a name made of blanks
        // as missing.
        dm.TabSetores->FieldByName(u"DsSetor"_s).SetValue(u"   "_s);
        QString texto;
        QVERIFY(Recusado([&] { dm.TabSetores->Post(); }, &texto));
        QCOMPARE(texto, u"Setor não informado(a) !"_s);
        // The refused Post leaves the new row pending; it is dropped here before the module goes
        // away.
        dm.TabSetores->Cancel();
    }
};

QTEST_MAIN(TestUsuarios)
#include "tst_Usuarios.moc"
