-- Foreign keys of the columns that name a client, firm, order or price list
-- and had none. Keys are drawn as the largest plus one, so deleting the newest
-- row and inserting the next one reuses its key: without these keys the rows
-- that still named the deleted one would quietly belong to the new one.
-- Runs after the upgrade on every install and upgrade; one statement per batch.

-- Each key is added NOT VALID (old databases may hold codes of rows deleted
-- long ago; new rows are checked and the delete action runs all the same),
-- then validated when the old rows allow it.
--   SET NULL: a default or a tie, which may be lost with the row it names.
--   NO ACTION: business data of the row, which refuses its deletion.
--   CASCADE: rows the deletion of their owner removes anyway.
DO $$
DECLARE
    r RECORD;
BEGIN
    FOR r IN
        SELECT * FROM (VALUES
            ('fk_clientes_listaprecos', 'clientes', 'cdlistapreco', 'listaprecos', 'SET NULL'),
            ('fk_fornecedores_clientes_entrega', 'fornecedores', 'cdclienteentrega', 'clientes', 'SET NULL'),
            ('fk_usuarios_fornecedores', 'usuarios', 'cdfornecedor', 'fornecedores', 'SET NULL'),
            ('fk_pedidos_pedidos_pai', 'pedidos', 'cdpedidopai', 'pedidos', 'SET NULL'),
            ('fk_obras_clientes', 'obras', 'cdcliente', 'clientes', 'NO ACTION'),
            ('fk_pedaux_clientes_entrega', 'pedaux', 'cdclienteentrega', 'clientes', 'NO ACTION'),
            ('fk_pedaux_clientes_cobranca', 'pedaux', 'cdclientecobranca', 'clientes', 'NO ACTION'),
            ('fk_itensfaturaspedido_clientes', 'itensfaturaspedido', 'cdcliente', 'clientes', 'NO ACTION'),
            ('fk_clientesespecies_clientes', 'clientesespecies', 'cdcliente', 'clientes', 'CASCADE'),
            -- A settlement names the movement that paid it; the movement's
            -- deletion removes its settlements first (SPExcluirMovtoFinanceiro).
            ('fk_baixas_movtofinanceiro', 'baixas', 'cdmovtofinanceiro', 'movtofinanceiro', 'NO ACTION')
        ) AS c (nome, tabela, coluna, referencia, acao)
    LOOP
        IF to_regclass(r.tabela) IS NULL OR to_regclass(r.referencia) IS NULL THEN
            CONTINUE;
        END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = r.nome AND conrelid = to_regclass(r.tabela)) THEN
            EXECUTE format('ALTER TABLE %I ADD CONSTRAINT %I FOREIGN KEY (%I) REFERENCES %I ON DELETE %s NOT VALID',
                           r.tabela, r.nome, r.coluna, r.referencia, r.acao);
        END IF;
        IF EXISTS (SELECT 1 FROM pg_constraint
                    WHERE conname = r.nome AND conrelid = to_regclass(r.tabela) AND NOT convalidated) THEN
            BEGIN
                EXECUTE format('ALTER TABLE %I VALIDATE CONSTRAINT %I', r.tabela, r.nome);
            EXCEPTION WHEN foreign_key_violation THEN
                RAISE NOTICE 'A chave % fica sem validar: há linhas antigas de % que apontam para % inexistente.',
                             r.nome, r.tabela, r.referencia;
            END;
        END IF;
    END LOOP;
END
$$;
go

-- The delete actions look the deleted key up in these columns.
CREATE INDEX IF NOT EXISTS iPedidosPedidoPai ON Pedidos (CdPedidoPai) WHERE CdPedidoPai IS NOT NULL
go
CREATE INDEX IF NOT EXISTS iPedauxClienteEntrega ON Pedaux (CdClienteEntrega) WHERE CdClienteEntrega IS NOT NULL
go
CREATE INDEX IF NOT EXISTS iPedauxClienteCobranca ON Pedaux (CdClienteCobranca) WHERE CdClienteCobranca IS NOT NULL
go
CREATE INDEX IF NOT EXISTS iItensFaturasPedidoCliente ON ItensFaturasPedido (CdCliente) WHERE CdCliente IS NOT NULL
go
CREATE INDEX IF NOT EXISTS iObrasCliente ON Obras (CdCliente)
go
CREATE INDEX IF NOT EXISTS iClientesListaPreco ON Clientes (CdListaPreco) WHERE CdListaPreco IS NOT NULL
go
CREATE INDEX IF NOT EXISTS iUsuariosFornecedor ON Usuarios (CdFornecedor) WHERE CdFornecedor IS NOT NULL
go
