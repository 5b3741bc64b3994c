-- Monthly sales sums: the item lines of the closed orders summed by month
-- of closing, agent, represented firm, client, product, status and bonus
-- kind, with each line's amounts worked out as the sales reports work them
-- (each to four places before it is summed), so a report of whole months
-- adds up a few rows per client and product instead of every line.
--
-- The server keeps them in the same transaction as the writes of orders and
-- items: the first change to an order in a transaction notes the order and
-- its sums as they stood (VendasMensaisPendentes), and at commit one
-- statement adds, per key, the order's sums as they stand less the noted
-- ones, in the order of the keys, so two transactions lock shared keys in
-- the same order. The program never writes either table; the users' groups
-- only read the sums (and, tied to an agent, that agent's rows, as they read
-- orders). Runs after the upgrade on every install and upgrade; the first
-- run fills the sums from the orders there are. One statement per batch.

-- The amounts of each item line of a closed order, with the keys it is
-- summed on. Runs with the caller's rights, so a tied login reads through
-- it only its own orders' lines. Each discount factor is taken once (the
-- order's once per order) and each amount worked out once per line: the
-- subqueries are kept apart (OFFSET 0), where the planner would otherwise
-- copy their expressions into every use, and the commit step paid for a
-- dozen products per line. A product of the factors taken in another order
-- is the same exact value, so the rounded amounts do not move.
--
-- The net kept unrounded too: the consultations round their sums once.
-- Their "(1 - rate / 100)" is the same exact value as each factor here;
-- multiplying by 0.01 keeps each factor to six places, where a division
-- carries twenty and the product hundreds.
CREATE OR REPLACE VIEW vVendasMensaisLinhas WITH (security_invoker = true) AS
SELECT P.CdPedido,
       CAST(date_trunc('month', P.DtFechamento) AS DATE) AS DtMes,
       P.CdRepresentante, P.CdFornecedor, P.CdCliente, I.CdProduto, P.InStatus,
       CAST(CASE WHEN P.PcFaturamento > 0 THEN 1 ELSE 0 END AS SMALLINT) AS InFaturado,
       CAST(CASE WHEN COALESCE(P.InBonificacao, 0) = 0 AND COALESCE(I.InBonificacao, 0) = 0 THEN 0
                 WHEN P.InBonificacao > 0 OR I.InBonificacao > 0 THEN 1
                 ELSE 2 END AS SMALLINT) AS InTroca,
       COALESCE(I.QtProduto, 0) AS QtProduto,
       ROUND(F.Bruto, 4) AS VlProduto,
       N.Liquido AS VlLiquido,
       ROUND(N.Liquido * COALESCE(I.PcIpi, 0) / 100, 4) AS VlIpi,
       ROUND(N.Liquido * F.Pc / 100, 4) AS VlComissao,
       ROUND(V.Vendedor, 4) AS VlComissaoVendedor,
       ROUND(N.Liquido * F.Pc / 100 - (V.Vendedor), 4) AS VlComissaoLiquida,
       trim_scale(N.Exato) AS VlLiquidoExato,
       trim_scale(N.Exato * COALESCE(I.PcComissao, P.PcComissao) * 0.01) AS VlComissaoExata
  FROM Pedidos P
 CROSS JOIN LATERAL (
        SELECT COALESCE(1 - P.PcDesconto * 0.01, 1) * COALESCE(1 - P.PcDesconto2 * 0.01, 1)
               * COALESCE(1 - P.PcDesconto3 * 0.01, 1) * COALESCE(1 - P.PcDesconto4 * 0.01, 1)
               * COALESCE(1 - P.PcDesconto5 * 0.01, 1) * COALESCE(1 - P.PcDesconto6 * 0.01, 1)
               * COALESCE(1 - P.PcDesconto7 * 0.01, 1) AS Fator
        OFFSET 0) FP
  JOIN Itensped I ON I.CdPedido = P.CdPedido
 CROSS JOIN LATERAL (
        SELECT COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0) AS Bruto,
               COALESCE(1 - I.PcDesconto * 0.01, 1) * COALESCE(1 - I.PcDesconto2 * 0.01, 1)
               * COALESCE(1 - I.PcDesconto3 * 0.01, 1) * COALESCE(1 - I.PcDesconto4 * 0.01, 1)
               * COALESCE(1 - I.PcDesconto5 * 0.01, 1) * FP.Fator AS Fator,
               COALESCE(I.PcComissao, P.PcComissao, 0) AS Pc
        OFFSET 0) F
 CROSS JOIN LATERAL (
        SELECT ROUND(F.Bruto * F.Fator, 4) AS Liquido, I.QtProduto * I.VlProduto * F.Fator AS Exato
        OFFSET 0) N
 CROSS JOIN LATERAL (
        SELECT CASE WHEN COALESCE(P.InComissao2, 0) = 1 THEN N.Liquido * COALESCE(P.PcComissao2, 0) / 100
                    ELSE N.Liquido * F.Pc / 100 * COALESCE(P.PcComissao2, 0) / 100 END AS Vendedor
        OFFSET 0) V
 WHERE P.DtFechamento IS NOT NULL;
go

