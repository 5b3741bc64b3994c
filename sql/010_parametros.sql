-- Database procedures that the parameters data module offers to the windows.
-- Runs after the upgrade on every install and upgrade: every statement may run
-- again over a database that holds data. One statement per batch.

-- Inactivates the clients without an order closed in the last
-- Config.QtDiasClienteFabrica days (option 27 of the configuration) and
-- reactivates those it inactivated once they have such an order again.
-- A client without any order counts from its DtClienteDesde; without that
-- date it is left alone. Returns the number of clients changed.
-- Runs with its owner's rights because it stamps the run's date in Config,
-- which ordinary users cannot write; read-only logins may not run it.
CREATE OR REPLACE FUNCTION SPInativaAtivaClientes()
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_dias INTEGER;
    v_motivo INTEGER;
    v_limite TIMESTAMP;
    v_inativados INTEGER := 0;
    v_ativados INTEGER := 0;
BEGIN
    IF NOT (pg_has_role(session_user, 'korvane_usuarios', 'MEMBER')
            OR fnAdministradorInstalacao()) THEN
        RAISE EXCEPTION 'Usuário sem permissão para incluir, alterar ou excluir.' USING ERRCODE = '42501';
    END IF;
    PERFORM fnRecusaVinculado();
    SELECT QtDiasClienteFabrica, CdMotivoBloqueio INTO v_dias, v_motivo
    FROM Config ORDER BY CdConfiguracao LIMIT 1;
    -- Without a period nobody would count as active: do nothing.
    IF COALESCE(v_dias, 0) <= 0 THEN
        RETURN 0;
    END IF;
    v_limite := LOCALTIMESTAMP(0) - make_interval(days => v_dias);

    UPDATE Clientes C
       SET InStatus = 0,
           CdMotivoBloqueio = COALESCE(v_motivo, C.CdMotivoBloqueio),
           DtMotivoBloqueio = CURRENT_DATE
     WHERE C.InStatus = 1
       AND NOT EXISTS (SELECT 1 FROM Pedidos P
                        WHERE P.CdCliente = C.CdCliente AND P.DtFechamento >= v_limite)
       AND (EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdCliente = C.CdCliente)
            OR C.DtClienteDesde < v_limite);
    GET DIAGNOSTICS v_inativados = ROW_COUNT;

    -- Only the clients this routine blocked (its reason) come back.
    IF v_motivo IS NOT NULL THEN
        UPDATE Clientes C
           SET InStatus = 1,
               CdMotivoBloqueio = NULL,
               DtMotivoBloqueio = NULL
         WHERE C.InStatus = 0
           AND C.CdMotivoBloqueio = v_motivo
           AND EXISTS (SELECT 1 FROM Pedidos P
                        WHERE P.CdCliente = C.CdCliente AND P.DtFechamento >= v_limite);
        GET DIAGNOSTICS v_ativados = ROW_COUNT;
    END IF;

    UPDATE Config SET DtInativacaoClientes = LOCALTIMESTAMP(0);
    RETURN v_inativados + v_ativados;
END
$$;
go

-- The form without an order key gave way to the one below.
DROP FUNCTION IF EXISTS SPAtualizaComissaoPedidos(INTEGER, INTEGER, TIMESTAMP, TIMESTAMP, INTEGER);
go

