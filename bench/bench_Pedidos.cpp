// The order arithmetic and the order list on the bench volumes (about
// 1,000,000 orders and 3,000,000 items): totals of a 1,000-item order (target
// < 20 ms), installments of a 12-installment term (< 20 ms) and the order
// list of one month of one firm (< 200 ms).

#include "GeradorDados.h"
#include "MedidaBench.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "schema/Upgrade.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int PedidoGrande = 1500001;  // above the generated keys, within the document number's width
const int FirmaBench = 9001, CondicaoBench = 9001;

void Prepara(TConexao *c)
{
    // The order procedures arrive with the upgrade's script step.
    if (ValorUnico(QStringLiteral("SELECT to_regproc('spconsultapedidos') IS NOT NULL"), {}, c).toBool() == false) {
        TUpgrade u(TCatalogoUpgrade::Padrao(), c);
        u.LeContextoDoBanco();
        if (!u.Executa().Ok())
            throw std::runtime_error("upgrade falhou");
    }
    ExecutaVarios(QStringLiteral(
                      "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InPagtoComissao)"
                      " SELECT 9001, 'FIRMA DO BENCH', 'BENCH', 1"
                      " WHERE NOT EXISTS (SELECT 1 FROM Fornecedores WHERE CdFornecedor = 9001);"
                      "INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias)"
                      " SELECT 9001, '12 X 30', 0, 12, 30, 30"
                      " WHERE NOT EXISTS (SELECT 1 FROM Condpag WHERE CdCondicao = 9001);"
                      "DELETE FROM Parcpedi WHERE CdPedido = 1500001;"
                      "DELETE FROM Itensped WHERE CdPedido = 1500001;"
                      "DELETE FROM Pedidos WHERE CdPedido = 1500001;"),
                  c);
    Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, CdCondicao,"
                           " InStatus, DtProposta, DtFechamento, DtParcelamento, PcComissao, PcComissao2,"
                           " PcDesconto, PcDesconto2)"
                           " VALUES (:p, 1, :f, 1, :c, 1, now(), now(), date_trunc('day', now()), 3, 40, 5, 2)"),
            {{QStringLiteral("p"), PedidoGrande}, {QStringLiteral("f"), FirmaBench}, {QStringLiteral("c"), CondicaoBench}},
            c);
    Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                           " PcDesconto2, PcIpi, PcComissao, InBonificacao)"
                           " SELECT :p, i, 1 + i * 37 % :produtos, 1 + i % 7, 10 + i % 300, i % 10, i % 3, i % 15,"
                           " CASE WHEN i % 4 = 0 THEN 2 END, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END"
                           " FROM generate_series(1, 1000) i"),
            {{QStringLiteral("p"), PedidoGrande},
             {QStringLiteral("produtos"), ValorUnico(QStringLiteral("SELECT MAX(CdProduto) FROM Produtos"), {}, c)}},
            c);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        std::printf("gerando/abrindo o banco de bench...\n");
        std::fflush(stdout);
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
        TConexao *c = conexao.get();
        Prepara(c);
        std::printf("pedidos: %lld, itens: %lld\n",
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos"), {}, c).toLongLong(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Itensped"), {}, c).toLongLong());
        new TDMParametros(nullptr);
        TDMPedidos dm;
        dm.CdPedidoAtual = PedidoGrande;
        dm.AbrePedido();

        // What the order window recomputes after each change: quantity,
        // value without and with IPI, net of discounts, commission average;
        // and, apart, the seven cascaded discounts.
        TMedida totais, descontos, somaCrua;
        Moeda qt, semIpi, comIpi, media;
        std::array<Moeda, 7> valores{};
        for (int i = 0; i < 30; ++i) {
            // What the order window runs after each change.
            totais.Mede([&] {
                QVariant m;
                dm.TotaisEComissao(qt, semIpi, comIpi, m);
                dm.GravaMediaComissao(m, media);
            });
            descontos.Mede([&] { dm.CalculaValores(valores); });
            // The plain SUM over the same items, as psql would send it.
            somaCrua.Mede([&] {
                ValorUnico(QStringLiteral("SELECT SUM(QtProduto * VlProduto) FROM Itensped WHERE CdPedido = %1").arg(PedidoGrande),
                           {}, c);
            });
        }
        dm.TabPedidos->Cancel();
        totais.Mostra("totais de um pedido de 1.000 itens", 20);
        somaCrua.Mostra("  um SUM simples dos mesmos itens", 20);
        std::printf("  razão totais / SUM: %.1f (meta < 2)\n", totais.Mediana() / std::max(0.001, somaCrua.Mediana()));
        descontos.Mostra("descontos em cascata do mesmo pedido", 20);
        std::printf("  (qtde %s, sem IPI %s, com IPI %s)\n", qPrintable(qt.ParaTexto(2)),
                    qPrintable(semIpi.ParaTexto(2)), qPrintable(comIpi.ParaTexto(2)));

        TMedida parcelas;
        for (int i = 0; i < 30; ++i)
            parcelas.Mede([&] { dm.GeraParcelas(); });
        parcelas.Mostra("GeraParcelas de 12 parcelas", 20);
        std::printf("  (%d parcelas)\n", dm.TabParcelas->RecordCount());

        // The last full month of one firm's closed orders, as the browse asks for it.
        const QDate hoje = QDate::currentDate();
        const QDate ini = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        const QDate fim = ini.addMonths(1).addDays(-1);
        dm.CdFornecedorFiltro = 2;
        dm.CdRepresentanteFiltro = 0;
        dm.InStatusFiltro = 1;
        TMedida lista;
        for (int i = 0; i < 15; ++i)
            lista.Mede([&] { dm.AbrePedidos(QDateTime(ini, QTime(0, 0)), QDateTime(fim, QTime(0, 0)), 1); });
        lista.Mostra("SPConsultaPedidos: um mês de uma firma", 200);
        std::printf("  (%d pedidos de %s a %s)\n", dm.vwPedidos->RecordCount(), qPrintable(ini.toString(Qt::ISODate)),
                    qPrintable(fim.toString(Qt::ISODate)));
        delete DMParametros;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
    return 0;
}
