-- Titles and their settlements: the balance kept by the server, the checks
-- that two clerks settling one title cannot pass, the deletion of a title with
-- its dependants, and the agent tie on titles. Runs after the upgrade on every
-- install and upgrade; every statement may run again over a database that
-- holds data. One statement per batch.
--
-- The balance rule: Titulos.VlSaldo = VlTitulo - sum of Baixas.VlBaixado,
-- rounded to 2, whatever path changed the title or a settlement. A settlement
-- locks its title's row first, so settlements of one title are checked one
-- after the other, each against what the others left.

-- The title's amount and balance at every write that touches them. A balance
-- below zero (an amount lowered under what was already settled) is refused.
CREATE OR REPLACE FUNCTION fnTitulosSaldo()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'UPDATE'
       AND NEW.CdTitulo = OLD.CdTitulo
       AND NEW.VlTitulo IS NOT DISTINCT FROM OLD.VlTitulo
       AND NEW.VlSaldo IS NOT DISTINCT FROM OLD.VlSaldo THEN
        RETURN NEW;
    END IF;
    NEW.VlTitulo := round(NEW.VlTitulo, 2);
    -- A title without an amount has no balance.
    NEW.VlSaldo := round(NEW.VlTitulo
                         - (SELECT COALESCE(SUM(B.VlBaixado), 0) FROM Baixas B WHERE B.CdTitulo = NEW.CdTitulo), 2);
    IF NEW.VlSaldo < 0 THEN
        RAISE EXCEPTION 'Valor do Título não pode ser Menor que o Valor já Baixado !' USING ERRCODE = '23514';
    END IF;
    RETURN NEW;
END
$$;
go

CREATE OR REPLACE TRIGGER tTitulosSaldo BEFORE INSERT OR UPDATE ON Titulos
    FOR EACH ROW EXECUTE FUNCTION fnTitulosSaldo();
go

-- A settlement before it is written: its amounts rounded, what was paid
-- recomputed, and, when it settles more than before, the title's row locked
-- and the new sum checked against the title's amount.
CREATE OR REPLACE FUNCTION fnBaixasAntes()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_vltitulo NUMERIC;
    v_outras NUMERIC;
BEGIN
    NEW.VlBaixado := round(COALESCE(NEW.VlBaixado, 0), 2);
    NEW.VlBaixa := round(NEW.VlBaixado + COALESCE(NEW.VlAcrescimo, 0) - COALESCE(NEW.VlDesconto, 0), 2);
    -- A negative amount would raise the title's balance or store money
    -- flowing the wrong way. Checked when the amounts are written, so a
    -- change of another column of an older row is not refused for them.
    IF TG_OP = 'INSERT' OR NEW.VlBaixado IS DISTINCT FROM OLD.VlBaixado
       OR NEW.VlAcrescimo IS DISTINCT FROM OLD.VlAcrescimo OR NEW.VlDesconto IS DISTINCT FROM OLD.VlDesconto THEN
        IF NEW.VlBaixado < 0 OR COALESCE(NEW.VlAcrescimo, 0) < 0 OR COALESCE(NEW.VlDesconto, 0) < 0 THEN
            RAISE EXCEPTION 'Os valores da Baixa não podem ser negativos !' USING ERRCODE = '23514';
        END IF;
        IF NEW.VlBaixa < 0 THEN
            RAISE EXCEPTION 'O Valor Total da Baixa não pode ser negativo !' USING ERRCODE = '23514';
        END IF;
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.CdTitulo = OLD.CdTitulo
       AND NEW.VlBaixado <= COALESCE(OLD.VlBaixado, 0) THEN
        RETURN NEW;
    END IF;
    -- The lock makes a second settlement of the same title wait here until
    -- the first one is committed or undone; the sum below then sees it.
    SELECT T.VlTitulo INTO v_vltitulo FROM Titulos T WHERE T.CdTitulo = NEW.CdTitulo FOR UPDATE;
    IF NOT FOUND THEN
        RETURN NEW;  -- the foreign key refuses it
    END IF;
    SELECT COALESCE(SUM(B.VlBaixado), 0) INTO v_outras FROM Baixas B
     WHERE B.CdTitulo = NEW.CdTitulo
       AND NOT (TG_OP = 'UPDATE' AND B.CdTitulo = OLD.CdTitulo AND B.CdBaixa = OLD.CdBaixa);
    IF round(COALESCE(v_vltitulo, 0) - v_outras - NEW.VlBaixado, 2) < 0 THEN
        RAISE EXCEPTION 'O Valor Baixado é maior que o Saldo do Título !' USING ERRCODE = '23514';
    END IF;
    RETURN NEW;
