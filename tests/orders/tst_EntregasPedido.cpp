// Deliveries of an order on a real database, with the windows offscreen:
// the item balances, a short delivery cancelling the rest, the invoice
// check, the unit value from the first discount, the delivery installments
// generated once, the deletion all or nothing, the unit/carrier group, and
// the working table private to its session.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "orders/UEntregasPedido.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

namespace {
// Unwraps the parsed value without checking it, so pass only literals that DeTexto accepts,
// written with a decimal point as in "45.49".
Moeda M(const char *t) { return *Moeda::DeTexto(QString::fromLatin1(t)); }
QVariant VM(const char *t) { return QVariant::fromValue(M(t)); }
// Meant for COUNT(*) queries: toInt() turns a NULL or non-numeric value into 0, which would look
// the same as a count of zero.
int Conta(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toInt(); }
// One fixed date for every delivery. Alterar, Excluir and the installment function find a delivery
// by item, invoice and date, so the rows inserted here and the calls that look for them must share
// it.
const QDateTime Dia(QDate(2026, 12, 1), QTime(0, 0));

// Order 1 of client 1 under the term 30/60 (two installments), item 1:
// 10 units at 100.00 with discounts 10, 20, 30, 5, 5.
void CriaCadastros()
{
    // Runs once for the whole class, and cleanup() leaves these rows alone. A test that changes an
    // order or its items must therefore put them back itself. Parents come before the rows that
    // carry their codes.
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias)"
        " VALUES (1, '30/60', 0, 2, 30, 30);"
        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus) VALUES (1, 'Firma Um', 'Um', 1);"
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (1, 'Cliente Um', 'C1', 1);"
        "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, InStatus)"
        " VALUES (1, 'Produto Um', 'A1', 1, 100, 1);"
        "INSERT INTO Transpor (CdTransportadora, DsTransportadora) VALUES (1, 'Transp Um');"
        "INSERT INTO Pedidos (CdPedido, NrPedido, CdFornecedor, CdCliente, InStatus, CdCondicao, PcComissao,"
        " DtProposta, DtFechamento, DtEntrega) VALUES (1, '26/0001', 1, 1, 1, 1, 5,"
        " '2026-11-20', '2026-11-21', '2026-12-10');"
        "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, NrProdutoFornecedor, QtProduto, VlProduto, PcDesconto,"
        " PcDesconto2, PcDesconto3, PcDesconto4, PcDesconto5) VALUES (1, 1, 1, 'A1', 10, 100, 10, 20, 30, 5, 5);"));
}

// Writes a delivery of item 1 straight to the table, without the window and its checks. A null
// canc stores NULL, not 0. The value uses 90 a unit, the price of 100 less the first discount of
// 10%, so 2 units are worth 180.
void Entrega(const char *nf, const char *qt, const char *canc, const QDateTime &dt = Dia)
{
    Executa(QStringLiteral("INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega,"
                           " QtCancelada, VlEntrega) VALUES (1, 1, :d, :n, :q, :c, :q * 90)"),
            {{"d", dt}, {"n", QString::fromLatin1(nf)}, {"q", VM(qt)}, {"c", canc ? VM(canc) : QVariant()}});
}

// Finds the column by its heading, so the tests do not depend on the column order. A cell without
// an item reads as empty, while an unknown heading gives "?", which cannot pass for an expected
// empty cell.
QString Celula(QTableWidget *g, int lin, const char *titulo)
{
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->horizontalHeaderItem(c)->text() == QString::fromUtf8(titulo))
            return g->item(lin, c) ? g->item(lin, c)->text() : QString();
    return QStringLiteral("?");
}

// Types over whatever the box holds. The QVERIFY leaves only this helper when it fails; the
// calling test goes on, already marked as failed.
void Texto(QWidget *w, const QString &t)
{
    auto *e = qobject_cast<QLineEdit *>(w);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    // Typing an empty string sends no key at all, so the selected text has to be removed with
    // Delete.
    if (t.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, t);
}
} // namespace

