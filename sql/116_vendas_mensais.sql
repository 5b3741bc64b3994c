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
-- it only its own orders' lines.
CREATE OR REPLACE VIEW vVendasMensaisLinhas WITH (security_invoker = true) AS
SELECT P.CdPedido,
       CAST(date_trunc('month', P.DtFechamento) AS DATE) AS DtMes,
       P.CdRepresentante, P.CdFornecedor, P.CdCliente, I.CdProduto, P.InStatus,
       CAST(CASE WHEN P.PcFaturamento > 0 THEN 1 ELSE 0 END AS SMALLINT) AS InFaturado,
       CAST(CASE WHEN COALESCE(P.InBonificacao, 0) = 0 AND COALESCE(I.InBonificacao, 0) = 0 THEN 0
                 WHEN P.InBonificacao > 0 OR I.InBonificacao > 0 THEN 1
                 ELSE 2 END AS SMALLINT) AS InTroca,
       COALESCE(I.QtProduto, 0) AS QtProduto,
       ROUND(L.Bruto, 4) AS VlProduto,
       L.Liquido AS VlLiquido,
       ROUND(L.Liquido * COALESCE(I.PcIpi, 0) / 100, 4) AS VlIpi,
       ROUND(L.Liquido * L.Pc / 100, 4) AS VlComissao,
       ROUND(L.Vendedor, 4) AS VlComissaoVendedor,
       ROUND(L.Liquido * L.Pc / 100 - (L.Vendedor), 4) AS VlComissaoLiquida,
       trim_scale(E.Exato) AS VlLiquidoExato,
       trim_scale(E.Exato * COALESCE(I.PcComissao, P.PcComissao) * 0.01) AS VlComissaoExata
  FROM Pedidos P
  JOIN Itensped I ON I.CdPedido = P.CdPedido
 CROSS JOIN LATERAL (
        SELECT B.Bruto, N.Liquido, C.Pc,
               CASE WHEN COALESCE(P.InComissao2, 0) = 1 THEN N.Liquido * COALESCE(P.PcComissao2, 0) / 100
                    ELSE N.Liquido * C.Pc / 100 * COALESCE(P.PcComissao2, 0) / 100 END AS Vendedor
          FROM (SELECT COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0) AS Bruto) B
         CROSS JOIN LATERAL (
                SELECT ROUND(B.Bruto * COALESCE(1 - I.PcDesconto * 0.01, 1) * COALESCE(1 - I.PcDesconto2 * 0.01, 1)
                             * COALESCE(1 - I.PcDesconto3 * 0.01, 1) * COALESCE(1 - I.PcDesconto4 * 0.01, 1)
                             * COALESCE(1 - I.PcDesconto5 * 0.01, 1) * COALESCE(1 - P.PcDesconto * 0.01, 1)
                             * COALESCE(1 - P.PcDesconto2 * 0.01, 1) * COALESCE(1 - P.PcDesconto3 * 0.01, 1)
                             * COALESCE(1 - P.PcDesconto4 * 0.01, 1) * COALESCE(1 - P.PcDesconto5 * 0.01, 1)
                             * COALESCE(1 - P.PcDesconto6 * 0.01, 1) * COALESCE(1 - P.PcDesconto7 * 0.01, 1), 4)
                       AS Liquido) N
         CROSS JOIN (SELECT COALESCE(I.PcComissao, P.PcComissao, 0) AS Pc) C) L
         -- Not rounded: the consultations round their sums once. Their
         -- "(1 - rate / 100)" is this exact value; multiplying by 0.01 keeps
         -- each factor to six places, where a division carries twenty and
         -- the product hundreds.
 CROSS JOIN LATERAL (
        SELECT I.QtProduto * I.VlProduto * (1 - COALESCE(I.PcDesconto, 0) * 0.01) * (1 - COALESCE(I.PcDesconto2, 0) * 0.01)
               * (1 - COALESCE(I.PcDesconto3, 0) * 0.01) * (1 - COALESCE(I.PcDesconto4, 0) * 0.01)
               * (1 - COALESCE(I.PcDesconto5, 0) * 0.01) * (1 - COALESCE(P.PcDesconto, 0) * 0.01)
               * (1 - COALESCE(P.PcDesconto2, 0) * 0.01) * (1 - COALESCE(P.PcDesconto3, 0) * 0.01)
               * (1 - COALESCE(P.PcDesconto4, 0) * 0.01) * (1 - COALESCE(P.PcDesconto5, 0) * 0.01)
               * (1 - COALESCE(P.PcDesconto6, 0) * 0.01) * (1 - COALESCE(P.PcDesconto7, 0) * 0.01) AS Exato) E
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
    -- price has none).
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

