// The order entry window on the bench volumes: opening an order of 500 items
// for editing (target < 300 ms) and adding an item by typing its code,
// leaving the box, giving the quantity and saving (target < 50 ms); the
// quick product search of the item window as the code is typed, with the
// order's firm and without one (the list shown and its rows counted).

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "orders/UCadItensPedido.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "data/ModeloGrade.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The DELETE batch in main spells this same number out in its text, so a change here must be made
// there too, or a second run would insert over the rows left by the first.
const int PedidoBench = 1500002;

} // namespace

// The phases share one order and one data module and depend on their sequence: the order is
// rebuilt in SQL, opened and cancelled ten times, read in plain statements for comparison, then
// held in edit while items are added and products searched. Windows are driven by a script set
// with DefineRoteiroJanelas, which acts on each dialog and returns its result.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        std::printf("gerando/abrindo o banco de bench...\n");
        // Output to a pipe is buffered, so without the flush this notice could stay unseen while
        // the database is being prepared.
        std::fflush(stdout);
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        TConexao *c = conexao.get();
        // A product with its firm, and an order of 500 lines of that firm.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdProduto, CdFornecedor, NrProdutoFornecedor FROM Produtos"
                                             " WHERE NrProdutoFornecedor IS NOT NULL AND CdFornecedor IS NOT NULL"
                                             " ORDER BY CdProduto LIMIT 1"),
                              {}, c);
        if (!q.next())
            throw std::runtime_error("sem produtos");
        // Firm and code come from the same row, so the code typed later belongs to the firm of the
        // order.
        const int firma = q.value(1).toInt();
        const QString codigo = q.value(2).toString();
        // The product typed must be active to be taken.
        Executa(QStringLiteral("UPDATE Produtos SET InStatus = 1 WHERE CdProduto = :p"), {{QStringLiteral("p"), q.value(0)}}, c);
        ExecutaVarios(QStringLiteral("DELETE FROM GradePedido WHERE CdPedido = 1500002;"
                                     "DELETE FROM Parcpedi WHERE CdPedido = 1500002;"
                                     "DELETE FROM Itensped WHERE CdPedido = 1500002;"
                                     "DELETE FROM Pedaux WHERE CdPedido = 1500002;"
                                     "DELETE FROM Pedidos WHERE CdPedido = 1500002;"),
                      c);
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus,"
                               " DtProposta, DtFechamento, DtParcelamento, PcComissao)"
                               " VALUES (:p, 1, :f, 1, 1, now(), now(), date_trunc('day', now()), 3)"),
                {{QStringLiteral("p"), PedidoBench}, {QStringLiteral("f"), firma}}, c);
        // Item i takes the product at offset i % 50 in the firm's list: item 57 gets offset 7,
        // quantity 2, price 67, discount 7 and IPI 12. An offset past the firm's last product
        // joins to nothing and drops that item, so a firm with only 10 products would give 100
        // lines, not 500.
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, NrProdutoFornecedor, QtProduto,"
                               " VlProduto, PcDesconto, PcIpi, InBonificacao)"
                               " SELECT :p, i, P.CdProduto, P.NrProdutoFornecedor, 1 + i % 7, 10 + i % 300, i % 10, i % 15, 0"
                               " FROM generate_series(1, 500) i"
                               " JOIN LATERAL (SELECT CdProduto, NrProdutoFornecedor FROM Produtos"
                               "   WHERE CdFornecedor = :f ORDER BY CdProduto OFFSET i % 50 LIMIT 1) P ON true"),
                {{QStringLiteral("p"), PedidoBench}, {QStringLiteral("f"), firma}}, c);
        new TDMParametros(nullptr);
        // Answers every message with true, so that none waits for a person and stalls the run.
        DefineRoteiroMensagens([](TTipoMensagem, const QString &) { return true; });
        TDMPedidos dm;

        TMedida abre;
        QElapsedTimer t;
        int linhas = 0;
        for (int i = 0; i < 10; ++i) {
            DefineRoteiroJanelas([&](QDialog &d) {
                // The clock is read before anything else, which keeps the row count and the
                // cancelling out of the figure.
                abre.Soma(double(t.nsecsElapsed()) / 1e6);
                linhas = static_cast<TCadPedidos &>(d).DBGrid1->rowCount();
                static_cast<TCadPedidos &>(d).btnCancelaClick();
                return d.result();
            });
            // Built before the clock starts, so the opening time leaves out the window's
            // construction; the item loop further down includes it.
            TCadPedidos j(nullptr, dm);
            dm.CdPedidoAtual = PedidoBench;
            t.start();
            j.AlteraPedido();
        }
        abre.Mostra("abrir um pedido de 500 itens para alterar", 300);
        // The count comes from the last run's grid and shows whether the order really had its 500
        // lines.
        std::printf("  (%d itens na grade)\n", linhas);
        // The floor: the order, its installments and its items with their
        // products, read whole in plain statements.
        TMedida puro;
        const TParametros pp{{QStringLiteral("p"), PedidoBench}};
        for (int i = 0; i < 10; ++i)
            puro.Mede([&] {
                LeTudo(QStringLiteral("SELECT P.*, C.DsCliente, F.DsFornecedor FROM Pedidos P"
                                      " JOIN Clientes C ON C.CdCliente = P.CdCliente"
                                      " LEFT JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor WHERE P.CdPedido = :p"),
                       pp, c);
                LeTudo(QStringLiteral("SELECT * FROM Parcpedi WHERE CdPedido = :p"), pp, c);
                LeTudo(QStringLiteral("SELECT I.*, PR.DsProduto FROM Itensped I JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
                                      " WHERE I.CdPedido = :p ORDER BY I.CdItem"),
                       pp, c);
            });
        puro.Mostra("o pedido e seus itens em SQL puro", 300);
        MostraRazao("abrir o pedido", abre.Mediana(), puro.Mediana());

        // The item window works on the data module's tables, so the order is opened here without
        // its own window and kept in edit until the Cancel at the end.
        dm.CdPedidoAtual = PedidoBench;
        dm.AbrePedido();
        dm.TabPedidos->Edit();
        TMedida item;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &i = static_cast<TCadItensPedido &>(d);
            i.Edit1->setText(codigo);
            // Setting the text or the field from code moves no focus, so both exit handlers are
            // called by hand, each after its value is in place and before OK.
            i.Edit1Exit();
            dm.TabItens->FieldByName(QStringLiteral("QtProduto")) = QVariant::fromValue(Moeda(3));
            i.QtProdutoExit();
            i.btnOKClick();
            return d.result();
        });
        // Nothing removes items between runs, so those already saved stay in the order while the
        // next is added.
        for (int k = 0; k < 20; ++k) {
            t.start();
            TCadItensPedido i(nullptr, dm);
            i.NovoItem();
            item.Soma(double(t.nsecsElapsed()) / 1e6);
        }
        item.Mostra("incluir um item (código, saída, qtde, gravar)", 50);

        // Typed texts from many matches to none: a code prefix of every
        // product, a colour of the descriptions, a number in few codes and
        // descriptions, nothing.
        DefineRoteiroJanelas({});
        {
            TCadItensPedido i(nullptr, dm);
            // The firm's case must come first: clearing the field is not undone before the loop
            // ends.
            for (const bool comFirma : {true, false}) {
                if (!comFirma)
                    dm.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).Clear();
                TMedida busca;
                for (int k = 0; k < 5; ++k)
                    for (const char *texto : {"P00", "AZUL", "12345", "QXZ"}) {
                        // Set before the clock starts, so whatever the change of text sets off by
                        // itself is not timed.
                        i.Edit1->setText(QString::fromLatin1(texto));
                        t.start();
                        i.BuscaProdutos();
                        // Counting inside the timed stretch makes the figure cover the whole list,
                        // and rowCount is read only after it.
                        i.qBuscaProdutos->ContaAgora();
                        linhas = i.qBuscaProdutos->rowCount();
                        busca.Soma(double(t.nsecsElapsed()) / 1e6);
                        if (k == 0)
                            std::printf("  \"%s\": %d produtos\n", texto, linhas);
                    }
                // One median over 20 samples, five rounds of four texts, so a single slow text can
                // hide in it; the worst run is where it would show.
                busca.Mostra(comFirma ? "busca rápida de produtos (firma do pedido)" : "busca rápida de produtos (todas as firmas)",
                             50);
            }
        }
        DefineRoteiroJanelas({});
        // Drops the pending edit of the order's row, including the firm cleared for the second
        // search.
        dm.TabPedidos->Cancel();
        delete DMParametros;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
    return 0;
}
