-- The order list: one plain SQL function that the planner folds into each
-- page the order browse reads (so a year of orders is never computed in
-- full to show two hundred of them), and the list procedure on top of it.
-- Runs after the upgrade on every install and upgrade; one statement per
-- batch.

-- The row of the order list, in the browse's column order: the grid columns
-- first, then those the browse keeps hidden.
CREATE OR REPLACE VIEW tpPedidosLista AS
SELECT CAST(NULL AS INTEGER) AS CdPedido,
       CAST(NULL AS VARCHAR(15)) AS NrProposta,
       CAST(NULL AS VARCHAR(15)) AS NrPedido,
       CAST(NULL AS VARCHAR(10)) AS DsPrioridade,
       CAST(NULL AS VARCHAR(5)) AS CdFilial,
       CAST(NULL AS INTEGER) AS CdCliente,
       CAST(NULL AS VARCHAR(10)) AS NrCodigoFabrica,
       CAST(NULL AS VARCHAR(100)) AS DsCliente,
       CAST(NULL AS VARCHAR(100)) AS DsFornecedor,
       CAST(NULL AS VARCHAR(100)) AS DsRepresentante,
       CAST(NULL AS VARCHAR(50)) AS DsObra,
       CAST(NULL AS VARCHAR(10)) AS DsTipoOrcamento,
       CAST(NULL AS VARCHAR(100)) AS DsProjeto,
       CAST(NULL AS TIMESTAMP) AS DtProposta,
       CAST(NULL AS TIMESTAMP) AS DtFechamento,
       CAST(NULL AS TIMESTAMP) AS DtEntrega,
       CAST(NULL AS VARCHAR(100)) AS DsProduto,
       CAST(NULL AS NUMERIC(19,4)) AS QtProdutos,
       CAST(NULL AS NUMERIC(19,4)) AS VlUnitario,
       CAST(NULL AS VARCHAR(50)) AS DsCondicao,
       CAST(NULL AS NUMERIC(19,4)) AS VlLiquidoCalc,
       CAST(NULL AS VARCHAR(50)) AS DsStatus,
       CAST(NULL AS NUMERIC(19,4)) AS QtFaltantes,
       CAST(NULL AS INTEGER) AS QtEmbarques,
       CAST(NULL AS NUMERIC(19,4)) AS QtReservado,
       CAST(NULL AS NUMERIC(19,4)) AS QtFaturado,
       CAST(NULL AS NUMERIC(19,4)) AS QtCancelada,
       CAST(NULL AS NUMERIC(19,4)) AS QtConferida,
       CAST(NULL AS VARCHAR(50)) AS NrPedidoFabrica,
       CAST(NULL AS VARCHAR(50)) AS NrOrdemCompra,
       CAST(NULL AS VARCHAR(50)) AS NrNotaFiscal,
       CAST(NULL AS VARCHAR(50)) AS DsPessoaContato,
       CAST(NULL AS VARCHAR(250)) AS DsEmail,
       CAST(NULL AS VARCHAR(25)) AS DsTelefone,
       CAST(NULL AS VARCHAR(50)) AS DsTransportadora,
       CAST(NULL AS VARCHAR(50)) AS DsBonificacao,
       CAST(NULL AS NUMERIC(19,4)) AS PcFaturamento,
       CAST(NULL AS INTEGER) AS CdFornecedor,
       CAST(NULL AS INTEGER) AS CdRepresentante,
       CAST(NULL AS VARCHAR(25)) AS DsFax,
       CAST(NULL AS TIMESTAMP) AS DtValidade,
       CAST(NULL AS INTEGER) AS CdModelo,
       CAST(NULL AS INTEGER) AS CdCondicao,
       CAST(NULL AS NUMERIC(19,4)) AS VlAcrescimo,
       CAST(NULL AS NUMERIC(19,4)) AS VlDesconto,
       CAST(NULL AS NUMERIC(19,4)) AS VlEntrada,
       CAST(NULL AS SMALLINT) AS InStatus,
       CAST(NULL AS INTEGER) AS CdTransportadora,
       CAST(NULL AS SMALLINT) AS InFrete,
       CAST(NULL AS SMALLINT) AS InImpostosInclusos,
       CAST(NULL AS SMALLINT) AS InParcelasDtEntrega,
       CAST(NULL AS NUMERIC(19,4)) AS PcComissao,
       CAST(NULL AS SMALLINT) AS InIpiIncluso,
       CAST(NULL AS TIMESTAMP) AS DtEntrada,
       CAST(NULL AS TIMESTAMP) AS DtParcelamento,
       CAST(NULL AS INTEGER) AS CdMoeda,
       CAST(NULL AS INTEGER) AS CdTransportadoraRed,
       CAST(NULL AS SMALLINT) AS InFreteRed,
       CAST(NULL AS INTEGER) AS CdFaturamento,
       CAST(NULL AS INTEGER) AS CdMotivoBloqueio,
       CAST(NULL AS SMALLINT) AS InAlertaPedido,
       CAST(NULL AS SMALLINT) AS InPrioridade,
       CAST(NULL AS INTEGER) AS CdObra,
       CAST(NULL AS INTEGER) AS CdBdi,
       CAST(NULL AS SMALLINT) AS InTipoOrcamento,
       CAST(NULL AS SMALLINT) AS InBonificacao,
       CAST(NULL AS INTEGER) AS CdStatus
 WHERE FALSE;
