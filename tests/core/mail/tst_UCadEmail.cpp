// The e-mail composer and its contact pickers as the user drives them, on a
// real database and a real SMTP server on 127.0.0.1.

#include "mail/UCadEmail.h"
#include "mail/UContaEmail.h"
#include "mail/USelContatos.h"
#include "mail/USelContatosArquivo.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "session/UCriptografia.h"
#include "support/AmbienteEmail.h"
#include "support/ServidorSmtp.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// References instead of copies: binding them reads nothing, so the order in which static objects
// of different source files are initialised does not matter.
const QString &Conta = TAmbienteEmail::Conta;
const QString &SenhaConta = TAmbienteEmail::SenhaConta;
QByteArray LeArquivo(const QString &caminho) { return TAmbienteEmail::LeArquivo(caminho); }
void Grava(const QString &caminho, const QByteArray &dados) { TAmbienteEmail::Grava(caminho, dados); }

// Presses a button as a clerk does: focus and Space.
void Aperta(QPushButton *b)
{
    // Moving the focus makes the field in use lose it, as happens with a real user; click() alone
    // would skip that. Space is used because Enter moves on to the next field in the composer.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting too.
QStringList Linhas(const QAbstractItemModel &m, int coluna)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, coluna).data().toString();
    return r;
}

// Run in this order, because later rows point to earlier ones: clients to representatives, people
// to clients and suppliers. Some rows exist to be left out of the pickers: representative 9 and
// client 105 have status 0, client 104 has no usable address and person 5 an empty one.
const char *const Fixture[] = {
    "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, DsEmail, InStatus) VALUES"
    " (7, 'Vendedor Sete', 'Sete', 'sete@vendas.com.br', 1), (8, 'Vendedor Oito', 'Oito', 'oito@vendas.com.br', 1),"
    " (9, 'Inativo', 'Inativo', 'inativo@vendas.com.br', 0)",
    "INSERT INTO Clientes (CdCliente, DsCliente, DsEmail, InStatus, CdRepresentante) VALUES"
    " (101, 'Loja Azul', 'azul@loja.com.br', 1, 7), (102, 'Loja Verde', 'verde@loja.com.br', 1, 8),"
    " (103, 'Loja Rosa', 'rosa@loja.com.br', 1, 7), (104, 'Loja Sem Email', 'sem email', 1, 7),"
    " (105, 'Loja Inativa', 'inativa@loja.com.br', 0, 7)",
    "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsEmail, InStatus) VALUES"
    " (201, 'Fabrica Um', 'um@fabrica.com.br', 1)",
    "INSERT INTO Transpor (CdTransportadora, DsTransportadora, DsEmail) VALUES (301, 'Transportes Sul', 'sul@transp.com.br')",
    "INSERT INTO Pessoas (CdPessoa, DsPessoa, DsEmail, CdCliente, CdFornecedor) VALUES"
    " (1, 'Beatriz Compras', 'beatriz@loja.com.br', 101, NULL), (2, 'Carlos Financeiro', 'carlos@loja.com.br', 101, NULL),"
    " (3, 'Dora Fabrica', 'dora@fabrica.com.br', NULL, 201), (4, 'Eli Outra Loja', 'eli@verde.com.br', 102, NULL),"
    " (5, 'Sem Email', '', 101, NULL)",
};

// Three contacts of three vCard versions and one without an address.
const char VCard[] =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Concei=C3=A7=C3=A3o;Jo=C3=A3o\r\n"
    "EMAIL;PREF;INTERNET:joao@cliente.com.br\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Maria\r\n  de Souza\r\nitem1.EMAIL;TYPE=INTERNET,WORK:ana@\r\n cliente.com.br\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zeca\\, o Vendedor\r\nEMAIL;TYPE=work:zeca@vendas.com.br\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Sem Endereco\r\nTEL:123\r\nEND:VCARD\r\n";

} // namespace