CREATE TABLE IF NOT EXISTS VendasMensais (
    DtMes DATE NOT NULL,
    CdRepresentante INTEGER,
    CdFornecedor INTEGER,
    CdCliente INTEGER,
    CdProduto INTEGER,
    InStatus SMALLINT,
    InTroca SMALLINT NOT NULL,
    InFaturado SMALLINT NOT NULL,
    QtProduto NUMERIC NOT NULL,
    VlProduto NUMERIC NOT NULL,
    VlLiquido NUMERIC NOT NULL,
    VlIpi NUMERIC NOT NULL,
    -- The commission of the office, of the agent, and the office's less the
    -- agent's, each rounded per line as the reports round it.
    VlComissao NUMERIC NOT NULL,
    VlComissaoVendedor NUMERIC NOT NULL,
    VlComissaoLiquida NUMERIC NOT NULL,
    -- Orders with lines under the key; a key without any goes.
    QtPedidos INTEGER NOT NULL,
    -- The net value and the commission not rounded, as the consultations
    -- sum them, with the lines that have one (a line without a quantity or
    -- price has none). Kept without trailing zeros, so a sum kept by
    -- additions reads as the same sum worked out afresh.
    VlLiquidoExato NUMERIC NOT NULL,
    QtLinhasLiquido INTEGER NOT NULL,
    VlComissaoExata NUMERIC NOT NULL,
    QtLinhasComissao INTEGER NOT NULL,
    -- Item lines under the key: what the coarser sums below add up to know
    -- a key of theirs is left empty (their orders cannot be added up).
    QtLinhas INTEGER NOT NULL DEFAULT 0
)
go

-- Sums kept before this column had it at 0: they are worked out again below,
-- as on the first run.
ALTER TABLE VendasMensais ADD COLUMN IF NOT EXISTS QtLinhas INTEGER NOT NULL DEFAULT 0
go

CREATE UNIQUE INDEX IF NOT EXISTS iVendasMensais ON VendasMensais
    (DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado) NULLS NOT DISTINCT
go

-- An order's lines as they stood before the transaction's first change to
-- it, negated, one row per line, and one row without a month that notes the
-- order. Only inside the writing transaction, so unlogged.
CREATE UNLOGGED TABLE IF NOT EXISTS VendasMensaisPendentes (
    IdTransacao BIGINT NOT NULL,
    CdPedido INTEGER NOT NULL,
    DtMes DATE,
    CdRepresentante INTEGER,
    CdFornecedor INTEGER,
    CdCliente INTEGER,
    CdProduto INTEGER,
    InStatus SMALLINT,
    InTroca SMALLINT,
    InFaturado SMALLINT,
    QtProduto NUMERIC,
    VlProduto NUMERIC,
    VlLiquido NUMERIC,
    VlIpi NUMERIC,
    VlComissao NUMERIC,
    VlComissaoVendedor NUMERIC,
    VlComissaoLiquida NUMERIC,
    VlLiquidoExato NUMERIC,
    QtLinhasLiquido INTEGER,
    VlComissaoExata NUMERIC,
    QtLinhasComissao INTEGER,
    QtLinhas INTEGER
)
go

ALTER TABLE VendasMensaisPendentes ADD COLUMN IF NOT EXISTS QtLinhas INTEGER
go

-- Noted lines carry no order count: the commit step counts the noted
-- orders under each key as it counts the lines' orders.
ALTER TABLE VendasMensaisPendentes DROP COLUMN IF EXISTS QtPedidos
go

-- The same sums without the product: by month, agent, firm, client and the
-- product's group, for the reports and consultations that go no finer (a
-- year of a client's sales is a few rows, not one per product). Kept in the
-- same commit step, from the same changes; the group is the product's as it
-- stands, and a product moved to another group moves its sums here.
CREATE TABLE IF NOT EXISTS VendasMensaisClientes (
    DtMes DATE NOT NULL,
    CdRepresentante INTEGER,
    CdFornecedor INTEGER,
    CdCliente INTEGER,
    CdGrupoProduto INTEGER,
    InStatus SMALLINT,
    InTroca SMALLINT NOT NULL,
    InFaturado SMALLINT NOT NULL,
    QtProduto NUMERIC NOT NULL,
    VlProduto NUMERIC NOT NULL,
    VlLiquido NUMERIC NOT NULL,
    VlIpi NUMERIC NOT NULL,
    VlComissao NUMERIC NOT NULL,
    VlComissaoVendedor NUMERIC NOT NULL,
    VlComissaoLiquida NUMERIC NOT NULL,
    VlLiquidoExato NUMERIC NOT NULL,
    QtLinhasLiquido INTEGER NOT NULL,
    VlComissaoExata NUMERIC NOT NULL,
    QtLinhasComissao INTEGER NOT NULL,
    -- Item lines under the key; a key without any goes.
    QtLinhas INTEGER NOT NULL
)
go

CREATE UNIQUE INDEX IF NOT EXISTS iVendasMensaisClientes ON VendasMensaisClientes
    (DtMes, CdRepresentante, CdFornecedor, CdCliente, CdGrupoProduto, InStatus, InTroca, InFaturado) NULLS NOT DISTINCT
go

CREATE INDEX IF NOT EXISTS iVendasMensaisPendentes ON VendasMensaisPendentes (IdTransacao, CdPedido)
go

-- The sums of a set of orders (or, with p_todos, of every order), per key.
-- Called with constants for p_todos and without settings of its own, so it
-- is planned inside its caller's statement, where the constant picks the
-- index or the full read; it reads the lines with its caller's rights.
DROP FUNCTION IF EXISTS fnVendasMensaisSomas(INTEGER[])
go
CREATE OR REPLACE FUNCTION fnVendasMensaisSomas(p_pedidos INTEGER[], p_todos BOOLEAN)
RETURNS SETOF VendasMensais
LANGUAGE sql
STABLE
AS $$
    SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
           SUM(QtProduto), SUM(VlProduto), SUM(VlLiquido), SUM(VlIpi), SUM(VlComissao), SUM(VlComissaoVendedor),
           SUM(VlComissaoLiquida), CAST(COUNT(DISTINCT CdPedido) AS INTEGER), COALESCE(trim_scale(SUM(VlLiquidoExato)), 0),
           CAST(COUNT(VlLiquidoExato) AS INTEGER), COALESCE(trim_scale(SUM(VlComissaoExata)), 0),
           CAST(COUNT(VlComissaoExata) AS INTEGER), CAST(COUNT(*) AS INTEGER)
      FROM public.vVendasMensaisLinhas
     WHERE p_todos OR CdPedido = ANY (p_pedidos)
     GROUP BY DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado
$$;
go

-- Notes an order before the transaction's first change to it, with its
-- lines as they stand. Called before each write of an order or of its items.
-- The lines go as they are, not summed per key: the commit step sums them
-- anyway, and summing them here (an order count per key among them) cost
-- the note about a fifth of its time.
CREATE OR REPLACE FUNCTION fnVendasMensaisNota(p_cdpedido INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
-- One plan kept per session: planning the sums of an order took longer than
-- reading them.
SET plan_cache_mode = force_generic_plan
-- That plan is made once, mostly while the work rows are few, and would then
-- read them all, every writing session's, to find this transaction's: while
-- another session held an order of 20.000 lines noted, the commit step took
-- 1,6 ms where their index gave 0,5; with few rows both take the same.
SET enable_seqscan = off
AS $$
DECLARE
    v_transacao BIGINT := txid_current();
BEGIN
    IF p_cdpedido IS NULL
       OR EXISTS (SELECT 1 FROM VendasMensaisPendentes WHERE IdTransacao = v_transacao AND CdPedido = p_cdpedido) THEN
        RETURN;
    END IF;
    INSERT INTO VendasMensaisPendentes (IdTransacao, CdPedido) VALUES (v_transacao, p_cdpedido);
    INSERT INTO VendasMensaisPendentes
           (IdTransacao, CdPedido, DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca,
            InFaturado, QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor, VlComissaoLiquida,
            VlLiquidoExato, QtLinhasLiquido, VlComissaoExata, QtLinhasComissao, QtLinhas)
    SELECT v_transacao, p_cdpedido, DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
           -QtProduto, -VlProduto, -VlLiquido, -VlIpi, -VlComissao, -VlComissaoVendedor, -VlComissaoLiquida,
           -VlLiquidoExato, -CAST(VlLiquidoExato IS NOT NULL AS INTEGER), -VlComissaoExata,
           -CAST(VlComissaoExata IS NOT NULL AS INTEGER), -1
      FROM vVendasMensaisLinhas WHERE CdPedido = p_cdpedido;
END
$$;
go

-- An item written: its order noted (and the order it leaves). The common
-- case, one more item of an order already noted, is one probe with the
-- writer's own rights: a call with the owner's (and its path) would cost an
-- item's write more than the probe. Every name is qualified; the writer
-- reads the work rows of its own transaction only, and no group writes them.
-- A new item has a function of its own, with nothing but the probe: the
-- items of an order being typed are most of the writes.
CREATE OR REPLACE FUNCTION fnVendasMensaisItemNovo()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM public.VendasMensaisPendentes
                    WHERE IdTransacao = pg_catalog.txid_current() AND CdPedido = NEW.CdPedido) THEN
        PERFORM public.fnVendasMensaisNota(NEW.CdPedido);
    END IF;
    RETURN NEW;
END
$$;
go

CREATE OR REPLACE FUNCTION fnVendasMensaisItens()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
AS $$
DECLARE
    v_transacao BIGINT := pg_catalog.txid_current();
BEGIN
    IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND OLD.CdPedido IS DISTINCT FROM NEW.CdPedido) THEN
        IF NOT EXISTS (SELECT 1 FROM public.VendasMensaisPendentes
                        WHERE IdTransacao = v_transacao AND CdPedido = OLD.CdPedido) THEN
            PERFORM public.fnVendasMensaisNota(OLD.CdPedido);
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM public.VendasMensaisPendentes WHERE IdTransacao = v_transacao AND CdPedido = NEW.CdPedido) THEN
        PERFORM public.fnVendasMensaisNota(NEW.CdPedido);
    END IF;
    RETURN NEW;
END
$$;
go

-- An order changed in what its sums read, or deleted (before its items go).
CREATE OR REPLACE FUNCTION fnVendasMensaisPedidos()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM fnVendasMensaisNota(OLD.CdPedido);
    IF TG_OP = 'UPDATE' THEN
        IF NEW.CdPedido IS DISTINCT FROM OLD.CdPedido THEN
            PERFORM fnVendasMensaisNota(NEW.CdPedido);
        END IF;
        RETURN NEW;
    END IF;
    RETURN OLD;
END
$$;
go

-- A new order had no sums: it is noted with none, which spares its first
-- item the reading of the order's sums. Before the insert: an after-trigger
-- is queued and run later, which costs the write more. Without a probe: a
-- number deleted and written again in one transaction is noted twice, and
-- the commit step takes the order once.
CREATE OR REPLACE FUNCTION fnVendasMensaisPedidoNovo()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    INSERT INTO VendasMensaisPendentes (IdTransacao, CdPedido) VALUES (txid_current(), NEW.CdPedido);
    RETURN NEW;
END
$$;
go

