#pragma once
// The private server that scripts/bench starts, from its KORVANE_PG* variables.

#include "data/Conexao.h"

#include <QProcessEnvironment>

inline TParametrosConexao ParametrosBench(const QString &banco)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    TParametrosConexao p;
    p.Servidor = env.value(QStringLiteral("KORVANE_PGHOST"));
    p.Porta = env.value(QStringLiteral("KORVANE_PGPORT")).toInt();
    p.Usuario = env.value(QStringLiteral("KORVANE_PGUSER"));
    p.Senha = env.value(QStringLiteral("KORVANE_PGPASSWORD"));
    p.Banco = banco;
    return p;
}
