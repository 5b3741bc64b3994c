-- Database procedures of orders and quotes: the order and item lists, the
-- derived data of an order, deletions with dependants, copies, bulk items,
-- installments of an order and of a delivery. Runs after the upgrade on every
-- install and upgrade; every statement may run again over a database that
-- holds data. One statement per batch.
--
-- They run with the caller's rights, so a read-only login cannot write
-- through them. Small integers are taken as INTEGER: the callers bind plain
-- integers. Every write of a procedure is one statement's transaction, so a
-- failure leaves nothing half done.

-- Invoice text read as a number, for ordering deliveries: digits (blanks
-- around them allowed) give their value; anything else, or a value beyond
-- the integer range, gives 0.
CREATE OR REPLACE FUNCTION fnStrToInt(p_texto TEXT)
RETURNS INTEGER
LANGUAGE plpgsql
IMMUTABLE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_t TEXT := btrim(COALESCE(p_texto, ''));
BEGIN
    IF v_t !~ '^[0-9]{1,10}$' OR v_t::BIGINT > 2147483647 THEN
        RETURN 0;
    END IF;
    RETURN v_t::INTEGER;
END
$$;
go

-- Product value of an order as the order's arithmetic states it: items whose
-- product exists, bonus items left out, each discount applied in cascade
-- when above 0.
CREATE OR REPLACE FUNCTION fnValorProdutosPedido(p_cdpedido INTEGER)
RETURNS NUMERIC
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT COALESCE(SUM(I.QtProduto * I.VlProduto
               * (1 - GREATEST(COALESCE(I.PcDesconto, 0), 0) / 100)
               * (1 - GREATEST(COALESCE(I.PcDesconto2, 0), 0) / 100)
               * (1 - GREATEST(COALESCE(I.PcDesconto3, 0), 0) / 100)
               * (1 - GREATEST(COALESCE(I.PcDesconto4, 0), 0) / 100)
               * (1 - GREATEST(COALESCE(I.PcDesconto5, 0), 0) / 100)), 0)
      FROM Itensped I
      JOIN Produtos PR ON PR.CdProduto = I.CdProduto
     WHERE I.CdPedido = p_cdpedido
       AND COALESCE(I.InBonificacao, 0) <> 1
$$;
go

-- Brings the derived columns of an order up to date: quantities of its items
-- (bonus items outside), the sum of the seven discount values and the net
-- value. An order that does not exist is an error, never a silent success.
CREATE OR REPLACE FUNCTION SPAtualizaPedido(p_cdpedido INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_qt NUMERIC; v_fat NUMERIC; v_canc NUMERIC; v_conf NUMERIC;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM Pedidos WHERE CdPedido = p_cdpedido) THEN
        RAISE EXCEPTION 'Pedido % não encontrado.', p_cdpedido USING ERRCODE = 'P0002';
    END IF;
    SELECT COALESCE(SUM(QtProduto), 0), COALESCE(SUM(QtFaturado), 0),
           COALESCE(SUM(QtCancelada), 0), COALESCE(SUM(QtConferida), 0)
      INTO v_qt, v_fat, v_canc, v_conf
      FROM Itensped
     WHERE CdPedido = p_cdpedido AND COALESCE(InBonificacao, 0) <> 1;
    UPDATE Pedidos P
       SET QtProdutos = v_qt,
           QtFaturado = v_fat,
           QtCancelada = v_canc,
           QtConferida = v_conf,
           QtFaltantes = GREATEST(v_qt - v_fat - v_canc, 0),
           VlDescontos = COALESCE(VlDesconto, 0) + COALESCE(VlDesconto2, 0) + COALESCE(VlDesconto3, 0)
                       + COALESCE(VlDesconto4, 0) + COALESCE(VlDesconto5, 0) + COALESCE(VlDesconto6, 0)
                       + COALESCE(VlDesconto7, 0),
           VlLiquidoCalc = ROUND(fnValorProdutosPedido(p_cdpedido), 4) + COALESCE(VlAcrescimo, 0)
                       - COALESCE(VlDesconto, 0) - COALESCE(VlDesconto2, 0) - COALESCE(VlDesconto3, 0)
                       - COALESCE(VlDesconto4, 0) - COALESCE(VlDesconto5, 0) - COALESCE(VlDesconto6, 0)
                       - COALESCE(VlDesconto7, 0)
     WHERE CdPedido = p_cdpedido;
    RETURN 1;
