-- Base tables that no upgrade statement creates, and the audit writer.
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
