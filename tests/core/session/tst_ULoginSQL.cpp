// The login window, offscreen, against a server with password authentication.

#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "schema/Instalacao.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// One password serves the installation, sa and every role made by CriaLogin; primeiraEntrada also
// searches the saved settings for it.
const QString SenhaTeste = QStringLiteral("S3nh@-de-teste");

// Makes a role able to log in and puts it in a group. It can be called again for the same name:
// the role is kept, the password is set anew and the new group is added to the earlier ones, which
// is how nivel1 ends up in two groups.
void CriaLogin(const QString &nome, const char *grupo, TConexao *c)
{
    // PostgreSQL has no CREATE ROLE IF NOT EXISTS, so the block swallows the duplicate error. Role
    // names cannot be bound as parameters; they are spliced in unquoted, so the server folds them
    // to lower case and they must be plain identifiers.
    Executa(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(nome), {}, c);
    // The server stores a ready SCRAM verifier as it is, so the statement never carries the
    // password in clear.
    Executa(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(nome, VerificadorScram(SenhaTeste)), {}, c);
    const QString banco = ValorUnico(QStringLiteral("SELECT current_database()"), {}, c).toString();
    // Administrators are of this database's group and connect through it.
    if (qstrcmp(grupo, TLogin::GrupoAdministradores) == 0) {
        // This branch returns early, so an administrator gets neither the literal group in `grupo`
        // nor the GrupoInstalacao grant below.
        Executa(QStringLiteral("GRANT %1 TO %2").arg(GrupoAdministradores(banco), nome), {}, c);
        return;
    }
    Executa(QStringLiteral("GRANT %1 TO %2").arg(QString::fromLatin1(grupo), nome), {}, c);
    // A login of this database, as the login functions make it (with or without a profile).
    Executa(QStringLiteral("GRANT %1 TO %2").arg(GrupoInstalacao(banco), nome), {}, c);
}
} // namespace

// All tests share one database and one set of roles, built in initTestCase and used until
// cleanupTestCase. What changes from test to test is the saved settings and the recorded messages,
// and init empties both. Each test builds its own TLogin, drives it through Entra, and then checks
// the returned code, the public fields of the window, the settings and the messages.
class TestULoginSQL : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Texts of the messages shown since the last init, in order, filled by the handler installed
    // in initTestCase.
    QStringList m_mensagens;
    QString m_servidor;
    // The process id, appended to role names: roles belong to the whole server, so fixed names
    // would collide between runs going on at the same time.
    QString m_sufixo;

    // Runs the modal window; `acao` fills it and presses OK. A window still
    // open afterwards (a refused login) is closed with Cancela.
    int Entra(TLogin &login, const std::function<void()> &acao)
    {
        // Entrar blocks in its own event loop, so the timer is queued first and fires inside that
        // loop. The captures by reference stay valid because this function is still on the stack
        // until Entrar returns.
        QTimer::singleShot(0, &login, [&] {
            acao();
            // Queued only after `acao` has returned, so an accepted login has already closed the
            // window and nothing is clicked. A QVERIFY that fails inside `acao` leaves only that
            // lambda; this timer still closes the window, so the test cannot hang in the modal
            // loop.
            QTimer::singleShot(0, &login, [&] {
                if (login.isVisible())
                    login.btnCancela->click();
            });
        });
        return login.Entrar();
    }

    // Fills the window as a user could: boxes that are disabled because a server is remembered
    // keep their contents.
    void Preenche(TLogin &login, const QString &usuario, const QString &senha)
    {
        if (login.cbServidor->isEnabled())
            login.cbServidor->setEditText(m_servidor);
        if (login.EditDatabase->isEnabled())
            login.EditDatabase->setText(m_banco->NomeBanco());
        login.EditUsuario->clear();
        // The name goes in as key events, which emit textEdited; setText would not.
        QTest::keyClicks(login.EditUsuario, usuario);
        login.EditSenha->setText(senha);
    }