END
$$;
go

-- Removes the installments of an order; returns how many were removed.
-- A paid installment or commission would lose its payment, so any paid one
-- refuses the whole deletion. The order row is locked first, so two
-- workstations regenerating the same schedule take turns.
-- Installments carry no invoice in this schema, so the function takes no
-- invoice arguments; the old three-argument form is dropped.
DROP FUNCTION IF EXISTS SPExcluirParcelasPedido(INTEGER, TEXT, TIMESTAMP);
go
CREATE OR REPLACE FUNCTION SPExcluirParcelasPedido(p_cdpedido INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    PERFORM 1 FROM Pedidos WHERE CdPedido = p_cdpedido FOR UPDATE;
    IF EXISTS (SELECT 1 FROM Parcpedi
                WHERE CdPedido = p_cdpedido
                  AND (COALESCE(VlParcelaPaga, 0) > 0 OR COALESCE(VlComissaoPaga, 0) > 0)) THEN
        RAISE EXCEPTION 'Já existem parcelas/comissões pagas, portanto não é possível excluir as parcelas !';
    END IF;
    DELETE FROM Parcpedi WHERE CdPedido = p_cdpedido;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END
$$;
go

-- Removes the rows that depend on the items of an order (on one item, or on
-- every item when p_cditem is null): size-grid rows, deliveries and their
-- installments, input rows and invoice lines. Stock and purchase records
-- that point at them keep their rows and lose the link.
CREATE OR REPLACE FUNCTION fnExcluiDependentesItens(p_cdpedido INTEGER, p_cditem INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    -- Only an order the session may see: the stock rows below are not the
    -- order's own and are not guarded by it.
    IF NOT EXISTS (SELECT 1 FROM Pedidos WHERE CdPedido = p_cdpedido) THEN
        RETURN;
    END IF;
    DELETE FROM ParcelasEntrega WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
    DELETE FROM EntregasItensped WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
    DELETE FROM GradePedido WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
    DELETE FROM ItensPedInsumos WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
    DELETE FROM ItensFaturasPedido WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
    UPDATE ISaida SET CdPedido = NULL, CdItem = NULL
     WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
    UPDATE INecessidades SET CdPedido = NULL, CdItem = NULL
     WHERE CdPedido = p_cdpedido AND (p_cditem IS NULL OR CdItem = p_cditem);
END
$$;
go

-- Removes one item of an order with its dependants.
CREATE OR REPLACE FUNCTION SPExcluirItemPedido(p_cdpedido INTEGER, p_cditempedido INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    IF p_cditempedido IS NULL THEN
        RETURN 0;
    END IF;
    PERFORM fnExcluiDependentesItens(p_cdpedido, p_cditempedido);
    DELETE FROM Itensped WHERE CdPedido = p_cdpedido AND CdItem = p_cditempedido;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END
$$;
go

-- Deletes an order with every row that depends on it. Financial titles,
-- current-account entries and purchase quotations keep their rows and lose
-- the link to the order.
CREATE OR REPLACE FUNCTION SPExcluirPedido(p_cdpedido INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    -- An order the session may not see is not touched, nor are the titles
    -- and purchase rows that name it; rows that name it and are hidden from
    -- the session (another agent's) refuse the deletion.
    IF NOT EXISTS (SELECT 1 FROM Pedidos WHERE CdPedido = p_cdpedido FOR UPDATE) THEN
        RAISE EXCEPTION 'Pedido % não encontrado.', p_cdpedido USING ERRCODE = 'P0002';
    END IF;
    PERFORM fnExigeDependentesVisiveis(D.Tabela, 'CdPedido', p_cdpedido,
                                       format('O pedido %s possui registros de outro vendedor e não pode ser excluído.',
                                              p_cdpedido))
       FROM unnest(ARRAY['Titulos', 'ContaCorrenteFornecedores', 'CotacoesCompra']) AS D (Tabela);
    PERFORM fnExcluiDependentesItens(p_cdpedido, NULL);
    DELETE FROM FaturasPedido WHERE CdPedido = p_cdpedido;
    UPDATE CotacoesCompra SET CdPedido = NULL WHERE CdPedido = p_cdpedido;
    UPDATE ContaCorrenteFornecedores SET CdPedido = NULL, CdParcela = NULL WHERE CdPedido = p_cdpedido;
    UPDATE Titulos SET CdPedido = NULL WHERE CdPedido = p_cdpedido;
    DELETE FROM PedidosComissoes WHERE CdPedido = p_cdpedido;
    DELETE FROM Parcpedi WHERE CdPedido = p_cdpedido;
    DELETE FROM Itensped WHERE CdPedido = p_cdpedido;
    DELETE FROM IBdiPedidos WHERE CdPedido = p_cdpedido;
    DELETE FROM BdiCabPedidos WHERE CdPedido = p_cdpedido;
    DELETE FROM GruposPedido WHERE CdPedido = p_cdpedido;
    DELETE FROM PedidosInsumos WHERE CdPedido = p_cdpedido;
    DELETE FROM PedidosVariaveis WHERE CdPedido = p_cdpedido;
    DELETE FROM Pedaux WHERE CdPedido = p_cdpedido;
    DELETE FROM Pedidos WHERE CdPedido = p_cdpedido;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    IF v_n = 0 THEN
        RAISE EXCEPTION 'O pedido % não pôde ser excluído.', p_cdpedido USING ERRCODE = '42501';
    END IF;
    RETURN v_n;
END
$$;
go

-- Copies an order (header, addresses and, unless only the header is asked
-- for, items with their size-grid rows) into a new key: the one given when
-- above 0 and free, else the largest key plus one drawn under the same lock
-- as every other new order. The copy is a new quote or order of today with
-- no installments, deliveries, invoices, commissions or business numbers.
-- Returns the new key.
CREATE OR REPLACE FUNCTION SPCopiaPedido(
    p_cdpedidovelho INTEGER,
    p_cdpedidonovo INTEGER DEFAULT 0,
    p_insomentecabecalho INTEGER DEFAULT 0,
    p_intipoorcamento INTEGER DEFAULT 0)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_novo INTEGER := COALESCE(p_cdpedidonovo, 0);
    v_livre INTEGER;
    v_colunas TEXT;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM Pedidos WHERE CdPedido = p_cdpedidovelho) THEN
        RAISE EXCEPTION 'Pedido % não encontrado.', p_cdpedidovelho USING ERRCODE = 'P0002';
    END IF;
    -- The draw takes the orders' key lock even when the key is given.
    v_livre := fnProximoCodigo('Pedidos', 'CdPedido');
    IF v_novo <= 0 THEN
        v_novo := v_livre;
    ELSIF EXISTS (SELECT 1 FROM Pedidos WHERE CdPedido = v_novo) THEN
        RAISE EXCEPTION 'Pedido % já existe.', v_novo USING ERRCODE = '23505';
    END IF;

    -- Every column of the header is copied, whatever the schema holds; the
    -- ones named here are set for the new row.
    INSERT INTO Pedidos
    SELECT (jsonb_populate_record(NULL::Pedidos, to_jsonb(P) || jsonb_build_object(
                'cdpedido', v_novo,
                'intipoorcamento', COALESCE(p_intipoorcamento, 0),
                'dtproposta', date_trunc('day', LOCALTIMESTAMP),
                'dtfechamento', CASE WHEN COALESCE(P.InStatus, 0) >= 1 THEN date_trunc('day', LOCALTIMESTAMP) END,
                'instatus', LEAST(COALESCE(P.InStatus, 0), 1),
                'dtcancelamento', NULL, 'cdmotivocancelamento', NULL, 'dscancelamento', NULL,
                'nrproposta', NULL, 'nrpropostaseq', NULL, 'nrpedido', NULL, 'nrpedidoseq', NULL,
                'nrnotafiscal', NULL, 'dtfaturamento', NULL, 'dtpagamento', NULL,
                'qtfaturado', 0, 'qtfaturadonotas', 0, 'qtcancelada', 0, 'qtconferida', 0, 'qtreservado', 0,
                'vlsaldocomissao', NULL, 'inconfirmacao', 1, 'inprioridade', 0))).*
      FROM Pedidos P WHERE P.CdPedido = p_cdpedidovelho;

    INSERT INTO Pedaux
    SELECT (jsonb_populate_record(NULL::Pedaux, to_jsonb(A) || jsonb_build_object('cdpedido', v_novo))).*
      FROM Pedaux A WHERE A.CdPedido = p_cdpedidovelho;

    IF COALESCE(p_insomentecabecalho, 0) = 0 THEN
        -- The item amounts the server keeps are worked out again, never copied.
        SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO v_colunas
          FROM pg_attribute
         WHERE attrelid = 'itensped'::regclass AND attnum > 0 AND NOT attisdropped AND attgenerated = '';
        EXECUTE format('INSERT INTO Itensped (%1$s) SELECT %1$s FROM ('
                       'SELECT (jsonb_populate_record(NULL::Itensped, to_jsonb(I) || jsonb_build_object('
                       '''cdpedido'', $2, ''qtfaturado'', 0, ''qtcancelada'', 0, ''qtconferida'', 0,'
                       '''dtfaturamento'', NULL, ''nrnotafiscal'', NULL))).*'
                       ' FROM Itensped I WHERE I.CdPedido = $1) N', v_colunas)
            USING p_cdpedidovelho, v_novo;
        INSERT INTO GradePedido
        SELECT (jsonb_populate_record(NULL::GradePedido, to_jsonb(G) || jsonb_build_object(
                    'cdpedido', v_novo, 'qtfaturado', 0, 'qtcancelada', 0, 'qtconferida', 0))).*
          FROM GradePedido G WHERE G.CdPedido = p_cdpedidovelho;
    END IF;
    PERFORM SPAtualizaPedido(v_novo);
    RETURN v_novo;
END
$$;
go

-- Adds, as items of an order, the active products of a represented firm
-- (of one product group, or of every group when the group is 0) that the
-- order does not carry yet, in the order of their codes. Prices come from
-- the order's price list when it has the product, else from the product.
-- With p_inquantidade 1 each size of the product's grid gets the quantity
-- and the item the sum. Returns the number of items added.
CREATE OR REPLACE FUNCTION SPIncluirItensPedido(
    p_cdpedido INTEGER,
    p_cdfornecedor INTEGER,
    p_cdgrupoproduto INTEGER,
    p_qtproduto NUMERIC,
    p_inquantidade INTEGER DEFAULT 0)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_lista INTEGER;
    v_item INTEGER;
    v_n INTEGER := 0;
    v_tamanhos INTEGER;
    r RECORD;
BEGIN
    IF COALESCE(p_qtproduto, 0) <= 0 THEN
        RAISE EXCEPTION 'Quantidade não informada.' USING ERRCODE = '22023';
    END IF;
    -- Item numbers are drawn under the lock the items window draws them with,
    -- and in its order: the key lock first, then the order's row (a saved item
    -- updates its order), so the two never wait on each other crosswise.
    v_item := fnProximoCodigo('Itensped', 'CdItem', 'CdPedido', p_cdpedido) - 1;
    SELECT CdListaPreco INTO v_lista FROM Pedidos WHERE CdPedido = p_cdpedido FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pedido % não encontrado.', p_cdpedido USING ERRCODE = 'P0002';
    END IF;
    FOR r IN
        SELECT PR.CdProduto, PR.NrProdutoFornecedor, PR.PcIpi, PR.CdGrade,
               COALESCE(NULLIF(L.VlUnitarioLista, 0), PR.VlProduto) AS VlProduto
          FROM Produtos PR
          LEFT JOIN IListaPrecos L ON L.CdListaPreco = v_lista AND L.CdProduto = PR.CdProduto
         WHERE PR.CdFornecedor = p_cdfornecedor
           AND COALESCE(PR.InStatus, 1) = 1
           AND (COALESCE(p_cdgrupoproduto, 0) = 0 OR PR.CdGrupoProduto = p_cdgrupoproduto)
           AND NOT EXISTS (SELECT 1 FROM Itensped I WHERE I.CdPedido = p_cdpedido AND I.CdProduto = PR.CdProduto)
         ORDER BY PR.NrProdutoFornecedor, PR.CdProduto
    LOOP
        v_item := v_item + 1;
        v_tamanhos := 0;
        IF COALESCE(p_inquantidade, 0) = 1 AND r.CdGrade IS NOT NULL THEN
            SELECT COUNT(*) INTO v_tamanhos FROM ItensGrade WHERE CdGrade = r.CdGrade;
        END IF;
        INSERT INTO Itensped (CdPedido, CdItem, CdProduto, NrProdutoFornecedor, QtProduto, VlUnitarioLista,
                              VlProduto, PcIpi, InBonificacao, InBolaCheia)
        VALUES (p_cdpedido, v_item, r.CdProduto, r.NrProdutoFornecedor,
                p_qtproduto * GREATEST(v_tamanhos, 1), r.VlProduto, r.VlProduto, r.PcIpi, 0, 0);
        IF v_tamanhos > 0 THEN
            INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto)
            SELECT p_cdpedido, v_item, '', G.CdGrade, G.CdItemGrade, p_qtproduto
              FROM ItensGrade G WHERE G.CdGrade = r.CdGrade;
        END IF;
        v_n := v_n + 1;
    END LOOP;
    RETURN v_n;
