-- Costs of inputs, their compositions and the products that consume them.
-- Every routine here runs inside the caller's statement, so a failure
-- anywhere leaves every cost as it was.

-- Carries changed input costs upwards: an input composed of others
-- (InsumosInsumos) costs the sum of its components times their quantities,
-- kept to four places; the production sheets of the products (ProdutosInsumos)
-- take the new cost of every input touched. A composition that loops back on
-- itself is refused instead of turning forever.
CREATE OR REPLACE FUNCTION SPPropagaCustoAcima(p_insumos INTEGER[])
RETURNS void
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_atual INTEGER[] := COALESCE(p_insumos, '{}');
    v_todos INTEGER[] := COALESCE(p_insumos, '{}');
    v_nivel INTEGER := 0;
BEGIN
    WHILE cardinality(v_atual) > 0 LOOP
        v_nivel := v_nivel + 1;
        IF v_nivel > 32 THEN
            RAISE EXCEPTION 'A composição dos insumos é circular: não foi possível propagar o custo !';
        END IF;
        WITH novos AS (
            SELECT II.CdInsumoPai, round(SUM(COALESCE(I.VlCusto, 0) * COALESCE(II.QtComposicao, 0)), 4) AS Custo
              FROM InsumosInsumos II
              JOIN Insumos I ON I.CdInsumo = II.CdInsumoFilho
             WHERE II.CdInsumoPai IN (SELECT P.CdInsumoPai FROM InsumosInsumos P
                                       WHERE P.CdInsumoFilho = ANY (v_atual))
             GROUP BY II.CdInsumoPai
        ), mudou AS (
            UPDATE Insumos X
               SET VlCusto = N.Custo
              FROM novos N
             WHERE X.CdInsumo = N.CdInsumoPai
               AND X.VlCusto IS DISTINCT FROM N.Custo
            RETURNING X.CdInsumo
        )
        SELECT COALESCE(array_agg(M.CdInsumo), '{}') INTO v_atual FROM mudou M;
        v_todos := v_todos || v_atual;
    END LOOP;

    UPDATE ProdutosInsumos P
       SET VlCusto = I.VlCusto
      FROM Insumos I
     WHERE P.CdInsumo = I.CdInsumo
       AND I.CdInsumo = ANY (v_todos)
       AND P.VlCusto IS DISTINCT FROM I.VlCusto;
END
$$;
go

-- The group's input cost becomes the cost of every input of the group, and
-- from there of the compositions and products that use them.
CREATE OR REPLACE FUNCTION SPPropagaCustoGrupoProduto(p_cdgrupoproduto INTEGER)
RETURNS void
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_insumos INTEGER[];
BEGIN
    WITH mudou AS (
        UPDATE Insumos I
           SET VlCusto = G.VlCustoInsumos
          FROM GruposProduto G
         WHERE G.CdGrupoProduto = p_cdgrupoproduto
           AND I.CdGrupoProduto = G.CdGrupoProduto
           AND G.VlCustoInsumos IS NOT NULL
        RETURNING I.CdInsumo
    )
    SELECT COALESCE(array_agg(M.CdInsumo), '{}') INTO v_insumos FROM mudou M;
    PERFORM SPPropagaCustoAcima(v_insumos);
END
$$;
go

-- The input's cost reaches the inputs composed of it (at any depth) and the
-- products that consume any of them.
CREATE OR REPLACE FUNCTION SPPropagaCustoInsumos(p_cdinsumo INTEGER)
RETURNS void
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM SPPropagaCustoAcima(ARRAY[p_cdinsumo]);
END
$$;
go

-- Recomputes composition costs. A group above 0: its input cost becomes the
-- total of its composition (InsumosGrupos), when it has one. An input above
-- 0: its cost becomes the total of its own components, when it has any, and
-- goes upwards. Both 0: every composed input, from the bottom up, then every
-- group with a composition.
CREATE OR REPLACE FUNCTION SPTotalizaInsumoComposicoes(p_cdgrupoproduto INTEGER DEFAULT 0,
                                                       p_cdinsumo INTEGER DEFAULT 0)
