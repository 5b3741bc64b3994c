#include "data/Scram.h"

#include "data/Erros.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace {
QByteArray Hmac(const QByteArray &chave, const QByteArray &dado)
{
    unsigned char saida[SHA256_DIGEST_LENGTH];
    unsigned int tamanho = 0;
    HMAC(EVP_sha256(), chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char *>(dado.constData()),
         size_t(dado.size()), saida, &tamanho);
    return QByteArray(reinterpret_cast<const char *>(saida), int(tamanho));
}
} // namespace

QString VerificadorScram(const QString &senha, int iteracoes)
{
    unsigned char sal[16];
    if (RAND_bytes(sal, sizeof sal) != 1)
        throw EErro(QStringLiteral("Falha ao gerar números aleatórios."));
    // PostgreSQL applies SASLprep; for ASCII passwords that is the identity,
    // and for others it falls back to the raw bytes, as here.
    const QByteArray bytes = senha.toUtf8();
    unsigned char salgada[SHA256_DIGEST_LENGTH];
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()), sal, sizeof sal, iteracoes, EVP_sha256(),
                          sizeof salgada, salgada) != 1)
        throw EErro(QStringLiteral("Falha ao derivar a senha."));
    const QByteArray chaveSalgada(reinterpret_cast<const char *>(salgada), sizeof salgada);
    const QByteArray chaveCliente = Hmac(chaveSalgada, QByteArrayLiteral("Client Key"));
    unsigned char armazenada[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(chaveCliente.constData()), size_t(chaveCliente.size()), armazenada);
    const QByteArray chaveServidor = Hmac(chaveSalgada, QByteArrayLiteral("Server Key"));
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iteracoes)
        .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sal), sizeof sal).toBase64()),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(armazenada), sizeof armazenada).toBase64()),
             QString::fromLatin1(chaveServidor.toBase64()));
}
