-- Order item entry: the quick search of products while a code is typed.
-- Runs after the upgrade on every install and upgrade: every statement may
-- run again over a database that holds data. One statement per batch.

-- "Contains" searches of a product's code or description: trigram indexes
-- in the extension's own schema. Where the extension is missing the search
-- still works, reading the table.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_extension E JOIN pg_namespace N ON N.oid = E.extnamespace
               WHERE E.extname = 'pg_trgm' AND N.nspname = 'extensoes') THEN
        CREATE INDEX IF NOT EXISTS iProdutosCodigoTrigrama ON Produtos USING gin (lower(NrProdutoFornecedor) extensoes.gin_trgm_ops);
        CREATE INDEX IF NOT EXISTS iProdutosDescricaoTrigrama ON Produtos USING gin (lower(DsProduto) extensoes.gin_trgm_ops);
    END IF;
END
$$;
go

-- Each item's amounts as the order totals sum them, kept by the server when
-- the item is written, so the totals of a large order only add them up:
-- quantity x price; that times the five discount factors (100 - discount
-- when above 0, else 100) over 100 each, without and with the IPI factor
-- (100 + IPI) over 100; and quantity x price x the item's own commission
-- (null when the item has none: the order's then applies). Only exact
-- multiplications, and each scale holds every digit they can give (two
-- amounts: 8 places, each further factor 4, each "over 100" 2), so nothing
-- is rounded before the totals' own rounding. Adding them rewrites the
-- table once; the program never writes them.
ALTER TABLE Itensped
    ADD COLUMN IF NOT EXISTS VlItemBruto NUMERIC(1000, 8)
        GENERATED ALWAYS AS (QtProduto * VlProduto) STORED,
    ADD COLUMN IF NOT EXISTS VlItemLiquido NUMERIC(1000, 38)
        GENERATED ALWAYS AS (QtProduto * VlProduto
            * ((CASE WHEN PcDesconto > 0 THEN 100 - PcDesconto ELSE 100 END)
             * (CASE WHEN PcDesconto2 > 0 THEN 100 - PcDesconto2 ELSE 100 END)
             * (CASE WHEN PcDesconto3 > 0 THEN 100 - PcDesconto3 ELSE 100 END)
             * (CASE WHEN PcDesconto4 > 0 THEN 100 - PcDesconto4 ELSE 100 END)
             * (CASE WHEN PcDesconto5 > 0 THEN 100 - PcDesconto5 ELSE 100 END))
            * 0.0000000001) STORED,
    ADD COLUMN IF NOT EXISTS VlItemLiquidoIpi NUMERIC(1000, 44)
        GENERATED ALWAYS AS (QtProduto * VlProduto
            * ((CASE WHEN PcDesconto > 0 THEN 100 - PcDesconto ELSE 100 END)
             * (CASE WHEN PcDesconto2 > 0 THEN 100 - PcDesconto2 ELSE 100 END)
             * (CASE WHEN PcDesconto3 > 0 THEN 100 - PcDesconto3 ELSE 100 END)
             * (CASE WHEN PcDesconto4 > 0 THEN 100 - PcDesconto4 ELSE 100 END)
             * (CASE WHEN PcDesconto5 > 0 THEN 100 - PcDesconto5 ELSE 100 END))
            * (100 + COALESCE(PcIpi, 0)) * 0.000000000001) STORED,
    ADD COLUMN IF NOT EXISTS VlItemComissao NUMERIC(1000, 12)
        GENERATED ALWAYS AS (QtProduto * VlProduto * COALESCE(PcComissao2, PcComissao)) STORED;
go
