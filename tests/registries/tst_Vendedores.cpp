// Sales agents (defaults, names, regions served once, dependants blocking
// deletion), contact persons (inclusion, deletion in one transaction, the
// record sheet) and a client's terms at each represented firm, offscreen on
// a database of their own.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "dialogs/UBrwExclusao.h"
#include "registries/UCadastrosFornecedores.h"
#include "registries/UCadastrosPartes.h"
#include "registries/UFornecedoresClientes.h"
#include "registries/UPessoasContato.h"
#include "registries/URegioes.h"
#include "registries/URepresentantes.h"
#include "registry/UEscolhas.h"
#include "report/URelatorio.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Walks the pages in order, and the items of each page in order, so the list follows the report's
// layout. Items with no text are left out; FichaContato joins the rest with line breaks and
// searches the result.
QStringList Textos(const TPaginasRelatorio &p)
{
    QStringList t;
    for (const TPaginaRelatorio &pagina : p.Paginas)
        for (const TItemPagina &item : pagina.Itens)
            if (!item.Texto.isEmpty())
                t << item.Texto;
    return t;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one session and
// one database. Rows left by one case are there for the next: RegrasDeComissao needs agent 11,
// which the last row of Exclusao deletes, so those two can't trade places. Messages pass through
// the script set in initTestCase, which records the text in m_mensagens and answers with
// m_resposta.
class TestVendedores : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts shown since the last clear, oldest first. Cases that look at one step at a time clear
    // it themselves in between.
    QStringList m_mensagens;
    // The answer given to each message, read when the message is shown, so a script can change it
    // between two clicks. True confirms and false declines.
    bool m_resposta = true;

    // Reads a single value as an int. It serves for keys as well as for counts; a value that is
    // not a number reads as 0.
    static int Conta(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toInt(); }

private slots:
    // Fills the database once for all cases. The keys are written out because the cases name them:
    // agent 10 has client 1, agent 12 serves region 1, agent 13 starts with no region and agent 11
    // starts with nothing attached.
    void initTestCase()
    {
        // The session comes first because the inserts below need its database.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("vendedores"));
        // The lambda reads the members through this, so each case can change the answer without
        // setting the script again.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        Executa(QStringLiteral("INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (1, 'Norte'), (2, 'Sul'), (3, 'Leste')"));
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsFantasia, DsRepresentante, InStatus)"
                               " VALUES (10, 'Com Cliente', 'Com Cliente Ltda', 1), (11, 'Livre', 'Livre Ltda', 1),"
                               " (12, 'Com Regiao', 'Com Regiao Ltda', 1), (13, 'Regioes', 'Regioes Ltda', 1)"));
        Executa(QStringLiteral("INSERT INTO Regirepr (CdRepresentante, CdRegiao) VALUES (12, 1)"));
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo)"
                               " VALUES (5, 'Fabrica Cinco', 'Cinco', 0)"));
        // Two terms, so that the highest key, 8, can be told from the other in
        // CondicaoPorRepresentada.
        Executa(QStringLiteral("INSERT INTO Condpag (CdCondicao, DsCondicao) VALUES (7, '30/60 dias'), (8, 'A vista')"));
        // Client 1 ties agent 10 down and carries the registration number that FichaContato
        // expects to see formatted. Client 2 has no agent and no firm yet, which leaves it free
        // for CondicaoPorRepresentada.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdRepresentante, InTipoPessoa,"
                               " CdCnpj, DsTelefone) VALUES (1, 'Cliente Alfa', 'Alfa', 10, 1, '11222333000181',"
                               " '3333-4444'), (2, 'Cliente Beta', 'Beta', NULL, 0, NULL, NULL)"));
    }
    void cleanupTestCase()
    {
        // The script holds a pointer to this object, so it is taken out before the session ends.
        DefineRoteiroMensagens({});
        Escolhas::Registra(QStringLiteral("TBrwCondicoesPagto"), {});
        m_sessao.reset();
    }
    // Runs before each case and before each data row, so no message or answer carries over.
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
    }
    // Drops the modules a case made through ModuloCadastro, and with them the current key it set.
    // It also runs after cases that made none, so each pointer must be either null, which delete
    // ignores, or a live module.
    void cleanup()
    {
        delete DMRepresentantes;
        delete DMPessoasContato;
        delete DMRegioes;
    }

    // A new agent starts active, a company, printing packing lists; each
    // name is required in turn, and the saved agent gets the next key.
    void NovoVendedor()
    {
        ModuloCadastro(DMRepresentantes, nullptr);
        TCadRepresentantes cad(nullptr);
        QStringList depoisFantasia, depoisRazao;
        QVariantList iniciais;
        // ComRoteiro runs the first lambda, which opens the window, and hands the open dialog to
        // the second. What it returns is the first lambda's result, so r is what Incluir gave
        // back.
        const int r = ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
            // Read before any typing, so these are the values the window itself filled in.
            for (const char *c : {"InTipoPessoa", "InStatus", "InRomaneiosFaturamento"})
                iniciais << cad.Dados->FieldByName(QString::fromLatin1(c)).Value();
            // Each click on btnOK with a name missing gives one message and leaves the window
            // open. The list is copied and cleared between clicks, so each copy holds the message
            // of its own step alone.
            cad.btnOK->click();
            depoisFantasia = m_mensagens;
            m_mensagens.clear();
            QTest::keyClicks(cad.Edit(QStringLiteral("DsFantasia")), "Novo Vendedor");
            cad.btnOK->click();
            depoisRazao = m_mensagens;
            QTest::keyClicks(cad.Edit(QStringLiteral("DsRepresentante")), "Novo Vendedor ME");
            // An agent's registration is kept as typed.
            cad.Edit(QStringLiteral("CdIe"))->setFocus();
            QTest::keyClicks(cad.Edit(QStringLiteral("CdIe")), "ISENTA");
            // Moving the focus makes CdIe finish its editing before btnOK is clicked, so a change
            // made on leaving the field would show in the saved row.
            cad.Edit(QStringLiteral("CdIm"))->setFocus();
            m_mensagens.clear();
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(iniciais, (QVariantList{1, 1, 1}));
        QCOMPARE(depoisFantasia, QStringList{QStringLiteral("Fantasia não informado(a) !")});
        QCOMPARE(depoisRazao, QStringList{QStringLiteral("Razão Social não informado(a) !")});
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        // The seeded keys end at 13, so the new row matches MAX only if its key went above them.
        // The WHERE also checks that the three defaults and the typed registration reached the
        // table.
        QCOMPARE(Conta(QStringLiteral("SELECT CdRepresentante FROM Represen WHERE DsFantasia = 'Novo Vendedor'"
                                      " AND InStatus = 1 AND InRomaneiosFaturamento = 1 AND InTipoPessoa = 1"
                                      " AND CdIe = 'ISENTA'")),
                 Conta(QStringLiteral("SELECT MAX(CdRepresentante) FROM Represen")));
    }

    // Regions picked in the window's multi pick are written at once, a
    // region picked again is added once and nothing is said; Cancela then
    // leaves the agent as it was, without a question.
    void RegiaoUmaVez()
    {
        ModuloCadastro(DMRepresentantes, nullptr);
        DMRepresentantes->ChaveAtual = 13;
        TCadRepresentantes cad(nullptr);
        // Region 2 is in both picks, so the two together must leave three rows and not four. Each
        // opening of the picker takes one list, and the check that none is left proves that it
        // opened twice.
        QList<QList<int>> escolhas = {{1, 2}, {2, 3}};
        QStringList depois;
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            // The click on btnIncluir opens the picker while the script is still inside the
            // agent's window, so the same script is called again for the picker. The type of the
            // dialog tells the two calls apart.
            if (auto *b = qobject_cast<TBrwRegioes *>(&d))
                return EscolheLinhas(*b, escolhas.takeFirst());
            cad.Paginas->setCurrentIndex(2);
            cad.Regioes->btnIncluir->click();
            cad.Regioes->btnIncluir->click();
            depois = m_mensagens;
            // Cancela drops what was typed without asking.
            QTest::keyClicks(cad.Edit(QStringLiteral("DsFantasia")), " Mudou");
            // A question from Cancela would now be declined, and it would also be recorded, which
            // the check for an empty list would catch.
            m_resposta = false;
            cad.btnCancela->click();
            return cad.result();
        });
        QVERIFY(escolhas.isEmpty());
        QCOMPARE(depois, QStringList{});
        QCOMPARE(m_mensagens, QStringList{});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsFantasia FROM Represen WHERE CdRepresentante = 13")).toString(),
                 QStringLiteral("Regioes"));
        // The ORDER BY inside string_agg fixes the order of the joined text, so the comparison
        // does not hang on how the rows were stored.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdRegiao::text, ',' ORDER BY CdRegiao) FROM Regirepr"
                                           " WHERE CdRepresentante = 13"))
                     .toString(),
                 QStringLiteral("1,2,3"));
        // Called directly, without the picker: 3 is already served and comes twice, and 0 is no
        // region. Nothing is added, so the result is 0 and the count stays at 3.
        QCOMPARE(DMRepresentantes->IncluiRegioes({3, 3, 0}), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Regirepr WHERE CdRepresentante = 13")), 3);
    }

    // The agent's commission rules list as the rules do everywhere: "Item",
    // the parties' names joined by " x " in the order firm, agent, product,
    // client, "% Fração" and "% Fixo". Enter and Insert on the list open no
    // rule window; a double-click opens the row's.
    void RegrasDeComissao()
    {
        RegistraCadastrosFornecedores();
        int janelasRegra = 0;
        QList<int> aposTecla;
        // Starts at -1 so that a script that stops before the double-click can't pass for one that
        // opened no window.
        int aposDuploClique = -1;
        // Rule 41 has firm, agent and client and must read "Cinco x Livre x Alfa". Rule 42 has no
        // firm and must read "Livre x Beta", with no separator left over for the absent party.
        Executa(QStringLiteral("INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante, CdCliente,"
                               " PcComissao, PcComissaoFixo) VALUES (41, 5, 11, 1, 2.5, 0), (42, NULL, 11, 2, 0, 1.25)"));
        ModuloCadastro(DMRepresentantes, nullptr);
        DMRepresentantes->ChaveAtual = 11;
        TCadRepresentantes cad(nullptr);
        QStringList grade;
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            // Any dialog other than the agent's window counts as a rule window and is cancelled at
            // once. The cast is unchecked, so whatever opens here must derive from TCadPadrao.
            if (&d != &cad) {
                ++janelasRegra;
                static_cast<TCadPadrao &>(d).btnCancela->click();
                return d.result();
            }
            TModeloGrade &m = *DMRepresentantes->vwComissoes;
            m.ContaAgora();
            grade = TextoGrade(m);
            auto *lista = cad.findChild<TDBGrid *>(QStringLiteral("grdComissoes"));
            // The page is found by asking which one contains the list, so the tabs can be
            // reordered without touching the test. The list must be on the current page to take
            // focus, keys and clicks.
            for (int i = 0; i < cad.Paginas->count(); ++i)
                if (cad.Paginas->widget(i)->isAncestorOf(lista))
                    cad.Paginas->setCurrentIndex(i);
            lista->setFocus();
            lista->VaiParaLinha(0);
            // The count is noted after each key, so the expected {0, 0} shows which of the two
            // opened a window if one does.
            for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Insert}) {
                QTest::keyClick(lista, tecla);
                aposTecla << janelasRegra;
            }
            // visualRect gives viewport coordinates, so the event goes to the viewport and not to
            // the list. The rule window is cancelled by the nested script call before this line
            // returns, and the counter is then already 1.
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(m.index(0, 1)).center());
            aposDuploClique = janelasRegra;
            cad.btnCancela->click();
            return cad.result();
        });
        // Removed before the checks because a failed QCOMPARE leaves the method at once. Rules
        // left on agent 11 would spoil Exclusao, which expects that agent to have nothing
        // attached.
        Executa(QStringLiteral("DELETE FROM ConfigComissao WHERE CdConfigComissao IN (41, 42)"));
        QCOMPARE(aposTecla, (QList<int>{0, 0}));
        QCOMPARE(aposDuploClique, 1);
        QCOMPARE(grade, (QStringList{"Item|Regra da Comissão|% Fração|% Fixo", "41|Cinco x Livre x Alfa|2,50|0,00",
                                     "42|Livre x Beta|0,00|1,25"}));
    }

    // Deletion: clients of the agent show the dependants and keep it; a
    // region still served makes the database refuse, with its text; an agent
    // with nothing is deleted alone.
    void Exclusao_data()
    {
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<bool>("dependentes");  // the dependants dialog opens
        QTest::addColumn<bool>("erroBanco");    // the server's text is shown
        QTest::addColumn<bool>("excluido");
        // One agent for each outcome: 10 is held by client 1, 12 by its row in Regirepr, and 11 by
        // nothing once RegrasDeComissao has removed its rules.
        QTest::newRow("clientes") << 10 << true << false << false;
        QTest::newRow("regiao") << 12 << false << true << false;
        QTest::newRow("livre") << 11 << false << false << true;
    }
    // Runs once per data row. The script selects the agent in the browse and clicks btnExcluir;
    // the confirmation, and the dependants dialog if there is one, are dealt with inside that
    // click, and the browse is closed afterwards.
    void Exclusao()
    {
        QFETCH(int, vendedor);
        QFETCH(bool, dependentes);
        QFETCH(bool, erroBanco);
        QFETCH(bool, excluido);
        auto brw = std::make_unique<TBrwRepresentantes>(nullptr);
        bool dialogo = false;
        ComRoteiro([&] { return brw->Executa(true, false); }, [&](QDialog &d) {
            // Opened from within the click below, so this is a nested call. It notes that the
            // dialog appeared and dismisses it.
            if (qobject_cast<TBrwExclusao *>(&d)) {
                dialogo = true;
                return int(QDialog::Rejected);
            }
            if (&d != brw.get())
                return int(QDialog::Rejected);
            brw->Modelo()->ContaAgora();
            // The row is found by key and not by position, so the order of the browse does not
            // matter.
            brw->DBGrid1->VaiParaLinha(brw->Modelo()->LocalizaChave({vendedor}));
            brw->btnExcluir->click();
            brw->done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        QCOMPARE(dialogo, dependentes);
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Deseja realmente excluir ?"));
        // The server's text names the table that still refers to the agent. PostgreSQL folds
        // unquoted names to lower case, hence the comparison without regard to case. The size is
        // tested first because at(1) needs a second message.
        QCOMPARE(m_mensagens.size() > 1 && m_mensagens.at(1).contains(QStringLiteral("regirepr"), Qt::CaseInsensitive),
                 erroBanco);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Represen WHERE CdRepresentante = :c"),
                       {{QStringLiteral("c"), vendedor}}),
                 excluido ? 0 : 1);
    }

    // Only active agents at first; unchecking shows the inactive one, in red.
    void SomenteAtivos()
    {
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsFantasia, DsRepresentante, InStatus)"
                               " VALUES (20, 'Inativo', 'Inativo Ltda', 0)"));
        auto brw = std::make_unique<TBrwRepresentantes>(nullptr);
        // LocalizaChave gives -1 for a key that is not listed, so -2 marks a script that never
        // ran.
        int antes = -2, depois = -2;
        QColor cor;
        ComRoteiro([&] { return brw->Executa(true, false); }, [&](QDialog &) {
            antes = brw->Modelo()->LocalizaChave({20});
            // The same key is looked up on both sides of this line, so the change from -1 to a
            // real row comes from the check box alone.
            brw->cbSomenteAtivos->setChecked(false);
            depois = brw->Modelo()->LocalizaChave({20});
            cor = brw->DBGrid1->CorTexto(depois);
            brw->done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        QCOMPARE(antes, -1);
        QVERIFY(depois >= 0);
        QCOMPARE(cor, QColor(Qt::red));
    }

    // A contact of a party: owner and DDD set, name trimmed; without an
    // origin or a key nothing is shown or written.
    void ContatoIncluir()
    {
        ModuloCadastro(DMPessoasContato, nullptr);
        const int antes = Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas"));
        bool mostrou = false;
        // Each pair lacks one half of the owner: the first has an origin but key 0, the second a
        // key but a blank origin. Either must be enough to stop the inclusion.
        for (const auto &[origem, codigo] : {std::pair{QChar(u'C'), 0}, std::pair{QChar(u' '), 1}}) {
            TCadPessoasContato cad(nullptr);
            ComRoteiro([&] { return cad.Incluir(origem, QStringLiteral("(47)"), codigo); }, [&](QDialog &) {
                // The script is called only when a dialog opens, so this flag stays false if
                // Incluir gives up beforehand.
                mostrou = true;
                return 0;
            });
        }
        QVERIFY(!mostrou);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas")), antes);

        TCadPessoasContato cad(nullptr);
        ComRoteiro([&] { return cad.Incluir(QLatin1Char('C'), QStringLiteral("(47)"), 1); }, [&](QDialog &) {
            cad.Edit(QStringLiteral("DsPessoa"))->setFocus();
            QTest::keyClicks(cad.Edit(QStringLiteral("DsPessoa")), "  Maria Souza  ");
            // Leaving DsPessoa ends its editing before btnOK is clicked.
            cad.Edit(QStringLiteral("DsCargo"))->setFocus();
            cad.btnOK->click();
            return cad.result();
        });
        // The name is matched exactly, so spaces kept at either end would give 0. Origin 'C' with
        // key 1 must fill CdCliente and leave CdFornecedor null.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas WHERE DsPessoa = 'Maria Souza' AND CdCliente = 1"
                                      " AND DsDdd = '(47)' AND CdFornecedor IS NULL")),
                 1);
    }

    // Deleting a contact removes its personalised rows with it; when the
    // server refuses the person, the text is shown and nothing is deleted.
    void ContatoExclusaoAtomica_data()
    {
        QTest::addColumn<bool>("recusa");
        QTest::newRow("exclui") << false;
        QTest::newRow("recusada") << true;
    }
    void ContatoExclusaoAtomica()
    {
        QFETCH(bool, recusa);
        // Clears what an earlier data row may have left, since a failed check returns before the
        // drop at the end. ReferePessoa goes before the person because its foreign key would block
        // that deletion.
        Executa(QStringLiteral("DELETE FROM Pdetails WHERE CdPessoa = 900"));
        Executa(QStringLiteral("DROP TABLE IF EXISTS ReferePessoa"));
        Executa(QStringLiteral("DELETE FROM Pessoas WHERE CdPessoa = 900"));
        Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente) VALUES (900, 'Joao', 1)"));
        Executa(QStringLiteral("INSERT INTO Pdetails (CdPessoa, NrItem, DsInformacao) VALUES (900, 1, 'a'), (900, 2, 'b')"));
        if (recusa) {
            // A table made just for this case, whose foreign key makes PostgreSQL refuse to delete
            // person 900 while it holds a row for them.
            Executa(QStringLiteral("CREATE TABLE ReferePessoa (CdPessoa INTEGER REFERENCES Pessoas (CdPessoa))"));
            Executa(QStringLiteral("INSERT INTO ReferePessoa VALUES (900)"));
        }
        // Excluir takes no argument: the contact to delete is the module's current key, which must
        // be set first.
        ModuloCadastro(DMPessoasContato, nullptr)->CdPessoaAtual = 900;
        TCadPessoasContato cad(nullptr);
        const bool excluiu = cad.Excluir();
        QCOMPARE(excluiu, !recusa);
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Deseja realmente excluir ?"));
        // The confirmation alone when the deletion works; the confirmation and then the server's
        // text when it is refused.
        QCOMPARE(m_mensagens.size(), recusa ? 2 : 1);
        if (recusa)
            QVERIFY(m_mensagens.at(1).contains(QStringLiteral("referepessoa"), Qt::CaseInsensitive));
        // With the refusal both detail rows must still be there. A count of 0 here beside a person
        // who remains would mean that the two deletions were not undone together.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pdetails WHERE CdPessoa = 900")), recusa ? 2 : 0);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas WHERE CdPessoa = 900")), recusa ? 1 : 0);
        Executa(QStringLiteral("DROP TABLE IF EXISTS ReferePessoa"));
    }

    // The record sheet holds the contact's own client only; a contact of
    // another party prints nothing.
    void FichaContato()
    {
        TRelFichaPessoaContato ficha;
        // The first argument is the client's key and the second the text printed after "Filtros:
        // ". The result tests false when there is nothing to print, so it is checked before it is
        // dereferenced.
        const auto paginas = ficha.Prepara(1, QStringLiteral("Maria"));
        QVERIFY(paginas);
        const QString texto = Textos(*paginas).join(QLatin1Char('\n'));
        QVERIFY2(texto.contains(QStringLiteral("1 - Cliente Alfa")), qPrintable(texto));
        // Stored as the bare digits 11222333000181 and printed with the punctuation of a CNPJ.
        QVERIFY(texto.contains(QStringLiteral("11.222.333/0001-81")));
        QVERIFY(texto.contains(QStringLiteral("Filtros: Maria")));
        QVERIFY(!texto.contains(QStringLiteral("Cliente Beta")));
        QVERIFY(m_mensagens.isEmpty());
        // Key 0 matches no client. The list was empty just before, so the one message expected
        // below comes from this call.
        QVERIFY(!ficha.Prepara(0, QStringLiteral("Contato da Fabrica")));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // The client's terms at a firm: the term picker offers every term (kind
    // 0), a picked term is stored, codes go in upper case, a second row for
    // the same firm is refused by the database with the window kept open,
    // and Cancela always asks.
    void CondicaoPorRepresentada()
    {
        QVariantList argumentos;
        // Takes over the name TBrwCondicoesPagto with a picker that opens no window: it keeps the
        // arguments it was called with and returns the highest term, 8 with the seeded rows.
        Escolhas::Registra(QStringLiteral("TBrwCondicoesPagto"), [&](QWidget *, const QVariantList &a) -> QVariant {
            argumentos = a;
            return ValorUnico(QStringLiteral("SELECT MAX(CdCondicao) FROM Condpag"));
        });
        TDMFornecedoresClientes dm(nullptr);
        dm.AbreCliente(2);
        // Tries to include firm 5 for client 2 in a new window over the same module, and is used
        // twice. It reports through aberta whether the window was still open after btnOK; if so it
        // cancels, since the window would otherwise stay open.
        const auto inclui = [&](bool *aberta) {
            TCadFornecedoresClientes cad(nullptr, dm, *dm.TabFornecedores);
            return ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
                QTest::keyClicks(cad.Edit(QStringLiteral("CdFornecedor")), "5");
                QTest::keyClicks(cad.Edit(QStringLiteral("NrCodigoFabrica")), "ab-12");
                cad.Edit(QStringLiteral("CdCondicao"))->setFocus();
                // F2 in the field calls the picker registered above, which is how the term gets
                // filled in without typing.
                QTest::keyClick(cad.Edit(QStringLiteral("CdCondicao")), Qt::Key_F2);
                cad.btnOK->click();
                *aberta = cad.isVisible();
                if (*aberta)
                    cad.btnCancela->click();
                return cad.result();
            });
        };
        bool aberta = true;
        QCOMPARE(inclui(&aberta), int(TBrwPadrao::mrOk));
        QVERIFY(!aberta);
        QCOMPARE(argumentos.value(0).toInt(), 0);
        // Checks both stored values at once: the code typed as "ab-12" in upper case, and the
        // picked term 8.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT NrCodigoFabrica || '/' || CdCondicao FROM ClientesForneced"
                                           " WHERE CdCliente = 2 AND CdFornecedor = 5"))
                     .toString(),
                 QStringLiteral("AB-12/8"));
        QVERIFY(m_mensagens.isEmpty());

        // The same firm again. The result is ignored because the window ends through btnCancela;
        // the messages and the row count tell what happened.
        inclui(&aberta);
        QVERIFY(aberta);
        // The server's refusal of the second row, named by the field.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Representada já cadastrado(a) !"));
        // Asked by the cancel inside inclui. m_resposta is still true, so the window closes.
        QCOMPARE(m_mensagens.value(1), QStringLiteral("Deseja realmente cancelar as alterações ?"));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ClientesForneced WHERE CdCliente = 2")), 1);

        // Untouched: Cancela still asks; No keeps the window.
        m_mensagens.clear();
        TCadFornecedoresClientes cad(nullptr, dm, *dm.TabFornecedores);
        bool abertaNao = false;
        ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            // Declined first, to see that the window stays, then accepted. The answer must go back
            // to true before the second click, or the window would not close. Each click asks
            // once, which makes the two messages expected below.
            m_resposta = false;
            cad.btnCancela->click();
            abertaNao = cad.isVisible();
            m_resposta = true;
            cad.btnCancela->click();
            return cad.result();
        });
        QVERIFY(abertaNao);
        QCOMPARE(m_mensagens.size(), 2);
    }

    // The menu opens the agents' browse, and its picker is offered by name.
    void Menu()
    {
        // Must come before the calls below, which find the browse and its picker by the name
        // registered.
        RegistraCadastrosPartes();
        QString aberta;
        ComRoteiro([&] { return JanelasMenu::Abre(QStringLiteral("TBrwRepresentantes"), nullptr); }, [&](QDialog &d) {
            // The class name is read from the dialog that really opened, so opening some other
            // window under this name would show.
            aberta = QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        QCOMPARE(aberta, QStringLiteral("TBrwRepresentantes"));
        // Here the result is the key Escolhe returns, not the dialog's result code. Agent 13 is
        // active, so it is listed without touching the filter, and calling the double-click
        // handler on its row accepts it.
        const QVariant escolhido = ComRoteiro(
            [&] { return Escolhas::Escolhe(QStringLiteral("TBrwRepresentantes"), nullptr).toInt(); },
            [&](QDialog &d) {
                auto &b = static_cast<TBrwPadrao &>(d);
                b.Modelo()->ContaAgora();
                b.DBGrid1->VaiParaLinha(b.Modelo()->LocalizaChave({13}));
                b.DBGrid1DblClick();
                return b.result();
            });
        QCOMPARE(escolhido.toInt(), 13);
    }
};

int main(int argc, char **argv)
{
    // Declared first, so it is in place before QApplication is built and is destroyed after it.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestVendedores t;
    // The result becomes the exit code, which is 0 only when no case failed.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Vendedores.moc"
