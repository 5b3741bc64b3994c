// The cash flow consultation on a real server and through its window: the
// matrix by day, week and month (6- and 54-day spans, a year's turn) and the
// summary by date, each against tables worked out by hand for one fixture;
// the nature, forecast and reconciliation choices; the documents behind a
// cell; the spreadsheet read back; the remembered date choice.

#include "Formatos.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "finance/UBrwMovimentoFinanceiro.h"
#include "finance/UCadMovimentoFinanceiro.h"
#include "finance/UCadTitulos.h"
#include "finance/UDamMovimentoFinanceiro.h"
#include "finance/UConFluxoCaixa.h"
#include "finance/UDamTitulos.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "report/UPlanilha.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/LeitorXlsx.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>

namespace {
// Saves a picture of the window as nome.png in the folder named by the environment variable; when
// that is unset or empty nothing is written, so an ordinary run leaves no files. A repeated name
// overwrites the earlier picture, as happens with each call of Documentos.
void Captura(QWidget &w, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + QStringLiteral(".png")));
}

// A masked date typed as the clerk types it.
void DigitaData(TDateEdt *e, const QDate &d)
{
    // Focus comes first, and the event loop gets a turn so that whatever the field does on entry
    // is over before the text is touched.
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Select and Backspace blank the old date under the mask, and the cursor goes back to 0 so
    // that the first digit lands in the first place of the day rather than where the last edit
    // ended.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    e->setCursorPosition(0);
    // Digits alone are typed, the separators being left to the mask: 3 January 2026 goes in as
    // "03012026". Return then ends the entry as it would for a person at the keyboard.
    QTest::keyClicks(e, d.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(e, Qt::Key_Return);
}

// The arguments run year, month, day, the reverse of the day-first dates in the expected tables:
// D(2025, 12, 29) is "29/12/2025" there.
QDate D(int a, int m, int d) { return QDate(a, m, d); }

// The grid as the clerk reads it: "Classe|Descrição|values..." per row.
QStringList Grade(TConFluxoCaixa &j)
{
    // Hidden columns are skipped, so places in the joined text follow what is on screen and not
    // the model's own column numbers. An empty cell still gives its separator, which is why a
    // section row reads "|ENTRADAS||||" in a grid of six columns.
    QStringList r;
    for (int l = 0; l < j.Modelo->rowCount(); ++l) {
        QStringList c;
        for (int k = 0; k < j.Modelo->columnCount(); ++k)
            if (!j.grdFluxo->isColumnHidden(k))
                c << j.Modelo->Texto(l, k);
        r << c.join(u'|');
    }
    return r;
}

// Skips the same hidden columns as Grade, so the n-th caption here belongs to the n-th field of
// each row there. The summary hides a column of the model, and comparing captions proves which
// ones remain.
QStringList Cabecalho(TConFluxoCaixa &j)
{
    QStringList c;
    for (int k = 0; k < j.Modelo->columnCount(); ++k)
        if (!j.grdFluxo->isColumnHidden(k))
            c << j.Modelo->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
    return c;
}

// One set of filter choices for Consulta. The tests fill it by position, as in {0, true, start,
// end}, so the order of the fields is part of its use: a new field belongs at the end, with a
// default that leaves existing cases unchanged.
struct TCaso {
    int Opcao = 0;     // 0 daily, 1 weekly, 2 monthly
    bool Resumo = false;
    QDate S, E;
    // An index of the nature combo box: with 0 the tables hold both entries and exits, with 1 just
    // the entries ("diario so creditos").
    int Natureza = 0;
    bool Previsoes = false;
    // 0 takes all movements, 1 the reconciled ones, 2 those not reconciled; the number indexes the
    // array of radio buttons in Consulta.
    int Conciliacao = 0;
};
} // namespace

// One set of rows is inserted in initTestCase and shared by the tests, whose expected figures
// assume exactly those rows. A test that inserts more, such as SemFilial or
// AberturaComBaixaPorMovimento, therefore deletes them again, and a change to the fixture means
// working out the tables anew.
class TestFluxoCaixa : public TTesteCadastros {
    Q_OBJECT
    QTemporaryDir m_pasta;

    // Fills the filter as the clerk does and presses "Atualizar".
    void Consulta(TConFluxoCaixa &j, const TCaso &c)
    {
        // Each filter value in the case is set on every call, because some tests consult several
        // times in one open window and the choices of the last consultation are still on screen.
        // Branch and class are not touched here, which CodigosDoFiltro uses to keep what it typed.
        DigitaData(j.edtDtInicial, c.S);
        DigitaData(j.edtDtFinal, c.E);
        // The order of the buttons is what gives Opcao its meaning, and the number is used as an
        // index without a check, so a case may hold 0, 1 or 2 and nothing else. The same goes for
        // Conciliacao below.
        QRadioButton *opcao[] = {j.rbDiario, j.rbSemanal, j.rbMensal};
        QTest::mouseClick(opcao[c.Opcao], Qt::LeftButton);
        QTest::mouseClick(c.Resumo ? j.rbResumo : j.rbDetalhado, Qt::LeftButton);
        QRadioButton *conc[] = {j.rbTodos, j.rbConciliados, j.rbNaoConciliados};
        QTest::mouseClick(conc[c.Conciliacao], Qt::LeftButton);
        // The combo box is walked with the arrow keys, as a user would, until the index is
        // reached. The loops end on that alone, so Natureza must be an index the box really has.
        j.cbNatureza->setFocus();
        while (j.cbNatureza->currentIndex() > c.Natureza)
            QTest::keyClick(j.cbNatureza, Qt::Key_Up);
        while (j.cbNatureza->currentIndex() < c.Natureza)
            QTest::keyClick(j.cbNatureza, Qt::Key_Down);
        // Space toggles the box, so it is pressed only when the present state differs from the
        // wanted one; an unconditional press would undo the choice at the second consultation in
        // the same window.
        if (j.cbxPrevisoes->isChecked() != c.Previsoes) {
            j.cbxPrevisoes->setFocus();
            QTest::keyClick(j.cbxPrevisoes, Qt::Key_Space);
        }
        j.btnAtualizar->setFocus();
        QTest::keyClick(j.btnAtualizar, Qt::Key_Return);
    }

    // The window open through its menu entry, handed to `roteiro`.
    void Abre(const std::function<void(TConFluxoCaixa &)> &roteiro)
    {
        // Set by the handler and checked at the end, because the checks in roteiro live inside a
        // callback: if the window did not open they would not run, and the test would pass without
        // having compared anything.
        bool rodou = false;
        // The handler is looked up by window name and receives the plain dialog, so the cast is
        // right only while the key and the class named in it agree.
        m_r->Janelas[QStringLiteral("TConFluxoCaixa")] = [&](QDialog &d) {
            auto &j = static_cast<TConFluxoCaixa &>(d);
            // A failed QCOMPARE inside roteiro returns from roteiro alone. Control comes back
            // here, the window is still closed by reject, and the caller goes on to whatever it
            // does after Abre, such as deleting its extra rows.
            roteiro(j);
            rodou = true;
            d.reject();
        };
        // The handler holds references to rodou and roteiro, which is sound because Roda has to
        // have run the window through to its end before the check on the next line can hold.
        m_r->Roda([] { return JanelasMenu::Abre(QStringLiteral("TConFluxoCaixa"), nullptr); });
        QVERIFY(rodou);
    }