-- Writes into the orders closed in the period (of one firm and one agent when
-- their codes are above 0) the commission percentages now configured: the
-- firm's PcComissao (when above 0) and the agent's share as order entry
-- takes it (the firm-and-agent rule's percentage, else its fixed percentage,
-- else the agent's own). p_linhasafetadas gives the orders changed. With
-- p_cdpedido only that order (when it is in the period) is looked at, so a
-- caller can update and regenerate one order per transaction; that caller
-- writes the run's audit row itself. Without it the run is written to the
-- audit here.
CREATE OR REPLACE FUNCTION SPAtualizaComissaoPedidos(
    p_cdfornecedor INTEGER DEFAULT NULL,
    p_cdrepresentante INTEGER DEFAULT NULL,
    p_dtinicial TIMESTAMP DEFAULT NULL,
    p_dtfinal TIMESTAMP DEFAULT NULL,
    INOUT p_linhasafetadas INTEGER DEFAULT 0,
    p_cdpedido INTEGER DEFAULT NULL)
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM fnRecusaVinculado();
    WITH novo AS (
        SELECT P.CdPedido,
               CASE WHEN F.PcComissao > 0 THEN F.PcComissao END AS PcComissao,
               COALESCE(R.PcRegra, A.PcComissao) AS PcComissao2,
               COALESCE(R.InFixo, 0) AS InComissao2
          FROM Pedidos P
          LEFT OUTER JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor
          LEFT OUTER JOIN Represen A ON A.CdRepresentante = P.CdRepresentante
          LEFT OUTER JOIN LATERAL (
              SELECT CASE WHEN CC.PcComissao > 0 THEN CC.PcComissao
                          WHEN CC.PcComissaoFixo > 0 THEN CC.PcComissaoFixo END AS PcRegra,
                     CASE WHEN CC.PcComissao > 0 THEN 0
                          WHEN CC.PcComissaoFixo > 0 THEN 1 END AS InFixo
                FROM ConfigComissao CC
               WHERE CC.CdFornecedor = P.CdFornecedor
                 AND CC.CdRepresentante = P.CdRepresentante
               ORDER BY CC.CdConfigComissao
               LIMIT 1) R ON TRUE
         WHERE P.DtFechamento BETWEEN p_dtinicial AND p_dtfinal
           AND (COALESCE(p_cdfornecedor, 0) <= 0 OR P.CdFornecedor = p_cdfornecedor)
           AND (COALESCE(p_cdrepresentante, 0) <= 0 OR P.CdRepresentante = p_cdrepresentante)
           AND (p_cdpedido IS NULL OR P.CdPedido = p_cdpedido)
    )
    UPDATE Pedidos P
       SET PcComissao = COALESCE(N.PcComissao, P.PcComissao),
           PcComissao2 = COALESCE(N.PcComissao2, P.PcComissao2),
           InComissao2 = CASE WHEN N.PcComissao2 IS NULL THEN P.InComissao2 ELSE N.InComissao2 END
      FROM novo N
     WHERE N.CdPedido = P.CdPedido
       AND (COALESCE(N.PcComissao, P.PcComissao) IS DISTINCT FROM P.PcComissao
            OR COALESCE(N.PcComissao2, P.PcComissao2) IS DISTINCT FROM P.PcComissao2
            OR (N.PcComissao2 IS NOT NULL AND N.InComissao2 IS DISTINCT FROM P.InComissao2));
    GET DIAGNOSTICS p_linhasafetadas = ROW_COUNT;
    IF p_cdpedido IS NOT NULL THEN
        RETURN;
    END IF;

    PERFORM SPInsereLogAuditoria(
        p_dstabela => 'Pedidos',
        p_dschave => 'Comissoes',
        p_inoperacao => 'A',
        p_dsauditoria => 'Atualização de comissões dos pedidos de '
                         || COALESCE(to_char(p_dtinicial, 'DD/MM/YYYY'), '') || ' a '
                         || COALESCE(to_char(p_dtfinal, 'DD/MM/YYYY'), '')
                         || '; Representada: ' || COALESCE(NULLIF(p_cdfornecedor, 0)::TEXT, 'Todas')
                         || '; Vendedor: ' || COALESCE(NULLIF(p_cdrepresentante, 0)::TEXT, 'Todos')
                         || '; ' || p_linhasafetadas || ' pedido(s) atualizado(s).');
END
$$;
go

-- Regenerates the stored hierarchy of the input groups and inputs. A node's
-- parent is the input group whose reference is the longest proper prefix of
-- its own; Nivel counts the groups above it. Group rows carry QtInsumos (the
-- inputs below them), input rows leave it null. Returns the nodes, every one
-- after the node it hangs under.
CREATE OR REPLACE FUNCTION SPGruposProdutoHierarquico()
RETURNS TABLE (CdGrupoProduto INTEGER, CdReferencia VARCHAR(20), DsGrupoProduto VARCHAR(200),
               Tamanho SMALLINT, Nivel SMALLINT)
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
#variable_conflict use_column
BEGIN
    PERFORM pg_advisory_xact_lock(20160905, hashtext('gruposprodutohierarquico'));
    DELETE FROM GruposProdutoHierarquico;

    INSERT INTO GruposProdutoHierarquico
           (CdReferencia, CdGrupoProduto, DsGrupoProduto, Tamanho, QtInsumos, InTipoCategoria, CdCategoria)
    SELECT DISTINCT ON (G.CdReferencia)
           G.CdReferencia, G.CdGrupoProduto, left(G.DsGrupoProduto, 200), length(G.CdReferencia), 0,
           CA.InClassificacao, G.CdCategoria
      FROM GruposProduto G
      LEFT OUTER JOIN Categori CA ON CA.CdCategoria = G.CdCategoria
     WHERE G.InTipoGrupo = 1
       AND COALESCE(G.CdReferencia, '') <> ''
     ORDER BY G.CdReferencia, G.CdGrupoProduto;

    INSERT INTO GruposProdutoHierarquico
           (CdReferencia, CdGrupoProduto, DsGrupoProduto, Tamanho, QtInsumos, InTipoCategoria, CdCategoria)
    SELECT DISTINCT ON (I.CdReferencia)
           I.CdReferencia, I.CdGrupoProduto, left(I.DsInsumo, 200), length(I.CdReferencia), NULL,
           CA.InClassificacao, I.CdCategoria
      FROM Insumos I
      LEFT OUTER JOIN Categori CA ON CA.CdCategoria = I.CdCategoria
     WHERE COALESCE(I.CdReferencia, '') <> ''
       AND NOT EXISTS (SELECT 1 FROM GruposProdutoHierarquico H WHERE H.CdReferencia = I.CdReferencia)
     ORDER BY I.CdReferencia, I.CdInsumo;

    UPDATE GruposProdutoHierarquico H
       SET Nivel = (SELECT COUNT(*) FROM GruposProdutoHierarquico G
                     WHERE G.QtInsumos IS NOT NULL
                       AND length(G.CdReferencia) < length(H.CdReferencia)
                       AND left(H.CdReferencia, length(G.CdReferencia)) = G.CdReferencia);

    UPDATE GruposProdutoHierarquico G
       SET QtInsumos = (SELECT COUNT(*) FROM GruposProdutoHierarquico H
                         WHERE H.QtInsumos IS NULL
                           AND length(H.CdReferencia) > length(G.CdReferencia)
                           AND left(H.CdReferencia, length(G.CdReferencia)) = G.CdReferencia)
     WHERE G.QtInsumos IS NOT NULL;

    RETURN QUERY
    SELECT H.CdGrupoProduto, H.CdReferencia, H.DsGrupoProduto, H.Tamanho, H.Nivel
      FROM GruposProdutoHierarquico H
     ORDER BY H.CdReferencia COLLATE "C";
END
$$;
go

-- The stored hierarchy filtered by kind (the category's classification, "I"
-- or "S"; empty for all), category (0 for all) and a text found in
-- "reference - description" (any case). The groups above every row shown
-- are shown too, and every node follows the node it hangs under.
CREATE OR REPLACE FUNCTION SPConsultaGruposProdutoHierarquico(
    p_intipocategoria VARCHAR(2) DEFAULT '',
    p_cdcategoria INTEGER DEFAULT 0,
    p_dslocalizar VARCHAR(50) DEFAULT '')
RETURNS TABLE (CdGrupoProduto INTEGER, CdReferencia VARCHAR(20), DsGrupoProduto VARCHAR(200),
               Tamanho SMALLINT, Nivel SMALLINT, InTipoCategoria VARCHAR(1), CdCategoria INTEGER)
LANGUAGE sql
STABLE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
    WITH filtro AS (
        SELECT H.*,
               (COALESCE(btrim(p_intipocategoria), '') = ''
                    OR H.InTipoCategoria = btrim(p_intipocategoria))
               AND (COALESCE(p_cdcategoria, 0) <= 0 OR H.CdCategoria = p_cdcategoria)
               AND (COALESCE(p_dslocalizar, '') = ''
                    OR strpos(upper(H.CdReferencia || ' - ' || COALESCE(H.DsGrupoProduto, '')),
                              upper(p_dslocalizar)) > 0) AS Passa
          FROM GruposProdutoHierarquico H
    )
    SELECT F.CdGrupoProduto, F.CdReferencia, F.DsGrupoProduto, F.Tamanho, F.Nivel,
           F.InTipoCategoria, F.CdCategoria
      FROM filtro F
     WHERE F.Passa
        OR (F.QtInsumos IS NOT NULL
            AND EXISTS (SELECT 1 FROM filtro X
                         WHERE X.Passa
                           AND length(X.CdReferencia) > length(F.CdReferencia)
                           AND left(X.CdReferencia, length(F.CdReferencia)) = F.CdReferencia))
     ORDER BY F.CdReferencia COLLATE "C"
$$;
go
