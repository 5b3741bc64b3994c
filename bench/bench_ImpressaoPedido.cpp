// A 500-item order printed to PDF with every order layout and the quote:
// opening the order, filling the header,
// rendering every page and writing the PDF (target under 1 s), beside the
// order's own item query (SPConsultaItensPed) run alone in the same run.
// Five rounds each; median and worst.

#include "GeradorDados.h"
#include "MedidaBench.h"
#include "order-output/URelPedido.h"
#include "order-output/URelPedidoGrade.h"
#include "order-output/URelPedidoRetrato.h"
#include "order-output/URelPedidoRetrato2.h"
#include "order-output/URelPedidoRetrato3.h"
#include "order-output/URelPedidoRetratoSimples.h"
#include "order-output/URelProposta.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "report/UExportaRelatorio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <type_traits>
#include <cstdio>
#include <vector>

namespace {
// The scripts run through ExecutaVarios have this number written out in their text, so a change
// here must be repeated in each of them.
const int PedidoBench = 900001;

// Can be run again on the same database, because it deletes its own order and grid before
// inserting them. The order refers to client, supplier and representative 1, so the generated data
// must hold them.
void Prepara(TConexao *c)
{
    ExecutaVarios(QStringLiteral("DELETE FROM GradePedido WHERE CdPedido = 900001;"
                                 "DELETE FROM Itensped WHERE CdPedido = 900001;"
                                 "DELETE FROM Pedidos WHERE CdPedido = 900001;"
                                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus,"
                                 " DtProposta, DtFechamento, PcDesconto, VlDesconto, PcDesconto2, VlDesconto2, DsObservacoes)"
                                 " VALUES (900001, 1, 1, 1, 1, now(), now(), 5, 100, 2, 40, 'Pedido de bench')"),
                  c);
    // The product is 1 + (i * 37) % 1000: item 1 takes product 38 and item 28 takes 37. As 37 and
    // 1000 share no factor, the 500 items get 500 different products. Every 50th item is a bonus,
    // ten in all.
    Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                           " PcDesconto2, PcIpi, InBonificacao)"
                           " SELECT :p, i, 1 + i * 37 % 1000, 1 + i % 7, 10 + i % 300, i % 10, i % 3, i % 15,"
                           " CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END FROM generate_series(1, 500) i"),
            {{QStringLiteral("p"), PedidoBench}}, c);
    // two sizes in two colours for every item, for the grid layouts
    ExecutaVarios(QStringLiteral("DELETE FROM ItensGrade WHERE CdGrade = 900001;"
                                 "DELETE FROM Grades WHERE CdGrade = 900001;"
                                 "INSERT INTO Grades (CdGrade) VALUES (900001);"
                                 "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (900001, 1, 'P'),"
                                 " (900001, 2, 'M');"
                                 "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto)"
                                 " SELECT 900001, i, c, 900001, g, 1 FROM generate_series(1, 500) i,"
                                 " unnest(ARRAY['AZUL', 'VERDE']) c, generate_series(1, 2) g"),
                  c);
    // The rows were just loaded, 500 items and 500 * 2 * 2 = 2000 grid rows, and the planner needs
    // statistics that reflect them.
    Executa(QStringLiteral("ANALYZE Itensped"), {}, c);
    Executa(QStringLiteral("ANALYZE GradePedido"), {}, c);
}

// One layout's rounds, and where their time went: opening the order,
// rendering the pages, writing the PDF.
struct TFigura {
    // The total is timed on its own and also covers building the report object and closing it, so
    // it is not simply the sum of the other three.
    TMedida total, abre, prepara, grava;
    void Mostra(const char *nome) const
    {
        total.Mostra(nome, 1000);
        std::printf("    (medianas: abrir %.1f ms, montar as paginas %.1f ms, gravar o PDF %.1f ms)\n", abre.Mediana(),
                    prepara.Mediana(), grava.Mediana());
    }
};

