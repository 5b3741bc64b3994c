// Sending through a real SMTP server on 127.0.0.1: what arrives is what was
// sent, refusals come back with the server's text, and TLS is checked.

#include "mail/UMensagemEmail.h"
#include "mail/USmtp.h"
#include "support/ServidorSmtp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Builds a message, hands its envelope and its text separately to EnviaSmtp or TEnvioEmail, then
// asks a local TServidorSmtp what it recorded. Each test that needs a server starts its own, so
// message 1 is the one just sent and a count of 0 means nothing got through. Conta and Simples
// give the base account and message, and the tests adjust TLS, password and recipients before
// sending. The checks read the server's JSON view of the message: Parte picks a body part and
// Dados turns its content back into bytes.
const QString Usuario = u"conta@firma.com.br"_s;
const QString Senha = u"s3nh@-Secreta"_s;

// Bytes that a careless sender breaks: a lone "." line, CR/LF pairs, NULs.
QByteArray PdfDeTeste()
{
    // The length is passed because the literal holds a NUL: the constructor without a length would
    // stop there and the bytes after it would be lost.
    QByteArray b("%PDF-1.4\r\n.\r\n..\n\r\n.x\0\xff\xfe", 22);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated and the copy
    // kept by the test equals the one on disk. bounded(256) yields 0 to 255, which covers control
    // characters and bytes that are not valid UTF-8.
    QRandomGenerator g(1234);
    for (int i = 0; i < 200000; ++i)
        b += char(g.bounded(256));
    b += "\r\n.\r\n%%EOF\n";
    return b;
}

// Gives back the full path, which is what Anexos and Logotipo take. The QFile closes on return, so
// the bytes are on disk before the message is built. A name used twice in the same directory is
// overwritten, and a file that cannot be opened ends the whole test program through qFatal.
QString Grava(QTemporaryDir &dir, const QString &nome, const QByteArray &dados)
{
    QFile f(dir.filePath(nome));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("não gravou %s", qPrintable(nome));
    f.write(dados);
    return f.fileName();
}

// Leaves PermiteSemTls and AceitaAutoAssinado at their defaults, so a test that needs either one
// has to set it before sending. The port comes from the running server and differs from the fixed
// one in servidorAusente.
TContaSmtp Conta(const TServidorSmtp &s)
{
    TContaSmtp c;
    c.Servidor = u"127.0.0.1"_s;
    c.Porta = s.Porta();
    c.Usuario = Usuario;
    c.Senha = Senha;
    c.TempoLimiteSeg = 20;
    return c;
}

TMensagemEmail Simples(const QString &assunto)
{
    TMensagemEmail m;
    m.De = Usuario;
    m.Para = {u"cliente@loja.com.br"_s};
    m.Assunto = assunto;
    return m;
}

// Finds the part of the given type, with ordem counting from 0 among parts of that type. An absent
// part gives an empty object, whose fields then read as empty strings, so the caller's comparison
// fails instead of the test crashing.
QJsonObject Parte(const QJsonObject &m, const QString &tipo, int ordem = 0)
{
    // The type test comes first so that ordem goes down only on a match. With ordem 1 and the
    // types text/plain, text/csv, text/csv, the first csv lowers it to 0 and the second is
    // returned.
    for (const auto &v : m[u"partes"_s].toArray())
        if (v.toObject()[u"tipo"_s].toString() == tipo && ordem-- == 0)
            return v.toObject();
    return {};
}

// JSON strings cannot carry arbitrary bytes, so the content travels as base64. A part without the
// field decodes to an empty array.
QByteArray Dados(const QJsonObject &parte) { return QByteArray::fromBase64(parte[u"dados"_s].toString().toLatin1()); }

} // namespace