END
$$;
go

-- Writes the installments of one delivery, with their commissions, from the
-- order's payment term: the delivery value in equal parts rounded to cents,
-- the remainder on the last; due dates counted from the delivery date. The
-- commission follows the order's calculation basis (value x percent, or
-- quantity delivered x percent as a value per unit). Installments of the
-- delivery written before are replaced.
CREATE OR REPLACE FUNCTION SPGerarParcelasEntregaPedido(
    p_cdpedido INTEGER,
    p_cditem INTEGER,
    p_dtentrega TIMESTAMP,
    p_nrnotafiscal TEXT)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_valor NUMERIC; v_qt NUMERIC;
    v_pc NUMERIC; v_pc2 NUMERIC; v_base INTEGER; v_cond INTEGER;
    v_n INTEGER := 1; v_primeira INTEGER := 0; v_intervalo INTEGER := 0;
    v_parcela NUMERIC; v_soma NUMERIC := 0; v_vl NUMERIC; v_com NUMERIC;
    v_venc TIMESTAMP;
BEGIN
    SELECT VlEntrega, QtEntrega INTO v_valor, v_qt
      FROM EntregasItensped
     WHERE CdPedido = p_cdpedido AND CdItem = p_cditem AND DtEntrega = p_dtentrega
       AND NrNotaFiscal = p_nrnotafiscal;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Entrega não encontrada.' USING ERRCODE = 'P0002';
    END IF;
    SELECT COALESCE(PcComissao, 0), COALESCE(PcComissao2, 0), COALESCE(InBaseCalculoComissao, 0), CdCondicao
      INTO v_pc, v_pc2, v_base, v_cond
      FROM Pedidos WHERE CdPedido = p_cdpedido;
    SELECT GREATEST(COALESCE(NrParcelas, 1), 1), COALESCE(QtDiasPrimeira, 0), COALESCE(NrIntervaloDias, 0)
      INTO v_n, v_primeira, v_intervalo
      FROM Condpag WHERE CdCondicao = v_cond;
    v_n := COALESCE(v_n, 1); v_primeira := COALESCE(v_primeira, 0); v_intervalo := COALESCE(v_intervalo, 0);
    -- Due dates are part of the key: without an interval there is one due date.
    IF v_intervalo <= 0 THEN
        v_n := 1;
    END IF;
    v_valor := COALESCE(v_valor, 0);
    IF v_base = 1 AND v_valor = 0 THEN
        RAISE EXCEPTION 'A entrega não tem valor: a comissão por quantidade não pode ser repartida.'
            USING ERRCODE = '22012';
    END IF;

    DELETE FROM ParcelasEntrega
     WHERE CdPedido = p_cdpedido AND CdItem = p_cditem AND DtEntrega = p_dtentrega AND NrNotaFiscal = p_nrnotafiscal;
    v_parcela := ROUND(v_valor / v_n, 2);
    FOR i IN 1..v_n LOOP
        v_vl := CASE WHEN i = v_n THEN v_valor - v_soma ELSE v_parcela END;
        v_soma := v_soma + v_vl;
        v_venc := p_dtentrega + make_interval(days => v_primeira + (i - 1) * v_intervalo);
        v_com := CASE WHEN v_base = 1 THEN ROUND(v_vl / v_valor * COALESCE(v_qt, 0) * v_pc, 2)
                      ELSE ROUND(v_vl * v_pc / 100, 2) END;
        INSERT INTO ParcelasEntrega (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento, VlParcela,
                                     PcComissao, PcComissao2, VlComissao, VlComissao2)
        VALUES (p_cdpedido, p_cditem, p_dtentrega, p_nrnotafiscal, v_venc, v_vl,
                v_pc, v_pc2, v_com, ROUND(v_com * v_pc2 / 100, 2));
    END LOOP;
    RETURN v_n;
