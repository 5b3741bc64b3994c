// Protection of stored passwords: format, authentication, key file handling.

#include "session/UCriptografia.h"
#include "data/Erros.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Checks that stored passwords survive a round trip, are refused once altered, moved or read under
// another key, and that the key file is created and guarded as expected. Before each test or row,
// init points the ArquivoChave setting at an unused path, and the first ProtegeSenha call with a
// non-empty password creates the key there. The tests then change the stored text, the key file or
// the place, and compare the message of the resulting EErro. UsaChave keeps m_chave equal to the
// setting, so the file helpers act on the same key as the functions under test.
const QString MsgInvalida = u"Senha gravada inválida ou chave diferente."_s;
// The table, column and row key that a protected value is bound to. Tests of other places differ
// from this one.
const TLocalSenha Local{u"Config"_s, u"DsSenhaSmtp"_s, u"1"_s};

// A value of the older form: the same cipher, with the version alone as
// associated data.
QString CifraAntiga(const QByteArray &chave, const QByteArray &clara)
{
    // Layout is a 12-byte nonce, the ciphertext and a 16-byte tag. GCM adds no padding, so 10
    // bytes of clear text take 38.
    QByteArray saida(12 + clara.size() + 16, '\0');
    auto *p = reinterpret_cast<unsigned char *>(saida.data());
    RAND_bytes(p, 12);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int n = 0, fim = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char *>(chave.constData()), p);
    // A null output pointer makes OpenSSL take these two bytes as associated data: authenticated
    // but not encrypted. It has to come before the clear text.
    EVP_EncryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char *>("k1"), 2);
    EVP_EncryptUpdate(ctx, p + 12, &n, reinterpret_cast<const unsigned char *>(clara.constData()), int(clara.size()));
    EVP_EncryptFinal_ex(ctx, p + 12 + n, &fim);
    // The tag exists only after the final step, and goes right after the last ciphertext byte.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, p + 12 + n + fim);
    EVP_CIPHER_CTX_free(ctx);
    return u"k1:"_s + QString::fromLatin1(saida.toBase64());
}

int Modo(const QString &caminho)
{
    struct stat st {};
    // A missing path gives -1, which can't equal an expected mode, so the comparison in the test
    // fails.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    // Drops the file type bits, so that files and directories alike compare with plain octal modes
    // such as 0600 or 0700.
    return int(st.st_mode & 07777);
}

QByteArray Conteudo(const QString &caminho)
{
    QFile f(caminho);
    // A file that can't be opened reads as empty, so tests restore its permissions before
    // comparing contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites in place, so an existing key keeps its mode and a later refusal comes from the bytes,
// not from the permissions. It doesn't create missing directories.
void Grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dados), dados.size());
}

// Skips the three characters of the version prefix before decoding.
QByteArray Bytes(const QString &protegida) { return QByteArray::fromBase64(protegida.mid(3).toLatin1()); }
// Puts the current prefix back, so altered bytes are still treated as a protected value and not as
// legacy text.
QString Texto(const QByteArray &bytes) { return u"k2:"_s + QString::fromLatin1(bytes.toBase64()); }

// Returns an empty string when nothing is thrown, so comparing with QString() asserts success.
// Exceptions other than EErro pass through.
QString MensagemDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EErro &e) {
        return e.Mensagem();
    }
    return QString();
}
} // namespace

