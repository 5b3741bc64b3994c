// The monthly management report of a fixture year, on a real server: by
// class, client and supplier, on the due-date and the settlement basis,
// against tables worked out by hand; the page printed from the filter
// dialog; a year that forms no date.

#include "data/Sql.h"
#include "finance/URelClassesMensal.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/PreviewPdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes a PNG only when KORVANE_CAPTURAS is set; its value is then the target folder and `nome`
// the file name without extension. Otherwise the widget is not even rendered.
void Captura(QWidget &w, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + QStringLiteral(".png")));
}

// The report's rows: "type|nature|code|description|month=value ...".
QStringList Linhas(TRelClassesMensal &r)
{
    QStringList l;
    // Goes back to the first row itself, so it can follow Monta wherever the cursor stands, and
    // leaves the dataset at its end. Row order is kept, so the comparison in Tabelas checks the
    // sorting as well as the values.
    for (r.qRelatorio.First(); !r.qRelatorio.Eof(); r.qRelatorio.Next()) {
        auto c = [&](const QString &n) { return r.qRelatorio.FieldByName(n).AsString(); };
        QStringList meses;
        for (int m = 1; m <= 12; ++m) {
            const Moeda v = r.qRelatorio.FieldByName(QStringLiteral("VlMes%1").arg(m)).AsMoeda();
            // Zero months are dropped: 100 in February, 300 in March and 500 in August read
            // "2=100.00 3=300.00 8=500.00". A row with twelve zeros, such as a class heading, ends
            // in an empty last part, as in "S|C|1|RECEITAS|".
            if (!v.EhZero())
                meses << QStringLiteral("%1=%2").arg(m).arg(v.ParaTexto(2));
        }
        l << QStringList{c(QStringLiteral("InTipo")), c(QStringLiteral("InNatureza")), c(QStringLiteral("Codigo")),
                         c(QStringLiteral("Descricao")), meses.join(u' ')}
                 .join(u'|');
    }
    return l;
}
} // namespace

