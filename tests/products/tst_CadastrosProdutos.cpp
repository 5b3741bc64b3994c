// The product registries besides products, offscreen: each saves a new row
// under the key it draws (or the key typed), refuses an empty required
// field naming it, and opens from its menu entry; the tax classes' per-state
// rows and NBM mask; a unit deleted from its browse.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UClassificacoesFiscais.h"
#include "products/UColecoes.h"
#include "products/UFamilias.h"
#include "products/UGrades.h"
#include "products/UUnidadesMedida.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {
// One entry describes a registry for both Inclui and Menu. The table and field names are put
// straight into the SQL text, because names cannot be bound as parameters.
struct TRegistro {
    const char *Nome, *Tabela, *Chave, *Campo, *Rotulo;
    const char *ChaveDigitada;  // typed key, for a registry that draws none
    bool ChaveNaHora;           // a new row shows the key it will get at once
    // Functions rather than objects: the table is built before main, when there is no QApplication
    // yet and no widget may be created. Each test calls them when it needs a fresh module and
    // form.
    std::function<TDMCadastro *()> Modulo;
    std::function<std::unique_ptr<TCadPadrao>()> Cad;
    const char *Browse;
};

// The tests refer to an entry by its index. A registry with a typed key must leave ChaveNaHora
// false, since Inclui then expects an empty key field at first; "classificacoes" is the one entry
// of that kind.
const TRegistro Registros[] = {
    {"grades", "Grades", "CdGrade", "DsGrade", "Descrição", nullptr, true, [] { return ModuloCadastro(DMGrades, nullptr); },
     [] { return std::make_unique<TCadGrades>(nullptr); }, "TBrwGrades"},
    {"cartelas", "Cartelas", "CdCartela", "DsCartela", "Descrição", nullptr, true,
     [] { return ModuloCadastro(DMCartelas, nullptr); }, [] { return std::make_unique<TCadCartelas>(nullptr); },
     "TBrwCartelas"},
    {"colecoes", "Colecoes", "CdColecao", "DsColecao", "Coleção", nullptr, false,
     [] { return ModuloCadastro(DMColecoes, nullptr); }, [] { return std::make_unique<TCadColecoes>(nullptr); },
     "TBrwColecoes"},
    {"almoxarifados", "Almoxarifados", "CdAlmoxarifado", "DsAlmoxarifado", "Almoxarifado", nullptr, true,
     [] { return ModuloCadastro(DMAlmoxarifados, nullptr); },
     [] { return std::make_unique<TCadAlmoxarifados>(nullptr); }, "TBrwAlmoxarifados"},
    {"familias", "Familias", "CdFamilia", "DsFamilia", "Família", nullptr, false,
     [] { return ModuloCadastro(DMFamilias, nullptr); }, [] { return std::make_unique<TCadFamilias>(nullptr); },
     "TBrwFamilias"},
    {"unidades", "Unidmed", "CdUnidadeMedida", "DsUnidadeMedida", "Embalagem/Descrição", nullptr, false,
     [] { return ModuloCadastro(DMUnidadesMedida, nullptr); },
     [] { return std::make_unique<TCadUnidadesMedida>(nullptr); }, "TBrwUnidadesMedida"},
    {"classificacoes", "ClassificacaoFiscal", "CdClassificacaoFiscal", "DsClassificacaoFiscal", "Descrição", "NC1", false,
     [] { return ModuloCadastro(DMClassificacoesFiscais, nullptr); },
     [] { return std::make_unique<TCadClassificacoesFiscais>(nullptr); }, "TBrwClassificacoesFiscais"},
};

} // namespace

