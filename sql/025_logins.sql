-- Server logins of the users, kept in step with their profiles (Usuarios).
-- A login acts with the rights of its groups:
--   korvane_administradores_<database>  the installation's built-in
--                            administrator logins ("sa" and the maintainer
--                            login): own its database and schema and manage
--                            its logins;
--   korvane_logins_<database>  the installation's other logins: only they
--                            (and its administrators) connect to it;
--   korvane_usuarios         levels 0 and 1, the daily work;
--   korvane_master           level 1 beside korvane_usuarios: what level 1
--                            may write beyond level 0 (the configuration row);
--   korvane_consulta         levels 2 and 3, read only.
-- The functions that create, drop and re-password logins or move them between
-- groups run as korvane_gestor_logins, a role that may create roles and that
-- no login may become. They and everything they call live in the schema
-- korvane_gestao, which that role owns: the administrators own the public
-- schema and could replace anything in it, and what a definer function
-- calls runs with the definer's powers. Every one checks its caller and its
-- target through fnConfereLoginGerido: the caller administers this
-- installation, the target is one of this installation's logins and of no
-- other's, never an administrator, the caller or a role with the server's
-- special attributes. Names are checked against a strict pattern and quoted
-- with format('%I'). Passwords arrive as SCRAM verifiers made by the
-- client's libpq, never in clear. Each runs in the caller's transaction, so
-- the profile row and the login are written or undone together.

