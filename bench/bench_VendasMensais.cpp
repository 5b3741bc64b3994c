// What keeping the monthly sales sums costs an order's write (target: no
// more than 20 % over the same write without them): a new closed order of
// ten items, each line a statement of its own as the order window sends
// them, one transaction per order; then a change of one item's quantity in
// a closed order. Rounds with and without the sums' triggers alternate, on
// the sales bench data, so both meet the same load.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QCoreApplication app(argc, argv);
    try {
        const auto conexao = GeradorDados::AbreBancoGerado(GeradorDados::BancoVendas, GeradorDados::VolumesVendas());
        TConexao *c = conexao.get();
        const int itens = 10, pedidosPorRodada = 100, rodadas = 6;
        int proximo = GeradorDados::Maximo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), c) + 1;
        const int cliente = 77, firma = 3, agente = ValorUnico(QStringLiteral("SELECT CdRepresentante FROM Clientes "
                                                                              "WHERE CdCliente = 77"),
                                                               {}, c)
                                                        .toInt();
        std::printf("carga antes: %s", qPrintable(CargaMaquina()));
        auto gravaPedido = [&](int cd) {
            Executa(QStringLiteral("BEGIN"), {}, c);
            Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, "
                                   "DtProposta, DtFechamento, PcComissao, PcComissao2, InComissao2, PcDesconto, "
                                   "InBonificacao) VALUES (:p, :c, :r, :f, 1, now(), now(), 5, 40, 0, 3, 0)"),
                    {{QStringLiteral("p"), cd}, {QStringLiteral("c"), cliente}, {QStringLiteral("r"), agente},
                     {QStringLiteral("f"), firma}},
                    c);
            for (int i = 1; i <= itens; ++i)
                ExecutaPreparado(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, "
                                                "PcDesconto, PcComissao, PcIpi, InBonificacao) VALUES (:p, :i, :pr, :q, :v, "
                                                ":d, 5, 10, 0)"),
                                 {{QStringLiteral("p"), cd},
                                  {QStringLiteral("i"), i},
                                  {QStringLiteral("pr"), 1 + (cd * 7 + i * 13) % 1000},
                                  {QStringLiteral("q"), 1 + i},
                                  {QStringLiteral("v"), 10.25 + i},
                                  {QStringLiteral("d"), i % 3}},
                                 c);
            Executa(QStringLiteral("SELECT SPAtualizaPedido(:p)"), {{QStringLiteral("p"), cd}}, c);
            Executa(QStringLiteral("COMMIT"), {}, c);
        };
        auto alteraItem = [&](int cd) {
            Executa(QStringLiteral("BEGIN"), {}, c);
            ExecutaPreparado(QStringLiteral("UPDATE Itensped SET QtProduto = QtProduto + 1 WHERE CdPedido = :p AND CdItem = 3"),
                             {{QStringLiteral("p"), cd}}, c);
            Executa(QStringLiteral("SELECT SPAtualizaPedido(:p)"), {{QStringLiteral("p"), cd}}, c);
            Executa(QStringLiteral("COMMIT"), {}, c);
        };
        TMedida com, sem, alteraCom, alteraSem;
        QVariantList escritosCom, escritosSem;
        for (int r = 0; r < rodadas; ++r)
            for (bool ligadas : {r % 2 == 0, r % 2 != 0}) {
                GeradorDados::GatilhosSomasMensaisLigados(ligadas, c);
                const int inicio = proximo;
                TMedida &grava = ligadas ? com : sem;
                TMedida &altera = ligadas ? alteraCom : alteraSem;
                for (int i = 0; i < pedidosPorRodada; ++i)
                    grava.Mede([&] { gravaPedido(proximo++); });
                for (int cd = inicio; cd < proximo; ++cd) {
                    altera.Mede([&] { alteraItem(cd); });
                    (ligadas ? escritosCom : escritosSem) << cd;
                }
            }
        com.Mostra("pedido de 10 itens gravado, com as somas mensais", 50);
        sem.Mostra("pedido de 10 itens gravado, sem as somas mensais", 50);
        std::printf("  razão com/sem (medianas): %.2f (alvo <= 1,20)\n", com.Mediana() / sem.Mediana());
        alteraCom.Mostra("item alterado num pedido fechado, com as somas", 50);
        alteraSem.Mostra("item alterado num pedido fechado, sem as somas", 50);
        std::printf("  razão com/sem (medianas): %.2f\n", alteraCom.Mediana() / alteraSem.Mediana());
        // The bench's orders go, each the way it came (with the sums' triggers
        // on or off), so the sums stay right for the benches that follow.
        for (bool ligadas : {true, false}) {
            GeradorDados::GatilhosSomasMensaisLigados(ligadas, c);
            Executa(QStringLiteral("BEGIN"), {}, c);
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = ANY(CAST(:l AS INTEGER[]))"),
                    {{QStringLiteral("l"), ligadas ? escritosCom : escritosSem}}, c);
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = ANY(CAST(:l AS INTEGER[]))"),
                    {{QStringLiteral("l"), ligadas ? escritosCom : escritosSem}}, c);
            Executa(QStringLiteral("COMMIT"), {}, c);
        }
        GeradorDados::GatilhosSomasMensaisLigados(true, c);
        std::printf("carga depois: %s", qPrintable(CargaMaquina()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