-- Sums of the detailed table (the rows given, or with p_todos all of it)
-- added up without the product, under the product's group as it stands.
-- Lines whose product is not registered stay out, as the readers' join
-- leaves them out. Inlined into its caller's statement, as
-- fnVendasMensaisSomas is.
DROP FUNCTION IF EXISTS fnVendasMensaisPorCliente(VendasMensais[], BOOLEAN, INTEGER, INTEGER, BOOLEAN)
go
DROP FUNCTION IF EXISTS fnVendasMensaisClientesAdiciona(VendasMensais[], INTEGER, INTEGER, BOOLEAN)
go
CREATE OR REPLACE FUNCTION fnVendasMensaisPorCliente(p_somas VendasMensais[], p_todos BOOLEAN)
RETURNS SETOF VendasMensaisClientes
LANGUAGE sql
STABLE
AS $$
    SELECT M.DtMes, M.CdRepresentante, M.CdFornecedor, M.CdCliente, PR.CdGrupoProduto, M.InStatus, M.InTroca,
           M.InFaturado, SUM(M.QtProduto), SUM(M.VlProduto), SUM(M.VlLiquido), SUM(M.VlIpi), SUM(M.VlComissao),
           SUM(M.VlComissaoVendedor), SUM(M.VlComissaoLiquida), trim_scale(SUM(M.VlLiquidoExato)),
           CAST(SUM(M.QtLinhasLiquido) AS INTEGER), trim_scale(SUM(M.VlComissaoExata)), CAST(SUM(M.QtLinhasComissao) AS INTEGER),
           CAST(SUM(M.QtLinhas) AS INTEGER)
      FROM (SELECT * FROM unnest(p_somas) WHERE NOT p_todos
            UNION ALL
            SELECT * FROM public.VendasMensais WHERE p_todos) M
      JOIN public.Produtos PR ON PR.CdProduto = M.CdProduto
     GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
$$;
go

-- A product moved to another group: the sums by client of every month,
-- agent, firm and client it was sold in are worked out again from the
-- detailed sums. Those are found from the product's item lines (by their
-- index) and this transaction's notes, and read by the sums' own key; keys with an empty part, which the
-- index cannot look up, are read by a full pass, only when there are any.
-- Waits for the writing transactions under way and holds the next ones at
-- their first change (the lock on the work rows), so no commit step reads
-- the group while it changes.
CREATE OR REPLACE FUNCTION fnVendasMensaisGrupo()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_somas VendasMensais[];
BEGIN
    LOCK TABLE VendasMensaisPendentes IN SHARE ROW EXCLUSIVE MODE;
    CREATE TEMPORARY TABLE IF NOT EXISTS tVendasMensaisClientesGrupo
        (DtMes DATE, CdRepresentante INTEGER, CdFornecedor INTEGER, CdCliente INTEGER) ON COMMIT DROP;
    DELETE FROM pg_temp.tVendasMensaisClientesGrupo;
    INSERT INTO pg_temp.tVendasMensaisClientesGrupo
    SELECT DISTINCT CAST(date_trunc('month', P.DtFechamento) AS DATE), P.CdRepresentante, P.CdFornecedor, P.CdCliente
      FROM Itensped I JOIN Pedidos P ON P.CdPedido = I.CdPedido
     WHERE I.CdProduto = NEW.CdProduto AND P.DtFechamento IS NOT NULL
     UNION
    -- Lines this transaction changed before: their kept sums are under the
    -- keys noted.
    SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente
      FROM VendasMensaisPendentes
     WHERE IdTransacao = txid_current() AND CdProduto = NEW.CdProduto AND DtMes IS NOT NULL;
    ANALYZE pg_temp.tVendasMensaisClientesGrupo;
    SELECT array_agg(V) INTO v_somas
      FROM pg_temp.tVendasMensaisClientesGrupo K
      JOIN VendasMensais V
        ON V.DtMes = K.DtMes AND V.CdRepresentante = K.CdRepresentante AND V.CdFornecedor = K.CdFornecedor
       AND V.CdCliente = K.CdCliente;
    DELETE FROM VendasMensaisClientes V
     USING pg_temp.tVendasMensaisClientesGrupo K
     WHERE V.DtMes = K.DtMes AND V.CdRepresentante = K.CdRepresentante AND V.CdFornecedor = K.CdFornecedor
       AND V.CdCliente = K.CdCliente;
    IF EXISTS (SELECT 1 FROM pg_temp.tVendasMensaisClientesGrupo K
                WHERE K.CdRepresentante IS NULL OR K.CdFornecedor IS NULL OR K.CdCliente IS NULL) THEN
        SELECT v_somas || array_agg(V) INTO v_somas
          FROM pg_temp.tVendasMensaisClientesGrupo K
          JOIN VendasMensais V
            ON (K.DtMes, COALESCE(K.CdRepresentante, -1), COALESCE(K.CdFornecedor, -1), COALESCE(K.CdCliente, -1))
               = (V.DtMes, COALESCE(V.CdRepresentante, -1), COALESCE(V.CdFornecedor, -1), COALESCE(V.CdCliente, -1))
         WHERE K.CdRepresentante IS NULL OR K.CdFornecedor IS NULL OR K.CdCliente IS NULL;
        DELETE FROM VendasMensaisClientes V
         USING pg_temp.tVendasMensaisClientesGrupo K
         WHERE (K.CdRepresentante IS NULL OR K.CdFornecedor IS NULL OR K.CdCliente IS NULL)
           AND (K.DtMes, COALESCE(K.CdRepresentante, -1), COALESCE(K.CdFornecedor, -1), COALESCE(K.CdCliente, -1))
               = (V.DtMes, COALESCE(V.CdRepresentante, -1), COALESCE(V.CdFornecedor, -1), COALESCE(V.CdCliente, -1));
    END IF;
    INSERT INTO VendasMensaisClientes SELECT * FROM fnVendasMensaisPorCliente(v_somas, FALSE);
    RETURN NULL;
END
$$;
go