-- Installs one function of the login management in korvane_gestao. Only a
-- superuser's run (korvane-admin upgrade) installs them as their owner;
-- another run leaves them as they are and says so. A schema of that name
-- the owner does not hold is dropped first: whatever another role put in it
-- could be called with the owner's powers. Outside an installation (no
-- owner role) they are made as the role that runs the scripts.
CREATE OR REPLACE FUNCTION fnInstalaFuncaoDeLogin(p_nome TEXT, p_definicao TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
AS $$
DECLARE
    v_antes TEXT := current_user;
    v_dono TEXT := (SELECT N.nspowner::regrole::TEXT FROM pg_namespace N WHERE N.nspname = 'korvane_gestao');
    v_administradores TEXT := public.fnGrupoAdministradores();
    v_funcao TEXT;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvane_gestor_logins') THEN
        CREATE SCHEMA IF NOT EXISTS korvane_gestao;
        EXECUTE p_definicao;
    ELSIF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
        RESET ROLE;
        BEGIN
            IF v_dono IS DISTINCT FROM 'korvane_gestor_logins' THEN
                DROP SCHEMA IF EXISTS korvane_gestao CASCADE;
                CREATE SCHEMA korvane_gestao AUTHORIZATION korvane_gestor_logins;
                REVOKE ALL ON SCHEMA korvane_gestao FROM PUBLIC;
            END IF;
            SET ROLE korvane_gestor_logins;
            EXECUTE p_definicao;
            -- As their owner: run by this installation's administrators
            -- alone; the verifier check by every working login too
            -- (fnSenhaPropria).
            IF v_administradores IS NOT NULL THEN
                EXECUTE format('GRANT USAGE ON SCHEMA korvane_gestao TO %I', v_administradores);
            END IF;
            FOR v_funcao IN
                SELECT P.oid::regprocedure::TEXT FROM pg_proc P
                 WHERE P.proname = lower(p_nome) AND P.pronamespace = 'korvane_gestao'::regnamespace
            LOOP
                EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', v_funcao);
                IF v_administradores IS NOT NULL THEN
                    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', v_funcao, v_administradores);
                END IF;
                IF lower(p_nome) = 'fnexigeverificador' THEN
                    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO korvane_usuarios, korvane_consulta', v_funcao);
                    GRANT USAGE ON SCHEMA korvane_gestao TO korvane_usuarios, korvane_consulta;
                END IF;
            END LOOP;
        EXCEPTION WHEN OTHERS THEN
            EXECUTE format('SET ROLE %I', v_antes);
            RAISE;
        END;
        EXECUTE format('SET ROLE %I', v_antes);
    ELSE
        RAISE NOTICE 'A função % só é instalada ou atualizada por um superusuário (korvane-admin upgrade).', p_nome;
    END IF;
END
$$;
go

-- The group of this database's administrators (fnGrupoAdministradores in
-- the public schema, kept here so that nothing the administrators own is
-- called with the owner's powers).
SELECT fnInstalaFuncaoDeLogin('fngrupoadministradores', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnGrupoAdministradores()
RETURNS TEXT
LANGUAGE sql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT COALESCE((SELECT R.rolname::TEXT FROM pg_roles R
                      WHERE NOT R.rolcanlogin AND R.rolname = 'korvane_administradores_' || lower(current_database())),
                    (SELECT R.rolname::TEXT FROM pg_roles R WHERE R.rolname = 'korvane_administradores'))
$$
$def$);
go

-- The group of this database's own logins (korvane_logins_<database>);
-- NULL without one.
SELECT fnInstalaFuncaoDeLogin('fngrupoinstalacao', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnGrupoInstalacao()
RETURNS TEXT
LANGUAGE sql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT R.rolname::TEXT FROM pg_roles R
     WHERE NOT R.rolcanlogin AND R.rolname = 'korvane_logins_' || lower(current_database())
$$
$def$);
go

-- The session's login administers this installation (a superuser does).
SELECT fnInstalaFuncaoDeLogin('fnexigeadministradorsistema', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnExigeAdministradorSistema()
RETURNS VOID
LANGUAGE plpgsql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT COALESCE(pg_has_role(session_user, korvane_gestao.fnGrupoAdministradores(), 'MEMBER'), FALSE) THEN
        RAISE EXCEPTION 'Somente o administrador do sistema pode gerenciar usuários e senhas.' USING ERRCODE = '42501';
    END IF;
END
$$
$def$);
go

-- A login name the user management accepts: lower case letters, digits and
-- "_", starting with a letter, at most 20 characters (the profile's column),
-- and none of the server's or the installation's own names.
SELECT fnInstalaFuncaoDeLogin('fnnomeloginvalido', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnNomeLoginValido(p_login TEXT)
RETURNS TEXT
LANGUAGE plpgsql
IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_login IS NULL OR p_login !~ '^[a-z][a-z0-9_]{0,19}$'
       OR p_login LIKE 'pg\_%' OR p_login LIKE 'korvane\_%'
       OR p_login IN ('public', 'postgres', 'none', 'all') THEN
        RAISE EXCEPTION 'Nome de login inválido: use até 20 letras minúsculas, números e "_", começando por uma letra.'
            USING ERRCODE = '22023';
    END IF;
    RETURN p_login;
END
$$
$def$);
go

-- A password as the server stores it: "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>".
SELECT fnInstalaFuncaoDeLogin('fnexigeverificador', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnExigeVerificador(p_verificador TEXT)
RETURNS TEXT
LANGUAGE plpgsql
IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_verificador IS NULL
       OR p_verificador !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/]+=*\$[A-Za-z0-9+/]+=*:[A-Za-z0-9+/]+=*$' THEN
        RAISE EXCEPTION 'A senha deve chegar ao servidor como verificador SCRAM, nunca em texto claro.'
            USING ERRCODE = '22023';
    END IF;
    RETURN p_verificador;
END
$$
$def$);
go

-- The one check of every login function: the caller administers this
-- installation and the name is valid; then, by p_modo,
--   'novo'      no role has the name yet;
--   'gerido'    an existing login this installation manages: an ordinary
--               user's or a read-only one's, one of this installation's own
--               logins and of no other installation's, never an
--               administrator's (of any installation), the caller's own or a
--               role with the server's special attributes (refused in
--               words); FALSE when no role has the name;
--   'admissao'  a working or read-only login, with a name the management
--               gives, that may become one of this installation's own:
--               FALSE (nothing said) for anything else,
--               and for a login of another installation unless a
--               superuser's upgrade brings the logins of an older server
--               over.
SELECT fnInstalaFuncaoDeLogin('fnconferelogingerido', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnConfereLoginGerido(p_login TEXT, p_modo TEXT DEFAULT 'gerido')
RETURNS BOOLEAN
LANGUAGE plpgsql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_papel RECORD;
    v_administradores TEXT := korvane_gestao.fnGrupoAdministradores();
    v_proprios TEXT := korvane_gestao.fnGrupoInstalacao();
    v_especial BOOLEAN;
    v_administrador BOOLEAN;
    v_outra BOOLEAN;
BEGIN
    PERFORM korvane_gestao.fnExigeAdministradorSistema();
    IF p_modo NOT IN ('novo', 'gerido', 'admissao') THEN
        RAISE EXCEPTION 'Verificação de login desconhecida: %.', p_modo USING ERRCODE = '22023';
    END IF;
    -- A login made by hand with a name the management would not give stays
    -- out of this installation, and the profile's write goes on.
    IF p_modo = 'admissao' AND (p_login IS NULL OR p_login !~ '^[a-z][a-z0-9_]{0,19}$') THEN
        RETURN FALSE;
    END IF;
    PERFORM korvane_gestao.fnNomeLoginValido(p_login);
    SELECT oid, rolname INTO v_papel FROM pg_roles WHERE rolname = p_login;
    IF NOT FOUND THEN
        RETURN FALSE;
    END IF;
    IF p_modo = 'novo' THEN
        RAISE EXCEPTION 'O login % já existe no servidor.', p_login USING ERRCODE = '42710';
    END IF;
    SELECT NOT R.rolcanlogin OR R.rolsuper OR R.rolreplication OR R.rolbypassrls OR R.rolcreaterole OR R.rolcreatedb
      INTO v_especial FROM pg_roles R WHERE R.oid = v_papel.oid;
    v_administrador := EXISTS (SELECT 1 FROM pg_roles G
                                WHERE (G.rolname = 'korvane_administradores' OR G.rolname LIKE 'korvane\_administradores\_%')
                                  AND NOT G.rolcanlogin AND pg_has_role(v_papel.oid, G.oid, 'MEMBER'));
    -- Another installation's own groups: its logins', its untied logins'.
    v_outra := EXISTS (SELECT 1 FROM pg_roles G
                        WHERE (G.rolname LIKE 'korvane\_logins\_%' OR G.rolname LIKE 'korvane\_livres\_%')
                          AND G.rolname NOT IN (COALESCE(v_proprios, ''), 'korvane_livres_' || lower(current_database()))
                          AND NOT G.rolcanlogin AND pg_has_role(v_papel.oid, G.oid, 'MEMBER'));
    IF p_modo = 'admissao' THEN
        RETURN NOT v_especial AND NOT v_administrador AND p_login <> session_user::TEXT
               AND (pg_has_role(v_papel.oid, 'korvane_usuarios', 'MEMBER')
                    OR pg_has_role(v_papel.oid, 'korvane_consulta', 'MEMBER'))
               AND (NOT v_outra OR (SELECT rolsuper FROM pg_roles WHERE rolname = session_user));
    END IF;
    IF v_especial THEN
        RAISE EXCEPTION 'O login % não é gerenciado pelo sistema.', p_login USING ERRCODE = '42501';
    END IF;
    IF v_administrador OR p_login = session_user::TEXT THEN
        RAISE EXCEPTION 'O login % é de um administrador do sistema: não é alterado por aqui.', p_login
            USING ERRCODE = '42501';
    END IF;
    IF NOT (pg_has_role(v_papel.oid, 'korvane_usuarios', 'MEMBER')
            OR pg_has_role(v_papel.oid, 'korvane_consulta', 'MEMBER')) THEN
        RAISE EXCEPTION 'O login % não pertence aos grupos do sistema.', p_login USING ERRCODE = '42501';
    END IF;
    IF (v_proprios IS NOT NULL AND NOT pg_has_role(v_papel.oid, v_proprios, 'MEMBER')) OR v_outra THEN
        RAISE EXCEPTION 'O login % não é só desta instalação: não é alterado por aqui.', p_login USING ERRCODE = '42501';
    END IF;
    RETURN TRUE;
END
$$
$def$);
go