class TestUSmtp : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Over STARTTLS with authentication: the attachments arrive byte for
    // byte, headers decode to what was given, Bcc only in the envelope.
    void mensagemCompleta()
    {
        // The third field lists the recipients to refuse, none here, and the fourth turns STARTTLS
        // on.
        TServidorSmtp s({Usuario, Senha, {}, true, false});
        TContaSmtp conta = Conta(s);
        // The server's certificate is self-signed. Without this the sending stops at the TLS step,
        // as the "autoassinado recusado" row of recusas shows.
        conta.AceitaAutoAssinado = true;
        const QByteArray pdf = PdfDeTeste();
        const QByteArray planilha("a;b\r\n1;2\r\n");
        const QByteArray logo = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        TMensagemEmail m;
        m.De = Usuario;
        m.ResponderPara = u"ana@firma.com.br"_s;
        m.Para = {u"cliente@loja.com.br"_s};
        m.Copia = {u"ana@firma.com.br"_s};
        m.CopiaOculta = {u"arquivo@firma.com.br"_s};
        m.Assunto = u"Pedido Nr. 33 – Confecções São José Ltda (orçamento aprovado)"_s;
        // The null string must survive as a blank line. The last line starts with a dot, which
        // SMTP requires the sender to double and the receiver to strip, so a slip on the client's
        // side would change the text.
        m.Linhas = {u"Prezado cliente,"_s, QString(), u"Segue o pedido nº 33."_s, u".linha que começa com ponto"_s};
        m.Anexos = {Grava(m_dir, u"Pedido33.pdf"_s, pdf), Grava(m_dir, u"Preços março.csv"_s, planilha)};
        m.Logotipo = Grava(m_dir, u"logo.png"_s, logo);
        m.Mailer = u"Korvane 05.09.2016"_s;
        QStringList respostas;
        const TResultadoEnvio r = EnviaSmtp(conta, m.De, Destinatarios(m), MontaMensagem(m),
                                            [&](const QString &l) { respostas << l; });
        QVERIFY2(r.Ok, qPrintable(r.Erro));
        QCOMPARE(s.Recebidas(), 1);
        // The sender comes first, then To, Cc and Bcc in that order. The hidden copy has to be
        // here, since the envelope is what delivers it, while the header check below requires that
        // no Bcc line exists.
        QCOMPARE(s.Envelope(1), (QStringList{Usuario, u"cliente@loja.com.br"_s, u"ana@firma.com.br"_s,
                                             u"arquivo@firma.com.br"_s}));
        const QJsonObject d = s.Decodificada(1);
        QVERIFY2(d[u"defeitos"_s].toArray().isEmpty(), qPrintable(QJsonDocument(d[u"defeitos"_s].toArray()).toJson()));
        const QJsonObject cab = d[u"cabecalhos"_s].toObject();
        QCOMPARE(cab[u"Subject"_s].toString(), m.Assunto);
        QCOMPARE(cab[u"From"_s].toString(), Usuario);
        QCOMPARE(cab[u"Reply-To"_s].toString(), u"ana@firma.com.br"_s);
        QCOMPARE(cab[u"To"_s].toString(), u"cliente@loja.com.br"_s);
        QCOMPARE(cab[u"Cc"_s].toString(), u"ana@firma.com.br"_s);
        QVERIFY(!cab.contains(u"Bcc"_s));
        QCOMPARE(cab[u"X-Mailer"_s].toString(), u"Korvane 05.09.2016"_s);
        QVERIFY(!cab[u"Date"_s].toString().isEmpty());
        QVERIFY(cab[u"Message-ID"_s].toString().endsWith(u"@firma.com.br>"_s));
        // trimmed() drops line ends around the body only. Inside it the blank second line must
        // still appear as two newlines in a row.
        QCOMPARE(QString::fromUtf8(Dados(Parte(d, u"text/plain"_s))).trimmed(), m.Linhas.join(u'\n'));
        const QString html = QString::fromUtf8(Dados(Parte(d, u"text/html"_s)));
        QVERIFY(html.contains(u"Segue o pedido nº 33.<br/>"_s));
        QVERIFY(html.contains(u"cid:"_s));
        const QJsonObject pdfRecebido = Parte(d, u"application/pdf"_s);
        QCOMPARE(pdfRecebido[u"arquivo"_s].toString(), u"Pedido33.pdf"_s);
        QCOMPARE(pdfRecebido[u"disposicao"_s].toString(), u"attachment"_s);
        QVERIFY(Dados(pdfRecebido) == pdf);
        const QJsonObject csv = Parte(d, u"text/csv"_s);
        QCOMPARE(csv[u"arquivo"_s].toString(), u"Preços março.csv"_s);
        QCOMPARE(Dados(csv), planilha);
        const QJsonObject img = Parte(d, u"image/png"_s);
        QCOMPARE(Dados(img), logo);
        // The part's identifier comes in angle brackets while the cid: reference in the HTML has
        // none, so the first and last characters are cut: <x@y> is looked for as x@y.
        QVERIFY(html.contains(img[u"cid"_s].toString().mid(1).chopped(1)));
        // The server's replies were handed out; nothing the client sent was.
        QVERIFY(respostas.contains(u"250 2.0.0 Message accepted for delivery"_s));
        const QString todas = respostas.join(u'\n');
        QVERIFY(!todas.contains(Senha));
        QVERIFY(!todas.contains(QString::fromLatin1(Senha.toUtf8().toBase64())));
        // This is how AUTH PLAIN sends the login: NUL, user, NUL, password, all in base64. The
        // line before covers AUTH LOGIN, where the password is encoded alone. The _ba literal
        // keeps its NUL, which a plain C string would lose.
        QVERIFY(!todas.contains(QString::fromLatin1(("\0"_ba + Usuario.toUtf8() + "\0"_ba + Senha.toUtf8()).toBase64())));
    }

    void recusas_data()
    {
        QTest::addColumn<int>("servidor");  // 0 plain with AUTH over plain, 1 STARTTLS
        QTest::addColumn<bool>("semTls");
        QTest::addColumn<bool>("autoAssinado");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("erro");    // the server's reply, as the detail
        QTest::addColumn<QString>("motivo");  // the first line: what went wrong, in words
        QTest::newRow("destinatario recusado") << 1 << false << true << Senha << u"nao.existe@loja.com.br"_s
                                               << u"550 5.1.1 <nao.existe@loja.com.br>: Recipient address rejected"_s
                                               << u"O servidor de e-mail recusou a mensagem."_s;
        QTest::newRow("senha errada") << 1 << false << true << u"errada"_s << u"cliente@loja.com.br"_s
                                      << u"535 5.7.8 Authentication credentials invalid"_s
                                      << u"O servidor de e-mail recusou o usuário ou a senha."_s;
        QTest::newRow("autoassinado recusado") << 1 << false << false << Senha << u"cliente@loja.com.br"_s
                                               << u"self-signed certificate"_s
                                               << u"O certificado do servidor de e-mail não foi aceito."_s;
        // Permission to send in the clear does not loosen the certificate check. This server
        // offers STARTTLS, so TLS is tried, and a refused certificate ends the sending instead of
        // falling back to plain text.
        QTest::newRow("autoassinado recusado mesmo sem exigir TLS")
            << 1 << true << false << Senha << u"cliente@loja.com.br"_s << u"self-signed certificate"_s
            << u"O certificado do servidor de e-mail não foi aceito."_s;
        QTest::newRow("servidor sem TLS")
            << 0 << false << true << Senha << u"cliente@loja.com.br"_s << u"STARTTLS"_s
            << u"O servidor de e-mail não oferece conexão segura (STARTTLS). Se ele é um servidor da rede local, de "
               "confiança, ligue \"Permitir envio sem criptografia (TLS)\" em Personalização do Sistema."_s;
    }
    void recusas()
    {
        QFETCH(int, servidor);
        QFETCH(bool, semTls);
        QFETCH(bool, autoAssinado);
        QFETCH(QString, senha);
        QFETCH(QString, para);
        QFETCH(QString, erro);
        QFETCH(QString, motivo);
        TServidorSmtp s({Usuario, Senha, {u"nao.existe@loja.com.br"_s}, servidor == 1, false});
        TContaSmtp conta = Conta(s);
        conta.PermiteSemTls = semTls;
        conta.AceitaAutoAssinado = autoAssinado;
        conta.Senha = senha;
        TMensagemEmail m = Simples(u"Teste"_s);
        m.Para = {para, u"cliente2@loja.com.br"_s};
        const TResultadoEnvio r = EnviaSmtp(conta, m.De, Destinatarios(m), MontaMensagem(m));
        QVERIFY(!r.Ok);
        // Erro has the plain-language reason on its first line and the technical detail after it.
        // Section 0 to 0 takes that first line, and section 1 onwards takes the rest.
        QCOMPARE(r.Erro.section(u'\n', 0, 0), motivo);
        QVERIFY2(r.Erro.section(u'\n', 1).startsWith(u"Resposta do servidor: "_s), qPrintable(r.Erro));
        QVERIFY2(r.Erro.section(u'\n', 1).contains(erro, Qt::CaseInsensitive), qPrintable(r.Erro));
        QCOMPARE(s.Recebidas(), 0);
    }

    // A trusted network: the setting lets plain SMTP through.
    void semTlsPermitido()
    {
        TServidorSmtp s({Usuario, Senha, {}, false, false});
        TContaSmtp conta = Conta(s);
        conta.PermiteSemTls = true;
        const TMensagemEmail m = Simples(u"Rede interna"_s);
        const TResultadoEnvio r = EnviaSmtp(conta, m.De, Destinatarios(m), MontaMensagem(m));
        QVERIFY2(r.Ok, qPrintable(r.Erro));
        QCOMPARE(s.Recebidas(), 1);
        QCOMPARE(s.Decodificada(1)[u"cabecalhos"_s].toObject()[u"Subject"_s].toString(), u"Rede interna"_s);
    }

    void servidorAusente()
    {
        TContaSmtp conta;
        conta.Servidor = u"127.0.0.1"_s;
        conta.Porta = 9;  // discard: nobody listens
        conta.PermiteSemTls = true;
        const TResultadoEnvio r = EnviaSmtp(conta, Usuario, {u"a@b.com"_s}, "Subject: x\r\n\r\nx\r\n");
        QVERIFY(!r.Ok);
        // Only the presence of a text is required, since the wording of a failed connection varies
        // with the platform.
        QVERIFY(!r.Erro.isEmpty());
    }

    // The sending runs on its own thread; the caller's loop stays free and
    // the end arrives as a signal on the caller's thread.
    void envioForaDaInterface()
    {
        TServidorSmtp s({Usuario, Senha, {}, true, false});
        TContaSmtp conta = Conta(s);
        conta.AceitaAutoAssinado = true;
        TMensagemEmail m = Simples(u"Assíncrono"_s);
        // PdfDeTeste gives 22 + 200000 + 11 = 200033 bytes, so ten copies make an attachment of
        // about 2 MB and the sending has real work to do on its thread.
        m.Anexos = {Grava(m_dir, u"grande.pdf"_s, PdfDeTeste().repeated(10))};
        TEnvioEmail envio;
        QSignalSpy fim(&envio, &TEnvioEmail::Terminado);
        QStringList respostas;
        Qt::HANDLE fioResposta = nullptr;
        // With this as the context object the lambda runs on the test's thread, wherever the
        // signal is emitted. The thread id it notes is compared after the end.
        connect(&envio, &TEnvioEmail::Resposta, this, [&](const QString &l) {
            respostas << l;
            fioResposta = QThread::currentThreadId();
        });
        envio.Inicia(conta, m.De, Destinatarios(m), MontaMensagem(m));
        QVERIFY(envio.EmAndamento());
        QVERIFY(fim.isEmpty());
        // wait() runs the event loop, without which signals queued from the sending thread would
        // not be delivered. Its 30 s are above the 20 that Conta puts in TempoLimiteSeg.
        QVERIFY(fim.wait(30000));
        QCOMPARE(fim.first().at(0).toBool(), true);
        // The sending must already count as over when Terminado is delivered, so that a handler of
        // the signal sees a consistent state.
        QVERIFY(!envio.EmAndamento());
        QCOMPARE(fioResposta, QThread::currentThreadId());
        QVERIFY(respostas.contains(u"250 2.0.0 Message accepted for delivery"_s));
        QCOMPARE(s.Recebidas(), 1);
    }
};

// No window is needed, so this form creates only a core application, which still provides the
// event loop for the threaded test.
QTEST_GUILESS_MAIN(TestUSmtp)
#include "tst_USmtp.moc"
