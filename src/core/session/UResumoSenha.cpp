/*
 * Turns a password into a salted PBKDF2-HMAC-SHA256 text for storage and checks a typed password
 * against it. The text carries its own iteration count and salt, so ConfereResumoSenha can repeat
 * the derivation that ResumoSenha made.
 */
#include "session/UResumoSenha.h"

#include "data/Erros.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
// Used for new texts only; raising it leaves stored ones valid, since they keep their own count.
constexpr int Iteracoes = 200000;
constexpr int TamanhoSal = 16;
constexpr int TamanhoResumo = 32;
const QString Prefixo = QStringLiteral("h1$");

QByteArray Deriva(const QString &senha, const QByteArray &sal, int iteracoes)
{
    const QByteArray clara = senha.toUtf8();
    QByteArray saida(TamanhoResumo, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(clara.constData(), int(clara.size()), reinterpret_cast<const unsigned char *>(sal.constData()),
                          int(sal.size()), iteracoes, EVP_sha256(), TamanhoResumo,
                          reinterpret_cast<unsigned char *>(saida.data())) != 1)
        throw EErro(QStringLiteral("Não foi possível calcular o resumo da senha."));
    return saida;
}
} // namespace

// An empty password gives an empty text, which ConfereResumoSenha never accepts.
QString ResumoSenha(const QString &senha)
{
    if (senha.isEmpty())
        return QString();
    QByteArray sal(TamanhoSal, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), TamanhoSal) != 1)
        throw EErro(QStringLiteral("Não foi possível gerar o sal da senha."));
    // The layout is h1$count$salt$digest. Base64 makes 24 characters of the salt and 44 of the
    // digest, 79 in all with the present count.
    return Prefixo + QString::number(Iteracoes) + QLatin1Char('$') + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(Deriva(senha, sal, Iteracoes).toBase64());
}

bool EhResumoSenha(const QString &valor)
{
    if (!valor.startsWith(Prefixo))
        return false;
    const QStringList partes = valor.mid(Prefixo.size()).split(QLatin1Char('$'));
    bool ok = false;
    return partes.size() == 3 && partes[0].toInt(&ok) > 0 && ok &&
           QByteArray::fromBase64(partes[1].toLatin1()).size() == TamanhoSal &&
           QByteArray::fromBase64(partes[2].toLatin1()).size() == TamanhoResumo;
}

bool ConfereResumoSenha(const QString &senha, const QString &resumo)
{
    if (!EhResumoSenha(resumo))
        return false;
    const QStringList partes = resumo.mid(Prefixo.size()).split(QLatin1Char('$'));
    const int iteracoes = partes[0].toInt();
    // A stored count far above ours is not one we wrote: refuse rather than hang.
    if (iteracoes > 10 * Iteracoes)
        return false;
    const QByteArray esperado = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray obtido = Deriva(senha, QByteArray::fromBase64(partes[1].toLatin1()), iteracoes);
    // EhResumoSenha has already required 32 bytes, so the comparison stays inside both arrays; its
    // time does not depend on where they differ.
    return CRYPTO_memcmp(esperado.constData(), obtido.constData(), TamanhoResumo) == 0;
}