// Tests run without user input: messages and dialogs go to the two scripts installed in
// initTestCase, which record them and call the lambda the test has set. A test sets m_lista or
// m_entrega, opens a window, lets the lambda work and close it, then checks the copied values and
// the tables. The lambda runs inside the opening call, so the local variables it captures are
// still alive.
class TestEntregasPedido : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages in the order shown, questions included; several tests check the count
    // or the position.
    QStringList m_mensagens;
    // The answer given to each message, read when the message appears, so a test can change it
    // between two clicks.
    bool m_resposta = true;
    // Created in init() and deleted in cleanup(). Windows and TEntregasPedido objects take it by
    // reference, so they must be gone before cleanup() runs.
    TDMPedidos *m_dm = nullptr;
    // Scripts of the deliveries window and of the delivery window it opens.
    std::function<void(TCadEntregasPedido &)> m_lista;
    std::function<void(TCadItensEntrega &)> m_entrega;
    // Counts the delivery windows run through the script, even when m_entrega is empty. Excluir is
    // expected to leave it at 0.
    int m_entregasAbertas = 0;
    QStringList m_outras;  // class names of the other windows opened

    Moeda Saldo()
    {
        TEntregasPedido d(*m_dm);
        m_dm->CdPedidoAtual = 1;
        d.CarregarItensEntrega();
        return d.vwItensEntrega->FieldByName("QtSaldo").AsMoeda();
    }
    // The delivery window's fields typed as a clerk would, leaving each box.
    static void Preenche(TCadItensEntrega &j, const char *qt, const char *nf)
    {
        // The date goes straight into the dataset; the other two values are typed. The exit
        // handlers are called by hand after each box, so the unit value and the delivery value are
        // ready when this returns.
        TDataSet &e = *j.Dados.TabItensEntrega;
        e.FieldByName("DtEntrega") = Dia;
        Texto(j.edQtEntrega, QString::fromLatin1(qt));
        j.QtEntregaExit();
        Texto(j.edNrNotaFiscal, QString::fromLatin1(nf));
        j.NrNotaFiscalExit();
    }