class TestUCriptografia : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_chave;

    void UsaChave(const QString &caminho)
    {
        m_chave = caminho;
        QSettings().setValue(u"ArquivoChave"_s, caminho);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(u"KorvaneTeste"_s);
        QCoreApplication::setApplicationName(u"KorvaneTeste"_s);
        // setPath doesn't affect QSettings objects that already exist, so it runs before the first
        // one is made. The settings then stay in the temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(u"config"_s));
        // On Linux QStandardPaths takes the data directory from this variable. caminhoPadrao needs
        // it to land inside m_dir.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"dados"_s)));
    }

    // A key of its own for every test and row.
    void init()
    {
        QString nome = QString::fromLatin1(QTest::currentTestFunction());
        // The tag is null for tests without data rows. Tags hold spaces and commas, so their hash
        // goes into the file name instead.
        if (const char *linha = QTest::currentDataTag())
            nome += u"-"_s + QString::number(qHash(QByteArray(linha)));
        UsaChave(m_dir.filePath(u"chaves/%1.chave"_s.arg(nome)));
    }

    void idaEVolta_data()
    {
        QTest::addColumn<QString>("clara");
        QTest::newRow("simples") << u"segredo123"_s;
        QTest::newRow("acentos") << u"çãoÉüñ senha"_s;
        QTest::newRow("espacos nas pontas") << u"  ab cd  "_s;
        // A password that merely looks like a stored value must be encrypted like any other text.
        QTest::newRow("comeca com o prefixo") << u"k1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s;
        QTest::newRow("longa") << QString(120, u'x');
    }
    void idaEVolta()
    {
        QFETCH(QString, clara);
        const QString p = ProtegeSenha(clara, Local);
        QVERIFY(p.startsWith(u"k2:"_s));
        QVERIFY(SenhaProtegida(p));
        const QByteArray bytes = Bytes(p);
        // Size is counted in UTF-8 bytes, not characters: the accented row has 12 characters but
        // 17 bytes, hence 12 + 17 + 16 = 45.
        QCOMPARE(bytes.size(), 12 + clara.toUtf8().size() + 16);
        QVERIFY(!bytes.contains(clara.toUtf8()));
        QVERIFY(!p.contains(clara));
        QCOMPARE(AbreSenha(p, Local), clara);
    }

    void vazioFicaVazio()
    {
        QCOMPARE(ProtegeSenha(QString(), Local), QString());
        QCOMPARE(AbreSenha(QString(), Local), QString());
        QVERIFY(!SenhaProtegida(QString()));
        // Nothing to protect, so no key is created for it.
        QVERIFY(!QFile::exists(m_chave));
    }

    void duasCifrasDiferem()
    {
        const QString a = ProtegeSenha(u"mesma senha"_s, Local);
        const QString b = ProtegeSenha(u"mesma senha"_s, Local);
        QVERIFY(a != b);
        // The first 12 bytes are the nonce. A new one for each call keeps equal passwords from
        // showing as equal stored values.
        QVERIFY(Bytes(a).left(12) != Bytes(b).left(12));
        QCOMPARE(AbreSenha(a, Local), u"mesma senha"_s);
        QCOMPARE(AbreSenha(b, Local), u"mesma senha"_s);
    }

    void adulterada_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("nonce") << u"nonce"_s;
        QTest::newRow("cifra") << u"cifra"_s;
        QTest::newRow("tag") << u"tag"_s;
        QTest::newRow("cortada") << u"cortada"_s;
        QTest::newRow("byte a mais") << u"a mais"_s;
        QTest::newRow("base64 quebrada") << u"base64"_s;
        QTest::newRow("curta demais") << u"curta"_s;
    }
    void adulterada()
    {
        QFETCH(QString, como);
        const QString p = ProtegeSenha(u"original"_s, Local);
        QByteArray b = Bytes(p);
        QString alterada;
        if (como == u"nonce"_s) {
            // Flips one bit of the first nonce byte; the ciphertext and tag stay as they were.
            b[0] = char(b[0] ^ 0x01);
            alterada = Texto(b);
        } else if (como == u"cifra"_s) {
            // Offset 12 is the first ciphertext byte, right after the nonce.
            b[12] = char(b[12] ^ 0x80);
            alterada = Texto(b);
        } else if (como == u"tag"_s) {
            b[b.size() - 1] = char(b[b.size() - 1] ^ 0x01);
            alterada = Texto(b);
        } else if (como == u"cortada"_s) {
            // "original" gives 12 + 8 + 16 = 36 bytes. With 35, the last 16 bytes are no longer
            // the tag that was written.
            alterada = Texto(b.left(b.size() - 1));
        } else if (como == u"a mais"_s) {
            alterada = Texto(b + 'x');
        } else if (como == u"base64"_s) {
            // Swaps two payload characters for ones outside the base64 alphabet and keeps the
            // length, so a decoder that skips unknown characters would not notice.
            alterada = p.left(10) + u"!*"_s + p.mid(12);
        } else {
            // 27 bytes is one less than the nonce and tag need together, even with no ciphertext
            // at all.
            alterada = Texto(b.left(27));
        }
        // Guards the test itself: an alteration that changed nothing would prove nothing.
        QVERIFY(alterada != p);
        // Every kind of damage gives the same message, which doesn't tell which part failed.
        QCOMPARE(MensagemDe([&] { AbreSenha(alterada, Local); }), MsgInvalida);
    }

    void outraChave()
    {
        const QString p = ProtegeSenha(u"da chave A"_s, Local);
        const QString chaveA = m_chave;
        // Another installation's key: a fresh file at another path.
        UsaChave(m_dir.filePath(u"chaves/outra.chave"_s));
        // Needed so that key B exists. With no file there, AbreSenha would report a missing key
        // instead of a mismatch.
        ProtegeSenha(u"cria a chave B"_s, Local);
        QVERIFY(Conteudo(chaveA) != Conteudo(m_chave));
        QCOMPARE(MensagemDe([&] { AbreSenha(p, Local); }), MsgInvalida);
        // The key file itself replaced by other bytes.
        UsaChave(chaveA);
        // Shows that key A still opens the value, so the failure below can only come from the
        // flipped bit.
        QCOMPARE(AbreSenha(p, Local), u"da chave A"_s);
        QByteArray outra = Conteudo(chaveA);
        outra[5] = char(outra[5] ^ 0x20);
        Grava(chaveA, outra);
        QCOMPARE(MensagemDe([&] { AbreSenha(p, Local); }), MsgInvalida);
    }

    void chaveAusente()
    {
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        QVERIFY(QFile::remove(m_chave));
        QCOMPARE(MensagemDe([&] { AbreSenha(p, Local); }),
                 u"Chave de criptografia não encontrada (%1): a senha gravada não pode ser usada."_s.arg(m_chave));
        // Opening never creates a key behind the user's back.
        QVERIFY(!QFile::exists(m_chave));
    }

    void chaveIlegivel()
    {
        if (::geteuid() == 0)
            QSKIP("root reads files whatever their mode");
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        const QByteArray antes = Conteudo(m_chave);
        // An empty permission set is mode 0, so even the owner can't read the key. The expected
        // message is the one for a missing file.
        QVERIFY(QFile::setPermissions(m_chave, QFileDevice::Permissions()));
        QCOMPARE(MensagemDe([&] { AbreSenha(p, Local); }),
                 u"Chave de criptografia não encontrada (%1): a senha gravada não pode ser usada."_s.arg(m_chave));
        // Protecting must not replace an unreadable key either.
        QVERIFY(!MensagemDe([&] { ProtegeSenha(u"nova"_s, Local); }).isEmpty());
        // Access has to come back before Conteudo can compare the bytes.
        QVERIFY(QFile::setPermissions(m_chave, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(Conteudo(m_chave), antes);
        QCOMPARE(AbreSenha(p, Local), u"segredo"_s);
    }

    void chaveCriadaComModo0600()
    {
        // Neither directory exists yet, so creating the key has to create them too.
        UsaChave(m_dir.filePath(u"nova/pasta/korvane.chave"_s));
        const mode_t anterior = ::umask(0);  // the mode must not depend on the umask
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        ::umask(anterior);
        // With a umask of 0 nothing is masked out, so 0600 and 0700 must be asked for by the code
        // that creates the file and directory.
        QCOMPARE(Modo(m_chave), 0600);
        QCOMPARE(Modo(m_dir.filePath(u"nova/pasta"_s)), 0700);
        // 32 bytes are the 256 bits that an AES-256 key needs.
        QCOMPARE(Conteudo(m_chave).size(), 32);
        // No temporary left beside it.
        QCOMPARE(QDir(m_dir.filePath(u"nova/pasta"_s)).entryList(QDir::Files), QStringList{u"korvane.chave"_s});
        QCOMPARE(AbreSenha(p, Local), u"segredo"_s);
    }

    void chaveExistenteMantida()
    {
        QDir().mkpath(QFileInfo(m_chave).absolutePath());
        const QByteArray chave = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
        Grava(m_chave, chave);
        // A new file gets its mode from the umask, and a key with group or other bits would be
        // refused before its content mattered.
        QVERIFY(QFile::setPermissions(m_chave, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        QCOMPARE(Conteudo(m_chave), chave);
        QCOMPARE(AbreSenha(p, Local), u"segredo"_s);
    }

    void chaveDeTamanhoErrado()
    {
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        // Half a key: the file is readable and has the right mode, so only its length can be the
        // reason for refusal.
        const QByteArray curta = Conteudo(m_chave).left(16);
        Grava(m_chave, curta);
        QCOMPARE(MensagemDe([&] { AbreSenha(p, Local); }),
                 u"Chave de criptografia inválida (%1): a senha gravada não pode ser usada."_s.arg(m_chave));
        // Never replaced: the passwords stored under it would be lost for good.
        QVERIFY(!MensagemDe([&] { ProtegeSenha(u"nova"_s, Local); }).isEmpty());
        QCOMPARE(Conteudo(m_chave), curta);
    }

    void valorLegadoPassa_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("texto") << u"senha antiga"_s;
        // The prefix match is case-sensitive and, as the next row shows, includes the colon. Both
        // values count as plain text and come back unchanged.
        QTest::newRow("prefixo maiusculo") << u"K1:abcdef"_s;
        QTest::newRow("parecido") << u"k1senha"_s;
    }
    void valorLegadoPassa()
    {
        QFETCH(QString, valor);
        QVERIFY(!SenhaProtegida(valor));
        QCOMPARE(AbreSenha(valor, Local), valor);
        // Legacy values need no key at all.
        QVERIFY(!QFile::exists(m_chave));
    }

    void caminhoPadrao()
    {
        // Removes what init stored, so ArquivoChave has to fall back to the default location.
        QSettings().remove(u"ArquivoChave"_s);
        const QString esperado =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"korvane.chave"_s);
        // Stops the test before it could create a key in the user's real data directory.
        QVERIFY(esperado.startsWith(m_dir.path()));
        QCOMPARE(ArquivoChave(), esperado);
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        QCOMPARE(Modo(esperado), 0600);
        QCOMPARE(AbreSenha(p, Local), u"segredo"_s);
    }

    // A value opens only at the table, column and row it was protected for.
    void movidaNaoAbre_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("abre");
        QTest::newRow("mesmo lugar") << "Config" << "DsSenhaSmtp" << "1" << true;
        // Table and column names are matched without regard to case.
        QTest::newRow("mesmo lugar, outra caixa") << "CONFIG" << "dssenhasmtp" << "1" << true;
        QTest::newRow("outra linha") << "Config" << "DsSenhaSmtp" << "2" << false;
        // Key "11" begins with "1", so this row fails if only the start of the key is compared.
        QTest::newRow("linha de chave parecida") << "Config" << "DsSenhaSmtp" << "11" << false;
        QTest::newRow("outra coluna") << "Config" << "DsSenhaFtp" << "1" << false;
        QTest::newRow("outra tabela") << "Usuarios" << "DsSenhaSmtp" << "1" << false;
        // The same two names in swapped positions are a different place.
        QTest::newRow("tabela e coluna trocadas") << "DsSenhaSmtp" << "Config" << "1" << false;
    }
    void movidaNaoAbre()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, chave);
        QFETCH(bool, abre);
        const QString p = ProtegeSenha(u"do smtp"_s, Local);
        const TLocalSenha destino{tabela, coluna, chave};
        // An empty expected message means that opening must not throw.
        QCOMPARE(MensagemDe([&] { AbreSenha(p, destino); }), abre ? QString() : MsgInvalida);
        if (abre)
            QCOMPARE(AbreSenha(p, destino), u"do smtp"_s);
    }

    // The key file must be its owner's alone, for reading and for writing;
    // a refused file is left as it is.
    void chaveComPermissoesAbertas_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("0600") << 0600 << true;
        // Write access for the owner isn't required. The later rows each add group or other bits,
        // which are refused even when they only allow writing.
        QTest::newRow("0400") << 0400 << true;
        QTest::newRow("0644") << 0644 << false;
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0604") << 0604 << false;
        QTest::newRow("0620 grupo grava") << 0620 << false;
        QTest::newRow("0602 outros gravam") << 0602 << false;
    }
    void chaveComPermissoesAbertas()
    {
        QFETCH(int, modo);
        QFETCH(bool, aceita);
        const QString p = ProtegeSenha(u"segredo"_s, Local);
        const QByteArray antes = Conteudo(m_chave);
        QCOMPARE(::chmod(QFile::encodeName(m_chave).constData(), mode_t(modo)), 0);
        // The message shows the mode in octal with a leading zero: 0644 is 420 in decimal, printed
        // in base 8 as "644" and then as "0644".
        const QString esperada =
            aceita ? QString()
                   : u"Chave de criptografia com permissões abertas demais (%1, modo %2): outros usuários podem "
                     u"lê-la ou trocá-la. Deixe-a só para o dono (chmod 600) antes de usá-la."_s
                         .arg(m_chave, u"0"_s + QString::number(modo, 8));
        QCOMPARE(MensagemDe([&] { AbreSenha(p, Local); }), esperada);
        // Protecting applies the same check as opening, so no new password is stored under a
        // refused key.
        QCOMPARE(MensagemDe([&] { ProtegeSenha(u"nova"_s, Local); }), esperada);
        QCOMPARE(Conteudo(m_chave), antes);
        QCOMPARE(Modo(m_chave), modo);
        if (aceita)
            QCOMPARE(AbreSenha(p, Local), u"segredo"_s);
    }

    // Values of the older, unbound form are refused where a password is
    // used, and read only to protect them again for their place.
    void formaAntiga()
    {
        // The result is dropped; the call is made for the key file, whose bytes CifraAntiga needs.
        ProtegeSenha(u"cria a chave"_s, Local);
        const QString antiga = CifraAntiga(Conteudo(m_chave), u"da versão anterior"_s.toUtf8());
        QVERIFY(SenhaFormaAntiga(antiga));
        // The older form is a state of its own: not counted as protected, yet not passed through
        // as plain text either.
        QVERIFY(!SenhaProtegida(antiga));
        QCOMPARE(MensagemDe([&] { AbreSenha(antiga, Local); }),
                 u"A senha gravada em Config.DsSenhaSmtp está no formato antigo: "
                 u"informe-a novamente e grave o registro para usá-la."_s);
        // Opens the old value without a place and encrypts it again bound to Local, after which it
        // follows the same rules as any new value.
        const QString nova = ReprotegeSenha(antiga, Local);
        QVERIFY(SenhaProtegida(nova));
        QVERIFY(!SenhaFormaAntiga(nova));
        QCOMPARE(AbreSenha(nova, Local), u"da versão anterior"_s);
        QCOMPARE(MensagemDe([&] { AbreSenha(nova, {u"Config"_s, u"DsSenhaFtp"_s, u"1"_s}); }), MsgInvalida);
        // An old value under another key is not silently accepted either.
        QByteArray outra = Conteudo(m_chave);
        // One changed bit is enough for a different key, while the length stays valid.
        outra[0] = char(outra[0] ^ 1);
        const QString deOutraChave = CifraAntiga(outra, "x");
        QCOMPARE(MensagemDe([&] { ReprotegeSenha(deOutraChave, Local); }), MsgInvalida);
    }
};

// Runs with a QCoreApplication only, as nothing here needs a window system.
QTEST_GUILESS_MAIN(TestUCriptografia)
#include "tst_UCriptografia.moc"