// The windows are driven by a script given to DefineRoteiroJanelas: it receives each dialog, acts
// as the user and returns the dialog's result. One environment with database, login and messages
// serves the whole class, and init brings the shared state back before each test and data row.
// Scripts capture locals of their test by reference, so none may stay installed after it.
class TestUCadEmail : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteEmail> m_amb;
    // Path of the attachment on disk; m_pdf holds the same bytes for comparing with what the
    // server received.
    QString m_anexo;
    QByteArray m_pdf;

    TDMParametros &Dm() { return *DMParametros; }
    QList<std::pair<TTipoMensagem, QString>> &Mensagens() { return m_amb->Mensagens; }
    QString Arq(const QString &nome) const { return m_amb->Pasta.filePath(nome); }

    // By default the password is the one the test server accepts; falhas passes another to provoke
    // a refused login.
    void ConfiguraServidor(const TServidorSmtp &s, const QString &senha = SenhaConta)
    {
        m_amb->ConfiguraServidor(s.Porta(), senha);
    }

    // Looks in the folder of the current log path and returns bare names, without the folder;
    // ApagaLogs puts it back in front.
    QStringList Logs() const
    {
        return QDir(QFileInfo(ArquivoLogEmail()).absolutePath()).entryList({u"email_kv1_*.txt"_s}, QDir::Files);
    }

    void ApagaLogs()
    {
        const QDir d(QFileInfo(ArquivoLogEmail()).absolutePath());
        for (const QString &f : Logs())
            QFile::remove(d.filePath(f));
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<TAmbienteEmail>(u"cademail"_s);
        for (const char *sql : Fixture)
            Executa(QString::fromUtf8(sql), {}, &m_amb->Banco().Conexao());
        QVERIFY(DMParametros);
        // Content that would not survive being sent as plain text: bytes above 127, mixed line
        // ends, lines holding a single dot, which ends a message in SMTP, and 70000 bytes without
        // a line break, far beyond the length SMTP allows for a line.
        m_pdf = QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n.\r\n.\n") + QByteArray(70000, '\xa5') + "\n%%EOF\n";
        m_anexo = Arq(u"Pedido33.pdf"_s);
        Grava(m_anexo, m_pdf);
    }

    void cleanupTestCase()
    {
        // The last script refers to locals that no longer exist, so it is removed before the
        // environment is torn down.
        DefineRoteiroJanelas(nullptr);
        m_amb.reset();
    }

    void init()
    {
        Mensagens().clear();
        // Removes the script of the previous test, whose captured locals are gone; a window opened
        // now must not reach it.
        DefineRoteiroJanelas(nullptr);
        // Representative 0 is the user who sees the clients of all sellers; contatosDoSistema sets
        // 7 or 8 and would otherwise narrow later tests.
        m_amb->Login().CdRepresentante = 0;
        m_amb->Login().CdRevenda = 0;
        m_amb->Login().DsUsuarioEmail.clear();
        m_amb->Login().DsSenhaEmail.clear();
        Dm().LimpaDocumento();
        // Starts from no log at all, which is what lets enviaMensagem expect exactly one file.
        ApagaLogs();
    }

    // Typed by the user, sent with the keyboard: the attachment arrives byte
    // for byte with subject and body, the window closes by itself, the log
    // holds the exchange and no password.
    void enviaMensagem()
    {
        TServidorSmtp s({Conta, SenhaConta, {}, true, false});
        ConfiguraServidor(s);
        Dm().ListaEmailDoc = QStringList{u"Prezados,"_s, u"segue o pedido nº 33."_s};
        QString arquivoLog;
        QStringList tela;
        DefineRoteiroJanelas([&](QDialog &d) {
            // A cast to a reference throws if some other window reaches the script, so a wrong
            // dialog cannot be driven by mistake.
            auto &c = dynamic_cast<TCadEmail &>(d);
            // Kept now because the log is read after the composer is destroyed.
            arquivoLog = c.ArquivoLog();
            if (!QTest::qWaitForWindowExposed(&c))
                return -1;
            // On failure QCOMPARE does a plain return, which does not compile in a lambda that
            // returns int, so each check sits in a small void lambda of its own. A failure is
            // still recorded, but the script goes on.
            [&] { QCOMPARE(c.LabelDe->text(), u"ana@firma.com.br"_s); }();
            QTest::keyClicks(c.edtPara, u"Cliente@Loja.com.br"_s);
            // The box turns the typed capitals into small letters.
            [&] { QCOMPARE(c.edtPara->text(), u"cliente@loja.com.br"_s); }();
            QTest::keyClick(c.edtPara, Qt::Key_Return);  // moves on
            Aperta(c.btnEnvia);
            // While a message is on its way the button is off, so a second press cannot send it
            // twice.
            [&] { QVERIFY(!c.btnEnvia->isEnabled()); }();
            // Keeps the event loop running for up to 30 seconds, which the sending needs to
            // progress, and ends as soon as the window closes.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!c.isVisible(), 30000); }();
            tela = c.MemoLog->toPlainText().split(u'\n');
            return c.result();
        });
        int r = 0;
        {
            // The inner block destroys the composer before the log file is read.
            TCadEmail c;
            // The dash and the accented letters lie outside ASCII, so the Subject check below also
            // covers the encoding of the header.
            r = c.Executa(QString(), u"ana@firma.com.br"_s, m_anexo, u"Pedido Nr. 33 – Confecções"_s);
        }
        // On screen the exchange in the user's words, no server text.
        for (const QString &l : tela)
            QVERIFY2(!l.startsWith(u"Status:"_s) && !l.contains(u"OK"_s) && !(l.size() > 2 && l.left(3).toInt() > 0),
                     qPrintable(l));
        // These lines only have to be present, in any order; the first and last lines are fixed
        // separately below.
        for (const QString &l : {u"Conectado ao servidor de e-mail."_s, u"Remetente aceito."_s,
                                 u"Destinatário aceito."_s, u"Mensagem aceita pelo servidor."_s})
            QVERIFY2(tela.contains(l), qPrintable(l + u" | "_s + tela.join(u" / "_s)));
        QCOMPARE(tela.first(), u"Aguarde...preparando envio."_s);
        QCOMPARE(tela.last(), u"E-mail(s) Enviado(s)."_s);
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(Mensagens().size(), 1);
        QCOMPARE(Mensagens().first().second, u"E-mail(s) Enviado(s) !"_s);
        // Sending uses up the prepared body text, so it does not turn up in the next message.
        QVERIFY(Dm().ListaEmailDoc.isEmpty());

        QCOMPARE(s.Recebidas(), 1);
        // Sender first, then the recipients: the typed address and the copy address handed to
        // Executa.
        QCOMPARE(s.Envelope(1), (QStringList{Conta, u"cliente@loja.com.br"_s, u"ana@firma.com.br"_s}));
        const QJsonObject d = s.Decodificada(1);
        const QJsonObject cab = d[u"cabecalhos"_s].toObject();
        QCOMPARE(cab[u"Subject"_s].toString(), u"Pedido Nr. 33 – Confecções"_s);
        QCOMPARE(cab[u"From"_s].toString(), Conta);
        // The message leaves from the account that logged in, while answers go to the person shown
        // in the window.
        QCOMPARE(cab[u"Reply-To"_s].toString(), u"ana@firma.com.br"_s);
        QVERIFY(cab[u"X-Mailer"_s].toString().startsWith(u"Korvane"_s));
        bool achouPdf = false, achouTexto = false;
        for (const auto &v : d[u"partes"_s].toArray()) {
            const QJsonObject p = v.toObject();
            // The server helper delivers each part in base64 inside the JSON, so it is decoded
            // before the bytes are compared.
            const QByteArray dados = QByteArray::fromBase64(p[u"dados"_s].toString().toLatin1());
            if (p[u"arquivo"_s].toString() == u"Pedido33.pdf"_s) {
                QVERIFY(dados == m_pdf);
                achouPdf = true;
            }
            if (p[u"tipo"_s].toString() == u"text/plain"_s) {
                // Two lines of ListaEmailDoc become one text joined by a line break; trimmed
                // ignores line ends added at the close of the part.
                QCOMPARE(QString::fromUtf8(dados).trimmed(), u"Prezados,\nsegue o pedido nº 33."_s);
                achouTexto = true;
            }
        }
        // Without the two flags a message with no parts would pass, because the loop would check
        // nothing.
        QVERIFY(achouPdf);
        QVERIFY(achouTexto);

        QCOMPARE(Logs().size(), 1);
        QVERIFY(arquivoLog.endsWith(Logs().first()));
        const QString log = QString::fromUtf8(LeArquivo(arquivoLog));
        const QStringList linhas = log.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.first(), u"Aguarde...preparando envio."_s);
        // The file keeps the server's reply under its meaning.
        const int aceita = linhas.indexOf(u"Status: 250 2.0.0 Message accepted for delivery"_s);
        // indexOf gives -1 when the line is missing, and 0 would leave no line before it for the
        // next check.
        QVERIFY(aceita > 0);
        QCOMPARE(linhas.at(aceita - 1), u"Mensagem aceita pelo servidor."_s);
        QCOMPARE(linhas.at(linhas.size() - 2), u"E-mail(s) Enviado(s)."_s);
        QCOMPARE(linhas.last(), u"Log de envio salvo em: "_s + arquivoLog);
        // The password is looked for in three forms: as it is, in base64 as AUTH LOGIN sends it,
        // and in base64 together with the account, separated by null bytes, as AUTH PLAIN does.
        QVERIFY(!log.contains(SenhaConta));
        QVERIFY(!log.contains(QString::fromLatin1(SenhaConta.toUtf8().toBase64())));
        QVERIFY(!log.contains(QString::fromLatin1(("\0"_ba + Conta.toUtf8() + "\0"_ba + SenhaConta.toUtf8()).toBase64())));
    }

    void falhas_data()
    {
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("autoAssinado");
        // Part of the text expected in the second message and in the log. When it starts with a
        // number from 500 up, the screen is checked as well: "550 5.1.1 ..." must appear there as
        // code 550, while "self-signed certificate" converts to 0 and skips that check.
        QTest::addColumn<QString>("textoServidor");
        QTest::newRow("destinatario recusado") << u"nao.existe@loja.com.br"_s << SenhaConta << true
                                               << u"550 5.1.1 <nao.existe@loja.com.br>: Recipient address rejected"_s;
        QTest::newRow("login recusado") << u"cliente@loja.com.br"_s << u"outra"_s << true
                                        << u"535 5.7.8 Authentication credentials invalid"_s;
        // The only row with the setting off: the same server and the right password, but its
        // certificate is no longer accepted.
        QTest::newRow("certificado autoassinado") << u"cliente@loja.com.br"_s << SenhaConta << false
                                                  << u"self-signed certificate"_s;
        // Sent as it stands, the line break would start a new header line and add a recipient, so
        // the address has to be refused before anything is delivered.
        QTest::newRow("endereco com quebra de linha") << u"a@b.com\nbcc: x@y.com"_s << SenhaConta << true
                                                      << u"quebra de linha"_s;
    }
    // The failure shows the server's text, the window stays open for another
    // try, and the log is written without the password.
    void falhas()
    {
        QFETCH(QString, para);
        QFETCH(QString, senha);
        QFETCH(bool, autoAssinado);
        QFETCH(QString, textoServidor);
        // Stored in the settings, so it outlives this row and has to be set back after the run.
        QSettings().setValue(QLatin1String(ChaveEmailAutoAssinado), autoAssinado);
        // The third item lists the recipients this server refuses.
        TServidorSmtp s({Conta, SenhaConta, {u"nao.existe@loja.com.br"_s}, true, false});
        ConfiguraServidor(s, senha);
        QString arquivoLog, tela;
        bool aberta = false;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = dynamic_cast<TCadEmail &>(d);
            arquivoLog = c.ArquivoLog();
            c.edtPara->setText(para);
            Aperta(c.btnEnvia);
            // The button coming back on marks the end of the attempt, whether it failed at once or
            // after talking to the server.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(c.btnEnvia->isEnabled(), 30000); }();
            aberta = c.isVisible();
            tela = c.MemoLog->toPlainText();
            return c.result();
        });
        int r = 0;
        {
            TCadEmail c;
            r = c.Executa(QString(), QString(), m_anexo, u"Pedido"_s);
        }
        // Set back before the checks, because a failed check leaves the method and the next tests
        // need the value true.
        QSettings().setValue(QLatin1String(ChaveEmailAutoAssinado), true);
        QVERIFY(aberta);
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(s.Recebidas(), 0);
        // Two messages in a fixed order: the general notice, then the detail. The size is checked
        // first so that both indexes exist.
        QCOMPARE(Mensagens().size(), 2);
        QCOMPARE(Mensagens()[0].second, u"Falha ao enviar e-mail(s). Verifique !"_s);
        QVERIFY2(Mensagens()[1].second.contains(textoServidor), qPrintable(Mensagens()[1].second));
        const QString log = QString::fromUtf8(LeArquivo(arquivoLog));
        QVERIFY(log.contains(u"Falha ao enviar e-mail(s)."_s));
        QVERIFY(log.contains(textoServidor));
        QVERIFY(!log.contains(SenhaConta));
        // In the refused login the password tried differs from the right one, and neither may be
        // in the log.
        QVERIFY(!log.contains(senha));
        // A refusal by the server is said in words on screen, its code beside.
        if (textoServidor.left(3).toInt() >= 500)
            QVERIFY2(tela.contains(u"Servidor recusou o envio (código %1)."_s.arg(textoServidor.left(3))),
                     qPrintable(tela));
        QVERIFY2(!tela.contains(u"Status:"_s), qPrintable(tela));
    }

    // The user's own account authenticates and is the sender when he has one.
    void contaDoUsuario()
    {
        // This server knows only the user's own account, so a login with the common one would be
        // refused and nothing would arrive.
        TServidorSmtp s({u"ana@firma.com.br"_s, u"senha-da-ana"_s, {}, true, false});
        ConfiguraServidor(s);
        m_amb->Login().DsUsuarioEmail = u"ana@firma.com.br"_s;
        // The login holds the protected form and not the plain text; the table, column and user
        // code go in along with the password.
        m_amb->Login().DsSenhaEmail = ProtegeSenha(
            u"senha-da-ana"_s, {u"Usuarios"_s, u"DsSenhaEmail"_s, QString::number(m_amb->Login().CdUsuario)});
        // Executa gets no address here, so the sender shown comes from this list, cut at the first
        // comma.
        Dm().DsEmail = u"ana@firma.com.br, outro@firma.com.br"_s;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = dynamic_cast<TCadEmail &>(d);
            [&] { QCOMPARE(c.LabelDe->text(), u"ana@firma.com.br"_s); }();
            c.edtPara->setText(u"cliente@loja.com.br"_s);
            Aperta(c.btnEnvia);
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!c.isVisible(), 30000); }();
            return c.result();
        });
        TCadEmail c;
        QCOMPARE(c.Executa(QString(), QString(), QString(), u"Sem anexo"_s), int(QDialog::Accepted));
        QCOMPARE(Dm().DsEmail, u"ana@firma.com.br"_s);  // the cache keeps the first address
        QCOMPARE(s.Recebidas(), 1);
        QCOMPARE(s.Envelope(1).first(), u"ana@firma.com.br"_s);
        QCOMPARE(s.Decodificada(1)[u"cabecalhos"_s].toObject()[u"From"_s].toString(), u"ana@firma.com.br"_s);
    }

    // Keys of a clerk; closing without sending still leaves a log.
    void teclado()
    {
        Dm().DsSigla = u"kv1"_s;
        QString arquivoLog;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = dynamic_cast<TCadEmail &>(d);
            arquivoLog = c.ArquivoLog();
            c.activateWindow();
            c.edtPara->setFocus();
            QTest::keyClick(&c, Qt::Key_Return);
            // Asks the window for its focus widget, which answers even if the window is not the
            // active one.
            [&] { QCOMPARE(c.focusWidget(), c.SpeedButton2); }();  // Enter moves on, presses nothing
            c.mmoBody->setFocus();
            QTest::keyClicks(c.mmoBody, u"linha 1"_s);
            // In the body Enter keeps its usual meaning and starts a new line instead of moving
            // on.
            QTest::keyClick(c.mmoBody, Qt::Key_Return);
            QTest::keyClicks(c.mmoBody, u"linha 2"_s);
            [&] { QCOMPARE(c.mmoBody->toPlainText(), u"linha 1\nlinha 2"_s); }();
            // The list already holds the attachment passed to Executa at row 0. Delete on that row
            // has to leave this second entry, which is then the only one.
            c.ListBox1->addItem(u"/tmp/outro.pdf"_s);
            c.ListBox1->setFocus();
            c.ListBox1->setCurrentRow(0);
            QTest::keyClick(c.ListBox1, Qt::Key_Delete);
            [&] { QCOMPARE(c.ListBox1->count(), 1); }();
            [&] { QCOMPARE(c.ListBox1->item(0)->text(), u"/tmp/outro.pdf"_s); }();
            c.edtSubject->setFocus();
            QTest::keyClick(c.edtSubject, Qt::Key_Escape);
            // A window still open gives -1, which is neither Accepted nor Rejected, so the
            // comparison outside fails.
            return c.isVisible() ? -1 : c.result();
        });
        {
            TCadEmail c;
            QCOMPARE(c.Executa(QString(), QString(), m_anexo, QString()), int(QDialog::Rejected));
        }
        // Compared whole: when nothing is sent, the log has this single line and no more.
        QCOMPARE(QString::fromUtf8(LeArquivo(arquivoLog)), u"Log de envio salvo em: "_s + arquivoLog + u"\n"_s);
        QVERIFY(Mensagens().isEmpty());
    }

    void contatosDoSistema_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("fornecedor");
        QTest::addColumn<QStringList>("emails");
        // Expected addresses follow the names, not the codes: clients 101, 102 and 103 are Azul,
        // Verde and Rosa, but the list must read azul, rosa, verde.
        QTest::newRow("pessoas do cliente") << 0 << 0 << 101 << 0
                                            << QStringList{u"beatriz@loja.com.br"_s, u"carlos@loja.com.br"_s};
        QTest::newRow("pessoas do cliente e da firma") << 0 << 0 << 101 << 201
                                                       << QStringList{u"beatriz@loja.com.br"_s, u"carlos@loja.com.br"_s,
                                                                      u"dora@fabrica.com.br"_s};
        // Without a client or supplier in the document the list is empty; it does not fall back to
        // all people.
        QTest::newRow("sem documento") << 0 << 0 << 0 << 0 << QStringList{};
        QTest::newRow("clientes") << 1 << 0 << 0 << 0
                                  << QStringList{u"azul@loja.com.br"_s, u"rosa@loja.com.br"_s, u"verde@loja.com.br"_s};
        QTest::newRow("clientes do vendedor 7") << 1 << 7 << 0 << 0
                                                << QStringList{u"azul@loja.com.br"_s, u"rosa@loja.com.br"_s};
        QTest::newRow("clientes do vendedor 8") << 1 << 8 << 0 << 0 << QStringList{u"verde@loja.com.br"_s};
        QTest::newRow("fornecedores") << 2 << 0 << 0 << 0 << QStringList{u"um@fabrica.com.br"_s};
        QTest::newRow("transportadoras") << 3 << 0 << 0 << 0 << QStringList{u"sul@transp.com.br"_s};
        QTest::newRow("vendedores") << 4 << 0 << 0 << 0 << QStringList{u"oito@vendas.com.br"_s, u"sete@vendas.com.br"_s};
    }
    void contatosDoSistema()
    {
        QFETCH(int, tipo);
        QFETCH(int, vendedor);
        QFETCH(int, cliente);
        QFETCH(int, fornecedor);
        QFETCH(QStringList, emails);
        // Seller and document are set before the picker is created, so they already hold when it
        // first loads.
        m_amb->Login().CdRepresentante = vendedor;
        Dm().CdClienteDoc = cliente;
        Dm().CdFornecedorDoc = fornecedor;
        TSelContatos s(nullptr);
        s.show();
        // The picker opens on type 0. For rows of that type the next call changes nothing, so they
        // check the list loaded on opening.
        QCOMPARE(s.ComboBox1->currentIndex(), 0);
        s.ComboBox1->setCurrentIndex(tipo);
        // The message text may be built even when the check passes, and first() on an empty list
        // is not allowed, hence the test for empty.
        QVERIFY2(Mensagens().isEmpty(), Mensagens().isEmpty() ? "" : qPrintable(Mensagens().first().second));
        QCOMPARE(Linhas(*s.qPessoas, 2), emails);
        QCOMPARE(s.qPessoas->headerData(1, Qt::Horizontal).toString(), u"Nome"_s);
    }

    // From the composer: picking two contacts with the keyboard fills Para
    // with "first; second"; the vCard picker does the same for Cópia.
    void escolheNoComposer()
    {
        // Client 101 has two people with an address, so the picker shows beatriz in row 0 and
        // carlos in row 1.
        Dm().CdClienteDoc = 101;
        const QString vcf = Arq(u"contatos.vcf"_s);
        Grava(vcf, VCard);
        QStringList listaArquivo;
        // One script serves three windows. The composer comes first; pressing its buttons opens a
        // picker, which enters this same script again before Aperta returns.
        DefineRoteiroJanelas([&](QDialog &d) -> int {
            if (auto *s = qobject_cast<TSelContatos *>(&d)) {
                s->DBGrid1->setFocus();
                s->DBGrid1->selectRow(0);
                // Enter adds the current row and leaves the picker open. The keys give beatriz,
                // then carlos twice, and the repeated address is kept in Para.
                QTest::keyClick(s->DBGrid1, Qt::Key_Enter);
                QTest::keyClick(s->DBGrid1, Qt::Key_Down);
                QTest::keyClick(s->DBGrid1, Qt::Key_Enter);
                QTest::keyClick(s->DBGrid1, Qt::Key_Enter);  // the same address again
                Aperta(s->btnFechar);
                return s->result();
            }
            if (auto *s = qobject_cast<TSelContatosArquivo *>(&d)) {
                s->edtArquivo->setFocus();
                QTest::keyClicks(s->edtArquivo, vcf);
                // Enter in the path box loads the file, so the list can be read right after it.
                QTest::keyClick(s->edtArquivo, Qt::Key_Return);
                for (int i = 0; i < s->ListView1->topLevelItemCount(); ++i)
                    listaArquivo << s->ListView1->topLevelItem(i)->text(0) + u" | "_s + s->ListView1->topLevelItem(i)->text(1);
                s->ListView1->setFocus();
                // Index 2 is Zeca, as the list is in name order and the contact without an address
                // is left out.
                s->ListView1->setCurrentItem(s->ListView1->topLevelItem(2));
                QTest::keyClick(s->ListView1, Qt::Key_Enter);
                Aperta(s->btnFechar);
                return s->result();
            }
            auto &c = dynamic_cast<TCadEmail &>(d);
            Aperta(c.SpeedButton2);
            Aperta(c.SpeedButton5);
            [&] { QCOMPARE(c.edtPara->text(), u"beatriz@loja.com.br; carlos@loja.com.br; carlos@loja.com.br"_s); }();
            // The box already held the address given to Executa; the picked one is added after it
            // with "; ".
            [&] { QCOMPARE(c.edtCopia->text(), u"ana@firma.com.br; zeca@vendas.com.br"_s); }();
            c.reject();
            return c.result();
        });
        TCadEmail c;
        c.Executa(QString(), u"ana@firma.com.br"_s, QString(), QString());
        // The file has João before Ana, so this order also shows the sorting. Each name tests one
        // rule of the format: Ana's name and address are each split over two lines and joined
        // again, João's is decoded from quoted-printable with given name put before family name,
        // and Zeca's loses the backslash before the comma.
        QCOMPARE(listaArquivo, (QStringList{u"Ana Maria de Souza | ana@cliente.com.br"_s,
                                            u"João Conceição | joao@cliente.com.br"_s,
                                            u"Zeca, o Vendedor | zeca@vendas.com.br"_s}));
        QVERIFY(Mensagens().isEmpty());
    }

    void vcardInvalido_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        // Plain text and an empty file are refused alike: no entries and one message that mentions
        // vCard.
        QTest::newRow("texto qualquer") << QByteArray("nome;email\nfulano;f@x.com\n");
        QTest::newRow("vazio") << QByteArray();
    }
    void vcardInvalido()
    {
        QFETCH(QByteArray, conteudo);
        const QString f = Arq(u"ruim.vcf"_s);
        Grava(f, conteudo);
        TSelContatosArquivo s(nullptr);
        s.CarregaArquivo(f);
        QCOMPARE(s.ListView1->topLevelItemCount(), 0);
        QCOMPARE(Mensagens().size(), 1);
        QVERIFY(Mensagens().first().second.contains(u"vCard"_s));
        // A file that does not exist also ends in a message, the second one, instead of an empty
        // list without a word.
        s.CarregaArquivo(Arq(u"nao-existe.vcf"_s));
        QCOMPARE(Mensagens().size(), 2);
    }

    // For looking at, not asserting: KORVANE_CAPTURAS=<folder> saves the windows.
    void capturas()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        // In a normal run the variable is not set and the test is skipped, so it neither passes
        // nor fails.
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        Dm().DsEmail = u"ana@firma.com.br"_s;
        Dm().CdClienteDoc = 101;
        Dm().ListaEmailDoc = QStringList{u"Prezados,"_s, QString(), u"segue o pedido nº 33."_s};
        const QString vcf = Arq(u"capturas.vcf"_s);
        Grava(vcf, VCard);
        DefineRoteiroJanelas([&](QDialog &d) -> int {
            if (auto *s = qobject_cast<TSelContatos *>(&d)) {
                QTest::qWait(200);
                // The folder has to exist already, since save does not create it.
                s->grab().save(QDir(pasta).filePath(u"SelContatos.png"_s));
                // Zero equals QDialog::Rejected, so the picker ends as if closed without a choice.
                return 0;
            }
            if (auto *s = qobject_cast<TSelContatosArquivo *>(&d)) {
                s->CarregaArquivo(vcf);
                QTest::qWait(200);
                s->grab().save(QDir(pasta).filePath(u"SelContatosArquivo.png"_s));
                return 0;
            }
            auto &c = dynamic_cast<TCadEmail &>(d);
            c.edtPara->setText(u"cliente@loja.com.br"_s);
            // Gives the window time to lay itself out and paint before the picture is taken.
            QTest::qWait(200);
            c.grab().save(QDir(pasta).filePath(u"CadEmail.png"_s));
            // The composer is saved before the pickers open; each of these presses enters the
            // script again, where the picker's own branch saves it.
            Aperta(c.SpeedButton2);
            Aperta(c.SpeedButton3);
            return 0;
        });
        TCadEmail c;
        c.Executa(QString(), u"ana@firma.com.br"_s, m_anexo, u"Pedido Nr. 33 - Empresa"_s);
    }
};

QTEST_MAIN(TestUCadEmail)
#include "tst_UCadEmail.moc"
