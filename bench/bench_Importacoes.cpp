// Imports at volume and the audit viewer over a large trail:
// - 20.000 new clients (a city and a contact each) and 20.000 new products
//   (a group and a unit each) imported through the import routine: rows per
//   second and the peak memory of the process during the import;
// - the audit viewer over 100.000 rows of one month: the time to its first
//   page and the memory it takes, beside the page's own statement.
// Needs the KORVANE_PG* variables (scripts/bench starts a private server).

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "../tests/admin/PlanilhasTeste.h"
#include "../tests/support/MemoriaProcesso.h"
#include "admin/UConAuditoria.h"
#include "admin/UImportaClientes.h"
#include "admin/UImportaProdutos.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Runs `f`, then prints its time, rows per second and the peak memory above
// what the process held before.
void Mede(const char *nome, int linhas, const std::function<void()> &f)
{
    // The resident size is read first as the baseline, then the peak is reset. Without the reset,
    // VmHWM could still show a higher peak left by an earlier measurement.
    const qint64 antes = KbStatus("VmRSS:");
    ZeraPico();
    QElapsedTimer t;
    t.start();
    f();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const qint64 pico = KbStatus("VmHWM:");
    // For 20,000 rows in 2,500 ms this prints 20000 / 2.5 = 8000 rows per second. The kernel gives
    // both memory figures in kB, hence the division by 1024 for MB.
    std::printf("%-44s %9.0f ms  %7.0f linhas/s  pico %6.1f MB (+%.1f MB)\n", nome, ms, linhas / (ms / 1000.0),
                double(pico) / 1024.0, double(pico - antes) / 1024.0);
}
} // namespace