END
$$;
go

-- Deletes a proposal template with its clauses; orders and clients that
-- name it keep their rows and lose the link.
CREATE OR REPLACE FUNCTION SPExcluirProposta(p_cdmodelo INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    UPDATE Pedidos SET CdModelo = NULL WHERE CdModelo = p_cdmodelo;
    UPDATE Clientes SET CdModeloPadrao = NULL WHERE CdModeloPadrao = p_cdmodelo;
    DELETE FROM IModeProp WHERE CdModelo = p_cdmodelo;
    DELETE FROM Modeprop WHERE CdModelo = p_cdmodelo;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END
$$;
go

-- The items of an order with their product data, by item number. With
-- p_innaofaturados 1 only items with a quantity still to invoice; with
-- p_inexibircores 1 the colours of the item's size grid follow its
-- variation text.
CREATE OR REPLACE FUNCTION SPConsultaItensPed(
    p_cdpedido INTEGER,
    p_innaofaturados INTEGER DEFAULT 0,
    p_inexibircores INTEGER DEFAULT 0)
RETURNS TABLE (
    CdPedido INTEGER, CdItem INTEGER, CdHierarquico VARCHAR(15), DsEstrutura VARCHAR(50), DsGrupo VARCHAR(50),
    CdProduto INTEGER, NrProdutoFornecedor VARCHAR(20), CdReferenciaDesenho VARCHAR(20), DsProduto VARCHAR(200),
    QtProduto NUMERIC(19,4), VlUnitarioLista NUMERIC(19,4), VlProduto NUMERIC(19,4),
    PcDesconto NUMERIC(19,4), PcDesconto2 NUMERIC(19,4), PcDesconto3 NUMERIC(19,4), PcDesconto4 NUMERIC(19,4),
    PcDesconto5 NUMERIC(19,4), VlMaoDeObra NUMERIC(19,4), VlMateriais NUMERIC(19,4), VlEquipamentos NUMERIC(19,4),
    VlSTerceirizados NUMERIC(19,4), PcIpi NUMERIC(19,4), DsUnidadeMedida VARCHAR(5), QtDiasEntrega SMALLINT,
    PcComissao NUMERIC(19,4), InBonificacao SMALLINT, DsBonificacao VARCHAR(11), CdUnidadeMedida INTEGER,
    CdFornecedor INTEGER, CdGrupoProduto INTEGER, DsCorVariacao VARCHAR(200), InAgrupado SMALLINT,
    QtFaturado NUMERIC(19,4), QtCancelada NUMERIC(19,4), QtConferida NUMERIC(19,4), DtFaturamento TIMESTAMP,
    NrNotaFiscal VARCHAR(50), CdClassificacaoFiscal VARCHAR(15), CdSituacaoTributaria VARCHAR(5), CdGrupo INTEGER,
    CdDesenhoPrograma INTEGER, CdInsumo INTEGER, QtBonificacao NUMERIC(19,4), VlBonificacao NUMERIC(19,4),
    CdNivel1 SMALLINT, CdNivel2 SMALLINT, CdNivel3 SMALLINT, CdNivel4 SMALLINT, CdNivel5 SMALLINT,
    NrNivel SMALLINT, InTipo SMALLINT, NrOrdemCompra VARCHAR(20), InBolaCheia SMALLINT)
LANGUAGE sql
STABLE
SET search_path = public, pg_temp
AS $$
    SELECT I.CdPedido, I.CdItem, I.CdHierarquico, I.DsEstrutura, I.DsGrupo,
           I.CdProduto, COALESCE(I.NrProdutoFornecedor, PR.NrProdutoFornecedor)::VARCHAR(20), NULL::VARCHAR(20),
           COALESCE(NULLIF(I.DsProduto2, ''), PR.DsProduto, IN_.DsInsumo)::VARCHAR(200),
           COALESCE(GC.QtCor, I.QtProduto)::NUMERIC(19,4), I.VlUnitarioLista::NUMERIC(19,4), I.VlProduto::NUMERIC(19,4),
           I.PcDesconto::NUMERIC(19,4), I.PcDesconto2::NUMERIC(19,4), I.PcDesconto3::NUMERIC(19,4),
           I.PcDesconto4::NUMERIC(19,4), I.PcDesconto5::NUMERIC(19,4),
           I.VlMaoDeObra::NUMERIC(19,4), I.VlMateriais::NUMERIC(19,4), I.VlEquipamentos::NUMERIC(19,4),
           I.VlSTerceirizados::NUMERIC(19,4), I.PcIpi::NUMERIC(19,4), left(U.DsSigla, 5)::VARCHAR(5),
           I.QtDiasEntrega, I.PcComissao::NUMERIC(19,4), I.InBonificacao,
           (CASE I.InBonificacao WHEN 1 THEN 'Bonificação' WHEN 2 THEN 'Troca' ELSE '' END)::VARCHAR(11),
           PR.CdUnidadeMedida, PR.CdFornecedor, PR.CdGrupoProduto,
           (CASE WHEN GC.QtCor IS NOT NULL THEN GC.DsCor
                 WHEN COALESCE(p_inexibircores, 0) = 1 AND C.DsCores <> ''
                 THEN left(concat_ws(' ', NULLIF(I.DsCorVariacao, ''), C.DsCores), 200)
                 ELSE I.DsCorVariacao END)::VARCHAR(200),
           I.InAgrupado, I.QtFaturado::NUMERIC(19,4), I.QtCancelada::NUMERIC(19,4), I.QtConferida::NUMERIC(19,4),
           I.DtFaturamento::TIMESTAMP, I.NrNotaFiscal,
           COALESCE(I.CdClassificacaoFiscal, PR.CdClassificacaoFiscal)::VARCHAR(15), PR.CdSituacaoTributaria,
           I.CdGrupo, I.CdDesenhoPrograma, I.CdInsumo, I.QtBonificacao::NUMERIC(19,4), I.VlBonificacao::NUMERIC(19,4),
           I.CdNivel1, I.CdNivel2, I.CdNivel3, I.CdNivel4, I.CdNivel5, I.NrNivel, I.InTipo, I.NrOrdemCompra,
           I.InBolaCheia
      FROM Itensped I
      LEFT JOIN Produtos PR ON PR.CdProduto = I.CdProduto
      LEFT JOIN Unidmed U ON U.CdUnidadeMedida = PR.CdUnidadeMedida
      LEFT JOIN Insumos IN_ ON IN_.CdInsumo = I.CdInsumo
      LEFT JOIN LATERAL (SELECT string_agg(DISTINCT G.DsCor, ', ') FILTER (WHERE G.DsCor <> '') AS DsCores
                           FROM GradePedido G WHERE G.CdPedido = I.CdPedido AND G.CdItem = I.CdItem) C ON TRUE
      -- mode 2: one record per item and colour of its size grid, with that
      -- colour's quantity
      LEFT JOIN LATERAL (SELECT G.DsCor, SUM(G.QtProduto) AS QtCor
                           FROM GradePedido G
                          WHERE COALESCE(p_inexibircores, 0) = 2 AND G.CdPedido = I.CdPedido AND G.CdItem = I.CdItem
                          GROUP BY G.DsCor) GC ON TRUE
     WHERE I.CdPedido = p_cdpedido
       AND (COALESCE(p_innaofaturados, 0) = 0
            OR COALESCE(I.QtProduto, 0) - COALESCE(I.QtFaturado, 0) - COALESCE(I.QtCancelada, 0) > 0)
     ORDER BY I.CdItem, GC.DsCor
$$;
go
