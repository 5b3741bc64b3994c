// The order entry windows driven offscreen on a real database: the header
// saved at the first tab change and deleted by Cancela, the client and firm
// defaults, item look-up with price, commission and IPI, the item warnings,
// size-grid rows, OK with its installments, and the read-only rule.

#include "TesteCadastroPedidos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "orders/UCadGradePedido.h"
#include "orders/UCadItensPedido.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "registries/UCadClientes.h"
#include "registries/UBrwPessoasContato.h"
#include "registries/UCadastrosClientes.h"
#include "registries/UCadastrosClientesRelatorios.h"
#include "registries/UCadastrosFornecedores.h"
#include "registries/UCadastrosGerais.h"
#include "registries/UCadastrosPartes.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {
// The parse result is dereferenced unchecked, so pass it only literals that parse, written with a
// decimal point such as "4.5".
Moeda M(const char *t) { return *Moeda::DeTexto(QString::fromLatin1(t)); }
// Reads the single value of a query as an int. It serves for codes and statuses as well as counts,
// and an SQL NULL comes out as 0, so a result of 0 may also mean that the column was empty.
int Conta(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toInt(); }

// Firms 1 (minimum 500, default term 1, commission 5) and 2; agent 1;
// clients 1 (city with DDD 48 in a country dialling 55, term 2, carrier 1,
// list 1, ICMS 7) and 2 (no city), 3 inactive; products A1 (list price 90,
// IPI 10, commission 4), A2 (packing 5, batch 20, discount limit 3), A3 with
// a size grid; contacts named Ana at clients 1 and 2.
void CriaCadastros()
{
    // Rows go in after the rows they refer to: terms before firms, cities and lists before
    // clients, grids before products. Countries, states and cities are upserted because such rows
    // may already be there. The other inserts are plain, so this can run once per database, which
    // is why initTestCase calls it and init does not. Many expected numbers in the tests come from
    // these values, so a change here has to be followed through them.
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Paises (CdPais, DsPais, DsDdi) VALUES (1, 'Brasil', '55')"
        " ON CONFLICT (CdPais) DO UPDATE SET DsDdi = '55';"
        "INSERT INTO Estados (CdEstado, DsEstado, CdPais) VALUES ('SC', 'Santa Catarina', 1), ('PR', 'Paraná', 1)"
        " ON CONFLICT (CdEstado) DO UPDATE SET CdPais = 1;"
        "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (1, 'Joinville', 'SC', '48')"
        " ON CONFLICT (CdCidade) DO UPDATE SET CdEstado = 'SC', DsDdd = '48';"
        "INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias) VALUES"
        " (1, '30/60/90', 0, 3, 30, 30), (2, '30/60', 0, 2, 30, 30);"
        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, VlVendaMinima, CdCondicao,"
        " PcComissao, InFrete, InPagtoComissao) VALUES (1, 'Firma Um', 'Um', 1, 500, 1, 5, 1, 1),"
        " (2, 'Firma Dois', 'Dois', 1, 0.10, NULL, 3, 0, 1);"
        "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, PcComissao, InStatus) VALUES"
        " (1, 'Vendedor Um', 'V1', 25, 1);"
        "INSERT INTO Transpor (CdTransportadora, DsTransportadora) VALUES (1, 'Transp Um');"
        "INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco) VALUES (1, 'Lista Um');"
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdCidade, DsTelefone, DsFax,"
        " CdCondicao, CdTransportadora, CdListaPreco, PcIcms, CdRepresentante) VALUES"
        " (1, 'Cliente Um', 'C1', 1, 1, '3433-0000', '3433-0001', 2, 1, 1, 7, 1),"
        " (2, 'Cliente Dois', 'C2', 1, NULL, '9999-0000', NULL, NULL, NULL, NULL, 0, NULL),"
        " (3, 'Cliente Tres', 'C3', 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL);"
        "INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente, DsEmail) VALUES"
        " (1, 'Ana', 1, 'ana@um.com.br'), (2, 'Ana', 2, 'ana@dois.com.br');"
        "INSERT INTO Grades (CdGrade) VALUES (1);"
        "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (1, 1, 'P'), (1, 2, 'M');"
        "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, PcIpi, InStatus,"
        " PcComissao, QtEmbalagem, QtLoteEconomico, PcDesconto, CdGrade, QtDiasEntrega) VALUES"
        " (1, 'Produto Um', 'A1', 1, 100, 10, 1, 4, NULL, NULL, NULL, NULL, 40),"
        " (2, 'Produto Dois', 'A2', 1, 50, 0, 1, NULL, 5, 20, 3, NULL, NULL),"
        " (3, 'Produto Tres', 'A3', 1, 20, 0, 1, NULL, NULL, NULL, NULL, 1, NULL);"
        "INSERT INTO IListaPrecos (CdListaPreco, CdProduto, VlUnitarioLista) VALUES (1, 1, 90);"));
}

// Gives null when the open window is of another class. The scripts rely on this to tell the item,
// grid, client and order windows apart, since one script receives each window opened while it is
// set.
template <class T>
T *Como(QDialog &d) { return qobject_cast<T *>(&d); }

// Drives each window the entry opens; the window's result is what it was
// closed with (0 when the script left it open).
void Roteiro(std::function<void(QDialog &)> roteiro)
{
    // The script itself is copied into the handler, but the lambdas the tests pass capture their
    // locals by reference. Those locals must therefore outlive the windows, and a script must not
    // stay installed once its test has returned.
    DefineRoteiroJanelas([roteiro](QDialog &d) {
        // Keyboard focus in Qt needs an active window. Without this call and the event pass after
        // it, setFocus in a script would not make the control the application's focus widget, and
        // exit handlers driven by focus would not run.
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        roteiro(d);
        return d.result();
    });
}

