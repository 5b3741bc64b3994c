// Postal codes: BuscaCep, the search window and its picks, the edit window's
// city check; the contact-person picker of a party. Offscreen, on a real
// database.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "URotinasBanco.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UBrwPessoasContato.h"
#include "registries/UBuscaCep.h"
#include "registry/UCadastro.h"
#include "registries/UCadastrosClientesRelatorios.h"
#include "registries/UCeps.h"
#include "registries/UCidades.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QVariantMap>

// Drives the postal code and contact windows as a user would and checks what they show, return and
// store. A test puts a function under a window's class name in m_roteiros, then opens the window
// through Roda; while the window is open, the function clicks, types and copies what it sees into
// locals, which are compared afterwards. Messages gather in m_mensagens through the handler set in
// initTestCase. The tests share one database and run in the order declared, so the rows that
// cadastro adds are removed again before it ends.
class TestCepsContatos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts in the order they were raised. init empties the list before each test, and cadastro
    // clears it once more between its two halves.
    QStringList m_mensagens;
    // Each modal window in turn, by class name.
    TRoteiroPorClasse m_roteiro;
    // Both references point into m_roteiro, so m_roteiro has to stay declared above them: members
    // are initialised in declaration order. The functions stored here capture locals of the test
    // by reference, so a test sets its own for a class before it opens a window of that class.
    QHash<QString, std::function<void(QDialog &)>> &m_roteiros = m_roteiro.Roteiros;
    const QStringList &m_abertas = m_roteiro.Abertas;
    // The opening function must return an int. Tests that want another kind of result store it in
    // a captured local and return 0.
    int Roda(const std::function<int()> &abre) { return m_roteiro.Roda(abre); }

    // Reads the field from the first row to the last and trims it, so blanks around a stored value
    // do not matter in comparisons. An empty grid gives an empty list.
    static QStringList Coluna(TModeloGrade &m, const char *campo)
    {
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.Valor(i, QString::fromLatin1(campo)).toString().trimmed();
        return r;
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("cepscontatos"));
        // Returning true accepts the message. For the question "Deseja realmente excluir ?" this
        // is the yes that lets the delete tests go through.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        RegistraCadastrosClientesRelatorios();
        // Blumenau 4202404 and Joinville 4209102 are seeded cities; a code
        // of a city not registered shows in no list.
        Executa(QStringLiteral(
            "INSERT INTO Ceps (CdCidade, CdCep, DsLogradouro, DsTipo, DsBairro) VALUES"
            " ('4202404', '89010000', 'XV DE NOVEMBRO', 'R', 'CENTRO'),"
            " ('4202404', '89010001', 'SETE DE SETEMBRO', 'R', 'CENTRO'),"
            " ('4202404', '89099999', 'VILA ITOUPAVA', '', 'VILA ITOUPAVA'),"
            " ('4209102', '89201000', 'PRINCESA ISABEL', 'R', 'CENTRO'),"
            " ('4209102', '89203000', 'DONA FRANCISCA', 'R', 'SAGUACU'),"
            " ('4209102', '89239999', 'PIRABEIRABA', NULL, NULL),"
            " ('9999999', '00000001', 'SEM CIDADE', 'R', 'X')"));
        // Client 1 gets two contacts below and client 2 none, which gives the contact picker a
        // filled and an empty list.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES"
                               " (1, 'ALFA LTDA', 'ALFA', 1), (2, 'BETA SA', 'BETA', 1)"));
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor) VALUES (5, 'FIRMA')"));
        // Each person belongs either to a client or to a supplier, with the other code NULL. The
        // picker must therefore search by the column that fits the origin: C with 1 finds ANA and
        // BRUNO, F with 5 finds CARLA.
        Executa(QStringLiteral(
            "INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente, CdFornecedor, DsEmail, DsCargo) VALUES"
            " (1, 'ANA', 1, NULL, 'ana@alfa.com.br', 'COMPRAS'), (2, 'BRUNO', 1, NULL, 'bruno@alfa.com.br', 'GERENTE'),"
            " (3, 'CARLA', NULL, 5, 'carla@firma.com.br', NULL)"));
    }
    void cleanupTestCase()
    {
        // The handler captures this, so it is taken out before the session and the test object go
        // away.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }

    // The value "antes" stands for an output that BuscaCep must leave as it was; buscaCep puts the
    // same word in all three before the call.
    void buscaCep_data()
    {
        QTest::addColumn<QString>("cep");
        QTest::addColumn<bool>("achou");
        QTest::addColumn<QString>("logradouro");
        QTest::addColumn<QString>("bairro");
        QTest::addColumn<QString>("cidade");
        // This row and the next differ just in the hyphen and expect the same address, so the code
        // has to be reduced to its digits before the lookup.
        QTest::newRow("rua, sem hífen") << "89010000" << true << "XV DE NOVEMBRO" << "CENTRO" << "4202404";
        QTest::newRow("rua, com hífen") << "89010-000" << true << "XV DE NOVEMBRO" << "CENTRO" << "4202404";
        QTest::newRow("com brancos") << " 89201-000 " << true << "PRINCESA ISABEL" << "CENTRO" << "4209102";
        // A locality-wide code gives its city and leaves the address alone.
        QTest::newRow("localidade") << "89099-999" << true << "antes" << "antes" << "4202404";
        // Here DsTipo is NULL, while 89099999 has an empty string. Both must count as
        // locality-wide, so a test for the empty string alone in SQL would miss this row.
        QTest::newRow("localidade, tipo nulo") << "89239999" << true << "antes" << "antes" << "4209102";
        // A code that is not found returns false and must not touch the city either, unlike a
        // locality-wide code.
        QTest::newRow("não cadastrado") << "12345-678" << false << "antes" << "antes" << "antes";
        QTest::newRow("vazio") << "" << false << "antes" << "antes" << "antes";
    }
    void buscaCep()
    {
        QFETCH(QString, cep);
        QFETCH(bool, achou);
        // The three start out equal, so a value that changes without need shows up as a difference
        // from "antes".
        QString logradouro = QStringLiteral("antes"), bairro = logradouro, cidade = logradouro;
        QCOMPARE(BuscaCep(cep, logradouro, bairro, cidade), achou);
        QTEST(logradouro, "logradouro");
        QTEST(bairro, "bairro");
        QTEST(cidade, "cidade");
    }

    // The city list shows the cities that have codes, the installation's
    // chosen; each filter searches its column of that city with the typed
    // text bound; "Cidade" lists locality-wide rows of every city with the
    // city column; another city empties the grid; Enter picks.
    void pesquisa()
    {
        // This is the installation's own city number, not the national code. The list shows the
        // same city as 42.0910-2, as the check of escolhida confirms.
        DMParametros->CdCidade = 7;  // Joinville
        // Created outside the script so that its grid model and picked fields can still be read
        // after the window has closed.
        TBrwCeps brw;
        QStringList itens;
        QString escolhida;
        QList<QStringList> vistos;
        // Each call adds one list of codes to vistos, even when nothing was found, so the seven
        // calls below line up by position with the seven lists in esperado.
        const auto busca = [&](const QString &filtro, const QString &texto) {
            brw.cbFiltro->setCurrentText(filtro);
            brw.edtLocalizar->setText(texto);
            brw.btnPesquisar->click();
            vistos.append(Coluna(*brw.DM.vwCeps, "CdCep"));
        };
        // Starts at -1 so that the 0 expected later can come from nothing but the script having
        // read an emptied grid.
        int linhasAposTroca = -1;
        m_roteiros[QStringLiteral("TBrwCeps")] = [&](QDialog &) {
            for (int i = 0; i < brw.cbCidades->count(); ++i)
                itens << brw.cbCidades->itemText(i);
            escolhida = brw.cbCidades->currentText();
            // Lower case "princ" has to find PRINCESA ISABEL, so the search ignores case.
            busca(QStringLiteral("Rua"), QStringLiteral("princ"));
            // Part of a code with its hyphen is enough: "89203-0" must find 89203000.
            busca(QStringLiteral("Cep"), QStringLiteral("89203-0"));
            busca(QStringLiteral("Bairro"), QStringLiteral("sagu"));
            // Empty text means no restriction: all three Joinville codes come back, the
            // locality-wide 89239999 among them.
            busca(QStringLiteral("Rua"), QString());
            // As bound text the quote is plain data and matches no street. The later count of 7
            // rows shows that the table is still whole.
            busca(QStringLiteral("Rua"), QStringLiteral("'; DROP TABLE Ceps; --"));
            // Gives 89099999 of Blumenau and 89239999 of Joinville. Code 00000001 stays out: it
            // has a street type, and its city is not registered.
            busca(QStringLiteral("Cidade"), QString());
            // Index 0 is Blumenau, while Joinville at index 1 was chosen until now, so this is a
            // real change. The rows are counted before the next search fills the grid again.
            brw.cbCidades->setCurrentIndex(0);
            linhasAposTroca = brw.DM.vwCeps->rowCount();
            // Joinville also has a CENTRO, with code 89201000. Its absence from the result shows
            // that the search follows the newly chosen city.
            busca(QStringLiteral("Bairro"), QStringLiteral("centro"));
            brw.DBGrid1->setFocus();
            // Row 1 is the second of the two codes found, 89010001. Picking it instead of the
            // first row shows that Enter takes the current row.
            brw.DBGrid1->VaiParaLinha(1);
            QTest::keyClick(brw.DBGrid1, Qt::Key_Return);
        };
        QCOMPARE(Roda([&] { return brw.Executa(false); }), TBrwCeps::mrOk);
        QCOMPARE(itens, (QStringList{QStringLiteral("42.0240-4|BLUMENAU"), QStringLiteral("42.0910-2|JOINVILLE")}));
        QCOMPARE(escolhida, QStringLiteral("42.0910-2|JOINVILLE"));
        const QList<QStringList> esperado = {{"89201000"}, {"89203000"}, {"89203000"}, {"89201000", "89203000", "89239999"},
                                             {}, {"89099999", "89239999"}, {"89010000", "89010001"}};
        QCOMPARE(vistos, esperado);
        QCOMPARE(linhasAposTroca, 0);
        QCOMPARE(ContaRegistros(QStringLiteral("Ceps")), 7);
        // The city column shows in the all-cities search only.
        const int colCidade = brw.DM.vwCeps->IndiceCampo(QStringLiteral("DsCidade"));
        // The last search was by Bairro, so the column added by the earlier "Cidade" search must
        // be gone.
        QCOMPARE(colCidade, -1);
        QCOMPARE(brw.CdCep, QStringLiteral("89010001"));
        QCOMPARE(brw.DsLogradouro, QStringLiteral("SETE DE SETEMBRO"));
        QCOMPARE(brw.DsBairro, QStringLiteral("CENTRO"));
        QCOMPARE(brw.CdCidadeNacional, QStringLiteral("4202404"));
    }

    // In the all-cities search each row shows its city's name, and a pick
    // hands back that row's own city.
    void pesquisaCidades()
    {
        DMParametros->CdCidade = 7;
        QStringList cidades;
        // Escolhas creates the window here, so the script reaches it through the dialog it is
        // given. The cast holds because the script is filed under that class name.
        m_roteiros[QStringLiteral("TBrwCeps")] = [&](QDialog &d) {
            auto &brw = static_cast<TBrwCeps &>(d);
            brw.cbFiltro->setCurrentText(QStringLiteral("Cidade"));
            brw.edtLocalizar->setText(QStringLiteral("itoup"));
            brw.cbFiltro->setFocus();
            // Enter in the filter box must start the search without a click on btnPesquisar.
            QTest::keyClick(brw.cbFiltro, Qt::Key_Return);
            cidades = Coluna(*brw.DM.vwCeps, "DsCidade");
            brw.DBGrid1->setFocus();
            brw.DBGrid1->VaiParaLinha(0);
            QTest::keyClick(brw.DBGrid1, Qt::Key_Return);
        };
        QVariant r;
        // Escolhe answers with a QVariant, which Roda cannot return, so the answer goes out
        // through r and the 0 has no meaning.
        Roda([&] {
            r = Escolhas::Escolhe(QStringLiteral("TBrwCeps"), nullptr);
            return 0;
        });
        QCOMPARE(cidades, QStringList{QStringLiteral("BLUMENAU")});
        const QVariantMap m = r.toMap();
        QCOMPARE(m.value(QStringLiteral("CdCep")).toString(), QStringLiteral("89099999"));
        // The installation's city is Joinville, so getting Blumenau's code shows that the city
        // comes from the picked row and not from the city list.
        QCOMPARE(m.value(QStringLiteral("CdCidadeNacional")).toString(), QStringLiteral("4202404"));
    }

    // A new row: an unknown city code is refused on leaving it; the codes
    // are stored as digits; the row has no street type, so BuscaCep gives
    // its city only. Deleting asks and removes the row.
    void cadastro()
    {
        DMParametros->CdCidade = 7;
        QString pelaConsulta;
        // The scripts nest: Incluir opens TCadCeps, whose script presses F2, which opens
        // TBrwCidades. Each inner window has to close before the script around it goes on.
        m_roteiros[QStringLiteral("TBrwCeps")] = [&](QDialog &d) {
            static_cast<TBrwCeps &>(d).btnIncluir->click();
        };
        m_roteiros[QStringLiteral("TBrwCidades")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwCidades &>(d);
            TModeloGrade &m = *b.Modelo();
            for (int i = 0; i < m.rowCount(); ++i)
                if (m.Valor(i, QStringLiteral("DsCidade")).toString() == QLatin1String("CHAPECO"))
                    b.DBGrid1->VaiParaLinha(i);
            // Calls the double-click handler directly, which picks the row the loop has just made
            // current.
            b.DBGrid1DblClick();
        };
        m_roteiros[QStringLiteral("TCadCeps")] = [&](QDialog &d) {
            auto &c = static_cast<TCadCeps &>(d);
            TCustomDBEdit *cidade = c.Edit(QStringLiteral("CdCidade"));
            cidade->setFocus();
            // F2 picks a city and writes its national code.
            QTest::keyClick(cidade, Qt::Key_F2);
            pelaConsulta = cidade->text() + QLatin1Char('|') +
                           c.findChild<QLineEdit *>(QStringLiteral("DsCidade"))->text();
            // focusWidget answers for the active window. After the city window has closed, the
            // edit window is made active again, or the focus checks and the typing below could
            // miss their field.
            QApplication::setActiveWindow(&c);
            cidade->setFocus();
            cidade->clear();
            QTest::keyClicks(cidade, QStringLiteral("1234567"));
            QTest::keyClick(cidade, Qt::Key_Tab);
            // The unknown code 1234567 must hold the focus in the field, and it raises the single
            // message checked after the window closes.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cidade));
            cidade->clear();
            // Typed with its punctuation, yet the row must store 4209102.
            QTest::keyClicks(cidade, QStringLiteral("42.0910-2"));
            QTest::keyClick(cidade, Qt::Key_Return);
            QCOMPARE(c.findChild<QLineEdit *>(QStringLiteral("DsCidade"))->text(), QStringLiteral("JOINVILLE"));
            // From here the text goes to whichever field Enter moved to. The order must be city,
            // street, postal code; a change in the tab order would put these values in the wrong
            // columns.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RUA NOVA"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("89202-500"));
            c.btnOK->click();
        };
        Roda([] {
            TBrwCeps brw;
            return brw.Executa(true);
        });
        QCOMPARE(pelaConsulta, QStringLiteral("4204202|CHAPECO"));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Cidade não cadastrada !")});
        // COALESCE turns a NULL street type into "-". Without it the whole concatenation would be
        // NULL and the comparison would say nothing about the other fields.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdCidade || '/' || DsLogradouro || '/' || COALESCE(DsTipo, '-')"
                                           " FROM Ceps WHERE CdCep = '89202500'"))
                     .toString(),
                 QStringLiteral("4209102/RUA NOVA/-"));
        // Street and district start as "x" and must stay so, while the city is filled in, which
        // gives "xx4209102".
        QString rua = QStringLiteral("x"), bairro = rua, cidade;
        QVERIFY(BuscaCep(QStringLiteral("89202500"), rua, bairro, cidade));
        QCOMPARE(rua + bairro + cidade, QStringLiteral("xx4209102"));

        // Replaces the script that clicked Incluir, so the second opening of the same window
        // searches and deletes.
        m_roteiros[QStringLiteral("TBrwCeps")] = [&](QDialog &d) {
            auto &brw = static_cast<TBrwCeps &>(d);
            brw.cbFiltro->setCurrentText(QStringLiteral("Cep"));
            brw.edtLocalizar->setText(QStringLiteral("89202500"));
            brw.btnPesquisar->click();
            brw.DBGrid1->VaiParaLinha(0);
            brw.btnExcluir->click();
        };
        // Drops the refusal of the unknown city, so that the next check sees the delete question
        // alone.
        m_mensagens.clear();
        Roda([] {
            TBrwCeps brw;
            return brw.Executa(true);
        });
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Deseja realmente excluir ?")});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Ceps WHERE CdCep = '89202500'")).toInt(), 0);
    }

    void contatos_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("mostra");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("pessoa");
        QTest::addColumn<QString>("email");
        QTest::newRow("cliente") << "C" << 1 << true << QStringList{"ANA", "BRUNO"} << "BRUNO" << "bruno@alfa.com.br";
        QTest::newRow("representada") << "F" << 5 << true << QStringList{"CARLA"} << "CARLA" << "carla@firma.com.br";
        // The party exists but has no contacts, so the window must still open. In the two rows
        // after it there is no valid party and no window may appear.
        QTest::newRow("sem contatos") << "C" << 2 << true << QStringList{} << "" << "";
        QTest::newRow("sem cliente") << "C" << 0 << false << QStringList{} << "" << "";
        QTest::newRow("sem origem") << " " << 1 << false << QStringList{} << "" << "";
    }
    // The party's contacts; Enter on the last row picks its name and
    // e-mail with result 1; without a party the answer is 1 at once with
    // nothing picked and no window.
    void contatos()
    {
        QFETCH(QString, origem);
        QFETCH(int, codigo);
        QStringList lista;
        m_roteiros[QStringLiteral("TBrwPessoasContato")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwPessoasContato &>(d);
            lista = Coluna(*b.vwPessoas, "DsPessoa");
            b.DBGrid1->setFocus();
            // With an empty list this asks for row -1, and Enter must still close the window with
            // an accepted, blank pick.
            b.DBGrid1->VaiParaLinha(b.vwPessoas->rowCount() - 1);
            QTest::keyClick(b.DBGrid1, Qt::Key_Return);
        };
        QVariantMap m;
        Roda([&] {
            m = Escolhas::Escolhe(QStringLiteral("TBrwPessoasContato"), nullptr, {origem, codigo}).toMap();
            return 0;
        });
        // Some data rows open no window after others that did, so this check needs m_abertas to
        // hold the windows of the current run alone.
        QTEST(!m_abertas.isEmpty(), "mostra");
        QTEST(lista, "lista");
        QTEST(m.value(QStringLiteral("DsPessoa")).toString(), "pessoa");
        QTEST(m.value(QStringLiteral("DsEmail")).toString(), "email");
        // The names are blank when nothing was picked, but the map still has its keys. That tells
        // an accepted blank pick from a window that was closed without one.
        QVERIFY(!m.isEmpty());  // result 1 in every case
    }

    // Fechar picks nothing.
    void contatoFechar()
    {
        TBrwPessoasContato b;
        m_roteiros[QStringLiteral("TBrwPessoasContato")] = [&](QDialog &) { b.btnFechar->click(); };
        // Client 1 has contacts, so the empty name checked next comes from Fechar and not from an
        // empty list.
        QVERIFY(Roda([&] { return b.Executa(false, QLatin1Char('C'), 1); }) != 1);
        QVERIFY(b.DsPessoa.isEmpty());
    }

    // The contact list of a party adds, alters and deletes through the
    // contact window: Incluir for the party, Alterar and Excluir on the
    // current row (refused on an empty list); a person's personalised rows
    // never keep it from being deleted; the window's Cancela asks nothing;
    // a level-2 user finds the three buttons disabled.
    void contatosManutencao()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES"
                               " (3, 'GAMA LTDA', 'GAMA', 1) ON CONFLICT DO NOTHING"));
        // The detail rows are found through Pessoas, so they go first; once the people were
        // deleted, this subquery would find nobody. Client 3 then starts without contacts.
        Executa(QStringLiteral("DELETE FROM Pdetails WHERE CdPessoa IN (SELECT CdPessoa FROM Pessoas WHERE CdCliente = 3)"));
        Executa(QStringLiteral("DELETE FROM Pessoas WHERE CdCliente = 3"));
        // Reads the table directly, so the final check does not depend on the grid having been
        // refreshed.
        const auto nomes = [] {
            QStringList r;
            QSqlQuery q = Executa(QStringLiteral("SELECT DsPessoa FROM Pessoas WHERE CdCliente = 3 ORDER BY CdPessoa"));
            while (q.next())
                r << q.value(0).toString();
            return r;
        };
        QStringList listaAposIncluir, listaAposAlterar, listaAposExcluir;
        bool cancelaAberta = true;
        TBrwPessoasContato b;
        // One script serves three openings and tells them apart by the name already in the field:
        // empty for the new person, DORA for the change, and DORA LIMA for the edit that is
        // cancelled.
        m_roteiros[QStringLiteral("TCadPessoasContato")] = [&](QDialog &d) {
            auto &c = static_cast<TCadPadrao &>(d);
            TCustomDBEdit *nome = c.Edit(QStringLiteral("DsPessoa"));
            nome->setFocus();
            if (nome->text().isEmpty()) {
                // Typed with blanks around it on purpose. The next opening compares the field with
                // exactly "DORA", so the blanks must be gone by then; Coluna trims and would not
                // notice them.
                QTest::keyClicks(nome, QStringLiteral("  DORA  "));
                c.btnOK->click();
            } else if (nome->text() == QLatin1String("DORA")) {
                nome->selectAll();
                QTest::keyClicks(nome, QStringLiteral("DORA LIMA"));
                c.btnOK->click();
            } else {
                QTest::keyClicks(nome, QStringLiteral(" X"));
                c.btnCancela->click();  // typed, yet no question
                cancelaAberta = c.isVisible();
            }
        };
        m_roteiros[QStringLiteral("TBrwPessoasContato")] = [&](QDialog &) {
            // The list is still empty, so these first two clicks must each raise their refusal, in
            // this order, without opening the contact window.
            b.btnAlterar->click();
            b.btnExcluir->click();
            b.btnIncluir->click();
            listaAposIncluir = Coluna(*b.vwPessoas, "DsPessoa");
            b.btnAlterar->click();
            listaAposAlterar = Coluna(*b.vwPessoas, "DsPessoa");
            b.btnAlterar->click();  // typed and cancelled
            // Gives DORA LIMA a detail row just before she is deleted. The count on Pdetails at
            // the end must be 0, so that row has to go with her.
            Executa(QStringLiteral("INSERT INTO Pdetails (CdPessoa, NrItem, DsCategoria) SELECT CdPessoa, 1, 'Time'"
                                   " FROM Pessoas WHERE CdCliente = 3"));
            b.btnExcluir->click();
            listaAposExcluir = Coluna(*b.vwPessoas, "DsPessoa");
            b.btnFechar->click();
        };
        Roda([&] { return b.Executa(true, QLatin1Char('C'), 3); });
        QCOMPARE(listaAposIncluir, QStringList{"DORA"});
        QCOMPARE(listaAposAlterar, QStringList{"DORA LIMA"});
        QCOMPARE(listaAposExcluir, QStringList{});
        QCOMPARE(nomes(), QStringList{});
        QVERIFY(!cancelaAberta);
        // The exact list also proves silence: had Cancela asked about the typed text, a further
        // message would stand before the delete question.
        QCOMPARE(m_mensagens, (QStringList{"Não existem registros p/ Alteração !", "Não existem registros p/ Exclusão !",
                                           "Deseja realmente excluir ?"}));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pdetails")).toInt(), 0);

        QList<bool> habilitados;
        {
            // Declared before the window v, so this user is in place when v is built and, as
            // locals are destroyed in reverse order, until v is gone.
            TUsuarioConsulta consulta(*m_sessao->Login, 3);
            TBrwPessoasContato v;
            m_roteiros[QStringLiteral("TBrwPessoasContato")] = [&](QDialog &) {
                habilitados = {v.btnIncluir->isEnabled(), v.btnAlterar->isEnabled(), v.btnExcluir->isEnabled()};
                v.btnFechar->click();
            };
            Roda([&] { return v.Executa(true, QLatin1Char('C'), 1); });
        }
        QCOMPARE(habilitados, (QList<bool>{false, false, false}));
    }

    // The client form and the menu find these pieces by name.
    void registro()
    {
        // QVERIFY2 prints the name that failed, which a plain QVERIFY inside a loop would not
        // show.
        for (const char *n : {"TBrwCeps", "TBrwHistoricoClientes", "TCadHistoricoClientes.Incluir",
                              "TCadHistoricoClientes.Alterar", "TCadHistoricoClientes.Excluir",
                              "TRelFichaCliente.Imprimir", "TConAnaliseCredito", "TSelFiltroContatos"})
            QVERIFY2(JanelasMenu::Existe(QString::fromLatin1(n)), n);
        // TBrwCeps appears in both loops because it must be found both as a menu window and as a
        // picker.
        for (const char *n : {"TBrwCeps", "TBrwPessoasContato"})
            QVERIFY2(Escolhas::Existe(QString::fromLatin1(n)), n);
    }
};

int main(int argc, char **argv)
{
    // Built before QApplication and destroyed after it, so it is in place for the application's
    // whole life.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestCepsContatos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_CepsContatos.moc"
