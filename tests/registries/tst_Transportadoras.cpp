// Carriers (state registration, served cities picked several at a time, a
// new carrier kept once a page was left, deletion), the remembered sort
// column of their list, currencies (1 never deleted, rates go with the
// currency), holidays and company groups, offscreen on a database of their
// own.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "dialogs/UBrwExclusao.h"
#include "registries/UCidades.h"
#include "registries/UTabelasGerais.h"
#include "registries/UTransportadoras.h"
#include "session/ULoginSQL.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Typing goes through real key events, and taking the focus makes the field that had it run its
// leaving checks. Several tests rely on this by typing into the next field.
void Digita(TCustomDBEdit *e, const QString &texto)
{
    e->setFocus();
    QTest::keyClicks(e, texto);
}
} // namespace

// The tests share one database and run in the order they are declared, so later ones see what
// earlier ones left: carrier 50 is gone after Exclusao, and the carriers added by Inscricao and
// CidadesAtendidas stay in the list.
class TestTransportadoras : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    // The answer the message handler gives to every question. init() puts it back to true, so a
    // test that wants a refusal has to set it itself.
    bool m_resposta = true;

    // Also used to read single keys and not just counts. A query that finds nothing gives 0, which
    // the callers treat as "not there".
    static int Conta(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toInt(); }
    static QString Texto(const QString &sql, const TParametros &p = {}) { return ValorUnico(sql, p).toString(); }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("transportadoras"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES"
                               " (9001, 'Aaa Cidade', 'SC', '47'), (9002, 'Bbb Cidade', 'SC', '48'),"
                               " (9003, 'Ccc Cidade', 'PR', '41')"));
        // The names and cities are set against each other: by trade name carrier 51 (Alfa) comes
        // first, by city carrier 52 (Aaa Cidade). OrdemLembrada tells the two orders apart by
        // this.
        Executa(QStringLiteral("INSERT INTO Transpor (CdTransportadora, DsFantasia, DsTransportadora, InStatus, InTipo,"
                               " CdCidade) VALUES (50, 'Zeta', 'Zeta Ltda', 1, 0, 9002), (51, 'Alfa', 'Alfa Ltda', 1, 0,"
                               " 9003), (52, 'Usada', 'Usada Ltda', 1, 0, 9001)"));
        // Currency 1 isn't inserted here. The currency tests count on the session's database
        // already having it.
        Executa(QStringLiteral("INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (2, 'Dolar', 'US$'),"
                               " (3, 'Euro', 'EUR')"));
        Executa(QStringLiteral("INSERT INTO MoedasCotacoes (CdMoeda, DtCotacao, VlCotacao) VALUES"
                               " (3, '2026-01-02', 6.1), (3, '2026-01-03', 6.2)"));
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia) VALUES (1, 'Cliente', 'Cliente')"));
        // This one order puts both carrier 52 and currency 2 in use, which is what keeps them from
        // being deleted. Its client has to be inserted first.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdMoeda, CdTransportadora) VALUES (1, 1, 2, 52)"));
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
    }
    // The data modules are globals, so each test and each data row must start without those of the
    // one before. Deleting a null pointer does nothing, so modules a test never used need no
    // check. Obrigatorio deletes its module itself, so a module has to clear its global when it is
    // destroyed.
    void cleanup()
    {
        delete DMTransportadoras;
        delete DMMoedas;
        delete DMFeriados;
        delete DMGrupoEmpresa;
        delete DMRecursos;
        delete DMNaturezasCarga;
        delete DMEspeciesCarga;
    }

    // An empty registration is saved as "ISENTA"; leaving the field with
    // "ISENT" in capitals makes it "ISENTO", in lower case it stays.
    void Inscricao_data()
    {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("gravada");
        // The empty field ends as "ISENTA" and not "ISENTO": the default filled in on saving isn't
        // put through the rewriting done on leaving the field.
        QTest::newRow("vazia") << QString() << QStringLiteral("ISENTA");
        QTest::newRow("isenta") << QStringLiteral("ISENTA") << QStringLiteral("ISENTO");
        QTest::newRow("minusculas") << QStringLiteral("isenta") << QStringLiteral("isenta");
    }
    void Inscricao()
    {
        QFETCH(QString, digitada);
        QFETCH(QString, gravada);
        // The form works on this global module, so it is set up before the form is built.
        ModuloCadastro(DMTransportadoras, nullptr);
        TCadTransportadoras cad(nullptr);
        // The data tag makes the name different in each row, so the queries below find this row's
        // carrier and not one saved earlier.
        const QString nome = QStringLiteral("Insc ") + QTest::currentDataTag();
        // ComRoteiro runs the first function and hands the dialogs it opens to the second, whose
        // return value stands for the dialog's result.
        const int r = ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
            Digita(cad.Edit(QStringLiteral("DsFantasia")), nome);
            Digita(cad.Edit(QStringLiteral("DsTransportadora")), nome);
            Digita(cad.Edit(QStringLiteral("CdIe")), digitada);
            // click() doesn't move the focus, so the registration field must be left explicitly
            // for its rewriting to run before the save.
            cad.Edit(QStringLiteral("CdIm"))->setFocus();
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(Texto(QStringLiteral("SELECT CdIe FROM Transpor WHERE DsFantasia = :n"), {{QStringLiteral("n"), nome}}),
                 gravada);
        // Checks two defaults in one number: status 1 and person type 1 give 1 * 10 + 1 = 11.
        QCOMPARE(Conta(QStringLiteral("SELECT InStatus * 10 + InTipoPessoa FROM Transpor WHERE DsFantasia = :n"),
                       {{QStringLiteral("n"), nome}}),
                 11);
    }

    // A new carrier is written when the first page is left; served cities
    // come from the city multi pick, each once and silently; Cancela keeps
    // what was already written.
    void CidadesAtendidas()
    {
        ModuloCadastro(DMTransportadoras, nullptr);
        TCadTransportadoras cad(nullptr);
        // The two picks overlap in 9002. The city must appear once in the result, and the repeat
        // must bring up no message.
        QList<QList<int>> escolhas = {{9001, 9002}, {9002, 9003}};
        QStringList mensagens;
        // The script is called for the carrier form and again for each city list opened from it.
        // The dialog's type tells which it is, and each list takes the next pick.
        ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            if (auto *b = qobject_cast<TBrwCidades *>(&d))
                return EscolheLinhas(*b, escolhas.takeFirst());
            Digita(cad.Edit(QStringLiteral("DsFantasia")), QStringLiteral("Nova Carga"));
            Digita(cad.Edit(QStringLiteral("DsTransportadora")), QStringLiteral("Nova Carga SA"));
            // Leaving the first page writes the carrier, so that it has a key before the served
            // cities are attached to it.
            cad.Paginas->setCurrentIndex(2);
            cad.Cidades->btnIncluir->click();
            cad.Cidades->btnIncluir->click();
            // Copied before Cancela, so that a question asked on cancelling doesn't count against
            // the silent picks.
            mensagens = m_mensagens;
            cad.btnCancela->click();
            return cad.result();
        });
        // Shows that both clicks opened the city list; otherwise a click that did nothing would go
        // unnoticed.
        QVERIFY(escolhas.isEmpty());
        QCOMPARE(mensagens, QStringList{});
        // The key is read back by name. It would be 0 if cancelling had also removed the carrier.
        const int cd = Conta(QStringLiteral("SELECT CdTransportadora FROM Transpor WHERE DsFantasia = 'Nova Carga'"));
        QVERIFY(cd > 0);
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(CdCidade::text, ',' ORDER BY CdCidade) FROM Cidatran"
                                      " WHERE CdTransportadora = :c"),
                       {{QStringLiteral("c"), cd}}),
                 QStringLiteral("9001,9002,9003"));
    }

    // A carrier used by an order shows the orders and stays; one that is
    // not is deleted with its served cities after one question.
    void Exclusao_data()
    {
        QTest::addColumn<int>("transportadora");
        QTest::addColumn<bool>("excluida");
        QTest::newRow("usada") << 52 << false;
        QTest::newRow("livre") << 50 << true;
    }
    void Exclusao()
    {
        QFETCH(int, transportadora);
        QFETCH(bool, excluida);
        // Gives each carrier one served city, so that the test can see whether that row goes or
        // stays along with the carrier.
        Executa(QStringLiteral("INSERT INTO Cidatran (CdTransportadora, CdCidade) VALUES (:t, 9002)"),
                {{QStringLiteral("t"), transportadora}});
        // Excluir takes its carrier from the module's current key, not from an argument.
        ModuloCadastro(DMTransportadoras, nullptr)->CdTransportadoraAtual = transportadora;
        bool dialogo = false;
        ComRoteiro([&] { return int(TCadTransportadoras(nullptr).Excluir()); }, [&](QDialog &d) {
            // The list of records in use is the dialog expected here, and it is closed without
            // choosing anything.
            dialogo = qobject_cast<TBrwExclusao *>(&d) != nullptr;
            return int(QDialog::Rejected);
        });
        QCOMPARE(dialogo, !excluida);
        // The question comes up in both cases, before the check for use: carrier 52 is confirmed
        // for deletion and still stays.
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("As Cidades associadas a esta Transportadora serão excluídas. "
                                                         "\nDeseja realmente excluir ?")});
        const TParametros p{{QStringLiteral("t"), transportadora}};
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Transpor WHERE CdTransportadora = :t"), p), excluida ? 0 : 1);
        // For the carrier in use the served city must also survive, so a refused deletion leaves
        // nothing half done.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidatran WHERE CdTransportadora = :t"), p), excluida ? 0 : 1);
    }

    // A remembered sort column serves only when the list has it; any other
    // leaves the list in trade-name order, without a message.
    void OrdemLembrada_data()
    {
        QTest::addColumn<QString>("lembrada");
        QTest::addColumn<QString>("usada");
        QTest::addColumn<int>("primeira");
        // CdPedido isn't a column of the carriers' list, so the order falls back to the trade name
        // and Alfa (51) comes first.
        QTest::newRow("alheia") << QStringLiteral("CdPedido") << QStringLiteral("DsFantasia") << 51;
        QTest::newRow("cidade") << QStringLiteral("DsCidade") << QStringLiteral("DsCidade") << 52;
    }
    void OrdemLembrada()
    {
        QFETCH(QString, lembrada);
        QFETCH(QString, usada);
        QFETCH(int, primeira);
        const int usuario = m_sessao->Login->CdUsuario;
        // The screen's row may already be there under another letter case, so it is looked up in
        // lower case and added with the next free key only when missing.
        if (Conta(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE lower(DsTelaInterno) = 'brwtransportadoras'")) == 0)
            Executa(QStringLiteral("INSERT INTO Telas (CdTela, DsTelaInterno)"
                                   " SELECT COALESCE(MAX(CdTela), 0) + 1, 'BrwTransportadoras' FROM Telas"));
        const int tela = Conta(QStringLiteral("SELECT CdTela FROM Telas WHERE lower(DsTelaInterno) = 'brwtransportadoras'"));
        // Removes what the previous data row or an earlier test remembered, so that the row
        // inserted next is the only one for this screen.
        Executa(QStringLiteral("DELETE FROM UsuariosTelas WHERE CdTela = :t"), {{QStringLiteral("t"), tela}});
        Executa(QStringLiteral("INSERT INTO UsuariosTelas (CdUsuario, CdTela, DsIndicePK, DsIndiceAtual)"
                               " VALUES (:u, :t, 'CdTransportadora', :c)"),
                {{QStringLiteral("u"), usuario}, {QStringLiteral("t"), tela}, {QStringLiteral("c"), lembrada}});
        TBrwTransportadoras brw(nullptr);
        QString coluna;
        QVariant chave;
        // The sort column and the first row are read while the list is open, and done() then ends
        // it.
        ComRoteiro([&] { return brw.Executa(true, false); }, [&](QDialog &) {
            coluna = brw.ColunaOrdem;
            chave = brw.Modelo()->Valor(0, QStringLiteral("CdTransportadora"));
            brw.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        QCOMPARE(m_mensagens, QStringList{});
        QCOMPARE(coluna, usada);
        QCOMPARE(chave.toInt(), primeira);
    }

    // "Busca Parcial" keeps the rows whose sort column holds the text
    // anywhere, in any letter case; the text reaches the server as a value.
    void BuscaParcial()
    {
        // OrdemLembrada leaves DsCidade remembered. Since the search goes by the sort column, it
        // would look in the city and not in the trade name.
        Executa(QStringLiteral("DELETE FROM UsuariosTelas"));
        TBrwTransportadoras brw(nullptr);
        QStringList achadas;
        ComRoteiro([&] { return brw.Executa(true, false); }, [&](QDialog &) {
            // "LF" must find Alfa whatever the letter case. The second text has a quote and a
            // semicolon, which would break the statement if it were pasted into the SQL; as a
            // value it simply matches no row.
            for (const QString &texto : {QStringLiteral("LF"), QStringLiteral("'; x")}) {
                brw.Edit1->setText(texto);
                brw.btnBuscaParcial->click();
                // The model is made to count its rows at once, so that rowCount() below covers the
                // new result.
                brw.Modelo()->ContaAgora();
                QStringList linhas;
                for (int i = 0; i < brw.Modelo()->rowCount(); ++i)
                    linhas << brw.Modelo()->Valor(i, QStringLiteral("DsFantasia")).toString();
                achadas << linhas.join(QLatin1Char(','));
            }
            brw.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        QCOMPARE(achadas, (QStringList{QStringLiteral("Alfa"), QString()}));
        QCOMPARE(m_mensagens, QStringList{});
    }

    // The carriers' list shows CNPJ and CPF with their punctuation; a value
    // that is not a whole number of that kind shows as it is stored.
    void DocumentosNaLista()
    {
        Executa(QStringLiteral("DELETE FROM UsuariosTelas"));
        // Carrier 60 has a full CNPJ of 14 digits and 61 a full CPF of 11. Carrier 62 holds the
        // exceptions: a CNPJ of just 4 digits and a CPF stored with its punctuation, which must
        // not be formatted a second time.
        Executa(QStringLiteral("INSERT INTO Transpor (CdTransportadora, DsFantasia, DsTransportadora, InStatus, InTipo,"
                               " CdCnpj, CdCpf) VALUES (60, 'Doc A', 'Doc A Ltda', 1, 0, '12345678000195', NULL),"
                               " (61, 'Doc B', 'Doc B', 1, 0, NULL, '12345678909'),"
                               " (62, 'Doc C', 'Doc C', 1, 0, '1234', '123.456.789-09')"));
        const QMap<int, QStringList> esperado{
            {60, {QStringLiteral("12.345.678/0001-95"), QString()}},
            {61, {QString(), QStringLiteral("123.456.789-09")}},
            {62, {QStringLiteral("1234"), QStringLiteral("123.456.789-09")}},
        };
        TBrwTransportadoras brw(nullptr);
        QMap<int, QStringList> visto;
        ComRoteiro([&] { return brw.Executa(true, false); }, [&](QDialog &) {
            TModeloGrade *m = brw.Modelo();
            m->ContaAgora();
            // The display text comes from data() by column index, because Valor() is used here for
            // the field's own value.
            const int cnpj = m->IndiceCampo(QStringLiteral("CdCnpj")), cpf = m->IndiceCampo(QStringLiteral("CdCpf"));
            // Only the three carriers of this test are collected; the list also holds those from
            // the fixture and from earlier tests.
            for (int i = 0; i < m->rowCount(); ++i)
                if (const int k = m->Valor(i, QStringLiteral("CdTransportadora")).toInt(); esperado.contains(k))
                    visto.insert(k, {m->data(m->index(i, cnpj)).toString(), m->data(m->index(i, cpf)).toString()});
            brw.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        // Done before the comparisons, because a failing QCOMPARE leaves the function at once and
        // would keep these rows for the later tests.
        Executa(QStringLiteral("DELETE FROM Transpor WHERE CdTransportadora IN (60, 61, 62)"));
        QCOMPARE(visto, esperado);
        QCOMPARE(m_mensagens, QStringList{});
    }

    // Column titles cut beside unused grid width are widened, left to right,
    // as far as the width goes; a grid without room keeps its widths.
    void TitulosCabem_data()
    {
        // At both sizes every title must show whole and the columns must come out wider than their
        // default total. The difference is where they end: within the grid at 1800, beyond it and
        // reached by scrolling at 600.
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("sobra");
        QTest::newRow("larga") << 1800 << true;
        QTest::newRow("estreita") << 600 << false;
    }
    void TitulosCabem()
    {
        QFETCH(int, largura);
        QFETCH(bool, sobra);
        Executa(QStringLiteral("DELETE FROM UsuariosTelas"));
        TBrwTransportadoras brw(nullptr);
        QStringList cortados;
        int usada = 0, vista = 0, padrao = 0;
        ComRoteiro([&] { return brw.Executa(true, false); }, [&](QDialog &) {
            brw.resize(largura, 600);
            // Gives the event loop time to handle the new size and adjust the columns before they
            // are measured.
            QTest::qWait(50);
            QHeaderView *h = brw.DBGrid1->horizontalHeader();
            // The titles are measured in bold, the wider form, so a column that passes has room
            // for a bold title too. A text exactly as wide as its column already counts as cut.
            QFont negrito = h->font();
            negrito.setBold(true);
            for (int c = 0; c < h->count(); ++c) {
                // Hidden columns have no width on screen and would be reported as cut.
                if (h->isSectionHidden(c))
                    continue;
                const QString t = brw.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
                if (QFontMetrics(negrito).horizontalAdvance(t) >= h->sectionSize(c))
                    cortados << t;
                // Adds up what the visible columns would take at the default width, for comparison
                // with the real total in usada.
                padrao += h->defaultSectionSize();
            }
            usada = h->length();
            vista = brw.DBGrid1->viewport()->width();
            // With the environment variable naming a folder, a picture of the list is saved there
            // for each width. Without it the test writes no file.
            if (const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS"); !pasta.isEmpty())
                brw.grab().save(pasta + QStringLiteral("/BrwTransportadoras%1.png").arg(largura));
            brw.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        if (sobra) {
            QCOMPARE(cortados, QStringList());
            QVERIFY2(usada > padrao && usada <= vista, qPrintable(QStringLiteral("%1 %2 %3").arg(usada).arg(padrao).arg(vista)));
        } else {
            // Columns that run past the grid scroll anyway, so each title
            // shows whole.
            QCOMPARE(cortados, QStringList());
            QVERIFY2(usada > padrao && usada > vista, qPrintable(QStringLiteral("%1 %2 %3").arg(usada).arg(padrao).arg(vista)));
        }
    }

    // Currency 1 is refused always; one used by an order shows the orders;
    // an unused one goes with its rates after one question.
    void Moedas_data()
    {
        QTest::addColumn<int>("moeda");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<bool>("excluida");
        QTest::newRow("reais") << 1 << QStringList{QStringLiteral("Moeda 1-R$ não pode ser excluída !")} << false << false;
        // A currency in use goes straight to the list of orders without a question, unlike a
        // carrier, where the question comes first.
        QTest::newRow("usada") << 2 << QStringList{} << true << false;
        QTest::newRow("livre") << 3
                               << QStringList{QStringLiteral("Esta operação irá excluir todas as cotações p/ esta Moeda."
                                                             "\nDeseja realmente excluir ?")}
                               << false << true;
    }
    void Moedas()
    {
        QFETCH(int, moeda);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, dialogo);
        QFETCH(bool, excluida);
        auto brw = std::make_unique<TBrwMoedas>(nullptr);
        bool abriu = false;
        // The same function serves the currency list and the dialog of records in use that may
        // open over it. The type is checked first, so the second is noted and closed without
        // running the deletion again.
        ComRoteiro([&] { return brw->Executa(true, false); }, [&](QDialog &d) {
            if (qobject_cast<TBrwExclusao *>(&d)) {
                abriu = true;
                return int(QDialog::Rejected);
            }
            brw->Modelo()->ContaAgora();
            // The row is found by its key, so the test doesn't depend on the list's order.
            brw->DBGrid1->VaiParaLinha(brw->Modelo()->LocalizaChave({moeda}));
            brw->btnExcluir->click();
            brw->done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        QCOMPARE(m_mensagens, mensagens);
        QCOMPARE(abriu, dialogo);
        const TParametros p{{QStringLiteral("m"), moeda}};
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Moedas WHERE CdMoeda = :m"), p), excluida ? 0 : 1);
        // The fixture gives rates to currency 3 alone, two of them, and they must be gone along
        // with it. The other currencies have none to count.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM MoedasCotacoes WHERE CdMoeda = :m"), p),
                 moeda == 3 && !excluida ? 2 : 0);
    }

    // The procedure itself never deletes currency 1.
    void MoedaUmNoBanco()
    {
        // Calls the procedure directly, without the form and its message, so the refusal must come
        // from the database as an error.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("SELECT SPExcluirMoeda(1)")));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Moedas WHERE CdMoeda = 1")), 1);
    }

    // Holidays: the typed date is kept, the city may stay empty, an unknown
    // city is refused on leaving the field, and the list goes by date.
    void Feriados()
    {
        ModuloCadastro(DMFeriados, nullptr);
        // Fills in one holiday and returns the form's result. The city is typed before the
        // description because moving on to the next field is what triggers the check of the city.
        const auto inclui = [&](const QString &data, const QString &nome, const QString &cidade) {
            TCadFeriados cad(nullptr);
            return ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
                Digita(cad.findChild<TCustomDBEdit *>(QStringLiteral("DtFeriado")), data);
                Digita(cad.Edit(QStringLiteral("CdCidade")), cidade);
                Digita(cad.Edit(QStringLiteral("DsFeriado")), nome);
                cad.btnOK->click();
                // A form still visible after OK has refused to save. It is cancelled, with any
                // question answered yes, so that the test doesn't hang on an open dialog.
                if (cad.isVisible()) {
                    m_resposta = true;
                    cad.btnCancela->click();
                }
                return cad.result();
            });
        };
        QCOMPARE(inclui(QStringLiteral("25/12/2026"), QStringLiteral("Natal"), QString()), int(TBrwPadrao::mrOk));
        QCOMPARE(inclui(QStringLiteral("01/01/2026"), QStringLiteral("Ano Novo"), QStringLiteral("9003")),
                 int(TBrwPadrao::mrOk));
        QVERIFY(m_mensagens.isEmpty());
        // Date and city are joined in one text, with "-" standing for an empty city. The fixed
        // date format keeps the result independent of the server's settings.
        QCOMPARE(Texto(QStringLiteral("SELECT to_char(DtFeriado, 'YYYY-MM-DD') || '/' || COALESCE(CdCidade::text, '-')"
                                      " FROM Feriados WHERE DsFeriado = 'Natal'")),
                 QStringLiteral("2026-12-25/-"));
        inclui(QStringLiteral("02/02/2026"), QStringLiteral("Invalido"), QStringLiteral("123456"));
        // Only the first message matters here, since trying to save and then cancelling may add
        // others.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Cidade não cadastrado(a) !"));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Feriados WHERE DsFeriado = 'Invalido'")), 0);

        m_mensagens.clear();
        TBrwFeriados brw(nullptr);
        QStringList linhas;
        ComRoteiro([&] { return brw.Executa(true, false); }, [&](QDialog &) {
            brw.Modelo()->ContaAgora();
            for (int i = 0; i < brw.Modelo()->rowCount(); ++i)
                linhas << brw.Modelo()->Valor(i, QStringLiteral("DsFeriado")).toString() + QLatin1Char('/') +
                              brw.Modelo()->Valor(i, QStringLiteral("DsCidade")).toString();
            brw.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        // Ano Novo was typed second but comes first, so the order is by date and not by entry. The
        // holiday without a city still appears, with an empty city name.
        QCOMPARE(linhas, (QStringList{QStringLiteral("Ano Novo/Ccc Cidade"), QStringLiteral("Natal/")}));
    }

    // Each flat registry: a description of blanks is refused with its
    // label and nothing is written; a typed one is saved under the next key.
    void Obrigatorio_data()
    {
        // The number is an index into the membros table in Obrigatorio, so both must keep the same
        // order.
        QTest::addColumn<int>("membro");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("grupos") << 0 << QStringLiteral("Grupo de Empresa");
        QTest::newRow("moedas") << 1 << QStringLiteral("Moeda");
        QTest::newRow("recursos") << 2 << QStringLiteral("Recurso");
        QTest::newRow("naturezas") << 3 << QStringLiteral("Natureza de Carga");
        QTest::newRow("especies") << 4 << QStringLiteral("Espécie de Carga");
        QTest::newRow("feriados") << 5 << QStringLiteral("Feriado");
    }
    void Obrigatorio()
    {
        QFETCH(int, membro);
        QFETCH(QString, rotulo);
        // Holds functions and not objects, so that just the module and the forms of the registry
        // under test are created, in the order the test needs them.
        struct TMembro {
            std::function<TDMCadastro *()> Modulo;
            std::function<std::unique_ptr<TCadPadrao>()> Cad;
        };
        const TMembro membros[] = {
            {[] { return ModuloCadastro(DMGrupoEmpresa, nullptr); }, [] { return std::make_unique<TCadGrupoEmpresa>(nullptr); }},
            {[] { return ModuloCadastro(DMMoedas, nullptr); }, [] { return std::make_unique<TCadMoedas>(nullptr); }},
            {[] { return ModuloCadastro(DMRecursos, nullptr); }, [] { return std::make_unique<TCadRecursos>(nullptr); }},
            {[] { return ModuloCadastro(DMNaturezasCarga, nullptr); }, [] { return std::make_unique<TCadNaturezasCarga>(nullptr); }},
            {[] { return ModuloCadastro(DMEspeciesCarga, nullptr); }, [] { return std::make_unique<TCadEspeciesCarga>(nullptr); }},
            {[] { return ModuloCadastro(DMFeriados, nullptr); }, [] { return std::make_unique<TCadFeriados>(nullptr); }},
        };
        TDMCadastro *dm = membros[membro].Modulo();
        // For most registries the sort field is also the description. Holidays are sorted by date,
        // so their description is named here.
        const QString campo = dm->CampoOrdem == QLatin1String("DtFeriado") ? QStringLiteral("DsFeriado") : dm->CampoOrdem;
        // Each call uses a new form. aberta reports whether the form stayed open after OK, meaning
        // the save was refused; it is then cancelled so the call can return.
        const auto inclui = [&](const QString &texto, bool *aberta) {
            auto cad = membros[membro].Cad();
            return ComRoteiro([&] { return cad->Incluir(); }, [&](QDialog &) {
                Digita(cad->Edit(campo), texto);
                cad->btnOK->click();
                *aberta = cad->isVisible();
                if (*aberta)
                    cad->btnCancela->click();
                return cad->result();
            });
        };
        bool aberta = false;
        inclui(QStringLiteral("   "), &aberta);
        QVERIFY(aberta);
        QCOMPARE(m_mensagens.value(0), rotulo + QStringLiteral(" não informado(a) !"));
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'Item Novo'").arg(dm->Tabela, campo);
        QCOMPARE(Conta(conta), 0);
        // Worked out before the insertion, since afterwards MAX would already include the new row.
        // For an empty table the expected key is 0 + 1 = 1.
        const int esperada = Conta(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(dm->CampoChave, dm->Tabela));
        QCOMPARE(inclui(QStringLiteral("Item Novo"), &aberta), int(TBrwPadrao::mrOk));
        QCOMPARE(Conta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'Item Novo'").arg(dm->CampoChave, dm->Tabela, campo)),
                 esperada);
        // cleanup() runs after this and deletes the same global, which is harmless only once the
        // module's destruction has set it to null.
        delete dm;
    }
};

int main(int argc, char **argv)
{
    // As the first local it is destroyed last, after the test object and the application.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestTransportadoras t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Transportadoras.moc"