int main(int argc, char **argv)
{
    // This must precede QApplication, which loads the platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_importacoes");
    TVolumesBench v;
    v.Clientes = 20000;
    v.Produtos = 0;
    v.CodigosPorProduto = 0;
    v.Pedidos = 0;
    v.Titulos = 0;
    v.Movimentos = 0;
    v.Comissoes = 0;
    const int linhas = VolumeBench(20000, 100);
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        TLogin login;
        // The hook keeps its own copy of the database name, so it does not depend on the local
        // variable.
        login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        login.DsUsuario = QStringLiteral("sa");
        new TDMParametros(&login);
        // The generated documents carry no check digits.
        DMParametros->InValidaCpfCnpj = false;

        QTemporaryDir dir;
        const QString arqClientes = dir.filePath(QStringLiteral("clientes.xlsx"));
        const QString arqProdutos = dir.filePath(QStringLiteral("produtos.xlsx"));
        {
            TLinhasPlanilha p{{QStringLiteral("Código")}};
            // The city repeats every 300 rows, so rows 0 and 300 share "CIDADE BENCH 0" and 20,000
            // rows name 300 cities. The "BENCH " at the start of the client name is what the
            // cleanup below searches for, so the two must change together.
            for (int i = 0; i < linhas; ++i)
                p.push_back({QStringLiteral("x"), QStringLiteral("BENCH %1 LTDA").arg(i), QStringLiteral("BENCH %1").arg(i),
                             QStringLiteral("88%1000100").arg(i, 6, 10, QChar(u'0')),
                             QStringLiteral("CIDADE BENCH %1").arg(i % 300), QStringLiteral("SP"),
                             QStringLiteral("(011) 3333-%1").arg(i % 10000), QVariant(),
                             QStringLiteral("(11) 9%1").arg(80000000 + i), QStringLiteral("c%1@exemplo.com").arg(i),
                             QStringLiteral("RUA %1").arg(i), QStringLiteral("CENTRO"), QStringLiteral("01234-567"),
                             QStringLiteral("ISENTO"), QStringLiteral("CONTATO %1").arg(i), QStringLiteral("obs")});
            EscreveXlsx(arqClientes, p, true);
        }
        {
            TLinhasPlanilha p{{QStringLiteral("Referência")}};
            // Groups repeat every 100 rows and units every 20, so row 120 has group 20 and unit
            // UN0. Prices and the 1,5 are text with a decimal comma, which leaves their conversion
            // to the import and inside its measured time.
            for (int i = 0; i < linhas; ++i)
                p.push_back({QStringLiteral("BX-%1").arg(i), QStringLiteral("PRODUTO BENCH %1").arg(i), QStringLiteral("12,50"),
                             QStringLiteral("13,75"), QStringLiteral("10"), QStringLiteral("GRUPO BENCH %1").arg(i % 100),
                             QStringLiteral("UN%1").arg(i % 20), QStringLiteral("1,5"), QStringLiteral("789%1").arg(i),
                             QStringLiteral("6"), QStringLiteral("obs")});
            EscreveXlsx(arqProdutos, p, true);
        }
        // The prefix is the one written in the first column of the product sheet. Products left in
        // place would turn the run of new products into a run of updates.
        Executa(QStringLiteral("DELETE FROM Produtos WHERE NrProdutoFornecedor LIKE 'BX-%'"));
        // What an earlier run imported.
        Executa(QStringLiteral("DELETE FROM Pessoas WHERE CdCliente IN (SELECT CdCliente FROM Clientes"
                               " WHERE DsCliente LIKE 'BENCH %')"));
        // The clients go last because the statement above finds their contacts through the client
        // names. Once the clients were gone, it would match nothing and the contacts would stay.
        Executa(QStringLiteral("DELETE FROM Clientes WHERE DsCliente LIKE 'BENCH %'"));
        {
            // The block ends the life of both client importers before the products start, so what
            // they hold does not weigh on the next memory figures.
            TImportaClientes imp;
            Mede("importar 20.000 clientes novos", linhas, [&] { imp.ImportarPlanilha(arqClientes); });
            std::printf("  %s\n", qPrintable(imp.Log.last()));
            TImportaClientes de_novo;
            Mede("importar 20.000 clientes ja cadastrados", linhas, [&] { de_novo.ImportarPlanilha(arqClientes); });
            std::printf("  %s\n", qPrintable(de_novo.Log.last()));
        }
        {
            // Both product passes get the same supplier, so the second runs against the products
            // that the first one wrote.
            const int firma = ValorUnico(QStringLiteral("SELECT MIN(CdFornecedor) FROM Fornecedores")).toInt();
            TImportaProdutos imp(firma);
            Mede("importar 20.000 produtos novos", linhas, [&] { imp.ImportarPlanilha(arqProdutos); });
            std::printf("  %s\n", qPrintable(imp.Log.last()));
            TImportaProdutos de_novo(firma);
            Mede("importar 20.000 produtos ja cadastrados", linhas, [&] { de_novo.ImportarPlanilha(arqProdutos); });
            std::printf("  %s\n", qPrintable(de_novo.Log.last()));
        }

        // The audit trail: 100.000 rows in this month.
        const QDate hoje = QDate::currentDate();
        // The whole trail is emptied, whatever wrote it, so that the table holds exactly the rows
        // inserted next and their keys from 1 cannot clash.
        Executa(QStringLiteral("DELETE FROM LogAuditoria"));
        // Row g falls g seconds after the start of the month: 27 * 86400 is 2,332,800, more than
        // the 100,000 rows, so the remainder is g itself. The last row lands on the 2nd at
        // 03:46:40. The repeated text is 22 * 20 = 440 characters, longer than the 255 that the
        // page statement takes.
        Executa(QStringLiteral(
                    "INSERT INTO LogAuditoria (CdAuditoria, DtAuditoria, DsTabela, DsChave, DsUsuario, InOperacao, DsAuditoria)"
                    " SELECT g, CAST(:ini AS timestamp) + (g % (27 * 86400)) * interval '1 second', 'Clientes', (g % 5000)::text,"
                    " 'usuario' || (g % 7), 'A', repeat('alteracao de cadastro ', 20) FROM generate_series(1, 100000) g"),
                {{QStringLiteral("ini"), QDateTime(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0))}});
        // Fresh statistics after the bulk insert, so that the planner does not work from the state
        // before it.
        Executa(QStringLiteral("ANALYZE LogAuditoria"));
        TMedida pagina, sql;
        for (int i = 0; i < 5; ++i) {
            // A new viewer in each round starts with no page loaded. It is built, sized and shown
            // before the clock starts, so only the search and the painting are timed.
            TConAuditoria j;
            j.Prepara();
            j.resize(1200, 700);
            j.show();
            // Read after the window is up, so the growth printed below leaves out the cost of the
            // window itself.
            const qint64 antes = KbStatus("VmRSS:");
            ZeraPico();
            pagina.Mede([&] {
                j.Pesquisar();
                // repaint() paints at once, where update() would only queue the work and leave it
                // outside the measured time. The window must already be visible for it to paint.
                j.grdAuditoria->viewport()->repaint();
            });
            // The comma operator makes ContaAgora run before rowCount, so the number printed is
            // the one known after the count. This stays outside the timed call and is done in the
            // first round only.
            if (i == 0)
                std::printf("  visor: %d linhas apos a contagem; +%.1f MB no pico\n",
                            (j.mdAuditoria->ContaAgora(), j.mdAuditoria->rowCount()),
                            double(KbStatus("VmHWM:") - antes) / 1024.0);
            sql.Mede([&] {
                QSqlQuery q = Executa(QStringLiteral(
                                          "SELECT CdAuditoria, DtAuditoria, DsTabela, DsChave, DsUsuario, InOperacao,"
                                          " left(DsAuditoria, 255) FROM LogAuditoria WHERE DtAuditoria BETWEEN :a AND :b"
                                          " ORDER BY DtAuditoria, CdAuditoria LIMIT 201"),
                                      {{QStringLiteral("a"), QDateTime(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0))},
                                       {QStringLiteral("b"), QDateTime(hoje.addMonths(1), QTime(0, 0))}});
                // The empty body is deliberate: going through the rows to the end brings the
                // fetching into the measured time.
                while (q.next()) {
                }
            });
        }
        pagina.Mostra("visor de auditoria: primeira pagina (100.000 linhas)", 1000);
        sql.Mostra("a consulta da pagina sozinha", 1000);
        std::printf("razao visor / consulta (medianas): %.1f\n", pagina.Mediana() / sql.Mediana());
    } catch (const EErro &e) {
        std::fprintf(stderr, "falhou: %s\n", qPrintable(e.Mensagem()));
        return 1;
    }
    return 0;
}
