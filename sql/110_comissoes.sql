-- Commission received per order installment: ParcPedi.VlParcelaPaga,
-- VlComissaoPaga and VlComissao2Paga are the sums of the installment's payment
-- items
-- (PedidosComissoes), kept by the server whatever path writes the items, so
-- the open and settled views and the commission reports read what was really
-- received. Runs after the upgrade on every install and upgrade; every
-- statement may run again over a database that holds data. One statement per
-- batch.

-- The trigger does the work itself (no helper function to call), so an
-- ordinary user's write needs no further right than on the two tables.
CREATE OR REPLACE FUNCTION fnPedidosComissoesPaga()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
DECLARE
    v_pedidos INTEGER[] := ARRAY[]::INTEGER[];
    v_parcelas INTEGER[] := ARRAY[]::INTEGER[];
    i INTEGER;
BEGIN
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        v_pedidos := v_pedidos || NEW.CdPedido;
        v_parcelas := v_parcelas || NEW.CdParcela;
    END IF;
    -- An item moved to another installment (or deleted) leaves the old one.
    IF TG_OP = 'DELETE' OR (OLD.CdPedido, OLD.CdParcela) IS DISTINCT FROM (NEW.CdPedido, NEW.CdParcela) THEN
        v_pedidos := v_pedidos || OLD.CdPedido;
        v_parcelas := v_parcelas || OLD.CdParcela;
    END IF;
    FOR i IN 1 .. coalesce(array_length(v_pedidos, 1), 0) LOOP
        CONTINUE WHEN v_pedidos[i] IS NULL OR v_parcelas[i] IS NULL;
        UPDATE ParcPedi PP
           SET VlParcelaPaga = S.VlPagamento, VlComissaoPaga = S.VlComissao, VlComissao2Paga = S.VlComissao2
          FROM (SELECT COALESCE(SUM(PC.VlPagamento), 0) AS VlPagamento,
                       COALESCE(SUM(PC.VlComissao), 0) AS VlComissao,
                       COALESCE(SUM(PC.VlComissao2), 0) AS VlComissao2
                  FROM PedidosComissoes PC
                 WHERE PC.CdPedido = v_pedidos[i] AND PC.CdParcela = v_parcelas[i]) S
         WHERE PP.CdPedido = v_pedidos[i] AND PP.CdParcela = v_parcelas[i]
           AND (PP.VlParcelaPaga IS DISTINCT FROM S.VlPagamento
                OR PP.VlComissaoPaga IS DISTINCT FROM S.VlComissao
                OR PP.VlComissao2Paga IS DISTINCT FROM S.VlComissao2);
    END LOOP;
    RETURN NULL;
END
$$;
go

DROP TRIGGER IF EXISTS tPedidosComissoesPaga ON PedidosComissoes;
go
CREATE TRIGGER tPedidosComissoesPaga AFTER INSERT OR UPDATE OR DELETE ON PedidosComissoes
    FOR EACH ROW EXECUTE FUNCTION fnPedidosComissoesPaga();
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
