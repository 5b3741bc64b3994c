// The dependent-records dialog, offscreen, on a database at the current schema.

#include "dialogs/UBrwExclusao.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
// What one opening of the window showed.
struct TJanelaVista {
    QString Titulo;
    QString Rotulo;
    QStringList Titulos;
    QList<QStringList> Linhas;  // display texts, trimmed
    // Read before the click on Fechar, while FechadaAoFechar is read after it; together they show
    // that the query lives as long as the window is up.
    bool ConsultaAberta = false;
    bool FechadaAoFechar = false;
    bool SomenteLeitura = false;
};

// Runs a check; every time the window is up modally its content is read and
// Fechar is clicked.
bool Roda(TBrwExclusao &janela, const std::function<bool()> &verificacao, QList<TJanelaVista> &vistas)
{
    // The check blocks inside the window's modal loop until it is closed, so only a timer running
    // in that loop can read the window and close it.
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, &janela, [&] {
        // Ticks before the window opens, or between two windows of one check, do nothing. That
        // lets one call record several windows in sequence, as city 1 requires.
        if (!janela.isVisible() || QApplication::activeModalWidget() != &janela)
            return;
        TJanelaVista v;
        v.Titulo = janela.windowTitle();
        v.Rotulo = janela.Label1->text();
        // Comes before the loops read rowCount(); ListaMaiorQueUmaPagina expects all 450 rows from
        // them, more than one page of the grid.
        janela.ADOQuery1->ContaAgora();
        QAbstractItemModel *m = janela.DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            v.Titulos << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList linha;
            for (int c = 0; c < m->columnCount(); ++c)
                linha << m->data(m->index(r, c)).toString().trimmed();
            // The rows are copied as text because the click below closes the query they come from.
            v.Linhas << linha;
        }
        v.ConsultaAberta = janela.ADOQuery1->Aberto();
        v.SomenteLeitura = janela.DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers &&
                           janela.DBGrid1->selectionBehavior() == QAbstractItemView::SelectRows;
        // mouseClick delivers the event before it returns, so the state of the query can be read
        // on the next line.
        QTest::mouseClick(janela.btnFechar, Qt::LeftButton);
        v.FechadaAoFechar = !janela.ADOQuery1->Aberto();
        vistas << v;
    });
    relogio.start();
    // If the check throws, stop() is skipped, but the timer is a local object and ends with the
    // function. The windows seen so far remain in the caller's list.
    const bool resultado = verificacao();
    relogio.stop();
    return resultado;
}

QStringList Coluna(const TJanelaVista &v, int c)
{
    QStringList r;
    // value() gives an empty text for a row too short for the column instead of failing.
    for (const QStringList &l : v.Linhas)
        r << l.value(c);
    return r;
}

QString Texto(const char *registro)
{
    // Texto("deste CLIENTE") gives "Para que a exclusão deste CLIENTE seja feita...", the label a
    // check of a client must set.
    return QStringLiteral("Para que a exclusão %1 seja feita com sucesso, os itens acima listados devem ser eliminados.")
        .arg(QString::fromUtf8(registro));
}
} // namespace

