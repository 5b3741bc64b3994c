-- Bulk work on price lists. Runs after the upgrade on every install and
-- upgrade: every statement may run again over a database that holds data.
-- One statement per batch. Each function is one statement for its caller, so
-- a failure anywhere inside leaves the list as it was.

-- Adds to the list's items the active products within the list's scope (its
-- represented firm, product group, size grid and collection, each only when
-- set). Products already on the list are kept as they are. A new item takes
-- the product's own supplier code and its registered price as list price.
-- Returns the number of items added.
CREATE OR REPLACE FUNCTION SPInsereIListaPrecos(p_cdlistapreco INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_lista ListaPrecos%ROWTYPE;
    v_incluidos INTEGER := 0;
BEGIN
    SELECT * INTO v_lista FROM ListaPrecos WHERE CdListaPreco = p_cdlistapreco;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lista de Preços % não cadastrada !', p_cdlistapreco USING ERRCODE = 'P0002';
    END IF;
    INSERT INTO IListaPrecos (CdListaPreco, CdProduto, NrProdutoFornecedor, VlUnitarioLista)
    SELECT p_cdlistapreco, P.CdProduto, P.NrProdutoFornecedor, COALESCE(P.VlProduto, 0)
      FROM Produtos P
     WHERE P.InStatus = 1
       AND (COALESCE(v_lista.CdFornecedor, 0) <= 0 OR P.CdFornecedor = v_lista.CdFornecedor)
       AND (COALESCE(v_lista.CdGrupoProduto, 0) <= 0 OR P.CdGrupoProduto = v_lista.CdGrupoProduto)
       AND (COALESCE(v_lista.CdGrade, 0) <= 0 OR P.CdGrade = v_lista.CdGrade)
       AND (COALESCE(v_lista.CdColecao, 0) <= 0 OR P.CdColecao = v_lista.CdColecao)
    -- The key skips the items already there; a NOT EXISTS over the table
    -- being filled would rescan its growing pages for every product.
    ON CONFLICT DO NOTHING;
    GET DIAGNOSTICS v_incluidos = ROW_COUNT;
    RETURN v_incluidos;
END
$$;
go

-- Applies the list's PcReajuste to every item price of the list, each kept
-- to four places (10 % on 1.2345 gives 1.3580). Items without a price stay
-- without one. Returns the number of items changed.
CREATE OR REPLACE FUNCTION SPAplicarReajusteListaPrecos(p_cdlistapreco INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_pc NUMERIC(20,6);
    v_alterados INTEGER := 0;
BEGIN
    SELECT PcReajuste INTO v_pc FROM ListaPrecos WHERE CdListaPreco = p_cdlistapreco;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lista de Preços % não cadastrada !', p_cdlistapreco USING ERRCODE = 'P0002';
    END IF;
    IF COALESCE(v_pc, 0) = 0 THEN
        RETURN 0;
    END IF;
    UPDATE IListaPrecos
       SET VlUnitarioLista = round(VlUnitarioLista * (1 + v_pc / 100), 4)
     WHERE CdListaPreco = p_cdlistapreco
       AND VlUnitarioLista IS NOT NULL;
    GET DIAGNOSTICS v_alterados = ROW_COUNT;
    RETURN v_alterados;
END
$$;
go

-- Copies a list, header and items, to a new key (the largest plus one, drawn
-- under the same lock as the program's new keys). The copy's description
-- gets "(Cópia)" when it fits. p_cdlistapreconova gives the new key, or 0
-- when the list does not exist.
CREATE OR REPLACE FUNCTION SPCopiaListaPrecos(
    p_cdlistapreco INTEGER,
    INOUT p_cdlistapreconova INTEGER DEFAULT 0)
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    p_cdlistapreconova := 0;
    IF NOT EXISTS (SELECT 1 FROM ListaPrecos WHERE CdListaPreco = p_cdlistapreco) THEN
        RETURN;
    END IF;
    p_cdlistapreconova := fnProximoCodigo('ListaPrecos', 'CdListaPreco');
    INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco, DtInicial, DtTermino, InStatus, CdFornecedor,
                             CdGrupoProduto, CdGrade, CdColecao, PcReajuste)
    SELECT p_cdlistapreconova,
           CASE WHEN length(COALESCE(DsListaPreco, '')) <= 42 THEN COALESCE(DsListaPreco || ' ', '') || '(Cópia)'
                ELSE DsListaPreco END,
           DtInicial, DtTermino, InStatus, CdFornecedor, CdGrupoProduto, CdGrade, CdColecao, PcReajuste
      FROM ListaPrecos
     WHERE CdListaPreco = p_cdlistapreco;
    INSERT INTO IListaPrecos (CdListaPreco, CdProduto, NrProdutoFornecedor, VlUnitarioLista, VlUnitarioListaPrazo)
    SELECT p_cdlistapreconova, CdProduto, NrProdutoFornecedor, VlUnitarioLista, VlUnitarioListaPrazo
      FROM IListaPrecos
     WHERE CdListaPreco = p_cdlistapreco;
END
$$;
go
