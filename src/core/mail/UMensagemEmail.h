#pragma once
// An e-mail message as the system sends it: a text part and an HTML part of
// the same body, inline images the HTML refers to, and every attachment,
// written as MIME bytes ready for SMTP (CRLF lines, 7-bit).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct TMensagemEmail {
    QString De;              // address of the account that authenticates
    QString ResponderPara;   // the user's own address (Reply-To); empty: none
    QStringList Para, Copia, CopiaOculta;
    QString Assunto;
    QStringList Linhas;      // body, one paragraph a line
    QStringList Anexos;      // file paths, each sent whole
    QString Logotipo;        // image file shown under the body; empty: none
    bool ConfirmacaoLeitura = false;  // Disposition-Notification-To the sender
    QString Mailer;          // X-Mailer
};

// The addresses of a recipient box: split at ";" or ",", trimmed, empties
// dropped. Throws EErro for an address that is not one (line breaks, spaces,
// angle brackets, no "@").
QStringList ListaEnderecos(const QString &texto);
void ValidaEndereco(const QString &endereco);

// A header value as RFC 2047 encoded words (UTF-8, base64) when it holds
// anything but printable ASCII, folded into lines of at most 76 characters
// after "Nome: ". Throws EErro when the value holds CR or LF.
QByteArray CodificaCabecalho(const QString &nome, const QString &valor);

// RFC 5322 date ("Wed, 16 Dec 2026 09:32:57 +0000").
QByteArray DataRfc5322(const QDateTime &quando);

// The body as plain text and as escaped HTML (with the logo's cid when given).
QString CorpoTexto(const QStringList &linhas);
QString CorpoHtml(const QStringList &linhas, const QString &cidLogotipo = QString());

// The whole message. Throws EErro for a header value with a line break, a bad
// address or an attachment that cannot be read.
QByteArray MontaMensagem(const TMensagemEmail &m, const QDateTime &quando = QDateTime::currentDateTime());

// Every recipient of the envelope (To, Cc and Bcc), each once.
QStringList Destinatarios(const TMensagemEmail &m);
