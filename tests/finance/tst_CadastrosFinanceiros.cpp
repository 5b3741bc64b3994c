// The financial registries offscreen on a real database, driven by keyboard:
// management classes, collection types with their bank wallets, notaries;
// the menu entries and the pickers.

#include "browse/UDBGrid.h"
#include "data/Sql.h"
#include "finance/UCadastrosFinanceiros.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Does nothing unless KORVANE_CAPTURAS names a folder. The result of save is not read, so a
// picture that cannot be written does not fail the test.
void Captura(QWidget &w, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + QStringLiteral(".png")));
}
QVariant Valor(const QString &sql) { return ValorUnico(sql); }
} // namespace

// Each test registers in m_r->Janelas, under a window's class name, the function that plays the
// user in that window, and then opens the window through Roda. The functions note what they see in
// local variables, which are checked once Roda returns, along with the messages kept by m_r and
// the rows in the database.
class TestCadastrosFinanceiros : public TTesteCadastros {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Inicia(QStringLiteral("cadfin"), RegistraCadastrosFinanceiros);
        // The tests count on these codes: notaries 1 and 2 make 3 the next one, bank 999 is absent
        // and so can be refused, and class 1.01 is the one the picker looks for.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('901', 'Banco Um'), ('902', 'Banco Dois');"
            "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (9901, 'Campinas', 'SP', '19');"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1', 'Receitas', 'C', 'S'),"
            " ('1.01', 'Vendas', 'C', 'A');"
            "INSERT INTO Cartorios (CdCartorio, DsCartorio, CdCidade, InStatus) VALUES (1, 'Primeiro Ofício', 9901, 1),"
            " (2, 'Segundo Ofício (fechado)', 9901, 0);"));
    }
    void cleanupTestCase() { Termina(); }
    // The tests read messages by position from 0, so what an earlier test or data row left has to
    // go first.
    void init() { m_r->Limpa(); }
    void cleanup()
    {
        // This runs after each test and each data row, so the modules do not carry state from one
        // to the next. The pointers must be null again once a module is gone, since not every test
        // creates all three.
        delete DMClasses;
        delete DMTiposCobranca;
        delete DMCartorios;
        // TiposCobranca turns this on halfway, and its first half needs it off.
        DMParametros->InRemessaBancaria = false;
    }

    // Each menu entry opens its browse for changes; each picker is offered.
    void Menu_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("classes") << "TBrwClasses" << "Consulta de Classes Gerenciais";
        QTest::newRow("tipos") << "TBrwTiposCobranca" << "Consulta de Tipos de Cobrança";
        QTest::newRow("cartórios") << "TBrwCartorios" << "Consulta de Cartórios";
    }
    void Menu()
    {
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        QString aberta, caption;
        bool alterar = false;
        // Copies what is needed while the window exists. The cast is unchecked and relies on the
        // named window being a browse derived from TBrwPadrao.
        m_r->Janelas[nome] = [&](QDialog &d) {
            aberta = QString::fromLatin1(d.metaObject()->className());
            caption = d.windowTitle();
            alterar = static_cast<TBrwPadrao &>(d).InAlterar;
            Captura(d, nome);
        };
        m_r->Roda([&] { return JanelasMenu::Abre(nome, nullptr); });
        QCOMPARE(aberta, nome);
        QCOMPARE(caption, titulo);
        QVERIFY(alterar);
        QVERIFY(Escolhas::Existe(nome));
    }

    // The main window: with the finance module on, the three items of
    // "Tabelas Básicas" are enabled and each opens its browse.
    void MenuPrincipal()
    {
        // Windows open and close repeatedly here. By default, closing the last visible one makes
        // Qt quit the application's event loop.
        QApplication::setQuitOnLastWindowClosed(false);
        // These settings come before the window is built and shown, because the state of its items
        // is checked right after. cleanup does not restore them, so they stay in force for later
        // tests.
        DMParametros->InUtilizaFinanceiro = true;
        Login->InContraSenha = 0;
        Login->InAdministrador = true;
        TMnuVendas janela;
        janela.FormShow();
        QStringList abertas;
        for (const char *nome : {"TBrwClasses", "TBrwTiposCobranca", "TBrwCartorios"})
            m_r->Janelas[QLatin1String(nome)] = [&](QDialog &d) {
                // Only abertas is captured, not the loop variable, so the functions remain valid
                // after the loop ends.
                abertas << QString::fromLatin1(d.metaObject()->className());
                d.reject();
            };
        for (const char *item : {"Tabelas Básicas/Classes Gerenciais", "Tabelas Básicas/Tipos de Cobrança",
                                 "Tabelas Básicas/Cartórios"}) {
            // The item names hold accented letters, so they are read as UTF-8; the class names are
            // plain ASCII and can use Latin-1.
            QAction *a = janela.Item(QString::fromUtf8(item));
            QVERIFY2(a && a->isVisible() && a->isEnabled(), item);
            // trigger() returns nothing, so the lambda supplies a result for Roda.
            m_r->Roda([&] {
                a->trigger();
                return 0;
            });
        }
        QCOMPARE(abertas, QStringList({QStringLiteral("TBrwClasses"), QStringLiteral("TBrwTiposCobranca"),
                                       QStringLiteral("TBrwCartorios")}));
    }

    // Classes: blanks in "Código", then an empty "Classe", are refused with
    // their field; a new class starts analytic credit; typed by keyboard it
    // is saved as chosen; the picker gives the code as text.
    void Classes()
    {
        TBrwClasses brw;
        QStringList inicio;
        QWidget *foco1 = nullptr, *foco2 = nullptr;
        m_r->Janelas[QStringLiteral("TCadClasses")] = [&](QDialog &d) {
            auto &c = static_cast<TCadClasses &>(d);
            // Read before any typing, so these are the values a new class starts with.
            inicio << c.cbTipo->currentText() << c.cbNatureza->currentText();
            Captura(c, QStringLiteral("TCadClasses"));
            TRoteiroCadastros::Digita(c, QStringLiteral("CdClasse"), QStringLiteral("   "));
            // The other required field is filled, so the blank code is the only reason left for
            // the refusal.
            TRoteiroCadastros::Digita(c, QStringLiteral("DsClasse"), QStringLiteral("Despesas"));
            c.btnOK->click();
            // The focus has to be looked at while the window is open. The pointer serves only as a
            // flag, tested for null after Roda and never dereferenced.
            foco1 = QApplication::focusWidget() == c.Edit(QStringLiteral("CdClasse")) ? c.Edit(QStringLiteral("CdClasse")) : nullptr;
            TRoteiroCadastros::Digita(c, QStringLiteral("CdClasse"), QStringLiteral("2"));
            TRoteiroCadastros::Digita(c, QStringLiteral("DsClasse"), QString());
            c.btnOK->click();
            foco2 = QApplication::focusWidget() == c.Edit(QStringLiteral("DsClasse")) ? c.Edit(QStringLiteral("DsClasse")) : nullptr;
            TRoteiroCadastros::Digita(c, QStringLiteral("DsClasse"), QStringLiteral("Despesas"));
            TRoteiroCadastros::Sai(c.Edit(QStringLiteral("DsClasse")));
            // Leaving the description must land on cbTipo, or the Down key below would not reflect
            // the order a user meets. A failed comparison returns from this lambda only, not from
            // the test.
            QCOMPARE(QApplication::focusWidget(), c.cbTipo);
            // One Down on each list moves it off its starting value: the type is saved as S and
            // the nature as D.
            QTest::keyClick(c.cbTipo, Qt::Key_Down);
            TRoteiroCadastros::Sai(c.cbTipo);
            QTest::keyClick(c.cbNatureza, Qt::Key_Down);
            c.btnOK->click();
        };
        m_r->Janelas[QStringLiteral("TBrwClasses")] = [&](QDialog &) {
            Captura(brw, QStringLiteral("TBrwClasses"));
            // The add window is opened and driven by its own function within this click, so the
            // browse closes only after the new class has been dealt with.
            brw.btnIncluir->click();
            brw.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(inicio, QStringList({QStringLiteral("Analítica"), QStringLiteral("Crédito")}));
        QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Código não informado(a) !"));
        QCOMPARE(m_r->Mensagens.value(1), QStringLiteral("Classe não informado(a) !"));
        QVERIFY(foco1);
        QVERIFY(foco2);
        // The three columns are joined into one text: S for the type, D for the nature, then
        // Despesas.
        QCOMPARE(Valor(QStringLiteral("SELECT InTipo || InNatureza || DsClasse FROM Classes WHERE CdClasse = '2'")).toString(),
                 QStringLiteral("SDDespesas"));

        // The picker: a double-click gives the code of the row as text.
        TBrwClasses picker;
        QVariant escolhida;
        m_r->Janelas[QStringLiteral("TBrwClasses")] = [&](QDialog &) {
            TModeloGrade &m = *picker.Modelo();
            // The count is brought up to date before rowCount is read, so the loop covers the rows
            // as they stand.
            m.ContaAgora();
            // The row is found by its code and not by position, so other classes in the table do
            // not disturb the choice.
            for (int i = 0; i < m.rowCount(); ++i)
                if (m.Valor(i, QStringLiteral("CdClasse")).toString() == QLatin1String("1.01"))
                    picker.DBGrid1->selectRow(i);
            picker.DBGrid1DblClick();
        };
        m_r->Roda([&] {
            const int r = picker.Executa(false, false);
            escolhida = picker.ChaveSelecionada;
            return r;
        });
        // The code has to stay text: as a number, a code such as 1.10 would turn into 1.1.
        QCOMPARE(escolhida.toString(), QStringLiteral("1.01"));
    }

    // Collection types: the key drawn at the save, the check boxes and the
    // form written; the wallet group only with bank remittance; a wallet's
    // unknown bank refused on leaving it, its wallet code in upper case.
    void TiposCobranca()
    {
        // Fixes the highest key at 4, so the type added next must receive 5.
        Executa(QStringLiteral("INSERT INTO TiposCobranca (CdTipoCobranca, DsTipoCobranca) VALUES (4, 'Boleto')"));
        // The registry windows are created here without a browse, so the module they share must
        // exist first. It also has to exist before ChaveAtual can be set.
        ModuloCadastro(DMTiposCobranca, nullptr);
        {
            TCadTiposCobranca cad(nullptr);
            // Starts at the opposite of what is expected, so the check fails if the window never
            // opens. The second half does the same with false.
            bool grupo = true;
            m_r->Janelas[QStringLiteral("TCadTiposCobranca")] = [&](QDialog &d) {
                auto &c = static_cast<TCadTiposCobranca &>(d);
                grupo = c.gbCarteiras->isVisible();
                TRoteiroCadastros::Digita(c, QStringLiteral("DsTipoCobranca"), QStringLiteral("Cartao de credito"));
                TRoteiroCadastros::Sai(c.Edit(QStringLiteral("DsTipoCobranca")));
                // Two Downs choose form 2, and the Space below ticks the account box; the external
                // collection box is left alone.
                QTest::keyClick(c.cbForma, Qt::Key_Down);
                QTest::keyClick(c.cbForma, Qt::Key_Down);
                TRoteiroCadastros::Sai(c.cbForma);
                QTest::keyClick(c.cbxSolicitaConta, Qt::Key_Space);
                c.btnOK->click();
            };
            m_r->Roda([&] { return cad.Incluir(); });
            QVERIFY(!grupo);
        }
        // 5/210 reads as key 5, form 2, account requested 1 and external collection 0.
        QCOMPARE(Valor(QStringLiteral("SELECT CdTipoCobranca || '/' || InFormaPagamento || InSolicitaConta || InCobrancaExterna"
                                      " FROM TiposCobranca WHERE DsTipoCobranca = 'Cartao de credito'")).toString(),
                 QStringLiteral("5/210"));

        // Set before the second window is built, since that window must show the wallet group.
        DMParametros->InRemessaBancaria = true;
        // Selects the record that Alterar opens: the type inserted at the start.
        DMTiposCobranca->ChaveAtual = 4;
        TCadTiposCobranca cad(nullptr);
        bool grupo = false;
        // Two windows are involved, the wallet opening from inside the type, so both functions are
        // registered before Roda starts.
        m_r->Janelas[QStringLiteral("TCadTiposCobrancaBancos")] = [&](QDialog &d) {
            auto &c = static_cast<TCadPadrao &>(d);
            TRoteiroCadastros::Digita(c, QStringLiteral("CdBanco"), QStringLiteral("999"));
            TRoteiroCadastros::Sai(c.Edit(QStringLiteral("CdBanco")));
            // The unknown bank 999 is refused as the field is left, before any save, and the focus
            // stays there so that 902 can be typed.
            QCOMPARE(QApplication::focusWidget(), c.Edit(QStringLiteral("CdBanco")));
            TRoteiroCadastros::Digita(c, QStringLiteral("CdBanco"), QStringLiteral("902"));
            TRoteiroCadastros::Sai(c.Edit(QStringLiteral("CdBanco")));
            TRoteiroCadastros::Digita(c, QStringLiteral("DsCarteira"), QStringLiteral("09a"));
            Captura(c, QStringLiteral("TCadTiposCobrancaBancos"));
            c.btnOK->click();
        };
        m_r->Janelas[QStringLiteral("TCadTiposCobranca")] = [&](QDialog &d) {
            auto &c = static_cast<TCadTiposCobranca &>(d);
            grupo = c.gbCarteiras->isVisible();
            // The wallet window is filled and confirmed within this click, before the type itself
            // is confirmed below.
            c.btnIncluirBanco->click();
            Captura(c, QStringLiteral("TCadTiposCobranca"));
            c.btnOK->click();
        };
        m_r->Roda([&] { return cad.Alterar(false); });
        QVERIFY(grupo);
        // Cancela asks only when the type was changed; No keeps the window.
        {
            TCadTiposCobranca outra(nullptr);
            QStringList perguntas;
            bool aberta = false;
            m_r->Janelas[QStringLiteral("TCadTiposCobranca")] = [&](QDialog &d) {
                auto &c = static_cast<TCadTiposCobranca &>(d);
                // Changes one box, because without a change the cancel button would ask nothing.
                QTest::keyClick(c.cbxCobrancaExterna, Qt::Key_Space);
                m_r->Resposta = false;
                c.btnCancela->click();
                aberta = c.isVisible();
                // The messages are copied between the two clicks, so exactly one question is
                // expected even though the second click may add another.
                perguntas = m_r->Mensagens.filter(QStringLiteral("cancelar"));
                // With yes as the answer the second click closes the window. It also puts back the
                // answer that was changed above.
                m_r->Resposta = true;
                c.btnCancela->click();
            };
            DMTiposCobranca->ChaveAtual = 4;
            m_r->Roda([&] { return outra.Alterar(false); });
            QVERIFY(aberta);
            QCOMPARE(perguntas, QStringList(QStringLiteral("Deseja realmente cancelar as alterações ?")));
            // The box was ticked in the window, but the cancelled change never reached the table.
            QCOMPARE(Valor(QStringLiteral("SELECT InCobrancaExterna FROM TiposCobranca WHERE CdTipoCobranca = 4")).toInt(), 0);
        }
        // Position 0 is the first message of the whole test, so this also shows that adding the
        // first type raised none.
        QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Banco não cadastrado(a) !"));
        // The wallet code typed as 09a is stored as 09A.
        QCOMPARE(Valor(QStringLiteral("SELECT CdBanco || ':' || DsCarteira FROM TiposCobrancaBancos WHERE CdTipoCobranca = 4"))
                     .toString(),
                 QStringLiteral("902:09A"));
        QCOMPARE(DMTiposCobranca->vwBancos->Valor(0, QStringLiteral("DsBanco")).toString(), QStringLiteral("Banco Dois"));
    }

    // Notaries: a new one is active with its probable code shown before
    // saving; "SOMENTE ATIVOS" hides the inactive ones, unchecked they show
    // in red; the city lookup and the CNPJ mask.
    void Cartorios()
    {
        TBrwCartorios brw;
        QString codigoPrevisto;
        bool ativo = false;
        QStringList marcado, desmarcado;
        QColor corInativo;
        m_r->Janelas[QStringLiteral("TCadCartorios")] = [&](QDialog &d) {
            auto &c = static_cast<TCadCartorios &>(d);
            // Read before the save: with notaries 1 and 2 in the table, the code shown ahead of
            // time is 3.
            codigoPrevisto = c.Edit(QStringLiteral("CdCartorio"))->text();
            ativo = c.cbxAtivo->isChecked();
            TRoteiroCadastros::Digita(c, QStringLiteral("DsCartorio"), QStringLiteral("Terceiro Oficio"));
            // City 9901 is among the rows inserted at the start, so leaving the field finds it.
            TRoteiroCadastros::Digita(c, QStringLiteral("CdCidade"), QStringLiteral("9901"));
            TRoteiroCadastros::Sai(c.Edit(QStringLiteral("CdCidade")));
            TRoteiroCadastros::Digita(c, QStringLiteral("DsTelefone"), QStringLiteral("32345678"));
            TRoteiroCadastros::Sai(c.Edit(QStringLiteral("DsTelefone")));
            Captura(c, QStringLiteral("TCadCartorios"));
            c.btnOK->click();
        };
        m_r->Janelas[QStringLiteral("TBrwCartorios")] = [&](QDialog &) {
            TModeloGrade &m = *brw.Modelo();
            // The new notary is saved within this click, so it is already in the list read below.
            brw.btnIncluir->click();
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                marcado << m.Valor(i, QStringLiteral("DsCartorio")).toString();
            // Space unticks the box that starts ticked, and the rows must be counted again because
            // the filter has changed.
            QTest::keyClick(brw.CheckBox1, Qt::Key_Space);
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i) {
                desmarcado << m.Valor(i, QStringLiteral("DsCartorio")).toString();
                // The inactive notary is found by its code 2, and the colour is taken from the
                // model's foreground role, not from the painted grid.
                if (m.Valor(i, QStringLiteral("CdCartorio")).toInt() == 2)
                    corInativo = m.index(i, 1).data(Qt::ForegroundRole).value<QColor>();
            }
            Captura(brw, QStringLiteral("TBrwCartorios"));
            brw.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(codigoPrevisto, QStringLiteral("3"));
        QVERIFY(ativo);
        QCOMPARE(marcado, QStringList({QStringLiteral("Primeiro Ofício"), QStringLiteral("Terceiro Oficio")}));
        QCOMPARE(desmarcado.size(), 3);
        // corInativo starts as an invalid colour, so this fails as well if notary 2 never
        // appeared.
        QCOMPARE(corInativo, QColor(Qt::red));
        // Code 3 and status 1 confirm what the window showed before saving. The telephone typed as
        // 32345678 is stored with its hyphen.
        QCOMPARE(Valor(QStringLiteral("SELECT CdCartorio || ' ' || InStatus || ' ' || DsTelefone FROM Cartorios"
                                      " WHERE DsCartorio = 'Terceiro Oficio'")).toString(),
                 QStringLiteral("3 1 3234-5678"));
    }
};

QTEST_MAIN(TestCadastrosFinanceiros)
#include "tst_CadastrosFinanceiros.moc"
