#pragma once
// A new installation on a PostgreSQL server: the two group roles, the first
// administrator login "sa", the database owned by the administrators' group
// and the rights of the users' group.

#include <QString>

class TConexao;

// Run by a superuser connected to the server's "postgres" database. The
// password goes to the server as a SCRAM verifier. Existing roles and an
// existing database are kept as they are.
void CriaInstalacao(const QString &banco, const QString &senhaAdministrador, TConexao *servidor);

// On a connection to the installation's database: objects created from now
// on belong to the administrators' group (when the user is a member), so any
// administrator can run later upgrades.
void AssumePapelAdministrador(TConexao *conexao);

// The users' group may read and write every table (run after an upgrade).
void ConcedeDireitosUsuarios(TConexao *conexao);
