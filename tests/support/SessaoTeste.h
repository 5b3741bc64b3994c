#pragma once
// A session as the program has it after the login: a test database at the
// current schema, the login owning the connection to it and the parameters
// module. The login goes before the database.

#include "support/BancoTeste.h"

#include <memory>

class TLogin;

class TSessaoTeste {
public:
    explicit TSessaoTeste(const QString &nome);
    ~TSessaoTeste();

    TBancoTeste Banco;
    std::unique_ptr<TLogin> Login;
};
