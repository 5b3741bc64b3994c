// Price lists: the bulk procedures (include by scope, adjustment to four
// places, copy), a failure inside any of them changing nothing, the deletion
// of a list with its refusals and its single transaction, the item grid's
// variation, the fast price entry, the browse's active filter and the picker.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UCadastrosPrecos.h"
#include "products/UListaPrecos.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {
// Every result comes back as text, so counts are compared with strings such as "3" and a NULL
// reads as an empty string.
QString Texto(const QString &sql, const TParametros &p = {})
{
    return ValorUnico(sql, p).toString();
}

// "CdProduto:price" of a list's items in product order; "-" for no price.
QString Itens(int lista)
{
    // Ordering by product makes the text comparable as a whole. Prices are written with four
    // places, so a stored 9 reads "1:9.0000", and a list without items gives an empty string.
    QSqlQuery q = Executa(QStringLiteral("SELECT CdProduto, VlUnitarioLista FROM IListaPrecos"
                                         " WHERE CdListaPreco = :l ORDER BY CdProduto"),
                          {{QStringLiteral("l"), lista}});
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + QLatin1Char(':') +
                 (q.value(1).isNull() ? QStringLiteral("-") : Moeda::DeVariant(q.value(1)).ParaTexto(4));
    return r.join(QLatin1Char(' '));
}

// Inserts a header directly, bypassing the module under test. A scope argument of 0 means no
// restriction. The percentage travels as text and is cast by the server, so it never passes
// through a binary double.
int Lista(int cd, int firma = 0, int grupo = 0, int grade = 0, int colecao = 0, const QString &pc = QStringLiteral("0"),
          int status = 1)
{
    // Zero has to become NULL rather than be stored as 0, since a scope column holding 0 would
    // name a firm, group, grid or collection that the fixture does not have.
    const auto nulo = [](int v) { return v > 0 ? QVariant(v) : QVariant(); };
    Executa(QStringLiteral("INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco, InStatus, CdFornecedor, CdGrupoProduto,"
                           " CdGrade, CdColecao, PcReajuste) VALUES (:cd, :ds, :st, :f, :g, :gr, :c, CAST(:pc AS NUMERIC))"),
            {{QStringLiteral("cd"), cd}, {QStringLiteral("ds"), QStringLiteral("Lista %1").arg(cd)},
             {QStringLiteral("st"), status}, {QStringLiteral("f"), nulo(firma)}, {QStringLiteral("g"), nulo(grupo)},
             {QStringLiteral("gr"), nulo(grade)}, {QStringLiteral("c"), nulo(colecao)}, {QStringLiteral("pc"), pc}});
    return cd;
}

// Adds one item with 'X' as its supplier code, which no product in the fixture has, so a test can
// tell an untouched item from one written by the bulk include. A null price reaches the CAST as
// NULL and stays an item without a price.
void Item(int lista, int produto, const QVariant &preco)
{
    Executa(QStringLiteral("INSERT INTO IListaPrecos (CdListaPreco, CdProduto, NrProdutoFornecedor, VlUnitarioLista)"
                           " VALUES (:l, :p, 'X', CAST(:v AS NUMERIC))"),
            {{QStringLiteral("l"), lista}, {QStringLiteral("p"), produto}, {QStringLiteral("v"), preco}});
}

// A server-side failure on one product's item, as a broken row would cause.
void InjetaFalha(int produto)
{
    // The trigger fires on insert and on update, so one helper breaks the include, the adjustment
    // and the copy alike. Items the test needs must be inserted before this call. The function is
    // replaceable but the trigger is not: a second call without RetiraFalha between them fails
    // because the trigger already exists.
    ExecutaVarios(QStringLiteral(
        "CREATE OR REPLACE FUNCTION tst_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.CdProduto = %1 THEN RAISE EXCEPTION 'falha injetada'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER tst_falha BEFORE INSERT OR UPDATE ON IListaPrecos FOR EACH ROW EXECUTE FUNCTION tst_falha();")
                      .arg(produto));
}
void RetiraFalha()
{
    // Drops both triggers, this helper's and the one Exclusao creates, and IF EXISTS lets it run
    // when neither is there. The functions stay in the database and are overwritten by the next
    // CREATE OR REPLACE.
    ExecutaVarios(QStringLiteral("DROP TRIGGER IF EXISTS tst_falha ON IListaPrecos;"
                                 "DROP TRIGGER IF EXISTS tst_falha_lista ON ListaPrecos;"));
}
} // namespace

