#pragma once
// What the mail window tests share: a home and settings of their own (the
// key file among them), a database brought to the current schema, the login
// with its parameters module, the messages the user would have seen, and
// the installation's mail settings pointed at a local server.

#include "UMensagens.h"
#include "support/BancoTeste.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>

class TLogin;

class TAmbienteEmail {
public:
    // `banco` names the test database. Self-signed certificates are allowed
    // (the local servers have one).
    explicit TAmbienteEmail(const QString &banco);
    ~TAmbienteEmail();

    static const QString Conta;       // the installation's SMTP account
    static const QString SenhaConta;
    static const QString Remetente;   // the user's address (DsEmail)

    QTemporaryDir Pasta;
    TBancoTeste &Banco() { return *m_banco; }
    TLogin &Login() { return *m_login; }
    QList<std::pair<TTipoMensagem, QString>> Mensagens;

    // SMTP server, port, account and protected password, sender, customer key
    // "kv1" and documents folder; an empty password leaves none configured.
    void ConfiguraServidor(int porta, const QString &senha = SenhaConta);

    static QByteArray LeArquivo(const QString &caminho);
    static void Grava(const QString &caminho, const QByteArray &dados);

private:
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TLogin> m_login;
};
