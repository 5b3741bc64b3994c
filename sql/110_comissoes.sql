-- Commission received per order installment: ParcPedi.VlParcelaPaga,
-- VlComissaoPaga and VlComissao2Paga are the sums of the installment's payment
-- items
-- (PedidosComissoes), kept by the server whatever path writes the items, so
-- the open and settled views and the commission reports read what was really
-- received. Runs after the upgrade on every install and upgrade; every
-- statement may run again over a database that holds data. One statement per
-- batch.

-- Once per statement, every installment whose payment items it wrote
-- (an item moved to another installment, or deleted, leaves the old one).
SELECT fnMantemSomas('tPedidosComissoesPaga', 'PedidosComissoes', 'ParcPedi', 'CdPedido, CdParcela',
                     'VlPagamento, VlComissao, VlComissao2',
                     'VlParcelaPaga', 'S.VlPagamento', 'VlComissaoPaga', 'S.VlComissao',
                     'VlComissao2Paga', 'S.VlComissao2');
go
-- The row trigger these replace, and its function.
DROP TRIGGER IF EXISTS tPedidosComissoesPaga ON PedidosComissoes;
go
DROP FUNCTION IF EXISTS fnPedidosComissoesPaga();
go

-- Installments that already have payment items follow them (the upgrade's
-- recalculations run before this script).
UPDATE ParcPedi PP
   SET VlParcelaPaga = S.VlPagamento, VlComissaoPaga = S.VlComissao, VlComissao2Paga = S.VlComissao2
  FROM (SELECT CdPedido, CdParcela, SUM(COALESCE(VlPagamento, 0)) AS VlPagamento,
               SUM(COALESCE(VlComissao, 0)) AS VlComissao, SUM(COALESCE(VlComissao2, 0)) AS VlComissao2
          FROM PedidosComissoes GROUP BY CdPedido, CdParcela) S
 WHERE PP.CdPedido = S.CdPedido AND PP.CdParcela = S.CdParcela
   AND (PP.VlParcelaPaga IS DISTINCT FROM S.VlPagamento OR PP.VlComissaoPaga IS DISTINCT FROM S.VlComissao
        OR PP.VlComissao2Paga IS DISTINCT FROM S.VlComissao2);
go

-- The lists of the commission control read open commissions per firm and due date.
CREATE INDEX IF NOT EXISTS IX_ParcPedi_DtVencimento ON ParcPedi (DtVencimento);
go
CREATE INDEX IF NOT EXISTS IX_PedidosComissoes_Parcela ON PedidosComissoes (CdPedido, CdParcela);
go
CREATE INDEX IF NOT EXISTS IX_PedidosComissoes_DtComissao ON PedidosComissoes (DtComissao);
go

-- An installment's open commission is a difference of two columns, which the
-- planner cannot size from the columns' own statistics: it took a year's
-- open installments for a seventh of them, and hashed the year's joined rows
-- instead of the clients. Statistics of the two differences size them.
CREATE STATISTICS IF NOT EXISTS stParcPedi_ComissaoAberta
    ON (COALESCE(VlComissao, 0) - COALESCE(VlComissaoPaga, 0)),
       (COALESCE(VlComissao2, 0) - COALESCE(VlComissao2Paga, 0))
  FROM ParcPedi;
go
-- Filled at once where they are new, not at the server's next analysis.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stats_ext_exprs
                    WHERE statistics_name = 'stparcpedi_comissaoaberta') THEN
        ANALYZE ParcPedi;
    END IF;
END
$$;
go
