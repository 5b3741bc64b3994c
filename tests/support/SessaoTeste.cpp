#include "support/SessaoTeste.h"

#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

TSessaoTeste::TSessaoTeste(const QString &nome) : Banco(nome)
{
    Banco.AplicaUpgrade();
    Login = std::make_unique<TLogin>();
    const TParametrosConexao p = Banco.Parametros();
    Login->ADOConexao.DefineGancho([p] { return p; });
    new TDMParametros(Login.get());
}

TSessaoTeste::~TSessaoTeste()
{
    Login.reset();
}
