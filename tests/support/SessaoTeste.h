#pragma once
// A session as the program has it after the login: a test database at the
// current schema, the login owning the connection to it and the parameters
// module. The login goes before the database.

#include "support/BancoTeste.h"

#include <QString>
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

// While it lives, the session acts as an ordinary user tied to the agent
// `cdRepresentante`: the program's tie, and on the server a role of the
// users' group whose profile names the agent, so the server's rules on the
// agent's data apply as they would for such a user.
class TUsuarioVinculado {
public:
    TUsuarioVinculado(TLogin &login, int cdRepresentante);
    ~TUsuarioVinculado();

private:
    TLogin &m_login;
    int m_representanteAnterior;
    QString m_papel;
};
