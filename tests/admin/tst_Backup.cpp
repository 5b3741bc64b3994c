// The backup window on a real server: the file names, a backup that restores
// into a scratch database with the same rows, the zip, the settings saved on
// close with the FTP password protected, and the upload to a real FTPS
// server — complete under its final name, refusals reported.

#include "UMensagens.h"
#include "admin/UBackup.h"
#include "admin/UCadBackup.h"
#include "admin/URegistraAdministracao.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/RoteiroJanelas.h"
#include "support/ServidorFtp.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Row counts of every table of the public schema, by table.
QMap<QString, qint64> Contagens(TConexao &c)
{
    QMap<QString, qint64> m;
    QSqlQuery q = Executa(u"SELECT format('%I', tablename) FROM pg_tables WHERE schemaname = 'public'"_s, {}, &c);
    QStringList tabelas;
    while (q.next())
        tabelas << q.value(0).toString();
    for (const QString &t : tabelas)
        m[t] = ValorUnico(u"SELECT count(*) FROM "_s + t, {}, &c).toLongLong();
    return m;
}

// Prefers the program in the version 15 folder; if it is not there or cannot be run, the bare name
// is returned and the system looks it up on the PATH.
QString Programa(const char *nome)
{
    const QString v = u"/usr/lib/postgresql/15/bin/"_s + QLatin1String(nome);
    return QFileInfo(v).isExecutable() ? v : QString::fromLatin1(nome);
}

// Runs a PostgreSQL client program against the test server.
int RodaCliente(const char *nome, const QStringList &args, QString *saida = nullptr)
{
    // The connection goes through libpq's environment variables, so callers pass just the
    // program's own options and the password stays off the command line. Server and port are set
    // only when given; otherwise what the environment or libpq supplies holds.
    const TParametrosConexao p = TBancoTeste::ParametrosServidor();
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    if (!p.Servidor.isEmpty())
        amb.insert(u"PGHOST"_s, p.Servidor);
    if (p.Porta > 0)
        amb.insert(u"PGPORT"_s, QString::number(p.Porta));
    amb.insert(u"PGUSER"_s, p.Usuario);
    amb.insert(u"PGPASSWORD"_s, p.Senha);
    QProcess pr;
    pr.setProcessEnvironment(amb);
    pr.start(Programa(nome), args);
    // Waits up to two minutes, as a dump or a restore may take far longer than the 30 seconds
    // QProcess allows by default.
    pr.waitForFinished(120000);
    // Standard output comes first and the error text after it, not in the order the program wrote
    // them.
    if (saida)
        *saida = QString::fromLocal8Bit(pr.readAllStandardOutput() + pr.readAllStandardError());
    return pr.exitCode();
}

} // namespace

