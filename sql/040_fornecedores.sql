-- The list of the parties kept in Fornecedores (represented firms, carriers,
-- sellers, professionals, employees) for their browse and picker.
-- Runs after the upgrade on every install and upgrade. One statement per batch.

-- p_intipo: the party kind, -1 every kind. p_cdcategoria: 0 every category.
-- p_instatus: 1 only active rows. p_inprodutos: 1 (order entry, order
-- reports) only parties that have products. p_cdrevenda: above 0, the rows of
-- that reseller and those of none. p_busca: a part of the trade name, the
-- legal name or the document, matched literally and without regard to case.
-- p_orderby: one of the result's own columns; any other name is refused, so
-- no text from outside becomes part of the statement.
CREATE OR REPLACE FUNCTION SPConsulta_Fornecedores(
    p_cdcategoria INTEGER DEFAULT 0,
    p_cdrevenda INTEGER DEFAULT 0,
    p_instatus SMALLINT DEFAULT 1,
    p_intipo SMALLINT DEFAULT 0,
    p_inprodutos SMALLINT DEFAULT 0,
    p_busca VARCHAR(100) DEFAULT '',
    p_orderby VARCHAR(50) DEFAULT 'DsFantasia')
RETURNS TABLE (
    CdFornecedor INTEGER,
    DsFantasia VARCHAR(50),
    DsFornecedor VARCHAR(100),
    InTipoPessoa SMALLINT,
    CdCnpjCpf VARCHAR(20),
    CdCnpj VARCHAR(15),
    CdIe VARCHAR(25),
    CdCpf VARCHAR(15),
    CdCidade INTEGER,
    DsCidade VARCHAR(50),
    DsDDD VARCHAR(10),
    DsTelefone VARCHAR(15),
    DsFax VARCHAR(15),
    DsCelular VARCHAR(15),
    DsEmail VARCHAR(250),
    InStatus SMALLINT,
    InTipo SMALLINT,
    DsCategoria VARCHAR(50))
LANGUAGE plpgsql
STABLE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_colunas CONSTANT TEXT[] := ARRAY['cdfornecedor', 'dsfantasia', 'dsfornecedor', 'intipopessoa', 'cdcnpjcpf',
        'cdcnpj', 'cdie', 'cdcpf', 'cdcidade', 'dscidade', 'dsddd', 'dstelefone', 'dsfax', 'dscelular', 'dsemail',
        'instatus', 'intipo', 'dscategoria'];
    v_ordem TEXT := lower(btrim(COALESCE(p_orderby, '')));
    v_busca TEXT := btrim(COALESCE(p_busca, ''));
BEGIN
    IF v_ordem = '' THEN
        v_ordem := 'dsfantasia';
    END IF;
    IF NOT (v_ordem = ANY (v_colunas)) THEN
        RAISE EXCEPTION 'Coluna de ordenação inválida: %', p_orderby USING ERRCODE = '22023';
    END IF;
    -- The search text is a literal part, not a pattern.
    v_busca := '%' || replace(replace(replace(v_busca, '\', '\\'), '%', '\%'), '_', '\_') || '%';

    RETURN QUERY EXECUTE format(
        'SELECT * FROM (
            SELECT F.CdFornecedor, F.DsFantasia, F.DsFornecedor, F.InTipoPessoa,
                   CAST(CASE WHEN F.InTipoPessoa = 0 AND length(COALESCE(F.CdCpf, '''')) = 11 THEN
                             substr(F.CdCpf, 1, 3) || ''.'' || substr(F.CdCpf, 4, 3) || ''.'' ||
                             substr(F.CdCpf, 7, 3) || ''-'' || substr(F.CdCpf, 10, 2)
                        WHEN F.InTipoPessoa = 0 THEN F.CdCpf
                        WHEN F.InTipoPessoa = 1 AND length(COALESCE(F.CdCnpj, '''')) = 14 THEN
                             substr(F.CdCnpj, 1, 2) || ''.'' || substr(F.CdCnpj, 3, 3) || ''.'' ||
                             substr(F.CdCnpj, 6, 3) || ''/'' || substr(F.CdCnpj, 9, 4) || ''-'' ||
                             substr(F.CdCnpj, 13, 2)
                        WHEN F.InTipoPessoa = 1 THEN F.CdCnpj END AS VARCHAR(20)) AS CdCnpjCpf,
                   F.CdCnpj, F.CdIe, F.CdCpf, F.CdCidade, C.DsCidade,
                   CAST(C.DsDdd AS VARCHAR(10)) AS DsDDD, F.DsTelefone, F.DsFax, F.DsCelular, F.DsEmail,
                   F.InStatus, F.InTipo, G.DsCategoria
              FROM Fornecedores F
              LEFT OUTER JOIN Cidades C ON C.CdCidade = F.CdCidade
              LEFT OUTER JOIN Categori G ON G.CdCategoria = F.CdCategoria
             WHERE ($1 < 0 OR COALESCE(F.InTipo, 0) = $1)
               AND ($2 = 0 OR F.CdCategoria = $2)
               AND ($3 <> 1 OR F.InStatus = 1)
               AND ($4 <= 0 OR F.CdRevenda IS NULL OR F.CdRevenda = $4)
               AND ($5 <> 1 OR EXISTS (SELECT 1 FROM Produtos P WHERE P.CdFornecedor = F.CdFornecedor))
               AND ($6 = ''%%%%'' OR F.DsFantasia ILIKE $6 OR F.DsFornecedor ILIKE $6
                    OR F.CdCnpj ILIKE $6 OR F.CdCpf ILIKE $6)
          ) R
          ORDER BY %I, CdFornecedor', v_ordem)
        USING COALESCE(p_intipo, 0), COALESCE(p_cdcategoria, 0), COALESCE(p_instatus, 0),
              COALESCE(p_cdrevenda, 0), COALESCE(p_inprodutos, 0), v_busca;
END
$$;
go
