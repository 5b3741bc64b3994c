// The registry pattern on countries, regions, states and cities, offscreen:
// keys, the required field, Cancela, read-only mode, Esc, rights and the
// browse.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UCadastrosGeografia.h"
#include "registries/UCidades.h"
#include "registries/UEstados.h"
#include "registries/UPaises.h"
#include "registries/URegioes.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/RoteiroCadastro.h"
#include "support/SessaoTeste.h"
#include "support/CasaTemporaria.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace {
// Drives the entry window and browse of four registries through one set of tests. Each entry of
// this type describes a registry: its table and column names, how it is expected to behave, and
// factories for its data module, entry window and browse. The _data functions hand out positions
// in the table of entries, and each test fetches its position and works from the entry found
// there. Expected differences between registries are therefore data here, with few branches in the
// tests.
struct TRegistro {
    const char *Nome;
    const char *Tabela, *Chave, *Campo;  // Campo: the description typed
    const char *Obrigatorio, *Rotulo;    // the first required field and its label
    // False where the user types the key. Linhas(true) skips those entries, so Chaves() runs only
    // where a key is generated.
    bool GeraChave;
    bool Esc;           // Esc runs Cancela
    bool OkNivel2;      // OK stays enabled for levels 2 and 3
    QVariant Fixa;      // key of a row the tests write directly
    // The factories run inside the test, not when the table is built, because the module and the
    // windows need the session that initTestCase() creates.
    std::function<TDMCadastro *()> Modulo;
    std::function<std::unique_ptr<TCadPadrao>()> Cad;
    std::function<std::unique_ptr<TBrwCadastro>()> Brw;
    // Left out by the entries with a generated key; Browse() types it only when it is not null.
    const char *ChaveNova = nullptr;  // typed key of a new row, when not generated
};

// The values are matched to the fields by position, so a field added in the middle of the struct
// shifts each entry. For Estados the required field is the key itself (CdEstado, label UF), while
// the description typed is DsEstado; in the other three both are the same column.
const TRegistro Registros[] = {
    {"paises", "Paises", "CdPais", "DsPais", "DsPais", "Pais", true, true, false, 500,
     [] { return ModuloCadastro(DMPaises, nullptr); }, [] { return std::make_unique<TCadPaises>(nullptr); },
     [] { return std::make_unique<TBrwPaises>(nullptr); }},
    {"regioes", "Regioes", "CdRegiao", "DsRegiao", "DsRegiao", "Região", true, false, true, 500,
     [] { return ModuloCadastro(DMRegioes, nullptr); }, [] { return std::make_unique<TCadRegioes>(nullptr); },
     [] { return std::make_unique<TBrwRegioes>(nullptr); }},
    {"estados", "Estados", "CdEstado", "DsEstado", "CdEstado", "UF", false, true, false, QStringLiteral("ZY"),
     [] { return ModuloCadastro(DMEstados, nullptr); }, [] { return std::make_unique<TCadEstados>(nullptr); },
     [] { return std::make_unique<TBrwEstados>(nullptr); }, "ZZ"},
    {"cidades", "Cidades", "CdCidade", "DsCidade", "DsCidade", "Cidade", true, true, false, 500,
     [] { return ModuloCadastro(DMCidades, nullptr); }, [] { return std::make_unique<TCadCidades>(nullptr); },
     [] { return std::make_unique<TBrwCidades>(nullptr); }},
};

} // namespace

