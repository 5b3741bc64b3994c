// Building messages: addresses, encoded headers, dates, the refusal of line
// breaks in header values and the part structure.

#include "mail/UMensagemEmail.h"
#include "data/Erros.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Decodes the "=?UTF-8?B?...?=" words of a header written by CodificaCabecalho.
QString DecodificaPalavras(const QByteArray &valor)
{
    // Only Base64 words marked UTF-8 are recognised; text in another encoding would come back
    // undecoded and fail the comparison in cabecalhoCodificado.
    static const QRegularExpression palavra(u"=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="_s);
    // The bytes of all words are joined before the UTF-8 step, so a character whose bytes fall in
    // two words is still decoded whole.
    QByteArray bytes;
    auto it = palavra.globalMatch(QString::fromLatin1(valor));
    // A header left in plain ASCII has no encoded word and is returned unchanged; the "ascii
    // curto" and "vazio" rows depend on this.
    if (!it.hasNext())
        return QString::fromLatin1(valor);
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

// A complete message that the refusal tests spoil in one field at a time, so the exception can be
// put down to that field.
TMensagemEmail Basica()
{
    TMensagemEmail m;
    m.De = u"conta@firma.com.br"_s;
    m.Para = {u"cliente@loja.com.br"_s};
    m.Assunto = u"Pedido 12"_s;
    m.Linhas = {u"Segue o pedido."_s};
    return m;
}

} // namespace

