// The client record sheet (filled, blank, two sessions at once) and the
// credit analysis (figures, colours, the spreadsheet export), offscreen on a
// real database.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UBrwClientes.h"
#include "registries/UCadastrosClientes.h"
#include "registries/UCadastrosClientesRelatorios.h"
#include "registries/UConAnaliseCredito.h"
#include "registries/URelFichaCliente.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "report/UPreview.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {
// Every due date, order date and delay in the fixture is worked out against this fixed day, so the
// expected figures don't change with the day the tests run.
const QDate Hoje(2026, 6, 15);

// Returns one entry of a zip archive unpacked in memory. An archive that can't be opened and an
// entry that isn't there both give an empty array, so a caller's contains() check fails on either.
QByteArray LeDoZip(const QString &arquivo, const char *nome)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    QByteArray dados;
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) == 0) {
        zip_file_t *f = zip_fopen(z, nome, 0);
        // st.size is the unpacked size, so the buffer has to be sized before zip_fread writes
        // straight into it.
        dados.resize(qsizetype(st.size));
        zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return dados;
}
} // namespace

// The rows written by initTestCase serve all the tests, so a test that changes them has to undo
// it, as fichaSemResultado does with its rollback. Adding an order, title or settlement to a
// client already in use shifts the figures expected further down.
class TestRelatoriosClientes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts caught by the message handler, in the order shown. init() empties the list before each
    // test and each data row, so a test sees just its own messages.
    QStringList m_mensagens;
    QTemporaryDir m_pasta;

    // The grid as text, one line per indicator: "n|data|qtde|valor|chave".
    static QStringList Grade(QStandardItemModel &m)
    {
        // The description column is left out, so a line has five fields: "3||2|350,50|" is
        // indicator 3 with no date, a count of 2, a value of 350,50 and no key.
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l;
            for (int c = 0; c < m.columnCount(); ++c)
                if (c != TConAnaliseCredito::colDescricao)
                    l << m.item(i, c)->text();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
    // Coloured cells: "indicator:column:colour".
    static QStringList Cores(QStandardItemModel &m)
    {
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            for (int c = 0; c < m.columnCount(); ++c) {
                // The column number here is the model's own, with the description counted as
                // column 1. The date is therefore 2, the count 3 and the value 4, one more than
                // the position in a line from Grade. Cells without a brush are skipped, so an
                // empty list means nothing is coloured.
                const QBrush b = m.item(i, c)->background();
                if (b.style() != Qt::NoBrush)
                    r << QStringLiteral("%1:%2:%3").arg(m.item(i, 0)->text()).arg(c).arg(b.color().name());
            }
        return r;
    }
    // Runs the analysis without showing the window: the day and the client must be set before
    // Atualizar, which fills mdIndicadores. The model belongs to the local form, so everything is
    // copied out as text before the form goes. The two output lists are optional.
    QStringList Calcula(int cliente, QStringList *cores = nullptr, QStringList *descricoes = nullptr)
    {
        TConAnaliseCredito c;
        c.Hoje = Hoje;
        c.edtCliente->setText(QString::number(cliente));
        c.Atualizar();
        if (cores)
            *cores = Cores(*c.mdIndicadores);
        if (descricoes)
            for (int i = 0; i < c.mdIndicadores->rowCount(); ++i)
                *descricoes << c.mdIndicadores->item(i, 1)->text();
        return Grade(*c.mdIndicadores);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relclientes"));
        // The handler answers true to each message, so nothing waits for a user. It captures this
        // and has to be taken away again in cleanupTestCase.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        // The sheet tests open the report by its name through JanelasMenu::Abre, so the
        // registration has to come before them.
        RegistraCadastrosClientesRelatorios();
        // Each client stands for one case. Client 1 has every field the sheet shows; client 2 has
        // both document numbers but person type 2, and no city; client 3 is the natural person;
        // clients 3, 4, 5 and 7 carry the colour limits; client 6 has neither orders nor titles.
        Executa(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade, InStatus, InTipoPessoa, CdCnpj, CdCpf,"
            " CdIe, DsEndereco, DsComplemento, CdCep, DsTelefone, DsFax, DsCelular, DsEmail, DtClienteDesde) VALUES"
            " (1, 'ALFA COMERCIO LTDA', 'ALFA', 1, 1, 1, '11222333000181', NULL, '250000000', 'RUA XV, 100',"
            "  'CENTRO', '89010000', '33221100', '33221101', '999887766', 'compras@alfa.com.br', '2020-05-01'),"
            " (2, 'BETA IMPORT', 'BETA', NULL, 1, 2, '11222333000181', '12345678909', NULL, NULL, NULL, NULL,"
            "  '44445555', NULL, NULL, NULL, NULL),"
            " (3, 'GAMA', 'GAMA', 7, 1, 0, NULL, '12345678909', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (4, 'DELTA', 'DELTA', 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (5, 'EPSILON', 'EPSILON', 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (6, 'ZETA', 'ZETA', 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2021-01-02'),"
            " (7, 'ETA', 'ETA', 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        // Client 1's orders: the last one 366 days before the analysis;
        // client 2's last one exactly 365 days before.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, DtFechamento, VlLiquido, VlDesconto) VALUES"
                               " (101, 1, '2025-01-10', 100, 5), (102, 1, '2025-06-14 16:00', 250.5, NULL),"
                               " (201, 2, '2025-06-15', 10, 0)"));
        // Client 1's due dates sit on the limits around 2026-06-15: title 2 is 14 days late, title
        // 7 falls due on the day itself, title 3 in exactly 30 days, title 4 in exactly 90 and
        // title 5 in 169. The titles of clients 3, 4 and 5 are there for their settlement delays.
        Executa(QStringLiteral(
            "INSERT INTO Titulos (CdTitulo, CdCliente, DtProrrogacao, VlTitulo, VlSaldo) VALUES"
            " (1, 1, '2026-01-10', 100, 0), (2, 1, '2026-06-01', 200, 200), (3, 1, '2026-07-15', 50, 50),"
            " (4, 1, '2026-09-13', 70, 70), (5, 1, '2026-12-01', 30, 30), (6, 1, '2026-06-01', 10, 0.01),"
            " (7, 1, '2026-06-15', 40, 40),"
            " (30, 3, '2026-01-01', 1, 0), (40, 4, '2026-01-01', 1, 0), (50, 5, '2026-01-01', 1, 0),"
            " (70, 7, '2026-05-01', 1, 1)"));
        // Delays: client 1 +15 and -5 days; 3: 0 and 1; 4: 10 and 10; 5: 10 and 11.
        Executa(QStringLiteral(
            "INSERT INTO Baixas (CdTitulo, CdBaixa, DtBaixa) VALUES (1, 1, '2026-01-25'), (1, 2, '2026-01-05'),"
            " (30, 1, '2026-01-01'), (30, 2, '2026-01-02 23:00'), (40, 1, '2026-01-11'), (40, 2, '2026-01-11'),"
            " (50, 1, '2026-01-11'), (50, 2, '2026-01-12')"));
        // What is settled comes from the settlements: the server keeps the balance.
        ExecutaVarios(QStringLiteral(
            "UPDATE Baixas SET VlBaixado = 100 WHERE CdTitulo = 1 AND CdBaixa = 1;"
            "UPDATE Baixas SET VlBaixado = 1 WHERE CdTitulo IN (30, 40, 50) AND CdBaixa = 1;"
            // Title 6's balance as an older database may hold it, with no settlement.
            "ALTER TABLE Titulos DISABLE TRIGGER tTitulosSaldo;"
            "UPDATE Titulos SET VlSaldo = 0.01 WHERE CdTitulo = 6;"
            "ALTER TABLE Titulos ENABLE TRIGGER tTitulosSaldo;"));
    }
    void cleanupTestCase()
    {
        // The handler writes to a member of this object, so it is removed before the session is
        // torn down.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }

    // ---- record sheet

    // The filled sheet holds the client's fields, formatted, and no
    // signature line.
    void fichaPreenchida()
    {
        // The argument is the client's key, and 0 asks for the blank sheet, as in fichaEmBranco.
        // The area code 47 in the expected phones isn't in the client's row, which holds just the
        // number.
        const QString texto = TextoDaImpressao([] { JanelasMenu::Abre(QStringLiteral("TRelFichaCliente.Imprimir"), nullptr, {1}); },
                                               m_pasta.filePath(QStringLiteral("ficha1.pdf")));
        for (const char *t : {"Relatório Ficha de Cliente (Cadastro)", "ALFA COMERCIO LTDA [1]", "11.222.333/0001-81",
                              "250000000", "RUA XV, 100", "CENTRO", "BLUMENAU - SC", "89010-000", "(47)33221100",
                              "(47)33221101", "(47)999887766", "compras@alfa.com.br", "Pessoa Contato:"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        QVERIFY(!texto.contains(QStringLiteral("Assinatura:")));
        QVERIFY(m_mensagens.isEmpty());
    }

    // The blank sheet: captions, the signature line, the dash between city
    // and state, and nothing else but the page header.
    void fichaEmBranco()
    {
        const QString texto = TextoDaImpressao([] { JanelasMenu::Abre(QStringLiteral("TRelFichaCliente.Imprimir"), nullptr, {0}); },
                                               m_pasta.filePath(QStringLiteral("branco.pdf")));
        QVERIFY(texto.contains(QStringLiteral("Assinatura:")));
        // Whatever is expected is cut out of the text piece by piece, so that any stray field
        // value left on the blank sheet shows up in the final comparison.
        QString resto = texto;
        for (const char *t : {"Relatório Ficha de Cliente (Cadastro)", "Data/Hora", "Nome:", "CPF/CNPJ:", "RG / IE:",
                              "Endereço:", "Bairro/Compl.:", "Cidade/UF:", "CEP:", "Telefone:", "Fax:", "Celular:",
                              "E-mail:", "Pessoa Contato:", "Assinatura:"}) {
            QVERIFY2(resto.contains(QString::fromUtf8(t)), t);
            resto.remove(QString::fromUtf8(t));
        }
        // The print time differs in each run, so it is removed by its pattern and not by its
        // value.
        resto.remove(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d")));
        resto.remove(QRegularExpression(QStringLiteral("Pág\\. 1")));
        // Only the dash that parts city and state.
        QCOMPARE(resto.simplified(), QStringLiteral("-"));
    }

    // "Ficha Cliente" in the client browse: while a sheet's preview is open
    // the button is off and a click starts no second sheet; it comes back
    // when the preview closes.
    void fichaUmaDeCadaVez()
    {
        RegistraCadastrosClientes();
        TBrwClientes b;
        // The starting values are the failing ones for durante, depois and mostrou, so a step that
        // never runs can't pass. segunda starts at its passing value and means something only
        // together with mostrou.
        bool durante = true, segunda = false, depois = false, mostrou = false;
        QTimer menu, preview;
        // The pop-up menu picks "Em Branco"; a second preview is noted and closed.
        connect(&menu, &QTimer::timeout, this, [&] {
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                m->setActiveAction(m->actions().value(0));
                QTest::keyClick(m, Qt::Key_Return);
            }
            if (TPreview::Abertos().size() > 1) {
                segunda = true;
                TPreview::Abertos().last()->close();
            }
        });
        connect(&preview, &QTimer::timeout, this, [&] {
            if (mostrou || TPreview::Abertos().size() != 1)
                return;
            // Set before anything else because qWait below runs the event loop, and this timer
            // would otherwise fire again and repeat the step.
            mostrou = true;
            durante = b.btnFichaCliente->isEnabled();
            b.btnFichaCliente->click();
            // The menu timer ticks every 10 ms, so 100 ms gives it several chances to pick from a
            // second menu and to notice a second preview before the first is closed.
            QTest::qWait(100);
            TPreview::Abertos().first()->close();
        });
        menu.start(10);
        preview.start(25);
        // Runs when the browse opens. The click on the sheet button comes back after the preview
        // has closed, so the line after it reads the button's final state.
        DefineRoteiroJanelas([&](QDialog &d) {
            if (&d != &b)
                return int(QDialog::Rejected);
            QCoreApplication::processEvents();
            b.DBGrid1->VaiParaLinha(0);
            b.btnFichaCliente->click();
            depois = b.btnFichaCliente->isEnabled();
            return int(QDialog::Rejected);
        });
        b.Executa(0, true, false);
        // The script refers to local variables of this test and must not outlive them.
        DefineRoteiroJanelas({});
        QVERIFY(mostrou);
        QVERIFY(!durante);
        QVERIFY(!segunda);
        QVERIFY(depois);
    }

    // The texts of the detail for edge rows.
    void fichaCampos_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("texto");
        // Client 2 has both a CNPJ and a CPF stored, yet the field stays empty: the person type
        // decides which number is shown, not the presence of one.
        QTest::newRow("estrangeiro sem CPF/CNPJ") << 2 << "CPF/CNPJ:" << "";
        QTest::newRow("sem cidade") << 2 << "Cidade/UF:" << " - ";
        // The empty brackets are what remains of the area code when the client has no city. An
        // empty number, as in the next row, drops the brackets as well.
        QTest::newRow("fone sem DDD") << 2 << "Telefone:" << "()44445555";
        QTest::newRow("fax vazio") << 2 << "Fax:" << "";
        QTest::newRow("pessoa física") << 3 << "CPF/CNPJ:" << "123.456.789-09";
        QTest::newRow("nome") << 3 << "Nome:" << "GAMA [3]";
    }
    void fichaCampos()
    {
        QFETCH(int, cliente);
        QFETCH(QString, rotulo);
        TRelFichaCliente rel;
        // MontaDados fills the report without printing it, and TextoCampo then gives the text that
        // stands beside a caption.
        QVERIFY(rel.MontaDados(cliente));
        QTEST(rel.TextoCampo(rotulo), "texto");
    }

    // Nothing to print: a key that does not exist, a blank sheet without any
    // client.
    void fichaSemResultado()
    {
        const QString texto = TextoDaImpressao(
            [] {
                TRelFichaCliente rel;
                rel.Imprimir(999);
            },
            m_pasta.filePath(QStringLiteral("nada.pdf")));
        QVERIFY(texto.isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
        // Without this the second comparison would find the message twice, because init() runs
        // between tests and not within one.
        m_mensagens.clear();
        TConexao vazia(QStringLiteral("vazia"), TConexao::TPapel::Auxiliar);
        vazia.DefineGancho([p = m_sessao->Banco.Parametros()] { return p; });
        TRelFichaCliente rel;
        // The report reads through the second connection, so it sees that connection's uncommitted
        // deletions, while the main session keeps its rows.
        rel.Conexao = &vazia;
        {
            // Seen from a transaction that emptied the clients.
            Executa(QStringLiteral("BEGIN"), {}, &vazia);
            // Dependent rows go first: settlements, then titles and orders, then the clients they
            // point to.
            Executa(QStringLiteral("DELETE FROM Baixas"), {}, &vazia);
            Executa(QStringLiteral("DELETE FROM Titulos"), {}, &vazia);
            Executa(QStringLiteral("DELETE FROM Pedidos"), {}, &vazia);
            Executa(QStringLiteral("DELETE FROM Clientes"), {}, &vazia);
            QVERIFY(!rel.MontaDados(0));
            // Brings the fixture back for the tests that follow.
            Executa(QStringLiteral("ROLLBACK"), {}, &vazia);
        }
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // Two workstations printing at once each keep their own rows.
    void fichaDuasSessoes()
    {
        TConexao outra(QStringLiteral("outra_estacao"), TConexao::TPapel::Auxiliar);
        outra.DefineGancho([p = m_sessao->Banco.Parametros()] { return p; });
        TRelFichaCliente a, b;
        b.Conexao = &outra;
        QVERIFY(a.MontaDados(1));
        QVERIFY(b.MontaDados(3));
        // Client 3 was prepared on the other connection after client 1 was prepared here. Reading
        // the rows again would bring up GAMA, or two records, if the sessions shared their working
        // rows.
        a.qFicha.Refresh();
        QCOMPARE(a.TextoCampo(QStringLiteral("Nome:")), QStringLiteral("ALFA COMERCIO LTDA [1]"));
        QCOMPARE(a.qFicha.RecordCount(), 1);
        QCOMPARE(b.TextoCampo(QStringLiteral("Nome:")), QStringLiteral("GAMA [3]"));
        // The same check the other way round: a blank sheet prepared on the first connection must
        // leave the second one's row alone.
        QVERIFY(a.MontaDados(0));
        b.qFicha.Refresh();
        QCOMPARE(b.TextoCampo(QStringLiteral("Nome:")), QStringLiteral("GAMA [3]"));
    }

    // ---- credit analysis

    void indicadores()
    {
        QStringList cores, descricoes;
        const QStringList grade = Calcula(1, &cores, &descricoes);
        QCOMPARE(descricoes.value(0), QStringLiteral("Cliente Desde (cadastro)"));
        QCOMPARE(descricoes.value(13), QStringLiteral("Maior Atraso (dias)"));
        // Row 6 adds all seven titles: 100+200+50+70+30+10+40 = 500. Row 7 drops title 1, which is
        // settled, and title 6 with its balance of 0.01, leaving 390. Title 2 is the overdue one.
        // Title 3, due in exactly 30 days, counts both in row 9 (50+40) and in row 10. The average
        // delay is (15-5)/2 = 5, so early settlements pull it down.
        const QStringList esperado = {
            "1|01/05/20|||1",      "2|10/01/25||100,00|101", "3||2|350,50|",  "4|||5,00|",
            "5|14/06/25||250,50|102", "6||7|500,00|",          "7||5|390,00|",  "8|01/06/26|1|200,00|",
            "9||2|90,00|",         "10||1|50,00|",           "11||1|70,00|",  "12||1|30,00|",
            "13|||5,00|",          "14||15||"};
        QCOMPARE(grade, esperado);
        // The last order is 366 days old, 200,00 is overdue and the longest delay is 15 days. The
        // average of 5,00 has no colour: it lies between the green and the red cases shown in
        // cores_data.
        QCOMPARE(cores, (QStringList{"5:2:#ff0000", "8:4:#ff0000", "14:3:#ff0000"}));
    }

    void cores_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QStringList>("linhas");  // rows 5, 8, 13 and 14 as shown
        QTest::addColumn<QStringList>("cores");
        // Pairs with client 1: at 365 days the date has no colour, at 366 it is red.
        QTest::newRow("última compra há 365 dias") << 2 << QStringList{"5|15/06/25||10,00|201", "8||0||", "13||||", "14||||"}
                                                   << QStringList{};
        // Delays of 0 and 1 day average 0,50. The settlement at 23:00 counts as one whole day, so
        // the time of day plays no part.
        QTest::newRow("atraso médio 0,5") << 3 << QStringList{"8||0||", "13|||0,50|", "14||1||"}
                                          << QStringList{"13:4:#008000"};
        // Exactly 10 is not yet red, for the average and for the longest delay alike. The next
        // row, with 10 and 11 days, passes both limits.
        QTest::newRow("atraso médio 10") << 4 << QStringList{"8||0||", "13|||10,00|", "14||10||"} << QStringList{};
        QTest::newRow("atraso médio 10,5") << 5 << QStringList{"8||0||", "13|||10,50|", "14||11||"}
                                           << QStringList{"13:4:#ff0000", "14:3:#ff0000"};
        // An overdue total of 1,00 is shown but not coloured, unlike client 1's 200,00.
        QTest::newRow("vencido 1,00") << 7 << QStringList{"8|01/05/26|1|1,00|", "13||||", "14||||"} << QStringList{};
    }
    void cores()
    {
        QFETCH(int, cliente);
        QFETCH(QStringList, linhas);
        QStringList cores;
        const QStringList grade = Calcula(cliente, &cores);
        // The listed lines need only be present in the grid, while the colour list must match in
        // full, so an unexpected colour fails the row.
        for (const QString &l : linhas)
            QVERIFY2(grade.contains(l), qPrintable(l + QStringLiteral(" in ") + grade.join(QLatin1Char(' '))));
        QTEST(cores, "cores");
    }

    // Without orders: no rows 2 and 5, a count of 0 with no value.
    void semPedidos()
    {
        const QStringList grade = Calcula(6);
        // The usual 14 rows less indicators 2 and 5. Later rows move up, so index 1 holds
        // indicator 3 and index 3 holds indicator 6.
        QCOMPARE(grade.size(), 12);
        QCOMPARE(grade.at(0), QStringLiteral("1|02/01/21|||6"));
        QCOMPARE(grade.at(1), QStringLiteral("3||0||"));
        QCOMPARE(grade.at(2), QStringLiteral("4||||"));
        QCOMPARE(grade.at(3), QStringLiteral("6||0||"));
    }

    // The window: shown with a client it computes at once; a client that
    // does not exist is refused; Excel writes the file into the documents
    // folder and says where; closing drops the working table.
    void janela()
    {
        DMParametros->DsPastaDocumentos = m_pasta.path();
        int linhas = -1;
        bool tabelaAberta = false;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = static_cast<TConAnaliseCredito &>(d);
            // The key presses and the focus change below need an active window, which offscreen
            // has to be set by hand.
            QApplication::setActiveWindow(&c);
            QCoreApplication::processEvents();
            linhas = c.mdIndicadores->rowCount();
            // to_regclass gives NULL for a table that doesn't exist, and pg_temp limits the search
            // to this session's temporary tables.
            tabelaAberta = !ValorUnico(QStringLiteral("SELECT to_regclass('pg_temp.tmpanalisecredito')::text")).isNull();
            // The export comes before the client is changed, so the file holds client 1's figures.
            c.btnExcel->click();
            c.edtCliente->setFocus();
            c.edtCliente->setText(QStringLiteral("12345"));
            QTest::keyClick(c.edtCliente, Qt::Key_Return);
            c.edtCliente->clear();
            c.btnAtualizar->click();
            QTest::keyClick(&c, Qt::Key_Escape);
            return c.result();
        });
        TConAnaliseCredito c;
        c.Hoje = Hoje;
        c.Executa(1);
        DefineRoteiroJanelas({});
        QCOMPARE(linhas, 14);
        QVERIFY(tabelaAberta);
        const QString arquivo = QDir(m_pasta.path()).filePath(TConAnaliseCredito::NomeArquivoExportacao);
        // One message for each step of the script, in its order: the export, the unknown client
        // 12345, and the update with an empty field.
        QCOMPARE(m_mensagens, (QStringList{QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(arquivo),
                                           QStringLiteral("Cliente não cadastrado(a) !"),
                                           QStringLiteral("Cliente não informado(a) !")}));
        QVERIFY(ValorUnico(QStringLiteral("SELECT to_regclass('pg_temp.tmpanalisecredito')::text")).isNull());
        // Rows go out with their texts inline.
        const QByteArray folha = LeDoZip(arquivo, "xl/worksheets/sheet1.xml");
        // The numbers are looked for as plain cell values with a decimal point, 350.5 and not the
        // grid's 350,50, which shows that they go out as numbers and not as formatted text.
        for (const char *t : {"Analise de Credito", "Cliente Desde (cadastro)", "Titulos Vencidos", "Maior Atraso (dias)",
                              "<v>390</v>", "<v>350.5</v>"})
            QVERIFY2(folha.contains(t), t);
    }
};

int main(int argc, char **argv)
{
    // Built before the application object and so destroyed after it.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelatoriosClientes t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_RelatoriosClientes.moc"
