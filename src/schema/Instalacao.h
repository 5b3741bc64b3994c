#pragma once
// A new installation on a PostgreSQL server and the rights the server keeps:
// three group roles (administrators own every object; users do the daily
// work; consultation logins only read), the first administrator login "sa",
// the database, and the grants laid after every upgrade.

#include <QString>
#include <QStringList>

class TConexao;

// Run by a superuser connected to the server's "postgres" database. The
// password goes to the server as a SCRAM verifier. Existing roles and an
// existing database are kept as they are.
void CriaInstalacao(const QString &banco, const QString &senhaAdministrador, TConexao *servidor);

// The three group roles, with the administrators allowed to hand out
// membership of the other two. Needs a login that may create roles; safe when
// several sessions run it at once.
void CriaGrupos(TConexao *servidor);
bool PodeCriarPapeis(TConexao *conexao);

// The group of a database's logins tied to no sales agent (row security
// spares them the tie's rule), named after the database: roles are the
// server's, profiles are each database's. Empty when the name would not fit.
QString GrupoLivres(const QString &banco);
// The group of a database's own logins: only it may connect to the
// database, so a login of another installation on the server cannot.
QString GrupoInstalacao(const QString &banco);
// Creates both groups when missing, with the administrators allowed to hand
// them out. Needs a login that may create roles.
void CriaGrupoLivres(const QString &banco, TConexao *servidor);

// On a connection to the installation's database: objects created from now
// on belong to the administrators' group. Throws when the installation has
// its groups and the login is not an administrator; does nothing on a
// database without them.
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
