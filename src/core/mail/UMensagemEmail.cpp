/*
 * Turns a message into the bytes handed to SMTP. MontaMensagem checks the addresses first, then
 * builds from the inside out: attachments, logo, the text and HTML alternatives, a wrapper for the
 * logo when there is one, and last the headers with the outer container. Header values are checked
 * for line breaks or encoded on the way, because a break inside one would start a new header. No
 * state is kept between calls, and a failure leaves as EErro with no partial message returned.
 */
#include "mail/UMensagemEmail.h"

#include "data/Erros.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

// Plain-ASCII, no specials: what an address may hold without quoting.
const QRegularExpression &PadraoEndereco()
{
    // Only a bare address matches: spaces, commas and angle brackets are in neither class, so a
    // display name is refused. What matches is pure ASCII, which is why addresses can later go
    // through toLatin1 without loss.
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9.\-\[\]:]+$)"));
    return re;
}

void ExigeLinhaUnica(const QString &nome, const QString &valor)
{
    if (valor.contains(QLatin1Char('\r')) || valor.contains(QLatin1Char('\n')))
        throw EErro(QStringLiteral("O cabeçalho \"%1\" contém quebra de linha e foi recusado.").arg(nome));
}

bool AsciiImprimivel(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 lines of 76 characters.
QByteArray Base64Linhas(const QByteArray &dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + Crlf;
    return r;
}

// Quoted-printable (RFC 2045) of UTF-8 text whose lines end in "\n".
QByteArray QuotedPrintable(const QString &texto)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray r;
    const QList<QByteArray> linhas = texto.toUtf8().split('\n');
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QByteArray &l = linhas[n];
        QByteArray saida;
        int coluna = 0;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(l[i]);
            const bool ultimo = i == l.size() - 1;
            QByteArray pedaco;
            // A blank goes as it is only inside a line; at the end it becomes =20 or =09, since
            // mail transport may strip trailing blanks. Other bytes are escaped one by one: "ç" is
            // C3 A7 in UTF-8 and gives =C3=A7.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !ultimo))
                pedaco = QByteArray(1, char(c));
            else
                pedaco = QByteArray{"="} + Hex[c >> 4] + Hex[c & 15];
            // At most 75 characters plus the "=" of the soft break keep a line within 76. The
            // piece is tested whole, so an escape is never split: at column 73, "=C3" would reach
            // 76 and moves to the next line.
            if (coluna + pedaco.size() > 75) {
                saida += "=" + Crlf;
                coluna = 0;
            }
            saida += pedaco;
            coluna += int(pedaco.size());
        }
        r += saida;
        // Breaks go between lines here and the return adds the last one, so even an empty text
        // ends in CRLF and the boundary after it starts a line.
        if (n < linhas.size() - 1)
            r += Crlf;
    }
    return r + Crlf;
}

// Encoded words of at most 39 UTF-8 bytes each, never splitting a character.
QList<QByteArray> PalavrasCodificadas(const QString &valor)
{
    QList<QByteArray> palavras;
    QByteArray atual;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        QString ch(valor[i]);
        // A surrogate pair is one character; converted as separate halves it would not give valid
        // UTF-8 for that character.
        if (valor[i].isHighSurrogate() && i + 1 < valor.size())
            ch += valor[++i];
        const QByteArray b = ch.toUtf8();
        // 39 bytes make 52 base64 characters, 64 with the markers around them. After "Subject: "
        // that is 73, still within a line of 76.
        if (atual.size() + b.size() > 39) {
            palavras << atual;
            atual.clear();
        }
        atual += b;
    }
    if (!atual.isEmpty() || palavras.isEmpty())
        palavras << atual;
    for (QByteArray &p : palavras)
        p = "=?UTF-8?B?" + p.toBase64() + "?=";
    return palavras;
}

// Up to three containers are nested in one message and a reader tells them apart by this text
// alone, so each call draws new random numbers.
QByteArray Fronteira()
{
    // "=_" never occurs in base64 or quoted-printable output.
    return "=_korvane_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "_" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

QByteArray Enderecos(const QStringList &l) { return l.join(QStringLiteral(", ")).toLatin1(); }

QByteArray CabecalhoEnderecos(const char *nome, const QStringList &l)
{
    return QByteArray(nome) + ": " + Enderecos(l) + Crlf;
}

QString Dominio(const QString &endereco)
{
    // MontaMensagem has validated the sender by the time it calls this, so the fallback is for
    // other values without "@".
    const qsizetype arroba = endereco.lastIndexOf(QLatin1Char('@'));
    return arroba >= 0 ? endereco.mid(arroba + 1) : QStringLiteral("localhost");
}

// filename parameter: quoted when ASCII, RFC 2231 otherwise.
QByteArray ParametroNome(const char *parametro, const QString &nome)
{
    if (AsciiImprimivel(nome)) {
        QString q = nome;
        // Backslashes are doubled first; in the other order, the ones added before the quotes
        // would be doubled too.
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QByteArray(parametro) + "=\"" + q.toLatin1() + "\"";
    }
    // Percent-encoding also covers control characters, so a line break in a file name cannot reach
    // the header. "relatório.pdf" gives relat%C3%B3rio.pdf.
    return QByteArray(parametro) + "*=UTF-8''" + nome.toUtf8().toPercentEncoding();
}

QByteArray TipoArquivo(const QString &caminho)
{
    // The type is judged by the file name alone, without reading the contents; a result not shaped
    // like type/subtype becomes the generic binary type.
    const QString tipo = QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchExtension).name();
    static const QRegularExpression valido(QStringLiteral(R"(^[a-z0-9.+\-]+/[a-z0-9.+\-]+$)"));
    return valido.match(tipo).hasMatch() ? tipo.toLatin1() : QByteArrayLiteral("application/octet-stream");
}