RETURNS void
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_folhas INTEGER[];
BEGIN
    IF COALESCE(p_cdinsumo, 0) > 0 THEN
        UPDATE Insumos X
           SET VlCusto = N.Custo
          FROM (SELECT II.CdInsumoPai, round(SUM(COALESCE(I.VlCusto, 0) * COALESCE(II.QtComposicao, 0)), 4) AS Custo
                  FROM InsumosInsumos II
                  JOIN Insumos I ON I.CdInsumo = II.CdInsumoFilho
                 WHERE II.CdInsumoPai = p_cdinsumo
                 GROUP BY II.CdInsumoPai) N
         WHERE X.CdInsumo = N.CdInsumoPai;
        PERFORM SPPropagaCustoAcima(ARRAY[p_cdinsumo]);
    ELSIF COALESCE(p_cdgrupoproduto, 0) <= 0 THEN
        -- Starting from the inputs that are nobody's composition reaches
        -- every composed input in order.
        SELECT COALESCE(array_agg(DISTINCT II.CdInsumoFilho), '{}') INTO v_folhas
          FROM InsumosInsumos II
         WHERE NOT EXISTS (SELECT 1 FROM InsumosInsumos F WHERE F.CdInsumoPai = II.CdInsumoFilho);
        PERFORM SPPropagaCustoAcima(v_folhas);
    END IF;

    UPDATE GruposProduto G
       SET VlCustoInsumos = N.Custo
      FROM (SELECT IG.CdGrupoProduto, round(SUM(COALESCE(I.VlCusto, 0) * COALESCE(IG.QtComposicao, 0)), 4) AS Custo
              FROM InsumosGrupos IG
              JOIN Insumos I ON I.CdInsumo = IG.CdInsumo
             WHERE COALESCE(p_cdgrupoproduto, 0) <= 0 OR IG.CdGrupoProduto = p_cdgrupoproduto
             GROUP BY IG.CdGrupoProduto) N
     WHERE G.CdGrupoProduto = N.CdGrupoProduto
       AND (COALESCE(p_cdinsumo, 0) <= 0 OR COALESCE(p_cdgrupoproduto, 0) > 0);
END
$$;
go

-- A copy of an input with its composition under the next key. References
-- are unique, so the copy starts without one; the caller gives it its own.
CREATE OR REPLACE FUNCTION SPCopiaInsumo(p_cdinsumo INTEGER, OUT p_cdinsumonovo INTEGER)
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM Insumos WHERE CdInsumo = p_cdinsumo) THEN
        RAISE EXCEPTION 'Insumo % não cadastrado(a) !', p_cdinsumo;
    END IF;
    -- The same lock the program's key routine takes for the table, so a
    -- copy and an input typed at another workstation never share a key.
    p_cdinsumonovo := fnProximoCodigo('Insumos', 'CdInsumo');
    INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, VlCusto, InVariavel, CdGrupoProduto, CdUnidadeMedida,
                         QtEstoqueMinimo, QtLoteEconomico, QtSaldo, QtProducao, QtCompras, CdCategoria, InEstoque,
                         CdClassificacaoFiscal, CdSituacaoTributaria)
    SELECT p_cdinsumonovo, NULL, DsInsumo, VlCusto, InVariavel, CdGrupoProduto, CdUnidadeMedida,
           QtEstoqueMinimo, QtLoteEconomico, 0, 0, 0, CdCategoria, InEstoque,
           CdClassificacaoFiscal, CdSituacaoTributaria
      FROM Insumos
     WHERE CdInsumo = p_cdinsumo;
    INSERT INTO InsumosInsumos (CdInsumoPai, CdInsumoFilho, QtComposicao)
    SELECT p_cdinsumonovo, CdInsumoFilho, QtComposicao
      FROM InsumosInsumos
     WHERE CdInsumoPai = p_cdinsumo;
END
$$;
go
