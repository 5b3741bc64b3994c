// The order browse and the order cancellation offscreen on a real database:
// filters (period end day, priority, status, firm, agent-bound logins),
// remembered filters across a restart, priority colours, the refusals on a
// cancelled order, the open-print guard and the cancellation window.

#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "orders/UBrwPedidos.h"
#include "orders/UCadCancelamentoPedido.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"
#include "widgets/UDateEdt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// Day first, then month, with the year fixed to that of the seeded orders: D(31, 3) is 31 March
// 2026.
QDate D(int d, int m) { return QDate(2026, m, d); }

// Firms 1 and 2; agents 1 and 2 active, 3 inactive; clients 1..3; reason 1.
// Orders (key: firm, agent, client, status, date, priority):
//  1: 1,1,1 order 10/03 | 2: 1,2,2 order 31/03 18:30 | 3: 2,3,3 order 15/03 red
//  4: 1,1,1 cancelled 12/03 | 5: 1,1,1 quote 05/03 | 6: 2,1,2 order 20/03 purple
//  7: 1,1,1 order 01/04
void CriaCadastros()
{
    // Inserted once for the whole run, so the expected keys in the tests below depend on these
    // rows. Order 2 at 18:30 on the last day of March and order 7 on the first of April sit on
    // either side of the period's end. Order 5 has no closing date, and order 3 is the only one of
    // the inactive agent.
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus) VALUES"
        " (1, 'Firma Um', 'Um', 1), (2, 'Firma Dois', 'Dois', 1);"
        "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES"
        " (1, 'Vendedor Um', 'V1', 1), (2, 'Vendedor Dois', 'V2', 1), (3, 'Vendedor Tres', 'V3', 0);"
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES"
        " (1, 'Cliente Um', 'C1', 1), (2, 'Cliente Dois', 'C2', 1), (3, 'Cliente Tres', 'C3', 1);"
        "INSERT INTO MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio) VALUES (1, 'Desistência');"
        "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtProposta,"
        " DtFechamento, DtEntrega, InPrioridade) VALUES"
        " (1, 1, 1, 1, 1, '2026-03-01', '2026-03-10', '2026-04-10', 0),"
        " (2, 1, 2, 2, 1, '2026-03-01', '2026-03-31 18:30', '2026-04-30', 0),"
        " (3, 2, 3, 3, 1, '2026-03-01', '2026-03-15', '2026-04-15', 1),"
        " (4, 1, 1, 1, 2, '2026-03-01', '2026-03-12', '2026-04-12', 0),"
        " (5, 1, 1, 1, 0, '2026-03-05', NULL, '2026-04-05', 0),"
        " (6, 2, 1, 2, 1, '2026-03-01', '2026-03-20', '2026-04-20', 6),"
        " (7, 1, 1, 1, 1, '2026-03-01', '2026-04-01', '2026-05-01', 0);"));
}

// A value that does not convert to a number reads as 0, so an expected 0 does not tell a stored 0
// from NULL.
int Valor(const QString &sql) { return ValorUnico(sql).toInt(); }

// Keys in the order of the rows, so a comparison with an expected list also fixes the sorting.
// ContaAgora comes first because the loop trusts rowCount.
QList<int> Chaves(TBrwPedidos &b)
{
    QList<int> r;
    b.vwPedidos->ContaAgora();
    for (int i = 0; i < b.vwPedidos->rowCount(); ++i)
        r << b.vwPedidos->Valor(i, QStringLiteral("CdPedido")).toInt();
    return r;
}

// Qt emits activated only when a user picks a line, so setCurrentIndex alone would change the text
// without starting what the browse does on a choice. The signal is emitted by hand to complete the
// gesture.
void Escolhe(QComboBox *c, int indice)
{
    c->setCurrentIndex(indice);
    emit c->activated(indice);
}

// The line of a list holding "[codigo]".
int Linha(QComboBox *c, int codigo)
{
    // The brackets are part of the search, so code 1 finds "Cliente Um [1]" but not a line ending
    // in "[11]". Returns -1 when the box holds no such line.
    return c->findText(QStringLiteral("[%1]").arg(codigo), Qt::MatchEndsWith);
}

// The field's index in the model serves as the grid's column number, so a column is asked for by
// field name and not by a position that may change.
bool Oculta(TBrwPedidos &b, const char *campo)
{
    return b.DBGrid1->isColumnHidden(b.vwPedidos->IndiceCampo(QLatin1String(campo)));
}

// Looks the row up among those now listed, so the filters that bring the order into view have to
// be set before this is called.
void VaiPara(TBrwPedidos &b, int CdPedido)
{
    b.vwPedidos->ContaAgora();
    b.DBGrid1->VaiParaLinha(b.vwPedidos->LocalizaChave({CdPedido}));
}
} // namespace

