// Titles and settlements on the finance volumes (500,000 titles over five
// years with their settlements, 50,000 movements, commission payments):
// the generated balances checked against the settlements; a settlement saved
// through the titles data module (the server locks the title, checks and
// keeps the balance) against the same insert in plain SQL; a title's
// settlements deleted and the balance restored; the open balance by nature.
// Median and worst of five runs. Needs the KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "data/Erros.h"
#include "finance/UDamTitulos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <cstdio>

// Ends with 0 when the whole run finishes and 1 when an exception stops it. The counts of wrong
// balances are only printed, so whoever runs it must read them: a mismatch does not change the
// exit status.
int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is built. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_titulos");
    TVolumesBench v;
    v.Produtos = 1000;
    v.CodigosPorProduto = 1;
    v.ItensPorPedido = 1;
    v.Pedidos = 200000;
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        TLogin login;
        login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        login.DsUsuario = QStringLiteral("sa");
        new TDMParametros(&login);

        std::printf("titulos %d, baixas %d, movimentos %d, pagamentos de comissao %d\n",
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Baixas")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt(),
                    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM PedidosComissoes")).toInt());
        // A title without settlements has a NULL sum, which COALESCE turns into 0, so its balance
        // must equal its full value. A title of 100 with settlements of 30 and 20.50 must hold
        // 49.50.
        const int errados = ValorUnico(QStringLiteral(
            "SELECT COUNT(*) FROM Titulos T WHERE T.VlSaldo <> round(T.VlTitulo - COALESCE((SELECT SUM(B.VlBaixado)"
            " FROM Baixas B WHERE B.CdTitulo = T.CdTitulo), 0), 2)")).toInt();
        std::printf("saldos diferentes das baixas: %d\n", errados);

        // Open titles (no settlement), a different one each run.
        const QSqlQuery abertos = Executa(QStringLiteral(
            "SELECT CdTitulo FROM Titulos T WHERE NOT EXISTS (SELECT 1 FROM Baixas B WHERE B.CdTitulo = T.CdTitulo)"
            " AND T.VlTitulo > 10 ORDER BY CdTitulo LIMIT 10"));
        // The first five titles take the settlements saved by the module, the last five those of
        // the plain SQL. Each is worth more than 10, so a settlement of 5 fits in its balance.
        QList<int> titulos;
        for (QSqlQuery q = abertos; q.next();)
            titulos << q.value(0).toInt();
        // The loop reads positions 0 to 4 and 5 to 9, so fewer than ten titles would index past
        // the list.
        if (titulos.size() < 10)
            throw EErro(QStringLiteral("poucos títulos em aberto"));

        TDMTitulos dm;
        TMedida modulo, sql, exclui, aberto;
        for (int i = 0; i < 5; ++i) {
            const int t = titulos.at(i);
            // The time covers opening the title and the settlement as well as the Post, so the
            // ratio printed at the end includes that work of the module.
            modulo.Mede([&] {
                dm.CdTituloAtual = t;
                dm.AbreTitulo(t);
                dm.AbreBaixa(0);
                dm.TabBaixas->FieldByName(QStringLiteral("VlBaixado")) = QStringLiteral("5");
                dm.TabBaixas->Post();
            });
            // A title of its own, still without settlements, so the fixed CdBaixa 1 is its first,
            // and both ways of writing start from the same state.
            const int u = titulos.at(5 + i);
            sql.Mede([&] {
                Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlAcrescimo, VlDesconto)"
                                       " VALUES (:t, 1, now(), 5, 0, 0)"),
                        {{QStringLiteral("t"), u}});
            });
            // Takes away both settlements of this run in one statement, so the time is for two
            // titles, and the open balance below is summed with neither settlement in place.
            exclui.Mede([&] {
                Executa(QStringLiteral("DELETE FROM Baixas WHERE CdTitulo IN (:t, :u)"),
                        {{QStringLiteral("t"), t}, {QStringLiteral("u"), u}});
            });
            // The WHERE lets both natures through and the FILTER sums one of them, so the time
            // includes reading the open titles of the other nature.
            aberto.Mede([&] {
                ValorUnico(QStringLiteral("SELECT SUM(VlSaldo) FILTER (WHERE InNatureza = 'C') FROM Titulos"
                                          " WHERE VlSaldo > 0.01"));
            });
        }
        modulo.Mostra("baixa gravada pelo modulo de titulos", 50);
        sql.Mostra("a mesma baixa em SQL puro", 50);
        exclui.Mostra("baixas de dois titulos excluidas", 50);
        aberto.Mostra("saldo em aberto a receber (500 mil titulos)", 500);
        MostraRazao("baixa gravada pelo modulo", modulo.Mediana(), sql.Mediana());
        // The same check as before the runs. A count equal to the first one shows that the inserts
        // and deletes left the balances in step with the settlements.
        std::printf("saldos diferentes das baixas depois: %d\n",
                    ValorUnico(QStringLiteral(
                        "SELECT COUNT(*) FROM Titulos T WHERE T.VlSaldo <> round(T.VlTitulo - COALESCE((SELECT SUM(B.VlBaixado)"
                        " FROM Baixas B WHERE B.CdTitulo = T.CdTitulo), 0), 2)")).toInt());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
