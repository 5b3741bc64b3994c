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
