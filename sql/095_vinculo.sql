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
        CREATE OR REPLACE TRIGGER tUsuariosVinculados AFTER INSERT OR DELETE OR UPDATE OF DsUsuario, CdRepresentante ON Usuarios
            FOR EACH ROW EXECUTE FUNCTION fnUsuariosVinculados();
    END IF;
END
$$;
go

-- The old form took one rule for reading and writing; the one below may take
-- a narrower rule for writing, and two forms side by side would make every
-- two-argument call ambiguous.
DROP FUNCTION IF EXISTS fnPoliticaVinculo(TEXT, TEXT)
go

-- Lays the tie's rule on a table: pLivres for the database's administrators
-- and untied logins' group (always true), and for everybody else either
-- pVinculo with p_regra for every command or, when p_escrita is given,
-- pLeitura with p_regra for reading and pInclusao, pAlteracao and pExclusao
-- with p_escrita for writing. The narrower rule for writing never reaches a
-- read: read policies are OR'ed, and a read under both rules could no
-- longer use the index of the agent's column.
CREATE OR REPLACE FUNCTION fnPoliticaVinculo(p_tabela TEXT, p_regra TEXT, p_escrita TEXT DEFAULT NULL)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_administradores TEXT := fnGrupoAdministradores();
    v_livres TEXT := quote_ident(v_administradores) || COALESCE(', ' || quote_ident(fnGrupoLivres()), '');
    v_tabela REGCLASS := to_regclass(p_tabela);
    v_comando TEXT;
    v_nome TEXT;
    v_usa TEXT;
    v_confere TEXT;
BEGIN
    IF v_tabela IS NULL OR v_administradores IS NULL THEN
        RETURN;
    END IF;
    -- Only what differs is changed: each statement below locks the table
    -- against its readers (and once deadlocked with one). A rule's text is
    -- kept as its policy's comment.
    IF NOT EXISTS (SELECT 1 FROM pg_class WHERE oid = v_tabela AND relrowsecurity) THEN
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', p_tabela);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_policy P
                    WHERE P.polrelid = v_tabela AND P.polname = 'plivres' AND P.polcmd = '*' AND P.polpermissive
                      AND pg_get_expr(P.polqual, P.polrelid) = 'true'
                      AND pg_get_expr(P.polwithcheck, P.polrelid) = 'true'
                      AND ARRAY(SELECT unnest(P.polroles) ORDER BY 1)
                          = ARRAY(SELECT R.oid FROM pg_roles R
                                   WHERE R.rolname IN (v_administradores, fnGrupoLivres()) ORDER BY 1)) THEN
        EXECUTE format('DROP POLICY IF EXISTS pLivres ON %I', p_tabela);
        EXECUTE format('CREATE POLICY pLivres ON %I TO %s USING (TRUE) WITH CHECK (TRUE)', p_tabela, v_livres);
    END IF;
    -- Each policy of the table's form, by name, command and rule; the
    -- other form's are dropped.
    FOR v_nome, v_comando, v_usa, v_confere IN
        SELECT * FROM (VALUES
            ('pvinculo', 'ALL', p_regra, p_regra),
            ('pleitura', 'SELECT', p_regra, NULL),
            ('pinclusao', 'INSERT', NULL, p_escrita),
            ('palteracao', 'UPDATE', p_escrita, p_escrita),
            ('pexclusao', 'DELETE', p_escrita, NULL)) AS F (Nome, Comando, Usa, Confere)
    LOOP
        IF (p_escrita IS NULL) <> (v_nome = 'pvinculo') THEN
            IF EXISTS (SELECT 1 FROM pg_policy P WHERE P.polrelid = v_tabela AND P.polname = v_nome) THEN
                EXECUTE format('DROP POLICY %I ON %I', v_nome, p_tabela);
            END IF;
        ELSIF NOT EXISTS (SELECT 1 FROM pg_policy P
                           WHERE P.polrelid = v_tabela AND P.polname = v_nome AND P.polpermissive
                             AND P.polcmd = CASE v_comando WHEN 'ALL' THEN '*' WHEN 'SELECT' THEN 'r' WHEN 'INSERT' THEN 'a'
                                                           WHEN 'UPDATE' THEN 'w' ELSE 'd' END
                             AND P.polroles = '{0}'
                             AND obj_description(P.oid, 'pg_policy') = COALESCE(v_usa, v_confere)) THEN
            EXECUTE format('DROP POLICY IF EXISTS %I ON %I', v_nome, p_tabela);
            EXECUTE format('CREATE POLICY %I ON %I FOR %s', v_nome, p_tabela, v_comando)
                    || COALESCE(' USING (' || v_usa || ')', '') || COALESCE(' WITH CHECK (' || v_confere || ')', '');
            EXECUTE format('COMMENT ON POLICY %I ON %I IS %L', v_nome, p_tabela, COALESCE(v_usa, v_confere));
        END IF;
    END LOOP;