-- The groups of a level: 0 users; 1 users and master; 2 and 3 read only.
-- Never the administrators' group.
SELECT fnInstalaFuncaoDeLogin('fnaplicanivellogin', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnAplicaNivelLogin(p_login TEXT, p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_grupo TEXT;
    v_quer BOOLEAN;
    v_tem BOOLEAN;
BEGIN
    IF p_nivel IS NULL OR p_nivel NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'Nível de usuário inválido: %.', p_nivel USING ERRCODE = '22023';
    END IF;
    FOR v_grupo IN SELECT g FROM unnest(ARRAY['korvane_usuarios', 'korvane_master', 'korvane_consulta']) AS g LOOP
        v_quer := CASE v_grupo
                      WHEN 'korvane_usuarios' THEN p_nivel IN (0, 1)
                      WHEN 'korvane_master' THEN p_nivel = 1
                      ELSE p_nivel IN (2, 3)
                  END;
        v_tem := EXISTS (SELECT 1 FROM pg_auth_members m
                          WHERE m.roleid = v_grupo::regrole AND m.member = p_login::regrole);
        IF v_quer AND NOT v_tem THEN
            EXECUTE format('GRANT %I TO %I', v_grupo, p_login);
        ELSIF v_tem AND NOT v_quer THEN
            EXECUTE format('REVOKE %I FROM %I', v_grupo, p_login);
        END IF;
    END LOOP;
END
$$
$def$);
go

-- A new login of the level, one of this installation's own; p_verificador
-- NULL makes a login without a password, authenticated by the server's own
-- methods (pg_hba.conf).
SELECT fnInstalaFuncaoDeLogin('fncrialogin', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnCriaLogin(p_login TEXT, p_verificador TEXT, p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_proprios TEXT := korvane_gestao.fnGrupoInstalacao();
BEGIN
    PERFORM korvane_gestao.fnConfereLoginGerido(p_login, 'novo');
    IF p_nivel IS NULL OR p_nivel NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'Nível de usuário inválido: %.', p_nivel USING ERRCODE = '22023';
    END IF;
    IF p_verificador IS NULL THEN
        EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS', p_login);
    ELSE
        EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %L',
                       p_login, korvane_gestao.fnExigeVerificador(p_verificador));
    END IF;
    PERFORM korvane_gestao.fnAplicaNivelLogin(p_login, p_nivel);
    -- Only this database's own logins connect to it.
    IF v_proprios IS NOT NULL THEN
        EXECUTE format('GRANT %I TO %I', v_proprios, p_login);
    END IF;
END
$$
$def$);
go

-- Makes a working or read-only login one of this database's own (the group
-- that may connect here); the profiles' sync calls it. FALSE when the login
-- may not be (fnConfereLoginGerido, 'admissao').
SELECT fnInstalaFuncaoDeLogin('fnadmitelogin', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnAdmiteLogin(p_login TEXT)
RETURNS BOOLEAN
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_proprios TEXT := korvane_gestao.fnGrupoInstalacao();
BEGIN
    IF v_proprios IS NULL OR NOT korvane_gestao.fnConfereLoginGerido(p_login, 'admissao') THEN
        RETURN FALSE;
    END IF;
    EXECUTE format('GRANT %I TO %I', v_proprios, p_login);
    RETURN TRUE;
END
$$
$def$);
go

