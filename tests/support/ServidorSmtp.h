#pragma once
// A real SMTP server on 127.0.0.1 for one test (Debian's aiosmtpd, through
// tests/support/servidor_smtp.py), started by the constructor and stopped by
// the destructor, keeping what it accepts in a folder of its own.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Shared by the local test servers: a path under tests/support, a
// self-signed certificate for 127.0.0.1, and a Python server started with
// `argumentos` that prints "PORTA <n>" once it listens (its port returned).
QString ScriptSuporte(const char *arquivo);
void CertificadoLocal(const QString &cert, const QString &chave);
int IniciaServidorPython(QProcess &processo, const QStringList &argumentos, const QString &nome);

class TServidorSmtp {
public:
    struct TOpcoes {
        QString Usuario, Senha;  // AUTH required when set
        QStringList Recusa;      // recipients answered with 550
        bool StartTls = false;   // STARTTLS required, self-signed certificate
        bool TlsDireto = false;  // TLS from the start, self-signed certificate
    };
    explicit TServidorSmtp(const TOpcoes &opcoes);
    ~TServidorSmtp();
    TServidorSmtp(const TServidorSmtp &) = delete;
    TServidorSmtp &operator=(const TServidorSmtp &) = delete;

    int Porta() const { return m_porta; }
    // Number of messages accepted so far.
    int Recebidas() const;
    QByteArray Bruta(int n) const;     // bytes as received, n from 1
    QStringList Envelope(int n) const; // MAIL FROM, then the RCPTs
    // The message decoded by Python's e-mail parser: "cabecalhos", "partes"
    // (tipo, arquivo, disposicao, cid, dados in base64) and "defeitos".
    QJsonObject Decodificada(int n) const;

private:
    QString Arquivo(int n, const char *extensao) const;
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
};
