#pragma once
// Bench data on an upgraded database: states and cities, payment terms,
// represented firms, sales agents, clients, products with their codes at the
// firms, orders and their items, each made by generate_series on the server.
// Every step fills a table only up to the volume asked, from the highest key
// on, so a second run (or a bench asking for less) costs nothing. Status 1 is
// active; one client and one product in ten are inactive.

#include "AmbienteBench.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "schema/Upgrade.h"

#include <QElapsedTimer>
#include <cstdio>

struct TVolumesBench {
    int Cidades = 500;
    int Condicoes = 10;
    int Firmas = 20;            // Fornecedores of kind 0
    int Vendedores = 50;
    int Clientes = 100000;
    int Produtos = 50000;
    int CodigosPorProduto = 3;  // ProdutosFornecedores rows per product, at different firms
    int Pedidos = 1000000;
    int ItensPorPedido = 3;     // on average: 1 to 2*n-1 items an order
    // Finance, over the same five years.
    int Titulos = 500000;       // receivables of clients and payables of firms
    int Movimentos = 50000;     // bank movements
    int Comissoes = 200000;     // commission payments of orders
};

namespace GeradorDados {

// The agent of generated client `g`: agent 1 (the one a bench's tied login
// is tied to) gets one client in ten, as a busy agent of a firm would; the
// others share the rest.
inline QString AgenteDe(const QString &g, int vendedores)
{
    if (vendedores <= 1)
        return QStringLiteral("1");
    return QStringLiteral("(CASE WHEN %1 % 10 = 1 THEN 1 ELSE 2 + %1 % %2 END)").arg(g).arg(vendedores - 1);
}

// The client of generated order or title `g`, and so its agent: an order
// and its titles are its client's agent's.
inline QString ClienteDe(int clientes)
{
    return QStringLiteral("(1 + (g * 7) % %1)").arg(std::max(1, clientes));
}

inline int Maximo(const QString &tabela, const QString &chave, TConexao *c)
{
    return ValorUnico(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(chave, tabela), {}, c).toInt();
}

// Runs `insert` with :de and :ate over the keys still missing up to `total`.
inline void Completa(const QString &tabela, const QString &chave, int total, const QString &insert, TConexao *c)
{
    const int de = Maximo(tabela, chave, c) + 1;
    if (de > total)
        return;
    QElapsedTimer t;
    t.start();
    // Slices keep each statement's memory and WAL bounded on the big tables.
    const int fatia = 200000;
    for (int i = de; i <= total; i += fatia)
        Executa(insert, {{QStringLiteral("de"), i}, {QStringLiteral("ate"), std::min(total, i + fatia - 1)}}, c);
    std::printf("  gerados %s %d..%d em %lld ms\n", qPrintable(tabela), de, total, t.elapsed());
}

// The schema, once: the upgrade on a database without it.
inline void GaranteEsquema(TConexao *c)
{
    if (ValorUnico(QStringLiteral("SELECT to_regclass('pedidos') IS NOT NULL"), {}, c).toBool())
        return;
    TUpgrade u;
    u.LeContextoDoBanco();
    const TResultadoUpgrade r = u.Executa();
    if (!r.Ok())
        throw std::runtime_error("upgrade do banco de bench falhou: " + r.Resumo().toStdString());
}

// Finance: classes, collection types, accounts; titles over five years (two
// in three receivable, one in twelve a forecast); settlements of four titles
// in five (one in four of them in two parts, the rest whole, one in ten of
// them made by a movement), chosen by the title's tens so that the tied
// agent's titles (every tenth) get their share; movements in and out on the
// accounts; commission payments of the orders. The server's triggers keep
// every balance.
inline void GeraFinanceiro(const TVolumesBench &v, TConexao *c)
{
    Executa(QStringLiteral("INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES "
                           "('1', 'RECEITAS', 'C', 'S'), ('1.01', 'VENDAS', 'C', 'A'), ('1.02', 'COMISSOES', 'C', 'A'), "
                           "('2', 'DESPESAS', 'D', 'S'), ('2.01', 'FORNECEDORES', 'D', 'A'), ('2.02', 'IMPOSTOS', 'D', 'A') "
                           "ON CONFLICT DO NOTHING"),
            {}, c);
    Executa(QStringLiteral("INSERT INTO TiposCobranca (CdTipoCobranca, DsTipoCobranca, InFormaPagamento, InSolicitaConta, "
                           "InCobrancaExterna) VALUES (1, 'DINHEIRO', 0, 0, 0), (2, 'CHEQUE', 1, 0, 0), "
                           "(3, 'BOLETO', 3, 1, 0), (4, 'CARTAO', 2, 0, 0) ON CONFLICT DO NOTHING"),
            {}, c);
    Executa(QStringLiteral("INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('001', 'BANCO DO BRASIL'), ('237', 'BRADESCO') "
                           "ON CONFLICT DO NOTHING"),
            {}, c);
    Executa(QStringLiteral("INSERT INTO Contas (NrConta, DsConta, CdBanco, NrAgencia, InTipoConta, VlSaldoInicial) VALUES "
                           "('1001-1', 'CONTA MOVIMENTO', '001', '1234', 0, 0), ('2002-2', 'CONTA COBRANCA', '237', '4321', 0, 0), "
                           "('CAIXA', 'CAIXA', NULL, NULL, 1, 0) ON CONFLICT DO NOTHING"),
            {}, c);
    Completa(QStringLiteral("MovtoFinanceiro"), QStringLiteral("CdMovtoFinanceiro"), v.Movimentos,
             QStringLiteral("INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, CdBanco, NrConta, DtEmissao, "
                            "DtVencimento, VlMovimento, InNatureza, DsFavorecido, CdClasse, DtConciliacao) "
                            "SELECT g, 'MV' || g, CASE WHEN g % 2 = 0 THEN '001' ELSE '237' END, "
                            "CASE WHEN g % 2 = 0 THEN '1001-1' ELSE '2002-2' END, "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day'), "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day'), "
                            "round((50 + (g * 37) % 9950)::numeric, 2), CASE WHEN g % 3 = 0 THEN 'S' ELSE 'E' END, "
                            "'FAVORECIDO ' || (g % 500), CASE WHEN g % 3 = 0 THEN '2.01' ELSE '1.01' END, "
                            "CASE WHEN g % 4 = 0 THEN NULL ELSE date_trunc('day', now()) - ((g % 1825) * interval '1 day') END "
                            "FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g"),
             c);
    const int titulosAntes = Maximo(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"), c);
    Completa(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"), v.Titulos,
             QStringLiteral("INSERT INTO Titulos (CdTitulo, CdCliente, CdFornecedor, NrDocumento, CdBanco, NrConta, "
                            "DtEmissao, DtVencimento, DtProrrogacao, VlTitulo, VlSaldo, InPrevisao, CdTipoCobranca, "
                            "CdClasse, InStatus, InNatureza, PcJurosMora, InFaturamento, InFormaPagamento, "
                            "CdRepresentante, CdPedido, DsAgrupador) "
                            "SELECT g, CASE WHEN g % 3 <> 0 THEN 1 + (g * 7) % :clientes END, "
                            "CASE WHEN g % 3 = 0 THEN 1 + g % :firmas END, 'NF' || (g / 3) || '/' || (1 + g % 3), "
                            "CASE WHEN g % 2 = 0 THEN '001' ELSE '237' END, CASE WHEN g % 2 = 0 THEN '1001-1' ELSE '2002-2' END, "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day'), "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day') + interval '30 days', "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day') + interval '30 days', "
                            "round((20 + (g * 53) % 19980)::numeric / 1, 2), round((20 + (g * 53) % 19980)::numeric / 1, 2), "
                            "CASE WHEN g % 12 = 5 THEN 1 ELSE 0 END, 1 + g % 4, "
                            "CASE WHEN g % 3 = 0 THEN '2.01' ELSE '1.01' END, 0, CASE WHEN g % 3 = 0 THEN 'D' ELSE 'C' END, "
                            "CASE WHEN g % 3 <> 0 THEN 2 END, 0, 0, :agente, "
                            "CASE WHEN g % 3 <> 0 AND g <= :pedidos THEN g END, '1' "
                            "FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":clientes"), QString::number(std::max(1, v.Clientes)))
                 .replace(QLatin1String(":firmas"), QString::number(std::max(1, v.Firmas)))
                 .replace(QLatin1String(":agente"), AgenteDe(ClienteDe(v.Clientes), v.Vendedores))
                 .replace(QLatin1String(":pedidos"), QString::number(v.Pedidos)),
             c);
    const int titulos = Maximo(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"), c);
    if (titulos > titulosAntes) {
        QElapsedTimer t;
        t.start();
        const int fatia = 100000;
        // Settlement 1: the whole amount, or 60 % of it for one in four; a
        // second settlement ends those later. Titles due in the last 60 days
        // and one in five of the rest stay open.
        for (int parte = 1; parte <= 2; ++parte)
            for (int de = titulosAntes + 1; de <= titulos; de += fatia)
                Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, NrCheque, VlBaixado, VlAcrescimo, "
                                       "VlDesconto, CdMovtoFinanceiro) "
                                       "SELECT T.CdTitulo, CAST(:parte AS int), T.DtVencimento + ((T.CdTitulo % 10) * interval '1 day') "
                                       "+ ((CAST(:parte AS int) - 1) * interval '15 days'), 'DOC' || T.CdTitulo, "
                                       "CASE WHEN (T.CdTitulo / 10) % 4 = 1 AND CAST(:parte AS int) = 1 THEN round(T.VlTitulo * 0.6, 2) "
                                       "WHEN (T.CdTitulo / 10) % 4 = 1 THEN T.VlTitulo - round(T.VlTitulo * 0.6, 2) ELSE T.VlTitulo END, "
                                       "CASE WHEN T.CdTitulo % 7 = 0 THEN 1.5 ELSE 0 END, 0, "
                                       "CASE WHEN (T.CdTitulo / 10) % 10 = 3 THEN 1 + T.CdTitulo % NULLIF(CAST(:movimentos AS int), 0) END "
                                       "FROM Titulos T WHERE T.CdTitulo BETWEEN CAST(:de AS int) AND CAST(:ate AS int) "
                                       "AND (T.CdTitulo / 10) % 5 <> 0 AND T.DtVencimento < now() - interval '60 days' "
                                       "AND (CAST(:parte AS int) = 1 OR (T.CdTitulo / 10) % 4 = 1)"),
                        {{QStringLiteral("parte"), parte}, {QStringLiteral("movimentos"), v.Movimentos},
                         {QStringLiteral("de"), de}, {QStringLiteral("ate"), std::min(titulos, de + fatia - 1)}},
                        c);
        std::printf("  gerados Baixas em %lld ms\n", t.elapsed());
    }
    // Commission payments: one per order, for the orders that have none.
    const int pedidos = std::min(v.Pedidos, v.Comissoes);
    const auto ultimoPago = [c](const QString &sql, int n) { return ValorUnico(sql, {{QStringLiteral("n"), n}}, c).toInt(); };
    if (pedidos > 0 &&
        ultimoPago(QStringLiteral("SELECT COALESCE(MAX(CdPedido), 0) FROM PedidosComissoes WHERE CdPedido <= CAST(:n AS int)"),
                   pedidos) <
            ultimoPago(QStringLiteral("SELECT COALESCE(MAX(CdPedido), 0) FROM Pedidos WHERE CdPedido <= CAST(:n AS int)"
                                      " AND InStatus = 1 AND DtFechamento IS NOT NULL"),
                       pedidos)) {
        QElapsedTimer t;
        t.start();
        Executa(QStringLiteral("INSERT INTO PedidosComissoes (CdPedido, CdItemComissao, CdParcela, NrRelatorio, DtRelatorio, "
                               "NrDocumento, DtPagamento, VlPagamento, DtComissao, PcComissao, VlComissao, VlComissao2) "
                               "SELECT P.CdPedido, 1, 1, 'R' || (P.CdPedido / 100), P.DtFechamento + interval '40 days', "
                               "'CP' || P.CdPedido, P.DtFechamento + interval '45 days', round((100 + P.CdPedido % 900)::numeric, 2), "
                               "P.DtFechamento + interval '45 days', P.PcComissao, round((5 + P.CdPedido % 45)::numeric, 2), "
                               "round((2 + P.CdPedido % 18)::numeric, 2) "
                               "FROM Pedidos P WHERE P.CdPedido <= CAST(:n AS int) AND P.InStatus = 1 "
                               "AND P.DtFechamento IS NOT NULL "
                               "AND NOT EXISTS (SELECT 1 FROM PedidosComissoes X WHERE X.CdPedido = P.CdPedido)"),
                {{QStringLiteral("n"), pedidos}}, c);
        std::printf("  gerados PedidosComissoes em %lld ms\n", t.elapsed());
    }
}