QByteArray LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível ler o anexo %1: %2").arg(caminho, f.errorString()));
    return f.readAll();
}

} // namespace

void ValidaEndereco(const QString &endereco)
{
    // This must come before the pattern, whose "$" also matches just before a final line feed.
    ExigeLinhaUnica(QStringLiteral("endereço"), endereco);
    if (!PadraoEndereco().match(endereco).hasMatch())
        throw EErro(QStringLiteral("Endereço de e-mail inválido: %1").arg(endereco));
}

QStringList ListaEnderecos(const QString &texto)
{
    QStringList r;
    // One bad address throws and the whole list is lost. A text of separators and blanks gives an
    // empty list without an exception, so callers that need a recipient must test for that.
    for (const QString &parte : texto.split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString e = parte.trimmed();
        if (e.isEmpty())
            continue;
        ValidaEndereco(e);
        r << e;
    }
    return r;
}

QByteArray CodificaCabecalho(const QString &nome, const QString &valor)
{
    ExigeLinhaUnica(nome, valor);
    // The 2 stands for ": ". With "Subject", 67 characters still fit plainly (7 + 2 + 67 = 76). A
    // longer ASCII value also goes out as encoded words, which can be folded between words.
    if (AsciiImprimivel(valor) && nome.size() + 2 + valor.size() <= 76)
        return nome.toLatin1() + ": " + valor.toLatin1();
    // The space after each CRLF marks a continuation line; decoders drop the white space between
    // neighbouring encoded words, so the text joins up again.
    return nome.toLatin1() + ": " + PalavrasCodificadas(valor).join(Crlf + " ");
}

