#pragma once
// A new installation on a PostgreSQL server and the rights the server keeps:
// the server's level groups (users do the daily work; consultation logins
// only read), each database's own groups (its administrators own it and
// every object in it; its logins; its untied logins), the first
// administrator login "sa", the database, and the grants laid after every
// upgrade.

#include <QString>
#include <QStringList>

class TConexao;

// Run by a superuser connected to the server's "postgres" database. The
// password goes to the server as a SCRAM verifier. Existing roles and an
// existing database are kept as they are.
void CriaInstalacao(const QString &banco, const QString &senhaAdministrador, TConexao *servidor);

// The server's level groups and the login functions' owner. Needs a login
// that may create roles; safe when several sessions run it at once.
void CriaGrupos(TConexao *servidor);
bool PodeCriarPapeis(TConexao *conexao);

// The group of a database's logins tied to no sales agent (row security
// spares them the tie's rule), named after the database: roles are the
// server's, profiles are each database's. Empty when the name would not fit.
QString GrupoLivres(const QString &banco);
// The group of a database's own logins: only it may connect to the
// database, so a login of another installation on the server cannot.
QString GrupoInstalacao(const QString &banco);
// The group of a database's administrators: it owns the database and every
// object in it, so an administrator of one installation reaches nothing of
// another's. Empty when the name would not fit.
QString GrupoAdministradores(const QString &banco);
// Creates the database's three groups when missing, with its administrators
// allowed to hand out the untied one. Needs a login that may create roles.
void CriaGruposDoBanco(const QString &banco, TConexao *servidor);

// On a connection to the installation's database: objects created from now
// on belong to its administrators' group. Throws when the installation has
// its groups and the login is not an administrator; does nothing on a
// database without them. Run by a superuser on a database still owned by the
// old server-wide group, it moves the database, its objects and its
// administrators to the database's own group.
void AssumePapelAdministrador(TConexao *conexao);
// Back to the login's own role.
void DeixaPapelAdministrador(TConexao *conexao);

// Holds the administrators' role while it lives.
class TPapelAdministrador {
public:
    explicit TPapelAdministrador(TConexao *conexao) : m_conexao(conexao) { AssumePapelAdministrador(conexao); }
    ~TPapelAdministrador();
    TPapelAdministrador(const TPapelAdministrador &) = delete;
    TPapelAdministrador &operator=(const TPapelAdministrador &) = delete;

private:
    TConexao *m_conexao;
};

// Ownership and grants, object by object: every table, sequence and function
// owned by the administrators, read for both other groups, written by the
// users' group except the tables of rights, settings and audit, nothing for
// PUBLIC. Returns one text per statement that failed (the rest still runs).
QStringList ConcedeDireitos(TConexao *conexao);
