-- The item lines of an order with every column the list sales reports read
-- from them (synthetic, by product and analytic): a year's orders reach
-- their lines through this index alone, a few entries each, instead of a
-- scan of every line of every year joined to them. Runs after the upgrade on
-- every install and upgrade; one statement per batch.
CREATE INDEX IF NOT EXISTS iItenspedVendas ON Itensped (CdPedido)
    INCLUDE (CdItem, CdProduto, InBonificacao, PcComissao, PcComissao2, QtProduto, VlProduto, PcDesconto,
             PcDesconto2, PcDesconto3, PcDesconto4, PcDesconto5);
go
