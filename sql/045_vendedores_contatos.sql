-- Database procedures of the party registries (agents, contacts, carriers,
-- currencies). Runs after the upgrade on every install and upgrade: every
-- statement may run again over a database that holds data. One statement
-- per batch.

-- Deletes a currency with all its exchange rates, at once. Currency 1 (the
-- seed "Reais") is never deleted; a currency still named by an order is
-- refused by the orders' foreign key and nothing is deleted.
CREATE OR REPLACE FUNCTION SPExcluirMoeda(
    p_cdmoeda INTEGER)
RETURNS INTEGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_excluidas INTEGER;
BEGIN
    IF p_cdmoeda IS NULL THEN
        RETURN 0;
    END IF;
    IF p_cdmoeda = 1 THEN
        RAISE EXCEPTION 'Moeda 1-R$ não pode ser excluída !' USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM MoedasCotacoes WHERE CdMoeda = p_cdmoeda;
    DELETE FROM Moedas WHERE CdMoeda = p_cdmoeda;
    GET DIAGNOSTICS v_excluidas = ROW_COUNT;
    RETURN v_excluidas;
END
$$;
go