END
$$;
go

CREATE OR REPLACE TRIGGER tBaixasAntes BEFORE INSERT OR UPDATE ON Baixas
    FOR EACH ROW EXECUTE FUNCTION fnBaixasAntes();
go

-- After any change of settlements, the balance of every title they touched,
-- once per statement however many settlements it wrote.
SELECT fnMantemSomas('tBaixasSaldo', 'Baixas', 'Titulos', 'CdTitulo', 'VlBaixado',
                     'VlSaldo', 'round(P.VlTitulo - S.VlBaixado, 2)');
go
-- What these triggers ran before the one skeleton served them.
DROP FUNCTION IF EXISTS fnBaixasSaldo();
go
DROP FUNCTION IF EXISTS fnAtualizaSaldosTitulos(INTEGER[]);
go

-- Deletes a title with its works split and invoice links, all or nothing.
-- A title with settlements is refused; its installments stay as titles of
-- their own, no longer tied to a key that a new title may take.
CREATE OR REPLACE FUNCTION SPExcluirTitulo(p_cdtitulo INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM Titulos WHERE CdTitulo = p_cdtitulo FOR UPDATE) THEN
        RAISE EXCEPTION 'Título não cadastrado(a) !' USING ERRCODE = 'P0002';
    END IF;
    IF fnContaDependentes('Baixas', 'CdTitulo', p_cdtitulo) > 0 THEN
        RAISE EXCEPTION 'Este título possui Baixas, primeira exclua-as !' USING ERRCODE = '23503';
    END IF;
    -- Installments of another agent, hidden from the session, would keep
    -- naming a key a new title may take.
    PERFORM fnExigeDependentesVisiveis('Titulos', 'CdTituloPai', p_cdtitulo,
                                       'Este título possui parcelas de outro vendedor e não pode ser excluído !');
    DELETE FROM TitulosObras WHERE CdTitulo = p_cdtitulo;
    DELETE FROM NotasTitulos WHERE CdTitulo = p_cdtitulo;
    UPDATE Titulos SET CdTituloPai = NULL WHERE CdTituloPai = p_cdtitulo;
    DELETE FROM Titulos WHERE CdTitulo = p_cdtitulo;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    IF v_n = 0 THEN
        RAISE EXCEPTION 'Não foi possível excluir o título !' USING ERRCODE = '42501';
    END IF;
    RETURN v_n;
END
$$;
go

-- The agent tie: a login tied to a sales agent sees the titles of that
-- agent, of that agent's clients or of that agent's orders, and writes only
-- titles of its own clients and orders (naming itself as the agent does not
-- make another agent's client its own); settlements, works split and invoice
-- links follow their title (fnVinculoTabelas).
-- Reading compares the client's and the order's agents the server keeps on
-- the title (106_titulos_vinculo.sql) instead of reading the client and the
-- order under their own rules: the same titles, decided from the row alone,
-- so a list walked in date order pays no look-up per title it passes over.
SELECT fnPoliticaVinculo('titulos',
    'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
    'ELSE (SELECT fnRepresentanteSessao()) IN (CdRepresentante, CdRepresentanteCliente, CdRepresentantePedido) END',
    'CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN TRUE '
    'ELSE (titulos.CdCliente IS NOT NULL OR titulos.CdPedido IS NOT NULL) '
    'AND (titulos.CdCliente IS NULL OR EXISTS (SELECT 1 FROM Clientes C WHERE C.CdCliente = titulos.CdCliente)) '
    'AND (titulos.CdPedido IS NULL OR EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdPedido = titulos.CdPedido)) END');
go
