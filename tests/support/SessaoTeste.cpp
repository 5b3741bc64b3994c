/*
 * Builds a logged-in session on a test database and lets a test act for a while as a restricted
 * user. The two user classes follow one pattern: the constructor creates a server role and its
 * Usuarios row, switches the session to that role and changes the login's fields; the destructor
 * undoes it all. LeLivreEVinculado uses this to run one reading before and after the switch. The
 * switch changes the shared session, so these objects must be destroyed in reverse order of
 * creation.
 */
#include "support/SessaoTeste.h"

#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QScopeGuard>

TSessaoTeste::TSessaoTeste(const QString &nome) : Banco(nome)
{
    Banco.AplicaUpgrade();
    Login = std::make_unique<TLogin>();
    const TParametrosConexao p = Banco.Parametros();
    // The hook keeps its own copy of the parameters, so it does not depend on this constructor's
    // locals.
    Login->ADOConexao.DefineGancho([p] { return p; });
    new TDMParametros(Login.get());
}

TSessaoTeste::~TSessaoTeste()
{
    Login.reset();
}

// The process id in the name keeps test processes running side by side from sharing a role, since
// PostgreSQL roles belong to the whole server. Leftovers of an earlier run are removed first, and
// the setup comes before SET SESSION AUTHORIZATION because later statements run with the role's
// rights.
TUsuarioConsulta::TUsuarioConsulta(TLogin &login, int nivel)
    : m_login(login), m_nivelAnterior(login.InContraSenha),
      m_papel(QStringLiteral("kconsulta_%1").arg(QCoreApplication::applicationPid()))
{
    Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_papel));
    Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE korvane_consulta").arg(m_papel));
    Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 78"));
    Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (78, :u, :n)"),
            {{QStringLiteral("u"), m_papel.toUpper()}, {QStringLiteral("n"), nivel}});
    Executa(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(m_papel));
    m_login.InContraSenha = nivel;
}

TUsuarioConsulta::~TUsuarioConsulta()
{
    m_login.InContraSenha = m_nivelAnterior;
    // The session takes back its first user before the row and the role are deleted. Errors are
    // logged, as an exception leaving a destructor would end the program.
    try {
        Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
        Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 78"));
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_papel));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}

TUsuarioVinculado::TUsuarioVinculado(TLogin &login, int representante)
    : m_login(login), m_representanteAnterior(login.CdRepresentante), m_administradorAnterior(login.InAdministrador),
      m_papel(QStringLiteral("kvinculado_%1").arg(QCoreApplication::applicationPid()))
{
    Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_papel));
    Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE korvane_usuarios").arg(m_papel));
    // Code 77 differs from the 78 of TUsuarioConsulta, so the two rows do not collide. A
    // `representante` of 0 is stored as NULL by NULLIF, while the login field keeps the 0.
    Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 77"));
    Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante) "
                           "VALUES (77, :u, 0, NULLIF(:r, 0))"),
            {{QStringLiteral("u"), m_papel}, {QStringLiteral("r"), representante}});
    Executa(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(m_papel));
    m_login.CdRepresentante = representante;
    m_login.InAdministrador = false;
}

TUsuarioVinculado::~TUsuarioVinculado()
{
    m_login.CdRepresentante = m_representanteAnterior;
    m_login.InAdministrador = m_administradorAnterior;
    try {
        Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
        Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 77"));
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_papel));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}

std::pair<QStringList, QStringList> LeLivreEVinculado(TLogin &login, int representante, const QList<int> &clientes,
                                                     const std::function<QStringList()> &le)
{
    QVariantList codigos;
    for (int c : clientes)
        codigos << c;
    const QStringList livre = le();
    Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = :r WHERE CdCliente = ANY(CAST(:c AS INTEGER[]))"),
            {{QStringLiteral("r"), representante}, {QStringLiteral("c"), codigos}});
    // Declared before `vinculado`, so it runs after that object's destructor, when the session has
    // its former rights again and may update Clientes.
    const auto devolve = qScopeGuard([&] {
        Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = NULL WHERE CdCliente = ANY(CAST(:c AS INTEGER[]))"),
                {{QStringLiteral("c"), codigos}});
    });
    TUsuarioVinculado vinculado(login, representante);
    // The second reading is taken while `vinculado` still lives; the destructors run after the
    // pair is built.
    return {livre, le()};
}
