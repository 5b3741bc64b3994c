-- Base tables that no upgrade statement creates, the audit writer and the
-- one skeleton of the triggers that keep sums of child rows on their parent.
-- Runs after the upgrade on every install and upgrade: every statement may run
-- again over a database that holds data. One statement per batch.

-- Cargo species: read by its registry and browse and by the configuration's default species field.
CREATE TABLE IF NOT EXISTS EspeciesCarga (
    CdEspecieCarga INTEGER NOT NULL,
    CONSTRAINT PK_EspeciesCarga PRIMARY KEY (CdEspecieCarga)
);
go
ALTER TABLE EspeciesCarga
    ADD COLUMN IF NOT EXISTS DsEspecieCarga VARCHAR(50);
go

-- Cargo natures: read by its registry and browse and by the configuration's default nature field.
CREATE TABLE IF NOT EXISTS NaturezasCarga (
    CdNaturezaCarga INTEGER NOT NULL,
    CONSTRAINT PK_NaturezasCarga PRIMARY KEY (CdNaturezaCarga)
);
go
ALTER TABLE NaturezasCarga
    ADD COLUMN IF NOT EXISTS DsNaturezaCarga VARCHAR(50);
go

-- Cargo species of a client: listed among the tables the program reads; no window names its columns.
CREATE TABLE IF NOT EXISTS ClientesEspecies (
    CdCliente INTEGER NOT NULL,
    CdEspecieCarga INTEGER NOT NULL,
    CONSTRAINT PK_ClientesEspecies PRIMARY KEY (CdCliente, CdEspecieCarga)
);
go

-- Transport bills: listed among the tables the program reads; no window names its columns.
CREATE TABLE IF NOT EXISTS Conhecimentos (
    CdConhecimento INTEGER NOT NULL,
    CONSTRAINT PK_Conhecimentos PRIMARY KEY (CdConhecimento)
);
go

-- Groups of BDI items: named by the foreign key of the BDI item templates.
CREATE TABLE IF NOT EXISTS GruposItensBdi (
    CdGrupoBdi INTEGER NOT NULL,
    CONSTRAINT PK_GruposItensBdi PRIMARY KEY (CdGrupoBdi)
);
go

-- BDI item templates: their group key is laid by the upgrade; keyed like the items of a BDI structure.
CREATE TABLE IF NOT EXISTS ItensBdi (
    CdItemBdi INTEGER NOT NULL,
    CdGrupoBdi INTEGER NOT NULL,
    CONSTRAINT PK_ItensBdi PRIMARY KEY (CdItemBdi, CdGrupoBdi)
);
go

-- Models: listed among the tables the program reads; no window names its columns.
CREATE TABLE IF NOT EXISTS Modelos (
    CdModelo INTEGER NOT NULL,
    CONSTRAINT PK_Modelos PRIMARY KEY (CdModelo)
);
go

-- Drivers: listed among the tables the program reads; no window names its columns.
CREATE TABLE IF NOT EXISTS Motoristas (
    CdMotorista INTEGER NOT NULL,
    CONSTRAINT PK_Motoristas PRIMARY KEY (CdMotorista)
);
go