go

-- The order list, unordered. Filters (0 = no filter unless said): the
-- period on the proposal date (p_infiltrodata 0), the closing date (1) or the
-- delivery date (2), both ends inclusive; the row's status (quote 0, order 1,
-- cancelled 2); firm, agent, client, works; the workflow status (-1 rows
-- without one); the priority (-1 rows without one, 1..6 one colour); returns
-- only (p_indevolucao 1); proposal type (p_intipoorcamento above 0); orders
-- with quantities still open (p_insaldodisponivel 1) or reserved
-- (p_insomentereservados 1); unconfirmed only (p_inconfirmacao 0).
-- A login bound to a sales agent sees that agent's orders only, whatever
-- agent the caller asks for: the tie is read from the session's own profile.
-- Plain SQL without SET clauses, so that it is inlined: each condition on a
-- filter that is off folds away when the values arrive, the date condition
-- becomes one on the chosen column (its index serves it), and a read that
-- uses no look-up column (the count) skips the look-ups.
CREATE OR REPLACE FUNCTION fnConsultaPedidos(
    p_dtinicial TIMESTAMP,
    p_dtfinal TIMESTAMP,
    p_infiltrodata INTEGER,
    p_instatus INTEGER,
    p_inmodoseguranca INTEGER,
    p_cdfornecedor INTEGER,
    p_cdrepresentante INTEGER,
    p_cdcliente INTEGER,
    p_cdobra INTEGER,
    p_cdrota INTEGER,
    p_cdstatus INTEGER,
    p_inprioridade INTEGER,
    p_indevolucao INTEGER,
    p_inchamada INTEGER,
    p_insaldodisponivel INTEGER,
    p_insomentereservados INTEGER,
    p_intipoorcamento INTEGER,
    p_inconfirmacao INTEGER)
