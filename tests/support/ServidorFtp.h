#pragma once
// A real FTP server on 127.0.0.1 for one test (Debian's pyftpdlib, through
// tests/support/servidor_ftp.py): FTPS with a self-signed certificate unless
// asked for plain FTP, one user, a folder of its own, and the log of the
// commands it received.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TServidorFtp {
public:
    struct TOpcoes {
        QString Usuario = QStringLiteral("backup");
        QString Senha = QStringLiteral("s3gredo:ftp");
        bool Tls = true;
        bool SomenteLeitura = false;
    };
    explicit TServidorFtp(const TOpcoes &opcoes);
    ~TServidorFtp();
    TServidorFtp(const TServidorFtp &) = delete;
    TServidorFtp &operator=(const TServidorFtp &) = delete;

    int Porta() const { return m_porta; }
    QString Raiz() const;        // the user's folder
    QString Comandos() const;    // every command received, one per line

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
};