// The fixture goes in once and no case writes to its tables afterwards. What differs between the
// cases is the arguments of Monta, the branch in Login and the script put in m_r->Janelas for the
// filter dialog.
class TestRelClassesMensal : public TTesteCadastros {
    Q_OBJECT
    QTemporaryDir m_pasta;

private slots:
    void initTestCase()
    {
        Inicia(QStringLiteral("gerencial"), [] { RegistraGerencialClasses(); });
        // Rows go in after the ones they name: movement 1 before the settlement of title 5 that
        // points to it. Movements 3 and 4 tell the two bases apart: number 3, due 30/09 and issued
        // 01/10, is expected in month 9 by due date and in month 10 by settlement; number 4, due
        // 31/12/2025 and issued 02/01/2026, falls out of 2025 on the settlement basis.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('01', 'Matriz', 0), ('02', 'Loja', 0);"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InTipo) VALUES (1, 'Cliente Um', 'Um', 0),"
            " (2, 'Cliente Dois', 'Dois', 0);"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma Um SA', 'Firma');"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1', 'Receitas', 'C', 'S'),"
            " ('1.01', 'Vendas', 'C', 'A'), ('2.01', 'Compras', 'D', 'A');"
            // 1: due 31/01 extended to 02/02, settled in February; 2: settled in
            // two parts, March and April; 3: no class; 4: booked on the
            // synthetic class; 5: a payable settled by movement 1; 6: a
            // forecast; 7: due in the year before, settled in January.
            "INSERT INTO Titulos (CdTitulo, InNatureza, CdCliente, CdFornecedor, NrDocumento, DtEmissao, DtVencimento,"
            " DtProrrogacao, VlTitulo, VlSaldo, InPrevisao, InFormaPagamento, CdFilial, CdClasse, DsAgrupador) VALUES"
            " (1, 'C', 1, NULL, 'R1', '2025-01-01', '2025-01-31', '2025-02-02', 100, 100, 0, 0, '01', '1.01', '1'),"
            " (2, 'C', 2, NULL, 'R2', '2025-01-01', '2025-03-10', '2025-03-10', 300, 300, 0, 0, '01', '1.01', '1'),"
            " (3, 'C', 1, NULL, 'R3', '2025-01-01', '2025-05-15', '2025-05-15', 50, 50, 0, 0, '01', NULL, '1'),"
            " (4, 'C', 1, NULL, 'R4', '2025-01-01', '2025-06-01', '2025-06-01', 40, 40, 0, 0, '01', '1', '1'),"
            " (5, 'D', NULL, 1, 'R5', '2025-01-01', '2025-03-31', '2025-03-31', 80, 80, 0, 0, '01', '2.01', '1'),"
            " (6, 'C', 1, NULL, 'R6', '2025-01-01', '2025-07-01', '2025-07-01', 999, 999, 1, 0, '01', '1.01', '1'),"
            " (7, 'C', 1, NULL, 'R7', '2024-12-01', '2024-12-31', '2024-12-31', 70, 70, 0, 0, '02', '1.01', '1');"
            "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento, DtEmissao, DtVencimento, VlMovimento, InNatureza,"
            " CdFilial, DsObservacoes, CdClasse) VALUES"
            " (1, 'MV1', '2025-04-02', '2025-04-01', 80, 'S', '01', 'Paga R5', '2.01'),"
            " (2, 'MV2', '2025-08-12', '2025-08-10', 500, 'E', '01', 'Aporte', '1.01'),"
            " (3, 'MV3', '2025-10-01', '2025-09-30', 25, 'S', '01', NULL, NULL),"
            " (4, 'MV4', '2026-01-02', '2025-12-31', 10, 'E', '02', 'Juros', NULL);"
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa, VlBaixado, VlAcrescimo, VlDesconto, CdMovtoFinanceiro) VALUES"
            " (1, 1, '2025-02-05', 100, 0, 0, NULL), (2, 1, '2025-03-20', 120, 0, 0, NULL),"
            " (2, 2, '2025-04-05', 180, 0, 0, NULL), (5, 1, '2025-04-02', 80, 0, 0, 1), (7, 1, '2025-01-10', 70, 0, 0, NULL);"));
        QVERIFY(m_pasta.isValid());
    }
    void cleanupTestCase() { Termina(); }
    // Login outlives a case, and FilialDoUsuario and FilialTravada leave a branch in it. Clearing
    // it here keeps that branch from narrowing the tables of the case that runs next.
    void init()
    {
        m_r->Limpa();
        Login->CdFilial.clear();
        Login->CdRevenda = 0;
    }

    void Tabelas_data()
    {
        // As the rows below use them: `relatorio` 0 is by class, 1 by client, 2 by supplier;
        // `base` 0 is the due date, 1 the settlement; `natureza` 0 makes no choice, 1 asks for
        // credits, 2 for debits. An empty branch or code means no filter. Tabelas fetches the
        // columns by these names, so both change together.
        QTest::addColumn<int>("relatorio");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("natureza");
        QTest::addColumn<QString>("filial");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("previsoes");
        QTest::addColumn<QStringList>("linhas");
        const QString semClasse = QStringLiteral("<Classe nao informada nos Lancamentos>");
        // Title 1 counts in February (its extended due date); title 2 whole in
        // March; the movement that settled title 5 never; classless rows
        // under 9.99; the synthetic class 1 as a heading before the row of
        // the title booked on it.
        QTest::newRow("classe vencimento")
            << 0 << 0 << 0 << QString() << QString() << false
            << QStringList{"S|C|1|RECEITAS|", "A|C|1|Receitas|6=40.00", "A|C|1.01|Vendas|2=100.00 3=300.00 8=500.00",
                           "A|C|9.99|" + semClasse + "|5=50.00 12=10.00", "A|D|2.01|Compras|3=80.00",
                           "A|D|9.99|" + semClasse + "|9=25.00"};
        QTest::newRow("classe vencimento com previsoes")
            << 0 << 0 << 0 << QString() << QString() << true
            << QStringList{"S|C|1|RECEITAS|", "A|C|1|Receitas|6=40.00",
                           "A|C|1.01|Vendas|2=100.00 3=300.00 7=999.00 8=500.00",
                           "A|C|9.99|" + semClasse + "|5=50.00 12=10.00", "A|D|2.01|Compras|3=80.00",
                           "A|D|9.99|" + semClasse + "|9=25.00"};
        // Each settlement in its own month; the movement of title 5 still
        // not counted (its settlement is); movements by issue date.
        QTest::newRow("classe baixa")
            << 0 << 1 << 0 << QString() << QString() << false
            << QStringList{"S|C|1|RECEITAS|", "A|C|1.01|Vendas|1=70.00 2=100.00 3=120.00 4=180.00 8=500.00",
                           "A|D|2.01|Compras|4=80.00", "A|D|9.99|" + semClasse + "|10=25.00"};
        // The heading of class 1 is still expected although no credit row is left below it.
        QTest::newRow("classe debitos")
            << 0 << 0 << 2 << QString() << QString() << false
            << QStringList{"S|C|1|RECEITAS|", "A|D|2.01|Compras|3=80.00", "A|D|9.99|" + semClasse + "|9=25.00"};
        // Of branch 02 only title 7 counts: due in 2024, it comes in by its settlement of 10/01.
        // Movement 4 is of that branch too, but was issued in 2026.
        QTest::newRow("classe filial 02 baixa")
            << 0 << 1 << 0 << QStringLiteral("02") << QString() << false
            << QStringList{"S|C|1|RECEITAS|", "A|C|1.01|Vendas|1=70.00"};
        // Title 4 is booked on class 1 itself, so the code 1.01 leaves its 40.00 out.
        QTest::newRow("classe 1.01 vencimento")
            << 0 << 0 << 0 << QString() << QStringLiteral("1.01") << false
            << QStringList{"S|C|1|RECEITAS|", "A|C|1.01|Vendas|2=100.00 3=300.00 8=500.00"};
        // By client: only incoming movements, each its own row.
        QTest::newRow("cliente vencimento")
            << 1 << 0 << 0 << QString() << QString() << false
            << QStringList{"A|C|2|Cliente Dois|3=300.00", "A|C|1|Cliente Um|2=100.00 5=50.00 6=40.00",
                           "A|C|2|Mov.Fin: Aporte|8=500.00", "A|C|4|Mov.Fin: Juros|12=10.00"};
        // A client code keeps that client's titles and no movement.
        QTest::newRow("cliente 1 vencimento")
            << 1 << 0 << 0 << QString() << QStringLiteral("1") << false
            << QStringList{"A|C|1|Cliente Um|2=100.00 5=50.00 6=40.00"};
        // Titles 3 and 4 have no settlement and so no month here; title 2 is split into 120.00 and
        // 180.00 by its two settlements.
        QTest::newRow("cliente baixa")
            << 1 << 1 << 0 << QString() << QString() << false
            << QStringList{"A|C|2|Cliente Dois|3=120.00 4=180.00", "A|C|1|Cliente Um|1=70.00 2=100.00",
                           "A|C|2|Mov.Fin: Aporte|8=500.00"};
        // Title 5 counts by its settlement of 02/04, and movement 1, which paid it, is not listed
        // again. Movement 3 has no remarks, so a fixed text takes the description's place; the
        // code on a movement row is the movement's own number.
        QTest::newRow("fornecedor baixa")
            << 2 << 1 << 0 << QString() << QString() << false
            << QStringList{"A|D|1|Firma Um SA|4=80.00", "A|D|3|Mov.Fin: Descricao nao informada nos Lancamentos|10=25.00"};
        // The nature chooses among the movements here: with credits, the incoming 2 and 4 are
        // listed and the outgoing 3 is not. The supplier's payable stays, as its D row shows.
        QTest::newRow("fornecedor vencimento creditos")
            << 2 << 0 << 1 << QString() << QString() << false
            << QStringList{"A|C|2|Mov.Fin: Aporte|8=500.00", "A|C|4|Mov.Fin: Juros|12=10.00", "A|D|1|Firma Um SA|3=80.00"};
    }
    void Tabelas()
    {
        QFETCH(int, relatorio);
        QFETCH(int, base);
        QFETCH(int, natureza);
        QFETCH(QString, filial);
        QFETCH(QString, codigo);
        QFETCH(bool, previsoes);
        QFETCH(QStringList, linhas);
        TRelClassesMensal r;
        QVERIFY(r.Monta(relatorio, 2025, base, natureza, filial, codigo, previsoes));
        QCOMPARE(Linhas(r), linhas);
        QVERIFY(m_r->Mensagens.isEmpty());
    }

    // A user tied to a branch sees only its titles.
    void FilialDoUsuario()
    {
        Login->CdFilial = QStringLiteral("02");
        TRelClassesMensal r;
        // The branch argument is empty, so only the login can narrow the result: without it client
        // 1 would read "1=70.00 2=100.00", as in the row "cliente baixa".
        QVERIFY(r.Monta(1, 2025, 1, 0, QString(), QStringLiteral("1"), false));
        QCOMPARE(Linhas(r), QStringList{"A|C|1|Cliente Um|1=70.00"});
    }

    // Printed from the menu's filter dialog as the clerk fills it.
    void Impressao()
    {
        // Filled in by the script while the dialog is open and compared once Roda has returned,
        // outside the dialog's life.
        QString texto, titulo, rotulo;
        m_r->Janelas[QStringLiteral("TSelGerencialClasses")] = [&](QDialog &d) {
            auto &s = static_cast<TSelGerencialClasses &>(d);
            titulo = s.windowTitle();
            rotulo = s.lbCodigo->text();
            // The dialog opens on the settlement basis, where forecasts cannot be asked for; one
            // key up reaches the due date and enables the box.
            QCOMPARE(s.cbData->currentText(), QStringLiteral("Baixa"));
            QVERIFY(!s.cbxPrevisoes->isEnabled());
            s.edtAno->setFocus();
            s.edtAno->selectAll();
            QTest::keyClicks(s.edtAno, QStringLiteral("2025"));
            QTest::keyClick(s.edtAno, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), s.cbData);
            QTest::keyClick(s.cbData, Qt::Key_Up);
            QVERIFY(s.cbxPrevisoes->isEnabled());
            Captura(d, QStringLiteral("gerencial_filtro"));
            // Line breaks and runs of blanks become single blanks, so a printed row can be
            // searched for as one string with its columns one blank apart.
            texto = TextoDaImpressao([&] { s.btnImprimir->click(); }, m_pasta.filePath(QStringLiteral("g.pdf")))
                        .simplified();
            // The temporary folder goes away with the test object, so the page is copied out when
            // captures are asked for.
            if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
                QFile::copy(m_pasta.filePath(QStringLiteral("g.pdf")),
                            QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(QStringLiteral("gerencial.pdf")));
            s.btnFechar->click();
        };
        m_r->Roda([] { return JanelasMenu::Abre(QStringLiteral("TSelGerencialClasses"), nullptr, {0}); });
        QCOMPARE(titulo, QStringLiteral("Relatório Gerencial Mensal - por Classe"));
        QCOMPARE(rotulo, QStringLiteral("Classe"));
        // The long rows are one class and the two sums. Vendas: 100 + 300 + 500 = 900,00. Entries:
        // the same plus 50 and 10 without class and 40 on class 1, 1.000,00. Exits: 80 + 25 =
        // 105,00.
        for (const char *t : {"Relatório Gerencial Mensal - por Classe", "Classe: [Todas]", "Data Base: Vencimento",
                              "01/25", "12/25", "ENTRADAS", "SAÍDAS", "RECEITAS",
                              "1.01 Vendas 0,00 100,00 300,00 0,00 0,00 0,00 0,00 500,00 0,00 0,00 0,00 0,00 900,00",
                              "0,00 100,00 300,00 0,00 50,00 40,00 0,00 500,00 0,00 0,00 0,00 10,00 1.000,00",
                              "0,00 0,00 80,00 0,00 0,00 0,00 0,00 0,00 25,00 0,00 0,00 0,00 105,00"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + QStringLiteral(" in ") + texto));
        QVERIFY(m_r->Mensagens.isEmpty());
    }

    void TituloPorTipo()
    {
        QStringList t;
        m_r->Janelas[QStringLiteral("TSelGerencialClasses")] = [&](QDialog &d) {
            auto &s = static_cast<TSelGerencialClasses &>(d);
            t << s.windowTitle() + u'/' + s.lbCodigo->text() + u'/' + s.edtNomeCodigo->text();
            s.edtCodigo->setFocus();
            QTest::keyClicks(s.edtCodigo, QStringLiteral("77"));
            // Code 77 is neither a client nor a supplier of the fixture: Enter must give the
            // message and keep the focus in the box.
            QTest::keyClick(s.edtCodigo, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), s.edtCodigo);
            s.btnFechar->click();
        };
        // The parameter handed to the window picks the report: 1 by client, 2 by supplier; the
        // other cases pass 0, by class.
        for (int k : {1, 2})
            m_r->Roda([k] { return JanelasMenu::Abre(QStringLiteral("TSelGerencialClasses"), nullptr, {k}); });
        QCOMPARE(t, (QStringList{"Relatório Gerencial Mensal - por Cliente/Cliente/[Todos]",
                                 "Relatório Gerencial Mensal - por Fornecedor/Fornecedor/[Todos]"}));
        QCOMPARE(m_r->Mensagens, (QStringList{"Cliente não cadastrado(a) !", "Fornecedor não cadastrado(a) !"}));
    }

    // A user tied to a branch gets it in the filter, not to be changed.
    void FilialTravada()
    {
        Login->CdFilial = QStringLiteral("02");
        // Set after the checks of the script: if the window did not open, or a check left the
        // script early, the test fails below instead of passing without having looked.
        bool rodou = false;
        m_r->Janelas[QStringLiteral("TSelGerencialClasses")] = [&](QDialog &d) {
            auto &s = static_cast<TSelGerencialClasses &>(d);
            QCOMPARE(s.edtFilial->text(), QStringLiteral("02"));
            QCOMPARE(s.edtNomeFilial->text(), QStringLiteral("Loja"));
            QVERIFY(!s.edtFilial->isEnabled());
            QVERIFY(!s.sbFilial->isEnabled());
            QCOMPARE(s.Linhas(), (QStringList{"Classe: [Todas]", "Data Base: Baixa"}));
            rodou = true;
            s.btnFechar->click();
        };
        m_r->Roda([] { return JanelasMenu::Abre(QStringLiteral("TSelGerencialClasses"), nullptr, {0}); });
        QVERIFY(rodou);
        QVERIFY(m_r->Mensagens.isEmpty());
    }

    // A year that forms no date ends the run with the date's message and no page.
    void AnoInvalido()
    {
        // Starts out not empty, so the empty text expected later shows that the print was tried
        // and gave nothing.
        QString texto = QStringLiteral("x");
        m_r->Janelas[QStringLiteral("TSelGerencialClasses")] = [&](QDialog &d) {
            auto &s = static_cast<TSelGerencialClasses &>(d);
            s.edtAno->setFocus();
            s.edtAno->selectAll();
            QTest::keyClicks(s.edtAno, QStringLiteral("ab"));
            texto = TextoDaImpressao([&] { s.btnImprimir->click(); }, m_pasta.filePath(QStringLiteral("x.pdf")));
            // The button must be enabled again after a run that ended in a message, so that the
            // year can be corrected and printed.
            QVERIFY(s.btnImprimir->isEnabled());
            s.btnFechar->click();
        };
        m_r->Roda([] { return JanelasMenu::Abre(QStringLiteral("TSelGerencialClasses"), nullptr, {0}); });
        QVERIFY(texto.isEmpty());
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("'01/01/0000' não é uma data válida")});
    }
};

QTEST_MAIN(TestRelClassesMensal)
#include "tst_RelClassesMensal.moc"
