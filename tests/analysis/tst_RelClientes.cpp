// The client reports on a small fixture: which clients each filter value
// selects (sets worked out by hand below), the city coverage (ideal points,
// actual points, reach), the analytic and synthetic layouts as printed, the
// filter window driven by keyboard, the mailing list's marks and clipboard
// text, and the birthdays across the turn of the year.

#include "UMensagens.h"
#include "analysis/UConClientes.h"
#include "analysis/UDamRelClientes.h"
#include "analysis/URelAniversariantes.h"
#include "analysis/URelClientes.h"
#include "analysis/URelCadastroProdutos.h"
#include "analysis/URelClientesIBGE.h"
#include "analysis/USelClientes.h"
#include "browse/UBrwPadrao.h"
#include "registries/UDamClientes.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/VerificaPagina.h"
#include "support/RoteiroJanelas.h"
#include "shell/UMnuVendas.h"
#include "support/SessaoTeste.h"
#include "widgets/TREdit.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads the working table that GerarTabelaClientes leaves in pg_temp, the schema private to a
// database session, so it must run on the connection that built it. Rows without a client stand
// for cities and are skipped. A set is returned, so row order and repeated clients do not matter.
QSet<int> Selecionados()
{
    QSet<int> r;
    QSqlQuery q = Executa(QStringLiteral("SELECT CdCliente FROM pg_temp.RelClientes WHERE CdCliente IS NOT NULL"));
    while (q.next())
        r.insert(q.value(0).toInt());
    return r;
}

QString Dia(int dias) { return QDate::currentDate().addDays(dias).toString(Qt::ISODate); }
} // namespace

