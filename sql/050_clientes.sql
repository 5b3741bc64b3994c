-- The client list and the client deletion.
-- Runs after the upgrade on every install and upgrade: every statement may run
-- again over a database that holds data. One statement per batch.

-- Orders and searches of the client browse.
CREATE INDEX IF NOT EXISTS iClientesFantasia ON Clientes (DsFantasia, CdCliente);
go
CREATE INDEX IF NOT EXISTS iClientesRazao ON Clientes (DsCliente, CdCliente);
go
CREATE INDEX IF NOT EXISTS iClientesFantasiaBusca ON Clientes (lower(DsFantasia) text_pattern_ops);
go
CREATE INDEX IF NOT EXISTS iClientesRepresentante ON Clientes (CdRepresentante);
go
-- The list's count without a text reads this index alone: the columns the
-- list filters on, and those its joins name, which the planner still asks of
-- the table after it has dropped the joins a count does not need.
CREATE INDEX IF NOT EXISTS iClientesContagem ON Clientes (InStatus, CdRepresentante, InTipo)
    INCLUDE (CdCategoria, CdCidade, CdTransportadora);
go
-- "Contains" searches of names and documents: trigram indexes. Where the
-- extension cannot be made (its failure is logged) the searches still work,
-- reading the table.
-- The extension lives in a schema of its own, which only the administrators
-- reach: its functions are never the users' to call; the indexes need no
-- rights.
CREATE SCHEMA IF NOT EXISTS extensoes;
go
REVOKE ALL ON SCHEMA extensoes FROM PUBLIC;
go
CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA extensoes;
go
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_extension E JOIN pg_namespace N ON N.oid = E.extnamespace
               WHERE E.extname = 'pg_trgm' AND N.nspname = 'extensoes') THEN
        CREATE INDEX IF NOT EXISTS iClientesFantasiaTrigrama ON Clientes USING gin (lower(DsFantasia) extensoes.gin_trgm_ops);
        CREATE INDEX IF NOT EXISTS iClientesRazaoTrigrama ON Clientes USING gin (lower(DsCliente) extensoes.gin_trgm_ops);
        CREATE INDEX IF NOT EXISTS iClientesCnpjTrigrama ON Clientes USING gin (CdCnpj extensoes.gin_trgm_ops);
        CREATE INDEX IF NOT EXISTS iClientesCpfTrigrama ON Clientes USING gin (CdCpf extensoes.gin_trgm_ops);
    END IF;
END
$$;
go

-- The row of the client list, once for the functions that return it.
CREATE OR REPLACE VIEW tpClientesLista AS
SELECT CAST(NULL AS INTEGER) AS CdCliente,
       CAST(NULL AS VARCHAR) AS NrCodigoFabrica,
       CAST(NULL AS VARCHAR) AS DsFantasia,
       CAST(NULL AS VARCHAR) AS DsCliente,
       CAST(NULL AS SMALLINT) AS InTipoPessoa,
       CAST(NULL AS VARCHAR) AS CdCnpj,
       CAST(NULL AS VARCHAR) AS CdIe,
       CAST(NULL AS VARCHAR) AS CdCpf,
       CAST(NULL AS VARCHAR) AS NrSuframa,
       CAST(NULL AS NUMERIC) AS VlLimite,
       CAST(NULL AS SMALLINT) AS InLimiteBloqueado,
       CAST(NULL AS VARCHAR) AS DsLimiteBloqueado,
       CAST(NULL AS INTEGER) AS CdCidade,
       CAST(NULL AS VARCHAR) AS DsCidade,
       CAST(NULL AS VARCHAR) AS CdEstado,
       CAST(NULL AS VARCHAR) AS DsComplemento,
       CAST(NULL AS VARCHAR) AS DsDdd,
       CAST(NULL AS VARCHAR) AS DsTelefone,
       CAST(NULL AS VARCHAR) AS DsTelefone2,
       CAST(NULL AS VARCHAR) AS DsTelefone3,
       CAST(NULL AS VARCHAR) AS DsFax,
       CAST(NULL AS VARCHAR) AS DsCelular,
       CAST(NULL AS VARCHAR) AS DsCelular2,
       CAST(NULL AS VARCHAR) AS NrNextel,
       CAST(NULL AS VARCHAR) AS DsEmail,
       CAST(NULL AS SMALLINT) AS InStatus,
       CAST(NULL AS VARCHAR) AS DsCategoria,
       CAST(NULL AS VARCHAR) AS DsTransportadora,
       CAST(NULL AS SMALLINT) AS InCategoriaImpostos,
       CAST(NULL AS VARCHAR) AS DsCategoriaImpostos
 WHERE FALSE;