END
$$;
go

SELECT fnPoliticaVinculo(T, 'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
                            'ELSE CdRepresentante = (SELECT fnRepresentanteSessao()) END')
  FROM unnest(ARRAY['clientes', 'pedidos']) AS T;
go

-- The one list of the tie: every table whose rows belong to a client, an
-- order, a title, a contact person or a sales agent, with each column that
-- names one. A row is seen and written by a tied login only when every row
-- it names is (a column left empty names nothing), so the rows around a
-- client or an order follow it as the order's own rows follow their order.
-- Clients and orders (their agent's) and titles (100_titulos.sql) have rules
-- of their own; fnVinculoIsentas gives the tables left out and why. A table
-- added to the schema with such a column belongs in one of the two lists
-- (a test walks the catalogue).
CREATE OR REPLACE FUNCTION fnVinculoTabelas()
RETURNS TABLE (Tabela TEXT, Coluna TEXT, Pai TEXT)
LANGUAGE sql
IMMUTABLE
SET search_path = public, pg_temp
AS $$
    VALUES
        -- the order's own rows
        ('itensped', 'cdpedido', 'pedidos'), ('parcpedi', 'cdpedido', 'pedidos'), ('parcpedi', 'cdcliente', 'clientes'),
        ('pedaux', 'cdpedido', 'pedidos'), ('pedaux', 'cdclienteentrega', 'clientes'),
        ('pedaux', 'cdclientecobranca', 'clientes'), ('gradepedido', 'cdpedido', 'pedidos'),
        ('entregasitensped', 'cdpedido', 'pedidos'), ('parcelasentrega', 'cdpedido', 'pedidos'),
        ('pedidoscomissoes', 'cdpedido', 'pedidos'), ('itenspedinsumos', 'cdpedido', 'pedidos'),
        ('pedidosinsumos', 'cdpedido', 'pedidos'), ('pedidosvariaveis', 'cdpedido', 'pedidos'),
        ('faturaspedido', 'cdpedido', 'pedidos'), ('itensfaturaspedido', 'cdpedido', 'pedidos'),
        ('itensfaturaspedido', 'cdcliente', 'clientes'), ('grupospedido', 'cdpedido', 'pedidos'),
        ('bdicabpedidos', 'cdpedido', 'pedidos'), ('ibdipedidos', 'cdpedido', 'pedidos'),
        -- rows an order brings about: commission postings, purchases, stock
        ('contacorrentefornecedores', 'cdpedido', 'pedidos'), ('cotacoescompra', 'cdpedido', 'pedidos'),
        ('pedidoscompra', 'cdpedido', 'pedidos'), ('ipedidoscompra', 'cdpedido', 'pedidos'),
        ('pedidoscompravariaveis', 'cdpedido', 'pedidos'), ('inecessidades', 'cdpedido', 'pedidos'),
        ('ientrada', 'cdpedido', 'pedidos'), ('isaida', 'cdpedido', 'pedidos'),
        -- the client's own rows
        ('clieativ', 'cdcliente', 'clientes'), ('clientesforneced', 'cdcliente', 'clientes'),
        ('clientesespecies', 'cdcliente', 'clientes'), ('historicoclientes', 'cdcliente', 'clientes'),
        ('obras', 'cdcliente', 'clientes'), ('orcamentos', 'cdcliente', 'clientes'),
        ('ordensservico', 'cdcliente', 'clientes'), ('processos', 'cdcliente', 'clientes'),
        ('projetos', 'cdcliente', 'clientes'), ('veiculos', 'cdcliente', 'clientes'),
        ('notasfiscais', 'cdcliente', 'clientes'), ('entradas', 'cdcliente', 'clientes'),
        ('saidas', 'cdcliente', 'clientes'), ('adiantamentos', 'cdcliente', 'clientes'),
        -- contacts, goals and commission rules of a client or of an agent
        ('pessoas', 'cdcliente', 'clientes'), ('pessoas', 'cdrepresentante', 'represen'),
        ('pdetails', 'cdpessoa', 'pessoas'),
        ('metas', 'cdcliente', 'clientes'), ('metas', 'cdrepresentante', 'represen'),
        ('configcomissao', 'cdcliente', 'clientes'), ('configcomissao', 'cdrepresentante', 'represen'),
        -- the title's own rows
        ('baixas', 'cdtitulo', 'titulos'), ('titulosobras', 'cdtitulo', 'titulos'),
        ('notastitulos', 'cdtitulo', 'titulos')
$$;
go

-- Tables that name a client, an order, a title or an agent and stay outside
-- the tie, with the reason.
CREATE OR REPLACE FUNCTION fnVinculoIsentas()
RETURNS TABLE (Tabela TEXT, Motivo TEXT)
LANGUAGE sql
IMMUTABLE
SET search_path = public, pg_temp
AS $$
    VALUES
        ('represen', 'the agents themselves: every login picks an agent by name'),
        ('regirepr', 'the regions an agent serves: registry data of the agents'),
        ('usuarios', 'the profiles: only administrators write them; the tie is read from them'),
        ('fornecedores', 'CdClienteEntrega is a represented firm''s default, cleared when the client goes'),
        ('vendasmensais', 'sums of orders by their agent: read under the orders'' own rule (116_vendas_mensais.sql)'),
        ('vendasmensaisclientes', 'the same sums by client: read under the orders'' own rule (116_vendas_mensais.sql)'),
        ('vendasmensaispendentes', 'the sums'' work rows inside a writing transaction: only the server''s triggers touch them')
$$;
go

-- The rule of one table of the list: every column it names holds for the
-- session, its parent read under the parent's own rule.
CREATE OR REPLACE FUNCTION fnRegraVinculo(p_tabela TEXT)
RETURNS TEXT
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT 'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE ELSE '
           || string_agg(format('(%1$I.%2$I IS NULL OR %3$s)', L.Tabela, L.Coluna,
                                CASE L.Pai
                                    WHEN 'represen' THEN format('%I.%I = (SELECT fnRepresentanteSessao())',
                                                                L.Tabela, L.Coluna)
                                    ELSE format('EXISTS (SELECT 1 FROM %1$I X WHERE X.%2$I = %3$I.%4$I)', L.Pai,
                                                CASE L.Pai WHEN 'clientes' THEN 'cdcliente' WHEN 'pedidos' THEN 'cdpedido'
                                                           WHEN 'titulos' THEN 'cdtitulo' WHEN 'pessoas' THEN 'cdpessoa' END,
                                                L.Tabela, L.Coluna)
                                END),
                         ' AND ' ORDER BY L.Coluna)
           || ' END'
      FROM fnVinculoTabelas() L
     WHERE L.Tabela = lower(p_tabela)
$$;
go

SELECT fnPoliticaVinculo(T.Tabela, fnRegraVinculo(T.Tabela))
  FROM (SELECT DISTINCT Tabela FROM fnVinculoTabelas()) T;
go

-- Bank movements belong to the office: a tied login reads those that settled
-- a title it sees (the settlement list shows them) and writes none.
SELECT fnPoliticaVinculo('movtofinanceiro',
    'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE ELSE EXISTS (SELECT 1 FROM Baixas B '
    'WHERE B.CdMovtoFinanceiro = movtofinanceiro.CdMovtoFinanceiro) END',
    '(SELECT fnRepresentanteSessao()) IS NULL');
go

-- The audit names a record by table and key: a tied login reads the rows of
-- the clients, orders, titles and movements it sees, none of the other
-- tables of the tie, and the rest. Only administrators and the audit writer
-- (with its owner's rights) write it.
SELECT fnPoliticaVinculo('logauditoria',
    'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
    'WHEN lower(logauditoria.DsTabela) IN (SELECT Tabela FROM fnVinculoTabelas()) THEN FALSE '
    'WHEN lower(logauditoria.DsTabela) NOT IN (''clientes'', ''pedidos'', ''titulos'', ''movtofinanceiro'') THEN TRUE '
    'WHEN btrim(logauditoria.DsChave) !~ ''^[0-9]{1,9}$'' THEN FALSE '
    'WHEN lower(logauditoria.DsTabela) = ''clientes'' THEN '
    'EXISTS (SELECT 1 FROM Clientes X WHERE X.CdCliente = btrim(logauditoria.DsChave)::INTEGER) '
    'WHEN lower(logauditoria.DsTabela) = ''pedidos'' THEN '
    'EXISTS (SELECT 1 FROM Pedidos X WHERE X.CdPedido = btrim(logauditoria.DsChave)::INTEGER) '
    'WHEN lower(logauditoria.DsTabela) = ''titulos'' THEN '
    'EXISTS (SELECT 1 FROM Titulos X WHERE X.CdTitulo = btrim(logauditoria.DsChave)::INTEGER) '
    'ELSE EXISTS (SELECT 1 FROM MovtoFinanceiro X '
    'WHERE X.CdMovtoFinanceiro = btrim(logauditoria.DsChave)::INTEGER) END');
go

-- A screen's remembered sort order is its login's own: everyone reads the
-- rows, each login writes only its own (administrators any).
-- Left alone when already in place, as fnPoliticaVinculo does.
DO $$
DECLARE
    v_regra CONSTANT TEXT := 'CdUsuario = (SELECT fnUsuarioSessao()) OR (SELECT fnAdministradorInstalacao())';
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
