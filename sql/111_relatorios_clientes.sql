-- The mailing list, the birthdays and the product barcodes of the client and
-- product reports. Every function runs with the caller's rights, so a login
-- tied to a sales agent lists only what its row security lets it read. Runs
-- after the upgrade on every install and upgrade; one statement per batch.

-- The recipients of a mailing list, left in the session's own table
-- MalaDireta (one row per client and, when asked, per contact person).
-- Codes of 0 and an empty state ask for no condition; status 2 and person
-- type 3 mean all. A row with an address starts marked.
CREATE OR REPLACE FUNCTION SPMalaDiretaEmails(
    p_cdcliente INTEGER,
    p_cdcidade INTEGER,
    p_cdregiao INTEGER,
    p_cdestado VARCHAR,
    p_cdrepresentante INTEGER,
    p_cdgrupo INTEGER,
    p_instatus SMALLINT,
    p_intipopessoa SMALLINT,
    p_inpessoascontato SMALLINT)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_linhas INTEGER;
BEGIN
    IF to_regclass('pg_temp.maladireta') IS NOT NULL THEN
        DROP TABLE pg_temp.MalaDireta;
    END IF;
    CREATE TEMP TABLE MalaDireta (
        NrLinha INTEGER NOT NULL PRIMARY KEY,
        CdCliente INTEGER,
        DsCliente VARCHAR(100),
        DsPessoa VARCHAR(100),
        DsEmail VARCHAR(250),
        DsCidade VARCHAR(50),
        CdEstado VARCHAR(5),
        DsRepresentante VARCHAR(50),
        DsGrupo VARCHAR(50),
        DsStatus VARCHAR(10),
        DsTipoPessoa VARCHAR(10),
        CdPessoa INTEGER,
        CdCnpj VARCHAR(25),
        CdCpf VARCHAR(25),
        CdExterior VARCHAR(25),
        InMarcado SMALLINT NOT NULL DEFAULT 0);
    WITH Escolhidos AS (
        SELECT C.CdCliente, COALESCE(C.DsCliente, '') AS DsCliente, C.DsEmail, B.DsCidade, B.CdEstado, R.DsRepresentante, G.DsGrupo,
               CASE C.InStatus WHEN 1 THEN 'Ativo' WHEN 0 THEN 'Inativo' ELSE '' END AS DsStatus,
               CASE C.InTipoPessoa WHEN 0 THEN 'Física' WHEN 1 THEN 'Jurídica' WHEN 2 THEN 'Exterior' ELSE '' END
                   AS DsTipoPessoa,
               C.CdCnpj, C.CdCpf, C.CdExterior
          FROM Clientes C
          LEFT JOIN Cidades B ON B.CdCidade = C.CdCidade
          LEFT JOIN Represen R ON R.CdRepresentante = C.CdRepresentante
          LEFT JOIN Grupclie G ON G.CdGrupo = C.CdGrupo
         WHERE COALESCE(C.InTipo, 0) = 0
           AND (COALESCE(p_cdcliente, 0) <= 0 OR C.CdCliente = p_cdcliente)
           AND (COALESCE(p_cdcidade, 0) <= 0 OR C.CdCidade = p_cdcidade)
           AND (COALESCE(p_cdregiao, 0) <= 0 OR p_cdregiao IN (B.CdRegiao, B.CdRegiao2, B.CdRegiao3))
           AND (COALESCE(btrim(p_cdestado), '') = '' OR upper(B.CdEstado) = upper(btrim(p_cdestado)))
           AND (COALESCE(p_cdrepresentante, 0) <= 0 OR C.CdRepresentante = p_cdrepresentante)
           AND (COALESCE(p_cdgrupo, 0) <= 0 OR C.CdGrupo = p_cdgrupo)
           AND (COALESCE(p_instatus, 2) NOT IN (0, 1) OR COALESCE(C.InStatus, 0) = p_instatus)
           AND (COALESCE(p_intipopessoa, 3) NOT IN (0, 1, 2) OR C.InTipoPessoa = p_intipopessoa)),
    Destinatarios AS (
        SELECT E.CdCliente, E.DsCliente, ''::VARCHAR AS DsPessoa, NULL::INTEGER AS CdPessoa,
               btrim(E.DsEmail) AS DsEmail, E.DsCidade, E.CdEstado, E.DsRepresentante, E.DsGrupo, E.DsStatus,
               E.DsTipoPessoa, E.CdCnpj, E.CdCpf, E.CdExterior
          FROM Escolhidos E
        UNION ALL
        SELECT E.CdCliente, E.DsCliente, COALESCE(P.DsPessoa, ''), P.CdPessoa, btrim(P.DsEmail), E.DsCidade, E.CdEstado,
               E.DsRepresentante, E.DsGrupo, E.DsStatus, E.DsTipoPessoa, E.CdCnpj, E.CdCpf, E.CdExterior
          FROM Escolhidos E
          JOIN Pessoas P ON P.CdCliente = E.CdCliente
         WHERE COALESCE(p_inpessoascontato, 0) = 1 AND COALESCE(btrim(P.DsEmail), '') <> '')
    INSERT INTO pg_temp.MalaDireta (NrLinha, CdCliente, DsCliente, DsPessoa, DsEmail, DsCidade, CdEstado,
                                    DsRepresentante, DsGrupo, DsStatus, DsTipoPessoa, CdPessoa, CdCnpj, CdCpf,
                                    CdExterior, InMarcado)
    SELECT row_number() OVER (ORDER BY D.DsCliente, D.DsPessoa, D.CdCliente, D.CdPessoa NULLS FIRST),
           D.CdCliente, D.DsCliente, D.DsPessoa, D.DsEmail, D.DsCidade, D.CdEstado, D.DsRepresentante, D.DsGrupo,
           D.DsStatus, D.DsTipoPessoa, D.CdPessoa, D.CdCnpj, D.CdCpf, D.CdExterior,
           CASE WHEN COALESCE(D.DsEmail, '') <> '' THEN 1 ELSE 0 END
      FROM Destinatarios D;
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    RETURN v_linhas;
END
$$;
go