// The tests share one session and the list of messages; the modules are made afresh for each data
// row. Inclui and Menu run once per entry of Registros, the others build the rows they need with
// SQL.
class TestCadastrosProdutos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;

    const TRegistro &Registro() const
    {
        // QFETCH reads the data row that is running, so it also works from this helper. It is
        // valid only in tests whose data function calls Linhas.
        QFETCH(int, registro);
        return Registros[registro];
    }
    static void Linhas()
    {
        QTest::addColumn<int>("registro");
        // The bound follows the size of the table, so a new entry in Registros is tested by both
        // Inclui and Menu with no other change.
        for (int i = 0; i < int(std::size(Registros)); ++i)
            QTest::newRow(Registros[i].Nome) << i;
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("cadprodutos"));
        // Answering true lets a question go ahead, which the deletion test may need, and the texts
        // are kept for the tests that check them.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        // Done once for the run; Menu opens the browses by name and depends on it.
        RegistraCadastrosProdutos();
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    // Cleared before each data row, so value(0) is the first message of that row and an empty list
    // means that it gave none.
    void init() { m_mensagens.clear(); }
    void cleanup()
    {
        // Only the modules a test opened exist here; for the others the pointer is null and delete
        // does nothing.
        delete DMGrades;
        delete DMCartelas;
        delete DMColecoes;
        delete DMAlmoxarifados;
        delete DMFamilias;
        delete DMUnidadesMedida;
        delete DMClassificacoesFiscais;
    }

    void Inclui_data() { Linhas(); }
    // A new row of the registries that show their key at once shows the
    // largest key plus one before saving. OK with the description empty
    // names the field and keeps the window; typed, the row is saved with
    // the largest key plus one.
    void Inclui()
    {
        const TRegistro &r = Registro();
        // Read before the form opens, since saving changes the maximum. An empty table gives '0',
        // so the first key expected is 1; with 7 as the largest key, 8 is expected. The cast to
        // text lets the same query serve numeric and text keys.
        const QString chaveAntes = ValorUnico(QStringLiteral("SELECT COALESCE(MAX(%1)::TEXT, '0') FROM %2")
                                                  .arg(QLatin1String(r.Chave), QLatin1String(r.Tabela)))
                                       .toString();
        // The module is opened before the form that works on it, here and in the other tests that
        // use both.
        TDMCadastro *dm = r.Modulo();
        auto cad = r.Cad();
        QString foco, mostrada;
        const int resultado = ComRoteiro([&] { return cad->Incluir(); }, [&](QDialog &) {
            // Taken before anything is typed or saved, to tell a key shown at once from one drawn
            // only on saving.
            mostrada = cad->Edit(r.Chave)->text();
            if (r.ChaveDigitada)
                QTest::keyClicks(cad->Edit(r.Chave), r.ChaveDigitada);
            // The description is still empty, so this OK has to be refused. The focus is noted
            // right after it, before typing can change it, and the second OK saves.
            cad->btnOK->click();
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClicks(cad->Edit(r.Campo), "Novo registro");
            cad->btnOK->click();
            return cad->result();
        });
        QCOMPARE(resultado, int(TBrwPadrao::mrOk));
        QCOMPARE(mostrada, r.ChaveNaHora ? QString::number(chaveAntes.toInt() + 1) : QString());
        // The labels carry accents, as in "Coleção", and are read as UTF-8; the field names are
        // plain ASCII, for which Latin-1 is enough.
        QCOMPARE(m_mensagens.value(0), QString::fromUtf8(r.Rotulo) + QStringLiteral(" não informado(a) !"));
        QCOMPARE(foco, QString::fromLatin1(r.Campo));
        // The key comes from the module's current row, which after OK is the one just saved. It
        // then picks the row out of the table to check its description.
        const QString chave = dm->Tab->FieldByName(r.Chave).AsString();
        QCOMPARE(chave, r.ChaveDigitada ? QString::fromLatin1(r.ChaveDigitada) : QString::number(chaveAntes.toInt() + 1));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT %1 FROM %2 WHERE %3::TEXT = :k")
                                .arg(QLatin1String(r.Campo), QLatin1String(r.Tabela), QLatin1String(r.Chave)),
                            {{QStringLiteral("k"), chave}})
                     .toString(),
                 QStringLiteral("Novo registro"));
    }

    void Menu_data() { Linhas(); }
    // The menu's entry, and the picker by the browse's name, open the browse.
    void Menu()
    {
        const TRegistro &r = Registro();
        QString aberta;
        bool alterar = false;
        // The window exists only while Abre runs, so its class and its InAlterar flag are copied
        // out from inside the script.
        ComRoteiro([&] { return JanelasMenu::Abre(QString::fromLatin1(r.Browse), nullptr); }, [&](QDialog &d) {
            aberta = QString::fromLatin1(d.metaObject()->className());
            alterar = static_cast<TBrwPadrao &>(d).InAlterar;
            return int(QDialog::Rejected);
        });
        QCOMPARE(aberta, QString::fromLatin1(r.Browse));
        QVERIFY(alterar);
    }

    // A new per-state row generates tax substitution unless the box is
    // cleared; the NBM number is stored without its dots.
    void ClassificacaoEstados()
    {
        Executa(QStringLiteral("INSERT INTO Estados (CdEstado, DsEstado) VALUES ('SC', 'Santa Catarina'),"
                               " ('PR', 'Paraná') ON CONFLICT DO NOTHING"));
        // With every per-state row gone, the two added below are the only ones, and the positions
        // 0 and 1 read at the end are known.
        Executa(QStringLiteral("DELETE FROM ClassificacaoFiscalEstado"));
        Executa(QStringLiteral("INSERT INTO ClassificacaoFiscal (CdClassificacaoFiscal, DsClassificacaoFiscal)"
                               " VALUES ('C9', 'Calçados') ON CONFLICT DO NOTHING"));
        ModuloCadastro(DMClassificacoesFiscais, nullptr);
        // Chooses the class that Alterar opens, so it is set before the call.
        DMClassificacoesFiscais->ChaveAtual = QStringLiteral("C9");
        TCadClassificacoesFiscais cad(nullptr);
        QStringList subst;
        ComRoteiro([&] { return cad.Alterar(false); }, [&](QDialog &d) {
            // The script is called for each window that opens. The class form's turn calls Estado,
            // which opens the state form and enters this script again before returning, so the two
            // are told apart by address.
            if (&d != &cad) {
                auto &estado = static_cast<TCadClassificacoesFiscaisEstado &>(d);
                // Noted before the box is touched, so it shows the default of each new row.
                subst << (estado.chkSubstituicao->isChecked() ? QStringLiteral("marcado") : QStringLiteral("limpo"));
                // The size has already grown by one: the first pass sees 1 and types "sc", the
                // second sees 2, types "pr" and clears the box. The codes go in as small letters
                // and are expected in capitals.
                QTest::keyClicks(estado.Edit("CdEstado"), subst.size() == 1 ? "sc" : "pr");
                if (subst.size() == 2)
                    estado.chkSubstituicao->click();
                estado.btnOK->click();
                return estado.result();
            }
            TCustomDBEdit *nbm = cad.Edit("NrClassificacaoFiscal");
            nbm->setFocus();
            QTest::keyClicks(nbm, "64029990");
            // Each call opens the state form once and adds one row, SC and then PR.
            cad.Estado(0);
            cad.Estado(0);
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(subst, (QStringList{"marcado", "marcado"}));
        // The rows are joined in order of state, not of entry, so PR comes first: cleared, it
        // gives "PR=0", and SC, left as it was, gives "SC=1".
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdEstado || '=' || InSubstituicao, ',' ORDER BY CdEstado)"
                                           " FROM ClassificacaoFiscalEstado WHERE CdClassificacaoFiscal = 'C9'"))
                     .toString(),
                 QStringLiteral("PR=0,SC=1"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT NrClassificacaoFiscal FROM ClassificacaoFiscal WHERE CdClassificacaoFiscal = 'C9'"))
                     .toString(),
                 QStringLiteral("64029990"));
        // The rows are read again through the module to check the computed text. Row 0 is PR,
        // whose 0 shows as blank, and row 1 is SC, whose 1 shows as "Sim".
        DMClassificacoesFiscais->AbreEstados();
        QCOMPARE(DMClassificacoesFiscais->vwEstados->Valor(0, "DsSubstituicao").toString(), QString());
        QCOMPARE(DMClassificacoesFiscais->vwEstados->Valor(1, "DsSubstituicao").toString(), QStringLiteral("Sim"));
    }

    // State rows of a class still being created: the class is saved first,
    // so the row carries its code; OK then saves the class once more.
    void ClassificacaoNovaComEstado()
    {
        Executa(QStringLiteral("INSERT INTO Estados (CdEstado, DsEstado) VALUES ('SC', 'Santa Catarina') ON CONFLICT DO NOTHING"));
        // The state rows go before their class, so that none is left pointing to a class that no
        // longer exists. This also lets the test run again on the same database.
        Executa(QStringLiteral("DELETE FROM ClassificacaoFiscalEstado WHERE CdClassificacaoFiscal = 'N7'"));
        Executa(QStringLiteral("DELETE FROM ClassificacaoFiscal WHERE CdClassificacaoFiscal = 'N7'"));
        ModuloCadastro(DMClassificacoesFiscais, nullptr);
        TCadClassificacoesFiscais cad(nullptr);
        const int r = ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            if (&d != &cad) {
                auto &estado = static_cast<TCadClassificacoesFiscaisEstado &>(d);
                QTest::keyClicks(estado.Edit("CdEstado"), "sc");
                estado.btnOK->click();
                return estado.result();
            }
            // Both fields are filled before the state button is clicked, since the class is saved
            // at that point. The key is typed "n7" and looked up below as 'N7'.
            for (const auto &[campo, texto] : {std::pair{"CdClassificacaoFiscal", "n7"}, std::pair{"DsClassificacaoFiscal", "Nova"}}) {
                cad.Edit(QString::fromLatin1(campo))->setFocus();
                QTest::keyClicks(cad.Edit(QString::fromLatin1(campo)), texto);
            }
            // The click returns only after the state form has been filled and closed by the branch
            // above. The class form is still open then and can be changed further.
            cad.btnIncluir->click();
            cad.Edit("DsClassificacaoFiscal")->setFocus();
            // The new text is added to the "Nova" already in the field, giving "Nova de novo".
            // Finding it in the table proves that the second save took place.
            QTest::keyClicks(cad.Edit("DsClassificacaoFiscal"), " de novo");
            cad.btnOK->click();
            return cad.result();
        });
        // No message may appear on the way, neither from the early save nor from OK. If one does,
        // its text is printed with the failure.
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(r, int(QDialog::Accepted));
        // The join finds a result only if the state row carries the code of its class. "SC=1" also
        // shows the default of the untouched box.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT C.DsClassificacaoFiscal || '/' || E.CdEstado || '=' || E.InSubstituicao"
                                           " FROM ClassificacaoFiscal C JOIN ClassificacaoFiscalEstado E"
                                           " ON E.CdClassificacaoFiscal = C.CdClassificacaoFiscal WHERE C.CdClassificacaoFiscal = 'N7'"))
                     .toString(),
                 QStringLiteral("Nova de novo/SC=1"));
    }

    // The family list keeps its own order, reference then description, also
    // after a title click has set the remembered column; the column only
    // marks its title.
    void FamiliasNaOrdemPropria()
    {
        Executa(QStringLiteral("DELETE FROM Familias WHERE CdFamilia BETWEEN 901 AND 903"));
        // The references run against the other columns: by code or by description the order would
        // be Alfa, Beta, Gama, while by reference A, B, C it is Beta, Gama, Alfa. Any other
        // sorting therefore shows.
        Executa(QStringLiteral("INSERT INTO Familias (CdFamilia, DsFamilia, CdReferencia) VALUES"
                               " (901, 'Alfa', 'C'), (902, 'Beta', 'A'), (903, 'Gama', 'B')"));
        TBrwFamilias b;
        QStringList ordem;
        ComRoteiro([&] { return b.Executa(true, false); }, [&](QDialog &d) {
            if (&d != &b)
                return int(QDialog::Rejected);
            // Stands for the title click: the column is set and the list loaded again, which must
            // not change the order.
            b.ColunaOrdem = QStringLiteral("DsFamilia");
            b.Atualiza();
            TModeloGrade &m = *b.Modelo();
            m.ContaAgora();
            // Families with codes up to 900 may be in the database too and are passed over,
            // keeping the order of the rest.
            for (int i = 0; i < m.rowCount(); ++i)
                if (m.Valor(i, QStringLiteral("CdFamilia")).toInt() > 900)
                    ordem << m.Valor(i, QStringLiteral("DsFamilia")).toString();
            return int(QDialog::Rejected);
        });
        // Comes before the comparison, because a failed QCOMPARE leaves the function at once and
        // the rows would remain.
        Executa(QStringLiteral("DELETE FROM Familias WHERE CdFamilia BETWEEN 901 AND 903"));
        QCOMPARE(ordem, (QStringList{"Beta", "Gama", "Alfa"}));
    }

    // Excluir in the unit browse deletes the row that is current there.
    void ExcluiUnidadeAtual()
    {
        // The unit codes in these three tables are emptied first, so that no product, family or
        // group still points to a unit when they are all deleted.
        Executa(QStringLiteral("UPDATE Produtos SET CdUnidadeMedida = NULL"));
        Executa(QStringLiteral("UPDATE Familias SET CdUnidadeMedida = NULL"));
        Executa(QStringLiteral("UPDATE GruposProduto SET CdUnidadeMedida = NULL"));
        Executa(QStringLiteral("DELETE FROM Unidmed"));
        Executa(QStringLiteral("INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES"
                               " (1, 'Caixa', 'CX'), (2, 'Duzia', 'DZ'), (3, 'Metro', 'M')"));
        TBrwUnidadesMedida b;
        ComRoteiro([&] { return b.Executa(true, false); }, [&](QDialog &d) {
            if (&d != &b)
                return int(QDialog::Rejected);
            // Lines count from 0, so this is the second one, "Duzia". Being neither first nor
            // last, it shows whether the deletion follows the current row: DZ must go, while CX
            // and M stay.
            b.DBGrid1->VaiParaLinha(1);
            b.btnExcluir->click();
            return 0;
        });
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(DsSigla, ',' ORDER BY CdUnidadeMedida) FROM Unidmed")).toString(),
                 QStringLiteral("CX,M"));
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is in place when the application starts and is
    // destroyed after it.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestCadastrosProdutos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_CadastrosProdutos.moc"