// One session and one Config row serve the whole class, so a setting written by one test is still
// there for the next. A test therefore sets the columns its result depends on before it opens the
// window.
class TestBackup : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages shown since the current test, or the current data row, began; init
    // empties it before each.
    QStringList m_mensagens;

    // The column name is joined to the SQL and must be a literal of these tests; the value is
    // bound. The settings cache is loaded again so that it agrees with the row before a window
    // opens.
    void Config(const QString &coluna, const QVariant &valor)
    {
        Executa(u"UPDATE Config SET "_s + coluna + u" = :v"_s, {{u"v"_s, valor}});
        DMParametros->CarregaConfiguracoes();
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(u"backup"_s);
        // Makes sure there is a row: the UPDATEs of Config() would otherwise change nothing and
        // report no error.
        Executa(u"INSERT INTO Config (CdConfiguracao) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM Config)"_s);
        // Two rows of known content, counted again in the restored copy.
        Executa(u"INSERT INTO Setores (CdSetor, DsSetor, InStatus) VALUES (1, 'Vendas', 1), (2, 'Compras', 1)"_s);
        DMParametros->CarregaConfiguracoes();
        RegistraAdministracao();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The function captures this object, so it is taken out before the object and its session
        // go.
        DefineRoteiroMensagens(nullptr);
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }

    void nomes_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("chave") << u"abc"_s << u"BkpKorvaneabc.bak"_s;
        QTest::newRow("brancos dentro") << u"a b"_s << u"BkpKorvaneab.bak"_s;
        QTest::newRow("vazia") << QString() << u"BkpKorvane.bak"_s;
        QTest::newRow("maiúsculas") << u"ABC"_s << u"BkpKorvaneabc.bak"_s;
        // The key is part of a path: nothing that leaves the folder.
        QTest::newRow("separadores") << u"../x/y"_s << u"BkpKorvanexy.bak"_s;
        // Underscore, hyphen and digits stay, unlike the blanks, dots and slashes of the rows
        // above.
        QTest::newRow("permitidos") << u"a_b-9"_s << u"BkpKorvanea_b-9.bak"_s;
    }
    void nomes()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, arquivo);
        // The folder is given without a separator and the function adds one: "/tmp/bk" and "abc"
        // give "/tmp/bk/BkpKorvaneabc.bak".
        QCOMPARE(ArquivoBackup(u"/tmp/bk"_s, sigla, u".bak"_s), u"/tmp/bk/"_s + arquivo);
    }

    // "1. Backup" with an empty folder makes nothing and says which box is
    // missing, with the keyboard on it; no log line.
    void semPasta()
    {
        Config(u"DsPastaBackup"_s, QString());
        TCadBackup j;
        j.show();
        j.activateWindow();
        // focusWidget is null while no window of the program is active, so the focus check below
        // needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTest::mouseClick(j.btnBackup, Qt::LeftButton);
        QCOMPARE(m_mensagens, QStringList{u"Informe a pasta do backup em \"Pasta Backup\"."_s});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(j.edtPastaBackup));
        QCOMPARE(j.memLog->toPlainText(), QString());
        QVERIFY(j.ArquivoBackup.isEmpty());
        QVERIFY(!j.btnCompactar->isEnabled());
    }

    // Through the menu entry: the backup, its date, the zip; the dump
    // restores into a scratch database with the same rows.
    void backupRestaura()
    {
        QTemporaryDir pasta;
        // The separator at the end is there on purpose: the box must show the folder without it,
        // and closing must save it that way.
        Config(u"DsPastaBackup"_s, pasta.path() + u"/"_s);
        Config(u"DsSigla"_s, u"a b"_s);
        // An old date, so that finding today's date in the row afterwards proves the backup wrote
        // it.
        Config(u"DtUltimoBackup"_s, QDateTime(QDate(2001, 5, 2), QTime(10, 0)));
        QString log, pastaCampo, data, arquivo, zip;
        // Both start at the opposite of what is expected, so the checks fail if the window never
        // opened.
        bool compactarAntes = true, compactarDepois = false;
        // QCOMPARE leaves its function by a plain return, which a handler returning int does not
        // allow. The handler therefore only copies what it sees into the variables above, and the
        // checks follow once the window has closed.
        ComRoteiro([] { return JanelasMenu::Abre(u"TCadBackup"_s, nullptr); },
                   [&](QDialog &d) {
                       auto &j = static_cast<TCadBackup &>(d);
                       compactarAntes = j.btnCompactar->isEnabled();
                       QTest::mouseClick(j.btnBackup, Qt::LeftButton);
                       pastaCampo = j.edtPastaBackup->text();
                       data = j.edtDataBackup->text();
                       arquivo = j.ArquivoBackup;
                       compactarDepois = j.btnCompactar->isEnabled();
                       j.btnCompactar->setFocus();
                       // Return is sent to the window while the compress button has the focus, and
                       // must press it; ArquivoEnvio then names the zip.
                       QTest::keyClick(&j, Qt::Key_Return);
                       zip = j.ArquivoEnvio;
                       log = j.memLog->toPlainText();
                       if (const QByteArray destino = qgetenv("KORVANE_CAPTURA"); !destino.isEmpty())
                           d.grab().save(QString::fromLocal8Bit(destino));
                       QTest::keyClick(&j, Qt::Key_Escape);
                       return 0;
                   });
        // The single message is the one about the zip. The backup itself reports in the log alone.
        QVERIFY2(m_mensagens.size() == 1, qPrintable(m_mensagens.join(u" | "_s)));
        QVERIFY(!compactarAntes);
        QVERIFY(compactarDepois);
        QCOMPARE(pastaCampo, pasta.path());  // the trailing separator went
        QCOMPARE(arquivo, pasta.filePath(u"BkpKorvaneab.bak"_s));
        QCOMPARE(data, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        // The server compares its own date with its own clock, so no conversion on the client's
        // side can blur the result.
        QCOMPARE(ValorUnico(u"SELECT DtUltimoBackup::date = CURRENT_DATE FROM Config"_s).toBool(), true);
        QCOMPARE(log, u"Gerando arquivo... aguarde!\nConcluído.\nCompactando arquivo... aguarde!\nConcluído."_s);
        QCOMPARE(m_mensagens.value(0), u"Arquivo compactado com sucesso em "_s + pasta.filePath(u"BkpKorvaneab.zip"_s));
        QCOMPARE(zip, pasta.filePath(u"BkpKorvaneab.zip"_s));
        // The name used while the dump is being written must be gone once the file has its final
        // one.
        QVERIFY(!QFileInfo::exists(arquivo + u".parcial"_s));
        // The dump and its zip are for their owner's eyes only.
        const QFileDevice::Permissions alheias = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &f : {arquivo, zip}) {
            QCOMPARE(QFileInfo(f).permissions() & alheias, QFileDevice::Permissions());
            QVERIFY(QFileInfo(f).permissions() & QFileDevice::ReadOwner);
        }
        // Closing saved the folder without its separator.
        QCOMPARE(ValorUnico(u"SELECT DsPastaBackup FROM Config"_s).toString(), pasta.path());

        // The zip holds the dump whole.
        int erro = 0;
        // ZIP_CHECKCONS makes libzip run its extra consistency checks on opening, so a damaged
        // archive gives null here instead of an error later.
        zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
        QVERIFY(z);
        zip_stat_t st;
        QCOMPARE(zip_stat(z, "BkpKorvaneab.bak", 0, &st), 0);
        // st.size is the size before compression, so it must equal that of the dump on disk. The
        // entry is looked up by bare file name: the folder is not stored in the zip.
        QCOMPARE(qint64(st.size), QFileInfo(arquivo).size());
        zip_close(z);

        // The dump restores with every row.
        QString saida;
        // --list reads the archive's table of contents and needs no database, so it tells an
        // unreadable dump from a restore that failed.
        QCOMPARE(RodaCliente("pg_restore", {u"--list"_s, arquivo}, &saida), 0);
        QVERIFY(saida.contains(u"TABLE DATA public setores"_s));
        const QString copia = m_sessao->Banco.NomeBanco() + u"_restauro"_s;
        // A copy left by an interrupted run would make createdb fail.
        QCOMPARE(RodaCliente("dropdb", {u"--if-exists"_s, copia}), 0);
        QCOMPARE(RodaCliente("createdb", {copia}), 0);
        // Without --exit-on-error pg_restore goes on after an SQL error; with it, the first error
        // ends the run and its text is what the test prints.
        QVERIFY2(RodaCliente("pg_restore", {u"--exit-on-error"_s, u"-d"_s, copia, arquivo}, &saida) == 0,
                 qPrintable(saida));
        {
            // The connection lives in a block of its own because PostgreSQL refuses to drop a
            // database that still has sessions, and dropdb follows right after.
            TConexao restaurada(u"restaurada"_s, TConexao::TPapel::Auxiliar);
            const TParametrosConexao p = TBancoTeste::ParametrosDe(copia);
            restaurada.DefineGancho([p] { return p; });
            const QMap<QString, qint64> original = Contagens(m_sessao->Login->ADOConexao);
            // Keeps the comparison below from passing on two empty results.
            QVERIFY(original.value(u"setores"_s) == 2);
            QCOMPARE(Contagens(restaurada), original);
            restaurada.Fecha();
        }
        RodaCliente("dropdb", {copia});
    }

    // A refused dump: the server's text, no file, no date, no retry.
    void backupRecusado()
    {
        QTemporaryDir pasta;
        Config(u"DsPastaBackup"_s, pasta.path());
        Config(u"DtUltimoBackup"_s, QDateTime(QDate(2001, 5, 2), QTime(10, 0)));
        TConexao &c = m_sessao->Login->ADOConexao;
        const auto gancho = c.GanchoConexao();
        TParametrosConexao errado = gancho();
        // Only the database name is wrong; server, user and password still work, so the refusal is
        // about the database, and its name must turn up in the message.
        errado.Banco = u"banco_que_nao_existe"_s;
        c.DefineGancho([errado] { return errado; });
        TCadBackup j;
        j.show();
        QTest::mouseClick(j.btnBackup, Qt::LeftButton);
        // Put back before the first check: a failed check returns at once and would leave the
        // following tests on a database that does not exist.
        c.DefineGancho(gancho);
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens[0].contains(u"banco_que_nao_existe"_s), qPrintable(m_mensagens[0]));
        QVERIFY(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
        // After a failed run the backup button stays off in this window, so the dump cannot be
        // asked for again from it.
        QVERIFY(!j.btnBackup->isEnabled());
        QVERIFY(!j.btnCompactar->isEnabled());
        QCOMPARE(j.memLog->toPlainText(), u"Gerando arquivo... aguarde!\nBackup não gerado."_s);
        QCOMPARE(ValorUnico(u"SELECT DtUltimoBackup::date FROM Config"_s).toDate(), QDate(2001, 5, 2));
    }

    // A login of the daily work (level 0) may not read every table: the
    // dump is refused, the clerk is told why in words (pg_dump's own text
    // only as the detail) and the log never says it was done.
    void backupDeBalconista()
    {
        QTemporaryDir pasta;
        Config(u"DsPastaBackup"_s, pasta.path());
        // Roles belong to the whole server, not to one database, so the process number keeps two
        // runs at the same time apart.
        const QString papel = u"kbalcao%1"_s.arg(QCoreApplication::applicationPid());
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(papel));
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD 'balcao-123' IN ROLE korvane_usuarios"_s.arg(papel));
        // This grant also ties the role to the database, which is why DROP OWNED has to come
        // before DROP ROLE below.
        Executa(u"GRANT CONNECT ON DATABASE %1 TO %2"_s.arg(m_sessao->Banco.NomeBanco(), papel));
        TConexao &c = m_sessao->Login->ADOConexao;
        const auto gancho = c.GanchoConexao();
        TParametrosConexao balcao = gancho();
        balcao.Usuario = papel;
        balcao.Senha = u"balcao-123"_s;
        c.DefineGancho([balcao] { return balcao; });
        QString log;
        {
            TCadBackup j;
            j.show();
            QTest::mouseClick(j.btnBackup, Qt::LeftButton);
            log = j.memLog->toPlainText();
        }
        // The order matters: the session's login must be back before the role can be dropped, and
        // DROP OWNED takes away its rights first, since PostgreSQL will not drop a role that still
        // holds any. The checks come last so that a failed one leaves no role behind.
        c.DefineGancho(gancho);
        Executa(u"DROP OWNED BY %1"_s.arg(papel));
        Executa(u"DROP ROLE %1"_s.arg(papel));
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens[0].startsWith(u"O backup não foi gerado: este usuário não tem permissão para ler todo o "
                                           "banco de dados; o backup é feito por um administrador do sistema.\n"
                                           "Detalhe: "_s),
                 qPrintable(m_mensagens[0]));
        QVERIFY(log.endsWith(u"Backup não gerado."_s));
        QVERIFY(!log.contains(u"Concluído."_s));
        QVERIFY(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }

    // Esc saves the settings like "Fechar"; the FTP password is kept
    // protected and comes back to the box; an untouched box keeps it.
    void configuracoes()
    {
        {
            TCadBackup j;
            j.show();
            j.edtDias->setValue(7);
            j.edtEmail->setText(u"ti@exemplo.com.br"_s);
            j.edtServidorFtp->setText(u"ftp.exemplo.com.br"_s);
            j.edtUsuarioFtp->setText(u"bk"_s);
            j.edtSenhaFtp->setFocus();
            // Typed key by key, because setText does not emit QLineEdit's textEdited signal and
            // would not pass for a user's edit.
            QTest::keyClicks(j.edtSenhaFtp, u"p@ss:w"_s);
            j.edtPastaFtp->setText(u"/copias"_s);
            j.edtSigla->setFocus();
            j.edtSigla->selectAll();
            // Capitals typed into this box turn into small letters as they go in: XYZ shows as
            // xyz.
            QTest::keyClicks(j.edtSigla, u"XYZ"_s);
            QCOMPARE(j.edtSigla->text(), u"xyz"_s);
            QTest::keyClick(&j, Qt::Key_Escape);
            QVERIFY(!j.isVisible());
        }
        QSqlQuery q = Executa(u"SELECT QtDiasBackup, DsEmailBackup, DsServidorFtp, DsUsuarioFtp, DsSenhaFtp, DsPastaFtp, "
                              "DsSigla FROM Config"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toString(), u"ti@exemplo.com.br"_s);
        QCOMPARE(q.value(2).toString(), u"ftp.exemplo.com.br"_s);
        QCOMPARE(q.value(3).toString(), u"bk"_s);
        // The column holds a marked, protected text, not the password as typed.
        QVERIFY(q.value(4).toString().startsWith(u"k2:"_s));
        QVERIFY(!q.value(4).toString().contains(u"p@ss"_s));
        QCOMPARE(q.value(5).toString(), u"/copias"_s);
        QCOMPARE(q.value(6).toString(), u"xyz"_s);
        QCOMPARE(DMParametros->QtDiasBackup, 7);  // the cache was reloaded
        const QString guardada = q.value(4).toString();
        {
            TCadBackup j;
            j.show();
            // The box gets the real password back, shown as dots by its echo mode; the next check
            // then proves that closing without touching it leaves the stored text the same to the
            // letter.
            QCOMPARE(j.edtSenhaFtp->text(), u"p@ss:w"_s);
            QCOMPARE(j.edtSenhaFtp->echoMode(), QLineEdit::Password);
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        }
        QCOMPARE(ValorUnico(u"SELECT DsSenhaFtp FROM Config"_s).toString(), guardada);
        // Days that the box cannot hold never reach the row.
        QCOMPARE(m_mensagens, QStringList{});
    }

    // The upload to a real FTPS server: under its final name once complete,
    // through a temporary name; refusals reported, never "Concluído.".
    void ftp_data()
    {
        // Each row sets up the server (tls, somenteLeitura), what is typed (senha, pastaRemota)
        // and the two switches of the workstation, then names the outcome. An empty senha stands
        // for the server's right password.
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("pastaRemota");
        QTest::addColumn<bool>("semTlsPermitido");
        QTest::addColumn<bool>("autoAssinado");
        QTest::addColumn<QString>("resultado");  // "ok", "conexao", "envio"
        QTest::newRow("sem TLS quando a estação permite") << false << false << QString() << u"copias"_s << true << false
                                                          << u"ok"_s;
        // Differs from the row above in the workstation's switch alone: the same plain server is
        // accepted there and refused here.
        QTest::newRow("servidor sem TLS recusado") << false << false << QString() << u"copias"_s << false << false
                                                   << u"conexao"_s;
        // The server offers TLS, but its certificate is not one the client trusts and the switch
        // for self-signed ones is off, so the attempt ends while connecting.
        QTest::newRow("certificado não confiável") << true << false << QString() << u"copias"_s << false << false
                                                   << u"conexao"_s;
        QTest::newRow("senha recusada") << false << false << u"outra"_s << u"copias"_s << true << false << u"conexao"_s;
        QTest::newRow("pasta remota inexistente") << false << false << QString() << u"nao-existe"_s << true << false
                                                  << u"conexao"_s;
        // Login and folder are accepted and the refusal comes when the file is to be written,
        // hence the other message.
        QTest::newRow("gravação recusada") << false << true << QString() << u"copias"_s << true << false << u"envio"_s;
    }
    void ftp()
    {
        QFETCH(bool, tls);
        QFETCH(bool, somenteLeitura);
        QFETCH(QString, senha);
        QFETCH(QString, pastaRemota);
        QFETCH(bool, semTlsPermitido);
        QFETCH(bool, autoAssinado);
        QFETCH(QString, resultado);
        TServidorFtp::TOpcoes o;
        o.Tls = tls;
        o.SomenteLeitura = somenteLeitura;
        TServidorFtp servidor(o);
        // The one folder the server has, so "nao-existe" cannot be entered.
        QDir(servidor.Raiz()).mkdir(u"copias"_s);
        // An older copy is replaced only by a complete one.
        QFile antigo(servidor.Raiz() + u"/copias/BkpKorvanexyz.zip"_s);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("copia antiga");
        antigo.close();

        QTemporaryDir pasta;
        const QString local = pasta.filePath(u"BkpKorvanexyz.zip"_s);
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray conteudo;
        // The bytes repeat every 251 positions, a prime number: 0, 7, 14 and so on, with 252 % 251
        // = 1 at i = 36. A block that is lost, doubled or moved by a power of two therefore
        // changes the content, which a plain repeated byte would hide.
        for (int i = 0; i < 200000; ++i)
            conteudo += char(i * 7 % 251);
        f.write(conteudo);
        f.close();

        // The two switches belong to the workstation's settings, not to the Config row. They are
        // removed right after the click, ahead of the checks, so a failing row does not pass them
        // on to the next.
        QSettings s;
        s.setValue(QLatin1String(ChaveFtpAutoAssinado), autoAssinado);
        s.setValue(QLatin1String(ChaveFtpSemTls), semTlsPermitido);
        TCadBackup j;
        j.show();
        // Stands in for the backup and zip steps: the file to send is named directly and the
        // button, which those steps would turn on, is enabled by hand.
        j.ArquivoEnvio = local;
        j.btnFtp->setEnabled(true);
        // The port goes in the same box, after a colon, since the test server does not listen on
        // the usual FTP port.
        j.edtServidorFtp->setText(u"127.0.0.1:%1"_s.arg(servidor.Porta()));
        j.edtUsuarioFtp->setText(o.Usuario);
        j.edtSenhaFtp->setText(senha.isEmpty() ? o.Senha : senha);
        j.edtPastaFtp->setText(pastaRemota);
        QTest::mouseClick(j.btnFtp, Qt::LeftButton);
        s.remove(QLatin1String(ChaveFtpAutoAssinado));
        s.remove(QLatin1String(ChaveFtpSemTls));
        const QString log = j.memLog->toPlainText();
        QFile remoto(servidor.Raiz() + u"/copias/BkpKorvanexyz.zip"_s);
        QVERIFY(remoto.open(QIODevice::ReadOnly));
        const QByteArray chegou = remoto.readAll();
        // Both buttons must be usable again whether the upload worked or not.
        QVERIFY(j.btnFtp->isEnabled());
        QVERIFY(j.btnFechar->isEnabled());
        QVERIFY(!servidor.Comandos().contains(o.Senha));
        if (resultado == u"ok"_s) {
            QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u" | "_s)));
            QVERIFY(log.endsWith(u"Concluído."_s));
            QCOMPARE(chegou, conteudo);
            QVERIFY(!QFileInfo::exists(servidor.Raiz() + u"/copias/BkpKorvanexyz.zip.parcial"_s));
            const QString cmds = servidor.Comandos();
            // The data go to the name ending in .parcial, and RNTO, the second half of FTP's
            // rename, gives the final name. A broken transfer therefore never sits under the name
            // of a good copy.
            QVERIFY2(cmds.contains(u"STOR BkpKorvanexyz.zip.parcial"_s), qPrintable(cmds));
            QVERIFY(cmds.contains(u"RNTO BkpKorvanexyz.zip"_s));
        } else {
            // Whatever the refusal, the older copy on the server is still whole.
            QCOMPARE(chegou, QByteArray("copia antiga"));
            QVERIFY(!log.contains(u"Concluído."_s));
            QCOMPARE(m_mensagens.size(), 1);
            // Failures before the transfer (TLS, certificate, password, folder) share one opening
            // text; a failure to write has its own.
            if (resultado == u"conexao"_s)
                QVERIFY2(m_mensagens[0].startsWith(u"Falha ao conectar ao FTP. Verifique !\n"_s), qPrintable(m_mensagens[0]));
            else
                QVERIFY2(m_mensagens[0].startsWith(u"O arquivo não foi enviado:"_s), qPrintable(m_mensagens[0]));
        }
    }
};

QTEST_MAIN(TestBackup)
#include "tst_Backup.moc"
