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
};

namespace GeradorDados {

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

inline void Gera(const TVolumesBench &v, TConexao *c)
{
    GaranteEsquema(c);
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
                            "1 + g % :cidades, 1 + g % :vendedores, 1 + g % :condicoes, lpad(g::text, 14, '0'), "
                            "'(11) 5555-' || lpad((g % 10000)::text, 4, '0'), 'cliente' || g || '@exemplo.com.br', "
                            "'RUA ' || g, lpad((g % 99999999)::text, 8, '0'), now(), now() - (g % 3000) * interval '1 day' "
                            "FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":cidades"), QString::number(v.Cidades))
                 .replace(QLatin1String(":vendedores"), QString::number(v.Vendedores))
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
    // the firm (1 + g % 20) so every firm has both.
    const int pedidosAntes = Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c);
    Completa(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), v.Pedidos,
             QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, CdCondicao, "
                            "DsCliente, DtProposta, DtFechamento, DtEntrega, InStatus, PcComissao, PcComissao2, "
                            "NrPedido, NrPedidoSeq, VlAcrescimo, VlDesconto, InPrioridade) "
                            "SELECT g, 1 + (g * 7) % :clientes, 1 + g % CAST(:firmas AS int), 1 + g % :vendedores, "
                            "1 + g % :condicoes, 'CLIENTE ' || (1 + (g * 7) % :clientes), "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day'), "
                            "CASE WHEN (g / 3) % 4 = 0 THEN NULL ELSE date_trunc('day', now()) - ((g % 1825) * interval '1 day') END, "
                            "date_trunc('day', now()) - ((g % 1825) * interval '1 day') + interval '30 days', "
                            "CASE WHEN (g / 3) % 4 = 0 THEN 0 WHEN g % 50 = 7 THEN 5 ELSE 1 END, 5, 40, "
                            "g::text, g, 0, 0, 0 FROM generate_series(CAST(:de AS int), CAST(:ate AS int)) g")
                 .replace(QLatin1String(":clientes"), QString::number(v.Clientes))
                 .replace(QLatin1String(":firmas"), QString::number(v.Firmas))
                 .replace(QLatin1String(":vendedores"), QString::number(v.Vendedores))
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
    Executa(QStringLiteral("ANALYZE"), {}, c);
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
