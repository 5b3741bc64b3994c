// Rights held by the server: real logins of each group, from plain SQL and
// through every path of the data layer.

#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "schema/Instalacao.h"
#include "schema/UAjustaTabelas.h"
#include "schema/UScriptExecutor.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString Senha = u"Direitos-teste-1"_s;

enum class Nivel { Administrador, Usuario, Consulta };
}  // namespace

Q_DECLARE_METATYPE(Nivel)

class TestDireitos : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    QString m_sufixo;
    std::map<Nivel, QString> m_logins;
    std::map<QString, std::unique_ptr<TConexao>> m_conexoes;
    int m_proximaChave = 1000;
    QStringList m_mensagens;

    TConexao *Super() { return &m_banco->Conexao(); }

    QString CriaLogin(const QString &base, const char *grupo)
    {
        const QString nome = base + m_sufixo;
        ExigeIdentificador(nome);
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(nome), {}, Super());
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(nome, VerificadorScram(Senha)), {}, Super());
        // Administrators are made as the installation makes them: able to make others.
        const bool administrador = qstrcmp(grupo, TLogin::GrupoAdministradores) == 0;
        Executa(u"GRANT %1 TO %2%3"_s.arg(QLatin1String(grupo), nome, administrador ? u" WITH ADMIN OPTION"_s : QString()), {},
                Super());
        return nome;
    }

    TConexao *Como(const QString &login)
    {
        auto &c = m_conexoes[login];
        if (!c) {
            c = std::make_unique<TConexao>(u"direitos_"_s + login);
            TParametrosConexao p = m_banco->Parametros();
            p.Servidor = u"127.0.0.1"_s;  // password authentication, as a workstation
            p.Usuario = login;
            p.Senha = Senha;
            c->DefineGancho([p] { return p; });
        }
        return c.get();
    }
    TConexao *Como(Nivel n) { return Como(m_logins.at(n)); }

    static bool Recusado(const std::function<void()> &acao)
    {
        try {
            acao();
            return false;
        } catch (const EErro &e) {
            qDebug("recusado: %s", qPrintable(e.Mensagem()));
            return true;
        }
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(u"direitos"_s);
        m_banco->AplicaUpgrade();
        m_sufixo = u"_"_s + QString::number(QCoreApplication::applicationPid());
        m_logins[Nivel::Administrador] = CriaLogin(u"kadm"_s, TLogin::GrupoAdministradores);
        m_logins[Nivel::Usuario] = CriaLogin(u"kusu"_s, TLogin::GrupoUsuarios);
        m_logins[Nivel::Consulta] = CriaLogin(u"kcon"_s, TLogin::GrupoConsulta);
        Executa(u"INSERT INTO Config (CdConfiguracao) VALUES (1) ON CONFLICT DO NOTHING"_s, {}, Super());
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (50, :u, 0), (51, :c, 3)"_s,
                {{u"u"_s, m_logins[Nivel::Usuario]}, {u"c"_s, m_logins[Nivel::Consulta]}}, Super());
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens(nullptr);
        m_conexoes.clear();
        m_banco.reset();
        TConexao servidor(u"direitos_servidor"_s);
        servidor.DefineGancho([] { return TBancoTeste::ParametrosServidor(); });
        for (const auto &[nivel, login] : m_logins) {
            try {
                Executa(u"DROP ROLE IF EXISTS %1"_s.arg(login), {}, &servidor);
            } catch (const EErro &e) {
                qWarning("%s", qPrintable(e.Mensagem()));
            }
        }
    }

    // Plain SQL, as from psql.
    void sqlDireto_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("permitido");
        const struct {
            const char *nome;
            const char *sql;
            bool adm, usu, con;
        } casos[] = {
            {"ler clientes", "SELECT COUNT(*) FROM Clientes", true, true, true},
            {"gravar setor", "INSERT INTO Setores (CdSetor, DsSetor) VALUES (:k, 'X')", true, true, false},
            {"alterar cliente", "UPDATE Clientes SET DsCliente = DsCliente", true, true, false},
            {"excluir pedido", "DELETE FROM Pedidos WHERE CdPedido = -1", true, true, false},
            {"ler config", "SELECT InSenhaRelatorios FROM Config", true, true, true},
            {"virar administrador", "UPDATE Usuarios SET InContraSenha = 1 WHERE CdUsuario = 50", true, false, false},
            {"novo perfil", "INSERT INTO Usuarios (CdUsuario, DsUsuario) VALUES (:k, 'intruso')", true, false, false},
            {"desligar a contra-senha", "UPDATE Config SET InSenhaRelatorios = 0", true, false, false},
            {"liberar tela", "DELETE FROM RestricoesTela", true, false, false},
            {"renomear tela", "UPDATE Telas SET DsTela = DsTela WHERE CdTela = 1", true, false, false},
            {"apagar auditoria", "DELETE FROM LogAuditoria", true, false, false},
            {"forjar auditoria", "INSERT INTO LogAuditoria (CdAuditoria, DsUsuario) VALUES (:k, 'sa')", true, false, false},
            {"lembrar ordenacao", "INSERT INTO UsuariosTelas (CdUsuario, CdTela, DsIndiceAtual) VALUES (:k, 1, 'x')", true, true, true},
            {"tabela de trabalho", "CREATE TEMP TABLE kt_trabalho AS SELECT 1 AS x", true, true, true},
            {"criar tabela permanente", "CREATE TABLE public.kt_intrusa (x int)", true, false, false},
            {"comissoes em massa", "SELECT SPAtualizaComissaoPedidos(0, 0, now()::timestamp, now()::timestamp)", true, true, false},
        };
        for (const auto &c : casos) {
            QTest::addRow("%s, administrador", c.nome) << Nivel::Administrador << QString::fromUtf8(c.sql) << c.adm;
            QTest::addRow("%s, usuario", c.nome) << Nivel::Usuario << QString::fromUtf8(c.sql) << c.usu;
            QTest::addRow("%s, consulta", c.nome) << Nivel::Consulta << QString::fromUtf8(c.sql) << c.con;
        }
    }
    void sqlDireto()
    {
        QFETCH(Nivel, nivel);
        QFETCH(QString, sql);
        QFETCH(bool, permitido);
        TConexao *c = Como(nivel);
        TParametros p;
        if (sql.contains(u":k"_s))
            p.Adiciona(u"k"_s, ++m_proximaChave);
        const bool recusado = Recusado([&] {
            Executa(u"BEGIN"_s, {}, c);
            try {
                Executa(sql, p, c);
            } catch (...) {
                Executa(u"ROLLBACK"_s, {}, c);
                throw;
            }
            // Nothing stays: each case starts from the same data.
            Executa(u"ROLLBACK"_s, {}, c);
        });
        QCOMPARE(!recusado, permitido);
    }

    // Every write path of the data layer, with the program's own check off:
    // the server alone refuses.
    void camadaDeDados_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("consulta, negocio") << Nivel::Consulta << u"Setores"_s << false;
        QTest::newRow("usuario, negocio") << Nivel::Usuario << u"Setores"_s << true;
        QTest::newRow("usuario, perfis") << Nivel::Usuario << u"Usuarios"_s << false;
        QTest::newRow("administrador, perfis") << Nivel::Administrador << u"Usuarios"_s << true;
    }
    void camadaDeDados()
    {
        QFETCH(Nivel, nivel);
        QFETCH(QString, tabela);
        QFETCH(bool, permitido);
        TConexao *c = Como(nivel);
        TDataSet::VerificaGravacao = nullptr;
        const bool setores = tabela == u"Setores"_s;
        const QString chave = setores ? u"CdSetor"_s : u"CdUsuario"_s;
        const QString texto = setores ? u"DsSetor"_s : u"DsUsuario"_s;
        const int k = ++m_proximaChave;

        // Post of an insert.
        TTabela tab;
        tab.Conexao = c;
        tab.TableName = tabela;
        tab.Open();
        tab.Insert();
        tab.FieldByName(chave).SetValue(k);
        tab.FieldByName(texto).SetValue(u"camada"_s);
        QCOMPARE(!Recusado([&] { tab.Post(); }), permitido);
        if (!permitido) {
            tab.Cancel();
            // Make the row as the superuser so that edit and delete have a target.
            Executa(u"INSERT INTO %1 (%2, %3) VALUES (:k, 'camada')"_s.arg(tabela, chave, texto), {{u"k"_s, k}}, Super());
            tab.Close();
            tab.Open();
        }
        QVERIFY(tab.Locate(chave, {k}));
        // Post of an edit, then Delete.
        tab.Edit();
        tab.FieldByName(texto).SetValue(u"alterado"_s);
        QCOMPARE(!Recusado([&] { tab.Post(); }), permitido);
        if (!permitido)
            tab.Cancel();
        QCOMPARE(!Recusado([&] { tab.Delete(); }), permitido);

        // ExecSQL and Executa.
        TQuery q;
        q.Conexao = c;
        q.SQL = u"UPDATE %1 SET %2 = %2 WHERE %3 = -1"_s.arg(tabela, texto, chave);
        QCOMPARE(!Recusado([&] { q.ExecSQL(); }), permitido);
        QCOMPARE(!Recusado([&] { Executa(u"DELETE FROM %1 WHERE %2 = -1"_s.arg(tabela, chave), {}, c); }), permitido);
        Executa(u"DELETE FROM %1 WHERE %2 = :k"_s.arg(tabela, chave), {{u"k"_s, k}}, Super());
    }

    void procedimentosDeAtualizacao()
    {
        // ExecProc: the client inactivation stamps Config through its owner's
        // rights for users, and is refused to read-only logins.
        for (const auto &[nivel, permitido] : {std::pair{Nivel::Usuario, true}, std::pair{Nivel::Consulta, false}}) {
            TStoredProc sp;
            sp.Conexao = Como(nivel);
            sp.ProcedureName = u"SPInativaAtivaClientes"_s;
            QCOMPARE(!Recusado([&] { sp.ExecProc(); }), permitido);
        }
    }

    void auditoriaNomeiaOLoginReal()
    {
        for (const Nivel nivel : {Nivel::Usuario, Nivel::Consulta, Nivel::Administrador}) {
            TStoredProc sp;
            sp.Conexao = Como(nivel);
            sp.ProcedureName = u"SPInsereLogAuditoria"_s;
            sp.SetParam(u"@CdAuditoria"_s, 0);
            sp.SetParam(u"@DsTabela"_s, u"Clientes"_s);
            sp.SetParam(u"@DsChave"_s, u"1"_s);
            sp.SetParam(u"@DsUsuario"_s, u"sa"_s);  // a lie the server ignores
            sp.SetParam(u"@InOperacao"_s, u"A"_s);
            sp.SetParam(u"@DsAuditoria"_s, u"teste"_s);
            sp.ExecProc();
            const int chave = sp.Param(u"@CdAuditoria"_s).toInt();
            QVERIFY(chave > 0);
            QCOMPARE(ValorUnico(u"SELECT DsUsuario FROM LogAuditoria WHERE CdAuditoria = :k"_s, {{u"k"_s, chave}}, Super()).toString(),
                     m_logins.at(nivel));
        }
        // Only administrators remove audit rows.
        QCOMPARE(Executa(u"DELETE FROM LogAuditoria WHERE DsTabela = 'Clientes' AND DsAuditoria = 'teste'"_s, {},
                         Como(Nivel::Administrador))
                     .numRowsAffected(),
                 3);
    }

    void nivelSeguidoPeloServidor()
    {
        const QString usuario = m_logins.at(Nivel::Usuario);
        // Only an administrator changes a level.
        QVERIFY(Recusado([&] {
            Executa(u"SELECT SPDefineNivelUsuario(:u, 1)"_s, {{u"u"_s, usuario}}, Como(Nivel::Usuario));
        }));
        QCOMPARE(TLogin::NivelDaSessao(0, Como(Nivel::Usuario)), 0);

        Executa(u"SELECT SPDefineNivelUsuario(:u, 3)"_s, {{u"u"_s, usuario.toUpper()}}, Como(Nivel::Administrador));
        QCOMPARE(ValorUnico(u"SELECT InContraSenha FROM Usuarios WHERE CdUsuario = 50"_s, {}, Super()).toInt(), 3);
        // A new session acts with the new group.
        m_conexoes.erase(usuario);
        QCOMPARE(TLogin::NivelDaSessao(0, Como(usuario)), 3);
        QVERIFY(Recusado([&] { Executa(u"UPDATE Clientes SET DsCliente = DsCliente"_s, {}, Como(usuario)); }));

        Executa(u"SELECT SPDefineNivelUsuario(:u, 1)"_s, {{u"u"_s, usuario}}, Como(Nivel::Administrador));
        m_conexoes.erase(usuario);
        QCOMPARE(TLogin::NivelDaSessao(0, Como(usuario)), 1);
        QCOMPARE(ValorUnico(u"SELECT InContraSenha FROM Usuarios WHERE CdUsuario = 50"_s, {}, Super()).toInt(), 1);

        Executa(u"SELECT SPDefineNivelUsuario(:u, 0)"_s, {{u"u"_s, usuario}}, Como(Nivel::Administrador));
        m_conexoes.erase(usuario);
        QCOMPARE(TLogin::NivelDaSessao(0, Como(usuario)), 0);
        QVERIFY(Recusado([&] {
            Executa(u"SELECT SPDefineNivelUsuario('kt_ninguem', 9)"_s, {}, Como(Nivel::Administrador));
        }));
    }

    void publicSemDireitos()
    {
        TConexao *c = Super();
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_database d, aclexplode(d.datacl) a "
                            "WHERE d.datname = current_database() AND a.grantee = 0"_s,
                            {}, c)
                     .toInt(),
                 0);
        QVERIFY(ValorUnico(u"SELECT datacl IS NOT NULL FROM pg_database WHERE datname = current_database()"_s, {}, c).toBool());
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_namespace n, aclexplode(n.nspacl) a "
                            "WHERE n.nspname = 'public' AND a.grantee = 0"_s,
                            {}, c)
                     .toInt(),
                 0);
        // A null ACL on a function means EXECUTE for PUBLIC.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                            "WHERE n.nspname = 'public' AND (p.proacl IS NULL OR EXISTS "
                            "(SELECT 1 FROM aclexplode(p.proacl) a WHERE a.grantee = 0))"_s,
                            {}, c)
                     .toInt(),
                 0);
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v', 'S') "
                            "AND c.relowner <> 'korvane_administradores'::regrole"_s,
                            {}, c)
                     .toInt(),
                 0);
        // A login in no group cannot even connect.
        const QString sem = CriaLogin(u"ksem"_s, TLogin::GrupoUsuarios);
        Executa(u"REVOKE %1 FROM %2"_s.arg(QLatin1String(TLogin::GrupoUsuarios), sem), {}, c);
        QVERIFY(Recusado([&] { ValorUnico(u"SELECT 1"_s, {}, Como(sem)); }));
        m_conexoes.erase(sem);
        Executa(u"DROP ROLE %1"_s.arg(sem), {}, c);
    }

    // A script run by an administrator (step 2 of the upgrade window) makes
    // objects of the group, which users read at once; a user cannot run one.
    void scriptDoPasso2()
    {
        {
            TScriptExecutor executor(nullptr, Como(Nivel::Administrador));
            executor.MemoScript->setPlainText(u"CREATE TABLE kt_do_script (x INTEGER)\ngo\n"_s);
            QVERIFY2(executor.ExecutaScript(u"teste"_s).Ok(), qPrintable(m_mensagens.join('\n')));
        }
        QCOMPARE(ValorUnico(u"SELECT pg_get_userbyid(relowner)::text FROM pg_class WHERE relname = 'kt_do_script'"_s, {}, Super())
                     .toString(),
                 QString::fromLatin1(TLogin::GrupoAdministradores));
        Executa(u"INSERT INTO kt_do_script VALUES (1)"_s, {}, Como(Nivel::Usuario));
        QCOMPARE(ValorUnico(u"SELECT x FROM kt_do_script"_s, {}, Como(Nivel::Consulta)).toInt(), 1);

        m_mensagens.clear();
        TScriptExecutor executor(nullptr, Como(Nivel::Usuario));
        executor.MemoScript->setPlainText(u"CREATE TABLE kt_intruso (x INTEGER)\ngo\n"_s);
        QVERIFY(!executor.ExecutaScript(u"teste"_s).Ok());
        QVERIFY2(m_mensagens.join('\n').contains(u"Somente um administrador"_s), qPrintable(m_mensagens.join('\n')));
        QVERIFY(!ValorUnico(u"SELECT to_regclass('kt_intruso') IS NOT NULL"_s, {}, Super()).toBool());
        Executa(u"DROP TABLE kt_do_script"_s, {}, Super());
    }

    // The upgrade window run by an administrator who is not "sa": what it
    // creates belongs to the group, users read it, and the next upgrade from
    // the command line (by yet another administrator) succeeds.
    void upgradePorOutroAdministrador()
    {
        TConexao *adm = Como(Nivel::Administrador);
        Executa(u"SET ROLE korvane_administradores"_s, {}, adm);
        Executa(u"DROP TABLE Recados"_s, {}, adm);
        Executa(u"RESET ROLE"_s, {}, adm);
        m_mensagens.clear();
        {
            TAjustaTabelas janela(nullptr, adm);
            janela.show();
            QTest::mouseClick(janela.btnExecutar, Qt::LeftButton);
        }
        QVERIFY2(m_mensagens.value(0).startsWith(u"Alterações Concluídas."_s), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(ValorUnico(u"SELECT current_user::text"_s, {}, adm).toString(), m_logins.at(Nivel::Administrador));
        QCOMPARE(ValorUnico(u"SELECT pg_get_userbyid(relowner)::text FROM pg_class WHERE relname = 'recados'"_s, {}, Super())
                     .toString(),
                 QString::fromLatin1(TLogin::GrupoAdministradores));
        Executa(u"INSERT INTO Recados (CdRecado, DsAssunto) VALUES (1, 'ok')"_s, {}, Como(Nivel::Usuario));
        QCOMPARE(ValorUnico(u"SELECT DsAssunto FROM Recados"_s, {}, Como(Nivel::Consulta)).toString(), u"ok"_s);

        const QString outro = CriaLogin(u"kadm2"_s, TLogin::GrupoAdministradores);
        QProcess admin;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(u"PGHOST"_s, u"127.0.0.1"_s);
        amb.insert(u"PGPORT"_s, QString::number(m_banco->Parametros().Porta));
        amb.insert(u"PGDATABASE"_s, m_banco->NomeBanco());
        amb.insert(u"PGUSER"_s, outro);
        amb.insert(u"PGPASSWORD"_s, Senha);
        admin.setProcessEnvironment(amb);
        admin.start(QCoreApplication::applicationDirPath() + u"/../korvane-admin"_s, {u"upgrade"_s});
        QVERIFY(admin.waitForFinished(300000));
        QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
        Executa(u"DROP ROLE %1"_s.arg(outro), {}, Super());
    }
};

QTEST_MAIN(TestDireitos)
#include "tst_Direitos.moc"
