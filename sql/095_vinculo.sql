-- Row security: a login tied to a sales agent (fnRepresentanteSessao) reads
-- and writes only that agent's clients and orders, and the rows of those
-- orders through their order. Writes that name another agent are refused.
--
-- The rule applies to every login; the database's untied logins' group
-- (fnGrupoLivres, kept in step with the profiles by fnSincronizaVinculados,
-- in the same transaction as a profile's change) and the administrators also
-- meet a policy that is always
-- true, which the planner folds the rule into, so their searches keep their
-- indexes. The tie is read once per statement (a scalar subquery).
DO $$
BEGIN
    IF to_regclass('usuarios') IS NOT NULL THEN
        DROP TRIGGER IF EXISTS tUsuariosVinculados ON Usuarios;
        CREATE TRIGGER tUsuariosVinculados AFTER INSERT OR DELETE OR UPDATE OF DsUsuario, CdRepresentante ON Usuarios
            FOR EACH ROW EXECUTE FUNCTION fnUsuariosVinculados();
    END IF;
END
$$;
go

CREATE OR REPLACE FUNCTION fnPoliticaVinculo(p_tabela TEXT, p_regra TEXT)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_livres TEXT := 'korvane_administradores' || COALESCE(', ' || quote_ident(fnGrupoLivres()), '');
    v_tabela REGCLASS := to_regclass(p_tabela);
BEGIN
    IF v_tabela IS NULL
       OR NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvane_administradores') THEN
        RETURN;
    END IF;
    -- A table that already holds these two policies, and no other, is left
    -- alone: the statements below lock it against its readers (and once
    -- deadlocked with one). The rule's text is kept as pVinculo's comment.
    IF EXISTS (SELECT 1 FROM pg_class WHERE oid = v_tabela AND relrowsecurity)
       AND (SELECT count(*) FROM pg_policy WHERE polrelid = v_tabela) = 2
       AND EXISTS (SELECT 1 FROM pg_policy P
                    WHERE P.polrelid = v_tabela AND P.polname = 'plivres' AND P.polcmd = '*' AND P.polpermissive
                      AND pg_get_expr(P.polqual, P.polrelid) = 'true'
                      AND pg_get_expr(P.polwithcheck, P.polrelid) = 'true'
                      AND ARRAY(SELECT unnest(P.polroles) ORDER BY 1)
                          = ARRAY(SELECT R.oid FROM pg_roles R
                                   WHERE R.rolname IN ('korvane_administradores', fnGrupoLivres()) ORDER BY 1))
       AND EXISTS (SELECT 1 FROM pg_policy P
                    WHERE P.polrelid = v_tabela AND P.polname = 'pvinculo' AND P.polcmd = '*' AND P.polpermissive
                      AND P.polroles = '{0}' AND obj_description(P.oid, 'pg_policy') = p_regra) THEN
        RETURN;
    END IF;
    EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', p_tabela);
    EXECUTE format('DROP POLICY IF EXISTS pLivres ON %I', p_tabela);
    EXECUTE format('DROP POLICY IF EXISTS pVinculo ON %I', p_tabela);
    EXECUTE format('CREATE POLICY pLivres ON %I TO %s USING (TRUE) WITH CHECK (TRUE)', p_tabela, v_livres);
    EXECUTE format('CREATE POLICY pVinculo ON %I USING (%s) WITH CHECK (%s)', p_tabela, p_regra, p_regra);
    EXECUTE format('COMMENT ON POLICY pVinculo ON %I IS %L', p_tabela, p_regra);
END
$$;
go

SELECT fnPoliticaVinculo(T, 'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
                            'ELSE CdRepresentante = (SELECT fnRepresentanteSessao()) END')
  FROM unnest(ARRAY['clientes', 'pedidos']) AS T;
go

-- The rows of an order follow their order: visible and writable only when the
-- order is.
SELECT fnPoliticaVinculo(T, format('CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
                                   'ELSE EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdPedido = %I.CdPedido) END', T))
  FROM unnest(ARRAY['itensped', 'parcpedi', 'pedaux', 'gradepedido', 'entregasitensped', 'parcelasentrega',
                    'pedidoscomissoes', 'itenspedinsumos', 'pedidosinsumos', 'pedidosvariaveis', 'faturaspedido',
                    'itensfaturaspedido', 'grupospedido', 'bdicabpedidos', 'ibdipedidos']) AS T;
go

-- A screen's remembered sort order is its login's own: everyone reads the
-- rows, each login writes only its own (administrators any).
-- Left alone when already in place, as fnPoliticaVinculo does.
DO $$
DECLARE
    v_regra CONSTANT TEXT := 'CdUsuario = (SELECT fnUsuarioSessao()) '
                             'OR pg_has_role(session_user, ''korvane_administradores'', ''MEMBER'')';
    v_tabela REGCLASS := to_regclass('usuariostelas');
BEGIN
    IF v_tabela IS NULL
       OR (EXISTS (SELECT 1 FROM pg_class WHERE oid = v_tabela AND relrowsecurity)
           AND (SELECT count(*) FROM pg_policy WHERE polrelid = v_tabela) = 2
           AND EXISTS (SELECT 1 FROM pg_policy P
                        WHERE P.polrelid = v_tabela AND P.polname = 'pleitura' AND P.polcmd = 'r' AND P.polpermissive
                          AND P.polroles = '{0}' AND pg_get_expr(P.polqual, P.polrelid) = 'true')
           AND EXISTS (SELECT 1 FROM pg_policy P
                        WHERE P.polrelid = v_tabela AND P.polname = 'ppropriologin' AND P.polcmd = '*'
                          AND P.polpermissive AND P.polroles = '{0}'
                          AND obj_description(P.oid, 'pg_policy') = v_regra)) THEN
        RETURN;
    END IF;
    ALTER TABLE UsuariosTelas ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS pLeitura ON UsuariosTelas;
    DROP POLICY IF EXISTS pProprioLogin ON UsuariosTelas;
    CREATE POLICY pLeitura ON UsuariosTelas FOR SELECT USING (TRUE);
    EXECUTE format('CREATE POLICY pProprioLogin ON UsuariosTelas FOR ALL USING (%s) WITH CHECK (%s)', v_regra, v_regra);
    EXECUTE format('COMMENT ON POLICY pProprioLogin ON UsuariosTelas IS %L', v_regra);
END
$$;
go
