-- The group of this database's administrators: its own
-- (korvane_administradores_<database>), or on a database not yet moved to
-- one, the old server-wide group; NULL outside an installation.
-- Every row rule of a login that is not a superuser asks this through
-- fnAdministradorInstalacao, so neither carries a search_path of its own
-- (changing it per call is most of their cost, and it keeps the caller from
-- inlining them): instead every name, operators and types included, is
-- qualified, so no schema or search_path of the caller changes what they read.
CREATE OR REPLACE FUNCTION public.fnGrupoAdministradores()
RETURNS pg_catalog.text
LANGUAGE sql
STABLE
PARALLEL SAFE
AS $$
    SELECT COALESCE((SELECT R.rolname::pg_catalog.text FROM pg_catalog.pg_roles R
                      WHERE NOT R.rolcanlogin
                        AND R.rolname OPERATOR(pg_catalog.=)
                            ('korvane_administradores_'::pg_catalog.text
                             OPERATOR(pg_catalog.||) pg_catalog.lower(pg_catalog.current_database()::pg_catalog.text))),
                    (SELECT R.rolname::pg_catalog.text FROM pg_catalog.pg_roles R
                      WHERE R.rolname OPERATOR(pg_catalog.=) 'korvane_administradores'::pg_catalog.name))
$$;
go

-- Whether the session's login administers this installation. A single
-- expression with qualified names: the planner writes it into the caller.
CREATE OR REPLACE FUNCTION public.fnAdministradorInstalacao()
RETURNS pg_catalog.bool
LANGUAGE sql
STABLE
PARALLEL SAFE
AS $$
    SELECT COALESCE(pg_catalog.pg_has_role(SESSION_USER, public.fnGrupoAdministradores(), 'MEMBER'::pg_catalog.text), FALSE)
$$;
go

-- A column of one of the system's tables, as the catalogue names it; raises
-- when there is none. Names come from the callers' code, never from input,
-- but are checked and quoted all the same.
CREATE OR REPLACE FUNCTION fnColunaDoSistema(
    p_tabela TEXT,
    p_coluna TEXT,
    OUT Tabela TEXT,
    OUT Coluna TEXT,
    OUT Tipo REGTYPE)
LANGUAGE plpgsql
STABLE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_oid OID;
BEGIN
    SELECT C.oid, C.relname INTO v_oid, Tabela
      FROM pg_class C JOIN pg_namespace N ON N.oid = C.relnamespace
     WHERE N.nspname = 'public' AND C.relkind IN ('r', 'p') AND C.relname = lower(btrim(p_tabela));
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Tabela % não encontrada.', p_tabela USING ERRCODE = '42P01';
    END IF;
    SELECT A.attname, A.atttypid INTO Coluna, Tipo FROM pg_attribute A
     WHERE A.attrelid = v_oid AND A.attnum > 0 AND NOT A.attisdropped AND A.attname = lower(btrim(p_coluna));
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Coluna % de % não encontrada.', p_coluna, p_tabela USING ERRCODE = '42703';
    END IF;
    -- The caller's own right to read the column, as for any query of its own.
    IF NOT has_column_privilege(session_user, v_oid, Coluna, 'SELECT') THEN
        RAISE EXCEPTION 'Usuário sem permissão para ler %.', p_tabela USING ERRCODE = '42501';
    END IF;
END
$$;
go

-- The one key draw of the system: the largest key plus one over every row of
-- the table, whatever rows the caller's tie lets it see (it runs with its
-- owner's rights), under the table's transaction-scoped key lock. With
-- p_colunapai the largest within one parent row (the items of an order).
-- Only logins that may write draw and lock; without p_trava only the number
-- is read, for showing it while the row is typed.
-- The caller must be able to read the key column itself; names are checked
-- against the catalogue and quoted, never run as given.
CREATE OR REPLACE FUNCTION fnProximoCodigo(
    p_tabela TEXT,
    p_coluna TEXT,
    p_colunapai TEXT DEFAULT NULL,
    p_pai BIGINT DEFAULT NULL,
    p_trava BOOLEAN DEFAULT TRUE)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v RECORD;
    v_pai TEXT;
    v_maior BIGINT;
