// Bulk work on a price list of 100,000 items: including every product, a
// 10 % adjustment (target: under 2 s), a copy and the deletion of the list
// with its items. Needs the KORVANE_PG* variables (scripts/bench sets them).

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int QtProdutos = VolumeBench(100000);

qint64 Mede(const std::function<void()> &trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return t.elapsed();
}

int Procedimento(const char *nome, int lista)
{
    TStoredProc sp;
    sp.ProcedureName = QString::fromLatin1(nome);
    sp.SetParam(QStringLiteral("@CdListaPreco"), lista);
    sp.ExecProc();
    return sp.Resultado().toInt();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        // 100,000 active products of 20 firms; no clients or orders.
        TVolumesBench v;
        v.Cidades = 10;
        v.Clientes = 0;
        v.Pedidos = 0;
        // No finance either: its receivables need clients.
        v.Titulos = v.Movimentos = v.Comissoes = 0;
        v.CodigosPorProduto = 0;
        v.Produtos = QtProdutos;
        const auto conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_precos"), v);
        ExecutaVarios(QStringLiteral(
            // The generator leaves its products inactive; the list takes active ones.
            "UPDATE Produtos SET InStatus = 1 WHERE InStatus IS DISTINCT FROM 1;"
            "DELETE FROM IListaPrecos; DELETE FROM ListaPrecos;"
            "INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco, InStatus, PcReajuste) VALUES (1, 'Lista', 1, 10);"
            "ANALYZE Produtos;"));
        int incluidos = 0;
        const qint64 insere = Mede([&] { incluidos = Procedimento("SPInsereIListaPrecos", 1); });
        Executa(QStringLiteral("ANALYZE IListaPrecos"));
        std::printf("incluir todos: %d itens em %lld ms\n", incluidos, insere);
        std::vector<qint64> tempos;
        int alterados = 0;
        for (int i = 0; i < 5; ++i)
            tempos.push_back(Mede([&] { alterados = Procedimento("SPAplicarReajusteListaPrecos", 1); }));
        std::sort(tempos.begin(), tempos.end());
        std::printf("reajuste de 10%%: %d itens, mediana %lld ms (min %lld, max %lld) em 5 execucoes; alvo < 2000 ms\n",
                    alterados, tempos[2], tempos.front(), tempos.back());
        // The floor: the procedure's own UPDATE sent alone.
        std::vector<qint64> puro;
        for (int i = 0; i < 5; ++i)
            puro.push_back(Mede([] {
                Executa(QStringLiteral("UPDATE IListaPrecos SET VlUnitarioLista = round(VlUnitarioLista * 1.1, 4)"
                                       " WHERE CdListaPreco = 1 AND VlUnitarioLista IS NOT NULL"));
            }));
        std::sort(puro.begin(), puro.end());
        std::printf("razao reajuste / SQL: %.2f (%lld ms; SQL %lld ms)\n", double(tempos[2]) / std::max<qint64>(1, puro[2]),
                    tempos[2], puro[2]);
        const qint64 copia = Mede([&] {
            TStoredProc sp;
            sp.ProcedureName = QStringLiteral("SPCopiaListaPrecos");
            sp.SetParam(QStringLiteral("@CdListaPreco"), 1);
            sp.SetParam(QStringLiteral("@CdListaPrecoNova"), 0);
            sp.ExecProc();
        });
        std::printf("copia: %lld ms\n", copia);
        const qint64 exclui = Mede([] {
            TTransacao t;
            Executa(QStringLiteral("DELETE FROM IListaPrecos WHERE CdListaPreco = 2"));
            Executa(QStringLiteral("DELETE FROM ListaPrecos WHERE CdListaPreco = 2"));
            t.Confirma();
        });
        std::printf("exclusao da copia com itens: %lld ms\n", exclui);
        // The short form's volumes are not the targets'.
        return (BenchCurto() || tempos[2] < 2000) && alterados == QtProdutos ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
}