go

-- The keys of the clients whose trade or legal name holds p_busca (its
-- wildcards taken as letters), or whose CNPJ/CPF does when it has digits,
-- among those the session's login may see; NULL when more than p_limite do.
-- The client list reads them through fnConsultaClientesChaves when they are
-- few, so the key index fetches them: on a table under row security the
-- planner may not look at a user's column statistics and would walk the whole
-- sort index for a rare text. Runs with its owner's rights, whose planner has
-- the statistics: a text it expects several times p_limite times is answered
-- at once, without reading the matches; otherwise they are read, up to
-- p_limite + 1. Applies the login's tie itself: only keys the caller could
-- read come out.
DROP FUNCTION IF EXISTS fnClientesComTexto(VARCHAR, INTEGER);
go

-- Volatile only because it asks the planner (EXPLAIN); it writes nothing.
-- The number of keys is the function's own (p_limite is kept for the
-- callers and not used): a caller's limit would let it count, through the
-- answer, rows it may not read. For the same reason a tied login gets no
-- estimate, which the planner makes over every agent's clients.
CREATE OR REPLACE FUNCTION fnChavesClientesTexto(p_busca VARCHAR, p_limite INTEGER)
RETURNS INTEGER[]
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_sql TEXT;
    v_plano JSON;
    v_chaves INTEGER[];
    v_limite CONSTANT INTEGER := 500;
    v_representante INTEGER := fnRepresentanteSessao();
    v_padrao TEXT;
    v_documento TEXT;
