// Groups, inputs and their costs on a real server and real windows: cost
// totals and propagation through three levels (all or nothing), the proposed
// reference, the copy of an input, the group window with its composition,
// the SPED type filter, a new input from a tree node, the composition dialog,
// the five-level tree and its picker, and the cost sheet and input report read
// back from PDF.

#include "UAbreJanela.h"
#include "shell/UJanelasMenu.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UCadProdutosProducao.h"
#include "products/UCadastrosInsumos.h"
#include "products/UDamProdutos.h"
#include "products/UGrupoProdutos.h"
#include "products/UGruposHierarquicos.h"
#include "products/UInsumos.h"
#include "products/URelCustoProduto.h"
#include "report/UExportaRelatorio.h"
#include "report/UPreview.h"
#include "browse/UDBGrid.h"
#include "browse/UDBGridEdicao.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// Checks input and group costs, the windows that edit them and their printed reports against a
// real database, by reading back what was stored. A window test puts a script in m_roteiros under
// the window's class name, then Roda opens the window and the script types and clicks in it.
// Scripts copy what they see into locals, and most checks run after the window has closed. Message
// texts collect in m_mensagens, emptied before each test. Tests share the rows seeded by
// initTestCase and what earlier tests leave behind, so they depend on running in declaration
// order, as QtTest does.
class TestInsumos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages shown since the test began, in order. The handler set in initTestCase
    // answers true to each one, so a question such as the one before a deletion counts as
    // accepted.
    QStringList m_mensagens;
    TRoteiroPorClasse m_janelas;
    // Another name for the script table inside m_janelas, so it must be declared after that
    // member. Scripts capture locals of their test by reference, so an entry may run only while
    // the test that set it is still active; a test sets its own entry before calling Roda.
    QHash<QString, std::function<void(QDialog &)>> &m_roteiros = m_janelas.Roteiros;

    int Roda(const std::function<int()> &abre) { return m_janelas.Roda(abre); }
    // Sends real key events instead of setting the text, so the field goes through the same
    // editing path as under a clerk's hands. Leaving the field is up to the caller, who sends
    // Return or Tab when the check on exit matters.
    static void Digita(QWidget *w, const QString &texto)
    {
        w->setFocus();
        // Emptied first so the typed text replaces what the field shows, as when "0103" is typed
        // after "xyz". A widget that is not a QLineEdit keeps its content and just receives the
        // keys.
        if (auto *l = qobject_cast<QLineEdit *>(w))
            l->clear();
        QTest::keyClicks(w, texto);
    }
    // Reads one number from the row with the given key. Table and column names are pasted into the
    // statement because SQL cannot bind identifiers, so pass literals; the key itself is bound.
    // The key must pick out a single row: ProdutosInsumos can be read by CdInsumo in Custos
    // because product 1 then has the one sheet, with each input on it once.
    static double Custo(const char *tabela, const char *coluna, const char *chave, int cd)
    {
        return ValorUnico(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(QLatin1String(coluna), QLatin1String(tabela),
                                                                                  QLatin1String(chave)),
                          {{QStringLiteral("c"), cd}})
            .toDouble();
    }
    // Calls a stored function through SELECT and discards its result. A failure in the database
    // surfaces as EErroBanco, which Custos relies on.
    static void Proc(const QString &chamada) { Executa(QStringLiteral("SELECT ") + chamada); }

    // Text of the report the code under test previews, read back from PDF.
    static QString TextoDoPreview(const std::function<void()> &imprime)
    {
        QString texto;
        QTemporaryDir dir;
        QTimer vigia;
        // The timer can fire only while imprime runs an event loop, that is, while a preview is
        // holding it. Each tick turns the open previews into text and closes them, which lets
        // imprime return. If several are open, the text of the last one is kept.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (TPreview *p : TPreview::Abertos()) {
                const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
                GravaPdf(p->Paginas(), pdf);
                QProcess t;
                // Needs pdftotext on the PATH. The -layout option keeps a label and its figure on
                // one line, which the "Sub-Total:" check in FichaDeCusto depends on, and the final
                // "-" sends the text to standard output. If the tool cannot start, the text stays
                // empty.
                t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
                t.waitForFinished(60000);
                texto = QString::fromUtf8(t.readAllStandardOutput());
                p->close();
            }
        });
        // Started before imprime because that call does not come back while a preview waits to be
        // closed. If no preview opens, the result is an empty string, which is how FichaDeCusto
        // recognises a report without data.
        vigia.start(20);
        imprime();
        return texto;
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("insumos"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        RegistraCadastrosInsumos();
        // The seed is a chain: Meada (2) takes 3 of Fio (1), Novelo (3) takes 2 of Meada, and
        // product 1 uses one Novelo and one Fio. Costs above Fio start at 0, so a figure found
        // there later was computed. References 0101 to 0103 are taken, which makes 0104 the next
        // free one, and category 1 is a service ("S"). Changing any of these shifts the numbers
        // expected further down.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Categori (CdCategoria, DsCategoria, InClassificacao) VALUES (1, 'Serviços Gerais', 'S'),"
            " (2, 'Matérias', 'I');"
            "INSERT INTO UnidMed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Metro', 'M');"
            "INSERT INTO Familias (CdFamilia, DsFamilia, VlCustoInsumos, CdReferencia, CdUnidadeMedida)"
            " VALUES (5, 'Tecidos', 3.5, 'TC', 1);"
            "INSERT INTO ClassificacaoFiscal (CdClassificacaoFiscal, DsClassificacaoFiscal) VALUES ('X1', 'Classe X');"
            "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, InTipoGrupo, VlCustoInsumos, CdReferencia,"
            " CdCategoria) VALUES (10, 'Linhas', 1, 7, '01', 1);"
            "INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, VlCusto, CdGrupoProduto, CdCategoria)"
            " VALUES (1, '0101', 'Fio', 2, 10, 1), (2, '0102', 'Meada', 0, NULL, 2), (3, '0103', 'Novelo', 0, NULL, 2);"
            "INSERT INTO InsumosInsumos (CdInsumoPai, CdInsumoFilho, QtComposicao) VALUES (2, 1, 3), (3, 2, 2);"
            "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor) VALUES (1, 'Blusa', 'BL-1');"
            "INSERT INTO ProdutosInsumos (CdProduto, CdInsumo, NrOrdem, QtConsumo, VlCusto) VALUES (1, 3, 1, 1, 0),"
            " (1, 1, 2, 1, 0);"));
    }
    void cleanupTestCase()
    {
        // The handler holds a pointer to this object, so it is removed before the object goes
        // away.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }
    // Runs after every test, including those that never create these modules, so both globals must
    // be either null or alive at this point. Dropping them keeps one test's current key and open
    // rows from reaching the next.
    void cleanup()
    {
        delete DMGrupoProdutos;
        delete DMInsumos;
    }

    // Composition totals and propagation go up three levels (Fio -> Meada
    // -> Novelo -> the product's sheet); a failure anywhere changes nothing;
    // a composition that loops is refused.
    void Custos()
    {
        // From Fio at 2, Meada becomes 3 x 2 = 6 and Novelo 2 x 6 = 12. The sheet rows of product
        // 1 then take the new unit costs, 12 for Novelo and 2 for Fio.
        Proc(QStringLiteral("SPTotalizaInsumoComposicoes(0, 0)"));
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 2), 6.0);
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 3), 12.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 3), 12.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 1), 2.0);

        Executa(QStringLiteral("UPDATE Insumos SET VlCusto = 5 WHERE CdInsumo = 1"));
        // Starts from the one changed input and climbs: Fio 5 gives Meada 15 and Novelo 30, and
        // both sheet rows follow.
        Proc(QStringLiteral("SPPropagaCustoInsumos(1)"));
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 3), 30.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 3), 30.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 1), 5.0);

        // The group's cost of 7 is written to its inputs first. Fio is the one input in group 10,
        // so Meada (21) and Novelo (42) change through their compositions, not through the group.
        Proc(QStringLiteral("SPPropagaCustoGrupoProduto(10)"));
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 1), 7.0);
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 2), 21.0);
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 3), 42.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 3), 42.0);

        // A group's composition: 2 x 7 + 1.5 x 21.
        Executa(QStringLiteral("INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, InTipoGrupo) VALUES (11, 'Kit', 1);"
                               "INSERT INTO InsumosGrupos (CdGrupoProduto, CdInsumo, QtComposicao) VALUES (11, 1, 2), (11, 2, 1.5)"));
        Proc(QStringLiteral("SPTotalizaInsumoComposicoes(11, 0)"));
        QCOMPARE(Custo("GruposProduto", "VlCustoInsumos", "CdGrupoProduto", 11), 45.5);

        // A failure at the last step leaves every cost as it was.
        ExecutaVarios(QStringLiteral(
            "CREATE FUNCTION falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
            " RAISE EXCEPTION 'falha injetada'; END $$;"
            "CREATE TRIGGER falha_teste BEFORE UPDATE ON ProdutosInsumos FOR EACH ROW EXECUTE FUNCTION falha_teste();"
            "UPDATE Insumos SET VlCusto = 9 WHERE CdInsumo = 1"));
        // The trigger makes the update of the sheet fail after the levels below it have been
        // worked out. Had part of the work been kept, Meada would read 3 x 9 = 27 instead of 21.
        // Fio itself is not checked, because the test set it to 9 before the call.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, Proc(QStringLiteral("SPPropagaCustoInsumos(1)")));
        // Has to go before anything else updates ProdutosInsumos, since the trigger rejects every
        // update of that table.
        ExecutaVarios(QStringLiteral("DROP TRIGGER falha_teste ON ProdutosInsumos; DROP FUNCTION falha_teste()"));
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 2), 21.0);
        QCOMPARE(Custo("Insumos", "VlCusto", "CdInsumo", 3), 42.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 3), 42.0);
        QCOMPARE(Custo("ProdutosInsumos", "VlCusto", "CdInsumo", 1), 7.0);

        // Closes a loop: Fio now contains Novelo, which contains Meada, which contains Fio. The
        // insert is accepted; it is the propagation that has to refuse.
        Executa(QStringLiteral("INSERT INTO InsumosInsumos (CdInsumoPai, CdInsumoFilho, QtComposicao) VALUES (1, 3, 1)"));
        try {
            Proc(QStringLiteral("SPPropagaCustoInsumos(1)"));
            QFAIL("a composição circular passou");
        } catch (const EErroBanco &e) {
            // The word is checked so that some other database error does not pass for the refusal
            // of the loop.
            QVERIFY2(e.Mensagem().contains(QStringLiteral("circular")), qPrintable(e.Mensagem()));
        }
        Executa(QStringLiteral("DELETE FROM InsumosInsumos WHERE CdInsumoPai = 1"));
        // Fio still holds the 9 from the failed propagation. Back at 7 it agrees again with Meada
        // at 21 and Novelo at 42.
        Executa(QStringLiteral("UPDATE Insumos SET VlCusto = 7 WHERE CdInsumo = 1"));
    }

    void ProximaReferencia_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("proposta");
        QTest::newRow("soma um") << "AB12" << "AB13";
        QTest::newRow("vai um") << "AB9" << "AB10";
        QTest::newRow("mantém a largura") << "AB09" << "AB10";
        QTest::newRow("cresce") << "AB99" << "AB100";
        // A last character that is not a digit gives way to a 1, so the X of "AB1X" is replaced
        // and the length stays the same.
        QTest::newRow("letra no fim") << "AB1X" << "AB11";
        // The number is too large for a 64-bit integer, so the addition must not go through one.
        QTest::newRow("número longo") << "R99999999999999999999" << "R100000000000000000000";
    }
    void ProximaReferencia()
    {
        QFETCH(QString, base);
        QFETCH(QString, proposta);
        // The leading :: is needed because the slot has the same name as the function under test,
        // and without it the call would resolve to the slot, which takes no argument.
        QCOMPARE(::ProximaReferencia(base), proposta);
    }

    // The copy takes the next key, the row and its composition.
    void CopiaInsumo()
    {
        // Makes sure the DMInsumos global exists before it is used on the next line.
        ModuloCadastro(DMInsumos, nullptr);
        const int novo = DMInsumos->CopiaInsumo(3);
        QCOMPARE(novo, ValorUnico(QStringLiteral("SELECT MAX(CdInsumo) FROM Insumos")).toInt());
        // The description is copied as it is, but the reference is not: Novelo has 0103, so its
        // copy gets the next one, 0104.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsInsumo || '/' || CdReferencia FROM Insumos WHERE CdInsumo = :c"),
                            {{QStringLiteral("c"), novo}})
                     .toString(),
                 QStringLiteral("Novelo/0104"));
        // Novelo has a single component, Meada, so the copy must point at input 2 as well.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdInsumoFilho FROM InsumosInsumos WHERE CdInsumoPai = :c"),
                            {{QStringLiteral("c"), novo}})
                     .toInt(),
                 2);
        // The composition goes before the input it belongs to. Removing the copy also frees
        // reference 0104, which InsumoDaArvore expects to be offered.
        Executa(QStringLiteral("DELETE FROM InsumosInsumos WHERE CdInsumoPai = :c; "), {{QStringLiteral("c"), novo}});
        Executa(QStringLiteral("DELETE FROM Insumos WHERE CdInsumo = :c"), {{QStringLiteral("c"), novo}});
    }

    // A new input shows the code it will probably get before it is saved;
    // saved, it gets that code.
    void CodigoPropostoNaInclusao()
    {
        // Worked out before the window opens, by the rule the proposal is expected to follow:
        // highest code plus one, or 1 in an empty table.
        const int proximo = ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdInsumo), 0) + 1 FROM Insumos")).toInt();
        ModuloCadastro(DMInsumos, nullptr);
        QString mostrado;
        m_roteiros[QStringLiteral("TCadInsumos")] = [&](QDialog &d) {
            // The cast holds because scripts are looked up by class name, so this one receives a
            // TCadInsumos. The code is read before anything is typed or saved.
            auto &c = static_cast<TCadInsumos &>(d);
            mostrado = c.Edit(QStringLiteral("CdInsumo"))->text();
            Digita(c.Edit(QStringLiteral("DsInsumo")), QStringLiteral("Proposto"));
            c.btnOK->click();
        };
        Roda([] {
            TCadInsumos cad(nullptr);
            return cad.Incluir(QString());
        });
        QCOMPARE(mostrado, QString::number(proximo));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdInsumo FROM Insumos WHERE DsInsumo = 'Proposto'")).toInt(), proximo);
        Executa(QStringLiteral("DELETE FROM Insumos WHERE DsInsumo = 'Proposto'"));
    }

    // The group field reads "Grupo/Linha"; an unknown group keeps the focus
    // with the message naming "Grupo".
    void GrupoNaoCadastrado()
    {
        ModuloCadastro(DMInsumos, nullptr);
        QString rotulo;
        bool ficou = false;
        m_roteiros[QStringLiteral("TCadInsumos")] = [&](QDialog &d) {
            auto &c = static_cast<TCadInsumos &>(d);
            rotulo = c.Rotulo(QStringLiteral("CdGrupoProduto"))->text();
            TCustomDBEdit *grupo = c.Edit(QStringLiteral("CdGrupoProduto"));
            Digita(grupo, QStringLiteral("999"));
            QTest::keyClick(grupo, Qt::Key_Tab);
            // Read inside the script, while the window is still open, because focus means nothing
            // once it has closed. Tab would have moved on to the next field if the group had been
            // accepted.
            ficou = QApplication::focusWidget() == grupo;
            c.btnCancela->click();
        };
        Roda([] {
            TCadInsumos cad(nullptr);
            return cad.Incluir(QString());
        });
        QCOMPARE(rotulo, QStringLiteral("Grupo/Linha"));
        QVERIFY(ficou);
        // value(0) gives an empty string when no message came, so a missing message fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Grupo não cadastrado(a) !"));
    }

    // A new input group: the family gives its cost; a composition row with
    // quantity 0 is refused and stores nothing; a good row stores the group
    // first. Altering it: "[Nenhuma]" clears the tax class, the SPED type is
    // stored as its two digits, OK writes the audit row and totals the
    // composition.
    void GrupoComComposicao()
    {
        // Nothing in this class sets these two switches back, so later tests run with them on.
        DMParametros->InUtilizaComposicaoInsumos = true;
        DMParametros->InUtilizaInsumos = true;
        ModuloCadastro(DMGrupoProdutos, nullptr)->CdGrupoProdutoAtual = 0;
        QString custo, msgQuantidade;  // the cost as the field holds it
        // Starts with the wrong answer, like the key below, so the test fails if the script never
        // runs.
        bool gravadoAntes = true;
        int chave = 0;
        m_roteiros[QStringLiteral("TCadGrupoProdutos")] = [&](QDialog &d) {
            auto &c = static_cast<TCadGrupoProdutos &>(d);
            Digita(c.Edit(QStringLiteral("DsGrupoProduto")), QStringLiteral("Aviamentos"));
            Digita(c.Edit(QStringLiteral("CdFamilia")), QStringLiteral("5"));
            // Return leaves the family field, and that brings the family's cost of 3.5 into the
            // group. It is read from the data set rather than from the screen, so display
            // formatting plays no part.
            QTest::keyClick(c.Edit(QStringLiteral("CdFamilia")), Qt::Key_Return);
            custo = QString::number(c.Dados->FieldByName(QStringLiteral("VlCustoInsumos")).AsFloat());
            // The composition typed in its grid: code, Enter to "Quantidade",
            // the quantity, Enter to "Total", Enter stores the row.
            c.grdComposicao->setFocus();
            // The focused widget is looked up again for each key, because the grid may hand the
            // keyboard to a cell editor, or take it back, between two keys.
            const auto teclas = [](const QString &t) {
                for (QChar ch : t)
                    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            };
            const auto enter = [](int vezes) {
                for (int i = 0; i < vezes; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            };
            teclas(QStringLiteral("1"));
            enter(3);
            teclas(QStringLiteral("0"));
            enter(3);
            msgQuantidade = m_mensagens.value(0);
            // Asked of the database while the window is still open. The group is due to be stored
            // just before its first row, so a row refused for its quantity must not have stored
            // it.
            gravadoAntes = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GruposProduto WHERE DsGrupoProduto = 'Aviamentos'"))
                               .toInt() > 0;
            // The refusal put the cursor back on "Quantidade".
            teclas(QStringLiteral("2"));
            enter(3);
            // The key was 0 before the window opened, so a positive value here shows that the good
            // row caused the group to be stored.
            chave = DMGrupoProdutos->CdGrupoProdutoAtual;
            c.btnCancela->click();
        };
        Roda([] {
            TCadGrupoProdutos cad(nullptr);
            return cad.Incluir(1);
        });
        QCOMPARE(custo.toDouble(), 3.5);
        QCOMPARE(msgQuantidade, QStringLiteral("Quantidade não informado(a) !"));
        QVERIFY(!gravadoAntes);
        QVERIFY(chave > 0);
        // Cancela keeps the group stored for its row, and the row.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT InTipoGrupo FROM GruposProduto WHERE CdGrupoProduto = :c"),
                            {{QStringLiteral("c"), chave}})
                     .toInt(),
                 1);
        QCOMPARE(Custo("InsumosGrupos", "QtComposicao", "CdGrupoProduto", chave), 2.0);

        // Set straight in the table so that the alteration below has a tax class to clear.
        Executa(QStringLiteral("UPDATE GruposProduto SET CdClassificacaoFiscal = 'X1' WHERE CdGrupoProduto = :c"),
                {{QStringLiteral("c"), chave}});
        // The refused quantity from the first half is still in the list, and the alteration is
        // expected to show no message.
        m_mensagens.clear();
        DMGrupoProdutos->CdGrupoProdutoAtual = chave;
        QString classeAntes;
        m_roteiros[QStringLiteral("TCadGrupoProdutos")] = [&](QDialog &d) {
            auto &c = static_cast<TCadGrupoProdutos &>(d);
            classeAntes = c.cbClassificacao->currentText();
            // Entry 0 is "[Nenhuma]", which must be stored as NULL and not as an empty code. Entry
            // 10 of the type list is the type stored as the text "10".
            c.cbClassificacao->setCurrentIndex(0);
            c.cbTipo->setCurrentIndex(10);
            c.btnOK->click();
        };
        Roda([] {
            TCadGrupoProdutos cad(nullptr);
            return cad.Alterar(1);
        });
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(classeAntes, QStringLiteral("Classe X [X1]"));
        const QSqlQuery q = Executa(QStringLiteral("SELECT CdClassificacaoFiscal, CdTipoProduto, VlCustoInsumos"
                                                   " FROM GruposProduto WHERE CdGrupoProduto = :c"),
                                    {{QStringLiteral("c"), chave}});
        // Moving to the first row changes the query object, and q is const, so a copy is used.
        QSqlQuery r = q;
        QVERIFY(r.next());
        QVERIFY(r.value(0).isNull());
        QCOMPARE(r.value(1).toString(), QStringLiteral("10"));
        // OK totals the composition again: 2 of Fio at 7 gives 14, in place of the 3.5 that came
        // from the family.
        QCOMPARE(r.value(2).toDouble(), 2 * Custo("Insumos", "VlCusto", "CdInsumo", 1));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT InOperacao FROM LogAuditoria WHERE DsTabela = 'GruposProduto'"
                                           " AND DsChave = :c ORDER BY CdAuditoria DESC LIMIT 1"),
                            {{QStringLiteral("c"), QString::number(chave)}})
                     .toString(),
                 QStringLiteral("A"));
    }

    // The SPED filter compares the stored type as text: a group without a
    // type is not a "00".
    void FiltroTipoSped()
    {
        Executa(QStringLiteral("INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, InTipoGrupo, CdTipoProduto)"
                               " VALUES (20, 'Revenda', 0, '00'), (21, 'Sem tipo', 0, NULL), (22, 'Matéria', 0, '01')"));
        QStringList nomes;
        m_roteiros[QStringLiteral("TBrwGrupoProdutos")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwGrupoProdutos &>(d);
            b.cbTipoSped->setCurrentIndex(1);
            TModeloGrade &m = *b.Modelo();
            // The rows are counted here and now so that the loop below runs over the whole
            // filtered list.
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                nomes << m.Valor(i, QStringLiteral("DsGrupoProduto")).toString();
            b.reject();
        };
        Roda([] { return JanelasMenu::Abre(QStringLiteral("TBrwGrupoProdutos"), nullptr, {false, 0, 0}); });
        QCOMPARE(nomes, QStringList{QStringLiteral("Revenda")});
    }

    void ExclusaoGrupoAuditada_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<bool>("excluido");
        QTest::newRow("em uso por um produto") << 30 << false;
        QTest::newRow("livre") << 31 << true;
    }
    // Excluir in the group browse: a group a product still uses is refused
    // by the database and leaves no "E" in the audit trail; a free one goes
    // with exactly one "E".
    void ExclusaoGrupoAuditada()
    {
        QFETCH(int, grupo);
        QFETCH(bool, excluido);
        // This runs once per data row, so the groups may already exist the second time. The second
        // run deletes group 31, and Arvore needs that key free for its own group.
        Executa(QStringLiteral("INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, InTipoGrupo)"
                               " VALUES (30, 'Em uso', 0), (31, 'Livre', 0) ON CONFLICT DO NOTHING"));
        Executa(QStringLiteral("UPDATE Produtos SET CdGrupoProduto = 30 WHERE CdProduto = 1"));
        // Emptied so that the count of "E" rows below belongs to this deletion alone.
        Executa(QStringLiteral("DELETE FROM LogAuditoria"));
        bool achou = false;
        m_roteiros[QStringLiteral("TBrwGrupoProdutos")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwGrupoProdutos &>(d);
            TModeloGrade &m = *b.Modelo();
            m.ContaAgora();
            for (int i = 0; i < m.rowCount() && !achou; ++i)
                if (m.Valor(i, QStringLiteral("CdGrupoProduto")).toInt() == grupo) {
                    b.DBGrid1->VaiParaLinha(i);
                    achou = true;
                }
            // Without the row on the cursor, Excluir would act on whichever group happened to be
            // current.
            if (achou)
                b.btnExcluir->click();
            b.reject();
        };
        Roda([] { return JanelasMenu::Abre(QStringLiteral("TBrwGrupoProdutos"), nullptr, {true, 0, 0}); });
        // Undone before the checks, since a failing check leaves the function at once and would
        // keep product 1 tied to group 30.
        Executa(QStringLiteral("UPDATE Produtos SET CdGrupoProduto = NULL WHERE CdProduto = 1"));
        QVERIFY(achou);
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Deseja realmente excluir ?"));
        // Both cases show the question. The group in use adds the database's refusal, which makes
        // two messages.
        QCOMPARE(m_mensagens.size(), excluido ? 1 : 2);  // the refusal is shown
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GruposProduto WHERE CdGrupoProduto = :g"),
                            {{QStringLiteral("g"), grupo}})
                     .toInt(),
                 excluido ? 0 : 1);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE DsTabela = 'GruposProduto'"
                                           " AND DsChave = :g AND InOperacao = 'E'"),
                            {{QStringLiteral("g"), QString::number(grupo)}})
                     .toInt(),
                 excluido ? 1 : 0);
    }

    // A new input from the tree node "0101": its group and category, the
    // first free reference after it (0102 and 0103 are taken); a service
    // category shows no stock tab.
    void InsumoDaArvore()
    {
        DMParametros->InUtilizaComposicaoInsumos = true;
        ModuloCadastro(DMInsumos, nullptr)->CdInsumoAtual = 0;
        QString referencia, titulo;
        int grupo = 0, categoria = 0;
        // Both flags start opposite to what is expected, so they pass only if the script has set
        // them.
        bool estoque = true, composicao = false;
        m_roteiros[QStringLiteral("TCadInsumos")] = [&](QDialog &d) {
            auto &c = static_cast<TCadInsumos &>(d);
            referencia = c.Edit(QStringLiteral("CdReferencia"))->text();
            grupo = c.Dados->FieldByName(QStringLiteral("CdGrupoProduto")).AsInteger();
            categoria = c.Dados->FieldByName(QStringLiteral("CdCategoria")).AsInteger();
            titulo = c.windowTitle();
            // Visibility is asked by index, so each page is first located in the tab widget; a
            // fixed number would break if the pages were reordered.
            estoque = c.pgTabs->isTabVisible(c.pgTabs->indexOf(c.tsEstoque));
            composicao = c.pgTabs->isTabVisible(c.pgTabs->indexOf(c.tsComposicao));
            Digita(c.Edit(QStringLiteral("DsInsumo")), QStringLiteral("Bobina"));
            c.btnOK->click();
        };
        Roda([] {
            TCadInsumos cad(nullptr);
            return cad.Incluir(QStringLiteral("0101"));
        });
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(referencia, QStringLiteral("0104"));
        QCOMPARE(grupo, 10);
        QCOMPARE(categoria, 1);
        // The title follows the category taken from the node: category 1 is classified "S", so the
        // window speaks of a service instead of an input.
        QCOMPARE(titulo, QStringLiteral("Cadastro de Serviço"));
        QVERIFY(!estoque);
        QVERIFY(composicao);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdReferencia FROM Insumos WHERE DsInsumo = 'Bobina'")).toString(),
                 QStringLiteral("0104"));
    }

    // The composition dialog: an unknown reference is refused and cleared;
    // a known one with its quantity stores the row.
    void LinhaDeComposicao()
    {
        Executa(QStringLiteral("INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo) VALUES (45, 'PAI', 'Conjunto')"));
        // The current input is the parent the dialog adds to, which is why the stored row is
        // looked up under CdInsumoPai 45.
        ModuloCadastro(DMInsumos, nullptr)->CdInsumoAtual = 45;
        QString msg;
        m_roteiros[QStringLiteral("TCadInsumosItens")] = [&](QDialog &d) {
            auto &c = static_cast<TCadInsumosItens &>(d);
            Digita(c.edReferencia, QStringLiteral("xyz"));
            QTest::keyClick(c.edReferencia, Qt::Key_Return);
            msg = m_mensagens.value(0);
            Digita(c.edReferencia, QStringLiteral("0103"));
            QTest::keyClick(c.edReferencia, Qt::Key_Return);
            Digita(c.Edit(QStringLiteral("QtComposicao")), QStringLiteral("1.5"));
            c.btnOK->click();
        };
        const int r = Roda([] {
            TCadInsumosItens dlg(nullptr);
            return dlg.Incluir();
        });
        QCOMPARE(msg, QStringLiteral("Insumo não cadastrado(a) !"));
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT QtComposicao FROM InsumosInsumos WHERE CdInsumoPai = 45 AND CdInsumoFilho = 3"))
                     .toDouble(),
                 1.5);
    }

    // Five levels in reference order; the search skips level 4; a leaf
    // picked in the tree picker gives its reference.
    void Arvore()
    {
        // Each reference extends the one above it by one digit, from "7" to "77777", and that is
        // what nests the levels. The hierarchy function is called last so that it sees the rows
        // just inserted.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, InTipoGrupo, CdReferencia) VALUES"
            " (31, 'Nivel zero', 1, '7'), (32, 'Nivel um', 1, '77'), (33, 'Nivel dois', 1, '777'),"
            " (34, 'Nivel tres', 1, '7777');"
            "INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, CdGrupoProduto) VALUES (50, '77777', 'Folha', 34);"
            "SELECT SPGruposProdutoHierarquico();"));
        QStringList caminho;
        bool achouNivel4 = true, achouNivel3 = false;
        m_roteiros[QStringLiteral("TConInsumos")] = [&](QDialog &d) {
            auto &c = static_cast<TConInsumos &>(d);
            QTreeWidget *t = c.Arvore->Arvore;
            QTreeWidgetItem *no = t->topLevelItem(0);
            caminho << no->text(0);
            // Walks down from the root through the child whose text starts with "7", collecting
            // each text, and stops at a node without such a child, here the leaf. The other
            // branches, such as group 01, are passed over.
            for (;;) {
                QTreeWidgetItem *prox = nullptr;
                for (int k = 0; k < no->childCount(); ++k)
                    if (no->child(k)->text(0).startsWith(QLatin1Char('7')))
                        prox = no->child(k);
                if (!prox)
                    break;
                caminho << prox->text(0);
                no = prox;
            }
            // The leaf sits at level 4 when "7" counts as level 0, so it must not be found, while
            // its parent at level 3 is. The search text is in lower case although the names are
            // not, so case must not matter.
            achouNivel4 = c.Arvore->Localiza(QStringLiteral("folha"));
            achouNivel3 = c.Arvore->Localiza(QStringLiteral("nivel tres"));
            // The searches may have moved the selection, so the leaf is made current again. The
            // signal is emitted directly, which avoids having to scroll to the item and hit it
            // with the mouse.
            t->setCurrentItem(no);
            emit t->itemDoubleClicked(no, 0);
        };
        QVariant escolhido;
        Roda([&] {
            escolhido = Escolhas::Escolhe(QStringLiteral("TConInsumos"), nullptr, {QString(), QString()});
            return 0;
        });
        QCOMPARE(caminho, (QStringList{QStringLiteral("Grupos"), QStringLiteral("7 - Nivel zero"), QStringLiteral("77 - Nivel um"),
                                       QStringLiteral("777 - Nivel dois"), QStringLiteral("7777 - Nivel tres"),
                                       QStringLiteral("77777 - Folha")}));
        QVERIFY(!achouNivel4);
        QVERIFY(achouNivel3);
        QCOMPARE(escolhido.toString(), QStringLiteral("77777"));
        // The text ends at the first hyphen, not at the " - " before the name, so "A-1" comes back
        // as "A".
        QCOMPARE(TArvoreInsumos::ReferenciaDoTexto(QStringLiteral("A-1 - Nome")), QStringLiteral("A"));
    }

    // The production sheet of a product without inputs: the first row is
    // number 1, the input brings its cost, Enter on the last field stores the
    // row and starts the next, the same input again is refused in words, OK
    // confirms the sheet.
    void FichaTecnica()
    {
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor) VALUES (90, 'Saia', 'SA-90')"));
        QString ordem, custo, msg;
        m_roteiros[QStringLiteral("TCadProdutosProducao")] = [&](QDialog &d) {
            auto &c = static_cast<TCadProdutosProducao &>(d);
            // Typed in the grid: the order proposed, the input chosen from its
            // list, the consumption; Enter on "Sub-Total" stores the row.
            c.grdInsumos->setFocus();
            // Lets the grid react to the focus and start its first row before the proposed order
            // number is read.
            QCoreApplication::processEvents();
            ordem = c.grdInsumos->model()->index(0, 0).data().toString();
            // Types one row for input 1. The order is accepted, the input is picked from its list,
            // Enter passes the observation, then the consumption is typed and four Enters go
            // through consumption, unit, cost and sub-total. An empty text leaves the consumption
            // as it is.
            const auto linha = [&](const QString &consumo) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::qWait(30);
                auto *lista = c.grdInsumos->findChild<QComboBox *>();
                QVERIFY(lista);
                // The list opens by itself and would take the keys while it is up, so it is closed
                // before Return goes to the combo box.
                lista->hidePopup();
                // Entries end with the code in brackets. Matching the whole "[1]" keeps input 1
                // from being confused with a code such as 11.
                lista->setCurrentIndex(lista->findText(QStringLiteral("[1]"), Qt::MatchEndsWith));
                QTest::keyClick(lista, Qt::Key_Return);
                custo = QString::number(DMProdutos->TabInsumos->FieldByName(QStringLiteral("VlCusto")).AsFloat());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                for (QChar ch : consumo)
                    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
                for (int i = 0; i < 4; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            };
            linha(QStringLiteral("2"));
            // The same input a second time. No Esc follows the refusal, and OK must still close
            // the window with a single row stored and no further message.
            linha(QString());
            msg = m_mensagens.value(0);
            c.btnOK->click();
        };
        const int r = Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadProdutosProducao.Alterar"), nullptr, {90}); });
        QVERIFY2(m_mensagens.size() <= 1, qPrintable(m_mensagens.join(QLatin1Char(10))));
        QCOMPARE(ordem, QStringLiteral("1"));
        QCOMPARE(custo.toDouble(), Custo("Insumos", "VlCusto", "CdInsumo", 1));
        QCOMPARE(msg, QStringLiteral("Não pode haver 2 registros com mesmo código de insumo !"));
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) || '/' || MAX(NrOrdem) || '/' || MAX(QtConsumo)"
                                           " FROM ProdutosInsumos WHERE CdProduto = 90"))
                     .toString(),
                 QStringLiteral("1/1/2.0000"));
    }

    // Three inputs of unit cost 2 and consumption 1.5: three rows of 3, a
    // sub-total of 9, with three places; an observation prints its own line.
    void FichaDeCusto()
    {
        // The three observations are NULL, a text and two blanks. Just one "Obs.:" line is
        // expected, so blanks count as no observation.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, VlCusto) VALUES (60, 'C1', 'Botão', 2),"
            " (61, 'C2', 'Zíper', 2), (62, 'C3', 'Etiqueta', 2);"
            "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor) VALUES (70, 'Casaco', 'CS-70');"
            "INSERT INTO ProdutosInsumos (CdProduto, CdInsumo, NrOrdem, QtConsumo, VlCusto, DsProdutoInsumo) VALUES"
            " (70, 60, 1, 1.5, 2, NULL), (70, 61, 2, 1.5, 2, 'costurado à mão'), (70, 62, 3, 1.5, 2, '  ')"));
        DMParametros->InGradeProdutos = 0;
        DMParametros->InUtilizaColecao = false;
        TRelCustoProduto rel;
        const QString texto = TextoDoPreview([&] { rel.Executar(70); });
        // Each row costs 1.5 x 2 = 3. The unit cost, the consumption and the sub-total do not
        // contain "3,000", so the count is exactly the three row totals.
        QCOMPARE(texto.count(QStringLiteral("3,000")), 3);
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("Sub-Total:\\s+9,000"))), qPrintable(texto));
        QCOMPARE(texto.count(QStringLiteral("Obs.:")), 1);
        QVERIFY(texto.contains(QStringLiteral("costurado à mão")));
        QVERIFY(texto.contains(QStringLiteral("Produto: CS-70 - Casaco")));
        QVERIFY(!texto.contains(QStringLiteral("Grade:")));
        QCOMPARE(TRelCustoProduto::AlturaCabecalhoProduto(false, false), 86);

        m_mensagens.clear();
        TRelCustoProduto vazio;
        // Product 1234 does not exist. No preview opens, so the text stays empty and the message
        // is the only outcome.
        const QString nada = TextoDoPreview([&] { vazio.Executar(1234); });
        QVERIFY(nada.isEmpty());
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Não houve resultado para o relatório !"));
    }

    // An input nothing consumes prints its line and the consumer titles, no
    // consumer; zero figures print blank.
    void InsumosXProdutos()
    {
        Executa(QStringLiteral("INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, VlCusto, QtSaldo)"
                               " VALUES (80, 'SOLTO', 'Insumo solto', 0, 0)"));
        TRelSaldoInsumos rel;
        const QString texto = TextoDoPreview([&] { rel.Prepara({}, 80); });
        QVERIFY2(texto.contains(QStringLiteral("Insumo solto")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Descrição do Produto")));
        // Cost and balance of this input are both 0, so a zero printed with four places would show
        // up here.
        QVERIFY(!texto.contains(QStringLiteral("0,0000")));
        // The consumers of Fio: the product that uses it.
        TRelSaldoInsumos rel2;
        const QString fio = TextoDoPreview([&] { rel2.Prepara({}, 1); });
        QVERIFY2(fio.contains(QStringLiteral("BL-1")), qPrintable(fio));
    }
};

// Creates the QApplication the windows need and runs the slots. The moc file is included after the
// class because Q_OBJECT is used in a source file, so its generated code has to be compiled here.
QTEST_MAIN(TestInsumos)
#include "tst_Insumos.moc"
