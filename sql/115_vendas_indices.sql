-- Indexes of the sales reports. Runs after the upgrade on every install and
-- upgrade; one statement per batch.

-- The closed orders of a period with every column the sums of their item
-- lines take (agent, firm, client, bonus flag, commissions, the order's seven
-- discounts): a year of orders is read from the index alone, instead of a
-- few rows from every page of Pedidos.
CREATE INDEX IF NOT EXISTS iPedidosFechamentoVendas ON Pedidos (DtFechamento, InStatus)
    INCLUDE (CdPedido, CdRepresentante, CdFornecedor, CdCliente, InBonificacao, PcComissao, PcComissao2,
             InComissao2, PcDesconto, PcDesconto2, PcDesconto3, PcDesconto4, PcDesconto5, PcDesconto6,
             PcDesconto7);
go