-- Invoices of a title: read by the titles data module (its list of a title's invoices).
CREATE TABLE IF NOT EXISTS NotasTitulos (
    CdTitulo INTEGER NOT NULL,
    CdNotaFiscal INTEGER NOT NULL,
    CONSTRAINT PK_NotasTitulos PRIMARY KEY (CdTitulo, CdNotaFiscal)
);
go

-- Fuel kinds: listed among the tables the program reads; no window names its columns.
CREATE TABLE IF NOT EXISTS TiposCombustivel (
    CdTipoCombustivel INTEGER NOT NULL,
    CONSTRAINT PK_TiposCombustivel PRIMARY KEY (CdTipoCombustivel)
);
go

-- Agreements: named by the foreign key of the represented firms' agreement commissions.
CREATE TABLE IF NOT EXISTS Convenios (
    CdConvenio INTEGER NOT NULL,
    CONSTRAINT PK_Convenios PRIMARY KEY (CdConvenio)
);
go

-- Employees (older table): named by the foreign key of the time-clock punches; its position key is laid by the upgrade.
CREATE TABLE IF NOT EXISTS Funcionarios (
    CdFuncionario INTEGER NOT NULL,
    CONSTRAINT PK_Funcionarios PRIMARY KEY (CdFuncionario)
);
go
ALTER TABLE Funcionarios
    ADD COLUMN IF NOT EXISTS CdCargoSalario INTEGER;
go

-- Purchase quotations (older tables): named by the foreign keys of their items and collected prices.
-- Currency rates once lived under this name and the upgrade renames such a table to
-- MoedasCotacoes while that one is missing, so it is created only after MoedasCotacoes exists.
DO $$
BEGIN
    IF to_regclass('moedascotacoes') IS NOT NULL AND to_regclass('cotacoes') IS NULL THEN
        CREATE TABLE Cotacoes (
            CdCotacao INTEGER NOT NULL,
            CONSTRAINT PK_Cotacoes PRIMARY KEY (CdCotacao)
        );
    END IF;
END
$$;
go

-- Items of a purchase quotation: named by the foreign key of the collected prices' items; its own keys are laid by the upgrade.
CREATE TABLE IF NOT EXISTS ICotacoes (
    CdCotacao INTEGER NOT NULL,
    CdItemCotacao INTEGER NOT NULL,
    CONSTRAINT PK_ICotacoes PRIMARY KEY (CdCotacao, CdItemCotacao)
);
go
ALTER TABLE ICotacoes
    ADD COLUMN IF NOT EXISTS CdInsumo INTEGER,
    ADD COLUMN IF NOT EXISTS CdProduto INTEGER;
go

-- Collected prices of a purchase quotation: named by the foreign key of its items; its own keys are laid by the upgrade.
CREATE TABLE IF NOT EXISTS PrecosColetados (
    CdColetaPreco INTEGER NOT NULL,
    CONSTRAINT PK_PrecosColetados PRIMARY KEY (CdColetaPreco)
);
go
ALTER TABLE PrecosColetados
    ADD COLUMN IF NOT EXISTS CdCondicao INTEGER,
    ADD COLUMN IF NOT EXISTS CdCotacao INTEGER,
    ADD COLUMN IF NOT EXISTS CdFornecedor INTEGER;
go

-- Items of the collected prices: no reader; holds the columns of the keys the upgrade lays on it.
CREATE TABLE IF NOT EXISTS IPrecosColetados (
    CdColetaPreco INTEGER NOT NULL,
    CdCotacao INTEGER NOT NULL,
    CdItemCotacao INTEGER NOT NULL,
    CONSTRAINT PK_IPrecosColetados PRIMARY KEY (CdColetaPreco, CdCotacao, CdItemCotacao)
);
go

-- Size-grid items of a dispatch note: named by the foreign key of the dispatch-note returns.
CREATE TABLE IF NOT EXISTS RomaneiosGrade (
    CdRomaneio INTEGER NOT NULL,
    CdGrade INTEGER NOT NULL,
    CdItemGrade INTEGER NOT NULL,
    CONSTRAINT PK_RomaneiosGrade PRIMARY KEY (CdRomaneio, CdGrade, CdItemGrade)
);
go

-- Audit writer: called by the parameters module after registries, orders and finance save or delete a record.
-- Draws the key under the same advisory lock as the program's key routine and returns it in p_cdauditoria.
-- It is the only way into LogAuditoria: it runs with its owner's rights and records the login that
-- called it and the server's clock, whatever name and time it is handed (p_dsusuario and
-- p_dtauditoria are kept for the callers and not used). Read-only logins write nothing to audit.
CREATE OR REPLACE FUNCTION SPInsereLogAuditoria(
    INOUT p_cdauditoria INTEGER DEFAULT 0,
    p_dtauditoria TIMESTAMP DEFAULT NULL,
    p_dstabela TEXT DEFAULT NULL,
    p_dschave TEXT DEFAULT NULL,
    p_dsusuario TEXT DEFAULT NULL,
    p_inoperacao TEXT DEFAULT NULL,
    p_dsauditoria TEXT DEFAULT NULL)
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    IF NOT (pg_has_role(session_user, 'korvane_usuarios', 'MEMBER')
            OR fnAdministradorInstalacao()) THEN
        RAISE EXCEPTION 'Usuário sem permissão para incluir, alterar ou excluir.' USING ERRCODE = '42501';
    END IF;
    p_cdauditoria := fnProximoCodigo('LogAuditoria', 'CdAuditoria');
    -- Texts longer than their columns are cut, so the audit never fails on a width.
    INSERT INTO LogAuditoria (CdAuditoria, DtAuditoria, DsTabela, DsChave, DsUsuario, InOperacao, DsAuditoria)
    VALUES (p_cdauditoria,
            LOCALTIMESTAMP(3),
            left(p_dstabela, 50),
            left(p_dschave, 50),
            left(session_user::text, 50),
            left(p_inoperacao, 5),
            left(p_dsauditoria, 4000));
