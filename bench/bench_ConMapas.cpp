// The coverage map with 5,000 cities (a database of its own: 5,000 cities,
// one firm, 50,000 clients, 100,000 orders): the window opened on its empty
// map, then "Atualizar" until every marker is drawn (target < 2 s), against
// the coverage's statement alone on the same connection. The page counts as
// open once the first frame with the markers has been drawn. Median and worst
// of five runs. Needs the KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UMensagens.h"
#include "mapa/UConMapas.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Makes the page's asynchronous script call look synchronous: the callback stores the value and
// raises feito, while this function waits for up to 30 seconds. Without an answer it reports to
// stderr and returns an empty QVariant.
QVariant Js(TConMapas &j, const QString &script)
{
    QVariant r;
    bool feito = false;
    j.Pagina->runJavaScript(script, [&](const QVariant &v) {
        r = v;
        feito = true;
    });
    // qWaitFor keeps processing events while it waits; a plain blocking loop would keep the
    // callback from ever being delivered.
    if (!QTest::qWaitFor([&] { return feito; }, 30000))
        std::fprintf(stderr, "script sem resposta\n");
    return r;
}

// The page is loaded and its script has drawn every marker.
int EsperaPagina(TConMapas &j, QSignalSpy &carregada)
{
    // The load may already have finished before this call. The spy has then recorded it, and
    // waiting regardless would hang on for a second signal that need not come.
    if (carregada.isEmpty())
        carregada.wait(30000);
    int n = -1;
    // A loaded page may still be drawing, so its ready mark is polled too. The script answers -1
    // until the mark is set, then the marker count; an empty map gives 0, which is why the test is
    // n >= 0.
    const bool pronta = QTest::qWaitFor(
        [&] {
            n = Js(j, QStringLiteral("document.body.getAttribute('data-pronto') === '1' ? marcadores.length : -1"))
                    .toInt();
            return n >= 0;
        },
        30000);
    return pronta ? n : -1;
}
} // namespace

// Fills its own database, then opens a new window in each of five rounds and times two stages:
// showing the empty map and refreshing it with firm 1. The environment and the map engine are
// prepared before QApplication is created, and that order must stay.
int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_RUNTIME_DIR", casa.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    // A platform chosen by the caller is kept; otherwise the run needs no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    PreparaMotorMapa();
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_mapa");
    TVolumesBench v;
    v.Cidades = 5000;
    // The only firm has code 1, the code used both by the statement below and by the window's firm
    // box.
    v.Firmas = 1;
    v.Vendedores = 10;
    v.Clientes = 50000;
    v.Produtos = 100;
    v.CodigosPorProduto = 1;
    v.Pedidos = 100000;
    v.ItensPorPedido = 1;
    v.Titulos = 0;
    v.Movimentos = 0;
    v.Comissoes = 0;
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        TLogin login;
        // The hook captures the database name by value, so it does not depend on the local
        // variable.
        login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        login.DsUsuario = QStringLiteral("sa");
        new TDMParametros(&login);
        // Matches the 365 days written into the statement, so that window and statement look at
        // the same period.
        DMParametros->QtDiasClienteFabrica = 365;
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        // Positions over the country, populations and inhabitants per point.
        Executa(QStringLiteral("UPDATE Cidades SET QtPopulacao = 5000 + (CdCidade * 7919) % 500000,"
                               " VlLatitude = -33 + (CdCidade * 37 % 2800) / 100.0,"
                               " VlLongitude = -73 + (CdCidade * 91 % 3900) / 100.0 WHERE VlLatitude IS NULL"));
        Executa(QStringLiteral("UPDATE Fornecedores SET QtPopulacaoPonto = 2000 WHERE QtPopulacaoPonto IS NULL"));
        // The updates have just changed the values the planner relies on. City 100, for example,
        // now has 296900 people at latitude -33 + 9 = -24 and longitude -73 + 13 = -60.
        Executa(QStringLiteral("ANALYZE Cidades"));
        const QString sozinha = QStringLiteral(
            "WITH Recentes AS (SELECT C.CdCidade, P.CdFornecedor, COUNT(DISTINCT C.CdCliente) AS QtClientes"
            " FROM Pedidos P JOIN Clientes C ON C.CdCliente = P.CdCliente WHERE C.InStatus = 1"
            " AND C.CdCidade IS NOT NULL AND COALESCE(C.InTipo, 0) = 0 AND P.CdFornecedor = 1"
            " AND P.DtFechamento >= LOCALTIMESTAMP - make_interval(days => 365) GROUP BY C.CdCidade, P.CdFornecedor)"
            " SELECT B.CdCidade, B.DsCidade, B.VlLatitude, B.VlLongitude, CEILING(B.QtPopulacao / F.QtPopulacaoPonto),"
            " COALESCE(R.QtClientes, 0) FROM Cidades B CROSS JOIN Fornecedores F LEFT JOIN Recentes R"
            " ON R.CdCidade = B.CdCidade AND R.CdFornecedor = F.CdFornecedor"
            " WHERE F.CdFornecedor = 1 AND B.VlLatitude IS NOT NULL AND B.VlLongitude IS NOT NULL ORDER BY B.CdCidade");

        TMedida abre, atualiza, consulta;
        int marcadores = 0;
        for (int i = 0; i < 5; ++i) {
            consulta.Mede([&] {
                QSqlQuery q = Executa(sozinha);
                while (q.next()) {
                }
            });
            // Constructed outside the timing: the opening figure starts at show().
            TConMapas j;
            {
                // The spy must exist before show() or the signal could be missed. Its scope ends
                // before the refresh, which gets a spy of its own.
                QSignalSpy carregada(&j, &TConMapas::PaginaCarregada);
                abre.Mede([&] {
                    j.show();
                    EsperaPagina(j, carregada);
                });
            }
            j.Fornecedor.Codigo->setText(QStringLiteral("1"));
            j.cbxCidadesComPV->setChecked(false);
            // A new, empty spy makes EsperaPagina wait for the load that the click causes; the
            // earlier one already holds the first load and would let the wait pass at once.
            QSignalSpy carregada(&j, &TConMapas::PaginaCarregada);
            atualiza.Mede([&] {
                j.btnAtualizar->click();
                marcadores = EsperaPagina(j, carregada);
            });
            // The picture is saved only in the last round, outside the timed blocks, and only when
            // the variable names a directory.
            const QString tela = qEnvironmentVariable("KORVANE_GUARDA_TELA");
            if (i == 4 && !tela.isEmpty())
                j.grab().save(tela + QStringLiteral("/mapa-5000.png"));
            j.close();
        }
        abre.Mostra("janela aberta (mapa vazio carregado)", 2000);
        atualiza.Mostra("Atualizar: 5.000 cidades desenhadas", 2000);
        consulta.Mostra("a conta da cobertura sozinha (psql)", 2000);
        // The ratio uses medians, so one slow run does not distort it: 900 ms against 300 ms
        // prints 3.0.
        std::printf("  %d marcadores; razão das medianas Atualizar/consulta %.1f\n", marcadores,
                    atualiza.Mediana() / consulta.Mediana());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