// The session and the seeded rows last for the whole run, while the settings, the data module and
// the messages are renewed before each test and each data row. Tests work through Abre: they
// collect what they saw into locals while the browse is shown and compare after it has closed. A
// test that changes an order used elsewhere, or a global parameter, sets it back itself.
class TestBrwPedidos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Holds the filters in force and outlives the browse, which is why tests can still read them
    // after Abre returns.
    std::unique_ptr<TDMPedidos> m_dm;
    // Texts shown since the test began, in order; init() empties it.
    QStringList m_mensagens;
    // The answer given to each message, true for yes. A test that wants a refusal sets it to false
    // before acting, and init() sets it back.
    bool m_resposta = true;

    // Opens the browse in `modo` on March 2026 and runs `roteiro` while it is
    // shown; the browse closes afterwards. Windows it opens go to `outras`.
    void Abre(int modo, const std::function<void(TBrwPedidos &)> &roteiro, TRoteiroPorClasse *outras = nullptr,
              bool marco = true)
    {
        // A caller that passes its own script can add entries for the windows the browse opens and
        // read the opened classes afterwards; the others get a throwaway one.
        TRoteiroPorClasse local;
        TRoteiroPorClasse &r = outras ? *outras : local;
        // The entry captures this call's arguments by reference, so it is valid only until Abre
        // returns.
        r.Roteiros.insert(QStringLiteral("TBrwPedidos"), [&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            if (marco) {
                b.dtInicial->SetDate(D(1, 3));
                b.dtFinal->SetDate(D(31, 3));
                b.Atualiza();
            }
            // A QVERIFY or QCOMPARE that fails inside `roteiro` returns from that function only.
            // Control comes back here and the window is still closed, so a failed check does not
            // leave it open.
            roteiro(b);
            b.done(0);
        });
        // Bound to the module m_dm holds at this moment. A test that needs another login's module
        // has to replace m_dm before calling Abre.
        TBrwPedidos b(nullptr, *m_dm);
        r.Roda([&] { return b.Executa(modo, true); });
    }

