// The title windows offscreen on a real database, driven by keyboard: the
// installments of a title and the works split, the title edit window
// (checks, the supplier's bank, the order's amount, levels 2 and 3), the
// settlement window and list, the title browse (views, totals, filters,
// branch and reseller bounds, menu entry) and the impact-printer prints
// against golden files.

#include "browse/UDBGrid.h"
#include "finance/TeclasJanelas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "finance/UBrwTitulos.h"
#include "finance/UCadBaixas.h"
#include "finance/UCadParcelasTitulo.h"
#include "finance/UCadTitulos.h"
#include "finance/UDamTitulos.h"
#include "finance/UPaginaCaracteres.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "URotinas.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "widgets/TREdit.h"
#include "widgets/UDateEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>
#include <QKeySequence>
#include <QToolButton>

namespace {
// The text uses a decimal point, and the result of DeTexto is dereferenced at once, so it must
// parse as an amount: M("0.5"), never a text with a decimal comma. Callers holding a comma text
// replace it with a point first.
Moeda M(const char *t) { return *Moeda::DeTexto(QLatin1String(t)); }
QDateTime D(int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

// A title written straight to the table (its balance the server's).
int Titulo(int cd, const char *natureza, int parte, const char *valor, QDate vencimento, const QString &extra = {},
           const TParametros &p = {})
{
    // Works on a copy because p is const and may carry placeholders needed by extra. The names cd,
    // n, p, v and d are taken by the INSERT, so a caller's own placeholders must be called
    // something else.
    TParametros q = p;
    q.Adiciona(QStringLiteral("cd"), cd)
        .Adiciona(QStringLiteral("n"), QString::fromLatin1(natureza))
        .Adiciona(QStringLiteral("p"), parte)
        .Adiciona(QStringLiteral("v"), QString::fromLatin1(valor))
        .Adiciona(QStringLiteral("d"), QDateTime(vencimento, QTime(0, 0)));
    // A column name cannot be bound as a parameter, so nature "D" picks CdFornecedor and any other
    // nature picks CdCliente through the text of the statement. The one date fills issue, due and
    // extended dates alike, and the document becomes 'D' plus the key, D801 for title 801.
    const bool pagar = QLatin1String(natureza) == QLatin1String("D");
    Executa(QStringLiteral("INSERT INTO Titulos (CdTitulo, InNatureza, %1, NrDocumento, DtEmissao, DtVencimento,"
                           " DtProrrogacao, VlTitulo, VlSaldo, InFormaPagamento, CdFilial, DsAgrupador)"
                           " VALUES (:cd, :n, :p, 'D' || :cd, :d, :d, :d, :v, :v, 0, '01', '1')")
                .arg(pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente")),
            q);
    // The extra assignments run as a second UPDATE, so they overwrite what the INSERT has just
    // filled, such as CdFilial, DtEmissao or NrDocumento. The text goes into the statement as it
    // stands: it must be a valid SET list, with its strings in SQL quotes.
    if (!extra.isEmpty())
        Executa(QStringLiteral("UPDATE Titulos SET ") + extra + QStringLiteral(" WHERE CdTitulo = :cd"), q);
    // Handing the key back lets a caller use it directly; the tests here choose the key themselves
    // and ignore the result.
    return cd;
}

// Agent 2 and its client 3, which a login tied to agent 1 cannot see.
void ClienteDoAgenteDois()
{
    // init() deletes neither agents nor clients, so these rows outlive the test that adds them. ON
    // CONFLICT DO NOTHING lets several tests, and each data row of a test, call this again on the
    // same database.
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (2, 'Agente Dois', 'Dois')"
        " ON CONFLICT DO NOTHING;"
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdRepresentante) VALUES (3, 'Cliente Tres', 'Tres', 2)"
        " ON CONFLICT DO NOTHING;"));
}

// A null column comes back as an empty string, so a test that must tell null from empty asks
// ValorUnico for isNull() instead, as BaixaCheque does.
QString Texto(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toString(); }
// Reading through Moeda compares amounts rather than texts: a stored 0.50 equals M("0.5") whatever
// number of decimals the server returns.
Moeda Valor(const QString &sql, const TParametros &p = {}) { return Moeda::DeVariant(ValorUnico(sql, p)); }

// The forms' settings: slip and bill/receipt at the pitches of those codes.
TDMParametros &Formularios(int InCppBoleto, int InCppDuplicata)
{
    // Changes the global DMParametros in place and hands back a reference to it, so a later
    // assignment through that reference reaches the prints at once. init() does not put these
    // settings back; they stay for the tests that follow.
    TDMParametros &p = *DMParametros;
    p.QtLinhasBoleto = 30;
    p.QtColunasBoleto = 120;
    // These are codes and not densities: 1 to 4 stand for 10, 12, 17 and 20 characters per inch,
    // and TPaginaCaracteres::CppDoCodigo translates them.
    p.InCppBoleto = InCppBoleto;
    p.InLppBoleto = 0;
    p.VlMargemBoleto = Moeda(0);
    p.QtLinhasDuplicata = 32;
    p.QtColunasDuplicata = 96;
    p.InCppDuplicata = InCppDuplicata;
    p.InLppDuplicata = 1;
    p.VlMargemDuplicata = Moeda(0);
    p.InModeloNF = QStringLiteral("KQ");
    p.DsCidade = QStringLiteral("Campinas");
    // A fixed print day keeps the golden files independent of the clock. The member is static and
    // outlives the module of one test, so the callers set it back to an empty date once their
    // pages are made.
    TDMTitulos::DiaImpressao = QDate(2026, 3, 10);
    return p;
}

// Picks an item of a filter list by keyboard, as the clerk does.
void EscolheItem(QComboBox *c, int indice)
{
    // A text that findText or ItemDe did not find arrives here as -1 and fails with the list's
    // object name. QVERIFY2 returns from this helper only: the calling test goes on, already
    // marked as failed.
    QVERIFY2(indice >= 0 && indice < c->count(), qPrintable(c->objectName()));
    // Reaching the list with the Tab reason and letting the events run gives a list that is filled
    // on focus the chance to load. The range check above comes earlier, so the index into such a
    // list has to be looked up after it has had the focus once, as ListaFiltros does.
    c->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (c->currentIndex() == indice)
        return;
    // The arrow key depends on the side the target lies on: from item 6 to item 0 it takes six
    // presses of Up. The loop ends after count() presses, so a list that does not react fails in
    // the comparison below instead of hanging the run.
    const Qt::Key tecla = c->currentIndex() < indice ? Qt::Key_Down : Qt::Key_Up;
    for (int i = 0; i < c->count() && c->currentIndex() != indice; ++i)
        QTest::keyClick(c, tecla);
    // Catches a selection that stopped half way, for instance because the window changed the list
    // while the keys were arriving.
    QCOMPARE(c->currentIndex(), indice);
}
int ItemDe(const QComboBox *c, const QString &inicio)
{
    // Matches by the beginning of the text, so a caller can give the name alone when the item
    // carries more after it. The first match wins, and -1 for no match is turned down by
    // EscolheItem.
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(inicio))
            return i;
    return -1;
}
// The total line once the list has drawn its first page.
QString Total(TBrwTitulos &b)
{
    // The label is read only after five rounds of the event loop, so that the work the window has
    // queued can run. Reading it at once could return the figure of the view shown before.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return b.LabelTotal->text();
}
// The keys of the listed titles, in the grid's order.
QList<int> Chaves(TBrwTitulos &b)
{
    // The count has to be settled before rowCount() is read. With TamanhoPagina at 1 the tests
    // still expect every key of the list, not just those of the first page.
    b.vwTitulos->ContaAgora();
    QList<int> r;
    for (int l = 0; l < b.vwTitulos->rowCount(); ++l)
        r << b.vwTitulos->Valor(l, QStringLiteral("CdTitulo")).toInt();
    return r;
}
} // namespace

using namespace Qt::StringLiterals;

// The window tests share one path: rows go into the tables, a handler is stored in m_r->Janelas
// under the window's class name, m_r->Roda runs the call that opens the window, and afterwards
// m_r->Mensagens and the tables are checked. The handler acts while the window's own call is still
// running, so it must close the window before it ends. A failed check inside a handler leaves just
// the handler. The module in m_dm is new for each test, while the registry rows are shared by the
// whole run.
class TestJanelasTitulos : public TTesteCadastros {
    Q_OBJECT
    std::unique_ptr<TDMTitulos> m_dm;

    QString Esperado(const QString &nome)
    {
        QFile f(QStringLiteral(KORVANE_DIR_TESTES "/finance/esperado/") + nome);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll());
    }