END
$$;
go

-- Sums of child rows kept on their parent row. An AFTER ... FOR EACH
-- STATEMENT trigger on the child table, with the changed rows as transition
-- tables (novas: inserted or new; velhas: deleted or old), recomputes every
-- parent row the statement touched, in one pass however many rows it wrote.
-- Arguments, constants of the triggers fnMantemSomas lays:
--   0     the parent table
--   1     the key columns, comma-separated, named alike on both tables
--   2     the child columns summed, comma-separated: S.<column> is the
--         sum over the parent's rows, 0 when it has none
--   3, 4  and on: pairs of a parent column and its value, an expression
--         over the parent row P and the sums S
-- A parent row is written only when one of its values changes. Nothing but
-- the trigger is called, so a write needs no right beyond those on the two
-- tables.
CREATE OR REPLACE FUNCTION fnSomasMantidas()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_chaves TEXT;
    v_tocadas TEXT;
    v_filhas TEXT;
    v_pais TEXT;
    v_somas TEXT;
    v_valores TEXT := '';
    v_difere TEXT := '';
    i INTEGER := 3;
BEGIN
    SELECT string_agg(format('%I', lower(trim(c))), ', '),
           string_agg(format('C.%1$I = K.%1$I', lower(trim(c))), ' AND '),
           string_agg(format('P.%1$I = K.%1$I', lower(trim(c))), ' AND ')
      INTO v_chaves, v_filhas, v_pais
      FROM unnest(string_to_array(TG_ARGV[1], ',')) c;
    SELECT string_agg(format('COALESCE(SUM(C.%1$I), 0) AS %1$I', lower(trim(c))), ', ')
      INTO v_somas
      FROM unnest(string_to_array(TG_ARGV[2], ',')) c;
    WHILE i + 1 < TG_NARGS LOOP
        v_valores := v_valores || CASE WHEN i > 3 THEN ', ' ELSE '' END
                     || format('%I = %s', lower(TG_ARGV[i]), TG_ARGV[i + 1]);
        v_difere := v_difere || CASE WHEN i > 3 THEN ' OR ' ELSE '' END
                    || format('P.%I IS DISTINCT FROM (%s)', lower(TG_ARGV[i]), TG_ARGV[i + 1]);
        i := i + 2;
    END LOOP;
    v_tocadas := CASE TG_OP
                     WHEN 'INSERT' THEN format('SELECT %s FROM novas', v_chaves)
                     WHEN 'DELETE' THEN format('SELECT %s FROM velhas', v_chaves)
                     ELSE format('SELECT %1$s FROM novas UNION SELECT %1$s FROM velhas', v_chaves)
                 END;
    -- The lateral sum is per parent, so a parent that lost its last child
    -- row gets 0; a null key touches no parent.
    EXECUTE format('UPDATE %1$I P SET %2$s FROM (%3$s) K'
                   ' CROSS JOIN LATERAL (SELECT %4$s FROM %5$I.%6$I C WHERE %7$s) S'
                   ' WHERE %8$s AND (%9$s)',
                   lower(TG_ARGV[0]), v_valores, v_tocadas, v_somas, TG_TABLE_SCHEMA, TG_TABLE_NAME,
                   v_filhas, v_pais, v_difere);
    RETURN NULL;
END
$$;
go

-- Lays the three triggers (tNome + I, U, E) that keep the sums of child
-- table p_tabela on its parent through fnSomasMantidas; p_argumentos are its
-- arguments, above. Each kept sum of the scripts is one call.
CREATE OR REPLACE FUNCTION fnMantemSomas(p_gatilho TEXT, p_tabela TEXT, VARIADIC p_argumentos TEXT[])
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_argumentos TEXT := (SELECT string_agg(quote_literal(a), ', ') FROM unnest(p_argumentos) a);
    e TEXT[];
BEGIN
    FOREACH e SLICE 1 IN ARRAY ARRAY[['I', 'INSERT', 'NEW TABLE AS novas'],
                                      ['U', 'UPDATE', 'NEW TABLE AS novas OLD TABLE AS velhas'],
                                      ['E', 'DELETE', 'OLD TABLE AS velhas']] LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER %I AFTER %s ON %I REFERENCING %s'
                       ' FOR EACH STATEMENT EXECUTE FUNCTION fnSomasMantidas(%s)',
                       lower(p_gatilho || e[1]), e[2], lower(p_tabela), e[3], v_argumentos);
    END LOOP;
END
$$;
go