private slots:
    void initTestCase()
    {
        // A default-constructed QSettings finds its store through these two names, so they are set
        // before anything reads or clears settings.
        QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("brwpedidos"));
        // Installed before the rows are created and before a window can open, so messages get an
        // answer without anyone at the screen. It captures this object and is therefore removed in
        // cleanupTestCase().
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        CriaCadastros();
        Login->InAdministrador = true;
        // Some tests open windows by name through JanelasMenu, so the registration is done once,
        // before the first of them runs.
        RegistraEntradaPedidos();
        RegistraBrwPedidos();
    }
    void init()
    {
        // The browse remembers its filters in the settings; without this, the choices of one test
        // would decide what the next one lists.
        QSettings().clear();
        // The program's key, as the login leaves it.
        QSettings().setValue(QStringLiteral("Usuario"), QStringLiteral("sa"));
        // Built after the settings are ready. Tests for a bound login set the agent and then build
        // another module, since this one has already taken its start from the login.
        m_dm = std::make_unique<TDMPedidos>();
        m_mensagens.clear();
        m_resposta = true;
        Login->CdRepresentante = 0;
    }
    // Runs after each test, so the module is gone before cleanupTestCase() releases the session.
    void cleanup() { m_dm.reset(); }
    void cleanupTestCase()
    {
        // An empty script drops the function that captures this object before the session goes.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }

    // Each visible button has a key of its own in both modes, the common
    // buttons keep theirs (Alt+E still deletes), the export moves to Alt+X,
    // and every enabled button answers to its key.
    void aceleradores_data()
    {
        // Mode 0 lists proposals and mode 1 orders. The third row turns the delivery control on,
        // to catch a clash of keys that appears only then.
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("entregas");
        QTest::newRow("propostas") << 0 << false;
        QTest::newRow("pedidos") << 1 << false;
        QTest::newRow("pedidos com entregas") << 1 << true;
    }
    void aceleradores()
    {
        QFETCH(int, modo);
        QFETCH(bool, entregas);
        // A global parameter, so it is set before the browse is built and switched off again
        // before the first check that could leave the test.
        DMParametros->InControleEntrega = entregas;
        QStringList teclas, repetidas;
        QString excluir, excel;
        QStringList mudos;
        int apertados = 0;
        Abre(modo, [&](TBrwPedidos &b) {
            b.activateWindow();
            // Shortcuts are handled for the active window only; keys sent earlier would reach no
            // button.
            QVERIFY(QTest::qWaitForWindowActive(&b));
            for (QAbstractButton *w : b.findChildren<QAbstractButton *>()) {
                if (!w->isVisible())
                    continue;
                // Gives the key marked by the ampersand, such as Alt+E for "&Excluir", and an
                // empty sequence for a caption without one.
                const QString t = QKeySequence::mnemonic(w->text()).toString();
                if (t.isEmpty())
                    continue;
                // The second holder of a key is noted with its caption, so the failure text names
                // the button to change.
                if (teclas.contains(t))
                    repetidas << t + u' ' + w->text();
                teclas << t;
            }
            excluir = QKeySequence::mnemonic(b.btnExcluir->text()).toString();
            excel = QKeySequence::mnemonic(b.btnExcel->text()).toString();
            // Each enabled button answers to its own key. Only the keys are
            // tried here: what the buttons do has its own tests.
            QList<QAbstractButton *> botoes;
            for (QAbstractButton *w : b.findChildren<QAbstractButton *>())
                if (w->isVisible() && w->isEnabled() && !QKeySequence::mnemonic(w->text()).isEmpty()) {
                    // Drops every receiver of the click, so a pressed key deletes, opens or closes
                    // nothing. It has to come before the spies are made, because it would
                    // disconnect them as well. The window is of no further use after this, and
                    // Abre closes it.
                    disconnect(w, &QAbstractButton::clicked, nullptr, nullptr);
                    botoes << w;
                }
            for (QAbstractButton *w : botoes) {
                QSignalSpy clique(w, &QAbstractButton::clicked);
                const QKeySequence tecla = QKeySequence::mnemonic(w->text());
                // Sent to the window and not to the button, so the key takes the way a real
                // shortcut takes. The key code goes without its modifier, which is passed
                // separately.
                QTest::keyClick(b.windowHandle(), Qt::Key(tecla[0].key()), Qt::AltModifier);
                if (clique.isEmpty())
                    clique.wait(1000);  // a button's key clicks it a moment later
                // Exactly one click is wanted: none means the key is dead, and more than one means
                // it fired twice.
                if (clique.count() != 1)
                    mudos << w->text();
            }
            // Counted so that the check on silent buttons cannot pass merely because no button was
            // tried.
            apertados = int(botoes.size());
        });
        DMParametros->InControleEntrega = false;
        QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(u" | ")));
        // A lower bound, since an empty list of keys would have no repeats either.
        QVERIFY(teclas.size() >= 6);
        QCOMPARE(excluir, QString("Alt+E"));
        QCOMPARE(excel, QString("Alt+X"));
        QVERIFY(apertados >= 5);
        QVERIFY2(mudos.isEmpty(), qPrintable(mudos.join(u" | ")));
    }

    // The client's code and name have captions of their own, as the
    // proposal's number and date have.
    void titulos_distintos_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("propostas") << 0;
        QTest::newRow("pedidos") << 1;
    }
    void titulos_distintos()
    {
        QFETCH(int, modo);
        // Set before the browse is built and put back to 0 before the comparisons, as the
        // parameter is shared by the whole run.
        DMParametros->InNumeracaoPropPed = 1;
        QStringList titulos;
        QString codigo, nome;
        Abre(modo, [&](TBrwPedidos &b) {
            // Only the columns on show are read. A hidden client column would leave its caption
            // empty and fail the comparison below, so both must be visible too.
            TModeloGrade &m = *b.Modelo();
            for (int c = 0; c < m.columnCount(); ++c) {
                if (b.DBGrid1->isColumnHidden(c))
                    continue;
                const QString t = m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                titulos << t;
                if (m.NomeCampo(c).compare("CdCliente", Qt::CaseInsensitive) == 0)
                    codigo = t;
                if (m.NomeCampo(c).compare("DsCliente", Qt::CaseInsensitive) == 0)
                    nome = t;
            }
        });
        DMParametros->InNumeracaoPropPed = 0;
        QCOMPARE(codigo, QString("Cód.Cliente"));
        QCOMPARE(nome, QString("Cliente"));
        QStringList repetidos;
        // Each repeated caption is listed once: from A, B, A the result is just A.
        for (const QString &t : titulos)
            if (titulos.count(t) > 1 && !repetidos.contains(t))
                repetidos << t;
        QVERIFY2(repetidos.isEmpty(), qPrintable(repetidos.join(u" | ")));
    }

    void filtros_data()
    {
        QTest::addColumn<int>("modo");
        // QtTest requires the value in a row to have exactly the column's type, so each lambda is
        // wrapped in F. The function runs after Abre has already set the period to March.
        QTest::addColumn<std::function<void(TBrwPedidos &)>>("filtro");
        QTest::addColumn<QList<int>>("chaves");
        using F = std::function<void(TBrwPedidos &)>;
        // Order 2 closed at 18:30 on the 31st and must be in. Order 7 falls a day late, 4 is
        // cancelled and 5 is still a proposal.
        QTest::newRow("março, fim do dia incluído") << 1 << F([](TBrwPedidos &) {}) << QList<int>{1, 2, 3, 6};
        QTest::newRow("fim em 30/03 deixa o dia 31") << 1 << F([](TBrwPedidos &b) {
            b.dtFinal->SetDate(D(30, 3));
            b.Atualiza();
        }) << QList<int>{1, 3, 6};
        // Atualiza is not called here: leaving the field with Tab has to apply the date. The focus
        // is settled first so that there is something to leave. An end on the 14th drops the
        // orders of the 15th, 20th and 31st, and order 1 remains.
        QTest::newRow("fim mudado pelo teclado") << 1 << F([](TBrwPedidos &b) {
            b.dtFinal->setFocus();
            QCoreApplication::processEvents();
            b.dtFinal->SetDate(D(14, 3));
            QTest::keyClick(b.dtFinal, Qt::Key_Tab);
        }) << QList<int>{1};
        // Entry 1 asks for orders without a priority, not for all of them; orders 3 and 6 have one
        // and drop out.
        QTest::newRow("[Nenhuma]") << 1 << F([](TBrwPedidos &b) { Escolhe(b.cbPrioridade, 1); }) << QList<int>{1, 2};
        QTest::newRow("Vermelha") << 1 << F([](TBrwPedidos &b) { Escolhe(b.cbPrioridade, 2); }) << QList<int>{3};
        QTest::newRow("Roxa") << 1 << F([](TBrwPedidos &b) { Escolhe(b.cbPrioridade, 7); }) << QList<int>{6};
        // The period still applies: order 4 is dated 12 March, so it is found inside it.
        QTest::newRow("Cancelados") << 1 << F([](TBrwPedidos &b) { Escolhe(b.cbStatus, 1); }) << QList<int>{4};
        QTest::newRow("firma 2") << 1 << F([](TBrwPedidos &b) { Escolhe(b.cbFornecedor, Linha(b.cbFornecedor, 2)); })
                                 << QList<int>{3, 6};
        // A client's line can be found only if the box already holds it, so the list is opened and
        // closed before the choice. Client 2 has orders 2 and 6, but order 2 belongs to agent 2.
        QTest::newRow("vendedor 1, cliente 2") << 1 << F([](TBrwPedidos &b) {
            Escolhe(b.cbVendedor, Linha(b.cbVendedor, 1));
            b.cbCliente->showPopup();
            b.cbCliente->hidePopup();
            Escolhe(b.cbCliente, Linha(b.cbCliente, 2));
        }) << QList<int>{6};
        // Order 5 has no closing date, so the period for proposals must be tested against another
        // date.
        QTest::newRow("propostas") << 0 << F([](TBrwPedidos &) {}) << QList<int>{5};
        // The click on the option has to refresh the list by itself. Deliveries on 10, 30, 15 and
        // 20 April are in; order 7 is due on 1 May, and order 4, due on 12 April, stays out as
        // cancelled.
        QTest::newRow("pela entrega, abril") << 1 << F([](TBrwPedidos &b) {
            b.dtInicial->SetDate(D(1, 4));
            b.dtFinal->SetDate(D(30, 4));
            b.rbEntrega->click();
        }) << QList<int>{1, 2, 3, 6};
    }
    void filtros()
    {
        QFETCH(int, modo);
        QFETCH(std::function<void(TBrwPedidos &)>, filtro);
        QFETCH(QList<int>, chaves);
        QList<int> vistas;
        bool firmaOculta = false, vendedorOculto = true;
        Abre(modo, [&](TBrwPedidos &b) {
            filtro(b);
            vistas = Chaves(b);
            firmaOculta = Oculta(b, "DsFornecedor");
            vendedorOculto = Oculta(b, "DsRepresentante");
        });
        QCOMPARE(vistas, chaves);
        // A column is hidden exactly when the filter fixes its value, because each row would then
        // repeat it. With firm 2 chosen the filter is 2 and the firm's column must be hidden,
        // while the agent's stays.
        QCOMPARE(firmaOculta, m_dm->CdFornecedorFiltro != 0);
        QCOMPARE(vendedorOculto, m_dm->CdRepresentanteFiltro != 0);
        // Filtering must not raise a message, even when it leaves few rows.
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
    }

    void largura_representada_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<int>("caracteres");
        QTest::newRow("ursaleno") << "ursaleno" << 20;
        QTest::newRow("outra") << "ombriz" << 40;
    }
    // The firm's column is 20 characters wide for the key ursaleno, 40 for
    // the others.
    void largura_representada()
    {
        QFETCH(QString, sigla);
        QFETCH(int, caracteres);
        // Kept and put back before the comparison, since a failing check returns at once and would
        // leave the changed key to later tests.
        const QString antes = DMParametros->DsSigla;
        DMParametros->DsSigla = sigla;
        int largura = 0, caractere = 1;
        Abre(1, [&](TBrwPedidos &b) {
            largura = b.DBGrid1->columnWidth(b.vwPedidos->IndiceCampo(QStringLiteral("DsFornecedor")));
            caractere = b.DBGrid1->fontMetrics().averageCharWidth();
        });
        DMParametros->DsSigla = antes;
        // Two characters of margin are added to the width: with an average of 7 pixels, 20
        // characters give 22 * 7 = 154 and 40 give 294.
        QCOMPARE(largura, (caracteres + 2) * caractere);
    }

    // Entry 0 means no filter and passes 0, so "without priority" needs a value of its own, -1.
    // From entry 2 on, the value is the entry less one: entry 7 passes 6.
    void filtro_prioridade_passado()
    {
        // The list's entry becomes the value the procedure receives.
        const std::pair<int, int> casos[] = {{0, 0}, {1, -1}, {2, 1}, {3, 2}, {7, 6}};
        Abre(1, [&](TBrwPedidos &b) {
            for (const auto &[entrada, valor] : casos) {
                Escolhe(b.cbPrioridade, entrada);
                QCOMPARE(m_dm->InPrioridadeFiltro, valor);
            }
        });
    }

    void cores_prioridade()
    {
        // Priorities 1 to 6 have a colour; 0 and the first number past the range give an invalid
        // QColor, that is, no colour.
        const std::pair<int, QColor> cores[] = {
            {0, QColor()}, {1, QColor(Qt::red)}, {2, QColor(0x75, 0x70, 0xFF)}, {3, QColor(Qt::yellow)},
            {4, QColor(0, 0xFF, 0)}, {5, QColor(0xFF, 0xBB, 0)}, {6, QColor(0xFF, 0, 0xFF)}, {7, QColor()}};
        for (const auto &[p, cor] : cores)
            QCOMPARE(TBrwPedidos::CorPrioridade(p), cor);
        // The menu sets the current order's priority; the cell shows it.
        const std::pair<int, int> menu[] = {{0, 1}, {5, 6}, {6, 0}};  // "Vermelha", "Roxa", "Limpar"
        Abre(1, [&](TBrwPedidos &b) {
            // The priority cell has to lie within the viewport to be captured below, hence the
            // generous width.
            b.resize(1200, 500);
            for (const auto &[acao, valor] : menu) {
                // Made current again on each turn, because the menu acts on the current row.
                VaiPara(b, 1);
                b.Prioridades[acao]->trigger();
                // Read from the database and not from the grid, to prove that the action stored
                // the value. The next check proves that the same order is still current
                // afterwards.
                QCOMPARE(Valor(QStringLiteral("SELECT InPrioridade FROM Pedidos WHERE CdPedido = 1")), valor);
                QCOMPARE(b.vwPedidos->Valor(b.DBGrid1->LinhaAtual(), QStringLiteral("CdPedido")).toInt(), 1);
            }
            // The loop ended with the entry that clears the priority, so red is set once more for
            // the picture.
            VaiPara(b, 1);
            b.Prioridades[0]->trigger();
            // Another row current, so the selection does not hide the cell.
            VaiPara(b, 2);
            const int linha = b.vwPedidos->LocalizaChave({1});
            // The rectangle is in viewport coordinates, so it is the viewport that is captured and
            // not the whole grid, whose header would shift the rows. Reading the pixel at these
            // coordinates assumes a device pixel ratio of 1.
            const QRect r = b.DBGrid1->visualRect(b.vwPedidos->index(linha, b.vwPedidos->IndiceCampo(QStringLiteral("DsPrioridade"))));
            const QImage imagem = b.DBGrid1->viewport()->grab().toImage();
            QCOMPARE(QColor(imagem.pixel(r.center())), QColor(Qt::red));
        });
        // The priority filter's expected rows count order 1 among those without a priority.
        ExecutaVarios(QStringLiteral("UPDATE Pedidos SET InPrioridade = 0 WHERE CdPedido = 1"));
    }

    void cancelado_recusa_data()
    {
        // The action is the name of a method called through the meta-object without arguments. A
        // wrong name calls nothing, and the test then fails for want of the message.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("excluir") << 1 << "btnExcluirClick" << "Pedido cancelada(o), não é possível sua Exclusão !";
        QTest::newRow("fechar") << 0 << "btnFecharPropostaClick"
                                << "Proposta cancelada(o), não é possível seu Fechamento !";
        QTest::newRow("entregas") << 1 << "btnEntregasClick" << "Pedido cancelada(o), não é possível sua Alteração !";
    }
    void cancelado_recusa()
    {
        QFETCH(int, modo);
        QFETCH(QString, acao);
        QFETCH(QString, mensagem);
        Abre(modo, [&](TBrwPedidos &b) {
            // Cancelled orders are listed only under this status, so it is chosen before the row
            // is sought.
            Escolhe(b.cbStatus, 1);
            VaiPara(b, 4);
            QMetaObject::invokeMethod(&b, acao.toLatin1().constData());
            // After a refusal the browse must be usable again: its button enabled and its refresh
            // timer running, not left paused.
            QVERIFY(b.btnAlterar->isEnabled());
            QVERIFY(b.TimerAtivo());
        });
        // One message and no more, and the order is still there with its status unchanged.
        QCOMPARE(m_mensagens, QStringList{mensagem});
        QCOMPARE(Valor(QStringLiteral("SELECT InStatus FROM Pedidos WHERE CdPedido = 4")), 2);
    }

    void cancelado_alterar_consulta()
    {
        // Gives the window a text to show. It stays on order 4 afterwards, of which the other
        // tests look only at the status.
        ExecutaVarios(QStringLiteral("UPDATE Pedidos SET DsCancelamento = 'Cliente desistiu', CdMotivoCancelamento = 1"
                                     " WHERE CdPedido = 4"));
        TRoteiroPorClasse r;
        bool leitura = false, pausado = false;
        QString texto;
        r.Roteiros.insert(QStringLiteral("TCadCancelamentoPedido"), [&](QDialog &d) {
            auto &j = static_cast<TCadCancelamentoPedido &>(d);
            // Consultation only: the fields and OK are disabled, and the one way out is the cancel
            // button.
            leitura = !j.btnOK->isEnabled() && !j.DBEditCdMotivo->isEnabled() && !j.DBMemoDsCancelamento->isEnabled()
                && !j.DBDateDtCancelamento->isEnabled() && j.btnCancela->isEnabled();
            texto = j.DBMemoDsCancelamento->toPlainText();
            // The window's parent is the browse, whose timer must rest while another window is
            // open over it.
            pausado = !static_cast<TBrwPedidos *>(j.parentWidget())->TimerAtivo();
            j.btnCancela->click();
        });
        Abre(1, [&](TBrwPedidos &b) {
            Escolhe(b.cbStatus, 1);
            VaiPara(b, 4);
            b.DBGrid1->setFocus();
            // Enter on the grid is what opens the order here. The call comes back once the window
            // has closed, so the next check sees the timer running again.
            QTest::keyClick(b.DBGrid1, Qt::Key_Return);
            QVERIFY(b.TimerAtivo());
        }, &r);
        QCOMPARE(r.Abertas, (QStringList{"TBrwPedidos", "TCadCancelamentoPedido"}));
        QVERIFY(leitura);
        QVERIFY(pausado);
        QCOMPARE(texto, QStringLiteral("Cliente desistiu"));
        QCOMPARE(Valor(QStringLiteral("SELECT InStatus FROM Pedidos WHERE CdPedido = 4")), 2);
    }

    void vendedor_vinculado()
    {
        // Agent 3 is inactive: no line in the list, still the only orders seen.
        QSettings().setValue(QStringLiteral("BrwPedidos.CdRepresentante"), 1);
        // The remembered agent 1 is there to lose: the login's own agent must win, which leaves
        // order 3 alone.
        Login->CdRepresentante = 3;
        TDMPedidos dm;  // the module starts from the login's agent
        QList<int> vistas;
        bool habilitado = true, oculto = false;
        {
            // Abre is not used because it binds the browse to m_dm, built in init() for a login
            // without an agent. The module is declared outside this block, so its filter can be
            // read after the browse is gone.
            TBrwPedidos b(nullptr, dm);
            TRoteiroPorClasse r;
            r.Roteiros.insert(QStringLiteral("TBrwPedidos"), [&](QDialog &) {
                b.dtInicial->SetDate(D(1, 3));
                b.dtFinal->SetDate(D(31, 3));
                b.Atualiza();
                vistas = Chaves(b);
                habilitado = b.cbVendedor->isEnabled();
                oculto = Oculta(b, "DsRepresentante");
                b.done(0);
            });
            r.Roda([&] { return b.Executa(1, true); });
        }
        // Put back before the checks, as the login is shared by all tests.
        Login->CdRepresentante = 0;
        QCOMPARE(vistas, QList<int>{3});
        QVERIFY(!habilitado);
        QVERIFY(oculto);
        QCOMPARE(dm.CdRepresentanteFiltro, 3);
    }

    // The client box searches as typed, among the clients with orders the
    // login may see; a suggestion picked by keyboard filters the list.
    void cliente_buscado_data()
    {
        // The agent the login is bound to, with 0 for a login that sees all orders.
        QTest::addColumn<int>("vinculado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("sugestoes");
        QTest::addColumn<QList<int>>("pedidos");  // after the first suggestion is picked
        // Suggestions are expected by name, so "Cliente Dois" comes first and is the one picked;
        // client 2 has orders 2 and 6.
        QTest::newRow("livre") << 0 << "cli"
                               << QStringList{"Cliente Dois [2]", "Cliente Tres [3]", "Cliente Um [1]"} << QList<int>{2, 6};
        QTest::newRow("meio do nome, outra caixa") << 0 << "TRES" << QStringList{"Cliente Tres [3]"} << QList<int>{3};
        // No name contains a percent sign. Taken as an SQL wildcard it would suggest every client;
        // as text it suggests none, and the list stays unfiltered.
        QTest::newRow("curinga é texto") << 0 << "%" << QStringList{} << QList<int>{1, 2, 3, 6};
        // Agent 1 has orders for clients 1 and 2 only. Picking client 2 shows order 6 and not
        // order 2, which is agent 2's.
        QTest::newRow("vinculado ao 1") << 1 << "cli" << QStringList{"Cliente Dois [2]", "Cliente Um [1]"}
                                        << QList<int>{6};
        // The letter occurs in all three names, so only the binding to agent 3 can reduce the
        // suggestions to one.
        QTest::newRow("vinculado ao 3") << 3 << "e" << QStringList{"Cliente Tres [3]"} << QList<int>{3};
    }
    void cliente_buscado()
    {
        QFETCH(int, vinculado);
        QFETCH(QString, texto);
        QFETCH(QStringList, sugestoes);
        QFETCH(QList<int>, pedidos);
        Login->CdRepresentante = vinculado;
        // Replaces the module from init(), which was built before the login had this agent.
        m_dm = std::make_unique<TDMPedidos>();
        QStringList vistas;
        QList<int> filtrados;
        Abre(1, [&](TBrwPedidos &b) {
            // Reached by Tab, the chosen line is selected and typing replaces it.
            b.cbCliente->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(b.cbCliente->lineEdit(), texto);
            // Shows that typing replaced the selected line and was not added to it.
            QCOMPARE(b.cbCliente->lineEdit()->text(), texto);
            // The search is asked for directly, so the suggestions read next belong to the whole
            // text typed.
            b.cbCliente->BuscaAgora();
            auto *m = b.cbCliente->Sugestoes()->model();
            for (int i = 0; i < m->rowCount(); ++i)
                vistas << m->index(i, 0).data().toString();
            if (!vistas.isEmpty()) {
                // Waits for the popup, because the keys below are sent straight to it. Down moves
                // to the first line and Return picks it.
                QTRY_VERIFY(b.cbCliente->Sugestoes()->popup()->isVisible());
                QTest::keyClick(b.cbCliente->Sugestoes()->popup(), Qt::Key_Down);
                QTest::keyClick(b.cbCliente->Sugestoes()->popup(), Qt::Key_Return);
            }
            filtrados = Chaves(b);
        });
        Login->CdRepresentante = 0;
        QCOMPARE(vistas, sugestoes);
        QCOMPARE(filtrados, pedidos);
        // The expected code is cut from the first suggestion: "Cliente Dois [2]" gives "2]" after
        // the bracket, then "2" without its last character.
        QCOMPARE(m_dm->CdClienteFiltro, sugestoes.isEmpty() ? 0 : sugestoes.first().section(u'[', 1).chopped(1).toInt());
    }

    void cliente_lembrado_data()
    {
        QTest::addColumn<int>("firma");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("linha");
        // Firm 2 has orders for clients 3 and 2 only. A remembered client 1 would leave the list
        // empty, so it must fall back to no filter; client 3, in the next row, is kept.
        QTest::newRow("sem pedido da firma") << 2 << 1 << 0 << "[Todos]";
        QTest::newRow("com pedido da firma") << 2 << 3 << 3 << "Cliente Tres [3]";
    }
    void cliente_lembrado()
    {
        QFETCH(int, firma);
        QFETCH(int, cliente);
        QFETCH(int, filtro);
        QFETCH(QString, linha);
        // Written after init() cleared the settings and before Abre builds the browse that reads
        // them.
        QSettings().setValue(QStringLiteral("BrwPedidos.CdFornecedor"), firma);
        QSettings().setValue(QStringLiteral("BrwPedidos.CdCliente"), cliente);
        QString mostrada;
        Abre(1, [&](TBrwPedidos &b) { mostrada = b.cbCliente->currentText(); });
        QCOMPARE(m_dm->CdClienteFiltro, filtro);
        QCOMPARE(mostrada, linha);
    }

    void filtros_reiniciar()
    {
        // The choices agree with each other, as order 2 has firm 1, agent 2 and client 2, so none
        // is dropped as impossible when read back. The February dates differ from the March ones
        // Abre sets, which shows that the last values are the ones saved.
        Abre(1, [&](TBrwPedidos &b) {
            Escolhe(b.cbFornecedor, Linha(b.cbFornecedor, 1));
            Escolhe(b.cbVendedor, Linha(b.cbVendedor, 2));
            b.cbCliente->showPopup();
            b.cbCliente->hidePopup();
            Escolhe(b.cbCliente, Linha(b.cbCliente, 2));
            b.dtInicial->SetDate(D(2, 2));
            b.dtFinal->SetDate(D(27, 2));
            b.rbEntrega->click();
        });
        // A new module stands for the restart. Its filter is 0 at first, so what is found later
        // can only have come from the settings.
        m_dm = std::make_unique<TDMPedidos>();
        QCOMPARE(m_dm->CdFornecedorFiltro, 0);
        // Building the browse is enough to restore the filters; it is never shown here. The pairs
        // below copy the module's values, so they must come after this line.
        TBrwPedidos b(nullptr, *m_dm);
        const std::pair<int, int> campos[] = {{m_dm->CdFornecedorFiltro, 1},
                                              {m_dm->CdRepresentanteFiltro, 2},
                                              {m_dm->CdClienteFiltro, 2},
                                              {m_dm->CdObraFiltro, 0},
                                              {m_dm->InFiltroData, 1}};
        for (const auto &[lido, esperado] : campos)
            QCOMPARE(lido, esperado);
        QCOMPARE(b.dtInicial->GetDate(), D(2, 2));
        QCOMPARE(b.dtFinal->GetDate(), D(27, 2));
        QVERIFY(b.rbEntrega->isChecked());
    }

    void sem_chave_do_programa()
    {
        // Nothing is read or written before the login made the program's key.
        QSettings().clear();
        // Choosing a firm and closing the browse would normally save the filter; with the key
        // missing, the store must stay empty.
        Abre(1, [](TBrwPedidos &b) { Escolhe(b.cbFornecedor, Linha(b.cbFornecedor, 2)); });
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void relatorio_aberto()
    {
        // While an order print is open nothing else starts, the window stays
        // and its filters are not saved.
        TRoteiroPorClasse r;
        bool aberta = false;
        {
            // The print counts as open for as long as this object lives; the block ends it before
            // the checks.
            TRelatorioAberto impressao(QStringLiteral("TRelPedido"));
            Abre(1, [&](TBrwPedidos &b) {
                Escolhe(b.cbFornecedor, Linha(b.cbFornecedor, 2));
                b.btnIncluirClick();
                b.btnFechar->click();
                // Looked at right after the close button was clicked: the dialog must have neither
                // ended nor disappeared.
                aberta = b.result() == 0 && b.isVisible();
            }, &r);
        }
        QCOMPARE(r.Abertas, QStringList{"TBrwPedidos"});
        QVERIFY(aberta);
        // The list constructor repeats the text: the same refusal three times over the whole run,
        // and no other message.
        QCOMPARE(m_mensagens, QStringList(3, ImpressaoPedido::MsgRelatorioAberto));
        QVERIFY(!QSettings().contains(QStringLiteral("BrwPedidos.CdFornecedor")));
    }

    // ---- the cancellation window
    void cancelamento_nao()
    {
        // Answering no must stop before the window is built: the result is 0, nothing is opened
        // and order 1 keeps its status.
        m_resposta = false;
        TRoteiroPorClasse r;
        QCOMPARE(r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadCancelamentoPedido.Cancelar"), nullptr, {1}); }), 0);
        QVERIFY(r.Abertas.isEmpty());
        QCOMPARE(m_mensagens, QStringList{TCadCancelamentoPedido::MsgConfirma});
        QCOMPARE(Valor(QStringLiteral("SELECT InStatus FROM Pedidos WHERE CdPedido = 1")), 1);
    }

    void cancelamento_cancela()
    {
        TRoteiroPorClasse r;
        r.Roteiros.insert(QStringLiteral("TCadCancelamentoPedido"), [](QDialog &d) {
            auto &j = static_cast<TCadCancelamentoPedido &>(d);
            // The status is already 2 in the open record while the window is shown. Cancelling
            // must discard that together with the typed text, so the database is asked afterwards.
            QCOMPARE(DMPedidos->TabPedidos->FieldByName("InStatus").AsInteger(), 2);
            j.DBMemoDsCancelamento->setPlainText(QStringLiteral("não vale"));
            j.btnCancela->click();
        });
        QCOMPARE(r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadCancelamentoPedido.Cancelar"), nullptr, {1}); }), 0);
        QCOMPARE(r.Abertas, QStringList{"TCadCancelamentoPedido"});
        QCOMPARE(Valor(QStringLiteral("SELECT InStatus FROM Pedidos WHERE CdPedido = 1")), 1);
        // Counts 1 only if order 1 still has no cancellation text, so the memo's contents were not
        // stored.
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM Pedidos WHERE CdPedido = 1 AND DsCancelamento IS NULL")), 1);
    }

    void cancelamento_ok()
    {
        TRoteiroPorClasse r;
        QStringList depoisDoMotivo;
        r.Roteiros.insert(QStringLiteral("TCadCancelamentoPedido"), [&](QDialog &d) {
            auto &j = static_cast<TCadCancelamentoPedido &>(d);
            j.DBDateDtCancelamento->setFocus(Qt::TabFocusReason);
            // The digits are typed from the start of the field, day, month and year: 05042026 is
            // read back below as 5 April 2026.
            j.DBDateDtCancelamento->setCursorPosition(0);
            QTest::keyClicks(j.DBDateDtCancelamento, QStringLiteral("05042026"));
            QTest::keyClick(j.DBDateDtCancelamento, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), j.DBEditCdMotivo);
            // An unknown reason is refused with the focus kept on it.
            QTest::keyClicks(j.DBEditCdMotivo, QStringLiteral("99"));
            QTest::keyClick(j.DBEditCdMotivo, Qt::Key_Return);
            // Copied now, to show that the refusal came at this point and not later when OK was
            // pressed.
            depoisDoMotivo = m_mensagens;
            QCOMPARE(QApplication::focusWidget(), j.DBEditCdMotivo);
            // The refused code is still in the field; without selecting it, typing 1 would add to
            // the 99.
            j.DBEditCdMotivo->selectAll();
            QTest::keyClicks(j.DBEditCdMotivo, QStringLiteral("1"));
            QTest::keyClick(j.DBEditCdMotivo, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), j.DBMemoDsCancelamento);
            // The reason's description is looked at only after pending events have run.
            QCoreApplication::processEvents();
            QCOMPARE(j.DBEditDsMotivo->text(), QStringLiteral("Desistência"));
            QTest::keyClicks(j.DBMemoDsCancelamento, QStringLiteral("linha 1"));
            // In the memo Enter must break the line, where in the fields above it moved to the
            // next one. The stored text below holds both lines.
            QTest::keyClick(j.DBMemoDsCancelamento, Qt::Key_Return);
            QTest::keyClicks(j.DBMemoDsCancelamento, QStringLiteral("linha 2"));
            j.btnOK->click();
        });
        // Returns 1 when the cancellation is confirmed, against 0 when it is refused or abandoned.
        QCOMPARE(r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadCancelamentoPedido.Cancelar"), nullptr, {2}); }), 1);
        QCOMPARE(depoisDoMotivo, (QStringList{TCadCancelamentoPedido::MsgConfirma, QStringLiteral("Motivo não cadastrado(a) !")}));
        QSqlQuery q = Executa(QStringLiteral("SELECT InStatus, DtCancelamento, CdMotivoCancelamento, DsCancelamento"
                                             " FROM Pedidos WHERE CdPedido = 2"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toDate(), QDate(2026, 4, 5));
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toString(), QStringLiteral("linha 1\nlinha 2"));

        // Cancelled again: the window opens in edit with what was stored.
        QString memo;
        r.Roteiros.insert(QStringLiteral("TCadCancelamentoPedido"), [&](QDialog &d) {
            auto &j = static_cast<TCadCancelamentoPedido &>(d);
            memo = j.DBMemoDsCancelamento->toPlainText();
            QVERIFY(j.btnOK->isEnabled());
            j.btnCancela->click();
        });
        r.Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadCancelamentoPedido.Cancelar"), nullptr, {2}); });
        QCOMPARE(memo, QStringLiteral("linha 1\nlinha 2"));
        // Order 2 goes back to an open order because other tests expect it among March's rows and
        // among the orders of client 2.
        ExecutaVarios(QStringLiteral("UPDATE Pedidos SET InStatus = 1, DtCancelamento = NULL, CdMotivoCancelamento = NULL,"
                                     " DsCancelamento = NULL WHERE CdPedido = 2"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The class is declared in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestBrwPedidos)
#include "tst_BrwPedidos.moc"