// Calls the dialog's checks on a small fixed set of records and compares the answer with what its
// window showed. A check returns true without opening a window when nothing depends on the key,
// and false after listing the dependents. Roda reads and closes each window as it appears, and
// Verifica turns the operation named in a data row into the matching call. The tests share the
// records made in initTestCase, so those that add rows or rename a table undo it through a local
// object's destructor.
class TestUBrwExclusao : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

    bool Verifica(TBrwExclusao &janela, const QString &operacao, int chave)
    {
        if (operacao == "Moeda")
            return janela.VerificaMoeda(chave);
        if (operacao == "Cliente")
            return janela.VerificaCliente(chave);
        if (operacao == "Produto") {
            // This check takes its key from a field, not from an argument, so the field must be
            // set before the call.
            janela.CdProduto = chave;
            return janela.VerificaProduto();
        }
        if (operacao == "Cidade")
            return janela.VerificaCidade(chave);
        if (operacao == "Transportadora")
            return janela.VerificaTransportadora(chave);
        if (operacao == "Vendedor")
            return janela.VerificaVendedor(chave);
        // Aborts the run, so a misspelt operation in a data row can't pass for an answer of the
        // dialog.
        qFatal("operação desconhecida");
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("brwexclusao"));
        // The upgrade has to come before the inserts, which rely on the tables and columns of the
        // current schema.
        m_banco->AplicaUpgrade();
        // The expected lists below follow from these rows. City 3 has one party of each of the
        // four kinds, city 1 has client 10 and a link in Cidatran, city 16 has nothing. Salesman 1
        // has orders but no clients, salesman 2 the reverse. Rows come after those they refer to,
        // for example orders after their client and carrier.
        const QStringList comandos = {
            "INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (2, 'Dolar', 'US$'), (3, 'Euro', 'EUR')",
            "INSERT INTO Represen (CdRepresentante, DsFantasia, CdCidade) VALUES "
            "(1, 'Vendedor Um', 2), (2, 'Vendedor Dois', 2), (3, 'Vend Tres', 3)",
            "INSERT INTO Transpor (CdTransportadora, DsFantasia, CdCidade) VALUES "
            "(1, 'Trans Um', 2), (2, 'Trans Dois', 2), (3, 'Trans Tres', 3)",
            "INSERT INTO Fornecedores (CdFornecedor, DsFantasia, CdCidade) VALUES (1, 'Forn Tres', 3)",
            // A name with quotes and a semicolon is only data.
            "INSERT INTO Clientes (CdCliente, DsFantasia, CdCidade, CdRepresentante) VALUES "
            "(10, 'Alfa', 1, 2), (11, 'Beta \"; DROP', 2, 2), (12, 'Cli Tres', 3, NULL)",
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdMoeda, CdTransportadora, DtProposta, "
            "DtFechamento) VALUES (101, 10, 1, 2, 1, '2016-03-01', '2016-03-05'), "
            "(102, 10, 1, 1, NULL, '2016-04-01', NULL)",
            "INSERT INTO Produtos (CdProduto, NrProdutoFornecedor) VALUES (1, 'P-1'), (2, 'P-2')",
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto) VALUES "
            "(101, 1, 1, 2), (102, 1, 1, 3), (102, 2, 1, 4)",
            "INSERT INTO Cidatran (CdTransportadora, CdCidade) VALUES (1, 1)",
        };
        for (const QString &c : comandos)
            Executa(c);
    }

    void cleanupTestCase() { m_banco.reset(); }

    void Verificacoes_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("chave");
        QTest::addColumn<bool>("esperado");
        // Filled in for free keys too, since the check sets the label even when no window opens.
        QTest::addColumn<QString>("rotulo");
        // One entry per window opened: caption, then the first column.
        QTest::addColumn<QStringList>("janelas");

        QTest::newRow("cliente com pedidos") << "Cliente" << 10 << false << Texto("deste CLIENTE")
                                             << QStringList{"Pedidos relacionados ao Cliente \"10\"...=101,102"};
        QTest::newRow("cliente sem pedidos") << "Cliente" << 11 << true << Texto("deste CLIENTE") << QStringList{};
        // No client has key 0, yet both orders are listed: zero acts as no filter at all and so
        // refuses the deletion.
        QTest::newRow("chave 0 lista todos") << "Cliente" << 0 << false << Texto("deste CLIENTE")
                                             << QStringList{"Pedidos relacionados ao Cliente \"0\"...=101,102"};
        QTest::newRow("moeda em uso") << "Moeda" << 2 << false << Texto("desta MOEDA")
                                      << QStringList{"Pedidos relacionados a Moeda \"2\"...=101"};
        QTest::newRow("moeda livre") << "Moeda" << 3 << true << Texto("desta MOEDA") << QStringList{};
        // The list has one row per order item and not per order: product 1 is on item 1 of order
        // 101 and on items 1 and 2 of order 102, hence 101,102,102.
        QTest::newRow("produto em dois pedidos")
            << "Produto" << 1 << false << Texto("deste PRODUTO")
            << QStringList{"Pedidos relacionados ao Produto \"1\"...=101,102,102"};
        QTest::newRow("produto livre") << "Produto" << 2 << true << Texto("deste PRODUTO") << QStringList{};
        // Order 102 has a null carrier and must not be listed.
        QTest::newRow("transportadora com pedido")
            << "Transportadora" << 1 << false << Texto("desta TRANSPORTADORA")
            << QStringList{"Pedidos relacionados a Transportadora \"1\"...=101"};
        QTest::newRow("transportadora livre")
            << "Transportadora" << 2 << true << Texto("desta TRANSPORTADORA") << QStringList{};
        QTest::newRow("vendedor com pedidos e sem clientes")
            << "Vendedor" << 1 << false << Texto("deste VENDEDOR")
            << QStringList{"Pedidos relacionados ao Vendedor \"1\"...=101,102"};
        // Salesman 2 appears on no order, so the only window is the one for clients 10 and 11; the
        // empty order list opens none.
        QTest::newRow("vendedor com clientes e sem pedidos")
            << "Vendedor" << 2 << false << Texto("deste VENDEDOR")
            << QStringList{"Clientes relacionados ao Vendedor \"2\"...=10,11"};
        QTest::newRow("vendedor livre") << "Vendedor" << 3 << true << Texto("deste VENDEDOR") << QStringList{};
        // Two windows from one call: first the parties located in the city, then the carriers that
        // serve it through Cidatran. Closing the first must not stop the second check.
        QTest::newRow("cidade de um cliente servida por uma transportadora")
            << "Cidade" << 1 << false << Texto("desta CIDADE")
            << QStringList{"Clientes / Representadas / Vendedores / Transportadoras relacionados a Cidade \"1\"...=10",
                           "Transportadoras atendidas pela Cidade \"1\"...=1"};
        // Codes repeat across kinds: the two 3s are a carrier and a salesman. ColunasDasListas
        // checks the kinds and names of these same four rows.
        QTest::newRow("cidade das quatro partes")
            << "Cidade" << 3 << false << Texto("desta CIDADE")
            << QStringList{
                   "Clientes / Representadas / Vendedores / Transportadoras relacionados a Cidade \"3\"...=12,1,3,3"};
        QTest::newRow("cidade sem uso") << "Cidade" << 16 << true << Texto("desta CIDADE") << QStringList{};
    }

    void Verificacoes()
    {
        QFETCH(QString, operacao);
        QFETCH(int, chave);
        QFETCH(bool, esperado);
        QFETCH(QString, rotulo);
        QFETCH(QStringList, janelas);

        TBrwExclusao janela;
        QList<TJanelaVista> vistas;
        const bool resultado = Roda(janela, [&] { return Verifica(janela, operacao, chave); }, vistas);
        QStringList vistasTexto;
        for (const TJanelaVista &v : vistas) {
            // Gives the form used in the data rows, such as a caption followed by "=101,102".
            vistasTexto << v.Titulo + '=' + Coluna(v, 0).join(',');
            QCOMPARE(v.Rotulo, rotulo);
            QVERIFY(v.ConsultaAberta);
            QVERIFY(v.FechadaAoFechar);
            QVERIFY(v.SomenteLeitura);
        }
        // Comparing whole lists checks the number and the order of the windows as well; a free key
        // must give an empty list. It comes before the result, so a failure shows what was listed.
        QCOMPARE(vistasTexto, janelas);
        QCOMPARE(resultado, esperado);
        QCOMPARE(janela.Label1->text(), rotulo);
        QVERIFY(!janela.isVisible());
    }

    // The columns are titled as the statement names them, and the kind of
    // party is text bound to the statement (a double-quoted word would be a
    // column name to PostgreSQL).
    void ColunasDasListas_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QList<QStringList>>("linhas");

        // The rows are ordered by kind and not by code: 12, 1, 3, 3 follows Cliente, Representada,
        // Transportadora, Vendedor.
        QTest::newRow("partes da cidade")
            << "Cidade" << 3 << QStringList{"Codigo", "Tipo", "Nome"}
            << QList<QStringList>{{"12", "Cliente", "Cli Tres"},
                                  {"1", "Representada", "Forn Tres"},
                                  {"3", "Transportadora", "Trans Tres"},
                                  {"3", "Vendedor", "Vend Tres"}};
        // Order 102 has no closing date, and the null shows as an empty cell. Quantity 2 appears
        // as "2,00" and dates are day first, because the texts come from the grid's model and not
        // from the database.
        QTest::newRow("itens do produto")
            << "Produto" << 1
            << QStringList{"Pedido", "Data_Proposta", "Data_Pedido", "Cod_Produto", "Nr_Produto", "Qtde_Produto"}
            << QList<QStringList>{{"101", "01/03/2016 00:00", "05/03/2016 00:00", "1", "P-1", "2,00"},
                                  {"102", "01/04/2016 00:00", "", "1", "P-1", "3,00"},
                                  {"102", "01/04/2016 00:00", "", "1", "P-1", "4,00"}};
        QTest::newRow("clientes do vendedor") << "Vendedor" << 2 << QStringList{"Codigo", "Cliente"}
                                              << QList<QStringList>{{"10", "Alfa"}, {"11", "Beta \"; DROP"}};
    }

    void ColunasDasListas()
    {
        QFETCH(QString, operacao);
        QFETCH(int, chave);
        QFETCH(QStringList, titulos);
        QFETCH(QList<QStringList>, linhas);

        TBrwExclusao janela;
        QList<TJanelaVista> vistas;
        QVERIFY(!Roda(janela, [&] { return Verifica(janela, operacao, chave); }, vistas));
        // Must hold before vistas[0] is read. It also limits this test to keys that open a single
        // window, which leaves out city 1.
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas[0].Titulos, titulos);
        // As the grid shows them (dates and amounts through its formatter).
        QCOMPARE(vistas[0].Linhas, linhas);
    }

    // More parties than one page of the grid, all with the same name: every
    // one is listed once.
    void ListaMaiorQueUmaPagina()
    {
        // Gives clients 1001 to 1450. No other record uses city 4, so the list holds exactly
        // these. With equal names, sorting by name alone would leave the order open, and rows
        // could repeat or go missing between pages.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsFantasia, CdCidade) "
                               "SELECT 1000 + n, 'Mesmo Nome', 4 FROM generate_series(1, 450) AS n"));
        // The destructor also runs when a failed comparison leaves the function early. The
        // condition spares clients 10 to 12, which other tests need.
        struct TVolta {
            ~TVolta() { Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente > 1000")); }
        } volta;
        TBrwExclusao janela;
        QList<TJanelaVista> vistas;
        QVERIFY(!Roda(janela, [&] { return janela.VerificaCidade(4); }, vistas));
        QCOMPARE(vistas.size(), 1);
        const QStringList codigos = Coluna(vistas[0], 0);
        QCOMPARE(codigos.size(), 450);
        // 450 rows with 450 different codes means that no row was repeated in place of another.
        QCOMPARE(QSet<QString>(codigos.begin(), codigos.end()).size(), 450);
        // First 1001 and last 1450 show that the code decides the order among equal names.
        QCOMPARE(codigos.first(), QStringLiteral("1001"));
        QCOMPARE(codigos.last(), QStringLiteral("1450"));
    }

    // A failing query reaches the caller, who then does not delete.
    void ErroDaConsultaChegaAoChamador()
    {
        // Makes the query on the carriers serving a city fail. The object that renames the table
        // back is created only after this succeeded, so it has something to undo.
        Executa(QStringLiteral("ALTER TABLE Cidatran RENAME TO Cidatran_fora"));
        struct TVolta {
            ~TVolta() { Executa(QStringLiteral("ALTER TABLE Cidatran_fora RENAME TO Cidatran")); }
        } volta;
        TBrwExclusao janela;
        QList<TJanelaVista> vistas;
        // Without this flag the test would also pass if the check swallowed the error and simply
        // returned.
        bool lancou = false;
        try {
            // City 16 has no parties, so the first list opens no window and the check goes on to
            // the query that fails.
            Roda(janela, [&] { return janela.VerificaCidade(16); }, vistas);
        } catch (const EErroBanco &e) {
            lancou = true;
            // The server reports the unquoted name in lower case, so the search ignores case.
            QVERIFY2(e.Mensagem().contains(QStringLiteral("cidatran"), Qt::CaseInsensitive), qPrintable(e.Mensagem()));
        }
        QVERIFY(lancou);
        // No window may appear for a list that could not be read; an empty one would look like a
        // key free to delete.
        QVERIFY(vistas.isEmpty());
        QVERIFY(!janela.isVisible());
    }

    void Janela()
    {
        TBrwExclusao janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("BrwExclusao"));
        QCOMPARE(janela.btnFechar->text(), QStringLiteral("&Fechar"));
        // The general wording applies until a check runs; the Verifica calls then replace it with
        // the text that names the kind of record.
        QCOMPARE(janela.Label1->text(),
                 QStringLiteral("Para que a exclusão do registro em questão seja feita com sucesso, os itens acima "
                                "listados devem ser eliminados ."));
        QVERIFY(janela.Label1->wordWrap());
        QVERIFY(janela.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(janela.windowFlags() & Qt::WindowMinimizeButtonHint));
        // The grid shows the query directly, so what Roda reads from the grid's model is the
        // result of ADOQuery1.
        QCOMPARE(janela.DBGrid1->model(), janela.ADOQuery1);
    }
};

// Widgets need the QApplication that this macro creates; the data tests use the variant without a
// GUI.
QTEST_MAIN(TestUBrwExclusao)
#include "tst_UBrwExclusao.moc"
