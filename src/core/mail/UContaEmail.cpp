/*
 * Gathers what a sending needs from the loaded parameters, the logged-in user and the
 * workstation's settings, and gives the send log its path and contents. EnvioConfigurado takes the
 * reply address from RemetenteEmail, picks one account, opens its password and derives the From
 * address from that account. The log functions stand apart: one only computes a path, the other
 * creates the folder and writes.
 */
#include "mail/UContaEmail.h"

#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "session/UCriptografia.h"
#include "session/ULoginSQL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

QString RemetenteEmail()
{
    if (!DMParametros)
        return QString();
    // A reference, so the cut below changes the loaded parameter itself and the next call finds no
    // comma.
    QString &cache = DMParametros->DsEmail;
    const qsizetype virgula = cache.indexOf(QLatin1Char(','));
    if (virgula >= 0)
        cache = cache.left(virgula).trimmed();
    return cache.trimmed();
}

TEnvioConfigurado EnvioConfigurado()
{
    if (!DMParametros)
        throw EErro(QStringLiteral("Configurações não carregadas."));
    const TDMParametros &p = *DMParametros;
    TEnvioConfigurado e;
    e.ResponderPara = RemetenteEmail();
    e.Conta.Servidor = p.DsSmtp.trimmed();
    // Zero or a negative number counts as no port set and gives 25, the SMTP default.
    e.Conta.Porta = p.NrPortaSmtp > 0 ? p.NrPortaSmtp : 25;
    const QSettings s;
    e.Conta.PermiteSemTls = s.value(QLatin1String(ChaveEmailSemTls), false).toBool();
    e.Conta.AceitaAutoAssinado = s.value(QLatin1String(ChaveEmailAutoAssinado), false).toBool();

    // The user's own account when he has one, else the installation's.
    if (Login && !Login->DsUsuarioEmail.trimmed().isEmpty() && !Login->DsSenhaEmail.isEmpty()) {
        e.Conta.Usuario = Login->DsUsuarioEmail.trimmed();
        e.Conta.Senha = AbreSenha(Login->DsSenhaEmail, {QStringLiteral("Usuarios"), QStringLiteral("DsSenhaEmail"),
                                                         QString::number(Login->CdUsuario)});
    } else {
        e.Conta.Usuario = p.DsUsuarioSmtp.trimmed();
        e.Conta.Senha =
            AbreSenha(p.DsSenhaSmtp, {QStringLiteral("Config"), QStringLiteral("DsSenhaSmtp"), QString::number(p.CdConfiguracao)});
    }
    // From is the account that authenticates; a user name that is no address
    // leaves the installation's address.
    e.De = e.Conta.Usuario.contains(QLatin1Char('@')) ? e.Conta.Usuario : e.ResponderPara;
    // Empty when the account's user name has no "@" and RemetenteEmail gave nothing either.
    if (e.De.isEmpty())
        throw EErro(QStringLiteral("Endereço de e-mail do remetente não configurado."));

    const QString fixa = s.value(QLatin1String(ChaveEmailRespostaFixa)).toString().trimmed();
    // Runs after From is settled, so the fixed address changes only where replies go, and only for
    // this customer key.
    if (p.DsSigla == QLatin1String("qvo") && !fixa.isEmpty())
        e.ResponderPara = fixa;
    e.Mailer = s.value(QLatin1String(ChaveEmailMailer), QStringLiteral("Korvane %1").arg(QLatin1String(TLogin::Versao)))
                   .toString();
    e.ConfirmacaoLeitura = p.InConfirmacaoEmail;
    e.Logotipo = p.DsLogotipoRelatorio;
    return e;
}

QString ArquivoLogEmail(const QDateTime &quando)
{
    // The customer key comes from the database: only letters, digits, "-" and
    // "_" reach the file name.
    QString sigla = DMParametros ? DMParametros->DsSigla.toLower() : QString();
    // The key is already in lower case, so letters survive: "AB/1" gives "ab1". Without loaded
    // parameters the key is empty and the name starts with "email__".
    sigla.remove(QRegularExpression(QStringLiteral("[^a-z0-9_-]")));
    const QDir pasta(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return QDir(pasta.filePath(QStringLiteral("logs")))
        .filePath(QStringLiteral("email_%1_%2.txt").arg(sigla, quando.toString(QStringLiteral("ddMMyyhhmmss"))));
}

bool GravaLogEmail(const QString &caminho, const QStringList &linhas)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // The lines go to a temporary file that commit() puts in place, so a failed write leaves an
    // earlier log of that name as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const QString &l : linhas)
        f.write(l.toUtf8() + '\n');
    return f.commit();
}
