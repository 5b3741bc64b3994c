// Rules of the states and cities registries beyond the shared pattern: the
// ICMS rates of a state and the rate lookup, the country check, the city's
// state list, region codes, the dependent-records check and the city picker.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "registries/UCidades.h"
#include "registries/UEstados.h"
#include "browse/UDBGridEdicao.h"
#include "registries/URegioes.h"
#include "session/ULoginSQL.h"
#include "support/SessaoTeste.h"
#include "support/CasaTemporaria.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

// Opens the state and city windows for real and works them through scripts, checking messages,
// focus, datasets and stored rows. Each test stores one lambda per window class in m_roteiros and
// calls Roda, which installs the dispatcher, opens the window and drops the scripts again.
// Messages go to m_mensagens through a handler that answers yes to each one. All tests share one
// database session, seeded in initTestCase, and rows left by one test stay for the next, so order
// matters: Captura uses the city that Regioes inserts.
class TestRegrasGeografia : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    TLogin *m_login = nullptr;
    QStringList m_mensagens;
    // Each modal window in turn, by class name; the last one repeats.
    QHash<QString, std::function<void(QDialog &)>> m_roteiros;

    // Runs abre with the window scripts active and returns its result. Windows opened from within
    // a script come through the same dispatcher, so nested dialogs find their own script.
    int Roda(const std::function<int()> &abre)
    {
        DefineRoteiroJanelas([this](QDialog &d) {
            // Key events and focusWidget() depend on an active window, so the dialog is activated
            // and pending events are handled before the script types anything.
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            // One script serves every opening of its class. value() hands back a copy, or an empty
            // function for a class without an entry, in which case the dialog ends with the result
            // it already has.
            const auto r = m_roteiros.value(QString::fromLatin1(d.metaObject()->className()));
            if (r)
                r(d);
            return d.result();
        });
        const int res = abre();
        DefineRoteiroJanelas({});
        // The scripts capture locals of the test by reference and must not outlive it. A second
        // Roda in the same test therefore starts without scripts and needs its own.
        m_roteiros.clear();
        return res;
    }
    // Replaces the content of a field by typing. It does not leave the field, so a test that wants
    // the check made on leaving sends Return afterwards.
    static void Digita(TCadPadrao &c, const char *campo, const QString &texto)
    {
        c.Edit(QString::fromLatin1(campo))->setFocus();
        c.Edit(QString::fromLatin1(campo))->clear();
        QTest::keyClicks(c.Edit(QString::fromLatin1(campo)), texto);
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("regrasgeo"));
        m_login = m_sessao->Login.get();
        // Keeps each text for the checks and returns true, which answers any confirmation with
        // yes.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        // The rates Aliquotas expects: 18 inside PR, 17 inside SC and 7 for the pair SC to SP.
        Executa(QStringLiteral("UPDATE Estados SET PcIcmsIntra = 18 WHERE CdEstado = 'PR'"));
        Executa(QStringLiteral("UPDATE Estados SET PcIcmsIntra = 17 WHERE CdEstado = 'SC'"));
        Executa(QStringLiteral("INSERT INTO EstadoAliquota (CdEstadoOrigem, CdEstadoDestino, PcIcms) VALUES ('SC', 'SP', 7)"));
        Executa(QStringLiteral("INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (1, 'Norte'), (2, 'Sul')"));
    }
    void cleanupTestCase()
    {
        // The handler captures this object, so it is taken out before the session is closed.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }
    void cleanup()
    {
        // Most tests create only one of the two modules; deleting a null pointer has no effect.
        delete DMEstados;
        delete DMCidades;
    }

    // A rate typed in the state window's rate window ("." as ",") is saved
    // at once; the lookup takes it, or the origin's internal rate without a
    // pair, with an empty origin counted as "SC".
    void Aliquotas()
    {
        ModuloCadastro(DMEstados, nullptr)->ChaveAtual = QStringLiteral("PR");
        TCadEstados cad(nullptr);
        int linhasGrade = -1;
        QStringList grade;
        m_roteiros[QStringLiteral("TCadEstadoAliquota")] = [](QDialog &d) {
            auto &c = static_cast<TCadPadrao &>(d);
            // Typed in small letters and expected as "SP" in the grid, so the field capitalises
            // the code.
            Digita(c, "CdEstadoDestino", QStringLiteral("sp"));
            Digita(c, "PcIcms", QStringLiteral("12.5"));
            c.btnOK->click();
        };
        m_roteiros[QStringLiteral("TCadEstados")] = [&](QDialog &d) {
            auto &c = static_cast<TCadEstados &>(d);
            // Opens the rate window and returns once its script has closed it, so the grid can be
            // read on the next lines.
            c.btnIncluir->click();
            QAbstractItemModel &m = *c.grdAliquotas->model();
            linhasGrade = m.rowCount();
            // Reads the first row only; the check of linhasGrade keeps an empty grid from being
            // asked for a row it does not have.
            for (int col = 0; col < m.columnCount() && linhasGrade > 0; ++col)
                grade << m.data(m.index(0, col)).toString();
            // The state is cancelled, yet the lookup below must find 12.5 for PR to SP: the rate
            // does not wait for the state to be saved.
            c.btnCancela->click();
        };
        Roda([&] { return cad.Alterar(false); });
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(linhasGrade, 1);
        QCOMPARE(grade, (QStringList{QStringLiteral("SP"), QStringLiteral("São Paulo"), QStringLiteral("12,50")}));
        const struct {
            const char *Origem, *Destino, *Taxa;
        } casos[] = {
            {"PR", "SP", "12.5"},  // the rate just typed
            {"PR", "RJ", "18"},    // no pair: PR's internal rate
            {"", "SP", "7"},       // empty origin: SC's pair
            {"", "RS", "17"},      // neither: SC's internal rate
            {"XX", "SP", "0"},     // origin not registered
        };
        // Both sides are compared as formatted text, so "18" and the stored 18.0000 count as
        // equal.
        for (const auto &c : casos)
            QCOMPARE(DMParametros->AliquotaIcms(QString::fromLatin1(c.Origem), QString::fromLatin1(c.Destino)).ParaTexto(),
                     Moeda::DeTexto(QString::fromLatin1(c.Taxa))->ParaTexto());
    }

    // A new state shows no rates; a rate for it before it is saved is
    // refused by the database and the rate window stays open.
    void AliquotaDeEstadoNovo()
    {
        ModuloCadastro(DMEstados, nullptr);
        TCadEstados cad(nullptr);
        int linhasGrade = -1;
        bool rateAberta = false;
        m_roteiros[QStringLiteral("TCadEstadoAliquota")] = [&](QDialog &d) {
            auto &c = static_cast<TCadPadrao &>(d);
            Digita(c, "CdEstadoDestino", QStringLiteral("SP"));
            c.btnOK->click();
            // Looked at between OK and Cancela: still visible means that the refused save did not
            // close the window.
            rateAberta = c.isVisible();
            c.btnCancela->click();
        };
        m_roteiros[QStringLiteral("TCadEstados")] = [&](QDialog &d) {
            auto &c = static_cast<TCadEstados &>(d);
            linhasGrade = c.grdAliquotas->model()->rowCount();
            // The code is typed but the state is not saved, so the rate added next names an origin
            // that does not exist in the database.
            Digita(c, "CdEstado", QStringLiteral("QQ"));
            c.btnIncluir->click();
            c.btnCancela->click();
        };
        Roda([&] { return cad.Incluir(); });
        QCOMPARE(linhasGrade, 0);
        QVERIFY(rateAberta);
        // PostgreSQL folds unquoted table names to small letters, so the name in its error is
        // compared without regard to case.
        QVERIFY(m_mensagens.first().contains(QStringLiteral("estadoaliquota"), Qt::CaseInsensitive));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EstadoAliquota WHERE CdEstadoOrigem = 'QQ'")).toInt(), 0);
    }

    // Rates typed in the state's grid, by keyboard: UF, Enter, Enter, rate
    // ("." typed as ","), Enter stores the row and starts the next; a state
    // that is not registered is refused in its cell and Esc drops the row.
    void AliquotasDigitadas()
    {
        // The final query lists every rate of RS, so rates already there would spoil the expected
        // text.
        Executa(QStringLiteral("DELETE FROM EstadoAliquota WHERE CdEstadoOrigem = 'RS'"));
        ModuloCadastro(DMEstados, nullptr)->ChaveAtual = QStringLiteral("RS");
        TCadEstados cad(nullptr);
        int colunaRecusada = -1;
        m_roteiros[QStringLiteral("TCadEstados")] = [&](QDialog &d) {
            auto &c = static_cast<TCadEstados &>(d);
            c.grdAliquotas->setFocus();
            // Each key where the keyboard is: the first opens the cell's editor.
            const auto teclas = [](const QString &t) {
                for (QChar ch : t)
                    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            };
            const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
            // The grid's columns are code, name and rate. The first Enter leaves the code, the
            // second passes over the name, and the third, after the rate, stores the row and opens
            // the next.
            for (const auto &[uf, taxa] : {std::pair{"sp", "12.5"}, std::pair{"pr", "7"}}) {
                teclas(QString::fromLatin1(uf));
                enter();
                enter();
                teclas(QString::fromLatin1(taxa));
                enter();
            }
            // A picture of the filled grid is saved only when the variable names a folder;
            // otherwise the test goes on without it.
            if (const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS"); !pasta.isEmpty())
                c.grab().save(QDir(pasta).filePath(QStringLiteral("aliquotas.png")));
            teclas(QStringLiteral("xx"));
            enter();
            // Column 0 is the code: after the refusal the cursor must stay there and not move on
            // to the name.
            colunaRecusada = c.grdAliquotas->currentIndex().column();
            // Drops the half-typed row, so that OK has only the two finished rates behind it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            c.btnOK->click();
        };
        Roda([&] { return cad.Alterar(false); });
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("UF Destino não cadastrado(a) !")});
        QCOMPARE(colunaRecusada, 0);
        // Ordered by destination, so PR comes before SP although SP was typed first; the rates
        // carry the four decimals of the column.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT string_agg(CdEstadoDestino || '=' || PcIcms, ',' ORDER BY CdEstadoDestino)"
                                           " FROM EstadoAliquota WHERE CdEstadoOrigem = 'RS'"))
                     .toString(),
                 QStringLiteral("PR=7.0000,SP=12.5000"));
    }

    // Leaving a country code that is not registered: the message, the focus
    // back on the code.
    void PaisNaoCadastrado()
    {
        ModuloCadastro(DMEstados, nullptr)->ChaveAtual = QStringLiteral("PR");
        TCadEstados cad(nullptr);
        QWidget *foco = nullptr;
        m_roteiros[QStringLiteral("TCadEstados")] = [&](QDialog &d) {
            auto &c = static_cast<TCadEstados &>(d);
            Digita(c, "CdPais", QStringLiteral("999"));
            // Return leaves the field, and leaving it is what starts the country check.
            QTest::keyClick(c.Edit(QStringLiteral("CdPais")), Qt::Key_Return);
            // Noted before Cancela closes the window and the focus goes elsewhere.
            foco = QApplication::focusWidget();
            c.btnCancela->click();
        };
        Roda([&] { return cad.Alterar(false); });
        QCOMPARE(m_mensagens.value(0), QStringLiteral("País não cadastrado(a) !"));
        QCOMPARE(foco, static_cast<QWidget *>(cad.Edit(QStringLiteral("CdPais"))));
    }

    // The state list of a city: the installation's state for a new city, the
    // first item for a city without state (stored on OK), a picked state.
    void EstadoDaCidade_data()
    {
        QTest::addColumn<QString>("estadoConfig");
        QTest::addColumn<QString>("estadoCidade");  // "-": a new city
        QTest::addColumn<QString>("escolhido");     // picked with sbEstados, or empty
        QTest::addColumn<QString>("gravado");
        // The three rows cover the sources of the state: the installation's for a new city, the
        // first in the list (AC) when nothing is set, and the one picked, which replaces PR.
        QTest::newRow("nova em SC") << "SC" << "-" << "" << "SC";
        QTest::newRow("sem estado") << "" << "" << "" << "AC";
        QTest::newRow("escolhe SP") << "" << "PR" << "SP" << "SP";
    }
    void EstadoDaCidade()
    {
        QFETCH(QString, estadoConfig);
        QFETCH(QString, estadoCidade);
        QFETCH(QString, escolhido);
        QFETCH(QString, gravado);
        // A global setting, read by the window for a new city; it is emptied again at the end of
        // the test.
        DMParametros->CdEstado = estadoConfig;
        // The city is written with the state the row wants, whether or not it exists already. An
        // empty estadoCidade is bound as a typed null, so the city really has no state rather than
        // an empty code.
        if (estadoCidade != QLatin1String("-"))
            Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (900, 'Sem Estado', :e)"
                                   " ON CONFLICT (CdCidade) DO UPDATE SET CdEstado = :e"),
                    {{QStringLiteral("e"), estadoCidade.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(estadoCidade)}});
        ModuloCadastro(DMCidades, nullptr)->ChaveAtual = 900;
        TCadCidades cad(nullptr);
        QString item;
        m_roteiros[QStringLiteral("TBrwEstados")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwPadrao &>(d);
            QCoreApplication::processEvents();
            // Finds the row by its key and moves the grid to it; the double-click then picks the
            // current row, as a user would.
            b.DBGrid1->VaiParaLinha(b.Modelo()->LocalizaChave({escolhido}));
            b.DBGrid1DblClick();
        };
        m_roteiros[QStringLiteral("TCadCidades")] = [&](QDialog &d) {
            auto &c = static_cast<TCadCidades &>(d);
            // A new city needs a name typed; the existing one already has "Sem Estado".
            if (estadoCidade == QLatin1String("-"))
                Digita(c, "DsCidade", QStringLiteral("Nova"));
            if (!escolhido.isEmpty())
                c.findChild<QToolButton *>(QStringLiteral("sbEstados"))->click();
            // Read before OK, to see that the list already shows the state and not only that it
            // was stored. The item ends with the code in brackets, such as "[SC]".
            item = c.cbEstados->currentText();
            c.btnOK->click();
        };
        Roda([&] { return estadoCidade == QLatin1String("-") ? cad.Incluir() : cad.Alterar(false); });
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('\n')));
        QVERIFY2(item.endsWith(QStringLiteral("[") + gravado + QStringLiteral("]")), qPrintable(item));
        QCOMPARE(DMCidades->Tab->FieldByName(QStringLiteral("CdEstado")).AsString(), gravado);
        // The key is taken from the open record, since a new city gets a code the test does not
        // know beforehand.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdEstado FROM Cidades WHERE CdCidade = :c"),
                            {{QStringLiteral("c"), DMCidades->Tab->FieldByName(QStringLiteral("CdCidade")).Value()}})
                     .toString(),
                 gravado);
        DMParametros->CdEstado.clear();
    }

    // Region codes: 0 is refused as not registered, empty and registered
    // codes pass; the name shows beside the code.
    void Regioes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("nome");
        // The 2 in the message belongs to the field CdRegiao2 and is not the code typed: the last
        // row types 77 and gets the same text.
        QTest::newRow("zero") << "0" << "Região 2 não cadastrado(a) !" << "";
        QTest::newRow("vazio") << "" << "" << "";
        QTest::newRow("existe") << "2" << "" << "Sul";
        QTest::newRow("nao existe") << "77" << "Região 2 não cadastrado(a) !" << "";
    }
    void Regioes()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, nome);
        // City 901 is left in the table; Captura uses it later.
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (901, 'Regional', 'SC')"
                               " ON CONFLICT (CdCidade) DO NOTHING"));
        ModuloCadastro(DMCidades, nullptr)->ChaveAtual = 901;
        TCadCidades cad(nullptr);
        QString nomeVisto;
        m_roteiros[QStringLiteral("TCadCidades")] = [&](QDialog &d) {
            auto &c = static_cast<TCadCidades &>(d);
            Digita(c, "CdRegiao2", codigo);
            QTest::keyClick(c.Edit(QStringLiteral("CdRegiao2")), Qt::Key_Return);
            // The name is looked up when the code is left, so it is in the record before anything
            // is saved.
            nomeVisto = DMCidades->Tab->FieldByName(QStringLiteral("DsRegiao2")).AsString();
            c.btnCancela->click();
        };
        Roda([&] { return cad.Alterar(false); });
        // Only a message starting with "Região" counts, and value(0) gives an empty text when
        // there is none, which is what the accepted codes expect.
        QCOMPARE(m_mensagens.value(0).startsWith(QStringLiteral("Região")) ? m_mensagens.value(0) : QString(), mensagem);
        QCOMPARE(nomeVisto, nome);
    }

    // A city named by a client: the dependent-records window lists the
    // client and the city stays.
    void ExclusaoComDependentes()
    {
        // Inserted without a conflict clause, as the test itself removes both the client and the
        // city before it ends.
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (902, 'Usada', 'SC')"));
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsFantasia, CdCidade) VALUES (31, 'Loja da Praça', 902)"));
        ModuloCadastro(DMCidades, nullptr)->ChaveAtual = 902;
        TCadCidades cad(nullptr);
        QStringList listados;
        m_roteiros[QStringLiteral("TBrwExclusao")] = [&](QDialog &d) {
            auto &e = static_cast<TBrwExclusao &>(d);
            // The rows are counted before rowCount() is used as the limit of the loop.
            e.ADOQuery1->ContaAgora();
            for (int l = 0; l < e.ADOQuery1->rowCount(); ++l)
                listados << e.ADOQuery1->Valor(l, QStringLiteral("Nome")).toString().trimmed();
            d.done(QDialog::Rejected);
        };
        // Starts as true so that the first check can only pass if Excluir really returned false.
        bool excluiu = true;
        Roda([&] { excluiu = cad.Excluir(); return 0; });
        QVERIFY(!excluiu);
        QCOMPARE(listados, QStringList{QStringLiteral("Loja da Praça")});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Cidades WHERE CdCidade = 902")).toInt(), 1);
        // With its only client gone the city can be deleted. The second Roda has no script for the
        // dependents window because none should open.
        Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente = 31"));
        Roda([&] { excluiu = cad.Excluir(); return 0; });
        QVERIFY(excluiu);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Cidades WHERE CdCidade = 902")).toInt(), 0);
    }

    // Picking a city with Enter or a double-click hands back its state and
    // IBGE code with the key.
    void EscolheCidade_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("enter") << true;
        QTest::newRow("duplo clique") << false;
    }
    void EscolheCidade()
    {
        QFETCH(bool, enter);
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional)"
                               " VALUES (903, 'Picada', 'RS', '4314902') ON CONFLICT (CdCidade) DO NOTHING"));
        TBrwCidades b;
        m_roteiros[QStringLiteral("TBrwCidades")] = [&](QDialog &) {
            // Lets the browse finish its pending events before the row is searched.
            QCoreApplication::processEvents();
            b.DBGrid1->VaiParaLinha(b.Modelo()->LocalizaChave({903}));
            // The Return key has to reach the grid itself, where it picks the row.
            b.DBGrid1->setFocus();
            if (enter)
                QTest::keyClick(b.DBGrid1, Qt::Key_Return);
            else
                b.DBGrid1DblClick();
        };
        // The script does not close the window: picking the row does, with mrOk. The cast is there
        // because QCOMPARE wants the same type on both sides.
        QCOMPARE(Roda([&] { return b.Executa(false, false); }), int(TBrwPadrao::mrOk));
        QCOMPARE(b.ChaveSelecionada.toInt(), 903);
        // State and national code are checked next to the key, since the caller gets them from the
        // browse without another query.
        QCOMPARE(b.CdEstado, QStringLiteral("RS"));
        QCOMPARE(b.CdCidadeNacional, QStringLiteral("4314902"));
    }

    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        // Completes city 901, which Regioes inserted; Qt Test runs the functions in the order they
        // are declared. Run alone, this update would find no row.
        Executa(QStringLiteral("UPDATE Cidades SET CdRegiao = 2, QtPopulacao = 1200, VlLatitude = -27.5954,"
                               " VlLongitude = -48.548 WHERE CdCidade = 901"));
        TBrwCidades b;
        m_roteiros[QStringLiteral("TBrwCidades")] = [&](QDialog &) {
            QCoreApplication::processEvents();
            b.resize(900, 500);
            b.DBGrid1->VaiParaLinha(b.Modelo()->LocalizaChave({901}));
            QCoreApplication::processEvents();
            b.grab().save(QDir(pasta).filePath(QStringLiteral("BrwCidades.png")));
            // Opens the city window inside the browse; its own script takes the picture and
            // cancels, and only then is the browse closed.
            b.btnAlterar->click();
            b.done(QDialog::Rejected);
        };
        m_roteiros[QStringLiteral("TCadCidades")] = [&](QDialog &d) {
            QCoreApplication::processEvents();
            d.grab().save(QDir(pasta).filePath(QStringLiteral("CadCidades.png")));
            static_cast<TCadPadrao &>(d).btnCancela->click();
        };
        m_roteiros[QStringLiteral("TBrwEstados")] = [](QDialog &) {};
        Roda([&] { return b.Executa(true, false); });
        ModuloCadastro(DMEstados, nullptr)->ChaveAtual = QStringLiteral("PR");
        TCadEstados e(nullptr);
        // Stored after the first Roda, which emptied the scripts when it returned.
        m_roteiros[QStringLiteral("TCadEstados")] = [&](QDialog &d) {
            QCoreApplication::processEvents();
            d.grab().save(QDir(pasta).filePath(QStringLiteral("CadEstados.png")));
            static_cast<TCadPadrao &>(d).btnCancela->click();
        };
        Roda([&] { return e.Alterar(false); });
    }
};

int main(int argc, char **argv)
{
    // Comes before the application so that it is ready when QApplication starts and is destroyed
    // after it.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRegrasGeografia t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_RegrasGeografia.moc"