-- Drops a user's login; false when the server has no such login (the
-- profile may still go).
SELECT fnInstalaFuncaoDeLogin('fnexcluilogin', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnExcluiLogin(p_login TEXT)
RETURNS BOOLEAN
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT korvane_gestao.fnConfereLoginGerido(p_login) THEN
        RETURN FALSE;
    END IF;
    EXECUTE format('DROP ROLE %I', p_login);
    RETURN TRUE;
END
$$
$def$);
go

-- An administrator sets a user's password.
SELECT fnInstalaFuncaoDeLogin('fnsenhalogin', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnSenhaLogin(p_login TEXT, p_verificador TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT korvane_gestao.fnConfereLoginGerido(p_login) THEN
        RAISE EXCEPTION 'Login % não encontrado no servidor.', p_login USING ERRCODE = '42704';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', p_login, korvane_gestao.fnExigeVerificador(p_verificador));
END
$$
$def$);
go

-- An administrator moves a user's login to the groups of a level.
SELECT fnInstalaFuncaoDeLogin('fnnivellogin', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnNivelLogin(p_login TEXT, p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT korvane_gestao.fnConfereLoginGerido(p_login) THEN
        RAISE EXCEPTION 'Login % não encontrado no servidor.', p_login USING ERRCODE = '42704';
    END IF;
    PERFORM korvane_gestao.fnAplicaNivelLogin(p_login, p_nivel);
END
$$
$def$);
go

-- Installations made before level 1 had a group of its own put level-1
-- users in the administrators' group. Those logins (a level-1 profile in
-- this database, not "sa", not the maintainer login, not the caller) move
-- out of this installation's administrators' group to the users' and
-- master groups, staying logins of this installation.
SELECT fnInstalaFuncaoDeLogin('fnseparanivelmaster', $def$
CREATE OR REPLACE FUNCTION korvane_gestao.fnSeparaNivelMaster(p_manutencao TEXT, p_perfis TEXT[])
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    r RECORD;
    v_administradores TEXT := korvane_gestao.fnGrupoAdministradores();
    v_proprios TEXT := korvane_gestao.fnGrupoInstalacao();
    v_movidos INTEGER := 0;
BEGIN
    PERFORM korvane_gestao.fnExigeAdministradorSistema();
    FOR r IN
        SELECT L.rolname::TEXT AS rolname FROM pg_roles L
          JOIN pg_auth_members m ON m.member = L.oid AND m.roleid = v_administradores::regrole
         WHERE L.rolcanlogin AND NOT L.rolsuper AND NOT L.rolcreaterole
           AND L.rolname <> 'sa' AND L.rolname <> session_user
           AND L.rolname <> lower(btrim(COALESCE(p_manutencao, '')))
           AND L.rolname = ANY (p_perfis)
    LOOP
        EXECUTE format('REVOKE %I FROM %I', v_administradores, r.rolname);
        PERFORM korvane_gestao.fnAplicaNivelLogin(r.rolname, 1);
        IF v_proprios IS NOT NULL THEN
            EXECUTE format('GRANT %I TO %I', v_proprios, r.rolname);
        END IF;
        v_movidos := v_movidos + 1;
    END LOOP;
    RETURN v_movidos;
END
$$
$def$);
go

-- Only the installation's scripts install them.
DROP FUNCTION fnInstalaFuncaoDeLogin(TEXT, TEXT);
go

-- The login functions and their checks once lived in the public schema,
-- where the administrators own everything; they go once the schema of their
-- own holds them.
DO $$
DECLARE
    v_funcao TEXT;
BEGIN
    IF to_regproc('korvane_gestao.fncrialogin') IS NULL THEN
        RETURN;
    END IF;
    FOR v_funcao IN
        SELECT P.oid::regprocedure::TEXT FROM pg_proc P
         WHERE P.pronamespace = 'public'::regnamespace
           AND P.proname IN ('fncrialogin', 'fnadmitelogin', 'fnexcluilogin', 'fnsenhalogin', 'fnnivellogin',
                             'fnseparanivelmaster', 'fnexigeadministradorsistema', 'fnnomeloginvalido',
                             'fnexigeverificador', 'fnconferelogingerido', 'fnaplicanivellogin')
    LOOP
        EXECUTE format('DROP FUNCTION %s', v_funcao);
    END LOOP;
END
$$;
go

-- A login sets its own password (the caller proves the old one first by
-- logging in with it). Runs with the caller's rights: the server lets a role
-- change its own password and no other.
CREATE OR REPLACE FUNCTION fnSenhaPropria(p_verificador TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF current_user <> session_user THEN
        RAISE EXCEPTION 'A senha é trocada pelo próprio login.' USING ERRCODE = '42501';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, korvane_gestao.fnExigeVerificador(p_verificador));
END
$$;
go

-- Kept for scripts: moves a login to a level and records it in its profile.
CREATE OR REPLACE FUNCTION SPDefineNivelUsuario(
    p_dsusuario TEXT,
    p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_login TEXT := lower(btrim(p_dsusuario));
BEGIN
    -- The login function checks the caller and the login.
    PERFORM korvane_gestao.fnNivelLogin(v_login, p_nivel);
    UPDATE Usuarios SET InContraSenha = p_nivel,
                        DtAlteracao = LOCALTIMESTAMP(0),
                        DsUsuarioAlteracao = left(session_user::text, 50)
     WHERE lower(btrim(DsUsuario)) = v_login;
END
$$;
go

-- Per-screen restrictions of one user (written by administrators only).
CREATE OR REPLACE FUNCTION SPBloquearTodosAcessos(p_cdusuario INTEGER)
RETURNS VOID
LANGUAGE sql
VOLATILE
SET search_path = public, pg_temp
AS $$
    INSERT INTO RestricoesTela (CdUsuario, CdTela, InAcessar, InIncluir, InAlterar, InExcluir, InConsultar,
                                InImprimir, InOutras)
    SELECT p_cdusuario, T.CdTela, 0, 0, 0, 0, 0, 0, 0 FROM Telas T
     WHERE p_cdusuario > 0
       AND NOT EXISTS (SELECT 1 FROM RestricoesTela R WHERE R.CdUsuario = p_cdusuario AND R.CdTela = T.CdTela)
$$;
go

CREATE OR REPLACE FUNCTION SPLiberarTodosAcessos(p_cdusuario INTEGER)
RETURNS VOID
LANGUAGE sql
VOLATILE
SET search_path = public, pg_temp
AS $$
    DELETE FROM RestricoesTela WHERE CdUsuario = p_cdusuario
$$;
go

-- 0: the destination ends with the source's restrictions; 1: the source's
-- that the destination lacks are added.
CREATE OR REPLACE FUNCTION SPClonarAcessos(p_cdusuario INTEGER, p_cdusuarioorigem INTEGER, p_inparametros INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    IF p_cdusuario IS NULL OR p_cdusuario <= 0 OR p_cdusuarioorigem IS NULL OR p_cdusuario = p_cdusuarioorigem THEN
        RAISE EXCEPTION 'Usuários de origem e destino inválidos.' USING ERRCODE = '22023';
    END IF;
    IF COALESCE(p_inparametros, 0) = 0 THEN
        DELETE FROM RestricoesTela WHERE CdUsuario = p_cdusuario;
    END IF;
    INSERT INTO RestricoesTela (CdUsuario, CdTela, InAcessar, InIncluir, InAlterar, InExcluir, InConsultar,
                                InImprimir, InOutras)
    SELECT p_cdusuario, O.CdTela, O.InAcessar, O.InIncluir, O.InAlterar, O.InExcluir, O.InConsultar,
           O.InImprimir, O.InOutras
      FROM RestricoesTela O
     WHERE O.CdUsuario = p_cdusuarioorigem
       AND NOT EXISTS (SELECT 1 FROM RestricoesTela D WHERE D.CdUsuario = p_cdusuario AND D.CdTela = O.CdTela);
END
$$;
go

-- The profile and what hangs on it: its restrictions, its remembered sort
-- columns, its alerts and messages; works keep their rows without the user.
CREATE OR REPLACE FUNCTION SPExcluirUsuarios(p_cdusuario INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    DELETE FROM RestricoesTela WHERE CdUsuario = p_cdusuario;
    DELETE FROM UsuariosTelas WHERE CdUsuario = p_cdusuario;
    IF to_regclass('alertas') IS NOT NULL THEN
        DELETE FROM Alertas WHERE CdUsuarioOrigem = p_cdusuario OR CdUsuarioDestino = p_cdusuario;
    END IF;
    IF to_regclass('recados') IS NOT NULL THEN
        DELETE FROM Recados WHERE CdUsuarioOrigem = p_cdusuario;
    END IF;
    IF to_regclass('obras') IS NOT NULL THEN
        UPDATE Obras SET CdResponsavel1 = NULLIF(CdResponsavel1, p_cdusuario),
                         CdResponsavel2 = NULLIF(CdResponsavel2, p_cdusuario),
                         CdResponsavel3 = NULLIF(CdResponsavel3, p_cdusuario),
                         CdComprador = NULLIF(CdComprador, p_cdusuario)
         WHERE p_cdusuario IN (CdResponsavel1, CdResponsavel2, CdResponsavel3, CdComprador);
    END IF;
    DELETE FROM Usuarios WHERE CdUsuario = p_cdusuario;
END
$$;
go

-- No copy of a login's password is kept in the profile.
DO $$
BEGIN
    IF to_regclass('usuarios') IS NOT NULL THEN
        UPDATE Usuarios SET DsSenha = NULL WHERE DsSenha IS NOT NULL;
    END IF;
END
$$;
go