// Qt Test runs each private slot and feeds it the rows of the slot with the same name plus
// "_data". The address list, the header encoding and the date are tested alone first, then
// MontaMensagem as a whole.
class TestUMensagemEmail : public QObject {
    Q_OBJECT
private slots:
    void listaEnderecos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        // Where this is true, "esperado" is not read, because the test returns before the
        // comparison.
        QTest::addColumn<bool>("recusa");
        QTest::newRow("um") << u"a@b.com"_s << QStringList{u"a@b.com"_s} << false;
        QTest::newRow("pontos e sinais") << u"jose.da-silva+pedidos@loja.com.br"_s
                                         << QStringList{u"jose.da-silva+pedidos@loja.com.br"_s} << false;
        QTest::newRow("ponto e virgula") << u"a@b.com; c@d.com"_s << QStringList{u"a@b.com"_s, u"c@d.com"_s} << false;
        // Two kinds of separator, repeated ones and outer spaces: the empty pieces are dropped and
        // two trimmed addresses remain.
        QTest::newRow("virgula e vazios") << u" a@b.com ,, ;c@d.com; "_s << QStringList{u"a@b.com"_s, u"c@d.com"_s} << false;
        // Blank text gives an empty list and no exception. A message without recipients is refused
        // later, by MontaMensagem (see faltas).
        QTest::newRow("vazio") << u"  "_s << QStringList{} << false;
        QTest::newRow("quebra de linha") << u"a@b.com\r\nBcc: x@y.com"_s << QStringList{} << true;
        QTest::newRow("LF sozinho") << u"a@b.com\nx@y.com"_s << QStringList{} << true;
        QTest::newRow("sem arroba") << u"fulano"_s << QStringList{} << true;
        QTest::newRow("espaco no meio") << u"ful ano@b.com"_s << QStringList{} << true;
        QTest::newRow("colchetes angulares") << u"<a@b.com>"_s << QStringList{} << true;
    }
    void listaEnderecos()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        QFETCH(bool, recusa);
        if (recusa) {
            QVERIFY_THROWS_EXCEPTION(EErro, ListaEnderecos(texto));
            return;
        }
        QCOMPARE(ListaEnderecos(texto), esperado);
    }

    void cabecalhoCodificado_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("simples");
        QTest::newRow("ascii curto") << u"Pedido Nr. 33 - Empresa"_s << true;
        QTest::newRow("acentos") << u"Orçamento nº 7 – Sorvetes Açaí"_s << false;
        QTest::newRow("longo com acentos")
            << u"Confirmação do pedido de compra número 123456 da representação comercial São João, válido até março"_s
            << false;
        // Pure ASCII but still encoded: "Subject: " and 120 letters make 129 characters, over the
        // limit of 78, with no space at which to fold.
        QTest::newRow("ascii longo") << QString(120, u'x') << false;
        // The emoji takes two UTF-16 units and four UTF-8 bytes, so it is lost if the encoder cuts
        // the text between units.
        QTest::newRow("emoji") << u"Pedido 🚚 entregue"_s << false;
        QTest::newRow("vazio") << QString() << true;
    }
    void cabecalhoCodificado()
    {
        QFETCH(QString, valor);
        QFETCH(bool, simples);
        const QByteArray c = CodificaCabecalho(u"Subject"_s, valor);
        QVERIFY(c.startsWith("Subject: "));
        // Splitting at LF leaves the CR at the end of each folded line. It counts towards the 78
        // and is why the character check lets CR through.
        for (const QByteArray &l : c.split('\n')) {
            QVERIFY2(l.size() <= 78, l.constData());
            for (char ch : l)
                QVERIFY(ch == '\r' || (ch >= 0x20 && ch < 0x7f));
        }
        QCOMPARE(!c.contains("=?UTF-8?B?"), simples);
        // "Subject: " is 9 characters long; what follows is the value. Removing each CRLF and its
        // space then undoes the folding.
        QByteArray valorCodificado = c.mid(9);
        valorCodificado.replace("\r\n ", "");
        QCOMPARE(DecodificaPalavras(valorCodificado), valor);
    }

    void quebraDeLinhaRecusada_data()
    {
        QTest::addColumn<int>("campo");
        // The numbers match the cases of the switch below. A row without a case would leave the
        // message valid, and the test would fail for want of an exception.
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(u"campo %1"_s.arg(i))) << i;
    }
    // Each header a user or the database can fill refuses CR or LF.
    void quebraDeLinhaRecusada()
    {
        QFETCH(int, campo);
        TMensagemEmail m = Basica();
        const QString injetado = u"x@y.com\r\nBcc: vitima@z.com"_s;
        switch (campo) {
        case 0: m.Assunto = u"Pedido\r\nBcc: vitima@z.com"_s; break;
        // An LF without CR must be refused too.
        case 1: m.Assunto = u"Pedido\nX: y"_s; break;
        // The address goes straight into the field without passing through ListaEnderecos, so
        // MontaMensagem has to make the check itself.
        case 2: m.Para = {injetado}; break;
        case 3: m.De = injetado; break;
        case 4: m.ResponderPara = injetado; break;
        case 5: m.Mailer = u"Korvane\r\nX-Spam: 1"_s; break;
        }
        QVERIFY_THROWS_EXCEPTION(EErro, MontaMensagem(m));
    }

    // Rows for the test named "data"; the doubled name comes from Qt Test's suffix rule.
    void data_data()
    {
        QTest::addColumn<QDateTime>("quando");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("Brasilia") << QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7), QTimeZone(-3 * 3600))
                                  << QByteArray("Wed, 16 Dec 2026 09:05:07 -0300");
        // A day below 10 is written with one digit, while hours, minutes and seconds keep two.
        QTest::newRow("UTC") << QDateTime(QDate(2016, 9, 5), QTime(23, 59, 0), QTimeZone::utc())
                             << QByteArray("Mon, 5 Sep 2016 23:59:00 +0000");
        // 5 * 3600 + 1800 is 19800 seconds, written as +0530: hours and minutes, not a decimal
        // fraction.
        QTest::newRow("meia hora") << QDateTime(QDate(2020, 2, 29), QTime(0, 0, 1), QTimeZone(5 * 3600 + 1800))
                                   << QByteArray("Sat, 29 Feb 2020 00:00:01 +0530");
    }
    void data()
    {
        QFETCH(QDateTime, quando);
        QFETCH(QByteArray, esperado);
        QCOMPARE(DataRfc5322(quando), esperado);
    }

    // Headers and structure, read line by line (the full decoding is checked
    // against the real server in tst_USmtp).
    void estrutura()
    {
        // The folder is deleted with this object, so it must live until the last MontaMensagem
        // call, which still has the attachment in its list.
        QTemporaryDir dir;
        const QString anexo = dir.filePath(u"Pedido33.pdf"_s);
        QFile f(anexo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        f.close();
        TMensagemEmail m = Basica();
        m.ResponderPara = u"usuario@firma.com.br"_s;
        m.Copia = {u"usuario@firma.com.br"_s};
        // The second address repeats the one in Para in capitals, to show that Destinatarios
        // ignores case when it drops duplicates.
        m.CopiaOculta = {u"oculto@firma.com.br"_s, u"CLIENTE@loja.com.br"_s};
        m.Linhas = {u"Olá <b>cliente</b> & cia"_s, QString(), u"linha com = sinal"_s};
        m.Anexos = {anexo};
        m.Mailer = u"Korvane 05.09.2016"_s;
        m.ConfirmacaoLeitura = true;
        // A fixed time makes the Date header predictable.
        const QByteArray b = MontaMensagem(m, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
        // The first empty line ends the headers. The cut drops the CRLF of the last one, so a
        // check that includes CRLF needs another header after it.
        const QByteArray cab = b.left(b.indexOf("\r\n\r\n"));
        QVERIFY(cab.startsWith("Date: Fri, 2 Jan 2026 03:04:05 +0000\r\n"));
        QVERIFY(cab.contains("From: conta@firma.com.br\r\n"));
        QVERIFY(cab.contains("Reply-To: usuario@firma.com.br\r\n"));
        QVERIFY(cab.contains("To: cliente@loja.com.br\r\n"));
        QVERIFY(cab.contains("Cc: usuario@firma.com.br\r\n"));
        QVERIFY(!cab.contains("oculto@"));  // Bcc never in the headers
        // The part before the @ has 36 hexadecimal digits and hyphens, the length of a UUID
        // without braces; the domain is that of the sender.
        QVERIFY(QRegularExpression(u"Message-ID: <[0-9a-f-]{36}@firma\\.com\\.br>\r\n"_s).match(QString::fromLatin1(cab)).hasMatch());
        QVERIFY(cab.contains("X-Mailer: Korvane 05.09.2016\r\n"));
        // The read receipt goes to De even though ResponderPara is set.
        QVERIFY(cab.contains("Disposition-Notification-To: conta@firma.com.br\r\n"));
        QVERIFY(cab.contains("Content-Type: multipart/mixed;"));
        QVERIFY(b.contains("Content-Type: text/plain; charset=UTF-8"));
        QVERIFY(b.contains("Content-Type: text/html; charset=UTF-8"));
        // Two encodings in order: the HTML escapes turn < into &lt;, then quoted-printable turns
        // the two UTF-8 bytes of á into =C3=A1.
        QVERIFY(b.contains("Ol=C3=A1 &lt;b&gt;cliente&lt;/b&gt; &amp; cia<br/>"));
        QVERIFY(b.contains("linha com =3D sinal"));
        QVERIFY(b.contains("Content-Disposition: attachment; filename=\"Pedido33.pdf\""));
        QVERIFY(b.contains("Content-Type: application/pdf"));
        // Lines end in CRLF, none longer than the limit, all 7-bit.
        QCOMPARE(b.count('\n'), b.count("\r\n"));
        for (const QByteArray &l : b.split('\n')) {
            // The mail standard allows 998 characters without CRLF. The CR is still counted here,
            // so the check is one stricter.
            QVERIFY2(l.size() <= 998, l.left(60).constData());
            for (char ch : l)
                QVERIFY(ch == '\r' || ch == '\t' || (ch >= 0x20 && ch < 0x7f));
        }
        // Reply-To equal to From is left out; the envelope holds each address once.
        m.ResponderPara = m.De;
        QVERIFY(!MontaMensagem(m).contains("Reply-To:"));
        // Four addresses go in and three come out, in the order To, Cc, Bcc, with the first
        // spelling kept.
        QCOMPARE(Destinatarios(m), (QStringList{u"cliente@loja.com.br"_s, u"usuario@firma.com.br"_s, u"oculto@firma.com.br"_s}));
    }

    void faltas_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("sem destinatario") << 0;
        QTest::newRow("anexo inexistente") << 1;
        QTest::newRow("remetente vazio") << 2;
    }
    void faltas()
    {
        QFETCH(int, caso);
        TMensagemEmail m = Basica();
        if (caso == 0)
            m.Para.clear();
        // The path must not exist: a missing attachment has to stop the message instead of being
        // left out silently.
        if (caso == 1)
            m.Anexos = {u"/nao/existe/Pedido.pdf"_s};
        if (caso == 2)
            m.De.clear();
        QVERIFY_THROWS_EXCEPTION(EErro, MontaMensagem(m));
    }
};

// The tests use no window or font, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestUMensagemEmail)
#include "tst_UMensagemEmail.moc"
