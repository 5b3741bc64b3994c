// The parties of Fornecedores, business units and commission rules on a real
// server and real windows, offscreen: the list function, new-row defaults and
// the rules before saving, the edit window (tab change, Cancela, audit,
// product inactivation, layouts, deletion with dependants, e-mail link), the
// browse by kind, the list report's PDF, units and the rule checks.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCadFornecedores.h"
#include "registries/UCadastrosFornecedores.h"
#include "registries/UCadastrosGerais.h"
#include "registries/UDamConfigComissao.h"
#include "registries/UDamFornecedores.h"
#include "registries/UUnidades.h"
#include "registry/UEscolhas.h"
#include "report/UExportaRelatorio.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "CasosInscricao.h"
#include "EntradaCaixa.h"
#include "support/ReceptorUrl.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {
// With KORVANE_CAPTURAS set, the window is saved there as a PNG to look at.
void Captura(QWidget *w, const QString &nome)
{
    // A variable that is unset and one that is set but empty both give an empty string, so either
    // way nothing is written. The folder has to exist beforehand, because the save below does not
    // create it, and its result is ignored.
    const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
    if (!pasta.isEmpty())
        w->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// Runs a query that gives one value and returns it as an int. QVariant turns NULL into 0, so a
// comparison with 0 cannot tell a NULL from a real zero; the counts used in the tests are not
// affected by that.
int Inteiro(const QString &sql, const TParametros &p = {})
{
    return ValorUnico(sql, p).toInt();
}

// A firm written directly, with the columns the tests look at.
void NovaFirma(int cd, const QString &fantasia, int tipo = 0, int status = 1, int pessoa = 1,
               const QString &cnpj = QString(), const QString &cpf = QString())
{
    // The row goes straight into the table, past the data module, so none of the defaults or rules
    // applied before a post touch it. The legal name is the trade name plus " LTDA"; later checks
    // rely on that, for example "DONA LTDA" in the duplicate document question and "FISICA LTDA"
    // in the PDF. An empty document is bound as NULL, not as an empty string.
    Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFantasia, DsFornecedor, InTipo, InStatus,"
                           " InTipoPessoa, CdCnpj, CdCpf, InFormatoPedido) VALUES (:c, :f, :r, :t, :s, :p, :cnpj,"
                           " :cpf, 0)"),
            {{QStringLiteral("c"), cd}, {QStringLiteral("f"), fantasia},
             {QStringLiteral("r"), fantasia + QStringLiteral(" LTDA")}, {QStringLiteral("t"), tipo},
             {QStringLiteral("s"), status}, {QStringLiteral("p"), pessoa},
             {QStringLiteral("cnpj"), cnpj.isEmpty() ? QVariant() : QVariant(cnpj)},
             {QStringLiteral("cpf"), cpf.isEmpty() ? QVariant() : QVariant(cpf)}});
}

// Calls the list function and returns the trade names in the order the server gave them, so one
// comparison checks both the filtering and the sort. An error raised by the server comes out of
// here as an exception, which the refused sort columns depend on.
QStringList Lista(int tipo, int status, const QString &busca, const QString &ordem, int categoria = 0,
                  int produtos = 0)
{
    // The casts are needed because PostgreSQL picks a function by its argument types and does not
    // narrow an integer to SMALLINT by itself. The search and the sort column are bound as values,
    // never pasted into the text, so what they contain reaches the function unchanged.
    QSqlQuery q = Executa(QStringLiteral("SELECT DsFantasia FROM SPConsulta_Fornecedores(:cat, 0, CAST(:st AS SMALLINT),"
                                         " CAST(:t AS SMALLINT), CAST(:pr AS SMALLINT), :b, :o)"),
                          {{QStringLiteral("cat"), categoria}, {QStringLiteral("st"), status},
                           {QStringLiteral("t"), tipo}, {QStringLiteral("pr"), produtos},
                           {QStringLiteral("b"), busca}, {QStringLiteral("o"), ordem}});
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}
} // namespace

