// The price calculator (cascade of discounts, product by supplier code,
// client's last order) and the one-product price editor, offscreen.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UCadastrosPrecos.h"
#include "products/UConCalculaPrecoProduto.h"
#include "products/UConReajustePrecos.h"
#include "products/UPrecosProduto.h"
#include "products/USelProduto.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"
#include "widgets/TREdit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Types `texto` into a box and leaves it towards `proximo`.
void Digita(QLineEdit *caixa, const QString &texto, QWidget *proximo)
{
    // Qt gives a box the keyboard focus only when its window is active, so callers make the window
    // active first.
    caixa->setFocus();
    caixa->clear();
    QTest::keyClicks(caixa, texto);
    // Moving the focus away ends the edit, and the pending events run before returning so that the
    // caller can check the window's reaction at once.
    proximo->setFocus();
    QCoreApplication::processEvents();
}
} // namespace

// Tests price windows against a small set of products, firms, clients and orders inserted once in
// initTestCase. The window tests hand a script to DefineRoteiroJanelas, open the window, and let
// the script type, check and close it in place of a clerk; Cascata and Busca call the calculation
// and the search directly. Messages and chooser arguments collect in members that init() empties
// before every test row, so message positions and counts refer to one test alone. The inserted
// rows are shared, and Editor changes the price of product 1 for good.
class TestPrecosProduto : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Messages in the order they were shown; the scripts check them by position, so an unexpected
    // extra message shifts the later ones and fails the test.
    QStringList m_mensagens;
    // What the product chooser was last called with; it stays empty while a code leads to one
    // product.
    QVariantList m_argsEscolha;

    // Each step starts from what the one before left in the window, so the order matters. A failed
    // QCOMPARE returns from this method only, and the caller still closes the window.
    void RoteiroCalculadora(TConCalculaPrecoProduto &c)
    {
        QApplication::setActiveWindow(&c);
        Digita(c.Produto.Codigo, QStringLiteral("A2"), c.edDescontos[0]);
        QCOMPARE(c.CdProduto, 2);
        QCOMPARE(c.Produto.Descricao->text(), QStringLiteral("Produto Dois"));
        QCOMPARE(c.edPrecoBruto->GetValue(), 80.0);
        Digita(c.edDescontos[0], QStringLiteral("10"), c.edDescontos[1]);
        Digita(c.edDescontos[1], QStringLiteral("5"), c.edDescontos[2]);
        // 80 less 10% is 72, and 72 less 5% is 68.4: the second discount applies to what the first
        // one left.
        QCOMPARE(c.edPrecoLiquido->GetValue(), 68.4);
        // A client sets every price box to 0 and brings its last order.
        Digita(c.Cliente.Codigo, QStringLiteral("1"), c.Produto.Codigo);
        QCOMPARE(c.Cliente.Descricao->text(), QStringLiteral("Cliente Um"));
        // Client 1 has three orders. Order 12 has no closing date and does not count, and 11 (7
        // February) is later than 10 (5 January).
        QCOMPARE(c.edCdPedido->text(), QStringLiteral("11"));
        QCOMPARE(c.edDtPedido->text(), QStringLiteral("07/02/2024"));
        QCOMPARE(c.edPrecoBruto->GetValue(), 0.0);
        // Order 11 carries 10, 5, 0, 0 and 20, so the 20 lands in the fifth box, index 4. These
        // discounts stay for the next product typed.
        QCOMPARE(c.edDescontos[0]->GetValue(), 10.0);
        QCOMPARE(c.edDescontos[4]->GetValue(), 20.0);
        QVERIFY(c.btnVerPedido->isEnabled());
        // Two rows for "A1": the chooser decides.
        Digita(c.Produto.Codigo, QStringLiteral("A1"), c.edDescontos[0]);
        // Product 1 has "A1" as its own code and product 3 has it as firm 1's code. The chooser
        // registered in initTestCase answers 3, hence the product below.
        QCOMPARE(m_argsEscolha, QVariantList{QStringLiteral("A1")});
        QCOMPARE(c.CdProduto, 3);
        QCOMPARE(c.Produto.Descricao->text(), QStringLiteral("Produto Três"));
        QCOMPARE(c.edIpi->GetValue(), 10.0);
        // 50 x 0.90 x 0.95 x 0.80 = 34.2, with the discounts of order 11; the 10% IPI is shown but
        // is not part of the net price.
        QCOMPARE(c.edPrecoLiquido->GetValue(), 34.2);
        // Unknown codes.
        Digita(c.Produto.Codigo, QStringLiteral("A5"), c.edDescontos[0]);
        // "A5" exists but its product is inactive, so it is refused like an unknown code. Being
        // message 0, it also shows that no earlier step said anything.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Produto não cadastrado(a) !"));
        QCOMPARE(c.Produto.Codigo->text(), QString());
        QCOMPARE(c.CdProduto, 0);
        // Client 2 exists without an order, so the previous client's order and discounts must be
        // wiped and the button disabled.
        Digita(c.Cliente.Codigo, QStringLiteral("2"), c.Produto.Codigo);
        QCOMPARE(c.edCdPedido->text(), QString());
        QCOMPARE(c.edDescontos[0]->GetValue(), 0.0);
        QVERIFY(!c.btnVerPedido->isEnabled());
        Digita(c.Cliente.Codigo, QStringLiteral("77"), c.Produto.Codigo);
        QCOMPARE(m_mensagens.value(1), QStringLiteral("Cliente não cadastrado(a) !"));
        // Digita moved the focus on to the product box; a refused client takes it back.
        QCOMPARE(QApplication::focusWidget(), c.Cliente.Codigo);
        // A click on the "Cliente" caption opens the client picker.
        QVariantList argsClientes;
        // This picker stands in for the client browse and answers client 1. It refers to a local
        // variable, so it is replaced right after the click.
        Escolhas::Registra(QStringLiteral("TBrwClientes"), [&](QWidget *, const QVariantList &a) {
            argsClientes = a;
            return QVariant(1);
        });
        QTest::mouseClick(c.Cliente.Rotulo, Qt::LeftButton);
        Escolhas::Registra(QStringLiteral("TBrwClientes"), {});
        QCOMPARE(argsClientes.value(0).toInt(), 0);
        // A picked client behaves as a typed one: its code goes into the box and its last order is
        // loaded again.
        QCOMPARE(c.Cliente.Codigo->text(), QStringLiteral("1"));
        QCOMPARE(c.edCdPedido->text(), QStringLiteral("11"));
    }

    // Walks the editor through a refusal, a save and the next product. The first "A1" is typed
    // with the firm still empty and is refused although the code exists.
    void RoteiroEditor(TConReajustePrecos &e)
    {
        QApplication::setActiveWindow(&e);
        Digita(e.Produto.Codigo, QStringLiteral("A1"), e.edPrecoNovo);
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Produto não cadastrado(a) !"));
        Digita(e.Fornecedor.Codigo, QStringLiteral("1"), e.Produto.Codigo);
        QCOMPARE(e.Fornecedor.Descricao->text(), QStringLiteral("Firma Um"));
        Digita(e.Produto.Codigo, QStringLiteral("A1"), e.edPrecoNovo);
        // No chooser is needed here: product 3 also answers to "A1", but its own firm is 2, so
        // with firm 1 only product 1 is left.
        QCOMPARE(e.CdProduto, 1);
        QCOMPARE(e.edPrecoVelho->GetValue(), 100.0);
        QCOMPARE(e.edDtAtualizacao->text(), QStringLiteral("10/03/2015"));
        // The price is typed with a decimal comma; Editor later finds it stored as 123.4500.
        Digita(e.edPrecoNovo, QStringLiteral("123,45"), e.btnGravar);
        e.btnGravar->click();
        // Saving empties the product but keeps the firm, so the next code can be typed straight
        // away.
        QCOMPARE(e.CdProduto, 0);
        QCOMPARE(e.Produto.Descricao->text(), QStringLiteral("[Nenhum]"));
        QCOMPARE(e.Fornecedor.Codigo->text(), QStringLiteral("1"));
        // A date on or before 01/01/2000 is not shown.
        Digita(e.Produto.Codigo, QStringLiteral("A2"), e.edPrecoNovo);
        // Product 2 was last priced on 31/12/1999, just before the limit.
        QCOMPARE(e.edDtAtualizacao->text(), QString());
    }