private slots:
    void initTestCase()
    {
        // The session comes first, since CriaCadastros below already needs its database
        // connection.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("entregaspedido"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        DefineRoteiroJanelas([this](QDialog &d) {
            // Key clicks and setFocus() need an active window, and offscreen nothing else
            // activates the dialog. The events are processed so that the activation has taken
            // effect before the test's lambda runs.
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            if (auto *l = qobject_cast<TCadEntregasPedido *>(&d); l && m_lista)
                m_lista(*l);
            if (auto *e = qobject_cast<TCadItensEntrega *>(&d)) {
                ++m_entregasAbertas;
                if (m_entrega)
                    m_entrega(*e);
            } else if (!qobject_cast<TCadEntregasPedido *>(&d)) {
                // Windows of other classes are only noted by name, not operated, so opening the
                // order from the deliveries window returns at once.
                m_outras << QString::fromLatin1(d.metaObject()->className());
            }
            // The lambda must have closed the dialog by now, because its result is what the
            // opening call returns: the tests expect 1 after OK and 2 after Cancel or Escape.
            return d.result();
        });
        CriaCadastros();
        // Must precede JanelasMenu::Abre, which opens the deliveries window by its registered
        // name.
        RegistraEntregasPedido();
        Login->InAdministrador = true;
    }
    void cleanupTestCase()
    {
        // Both scripts capture this object, so they are removed before it is destroyed.
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_sessao.reset();
    }
    void init()
    {
        // Qt Test calls this before each data row as well as each plain test, so no message,
        // answer or lambda passes from one row to the next.
        m_mensagens.clear();
        m_resposta = true;
        m_entregasAbertas = 0;
        m_outras.clear();
        m_lista = {};
        m_entrega = {};
        m_dm = new TDMPedidos();
        m_dm->CdPedidoAtual = 1;
    }
    void cleanup()
    {
        delete m_dm;
        m_dm = nullptr;
        // Runs after a failed test too. Installments go before the deliveries they belong to, and
        // the units are emptied because their presence changes the layout of the delivery window.
        ExecutaVarios(QStringLiteral("DELETE FROM ParcelasEntrega; DELETE FROM EntregasItensped; DELETE FROM Unidades;"));
    }

    // Balance = ordered - delivered - cancelled, never below 0; an item
    // without deliveries shows them empty.
    void Saldos_data()
    {
        QTest::addColumn<QStringList>("entregas");  // "qt/cancelada" each
        QTest::addColumn<QString>("saldo");
        QTest::newRow("sem entregas") << QStringList{} << "10";
        QTest::newRow("6 e cancela 4") << QStringList{"6/4"} << "0";
        QTest::newRow("6 sem cancelar") << QStringList{"6/"} << "4";
        // 8 + 5 = 13 delivered of 10 would give -3, and the balance must show 0.
        QTest::newRow("entrega acima") << QStringList{"8/", "5/"} << "0";
        // The cancelled quantity sits on the second delivery only: 10 - (7 + 1) - 5 = -3, again
        // shown as 0.
        QTest::newRow("cancelada acima") << QStringList{"7/", "1/5"} << "0";
    }
    void Saldos()
    {
        QFETCH(QStringList, entregas);
        QFETCH(QString, saldo);
        int nf = 1;
        for (const QString &e : entregas) {
            // "6/4" splits into 6 and 4, and "6/" into 6 and an empty text that becomes NULL
            // below. The byte arrays are named variables because Entrega receives pointers into
            // them.
            const QByteArray q = e.section('/', 0, 0).toLatin1(), c = e.section('/', 1).toLatin1();
            // Each delivery gets its own invoice number, since item and date are the same for all
            // of them.
            Entrega(QByteArray::number(nf++).constData(), q.constData(), c.isEmpty() ? nullptr : c.constData());
        }
        TEntregasPedido d(*m_dm);
        d.CarregarItensEntrega();
        QVERIFY(m_mensagens.isEmpty());
        TDataSet &v = *d.vwItensEntrega;
        // One row for the item, however many deliveries it has: they are summed, not joined into
        // several rows.
        QCOMPARE(v.RecordCount(), 1);
        QCOMPARE(v.FieldByName("QtSaldo").AsMoeda(), M(saldo.toLatin1()));
        QCOMPARE(v.FieldByName("QtEntregue").IsNull(), entregas.isEmpty());
        QCOMPARE(v.FieldByName("DsCondicao").AsString(), QStringLiteral("30/60"));
        // All five discounts in cascade: 100 * .9 * .8 * .7 * .95 * .95.
        QCOMPARE(v.FieldByName("VlProdutoLiquido").AsMoeda(), M("45.49"));
    }

    // The deliveries window on order 1: balance 10; Alterar and Excluir do
    // nothing for an item without deliveries; Incluir proposes the whole
    // balance; 6 of 10 asks to cancel 4: Yes stores it (balance 0), No
    // leaves a balance of 4.
    void EntregaParcial_data()
    {
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("cancelada");
        // The grid shows decimals with a comma. In the "Não" row the cancelled quantity stays NULL
        // and its cell is empty, not "0,00".
        QTest::newRow("Sim") << true << "0,00" << "4,00";
        QTest::newRow("Não") << false << "4,00" << "";
    }
    void EntregaParcial()
    {
        QFETCH(bool, cancela);
        QFETCH(QString, saldo);
        QFETCH(QString, cancelada);
        // Filled inside the lambdas and checked after the window has closed, because a QCOMPARE
        // that fails in a lambda leaves only the lambda.
        Moeda proposta;
        QString saldoInicial, saldoFinal, canceladaFinal, numero, cliente;
        m_lista = [&](TCadEntregasPedido &l) {
            numero = l.lbNrPedido->text();
            cliente = l.lbCliente->text();
            saldoInicial = Celula(l.GradeItens, 0, "Saldo");
            l.btnAlterarClick();
            l.btnExcluirClick();
            QCOMPARE(m_entregasAbertas, 0);
            QVERIFY(!l.btnImprimir->isEnabled());
            // Opens the delivery window, whose script runs m_entrega to the end before this
            // returns. The cells read next therefore show the grid as reloaded after the delivery
            // was saved.
            l.btnIncluirClick();
            saldoFinal = Celula(l.GradeItens, 0, "Saldo");
            canceladaFinal = Celula(l.GradeItens, 0, "Cancelada");
            l.GradeItens->setFocus();
            QTest::keyClick(l.GradeItens, Qt::Key_Escape);
        };
        m_entrega = [&](TCadItensEntrega &j) {
            proposta = j.Dados.TabItensEntrega->FieldByName("QtEntrega").AsMoeda();
            Preenche(j, "6", "123");
            // Set just before OK, which is when the question about the remaining balance has to
            // get this answer.
            m_resposta = cancela;
            j.btnOKClick();
        };
        const int r = JanelasMenu::Abre(QStringLiteral("TCadEntregasPedido.Executa"), nullptr, {1});
        QCOMPARE(r, 2);
        QCOMPARE(numero, QStringLiteral("26/0001"));
        QCOMPARE(cliente, QStringLiteral("Cliente Um"));
        QCOMPARE(saldoInicial, QStringLiteral("10,00"));
        QCOMPARE(proposta, M("10"));
        QVERIFY(m_mensagens.contains(QStringLiteral("Pedido = 10,00\nEntrega = 6,00\nDeseja cancelar o Saldo de 4,00 ?")));
        QCOMPARE(saldoFinal, saldo);
        QCOMPARE(canceladaFinal, cancelada);
        // The unit value is 100 less 10%, and 6 x 90 = 540. The row is stored whichever way the
        // question was answered.
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped WHERE QtEntrega = 6 AND VlUnitario = 90 AND VlEntrega = 540"), 1);
    }

    // The wheel moves the items' current row (backward down) and its
    // deliveries follow; Enter walks the columns and wraps; "Ver Pedido"
    // shows the order.
    void GradeEPedido()
    {
        // A second item without deliveries, so that moving to it must empty the deliveries grid.
        Executa("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, NrProdutoFornecedor, QtProduto, VlProduto)"
                " VALUES (1, 2, 1, 'A1', 5, 100)");
        Entrega("31", "2", nullptr);
        // Makes the order entry window known, so that "Ver Pedido" can open it.
        RegistraEntradaPedidos();
        // Sends the event directly to the widget, with no button or modifier. A step of 120 is one
        // notch of an ordinary wheel; a negative one turns it backward.
        auto roda = [](QWidget *w, int passo) {
            QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, passo), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w, &ev);
        };
        QList<int> linhas, entregas;
        int colunaAposEnter = -1;
        m_lista = [&](TCadEntregasPedido &l) {
            entregas << l.GradeEntregas->rowCount();
            roda(l.GradeItens->viewport(), -120);
            linhas << l.GradeItens->currentRow();
            entregas << l.GradeEntregas->rowCount();
            roda(l.GradeItens->viewport(), 120);
            linhas << l.GradeItens->currentRow();
            entregas << l.GradeEntregas->rowCount();
            l.GradeItens->setFocus();
            // Starts in the last column, so a single Enter must wrap to column 0.
            l.GradeItens->setCurrentCell(0, l.GradeItens->columnCount() - 1);
            QTest::keyClick(l.GradeItens, Qt::Key_Return);
            colunaAposEnter = l.GradeItens->currentColumn();
            l.btnVerPedidoClick();
            l.btnCancelaClick();
        };
        JanelasMenu::Abre(QStringLiteral("TCadEntregasPedido.Executa"), nullptr, {1});
        // Removed before the checks: a failing QCOMPARE ends the test, and cleanup() would leave
        // the extra item in place for the tests that follow.
        Executa("DELETE FROM Itensped WHERE CdItem = 2");
        QCOMPARE(entregas, (QList<int>{1, 0, 1}));
        QCOMPARE(linhas, (QList<int>{1, 0}));
        QCOMPARE(colunaAposEnter, 0);
        QCOMPARE(m_outras, QStringList{"TCadPedidos"});
        QCOMPARE(m_dm->CdPedidoAtual, 1);
    }

    // An order code that does not exist is refused and loads nothing.
    void PedidoInexistente()
    {
        // The window is built but never run, and its exit handler is called directly, so the
        // exception reaches the test.
        TCadEntregasPedido l(nullptr, *m_dm);
        l.EditPedido->setText("99");
        QVERIFY_THROWS_EXCEPTION(EErroValidacao, l.EditPedidoExit());
        l.EditPedido->setText("1");
        l.EditPedidoExit();
        QCOMPARE(l.GradeItens->rowCount(), 1);
    }

    // The invoice is a whole number other than 0.
    void NotaFiscal_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("letras") << "ABC" << false;
        QTest::newRow("vazia") << "" << false;
        QTest::newRow("zeros") << "000" << false;
        // The leading zeros do not make it invalid, and they are kept: the row is later searched
        // by the text "000123".
        QTest::newRow("zeros à esquerda") << "000123" << true;
        QTest::newRow("número") << "45" << true;
    }
    void NotaFiscal()
    {
        QFETCH(QString, nota);
        QFETCH(bool, aceita);
        QCOMPARE(TEntregasPedido::NotaValida(nota), aceita);
        TCadItensEntrega j(nullptr, *m_dm);
        // Uses the captured j rather than the parameter, since Incluir runs that same window.
        m_entrega = [&](TCadItensEntrega &) {
            TDataSet &e = *j.Dados.TabItensEntrega;
            e.FieldByName("DtEntrega") = Dia;
            Texto(j.edNrNotaFiscal, nota);
            bool recusada = false;
            try {
                j.NrNotaFiscalExit();
            } catch (const EErroValidacao &x) {
                recusada = true;
                QCOMPARE(x.Campo(), QStringLiteral("NrNotaFiscal"));
                QVERIFY(x.Mensagem().startsWith(QStringLiteral("Nota Fiscal não informado(a) !")));
                // The refused text must not remain in the dataset, where a later save could pick
                // it up.
                QVERIFY(e.FieldByName("NrNotaFiscal").IsNull());
            }
            QCOMPARE(recusada, !aceita);
            // Posting refuses what the box let through only when it is valid.
            e.FieldByName("NrNotaFiscal") = nota;
            m_resposta = false;
            j.btnOKClick();
            QCOMPARE(j.PodeFechar, aceita);
            // A refused OK leaves the window open, so Cancel has to end it before Incluir can
            // return.
            if (!j.PodeFechar)
                j.btnCancelaClick();
        };
        j.Incluir(1, M("10"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped WHERE NrNotaFiscal = :n", {{"n", nota}}), aceita ? 1 : 0);
    }

    // Digits typed after a click with the mouse in the invoice box are
    // kept, wherever in the box the click fell.
    void NotaFiscalAposClique_data()
    {
        QTest::addColumn<double>("onde");  // fraction of the box's width
        QTest::newRow("início") << 0.05;
        QTest::newRow("meio") << 0.5;
        QTest::newRow("fim") << 0.95;
    }
    void NotaFiscalAposClique()
    {
        QFETCH(double, onde);
        TCadItensEntrega j(nullptr, *m_dm);
        QString nota;
        QStringList mensagens;
        m_entrega = [&](TCadItensEntrega &) {
            TDataSet &e = *j.Dados.TabItensEntrega;
            e.FieldByName("DtEntrega") = Dia;
            QLineEdit *caixa = j.edNrNotaFiscal;
            caixa->setFocus();
            // The click comes after the focus, so the cursor position it leaves is the one the
            // typed digits start from.
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(int(caixa->width() * onde), caixa->height() / 2));
            QTest::keyClicks(caixa, QStringLiteral("4711"));
            try {
                j.NrNotaFiscalExit();
            } catch (const EErro &x) {
                mensagens << x.Mensagem();
            }
            // Trimmed because only the digits matter here, not blanks around them.
            nota = e.FieldByName("NrNotaFiscal").AsString().trimmed();
            j.btnCancelaClick();
        };
        j.Incluir(1, M("10"));
        QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.join(QLatin1Char('|'))));
        QCOMPARE(nota, QStringLiteral("4711"));
    }

    // The delivery unit is the price less the first discount only, to cents.
    void Unitario_data()
    {
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("unitario");
        QTest::newRow("10%") << "100" << "10" << "90";
        QTest::newRow("sem desconto") << "100" << "0" << "100";
        // 7.5% of 33.33 is 2.49975, leaving 30.83025, which rounds to 30.83.
        QTest::newRow("arredonda") << "33.33" << "7.5" << "30.83";
    }
    void Unitario()
    {
        QFETCH(QString, preco);
        QFETCH(QString, desconto);
        QFETCH(QString, unitario);
        QCOMPARE(TEntregasPedido::UnitarioEntrega(M(preco.toLatin1()), M(desconto.toLatin1())), M(unitario.toLatin1()));
    }
    // In the window, over the item's five discounts: 90.00 and 3 units 270.00.
    void UnitarioNaJanela()
    {
        Moeda unitario, valor;
        m_entrega = [&](TCadItensEntrega &j) {
            Preenche(j, "3", "7");
            unitario = j.Dados.TabItensEntrega->FieldByName("VlUnitario").AsMoeda();
            valor = j.Dados.TabItensEntrega->FieldByName("VlEntrega").AsMoeda();
            j.btnCancelaClick();
        };
        TCadItensEntrega j(nullptr, *m_dm);
        QCOMPARE(j.Incluir(1, M("10")), 2);
        QCOMPARE(unitario, M("90"));
        QCOMPARE(valor, M("270"));
        // Cancel discards the delivery even though its fields had been filled and calculated.
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped"), 0);
    }

    // "Gerar as Parcelas" saves the delivery and writes its installments;
    // pressing it again and then OK leaves them once.
    void ParcelasSemDuplicar()
    {
        int naGrade = -1;
        m_entrega = [&](TCadItensEntrega &j) {
            // The whole balance of 10 is delivered, so no question about cancelling the rest
            // appears and the message list must stay empty.
            Preenche(j, "10", "55");
            j.btnGerarParcelasClick();
            // The delivery is already saved by now; this press must replace its installments
            // instead of adding two more.
            j.btnGerarParcelasClick();
            naGrade = j.GradeParcelas->rowCount();
            j.btnOKClick();
        };
        TCadItensEntrega j(nullptr, *m_dm);
        QCOMPARE(j.Incluir(1, M("10")), 1);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('|')));
        QCOMPARE(naGrade, 2);
        QCOMPARE(Conta("SELECT COUNT(*) FROM ParcelasEntrega WHERE NrNotaFiscal = '55'"), 2);
        // 10 units at 90 make 900, shared by the two installments of the 30/60 term.
        QCOMPARE(ValorUnico("SELECT SUM(VlParcela) FROM ParcelasEntrega").toString().toDouble(), 900.0);
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped"), 1);
    }

    // A failing generation is shown; the delivery stays saved and OK closes.
    void ErroAoGerarParcelas()
    {
        // Together with the zero value set below, this makes the installment generation fail.
        Executa("UPDATE Pedidos SET InBaseCalculoComissao = 1");
        m_entrega = [&](TCadItensEntrega &j) {
            Preenche(j, "10", "56");
            // Has to follow Preenche, whose exit handlers calculate this field and would overwrite
            // the zero.
            j.Dados.TabItensEntrega->FieldByName("VlEntrega") = VM("0");
            // Nobody pressed "Gerar as Parcelas", so OK itself saves the delivery and then tries
            // to generate.
            j.btnOKClick();
        };
        TCadItensEntrega j(nullptr, *m_dm);
        const int r = j.Incluir(1, M("10"));
        // Restored before the checks, so that a failing one does not leave the order changed for
        // later tests.
        Executa("UPDATE Pedidos SET InBaseCalculoComissao = 0");
        QCOMPARE(r, 1);
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY(m_mensagens[0].startsWith(TEntregasPedido::MsgErroGerarParcelas));
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped WHERE NrNotaFiscal = '56'"), 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM ParcelasEntrega"), 0);
    }

    // An installment edited in the grid is written by OK.
    void ParcelaEditada()
    {
        Entrega("8", "2", nullptr);
        // Calls the database function directly with order, item, date and invoice, so the window
        // opens on installments that already exist.
        Executa("SELECT SPGerarParcelasEntregaPedido(1, 1, :d, '8')", {{"d", Dia}});
        m_entrega = [&](TCadItensEntrega &j) {
            QCOMPARE(j.GradeParcelas->rowCount(), 2);
            QVERIFY(!j.Controle("QtEntrega")->isEnabled());
            // Column 4 holds the installment value, typed with a comma and stored as 100.50.
            // Setting the text changes only the grid until OK writes it.
            j.GradeParcelas->item(0, 4)->setText("100,50");
            j.btnOKClick();
        };
        TCadItensEntrega j(nullptr, *m_dm);
        QCOMPARE(j.Alterar(1, "8", Dia), 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM ParcelasEntrega WHERE VlParcela = 100.50"), 1);
    }

    // Deleting a delivery takes its installments in the same transaction: a
    // failure of the delivery's deletion leaves both.
    void ExcluiTudoOuNada()
    {
        Entrega("9", "2", nullptr);
        Executa("SELECT SPGerarParcelasEntregaPedido(1, 1, :d, '9')", {{"d", Dia}});
        // The trigger refuses only the deletion of the delivery. The installments can still be
        // deleted, so they survive only if that deletion is rolled back with the failed one.
        ExecutaVarios(QStringLiteral(
            "CREATE FUNCTION tst_recusa() RETURNS trigger LANGUAGE plpgsql AS"
            " $$BEGIN RAISE EXCEPTION 'exclusão recusada'; END$$;"
            "CREATE TRIGGER tst_recusa BEFORE DELETE ON EntregasItensped FOR EACH ROW EXECUTE FUNCTION tst_recusa();"));
        {
            TCadItensEntrega j(nullptr, *m_dm);
            j.Excluir(1, "9", Dia);
        }
        // Dropped before the checks: if one failed with the trigger in place, the DELETE in
        // cleanup() would be refused too.
        ExecutaVarios(QStringLiteral("DROP TRIGGER tst_recusa ON EntregasItensped; DROP FUNCTION tst_recusa();"));
        // The first message is the confirmation question, answered yes, and the second is the
        // error.
        QCOMPARE(m_mensagens.size(), 2);
        QVERIFY(m_mensagens[1].startsWith(TEntregasPedido::MsgErroExcluirParcelas));
        QVERIFY(m_mensagens[1].contains(QStringLiteral("exclusão recusada")));
        QCOMPARE(Conta("SELECT COUNT(*) FROM ParcelasEntrega"), 2);
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped"), 1);
        // With the question answered no, nothing may be deleted.
        m_resposta = false;
        {
            TCadItensEntrega j(nullptr, *m_dm);
            j.Excluir(1, "9", Dia);
        }
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped"), 1);
        m_resposta = true;
        {
            TCadItensEntrega j(nullptr, *m_dm);
            j.Excluir(1, "9", Dia);
        }
        QCOMPARE(Conta("SELECT COUNT(*) FROM ParcelasEntrega"), 0);
        QCOMPARE(Conta("SELECT COUNT(*) FROM EntregasItensped"), 0);
        QCOMPARE(m_entregasAbertas, 0);
    }

    // The unit/carrier group shows only when a unit 1, 2 or 3 exists; the
    // window is 105 pixels shorter without it. A unknown carrier is refused.
    void GrupoUnidade_data()
    {
        QTest::addColumn<int>("unidade");
        QTest::addColumn<bool>("mostra");
        QTest::newRow("nenhuma") << 0 << false;
        QTest::newRow("unidade 4") << 4 << false;
        QTest::newRow("unidade 2") << 2 << true;
    }
    void GrupoUnidade()
    {
        QFETCH(int, unidade);
        QFETCH(bool, mostra);
        int comGrupo;
        {
            // Measures the height with the group shown, using unit 1, instead of relying on a
            // fixed number that fonts and style could change. The unit is deleted again so that
            // the row under test starts from an empty table.
            Executa("INSERT INTO Unidades (CdUnidade, DsUnidade) VALUES (1, 'MATRIZ')");
            TCadItensEntrega j(nullptr, *m_dm);
            comGrupo = j.height();
            Executa("DELETE FROM Unidades");
        }
        if (unidade > 0)
            Executa("INSERT INTO Unidades (CdUnidade, DsUnidade) VALUES (:u, 'UNIDADE')", {{"u", unidade}});
        TCadItensEntrega j(nullptr, *m_dm);
        // isHidden() tells whether the group itself was hidden; isVisible() would be false in both
        // cases, because the window is never shown.
        QCOMPARE(!j.gbUnidade->isHidden(), mostra);
        QCOMPARE(j.height(), mostra ? comGrupo : comGrupo - 105);
    }
    void CodigosDaEntrega()
    {
        m_entrega = [&](TCadItensEntrega &j) {
            TDataSet &e = *j.Dados.TabItensEntrega;
            // The codes are set in the dataset, which is where the exit handlers read them.
            // Carrier 9 does not exist; carrier 1 does, and its name is filled in.
            e.FieldByName("CdTransportadora") = 9;
            QVERIFY_THROWS_EXCEPTION(EErroValidacao, j.CdTransportadoraExit());
            e.FieldByName("CdTransportadora") = 1;
            j.CdTransportadoraExit();
            QCOMPARE(e.FieldByName("DsTransportadora").AsString(), QStringLiteral("Transp Um"));
            // No unit exists at this point, so any code is refused.
            e.FieldByName("CdUnidade") = 5;
            QVERIFY_THROWS_EXCEPTION(EErroValidacao, j.CdUnidadeExit());
            j.btnCancelaClick();
        };
        TCadItensEntrega j(nullptr, *m_dm);
        j.Incluir(1, M("10"));
    }

    // The working table lives in the session: another session of the same
    // login neither sees nor overwrites it.
    void TabelaDaSessao()
    {
        TEntregasPedido d(*m_dm);
        d.CarregarItensEntrega();
        // to_regclass gives NULL for a missing table instead of raising an error, and pg_temp
        // means the temporary schema of the session that asks.
        const QString existe = QStringLiteral("SELECT to_regclass('pg_temp.vwItensEntrega') IS NOT NULL");
        QVERIFY(ValorUnico(existe).toBool());
        TConexao outra(QStringLiteral("outra_sessao"), TConexao::TPapel::Auxiliar);
        // Taken over from the current connection before the first query on the new one.
        outra.DefineGancho(TConexao::Atual()->GanchoConexao());
        QVERIFY(!ValorUnico(existe, {}, &outra).toBool());
        // Same name but a single column: if the two sessions shared the table, this would fail or
        // spoil the first one's data.
        Executa("CREATE TEMP TABLE vwItensEntrega (CdPedido INTEGER)", {}, &outra);
        QCOMPARE(Conta("SELECT COUNT(*) FROM pg_temp.vwItensEntrega"), 1);
        // Looks outside the temporary schemas, to prove that no permanent table of this name was
        // created.
        QCOMPARE(Conta("SELECT COUNT(*) FROM pg_tables WHERE lower(tablename) LIKE '%vwitensentrega%'"
                       " AND schemaname NOT LIKE 'pg_temp%'"), 0);
        // A second load in the same session finds the table already there and must cope with it
        // without a message.
        d.CarregarItensEntrega();
        QVERIFY(m_mensagens.isEmpty());
    }
};

QTEST_MAIN(TestEntregasPedido)
#include "tst_EntregasPedido.moc"
