// Order prints offscreen on a real database: layouts 0 and 1 read back from
// their PDF (header, boxes, discount chains, totals by the IPI setting,
// numbering, currency, branch, price modes), the current document while
// the preview is open and after it, the open-print guard, a header failure
// that prints nothing, a format out of range, mailing from the
// preview, and the windows that ask for the print, driven by keyboard.

#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "mail/UPreviewEmail.h"
#include "order-output/UImpressaoPedidos.h"
#include "order-output/URelPedido.h"
#include "order-output/URelPedidoRetrato.h"
#include "orders/UBrwPedidos.h"
#include "orders/UCadItensPedido.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "orders/UEntregasPedido.h"
#include "params/UDamParametros.h"
#include "products/UCadastrosPrecos.h"
#include "products/UConCalculaPrecoProduto.h"
#include "registries/UBrwFornecedores.h"
#include "report/UExportaRelatorio.h"
#include "report/UPreview.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "support/AmbienteEmail.h"
#include "support/RoteiroJanelas.h"
#include "support/ServidorSmtp.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Firm 1 (price reducer 25 %), firm 11; client 1 (company); carrier 1;
// agent 1 with e-mail; currency 2 "US$"; branch "2".
// Order 501: items 10 x 100,00 with 10+5 (IPI 10 %), 1 x 100,00, a bonus
// item with IPI; order discounts 10 % (95,50) and 5 % (42,98).
// Order 502: the same firm with currency 2, branch "2", number "P-77".
// Order 503: only the second order discount (5 %, 10,00) on 2 x 100,00.
// Order 504: a quote of firm 11 with a priced and a bonus item.
void CriaCadastros()
{
    // Order 501's stored discounts follow from its items, and the layout tests rely on that. Line
    // totals are 10 x 85,50 = 855,00 and 1 x 100,00, so 955,00. The first 10 % takes 95,50 and
    // leaves 859,50, and 5 % of that is 42,975, stored as 42,98. Change an item, a chain or a
    // percentage here and the stored amounts and expected texts must change with it.
    ExecutaVarios(u"INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (901, 'Blumenau', 'SC', '47');"
                  "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, DsTelefone, CdCidade,"
                  " PcRedutorPreco, DsEmail) VALUES"
                  " (1, 'Malhas Norte Ltda', 'Norte', 1, '3333-1000', 901, 25, 'pedidos@norte.com.br'),"
                  " (11, 'Dorvex Brinquedos', 'Dorvex', 1, NULL, NULL, 0, NULL);"
                  "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus, DsEmail) VALUES"
                  " (1, 'Vendedor Um', 'V1', 1, 'vendedor@firma.com.br');"
                  "INSERT INTO Transpor (CdTransportadora, DsTransportadora, DsTelefone, CdCidade) VALUES"
                  " (1, 'Rodo Sul', '3322-0000', 901);"
                  "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipoPessoa, CdCnpj, CdIe,"
                  " DsEndereco, DsComplemento, CdCep, CdCidade, DsEmail) VALUES"
                  " (1, 'Loja Azul Comércio Ltda', 'Loja Azul', 1, 1, '12345678000195', '250.111.222',"
                  "  'Rua das Flores, 10', 'Centro', '89010000', 901, 'compras@lojaazul.com.br');"
                  "INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (2, 'Dólar', 'US$');"
                  "INSERT INTO Filiais (CdFilial, DsFilial, DsEndereco, DsComplemento, CdCidade, CdCep, DsTelefone,"
                  " DsFax, DsCelular, DsEmail, InTipo, InStatus) VALUES"
                  " ('2', 'Filial Dois Representações', 'Av. Brasil, 200', 'Vila Nova', 901, '89020000',"
                  "  '3030-0000', '3030-0000', '99999-0000', 'filial2@firma.com.br', 0, 1);"
                  "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, InStatus) VALUES"
                  " (1, 'Camiseta Básica', 'CM-100', 1, 1), (2, 'Bermuda Sarja', 'BE-200', 1, 1),"
                  " (3, 'Carrinho de Corrida', 'CR-300', 11, 1);"
                  "INSERT INTO Pedidos (CdPedido, NrPedido, InStatus, CdFilial, CdMoeda, CdCliente, CdFornecedor,"
                  " CdRepresentante, CdTransportadora, DtProposta, DtFechamento, DtEntrega, InFrete, InIpiIncluso,"
                  " PcDesconto, VlDesconto, PcDesconto2, VlDesconto2, DsTelefone, NrOrdemCompra, DsObservacoes) VALUES"
                  " (501, NULL, 1, NULL, NULL, 1, 1, 1, 1, '2026-03-01', '2026-03-10', '2026-04-10', 0, 0,"
                  "  10, 95.50, 5, 42.98, '(47) 3333-2222', 'OC-9', 'Entregar pela manhã'),"
                  " (502, 'P-77', 1, '2', 2, 1, 1, 1, NULL, '2026-03-01', '2026-03-11', NULL, 1, 0,"
                  "  10, 95.50, 5, 42.98, NULL, NULL, NULL),"
                  " (503, NULL, 1, NULL, NULL, 1, 1, 1, NULL, '2026-03-01', '2026-03-12', NULL, 0, 0,"
                  "  0, 0, 5, 10.00, NULL, NULL, NULL),"
                  " (504, NULL, 0, NULL, NULL, 1, 11, 1, NULL, '2026-03-01', '2026-03-13', NULL, 0, 0,"
                  "  0, 0, 0, 0, NULL, NULL, NULL);"
                  "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2,"
                  " PcDesconto3, PcIpi, InBonificacao) VALUES"
                  " (501, 1, 1, 10, 100, 10, 5, 0, 10, 0), (501, 2, 2, 1, 100, 0, 0, 0, 0, 0),"
                  " (501, 3, 1, 1, 100, 0, 0, 0, 10, 1),"
                  " (502, 1, 1, 10, 100, 10, 5, 0, 10, 0), (502, 2, 2, 1, 100, 0, 0, 0, 0, 0),"
                  " (503, 1, 2, 2, 100, 0, 0, 0, 0, 0),"
                  " (504, 1, 3, 3, 40, 0, 0, 0, 0, 0), (504, 2, 3, 1, 40, 0, 0, 0, 0, 1);"_s);
}

// The lines of a text, blanks squeezed, empty lines left out.
QStringList Linhas(const QString &texto)
{
    // Squeezing blanks removes the column padding that pdftotext leaves, so an expected item line
    // can be written with single spaces, such as "1 10 CM-100 Camiseta Básica". Dropping empty
    // lines lets tests join the result with a line feed and check that two printed lines follow
    // each other directly.
    QStringList r;
    for (const QString &l : texto.split(u'\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            r << s;
    }
    return r;
}

// Reads a printed page back as text. With -layout, cells that stand side by side on the page stay
// on one text line, which the expected item lines depend on; "-" sends the text to standard
// output. If pdftotext cannot start or the PDF cannot be read, the result is empty and the checks
// for expected pieces fail.
QString PdfParaTexto(const QString &pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Watches for the order preview: runs `durante` while it is open, saves
// its pages as PDF and closes it.
class TVigiaPreview {
public:
    // Runs inside the timer callback while the print call is still blocked on its preview. It is
    // the place to look at the current document, because the print clears those values before it
    // returns.
    std::function<void(TPreview &)> Durante;
    // An empty path means the preview is just counted and closed, with no export.
    QString Pdf;
    // Number of previews handled so far. Tests compare it with 1 or 0 to prove that a print did or
    // did not reach the preview; one that reuses the watcher must set it back to 0 first.
    int Vistos = 0;
    TVigiaPreview()
    {
        // The print call does not return until its preview is closed, so the test cannot act on
        // the preview in sequence. This timer fires from the preview's own event loop instead. Qt
        // does not deliver a timer's event recursively, so a Durante that waits in an event loop
        // of its own, as the mail test does, does not start a second pass over the same preview.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const QList<TPreview *> abertos = TPreview::Abertos();
            if (abertos.isEmpty())
                return;
            TPreview *p = abertos.last();
            // A preview that is already closing may still be listed at the next tick; without this
            // test it would be counted and exported twice.
            if (p->Fechando)
                return;
            ++Vistos;
            if (Durante)
                Durante(*p);
            // The export comes after Durante and before close, while the pages still belong to an
            // open preview.
            if (!Pdf.isEmpty())
                p->ExportaPdf(Pdf);
            // Closing is what lets the blocked print call return to the test.
            p->close();
        });
        // Polling begins in the constructor, so a watcher must exist before the print is started;
        // otherwise nothing would close the preview and the test would hang.
        m_timer.start(20);
    }

private:
    // Declared last and therefore destroyed first, so no tick can reach Durante or Pdf after they
    // are gone.
    QTimer m_timer;
};
} // namespace