RETURNS SETOF tpPedidosLista
LANGUAGE sql
STABLE
AS $$
    SELECT P.CdPedido, P.NrProposta, P.NrPedido, ''::VARCHAR(10), P.CdFilial, P.CdCliente,
           (SELECT CF.NrCodigoFabrica FROM ClientesForneced CF
             WHERE CF.CdFornecedor = P.CdFornecedor AND CF.CdCliente = P.CdCliente LIMIT 1)::VARCHAR(10),
           COALESCE(C.DsCliente, P.DsCliente)::VARCHAR(100), F.DsFantasia::VARCHAR(100),
           R.DsFantasia::VARCHAR(100), O.DsObra::VARCHAR(50),
           (CASE P.InTipoOrcamento WHEN 0 THEN 'Principal' WHEN 1 THEN 'Omisso' WHEN 2 THEN 'Cortesia'
                                   WHEN 3 THEN 'Extra' END)::VARCHAR(10),
           P.DsProjeto::VARCHAR(100),
           P.DtProposta::TIMESTAMP, P.DtFechamento::TIMESTAMP, P.DtEntrega::TIMESTAMP,
           (SELECT left(COALESCE(NULLIF(I.DsProduto2, ''), PR.DsProduto), 100)
              FROM Itensped I LEFT JOIN Produtos PR ON PR.CdProduto = I.CdProduto
             WHERE I.CdPedido = P.CdPedido ORDER BY I.CdItem LIMIT 1)::VARCHAR(100),
           P.QtProdutos::NUMERIC(19,4),
           (SELECT I.VlProduto FROM Itensped I WHERE I.CdPedido = P.CdPedido ORDER BY I.CdItem LIMIT 1)::NUMERIC(19,4),
           COALESCE(CP.DsCondicao, P.DsCondicao)::VARCHAR(50),
           COALESCE(P.VlLiquidoCalc, P.VlLiquido)::NUMERIC(19,4), S.DsStatus::VARCHAR(50),
           P.QtFaltantes::NUMERIC(19,4), P.QtEmbarques, P.QtReservado::NUMERIC(19,4),
           P.QtFaturado::NUMERIC(19,4), P.QtCancelada::NUMERIC(19,4), P.QtConferida::NUMERIC(19,4),
           P.NrPedidoFabrica::VARCHAR(50), P.NrOrdemCompra::VARCHAR(50), left(P.NrNotaFiscal, 50)::VARCHAR(50),
           P.DsPessoaContato::VARCHAR(50), P.DsEmail::VARCHAR(250), P.DsTelefone::VARCHAR(25),
           T.DsTransportadora::VARCHAR(50),
           (CASE P.InBonificacao WHEN 1 THEN 'Bonificação' WHEN 2 THEN 'Troca' ELSE 'Venda' END)::VARCHAR(50),
           P.PcFaturamento::NUMERIC(19,4),
           P.CdFornecedor, P.CdRepresentante, P.DsFax::VARCHAR(25), P.DtValidade::TIMESTAMP, P.CdModelo,
           P.CdCondicao, P.VlAcrescimo::NUMERIC(19,4), P.VlDesconto::NUMERIC(19,4), P.VlEntrada::NUMERIC(19,4),
           P.InStatus::SMALLINT, P.CdTransportadora, P.InFrete::SMALLINT, P.InImpostosInclusos::SMALLINT,
           P.InParcelasDtEntrega::SMALLINT, P.PcComissao::NUMERIC(19,4), P.InIpiIncluso::SMALLINT,
           P.DtEntrada::TIMESTAMP, P.DtParcelamento::TIMESTAMP, P.CdMoeda, P.CdTransportadoraRed,
           P.InFreteRed::SMALLINT, P.CdFaturamento, C.CdMotivoBloqueio,
           (SELECT MB.InAlertaPedido FROM MotivosBloqueio MB
             WHERE MB.CdMotivoBloqueio = C.CdMotivoBloqueio)::SMALLINT,
           P.InPrioridade::SMALLINT, P.CdObra, P.CdBdi, P.InTipoOrcamento::SMALLINT, P.InBonificacao::SMALLINT,
           P.CdStatus
      FROM Pedidos P
      LEFT JOIN Clientes C ON C.CdCliente = P.CdCliente
      LEFT JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor
      LEFT JOIN Represen R ON R.CdRepresentante = P.CdRepresentante
      LEFT JOIN Obras O ON O.CdObra = P.CdObra
      LEFT JOIN Condpag CP ON CP.CdCondicao = P.CdCondicao
      LEFT JOIN TabelaStatus S ON S.CdStatus = P.CdStatus
      LEFT JOIN Transpor T ON T.CdTransportadora = P.CdTransportadora
     CROSS JOIN (SELECT COALESCE((SELECT fnRepresentanteSessao()), NULLIF(p_cdrepresentante, 0)) AS CdRepresentante) V
     -- Written so that a known status folds to one plain equality the
     -- planner can estimate (no status counts as a quote).
     WHERE (P.InStatus = COALESCE(p_instatus, 0) OR (COALESCE(p_instatus, 0) = 0 AND P.InStatus IS NULL))
       AND (p_dtinicial IS NULL
            OR CASE COALESCE(p_infiltrodata, 0) WHEN 1 THEN P.DtFechamento WHEN 2 THEN P.DtEntrega
                                                ELSE P.DtProposta END >= p_dtinicial)
       AND (p_dtfinal IS NULL
            OR CASE COALESCE(p_infiltrodata, 0) WHEN 1 THEN P.DtFechamento WHEN 2 THEN P.DtEntrega
                                                ELSE P.DtProposta END <= p_dtfinal)
       AND (COALESCE(p_cdfornecedor, 0) <= 0 OR P.CdFornecedor = p_cdfornecedor)
       -- The agent (the tie winning over the one asked, V) as a CASE, so that
       -- the planner keeps its row estimate and walks the key order, which
       -- soon fills a page. One agent's orders of a short period are fewer
       -- than a page, and that walk would read the whole table: an agent asked
       -- for (a tied login's browse asks for its own) over at most two months
       -- folds to a plain equality the planner estimates.
       AND CASE WHEN COALESCE(p_cdrepresentante, 0) > 0 AND p_dtfinal - p_dtinicial <= INTERVAL '62 days'
                THEN P.CdRepresentante = V.CdRepresentante
                WHEN V.CdRepresentante IS NULL THEN TRUE
                ELSE P.CdRepresentante = V.CdRepresentante END
       AND (COALESCE(p_cdcliente, 0) <= 0 OR P.CdCliente = p_cdcliente)
       AND (COALESCE(p_cdobra, 0) <= 0 OR P.CdObra = p_cdobra)
       AND (COALESCE(p_cdstatus, 0) = 0 OR (p_cdstatus = -1 AND P.CdStatus IS NULL)
            OR (p_cdstatus > 0 AND P.CdStatus = p_cdstatus))
       AND (COALESCE(p_inprioridade, 0) = 0 OR (p_inprioridade = -1 AND COALESCE(P.InPrioridade, 0) = 0)
            OR (p_inprioridade > 0 AND P.InPrioridade = p_inprioridade))
       AND (COALESCE(p_indevolucao, 0) <> 1 OR P.InDevolucao = 1)
       AND (COALESCE(p_intipoorcamento, 0) <= 0 OR P.InTipoOrcamento = p_intipoorcamento)
       AND (COALESCE(p_insaldodisponivel, 0) <> 1 OR P.QtFaltantes > 0)
       AND (COALESCE(p_insomentereservados, 0) <> 1 OR P.QtReservado > 0)
       AND (p_inconfirmacao IS NULL OR p_inconfirmacao <> 0 OR COALESCE(P.InConfirmacao, 0) = 0)
$$;
go

-- The order list as a procedure: the same rows with the same filters (above),
-- in key order, without the two display-only columns.
CREATE OR REPLACE FUNCTION SPConsultaPedidos(
    p_dtinicial TIMESTAMP DEFAULT NULL,
    p_dtfinal TIMESTAMP DEFAULT NULL,
    p_infiltrodata INTEGER DEFAULT 0,
    p_instatus INTEGER DEFAULT 0,
    p_inmodoseguranca INTEGER DEFAULT 0,
    p_cdfornecedor INTEGER DEFAULT 0,
    p_cdrepresentante INTEGER DEFAULT 0,
    p_cdcliente INTEGER DEFAULT 0,
    p_cdobra INTEGER DEFAULT 0,
    p_cdrota INTEGER DEFAULT 0,
    p_cdstatus INTEGER DEFAULT 0,
    p_inprioridade INTEGER DEFAULT 0,
    p_indevolucao INTEGER DEFAULT 0,
    p_inchamada INTEGER DEFAULT 0,
    p_insaldodisponivel INTEGER DEFAULT 0,
    p_insomentereservados INTEGER DEFAULT 0,
    p_intipoorcamento INTEGER DEFAULT 0,
    p_inconfirmacao INTEGER DEFAULT 1)
RETURNS TABLE (
    CdPedido INTEGER, NrProposta VARCHAR(15), NrPedido VARCHAR(15), CdFilial VARCHAR(5), CdCliente INTEGER,
    NrCodigoFabrica VARCHAR(10), DsCliente VARCHAR(100), DsFornecedor VARCHAR(100), DsRepresentante VARCHAR(100),
    DsObra VARCHAR(50), DsProjeto VARCHAR(100), DtProposta TIMESTAMP, DtFechamento TIMESTAMP, DtEntrega TIMESTAMP,
    DsProduto VARCHAR(100), QtProdutos NUMERIC(19,4), VlUnitario NUMERIC(19,4), DsCondicao VARCHAR(50),
    VlLiquidoCalc NUMERIC(19,4), DsStatus VARCHAR(50), QtFaltantes NUMERIC(19,4), QtEmbarques INTEGER,
    QtReservado NUMERIC(19,4), QtFaturado NUMERIC(19,4), QtCancelada NUMERIC(19,4), QtConferida NUMERIC(19,4),
    NrPedidoFabrica VARCHAR(50), NrOrdemCompra VARCHAR(50), NrNotaFiscal VARCHAR(50), DsPessoaContato VARCHAR(50),
    DsEmail VARCHAR(250), DsTelefone VARCHAR(25), DsTransportadora VARCHAR(50), DsBonificacao VARCHAR(50),
    PcFaturamento NUMERIC(19,4),
    CdFornecedor INTEGER, CdRepresentante INTEGER, DsFax VARCHAR(25), DtValidade TIMESTAMP, CdModelo INTEGER,
    CdCondicao INTEGER, VlAcrescimo NUMERIC(19,4), VlDesconto NUMERIC(19,4), VlEntrada NUMERIC(19,4),
    InStatus SMALLINT, CdTransportadora INTEGER, InFrete SMALLINT, InImpostosInclusos SMALLINT,
    InParcelasDtEntrega SMALLINT, PcComissao NUMERIC(19,4), InIpiIncluso SMALLINT, DtEntrada TIMESTAMP,
    DtParcelamento TIMESTAMP, CdMoeda INTEGER, CdTransportadoraRed INTEGER, InFreteRed SMALLINT,
    CdFaturamento INTEGER, CdMotivoBloqueio INTEGER, InAlertaPedido SMALLINT, InPrioridade SMALLINT,
    CdObra INTEGER, CdBdi INTEGER, InTipoOrcamento SMALLINT, InBonificacao SMALLINT, CdStatus INTEGER)
LANGUAGE sql
STABLE
AS $$
    SELECT L.CdPedido, L.NrProposta, L.NrPedido, L.CdFilial, L.CdCliente, L.NrCodigoFabrica, L.DsCliente,
           L.DsFornecedor, L.DsRepresentante, L.DsObra, L.DsProjeto, L.DtProposta, L.DtFechamento, L.DtEntrega,
           L.DsProduto, L.QtProdutos, L.VlUnitario, L.DsCondicao, L.VlLiquidoCalc, L.DsStatus, L.QtFaltantes,
           L.QtEmbarques, L.QtReservado, L.QtFaturado, L.QtCancelada, L.QtConferida, L.NrPedidoFabrica,
           L.NrOrdemCompra, L.NrNotaFiscal, L.DsPessoaContato, L.DsEmail, L.DsTelefone, L.DsTransportadora,
           L.DsBonificacao, L.PcFaturamento, L.CdFornecedor, L.CdRepresentante, L.DsFax, L.DtValidade,
           L.CdModelo, L.CdCondicao, L.VlAcrescimo, L.VlDesconto, L.VlEntrada, L.InStatus, L.CdTransportadora,
           L.InFrete, L.InImpostosInclusos, L.InParcelasDtEntrega, L.PcComissao, L.InIpiIncluso, L.DtEntrada,
           L.DtParcelamento, L.CdMoeda, L.CdTransportadoraRed, L.InFreteRed, L.CdFaturamento, L.CdMotivoBloqueio,
           L.InAlertaPedido, L.InPrioridade, L.CdObra, L.CdBdi, L.InTipoOrcamento, L.InBonificacao, L.CdStatus
      FROM fnConsultaPedidos(p_dtinicial, p_dtfinal, p_infiltrodata, p_instatus, p_inmodoseguranca,
                             p_cdfornecedor, p_cdrepresentante, p_cdcliente, p_cdobra, p_cdrota, p_cdstatus,
                             p_inprioridade, p_indevolucao, p_inchamada, p_insaldodisponivel,
                             p_insomentereservados, p_intipoorcamento, p_inconfirmacao) AS L
     ORDER BY L.CdPedido
$$;
go

-- The clients of the order browse's client filter: those with at least one
-- order, of the firm and of the agent when those are given (0 any); the agent
-- tied to the session's login overrides the one asked.
CREATE OR REPLACE FUNCTION fnClientesPedidos(p_cdfornecedor INTEGER, p_cdrepresentante INTEGER)
RETURNS TABLE (CdCliente INTEGER, DsCliente VARCHAR)
LANGUAGE sql
STABLE
AS $$
    SELECT C.CdCliente, C.DsCliente::VARCHAR
      FROM Clientes C
     CROSS JOIN (SELECT COALESCE((SELECT fnRepresentanteSessao()), NULLIF(p_cdrepresentante, 0)) AS CdRepresentante) V
     WHERE EXISTS (SELECT 1 FROM Pedidos P
                    WHERE P.CdCliente = C.CdCliente
                      AND (COALESCE(p_cdfornecedor, 0) <= 0 OR P.CdFornecedor = p_cdfornecedor)
                      AND (V.CdRepresentante IS NULL OR P.CdRepresentante = V.CdRepresentante))
$$;
go

-- A tied login's firms with orders: one probe per firm, answered by the index.
CREATE INDEX IF NOT EXISTS iPedidosRepresentanteFornecedor ON Pedidos (CdRepresentante, CdFornecedor);
go

-- The represented firms that have orders the session may see. Row security
-- hides an agent's predicate from the planner, which then reads every order
-- of each firm; here the tie is applied by hand, so a tied login looks each
-- firm up among its agent's orders by the index above.
CREATE OR REPLACE FUNCTION fnFornecedoresPedidos()
RETURNS SETOF INTEGER
LANGUAGE plpgsql
STABLE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_representante INTEGER := fnRepresentanteSessao();
BEGIN
    IF v_representante IS NULL THEN
        RETURN QUERY SELECT F.CdFornecedor FROM Fornecedores F
                      WHERE EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdFornecedor = F.CdFornecedor);
    ELSE
        RETURN QUERY SELECT F.CdFornecedor FROM Fornecedores F
                      WHERE EXISTS (SELECT 1 FROM Pedidos P
                                     WHERE P.CdRepresentante = v_representante AND P.CdFornecedor = F.CdFornecedor);
    END IF;
END
$$;
go