private slots:
    void initTestCase()
    {
        // RegistraTitulos is passed in as the registration step, which has to be done before a
        // test asks for one of the title windows by its class name.
        Inicia(QStringLiteral("jantit"), [] {
            RegistraTitulos();
        });
        // These rows are written once, and init() leaves them alone, so a test that changes one
        // must put it back. Later tests lean on details: client 1 belongs to agent 1 and client 2
        // to none; supplier 1 has no notes and supplier 2 has some; branch 09 has InTipo 1 and
        // account 9009 has InTipoConta 3, and the expected lists leave out the titles tied to
        // those two.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'Agente Um', 'Agente');"
            "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (9901, 'Campinas', 'SP'), (9902, 'Recife', 'PE');"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade, DsEndereco, CdCep, InTipoPessoa, CdCnpj,"
            " CdIe, CdRepresentante) VALUES"
            " (1, 'Cliente Um Ltda', 'Um', 9901, 'Rua das Flores, 10', '13010000', 1, '11222333000181', '123456789', 1),"
            " (2, 'Cliente Dois ME', 'Dois', 9902, 'Av. Boa Viagem, 200', '51020000', 0, NULL, NULL, NULL);"
            "UPDATE Clientes SET CdCpf = '12345678909' WHERE CdCliente = 2;"
            "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('001', 'Banco do Brasil'), ('237', 'Bradesco');"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, CdBanco, NrAgencia, NrConta, DsObservacoes,"
            " CdCidade, CdCnpj) VALUES (1, 'Firma Um SA', 'Firma', '237', '1234', '98765', NULL, 9901, '11222333000181'),"
            " (2, 'Firma Dois SA', 'Dois', '001', '4321', '55555', 'Só aceita depósito', 9902, NULL);"
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo, CdCnpj, CdCidade) VALUES ('01', 'Matriz', 0, '11222333000181', 9901),"
            " ('02', 'Loja', 0, NULL, NULL), ('09', 'Oculta', 1, NULL, NULL);"
            "INSERT INTO Contas (NrConta, DsConta, CdBanco, NrAgencia, InTipoConta) VALUES ('1001', 'Movimento', '001', '0123', 0),"
            " ('9009', 'Outras', '001', '0123', 3);"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1.01', 'Vendas', 'C', 'A');"));
    }
    void cleanupTestCase()
    {
        // The module is released before Termina ends the session it works on. cleanup() has
        // normally emptied the pointer already, and a second reset() does nothing.
        m_dm.reset();
        Termina();
    }
    void init()
    {
        // Many tests compare m_r->Mensagens as a whole list, so each one has to start from the
        // state Limpa leaves, without messages or handlers of the test before.
        m_r->Limpa();
        // Settlements and work splits belong to titles and go first. The audit log goes last, so
        // that whatever the deletions before it may have logged is cleared as well; ExcluirTitulo
        // and ListaBaixas expect to find only their own entry there.
        ExecutaVarios(QStringLiteral("DELETE FROM Baixas; DELETE FROM TitulosObras; DELETE FROM Titulos;"
                                     " DELETE FROM LogAuditoria;"));
        m_dm = std::make_unique<TDMTitulos>();
        // DMTitulos is a plain pointer to the object that m_dm owns. It has to be set anew here,
        // because cleanup() destroys the module after every test and every data row.
        DMTitulos = m_dm.get();
        // "C" is the receivable side and "D" the payable one. Tests of payables change it before
        // they build the window, since captions, visible groups and the listed titles follow from
        // it.
        m_dm->InNatureza = QStringLiteral("C");
        m_dm->InFormaPagamento = 0;
        // An empty branch and zero for reseller and agent mean a login without bounds. Several
        // tests set these fields directly, and a test that fails half way leaves them set, so the
        // starting values are given again for each one.
        Login->CdFilial.clear();
        Login->CdRevenda = 0;
        Login->InContraSenha = 0;
        Login->InAdministrador = true;
        Login->CdRepresentante = 0;
        // With the works module on, a title cannot be confirmed without a complete split. It is
        // off by default, and RateioObras and LinhaRateio switch it on for themselves.
        DMParametros->InModuloObras = false;
        DMParametros->CdFilialPadrao = QStringLiteral("01");
    }
    // Qt Test calls this after every test function and every data row, failed ones included, so no
    // module survives with datasets still open on the rows that the next init() deletes.
    void cleanup() { m_dm.reset(); }

    // ---------------------------------------------------------------------
    // Installments, through the window as typed.
    void Parcelas_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QString>("valorTitulo");
        // The quantity counts the title itself: "3" with the next sequence at 2 creates two new
        // titles, numbered 2 and 3.
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("dia");
        QTest::addColumn<QString>("sequencia");
        // An interval of 30 moves by calendar months, and the 15 of the "intervalo 15" row by
        // days. The row that crosses the year shows it: from 30/12/2025 the next date is
        // 30/01/2026, while thirty days would give 29/01.
        QTest::addColumn<QString>("intervalo");
        // An empty total means that nothing is typed in that field, and each installment takes the
        // title's own amount.
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("fimDeSemana");
        QTest::addColumn<bool>("numeroTotal");
        // "documento;dd/mm/yyyy;valor" per generated installment, in due order.
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("parcela");  // the title's own value afterwards ("" unchanged)

        // The title is due on 25/01 but day 10 is typed. The count starts from day 10 of the
        // title's month, so the new dates are 10/02 and 10/03, and the title itself keeps 25/01.
        QTest::newRow("mensal dia 10") << "123" << QDate(2026, 1, 25) << "50,00" << "3" << "10" << "2" << "30" << ""
                                       << false << false
                                       << QStringList{"123/2;10/02/2026;50.00", "123/3;10/03/2026;50.00"} << "";
        // Counting starts from 31/01/2024. February 2024 ends on the 29th, and each later date is
        // counted from the one before it, so March and April stay on the 29th and do not go back
        // to 31 or 30.
        QTest::newRow("dia 31 ano bissexto") << "77" << QDate(2024, 1, 5) << "10,00" << "4" << "31" << "2" << "30" << ""
                                             << false << false
                                             << QStringList{"77/2;29/02/2024;10.00", "77/3;29/03/2024;10.00",
                                                            "77/4;29/04/2024;10.00"}
                                             << "";
        // The same rule in a common year: February cuts the day to 28, and March keeps 28.
        QTest::newRow("dia 31 ano comum") << "78" << QDate(2025, 1, 5) << "10,00" << "3" << "31" << "2" << "30" << ""
                                          << false << false
                                          << QStringList{"78/2;28/02/2025;10.00", "78/3;28/03/2025;10.00"} << "";
        // The step leads from December into January of the next year and keeps day 30, which
        // exists in both months.
        QTest::newRow("virada do ano") << "79" << QDate(2025, 11, 30) << "10,00" << "3" << "30" << "2" << "30" << ""
                                       << false << false
                                       << QStringList{"79/2;30/12/2025;10.00", "79/3;30/01/2026;10.00"} << "";
        // Plain days: 10/01 plus 15 is 25/01, and 15 more is 09/02. The typed day serves only for
        // the starting date.
        QTest::newRow("intervalo 15") << "80" << QDate(2026, 1, 10) << "10,00" << "3" << "10" << "2" << "15" << ""
                                      << false << false
                                      << QStringList{"80/2;25/01/2026;10.00", "80/3;09/02/2026;10.00"} << "";
        // 03/01/2026 is a Saturday: it falls on Monday 05/01; the next counts
        // from the Saturday.
        QTest::newRow("sábado para segunda") << "81" << QDate(2025, 12, 1) << "10,00" << "3" << "3" << "2" << "30" << ""
                                             << true << false
                                             << QStringList{"81/2;05/01/2026;10.00", "81/3;03/02/2026;10.00"} << "";
        // 01/03/2026 is a Sunday.
        QTest::newRow("domingo para segunda") << "82" << QDate(2026, 2, 1) << "10,00" << "2" << "1" << "2" << "30" << ""
                                              << true << false << QStringList{"82/2;02/03/2026;10.00"} << "";
        // A total replaces the title's 1,00. 100,00 / 3 gives 33,33 for the title and for
        // installment 2, and the last one takes what is left: 100,00 - 66,66 = 33,34.
        QTest::newRow("total com resto na última") << "90" << QDate(2026, 1, 10) << "1,00" << "3" << "10" << "2" << "30"
                                                   << "100,00" << false << false
                                                   << QStringList{"90/2;10/02/2026;33.33", "90/3;10/03/2026;33.34"}
                                                   << "33.33";
        // With the total number asked for, the "/1" at the end of the document is dropped before
        // "-2/4" is added, so the result is NF123-2/4 and not NF123/1-2/4.
        QTest::newRow("número total") << "NF123/1" << QDate(2026, 1, 10) << "10,00" << "4" << "10" << "2" << "30" << ""
                                      << false << true
                                      << QStringList{"NF123-2/4;10/02/2026;10.00", "NF123-3/4;10/03/2026;10.00",
                                                     "NF123-4/4;10/04/2026;10.00"}
                                      << "";
        // The whole number is kept and the installment appended.
        QTest::newRow("documento com hífen") << "NF-1001" << QDate(2026, 1, 10) << "10,00" << "3" << "10" << "2" << "30" << ""
                                             << false << true
                                             << QStringList{"NF-1001-2/3;10/02/2026;10.00", "NF-1001-3/3;10/03/2026;10.00"}
                                             << "";
        // Without the total number the suffix is a slash and the sequence, and the hyphen inside
        // the document is left alone.
        QTest::newRow("documento com hífen, sem total") << "NF-1001" << QDate(2026, 1, 10) << "10,00" << "2" << "10" << "2"
                                                        << "30" << "" << false << false
                                                        << QStringList{"NF-1001/2;10/02/2026;10.00"} << "";
        // The document has 30 characters already. Its last four, "YZ12", give way to the four of
        // "-2/2", so the new number is 30 long again and the installment mark stays whole.
        QTest::newRow("documento longo") << "ABCDEFGHIJ-KLMNOPQRST-UVWXYZ12" << QDate(2026, 1, 10) << "10,00" << "2" << "10"
                                         << "2" << "30" << "" << false << true
                                         << QStringList{"ABCDEFGHIJ-KLMNOPQRST-UVWX-2/2;10/02/2026;10.00"} << "";
        // One installment is the title itself: nothing is generated, the grid stays empty, and no
        // message is given.
        QTest::newRow("uma parcela") << "91" << QDate(2026, 1, 10) << "10,00" << "1" << "10" << "2" << "30" << "" << false
                                     << false << QStringList{} << "";
    }
    // The installments window is opened from inside the title window, so two handlers are nested:
    // the outer one clicks "Parcelamento", the inner one fills the fields, generates and closes,
    // and control comes back to the outer one, which confirms the title. The tables are read only
    // after that save.
    void Parcelas()
    {
        QFETCH(QString, documento);
        QFETCH(QDate, vencimento);
        QFETCH(QString, valorTitulo);
        QFETCH(QString, quantidade);
        QFETCH(QString, dia);
        QFETCH(QString, sequencia);
        QFETCH(QString, intervalo);
        QFETCH(QString, total);
        QFETCH(bool, fimDeSemana);
        QFETCH(bool, numeroTotal);
        QFETCH(QStringList, esperado);
        QFETCH(QString, parcela);
        // Title 500 starts with a fixed amount and a document of its own, and the UPDATE below
        // gives it those of the row. Class 1.01 is set so that the loop further down can show that
        // the installments inherit it.
        Titulo(500, "C", 1, "10", vencimento);
        // The row writes amounts as the clerk types them, with a comma, and the server takes a
        // point: "50,00" is bound as "50.00".
        Executa(QStringLiteral("UPDATE Titulos SET NrDocumento = :d, VlTitulo = :v, CdClasse = '1.01' WHERE CdTitulo = 500"),
                {{QStringLiteral("d"), documento}, {QStringLiteral("v"), QString(valorTitulo).replace(',', '.')}});
        // The windows load the title named by CdTituloAtual, so it must be set before Alterar() is
        // called.
        m_dm->CdTituloAtual = 500;

        // Stored before the title window runs, because the click on "Parcelamento" opens this
        // window while the outer handler is still in progress. The reference captures stay valid
        // since Roda returns before the test's variables go out of scope.
        m_r->Janelas[QStringLiteral("TCadParcelasTitulo")] = [&](QDialog &d) {
            auto &p = static_cast<TCadParcelasTitulo &>(d);
            // Proposed by the window before anything is typed: the sequence after the title
            // itself, and the day of the title's due date, 25 for a title due on 25/01.
            QCOMPARE(p.EditSequencia->text(), QStringLiteral("2"));
            QCOMPARE(p.EditDia->text(), QString::number(vencimento.day()));
            Digita(p.EditQuantidade, quantidade);
            Digita(p.EditDia, dia);
            Digita(p.EditSequencia, sequencia);
            Digita(p.EditIntervalo, intervalo);
            // The total is typed only when the row has one; its presence alone changes the title's
            // own amount.
            if (!total.isEmpty())
                Digita(p.EditTotal, total);
            p.cbxFimDeSemana->setChecked(fimDeSemana);
            p.cbxNumeroTotal->setChecked(numeroTotal);
            QTest::mouseClick(p.btnGerarParcelas, Qt::LeftButton);
            // One line for each generated title; the original is not among them, so a quantity of
            // 4 shows three lines.
            QCOMPARE(p.grdParcelas->model()->rowCount(), int(esperado.size()));
            // Dates as the clerk writes them, without a time of day.
            for (int c = 2; c <= 3 && !esperado.isEmpty(); ++c) {
                // Columns 2 and 3 of the first line are the two dates. The loop is skipped when
                // nothing was generated, as there would be no cell to read.
                const QString data = p.grdParcelas->model()->index(0, c).data().toString();
                QVERIFY2(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$")).match(data).hasMatch(),
                         qPrintable(data));
            }
            Captura(d, QStringLiteral("parcelas"));
            QTest::mouseClick(p.btnFechar, Qt::LeftButton);
        };
        // Built before its handler is stored, since the handler reaches the window by this name
        // and not through the QDialog it receives.
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            QTest::mouseClick(cad.btnParcelamento, Qt::LeftButton);
            // The balance shown is the one the save stores: the new amount
            // when a total gave the title one share.
            QCOMPARE(m_dm->TabTitulos->FieldByName(QStringLiteral("VlSaldo")).AsMoeda(),
                     m_dm->TabTitulos->FieldByName(QStringLiteral("VlTitulo")).AsMoeda());
            // The save comes after the installments were written, so it must not undo the share
            // that the title took from the total.
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Alterar(); });
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        // No settlement exists, so the stored balance has to equal the stored amount, also where a
        // total has just replaced that amount.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 500")),
                 Valor(QStringLiteral("SELECT VlTitulo FROM Titulos WHERE CdTitulo = 500")));

        QStringList obtido;
        // The generated titles point to the original through CdTituloPai. Ordering by due date
        // gives the order in which the rows list them.
        QSqlQuery q = Executa(QStringLiteral("SELECT NrDocumento, DtVencimento, DtProrrogacao, VlTitulo, VlSaldo, CdClasse,"
                                             " CdCliente, VlTotal FROM Titulos WHERE CdTituloPai = 500 ORDER BY DtVencimento"));
        while (q.next()) {
            obtido << q.value(0).toString() + QLatin1Char(';') + q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                          + QLatin1Char(';') + Moeda::DeVariant(q.value(3)).ParaTexto(2);
            // An installment starts with its extended date equal to its due date and its balance
            // equal to its amount, and takes class and client from the title.
            QCOMPARE(q.value(2).toDate(), q.value(1).toDate());
            QCOMPARE(Moeda::DeVariant(q.value(4)), Moeda::DeVariant(q.value(3)));
            QCOMPARE(q.value(5).toString(), QStringLiteral("1.01"));
            QCOMPARE(q.value(6).toInt(), 1);
            // VlTotal is compared only when a total was typed; every installment then carries the
            // whole 100,00 and not its share.
            if (!total.isEmpty())
                QCOMPARE(Moeda::DeVariant(q.value(7)), M("100"));
        }
        QCOMPARE(obtido, esperado);
        // The title keeps its due date; with a total it takes one share and
        // the plan adds up to the total.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DtVencimento FROM Titulos WHERE CdTitulo = 500")).toDate(), vencimento);
        // Only the row with a total fills parcela. The title's 33,33 and the installments' 33,33
        // and 33,34 have to add up to exactly 100,00, which would fail if the remaining cent were
        // lost.
        if (!parcela.isEmpty()) {
            QCOMPARE(Valor(QStringLiteral("SELECT VlTitulo FROM Titulos WHERE CdTitulo = 500")), M(parcela.toLatin1()));
            QCOMPARE(Valor(QStringLiteral("SELECT SUM(VlTitulo) FROM Titulos WHERE CdTitulo = 500 OR CdTituloPai = 500")),
                     M("100"));
        }
    }

    // The three input checks and a day the month lacks stop everything; an
    // amount under 1,00 is refused before the window opens; "Excluir Todas".
    void ParcelasRecusas()
    {
        // April has 30 days, which the last case needs: day 31 is missing from the title's own
        // month and is refused. In Parcelas day 31 passes, because January has it and only the
        // later months cut it.
        Titulo(501, "C", 1, "10", QDate(2026, 4, 10));
        m_dm->CdTituloAtual = 501;
        // This window is never shown. The fields are set with setText and the button's method is
        // called directly, so no handler is needed and one window serves all the cases.
        TCadParcelasTitulo p(nullptr, *m_dm);
        // Each case gives quantity, day, sequence, interval and the expected message. Just one
        // value is wrong at a time; "x" stands for a sequence that is no number, and both 0 and
        // -30 are tried because zero is no valid interval either.
        const struct {
            const char *q, *d, *s, *i, *msg;
        } casos[] = {{"0", "10", "2", "30", "Informe a Quantidade de Parcelas !"},
                     {"3", "", "2", "30", "Informe o Dia para Vencimento !"},
                     {"3", "10", "x", "30", "Informe o número da Próxima Sequência !"},
                     {"3", "10", "2", "-30", "O Intervalo de Dias deve ser maior que zero !"},
                     {"3", "10", "2", "0", "O Intervalo de Dias deve ser maior que zero !"},
                     {"3", "31", "2", "30", "Dia do Vencimento inválido para o mês do título (04/2026) !"}};
        // All four fields are written in every round, so the wrong value of one case cannot reach
        // the next. Exactly one message and no new title are expected, which shows that the check
        // stops before anything is written.
        for (const auto &c : casos) {
            m_r->Mensagens.clear();
            p.EditQuantidade->setText(QLatin1String(c.q));
            p.EditDia->setText(QLatin1String(c.d));
            p.EditSequencia->setText(QLatin1String(c.s));
            p.EditIntervalo->setText(QLatin1String(c.i));
            p.btnGerarParcelasClick();
            // The messages are UTF-8 literals with accented letters, hence fromUtf8 here and
            // QLatin1String only for the plain inputs.
            QCOMPARE(m_r->Mensagens, QStringList{QString::fromUtf8(c.msg)});
            QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTituloPai = 501")).toInt(), 0);
        }
        // The same window with valid values: quantity 3 writes two titles, and "Excluir Todas"
        // removes both. This shows that the refusals left the window usable.
        p.EditIntervalo->setText(QStringLiteral("30"));
        p.EditQuantidade->setText(QStringLiteral("3"));
        p.EditDia->setText(QStringLiteral("10"));
        p.EditSequencia->setText(QStringLiteral("2"));
        p.btnGerarParcelasClick();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTituloPai = 501")).toInt(), 2);
        p.btnExcluirTodasClick();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTituloPai = 501")).toInt(), 0);

        // 0,50: refused with a message; the amount stays as typed.
        Titulo(502, "C", 1, "0.50", QDate(2026, 4, 10));
        m_dm->CdTituloAtual = 502;
        m_r->Mensagens.clear();
        // The list stays empty unless the installments window opens. Its handler rejects the
        // window at once, so a wrong opening shows up as a failed check and not as a window that
        // waits for ever.
        QStringList abertas;
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadParcelasTitulo")] = [&](QDialog &d) {
            abertas << QStringLiteral("parcelas");
            d.reject();
        };
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            // The refusal leaves the title window open, so it still has to be cancelled for
            // Alterar() to return.
            QTest::mouseClick(cad.btnParcelamento, Qt::LeftButton);
            QTest::mouseClick(cad.btnCancela, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Alterar(); });
        QCOMPARE(m_r->Mensagens, QStringList{TDMTitulos::MsgValorParcelamento});
        QVERIFY(abertas.isEmpty());
        QCOMPARE(Valor(QStringLiteral("SELECT VlTitulo FROM Titulos WHERE CdTitulo = 502")), M("0.5"));
    }

    // ---------------------------------------------------------------------
    // The edit window.

    // A new receivable typed field by field and confirmed; the daily late
    // fee follows the amount and the interest.
    void NovoTituloPorTeclado()
    {
        // A new title takes its interest from this parameter: 300,00 x 3 % / 30 gives the 0,30 a
        // day that is expected as soon as the amount is typed.
        DMParametros->PcJurosMes = M("3");
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Cadastro do Título - a Receber"));
            // A receivable shows the account group and hides the deposit group;
            // FornecedorBancoPadrao checks the deposit group for a payable.
            QVERIFY(cad.gbConta->isVisibleTo(&cad));
            QVERIFY(!cad.gbDeposito->isVisibleTo(&cad));
            // Controle finds the edit by the name of its field, so the test does not depend on the
            // names of the window's members.
            Digita(cad.Controle(QStringLiteral("CdCliente")), QStringLiteral("1"));
            // Typed in lower case and stored as NF900: the upper case is part of what is tested,
            // and ChecagensDeCampos relies on it to find a duplicate.
            Digita(cad.Controle(QStringLiteral("NrDocumento")), QStringLiteral("nf900"));
            Digita(cad.Controle(QStringLiteral("DtEmissao")), QStringLiteral("01/03/2026"));
            Digita(cad.Controle(QStringLiteral("DtVencimento")), QStringLiteral("31/03/2026"));
            // A point typed as the decimal mark is accepted and means 300,00.
            Digita(cad.Controle(QStringLiteral("VlTitulo")), QStringLiteral("300.00"));
            QCOMPARE(m_dm->TabTitulos->FieldByName(QStringLiteral("VlMoraDiaria")).AsMoeda(), M("0.3"));
            // The clerk types a comma between the levels of the class; the stored code is 1.01,
            // the one in Classes.
            Digita(cad.Controle(QStringLiteral("CdClasse")), QStringLiteral("1,01"));
            Captura(d, QStringLiteral("cadtitulos"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(0); }), int(QDialog::Accepted));
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        // The extended date and the balance were never typed. They have to follow the due date and
        // the amount, 31/03/2026 and 300,00.
        QSqlQuery q = Executa(QStringLiteral("SELECT NrDocumento, DtVencimento, DtProrrogacao, VlTitulo, VlSaldo, CdClasse,"
                                             " InNatureza, VlMoraDiaria FROM Titulos WHERE CdCliente = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("NF900"));
        QCOMPARE(q.value(1).toDate(), QDate(2026, 3, 31));
        QCOMPARE(q.value(2).toDate(), QDate(2026, 3, 31));
        QCOMPARE(Moeda::DeVariant(q.value(3)), M("300"));
        QCOMPARE(Moeda::DeVariant(q.value(4)), M("300"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("1.01"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("C"));
        QCOMPARE(Moeda::DeVariant(q.value(7)), M("0.3"));
    }

    // The daily late fee typed through the window: the monthly rate / 30
    // kept exact until the one rounding to the cent (50.000,00 x 2,5 % / 30
    // = 41,6666..., 999.999,99 x 2 % / 30 = 666,6666...). A title with 100,00
    // settled shows, when its amount changes, the balance the save stores.
    void MoraDiaria_data()
    {
        // The first two columns are typed as the clerk writes them, with a comma; the expected fee
        // goes to M() and so uses a point.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("mora");
        // Rounding the daily rate first would show here: 2,5 / 30 cut to 0,08 gives 40,00 instead
        // of 41,67.
        QTest::newRow("50.000 a 2,5") << "50000,00" << "2,5" << "41.67";
        // Close to a million, a small error in the daily rate would already change the cents:
        // 19.999,9998 / 30 = 666,6666 and so 666,67.
        QTest::newRow("999.999,99 a 2") << "999999,99" << "2" << "666.67";
        QTest::newRow("300 a 3") << "300,00" << "3" << "0.3";
        // A rate with four decimals and a result rounded down: 1,3333 / 30 = 0,0444 a day, which
        // is 0,04.
        QTest::newRow("100 a 1,3333") << "100,00" << "1,3333" << "0.04";
    }
    // Both inputs go through the window, and the fee is compared twice: in the open record, right
    // after the interest is left, and in the table after the save.
    void MoraDiaria()
    {
        QFETCH(QString, valor);
        QFETCH(QString, juros);
        QFETCH(QString, mora);
        Titulo(530, "C", 1, "1000", QDate(2026, 4, 10));
        // This settlement of 100,00 makes balance and amount differ: with 50.000,00 typed the
        // balance has to become 49.900,00, and in the row with 100,00 it ends at zero.
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado) VALUES (530, 1, '2026-04-01', 100)"));
        m_dm->CdTituloAtual = 530;
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            // Amount first, interest second. The fee depends on both, so it is compared only after
            // the second field has been left.
            Digita(cad.Controle(QStringLiteral("VlTitulo")), valor);
            Digita(cad.Controle(QStringLiteral("PcJurosMora")), juros);
            QCOMPARE(m_dm->TabTitulos->FieldByName(QStringLiteral("VlMoraDiaria")).AsMoeda(), M(mora.toLatin1()));
            // The expected balance is worked out from the typed text, with its comma turned into a
            // point for DeTexto, less the 100,00 already settled.
            QCOMPARE(m_dm->TabTitulos->FieldByName(QStringLiteral("VlSaldo")).AsMoeda(),
                     *Moeda::DeTexto(QString(valor).replace(',', '.')) - M("100"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return cad.Alterar(); }), int(QDialog::Accepted));
        QCOMPARE(Valor(QStringLiteral("SELECT VlMoraDiaria FROM Titulos WHERE CdTitulo = 530")), M(mora.toLatin1()));
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 530")),
                 *Moeda::DeTexto(QString(valor).replace(',', '.')) - M("100"));
    }

    // The amounts of the title and settlement windows read as money, as
    // the lists show them, and are typed plain: a title of 1.234,50 with
    // 234,50 settled shows its stored balance; a settlement typed "100"
    // reads "100,00" once left.
    void ValoresComoDinheiro()
    {
        // VlTotal is given apart from the amount, so the three fields show three different figures
        // and a control tied to the wrong field would be noticed.
        Titulo(540, "C", 1, "1234.5", QDate(2026, 4, 10), QStringLiteral("VlTotal = 3703.5"));
        // 1.234,50 less 234,50 leaves a round 1.000,00, which is what the title window shows as
        // the balance and the settlement window proposes.
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlBaixa)"
                               " VALUES (540, 1, '2026-04-01', 234.5, 234.5)"));
        m_dm->CdTituloAtual = 540;
        // Controle returns a plain widget; the cast holds only for fields whose control is a line
        // edit, as the amounts here are.
        const auto texto = [](QWidget *w) { return static_cast<QLineEdit *>(w)->text(); };
        {
            TCadTitulos cad(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
                QCOMPARE(texto(cad.Controle(QStringLiteral("VlTitulo"))), QStringLiteral("1.234,50"));
                QCOMPARE(texto(cad.Controle(QStringLiteral("VlSaldo"))), QStringLiteral("1.000,00"));
                QCOMPARE(texto(cad.Controle(QStringLiteral("VlTotal"))), QStringLiteral("3.703,50"));
                // Typed with a point and a single decimal, it reads "12,50" once left, and the
                // table receives 12.5.
                Digita(cad.Controle(QStringLiteral("VlOutros")), QStringLiteral("12.5"));
                QCOMPARE(texto(cad.Controle(QStringLiteral("VlOutros"))), QStringLiteral("12,50"));
                QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            };
            QCOMPARE(m_r->Roda([&] { return cad.Alterar(); }), int(QDialog::Accepted));
        }
        QCOMPARE(Valor(QStringLiteral("SELECT VlOutros FROM Titulos WHERE CdTitulo = 540")), M("12.5"));
        {
            TCadBaixas b(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TCadBaixas")] = [&](QDialog &) {
                // A new settlement proposes the whole open balance.
                QCOMPARE(b.EditVlBaixado->text(), QStringLiteral("1.000,00"));
                Digita(b.EditVlBaixado, QStringLiteral("100"));
                // The control is rewritten as money when it is left. The settlement's total shows
                // the same figure, since neither interest nor discount was typed.
                QCOMPARE(b.EditVlBaixado->text(), QStringLiteral("100,00"));
                QCOMPARE(b.EditVlBaixa->text(), QStringLiteral("100,00"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
            };
            m_r->Roda([&] { return b.Incluir(); });
        }
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        // 1.000,00 less the new 100,00.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 540")), M("900"));
    }

    // A login tied to agent 1 saves a new title for its client while the
    // newest title is another agent's, which it cannot see: the key is drawn
    // over every title, so the save neither collides nor reuses it.
    void NovoTituloVinculadoComChaveDeOutro()
    {
        ClienteDoAgenteDois();
        Titulo(700, "C", 1, "50", QDate(2026, 3, 1));
        // Client 3 and agent 2 keep this title out of sight of a login tied to agent 1, although
        // it holds the highest key.
        Titulo(900, "C", 3, "70", QDate(2026, 3, 1), QStringLiteral("CdRepresentante = 2"));
        {
            // The tie lasts as long as this object. The block ends before the last two queries,
            // because title 900 can only be read again by a login that is not tied.
            const TUsuarioVinculado vinculado(*Login, 1);
            // Shows that the tie reaches plain queries as well: the highest visible key is 700, so
            // a key drawn from what this login sees would be 701.
            QCOMPARE(ValorUnico(QStringLiteral("SELECT MAX(CdTitulo) FROM Titulos")).toInt(), 700);
            TCadTitulos cad(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &d) {
                Digita(cad.Controle(QStringLiteral("CdCliente")), QStringLiteral("1"));
                Digita(cad.Controle(QStringLiteral("NrDocumento")), QStringLiteral("nf901"));
                Digita(cad.Controle(QStringLiteral("DtEmissao")), QStringLiteral("01/03/2026"));
                Digita(cad.Controle(QStringLiteral("DtVencimento")), QStringLiteral("31/03/2026"));
                Digita(cad.Controle(QStringLiteral("VlTitulo")), QStringLiteral("80.00"));
                Captura(d, QStringLiteral("cadtitulos-vinculado"));
                QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            };
            QCOMPARE(m_r->Roda([&] { return cad.Incluir(0); }), int(QDialog::Accepted));
            QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        }
        // 901 follows the hidden title. The line after it checks that title 900 still belongs to
        // client 3 and was not overwritten by the save.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdTitulo FROM Titulos WHERE NrDocumento = 'NF901'")).toInt(), 901);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdCliente FROM Titulos WHERE CdTitulo = 900")).toInt(), 3);
    }

    // Codes that do not exist put the focus back with the field's word; the
    // same document for the same client warns and stays.
    void ChecagensDeCampos()
    {
        // The only title in the table, with document DUP1 for client 1. The count at the end shows
        // that the cancelled window added nothing.
        Titulo(600, "C", 1, "10", QDate(2026, 3, 1));
        Executa(QStringLiteral("UPDATE Titulos SET NrDocumento = 'DUP1' WHERE CdTitulo = 600"));
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            // Code 77 is not registered: the message comes when the field is left, and the focus
            // returns to it, so the next Digita can type the right code.
            Digita(cad.Controle(QStringLiteral("CdCliente")), QStringLiteral("77"));
            QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Cliente não cadastrado(a) !"));
            QVERIFY(cad.Controle(QStringLiteral("CdCliente"))->hasFocus());
            Digita(cad.Controle(QStringLiteral("CdCliente")), QStringLiteral("1"));
            // Compared after it was turned into upper case, so "dup1" meets the stored DUP1 of the
            // same client. The client has to be typed first, because the document is checked
            // together with it.
            Digita(cad.Controle(QStringLiteral("NrDocumento")), QStringLiteral("dup1"));
            QCOMPARE(m_r->Mensagens.value(1),
                     QStringLiteral("Título já existente no cadastro !\nO código do Documento deveria ser único para cada "
                                    "Cliente/Fornecedor."));
            Digita(cad.Controle(QStringLiteral("CdTipoCobranca")), QStringLiteral("55"));
            QCOMPARE(m_r->Mensagens.value(2), QStringLiteral("Tipo de Cobrança não cadastrado(a) !"));
            // Takes the refused 55 out of the record, so that the bank typed next is tested alone
            // and its message is the fourth.
            m_dm->TabTitulos->FieldByName(QStringLiteral("CdTipoCobranca")).Clear();
            Digita(cad.Controle(QStringLiteral("CdBanco")), QStringLiteral("999"));
            QCOMPARE(m_r->Mensagens.value(3), QStringLiteral("Banco não cadastrado(a) !"));
            QTest::mouseClick(cad.btnCancela, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Incluir(0); });
        // One message for each wrong field and none from the cancel.
        QCOMPARE(m_r->Mensagens.size(), 4);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt(), 1);
    }

    // A payable takes the supplier's bank, branch and account when the
    // supplier changes, with the supplier's notes; the same one changes nothing.
    void FornecedorBancoPadrao()
    {
        // Set before the window is built, since the caption and the deposit group depend on it.
        m_dm->InNatureza = QStringLiteral("D");
        // X and Y differ on purpose from supplier 1's own 1234 and 98765. If typing the same
        // supplier again copied its data, X would be gone.
        Titulo(610, "D", 1, "10", QDate(2026, 3, 1), QStringLiteral("CdBancoDeposito = '237', NrAgenciaDeposito = 'X',"
                                                                     " NrContaDeposito = 'Y'"));
        m_dm->CdTituloAtual = 610;
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Cadastro do Título - a Pagar"));
            QVERIFY(cad.gbDeposito->isVisibleTo(&cad));
            // The supplier is already 1, so this is no change and the deposit data must stay as
            // written.
            Digita(cad.Controle(QStringLiteral("CdFornecedor")), QStringLiteral("1"));
            QCOMPARE(m_dm->TabTitulos->FieldByName(QStringLiteral("NrAgenciaDeposito")).AsString(), QStringLiteral("X"));
            // A real change: bank 001, branch 4321 and account 55555 come from supplier 2 and
            // replace 237, X and Y.
            Digita(cad.Controle(QStringLiteral("CdFornecedor")), QStringLiteral("2"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Alterar(); });
        // Only one message, the notes of supplier 2; typing supplier 1 again gave none.
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Atenção para as Observações do Fornecedor: \n\nSó aceita depósito")});
        QSqlQuery q = Executa(QStringLiteral("SELECT CdFornecedor, CdBancoDeposito, NrAgenciaDeposito, NrContaDeposito"
                                             " FROM Titulos WHERE CdTitulo = 610"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toString(), QStringLiteral("001"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("4321"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("55555"));
    }

    // The amount of an order's title: disabled for a non-administrator, and
    // refused by the data layer and by the server when written anyway; an
    // administrator changes it.
    void ValorDeTituloDePedido()
    {
        // init() does not delete orders, so the row may be there from an earlier run of this
        // statement.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, InStatus) VALUES (4401, 1) ON CONFLICT DO NOTHING"));
        // CdPedido is what makes this an order's title and brings in the rule for its amount.
        Titulo(620, "C", 1, "100", QDate(2026, 3, 1), QStringLiteral("CdPedido = 4401"));
        m_dm->CdTituloAtual = 620;
        // Changed before the window opens, as the window decides from it which controls are
        // enabled.
        Login->InAdministrador = false;
        {
            TCadTitulos cad(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
                // The party's control is locked together with the amount; the administrator's turn
                // below looks at the amount alone.
                QVERIFY(!cad.EditValor->isEnabled());
                QVERIFY(!cad.EditParte->isEnabled());
                // Written behind the disabled control: refused by the module.
                m_dm->TabTitulos->FieldByName(QStringLiteral("VlTitulo")) = QStringLiteral("90");
                // The confirmation fails in the module: the message is shown, the window stays
                // open with the record still in edit, and cancelling is the way out.
                QTest::mouseClick(cad.btnOK, Qt::LeftButton);
                QVERIFY(cad.isVisible());
                QTest::mouseClick(cad.btnCancela, Qt::LeftButton);
            };
            m_r->Roda([&] { return cad.Alterar(); });
        }
        QCOMPARE(m_r->Mensagens, QStringList{TDMTitulos::MsgValorPedido});
        QCOMPARE(Valor(QStringLiteral("SELECT VlTitulo FROM Titulos WHERE CdTitulo = 620")), M("100"));

        // The server, for a login of the users' group that is no administrator.
        const QString papel = QStringLiteral("kusuario_%1").arg(QCoreApplication::applicationPid());
        // Roles belong to the whole PostgreSQL server and not to one database, so the process
        // number in the name keeps parallel runs apart. The DROP clears a role left by a run that
        // was broken off under the same number.
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
        // NOLOGIN is enough, because nobody connects with this role; the test's own connection
        // takes it on.
        Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE korvane_usuarios").arg(papel));
        // From here to the RESET every statement on this connection runs with the rights of the
        // new role, so the refusal comes from the server and not from the module. Switching like
        // this needs a superuser connection.
        Executa(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(papel));
        QString erro;
        // The refusal is caught and only its text is kept, because the connection must first get
        // its own identity back. If the UPDATE passed, erro would stay empty and the check below
        // would fail.
        try {
            Executa(QStringLiteral("UPDATE Titulos SET VlTitulo = 80 WHERE CdTitulo = 620"));
        } catch (const EErro &e) {
            erro = e.Mensagem();
        }
        // Other columns of the same title stay writable.
        Executa(QStringLiteral("UPDATE Titulos SET DsObservacoes = 'ok' WHERE CdTitulo = 620"));
        // Both statements come before the checks: a failed QVERIFY2 leaves the test at once, and
        // the connection would keep the restricted role for all tests after it. The role can be
        // dropped only after the connection has left it.
        Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
        QVERIFY2(erro.contains(TDMTitulos::MsgValorPedido), qPrintable(erro));
        QCOMPARE(Texto(QStringLiteral("SELECT DsObservacoes FROM Titulos WHERE CdTitulo = 620")), QStringLiteral("ok"));

        // The administrator changes it through the window.
        Login->InAdministrador = true;
        // Takes out the refusal from the first part, so that the empty list further down speaks
        // for the administrator's turn alone.
        m_r->Mensagens.clear();
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            QVERIFY(cad.EditValor->isEnabled());
            // Title and order are the same as before; only the login differs, which shows that the
            // rule looks at the administrator flag.
            Digita(cad.EditValor, QStringLiteral("90"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Alterar(); });
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        QCOMPARE(Valor(QStringLiteral("SELECT VlTitulo FROM Titulos WHERE CdTitulo = 620")), M("90"));
    }

    // Level 2: "&OK", "Baixar" and "Parcelamento" disabled; a page change
    // saves nothing; the module and the server refuse a write.
    void NivelConsulta()
    {
        Titulo(630, "C", 1, "100", QDate(2026, 3, 1));
        m_dm->CdTituloAtual = 630;
        // The level holds until the end of the test and not just for the window, because the
        // module and the server are tried with it as well.
        TUsuarioConsulta consulta(*Login, 2);
        TCadTitulos cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            QVERIFY(!cad.btnOK->isEnabled());
            QVERIFY(!cad.btnBaixar->isEnabled());
            QVERIFY(!cad.btnParcelamento->isEnabled());
            cad.PageControl1->setCurrentWidget(cad.tsOutras);
            QCOMPARE(cad.PageControl1->currentWidget(), cad.tsOutras);
            QTest::mouseClick(cad.btnCancela, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Alterar(); });
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        // The module refuses before the server is asked.
        m_dm->AbreTitulo(630);
        // The record can be put in edit and changed at this level; it is Post() that throws.
        m_dm->TabTitulos->Edit();
        m_dm->TabTitulos->FieldByName(QStringLiteral("VlTitulo")) = QStringLiteral("50");
        QVERIFY_THROWS_EXCEPTION(EErro, m_dm->TabTitulos->Post());
        // Leaves the edit state that the refused Post() kept, so that the refusal of GeraParcelas
        // below does not come from a pending change.
        m_dm->TabTitulos->Cancel();
        Moeda parcela;
        // These are values that generate installments for another login, quantity 3, day 10,
        // sequence 2 and interval 30, so only the level can be the reason for the exception.
        QVERIFY_THROWS_EXCEPTION(EErro, m_dm->GeraParcelas({3, 10, 2, 30, Moeda(0), false, false}, parcela));
        // And the server refuses it too.
        QVERIFY_THROWS_EXCEPTION(EErro, Executa(QStringLiteral("UPDATE Titulos SET VlTitulo = 50 WHERE CdTitulo = 630")));
    }

    // Works on: a title of 100,00 without work and split cannot be
    // confirmed; with a work it gets a 100 % split and closes.
    void RateioObras()
    {
        // Switched on before the window is built; the next init() switches it off again.
        DMParametros->InModuloObras = true;
        // Works are not deleted between tests, and LinhaRateio adds the same one.
        Executa(QStringLiteral("INSERT INTO Obras (CdObra, DsObra) VALUES (31, 'Obra Centro') ON CONFLICT DO NOTHING"));
        Titulo(640, "C", 1, "100", QDate(2026, 3, 1));
        m_dm->CdTituloAtual = 640;
        TCadTitulos cad(nullptr, m_dm.get());
        // Filled inside the handler and checked outside, because the second click on "OK" closes
        // the window.
        bool visivelDepois = false;
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            // Neither work nor split: the window gives its message and stays open.
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            visivelDepois = cad.isVisible();
            // Naming a work is enough. The second confirmation writes the single split row of 100
            // % and 100,00 by itself, without the clerk opening the split.
            Digita(cad.Controle(QStringLiteral("CdObra")), QStringLiteral("31"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return cad.Alterar(); }), int(QDialog::Accepted));
        QVERIFY(visivelDepois);
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Corrija o Rateio das Obras !")});
        QSqlQuery q = Executa(QStringLiteral("SELECT CdObra, PcRateio, VlRateio FROM TitulosObras WHERE CdTitulo = 640"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 31);
        QCOMPARE(Moeda::DeVariant(q.value(1)), M("100"));
        QCOMPARE(Moeda::DeVariant(q.value(2)), M("100"));
    }

    // A split row typed: 40 % of 250,00 gives 100,00; 50,00 gives 20 %.
    void LinhaRateio()
    {
        DMParametros->InModuloObras = true;
        Executa(QStringLiteral("INSERT INTO Obras (CdObra, DsObra) VALUES (31, 'Obra Centro') ON CONFLICT DO NOTHING"));
        Titulo(645, "C", 1, "250", QDate(2026, 3, 1));
        m_dm->CdTituloAtual = 645;
        // The split window works on the module's open datasets, which the title window would
        // normally have prepared. Title first, then the parameter of TabObras, then Open(), as the
        // parameter has to be there when the query runs.
        m_dm->AbreTitulo(645);
        m_dm->TabObras->SetParam(QStringLiteral("CdTitulo"), 645);
        m_dm->TabObras->Open();
        {
            TCadObraTitulo o(nullptr, *m_dm);
            m_r->Janelas[QStringLiteral("TCadObraTitulo")] = [&](QDialog &) {
                // A new row proposes what is still missing from the split, the full 100 % while
                // there is no other row.
                QCOMPARE(m_dm->TabObras->FieldByName(QStringLiteral("PcRateio")).AsMoeda(), M("100"));
                Digita(o.Controle(QStringLiteral("CdObra")), QStringLiteral("31"));
                // Percentage and amount follow each other, and the field left last wins: 40 % of
                // 250,00 fills in 100,00, then 50,00 typed over it turns the percentage into 50 /
                // 250 = 20 %.
                Digita(o.Controle(QStringLiteral("PcRateio")), QStringLiteral("40"));
                QCOMPARE(m_dm->TabObras->FieldByName(QStringLiteral("VlRateio")).AsMoeda(), M("100"));
                Digita(o.Controle(QStringLiteral("VlRateio")), QStringLiteral("50"));
                QCOMPARE(m_dm->TabObras->FieldByName(QStringLiteral("PcRateio")).AsMoeda(), M("20"));
                QTest::mouseClick(o.btnOK, Qt::LeftButton);
            };
            QCOMPARE(m_r->Roda([&] { return o.Incluir(); }), int(QDialog::Accepted));
        }
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        QCOMPARE(Valor(QStringLiteral("SELECT PcRateio FROM TitulosObras WHERE CdTitulo = 645 AND CdObra = 31")), M("20"));
        QCOMPARE(Valor(QStringLiteral("SELECT VlRateio FROM TitulosObras WHERE CdTitulo = 645 AND CdObra = 31")), M("50"));
    }

    // Deleting a title: refused with settlements; otherwise gone with its
    // audit row.
    void ExcluirTitulo()
    {
        // Title 650 is free to go and title 651 has a settlement. The refused one is tried first,
        // so the single audit row at the end also shows that the refusal logged nothing.
        Titulo(650, "C", 1, "100", QDate(2026, 3, 1));
        Titulo(651, "C", 1, "100", QDate(2026, 3, 1));
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado) VALUES (651, 1, '2026-03-01', 10)"));
        TCadTitulos cad(nullptr, m_dm.get());
        // The deletion takes its title from the module and opens no edit window, so no handler is
        // stored and Roda is not used.
        m_dm->CdTituloAtual = 651;
        cad.Excluir();
        // Index 1, because another message comes before the refusal.
        QCOMPARE(m_r->Mensagens.value(1), QStringLiteral("Este título possui Baixas, primeira exclua-as !"));
        m_dm->CdTituloAtual = 650;
        cad.Excluir();
        // One of the two is left, the title with the settlement.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTitulo IN (650, 651)")).toInt(), 1);
        // The log was emptied by init(), so this is the entry written by the deletion: table, key
        // and E for the operation.
        QCOMPARE(Texto(QStringLiteral("SELECT DsTabela || '/' || DsChave || '/' || InOperacao FROM LogAuditoria")),
                 QStringLiteral("Titulos/650/E"));
    }

    // ---------------------------------------------------------------------
    // Settlement.

    void Baixa()
    {
        // Due on a Saturday: the settlement proposes the Friday before.
        Titulo(700, "C", 1, "100", QDate(2026, 3, 7));
        // 07/03/2026 is a Saturday, so the first value compared below is the date of 06/03.
        m_dm->CdTituloAtual = 700;
        {
            TCadBaixas b(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TCadBaixas")] = [&](QDialog &) {
                // Both values are proposals, read before anything is typed: the date moved back to
                // the working day and the whole open balance.
                QCOMPARE(m_dm->TabBaixas->FieldByName(QStringLiteral("DtBaixa")).AsDate(), QDate(2026, 3, 6));
                QCOMPARE(m_dm->TabBaixas->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("100"));
                // One cent over the balance is enough to be refused. The window stays open and
                // gives the focus back to the amount.
                Digita(b.EditVlBaixado, QStringLiteral("100,01"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
                QVERIFY(b.isVisible());
                QVERIFY(b.EditVlBaixado->hasFocus());
                // 60,00 + 2,50 - 1,00 = 61,50 is the total of the settlement. Only the 60,00
                // counts against the title, so its balance ends at 40,00.
                Digita(b.EditVlBaixado, QStringLiteral("60"));
                Digita(b.EditVlAcrescimo, QStringLiteral("2.50"));
                Digita(b.EditVlDesconto, QStringLiteral("1"));
                QCOMPARE(m_dm->TabBaixas->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("61.5"));
                Captura(b, QStringLiteral("cadbaixas"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
            };
            m_r->Roda([&] { return b.Incluir(); });
        }
        // Just the one refusal: the second confirmation went through without a message.
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("O Valor Baixado é maior que o Saldo do Título !")});
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 700")), M("40"));
        QCOMPARE(Valor(QStringLiteral("SELECT VlBaixa FROM Baixas WHERE CdTitulo = 700")), M("61.5"));

        // Changed: 100,01 refused (40 < 100,01 - 60), 100 accepted; the
        // interest or the discount alone shows at once the total the save
        // stores (60 + 5 - 1, then 60 + 5 - 3).
        m_r->Mensagens.clear();
        // Alterar() loads the settlement named here together with CdTituloAtual. The first
        // settlement of a title gets number 1.
        m_dm->CdBaixaAtual = 1;
        {
            TCadBaixas b(nullptr, m_dm.get());
            m_dm->CdBaixaAtual = 1;
            m_r->Janelas[QStringLiteral("TCadBaixas")] = [&](QDialog &) {
                Digita(b.EditVlAcrescimo, QStringLiteral("5"));
                QCOMPARE(m_dm->TabBaixas->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("64"));
                Digita(b.EditVlDesconto, QStringLiteral("3"));
                QCOMPARE(m_dm->TabBaixas->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("62"));
                // When a settlement is changed, its own former 60,00 is available again next to
                // the open 40,00, so the limit is 100,00 and 100,01 is one cent too much.
                Digita(b.EditVlBaixado, QStringLiteral("100,01"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
                QVERIFY(b.isVisible());
                Digita(b.EditVlBaixado, QStringLiteral("100"));
                // 100,00 + 5,00 - 3,00: the interest and discount typed before the refusal are
                // kept.
                QCOMPARE(m_dm->TabBaixas->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("102"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
            };
            m_r->Roda([&] { return b.Alterar(); });
        }
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("O Valor Baixado é maior que o Saldo do Título !")});
        // The changed amount replaces the 60,00 and is not added to it; the title is fully
        // settled.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 700")), M("0"));
        QCOMPARE(Valor(QStringLiteral("SELECT VlBaixa FROM Baixas WHERE CdTitulo = 700")), M("102"));
    }

    // Amounts below zero: each refused by the window with its message and
    // the focus on its field, nothing stored; the server refuses them too
    // (a title of 100,00 would otherwise end with a balance of 150,00).
    void BaixaNegativa_data()
    {
        QTest::addColumn<int>("cd");
        // The name of the field that must have the focus after the refusal. It also goes into the
        // name of the captured picture.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("baixado");
        QTest::addColumn<QString>("acrescimo");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("baixado") << 721 << "VlBaixado" << "-50" << "0" << "0" << "O valor de Vl.Baixado não pode ser negativo !";
        QTest::newRow("juros") << 722 << "VlAcrescimo" << "10" << "-1" << "0" << "O valor de Juros/Multa não pode ser negativo !";
        QTest::newRow("desconto") << 723 << "VlDesconto" << "10" << "0" << "-2"
                                  << "O valor de Desconto/Devolução não pode ser negativo !";
        // No single amount is negative here, but 10 + 0 - 25 gives -15. The refusal is about the
        // total, and the focus goes to the discount.
        QTest::newRow("total") << 724 << "VlDesconto" << "10" << "0" << "25" << "O Valor Total da Baixa não pode ser negativo !";
    }
    // Each row is tried twice: through the window, which has to refuse it by itself, and as a
    // plain INSERT, which reaches the server without the window or the module.
    void BaixaNegativa()
    {
        QFETCH(int, cd);
        QFETCH(QString, campo);
        QFETCH(QString, baixado);
        QFETCH(QString, acrescimo);
        QFETCH(QString, desconto);
        QFETCH(QString, mensagem);
        Titulo(cd, "C", 1, "100", QDate(2026, 3, 2));
        m_dm->CdTituloAtual = cd;
        {
            TCadBaixas b(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TCadBaixas")] = [&](QDialog &) {
                // All three amounts are typed before the confirmation, so the check is made on
                // "OK" and not while a field is left.
                Digita(b.EditVlBaixado, baixado);
                Digita(b.EditVlAcrescimo, acrescimo);
                Digita(b.EditVlDesconto, desconto);
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
                QVERIFY(b.isVisible());
                QVERIFY(b.Controle(campo)->hasFocus());
                Captura(b, QStringLiteral("baixa_negativa_") + campo);
                // The refusal keeps the window open, so the test has to cancel it.
                QTest::mouseClick(b.btnCancela, Qt::LeftButton);
            };
            m_r->Roda([&] { return b.Incluir(); });
        }
        // Exactly one message, also when more than one rule could apply to the same amounts.
        QCOMPARE(m_r->Mensagens, QStringList{mensagem});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Baixas WHERE CdTitulo = :t"), {{QStringLiteral("t"), cd}}).toInt(), 0);
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = %1").arg(cd)), M("100"));
        // The server: the same amounts written straight are refused.
        bool recusou = false;
        // Only a refusal whose text has "negativo" in it counts. Any other error of the INSERT
        // leaves recusou false and fails the test. VlBaixa is not given, so in the last row the
        // server has to work out the total of -15 itself.
        try {
            Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlAcrescimo, VlDesconto)"
                                   " VALUES (:t, 1, '2026-03-02', :b, :a, :d)"),
                    {{QStringLiteral("t"), cd}, {QStringLiteral("b"), baixado}, {QStringLiteral("a"), acrescimo},
                     {QStringLiteral("d"), desconto}});
        } catch (const EErro &e) {
            recusou = e.Mensagem().contains(QStringLiteral("negativo"));
        }
        QVERIFY(recusou);
        // The refused INSERT must not have touched the balance.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = %1").arg(cd)), M("100"));
    }

    // The settlement list: captions by nature, a movement's settlement
    // neither changed nor deleted here (both say so), deletion audited.
    void ListaBaixas()
    {
        Titulo(710, "C", 1, "100", QDate(2026, 3, 2));
        // The movement has to exist for the settlement below to point to it, and it stays in the
        // table after this test.
        Executa(QStringLiteral("INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento) VALUES (17, 'MV17')"
                               " ON CONFLICT DO NOTHING"));
        // Settlement 1 comes from movement 17 and settlement 2 was entered by hand. Together they
        // take 50,00 from the title, leaving a balance of 50,00.
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, CdMovtoFinanceiro)"
                               " VALUES (710, 1, '2026-03-02', 30, 17), (710, 2, '2026-03-03', 20, NULL)"));
        m_dm->CdTituloAtual = 710;
        TBrwBaixas brw(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TBrwBaixas")] = [&](QDialog &) {
            // For a receivable the column speaks of an amount received; the list was opened with
            // nature "C".
            QCOMPARE(brw.vwBaixas->headerData(brw.vwBaixas->IndiceCampo(QStringLiteral("VlBaixa")), Qt::Horizontal).toString(),
                     QStringLiteral("Vl.Recebido"));
            QCOMPARE(brw.vwBaixas->rowCount(), 2);
            brw.DBGrid1->VaiParaLinha(0);
            QTest::mouseClick(brw.btnAlterar, Qt::LeftButton);
            QTest::mouseClick(brw.btnExcluir, Qt::LeftButton);
            brw.DBGrid1->VaiParaLinha(1);
            QTest::mouseClick(brw.btnExcluir, Qt::LeftButton);
            Captura(brw, QStringLiteral("brwbaixas"));
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Baixa feita pelo Movimento Financeiro 17 !"));
        QVERIFY(m_r->Mensagens.value(1).startsWith(QStringLiteral("Baixa feita pelo Movimento Financeiro 17 !")));
        QCOMPARE(m_r->Mensagens.value(2), MsgConfirmaExclusao);
        // string_agg names the settlements that are left, so the check tells which one was deleted
        // and not only how many.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdBaixa::text, ',') FROM Baixas WHERE CdTitulo = 710")).toString(),
                 QStringLiteral("1"));
        // The 20,00 of the deleted settlement went back to the balance: 50,00 + 20,00.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 710")), M("70"));
        // The audit entry of a settlement carries the key of its title, 710, and not the number of
        // the settlement.
        QCOMPARE(Texto(QStringLiteral("SELECT DsTabela || '/' || DsChave || '/' || InOperacao FROM LogAuditoria")),
                 QStringLiteral("Baixas/710/E"));
    }

    // A cheque leaves with a date and destination; a blank destination is null.
    void BaixaCheque()
    {
        // The payment form is set twice, on the row and on the module below, so that the title and
        // the window agree that this is a cheque.
        Titulo(720, "C", 1, "100", QDate(2026, 3, 2), QStringLiteral("InFormaPagamento = 1"));
        m_dm->CdTituloAtual = 720;
        m_dm->InFormaPagamento = 1;
        TCadBaixaCheque c(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadBaixaCheque")] = [&](QDialog &) {
            Digita(c.Controle(QStringLiteral("DtSaida")), QStringLiteral("05/03/2026"));
            // Spaces only; they must reach the table as null and not as blanks.
            Digita(c.Controle(QStringLiteral("DsDestino")), QStringLiteral("   "));
            QTest::mouseClick(c.btnOK, Qt::LeftButton);
        };
        m_r->Roda([&] { return c.Baixar(); });
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DtSaida FROM Titulos WHERE CdTitulo = 720")).toDate(), QDate(2026, 3, 5));
        // Asked with isNull(), because Texto would return an empty string for null and for an
        // empty text alike.
        QVERIFY(ValorUnico(QStringLiteral("SELECT DsDestino FROM Titulos WHERE CdTitulo = 720")).isNull());
    }

    // ---------------------------------------------------------------------
    // The browse.

    void CarregaLista()
    {
        // Fourteen titles, 800 to 813, each there for one rule of the list. The first four are
        // plain, and 803 is due in 2025, so it shows only when the period has no start.
        Titulo(800, "C", 1, "100", QDate(2026, 2, 10));
        Titulo(801, "C", 1, "200", QDate(2026, 3, 15));
        Titulo(802, "C", 2, "300", QDate(2026, 4, 5));
        Titulo(803, "C", 2, "400", QDate(2025, 12, 20));
        Titulo(804, "C", 1, "50", QDate(2026, 2, 1), QStringLiteral("CdFilial = '09'"));
        Titulo(805, "C", 1, "60", QDate(2026, 2, 1), QStringLiteral("CdBanco = '001', NrConta = '9009'"));
        Titulo(806, "C", 2, "70", QDate(2026, 2, 1), QStringLiteral("InFormaPagamento = 1"));
        Titulo(807, "C", 2, "80", QDate(2026, 2, 1), QStringLiteral("InFormaPagamento = 1, DtSaida = '2026-02-02'"));
        // A reseller's title: a login without a reseller does not get it, and a login of reseller
        // 5 gets nothing else.
        Titulo(808, "C", 1, "90", QDate(2026, 2, 1), QStringLiteral("CdRevenda = 5"));
        Titulo(809, "C", 1, "110", QDate(2026, 2, 20), QStringLiteral("CdFilial = '02', CdBanco = '001', NrConta = '1001'"));
        // Two payables. Supplier 1's deposit bank 237 is registered; 811 names bank 999, which is
        // not, and has a valid CdBanco and account beside it, so a list that took the wrong
        // columns would show 001.
        Titulo(810, "D", 1, "500", QDate(2026, 2, 1), QStringLiteral("CdBancoDeposito = '237', NrAgenciaDeposito = '1234',"
                                                                      " NrContaDeposito = '98765'"));
        Titulo(811, "D", 2, "600", QDate(2026, 2, 1), QStringLiteral("CdBancoDeposito = '999', CdBanco = '001',"
                                                                      " NrConta = '1001'"));
        // Commission of 50,00 still to be paid for 812, and 40,00 already paid for 813; the two
        // commission views separate them by this.
        Titulo(812, "C", 1, "1000", QDate(2026, 5, 1), QStringLiteral("VlComissao = 50, VlComissaoPaga = 0"));
        Titulo(813, "C", 2, "1000", QDate(2026, 5, 1), QStringLiteral("VlComissao = 40, VlComissaoPaga = 40"));
        // Balances after this: 801 keeps 150,00, while 802, 812 and 813 are at zero. Settlement 2
        // of title 802 is dated before its settlement 1, so that the earliest date and the lowest
        // number are not the same row.
        Executa(QStringLiteral(
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado) VALUES (801, 1, '2026-03-20', 50),"
            " (802, 1, '2026-04-05', 200), (802, 2, '2026-04-01', 100), (812, 1, '2026-05-02', 1000),"
            " (813, 1, '2026-05-03', 1000)"));
    }

    // Views, their totals and the period, against sums done by hand.
    void ListaVisoes_data()
    {
        QTest::addColumn<QString>("natureza");
        QTest::addColumn<QString>("visao");
        QTest::addColumn<int>("data");  // 0 Emissão, 1 Vencimento, 2 Baixa
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QList<int>>("titulos");
        QTest::addColumn<QString>("total");
        // In order of due date, from 10/02 to 01/05, and by key where two titles share the date.
        // 803 is missing because of the period, 804 to 808 because of branch, account, cheque or
        // reseller.
        const QList<int> todos{800, 809, 801, 802, 812, 813};
        // 100 + 110 + 150: title 801 counts with its open balance and not with its 200,00.
        QTest::newRow("abertos") << "C" << "Títulos em Aberto" << 1 << "01/01/2026" << "31/12/2026"
                                 << QList<int>{800, 809, 801} << "Total em Aberto: 360,00";
        // 50 + 300 + 1.000 + 1.000. Title 801 is partly settled, so it belongs to this view and to
        // the open one, here with the 50,00 received.
        QTest::newRow("baixados") << "C" << "Títulos Baixados" << 1 << "01/01/2026" << "31/12/2026"
                                  << QList<int>{801, 802, 812, 813} << "Total Baixado: 2.350,00";
        // Now the period applies to the settlements. April holds the two of title 802, 200,00 and
        // 100,00.
        QTest::newRow("baixados pela baixa") << "C" << "Títulos Baixados" << 2 << "01/04/2026" << "30/04/2026"
                                             << QList<int>{802} << "Total Baixado: 300,00";
        QTest::newRow("comissões em aberto") << "C" << "Comissões em Aberto" << 1 << "01/01/2026" << "31/12/2026"
                                             << QList<int>{812} << "Comissão em Aberto: 50,00";
        QTest::newRow("comissões baixadas") << "C" << "Comissões Baixadas" << 1 << "01/01/2026" << "31/12/2026"
                                            << QList<int>{813} << "Comissão Baixada: 40,00";
        // The cheque views have no caption of their own for the sum and use "Total Geral".
        QTest::newRow("cheques em aberto") << "C" << "Cheques em Aberto" << 1 << "01/01/2026" << "31/12/2026"
                                           << QList<int>{806} << "Total Geral: 70,00";
        QTest::newRow("cheques baixados") << "C" << "Cheques Baixados" << 1 << "01/01/2026" << "31/12/2026"
                                          << QList<int>{807} << "Total Geral: 80,00";
        // The full amounts whatever was settled: 100 + 110 + 200 + 300 + 1.000 + 1.000.
        QTest::newRow("todos") << "C" << "Todos" << 1 << "01/01/2026" << "31/12/2026" << todos << "Total Geral: 2.710,00";
        // An empty start leaves the period open to the past, so 803 of 20/12/2025 comes first and
        // adds its 400,00 to the 360,00.
        QTest::newRow("sem início") << "C" << "Títulos em Aberto" << 1 << "" << "31/12/2026"
                                    << QList<int>{803, 800, 809, 801} << "Total em Aberto: 760,00";
        // An empty end is not an open one: nothing is listed and the total is zero.
        QTest::newRow("sem fim") << "C" << "Títulos em Aberto" << 1 << "01/01/2026" << "" << QList<int>{}
                                 << "Total em Aberto: 0,00";
        // Titulo() uses the due date as the date of issue too, so February holds 800 and 809,
        // 100,00 + 110,00.
        QTest::newRow("emissão") << "C" << "Todos" << 0 << "01/02/2026" << "28/02/2026" << QList<int>{800, 809}
                                 << "Total Geral: 210,00";
        QTest::newRow("a pagar") << "D" << "Todos" << 1 << "01/01/2026" << "31/12/2026" << QList<int>{810, 811}
                                 << "Total Geral: 1.100,00";
    }
    // Each row is run twice with the same expectation, because the total line is worked out in two
    // ways depending on whether the list fits its first page.
    void ListaVisoes()
    {
        QFETCH(QString, natureza);
        QFETCH(QString, visao);
        QFETCH(int, data);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QList<int>, titulos);
        QFETCH(QString, total);
        CarregaLista();
        // The titles of both natures are in the table; the module's nature decides which side the
        // window lists.
        m_dm->InNatureza = natureza;
        // A list within its first page is summed apart; a longer one gets
        // its sums with the grid's count.
        for (const int pagina : {200, 1}) {
            TBrwTitulos brw(nullptr, m_dm.get());
            // Set before the window runs, so that the first reading already uses it. With 1, every
            // list of two or more titles goes beyond its first page.
            brw.vwTitulos->TamanhoPagina = pagina;
            QList<int> obtidos;
            QString texto;
            m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
                // First another view, so a stale figure would show.
                EscolheItem(brw.cbFiltro, 6);
                // findText gives -1 for a caption the list does not have, and EscolheItem then
                // fails, so a renamed view cannot pass unnoticed.
                EscolheItem(brw.cbFiltro, brw.cbFiltro->findText(visao));
                EscolheItem(brw.cbFiltroData, data);
                Digita(brw.DateEdt1, inicio);
                Digita(brw.DateEdt2, fim);
                // Moving the focus to the first date takes it from the second, and moving it back
                // takes it from the first. Both dates are thus left after typing, which is when
                // the window takes them over.
                brw.DateEdt1->setFocus();
                brw.DateEdt2->setFocus();
                // The total is read before the keys. Chaves() forces the count, and the label
                // would then no longer show what the window works out by itself.
                texto = Total(brw);
                obtidos = Chaves(brw);
                // One picture per row is enough; the second round shows the same figures.
                if (pagina == 200)
                    Captura(brw, QStringLiteral("brwtitulos"));
                brw.reject();
            };
            m_r->Roda([&] { return brw.Executa(true, false); });
            QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
            // Compared after the window is closed, since a failed check inside the handler would
            // skip the reject() and leave the window open.
            QCOMPARE(obtidos, titulos);
            QCOMPARE(texto, total);
        }
    }

    // A login tied to agent 1 lists the titles of its agent, of its
    // agent's clients and of its agent's orders, and follows a client or an
    // order moved to another agent (the server keeps both on the title).
    void ListaVinculado()
    {
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (2, 'Agente Dois') ON CONFLICT DO NOTHING;"
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, InStatus) VALUES (4701, 2, 1, 1), (4702, 2, 2, 1)"
            " ON CONFLICT DO NOTHING;"));
        // Client 2 has no agent, so 820 reaches agent 1 only through the title itself and 822 only
        // through order 4701. Title 821 does so through client 1, and 823 not at all while its
        // order belongs to agent 2.
        Titulo(820, "C", 2, "10", QDate(2026, 2, 1), QStringLiteral("CdRepresentante = 1"));
        Titulo(821, "C", 1, "20", QDate(2026, 2, 2));
        Titulo(822, "C", 2, "30", QDate(2026, 2, 3), QStringLiteral("CdPedido = 4701"));
        Titulo(823, "C", 2, "40", QDate(2026, 2, 4), QStringLiteral("CdPedido = 4702, CdRepresentante = 2"));
        // Builds a new window for every call, so each list is read with the agent that Login has
        // at that moment.
        const auto lista = [&] {
            TBrwTitulos brw(nullptr, m_dm.get());
            QList<int> r;
            m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
                EscolheItem(brw.cbFiltro, brw.cbFiltro->findText(QStringLiteral("Todos")));
                r = Chaves(brw);
                brw.reject();
            };
            m_r->Roda([&] { return brw.Executa(true, false); });
            return r;
        };
        // Titles whose kept agents differ from their client's and order's.
        const auto divergentes = [] {
            // IS DISTINCT FROM treats two nulls as equal. A title without an order, or a client
            // without an agent, therefore does not count as a difference, as <> would not have
            // told either way.
            return Valor(QStringLiteral(
                "SELECT COUNT(*) FROM Titulos T WHERE T.CdRepresentanteCliente IS DISTINCT FROM"
                " (SELECT C.CdRepresentante FROM Clientes C WHERE C.CdCliente = T.CdCliente)"
                " OR T.CdRepresentantePedido IS DISTINCT FROM"
                " (SELECT P.CdRepresentante FROM Pedidos P WHERE P.CdPedido = T.CdPedido)"));
        };
        Login->CdRepresentante = 1;
        const QList<int> antes = lista();
        // Written by hand, the kept agent is put back.
        Executa(QStringLiteral("UPDATE Titulos SET CdRepresentantePedido = 1 WHERE CdTitulo = 823"));
        // The statement above wrote agent 1 on title 823, while its order belongs to agent 2. Zero
        // differences means that the server has already put the 2 back.
        const Moeda divergenciaManual = divergentes();
        // Client 1 goes to agent 2, which takes 821 out of the list, and order 4702 goes to agent
        // 1, which brings 823 in.
        Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = 2 WHERE CdCliente = 1"));
        Executa(QStringLiteral("UPDATE Pedidos SET CdRepresentante = 1 WHERE CdPedido = 4702"));
        const Moeda divergenciaMovidos = divergentes();
        const QList<int> depois = lista();
        // Client and order go back before any result is compared. init() does not restore them,
        // and a check that failed earlier would leave client 1 with the wrong agent for the tests
        // that follow.
        Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = 1 WHERE CdCliente = 1"));
        Executa(QStringLiteral("UPDATE Pedidos SET CdRepresentante = 2 WHERE CdPedido = 4702"));
        Login->CdRepresentante = 0;
        // Read without a tie, as proof that all four titles are listed when no agent bounds the
        // view.
        const QList<int> livre = lista();
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        QCOMPARE(antes, (QList<int>{820, 821, 822}));
        QCOMPARE(depois, (QList<int>{820, 822, 823}));
        QCOMPARE(livre, (QList<int>{820, 821, 822, 823}));
        QCOMPARE(divergenciaManual, M("0"));
        QCOMPARE(divergenciaMovidos, M("0"));
        // Asked a second time, now for the way back: the titles have to follow the return to the
        // former agents as well.
        QCOMPARE(divergentes(), M("0"));
    }

    // The total line as an untied login and as one tied to agent 1, for a
    // list within its first page and a longer one, against sums done by
    // hand. Title 831 is agent 1's by its order, but its client is agent
    // 2's: the tied login's list leaves it out, and so do its figures.
    void TotalLivreEVinculado_data()
    {
        QTest::addColumn<QString>("visao");
        QTest::addColumn<QList<int>>("livres");
        QTest::addColumn<QString>("totalLivre");
        QTest::addColumn<QList<int>>("vinculados");
        QTest::addColumn<QString>("totalVinculado");
        // 100 + 200 + 400 + 800 without a tie, and 100 + 800 for agent 1. Each amount is twice the
        // one before it, so a title counted by mistake gives a sum that points to it.
        QTest::newRow("todos") << "Todos" << QList<int>{830, 831, 832, 833} << "Total Geral: 1.500,00"
                               << QList<int>{830, 833} << "Total Geral: 900,00";
        // With the settlements taken off: 100 + 200 + 300 + 500 = 1.100, and 100 + 500 = 600 for
        // agent 1.
        QTest::newRow("abertos") << "Títulos em Aberto" << QList<int>{830, 831, 832, 833} << "Total em Aberto: 1.100,00"
                                 << QList<int>{830, 833} << "Total em Aberto: 600,00";
        // What was received: 100,00 on title 832 and 300,00 on 833. Only the second belongs to
        // agent 1.
        QTest::newRow("baixados") << "Títulos Baixados" << QList<int>{832, 833} << "Total Baixado: 400,00"
                                  << QList<int>{833} << "Total Baixado: 300,00";
    }
    // The list and its total are read by different queries, so both are compared for both logins.
    // A bound applied to one of them alone would show as figures that do not fit the listed
    // titles.
    void TotalLivreEVinculado()
    {
        QFETCH(QString, visao);
        QFETCH(QList<int>, livres);
        QFETCH(QString, totalLivre);
        QFETCH(QList<int>, vinculados);
        QFETCH(QString, totalVinculado);
        ClienteDoAgenteDois();
        // An order of agent 1 for client 3 of agent 2, the mixed case that title 831 depends on.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, InStatus) VALUES (4711, 3, 1, 1)"
                               " ON CONFLICT DO NOTHING"));
        Titulo(830, "C", 1, "100", QDate(2026, 3, 1));
        Titulo(831, "C", 3, "200", QDate(2026, 3, 2), QStringLiteral("CdPedido = 4711"));
        Titulo(832, "C", 3, "400", QDate(2026, 3, 3), QStringLiteral("CdRepresentante = 2"));
        Titulo(833, "C", 1, "800", QDate(2026, 3, 4));
        // A payable beside the receivables: its 1.600,00 must not enter any of the sums.
        Titulo(834, "D", 1, "1600", QDate(2026, 3, 5));
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado) VALUES (832, 1, '2026-03-10', 100),"
                               " (833, 1, '2026-03-11', 300)"));
        // Runs the window once and gives back two results, the total line as the return value and
        // the keys through the parameter. It builds a new window each time, so the login's state
        // at the moment of the call applies.
        const auto le = [&](int pagina, QList<int> &chaves) {
            TBrwTitulos brw(nullptr, m_dm.get());
            brw.vwTitulos->TamanhoPagina = pagina;
            QString texto;
            m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
                EscolheItem(brw.cbFiltro, brw.cbFiltro->findText(visao));
                Digita(brw.DateEdt1, QStringLiteral("01/01/2026"));
                Digita(brw.DateEdt2, QStringLiteral("31/12/2026"));
                brw.DateEdt1->setFocus();
                brw.DateEdt2->setFocus();
                // Total first, keys second, since Chaves() forces the count.
                texto = Total(brw);
                chaves = Chaves(brw);
                brw.reject();
            };
            m_r->Roda([&] { return brw.Executa(true, false); });
            return texto;
        };
        // A list within its first page is summed apart; a longer one gets
        // its sums with the grid's count.
        for (const int pagina : {200, 1}) {
            // Both logins are read inside the same round, so each is compared with the sum worked
            // out apart and with the one that comes with the count.
            QList<int> chaves;
            QCOMPARE(le(pagina, chaves), totalLivre);
            QCOMPARE(chaves, livres);
            {
                // The tie ends with the inner block, so the next round starts with the free login
                // again.
                const TUsuarioVinculado vinculado(*Login, 1);
                const QString total = le(pagina, chaves);
                QCOMPARE(total, totalVinculado);
                QCOMPARE(chaves, vinculados);
            }
            QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        }
    }

    // Filters: a client hides the party columns; a branch; the user's
    // branch and reseller bound the list; payables show the deposit bank;
    // the earliest settlement is the payment date.
    void ListaFiltros()
    {
        CarregaLista();
        TBrwTitulos brw(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
            EscolheItem(brw.cbFiltro, brw.cbFiltro->findText(QStringLiteral("Todos")));
            QCOMPARE(Chaves(brw), (QList<int>{800, 809, 801, 802, 812, 813}));
            // Despite its name this is a row: the position in Chaves() is the grid's own line
            // number.
            const int col802 = Chaves(brw).indexOf(802);
            // 01/04 is the date of settlement 2, earlier than the 05/04 of settlement 1; the list
            // goes by date and not by number.
            QCOMPARE(brw.vwTitulos->Valor(col802, QStringLiteral("DtBaixa")).toDate(), QDate(2026, 4, 1));
            // The bank branch comes from the registered account 1001 and is put before the number.
            QCOMPARE(brw.vwTitulos->Valor(Chaves(brw).indexOf(809), QStringLiteral("NrConta")).toString(),
                     QStringLiteral("0123/1001"));
            // The party list is read when the clerk reaches it.
            QCOMPARE(brw.cbClientesFornecedores->count(), 1);
            // The focus alone fills the list: the one item it had is joined by two parties. The
            // index of "Cliente Dois ME" can be looked up only after this.
            brw.cbClientesFornecedores->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(brw.cbClientesFornecedores->count(), 3);
            EscolheItem(brw.cbClientesFornecedores, ItemDe(brw.cbClientesFornecedores, QStringLiteral("Cliente Dois ME")));
            QCOMPARE(Chaves(brw), (QList<int>{802, 813}));
            const int colParte = brw.vwTitulos->IndiceCampo(QStringLiteral("DsClienteFornecedor"));
            // With one client chosen the party's name would be the same on every line, so the
            // column goes, and it returns with the first item.
            QVERIFY(brw.DBGrid1->isColumnHidden(colParte));
            EscolheItem(brw.cbClientesFornecedores, 0);
            QVERIFY(!brw.DBGrid1->isColumnHidden(colParte));
            // "Loja" is branch 02, which only title 809 has. The first item is chosen again
            // afterwards to take the filter off.
            EscolheItem(brw.cbFiliais, ItemDe(brw.cbFiliais, QStringLiteral("Loja")));
            QCOMPARE(Chaves(brw), QList<int>{809});
            QCOMPARE(Total(brw), QStringLiteral("Total Geral: 110,00"));
            EscolheItem(brw.cbFiliais, 0);
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));

        // A clerk tied to branch 01 never sees branch 02; the hidden branch
        // stays out of the list of branches.
        Login->CdFilial = QStringLiteral("01");
        {
            // A new window, because the bounds of the login are to be applied from its opening.
            // Compared with the first list only 809 is gone, the title of branch 02.
            TBrwTitulos b(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
                EscolheItem(b.cbFiltro, b.cbFiltro->findText(QStringLiteral("Todos")));
                QCOMPARE(Chaves(b), (QList<int>{800, 801, 802, 812, 813}));
                QCOMPARE(b.cbFiliais->count(), 2);
                b.reject();
            };
            m_r->Roda([&] { return b.Executa(true, false); });
        }
        // Taken back before the reseller is set, so that each bound is tested by itself.
        Login->CdFilial.clear();
        // A reseller's clerk sees that reseller's titles only.
        Login->CdRevenda = 5;
        {
            TBrwTitulos b(nullptr, m_dm.get());
            m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
                EscolheItem(b.cbFiltro, b.cbFiltro->findText(QStringLiteral("Todos")));
                // The one title that the login without a reseller never got.
                QCOMPARE(Chaves(b), QList<int>{808});
                b.reject();
            };
            m_r->Roda([&] { return b.Executa(true, false); });
        }
        Login->CdRevenda = 0;
        // Payables: the supplier's deposit data, empty when its bank is unknown.
        m_dm->InNatureza = QStringLiteral("D");
        TBrwTitulos p(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
            QCOMPARE(p.windowTitle(), QStringLiteral("Contas a Pagar - Consulta de Títulos"));
            // The filter by seller has no meaning for payables and is hidden.
            QVERIFY(!p.cbVendedores->isVisibleTo(&p));
            const QList<int> c = Chaves(p);
            QCOMPARE(c, (QList<int>{810, 811}));
            QCOMPARE(p.vwTitulos->Valor(0, QStringLiteral("CdBanco")).toString(), QStringLiteral("237"));
            QCOMPARE(p.vwTitulos->Valor(0, QStringLiteral("DsBanco")).toString(), QStringLiteral("Bradesco"));
            QCOMPARE(p.vwTitulos->Valor(0, QStringLiteral("NrConta")).toString(), QStringLiteral("1234/98765"));
            // Title 811 has bank 001 and account 1001 in its ordinary columns. Null here shows
            // that a payable does not fall back on them when the deposit bank is unknown.
            QVERIFY(p.vwTitulos->Valor(1, QStringLiteral("CdBanco")).isNull());
            QVERIFY(p.vwTitulos->Valor(1, QStringLiteral("NrConta")).isNull());
            p.reject();
        };
        m_r->Roda([&] { return p.Executa(true, false); });
    }

    // A remembered sort column that is not one of the list's is never
    // used: the list opens in its own order and says so.
    void OrdemLembradaInvalida()
    {
        CarregaLista();
        TBrwTitulos brw(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
            // Begins with a real column and goes on with a second statement. Matching only the
            // beginning would not be enough: the whole text has to be one of the list's columns.
            brw.ColunaOrdem = QStringLiteral("VlTitulo; DELETE FROM Titulos");
            brw.Atualiza();
            // The order by due date, in the view the window opens with.
            QCOMPARE(Chaves(brw), (QList<int>{800, 809, 801}));
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(m_r->Mensagens.size(), 1);
        // All titles of CarregaLista are still there, 800 to 813.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt(), 14);
    }

    // From the list: "Baixar" settles the current title; "Incluir" opens
    // the edit window; the picker hands back the key and the document.
    void ListaAcoes()
    {
        CarregaLista();
        TBrwTitulos brw(nullptr, m_dm.get());
        QStringList abertas;
        // Confirms what the settlement window proposes, the whole open balance. Title 800 is
        // therefore settled completely with one click.
        m_r->Janelas[QStringLiteral("TCadBaixas")] = [&](QDialog &d) {
            abertas << QStringLiteral("baixa");
            QTest::mouseClick(static_cast<TCadBaixas &>(d).btnOK, Qt::LeftButton);
        };
        // Notes the caption and cancels, so "Incluir" is shown to open the right window without
        // adding a title.
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &d) {
            abertas << d.windowTitle();
            QTest::mouseClick(static_cast<TCadTitulos &>(d).btnCancela, Qt::LeftButton);
        };
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
            brw.DBGrid1->VaiParaLinha(0);
            QTest::mouseClick(brw.btnBaixar, Qt::LeftButton);
            // The list was read again after the settlement: 800 has no balance left and
            // disappears, and the total falls from 360,00 to 110,00 + 150,00.
            QCOMPARE(Chaves(brw), (QList<int>{809, 801}));
            QCOMPARE(Total(brw), QStringLiteral("Total em Aberto: 260,00"));
            QTest::mouseClick(brw.btnIncluir, Qt::LeftButton);
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(abertas, (QStringList{QStringLiteral("baixa"), QStringLiteral("Cadastro do Título - a Receber")}));
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 800")), M("0"));

        TBrwTitulos picker(nullptr, m_dm.get());
        // Replaces the handler used above for the same window class; the picker is the same window
        // opened with other arguments.
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
            picker.DBGrid1->VaiParaLinha(1);
            picker.DBGrid1DblClick();
        };
        // With false as the first argument the window serves to choose a title, and a double click
        // closes it with mrOk. Everywhere else here it is opened with true, to browse.
        QCOMPARE(m_r->Roda([&] { return picker.Executa(false, false); }), TBrwPadrao::mrOk);
        QCOMPARE(picker.ChaveSelecionada.toInt(), 801);
        QCOMPARE(picker.NrDocumentoSelecionado, QStringLiteral("D801"));
    }

    // Every button of the list answers to its own Alt letter: "Baixar" and
    // "Baixas" shared the B, so Alt+B only moved the focus between them.
    // "Baixas" takes the X ("Bai&xas").
    void ListaAtalhos()
    {
        CarregaLista();
        TBrwTitulos brw(nullptr, m_dm.get());
        // The letters are shared out as the window is shown.
        brw.show();
        // The window has to be on screen before the texts are read, as the letters may still
        // change until then.
        QVERIFY(QTest::qWaitForWindowExposed(&brw));
        QHash<QKeySequence, QString> atalhos;
        for (const QAbstractButton *b : brw.findChildren<QAbstractButton *>()) {
            // mnemonic() takes the letter after the & of a caption and gives an empty sequence
            // when there is none; such buttons are passed over.
            const QKeySequence atalho = QKeySequence::mnemonic(b->text());
            if (atalho.isEmpty())
                continue;
            // Names both captions when a letter is used twice, the one already noted and the one
            // just met.
            QVERIFY2(!atalhos.contains(atalho), qPrintable(atalhos.value(atalho) + QStringLiteral(" e ") + b->text()));
            atalhos.insert(atalho, b->text());
        }
        // Without a lower limit the loop would also pass if no button had a letter at all.
        QVERIFY(atalhos.size() >= 6);
        QCOMPARE(QKeySequence::mnemonic(brw.btnBaixar->text()), QKeySequence(Qt::ALT | Qt::Key_B));
        QCOMPARE(QKeySequence::mnemonic(brw.btnBaixas->text()), QKeySequence(Qt::ALT | Qt::Key_X));
        QCOMPARE(QKeySequence::mnemonic(brw.btnIncluir->text()), QKeySequence(Qt::ALT | Qt::Key_I));
        brw.close();
    }

    // The main window's "Contas a Receber" and "Contas a Pagar" open the
    // list of their nature.
    void MenuPrincipal()
    {
        // Each list closes while no other window is visible, and Qt would take that as the end of
        // the application and stop the run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Set before the main window is built, so that the finance items are there and enabled
        // when FormShow has run.
        DMParametros->InUtilizaFinanceiro = true;
        TMnuVendas janela;
        // Called directly: the window is not shown, but its menu has to be in the state that
        // showing it brings.
        janela.FormShow();
        QStringList abertas;
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &d) {
            abertas << d.windowTitle();
            d.reject();
        };
        for (const char *item : {"Operacional/Contas a Receber", "Operacional/Contas a Pagar"}) {
            // Item() takes the path through the menu, separated by a slash. A null result is
            // caught first, before the action is asked for its state.
            QAction *a = janela.Item(QString::fromUtf8(item));
            QVERIFY2(a && a->isVisible() && a->isEnabled(), item);
            // trigger() opens the list and returns only after the handler has rejected it. The 0
            // is there because Roda expects a result and trigger() has none.
            m_r->Roda([&] {
                a->trigger();
                return 0;
            });
        }
        // In the order of the loop; the two captions show that each item sets its own nature.
        QCOMPARE(abertas, (QStringList{QStringLiteral("Contas a Receber - Consulta de Títulos"),
                                       QStringLiteral("Contas a Pagar - Consulta de Títulos")}));
    }

    // ---------------------------------------------------------------------
    // Prints, byte for byte.

    void Impressoes()
    {
        // The slip at 17 cpi and the bill and receipt at 12. The golden files depend on these
        // settings and on the fixed print day.
        TDMParametros &p = Formularios(3, 2);
        // The notes contain a line break and accented letters, so the prints are compared on
        // wrapped text and on characters outside ASCII.
        Titulo(900, "C", 1, "1234.50", QDate(2026, 4, 30),
               QStringLiteral("NrDocumento = 'NF555/1', CdBanco = '001', DtEmissao = '2026-03-02',"
                              " DsObservacoes = 'Venda de mercadorias conforme pedido 4411,\r\nentrega em duas etapas no"
                              " depósito central do cliente'"));
        Titulo(901, "D", 2, "75.10", QDate(2026, 4, 30), QStringLiteral("CdClasse = '1.01', DtEmissao = '2026-03-02'"));
        m_dm->CdTituloAtual = 900;
        const struct {
            const char *arquivo;
            // A function and not a finished page, because each page has to be made from the title
            // that is current at its turn.
            std::function<std::unique_ptr<TPaginaCaracteres>()> pagina;
            // Chooses between the printer's ESC/P bytes and the plain text. The receipt is taken
            // in both forms from the same data.
            bool escp;
        } casos[] = {
            {"boleto_titulo.txt", [this] { return m_dm->PaginaBoleto(); }, false},
            {"duplicata_titulo.txt", [this] { return m_dm->PaginaDuplicata(); }, false},
            {"recibo_titulo_receber.txt", [this] { return m_dm->PaginaRecibo(); }, false},
            {"recibo_titulo_receber.prn", [this] { return m_dm->PaginaRecibo(); }, true},
            {"recibo_titulo_pagar.txt", [this] { m_dm->CdTituloAtual = 901; return m_dm->PaginaRecibo(); }, false},
        };
        // Bytes are compared, not strings, so a difference in line ends or in the encoding counts
        // as a failure too.
        for (const auto &c : casos) {
            const auto pagina = c.pagina();
            QVERIFY(pagina);
            const QByteArray bytes = c.escp ? pagina->EscP() : pagina->Texto();
            const QString arquivo = QStringLiteral(KORVANE_DIR_TESTES "/finance/esperado/") + QLatin1String(c.arquivo);
            // With this variable set, the page is written over the golden file and then compared
            // with itself, so such a run renews the files and says nothing about their content.
            // The new files have to be looked at before they are kept.
            if (qEnvironmentVariableIsSet("KORVANE_GRAVA_ESPERADO")) {
                // The inner object goes out of scope before the file is opened again, so
                // everything written is on disk when it is read.
                QFile f(arquivo);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            QFile f(arquivo);
            QVERIFY2(f.open(QIODevice::ReadOnly), c.arquivo);
            QCOMPARE(bytes, f.readAll());
        }
        // Static and therefore not renewed by init(): the fixed day is taken back here for the
        // tests that follow.
        TDMTitulos::DiaImpressao = QDate();

        // A bank or form without a layout says so instead of an empty preview.
        Titulo(902, "C", 1, "10", QDate(2026, 4, 30), QStringLiteral("CdBanco = '237'"));
        // Bank 237 is registered, so it is the lack of a slip layout that raises the error and not
        // an unknown bank.
        m_dm->CdTituloAtual = 902;
        QVERIFY_THROWS_EXCEPTION(EErro, m_dm->PaginaBoleto());
        p.InModeloNF = QStringLiteral("XX");
        QVERIFY_THROWS_EXCEPTION(EErro, m_dm->PaginaDuplicata());
        // Put back because DMParametros outlives this test. The value KQ is the one with which the
        // bill was printed above.
        p.InModeloNF = QStringLiteral("KQ");

        // From the list's print menu: a title without bank asks for one,
        // stores it and shows the slip's preview.
        Executa(QStringLiteral("UPDATE Titulos SET CdBanco = NULL WHERE CdTitulo = 900"));
        TBrwTitulos brw(nullptr, m_dm.get());
        QStringList abertas;
        // Stands in for the bank chooser and answers 001 at once, so no window opens for it. The
        // empty registration further down takes it away again.
        Escolhas::Registra(QStringLiteral("TBrwBancosContas"), [](QWidget *, const QVariantList &) { return QVariant(QStringLiteral("001")); });
        // The caption is noted to show for which title a preview opened, and accept() closes it so
        // that BoletoClick can return.
        m_r->Janelas[QStringLiteral("TPreviewCaracteres")] = [&](QDialog &d) {
            abertas << d.windowTitle();
            Captura(d, QStringLiteral("preview_boleto"));
            d.accept();
        };
        m_r->Janelas[QStringLiteral("TBrwTitulos")] = [&](QDialog &) {
            QVERIFY(brw.btnImprimir->isVisibleTo(&brw));
            // The line is looked up by key, and again for the second title, as storing the bank
            // may have made the list read itself anew.
            brw.DBGrid1->VaiParaLinha(Chaves(brw).indexOf(900));
            brw.BoletoClick();
            // Title 902 has a bank without a layout: it gives the message and no preview, so
            // abertas must hold title 900 alone.
            brw.DBGrid1->VaiParaLinha(Chaves(brw).indexOf(902));
            brw.BoletoClick();
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        Escolhas::Registra(QStringLiteral("TBrwBancosContas"), {});
        QCOMPARE(abertas, QStringList{QStringLiteral("Boleto #900")});
        // First the request for a bank for 900, then the refusal for 902; both in the order of the
        // two clicks.
        QCOMPARE(m_r->Mensagens, (QStringList{QStringLiteral("Escolha um Banco para emissão do Boleto !"),
                                              QStringLiteral("Não há modelo de Boleto para o banco 237 !")}));
        // The chosen bank stays on the title, so the next slip does not ask again.
        QCOMPARE(Texto(QStringLiteral("SELECT CdBanco FROM Titulos WHERE CdTitulo = 900")), QStringLiteral("001"));
    }

    // A title of 1.234.567,89 at 10, 12, 17 and 20 cpi: the slip, the bill
    // and the receipt carry the whole amount and dates, or refuse before
    // printing with a message naming the field that does not fit.
    void ImpressoesEmCadaPasso()
    {
        // p refers to the global settings, so the assignment in the loop below reaches the
        // module's prints directly.
        TDMParametros &p = Formularios(1, 1);
        Titulo(910, "C", 1, "1234567.89", QDate(2026, 4, 30),
               QStringLiteral("NrDocumento = 'NF910/1', CdBanco = '001', DtEmissao = '2026-03-02'"));
        m_dm->CdTituloAtual = 910;
        struct TCaso {
            const char *nome;
            std::function<std::unique_ptr<TPaginaCaracteres>()> pagina;
            // Texts that must appear without a character missing. An amount that was cut would
            // still look like a valid figure, which is why the print has to refuse instead.
            QStringList inteiros;  // what must print whole
        };
        // For the receipt the point after 2026 matters: it ends the sentence, so finding it shows
        // that the line was not cut behind the year.
        const TCaso casos[] = {
            {"boleto", [this] { return m_dm->PaginaBoleto(); }, {u"1.234.567,89"_s, u"30/04/26"_s, u"02/03/26"_s}},
            {"duplicata", [this] { return m_dm->PaginaDuplicata(); }, {u"1.234.567,89"_s, u"2026"_s, u"30/04/26"_s}},
            {"recibo", [this] { return m_dm->PaginaRecibo(); }, {u"1.234.567,89"_s, u"2026."_s}},
        };
        // Counts both outcomes, because the loop accepts either one for each form and pitch.
        int recusas = 0, inteiras = 0;
        for (int codigo = 1; codigo <= 4; ++codigo) {
            // The slip and the other two forms have separate settings and are moved together
            // through the four codes.
            p.InCppBoleto = p.InCppDuplicata = codigo;
            for (const TCaso &c : casos) {
                // Goes in front of every failure text, as one loop covers twelve combinations of
                // form and pitch.
                const QString onde = u"%1 a %2 cpi"_s.arg(QLatin1String(c.nome)).arg(TPaginaCaracteres::CppDoCodigo(codigo));
                // Two results are allowed: a page that has all the texts whole, or an exception
                // that names the field and the pitch. A page with something cut off fails in the
                // inner loop.
                try {
                    const auto pagina = c.pagina();
                    QVERIFY(pagina);
                    const QString texto = QString::fromLatin1(pagina->Texto());
                    for (const QString &e : c.inteiros)
                        QVERIFY2(texto.contains(e), qPrintable(onde + u": "_s + e + u"\n"_s + texto));
                    ++inteiras;
                } catch (const EErro &e) {
                    // The refusal must begin with the field and give the pitch in use, so that the
                    // clerk can tell which setting to change.
                    QVERIFY2(e.Mensagem().startsWith(u"O campo \""_s) &&
                                 e.Mensagem().contains(u"%1 caracteres por polegada"_s.arg(TPaginaCaracteres::CppDoCodigo(codigo))),
                             qPrintable(onde + u": "_s + e.Mensagem()));
                    ++recusas;
                }
            }
        }
        // Taken back before the last checks, so that a failure in them does not leave the fixed
        // day behind.
        TDMTitulos::DiaImpressao = QDate();
        // The slip's columns reach 106: at 10 cpi (80 columns) it refuses;
        // at 20 cpi everything fits.
        QVERIFY(recusas > 0);
        // Without the two counters the test would also pass if every form were refused, or if none
        // ever was.
        QVERIFY(inteiras > 0);
        // The loop ended at code 4, so the slip is set to 10 cpi again before the refusal is
        // looked at closely.
        p.InCppBoleto = 1;
        try {
            m_dm->PaginaBoleto();
            // Reached only if no exception came; QFAIL marks the test as failed and returns.
            QFAIL("a 10 cpi slip cannot hold column 106");
        } catch (const EErro &e) {
            // The due date is the field named, so the check runs before the page is handed out and
            // reports one field, not a list.
            QVERIFY2(e.Mensagem().startsWith(u"O campo \"Vencimento\""_s), qPrintable(e.Mensagem()));
        }
    }
};

// Supplies main() with a QApplication and runs the slots in the order they are declared, for which
// the moc file has to be included below, as the class lives in this source file.
QTEST_MAIN(TestJanelasTitulos)
#include "tst_JanelasTitulos.moc"
