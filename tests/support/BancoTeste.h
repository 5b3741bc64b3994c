#pragma once
// A database of its own for one test program, on the private cluster that
// scripts/test starts (KORVANE_PG* variables). It becomes the current
// connection while the fixture lives and is dropped afterwards.

#include "data/Conexao.h"

#include <QProcess>
#include <QString>
#include <memory>

class TBancoTeste {
public:
    // `nome` distinguishes the database; the process id is appended.
    explicit TBancoTeste(const QString &nome);
    ~TBancoTeste();

    TConexao &Conexao() { return *m_conexao; }
    // Brings the database to the current schema through the upgrade; throws
    // when the upgrade reports a failure.
    void AplicaUpgrade();
    const QString &NomeBanco() const { return m_banco; }
    // Parameters for another connection to the same database (a worker
    // process, a second session).
    TParametrosConexao Parametros() const;
    static TParametrosConexao ParametrosServidor();  // the "postgres" database
    static TParametrosConexao ParametrosDe(const QString &banco);  // another test database, by name
    // This same test program, started as a worker (another workstation) with
    // KORVANE_TRABALHADOR set; its main() hands it to the worker's routine.
    static std::unique_ptr<QProcess> IniciaTrabalhador(const QStringList &argumentos);
    static bool EhTrabalhador();
    static bool Disponivel();

private:
    QString m_banco;
    std::unique_ptr<TConexao> m_conexao;
};