// The monthly sales sums' triggers, off while the generator writes orders
// and items in bulk (a row at a time they would take minutes), and the sums
// rebuilt once after.
inline const char *const GatilhosSomasMensais[] = {"Itensped tVendasMensaisItens", "Itensped tVendasMensaisItensAltera",
                                                    "Itensped tVendasMensaisItensExclui",
                                                    "Pedidos tVendasMensaisPedidos", "Pedidos tVendasMensaisPedidosAltera",
                                                    "Pedidos tVendasMensaisPedidoNovo"};
inline void GatilhosSomasMensaisLigados(bool ligados, TConexao *c)
{
    if (!ValorUnico(QStringLiteral("SELECT to_regclass('vendasmensais') IS NOT NULL"), {}, c).toBool())
        return;
    for (const char *g : GatilhosSomasMensais) {
        const QStringList partes = QString::fromLatin1(g).split(QLatin1Char(' '));
        // A database of an older schema may lack one.
        if (!ValorUnico(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass(:t) "
                                       "AND tgname = lower(:g))"),
                        {{QStringLiteral("t"), partes[0].toLower()}, {QStringLiteral("g"), partes[1]}}, c)
                 .toBool())
            continue;
        Executa(QStringLiteral("ALTER TABLE %1 %2 TRIGGER %3")
                    .arg(partes[0], ligados ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"), partes[1]),
                {}, c);
    }
}
inline void SomasMensaisDoGerado(bool gerou, TConexao *c)
{
    GatilhosSomasMensaisLigados(true, c);
    if (!ValorUnico(QStringLiteral("SELECT to_regclass('vendasmensais') IS NOT NULL"), {}, c).toBool())
        return;
    if (!gerou && ValorUnico(QStringLiteral("SELECT EXISTS (SELECT 1 FROM VendasMensais) OR NOT EXISTS "
                                            "(SELECT 1 FROM Pedidos WHERE DtFechamento IS NOT NULL)"),
                             {}, c)
                      .toBool())
        return;
    QElapsedTimer t;
    t.start();
    Executa(QStringLiteral("BEGIN"), {}, c);
    Executa(QStringLiteral("SELECT fnVendasMensaisRefaz()"), {}, c);
    Executa(QStringLiteral("COMMIT"), {}, c);
    std::printf("  somas mensais refeitas em %lld ms\n", t.elapsed());
}

