-- Financial movements: the deletion of a movement with the settlements it
-- made. Runs after the upgrade on every install and upgrade; every statement
-- may run again over a database that holds data. One statement per batch.

-- Deletes a movement and its settlement rows in one statement of the caller's
-- transaction; the settlements' triggers give the titles their balances back.
-- The movement's row is locked first, so a clerk settling a title with it
-- waits until the deletion is committed or undone. Returns the movements
-- deleted (0 when the key names none).
CREATE OR REPLACE FUNCTION SPExcluirMovtoFinanceiro(p_cdmovtofinanceiro INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_n INTEGER;
BEGIN
    PERFORM 1 FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = p_cdmovtofinanceiro FOR UPDATE;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    DELETE FROM Baixas WHERE CdMovtoFinanceiro = p_cdmovtofinanceiro;
    DELETE FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = p_cdmovtofinanceiro;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END
$$;
go

-- The settlements of one movement (its list, its total, its deletion).
CREATE INDEX IF NOT EXISTS iBaixasMovtoFinanceiro ON Baixas (CdMovtoFinanceiro);
go

-- The movement list in its default order, a page at a time.
CREATE INDEX IF NOT EXISTS iDtVencimentoMovtoFinanceiro ON MovtoFinanceiro (DtVencimento, CdMovtoFinanceiro);
go
