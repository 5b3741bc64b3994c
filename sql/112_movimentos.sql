-- Financial movements: the deletion of a movement with the settlements it
-- made. Runs after the upgrade on every install and upgrade; every statement
-- may run again over a database that holds data. One statement per batch.

-- Deletes a movement and its settlement rows in one statement of the caller's
-- transaction; the settlements' triggers give the titles their balances back.
-- The movement's row is locked first, so a clerk settling a title with it
-- waits until the deletion is committed or undone. Returns the movements
-- deleted; an error when the key names none the session may delete. A
-- settlement of a title hidden from the session (another agent's) refuses
-- the deletion, so no settlement is left naming a deleted movement.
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
        RAISE EXCEPTION 'Movimento % não cadastrado(a) !', p_cdmovtofinanceiro USING ERRCODE = 'P0002';
    END IF;
    PERFORM fnExigeDependentesVisiveis('Baixas', 'CdMovtoFinanceiro', p_cdmovtofinanceiro,
                                       format('O movimento %s baixou títulos de outro vendedor e não pode ser excluído.',
                                              p_cdmovtofinanceiro));
    DELETE FROM Baixas WHERE CdMovtoFinanceiro = p_cdmovtofinanceiro;
    DELETE FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = p_cdmovtofinanceiro;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    IF v_n = 0 THEN
        RAISE EXCEPTION 'O movimento % não pôde ser excluído.', p_cdmovtofinanceiro USING ERRCODE = '42501';
    END IF;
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
