/*
 * Encrypts passwords for storage with AES-256-GCM under a key kept in its own file, and opens them
 * again. A stored value is a version prefix followed by the base64 of nonce, ciphertext and tag.
 * Table, column and row key are authenticated along with it, so a value opens only at the place it
 * was protected for. Protecting may create the key file on first use; opening only reads it.
 * Values of the older form are turned into the current one by a separate call, and failures leave
 * as EErro exceptions.
 */
#include "session/UCriptografia.h"

#include "data/Erros.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The key file holds exactly these 32 raw bytes, with no header or line end; LeChave refuses any
// other size.
constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;
const QLatin1String Prefixo("k2:");
const QLatin1String PrefixoAntigo("k1:");
// Associated data of the old form: its version only, the same everywhere.
const QByteArray DadosAssociadosAntigos("k1");

const QString MsgChaveAusente =
    QStringLiteral("Chave de criptografia não encontrada (%1): a senha gravada não pode ser usada.");
const QString MsgChaveInvalida =
    QStringLiteral("Chave de criptografia inválida (%1): a senha gravada não pode ser usada.");
const QString MsgChaveInvalidaGravacao =
    QStringLiteral("Chave de criptografia ilegível ou inválida (%1): a senha não pode ser gravada.");
const QString MsgChaveExposta =
    QStringLiteral("Chave de criptografia com permissões abertas demais (%1, modo %2): outros usuários podem "
                   "lê-la ou trocá-la. Deixe-a só para o dono (chmod 600) antes de usá-la.");
const QString MsgChaveNaoCriada = QStringLiteral("Não foi possível criar a chave de criptografia (%1): %2");
const QString MsgSenhaInvalida = QStringLiteral("Senha gravada inválida ou chave diferente.");
const QString MsgSenhaAntiga = QStringLiteral("A senha gravada em %1.%2 está no formato antigo: "
                                              "informe-a novamente e grave o registro para usá-la.");
const QString MsgFalhaCifra = QStringLiteral("Falha ao proteger a senha.");

