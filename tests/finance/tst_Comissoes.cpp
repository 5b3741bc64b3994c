// Commission control on a real server and through its windows: the payment
// item's arithmetic (proportional commission, the agent's share, the pass-on
// date), the open and settled views, the received commission the server
// keeps on the installment, the rule lookup of orders, and the current
// account's statement with a balance per firm.

#include "Formatos.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "finance/UBrwComissoes.h"
#include "finance/UCadItensComissao.h"
#include "finance/UContaCorrenteFornecedores.h"
#include "params/UDamParametros.h"
#include "registries/UDamConfigComissao.h"
#include "widgets/CustomDBEdit.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/TREdit.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {
// With KORVANE_CAPTURA set (a folder), the windows are saved there for a look.
void Captura(QWidget &w, const char *nome)
{
    // An unset or empty KORVANE_CAPTURA makes this a no-op, so the tests can call it at each
    // interesting moment without depending on the folder.
    if (const QByteArray pasta = qgetenv("KORVANE_CAPTURA"); !pasta.isEmpty())
        w.grab().save(QString::fromLocal8Bit(pasta) + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

// Runs a query that yields one value and gives it back as money with two places. SQL NULL comes
// back as the word "null", so a column never filled cannot pass for 0.00 in a comparison.
QString Texto(const QString &sql, const TParametros &p = {})
{
    const QVariant v = ValorUnico(sql, p);
    return v.isNull() ? QStringLiteral("null") : Moeda::DeVariant(v).ParaTexto(2);
}

// The rows of the browse as "order/installment/item/saldo".
QStringList Linhas(TBrwComissoes &b)
{
    // An installment without a payment item leaves the third part empty: "100/1//100.00" is an
    // open installment with nothing received, "100/1/1/50.00" the same one after item 1 took half
    // of its commission.
    QStringList l;
    TModeloGrade &m = b.vwPedidosComissoes;
    m.ContaAgora();
    for (int i = 0; i < m.rowCount(); ++i)
        l << QStringLiteral("%1/%2/%3/%4")
                 .arg(m.Valor(i, QStringLiteral("CdPedido")).toString(), m.Valor(i, QStringLiteral("CdParcela")).toString(),
                      m.Valor(i, QStringLiteral("CdItemComissao")).toString(),
                      Moeda::DeVariant(m.Valor(i, QStringLiteral("VlSaldoComissao"))).ParaTexto(2));
    // Sorting as text frees the expected lists from the display order of the grid. The slash sorts
    // before the digits, so a row without an item comes ahead of one with an item for the same
    // installment.
    l.sort();
    return l;
}

// Moves the grid to the first row of the installment, which the button clicked next then works on.
// An installment with several items in the settled view has several rows, and the caller must step
// on from the first.
void VaiPara(TBrwComissoes &b, int pedido, int parcela)
{
    TModeloGrade &m = b.vwPedidosComissoes;
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.Valor(i, QStringLiteral("CdPedido")).toInt() == pedido &&
            m.Valor(i, QStringLiteral("CdParcela")).toInt() == parcela) {
            b.DBGrid1->VaiParaLinha(i);
            return;
        }
    QFAIL("row not found");
}

// Types into a field as a clerk does and leaves it with Tab.
void Digita(QLineEdit *e, const QString &texto)
{
    // Real key events are sent instead of setText, because the tests depend on what the field does
    // while typing and when it is left: upper-casing "r-77", or turning a payment of 500 into a
    // commission of 50,00. The Tab at the end is therefore part of the entry, not decoration.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}
} // namespace

// Runs the commission windows and functions against one server session shared by all the tests.
// Firms, clients, agent and product are written once in initTestCase, while init rewrites orders
// and installments before each test and each data row. The window tests hand ComRoteiro a script
// that acts as the user and stores what it saw in local variables; these and the rows left on the
// server are compared once the windows have closed. A test that changes a client must put it back
// itself, since the per-test reset does not touch that table.
class TestComissoes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Filled by the message hook set in initTestCase and emptied by init. Tests that want the
    // messages of a single click clear it just before that click and copy it just after.
    QStringList m_mensagens;
    // Receives the PDF of the statement; QTemporaryDir removes the folder with its content when
    // the test object goes.
    QTemporaryDir m_pasta;

    // Brings orders, installments, payment items, account entries and rules back to a known state.
    // Rows that carry an order number are deleted before the orders themselves.
    void Fixture()
    {
        for (const char *sql : {
                 "DELETE FROM PedidosComissoes", "DELETE FROM ContaCorrenteFornecedores", "DELETE FROM Parcpedi",
                 "DELETE FROM Pedidos", "DELETE FROM ConfigComissao",
             })
            Executa(QString::fromUtf8(sql));
        // The amounts follow from the percentages. Order 100: 10 % of 1000 is 100, and the agent
        // gets 30 % of that commission, 30. Order 200 is of kind 1: the agent gets 2 % of the 1000
        // itself, 20. Order 300 has the terms of order 100 but InStatus 2, and the open view is
        // expected to leave it out.
        for (const char *sql : {
                 // Firm 1 pays on the last day of the next month; firm 2 on day 30 of the same month.
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus, DtFechamento,"
                 " PcComissao, PcComissao2, InComissao2, PcFaturamento) VALUES"
                 " (100, 10, 1, 1, 1, '2015-01-05', 10, 30, 0, 100), (200, 10, 2, 1, 1, '2016-01-20', 10, 2, 1, 100),"
                 " (300, 10, 1, 1, 2, '2015-01-05', 10, 30, 0, 100)",
                 "INSERT INTO Parcpedi (CdPedido, CdParcela, DtEmissao, DtVencimento, VlParcela, VlParcelaPaga,"
                 " VlComissao, VlComissaoPaga, VlComissao2, VlComissao2Paga) VALUES"
                 " (100, 1, '2015-01-05', '2015-01-15', 1000, 0, 100, 0, 30, 0),"
                 " (100, 2, '2015-01-05', '2015-02-15', 1000, 0, 100, 0, 30, 0),"
                 " (100, 3, '2015-01-05', '2015-03-15', 1000, 0, 100, 0, 30, 0),"
                 " (200, 1, '2016-01-20', '2016-02-10', 1000, 0, 100, 0, 20, 0),"
                 " (300, 1, '2015-01-05', '2015-01-15', 1000, 0, 100, 0, 30, 0)",
             })
            Executa(QString::fromUtf8(sql));
    }

private slots:
    // Qt Test calls this once, before the first test. If the temporary folder cannot be made,
    // QVERIFY ends it here and no test runs.
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("comissoes"));
        RegistraComissoes();
        // Messages are recorded instead of shown, and each one is answered with true. That is why
        // the question before a deletion counts as a yes and the deletion goes on.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        // These rows stay for the whole run. The payment day and month of firms 1 and 2 decide the
        // pass-on dates expected in the window tests; client 11 and product 500 serve as keys in
        // the rule tests.
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (10, 'LOJA A LTDA', 'LOJA A', 1),"
                 " (11, 'LOJA B LTDA', 'LOJA B', 1)",
                 "INSERT INTO Produtos (CdProduto, DsProduto) VALUES (500, 'CANETA')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, DiaPagamentoComissao,"
                 " MesPagamentoComissao) VALUES (1, 'FIRMA A LTDA', 'FIRMA A', 31, 1), (2, 'FIRMA B LTDA', 'FIRMA B', 30, 0),"
                 " (3, 'FIRMA C LTDA', 'FIRMA C', 15, 0)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees payments or messages left by the one before.
    void init()
    {
        m_mensagens.clear();
        Fixture();
    }

    void dataRepasse_data()
    {
        // The day and the month offset are those of the firm: offset 0 stays in the month of the
        // payment, 1 goes to the next. An invalid QDate as the expected value means that no
        // pass-on date can be found.
        QTest::addColumn<QDate>("pagamento");
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QDate>("repasse");
        // February 31, 30 and 29 do not exist in 2015, so the date settles on the 28th, three days
        // down. This is the longest way down that still has to succeed.
        QTest::newRow("31, next month, into February") << QDate(2015, 1, 15) << 31 << 1 << QDate(2015, 2, 28);
        // In 2016 one step is enough: February 30 does not exist, the 29th does.
        QTest::newRow("30 in February of a leap year") << QDate(2016, 2, 10) << 30 << 0 << QDate(2016, 2, 29);
        QTest::newRow("30 in February, two days down") << QDate(2015, 2, 10) << 30 << 0 << QDate(2015, 2, 28);
        QTest::newRow("31 same month") << QDate(2015, 4, 2) << 31 << 0 << QDate(2015, 4, 30);
        QTest::newRow("December to January") << QDate(2015, 12, 20) << 10 << 1 << QDate(2016, 1, 10);
        QTest::newRow("plain day") << QDate(2015, 3, 2) << 15 << 0 << QDate(2015, 3, 15);
        QTest::newRow("no such day") << QDate(2015, 3, 2) << 0 << 0 << QDate();
        // From 32, three steps down reach 29, which February 2015 does not have either, so the
        // result is no date at all.
        QTest::newRow("day beyond three tries") << QDate(2015, 2, 2) << 32 << 0 << QDate();
    }
    void dataRepasse()
    {
        QFETCH(QDate, pagamento);
        QFETCH(int, dia);
        QFETCH(int, mes);
        QFETCH(QDate, repasse);
        QString erro;
        QCOMPARE(DataRepasseComissao(pagamento, dia, mes, &erro), repasse);
        // Checks both directions: an error text must come with a missing date, and a valid date
        // must come without one.
        QCOMPARE(erro.isEmpty(), repasse.isValid());
    }

    void valoresItem_data()
    {
        // The meaning of "percentual" depends on "tipo": with 0 it is a fraction of the
        // commission, with 1 a percentage of the payment. A dash in "parte" stands for no share
        // calculated.
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("comissao");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("novaComissao");
        QTest::addColumn<QString>("parte");
        // 500 of 1000 is half, so the commission of 100 becomes 50, and 30 % of 50 is 15.
        QTest::newRow("half paid, fraction 30") << "500" << "1000" << "100" << 0 << "30" << "50" << "15";
        // Here the 2 % applies to the payment of 500, not to the commission of 50, which gives 10
        // instead of 1.
        QTest::newRow("half paid, fixed 2") << "500" << "1000" << "100" << 1 << "2" << "50" << "10";
        // 333.33 / 1000 x 100 is 33.333, and the commission keeps the third decimal. The share, 30
        // % of it, is 9.9999 and rounds to 10 at two places.
        QTest::newRow("a third, four places") << "333.33" << "1000" << "100" << 0 << "30" << "33.333" << "10";
        // 50 % of 0.05 is 0.025, exactly halfway between two cents; the share must go up to 0.03.
        QTest::newRow("share rounds half up") << "100" << "100" << "0.05" << 0 << "50" << "0.05" << "0.03";
        // For a kind other than 0 and 1, ParteVendedor returns false, while the proportional
        // commission is still calculated.
        QTest::newRow("other kind leaves it") << "500" << "1000" << "100" << 7 << "30" << "50" << "-";
    }
    void valoresItem()
    {
        QFETCH(QString, pago);
        QFETCH(QString, anterior);
        QFETCH(QString, comissao);
        QFETCH(int, tipo);
        QFETCH(QString, percentual);
        QFETCH(QString, novaComissao);
        QFETCH(QString, parte);
        // The parsed value is dereferenced without a check, so the texts in the data rows must be
        // valid numbers with a decimal point.
        const auto M = [](const QString &t) { return *Moeda::DeTexto(t); };
        // The proportional commission comes first because ParteVendedor takes it as input: a share
        // of kind 0 is a part of the reduced commission, not of the full one.
        const Moeda c = ComissaoProporcional(M(pago), M(anterior), M(comissao));
        QCOMPARE(c.ParaTexto(), novaComissao);
        // Starts at -1, a value no row expects, so a call that reports success without writing the
        // share would show up.
        Moeda vl2 = Moeda(-1);
        const bool calculou = ParteVendedor(tipo, M(percentual), c, M(pago), vl2);
        QCOMPARE(calculou ? vl2.ParaTexto() : QStringLiteral("-"), parte);
    }

    // Baixar from the open view through the dialog, as a clerk types it;
    // the server keeps the installment's received commission; a paid
    // installment moves to the settled view; Excluir there brings it back.
    void baixaPelaJanela()
    {
        // The script only records, and the comparisons wait until the windows have closed:
        // QCOMPARE leaves its function at the first failure, which inside the script would happen
        // with dialogs still open.
        QStringList abertos, comFirma, aposPrimeira, baixadas, aposExclusao;
        bool colunaFirmaOculta = false;
        QString baixar, parcelaProposta;
        QString valorProposto, comissaoProposta, comissaoSeguinte, repasse, relatorioDigitado, documentoDigitado;
        // The script is called for each dialog that opens, first for the browse and then, nested
        // within its button clicks, for the item dialog. A click on btnAlterar therefore returns
        // only after the item dialog has been answered, and the line after it already sees the
        // result.
        ComRoteiro([] { return JanelasMenu::Abre(QStringLiteral("TBrwComissoes"), nullptr, {true}); },
                   [&](QDialog &d) {
                       // The type of the dialog decides which part of the script runs; whatever is
                       // not the item dialog is taken for the browse below.
                       if (auto *cad = qobject_cast<TCadItensComissao *>(&d)) {
                           // Counts the item dialogs: the first takes half of installment 1, the
                           // second the rest of it, and the third is opened on installment 2 and
                           // cancelled.
                           static int vez = 0;
                           ++vez;
                           if (vez == 1) {
                               // Read before anything is typed, to catch what the dialog proposes:
                               // the whole installment of 1.000,00 with its commission of 100,00.
                               valorProposto = cad->edValorPago->text().trimmed();
                               comissaoProposta = cad->edComissao->text().trimmed();
                               Digita(cad->edRelatorio, QStringLiteral("r-77"));
                               relatorioDigitado = cad->edRelatorio->text();
                               Digita(cad->edDocumento, QStringLiteral("nf-1001"));
                               documentoDigitado = cad->edDocumento->text();
                               Digita(cad->edValorPago, QStringLiteral("500"));
                               // Leaving the payment field has recalculated the commission by
                               // then: 500 / 1000 x 100 = 50,00.
                               comissaoSeguinte = cad->edComissao->text().trimmed();
                               // The pass-on date is proposed when the client's payment date is
                               // left, so the focus has to enter the field, the date be set and
                               // the focus move on. With 15/01/2015 and firm 1 (day 31, next
                               // month) the date becomes 28/02/2015.
                               cad->edPagtoCliente->setFocus();
                               cad->edPagtoCliente->SetDate(QDate(2015, 1, 15));
                               cad->edPercentual->setFocus();
                               repasse = cad->edRepasse->text();
                               Captura(*cad, "itemcomissao");
                           } else if (vez == 3) {
                               // Baixar on installment 2 starts on installment 2.
                               parcelaProposta = cad->cbParcela->currentText();
                               // Cancelling must leave installment 2 untouched; it is still listed
                               // with its full 100.00 at the end.
                               cad->btnCancela->click();
                               return cad->result();
                           } else {
                               // Passing through "Pagto. Cliente" proposes the pass-on date.
                               cad->edPagtoCliente->setFocus();
                               cad->edPercentual->setFocus();
                           }
                           cad->btnOK->click();
                           return cad->result();
                       }
                       auto &b = static_cast<TBrwComissoes &>(d);
                       abertos = Linhas(b);
                       Captura(b, "brwcomissoes");
                       // Firm 1 only: the firm's column hides.
                       b.cbFornecedor->setCurrentIndex(b.cbFornecedor->findData(1));
                       // Setting the index from code does not emit activated, which QComboBox
                       // keeps for a choice by the user, so the test emits it to make the browse
                       // filter.
                       emit b.cbFornecedor->activated(b.cbFornecedor->currentIndex());
                       comFirma = Linhas(b);
                       // Accepts both ways of dropping the firm: the second column is hidden, or
                       // another field has taken its place.
                       colunaFirmaOculta = b.DBGrid1->isColumnHidden(1) ||
                                           b.vwPedidosComissoes.NomeCampo(1).compare(QStringLiteral("DsFornecedor"),
                                                                                   Qt::CaseInsensitive) != 0;
                       // The first entry lifts the filter again; order 200 of firm 2 has to be
                       // back in the next list.
                       b.cbFornecedor->setCurrentIndex(0);
                       emit b.cbFornecedor->activated(0);
                       VaiPara(b, 100, 1);
                       baixar = b.btnAlterar->text();
                       b.btnAlterar->click();
                       aposPrimeira = Linhas(b);
                       // The second payment takes what is still open.
                       VaiPara(b, 100, 1);
                       b.btnAlterar->click();
                       VaiPara(b, 100, 2);
                       b.btnAlterar->click();
                       b.btnBaixadas->click();
                       baixadas = Linhas(b);
                       // Both items of installment 1 are settled now, so the search may stop at
                       // item 1. In that case item 2 is the next row, and it must be the current
                       // one before the deletion.
                       VaiPara(b, 100, 1);
                       if (b.vwPedidosComissoes.Valor(b.DBGrid1->LinhaAtual(), QStringLiteral("CdItemComissao")).toInt() != 2)
                           b.DBGrid1->VaiParaLinha(b.DBGrid1->LinhaAtual() + 1);
                       b.btnExcluir->click();
                       b.btnEmAberto->click();
                       aposExclusao = Linhas(b);
                       b.btnFechar->click();
                       return 0;
                   });
        // Order 300 is absent here although its installment has nothing received.
        QCOMPARE(abertos, (QStringList{"100/1//100.00", "100/2//100.00", "100/3//100.00", "200/1//100.00"}));
        QCOMPARE(comFirma, (QStringList{"100/1//100.00", "100/2//100.00", "100/3//100.00"}));
        QVERIFY(colunaFirmaOculta);
        QCOMPARE(baixar, QStringLiteral("Baixar"));
        // Typed in lower case, shown as stored, in upper case.
        QCOMPARE(relatorioDigitado, QStringLiteral("R-77"));
        QCOMPARE(documentoDigitado, QStringLiteral("NF-1001"));
        QCOMPARE(parcelaProposta, QStringLiteral("2"));
        QCOMPARE(valorProposto, QStringLiteral("1.000,00"));
        QCOMPARE(comissaoProposta, QStringLiteral("100,00"));
        QCOMPARE(comissaoSeguinte, QStringLiteral("50,00"));
        QCOMPARE(repasse, QStringLiteral("28/02/2015"));
        // After the payment of 500, installment 1 stays in the open view with item 1 and the 50.00
        // of commission still missing.
        QCOMPARE(aposPrimeira, (QStringList{"100/1/1/50.00", "100/2//100.00", "100/3//100.00", "200/1//100.00"}));
        QCOMPARE(baixadas, (QStringList{"100/1/1/0.00", "100/1/2/0.00"}));
        // Item 2 deleted: installment 1 is open again by its 50.00.
        // The only message: the question before the deletion.
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Deseja realmente excluir ?")});
        QCOMPARE(aposExclusao, (QStringList{"100/1/1/50.00", "100/2//100.00", "100/3//100.00", "200/1//100.00"}));
        // With both items the installment had 100.00 received; deleting item 2 takes its 50.00
        // back out, and item 1 alone remains. The agent's column follows in the same way, from
        // 30.00 to 15.00.
        QCOMPARE(Texto(QStringLiteral("SELECT VlComissaoPaga FROM Parcpedi WHERE CdPedido = 100 AND CdParcela = 1")),
                 QStringLiteral("50.00"));
        QCOMPARE(Texto(QStringLiteral("SELECT VlComissao2Paga FROM Parcpedi WHERE CdPedido = 100 AND CdParcela = 1")),
                 QStringLiteral("15.00"));
        // Reads item 1 as stored, to show that what the dialog displayed was also saved. The casts
        // to numeric(10,2) fix the number of decimals, so the text does not depend on the
        // precision of the columns.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT NrRelatorio || '|' || CdParcela || '|' || VlPagamento::numeric(10,2)"
                                           " || '|' || VlComissao::numeric(10,2) || '|' || VlComissao2::numeric(10,2)"
                                           " || '|' || to_char(DtComissao, 'DD/MM/YYYY') FROM PedidosComissoes"
                                           " WHERE CdPedido = 100 AND CdItemComissao = 1"))
                     .toString(),
                 QStringLiteral("R-77|1|500.00|50.00|15.00|28/02/2015"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT NrDocumento FROM PedidosComissoes WHERE CdPedido = 100 AND CdItemComissao = 1"))
                     .toString(),
                 QStringLiteral("NF-1001"));
    }

    // Two partial payments of one installment through the window: the
    // server keeps what the client paid on the installment, so the second
    // "Baixar" proposes the remainder and its commission. By hand, for
    // installment 100/1 (1.000,00, commission 100,00, agent 30 % of it):
    // first 400,00 -> 400 / 1.000 x 100 = 40,00, agent 12,00; then proposed
    // 600,00 and 60,00 (agent 18,00); typed 600,00 keeps 60,00. The
    // installment ends paid in full and leaves the open view. The same for
    // a login tied to the order's agent (the server's rules on the agent's
    // data apply to the upkeep of the installment).
    void duasBaixasParciais_data()
    {
        QTest::addColumn<bool>("vinculado");
        QTest::newRow("livre") << false;
        QTest::newRow("vinculado ao agente") << true;
    }
    void duasBaixasParciais()
    {
        QFETCH(bool, vinculado);
        QStringList propostas, aposPrimeira, aposSegunda, baixadas;
        // A plain local and not a static: this test runs once per data row, and the count has to
        // start again for the second one.
        int vez = 0;
        // The orders' client is the agent's too, or the tied login sees none.
        Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = :r WHERE CdCliente = 10"),
                {{QStringLiteral("r"), vinculado ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))}});
        // Optional, so that the tied login exists only in the row that asks for it and can be
        // ended at a chosen point below.
        std::optional<TUsuarioVinculado> agente;
        if (vinculado)
            agente.emplace(*m_sessao->Login, 1);
        ComRoteiro([] { return JanelasMenu::Abre(QStringLiteral("TBrwComissoes"), nullptr, {true}); },
                   [&](QDialog &d) {
                       if (auto *cad = qobject_cast<TCadItensComissao *>(&d)) {
                           ++vez;
                           // Each dialog adds two entries, what it proposes and what stands after
                           // typing, so the two payments give the four entries compared below.
                           propostas << cad->edValorPago->text().trimmed() + u'|' + cad->edComissao->text().trimmed();
                           if (vez == 2)
                               Captura(*cad, "segunda_baixa");
                           // The second payment types the same 600 the dialog proposed, to prove
                           // that leaving the field keeps the 60,00 rather than calculating it on
                           // another base.
                           Digita(cad->edValorPago, vez == 1 ? QStringLiteral("400") : QStringLiteral("600"));
                           propostas << cad->edValorPago->text().trimmed() + u'|' + cad->edComissao->text().trimmed();
                           cad->edPagtoCliente->setFocus();
                           cad->edPagtoCliente->SetDate(QDate(2015, 1, 15));
                           cad->edPercentual->setFocus();
                           cad->btnOK->click();
                           return cad->result();
                       }
                       auto &b = static_cast<TBrwComissoes &>(d);
                       VaiPara(b, 100, 1);
                       b.btnAlterar->click();
                       aposPrimeira = Linhas(b);
                       VaiPara(b, 100, 1);
                       b.btnAlterar->click();
                       aposSegunda = Linhas(b);
                       b.btnBaixadas->click();
                       baixadas = Linhas(b);
                       b.btnFechar->click();
                       return 0;
                   });
        // The tied login ends before the client is put back and the tables are read, so the checks
        // do not run under the agent's restrictions.
        agente.reset();
        // Client 10 was written once for the whole run and init does not restore it, so the change
        // is undone here.
        Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = NULL WHERE CdCliente = 10"));
        QCOMPARE(propostas, (QStringList{"1.000,00|100,00", "400,00|40,00", "600,00|60,00", "600,00|60,00"}));
        // The 60.00 is what remains of the commission of 100.00 after the first payment took
        // 40.00.
        QCOMPARE(aposPrimeira, (QStringList{"100/1/1/60.00", "100/2//100.00", "100/3//100.00", "200/1//100.00"}));
        QCOMPARE(aposSegunda, (QStringList{"100/2//100.00", "100/3//100.00", "200/1//100.00"}));
        QCOMPARE(baixadas, (QStringList{"100/1/1/0.00", "100/1/2/0.00"}));
        // Neither save may ask or complain; the collected texts are printed if one did.
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'|')));
        // One line holds all items of the order as number, payment, commission and agent's share.
        // The ordering inside string_agg keeps the text stable whatever order the server reads the
        // rows in.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdItemComissao || ':' || VlPagamento::numeric(10,2) || '/'"
                                           " || VlComissao::numeric(10,2) || '/' || VlComissao2::numeric(10,2), ' '"
                                           " ORDER BY CdItemComissao) FROM PedidosComissoes WHERE CdPedido = 100"))
                     .toString(),
                 QStringLiteral("1:400.00/40.00/12.00 2:600.00/60.00/18.00"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlParcelaPaga::numeric(10,2) || '/' || VlComissaoPaga::numeric(10,2)"
                                           " || '/' || VlComissao2Paga::numeric(10,2) FROM Parcpedi"
                                           " WHERE CdPedido = 100 AND CdParcela = 1"))
                     .toString(),
                 QStringLiteral("1000.00/100.00/30.00"));
        // Whatever path writes the items: a change and a deletion straight
        // on the table are followed too.
        Executa(QStringLiteral("UPDATE PedidosComissoes SET VlPagamento = 550 WHERE CdPedido = 100 AND CdItemComissao = 2"));
        // The installment now holds 400 from item 1 plus the changed 550 of item 2, 950 in all.
        QCOMPARE(Texto(QStringLiteral("SELECT VlParcelaPaga FROM Parcpedi WHERE CdPedido = 100 AND CdParcela = 1")),
                 QStringLiteral("950.00"));
        Executa(QStringLiteral("DELETE FROM PedidosComissoes WHERE CdPedido = 100 AND CdItemComissao = 1"));
        // Without the 400 of item 1, only the 550 of item 2 is left.
        QCOMPARE(Texto(QStringLiteral("SELECT VlParcelaPaga FROM Parcpedi WHERE CdPedido = 100 AND CdParcela = 1")),
                 QStringLiteral("550.00"));
    }

    // Kind 1 (fixed percentage of the payment) and firm 2 (day 30, same
    // month); the checks of the save; "Incluir" with the order typed.
    void incluiComPedidoDigitado()
    {
        // The report date is taken from this global: the script never types it, and the saved item
        // is expected to carry 01/03/2016.
        DtRelatorioComissao = QDate(2016, 3, 1);
        TDMPedidos dm;
        // With no current order the dialog lets the order be typed; the script records that the
        // field is enabled.
        dm.CdPedidoAtual = 0;
        TCadItensComissao cad;
        QStringList mensagensAoSalvar;
        QString parte;
        bool pedidoHabilitado = false;
        const int r = ComRoteiro([&] { return cad.IncluiPagamento(); }, [&](QDialog &) -> int {
            pedidoHabilitado = cad.edPedido->isEnabled();
            // The order goes in first, since the installment, its commission and the firm's
            // payment day all depend on it.
            Digita(cad.edPedido, QStringLiteral("200"));
            Digita(cad.edValorPago, QStringLiteral("500"));
            cad.edPagtoCliente->setFocus();
            cad.edPagtoCliente->SetDate(QDate(2016, 2, 10));
            cad.edPercentual->setFocus();
            // Without the pass-on date the save is refused.
            cad.edRepasse->SetDate(QDate());
            // The refused save leaves the dialog open, so the same script goes on to correct the
            // entry and save again.
            cad.btnOK->click();
            mensagensAoSalvar = m_mensagens;
            // Passing through the client's payment date once more proposes the pass-on date that
            // was just emptied.
            cad.edPagtoCliente->setFocus();
            cad.edPagtoCliente->SetDate(QDate(2016, 2, 10));
            cad.edPercentual->setFocus();
            // Read from the data set before the save: kind 1 gives 2 % of the payment of 500,
            // which is 10,00.
            parte = FormataNumero(QStringLiteral("#,##0.00"),
                                  DMPedidos->TabComissoes->FieldByName(QStringLiteral("VlComissao2")).AsMoeda());
            cad.btnOK->click();
            return cad.result();
        });
        QVERIFY(pedidoHabilitado);
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(mensagensAoSalvar, QStringList{QStringLiteral("Data da Comissão não informado(a) !")});
        QCOMPARE(parte, QStringLiteral("10,00"));
        // Firm 2 pays on day 30 of the same month; from 10/02/2016 that is February 30, moved down
        // to the 29th of the leap year.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdItemComissao || '|' || VlComissao::numeric(10,2) || '|'"
                                           " || VlComissao2::numeric(10,2) || '|' || to_char(DtComissao, 'DD/MM/YYYY')"
                                           " || '|' || to_char(DtRelatorio, 'DD/MM/YYYY') FROM PedidosComissoes"
                                           " WHERE CdPedido = 200"))
                     .toString(),
                 QStringLiteral("1|50.00|10.00|29/02/2016|01/03/2016"));

        // An order without installments open ends the inclusion before the dialog.
        m_mensagens.clear();
        // Makes the received commission equal to the commission due on all installments of order
        // 100, so none is left open to offer.
        Executa(QStringLiteral("UPDATE Parcpedi SET VlComissaoPaga = VlComissao WHERE CdPedido = 100"));
        dm.CdPedidoAtual = 100;
        TCadItensComissao cad2;
        // No script surrounds this call, because the error has to be raised before a dialog opens;
        // QFAIL is reached only if the call returns normally.
        try {
            cad2.IncluiPagamento();
            QFAIL("no error");
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), TCadItensComissao::MsgSemParcelas);
        }
    }

    // The rule of an order: the client and product keys count, the most
    // specific rule first, whatever order the rows were written in.
    void regraComissao_data()
    {
        // The rules travel as text to keep each case on one line. A 0 as client or product means
        // that the rule does not name one, and the expected kind is 0 for a fraction of the
        // commission, 1 for a fixed percentage.
        QTest::addColumn<QString>("regras");  // "item:client:product:fraction:fixed;..."
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("produto");
        QTest::addColumn<QString>("esperado");  // "percentage/kind"
        QTest::newRow("firm and agent only") << "1:0:0:40:0" << 10 << 0 << "40/0";
        // Rule 2 names client 10 and wins although it was written later. Its value is in the fixed
        // column, so the answer is 5 with kind 1.
        QTest::newRow("client rule wins over the plain one") << "1:0:0:40:0;2:10:0:0:5" << 10 << 0 << "5/1";
        QTest::newRow("client rule of another client ignored") << "1:11:0:40:0;2:0:0:25:0" << 10 << 0 << "25/0";
        // The order asks without a product, so the rule for product 500 must not apply and the
        // plain 25 is used.
        QTest::newRow("product rule needs the product") << "1:0:500:40:0;2:0:0:25:0" << 10 << 0 << "25/0";
        QTest::newRow("product rule with the product") << "1:0:0:25:0;2:0:500:40:0" << 10 << 500 << "40/0";
        // All three rules fit the order; the one naming both client and product goes ahead of
        // those naming just one, although it has the highest number.
        QTest::newRow("client and product first") << "1:10:0:1:0;2:0:500:2:0;3:10:500:3:0" << 10 << 500 << "3/0";
        // Two rules equally specific: number 3 wins over number 7, which was inserted first.
        QTest::newRow("equals: the lower number") << "7:0:0:7:0;3:0:0:3:0" << 10 << 0 << "3/0";
        // When no rule fits, the lookup answers with zero and kind 0 instead of failing.
        QTest::newRow("no rule") << "1:11:0:40:0" << 10 << 0 << "0/0";
    }
    void regraComissao()
    {
        QFETCH(QString, regras);
        QFETCH(int, cliente);
        QFETCH(int, produto);
        QFETCH(QString, esperado);
        Executa(QStringLiteral("DELETE FROM ConfigComissao"));
        for (const QString &r : regras.split(u';')) {
            const QStringList c = r.split(u':');
            // NULLIF stores the 0 of the case text as NULL, the form of a key that is not set. The
            // two percentages are stored as given, zeros included.
            Executa(QStringLiteral("INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante,"
                                   " CdCliente, CdProduto, PcComissao, PcComissaoFixo)"
                                   " VALUES (:i, 1, 1, NULLIF(:c, 0), NULLIF(:p, 0), :f, :x)"),
                    {{QStringLiteral("i"), c[0].toInt()}, {QStringLiteral("c"), c[1].toInt()},
                     {QStringLiteral("p"), c[2].toInt()}, {QStringLiteral("f"), c[3]}, {QStringLiteral("x"), c[4]}});
        }
        // The kind comes back through this argument; -1 is neither kind, so a lookup that left it
        // alone would fail the comparison.
        int fixo = -1;
        const Moeda pc = DMParametros->BuscaConfigComissao(1, 1, fixo, cliente, produto);
        QCOMPARE(pc.ParaTexto() + u'/' + QString::number(fixo), esperado);
    }

    // The rule window: a positive percentage typed clears the other one when
    // its field is left, so only the fixed 5 is saved after 40 in the fraction.
    void regraPercentualExclusivo()
    {
        auto *dm = new TDMConfigComissao(nullptr);
        DMConfigComissao = dm;
        dm->AbreRegras(QStringLiteral("CdFornecedor"), 1);
        TCadConfigComissao cad(nullptr);
        QString titulo, fracaoAposFixo;
        // The firm comes from the call and the script types only the agent, yet the saved rule
        // must carry both, as the query below checks.
        const int r = ComRoteiro([&] { return cad.Incluir(QStringLiteral("F"), 1, 0, 0, 0); }, [&](QDialog &) -> int {
            titulo = cad.windowTitle();
            Digita(cad.Edit(QStringLiteral("CdRepresentante")), QStringLiteral("1"));
            Digita(cad.Edit(QStringLiteral("PcComissao")), QStringLiteral("40"));
            Digita(cad.Edit(QStringLiteral("PcComissaoFixo")), QStringLiteral("5"));
            // Read before the save, so it shows the effect of leaving the fixed field and not of
            // OK: the 40 has already gone from the window.
            fracaoAposFixo = cad.Edit(QStringLiteral("PcComissao"))->text().trimmed();
            cad.btnOK->click();
            return cad.result();
        });
        delete dm;
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(titulo, QStringLiteral("Cadastro de Configuração de Comissão"));
        QCOMPARE(fracaoAposFixo, QString());
        // The fraction must be stored as NULL and not as zero, which is why it is turned into the
        // word "null" before joining; a bare NULL would make the whole text NULL.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COALESCE(PcComissao::text, 'null') || '|' || PcComissaoFixo::numeric(10,2)"
                                           " FROM ConfigComissao WHERE CdFornecedor = 1 AND CdRepresentante = 1"))
                     .toString(),
                 QStringLiteral("null|5.00"));
        int fixo = -1;
        // The lookup of orders must find the rule just saved: it names no client, so it also
        // serves client 10, and the filled fixed column gives kind 1.
        const Moeda pc = DMParametros->BuscaConfigComissao(1, 1, fixo, 10);
        QCOMPARE(pc.ParaTexto() + u'/' + QString::number(fixo), QStringLiteral("5/1"));
    }

    // The statement: a balance per firm, debits before credits within a
    // day, month sub-totals, and the firm required on an entry.
    void extratoContaCorrente()
    {
        // Entries 1 and 2 share a due date, with the credit numbered before the debit, so sorting
        // by number alone would give the wrong order. The zero entry and the second firm cover a
        // balance that stays put and one that starts again.
        Executa(QStringLiteral(
            "INSERT INTO ContaCorrenteFornecedores (CdContaCorrente, CdFornecedor, DtEmissao, DtVencimento,"
            " VlLancamento, DsHistorico) VALUES"
            " (1, 1, '2015-01-02', '2015-01-10', 100.00, 'COMISSAO JAN'),"
            " (2, 1, '2015-01-02', '2015-01-10', -30.50, 'ADIANTAMENTO'),"
            " (3, 1, '2015-02-01', '2015-02-03', 0, 'ACERTO ZERO'),"
            " (4, 1, '2015-02-01', '2015-02-20', 45.25, 'COMISSAO FEV'),"
            " (5, 3, '2015-01-05', '2015-01-05', 1000, 'OUTRA FIRMA'),"
            " (6, 3, '2015-01-06', '2015-01-06', -1, 'TAXA')"));
        TRelContaCorrenteFornecedores rel;
        QVERIFY(rel.Monta(0));
        QStringList l;
        for (rel.qExtrato.First(); !rel.qExtrato.Eof(); rel.qExtrato.Next()) {
            auto c = [&](const char *n) { return rel.qExtrato.FieldByName(QLatin1String(n)); };
            l << QStringLiteral("%1:%2").arg(c("CdContaCorrente").AsString(), c("VlSaldo").AsMoeda().ParaTexto(2));
        }
        // Traced for firm 1: -30.50, then +100 gives 69.50, the zero entry keeps it, and +45.25
        // gives 114.75. Firm 3 starts from nothing: 1000, then 999 after the fee.
        QCOMPARE(l, (QStringList{"2:-30.50", "1:69.50", "3:69.50", "4:114.75", "5:1000.00", "6:999.00"}));
        // Prints firm 1 alone and reads the text back from the PDF. Collapsing runs of white space
        // lets the expected pieces match whatever the gaps between columns.
        const QString t = TextoDaImpressao([&] { rel.Imprimir(1); }, m_pasta.filePath(QStringLiteral("cc.pdf")))
                              .simplified();
        // A sub-total shows the month's debits, its credits and the balance so far. February has
        // 0,00 and 45,25, but its balance of 114,75 includes the 69,50 carried over from January.
        // Lines and months go by the due date, not the issue date.
        for (const char *e : {"Conta Corrente - Representadas", "Fornecedor: FIRMA A LTDA", "Mês: Janeiro/15",
                              "Mês: Fevereiro/15", "2 10/01/2015 ADIANTAMENTO -30,50 -30,50",
                              "1 10/01/2015 COMISSAO JAN 100,00 69,50", "Sub-Total: -30,50 100,00 69,50",
                              "3 03/02/2015 ACERTO ZERO 0,00 69,50", "Sub-Total: 0,00 45,25 114,75", "Total: 114,75"})
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + t));
        QVERIFY(!t.contains(QStringLiteral("OUTRA FIRMA")));
    }

    // The browse through its menu entry: an entry of an order cannot be
    // deleted here; a new entry takes today's dates and needs its firm.
    void contaCorrentePelaJanela()
    {
        // The order and installment numbers mark this entry as belonging to an order, the kind the
        // window must refuse to delete.
        Executa(QStringLiteral(
            "INSERT INTO ContaCorrenteFornecedores (CdContaCorrente, CdFornecedor, DtEmissao, DtVencimento,"
            " VlLancamento, DsHistorico, CdPedido, CdParcela) VALUES"
            " (1, 1, '2015-01-02', '2015-01-10', 100.00, 'AUTOMATICO', 100, 1)"));
        QStringList mensagensExclusao, mensagensSemFirma;
        int linhasFirma2 = -1;
        ComRoteiro([] { return JanelasMenu::Abre(QStringLiteral("TBrwContaCorrenteFornecedores"), nullptr); },
                   [&](QDialog &d) {
                       if (auto *cad = qobject_cast<TCadContaCorrenteFornecedores *>(&d)) {
                           static int vez = 0;
                           if (++vez == 1) {
                               // A debit is typed as a negative amount with a decimal comma. The
                               // firm is left out on purpose, to provoke the refusal below.
                               Digita(cad->Edit(QStringLiteral("VlLancamento")), QStringLiteral("-10,00"));
                               // Cleared here so that the copy taken after the click holds only
                               // what this save reported.
                               m_mensagens.clear();
                               cad->btnOK->click();
                               mensagensSemFirma = m_mensagens;
                               Digita(cad->Edit(QStringLiteral("CdFornecedor")), QStringLiteral("2"));
                               // Unlike the report number in the item dialog, this text is
                               // expected to be stored as typed, in lower case.
                               Digita(cad->Edit(QStringLiteral("DsHistorico")), QStringLiteral("taxa"));
                               Captura(*cad, "cadcontacorrente");
                           }
                           cad->btnOK->click();
                           return cad->result();
                       }
                       auto &b = static_cast<TBrwContaCorrenteFornecedores &>(d);
                       // The table holds a single entry at this point, so the first row is the one
                       // of the order.
                       b.DBGrid1->VaiParaLinha(0);
                       m_mensagens.clear();
                       b.btnExcluir->click();
                       mensagensExclusao = m_mensagens;
                       // Returns once the nested dialog has saved the new entry, so the filter
                       // below already has it to find.
                       b.btnIncluir->click();
                       b.cbFornecedor->setCurrentIndex(b.cbFornecedor->findText(QStringLiteral("FIRMA B [2]")));
                       emit b.cbFornecedor->activated(b.cbFornecedor->currentIndex());
                       b.Modelo()->ContaAgora();
                       linhasFirma2 = b.Modelo()->rowCount();
                       Captura(b, "brwcontacorrente");
                       b.btnFechar->click();
                       return 0;
                   });
        QCOMPARE(mensagensExclusao, QStringList{TCadContaCorrenteFornecedores::MsgAutomatico});
        // The message alone would not prove the refusal; the entry must still be on the server.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM ContaCorrenteFornecedores WHERE CdPedido = 100")).toInt(), 1);
        QCOMPARE(mensagensSemFirma, QStringList{QStringLiteral("Representada não informado(a) !")});
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // The seeded entry has an order number, so the condition on NULL picks out the one typed
        // in the window. Both dates are compared with today, as the script never entered them.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdFornecedor || '|' || VlLancamento::numeric(10,2) || '|' ||"
                                           " to_char(DtEmissao, 'DD/MM/YYYY') || '|' || to_char(DtVencimento, 'DD/MM/YYYY')"
                                           " || '|' || DsHistorico FROM ContaCorrenteFornecedores WHERE CdPedido IS NULL"))
                     .toString(),
                 QStringLiteral("2|-10.00|%1|%1|taxa").arg(hoje));
        // Firm 2 had no entries before, so the filtered grid shows just the new one.
        QCOMPARE(linhasFirma2, 1);
    }
};

int main(int argc, char **argv)
{
    // The order of these locals matters: the temporary home exists before QApplication is built
    // and goes last, and the test object, with its session, is destroyed while the application
    // still exists.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestComissoes t;
    // The result of qExec becomes the exit code, so a failed test makes the program end with a
    // non-zero value.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Comissoes.moc"