private slots:
    void initTestCase()
    {
        // The session comes first, because the inserts below need its database.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("precosproduto"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        // Product 3 is known by its own code "B3" and, at firm 1, by "A1":
        // the code "A1" matches two rows. Product 5 is inactive.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor) VALUES (1, 'Firma Um'), (2, 'Firma Dois');"
            "INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, DsProduto, CdFornecedor, VlProduto, PcIpi, InStatus,"
            " DtAtualizacaoPreco) VALUES"
            " (1, 'A1', 'Produto Um', 1, 100, 5, 1, '2015-03-10'),"
            " (2, 'A2', 'Produto Dois', 1, 80, 0, 1, '1999-12-31'),"
            " (3, 'B3', 'Produto Três', 2, 50, 10, 1, NULL),"
            " (5, 'A5', 'Produto Cinco', 1, 10, 0, 0, NULL);"
            "INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, DsProduto) VALUES"
            " (3, 1, 'A1', 'Três na Firma Um'), (5, 1, 'Z5', '');"
            "INSERT INTO Clientes (CdCliente, DsCliente) VALUES (1, 'Cliente Um'), (2, 'Cliente Sem Pedido');"
            "INSERT INTO Pedidos (CdPedido, CdCliente, DtFechamento, PcDesconto, PcDesconto2, PcDesconto3,"
            " PcDesconto4, PcDesconto5) VALUES"
            " (10, 1, '2024-01-05', 1, 1, 1, 1, 1),"
            " (11, 1, '2024-02-07', 10, 5, 0, 0, 20),"
            " (12, 1, NULL, 50, 50, 50, 50, 50);"));
        // Replaces the chooser for the windows that ask for it by name. SelProduto builds the real
        // TSelProduto itself and is not affected.
        Escolhas::Registra(QStringLiteral("TSelProduto"), [this](QWidget *, const QVariantList &args) {
            m_argsEscolha = args;
            return QVariant(3);
        });
    }
    void cleanupTestCase()
    {
        // The message script holds a pointer to this object, so it is taken out here, before the
        // session ends.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        m_argsEscolha.clear();
    }

    void Cascata_data()
    {
        QTest::addColumn<double>("bruto");
        QTest::addColumn<QList<double>>("descontos");
        QTest::addColumn<double>("liquido");
        // 100 x 0.90 x 0.95 and 100 x 0.95 x 0.90 are both 85.5: the order of the discounts does
        // not change the result.
        QTest::newRow("10 e 5") << 100.0 << QList<double>{10, 5} << 85.5;
        QTest::newRow("5 e 10") << 100.0 << QList<double>{5, 10} << 85.5;
        QTest::newRow("100") << 100.0 << QList<double>{100} << 0.0;
        // 100 x (1 - 1.10) = -10: the net price is not held at zero.
        QTest::newRow("acima de 100") << 100.0 << QList<double>{110} << -10.0;
        // Applied as a surcharge, -5 would lead to 105 x 0.90 = 94.5; ignored, it leaves 100 x
        // 0.90 = 90.
        QTest::newRow("negativo ignorado") << 100.0 << QList<double>{-5, 0, 10} << 90.0;
        QTest::newRow("sete") << 200.0 << QList<double>{10, 10, 10, 10, 10, 10, 10} << 200 * std::pow(0.9, 7);
        QTest::newRow("sem arredondar") << 1.0 << QList<double>{33} << 0.67;
    }
    void Cascata()
    {
        QFETCH(double, bruto);
        QFETCH(QList<double>, descontos);
        QFETCH(double, liquido);
        // Discounts that a row does not give stay 0 and change nothing. A row may hold seven at
        // the utmost, the size of this array.
        std::array<double, 7> d{};
        for (int i = 0; i < descontos.size(); ++i)
            d[i] = descontos[i];
        // QCOMPARE compares doubles with a tolerance, so the rounding of repeated multiplications
        // does not fail a row.
        QCOMPARE(TConCalculaPrecoProduto::PrecoLiquido(bruto, d), liquido);
    }

    // The product search by code: own code, a firm's code, wildcards,
    // inactive products never, the firm filter on the product's own firm.
    void Busca_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("firma");  // -1: none
        QTest::addColumn<QList<int>>("esperado");
        QTest::newRow("próprio") << "A2" << -1 << QList<int>{2};
        QTest::newRow("parcial não casa") << "A" << -1 << QList<int>{};
        // Product 3 comes in through firm 1's code "A1", as its own code is "B3"; product 5
        // matches with "A5" but is inactive.
        QTest::newRow("curinga") << "A%" << -1 << QList<int>{1, 2, 3};
        QTest::newRow("duas linhas") << "A1" << -1 << QList<int>{1, 3};
        QTest::newRow("inativo") << "A5" << -1 << QList<int>{};
        QTest::newRow("inativo por firma") << "Z5" << -1 << QList<int>{};
        // Product 3 drops out: the filter looks at the product's own firm, 2, and not at the firm
        // that uses the code.
        QTest::newRow("firma própria") << "A1" << 1 << QList<int>{1};
        // The reverse case: "A1" is firm 1's code for product 3, yet the product is found under
        // firm 2, its own.
        QTest::newRow("código de outra firma") << "A1" << 2 << QList<int>{3};
        // Firm 0 is a real filter that no product meets, unlike -1, which becomes no filter at
        // all.
        QTest::newRow("sem firma") << "A2" << 0 << QList<int>{};
    }
    void Busca()
    {
        QFETCH(QString, codigo);
        QFETCH(int, firma);
        QFETCH(QList<int>, esperado);
        QList<int> achados = ProdutosPorCodigo(codigo, firma < 0 ? std::nullopt : std::optional<int>(firma));
        // The search promises no order here, so the keys are sorted before comparing.
        std::sort(achados.begin(), achados.end());
        QCOMPARE(achados, esperado);
    }

    // The calculator: the client fills five discounts from its latest order;
    // the product its price and IPI; the net price follows the discounts.
    void Calculadora()
    {
        TConCalculaPrecoProduto c;
        // The script must be in place before AbreModal, and it refers to the local window, so it
        // is removed once the window has closed.
        DefineRoteiroJanelas([&](QDialog &) {
            RoteiroCalculadora(c);
            c.btnFechar->click();
            return c.result();
        });
        AbreModal(c);
        DefineRoteiroJanelas({});
        // One message for product "A5" and one for client 77; nothing else may speak.
        QCOMPARE(m_mensagens.size(), 2);
    }

    // The editor saves one price; the date and the rest stay; the product
    // must be of the chosen firm.
    void Editor()
    {
        TConReajustePrecos e;
        DefineRoteiroJanelas([&](QDialog &) {
            RoteiroEditor(e);
            e.btnFechar->click();
            return e.result();
        });
        AbreModal(e);
        DefineRoteiroJanelas({});
        // Price and date are read in one string: the new price with its four decimals, and the old
        // date, which saving must not touch.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlProduto || '/' || to_char(DtAtualizacaoPreco, 'DD/MM/YYYY')"
                                           " FROM Produtos WHERE CdProduto = 1"))
                     .toString(),
                 QStringLiteral("123.4500/10/03/2015"));
        // Product 2 was loaded after the save and then left, so its price must still be the
        // inserted one.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlProduto FROM Produtos WHERE CdProduto = 2")).toString(),
                 QStringLiteral("80.0000"));
        // Only the "A1" typed without a firm gives a message; a successful save is silent.
        QCOMPARE(m_mensagens.size(), 1);
    }

    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        TConCalculaPrecoProduto c;
        TConReajustePrecos e;
        DefineRoteiroJanelas([&](QDialog &d) {
            QApplication::setActiveWindow(&d);
            // One script serves both windows and tells them apart by address.
            if (&d == &c) {
                // The client goes first because choosing one sets the prices to 0; the other way
                // round the picture would show no price.
                Digita(c.Cliente.Codigo, QStringLiteral("1"), c.Produto.Codigo);
                Digita(c.Produto.Codigo, QStringLiteral("A2"), c.edDescontos[0]);
                c.grab().save(QDir(pasta).filePath(QStringLiteral("ConCalculaPrecoProduto.png")));
            } else {
                // The firm goes first because the editor refuses a product without one.
                Digita(e.Fornecedor.Codigo, QStringLiteral("1"), e.Produto.Codigo);
                Digita(e.Produto.Codigo, QStringLiteral("A1"), e.edPrecoNovo);
                e.grab().save(QDir(pasta).filePath(QStringLiteral("ConReajustePrecos.png")));
            }
            return int(QDialog::Rejected);
        });
        AbreModal(c);
        AbreModal(e);
        DefineRoteiroJanelas({});
    }

    // The chooser lists every firm's products containing the code, any
    // status, with the firm's code and description; "Fechar" takes nothing.
    void SelProduto()
    {
        QStringList linhas;
        // Opens a fresh chooser for the text "5", goes to row `linha` and presses one of the two
        // buttons. Gives back the result, the product and the code chosen, and leaves the rows
        // seen in `linhas`.
        const auto roda = [&](bool seleciona, int linha) {
            TSelProduto s;
            DefineRoteiroJanelas([&](QDialog &) {
                linhas.clear();
                for (int i = 0; i < s.qProdutos->rowCount(); ++i)
                    linhas << s.qProdutos->Valor(i, QStringLiteral("DsFornecedor")).toString() + QLatin1Char('/') +
                                  s.qProdutos->Valor(i, QStringLiteral("CdProduto")).toString() + QLatin1Char('/') +
                                  s.qProdutos->Valor(i, QStringLiteral("NrProdutoFornecedor")).toString() +
                                  QLatin1Char('/') + s.qProdutos->Valor(i, QStringLiteral("DsProduto")).toString();
                s.grdProdutos->VaiParaLinha(linha);
                (seleciona ? s.btnSeleciona : s.btnFechar)->click();
                return s.result();
            });
            const int r = s.Executar(QStringLiteral("5"));
            DefineRoteiroJanelas({});
            return std::make_tuple(r, s.CdProdutoSelecionado, s.NrProdutoSelecionado);
        };
        // Row 1 is firm 1's "Z5", so the code returned is that of the row and not the product's
        // own "A5".
        QCOMPARE(roda(true, 1), std::make_tuple(1, 5, QStringLiteral("Z5")));
        // Must be checked before the next call, which refills the list. Firm 1's description for
        // "Z5" is empty, and the product's own name shows instead.
        QCOMPARE(linhas, (QStringList{QStringLiteral("Firma Um/5/A5/Produto Cinco"),
                                      QStringLiteral("Firma Um/5/Z5/Produto Cinco")}));
        QCOMPARE(roda(false, 0), std::make_tuple(0, 0, QString()));
    }

    // Both windows are reached from their menu entries.
    void Menu()
    {
        RegistraPrecos();
        QStringList abertas;
        // Notes the class of each window and refuses it at once, so every entry returns without a
        // clerk.
        DefineRoteiroJanelas([&](QDialog &d) {
            abertas << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        for (const char *nome : {"TConCalculaPrecoProduto", "TConReajustePrecos", "TBrwListaPrecos"})
            JanelasMenu::Abre(QString::fromLatin1(nome), nullptr);
        DefineRoteiroJanelas({});
        QCOMPARE(abertas, (QStringList{QStringLiteral("TConCalculaPrecoProduto"), QStringLiteral("TConReajustePrecos"),
                                       QStringLiteral("TBrwListaPrecos")}));
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it exists before Qt starts and goes away after the tests
    // and the application.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestPrecosProduto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UPrecosProduto.moc"
