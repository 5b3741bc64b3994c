-- The agents a title reaches through its client and through its order
-- (CdRepresentanteCliente, CdRepresentantePedido), kept on the title by the
-- server. A login tied to an agent sees a title when any of the three is its
-- agent; with the three on the row and an index on each,
-- the title list finds that login's titles by index instead of looking up
-- every title's client and order. The program never writes them. Runs after
-- the upgrade on every install and upgrade; one statement per batch.

-- With the list's first order after the agent, a page or a count from a
-- row on reads only that agent's range.
CREATE INDEX IF NOT EXISTS iTitulosRepresentante ON Titulos (CdRepresentante, DtProrrogacao, CdTitulo);
go
CREATE INDEX IF NOT EXISTS iTitulosRepresentanteCliente ON Titulos (CdRepresentanteCliente, DtProrrogacao, CdTitulo);
go
CREATE INDEX IF NOT EXISTS iTitulosRepresentantePedido ON Titulos (CdRepresentantePedido, DtProrrogacao, CdTitulo);
go
-- The title side of a client's or an order's change of agent.
CREATE INDEX IF NOT EXISTS iTitulosCliente ON Titulos (CdCliente);
go
CREATE INDEX IF NOT EXISTS iTitulosPedido ON Titulos (CdPedido);
go

-- A title written: its client's and order's agents, read whatever the
-- writer may read. A value written by hand is replaced.
CREATE OR REPLACE FUNCTION fnTitulosVinculo()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'INSERT' OR NEW.CdCliente IS DISTINCT FROM OLD.CdCliente
       OR NEW.CdRepresentanteCliente IS DISTINCT FROM OLD.CdRepresentanteCliente THEN
        NEW.CdRepresentanteCliente := (SELECT C.CdRepresentante FROM Clientes C WHERE C.CdCliente = NEW.CdCliente);
    END IF;
    IF TG_OP = 'INSERT' OR NEW.CdPedido IS DISTINCT FROM OLD.CdPedido
       OR NEW.CdRepresentantePedido IS DISTINCT FROM OLD.CdRepresentantePedido THEN
        NEW.CdRepresentantePedido := (SELECT P.CdRepresentante FROM Pedidos P WHERE P.CdPedido = NEW.CdPedido);
    END IF;
    RETURN NEW;
END
$$;
go

CREATE OR REPLACE TRIGGER tTitulosVinculo BEFORE INSERT OR UPDATE ON Titulos
    FOR EACH ROW EXECUTE FUNCTION fnTitulosVinculo();
go

-- A client or an order that changes agent (or key) takes its titles along.
-- Arguments: the key column (named alike on the title) and the kept column.
CREATE OR REPLACE FUNCTION fnVinculoTitulos()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    EXECUTE format('UPDATE Titulos SET %2$I = $1 WHERE %1$I IN ($2, $3) AND %2$I IS DISTINCT FROM $1',
                   lower(TG_ARGV[0]), lower(TG_ARGV[1]))
      USING NEW.CdRepresentante, (to_jsonb(OLD) ->> lower(TG_ARGV[0]))::INTEGER,
            (to_jsonb(NEW) ->> lower(TG_ARGV[0]))::INTEGER;
    RETURN NULL;
END
$$;
go

CREATE OR REPLACE TRIGGER tClientesVinculoTitulos AFTER UPDATE OF CdRepresentante, CdCliente ON Clientes
    FOR EACH ROW WHEN (OLD.CdRepresentante IS DISTINCT FROM NEW.CdRepresentante OR OLD.CdCliente <> NEW.CdCliente)
    EXECUTE FUNCTION fnVinculoTitulos('CdCliente', 'CdRepresentanteCliente');
go

CREATE OR REPLACE TRIGGER tPedidosVinculoTitulos AFTER UPDATE OF CdRepresentante, CdPedido ON Pedidos
    FOR EACH ROW WHEN (OLD.CdRepresentante IS DISTINCT FROM NEW.CdRepresentante OR OLD.CdPedido <> NEW.CdPedido)
    EXECUTE FUNCTION fnVinculoTitulos('CdPedido', 'CdRepresentantePedido');
go

-- Titles written before the columns existed (the trigger recomputes both).
UPDATE Titulos T SET CdRepresentanteCliente = C.CdRepresentante
  FROM Clientes C
 WHERE C.CdCliente = T.CdCliente AND T.CdRepresentanteCliente IS DISTINCT FROM C.CdRepresentante;
go
UPDATE Titulos T SET CdRepresentantePedido = P.CdRepresentante
  FROM Pedidos P
 WHERE P.CdPedido = T.CdPedido AND T.CdRepresentantePedido IS DISTINCT FROM P.CdRepresentante;
go
