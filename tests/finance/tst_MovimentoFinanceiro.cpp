// Financial movements offscreen on a real database, driven by keyboard: the
// module's rules, the movement window settling titles (by document and by
// picker, with the balance checks), cancelling and deleting through the
// procedure (an injected failure changes nothing), reconciliation from the
// list (a closed date dialog changes nothing), the list's filters and the
// user's branch, the bank-account picker, and the three prints against
// golden files.

#include "browse/UDBGrid.h"
#include "finance/TeclasJanelas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "finance/UBrwMovimentoFinanceiro.h"
#include "finance/UCadMovimentoFinanceiro.h"
#include "finance/UCadTitulos.h"
#include "finance/UDamMovimentoFinanceiro.h"
#include "finance/UDamTitulos.h"
#include "finance/UPaginaCaracteres.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "registries/UModeloDataSet.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "URotinas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDateEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>

namespace {
// The literal must be one that Moeda::DeTexto accepts, because its result is dereferenced without
// a check. Amounts in the expectations are written with a point, as in M("12.35").
Moeda M(const char *t) { return *Moeda::DeTexto(QLatin1String(t)); }

// A title written straight to the table (its balance the server's).
void Titulo(int cd, const char *natureza, const char *documento, const char *valor, const char *obs = nullptr)
{
    // Titles use "D" for payables and "C" for receivables, while movements use "S" and "E". The
    // nature decides which party column is filled, CdFornecedor or CdCliente, in both cases with
    // key 1, so initTestCase must have inserted supplier 1 and client 1.
    const bool pagar = QLatin1String(natureza) == QLatin1String("D");
    // VlTitulo and VlSaldo take the same bound value, so a title starts fully open. Without an obs
    // the parameter is a typed null and the column stays NULL, which matters to the test that
    // checks how a movement's observations are put together from those of its titles.
    Executa(QStringLiteral("INSERT INTO Titulos (CdTitulo, InNatureza, %1, NrDocumento, DtEmissao, DtVencimento,"
                           " DtProrrogacao, VlTitulo, VlSaldo, InFormaPagamento, CdFilial, DsAgrupador, DsObservacoes)"
                           " VALUES (:cd, :n, 1, :doc, '2026-03-01', '2026-03-01', '2026-03-01', :v, :v, 0, '01', '1', :obs)")
                .arg(pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente")),
            {{QStringLiteral("cd"), cd},
             {QStringLiteral("n"), QString::fromLatin1(natureza)},
             {QStringLiteral("doc"), QString::fromLatin1(documento)},
             {QStringLiteral("v"), QString::fromLatin1(valor)},
             {QStringLiteral("obs"), obs ? QVariant(QString::fromUtf8(obs)) : QVariant(QMetaType(QMetaType::QString))}});
}

// A movement written straight to the table.
void Movimento(int cd, const char *natureza, const char *valor, const QString &extra = {})
{
    // The key is bound once and used twice: movement 7 gets document 'CH7'. Bank 001 and account
    // 1001 come from initTestCase. The issue date (10th) and the due date (12th) differ on
    // purpose-visible days, so a check can tell which of the two a screen or a print has used.
    Executa(QStringLiteral("INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, CdBanco, NrConta, DtEmissao,"
                           " DtVencimento, VlMovimento, InNatureza, CdFilial)"
                           " VALUES (:cd, 'CH' || :cd, '001', '1001', '2026-03-10', '2026-03-12', :v, :n, '01')"),
            {{QStringLiteral("cd"), cd}, {QStringLiteral("v"), QString::fromLatin1(valor)},
             {QStringLiteral("n"), QString::fromLatin1(natureza)}});
    // The extra text is a piece of a SET clause joined to the statement as it stands, so it must
    // be valid SQL with its own quotes. Since it runs as a second statement, it can replace
    // columns that the insert has just filled, such as CdFilial or NrConta.
    if (!extra.isEmpty())
        Executa(QStringLiteral("UPDATE MovtoFinanceiro SET ") + extra + QStringLiteral(" WHERE CdMovtoFinanceiro = :cd"),
                {{QStringLiteral("cd"), cd}});
}

QVariant V(const QString &sql) { return ValorUnico(sql); }
Moeda Valor(const QString &sql) { return Moeda::DeVariant(ValorUnico(sql)); }
QString Auditoria()
{
    // Rows are joined in the order they were written, for example "MovtoFinanceiro/1/E" after
    // movement 1 is deleted. On an empty table string_agg gives NULL, which becomes an empty
    // string, so comparing with QString() checks that no audit row exists.
    return ValorUnico(QStringLiteral("SELECT string_agg(DsTabela || '/' || DsChave || '/' || InOperacao, ',' ORDER BY"
                                     " CdAuditoria) FROM LogAuditoria"))
        .toString();
}

// The keys of the listed movements, in the grid's order.
QList<int> Chaves(TBrwMovimentoFinanceiro &b)
{
    // The order of the keys is kept because ListaFiltros compares it too, not just which rows are
    // listed. ContaAgora comes before the first rowCount, so the loop runs on the count that
    // follows it.
    b.vwMovimentoFinanceiro->ContaAgora();
    QList<int> r;
    for (int l = 0; l < b.vwMovimentoFinanceiro->rowCount(); ++l)
        r << b.vwMovimentoFinanceiro->Valor(l, QStringLiteral("CdMovtoFinanceiro")).toInt();
    return r;
}

// The space key on the focused button selects it as a user would, so the window's own reactions
// run, which is what the filter tests depend on. The QVERIFY returns from this helper only: a
// failure is recorded, but the calling handler goes on.
void Marca(QRadioButton *r)
{
    r->setFocus(Qt::TabFocusReason);
    QTest::keyClick(r, Qt::Key_Space);
    QVERIFY(r->isChecked());
}
} // namespace

// Each test registers handlers in m_r->Janelas under a window's class name, then opens the window
// through m_r->Roda; the handler works the window while it is open. m_r->Mensagens collects the
// messages and questions shown and m_r->Resposta is the answer given to questions. A failed check
// inside a handler leaves that handler only, so several tests copy values out and compare them
// after Roda returns.
class TestMovimentoFinanceiro : public TTesteCadastros {
    Q_OBJECT
    std::unique_ptr<TDMMovimentoFinanceiro> m_dm;

private slots:
    void initTestCase()
    {
        Inicia(QStringLiteral("movfin"), [] {
            RegistraTitulos();
            RegistraMovimentoFinanceiro();
        });
        // Later expectations lean on these rows. Branch 02 has neither CNPJ nor city. Accounts
        // 1001 and 2002 belong to different banks, so choosing a bank narrows the picker. Account
        // 9009 has type 3 and must not be offered: that is why the list's account box holds three
        // entries, "[Todas]" and two accounts.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (9901, 'Campinas', 'SP');"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade) VALUES (1, 'Cliente Um Ltda', 'Um', 9901);"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma Um SA', 'Firma');"
            "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('001', 'Banco do Brasil'), ('237', 'Bradesco');"
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo, CdCnpj, CdCidade) VALUES"
            " ('01', 'Matriz', 0, '11222333000181', 9901), ('02', 'Loja', 0, NULL, NULL);"
            "INSERT INTO Contas (NrConta, DsConta, CdBanco, NrAgencia, InTipoConta, InStatus) VALUES"
            " ('1001', 'Movimento', '001', '0123', 0, 1), ('2002', 'Cobranca', '237', '0456', 0, 1),"
            " ('9009', 'Outras', '001', '0123', 3, 1);"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1.01', 'Vendas', 'C', 'A');"));
    }
    void cleanupTestCase()
    {
        // The data module goes before Termina, so it is no longer alive when the base class ends
        // what Inicia began.
        m_dm.reset();
        Termina();
    }
    void init()
    {
        m_r->Limpa();
        // Settlements go first because they carry the keys of both titles and movements.
        // LogAuditoria is emptied last, so rows that the earlier deletions may write there go as
        // well and each test starts with no audit text.
        ExecutaVarios(QStringLiteral("DELETE FROM Baixas; DELETE FROM Titulos; DELETE FROM MovtoFinanceiro;"
                                     " DELETE FROM LogAuditoria;"));
        // A fresh module for every test keeps the current key, the default nature and the filters
        // of one test out of the next. The global pointer must follow it, because windows opened
        // by name, as in SomenteConsulta, are not handed a module by the test.
        m_dm = std::make_unique<TDMMovimentoFinanceiro>();
        DMMovimentoFinanceiro = m_dm.get();
        // Login and DMParametros outlive the tests, and some tests tie the user to a branch. The
        // values are put back here, not at the end of those tests, because a failed check returns
        // before any line that follows it.
        Login->CdFilial.clear();
        Login->InContraSenha = 0;
        Login->InAdministrador = true;
        DMParametros->CdFilialPadrao = QStringLiteral("01");
        // An account remembered from an earlier run would narrow the list before a test had chosen
        // anything. ListaFiltros writes its own value under this key.
        QSettings().remove(QStringLiteral("BrwMovimentoFinanceiro.NrConta"));
    }
    void cleanup() { m_dm.reset(); }