// The session and the message handler last for the whole run, while messages, answer, user level
// and data modules start afresh for each data row. Window checks are mostly gathered into locals
// while a driver function works the open window, and asserted once it has closed.
class TestGeografia : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Borrowed from m_sessao, so it is valid only until cleanupTestCase() resets the session.
    TLogin *m_login = nullptr;
    // Texts of the messages raised since init(), in order; some tests clear it midway to isolate
    // one step.
    QStringList m_mensagens;
    // The answer given to the next message: true is Yes, false is No. Drivers change it between
    // clicks.
    bool m_resposta = true;

    const TRegistro &Registro() const
    {
        // QFETCH reads the current data row, so only tests whose _data function calls Linhas() may
        // use this.
        QFETCH(int, registro);
        return Registros[registro];
    }
    static QString Consulta(const TRegistro &r, const QString &corpo)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put in as text;
        // values such as :k stay for binding. For paises, "DELETE FROM %1 WHERE %2 = 8" becomes
        // "DELETE FROM Paises WHERE CdPais = 8".
        return QString(corpo)
            .replace(QLatin1String("%1"), QLatin1String(r.Tabela))
            .replace(QLatin1String("%2"), QLatin1String(r.Chave))
            .replace(QLatin1String("%3"), QLatin1String(r.Campo));
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("geografia"));
        m_login = m_sessao->Login.get();
        // Records the text before answering, so a test can check both what was asked and what
        // followed from the answer.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
    }
    void cleanupTestCase()
    {
        // The handler captures this object, so it is removed while the object still exists.
        DefineRoteiroMensagens({});
        DefineRegraGravacao(0);
        m_sessao.reset();
    }
    void init()
    {
        // Runs before each data row. A failed check leaves its test at once, so an answer or level
        // changed there is put back here and not at the end of the test.
        m_mensagens.clear();
        m_resposta = true;
        m_login->InContraSenha = 0;
        DefineRegraGravacao(0);
    }
    void cleanup()
    {
        // The windows are locals of the tests and are already destroyed here, so no window
        // outlives its module. Only the current row's module normally exists; deleting a null
        // pointer does nothing. As this runs after each row, the globals must be null again once
        // their module is gone.
        delete DMPaises;
        delete DMRegioes;
        delete DMEstados;
        delete DMCidades;
    }

    void Chaves_data() { Linhas(true); }
    // The first row of an empty table gets 1; the next the largest plus one,
    // whatever keys were deleted.
    void Chaves()
    {
        const TRegistro &r = Registro();
        // Clears the columns that point at countries, regions and cities, so that no row still
        // refers to what the DELETE below removes. It is done for each registry, whichever table
        // is being emptied.
        Executa(QStringLiteral("UPDATE Cidades SET CdRegiao = NULL, CdRegiao2 = NULL, CdRegiao3 = NULL"));
        Executa(QStringLiteral("UPDATE Estados SET CdPais = NULL"));
        Executa(QStringLiteral("UPDATE Config SET CdCidade = NULL"));
        Executa(Consulta(r, "DELETE FROM %1"));
        // The key the saved row got; -1 when the window did not save.
        const auto inclui = [&](const QString &nome) -> int {
            // The module is fetched again on each call but the window is new, so the three inserts
            // also cover a module that has already been used.
            TDMCadastro *dm = r.Modulo();
            auto cad = r.Cad();
            const int res = Dirige([&] { return cad->Incluir(); }, [&](TCadPadrao &c) {
                QTest::keyClicks(c.Edit(r.Campo), nome);
                c.btnOK->click();
            });
            if (res != TBrwPadrao::mrOk)
                return -1;
            // Read from the module's dataset, which still stands on the saved row after the window
            // has closed.
            return dm->Tab->FieldByName(r.Chave).AsInteger();
        };
        // The steps give 1 on the empty table; then 7 is written directly, so the next is 7 + 1 =
        // 8; with 8 deleted the largest is 7 again, and 8 is handed out a second time.
        QCOMPARE(inclui("Primeiro"), 1);
        Executa(Consulta(r, "INSERT INTO %1 (%2, %3) VALUES (7, 'Sete')"));
        QCOMPARE(inclui("Segundo"), 8);
        Executa(Consulta(r, "DELETE FROM %1 WHERE %2 = 8"));
        QCOMPARE(inclui("Terceiro"), 8);
        // The first row must still be there unchanged, which shows that the later inserts did not
        // write over it.
        QCOMPARE(ValorUnico(Consulta(r, "SELECT %3 FROM %1 WHERE %2 = 1")).toString(), QStringLiteral("Primeiro"));
    }

    void Obrigatorio_data() { Linhas(); }
    // OK with the description blank: the message names the field, the focus
    // goes to it and the window stays open with the row in insert.
    void Obrigatorio()
    {
        const TRegistro &r = Registro();
        TDMCadastro *dm = r.Modulo();
        auto cad = r.Cad();
        bool aberta = false;
        QWidget *foco = nullptr;
        Dirige([&] { return cad->Incluir(); }, [&](TCadPadrao &c) {
            // Spaces rather than nothing, so a value made only of blanks has to count as missing.
            QTest::keyClicks(c.Edit(r.Campo), "   ");
            // Moves the focus away from the edits first; otherwise the focus found later could
            // just be left over from the typing.
            c.btnCancela->setFocus();
            c.btnOK->click();
            // Taken while the window is open, because closing it moves the focus.
            foco = QApplication::focusWidget();
            aberta = c.isVisible();
            m_resposta = true;
            c.btnCancela->click();
        });
        QVERIFY(aberta);
        // Only the first message is compared, since the Cancela click that ends the driver may add
        // its own question.
        QCOMPARE(m_mensagens.value(0), QString::fromUtf8(r.Rotulo) + QStringLiteral(" não informado(a) !"));
        // The window is closed but not destroyed, so its edit can still be compared by address.
        QCOMPARE(foco, static_cast<QWidget *>(cad->Edit(r.Obrigatorio)));
        QCOMPARE(dm->Tab->State(), TEstadoDataSet::dsBrowse);
    }

    void Cancela_data() { Linhas(); }
    // Nothing typed: Cancela closes without asking; after typing it asks,
    // and No keeps the window and what was typed; Esc asks only where Esc
    // runs Cancela.
    void Cancela()
    {
        const TRegistro &r = Registro();
        // Called only so that the module exists before the windows are made; the returned pointer
        // is not needed.
        r.Modulo();
        {
            auto cad = r.Cad();
            bool aberta = true;
            // The last argument receives whether the window was still open when the driver had
            // finished. It starts as true, so the check below passes only if it was really
            // written.
            Dirige([&] { return cad->Incluir(); }, [&](TCadPadrao &c) { c.btnCancela->click(); }, &aberta);
            QVERIFY(!aberta);
            QVERIFY(m_mensagens.isEmpty());
        }
        auto cad = r.Cad();
        QString digitado;
        bool abertaDepoisDoNao = false, abertaDepoisEsc = false;
        QStringList aposEsc;
        Dirige([&] { return cad->Incluir(); }, [&](TCadPadrao &c) {
            c.Edit(r.Campo)->setFocus();
            QTest::keyClicks(c.Edit(r.Campo), "Novo");
            m_resposta = false;
            c.btnCancela->click();
            abertaDepoisDoNao = c.isVisible();
            digitado = c.Edit(r.Campo)->text();
            // Drops the question from the Cancela click, so aposEsc holds only what Esc raised.
            // The answer is still No at this point, so the window must stay open whether or not
            // Esc asks.
            m_mensagens.clear();
            QTest::keyClick(c.Edit(r.Campo), Qt::Key_Escape);
            aposEsc = m_mensagens;
            abertaDepoisEsc = c.isVisible();
            m_resposta = true;
            c.btnCancela->click();
        });
        QVERIFY(abertaDepoisDoNao);
        QCOMPARE(digitado, QStringLiteral("Novo"));
        QCOMPARE(aposEsc, r.Esc ? QStringList{QStringLiteral("Deseja realmente cancelar as alterações ?")} : QStringList{});
        QVERIFY(abertaDepoisEsc);
        // The first message since the clear: from Esc where Esc runs Cancela, otherwise from the
        // final Cancela click.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Deseja realmente cancelar as alterações ?"));
        QCOMPARE(ValorUnico(Consulta(r, "SELECT COUNT(*) FROM %1 WHERE %3 = 'Novo'")).toInt(), 0);
    }

    void SomenteLeitura_data() { Linhas(); }
    // Read-only: no OK, Cancela reads "&Fechar" and closes without asking,
    // typing changes nothing.
    void SomenteLeitura()
    {
        const TRegistro &r = Registro();
        // Works whether or not the key already exists: a row with that key just gets its
        // description set back to 'Fixo'.
        Executa(Consulta(r, "INSERT INTO %1 (%2, %3) VALUES (:k, 'Fixo') ON CONFLICT (%2) DO UPDATE SET %3 = 'Fixo'"),
                {{QStringLiteral("k"), r.Fixa}});
        TDMCadastro *dm = r.Modulo();
        // Chooses the row that Alterar opens, so it must be set before the window runs.
        dm->ChaveAtual = r.Fixa;
        auto cad = r.Cad();
        // Both start at the value that fails, so a driver that never ran cannot pass the test.
        bool okVisivel = true, aberta = true;
        QString legenda;
        QImage glifo;
        Dirige([&] { return cad->Alterar(true); }, [&](TCadPadrao &c) {
            okVisivel = c.btnOK->isVisible();
            legenda = c.btnCancela->text();
            // Turned into an image because icons have no comparison of their own, while images
            // compare by their pixels.
            glifo = c.btnCancela->icon().pixmap(16).toImage();
            QTest::keyClicks(c.Edit(r.Campo), "X");
            c.btnCancela->click();
        }, &aberta);
        QVERIFY(!okVisivel);
        QCOMPARE(legenda, QStringLiteral("&Fechar"));
        // "&Fechar" carries its own glyph, not the Cancela one.
        QVERIFY(!glifo.isNull());
        QCOMPARE(glifo, cad->style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16).toImage());
        QVERIFY(!aberta);
        // No question on closing means that the typed "X" did not count as a change.
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(ValorUnico(Consulta(r, "SELECT %3 FROM %1 WHERE %2 = :k"), {{QStringLiteral("k"), r.Fixa}}).toString(),
                 QStringLiteral("Fixo"));
    }

    void Nivel2_data() { Linhas(); }
    // A report-only user: OK disabled where the window says so, and the data
    // module refuses the post even when it is called directly.
    void Nivel2()
    {
        const TRegistro &r = Registro();
        // The level is set on the login and on the write rule, as the test looks at both the
        // window and the data module; init() returns both to 0.
        m_login->InContraSenha = 2;
        DefineRegraGravacao(2);
        TDMCadastro *dm = r.Modulo();
        auto cad = r.Cad();
        bool okHabilitado = false;
        Dirige([&] { return cad->Incluir(); }, [&](TCadPadrao &c) {
            okHabilitado = c.btnOK->isEnabled();
            QTest::keyClicks(c.Edit(r.Campo), "Proibido");
            try {
                // Posts on the dataset without using OK, which may be disabled, so that the
                // refusal has to come from below the window.
                dm->Tab->Post();
                QFAIL("the post went through");
            } catch (const EErro &e) {
                QVERIFY(e.Mensagem().contains(QStringLiteral("sem permissão")));
            }
            c.btnCancela->click();
        });
        // Only regioes expects OK to stay enabled; the refused post applies to all four.
        QCOMPARE(okHabilitado, r.OkNivel2);
        QCOMPARE(ValorUnico(Consulta(r, "SELECT COUNT(*) FROM %1 WHERE %3 = 'Proibido'")).toInt(), 0);
    }

    void Browse_data() { Linhas(); }
    // The browse: Incluir saves and shows the new row as current; Alterar
    // edits the current row; Excluir answered No keeps it, Yes deletes it.
    void Browse()
    {
        const TRegistro &r = Registro();
        auto brw = r.Brw();
        QString atualDepoisIncluir;
        int linhasAntes = 0, linhasDepoisNao = 0, linhasDepoisSim = 0;
        // Called for the browse and, while that call is still running, again for the entry window
        // that btnIncluir opens. The type of the dialog tells the two apart.
        DefineRoteiroJanelas([&](QDialog &d) {
            if (auto *c = qobject_cast<TCadPadrao *>(&d)) {
                // An empty description marks a new row; a filled one would only be confirmed.
                // Estados also needs its key typed, "ZZ".
                if (c->Edit(r.Campo)->text().isEmpty()) {
                    QTest::keyClicks(c->Edit(r.Campo), "Zz Browse");
                    if (r.ChaveNova)
                        QTest::keyClicks(c->Edit(r.Chave), r.ChaveNova);
                }
                c->btnOK->click();
                return c->result();
            }
            // Lets events still pending from the opening run before the rows are counted.
            QCoreApplication::processEvents();
            TBrwPadrao &b = *brw;
            b.Modelo()->ContaAgora();
            linhasAntes = b.Modelo()->rowCount();
            b.btnIncluir->click();
            atualDepoisIncluir = b.Modelo()->Valor(b.DBGrid1->LinhaAtual(), r.Campo).toString();
            m_resposta = false;
            b.btnExcluir->click();
            b.Modelo()->ContaAgora();
            linhasDepoisNao = b.Modelo()->rowCount();
            m_resposta = true;
            b.btnExcluir->click();
            b.Modelo()->ContaAgora();
            linhasDepoisSim = b.Modelo()->rowCount();
            b.done(QDialog::Rejected);
            // Cast to int because both returns of the lambda must have the same type, and result()
            // is an int.
            return int(QDialog::Rejected);
        });
        brw->Executa(true, false);
        // The handler refers to locals of this function, so it is removed before the checks, any
        // of which may leave the function early.
        DefineRoteiroJanelas({});
        QCOMPARE(atualDepoisIncluir, QStringLiteral("Zz Browse"));
        // With n rows at the start, the counts must be n + 1 after Incluir and the refused delete,
        // then n after the accepted one.
        QCOMPARE(linhasDepoisNao, linhasAntes + 1);
        QCOMPARE(linhasDepoisSim, linhasAntes);
    }

    // Each registry's menu entry opens its browse in browse mode.
    void Menu_data() { Linhas(); }
    void Menu()
    {
        const TRegistro &r = Registro();
        // Must come before Abre, which finds the window by its registered name.
        RegistraCadastrosGeografia();
        // Made only to learn its class name, which is also the name of the menu entry.
        const auto brw = r.Brw();
        const QString nome = QString::fromLatin1(brw->metaObject()->className());
        QString aberta;
        bool alterar = false, maximizada = false;
        DefineRoteiroJanelas([&](QDialog &d) {
            aberta = QString::fromLatin1(d.metaObject()->className());
            alterar = static_cast<TBrwPadrao &>(d).InAlterar;
            maximizada = d.windowState() & Qt::WindowMaximized;
            // Ends the dialog straight away, as only its state on opening matters.
            return int(QDialog::Rejected);
        });
        JanelasMenu::Abre(nome, nullptr);
        DefineRoteiroJanelas({});
        QCOMPARE(aberta, nome);
        QVERIFY(alterar);
        // The states and cities lists open on the whole screen.
        QCOMPARE(maximizada, QByteArray(r.Nome) == "estados" || QByteArray(r.Nome) == "cidades");
    }

    // The city's area and IBGE codes take digits only: letters typed
    // among them are not written.
    void CidadeSoDigitos()
    {
        ModuloCadastro(DMCidades, nullptr);
        TCadCidades cad(nullptr);
        Dirige([&] { return cad.Incluir(); }, [&](TCadPadrao &c) {
            // "4x7" must be stored as 47 and "42a02b404" as 4202404; the name is plain text, used
            // to find the row afterwards.
            for (const auto &[campo, texto] : {std::pair{"DsCidade", "Blumenau"}, std::pair{"DsDdd", "4x7"},
                                               std::pair{"CdCidadeNacional", "42a02b404"}}) {
                c.Edit(QString::fromLatin1(campo))->setFocus();
                QTest::keyClicks(c.Edit(QString::fromLatin1(campo)), QString::fromLatin1(texto));
            }
            c.btnOK->click();
        });
        // The letters are dropped silently: saving raises no message, and if one appears the
        // failure prints it.
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('|'))));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsDdd || '|' || CdCidadeNacional FROM Cidades WHERE DsCidade = 'Blumenau'"))
                     .toString(),
                 QStringLiteral("47|4202404"));
    }

private:
    static void Linhas(bool soChaveGerada = false)
    {
        QTest::addColumn<int>("registro");
        // Gives positions 0 to 3, or 0, 1 and 3 when only generated keys are wanted. The row name
        // lets a single registry be run, as in Browse:estados.
        for (int i = 0; i < int(std::size(Registros)); ++i)
            if (!soChaveGerada || Registros[i].GeraChave)
                QTest::newRow(Registros[i].Nome) << i;
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is set up first and torn down last.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestGeografia t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Geografia.moc"
