#include "session/UCriptografia.h"

#include "data/Erros.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;
const QLatin1String Prefixo("k1:");
// Binds the stored value to its format version.
const QByteArray DadosAssociados("k1");

const QString MsgChaveAusente =
    QStringLiteral("Chave de criptografia não encontrada (%1): a senha gravada não pode ser usada.");
const QString MsgChaveInvalida =
    QStringLiteral("Chave de criptografia inválida (%1): a senha gravada não pode ser usada.");
const QString MsgChaveInvalidaGravacao =
    QStringLiteral("Chave de criptografia ilegível ou inválida (%1): a senha não pode ser gravada.");
const QString MsgChaveNaoCriada = QStringLiteral("Não foi possível criar a chave de criptografia (%1): %2");
const QString MsgSenhaInvalida = QStringLiteral("Senha gravada inválida ou chave diferente.");
const QString MsgFalhaCifra = QStringLiteral("Falha ao proteger a senha.");

// Key and clear-text bytes are wiped before their memory is released.
struct TBytesSecretos {
    QByteArray dados;
    TBytesSecretos() = default;
    explicit TBytesSecretos(QByteArray d) : dados(std::move(d)) {}
    TBytesSecretos(const TBytesSecretos &) = delete;
    TBytesSecretos &operator=(const TBytesSecretos &) = delete;
    ~TBytesSecretos() { Limpa(); }
    void Limpa()
    {
        if (!dados.isEmpty())
            OPENSSL_cleanse(dados.data(), size_t(dados.size()));
        dados.clear();
    }
    const unsigned char *u() const { return reinterpret_cast<const unsigned char *>(dados.constData()); }
};

struct LiberaContexto {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using TContexto = std::unique_ptr<EVP_CIPHER_CTX, LiberaContexto>;

enum class TLeitura { Ok, Ausente, Invalida };

TLeitura LeChave(const QString &caminho, TBytesSecretos &chave)
{
    QFile arquivo(caminho);
    if (!arquivo.exists() || !arquivo.open(QIODevice::ReadOnly))
        return TLeitura::Ausente;
    chave.dados = arquivo.read(TamanhoChave + 1);
    if (chave.dados.size() != TamanhoChave) {
        chave.Limpa();
        return TLeitura::Invalida;
    }
    return TLeitura::Ok;
}

void CriaChave(const QString &caminho, TBytesSecretos &chave)
{
    const QFileInfo info(caminho);
    const QString pasta = info.absolutePath();
    if (!QDir(pasta).exists()) {
        if (!QDir().mkpath(pasta))
            throw EErro(MsgChaveNaoCriada.arg(caminho, QStringLiteral("pasta não pode ser criada")));
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TBytesSecretos nova(QByteArray(TamanhoChave, '\0'));
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nova.dados.data()), TamanhoChave) != 1)
        throw EErro(MsgChaveNaoCriada.arg(caminho, QStringLiteral("sem fonte de números aleatórios")));

    // Written in full to a private temporary file, then linked into place:
    // nobody ever reads a half-written key, and a key another process created
    // meanwhile is kept, never overwritten.
    QTemporaryFile temporario(QDir(pasta).filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporario.open())
        throw EErro(MsgChaveNaoCriada.arg(caminho, temporario.errorString()));
    temporario.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (temporario.write(nova.dados) != TamanhoChave || !temporario.flush() || ::fsync(temporario.handle()) != 0)
        throw EErro(MsgChaveNaoCriada.arg(caminho, temporario.errorString()));
    const QByteArray origem = QFile::encodeName(temporario.fileName());
    const QByteArray destino = QFile::encodeName(caminho);
    if (::link(origem.constData(), destino.constData()) != 0) {
        const int erro = errno;
        if (erro == EEXIST) {
            if (LeChave(caminho, chave) != TLeitura::Ok)
                throw EErro(MsgChaveInvalidaGravacao.arg(caminho));
            return;
        }
        throw EErro(MsgChaveNaoCriada.arg(caminho, QString::fromLocal8Bit(std::strerror(erro))));
    }
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    chave.dados.swap(nova.dados);
}

