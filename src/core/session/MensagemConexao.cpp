/*
 * Turns the server's refusal text into a message for the user by looking for known fragments in
 * any letter case; the first group that matches decides, and a text that matches none is returned
 * unchanged.
 */
#include "session/MensagemConexao.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcConexao, "korvane.conexao")

namespace {
bool Contem(const QString &texto, const char *trecho)
{
    return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive);
}
} // namespace

QString MensagemFalhaConexao(const QString &TextoServidor, const QString &Banco)
{
    // Logged before any test, since most branches below replace the server's words; simplified()
    // puts a text of several lines on one.
    if (!TextoServidor.trimmed().isEmpty())
        qCWarning(lcConexao).noquote() << "Conexão recusada:" << TextoServidor.simplified();
    // libpq's texts; the authentication ones come first, since their lines
    // also begin with "connection to server ... failed".
    if (Contem(TextoServidor, "password authentication failed") || Contem(TextoServidor, "no password supplied")
        || Contem(TextoServidor, "authentication failed for user")
        || (Contem(TextoServidor, "role \"") && Contem(TextoServidor, "does not exist")))
        return QStringLiteral("Usuário ou senha inválidos !");
    // "does not exist" is shared with the role message, so each test also asks for its own noun.
    // The name shown is `Banco`, not one read from the text.
    if (Contem(TextoServidor, "database \"") && Contem(TextoServidor, "does not exist"))
        return QStringLiteral("O database \"%1\" não existe no servidor !").arg(Banco);
    if (Contem(TextoServidor, "could not connect") || Contem(TextoServidor, "connection refused")
        || Contem(TextoServidor, "could not translate host name") || Contem(TextoServidor, "timeout expired")
        || Contem(TextoServidor, "no such file or directory") || Contem(TextoServidor, "server closed the connection")
        || Contem(TextoServidor, "no route to host") || Contem(TextoServidor, "network is unreachable"))
        return QStringLiteral("Servidor de banco de dados não encontrado ou fora do ar !");
    // Blank text matches no fragment above and would otherwise show an empty message.
    if (TextoServidor.trimmed().isEmpty())
        return QStringLiteral("Não foi possível conectar ao servidor.");
    return TextoServidor;
}