QByteArray DataRfc5322(const QDateTime &quando)
{
    // The format demands English names, so the locale is not asked. dayOfWeek() and month() count
    // from 1, hence the - 1 at both lookups.
    static const char *const Dias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const Meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = quando.date();
    const QTime t = quando.time();
    const int desvio = quando.offsetFromUtc() / 60;
    // The sign is written apart, so hours and minutes come from the absolute value: -210 minutes
    // gives "-", 03 and 30, thus -0330.
    const int a = qAbs(desvio);
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(Dias[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(Meses[d.month() - 1]))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(desvio < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QString CorpoTexto(const QStringList &linhas) { return linhas.join(QLatin1Char('\n')); }

QString CorpoHtml(const QStringList &linhas, const QString &cidLogotipo)
{
    QString h = QStringLiteral("<html><body>");
    // Each line is escaped before the tag is added, so "<" or "&" typed in the body shows as text.
    for (const QString &l : linhas)
        h += l.toHtmlEscaped() + QStringLiteral("<br/>\n");
    if (!cidLogotipo.isEmpty())
        h += QStringLiteral("<img src=\"cid:%1\"/>\n").arg(cidLogotipo.toHtmlEscaped());
    return h + QStringLiteral("</body></html>");
}

QStringList Destinatarios(const TMensagemEmail &m)
{
    QStringList r;
    // Compared in lower case, while the first spelling met is the one kept. Somebody in both To
    // and Cc therefore gets one copy, in the place of the To entry.
    QSet<QString> vistos;
    for (const QStringList *l : {&m.Para, &m.Copia, &m.CopiaOculta})
        for (const QString &e : *l)
            if (!vistos.contains(e.toLower())) {
                vistos.insert(e.toLower());
                r << e;
            }
    return r;
}

QByteArray MontaMensagem(const TMensagemEmail &m, const QDateTime &quando)
{
    ValidaEndereco(m.De);
    if (!m.ResponderPara.isEmpty())
        ValidaEndereco(m.ResponderPara);
    for (const QStringList *l : {&m.Para, &m.Copia, &m.CopiaOculta})
        for (const QString &e : *l)
            ValidaEndereco(e);
    // One address in any of the three lists is enough; a message with hidden copies alone passes
    // and carries neither To nor Cc.
    if (Destinatarios(m).isEmpty())
        throw EErro(QStringLiteral("Informe ao menos um destinatário."));
    ExigeLinhaUnica(QStringLiteral("X-Mailer"), m.Mailer);

    QList<QByteArray> anexos;
    for (const QString &caminho : m.Anexos) {
        const QString nome = QFileInfo(caminho).fileName();
        QByteArray parte = "Content-Type: " + TipoArquivo(caminho) + "; " + ParametroNome("name", nome) + Crlf;
        parte += "Content-Transfer-Encoding: base64" + Crlf;
        parte += "Content-Disposition: attachment; " + ParametroNome("filename", nome) + Crlf + Crlf;
        parte += Base64Linhas(LeArquivo(caminho));
        anexos << parte;
    }

    QString cid;
    QByteArray logotipo;
    if (!m.Logotipo.isEmpty() && QFileInfo(m.Logotipo).isFile()) {
        QFile f(m.Logotipo);
        // A logo that is missing or cannot be read is left out and the message still goes, unlike
        // an attachment, which stops it. cid then stays empty and the HTML gets no image tag.
        if (f.open(QIODevice::ReadOnly)) {
            cid = QStringLiteral("logotipo@") + Dominio(m.De);
            logotipo = "Content-Type: " + TipoArquivo(m.Logotipo) + Crlf + "Content-Transfer-Encoding: base64" + Crlf +
                       "Content-ID: <" + cid.toLatin1() + ">" + Crlf + "Content-Disposition: inline" + Crlf + Crlf +
                       Base64Linhas(f.readAll());
        }
    }

    const QByteArray fAlt = Fronteira();
    QByteArray alternativa = "Content-Type: multipart/alternative; boundary=\"" + fAlt + "\"" + Crlf + Crlf;
    // Plain text goes first and HTML last, because readers prefer the last alternative they can
    // show.
    alternativa += "--" + fAlt + Crlf;
    alternativa += "Content-Type: text/plain; charset=UTF-8" + Crlf + "Content-Transfer-Encoding: quoted-printable" +
                   Crlf + Crlf + QuotedPrintable(CorpoTexto(m.Linhas));
    alternativa += "--" + fAlt + Crlf;
    alternativa += "Content-Type: text/html; charset=UTF-8" + Crlf + "Content-Transfer-Encoding: quoted-printable" +
                   Crlf + Crlf + QuotedPrintable(CorpoHtml(m.Linhas, cid));
    alternativa += "--" + fAlt + "--" + Crlf;

    QByteArray corpo = alternativa;
    // The related container lets the HTML's "cid:" reference find the image. alternativa already
    // begins with its own Content-Type, so it follows the delimiter directly.
    if (!logotipo.isEmpty()) {
        const QByteArray fRel = Fronteira();
        corpo = "Content-Type: multipart/related; boundary=\"" + fRel + "\"" + Crlf + Crlf;
        corpo += "--" + fRel + Crlf + alternativa;
        corpo += "--" + fRel + Crlf + logotipo;
        corpo += "--" + fRel + "--" + Crlf;
    }

    const QByteArray fMix = Fronteira();
    QByteArray r;
    r += "Date: " + DataRfc5322(quando) + Crlf;
    r += "From: " + m.De.toLatin1() + Crlf;
    if (!m.ResponderPara.isEmpty() && m.ResponderPara.compare(m.De, Qt::CaseInsensitive) != 0)
        r += "Reply-To: " + m.ResponderPara.toLatin1() + Crlf;
    if (!m.Para.isEmpty())
        r += CabecalhoEnderecos("To", m.Para);
    if (!m.Copia.isEmpty())
        r += CabecalhoEnderecos("Cc", m.Copia);
    // Hidden copies get no header above; they appear only in Destinatarios, which supplies the
    // envelope.
    r += CodificaCabecalho(QStringLiteral("Subject"), m.Assunto) + Crlf;
    r += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + Dominio(m.De).toLatin1() +
         ">" + Crlf;
    r += "MIME-Version: 1.0" + Crlf;
    if (!m.Mailer.isEmpty())
        r += CodificaCabecalho(QStringLiteral("X-Mailer"), m.Mailer) + Crlf;
    if (m.ConfirmacaoLeitura)
        r += "Disposition-Notification-To: " + m.De.toLatin1() + Crlf;
    // The double CRLF ends the message headers. From here on, the body and each attachment bring
    // headers of their own after a delimiter.
    r += "Content-Type: multipart/mixed; boundary=\"" + fMix + "\"" + Crlf + Crlf;
    r += "--" + fMix + Crlf + corpo;
    for (const QByteArray &parte : anexos)
        r += "--" + fMix + Crlf + parte;
    r += "--" + fMix + "--" + Crlf;
    return r;
}