    // ---------------------------------------------------------------------
    // The module's rules.

    void RegrasDoMovimento()
    {
        // One query object serves both halves of the test: AbreMovimento(0) followed by Append
        // starts a new record each time, and the defaults are read from the record before anything
        // is posted.
        TQuery &m = *m_dm->TabMovimentoFinanceiro;
        // A new movement: the user's branch before the default one, the
        // browse's nature, today.
        Login->CdFilial = QStringLiteral("02");
        // Both defaults are given values other than the fallbacks, "S" instead of "E" and branch
        // 02 instead of 01, so the comparisons below cannot pass by way of the fallback.
        m_dm->NaturezaPadrao = QStringLiteral("S");
        m_dm->AbreMovimento(0);
        m.Append();
        QCOMPARE(m.FieldByName(QStringLiteral("CdFilial")).AsString(), QStringLiteral("02"));
        QCOMPARE(m.FieldByName(QStringLiteral("InNatureza")).AsString(), QStringLiteral("S"));
        QCOMPARE(m.FieldByName(QStringLiteral("DtEmissao")).AsDate(), QDate::currentDate());
        QCOMPARE(m.FieldByName(QStringLiteral("DtVencimento")).AsDate(), QDate::currentDate());
        // The key shown on a new record is provisional. The table is empty, so 1 is proposed; once
        // another row has taken 1, the post stores 2 and leaves it in CdMovtoAtual. Code that
        // needs the key must read it after Post.
        const int mostrado = m.FieldByName(QStringLiteral("CdMovtoFinanceiro")).AsInteger();
        QCOMPARE(mostrado, 1);
        // Another workstation saves meanwhile: this one takes the next key.
        Movimento(1, "E", "10");
        // Three decimals are given so that the stored amount shows the rounding to cents: 12.345
        // becomes 12.35.
        m.FieldByName(QStringLiteral("VlMovimento")) = QStringLiteral("12.345");
        // Four optional fields are left blank in different ways: two spaces, an empty string, one
        // space and three spaces. All must be stored as NULL, and the single COUNT below is 1 only
        // if the four columns are NULL in the same row.
        m.FieldByName(QStringLiteral("CdBanco")) = QStringLiteral("  ");
        m.FieldByName(QStringLiteral("NrConta")) = QString();
        m.FieldByName(QStringLiteral("DsObservacoes")) = QStringLiteral(" ");
        m.FieldByName(QStringLiteral("CdClasse")) = QStringLiteral("   ");
        m.Post();
        QCOMPARE(m_dm->CdMovtoAtual, 2);
        QCOMPARE(Valor(QStringLiteral("SELECT VlMovimento FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = 2")), M("12.35"));
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = 2 AND CdBanco IS NULL"
                                  " AND NrConta IS NULL AND DsObservacoes IS NULL AND CdClasse IS NULL")).toInt(), 1);
        // Without the user's branch the default one; without a nature "E".
        Login->CdFilial.clear();
        m_dm->NaturezaPadrao.clear();
        m_dm->AbreMovimento(0);
        m.Append();
        QCOMPARE(m.FieldByName(QStringLiteral("CdFilial")).AsString(), QStringLiteral("01"));
        QCOMPARE(m.FieldByName(QStringLiteral("InNatureza")).AsString(), QStringLiteral("E"));
        // The second record was opened only to read its defaults, so it is dropped without being
        // posted.
        m.Cancel();
    }

    // ---------------------------------------------------------------------
    // A new movement settles two titles: one typed by document, one picked
    // (its document is shared, so typing it is refused).

    void MovimentoBaixaDoisTitulos()
    {
        // NF501 belongs to one title and can be found by typing it. NF502 belongs to two, 502 and
        // 503, so typing it cannot decide between them. Only 501 and 503 have observations, and
        // those are the two that end up settled.
        Titulo(501, "D", "NF501", "300", "Aluguel de março");
        Titulo(502, "D", "NF502", "80");
        Titulo(503, "D", "NF502", "45", "Frete");
        Escolhas::Registra(QStringLiteral("TBrwTitulos"), [](QWidget *, const QVariantList &args) {
            // The picker lists the payables for money out.
            return args.value(0).toString() == QLatin1String("D") ? QVariant(503) : QVariant();
        });
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        // The counter tells the two openings of the settlement window apart, since one handler
        // serves both: the first types a document, the second needs the picker.
        int baixas = 0;
        m_r->Janelas[QStringLiteral("TCadBaixaMovtoFinanceiro")] = [&](QDialog &d) {
            auto &b = static_cast<TCadBaixaMovtoFinanceiro &>(d);
            ++baixas;
            if (baixas == 1) {
                Digita(b.EditTitulo, QStringLiteral("NF501"));
                QCOMPARE(b.EditDescricao->text(), QStringLiteral("NF501 - Firma Um SA"));
                // Finding the title proposes its whole balance, 300, both as the amount settled
                // and as the total.
                QCOMPARE(m_dm->TabBaixasTitulos->FieldByName(QStringLiteral("VlBaixado")).AsMoeda(), M("300"));
                QCOMPARE(m_dm->TabBaixasTitulos->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("300"));
                // 350 is above the balance of 300, so OK must leave the window open with the focus
                // back on the amount. The message this gives is compared after the windows close.
                Digita(b.EditVlBaixado, QStringLiteral("350"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
                QVERIFY(b.EditVlBaixado->hasFocus());
                Digita(b.EditVlBaixado, QStringLiteral("200"));
                Digita(b.EditVlAcrescimo, QStringLiteral("10"));
                Digita(b.EditVlDesconto, QStringLiteral("5"));
                // The total is the amount settled plus the surcharge less the discount: 200 + 10 -
                // 5 = 205. Only the 200 comes off the title's balance, which is why 100 is left at
                // the end.
                QCOMPARE(m_dm->TabBaixasTitulos->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("205"));
                Captura(b, QStringLiteral("cadbaixamovto"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
            } else {
                // Two titles share this document, so the field keeps the focus and the description
                // stays empty instead of showing either of them. F2 then fills the window from the
                // title chosen in the picker.
                Digita(b.EditTitulo, QStringLiteral("NF502"));
                QVERIFY(b.EditTitulo->hasFocus());
                QCOMPARE(b.EditDescricao->text(), QString());
                QTest::keyClick(b.EditTitulo, Qt::Key_F2);
                QCOMPARE(b.EditDescricao->text(), QStringLiteral("NF502 - Firma Um SA"));
                QCOMPARE(m_dm->TabBaixasTitulos->FieldByName(QStringLiteral("VlBaixado")).AsMoeda(), M("45"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
            }
        };
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            QVERIFY(cad.cbNatureza->hasFocus());
            QTest::keyClick(cad.cbNatureza, Qt::Key_Down);
            QCOMPARE(cad.lbLadoNatureza->text(), QStringLiteral("(Pagamento)"));
            QTest::keyClick(cad.cbNatureza, Qt::Key_Return);
            Digita(cad.Controle(QStringLiteral("CdBanco")), QStringLiteral("001"));
            Digita(cad.Controle(QStringLiteral("NrConta")), QStringLiteral("1001"));
            Digita(cad.Controle(QStringLiteral("NrDocumento")), QStringLiteral("CH-77"));
            // The typed 1 is there to be replaced. Once titles are settled, the movement takes the
            // sum of their totals, 205 + 45 = 250, whatever the clerk had entered.
            Digita(cad.Controle(QStringLiteral("VlMovimento")), QStringLiteral("1"));
            QTest::mouseClick(cad.btnIncluirBaixa, Qt::LeftButton);
            QTest::mouseClick(cad.btnIncluirBaixa, Qt::LeftButton);
            QCOMPARE(cad.gbBaixas->title(), QStringLiteral("  Títulos Baixados por este Movimento (2)"));
            QCOMPARE(m_dm->TabMovimentoFinanceiro->FieldByName(QStringLiteral("VlMovimento")).AsMoeda(), M("250"));
            // The observations are built from those of the settled titles, in the order they were
            // added, joined by commas after "Ref.: ".
            QCOMPARE(m_dm->TabMovimentoFinanceiro->FieldByName(QStringLiteral("DsObservacoes")).AsString(),
                     QStringLiteral("Ref.: Aluguel de março, Frete"));
            Captura(cad, QStringLiteral("cadmovimento"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return cad.NovoMovimento(); }), int(QDialog::Accepted));
        Escolhas::Registra(QStringLiteral("TBrwTitulos"), {});
        // The exact list also shows what was not asked: OK on a movement with settlements raises
        // no question about saving without one.
        QCOMPARE(m_r->Mensagens,
                 (QStringList{QStringLiteral("O Valor Baixado é maior que o Saldo do Título !"),
                              QStringLiteral("Vários registros foram encontrados com o número de Documento\n\"NF502\", "
                                             "selecione através do livrinho/consulta de títulos !")}));
        const int cd = m_dm->CdMovtoAtual;
        QCOMPARE(cd, 1);
        QCOMPARE(Valor(QStringLiteral("SELECT VlMovimento FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = 1")), M("250"));
        QCOMPARE(V(QStringLiteral("SELECT InNatureza || '/' || NrDocumento || '/' || NrConta FROM MovtoFinanceiro")).toString(),
                 QStringLiteral("S/CH-77/1001"));
        // Balances after the save: title 501 keeps 300 - 200 = 100, title 503 is down to 45 - 45 =
        // 0, and title 502, which only shares the document number, keeps its 80.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 501")), M("100"));
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 503")), M("0"));
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 502")), M("80"));
        // CdBaixa counts within each title, so both settlements are number 1. Bank and account
        // were typed in the movement, not in the settlement window, and must still reach both
        // rows.
        QCOMPARE(V(QStringLiteral("SELECT string_agg(CdTitulo || ':' || CdBaixa || ':' || CdBanco || ':' || NrConta, ','"
                                  " ORDER BY CdTitulo) FROM Baixas WHERE CdMovtoFinanceiro = 1")).toString(),
                 QStringLiteral("501:1:001:1001,503:1:001:1001"));

        // Deleting the movement from the list's window removes its
        // settlements and gives the balances back, with its audit row.
        m_r->Mensagens.clear();
        // A second window object does the deletion, so nothing held by the first can help it.
        // ExcluiMovimento works on the module's CdMovtoAtual, which has to be set before the call.
        TCadMovimentoFinanceiro outro(nullptr, m_dm.get());
        m_dm->CdMovtoAtual = cd;
        outro.ExcluiMovimento();
        QCOMPARE(m_r->Mensagens, QStringList{MsgConfirmaExclusao});
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt(), 0);
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM Baixas")).toInt(), 0);
        // With the settlements gone every title is fully open again: 300 + 80 + 45 = 425.
        QCOMPARE(Valor(QStringLiteral("SELECT SUM(VlSaldo) FROM Titulos")), M("425"));
        QCOMPARE(Auditoria(), QStringLiteral("MovtoFinanceiro/1/E"));
    }

    // Cancelling a new movement: after a settlement, Yes deletes it through
    // the procedure and No keeps it; before any, nothing is written.
    void CancelaNovoMovimento_data()
    {
        // The first two columns are inputs, whether a settlement is made and the answer to the
        // question; the other three are the state expected afterwards. A balance of 300 means the
        // title is open again or was never touched, and 0 means its settlement was kept.
        QTest::addColumn<bool>("baixa");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<int>("movimentos");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("auditoria");
        QTest::newRow("baixa, sim") << true << true << 0 << "300" << "MovtoFinanceiro/1/E";
        // Answering No after a settlement keeps the movement that the settlement window had
        // already caused to be written, so one movement remains, the title stays paid and there is
        // no audit row.
        QTest::newRow("baixa, não") << true << false << 1 << "0" << "";
        QTest::newRow("sem baixa, sim") << false << true << 0 << "300" << "";
    }
    void CancelaNovoMovimento()
    {
        QFETCH(bool, baixa);
        QFETCH(bool, resposta);
        Titulo(601, "C", "NF601", "300");
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        // The amount is left as proposed, so the settlement takes the title's whole 300. This
        // handler does not run in the row without a settlement.
        m_r->Janelas[QStringLiteral("TCadBaixaMovtoFinanceiro")] = [&](QDialog &d) {
            auto &b = static_cast<TCadBaixaMovtoFinanceiro &>(d);
            Digita(b.EditTitulo, QStringLiteral("NF601"));
            QTest::mouseClick(b.btnOK, Qt::LeftButton);
        };
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            if (baixa)
                QTest::mouseClick(cad.btnIncluirBaixa, Qt::LeftButton);
            // The answer is changed just around the Escape, so it applies to the cancel question
            // alone, and Yes is put back for whatever follows.
            m_r->Resposta = resposta;
            QTest::keyClick(cad.cbNatureza, Qt::Key_Escape);
            m_r->Resposta = true;
        };
        // The window ends as Rejected with either answer, and the question is asked once even when
        // nothing was settled. The answer shows only in the database.
        QCOMPARE(m_r->Roda([&] { return cad.NovoMovimento(); }), int(QDialog::Rejected));
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Deseja realmente cancelar as alterações ?")});
        QTEST(V(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt(), "movimentos");
        QFETCH(QString, saldo);
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos")), M(qPrintable(saldo)));
        QTEST(Auditoria(), "auditoria");
    }

    // A failing deletion (a trigger refuses it) changes nothing: the
    // movement, its settlements and the balances stay; no audit row.
    void FalhaNaExclusao()
    {
        Titulo(701, "C", "NF701", "100");
        Movimento(7, "E", "60");
        // The settlement is inserted directly, and the server takes it off the title's balance:
        // 100 - 60 = 40. That 40 is what must still be there after the failed deletion.
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, CdMovtoFinanceiro)"
                               " VALUES (701, 1, '2026-03-10', 60, 7)"));
        // The exception is raised when the procedure reaches the movement's row. Anything it has
        // already done to the settlements and balances has to be undone with it, and that is what
        // the counts below check.
        ExecutaVarios(QStringLiteral(
            "CREATE FUNCTION fnRecusaTeste() RETURNS TRIGGER LANGUAGE plpgsql AS"
            " $$ BEGIN RAISE EXCEPTION 'recusado pelo teste'; END $$;"
            "CREATE TRIGGER tRecusaTeste BEFORE DELETE ON MovtoFinanceiro FOR EACH ROW EXECUTE FUNCTION fnRecusaTeste();"));
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        m_dm->CdMovtoAtual = 7;
        cad.ExcluiMovimento();
        // The trigger is dropped before the first comparison. A failed QCOMPARE returns at once,
        // and a trigger left behind would make the DELETE in init() fail for the tests that
        // follow.
        ExecutaVarios(QStringLiteral("DROP TRIGGER tRecusaTeste ON MovtoFinanceiro; DROP FUNCTION fnRecusaTeste();"));
        // The first message is the usual request to confirm and the second reports the failure,
        // with the server's own text after the first line.
        QCOMPARE(m_r->Mensagens.size(), 2);
        QVERIFY2(m_r->Mensagens.at(1).startsWith(QStringLiteral("Não foi possível excluir o movimento !\n")), qPrintable(m_r->Mensagens.at(1)));
        QVERIFY(m_r->Mensagens.at(1).contains(QStringLiteral("recusado pelo teste")));
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt(), 1);
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM Baixas")).toInt(), 1);
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos")), M("40"));
        QCOMPARE(Auditoria(), QString());
    }

    // Changing a settlement: it may grow by the title's remaining balance;
    // interest alone shows the total the save stores; the settlement keeps the date the
    // movement had when it was made.
    void AlteraBaixa()
    {
        // Title 801 of 300 with 200 already settled leaves a balance of 100, the figure the
        // settlement window must start from.
        Titulo(801, "C", "NF801", "300");
        Movimento(8, "E", "200");
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlBaixa, CdMovtoFinanceiro)"
                               " VALUES (801, 1, '2026-03-10', 200, 200, 8)"));
        m_dm->CdMovtoAtual = 8;
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        int passo = 0;
        m_r->Janelas[QStringLiteral("TCadBaixaMovtoFinanceiro")] = [&](QDialog &d) {
            auto &b = static_cast<TCadBaixaMovtoFinanceiro &>(d);
            ++passo;
            QCOMPARE(b.EditTitulo->text(), QStringLiteral("NF801"));
            QCOMPARE(b.VlSaldoTitulo, M("100"));
            if (passo == 1) {
                // The surcharge is typed first and alone, so the total has to be worked out again
                // without a change to the amount: 200 + 7 = 207.
                Digita(b.EditVlAcrescimo, QStringLiteral("7"));
                QCOMPARE(m_dm->TabBaixasTitulos->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("207"));
                // The limit when changing a settlement is its own amount plus the title's balance,
                // 200 + 100 = 300. One cent more is refused, and exactly 300 is accepted with the
                // surcharge kept, for a total of 307.
                Digita(b.EditVlBaixado, QStringLiteral("300,01"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
                QVERIFY(b.EditVlBaixado->hasFocus());
                Digita(b.EditVlBaixado, QStringLiteral("300"));
                QCOMPARE(m_dm->TabBaixasTitulos->FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("307"));
                QTest::mouseClick(b.btnOK, Qt::LeftButton);
            } else {
                QTest::keyClick(b.EditTitulo, Qt::Key_Escape);
            }
        };
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            QCOMPARE(cad.cbNatureza->currentText(), QStringLiteral("Entrada"));
            QCOMPARE(cad.lbLadoNatureza->text(), QStringLiteral("(Recebimento)"));
            // The change applies to the grid's current row, so a row has to be made current before
            // the button is clicked.
            cad.grdBaixas->setCurrentIndex(cad.vwBaixas->index(0, 0));
            QTest::mouseClick(cad.btnAlterarBaixa, Qt::LeftButton);
            QCOMPARE(m_dm->TabMovimentoFinanceiro->FieldByName(QStringLiteral("VlMovimento")).AsMoeda(), M("307"));
            // The payment date changes; the settlement keeps its own.
            Digita(cad.Controle(QStringLiteral("DtEmissao")), QStringLiteral("20/03/2026"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return cad.AlteraMovimento(false); }), int(QDialog::Accepted));
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("O Valor Baixado é maior que o Saldo do Título !")});
        // The balance reaches zero because 300 was settled. The 7 of surcharge counts in the
        // movement's 307 but not against the title.
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos")), M("0"));
        QCOMPARE(Valor(QStringLiteral("SELECT VlMovimento FROM MovtoFinanceiro")), M("307"));
        QCOMPARE(V(QStringLiteral("SELECT DtEmissao FROM MovtoFinanceiro")).toDate(), QDate(2026, 3, 20));
        QCOMPARE(V(QStringLiteral("SELECT DtBaixa FROM Baixas")).toDate(), QDate(2026, 3, 10));
    }

    // "&Cancela" on an existing movement puts it and its settlements back as
    // they were, whatever was changed, deleted or added in the window:
    // movement 9 of 600,00 settles 400,00 of title 901 (500,00) and 200,00
    // of title 902 (200,00); title 903 (50,00) is open.
    void CancelaDesfazBaixas_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("naJanela");  // the movement's amount shown before "&Cancela"
        // The movement follows the sum of its settlements. Changing 400 to 300 gives 300 + 200 =
        // 500, deleting the 400 leaves 200, and adding title 903 gives 600 + 50 = 650.
        QTest::newRow("alterada") << "alterar" << "500";
        QTest::newRow("excluida") << "excluir" << "200";
        QTest::newRow("incluida") << "incluir" << "650";
    }
    void CancelaDesfazBaixas()
    {
        QFETCH(QString, acao);
        QFETCH(QString, naJanela);
        Titulo(901, "C", "NF901", "500");
        Titulo(902, "C", "NF902", "200");
        Titulo(903, "C", "NF903", "50");
        Movimento(9, "E", "600");
        // VlBaixa is not given here, yet the snapshot below shows it equal to VlBaixado, so the
        // server fills it. The cheque number is included to show that a settlement comes back with
        // its other columns too, not just its amount.
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, NrCheque, CdMovtoFinanceiro)"
                               " VALUES (901, 1, '2026-03-10', 400, 'CH9', 9), (902, 1, '2026-03-10', 200, 'CH9', 9)"));
        // One string holds the movement's amount, the settlements and the title balances, so a
        // single comparison covers everything a cancel has to restore. The casts to two decimals
        // and the ORDER BY clauses keep equal states equal as text.
        const auto estado = [] {
            return V(QStringLiteral("SELECT (SELECT VlMovimento::numeric(10,2) FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = 9)"
                                    " || ' ' || (SELECT string_agg(CdTitulo || '/' || CdBaixa || ':' || VlBaixado::numeric(10,2)"
                                    " || '/' || VlBaixa::numeric(10,2) || '/' || NrCheque, ' ' ORDER BY CdTitulo, CdBaixa) FROM Baixas)"
                                    " || ' ' || (SELECT string_agg(CdTitulo || '=' || VlSaldo::numeric(10,2), ' ' ORDER BY CdTitulo)"
                                    " FROM Titulos)"))
                .toString();
        };
        const QString antes = estado();
        // Checking the starting state in full makes sure that the final comparison is with the
        // intended figures: 500 - 400 = 100 open on title 901, nothing on 902 and 50 on 903.
        QCOMPARE(antes, QStringLiteral("600.00 901/1:400.00/400.00/CH9 902/1:200.00/200.00/CH9 901=100.00 902=0.00 903=50.00"));
        m_dm->CdMovtoAtual = 9;
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadBaixaMovtoFinanceiro")] = [&](QDialog &d) {
            auto &b = static_cast<TCadBaixaMovtoFinanceiro &>(d);
            // The settlement window opens only for a change or an addition. An addition accepts
            // the proposed 50 of title 903; a change brings the 400 of title 901 down to 300.
            if (acao == QLatin1String("incluir"))
                Digita(b.EditTitulo, QStringLiteral("NF903"));
            else
                Digita(b.EditVlBaixado, QStringLiteral("300"));
            QTest::mouseClick(b.btnOK, Qt::LeftButton);
        };
        QString mostrado, depoisNaBase;
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            // Row 0 is the settlement of title 901, the one that the expected amounts of the
            // change and deletion cases are based on.
            cad.grdBaixas->setCurrentIndex(cad.vwBaixas->index(0, 0));
            if (acao == QLatin1String("alterar"))
                QTest::mouseClick(cad.btnAlterarBaixa, Qt::LeftButton);
            else if (acao == QLatin1String("excluir"))
                QTest::mouseClick(cad.btnExcluirBaixa, Qt::LeftButton);
            else
                QTest::mouseClick(cad.btnIncluirBaixa, Qt::LeftButton);
            mostrado = m_dm->TabMovimentoFinanceiro->FieldByName(QStringLiteral("VlMovimento")).AsMoeda().ParaTexto();
            // The database is read while the movement's window is still open. Settlements are
            // written as they are made, not on OK, so cancelling has to reverse stored rows and
            // cannot simply forget what is on the screen.
            depoisNaBase = estado();
            Captura(cad, QStringLiteral("cancela_") + acao);
            QTest::keyClick(cad.cbNatureza, Qt::Key_Escape);
        };
        QCOMPARE(m_r->Roda([&] { return cad.AlteraMovimento(false); }), int(QDialog::Rejected));
        QCOMPARE(mostrado, naJanela);
        QVERIFY(depoisNaBase != antes);  // the window had written the change
        QCOMPARE(estado(), antes);
        // Cancelling an existing movement asks nothing, unlike cancelling a new one. The only
        // question comes from deleting a settlement.
        const QStringList esperadas = acao == QLatin1String("excluir") ? QStringList{QStringLiteral("Deseja realmente excluir ?")}
                                                                        : QStringList{};
        QCOMPARE(m_r->Mensagens, esperadas);
    }

    // A settlement of a movement with an amount below zero is refused by
    // its window, with the focus on the amount; nothing is stored.
    void BaixaNegativaDoMovimento()
    {
        Titulo(904, "C", "NF904", "100");
        Movimento(10, "E", "100");
        m_dm->CdMovtoAtual = 10;
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadBaixaMovtoFinanceiro")] = [&](QDialog &d) {
            auto &b = static_cast<TCadBaixaMovtoFinanceiro &>(d);
            // Typing the document fills in the title and its balance first, so the negative amount
            // is the only thing left for OK to refuse.
            Digita(b.EditTitulo, QStringLiteral("NF904"));
            Digita(b.EditVlBaixado, QStringLiteral("-100"));
            QTest::mouseClick(b.btnOK, Qt::LeftButton);
            QVERIFY(b.isVisible());
            QVERIFY(b.EditVlBaixado->hasFocus());
            // The refused settlement window is still open, so it has to be closed from here or the
            // movement's window would not get control back.
            QTest::keyClick(b.EditVlBaixado, Qt::Key_Escape);
        };
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            QTest::mouseClick(cad.btnIncluirBaixa, Qt::LeftButton);
            QTest::keyClick(cad.cbNatureza, Qt::Key_Escape);
        };
        m_r->Roda([&] { return cad.AlteraMovimento(false); });
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("O valor de Valor não pode ser negativo !")});
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM Baixas")).toInt(), 0);
        QCOMPARE(Valor(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = 904")), M("100"));
    }

    // "&OK": a nature is required; without settlements the clerk confirms
    // and an amount is required; a settled movement takes their total.
    void ChecagensOK()
    {
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            // No nature is chosen, which is what the first OK must refuse. The Down key then picks
            // the first entry, stored as "E".
            cad.cbNatureza->setCurrentIndex(-1);
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            QTest::keyClick(cad.cbNatureza, Qt::Key_Down);
            // The amount 0,01 still counts as not informed. Answering No stops at the question;
            // answering Yes lets the save go on to the check of the amount, which refuses it and
            // takes the focus there.
            Digita(cad.Controle(QStringLiteral("VlMovimento")), QStringLiteral("0,01"));
            m_r->Resposta = false;
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            m_r->Resposta = true;
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            QVERIFY(cad.Controle(QStringLiteral("VlMovimento"))->hasFocus());
            Digita(cad.Controle(QStringLiteral("VlMovimento")), QStringLiteral("15.5"));
            // Branch 77 does not exist and is reported when the field is left, before OK. The
            // class is then typed with a comma, "1,01", and must be stored as "1.01".
            Digita(cad.Controle(QStringLiteral("CdFilial")), QStringLiteral("77"));
            Digita(cad.Controle(QStringLiteral("CdFilial")), QStringLiteral("02"));
            Digita(cad.Controle(QStringLiteral("CdClasse")), QStringLiteral("1,01"));
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return cad.NovoMovimento(); }), int(QDialog::Accepted));
        const QString semBaixa = QStringLiteral("Este lançamento não está baixando nenhum título do Contas a Pagar ou Receber.\n"
                                                "Confirma gravação sem baixa de título ?");
        // The order of the messages is the order of the checks: the nature, then the question
        // about settlements, then the amount. The question comes up on every OK that gets past the
        // nature, three times here.
        QCOMPARE(m_r->Mensagens, (QStringList{QStringLiteral("Escolha a Natureza do Movimento !"), semBaixa, semBaixa,
                                              QStringLiteral("Valor do Movimento não informado(a) !"),
                                              QStringLiteral("Filial não cadastrado(a) !"), semBaixa}));
        QCOMPARE(V(QStringLiteral("SELECT InNatureza || '/' || VlMovimento::numeric(10,2) || '/' || CdFilial || '/' || CdClasse"
                                  " FROM MovtoFinanceiro")).toString(),
                 QStringLiteral("E/15.50/02/1.01"));
    }

    // Opened from a title's settlement list: shown, only closed.
    void SomenteConsulta()
    {
        Titulo(901, "C", "NF901", "50");
        Movimento(9, "E", "50");
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, CdMovtoFinanceiro)"
                               " VALUES (901, 1, '2026-03-10', 50, 9)"));
        // If the window did not open, none of the checks inside the handler would run and the test
        // would pass for nothing. This flag rules that out.
        bool visto = false;
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &d) {
            auto &c = static_cast<TCadMovimentoFinanceiro &>(d);
            visto = true;
            // isVisibleTo tells whether the button itself was hidden, whatever the state of the
            // window around it.
            QVERIFY(!c.btnOK->isVisibleTo(&c));
            QCOMPARE(c.btnCancela->text(), QStringLiteral("Fechar"));
            QVERIFY(!c.btnIncluirBaixa->isEnabled());
            QVERIFY(!c.tsGerais->isEnabled());
            QCOMPARE(c.vwBaixas->rowCount(), 1);
            QTest::keyClick(&c, Qt::Key_Escape);
        };
        // The movement's key travels in the argument list, and no window object is built here, so
        // the handler casts the dialog it is given.
        m_r->Roda([&] { return JanelasMenu::Abre(QStringLiteral("TCadMovimentoFinanceiro.Consultar"), nullptr, {9}); });
        QVERIFY(visto);
        // Opened for change by name (the cash flow's documents): saved with OK.
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &d) {
            auto &c = static_cast<TCadMovimentoFinanceiro &>(d);
            QVERIFY(c.btnOK->isVisibleTo(&c));
            Digita(c.Controle(QStringLiteral("DsFavorecido")), QStringLiteral("Cliente Um"));
            QTest::mouseClick(c.btnOK, Qt::LeftButton);
        };
        QCOMPARE(m_r->Roda([&] { return JanelasMenu::Abre(QStringLiteral("TCadMovimentoFinanceiro.Alterar"), nullptr, {9}); }),
                 int(QDialog::Accepted));
        QCOMPARE(V(QStringLiteral("SELECT DsFavorecido FROM MovtoFinanceiro")).toString(), QStringLiteral("Cliente Um"));
        // Saving by name changes the row in place: there is still one movement, and the change
        // leaves no audit row.
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt(), 1);
        QCOMPARE(Auditoria(), QString());
    }

    // Levels 2 and 3 only read: the window saves nothing, the list offers
    // no reconciliation, and the module and the server refuse.
    void NivelConsulta()
    {
        Movimento(61, "E", "10");
        // The movement is inserted before the user's level is lowered, because the server refuses
        // writes from then on. The object stays alive to the end of the test, so every step below
        // runs as a read-only user.
        TUsuarioConsulta consulta(*Login, 3);
        TCadMovimentoFinanceiro cad(nullptr, m_dm.get());
        m_dm->CdMovtoAtual = 61;
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &) {
            QVERIFY(!cad.btnOK->isEnabled());
            QVERIFY(!cad.btnIncluirBaixa->isEnabled());
            QTest::keyClick(cad.cbNatureza, Qt::Key_Escape);
        };
        m_r->Roda([&] { return cad.AlteraMovimento(false); });
        TBrwMovimentoFinanceiro brw(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &) {
            brw.DBGrid1->VaiParaLinha(0);
            // Movement 61 is not reconciled, so for another user this command would be enabled, as
            // the Conciliacao test shows. Only the user's level can be turning it off.
            brw.LinhaMudou();
            QVERIFY(!brw.Conciliar1->isEnabled());
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        // The refusal is checked at three depths, since a disabled button protects only the
        // screen: the window's method, the module's method and a plain DELETE sent to the server.
        // Each must throw EErro.
        QVERIFY_THROWS_EXCEPTION(EErro, cad.ConciliaMovimento(true, QDate(2026, 3, 20)));
        QVERIFY_THROWS_EXCEPTION(EErro, m_dm->ExcluirMovimento(61));
        QVERIFY_THROWS_EXCEPTION(EErro, Executa(QStringLiteral("DELETE FROM MovtoFinanceiro")));
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
        QCOMPARE(V(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro WHERE DtConciliacao IS NULL")).toInt(), 1);
    }

    // ---------------------------------------------------------------------
    // The list.

    void ListaFiltros()
    {
        // The three movements differ in the columns that the filters use. Movement 11 is money in,
        // reconciled, on account 1001; 12 is money out on account 2002; 13 is money out on 1001,
        // of another branch and due earlier.
        Movimento(11, "E", "10", QStringLiteral("DtConciliacao = '2026-03-15'"));
        Movimento(12, "S", "20", QStringLiteral("NrConta = '2002', CdBanco = '237'"));
        Movimento(13, "S", "30", QStringLiteral("CdFilial = '02', DtVencimento = '2026-03-01'"));
        {
            QSettings s;
            // The settings object lives in its own block, so it is gone before the list is built.
            // Account 4444 does not exist in Contas.
            s.setValue(QStringLiteral("BrwMovimentoFinanceiro.NrConta"), QStringLiteral("4444"));
        }
        TBrwMovimentoFinanceiro brw(nullptr, m_dm.get());
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &) {
            // The remembered account no longer exists: all accounts.
            QCOMPARE(brw.cbContas->currentText(), QStringLiteral("[Todas]"));
            QCOMPARE(brw.cbContas->count(), 3);
            // Movement 13 comes first because it is due on the 1st, while 11 and 12 are both due
            // on the 12th.
            QCOMPARE(Chaves(brw), (QList<int>{13, 11, 12}));
            Marca(brw.rbSaidas);
            QCOMPARE(Chaves(brw), (QList<int>{13, 12}));
            // The nature chosen as a filter also becomes the default for new movements, which is
            // what IncluirPelaLista relies on.
            QCOMPARE(m_dm->NaturezaPadrao, QStringLiteral("S"));
            // The filters add up, so the nature goes back to all before reconciliation is tested.
            // Otherwise movement 11, which is money in, could not appear under the reconciled
            // ones.
            Marca(brw.rbNaturezaTodos);
            Marca(brw.rbNaoConciliados);
            QCOMPARE(Chaves(brw), (QList<int>{13, 12}));
            Marca(brw.rbConciliados);
            QCOMPARE(Chaves(brw), QList<int>{11});
            Marca(brw.rbConciliacaoTodos);
            brw.cbContas->setFocus();
            // One step down from "[Todas]" is account 1001. Movement 12 is on account 2002 and
            // drops out, leaving 13 and 11.
            QTest::keyClick(brw.cbContas, Qt::Key_Down);
            QCOMPARE(m_dm->NrContaFiltro, QStringLiteral("1001"));
            QCOMPARE(Chaves(brw), (QList<int>{13, 11}));
            const int banco = brw.vwMovimentoFinanceiro->IndiceCampo(QStringLiteral("DsBanco"));
            QVERIFY(brw.DBGrid1->isColumnHidden(banco));
            QVERIFY(brw.DBGrid1->isColumnHidden(brw.vwMovimentoFinanceiro->IndiceCampo(QStringLiteral("CdFilial"))));
            // The copy of a cheque is offered for money out only.
            brw.DBGrid1->VaiParaLinha(0);
            // LinhaMudou is called by hand after the row is moved, so the commands are brought up
            // to date before they are checked. Row 0 is movement 13, money out; row 1 is movement
            // 11, money in and already reconciled, so it can only be undone.
            brw.LinhaMudou();
            QVERIFY(brw.CopiaCheque1->isVisible());
            brw.DBGrid1->VaiParaLinha(1);
            brw.LinhaMudou();
            QVERIFY(!brw.CopiaCheque1->isVisible());
            QVERIFY(!brw.Conciliar1->isEnabled());
            QVERIFY(brw.Desconciliar1->isEnabled());
            Captura(brw, QStringLiteral("brwmovimentos"));
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QVERIFY2(m_r->Mensagens.isEmpty(), qPrintable(m_r->Mensagens.join('|')));
    }

    // A user tied to a branch lists that branch's movements only.
    void ListaFilialDoUsuario()
    {
        // The three rows are one of another branch, one of the user's and one with no branch at
        // all. The last must stay out too: a NULL branch does not count as belonging to everyone.
        Movimento(21, "E", "10");
        Movimento(22, "E", "20", QStringLiteral("CdFilial = '02'"));
        Movimento(23, "E", "30", QStringLiteral("CdFilial = NULL"));
        Login->CdFilial = QStringLiteral("02");
        TBrwMovimentoFinanceiro brw(nullptr, m_dm.get());
        QList<int> vistos;
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &) {
            vistos = Chaves(brw);
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        // The branch is cleared before the comparison, because a failed QCOMPARE returns straight
        // away.
        Login->CdFilial.clear();
        QCOMPARE(vistos, QList<int>{22});
    }

    // With "Saídas" chosen, "Incluir" proposes money out.
    void IncluirPelaLista()
    {
        TBrwMovimentoFinanceiro brw(nullptr, m_dm.get());
        QString natureza;
        m_r->Janelas[QStringLiteral("TCadMovimentoFinanceiro")] = [&](QDialog &d) {
            auto &c = static_cast<TCadMovimentoFinanceiro &>(d);
            natureza = c.cbNatureza->currentText();
            Digita(c.Controle(QStringLiteral("VlMovimento")), QStringLiteral("42"));
            QTest::mouseClick(c.btnOK, Qt::LeftButton);
        };
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &) {
            // The list is still empty at this point, so asking for a change gives only the message
            // that there are no records, the first one collected.
            QTest::mouseClick(brw.btnAlterar, Qt::LeftButton);
            Marca(brw.rbSaidas);
            QTest::mouseClick(brw.btnIncluir, Qt::LeftButton);
            // The filter for money out is still on, so seeing key 1 here shows both that the list
            // was read again after the save and that the movement was stored with that nature.
            QCOMPARE(Chaves(brw), QList<int>{1});
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(natureza, QStringLiteral("Saída"));
        QCOMPARE(m_r->Mensagens.value(0), MsgSemRegistrosAlteracao);
        QCOMPARE(V(QStringLiteral("SELECT InNatureza FROM MovtoFinanceiro")).toString(), QStringLiteral("S"));
    }

    // Reconciling from the list: a chosen date with the payment date; a
    // dialog closed otherwise changes nothing; undoing clears the date.
    void Conciliacao()
    {
        Titulo(1001, "C", "NF1001", "100");
        Movimento(31, "E", "100");
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, CdMovtoFinanceiro)"
                               " VALUES (1001, 1, '2026-03-10', 100, 31)"));
        TBrwMovimentoFinanceiro brw(nullptr, m_dm.get());
        // The date dialog opens twice. The first time it is closed without confirming, the second
        // time it is confirmed.
        int dialogo = 0;
        m_r->Janelas[QStringLiteral("TSelData")] = [&](QDialog &d) {
            auto &s = static_cast<TSelData &>(d);
            ++dialogo;
            QCOMPARE(s.DateEdt1->GetDate(), QDate::currentDate());
            QVERIFY(s.cbxAtualizaPagamento->isChecked());
            // The date is typed even in the dialog that will be closed, so the test shows that a
            // date already entered is discarded and not just that an untouched dialog does
            // nothing.
            Digita(s.DateEdt1, QStringLiteral("25/03/2026"));
            if (dialogo == 1) {
                s.reject();  // closed by the window's button
                return;
            }
            QVERIFY(s.cbxAtualizaPagamento->hasFocus());
            Captura(s, QStringLiteral("seldata"));
            // Enter on the tick box must leave it ticked, since the payment date is expected to
            // change. Enter on the button then confirms the dialog.
            QTest::keyClick(s.cbxAtualizaPagamento, Qt::Key_Return);
            QTest::keyClick(s.btnFechar, Qt::Key_Return);
        };
        QString antes, depois, desfeito;
        // The reconciliation date comes first and the payment date second, with "-" standing for
        // no reconciliation: "- 10/03/2026" is the starting state.
        const auto estado = [] {
            return V(QStringLiteral("SELECT COALESCE(to_char(DtConciliacao, 'DD/MM/YYYY'), '-') || ' ' ||"
                                    " to_char(DtEmissao, 'DD/MM/YYYY') FROM MovtoFinanceiro")).toString();
        };
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &) {
            brw.DBGrid1->VaiParaLinha(0);
            brw.LinhaMudou();
            QVERIFY(brw.Conciliar1->isEnabled());
            brw.Conciliar1->trigger();
            antes = estado();
            // The row is chosen again before each command, so that the command does not depend on
            // where the grid was left by the one before.
            brw.DBGrid1->VaiParaLinha(0);
            brw.Conciliar1->trigger();
            depois = estado();
            brw.DBGrid1->VaiParaLinha(0);
            brw.LinhaMudou();
            QVERIFY(brw.Desconciliar1->isEnabled());
            brw.Desconciliar1->trigger();
            desfeito = estado();
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(antes, QStringLiteral("- 10/03/2026"));
        QCOMPARE(depois, QStringLiteral("25/03/2026 25/03/2026"));
        // Undoing clears the reconciliation date but does not bring back the old payment date,
        // which stays at the 25th. The settlement keeps the 10th throughout.
        QCOMPARE(desfeito, QStringLiteral("- 25/03/2026"));
        QCOMPARE(V(QStringLiteral("SELECT DtBaixa FROM Baixas")).toDate(), QDate(2026, 3, 10));
        // The question comes before the date dialog, so it is asked for the first attempt as well,
        // even though that one ends without a change.
        QCOMPARE(m_r->Mensagens, (QStringList{QStringLiteral("Confirma Conciliação deste Lançamento ?"),
                                              QStringLiteral("Confirma Conciliação deste Lançamento ?"),
                                              QStringLiteral("Confirma Desconciliação deste Lançamento ?")}));
    }

    // The main window's "Movimento Financeiro" opens the list.
    void MenuPrincipal()
    {
        // Without this, closing the last window inside the test would ask the application to quit,
        // and the tests that follow still need it.
        QApplication::setQuitOnLastWindowClosed(false);
        // The parameter is set before the main window is built and shown, so the menu is made up
        // with the financial module in use.
        DMParametros->InUtilizaFinanceiro = true;
        TMnuVendas janela;
        janela.FormShow();
        QString aberta;
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &d) {
            aberta = d.windowTitle();
            d.reject();
        };
        QAction *a = janela.Item(QStringLiteral("Operacional/Movimento Financeiro"));
        // The pointer is tested first, so a missing menu entry fails the check and is not
        // dereferenced.
        QVERIFY(a && a->isVisible() && a->isEnabled());
        m_r->Roda([&] {
            a->trigger();
            return 0;
        });
        QCOMPARE(aberta, QStringLiteral("Consulta Movimentos Financeiros"));
    }

    // ---------------------------------------------------------------------
    // The bank-account picker, alone and from the title window.

    void ContasBancarias()
    {
        int passo = 0;
        m_r->Janelas[QStringLiteral("TConContasBancarias")] = [&](QDialog &d) {
            auto &c = static_cast<TConContasBancarias &>(d);
            ++passo;
            if (passo == 1) {
                // Opened with bank 001, the picker resolves the bank's name and lists that bank's
                // accounts.
                QCOMPARE(c.EditDsBanco->text(), QStringLiteral("Banco do Brasil"));
                QCOMPARE(c.vwContas->rowCount(), 1);  // the type-3 account is never offered
                // An unknown bank keeps the focus in the field and gives a message. An empty bank
                // is valid and means all of them, so accounts 1001 and 2002 are both listed.
                Digita(c.EditBanco, QStringLiteral("999"));
                QVERIFY(c.EditBanco->hasFocus());
                Digita(c.EditBanco, QString());
                QCOMPARE(c.EditDsBanco->text(), QStringLiteral("[Todos]"));
                QCOMPARE(c.vwContas->rowCount(), 2);
                // The wheel over the window moves the row.
                for (const int passo : {-120, 120}) {
                    // A negative delta is the wheel turned down and must go to row 1, a positive
                    // one must come back to row 0. The event is sent to the window and not to the
                    // grid, since the window has to pass it on.
                    QWheelEvent roda(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, passo), Qt::NoButton,
                                     Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(&c, &roda);
                    QCOMPARE(c.DBGrid1->currentIndex().row(), passo < 0 ? 1 : 0);
                }
                Captura(c, QStringLiteral("concontasbancarias"));
                // The wheel left the grid on row 0, so one step down reaches account 2002 of bank
                // 237, the pair expected below.
                QTest::keyClick(c.DBGrid1, Qt::Key_Down);
                QTest::keyClick(c.DBGrid1, Qt::Key_Return);
            } else {
                QTest::keyClick(c.EditBanco, Qt::Key_Escape);
            }
        };
        QVariant escolha;
        m_r->Roda([&] {
            escolha = Escolhas::Escolhe(QStringLiteral("TConContasBancarias"), nullptr, {QStringLiteral("001")});
            return 0;
        });
        // The choice carries two values, bank first and account second, because the number of the
        // account alone does not give its bank.
        QCOMPARE(escolha.toStringList(), (QStringList{QStringLiteral("237"), QStringLiteral("2002")}));
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Banco não cadastrado(a) !")});
        m_r->Roda([&] {
            escolha = Escolhas::Escolhe(QStringLiteral("TConContasBancarias"), nullptr, {});
            return 0;
        });
        // Leaving with Escape returns an invalid QVariant, which is how a caller tells no choice
        // from a chosen account.
        QVERIFY(!escolha.isValid());

        // The title window takes both the bank and the account.
        Titulo(1101, "C", "NF1101", "10");
        TDMTitulos dmt;
        // The title module needs its nature, its form of payment and the current title before
        // Alterar is called; here they are set by hand, in place of a list window.
        dmt.InNatureza = QStringLiteral("C");
        dmt.InFormaPagamento = 0;
        dmt.CdTituloAtual = 1101;
        passo = 0;
        m_r->Janelas[QStringLiteral("TConContasBancarias")] = [&](QDialog &d) {
            auto &c = static_cast<TConContasBancarias &>(d);
            // This handler replaces the earlier one and takes the row the grid starts on, account
            // 1001 of bank 001.
            c.DBGrid1->setFocus();
            QTest::keyClick(c.DBGrid1, Qt::Key_Return);
        };
        TCadTitulos cad(nullptr, &dmt);
        m_r->Janelas[QStringLiteral("TCadTitulos")] = [&](QDialog &) {
            QWidget *conta = cad.Controle(QStringLiteral("NrConta"));
            conta->setFocus();
            // F2 is pressed in the account field only. The title was created with neither bank nor
            // account, so finding both stored shows that the single choice filled the two columns.
            QTest::keyClick(conta, Qt::Key_F2);
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
        };
        m_r->Roda([&] { return cad.Alterar(); });
        QCOMPARE(V(QStringLiteral("SELECT CdBanco || '/' || NrConta FROM Titulos WHERE CdTitulo = 1101")).toString(),
                 QStringLiteral("001/1001"));
    }

    // ---------------------------------------------------------------------
    // Prints, byte for byte.

    void Impressoes_data()
    {
        // The cpp column is a code and not a pitch: codes 1 to 4 stand for 10, 12, 17 and 20 cpi,
        // so 3 prints at 17. The escp column chooses between the printer's byte stream and plain
        // text.
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("movimento");
        QTest::addColumn<int>("cpp");
        QTest::addColumn<bool>("escp");
        QTest::newRow("cheque") << "cheque_movimento.txt" << 41 << 3 << false;
        QTest::newRow("cópia") << "copia_cheque_movimento.txt" << 41 << 3 << false;
        QTest::newRow("recibo de saída") << "recibo_movimento_saida.txt" << 41 << 3 << false;
        QTest::newRow("recibo de entrada") << "recibo_movimento_entrada.txt" << 42 << 3 << false;
        QTest::newRow("recibo sem referência") << "recibo_movimento_vazio.txt" << 43 << 3 << false;
        QTest::newRow("recibo em ESC/P") << "recibo_movimento_entrada.prn" << 42 << 3 << true;
        // Code 9 is outside the known range of 1 to 4. The expected file pins down which bytes are
        // sent to the printer in that case.
        QTest::newRow("cheque, passo desconhecido") << "cheque_movimento_9.prn" << 41 << 9 << true;
    }
    void Impressoes()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, movimento);
        QFETCH(int, cpp);
        QFETCH(bool, escp);
        TDMParametros &p = *DMParametros;
        // All the page settings are assigned for every row, because DMParametros is shared and
        // keeps whatever the previous test left in it.
        p.QtLinhasDuplicata = 30;
        p.QtColunasDuplicata = 100;
        p.InCppDuplicata = cpp;
        p.InLppDuplicata = 0;
        p.DsCidade = QStringLiteral("Campinas");
        // The observation is longer than a line and has a CRLF in the middle, so the prints have
        // to deal with both wrapping and a line break already in the text.
        Movimento(41, "S", "1234.5",
                  QStringLiteral("NrDocumento = '000123', DsFavorecido = 'Papelaria Central', DsObservacoes ="
                                 " 'Ref.: material de escritório do trimestre,\r\ncanetas, papel, toner e pastas"
                                 " suspensas para o arquivo geral da matriz e da loja'"));
        // Movement 42 has a class and belongs to branch 02, which has no CNPJ or city. Movement 43
        // has no class, payee or observations, for the receipt without a reference.
        Movimento(42, "E", "87.05", QStringLiteral("CdFilial = '02', CdClasse = '1.01'"));
        Movimento(43, "E", "3", QStringLiteral("CdFilial = '01'"));
        m_dm->CdMovtoAtual = movimento;
        std::unique_ptr<TPaginaCaracteres> pagina;
        // The start of the file name chooses the print. The copy's file begins with "copia", so it
        // does not match the first test even though its name also contains "cheque".
        if (arquivo.startsWith(QLatin1String("cheque")))
            pagina = m_dm->PaginaCheque();
        else if (arquivo.startsWith(QLatin1String("copia")))
            pagina = m_dm->PaginaCopiaCheque();
        else
            pagina = m_dm->PaginaRecibo();
        QVERIFY(pagina);
        const QByteArray bytes = escp ? pagina->EscP() : pagina->Texto();
        const QString caminho = QStringLiteral(KORVANE_DIR_TESTES "/finance/esperado/") + arquivo;
        // With this variable set, the output becomes the new expected file and is then compared
        // with itself, so such a run proves nothing about the content. The changed files have to
        // be read before they are kept. The inner block closes the file before it is opened again
        // for reading.
        if (qEnvironmentVariableIsSet("KORVANE_GRAVA_ESPERADO")) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QFile f(caminho);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(arquivo));
        QCOMPARE(bytes, f.readAll());
    }

    // A cheque of 1.234.567,89 at 10, 12, 17 and 20 cpi, with a short and a
    // long city: the cheque, its copy and the receipt carry the whole amount
    // and date (the cheque's day before its month), or refuse before
    // printing with a message naming the field and the pitch.
    void ImpressoesEmCadaPasso()
    {
        TDMParametros &p = *DMParametros;
        p.QtLinhasDuplicata = 30;
        p.QtColunasDuplicata = 100;
        p.InLppDuplicata = 0;
        Movimento(44, "S", "1234567.89", QStringLiteral("NrDocumento = '000124', DsFavorecido = 'Papelaria Central'"));
        m_dm->CdMovtoAtual = 44;
        struct TCaso {
            const char *nome;
            std::function<std::unique_ptr<TPaginaCaracteres>()> pagina;
        };
        // The pages are built by functions and not in advance, so each call picks up the city and
        // pitch set in the loop just before it.
        const TCaso casos[] = {
            {"cheque", [this] { return m_dm->PaginaCheque(); }},
            {"cópia", [this] { return m_dm->PaginaCopiaCheque(); }},
            {"recibo", [this] { return m_dm->PaginaRecibo(); }},
        };
        // What each print must carry whole: the amount and its date.
        const auto inteiros = [](const QString &nome, const QString &cidade) {
            // The prints use different dates of the same movement: the cheque shows the due date,
            // the 12th, and the copy shows the issue date, 10/03/26. The month is expected as
            // "Marco", without the cedilla.
            if (nome == QLatin1String("cheque"))
                return QStringList{QStringLiteral("1.234.567,89"), cidade + QStringLiteral(", 12 "), QStringLiteral("Marco"),
                                   QStringLiteral("2026.")};
            if (nome == QLatin1String("cópia"))
                return QStringList{QStringLiteral("1.234.567,89"), QStringLiteral("10/03/26"), QStringLiteral("2026")};
            return QStringList{QStringLiteral("1.234.567,89"), QStringLiteral("2026")};
        };
        int recusas = 0, inteiras = 0;
        // The long city leaves the cheque's day its place: cut at 15 letters.
        const std::pair<QString, QString> cidades[] = {{QStringLiteral("Campinas"), QStringLiteral("Campinas")},
                                                       {QStringLiteral("Sao Jose dos Campos do Norte"), QStringLiteral("Sao Jose dos Ca")}};
        // Two cities, four pitches and three prints make 24 cases, each counted either as whole or
        // as refused.
        for (const auto &[cidade, impressa] : cidades) {
            p.DsCidade = cidade;
            for (int codigo = 1; codigo <= 4; ++codigo) {
                p.InCppDuplicata = codigo;
                for (const TCaso &c : casos) {
                    const QString onde = QStringLiteral("%1 a %2 cpi, %3").arg(QString::fromUtf8(c.nome))
                                             .arg(TPaginaCaracteres::CppDoCodigo(codigo)).arg(cidade);
                    // Both outcomes are allowed here, a page with every expected text or an EErro.
                    // What fails the test is a page that comes out with an amount or date cut
                    // short.
                    try {
                        const auto pagina = c.pagina();
                        QVERIFY(pagina);
                        const QString texto = QString::fromLatin1(pagina->Texto());
                        for (const QString &e : inteiros(QString::fromUtf8(c.nome), impressa))
                            QVERIFY2(texto.contains(e), qPrintable(onde + QStringLiteral(": ") + e + QLatin1Char('\n') + texto));
                        qInfo().noquote() << onde << QStringLiteral("-> inteiro");
                        ++inteiras;
                    } catch (const EErro &e) {
                        // A refusal must name the field at the start and state the pitch of this
                        // very case, so an error raised for some other reason does not pass as
                        // one.
                        QVERIFY2(e.Mensagem().startsWith(QStringLiteral("O campo \"")) &&
                                     e.Mensagem().contains(QStringLiteral("%1 caracteres por polegada")
                                                               .arg(TPaginaCaracteres::CppDoCodigo(codigo))),
                                 qPrintable(onde + QStringLiteral(": ") + e.Mensagem()));
                        qInfo().noquote() << onde << QStringLiteral("-> recusado:") << e.Mensagem().section(u'(', 0, 0);
                        ++recusas;
                    }
                }
            }
        }
        // The copy's amount ends at column 91: at 10 cpi (80 columns) it
        // refuses, naming the amount; at 17 cpi all three print whole.
        QVERIFY(recusas > 0);
        QVERIFY(inteiras > 0);
        p.InCppDuplicata = 1;
        try {
            m_dm->PaginaCopiaCheque();
            // Reached only if no exception was thrown, that is, if the copy accepted an amount
            // that does not fit in 80 columns.
            QFAIL("a 10 cpi copy cannot hold column 91");
        } catch (const EErro &e) {
            QVERIFY2(e.Mensagem().startsWith(QStringLiteral("O campo \"Valor\"")), qPrintable(e.Mensagem()));
        }
        p.InCppDuplicata = 3;
        for (const TCaso &c : casos)
            QVERIFY(c.pagina());
    }

    // A movement gone since: an empty page; from the list, the preview
    // with the movement's caption.
    void ImpressaoPelaLista()
    {
        // No movement has this key. The receipt must still return a page object, with blank lines,
        // so a caller gets no null pointer.
        m_dm->CdMovtoAtual = 999;
        const auto vazia = m_dm->PaginaRecibo();
        QVERIFY(vazia);
        QCOMPARE(vazia->LinhasPagina(0).join(QString()).trimmed(), QString());
        Movimento(51, "S", "10");
        TBrwMovimentoFinanceiro brw(nullptr, m_dm.get());
        QStringList abertas;
        m_r->Janelas[QStringLiteral("TPreviewCaracteres")] = [&](QDialog &d) {
            abertas << d.windowTitle();
            Captura(d, QStringLiteral("preview_copia_cheque"));
            d.accept();
        };
        m_r->Janelas[QStringLiteral("TBrwMovimentoFinanceiro")] = [&](QDialog &) {
            brw.DBGrid1->VaiParaLinha(0);
            // The three prints are called directly, one after the other, on the same current row.
            // Each opens a preview whose caption is recorded, and the handler closes it so the
            // next can start.
            brw.CopiaChequeClick();
            brw.ChequeClick();
            brw.ReciboClick();
            QVERIFY(brw.btnImprimir->isEnabled());
            // A page the printer cannot take prints nothing and says so.
            DMParametros->QtLinhasDuplicata = 300;
            brw.ReciboClick();
            // The page length is put back straight away, because the parameters are shared with
            // whatever runs next.
            DMParametros->QtLinhasDuplicata = 0;
            brw.reject();
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        // There are three captions for four calls: the receipt with the page length of 300 opened
        // no preview and gave only the printer message checked below.
        QCOMPARE(abertas, (QStringList{QStringLiteral("Copia Cheque #51"), QStringLiteral("Cheque #51"),
                                       QStringLiteral("Recibo #51")}));
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Erro na inicialização da Impressora !")});
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the output of moc has to be included
// after it; without that the program does not link.
QTEST_MAIN(TestMovimentoFinanceiro)
#include "tst_MovimentoFinanceiro.moc"
