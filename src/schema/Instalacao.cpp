#include "Instalacao.h"

#include "session/ULoginSQL.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"

#include <QSettings>
#include <QSqlQuery>

namespace {
// The server-wide owner group of installations made before each database
// had its own; the upgrade moves a database and its administrators off it.
const QString AdministradoresAntigo = QString::fromLatin1(TLogin::GrupoAdministradores);
const QString Usuarios = QString::fromLatin1(TLogin::GrupoUsuarios);
const QString Consulta = QString::fromLatin1(TLogin::GrupoConsulta);
const QString Master = QString::fromLatin1(TLogin::GrupoMaster);
const QString Gestor = QString::fromLatin1(TLogin::GrupoGestorLogins);
// Prefix of each database's group of its own logins (fnGrupoInstalacao).
const char *const PrefixoInstalacao = "korvane_logins";

QString NomeRotina(const QString &assinatura) { return assinatura.section(QLatin1Char('('), 0, 0).toLower(); }

// Tables that only administrators write; ordinary users change them, where
// they may at all, through checked server functions. Stored consultations
// run with whoever opens them, so only administrators write them.
const QStringList TabelasProtegidas = {QStringLiteral("usuarios"), QStringLiteral("restricoestela"),
                                       QStringLiteral("telas"), QStringLiteral("config"),
                                       QStringLiteral("logauditoria"), QStringLiteral("consultassql"),
                                       // the monthly sales sums: only the server's triggers write them
                                       QStringLiteral("vendasmensais"), QStringLiteral("vendasmensaisclientes"),
                                       QStringLiteral("vendasmensaispendentes")};
// The remembered sort column of a screen is the user's own preference, also
// for consultation logins.
const QString TabelaPreferencias = QStringLiteral("usuariostelas");
// Stored passwords (encrypted): no group reads them; fnSenhasEnvio hands a
// working login its own mail password and the installation's SMTP one.
const std::pair<const char *, QStringList> ColunasSecretas[] = {
    {"usuarios", {QStringLiteral("dssenhaemail"), QStringLiteral("dssenha")}},
    {"config", {QStringLiteral("dssenhasmtp"), QStringLiteral("dssenhaftp")}},
};
// Mass updates of business data: not for read-only logins.
const QStringList FuncoesDeAtualizacao = {QStringLiteral("spatualizacomissaopedidos"),
                                          QStringLiteral("spinativaativaclientes"),
                                          QStringLiteral("spdefinenivelusuario")};

// The project's objects in the public schema, with the names the server's
// catalogue gives them (never from input): tables, views and sequences, then
// functions.
struct TObjeto {
    QString classe;  // TABLE, SEQUENCE or ROUTINE, as GRANT names it
    QString nome;
    QString tipo;    // as ALTER ... OWNER names it
    bool doGrupo;    // owned by the database's administrators' group
    bool cedivel;    // the current role may give it away
};

QVector<TObjeto> ObjetosDoProjeto(const QString &Administradores, TConexao *c)
{
    QSqlQuery q = Executa(QStringLiteral(
        "SELECT CASE c.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, c.relname::text, "
        "CASE c.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'TABLE' END, "
        "c.relowner = :grupo::regrole, pg_has_role(current_user, c.relowner, 'MEMBER') "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'S') "
        "UNION ALL SELECT 'ROUTINE', p.oid::regprocedure::text, 'ROUTINE', p.proowner = :grupo::regrole, "
        "pg_has_role(current_user, p.proowner, 'MEMBER') FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e') ORDER BY 1, 2"),
        {{QStringLiteral("grupo"), Administradores}}, c);
    QVector<TObjeto> objetos;
    while (q.next())
        objetos.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(),
                        q.value(4).toBool()});
    return objetos;
}

bool ExistePapel(const QString &papel, TConexao *c)
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = :papel"), {{QStringLiteral("papel"), papel}}, c)
        .isValid();
}

void CriaPapelSeFalta(const QString &papel, TConexao *c)
{
    if (ExistePapel(papel, c))
        return;
    try {
        Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(ExigeIdentificador(papel)), {}, c);
    } catch (const EErroBanco &e) {
        // Another session created it in the meantime.
        if (e.CodigoEstado() != QLatin1String("42710") && e.CodigoEstado() != QLatin1String("23505"))
            throw;
    }
}
} // namespace

