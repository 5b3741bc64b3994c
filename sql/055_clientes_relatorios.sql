-- Look-ups of the client reports and of the postal-code table.
-- Runs after the upgrade on every install and upgrade: every statement may run
-- again over a database that holds data. One statement per batch.

-- A postal code is resolved by its code alone, whatever its city.
CREATE INDEX IF NOT EXISTS iCepsCdCep ON Ceps (CdCep)
go
-- The scheduled-clients report reads each client's latest return date.
CREATE INDEX IF NOT EXISTS iHistoricoClientesRetorno ON HistoricoClientes (CdCliente, DtRetorno)
go
