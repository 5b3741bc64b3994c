// The orders data module on a real database: defaults and checks of the
// header and items, totals and discounts, installments and commissions,
// business numbers (also from two workstations at once) and the order
// procedures' effects on small fixtures.

#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UContaPedido.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {
// DeTexto() hands back an optional result that is dereferenced here without a test, so the text
// must be a well-formed amount with a decimal point, such as "16.6667". Meant for literals in the
// tests.
Moeda M(const char *t) { return *Moeda::DeTexto(QString::fromLatin1(t)); }
// Puts the Moeda itself inside the QVariant, so that SQL parameters and field assignments receive
// the exact decimal instead of text or a double.
QVariant VM(const char *t) { return QVariant::fromValue(M(t)); }
// The time is midnight, the very start of the day. A test that needs a whole last day, such as
// ListaPedidos, builds its own end at 23:59:59.
QDateTime D(int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

// Firms 1 (commission paid per installment) and 2 (settled at once), agents
// 1 and 2, clients 1 and 2, products 1..3 of firm 1, terms 1 (3 x 30/30),
// 2 (entry + 3, 30 days), 3 (12 x 30/30).
void CriaCadastros()
{
    // Runs once for the whole test run, and cleanup() leaves these tables alone. A test that
    // changes one of these rows must put it back, as IncluiItensDoGrupo does with product 3. The
    // 10 % IPI of product 1 against 0 on the other two is what makes totals with and without IPI
    // differ: 1,000.00 of product 1 gives 1,100.00.
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InPagtoComissao) VALUES"
        " (1, 'Firma Um', 'Um', 1), (2, 'Firma Dois', 'Dois', 0);"
        "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, PcComissao, InStatus) VALUES"
        " (1, 'Vendedor Um', 'V1', 25, 1), (2, 'Vendedor Dois', 'V2', 30, 1);"
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia) VALUES (1, 'Cliente Um', 'C1'), (2, 'Cliente Dois', 'C2');"
        "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, PcIpi, InStatus) VALUES"
        " (1, 'Produto Um', 'A1', 1, 100, 10, 1), (2, 'Produto Dois', 'A2', 1, 50, 0, 1), (3, 'Produto Tres', 'A3', 1, 20, 0, 1);"
        "INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias) VALUES"
        " (1, '30/60/90', 0, 3, 30, 30), (2, 'Entrada + 3', 1, 4, 10, 30), (3, '12 vezes', 0, 12, 30, 30);"
        "INSERT INTO Grades (CdGrade) VALUES (1);"
        "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (1, 1, 'P'), (1, 2, 'M');"));
}

// An order row written directly: key, firm, agent, client, status, date.
void InserePedido(int cd, int firma = 1, int vendedor = 1, int cliente = 1, int status = 1,
                  const QDateTime &data = D(2026, 3, 1))
{
    // Goes round the data module, so no default, check or number is applied: NrPedido stays unset
    // and the key is the caller's choice. The one date is bound to proposal, closing and delivery
    // alike, so a test that must tell these dates apart writes its own INSERT, as Numeracao and
    // ListaPedidos do.
    Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus,"
                           " DtProposta, DtFechamento, DtEntrega) VALUES (:c, :f, :r, :cl, :s, :d, :d, :d)"),
            {{"c", cd}, {"f", firma}, {"r", vendedor}, {"cl", cliente}, {"s", status}, {"d", data}});
}

// The price comes from the caller and not from the product, and the two discounts are percentages.
// A `bonus` of 1 marks a bonus item, which the order's value leaves out.
void InsereItem(int pedido, int item, int produto, const char *qt, const char *vl, int bonus = 0,
                const char *d1 = "0", const char *d2 = "0")
{
    // IPI and the firm's product code are copied from Produtos through the SELECT. A product key
    // that does not exist therefore selects nothing and inserts no item, without an SQL error.
    Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao,"
                           " PcDesconto, PcDesconto2, PcIpi, NrProdutoFornecedor)"
                           " SELECT :p, :i, :pr, :q, :v, :b, :d1, :d2, PcIpi, NrProdutoFornecedor FROM Produtos"
                           " WHERE CdProduto = :pr"),
            {{"p", pedido}, {"i", item}, {"pr", produto}, {"q", VM(qt)}, {"v", VM(vl)}, {"b", bonus},
             {"d1", VM(d1)}, {"d2", VM(d2)}});
}

// toInt() turns NULL into 0, so a test that has to see a NULL uses ValorUnico() directly, as
// CopiaPedido does for NrPedido.
int Conta(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toInt(); }