bool PodeCriarPapeis(TConexao *conexao)
{
    return ValorUnico(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user"), {}, conexao)
        .toBool();
}

void CriaGrupos(TConexao *servidor)
{
    for (const QString &grupo : {Usuarios, Consulta, Master, Gestor})
        CriaPapelSeFalta(grupo, servidor);
    // The old server-wide owner group hands out no level: with that right an
    // administrator of one installation would change the level of another's
    // logins. Levels change through the login functions alone.
    if (ExistePapel(AdministradoresAntigo, servidor))
        Executa(QStringLiteral("REVOKE ADMIN OPTION FOR %1, %2, %3 FROM %4").arg(Usuarios, Consulta, Master, AdministradoresAntigo),
                {}, servidor);
    // The login functions' owner may create roles. Nobody belongs to it: a
    // member could SET ROLE to it and, with the server's CREATEROLE, change
    // any login of the server or grant itself the server's own roles. Only a
    // superuser's run installs those functions as that role.
    if (!ValorUnico(QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname = :g"), {{QStringLiteral("g"), Gestor}},
                    servidor)
             .toBool())
        Executa(QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(Gestor), {}, servidor);
    QSqlQuery membros = Executa(QStringLiteral("SELECT m.member::regrole::text FROM pg_auth_members m "
                                               "WHERE m.roleid = :g::regrole"),
                                {{QStringLiteral("g"), Gestor}}, servidor);
    QStringList fora;
    while (membros.next())
        fora << membros.value(0).toString();
    for (const QString &membro : fora)
        Executa(QStringLiteral("REVOKE %1 FROM %2").arg(Gestor, membro), {}, servidor);
}

namespace {
QString GrupoDoBanco(const char *prefixo, const QString &banco)
{
    const QString nome = QString::fromLatin1(prefixo) + QLatin1Char('_') + banco.toLower();
    return IdentificadorValido(nome) && nome.size() <= 63 ? nome : QString();
}

// The owner group of the connection's database: its own, or on a database
// not yet moved off it, the old server-wide one; empty outside an
// installation.
QString AdministradoresDoBanco(TConexao *c)
{
    return ValorUnico(QStringLiteral("SELECT ") + QLatin1String(TLogin::GrupoAdministradoresSql), {}, c).toString();
}
} // namespace

QString GrupoLivres(const QString &banco) { return GrupoDoBanco(TLogin::GrupoLivres, banco); }
QString GrupoInstalacao(const QString &banco) { return GrupoDoBanco(PrefixoInstalacao, banco); }
QString GrupoAdministradores(const QString &banco) { return GrupoDoBanco(TLogin::GrupoAdministradores, banco); }

void CriaGruposDoBanco(const QString &banco, TConexao *servidor)
{
    const QString administradores = GrupoAdministradores(banco);
    if (administradores.isEmpty())
        throw EErro(QStringLiteral("O nome do banco %1 é longo demais para os grupos da instalação.").arg(banco));
    CriaPapelSeFalta(administradores, servidor);
    // Administrators act with the users' rights too; they hand out no level
    // (only the login functions do, for this installation's logins).
    Executa(QStringLiteral("GRANT %1, %2, %3 TO %4").arg(Usuarios, Consulta, Master, administradores), {}, servidor);
    const QString livres = GrupoLivres(banco);
    if (!livres.isEmpty()) {
        CriaPapelSeFalta(livres, servidor);
        // The server's functions, run as this database's administrators, keep its members.
        Executa(QStringLiteral("GRANT %1 TO %2 WITH ADMIN OPTION").arg(livres, administradores), {}, servidor);
        if (ExistePapel(AdministradoresAntigo, servidor))
            Executa(QStringLiteral("REVOKE %1 FROM %2").arg(livres, AdministradoresAntigo), {}, servidor);
    }
    // Not handed to the administrators' group: the login functions' owner
    // hands it out, to this installation's logins alone.
    const QString proprios = GrupoInstalacao(banco);
    if (!proprios.isEmpty())
        CriaPapelSeFalta(proprios, servidor);
}

void CriaInstalacao(const QString &banco, const QString &senhaAdministrador, TConexao *servidor)
{
    ExigeIdentificador(banco);
    if (senhaAdministrador.isEmpty())
        throw EErro(QStringLiteral("A senha do administrador não foi informada."));
    CriaGrupos(servidor);
    CriaGruposDoBanco(banco, servidor);
    const QString administradores = GrupoAdministradores(banco);
    if (!ExistePapel(QStringLiteral("sa"), servidor)) {
        // A verifier is not a password: it can go into the statement text.
        const QString verificador = VerificadorScram(senhaAdministrador, servidor);
        Executa(QStringLiteral("CREATE ROLE sa LOGIN PASSWORD '%1' IN ROLE %2").arg(verificador, Usuarios), {}, servidor);
    }
    // The first administrator may make other administrators of this installation.
    Executa(QStringLiteral("GRANT %1 TO sa WITH ADMIN OPTION").arg(administradores), {}, servidor);
    if (!ValorUnico(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = lower(:banco)"), {{QStringLiteral("banco"), banco}},
                    servidor)
             .isValid())
        Executa(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' TEMPLATE template0").arg(banco.toLower(), administradores),
                {}, servidor);
    // The first administrator is a login of every installation made with it.
    const QString proprios = GrupoInstalacao(banco);
    if (!proprios.isEmpty())
        Executa(QStringLiteral("GRANT %1 TO sa").arg(proprios), {}, servidor);
}

namespace {
// A database still owned by the old server-wide group moves to its own
// group (run by a superuser, once the group exists): the database, and as
// its administrators the old group's members that are logins of this
// database (in its own logins' group, with a profile here, "sa", or the
// login that runs the upgrade), each keeping its right to make others.
// The objects follow in AssumePapelAdministrador. The old group's members
// stay in it for the installations not moved yet.
void MudaParaGrupoDoBanco(const QString &administradores, TConexao *c)
{
    if (!ExistePapel(AdministradoresAntigo, c))
        return;
    const QString banco = ValorUnico(QStringLiteral("SELECT current_database()"), {}, c).toString();
    const QString proprios = GrupoInstalacao(banco);
    // The profiles, on a database that has them already.
    const bool perfis = ValorUnico(QStringLiteral("SELECT to_regclass('public.usuarios') IS NOT NULL"), {}, c).toBool();
    QSqlQuery q = Executa(
        QStringLiteral("SELECT L.rolname::text, m.admin_option FROM pg_auth_members m JOIN pg_roles L ON L.oid = m.member "
                       "WHERE m.roleid = :antigo::regrole AND L.rolcanlogin "
                       "AND NOT EXISTS (SELECT 1 FROM pg_auth_members n WHERE n.roleid = :novo::regrole AND n.member = L.oid "
                       "AND (n.admin_option OR NOT m.admin_option)) "
                       "AND (L.rolname IN ('sa', session_user) "
                       "OR EXISTS (SELECT 1 FROM pg_roles G JOIN pg_auth_members p ON p.roleid = G.oid "
                       "WHERE G.rolname = :proprios AND p.member = L.oid)%1)")
            .arg(perfis ? QStringLiteral(" OR EXISTS (SELECT 1 FROM public.Usuarios U "
                                         "WHERE lower(btrim(U.DsUsuario)) = lower(L.rolname))")
                        : QString()),
        {{QStringLiteral("antigo"), AdministradoresAntigo},
         {QStringLiteral("novo"), administradores},
         {QStringLiteral("proprios"), proprios}},
        c);
    QList<std::pair<QString, bool>> membros;
    while (q.next())
        membros.append({q.value(0).toString(), q.value(1).toBool()});
    for (const auto &[login, administra] : membros)
        Executa(QStringLiteral("GRANT %1 TO %2%3")
                    .arg(administradores, ExigeIdentificador(login), administra ? QStringLiteral(" WITH ADMIN OPTION") : QString()),
                {}, c);
    if (ValorUnico(QStringLiteral("SELECT datdba = :antigo::regrole FROM pg_database WHERE datname = current_database()"),
                   {{QStringLiteral("antigo"), AdministradoresAntigo}}, c)
            .toBool())
        Executa(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(ExigeIdentificador(banco), administradores), {}, c);
    Executa(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(banco, AdministradoresAntigo), {}, c);
}
} // namespace

void AssumePapelAdministrador(TConexao *conexao)
{
    const QString Administradores = AdministradoresDoBanco(conexao);
    if (Administradores.isEmpty())
        return;
    if (!TLogin::MembroDoGrupo(qPrintable(Administradores), conexao))
        throw EErro(QStringLiteral("Somente um administrador do sistema pode alterar a estrutura da base de dados."));
    const bool superusuario =
        ValorUnico(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"), {}, conexao).toBool();
    if (superusuario && Administradores != AdministradoresAntigo)
        MudaParaGrupoDoBanco(Administradores, conexao);
    if (ValorUnico(QStringLiteral("SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'public'"), {}, conexao)
            .toString() != Administradores &&
        superusuario)
        Executa(QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(Administradores), {}, conexao);
    // Objects the login itself may give away (its own, or any for a
    // superuser) pass to the group before it acts as the group; what is left
    // is reported by the grants.
    for (const TObjeto &o : ObjetosDoProjeto(Administradores, conexao)) {
        if (o.doGrupo || !o.cedivel)
            continue;
        try {
            Executa(QStringLiteral("ALTER %1 %2 OWNER TO %3").arg(o.tipo, o.nome, Administradores), {}, conexao);
        } catch (const EErro &) {
        }
    }
    Executa(QStringLiteral("SET ROLE %1").arg(ExigeIdentificador(Administradores)), {}, conexao);
}

void DeixaPapelAdministrador(TConexao *conexao) { Executa(QStringLiteral("RESET ROLE"), {}, conexao); }

TPapelAdministrador::~TPapelAdministrador()
{
    try {
        DeixaPapelAdministrador(m_conexao);
    } catch (const EErro &) {
        // Connection gone: nothing to give back.
    }
}

namespace {
// Installations made before level 1 had a group of its own put its users in
// the administrators' group; they move out here (every upgrade, so a login
// made so later by hand moves too). "sa", the maintainer login of the
// setting and the login that runs the upgrade stay.
void SeparaNivelMaster(TConexao *conexao, QStringList &falhas)
{
    if (!ExistePapel(Master, conexao) ||
        !ValorUnico(QStringLiteral("SELECT to_regproc('korvane_gestao.fnseparanivelmaster') IS NOT NULL "
                                   "AND to_regclass('usuarios') IS NOT NULL"),
                    {}, conexao)
             .toBool())
        return;
    try {
        const int movidos =
            ValorUnico(QStringLiteral("SELECT korvane_gestao.fnSeparaNivelMaster(:manutencao, ARRAY(SELECT lower(btrim(DsUsuario)) "
                                      "FROM Usuarios WHERE InContraSenha = 1 AND DsUsuario IS NOT NULL))"),
                       {{QStringLiteral("manutencao"), QSettings().value(QStringLiteral("LoginManutencao")).toString()}},
                       conexao)
                .toInt();
        if (movidos > 0)
            qInfo("%d login(s) de nível 1 saíram do grupo dos administradores", movidos);
    } catch (const EErro &e) {
        falhas << QStringLiteral("SELECT fnSeparaNivelMaster(...) -> %1").arg(e.Mensagem());
    }
}
// The key locks are the writers' alone: a read-only login holding one from
// psql would stall every workstation's saves. The server's lock functions
// belong to its superuser, so only a run by a superuser can narrow them (the
// installation's is); the key draw itself refuses read-only logins anyway.
void ReservaTravasDeChaves(const QString &Administradores, TConexao *conexao)
{
    const QString consulta = QStringLiteral("has_function_privilege(:g, 'pg_catalog.pg_advisory_xact_lock(integer, integer)', "
                                            "'EXECUTE')");
    if (!ValorUnico(QStringLiteral("SELECT ") + consulta, {{QStringLiteral("g"), Consulta}}, conexao).toBool())
        return;
    if (!ValorUnico(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = session_user"), {}, conexao).toBool()) {
        qWarning("As travas de chaves continuam ao alcance dos logins de consulta: rode o upgrade como superusuário.");
        return;
    }
    const QString papel = ValorUnico(QStringLiteral("SELECT current_user::text"), {}, conexao).toString();
    QSqlQuery q = Executa(QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p "
                                         "WHERE p.pronamespace = 'pg_catalog'::regnamespace "
                                         "AND p.proname LIKE 'pg\\_%advisory%lock%' AND p.proname NOT LIKE '%unlock%' "
                                         "ORDER BY 1"),
                          {}, conexao);
    QStringList funcoes;
    while (q.next())
        funcoes << q.value(0).toString();
    Executa(QStringLiteral("RESET ROLE"), {}, conexao);
    try {
        for (const QString &f : funcoes) {
            Executa(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM PUBLIC").arg(f), {}, conexao);
            Executa(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2, %3").arg(f, Usuarios, Administradores), {},
                    conexao);
        }
    } catch (...) {
        Executa(QStringLiteral("SET ROLE %1").arg(ExigeIdentificador(papel)), {}, conexao);
        throw;
    }
    Executa(QStringLiteral("SET ROLE %1").arg(ExigeIdentificador(papel)), {}, conexao);
}
} // namespace

QStringList ConcedeDireitos(TConexao *conexao)
{
    QStringList falhas;
    // A database outside an installation (no groups at all) is left alone.
    const QString Administradores = AdministradoresDoBanco(conexao);
    if (Administradores.isEmpty())
        return falhas;
    for (const QString &grupo : {Usuarios, Consulta})
        if (!ExistePapel(grupo, conexao))
            falhas << QStringLiteral("O grupo %1 não existe no servidor: execute \"korvane-admin instala\" como "
                                     "superusuário.").arg(grupo);
    if (!falhas.isEmpty())
        return falhas;
    auto tenta = [&](const QString &sql) {
        try {
            Executa(sql, {}, conexao);
            return true;
        } catch (const EErro &e) {
            falhas << QStringLiteral("%1 -> %2").arg(sql, e.Mensagem());
            return false;
        }
    };

    const QString banco = ValorUnico(QStringLiteral("SELECT current_database()"), {}, conexao).toString();
    ExigeIdentificador(banco);
    tenta(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(banco));
    tenta(QStringLiteral("REVOKE ALL ON SCHEMA public FROM PUBLIC"));
    tenta(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1, %2").arg(Usuarios, Consulta));

    const QVector<TObjeto> objetos = ObjetosDoProjeto(Administradores, conexao);

    // Ownership: normally everything is the group's already. The login
    // functions' owner keeps to a schema of its own (025_logins.sql), so it
    // gets nothing in this one.
    if (ExistePapel(Gestor, conexao))
        tenta(QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(Gestor));
    for (const TObjeto &o : objetos)
        if (!o.doGrupo)
            tenta(QStringLiteral("ALTER %1 %2 OWNER TO %3").arg(o.tipo, o.nome, Administradores));

    // One statement per kind of right for the whole schema; when it fails the
    // same right goes object by object, so each object that refuses it is
    // reported and the others still get it.
    auto concede = [&](const QString &modelo, const QString &classe, const QString &alvo) {
        const QString plural = classe == QLatin1String("ROUTINE") ? QStringLiteral("ROUTINES")
                             : classe == QLatin1String("SEQUENCE") ? QStringLiteral("SEQUENCES")
                                                                   : QStringLiteral("TABLES");
        try {
            Executa(modelo.arg(QStringLiteral("ALL %1 IN SCHEMA public").arg(plural), alvo), {}, conexao);
            return;
        } catch (const EErro &) {
        }
        for (const TObjeto &o : objetos)
            if (o.classe == classe)
                tenta(modelo.arg(QStringLiteral("%1 %2").arg(classe, o.nome), alvo));
    };
    const QString todos = QStringLiteral("PUBLIC, %1, %2").arg(Usuarios, Consulta);
    const QString grupos = QStringLiteral("%1, %2").arg(Usuarios, Consulta);
    concede(QStringLiteral("REVOKE ALL ON %1 FROM %2"), QStringLiteral("TABLE"), todos);
    concede(QStringLiteral("GRANT SELECT ON %1 TO %2"), QStringLiteral("TABLE"), grupos);
    concede(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO %2"), QStringLiteral("TABLE"), Usuarios);
    concede(QStringLiteral("REVOKE ALL ON %1 FROM %2"), QStringLiteral("SEQUENCE"), todos);
    concede(QStringLiteral("GRANT USAGE, SELECT ON %1 TO %2"), QStringLiteral("SEQUENCE"), Usuarios);
    concede(QStringLiteral("GRANT SELECT ON %1 TO %2"), QStringLiteral("SEQUENCE"), Consulta);
    concede(QStringLiteral("REVOKE ALL ON %1 FROM %2"), QStringLiteral("ROUTINE"), todos);
    concede(QStringLiteral("GRANT EXECUTE ON %1 TO %2"), QStringLiteral("ROUTINE"), grupos);

    for (const TObjeto &o : objetos) {
        const QString nome = o.nome.toLower();
        if (o.classe == QLatin1String("TABLE") && TabelasProtegidas.contains(nome))
            tenta(QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON TABLE %1 FROM %2").arg(o.nome, Usuarios));
        else if (o.classe == QLatin1String("TABLE") && nome == TabelaPreferencias)
            tenta(QStringLiteral("GRANT INSERT, UPDATE ON TABLE %1 TO %2").arg(o.nome, Consulta));
        else if (o.classe == QLatin1String("ROUTINE") && FuncoesDeAtualizacao.contains(NomeRotina(nome)))
            tenta(QStringLiteral("REVOKE ALL ON ROUTINE %1 FROM %2").arg(o.nome, Consulta));
    }
    // Level 1 writes the configuration row; it neither owns nor alters the schema.
    if (ExistePapel(Master, conexao) && ValorUnico(QStringLiteral("SELECT to_regclass('config') IS NOT NULL"), {}, conexao).toBool())
        tenta(QStringLiteral("GRANT INSERT, UPDATE ON TABLE config TO %1").arg(Master));

    for (const auto &[tabela, secretas] : ColunasSecretas) {
        const QString nome = QLatin1String(tabela);
        QSqlQuery q = Executa(QStringLiteral("SELECT attname::text FROM pg_attribute WHERE attrelid = to_regclass(:t) "
                                             "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                              {{QStringLiteral("t"), nome}}, conexao);
        QStringList legiveis;
        while (q.next())
            if (!secretas.contains(q.value(0).toString()))
                legiveis << ExigeIdentificador(q.value(0).toString());
        if (legiveis.isEmpty())
            continue;
        // Revoking the table's right takes every column's with it.
        tenta(QStringLiteral("REVOKE SELECT ON TABLE %1 FROM %2").arg(nome, grupos));
        tenta(QStringLiteral("GRANT SELECT (%1) ON TABLE %2 TO %3").arg(legiveis.join(QStringLiteral(", ")), nome, grupos));
    }

    // What a later run creates starts with the same rights; this pass then
    // narrows the protected tables again.
    const QString padrao = QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public ").arg(Administradores);
    tenta(padrao + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(grupos));
    tenta(padrao + QStringLiteral("GRANT INSERT, UPDATE, DELETE ON TABLES TO %1").arg(Usuarios));
    tenta(padrao + QStringLiteral("GRANT USAGE, SELECT ON SEQUENCES TO %1").arg(Usuarios));
    tenta(padrao + QStringLiteral("GRANT EXECUTE ON ROUTINES TO %1").arg(grupos));
    tenta(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 REVOKE EXECUTE ON ROUTINES FROM PUBLIC").arg(Administradores));
    // Logins made or renamed outside the profile window join or leave the
    // untied logins' group here.
    // The groups are the server's: with a group of the database's own logins,
    // only its members connect, so a login of another installation on the
    // same server (or an administrator of one) stays out. The pass above
    // gathered them, so the logins of an older installation move over.
    const bool sincronizados =
        ValorUnico(QStringLiteral("SELECT to_regproc('fnsincronizavinculados') IS NOT NULL"), {}, conexao).toBool() &&
        tenta(QStringLiteral("SELECT fnSincronizaVinculados()"));
    const QString proprios = GrupoInstalacao(banco);
    if (sincronizados && !proprios.isEmpty() && ExistePapel(proprios, conexao) &&
        ValorUnico(QStringLiteral("SELECT fnAdmissaoInstalada()"), {}, conexao).toBool()) {
        // Temporary tables stay the groups' right: without CONNECT it reaches nothing.
        tenta(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM %2, %3").arg(banco, Usuarios, Consulta));
        tenta(QStringLiteral("GRANT TEMPORARY ON DATABASE %1 TO %2, %3").arg(banco, Usuarios, Consulta));
        // The old server-wide owner group would let every installation's
        // administrators in; a database's own group lets in its own.
        if (Administradores == AdministradoresAntigo)
            tenta(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM %2").arg(banco, Administradores));
        else
            tenta(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(banco, Administradores));
        tenta(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(banco, proprios));
    } else {
        tenta(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2, %3").arg(banco, Usuarios, Consulta));
    }
    SeparaNivelMaster(conexao, falhas);
    try {
        ReservaTravasDeChaves(Administradores, conexao);
    } catch (const EErro &e) {
        falhas << QStringLiteral("Travas de chaves -> %1").arg(e.Mensagem());
    }
    return falhas;
}
