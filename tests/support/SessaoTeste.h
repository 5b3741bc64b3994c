#pragma once
// A session as the program has it after the login: a test database at the
// current schema, the login owning the connection to it and the parameters
// module. The login goes before the database.

#include "support/BancoTeste.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TLogin;

class TSessaoTeste {
public:
    explicit TSessaoTeste(const QString &nome);
    ~TSessaoTeste();

    TBancoTeste Banco;
    std::unique_ptr<TLogin> Login;
};

// While it lives, the session acts as a user of level `nivel` (2
// "Relatórios" or 3 "Consultas"): the program's level, and on the server a
// role of the read-only group, so any write the window tries is refused by
// the server as it would be for such a user.
class TUsuarioConsulta {
public:
    explicit TUsuarioConsulta(TLogin &login, int nivel = 2);
    ~TUsuarioConsulta();

private:
    TLogin &m_login;
    int m_nivelAnterior;
    QString m_papel;
};

// While it lives, the session acts as a login of the users' group whose
// profile is tied to sales agent `representante` (0: tied to none), on the
// server and in the program (Login.CdRepresentante).
class TUsuarioVinculado {
public:
    TUsuarioVinculado(TLogin &login, int representante);
    ~TUsuarioVinculado();
    const QString &Papel() const { return m_papel; }

private:
    TLogin &m_login;
    int m_representanteAnterior;
    bool m_administradorAnterior;
    QString m_papel;
};

// What `le` reads as the session is, then as a login tied to agent
// `representante` while that agent serves the clients `clientes` (their
// agent is emptied again afterwards).
std::pair<QStringList, QStringList> LeLivreEVinculado(TLogin &login, int representante, const QList<int> &clientes,
                                                     const std::function<QStringList()> &le);
