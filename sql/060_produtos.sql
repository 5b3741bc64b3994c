-- Products: the colour-card tables, the indexes of the product browse and
-- the procedures that propose a code, copy and delete a product.
-- Runs after the upgrade on every install and upgrade: every statement may
-- run again over a database that holds data. One statement per batch.

-- Colour cards and their colours. No step of the upgrade creates them.
CREATE TABLE IF NOT EXISTS Cartelas (
    CdCartela INTEGER NOT NULL,
    DsCartela VARCHAR(50),
    CONSTRAINT PK_Cartelas PRIMARY KEY (CdCartela)
)
go
CREATE TABLE IF NOT EXISTS ItensCartela (
    CdCartela INTEGER NOT NULL,
    CdItemCartela INTEGER NOT NULL,
    DsCor VARCHAR(15),
    DsNomeCor VARCHAR(50),
    CONSTRAINT PK_ItensCartela PRIMARY KEY (CdCartela, CdItemCartela)
)
go

-- The product browse pages by code (its default order) and by description,
-- and searches by the start of either, own codes and firm codes alike.
CREATE INDEX IF NOT EXISTS iBrwProdutosCodigo ON Produtos (NrProdutoFornecedor, CdProduto)
go
CREATE INDEX IF NOT EXISTS iBrwProdutosDescricao ON Produtos (DsProduto, CdProduto)
go
CREATE INDEX IF NOT EXISTS iBrwProdutosBuscaCodigo ON Produtos (lower(NrProdutoFornecedor) text_pattern_ops)
go
CREATE INDEX IF NOT EXISTS iBrwProdutosBuscaDescricao ON Produtos (lower(DsProduto) text_pattern_ops)
go
CREATE INDEX IF NOT EXISTS iBrwProdutosFornecedoresCodigo ON ProdutosFornecedores (NrProdutoFornecedor, CdProduto, CdFornecedor)
go
CREATE INDEX IF NOT EXISTS iBrwProdutosFornecedoresBusca ON ProdutosFornecedores (lower(NrProdutoFornecedor) text_pattern_ops)
go
CREATE INDEX IF NOT EXISTS iProdutosFornecedoresFirma ON ProdutosFornecedores (CdFornecedor)
go
CREATE INDEX IF NOT EXISTS iProdutosColecao ON Produtos (CdColecao)
go

-- The code proposed for a new product of the firm: the largest of the firm's
-- codes made only of digits (hyphens left out) plus one, 1 when there is
-- none. Codes with any other character, or beyond a 64-bit number, do not
-- take part. Drawn under the products' key lock, so a copy and a product
-- typed at another workstation do not get the same code.
CREATE OR REPLACE FUNCTION fnProximoCodigoProduto(p_cdfornecedor INTEGER)
RETURNS BIGINT
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(20160905, hashtext('produtos'));
    RETURN (SELECT COALESCE(MAX(c.Numero), 0) + 1
              FROM (SELECT REPLACE(NrProdutoFornecedor, '-', '')::NUMERIC AS Numero
                      FROM Produtos
                     WHERE CdFornecedor = p_cdfornecedor
                       AND REPLACE(NrProdutoFornecedor, '-', '') ~ '^[0-9]{1,19}$') c
             WHERE c.Numero < 9223372036854775807);
END
$$
go