BEGIN
    IF COALESCE(p_busca, '') = '' THEN
        RETURN NULL;
    END IF;
    v_padrao := '%' || lower(replace(replace(replace(p_busca, '\', '\\'), '%', '\%'), '_', '\_')) || '%';
    v_documento := '%' || regexp_replace(p_busca, '[^0-9A-Za-z]', '', 'g') || '%';
    v_sql := 'SELECT C.CdCliente FROM Clientes C
               WHERE ($1 IS NULL OR C.CdRepresentante = $1)
                 AND (lower(C.DsFantasia) LIKE $2 OR lower(C.DsCliente) LIKE $2'
             -- Documents only for a text with digits, typed with or without punctuation.
             || CASE WHEN p_busca ~ '[0-9]' THEN ' OR C.CdCnpj ILIKE $3 OR C.CdCpf ILIKE $3' ELSE '' END
             || ')';
    IF v_representante IS NULL THEN
        EXECUTE 'EXPLAIN (FORMAT JSON) ' || v_sql INTO v_plano USING v_representante, v_padrao, v_documento;
        IF (v_plano -> 0 -> 'Plan' ->> 'Plan Rows')::NUMERIC > 4 * v_limite THEN
            RETURN NULL;
        END IF;
    END IF;
    EXECUTE 'SELECT array_agg(K.CdCliente) FROM (' || v_sql || ' LIMIT $4) K'
       INTO v_chaves
      USING v_representante, v_padrao, v_documento, v_limite + 1;
    IF cardinality(v_chaves) > v_limite THEN
        RETURN NULL;
    END IF;
    RETURN COALESCE(v_chaves, '{}');
END
$$;
go

DROP FUNCTION IF EXISTS fnConsultaClientes(INTEGER, INTEGER, INTEGER, INTEGER, VARCHAR);
go
DROP FUNCTION IF EXISTS fnConsultaClientes(INTEGER, INTEGER, INTEGER, INTEGER, VARCHAR, INTEGER[]);
go
DROP FUNCTION IF EXISTS fnConsultaClientes(INTEGER, INTEGER, INTEGER, INTEGER, VARCHAR, INTEGER[], BOOLEAN);
go

-- The rows of the client list, filtered, in no order. A plain SQL function so
-- that the planner inlines it into the browse's paged reads (the sort index
-- serves them). The agent tied to the session's login (fnRepresentanteSessao)
-- overrides the one asked, whatever the caller passes.
-- p_instatus: 0 all, 1 active, 2 inactive; p_busca: part of the trade or
-- legal name, or of the CNPJ/CPF (typed with or without punctuation);
-- p_chaves, when given, the keys fnChavesClientesTexto found for that text.
-- p_representante, when given, keeps only that agent's clients as a plain
-- value an index can use; the count passes the agent the list applies.
CREATE OR REPLACE FUNCTION fnConsultaClientes(
    p_cdcategoria INTEGER,
    p_cdrepresentante INTEGER,
    p_instatus INTEGER,
    p_intipo INTEGER,
    p_busca VARCHAR,
    p_chaves INTEGER[] DEFAULT NULL,
    p_comum BOOLEAN DEFAULT FALSE,
    p_representante INTEGER DEFAULT NULL)
RETURNS SETOF tpClientesLista
LANGUAGE sql
STABLE
AS $$
    SELECT C.CdCliente, C.NrCodigoFabrica, C.DsFantasia, C.DsCliente, C.InTipoPessoa,
           C.CdCnpj, C.CdIe, C.CdCpf, C.NrSuframa, C.VlLimite,
           C.InLimiteBloqueado,
           (CASE WHEN C.InLimiteBloqueado = 1 THEN 'Sim' ELSE 'Não' END)::VARCHAR,
           C.CdCidade, CI.DsCidade, CI.CdEstado, C.DsComplemento, CI.DsDdd,
           C.DsTelefone, C.DsTelefone2, C.DsTelefone3, C.DsFax,
           C.DsCelular, C.DsCelular2, C.NrNextel, C.DsEmail, C.InStatus,
           CA.DsCategoria, T.DsTransportadora, C.InCategoriaImpostos,
           (CASE C.InCategoriaImpostos WHEN 0 THEN 'Lucro Presumido' WHEN 1 THEN 'Lucro Real'
                                       WHEN 2 THEN 'Simples Nacional' END)::VARCHAR
      FROM Clientes C
      LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade
      LEFT JOIN Categori CA ON CA.CdCategoria = C.CdCategoria
      LEFT JOIN Transpor T ON T.CdTransportadora = C.CdTransportadora
     CROSS JOIN (SELECT COALESCE((SELECT fnRepresentanteSessao()), NULLIF(p_cdrepresentante, 0)) AS CdRepresentante,
                        -- The typed text, its wildcards taken as letters.
                        '%' || lower(replace(replace(replace(p_busca, '\', '\\'), '%', '\%'), '_', '\_')) || '%' AS Padrao,
                        '%' || regexp_replace(p_busca, '[^0-9A-Za-z]', '', 'g') || '%' AS Documento) R
     WHERE (C.InTipo = p_intipo OR (C.InTipo IS NULL AND COALESCE(p_intipo, 0) = 0))
       AND (COALESCE(p_cdcategoria, 0) = 0 OR C.CdCategoria = p_cdcategoria)
       AND (COALESCE(p_instatus, 0) = 0
            OR (p_instatus = 1 AND C.InStatus = 1)
            OR (p_instatus = 2 AND COALESCE(C.InStatus, 0) <> 1))
       -- A CASE, so that the planner keeps its row estimate and the sort index.
       AND CASE WHEN R.CdRepresentante IS NULL THEN TRUE ELSE C.CdRepresentante = R.CdRepresentante END
       AND (p_representante IS NULL OR C.CdRepresentante = p_representante)
       AND (p_chaves IS NULL OR C.CdCliente = ANY (p_chaves))
       -- p_comum: a text too common for its keys (p_chaves), searched by a
       -- login under row security, whose planner may not read the statistics
       -- and would fetch every match to sort them. Wrapped so that no text
       -- index serves it, the planner takes it as common and walks the list's
       -- order, which stops at the first page.
       AND (COALESCE(p_busca, '') = ''
            OR (p_comum AND CASE WHEN C.CdCliente IS NOT NULL
                                 THEN lower(C.DsFantasia) LIKE R.Padrao
                                      OR lower(C.DsCliente) LIKE R.Padrao
                                      OR (p_busca ~ '[0-9]' AND (C.CdCnpj ILIKE R.Documento OR C.CdCpf ILIKE R.Documento))
                            END)
            OR (NOT COALESCE(p_comum, FALSE)
                AND (lower(C.DsFantasia) LIKE R.Padrao
                     OR lower(C.DsCliente) LIKE R.Padrao
                     -- Documents only for a text with digits, typed with or without punctuation.
                     OR (p_busca ~ '[0-9]' AND (C.CdCnpj ILIKE R.Documento OR C.CdCpf ILIKE R.Documento)))))
$$;
go

-- The client list restricted to p_chaves, the keys fnChavesClientesTexto
-- found for p_busca: how the browse reads a rare text under row security.
-- The list statement is planned anew at every search (its text and keys
-- change), which costs more than reading a few hundred rows; here one plan,
-- made once per session, fetches the keys through the primary key whatever
-- their values. Runs with the caller's rights: row security and the
-- session's tie apply as in fnConsultaClientes.
CREATE OR REPLACE FUNCTION fnConsultaClientesChaves(
    p_cdcategoria INTEGER,
    p_cdrepresentante INTEGER,
    p_instatus INTEGER,
    p_intipo INTEGER,
    p_busca VARCHAR,
    p_chaves INTEGER[])
RETURNS SETOF tpClientesLista
LANGUAGE plpgsql
STABLE
ROWS 100
SET plan_cache_mode = force_generic_plan
AS $$
BEGIN
    RETURN QUERY
        SELECT L.*
          FROM fnConsultaClientes(p_cdcategoria, p_cdrepresentante, p_instatus, p_intipo, p_busca, p_chaves, FALSE) AS L
         WHERE L.CdCliente = ANY (p_chaves);
END
$$;
go

-- How many rows the client list holds for these filters, counted by the
-- owner: under row security the planner may not read the statistics and
-- would scan every client for a common text; here the text index serves. The
-- tie is applied by fnConsultaClientes itself (it reads session_user).
CREATE OR REPLACE FUNCTION fnContaClientes(
    p_cdcategoria INTEGER,
    p_cdrepresentante INTEGER,
    p_instatus INTEGER,
    p_intipo INTEGER,
    p_busca VARCHAR,
    p_chaves INTEGER[] DEFAULT NULL)
RETURNS BIGINT
LANGUAGE plpgsql
STABLE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_total BIGINT;
    -- The agent the list keeps to (the login's tie first), named as a value:
    -- the planner then counts one agent's clients through the index.
    v_representante INTEGER := COALESCE(fnRepresentanteSessao(), NULLIF(p_cdrepresentante, 0));
BEGIN
    -- Planned for these values, not a generic plan.
    EXECUTE 'SELECT count(*) FROM fnConsultaClientes($1, $2, $3, $4, $5, $6, FALSE, $7)'
       INTO v_total
      USING p_cdcategoria, p_cdrepresentante, p_instatus, p_intipo, p_busca, p_chaves, v_representante;
    RETURN v_total;
END
$$;
go

-- The client list as a procedure: the filtered rows ordered by p_orderby, a
-- column of the result (any letter case; "DsFantasia" when empty), then by the
-- key. Any other name is refused: it never becomes statement text.
CREATE OR REPLACE FUNCTION SPConsulta_Clientes(
    p_cdcategoria INTEGER DEFAULT 0,
    p_cdrepresentante INTEGER DEFAULT 0,
    p_instatus INTEGER DEFAULT 0,
    p_intipo INTEGER DEFAULT 0,
    p_busca VARCHAR DEFAULT '',
    p_orderby VARCHAR DEFAULT 'DsFantasia')
RETURNS SETOF tpClientesLista
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_coluna TEXT := lower(btrim(COALESCE(p_orderby, '')));
    v_chaves INTEGER[];
BEGIN
    IF v_coluna = '' THEN
        v_coluna := 'dsfantasia';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_attribute
                    WHERE attrelid = 'tpclienteslista'::regclass AND attnum > 0 AND NOT attisdropped
                      AND attname = v_coluna) THEN
        RAISE EXCEPTION 'Coluna de ordenação inválida: %', p_orderby USING ERRCODE = '22023';
    END IF;
    -- A rare text's keys, as the client browse passes them under row security.
    IF COALESCE(p_busca, '') <> '' AND row_security_active('clientes') THEN
        v_chaves := fnChavesClientesTexto(p_busca, 500);
    END IF;
    RETURN QUERY EXECUTE format('SELECT * FROM fnConsultaClientes($1, $2, $3, $4, $5, $6, $7) AS L '
                                'ORDER BY L.%I, L.CdCliente', v_coluna)
        USING p_cdcategoria, p_cdrepresentante, p_instatus, p_intipo, p_busca, v_chaves,
              COALESCE(p_busca, '') <> '' AND v_chaves IS NULL AND row_security_active('clientes');
END
$$;
go

-- Deletes a client with the rows that only describe it (activities, terms
-- per represented firm, commission rules, history, contact persons and their
-- details, cargo species), all or nothing. A client named by orders (as
-- client, delivery or billing client) or by works is refused; other business
-- records (titles, invoices...) refuse it through their foreign keys.
-- Returns 0.
CREATE OR REPLACE FUNCTION SPExcluirCliente(p_cdcliente INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    -- Only a client the session sees is touched; its orders and works are
    -- looked for over every row, since an order of another agent hidden by
    -- the session's tie refuses the deletion all the same.
    IF NOT EXISTS (SELECT 1 FROM Clientes WHERE CdCliente = p_cdcliente FOR UPDATE) THEN
        RAISE EXCEPTION 'Cliente não cadastrado(a) !' USING ERRCODE = 'P0002';
    END IF;
    IF fnContaDependentes('Pedidos', 'CdCliente', p_cdcliente) > 0
       OR fnContaDependentes('Pedaux', 'CdClienteEntrega', p_cdcliente) > 0
       OR fnContaDependentes('Pedaux', 'CdClienteCobranca', p_cdcliente) > 0 THEN
        RAISE EXCEPTION 'O cliente % possui pedidos e não pode ser excluído.', p_cdcliente USING ERRCODE = '23503';
    END IF;
    IF fnContaDependentes('Obras', 'CdCliente', p_cdcliente) > 0 THEN
        RAISE EXCEPTION 'O cliente % possui obras e não pode ser excluído.', p_cdcliente USING ERRCODE = '23503';
    END IF;
    DELETE FROM Clieativ WHERE CdCliente = p_cdcliente;
    DELETE FROM ClientesForneced WHERE CdCliente = p_cdcliente;
    DELETE FROM ConfigComissao WHERE CdCliente = p_cdcliente;
    DELETE FROM HistoricoClientes WHERE CdCliente = p_cdcliente;
    DELETE FROM Pdetails WHERE CdPessoa IN (SELECT CdPessoa FROM Pessoas WHERE CdCliente = p_cdcliente);
    DELETE FROM Pessoas WHERE CdCliente = p_cdcliente;
    DELETE FROM ClientesEspecies WHERE CdCliente = p_cdcliente;
    DELETE FROM Clientes WHERE CdCliente = p_cdcliente;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    IF v_n = 0 THEN
        RAISE EXCEPTION 'O cliente % não pôde ser excluído.', p_cdcliente USING ERRCODE = '42501';
    END IF;
    RETURN 0;
END
$$;
go