// Types real keystrokes over the selected old text, so the box reacts as it does to a user, which
// setText would not bring about. It does not leave the box: the exit handler runs when the focus
// moves on, by a Tab or by the next call of this helper on another control. A failed cast ends
// this helper alone, not the script that called it.
void Texto(QWidget *w, const QString &t)
{
    auto *e = qobject_cast<QLineEdit *>(w);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each test, and for a test with a data function around each of its rows. State that must
// not leak between rows belongs in those two.
class TestCadPedidos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Message texts in the order they were shown. init empties the list, and some tests empty it
    // again midway so that a later check sees just the messages of one step.
    QStringList m_mensagens;
    // The answer handed back for each message, true standing for Yes. A script sets it to false
    // just before the step whose question it wants refused and back to true afterwards, because
    // the next question would otherwise be refused too.
    bool m_resposta = true;
    // Created in init and deleted in cleanup. The windows hold it by reference, so they are locals
    // of the test and are gone before cleanup deletes it.
    TDMPedidos *m_dm = nullptr;

    // Header of a new order: firm 1, agent 1, client typed into the code box.
    void Cabecalho(TCadPedidos &j, const QString &cliente = QStringLiteral("1"))
    {
        // Assigning a field moves no focus, so the exit handlers are called by hand to run the
        // look-ups and defaults. The order matters: the firm comes first and its term stays when
        // the client follows. With firm 1 and client 1 the order keeps term 1 with three
        // installments, although the client's own term is 2 with two.
        TDataSet &p = *m_dm->TabPedidos;
        p.FieldByName("CdFornecedor") = 1;
        j.DBEditCdFornecedorExit();
        p.FieldByName("CdRepresentante") = 1;
        j.DBEditCdVendedorExit();
        // The client code goes through the text box rather than the field, since it is the exit
        // handler that checks the code and then writes CdCliente.
        j.EditCdCliente->setText(cliente);
        j.EditCdClienteExit();
    }
    // Item window script: types the code, leaves, sets the quantity, OK.
    static int Item(TCadItensPedido &i, const QString &codigo, const char *qt)
    {
        // The look-up must run before the quantity is set, because leaving the code box is what
        // fills the line from the product. Being static, this helper has no m_dm and reaches the
        // item row through the global DMPedidos.
        i.Edit1->setText(codigo);
        i.Edit1Exit();
        DMPedidos->TabItens->FieldByName("QtProduto") = QVariant::fromValue(M(qt));
        i.QtProdutoExit();
        i.btnOKClick();
        return i.result();
    }

private slots:
    void initTestCase()
    {
        // The session comes first because the rest of the setup needs its database. The message
        // script follows before any window can open, so that a message gets its answer from
        // m_resposta and does not wait for a click that nobody makes.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("cadpedidos"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        CriaCadastros();
        Login->InAdministrador = true;
        // Windows and pickers are looked up by name at run time, for example
        // "TCadPedidos.FechaProposta" or "TBrwClientes". Without these registrations the tests
        // that open them by name would find nothing.
        RegistraCadastrosClientes();
        RegistraCadastrosClientesRelatorios();
        RegistraCadastrosPartes();
        RegistraCadastrosGerais();
        RegistraCadastrosFornecedores();
        RegistraEntradaPedidos();
    }
    void cleanupTestCase()
    {
        // The message handler captures this object, so both handlers are emptied before the
        // session is torn down.
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_sessao.reset();
    }
    void init()
    {
        // DMParametros is global and keeps its values from one test to the next, so each setting a
        // test may change is put back here. A test that needs another value sets it at its own
        // start, after this has run and before it opens a window. A new setting used by a test
        // should be added to this list.
        m_mensagens.clear();
        m_resposta = true;
        DMParametros->InUtilizaParcelas = true;
        DMParametros->InGradeProdutos = 0;
        DMParametros->InDescontoItem = 1;
        DMParametros->InModuloObras = false;
        DMParametros->InControleStatusPedido = false;
        DMParametros->InUtilizaPropostas = false;
        DMParametros->InUtilizaNotaFiscal = false;
        DMParametros->InNumeracaoPropPed = 0;
        DMParametros->NrDiasProposta = 0;
        DMParametros->InControleEntrega = false;
        m_dm = new TDMPedidos();
    }
    void cleanup()
    {
        // Runs after a failed test as well. The script goes first because it refers to locals of
        // the test that no longer exist.
        DefineRoteiroJanelas({});
        delete m_dm;
        m_dm = nullptr;
        // NivelConsulta raises both the write rule and the login's level to 2. Putting them back
        // here, and not at the end of that test, keeps the next test able to write even when a
        // check failed halfway.
        DefineRegraGravacao(0);
        Login->InContraSenha = 0;
        // Dependent rows are deleted before the lines and orders they belong to. Order tables and
        // ConfigComissao are emptied, but registry rows are not: a firm, term, currency or agent
        // that a test adds stays for the later tests unless the test removes it, which is why some
        // inserts carry ON CONFLICT DO NOTHING.
        ExecutaVarios(QStringLiteral("DELETE FROM ParcelasEntrega; DELETE FROM EntregasItensped; DELETE FROM ConfigComissao;"
                                     "DELETE FROM GradePedido; DELETE FROM Parcpedi; DELETE FROM PedidosComissoes;"
                                     "DELETE FROM Itensped; DELETE FROM Pedaux; DELETE FROM Pedidos;"));
    }

    // Cancela before any tab change leaves no row; after one it asks, No
    // keeps the window and the row, Yes deletes it.
    void CancelaNovo()
    {
        // One script serves two windows, and passo picks its path: 0 cancels at once, 1 changes
        // the tab first. The counters start at -1, a value no count can give, so a script that did
        // not run fails the comparison.
        int passo = 0;
        bool abertaAposNao = false;
        int linhasAntes = -1, linhasAposNao = -1;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Cabecalho(*j);
            if (passo == 0) {
                // Counted while the window is still open and the header is already filled, which
                // shows that filling it writes no row. After the cancel the count would be 0
                // either way.
                linhasAntes = Conta("SELECT COUNT(*) FROM Pedidos");
                j->btnCancelaClick();
                return;
            }
            j->PageControl1->setCurrentIndex(1);
            // A second marker: -1 means this point was not reached, -2 that the tab change went
            // through but the cancel did not return normally.
            linhasAposNao = -2;
            // The first Cancela is answered No, so PodeFechar must be false and the saved row must
            // remain. The second is answered Yes, which closes the window and deletes the row.
            m_resposta = false;
            j->btnCancelaClick();
            abertaAposNao = !j->PodeFechar;
            linhasAposNao = Conta("SELECT COUNT(*) FROM Pedidos");
            m_resposta = true;
            j->btnCancelaClick();
            return;
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            // The entry methods give back the window's result: 1 for an order confirmed with OK, 2
            // for one cancelled.
            QCOMPARE(j.NovoPedido(false), 2);
        }
        QCOMPARE(linhasAntes, 0);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Pedidos"), 0);
        // The messages are not cleared between the two windows, so this has to be checked before
        // the second one opens. It also makes the later check meaningful: the question found there
        // can only have come from the second window.
        QVERIFY(!m_mensagens.contains("Deseja realmente cancelar ?"));
        passo = 1;
        {
            TCadPedidos j(nullptr, *m_dm);
            QCOMPARE(j.NovoPedido(false), 2);
        }
        QVERIFY(abertaAposNao);
        QCOMPARE(linhasAposNao, 1);
        QVERIFY(m_mensagens.contains("Deseja realmente cancelar ?"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM Pedidos"), 0);
    }

    // A login tied to agent 1 saves a new order while the newest order is
    // agent 2's, which it cannot see: the key is drawn over every order. Its
    // cancel then deletes its own order and nothing of the other agent's.
    void NovoVinculadoComChaveDeOutro()
    {
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES (2, 'Vendedor Dois', 'V2', 1)"
            " ON CONFLICT DO NOTHING;"
            "INSERT INTO Pedidos (CdPedido, CdRepresentante, CdFornecedor) VALUES (500, 2, 1);"));
        // Both start with values the expected results cannot equal, so the comparisons fail if the
        // script never reaches the saved order.
        int gravado = 0, visiveis = -1;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Cabecalho(*j);
            j->PageControl1->setCurrentIndex(1);
            // These two queries run while the login is tied to agent 1 and so see its own order
            // alone: MAX gives 501 and COUNT gives 1, although order 500 is in the table as well.
            gravado = Conta("SELECT MAX(CdPedido) FROM Pedidos");
            visiveis = Conta("SELECT COUNT(*) FROM Pedidos");
            j->btnCancelaClick();
        });
        {
            // The tie lasts for this block. It is declared before the window and so ends after it,
            // and the counts below see the orders of both agents again: one row is left, order 500
            // of agent 2.
            const TUsuarioVinculado vinculado(*Login, 1);
            TCadPedidos j(nullptr, *m_dm);
            j.NovoPedido(false);
        }
        // PostgreSQL reports a key used twice with the word "duplicate". A clash between the new
        // order's key and order 500 would show up here as a message, and the full list is printed
        // to help find the cause.
        QVERIFY2(!m_mensagens.filter(QStringLiteral("duplicate")).size(), qPrintable(m_mensagens.join('|')));
        QCOMPARE(gravado, 501);
        QCOMPARE(visiveis, 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Pedidos"), 1);
        QCOMPARE(Conta("SELECT CdRepresentante FROM Pedidos WHERE CdPedido = 500"), 2);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab change the page one step, also from the
    // observations memo, which keeps plain Tab for itself.
    void AbasPeloTeclado()
    {
        QList<int> abas;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Cabecalho(*j);
            // Controls can be found by the name of the field they edit. The key is sent to the
            // application's focus widget, so it takes the path of a key pressed by a user in that
            // field.
            j->findChild<TCustomDBEdit *>(QStringLiteral("CdFornecedor"))->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            abas << j->PageControl1->currentIndex();
            auto *memo = j->findChild<QPlainTextEdit *>(QStringLiteral("DsObservacoes"));
            memo->setFocus();
            // Qt delivers Shift+Tab as Key_Backtab, so that key is sent here together with both
            // modifiers.
            QTest::keyClick(memo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            abas << j->PageControl1->currentIndex();
            j->btnCancelaClick();
        });
        TCadPedidos j(nullptr, *m_dm);
        j.NovoPedido(false);
        // Page 1 after the step forward, page 0 after the step back. The comparison stands outside
        // the script, so a script that did not run leaves an empty list and fails.
        QCOMPARE(abas, (QList<int>{1, 0}));
    }

    // The client's cascade: agent, term, carrier, list, ICMS and phones;
    // the firm's: commission, term, freight. An inactive client is refused
    // on a new order.
    void CascataCliente()
    {
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            TDataSet &p = *m_dm->TabPedidos;
            // Firm 2 is used because it has no term. The term stays empty after the firm's exit,
            // which leaves room for the client's term 2. With firm 1 the field would already hold
            // term 1 and the client's would not show.
            p.FieldByName("CdFornecedor") = 2;
            j->DBEditCdFornecedorExit();
            // A failed comparison inside a script returns from the script alone. The test is
            // marked as failed, but the window ends with result 0 because no button was pressed,
            // and the test function goes on after it.
            QCOMPARE(p.FieldByName("PcComissao").AsMoeda(), M("3"));
            QVERIFY(p.FieldByName("CdCondicao").IsNull());
            j->EditCdCliente->setText("1");
            j->EditCdClienteExit();
            QCOMPARE(p.FieldByName("CdCliente").AsInteger(), 1);
            QCOMPARE(p.FieldByName("CdRepresentante").AsInteger(), 1);
            QCOMPARE(p.FieldByName("CdCondicao").AsInteger(), 2);
            QCOMPARE(p.FieldByName("CdTransportadora").AsInteger(), 1);
            QCOMPARE(p.FieldByName("CdListaPreco").AsInteger(), 1);
            QCOMPARE(p.FieldByName("PcIcms").AsMoeda(), M("7"));
            // Built from the country code 55, the area code 48 of the city and the registered
            // number. The fax is built in the same way.
            QCOMPARE(p.FieldByName("DsTelefone").AsString(), QString("+55(48)3433-0000"));
            QCOMPARE(p.FieldByName("DsFax").AsString(), QString("+55(48)3433-0001"));
            QCOMPARE(j->EditDsCliente->text(), QString("Cliente Um"));
            // Client without city: phone as registered; filled fields stay.
            j->EditCdCliente->setText("2");
            // Changing the client replaces the phone even though it was filled, and without a city
            // there is no code to put before it. The carrier of client 1 stays, because client 2
            // has none.
            j->EditCdClienteExit();
            QCOMPARE(p.FieldByName("DsTelefone").AsString(), QString("9999-0000"));
            QCOMPARE(p.FieldByName("CdTransportadora").AsInteger(), 1);
            // Inactive client on a new order.
            j->EditCdCliente->setText("3");
            bool recusou = false;
            try {
                j->EditCdClienteExit();
            } catch (const EErro &e) {
                recusou = e.Mensagem() == "Cliente não está ativo, verifique o cadastro !";
            }
            QVERIFY(recusou);
            // The refusal comes before the field is written: the box shows 3, but the order still
            // has client 2.
            QCOMPARE(p.FieldByName("CdCliente").AsInteger(), 2);
            // Unknown client.
            j->EditCdCliente->setText("99");
            try {
                j->EditCdClienteExit();
                QFAIL("unknown client accepted");
            } catch (const EErro &e) {
                QCOMPARE(e.Mensagem(), QString("Cliente não cadastrado(a) !"));
            }
            j->btnCancelaClick();
            return;
        });
        TCadPedidos j(nullptr, *m_dm);
        j.NovoPedido(false);
    }

    // Only the order's client's contacts fill the e-mail.
    void EmailDoContato()
    {
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Cabecalho(*j, "2");
            j->ComboBox1->setEditText("Ana");
            j->ComboBox1Exit();
            QCOMPARE(m_dm->TabPedidos->FieldByName("DsEmail").AsString(), QString("ana@dois.com.br"));
            j->btnCancelaClick();
            return;
        });
        TCadPedidos j(nullptr, *m_dm);
        j.NovoPedido(false);
    }

    // Items: the look-up fills price (list), commission and IPI and the
    // delivery date; a second line of the same product asks; the three
    // warnings; OK warns below the minimum, saves and makes the
    // installments once.
    void ItensEConfirmacao()
    {
        // Three item windows are expected, told apart by janelasItem. The first enters A1 and is
        // confirmed, the second opens by itself after that OK, tries A1 again and is cancelled,
        // and the third comes from the Incluir button and is left open, so it ends with result 0
        // and adds nothing.
        QStringList itens;
        int janelasItem = 0;
        Roteiro([&](QDialog &d) {
            if (auto *i = Como<TCadItensPedido>(d)) {
                ++janelasItem;
                TDataSet &it = *m_dm->TabItens;
                if (janelasItem == 1) {
                    i->Edit1->setText("a1");
                    i->Edit1->setText(i->Edit1->text().toUpper());
                    i->Edit1Exit();
                    // Each value has a rival in the registries. The price is 90 from list 1, not
                    // the product's 100; the commission is the product's 4, not the firm's 5. The
                    // list reached the order through client 1.
                    itens << it.FieldByName("VlProduto").AsMoeda().ParaTexto()
                          << it.FieldByName("PcComissao").AsMoeda().ParaTexto()
                          << it.FieldByName("PcIpi").AsMoeda().ParaTexto();
                    // Five at 90 make 450, or 495 with the 10 % IPI. Either is under the firm's
                    // minimum of 500, which is what brings up the warning at OK.
                    it.FieldByName("QtProduto") = QVariant::fromValue(M("5"));
                    i->btnOKClick();
                    return;
                }
                if (janelasItem == 2) {
                    m_resposta = true;
                    i->Edit1->setText("A1");
                    i->Edit1Exit();  // asks about the duplicate; Sim keeps it
                    i->btnCancelaClick();
                    return;
                }
                return;
            }
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Cabecalho(*j);
            j->PageControl1->setCurrentIndex(2);  // posts and opens the item window at once
            QCOMPARE(j->DBGrid1->rowCount(), 1);
            j->btnIncluirClick();
            j->btnOKClick();
            return;
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            QCOMPARE(j.NovoPedido(false), 1);
        }
        QCOMPARE(itens, (QStringList{"90", "4", "10"}));
        QCOMPARE(janelasItem, 3);  // after OK the next item opens; after the question it was cancelled
        QVERIFY(m_mensagens.contains("Este Produto [A1] já foi lançado neste Pedido !\rConfirma lançamento em duplicidade ?"));
        QVERIFY(m_mensagens.contains("Atenção: o valor do Pedido é menor que o mínimo exigido para esta Representada (R$ 500,00) !"));
        const int cd = m_dm->CdPedidoAtual;
        QCOMPARE(Conta("SELECT COUNT(*) FROM Itensped WHERE CdPedido = :p", {{"p", cd}}), 1);
        // Three installments come from the firm's term 1. The client's term 2 would have given
        // two.
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = :p", {{"p", cd}}), 3);
        const QDate entrega = ValorUnico("SELECT DtEntrega FROM Pedidos WHERE CdPedido = :p", {{"p", cd}}).toDate();
        // The delivery date is today plus the 40 days registered for product 1.
        QCOMPARE(entrega, QDate::currentDate().addDays(40));

        // Altered and confirmed again: the installments are not regenerated.
        Executa("UPDATE Parcpedi SET VlParcela = 1 WHERE CdPedido = :p AND CdParcela = 1", {{"p", cd}});
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            j->PageControl1->setCurrentIndex(3);
            j->btnOKClick();
            return;
        });
        m_dm->CdPedidoAtual = cd;
        {
            TCadPedidos j(nullptr, *m_dm);
            // AlteraPedido takes no key: it opens the order that CdPedidoAtual names, so this must
            // be set before the call.
            m_dm->CdPedidoAtual = cd;
            QCOMPARE(j.AlteraPedido(), 1);
        }
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = :p", {{"p", cd}}), 3);
        // The value 1 written above is a mark. Installments made anew would carry calculated
        // values, so finding the mark shows that the old rows were kept, while the count of 3
        // shows that none were added beside them.
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = :p AND VlParcela = 1", {{"p", cd}}), 1);
    }

    void Avisos_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QStringList>("avisos");
        const QString mult = "Quantidade não é múltipla da Embalagem !";
        const QString lote = "Quantidade abaixo do Pedido Mínimo !";
        const QString desc = "% Desconto maior que o permitido !";
        // A2 has packing 5, minimum batch 20 and discount limit 3. Twelve is no multiple of 5 and
        // is below 20, so both quantity warnings come, in this order. The lists are compared in
        // order, not as sets.
        QTest::newRow("12 com embalagem 5 e lote 20") << "A2" << "12" << "0" << QStringList{mult, lote};
        // Both limits are inclusive: 20 meets the batch of 20, and a discount of 3 equals the
        // permitted 3.
        QTest::newRow("20 passa") << "A2" << "20" << "3" << QStringList{};
        // The multiple is judged on the whole part: 20.5 counts as 20, which 5 divides, so no
        // warning comes.
        QTest::newRow("fração ignorada") << "A2" << "20.5" << "0" << QStringList{};
        // 22 is above the batch but leaves 2 over when divided by 5, and 3.5 is above the discount
        // limit of 3. The quantity warning comes first because that box is left first.
        QTest::newRow("desconto acima") << "A2" << "22" << "3.5" << QStringList{mult, desc};
        // A1 has NULL for packing, batch and discount limit. An empty limit means no check, even
        // for a discount of 50 %.
        QTest::newRow("sem limites") << "A1" << "7" << "50" << QStringList{};
    }
    void Avisos()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, qt);
        QFETCH(QString, desconto);
        QFETCH(QStringList, avisos);
        QStringList vistos;
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento)"
                " VALUES (1, 1, 1, 1, 1, CURRENT_DATE)");
        m_dm->CdPedidoAtual = 1;
        m_dm->AbrePedido();
        // The item window runs here without the order window around it, so the test opens the
        // order and puts its row into edit state itself.
        m_dm->TabPedidos->Edit();
        Roteiro([&](QDialog &d) {
            auto *i = Como<TCadItensPedido>(d);
            if (!i)
                return;
            i->Edit1->setText(codigo);
            i->Edit1Exit();
            // Drops whatever the product look-up said, so that vistos holds just what leaving the
            // quantity and the discount brought up. It is copied before OK for the same reason.
            m_mensagens.clear();
            m_dm->TabItens->FieldByName("QtProduto") = QVariant::fromValue(*Moeda::DeTexto(qt));
            i->QtProdutoExit();
            m_dm->TabItens->FieldByName("PcDesconto") = QVariant::fromValue(*Moeda::DeTexto(desconto));
            i->PcDescontoExit();
            vistos = m_mensagens;
            i->btnOKClick();
            return;
        });
        TCadItensPedido i(nullptr, *m_dm);
        // The warnings do not block: each row of the table, with or without them, must end with
        // the line confirmed and saved.
        QCOMPARE(i.NovoItem(), 1);
        QCOMPARE(vistos, avisos);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Itensped WHERE CdPedido = 1"), 1);
    }

    // Size-grid rows: each OK adds a row and the line's quantity is their sum.
    void Grade()
    {
        DMParametros->InGradeProdutos = 1;
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento)"
                " VALUES (1, 1, 1, 1, 1, CURRENT_DATE)");
        m_dm->CdPedidoAtual = 1;
        m_dm->AbrePedido();
        m_dm->TabPedidos->Edit();
        // Pairs of a position in the size combo and a quantity: size P with 3, size M with 4.5.
        const QList<std::pair<int, const char *>> linhas{{0, "3"}, {1, "4.5"}};
        int n = 0;
        bool gradeVisivel = false;
        Moeda qt;
        Roteiro([&](QDialog &d) {
            if (auto *g = Como<TCadGradePedido>(d)) {
                // The grid window opens again after each OK. On the third opening both rows are
                // used up, and Cancela ends the series.
                if (n >= linhas.size()) {
                    g->btnCancelaClick();
                    return;
                }
                g->cbGrade->setCurrentIndex(linhas[n].first);
                m_dm->TabGradePedido->FieldByName("DsCor") = "AZUL";
                m_dm->TabGradePedido->FieldByName("QtProduto") = QVariant::fromValue(M(linhas[n].second));
                // Advanced before OK, so a grid window opened from inside that click would take
                // the next row and not the same one again.
                ++n;
                g->btnOKClick();
                return;
            }
            auto *i = Como<TCadItensPedido>(d);
            if (!i)
                return;
            i->Edit1->setText("A3");
            i->Edit1Exit();
            // isHidden tells whether the group itself was hidden. isVisible would also depend on
            // its parents being on screen.
            gradeVisivel = !i->gbGrade->isHidden();
            i->btnIncluirGradeClick();
            // The button's click returns after the whole series of grid windows, so the sum is
            // ready: 3 + 4.5 = 7.5. The same figure is checked later on the saved line.
            qt = m_dm->TabItens->FieldByName("QtProduto").AsMoeda();
            QCOMPARE(i->GradeTamanhos->rowCount(), 2);
            i->btnOKClick();
            return;
        });
        TCadItensPedido i(nullptr, *m_dm);
        QCOMPARE(i.NovoItem(), 1);
        QVERIFY(gradeVisivel);
        QCOMPARE(qt, M("7.5"));
        QCOMPARE(Moeda::DeVariant(ValorUnico("SELECT QtProduto FROM Itensped WHERE CdPedido = 1")), M("7.5"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM GradePedido WHERE CdPedido = 1 AND DsCor = 'AZUL'"), 2);
    }

    // The simple entry: a client by name only is kept, the first item saves
    // the header, and OK makes no installments.
    void Simples()
    {
        int itens = 0;
        bool primeiroPeloFoco = false;
        Roteiro([&](QDialog &d) {
            if (auto *i = Como<TCadItensPedido>(d)) {
                ++itens;
                if (itens == 1) {
                    // Read at the moment the first item window opens. One row means that the
                    // header was saved before that window came up, not at the final OK.
                    primeiroPeloFoco = Conta("SELECT COUNT(*) FROM Pedidos") == 1;
                    Item(*i, "A1", "2");
                } else {
                    // Confirming the first item opens a second window. Cancelling it ends the
                    // entry and accounts for the expected count of two windows against one saved
                    // line.
                    i->btnCancelaClick();
                }
                return;
            }
            auto *j = Como<TCadPedidosLight>(d);
            if (!j)
                return;
            TDataSet &p = *m_dm->TabPedidos;
            p.FieldByName("CdFornecedor") = 1;
            j->DBEditCdFornecedorExit();
            p.FieldByName("CdRepresentante") = 1;
            j->DBEditCdVendedorExit();
            // The name is typed with real keys and the code box is left empty, so the order has to
            // keep a client known by name alone.
            Texto(j->EditDsCliente, "Loja da Esquina");
            j->findChild<QWidget *>("InStatusST")->setFocus();  // leaves the name box
            // The script presses no item button. The Tab moves the focus on from InStatusST, and
            // the pending events are processed so that what the move sets off is finished before
            // OK.
            QTest::keyClick(j->findChild<QWidget *>("InStatusST"), Qt::Key_Tab);
            QCoreApplication::processEvents();
            j->btnOKClick();
        });
        {
            TCadPedidosLight j(nullptr, *m_dm);
            const int r = j.NovoPedido(false);
            QVERIFY2(r == 1, qPrintable(m_mensagens.join('|')));
        }
        QVERIFY(primeiroPeloFoco);
        QCOMPARE(itens, 2);
        const int cd = m_dm->CdPedidoAtual;
        QCOMPARE(ValorUnico("SELECT DsCliente FROM Pedidos WHERE CdPedido = :p AND CdCliente IS NULL", {{"p", cd}}).toString(),
                 QString("Loja da Esquina"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM Itensped WHERE CdPedido = :p", {{"p", cd}}), 1);
        // Firm 1 has a term of three installments, so zero rows is a property of this window and
        // not of the data.
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = :p", {{"p", cd}}), 0);
    }

    // A quote that names only a prospect cannot be confirmed; closed as an
    // order it is dated today and the prospect becomes its client.
    void FechaProposta()
    {
        // The quote is dated ten days back so that today's date after the closing can be told from
        // its own, and it has a name and phones but no client code. Firm 2 has no term, so the two
        // installments come from the quote's own term 2.
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, DsCliente, DsTelefone, DsFax,"
                " InStatus, DtProposta, CdCondicao) VALUES (7, 2, 1, NULL, 'Loja Nova', '3333-1111', '3333-2222', 0, CURRENT_DATE - 10, 2)");
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            j->btnOKClick();
            // PodeFechar stays false because OK was refused for lack of a client. The script then
            // cancels, which gives result 2, and the quote must still have status 0.
            QVERIFY(!j->PodeFechar);
            j->btnCancelaClick();
        });
        QCOMPARE(JanelasMenu::Abre("TCadPedidos.AlteraPedido", nullptr, {7}), 2);
        QVERIFY(m_mensagens.contains("Cliente não informado(a) !"));
        QCOMPARE(Conta("SELECT InStatus FROM Pedidos WHERE CdPedido = 7"), 0);

        QString clienteAberto, titulo, codigo;
        bool pedidoHabilitado = false, propostaHabilitada = true;
        Roteiro([&](QDialog &d) {
            // The closing also opens the client window for the client made from the prospect. The
            // script cancels it, yet the client stays registered: the count below is one higher.
            if (auto *c = Como<TCadClientes>(d)) {
                clienteAberto = c->windowTitle();
                c->btnCancelaClick();
                return;
            }
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            titulo = j->windowTitle();
            codigo = j->EditCdCliente->text();
            // Read before OK, while the quote is being closed: the order's group is open for entry
            // and the quote's group is locked.
            pedidoHabilitado = j->findChild<QGroupBox *>("gbPedido")->isEnabled();
            propostaHabilitada = j->findChild<QGroupBox *>("gbProposta")->isEnabled();
            j->PageControl1->setCurrentIndex(3);
            j->btnOKClick();
        });
        // The number of clients before the closing, so one more than this is the prospect's new
        // registration.
        const int novos = Conta("SELECT COUNT(*) FROM Clientes");
        QCOMPARE(JanelasMenu::Abre("TCadPedidos.FechaProposta", nullptr, {7}), 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Clientes"), novos + 1);
        const int cd = Conta("SELECT CdCliente FROM Pedidos WHERE CdPedido = 7");
        // Codes 1 to 3 belong to the clients of CriaCadastros, so a higher one proves a new client
        // and not a match with an existing one.
        QVERIFY(cd > 3);
        QCOMPARE(codigo, QString::number(cd));
        QCOMPARE(clienteAberto, QString("Cadastro de Cliente - #%1").arg(cd));
        QCOMPARE(titulo, QString("Cadastro do Pedido - #7"));
        QVERIFY(pedidoHabilitado);
        QVERIFY(!propostaHabilitada);
        QSqlQuery c = Executa("SELECT DsCliente, DsTelefone, DsFax FROM Clientes WHERE CdCliente = :c", {{"c", cd}});
        QVERIFY(c.next());
        QCOMPARE(c.value(0).toString(), QString("Loja Nova"));
        QCOMPARE(c.value(1).toString(), QString("3333-1111"));
        QCOMPARE(c.value(2).toString(), QString("3333-2222"));
        // The cast to date drops any time of day, so both columns can be compared with today. The
        // base date of the installments moves to today along with the closing date.
        QSqlQuery p = Executa("SELECT InStatus, DtFechamento::date, DtParcelamento::date FROM Pedidos WHERE CdPedido = 7");
        QVERIFY(p.next());
        QCOMPARE(p.value(0).toInt(), 1);
        QCOMPARE(p.value(1).toDate(), QDate::currentDate());
        QCOMPARE(p.value(2).toDate(), QDate::currentDate());
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 7"), 2);  // the term's installments
        // An order that does not exist opens nothing.
        m_mensagens.clear();
        // An unknown key gives 0, the result of a window that was not opened, and must not leave a
        // client behind.
        QCOMPARE(JanelasMenu::Abre("TCadPedidos.FechaProposta", nullptr, {999}), 0);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Clientes"), novos + 1);
    }

    // Lines and groups the settings hide leave no gap: the groups below
    // move up. Pickers no unit registered are offered disabled.
    void GruposOcultos_data()
    {
        QTest::addColumn<bool>("obras");
        QTest::addColumn<bool>("status");
        QTest::addColumn<bool>("propostas");
        QTest::addColumn<bool>("listas");
        // The number of currencies to register, not a flag. The currency line shows from two
        // upwards, so 0 and 1 both have to hide it and 2 has to show it.
        QTest::addColumn<int>("moedas");
        QTest::newRow("todos") << true << true << true << true << 2;
        QTest::newRow("nenhum") << false << false << false << false << 1;
        QTest::newRow("status e lista") << false << true << false << true << 0;
        QTest::newRow("obras sem lista") << true << false << true << false << 2;
    }
    void GruposOcultos()
    {
        QFETCH(bool, obras);
        QFETCH(bool, status);
        QFETCH(bool, propostas);
        QFETCH(bool, listas);
        QFETCH(int, moedas);
        DMParametros->InModuloObras = obras;
        DMParametros->InControleStatusPedido = status;
        DMParametros->InUtilizaPropostas = propostas;
        // Deleting the lists would ruin the prices of other tests, so they are copied first. A
        // temporary table lasts as long as the connection: the first data row makes the copies and
        // the later ones find them there, still with the original contents.
        ExecutaVarios("DELETE FROM Moedas; CREATE TEMP TABLE IF NOT EXISTS ListasGuardadas AS SELECT * FROM ListaPrecos;"
                      "CREATE TEMP TABLE IF NOT EXISTS ItensGuardados AS SELECT * FROM IListaPrecos;");
        for (int i = 1; i <= moedas; ++i)
            Executa("INSERT INTO Moedas (CdMoeda, DsMoeda) VALUES (:c, 'Moeda')", {{"c", i}});
        if (!listas)
            ExecutaVarios("DELETE FROM IListaPrecos; DELETE FROM ListaPrecos;");
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            QCoreApplication::processEvents();
            // A line is made of a row widget and a caption. Both must show, so a caption left
            // behind by a hidden row counts as a fault of the layout.
            auto visivel = [&](const char *campo) { return !j->Linha(campo).Linha->isHidden() && !j->Linha(campo).Rotulo->isHidden(); };
            auto *gbCliente = j->findChild<QGroupBox *>("gbCliente");
            auto *gbStatus = j->findChild<QGroupBox *>("gbStatus");
            auto *gbProposta = j->findChild<QGroupBox *>("gbProposta");
            auto *gbPedido = j->findChild<QGroupBox *>("gbPedido");
            QCOMPARE(visivel("CdListaPreco"), listas);
            QCOMPARE(visivel("CdMoeda"), moedas > 1);
            QCOMPARE(visivel("CdObra"), obras);
            QCOMPARE(!gbStatus->isHidden(), status);
            QCOMPARE(visivel("CdModelo"), propostas);
            auto *pagina = gbProposta->parentWidget();
            // Forces the layout to place its widgets now. Otherwise the positions read below could
            // date from before the lines were hidden.
            pagina->layout()->activate();
            const int espaco = static_cast<QGridLayout *>(pagina->layout())->verticalSpacing();
            // Starts at the bottom of the client group and is pushed down by the lines that show.
            // Hidden ones are skipped because their geometry is no longer updated by the layout.
            int fundo = gbCliente->geometry().bottom();
            for (QWidget *w : {j->Linha("CdListaPreco").Linha, j->Linha("CdMoeda").Linha, j->Linha("CdObra").Linha,
                               static_cast<QWidget *>(gbStatus)})
                if (!w->isHidden())
                    fundo = std::max(fundo, w->geometry().bottom());
            // QRect::bottom is the last row of pixels inside the widget, hence the extra 1. With a
            // bottom of 99 and the next group at 106 the gap is 6, and it may not exceed the
            // spacing of the grid. A hidden line that still took up room would exceed it.
            QVERIFY2(gbProposta->y() - fundo - 1 <= espaco, qPrintable(QString("gap %1").arg(gbProposta->y() - fundo)));
            QVERIFY(gbPedido->y() - gbProposta->geometry().bottom() - 1 <= espaco);
            // The button needs both the setting and a registered picker. Asking Escolhas keeps the
            // check right whether or not the picker's unit is part of this program.
            QCOMPARE(j->Linha("CdObra").Botao->isEnabled(), obras && Escolhas::Existe("TBrwObras"));
            QCOMPARE(j->Linha("CdModelo").Botao->isEnabled(), propostas && Escolhas::Existe("TBrwPropostas"));
            QVERIFY(j->Linha("CdCliente").Botao->isEnabled());
            QVERIFY(j->Linha("CdRepresentante").Botao->isEnabled());
            j->btnCancelaClick();
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            j.NovoPedido(false);
        }
        // Puts the lists back before the prices that refer to them. Where the data row did not
        // delete them they are still there, and the conflict clause skips them.
        ExecutaVarios("DELETE FROM Moedas;"
                      "INSERT INTO ListaPrecos SELECT * FROM ListasGuardadas ON CONFLICT DO NOTHING;"
                      "INSERT INTO IListaPrecos SELECT * FROM ItensGuardados ON CONFLICT DO NOTHING;");
        // Makes sure that the price of 90 for product 1 is back, since the item tests depend on
        // it.
        QCOMPARE(Conta("SELECT COUNT(*) FROM IListaPrecos"), 1);
    }

    // Enter in an empty agent, branch or client field opens its picker; the
    // picked key fills the field and runs its exit. A filled field passes
    // Enter on. A click on the client caption opens the client picker.
    void EnterAbreEscolha()
    {
        QStringList abertas;
        // The key the script is to pick in the next picker; 0 makes it reject the picker. It has
        // to be set before the key press, because the picker opens and closes inside it.
        int escolher = 0;
        Roteiro([&](QDialog &d) {
            if (auto *b = qobject_cast<TBrwPadrao *>(&d)) {
                // The real class name is noted, so the test can tell which picker the field opened
                // although they share a base class.
                abertas << d.metaObject()->className();
                QCoreApplication::processEvents();
                if (escolher > 0) {
                    // The key is turned into a row of the model, the cursor is put there and a
                    // double click picks it, as a user would.
                    b->DBGrid1->VaiParaLinha(b->Modelo()->LocalizaChave({escolher}));
                    b->DBGrid1DblClick();
                } else {
                    d.done(QDialog::Rejected);
                }
                return;
            }
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            TDataSet &p = *m_dm->TabPedidos;
            p.FieldByName("CdFornecedor") = 2;
            j->DBEditCdFornecedorExit();
            auto enter = [&](QWidget *w) {
                // The picker was made the active window when it opened. The order window has to be
                // made active again, or setting the focus in it would have no effect on the
                // application.
                QApplication::setActiveWindow(j);
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Return);
                QCoreApplication::processEvents();
            };
            QWidget *agente = j->Controle("CdRepresentante");
            escolher = 1;
            enter(agente);
            QCOMPARE(abertas, QStringList{"TBrwRepresentantes"});
            QCOMPARE(p.FieldByName("CdRepresentante").AsInteger(), 1);
            QCOMPARE(p.FieldByName("PcComissao2").AsMoeda() > Moeda(), true);  // the agent share ran
            QCOMPARE(j->focusWidget(), agente);
            enter(agente);  // filled: Enter moves on
            QCOMPARE(abertas.size(), 1);
            QVERIFY(j->focusWidget() != agente);
            escolher = 0;
            enter(j->Controle("CdFilial"));
            QCOMPARE(abertas.last(), QString("TBrwFiliais"));
            // A rejected picker leaves the field as it was, here empty.
            QVERIFY(p.FieldByName("CdFilial").IsNull());
            escolher = 2;
            enter(j->EditCdCliente);
            QCOMPARE(abertas.last(), QString("TBrwClientes"));
            QCOMPARE(p.FieldByName("CdCliente").AsInteger(), 2);
            QCOMPARE(p.FieldByName("DsTelefone").AsString(), QString("9999-0000"));
            // The client field now holds 2. Unlike Enter, a click on the caption opens the picker
            // over a filled field as well, and the picked client 1 replaces it with its name and
            // code.
            escolher = 1;
            QApplication::setActiveWindow(j);
            QTest::mouseClick(j->Linha("CdCliente").Rotulo, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(abertas.size(), 4);
            QCOMPARE(abertas.last(), QString("TBrwClientes"));
            QCOMPARE(p.FieldByName("CdCliente").AsInteger(), 1);
            QCOMPARE(j->EditDsCliente->text(), QString("Cliente Um"));
            j->btnCancelaClick();
        });
        TCadPedidos j(nullptr, *m_dm);
        j.NovoPedido(false);
        // No tab was changed, so running all these pickers and exits wrote no order.
        QCOMPARE(Conta("SELECT COUNT(*) FROM Pedidos"), 0);
    }

    // A term outside the firm's permitted ones is refused in the header but
    // accepted in the installment box, which checks existence only.
    void CondicaoNaCaixaDeParcelas()
    {
        Executa("INSERT INTO FornecedoresCondpag (CdFornecedor, CdCondicao) VALUES (1, 1)");
        QStringList recusas;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Cabecalho(*j, "2");
            TDataSet &p = *m_dm->TabPedidos;
            // Two controls edit the same term: one in the header and one in the installment box,
            // found under its own line name. The check that they differ matters, since with one
            // and the same control the test would compare a rule with itself.
            auto *caixa = qobject_cast<TCustomDBEdit *>(j->Linha("CdCondicaoParcelas").Controle);
            QVERIFY(caixa && caixa != j->Controle("CdCondicao"));
            // Term 2 exists but is not among those permitted to firm 1; term 99 does not exist.
            // For 2 just the header refuses, for 99 both do, which makes the three refusals
            // expected below.
            for (int termo : {2, 99}) {
                p.FieldByName("CdCondicao") = termo;
                try {
                    j->DBEditCdCondicaoExit();
                } catch (const EErro &e) {
                    recusas << e.Mensagem();
                }
                // The header's handler throws, while OnExit of the box reports its refusal as a
                // message. The list is cleared in between so that what is added next comes from
                // the box alone.
                m_mensagens.clear();
                caixa->OnExit();
                recusas << m_mensagens;
            }
            j->btnCancelaClick();
        });
        TCadPedidos j(nullptr, *m_dm);
        j.NovoPedido(false);
        QCOMPARE(recusas, (QStringList{"Esta Condição de Pagto não é permitida para esta Representada !",
                                       "Condição de Pagto. não cadastrado(a) !", "Condição de Pagto. não cadastrado(a) !"}));
        // cleanup does not touch this table, and the row would go on limiting firm 1 to term 1 in
        // later tests.
        Executa("DELETE FROM FornecedoresCondpag");
    }

    // The header's other code fields: an unknown code is refused with its
    // label, a registered one passes.
    void CodigosDoCabecalho_data()
    {
        // The third column is the statement that registers code 5 in the table behind the field.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("cadastro");
        QTest::newRow("moeda") << "CdMoeda" << "Moeda" << "INSERT INTO Moedas (CdMoeda, DsMoeda) VALUES (5, 'Euro')";
        QTest::newRow("obra") << "CdObra" << "Obra" << "INSERT INTO Obras (CdObra, DsObra) VALUES (5, 'Galpão')";
        QTest::newRow("status") << "CdStatus" << "Status" << "INSERT INTO TabelaStatus (CdStatus, DsStatus) VALUES (5, 'Em análise')";
        QTest::newRow("modelo") << "CdModelo" << "Modelo de proposta"
                                << "INSERT INTO Modeprop (CdModelo, DsModelo) VALUES (5, 'Padrão')";
    }
    void CodigosDoCabecalho()
    {
        QFETCH(QString, campo);
        QFETCH(QString, rotulo);
        QFETCH(QString, cadastro);
        Executa(cadastro);
        QStringList recusas;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            // Exit handlers by field name. A field added to the data function needs an entry here
            // too, because a missing one gives an empty function, and calling that throws.
            const QHash<QString, std::function<void()>> saidas{{"CdMoeda", [j] { j->DBEditCdMoedaExit(); }},
                                                               {"CdObra", [j] { j->DBEditCdObraExit(); }},
                                                               {"CdStatus", [j] { j->DBEditCdStatusExit(); }},
                                                               {"CdModelo", [j] { j->DBEditCdModeloExit(); }}};
            // The unknown code 99 comes first, then the registered 5. Exactly one refusal is
            // expected at the end: none would mean that 99 passed, two that 5 was refused.
            for (int cd : {99, 5}) {
                m_dm->TabPedidos->FieldByName(campo) = cd;
                try {
                    saidas.value(campo)();
                } catch (const EErro &e) {
                    recusas << e.Mensagem();
                }
            }
            j->btnCancelaClick();
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            j.NovoPedido(false);
        }
        // Deletes code 5 from the four tables whichever row of the test ran, since the inserts
        // have no conflict clause.
        ExecutaVarios(QStringLiteral("DELETE FROM Moedas WHERE CdMoeda = 5; DELETE FROM Obras WHERE CdObra = 5;"
                                     "DELETE FROM TabelaStatus WHERE CdStatus = 5; DELETE FROM Modeprop WHERE CdModelo = 5;"));
        QCOMPARE(recusas, QStringList{rotulo + " não cadastrado(a) !"});
    }

    // F2 in the contact box picks one of the client's contacts: name and
    // e-mail; without a client nothing is picked and nothing is cleared.
    void PessoaContato()
    {
        QStringList abertas;
        Roteiro([&](QDialog &d) {
            if (auto *b = qobject_cast<TBrwPessoasContato *>(&d)) {
                abertas << "TBrwPessoasContato";
                QCoreApplication::processEvents();
                // Looks for the row by contact code and not by position, so the order of the list
                // does not matter.
                for (int i = 0; i < b->vwPessoas->rowCount(); ++i)
                    if (b->vwPessoas->Valor(i, QStringLiteral("CdPessoa")).toInt() == 1)
                        b->DBGrid1->VaiParaLinha(i);
                b->Escolhe();
                return;
            }
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            TDataSet &p = *m_dm->TabPedidos;
            p.FieldByName("DsPessoaContato") = "Beto";
            p.FieldByName("DsEmail") = "beto@x.com.br";
            auto f2 = [&] {
                QApplication::setActiveWindow(j);
                j->ComboBox1->setFocus();
                QTest::keyClick(j->ComboBox1, Qt::Key_F2);
                QCoreApplication::processEvents();
            };
            // Without a client the typed name and address must survive. That no picker opened is
            // shown further on, where the list of opened windows holds one entry after the second
            // F2.
            f2();  // no client yet
            QCOMPARE(p.FieldByName("DsPessoaContato").AsString(), QString("Beto"));
            QCOMPARE(p.FieldByName("DsEmail").AsString(), QString("beto@x.com.br"));
            Cabecalho(*j);
            f2();
            QCOMPARE(abertas, QStringList{"TBrwPessoasContato"});
            QCOMPARE(p.FieldByName("DsPessoaContato").AsString(), QString("Ana"));
            QCOMPARE(p.FieldByName("DsEmail").AsString(), QString("ana@um.com.br"));
            QCOMPARE(j->ComboBox1->currentText(), QString("Ana"));
            j->btnCancelaClick();
        });
        TCadPedidos j(nullptr, *m_dm);
        j.NovoPedido(false);
    }

    // Items at 2 % on 100 and 6 % on 300 of a firm at 4 % give the order
    // their value-weighted 5 %, and the installments' commissions follow,
    // also when an item goes and the average changes on an order that
    // already has its installments. Leaving the expected delivery moves the
    // base date along.
    void ComissaoMediaDosItens()
    {
        // The weights: 2 % of 100 is 2 and 6 % of 300 is 18, together 20 on 400, which is 5 %. A
        // plain average of the two rates would give 4, the same as the firm's own rate, and so
        // would not show the difference.
        ExecutaVarios("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, InStatus, PcComissao, InPagtoComissao, InFrete)"
                      " VALUES (3, 'Firma Tres', 1, 4, 1, 0);"
                      "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, PcIpi,"
                      " InStatus, PcComissao) VALUES (4, 'Produto B1', 'B1', 3, 100, 0, 1, 2), (5, 'Produto B2', 'B2', 3, 300, 0, 1, 6);");
        int janelasItem = 0;
        QString pcNaJanela;
        QDate baseAposEntrega;
        const QDate entrega = QDate::currentDate().addDays(20);
        Roteiro([&](QDialog &d) {
            if (auto *i = Como<TCadItensPedido>(d)) {
                ++janelasItem;
                // The first two windows enter B1 and B2. The third opens after the second OK and
                // is cancelled to end the series.
                if (janelasItem <= 2)
                    Item(*i, janelasItem == 1 ? "B1" : "B2", "1");
                else
                    i->btnCancelaClick();
                return;
            }
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            // Here the window is driven through the keyboard alone. Each call takes the focus away
            // from the field before it and so runs that field's exit; the last one needs a Tab of
            // its own.
            Texto(j->Controle("CdFornecedor"), "3");
            Texto(j->Controle("CdRepresentante"), "1");
            Texto(j->EditCdCliente, "2");
            QTest::keyClick(j->EditCdCliente, Qt::Key_Tab);
            // Until there are items the order carries the firm's 4 %, the value the average later
            // replaces.
            QCOMPARE(m_dm->TabPedidos->FieldByName("PcComissao").AsMoeda(), M("4"));
            Texto(j->Controle("DtEntrega"), entrega.toString("ddMMyyyy"));
            QTest::keyClick(j->Controle("DtEntrega"), Qt::Key_Tab);
            baseAposEntrega = m_dm->TabPedidos->FieldByName("DtParcelamento").AsDate();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);  // items: the item window opens
            // The second Ctrl+Tab returns after the item windows have closed, so the average is
            // already in the header here, before OK.
            pcNaJanela = m_dm->TabPedidos->FieldByName("PcComissao").AsMoeda().ParaTexto();
            QTest::mouseClick(j->btnOK, Qt::LeftButton);
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            QVERIFY2(j.NovoPedido(false) == 1, qPrintable(m_mensagens.join('|')));
        }
        QCOMPARE(janelasItem, 3);
        QCOMPARE(baseAposEntrega, entrega);
        QCOMPARE(pcNaJanela, QString("5"));
        const int cd = m_dm->CdPedidoAtual;
        // One text per installment: value, commission and the agent's share. It is a lambda
        // because the same rows are read again after the item is deleted.
        auto comissoes = [&] {
            QStringList l;
            QSqlQuery q = Executa("SELECT VlParcela, VlComissao, VlComissao2 FROM Parcpedi WHERE CdPedido = :p ORDER BY CdParcela",
                                  {{"p", cd}});
            while (q.next())
                l << Moeda::DeVariant(q.value(0)).ParaTexto() + "/" + Moeda::DeVariant(q.value(1)).ParaTexto() + "/"
                         + Moeda::DeVariant(q.value(2)).ParaTexto();
            return l;
        };
        QCOMPARE(Moeda::DeVariant(ValorUnico("SELECT PcComissao FROM Pedidos WHERE CdPedido = :p", {{"p", cd}})), M("5"));
        // Firm 3 has no term: one installment of 400 at 5 %, the agent's 25 % of it.
        QCOMPARE(comissoes(), QStringList{"400/20/5"});

        // The 6 % item goes: 2 % remains, and the installment follows it.
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            j->DBGrid1->setFocus();
            // Row 1 is the second line, product B2 at 6 %. Any question about the deletion is
            // answered Yes through m_resposta.
            j->DBGrid1->setCurrentCell(1, 0);
            QTest::keyClick(j->DBGrid1, Qt::Key_Delete);
            QTest::mouseClick(j->btnOK, Qt::LeftButton);
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            m_dm->CdPedidoAtual = cd;
            QCOMPARE(j.AlteraPedido(), 1);
        }
        QCOMPARE(Conta("SELECT COUNT(*) FROM Itensped WHERE CdPedido = :p", {{"p", cd}}), 1);
        QCOMPARE(Moeda::DeVariant(ValorUnico("SELECT PcComissao FROM Pedidos WHERE CdPedido = :p", {{"p", cd}})), M("2"));
        // The installment stays at 400 although the remaining item is worth 100: the installments
        // are not made anew, just their commissions. 2 % of 400 is 8, and the agent's 25 % of that
        // is 2.
        QCOMPARE(comissoes(), QStringList{"400/8/2"});
    }

    // With numbering on: leaving the date of a new quote gives its validity
    // and number; a quote closed into an order keeps its quote number and
    // draws no order number; a typed sequence makes the text; the firm's order number already on
    // another order is warned, and No keeps the clerk on it.
    void Numeracao()
    {
        DMParametros->InNumeracaoPropPed = 1;
        DMParametros->NrDiasProposta = 15;
        const int ano = QDate::currentDate().year();
        QString validade, nrProposta;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Texto(j->Controle("CdFornecedor"), "2");
            QWidget *data = j->Controle("DtProposta");
            // The quote's date is already filled in on a new quote, so it is enough to enter the
            // field and leave it. That exit gives the validity, 15 days on, and the number.
            data->setFocus();
            QTest::keyClick(data, Qt::Key_Tab);
            validade = m_dm->TabPedidos->FieldByName("DtValidade").AsDate().toString(Qt::ISODate);
            nrProposta = qobject_cast<QLineEdit *>(j->Controle("NrProposta"))->text();
            j->btnCancelaClick();
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            j.NovoPedido(true);
        }
        QCOMPARE(validade, QDate::currentDate().addDays(15).toString(Qt::ISODate));
        // A number is the sequence, a slash and the year. With no quotes in the table the sequence
        // begins at 1.
        QCOMPARE(nrProposta, QString("1/%1").arg(ano));

        // Order 5 has sequence 4 and the firm's number F-100. It is there so that a newly drawn
        // order number would have been 5, and so that typing F-100 again meets an order of the
        // same firm.
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento,"
                " NrPedidoSeq, NrPedido, NrPedidoFabrica) VALUES (5, 2, 1, 2, 1, CURRENT_DATE, 4, '4/' || :a, 'F-100')",
                {{"a", QString::number(ano)}});
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtProposta,"
                " NrPropostaSeq, NrProposta) VALUES (7, 2, 1, 2, 0, CURRENT_DATE, 3, '3/' || :a)",
                {{"a", QString::number(ano)}});
        QString sorteado, proposta, digitado;
        bool perguntou = false, ficou = false;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            // Read as soon as the window is open, before anything is typed: closing the quote must
            // leave the order number empty.
            sorteado = qobject_cast<QLineEdit *>(j->Controle("NrPedido"))->text();
            proposta = m_dm->TabPedidos->FieldByName("NrProposta").AsString();
            QVERIFY(j->Controle("NrPedidoSeq")->isEnabled());
            Texto(j->Controle("NrPedidoSeq"), "9");
            QTest::keyClick(j->Controle("NrPedidoSeq"), Qt::Key_Tab);
            digitado = qobject_cast<QLineEdit *>(j->Controle("NrPedido"))->text();
            // No is set just for the question about F-100. Before OK it goes back to Yes, so that
            // the number can be confirmed and saved in spite of the repetition.
            m_resposta = false;
            Texto(j->Controle("NrPedidoFabrica"), "F-100");
            QTest::keyClick(j->Controle("NrPedidoFabrica"), Qt::Key_Tab);
            // The focus may be put back by a queued event, so pending events are processed before
            // the focus widget is read.
            QCoreApplication::processEvents();
            perguntou = m_mensagens.contains(QStringLiteral("ATENÇÃO: Já existe um Pedido cadastrado com este número.\rDeseja Continuar ?"));
            ficou = QApplication::focusWidget() == j->Controle("NrPedidoFabrica");
            m_resposta = true;
            QTest::mouseClick(j->btnOK, Qt::LeftButton);
        });
        QCOMPARE(JanelasMenu::Abre("TCadPedidos.FechaProposta", nullptr, {7}), 1);
        QCOMPARE(sorteado, QString());
        QCOMPARE(proposta, QString("3/%1").arg(ano));
        QCOMPARE(digitado, QString("9/%1").arg(ano));
        QVERIFY2(perguntou, qPrintable(m_mensagens.join('|')));
        QVERIFY(ficou);
        // Joining with NULL gives NULL in SQL, so this one comparison also fails if either number
        // was not saved.
        QCOMPARE(ValorUnico("SELECT NrPedido || ' ' || NrPedidoFabrica FROM Pedidos WHERE CdPedido = 7").toString(),
                 QString("9/%1 F-100").arg(ano));
    }

    // The commission controls fit the firm: percentages for a percent firm,
    // the fixed box alone for a fixed one; the agent's label tells a fixed
    // share.
    void ControlesComissao_data()
    {
        // A flag of the firm and a rule for firm and agent are varied apart. The first decides
        // which controls show, the second just the wording of the agent's label.
        QTest::addColumn<int>("fixa");
        QTest::addColumn<bool>("regraFixa");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("percentual") << 0 << false << "% Fração Comissão";
        QTest::newRow("fração fixa do vendedor") << 0 << true << "% Comissão Fixo";
        QTest::newRow("comissão fixa") << 1 << false << "% Fração Comissão";
    }
    void ControlesComissao()
    {
        QFETCH(int, fixa);
        QFETCH(bool, regraFixa);
        QFETCH(QString, rotulo);
        // Written before the window opens, since the firm's exit reads it. cleanup deletes the
        // rule in ConfigComissao but not this flag, so the test sets it back at its end.
        Executa("UPDATE Fornecedores SET InComissaoFixa = :f WHERE CdFornecedor = 2", {{"f", fixa}});
        if (regraFixa)
            Executa("INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante, PcComissao, PcComissaoFixo)"
                    " VALUES (1, 2, 1, 0, 30)");
        QList<bool> visiveis;
        QString texto;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            Texto(j->Controle("CdFornecedor"), "2");
            Texto(j->Controle("CdRepresentante"), "1");
            QTest::keyClick(j->Controle("CdRepresentante"), Qt::Key_Tab);
            for (const char *c : {"PcComissao", "InBaseCalculoComissao", "PcComissao2", "VlComissao", "PcMargemBruta"})
                visiveis << j->Controle(c)->isVisibleTo(j);
            texto = j->lbComissao2->text();
            Captura(*j, QStringLiteral("CadPedidos-comissao-%1").arg(QTest::currentDataTag()));
            j->btnCancelaClick();
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            j.NovoPedido(false);
        }
        const bool p = fixa == 0;
        // In the order of the names read above: the three percentage controls follow a percent
        // firm, the fixed value is their opposite, and the margin is hidden in each of the three
        // cases.
        QCOMPARE(visiveis, (QList<bool>{p, p, p, !p, false}));
        QCOMPARE(texto, rotulo);
        Executa("UPDATE Fornecedores SET InComissaoFixa = 0");
    }

    // "2. Quantidade * Valor" chosen in the window re-splits the deliveries'
    // commissions by quantity at OK.
    void BaseCalculoQuantidade()
    {
        // The deliveries' commissions are part of this test, so delivery control is switched on.
        // The one delivery has 8 units worth 400, split into two installments of 200.
        DMParametros->InControleEntrega = true;
        ExecutaVarios(
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento, PcComissao,"
            " InBaseCalculoComissao) VALUES (1, 2, 1, 2, 1, CURRENT_DATE, 5, 0);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES (1, 1, 1, 10, 100);"
            "INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela) VALUES (1, 1, 1000);"
            "INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega, VlEntrega)"
            " VALUES (1, 1, '2026-03-10', '12', 8, 400);"
            "INSERT INTO ParcelasEntrega (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento, VlParcela)"
            " VALUES (1, 1, '2026-03-10', '12', '2026-04-10', 200), (1, 1, '2026-03-10', '12', '2026-05-10', 200);");
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            QCOMPARE(j->cbBaseCalculoComissao->currentIndex(), 0);
            j->cbBaseCalculoComissao->setFocus();
            // Chosen by key, because a combo emits activated for a user's choice but not for
            // setCurrentIndex. The Down key moves from position 0 to 1, and the position is what
            // is stored in the order.
            QTest::keyClick(j->cbBaseCalculoComissao, Qt::Key_Down);
            QTest::mouseClick(j->btnOK, Qt::LeftButton);
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            m_dm->CdPedidoAtual = 1;
            QCOMPARE(j.AlteraPedido(), 1);
        }
        QCOMPARE(Conta("SELECT InBaseCalculoComissao FROM Pedidos WHERE CdPedido = 1"), 1);
        // (200 / 400) x 8 units x 5 per unit
        QCOMPARE(Conta("SELECT COUNT(*) FROM ParcelasEntrega WHERE VlComissao = 20 AND PcComissao = 5"), 2);
    }

    // A down payment above the order's value, and a discount above 100 %,
    // are refused in the window and nothing of them is saved; a value of
    // less than a cent per installment gets fewer installments, none
    // negative.
    void Recusas()
    {
        // Order 1 is worth 100 with a down payment of 250. Order 2 is worth 0.10 on a term of 12,
        // which makes less than a cent for each. The terms and the product outlive the test, hence
        // the conflict clauses.
        ExecutaVarios(
            "INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias) VALUES"
            " (3, 'Entrada + 30', 1, 2, 30, 30), (4, '12 vezes', 0, 12, 30, 30) ON CONFLICT DO NOTHING;"
            "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, InStatus)"
            " VALUES (6, 'Brinde', 'C1', 2, 0.10, 1) ON CONFLICT DO NOTHING;"
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento, DtParcelamento,"
            " PcComissao, CdCondicao, VlEntrada, DtEntrada) VALUES"
            " (1, 2, 1, 2, 1, CURRENT_DATE, CURRENT_DATE, 3, 3, 250, CURRENT_DATE),"
            " (2, 2, 1, 2, 1, CURRENT_DATE, CURRENT_DATE, 3, 4, NULL, NULL);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES (1, 1, 1, 1, 100), (2, 1, 6, 1, 0.10);");
        // Opens an existing order on its fourth page, runs the given steps and returns the
        // window's result. Each of the cases below ends in a cancel and so expects 2.
        auto abre = [&](int cd, std::function<void(TCadPedidos &)> roteiro) {
            Roteiro([&](QDialog &d) {
                if (auto *j = Como<TCadPedidos>(d)) {
                    j->PageControl1->setCurrentIndex(3);
                    roteiro(*j);
                }
            });
            TCadPedidos j(nullptr, *m_dm);
            m_dm->CdPedidoAtual = cd;
            return j.AlteraPedido();
        };
        // These buttons are found by their exact caption, so a changed caption makes this return
        // null.
        auto botao = [](TCadPedidos &j, const char *texto) {
            for (QPushButton *b : j.findChildren<QPushButton *>())
                if (b->text() == QLatin1String(texto))
                    return b;
            return static_cast<QPushButton *>(nullptr);
        };
        bool abertaAposOk = false;
        QCOMPARE(abre(1, [&](TCadPedidos &j) {
                     QTest::mouseClick(botao(j, "Gerar Parcelas"), Qt::LeftButton);
                     QTest::mouseClick(j.btnOK, Qt::LeftButton);
                     abertaAposOk = !j.PodeFechar;
                     j.btnCancelaClick();
                 }),
                 2);
        QVERIFY(abertaAposOk);
        // Exactly two: one from Gerar Parcelas and one from OK, so both paths check the down
        // payment.
        QCOMPARE(m_mensagens.count("O valor de Entrada não pode ser maior que o valor do Pedido !"), 2);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi"), 0);

        m_mensagens.clear();
        QCOMPARE(abre(1, [&](TCadPedidos &j) {
                     QWidget *pc = j.Controle("PcDesconto");
                     Texto(pc, "150");
                     QTest::keyClick(pc, Qt::Key_Tab);
                     QTest::mouseClick(j.btnOK, Qt::LeftButton);
                     abertaAposOk = !j.PodeFechar;
                     j.btnCancelaClick();
                 }),
                 2);
        QVERIFY(abertaAposOk);
        QVERIFY(m_mensagens.count("% Desconto não pode ser maior que 100% !") >= 2);  // leaving the box, then OK
        // The order was inserted without a net value, and none may have been saved since, so NULL
        // is read as 0. The discount must still be NULL, as it was before the 150 was typed.
        QSqlQuery q = Executa("SELECT PcDesconto, COALESCE(VlLiquido, 0) FROM Pedidos WHERE CdPedido = 1");
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
        QVERIFY(Moeda::DeVariant(q.value(1)) >= Moeda());

        // 0.10 in 12: ten installments of a cent.
        QCOMPARE(abre(2, [&](TCadPedidos &j) {
                     QTest::mouseClick(botao(j, "Gerar Parcelas"), Qt::LeftButton);
                     j.btnCancelaClick();
                 }),
                 2);
        QSqlQuery p = Executa("SELECT COUNT(*), MIN(VlParcela), SUM(VlParcela) FROM Parcpedi WHERE CdPedido = 2");
        QVERIFY(p.next());
        // Gerar Parcelas writes the installments at once: they are found here although the window
        // was cancelled afterwards.
        QCOMPARE(p.value(0).toInt(), 10);
        QCOMPARE(Moeda::DeVariant(p.value(1)), M("0.01"));
        QCOMPARE(Moeda::DeVariant(p.value(2)), M("0.10"));

        // A firm paid its commission once, at invoicing: the term of 12
        // gives one installment, and the window says why.
        Executa("UPDATE Fornecedores SET InPagtoComissao = 0 WHERE CdFornecedor = 2");
        m_mensagens.clear();
        QCOMPARE(abre(2, [&](TCadPedidos &j) {
                     QTest::mouseClick(botao(j, "Gerar Parcelas"), Qt::LeftButton);
                     j.btnCancelaClick();
                 }),
                 2);
        // Put back before the results are checked, so that a failing check does not leave firm 2
        // changed for the tests that follow.
        Executa("UPDATE Fornecedores SET InPagtoComissao = 1 WHERE CdFornecedor = 2");
        // The ten installments of the case before are gone: making them again replaces the old
        // rows.
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 2"), 1);
        QVERIFY2(m_mensagens.contains(QStringLiteral("Foi gerada uma só parcela: a representada deste pedido recebe a "
                                                     "comissão de uma vez, no faturamento (Pagamento das Comissões: "
                                                     "\"Único - no Faturamento\" no cadastro da representada).")),
                 qPrintable(m_mensagens.join(u'|')));
    }

    // The item list's columns: item number, type marking a bonus line,
    // detail, the client's order number, and with invoicing the invoiced
    // quantity, date and number; the works module names the product a
    // service.
    void ColunasItens_data()
    {
        QTest::addColumn<bool>("nota");
        QTest::addColumn<bool>("obras");
        QTest::newRow("sem nota") << false << false;
        QTest::newRow("com nota e obras") << true << true;
    }
    void ColunasItens()
    {
        QFETCH(bool, nota);
        QFETCH(bool, obras);
        DMParametros->InUtilizaNotaFiscal = nota;
        DMParametros->InModuloObras = obras;
        ExecutaVarios(
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento)"
            " VALUES (1, 1, 1, 1, 1, CURRENT_DATE);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcComissao, InBonificacao, DsCorVariacao,"
            " NrOrdemCompra, QtFaturado, DtFaturamento, NrNotaFiscal) VALUES"
            " (1, 1, 1, 5, 100, 4, 0, 'Azul', 'OC-77', 2, '2026-03-02', '1234'),"
            " (1, 2, 2, 1, 50, NULL, 1, 'Brinde', NULL, NULL, NULL, NULL);");
        QStringList titulos;
        QString tipo1, tipo2, item2;
        QSize tamanho;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            j->PageControl1->setCurrentIndex(2);
            for (int c = 0; c < j->DBGrid1->columnCount(); ++c)
                titulos << j->DBGrid1->horizontalHeaderItem(c)->text();
            // The column is looked up by its title because its position may shift with the
            // settings being tested.
            const int t = titulos.indexOf("Tipo");
            tipo1 = j->DBGrid1->item(0, t)->text();
            tipo2 = j->DBGrid1->item(1, t)->text();
            item2 = j->DBGrid1->item(1, 0)->text();
            Captura(*j, QStringLiteral("CadPedidos-itens-%1").arg(QTest::currentDataTag()));
            // Taken while the window is still open, since the window no longer exists when the
            // size is checked.
            tamanho = j->minimumSizeHint();
            j->btnCancelaClick();
        });
        {
            TCadPedidos j(nullptr, *m_dm);
            m_dm->CdPedidoAtual = 1;
            j.AlteraPedido();
        }
        // With every column and group shown the window still lays out on a 1366 x 768 screen.
        QVERIFY2(tamanho.width() <= 1366 && tamanho.height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height())));
        QCOMPARE(tipo1, QString());
        QCOMPARE(tipo2, QString("Bonificação"));
        QCOMPARE(item2, QString("2"));
        for (const char *c : {"Item", "Qtde.", "Tipo", "Marca/Modelo/Cor/Variação", "OC", "Comissão"})
            QVERIFY2(titulos.contains(c), c);
        // These titles must be there with invoicing and absent without it, so the comparison is
        // with the setting and not with true.
        for (const char *c : {"Qt.Fat.", "Data Fat.", "Nota Fiscal"})
            QCOMPARE(titulos.contains(c), nota);
        QCOMPARE(titulos.contains("Serviço"), obras);
        QCOMPARE(titulos.contains("Descrição do Serviço"), obras);
        QVERIFY(!titulos.contains("Canc."));
    }

    // The simple entry: Enter in the empty firm code opens the firm's
    // picker; in the empty client code it does not; a caption opens none.
    void SimplesTeclas()
    {
        QStringList abertas;
        Roteiro([&](QDialog &d) {
            if (qobject_cast<TBrwPadrao *>(&d)) {
                abertas << d.metaObject()->className();
                // Rejected at once, so the fields stay empty and the next Enter again meets an
                // empty field.
                d.done(QDialog::Rejected);
                return;
            }
            auto *j = Como<TCadPedidosLight>(d);
            if (!j)
                return;
            for (QWidget *w : {j->Controle("CdFornecedor"), static_cast<QWidget *>(j->EditCdCliente)}) {
                QApplication::setActiveWindow(j);
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            QTest::mouseClick(j->Linha("CdCliente").Rotulo, Qt::LeftButton);
            QCoreApplication::processEvents();
            j->btnCancelaClick();
        });
        TCadPedidosLight j(nullptr, *m_dm);
        j.NovoPedido(false);
        // The joined text checks number and kind together: one picker, the firm's. A second one
        // from the client code or the caption would add a comma and a name.
        QCOMPARE(abertas.join(','), QString("TBrwFornecedores"));
    }

    // A level-2 user: OK disabled in the window, and the data layer refuses
    // the confirmation's writes by any path.
    void NivelConsulta()
    {
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento)"
                " VALUES (1, 1, 1, 1, 1, CURRENT_DATE)");
        // Two separate locks: the login's level is what the window goes by, and the write rule is
        // what the data layer goes by. The order is inserted before either is set.
        Login->InContraSenha = 2;
        DefineRegraGravacao(2);
        bool okHabilitado = true;
        Roteiro([&](QDialog &d) {
            auto *j = Como<TCadPedidos>(d);
            if (!j)
                return;
            okHabilitado = j->btnOK->isEnabled();
            j->btnCancelaClick();
            return;
        });
        m_dm->CdPedidoAtual = 1;
        {
            TCadPedidos j(nullptr, *m_dm);
            m_dm->CdPedidoAtual = 1;
            QCOMPARE(j.AlteraPedido(), 2);
        }
        QVERIFY(!okHabilitado);
        // The order is opened again without a window, so that the calls below have a current order
        // and are refused for the rule, not for want of data.
        m_dm->CdPedidoAtual = 1;
        m_dm->AbrePedido();
        // Each write must be refused on its own. The flag is reset for each call, so one refusal
        // cannot stand in for another.
        for (const auto &acao : std::initializer_list<std::function<void()>>{
                 [&] { m_dm->AtualizaPedido(); }, [&] { m_dm->GeraParcelas(); }, [&] { m_dm->ExcluiPedido(); }}) {
            bool recusou = false;
            try {
                acao();
            } catch (const EErro &) {
                recusou = true;
            }
            QVERIFY(recusou);
        }
        // The refusals must come before any change: the order is still there after ExcluiPedido,
        // and GeraParcelas left no installment.
        QCOMPARE(Conta("SELECT COUNT(*) FROM Pedidos WHERE CdPedido = 1"), 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Parcpedi"), 0);
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// code moc generates for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestCadPedidos)
#include "tst_CadPedidos.moc"