// Each test starts from emptied tables and a fresh DMFornecedores. A window test usually sets
// CdFornecedorAtual, builds the window, and passes ComRoteiro two functions: one that opens the
// window and one that drives it once it is up. Messages never wait for a person; they land in
// m_mensagens and are answered from m_respostas. Values seen while a window was open are copied to
// locals and compared after it closes.
class TestFornecedores : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages shown, in order, questions and warnings alike. init empties it, and
    // tests clear it again midway when they only want to count what follows.
    QStringList m_mensagens;
    QList<bool> m_respostas;  // answers to the questions, in order; "Sim" when none left

    // The order matters: rows that name a firm go before Fornecedores, and FornecedorUnidade goes
    // before Unidades, since the server refuses to delete a firm that is still named. Categori,
    // Bancos, Condpag, Represen and Clientes are not emptied, so their rows last from one test to
    // the next; that is why several inserts into them carry ON CONFLICT DO NOTHING.
    void Limpa()
    {
        for (const char *t : {"ConfigComissao", "FornecedoresCidades", "FornecedorUnidade", "FornecedoresCondpag",
                              "Pessoas", "Produtos", "LogAuditoria", "Fornecedores", "Unidades"})
            Executa(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }

private slots:
    void initTestCase()
    {
        // As the program sets it: amounts typed with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The session on the test database has to be there before any test runs, because init
        // already sends DELETE statements to the server.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("fornecedores"));
        // The script stands in for the message boxes. It ignores the kind of message, so a plain
        // warning also takes an answer from the list when one is waiting; a test that expects both
        // has to count for that.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_respostas.isEmpty() ? true : m_respostas.takeFirst();
        });
        RegistraCadastrosFornecedores();
    }
    void cleanupTestCase()
    {
        // The script captures this object, so it is taken out while the object still exists and
        // before the session it was used with ends.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    // Runs before each test, and for a data-driven test before each of its rows, so no row sees
    // what the previous one left in the cleared tables or in the module.
    void init()
    {
        m_mensagens.clear();
        m_respostas.clear();
        Limpa();
        DMFornecedores = new TDMFornecedores(nullptr);
    }
    // Qt Test calls this after a failed test too. Deleting a null pointer does nothing, so tests
    // that never created the commission or unit module need no special case. For the firm module,
    // the test of the menu confirms that the global becomes null once the module is deleted.
    void cleanup()
    {
        delete DMFornecedores;
        delete DMConfigComissao;
        delete DMUnidades;
    }

    // The list function: kinds, status, category, products, a literal
    // search, and a sort column that must be one of its own.
    void ListaDoServidor()
    {
        // Category 900 is given to firm 1 only, and the single product belongs to firm 2, so the
        // category filter must leave just BETA and the product filter just ALFA. The conflict
        // clause is there because Limpa does not empty Categori.
        Executa(QStringLiteral("INSERT INTO Categori (CdCategoria, DsCategoria) VALUES (900, 'CAT') ON CONFLICT DO NOTHING"));
        NovaFirma(1, QStringLiteral("BETA"));
        NovaFirma(2, QStringLiteral("ALFA"));
        NovaFirma(3, QStringLiteral("CARGA"), 1);
        NovaFirma(4, QStringLiteral("DESATIVADA"), 0, 0);
        NovaFirma(5, QStringLiteral("100% LTDA"));
        Executa(QStringLiteral("UPDATE Fornecedores SET CdCategoria = 900 WHERE CdFornecedor = 1"));
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, CdFornecedor, InStatus) VALUES (1, 'P', 2, 1)"));
        // Each case is one call and the names it must return. In the first, kind 0 and status 1
        // drop CARGA (kind 1) and DESATIVADA (inactive), leaving three names sorted. Status 0 does
        // not mean "inactive only": it lists both, so DESATIVADA joins the others. Kind -1 takes
        // every kind, here in code order 1, 2, 3, 5. The lower-case "dsfantasia" and "lf" show
        // that neither the sort name nor the search depends on case.
        const struct {
            int Tipo, Status;
            const char *Busca, *Ordem;
            int Categoria, Produtos;
            QStringList Esperado;
        } casos[] = {
            {0, 1, "", "DsFantasia", 0, 0, {"100% LTDA", "ALFA", "BETA"}},
            {0, 0, "", "dsfantasia", 0, 0, {"100% LTDA", "ALFA", "BETA", "DESATIVADA"}},
            {-1, 1, "", "CdFornecedor", 0, 0, {"BETA", "ALFA", "CARGA", "100% LTDA"}},
            {1, 1, "", "DsFantasia", 0, 0, {"CARGA"}},
            {0, 1, "", "DsFantasia", 900, 0, {"BETA"}},
            {0, 1, "", "DsFantasia", 0, 1, {"ALFA"}},
            {0, 1, "lf", "DsFantasia", 0, 0, {"ALFA"}},
            // Pattern characters and quotes are plain text.
            {0, 1, "%", "DsFantasia", 0, 0, {"100% LTDA"}},
            {0, 1, "_", "DsFantasia", 0, 0, {}},
            {0, 1, "' OR 1=1 --", "DsFantasia", 0, 0, {}},
        };
        for (const auto &c : casos)
            QCOMPARE(Lista(c.Tipo, c.Status, QString::fromUtf8(c.Busca), QString::fromLatin1(c.Ordem), c.Categoria,
                           c.Produtos),
                     c.Esperado);
        // A sort column cannot be a bound value inside a query, so the function has to compare the
        // name with its own list before using it. The three texts are a second statement, a
        // function call and a column name outside that list; each must raise a server error
        // instead of being run or ignored.
        for (const char *ordem : {"DsFantasia; DROP TABLE Fornecedores", "pg_sleep(1)", "DsBanco"}) {
            // Reset on each round, so an earlier refusal cannot stand in for a later one. The name
            // of the sort column is printed if the check fails.
            bool recusada = false;
            try {
                Lista(0, 1, QString(), QString::fromLatin1(ordem));
            } catch (const EErroBanco &) {
                recusada = true;
            }
            QVERIFY2(recusada, ordem);
        }
        // All five firms are still there, which shows that the DROP in the first text was never
        // carried out.
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM Fornecedores")), 5);
        // The document as the grid shows it.
        NovaFirma(6, QStringLiteral("PF"), 0, 1, 0, QString(), QStringLiteral("12345678909"));
        // The search 'PF' leaves one row, so the single value read is the document of firm 6. The
        // column takes the CPF when there is no CNPJ and adds the punctuation: 12345678909 becomes
        // 123.456.789-09.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdCnpjCpf FROM SPConsulta_Fornecedores(0, 0, CAST(1 AS SMALLINT),"
                                           " CAST(0 AS SMALLINT), CAST(0 AS SMALLINT), 'PF', 'CdFornecedor')")).toString(),
                 QStringLiteral("123.456.789-09"));
    }

    // New rows take the filtered kind and the defaults; the rules before a
    // post fill and correct what they must.
    void PadroesERegras()
    {
        Executa(QStringLiteral("INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('001', 'BANCO') ON CONFLICT DO NOTHING"));
        TDMFornecedores &dm = *DMFornecedores;
        // Filter is the kind chosen in the module and Tipo the kind the row must get. Filter -1
        // means all kinds and cannot be stored, so the row falls back to 0; 1 and 3 are taken as
        // they are. A payment day of 45 is brought down to 31, while 0 and 31 are stored
        // unchanged.
        const struct {
            int Filtro, Tipo;
            const char *Ie, *Banco;
            QVariant Dia, DiaGravado;
        } casos[] = {{1, 1, "  ", " ", 45, 31}, {-1, 0, "123", "001", 0, 0}, {3, 3, "", "", 31, 31}};
        for (const auto &c : casos) {
            dm.InTipo = c.Filtro;
            // Code 0 means that no existing firm is opened, so the Append below starts from an
            // empty record. After the post the same member holds the new firm's code, which is how
            // the row is found again.
            dm.CdFornecedorAtual = 0;
            dm.AbreRegistro();
            TQuery &t = *dm.TabFornecedores;
            t.Append();
            // The defaults are read right after Append, before a value is set, so they can only
            // come from the module.
            QCOMPARE(t.FieldByName(QStringLiteral("InStatus")).AsInteger(), 1);
            QCOMPARE(t.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), 1);
            QCOMPARE(t.FieldByName(QStringLiteral("InFrete")).AsInteger(), 2);
            QCOMPARE(t.FieldByName(QStringLiteral("InExibeVendedor")).AsInteger(), 1);
            QCOMPARE(t.FieldByName(QStringLiteral("DiaPagamentoComissao")).AsInteger(), 15);
            QCOMPARE(t.FieldByName(QStringLiteral("MesPagamentoComissao")).AsInteger(), 1);
            // The inclusion time is kept without seconds.
            QCOMPARE(t.FieldByName(QStringLiteral("DtInclusao")).AsDateTime().time().second(), 0);
            t.FieldByName(QStringLiteral("DsFantasia")).SetValue(QStringLiteral("F"));
            t.FieldByName(QStringLiteral("DsFornecedor")).SetValue(QStringLiteral("R"));
            t.FieldByName(QStringLiteral("CdIe")).SetValue(QString::fromLatin1(c.Ie));
            t.FieldByName(QStringLiteral("CdBanco")).SetValue(QString::fromLatin1(c.Banco));
            t.FieldByName(QStringLiteral("DiaPagamentoComissao")).SetValue(c.Dia);
            // 30/12/1899 is day zero of Delphi's date type, the usual way to hold a time with no
            // date. A Saturday start of 00:30 is expected to be stored as NULL, while the Saturday
            // end of 12:00 and the weekday start of 00:30 are expected to stay, so the correction
            // must touch that one field only.
            t.FieldByName(QStringLiteral("DtHorarioInicialSab")).SetValue(QDateTime(QDate(1899, 12, 30), QTime(0, 30)));
            t.FieldByName(QStringLiteral("DtHorarioFinalSab")).SetValue(QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
            t.FieldByName(QStringLiteral("DtHorarioInicial")).SetValue(QDateTime(QDate(1899, 12, 30), QTime(0, 30)));
            t.Post();
            const int cd = dm.CdFornecedorAtual;
            QVERIFY(cd > 0);
            const TParametros p{{QStringLiteral("c"), cd}};
            // The row is read back with a query of its own, so the checks see what the server
            // holds and not what the dataset still has in memory.
            QSqlQuery q = Executa(QStringLiteral("SELECT InTipo, CdIe, CdBanco, DiaPagamentoComissao, DtHorarioInicialSab,"
                                                 " DtHorarioFinalSab, DtHorarioInicial FROM Fornecedores WHERE CdFornecedor = :c"),
                                  p);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), c.Tipo);
            // A registration that is empty or only blanks must have become "ISENTA"; any other
            // text is kept. The first test on *c.Ie handles the empty string, and the trim handles
            // "  ".
            QCOMPARE(q.value(1).toString(), QString::fromLatin1(*c.Ie && QString::fromLatin1(c.Ie).trimmed().size() ? c.Ie : "ISENTA"));
            // A blank bank has to be stored as NULL, not as a blank code: " " and "" give NULL,
            // "001" stays.
            QCOMPARE(q.value(2).isNull(), QString::fromLatin1(c.Banco).trimmed().isEmpty());
            QCOMPARE(q.value(3).toInt(), c.DiaGravado.toInt());
            QVERIFY(q.value(4).isNull());
            QVERIFY(!q.value(5).isNull());
            QVERIFY(!q.value(6).isNull());
        }
        // Required names, in order.
        dm.CdFornecedorAtual = 0;
        dm.AbreRegistro();
        dm.TabFornecedores->Append();
        // The first round sets nothing, so the trade name is reported. The second fills DsFantasia
        // on the same row and the post then stops at the legal name. This works only because a
        // refused post leaves the row in insert state, as checked at the end of each round.
        for (const auto &[campo, msg] : {std::pair{"", "Fantasia não informado(a) !"},
                                         std::pair{"DsFantasia", "Razão Social não informado(a) !"}}) {
            if (*campo)
                dm.TabFornecedores->FieldByName(QString::fromLatin1(campo)).SetValue(QStringLiteral("X"));
            try {
                dm.TabFornecedores->Post();
                QFAIL("posted without a name");
            } catch (const EErroValidacao &e) {
                QCOMPARE(e.Mensagem(), QString::fromUtf8(msg));
            }
            QCOMPARE(dm.TabFornecedores->State(), TEstadoDataSet::dsInsert);
        }
        // Drops the row that was never posted, so nothing is pending when the module is deleted.
        dm.TabFornecedores->Cancel();
    }

    // A new firm is posted at the first tab change and survives Cancela
    // without an audit row; saved on the first tab it gets "I", after a tab
    // change "A".
    void AbaCancelaEAuditoria()
    {
        // Collects the result over all four windows, because a check that fails inside the script
        // would return from the script only, not from the test.
        bool enterAvanca = true;
        // Enters one new firm: types both names, goes to tab aba if it is above 0, then presses OK
        // or Cancela and returns the window's result. The window is built anew on every call, so
        // no state passes from one firm to the next except through the module and the server.
        const auto nova = [&](const QString &nome, int aba, bool ok) {
            TCadFornecedores cad(nullptr);
            return ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
                auto &c = static_cast<TCadFornecedores &>(d);
                c.Edit(QStringLiteral("DsFantasia"))->setFocus();
                QTest::keyClicks(c.Edit(QStringLiteral("DsFantasia")), nome);
                // Enter moves to the next field, as the clerk types.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // Enter must have moved the focus to the legal name, and the next keys go to
                // whichever widget has the focus. If Enter did nothing, the second name would be
                // typed into the first field.
                enterAvanca = enterAvanca && QApplication::focusWidget() == c.Edit(QStringLiteral("DsFornecedor"));
                QTest::keyClicks(QApplication::focusWidget(), nome + QStringLiteral(" SA"));
                if (aba > 0)
                    c.PageControl1->setCurrentIndex(aba);
                // One firm visits every tab, so each page is drawn once and can be captured; the
                // window is left on the last one.
                if (nome == QLatin1String("SEGUNDA"))
                    for (int i = 0; i < c.PageControl1->count(); ++i) {
                        c.PageControl1->setCurrentIndex(i);
                        Captura(&c, QStringLiteral("cadfornecedores_%1").arg(i));
                    }
                (ok ? c.btnOK : c.btnCancela)->click();
                return c.result();
            });
        };
        // CANCELADA went to tab 3 first, so its row had already been posted when Cancela was
        // pressed and must still exist. NENHUMA below never left the first tab, so cancelling it
        // must leave no row at all.
        QCOMPARE(nova(QStringLiteral("CANCELADA"), 3, false), TBrwPadrao::mrCancel);
        QCOMPARE(nova(QStringLiteral("PRIMEIRA"), 0, true), TBrwPadrao::mrOk);
        QCOMPARE(nova(QStringLiteral("SEGUNDA"), 4, true), TBrwPadrao::mrOk);
        QCOMPARE(nova(QStringLiteral("NENHUMA"), 0, false), TBrwPadrao::mrCancel);
        // The LEFT JOIN keeps firms that have no audit row. string_agg gives NULL for them, which
        // becomes an empty text, hence "CANCELADA:" with nothing after the colon. The audit key is
        // text, so the firm's code is cast before comparing.
        QSqlQuery q = Executa(QStringLiteral("SELECT F.DsFantasia, string_agg(L.InOperacao, ',' ORDER BY L.CdAuditoria)"
                                             " FROM Fornecedores F LEFT JOIN LogAuditoria L ON L.DsTabela = 'Fornecedores'"
                                             " AND L.DsChave = CAST(F.CdFornecedor AS VARCHAR)"
                                             " GROUP BY F.CdFornecedor, F.DsFantasia ORDER BY F.CdFornecedor"));
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        // Both saved firms carry a single "I", SEGUNDA included, although its row was posted at a
        // tab change before OK. The list also proves that NENHUMA is absent.
        QCOMPARE(linhas, QStringList({"CANCELADA:", "PRIMEIRA:I", "SEGUNDA:I"}));
        QVERIFY(enterAvanca);
        // Cancela on a new firm with typed data closed without asking anything.
        QVERIFY(m_mensagens.isEmpty());
    }

    // OK on a firm that was active and is now inactive asks once about its
    // products; Yes inactivates them, No leaves them; a firm inactive when
    // opened asks nothing. Any saved layout is kept.
    void InativacaoELayout()
    {
        NovaFirma(10, QStringLiteral("ATIVA"));
        NovaFirma(11, QStringLiteral("OUTRA"));
        NovaFirma(12, QStringLiteral("JA INATIVA"), 0, 0);
        Executa(QStringLiteral("UPDATE Fornecedores SET InFormatoPedido = 2 WHERE CdFornecedor = 10"));
        // Integer division gives two products to each firm: 1 and 2 to firm 10, 3 and 4 to firm
        // 11, 5 and 6 to firm 12.
        for (int p = 1; p <= 6; ++p)
            Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, CdFornecedor, InStatus) VALUES (:p, 'P', :f, 1)"),
                    {{QStringLiteral("p"), p}, {QStringLiteral("f"), 10 + (p - 1) / 2}});
        // Firm 10 is answered Yes, so one question and two inactive products. Firm 11 is answered
        // No, so one question and none. Firm 12 was already inactive: no question comes, and its
        // products stay active although the answer waiting was Yes.
        const struct {
            int Firma;
            bool Resposta;
            int Perguntas, Inativos;
        } casos[] = {{10, true, 1, 2}, {11, false, 1, 0}, {12, true, 0, 0}};
        for (const auto &c : casos) {
            m_mensagens.clear();
            // Assigned, not appended: firm 12 never uses its answer, and a leftover must not reach
            // a later question.
            m_respostas = {c.Resposta};
            // The window works on the firm that is current in the module, so the code is set
            // before the window is built and opened.
            DMFornecedores->CdFornecedorAtual = c.Firma;
            TCadFornecedores cad(nullptr);
            ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
                auto &f = static_cast<TCadFornecedores &>(d);
                // For firm 12 the box is already clear and this changes nothing, which is the case
                // being tested: what counts is the change from active to inactive, not the final
                // state.
                f.chkStatus->setChecked(false);
                f.btnOK->click();
                return f.result();
            });
            QCOMPARE(int(m_mensagens.size()), c.Perguntas);
            if (c.Perguntas)
                QCOMPARE(m_mensagens.value(0),
                         QStringLiteral("O Fornecedor foi inativado, deseja inativar todos os Produtos vinculados também ?"));
            QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM Produtos WHERE CdFornecedor = :f AND InStatus = 0"),
                             {{QStringLiteral("f"), c.Firma}}),
                     c.Inativos);
        }
        // Saving through the window must not put back a default layout: the 2 written before the
        // window was opened is still there.
        QCOMPARE(Inteiro(QStringLiteral("SELECT InFormatoPedido FROM Fornecedores WHERE CdFornecedor = 10")), 2);
        // All three are inactive: two changed through the window and firm 12 as it was created.
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM Fornecedores WHERE InStatus = 0")), 3);
    }

    // The payment terms' Incluir takes several terms in one pick; the names
    // are kept without surrounding blanks; a wrong category typed and left
    // stays on screen and OK refuses it (one warning, focus on the field);
    // a level-2 user visits every tab without a save.
    void CondicoesNomesECodigos()
    {
        RegistraCadastrosGerais();
        NovaFirma(30, QStringLiteral("TRINTA"));
        Executa(QStringLiteral("INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada) VALUES"
                               " (901, 'A vista', 0), (902, '30/60', 1), (903, '30', 0) ON CONFLICT DO NOTHING"));
        // The codes are read back instead of assumed, because Condpag is not emptied between tests
        // and the insert skips rows that conflict. The size check right after stops the test if
        // one of the three terms is missing.
        const QList<int> termos = [] {
            QList<int> r;
            QSqlQuery q = Executa(QStringLiteral("SELECT CdCondicao FROM Condpag WHERE CdCondicao BETWEEN 901 AND 903"));
            while (q.next())
                r << q.value(0).toInt();
            return r;
        }();
        QCOMPARE(termos.size(), 3);
        DMFornecedores->CdFornecedorAtual = 30;
        TCadFornecedores cad(nullptr);
        bool aberta = false;
        QWidget *foco = nullptr;
        QStringList mensagensOk;
        QString picker;  // the picker the terms' Incluir opened
        // The same function is called for every window that opens. The click on the terms' button
        // opens the picker while the firm window's script is still running, so the call for the
        // picker is nested in the one for the firm; the cast tells them apart.
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            if (auto *b = qobject_cast<TBrwPadrao *>(&d)) {
                // Kept only for the failure text below, where it tells which picker opened and
                // whether it allowed several rows.
                picker = QString::fromLatin1(b->metaObject()->className()) + (b->InMultiSelecao ? " multi" : " single");
                return EscolheLinhas(*b, termos);
            }
            // The names are typed with blanks on both sides and left with Tab, so the trimming is
            // tested by the path a user takes and not by setting the field directly.
            for (const auto &[campo, texto] : {std::pair{"DsFantasia", "  Trinta Novo  "},
                                               std::pair{"DsFornecedor", "  Trinta Novo LTDA "}}) {
                TCustomDBEdit *e = cad.Edit(QString::fromLatin1(campo));
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(texto));
                QTest::keyClick(e, Qt::Key_Tab);
            }
            // The page is found by its caption, so the test does not depend on the position of the
            // tab.
            for (int i = 0; i < cad.PageControl1->count(); ++i)
                if (cad.PageControl1->tabText(i) == QStringLiteral("Condições Pagto."))
                    cad.PageControl1->setCurrentIndex(i);
            cad.btnCondicoes.value(0)->click();
            cad.PageControl1->setCurrentIndex(0);
            TCustomDBEdit *categoria = cad.Edit(QStringLiteral("CdCategoria"));
            categoria->setFocus();
            // 9999 is a category that does not exist. No Tab follows, so the code is still being
            // edited when OK is pressed and OK itself has to check it.
            QTest::keyClicks(categoria, "9999");
            cad.btnOK->click();  // as Alt+O: the focus stays in the field
            // Copied at this moment, because the second OK below could add messages and the test
            // wants exactly those caused by the first one.
            mensagensOk = m_mensagens;
            aberta = cad.isVisible();
            // Asked of the window and not of the application, so the answer does not depend on
            // which window is active.
            foco = cad.focusWidget();
            // Emptying the field removes the wrong code, and the second OK can then save; the
            // stored category is checked below as NULL, shown as 0 by COALESCE.
            categoria->selectAll();
            QTest::keyClick(categoria, Qt::Key_Delete);
            cad.btnOK->click();
            return cad.result();
        });
        QVERIFY2(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FornecedoresCondpag WHERE CdFornecedor = 30")) == 3,
                 qPrintable(m_mensagens.join(QLatin1Char('|')) + QStringLiteral(" / picker: ") + picker));
        QVERIFY(aberta);
        QCOMPARE(foco, static_cast<QWidget *>(cad.Edit(QStringLiteral("CdCategoria"))));
        QCOMPARE(mensagensOk, QStringList{QStringLiteral("Categoria não cadastrado(a) !")});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsFantasia || '|' || DsFornecedor || '|' || COALESCE(CdCategoria, 0)"
                                           " FROM Fornecedores WHERE CdFornecedor = 30"))
                     .toString(),
                 QStringLiteral("Trinta Novo|Trinta Novo LTDA|0"));

        // Level 2: every tab, nothing written, OK refused.
        const QString antes = ValorUnico(QStringLiteral("SELECT row_to_json(f)::text FROM Fornecedores f"
                                                        " WHERE CdFornecedor = 30")).toString();
        m_mensagens.clear();
        int visitadas = 0;
        bool okHabilitado = true;
        {
            // The lower-level user lasts until the end of this block. It is declared before the
            // window, so C++ destroys the window first and the window never outlives the user it
            // was opened for.
            TUsuarioConsulta consulta(*m_sessao->Login);
            TCadFornecedores ver(nullptr);
            ComRoteiro([&] { return ver.Alterar(false); }, [&](QDialog &) {
                // Goes from the last page to the first and skips hidden ones. A page counts only
                // if it really became current, so a refused tab change would lower the total.
                for (int i = ver.PageControl1->count() - 1; i >= 0; --i)
                    if (ver.PageControl1->isTabVisible(i)) {
                        ver.PageControl1->setCurrentIndex(i);
                        visitadas += ver.PageControl1->currentIndex() == i;
                    }
                okHabilitado = ver.btnOK->isEnabled();
                ver.btnCancela->click();
                return ver.result();
            });
        }
        QVERIFY(visitadas >= 9);
        QVERIFY(!okHabilitado);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('|'))));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT row_to_json(f)::text FROM Fornecedores f WHERE CdFornecedor = 30"))
                     .toString(),
                 antes);
    }

    // Deletion removes the firm's own row only: a firm without rows naming
    // it goes (with its audit row); one whose served cities, units or
    // contacts (or a product) still name it is refused by the server, and
    // the firm and every one of those rows stay, also once the product is gone.
    void ExclusaoComDependentes()
    {
        Executa(QStringLiteral("INSERT INTO Unidades (CdUnidade, DsUnidade) VALUES (1, 'MATRIZ')"));
        NovaFirma(20, QStringLiteral("F20"));
        NovaFirma(21, QStringLiteral("F21"));
        // The person's code is bound from the same parameter as the firm, so contact 21 belongs to
        // firm 21.
        const TParametros p{{QStringLiteral("f"), 21}};
        Executa(QStringLiteral("INSERT INTO FornecedoresCidades (CdFornecedor, CdCidade) VALUES (:f, 1), (:f, 2)"), p);
        Executa(QStringLiteral("INSERT INTO FornecedorUnidade (CdFornecedor, CdUnidade) VALUES (:f, 1)"), p);
        Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, CdFornecedor) VALUES (:f, 'P', :f)"), p);
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, CdFornecedor, InStatus) VALUES (1, 'P', 21, 1)"));
        // Adds the rows of four tables in one number. For firm 21 that is 2 cities + 1 unit + 1
        // contact + the firm itself = 5, so losing any one of them shows. Products are left out,
        // because the loop below deletes them on purpose.
        const auto dependentes = [](int f) {
            return Inteiro(QStringLiteral("SELECT (SELECT COUNT(*) FROM FornecedoresCidades WHERE CdFornecedor = :f)"
                                          " + (SELECT COUNT(*) FROM FornecedorUnidade WHERE CdFornecedor = :f)"
                                          " + (SELECT COUNT(*) FROM Pessoas WHERE CdFornecedor = :f)"
                                          " + (SELECT COUNT(*) FROM Fornecedores WHERE CdFornecedor = :f)"),
                           {{QStringLiteral("f"), f}});
        };
        {
            DMFornecedores->CdFornecedorAtual = 20;
            TCadFornecedores cad(nullptr);
            // No answer is waiting, so the question gets Yes and the deletion goes on.
            QVERIFY(cad.Excluir());
        }
        QCOMPARE(dependentes(20), 0);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Deseja realmente excluir ?")});
        // The audit row of the deletion must end with the legal name, "F20 LTDA", so the log still
        // tells who the firm was after its row is gone.
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE DsChave = '20' AND InOperacao = 'E'"
                                         " AND DsTabela = 'Fornecedores' AND DsAuditoria LIKE '%F20 LTDA'")),
                 1);
        // The first round has the product in place; the second removes it, to show that cities,
        // units and contacts are enough by themselves for the server to refuse. The sum stays 5
        // both times, so a refused deletion must leave nothing half done.
        for (bool comProduto : {true, false}) {
            if (!comProduto)
                Executa(QStringLiteral("DELETE FROM Produtos"));
            DMFornecedores->CdFornecedorAtual = 21;
            TCadFornecedores cad(nullptr);
            QVERIFY_THROWS_EXCEPTION(EErroBanco, cad.Excluir());
            QCOMPARE(dependentes(21), 5);
        }
        // No on the question deletes nothing.
        m_respostas = {false};
        DMFornecedores->CdFornecedorAtual = 21;
        TCadFornecedores cad(nullptr);
        // With No, Excluir returns false and raises nothing, unlike the refusal by the server
        // above.
        QVERIFY(!cad.Excluir());
        QCOMPARE(dependentes(21), 5);
    }

    // The browse: caption and kind by its argument, only active rows until
    // the box is cleared, a picker of kind -1 keeping the module's kind, and
    // Excluir of a row going through the edit window's deletion.
    void BrowsePorTipo()
    {
        NovaFirma(30, QStringLiteral("FIRMA"));
        NovaFirma(31, QStringLiteral("PARADA"), 0, 0);
        NovaFirma(32, QStringLiteral("TRANSP"), 1);
        // Reads the trade names in the grid. ContaAgora comes first so that rowCount already
        // covers the current result when the loop starts.
        const auto linhas = [](TBrwFornecedores &b) {
            TModeloGrade *m = b.DM.vwFornecedores;
            m->ContaAgora();
            QStringList r;
            for (int i = 0; i < m->rowCount(); ++i)
                r << m->Valor(i, QStringLiteral("DsFantasia")).toString();
            return r;
        };
        TBrwFornecedores b(nullptr);
        QStringList vistos, desmarcado;
        QString titulo, tipo;
        // Kind 0 gives the title "Consulta de Representadas" and the entry "Fornecedores" in the
        // box. The script returns Rejected, so the browse closes without a chosen row.
        ComRoteiro([&] { return b.Executa(0, true, false); }, [&](QDialog &) {
            titulo = b.windowTitle();
            tipo = b.cbTipo->currentText();
            vistos = linhas(b);
            // Clearing the box must refresh the list at once: PARADA, which is inactive, appears
            // next to FIRMA. TRANSP stays out because it is of kind 1.
            b.chkAtivos->click();
            desmarcado = linhas(b);
            Captura(&b, QStringLiteral("brwfornecedores"));
            // The position in the box is not the kind: entry 2 stands for kind 1, and the module
            // must hold 1 afterwards. The picker further down depends on this choice.
            b.cbTipo->setCurrentIndex(2);
            return int(QDialog::Rejected);
        });
        QCOMPARE(titulo, QStringLiteral("Consulta de Representadas"));
        QCOMPARE(tipo, QStringLiteral("Fornecedores"));
        QCOMPARE(vistos, QStringList{QStringLiteral("FIRMA")});
        QCOMPARE(desmarcado, QStringList({"FIRMA", "PARADA"}));
        QCOMPARE(DMFornecedores->InTipo, 1);
        // The picker with -1 lists the carriers chosen before.
        QVariant escolhido = ComRoteiro([&] { return Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), nullptr, {-1}).toInt(); },
                                    [&](QDialog &d) {
                                        auto &p = static_cast<TBrwFornecedores &>(d);
                                        p.DBGrid1->VaiParaLinha(0);
                                        p.DBGrid1DblClick();
                                        return p.result();
                                    });
        QCOMPARE(escolhido.toInt(), 32);
        // Excluir asks and deletes through the edit window.
        m_mensagens.clear();
        TBrwFornecedores e(nullptr);
        ComRoteiro([&] { return e.Executa(1, true, false); }, [&](QDialog &) {
            // Kind 1 again lists only TRANSP, so row 0 is firm 32, the one whose absence is
            // checked at the end.
            e.DBGrid1->VaiParaLinha(0);
            e.btnExcluir->click();
            return int(QDialog::Rejected);
        });
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Deseja realmente excluir ?")});
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM Fornecedores WHERE CdFornecedor = 32")), 0);
    }

    // The list report: every active row of every kind with the specified
    // columns; a natural person shows its CPF, a row with only a fax "/fax".
    void RelatorioPdf()
    {
        {
            // With no firms there is nothing to print, and Prepara has to say so by returning an
            // empty result instead of a blank report.
            TRelFornecedores vazio;
            QVERIFY(!vazio.Prepara());
        }
        NovaFirma(40, QStringLiteral("JURIDICA"), 0, 1, 1, QStringLiteral("11222333000181"));
        NovaFirma(41, QStringLiteral("FISICA"), 2, 1, 0, QString(), QStringLiteral("12345678909"));
        NovaFirma(42, QStringLiteral("INATIVA"), 0, 0);
        // City 1 supplies both "BLUMENAU/SC" and the area code, which the report puts before the
        // phone: the expected text is "(47)3333-4444/9999-0000", phone and mobile joined by a
        // slash.
        Executa(QStringLiteral("UPDATE Fornecedores SET CdCidade = 1, DsTelefone = '3333-4444', DsCelular = '9999-0000',"
                               " DsEmail = 'a@b.com', CdIe = '123456' WHERE CdFornecedor = 40"));
        // Firm 41 has no phone and no mobile, so its column must hold only the slash and the fax.
        Executa(QStringLiteral("UPDATE Fornecedores SET DsFax = '5555-6666' WHERE CdFornecedor = 41"));
        TRelFornecedores rel;
        const auto paginas = rel.Prepara();
        QVERIFY(paginas);
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("lista.pdf"));
        GravaPdf(*paginas, pdf);
        if (!qEnvironmentVariable("KORVANE_CAPTURAS").isEmpty())
            QFile::copy(pdf, qEnvironmentVariable("KORVANE_CAPTURAS") + QStringLiteral("/relfornecedores.pdf"));
        QProcess p;
        // The PDF is read back through the external tool pdftotext, which has to be installed.
        // -layout keeps the columns of a row on one line, which the last check needs, and "-"
        // sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // This also fails when the program could not be started, so a missing tool shows here and
        // not as missing text.
        QVERIFY(p.waitForFinished());
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *t : {"Relatório Cadastral de Fornecedores", "Cód.", "Fornecedor", "Razão Social", "Cidade/UF",
                              "CNPJ", "Telefone/Fax", "E-mail", "Insc. Est.", "Pág.: 1/1", "11.222.333/0001-81",
                              "123.456.789-09", "BLUMENAU/SC", "(47)3333-4444/9999-0000", "a@b.com", "123456",
                              "JURIDICA LTDA", "FISICA LTDA"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        QVERIFY(!texto.contains(QStringLiteral("INATIVA")));
        // A person with a CPF has no CNPJ, and the empty value must not be printed as a mask
        // filled with zeros.
        QVERIFY(!texto.contains(QStringLiteral("00.000.000/0000-00")));
        // The dot does not match a line break, so name and fax must be on the same line. The blank
        // required before the slash shows that no number was printed in front of it.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("FISICA LTDA.*\\s/5555-6666"))));
    }

    // The e-mail caption hands the desktop a mailto: URL with the database
    // value percent-encoded; nothing is run.
    void EmailCodificado()
    {
        // Takes the place of the desktop's handler for mailto: links for as long as it exists, and
        // keeps the URLs it receives. It has to be there before the click.
        TReceptorUrl receptor(QStringLiteral("mailto"));
        NovaFirma(50, QStringLiteral("MAIL"));
        // The stored address contains "?subject=x". Taken as it is, that part would become a
        // header of the new message.
        Executa(QStringLiteral("UPDATE Fornecedores SET DsEmail = 'v@k.com?subject=x' WHERE CdFornecedor = 50"));
        DMFornecedores->CdFornecedorAtual = 50;
        TCadFornecedores cad(nullptr);
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            auto &f = static_cast<TCadFornecedores &>(d);
            QTest::mouseClick(f.lblEmail, Qt::LeftButton);
            f.btnCancela->click();
            return f.result();
        });
        QCOMPARE(receptor.Urls.size(), 1);
        // "?" must arrive as %3F and "=" as %3D, so the whole value stays in the address part. The
        // check after this says the same from the other side: the URL has no query.
        QCOMPARE(receptor.Urls.value(0).toString(QUrl::FullyEncoded), QStringLiteral("mailto:v@k.com%3Fsubject%3Dx"));
        QVERIFY(receptor.Urls.value(0).query().isEmpty());
    }

    // The rule checks: at least two parties, a percentage, the specified
    // messages, and the rule text joined by " x ".
    void RegrasDeComissao()
    {
        NovaFirma(60, QStringLiteral("FIRMA"));
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsFantasia, DsRepresentante) VALUES (1, 'AGENTE', 'A')"));
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, CdFornecedor, InStatus) VALUES (1, 'CAMISA', 60, 1)"));
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsFantasia, DsCliente) VALUES (1, 'LOJA', 'L')"));
        // Made here and put in the global by hand, because no window creates it in this test;
        // cleanup deletes it.
        auto *dm = new TDMConfigComissao(nullptr);
        DMConfigComissao = dm;
        dm->AbreRegras(QStringLiteral("CdFornecedor"), 60);
        // An empty QVariant leaves that party out, and a null Mensagem means that the post must
        // succeed. The first four cases have one party each, and the message names the other
        // three. The fifth has two parties but both percentages are zero. The sixth shows that the
        // fixed percentage alone is enough. The last two show that the parties are joined in a
        // fixed order and missing ones are skipped: "AGENTE x LOJA".
        const struct {
            QVariant Firma, Agente, Produto, Cliente;
            const char *Fracao, *Fixo;
            const char *Mensagem, *Regra;
        } casos[] = {
            {60, {}, {}, {}, "1", "0", "Informe Vendedor ou Produto ou Cliente !", nullptr},
            {{}, 1, {}, {}, "1", "0", "Informe Representada ou Produto ou Cliente !", nullptr},
            {{}, {}, 1, {}, "1", "0", "Informe Representada ou Vendedor ou Cliente !", nullptr},
            {{}, {}, {}, 1, "1", "0", "Informe Representada ou Vendedor ou Produto !", nullptr},
            {60, 1, {}, {}, "0", "0", "Informe um percentual de comissão !", nullptr},
            {60, 1, {}, {}, "0", "2.5", nullptr, "FIRMA x AGENTE"},
            {60, 1, 1, 1, "3", "0", nullptr, "FIRMA x AGENTE x CAMISA x LOJA"},
            {{}, 1, {}, 1, "1", "0", nullptr, "AGENTE x LOJA"},
        };
        for (const auto &c : casos) {
            TQuery &t = *dm->TabConfigComissao;
            t.Append();
            // Same order as the field names below; the two arrays are read with one index.
            const QVariant valores[] = {c.Firma, c.Agente, c.Produto, c.Cliente};
            const char *campos[] = {"CdFornecedor", "CdRepresentante", "CdProduto", "CdCliente"};
            for (int i = 0; i < 4; ++i)
                t.FieldByName(QString::fromLatin1(campos[i])).SetValue(valores[i]);
            t.FieldByName(QStringLiteral("PcComissao")).SetValue(QVariant::fromValue(*Moeda::DeTexto(QString::fromLatin1(c.Fracao))));
            t.FieldByName(QStringLiteral("PcComissaoFixo")).SetValue(QVariant::fromValue(*Moeda::DeTexto(QString::fromLatin1(c.Fixo))));
            QString mensagem;
            try {
                t.Post();
            } catch (const EErro &e) {
                mensagem = e.Mensagem();
                // A refused row is still being inserted, so it is cancelled before the next case
                // appends its own.
                t.Cancel();
            }
            QCOMPARE(mensagem, c.Mensagem ? QString::fromUtf8(c.Mensagem) : QString());
            if (c.Regra) {
                // The rule text is read from the dataset right after the post, so it must be
                // filled in without reopening the query; the same holds for the new code.
                QCOMPARE(t.FieldByName(QStringLiteral("DsRegra")).AsString(), QString::fromUtf8(c.Regra));
                QVERIFY(t.FieldByName(QStringLiteral("CdConfigComissao")).AsInteger() > 0);
            }
        }
        // Of the eight cases only the last three were accepted.
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM ConfigComissao")), 3);
    }

    // A rule entered from the firm window is written at once, with the firm
    // fixed, and stays when the firm window is cancelled.
    void RegraPelaJanela()
    {
        NovaFirma(80, QStringLiteral("FIRMA"));
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsFantasia, DsRepresentante) VALUES (2, 'AGENTE', 'A')"
                               " ON CONFLICT DO NOTHING"));
        DMFornecedores->CdFornecedorAtual = 80;
        QString regra;
        bool firmaFixa = false;
        QString firmaPreenchida, agente;
        TCadFornecedores cad(nullptr);
        // Handles two windows: the firm's, and the rule window that its button opens while the
        // first script is still running.
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            if (auto *r = qobject_cast<TCadConfigComissao *>(&d)) {
                // The firm comes from the window underneath, so its field must be filled in and
                // closed to editing; otherwise a rule could be entered for a different firm.
                firmaFixa = !r->Edit(QStringLiteral("CdFornecedor"))->isEnabled();
                firmaPreenchida = r->Edit(QStringLiteral("CdFornecedor"))->text() + QLatin1Char(' ') +
                                  r->findChild<TCustomDBEdit *>(QStringLiteral("DsFornecedor"))->text();
                QTest::keyClicks(r->Edit(QStringLiteral("CdRepresentante")), QStringLiteral("2"));
                // Enter leaves the code: the agent's name shows at once.
                QTest::keyClick(r->Edit(QStringLiteral("CdRepresentante")), Qt::Key_Return);
                // Lets pending events run before the agent's name is read, so an update queued by
                // Enter is not missed.
                QCoreApplication::processEvents();
                agente = r->findChild<TCustomDBEdit *>(QStringLiteral("DsRepresentante"))->text();
                r->Edit(QStringLiteral("PcComissao"))->setFocus();
                // The percentage is typed with a point although the locale uses a comma; the
                // stored value checked at the end is 2.50.
                QTest::keyClicks(r->Edit(QStringLiteral("PcComissao")), QStringLiteral("2.5"));
                Captura(r, QStringLiteral("cadconfigcomissao"));
                r->btnOK->click();
                return r->result();
            }
            auto &f = static_cast<TCadFornecedores &>(d);
            f.PageControl1->setCurrentIndex(3);
            f.btnRegras.value(0)->click();
            // Read while the firm window is still open and before Cancela, so the grid must have
            // refreshed itself when the rule window closed. Column 1 holds the rule text.
            regra = f.grdRegras->model()->index(0, 1).data().toString();
            Captura(&f, QStringLiteral("cadfornecedores_regra"));
            f.btnCancela->click();
            return f.result();
        });
        QVERIFY(firmaFixa);
        QCOMPARE(firmaPreenchida, QStringLiteral("80 FIRMA"));
        QCOMPARE(agente, QStringLiteral("AGENTE"));
        QCOMPARE(regra, QStringLiteral("FIRMA x AGENTE"));
        // Cancelling the firm window must not undo the rule. Only the first four characters are
        // compared, so the number of decimals in the column does not matter.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT PcComissao FROM ConfigComissao WHERE CdFornecedor = 80 AND CdRepresentante = 2"))
                     .toString().left(4),
                 QStringLiteral("2.50"));
    }

    // Leaving the document asks when another party holds it (No returns to
    // it, the value stays); a legal person's "isento" becomes "ISENTO" and
    // is checked for the city's state.
    void DocumentoEInscricao()
    {
        NovaFirma(95, QStringLiteral("DONA"), 1, 1, 1, QStringLiteral("11222333000181"));
        // One No for the first question; when the document is left again the list is empty and the
        // answer is Yes.
        m_respostas = {false};
        bool voltou = false;
        QString ie;
        TCadFornecedores cad(nullptr);
        ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            auto &f = static_cast<TCadFornecedores &>(d);
            f.edtCnpjCpf->setFocus();
            // The box has a mask, so the cursor is put at its start for the digits to fill it from
            // the first position.
            f.edtCnpjCpf->setCursorPosition(0);
            QTest::keyClicks(f.edtCnpjCpf, QStringLiteral("11222333000181"));
            f.Edit(QStringLiteral("CdIe"))->setFocus();
            // After No the focus must be back in the document box, although the line above had
            // moved it to the registration.
            voltou = QApplication::focusWidget() == f.edtCnpjCpf;
            // The city is set directly in the dataset, since only its state matters here. The
            // focus change below leaves the document for the second time, which brings the second
            // question, and this time the focus stays where it was sent.
            f.Dados->FieldByName(QStringLiteral("CdCidade")).SetValue(1);
            f.Edit(QStringLiteral("CdIe"))->setFocus();
            QTest::keyClicks(f.Edit(QStringLiteral("CdIe")), QStringLiteral("isento"));
            // Leaving the registration is what turns "isento" into "ISENTO", so the field is read
            // only after the focus has moved on.
            f.Edit(QStringLiteral("CdIm"))->setFocus();
            ie = f.Dados->FieldByName(QStringLiteral("CdIe")).AsString();
            f.btnCancela->click();
            return f.result();
        });
        QCOMPARE(m_mensagens.value(0), QStringLiteral("ATENÇÃO: Já existe um Fornecedor cadastrado com este CNPJ/CPF: "
                                                      "\"11.222.333/0001-81\".\nCliente: DONA LTDA (código: 95)\nContinuar ?"));
        QVERIFY(voltou);
        QCOMPARE(ie, QStringLiteral("ISENTO"));
        // Asked again on the next exit (Sim), and nothing about "ISENTO".
        QCOMPARE(int(m_mensagens.size()), 2);
        QCOMPARE(m_mensagens.value(1), m_mensagens.value(0));
    }

    void Digitacao_data()
    {
        QTest::addColumn<QString>("campo");    // the field typed into ("" for the CNPJ box)
        QTest::addColumn<QString>("entrada");  // how the clerk gets there: tab, clique, ctrl+a, nada
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("coluna");   // what the row holds afterwards
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("mostrado"); // the box's text when the firm is opened again
        // Amounts are stored with four decimals and shown with two, so 900 is kept as 900.0000 and
        // shown as 900,00. The same amount is entered by Tab, by click and by Ctrl+A, because each
        // leaves a different cursor or selection over the old value.
        QTest::newRow("pedido mínimo por Tab") << "VlVendaMinima" << "tab" << "900" << "VlVendaMinima" << "900.0000"
                                               << "900,00";
        QTest::newRow("pedido mínimo clicado") << "VlVendaMinima" << "clique" << "900" << "VlVendaMinima"
                                               << "900.0000" << "900,00";
        QTest::newRow("pedido mínimo Ctrl+A") << "VlVendaMinima" << "ctrl+a" << "900,00" << "VlVendaMinima"
                                              << "900.0000" << "900,00";
        // Checks the thousands separator: 1234567,5 is typed without points and comes back as
        // 1.234.567,50.
        QTest::newRow("pedido mínimo milhões") << "VlVendaMinima" << "tab" << "1234567,5" << "VlVendaMinima"
                                               << "1234567.5000" << "1.234.567,50";
        QTest::newRow("comissão clicada") << "PcComissao" << "clique" << "7,5" << "PcComissao" << "7.5000" << "7,50";
        QTest::newRow("comissão 2 por Tab") << "PcComissao2" << "tab" << "2,5" << "PcComissao2" << "2.5000" << "2,50";
        // This field shows all four decimals, unlike the commissions above.
        QTest::newRow("redutor por Tab") << "PcRedutorPreco" << "tab" << "12,5" << "PcRedutorPreco" << "12.5000"
                                         << "12,5000";
        // Nothing is typed: opening, leaving the box and saving must keep the 14 digits of the
        // CNPJ as they were.
        QTest::newRow("CNPJ guardado") << "" << "nada" << "" << "CdCnpj" << "12345678000195"
                                       << "12.345.678/0001-95";
        QTest::newRow("CNPJ sobre outro") << "" << "ctrl+a" << "11222333000181" << "CdCnpj" << "11222333000181"
                                          << "11.222.333/0001-81";
    }
    // What is typed is what is kept, and a reopened firm shows its values
    // as stored (a legal person's CNPJ whole, not cut to a CPF's length).
    void Digitacao()
    {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(QString, texto);
        QFETCH(QString, coluna);
        QFETCH(QString, gravado);
        QFETCH(QString, mostrado);
        NovaFirma(96, QStringLiteral("DIGITADA"), 0, 1, 1, QStringLiteral("12345678000195"));
        // The amounts start at zero, not NULL, so each box already shows a value that the typed
        // text has to replace.
        Executa(QStringLiteral("UPDATE Fornecedores SET VlVendaMinima = 0, PcComissao = 0, PcComissao2 = 0, PcRedutorPreco = 0 WHERE CdFornecedor = 96"));
        // An empty field name stands for the document box, which is a member of the window and is
        // not found by field. The result can be null, and both users of this function check it.
        const auto caixa = [&](TCadFornecedores &f) -> QLineEdit * {
            return campo.isEmpty() ? f.edtCnpjCpf : static_cast<QLineEdit *>(f.Edit(campo));
        };
        {
            DMFornecedores->CdFornecedorAtual = 96;
            TCadFornecedores cad(nullptr);
            const int r = ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &) {
                QLineEdit *e = caixa(cad);
                // A box that is not found gives Rejected, so the comparison with mrOk below fails
                // instead of the test crashing.
                if (!e)
                    return int(QDialog::Rejected);
                // The field may be on another tab, and a widget on a hidden page cannot take the
                // focus, so its page is shown first and the events are processed.
                cad.MostraPaginaDe(e);
                QCoreApplication::processEvents();
                EntraNaCaixa(e, entrada);
                QTest::keyClicks(e, texto);
                QTest::keyClick(e, Qt::Key_Tab);
                cad.btnOK->click();
                return cad.result();
            });
            QCOMPARE(r, int(TBrwPadrao::mrOk));
        }
        // The column name goes into the text because a name cannot be bound as a value; it comes
        // only from the table of cases above. The cast to text compares every decimal exactly.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM Fornecedores WHERE CdFornecedor = 96").arg(coluna))
                     .toString(),
                 gravado);
        // The firm is opened a second time in a new window, so the text compared was loaded from
        // the server and is not what was left in the box.
        DMFornecedores->CdFornecedorAtual = 96;
        TCadFornecedores cad(nullptr);
        QString visto;
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &) {
            if (QLineEdit *e = caixa(cad))
                visto = e->text().trimmed();
            cad.btnCancela->click();
            return cad.result();
        });
        QCOMPARE(visto, mostrado);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'|')));
    }

    void InscricaoAntesDaCidade_data() { CasosInscricaoAntesDaCidade(); }
    // The form asks the registration before the city: typed in that order,
    // nothing is said until the city gives the state; then the number is
    // checked, and again at OK, which refuses a wrong one.
    void InscricaoAntesDaCidade()
    {
        QFETCH(QString, ie);
        QFETCH(QString, gravada);
        CidadeParaInscricao();
        QStringList antesDaCidade;
        QString foco;
        TCadFornecedores cad(nullptr);
        const int r = ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
            const auto digita = [&](const char *campo, const QString &texto) {
                TCustomDBEdit *e = cad.Edit(QString::fromLatin1(campo));
                e->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(e, texto);
                QTest::keyClick(e, Qt::Key_Tab);
            };
            digita("DsFantasia", QStringLiteral("ORDEM"));
            digita("DsFornecedor", QStringLiteral("ORDEM DO FORM SA"));
            digita("CdIe", ie);
            // Copied before the city is typed, so messages that came too early can be told from
            // those that came after it.
            antesDaCidade = m_mensagens;
            digita("CdCidade", QStringLiteral("800"));
            cad.btnOK->click();
            // When OK refuses, the focus tells which field it points at. The name is copied now,
            // because the window is about to close.
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // A refused OK leaves the window open, and it has to be closed for ComRoteiro to
            // return. After an accepted OK the window is gone and Cancela is not pressed.
            if (cad.isVisible())
                cad.btnCancela->click();
            return cad.result();
        });
        ConfereInscricaoAntesDaCidade(antesDaCidade, m_mensagens, foco, r == int(TBrwPadrao::mrOk));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdIe FROM Fornecedores WHERE DsFantasia = 'ORDEM'")).toString(), gravada);
    }

    // The menu's entries: the module of "Nova" and the window it repeats
    // while a firm is saved; the browse and unit entries are there.
    void Menu()
    {
        for (const char *n : {"TBrwFornecedores", "TCadFornecedores.Incluir", "TBrwUnidades"})
            QVERIFY2(JanelasMenu::Existe(QString::fromLatin1(n)), n);
        QVERIFY(Escolhas::Existe(QStringLiteral("TBrwFornecedores")));
        // The module made by init is removed first, so that the one found afterwards can only come
        // from the menu's entry. The check that follows also shows that the global is cleared on
        // deletion.
        delete DMFornecedores;
        QVERIFY(!DMFornecedores);
        // The caller owns the module: it must live as long as the window uses it, and the reset
        // below must both delete it and clear the global.
        auto modulo = JanelasMenu::CriaModulo(QStringLiteral("TDMFornecedores"), nullptr);
        QVERIFY(DMFornecedores);
        const int r = ComRoteiro([] { return JanelasMenu::Abre(QStringLiteral("TCadFornecedores.Incluir"), nullptr); },
                             [](QDialog &d) {
                                 auto &f = static_cast<TCadFornecedores &>(d);
                                 QTest::keyClicks(f.Edit(QStringLiteral("DsFantasia")), QStringLiteral("NOVA"));
                                 QTest::keyClicks(f.Edit(QStringLiteral("DsFornecedor")), QStringLiteral("NOVA SA"));
                                 f.btnOK->click();
                                 return f.result();
                             });
        QCOMPARE(r, 1);
        modulo.reset();
        QVERIFY(!DMFornecedores);
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM Fornecedores WHERE DsFantasia = 'NOVA'")), 1);
    }

    // Three served cities picked, one already served: the two others are
    // added and nothing is said.
    void CidadesAtendidas()
    {
        NovaFirma(90, QStringLiteral("FIRMA"));
        // City 2 is already served, and the pick below covers 1, 2 and 3. The result must be three
        // rows, not four, and without a duplicate message.
        Executa(QStringLiteral("INSERT INTO FornecedoresCidades (CdFornecedor, CdCidade) VALUES (90, 2)"));
        DMFornecedores->CdFornecedorAtual = 90;
        int linhasGrade = 0;
        TCadFornecedores cad(nullptr);
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            if (auto *b = qobject_cast<TBrwPadrao *>(&d)) {
                TModeloGrade *m = b->Modelo();
                QItemSelection s;
                // The rows are chosen by city code, not by position, so the order of the picker's
                // list does not matter.
                for (int i = 0; i < m->rowCount(); ++i) {
                    const int cd = m->Valor(i, QStringLiteral("CdCidade")).toInt();
                    if (cd >= 1 && cd <= 3)
                        s.select(m->index(i, 0), m->index(i, 0));
                }
                b->DBGrid1->selectionModel()->select(s, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                b->btnFecharClick();
                return b->result();
            }
            auto &f = static_cast<TCadFornecedores &>(d);
            f.PageControl1->setCurrentIndex(6);
            f.btnCidades.value(0)->click();
            // Counted before OK, so the grid must already show the added cities when the picker
            // closes.
            linhasGrade = f.grdCidades->model()->rowCount();
            f.btnOK->click();
            return f.result();
        });
        QCOMPARE(linhasGrade, 3);
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FornecedoresCidades WHERE CdFornecedor = 90")), 3);
        QVERIFY(m_mensagens.isEmpty());
    }

    // Units: the required description; the firm's unit window asks on
    // Cancela even untouched, refuses a unit linked twice and stays open.
    void Unidades()
    {
        // Creates the unit module in its global, which the unit windows here need; cleanup deletes
        // it.
        ModuloCadastro(DMUnidades, nullptr);
        {
            TCadUnidades cad(nullptr);
            ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
                // The first OK comes with the description empty and must be refused with the
                // window left open; otherwise the typing after it would have no window to go to.
                cad.btnOK->click();
                QTest::keyClicks(cad.Edit(QStringLiteral("DsUnidade")), QStringLiteral("FILIAL SUL"));
                Captura(&cad, QStringLiteral("cadunidades"));
                cad.btnOK->click();
                return cad.result();
            });
        }
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Unidade de Empresa não informado(a) !")});
        // Limpa emptied Unidades, so the first unit entered is expected to have code 1, and the
        // link to firm 70 below uses that code.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsUnidade FROM Unidades WHERE CdUnidade = 1")).toString(),
                 QStringLiteral("FILIAL SUL"));
        NovaFirma(70, QStringLiteral("FIRMA"));
        Executa(QStringLiteral("INSERT INTO FornecedorUnidade (CdFornecedor, CdUnidade) VALUES (70, 1)"));
        DMFornecedores->CdFornecedorAtual = 70;
        // The unit window adds a detail row to the current firm. No firm window is open here to do
        // it, so the firm's record is opened first and its details after it.
        DMFornecedores->AbreRegistro();
        DMFornecedores->AbreDetalhes();
        m_mensagens.clear();
        // One answer for each Cancela, in order: No keeps the window, Yes closes it.
        m_respostas = {false, true};
        bool aberta = false;
        {
            TCadFornecedorUnidade cad(nullptr);
            ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
                cad.btnCancela->click();          // asked, "Não": stays
                aberta = cad.isVisible();
                cad.btnCancela->click();          // asked, "Sim": closes
                return cad.result();
            });
        }
        QVERIFY(aberta);
        QCOMPARE(m_mensagens, QStringList({"Deseja realmente cancelar as alterações ?",
                                           "Deseja realmente cancelar as alterações ?"}));
        m_mensagens.clear();
        {
            TCadFornecedorUnidade cad(nullptr);
            ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
                // Unit 1 is already linked to firm 70, so OK must show a message and leave the
                // window open.
                QTest::keyClicks(cad.Edit(QStringLiteral("CdUnidade")), QStringLiteral("1"));
                Captura(&cad, QStringLiteral("cadfornecedorunidade"));
                cad.btnOK->click();
                aberta = cad.isVisible();
                // Set only after OK, so the refusal cannot use up the answer meant for Cancela's
                // question.
                m_respostas = {true};
                cad.btnCancela->click();
                return cad.result();
            });
        }
        QVERIFY(aberta);
        // One message is the refusal and the other is Cancela's question. The wording of the
        // refusal is not fixed here, only that it is not empty.
        QCOMPARE(m_mensagens.size(), 2);
        QVERIFY(!m_mensagens.value(0).isEmpty());
        QCOMPARE(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FornecedorUnidade")), 1);
        // The unit browse lists the units by description.
        Executa(QStringLiteral("INSERT INTO Unidades (CdUnidade, DsUnidade) VALUES (2, 'CENTRO'), (3, 'NORTE')"));
        // The codes are 1 for FILIAL SUL, 2 for CENTRO and 3 for NORTE, so a list in code order
        // would differ from the expected one.
        QStringList unidades;
        TBrwUnidades b(nullptr);
        ComRoteiro([&] { return b.Executa(true, false); }, [&](QDialog &) {
            TModeloGrade *m = b.Modelo();
            for (int i = 0; i < m->rowCount(); ++i)
                unidades << m->Valor(i, QStringLiteral("DsUnidade")).toString();
            Captura(&b, QStringLiteral("brwunidades"));
            return int(QDialog::Rejected);
        });
        QCOMPARE(unidades, QStringList({"CENTRO", "FILIAL SUL", "NORTE"}));
    }
};

// Creates the application object that the windows need and runs every private slot as a test. The
// include after it is needed because the class with Q_OBJECT is declared in a .cpp file, so the
// code made by moc has to be compiled together with it.
QTEST_MAIN(TestFornecedores)
#include "tst_Fornecedores.moc"
