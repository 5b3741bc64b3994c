#pragma once
// What a sending takes from the installation and the logged-in user: the
// account that authenticates, the sender address, the mailer name, the TLS
// settings and the send log.

#include "mail/USmtp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The cached sender address (the user's own address when he has one), cut
// before its first "," and trimmed; the cache keeps the cut value.
QString RemetenteEmail();

struct TEnvioConfigurado {
    TContaSmtp Conta;
    QString De;             // From and MAIL FROM: the account that authenticates
    QString ResponderPara;  // the user's address
    QString Mailer;
    bool ConfirmacaoLeitura = false;
    QString Logotipo;
};

// The user's own account when he has an address and a password, otherwise
// the installation's. Throws EErro when the stored password cannot be opened
// (missing key file) or no account is configured.
TEnvioConfigurado EnvioConfigurado();

// Settings of this workstation (QSettings).
inline constexpr const char *ChaveEmailSemTls = "EmailPermiteSemTls";
inline constexpr const char *ChaveEmailAutoAssinado = "EmailAceitaAutoAssinado";
inline constexpr const char *ChaveEmailMailer = "EmailIdentificacaoMailer";
inline constexpr const char *ChaveEmailRespostaFixa = "EmailRespostaFixa";

// Send log: "email_" + customer key + "_" + ddMMyyhhmmss + ".txt" in the
// "logs" folder of the program's data folder.
QString ArquivoLogEmail(const QDateTime &quando = QDateTime::currentDateTime());
// Writes the lines, replacing a file of that name; false when it could not.
bool GravaLogEmail(const QString &caminho, const QStringList &linhas);
