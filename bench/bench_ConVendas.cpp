// The sales consultations over the bench volumes: a client's order lines
// and a client's orders (target < 300 ms from the typed client to the lists
// and the first rows), and the product mix of a client who bought 500
// products (target < 500 ms to the filled grid), each with its ratio to its
// own statement run alone on the same connection.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "analysis/UConVendasMix.h"
#include "analysis/UConVendasPedidos.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// A client who bought 500 products, each in six of 600 orders of five lines
// (keys below 0, apart from the generated series).
constexpr int ClienteMix = 100001;

// Adds the mix client once: if its row is found, nothing is written, so repeated runs on the same
// database do not collide on keys. Client, orders and lines are inserted in that order, so each
// row refers to one already there.
void GeraClienteMix(TConexao *c)
{
    if (ValorUnico(QStringLiteral("SELECT 1 FROM Clientes WHERE CdCliente = :c"), {{QStringLiteral("c"), ClienteMix}}, c)
            .isValid())
        return;
    Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InTipo, InTipoPessoa, InStatus,"
                           " CdRepresentante) VALUES (:c, 'CLIENTE DO MIX LTDA', 'MIX', 0, 1, 1, 1)"),
            {{QStringLiteral("c"), ClienteMix}}, c);
    // Order -g is closed g days before now, so -1 dates from yesterday and -600 from 600 days ago.
    Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus,"
                           " DtFechamento, VlLiquido) SELECT -g, :c, 1, 1, 1, now() - g * interval '1 day', 100"
                           " FROM generate_series(1, 600) g"),
            {{QStringLiteral("c"), ClienteMix}}, c);
    // g * 5 + j runs through 3000 consecutive numbers, from 6 to 3005, so the remainder by 500
    // hits each product exactly six times. Order -1 holds products 7 to 11, and order -101 holds
    // the same ones again.
    Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                           " SELECT -g, j, 1 + (g * 5 + j) % 500, 1 + j, 10 + j, 0"
                           " FROM generate_series(1, 600) g CROSS JOIN generate_series(1, 5) j"),
            {}, c);
}
} // namespace

// Seeds the mix client, picks the busiest generated client, and times each window beside its bare
// statement in five rounds. A second loop times the product window for one product and for all.
// Results are printed after both loops, so printing does not fall inside a measurement.
int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        // Seeding uses the generating connection, before the measuring one is chosen.
        GeraClienteMix(conexao.get());
        const auto comoLogin = ConexaoDoLoginBench(QStringLiteral("korvane_bench_dados"), conexao.get());
        // c only borrows the connection: the login's when there is one, otherwise the generator's.
        // Both owners stay in scope until the end of the try block.
        TConexao *c = comoLogin ? comoLogin.get() : conexao.get();
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &texto) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
            return true;
        });
        // The client with the most order lines.
        const int cliente = ValorUnico(QStringLiteral("SELECT P.CdCliente FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
                                                      " WHERE P.CdCliente <> :m GROUP BY P.CdCliente ORDER BY COUNT(*) DESC LIMIT 1"),
                                       {{QStringLiteral("m"), ClienteMix}}, c)
                                .toInt();
        // Printed only to show how much data lies behind the timings; the measurements do not use
        // it.
        const int linhas = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
                                                     " WHERE P.CdCliente = :c"),
                                      {{QStringLiteral("c"), cliente}}, c)
                               .toInt();
        std::printf("cliente %d: %d linhas de pedido\n", cliente, linhas);

        // A fresh window each time, the client typed and the box left.
        auto abre = [&](auto &&janela, int cd) {
            // The window is shown before the client is chosen, so the timing includes filling a
            // visible window. The forwarding reference accepts both a temporary and a named
            // window.
            janela.show();
            janela.EscolheCliente(cd);
        };
        TMedida pocket, pedidos, mix, soPocket, soMix;
        for (int i = 0; i < 5; ++i) {
            // The temporary window lives and dies inside the timed block, so construction and
            // destruction count as well.
            pocket.Mede([&] { abre(TConVendasPocket(), cliente); });
            soPocket.Mede([&] {
                // Only the first 200 rows are asked for, the newest orders first. The two flags
                // are added with null read as 0, so a line is dropped when either its order or the
                // item itself carries a 1.
                QSqlQuery q = Executa(QStringLiteral(
                                          "SELECT P.CdPedido, I.CdItem, P.DtFechamento, F.DsFantasia, I.CdProduto,"
                                          " PR.NrProdutoFornecedor, PR.DsProduto, I.QtProduto, I.VlProduto, I.PcDesconto"
                                          " FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
                                          " JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                                          " JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
                                          " WHERE P.CdCliente = :c AND P.InStatus = 1"
                                          " AND COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) = 0"
                                          " ORDER BY P.DtFechamento DESC, P.CdPedido, I.CdProduto, I.CdItem LIMIT 200"),
                                      {{QStringLiteral("c"), cliente}}, c);
                while (q.next()) {
                }
            });
            pedidos.Mede([&] { abre(TConVendasPedidos(), cliente); });
            int produtos = 0;
            mix.Mede([&] {
                // A named window this time, because its grid is read after the client has been
                // chosen.
                TConVendasMix j;
                abre(j, ClienteMix);
                // One header row, then five rows per product: 2501 rows give 500 products.
                produtos = (j.StringGrid1->rowCount() - 1) / 5;
            });
            if (i == 0)
                std::printf("mix: %d produtos\n", produtos);
            // The result is discarded; only the time of the reading matters, without a window or
            // grid.
            soMix.Mede([&] { TConVendasMix::LeMix(ClienteMix, 0); });
        }
        // A product's orders, and every regular order (the box left empty).
        const int produto = ValorUnico(QStringLiteral("SELECT CdProduto FROM Itensped WHERE CdPedido = (SELECT MAX(CdPedido) / 2 FROM Pedidos) LIMIT 1"), {}, c).toInt();
        TMedida umProduto, todos;
        // The two cases alternate within each round, so a passing load on the machine touches
        // both. The pairs hold pointers, so the times land in the outer objects. cd is copied by
        // name into the capture because structured bindings cannot be captured implicitly before
        // C++20.
        for (int i = 0; i < 5; ++i)
            for (auto [medida, cd] : {std::pair{&umProduto, produto}, std::pair{&todos, 0}})
                medida->Mede([&, cd = cd] {
                    TConVendasProdutos j;
                    j.show();
                    // Set directly on the window before Atualiza; the value 0 stands for an empty
                    // box and brings in every product.
                    j.CdProduto = cd;
                    j.Atualiza();
                });
        umProduto.Mostra("Vendas por Produto (um produto)", 300);
        todos.Mostra("Vendas por Produto (todos os pedidos)", 300);
        pocket.Mostra("Vendas por Cliente (Pocket): histórico", 300);
        soPocket.Mostra("  a consulta sozinha (primeira página)", 300);
        // The bare statement reads one page while the window also builds itself and its lists, so
        // the ratio shows what the window adds: 240 ms against 120 ms prints 2.00.
        std::printf("  razão janela/consulta (medianas): %.2f\n", pocket.Mediana() / soPocket.Mediana());
        pedidos.Mostra("Vendas por Cliente (Pedidos)", 300);
        mix.Mostra("Mix de Produtos (500 produtos)", 500);
        soMix.Mostra("  a leitura do mix sozinha", 500);
        std::printf("  razão janela/consulta (medianas): %.2f\n", mix.Mediana() / soMix.Mediana());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