// Memory of its own pages, kept out of swap and core dumps where the
// system allows, wiped before it is released.
class TMemoriaSecreta {
public:
    explicit TMemoriaSecreta(size_t tamanho) : m_tamanho(tamanho)
    {
        // Locking and dump exclusion work on whole pages, so the secret gets pages that hold
        // nothing else.
        void *p = ::mmap(nullptr, m_tamanho, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw EErro(MsgFalhaCifra);
        m_dados = static_cast<unsigned char *>(p);
        m_travada = ::mlock(m_dados, m_tamanho) == 0;  // may fail under a low RLIMIT_MEMLOCK
#ifdef MADV_DONTDUMP
        ::madvise(m_dados, m_tamanho, MADV_DONTDUMP);
#endif
    }
    // A copy would wipe and unmap the same pages a second time.
    TMemoriaSecreta(const TMemoriaSecreta &) = delete;
    TMemoriaSecreta &operator=(const TMemoriaSecreta &) = delete;
    ~TMemoriaSecreta()
    {
        // The wipe comes before the unlock, since an unlocked page may be swapped out with the key
        // still in it. OPENSSL_cleanse is used because a compiler may drop a plain memset on
        // memory about to be released.
        OPENSSL_cleanse(m_dados, m_tamanho);
        if (m_travada)
            ::munlock(m_dados, m_tamanho);
        ::munmap(m_dados, m_tamanho);
    }
    unsigned char *Dados() { return m_dados; }
    const unsigned char *Dados() const { return m_dados; }

private:
    unsigned char *m_dados = nullptr;
    size_t m_tamanho;
    bool m_travada = false;
};

struct TChave : TMemoriaSecreta {
    TChave() : TMemoriaSecreta(TamanhoChave) {}
};

// Clear-text bytes are wiped before their memory is released.
struct TBytesSecretos {
    QByteArray dados;
    explicit TBytesSecretos(QByteArray d) : dados(std::move(d)) {}
    TBytesSecretos(const TBytesSecretos &) = delete;
    TBytesSecretos &operator=(const TBytesSecretos &) = delete;
    ~TBytesSecretos()
    {
        // This object must be the buffer's sole holder: on a shared QByteArray, data() detaches
        // first, and the wipe would reach only the new copy.
        if (!dados.isEmpty())
            OPENSSL_cleanse(dados.data(), size_t(dados.size()));
    }
    const unsigned char *u() const { return reinterpret_cast<const unsigned char *>(dados.constData()); }
};

struct TDescritor {
    int fd;
    explicit TDescritor(int f) : fd(f) {}
    ~TDescritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct LiberaContexto {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using TContexto = std::unique_ptr<EVP_CIPHER_CTX, LiberaContexto>;

// Ausente stands for any failure to open, not just a missing file; ChaveParaGravar tells the two
// apart before it creates a key.
enum class TLeitura { Ok, Ausente, Invalida, Exposta };

// Reads the key straight from the file into the secret memory: no buffered
// copy is left behind. The mode is checked on the open descriptor, so the
// file read is the file checked.
TLeitura LeChave(const QString &caminho, TChave &chave, QString &modo)
{
    const QByteArray nome = QFile::encodeName(caminho);
    TDescritor arquivo(::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (arquivo.fd < 0)
        return TLeitura::Ausente;
    struct stat st {};
    // A directory can be opened for reading too, so the type is checked as well.
    if (::fstat(arquivo.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return TLeitura::Invalida;
    // Any permission bit for group or others refuses the key: 0600 and 0400 pass, while 0640 is
    // returned as Exposta with the text "0640" in `modo`.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        modo = QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return TLeitura::Exposta;
    }
    if (st.st_size != TamanhoChave)
        return TLeitura::Invalida;
    ssize_t lidos = 0;
    // A read may deliver less than asked: after 20 bytes the next one asks for the remaining 12.
    // Reaching the end early makes the key invalid, and an interrupted call is repeated.
    while (lidos < TamanhoChave) {
        const ssize_t n = ::read(arquivo.fd, chave.Dados() + lidos, size_t(TamanhoChave - lidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return TLeitura::Invalida;
        lidos += n;
    }
    return TLeitura::Ok;
}

// The key for protecting: read, or created when there is none yet.
void CriaChave(const QString &caminho, TChave &chave);

void ChaveParaGravar(const QString &caminho, TChave &chave)
{
    QString modo;
    switch (LeChave(caminho, chave, modo)) {
    case TLeitura::Ok:
        return;
    // QFileInfo::exists follows links, so a link whose target is gone looks absent; the isSymLink
    // test refuses that case too.
    case TLeitura::Ausente:
        // A file that exists but cannot be read must not be replaced: the
        // passwords already stored under it would be lost.
        if (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink())
            throw EErro(MsgChaveInvalidaGravacao.arg(caminho));
        CriaChave(caminho, chave);
        return;
    case TLeitura::Exposta:
        throw EErro(MsgChaveExposta.arg(caminho, modo));
    case TLeitura::Invalida:
        throw EErro(MsgChaveInvalidaGravacao.arg(caminho));
    }
}

// Unlike ChaveParaGravar, a missing key is an error here: a new one could not open values
// protected under the old.
void ChaveParaLer(const QString &caminho, TChave &chave)
{
    QString modo;
    switch (LeChave(caminho, chave, modo)) {
    case TLeitura::Ok:
        return;
    case TLeitura::Ausente:
        throw EErro(MsgChaveAusente.arg(caminho));
    case TLeitura::Exposta:
        throw EErro(MsgChaveExposta.arg(caminho, modo));
    case TLeitura::Invalida:
        throw EErro(MsgChaveInvalida.arg(caminho));
    }
}

// On return `chave` holds the key that stands in the file, whether this call made it or another
// process did so first.
void CriaChave(const QString &caminho, TChave &chave)
{
    const QFileInfo info(caminho);
    const QString pasta = info.absolutePath();
    if (!QDir(pasta).exists()) {
        if (!QDir().mkpath(pasta))
            throw EErro(MsgChaveNaoCriada.arg(caminho, QStringLiteral("pasta não pode ser criada")));
        // Only a folder created here is narrowed to its owner; one that already existed keeps its
        // permissions.
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Generated apart from `chave`, because this key is dropped if another process puts its own in
    // place first.
    TChave nova;
    if (RAND_bytes(nova.Dados(), TamanhoChave) != 1)
        throw EErro(MsgChaveNaoCriada.arg(caminho, QStringLiteral("sem fonte de números aleatórios")));

    // Written in full to a private temporary file (mkstemp: mode 0600), then
    // linked into place: nobody ever reads a half-written key, and a key
    // another process created meanwhile is kept, never overwritten.
    QByteArray temporario = QFile::encodeName(QDir(pasta).filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    // mkstemp writes the final name over the X's in the buffer, so `temporario` names the real
    // file from here on. It lies in the key's own folder because a hard link cannot cross file
    // systems.
    TDescritor arquivo(::mkstemp(temporario.data()));
    // The error number comes in as an argument, so errno is read before unlink can change it.
    auto falha = [&](int erro) {
        ::unlink(temporario.constData());
        return EErro(MsgChaveNaoCriada.arg(caminho, QString::fromLocal8Bit(std::strerror(erro))));
    };
    if (arquivo.fd < 0)
        throw EErro(MsgChaveNaoCriada.arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
    if (::fchmod(arquivo.fd, S_IRUSR | S_IWUSR) != 0)
        throw falha(errno);
    ssize_t gravados = 0;
    while (gravados < TamanhoChave) {
        const ssize_t n = ::write(arquivo.fd, nova.Dados() + gravados, size_t(TamanhoChave - gravados));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns zero sets no errno, so EIO is reported for it.
        if (n <= 0)
            throw falha(n < 0 ? errno : EIO);
        gravados += n;
    }
    // The bytes must reach the disk before the name appears; otherwise a crash could leave an
    // empty key file after passwords were protected under it.
    if (::fsync(arquivo.fd) != 0)
        throw falha(errno);
    const QByteArray destino = QFile::encodeName(caminho);
    // link fails with EEXIST when the name is taken, where rename would replace the file. errno is
    // saved next, before unlink can alter it, and the temporary name goes in either case.
    const int ligado = ::link(temporario.constData(), destino.constData());
    const int erro = errno;
    ::unlink(temporario.constData());
    if (ligado != 0) {
        // When two processes start without a key, the second to link lands here, drops its own and
        // reads the first one's, so both protect under the same key.
        if (erro == EEXIST) {
            QString modo;
            if (LeChave(caminho, chave, modo) != TLeitura::Ok)
                throw EErro(MsgChaveInvalidaGravacao.arg(caminho));
            return;
        }
        throw EErro(MsgChaveNaoCriada.arg(caminho, QString::fromLocal8Bit(std::strerror(erro))));
    }
    std::memcpy(chave.Dados(), nova.Dados(), TamanhoChave);
}

// The associated data that binds a value to its place.
QByteArray DadosAssociados(const TLocalSenha &local)
{
    if (local.Tabela.isEmpty() || local.Coluna.isEmpty())
        throw EErro(QStringLiteral("Local da senha protegida não informado."));
    // Table Clientes, column Senha and key 7 give k2, clientes, senha and 7 with a NUL between
    // each. Names are lowered, so their letter case does not matter, but that of the row key does.
    // Changing this layout would make stored values impossible to open.
    QByteArray r("k2");
    // Identifiers hold no NUL; the row key comes last, so no two places
    // give the same bytes.
    r += '\0' + local.Tabela.toLower().toUtf8() + '\0' + local.Coluna.toLower().toUtf8() + '\0' + local.Chave.toUtf8();
    return r;
}

QByteArray Cifra(const TChave &chave, const TBytesSecretos &clara, const QByteArray &associados)
{
    // GCM ciphertext is as long as its clear text. A password of 8 bytes gives 36: nonce in 0 to
    // 11, ciphertext in 12 to 19, tag in 20 to 35.
    QByteArray saida(TamanhoNonce + clara.dados.size() + TamanhoTag, '\0');
    auto *p = reinterpret_cast<unsigned char *>(saida.data());
    // A new nonce for each call: GCM loses its protection when one repeats under the same key. It
    // also makes equal passwords give different stored values.
    if (RAND_bytes(p, TamanhoNonce) != 1)
        throw EErro(MsgFalhaCifra);
    TContexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    // The order matters: cipher, nonce length, then key and nonce; associated data, passed with a
    // null output, before the text; the tag only after the final step. Both updates write `n`, and
    // the offsets below rely on the second, the ciphertext's length.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, chave.Dados(), p) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(associados.constData()),
                          int(associados.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), p + TamanhoNonce, &n, clara.u(), int(clara.dados.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), p + TamanhoNonce + n, &fim) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, p + TamanhoNonce + n + fim) != 1)
        throw EErro(MsgFalhaCifra);
    return saida;
}

// Decoded bytes of a well-formed stored value; empty when it is not one.
QByteArray Decodifica(const QString &valor, QLatin1String prefixo)
{
    if (!valor.startsWith(prefixo))
        return {};
    auto r = QByteArray::fromBase64Encoding(valor.mid(prefixo.size()).toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    // The least size is 28 bytes, nonce and tag around an empty text; Decifra counts on it when it
    // subtracts both.
    if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok || r.decoded.size() < TamanhoNonce + TamanhoTag)
        return {};
    return r.decoded;
}

QString Decifra(const TChave &chave, const QByteArray &dados, const QByteArray &associados)
{
    // Empty is how Decodifica reports a malformed value; it ends in the same message as a failed
    // tag.
    if (dados.isEmpty())
        throw EErro(MsgSenhaInvalida);
    const auto *p = reinterpret_cast<const unsigned char *>(dados.constData());
    const int tamanhoCifra = int(dados.size()) - TamanhoNonce - TamanhoTag;
    // Holds decrypted bytes before the tag has been checked, so they are wiped even when the steps
    // below throw.
    TBytesSecretos clara(QByteArray(tamanhoCifra, '\0'));
    auto *saida = reinterpret_cast<unsigned char *>(clara.dados.data());
    TContexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    // The tag is checked by the final step; a changed byte anywhere, another
    // key or another place fails there.
    QByteArray tag = dados.right(TamanhoTag);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, chave.Dados(), p) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(associados.constData()),
                          int(associados.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), saida, &n, p + TamanhoNonce, tamanhoCifra) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), saida + n, &fim) != 1)
        throw EErro(MsgSenhaInvalida);
    return QString::fromUtf8(clara.dados.constData(), n + fim);
}

} // namespace

QString ArquivoChave()
{
    // A configured path wins over the default. Pointing it at another key makes the values already
    // stored fail to open.
    const QString configurado = QSettings().value(QStringLiteral("ArquivoChave")).toString();
    if (!configurado.isEmpty())
        return configurado;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("korvane.chave"));
}

