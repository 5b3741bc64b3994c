/*
 * Runs a Python FTP server as a child process, with its root folder, log and certificate inside
 * one temporary directory. The constructor returns once the server has told its port, so a client
 * can connect at once.
 */
#include "support/ServidorFtp.h"

#include "support/ServidorSmtp.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TServidorFtp::TServidorFtp(const TOpcoes &o)
{
    if (!m_pasta.isValid())
        throw std::runtime_error("pasta temporária");
    // The root folder is made before the server is started on it.
    QDir().mkpath(Raiz());
    QStringList args{ScriptSuporte("servidor_ftp.py"), QStringLiteral("--raiz"), Raiz(), QStringLiteral("--usuario"),
                     o.Usuario, QStringLiteral("--senha"), o.Senha, QStringLiteral("--log"),
                     m_pasta.filePath(QStringLiteral("comandos.log"))};
    if (o.Tls) {
        const QString cert = m_pasta.filePath(QStringLiteral("cert.pem"));
        const QString chave = m_pasta.filePath(QStringLiteral("chave.pem"));
        CertificadoLocal(cert, chave);
        args << QStringLiteral("--cert") << cert << QStringLiteral("--chave") << chave;
    }
    if (o.SomenteLeitura)
        args << QStringLiteral("--somente-leitura");
    m_porta = IniciaServidorPython(m_processo, args, QStringLiteral("FTP"));
}

TServidorFtp::~TServidorFtp()
{
    // Waits for the process to end before the members go and the temporary directory is removed.
    m_processo.terminate();
    if (!m_processo.waitForFinished(5000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QString TServidorFtp::Raiz() const { return m_pasta.filePath(QStringLiteral("raiz")); }

QString TServidorFtp::Comandos() const
{
    // A log that cannot be opened reads as empty, the same as no commands yet.
    QFile f(m_pasta.filePath(QStringLiteral("comandos.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