BEGIN
    SELECT * INTO v FROM fnColunaDoSistema(p_tabela, p_coluna);
    IF v.Tipo NOT IN ('smallint'::REGTYPE, 'integer'::REGTYPE, 'bigint'::REGTYPE, 'numeric'::REGTYPE) THEN
        RAISE EXCEPTION 'A coluna % de % não é um código numérico.', p_coluna, p_tabela USING ERRCODE = '42804';
    END IF;
    IF p_colunapai IS NOT NULL THEN
        SELECT C.Coluna INTO v_pai FROM fnColunaDoSistema(p_tabela, p_colunapai) C;
    END IF;
    IF p_trava THEN
        IF fnGrupoAdministradores() IS NOT NULL
           AND NOT (pg_has_role(session_user, 'korvane_usuarios', 'MEMBER') OR fnAdministradorInstalacao()) THEN
            RAISE EXCEPTION 'Usuário sem permissão para incluir, alterar ou excluir.' USING ERRCODE = '42501';
        END IF;
        PERFORM pg_advisory_xact_lock(20160905, hashtext(lower(btrim(p_tabela))));
    END IF;
    IF v_pai IS NULL THEN
        EXECUTE format('SELECT MAX(%I) FROM %I', v.Coluna, v.Tabela) INTO v_maior;
    ELSE
        EXECUTE format('SELECT MAX(%I) FROM %I WHERE %I = $1', v.Coluna, v.Tabela, v_pai) INTO v_maior USING p_pai;
    END IF;
    IF COALESCE(v_maior, 0) >= 2147483647 THEN
        RAISE EXCEPTION 'Não foi possível obter o próximo código de %.', p_tabela USING ERRCODE = '22003';
    END IF;
    RETURN COALESCE(v_maior, 0) + 1;
END
$$;
go

-- How many rows of a table name a key in a column, as the current user
-- sees them.
CREATE OR REPLACE FUNCTION fnContaLinhas(p_tabela TEXT, p_coluna TEXT, p_chave BIGINT)
RETURNS BIGINT
LANGUAGE plpgsql
STABLE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n BIGINT;
    r RECORD;
BEGIN
    SELECT * INTO r FROM fnColunaDoSistema(p_tabela, p_coluna);
    EXECUTE format('SELECT COUNT(*) FROM %I WHERE %I = $1', r.Tabela, r.Coluna) INTO v_n USING p_chave;
    RETURN v_n;
END
$$;
go

-- The same count over every row (the owner's view): a deletion compares it
-- with what the caller sees, so a row another agent's tie hides from the
-- caller still refuses the deletion instead of being left naming a key that
-- no longer exists.
CREATE OR REPLACE FUNCTION fnContaDependentes(p_tabela TEXT, p_coluna TEXT, p_chave BIGINT)
RETURNS BIGINT
LANGUAGE sql
STABLE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    SELECT fnContaLinhas(p_tabela, p_coluna, p_chave)
$$;
go

-- Refuses a deletion when rows the caller's tie hides name the record.
CREATE OR REPLACE FUNCTION fnExigeDependentesVisiveis(p_tabela TEXT, p_coluna TEXT, p_chave BIGINT, p_mensagem TEXT)
RETURNS VOID
LANGUAGE plpgsql
STABLE
SET search_path = public, pg_temp
AS $$
BEGIN
    IF fnContaDependentes(p_tabela, p_coluna, p_chave) > fnContaLinhas(p_tabela, p_coluna, p_chave) THEN
        RAISE EXCEPTION '%', p_mensagem USING ERRCODE = '23503';
    END IF;
END
$$;
go