// T must be constructible without arguments. A new report is made in each round and handed to
// imprime before it is opened, which is the place to adjust a layout.
template <class T, class F>
TFigura MedeLayout(const QString &arquivo, F imprime)
{
    TFigura f;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        T rel;
        imprime(rel);
        // Declared outside the timed calls because one of them fills it, the next writes it out,
        // and the page count is read after the report is closed.
        std::shared_ptr<const TPaginasRelatorio> paginas;
        f.abre.Mede([&] { rel.Abre(QStringLiteral("F")); });
        f.prepara.Mede([&] {
            // The report has to be open by now: its lines are taken from this dataset, starting at
            // the first record.
            rel.Itens().First();
            rel.QuickRep1.Linhas = LinhasDe(rel.Itens());
            paginas = rel.QuickRep1.Prepara();
        });
        f.grava.Mede([&] { GravaPdf(*paginas, arquivo); });
        rel.Fecha();
        // The clock started before the report was constructed and is read after Fecha, so both are
        // counted. The destructor and the printing below are not.
        f.total.Soma(t.nsecsElapsed() / 1e6);
        if (i == 0)
            std::printf("  (%d paginas)\n", int(paginas->Paginas.size()));
    }
    return f;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        TVolumesBench v;
        v.Clientes = 2000;
        // Prepara spreads the items over product codes 1 to 1000, so this volume and that formula
        // must stay in step.
        v.Produtos = 1000;
        v.Pedidos = 2000;
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_impressao"), v);
        // A borrowed pointer: conexao owns the connection and must outlive its uses.
        TConexao *c = conexao.get();
        Prepara(c);
        new TDMParametros(nullptr);
        DMParametros->InTotalPedido = true;
        TDMPedidos dm;
        // The reports are built without arguments, so the order to print is chosen here, before
        // the first layout runs.
        dm.CdPedidoAtual = PedidoBench;
        QTemporaryDir pasta;

        TMedida sql;
        for (int i = 0; i < 5; ++i) {
            int n = 0;
            sql.Mede([&] {
                QSqlQuery q = Executa(QStringLiteral("SELECT * FROM SPConsultaItensPed(:p, 0, 0)"),
                                      {{QStringLiteral("p"), PedidoBench}}, c);
                while (q.next())
                    ++n;
            });
            // The query is the base of the printed ratios, so a result with other than the 500
            // items inserted by Prepara stops the run.
            if (n != 500)
                throw std::runtime_error("itens do bench");
        }
        std::printf("pedido de 500 itens\n");
        sql.Mostra("SPConsultaItensPed sozinho", 1000);
        DMParametros->InGradeProdutos = 1;
        // The first argument is a null pointer that only carries the layout type and is never
        // dereferenced. remove_pointer_t turns TRelPedido * back into TRelPedido for MedeLayout.
        const auto mede = [&](auto *tipo, const char *arquivo, const char *nome) {
            using T = std::remove_pointer_t<decltype(tipo)>;
            const TFigura f = MedeLayout<T>(pasta.filePath(QString::fromLatin1(arquivo)), [](T &) {});
            f.Mostra(nome);
            // A total of 300 ms beside a query of 20 ms prints 15.0.
            std::printf("  razao / consulta: %.1f (alvo: impressao < 1000 ms)\n", f.total.Mediana() / sql.Mediana());
        };
        // Each layout writes its own file, replaced in each of its rounds, in the temporary folder
        // that goes away with pasta.
        mede((TRelPedido *)nullptr, "l0.pdf", "layout 0 (paisagem) ate o PDF");
        mede((TRelPedidoRetrato *)nullptr, "l1.pdf", "layout 1 (bordas) ate o PDF");
        mede((TRelPedidoRetratoSimples *)nullptr, "l2.pdf", "layout 2 (carta) ate o PDF");
        mede((TRelPedidoGrade *)nullptr, "l3.pdf", "layout 3 (grade paisagem) ate o PDF");
        mede((TRelPedidoGradeRetrato *)nullptr, "l4.pdf", "layout 4 (grade retrato) ate o PDF");
        mede((TRelPedidoRetrato2 *)nullptr, "l5.pdf", "layout 5 (retrato padrao) ate o PDF");
        mede((TRelPedidoRetrato3 *)nullptr, "l6.pdf", "layout 6 (meia pagina) ate o PDF");
        mede((TRelProposta *)nullptr, "proposta.pdf", "proposta ate o PDF");
        // It was made with a plain new, so it is released by hand, while the connection and the
        // application still exist.
        delete DMParametros;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
    return 0;
}