// The mail environment and its database live for the whole run, while the orders module is made
// anew for each test. Rows written by one test are still there for the next, which is why tests
// that need extra orders use numbers of their own (505, 590, 601, 611 to 613) and why
// gradesEComplemento puts the shared firm and products back.
class TestImpressaoPedidos : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteEmail> m_amb;
    // Holds the number of the order to print in CdPedidoAtual. Created in init() and dropped in
    // cleanup(), so no test starts with the previous one's order or open datasets.
    std::unique_ptr<TDMPedidos> m_dm;

    // The settings are one shared object. A change stays until init() writes that field again, so
    // a test that touches a field init() does not set, such as InGradeProdutos, has to restore it
    // itself.
    TDMParametros &Dm() { return *DMParametros; }
    QStringList Mensagens()
    {
        // The messages shown since init() cleared the list, texts without the first half of each
        // pair. Tests also put them in failure output, since a refused print usually explains
        // itself there.
        QStringList l;
        for (const auto &m : m_amb->Mensagens)
            l << m.second;
        return l;
    }
    QString Pdf(const QString &nome) { return m_amb->Pasta.filePath(nome + u".pdf"_s); }

    // Prints `pedido` with the configured layout as `via`; the PDF's text.
    QString Imprime(int pedido, const QString &via, const QString &nome)
    {
        // The print takes its order from the module and not from an argument, so this must be set
        // before the call.
        m_dm->CdPedidoAtual = pedido;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(nome);
        // Removes a PDF of the same name, so that the text read below can come from this print
        // alone.
        QFile::remove(vigia.Pdf);
        // Blocks until the watcher has exported and closed the preview; the PDF is complete when
        // it returns.
        ImprimirPedidoConfigurado(nullptr, via);
        if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
            QFile::copy(vigia.Pdf, QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + u".pdf"_s));
        // With no preview there is no PDF to read. The empty text makes the callers' checks for
        // expected pieces fail.
        return vigia.Vistos ? PdfParaTexto(vigia.Pdf) : QString();
    }

    // A new order's header by keyboard: firm 1, agent 1, client 1.
    static void CabecalhoNovo(TCadPedidos &j)
    {
        // Writing a dataset field does not move the focus, so the exit handlers of the firm and
        // agent fields are called by hand after each value. The client code is typed into its edit
        // instead. Nothing is saved here: the caller saves the header by moving to the items page.
        TDataSet &p = *DMPedidos->TabPedidos;
        p.FieldByName(u"CdFornecedor"_s) = 1;
        j.DBEditCdFornecedorExit();
        p.FieldByName(u"CdRepresentante"_s) = 1;
        j.DBEditCdVendedorExit();
        j.EditCdCliente->setFocus();
        QTest::keyClicks(j.EditCdCliente, u"1"_s);
        j.EditCdClienteExit();
    }
    // The item windows of a new order: the first takes 2 x CM-100, the
    // next are cancelled.
    static void ItemNovo(TCadItensPedido &i, int &janelas)
    {
        // The counter belongs to the caller and lives across windows: the first call makes it 1
        // and fills the item, the second makes it 2 and cancels, which ends the item entry. One
        // saved item therefore leaves the counter at 2, the value incluirSimplesPorTeclado checks.
        if (++janelas > 1) {
            i.btnCancela->setFocus();
            QTest::keyClick(i.btnCancela, Qt::Key_Space);
            return;
        }
        // The reference goes in first and its exit handler runs before the quantity is written,
        // the order in which a clerk fills the window.
        i.Edit1->setFocus();
        QTest::keyClicks(i.Edit1, u"CM-100"_s);
        i.Edit1Exit();
        DMPedidos->TabItens->FieldByName(u"QtProduto"_s) = 2;
        i.QtProdutoExit();
        i.btnOK->setFocus();
        QTest::keyClick(i.btnOK, Qt::Key_Space);
    }
    static void Tecla(QAbstractButton *b)
    {
        // A press and release of Space is what clicks a Qt button. The click is handled inside
        // keyClick, so when it opens a modal window or a preview this returns after that has
        // closed, and callers can close their own window on the next line.
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // With KORVANE_CAPTURAS set, the window as the clerk sees it, for looking.
    static void Captura(QWidget &w, const QString &nome)
    {
        if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
            w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + u".png"_s));
    }
    // Every expected piece is in the text; the text is shown when one lacks.
    static void ContemTodas(const QString &texto, const QStringList &esperados)
    {
        // QVERIFY2 leaves just this helper when a piece is absent. The test is marked as failed,
        // but the caller goes on with its next statement.
        for (const QString &e : esperados)
            QVERIFY2(texto.contains(e), qPrintable(e + u"\n--- em ---\n"_s + texto));
    }
    // Order 501's totals by the IPI setting, the same in both layouts.
    static void TotaisPorIpi()
    {
        // Values of InImprimirTotalIPI: 0 prints the total with IPI, 1 without, 2 both. From 501's
        // figures, 955,00 less 138,48 of order discounts is 816,52, and with the 85,50 of IPI it
        // is 902,02.
        QTest::addColumn<int>("totalIpi");
        QTest::addColumn<QStringList>("totais");
        QTest::newRow("com IPI") << 0 << QStringList{u"TOTAL (c/ IPI): R$ 902,02"_s};
        QTest::newRow("sem IPI") << 1 << QStringList{u"TOTAL (s/ IPI): R$ 816,52"_s};
        QTest::newRow("ambos") << 2 << QStringList{u"TOTAL (s/ IPI): R$ 816,52"_s, u"TOTAL (c/ IPI): R$ 902,02"_s};
    }
    // Taken before and after an entry: a higher value proves that an order was saved and gives its
    // number for the check of the printed title.
    static int UltimoPedido() { return ValorUnico(u"SELECT MAX(CdPedido) FROM Pedidos"_s).toInt(); }