// One database session serves the whole class, and init empties the lists before each test and
// each data row. Products are seeded once and not restored. Message boxes are answered by a script
// that records their text, and windows are driven by a script each test installs and then removes.
class TestListaPrecos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts shown since the last clear, in order of appearance; several tests rely on the position
    // as well as the content.
    QStringList m_mensagens;
    // Answer the message script gives to every question; false plays a user who declines.
    bool m_resposta = true;

    // The bulk include and the adjustment take no list argument and work on CdListaPrecoAtual, so
    // tests reach the module through here to set it first. A value of 0 means no current list, as
    // used before a copy or a new list.
    TDMListaPrecos &DM(int lista)
    {
        TDMListaPrecos *dm = ModuloCadastro(DMListaPrecos, nullptr);
        dm->CdListaPrecoAtual = lista;
        return *dm;
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("listaprecos"));
        // The script captures this, so it must be taken out before the test object goes;
        // cleanupTestCase does that.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        // Two firms, two groups, two grids, two collections; products 1..6:
        // 5 is inactive, 6 has no price.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor) VALUES (1, 'Firma Um'), (2, 'Firma Dois');"
            "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (1, 'Grupo Um'), (2, 'Grupo Dois');"
            "INSERT INTO Grades (CdGrade, DsGrade) VALUES (1, 'Grade Um'), (2, 'Grade Dois');"
            "INSERT INTO Colecoes (CdColecao, DsColecao) VALUES (1, 'Verão'), (2, 'Inverno');"
            "INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, DsProduto, CdFornecedor, CdGrupoProduto, CdGrade,"
            " CdColecao, VlProduto, InStatus) VALUES"
            " (1, 'A1', 'Produto Um', 1, 1, 1, 1, 1.2345, 1),"
            " (2, 'A2', 'Produto Dois', 1, 2, 1, 2, 100, 1),"
            " (3, 'B3', 'Produto Três', 2, 1, 2, 1, 50, 1),"
            " (4, 'A4', 'Produto Quatro', 1, 1, 2, 2, 10, 1),"
            " (5, 'A5', 'Produto Cinco', 1, 1, 1, 1, 10, 0),"
            " (6, 'A6', 'Produto Seis', 1, 1, 1, 1, NULL, 1);"));
    }
    void cleanupTestCase()
    {
        // Both scripts are cleared before the session is released, so no callback into this object
        // outlives it.
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
        // This must precede the deletes below: a leftover trigger on ListaPrecos would raise on
        // the first header removed.
        RetiraFalha();
        // References go first, then items, then headers, so no agent, order or item is left
        // pointing at a list that is gone.
        ExecutaVarios(QStringLiteral("UPDATE Represen SET CdListaPreco = NULL; DELETE FROM Pedidos;"
                                     "DELETE FROM IListaPrecos; DELETE FROM ListaPrecos;"));
    }
    // Qt Test calls this after each data row too, even a failed one, so a module or trigger left
    // by an aborted test does not reach the next.
    void cleanup()
    {
        delete DMListaPrecos;
        RetiraFalha();
    }

    // Active products within the list's scope come in with their own code and
    // registered price; items already on the list stay as they were.
    void InsereTodos_data()
    {
        QTest::addColumn<int>("firma");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("colecao");
        QTest::addColumn<QString>("esperado");
        // Product 1 keeps its 9 instead of the registered 1.2345, inactive 5 is left out, and 6,
        // which has no registered price, comes in at 0.0000 rather than without a price.
        QTest::newRow("sem escopo") << 0 << 0 << 0 << 0 << "1:9.0000 2:100.0000 3:50.0000 4:10.0000 6:0.0000";
        QTest::newRow("firma") << 1 << 0 << 0 << 0 << "1:9.0000 2:100.0000 4:10.0000 6:0.0000";
        QTest::newRow("grupo") << 0 << 1 << 0 << 0 << "1:9.0000 3:50.0000 4:10.0000 6:0.0000";
        // Grid 2 holds products 3 and 4. Product 1 belongs to grid 1 and shows up only because the
        // test put it on the list beforehand: scope limits what is added and removes nothing.
        QTest::newRow("grade") << 0 << 0 << 2 << 0 << "1:9.0000 3:50.0000 4:10.0000";
        QTest::newRow("colecao") << 0 << 0 << 0 << 2 << "1:9.0000 2:100.0000 4:10.0000";
        // The scopes combine with AND. Firm 1 has 1, 2, 4, 5 and 6; group 1 drops 2, being
        // inactive drops 5, and what remains is 1, 4 and 6.
        QTest::newRow("firma e grupo") << 1 << 1 << 0 << 0 << "1:9.0000 4:10.0000 6:0.0000";
    }
    void InsereTodos()
    {
        QFETCH(int, firma);
        QFETCH(int, grupo);
        QFETCH(int, grade);
        QFETCH(int, colecao);
        QFETCH(QString, esperado);
        Lista(10, firma, grupo, grade, colecao);
        // The price differs from product 1's registered 1.2345, so an overwrite would show.
        Item(10, 1, QStringLiteral("9"));
        // Splitting an empty string still gives one element, so this way of counting needs at
        // least one item on the list; the item just added guarantees it.
        const int antes = Itens(10).split(QLatin1Char(' ')).size();
        const int incluidos = DM(10).InsereTodosProdutos();
        QCOMPARE(Itens(10), esperado);
        // The return value counts added items only: without scope, 5 expected entries less the 1
        // already there gives 4.
        QCOMPARE(incluidos, esperado.split(QLatin1Char(' ')).size() - antes);
        QCOMPARE(Texto(QStringLiteral("SELECT NrProdutoFornecedor FROM IListaPrecos WHERE CdListaPreco = 10"
                                      " AND CdProduto = 1")),
                 QStringLiteral("X"));
        // Searching for "4:" is enough because the fixture's product codes have a single digit and
        // a colon appears only after a code.
        if (esperado.contains(QLatin1String("4:")))
            QCOMPARE(Texto(QStringLiteral("SELECT NrProdutoFornecedor FROM IListaPrecos WHERE CdListaPreco = 10"
                                          " AND CdProduto = 4")),
                     QStringLiteral("A4"));
        // A second run adds nothing.
        QCOMPARE(DM(10).InsereTodosProdutos(), 0);
    }

    // The adjustment keeps four places; items without a price stay without.
    void Reajuste_data()
    {
        QTest::addColumn<QString>("pc");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("esperado");
        // 1.2345 x 1.10 is 1.35795, an exact tie at the fifth place that goes up to 1.3580;
        // cutting instead of rounding would give 1.3579.
        QTest::newRow("10% de 1,2345") << "10" << "1.2345" << "1.3580";
        QTest::newRow("desconto") << "-10" << "100" << "90.0000";
        // 3 x 1.33333333 is 3.99999999, which rounds to 4.0000, so the percentage has to be used
        // with all six of its places.
        QTest::newRow("fração longa") << "33.333333" << "3" << "4.0000";
        // 1.0001 x 1.005 is 1.0051005, and the digits after the fourth place are dropped to give
        // 1.0051.
        QTest::newRow("meio para cima") << "0.5" << "1.0001" << "1.0051";
        QTest::newRow("zero") << "0" << "7.5" << "7.5000";
    }
    void Reajuste()
    {
        QFETCH(QString, pc);
        QFETCH(QString, preco);
        QFETCH(QString, esperado);
        Lista(20, 0, 0, 0, 0, pc);
        Item(20, 1, preco);
        // An item without a price next to a priced one: the expected "2:-" would become "2:0.0000"
        // if the adjustment treated NULL as zero.
        Item(20, 2, QVariant());
        DM(20).AplicaReajuste();
        QCOMPARE(Itens(20), QStringLiteral("1:%1 2:-").arg(esperado));
    }

    // The copy gets the next key, the header and every item.
    void Copia()
    {
        // Status 0 and a percentage of 2.5 differ from the defaults of Lista, so a copy that reset
        // either of them would fail the header comparison.
        Lista(30, 1, 1, 0, 0, QStringLiteral("2.5"), 0);
        // Raises the highest key to 31, which makes the copy 32 and shows that the key follows the
        // table and not the source list.
        Lista(31);
        Item(30, 1, QStringLiteral("1.5"));
        Item(30, 2, QStringLiteral("2.25"));
        const int nova = DM(0).CopiaLista(30);
        QCOMPARE(nova, 32);
        QCOMPARE(Itens(32), Itens(30));
        // In SQL a NULL operand makes the whole || expression NULL, so only columns filled in list
        // 30 are joined; its empty grid and collection are left out.
        QCOMPARE(Texto(QStringLiteral("SELECT DsListaPreco || '/' || InStatus || '/' || CdFornecedor || '/' ||"
                                      " CdGrupoProduto || '/' || PcReajuste FROM ListaPrecos WHERE CdListaPreco = 32")),
                 QStringLiteral("Lista 30 (Cópia)/0/1/1/2.500000"));
        // Copying a list that does not exist returns 0 and adds no header: the count stays at 30,
        // 31 and 32.
        QCOMPARE(DM(0).CopiaLista(99), 0);
        QCOMPARE(Texto(QStringLiteral("SELECT COUNT(*) FROM ListaPrecos")), QStringLiteral("3"));
    }

    // A failure on one item leaves the list as it was, whichever procedure.
    void FalhaNaoAltera_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::newRow("incluir todos") << 0;
        QTest::newRow("reajuste") << 1;
        QTest::newRow("copia") << 2;
    }
    void FalhaNaoAltera()
    {
        QFETCH(int, operacao);
        Lista(40, 0, 0, 0, 0, QStringLiteral("10"));
        Item(40, 1, QStringLiteral("1.2345"));
        Item(40, 3, QStringLiteral("50"));
        const QString antes = Itens(40);
        // The broken product has to be one the operation writes. Product 6 is not on the list yet,
        // so the include must insert it; product 3 is already there, so the adjustment updates it
        // and the copy inserts it again. Injecting only now lets the setup above store product 3.
        InjetaFalha(operacao == 0 ? 6 : 3);
        TDMListaPrecos &dm = DM(40);
        try {
            if (operacao == 0)
                dm.InsereTodosProdutos();
            else if (operacao == 1)
                dm.AplicaReajuste();
            else
                dm.CopiaLista(40);
            // Reached only when nothing was thrown; without it, an operation that never touched
            // the broken item would pass unnoticed.
            QFAIL("a falha injetada não chegou");
        } catch (const EErroBanco &e) {
            // Matching the trigger's own text rules out some other database error passing for the
            // injected one.
            QVERIFY2(e.Mensagem().contains(QLatin1String("falha injetada")), qPrintable(e.Mensagem()));
        }
        QCOMPARE(Itens(40), antes);
        // Comparing list 40 alone would not show a half-made copy, so the totals are checked too:
        // one header and two items mean that neither a new header nor part of its items survived.
        QCOMPARE(Texto(QStringLiteral("SELECT COUNT(*) FROM ListaPrecos")), QStringLiteral("1"));
        QCOMPARE(Texto(QStringLiteral("SELECT COUNT(*) FROM IListaPrecos")), QStringLiteral("2"));
    }

    // Orders are counted before agents; a refusal deletes nothing; a failure
    // deleting the header keeps the items too.
    void Exclusao()
    {
        Lista(50);
        Item(50, 1, QStringLiteral("1"));
        // Both kinds of reference exist at once, so the message shows which is checked first. The
        // upsert works whether or not agent 900 is already there, since init clears only the list
        // column of Represen.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Pedidos (CdPedido, CdListaPreco) VALUES (1, 50), (2, 50), (3, 50);"
            "INSERT INTO Represen (CdRepresentante, DsRepresentante, CdListaPreco) VALUES (900, 'Vendedor', 50)"
            " ON CONFLICT (CdRepresentante) DO UPDATE SET CdListaPreco = 50;"));
        // Runs one deletion attempt in a new window object. A thrown error is added to the same
        // list as the messages shown, so position 0 is the confirmation and position 1 the refusal
        // or the error.
        const auto exclui = [this] {
            m_mensagens.clear();
            TCadListaPrecos cad(nullptr);
            try {
                cad.Excluir();
            } catch (const EErro &e) {
                m_mensagens << e.Mensagem();
            }
        };
        // Called only for its effect of making list 50 current, which is the list Excluir acts on.
        DM(50);
        exclui();
        QCOMPARE(m_mensagens.value(1),
                 QStringLiteral("Existe 3 Pedido(s) com esta Lista.\nNão será possível excluir !"));
        QCOMPARE(m_mensagens.value(1).split(QLatin1Char('\n')).value(1), QStringLiteral("Não será possível excluir !"));
        // With the orders gone, the single agent is what still holds the list.
        Executa(QStringLiteral("DELETE FROM Pedidos"));
        exclui();
        QCOMPARE(m_mensagens.value(1),
                 QStringLiteral("Existe 1 Representante(s) com esta Lista.\nNão será possível excluir !"));
        QCOMPARE(Itens(50), QStringLiteral("1:1.0000"));
        Executa(QStringLiteral("UPDATE Represen SET CdListaPreco = NULL"));

        // This trigger raises for any header deleted, after the refusals no longer apply. If the
        // items were removed in a transaction of their own, the check that follows would find the
        // list empty.
        ExecutaVarios(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tst_falha_lista() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
            " RAISE EXCEPTION 'lista presa'; END $$;"
            "CREATE TRIGGER tst_falha_lista BEFORE DELETE ON ListaPrecos FOR EACH ROW EXECUTE FUNCTION tst_falha_lista();"));
        exclui();
        QVERIFY2(m_mensagens.value(1).contains(QLatin1String("lista presa")), qPrintable(m_mensagens.join('|')));
        QCOMPARE(Itens(50), QStringLiteral("1:1.0000"));
        RetiraFalha();

        // Declining the confirmation must leave the header in place, even though nothing else
        // blocks the deletion any more.
        m_resposta = false;
        exclui();
        QCOMPARE(Texto(QStringLiteral("SELECT COUNT(*) FROM ListaPrecos")), QStringLiteral("1"));
        m_resposta = true;
        exclui();
        // A deletion that goes through shows the confirmation and nothing after it.
        QCOMPARE(m_mensagens, QStringList{MsgConfirmaExclusao});
        QCOMPARE(Texto(QStringLiteral("SELECT COUNT(*) FROM ListaPrecos")), QStringLiteral("0"));
        QCOMPARE(Itens(50), QString());
    }

    // "% Variação": list over registered price, 0 unless both are above 0.
    void Variacao()
    {
        Lista(60);
        // init does not restore Produtos, so the base price is set here: 110 over 100 gives the
        // 10.0000 expected below.
        Executa(QStringLiteral("UPDATE Produtos SET VlProduto = 100 WHERE CdProduto = 2"));
        Item(60, 2, QStringLiteral("110"));
        Item(60, 4, QVariant());
        Item(60, 6, QStringLiteral("5"));
        Item(60, 1, QStringLiteral("1.3580"));
        TDMListaPrecos &dm = DM(60);
        dm.AbreItens();
        TModeloGrade &m = *dm.vwItensLista;
        QCOMPARE(m.rowCount(), 4);
        // Keyed by product, so the checks do not depend on the order of the grid's rows.
        QHash<int, QString> variacao;
        for (int i = 0; i < m.rowCount(); ++i)
            variacao[m.Valor(i, QStringLiteral("CdProduto")).toInt()] =
                Moeda::DeVariant(m.Valor(i, QStringLiteral("PcVariacao"))).ParaTexto(4);
        QCOMPARE(variacao.value(2), QStringLiteral("10.0000"));
        // Product 4 has a registered price but none on the list, and product 6 the reverse. Each
        // lacks one side of the ratio and gives 0, which also avoids dividing by the missing
        // price.
        QCOMPARE(variacao.value(4), QStringLiteral("0.0000"));
        QCOMPARE(variacao.value(6), QStringLiteral("0.0000"));
        // 1.3580 / 1.2345 is 1.1000405, or 10.00405 percent, which rounds to 10.0041: the
        // variation comes from the rounded list price, not from the 10 percent that may have
        // produced it.
        QCOMPARE(variacao.value(1), QStringLiteral("10.0041"));
    }

    // The edit window: a price typed in "Valor Lista" and Enter saves it and
    // goes to the next item; a product already on the list is refused.
    void EntradaRapida()
    {
        Lista(70);
        Executa(QStringLiteral("UPDATE IListaPrecos SET NrProdutoFornecedor = 'Z'"));
        Item(70, 1, QStringLiteral("1"));
        Item(70, 2, QStringLiteral("2"));
        // Item gives both rows the code 'X'; this makes them C1 and C2, the latter matching what
        // the registered choice returns.
        Executa(QStringLiteral("UPDATE IListaPrecos SET NrProdutoFornecedor = 'C' || CdProduto"));
        TDMListaPrecos &dm = DM(70);
        dm.ChaveAtual = 70;
        // Replaces the product picker with a function that answers product 2 at once, without a
        // window. Product 2 is already on the list, so adding it must hit the key. The
        // registration is cleared after the run.
        Escolhas::Registra(QStringLiteral("TBrwProdutos"), [](QWidget *, const QVariantList &) {
            return QVariant(QVariantList{2, QStringLiteral("C2")});
        });
        // These starting values match none of the expected ones, so a script that leaves early
        // cannot pass the checks at the end.
        int linhaDepois = -1, colunaDepois = -1;
        bool colunaPreco = false;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = static_cast<TCadListaPrecos &>(d);
            // Without an active window QApplication::focusWidget gives null, and the editor could
            // not be found below.
            QApplication::setActiveWindow(&c);
            QCoreApplication::processEvents();
            TModeloGrade &m = *dm.vwItensLista;
            // Looked up by field name, so the test does not depend on the order of the grid's
            // columns.
            const int coluna = m.IndiceCampo(QStringLiteral("VlUnitarioLista"));
            c.grdItens->setFocus();
            c.grdItens->setCurrentIndex(m.index(0, coluna));
            // The first key opens the price's editor.
            QTest::keyClick(c.grdItens, Qt::Key_7);
            // On a busy machine the editor takes the focus a few events later.
            QWidget *editor = QApplication::focusWidget();
            // Waits up to 100 x 10 ms, about a second, for focus to leave the grid; the grid
            // itself holding focus means that the editor is not open yet.
            for (int i = 0; i < 100 && (!editor || editor == c.grdItens); ++i) {
                QTest::qWait(10);
                editor = QApplication::focusWidget();
            }
            // Giving up as Rejected makes the mrOk check fail cleanly instead of sending keys to a
            // null widget.
            if (!editor || editor == c.grdItens)
                return int(QDialog::Rejected);
            // The 7 that opened the editor is already in it, so ",25" completes 7,25, typed with a
            // decimal comma and stored as 7.2500.
            QTest::keyClicks(editor, QStringLiteral(",25"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(30);
            linhaDepois = c.grdItens->LinhaAtual();
            colunaPreco = c.grdItens->currentIndex().column() == coluna;
            // Enter outside the editor on another column moves to the next column.
            c.grdItens->setCurrentIndex(m.index(1, 0));
            QTest::keyClick(c.grdItens, Qt::Key_Return);
            colunaDepois = c.grdItens->currentIndex().column();
            c.IncluirItemClick();
            c.btnOK->click();
            return c.result();
        });
        TCadListaPrecos cad(nullptr);
        QCOMPARE(cad.Alterar(false), int(TBrwPadrao::mrOk));
        DefineRoteiroJanelas({});
        Escolhas::Registra(QStringLiteral("TBrwProdutos"), {});
        // Product 2 keeps its 2.0000, so the refused addition neither replaced nor duplicated it.
        QCOMPARE(Itens(70), QStringLiteral("1:7.2500 2:2.0000"));
        QCOMPARE(linhaDepois, 1);
        QCOMPARE(colunaDepois, 1);
        QVERIFY(colunaPreco);
        QCOMPARE(m_mensagens.size(), 1);  // the key violation of product 2
    }

    // A new list saved by "Incluir Todos Produtos" exists before its items;
    // "Aplicar Reajuste" applies the typed percentage.
    void NovaListaEmLote()
    {
        Escolhas::Registra(QStringLiteral("TBrwFornecedores"), {});
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = static_cast<TCadListaPrecos &>(d);
            QApplication::setActiveWindow(&c);
            QCoreApplication::processEvents();
            QTest::keyClicks(c.Edit(QStringLiteral("DsListaPreco")), QStringLiteral("Nova"));
            QTest::keyClicks(c.Edit(QStringLiteral("CdFornecedor")), QStringLiteral("2"));
            // Items need a list key, so this click has to store the header before including
            // products. Firm 2 has just product 3, registered at 50.
            c.IncluirTodosClick();
            c.Edit(QStringLiteral("PcReajuste"))->setFocus();
            QTest::keyClicks(c.Edit(QStringLiteral("PcReajuste")), QStringLiteral("10.5"));
            c.AplicarReajusteClick();
            c.btnOK->click();
            return c.result();
        });
        // No list is current when the form opens; the new key is expected in CdListaPrecoAtual
        // afterwards, and it is 1 because init emptied the table.
        DM(0);
        TCadListaPrecos cad(nullptr);
        QCOMPARE(cad.Incluir(), int(TBrwPadrao::mrOk));
        DefineRoteiroJanelas({});
        QCOMPARE(DMListaPrecos->CdListaPrecoAtual, 1);
        QCOMPARE(Texto(QStringLiteral("SELECT DsListaPreco || '/' || InStatus || '/' || PcReajuste FROM ListaPrecos")),
                 QStringLiteral("Nova/1/10.500000"));
        // 50 x 1.105 is 55.25, so the typed 10.5 was applied to the item the include had just
        // added.
        QCOMPARE(Itens(1), QStringLiteral("3:55.2500"));
        QVERIFY2(m_mensagens.size() == 2, qPrintable(m_mensagens.join('|')));
    }

    // "SOMENTE ATIVOS" hides inactive lists; unchecked they show in red.
    void SomenteAtivos()
    {
        Lista(1);
        Lista(2, 0, 0, 0, 0, QStringLiteral("0"), 0);
        Lista(3);
        TBrwListaPrecos b(nullptr);
        QStringList vistos;
        DefineRoteiroJanelas([&](QDialog &) {
            // The model is fetched once and read both before and after the box changes, so the
            // filter has to refill this same object.
            TModeloGrade *m = b.Modelo();
            const auto linhas = [&] {
                QStringList l;
                // Builds each entry from the key in column 0, with a "v" when the row's text is
                // red: inactive list 2 becomes "2v".
                for (int i = 0; i < m->rowCount(); ++i)
                    l << m->Valor(i, 0).toString() + (b.DBGrid1->CorTexto(i) == QColor(Qt::red) ? "v" : "");
                return l.join(QLatin1Char(' '));
            };
            vistos << linhas();
            // The rows are read again right after this call, so the reload must happen inside it
            // and not wait for the event loop.
            b.chkSomenteAtivos->setChecked(false);
            vistos << linhas();
            return int(QDialog::Rejected);
        });
        b.Executa(true, false);
        DefineRoteiroJanelas({});
        QCOMPARE(vistos, (QStringList{QStringLiteral("1 3"), QStringLiteral("1 2v 3")}));
    }

    // The picker registered by name gives an active list's key; "Copiar"
    // on the browse copies the current list.
    void EscolhaECopia()
    {
        Lista(5);
        Lista(6);
        // The picker and the browse are both opened by name below, so registration has to come
        // first.
        RegistraPrecos();
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &b = static_cast<TBrwListaPrecos &>(d);
            // Rows count from 0, so row 1 is the second list, 6.
            b.DBGrid1->VaiParaLinha(1);
            b.DBGrid1DblClick();
            return d.result();
        });
        const QVariant escolhida = Escolhas::Escolhe(QStringLiteral("TBrwListaPrecos"), nullptr);
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &b = static_cast<TBrwListaPrecos &>(d);
            b.DBGrid1->VaiParaLinha(0);
            b.btnCopiar->click();
            return int(QDialog::Rejected);
        });
        JanelasMenu::Abre(QStringLiteral("TBrwListaPrecos"), nullptr);
        DefineRoteiroJanelas({});
        QCOMPARE(escolhida.toInt(), 6);
        // The copy asks once, the script agrees, and picking a list earlier added no message of
        // its own.
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Deseja realmente copiar esta Lista de Preços ?")});
        // With 5 and 6 stored, the next key is 7, and the text shows that row 0, list 5, was the
        // source.
        QCOMPARE(Texto(QStringLiteral("SELECT DsListaPreco FROM ListaPrecos WHERE CdListaPreco = 7")),
                 QStringLiteral("Lista 5 (Cópia)"));
    }

    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        Lista(1, 1, 1, 0, 0, QStringLiteral("10"));
        Lista(2, 0, 0, 0, 0, QStringLiteral("0"), 0);
        Item(1, 1, QStringLiteral("1.3580"));
        Item(1, 2, QStringLiteral("110"));
        Item(1, 4, QVariant());
        // Gives A1, A2 and A4, the same codes these products have in Produtos.
        Executa(QStringLiteral("UPDATE IListaPrecos SET NrProdutoFornecedor = 'A' || CdProduto"));
        TBrwListaPrecos b(nullptr);
        DefineRoteiroJanelas([&](QDialog &d) {
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            // One script serves two windows. Clicking btnAlterar opens the edit form while this
            // call is still running, so the script is entered again with the form, and comparing
            // addresses tells the two apart.
            if (&d == &b) {
                b.chkSomenteAtivos->setChecked(false);
                b.grab().save(QDir(pasta).filePath(QStringLiteral("BrwListaPrecos.png")));
                b.btnAlterar->click();
                return int(QDialog::Rejected);
            }
            auto &c = static_cast<TCadListaPrecos &>(d);
            c.resize(1000, 650);
            c.grdItens->setFocus();
            c.grdItens->setCurrentIndex(DMListaPrecos->vwItensLista->index(0, 4));
            QTest::keyClick(c.grdItens, Qt::Key_2);
            QCoreApplication::processEvents();
            c.grab().save(QDir(pasta).filePath(QStringLiteral("CadListaPrecos.png")));
            // The key goes to whatever holds the focus, the cell's editor when it is open, before
            // the form itself is cancelled.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            c.btnCancela->click();
            return c.result();
        });
        b.Executa(true, false);
        DefineRoteiroJanelas({});
    }
};

int main(int argc, char **argv)
{
    // Declared first, so it exists before QApplication starts and is destroyed after both the
    // application and the test object.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestListaPrecos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UListaPrecos.moc"