inline void Gera(const TVolumesBench &pedido, TConexao *c)
{
    // The short form cuts the large volumes only: a bench that asked for a
    // few thousand rows names keys among them.
    TVolumesBench v = pedido;
    for (int *n : {&v.Clientes, &v.Produtos, &v.Pedidos, &v.Titulos, &v.Movimentos, &v.Comissoes})
        if (*n > 10000)
            *n = VolumeBench(*n, 1000);
    GaranteEsquema(c);
    GatilhosSomasMensaisLigados(false, c);
    const int pedidosInicio = Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c);
    Executa(QStringLiteral("INSERT INTO Paises (CdPais, DsPais) SELECT 1, 'BRASIL' "
                           "WHERE NOT EXISTS (SELECT 1 FROM Paises WHERE CdPais = 1)"),
            {}, c);
    Executa(QStringLiteral("INSERT INTO Estados (CdEstado, DsEstado, CdPais, PcIcms, PcIcmsIntra) "
                           "SELECT uf, 'ESTADO ' || uf, 1, 12, 18 FROM unnest(string_to_array("
                           "'AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO', ',')) uf "
                           "WHERE NOT EXISTS (SELECT 1 FROM Estados E WHERE E.CdEstado = uf)"),
            {}, c);
    Completa(QStringLiteral("Cidades"), QStringLiteral("CdCidade"), v.Cidades,
             QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) "
                            "SELECT g, 'CIDADE ' || g, (SELECT CdEstado FROM Estados ORDER BY CdEstado "
                            "OFFSET g % 27 LIMIT 1), (11 + g % 80)::text FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g"),
             c);
    Completa(QStringLiteral("Condpag"), QStringLiteral("CdCondicao"), v.Condicoes,
             QStringLiteral("INSERT INTO Condpag (CdCondicao, DsCondicao, DsSigla, InEntrada, NrParcelas, "
                            "QtDiasPrimeira, NrIntervaloDias) SELECT g, g * 30 || ' DIAS', 'C' || g, 0, "
                            "1 + g % 4, 30, 30 FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g"),
             c);
    Completa(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"), v.Firmas,
             QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo, "
                            "InTipoPessoa, InStatus, CdCidade, PcComissao, DtInclusao) "
                            "SELECT g, 'REPRESENTADA ' || g || ' LTDA', 'FIRMA ' || g, 0, 0, 1, "
                            "1 + g % :cidades, 3 + g % 5, now() FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":cidades"), QString::number(v.Cidades)),
             c);
    Completa(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"), v.Vendedores,
             QStringLiteral("INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InTipoPessoa, "
                            "InStatus, CdCidade, PcComissao) SELECT g, 'VENDEDOR ' || g, 'VEND ' || g, 1, 1, "
                            "1 + g % :cidades, 40 FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":cidades"), QString::number(v.Cidades)),
             c);
    // Names from a few word lists so that prefix and "contains" searches
    // find realistic spreads rather than one hit or every row.
    Completa(QStringLiteral("Clientes"), QStringLiteral("CdCliente"), v.Clientes,
             QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InTipo, InTipoPessoa, InStatus, "
                            "CdCidade, CdRepresentante, CdCondicao, CdCnpj, DsTelefone, DsEmail, DsEndereco, CdCep, "
                            "DtInclusao, DtClienteDesde) "
                            "SELECT g, (ARRAY['COMERCIAL','MERCADO','LOJAS','DISTRIBUIDORA','SUPERMERCADO','CASA'])"
                            "[1 + g % 6] || ' ' || (ARRAY['SAO JOAO','BOA VISTA','PAULISTA','CENTRAL','DO SUL',"
                            "'NOVA ERA','MODELO','AMERICA'])[1 + (g / 6) % 8] || ' ' || g || ' LTDA', "
                            "(ARRAY['ALFA','BETA','GAMA','DELTA','OMEGA','SIGMA','ZETA','KAPPA','LAMBDA','TETA'])"
                            "[1 + g % 10] || ' ' || g, 0, 0, CASE WHEN g % 10 = 0 THEN 0 ELSE 1 END, "
                            "1 + g % :cidades, :agente, 1 + g % :condicoes, lpad(g::text, 14, '0'), "
                            "'(11) 5555-' || lpad((g % 10000)::text, 4, '0'), 'cliente' || g || '@exemplo.com.br', "
                            "'RUA ' || g, lpad((g % 99999999)::text, 8, '0'), now(), now() - (g % 3000) * interval '1 day' "
                            "FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":cidades"), QString::number(v.Cidades))
                 .replace(QLatin1String(":agente"), AgenteDe(QStringLiteral("g"), v.Vendedores))
                 .replace(QLatin1String(":condicoes"), QString::number(v.Condicoes)),
             c);
    Completa(QStringLiteral("Produtos"), QStringLiteral("CdProduto"), v.Produtos,
             QStringLiteral("INSERT INTO Produtos (CdProduto, CdReferencia, NrProdutoFornecedor, DsProduto, "
                            "CdFornecedor, VlProduto, VlPreco, PcIpi, PcComissao, QtEmbalagem, InStatus, InTipo, "
                            "DtInclusao) SELECT g, 'R' || g, 'P' || lpad(g::text, 7, '0'), "
                            "(ARRAY['CAMISA','CALCA','VESTIDO','BERMUDA','JAQUETA','MEIA','BLUSA','SAIA'])[1 + g % 8] "
                            "|| ' ' || (ARRAY['AZUL','VERDE','PRETA','BRANCA','VERMELHA'])[1 + (g / 8) % 5] || ' ' || g, "
                            "1 + g % CAST(:firmas AS int), round((10 + g % 500 + (g % 100) / 100.0)::numeric, 2), "
                            "round((10 + g % 500 + (g % 100) / 100.0)::numeric, 2), (g % 3) * 5, 3, 1 + g % 12, "
                            "CASE WHEN g % 10 = 0 THEN 0 ELSE 1 END, 0, "
                            "now() FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":firmas"), QString::number(v.Firmas)),
             c);
    if (v.CodigosPorProduto > 0
        && ValorUnico(QStringLiteral("SELECT COUNT(*) FROM ProdutosFornecedores"), {}, c).toLongLong()
               < qint64(v.Produtos) * v.CodigosPorProduto) {
        QElapsedTimer t;
        t.start();
        Executa(QStringLiteral("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item) "
                               "SELECT p.CdProduto, 1 + (p.CdProduto + k) % CAST(:firmas AS int), "
                               "'F' || (1 + (p.CdProduto + k) % CAST(:firmas AS int)) || '-' || lpad(p.CdProduto::text, 7, '0'), k + 1 "
                               "FROM Produtos p CROSS JOIN generate_series(0, CAST(:n AS int) - 1) k "
                               "ON CONFLICT DO NOTHING"),
                {{QStringLiteral("firmas"), v.Firmas}, {QStringLiteral("n"), v.CodigosPorProduto}}, c);
        std::printf("  gerados ProdutosFornecedores em %lld ms\n", t.elapsed());
    }
    // Orders spread over the last five years; one in four is a quote (0),
    // the rest orders (1), a few cancelled (5); quotes are drawn apart from
    // the firm (1 + g % 20) so every firm has both. One in twenty bills
    // nothing (PcFaturamento 0), the rest bill in full.
    const int pedidosAntes = Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c);
    Completa(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), v.Pedidos,
             QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, CdCondicao, "
                            "DsCliente, DtProposta, DtFechamento, DtEntrega, InStatus, PcComissao, PcComissao2, "
                            "NrPedido, NrPedidoSeq, VlAcrescimo, VlDesconto, InPrioridade, PcFaturamento) "
                            "SELECT g, 1 + (g * 7) % :clientes, 1 + g % CAST(:firmas AS int), :agente, "
                            "1 + g % :condicoes, 'CLIENTE ' || (1 + (g * 7) % :clientes), "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day'), "
                            "CASE WHEN (g / 3) % 4 = 0 THEN NULL ELSE date_trunc('day', now()) - ((g % 1825) * interval '1 day') END, "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day') + interval '30 days', "
                            "CASE WHEN (g / 3) % 4 = 0 THEN 0 WHEN g % 50 = 7 THEN 5 ELSE 1 END, 5, 40, "
                            "g::text, g, 0, 0, 0, CASE WHEN g % 20 = 9 THEN 0 ELSE 100 END "
                            "FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":clientes"), QString::number(v.Clientes))
                 .replace(QLatin1String(":firmas"), QString::number(v.Firmas))
                 .replace(QLatin1String(":agente"), AgenteDe(ClienteDe(v.Clientes), v.Vendedores))
                 .replace(QLatin1String(":condicoes"), QString::number(v.Condicoes)),
             c);
    if (v.ItensPorPedido > 0 && Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c) > pedidosAntes) {
        QElapsedTimer t;
        t.start();
        const int fatia = 100000;
        for (int de = pedidosAntes + 1; de <= v.Pedidos; de += fatia)
            Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlUnitarioLista, "
                                   "VlProduto, PcDesconto, PcComissao, PcIpi, NrProdutoFornecedor) "
                                   "SELECT p, i, 1 + (p * 13 + i * 101) % CAST(:produtos AS int), 1 + (p + i) % 20, "
                                   "round((10 + (p + i) % 500)::numeric, 2), round((10 + (p + i) % 500)::numeric, 2), "
                                   "0, 5, 0, 'P' || lpad((1 + (p * 13 + i * 101) % CAST(:produtos AS int))::text, 7, '0') "
                                   "FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) p, "
                                   "generate_series(1, 1 + (p % (2 * CAST(:itens AS int) - 1))) i"),
                    {{QStringLiteral("produtos"), v.Produtos}, {QStringLiteral("itens"), v.ItensPorPedido},
                     {QStringLiteral("de"), de}, {QStringLiteral("ate"), std::min(v.Pedidos, de + fatia - 1)}},
                    c);
        std::printf("  gerados Itensped em %lld ms\n", t.elapsed());
    }
    SomasMensaisDoGerado(Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c) > pedidosInicio, c);
    GeraFinanceiro(v, c);
    Executa(QStringLiteral("ANALYZE"), {}, c);
}

// The sales reports' own database: the order volumes, every order with its
// billing share, no finance.
inline const QString BancoVendas = QStringLiteral("korvane_bench_vendas");
inline TVolumesBench VolumesVendas()
{
    TVolumesBench v;
    v.Titulos = v.Movimentos = v.Comissoes = 0;
    return v;
}

// Opens (creating when missing) the bench database `banco` on the private
// server and fills it up to `v`; returns the connection, ready for use.
inline std::unique_ptr<TConexao> AbreBancoGerado(const QString &banco, const TVolumesBench &v)
{
    CriaBancoBench(banco);
    auto c = std::make_unique<TConexao>();
    c->DefineGancho([banco] { return ParametrosBench(banco); });
    c->Banco();
    Gera(v, c.get());
    return c;
}

} // namespace GeradorDados
