-- The sales agent the session's login is tied to (Usuarios.CdRepresentante,
-- by the login name), or NULL when it is tied to none. Administrators are
-- never tied. The one rule every policy, list and mass function asks; it runs
-- with its owner's rights so that the answer does not depend on what the
-- caller may read. It only reads, and a parallel worker runs as the same
-- session login: marked safe there, so the statements of every login that
-- the order and client rules touch may still be planned in parallel.
CREATE OR REPLACE FUNCTION fnRepresentanteSessao()
RETURNS INTEGER
LANGUAGE plpgsql
STABLE
PARALLEL SAFE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_representante INTEGER;
BEGIN
    -- The profile first: a login tied to no agent needs no administrators' check.
    v_representante := (SELECT NULLIF(U.CdRepresentante, 0) FROM Usuarios U
                         WHERE lower(btrim(U.DsUsuario)) = lower(session_user::TEXT)
                         ORDER BY U.CdUsuario LIMIT 1);
    IF v_representante IS NULL OR fnAdministradorInstalacao() THEN
        RETURN NULL;
    END IF;
    RETURN v_representante;
END
$$;
go

-- The profile key (Usuarios.CdUsuario) of the session's login; NULL without one.
CREATE OR REPLACE FUNCTION fnUsuarioSessao()
RETURNS INTEGER
LANGUAGE sql
STABLE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    SELECT U.CdUsuario FROM Usuarios U
     WHERE lower(btrim(U.DsUsuario)) = lower(session_user::TEXT)
     ORDER BY U.CdUsuario LIMIT 1
$$;
go

-- Refuses a login tied to a sales agent: for the functions that change the
-- rows of every agent at once.
CREATE OR REPLACE FUNCTION fnRecusaVinculado()
RETURNS VOID
LANGUAGE plpgsql
STABLE
SET search_path = public, pg_temp
AS $$
BEGIN
    IF fnRepresentanteSessao() IS NOT NULL THEN
        RAISE EXCEPTION 'Usuário vinculado a um vendedor não pode executar esta rotina.' USING ERRCODE = '42501';
    END IF;
END
$$;
go

-- The stored (encrypted) mail passwords a session sends with: its login's own
-- account and the installation's SMTP account. No group reads those columns;
-- only logins that may work (levels 0 and 1) get them, and only these two.
CREATE OR REPLACE FUNCTION fnSenhasEnvio(
    OUT DsSenhaEmail TEXT,
    OUT DsSenhaSmtp TEXT)
LANGUAGE plpgsql
STABLE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(session_user, 'korvane_usuarios', 'MEMBER') THEN
        RAISE EXCEPTION 'Usuário sem permissão para enviar e-mails.' USING ERRCODE = '42501';
    END IF;
    SELECT U.DsSenhaEmail INTO DsSenhaEmail FROM Usuarios U
     WHERE lower(btrim(U.DsUsuario)) = lower(session_user::TEXT)
     ORDER BY U.CdUsuario LIMIT 1;
    SELECT C.DsSenhaSmtp INTO DsSenhaSmtp FROM Config C ORDER BY C.CdConfiguracao LIMIT 1;
END
$$;
go

-- A group of this database named after it (roles are the server's,
-- profiles each database's): the prefix, '_' and the database's name; NULL
-- when the server has none.
CREATE OR REPLACE FUNCTION fnGrupoDoBanco(p_prefixo TEXT)
RETURNS TEXT
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT R.rolname::TEXT FROM pg_roles R
     WHERE R.rolname = p_prefixo || '_' || lower(current_database()) AND NOT R.rolcanlogin
$$;
go

-- The group of this database's logins tied to no sales agent.
CREATE OR REPLACE FUNCTION fnGrupoLivres()
RETURNS TEXT
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT fnGrupoDoBanco('korvane_livres')
$$;
go

-- The group of this database's own logins; only it may connect here.
CREATE OR REPLACE FUNCTION fnGrupoInstalacao()
RETURNS TEXT
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT fnGrupoDoBanco('korvane_logins')
$$;
go

-- Whether fnAdmiteLogin (025) is there as the login functions' owner, the
-- one role that may hand out the group of this database's own logins.
CREATE OR REPLACE FUNCTION fnAdmissaoInstalada()
RETURNS BOOLEAN
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM pg_proc P JOIN pg_namespace N ON N.oid = P.pronamespace
                    WHERE P.proname = 'fnadmitelogin' AND N.nspname = 'korvane_gestao'
                      AND P.proowner::regrole::TEXT = 'korvane_gestor_logins'
                      AND N.nspowner::regrole::TEXT = 'korvane_gestor_logins')
