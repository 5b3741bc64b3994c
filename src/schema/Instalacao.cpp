#include "Instalacao.h"

#include "session/ULoginSQL.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"

namespace {
const QString Administradores = QString::fromLatin1(TLogin::GrupoAdministradores);
const QString Usuarios = QString::fromLatin1(TLogin::GrupoUsuarios);

bool ExistePapel(const QString &papel, TConexao *c)
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = :papel"), {{QStringLiteral("papel"), papel}}, c)
        .isValid();
}
} // namespace

void CriaInstalacao(const QString &banco, const QString &senhaAdministrador, TConexao *servidor)
{
    ExigeIdentificador(banco);
    if (senhaAdministrador.isEmpty())
        throw EErro(QStringLiteral("A senha do administrador não foi informada."));
    for (const QString &grupo : {Administradores, Usuarios})
        if (!ExistePapel(grupo, servidor))
            Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(grupo), {}, servidor);
    if (!ExistePapel(QStringLiteral("sa"), servidor)) {
        // A verifier is not a password: it can go into the statement text.
        const QString verificador = VerificadorScram(senhaAdministrador, servidor);
        Executa(QStringLiteral("CREATE ROLE sa LOGIN PASSWORD '%1' IN ROLE %2, %3").arg(verificador, Administradores, Usuarios),
                {}, servidor);
    }
    if (!ValorUnico(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = lower(:banco)"), {{QStringLiteral("banco"), banco}},
                    servidor)
             .isValid())
        Executa(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' TEMPLATE template0").arg(banco.toLower(), Administradores),
                {}, servidor);
}

void AssumePapelAdministrador(TConexao *conexao)
{
    if (!TLogin::MembroDoGrupo(TLogin::GrupoAdministradores, conexao))
        return;
    if (ValorUnico(QStringLiteral("SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'public'"), {}, conexao)
            .toString() != Administradores &&
        ValorUnico(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"), {}, conexao).toBool())
        Executa(QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(Administradores), {}, conexao);
    Executa(QStringLiteral("SET ROLE %1").arg(Administradores), {}, conexao);
}

void ConcedeDireitosUsuarios(TConexao *conexao)
{
    if (!ExistePapel(Usuarios, conexao))
        return;
    Executa(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(Usuarios), {}, conexao);
    Executa(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(Usuarios), {},
            conexao);
}
