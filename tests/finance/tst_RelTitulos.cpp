// The title, settlement and movement reports through their filter windows,
// offscreen on a real database: the filter opened from the main menu and
// driven by keyboard, the header lines, the groupings, orders and totals
// of the printed pages against figures worked out by hand for a small
// fixture, the weekend move, the overdue titles, the agency summary, the
// previous balances of the movement statement, and the empty selection.

#include "data/Sql.h"
#include "registries/UModeloDataSet.h"
#include "finance/UBrwMovimentoFinanceiro.h"
#include "finance/URelBaixas.h"
#include "finance/URelMovimentoFinanceiro.h"
#include "finance/URelTitulos.h"
#include "finance/USelMovimentoFinanceiro.h"
#include "finance/USelTitulos.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "support/CadastrosMinimos.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"
#include "support/VerificaPagina.h"
#include "widgets/UDateEdt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {
// The reports count "Dias" up to this Monday.
const QDate Hoje(2026, 6, 15);

// Does nothing unless KORVANE_CAPTURAS names a folder. Imprime calls it once the filter is set up,
// with the window's class name as file name, so a later print with the same window class goes to
// the same picture.
void Captura(QWidget &w, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + QStringLiteral(".png")));
}

// Types into a box as a clerk would and leaves it with Enter.
void Digita(QLineEdit *e, const QString &texto)
{
    // The focus comes as if by Tab, the way a clerk reaches the box, and the pending events run
    // before any key is sent, so that whatever entering the box has queued cannot disturb the
    // typing.
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    // In a box with an input mask, deleting leaves the mask's places behind, so the cursor has to
    // go back to the first one or the text would start in the middle. An empty `texto` just clears
    // the box and confirms it with Enter, which is how FiltroCabecalho drops the bank again.
    e->setCursorPosition(0);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

// Sets the box to a state rather than toggling it: Space is sent only when the state differs, so
// the caller need not know what the window remembered from the last time. A disabled box ignores
// the key, which is why the loops over many boxes ask isEnabled first.
void Marca(QCheckBox *c, bool marcado)
{
    c->setFocus(Qt::TabFocusReason);
    if (c->isChecked() != marcado)
        QTest::keyClick(c, Qt::Key_Space);
}

// Walks one arrow key at a time, so the window sees each change as it would from the keyboard.
// `indice` must be an item the box has, and the box must be enabled: the loops end only when the
// index is reached.
void Escolhe(QComboBox *c, int indice)
{
    c->setFocus(Qt::TabFocusReason);
    while (c->currentIndex() < indice)
        QTest::keyClick(c, Qt::Key_Down);
    while (c->currentIndex() > indice)
        QTest::keyClick(c, Qt::Key_Up);
}

// Types the eight digits without slashes, 01/06/2026 as "01062026". Unlike Digita it sends no
// Enter; the box is left when the next one takes the focus.
void Data(TDateEdt *e, const QDate &d)
{
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    e->setCursorPosition(0);
    QTest::keyClicks(e, d.toString(QStringLiteral("ddMMyyyy")));
}

// The positions of the texts in the report, in the order they appear; a
// missing text fails with the report's text.
void EmOrdem(const QString &texto, const QStringList &partes)
{
    // The search for each part starts where the last one ended, so a text given twice must be
    // printed twice, like the two "Tipo de Cobrança: BOLETO" of Baixas. Anything may lie between
    // two parts; rows that must not be printed need a check of their own with contains.
    qsizetype de = 0;
    for (const QString &p : partes) {
        const qsizetype i = texto.indexOf(p, de);
        // The check leaves this function only, so the calling test goes on to its next lines,
        // though it is already marked as failed. Both texts go into a single arg call, so a
        // percent sign in the searched part is not taken for a place to fill.
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("\"%1\" (em ordem) em:\n%2").arg(p, texto)));
        de = i + p.size();
    }
}
} // namespace

// The cases share one database and follow one pattern: Imprime drives a menu item and its filter
// window and returns the printed text, and EmOrdem compares it. Cases that add titles or
// commissions take them away again. The movements and the long names stay, so the order of the
// slots below matters for those.
class TestRelTitulos : public TTesteCadastros {
    Q_OBJECT
    QTemporaryDir m_pasta;
    // Gives each print a file of its own, r1.pdf, r2.pdf and so on, so that one case can print
    // several times and, with captures, all the files remain.
    int m_pdf = 0;

