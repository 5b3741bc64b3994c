// Fiscal natures: the picker's list by operation and state, the behaviour
// boxes locked for a nature in use, the values a new nature stores, the
// required fields and the picker by name.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UCadastrosPrecos.h"
#include "products/UNaturezasFiscais.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

// The natures are seeded once and init clears only the messages, so a test that adds rows removes
// them itself. Escolha deletes seeded rows and therefore has to stay last, as Qt Test runs the
// slots in declaration order.
class TestNaturezasFiscais : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;

    // The codes the picker lists for an operation and a state.
    QString Lista(const QString &tipo, const QString &uf)
    {
        // The script reads the model while the window is up and then rejects it, so the codes are
        // collected before Executa returns and the window closes without a choice.
        TBrwNaturezas b(nullptr);
        QString codigos;
        DefineRoteiroJanelas([&](QDialog &) {
            TModeloGrade *m = b.Modelo();
            QStringList l;
            for (int i = 0; i < m->rowCount(); ++i)
                l << m->Valor(i, 0).toString();
            codigos = l.join(QLatin1Char(' '));
            return int(QDialog::Rejected);
        });
        b.Executa(false, true, tipo, uf);
        DefineRoteiroJanelas({});
        return codigos;
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("naturezas"));
        // Every question is answered yes, so a confirmation in these tests always goes ahead.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        // One nature for each first digit: 1, 2 and 3 are entries and 5, 6 and 7 exits, each set
        // running in-state, out of state, abroad. The filter's expected lists all follow from
        // this.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO NaturezasFiscais (CdNaturezaFiscal, DsNaturezaFiscal) VALUES"
            " ('1102', 'Compra no estado'), ('2102', 'Compra de fora'), ('3102', 'Importação'),"
            " ('5102', 'Venda no estado'), ('6102', 'Venda para fora'), ('7102', 'Exportação');"));
        // The home state against which the filter compares the state it is given.
        DMParametros->CdEstado = QStringLiteral("SP");
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }
    void cleanup() { delete DMNaturezas; }

    void Filtro_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("todas") << "" << "" << "1102 2102 3102 5102 6102 7102";
        QTest::newRow("entradas") << "E" << "" << "1102 2102 3102";
        QTest::newRow("saídas") << "S" << "" << "5102 6102 7102";
        // The home state removes the out-of-state 6102, while 7102 stays because foreign
        // operations are kept whatever the state.
        QTest::newRow("saídas no estado") << "S" << "SP" << "5102 7102";
        // A value that is no real state still counts as different from SP, so the in-state 5102
        // goes.
        QTest::newRow("saídas para fora") << "S" << "XX" << "6102 7102";
        QTest::newRow("entradas de fora") << "E" << "RJ" << "2102 3102";
        // Lower-case "sp" must match the home state. With no operation given, the state filter
        // drops both 2102 and 6102.
        QTest::newRow("todas no estado") << "" << "sp" << "1102 3102 5102 7102";
        // An operation other than E or S filters nothing, the same as an empty one.
        QTest::newRow("tipo desconhecido") << "X" << "" << "1102 2102 3102 5102 6102 7102";
    }
    void Filtro()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, uf);
        QFETCH(QString, esperado);
        QCOMPARE(Lista(tipo, uf), esperado);
    }

    // A nature used by a stock entry opens with its three behaviour boxes
    // locked; an unused one with all free.
    void EmUso()
    {
        // Makes 1102 a nature in use, leaving 2102 as the unused one for comparison.
        Executa(QStringLiteral("INSERT INTO Entradas (CdEntrada, CdNaturezaFiscal) VALUES (1, '1102')"));
        QHash<QString, bool> livres;
        ModuloCadastro(DMNaturezas, nullptr);
        for (const char *cd : {"1102", "2102"}) {
            DMNaturezas->CdNaturezaAtual = QString::fromLatin1(cd);
            TCadNaturezas cad(nullptr);
            DefineRoteiroJanelas([&](QDialog &) {
                // The value is true only when all three boxes are free, so one locked box is
                // enough to make it false.
                livres[QString::fromLatin1(cd)] = cad.chkEstoque->isEnabled() && cad.chkImpostos->isEnabled() &&
                                                  cad.chkFinanceiro->isEnabled();
                // Recorded under its own key because this box must stay free even for a nature in
                // use.
                livres[QStringLiteral("suframa") + QString::fromLatin1(cd)] = cad.chkSuframa->isEnabled();
                return int(QDialog::Rejected);
            });
            cad.Alterar();
            DefineRoteiroJanelas({});
        }
        // Done before the checks: a failed QCOMPARE leaves the function at once, and init would
        // not remove the entry.
        Executa(QStringLiteral("DELETE FROM Entradas"));
        // A missing key also reads as false here; the two checks for true below are what prove
        // that the script ran.
        QCOMPARE(livres.value(QStringLiteral("1102")), false);
        QCOMPARE(livres.value(QStringLiteral("2102")), true);
        QCOMPARE(livres.value(QStringLiteral("suframa1102")), true);
    }

    // A new nature: lower-case code stored upper; lists and boxes untouched
    // store 0; the required fields in order; Esc cancels without asking.
    void Inclusao()
    {
        ModuloCadastro(DMNaturezas, nullptr);
        TCadNaturezas cad(nullptr);
        DefineRoteiroJanelas([&](QDialog &) {
            QApplication::setActiveWindow(&cad);
            // Three clicks on OK step through the validation: the first stops at the empty code,
            // the second at the empty description, and the third saves.
            cad.btnOK->click();
            QTest::keyClicks(cad.Edit(QStringLiteral("CdNaturezaFiscal")), QStringLiteral("5.405a"));
            cad.btnOK->click();
            QTest::keyClicks(cad.Edit(QStringLiteral("DsNaturezaFiscal")), QStringLiteral("Venda ST"));
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(cad.Incluir(), int(TBrwPadrao::mrOk));
        DefineRoteiroJanelas({});
        QCOMPARE(m_mensagens, (QStringList{QStringLiteral("Código não informado(a) !"),
                                           QStringLiteral("Natureza não informado(a) !")}));
        // The module's current key must hold the code as stored, in upper case, since the next
        // edit finds the row by it.
        QCOMPARE(DMNaturezas->CdNaturezaAtual, QStringLiteral("5.405A"));
        // concat_ws skips NULLs, so a column left NULL would shorten the text; eleven zeros show
        // that each of the eleven columns really stored 0.
        QCOMPARE(ValorUnico(QStringLiteral(
                                "SELECT concat_ws('/', InTipo, InIcms, InIpi, InOperacao, InPartilhaIcms, InEstoque,"
                                " InImpostos, InFinanceiro, InCreditoImpostos, InSuframa, InArquivoContabil)"
                                " FROM NaturezasFiscais WHERE CdNaturezaFiscal = '5.405A'"))
                     .toString(),
                 QStringLiteral("0/0/0/0/0/0/0/0/0/0/0"));

        // Changing lists and boxes of that nature, then Esc on another edit.
        DMNaturezas->CdNaturezaAtual = QStringLiteral("5.405A");
        TCadNaturezas alt(nullptr);
        DefineRoteiroJanelas([&](QDialog &) {
            // The list's position is the stored value: index 3 here and index 2 below come back as
            // "3/2" in the final check.
            alt.cbTipo->setCurrentIndex(3);
            alt.cbIcms->setCurrentIndex(2);
            alt.chkPartilhaIcms->setChecked(true);
            // The new nature stored 0 for this box, so one click turns it on and the column
            // becomes 1.
            alt.chkEstoque->click();
            alt.btnOK->click();
            return alt.result();
        });
        QCOMPARE(alt.Alterar(), int(TBrwPadrao::mrOk));
        TCadNaturezas esc(nullptr);
        DefineRoteiroJanelas([&](QDialog &) {
            QApplication::setActiveWindow(&esc);
            esc.Edit(QStringLiteral("DsNaturezaFiscal"))->setFocus();
            QTest::keyClicks(esc.Edit(QStringLiteral("DsNaturezaFiscal")), QStringLiteral(" mudada"));
            QTest::keyClick(esc.Edit(QStringLiteral("DsNaturezaFiscal")), Qt::Key_Escape);
            return esc.result();
        });
        // Cleared before the edit, so the empty list afterwards shows that Esc asked nothing
        // despite the typed change.
        m_mensagens.clear();
        QCOMPARE(esc.Alterar(), int(TBrwPadrao::mrCancel));
        DefineRoteiroJanelas({});
        QCOMPARE(m_mensagens, QStringList());
        // The description is still without " mudada", while the lists and boxes keep what the
        // previous edit saved.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT concat_ws('/', DsNaturezaFiscal, InTipo, InIcms, InPartilhaIcms,"
                                           " InEstoque) FROM NaturezasFiscais WHERE CdNaturezaFiscal = '5.405A'"))
                     .toString(),
                 QStringLiteral("Venda ST/3/2/1/1"));
        // Restores the six seeded natures, on which the count in Escolha depends.
        Executa(QStringLiteral("DELETE FROM NaturezasFiscais WHERE CdNaturezaFiscal = '5.405A'"));
    }

    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        TBrwNaturezas b(nullptr);
        DefineRoteiroJanelas([&](QDialog &d) {
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            // The browse's button opens the edit form inside this call, so the script runs a
            // second time, nested, and takes the path below for the form.
            if (&d == &b) {
                b.grab().save(QDir(pasta).filePath(QStringLiteral("BrwNaturezas.png")));
                b.btnAlterar->click();
                return int(QDialog::Rejected);
            }
            d.grab().save(QDir(pasta).filePath(QStringLiteral("CadNaturezas.png")));
            // The cancel button belongs to the base form, so casting to the base class is enough.
            static_cast<TCadPadrao &>(d).btnCancela->click();
            return d.result();
        });
        b.Executa(true, false, QStringLiteral("S"), QString());
        DefineRoteiroJanelas({});
    }

    // The picker by name gives the double-clicked code; "Excluir" on an
    // empty list says there is nothing to delete.
    void Escolha()
    {
        RegistraPrecos();
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &b = static_cast<TBrwNaturezas &>(d);
            b.DBGrid1->VaiParaLinha(1);
            b.DBGrid1DblClick();
            return d.result();
        });
        // Exits for a state other than SP list 6102 and 7102, so row 1 in the script above is
        // 7102.
        const QVariant escolhida = Escolhas::Escolhe(QStringLiteral("TBrwNaturezas"), nullptr,
                                                     {true, QStringLiteral("S"), QStringLiteral("XX")});
        DefineRoteiroJanelas({});
        QCOMPARE(escolhida.toString(), QStringLiteral("7102"));

        TBrwNaturezas b(nullptr);
        DefineRoteiroJanelas([&](QDialog &) {
            b.btnExcluir->click();
            return int(QDialog::Rejected);
        });
        b.Executa(false, false, QStringLiteral("E"), QStringLiteral("ZZ"));
        DefineRoteiroJanelas({});
        // 2102 and 3102 are listed; the first row is current, so it is asked about.
        QCOMPARE(m_mensagens.value(0), MsgConfirmaExclusao);
        // The script agreed, so 2102 is gone and five of the six natures remain.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM NaturezasFiscais")).toInt(), 5);
        // Put back so that the empty result below comes from the filter and not from this
        // deletion.
        Executa(QStringLiteral("INSERT INTO NaturezasFiscais (CdNaturezaFiscal, DsNaturezaFiscal) VALUES ('2102', 'Compra de fora')"));

        // Entries within SP can only be 1102 or 3102. With both removed, 2102 is the one entry
        // left and the state filter excludes it, so the browse opens empty.
        Executa(QStringLiteral("DELETE FROM NaturezasFiscais WHERE CdNaturezaFiscal LIKE '1%' OR CdNaturezaFiscal LIKE '3%'"));
        TBrwNaturezas semLinhas(nullptr);
        DefineRoteiroJanelas([&](QDialog &) {
            semLinhas.btnExcluir->click();
            return int(QDialog::Rejected);
        });
        // Drops the earlier confirmation, so the comparison shows that an empty list gives its
        // notice without asking to confirm.
        m_mensagens.clear();
        semLinhas.Executa(false, false, QStringLiteral("E"), QStringLiteral("SP"));
        DefineRoteiroJanelas({});
        QCOMPARE(m_mensagens, QStringList{MsgSemRegistrosExclusao});
    }
};

int main(int argc, char **argv)
{
    // Built before QApplication and destroyed after it, since locals are released in reverse
    // order.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestNaturezasFiscais t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UNaturezasFiscais.moc"