-- The people whose birthday falls between two dates, with the date of that
-- birthday inside the period: the contact persons of clients, represented
-- firms, agents and carriers, and the clients themselves. A period that
-- crosses the turn of the year matches in both years; 29 February is kept
-- on 28 February in a year without it. Ordered by the birthday, then name.
CREATE OR REPLACE FUNCTION SPAniversariantes(p_dtinicial TIMESTAMP, p_dtfinal TIMESTAMP)
RETURNS TABLE (
    CdPessoa INTEGER,
    DsPessoa VARCHAR(100),
    DtNascimento TIMESTAMP,
    DtAniversario DATE,
    QtIdade INTEGER,
    CdCliente INTEGER,
    CdFornecedor INTEGER,
    CdRepresentante INTEGER,
    CdTransportadora INTEGER,
    DsTelefone VARCHAR(50),
    DsEmail VARCHAR(250))
LANGUAGE sql
STABLE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
    WITH Pessoas_ AS (
        SELECT P.CdPessoa, P.DsPessoa::VARCHAR(100) AS DsPessoa, P.DtNascimento, P.CdCliente, P.CdFornecedor,
               P.CdRepresentante, P.CdTransportadora,
               btrim(CASE WHEN COALESCE(btrim(P.DsDdd), '') <> '' AND COALESCE(btrim(P.DsTelefone), '') <> ''
                          THEN '(' || btrim(P.DsDdd) || ')' ELSE '' END || COALESCE(P.DsTelefone, ''))
                   AS DsTelefone,
               P.DsEmail
          FROM Pessoas P
         WHERE P.DtNascimento IS NOT NULL
        UNION ALL
        SELECT NULL, C.DsCliente::VARCHAR(100), C.DtNascimento, C.CdCliente, NULL, NULL, NULL,
               btrim(CASE WHEN COALESCE(btrim(B.DsDdd), '') <> '' AND COALESCE(btrim(C.DsTelefone), '') <> ''
                          THEN '(' || btrim(B.DsDdd) || ')' ELSE '' END || COALESCE(C.DsTelefone, '')),
               C.DsEmail
          FROM Clientes C
          LEFT JOIN Cidades B ON B.CdCidade = C.CdCidade
         WHERE C.DtNascimento IS NOT NULL AND COALESCE(C.InStatus, 1) = 1),
    Anos AS (
        SELECT generate_series(extract(YEAR FROM p_dtinicial)::INTEGER,
                               extract(YEAR FROM p_dtfinal)::INTEGER) AS Ano
         WHERE p_dtinicial IS NOT NULL AND p_dtfinal IS NOT NULL AND p_dtinicial <= p_dtfinal),
    Datas AS (
        SELECT X.*, A.Ano,
               make_date(A.Ano, extract(MONTH FROM X.DtNascimento)::INTEGER,
                         LEAST(extract(DAY FROM X.DtNascimento)::INTEGER,
                               extract(DAY FROM (make_date(A.Ano, extract(MONTH FROM X.DtNascimento)::INTEGER, 1)
                                                 + INTERVAL '1 month - 1 day'))::INTEGER)) AS DtAniversario
          FROM Pessoas_ X CROSS JOIN Anos A)
    SELECT D.CdPessoa, D.DsPessoa, D.DtNascimento, D.DtAniversario,
           (D.Ano - extract(YEAR FROM D.DtNascimento))::INTEGER, D.CdCliente, D.CdFornecedor, D.CdRepresentante,
           D.CdTransportadora, D.DsTelefone::VARCHAR(50), D.DsEmail::VARCHAR(250)
      FROM Datas D
     WHERE D.DtAniversario BETWEEN p_dtinicial::DATE AND p_dtfinal::DATE
     ORDER BY D.DtAniversario, D.DsPessoa, D.CdPessoa
$$;
go

-- A product's barcodes as one line: its own code, then the code of each
-- item of its size grid as "item: code", joined by " / ".
CREATE OR REPLACE FUNCTION FNRetornaCodigoBarras(p_cdproduto INTEGER)
RETURNS VARCHAR(100)
LANGUAGE sql
STABLE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
    SELECT left(COALESCE(string_agg(T.Codigo, ' / ' ORDER BY T.Ordem, T.CdItemGrade), ''), 100)::VARCHAR(100)
      FROM (SELECT 0 AS Ordem, 0 AS CdItemGrade, btrim(P.NrCodigoBarras) AS Codigo
              FROM Produtos P
             WHERE P.CdProduto = p_cdproduto AND COALESCE(btrim(P.NrCodigoBarras), '') <> ''
            UNION ALL
            SELECT 1, B.CdItemGrade,
                   COALESCE(NULLIF(btrim(I.DsVariacao), ''), B.CdItemGrade::TEXT) || ': ' || btrim(B.NrCodigoBarras)
              FROM CodigoBarras B
              LEFT JOIN ItensGrade I ON I.CdGrade = B.CdGrade AND I.CdItemGrade = B.CdItemGrade
             WHERE B.CdProduto = p_cdproduto AND COALESCE(btrim(B.NrCodigoBarras), '') <> '') T
$$;
go