-- Deletes the product with the rows that belong to it alone (prices per
-- term, codes per firm, images, production sheet, commission rules, price
-- list items, barcodes). Rows that record business done with it (orders,
-- entries, stock) are left, so their keys refuse the deletion.
CREATE OR REPLACE FUNCTION SPExcluirProduto(p_cdproduto INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
BEGIN
    DELETE FROM PrecosCondicao WHERE CdProduto = p_cdproduto;
    DELETE FROM ProdutosFornecedores WHERE CdProduto = p_cdproduto;
    DELETE FROM ProdutosImagens WHERE CdProduto = p_cdproduto;
    DELETE FROM ProdutosInsumos WHERE CdProduto = p_cdproduto;
    DELETE FROM ProdutosInsumosFixos WHERE CdProduto = p_cdproduto;
    DELETE FROM ProdutosMaoDeObra WHERE CdProduto = p_cdproduto;
    DELETE FROM ProdutosProgramas WHERE CdProduto = p_cdproduto;
    DELETE FROM ConfigComissao WHERE CdProduto = p_cdproduto;
    DELETE FROM IListaPrecos WHERE CdProduto = p_cdproduto;
    DELETE FROM CodigoBarras WHERE CdProduto = p_cdproduto;
    DELETE FROM Produtos WHERE CdProduto = p_cdproduto;
END
$$
go

-- Copies the product, with its prices per term, codes per firm, images and
-- production sheet, to a new key (largest plus one, under the same lock the
-- program draws keys with). The copy keeps the status and takes the firm's
-- next numeric code, since a code is unique per firm.
-- p_cdprodutonovo is 0 when the product does not exist.
CREATE OR REPLACE FUNCTION SPCopiaProduto(p_cdproduto INTEGER, INOUT p_cdprodutonovo INTEGER DEFAULT 0)
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_fornecedor INTEGER;
    v_imagem INTEGER;
BEGIN
    p_cdprodutonovo := 0;
    SELECT CdFornecedor INTO v_fornecedor FROM Produtos WHERE CdProduto = p_cdproduto;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    p_cdprodutonovo := fnProximoCodigo('Produtos', 'CdProduto');

    CREATE TEMP TABLE IF NOT EXISTS CopiaProduto ON COMMIT DROP AS SELECT * FROM Produtos WITH NO DATA;
    DELETE FROM CopiaProduto;
    INSERT INTO CopiaProduto SELECT * FROM Produtos WHERE CdProduto = p_cdproduto;
    UPDATE CopiaProduto
       SET CdProduto = p_cdprodutonovo,
           NrProdutoFornecedor = CASE WHEN v_fornecedor IS NULL THEN NULL
                                      ELSE fnProximoCodigoProduto(v_fornecedor)::TEXT END,
           DtInclusao = date_trunc('minute', LOCALTIMESTAMP);
    INSERT INTO Produtos SELECT * FROM CopiaProduto;
    DROP TABLE CopiaProduto;

    INSERT INTO PrecosCondicao (CdFornecedor, CdCondicao, CdProduto, VlProduto)
    SELECT CdFornecedor, CdCondicao, p_cdprodutonovo, VlProduto FROM PrecosCondicao WHERE CdProduto = p_cdproduto;
    INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item, DsProduto,
                                      DsDescricaoComplementar, DtUltimaCompra, VlUltimaCompra, QtEmbalagem, DsTamanho)
    SELECT p_cdprodutonovo, CdFornecedor, NrProdutoFornecedor, Item, DsProduto,
           DsDescricaoComplementar, DtUltimaCompra, VlUltimaCompra, QtEmbalagem, DsTamanho
      FROM ProdutosFornecedores WHERE CdProduto = p_cdproduto;
    INSERT INTO ProdutosInsumos (CdProduto, CdInsumo, DsProdutoInsumo, NrOrdem, QtConsumo, VlCusto)
    SELECT p_cdprodutonovo, CdInsumo, DsProdutoInsumo, NrOrdem, QtConsumo, VlCusto
      FROM ProdutosInsumos WHERE CdProduto = p_cdproduto;

    v_imagem := fnProximoCodigo('ProdutosImagens', 'CdImagem') - 1;
    INSERT INTO ProdutosImagens (CdImagem, CdProduto, DsFigura, DsArquivo)
    SELECT v_imagem + ROW_NUMBER() OVER (ORDER BY CdImagem), p_cdprodutonovo, DsFigura, DsArquivo
      FROM ProdutosImagens WHERE CdProduto = p_cdproduto;
END
$$
go
