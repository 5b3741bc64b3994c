-- Server logins of the users, kept in step with their profiles (Usuarios).
-- A login acts with the rights of its groups:
--   korvane_administradores  the built-in administrator logins ("sa" and the
--                            installation's maintainer login): own the schema
--                            and manage the logins;
--   korvane_usuarios         levels 0 and 1, the daily work;
--   korvane_master           level 1 beside korvane_usuarios: what level 1
--                            may write beyond level 0 (the configuration row);
--   korvane_consulta         levels 2 and 3, read only.
-- The functions that create, drop and re-password logins or move them between
-- groups run as korvane_gestor_logins, a group that may create roles, and
-- only for the administrators' group. Each checks the name against a strict
-- pattern, quotes it with format('%I') and refuses superuser, replication
-- and bypass-RLS roles and roles outside the groups. Passwords arrive as
-- SCRAM verifiers made by the client's libpq, never in clear. Each runs in
-- the caller's transaction, so the profile row and the login are written
-- or undone together.

CREATE OR REPLACE FUNCTION fnExigeAdministradorSistema()
RETURNS VOID
LANGUAGE plpgsql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(session_user, 'korvane_administradores', 'MEMBER') THEN
        RAISE EXCEPTION 'Somente o administrador do sistema pode gerenciar usuários e senhas.' USING ERRCODE = '42501';
    END IF;
END
$$;
go

-- A login name the user management accepts: lower case letters, digits and
-- "_", starting with a letter, at most 20 characters (the profile's column),
-- and none of the server's or the installation's own names.
CREATE OR REPLACE FUNCTION fnNomeLoginValido(p_login TEXT)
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
$$;
go

-- A password as the server stores it: "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>".
CREATE OR REPLACE FUNCTION fnExigeVerificador(p_verificador TEXT)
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
$$;
go

-- An existing login the user management may act on: an ordinary user's or
-- a read-only one's, never an administrator's, the caller's own or a role
-- with the server's special attributes.
CREATE OR REPLACE FUNCTION fnConfereLoginGerido(p_login TEXT)
RETURNS BOOLEAN
LANGUAGE plpgsql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_papel RECORD;
BEGIN
    PERFORM public.fnNomeLoginValido(p_login);
    SELECT oid, rolcanlogin, rolsuper, rolreplication, rolbypassrls, rolcreaterole, rolcreatedb
      INTO v_papel FROM pg_roles WHERE rolname = p_login;
    IF NOT FOUND THEN
        RETURN FALSE;
    END IF;
    IF NOT v_papel.rolcanlogin OR v_papel.rolsuper OR v_papel.rolreplication OR v_papel.rolbypassrls
       OR v_papel.rolcreaterole OR v_papel.rolcreatedb THEN
        RAISE EXCEPTION 'O login % não é gerenciado pelo sistema.', p_login USING ERRCODE = '42501';
    END IF;
    IF pg_has_role(v_papel.oid, 'korvane_administradores', 'MEMBER') OR p_login = session_user::TEXT THEN
        RAISE EXCEPTION 'O login % é de um administrador do sistema: não é alterado por aqui.', p_login
            USING ERRCODE = '42501';
    END IF;
    IF NOT (pg_has_role(v_papel.oid, 'korvane_usuarios', 'MEMBER')
            OR pg_has_role(v_papel.oid, 'korvane_consulta', 'MEMBER')) THEN
        RAISE EXCEPTION 'O login % não pertence aos grupos do sistema.', p_login USING ERRCODE = '42501';
    END IF;
    RETURN TRUE;
END
$$;
go

-- The groups of a level: 0 users; 1 users and master; 2 and 3 read only.
-- Never the administrators' group.
CREATE OR REPLACE FUNCTION fnAplicaNivelLogin(p_login TEXT, p_nivel INTEGER)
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
$$;
go

-- Installs one of the functions that create, drop and re-password logins.
-- They belong to korvane_gestor_logins, the one role that may create roles,
-- which no login of the installation may become (no SET ROLE to it). So only
-- a run by a superuser replaces them, acting as that role; another run
-- leaves them as they are and says so.
CREATE OR REPLACE FUNCTION fnInstalaFuncaoDeLogin(p_nome TEXT, p_definicao TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
AS $$
DECLARE
    v_antes TEXT := current_user;
    v_funcao TEXT;
    v_dono TEXT := (SELECT P.proowner::regrole::TEXT FROM pg_proc P
                     WHERE P.proname = lower(p_nome) AND P.pronamespace = 'public'::regnamespace LIMIT 1);
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvane_gestor_logins') THEN
        EXECUTE p_definicao;
    ELSIF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
        EXECUTE 'GRANT USAGE, CREATE ON SCHEMA public TO korvane_gestor_logins';
        SET ROLE korvane_gestor_logins;
        BEGIN
            EXECUTE p_definicao;
            -- As their owner: run by the administrators alone.
            FOR v_funcao IN
                SELECT P.oid::regprocedure::TEXT FROM pg_proc P
                 WHERE P.proname = lower(p_nome) AND P.pronamespace = 'public'::regnamespace
            LOOP
                EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', v_funcao);
                EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO korvane_administradores', v_funcao);
            END LOOP;
        EXCEPTION WHEN OTHERS THEN
            EXECUTE format('SET ROLE %I', v_antes);
            RAISE;
        END;
        EXECUTE format('SET ROLE %I', v_antes);
    ELSIF v_dono IS NULL OR v_dono <> 'korvane_gestor_logins' THEN
        EXECUTE p_definicao;
    ELSE
        RAISE NOTICE 'A função % só é atualizada por um superusuário (korvane-admin upgrade).', p_nome;
    END IF;
END
$$;
go

-- A new login of the level; p_verificador NULL makes a login without a
-- password, authenticated by the server's own methods (pg_hba.conf).
SELECT fnInstalaFuncaoDeLogin('fncrialogin', $def$
CREATE OR REPLACE FUNCTION fnCriaLogin(p_login TEXT, p_verificador TEXT, p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM public.fnExigeAdministradorSistema();
    PERFORM public.fnNomeLoginValido(p_login);
    IF p_nivel IS NULL OR p_nivel NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'Nível de usuário inválido: %.', p_nivel USING ERRCODE = '22023';
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_login) THEN
        RAISE EXCEPTION 'O login % já existe no servidor.', p_login USING ERRCODE = '42710';
    END IF;
    IF p_verificador IS NULL THEN
        EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS', p_login);
    ELSE
        EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %L',
                       p_login, public.fnExigeVerificador(p_verificador));
    END IF;
    PERFORM public.fnAplicaNivelLogin(p_login, p_nivel);
    -- Only this database's own logins connect to it.
    IF public.fnGrupoInstalacao() IS NOT NULL THEN
        EXECUTE format('GRANT %I TO %I', public.fnGrupoInstalacao(), p_login);
    END IF;
END
$$
$def$);
go

-- Makes a working or read-only login one of this database's own (the group
-- that may connect here); the profiles' sync calls it.
SELECT fnInstalaFuncaoDeLogin('fnadmitelogin', $def$
CREATE OR REPLACE FUNCTION fnAdmiteLogin(p_login TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_grupo TEXT := public.fnGrupoInstalacao();
BEGIN
    IF v_grupo IS NULL OR NOT EXISTS (
        SELECT 1 FROM pg_roles L
         WHERE L.rolname = p_login AND L.rolcanlogin AND NOT L.rolsuper AND NOT L.rolcreaterole
           AND NOT L.rolreplication AND NOT L.rolbypassrls
           AND (pg_has_role(L.oid, 'korvane_usuarios', 'MEMBER') OR pg_has_role(L.oid, 'korvane_consulta', 'MEMBER'))) THEN
        RETURN;
    END IF;
    EXECUTE format('GRANT %I TO %I', v_grupo, p_login);
END
$$
$def$);
go

-- Drops a user's login; false when the server has no such login (the
-- profile may still go).
SELECT fnInstalaFuncaoDeLogin('fnexcluilogin', $def$
CREATE OR REPLACE FUNCTION fnExcluiLogin(p_login TEXT)
RETURNS BOOLEAN
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM public.fnExigeAdministradorSistema();
    IF NOT public.fnConfereLoginGerido(p_login) THEN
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
CREATE OR REPLACE FUNCTION fnSenhaLogin(p_login TEXT, p_verificador TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM public.fnExigeAdministradorSistema();
    IF NOT public.fnConfereLoginGerido(p_login) THEN
        RAISE EXCEPTION 'Login % não encontrado no servidor.', p_login USING ERRCODE = '42704';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', p_login, public.fnExigeVerificador(p_verificador));
END
$$
$def$);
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
    EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, public.fnExigeVerificador(p_verificador));
END
$$;
go

-- An administrator moves a user's login to the groups of a level.
SELECT fnInstalaFuncaoDeLogin('fnnivellogin', $def$
CREATE OR REPLACE FUNCTION fnNivelLogin(p_login TEXT, p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM public.fnExigeAdministradorSistema();
    IF NOT public.fnConfereLoginGerido(p_login) THEN
        RAISE EXCEPTION 'Login % não encontrado no servidor.', p_login USING ERRCODE = '42704';
    END IF;
    PERFORM public.fnAplicaNivelLogin(p_login, p_nivel);
END
$$
$def$);
go

-- Installations made before level 1 had a group of its own put level-1
-- users in the administrators' group. Those logins (a level-1 profile in
-- this database, not "sa", not the maintainer login, not the caller) move
-- to the users' and master groups.
SELECT fnInstalaFuncaoDeLogin('fnseparanivelmaster', $def$
CREATE OR REPLACE FUNCTION fnSeparaNivelMaster(p_manutencao TEXT, p_perfis TEXT[])
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    r RECORD;
    v_movidos INTEGER := 0;
BEGIN
    PERFORM public.fnExigeAdministradorSistema();
    FOR r IN
        SELECT L.rolname::TEXT AS rolname FROM pg_roles L
          JOIN pg_auth_members m ON m.member = L.oid AND m.roleid = 'korvane_administradores'::regrole
         WHERE L.rolcanlogin AND NOT L.rolsuper AND NOT L.rolcreaterole
           AND L.rolname <> 'sa' AND L.rolname <> session_user
           AND L.rolname <> lower(btrim(COALESCE(p_manutencao, '')))
           AND L.rolname = ANY (p_perfis)
    LOOP
        EXECUTE format('REVOKE korvane_administradores FROM %I', r.rolname);
        PERFORM public.fnAplicaNivelLogin(r.rolname, 1);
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
    PERFORM public.fnExigeAdministradorSistema();
    PERFORM public.fnNivelLogin(v_login, p_nivel);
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
