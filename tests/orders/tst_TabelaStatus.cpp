// The status table and the movement codes, offscreen: the kind combo and the
// flags reach the row, a blank description is refused, the browse shows the
// computed texts and the menu opens each browse.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Sql.h"
#include "orders/UTabelaStatus.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "support/RoteiroCadastro.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {
// For looking at, when KORVANE_CAPTURAS names a folder.
void Captura(QWidget &w)
{
    // With the variable unset or empty nothing is rendered. The image is named after the window's
    // class, so the data rows of one test write to the same file and the last one stays.
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS"))
                          .filePath(QString::fromLatin1(w.metaObject()->className()) + QStringLiteral(".png")));
}

} // namespace

// One session serves the whole run, while each data row opens its own data module and form.
// Nothing here deletes the rows a test saves, so the tests look up their row by the key it was
// given.
class TestTabelaStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("tabelastatus"));
        // Each text is kept in order and answered with true. DescricaoEmBranco later compares the
        // first one.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The script captures this object, so it is replaced by an empty one before the session
        // ends.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void cleanup()
    {
        // Runs after every data row. A test opens at most one of the two modules, and deleting a
        // null pointer does nothing, so no check is needed.
        delete DMTabelaStatus;
        delete DMCodigosMovimentacao;
        m_mensagens.clear();
    }

    // Kind chosen by keyboard (Down in the combo), untouched, or each letter.
    void Status_data()
    {
        QTest::addColumn<int>("baixar");  // Down presses in "Tipo"; -1 untouched
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("texto");
        // The combo starts on its first entry, so n presses of Down land on index n: 3 presses go
        // from "Pedidos de Venda" to "Ordens de Produção", stored as "O". Untouched, the starting
        // entry itself must be saved as "V".
        QTest::newRow("sem tocar") << -1 << "V" << "Pedidos de Venda";
        QTest::newRow("compra") << 1 << "C" << "Pedidos de Compra";
        QTest::newRow("títulos") << 2 << "T" << "Títulos";
        QTest::newRow("produção") << 3 << "O" << "Ordens de Produção";
    }
    void Status()
    {
        QFETCH(int, baixar);
        QFETCH(QString, categoria);
        QFETCH(QString, texto);
        ModuloCadastro(DMTabelaStatus, nullptr);
        TCadTabelaStatus cad(nullptr);
        const int r = Dirige([&] { return cad.Incluir(); }, [&](TCadPadrao &c) {
            // The number makes each row's description different, such as "Separacao -1" and
            // "Separacao 2".
            QTest::keyClicks(c.Edit(QStringLiteral("DsStatus")), QStringLiteral("Separacao %1").arg(baixar));
            auto *cb = c.findChild<QComboBox *>(QStringLiteral("cbCategoria"));
            QCOMPARE(cb->currentText(), QStringLiteral("Pedidos de Venda"));
            // The keys go through the combo's own key handling, which signals a user's choice;
            // setCurrentIndex alone would not emit activated. With -1 the loop does not run at
            // all.
            cb->setFocus();
            for (int i = 0; i < baixar; ++i)
                QTest::keyClick(cb, Qt::Key_Down);
            Captura(c);
            c.btnOK->click();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        // The key is read from the module's current row after OK. The letter is then checked in
        // the table itself, and the text in the dataset, where it is computed.
        const int cd = DMTabelaStatus->Tab->FieldByName("CdStatus").AsInteger();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT InCategoria FROM TabelaStatus WHERE CdStatus = :c"), {{"c", cd}})
                     .toString(),
                 categoria);
        QCOMPARE(DMTabelaStatus->Tab->FieldByName("DsCategoria").AsString(), texto);
    }

    // Only the movement code's own combo writes a kind; the flags come from
    // the check boxes at OK.
    void Movimentacao_data()
    {
        QTest::addColumn<int>("tipo");  // combo index chosen; -1 untouched
        QTest::addColumn<QList<bool>>("caixas");
        QTest::addColumn<QString>("inTipo");
        QTest::addColumn<QString>("dsTipo");
        // No kind chosen must leave both the letter and its text blank, unlike the status form,
        // which starts on a kind.
        QTest::newRow("sem tipo") << -1 << QList<bool>{false, false, false, false} << "" << "";
        QTest::newRow("saída com ICMS e ST") << 1 << QList<bool>{true, false, true, false} << "S" << "Saída";
        QTest::newRow("venda, tudo") << 2 << QList<bool>{true, true, true, true} << "V" << "Venda";
    }
    void Movimentacao()
    {
        QFETCH(int, tipo);
        QFETCH(QList<bool>, caixas);
        QFETCH(QString, inTipo);
        QFETCH(QString, dsTipo);
        ModuloCadastro(DMCodigosMovimentacao, nullptr);
        TCadCodigosMovimentacao cad(nullptr);
        Dirige([&] { return cad.Incluir(); }, [&](TCadPadrao &c) {
            // The window being driven is cad, so the cast gives access to the combo and check
            // boxes of the movement form.
            auto &m = static_cast<TCadCodigosMovimentacao &>(c);
            QTest::keyClicks(c.Edit(QStringLiteral("DsMovimentacao")), QStringLiteral("Mov %1").arg(tipo));
            QCOMPARE(m.cbTipo->currentIndex(), -1);
            if (tipo >= 0) {
                m.cbTipo->setCurrentIndex(tipo);
                // setCurrentIndex does not emit activated, so the signal is sent by hand to make
                // the change count as the user's choice.
                emit m.cbTipo->activated(tipo);
            }
            // Same order as the values in "caixas" and the names in flags below; the three are
            // matched by position.
            QCheckBox *cb[] = {m.cbIcms, m.cbIpi, m.cbSt, m.cbTrocaNcm};
            for (int i = 0; i < 4; ++i)
                if (caixas[i]) {
                    // Space toggles the focused box, so a box wanted on is pressed once from its
                    // cleared state and the others are left alone.
                    cb[i]->setFocus();
                    QTest::keyClick(cb[i], Qt::Key_Space);
                }
            Captura(c);
            c.btnOK->click();
        });
        TDataSet &t = *DMCodigosMovimentacao->Tab;
        const int cd = t.FieldByName("CdMovimentacao").AsInteger();
        // COALESCE turns a NULL kind into an empty text, so "sem tipo" accepts either.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COALESCE(InTipo, '') FROM CodigoMovimentacao WHERE CdMovimentacao = :c"),
                            {{"c", cd}}).toString(), inTipo);
        QCOMPARE(t.FieldByName("DsTipo").AsString(), dsTipo);
        // Each name completes a pair of fields: "Icms" gives InIcms and DsIcms. In the "saída com
        // ICMS e ST" row, Icms and St must be 1 with "Sim", Ipi and TrocaNcm 0 with an empty text.
        const char *flags[] = {"Icms", "Ipi", "St", "TrocaNcm"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(t.FieldByName(QStringLiteral("In") + QLatin1String(flags[i])).AsInteger(), caixas[i] ? 1 : 0);
            QCOMPARE(t.FieldByName(QStringLiteral("Ds") + QLatin1String(flags[i])).AsString(),
                     caixas[i] ? QStringLiteral("Sim") : QString());
            // Asked again from the table, since the dataset alone would not prove that the flag
            // was written.
            QCOMPARE(ValorUnico(QStringLiteral("SELECT In%1 FROM CodigoMovimentacao WHERE CdMovimentacao = :c")
                                    .arg(QLatin1String(flags[i])),
                                {{"c", cd}})
                         .toInt(),
                     caixas[i] ? 1 : 0);
        }
    }

    // Blanks only are refused in both registries, with the field's label.
    void DescricaoEmBranco_data()
    {
        QTest::addColumn<bool>("status");
        QTest::newRow("status") << true;
        QTest::newRow("movimentação") << false;
    }
    void DescricaoEmBranco()
    {
        QFETCH(bool, status);
        // Held by the base class, so that one body drives both forms.
        std::unique_ptr<TCadPadrao> cad;
        QString campo;
        if (status) {
            ModuloCadastro(DMTabelaStatus, nullptr);
            cad = std::make_unique<TCadTabelaStatus>(nullptr);
            campo = QStringLiteral("DsStatus");
        } else {
            ModuloCadastro(DMCodigosMovimentacao, nullptr);
            cad = std::make_unique<TCadCodigosMovimentacao>(nullptr);
            campo = QStringLiteral("DsMovimentacao");
        }
        bool aberta = false;
        Dirige([&] { return cad->Incluir(); }, [&](TCadPadrao &c) {
            // Three blanks rather than nothing: the check has to ignore spaces, not just test for
            // an empty text.
            QTest::keyClicks(c.Edit(campo), QStringLiteral("   "));
            c.btnOK->click();
            // Read while Incluir is still running, because the window is closed afterwards in
            // either case. Cancel then ends it without saving.
            aberta = c.isVisible();
            c.btnCancela->click();
        });
        QVERIFY(aberta);
        // value(0) gives an empty text when no message came, so a missing message fails the
        // comparison instead of reading past the list.
        QCOMPARE(m_mensagens.value(0), status ? QStringLiteral("Status não informado(a) !")
                                              : QStringLiteral("Descrição não informado(a) !"));
    }

    // The menu opens each browse; the status browse is a picker by name.
    void MenuEPicker()
    {
        // Must come before Abre, which finds the browses by name.
        RegistraCadastrosPedidos();
        for (const char *nome : {"TBrwTabelaStatus", "TBrwCodigosMovimentacao"}) {
            QString aberta;
            // The script refers to the local aberta, so it is cleared again before the variable
            // goes out of scope. If no window opens, aberta stays empty and the comparison fails.
            DefineRoteiroJanelas([&](QDialog &d) {
                aberta = QString::fromLatin1(d.metaObject()->className());
                Captura(d);
                return int(QDialog::Rejected);
            });
            JanelasMenu::Abre(QLatin1String(nome), nullptr);
            DefineRoteiroJanelas({});
            QCOMPARE(aberta, QLatin1String(nome));
        }
        QVERIFY(Escolhas::Existe(QStringLiteral("TBrwTabelaStatus")));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestTabelaStatus t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_TabelaStatus.moc"
