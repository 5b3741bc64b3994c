// The bonuses and exchanges report on a fixture whose totals were worked out
// by hand: gross values, one line per order and product, a group per item
// kind (a bonus order's unmarked items first), totals, and the filter's way.

#include "Formatos.h"
#include "UMensagens.h"
#include "analysis/URelBonificacoesTrocas.h"
#include "analysis/USelPedidos.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"
#include "widgets/UDateEdt.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The end is set to 23:59:59, so an order closed at any hour of 31 March still counts. Order 6 of
// the fixture, closed on 2 April, has to fall outside.
TFiltroVendas Marco()
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    return f;
}

} // namespace

// Qt Test calls initTestCase once and then the other private slots in declared order. Both tests
// read the same rows and change none of them, so either can run alone.
class TestRelBonificacoesTrocas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages raised so far. Nothing empties it between tests, so a test that
    // compares it clears it first.
    QStringList m_mensagens;
    QTemporaryDir m_pasta;

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relbonif"));
        RegistraRelatoriosVendas();
        // The script answers true to each message and keeps its text, so the tests can check the
        // wording afterwards.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        // Orders 4, 5 and 6 are there to be left out: 4 is marked 0 in both header and item, 5 has
        // status 2, and 6 is closed in April. Each holds 9 x 9 = 81,00, which would show up at
        // once in a total.
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (1, 'ANA LIMA')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (10, 'LOJA A LTDA', 'LOJA A', 1)",
                 "INSERT INTO Produtos (CdProduto, DsProduto) VALUES (100, 'CANETA'), (200, 'LAPIS')",
                 // 1 is a bonus as a whole; 2 has discounts that the report ignores.
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, InStatus, DtFechamento, PcDesconto,"
                 " InBonificacao) VALUES (1, 10, 1, 1, '2026-03-10', 0, 1), (2, 10, 1, 1, '2026-03-12', 10, 0),"
                 " (3, 10, 1, 1, '2026-03-15', 0, 0), (4, 10, 1, 1, '2026-03-16', 0, 0),"
                 " (5, 10, 1, 2, '2026-03-17', 0, 1), (6, 10, 1, 1, '2026-04-02', 0, 1)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, InBonificacao)"
                 " VALUES (1, 1, 100, 2, 10, NULL, NULL), (1, 2, 200, 1, 5, NULL, 1),"
                 " (2, 1, 100, 3, 12.50, 50, 1), (2, 2, 100, 1, 12.50, NULL, 1), (3, 1, 200, 2, 7.25, NULL, 2),"
                 " (4, 1, 200, 9, 9, NULL, 0), (5, 1, 200, 9, 9, NULL, 1), (6, 1, 200, 9, 9, NULL, 1)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    void linhas()
    {
        TRelBonificacoesTrocas r;
        QVERIFY(r.Monta({}, Marco()));
        QStringList l;
        for (r.qVendas.First(); !r.qVendas.Eof(); r.qVendas.Next()) {
            auto c = [&](const char *n) { return r.qVendas.FieldByName(QLatin1String(n)); };
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(c("InBonificacao").AsString(), c("CdPedido").AsString(), c("CdProduto").AsString(),
                          FormataNumero(QStringLiteral("0.00"), c("QtProduto").AsMoeda()),
                          FormataNumero(QStringLiteral("0.00"), c("VlProduto").AsMoeda()));
        }
        // Order 1 splits in two: its unmarked item goes under 0 (2 x 10), its marked one under 1
        // (1 x 5). Both items of order 2 are product 100, so they merge: 3 + 1 = 4 pieces at 12,50
        // make 50,00, with neither the 50 % nor the 10 % taken off. Order 3 gives 2 x 7,25 =
        // 14,50.
        QCOMPARE(l, (QStringList{"0|1|100|2,00|20,00", "1|1|200|1,00|5,00", "1|2|100|4,00|50,00", "2|3|200|2,00|14,50"}));
    }

    // Through the filter window: groups, totals and grand total to the cent.
    void pelaJanelaDoFiltro()
    {
        TSelPedidos s;
        // The report number is set before the window is shown.
        s.Relatorio = 8;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        // Text read back from a PDF may hold the single character U+FB01 for "fi", as in
        // "Bonificação". It is spelled out again and blanks are collapsed, so that plain strings
        // match.
        const auto imprime = [&](const QString &arquivo) {
            return TextoDaImpressao([&] { s.btnImprimir->click(); }, m_pasta.filePath(arquivo)).simplified().replace(QChar(0xFB01), QStringLiteral("fi"));
        };
        const QString t = imprime(QStringLiteral("bonif.pdf"));
        // The totals follow the three groups: 2 / 20,00, then 1 + 4 = 5 / 55,00, then 2 / 14,50,
        // which add up to 9 / 89,50.
        for (const char *e : {"Relatório de Bonificações/Trocas", "Bonificação/Troca:", "Tipo: BONIFICAÇÕES",
                              "Tipo: TROCAS", "LOJA A LTDA (LOJA A) [10]", "CANETA [100]", "LAPIS [200]",
                              "Total: 2,00 20,00", "Total: 5,00 55,00", "Total: 2,00 14,50", "Total Geral: 9,00 89,50"})
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + t));
        // indexOf gives -1 for a missing text, which would pass as "earlier"; the loop above has
        // already proved that these texts are present.
        QVERIFY(t.indexOf(QStringLiteral("Bonificação/Troca:")) < t.indexOf(QStringLiteral("Tipo: BONIFICAÇÕES")));
        QVERIFY(t.indexOf(QStringLiteral("Tipo: BONIFICAÇÕES")) < t.indexOf(QStringLiteral("Tipo: TROCAS")));
        // A second print sums from zero again.
        QVERIFY(imprime(QStringLiteral("bonif2.pdf")).contains(QStringLiteral("Total Geral: 9,00 89,50")));

        m_mensagens.clear();
        s.DateEdt1->SetDate(QDate(2020, 1, 1));
        s.DateEdt2->SetDate(QDate(2020, 1, 31));
        // With no rows nothing is printed: the text comes back empty and the one message is the
        // only sign to the user.
        QVERIFY(imprime(QStringLiteral("vazio.pdf")).isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is built first and destroyed last.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelBonificacoesTrocas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_RelBonificacoesTrocas.moc"
