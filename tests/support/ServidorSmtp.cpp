/*
 * Starts local Python servers for tests and reads back what the mail server stored. The
 * constructor turns the options into script arguments, makes a certificate when TLS is asked for,
 * and waits for the port line; the script then leaves numbered files in the "caixa" folder, which
 * the reading methods open by message number. The start-up and certificate helpers also serve the
 * FTP server. Failures surface as std::runtime_error.
 */
#include "support/ServidorSmtp.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <stdexcept>

namespace {
const QString Python = QStringLiteral("/usr/bin/python3");

QString Suporte(const char *arquivo)
{
    return QDir(QStringLiteral(KORVANE_DIR_SUPORTE)).filePath(QString::fromLatin1(arquivo));
}

void Falha(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

QByteArray Roda(const QString &programa, const QStringList &argumentos)
{
    // One check covers a program that did not start, one still running after 60 seconds, a crash
    // and a non-zero exit code; the exception carries its error output.
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Falha(QStringLiteral("%1 falhou: %2").arg(programa, QString::fromLocal8Bit(p.readAllStandardError())));
    return p.readAllStandardOutput();
}
} // namespace

QString ScriptSuporte(const char *arquivo) { return Suporte(arquivo); }

void CertificadoLocal(const QString &cert, const QString &chave)
{
    // Self-signed, for the address the client connects to.
    Roda(QStringLiteral("openssl"),
         {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
          QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
          QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
          QStringLiteral("-keyout"), chave, QStringLiteral("-out"), cert});
}

int IniciaServidorPython(QProcess &processo, const QStringList &argumentos, const QString &nome)
{
    // Standard error goes straight to the test's own output, leaving the standard output to carry
    // just the port line read below.
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(Python, argumentos);
    if (!processo.waitForStarted(10000))
        Falha(QStringLiteral("servidor %1 não iniciou: %2").arg(nome, processo.errorString()));
    QByteArray saida;
    // A pipe may deliver the line in pieces, so bytes are gathered until the line end. The 20
    // seconds count for each wait, not for the whole loop.
    while (!saida.contains('\n')) {
        if (!processo.waitForReadyRead(20000))
            Falha(QStringLiteral("servidor %1 não informou a porta").arg(nome));
        saida += processo.readAllStandardOutput();
    }
    // With "PORTA 2525" and a line end, trimming drops the end and the text from position 6 gives
    // 2525; text that is not a number gives 0.
    const QByteArray linha = saida.left(saida.indexOf('\n')).trimmed();
    if (!linha.startsWith("PORTA "))
        Falha(QStringLiteral("resposta inesperada do servidor %1: %2").arg(nome, QString::fromLatin1(linha)));
    return linha.mid(6).toInt();
}

TServidorSmtp::TServidorSmtp(const TOpcoes &o)
{
    if (!m_pasta.isValid())
        Falha(QStringLiteral("pasta temporária"));
    QStringList args{Suporte("servidor_smtp.py"), QStringLiteral("--pasta"), m_pasta.filePath(QStringLiteral("caixa"))};
    QDir().mkpath(m_pasta.filePath(QStringLiteral("caixa")));
    if (!o.Usuario.isEmpty())
        args << QStringLiteral("--usuario") << o.Usuario << QStringLiteral("--senha") << o.Senha;
    for (const QString &r : o.Recusa)
        args << QStringLiteral("--recusa") << r;
    // Both TLS modes need the certificate; when both are set, the direct flag is added as well.
    if (o.StartTls || o.TlsDireto) {
        const QString cert = m_pasta.filePath(QStringLiteral("cert.pem"));
        const QString chave = m_pasta.filePath(QStringLiteral("chave.pem"));
        CertificadoLocal(cert, chave);
        args << QStringLiteral("--cert") << cert << QStringLiteral("--chave") << chave;
        if (o.TlsDireto)
            args << QStringLiteral("--tls-direto");
    }
    m_porta = IniciaServidorPython(m_processo, args, QStringLiteral("SMTP"));
}

TServidorSmtp::~TServidorSmtp()
{
    // Asks the process to end, waits 5 seconds, then kills it. It has to be over before m_pasta
    // removes the folder it writes to.
    m_processo.terminate();
    if (!m_processo.waitForFinished(5000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QString TServidorSmtp::Arquivo(int n, const char *extensao) const
{
    // The number is padded to three digits: message 7 is "caixa/007.eml" and its envelope
    // "caixa/007.env".
    return m_pasta.filePath(QStringLiteral("caixa/%1.%2").arg(n, 3, 10, QLatin1Char('0')).arg(QLatin1String(extensao)));
}

int TServidorSmtp::Recebidas() const
{
    return int(QDir(m_pasta.filePath(QStringLiteral("caixa"))).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
}

QByteArray TServidorSmtp::Bruta(int n) const
{
    QFile f(Arquivo(n, "eml"));
    if (!f.open(QIODevice::ReadOnly))
        Falha(QStringLiteral("mensagem %1 não recebida").arg(n));
    return f.readAll();
}

QStringList TServidorSmtp::Envelope(int n) const
{
    QFile f(Arquivo(n, "env"));
    if (!f.open(QIODevice::ReadOnly))
        Falha(QStringLiteral("envelope %1 não recebido").arg(n));
    // Skipping empty parts keeps the last line end from adding an empty recipient.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QJsonObject TServidorSmtp::Decodificada(int n) const
{
    // A failing parser script throws in Roda, while output that is not a JSON object gives an
    // empty one.
    return QJsonDocument::fromJson(Roda(Python, {Suporte("le_mensagem.py"), Arquivo(n, "eml")})).object();
}