$$;
go

-- Names are compared as fnRepresentanteSessao compares them (both sides in
-- lower case), so a role whose name has capitals meets the same tie.
-- Keeps that group in step with the profiles: a working or read-only login
-- whose profile names no sales agent belongs to it, a tied one leaves it. Row
-- security spares the group's members the tie's rule; a login outside it
-- meets the rule, which costs it only time when it is tied to nobody.
-- A working or read-only login with a profile here (and, on a full pass, the
-- login that runs it) joins this database's own logins; only those are
-- looked at for the untied group, so another installation's logins on the
-- same server get neither.
-- Without p_login every login is looked at. Only an administrator's run
-- admits logins (the profiles are written by administrators alone).
CREATE OR REPLACE FUNCTION fnSincronizaVinculados(p_login TEXT DEFAULT NULL)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_grupo TEXT := fnGrupoLivres();
    v_proprios TEXT := fnGrupoInstalacao();
    r RECORD;
BEGIN
    IF v_proprios IS NOT NULL AND fnAdmissaoInstalada() AND fnAdministradorInstalacao() THEN
        FOR r IN
            SELECT L.rolname FROM pg_roles L
             WHERE L.rolcanlogin AND NOT L.rolsuper
               AND (p_login IS NULL OR lower(L.rolname) = lower(btrim(p_login)))
               AND (pg_has_role(L.oid, 'korvane_usuarios', 'MEMBER') OR pg_has_role(L.oid, 'korvane_consulta', 'MEMBER'))
               AND (EXISTS (SELECT 1 FROM Usuarios U WHERE lower(btrim(U.DsUsuario)) = lower(L.rolname))
                    OR (p_login IS NULL AND L.rolname = session_user))
               AND NOT EXISTS (SELECT 1 FROM pg_auth_members m
                                WHERE m.roleid = v_proprios::regrole AND m.member = L.oid)
        LOOP
            EXECUTE 'SELECT korvane_gestao.fnAdmiteLogin($1)' USING r.rolname;
        END LOOP;
    END IF;
    IF v_grupo IS NULL THEN
        RETURN;
    END IF;
    FOR r IN
        SELECT L.rolname,
               NOT EXISTS (SELECT 1 FROM Usuarios U
                            WHERE lower(btrim(U.DsUsuario)) = lower(L.rolname) AND COALESCE(U.CdRepresentante, 0) <> 0)
                   AND (pg_has_role(L.oid, 'korvane_usuarios', 'MEMBER')
                        OR pg_has_role(L.oid, 'korvane_consulta', 'MEMBER')) AS Livre,
               EXISTS (SELECT 1 FROM pg_auth_members m
                        WHERE m.roleid = v_grupo::regrole AND m.member = L.oid) AS Membro,
               v_proprios IS NULL OR pg_has_role(L.oid, v_proprios, 'MEMBER') AS Proprio
          FROM pg_roles L
         WHERE L.rolcanlogin AND NOT L.rolsuper
           AND (p_login IS NULL OR lower(L.rolname) = lower(btrim(p_login)))
           AND (v_proprios IS NULL OR pg_has_role(L.oid, v_proprios, 'MEMBER')
                OR EXISTS (SELECT 1 FROM pg_auth_members m
                            WHERE m.roleid = v_grupo::regrole AND m.member = L.oid))
    LOOP
        IF r.Livre AND r.Proprio AND NOT r.Membro THEN
            EXECUTE format('GRANT %I TO %I', v_grupo, r.rolname);
        ELSIF r.Membro AND NOT (r.Livre AND r.Proprio) THEN
            EXECUTE format('REVOKE %I FROM %I', v_grupo, r.rolname);
        END IF;
    END LOOP;
END
$$;
go

CREATE OR REPLACE FUNCTION fnUsuariosVinculados()
RETURNS TRIGGER
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM fnSincronizaVinculados(OLD.DsUsuario);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM fnSincronizaVinculados(NEW.DsUsuario);
    END IF;
    RETURN NULL;
END
$$;
go