private slots:
    void initTestCase()
    {
        // Must come before anything asks for a standard path, so that configuration and data
        // locations resolve to test folders.
        QStandardPaths::setTestModeEnabled(true);
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("login"));
        m_banco->AplicaUpgrade();
        TConexao *c = &m_banco->Conexao();
        CriaInstalacao(m_banco->NomeBanco(), SenhaTeste, c);
        // Roles outlive a single database, so sa may already exist with another password; setting
        // it here makes the known one valid in either case.
        Executa(QStringLiteral("ALTER ROLE sa PASSWORD '%1'").arg(VerificadorScram(SenhaTeste)), {}, c);
        m_sufixo = QString::number(QCoreApplication::applicationPid());
        // The level a login acts with is its group on the server.
        CriaLogin(QStringLiteral("joao") + m_sufixo, TLogin::GrupoUsuarios, c);
        CriaLogin(QStringLiteral("ana") + m_sufixo, TLogin::GrupoUsuarios, c);
        // Level 1 is a group of its own beside the users'; only the built-in
        // administrator logins belong to the administrators' group.
        CriaLogin(QStringLiteral("nivel1") + m_sufixo, TLogin::GrupoUsuarios, c);
        // Second call for the same role: it adds the master group to the users' group granted just
        // above.
        CriaLogin(QStringLiteral("nivel1") + m_sufixo, TLogin::GrupoMaster, c);
        CriaLogin(QStringLiteral("manut") + m_sufixo, TLogin::GrupoAdministradores, c);
        CriaLogin(QStringLiteral("nivel2") + m_sufixo, TLogin::GrupoConsulta, c);
        CriaLogin(QStringLiteral("nivel3") + m_sufixo, TLogin::GrupoConsulta, c);
        // InContraSenha holds the level and the code ties the row to the expectations in
        // niveisEVinculos. NIVEL1 is in capitals while its role is in lower case, so finding code
        // 11 proves that the match ignores case. The names joao and manut get no row, which gives
        // the cases without a profile.
        Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante, CdFilial, "
                               "InExibirAlertas1, InExibirAlertas2, DsSenhaEmail) VALUES "
                               "(11, :u1, 1, 0, NULL, 1, 0, 'cifra-11'), (12, :u2, 2, 7, '001', 1, 2, 'cifra-12'), "
                               "(13, :u3, 3, 0, NULL, 0, 0, 'cifra-13'), (14, :u4, 0, 0, NULL, 0, 0, 'cifra-14')"),
                {{QStringLiteral("u1"), QStringLiteral("NIVEL1") + m_sufixo},
                 {QStringLiteral("u2"), QStringLiteral("nivel2") + m_sufixo},
                 {QStringLiteral("u3"), QStringLiteral("nivel3") + m_sufixo},
                 {QStringLiteral("u4"), QStringLiteral("ana") + m_sufixo}},
                c);
        m_servidor = QStringLiteral("127.0.0.1:%1").arg(TBancoTeste::ParametrosServidor().Porta);
        // Messages are recorded and answered with true, so no test waits for somebody to close a
        // box.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The handler captures this object, so it is removed before the object goes away.
        DefineRoteiroMensagens(nullptr);
        m_banco.reset();
    }
    void init()
    {
        // Runs before every test function and every data row. Empty settings make the window
        // behave as on a first start; tests that need remembered values write them afterwards,
        // before building TLogin.
        QSettings().clear();
        m_mensagens.clear();
    }

    // With nothing saved, the server and database can be edited, the details are open and sa is
    // already offered as user. After the login the choices must be in the settings.
    void primeiraEntrada()
    {
        TLogin login;
        const int r = Entra(login, [&] {
            QVERIFY(login.cbServidor->isEnabled());
            QVERIFY(login.EditDatabase->isEnabled());
            QVERIFY(login.cbServidor->currentText().isEmpty());
            QCOMPARE(login.EditUsuario->text(), QStringLiteral("sa"));
            QVERIFY(login.DetalhesVisiveis());
            QCOMPARE(login.sbDetalhes->text(), QStringLiteral("<< Simples"));
            QCOMPARE(login.windowTitle(), QStringLiteral("Entrar no Sistema - ") + QGuiApplication::applicationDisplayName());
            QCOMPARE(login.StaticText1->text(), QStringLiteral("05.09.2016"));
            // Typed in capitals on purpose: both DsUsuario and the saved user must come back as
            // "sa".
            Preenche(login, QStringLiteral("SA"), SenhaTeste);
            login.btnOK->click();
        });
        QCOMPARE(r, 1);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(login.DsUsuario, QStringLiteral("sa"));
        QVERIFY(login.InLoginAdministrador);
        QVERIFY(login.InAdministrador);
        QCOMPARE(login.CdUsuario, 1);
        QCOMPARE(login.InContraSenha, 1);
        QVERIFY(DMParametros);
        QSettings s;
        QCOMPARE(s.value(QStringLiteral("Banco")).toString(), QStringLiteral("POSTGRES"));
        QCOMPARE(s.value(QStringLiteral("Servidor")).toString(), m_servidor);
        QCOMPARE(s.value(QStringLiteral("Database")).toString(), m_banco->NomeBanco());
        QCOMPARE(s.value(QStringLiteral("Usuario")).toString(), QStringLiteral("sa"));
        QCOMPARE(s.value(QStringLiteral("Biblioteca")).toString(), QStringLiteral("0"));
        // Goes through every saved key, whatever its name, and looks for the password anywhere
        // inside the value.
        for (const QString &chave : s.allKeys())
            QVERIFY2(!s.value(chave).toString().contains(SenhaTeste), qPrintable(chave));
        // After the login the connection reopens on demand for every dataset.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT current_user"), {}, &login.ADOConexao).toString(), QStringLiteral("sa"));
    }

    void segundaEntradaComServidorLembrado()
    {
        QSettings s;
        s.setValue(QStringLiteral("Banco"), QStringLiteral("POSTGRES"));
        // The servers are kept as one string parted by "|", the current one first. These three
        // parts become the three entries of the box, with m_servidor selected.
        s.setValue(QStringLiteral("Servidor"), m_servidor + QStringLiteral("|outro|terceiro"));
        s.setValue(QStringLiteral("Database"), m_banco->NomeBanco());
        s.setValue(QStringLiteral("Usuario"), QStringLiteral("sa"));
        TLogin login;
        const int r = Entra(login, [&] {
            QVERIFY(!login.cbServidor->isEnabled());
            QVERIFY(!login.EditDatabase->isEnabled());
            QCOMPARE(login.cbServidor->count(), 3);
            QCOMPARE(login.cbServidor->currentText(), m_servidor);
            QVERIFY(!login.DetalhesVisiveis());
            QCOMPARE(login.sbDetalhes->text(), QStringLiteral(">> Detalhes"));
            QCOMPARE(login.focusWidget(), login.EditSenha);
            // Server and database are disabled here, so only the user and the password are filled;
            // the connection uses the remembered values.
            Preenche(login, QStringLiteral("Sa"), SenhaTeste);
            login.btnOK->click();
        });
        QCOMPARE(r, 1);
        QCOMPARE(login.DsUsuario, QStringLiteral("sa"));
        // The server used was already at the front, so the list must come back unchanged, with no
        // duplicate and no lost entry.
        QCOMPARE(QSettings().value(QStringLiteral("Servidor")).toString(), m_servidor + QStringLiteral("|outro|terceiro"));
    }

    // A first start done by keyboard alone: Tab walks every field before the
    // buttons, each field is reached by its Alt letter, and what is typed
    // there is what logs in.
    void primeiraEntradaPeloTeclado()
    {
        TLogin login;
        QList<QWidget *> ordem;
        QStringList semLetra;
        const int r = Entra(login, [&] {
            // QApplication::focusWidget is null while no window of the application is active, and
            // every key below is sent to that widget.
            QVERIFY(QTest::qWaitForWindowActive(&login));
            const auto foco = [] { return QApplication::focusWidget(); };
            // Focus counts as inside a field also when a child widget holds it, as can happen with
            // composite fields such as combo boxes.
            const auto dentro = [&](QWidget *campo) { return foco() && (foco() == campo || campo->isAncestorOf(foco())); };
            // The user box holds "sa": the password is asked first.
            QVERIFY(dentro(login.EditSenha));
            // Starts the walk at the first field of the expected order; from the password box the
            // user box would be missed.
            login.EditUsuario->setFocus(Qt::OtherFocusReason);
            const QList<QWidget *> campos = {login.EditUsuario, login.EditSenha, login.cbBancoDados,
                                             login.cbServidor, login.EditDatabase, login.cbBiblioteca};
            // Twelve steps are enough for six fields plus some other stops, and they end the loop
            // if Tab never reaches OK. Only the first visit to a listed field is recorded; other
            // widgets on the way are ignored.
            for (int i = 0; i < 12 && !dentro(login.btnOK); ++i) {
                for (QWidget *c : campos)
                    if (dentro(c) && !ordem.contains(c))
                        ordem << c;
                QTest::keyClick(foco(), Qt::Key_Tab);
            }
            // The order differs from the Tab order, so each letter has to move the focus by
            // itself. An empty text means that only the jump is checked. The password comes last,
            // so Return is pressed from its box.
            const struct {
                Qt::Key letra;
                QWidget *campo;
                const char *nome;
                QString texto;
            } casos[] = {
                {Qt::Key_V, login.cbServidor, "Servidor", m_servidor},
                {Qt::Key_D, login.EditDatabase, "Database", m_banco->NomeBanco()},
                {Qt::Key_U, login.EditUsuario, "Usuário", QStringLiteral("sa")},
                {Qt::Key_B, login.cbBancoDados, "Banco Dados", QString()},
                {Qt::Key_L, login.cbBiblioteca, "Biblioteca", QString()},
                {Qt::Key_S, login.EditSenha, "Senha", SenhaTeste},
            };
            for (const auto &c : casos) {
                QTest::keyClick(foco(), c.letra, Qt::AltModifier);
                // A letter that fails is noted, as in "Servidor (Alt+V)", and the typing is
                // skipped so the text does not land in another field. The loop goes on, so one run
                // reports every missing letter.
                if (!dentro(c.campo)) {
                    semLetra << QString::fromUtf8(c.nome) + QStringLiteral(" (Alt+") + QKeySequence(c.letra).toString() + u')';
                    continue;
                }
                if (c.texto.isEmpty())
                    continue;
                // Selects the old content so that typing replaces it; without this the user box
                // would turn from "sa" into "sasa".
                QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(foco(), c.texto);
            }
            QTest::keyClick(foco(), Qt::Key_Return);
        });
        // Compared only after the window has closed, where a failed check ends the test function
        // itself and not just the lambda.
        QCOMPARE(ordem, (QList<QWidget *>{login.EditUsuario, login.EditSenha, login.cbBancoDados, login.cbServidor,
                                         login.EditDatabase, login.cbBiblioteca}));
        QVERIFY2(semLetra.isEmpty(), qPrintable(semLetra.join(u' ')));
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(r, 1);
        QCOMPARE(QSettings().value(QStringLiteral("Servidor")).toString(), m_servidor);
        QCOMPARE(QSettings().value(QStringLiteral("Database")).toString(), m_banco->NomeBanco());
    }

    // A refused login says why in the system's words, clears the password
    // and writes nothing.
    void loginRecusadoNaoGravaNada_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("banco");     // empty: the test database
        QTest::addColumn<QString>("servidor");  // empty: the test server
        QTest::addColumn<QString>("mensagem");
        const QString invalidos = QStringLiteral("Usuário ou senha inválidos !");
        // A wrong password, an empty one and an unknown user must all give the same text.
        QTest::newRow("senha errada") << "sa" << "errada" << "" << "" << invalidos;
        QTest::newRow("senha vazia") << "sa" << "" << "" << "" << invalidos;
        QTest::newRow("usuário desconhecido") << "ninguem_aqui" << "x" << "" << "" << invalidos;
        QTest::newRow("database inexistente") << "sa" << SenhaTeste << "nao_existe_kt" << ""
                                              << "O database \"nao_existe_kt\" não existe no servidor !";
        // The address is valid but port 1 is not the test server's, so the connection itself fails
        // before any password is checked.
        QTest::newRow("servidor fora do ar") << "sa" << SenhaTeste << "" << "127.0.0.1:1"
                                             << "Servidor de banco de dados não encontrado ou fora do ar !";
    }
    void loginRecusadoNaoGravaNada()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QString, banco);
        QFETCH(QString, servidor);
        QFETCH(QString, mensagem);
        TLogin login;
        // Taken while the window is still open, since Entra closes a refused window with Cancela
        // before it returns. Together they show that the user can correct the entry and try again.
        bool senhaVazia = false, aberta = false;
        const int r = Entra(login, [&] {
            Preenche(login, usuario, senha);
            // The overrides come after Preenche, which has just written the working database and
            // server into the same boxes.
            if (!banco.isEmpty())
                login.EditDatabase->setText(banco);
            if (!servidor.isEmpty())
                login.cbServidor->setEditText(servidor);
            login.btnOK->click();
            senhaVazia = login.EditSenha->text().isEmpty();
            aberta = login.isVisible() && login.btnOK->isEnabled();
        });
        QVERIFY(r != 1);
        QVERIFY(senhaVazia);
        QVERIFY(aberta);
        // Compares the whole list, so a second message would fail the test as well.
        QCOMPARE(m_mensagens, QStringList{mensagem});
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    // The login window with a password that libpq normalises before it
    // authenticates (º, ª, ², ³, non-breaking space).
    void senhaComSimbolos()
    {
        const QString senha = QStringLiteral("1º 2ª m² m³\u00A0fim");  // the box takes 25 characters
        const QString usuario = QStringLiteral("simbolos") + m_sufixo;
        TConexao *c = &m_banco->Conexao();
        // CriaLogin always sets SenhaTeste, so this role is made by hand, with both the users'
        // group and the installation's group it needs.
        Executa(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(usuario, VerificadorScram(senha, c)), {}, c);
        Executa(QStringLiteral("GRANT %1, %2 TO %3")
                    .arg(QString::fromLatin1(TLogin::GrupoUsuarios), GrupoInstalacao(m_banco->NomeBanco()), usuario),
                {}, c);
        TLogin login;
        QCOMPARE(Entra(login, [&] {
                     Preenche(login, usuario, senha);
                     login.btnOK->click();
                 }),
                 1);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        // session_user is the role that authenticated, and SET ROLE does not change it.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT session_user"), {}, &login.ADOConexao).toString(), usuario);
    }

    // Each row names a login without its suffix and what the window must report for it. A code of
    // 0 means that the login has no row in Usuarios.
    void niveisEVinculos_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<int>("codigo");
        // The maintainer login of the installation's setting.
        QTest::addColumn<QString>("manutencao");
        // A built-in administrator login: the server's group decides, not the name.
        QTest::addColumn<bool>("loginAdministrador");
        QTest::newRow("sem perfil") << "joao" << 0 << false << 0 << "" << false;
        QTest::newRow("nivel 0") << "ana" << 0 << false << 14 << "" << false;
        QTest::newRow("nivel 1") << "nivel1" << 1 << true << 11 << "" << false;
        // Naming a login in the setting is not enough: nivel1 is outside the administrators'
        // group, so loginAdministrador stays false.
        QTest::newRow("nivel 1 nomeado de manutenção") << "nivel1" << 1 << true << 11 << "NIVEL1" << false;
        // The role is in the administrators' group, so it gets level 1 and counts as an
        // administrator login even without a profile row.
        QTest::newRow("manutenção no grupo") << "manut" << 1 << true << 0 << "MANUT" << true;
        QTest::newRow("nivel 2") << "nivel2" << 2 << false << 12 << "" << false;
        QTest::newRow("nivel 3") << "nivel3" << 3 << false << 13 << "" << false;
    }
    void niveisEVinculos()
    {
        QFETCH(QString, usuario);
        QFETCH(int, nivel);
        QFETCH(bool, administrador);
        QFETCH(int, codigo);
        QFETCH(QString, manutencao);
        QFETCH(bool, loginAdministrador);
        // Written before TLogin is built, and in capitals, although the role itself is in lower
        // case.
        if (!manutencao.isEmpty())
            QSettings().setValue(QStringLiteral("LoginManutencao"), manutencao + m_sufixo.toUpper());
        TLogin login;
        QCOMPARE(Entra(login, [&] {
                     Preenche(login, usuario + m_sufixo, SenhaTeste);
                     login.btnOK->click();
                 }),
                 1);
        QCOMPARE(login.InContraSenha, nivel);
        QCOMPARE(login.InAdministrador, administrador);
        // Level 1 alone is not the built-in administrator login.
        QCOMPARE(login.InLoginAdministrador, loginAdministrador);
        QCOMPARE(login.CdUsuario, codigo);
        // The stored mail password reaches only logins that may send, through
        // the server's reader: no group reads the column.
        QCOMPARE(login.DsSenhaEmail, nivel <= 1 && codigo > 0 ? QStringLiteral("cifra-%1").arg(codigo) : QString());
        if (nivel == 2) {
            QCOMPARE(login.CdRepresentante, 7);
            QCOMPARE(login.CdFilial, QStringLiteral("001"));
            QVERIFY(login.InExibirAlertas1);
            QVERIFY(!login.InExibirAlertas2);  // 2 is not 1
        }
        // Levels 2 and 3 cannot write through any dataset.
        TTabela tab;
        // The table works through the connection of the login under test, not the one of m_banco,
        // so the rights of that role apply.
        tab.Conexao = &login.ADOConexao;
        tab.TableName = QStringLiteral("Setores");
        tab.Open();
        tab.Insert();
        // Gives 911 for nivel1 and 900 for the logins without a profile. Several rows share a
        // number, so each one has to leave the table as it found it.
        tab.FieldByName(QStringLiteral("CdSetor")).SetValue(900 + codigo);
        if (nivel == 2 || nivel == 3) {
            QVERIFY_THROWS_EXCEPTION(EErro, tab.Post());
            // The refused record is still pending in the dataset; Cancel drops it.
            tab.Cancel();
        } else {
            tab.Post();
            // Frees the number for the next row: joao and manut both use 900, and nivel1 runs
            // twice with 911.
            tab.Delete();
        }
        // Covers joao, who has no profile, and ana, whose row holds zeros and a NULL branch: both
        // must read as 0, empty and false.
        if (nivel == 0) {
            QCOMPARE(login.CdRepresentante, 0);
            QVERIFY(login.CdFilial.isEmpty());
            QVERIFY(!login.InExibirAlertas1);
        }
    }

    void segundaCopiaAvisaEFunciona()
    {
        // The path has to match the lock file the window looks for. The runtime location can be
        // empty on some systems, and then the temporary folder is used.
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QLockFile outraCopia(QDir(pasta.isEmpty() ? QDir::tempPath() : pasta).filePath(QCoreApplication::applicationName() + ".lock"));
        // A timeout of 0 fails at once instead of waiting. The lock is held until the end of the
        // function, so it covers the whole login.
        QVERIFY(outraCopia.tryLock(0));
        TLogin login;
        const int r = Entra(login, [&] {
            Preenche(login, QStringLiteral("sa"), SenhaTeste);
            login.btnOK->click();
        });
        // value(0) gives an empty text when no message came, so the comparison fails cleanly
        // instead of reading past the end. The warning does not stop the login, which must still
        // return 1.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Este módulo já está em execução !"));
        QCOMPARE(r, 1);
    }

    void sqlServerRecusado()
    {
        TLogin login;
        const int r = Entra(login, [&] {
            Preenche(login, QStringLiteral("sa"), SenhaTeste);
            // Everything else is filled with values that would log in, so only the choice of the
            // first entry can cause the refusal.
            login.cbBancoDados->setCurrentIndex(0);
            login.btnOK->click();
        });
        QVERIFY(r != 1);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Esta versão do sistema trabalha somente com PostgreSQL.")});
    }
};

QTEST_MAIN(TestULoginSQL)
#include "tst_ULoginSQL.moc"