QByteArray Cifra(const TBytesSecretos &chave, const TBytesSecretos &clara)
{
    QByteArray saida(TamanhoNonce + clara.dados.size() + TamanhoTag, '\0');
    auto *p = reinterpret_cast<unsigned char *>(saida.data());
    if (RAND_bytes(p, TamanhoNonce) != 1)
        throw EErro(MsgFalhaCifra);
    TContexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, chave.u(), p) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(DadosAssociados.constData()),
                          int(DadosAssociados.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), p + TamanhoNonce, &n, clara.u(), int(clara.dados.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), p + TamanhoNonce + n, &fim) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, p + TamanhoNonce + n + fim) != 1)
        throw EErro(MsgFalhaCifra);
    return saida;
}

// Decoded bytes of a well-formed stored value; empty when it is not one.
QByteArray Decodifica(const QString &valor)
{
    if (!valor.startsWith(Prefixo))
        return {};
    auto r = QByteArray::fromBase64Encoding(valor.mid(Prefixo.size()).toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok || r.decoded.size() < TamanhoNonce + TamanhoTag)
        return {};
    return r.decoded;
}

} // namespace

QString ArquivoChave()
{
    const QString configurado = QSettings().value(QStringLiteral("ArquivoChave")).toString();
    if (!configurado.isEmpty())
        return configurado;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("korvane.chave"));
}

QString ProtegeSenha(const QString &clara)
{
    if (clara.isEmpty())
        return QString();
    const QString caminho = ArquivoChave();
    TBytesSecretos chave;
    switch (LeChave(caminho, chave)) {
    case TLeitura::Ok:
        break;
    case TLeitura::Ausente:
        // A file that exists but cannot be read must not be replaced: the
        // passwords already stored under it would be lost.
        if (QFileInfo::exists(caminho))
            throw EErro(MsgChaveInvalidaGravacao.arg(caminho));
        CriaChave(caminho, chave);
        break;
    case TLeitura::Invalida:
        throw EErro(MsgChaveInvalidaGravacao.arg(caminho));
    }
    TBytesSecretos bytes(clara.toUtf8());
    return Prefixo + QString::fromLatin1(Cifra(chave, bytes).toBase64());
}

QString AbreSenha(const QString &protegida)
{
    if (!protegida.startsWith(Prefixo))
        return protegida;
    const QString caminho = ArquivoChave();
    TBytesSecretos chave;
    switch (LeChave(caminho, chave)) {
    case TLeitura::Ok:
        break;
    case TLeitura::Ausente:
        throw EErro(MsgChaveAusente.arg(caminho));
    case TLeitura::Invalida:
        throw EErro(MsgChaveInvalida.arg(caminho));
    }
    const QByteArray dados = Decodifica(protegida);
    if (dados.isEmpty())
        throw EErro(MsgSenhaInvalida);
    const auto *p = reinterpret_cast<const unsigned char *>(dados.constData());
    const int tamanhoCifra = int(dados.size()) - TamanhoNonce - TamanhoTag;
    TBytesSecretos clara(QByteArray(tamanhoCifra, '\0'));
    auto *saida = reinterpret_cast<unsigned char *>(clara.dados.data());
    TContexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    // The tag is checked by the final step; a changed byte anywhere, or
    // another key, fails there.
    QByteArray tag = dados.right(TamanhoTag);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, chave.u(), p) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(DadosAssociados.constData()),
                          int(DadosAssociados.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), saida, &n, p + TamanhoNonce, tamanhoCifra) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), saida + n, &fim) != 1)
        throw EErro(MsgSenhaInvalida);
    return QString::fromUtf8(clara.dados.constData(), n + fim);
}

bool SenhaProtegida(const QString &valor)
{
    return !Decodifica(valor).isEmpty();
}
