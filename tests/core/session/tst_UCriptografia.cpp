// Protection of stored passwords: format, authentication, key file handling.

#include "session/UCriptografia.h"
#include "data/Erros.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QString MsgInvalida = u"Senha gravada inválida ou chave diferente."_s;

int Modo(const QString &caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QByteArray Conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dados), dados.size());
}

QByteArray Bytes(const QString &protegida) { return QByteArray::fromBase64(protegida.mid(3).toLatin1()); }
QString Texto(const QByteArray &bytes) { return u"k1:"_s + QString::fromLatin1(bytes.toBase64()); }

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
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(u"config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"dados"_s)));
    }

    void init() { UsaChave(m_dir.filePath(u"chaves/%1.chave"_s.arg(QString::fromLatin1(QTest::currentTestFunction())))); }

    void idaEVolta_data()
    {
        QTest::addColumn<QString>("clara");
        QTest::newRow("simples") << u"segredo123"_s;
        QTest::newRow("acentos") << u"çãoÉüñ senha"_s;
        QTest::newRow("espacos nas pontas") << u"  ab cd  "_s;
        QTest::newRow("comeca com o prefixo") << u"k1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s;
        QTest::newRow("longa") << QString(120, u'x');
    }
    void idaEVolta()
    {
        QFETCH(QString, clara);
        const QString p = ProtegeSenha(clara);
        QVERIFY(p.startsWith(u"k1:"_s));
        QVERIFY(SenhaProtegida(p));
        const QByteArray bytes = Bytes(p);
        QCOMPARE(bytes.size(), 12 + clara.toUtf8().size() + 16);
        QVERIFY(!bytes.contains(clara.toUtf8()));
        QVERIFY(!p.contains(clara));
        QCOMPARE(AbreSenha(p), clara);
    }

    void vazioFicaVazio()
    {
        QCOMPARE(ProtegeSenha(QString()), QString());
        QCOMPARE(AbreSenha(QString()), QString());
        QVERIFY(!SenhaProtegida(QString()));
        // Nothing to protect, so no key is created for it.
        QVERIFY(!QFile::exists(m_chave));
    }

    void duasCifrasDiferem()
    {
        const QString a = ProtegeSenha(u"mesma senha"_s);
        const QString b = ProtegeSenha(u"mesma senha"_s);
        QVERIFY(a != b);
        QVERIFY(Bytes(a).left(12) != Bytes(b).left(12));
        QCOMPARE(AbreSenha(a), u"mesma senha"_s);
        QCOMPARE(AbreSenha(b), u"mesma senha"_s);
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
        const QString p = ProtegeSenha(u"original"_s);
        QByteArray b = Bytes(p);
        QString alterada;
        if (como == u"nonce"_s) {
            b[0] = char(b[0] ^ 0x01);
            alterada = Texto(b);
        } else if (como == u"cifra"_s) {
            b[12] = char(b[12] ^ 0x80);
            alterada = Texto(b);
        } else if (como == u"tag"_s) {
            b[b.size() - 1] = char(b[b.size() - 1] ^ 0x01);
            alterada = Texto(b);
        } else if (como == u"cortada"_s) {
            alterada = Texto(b.left(b.size() - 1));
        } else if (como == u"a mais"_s) {
            alterada = Texto(b + 'x');
        } else if (como == u"base64"_s) {
            alterada = p.left(10) + u"!*"_s + p.mid(12);
        } else {
            alterada = Texto(b.left(27));
        }
        QVERIFY(alterada != p);
        QCOMPARE(MensagemDe([&] { AbreSenha(alterada); }), MsgInvalida);
    }

    void outraChave()
    {
        const QString p = ProtegeSenha(u"da chave A"_s);
        const QString chaveA = m_chave;
        // Another installation's key: a fresh file at another path.
        UsaChave(m_dir.filePath(u"chaves/outra.chave"_s));
        ProtegeSenha(u"cria a chave B"_s);
        QVERIFY(Conteudo(chaveA) != Conteudo(m_chave));
        QCOMPARE(MensagemDe([&] { AbreSenha(p); }), MsgInvalida);
        // The key file itself replaced by other bytes.
        UsaChave(chaveA);
        QCOMPARE(AbreSenha(p), u"da chave A"_s);
        QByteArray outra = Conteudo(chaveA);
        outra[5] = char(outra[5] ^ 0x20);
        Grava(chaveA, outra);
        QCOMPARE(MensagemDe([&] { AbreSenha(p); }), MsgInvalida);
    }

    void chaveAusente()
    {
        const QString p = ProtegeSenha(u"segredo"_s);
        QVERIFY(QFile::remove(m_chave));
        QCOMPARE(MensagemDe([&] { AbreSenha(p); }),
                 u"Chave de criptografia não encontrada (%1): a senha gravada não pode ser usada."_s.arg(m_chave));
        // Opening never creates a key behind the user's back.
        QVERIFY(!QFile::exists(m_chave));
    }

    void chaveIlegivel()
    {
        if (::geteuid() == 0)
            QSKIP("root reads files whatever their mode");
        const QString p = ProtegeSenha(u"segredo"_s);
        const QByteArray antes = Conteudo(m_chave);
        QVERIFY(QFile::setPermissions(m_chave, QFileDevice::Permissions()));
        QCOMPARE(MensagemDe([&] { AbreSenha(p); }),
                 u"Chave de criptografia não encontrada (%1): a senha gravada não pode ser usada."_s.arg(m_chave));
        // Protecting must not replace an unreadable key either.
        QVERIFY(!MensagemDe([&] { ProtegeSenha(u"nova"_s); }).isEmpty());
        QVERIFY(QFile::setPermissions(m_chave, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(Conteudo(m_chave), antes);
        QCOMPARE(AbreSenha(p), u"segredo"_s);
    }

    void chaveCriadaComModo0600()
    {
        UsaChave(m_dir.filePath(u"nova/pasta/korvane.chave"_s));
        const mode_t anterior = ::umask(0);  // the mode must not depend on the umask
        const QString p = ProtegeSenha(u"segredo"_s);
        ::umask(anterior);
        QCOMPARE(Modo(m_chave), 0600);
        QCOMPARE(Modo(m_dir.filePath(u"nova/pasta"_s)), 0700);
        QCOMPARE(Conteudo(m_chave).size(), 32);
        // No temporary left beside it.
        QCOMPARE(QDir(m_dir.filePath(u"nova/pasta"_s)).entryList(QDir::Files), QStringList{u"korvane.chave"_s});
        QCOMPARE(AbreSenha(p), u"segredo"_s);
    }

    void chaveExistenteMantida()
    {
        QDir().mkpath(QFileInfo(m_chave).absolutePath());
        const QByteArray chave = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
        Grava(m_chave, chave);
        const QString p = ProtegeSenha(u"segredo"_s);
        QCOMPARE(Conteudo(m_chave), chave);
        QCOMPARE(AbreSenha(p), u"segredo"_s);
    }

    void chaveDeTamanhoErrado()
    {
        const QString p = ProtegeSenha(u"segredo"_s);
        const QByteArray curta = Conteudo(m_chave).left(16);
        Grava(m_chave, curta);
        QCOMPARE(MensagemDe([&] { AbreSenha(p); }),
                 u"Chave de criptografia inválida (%1): a senha gravada não pode ser usada."_s.arg(m_chave));
        // Never replaced: the passwords stored under it would be lost for good.
        QVERIFY(!MensagemDe([&] { ProtegeSenha(u"nova"_s); }).isEmpty());
        QCOMPARE(Conteudo(m_chave), curta);
    }

    void valorLegadoPassa_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("texto") << u"senha antiga"_s;
        QTest::newRow("prefixo maiusculo") << u"K1:abcdef"_s;
        QTest::newRow("parecido") << u"k1senha"_s;
    }
    void valorLegadoPassa()
    {
        QFETCH(QString, valor);
        QVERIFY(!SenhaProtegida(valor));
        QCOMPARE(AbreSenha(valor), valor);
        // Legacy values need no key at all.
        QVERIFY(!QFile::exists(m_chave));
    }

    void caminhoPadrao()
    {
        QSettings().remove(u"ArquivoChave"_s);
        const QString esperado =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"korvane.chave"_s);
        QVERIFY(esperado.startsWith(m_dir.path()));
        QCOMPARE(ArquivoChave(), esperado);
        const QString p = ProtegeSenha(u"segredo"_s);
        QCOMPARE(Modo(esperado), 0600);
        QCOMPARE(AbreSenha(p), u"segredo"_s);
    }
};

QTEST_GUILESS_MAIN(TestUCriptografia)
#include "tst_UCriptografia.moc"