QString ProtegeSenha(const QString &clara, const TLocalSenha &local)
{
    // Built before the empty test, so a missing table or column is reported even for an empty
    // password.
    const QByteArray associados = DadosAssociados(local);
    // An empty password is stored as empty text, and no key file is read or created for it.
    if (clara.isEmpty())
        return QString();
    TChave chave;
    ChaveParaGravar(ArquivoChave(), chave);
    TBytesSecretos bytes(clara.toUtf8());
    return Prefixo + QString::fromLatin1(Cifra(chave, bytes, associados).toBase64());
}

QString AbreSenha(const QString &protegida, const TLocalSenha &local)
{
    const QByteArray associados = DadosAssociados(local);
    if (protegida.startsWith(PrefixoAntigo))
        throw EErro(MsgSenhaAntiga.arg(local.Tabela, local.Coluna));
    if (!protegida.startsWith(Prefixo))
        return protegida;
    TChave chave;
    ChaveParaLer(ArquivoChave(), chave);
    // A value with the right prefix but a malformed body decodes to empty, and Decifra then
    // throws.
    return Decifra(chave, Decodifica(protegida, Prefixo), associados);
}

// Looks at the form alone, without the key: prefix, strict base64 and at least 28 bytes. A true
// result does not promise that AbreSenha will open the value.
bool SenhaProtegida(const QString &valor)
{
    return !Decodifica(valor, Prefixo).isEmpty();
}

bool SenhaFormaAntiga(const QString &valor)
{
    return !Decodifica(valor, PrefixoAntigo).isEmpty();
}

QString ReprotegeSenha(const QString &antiga, const TLocalSenha &local)
{
    // Called only for its check: a missing place throws before the key is read.
    DadosAssociados(local);
    TChave chave;
    ChaveParaLer(ArquivoChave(), chave);
    // The old associated data is used here, as the tag was made with it. A value already in the
    // current form decodes to empty under the old prefix and throws.
    const QString clara = Decifra(chave, Decodifica(antiga, PrefixoAntigo), DadosAssociadosAntigos);
    return ProtegeSenha(clara, local);
}
