// The sales consultations on a fixture of orders whose figures were worked
// out by hand: a client's orders, a client's order lines, a product's
// orders, the product mix with its six latest orders, the order generated
// from the mix, and a login tied to an agent seeing only its agent's sales.
// Each window is opened through the entry the main menu uses and driven by
// keyboard.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "admin/LeitorPlanilha.h"
#include "analysis/UConVendasComum.h"
#include "analysis/UConVendasMix.h"
#include "analysis/UConVendasPedidos.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "order-output/UImpressaoPedidos.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "support/PreviewPdf.h"
#include "registries/UBrwClientes.h"
#include "registries/UCadastrosClientes.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The grid's rows as text, the visible columns joined by "|".
QStringList Linhas(TConVendasBase &j)
{
    // Returns one string per row. Hidden columns are left out, so the number of fields follows the
    // window's state: with the firm column hidden, a history row has seven fields instead of
    // eight.
    QStringList r;
    TModeloGrade *m = j.qVendas;
    // The count is asked for before rowCount is read, so the loop's limit is taken from a finished
    // count.
    m->ContaAgora();
    for (int l = 0; l < m->rowCount(); ++l) {
        QStringList c;
        for (int k = 0; k < m->columnCount(); ++k)
            if (!j.DBGrid1->isColumnHidden(k))
                c << m->data(m->index(l, k)).toString();
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

QStringList Entradas(const QComboBox *cb)
{
    // The opening prompt, such as "Selecione um Produto...", comes back as entry 0, so the
    // positions in this list are the ones Escolhe takes.
    QStringList r;
    for (int i = 0; i < cb->count(); ++i)
        r << cb->itemText(i);
    return r;
}

// Types a code and leaves the box with Enter, as a clerk does.
void Digita(QLineEdit *e, const QString &texto)
{
    // Keyboard focus goes to a widget only in the active window, so the window is made active
    // first; without that, code that reacts to focus entering or leaving the box might not run.
    QWidget *janela = e->window();
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    e->setFocus();
    // Selecting all makes the typed text replace what the box holds. Without it, typing 20 after
    // 10 in the same window would give 1020.
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

// Picks an entry of a closed list by keyboard.
void Escolhe(QComboBox *cb, int indice)
{
    // The index must exist in the list, because each loop ends only when currentIndex reaches it.
    // The keys move one entry at a time, so every entry on the way is selected too: going from 0
    // to 2 passes through 1 and sets off its reload.
    cb->setFocus();
    while (cb->currentIndex() < indice)
        QTest::keyClick(cb, Qt::Key_Down);
    while (cb->currentIndex() > indice)
        QTest::keyClick(cb, Qt::Key_Up);
}
} // namespace

// The tests share one session and one database, and Qt Test runs the slots in the order they are
// declared. The later slots write orders that stay: gerarPedido adds one for client 10 with
// product 100, which vendasPorProduto and vendedorVinculado would count if they ran after it. A
// test that writes therefore belongs below those that expect exact rows.
class TestConVendas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages the program shows, in order. The handler set in initTestCase fills it,
    // init empties it before each test, and some tests clear it midway to look at one action
    // alone.
    QStringList m_mensagens;
    // Stands in as the configured documents folder, so exports and the printed PDF land here;
    // QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_pasta;

    // Opens a menu entry and runs roteiro on the dialog of class J. A failed QVERIFY or QCOMPARE
    // inside roteiro leaves only that lambda, so the window is still closed and the calling test
    // goes on; this is why most tests copy values out and compare them after the window is gone.
    template <class J>
    void Abre(const QString &entrada, const QVariantList &args, const std::function<void(J &)> &roteiro)
    {
        // Proves that a dialog of class J really appeared. Without it, an entry that opened
        // nothing would skip the checks inside roteiro and still pass.
        bool rodou = false;
        ComRoteiro([&] { return JanelasMenu::Abre(entrada, nullptr, args); },
                   [&](QDialog &d) {
                       if (auto *j = qobject_cast<J *>(&d)) {
                           rodou = true;
                           roteiro(*j);
                       }
                       // Every dialog handed to this script is rejected, including one of another
                       // class, which gets no roteiro. A test that has to act in a second window
                       // uses TRoteiroPorClasse instead.
                       d.reject();
                       return 0;
                   });
        QVERIFY(rodou);
    }

    // A login of the users' group tied to agent 1 while it lives.
    struct TVinculado {
        // PostgreSQL roles belong to the whole server, not to one database, so the process id
        // keeps two simultaneous runs from using the same name.
        QString papel = QStringLiteral("kvinc_%1").arg(QCoreApplication::applicationPid());
        TVinculado()
        {
            // Removes a role left by an interrupted run that had the same process id; otherwise
            // CREATE ROLE would fail.
            Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
            Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE korvane_usuarios").arg(papel));
            // Must run before the change of authorization, while the session still has its own
            // rights. The unquoted role name is lower case on the server, and the row stores it in
            // upper case.
            Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante)"
                                   " VALUES (77, :u, 0, 1)"),
                    {{QStringLiteral("u"), papel.toUpper()}});
            // From here on, statements on this connection run with the new role's rights. The
            // Login object is not touched, so what the windows leave out is left out by the
            // server.
            Executa(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(papel));
        }
        ~TVinculado()
        {
            // The reset has to come first: PostgreSQL refuses to drop the role of the current
            // session, and the deletion should run with the original rights.
            Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
            Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = 77"));
            Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // The session comes before the first Executa, since the fixture and every later query need
        // its database.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("convendas"));
        // The tests open windows by name through JanelasMenu, so the entries are registered before
        // any test runs: the consultations, the order entry and the client browse they lead to,
        // and the printing used by "Imprimir".
        RegistraConsultasVendas();
        RegistraEntradaPedidos();
        RegistraCadastrosClientes();
        RegistraImpressaoPedidos();
        // Replaces the message boxes for the whole run. Each text is recorded and answered with
        // true, which is how the question before generating an order gets its yes without a dialog
        // waiting for a click.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        // The statements run one by one in this order, with agents, firms, carriers and terms
        // ahead of the clients, products, orders and lines that refer to them. Changing a
        // quantity, date or bonus mark here changes the expected rows in several tests.
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
                 " (2, 'BRUNO COSTA', 'BRUNO')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
                 " (6, 'FIRMA SEIS', 'SEIS')",
                 "INSERT INTO Transpor (CdTransportadora, DsTransportadora, DsFantasia) VALUES (7, 'TRANSP SETE', 'SETE')",
                 "INSERT INTO CondPag (CdCondicao, DsCondicao, InColunaPreco) VALUES (3, '30 DIAS', 1)",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdRepresentante, CdCondicao) VALUES"
                 " (10, 'LOJA A LTDA', 'LOJA A', 1, 1, 3), (20, 'LOJA B LTDA', 'LOJA B', 1, 2, NULL),"
                 " (40, 'LOJA D LTDA', 'LOJA D', 1, 1, NULL)",
                 "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, VlProdutoPrazo)"
                 " VALUES (100, 'CANETA AZUL', 'C-1', 5, 2.50, 2.80), (200, 'LAPIS PRETO', 'L-2', 5, 1.20, NULL),"
                 " (300, 'BORRACHA', 'X-9', 6, 4, NULL), (301, 'BORRACHA GRANDE', 'X-9', 5, 5, NULL)",
                 // Client 10: 1001 and 1002 regular, 1003 of the other firm,
                 // 1004 a quote, 1005 a bonus order, 1006 with bonus lines only.
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, VlLiquido, CdCondicao, CdTransportadora, InBonificacao) VALUES"
                 " (1001, 10, 1, 5, 1, '2026-03-01', '2026-03-10', 100, 3, 7, 0),"
                 " (1002, 10, 1, 5, 1, '2026-03-01', '2026-03-20', 50, NULL, NULL, 0),"
                 " (1003, 10, 1, 6, 1, '2026-03-01', '2026-03-05', 30, 3, NULL, NULL),"
                 " (1004, 10, 1, 5, 0, '2026-03-01', '2026-03-25', 99, NULL, NULL, 0),"
                 " (1005, 10, 1, 5, 1, '2026-03-01', '2026-03-26', 50, NULL, NULL, 1),"
                 " (1006, 10, 1, 5, 1, '2026-03-01', '2026-03-15', 8, NULL, NULL, 0),"
                 " (2001, 20, 2, 6, 1, '2026-03-01', '2026-03-18', 80, NULL, NULL, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, InBonificacao) VALUES"
                 " (1001, 1, 100, 10, 2.00, 5, 0), (1001, 2, 100, 5, 3.00, NULL, 0), (1001, 3, 200, 4, 1.50, NULL, 0),"
                 " (1002, 1, 100, 2, 2.50, NULL, 0), (1002, 2, 200, 3, 1.20, NULL, 1),"
                 " (1003, 1, 300, 7, 4.00, NULL, NULL), (1004, 1, 100, 99, 1, NULL, 0),"
                 " (1005, 1, 100, 50, 1, NULL, 0), (1006, 1, 200, 8, 1, NULL, 1),"
                 " (2001, 1, 100, 6, 2.00, NULL, 0)",
             })
            Executa(QString::fromUtf8(sql));
        // Client 40 bought product 100 seven times in January: k units at k reais.
        for (int k = 1; k <= 7; ++k) {
            // Order 4000+k is dated January k and worth k squared, so 4007 is the latest, with 49.
            // Seven orders are one more than the mix has slots, which makes 4001 the one that must
            // fall out.
            Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                                   " DtFechamento, VlLiquido) VALUES (:p, 40, 1, 5, 1, :d, :v)"),
                    {{QStringLiteral("p"), 4000 + k}, {QStringLiteral("d"), QDate(2026, 1, k)}, {QStringLiteral("v"), k * k}});
            Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                                   " VALUES (:p, 1, 100, :q, :q2)"),
                    {{QStringLiteral("p"), 4000 + k}, {QStringLiteral("q"), k}, {QStringLiteral("q2"), k}});
        }
        // The folder is written to Config before the settings are loaded again, so that
        // DMParametros holds it; historicoDoCliente expects the exported file there.
        Executa(QStringLiteral("UPDATE Config SET DsPastaDocumentos = :p"), {{QStringLiteral("p"), m_pasta.path()}});
        DMParametros->CarregaConfiguracoes();
    }

    // Qt Test calls this before each test function, so a test's message list starts empty.
    void init() { m_mensagens.clear(); }

    // A client's orders: regular, no bonus, the quantity of the lines that
    // pass the filters, the whole order's net value; then by firm and product.
    void pedidosDoCliente()
    {
        // Filled inside the window and compared after it closes, each at a different stage: no
        // filter, product chosen, then firm chosen.
        QStringList todas, firmas, produtos, daFirma, doProduto, produtosFirma;
        // Client 0 with false opens the window empty; pedidosDaEntradaEClienteInexistente passes a
        // client and true to have it loaded at once.
        Abre<TConVendasPedidos>(QStringLiteral("TConVendasPedidos"), {0, false}, [&](TConVendasPedidos &j) {
            QVERIFY(!j.qVendas->Aberto());  // empty until a client is chosen
            Digita(j.EditCdCliente, QStringLiteral("10"));
            QCOMPARE(j.Edit2->text(), QStringLiteral("LOJA A LTDA"));
            todas = Linhas(j);
            firmas = Entradas(j.cbRepresentadas);
            produtos = Entradas(j.cbProdutos);
            // Enter in the grid walks the columns, from the last to the first.
            j.DBGrid1->setFocus();
            // Starts on the last column but one. The grid has eight columns, 0 to 7, so the first
            // Enter reaches 7 and the second wraps round to 0.
            j.DBGrid1->setCurrentIndex(j.qVendas->index(0, 6));
            QTest::keyClick(j.DBGrid1, Qt::Key_Return);
            QCOMPARE(j.DBGrid1->currentIndex().column(), 7);
            QTest::keyClick(j.DBGrid1, Qt::Key_Return);
            QCOMPARE(j.DBGrid1->currentIndex().column(), 0);
            Escolhe(j.cbProdutos, 2);  // CANETA AZUL [C-1]
            doProduto = Linhas(j);
            // The product is still chosen at this point. Had that choice survived, order 1001
            // would show 15,00 below instead of 19,00.
            Escolhe(j.cbRepresentadas, 1);  // CINCO [5]: the product choice goes
            daFirma = Linhas(j);
            produtosFirma = Entradas(j.cbProdutos);
        });
        QCOMPARE(firmas, (QStringList{"Selecione uma Representada...", "CINCO [5]", "SEIS [6]"}));
        QCOMPARE(produtos, (QStringList{"Selecione um Produto...", "BORRACHA [X-9]", "CANETA AZUL [C-1]",
                                        "LAPIS PRETO [L-2]"}));
        // Newest closing date first. Order 1001 adds 10 + 5 + 4 = 19; order 1002 counts only 2,
        // because its line of 3 is a bonus. The quote 1004, the bonus order 1005 and 1006, which
        // has bonus lines only, are absent. Order 1003 has null bonus marks and still counts, so
        // null reads as not a bonus.
        QCOMPARE(todas, (QStringList{"1002|20/03/26|CINCO|ANA|||2,00|50,00",
                                     "1001|10/03/26|CINCO|ANA|SETE|30 DIAS|19,00|100,00",
                                     "1003|05/03/26|SEIS|ANA||30 DIAS|7,00|30,00"}));
        // The product filter narrows the quantity but not the value: 1001 gives 10 + 5 = 15
        // without the four units of product 200, while the net value remains that of the whole
        // order, 100,00. Order 1003 goes because it has no line of product 100.
        QCOMPARE(doProduto, (QStringList{"1002|20/03/26|CINCO|ANA|||2,00|50,00",
                                         "1001|10/03/26|CINCO|ANA|SETE|30 DIAS|15,00|100,00"}));
        QCOMPARE(daFirma, (QStringList{"1002|20/03/26|CINCO|ANA|||2,00|50,00",
                                       "1001|10/03/26|CINCO|ANA|SETE|30 DIAS|19,00|100,00"}));
        // Choosing the firm also rebuilds the product list: BORRACHA, bought from firm 6, is no
        // longer offered.
        QCOMPARE(produtosFirma, (QStringList{"Selecione um Produto...", "CANETA AZUL [C-1]", "LAPIS PRETO [L-2]"}));
    }

    // Opened by the order entry: loaded at once, one firm selected, the
    // order buttons off; an unknown client refused.
    void pedidosDaEntradaEClienteInexistente()
    {
        QStringList linhas;
        // Each value starts as the opposite of what is expected, and firma at -1, so the checks
        // after the window fail if the lambda did not set them.
        bool ver = true, imprimir = true, excel = true;
        int firma = -1;
        // A setting shared by the whole program, so it is put back after the window closes. With
        // it on, the window must hide the spreadsheet button.
        DMParametros->InWTS = true;
        Abre<TConVendasPedidos>(QStringLiteral("TConVendasPedidos.Executa"), {20, true}, [&](TConVendasPedidos &j) {
            linhas = Linhas(j);
            ver = j.btnVerPedido->isEnabled();
            imprimir = j.btnImprimir->isEnabled();
            // isVisible has to be read while the window is open; a widget of a closed window
            // reports false whatever the setting.
            excel = j.btnExcel->isVisible();
            firma = j.cbRepresentadas->currentIndex();
            Digita(j.EditCdCliente, QStringLiteral("999"));
            QCOMPARE(j.Edit2->text(), QStringLiteral("[Todos]"));
            QCOMPARE(j.CdClienteAtual, 20);  // the previous client's rows stay
        });
        QCOMPARE(linhas, QStringList{"2001|18/03/26|SEIS|BRUNO|||6,00|80,00"});
        DMParametros->InWTS = false;
        QVERIFY(!ver && !imprimir);
        QVERIFY(!excel);
        // Client 20 has bought from one firm only, so that firm, entry 1, comes already selected
        // instead of the prompt at 0.
        QCOMPARE(firma, 1);
        QCOMPARE(m_mensagens, QStringList{"Cliente não cadastrado(a) !"});
    }

    // The client browse's "Últimas Vendas" opens the consultation on the
    // current row's client, with the order buttons on.
    void ultimasVendasDoCadastro()
    {
        int cliente = 0;
        bool ver = false;
        QStringList linhas;
        // Two windows open one inside the other here, so the scripts are kept by class name;
        // Abertas records the order in which the windows appeared.
        TRoteiroPorClasse r;
        r.Roteiros.insert(QStringLiteral("TBrwClientes"), [&](QDialog &d) {
            auto &b = static_cast<TBrwClientes &>(d);
            b.cbStatus->setCurrentIndex(0);
            // LocalizaChave gives the row of the key, negative when it is not in the list, so the
            // row is checked before the grid moves to it.
            const int linha = b.DBGrid1->Modelo()->LocalizaChave({20});
            QVERIFY(linha >= 0);
            b.DBGrid1->VaiParaLinha(linha);
            QVERIFY(b.btnUltimasVendas->isEnabled());
            // The consultation opens from this click and is closed by its own script below with
            // Escape; the browse is rejected afterwards.
            b.btnUltimasVendas->click();
            b.reject();
        });
        r.Roteiros.insert(QStringLiteral("TConVendasPedidos"), [&](QDialog &d) {
            auto &j = static_cast<TConVendasPedidos &>(d);
            cliente = j.CdClienteAtual;
            ver = j.btnVerPedido->isEnabled() && j.btnImprimir->isEnabled();
            linhas = Linhas(j);
            QTest::keyClick(&j, Qt::Key_Escape);
        });
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TBrwClientes"), nullptr, {0, true, false}); });
        QCOMPARE(r.Abertas, (QStringList{"TBrwClientes", "TConVendasPedidos"}));
        QCOMPARE(cliente, 20);
        QVERIFY(ver);
        QCOMPARE(linhas, QStringList{"2001|18/03/26|SEIS|BRUNO|||6,00|80,00"});
    }

    // "Ver Pedido" shows the current row's order read-only; "Imprimir"
    // prints it with the configured layout (0, the client's copy); each on
    // an orders module of its own, gone afterwards.
    void verEImprimirPedido()
    {
        int visto = 0;
        bool somenteLeitura = false;
        QString pdf;
        TRoteiroPorClasse r;
        r.Roteiros.insert(QStringLiteral("TConVendasPedidos"), [&](QDialog &d) {
            auto &j = static_cast<TConVendasPedidos &>(d);
            Digita(j.EditCdCliente, QStringLiteral("10"));
            j.DBGrid1->setFocus();
            // Loading leaves the grid on the first row, 1002, so one Down reaches 1001. The check
            // that follows makes sure that both buttons act on the intended order.
            QTest::keyClick(j.DBGrid1, Qt::Key_Down);  // the second row: 1001
            QCOMPARE(j.PedidoAtual(), 1001);
            j.btnVerPedido->click();
            // TextoDaImpressao runs the click, has the print go to the given PDF and returns its
            // text, so the printed page can be searched below.
            pdf = TextoDaImpressao([&] { j.btnImprimir->click(); }, QDir(m_pasta.path()).filePath(QStringLiteral("p.pdf")));
            QVERIFY(j.btnImprimir->isEnabled());
            QTest::keyClick(&j, Qt::Key_Escape);
        });
        r.Roteiros.insert(QStringLiteral("TCadPedidos"), [&](QDialog &d) {
            auto &c = static_cast<TCadPedidos &>(d);
            // DMPedidos is read while the order window is open, because the module must be gone
            // later. The -1 tells a missing module from a wrong order number.
            visto = DMPedidos ? DMPedidos->TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger() : -1;
            // The hidden OK button is the sign of the read-only mode; the window is then left
            // through Cancel.
            somenteLeitura = c.btnOK->isHidden();
            c.btnCancela->click();
        });
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TConVendasPedidos"), nullptr, {0, false}); });
        QCOMPARE(visto, 1001);
        QVERIFY(somenteLeitura);
        QVERIFY(!DMPedidos);
        QVERIFY2(pdf.contains(QStringLiteral("1001")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("LOJA A")), qPrintable(pdf));
    }

    // A client's order lines, newest first; the firm column goes when a firm
    // is chosen; the export writes the visible columns.
    void historicoDoCliente()
    {
        QStringList todas, daFirma;
        QString arquivo;
        Abre<TConVendasPocket>(QStringLiteral("TConVendasPocket"), {}, [&](TConVendasPocket &j) {
            Digita(j.EditCdCliente, QStringLiteral("10"));
            todas = Linhas(j);
            // The export below runs with this filter still on, so the file must contain the single
            // line of firm 6.
            Escolhe(j.cbRepresentadas, 2);  // SEIS [6]
            daFirma = Linhas(j);
            arquivo = j.Exporta();
        });
        // Here each line stands alone: the two lines of product 100 in order 1001 are not added
        // together as they are in the orders window. The last column is the discount, empty when
        // null. Bonus lines are left out, so 1002 shows one line and 1006 none.
        QCOMPARE(todas, (QStringList{"1002|20/03/26|CINCO|C-1|CANETA AZUL|2,00|2,50|",
                                     "1001|10/03/26|CINCO|C-1|CANETA AZUL|10,00|2,00|5,00",
                                     "1001|10/03/26|CINCO|C-1|CANETA AZUL|5,00|3,00|",
                                     "1001|10/03/26|CINCO|L-2|LAPIS PRETO|4,00|1,50|",
                                     "1003|05/03/26|SEIS|X-9|BORRACHA|7,00|4,00|"}));
        // Seven fields instead of eight: the firm column is hidden once a firm is chosen.
        QCOMPARE(daFirma, QStringList{"1003|05/03/26|X-9|BORRACHA|7,00|4,00|"});
        QCOMPARE(arquivo, QDir(m_pasta.path()).filePath(QStringLiteral("vendas.xlsx")));
        // Read back by the program's own spreadsheet reader.
        TLeitorPlanilha planilha;
        planilha.Abre(arquivo);
        QStringList titulos, linha;
        // Row 0 holds the titles and row 1 the only order line; seven is the number of columns
        // still visible after the firm filter.
        for (int k = 0; k < 7; ++k) {
            titulos << planilha.Celula(0, k);
            linha << planilha.Celula(1, k);
        }
        QCOMPARE(planilha.Linhas(), 2);
        QCOMPARE(titulos, (QStringList{"Pedido", "Dt. Pedido", "Cód.Produto", "Descrição do Produto", "Quantidade",
                                       "Vl.Unitário", "% Desc."}));
        QCOMPARE(linha.value(0), QStringLiteral("1003"));
        QCOMPARE(linha.value(3), QStringLiteral("BORRACHA"));
        // The cell reads 7 where the grid shows 7,00, so the file does not carry the grid's
        // formatted text.
        QCOMPARE(linha.value(4), QStringLiteral("7"));
    }

    // F2 in the client box opens the client picker; Enter on a row picks it
    // and the lists and lines load.
    void escolheClienteComF2()
    {
        int cliente = 0;
        QStringList linhas;
        TRoteiroPorClasse r;
        r.Roteiros.insert(QStringLiteral("TConVendasPocket"), [&](QDialog &d) {
            auto &j = static_cast<TConVendasPocket &>(d);
            j.EditCdCliente->setFocus();
            // The picker opens and closes within this key press, handled by the TBrwClientes
            // script below, so the chosen client can be read on the next line.
            QTest::keyClick(j.EditCdCliente, Qt::Key_F2);
            cliente = j.CdClienteAtual;
            linhas = Linhas(j);
            j.reject();
        });
        r.Roteiros.insert(QStringLiteral("TBrwClientes"), [&](QDialog &d) {
            auto &b = static_cast<TBrwClientes &>(d);
            const int linha = b.DBGrid1->Modelo()->LocalizaChave({20});
            QVERIFY(linha >= 0);
            b.DBGrid1->VaiParaLinha(linha);
            b.DBGrid1->setFocus();
            QTest::keyClick(b.DBGrid1, Qt::Key_Return);
        });
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TConVendasPocket"), nullptr); });
        QCOMPARE(r.Abertas, (QStringList{"TConVendasPocket", "TBrwClientes"}));
        QCOMPARE(cliente, 20);
        // Client 20 has orders with a single firm, so the firm column is already hidden without a
        // choice having been made.
        QCOMPARE(linhas, QStringList{"2001|18/03/26|C-1|CANETA AZUL|6,00|2,00|"});
    }

    // A product's orders by its firm's code; a code two products share is
    // refused and the rows stay.
    void vendasPorProduto()
    {
        QStringList linhas;
        QString nome;
        Abre<TConVendasProdutos>(QStringLiteral("TConVendasProdutos"), {}, [&](TConVendasProdutos &j) {
            Digita(j.EditCdProduto, QStringLiteral("C-1"));
            nome = j.EditDsProduto->text();
            linhas = Linhas(j);
            // Products 300 and 301 both carry the code X-9, from different firms. The box cannot
            // tell which is meant, so it answers as if the code were unknown and leaves the rows
            // of C-1 in the grid.
            Digita(j.EditCdProduto, QStringLiteral("X-9"));
            QCOMPARE(j.EditDsProduto->text(), QStringLiteral("[Todos]"));
            QCOMPARE(Linhas(j).size(), linhas.size());
        });
        QCOMPARE(nome, QStringLiteral("CANETA AZUL"));
        // Order 1001 sums its two lines to 15,00. The quote 1004 and the bonus order 1005 also
        // have lines of this product, 99 and 50 units, and must not appear.
        QStringList esperado{"1002|20/03/26|LOJA A|CINCO|ANA||2,00|50,00", "2001|18/03/26|LOJA B|SEIS|BRUNO||6,00|80,00",
                             "1001|10/03/26|LOJA A|CINCO|ANA|30 DIAS|15,00|100,00"};
        // Runs from 7 down to 1 because the newest order comes first. For k = 7 the row is
        // "4007|07/01/26|LOJA D|CINCO|ANA||7,00|49,00".
        for (int k = 7; k >= 1; --k)
            esperado << QStringLiteral("%1|%2/01/26|LOJA D|CINCO|ANA||%3,00|%4,00")
                            .arg(4000 + k)
                            .arg(k, 2, 10, QLatin1Char('0'))
                            .arg(k)
                            .arg(k * k);
        QCOMPARE(linhas, esperado);
        QCOMPARE(m_mensagens, QStringList{"Produto não cadastrado(a) !"});
    }

    // The mix: one block of five rows per product, slot 6 the latest order,
    // a product's lines of one order summed and their price averaged, only
    // six orders.
    void mix()
    {
        // The arguments are the client and the firm, with 0 for all firms. Products come in name
        // order: BORRACHA, CANETA AZUL, LAPIS PRETO.
        const auto a = TConVendasMix::LeMix(10, 0);
        QCOMPARE(a.size(), 3);
        QCOMPARE(a[0].DsProduto, QStringLiteral("BORRACHA"));
        QCOMPARE(a[1].CdProduto, 100);
        // Slots fill from the end: index 5 is the latest order, 4 the one before it, and an unused
        // slot has order number 0.
        QCOMPARE(a[1].Slots[5].CdPedido, 1002);
        QCOMPARE(a[1].Slots[4].CdPedido, 1001);
        QCOMPARE(a[1].Slots[3].CdPedido, 0);
        QCOMPARE(a[2].Slots[5].CdPedido, 1001);  // 1002's line of this product is a bonus
        const auto d = TConVendasMix::LeMix(40, 0);
        // Seven orders for six slots: 4002 to 4007 stay, in rising order, and 4001, the oldest, is
        // dropped.
        QCOMPARE(d.size(), 1);
        for (int s = 0; s < 6; ++s)
            QCOMPARE(d[0].Slots[s].CdPedido, 4002 + s);
        QCOMPARE(TConVendasMix::LeMix(10, 6).size(), 1);

        QStringList bloco;
        int linhas = 0, pedido = 0, pedidoData = -1;
        QStringList firmas;
        Abre<TConVendasMix>(QStringLiteral("TConVendasMix"), {}, [&](TConVendasMix &j) {
            Digita(j.Edit1, QStringLiteral("10"));
            firmas = Entradas(j.cbRepresentadas);
            QTableWidget *g = j.StringGrid1;
            linhas = g->rowCount();
            // Rows 5 to 9 are the second block, CANETA AZUL. Column 0 has the code, 1 the name, 2
            // to 7 the six slots and 8 the quantity for a new order.
            for (int l = 5; l < 10; ++l) {
                QStringList c;
                for (int k = 0; k < 9; ++k)
                    c << (g->item(l, k) ? g->item(l, k)->text() : QString());
                bloco << c.join(QLatin1Char('|'));
            }
            // Column 6 is the fifth slot, order 1001. PedidoAtual gives an order only on the
            // block's first row, where the number is; on the date row below it gives 0.
            g->setCurrentCell(5, 6);
            pedido = j.PedidoAtual();
            g->setCurrentCell(6, 6);
            pedidoData = j.PedidoAtual();
        });
        QCOMPARE(firmas, (QStringList{"Selecione uma Representada...", "CINCO [5]", "SEIS [6]"}));
        QCOMPARE(linhas, 1 + 5 * 3);  // the title row is the header
        // For order 1001 the quantity is 10 + 5 = 15 and the price the plain mean (2,00 + 3,00) /
        // 2 = 2,50. It is not weighted by quantity, which would give 2,33, and the 5% discount
        // does not enter.
        QCOMPARE(bloco, (QStringList{"C-1|CANETA AZUL|||||Pedido: 1001|Pedido: 1002|",
                                     "||||||Data: 10/03/26|Data: 20/03/26|",
                                     "||||||Qtde.: 15,00|Qtde.: 2,00|",
                                     "||||||Unit.: R$ 2,50|Unit.: R$ 2,50|",
                                     "||||||||"}));
        QCOMPARE(pedido, 1001);
        QCOMPARE(pedidoData, 0);
    }

    // A login tied to agent 1 sees only agent 1's clients and orders in
    // every consultation: the server holds the rule.
    void vendedorVinculado()
    {
        QStringList produto, mix;
        {
            // The inner braces set how long the tied login lasts: its destructor restores the
            // session before the comparisons below.
            TVinculado v;
            Abre<TConVendasProdutos>(QStringLiteral("TConVendasProdutos"), {}, [&](TConVendasProdutos &j) {
                Digita(j.EditCdProduto, QStringLiteral("C-1"));
                for (const QString &l : Linhas(j))
                    produto << l.section(QLatin1Char('|'), 0, 0);
            });
            Abre<TConVendasPedidos>(QStringLiteral("TConVendasPedidos"), {0, false}, [&](TConVendasPedidos &j) {
                Digita(j.EditCdCliente, QStringLiteral("20"));
                QCOMPARE(j.Edit2->text(), QStringLiteral("[Todos]"));
                QVERIFY(!j.qVendas->Aberto());
            });
            Abre<TConVendasPocket>(QStringLiteral("TConVendasPocket"), {}, [&](TConVendasPocket &j) {
                Digita(j.EditCdCliente, QStringLiteral("10"));
                QCOMPARE(Linhas(j).size(), 5);
            });
            mix << QString::number(TConVendasMix::LeMix(20, 0).size());
        }
        QVERIFY(!produto.contains(QStringLiteral("2001")));
        // Of the ten orders in vendasPorProduto only 2001, of agent 2, is missing; 1001, 1002 and
        // the seven of client 40 remain.
        QCOMPARE(produto.size(), 9);
        QCOMPARE(mix, QStringList{"0"});
        QCOMPARE(m_mensagens, QStringList{"Cliente não cadastrado(a) !"});
    }

    // "Gerar Pedido": only the products' quantities count; the order and
    // its items go through the orders module with the term's prices; a
    // client change clears the grid.
    void gerarPedido()
    {
        const int antes = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt();
        // Makes the login one of agent 1, which the new order must carry. Login is shared by all
        // tests, so it goes back to 0 once the windows are closed.
        Login->CdRepresentante = 1;
        int novo = 0, semQuantidade = -1, linhasDepois = 0;
        QStringList perguntas;
        TRoteiroPorClasse r;
        r.Roteiros.insert(QStringLiteral("TConVendasMix"), [&](QDialog &d) {
            auto &j = static_cast<TConVendasMix &>(d);
            Digita(j.Edit1, QStringLiteral("10"));
            Escolhe(j.cbRepresentadas, 1);  // CINCO: CANETA AZUL, LAPIS PRETO
            QCOMPARE(j.StringGrid1->rowCount(), 11);
            // Called with no quantity typed: it must return 0 and create no order, which the count
            // of one new order at the end confirms.
            semQuantidade = j.btnGerarPedidoClick();
            QTableWidget *g = j.StringGrid1;
            g->setFocus();
            g->setCurrentCell(0, 8);
            // Typed and Enter: the quantity kept, on to the next product's row.
            QTest::keyClicks(g, QStringLiteral("3"));
            // Typing opens a cell editor that takes the focus, so Enter goes to the focused
            // widget; sent to the grid, it would bypass the editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The move to the next block may come only after pending events, so this waits for it
            // instead of comparing at once. Products start every five rows: 0, 5, and then 10, the
            // extra row after the last block.
            QTRY_COMPARE(g->currentRow(), 5);
            QTest::keyClicks(g, QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(g->currentRow(), 10);
            QCOMPARE(j.QuantidadeNovoPedido(0), 3);
            QCOMPARE(j.QuantidadeNovoPedido(5), 2);
            // Only the first row of a block takes a quantity; the date row beneath it must refuse
            // editing.
            QVERIFY(!(g->item(6, 8)->flags() & Qt::ItemIsEditable));
            // Drops whatever the attempt without quantities said, so perguntas starts with the
            // confirmation of the real one.
            m_mensagens.clear();
            novo = j.btnGerarPedidoClick();
            perguntas = m_mensagens;
            Digita(j.Edit1, QStringLiteral("20"));
            linhasDepois = j.StringGrid1->rowCount();
            j.reject();
        });
        // The order window opens on the generated order. Closing it with a result of 2 leaves the
        // order written, as the count below shows.
        r.Roteiros.insert(QStringLiteral("TCadPedidos"), [&](QDialog &d) { d.done(2); });
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TConVendasMix"), nullptr); });
        Login->CdRepresentante = 0;
        QCOMPARE(semQuantidade, 0);
        QVERIFY(novo > 0);
        QCOMPARE(r.Abertas, (QStringList{"TConVendasMix", "TCadPedidos"}));
        QCOMPARE(perguntas.value(0), TConVendasMix::MsgConfirmaGeracao);
        QCOMPARE(linhasDepois, 1 + 5);  // client 20: one product, the old grid gone
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt(), antes + 1);
        QSqlQuery p = Executa(QStringLiteral("SELECT CdCliente, CdFornecedor, CdRepresentante, InStatus, CdCondicao,"
                                             " DtFechamento::date = CURRENT_DATE, VlLiquido FROM Pedidos WHERE CdPedido = :p"),
                              {{QStringLiteral("p"), novo}});
        QVERIFY(p.next());
        QCOMPARE(p.value(0).toInt(), 10);
        QCOMPARE(p.value(1).toInt(), 5);
        QCOMPARE(p.value(2).toInt(), 1);
        QCOMPARE(p.value(3).toInt(), 1);
        QCOMPARE(p.value(4).toInt(), 3);  // the client's term
        QVERIFY(p.value(5).toBool());
        // The client's term 3 selects VlProdutoPrazo, 2,80 for product 100. Product 200 has none,
        // so its VlProduto of 1,20 is used. The 2,50 of the earlier orders plays no part.
        QCOMPARE(Moeda::DeVariant(p.value(6)), Moeda::DeVariant(QStringLiteral("10.80")));  // 3 x 2,80 + 2 x 1,20
        QSqlQuery i = Executa(QStringLiteral("SELECT CdItem, CdProduto, NrProdutoFornecedor, QtProduto, VlProduto,"
                                             " VlUnitarioLista FROM Itensped WHERE CdPedido = :p ORDER BY CdItem"),
                              {{QStringLiteral("p"), novo}});
        QStringList itens;
        while (i.next())
            itens << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(i.value(0).toInt())
                         .arg(i.value(1).toInt())
                         .arg(i.value(2).toString())
                         .arg(Moeda::DeVariant(i.value(3)).ParaTexto(), Moeda::DeVariant(i.value(4)).ParaTexto(),
                              Moeda::DeVariant(i.value(5)).ParaTexto());
        QCOMPARE(itens, (QStringList{"1|100|C-1|3|2.8|2.8", "2|200|L-2|2|1.2|1.2"}));
    }

    // No firm chosen and products of two firms: the order has no firm, which
    // the orders module refuses; nothing is written.
    void gerarPedidoDuasFirmas()
    {
        const int antes = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt();
        Login->CdRepresentante = 1;
        int novo = -1;
        Abre<TConVendasMix>(QStringLiteral("TConVendasMix"), {}, [&](TConVendasMix &j) {
            Digita(j.Edit1, QStringLiteral("10"));
            QCOMPARE(j.StringGrid1->item(0, 1)->text(), QStringLiteral("BORRACHA"));
            // BORRACHA is from firm 6 and the product in row 5 from firm 5. With no firm selected
            // in the box, no single firm fits both lines.
            j.StringGrid1->item(0, 8)->setText(QStringLiteral("1"));
            j.StringGrid1->item(5, 8)->setText(QStringLiteral("1"));
            m_mensagens.clear();
            novo = j.btnGerarPedidoClick();
        });
        Login->CdRepresentante = 0;
        QCOMPARE(novo, 0);
        // The confirmation is asked before the orders module checks the firm, so both messages
        // appear, in this order.
        QCOMPARE(m_mensagens,
                 (QStringList{TConVendasMix::MsgConfirmaGeracao, "Representada/Fornecedor não informado(a) !"}));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt(), antes);
    }

    // Levels 2 and 3 read only: no order from the mix.
    void gerarPedidoNivelConsulta()
    {
        const int nivel = Login->InContraSenha;
        // The level is set before the window opens, since the button's state is read without any
        // further action, and the previous level is restored afterwards.
        Login->InContraSenha = 2;
        bool habilitado = true;
        Abre<TConVendasMix>(QStringLiteral("TConVendasMix"), {}, [&](TConVendasMix &j) {
            habilitado = j.btnGerarPedido->isEnabled();
        });
        Login->InContraSenha = nivel;
        QVERIFY(!habilitado);
    }

    // A login tied to no agent, no default agent configured: the order takes
    // the client's own agent; a client without one is refused by the orders
    // module and nothing is written.
    void gerarPedidoAgenteDoCliente()
    {
        // These two checks guard the premise: with an agent on the login or a default in Config,
        // the order could get its agent there and the client's own would not be tested.
        QCOMPARE(Login->CdRepresentante, 0);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdRepresentantePadrao), 0) FROM Config")).toInt(), 0);
        // Client 50 has no agent. It needs an earlier order to have a product row in the mix; that
        // order names agent 2, which must not be carried over to the new one.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES"
                               " (50, 'LOJA SEM VENDEDOR', 'LOJA E', 1)"));
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, VlLiquido) VALUES (5001, 50, 2, 5, 1, '2026-03-02', 5)"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                               " VALUES (5001, 1, 100, 2, 2.50)"));
        // Counted after order 5001 is inserted, so the final difference of one comes only from the
        // order generated for client 20.
        const int antes = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt();
        struct TCaso {
            int cliente;
            QStringList mensagens;
            int representante;  // 0: refused
        };
        // Client 20 has agent 2 in its record and gets an order; client 50 has none, so the
        // confirmation is followed by the refusal.
        const TCaso casos[] = {
            {20, {TConVendasMix::MsgConfirmaGeracao}, 2},
            {50, {TConVendasMix::MsgConfirmaGeracao, "Representante/Vendedor não informado(a) !"}, 0},
        };
        for (const TCaso &c : casos) {
            int novo = -1;
            Abre<TConVendasMix>(QStringLiteral("TConVendasMix"), {}, [&](TConVendasMix &j) {
                Digita(j.Edit1, QString::number(c.cliente));
                j.StringGrid1->item(0, 8)->setText(QStringLiteral("4"));
                m_mensagens.clear();
                novo = j.btnGerarPedidoClick();
            });
            QCOMPARE(m_mensagens, c.mensagens);
            if (c.representante == 0) {
                QCOMPARE(novo, 0);
                continue;
            }
            QVERIFY(novo > 0);
            QSqlQuery p = Executa(QStringLiteral("SELECT CdCliente, CdRepresentante, CdFornecedor FROM Pedidos"
                                                 " WHERE CdPedido = :p"),
                                  {{QStringLiteral("p"), novo}});
            QVERIFY(p.next());
            QCOMPARE(p.value(0).toInt(), c.cliente);
            QCOMPARE(p.value(1).toInt(), c.representante);
            // Firm 5 is that of product 100 itself. The client's earlier order 2001 was with firm
            // 6, so the firm is not copied from the order history.
            QCOMPARE(p.value(2).toInt(), 5);
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt(), antes + 1);
    }


    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        // Without the variable the test is skipped, so ordinary runs write no pictures.
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        auto salva = [&](QWidget &j, const char *nome) {
            j.resize(1366, 740);
            // Pending layout and paint events run before the grab, so the picture shows the window
            // at its new size.
            QCoreApplication::processEvents();
            QVERIFY(j.grab().save(QDir(pasta).filePath(QLatin1String(nome))));
        };
        Abre<TConVendasPedidos>(QStringLiteral("TConVendasPedidos"), {0, false}, [&](TConVendasPedidos &j) {
            Digita(j.EditCdCliente, QStringLiteral("10"));
            salva(j, "ConVendasPedidos.png");
        });
        Abre<TConVendasPocket>(QStringLiteral("TConVendasPocket"), {}, [&](TConVendasPocket &j) {
            Digita(j.EditCdCliente, QStringLiteral("10"));
            salva(j, "ConVendasPocket.png");
        });
        Abre<TConVendasProdutos>(QStringLiteral("TConVendasProdutos"), {}, [&](TConVendasProdutos &j) {
            Digita(j.EditCdProduto, QStringLiteral("C-1"));
            salva(j, "ConVendasProdutos.png");
        });
        Abre<TConVendasMix>(QStringLiteral("TConVendasMix"), {}, [&](TConVendasMix &j) {
            Digita(j.Edit1, QStringLiteral("10"));
            j.StringGrid1->setFocus();
            // The quantity cell of the second product. No Enter follows the 3, so the picture
            // shows the cell while it is being edited.
            j.StringGrid1->setCurrentCell(5, 8);
            QTest::keyClicks(j.StringGrid1, QStringLiteral("3"));
            salva(j, "ConVendasMix.png");
        });
    }
};

int main(int argc, char **argv)
{
    // Built before QApplication and destroyed after it, since locals go in reverse order. The test
    // object goes first of all, so its session and folder are released while the application still
    // exists.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestConVendas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ConVendas.moc"