-- At commit, once per transaction (the first noted order's call does the
-- work of all): the noted orders' lines as they stand, less the lines noted,
-- summed in one pass by the keys of both tables (the product's group as it
-- stands), and added per key in the order of the keys; keys left without
-- orders (lines) go. A key of either table whose sums did not move is left
-- alone.
--
-- The common case, orders new to the sums (none noted with lines of its own)
-- whose lines each fall under a key of their own, goes shorter: each line
-- is its key's change as it stands (one order, one line), so only the sums
-- by client are summed, and no key can be left empty (the step took about
-- a fifth less). Two lines under one key make that statement fail (a key
-- changed twice in one command); it is undone and the general one runs.
-- Both write the sums alike; one statement choosing its rows by a flag was
-- as slow as the general one, so each keeps its own.
--
-- Only at commit: fired by SET CONSTRAINTS ... IMMEDIATE inside the write
-- that noted an order (a trigger's own statement), it would add the order
-- before its change and lose the change, so it refuses.
CREATE OR REPLACE FUNCTION fnVendasMensaisAplica()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
-- One plan kept per session: planning the sums of an order took longer than
-- reading them.
SET plan_cache_mode = force_generic_plan
-- That plan is made once, mostly while the work rows are few, and would then
-- read them all, every writing session's, to find this transaction's: while
-- another session held an order of 20.000 lines noted, the commit step took
-- 1,6 ms where their index gave 0,5; with few rows both take the same.
SET enable_seqscan = off
AS $$
DECLARE
    v_vazias TID[];
    v_vaziasClientes TID[];
    v_pedidos INTEGER[];
    v_notadas BOOLEAN;
    v_fechados BOOLEAN;
BEGIN
    IF pg_trigger_depth() > 1 THEN
        RAISE EXCEPTION 'As somas mensais de vendas são atualizadas ao confirmar a transação; '
                        'SET CONSTRAINTS IMMEDIATE não é aceito com gravações de pedidos ou itens.'
              USING ERRCODE = '55000';
    END IF;
    -- The orders as a value, not a subquery: the lines' view is then
    -- planned inside this statement and reads them by index.
    SELECT array_agg(N.CdPedido) FILTER (WHERE N.DtMes IS NULL), bool_or(N.DtMes IS NOT NULL),
           bool_or(P.DtFechamento IS NOT NULL)
      INTO v_pedidos, v_notadas, v_fechados
      FROM VendasMensaisPendentes N
      LEFT JOIN Pedidos P ON N.DtMes IS NULL AND P.CdPedido = N.CdPedido
     WHERE N.IdTransacao = NEW.IdTransacao;
    IF v_pedidos IS NULL THEN
        RETURN NULL;  -- done by the transaction's first call
    END IF;
    -- No noted order had lines in the sums, and none is closed now: the
    -- sums do not move. This is each item typed into an order still open,
    -- each in a transaction of its own, which the whole statement below
    -- cost about as much as the item's write.
    IF NOT v_notadas AND NOT v_fechados THEN
        DELETE FROM VendasMensaisPendentes WHERE IdTransacao = NEW.IdTransacao;
        RETURN NULL;
    END IF;
    IF NOT v_notadas THEN
        BEGIN
            WITH N AS (DELETE FROM VendasMensaisPendentes WHERE IdTransacao = NEW.IdTransacao),
                 L AS MATERIALIZED (
                     SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
                            QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor, VlComissaoLiquida,
                            1 AS QtPedidos, COALESCE(VlLiquidoExato, 0) AS VlLiquidoExato,
                            CAST(VlLiquidoExato IS NOT NULL AS INTEGER) AS QtLinhasLiquido,
                            COALESCE(VlComissaoExata, 0) AS VlComissaoExata,
                            CAST(VlComissaoExata IS NOT NULL AS INTEGER) AS QtLinhasComissao, 1 AS QtLinhas
                       FROM vVendasMensaisLinhas WHERE CdPedido = ANY (v_pedidos)),
                 UC AS (INSERT INTO VendasMensaisClientes AS V
                        SELECT L.DtMes, L.CdRepresentante, L.CdFornecedor, L.CdCliente, PR.CdGrupoProduto, L.InStatus,
                               L.InTroca, L.InFaturado, SUM(L.QtProduto), SUM(L.VlProduto), SUM(L.VlLiquido), SUM(L.VlIpi),
                               SUM(L.VlComissao), SUM(L.VlComissaoVendedor), SUM(L.VlComissaoLiquida),
                               trim_scale(SUM(L.VlLiquidoExato)), CAST(SUM(L.QtLinhasLiquido) AS INTEGER),
                               trim_scale(SUM(L.VlComissaoExata)), CAST(SUM(L.QtLinhasComissao) AS INTEGER),
                               CAST(SUM(L.QtLinhas) AS INTEGER)
                          FROM L JOIN Produtos PR ON PR.CdProduto = L.CdProduto
                         GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
                         ORDER BY 1, 2, 3, 4, 5, 6, 7, 8
                        ON CONFLICT (DtMes, CdRepresentante, CdFornecedor, CdCliente, CdGrupoProduto, InStatus, InTroca,
                                     InFaturado)
                        DO UPDATE
                           SET QtProduto = V.QtProduto + EXCLUDED.QtProduto,
                               VlProduto = V.VlProduto + EXCLUDED.VlProduto,
                               VlLiquido = V.VlLiquido + EXCLUDED.VlLiquido,
                               VlIpi = V.VlIpi + EXCLUDED.VlIpi,
                               VlComissao = V.VlComissao + EXCLUDED.VlComissao,
                               VlComissaoVendedor = V.VlComissaoVendedor + EXCLUDED.VlComissaoVendedor,
                               VlComissaoLiquida = V.VlComissaoLiquida + EXCLUDED.VlComissaoLiquida,
                               VlLiquidoExato = trim_scale(V.VlLiquidoExato + EXCLUDED.VlLiquidoExato),
                               QtLinhasLiquido = V.QtLinhasLiquido + EXCLUDED.QtLinhasLiquido,
                               VlComissaoExata = trim_scale(V.VlComissaoExata + EXCLUDED.VlComissaoExata),
                               QtLinhasComissao = V.QtLinhasComissao + EXCLUDED.QtLinhasComissao,
                               QtLinhas = V.QtLinhas + EXCLUDED.QtLinhas)
            INSERT INTO VendasMensais AS V
            SELECT * FROM L
             ORDER BY DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado
            ON CONFLICT (DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado) DO UPDATE
               SET QtProduto = V.QtProduto + EXCLUDED.QtProduto,
                   VlProduto = V.VlProduto + EXCLUDED.VlProduto,
                   VlLiquido = V.VlLiquido + EXCLUDED.VlLiquido,
                   VlIpi = V.VlIpi + EXCLUDED.VlIpi,
                   VlComissao = V.VlComissao + EXCLUDED.VlComissao,
                   VlComissaoVendedor = V.VlComissaoVendedor + EXCLUDED.VlComissaoVendedor,
                   VlComissaoLiquida = V.VlComissaoLiquida + EXCLUDED.VlComissaoLiquida,
                   QtPedidos = V.QtPedidos + EXCLUDED.QtPedidos,
                   VlLiquidoExato = trim_scale(V.VlLiquidoExato + EXCLUDED.VlLiquidoExato),
                   QtLinhasLiquido = V.QtLinhasLiquido + EXCLUDED.QtLinhasLiquido,
                   VlComissaoExata = trim_scale(V.VlComissaoExata + EXCLUDED.VlComissaoExata),
                   QtLinhasComissao = V.QtLinhasComissao + EXCLUDED.QtLinhasComissao,
                   QtLinhas = V.QtLinhas + EXCLUDED.QtLinhas;
            RETURN NULL;
        EXCEPTION WHEN cardinality_violation THEN
            NULL;  -- two lines under one key: the general statement below
        END;
    END IF;
    WITH N AS (DELETE FROM VendasMensaisPendentes WHERE IdTransacao = NEW.IdTransacao RETURNING *),
         -- The noted lines (negative) and the lines as they stand, each
         -- with its counts; an order counts once per key on either side.
         L AS (SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
                      CdPedido, FALSE AS Linha, QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao,
                      VlComissaoVendedor, VlComissaoLiquida, VlLiquidoExato, QtLinhasLiquido,
                      VlComissaoExata, QtLinhasComissao, QtLinhas
                 FROM N WHERE DtMes IS NOT NULL
               UNION ALL
               SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
                      CdPedido, TRUE, QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor,
                      VlComissaoLiquida, VlLiquidoExato, CAST(VlLiquidoExato IS NOT NULL AS INTEGER),
                      VlComissaoExata, CAST(VlComissaoExata IS NOT NULL AS INTEGER), 1
                 FROM vVendasMensaisLinhas WHERE CdPedido = ANY (v_pedidos)),
         -- Both tables' keys in one pass. A line without a registered
         -- product has no group: the sums by client leave it out.
         S AS (SELECT L.DtMes, L.CdRepresentante, L.CdFornecedor, L.CdCliente, L.CdProduto, PR.CdGrupoProduto,
                      PR.CdProduto IS NOT NULL AS Cadastrado, L.InStatus, L.InTroca, L.InFaturado,
                      GROUPING(L.CdProduto) AS PorCliente,
                      SUM(L.QtProduto) AS QtProduto, SUM(L.VlProduto) AS VlProduto, SUM(L.VlLiquido) AS VlLiquido,
                      SUM(L.VlIpi) AS VlIpi, SUM(L.VlComissao) AS VlComissao,
                      SUM(L.VlComissaoVendedor) AS VlComissaoVendedor, SUM(L.VlComissaoLiquida) AS VlComissaoLiquida,
                      CAST(COUNT(DISTINCT L.CdPedido) FILTER (WHERE L.Linha)
                           - COUNT(DISTINCT L.CdPedido) FILTER (WHERE NOT L.Linha) AS INTEGER) AS QtPedidos,
                      COALESCE(trim_scale(SUM(L.VlLiquidoExato)), 0) AS VlLiquidoExato,
                      CAST(SUM(L.QtLinhasLiquido) AS INTEGER) AS QtLinhasLiquido,
                      COALESCE(trim_scale(SUM(L.VlComissaoExata)), 0) AS VlComissaoExata,
                      CAST(SUM(L.QtLinhasComissao) AS INTEGER) AS QtLinhasComissao,
                      CAST(SUM(L.QtLinhas) AS INTEGER) AS QtLinhas
                 FROM L LEFT JOIN Produtos PR ON PR.CdProduto = L.CdProduto
                GROUP BY GROUPING SETS (
                      (L.DtMes, L.CdRepresentante, L.CdFornecedor, L.CdCliente, L.CdProduto, L.InStatus, L.InTroca,
                       L.InFaturado),
                      (L.DtMes, L.CdRepresentante, L.CdFornecedor, L.CdCliente, PR.CdGrupoProduto, PR.CdProduto IS NOT NULL,
                       L.InStatus, L.InTroca, L.InFaturado))
               HAVING SUM(L.QtProduto) <> 0 OR SUM(L.VlProduto) <> 0 OR SUM(L.VlLiquido) <> 0 OR SUM(L.VlIpi) <> 0
                   OR SUM(L.VlComissao) <> 0 OR SUM(L.VlComissaoVendedor) <> 0 OR SUM(L.VlComissaoLiquida) <> 0
                   OR COUNT(DISTINCT L.CdPedido) FILTER (WHERE L.Linha) <> COUNT(DISTINCT L.CdPedido) FILTER (WHERE NOT L.Linha)
                   OR SUM(L.VlLiquidoExato) <> 0 OR SUM(L.QtLinhasLiquido) <> 0 OR SUM(L.VlComissaoExata) <> 0
                   OR SUM(L.QtLinhasComissao) <> 0 OR SUM(L.QtLinhas) <> 0),
         U AS (INSERT INTO VendasMensais AS V
               SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
                      QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor, VlComissaoLiquida,
                      QtPedidos, VlLiquidoExato, QtLinhasLiquido, VlComissaoExata, QtLinhasComissao, QtLinhas
                 FROM S WHERE PorCliente = 0
                ORDER BY DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado
               ON CONFLICT (DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado) DO UPDATE
                  SET QtProduto = V.QtProduto + EXCLUDED.QtProduto,
                      VlProduto = V.VlProduto + EXCLUDED.VlProduto,
                      VlLiquido = V.VlLiquido + EXCLUDED.VlLiquido,
                      VlIpi = V.VlIpi + EXCLUDED.VlIpi,
                      VlComissao = V.VlComissao + EXCLUDED.VlComissao,
                      VlComissaoVendedor = V.VlComissaoVendedor + EXCLUDED.VlComissaoVendedor,
                      VlComissaoLiquida = V.VlComissaoLiquida + EXCLUDED.VlComissaoLiquida,
                      QtPedidos = V.QtPedidos + EXCLUDED.QtPedidos,
                      VlLiquidoExato = trim_scale(V.VlLiquidoExato + EXCLUDED.VlLiquidoExato),
                      QtLinhasLiquido = V.QtLinhasLiquido + EXCLUDED.QtLinhasLiquido,
                      VlComissaoExata = trim_scale(V.VlComissaoExata + EXCLUDED.VlComissaoExata),
                      QtLinhasComissao = V.QtLinhasComissao + EXCLUDED.QtLinhasComissao,
                      QtLinhas = V.QtLinhas + EXCLUDED.QtLinhas
               RETURNING V.ctid, V.QtPedidos),
         UC AS (INSERT INTO VendasMensaisClientes AS V
                SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdGrupoProduto, InStatus, InTroca, InFaturado,
                       QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor, VlComissaoLiquida,
                       VlLiquidoExato, QtLinhasLiquido, VlComissaoExata, QtLinhasComissao, QtLinhas
                  FROM S WHERE PorCliente = 1 AND Cadastrado
                 ORDER BY DtMes, CdRepresentante, CdFornecedor, CdCliente, CdGrupoProduto, InStatus, InTroca, InFaturado
                ON CONFLICT (DtMes, CdRepresentante, CdFornecedor, CdCliente, CdGrupoProduto, InStatus, InTroca, InFaturado)
                DO UPDATE
                   SET QtProduto = V.QtProduto + EXCLUDED.QtProduto,
                       VlProduto = V.VlProduto + EXCLUDED.VlProduto,
                       VlLiquido = V.VlLiquido + EXCLUDED.VlLiquido,
                       VlIpi = V.VlIpi + EXCLUDED.VlIpi,
                       VlComissao = V.VlComissao + EXCLUDED.VlComissao,
                       VlComissaoVendedor = V.VlComissaoVendedor + EXCLUDED.VlComissaoVendedor,
                       VlComissaoLiquida = V.VlComissaoLiquida + EXCLUDED.VlComissaoLiquida,
                       VlLiquidoExato = trim_scale(V.VlLiquidoExato + EXCLUDED.VlLiquidoExato),
                       QtLinhasLiquido = V.QtLinhasLiquido + EXCLUDED.QtLinhasLiquido,
                       VlComissaoExata = trim_scale(V.VlComissaoExata + EXCLUDED.VlComissaoExata),
                       QtLinhasComissao = V.QtLinhasComissao + EXCLUDED.QtLinhasComissao,
                       QtLinhas = V.QtLinhas + EXCLUDED.QtLinhas
                RETURNING V.ctid, V.QtLinhas)
    SELECT (SELECT array_agg(ctid) FILTER (WHERE QtPedidos <= 0) FROM U),
           (SELECT array_agg(ctid) FILTER (WHERE QtLinhas <= 0) FROM UC)
      INTO v_vazias, v_vaziasClientes;
    IF v_vazias IS NOT NULL THEN
        DELETE FROM VendasMensais WHERE ctid = ANY (v_vazias);
    END IF;
    IF v_vaziasClientes IS NOT NULL THEN
        DELETE FROM VendasMensaisClientes WHERE ctid = ANY (v_vaziasClientes);
    END IF;
    RETURN NULL;
END
$$;
go

-- The sums of every closed order, from scratch: the first install, and a
-- check that the kept sums are right (an administrator's call).
CREATE OR REPLACE FUNCTION fnVendasMensaisRefaz()
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    LOCK TABLE Pedidos, Itensped, Produtos IN SHARE MODE;
    DELETE FROM VendasMensais;
    INSERT INTO VendasMensais SELECT * FROM fnVendasMensaisSomas(NULL, TRUE);
    DELETE FROM VendasMensaisClientes;
    INSERT INTO VendasMensaisClientes SELECT * FROM fnVendasMensaisPorCliente(NULL, TRUE);
END
$$;
go

-- The triggers and, on the first run, the sums of the orders there are, in
-- one transaction, so no write falls between the two.
DO $$
DECLARE
    -- The sums by client are empty on the first run and on the one that
    -- brings them (and the lines' count of the detailed sums).
    v_vazia BOOLEAN := NOT EXISTS (SELECT 1 FROM VendasMensaisClientes);
BEGIN
    -- Writes that change nothing a sum reads note nothing: an update that
    -- sets none of the columns read (the order's totals, an invoiced
    -- quantity) does not even weigh the condition, which is read and
    -- prepared again by every statement. No other trigger on these tables
    -- changes a column before them, so the columns set are the ones named.
    DROP TRIGGER IF EXISTS tVendasMensaisItens ON Itensped;
    CREATE TRIGGER tVendasMensaisItens BEFORE INSERT ON Itensped
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisItemNovo();
    DROP TRIGGER IF EXISTS tVendasMensaisItensExclui ON Itensped;
    CREATE TRIGGER tVendasMensaisItensExclui BEFORE DELETE ON Itensped
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisItens();
    DROP TRIGGER IF EXISTS tVendasMensaisItensAltera ON Itensped;
    CREATE TRIGGER tVendasMensaisItensAltera
        BEFORE UPDATE OF CdPedido, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2, PcDesconto3, PcDesconto4,
                         PcDesconto5, PcComissao, InBonificacao, PcIpi ON Itensped
        FOR EACH ROW WHEN ((OLD.CdPedido, OLD.CdProduto, OLD.QtProduto, OLD.VlProduto, OLD.PcDesconto, OLD.PcDesconto2,
                            OLD.PcDesconto3, OLD.PcDesconto4, OLD.PcDesconto5, OLD.PcComissao, OLD.InBonificacao,
                            OLD.PcIpi)
                           IS DISTINCT FROM
                           (NEW.CdPedido, NEW.CdProduto, NEW.QtProduto, NEW.VlProduto, NEW.PcDesconto, NEW.PcDesconto2,
                            NEW.PcDesconto3, NEW.PcDesconto4, NEW.PcDesconto5, NEW.PcComissao, NEW.InBonificacao,
                            NEW.PcIpi))
        EXECUTE FUNCTION fnVendasMensaisItens();
    DROP TRIGGER IF EXISTS tVendasMensaisPedidoNovo ON Pedidos;
    CREATE TRIGGER tVendasMensaisPedidoNovo BEFORE INSERT ON Pedidos
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisPedidoNovo();
    DROP TRIGGER IF EXISTS tVendasMensaisPedidos ON Pedidos;
    CREATE TRIGGER tVendasMensaisPedidos BEFORE DELETE ON Pedidos
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisPedidos();
    DROP TRIGGER IF EXISTS tVendasMensaisPedidosAltera ON Pedidos;
    CREATE TRIGGER tVendasMensaisPedidosAltera
        BEFORE UPDATE OF CdPedido, DtFechamento, InStatus, CdRepresentante, CdFornecedor, CdCliente, InBonificacao,
                         PcFaturamento, PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2, PcDesconto3,
                         PcDesconto4, PcDesconto5, PcDesconto6, PcDesconto7 ON Pedidos
        FOR EACH ROW WHEN ((OLD.CdPedido, OLD.DtFechamento, OLD.InStatus, OLD.CdRepresentante, OLD.CdFornecedor,
                            OLD.CdCliente, OLD.InBonificacao, OLD.PcFaturamento, OLD.PcComissao, OLD.PcComissao2, OLD.InComissao2,
                            OLD.PcDesconto, OLD.PcDesconto2, OLD.PcDesconto3, OLD.PcDesconto4, OLD.PcDesconto5,
                            OLD.PcDesconto6, OLD.PcDesconto7)
                           IS DISTINCT FROM
                           (NEW.CdPedido, NEW.DtFechamento, NEW.InStatus, NEW.CdRepresentante, NEW.CdFornecedor,
                            NEW.CdCliente, NEW.InBonificacao, NEW.PcFaturamento, NEW.PcComissao, NEW.PcComissao2, NEW.InComissao2,
                            NEW.PcDesconto, NEW.PcDesconto2, NEW.PcDesconto3, NEW.PcDesconto4, NEW.PcDesconto5,
                            NEW.PcDesconto6, NEW.PcDesconto7))
        EXECUTE FUNCTION fnVendasMensaisPedidos();
    DROP TRIGGER IF EXISTS tVendasMensaisGrupo ON Produtos;
    CREATE TRIGGER tVendasMensaisGrupo AFTER UPDATE OF CdGrupoProduto ON Produtos
        FOR EACH ROW WHEN (OLD.CdGrupoProduto IS DISTINCT FROM NEW.CdGrupoProduto)
        EXECUTE FUNCTION fnVendasMensaisGrupo();
    DROP TRIGGER IF EXISTS tVendasMensaisAplica ON VendasMensaisPendentes;
    CREATE CONSTRAINT TRIGGER tVendasMensaisAplica AFTER INSERT ON VendasMensaisPendentes
        DEFERRABLE INITIALLY DEFERRED
        FOR EACH ROW WHEN (NEW.DtMes IS NULL) EXECUTE FUNCTION fnVendasMensaisAplica();
    IF v_vazia AND EXISTS (SELECT 1 FROM Pedidos WHERE DtFechamento IS NOT NULL) THEN
        PERFORM fnVendasMensaisRefaz();
    END IF;
END
$$;
go

-- A login tied to an agent reads the sums (both tables) of that agent's
-- orders, as it reads the orders.
SELECT fnPoliticaVinculo('vendasmensais', 'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
                                          'ELSE CdRepresentante = (SELECT fnRepresentanteSessao()) END')
go

SELECT fnPoliticaVinculo('vendasmensaisclientes', 'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
                                                  'ELSE CdRepresentante = (SELECT fnRepresentanteSessao()) END')
go
