// The report countersign dialog and the report gate, offscreen, against a
// server with password authentication over TCP.

#include "params/UDamParametros.h"
#include "dialogs/ULiberaRelatorio.h"
#include "session/ULoginSQL.h"
#include "UMensagens.h"
#include "dialogs/USelSenha.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// All three roles get this one password, so the rows of contraSenha differ only in level and in
// what is typed.
const QString SenhaCerta = u"C0ntra-S3nha!"_s;
}

// The database, the login and the server roles are built once in initTestCase and shared by the
// tests, while init empties the caught messages before each data row. Executar blocks until the
// dialog closes, so a test first queues a zero timer; it fires inside the dialog's own event loop
// and plays the user.
class TestUSelSenha : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Declared after m_banco, so it is destroyed first even if cleanupTestCase does not run.
    std::unique_ptr<TLogin> m_login;
    QStringList m_mensagens;
    // Roles belong to the whole server, not to one database, so the process id keeps two
    // simultaneous runs apart: in process 4711, csn2 becomes csn2_4711.
    QString m_sufixo;
    // A role enters this list only after its CREATE ROLE has run; cleanupTestCase drops what is
    // listed.
    QStringList m_papeis;

    QString Nome(const QString &base) { return base + m_sufixo; }

    // What happened in one run of the dialog.
    struct TPassos {
        // Stays null when the dialog was not visible, which makes both focus checks in contraSenha
        // fail instead of passing unnoticed.
        QWidget *focoAposUsuario = nullptr;
        // A copy taken before "&OK", so a refusal on leaving the box can be told from one raised
        // by the button.
        QStringList mensagensAposUsuario;
        bool abertoAposOK = false;
    };

    // Types the user, leaves the box with Enter, types the password and
    // presses "&OK"; a dialog still open then is closed with "&Cancela".
    TPassos Preenche(TSelSenha &d, const QString &usuario, const QString &senha)
    {
        TPassos passos;
        if (!d.isVisible())
            return passos;
        if (!QTest::qWaitForWindowActive(&d))
            qWarning("janela não ativa");
        d.EditUsuario->setFocus();
        QTest::keyClicks(d.EditUsuario, usuario);
        QTest::keyClick(d.EditUsuario, Qt::Key_Return);
        // Lets the events queued by leaving the box run, so the focus and messages read next are
        // the settled ones.
        QTest::qWait(20);
        passos.focoAposUsuario = QApplication::focusWidget();
        passos.mensagensAposUsuario = m_mensagens;
        // Set directly rather than typed, because after a refusal the focus is back in the user
        // box and keys would go there.
        d.EditSenha->setText(senha);
        d.btnOK->click();
        passos.abertoAposOK = d.isVisible();
        // Without this click a refused dialog would stay in its loop and Executar would not return
        // to the test.
        if (d.isVisible())
            d.btnCancela->click();
        return passos;
    }