    // Clicks a cell with the mouse and presses "Documentos"; the documents
    // listed, as "T<title>" or "M<movement>:<amount>".
    QStringList Documentos(TConFluxoCaixa &j, int linha, int coluna)
    {
        // Stays empty when the button opens no window, since the handler is what fills it. That is
        // how the tests recognise a cell that has no documents to show.
        QStringList docs;
        m_r->Janelas[QStringLiteral("TConDocumentosFluxo")] = [&](QDialog &d) {
            auto &w = static_cast<TConDocumentosFluxo &>(d);
            for (int l = 0; l < w.Modelo->rowCount(); ++l) {
                // A row stands for either a title or a movement: value 1 carries the title code
                // and value 2 the movement code. A missing title code converts to 0, so the row is
                // then named by its movement, as in "M1:500,00" against "T6:25,00".
                const bool titulo = w.Modelo->Linhas[l].value(1).toInt() > 0;
                docs << (titulo ? QStringLiteral("T") + w.Modelo->Linhas[l].value(1).toString()
                                : QStringLiteral("M") + w.Modelo->Linhas[l].value(2).toString()) +
                            u':' + w.Modelo->Texto(l, 7);
            }
            Captura(d, QStringLiteral("documentos_fluxo"));
            QTest::keyClick(w.grdDocumentos, Qt::Key_Escape);
        };
        const QModelIndex i = j.Modelo->index(linha, coluna);
        // The cell must be in view before its rectangle is asked for. For a column scrolled out of
        // sight, such as the later days, the centre would lie outside the viewport and the click
        // would miss the cell.
        j.grdFluxo->scrollTo(i);
        QTest::mouseClick(j.grdFluxo->viewport(), Qt::LeftButton, {}, j.grdFluxo->visualRect(i).center());
        // The button works on the cell just clicked, so the two clicks cannot change places.
        QTest::mouseClick(j.btnDocumentos, Qt::LeftButton);
        return docs;
    }