private slots:
    void initTestCase()
    {
        // The environment comes first because the inserts below need its database. The window
        // registrations follow, before a test asks JanelasMenu for a window by name, as the
        // deliveries and price tests do.
        m_amb = std::make_unique<TAmbienteEmail>(u"impressaopedidos"_s);
        CriaCadastros();
        Login->InAdministrador = true;
        RegistraEntradaPedidos();
        RegistraBrwPedidos();
        RegistraEntregasPedido();
        RegistraImpressaoPedidos();
        RegistraPrecos();
        // Adds the mail part to previews opened from here on; emailDoPreview depends on it when it
        // asks TEmailPreview::De for the preview's mail object. cleanupTestCase() takes the hook
        // out again.
        TEmailPreview::Instala();
        // what a new order needs: the client's term and the products' prices
        ExecutaVarios(u"INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira,"
                      " NrIntervaloDias) VALUES (1, '30/60', 0, 2, 30, 30);"
                      "UPDATE Clientes SET CdCondicao = 1, CdRepresentante = 1 WHERE CdCliente = 1;"
                      "UPDATE Produtos SET VlProduto = 60 WHERE CdProduto = 1"_s);
    }
    void cleanupTestCase()
    {
        // Undone in the reverse order of the set-up: the mail hook, then the orders module, then
        // the environment with the database that the module worked on.
        TPreview::InstalaEmail = nullptr;
        m_dm.reset();
        m_amb.reset();
    }
    void init()
    {
        // Gives each test, and each data row, a new module, an empty message list and the same
        // settings. Tests change the layout, the sigla and the address fields freely because these
        // lines put them back.
        m_dm = std::make_unique<TDMPedidos>();
        m_amb->Mensagens.clear();
        TDMParametros &p = Dm();
        // Several tests set a sigla that changes prices, columns or menus; the plain layouts need
        // it empty.
        p.DsSigla.clear();
        p.InFormatoPedido = 0;
        p.InTotalPedido = true;
        p.InImprimirTotalIPI = 0;
        p.InNumeracaoPropPed = 0;
        p.FormatoValor = u"#,##0.00"_s;
        p.FormatoQuantidade = u"#,##0"_s;
        p.DsNome = u"Korvane Representações"_s;
        p.DsEndereco = u"Rua XV, 500"_s;
        p.DsComplemento = u"Centro"_s;
        p.DsCidade = u"Blumenau"_s;
        p.CdEstado = u"SC"_s;
        // CEP and CNPJ are stored as bare digits here, while the prints show them masked: 89010100
        // becomes 89010-100 and 11222333000181 becomes 11.222.333/0001-81.
        p.CdCep = u"89010100"_s;
        p.DsDDD = u"47"_s;
        p.DsTelefone = u"3035-1000"_s;
        p.DsFax.clear();
        p.DsCelular.clear();
        p.CdCnpj = u"11222333000181"_s;
        p.CdIe = u"254.000.111"_s;
        p.NrCore = u"1234"_s;
        // Not a mail address on purpose of the default case; documentoEGuarda replaces it with one
        // and then finds it in the mail signature.
        p.DsUsuarioSmtp = u"usuario"_s;
        p.DsEmail = u"contato@korvane.com.br"_s;
    }
    void cleanup() { m_dm.reset(); }

    // Layout 0: the standard order, totals by the IPI setting. Figures by
    // hand: items 855,00 (10 x 85,50) and 100,00, IPI 10 % of 855,00 =
    // 85,50, order discounts 95,50 + 42,98 = 138,48.
    void layout0_data() { TotaisPorIpi(); }
    void layout0()
    {
        QFETCH(int, totalIpi);
        QFETCH(QStringList, totais);
        // Each data row prints the same order under a different total setting and with a file name
        // of its own, layout0-0 to layout0-2.
        Dm().InImprimirTotalIPI = totalIpi;
        const QString texto = Imprime(501, u"F"_s, u"layout0-%1"_s.arg(totalIpi));
        const QStringList l = Linhas(texto);
        const QString junto = l.join(u'\n');
        // The issue date is the closing date, 10 March, not the proposal date of 1 March. Item 1
        // goes from 100,00 by 10 % to 90,00 and by 5 % to 85,50, times 10 is 855,00. "Total: 11"
        // adds the quantities 10 and 1 and leaves the bonus piece out, as the sub-total of 955,00
        // does.
        ContemTodas(junto, {u"Pedido Nr. 501"_s, u"Emissão: 10/03/26"_s, u"Korvane Representações"_s,
                            u"Blumenau/SC - CEP: 89010-100"_s, u"CNPJ: 11.222.333/0001-81"_s,
                            u"Loja Azul Comércio Ltda"_s, u"12.345.678/0001-95"_s, u"89010-000 - Blumenau/SC"_s,
                            u"Malhas Norte Ltda"_s, u"(47) 3333-1000"_s,
                            // item line: counter, quantity, reference, description, unit, chain, IPI, net, total
                            u"1 10 CM-100 Camiseta Básica 100,00 10,0+5,0 10,00 85,50 855,00"_s,
                            u"2 1 BE-200 Bermuda Sarja 100,00 0,0 100,00 100,00"_s,
                            u"3 1 CM-100 Camiseta Básica ***Bonif. ***Bonif. ***Bonif."_s, u"Total: 11"_s,
                            u"Sub-Total (s/ IPI): R$ 955,00"_s, u"Desconto de 10,00%+5,00% : R$ 138,48"_s,
                            u"Rodo Sul (1)"_s, u"CIF (pago)"_s, u"IPI-Não incluso no preço"_s,
                            u"Entregar pela manhã"_s});
        ContemTodas(junto, totais);
        // Counts the total lines so that an unwanted second one is noticed, not just an absent
        // one. The sub-total does not interfere, because "Sub-Total (" differs in case.
        QCOMPARE(junto.count(u"TOTAL ("_s), totais.size());
        QVERIFY(Mensagens().isEmpty());
    }

    // Layout 0's child lines: the size grid of each item (one line per
    // colour) and the product's complementary description
    // when the firm asks for it; a product's IPI text where the item has no
    // rate. Read once per print, they must still stay with their own item.
    void gradesEComplemento()
    {
        // Item 1's grid adds up to its quantity: AZUL with P=3 and M=3, plus M=4 without a colour,
        // is 10. Item 2 has AZUL too, with P=5, so a grid matched by colour without regard to the
        // item would mix the two. Product 2 gets the IPI text "Isento" and its item has rate 0.
        ExecutaVarios(u"INSERT INTO Grades (CdGrade) VALUES (7);"
                      "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (7, 1, 'P'), (7, 2, 'M');"
                      "INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, DtProposta,"
                      " DtFechamento) VALUES (601, 1, 1, 1, 1, '2026-03-01', '2026-03-14');"
                      "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2,"
                      " PcDesconto3, PcIpi, InBonificacao) VALUES (601, 1, 1, 10, 100, 0, 0, 0, 10, 0),"
                      " (601, 2, 2, 5, 100, 0, 0, 0, 0, 0);"
                      "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto) VALUES"
                      " (601, 1, 'AZUL', 7, 1, 3), (601, 1, 'AZUL', 7, 2, 3),"
                      " (601, 1, '', 7, 2, 4), (601, 2, 'AZUL', 7, 1, 5);"
                      "UPDATE Fornecedores SET InDescricaoComplementar = 1 WHERE CdFornecedor = 1;"
                      "UPDATE Produtos SET DsDescricaoComplementar = 'Malha penteada 30.1' WHERE CdProduto = 1;"
                      "UPDATE Produtos SET DsIpi = 'Isento' WHERE CdProduto = 2"_s);
        // init() does not set this field, so it is switched back right after the print.
        Dm().InGradeProdutos = 1;
        const QString junto = Linhas(Imprime(601, u"F"_s, u"grades"_s)).join(u'\n');
        Dm().InGradeProdutos = 0;
        // The shared firm and products are restored before the checks, because a failed check
        // leaves the test at once and would pass the changes on to the tests that follow.
        ExecutaVarios(u"UPDATE Fornecedores SET InDescricaoComplementar = 0 WHERE CdFornecedor = 1;"
                      "UPDATE Produtos SET DsDescricaoComplementar = NULL WHERE CdProduto = 1;"
                      "UPDATE Produtos SET DsIpi = NULL WHERE CdProduto = 2"_s);
        // The line feeds are part of the expectation: the colourless sizes, the blue sizes and the
        // complementary text must follow one another with nothing between them. For item 2,
        // "Isento" stands in the IPI column and 5 x 100,00 gives 500,00.
        ContemTodas(junto, {u"Grade: M=4\nCor: AZUL - Grade: P=3, M=3\nMalha penteada 30.1"_s,
                            u"2 5 BE-200 Bermuda Sarja 100,00 0,0 Isento 100,00 500,00"_s,
                            u"Cor: AZUL - Grade: P=5"_s});
        // This is how the text would read if the blue sizes of item 1 ran on into those of item 2.
        QVERIFY2(!junto.contains(u"M=3, P=5"_s), qPrintable(junto));
    }

    // A branch, a currency and the number by NrPedido; the attachment keeps
    // the key.
    void filialMoedaNumero()
    {
        // Makes the title use NrPedido, "P-77", instead of the key 502.
        Dm().InNumeracaoPropPed = 1;
        QString assunto, anexo;
        m_dm->CdPedidoAtual = 502;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"filial"_s);
        // Subject and attachment name are copied while the preview is open, since the print
        // empties them when it ends.
        vigia.Durante = [&](TPreview &) {
            assunto = Dm().DsAssuntoEmailDoc;
            anexo = Dm().DsAnexoEmailDoc;
        };
        ImprimirPedidoConfigurado(nullptr, u"F"_s);
        const QString junto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        QVERIFY2(junto.contains(u"Pedido Nr. P-77"_s), qPrintable(junto));
        QVERIFY(junto.contains(u"Filial Dois Representações"_s));
        QVERIFY(junto.contains(u"Av. Brasil, 200 - Vila Nova"_s));
        // fax equal to the phone is not repeated; the mobile is
        QVERIFY(junto.contains(u"Fone/Fax: (47) 3030-0000 / 99999-0000"_s));
        QVERIFY(!junto.contains(u"CNPJ: 11.222.333/0001-81"_s));  // not from a branch
        // 502 has the same priced items and discounts as 501, so the amount is again 902,02; what
        // changes is the symbol of currency 2.
        QVERIFY(junto.contains(u"US$ 902,02"_s));
        QVERIFY(junto.contains(u"FOB (a pagar)"_s));
        // The subject takes the order's own number but closes with the own firm's name, even
        // though the page is headed by the branch.
        QCOMPARE(assunto, u"Pedido Nr. P-77 - Korvane Representações"_s);
        QCOMPARE(anexo, u"Pedido502.pdf"_s);
    }

    // The firm's copy for ombriz divides by the price factor (1,25); the
    // client's copy shows the prices and no discount line.
    void copiaOmbriz_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("tem");
        QTest::addColumn<QStringList>("naoTem");
        QTest::newRow("F") << u"F"_s << QStringList{u"80,00 10,0+5,0 10,00 68,40 684,00"_s, u"R$ 110,78"_s}
                           << QStringList{u"100,00 10,0+5,0"_s};
        QTest::newRow("C") << u"C"_s << QStringList{u"100,00 10,0+5,0 10,00 85,50 855,00"_s}
                           << QStringList{u"Desconto de"_s};
    }
    void copiaOmbriz()
    {
        QFETCH(QString, via);
        QFETCH(QStringList, tem);
        QFETCH(QStringList, naoTem);
        // The division depends on this sigla; with it empty, layout0 prints the same order as the
        // firm's copy at full price.
        Dm().DsSigla = u"ombriz"_s;
        const QString junto = Linhas(Imprime(501, via, u"ombriz-"_s + via)).join(u'\n');
        for (const QString &t : tem)
            QVERIFY2(junto.contains(t), qPrintable(t + u"\n"_s + junto));
        for (const QString &t : naoTem)
            QVERIFY2(!junto.contains(t), qPrintable(t));
    }

    // Layout 0's client box when the represented firm imposes its delivery
    // client (a client code, or only a city), and prumelia's page without
    // the firm's phone and the reference column; a "Bola Cheia" item.
    void clienteImpostoPelaRepresentada_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QStringList>("tem");
        QTest::addColumn<QStringList>("naoTem");
        // Firm 611 imposes client 612 with an address of its own. Name, code and address must come
        // from there, and nothing of the order's client may show. The line feed after "Código
        // Cliente:" proves that the code stays blank: the 77 belongs to client 1. Order 611 also
        // carries the "Bola Cheia" item.
        QTest::newRow("cliente imposto")
            << 611 << QString()
            << QStringList{u"Depósito Central Ltda Tecelagem Imposta"_s, u"Nome Fantasia: Depósito Nosso Código: 612"_s,
                           u"Complemento: Galpão 3 Código Cliente:\nCep"_s,
                           u"Endereço: Rod. BR-470, km 5"_s, u"Complemento: Galpão 3"_s,
                           u"Cep/Cidade/UF: 89030-000 - Blumenau/SC"_s, u"CNPJ/CPF: 98.765.432/0001-98"_s,
                           u"Fone/Fax: (47) 3300-1111"_s, u"Pessoa Contato: Rui"_s,
                           u"1 2 CM-100 Camiseta Básica (Bola Cheia) 100,00 0,0 100,00 200,00"_s}
            << QStringList{u"Loja Azul"_s, u"Código Cliente: 77"_s};
        // Firm 612 gives a delivery city and street but no client, so the code prints as 0. It has
        // no CEP either, and the city stands alone without a leading dash.
        QTest::newRow("so a cidade")
            << 612 << QString()
            << QStringList{u"Endereço: Rua do Porto, 1"_s, u"Cep/Cidade/UF: Blumenau/SC"_s, u"Nosso Código: 0"_s}
            << QStringList{u"Loja Azul"_s};
        // Firm 613 imposes nothing, so the box shows client 1 with the factory code 77 and the
        // phone written on the order.
        QTest::newRow("cliente do pedido")
            << 613 << QString()
            << QStringList{u"Loja Azul Comércio Ltda Tecelagem Livre"_s, u"Nome Fantasia: Loja Azul Nosso Código: 1"_s,
                           u"Código Cliente: 77"_s, u"Fone/Fax: (47) 3344-5566"_s, u"Fone/Fax: (47) 3333-1000"_s,
                           u"1 2 CM-100 Camiseta Básica 100,00"_s}
            << QStringList{u"Depósito"_s};
        // Prints order 613 again, so the differences from the row above come from the sigla alone:
        // the reference column and the firm's phone disappear.
        QTest::newRow("prumelia")
            << 613 << u"prumelia"_s << QStringList{u"1 2 Camiseta Básica 100,00 0,0 100,00 200,00"_s}
            << QStringList{u"CM-100"_s, u"3333-1000"_s, u"Referência"_s};
    }
    void clienteImpostoPelaRepresentada()
    {
        QFETCH(int, pedido);
        QFETCH(QString, sigla);
        QFETCH(QStringList, tem);
        QFETCH(QStringList, naoTem);
        // The slot runs once for each data row but the rows may be inserted just once, or their
        // keys would collide. The flag is static so that it outlives the call, and it is set
        // before the insert, so a failing insert is not tried again by the next row.
        static bool criado = false;
        if (!criado) {
            criado = true;
            // generate_series(0, 2) yields i = 0, 1, 2, which makes orders 611, 612 and 613, each
            // for the firm with the same number. InBolaCheia is 1 for i = 0, that is for order
            // 611.
            ExecutaVarios(u"INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipoPessoa) VALUES"
                          " (612, 'Depósito Central Ltda', 'Depósito', 1, 1);"
                          "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, DsTelefone,"
                          " CdCidade, CdClienteEntrega, CdCidadeEntrega, DsEnderecoEntrega, DsComplementoEntrega,"
                          " CdCepEntrega, CdCnpjEntrega, DsTelefoneEntrega, DsPessoaEntrega,"
                          " InCodigoCliente) VALUES"
                          " (611, 'Tecelagem Imposta', 'Imposta', 1, '3333-1000', 901, 612, 901,"
                          "  'Rod. BR-470, km 5', 'Galpão 3', '89030000', '98765432000198', '(47) 3300-1111', 'Rui', 1),"
                          " (612, 'Tecelagem Cidade', 'Cidade', 1, '3333-1000', 901, NULL, 901,"
                          "  'Rua do Porto, 1', NULL, NULL, NULL, NULL, NULL, 1),"
                          " (613, 'Tecelagem Livre', 'Livre', 1, '3333-1000', 901, NULL, NULL,"
                          "  NULL, NULL, NULL, NULL, NULL, NULL, 1);"
                          "UPDATE Clientes SET NrCodigoFabrica = '77' WHERE CdCliente = 1;"
                          "INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, DtProposta,"
                          " DtFechamento, DsTelefone) SELECT 611 + i, 1, 1, 611 + i, 1, '2026-03-01', '2026-03-16',"
                          " '(47) 3344-5566' FROM generate_series(0, 2) i;"
                          "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                          " PcDesconto2, PcDesconto3, PcIpi, InBonificacao, InBolaCheia) SELECT 611 + i, 1, 1, 2, 100,"
                          " 0, 0, 0, 0, 0, CASE WHEN i = 0 THEN 1 ELSE 0 END FROM generate_series(0, 2) i"_s);
        }
        Dm().DsSigla = sigla;
        // The data tag is part of the file name, so each row keeps a separate PDF.
        const QString junto = Linhas(Imprime(pedido, u"F"_s, u"imposto-"_s + QString::fromUtf8(QTest::currentDataTag())))
                                  .join(u'\n');
        ContemTodas(junto, tem);
        for (const QString &t : naoTem)
            QVERIFY2(!junto.contains(t), qPrintable(t + u"\n--- em ---\n"_s + junto));
    }

    // Discounts after a first one of 0 count in both layouts.
    void descontoSemPrimeiro()
    {
        // Order 503 has 2 x 100,00 = 200,00, a first discount of 0 and a second of 5 %, 10,00,
        // which leaves 190,00. A print that stopped at the first empty discount would show 200,00.
        Dm().InImprimirTotalIPI = 1;
        QString junto = Linhas(Imprime(503, u"F"_s, u"desconto0"_s)).join(u'\n');
        QVERIFY2(junto.contains(u"Desconto de 5,00% : R$ 10,00"_s), qPrintable(junto));
        QVERIFY(junto.contains(u"TOTAL : R$ 190,00"_s));
        Dm().InFormatoPedido = 1;
        junto = Linhas(Imprime(503, QString(), u"desconto1"_s)).join(u'\n');
        // Layout 1 keeps a place for the empty first discount and prints a dash there, where
        // layout 0 lists just the 5,00%.
        QVERIFY2(junto.contains(u"- + 5,00"_s), qPrintable(junto));
        QVERIFY(junto.contains(u"Desconto: R$ 10,00"_s));
        QVERIFY(junto.contains(u"TOTAL (s/ IPI): R$ 190,00"_s));
        // 100,00 less the order's 5 %
        QVERIFY(junto.contains(u"100,00 95,00 200,00"_s));
    }

    // Layout 1: framed portrait; the order's discounts on the net price,
    // the bonus item's IPI left out (IPI 85,50, not 95,50).
    void layout1_data() { TotaisPorIpi(); }
    void layout1()
    {
        QFETCH(int, totalIpi);
        QFETCH(QStringList, totais);
        Dm().InFormatoPedido = 1;
        Dm().InImprimirTotalIPI = totalIpi;
        // The net price carries the order's discounts but the line total does not: 85,50 less 10 %
        // and 5 % is 73,1025, printed 73,10, beside a total of 855,00. For the second item 100,00
        // becomes 85,50 beside 100,00. The discounts are taken off once, in the box below, from
        // the gross 955,00.
        const QString junto = Linhas(Imprime(501, QString(), u"layout1-%1"_s.arg(totalIpi))).join(u'\n');
        ContemTodas(junto, {u"PEDIDO NR.: 501"_s, u"Bairro: Centro"_s, u"E-mail: contato@korvane.com.br"_s,
                            u"10,00 + 5,00"_s, u"Rodo Sul"_s, u"1 10 CM-100 Camiseta Básica 100,00 73,10 855,00"_s,
                            u"2 1 BE-200 Bermuda Sarja 100,00 85,50 100,00"_s, u"***Bonif."_s,
                            u"Total Bruto: R$ 955,00"_s, u"Desconto: R$ 138,48"_s});
        ContemTodas(junto, totais);
        QCOMPARE(junto.count(u"TOTAL ("_s), totais.size());
    }

    // A first day's data: the own firm with a DDD but no phone, no
    // complement and no CEP; a client with neither city nor CEP. Blank values
    // print nothing, neither a lone "(11)" nor their separators.
    void camposVazios_data()
    {
        QTest::addColumn<int>("formato");
        // One row for each listed format, named after it, so a failure tells which layout printed
        // a stray separator.
        for (int f : {0, 1, 2, 5, 6})
            QTest::addRow("layout%d", f) << f;
    }
    void camposVazios()
    {
        QFETCH(int, formato);
        // As in clienteImpostoPelaRepresentada, the rows are inserted by the first data row and
        // used by the others.
        static bool criado = false;
        if (!criado) {
            criado = true;
            ExecutaVarios(u"INSERT INTO Clientes (CdCliente, DsCliente, InStatus, InTipoPessoa) VALUES"
                          " (590, 'Cliente Sem Endereço', 1, 1);"
                          "INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante,"
                          " DtProposta, DtFechamento, InFrete, InIpiIncluso) VALUES"
                          " (590, 1, 590, 11, 1, '2026-03-01', '2026-03-15', 0, 0);"
                          "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                          " PcDesconto2, PcDesconto3, PcIpi, InBonificacao) VALUES (590, 1, 3, 2, 40, 0, 0, 0, 0, 0)"_s);
        }
        // Keeps a DDD without a phone and a city without CEP or complement, the combinations that
        // would leave a bare "(11)" or a dash with nothing beside it. init() sets these fields
        // again before the next row.
        TDMParametros &p = Dm();
        p.InFormatoPedido = formato;
        p.DsDDD = u"11"_s;
        p.DsTelefone.clear();
        p.DsComplemento.clear();
        p.CdCep.clear();
        p.DsCidade = u"São Paulo"_s;
        p.CdEstado = u"SP"_s;
        m_dm->CdPedidoAtual = 590;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"vazios%1"_s.arg(formato));
        QStringList corpo;
        // The mail body is taken here because it is emptied when the print ends.
        vigia.Durante = [&](TPreview &) { corpo = Dm().ListaEmailDoc; };
        ImprimirPedidoConfigurado(nullptr, u"F"_s);
        // Checked before the PDF is read, so a layout that opens no preview fails here with a
        // clear count.
        QCOMPARE(vigia.Vistos, 1);
        const QString junto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        // the mail's signature: no lone "(11)" either
        QVERIFY2(!corpo.isEmpty() && !corpo.join(u'\n').contains(u"(11)"_s), qPrintable(corpo.join(u'|')));
        QVERIFY2(junto.contains(u"Cliente Sem Endereço"_s), qPrintable(junto));
        QVERIFY2(junto.contains(u"São Paulo/SP"_s), qPrintable(junto));
        // Each piece is a label or separator left without its value, such as "Rua XV, 500 -" when
        // the complement is blank. The added line feed lets a piece that ends in one match on the
        // last line as well.
        for (const QString &errado : {u"(11)"_s, u"Fone: \n"_s, u"CEP: -"_s, u"- CEP"_s, u"Cep/Cidade/UF: /"_s,
                                      u"Rua XV, 500 -"_s, u"SP -\n"_s})
            QVERIFY2(!(junto + u'\n').contains(errado), qPrintable(errado + u"\n--- em ---\n"_s + junto));
    }

    // A quote titles itself PROPOSTA; senvira's firm 11 leaves the catalogue
    // list of its priced items; the attachment keeps "Pedido".
    void propostaCatalogo()
    {
        // Order 504 is a quote (InStatus 0) of firm 11 with two items of product 3: three priced
        // pieces and one bonus piece. The list must therefore hold a single row with quantity 3.
        Dm().InFormatoPedido = 1;
        Dm().DsSigla = u"senvira"_s;
        QString assunto, anexo;
        QStringList texto;
        m_dm->CdPedidoAtual = 504;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"proposta"_s);
        vigia.Durante = [&](TPreview &) {
            assunto = Dm().DsAssuntoEmailDoc;
            anexo = Dm().DsAnexoEmailDoc;
            texto = Dm().ListaTxtDoc;
        };
        ImprimirPedidoConfigurado(nullptr, QString());
        const QString junto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        QVERIFY2(junto.contains(u"PROPOSTA NR.: 504"_s), qPrintable(junto));
        QVERIFY(!junto.contains(u"Representante:"_s));
        QCOMPARE(assunto, u"PROPOSTA Nr.504 - Korvane Representações"_s);
        QCOMPARE(anexo, u"Pedido504.pdf"_s);
        // The list is fixed-width text: the number column takes 16 characters, in the heading and
        // in the row, and the description starts after it. The blanks inside these literals are
        // significant.
        const QStringList esperado{
            u"Catálogo DORVEX"_s, QString(),
            u"Nº DORVEX       DESCRIÇÃO                                            QTD   Nº REFERÊNCIA"_s,
            u"CR-300          Carrinho de Corrida                                    3"_s};
        QCOMPARE(texto, esperado);
        // Checks the expected heading itself, not the program's output: if blanks are lost while
        // this source is edited, the length is no longer 88.
        QCOMPARE(esperado[2].size(), 88);
    }

    // While the preview is open the current document describes the order
    // and the guard refuses a second print; afterwards all is cleared but
    // the attachment name.
    void documentoEGuarda()
    {
        // An address as SMTP user is what the signature is expected to show further down, in place
        // of DsEmail.
        Dm().DsUsuarioSmtp = u"pedidos@korvane.com.br"_s;
        m_dm->CdPedidoAtual = 501;
        TVigiaPreview vigia;
        QString recusa;
        bool instancia = false;
        TDocumentoParametros durante;
        QString nomeDurante;
        // Copies what the test needs into local variables, as the fields are emptied before the
        // print call returns and could not be compared afterwards.
        vigia.Durante = [&](TPreview &p) {
            nomeDurante = p.NomeProposto(u".pdf"_s);
            instancia = RelPedido != nullptr;
            durante.CdPedidoDoc = Dm().CdPedidoDoc;
            durante.CdClienteDoc = Dm().CdClienteDoc;
            durante.CdFornecedorDoc = Dm().CdFornecedorDoc;
            durante.DsEmailFornecedorDoc = Dm().DsEmailFornecedorDoc;
            durante.DsEmailClienteDoc = Dm().DsEmailClienteDoc;
            durante.DsEmailRepresentanteDoc = Dm().DsEmailRepresentanteDoc;
            durante.ListaEmailDoc = Dm().ListaEmailDoc;
            // The refusal must be caught here: this runs in a timer callback, and an exception
            // must not travel through Qt's event loop. The message is kept and compared after the
            // print.
            try {
                ImpressaoPedido::VerificaRelatorioAberto();
            } catch (const EErro &e) {
                recusa = e.Mensagem();
            }
        };
        ImprimirPedidoConfigurado(nullptr, u"F"_s);
        QCOMPARE(vigia.Vistos, 1);
        QVERIFY(instancia);
        QCOMPARE(recusa, u"Fechar o Relatório que está aberto !"_s);
        QCOMPARE(durante.CdPedidoDoc, 501);
        QCOMPARE(durante.CdClienteDoc, 1);
        QCOMPARE(durante.CdFornecedorDoc, 1);
        QCOMPARE(durante.DsEmailFornecedorDoc, u"pedidos@norte.com.br"_s);
        QCOMPARE(durante.DsEmailClienteDoc, u"compras@lojaazul.com.br"_s);
        QCOMPARE(durante.DsEmailRepresentanteDoc, u"vendedor@firma.com.br"_s);
        // Title, two blank lines, then the signature: the own firm's name, the SMTP user's
        // address, city and state, and the phone with its DDD in brackets.
        QCOMPARE(durante.ListaEmailDoc,
                 (QStringList{u"Pedido Nr. 501"_s, QString(), QString(), u"Korvane Representações"_s,
                              u"pedidos@korvane.com.br"_s, u"Blumenau/SC"_s, u"(47) 3035-1000"_s}));
        // after the preview
        QVERIFY(RelPedido == nullptr);
        // From here on the same fields are read after the preview. Codes are back to 0 and texts
        // and lists are empty, the attachment name included.
        QCOMPARE(Dm().CdPedidoDoc, 0);
        QCOMPARE(Dm().CdClienteDoc, 0);
        QCOMPARE(Dm().CdFornecedorDoc, 0);
        QVERIFY(Dm().DsEmailFornecedorDoc.isEmpty() && Dm().DsEmailClienteDoc.isEmpty() &&
                Dm().DsEmailRepresentanteDoc.isEmpty() && Dm().ListaEmailDoc.isEmpty());
        QVERIFY(Dm().DsAssuntoEmailDoc.isEmpty());
        QCOMPARE(nomeDurante, u"Pedido501.pdf"_s);
        // Nor its file name: the report printed next, from the firm browse,
        // saves itself under its own name, not over the order's PDF.
        QVERIFY(Dm().DsAnexoEmailDoc.isEmpty() && Dm().ListaTxtDoc.isEmpty());
        // The print also has to leave its datasets closed, so that the module can be used for
        // another order.
        QVERIFY(!m_dm->TabPedidos->Active() && !m_dm->vwItens->Active());
        // Throws while a report is open; passing without an exception is the check.
        ImpressaoPedido::VerificaRelatorioAberto();  // free again
        TBrwFornecedores firmas(nullptr);
        firmas.show();
        QString nomeRelatorio, assuntoRelatorio;
        // The watcher is used a second time and still holds the 1 from the order's print.
        vigia.Vistos = 0;
        vigia.Durante = [&](TPreview &p) {
            nomeRelatorio = p.NomeProposto(u".pdf"_s);
            assuntoRelatorio = Dm().DsAssuntoEmailDoc;
        };
        QVERIFY(firmas.btnImprimir->isVisible() && firmas.btnImprimir->isEnabled());
        QTest::mouseClick(firmas.btnImprimir, Qt::LeftButton);
        QVERIFY2(vigia.Vistos == 1, qPrintable(Mensagens().join(u'\n')));
        // The default name shows that nothing of "Pedido501.pdf" is left to be taken over by
        // another report.
        QCOMPARE(nomeRelatorio, u"relatorio.pdf"_s);
        QVERIFY(assuntoRelatorio.isEmpty());
    }

    // A failure while the header is filled is told and nothing is previewed.
    void falhaNoCabecalho()
    {
        // Renaming a column that the header needs makes the database reject the query in the
        // middle of the print, a failure no setting could produce.
        Executa(u"ALTER TABLE Fornecedores RENAME COLUMN DsEmailEntrega TO DsEmailEntregaX"_s);
        m_dm->CdPedidoAtual = 501;
        TVigiaPreview vigia;
        QString erro;
        try {
            ImprimirPedidoConfigurado(nullptr, u"F"_s);
        } catch (const EErro &e) {
            erro = e.Mensagem();
        }
        // The column gets its name back before the first check, because a failed check leaves the
        // test at once and the later prints need the column.
        Executa(u"ALTER TABLE Fornecedores RENAME COLUMN DsEmailEntregaX TO DsEmailEntrega"_s);
        QCOMPARE(vigia.Vistos, 0);
        // The error must name the column that could not be read. Case is ignored, since the
        // database may report the name in another case than the statement used.
        QVERIFY2(erro.contains(u"dsemailentrega"_s, Qt::CaseInsensitive), qPrintable(erro));
        QCOMPARE(Dm().CdPedidoDoc, 0);
        QVERIFY(RelPedido == nullptr);
        // A failed print must also release the guard, or no order could be printed until the
        // program is restarted.
        ImpressaoPedido::VerificaRelatorioAberto();
    }

    // A format outside 0..6 prints nothing and says nothing.
    void formatoForaDaFaixa()
    {
        m_dm->CdPedidoAtual = 501;
        TVigiaPreview vigia;
        // The nearest values beyond both ends of the range. The watcher is running, so a preview
        // opened by mistake would be closed and counted instead of blocking the test.
        for (int f : {7, -1}) {
            Dm().InFormatoPedido = f;
            ImprimirPedidoConfigurado(nullptr, u"F"_s);
        }
        QCOMPARE(vigia.Vistos, 0);
        QVERIFY(Mensagens().isEmpty());
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
    }

    // Sending to the represented firm from the preview attaches the PDF by
    // the order's name and confirms the order once the server accepted.
    void emailDoPreview_data()
    {
        QTest::addColumn<bool>("recusa");
        QTest::newRow("aceito") << false;
        QTest::newRow("recusado") << true;
    }
    void emailDoPreview()
    {
        QFETCH(bool, recusa);
        // The accepted row leaves the order confirmed, and so may other tests; both rows must
        // start from 0.
        Executa(u"UPDATE Pedidos SET InConfirmacao = 0 WHERE CdPedido = 501"_s);
        // In the refusing row the server turns down the represented firm's address, the recipient
        // of this mail.
        TServidorSmtp s({TAmbienteEmail::Conta, TAmbienteEmail::SenhaConta,
                         recusa ? QStringList{u"pedidos@norte.com.br"_s} : QStringList{}, true, false});
        // The port is known once the server object exists, so the mail settings are written after
        // it.
        m_amb->ConfiguraServidor(s.Porta());
        Dm().DsSigla.clear();
        QDir().mkpath(Dm().DsPastaDocumentos);
        m_dm->CdPedidoAtual = 501;
        bool terminou = false, ok = false;
        int confirmadoAntes = -1;
        TVigiaPreview vigia;
        // A failed QVERIFY in here leaves just this function. The outer test still notices,
        // because terminou then stays false.
        vigia.Durante = [&](TPreview &p) {
            TEmailPreview *e = TEmailPreview::De(p);
            QVERIFY(e);
            e->AtualizaItens();
            QVERIFY(e->EnviarEmailREPRESENTADA1->isVisible());
            // Connected before the sending starts, so that a result which arrives early is
            // recorded.
            QSignalSpy fim(e, &TEmailPreview::EnvioTerminado);
            e->EnviarPara(0);
            // Read between the start of the sending and its result: the order must not count as
            // confirmed merely because the mail was requested.
            confirmadoAntes = ValorUnico(u"SELECT COALESCE(InConfirmacao, 0) FROM Pedidos WHERE CdPedido = 501"_s).toInt();
            // wait() reports new signals and returns false if the result came before it was
            // called, so the spy's own list is looked at as well.
            terminou = fim.wait(30000) || !fim.isEmpty();
            ok = terminou && fim.first().at(0).toBool();
        };
        ImprimirPedidoConfigurado(nullptr, u"F"_s);
        QCOMPARE(vigia.Vistos, 1);
        QVERIFY(terminou);
        QCOMPARE(confirmadoAntes, 0);
        const int confirmado = ValorUnico(u"SELECT COALESCE(InConfirmacao, 0) FROM Pedidos WHERE CdPedido = 501"_s).toInt();
        // A refused recipient leaves the order unconfirmed and no message at the server, so the
        // checks on the mail's content do not apply.
        if (recusa) {
            QVERIFY(!ok);
            QCOMPARE(confirmado, 0);
            QCOMPARE(s.Recebidas(), 0);
            return;
        }
        QVERIFY(ok);
        QCOMPARE(confirmado, 1);
        QCOMPARE(s.Recebidas(), 1);
        const QJsonObject d = s.Decodificada(1);
        QCOMPARE(d[u"cabecalhos"_s].toObject()[u"Subject"_s].toString(), u"Pedido Nr. 501 - Korvane Representações"_s);
        QCOMPARE(d[u"cabecalhos"_s].toObject()[u"To"_s].toString(), u"pedidos@norte.com.br"_s);
        QStringList anexos;
        // Parts without a file name, such as the text of the mail, are left out; a key that is
        // absent from the object reads as an empty string.
        for (const QJsonValue &v : d[u"partes"_s].toArray())
            if (!v.toObject()[u"arquivo"_s].toString().isEmpty())
                anexos << v.toObject()[u"arquivo"_s].toString();
        QVERIFY2(anexos.contains(u"Pedido501.pdf"_s), qPrintable(anexos.join(u',')));
    }

    // The order browse's "Pedido" button by keyboard prints the selected
    // order; for ursaleno a pop-up asks which copy; while the preview is
    // open another entry of the browse is refused by the guard.
    void navegadorPorTeclado()
    {
        Dm().DsSigla = u"ursaleno"_s;
        Dm().InFormatoPedido = 0;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"navegador"_s);
        QStringList mensagensDurante;
        bool botaoDesligado = false;
        TRoteiroPorClasse r;
        // Runs when a window of this class appears during Roda. It finds the order by its key, so
        // the test does not depend on how the list is sorted or on what other tests added.
        r.Roteiros.insert(u"TBrwPedidos"_s, [&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            // The range covers March 2026, the month of the dates given to the test orders.
            b.dtInicial->SetDate(QDate(2026, 3, 1));
            b.dtFinal->SetDate(QDate(2026, 3, 31));
            b.Atualiza();
            b.vwPedidos->ContaAgora();
            b.DBGrid1->VaiParaLinha(b.vwPedidos->LocalizaChave({501}));
            Captura(b, u"navegador-pedidos"_s);
            // Assigned here because it works on this window, which exists just while the script
            // runs. With the preview open, the print button must be disabled and another entry
            // must end in the guard's message.
            vigia.Durante = [&](TPreview &) {
                botaoDesligado = !b.btnProposta->isEnabled();
                b.btnIncluir->setFocus();
                QTest::keyClick(b.btnIncluir, Qt::Key_Space);
                mensagensDurante = Mensagens();
            };
            // the pop-up: "Fornecedor", "Cliente"; the client's copy
            auto *menu = new QTimer(&b);
            // The pop-up holds the key press below until an entry is chosen, so its keys have to
            // come from a timer started beforehand. With nothing selected at first, the first Down
            // marks "Fornecedor" and the second "Cliente".
            QObject::connect(menu, &QTimer::timeout, menu, [menu] {
                auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!m)
                    return;
                // Stopped before the keys are sent: Return starts the print, whose event loop
                // would otherwise keep the timer looking for pop-ups.
                menu->stop();
                QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Return);
            });
            menu->start(20);
            b.btnProposta->setFocus();
            QTest::keyClick(b.btnProposta, Qt::Key_Space);
            // Reached after the menu and the preview are closed, since the key press returns no
            // earlier.
            b.done(0);
        });
        TBrwPedidos b(nullptr, *m_dm);
        r.Roda([&] { return b.Executa(1, true); });
        QVERIFY2(vigia.Vistos == 1, qPrintable(Mensagens().join(u'|')));
        QVERIFY(botaoDesligado);
        QCOMPARE(mensagensDurante, QStringList{u"Fechar o Relatório que está aberto !"_s});
        QVERIFY2(PdfParaTexto(vigia.Pdf).contains(u"Pedido Nr. 501"_s), qPrintable(PdfParaTexto(vigia.Pdf)));
    }

    // The deliveries window's "Imprimir" prints its order as the client's
    // copy, by keyboard.
    void entregasPorTeclado()
    {
        Dm().DsSigla = u"ombriz"_s;  // the client's copy shows the full price
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"entregas"_s);
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TCadEntregasPedido"_s, [&](QDialog &d) {
            auto &j = static_cast<TCadEntregasPedido &>(d);
            QVERIFY(j.btnImprimir->isEnabled());
            Captura(j, u"entregas"_s);
            // Prints from inside the deliveries window; the next line after the key press runs
            // when the preview is closed, and then the window is cancelled.
            j.btnImprimir->setFocus();
            QTest::keyClick(j.btnImprimir, Qt::Key_Space);
            j.btnCancelaClick();
        });
        r.Roda([&] { return JanelasMenu::Abre(u"TCadEntregasPedido.Executa"_s, nullptr, {501}); });
        QCOMPARE(vigia.Vistos, 1);
        const QString texto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        // Full prices identify the client's copy: under this sigla the firm's copy would read
        // 80,00, 68,40 and 684,00.
        QVERIFY2(texto.contains(u"100,00 10,0+5,0 10,00 85,50 855,00"_s), qPrintable(texto));
    }

    // "Fechar Proposta" by keyboard: the quote becomes an order and prints
    // as the represented firm's copy.
    void fecharPropostaPorTeclado()
    {
        // A quote of its own, because closing it changes its status for good. It has 4 x 50,00 =
        // 200,00, the amount looked for in the print, and no closing date yet.
        ExecutaVarios(u"INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, CdCondicao,"
                      " DtProposta) VALUES (505, 0, 1, 1, 1, 1, '2026-03-05');"
                      "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2,"
                      " PcDesconto3, PcIpi, InBonificacao) VALUES (505, 1, 2, 4, 50, 0, 0, 0, 0, 0)"_s);
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"fechar-proposta"_s);
        bool entradaVista = false;
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TBrwPedidos"_s, [&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            b.dtInicial->SetDate(QDate(2026, 3, 1));
            b.dtFinal->SetDate(QDate(2026, 3, 31));
            b.Atualiza();
            b.vwPedidos->ContaAgora();
            b.DBGrid1->VaiParaLinha(b.vwPedidos->LocalizaChave({505}));
            // Opens the entry window handled by the second script. The key press returns when that
            // window and the preview are done, and then the browse is closed.
            Tecla(b.btnFecharProposta);
            b.done(0);
        });
        // Confirms the quote from the last page used here, index 3, without changing anything.
        r.Roteiros.insert(u"TCadPedidos"_s, [&](QDialog &d) {
            auto &j = static_cast<TCadPedidos &>(d);
            entradaVista = true;
            j.PageControl1->setCurrentIndex(3);
            Tecla(j.btnOK);
        });
        TBrwPedidos b(nullptr, *m_dm);
        // Opened with 0, the status of a quote, where the tests that work on orders pass 1.
        r.Roda([&] { return b.Executa(0, true); });
        QVERIFY(entradaVista);
        QVERIFY2(vigia.Vistos == 1, qPrintable(Mensagens().join(u'|')));
        QCOMPARE(ValorUnico(u"SELECT InStatus FROM Pedidos WHERE CdPedido = 505"_s).toInt(), 1);
        const QString texto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        QVERIFY2(texto.contains(u"Pedido Nr. 505"_s), qPrintable(texto));
        QVERIFY2(texto.contains(u"4 UN BE-200 Bermuda Sarja"_s) || texto.contains(u"Bermuda Sarja"_s), qPrintable(texto));
        QVERIFY2(texto.contains(u"200,00"_s), qPrintable(texto));
    }

    // "Incluir Simples" by keyboard: the saved order prints at once.
    void incluirSimplesPorTeclado()
    {
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"incluir-simples"_s);
        int itens = 0;
        const int antes = UltimoPedido();
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TBrwPedidos"_s, [&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            Tecla(b.btnIncluirSimples);
            b.done(0);
        });
        r.Roteiros.insert(u"TCadItensPedido"_s, [&](QDialog &d) { ItemNovo(static_cast<TCadItensPedido &>(d), itens); });
        // The simple entry window has a class name of its own for the script but is driven through
        // TCadPedidos.
        r.Roteiros.insert(u"TCadPedidosLight"_s, [&](QDialog &d) {
            auto &j = static_cast<TCadPedidos &>(d);
            TDataSet &p = *DMPedidos->TabPedidos;
            p.FieldByName(u"CdFornecedor"_s) = 1;
            j.DBEditCdFornecedorExit();
            p.FieldByName(u"CdRepresentante"_s) = 1;
            j.DBEditCdVendedorExit();
            // A client name is typed here instead of a code, for a client that is not among the
            // test's registered ones.
            j.EditDsCliente->setFocus();
            QTest::keyClicks(j.EditDsCliente, u"Loja da Esquina"_s);
            QWidget *status = j.findChild<QWidget *>(u"InStatusST"_s);
            status->setFocus();  // leaving the name saves the header and asks for the first item
            QTest::keyClick(status, Qt::Key_Tab);
            // Lets the pending events run, so that the item windows have come and gone before OK
            // is pressed.
            QCoreApplication::processEvents();
            Tecla(j.btnOK);
        });
        TBrwPedidos b(nullptr, *m_dm);
        r.Roda([&] { return b.Executa(1, true); });
        const int cd = UltimoPedido();
        QVERIFY2(cd > antes, qPrintable(Mensagens().join(u'|')));
        // One item window filled and one cancelled.
        QCOMPARE(itens, 2);
        QVERIFY2(vigia.Vistos == 1, qPrintable(Mensagens().join(u'|')));
        const QString texto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        QVERIFY2(texto.contains(u"Pedido Nr. %1"_s.arg(cd)), qPrintable(texto));
        QVERIFY2(texto.contains(u"Camiseta Básica"_s), qPrintable(texto));
    }

    // The main window's "Pedidos" / "Novo" by keyboard with the bordered
    // layout: the saved order prints, the next entry is abandoned.
    void novoPedidoDaJanelaPrincipal()
    {
        m_dm.reset();  // the main window makes its own orders module
        Dm().InFormatoPedido = 1;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"novo-pedido"_s);
        int entradas = 0, itens = 0;
        const int antes = UltimoPedido();
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TCadItensPedido"_s, [&](QDialog &d) { ItemNovo(static_cast<TCadItensPedido &>(d), itens); });
        r.Roteiros.insert(u"TCadPedidos"_s, [&](QDialog &d) {
            auto &j = static_cast<TCadPedidos &>(d);
            // After an order is saved the entry opens again for the next one. The second window is
            // cancelled, which ends the loop; without this the test would go on creating orders.
            if (++entradas > 1) {
                Tecla(j.btnCancela);
                return;
            }
            CabecalhoNovo(j);
            j.PageControl1->setCurrentIndex(2);  // saves the header and opens the item window
            j.PageControl1->setCurrentIndex(3);
            Tecla(j.btnOK);
        });
        TMnuVendas janela(nullptr);
        janela.FormShow();
        QToolButton *pedidos = janela.btnPedidos;
        // The entry is started by the button itself, so the whole path from the main window is
        // covered. The final return value merely satisfies Roda.
        r.Roda([&] {
            pedidos->setFocus();
            // the button's menu: "Novo", "Consulta"
            auto *menu = new QTimer(&janela);
            QObject::connect(menu, &QTimer::timeout, menu, [menu] {
                auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!m)
                    return;
                // The same arrangement as in navegadorPorTeclado: the menu blocks the key press,
                // and the timer stops before it chooses. A single Down marks "Novo".
                menu->stop();
                QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Return);
            });
            menu->start(20);
            QTest::keyClick(pedidos, Qt::Key_Space);
            return 0;
        });
        const int cd = UltimoPedido();
        QVERIFY2(cd > antes, qPrintable(Mensagens().join(u'|')));
        QCOMPARE(entradas, 2);
        QVERIFY2(vigia.Vistos == 1, qPrintable(Mensagens().join(u'|')));
        const QString texto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        QVERIFY2(texto.contains(u"PEDIDO NR.: %1"_s.arg(cd)), qPrintable(texto));
        QVERIFY2(texto.contains(u"CM-100 Camiseta Básica"_s), qPrintable(texto));
        // No report may remain in the list of open ones, or the guard would refuse the next print.
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
    }

    // The price window's "Ver Pedido" by keyboard prints the client's last
    // order with the configured layout (0 and 1), as the client's copy.
    void verPedidoDaJanelaDePrecos_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("titulo");
        // The %1 is filled in after the print with the order number that the window showed.
        QTest::newRow("paisagem") << 0 << u"Pedido Nr. %1"_s;
        QTest::newRow("bordas") << 1 << u"PEDIDO NR.: %1"_s;
    }
    void verPedidoDaJanelaDePrecos()
    {
        QFETCH(int, formato);
        QFETCH(QString, titulo);
        Dm().InFormatoPedido = formato;
        TVigiaPreview vigia;
        vigia.Pdf = Pdf(u"ver-pedido-%1"_s.arg(formato));
        QString pedido;
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TConCalculaPrecoProduto"_s, [&](QDialog &d) {
            auto &c = static_cast<TConCalculaPrecoProduto &>(d);
            c.Cliente.Codigo->setFocus();
            QTest::keyClicks(c.Cliente.Codigo, u"1"_s);
            // Moving the focus to the product leaves the client field, and the events that follow
            // let the window look up the client's last order.
            c.Produto.Codigo->setFocus();
            QCoreApplication::processEvents();
            // Read from the window and not fixed, because earlier tests add orders for client 1
            // and so change which one is the last.
            pedido = c.edCdPedido->text();
            QVERIFY(c.btnVerPedido->isEnabled());
            Tecla(c.btnVerPedido);
            // Checked again after the preview, since the button has to be usable for a second
            // print.
            QVERIFY(c.btnVerPedido->isEnabled());
            d.reject();
        });
        r.Roda([&] { return JanelasMenu::Abre(u"TConCalculaPrecoProduto"_s, nullptr); });
        QVERIFY(pedido.toInt() > 0);
        QVERIFY2(vigia.Vistos == 1, qPrintable(Mensagens().join(u'|')));
        const QString texto = Linhas(PdfParaTexto(vigia.Pdf)).join(u'\n');
        QVERIFY2(texto.contains(titulo.arg(pedido)), qPrintable(texto));
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
    }
};

QTEST_MAIN(TestImpressaoPedidos)
#include "tst_ImpressaoPedidos.moc"