private slots:
    void initTestCase()
    {
        // Comes first, so that paths asked for later already point to the test locations.
        QStandardPaths::setTestModeEnabled(true);
        m_banco = std::make_unique<TBancoTeste>(u"selsenha"_s);
        m_banco->AplicaUpgrade();
        TConexao *c = &m_banco->Conexao();
        m_sufixo = u"_"_s + QString::number(QCoreApplication::applicationPid());
        // Server logins with a password, sent as a SCRAM verifier.
        for (const QString &base : {u"csn0"_s, u"csn2"_s, u"csn3"_s}) {
            const QString papel = Nome(base);
            // A role name cannot be bound as a parameter and has to be spliced into the SQL text,
            // so it goes through ExigeIdentificador before the first use.
            ExigeIdentificador(papel);
            // A run that ended before its cleanup may have left a role of the same name, on which
            // CREATE ROLE would fail.
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(papel), {}, c);
            // One arg call fills all three places in a single pass, so nothing inside the verifier
            // can be taken for a placeholder. Only csn0 goes into GrupoUsuarios; the other two go
            // into GrupoConsulta.
            Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3"_s.arg(
                        papel, VerificadorScram(SenhaCerta),
                        QLatin1String(base == u"csn0"_s ? TLogin::GrupoUsuarios : TLogin::GrupoConsulta)),
                    {}, c);
            m_papeis << papel;
        }
        // The level-3 user is registered in capitals: the level lookup ignores case.
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante) VALUES "
                "(40, 'logado', 0, 0), (41, :n0, 0, 0), (42, :n2, 2, 0), (43, :n3, 3, 0)"_s,
                {{u"n0"_s, Nome(u"csn0"_s)}, {u"n2"_s, Nome(u"csn2"_s)}, {u"n3"_s, Nome(u"csn3"_s).toUpper()}}, c);

        m_login = std::make_unique<TLogin>();
        // The main connection as the test's superuser; the login boxes give
        // the server and database that the dialog's own connection uses.
        const TParametrosConexao p = m_banco->Parametros();
        // Captured by value, since the hook can be called long after this method and its local p
        // are gone.
        m_login->ADOConexao.DefineGancho([p] { return p; });
        m_login->cbServidor->setEditText(u"127.0.0.1:%1"_s.arg(TBancoTeste::ParametrosServidor().Porta));
        m_login->EditDatabase->setText(m_banco->NomeBanco());
        m_login->cbBiblioteca->setCurrentIndex(2);  // "Native Client 11": no effect on the dialog
        // No login is performed: the session is set by hand to the user inserted above with code
        // 40.
        m_login->DsUsuario = u"logado"_s;
        m_login->CdUsuario = 40;
        new TDMParametros(m_login.get());
        QVERIFY(DMParametros);
        // Answers each message at once with true, so no message box waits for a click. It captures
        // this and is therefore removed again in cleanupTestCase.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
    }

    void cleanupTestCase()
    {
        DefineRoteiroMensagens(nullptr);
        // The login goes before the database its connection uses, and the roles are dropped while
        // m_banco still has a connection to do it with.
        m_login.reset();
        for (const QString &papel : m_papeis)
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(papel), {}, &m_banco->Conexao());
        m_banco.reset();
    }

    void init() { m_mensagens.clear(); }

    void janela()
    {
        TSelSenha d;
        QCOMPARE(d.objectName(), u"SelSenha"_s);
        QCOMPARE(d.windowTitle(), u"Digite a Senha"_s);
        QCOMPARE(d.btnOK->text(), u"&OK"_s);
        QCOMPARE(d.btnCancela->text(), u"&Cancela"_s);
        QCOMPARE(d.EditSenha->echoMode(), QLineEdit::Password);
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void contraSenha_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("validar");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("recusaUsuario");   // message when the box is left
        QTest::addColumn<QString>("recusaServidor");  // part of the server's text after OK
        // At most one refusal column is filled in a row: recusaUsuario when the user is turned
        // down, recusaServidor when the password is. Both empty means the dialog accepts.
        const int ok = TSelSenha::mrOk, cancela = TSelSenha::mrCancel;
        const QString semPermissao = u"Usuário não tem permissão !"_s;
        QTest::newRow("nivel 2, senha certa") << u"csn2"_s << SenhaCerta << true << ok << QString() << QString();
        // Both the typed name and the one in Usuarios are in capitals, while the server role is
        // csn3 in small letters; the login still has to reach it.
        QTest::newRow("nivel 3 digitado em maiusculas")
            << u"CSN3"_s << SenhaCerta << true << ok << QString() << QString();
        QTest::newRow("senha errada") << u"csn2"_s << u"errada"_s << true << cancela << QString()
                                      << u"password authentication failed"_s;
        // Without validar the password is not tried on the server, so a wrong one passes. The
        // level still counts, as the row "nivel 0 sem validar" shows.
        QTest::newRow("senha errada sem validar") << u"csn2"_s << u"errada"_s << false << ok << QString() << QString();
        QTest::newRow("nivel 0") << u"csn0"_s << SenhaCerta << true << cancela << semPermissao << QString();
        QTest::newRow("nivel 0 sem validar") << u"csn0"_s << SenhaCerta << false << cancela << semPermissao << QString();
        QTest::newRow("desconhecido") << u"ninguem"_s << SenhaCerta << true << cancela << semPermissao << QString();
        QTest::newRow("vazio") << QString() << SenhaCerta << true << cancela << u"Informe o Usuário !"_s << QString();
    }
    void contraSenha()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(bool, validar);
        QFETCH(int, resultado);
        QFETCH(QString, recusaUsuario);
        QFETCH(QString, recusaServidor);
        // An empty user stays empty; with the suffix it would become an unknown name such as _4711
        // and get the other message.
        const QString digitado = usuario.isEmpty() ? QString() : usuario + m_sufixo;
        const QStringList conexoesAntes = QSqlDatabase::connectionNames();
        TConexao *atualAntes = TConexao::Atual();

        TSelSenha d;
        TPassos passos;
        // With the dialog as context, the timer is dropped if d is destroyed before it fires.
        QTimer::singleShot(0, &d, [&] { passos = Preenche(d, digitado, senha); });
        QCOMPARE(d.Executar(validar), resultado);

        if (recusaUsuario.isEmpty()) {
            QVERIFY2(passos.mensagensAposUsuario.isEmpty(), qPrintable(passos.mensagensAposUsuario.join('\n')));
            QCOMPARE(passos.focoAposUsuario, d.EditSenha);
        } else {
            // Refused when the box is left, before any password is tested;
            // "&OK" refuses again and the server is never asked.
            QCOMPARE(passos.mensagensAposUsuario, QStringList{recusaUsuario});
            QCOMPARE(passos.focoAposUsuario, d.EditUsuario);
            QCOMPARE(m_mensagens, (QStringList{recusaUsuario, recusaUsuario}));
        }
        if (!recusaServidor.isEmpty()) {
            QVERIFY(passos.abertoAposOK);  // stays open for another try
            QCOMPARE(m_mensagens.size(), 1);
            QVERIFY2(m_mensagens[0].contains(recusaServidor), qPrintable(m_mensagens[0]));
        }
        if (resultado == TSelSenha::mrOk)
            QVERIFY(!passos.abertoAposOK);
        // Nothing kept: no connection left behind, the main one still current,
        // the password box emptied.
        QCOMPARE(QSqlDatabase::connectionNames(), conexoesAntes);
        QCOMPARE(TConexao::Atual(), atualAntes);
        QVERIFY(d.EditSenha->text().isEmpty());
    }

    void teclas()
    {
        // Esc is "&Cancela"; leaving the box for "&Cancela" checks nothing.
        TSelSenha d;
        QTimer::singleShot(0, &d, [&] {
            if (!QTest::qWaitForWindowActive(&d))
                qWarning("janela não ativa");
            d.EditUsuario->setFocus();
            QTest::keyClicks(d.EditUsuario, u"ninguem"_s);
            // Moves the focus as a mouse click would, away from a box holding an unknown user that
            // would otherwise be refused.
            d.btnCancela->setFocus(Qt::MouseFocusReason);
            QTest::qWait(20);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QCOMPARE(d.Executar(true), int(TSelSenha::mrCancel));
        QVERIFY(m_mensagens.isEmpty());
    }

    void liberaRelatorio_data()
    {
        QTest::addColumn<bool>("senhaRelatorios");
        QTest::addColumn<int>("representante");
        QTest::addColumn<QString>("usuario");  // empty: "&Cancela"
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<bool>("liberado");
        // The dialog is expected only with the switch on and representative 0; the first two rows
        // break one condition each and are released without asking.
        QTest::newRow("chave desligada") << false << 0 << QString() << false << true;
        QTest::newRow("usuario de vendedor") << true << 5 << QString() << false << true;
        QTest::newRow("contra-senha aceita") << true << 0 << u"csn2"_s << true << true;
        QTest::newRow("cancelado") << true << 0 << QString() << true << false;
        QTest::newRow("nivel 0") << true << 0 << u"csn0"_s << true << false;
    }
    void liberaRelatorio()
    {
        QFETCH(bool, senhaRelatorios);
        QFETCH(int, representante);
        QFETCH(QString, usuario);
        QFETCH(bool, dialogo);
        QFETCH(bool, liberado);
        DMParametros->InSenhaRelatorios = senhaRelatorios;
        m_login->CdRepresentante = representante;
        QWidget janelaPrincipal;
        bool apareceu = false;
        // If no dialog opens, LiberaRelatorio returns before this timer fires. It then runs in
        // processEvents below, finds no modal window and leaves apareceu false.
        QTimer::singleShot(0, &janelaPrincipal, [&] {
            auto *d = qobject_cast<TSelSenha *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // The parent is part of the check: a dialog opened over another window counts as not
            // shown.
            apareceu = d->parentWidget() == &janelaPrincipal;
            if (usuario.isEmpty())
                d->btnCancela->click();
            else
                Preenche(*d, usuario + m_sufixo, SenhaCerta);
        });
        QCOMPARE(LiberaRelatorio(&janelaPrincipal), liberado);
        // Uses up a timer still pending, which holds references to locals of this method.
        QCoreApplication::processEvents();
        QCOMPARE(apareceu, dialogo);
        DMParametros->InSenhaRelatorios = false;
        m_login->CdRepresentante = 0;
    }
};

QTEST_MAIN(TestUSelSenha)
#include "tst_USelSenha.moc"