    // Finds a row of the result by its order number and, if one is given, its class. The tests use
    // 0 for the opening balance, 2 for entry classes, 3 for total entries, 5 for exit classes and
    // 8 for the final balance. A null class matches whatever class the row has; -1 means no such
    // row.
    static int LinhaDe(TConFluxoCaixa &j, const QString &classe, int ordem)
    {
        // The index found in Resultado.Linhas is used by the callers as a row of the grid model,
        // so the two must keep the same order.
        for (int l = 0; l < j.Resultado.Linhas.size(); ++l)
            if (j.Resultado.Linhas[l].NrOrdem == ordem &&
                (classe.isNull() || j.Resultado.Linhas[l].CdClasse.toString() == classe))
                return l;
        return -1;
    }

private slots:
    void initTestCase()
    {
        Inicia(QStringLiteral("fluxo"), [] { RegistraFluxoCaixa(); });
        QVERIFY(m_pasta.isValid());
        // Titles: "T<n>" documents; the balance is kept by the server from
        // the settlements.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('01', 'Matriz', 0), ('02', 'Loja', 0), ('09', 'Oculta', 1);"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InTipo) VALUES (1, 'Cliente Um Ltda', 'Um', 0),"
            " (2, 'Cliente Dois', 'Dois', 1);"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma Um SA', 'Firma');"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1.01', 'Vendas', 'C', 'A'),"
            " ('1.02', 'Servicos', 'C', 'A'), ('2.01', 'Compras', 'D', 'A'), ('2.02', 'Impostos', 'D', 'A');"));
        // One title of the fixture. An empty prorrog means the due date was not put off, a null
        // classe is stored as SQL NULL, and previsao 1 marks a forecast, which counts only when
        // forecasts are asked for.
        struct TTit {
            int cd;
            const char *nat;
            int parte;
            const char *classe;
            const char *valor;
            QDate venc, prorrog;
            const char *filial;
            int previsao;
        };
        // Several titles are here to be left out or moved. 9 belongs to client 2 and 10 to branch
        // 09, both of InTipo 1, and appear in no table; 8 is a forecast; 11 and 17 are settled in
        // full; 16 falls due on 29/12 but is put off to 05/01, the date that the tables use.
        const TTit titulos[] = {
            {1, "C", 1, "1.01", "100.00", D(2025, 12, 29), {}, "01", 0},
            {2, "C", 1, "1.01", "50.00", D(2025, 12, 31), {}, "01", 0},
            {3, "C", 1, "1.02", "30.00", D(2026, 1, 2), {}, "01", 0},
            {4, "C", 1, "1.01", "200.00", D(2026, 1, 15), {}, "01", 0},
            {5, "C", 1, "1.01", "70.00", D(2025, 12, 20), {}, "01", 0},
            {6, "C", 1, "1.01", "40.00", D(2025, 12, 30), {}, "01", 0},
            {7, "C", 1, nullptr, "10.00", D(2025, 12, 30), {}, "01", 0},
            {8, "C", 1, "1.01", "999.00", D(2025, 12, 30), {}, "01", 1},
            {9, "C", 2, "1.01", "500.00", D(2025, 12, 30), {}, "01", 0},
            {10, "C", 1, "1.01", "300.00", D(2025, 12, 30), {}, "09", 0},
            {11, "C", 1, "1.01", "80.00", D(2025, 12, 31), {}, "01", 0},
            {12, "D", 1, "2.01", "120.00", D(2025, 12, 30), {}, "01", 0},
            {13, "D", 1, "2.02", "45.00", D(2026, 1, 3), {}, "01", 0},
            {14, "D", 1, "2.01", "33.00", D(2025, 12, 15), {}, "01", 0},
            {15, "C", 1, "1.01", "60.00", D(2026, 2, 20), {}, "01", 0},
            {16, "C", 1, "1.01", "25.00", D(2025, 12, 29), D(2026, 1, 5), "01", 0},
            {17, "C", 1, "1.02", "20.00", D(2025, 11, 1), {}, "01", 0},
            {18, "D", 1, "2.02", "10.00", D(2026, 1, 2), {}, "02", 0},
        };
        for (const TTit &t : titulos) {
            // The nature decides which column receives parte: the supplier for a payable, the
            // client for a receivable. The other column is not named in the statement.
            const bool pagar = QLatin1String(t.nat) == QLatin1String("D");
            // VlSaldo starts equal to VlTitulo, both bound to the same value, and falls when the
            // settlements are inserted below. DtProrrogacao is filled for every title, with the
            // due date when there is no extension. Amounts travel as decimal text, without passing
            // through a double.
            Executa(QStringLiteral("INSERT INTO Titulos (CdTitulo, InNatureza, %1, NrDocumento, DtEmissao, DtVencimento,"
                                   " DtProrrogacao, VlTitulo, VlSaldo, InPrevisao, InFormaPagamento, CdFilial, CdClasse,"
                                   " DsAgrupador) VALUES (:cd, :n, :p, 'D' || :cd, :e, :v, :pr, :vl, :vl, :prev, 0, :f, :c, '1')")
                        .arg(pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente")),
                    {{QStringLiteral("cd"), t.cd},
                     {QStringLiteral("n"), QString::fromLatin1(t.nat)},
                     {QStringLiteral("p"), t.parte},
                     {QStringLiteral("e"), QDateTime(D(2025, 10, 1), QTime(0, 0))},
                     {QStringLiteral("v"), QDateTime(t.venc, QTime(0, 0))},
                     {QStringLiteral("pr"), QDateTime(t.prorrog.isValid() ? t.prorrog : t.venc, QTime(0, 0))},
                     {QStringLiteral("vl"), QString::fromLatin1(t.valor)},
                     {QStringLiteral("prev"), t.previsao},
                     {QStringLiteral("f"), QString::fromLatin1(t.filial)},
                     {QStringLiteral("c"), t.classe ? QVariant(QString::fromLatin1(t.classe)) : QVariant()}});
        }
        // Movements: 1 reconciled entry, 2 an exit dated inside the period,
        // 3 an entry without a class that settled titles 6 (part) and 17,
        // 5 an entry after most periods.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, DtEmissao, DtVencimento, VlMovimento, InNatureza,"
            " CdFilial, DsObservacoes, DsFavorecido, CdClasse, DtConciliacao) VALUES"
            " (1, 'MV1', '2025-12-11', '2025-12-10', 500, 'E', '01', 'Aporte', 'Socio', '1.02', '2025-12-12'),"
            " (2, 'MV2', '2026-01-02', '2025-12-30', 200, 'S', '01', 'Aluguel', 'Imobiliaria', '2.01', NULL),"
            " (3, 'MV3', '2025-12-30', '2025-12-30', 35, 'E', '01', 'Deposito', 'Cliente', NULL, NULL),"
            " (5, 'MV5', '2026-03-01', '2026-03-01', 1000, 'E', '01', 'Venda', 'Cliente', '1.01', NULL);"
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlAcrescimo, VlDesconto, CdMovtoFinanceiro) VALUES"
            " (6, 1, '2025-12-30', 15, 0, 0, 3), (17, 1, '2025-12-30', 20, 0, 0, 3), (11, 1, '2025-12-31', 80, 0, 0, NULL);"));
        // Title 6 was inserted with 40,00 open and settled by 15,00, so 25,00 must remain. The
        // tables depend on balances reduced in this way, and checking one here shows a fault in
        // the set-up before it turns up as wrong cells in many tests.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 6")).toString().toDouble(), 25.0);
        // The spreadsheet is written to this temporary folder, where Planilha looks for it, and
        // disappears with it when the test object is destroyed.
        DMParametros->DsPastaDocumentos = m_pasta.path();
        // Planilha expects this same text back as the number format of a cell, so the two have to
        // be changed together.
        DMParametros->FormatoValor = QStringLiteral("#,##0.00");
    }
    void cleanupTestCase() { Termina(); }
    // Qt Test calls this before each row of a data-driven test too. Several tests compare the
    // entire message list, so they count on no message being left over from the one before.
    void init() { m_r->Limpa(); }

    // The matrix, by hand: rows "class|description|Saldo Anterior|Saldo
    // Atraso|periods...".
    void Matriz_data()
    {
        // QFETCH in Matriz finds these columns at run time by name and type, so a change here has
        // to be made there as well; the compiler does not notice a mismatch.
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QDate>("s");
        QTest::addColumn<QDate>("e");
        QTest::addColumn<int>("natureza");
        // Just the period captions; the four fixed ones are added in Matriz. In these cases a
        // month carries its year when the period crosses into another one, "Mes 12/25" and "Mes
        // 1/26", and is plain "Mes 1" when it does not.
        QTest::addColumn<QStringList>("colunas");
        // In every table the final balance of a period opens the next: 335,00 + 100,00 = 435,00 on
        // 29/12, then 435,00 - 85,00 = 350,00 on 30/12. The first period opens with "Saldo
        // Anterior" alone; the 37,00 in "Saldo Atraso" is shown but not carried forward.
        QTest::addColumn<QStringList>("linhas");
        // Six days over the year's turn: overdue titles in "Saldo Atraso",
        // every movement in "Saldo Anterior", the classless movement under
        // the larger class of the titles it settled (1.02).
        QTest::newRow("diario 6 dias, virada do ano")
            << 0 << D(2025, 12, 29) << D(2026, 1, 3) << 0
            << QStringList{"Dia 29/12/25", "Dia 30/12/25", "Dia 31/12/25", "Dia 01/01/26", "Dia 02/01/26", "Dia 03/01/26"}
            << QStringList{
                   "|SALDO INICIAL|0,00|0,00|335,00|435,00|350,00|400,00|400,00|420,00",
                   "|ENTRADAS||||||||",
                   "0|<Sem Classe>|0,00|0,00|0,00|10,00|0,00|0,00|0,00|0,00",
                   "1.01|Vendas|0,00|70,00|100,00|25,00|50,00|0,00|0,00|0,00",
                   "1.02|Servicos|535,00|0,00|0,00|0,00|0,00|0,00|30,00|0,00",
                   "|TOTAL DE ENTRADAS|535,00|70,00|100,00|35,00|50,00|0,00|30,00|0,00",
                   "|SAIDAS||||||||",
                   "2.01|Compras|200,00|33,00|0,00|120,00|0,00|0,00|0,00|0,00",
                   "2.02|Impostos|0,00|0,00|0,00|0,00|0,00|0,00|10,00|45,00",
                   "|TOTAL DE SAIDAS|200,00|33,00|0,00|120,00|0,00|0,00|10,00|45,00",
                   "|SALDO OPERACIONAL|335,00|37,00|100,00|-85,00|50,00|0,00|20,00|-45,00",
                   "|SALDO FINAL|335,00|37,00|435,00|350,00|400,00|400,00|420,00|375,00"};
        // Without the exits the opening is 500,00 of movement 1 plus 35,00 of movement 3, 535,00,
        // and each day adds its receivables: 635,00, 670,00, 720,00, 720,00, 750,00. The exit
        // section keeps its heading and a total of zeros but has no class rows.
        QTest::newRow("diario so creditos")
            << 0 << D(2025, 12, 29) << D(2026, 1, 3) << 1
            << QStringList{"Dia 29/12/25", "Dia 30/12/25", "Dia 31/12/25", "Dia 01/01/26", "Dia 02/01/26", "Dia 03/01/26"}
            << QStringList{
                   "|SALDO INICIAL|0,00|0,00|535,00|635,00|670,00|720,00|720,00|750,00",
                   "|ENTRADAS||||||||",
                   "0|<Sem Classe>|0,00|0,00|0,00|10,00|0,00|0,00|0,00|0,00",
                   "1.01|Vendas|0,00|70,00|100,00|25,00|50,00|0,00|0,00|0,00",
                   "1.02|Servicos|535,00|0,00|0,00|0,00|0,00|0,00|30,00|0,00",
                   "|TOTAL DE ENTRADAS|535,00|70,00|100,00|35,00|50,00|0,00|30,00|0,00",
                   "|SAIDAS||||||||",
                   "|TOTAL DE SAIDAS|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
                   "|SALDO OPERACIONAL|535,00|70,00|100,00|35,00|50,00|0,00|30,00|0,00",
                   "|SALDO FINAL|535,00|70,00|635,00|670,00|720,00|720,00|750,00|750,00"};
        // Thursday to Wednesday: the Thursday's week from its Monday, and
        // the days after it in a second week cut at the end.
        QTest::newRow("semanal 6 dias")
            << 1 << D(2026, 1, 1) << D(2026, 1, 7) << 0 << QStringList{"Sem. 1 (29 a 04)", "Sem. 2 (05 a 11)"}
            << QStringList{"|SALDO INICIAL|0,00|0,00|335,00|375,00",
                           "|ENTRADAS||||",
                           "0|<Sem Classe>|0,00|0,00|10,00|0,00",
                           "1.01|Vendas|0,00|70,00|175,00|25,00",
                           "1.02|Servicos|535,00|0,00|30,00|0,00",
                           "|TOTAL DE ENTRADAS|535,00|70,00|215,00|25,00",
                           "|SAIDAS||||",
                           "2.01|Compras|200,00|33,00|120,00|0,00",
                           "2.02|Impostos|0,00|0,00|55,00|0,00",
                           "|TOTAL DE SAIDAS|200,00|33,00|175,00|0,00",
                           "|SALDO OPERACIONAL|335,00|37,00|40,00|25,00",
                           "|SALDO FINAL|335,00|37,00|375,00|400,00"};
        // 15/01 to 10/03 of a year that is not a leap year (54 days): the
        // rest of January, February, and 01/03 to 10/03.
        QTest::newRow("mensal 54 dias")
            << 2 << D(2026, 1, 15) << D(2026, 3, 10) << 0 << QStringList{"Mes 1", "Mes 2", "Mes 3"}
            << QStringList{"|SALDO INICIAL|0,00|0,00|1.335,00|1.535,00|1.595,00",
                           "|ENTRADAS|||||",
                           "0|<Sem Classe>|0,00|10,00|0,00|0,00|0,00",
                           "1.01|Vendas|1.000,00|270,00|200,00|60,00|0,00",
                           "1.02|Servicos|535,00|30,00|0,00|0,00|0,00",
                           "|TOTAL DE ENTRADAS|1.535,00|310,00|200,00|60,00|0,00",
                           "|SAIDAS|||||",
                           "2.01|Compras|200,00|153,00|0,00|0,00|0,00",
                           "2.02|Impostos|0,00|55,00|0,00|0,00|0,00",
                           "|TOTAL DE SAIDAS|200,00|208,00|0,00|0,00|0,00",
                           "|SALDO OPERACIONAL|1.335,00|102,00|200,00|60,00|0,00",
                           "|SALDO FINAL|1.335,00|102,00|1.535,00|1.595,00|1.595,00"};
        // Title 5 falls due on 20/12, the first day of the period, so it is not overdue and counts
        // in December: 70,00 + 100,00 + 25,00 + 50,00 = 245,00. Title 14, due on 15/12, is
        // overdue, and title 4, due on 15/01, lies past the end. January brings 55,00 in and 55,00
        // out, so the balance stays at 470,00.
        QTest::newRow("mensal na virada do ano")
            << 2 << D(2025, 12, 20) << D(2026, 1, 10) << 0 << QStringList{"Mes 12/25", "Mes 1/26"}
            << QStringList{"|SALDO INICIAL|0,00|0,00|335,00|470,00",
                           "|ENTRADAS||||",
                           "0|<Sem Classe>|0,00|0,00|10,00|0,00",
                           "1.01|Vendas|0,00|0,00|245,00|25,00",
                           "1.02|Servicos|535,00|0,00|0,00|30,00",
                           "|TOTAL DE ENTRADAS|535,00|0,00|255,00|55,00",
                           "|SAIDAS||||",
                           "2.01|Compras|200,00|33,00|120,00|0,00",
                           "2.02|Impostos|0,00|0,00|0,00|55,00",
                           "|TOTAL DE SAIDAS|200,00|33,00|120,00|55,00",
                           "|SALDO OPERACIONAL|335,00|-33,00|135,00|0,00",
                           "|SALDO FINAL|335,00|-33,00|470,00|470,00"};
    }
    void Matriz()
    {
        QFETCH(int, opcao);
        QFETCH(QDate, s);
        QFETCH(QDate, e);
        QFETCH(int, natureza);
        QFETCH(QStringList, colunas);
        QFETCH(QStringList, linhas);
        Abre([&](TConFluxoCaixa &j) {
            // Forecasts and reconciliation keep their defaults, no forecasts and all movements,
            // and the expected tables are worked out on that basis.
            Consulta(j, {opcao, false, s, e, natureza});
            // Captions are compared before the figures, so a period cut at the wrong day shows up
            // as a wrong heading first and not as a puzzling difference in amounts.
            QCOMPARE(Cabecalho(j), QStringList({"Classe", "Descrição", "Saldo Anterior", "Saldo Atraso"}) + colunas);
            QCOMPARE(Grade(j), linhas);
            // A refused period or filter is reported by message, so an empty list confirms that
            // the consultation ran without complaint.
            QVERIFY(m_r->Mensagens.isEmpty());
            if (opcao == 0 && natureza == 0)
                Captura(j, QStringLiteral("fluxo_detalhado"));
        });
    }

    // The summary by date: "date|entradas|saidas|operacional|saldo".
    void Resumo_data()
    {
        // The period is the same in all rows, 29/12/2025 to 03/01/2026, and is fixed in Resumo;
        // the cases differ in reconciliation and forecasts alone.
        QTest::addColumn<int>("conciliacao");
        QTest::addColumn<bool>("previsoes");
        QTest::addColumn<QStringList>("linhas");
        // The balance brought forward is the money moved before the start
        // (movement 1) and the settled part of earlier titles (none here);
        // the days after are the open titles; movements inside the period
        // add nothing.
        QTest::newRow("todos") << 0 << false
                               << QStringList{"28/12/2025|||500,00|500,00", "29/12/2025|100,00|0,00|100,00|600,00",
                                              "30/12/2025|35,00|120,00|-85,00|515,00", "31/12/2025|50,00|0,00|50,00|565,00",
                                              "02/01/2026|30,00|10,00|20,00|585,00", "03/01/2026|0,00|45,00|-45,00|540,00"};
        // Movement 1 is reconciled, so its 500,00 leaves the opening balance. The open titles are
        // not affected by the choice: the daily figures stay as they are and every running balance
        // is 500,00 lower, ending at 40,00 instead of 540,00.
        QTest::newRow("nao conciliados") << 2 << false
                                         << QStringList{"28/12/2025|||0,00|0,00", "29/12/2025|100,00|0,00|100,00|100,00",
                                                        "30/12/2025|35,00|120,00|-85,00|15,00",
                                                        "31/12/2025|50,00|0,00|50,00|65,00",
                                                        "02/01/2026|30,00|10,00|20,00|85,00",
                                                        "03/01/2026|0,00|45,00|-45,00|40,00"};
        // Forecast title 8 adds 999,00 to 30/12: 25,00 + 10,00 + 999,00 = 1.034,00, less 120,00 of
        // exits gives 914,00, and 600,00 + 914,00 = 1.514,00. The difference of 999,00 stays in
        // each later balance.
        QTest::newRow("com previsoes") << 0 << true
                                       << QStringList{"28/12/2025|||500,00|500,00", "29/12/2025|100,00|0,00|100,00|600,00",
                                                      "30/12/2025|1.034,00|120,00|914,00|1.514,00",
                                                      "31/12/2025|50,00|0,00|50,00|1.564,00",
                                                      "02/01/2026|30,00|10,00|20,00|1.584,00",
                                                      "03/01/2026|0,00|45,00|-45,00|1.539,00"};
    }
    void Resumo()
    {
        QFETCH(int, conciliacao);
        QFETCH(bool, previsoes);
        QFETCH(QStringList, linhas);
        Abre([&](TConFluxoCaixa &j) {
            TCaso c{0, true, D(2025, 12, 29), D(2026, 1, 3)};
            c.Conciliacao = conciliacao;
            c.Previsoes = previsoes;
            Consulta(j, c);
            // The outer parentheses are needed because the preprocessor does not treat braces as
            // grouping: without them each comma in the list would start a new argument of
            // QCOMPARE.
            QCOMPARE(Cabecalho(j), (QStringList{"Data", "Entradas", "Saídas", "Operacional", "Saldo Acum."}));
            // The opening balance is dated the day before the start, and 01/01 has no row because
            // nothing falls due then; the daily matrix shows that day as a column of zeros. The
            // matrix also opens at 335,00 and not 500,00, since it counts movements 2 and 3, dated
            // inside the period.
            QCOMPARE(Grade(j), linhas);
            // The caption of the opening row is not among the visible columns of the summary, so
            // Grade cannot show it and it is read from the result itself.
            QCOMPARE(j.Resultado.Linhas.first().DsClasse, QStringLiteral("SALDO ANTERIOR"));
            if (conciliacao == 0 && !previsoes)
                Captura(j, QStringLiteral("fluxo_resumo"));
        });
    }

    // The documents behind a cell are the ones its figure sums.
    void DocumentosDaCelula()
    {
        Abre([&](TConFluxoCaixa &j) {
            Consulta(j, {0, false, D(2025, 12, 29), D(2026, 1, 3)});
            // Rows are looked up by class and order number, not written as fixed positions, so the
            // checks survive a change in the number of class rows above them.
            const int vendas = LinhaDe(j, QStringLiteral("1.01"), 2), servicos = LinhaDe(j, QStringLiteral("1.02"), 2),
                      compras = LinhaDe(j, QStringLiteral("2.01"), 5);
            // A row that was not found would be -1 and give an invalid index to click on, so the
            // search is settled before any cell is used.
            QVERIFY(vendas >= 0 && servicos >= 0 && compras >= 0);
            // Columns: 0 Classe, 1 Descrição, 2 Saldo Anterior, 3 Saldo Atraso, 4.. days.
            QCOMPARE(Documentos(j, vendas, 5), QStringList{"T6:25,00"});
            QCOMPARE(Documentos(j, vendas, 4), QStringList{"T1:100,00"});
            QCOMPARE(Documentos(j, vendas, 3), QStringList{"T5:70,00"});
            // The two movements make up the cell: 500,00 + 35,00 = 535,00. Movement 3 has no class
            // of its own and must be found from the row that its amount was counted in.
            QCOMPARE(Documentos(j, servicos, 2), (QStringList{"M1:500,00", "M3:35,00"}));
            QCOMPARE(Documentos(j, servicos, 8), QStringList{"T3:30,00"});
            QCOMPARE(Documentos(j, compras, 5), QStringList{"T12:120,00"});
            QCOMPARE(Documentos(j, compras, 2), QStringList{"M2:200,00"});
            // Every document of the row from its caption.
            QCOMPARE(Documentos(j, compras, 1), (QStringList{"T14:33,00", "T12:120,00", "M2:200,00"}));
            // The balance and total rows choose nothing: no window opens.
            QCOMPARE(Documentos(j, LinhaDe(j, QString(), 0), 4), QStringList());
            // Order 3 is the row of total entries. Its cell holds an amount, 100,00 on 29/12, but
            // the amount is a sum over classes and leads to no list of its own.
            QCOMPARE(Documentos(j, LinhaDe(j, QString(), 3), 4), QStringList());
            // An empty list could also come from a window that opened with no rows, so the
            // selection itself is checked: after the click on the total row it must not be valid.
            QVERIFY(!j.SelecaoDocumentos.Valida());
        });
        Abre([&](TConFluxoCaixa &j) {
            Consulta(j, {2, false, D(2026, 1, 15), D(2026, 3, 10)});
            // February of the monthly matrix: its own bounds.
            QCOMPARE(Documentos(j, LinhaDe(j, QStringLiteral("1.01"), 2), 5), QStringList{"T15:60,00"});
            // The cell is 270,00 = 70,00 + 100,00 + 25,00 + 50,00 + 25,00. The order follows the
            // date after extension: title 16, first due on 29/12 like title 1, comes last because
            // it was put off to 05/01.
            QCOMPARE(Documentos(j, LinhaDe(j, QStringLiteral("1.01"), 2), 3),
                     (QStringList{"T5:70,00", "T1:100,00", "T6:25,00", "T2:50,00", "T16:25,00"}));
        });
        Abre([&](TConFluxoCaixa &j) {
            // In the summary the numbers passed to Documentos are still model columns, hidden one
            // included: 2 is "Entradas" and 4 is "Operacional", although they stand second and
            // fourth on screen. Row 0 is the opening balance, so 30/12 is row 2.
            Consulta(j, {0, true, D(2025, 12, 29), D(2026, 1, 3)});
            // Row 30/12: "Entradas" the receivables of that day, "Operacional" both.
            QCOMPARE(Documentos(j, 2, 2), (QStringList{"T6:25,00", "T7:10,00"}));
            // "Operacional" for the day is 35,00 - 120,00 = -85,00, and the list shows the
            // documents of both sides with their amounts unsigned, the payable first.
            QCOMPARE(Documentos(j, 2, 4), (QStringList{"T12:120,00", "T6:25,00", "T7:10,00"}));
            // The opening row has no entries of its own, so there is nothing to list.
            QCOMPARE(Documentos(j, 0, 2), QStringList());
        });
    }

    // From the documents a title opens in its edit window, a movement in
    // the movement window's entry.
    void AbreDocumento()
    {
        QStringList abertos;
        // The movement window is opened through its menu entry, which has to be registered first;
        // initTestCase registers just the cash flow.
        RegistraMovimentoFinanceiro();
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &d) {
            auto &cad = static_cast<TCadMovimentoFinanceiro &>(d);
            abertos << QStringLiteral("movimento %1").arg(cad.DM.CdMovtoAtual);
            // Both edit windows are left by their cancel button, so opening a document changes
            // nothing in the rows that later tests rely on.
            QTest::mouseClick(cad.btnCancela, Qt::LeftButton);
        };
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &d) {
            auto &cad = static_cast<TCadTitulos &>(d);
            abertos << d.windowTitle() + QStringLiteral(" %1").arg(cad.DM.CdTituloAtual);
            QTest::mouseClick(cad.btnCancela, Qt::LeftButton);
        };
        // Replaces the documents handler for one run: it presses "Visualizar" on the row that is
        // current when the list opens, then closes the list. The edit window runs nested inside
        // that key press, so its handler has added to abertos before Escape is sent.
        const auto visualiza = [&](TConFluxoCaixa &j, int linha, int coluna) {
            m_r->Janelas[QStringLiteral("TConDocumentosFluxo")] = [&](QDialog &d) {
                auto &w = static_cast<TConDocumentosFluxo &>(d);
                w.btnVisualizar->setFocus();
                QTest::keyClick(w.btnVisualizar, Qt::Key_Space);
                QTest::keyClick(w.grdDocumentos, Qt::Key_Escape);
            };
            const QModelIndex i = j.Modelo->index(linha, coluna);
            QTest::mouseClick(j.grdFluxo->viewport(), Qt::LeftButton, {}, j.grdFluxo->visualRect(i).center());
            // The list is opened here by a double click on the cell, the other way in besides the
            // "Documentos" button that the helper of that name uses.
            QTest::mouseDClick(j.grdFluxo->viewport(), Qt::LeftButton, {}, j.grdFluxo->visualRect(i).center());
        };
        Abre([&](TConFluxoCaixa &j) {
            Consulta(j, {0, false, D(2025, 12, 29), D(2026, 1, 3)});
            visualiza(j, LinhaDe(j, QStringLiteral("2.01"), 5), 5);
            // The cell holds movements 1 and 3. No row is chosen in the list, so the expected
            // "movimento 1" also shows that the list opens on its first row.
            visualiza(j, LinhaDe(j, QStringLiteral("1.02"), 2), 2);
        });
        // The caption is part of the check: title 12 is a payable, and the window must have opened
        // in that form and on that code.
        QCOMPARE(abertos, (QStringList{"Cadastro do Título - a Pagar 12", "movimento 1"}));
    }

    // "Excel" writes the grid through the sheet model; read back.
    void Planilha()
    {
        Abre([&](TConFluxoCaixa &j) {
            Consulta(j, {0, false, D(2025, 12, 29), D(2026, 1, 3)});
            QTest::mouseClick(j.btnExcel, Qt::LeftButton);
            const QString arquivo = QDir(m_pasta.path()).filePath(QStringLiteral("fluxo.xlsx"));
            // The whole list is compared, so the export has to give this one message and no other.
            // The path is turned to native separators because that is how the message shows it.
            QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(arquivo)});
            TLeitorXlsx x(arquivo);
            QCOMPARE(x.Texto(QStringLiteral("A1")), QStringLiteral("Consulta Fluxo de Caixa"));
            QCOMPARE(x.Texto(QStringLiteral("A2")), QStringLiteral("Período: 29/12/25 até 03/01/26"));
            QCOMPARE(x.Texto(QStringLiteral("A4")), QStringLiteral("Classe"));
            QCOMPARE(x.Texto(QStringLiteral("C4")), QStringLiteral("Saldo Anterior"));
            // Four fixed columns fill A to D and the six days E to J, so J is the last day, 03/01.
            QCOMPARE(x.Texto(QStringLiteral("J4")), QStringLiteral("Dia 03/01/26"));
            // Row 5 "SALDO INICIAL", row 16 "SALDO FINAL".
            QCOMPARE(x.Texto(QStringLiteral("B5")), QStringLiteral("SALDO INICIAL"));
            // Captions are on sheet row 4, so grid row n is sheet row n + 5, and E is the first
            // day. E5 is then the opening balance of 29/12, read as a number and not as formatted
            // text.
            QCOMPARE(x.Numero(QStringLiteral("E5")), 335.0);
            QCOMPARE(x.Texto(QStringLiteral("B16")), QStringLiteral("SALDO FINAL"));
            QCOMPARE(x.Numero(QStringLiteral("J16")), 375.0);
            QCOMPARE(x.Texto(QStringLiteral("A8")), QStringLiteral("1.01"));
            QCOMPARE(x.Numero(QStringLiteral("D8")), 70.0);
            // Row 15 is "SALDO OPERACIONAL" and F the second day, 30/12: 35,00 - 120,00 = -85,00.
            // It checks that a negative amount keeps its sign in the file.
            QCOMPARE(x.Numero(QStringLiteral("F15")), -85.0);
            // Balance rows are bold and class rows are not; B8 is the description of class 1.01.
            // Testing one of each keeps a sheet that is bold throughout from passing.
            QVERIFY(x.Estilo(QStringLiteral("B16")).Negrito);
            QVERIFY(!x.Estilo(QStringLiteral("B8")).Negrito);
            QCOMPARE(x.Estilo(QStringLiteral("E5")).Formato, QStringLiteral("#,##0.00"));
            QVERIFY(!x.Existe(QStringLiteral("C6")));  // "ENTRADAS" has no values
        });
    }

    // The movement date choice is shared with the movement report filter.
    void EscolhaDaData()
    {
        // Stored before the window opens, because the window takes its starting choice from here.
        QSettings().setValue(QStringLiteral("SelMovimentoFinanceiro.FiltroData"), 1);
        Abre([&](TConFluxoCaixa &j) {
            QCOMPARE(j.cbMovtoFin->currentIndex(), 1);
            j.cbMovtoFin->setFocus();
            QTest::keyClick(j.cbMovtoFin, Qt::Key_Up);
        });
        // Read after the window was closed by reject in Abre, so the choice has to be kept even
        // when the window is left without being accepted.
        QCOMPARE(QSettings().value(QStringLiteral("SelMovimentoFinanceiro.FiltroData")).toInt(), 0);
        // Text that is no number must fall back to the first choice and not leave the box without
        // one.
        QSettings().setValue(QStringLiteral("SelMovimentoFinanceiro.FiltroData"), QStringLiteral("x"));
        Abre([&](TConFluxoCaixa &j) { QCOMPARE(j.cbMovtoFin->currentIndex(), 0); });
    }

    // By payment date the exit movement 2 (paid 02/01) leaves a period
    // that ends on 01/01; by accounting date it counts.
    void DataDoMovimento()
    {
        // The stored index picks the date column: 0 goes by DtVencimento, 30/12 for movement 2,
        // and 1 by DtEmissao, 02/01. With the period ending on 01/01 the first is inside and the
        // second outside, hence 200,00 against 0,00.
        for (int opcao : {0, 1}) {
            QSettings().setValue(QStringLiteral("SelMovimentoFinanceiro.FiltroData"), opcao);
            Abre([&](TConFluxoCaixa &j) {
                Consulta(j, {0, false, D(2025, 12, 29), D(2026, 1, 1)});
                // The row exists in both runs, even when movement 2 drops out, because titles 12
                // and 14 are of class 2.01 too.
                const int compras = LinhaDe(j, QStringLiteral("2.01"), 5);
                QCOMPARE(j.Modelo->Texto(compras, 2), opcao == 0 ? QStringLiteral("200,00") : QStringLiteral("0,00"));
            });
        }
    }

    // A title or movement without a branch counts (one of a hidden branch
    // does not, as title 10 shows in every table above).
    void SemFilial()
    {
        // Title 19 and movement 6 have no branch and must count; movement 7 is of branch 09 and
        // must not. The amounts 7, 4 and 9 differ, so a wrong total tells which of them was taken
        // or missed.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Titulos (CdTitulo, InNatureza, CdCliente, NrDocumento, DtEmissao, DtVencimento, DtProrrogacao,"
            " VlTitulo, VlSaldo, InPrevisao, InFormaPagamento, CdFilial, CdClasse, DsAgrupador)"
            " VALUES (19, 'C', 1, 'D19', '2025-10-01', '2026-01-03', '2026-01-03', 7, 7, 0, 0, NULL, '1.02', '1');"
            "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, DtEmissao, DtVencimento, VlMovimento, InNatureza,"
            " CdFilial, CdClasse) VALUES (6, 'MV6', '2025-12-01', '2025-12-01', 4, 'S', NULL, '2.02'),"
            " (7, 'MV7', '2025-12-01', '2025-12-01', 9, 'S', '09', '2.02');"));
        Abre([&](TConFluxoCaixa &j) {
            Consulta(j, {0, true, D(2025, 12, 29), D(2026, 1, 3)});
            // 500,00 - 4,00 = 496,00. Had the 9,00 of the hidden branch been taken as well, this
            // would read 487,00.
            QCOMPARE(Grade(j).first(), QStringLiteral("28/12/2025|||496,00|496,00"));
            // Title 19 gives the day its 7,00, and 7,00 - 45,00 = -38,00. The balance before it is
            // 585,00 - 4,00 = 581,00, and 581,00 - 38,00 = 543,00.
            QCOMPARE(Grade(j).last(), QStringLiteral("03/01/2026|7,00|45,00|-38,00|543,00"));
        });
        // Reached even when a comparison above fails, since that leaves just the lambda. The rows
        // have to go because the other tables do not include them.
        ExecutaVarios(QStringLiteral("DELETE FROM Titulos WHERE CdTitulo = 19;"
                                     " DELETE FROM MovtoFinanceiro WHERE CdMovtoFinanceiro IN (6, 7);"));
    }

    // Enter in the grid walks the columns and comes back to the first;
    // Esc closes the window.
    void TeclasDaGrade()
    {
        bool fechou = false;
        // Abre is not used here because it closes the window itself with reject, and then the test
        // could not tell whether Esc had done it.
        m_r->Janelas[QStringLiteral("TConFluxoCaixa")] = [&](QDialog &d) {
            auto &j = static_cast<TConFluxoCaixa &>(d);
            Consulta(j, {2, false, D(2026, 1, 15), D(2026, 3, 10)});
            // The consultation itself must move the focus to the grid, so that the user can go on
            // with the keyboard; the key presses below start from there.
            QCOMPARE(QApplication::focusWidget(), j.grdFluxo);
            j.grdFluxo->setCurrentIndex(j.Modelo->index(3, 0));
            QStringList colunas;
            // Four fixed columns and three months make seven, and one Enter is sent for each: from
            // column 0 the steps reach 1 to 6, and the seventh comes back to 0.
            for (int i = 0; i < j.Modelo->columnCount(); ++i) {
                QTest::keyClick(j.grdFluxo, Qt::Key_Return);
                colunas << QString::number(j.grdFluxo->currentIndex().column());
            }
            QCOMPARE(colunas, (QStringList{"1", "2", "3", "4", "5", "6", "0"}));
            // Coming back to the first column must not move to the next row.
            QCOMPARE(j.grdFluxo->currentIndex().row(), 3);
            QTest::keyClick(j.grdFluxo, Qt::Key_Escape);
            fechou = !d.isVisible();
        };
        m_r->Roda([] { return JanelasMenu::Abre(QStringLiteral("TConFluxoCaixa"), nullptr); });
        QVERIFY(fechou);
    }

    // A title settled partly by a movement before the period, for a user
    // tied to branch 03: the filter is filled with 03 and locked, and every
    // view opens with the money moved before the period counted once. By
    // hand (branch 03 only): entry movement 50 of 600,00 settled 600,00 of
    // receivable title 50 (1.000,00, due 20/11/2025, 400,00 open); exit
    // movement 51 of 100,00 settled 100,00 of payable title 51 (300,00, due
    // 25/11/2025, 200,00 open); title 52 (250,00) due 10/02/2026. Opening:
    // 600,00 - 100,00 = 500,00 (the settled parts are those movements, not
    // added again); overdue 400,00 - 200,00 = 200,00, not carried.
    void AberturaComBaixaPorMovimento()
    {
        // Titles go in with the full amount open, and the settlements at the end bring them down:
        // 1.000,00 - 600,00 = 400,00 and 300,00 - 100,00 = 200,00. They come last because each
        // names both a title and a movement.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('03', 'Filial Tres', 0);"
            "INSERT INTO Titulos (CdTitulo, InNatureza, CdCliente, CdFornecedor, NrDocumento, DtEmissao, DtVencimento,"
            " DtProrrogacao, VlTitulo, VlSaldo, InPrevisao, InFormaPagamento, CdFilial, CdClasse, DsAgrupador) VALUES"
            " (50, 'C', 1, NULL, 'D50', '2025-10-01', '2025-11-20', '2025-11-20', 1000, 1000, 0, 0, '03', '1.01', '1'),"
            " (51, 'D', NULL, 1, 'D51', '2025-10-01', '2025-11-25', '2025-11-25', 300, 300, 0, 0, '03', '2.01', '1'),"
            " (52, 'C', 1, NULL, 'D52', '2025-10-01', '2026-02-10', '2026-02-10', 250, 250, 0, 0, '03', '1.01', '1');"
            "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, DtEmissao, DtVencimento, VlMovimento, InNatureza,"
            " CdFilial, CdClasse) VALUES (50, 'MV50', '2025-11-20', '2025-11-20', 600, 'E', '03', '1.01'),"
            " (51, 'MV51', '2025-11-25', '2025-11-25', 100, 'S', '03', '2.01');"
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlAcrescimo, VlDesconto, CdMovtoFinanceiro) VALUES"
            " (50, 1, '2025-11-20', 600, 0, 0, 50), (51, 1, '2025-11-25', 100, 0, 0, 51);"));
        // Set before the window opens, since the branch has to be filled in and locked from the
        // start.
        Login->CdFilial = QStringLiteral("03");
        // The guard undoes the login branch and the rows on whatever way the test is left, a
        // failed check included. Settlements are deleted first because they refer to the titles
        // and movements, and the branch last because those rows refer to it.
        const auto limpa = qScopeGuard([] {
            Login->CdFilial.clear();
            ExecutaVarios(QStringLiteral("DELETE FROM Baixas WHERE CdTitulo IN (50, 51);"
                                         " DELETE FROM Titulos WHERE CdTitulo IN (50, 51, 52);"
                                         " DELETE FROM MovtoFinanceiro WHERE CdMovtoFinanceiro IN (50, 51);"
                                         " DELETE FROM Filiais WHERE CdFilial = '03';"));
        });
        // Collects the opening balance of each view so that all four are compared side by side at
        // the end, where a view that disagrees with the others is easy to see.
        QStringList aberturas;
        Abre([&](TConFluxoCaixa &j) {
            QCOMPARE(j.edtFilial->text(), QStringLiteral("03"));
            QCOMPARE(j.edtNomeFilial->text(), QStringLiteral("Filial Tres"));
            QVERIFY(!j.edtFilial->isEnabled());
            QVERIFY(!j.sbFilial->isEnabled());
            // A click on the caption opens no picker while locked.
            QTest::mouseClick(j.lbFilial, Qt::LeftButton);
            Consulta(j, {0, true, D(2026, 2, 2), D(2026, 2, 15)});
            // Counting the settlements on top of their movements would open at 500,00 + 600,00 -
            // 100,00 = 1.000,00. With 500,00 the only due date in the period gives 500,00 + 250,00
            // = 750,00.
            QCOMPARE(Grade(j), (QStringList{"01/02/2026|||500,00|500,00", "10/02/2026|250,00|0,00|250,00|750,00"}));
            aberturas << QStringLiteral("Resumo ") + j.Modelo->Texto(0, 5);
            Captura(j, QStringLiteral("fluxo_filial_resumo"));
            for (int opcao : {0, 1, 2}) {
                // The three matrices are asked for in the window that already showed the summary,
                // so changing views without reopening is tested as well.
                Consulta(j, {opcao, false, D(2026, 2, 2), D(2026, 2, 15)});
                const int inicial = LinhaDe(j, QString(), 0), final = LinhaDe(j, QString(), 8);
                aberturas << QStringLiteral("Detalhado %1 ").arg(opcao) + j.Modelo->Texto(inicial, 4);
                // "Saldo Anterior" 500,00 and "Saldo Atraso" 200,00 in "SALDO FINAL".
                QCOMPARE(j.Modelo->Texto(final, 2), QStringLiteral("500,00"));
                // Overdue is what is still open: 400,00 receivable less 200,00 payable.
                QCOMPARE(j.Modelo->Texto(final, 3), QStringLiteral("200,00"));
                // The last period ends at 500,00 + 250,00 = 750,00 by day, week and month alike;
                // 950,00 would mean that the overdue 200,00 had been carried in.
                QCOMPARE(j.Modelo->Texto(final, j.Modelo->columnCount() - 1), QStringLiteral("750,00"));
            }
            Captura(j, QStringLiteral("fluxo_filial_mensal"));
        });
        QCOMPARE(aberturas, (QStringList{"Resumo 500,00", "Detalhado 0 500,00", "Detalhado 1 500,00", "Detalhado 2 500,00"}));
        // Also covers the click on the locked caption, which must pass without a message.
        QCOMPARE(m_r->Mensagens, QStringList{});
    }

    // Periods the consultation cannot show are refused in words, the grid
    // left empty: an end before the start (the movement report's message),
    // and a daily matrix of four and a half years (1.642 columns). A matrix
    // of the most columns allowed runs, and so does the long span by week.
    void PeriodosRecusados()
    {
        Abre([&](TConFluxoCaixa &j) {
            Consulta(j, {0, true, D(2026, 1, 3), D(2025, 12, 29)});
            QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Data Inicial não pode ser maior que a data Final !")});
            QCOMPARE(j.Modelo->rowCount(), 0);
            // After a refusal the focus goes to the field to be corrected: the start date here,
            // the end date when the span is too long.
            QCOMPARE(QApplication::focusWidget(), j.edtDtInicial);
            // The next check compares the whole list, so the message already seen must be removed.
            m_r->Mensagens.clear();
            // The four years 2022 to 2025 have 1.461 days and January to June 2026 have 181,
            // together the 1.642 columns named in the message.
            Consulta(j, {0, false, D(2022, 1, 1), D(2026, 6, 30)});
            QCOMPARE(m_r->Mensagens,
                     QStringList{QStringLiteral("Período longo demais para a opção Diário: são 1.642 colunas, o máximo é 1.500.\n"
                                                "Escolha um período menor ou uma opção de data mais longa !")});
            QCOMPARE(QApplication::focusWidget(), j.edtDtFinal);
            QCOMPARE(j.Resultado.Linhas.size(), 0);
            // The most columns a matrix takes: shown, no server error.
            m_r->Mensagens.clear();
            // Both ends of the period count as days, so the last day is the start plus the maximum
            // less one.
            Consulta(j, {0, false, D(2022, 1, 1), D(2022, 1, 1).addDays(MaxPeriodosFluxo - 1)});
            QCOMPARE(m_r->Mensagens, QStringList{});
            QCOMPARE(j.Resultado.Periodos.size(), MaxPeriodosFluxo);
            // The four more are class, description, "Saldo Anterior" and "Saldo Atraso"; the limit
            // applies to the periods, not to the width of the grid.
            QCOMPARE(j.Modelo->columnCount(), MaxPeriodosFluxo + 4);
            Consulta(j, {1, false, D(2022, 1, 1), D(2026, 6, 30)});
            QCOMPARE(m_r->Mensagens, QStringList{});
            QCOMPARE(LinhaDe(j, QString(), 8) >= 0, true);
            // 01/01/2022 is a Saturday, so the first week begins on Monday 27/12/2021. From there
            // to 30/06/2026 are 1.647 days, 235 full weeks and 2 days over, which makes 236
            // columns.
            QCOMPARE(j.Resultado.Periodos.size(), 236);
        });
    }

    // The column count the check uses is the one the periods make: at the
    // limit accepted, one column more refused, by day, week (from a
    // Thursday, whose Monday opens the first week) and month.
    void LimiteDeColunas_data()
    {
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QDate>("s");
        QTest::addColumn<QDate>("e");
        const QDate quinta = D(2020, 1, 2);
        QTest::newRow("diario no limite") << 0 << quinta << quinta.addDays(MaxPeriodosFluxo - 1);
        QTest::newRow("diario acima") << 0 << quinta << quinta.addDays(MaxPeriodosFluxo);
        // The first week has Thursday to Sunday, offsets 0 to 3, and each further week adds 7. The
        // offset 7 * (maximum - 1) + 3 is thus the Sunday of the last week allowed; one day more
        // is a Monday and opens another column.
        QTest::newRow("semanal no limite") << 1 << quinta << quinta.addDays(7 * (MaxPeriodosFluxo - 1) + 3);
        QTest::newRow("semanal acima") << 1 << quinta << quinta.addDays(7 * (MaxPeriodosFluxo - 1) + 4);
        // The start on the 31st and the end on the 1st make the first and last months one day
        // long. A count by elapsed time would come out short; a column is due for every calendar
        // month touched.
        QTest::newRow("mensal no limite") << 2 << D(1900, 1, 31) << D(1900, 1, 1).addMonths(MaxPeriodosFluxo - 1);
        QTest::newRow("mensal acima") << 2 << D(1900, 1, 31) << D(1900, 1, 1).addMonths(MaxPeriodosFluxo);
    }
    void LimiteDeColunas()
    {
        QFETCH(int, opcao);
        QFETCH(QDate, s);
        QFETCH(QDate, e);
        TFiltroFluxo f;
        f.DtInicial = s;
        f.DtFinal = e;
        f.OpcaoData = opcao;
        f.Exibicao = 0;
        const qsizetype colunas = PeriodosFluxo(opcao, s, e).size();
        // Confirms that the dates chosen really sit at the limit or one past it. Otherwise a
        // change in how periods are cut could leave the comparison below true while testing
        // nothing near the edge.
        QVERIFY(colunas == MaxPeriodosFluxo || colunas == MaxPeriodosFluxo + 1);
        bool recusou = false;
        try {
            ConsisteFiltroFluxo(f);
        } catch (const EErroValidacao &) {
            recusou = true;
        }
        // Holds in both directions: too many columns must be refused and the exact maximum
        // accepted, so a limit that is off by one either way is caught.
        QCOMPARE(recusou, colunas > MaxPeriodosFluxo);
    }

    // An unknown branch or class typed in the filter is refused.
    void CodigosDoFiltro()
    {
        Abre([&](TConFluxoCaixa &j) {
            j.edtClasse->setFocus();
            QTest::keyClicks(j.edtClasse, QStringLiteral("9.99"));
            QTest::keyClick(j.edtClasse, Qt::Key_Return);
            QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Classe não cadastrado(a) !")});
            // The focus stays in the field with the unknown code, so the user cannot move on with
            // it.
            QCOMPARE(QApplication::focusWidget(), j.edtClasse);
            // keyClicks adds to the text already there, so the refused code is cleared first;
            // otherwise "2.01" would be joined to "9.99".
            j.edtClasse->clear();
            QTest::keyClicks(j.edtClasse, QStringLiteral("2.01"));
            QTest::keyClick(j.edtClasse, Qt::Key_Return);
            QCOMPARE(j.edtNomeClasse->text(), QStringLiteral("Compras"));
            j.edtFilial->setFocus();
            QTest::keyClicks(j.edtFilial, QStringLiteral("02"));
            QTest::keyClick(j.edtFilial, Qt::Key_Return);
            QCOMPARE(j.edtNomeFilial->text(), QStringLiteral("Loja"));
            // Branch 02 and class 2.01 hold nothing; class 2.02 on 02: title 18.
            Consulta(j, {0, true, D(2025, 12, 29), D(2026, 1, 3)});
            // With nothing to show the summary still has its opening row, at zero, and not an
            // empty grid. An empty grid is what a refused period gives.
            QCOMPARE(Grade(j), QStringList{"28/12/2025|||0,00|0,00"});
            j.edtClasse->setFocus();
            j.edtClasse->selectAll();
            QTest::keyClicks(j.edtClasse, QStringLiteral("2.02"));
            QTest::keyClick(j.edtClasse, Qt::Key_Return);
            Consulta(j, {0, true, D(2025, 12, 29), D(2026, 1, 3)});
            // The branch typed earlier is still in force, so title 18 is the only match: an exit
            // of 10,00 takes the balance from 0,00 to -10,00.
            QCOMPARE(Grade(j), (QStringList{"28/12/2025|||0,00|0,00", "02/01/2026|0,00|10,00|-10,00|-10,00"}));
        });
    }
};

// Creates the QApplication that the windows need and runs the test slots in the order they are
// declared. The moc output is included after it because the class with Q_OBJECT is defined in this
// source file and must be complete by then.
QTEST_MAIN(TestFluxoCaixa)
#include "tst_FluxoCaixa.moc"