// The slots share one database and run in declared order. Some leave rows behind, such as the 80
// cities of state TX and the products, so the other tests narrow their filters to state TS, to a
// client or to known cities. A new test that adds rows should keep out of those ranges or delete
// them again.
class TestRelClientes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Collected by the message script over the whole run. It is not emptied by init, so each test
    // that compares it clears it just before the action it checks.
    QStringList m_mensagens;
    // Holds the printed PDFs and the exported workbook, and is deleted with the test object.
    QTemporaryDir m_pasta;

    // Runs a print, checks its pages and returns their text, joined by form feeds. An empty string
    // means that nothing was printed. The name must differ between calls, since it becomes the
    // PDF's file name and the prefix of any page failure.
    QString Imprime(const std::function<void()> &imprime, const QString &nome)
    {
        const QString pdf = m_pasta.filePath(nome + QStringLiteral(".pdf"));
        // Every page printed passes the page check; what fails is reported
        // when the test ends.
        const auto paginas = PaginasDaImpressao(imprime, pdf);
        // Without pages there is nothing to check; a report with no result is a normal case here,
        // not a failure.
        if (paginas)
            for (const QString &f : VerificaPaginas(*paginas))
                m_falhasPagina << nome + QStringLiteral(": ") + f;
        // The form feed counts as white space for simplified(), so tests that simplify the text
        // can match across a page break.
        const QString texto = paginas ? TextoDasPaginas(pdf).join(QLatin1Char('\f')) : QString();
        // When the variable names a folder, a copy of each PDF is kept there. QFile::copy does not
        // overwrite, so a PDF left by an earlier run stays as it was.
        const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_PDF");
        if (!guarda.isEmpty())
            QFile::copy(pdf, guarda + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
        return texto;
    }

    // Page failures gathered by Imprime. They are kept instead of stopping at the first, so a test
    // reports those of all its prints together.
    QStringList m_falhasPagina;

private slots:
    // Runs before each test function, and before each data row of a data-driven one.
    void init() { m_falhasPagina.clear(); }
    // Runs after each test, also after one that has stopped early, and turns the gathered page
    // failures into a failure of that test.
    void cleanup() { QVERIFY2(m_falhasPagina.isEmpty(), qPrintable(m_falhasPagina.join(QLatin1Char('\n')))); }
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relclientes"));
        // Answers true to each message without waiting for anybody and keeps the text for the
        // tests to compare.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        // Each client differs from the others in few fields, so that one filter value singles it
        // out. Client 10 is complete; 20 is a natural person with only a second agent; 30 is
        // inactive and has an empty factory code; 40 is a prospect; 50 has no city.
        const QString sql = QStringLiteral(
            "INSERT INTO Estados (CdEstado, DsEstado) VALUES ('TS', 'TESTE');"
            "INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (1, 'NORTE'), (2, 'SUL');"
            "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd, QtPopulacao, CdRegiao, CdRegiao2, VlLatitude,"
            " VlLongitude) VALUES (9001, 'ALFA', 'TS', '47', 10500, 1, NULL, -26.9, -49.0),"
            " (9002, 'BETA', 'TS', '48', 3000, 2, 1, -27.1, -49.2), (9003, 'GAMA', 'TS', '49', NULL, 2, NULL, NULL, NULL);"
            "INSERT INTO Feriados (CdFeriado, CdCidade, DtFeriado, DsFeriado) VALUES (1, 9001, '2026-09-02', 'ANIVERSARIO'),"
            " (2, 9001, '2026-01-20', 'SAO SEBASTIAO');"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, QtPopulacaoPonto) VALUES"
            " (5, 'FIRMA CINCO', 'CINCO', 3000), (6, 'FIRMA SEIS', 'SEIS', NULL);"
            "INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (1, 'ANA LIMA'), (2, 'BRUNO COSTA');"
            "INSERT INTO Grupclie (CdGrupo, DsGrupo) VALUES (1, 'VAREJO');"
            "INSERT INTO Categori (CdCategoria, DsCategoria) VALUES (3, 'OURO');"
            "INSERT INTO Condpag (CdCondicao, DsCondicao) VALUES (4, '30 DIAS');"
            "INSERT INTO MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio) VALUES (5, 'ATRASO');"
            "INSERT INTO Transpor (CdTransportadora, DsTransportadora) VALUES (7, 'RAPIDO SUL TRANSPORTES');"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade, InStatus, InTipo, InTipoPessoa,"
            " CdRepresentante, CdRepresentante2, CdGrupo, CdCategoria, CdCondicao, CdMotivoBloqueio, NrCodigoFabrica,"
            " CdCnpj, CdCpf, DsTelefone, DsFax, DsCelular, DsEmail, DsEndereco, DsComplemento, CdCep, CdIe) VALUES"
            " (10, 'LOJA A LTDA', 'LOJA A', 9001, 1, 0, 1, 1, NULL, 1, NULL, NULL, NULL, 'F10', '12345678000195', NULL,"
            "  '3333-1111', '3333-2222', NULL, 'a@loja.com', 'RUA UM, 10', 'CENTRO', '89010000', '250.123.456'),"
            " (20, 'LOJA B', 'LOJA B', 9001, 1, 0, 0, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, '12345678909',"
            "  NULL, '3333-9999', '9999-0000', NULL, 'RUA DOIS', NULL, NULL, NULL),"
            " (30, 'LOJA C', NULL, 9002, 0, 0, 1, 2, NULL, NULL, 3, 4, 5, '', NULL, NULL, NULL, NULL, NULL,"
            "  'c@loja.com', NULL, NULL, NULL, NULL),"
            " (40, 'PROSPECTO D', NULL, 9002, 1, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL, NULL, NULL),"
            " (50, 'LOJA E', NULL, NULL, 1, 0, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  'e@loja.com', NULL, NULL, NULL, NULL);"
            "INSERT INTO Pessoas (CdPessoa, CdCliente, DsPessoa, DsEmail, DtNascimento, DsTelefone, DsDdd) VALUES"
            " (101, 10, 'MARIA', 'maria@loja.com', '1980-12-30', '3333-1112', '47'),"
            " (102, 10, 'JOAO', NULL, '1975-01-02', NULL, NULL),"
            " (103, 30, 'PEDRO', 'pedro@loja.com', '1990-06-15', NULL, NULL),"
            " (104, NULL, 'CARLA', 'carla@firma.com', '1985-01-01', NULL, NULL);"
            "INSERT INTO ClientesForneced (CdCliente, CdFornecedor) VALUES (10, 5), (30, 5);"
            "INSERT INTO FornecedoresCidades (CdFornecedor, CdCidade) VALUES (5, 9001);"
            "INSERT INTO HistoricoClientes (CdHistorico, CdCliente, DtHistorico, InTipo) VALUES"
            " (1, 10, '2026-05-04', 0), (2, 10, '2026-06-01', 1);");
        // The text is cut at each semicolon, so no value inside it may contain one. The empty
        // piece after the last semicolon is skipped.
        for (const QString &s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Executa(s);
        // Dates near today: the recent-order windows count from now.
        Executa(QStringLiteral(
                    "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus, DtFechamento,"
                    " DtEntrega, VlLiquido, PcDesconto, PcDesconto2, PcDesconto3, NrPedidoFabrica, NrPedido, CdCondicao,"
                    " DsCondicao, CdTransportadora) VALUES"
                    " (1001, 10, 5, 1, 1, :D5, :D2, 1234.5, 10, 5, 0, 'PF-1', '77', 4, '30 dias ', 7),"
                    " (1002, 10, 6, 1, 0, :D1, NULL, 50, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                    " (1003, 20, 5, 2, 1, :D400, NULL, 80, 10, 0, 5, NULL, '12', 4, 'ENTRADA + 30', NULL),"
                    " (1004, 30, 5, 2, 1, :D10, NULL, 20, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                {{QStringLiteral("D5"), QDateTime(QDate::currentDate().addDays(-5), QTime(10, 0))},
                 {QStringLiteral("D2"), QDateTime(QDate::currentDate().addDays(-2), QTime(10, 0))},
                 {QStringLiteral("D1"), QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0))},
                 {QStringLiteral("D400"), QDateTime(QDate::currentDate().addDays(-400), QTime(10, 0))},
                 {QStringLiteral("D10"), QDateTime(QDate::currentDate().addDays(-10), QTime(10, 0))}});
        // The settings are loaded after this update; loaded earlier, they could not hold the
        // values written here.
        Executa(QStringLiteral("UPDATE Config SET QtDiasClienteFabrica = 30, InUtilizaPedidos = 1"));
        DMParametros->CarregaConfiguracoes();
    }

    // Each filter value against the clients it must select.
    void filtroSelecionaClientes_data()
    {
        // The number picks the branch of the switch in filtroSelecionaClientes, the list is the
        // expected set of client codes.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QList<int>>("esperados");
        // The position in this list is the case number, so a new entry goes at the end, together
        // with a new case in the switch. Inserting one in the middle would shift the expectations
        // of those after it.
        const QList<QList<int>> esperados = {
            {10, 20, 30, 50},  //  0 nothing asked: clients without a city included
            {20},              //  1 client 20
            {10, 20},          //  2 city ALFA
            {10, 20, 30},      //  3 region 1: BETA has it in its second column
            {10, 20, 30},      //  4 state TS
            {10},              //  5 client type
            {30},              //  6 category
            {30},              //  7 payment term
            {30},              //  8 block reason
            {20},              //  9 natural persons
            {30},              // 10 inactive
            {20, 50},          // 11 without orders in 30 days
            {10, 30},          // 12 firm 5 by register
            {10, 30},          // 13 firm 5 by recent orders (30 days)
            {10, 20, 30, 50},  // 14 firm 5 invoiced, no period: no effect
            {10},              // 15 firm 5 served cities
            {20},              // 16 agent -1: without an agent
            {20, 30},          // 17 agent 2 by register (first or second agent)
            {30},              // 18 agent 2 by recent orders
            {10},              // 19 factory code
            {10},              // 20 period of the last 7 days (simple orders)
            {10, 20, 30, 50},  // 21 only one date: no period
            {40},              // 22 contacts/prospects
        };
        // The row is named after its number, so a single case can be run from the command line as
        // filtroSelecionaClientes:15.
        for (int i = 0; i < esperados.size(); ++i)
            QTest::addRow("%d", i) << i << esperados[i];
    }
    void filtroSelecionaClientes()
    {
        QFETCH(int, caso);
        QFETCH(QList<int>, esperados);
        // The filter starts with its defaults and each case changes only what it tests. Case 0
        // shows what the defaults mean: inactive client 30 is included, prospect 40 is not.
        TFiltroClientes f;
        switch (caso) {
        case 1: f.CdCliente = 20; break;
        case 2: f.CdCidade = 9001; break;
        case 3: f.CdRegiao = 1; break;
        // Typed in lower case on purpose: the fixture holds 'TS' and the clients must still be
        // found.
        case 4: f.CdEstado = QStringLiteral("ts"); break;
        case 5: f.CdGrupo = 1; break;
        case 6: f.CdCategoria = 3; break;
        case 7: f.CdCondicao = 4; break;
        case 8: f.CdMotivoBloqueio = 5; break;
        case 9: f.InTipoPessoa = 0; break;
        case 10: f.InStatus = 0; break;
        // Order 1001 of client 10 is 5 days old and order 1004 of client 30 is 10 days old, so
        // both drop out. Client 20 stays because its order is 400 days old, client 50 because it
        // has none.
        case 11: f.SemPedido = true; f.NrDias = 30; break;
        case 12: f.CdFornecedor = 5; f.AnaliseRepresentada = 0; break;
        // Gives the same clients as the register in case 12, but by another way: orders 1001 and
        // 1004 are within 30 days, while order 1003 of client 20, also of firm 5, is too old.
        case 13: f.CdFornecedor = 5; f.AnaliseRepresentada = 1; break;
        case 14: f.CdFornecedor = 5; f.AnaliseRepresentada = 2; break;
        // Both conditions must hold. Firm 5 serves only ALFA, where clients 10 and 20 are, but 20
        // is not linked to the firm; client 30 is linked, but its city is BETA.
        case 15: f.CdFornecedor = 5; f.AnaliseRepresentada = 3; break;
        // Only the first agent counts here: client 20 has agent 2 as its second one and is still
        // taken as having none.
        case 16: f.CdRepresentante = -1; break;
        // Client 30 has agent 2 in the first column and client 20 in the second; the register
        // search looks at both.
        case 17: f.CdRepresentante = 2; break;
        // Both orders of agent 2 belong to firm 5, but only 1004 of client 30 is recent; 1003 of
        // client 20 is 400 days old.
        case 18: f.CdRepresentante = 2; f.AnaliseVendedor = 1; break;
        // Client 30 has an empty string as its factory code and the others NULL; neither counts as
        // a code, which leaves client 10 with F10.
        case 19: f.CodigoFabrica = true; break;
        case 20:
            // Seven days take in orders 1001 (5 days old) and 1002 (yesterday), both of client 10,
            // and leave out 1004, which is 10 days old.
            f.DtPedidoInicial = QDateTime(QDate::currentDate().addDays(-7), QTime(0, 0));
            f.DtPedidoFinal = QDateTime(QDate::currentDate(), QTime(0, 0));
            break;
        case 21: f.DtPedidoInicial = QDateTime(QDate::currentDate().addDays(-7), QTime(0, 0)); break;
        case 22: f.InTipo = 1; break;
        default: break;
        }
        TDMRelClientes dm;
        dm.GerarTabelaClientes(f);
        // Compared as sets, so the order in which the report would list the clients is not checked
        // here.
        QCOMPARE(Selecionados(), QSet<int>(esperados.begin(), esperados.end()));
    }

    void colunasCalculadas()
    {
        TDMRelClientes dm;
        TFiltroClientes f;
        // Firm 6 is picked with no period, which by case 14 does not narrow the clients. Client 10
        // therefore stays in the table, and the firm affects only the purchase columns.
        f.CdFornecedor = 6;
        f.AnaliseRepresentada = 2;
        dm.GerarTabelaClientes(f);
        // Firm 6 has only a quote of client 10: no purchase of that firm.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdCep, DsPessoaContato, DtUltimaVisita, DtUltimaCompra, DsDDD"
                                             " FROM pg_temp.RelClientes WHERE CdCliente = 10"));
        QVERIFY(q.next());
        // The register holds the eight digits 89010000; the hyphen is added while the table is
        // built.
        QCOMPARE(q.value(0).toString(), QStringLiteral("89010-000"));
        // Client 10 has two contact persons. MARIA has the lower code, 101, whereas JOAO, 102,
        // would come first by name.
        QCOMPARE(q.value(1).toString(), QStringLiteral("MARIA"));
        // The entry of 1 June is later but has InTipo 1, so it must not replace the one of 4 May.
        QCOMPARE(q.value(2).toDate(), QDate(2026, 5, 4));  // the visit, not the other kind of entry
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toString(), QStringLiteral("47"));
        // The same object builds the table again for firm 5. Order 1001 was closed 5 days ago and
        // delivered 2 days ago, which gives the dates of last purchase and last invoicing. The
        // cast to DATE drops the hour, 10:00 in the fixture.
        f.CdFornecedor = 5;
        dm.GerarTabelaClientes(f);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DtUltimaCompra::DATE FROM pg_temp.RelClientes WHERE CdCliente = 10"))
                     .toDate(),
                 QDate::currentDate().addDays(-5));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DtUltimoFaturamento::DATE FROM pg_temp.RelClientes WHERE CdCliente = 10"))
                     .toDate(),
                 QDate::currentDate().addDays(-2));
    }

    void cidadesSemCliente()
    {
        TDMRelClientes dm;
        TFiltroClientes f;
        f.CdEstado = QStringLiteral("TS");
        // Besides the clients, the table now gets one row for each city without an active client.
        // Such a row has no client code, which is how the queries below pick it out.
        f.CidadeSemCliente = true;
        dm.GerarTabelaClientes(f);
        // ALFA has active clients; BETA only an inactive one and a prospect.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(DsCidade, ',' ORDER BY DsCidade) FROM pg_temp.RelClientes"
                                           " WHERE CdCliente IS NULL"))
                     .toString(),
                 QStringLiteral("BETA,GAMA"));
        // With firm 5 only the clients linked to it count: ALFA keeps client 10.
        f.CdFornecedor = 5;
        // With this choice only the cities served by the firm come into question, so BETA and GAMA
        // are no longer reported as empty.
        f.AnaliseRepresentada = 3;
        dm.GerarTabelaClientes(f);
        // string_agg over no rows gives NULL, which toString turns into the empty string expected
        // here.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(DsCidade, ',' ORDER BY DsCidade) FROM pg_temp.RelClientes"
                                           " WHERE CdCliente IS NULL"))
                     .toString(),
                 QString());  // the only city firm 5 serves is ALFA, which has client 10
    }

    // 10,500 inhabitants at 3,000 per point: 4 ideal points; one recent
    // client: a reach of 25.
    void cobertura()
    {
        TDMRelClientes dm;
        // Builds one row per city and firm in the same working table that GerarTabelaClientes
        // uses, so the earlier content is gone after this call.
        dm.GerarTabelaCidades(0, 0, 0, 30, 0, 2, QString(), QString(), false);
        // The numbers are read as text so that their four decimals are compared too.
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT CdCidade, CdFornecedor, QtPontosIdeal::TEXT, QtPontosAtual::TEXT, PcPontos::TEXT"
            " FROM pg_temp.RelClientes WHERE CdCidade IN (9001, 9002, 9003) ORDER BY CdCidade, CdFornecedor"));
        // ALFA with firm 5: 10.500 / 3.000 = 3,5, rounded up to 4 ideal points; client 10 is the
        // one with a recent order, so 1 / 4 = 25 %. BETA has exactly 3.000, which makes 1 point.
        // GAMA has no population and no coordinates, and gives no row.
        const QStringList esperado = {
            QStringLiteral("9001 5 4.0000 1.0000 25.0000"),
            // No population per point: no ideal points; the quote still counts.
            QStringLiteral("9001 6 0.0000 1.0000 0.0000"),
            // Its only client with a recent order is inactive.
            QStringLiteral("9002 5 1.0000 0.0000 0.0000"),
            QStringLiteral("9002 6 0.0000 0.0000 0.0000"),
        };
        // Each row is joined into one line, so a mismatch shows the whole row and not just one
        // value.
        QStringList lido;
        while (q.next())
            lido << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString()}
                        .join(QLatin1Char(' '));
        QCOMPARE(lido, esperado);
        // Only the cities with points of sale, of one region list.
        dm.GerarTabelaCidades(0, 0, 0, 30, 0, 2, QString(), QStringLiteral("1, 2"), true);
        // Two rows remain, ALFA with firm 5 and ALFA with firm 6, as only these have actual points
        // in the list above.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_temp.RelClientes")).toInt(), 2);
        // Firm 5 alone, with 0 instead of 2 as the sixth argument, has no actual point at all:
        // client 10, which gave ALFA its point, no longer counts.
        dm.GerarTabelaCidades(5, 0, 0, 30, 0, 0, QString(), QString(), false);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT SUM(QtPontosAtual)::INTEGER FROM pg_temp.RelClientes")).toInt(), 0);
    }

    // Per firm: its cities with population, ideal and actual points and the
    // reach; the group totals; "-" without actual points.
    void resumoIBGE()
    {
        // The fields set below stay in force through the whole test; later prints change only the
        // one or two they need.
        TFiltroIBGE f;
        f.NrDias = 30;
        f.Ordenacao = 1;
        f.CidadesPopulacao = true;
        f.FiltrarCidades = true;
        f.Populacao = 3000;  // "Maior que" keeps a city of exactly 3,000
        f.CdEstado = QStringLiteral("TS");
        // The report object is created inside the lambda, so each print starts from a new one.
        const QString texto = Imprime(
            [&] {
                TRelClientesIBGE r;
                r.Imprimir({QStringLiteral("Considerar Clientes: Todos")}, f);
            },
            QStringLiteral("ibge"));
        QVERIFY2(texto.contains(QStringLiteral("Relatório de Clientes - Resumo IBGE")), qPrintable(texto));
        // Columns are printed with varying gaps. Collapsing the blanks lets a whole row be
        // compared as one string.
        const QString s = texto.simplified();
        // A firm without a population per point has 0 ideal points, so one actual point gives ">
        // 100%" instead of a division by zero. Rows without actual points print "-". Totals work
        // the same way: 1 of 4 for ALFA with firm 5 is again 25,00%.
        for (const char *l : {"Código Cidade População P.V. Ideal P.V. Atual %",
                              "Representada: FIRMA CINCO (CINCO ) [5] 1 P.V. p/ cada: 3.000",
                              "9001 ALFA / TS 10.500 4 1 25,00%", "9002 BETA / TS 3.000 1 0 -",
                              "Total: 10.500 4 1 25,00%",
                              "Representada: FIRMA SEIS (SEIS ) [6] 1 P.V. p/ cada: 0",
                              "9001 ALFA / TS 10.500 0 1 > 100%", "Total: 10.500 0 1 > 100%",
                              "Total: 3.000 1 0 -"})
            QVERIFY2(s.contains(QString::fromUtf8(l)), l);
        // By population the firm changes from line to line: four groups.
        QCOMPARE(s.count(QStringLiteral("Representada: FIRMA")), 4);
        // "Menor que" 3,000 keeps BETA alone.
        QCOMPARE(TRelClientesIBGE::Alcance(3, 3), QStringLiteral("> 100%"));
        // Receives the colour of the reach. The first argument is the actual points and the second
        // the ideal ones: 9 of 10 is 90 % and blue, 1 of 2 is 50 % and dark green, 1 of 3 is about
        // 33 % and red. An exact 3 of 3 already prints as "> 100%".
        QColor cor;
        QCOMPARE(TRelClientesIBGE::Alcance(9, 10, &cor), QStringLiteral("90,00%"));
        QCOMPARE(cor, QColor(Qt::blue));
        TRelClientesIBGE::Alcance(1, 2, &cor);
        QCOMPARE(cor, QColor(Qt::darkGreen));
        TRelClientesIBGE::Alcance(1, 3, &cor);
        QCOMPARE(cor, QColor(Qt::red));
        // The limit is still 3.000 and BETA has exactly that many, so the upper limit includes its
        // own value, just as the lower one does.
        f.FiltroTamanho = 1;
        f.Ordenacao = 0;
        const QString menor = Imprime(
            [&] {
                TRelClientesIBGE r;
                r.Imprimir({}, f);
            },
            QStringLiteral("ibge-menor"));
        QVERIFY(menor.simplified().contains(QStringLiteral("9002 BETA / TS 3.000 1 0 -")));
        QVERIFY(!menor.contains(QStringLiteral("ALFA")));
        // A limit beyond 32 bits: "Menor que" three billion keeps both
        // cities, "Maior que" none.
        f.Populacao = 3000000000LL;
        const QString ate = Imprime(
            [&] {
                TRelClientesIBGE r;
                r.Imprimir({}, f);
            },
            QStringLiteral("ibge-bilhoes"));
        QVERIFY(ate.contains(QStringLiteral("ALFA")) && ate.contains(QStringLiteral("BETA")));
        // The same limit used as a lower bound: no city of the state reaches it, so there must be
        // no print and one message.
        f.FiltroTamanho = 0;
        m_mensagens.clear();
        const QString acima = Imprime(
            [&] {
                TRelClientesIBGE r;
                r.Imprimir({}, f);
            },
            QStringLiteral("ibge-bilhoes-acima"));
        QVERIFY(acima.isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // Every firm over several pages: each page's repeated firm header names
    // the firm of its rows, and each firm's total is its own. Worked by hand:
    // 80 cities of 1.000 x n inhabitants (n = 1..80) make 3.240.000.
    void resumoIBGEEmVariasPaginas()
    {
        // These cities get codes 9101 to 9180 and a state of their own, so tests that filter by TS
        // or by cities 9001 to 9003 do not see them.
        QString sql = QStringLiteral("INSERT INTO Estados (CdEstado, DsEstado) VALUES ('TX', 'OUTRO TESTE');"
                                     "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, QtPopulacao, VlLatitude, VlLongitude) VALUES ");
        // Each row but the first brings its own comma. The number is padded to three digits, so
        // that sorting by name, CIDADE 001 to CIDADE 080, is the same as sorting by number.
        for (int i = 1; i <= 80; ++i)
            sql += QStringLiteral("%1(%2, 'CIDADE %3', 'TX', %4, -26, -49)")
                       .arg(i > 1 ? QStringLiteral(", ") : QString())
                       .arg(9100 + i)
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .arg(1000 * i);
        // The string holds two statements, unlike the single ones handed to Executa.
        ExecutaVarios(sql);
        TFiltroIBGE f;
        f.NrDias = 30;
        // With 0 the rows of a firm stay together, so each firm is one group with one total. By
        // population, as in resumoIBGE, the firm could change from line to line.
        f.Ordenacao = 0;
        f.CidadesPopulacao = true;
        f.FiltrarCidades = true;
        f.CdEstado = QStringLiteral("TX");
        const QString pdf = m_pasta.filePath(QStringLiteral("ibge-paginas.pdf"));
        // Printed here without Imprime, because the page check below needs its own rule for the
        // group names.
        const auto paginas = PaginasDaImpressao(
            [&] {
                TRelClientesIBGE r;
                r.Imprimir({}, f);
            },
            pdf);
        QVERIFY(paginas);
        // Counted from the table instead of written as a number, so another firm in the fixture
        // does not break the test.
        const int firmas = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Fornecedores")).toInt();
        QVERIFY(firmas >= 2);
        QVERIFY(int(paginas->Paginas.size()) >= firmas + 1);  // every firm runs over a page break
        TRegrasPagina regras;
        // Tells the page check which header text belongs to a group key: the firm's name is looked
        // up by its code. A page that repeats the header of the previous firm above another firm's
        // rows is caught this way.
        regras.NomeGrupo = [](int, const QVariant &chave) {
            return QStringLiteral("Representada: ") +
                   ValorUnico(QStringLiteral("SELECT DsFornecedor FROM Fornecedores WHERE CdFornecedor = :c"),
                              {{QStringLiteral("c"), chave}})
                       .toString()
                       .trimmed();
        };
        const QStringList falhas = VerificaPaginas(*paginas, regras);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        // A second print through Imprime supplies the text and also runs the check with its
        // default rules.
        const QString texto = Imprime(
            [&] {
                TRelClientesIBGE r;
                r.Imprimir({}, f);
            },
            QStringLiteral("ibge-paginas-texto"));
        // One such total per firm shows that the sum starts again at each firm; if it ran on, the
        // second firm would show 6.480.000.
        QCOMPARE(texto.simplified().count(QStringLiteral("Total: 3.240.000")), firmas);
    }

    // The dialog's header lines and values, typed by keyboard.
    void filtroIBGE()
    {
        QStringList cabecalho;
        TFiltroIBGE filtro;
        // The handler is a static member shared by all the windows of this class. It is saved here
        // and put back at the end, since the lambda refers to local variables of this test.
        const auto antes = TSelResumoIBGE::ExecutaRelatorio;
        TSelResumoIBGE::ExecutaRelatorio = [&](const QStringList &c, const TFiltroIBGE &f) {
            cabecalho = c;
            filtro = f;
        };
        TSelResumoIBGE s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.Fornecedor.Codigo->setFocus();
        QTest::keyClicks(s.Fornecedor.Codigo, QStringLiteral("5"));
        // Return leaves the field, which is when the typed code is looked up and the name filled
        // in.
        QTest::keyClick(s.Fornecedor.Codigo, Qt::Key_Return);
        s.Regiao.Codigo->setFocus();
        QTest::keyClicks(s.Regiao.Codigo, QStringLiteral("1"));
        QTest::keyClick(s.Regiao.Codigo, Qt::Key_Return);
        QCOMPARE(s.Regiao.Nome->text(), QStringLiteral("NORTE"));
        s.btnOK->click();
        // The lines that were not typed come from the window's own defaults: 30 days, population
        // known, above 100.000, all clients.
        QCOMPARE(cabecalho, (QStringList{QStringLiteral("Representada: FIRMA CINCO"), QStringLiteral("Região: NORTE"),
                                         QStringLiteral("Pedido nos últimos 30 dias"),
                                         QStringLiteral("Somente Cidades com População conhecida/informada"),
                                         QStringLiteral("Filtrar Cidades com População Maior que 100.000"),
                                         QStringLiteral("Considerar Clientes: Todos")}));
        QCOMPARE(filtro.CdFornecedor, 5);
        QCOMPARE(filtro.CdRegiao, 1);
        // A single region is handed over both as a code and as a list of one.
        QCOMPARE(filtro.ListaRegioes, QStringLiteral("1"));
        QCOMPARE(filtro.Populacao, 100000);
        QCOMPARE(filtro.Ordenacao, 1);
        QCOMPARE(filtro.InTipoPessoa, 2);
        // Two regions picked: their names, the list, and the list kept when
        // the code box is left empty.
        TRoteiroPorClasse r;
        // The script is stored under the class name of the dialog it is meant for. When the region
        // list opens, it picks the entries 1 and 2 and so stands in for the user.
        r.Roteiros[QStringLiteral("TBrwRegioes")] = [](QDialog &d) { EscolheLinhas(static_cast<TBrwPadrao &>(d), {1, 2}); };
        // The click opens a dialog that waits for an answer, so it runs inside Roda, where the
        // script can reply.
        r.Roda([&] {
            QTest::mouseClick(s.Regiao.Botao, Qt::LeftButton);
            return 0;
        });
        QCOMPARE(s.Regiao.Nome->text(), QStringLiteral("NORTE, SUL"));
        QCOMPARE(s.ListaRegioes, QStringLiteral("1, 2"));
        // Leaving the empty code box must not be taken as "no region", or the choice just made in
        // the list would be lost.
        QTest::keyClick(s.Regiao.Codigo, Qt::Key_Return);
        s.btnOK->click();
        QCOMPARE(filtro.ListaRegioes, QStringLiteral("1, 2"));
        // With several regions there is no single code to hand over, so only the list carries the
        // choice.
        QCOMPARE(filtro.CdRegiao, 0);
        QVERIFY(cabecalho.contains(QStringLiteral("Regiões: NORTE, SUL")));
        // The limit takes what the header prints, beyond 32 bits; what the
        // population column cannot hold is refused, and nothing runs.
        s.RealEdit1->SetValue(3000000000.0);
        s.btnOK->click();
        QCOMPARE(filtro.Populacao, 3000000000LL);
        QVERIFY(cabecalho.contains(QStringLiteral("Filtrar Cidades com População Maior que 3.000.000.000")));
        // Emptied so that the checks in the loop can tell that the handler was not called: a run
        // would fill it again.
        cabecalho.clear();
        // Three ways to be refused: one above the limit of 999.999.999.999.999, a negative number,
        // and text that is no number.
        for (const char *texto : {"10000000000000000", "-5", "abc"}) {
            s.RealEdit1->setText(QLatin1String(texto));
            m_mensagens.clear();
            s.btnOK->click();
            QCOMPARE(cabecalho, QStringList());
            QCOMPARE(m_mensagens, QStringList{QStringLiteral(
                                      "População inválida: informe um número inteiro de 0 a 999.999.999.999.999 !")});
        }
        // Put back for the windows opened by later tests.
        TSelResumoIBGE::ExecutaRelatorio = antes;
    }

    void relatorioAnalitico()
    {
        TFiltroClientes f;
        f.CdEstado = QStringLiteral("TS");
        // 2 stands for any status, so inactive client 30 is listed too.
        f.InStatus = 2;
        const QString texto = Imprime(
            [&] {
                TRelClientes r;
                r.Imprimir({QStringLiteral("Estado: TS")}, f, true);
            },
            QStringLiteral("analitico"));
        QVERIFY2(texto.contains(QStringLiteral("Relatório de Clientes - Analítico")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("ALFA / TS")));
        QVERIFY(texto.contains(QStringLiteral("População: 10.500")));
        // The holidays were inserted with September first; the report lists them by date.
        QVERIFY(texto.contains(QStringLiteral("Feriados: 20/01: SAO SEBASTIAO, 02/09: ANIVERSARIO")));
        // The register holds bare digits, 14 for a CNPJ and 11 for a CPF; the punctuation is added
        // by the report.
        QVERIFY(texto.contains(QStringLiteral("CNPJ: 12.345.678/0001-95")));
        QVERIFY(texto.contains(QStringLiteral("CPF: 123.456.789-09")));
        QVERIFY(texto.contains(QStringLiteral("Fone: (47)3333-1111")));
        // Client 20 has a fax but no phone.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Fone:\\s+Fax: \\(47\\)3333-9999"))));
        QVERIFY(texto.contains(QStringLiteral("Vendedor: ANA LIMA")));
        QVERIFY(texto.contains(QStringLiteral("Tipo Cliente: VAREJO")));
        QVERIFY(texto.contains(QStringLiteral("Representada(s): CINCO")));
        // Client 20 has no linked firm and shows a dash instead of an empty label.
        QVERIFY(texto.contains(QStringLiteral("Representada(s): -")));
        // The last order of firm 5: the catalogue term once (the order's own
        // differs only in case and blanks); 10 % then a 0 ends the chain.
        const QString linha = TRelClientes::LinhaUltimaVenda(
            QDateTime(QDate::currentDate().addDays(-5), QTime(10, 0)), QStringLiteral("PF-1"), QStringLiteral("CINCO"),
            QStringLiteral("1.234,50"), QStringLiteral("30 DIAS"), QStringLiteral("30 dias "),
            QStringLiteral("RAPIDO SUL TRANSPORTES"), {10, 5, 0, 5, 0, 0, 0});
        // The carrier's name is cut to 13 characters to keep its column, and the fourth discount,
        // 5, is not printed because the third is 0.
        QCOMPARE(linha, QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yy")) +
                            QStringLiteral(" PF-1         CINCO                      1.234,50 30 DIAS         "
                                           "RAPIDO SUL TR 10% + 5%  "));
        // Both sides are simplified, as the number of blanks read back from a PDF need not match
        // the padding of the line.
        QVERIFY2(texto.simplified().contains(linha.simplified()), qPrintable(texto));
        // Client 20's order of firm 5: the order's own term beside the catalogue's.
        QVERIFY(texto.contains(QStringLiteral("30 DIAS ENTRADA")));
        // The quote of firm 6 gives no line.
        QVERIFY(!texto.contains(QStringLiteral(" SEIS ")));
        // Clients 10, 20 and 30. Prospect 40 is of the other type, and client 50 has no city and
        // so no state.
        QVERIFY(texto.contains(QStringLiteral("Total de Clientes: 3")));
    }

    void relatorioSintetico()
    {
        TFiltroClientes f;
        f.CdEstado = QStringLiteral("TS");
        // Adds BETA and GAMA as rows of their own, printed as "Cidade sem Cliente".
        f.CidadeSemCliente = true;
        QString texto = Imprime(
            [&] {
                TRelClientesSintetico r;
                r.Imprimir({}, f, 0);
            },
            QStringLiteral("sintetico"));
        QVERIFY2(texto.contains(QStringLiteral("Relatório de Clientes - Sintético")), qPrintable(texto));
        for (const char *t : {"Código", "Nome Cliente", "Fábrica", "CNPJ/CPF", "Insc.Est.", "Telefone / Fax / Celular",
                              "Pessoa Contato", "Visita", "Compra", "Faturam.", "E-mail"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        QVERIFY(texto.contains(QStringLiteral("LOJA A LTDA (LOJA A)")));
        // Phone and fax share one area code and are joined by a slash; client 10 has no mobile
        // number, so no third part follows.
        QVERIFY(texto.contains(QStringLiteral("(47)3333-1111/3333-2222")));
        QVERIFY(texto.contains(QStringLiteral("Cidade sem Cliente")));
        QVERIFY(texto.contains(QStringLiteral("04/05/26")));
        // 3 clients of every status and 2 cities without a client.
        QVERIFY2(texto.contains(QStringLiteral("Total de Clientes: 5")), qPrintable(texto));
        texto = Imprime(
            [&] {
                TRelClientesSintetico r;
                // The last argument picks the layout: with 1, district and address take the place
                // of the CNPJ/CPF column, with 0 it is the other way round.
                r.Imprimir({}, f, 1);
            },
            QStringLiteral("sintetico-endereco"));
        QVERIFY(texto.contains(QStringLiteral("Bairro/Endereço")));
        QVERIFY(texto.contains(QStringLiteral("CENTRO, RUA UM, 10")));
        QVERIFY(!texto.contains(QStringLiteral("CNPJ/CPF")));
    }

    void semResultado()
    {
        m_mensagens.clear();
        TFiltroClientes f;
        // No client has this code, so the table stays empty.
        f.CdCliente = 999;
        const QString texto = Imprime(
            [&] {
                TRelClientesSintetico r;
                r.Imprimir({}, f, 0);
            },
            QStringLiteral("vazio"));
        QVERIFY(texto.isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // The filter by keyboard: codes typed and checked on leaving, the
    // header lines and the values handed to the report.
    void filtroPeloTeclado()
    {
        QStringList cabecalho;
        TFiltroClientes filtro;
        // Starts as true so that the false expected after the first OK can only come from the
        // handler.
        bool analitico = true;
        // Saved and replaced as in filtroIBGE: OK then hands its values to this test instead of
        // printing.
        const auto antes = TSelClientes::ExecutaRelatorio;
        TSelClientes::ExecutaRelatorio = [&](bool a, const QStringList &c, const TFiltroClientes &f, bool, int) {
            analitico = a;
            cabecalho = c;
            filtro = f;
        };
        TSelClientes s;
        // Chooses between the variants of the window; its title and enabled fields follow from it
        // when the window is shown.
        s.Relatorio = 0;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QCOMPARE(s.windowTitle(), QStringLiteral("Filtro do Relatório - Clientes Analítico/Sintético"));
        QCOMPARE(s.EditNrDias->text(), QStringLiteral("30"));
        m_mensagens.clear();
        s.Cliente.Codigo->setFocus();
        // No client 77 exists. The message must appear and the focus must stay on the field, so
        // that an unknown code cannot be left behind.
        QTest::keyClicks(s.Cliente.Codigo, QStringLiteral("77"));
        QTest::keyClick(s.Cliente.Codigo, Qt::Key_Return);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Cliente não cadastrado(a) !")});
        QCOMPARE(QApplication::focusWidget(), s.Cliente.Codigo);
        s.Cliente.Codigo->clear();
        QTest::keyClick(s.Cliente.Codigo, Qt::Key_Return);
        QCOMPARE(s.Cliente.Nome->text(), QStringLiteral("[Todos]"));
        s.Fornecedor.Codigo->setFocus();
        QTest::keyClicks(s.Fornecedor.Codigo, QStringLiteral("5"));
        QTest::keyClick(s.Fornecedor.Codigo, Qt::Key_Return);
        QCOMPARE(s.Fornecedor.Nome->text(), QStringLiteral("FIRMA CINCO"));
        s.EditCdEstado->setFocus();
        QTest::keyClicks(s.EditCdEstado, QStringLiteral("ts"));
        // Leaving the field turns the state to upper case, and in that form it reaches the header.
        QTest::keyClick(s.EditCdEstado, Qt::Key_Return);
        QCOMPARE(s.EditCdEstado->text(), QStringLiteral("TS"));
        // Choosing invoiced orders makes a period necessary, which is why the date fields become
        // enabled.
        s.rgAnaliseRepresentada->button(2)->click();
        QVERIFY(s.DateEdt1->isEnabled());
        s.cbxSemPedido->setChecked(true);
        s.btnOK->click();
        QVERIFY(!analitico);
        // The header names only what narrows the report; client and region were left open and give
        // no line. Both dates start as yesterday.
        QCOMPARE(cabecalho, (QStringList{QStringLiteral("Representada: FIRMA CINCO"), QStringLiteral("Estado: TS"),
                                         QStringLiteral("Somente Clientes SEM Propostas/Pedidos a mais de X dias: 30"),
                                         QStringLiteral("Status Cliente: Ativos"),
                                         QStringLiteral("Filtro por Representada: Faturados"),
                                         QStringLiteral("Período Faturamento: ") +
                                             QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yy")) +
                                             QStringLiteral(" até ") +
                                             QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yy"))}));
        QCOMPARE(filtro.CdFornecedor, 5);
        QCOMPARE(filtro.AnaliseRepresentada, 2);
        QCOMPARE(filtro.InStatus, 1);
        QCOMPARE(filtro.InTipoPessoa, 2);
        QVERIFY(filtro.SemPedido);
        QCOMPARE(filtro.NrDias, 30);
        QCOMPARE(filtro.DtPedidoInicial.date(), QDate::currentDate().addDays(-1));
        // A negative agent shows no name but selects the clients without one.
        s.Vendedor.Codigo->setText(QStringLiteral("-1"));
        s.btnOK->click();
        QCOMPARE(filtro.CdRepresentante, -1);
        // Contacts/prospects: always the synthetic report of InTipo 1.
        s.hide();
        // The window is hidden and shown again because the variant takes effect on showing, not
        // when the number is assigned.
        s.Relatorio = 2;
        s.show();
        QVERIFY(!s.cbxExibirUltimasVendas->isEnabled());
        s.btnOK->click();
        QVERIFY(!analitico);
        QCOMPARE(filtro.InTipo, 1);
        TSelClientes::ExecutaRelatorio = antes;
    }

    // A login tied to an agent cannot change the agent filter.
    void vendedorVinculado()
    {
        // The login is shared by the whole program, so the value is set before the window is
        // opened and put back to 0 at the end; otherwise later tests would see only agent 2.
        Login->CdRepresentante = 2;
        TSelClientes s;
        s.show();
        QCOMPARE(s.Vendedor.Codigo->text(), QStringLiteral("2"));
        QCOMPARE(s.Vendedor.Nome->text(), QStringLiteral("BRUNO COSTA"));
        QVERIFY(!s.Vendedor.Codigo->isEnabled());
        QVERIFY(!s.Vendedor.Botao->isEnabled());
        Login->CdRepresentante = 0;
    }

    void malaDireta()
    {
        TConClientes c;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.EditCdEstado->setText(QStringLiteral("ts"));
        // Called directly, without leaving the state field by keyboard first, so the lower-case
        // "ts" must be understood as it stands.
        c.sbAtualizarClick();
        // Clients 10, 20, 30 and the contacts with an address (MARIA of 10, PEDRO of 30).
        QCOMPARE(c.labelInfo->text(), QStringLiteral("Registros: 5"));
        // Finds a row by its address, or gives -1. Looking it up keeps the test independent of the
        // grid's sort order.
        auto linhaDe = [&](const QString &email) {
            for (int i = 0; i < c.qClientes->rowCount(); ++i)
                if (c.qClientes->Valor(i, QStringLiteral("DsEmail")).toString() == email)
                    return i;
            return -1;
        };
        // Rows with an address start marked.
        QCOMPARE(c.EmailsMarcados(), QStringLiteral("a@loja.com;maria@loja.com;c@loja.com;pedro@loja.com;"));
        // Unmark PEDRO, then mark and unmark him again.
        const int pedro = linhaDe(QStringLiteral("pedro@loja.com"));
        QVERIFY(pedro >= 0);
        // The double click acts on the current row, so the grid is moved there first.
        c.DBGrid1->VaiParaLinha(pedro);
        c.DBGrid1DblClick();
        QCOMPARE(c.qClientes->Valor(pedro, QStringLiteral("DsMarcado")).toString(), QStringLiteral("Não"));
        c.DBGrid1DblClick();
        QCOMPARE(c.qClientes->Valor(pedro, QStringLiteral("DsMarcado")).toString(), QStringLiteral("Sim"));
        // The third double click leaves PEDRO unmarked, which is why his address is missing from
        // the clipboard text below.
        c.DBGrid1DblClick();
        // LOJA B has no address: marked, it adds ";" alone.
        int lojaB = -1;
        // Client 20 has no address to search for and no contact persons, so its code identifies a
        // single row.
        for (int i = 0; i < c.qClientes->rowCount(); ++i)
            if (c.qClientes->Valor(i, QStringLiteral("CdCliente")).toInt() == 20)
                lojaB = i;
        c.DBGrid1->VaiParaLinha(lojaB);
        c.DBGrid1DblClick();
        m_mensagens.clear();
        c.btnEmailsClick();
        // The addresses follow the order of the rows: the two of client 10, the empty one of
        // client 20 between two semicolons, then client 30.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a@loja.com;maria@loja.com;;c@loja.com;"));
        QCOMPARE(m_mensagens.value(0),
                 QStringLiteral("Os e-mails estão na Memória, abra nova Mensagem e utilize a função Colar (Ctrl+V)"));
        // The whole list to the documents folder, marked or not.
        DMParametros->DsPastaDocumentos = m_pasta.path() + QLatin1Char('/');
        m_mensagens.clear();
        c.btnExcelClick();
        // The file name is fixed by the export. The message must show the same path, so the folder
        // above is given with its closing slash.
        const QString arquivo = m_pasta.filePath(QStringLiteral("clientes.xlsx"));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Arquivo salvo em ") + arquivo});
        QProcess py;
        // The workbook is opened by another program to prove that it is a readable file. Six rows
        // are the heading plus the five records, and row 3 is the second record, MARIA.
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active;"
                                                       "print(ws.max_row, ws.cell(1,2).value, ws.cell(3,5).value)"),
                  arquivo});
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("6 Cliente maria@loja.com"));
        // "Cadastro" opens the current row's client for editing.
        int aberto = 0;
        TRoteiroPorClasse roteiro;
        // The client window is closed as soon as it opens and without saving. What matters is the
        // client it was opened for; -1 would mean that its data module did not exist.
        roteiro.Roteiros[QStringLiteral("TCadClientes")] = [&](QDialog &d) {
            aberto = DMClientes ? DMClientes->CdClienteAtual : -1;
            d.reject();
        };
        c.DBGrid1->VaiParaLinha(lojaB);
        roteiro.Roda([&] {
            c.btnCadastroClick();
            return 0;
        });
        QCOMPARE(roteiro.Abertas, QStringList{QStringLiteral("TCadClientes")});
        QCOMPARE(aberto, 20);
        // Without contact persons, active clients only.
        c.cbxPessoasContato->setChecked(false);
        // Entry 1 is active clients, which leaves out client 30. Clients 10 and 20 remain.
        c.cbStatusCliente->setCurrentIndex(1);
        c.sbAtualizarClick();
        QCOMPARE(c.labelInfo->text(), QStringLiteral("Registros: 2"));
        // Client 20 had been marked by hand, but refreshing sets the marks anew from the
        // addresses, so its lone semicolon is gone.
        QCOMPARE(c.EmailsMarcados(), QStringLiteral("a@loja.com;"));
    }

    // 30/12 and 02/01 fall in a period across the turn of the year, each in
    // its own year; 01/01 of a person of a firm too.
    void aniversariantes()
    {
        TStoredProc sp;
        sp.ProcedureName = QStringLiteral("SPAniversariantes");
        // The period runs over New Year. Comparing day and month alone would find nobody, as 28/12
        // comes after 05/01.
        sp.SetParam(QStringLiteral("@DtInicial"), QDateTime(QDate(2026, 12, 28), QTime(0, 0)));
        sp.SetParam(QStringLiteral("@DtFinal"), QDateTime(QDate(2027, 1, 5), QTime(0, 0)));
        sp.Open();
        QStringList lido;
        for (sp.First(); !sp.Eof(); sp.Next())
            lido << sp.FieldByName(QStringLiteral("DsPessoa")).AsString() + QLatin1Char(' ') +
                        sp.FieldByName(QStringLiteral("DtAniversario")).AsDate().toString(Qt::ISODate) +
                        QLatin1Char(' ') + QString::number(sp.FieldByName(QStringLiteral("QtIdade")).AsInteger());
        // The age is the one reached on that birthday: 2026 - 1980 = 46 for MARIA, 2027 - 1985 =
        // 42 for CARLA, 2027 - 1975 = 52 for JOAO. PEDRO, born on 15 June, is outside. The rows
        // come by date.
        QCOMPARE(lido, (QStringList{QStringLiteral("MARIA 2026-12-30 46"), QStringLiteral("CARLA 2027-01-01 42"),
                                    QStringLiteral("JOAO 2027-01-02 52")}));
        const QString texto = Imprime(
            [&] {
                TRelAniversariantes r;
                r.Imprimir(QDate(2026, 12, 28), QDate(2027, 1, 5));
            },
            QStringLiteral("aniversariantes"));
        QVERIFY2(texto.contains(QStringLiteral("Período: 28/12/26 até 05/01/27")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Pág.: 1/1")));
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("MARIA\\s+30/12\\s+\\(47\\)3333-1112\\s+maria@loja.com"))));
        m_mensagens.clear();
        TRelAniversariantes vazio;
        // Called without a PDF, since nobody has a birthday on these two days and only the message
        // is expected.
        vazio.Imprimir(QDate(2026, 3, 1), QDate(2026, 3, 2));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // The landscape layout lists the chosen product only; the portrait one
    // every code containing it, with its packing and barcodes.
    void cadastroProdutos()
    {
        // Products 12, 120 and A12B share the digits 12 and differ in status, unit and packing; X9
        // belongs to another firm and contains none of them. These rows stay in the database after
        // the test.
        for (const char *sql : {
                 "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (1, 'CANETAS'), (2, 'LAPIS')",
                 "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'UNIDADE', 'UN')",
                 "INSERT INTO Grades (CdGrade, DsGrade) VALUES (1, 'P-M-G')",
                 "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (1, 1, 'P'), (1, 2, 'M')",
                 "INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, DsProduto, CdFornecedor, CdGrupoProduto,"
                 " VlProduto, InStatus, CdUnidadeMedida, QtEmbalagem, CdGrade, NrCodigoBarras) VALUES"
                 " (1, '12', 'CANETA AZUL', 5, 1, 1.5, 1, 1, 12, 1, '7891000000012'),"
                 " (2, '120', 'CANETA PRETA', 5, 1, 2, 0, NULL, 6, NULL, NULL),"
                 " (3, 'A12B', 'LAPIS HB', 5, 2, 0.75, 1, 1, 144, NULL, NULL),"
                 " (4, 'X9', 'BORRACHA', 6, NULL, 1, 1, NULL, NULL, NULL, NULL)",
                 "INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, Item, NrProdutoFornecedor) VALUES"
                 " (1, 5, 1, 'AUX-12')",
                 "INSERT INTO CodigoBarras (CdProduto, CdGrade, CdItemGrade, NrCodigoBarras) VALUES"
                 " (1, 1, 1, '7891000000029'), (1, 1, 2, '7891000000036')",
             })
            Executa(QString::fromUtf8(sql));
        // The product's own barcode comes first, then one for each variation of its grid, each
        // with the variation's name in front.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT FNRetornaCodigoBarras(1)")).toString(),
                 QStringLiteral("7891000000012 / P: 7891000000029 / M: 7891000000036"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT FNRetornaCodigoBarras(4)")).toString(), QString());
        const QString paisagem = Imprime(
            [&] {
                TRelCadastroProdutos r;
                // Here "12" must match the whole code, so 120 does not appear.
                r.Imprimir({QStringLiteral("Produto: 12 - CANETA AZUL")}, QStringLiteral("12"), 0, 0, 1);
            },
            QStringLiteral("produtos-paisagem"));
        QVERIFY2(paisagem.contains(QStringLiteral("Relatório Cadastral de Produtos")), qPrintable(paisagem));
        const QString p = paisagem.simplified();
        QVERIFY(p.contains(QStringLiteral("Representada: CINCO [5]")));
        QVERIFY(p.contains(QStringLiteral("Grupo/Linha: CANETAS")));
        QVERIFY2(p.contains(QStringLiteral("12 AUX-12 CANETA AZUL 1,50 UN P-M-G")), qPrintable(p));
        QVERIFY(!p.contains(QStringLiteral("CANETA PRETA")));
        QVERIFY(!p.contains(QStringLiteral("Códigos de Barra")));
        QVERIFY(p.contains(QStringLiteral("Class.Fiscal")));
        const QString retrato = Imprime(
            [&] {
                TRelCadastroProdutosRetrato r;
                // The same "12" is now searched for inside the codes and finds 12, 120 and A12B.
                r.Imprimir({}, QStringLiteral("12"), 0, 0);
            },
            QStringLiteral("produtos-retrato"));
        const QString r = retrato.simplified();
        QVERIFY2(r.contains(QStringLiteral("Produto: 12")), qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("Embalagem")));
        QVERIFY2(r.contains(QStringLiteral("12 AUX-12 CANETA AZUL 1,50 UN 12,00")), qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("Códigos de Barra: 7891000000012 / P: 7891000000029 / M: 7891000000036")));
        // Inactive 120 and A12B come too; no unit, no packing.
        QVERIFY(r.contains(QStringLiteral("120 CANETA PRETA 2,00")));
        // Product 120 has a packing of 6 in the register, but as it has no unit the quantity is
        // not printed.
        QVERIFY(!r.contains(QStringLiteral("CANETA PRETA 2,00 6,00")));
        QVERIFY(r.contains(QStringLiteral("Grupo/Linha: LAPIS A12B LAPIS HB 0,75 UN 144,00")));
        QVERIFY(!r.contains(QStringLiteral("BORRACHA")));
        QVERIFY(r.contains(QStringLiteral("Pág.: 1/1")));
        // A typed code is refused unless exactly one product carries it.
        TSelProdutos s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        m_mensagens.clear();
        s.Produto.Codigo->setFocus();
        // "1" is the internal code of a product, but the field expects the firm's product number,
        // and none is exactly "1".
        QTest::keyClicks(s.Produto.Codigo, QStringLiteral("1"));
        QTest::keyClick(s.Produto.Codigo, Qt::Key_Return);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Produto não cadastrado(a) !")});
        // Added to the "1" still in the field, this makes "120".
        QTest::keyClicks(s.Produto.Codigo, QStringLiteral("20"));
        QTest::keyClick(s.Produto.Codigo, Qt::Key_Return);
        QCOMPARE(s.Produto.Nome->text(), QStringLiteral("CANETA PRETA"));
        // The window keeps the internal code 2 for the report, while the header shows the number
        // the user typed.
        QCOMPARE(s.CdProduto, 2);
        QCOMPARE(s.Cabecalho(), QStringList{QStringLiteral("Produto: 120 - CANETA PRETA")});
    }

    // A read-only login tied to agent 2 builds the working tables in its own
    // session and sees only that agent's clients there.
    void loginVinculado()
    {
        // PostgreSQL roles belong to the whole server and not to one database, so the process
        // number keeps two simultaneous runs from using the same name.
        const QString papel = QStringLiteral("kvinc_%1").arg(QCoreApplication::applicationPid());
        Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE korvane_consulta").arg(papel));
        // The user is tied to the role by name, in upper case, and to agent 2 by the last column.
        Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante)"
                               " VALUES (79, :u, 2, 2)"),
                {{QStringLiteral("u"), papel.toUpper()}});
        // Changes the user of the open connection from here on. The temporary tables belong to the
        // session, so the test must stay on this same connection.
        Executa(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(papel));
        QSet<int> clientes;
        QString emails;
        // -1 cannot be a real sum, so a run that never got as far as the query is told apart from
        // a true 0.
        int pontos = -1;
        // No check is made inside the block: a failing QCOMPARE returns at once, and the session
        // would then keep the restricted role. The values are only gathered here and compared
        // after the clean-up.
        try {
            TDMRelClientes dm;
            dm.GerarTabelaClientes(TFiltroClientes());
            clientes = Selecionados();
            dm.GerarTabelaCidades(0, 0, 0, 30, 0, 2, QString(), QString(), false);
            pontos = ValorUnico(QStringLiteral("SELECT SUM(QtPontosAtual)::INTEGER FROM pg_temp.RelClientes")).toInt();
            Executa(QStringLiteral("SELECT SPMalaDiretaEmails(0, 0, 0, '', 0, 0, 2::SMALLINT, 3::SMALLINT, 1::SMALLINT)"));
            emails = ValorUnico(QStringLiteral("SELECT string_agg(DsEmail, ';' ORDER BY NrLinha) FROM pg_temp.MalaDireta"))
                         .toString();
            Executa(QStringLiteral("DROP TABLE pg_temp.MalaDireta"));
        } catch (const std::exception &e) {
            // The error is only logged; the test still fails, because the values keep their
            // starting state and do not match below.
            qWarning("%s", e.what());
        }
        // The original user must be back first, as the restricted one could not remove the user
        // row or the role.
        Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
        Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 79"));
        Executa(QStringLiteral("DROP ROLE %1").arg(papel));
        // The restriction goes by the first agent alone: client 20, with agent 2 only in its
        // second column, is not visible to this login, although the filter by agent 2 does select
        // it.
        QCOMPARE(clientes, QSet<int>{30});
        QCOMPARE(pontos, 0);  // client 30 is inactive
        // The address of client 30 and that of its contact person PEDRO, the only ones this agent
        // may see.
        QCOMPARE(emails, QStringLiteral("c@loja.com;pedro@loja.com"));
    }

    // Each window from its menu item, driven by keyboard; a picture of each
    // when KORVANE_CAPTURA names a folder.
    void pelosMenus()
    {
        // Each dialog is closed in turn. With the default setting, closing the last visible window
        // would ask the application to quit in the middle of the test.
        QApplication::setQuitOnLastWindowClosed(false);
        RegistraRelatoriosClientes();
        // An administrator's login, so that permissions do not disable the menu items checked
        // below.
        Login->InContraSenha = 0;
        Login->InAdministrador = true;
        TMnuVendas janela;
        janela.FormShow();
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURA");
        // Does nothing when no folder is named, so a normal run writes no pictures.
        auto captura = [&](QWidget &w, const QString &nome) {
            if (!pasta.isEmpty())
                w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
        };
        TRoteiroPorClasse r;
        QStringList vistos;
        // Used by two menu items, the client report and the contacts. The keys go to whatever has
        // the focus, which also proves that the window opens with the cursor in the client code
        // field.
        r.Roteiros[QStringLiteral("TSelClientes")] = [&](QDialog &d) {
            auto &s = static_cast<TSelClientes &>(d);
            vistos << s.windowTitle();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            vistos << s.Cliente.Nome->text();
            captura(d, QStringLiteral("TSelClientes") + QString::number(s.Relatorio));
            // Escape closes the dialog, which lets the menu action that opened it return.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        r.Roteiros[QStringLiteral("TSelResumoIBGE")] = [&](QDialog &d) {
            vistos << d.windowTitle();
            captura(d, QStringLiteral("TSelResumoIBGE"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        // The period offered on opening is noted with the title: it must be the whole year, from
        // 01/01 to 31/12.
        r.Roteiros[QStringLiteral("TSelPeriodoAniversario")] = [&](QDialog &d) {
            auto &s = static_cast<TSelPeriodoAniversario &>(d);
            vistos << d.windowTitle() + QLatin1Char(' ') + s.DateEdt1->GetDate().toString(QStringLiteral("dd/MM")) +
                          QLatin1Char('-') + s.DateEdt2->GetDate().toString(QStringLiteral("dd/MM"));
            captura(d, QStringLiteral("TSelPeriodoAniversario"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        r.Roteiros[QStringLiteral("TSelProdutos")] = [&](QDialog &d) {
            vistos << d.windowTitle();
            captura(d, QStringLiteral("TSelProdutos"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        r.Roteiros[QStringLiteral("TConClientes")] = [&](QDialog &d) {
            auto &c = static_cast<TConClientes &>(d);
            vistos << d.windowTitle();
            c.EditCdEstado->setFocus();
            QTest::keyClicks(c.EditCdEstado, QStringLiteral("ts"));
            QTest::keyClick(c.EditCdEstado, Qt::Key_Return);
            // This time the button itself is clicked, so its connection to the refresh is tested
            // too.
            c.sbAtualizar->click();
            vistos << c.labelInfo->text();
            captura(d, QStringLiteral("TConClientes"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        // A path is the menu, a slash and the item's caption, which may contain a slash itself, as
        // "Contatos/Prospects" does. The order here is the order of the entries expected in
        // vistos.
        for (const char *item : {"Relatorios de Clientes/Analítico e Sintético", "Relatorios de Clientes/Contatos/Prospects",
                                 "Relatorios de Clientes/Resumo IBGE", "Relatorios de Clientes/Aniversariantes",
                                 "Outros Relatórios/Produtos - Cadastral", "Consultas/Clientes - Mala Direta"}) {
            QAction *a = janela.Item(QString::fromUtf8(item));
            QVERIFY2(a && a->isEnabled(), item);
            // The scripts are copied before the run and put back after it, so each item starts
            // with the full set. The one for TSelClientes is needed twice.
            auto roteiros = r.Roteiros;
            r.Roda([&] {
                a->trigger();
                return 0;
            });
            r.Roteiros = roteiros;
        }
        const int ano = QDate::currentDate().year();
        Q_UNUSED(ano);
        QCOMPARE(vistos, (QStringList{QStringLiteral("Filtro do Relatório - Clientes Analítico/Sintético"),
                                      QStringLiteral("LOJA A LTDA"),
                                      QStringLiteral("Filtro do Relatório - Contatos/Prospects"),
                                      QStringLiteral("LOJA A LTDA"), QStringLiteral("Filtro Relatório Resumo IBGE"),
                                      QStringLiteral("Filtro de Aniversariantes 01/01-31/12"),
                                      QStringLiteral("Filtro do Relatório - Cadastral de Produtos"),
                                      QStringLiteral("Consulta de Clientes"), QStringLiteral("Registros: 5")}));
    }

    // Three pages number 1/3, 2/3, 3/3.
    void aniversariantesPaginas()
    {
        // 150 birthdays on one day fill three pages. The codes start at 1000, clear of the
        // fixture's 101 to 104, so the deletion below can remove exactly these.
        for (int i = 0; i < 150; ++i)
            Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, DtNascimento) VALUES (:c, :n, '1970-08-10')"),
                    {{QStringLiteral("c"), 1000 + i}, {QStringLiteral("n"), QStringLiteral("PESSOA %1").arg(i, 3, 10, QLatin1Char('0'))}});
        const QString texto = Imprime(
            [&] {
                TRelAniversariantes r;
                r.Imprimir(QDate(2026, 8, 1), QDate(2026, 8, 31));
            },
            QStringLiteral("aniversariantes3"));
        for (const char *p : {"Pág.: 1/3", "Pág.: 2/3", "Pág.: 3/3"})
            QVERIFY2(texto.contains(QString::fromUtf8(p)), p);
        // Removed so that the mailing and birthday data of later tests are as before.
        Executa(QStringLiteral("DELETE FROM Pessoas WHERE CdPessoa >= 1000"));
    }

    // Runs last, as it renames everything: every name, description, address
    // and e-mail these reports print made as wide as its column holds; each
    // report passes the page check (cleanup) and shows the long names.
    void paginasComNomesCheios()
    {
        // The columns are filled in the database, so the reports pick the long texts up through
        // their usual queries. The codes and links between the tables stay as they were.
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"),
                     {QStringLiteral("DsCliente"), QStringLiteral("DsFantasia"), QStringLiteral("DsEndereco"),
                      QStringLiteral("DsComplemento"), QStringLiteral("DsEmail")});
        // Limited to the three cities of the fixture; the 80 cities of state TX are not printed
        // below.
        EncheColunas(QStringLiteral("Cidades"), QStringLiteral("CdCidade"), {QStringLiteral("DsCidade")},
                     QStringLiteral("CdCidade BETWEEN 9001 AND 9003"));
        EncheColunas(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                     {QStringLiteral("DsFornecedor"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"),
                     {QStringLiteral("DsRepresentante"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Grupclie"), QStringLiteral("CdGrupo"), {QStringLiteral("DsGrupo")});
        EncheColunas(QStringLiteral("Categori"), QStringLiteral("CdCategoria"), {QStringLiteral("DsCategoria")});
        EncheColunas(QStringLiteral("Condpag"), QStringLiteral("CdCondicao"), {QStringLiteral("DsCondicao")});
        EncheColunas(QStringLiteral("Transpor"), QStringLiteral("CdTransportadora"), {QStringLiteral("DsTransportadora")});
        EncheColunas(QStringLiteral("Feriados"), QStringLiteral("CdFeriado"), {QStringLiteral("DsFeriado")});
        EncheColunas(QStringLiteral("Pessoas"), QStringLiteral("CdPessoa"), {QStringLiteral("DsPessoa"), QStringLiteral("DsEmail")});
        EncheColunas(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"), {QStringLiteral("DsCondicao")});
        // Makes sure the filling took place; with short names left in the table the page check
        // would pass without having tested anything.
        QVERIFY(ValorUnico(QStringLiteral("SELECT length(DsCliente) FROM Clientes WHERE CdCliente = 10")).toInt() >= 40);

        // Any status and the cities without a client, so that as many kinds of row as possible are
        // printed.
        TFiltroClientes f;
        f.CdEstado = QStringLiteral("TS");
        f.InStatus = 2;
        f.CidadeSemCliente = true;
        TFiltroIBGE ibge;
        ibge.NrDias = 30;
        ibge.CidadesPopulacao = true;
        ibge.FiltrarCidades = true;
        ibge.CdEstado = QStringLiteral("TS");
        // The lambdas refer to the two filters above, which must therefore outlive the loop, and
        // each builds its report anew.
        const std::pair<QString, std::function<void()>> casos[] = {
            {QStringLiteral("analitico"), [&] { TRelClientes r; r.Imprimir({QStringLiteral("Estado: TS")}, f, true); }},
            {QStringLiteral("sintetico"), [&] { TRelClientesSintetico r; r.Imprimir({}, f, 0); }},
            {QStringLiteral("sintetico-endereco"), [&] { TRelClientesSintetico r; r.Imprimir({}, f, 1); }},
            {QStringLiteral("ibge"), [&] { TRelClientesIBGE r; r.Imprimir({}, ibge); }},
            {QStringLiteral("aniversariantes"), [&] { TRelAniversariantes r; r.Imprimir(QDate(2026, 12, 28), QDate(2027, 1, 5)); }},
        };
        for (const auto &[nome, imprime] : casos) {
            // Remembers where the failures of this report will start in the shared list.
            const qsizetype antes = m_falhasPagina.size();
            const QString texto = Imprime(imprime, nome + QStringLiteral("-cheio"));
            // The long text must appear and the old short names must be gone, which together prove
            // that the print used the widened rows.
            QVERIFY2(texto.contains(QStringLiteral("MAGAZINE WALMOR")), qPrintable(nome + QLatin1Char('\n') + texto));
            QVERIFY2(!texto.contains(QStringLiteral("LOJA A LTDA")) && !texto.contains(QStringLiteral("FIRMA CINCO")),
                     qPrintable(nome + QLatin1Char('\n') + texto));
            // The report's name is inserted just before its own failures and after those of
            // earlier reports, so the list shown by cleanup is divided by report.
            if (m_falhasPagina.size() > antes)
                m_falhasPagina.insert(antes, QStringLiteral("-- ") + nome);
        }
    }
};

// Supplies main with the application object that the windows and the clipboard need, then runs the
// slots.
QTEST_MAIN(TestRelClientes)
#include "tst_RelClientes.moc"
