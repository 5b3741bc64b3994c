// A 500-item order printed to PDF with the standard landscape layout and
// with the bordered portrait one: opening the order, filling the header,
// rendering every page and writing the PDF (target under 1 s), beside the
// order's own item query (SPConsultaItensPed) run alone in the same run.
// Five rounds each; median and worst.

#include "GeradorDados.h"
#include "order-output/URelPedido.h"
#include "order-output/URelPedidoRetrato.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "report/UExportaRelatorio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int PedidoBench = 900001;

void Prepara(TConexao *c)
{
    ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 900001;"
                                 "DELETE FROM Pedidos WHERE CdPedido = 900001;"
                                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus,"
                                 " DtProposta, DtFechamento, PcDesconto, VlDesconto, PcDesconto2, VlDesconto2, DsObservacoes)"
                                 " VALUES (900001, 1, 1, 1, 1, now(), now(), 5, 100, 2, 40, 'Pedido de bench')"),
                  c);
    Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                           " PcDesconto2, PcIpi, InBonificacao)"
                           " SELECT :p, i, 1 + i * 37 % 1000, 1 + i % 7, 10 + i % 300, i % 10, i % 3, i % 15,"
                           " CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END FROM generate_series(1, 500) i"),
            {{QStringLiteral("p"), PedidoBench}}, c);
    Executa(QStringLiteral("ANALYZE Itensped"), {}, c);
}

struct TFigura {
    std::vector<double> v;
    void Mostra(const char *nome) const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        std::printf("  %-44s mediana %7.1f ms, pior %7.1f ms\n", nome, s[s.size() / 2], s.back());
    }
    double Mediana() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

template <class T, class F>
TFigura MedeLayout(const QString &arquivo, F imprime)
{
    TFigura f;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        T rel;
        imprime(rel);
        rel.Abre(QStringLiteral("F"));
        rel.Itens().First();
        rel.QuickRep1.Linhas = LinhasDe(rel.Itens());
        auto paginas = rel.QuickRep1.Prepara();
        GravaPdf(*paginas, arquivo);
        rel.Fecha();
        f.v.push_back(t.nsecsElapsed() / 1e6);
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
        v.Produtos = 1000;
        v.Pedidos = 2000;
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_impressao"), v);
        TConexao *c = conexao.get();
        Prepara(c);
        new TDMParametros(nullptr);
        DMParametros->InTotalPedido = true;
        TDMPedidos dm;
        dm.CdPedidoAtual = PedidoBench;
        QTemporaryDir pasta;

        TFigura sql;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            QSqlQuery q = Executa(QStringLiteral("SELECT * FROM SPConsultaItensPed(:p, 0, 0)"),
                                  {{QStringLiteral("p"), PedidoBench}}, c);
            int n = 0;
            while (q.next())
                ++n;
            sql.v.push_back(t.nsecsElapsed() / 1e6);
            if (n != 500)
                throw std::runtime_error("itens do bench");
        }
        std::printf("pedido de 500 itens\n");
        sql.Mostra("SPConsultaItensPed sozinho");
        const TFigura l0 = MedeLayout<TRelPedido>(pasta.filePath(QStringLiteral("l0.pdf")), [](TRelPedido &) {});
        l0.Mostra("layout 0 (paisagem) ate o PDF");
        const TFigura l1 =
            MedeLayout<TRelPedidoRetrato>(pasta.filePath(QStringLiteral("l1.pdf")), [](TRelPedidoRetrato &) {});
        l1.Mostra("layout 1 (bordas) ate o PDF");
        std::printf("  razao layout 0 / consulta: %.1f; layout 1 / consulta: %.1f (alvo: impressao < 1000 ms)\n",
                    l0.Mediana() / sql.Mediana(), l1.Mediana() / sql.Mediana());
        delete DMParametros;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
    return 0;
}