// Another workstation: saves `n` orders of firm 1 in 2026 with numbering on.
int Trabalhador(int argc, char **argv)
{
    // Runs in a child process started by NumeroConferidoAoGravar or NumerosSimultaneos. Argument 1
    // is the name of the test database and argument 2 the number of orders to save; the parent
    // learns the outcome from the exit code.
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    TLogin login;
    const TParametrosConexao p = TBancoTeste::ParametrosDe(a.value(1));
    // The lambda keeps its own copy of the parameters, so it does not depend on the life of the
    // local `p`. It has to be in place before anything below uses the connection.
    login.ADOConexao.DefineGancho([p] { return p; });
    try {
        // The next line works through the global DMParametros, so the parameters object has to be
        // built first.
        new TDMParametros(&login);
        // The switch belongs to this process: what the parent's test sets in its own DMParametros
        // does not reach here.
        DMParametros->InNumeracaoPropPed = 1;
        TDMPedidos dm;
        // Key 0 stands for no existing order; the rows are then appended to the opened table.
        dm.CdPedidoAtual = 0;
        dm.AbrePedido();
        for (int i = 0; i < a.value(2).toInt(); ++i) {
            dm.TabPedidos->Append();
            dm.TabPedidos->FieldByName("CdCliente") = 1;
            dm.TabPedidos->FieldByName("CdFornecedor") = 1;
            dm.TabPedidos->FieldByName("CdRepresentante") = 1;
            dm.TabPedidos->FieldByName("InStatus") = 1;
            dm.TabPedidos->FieldByName("DtFechamento") = D(2026, 5, 5);
            // Firm, status and closing date are filled in before this call because the number
            // depends on them: the sequence runs per firm and per year of the date. The number
            // drawn here is provisional, since Post() checks it again against what other
            // workstations have saved meanwhile.
            dm.ProximoNrPedido();
            dm.TabPedidos->Post();
        }
    } catch (const std::exception &e) {
        // The text goes to the error stream for whoever reads the test log, and the 1 makes the
        // parent's exitCode() comparison fail.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
} // namespace

// Qt Test runs the private slots in order, calling init() and cleanup() around each test and each
// row of its _data slot. One database session serves the whole run, while the data module is new
// for each row and the order tables are emptied afterwards, so tests can reuse keys such as order
// 1. The usual path is to write a fixture with SQL, act through the module, then compare both the
// module's fields and the stored rows.
class TestPedidos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages raised since init(), in order. Tests use it to prove which question
    // was asked, or that none was.
    QStringList m_mensagens;
    // The answer given to a question: true for Yes, false for No. init() sets it back to true.
    bool m_resposta = true;
    // Owned here: created in init() and deleted in cleanup(), so DM() may be used only while a
    // test is running.
    TDMPedidos *m_dm = nullptr;

    TDMPedidos &DM() { return *m_dm; }
    // Opens order `cd` in the module, in edit.
    TDataSet &Edita(int cd)
    {
        // The key goes in first because AbrePedido() opens the order that CdPedidoAtual names. The
        // reference returned is the module's own table and not a copy, so opening a second order
        // changes what an earlier reference shows.
        DM().CdPedidoAtual = cd;
        DM().AbrePedido();
        DM().TabPedidos->Edit();
        return *DM().TabPedidos;
    }

private slots:
    void initTestCase()
    {
        // The session comes first: the registers below are inserted through it.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("pedidos"));
        // Replaces the message windows, which would otherwise wait for a user. m_resposta is read
        // when the message arrives, so a test may set it at any point before the call that asks.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        CriaCadastros();
    }
    void cleanupTestCase()
    {
        // The script holds `this`, so it is taken out before the session and the test object go
        // away.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
        // DMParametros outlives a test. A failed comparison returns from the test at once,
        // skipping whatever follows, so the switch is set at the start of the next test and not
        // left to the end of the last one.
        DMParametros->InNumeracaoPropPed = 0;
        // A fresh module carries over no open table, filter, remembered discount or last colour
        // from the test before.
        m_dm = new TDMPedidos();
    }
    void cleanup()
    {
        // The module goes before its rows do, so no table is still open on orders that are being
        // deleted.
        delete m_dm;
        m_dm = nullptr;
        // Dependants are deleted before what they hang on: delivery installments, then deliveries,
        // then items, and the orders last. The numbering tests also count on Pedidos being empty,
        // since they expect sequences starting at 1. A new table that refers to orders needs its
        // DELETE ahead of the one for Pedidos.
        ExecutaVarios(QStringLiteral("DELETE FROM ParcelasEntrega; DELETE FROM EntregasItensped; DELETE FROM GradePedido;"
                                     "DELETE FROM PedidosComissoes; DELETE FROM Parcpedi; DELETE FROM Itensped;"
                                     "DELETE FROM Pedaux; DELETE FROM Pedidos;"));
    }

    // ---- arithmetic without the database

    void Aritmetica_data()
    {
        // Each row is a x b / c rounded to `casas` places.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("10% de 1000") << "1000" << "10" << "100" << 4 << "100";
        // 150 x 100 / 900 = 16.66666..., which four places round up to 16.6667. DescontoPorValor
        // meets the same sum.
        QTest::newRow("150 sobre 900 em %") << "150" << "100" << "900" << 4 << "16.6667";
        // 33.33 three times makes 99.99. The missing cent is not this function's concern; the
        // installment code puts it on the last installment.
        QTest::newRow("100 em 3 parcelas") << "100" << "1" << "3" << 2 << "33.33";
        // Halves round away from zero, so 0.005 becomes 0.01 and, in the next row, -0.005 becomes
        // -0.01.
        QTest::newRow("meio centavo sobe") << "0.005" << "1" << "1" << 2 << "0.01";
        QTest::newRow("negativo meio centavo") << "-0.005" << "1" << "1" << 2 << "-0.01";
        QTest::newRow("3% de 1000") << "3" << "1000" << "100" << 2 << "30";
        QTest::newRow("40% de 30") << "40" << "30" << "100" << 2 << "12";
        // 0.4951 x 0.01 = 0.004951, which is 0.00 in cents. Rounding to four places first would
        // give 0.0050 and then 0.01, so the row fails if the product is rounded on the way.
        QTest::newRow("arredonda uma vez") << "0.4951" << "0.01" << "1" << 2 << "0";
    }
    void Aritmetica()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        // The values are compared as Moeda, so the expected text needs no trailing zeros.
        QCOMPARE(MultiplicaDivide(*Moeda::DeTexto(a), *Moeda::DeTexto(b), *Moeda::DeTexto(c), casas),
                 *Moeda::DeTexto(esperado));
    }

    void LiquidoItem_data()
    {
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QStringList>("descontos");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("liquido");
        QTest::addColumn<QString>("total");
        QTest::newRow("sem desconto") << "10" << QStringList{"0", "0", "0", "0", "0"} << "3" << "10" << "30";
        // The second 10 % applies to what the first left: 1,000 gives 900 and then 810, not the
        // 800 of a single 20 %.
        QTest::newRow("10 e 10 em cascata") << "1000" << QStringList{"10", "10", "0", "0", "0"} << "1" << "810" << "810";
        // A negative percentage counts as no discount and does not raise the price.
        QTest::newRow("negativo ignorado") << "100" << QStringList{"-10", "0", "0", "0", "0"} << "1" << "100" << "100";
        // 10 less 3.3333 % is 9.66667, kept as 9.6667 in four places. Seven of them make 67.6669,
        // and the total is rounded to cents: 67.67.
        QTest::newRow("quatro casas") << "10" << QStringList{"3.3333", "0", "0", "0", "0"} << "7" << "9.6667"
                                      << "67.67";
        // 200 x 0.95 five times over is 154.7561875, kept as 154.7562. Twice that is 309.5124, or
        // 309.51 in cents.
        QTest::newRow("cinco descontos") << "200" << QStringList{"5", "5", "5", "5", "5"} << "2" << "154.7562"
                                         << "309.51";
    }
    void LiquidoItem()
    {
        QFETCH(QString, preco);
        QFETCH(QStringList, descontos);
        QFETCH(QString, qt);
        QFETCH(QString, liquido);
        QFETCH(QString, total);
        // Exactly five discounts are read, so each row's list must hold five entries, zeros
        // included.
        std::array<Moeda, 5> d{};
        for (int i = 0; i < 5; ++i)
            d[size_t(i)] = *Moeda::DeTexto(descontos[i]);
        // The net unit price, already rounded to four places, is what goes into TotalItem(). The
        // total is thus quantity times the rounded price, and not a separate calculation from the
        // gross one.
        const Moeda l = TDMPedidos::ValorLiquidoItem(*Moeda::DeTexto(preco), d);
        QCOMPARE(l.ParaTexto(), liquido);
        QCOMPARE(TDMPedidos::TotalItem(l, *Moeda::DeTexto(qt)).ParaTexto(), total);
    }

    // ---- header

    // New row: the defaults of the login and the configuration; the key is
    // drawn again at the first save.
    void NovoPedido()
    {
        // The configured agent is 2 and the login's agent is 1, and the new row must show 1: the
        // login's own agent goes before the configured default. For the firm the configured 2 is
        // used.
        DMParametros->CdFornecedorPadrao = 2;
        DMParametros->CdRepresentantePadrao = 2;
        Login->CdRepresentante = 1;
        DM().CdPedidoAtual = 0;
        DM().AbrePedido();
        TDataSet &p = *DM().TabPedidos;
        p.Append();
        // Only a provisional key: the row is not stored yet, so another workstation can still take
        // the same one.
        const int chaveAberta = p.FieldByName("CdPedido").AsInteger();
        QCOMPARE(p.FieldByName("CdFornecedor").AsInteger(), 2);
        QCOMPARE(p.FieldByName("CdRepresentante").AsInteger(), 1);
        QCOMPARE(p.FieldByName("InFreteRed").AsInteger(), 1);
        QCOMPARE(p.FieldByName("PcFaturamento").AsMoeda(), Moeda(100));
        QCOMPARE(p.FieldByName("CdMovimentacao").AsInteger(), 1);
        QCOMPARE(p.FieldByName("InConfirmacao").AsInteger(), 1);
        // Another workstation saves first.
        InserePedido(chaveAberta);
        // The client is the one required field that the defaults leave empty.
        p.FieldByName("CdCliente") = 1;
        p.Post();
        // The key shown on screen was taken meanwhile, so Post() moves to the next: if the row
        // opened as 1 and another order 1 was saved, it is stored as 2. CdPedidoAtual has to
        // follow, or later calls would work on the other workstation's order.
        QCOMPARE(p.FieldByName("CdPedido").AsInteger(), chaveAberta + 1);
        QCOMPARE(DM().CdPedidoAtual, chaveAberta + 1);
        QCOMPARE(p.FieldByName("DsFornecedor").AsString(), QStringLiteral("Firma Dois"));
        // init() does not reset these three values, so they are put back for the tests that
        // follow.
        Login->CdRepresentante = 0;
        DMParametros->CdFornecedorPadrao = 0;
        DMParametros->CdRepresentantePadrao = 0;
    }

    void ChecagensCabecalho_data()
    {
        // Each row changes one field of a valid order. An empty `foco` means the save must go
        // through; otherwise `foco` is the field that the error has to name.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem cliente") << "CdCliente" << QVariant() << "CdCliente" << "Cliente não informado(a) !";
        // A typed client name without a client code is accepted, so the missing-client check looks
        // at both fields.
        QTest::newRow("prospecto") << "DsCliente" << QVariant("Prospecto") << "" << "";
        QTest::newRow("sem firma") << "CdFornecedor" << QVariant() << "CdFornecedor"
                                   << "Representada/Fornecedor não informado(a) !";
        QTest::newRow("sem vendedor") << "CdRepresentante" << QVariant() << "CdRepresentante"
                                      << "Representante/Vendedor não informado(a) !";
        // The limit is tested from both sides: 365 days ahead is refused and 364 still passes. The
        // dates are worked out from today, so the rows do not age. An empty QTime becomes
        // midnight.
        QTest::newRow("hoje + 365") << "DtFechamento" << QVariant(QDateTime(QDate::currentDate().addDays(365), QTime()))
                                    << "DtFechamento" << "Data incorreta (futuro) !";
        QTest::newRow("hoje + 364") << "DtFechamento" << QVariant(QDateTime(QDate::currentDate().addDays(364), QTime()))
                                    << "" << "";
        QTest::newRow("desconto negativo") << "PcDesconto3" << VM("-1") << "PcDesconto3"
                                           << "Desconto não pode ser negativo !";
    }
    void ChecagensCabecalho()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, foco);
        QFETCH(QString, mensagem);
        InserePedido(1);
        TDataSet &p = Edita(1);
        // InserePedido() gave the order client 1; it has to be cleared, or the row would not show
        // that a name alone is enough.
        if (campo == QLatin1String("DsCliente"))
            p.FieldByName("CdCliente").Clear();
        // An empty QVariant leaves the field null, which is how the missing-value rows are made.
        p.FieldByName(campo) = valor;
        if (foco.isEmpty()) {
            p.Post();
            QCOMPARE(p.State(), TEstadoDataSet::dsBrowse);
            return;
        }
        // QFAIL returns from the test and does not throw, so a save that goes through by mistake
        // does not end in the catch below.
        try {
            p.Post();
            QFAIL("gravou");
        } catch (const EErroValidacao &e) {
            QCOMPARE(e.Campo(), foco);
            QCOMPARE(e.Mensagem(), mensagem);
        }
        // A refused save must leave the row in edit with what was typed, so that the user can
        // correct the field and save again.
        QCOMPARE(p.State(), TEstadoDataSet::dsEdit);
    }

    // ---- totals and discounts

    // 10 % + 10 % on 1,000.00: 100.00, 90.00 and 810.00; a null surcharge
    // counts as 0 and VlDescontos holds the sum.
    void DescontosDoPedido()
    {
        // The base is 10 x 100 = 1,000.00. The bonus item would add 5 x 80 = 400.00 if it were
        // counted, so a slip there shows in each figure below.
        InserePedido(1);
        InsereItem(1, 1, 1, "10", "100");
        InsereItem(1, 2, 2, "5", "80", 1);  // bonus: outside the value
        TDataSet &p = Edita(1);
        p.FieldByName("PcDesconto") = VM("10");
        p.FieldByName("PcDesconto2") = VM("10");
        p.Post();
        QCOMPARE(p.FieldByName("VlDesconto").AsMoeda(), M("100"));
        QCOMPARE(p.FieldByName("VlDesconto2").AsMoeda(), M("90"));
        // A discount that never had a percentage keeps a null value, unlike the one cleared
        // further down, which goes back to 0.
        QVERIFY(p.FieldByName("VlDesconto3").IsNull());
        QCOMPARE(p.FieldByName("VlDescontos").AsMoeda(), M("190"));
        QCOMPARE(p.FieldByName("VlLiquido").AsMoeda(), M("810"));
        Moeda qt, semIpi, comIpi;
        DM().ValoresTotais(qt, semIpi, comIpi);
        QCOMPARE(qt, M("10"));
        QCOMPARE(semIpi, M("810"));
        // The discounts come off once, in full, after IPI is added to the gross value: the IPI
        // itself is not reduced by them.
        QCOMPARE(comIpi, M("910"));  // 1,100.00 with IPI less 190.00

        // A percentage cleared: its value goes back to 0 at the next save.
        p.Edit();
        p.FieldByName("PcDesconto2").Clear();
        p.FieldByName("VlAcrescimo") = VM("5");
        p.Post();
        QCOMPARE(p.FieldByName("VlDesconto2").AsMoeda(), Moeda());
        // A stored 0 is expected here, not null: the earlier 90.00 has to be overwritten.
        QVERIFY(!p.FieldByName("VlDesconto2").IsNull());
        // 1,000 less 100 plus the surcharge of 5. The second discount no longer takes part.
        QCOMPARE(p.FieldByName("VlLiquido").AsMoeda(), M("905"));
    }

    // A value of 150.00 typed after a first discount of 100.00 on 1,000.00
    // becomes 16.6667 %; on an order without value nothing changes.
    void DescontoPorValor()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "10", "100");
        TDataSet &p = Edita(1);
        p.FieldByName("VlDesconto") = VM("100");
        p.FieldByName("VlDesconto2") = VM("150");
        // Each value is turned into a percentage of what the discounts before it left: 100 of
        // 1,000 is 10 %, and then 150 of the remaining 900 is 16.6667 %. Measured on the full
        // 1,000 it would be 15 %.
        DM().DescontosPorValor();
        QCOMPARE(p.FieldByName("PcDesconto").AsMoeda(), M("10"));
        QCOMPARE(p.FieldByName("PcDesconto2").AsMoeda(), M("16.6667"));
        // `p` and the `z` below stand for the same module table, so the unsaved edit is dropped
        // before order 2 is opened in it.
        p.Cancel();

        InserePedido(2);
        // Order 2 has no items, so its value is 0 and a typed 50.00 cannot be expressed as a
        // percentage.
        TDataSet &z = Edita(2);
        z.FieldByName("PcDesconto") = VM("5");
        z.FieldByName("VlDesconto") = VM("50");
        try {
            DM().DescontosPorValor();
            QFAIL("converteu sobre base zero");
        } catch (const EErroValidacao &e) {
            QCOMPARE(e.Mensagem(), TDMPedidos::MsgDescontoSemBase);
            QCOMPARE(e.Campo(), QStringLiteral("VlDesconto"));
        }
        // The percentage is still the 5 given before: the refusal comes before any field is
        // changed.
        QCOMPARE(z.FieldByName("PcDesconto").AsMoeda(), M("5"));
    }

    // An item whose product is gone and bonus items stay outside the value;
    // the commission average weighs every item.
    void TotaisEComissaoMedia()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "10", "100");  // 1,000.00, item commission 2 %
        InsereItem(1, 2, 2, "10", "50", 1);  // bonus 500.00 at the order's 4 %
        // Item 1 now has a commission of its own, while item 2 has none and falls back to the
        // percentage of the order.
        Executa(QStringLiteral("UPDATE Itensped SET PcComissao = 2 WHERE CdPedido = 1 AND CdItem = 1"));
        TDataSet &p = Edita(1);
        p.FieldByName("PcComissao") = VM("4");
        Moeda qt, ipi;
        // Quantity and value leave out the bonus, though the average commission just below does
        // weigh it.
        QCOMPARE(DM().TotalizaPedido(qt, ipi), M("1000"));
        QCOMPARE(ipi, M("1100"));
        Moeda media;
        QVERIFY(DM().MediaComissao(media));
        QCOMPARE(media, M("2.6667"));  // (20 + 20) / 1,500 x 100
        // MediaComissao() also writes its result into the order row in edit, besides returning it.
        QCOMPARE(p.FieldByName("PcComissao").AsMoeda(), M("2.6667"));
        // The window's one pass gives the same figures.
        p.FieldByName("PcComissao") = VM("4");
        // The 4 is put back first because item 2 takes its rate from the order. With 2.6667 left
        // there the second pass would give (20 + 13.33) / 1,500, about 2.2222 %, and not the same
        // figure.
        Moeda q1, sem, com;
        QVariant umaVez;
        // Totals and average come back from one call, the average as a QVariant so that it can
        // also say there is none. GravaMediaComissao() then puts it in the order as a separate
        // step.
        DM().TotaisEComissao(q1, sem, com, umaVez);
        QCOMPARE(q1, M("10"));
        QCOMPARE(sem, M("1000"));
        QCOMPARE(com, M("1100"));
        QCOMPARE(Moeda::DeVariant(umaVez), M("2.6667"));
        QVERIFY(DM().GravaMediaComissao(umaVez, media));
        QCOMPARE(p.FieldByName("PcComissao").AsMoeda(), M("2.6667"));
        p.Cancel();

        InserePedido(2);
        TDataSet &s = Edita(2);
        // Neither the order nor its item has a commission now, so there is nothing to average.
        // That must come out as false and a null, not as a commission of 0 %.
        s.FieldByName("PcComissao").Clear();
        InsereItem(2, 1, 1, "1", "10");
        QVERIFY(!DM().MediaComissao(media));
        QVERIFY(s.FieldByName("PcComissao").IsNull());
        Moeda q2, sem2, com2;
        QVariant nenhuma;
        DM().TotaisEComissao(q2, sem2, com2, nenhuma);
        QVERIFY(nenhuma.isNull());
        // With no average to write the answer is false, the same as MediaComissao() gives.
        QVERIFY(!DM().GravaMediaComissao(nenhuma, media));
        QCOMPARE(sem2, M("10"));
    }

    // The item amounts the server keeps for the totals follow every write
    // of the item: the five discounts and IPI, an edit through the item
    // table, an item written from a copy of another's whole record (those
    // amounts included) and a copied order.
    void TotaisSeguemOsItens()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "4", "25", 0, "10", "0");  // 100.00
        InsereItem(1, 2, 2, "3", "10", 0, "50");       // 30.00
        // The two updates leave one discount and one IPI null on purpose: a null has to count as 0
        // and must not turn the whole amount into null.
        Executa(QStringLiteral("UPDATE Itensped SET PcDesconto3 = 5, PcDesconto4 = NULL, PcDesconto5 = 20,"
                               " PcIpi = 10 WHERE CdPedido = 1 AND CdItem = 1"));
        Executa(QStringLiteral("UPDATE Itensped SET PcIpi = NULL WHERE CdPedido = 1 AND CdItem = 2"));
        // Opens the order again at each call, so the figures reflect what is stored now. The three
        // amounts are returned as one list of texts, so a failure shows quantity, value and value
        // with IPI together.
        const auto totais = [this](int pedido) {
            DM().CdPedidoAtual = pedido;
            DM().AbrePedido();
            Moeda qt, ipi;
            const Moeda v = DM().TotalizaPedido(qt, ipi);
            return QStringList{qt.ParaTexto(4), v.ParaTexto(4), ipi.ParaTexto(4)};
        };
        // Passes the expected amounts through the same ParaTexto(4), so both sides are written
        // alike whatever zeros the literals have.
        const auto esperado = [](const char *qt, const char *v, const char *ipi) {
            return QStringList{M(qt).ParaTexto(4), M(v).ParaTexto(4), M(ipi).ParaTexto(4)};
        };
        // 100 x 0.9 x 0.95 x 0.8 = 68.40 (75.24 with IPI), 30 x 0.5 = 15.00.
        QCOMPARE(totais(1), esperado("7", "83.4", "90.24"));

        DM().CdPedidoAtual = 1;
        DM().AbreItem(1);
        TDataSet &it = *DM().TabItens;
        it.Edit();
        it.FieldByName("QtProduto") = VM("2");
        // 2 x 25 = 50, and 50 x 0.684 = 34.20. With the 15.00 of item 2 the order comes to 49.20,
        // or 52.62 with IPI.
        it.Post();  // 34.20, 37.62 with IPI
        QCOMPARE(totais(1), esperado("5", "49.2", "52.62"));

        // The values of item 2 are read before Insert(), which moves the table to a new, empty
        // row.
        DM().AbreItem(2);
        QVector<QVariant> registro;
        for (int i = 0; i < it.FieldCount(); ++i)
            registro << it.Fields()[i]->Value();
        // Non-calculated fields are copied over, stored amounts among them. The amounts of item 2
        // are for three units and would be wrong for the one unit set below, so the server has to
        // work them out anew and not trust what it is sent.
        it.Insert();
        for (int i = 0; i < it.FieldCount(); ++i)
            if (!it.Fields()[i]->Calculado())
                it.Fields()[i]->SetValue(registro[i]);
        // The copied key would clash with item 2, so a new one is set before saving.
        it.FieldByName("CdItem") = 3;
        it.FieldByName("QtProduto") = VM("1");
        it.Post();  // 10 x 0.5 = 5.00
        QCOMPARE(totais(1), esperado("6", "54.2", "57.62"));

        DM().CdPedidoAtual = 1;
        // The copy is made on the server. Its totals must match those of the source without the
        // items of the copy being opened or saved one by one.
        const int copia = DM().CopiaPedido();
        QCOMPARE(totais(copia), esperado("6", "54.2", "57.62"));
    }

    // ---- items

    void Itens()
    {
        InserePedido(1);
        DM().CdPedidoAtual = 1;
        DM().AbrePedido();
        // Starts with no remembered discounts, so what the second item shows can come only from
        // the first.
        DM().DescontosUltimoItem = {};
        // Item 0 opens the table with no existing item, ready for Append().
        DM().AbreItem(0);
        TDataSet &i = *DM().TabItens;
        i.Append();
        QCOMPARE(i.FieldByName("QtProduto").AsMoeda(), Moeda(1));
        i.FieldByName("CdProduto") = 1;
        i.FieldByName("VlProduto") = VM("100");
        i.FieldByName("PcDesconto") = VM("10");
        i.FieldByName("PcDesconto2") = VM("5");
        // A commission as small as 0.005 is treated as not given and stored as null, which then
        // lets the item follow the order's rate.
        i.FieldByName("PcComissao") = VM("0.005");
        i.Post();
        QCOMPARE(i.FieldByName("CdItem").AsInteger(), 1);
        QVERIFY(i.FieldByName("PcComissao").IsNull());
        // 100 x 0.90 x 0.95 = 85.50.
        QCOMPARE(i.FieldByName("VlProdutoLiquido").AsMoeda(), M("85.5"));
        QCOMPARE(i.FieldByName("DsProduto").AsString(), QStringLiteral("Produto Um"));
        // The next item starts with the discounts of the last one.
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto) VALUES (1, 10, 2, 1)"));
        // The row inserted above with key 10 leaves a gap after item 1. The next item must be 11,
        // the highest key plus one; counting the items would give 3.
        i.Append();
        QCOMPARE(i.FieldByName("PcDesconto2").AsMoeda(), M("5"));
        i.FieldByName("CdProduto") = 2;
        i.Post();
        QCOMPARE(i.FieldByName("CdItem").AsInteger(), 11);
        // Missing product or quantity, and a negative discount, are refused.
        const struct {
            // One case per refusal: the field to spoil, the value to put in it, and then the field
            // and message the error must carry.
            const char *Campo;
            QVariant Valor;
            const char *Foco, *Mensagem;
        } casos[] = {
            {"CdProduto", QVariant(), "CdProduto", "Produto não informado(a) !"},
            {"QtProduto", VM("0"), "QtProduto", "Quantidade não informado(a) !"},
            {"PcDesconto4", VM("-2"), "PcDesconto4", "Desconto não pode ser negativo !"},
        };
        for (const auto &c : casos) {
            // Each case starts from a valid row, with product 2 and the default quantity of 1, so
            // the spoiled field is the one reason for the refusal. In the first case the product
            // itself is overwritten with null.
            i.Append();
            i.FieldByName("CdProduto") = 2;
            i.FieldByName(QLatin1String(c.Campo)) = c.Valor;
            try {
                i.Post();
                QFAIL(c.Campo);
            } catch (const EErroValidacao &e) {
                QCOMPARE(e.Campo(), QLatin1String(c.Foco));
                // The messages have accented letters, so they are read as UTF-8, while the plain
                // field names can do with Latin-1.
                QCOMPARE(e.Mensagem(), QString::fromUtf8(c.Mensagem));
            }
            // The refused row is still open in the table; it is dropped so that the next Append()
            // starts clean.
            i.Cancel();
        }
    }

    // A size-grid row without colour is stored with an empty colour (part
    // of the key); the colour of the last row is offered to the next.
    void GradeDoItem()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "3", "10");
        DM().CdPedidoAtual = 1;
        DM().AbreItem(1);
        // Zeros and an empty colour open the grid of item 1 without pointing at an existing row.
        DM().AbreGrade(1, 0, 0, QString());
        TDataSet &g = *DM().TabGradePedido;
        g.Append();
        g.FieldByName("CdGrade") = 1;
        g.FieldByName("CdItemGrade") = 1;
        g.FieldByName("QtProduto") = VM("2");
        g.Post();
        // The comparison with '' does not match a NULL, so the count proves that an empty text was
        // stored.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GradePedido WHERE CdPedido = 1 AND DsCor = ''")), 1);
        // After the save the module points at the grid row just written.
        QCOMPARE(DM().CdItemGradeAtual, 1);
        DM().DsUltimaCor = QStringLiteral("AZUL");
        g.Append();
        QCOMPARE(g.FieldByName("DsCor").AsString(), QStringLiteral("AZUL"));
        // The item key is filled in from the item whose grid is open; the user does not type it.
        QCOMPARE(g.FieldByName("CdItem").AsInteger(), 1);
        g.Cancel();
    }

    // ---- installments and commissions

    void Parcelas_data()
    {
        QTest::addColumn<int>("firma");
        QTest::addColumn<QVariant>("condicao");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QVariant>("entrada");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QList<QDate>>("vencimentos");
        // 100.00 in three gives 33.33 twice, and the last installment takes the rest, 33.34. The
        // due dates count days, not months: 30, 60 and 90 days after 1 March are 31 March, 30
        // April and 30 May.
        QTest::newRow("3x sem entrada, 100.00")
            << 1 << QVariant(1) << "100" << QVariant() << QStringList{"33.33", "33.33", "33.34"}
            << QList<QDate>{{2026, 3, 31}, {2026, 4, 30}, {2026, 5, 30}};
        // The entry of 250.00 is installment 1, due on its own date, 5 March. The other 750.00 is
        // split in three, each 30 days after the one before, counted from the entry date: 4 April,
        // 4 May and 3 June. The term's 10 days to the first installment play no part in these
        // dates.
        QTest::newRow("entrada + 3")
            << 1 << QVariant(2) << "1000" << VM("250") << QStringList{"250", "250", "250", "250"}
            << QList<QDate>{{2026, 3, 5}, {2026, 4, 4}, {2026, 5, 4}, {2026, 6, 3}};
        // Firm 2 settles at once, so the three installments of term 1 are set aside and the whole
        // value falls due on the base date.
        QTest::newRow("firma que liquida de uma vez") << 2 << QVariant(1) << "100" << QVariant() << QStringList{"100"}
                                                      << QList<QDate>{{2026, 3, 1}};
        // Without a term the result is the same single installment on the base date.
        QTest::newRow("sem condição") << 1 << QVariant() << "100" << QVariant() << QStringList{"100"}
                                      << QList<QDate>{{2026, 3, 1}};
        // 90.00 divides evenly, so no remainder falls on the last installment.
        QTest::newRow("fim de fevereiro") << 1 << QVariant(1) << "90" << QVariant() << QStringList{"30", "30", "30"}
                                          << QList<QDate>{{2026, 3, 31}, {2026, 4, 30}, {2026, 5, 30}};
    }
    void Parcelas()
    {
        QFETCH(int, firma);
        QFETCH(QVariant, condicao);
        QFETCH(QString, preco);
        QFETCH(QVariant, entrada);
        QFETCH(QStringList, valores);
        QFETCH(QList<QDate>, vencimentos);
        InserePedido(1, firma);
        // Product 3 has no IPI and the quantity is 1, so the order's value is exactly `preco`. The
        // temporary byte array lives until the call ends, long enough for the pointer taken from
        // it.
        InsereItem(1, 1, 3, "1", preco.toLatin1().constData());
        TDataSet &p = Edita(1);
        p.FieldByName("CdCondicao") = condicao;
        p.FieldByName("PcComissao") = VM("3");
        p.FieldByName("PcComissao2") = VM("40");
        p.FieldByName("DtParcelamento") = D(2026, 3, 1);
        p.FieldByName("VlEntrada") = entrada;
        // The entry date is filled in only for the row that has an entry value.
        p.FieldByName("DtEntrada") = entrada.isValid() ? QVariant(D(2026, 3, 5)) : QVariant();
        // The order is saved before the installments are generated from it.
        p.Post();
        DM().GeraParcelas();
        TDataSet &t = *DM().TabParcelas;
        QCOMPARE(t.RecordCount(), valores.size());
        Moeda soma;
        for (int k = 0; k < valores.size(); ++k) {
            // Record numbers start at 1, like the installment keys, hence k + 1.
            t.SetRecNo(k + 1);
            QCOMPARE(t.FieldByName("CdParcela").AsInteger(), k + 1);
            QCOMPARE(t.FieldByName("VlParcela").AsMoeda().ParaTexto(), valores[k]);
            QCOMPARE(t.FieldByName("DtVencimento").AsDate(), vencimentos[k]);
            QCOMPARE(t.FieldByName("NrDocumento").AsString(), QStringLiteral("1/%1").arg(k + 1));
            QCOMPARE(t.FieldByName("DtEmissao").AsDate(), QDate(2026, 3, 1));
            // Two roundings in a row are expected: the commission to cents, then the agent's share
            // of that rounded commission. For 33.33 it is 0.9999, so 1.00, and then 40 % of 1.00 =
            // 0.40.
            const Moeda com = Arredonda(t.FieldByName("VlParcela").AsMoeda() * M("0.03"), 2);
            QCOMPARE(t.FieldByName("VlComissao").AsMoeda(), com);
            QCOMPARE(t.FieldByName("VlComissao2").AsMoeda(), Arredonda(com * M("0.4"), 2));
            soma += t.FieldByName("VlParcela").AsMoeda();
        }
        // Whatever the split, the installments must add up to the order's value to the cent.
        QCOMPARE(soma, M(preco.toLatin1().constData()));
    }

    // 3 % and an agent share of 40 % on an installment of 1,000.00.
    void ComissaoDaParcela()
    {
        // Firm 2 settles at once, so the 1,000.00 stays whole in one installment, and the current
        // record of TabParcelas is that one.
        InserePedido(1, 2);
        InsereItem(1, 1, 1, "10", "100");
        TDataSet &p = Edita(1);
        p.FieldByName("PcComissao") = VM("3");
        p.FieldByName("PcComissao2") = VM("40");
        p.FieldByName("DtParcelamento") = D(2026, 3, 1);
        p.Post();
        DM().GeraParcelas();
        QCOMPARE(DM().TabParcelas->FieldByName("VlComissao").AsMoeda(), M("30"));
        QCOMPARE(DM().TabParcelas->FieldByName("VlComissao2").AsMoeda(), M("12"));
    }

    // Refusals stop before anything is deleted; without a commission the
    // user is asked and No changes nothing.
    void ParcelasRecusadas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem data-base") << "DtParcelamento" << QVariant() << TDMPedidos::MsgDataBase;
        QTest::newRow("sem entrada") << "VlEntrada" << QVariant() << TDMPedidos::MsgValorEntrada;
        QTest::newRow("sem data de entrada") << "DtEntrada" << QVariant() << TDMPedidos::MsgDataEntrada;
        // An empty message marks the case without an exception: the question is asked, the answer
        // is No, and the call simply returns.
        QTest::newRow("sem comissão, Não") << "PcComissao" << QVariant() << QString();
    }
    void ParcelasRecusadas()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensagem);
        InserePedido(1);
        InsereItem(1, 1, 1, "1", "100");
        // The value 7 is a marker. The generation would not produce it for this order, so finding
        // it at the end proves that the old installment was not touched.
        Executa(QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela) VALUES (1, 1, 7)"));
        TDataSet &p = Edita(1);
        // Term 2 has an entry, which brings the checks on entry value and entry date into play.
        // The order is complete at this point, and the row then spoils one field.
        p.FieldByName("CdCondicao") = 2;
        p.FieldByName("PcComissao") = VM("3");
        p.FieldByName("DtParcelamento") = D(2026, 3, 1);
        p.FieldByName("VlEntrada") = VM("10");
        p.FieldByName("DtEntrada") = D(2026, 3, 1);
        p.FieldByName(campo) = valor;
        p.Post();
        // Counts only for the commission case; the refusals in the other rows leave no question to
        // answer.
        m_resposta = false;
        try {
            DM().GeraParcelas();
            // Reached only when nothing was thrown. A row that expects a message fails here, since
            // its `mensagem` is not empty.
            QVERIFY(mensagem.isEmpty());
            QCOMPARE(m_mensagens, QStringList{TDMPedidos::MsgSemComissao});
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), mensagem);
        }
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 1 AND VlParcela = 7")), 1);
    }

    // A failure inside the generation leaves the old installments as they were.
    void ParcelasTudoOuNada()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "1", "100");
        TDataSet &p = Edita(1);
        p.FieldByName("CdCondicao") = 1;
        p.FieldByName("PcComissao") = VM("3");
        p.FieldByName("DtParcelamento") = D(2026, 3, 1);
        p.Post();
        // Inserted after the order is saved, with a document text that generated installments do
        // not have, so old and new rows can be told apart.
        Executa(QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela, NrDocumento) VALUES"
                               " (1, 1, 60, 'antiga'), (1, 2, 40, 'antiga')"));
        // The hook runs after an installment is written and receives its number. Failing at the
        // second of three strikes when the old rows are already deleted and new ones exist, which
        // is where a rollback is needed.
        DM().AposGravarParcela = [](int cd) {
            if (cd == 2)
                throw EErroBanco(QStringLiteral("falha no meio"));
        };
        QVERIFY_THROWS_EXCEPTION(EErroBanco, DM().GeraParcelas());
        // The open table has to show the old installments again as well, not just the database.
        QCOMPARE(DM().TabParcelas->RecordCount(), 2);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 1 AND NrDocumento = 'antiga'")), 2);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 1")), 2);
        DM().AposGravarParcela = {};
        // With the hook removed the same call goes through, and three new installments take the
        // place of the two old ones.
        DM().GeraParcelas();
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 1")), 3);
    }

    // Installments are deleted only while none is paid, installment or
    // commission: the window refuses on the installments paid, the server on
    // either, and its message reaches the window. Nothing is deleted then.
    void ExcluiParcelas_data()
    {
        // Two installments are stored, so `restantes` is 0 when the deletion is allowed and 2 when
        // it is refused. An empty text stands for a NULL amount.
        QTest::addColumn<QString>("parcelaPaga");
        QTest::addColumn<QString>("comissaoPaga");
        QTest::addColumn<int>("restantes");
        QTest::newRow("nada pago") << "0" << "0" << 0;
        QTest::newRow("nulos") << "" << "" << 0;
        QTest::newRow("parcela paga") << "0.01" << "0" << 2;
        // Even 0.004 counts as paid: the amount is compared as it is, not after rounding to cents.
        QTest::newRow("menos de um centavo") << "0.004" << "" << 2;
        // No installment is paid here, so the refusal has to come from the server.
        QTest::newRow("comissão paga") << "" << "0.5" << 2;
    }
    void ExcluiParcelas()
    {
        QFETCH(QString, parcelaPaga);
        QFETCH(QString, comissaoPaga);
        QFETCH(int, restantes);
        InserePedido(1);
        InsereItem(1, 1, 1, "1", "100");
        // Commission and base date are there for the second half of the test: without them
        // GeraParcelas() would ask or refuse for another reason before reaching the deletion.
        Executa(QStringLiteral("UPDATE Pedidos SET PcComissao = 3, DtParcelamento = '2026-03-01' WHERE CdPedido = 1"));
        // NULLIF turns the empty text into NULL before the cast; casting '' to NUMERIC would be an
        // error. The second installment is unpaid in each row, so the first alone decides.
        Executa(QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela, VlParcelaPaga, VlComissaoPaga)"
                               " VALUES (1, 1, 60, NULLIF(:p, '')::NUMERIC, NULLIF(:c, '')::NUMERIC), (1, 2, 40, 0, 0)"),
                {{"p", parcelaPaga}, {"c", comissaoPaga}});
        Edita(1);
        DM().AbreParcelas();
        // Runs the call and gives back the text of its error, or an empty text when it goes
        // through. Only EErro is caught; any other exception still ends the test.
        const auto mensagem = [](const std::function<void()> &f) {
            try {
                f();
            } catch (const EErro &e) {
                return e.Mensagem();
            }
            return QString();
        };
        // The server's text comes as the server gives it, with its context.
        const auto recusada = [&](const QString &m) {
            // Looks for the message inside the text because the server adds its own context around
            // it. When nothing is paid, no message at all is expected.
            return restantes ? m.contains(TDMPedidos::MsgParcelasPagasExcluir) : m.isEmpty();
        };
        const QString exclusao = mensagem([this] { DM().ExcluiParcelas(); });
        QVERIFY2(recusada(exclusao), qPrintable(exclusao));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 1")), restantes);
        // Refused or done, the table is left open and agrees with the database, so the window can
        // go on using it.
        QVERIFY(DM().TabParcelas->Active());
        QCOMPARE(DM().TabParcelas->RecordCount(), restantes);
        if (!restantes)
            return;
        // Regenerating goes through the same deletion.
        const QString geracao = mensagem([this] { DM().GeraParcelas(); });
        QVERIFY2(recusada(geracao), qPrintable(geracao));
        // The paid installment of 60.00 is still the original one.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 1 AND VlParcela = 60")), 1);
    }

    // The agent's share: the firm-and-agent rule, else its fixed value, else
    // the agent's own.
    void BuscaComissao_data()
    {
        QTest::addColumn<QString>("regra");
        QTest::addColumn<QString>("fixo");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("inFixo");
        // With a rule of 35 and no fixed value, 35 is used and InComissao2 stays 0.
        QTest::newRow("regra") << "35" << "0" << "35" << 0;
        // With the rule at 0 the fixed 12 takes its place, and InComissao2 = 1 records that the
        // value is a fixed one.
        QTest::newRow("fixo") << "0" << "12" << "12" << 1;
        // Two empty texts mean that no ConfigComissao row is inserted, so the 25 given to agent 1
        // in CriaCadastros() is found.
        QTest::newRow("do vendedor") << "" << "" << "25" << 0;
    }
    void BuscaComissao()
    {
        QFETCH(QString, regra);
        QFETCH(QString, fixo);
        QFETCH(QString, esperado);
        QFETCH(int, inFixo);
        if (!regra.isEmpty())
            Executa(QStringLiteral("INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante,"
                                   " PcComissao, PcComissaoFixo) VALUES (1, 1, 1, :a, :b)"),
                    {{"a", regra}, {"b", fixo}});
        InserePedido(1);
        TDataSet &p = Edita(1);
        DM().BuscaComissao();
        // cleanup() does not empty ConfigComissao. The row is removed before the comparisons
        // because a failed one returns at once and would leave the rule for later tests.
        Executa(QStringLiteral("DELETE FROM ConfigComissao"));
        QCOMPARE(p.FieldByName("PcComissao2").AsMoeda().ParaTexto(), esperado);
        QCOMPARE(p.FieldByName("InComissao2").AsInteger(), inFixo);
    }

    // Delivery re-split: by value, by quantity, and refused (nothing
    // changed) when a delivery has no value to split by.
    void ComissaoEntregas()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "10", "100");
        // One delivery of 4 units worth 400.00, with two installments of 200.00, each half of the
        // delivery.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega, VlEntrega)"
            " VALUES (1, 1, '2026-03-10', '12', 4, 400);"
            "INSERT INTO ParcelasEntrega (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento, VlParcela)"
            " VALUES (1, 1, '2026-03-10', '12', '2026-04-10', 200), (1, 1, '2026-03-10', '12', '2026-05-10', 200);"));
        TDataSet &p = Edita(1);
        p.FieldByName("PcComissao") = VM("5");
        // Base 0 takes the commission as a percentage of the value: 5 % of 200 = 10.
        p.FieldByName("InBaseCalculoComissao") = 0;
        DM().AjustaComissaoEntrega();
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ParcelasEntrega WHERE VlComissao = 10 AND PcComissao = 5")), 2);
        // Base 1 takes the same 5 as an amount per unit delivered. The fixture makes both bases
        // give 10 per installment.
        p.FieldByName("InBaseCalculoComissao") = 1;
        DM().AjustaComissaoEntrega();
        // (200 / 400) x 4 units x 5 per unit
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ParcelasEntrega WHERE VlComissao = 10")), 2);
        // The rate changes to 6 so that a partly done re-split would show: both installments must
        // still carry 5 after the refusal.
        p.FieldByName("PcComissao") = VM("6");
        Executa(QStringLiteral("UPDATE EntregasItensped SET VlEntrega = 0"));
        try {
            DM().AjustaComissaoEntrega();
            QFAIL("repartiu por zero");
        } catch (const EErro &e) {
            // The text is the general message followed by the cause, so the user sees what failed
            // and why.
            QCOMPARE(e.Mensagem(), TDMPedidos::MsgErroParcelasEntrega + TDMPedidos::MsgEntregaSemValor);
        }
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ParcelasEntrega WHERE PcComissao = 5")), 2);
    }

    // ---- numbers

    void Numeracao_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("data");
        QTest::addColumn<QString>("esperado");
        // Stored: quote 4/2026 and order 2/2026 of firm 1, a cancelled
        // order 9/2026, a quote 7/2025 dated 31 December.
        QTest::newRow("proposta") << 0 << D(2026, 1, 1) << "5/2026";
        // The highest order of firm 1 in 2026 is the cancelled 9, so the next is 10. A cancelled
        // number is not given out again.
        QTest::newRow("pedido conta cancelados") << 1 << D(2026, 6, 1) << "10/2026";
        // The year of the quote's date sets the sequence: on 31 December 2025 it goes on from 7,
        // whatever was numbered in 2026.
        QTest::newRow("ano anterior") << 0 << D(2025, 12, 31) << "8/2025";
        // No order of 2027 is stored, so the sequence starts again at 1.
        QTest::newRow("primeira do ano") << 1 << D(2027, 1, 1) << "1/2027";
    }
    void Numeracao()
    {
        QFETCH(int, status);
        QFETCH(QDateTime, data);
        QFETCH(QString, esperado);
        // Two rows are there to be ignored: order 2 also carries quote sequence 11 but is no
        // longer a quote, and order 5, with sequence 50, belongs to firm 2. If either counted, the
        // next numbers would be 12 or 51 instead of 5 and 10.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, InStatus, DtProposta, DtFechamento, NrPropostaSeq, NrPedidoSeq)"
            " VALUES (1, 1, 0, '2026-02-01', NULL, 4, NULL), (2, 1, 1, '2026-02-01', '2026-02-01', 11, 2),"
            " (3, 1, 2, '2026-02-01', '2026-03-01', NULL, 9), (4, 1, 0, '2025-12-31', NULL, 7, NULL),"
            " (5, 2, 1, '2026-02-01', '2026-02-01', NULL, 50)"));
        DM().CdPedidoAtual = 0;
        DM().AbrePedido();
        TDataSet &p = *DM().TabPedidos;
        p.Append();
        p.FieldByName("InStatus") = status;
        p.FieldByName("CdCliente") = 1;
        p.FieldByName("CdFornecedor") = 1;
        p.FieldByName("CdRepresentante") = 1;
        // An order takes its year from the closing date and a quote from the proposal date, so
        // each row fills in the date that matters to it.
        p.FieldByName(status ? "DtFechamento" : "DtProposta") = data;
        // init() left numbering off, and in that state neither call may write a number.
        DM().ProximoNrProposta();
        DM().ProximoNrPedido();
        QVERIFY(p.FieldByName("NrProposta").IsNull() && p.FieldByName("NrPedido").IsNull());  // switched off
        DMParametros->InNumeracaoPropPed = 1;
        status ? DM().ProximoNrPedido() : DM().ProximoNrProposta();
        QCOMPARE(p.FieldByName(status ? "NrPedido" : "NrProposta").AsString(), esperado);
        p.Post();
        // Post() checks the number once more. Nobody has taken it meanwhile, so it has to stay the
        // same.
        QCOMPARE(p.FieldByName(status ? "NrPedido" : "NrProposta").AsString(), esperado);
    }

    // A typed sequence keeps its number and takes the order's year.
    void NumeroDigitado()
    {
        // The order closed in 2015, so the expected year can come neither from today's date nor
        // from the default fixture date.
        InserePedido(1, 1, 1, 1, 1, D(2015, 8, 1));
        DMParametros->InNumeracaoPropPed = 1;
        TDataSet &p = Edita(1);
        // Only the sequence is typed; AtualizaNrDigitado() builds the full text "7/2015" from it
        // and the closing date.
        p.FieldByName("NrPedidoSeq") = 7;
        DM().AtualizaNrDigitado();
        QCOMPARE(p.FieldByName("NrPedido").AsString(), QStringLiteral("7/2015"));
    }

    // A number drawn before another workstation saved the same one is drawn
    // again at the save.
    void NumeroConferidoAoGravar()
    {
        DMParametros->InNumeracaoPropPed = 1;
        DM().CdPedidoAtual = 0;
        DM().AbrePedido();
        TDataSet &p = *DM().TabPedidos;
        p.Append();
        for (const char *c : {"CdCliente", "CdFornecedor", "CdRepresentante", "InStatus"})
            p.FieldByName(QLatin1String(c)) = 1;
        p.FieldByName("DtFechamento") = D(2026, 5, 5);
        // Pedidos is empty, so the number offered is 1/2026. It is only shown, not reserved, until
        // the row is saved.
        DM().ProximoNrPedido();
        QCOMPARE(p.FieldByName("NrPedido").AsString(), QStringLiteral("1/2026"));
        // The child process saves one order of the same firm and year, and so takes 1/2026 while
        // this row is still open.
        const auto outra = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), QStringLiteral("1")});
        QVERIFY(outra->waitForFinished(60000));
        QCOMPARE(outra->exitCode(), 0);
        // The save finds sequence 1 in use and draws 2 instead of storing a duplicate or failing.
        p.Post();
        QCOMPARE(p.FieldByName("NrPedido").AsString(), QStringLiteral("2/2026"));
    }

    // Two workstations saving orders of one firm at the same time never get
    // the same number.
    void NumerosSimultaneos()
    {
        const int n = 25;
        // Both processes are started before either is waited for, so their saves can overlap.
        const auto a = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), QString::number(n)});
        const auto b = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), QString::number(n)});
        QVERIFY(a->waitForFinished(120000));
        QVERIFY(b->waitForFinished(120000));
        QCOMPARE(a->exitCode(), 0);
        QCOMPARE(b->exitCode(), 0);
        // The three counts work together: all 50 orders were saved, their 50 sequences differ, and
        // the highest is 50. That leaves no duplicate, no gap and no lost save.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pedidos WHERE CdFornecedor = 1")), 2 * n);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(DISTINCT NrPedidoSeq) FROM Pedidos WHERE CdFornecedor = 1")), 2 * n);
        QCOMPARE(Conta(QStringLiteral("SELECT MAX(NrPedidoSeq) FROM Pedidos WHERE CdFornecedor = 1")), 2 * n);
    }

    // ---- procedures

    void ExcluiPedidoSemDependentes()
    {
        InserePedido(1);
        // Order 2 has the same kind of item and must come through the deletion of order 1
        // untouched.
        InserePedido(2);
        InsereItem(1, 1, 1, "2", "10");
        InsereItem(2, 1, 1, "2", "10");
        // One row in each dependent table, so that one forgotten by the deletion shows up in the
        // loop below.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Pedaux (CdPedido, DsEnderecoEntrega) VALUES (1, 'Rua');"
            "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto) VALUES (1, 1, '', 1, 1, 2);"
            "INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela) VALUES (1, 1, 20);"
            "INSERT INTO PedidosComissoes (CdPedido, CdItemComissao, VlPagamento) VALUES (1, 1, 5);"
            "INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega) VALUES (1, 1, '2026-03-02', '1', 1);"
            "INSERT INTO ParcelasEntrega (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento, VlParcela)"
            " VALUES (1, 1, '2026-03-02', '1', '2026-04-02', 10);"));
        DM().CdPedidoAtual = 1;
        DM().ExcluiPedido();
        // Table names cannot be bound as SQL parameters, so they are put into the text from this
        // fixed list.
        for (const char *t : {"Pedidos", "Pedaux", "Itensped", "GradePedido", "Parcpedi", "PedidosComissoes",
                              "EntregasItensped", "ParcelasEntrega"})
            QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CdPedido = 1").arg(QLatin1String(t))), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Itensped WHERE CdPedido = 2")), 1);
        // One item with its dependants.
        InsereItem(2, 2, 2, "1", "5");
        Executa(QStringLiteral("INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto)"
                               " VALUES (2, 2, '', 1, 1, 1)"));
        // ExcluiItem() works on the current order and item, so both keys are set first. The item's
        // grid row has to go with it, while item 1 stays.
        DM().CdPedidoAtual = 2;
        DM().CdItemAtual = 2;
        DM().ExcluiItem();
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Itensped WHERE CdPedido = 2")), 1);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GradePedido WHERE CdPedido = 2")), 0);
    }

    void CopiaPedido()
    {
        InserePedido(5);
        InsereItem(5, 1, 1, "2", "10");
        InsereItem(5, 2, 2, "3", "10");
        // Gives the source what the copy must drop (number, installments) and what it must keep
        // (remarks, auxiliary data).
        ExecutaVarios(QStringLiteral("UPDATE Pedidos SET NrPedido = '3/2026', NrPedidoSeq = 3, DsObservacoes = 'obs'"
                                     " WHERE CdPedido = 5;"
                                     "INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela) VALUES (5, 1, 50);"
                                     "INSERT INTO Pedaux (CdPedido, DsEnderecoEntrega) VALUES (5, 'Rua');"));
        DM().CdPedidoAtual = 5;
        const int novo = DM().CopiaPedido();
        // The copy gets the next key after the highest, 5 + 1, and that key is what the call
        // returns.
        QCOMPARE(novo, 6);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Itensped WHERE CdPedido = 6")), 2);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 6")), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pedaux WHERE CdPedido = 6")), 1);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsObservacoes FROM Pedidos WHERE CdPedido = 6")).toString(),
                 QStringLiteral("obs"));
        // The number stays with the original; a copied one would give two orders the same 3/2026.
        QVERIFY(ValorUnico(QStringLiteral("SELECT NrPedido FROM Pedidos WHERE CdPedido = 6")).isNull());
        // 2 + 3 units, the quantities of the two items copied.
        QCOMPARE(Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT QtProdutos FROM Pedidos WHERE CdPedido = 6"))),
                 Moeda(5));
        // Header only.
        QCOMPARE(DM().CopiaPedido(1, 2), 7);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Itensped WHERE CdPedido = 7")), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT InTipoOrcamento FROM Pedidos WHERE CdPedido = 7")), 2);
    }

    // A failing update is reported, never taken as done.
    void AtualizaPedido()
    {
        InserePedido(1);
        // 10 x 100 less 10 % is 900. Taking off the order's discount of 100 leaves the 800 checked
        // below, with the null surcharge counted as 0. The bonus item adds neither its 4 units nor
        // its value.
        InsereItem(1, 1, 1, "10", "100", 0, "10");
        InsereItem(1, 2, 2, "4", "50", 1);
        Executa(QStringLiteral("UPDATE Pedidos SET VlDesconto = 100, VlAcrescimo = NULL WHERE CdPedido = 1"));
        DM().CdPedidoAtual = 1;
        DM().AtualizaPedido();
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT QtProdutos, VlLiquidoCalc, VlDescontos, QtFaltantes FROM Pedidos WHERE CdPedido = 1"));
        QVERIFY(q.next());
        QCOMPARE(Moeda::DeVariant(q.value(0)), Moeda(10));
        QCOMPARE(Moeda::DeVariant(q.value(1)), Moeda(800));
        QCOMPARE(Moeda::DeVariant(q.value(2)), Moeda(100));
        // Nothing has been delivered or invoiced, so all 10 units are still missing.
        QCOMPARE(Moeda::DeVariant(q.value(3)), Moeda(10));
        // Order 99 does not exist. An UPDATE that matches no row is not an error in SQL, so the
        // module or the procedure has to raise one itself.
        DM().CdPedidoAtual = 99;
        QVERIFY_THROWS_EXCEPTION(EErroBanco, DM().AtualizaPedido());
    }

    void IncluiItensDoGrupo()
    {
        InserePedido(1);
        InsereItem(1, 1, 2, "1", "50");
        // Products live through the whole run, so this change is undone right after the call and
        // before the comparisons, which return on failure.
        Executa(QStringLiteral("UPDATE Produtos SET InStatus = 0 WHERE CdProduto = 3"));
        DM().CdPedidoAtual = 1;
        // Firm 1 and a quantity of 2.5 for each product brought in.
        DM().IncluiItens(1, 0, M("2.5"), 0);
        Executa(QStringLiteral("UPDATE Produtos SET InStatus = 1 WHERE CdProduto = 3"));
        // Product 2 already there, product 3 inactive: only product 1 comes, as item 2.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Itensped WHERE CdPedido = 1")), 2);
        QCOMPARE(Conta(QStringLiteral("SELECT CdProduto FROM Itensped WHERE CdPedido = 1 AND CdItem = 2")), 1);
        QCOMPARE(Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT QtProduto FROM Itensped WHERE CdPedido = 1 AND CdItem = 2"))),
                 M("2.5"));
    }

    void ParcelasDaEntrega()
    {
        InserePedido(1);
        InsereItem(1, 1, 1, "10", "100");
        ExecutaVarios(QStringLiteral(
            "UPDATE Pedidos SET CdCondicao = 1, PcComissao = 3, PcComissao2 = 40 WHERE CdPedido = 1;"
            "INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega, VlEntrega)"
            " VALUES (1, 1, '2026-03-10', '77', 1, 100);"));
        // The procedure is called directly in SQL and returns how many installments it wrote. The
        // delivery is named by order, item, date and invoice number.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT SPGerarParcelasEntregaPedido(1, 1, '2026-03-10', '77')")).toInt(), 3);
        QSqlQuery q = Executa(QStringLiteral("SELECT VlParcela, DtVencimento, VlComissao, VlComissao2 FROM ParcelasEntrega"
                                             " WHERE CdPedido = 1 ORDER BY DtVencimento"));
        const char *valores[] = {"33.33", "33.33", "33.34"};
        // Counted from the delivery on 10 March, not from the order's date: 30, 60 and 90 days
        // later.
        const QDate datas[] = {{2026, 4, 9}, {2026, 5, 9}, {2026, 6, 8}};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(q.next());
            QCOMPARE(Moeda::DeVariant(q.value(0)), M(valores[i]));
            QCOMPARE(q.value(1).toDate(), datas[i]);
            // 3 % of 33.33 is 0.9999 and of 33.34 is 1.0002; in cents both are 1.00, and 40 % of
            // that is 0.40.
            QCOMPARE(Moeda::DeVariant(q.value(2)), M(i < 2 ? "1" : "1"));
            QCOMPARE(Moeda::DeVariant(q.value(3)), M("0.4"));
        }
        // Run again: replaced, not doubled.
        Executa(QStringLiteral("SELECT SPGerarParcelasEntregaPedido(1, 1, '2026-03-10', '77')"));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ParcelasEntrega")), 3);
    }

    void StrToInt_data()
    {
        QTest::addColumn<QVariant>("texto");
        QTest::addColumn<int>("esperado");
        QTest::newRow("dígitos") << QVariant("1234") << 1234;
        // Blanks around the digits are ignored and leading zeros do not count.
        QTest::newRow("com brancos") << QVariant(" 0042 ") << 42;
        // Digits after other characters are not picked out: the whole text has to be a number.
        QTest::newRow("texto") << QVariant("NF-12") << 0;
        QTest::newRow("vazio") << QVariant("") << 0;
        QTest::newRow("nulo") << QVariant() << 0;
        // Too large for a 32-bit integer: the result is 0, and the query does not fail with an
        // overflow.
        QTest::newRow("grande demais") << QVariant("99999999999") << 0;
        // The sign is not accepted, so the result is 0 and not -5.
        QTest::newRow("negativo") << QVariant("-5") << 0;
    }
    void StrToInt()
    {
        QFETCH(QVariant, texto);
        QFETCH(int, esperado);
        // The cast gives the parameter a type even when its value is null, which PostgreSQL needs
        // to find the function.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT fnStrToInt(CAST(:t AS TEXT))"), {{"t", texto}}).toInt(), esperado);
    }

    // The order list's filters.
    void ListaPedidos_data()
    {
        QTest::addColumn<QVariantList>("parametros");  // name, value pairs over the defaults
        // The keys are compared as a list, so the order of the rows counts too.
        QTest::addColumn<QList<int>>("esperados");
        // Fixture (built in the test): 1 quote 2026-03-05 firm 1; 2 order
        // closed 2026-03-31 23:00 firm 1 agent 1 status 7 priority 2; 3 order
        // closed 2026-04-01 firm 2 agent 2, delivery 2026-03-15; 4 cancelled.
        const QDateTime ini = D(2026, 3, 1), fim(QDate(2026, 3, 31), QTime(23, 59, 59));
        // Date filter 0 looks at the proposal date, 1 at the closing date and 2 at the delivery
        // date. Status 0 stands for quotes, 1 for orders and 2 for cancelled ones.
        QTest::newRow("propostas por data") << QVariantList{"@InFiltroData", 0, "@InStatus", 0} << QList<int>{1};
        // Order 2 closed on 31 March at 23:00, inside a period that ends at 23:59:59. Order 3
        // closed on 1 April and stays out.
        QTest::newRow("pedidos, último dia inteiro") << QVariantList{"@InFiltroData", 1, "@InStatus", 1} << QList<int>{2};
        // By delivery date both orders fall in March, on the 20th and the 15th. The rows below
        // build on this pair and add one filter to pick out a single order.
        QTest::newRow("por entrega") << QVariantList{"@InFiltroData", 2, "@InStatus", 1} << QList<int>{2, 3};
        QTest::newRow("firma") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@CdFornecedor", 2} << QList<int>{3};
        QTest::newRow("vendedor") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@CdRepresentante", 1}
                                  << QList<int>{2};
        // In this filter 0 means no restriction, so -1 is needed to ask for orders whose status is
        // empty. The priority filter below follows the same convention.
        QTest::newRow("sem status (-1)") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@CdStatus", -1}
                                         << QList<int>{3};
        QTest::newRow("status 7") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@CdStatus", 7} << QList<int>{2};
        QTest::newRow("sem prioridade (-1)") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@InPrioridade", -1}
                                             << QList<int>{3};
        QTest::newRow("prioridade 2") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@InPrioridade", 2}
                                      << QList<int>{2};
        QTest::newRow("cancelados") << QVariantList{"@InFiltroData", 1, "@InStatus", 2} << QList<int>{4};
        QTest::newRow("cliente") << QVariantList{"@InFiltroData", 2, "@InStatus", 1, "@CdCliente", 2} << QList<int>{3};
        Q_UNUSED(ini);
        Q_UNUSED(fim);
    }
    void ListaPedidos()
    {
        QFETCH(QVariantList, parametros);
        QFETCH(QList<int>, esperados);
        // TabelaStatus is not emptied by cleanup() and this fixture runs once for each data row,
        // so from the second time on status 7 may already be there; ON CONFLICT lets the insert
        // pass.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO TabelaStatus (CdStatus, DsStatus, InCategoria) VALUES (7, 'Em separação', 'V') ON CONFLICT DO NOTHING;"
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtProposta, DtFechamento,"
            " DtEntrega, CdStatus, InPrioridade) VALUES"
            " (1, 1, 1, 1, 0, '2026-03-05', NULL, NULL, NULL, 0),"
            " (2, 1, 1, 1, 1, '2026-02-01', '2026-03-31 23:00', '2026-03-20', 7, 2),"
            " (3, 2, 2, 2, 1, '2026-02-01', '2026-04-01', '2026-03-15', NULL, NULL),"
            " (4, 1, 1, 1, 2, '2026-02-01', '2026-03-10', NULL, NULL, 0);"));
        InsereItem(2, 1, 1, "3", "10");
        // Works out the stored totals of order 2, whose 3 x 10 = 30 is read back from the list at
        // the end.
        Executa(QStringLiteral("SELECT SPAtualizaPedido(2)"));
        TStoredProc &sp = *DM().vwPedidos;
        // The module's query is closed and its parameters cleared, so nothing it was set up with
        // mixes with the values below.
        sp.Close();
        sp.ClearParams();
        // The starting values restrict little beyond the March period; each data row then
        // overrides some of them.
        QVariantMap valores{{"@DtInicial", D(2026, 3, 1)},
                            {"@DtFinal", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))},
                            {"@InFiltroData", 0}, {"@InStatus", 0}, {"@InModoSeguranca", 0}, {"@CdFornecedor", 0},
                            {"@CdRepresentante", 0}, {"@CdCliente", 0}, {"@CdObra", 0}, {"@CdRota", 0},
                            {"@CdStatus", 0}, {"@InPrioridade", 0}, {"@InDevolucao", 0}, {"@InChamada", 0},
                            {"@InSaldoDisponivel", 0}, {"@InSomenteReservados", 0}, {"@InTipoOrcamento", 0},
                            {"@InConfirmacao", 1}};
        // The list goes in steps of two, name and then value; a name without a value at the end
        // would be skipped.
        for (int i = 0; i + 1 < parametros.size(); i += 2)
            valores[parametros[i].toString()] = parametros[i + 1];
        // A mistyped name in a data row would add a nineteenth entry instead of replacing one, and
        // is caught here.
        QCOMPARE(valores.size(), 18);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            sp.SetParam(it.key(), it.value());
        sp.Open();
        QList<int> chaves;
        for (sp.First(); !sp.Eof(); sp.Next())
            chaves << sp.FieldByName("CdPedido").AsInteger();
        QCOMPARE(chaves, esperados);
        // For the rows that find just order 2, the described columns are checked as well: the
        // status text, the product name and the net value.
        if (esperados == QList<int>{2}) {
            sp.First();
            QCOMPARE(sp.FieldByName("DsStatus").AsString(), QStringLiteral("Em separação"));
            QCOMPARE(sp.FieldByName("DsProduto").AsString(), QStringLiteral("Produto Um"));
            QCOMPARE(sp.FieldByName("VlLiquidoCalc").AsMoeda(), Moeda(30));
        }
    }

    // A login bound to an agent sees that agent's orders only, whatever the
    // caller passes: the server reads the tie from the session's profile.
    void ListaRestritaAoVendedor()
    {
        InserePedido(1, 1, 1);
        InserePedido(2, 1, 2);
        // A role belongs to the whole PostgreSQL server and not to the test database, so one left
        // by an interrupted run is dropped first. The profile ties this login to agent 2; its name
        // is in upper case and the role's in lower case, and the two must still match.
        ExecutaVarios(QStringLiteral(
            "DROP ROLE IF EXISTS kt_vendedor_pedidos;"
            "CREATE ROLE kt_vendedor_pedidos LOGIN PASSWORD 'Segredo-1' IN ROLE korvane_usuarios;"
            "DELETE FROM Usuarios WHERE CdUsuario = 50;"
            "INSERT INTO Usuarios (CdUsuario, DsUsuario, CdRepresentante) VALUES (50, 'KT_VENDEDOR_PEDIDOS', 2);"));
        // Declared outside the block so that the second connection is gone before its role is
        // dropped, while the keys it saw remain for the comparison.
        QList<int> vistos;
        {
            TConexao outra(QStringLiteral("vendedor"), TConexao::TPapel::Auxiliar);
            TParametrosConexao p = m_sessao->Banco.Parametros();
            p.Usuario = QStringLiteral("kt_vendedor_pedidos");
            p.Senha = QStringLiteral("Segredo-1");
            outra.DefineGancho([p] { return p; });
            // Agent 0 asks for the orders of every agent, and the server must still answer with
            // those of agent 2 alone.
            QSqlQuery q = Executa(QStringLiteral("SELECT CdPedido FROM SPConsultaPedidos(p_instatus => 1,"
                                                 " p_cdrepresentante => 0) ORDER BY 1"),
                                  {}, &outra);
            while (q.next())
                vistos << q.value(0).toInt();
        }
        // Profile and role are removed before the comparison, which returns from the test if it
        // fails.
        Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 50"));
        Executa(QStringLiteral("DROP ROLE kt_vendedor_pedidos"));
        QCOMPARE(vistos, QList<int>{2});
        // Without a tie, everything.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM SPConsultaPedidos(p_instatus => 1)")), 2);
    }

    void ListaDeItens()
    {
        InserePedido(1);
        // The items are inserted in reverse, so that finding item 1 first proves that the list
        // sorts by item.
        InsereItem(1, 2, 2, "3", "50");
        InsereItem(1, 1, 1, "2", "100", 0, "10");
        Executa(QStringLiteral("UPDATE Itensped SET QtFaturado = 3 WHERE CdPedido = 1 AND CdItem = 2"));
        Executa(QStringLiteral("INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto)"
                               " VALUES (1, 1, 'AZUL', 1, 1, 1), (1, 1, 'VERDE', 1, 1, 1)"));
        DM().CdPedidoAtual = 1;
        DM().AbreItens();
        TDataSet &v = *DM().vwItens;
        QCOMPARE(v.RecordCount(), 2);
        v.First();
        QCOMPARE(v.FieldByName("CdItem").AsInteger(), 1);
        QCOMPARE(v.FieldByName("DsProduto").AsString(), QStringLiteral("Produto Um"));
        // 100 less 10 % is 90 per unit, and two units make 180.
        QCOMPARE(v.FieldByName("VlProdutoLiquido").AsMoeda(), Moeda(90));
        QCOMPARE(v.FieldByName("VlTotal").AsMoeda(), Moeda(180));
        // With these arguments the item invoiced in full, 3 of 3, is left out. The two grid rows
        // of item 1 come back as one row with their colours joined.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdItem, DsCorVariacao FROM SPConsultaItensPed(1, 1, 1)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("AZUL, VERDE"));
        QVERIFY(!q.next());  // item 2 fully invoiced
    }

    // Look-ups of the entry windows: the firm's order number on another
    // order, a product code already in the order, the client's alerting block.
    void ConsultasDeEntrada()
    {
        InserePedido(1);
        InserePedido(2);
        Executa(QStringLiteral("UPDATE Pedidos SET NrPedidoFabrica = 'F-9' WHERE CdPedido = 1"));
        InsereItem(1, 1, 1, "1", "10");
        ExecutaVarios(QStringLiteral(
            "INSERT INTO MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio, InAlertaPedido) VALUES"
            " (1, 'Inadimplente', 1), (2, 'Cadastro antigo', 0);"
            "UPDATE Clientes SET CdMotivoBloqueio = 1 WHERE CdCliente = 1;"
            "UPDATE Clientes SET CdMotivoBloqueio = 2 WHERE CdCliente = 2;"));
        // Number F-9 belongs to order 1, so it counts as a duplicate while order 2 is current.
        // With order 1 current, further down, the same number is its own and is not reported.
        DM().CdPedidoAtual = 2;
        QVERIFY(DM().ExistePedidoFabrica(QStringLiteral("F-9")));
        QVERIFY(!DM().ExistePedidoFabrica(QStringLiteral("F-10")));
        DM().CdPedidoAtual = 1;
        QVERIFY(!DM().ExistePedidoFabrica(QStringLiteral("F-9")));
        // Code A1 is on item 1. Seen from item 2 it is already in the order, but item 1 must not
        // be reported as a duplicate of itself.
        DM().CdItemAtual = 2;
        QVERIFY(DM().ItemLancado(QStringLiteral("A1")));
        DM().CdItemAtual = 1;
        QVERIFY(!DM().ItemLancado(QStringLiteral("A1")));
        // Both clients have a reason for being blocked, but only one marked InAlertaPedido is
        // returned; for client 2 the text is empty.
        QCOMPARE(DM().MotivoBloqueio(1), QStringLiteral("Inadimplente"));
        QCOMPARE(DM().MotivoBloqueio(2), QString());
        // Clients and reasons outlive the test. The links are cleared before the reasons they
        // point to are deleted.
        ExecutaVarios(QStringLiteral("UPDATE Clientes SET CdMotivoBloqueio = NULL; DELETE FROM MotivosBloqueio;"));
    }

    // The lists' columns follow the settings and the filters.
    void ColunasDasListas_data()
    {
        // The columns are set by three things: the code in DsSigla, the use of invoices, and the
        // firm chosen in the filter. Names are in lower case, as the module keeps them in its
        // hidden sets.
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("notaFiscal");
        QTest::addColumn<int>("firma");
        QTest::addColumn<QStringList>("ocultas");
        QTest::addColumn<QStringList>("visiveis");
        QTest::newRow("padrão") << "" << false << 0 << QStringList{"qtfaturado", "dsstatus", "cdfornecedor"}
                                << QStringList{"dsfornecedor", "dsprioridade", "qtprodutos"};
        // With a firm chosen, the list no longer needs the column with the firm's name, which the
        // row above expects to be visible.
        QTest::newRow("com nota e firma") << "ombriz" << true << 1 << QStringList{"dsfornecedor", "qtconferida"}
                                          << QStringList{"dtfaturamento", "dsstatus"};
        QTest::newRow("ursaleno") << "ursaleno" << false << 0 << QStringList{"dsprioridade"}
                                  << QStringList{"vlunitario", "qtprodutos"};
        QTest::newRow("telmaroc") << "telmaroc" << false << 0 << QStringList{"qtprodutos", "vlunitario"}
                                  << QStringList{"dsprioridade"};
    }
    void ColunasDasListas()
    {
        QFETCH(QString, sigla);
        QFETCH(bool, notaFiscal);
        QFETCH(int, firma);
        QFETCH(QStringList, ocultas);
        QFETCH(QStringList, visiveis);
        // Settings and filters are set before the lists are opened, since opening them is what
        // decides the hidden columns.
        DMParametros->DsSigla = sigla;
        DMParametros->InUtilizaNotaFiscal = notaFiscal;
        InserePedido(1);
        DM().CdPedidoAtual = 1;
        DM().AbreItens();
        DM().CdFornecedorFiltro = firma;
        DM().InStatusFiltro = 1;
        DM().AbrePedidos(D(2026, 1, 1), D(2026, 12, 31), 1);
        // Put back before the comparisons, so that a failure does not leave these settings to the
        // next test.
        DMParametros->DsSigla.clear();
        DMParametros->InUtilizaNotaFiscal = false;
        // The hidden columns of both lists are joined, so a column expected to be visible must be
        // hidden in neither.
        const QSet<QString> todas = DM().OcultasItens + DM().OcultasPedidos;
        for (const QString &c : ocultas)
            QVERIFY2(todas.contains(c), qPrintable(c));
        for (const QString &c : visiveis)
            QVERIFY2(!todas.contains(c), qPrintable(c));
        QCOMPARE(DM().vwPedidos->FieldByName("DsFornecedor").DisplayLabel, QStringLiteral("Representada"));
    }

    void Prioridade()
    {
        InserePedido(1);
        DM().CdPedidoAtual = 1;
        DM().AtualizaPrioridade(5);
        QCOMPARE(Conta(QStringLiteral("SELECT InPrioridade FROM Pedidos WHERE CdPedido = 1")), 5);
        // The change is made without asking or telling the user anything.
        QVERIFY(m_mensagens.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The same program serves as test and as second workstation. The question comes first because
    // Trabalhador() creates its own QApplication, and a process may have only one.
    if (TBancoTeste::EhTrabalhador())
        return Trabalhador(argc, argv);
    QApplication app(argc, argv);
    TestPedidos t;
    // qExec() returns the number of failed tests, so the exit code is 0 only when all of them
    // passed.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Pedidos.moc"