-- An order's sums as they stood before the transaction's first change to
-- it, negated, one row per key, and one row without a month that notes the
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
    QtPedidos INTEGER,
    VlLiquidoExato NUMERIC,
    QtLinhasLiquido INTEGER,
    VlComissaoExata NUMERIC,
    QtLinhasComissao INTEGER,
    QtLinhas INTEGER
)
go

ALTER TABLE VendasMensaisPendentes ADD COLUMN IF NOT EXISTS QtLinhas INTEGER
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
           SUM(VlComissaoLiquida), CAST(COUNT(DISTINCT CdPedido) AS INTEGER), COALESCE(SUM(VlLiquidoExato), 0),
           CAST(COUNT(VlLiquidoExato) AS INTEGER), COALESCE(SUM(VlComissaoExata), 0),
           CAST(COUNT(VlComissaoExata) AS INTEGER), CAST(COUNT(*) AS INTEGER)
      FROM public.vVendasMensaisLinhas
     WHERE p_todos OR CdPedido = ANY (p_pedidos)
     GROUP BY DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado
$$;
go

-- Notes an order before the transaction's first change to it, with its sums
-- as they stand. Called before each write of an order or of its items.
CREATE OR REPLACE FUNCTION fnVendasMensaisNota(p_cdpedido INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
-- One plan kept per session: planning the sums of an order took longer than
-- reading them.
SET plan_cache_mode = force_generic_plan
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
    SELECT v_transacao, p_cdpedido, DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
           -QtProduto, -VlProduto, -VlLiquido, -VlIpi, -VlComissao, -VlComissaoVendedor, -VlComissaoLiquida,
           -QtPedidos, -VlLiquidoExato, -QtLinhasLiquido, -VlComissaoExata, -QtLinhasComissao, -QtLinhas
      FROM fnVendasMensaisSomas(ARRAY[p_cdpedido], FALSE);
END
$$;
go

-- An item written: its order noted (and the order it leaves). The common
-- case, one more item of an order already noted, is one index probe with the
-- writer's own rights: a call with the owner's (and its path) would cost an
-- item's write more than the probe. Every name is qualified; the writer
-- reads the work rows of its own transaction only, and no group writes them.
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
-- item the reading of the order's sums.
CREATE OR REPLACE FUNCTION fnVendasMensaisPedidoNovo()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_transacao BIGINT := txid_current();
BEGIN
    IF NOT EXISTS (SELECT 1 FROM VendasMensaisPendentes WHERE IdTransacao = v_transacao AND CdPedido = NEW.CdPedido) THEN
        INSERT INTO VendasMensaisPendentes (IdTransacao, CdPedido) VALUES (v_transacao, NEW.CdPedido);
    END IF;
    RETURN NULL;
END
$$;
go

-- Sums of the detailed table (the rows given, or with p_todos all of it)
-- added up without the product, under the product's group as it stands or,
-- with p_grupoFixo, under p_grupo; each sum times p_sinal. Lines whose
-- product is not registered stay out, as the readers' join leaves them out.
-- Inlined into its caller's statement, as fnVendasMensaisSomas is.
CREATE OR REPLACE FUNCTION fnVendasMensaisPorCliente(p_somas VendasMensais[], p_todos BOOLEAN, p_sinal INTEGER,
                                                     p_grupo INTEGER, p_grupoFixo BOOLEAN)
RETURNS SETOF VendasMensaisClientes
LANGUAGE sql
STABLE
AS $$
    SELECT M.DtMes, M.CdRepresentante, M.CdFornecedor, M.CdCliente,
           CASE WHEN p_grupoFixo THEN p_grupo ELSE PR.CdGrupoProduto END, M.InStatus, M.InTroca, M.InFaturado,
           p_sinal * SUM(M.QtProduto), p_sinal * SUM(M.VlProduto), p_sinal * SUM(M.VlLiquido), p_sinal * SUM(M.VlIpi),
           p_sinal * SUM(M.VlComissao), p_sinal * SUM(M.VlComissaoVendedor), p_sinal * SUM(M.VlComissaoLiquida),
           p_sinal * SUM(M.VlLiquidoExato), CAST(p_sinal * SUM(M.QtLinhasLiquido) AS INTEGER),
           p_sinal * SUM(M.VlComissaoExata), CAST(p_sinal * SUM(M.QtLinhasComissao) AS INTEGER),
           CAST(p_sinal * SUM(M.QtLinhas) AS INTEGER)
      FROM (SELECT * FROM unnest(p_somas) WHERE NOT p_todos
            UNION ALL
            SELECT * FROM public.VendasMensais WHERE p_todos) M
      JOIN public.Produtos PR ON PR.CdProduto = M.CdProduto
     GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
$$;
go

-- Adds changes of the detailed sums (fnVendasMensaisPorCliente's arguments)
-- to the sums by client, in the order of the keys; keys left without lines
-- go. With the caller's rights: only the server's functions write the table.
CREATE OR REPLACE FUNCTION fnVendasMensaisClientesAdiciona(p_somas VendasMensais[], p_sinal INTEGER,
                                                           p_grupo INTEGER, p_grupoFixo BOOLEAN)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
AS $$
DECLARE
    v_vazias TID[];
BEGIN
    WITH U AS (INSERT INTO public.VendasMensaisClientes AS V
               SELECT * FROM public.fnVendasMensaisPorCliente(p_somas, FALSE, p_sinal, p_grupo, p_grupoFixo)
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
                      VlLiquidoExato = V.VlLiquidoExato + EXCLUDED.VlLiquidoExato,
                      QtLinhasLiquido = V.QtLinhasLiquido + EXCLUDED.QtLinhasLiquido,
                      VlComissaoExata = V.VlComissaoExata + EXCLUDED.VlComissaoExata,
                      QtLinhasComissao = V.QtLinhasComissao + EXCLUDED.QtLinhasComissao,
                      QtLinhas = V.QtLinhas + EXCLUDED.QtLinhas
               RETURNING V.ctid, V.QtLinhas)
    SELECT array_agg(ctid) FILTER (WHERE QtLinhas <= 0) INTO v_vazias FROM U;
    IF v_vazias IS NOT NULL THEN
        DELETE FROM public.VendasMensaisClientes WHERE ctid = ANY (v_vazias);
    END IF;
END
$$;
go

-- A product moved to another group: its sums by client leave the old group
-- for the new one. Takes the lock the commit step waits on, so no commit
-- reads the group it is changing; a commit under way is waited for.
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
    LOCK TABLE VendasMensaisClientes IN SHARE ROW EXCLUSIVE MODE;
    SELECT array_agg(V) INTO v_somas FROM VendasMensais V WHERE V.CdProduto = NEW.CdProduto;
    IF v_somas IS NOT NULL THEN
        PERFORM fnVendasMensaisClientesAdiciona(v_somas, -1, OLD.CdGrupoProduto, TRUE);
        PERFORM fnVendasMensaisClientesAdiciona(v_somas, 1, NEW.CdGrupoProduto, TRUE);
    END IF;
    RETURN NULL;
END
$$;
go

-- At commit, once per transaction (the first noted order's call does the
-- work of all): the sums of the noted orders as they stand less the noted
-- ones, added per key in the order of the keys; keys left without orders go.
CREATE OR REPLACE FUNCTION fnVendasMensaisAplica()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
-- One plan kept per session: planning the sums of an order took longer than
-- reading them.
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_vazias TID[];
    v_somas VendasMensais[];
    v_pedidos INTEGER[];
BEGIN
    -- The orders as a value, not a subquery: the sums' function is then
    -- planned inside this statement and reads them by index.
    SELECT array_agg(CdPedido) INTO v_pedidos
      FROM VendasMensaisPendentes WHERE IdTransacao = NEW.IdTransacao AND DtMes IS NULL;
    IF v_pedidos IS NULL THEN
        RETURN NULL;  -- done by the transaction's first call
    END IF;
    -- Waits for a product being moved to another group (fnVendasMensaisGrupo)
    -- before the statement below reads the products' groups.
    LOCK TABLE VendasMensaisClientes IN ROW EXCLUSIVE MODE;
    WITH N AS (DELETE FROM VendasMensaisPendentes WHERE IdTransacao = NEW.IdTransacao RETURNING *),
         D AS (SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
                      QtProduto, VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor, VlComissaoLiquida,
                      QtPedidos, VlLiquidoExato, QtLinhasLiquido, VlComissaoExata, QtLinhasComissao, QtLinhas
                 FROM N WHERE DtMes IS NOT NULL
               UNION ALL
               SELECT * FROM fnVendasMensaisSomas(v_pedidos, FALSE)),
         S AS (SELECT DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado,
                      SUM(QtProduto) AS QtProduto, SUM(VlProduto) AS VlProduto, SUM(VlLiquido) AS VlLiquido,
                      SUM(VlIpi) AS VlIpi, SUM(VlComissao) AS VlComissao,
                      SUM(VlComissaoVendedor) AS VlComissaoVendedor, SUM(VlComissaoLiquida) AS VlComissaoLiquida,
                      CAST(SUM(QtPedidos) AS INTEGER) AS QtPedidos, SUM(VlLiquidoExato) AS VlLiquidoExato,
                      CAST(SUM(QtLinhasLiquido) AS INTEGER) AS QtLinhasLiquido, SUM(VlComissaoExata) AS VlComissaoExata,
                      CAST(SUM(QtLinhasComissao) AS INTEGER) AS QtLinhasComissao,
                      CAST(SUM(QtLinhas) AS INTEGER) AS QtLinhas
                 FROM D
                GROUP BY DtMes, CdRepresentante, CdFornecedor, CdCliente, CdProduto, InStatus, InTroca, InFaturado),
         M AS (SELECT * FROM S
                WHERE QtProduto <> 0 OR VlProduto <> 0 OR VlLiquido <> 0 OR VlIpi <> 0 OR VlComissao <> 0
                   OR VlComissaoVendedor <> 0 OR VlComissaoLiquida <> 0 OR QtPedidos <> 0 OR VlLiquidoExato <> 0
                   OR QtLinhasLiquido <> 0 OR VlComissaoExata <> 0 OR QtLinhasComissao <> 0 OR QtLinhas <> 0),
         U AS (INSERT INTO VendasMensais AS V
               SELECT * FROM M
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
                      VlLiquidoExato = V.VlLiquidoExato + EXCLUDED.VlLiquidoExato,
                      QtLinhasLiquido = V.QtLinhasLiquido + EXCLUDED.QtLinhasLiquido,
                      VlComissaoExata = V.VlComissaoExata + EXCLUDED.VlComissaoExata,
                      QtLinhasComissao = V.QtLinhasComissao + EXCLUDED.QtLinhasComissao,
                      QtLinhas = V.QtLinhas + EXCLUDED.QtLinhas
               RETURNING V.ctid, V.QtPedidos)
    SELECT (SELECT array_agg(ctid) FILTER (WHERE QtPedidos <= 0) FROM U),
           (SELECT array_agg(CAST(M AS VendasMensais)) FROM M)
      INTO v_vazias, v_somas;
    IF v_vazias IS NOT NULL THEN
        DELETE FROM VendasMensais WHERE ctid = ANY (v_vazias);
    END IF;
    IF v_somas IS NOT NULL THEN
        PERFORM fnVendasMensaisClientesAdiciona(v_somas, 1, NULL, FALSE);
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
    INSERT INTO VendasMensaisClientes SELECT * FROM fnVendasMensaisPorCliente(NULL, TRUE, 1, NULL, FALSE);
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
    -- Writes that change nothing a sum reads note nothing.
    DROP TRIGGER IF EXISTS tVendasMensaisItens ON Itensped;
    CREATE TRIGGER tVendasMensaisItens BEFORE INSERT OR DELETE ON Itensped
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisItens();
    DROP TRIGGER IF EXISTS tVendasMensaisItensAltera ON Itensped;
    CREATE TRIGGER tVendasMensaisItensAltera BEFORE UPDATE ON Itensped
        FOR EACH ROW WHEN ((OLD.CdPedido, OLD.CdProduto, OLD.QtProduto, OLD.VlProduto, OLD.PcDesconto, OLD.PcDesconto2,
                            OLD.PcDesconto3, OLD.PcDesconto4, OLD.PcDesconto5, OLD.PcComissao, OLD.InBonificacao,
                            OLD.PcIpi)
                           IS DISTINCT FROM
                           (NEW.CdPedido, NEW.CdProduto, NEW.QtProduto, NEW.VlProduto, NEW.PcDesconto, NEW.PcDesconto2,
                            NEW.PcDesconto3, NEW.PcDesconto4, NEW.PcDesconto5, NEW.PcComissao, NEW.InBonificacao,
                            NEW.PcIpi))
        EXECUTE FUNCTION fnVendasMensaisItens();
    DROP TRIGGER IF EXISTS tVendasMensaisPedidoNovo ON Pedidos;
    CREATE TRIGGER tVendasMensaisPedidoNovo AFTER INSERT ON Pedidos
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisPedidoNovo();
    DROP TRIGGER IF EXISTS tVendasMensaisPedidos ON Pedidos;
    CREATE TRIGGER tVendasMensaisPedidos BEFORE DELETE ON Pedidos
        FOR EACH ROW EXECUTE FUNCTION fnVendasMensaisPedidos();
    DROP TRIGGER IF EXISTS tVendasMensaisPedidosAltera ON Pedidos;
    CREATE TRIGGER tVendasMensaisPedidosAltera BEFORE UPDATE ON Pedidos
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