    // Opens the menu item, lets `filtro` set the filter window up, presses
    // "Imprimir" and closes the window; the printed text, one blank between
    // words.
    QString Imprime(const char *item, const std::function<void(QDialog &)> &filtro, QStringList *cabecalho = nullptr)
    {
        // Each print builds a main window of its own, so the state of the login at that moment
        // applies: UsuarioDaFilial sets the branch before the call for this reason.
        TMnuVendas janela;
        janela.FormShow();
        QAction *a = janela.Item(QString::fromUtf8(item));
        // An item that is missing or disabled comes back as a text that says so. The caller's
        // EmOrdem then fails with that text instead of the test crashing on a null action.
        if (!a || !a->isEnabled())
            return QStringLiteral("<item %1 fora do menu>").arg(QString::fromUtf8(item));
        const auto roteiro = [&](QDialog &d) {
            // Messages from before the window opened are dropped, so what the caller finds in
            // m_r->Mensagens afterwards comes from the filter script or from the print.
            // SemResultado and PeriodoInvertido compare the whole list and depend on this.
            m_r->Mensagens.clear();
            filtro(d);
            // The header lines are read after `filtro` has set the window up and before printing.
            // The same script serves two window classes, so the cast finds out which one is open;
            // with another class `cabecalho` keeps its old content.
            if (cabecalho) {
                if (auto *s = qobject_cast<TSelTitulos *>(&d))
                    *cabecalho = s->Cabecalho();
                else if (auto *m = qobject_cast<TSelMovimentoFinanceiro *>(&d))
                    *cabecalho = m->Cabecalho();
            }
            Captura(d, QString::fromLatin1(d.metaObject()->className()));
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            // The window is still open after printing; Escape closes it so that the menu action
            // can return.
            QTest::keyClick(&d, Qt::Key_Escape);
        };
        // The menu item decides which of the two windows opens, so the script is set for both. It
        // refers to locals of this call and may only run while Imprime is active; the next call
        // puts its own script in place of it.
        m_r->Janelas[QStringLiteral("TSelTitulos")] = roteiro;
        m_r->Janelas[QStringLiteral("TSelMovimentoFinanceiro")] = roteiro;
        const QString pdf = m_pasta.filePath(QStringLiteral("r%1.pdf").arg(++m_pdf));
        // Every page printed passes the page check; what fails is reported
        // when the test ends.
        const auto paginas = PaginasDaImpressao([&] { m_r->Roda([&] {
                                                     a->trigger();
                                                     return 0;
                                                 }); },
                                                pdf);
        // No pages means that no preview came up, as with an empty selection or a period turned
        // round. The empty text is how the callers see it.
        if (!paginas)
            return QString();
        // The problems are only collected here: the QVERIFY macros return without a value and
        // cannot be used in a function that returns a string. The menu item is put in front
        // because a case may print more than one report.
        for (const QString &f : VerificaPaginas(*paginas))
            m_falhasPagina << QString::fromUtf8(item) + QStringLiteral(": ") + f;
        // The pages become one text. The form feeds between them count as white space and become
        // single blanks like the line breaks, so a group that runs over a page reads on, with the
        // repeated page headings in between.
        return TextoDasPaginas(pdf).join(QLatin1Char('\f')).simplified();
    }
    // Filled by Imprime, emptied in init and checked in cleanup, so the problems found belong to
    // the case that printed the page.
    QStringList m_falhasPagina;
    // The title window and the movement window name their two date boxes alike, so this serves
    // both.
    static void Periodo(QDialog &d, const QDate &de, const QDate &ate)
    {
        Data(d.findChild<TDateEdt *>(QStringLiteral("DateEdt1")), de);
        Data(d.findChild<TDateEdt *>(QStringLiteral("DateEdt2")), ate);
    }
    // A window that has no box of that name gives null. The loops over lists of names test for it;
    // a direct call has to name a box that the window has.
    static QCheckBox *Caixa(QDialog &d, const char *nome) { return d.findChild<QCheckBox *>(QLatin1String(nome)); }
    static QComboBox *Combo(QDialog &d, const char *nome) { return d.findChild<QComboBox *>(QLatin1String(nome)); }
    // The bank movements (one settling the payable P001), for the cases
    // that print them, whichever runs first.
    static void Movimentos()
    {
        // The movements stay in the database for the rest of the run, so a second call must not
        // insert them again.
        if (ValorUnico(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt() > 0)
            return;
        // Account 1001 carries 1000 - 300 = 700,00 into June, account 2002 only its 250,00 of May,
        // and 3003 has nothing. On 03/06 the exit has the lower number, so the entry printed first
        // shows a sorting rule and not the order of insertion. The settlement takes 200 from P001,
        // whose balance ContasAPagar expects to be still 500,00: that case has to run before the
        // first call.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, CdBanco, NrConta, CdFilial, DtEmissao, DtVencimento,"
            " VlMovimento, InNatureza, DsObservacoes, DtConciliacao) VALUES"
            " (1, 'M1', '001', '1001', '01', '2026-05-10', '2026-05-10', 1000.00, 'E', 'ABERTURA', '2026-05-11'),"
            " (2, 'M2', '001', '1001', '01', '2026-05-20', '2026-05-20', 300.00, 'S', 'ALUGUEL', NULL),"
            " (3, 'M3', '001', '1001', '01', '2026-06-03', '2026-06-03', 200.00, 'S', 'PAGTO FORNECEDOR', NULL),"
            " (4, 'M4', '001', '1001', '01', '2026-06-03', '2026-06-03', 500.00, 'E', 'DEPOSITO', '2026-06-04'),"
            " (5, 'M5', '001', '1001', '01', '2026-06-10', '2026-06-10', 100.00, 'E', 'RECEBIMENTO', NULL),"
            " (6, 'M6', '237', '2002', '01', '2026-05-01', '2026-05-01', 250.00, 'E', 'RESERVA', NULL);"
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, NrCheque, VlBaixado, VlAcrescimo, VlDesconto, VlBaixa,"
            " CdMovtoFinanceiro) VALUES (20, 1, '2026-06-03', 'M3', 200.00, 0, 0, 200.00, 3);"));
    }
    static QLineEdit *Edit(QDialog &d, const char *nome) { return d.findChild<QLineEdit *>(QLatin1String(nome)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // With captures asked for, the printed PDFs stay beside them.
        m_pasta.setAutoRemove(qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"));
        // Main windows open and close with each print; closing the last one would otherwise ask
        // the application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        Inicia(QStringLiteral("reltitulos"), [] {
            RegistraRelatoriosFinanceiros();
        });
        DMParametros->InUtilizaFinanceiro = true;
        // Fixes the day the reports count from, so the "Dias" column does not change with the day
        // the test runs: due 10/06/2026 gives 5. The field is static, so cleanupTestCase puts the
        // null date back.
        TRelTitulos::DiaReferencia = Hoje;
        // Most oddities here serve a case: client 3 and branch 09, with InTipo 1, whose titles
        // stay out; types 3 and 4 with the same description, which must remain two groups; type 2,
        // an outside agency; BETA without city and phone, so that its header is short; account
        // 3003 without movements.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (9901, 'Campinas', 'SP', '19');"
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('01', 'Matriz', 0), ('02', 'Loja', 0),"
            " ('09', 'Oculta', 1);"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade, DsTelefone, InTipo, CdCnpj) VALUES"
            " (1, 'ALFA LTDA', 'ALFA', 9901, '33334444', 0, '11222333000181'),"
            " (2, 'BETA ME', 'BETA', NULL, NULL, 0, '44555666000199'),"
            " (3, 'GAMA PROSPECT', 'GAMA', NULL, NULL, 1, NULL);"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'FORNECEDOR UM', 'F1');"
            "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, CdCidade, DsTelefone) VALUES"
            " (1, 'VENDEDOR UM', 'V1', 9901, '99998888'), (2, 'VENDEDOR DOIS', 'V2', NULL, NULL);"
            "INSERT INTO TiposCobranca (CdTipoCobranca, DsTipoCobranca, InCobrancaExterna) VALUES"
            " (1, 'CARTEIRA', 0), (2, 'ASSESSORIA X', 1), (3, 'BOLETO', 0), (4, 'BOLETO', 0);"
            "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('001', 'BANCO DO BRASIL'), ('237', 'BRADESCO');"
            "INSERT INTO Contas (NrConta, DsConta, CdBanco, InTipoConta, InStatus) VALUES ('1001', 'CONTA MOVIMENTO', '001', 0, 1),"
            " ('2002', 'CONTA RESERVA', '237', 0, 1), ('3003', 'CONTA PARADA', '001', 0, 1);"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1.01', 'VENDAS', 'C', 'A');"));
        // Receivables (R...), one payable (P001). Due dates: 30/05, 13/06
        // and 20/06 are Saturdays, 14/06 a Sunday.
        const char *titulos[] = {
            // key, client, supplier, branch, document, issued, due, amount, type, account, agent, extra
            "1, 1, NULL, '01', 'R001', '2026-05-20', '2026-06-13', 100.00, 1, '1001', 1, 0, 0, 10.00",
            "2, 1, NULL, '01', 'R002', '2026-06-01', '2026-06-14', 200.00, 1, NULL, 1, 0, 0, NULL",
            "3, 2, NULL, '02', 'R003', '2026-06-02', '2026-06-10', 300.00, 3, NULL, 2, 0, 0, NULL",
            "4, 2, NULL, '01', 'R004', '2026-06-05', '2026-06-20', 50.00, 2, NULL, 2, 0, 0, NULL",
            "5, 1, NULL, '02', 'R005', '2026-06-06', '2026-06-22', 70.00, 2, NULL, NULL, 0, 0, NULL",
            "6, 1, NULL, '01', 'R006', '2026-06-03', '2026-06-12', 40.00, 1, NULL, NULL, 0, 0, NULL",
            "7, 1, NULL, '01', 'R007', '2025-05-11', '2025-06-10', 80.00, 1, NULL, NULL, 0, 0, NULL",
            "8, 1, NULL, '01', 'R008', '2026-06-04', '2026-06-11', 60.00, 1, NULL, NULL, 1, 0, NULL",
            "9, 1, NULL, '01', 'R009', '2026-06-07', '2026-06-16', 90.00, 1, NULL, NULL, 0, 1, NULL",
            "10, 3, NULL, '01', 'R010', '2026-06-07', '2026-06-16', 11.00, 1, NULL, NULL, 0, 0, NULL",
            "11, 1, NULL, '09', 'R011', '2026-06-07', '2026-06-16', 12.00, 1, NULL, NULL, 0, 0, NULL",
            "12, 1, NULL, '77', 'R012', '2026-06-07', '2026-06-16', 13.00, 1, NULL, NULL, 0, 0, NULL",
            "13, 2, NULL, '01', 'R013', '2026-05-07', '2026-05-16', 25.00, NULL, NULL, NULL, 0, 0, NULL",
            "14, 2, NULL, '01', 'R014', '2026-05-07', '2026-05-18', 35.00, 4, NULL, NULL, 0, 0, NULL",
            "15, 1, NULL, '01', 'R015', '2026-05-01', '2026-05-30', 15.00, 1, NULL, NULL, 0, 0, NULL",
            "20, NULL, 1, '01', 'P001', '2026-06-01', '2026-06-18', 500.00, 1, NULL, NULL, 0, 0, NULL",
        };
        // A title of a branch that is gone (a database older than the keys).
        RetiraChavesEstrangeiras(QStringLiteral("Titulos"));
        // Each string is one VALUES row, in the order k, cc, cf, fi, doc, em, ve, vl, tc, nc, rp,
        // fp, pr, vo. The casts are needed because a NULL alone in its column has no type of its
        // own. The nature is not in the list: a row with a supplier becomes 'D', the others 'C'.
        for (const char *t : titulos)
            Executa(QStringLiteral(
                        "INSERT INTO Titulos (CdTitulo, CdCliente, CdFornecedor, CdFilial, NrDocumento, DtEmissao,"
                        " DtVencimento, VlTitulo, CdTipoCobranca, NrConta, CdRepresentante, InFormaPagamento, InPrevisao,"
                        " VlOutros, InNatureza, DsAgrupador) SELECT k, cc::int, cf::int, fi, doc, em::timestamp, ve::timestamp, vl, tc::int,"
                        " nc::text, rp::int, fp, pr, vo::numeric, CASE WHEN v.cf IS NULL THEN 'C' ELSE 'D' END, '1'"
                        " FROM (VALUES (%1)) AS v(k, cc, cf, fi, doc, em, ve, vl, tc, nc, rp, fp, pr, vo)")
                        .arg(QString::fromLatin1(t)));
        // Has to come before the settlements: it starts each title with its full value as balance,
        // and the settlements inserted next bring it down. Run after them, it would open the
        // settled titles again.
        Executa(QStringLiteral("UPDATE Titulos SET DtProrrogacao = DtVencimento, VlSaldo = VlTitulo"));
        // Settlements: R003 twice (balance 180), R006 whole, R013 and R014 whole.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, NrCheque, VlBaixado, VlAcrescimo, VlDesconto, VlBaixa) VALUES"
            " (3, 1, '2026-06-05', 'CH1', 60.00, 0, 0, 60.00), (3, 2, '2026-06-07', 'CH2', 60.00, 2.50, 0, 62.50),"
            " (6, 1, '2026-06-08', 'DEP', 40.00, 0, 1.00, 39.00), (13, 1, '2026-06-09', 'DIN', 25.00, 0, 0, 25.00),"
            " (14, 1, '2026-06-06', 'DOC', 35.00, 0, 0, 35.00);"));
    }
    // Also clears the reference day, which belongs to the report class and not to this test.
    void cleanupTestCase()
    {
        TRelTitulos::DiaReferencia = QDate();
        Termina();
    }
    void init()
    {
        m_r->Limpa();
        m_falhasPagina.clear();
    }
    // Runs after each case, also one that failed, and turns the page problems collected by Imprime
    // into a failure with one problem on each line.
    void cleanup() { QVERIFY2(m_falhasPagina.isEmpty(), qPrintable(m_falhasPagina.join(QLatin1Char('\n')))); }

    void SaldosDoServidor()
    {
        // No statement of the test lowers a balance, so 180 shows that the server does it when
        // settlements are inserted: 300 - 60 - 60. The surcharge of 2.50 in the second one does
        // not count towards it.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 3")).toString(),
                 QStringLiteral("180.0000"));
    }

    // Open receivables due in June, no grouping: the order of due dates, the
    // days past due up to the Monday 15/06, the totals.
    void TitulosEmAberto()
    {
        QStringList cab;
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto",
                                  [](QDialog &d) { Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30)); }, &cab);
        // With a period and nothing else chosen, the header has this single line.
        QCOMPARE(cab, QStringList{QStringLiteral("Período de Vencimento: 01/06/2026 até 30/06/2026")});
        // Days run from the due date to 15/06: 10/06 gives 5, 13/06 gives 2, 14/06 gives 1, and a
        // title not yet due gives 0. The balances are 180 + 100 + 200 + 50 + 70 = 600,00; the
        // original amounts have 300 for R003 and so come to 720,00.
        EmOrdem(t, {"Títulos em Aberto - Contas a Receber", "Período de Vencimento: 01/06/2026 até 30/06/2026",
                    "Filial Documento Código Cliente Classe Emissão Vencto. Dias Vl. Saldo Vl. Original Cobrança Observações",
                    "02 R003 2 BETA ME 02/06/26 10/06/26 5 180,00 300,00 BOLETO",
                    "01 R001 1 ALFA LTDA 20/05/26 13/06/26 2 100,00 100,00 CARTEIRA (1001)",
                    "01 R002 1 ALFA LTDA 01/06/26 14/06/26 1 200,00 200,00 CARTEIRA",
                    "01 R004 2 BETA ME 05/06/26 20/06/26 0 50,00 50,00 ASSESSORIA X",
                    "02 R005 1 ALFA LTDA 06/06/26 22/06/26 0 70,00 70,00 ASSESSORIA X",
                    "Total de Títulos (Geral): 5 600,00 720,00"});
        // Settled, cheque, forecast, prospect, hidden branch, missing branch,
        // payable and the titles due before the period stay out.
        for (const char *fora : {"R006", "R007", "R008", "R009", "R010", "R011", "R012", "R013", "R015", "P001"})
            QVERIFY2(!t.contains(QLatin1String(fora)), fora);
    }

    // The weekend box moves Saturday 13/06 and Sunday 14/06 to Monday 15/06,
    // in the order, the shown due date, the days and the day groups; the
    // Saturday before the period moves into it.
    void FinalDeSemanaPorDia()
    {
        QStringList cab;
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Marca(Caixa(d, "cbxFinalSemana"), true);
            Escolhe(Combo(d, "cbAgrupar"), 2);
        }, &cab);
        // The choice is named in the header, so a reader of the page can tell moved dates from
        // real ones.
        QVERIFY(cab.contains(QStringLiteral("Final de Semana -> Segunda-feira")));
        // R015 falls due on Saturday 30/05 and moves to Monday 01/06, which brings it into the
        // period: 14 days up to 15/06. R001 and R002 meet on 15/06 with 0 days. The groups 15 +
        // 180 + 300 + 120 make 615,00. The group footer reads "(Cliente)" for days as well.
        EmOrdem(t, {"Final de Semana -> Segunda-feira", "01/06/26 - Segunda-feira",
                    "01 R015 1 ALFA LTDA 01/05/26 01/06/26 14 15,00 15,00", "Total de Títulos (Cliente): 1 15,00 15,00",
                    "10/06/26 - Quarta-feira", "R003", "Total de Títulos (Cliente): 1 180,00 300,00",
                    "15/06/26 - Segunda-feira", "01 R001 1 ALFA LTDA 20/05/26 15/06/26 0 100,00",
                    "01 R002 1 ALFA LTDA 01/06/26 15/06/26 0 200,00", "Total de Títulos (Cliente): 2 300,00 300,00",
                    "22/06/26 - Segunda-feira", "01 R004 2 BETA ME 05/06/26 22/06/26 0 50,00", "R005",
                    "Total de Títulos (Cliente): 2 120,00 120,00", "Total de Títulos (Geral): 6 615,00 735,00"});
        // No weekend date may be left, neither as a group heading nor in the due date column.
        for (const char *fora : {"30/05/26", "13/06/26", "14/06/26", "20/06/26"})
            QVERIFY2(!t.contains(QLatin1String(fora)), fora);
    }

    // The overdue box lists the title due a year before the period, with
    // its days past due (10/06/2025 to 15/06/2026).
    void TitulosVencidos()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Marca(Caixa(d, "cbxVencidos"), true);
        });
        // The plain June list of 600,00 grows by R007 with 80 and R015 with 15 to 695,00. The days
        // of R007 are one year of 365 and 5 more. R013 and R014 were due in May too, but are
        // settled and not expected.
        EmOrdem(t, {"Exibindo Títulos vencidos antes do Período", "01 R007 1 ALFA LTDA 11/05/25 10/06/25 370 80,00 80,00",
                    "01 R015 1 ALFA LTDA 01/05/26 30/05/26 16 15,00 15,00", "R003",
                    "Total de Títulos (Geral): 7 695,00 815,00"});
    }

    // Issued in June by issue date: settled titles and the cheque too.
    void TitulosEmitidos()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos Emitidos",
                                  [](QDialog &d) { Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30)); });
        // The order is now that of the issue dates, so R002 comes before R003. R006 is settled and
        // shows balance 0,00 beside its 40,00, yet still counts its 3 days. Balances: 200 + 180 +
        // 0 + 60 + 50 + 70 = 560,00.
        EmOrdem(t, {"Títulos Emitidos - Contas a Receber", "Período de Emissão: 01/06/2026 até 30/06/2026", "R002", "R003",
                    "01 R006 1 ALFA LTDA 03/06/26 12/06/26 3 0,00 40,00", "R008", "R004", "R005",
                    "Total de Títulos (Geral): 6 560,00 720,00"});
        // R009 was issued in the period too, but is a forecast, and the box for forecasts is not
        // ticked.
        QVERIFY(!t.contains(QStringLiteral("R009")));
    }

    // Grouped by client, broken by branch, agency titles kept apart and
    // summed by party after each branch.
    void ClienteFilialAssessoria()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Escolhe(Combo(d, "cbAgrupar"), 1);
            Marca(Caixa(d, "cbxFilial"), true);
            Marca(Caixa(d, "cbxAssessoria"), true);
        });
        // The agency titles R004 and R005 leave the groups and the totals: 480,00 is the 600,00 of
        // the plain list less 50 and 70. They come back only in the summary, under the branch they
        // belong to and with the client's name.
        EmOrdem(t, {"Filial: 01 - Matriz", "Cliente: ALFA LTDA (ALFA) - Campinas/SP - (19)33334444", "R001", "R002",
                    "Total de Títulos (Cliente): 2 300,00 300,00", "Total de Títulos (Filial): 2 300,00 300,00",
                    "Filial: 02 - Loja", "Cliente: BETA ME (BETA)", "R003", "Total de Títulos (Cliente): 1 180,00 300,00",
                    "Total de Títulos (Filial): 1 180,00 300,00", "Total de Títulos (Geral): 3 480,00 600,00", "RESUMO",
                    "Filial: 01 - Matriz 300,00", "ASSESSORIA DE COBRANÇA 50,00", "BETA ME 50,00",
                    "Filial: 02 - Loja 180,00", "ASSESSORIA DE COBRANÇA 70,00", "ALFA LTDA 70,00"});
        QVERIFY(!t.contains(QStringLiteral("R004")));
        QVERIFY(!t.contains(QStringLiteral("R005")));
    }

    // Without the branch break the agency titles are summed once, at the end.
    void AssessoriaSemFilial()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Marca(Caixa(d, "cbxAssessoria"), true);
        });
        // The two agency titles are added over both branches, 70 + 50 = 120,00, and listed by
        // name, so ALFA comes before BETA although its title falls due later.
        EmOrdem(t, {"R003", "R001", "R002", "Total de Títulos (Geral): 3 480,00 600,00", "ASSESSORIA DE COBRANÇA 120,00",
                    "ALFA LTDA 70,00", "BETA ME 50,00"});
        // The summary heading belongs to the break by branch and must not appear without it.
        QVERIFY(!t.contains(QStringLiteral("RESUMO")));
    }

    // The agent grouping and its header; the footer still reads "(Cliente)".
    void PorVendedor()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Escolhe(Combo(d, "cbAgrupar"), 3);
        });
        // R005 names no agent and forms the first group, with nothing before the parenthesis.
        // Agent 2 comes before agent 1 because the groups follow the name, DOIS before UM. Agent 2
        // has R003 and R004: 180 + 50 = 230,00 open of 350,00.
        EmOrdem(t, {"Vendedor: (", "R005", "Total de Títulos (Cliente): 1 70,00 70,00", "Vendedor: VENDEDOR DOIS (V2)", "R003",
                    "R004", "Total de Títulos (Cliente): 2 230,00 350,00",
                    "Vendedor: VENDEDOR UM (V1) - Campinas/SP - 99998888", "R001", "R002",
                    "Total de Títulos (Cliente): 2 300,00 300,00"});
    }

    // Products, other values and total.
    void OutrosValores()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            // The two days hold one title with other values and one without, which is enough to
            // see both forms.
            Periodo(d, QDate(2026, 6, 13), QDate(2026, 6, 14));
            Marca(Caixa(d, "cbxOutros"), true);
        });
        // The amount is the total and the products are what is left: R001 has 100 with 10 of other
        // values, so 90,00. R002 has NULL there and prints 0,00.
        EmOrdem(t, {"Vl. Produtos Vl. Outros Vl. Total", "01 R001 1 ALFA LTDA 20/05/26 13/06/26 2 90,00 10,00 100,00",
                    "01 R002 1 ALFA LTDA 01/06/26 14/06/26 1 200,00 0,00 200,00",
                    "Total de Títulos (Geral): 2 290,00 10,00 300,00"});
    }

    // The commission column takes the observations' place.
    void ColunaComissao()
    {
        Executa(QStringLiteral("UPDATE Titulos SET VlComissao = 5.25 WHERE CdTitulo = 1"));
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 13), QDate(2026, 6, 13));
            Marca(Caixa(d, "cbxComissao"), true);
        });
        // Taken back right after printing and before the checks, so a check that fails cannot
        // leave the commission behind for the next case.
        Executa(QStringLiteral("UPDATE Titulos SET VlComissao = NULL WHERE CdTitulo = 1"));
        EmOrdem(t, {"Vl. Saldo Vl. Original Comissão Cobrança", "R001", "100,00 100,00 5,25 CARTEIRA (1001)",
                    "Total de Títulos (Geral): 1 100,00 100,00 5,25"});
        QVERIFY(!t.contains(QStringLiteral("Observações")));
    }

    // The filter's header lines, its code checks and what it hands over.
    void FiltroCabecalho()
    {
        QStringList cab, mensagens;
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [&](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            // Code 999 does not exist: the message comes and the focus stays in the box. The
            // messages are copied at this point, because the unknown bank adds another one later.
            Digita(Edit(d, "EditCdClienteFornecedor"), QStringLiteral("999"));
            mensagens = m_r->Mensagens;
            QCOMPARE(QApplication::focusWidget(), Edit(d, "EditCdClienteFornecedor"));
            Digita(Edit(d, "EditCdClienteFornecedor"), QStringLiteral("2"));
            QCOMPARE(Edit(d, "EditDsClienteFornecedor")->text(), QStringLiteral("BETA ME"));
            QCOMPARE(Edit(d, "EditDsFilial")->text(), QStringLiteral("[Todas]"));
            Digita(Edit(d, "EditCdTipoCobranca"), QStringLiteral("3"));
            Digita(Edit(d, "EditCdRepresentante"), QStringLiteral("2"));
            // An unknown bank first, for its message, then the box emptied, so that no bank
            // narrows the list and no bank line appears in the header.
            Digita(Edit(d, "EditCdBanco"), QStringLiteral("xyz"));
            Digita(Edit(d, "EditCdBanco"), QString());
            Digita(Edit(d, "EditCdFilial"), QStringLiteral("02"));
            Marca(Caixa(d, "cbxPrevisoes"), true);
            // Only the first eight digits are typed, which the header shows as a group of numbers
            // and not as one client. Digita is not used, as the box is to be left without Enter.
            auto *cnpj = Edit(d, "EditCnpj");
            cnpj->setFocus(Qt::TabFocusReason);
            cnpj->setCursorPosition(0);
            QTest::keyClicks(cnpj, QStringLiteral("44555666"));
        }, &cab);
        QCOMPARE(mensagens, QStringList{QStringLiteral("Cliente não cadastrado(a) !")});
        QVERIFY(m_r->Mensagens.contains(QStringLiteral("Banco não cadastrado(a) !")));
        // The whole list is compared, so the order of the lines counts too. A choice that was not
        // made has no line.
        QCOMPARE(cab, (QStringList{QStringLiteral("Período de Vencimento: 01/06/2026 até 30/06/2026"),
                                   QStringLiteral("Filial: Loja"), QStringLiteral("Cliente: BETA ME"),
                                   QStringLiteral("Grupo CNPJ: 44.555.666"), QStringLiteral("Tipo de Cobrança: BOLETO"),
                                   QStringLiteral("Vendedor: VENDEDOR DOIS"), QStringLiteral("Considerando Previsões")}));
        // Branch 02, client 2, collection type 3 and agent 2 together leave one title, R003.
        EmOrdem(t, {"Filial: Loja", "Grupo CNPJ: 44.555.666", "R003", "Total de Títulos (Geral): 1 180,00 300,00"});
    }

    // The account picker (F2) fills the account and its bank; the bank's
    // description is not refreshed.
    void EscolheConta()
    {
        QStringList campos;
        RegistraMovimentoFinanceiro();
        // This script is for the picker that F2 opens on top of the filter window, whose own
        // script is running at that moment.
        m_r->Janelas[QStringLiteral("TConContasBancarias")] = [](QDialog &d) {
            auto &c = static_cast<TConContasBancarias &>(d);
            QCOMPARE(c.vwContas->rowCount(), 3);
            QModelIndex conta;
            // The row is found by the text of its cells, so neither the order of the accounts nor
            // that of the columns matters. The search ends with the first cell that holds the
            // number.
            for (int l = 0; l < c.vwContas->rowCount() && !conta.isValid(); ++l)
                for (int k = 0; k < c.vwContas->columnCount(); ++k)
                    if (c.vwContas->index(l, k).data().toString() == QLatin1String("2002"))
                        conta = c.vwContas->index(l, k);
            QVERIFY(conta.isValid());
            c.DBGrid1->setFocus();
            c.DBGrid1->setCurrentIndex(conta);
            QTest::keyClick(c.DBGrid1, Qt::Key_Return);
        };
        // The printed text is not used; what counts is what the four boxes hold once the picker
        // has closed.
        Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [&](QDialog &d) {
            Edit(d, "EditCdConta")->setFocus();
            QTest::keyClick(Edit(d, "EditCdConta"), Qt::Key_F2);
            for (const char *n : {"EditCdConta", "EditDsConta", "EditCdBanco", "EditDsBanco"})
                campos << Edit(d, n)->text();
        });
        QCOMPARE(campos, (QStringList{"2002", "CONTA RESERVA", "237", "[Todos]"}));
    }

    // A user tied to a branch: the branch is filled and locked, its filter
    // applies, and no "Filial:" line is printed.
    void UsuarioDaFilial()
    {
        // Set before Imprime, since the main window and the filter take the branch when they are
        // made.
        Login->CdFilial = QStringLiteral("02");
        QStringList cab;
        bool travada = false;
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [&](QDialog &d) {
            travada = !Edit(d, "EditCdFilial")->isEnabled() && Edit(d, "EditCdFilial")->text() == QLatin1String("02");
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
        }, &cab);
        // Reset before the checks: init of this class does not touch the login, and a failed check
        // would otherwise leave the next cases tied to branch 02.
        Login->CdFilial.clear();
        QVERIFY(travada);
        QCOMPARE(cab, QStringList{QStringLiteral("Período de Vencimento: 01/06/2026 até 30/06/2026")});
        // Branch 02 has R003 and R005: 180 + 70 = 250,00 open of 370,00.
        EmOrdem(t, {"R003", "R005", "Total de Títulos (Geral): 2 250,00 370,00"});
        QVERIFY(!t.contains(QStringLiteral("R001")));
    }

    // The payables' filter: supplier, agent and collection locked.
    void ContasAPagar()
    {
        // Starts as true so that the test fails when the window does not open. Either box being
        // enabled keeps it true.
        bool vendedor = true;
        const QString t = Imprime("Outros Relatórios/Contas a Pagar/Títulos em Aberto", [&](QDialog &d) {
            vendedor = Edit(d, "EditCdRepresentante")->isEnabled() || Edit(d, "EditCdColecao")->isEnabled();
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Digita(Edit(d, "EditCdClienteFornecedor"), QStringLiteral("1"));
        });
        QVERIFY(!vendedor);
        // The same report with the party turned round: the column and the header line read
        // "Fornecedor", and only the title with nature 'D' is listed.
        EmOrdem(t, {"Títulos em Aberto - Contas a Pagar", "Fornecedor: FORNECEDOR UM", "Fornecedor",
                    "01 P001 1 FORNECEDOR UM 01/06/26 18/06/26 0 500,00 500,00",
                    "Total de Títulos (Geral): 1 500,00 500,00"});
    }

    // Settlements in the period, grouped by collection type: no type first,
    // two types with one description apart, a title settled twice on two
    // lines with its current balance.
    void Baixas()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Baixas",
                                  [](QDialog &d) { Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30)); });
        // The date that counts is that of the settlement, so R013 and R014, due in May, are in.
        // The two sums differ by surcharge and discount: received 25 + 60 + 62,50 + 35 + 39 =
        // 221,50, taken off the titles 25 + 60 + 60 + 35 + 40 = 220,00.
        EmOrdem(t, {"Baixas - Contas a Receber", "Período de Baixa: 01/06/2026 até 30/06/2026",
                    "Documento Nrº Cheque Cliente Pedido Cliente Vencto. Baixa Vl.Baixa Vl.Baixado Saldo Título",
                    "Tipo de Cobrança: <Não informado>", "R013 DIN 2 BETA ME 16/05/26 09/06/26 25,00 25,00 0,00",
                    "Tipo de Cobrança: BOLETO", "R003 CH1 2 BETA ME 10/06/26 05/06/26 60,00 60,00 180,00",
                    "R003 CH2 2 BETA ME 10/06/26 07/06/26 62,50 60,00 180,00", "Tipo de Cobrança: BOLETO",
                    "R014 DOC 2 BETA ME 18/05/26 06/06/26 35,00 35,00 0,00", "Tipo de Cobrança: CARTEIRA",
                    "R006 DEP 1 ALFA LTDA 12/06/26 08/06/26 39,00 40,00 0,00",
                    "Total de Baixas: 5 221,50 220,00"});
    }

    // Nothing in the period: the message and no preview.
    void SemResultado()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto",
                                  [](QDialog &d) { Periodo(d, QDate(2030, 1, 1), QDate(2030, 1, 31)); });
        // An empty text means that no preview was opened. The message is compared as the whole
        // list, so it must come exactly once.
        QVERIFY2(t.isEmpty(), qPrintable(t));
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
        m_r->Mensagens.clear();
        const QString b = Imprime("Outros Relatórios/Contas a Receber/Baixas",
                                  [](QDialog &d) { Periodo(d, QDate(2030, 1, 1), QDate(2030, 1, 31)); });
        QVERIFY(b.isEmpty());
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // A start after the end prints nothing.
    void PeriodoInvertido()
    {
        const QString t = Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto",
                                  [](QDialog &d) { Periodo(d, QDate(2026, 6, 30), QDate(2026, 6, 1)); });
        QVERIFY(t.isEmpty());
        // One message and no more: the run stops at the period and does not go on to report an
        // empty selection.
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Data Inicial não pode ser maior que a data Final !")});
    }

    // The remembered values come back in the next filter window.
    void Lembrados()
    {
        QSettings().setValue(QStringLiteral("Login.Servidor"), QStringLiteral("x"));  // the program's key exists
        // Prints once just to have the window store its choices; the next lines read them from the
        // settings under their keys.
        Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Escolhe(Combo(d, "cbAgrupar"), 2);
            Escolhe(Combo(d, "cbExibir"), 1);
            Marca(Caixa(d, "cbxFinalSemana"), true);
            Marca(Caixa(d, "cbxComissao"), true);
        });
        QSettings s;
        QCOMPARE(s.value(QStringLiteral("SelTitulos.Agrupar")).toInt(), 2);
        QCOMPARE(s.value(QStringLiteral("SelTitulos.RazaoFantasia")).toInt(), 1);
        QCOMPARE(s.value(QStringLiteral("SelTitulos.FinalSemana")).toInt(), 1);
        QCOMPARE(s.value(QStringLiteral("SelTitulos.ColunaComissoes")).toInt(), 1);
        // Back in the next window; the commission box stays off on payables.
        QStringList estado;
        Imprime("Outros Relatórios/Contas a Pagar/Títulos em Aberto", [&](QDialog &d) {
            // Everything is read before it is changed: grouping, display, start date, the weekend
            // box, and whether the commission box can be used. The start date is typed only in the
            // first window, so finding it here shows that it is remembered too.
            estado << QString::number(Combo(d, "cbAgrupar")->currentIndex())
                   << QString::number(Combo(d, "cbExibir")->currentIndex())
                   << d.findChild<TDateEdt *>(QStringLiteral("DateEdt1"))->GetDate().toString(Qt::ISODate)
                   << (Caixa(d, "cbxFinalSemana")->isChecked() ? QStringLiteral("fs") : QStringLiteral("-"))
                   << (Caixa(d, "cbxComissao")->isEnabled() ? QStringLiteral("comissao") : QStringLiteral("-"));
            Escolhe(Combo(d, "cbAgrupar"), 0);
            Escolhe(Combo(d, "cbExibir"), 0);
            Marca(Caixa(d, "cbxFinalSemana"), false);
        });
        QCOMPARE(estado, (QStringList{"2", "1", "2026-06-01", "fs", "-"}));
        // Without this the grouping and the boxes would come back in the cases below, and not all
        // of them set each box.
        s.clear();
    }

    // The movement statement: previous balance, entries before exits on a
    // day, the running balance, the settled titles, and an account with a
    // balance and no movement listed with its balance.
    void MovimentoFinanceiro()
    {
        Movimentos();
        QStringList cab;
        const QString t = Imprime("Outros Relatórios/Movimento Financeiro", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Marca(Caixa(d, "cbxTitulos"), true);
        }, &cab);
        QCOMPARE(cab, QStringList{QStringLiteral("Período: 01/06/2026 até 30/06/2026")});
        // The balance runs 700 + 500 = 1.200, less 200 = 1.000, plus 100 = 1.100,00. P001 stands
        // under M3, the movement that settled it, with the 200,00 that were paid and not the
        // 500,00 of the title.
        EmOrdem(t, {"Relatório Movimento Financeiro", "Data Documento Descrição/Observações Entradas Saídas Saldo",
                    "Banco/Conta: CONTA MOVIMENTO [001/1001 ] Saldo Anterior 700,00",
                    "03/06/26 M4 DEPOSITO 500,00 1.200,00", "03/06/26 M3 PAGTO FORNECEDOR 200,00 1.000,00",
                    "Título Cliente/Fornecedor Valor Título", "P001 FORNECEDOR UM 200,00",
                    "10/06/26 M5 RECEBIMENTO 100,00 1.100,00",
                    "Banco/Conta: CONTA RESERVA [237/2002 ] Saldo Anterior 250,00"});
        // Only M3 has a settlement, so the heading of the title lines must be printed once and not
        // under each movement.
        QCOMPARE(t.count(QStringLiteral("Título Cliente/Fornecedor")), 1);
        // Account 3003 has neither a balance nor a movement, and so is left out altogether.
        QVERIFY(!t.contains(QStringLiteral("CONTA PARADA")));

        // Reconciled only, on one account.
        const QString c = Imprime("Outros Relatórios/Movimento Financeiro", [](QDialog &d) {
            Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
            Digita(Edit(d, "EditNrConta"), QStringLiteral("1001"));
            // On the button's mark: a stretched button's middle may lie past its caption.
            auto *rb = d.findChild<QAbstractButton *>(QStringLiteral("rbConciliacao1"));
            QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
            // Taken off explicitly, as the first print of this case ticked it and the window may
            // bring it back.
            Marca(Caixa(d, "cbxTitulos"), false);
        }, &cab);
        QCOMPARE(cab, (QStringList{QStringLiteral("Período: 01/06/2026 até 30/06/2026"),
                                   QStringLiteral("Conta Bancária: 1001"), QStringLiteral("Somente Conciliados")}));
        // Of June's movements only M4 is reconciled. The previous balance is still 700,00: it
        // takes in M2, the rent of 300, which is not reconciled. The choice therefore narrows the
        // lines and not the opening balance.
        EmOrdem(c, {"Saldo Anterior 700,00", "03/06/26 M4 DEPOSITO 500,00 1.200,00"});
        for (const char *fora : {"M3", "M5", "CONTA RESERVA", "Valor Título"})
            QVERIFY2(!c.contains(QLatin1String(fora)), fora);
    }

    // Runs last, as it renames everything: every name, description and
    // remark these reports print made as wide as its column holds, through
    // each report and grouping; every page passes the page check (cleanup)
    // and shows the long names, cut where they must be.
    // A login tied to agent 1, who serves BETA: BETA's titles, by client and
    // branch, with every total worked again from them. ALFA's titles stay
    // out, R001 and R002 too although they name agent 1: the tie cannot read
    // ALFA, and the report lists a client's titles with its client.
    void VinculadoPorClienteEFilial()
    {
        // The helper runs the same printing twice, untied and tied to agent 1 with client 2, and
        // gives back both lists of texts. The lambda returns a list even for one print, and
        // value(0) on a list that came back empty gives an empty text, which EmOrdem then reports.
        const auto [livre, vinculado] = LeLivreEVinculado(*Login, 1, {2}, [&] {
            return QStringList{Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [](QDialog &d) {
                Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
                Escolhe(Combo(d, "cbAgrupar"), 1);
                Marca(Caixa(d, "cbxFilial"), true);
                // Set to off explicitly, so that a choice remembered from another window cannot
                // take R004 and R005 out of the groups.
                Marca(Caixa(d, "cbxAssessoria"), false);
            })};
        });
        // Branch 01: 300 + 50 = 350,00. Branch 02: 70 + 180 = 250,00, with 370,00 of original
        // amounts. The summary repeats the two branch balances, which add up to the 600,00 of the
        // plain list.
        EmOrdem(livre.value(0),
                {"Filial: 01 - Matriz", "Cliente: ALFA LTDA", "01 R001 1 ALFA LTDA", "01 R002 1 ALFA LTDA",
                 "Total de Títulos (Cliente): 2 300,00 300,00", "Cliente: BETA ME", "01 R004 2 BETA ME",
                 "Total de Títulos (Cliente): 1 50,00 50,00", "Total de Títulos (Filial): 3 350,00 350,00",
                 "Filial: 02 - Loja", "Cliente: ALFA LTDA", "02 R005 1 ALFA LTDA", "Total de Títulos (Cliente): 1 70,00 70,00",
                 "Cliente: BETA ME", "02 R003 2 BETA ME", "Total de Títulos (Cliente): 1 180,00 300,00",
                 "Total de Títulos (Filial): 2 250,00 370,00", "Total de Títulos (Geral): 5 600,00 720,00", "RESUMO",
                 "Filial: 01 - Matriz 350,00", "Filial: 02 - Loja 250,00"});
        const QString v = vinculado.value(0);
        // The totals are worked from what the login may see: 50 + 180 = 230,00 and 50 + 300 =
        // 350,00. Totals copied from the untied report would not match.
        EmOrdem(v, {"Filial: 01 - Matriz", "Cliente: BETA ME", "01 R004 2 BETA ME 05/06/26 20/06/26 0 50,00 50,00",
                    "Total de Títulos (Cliente): 1 50,00 50,00", "Total de Títulos (Filial): 1 50,00 50,00",
                    "Filial: 02 - Loja", "Cliente: BETA ME", "02 R003 2 BETA ME 02/06/26 10/06/26 5 180,00 300,00",
                    "Total de Títulos (Cliente): 1 180,00 300,00", "Total de Títulos (Filial): 1 180,00 300,00",
                    "Total de Títulos (Geral): 2 230,00 350,00", "RESUMO", "Filial: 01 - Matriz 50,00",
                    "Filial: 02 - Loja 180,00"});
        // R003 and R004 are the only titles expected, so ALFA's name and the numbers of its three
        // titles must be missing from the whole text, headings and summary included.
        for (const char *fora : {"ALFA", "R001", "R002", "R005"})
            QVERIFY2(!v.contains(QLatin1String(fora)), fora);
    }

    // The party's header on each group, in every layout that groups by
    // party: the other-values columns, the fantasy name, the payables; with
    // and without the branch break. Untied, and tied to agent 1 (BETA only).
    void CabecalhosPorParte()
    {
        // The blank at the end lets a title row be added straight after the header, as in alfa +
        // "01 R001". The header must then stand directly above the first row of its group, with
        // the right city and phone and nothing between.
        const QString alfa = QStringLiteral("Cliente: ALFA LTDA (ALFA) - Campinas/SP - (19)33334444 ");
        const QString beta = QStringLiteral("Cliente: BETA ME (BETA) ");
        // One print each: the menu path, the boxes to tick, the index for the display box and the
        // texts expected for both logins. With `exibir` 1 the fantasy name takes the place of the
        // full name in header and rows.
        struct TCaso {
            const char *item;
            QStringList caixas;
            int exibir;
            QStringList livre, vinculado;  // in order; empty: the tied login is not tried
        };
        const TCaso casos[] = {
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", {"cbxOutros", "cbxFilial"}, 0,
             {"Filial: 01 - Matriz", alfa + "01 R001", "01 R002", beta + "01 R004", "Filial: 02 - Loja", alfa + "02 R005",
              beta + "02 R003"},
             {"Filial: 01 - Matriz", beta + "01 R004", "Filial: 02 - Loja", beta + "02 R003"}},
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", {"cbxOutros"}, 0,
             {alfa + "01 R001", "01 R002", "02 R005", beta + "02 R003", "01 R004"}, {beta + "02 R003", "01 R004"}},
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", {"cbxFilial"}, 1,
             {"Filial: 01 - Matriz", "Cliente: ALFA (ALFA) - Campinas/SP - (19)33334444 01 R001 1 ALFA ", "01 R002",
              "Cliente: BETA (BETA) 01 R004", "Filial: 02 - Loja", "Cliente: ALFA (ALFA) - Campinas/SP - (19)33334444 02 R005",
              "Cliente: BETA (BETA) 02 R003"},
             {"Filial: 01 - Matriz", "Cliente: BETA (BETA) 01 R004", "Filial: 02 - Loja", "Cliente: BETA (BETA) 02 R003"}},
            {"Outros Relatórios/Contas a Pagar/Títulos em Aberto", {"cbxFilial"}, 0,
             {"Filial: 01 - Matriz", "Fornecedor: FORNECEDOR UM (F1) 01 P001 1 FORNECEDOR UM"}, {}},
        };
        // All boxes of the title window are listed, not just the ones a case ticks, because the
        // window remembers its last state: the ones a case does not name have to be switched off.
        const QStringList todas{"cbxFinalSemana", "cbxVencidos", "cbxFilial", "cbxAssessoria", "cbxOutros", "cbxComissao",
                                "cbxPrevisoes"};
        for (const TCaso &c : casos) {
            const auto imprime = [&] {
                return Imprime(c.item, [&](QDialog &d) {
                    Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
                    Escolhe(Combo(d, "cbAgrupar"), 1);
                    Escolhe(Combo(d, "cbExibir"), c.exibir);
                    // A box can be missing or locked, such as the commission box on the payables,
                    // and is then passed over.
                    for (const QString &n : todas)
                        if (auto *b = Caixa(d, qPrintable(n)); b && b->isEnabled())
                            Marca(b, c.caixas.contains(n));
                });
            };
            // Goes into the failure messages, as the loop would otherwise not show which case
            // failed.
            const QString onde = QString::fromUtf8(c.item) + QLatin1Char(' ') + c.caixas.join(u',');
            // The payables have no tied run, so they are printed once and compared directly.
            if (c.vinculado.isEmpty()) {
                const QString t = imprime();
                QVERIFY2(!t.isEmpty(), qPrintable(onde));
                EmOrdem(t, c.livre);
                continue;
            }
            const auto [livre, vinculado] = LeLivreEVinculado(*Login, 1, {2}, [&] { return QStringList{imprime()}; });
            // Checked before the comparison, so that a print that gave no pages is reported under
            // the name of its case.
            QVERIFY2(!livre.value(0).isEmpty() && !vinculado.value(0).isEmpty(), qPrintable(onde));
            EmOrdem(livre.value(0), c.livre);
            EmOrdem(vinculado.value(0), c.vinculado);
            QVERIFY2(!vinculado.value(0).contains(QLatin1String("ALFA")), qPrintable(onde));
        }
        // Drops what the windows remembered, so that the next case starts from the defaults.
        QSettings().clear();
    }

    // The sums of each layout, line by line, where a balance differs from
    // its amount beside it, a commission is set on some titles only, an
    // agency title is left out of its client's group, and the other
    // values are empty on most: untied, and tied to agent 1 (BETA only).
    // A branch whose only titles of a client go to the agency still prints
    // that client's header with a zero total.
    void SomasPorLinha()
    {
        // Only R001 and R003 get a commission, so the column has to print 0,00 for the others and
        // still add up: 5,25 + 2,50 = 7,75.
        Executa(QStringLiteral("UPDATE Titulos SET VlComissao = CASE CdTitulo WHEN 1 THEN 5.25 WHEN 3 THEN 2.50 END"
                               " WHERE CdTitulo IN (1, 3)"));
        // Undoes the commission in a destructor, since a failed QVERIFY leaves the function early
        // and lines at its end would not run.
        struct TVolta {
            ~TVolta() { Executa(QStringLiteral("UPDATE Titulos SET VlComissao = NULL WHERE CdTitulo IN (1, 3)")); }
        } volta;
        struct TCaso {
            int agrupar;
            QStringList caixas;
            QStringList livre, vinculado;
        };
        // In the first case BETA's only title of branch 01, R004, goes to the agency: the client
        // keeps its header, with a total of 0 titles. ALFA is in the same position in branch 02
        // with R005. For the tied login the whole branch 01 comes to 0,00, yet is printed and
        // summed.
        const TCaso casos[] = {
            {1, {"cbxFilial", "cbxAssessoria"},
             {"Filial: 01 - Matriz", "Cliente: ALFA LTDA", "01 R001 1 ALFA LTDA 20/05/26 13/06/26 2 100,00 100,00",
              "01 R002 1 ALFA LTDA 01/06/26 14/06/26 1 200,00 200,00", "Total de Títulos (Cliente): 2 300,00 300,00",
              "Cliente: BETA ME", "Total de Títulos (Cliente): 0 0,00 0,00", "Total de Títulos (Filial): 2 300,00 300,00",
              "Filial: 02 - Loja", "Cliente: ALFA LTDA", "Total de Títulos (Cliente): 0 0,00 0,00", "Cliente: BETA ME",
              "02 R003 2 BETA ME 02/06/26 10/06/26 5 180,00 300,00", "Total de Títulos (Cliente): 1 180,00 300,00",
              "Total de Títulos (Filial): 1 180,00 300,00", "Total de Títulos (Geral): 3 480,00 600,00", "RESUMO",
              "Filial: 01 - Matriz 300,00", "ASSESSORIA DE COBRANÇA 50,00", "BETA ME 50,00", "Filial: 02 - Loja 180,00",
              "ASSESSORIA DE COBRANÇA 70,00", "ALFA LTDA 70,00"},
             {"Filial: 01 - Matriz", "Cliente: BETA ME", "Total de Títulos (Cliente): 0 0,00 0,00",
              "Total de Títulos (Filial): 0 0,00 0,00", "Filial: 02 - Loja", "Cliente: BETA ME",
              "02 R003 2 BETA ME 02/06/26 10/06/26 5 180,00 300,00", "Total de Títulos (Cliente): 1 180,00 300,00",
              "Total de Títulos (Filial): 1 180,00 300,00", "Total de Títulos (Geral): 1 180,00 300,00", "RESUMO",
              "Filial: 01 - Matriz 0,00", "ASSESSORIA DE COBRANÇA 50,00", "BETA ME 50,00", "Filial: 02 - Loja 180,00"}},
            {0, {"cbxComissao"},
             {"02 R003 2 BETA ME 02/06/26 10/06/26 5 180,00 300,00 2,50 BOLETO",
              "01 R001 1 ALFA LTDA 20/05/26 13/06/26 2 100,00 100,00 5,25 CARTEIRA (1001)",
              "01 R002 1 ALFA LTDA 01/06/26 14/06/26 1 200,00 200,00 0,00 CARTEIRA", "01 R004 2 BETA ME",
              "02 R005 1 ALFA LTDA", "Total de Títulos (Geral): 5 600,00 720,00 7,75"},
             {"02 R003 2 BETA ME 02/06/26 10/06/26 5 180,00 300,00 2,50 BOLETO", "01 R004 2 BETA ME",
              "Total de Títulos (Geral): 2 230,00 350,00 2,50"}},
            {0, {"cbxOutros"},
             {"02 R003 2 BETA ME 02/06/26 10/06/26 5 300,00 0,00 300,00",
              "01 R001 1 ALFA LTDA 20/05/26 13/06/26 2 90,00 10,00 100,00",
              "01 R002 1 ALFA LTDA 01/06/26 14/06/26 1 200,00 0,00 200,00",
              "01 R004 2 BETA ME 05/06/26 20/06/26 0 50,00 0,00 50,00",
              "02 R005 1 ALFA LTDA 06/06/26 22/06/26 0 70,00 0,00 70,00", "Total de Títulos (Geral): 5 710,00 10,00 720,00"},
             {"02 R003 2 BETA ME 02/06/26 10/06/26 5 300,00 0,00 300,00",
              "01 R004 2 BETA ME 05/06/26 20/06/26 0 50,00 0,00 50,00", "Total de Títulos (Geral): 2 350,00 0,00 350,00"}},
        };
        const QStringList todas{"cbxFinalSemana", "cbxVencidos", "cbxFilial", "cbxAssessoria", "cbxOutros", "cbxComissao",
                                "cbxPrevisoes"};
        for (const TCaso &c : casos) {
            // `agrupar` and the boxes are set in both runs of the helper, so the tied print does
            // not depend on what the untied one left in the settings.
            const auto [livre, vinculado] = LeLivreEVinculado(*Login, 1, {2}, [&] {
                return QStringList{Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [&](QDialog &d) {
                    Periodo(d, QDate(2026, 6, 1), QDate(2026, 6, 30));
                    Escolhe(Combo(d, "cbAgrupar"), c.agrupar);
                    for (const QString &n : todas)
                        if (auto *b = Caixa(d, qPrintable(n)); b && b->isEnabled())
                            Marca(b, c.caixas.contains(n));
                })};
            });
            // In the layout with other values the amounts are the original ones, not the balances:
            // R003 shows 300,00 and not 180,00. The products add up to 300 + 90 + 200 + 50 + 70 =
            // 710,00, and with 10,00 of other values to 720,00.
            EmOrdem(livre.value(0), c.livre);
            EmOrdem(vinculado.value(0), c.vinculado);
            QVERIFY2(!vinculado.value(0).contains(QLatin1String("ALFA")), qPrintable(c.caixas.join(u',')));
        }
        QSettings().clear();
    }

    // Thousands of titles (the tied login sees nine in ten), so their texts
    // are made in slices on several threads: every line, its order, the group headers and totals as
    // worked out here from the pattern the titles were made by; untied, and
    // tied to agent 1 serving BETA (2) only.
    void MuitosTitulosEmPartes()
    {
        // The expected side of the test: what a printed line needs, held in memory. Amounts are
        // whole cents, so the sums have no rounding; an empty account means that none is printed.
        struct TTitulo {
            int k, cliente;
            QString filial, documento, conta;
            QDate vencimento;
            qint64 centavos;
        };
        std::vector<TTitulo> titulos;
        // Each value follows from the key. For 1234: client 2, branch 01, document M01234, no
        // account, due 34 days after 01/02/2025, that is 07/03/2025, and (1 + 234) * 100 + 34 =
        // 23534 cents, 235,34. Every tenth title is ALFA's, so 500 of the 5000 are hidden from the
        // tied login.
        for (int k = 1000; k < 6000; ++k)
            titulos.push_back({k, k % 10 == 0 ? 1 : 2, k % 3 == 0 ? QStringLiteral("02") : QStringLiteral("01"),
                               QStringLiteral("M%1").arg(k, 5, 10, QLatin1Char('0')),
                               k % 4 == 0 ? QStringLiteral("1001") : QString(), QDate(2025, 2, 1).addDays(k % 50),
                               qint64(1 + k % 1000) * 100 + k % 100});
        // The same pattern in SQL, in one statement for speed. It must be changed together with
        // the loop above, as nothing is read back to fill `titulos`. The numbers are padded to
        // five digits, so their order as text is that of the keys.
        Executa(QStringLiteral(
            "INSERT INTO Titulos (CdTitulo, CdCliente, CdFilial, NrDocumento, DtEmissao, DtVencimento, DtProrrogacao,"
            " VlTitulo, VlSaldo, CdTipoCobranca, NrConta, InFormaPagamento, InPrevisao, InNatureza, DsAgrupador)"
            " SELECT k, CASE WHEN k % 10 = 0 THEN 1 ELSE 2 END, CASE WHEN k % 3 = 0 THEN '02' ELSE '01' END, 'M' || lpad(k::text, 5, '0'),"
            " '2025-01-01', DATE '2025-02-01' + k % 50, DATE '2025-02-01' + k % 50, v, v, 1,"
            " CASE WHEN k % 4 = 0 THEN '1001' END, 0, 0, 'C', '1'"
            " FROM generate_series(1000, 5999) AS k, LATERAL (SELECT (1 + k % 1000) + (k % 100) / 100.0 AS v) AS x"));
        // Deletes by key range on leaving the function, also after a failed check, so that the
        // later cases find the small fixture again.
        struct TApaga {
            ~TApaga() { Executa(QStringLiteral("DELETE FROM Titulos WHERE CdTitulo BETWEEN 1000 AND 5999")); }
        } apaga;

        // Writes cents the way the report does, with dots put in from the right every three
        // digits: 1234567 gives 12345, then 12.345, then 12.345,67. The loop stops at position 0,
        // so 123 gets no leading dot.
        const auto valor = [](qint64 c) {
            QString inteiro = QString::number(c / 100);
            for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
                inteiro.insert(i, QLatin1Char('.'));
            return inteiro + QStringLiteral(",%1").arg(c % 100, 2, 10, QLatin1Char('0'));
        };
        // Title 1234 gives "01 M01234 2 BETA ME 01/01/25 07/03/25 465 235,34 235,34 CARTEIRA".
        // Balance and amount are the same, as none of these titles is settled, so one place is
        // filled twice. The account brings its own blank, so a title without one leaves none at
        // the end.
        const auto linha = [&](const TTitulo &t) {
            const QString v = valor(t.centavos);
            return QStringLiteral("%1 %2 %3 %4 01/01/25 %5 %6 %7 %7 CARTEIRA%8")
                .arg(t.filial, t.documento, QString::number(t.cliente),
                     t.cliente == 1 ? QStringLiteral("ALFA LTDA") : QStringLiteral("BETA ME"),
                     t.vencimento.toString(QStringLiteral("dd/MM/yy")), QString::number(t.vencimento.daysTo(Hoje)), v,
                     t.conta.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(t.conta));
        };
        // Takes any set of titles, so the same code gives the totals by client, by branch and in
        // general.
        const auto total = [&](const QString &rotulo, const std::vector<const TTitulo *> &l) {
            qint64 soma = 0;
            for (const TTitulo *t : l)
                soma += t->centavos;
            return QStringLiteral("Total de Títulos (%1): %2 %3 %3").arg(rotulo).arg(l.size()).arg(valor(soma));
        };
        // The plain list: by due date, then document.
        const auto lista = [&](bool soBeta) {
            // The lists hold pointers into `titulos`, which is complete by now and must not grow
            // any more while they are in use.
            std::vector<const TTitulo *> l;
            for (const TTitulo &t : titulos)
                if (!soBeta || t.cliente == 2)
                    l.push_back(&t);
            // Many titles share a due date, as there are only 50 of them; the document decides
            // among these, and since it is unique the order is fully determined.
            std::sort(l.begin(), l.end(), [](const TTitulo *a, const TTitulo *b) {
                return std::tie(a->vencimento, a->documento) < std::tie(b->vencimento, b->documento);
            });
            QStringList partes;
            for (const TTitulo *t : l)
                partes << linha(*t);
            partes << total(QStringLiteral("Geral"), l);
            return partes;
        };
        // By branch, then client, then due date and document.
        const auto agrupada = [&](bool soBeta) {
            QStringList partes;
            std::vector<const TTitulo *> todos;
            for (const QString &filial : {QStringLiteral("01"), QStringLiteral("02")}) {
                partes << (filial == QLatin1String("01") ? QStringLiteral("Filial: 01 - Matriz") : QStringLiteral("Filial: 02 - Loja"));
                std::vector<const TTitulo *> daFilial;
                for (int cliente : {1, 2}) {
                    // For the tied login the client has no group at all, neither header nor zero
                    // total.
                    if (soBeta && cliente == 1)
                        continue;
                    std::vector<const TTitulo *> l;
                    for (const TTitulo &t : titulos)
                        if (t.filial == filial && t.cliente == cliente)
                            l.push_back(&t);
                    std::sort(l.begin(), l.end(), [](const TTitulo *a, const TTitulo *b) {
                        return std::tie(a->vencimento, a->documento) < std::tie(b->vencimento, b->documento);
                    });
                    partes << (cliente == 1 ? QStringLiteral("Cliente: ALFA LTDA (ALFA) - Campinas/SP - (19)33334444")
                                            : QStringLiteral("Cliente: BETA ME (BETA)"));
                    for (const TTitulo *t : l)
                        partes << linha(*t);
                    partes << total(QStringLiteral("Cliente"), l);
                    // The client's titles are carried over to the branch, and those of the branch
                    // to the whole, so each total is worked from the rows listed above it.
                    daFilial.insert(daFilial.end(), l.begin(), l.end());
                }
                partes << total(QStringLiteral("Filial"), daFilial);
                todos.insert(todos.end(), daFilial.begin(), daFilial.end());
            }
            partes << total(QStringLiteral("Geral"), todos);
            return partes;
        };
        const auto imprime = [&](bool agrupar) {
            return Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [agrupar](QDialog &d) {
                // The latest due date is 49 days after 01/02, the 22/03, so the period takes in
                // all the titles made here; the rest of the fixture is due in other months.
                Periodo(d, QDate(2025, 2, 1), QDate(2025, 3, 31));
                Escolhe(Combo(d, "cbAgrupar"), agrupar ? 1 : 0);
                Marca(Caixa(d, "cbxFilial"), agrupar);
                Marca(Caixa(d, "cbxAssessoria"), false);
            });
        };
        // Each login prints twice: the first text is the plain list, the second the one by branch
        // and client.
        const auto [livre, vinculado] = LeLivreEVinculado(*Login, 1, {2}, [&] {
            return QStringList{imprime(false), imprime(true)};
        });
        // EmOrdem passes over the page headings between the lines. The totals at the end carry the
        // number of titles as well, 5.000 rows untied and 4.500 tied, so rows beyond the pattern
        // show up in them.
        EmOrdem(livre.value(0), lista(false));
        EmOrdem(livre.value(1), agrupada(false));
        EmOrdem(vinculado.value(0), lista(true));
        EmOrdem(vinculado.value(1), agrupada(true));
        for (const QString &t : vinculado)
            QVERIFY(!t.contains(QStringLiteral("ALFA")));
        // A group runs over many pages, and its header is printed again on
        // each, whole: the party's city, phone and fantasy name are the ones
        // of where its group opened, in each branch.
        // Each header is followed by a row of its own client, or by its
        // totals alone where only they ran over to the page.
        static const QRegularExpression cabecalho(QStringLiteral(
            "Cliente: (ALFA LTDA \\(ALFA\\) - Campinas/SP - \\(19\\)33334444|BETA ME \\(BETA\\))"
            " (0[12] M\\d{5} ([12]) |Total de Títulos \\(Cliente\\))"));
        // Only the grouped texts have these headers. The search for "Cliente: " does not stop at
        // the footers, where a parenthesis comes before the colon.
        for (const QString &t : {livre.value(1), vinculado.value(1)}) {
            int cabecalhos = 0;
            for (qsizetype i = t.indexOf(QLatin1String("Cliente: ")); i >= 0; i = t.indexOf(QLatin1String("Cliente: "), i + 1)) {
                ++cabecalhos;
                // Anchored, so the pattern has to fit right at this header and cannot match a
                // later one that happens to be correct.
                const QRegularExpressionMatch m =
                    cabecalho.match(t, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                QVERIFY2(m.hasMatch(), qPrintable(t.mid(i - 60, 200)));
                // The third part is the client number of the row below the header, captured only
                // when a row follows and not a total. It must belong to the name in the header.
                if (m.hasCaptured(3))
                    QCOMPARE(m.captured(3), m.captured(1).startsWith(QLatin1String("ALFA")) ? QStringLiteral("1") : QStringLiteral("2"));
            }
            // There are four groups untied and two tied, so more than ten headers can only come
            // from repeating them on later pages.
            QVERIFY2(cabecalhos > 10, qPrintable(QString::number(cabecalhos)));
        }
    }

    // A year's rows are read in batches of a few hundred, and each batch's
    // texts are made as it arrives: here a client's group and a day start
    // on the 513th row, a client's group and a day run on past the
    // 1.025th, dates are printed on both sides of those rows, and null and
    // empty texts lie around them (fantasy name, phone, account, class,
    // notes). Grouped by client and by day, each line against the pattern
    // the titles were made by; untied, and tied to agent 1 serving ANA,
    // BRUNO and DANIEL.
    void GruposNasDivisasDaLeitura()
    {
        // The clients mix null and empty texts: ANA has a null fantasy name and an empty phone,
        // BRUNO an empty fantasy name and a null phone. Both kinds must print alike; only CARLA
        // has all the parts.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade, DsTelefone, InTipo) VALUES"
            " (21, 'ANA TESTE', NULL, NULL, '', 0), (22, 'BRUNO TESTE', '', 9901, NULL, 0),"
            " (23, 'CARLA TESTE', 'CARLA', 9901, '12345678', 0), (24, 'DANIEL TESTE', 'DANI', NULL, '777', 0);"));
        // Holds the texts as they should be printed, so both a null and an empty account, class or
        // note are an empty string here.
        struct TTitulo {
            int k, cliente;
            QString documento;
            QDate emissao, vencimento;
            QString conta, classe, observacoes;
            qint64 centavos;
        };
        // Client, first key, count, first document's letter; BRUNO's first
        // 100 fall due on 05/03, the others on 06/03.
        std::vector<TTitulo> titulos;
        // The counts place the groups. ANA fills rows 1 to 512, so BRUNO starts on row 513 and
        // runs to 1112, past row 1025. By day, his first 100 end at row 612 and the other 500 also
        // cross row 1025. Changing a count moves these edges away from the batches.
        const struct {
            int cliente, primeiro, quantos;
            char letra;
        } blocos[] = {{21, 30000, 512, 'A'}, {22, 31000, 600, 'B'}, {23, 32000, 10, 'C'}, {24, 33000, 10, 'D'}};
        for (const auto &b : blocos)
            for (int i = 0; i < b.quantos; ++i) {
                const int k = b.primeiro + i;
                // BRUNO alone has two due dates, so that grouping by day gives other groups than
                // grouping by client.
                const QDate vencimento = b.cliente == 21 ? QDate(2024, 3, 4)
                                         : b.cliente == 22 ? (i < 100 ? QDate(2024, 3, 5) : QDate(2024, 3, 6))
                                         : b.cliente == 23 ? QDate(2024, 3, 7)
                                                           : QDate(2024, 3, 8);
                // For key 30000: document A0001, issued 01/01/2024, account 1001, class VENDAS, no
                // note and 100 cents. The periods 40, 5, 3 and 7 differ, so filled and missing
                // texts fall together in many ways.
                titulos.push_back({k, b.cliente, QStringLiteral("%1%2").arg(QLatin1Char(b.letra)).arg(i + 1, 4, 10, QLatin1Char('0')),
                                   QDate(2024, 1, 1).addDays(k % 40), vencimento,
                                   k % 5 == 0 ? QStringLiteral("1001") : QString(), k % 3 == 0 ? QStringLiteral("VENDAS") : QString(),
                                   k % 7 == 2 ? QStringLiteral("OBS X") : QString(), qint64(1 + k % 1000) * 100 + k % 100});
            }
        // Repeats the pattern in SQL and has to be kept equal to the loop. Here the missing texts
        // are of both kinds: the account is '' when k % 5 is 1 and NULL when it is 2 to 4. The
        // note has extra blanks, which Imprime reduces to "OBS X".
        Executa(QStringLiteral(
            "INSERT INTO Titulos (CdTitulo, CdCliente, CdFilial, NrDocumento, DtEmissao, DtVencimento, DtProrrogacao,"
            " VlTitulo, VlSaldo, CdTipoCobranca, NrConta, CdClasse, DsObservacoes, InFormaPagamento, InPrevisao, InNatureza,"
            " DsAgrupador)"
            " SELECT k, c, '01', l || lpad((k - p + 1)::text, 4, '0'), DATE '2024-01-01' + k % 40, d, d, v, v, 1,"
            " CASE k % 5 WHEN 0 THEN '1001' WHEN 1 THEN '' END, CASE WHEN k % 3 = 0 THEN '1.01' END,"
            " CASE k % 7 WHEN 1 THEN '' WHEN 2 THEN '  OBS   X  ' END, 0, 0, 'C', '1'"
            " FROM (VALUES (21, 30000, 512, 'A'), (22, 31000, 600, 'B'), (23, 32000, 10, 'C'), (24, 33000, 10, 'D'))"
            " AS b(c, p, n, l), generate_series(p, p + n - 1) AS k,"
            " LATERAL (SELECT CASE c WHEN 21 THEN DATE '2024-03-04' WHEN 22 THEN CASE WHEN k - p < 100 THEN DATE '2024-03-05'"
            " ELSE DATE '2024-03-06' END WHEN 23 THEN DATE '2024-03-07' ELSE DATE '2024-03-08' END AS d,"
            " (1 + k % 1000) + (k % 100) / 100.0 AS v) AS x"));
        struct TApaga {
            // The titles go first, as they name the clients deleted after them. With the clients
            // go the long names that EncheColunas gives them below.
            ~TApaga()
            {
                ExecutaVarios(QStringLiteral("DELETE FROM Titulos WHERE CdTitulo BETWEEN 30000 AND 33999;"
                                             "DELETE FROM Clientes WHERE CdCliente BETWEEN 21 AND 24;"));
            }
        } apaga;
        // Compares the two patterns by number, 512 + 600 + 10 + 10 = 1132, before anything is
        // printed, so a slip in one of them is not taken for a fault of the report.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTitulo BETWEEN 30000 AND 33999")).toInt(),
                 int(titulos.size()));

        const auto valor = [](qint64 c) {
            QString inteiro = QString::number(c / 100);
            for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
                inteiro.insert(i, QLatin1Char('.'));
            return inteiro + QStringLiteral(",%1").arg(c % 100, 2, 10, QLatin1Char('0'));
        };
        const QMap<int, QString> nomes{{21, QStringLiteral("ANA TESTE")}, {22, QStringLiteral("BRUNO TESTE")},
                                       {23, QStringLiteral("CARLA TESTE")}, {24, QStringLiteral("DANIEL TESTE")}};
        // A missing fantasy name leaves empty parentheses, while a missing city or phone takes its
        // dash with it. The area code comes from the city: CARLA's phone has (19) in front, DANIEL
        // has no city and prints the bare 777. The final blank ties the header to the row below.
        const QMap<int, QString> cabecalhos{{21, QStringLiteral("Cliente: ANA TESTE () ")},
                                            {22, QStringLiteral("Cliente: BRUNO TESTE () - Campinas/SP ")},
                                            {23, QStringLiteral("Cliente: CARLA TESTE (CARLA) - Campinas/SP - (19)12345678 ")},
                                            {24, QStringLiteral("Cliente: DANIEL TESTE (DANI) - 777 ")}};
        const QMap<QDate, QString> dias{{QDate(2024, 3, 4), QStringLiteral("04/03/24 - Segunda-feira ")},
                                        {QDate(2024, 3, 5), QStringLiteral("05/03/24 - Terça-feira ")},
                                        {QDate(2024, 3, 6), QStringLiteral("06/03/24 - Quarta-feira ")},
                                        {QDate(2024, 3, 7), QStringLiteral("07/03/24 - Quinta-feira ")},
                                        {QDate(2024, 3, 8), QStringLiteral("08/03/24 - Sexta-feira ")}};
        // Key 30000 gives "01 A0001 21 ANA TESTE VENDAS 01/01/24 04/03/24 833 1,00 1,00 CARTEIRA
        // (1001)". Class, account and note bring their own blank, so one that is missing leaves no
        // double blank, which the simplified text could not contain.
        const auto linha = [&](const TTitulo &t) {
            const QString v = valor(t.centavos);
            QString l = QStringLiteral("01 %1 %2 %3 ").arg(t.documento).arg(t.cliente).arg(nomes[t.cliente]);
            if (!t.classe.isEmpty())
                l += t.classe + QLatin1Char(' ');
            l += QStringLiteral("%1 %2 %3 %4 %4 CARTEIRA")
                     .arg(t.emissao.toString(QStringLiteral("dd/MM/yy")), t.vencimento.toString(QStringLiteral("dd/MM/yy")),
                          QString::number(t.vencimento.daysTo(Hoje)), v);
            if (!t.conta.isEmpty())
                l += QStringLiteral(" (%1)").arg(t.conta);
            if (!t.observacoes.isEmpty())
                l += QLatin1Char(' ') + t.observacoes;
            return l;
        };
        // Each group: its header, its lines by due date and document, its total.
        const auto grupos = [&](bool porDia, bool vinculado) {
            std::vector<const TTitulo *> l;
            for (const TTitulo &t : titulos)
                if (!vinculado || t.cliente != 23)
                    l.push_back(&t);
            // The codes 21 to 24 run in the same order as the names, so sorting by code gives the
            // order by name as well. Within a group the due date comes first, then the document.
            std::stable_sort(l.begin(), l.end(), [&](const TTitulo *a, const TTitulo *b) {
                return porDia ? std::tie(a->vencimento, a->documento) < std::tie(b->vencimento, b->documento)
                              : std::tie(a->cliente, a->vencimento, a->documento) < std::tie(b->cliente, b->vencimento, b->documento);
            });
            QStringList partes;
            qint64 soma = 0, somaGrupo = 0;
            int n = 0;
            for (size_t i = 0; i < l.size(); ++i) {
                const TTitulo &t = *l[i];
                // A group opens on the first row and wherever the client or the day differs from
                // the row before. Header and row are one text, so nothing may be printed between
                // them.
                if (i == 0 || (porDia ? t.vencimento != l[i - 1]->vencimento : t.cliente != l[i - 1]->cliente))
                    partes << (porDia ? dias[t.vencimento] : cabecalhos[t.cliente]) + linha(t);
                else
                    partes << linha(t);
                ++n;
                somaGrupo += t.centavos;
                soma += t.centavos;
                // The group closes when the next row differs or there is none; the size is tested
                // first, so the row after the last is not read. Counter and sum then start again,
                // while `soma` runs on to the end.
                if (i + 1 == l.size() || (porDia ? l[i + 1]->vencimento != t.vencimento : l[i + 1]->cliente != t.cliente)) {
                    partes << QStringLiteral("Total de Títulos (Cliente): %1 %2 %2").arg(n).arg(valor(somaGrupo));
                    n = 0;
                    somaGrupo = 0;
                }
            }
            partes << QStringLiteral("Total de Títulos (Geral): %1 %2 %2").arg(l.size()).arg(valor(soma));
            return partes;
        };
        const QStringList todas{"cbxFinalSemana", "cbxVencidos", "cbxFilial", "cbxAssessoria", "cbxOutros", "cbxComissao",
                                "cbxPrevisoes"};
        // 1 groups by client and 2 by day. All boxes are switched off, as the expected lines are
        // written for the plain columns.
        const auto imprime = [&](int agrupar) {
            return Imprime("Outros Relatórios/Contas a Receber/Títulos em Aberto", [&](QDialog &d) {
                Periodo(d, QDate(2024, 3, 1), QDate(2024, 3, 31));
                Escolhe(Combo(d, "cbAgrupar"), agrupar);
                for (const QString &n : todas)
                    if (auto *b = Caixa(d, qPrintable(n)); b && b->isEnabled())
                        Marca(b, false);
            });
        };
        const auto [livre, vinculado] = LeLivreEVinculado(*Login, 1, {21, 22, 24}, [&] {
            return QStringList{imprime(1), imprime(2)};
        });
        // Without CARLA's ten rows the tied login has 1122, but she comes after BRUNO, so the
        // edges at rows 513 and 1025 are the same in both runs.
        EmOrdem(livre.value(0), grupos(false, false));
        EmOrdem(livre.value(1), grupos(true, false));
        EmOrdem(vinculado.value(0), grupos(false, true));
        EmOrdem(vinculado.value(1), grupos(true, true));
        for (const QString &t : vinculado)
            QVERIFY(!t.isEmpty() && !t.contains(QStringLiteral("CARLA")));

        // Names of full width: every page passes the page check, and BRUNO's
        // group still opens on the batch's first row, after ANA's 512.
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"),
                     {QStringLiteral("DsCliente"), QStringLiteral("DsFantasia")}, QStringLiteral("CdCliente BETWEEN 21 AND 24"));
        // Printed again with the long names in the table; the expected lines of `grupos` no longer
        // apply, so only a few marks are checked.
        const auto [livreCheio, vinculadoCheio] = LeLivreEVinculado(*Login, 1, {21, 22, 24}, [&] {
            return QStringList{imprime(1), imprime(2)};
        });
        // Holds for both groupings: the first group has 512 titles whether it is ANA or the day
        // 04/03, and B0001 opens the next one.
        for (const QString &t : livreCheio + vinculadoCheio) {
            QVERIFY2(t.contains(QStringLiteral("MAGAZINE WALMOR")) && !t.contains(QStringLiteral("ANA TESTE")), qPrintable(t.left(2000)));
            EmOrdem(t, {"Total de Títulos (Cliente): 512 ", "01 B0001 22 ", "Total de Títulos (Cliente): "});
        }
        // Only the texts by client: BRUNO's header must stand between ANA's total and his first
        // row, and his group counts all 600. By day they would be split into 100 and 500.
        for (const QString &t : {livreCheio.value(0), vinculadoCheio.value(0)})
            EmOrdem(t, {"Total de Títulos (Cliente): 512 ", "Cliente: MAGAZINE WALMOR", "01 B0001 22 ", "Total de Títulos (Cliente): 600 "});
        QSettings().clear();
    }

    // Has to stay the last slot: the names it overwrites in the shared tables are not put back,
    // and the other cases look for the short ones.
    void PaginasComNomesCheios()
    {
        // The movements must be there before their remarks are filled further down; when an
        // earlier case has made them, this does nothing.
        Movimentos();
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"), {QStringLiteral("DsCliente"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                     {QStringLiteral("DsFornecedor"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"),
                     {QStringLiteral("DsRepresentante"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Cidades"), QStringLiteral("CdCidade"), {QStringLiteral("DsCidade")}, QStringLiteral("CdCidade = 9901"));
        EncheColunas(QStringLiteral("Filiais"), QStringLiteral("CdFilial"), {QStringLiteral("DsFilial")});
        EncheColunas(QStringLiteral("TiposCobranca"), QStringLiteral("CdTipoCobranca"), {QStringLiteral("DsTipoCobranca")});
        EncheColunas(QStringLiteral("Bancos"), QStringLiteral("CdBanco"), {QStringLiteral("DsBanco")});
        EncheColunas(QStringLiteral("Contas"), QStringLiteral("NrConta"), {QStringLiteral("DsConta")});
        EncheColunas(QStringLiteral("Classes"), QStringLiteral("CdClasse"), {QStringLiteral("DsClasse")});
        EncheColunas(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"), {QStringLiteral("DsObservacoes")});
        EncheColunas(QStringLiteral("MovtoFinanceiro"), QStringLiteral("CdMovtoFinanceiro"), {QStringLiteral("DsObservacoes")});
        // Makes sure that the filling took place. With short names the pages would pass the check
        // without having tried the width of the columns.
        QVERIFY(ValorUnico(QStringLiteral("SELECT length(DsCliente) FROM Clientes WHERE CdCliente = 1")).toInt() >= 40);

        struct TCaso {
            const char *item;
            int agrupar;  // -1: the report has no grouping
            QStringList caixas;  // ticked; the others of the window off
        };
        const TCaso casos[] = {
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", 0, {}},
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", 1, {"cbxFilial", "cbxAssessoria"}},
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", 2, {"cbxFinalSemana", "cbxVencidos"}},
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", 3, {"cbxOutros"}},
            {"Outros Relatórios/Contas a Receber/Títulos em Aberto", 0, {"cbxComissao", "cbxAssessoria"}},
            {"Outros Relatórios/Contas a Receber/Títulos Emitidos", 1, {}},
            {"Outros Relatórios/Contas a Pagar/Títulos em Aberto", 0, {}},
            {"Outros Relatórios/Contas a Receber/Baixas", -1, {}},
            {"Outros Relatórios/Movimento Financeiro", -1, {"cbxTitulos"}},
        };
        const QStringList todas{"cbxFinalSemana", "cbxVencidos", "cbxFilial", "cbxAssessoria", "cbxOutros", "cbxComissao",
                                "cbxTitulos", "cbxPrevisoes"};
        for (const TCaso &c : casos) {
            // Remembers how many page problems there were, so that the ones added by this case can
            // be given a title of their own below.
            const qsizetype antes = m_falhasPagina.size();
            const QString t = Imprime(c.item, [&](QDialog &d) {
                // Starts in May and not in June, which brings in the older titles, settlements and
                // movements and so more rows with long texts.
                Periodo(d, QDate(2026, 5, 1), QDate(2026, 6, 30));
                if (c.agrupar >= 0)
                    Escolhe(Combo(d, "cbAgrupar"), c.agrupar);
                // The list covers both the title and the movement window, so some names are not
                // found in either one and are skipped.
                for (const QString &n : todas)
                    if (auto *b = d.findChild<QCheckBox *>(n); b && b->isEnabled())
                        Marca(b, c.caixas.contains(n));
            });
            const QString onde = QString::fromUtf8(c.item) + QStringLiteral(" / %1 / ").arg(c.agrupar) + c.caixas.join(u',');
            QVERIFY2(!t.isEmpty(), qPrintable(onde));
            // The long names are there (cut or whole), not the short ones.
            QVERIFY2(t.contains(QStringLiteral("MAGAZINE WALMOR")), qPrintable(onde + QLatin1Char('\n') + t));
            // A short name left on the page would mean that the report took it from somewhere
            // other than the renamed rows.
            QVERIFY2(!t.contains(QStringLiteral("ALFA LTDA")) && !t.contains(QStringLiteral("FORNECEDOR UM")),
                     qPrintable(onde + QLatin1Char('\n') + t));
            // Inserted at the old end of the list, so the title stands above the problems of this
            // case in the text that cleanup prints.
            if (m_falhasPagina.size() > antes)
                m_falhasPagina.insert(antes, QStringLiteral("-- ") + onde);
        }
        QSettings().clear();
    }
};

// The slots run in the order they are declared, and some count on it: ContasAPagar before the
// movements settle part of P001, PaginasComNomesCheios after all the others.
QTEST_MAIN(TestRelTitulos)
#include "tst_RelTitulos.moc"
