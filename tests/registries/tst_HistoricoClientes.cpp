// Client history entries (entry window, automatic entries, the browse and
// its filters) and the scheduled-clients / client-history report with its
// filter dialog, offscreen on a real database.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UCadastrosClientesRelatorios.h"
#include "registries/UHistoricoClientes.h"
#include "registries/URelVisitasContatos.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Tests client history entries and the report built on them, against one small set of rows written
// at the start. Windows are opened through their menu names or directly, and a driver registered
// under the window's class name does the typing and clicking while it is open. Locals captured by
// the drivers carry the results back to the checks. The tests share the sample rows and expect
// exact keys and lists, so a test that adds entries deletes them before it ends.
class TestHistoricoClientes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages raised since init(); the handler answers Yes to each.
    QStringList m_mensagens;
    TRoteiroPorClasse m_roteiro;
    // A short name for the map inside m_roteiro. Members are built in the order they are declared,
    // so it must stay below m_roteiro.
    QHash<QString, std::function<void(QDialog &)>> &m_roteiros = m_roteiro.Roteiros;
    // Holds the printed PDF and is removed with this object.
    QTemporaryDir m_pasta;

    // Opens a window under the registered drivers and returns the result of the opening call.
    int Roda(const std::function<int()> &abre) { return m_roteiro.Roda(abre); }
    static QList<int> Chaves(TModeloGrade &m, const char *campo)
    {
        // Reads the rows in the order the grid has them, so comparing the list checks the sorting
        // as well as the filter.
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.Valor(i, QString::fromLatin1(campo)).toInt();
        return r;
    }
    static QList<int> Clientes(TQuery &q)
    {
        QList<int> r;
        // Walks the query to its end, so a caller that needs a row afterwards has to position it
        // again.
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QStringLiteral("CdCliente")).AsInteger();
        return r;
    }

private slots:
    void initTestCase()
    {
        // Checked first, because the printing test writes into this folder.
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("historico"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        // The tests open windows by name, so the names must be registered before any of them runs.
        RegistraCadastrosClientesRelatorios();
        Executa(QStringLiteral("INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (1, 'SUL GAUCHO')"));
        // Puts only city 12 in the new region, so filtering by region 1 can find no client but C.
        Executa(QStringLiteral("UPDATE Cidades SET CdRegiao = 1 WHERE CdCidade = 12"));
        // A: Blumenau, company; B: Joinville, person; C: Porto Alegre;
        // D: inactive; E: without city.
        Executa(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCidade, InStatus, InTipoPessoa, CdCnpj, CdCpf,"
            " CdIe, DsTelefone) VALUES"
            " (10, 'CLIENTE A', 'A', 1, 1, 1, '11222333000181', NULL, '250000000', '33221100'),"
            " (11, 'CLIENTE B', 'B', 7, 1, 0, NULL, '12345678909', '999', NULL),"
            " (12, 'CLIENTE C', 'C', 12, 1, 1, NULL, NULL, '777', NULL),"
            " (13, 'CLIENTE D', 'D', 1, 0, 1, NULL, NULL, NULL, NULL),"
            " (14, 'CLIENTE E', 'E', NULL, 1, 1, NULL, NULL, NULL, NULL)"));
        // JOAO is written second but has the lower key, so the contact shown in colunas() cannot
        // come from the order of insertion.
        Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente) VALUES"
                               " (21, 'MARIA', 10), (20, 'JOAO', 10)"));
        // Entries 1 to 6 have a return date and 7 to 12 have none. Client 11 has two return dates,
        // one in March and one in April, to show which one decides. Entries 9 and 12 fall on the
        // same last day of March, one at 15:00 and one at midnight, to fix where the period ends.
        // Changing a row here changes the lists expected in browse(), relatorio() and impressao().
        Executa(QStringLiteral(
            "INSERT INTO HistoricoClientes (CdHistorico, CdCliente, DtHistorico, DsHistorico, DtRetorno, InTipo) VALUES"
            " (1, 10, '2026-02-01', 'retorno A', '2026-03-10 10:00', 0),"
            " (2, 11, '2026-02-01', 'retorno B1', '2026-03-05', 1),"
            " (3, 11, '2026-02-02', 'retorno B2', '2026-04-10', 1),"
            " (4, 12, '2026-02-01', 'retorno C', '2026-03-20', 2),"
            " (5, 13, '2026-03-05', 'retorno D', '2026-03-15', 0),"
            " (6, 14, '2026-03-05', 'retorno E', '2026-03-15', 0),"
            " (7, 10, '2026-03-02 09:30', 'visita A', NULL, 0),"
            " (8, 10, '2026-01-05', 'antiga A', NULL, 2),"
            " (9, 11, '2026-03-31 15:00', 'fone B', NULL, 1),"
            " (10, 11, '2026-03-15', NULL, NULL, 0),"
            " (11, 12, '2026-03-12', 'agenda C', NULL, 2),"
            " (12, 12, '2026-03-31', 'C meia-noite', NULL, 1)"));
    }
    void cleanupTestCase()
    {
        // The handler uses this object, and the data module works on the session's database, so
        // both go before the session is reset.
        DefineRoteiroMensagens({});
        delete DMHistoricoClientes;
        m_sessao.reset();
    }
    // Only the messages are cleared. The drivers refer to locals of their own test, so each test
    // sets its drivers again before it opens a window.
    void init() { m_mensagens.clear(); }

    // A new entry for a client: the client cannot be changed, Enter breaks
    // the text's line, the kind list sets InTipo, the key is the largest
    // plus one and the time has no seconds.
    void incluir()
    {
        // Starts as true so that the check fails if the driver never runs.
        bool clienteLivre = true;
        m_roteiros[QStringLiteral("TCadHistoricoClientes")] = [&](QDialog &d) {
            auto &c = static_cast<TCadHistoricoClientes &>(d);
            clienteLivre = c.Edit(QStringLiteral("CdCliente"))->isEnabled();
            c.mmHistorico->setFocus();
            QTest::keyClicks(c.mmHistorico, QStringLiteral("Visitou"));
            QTest::keyClick(c.mmHistorico, Qt::Key_Return);
            QTest::keyClicks(c.mmHistorico, QStringLiteral("a loja"));
            // The position in the list is the number stored: index 1 must arrive in InTipo as 1.
            c.cbTipo->setCurrentIndex(1);
            c.btnOK->click();
        };
        // The value in braces is the client the entry is made for, here 11.
        const int r = Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadHistoricoClientes.Incluir"), nullptr, {11}); });
        QCOMPARE(r, 1);
        QVERIFY(!clienteLivre);
        // Finds the new row by the largest key. The sample rows end at 12, so the new key must be
        // 13.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdHistorico, CdCliente, InTipo, DsHistorico,"
                                             " EXTRACT(SECOND FROM DtHistorico) FROM HistoricoClientes"
                                             " WHERE CdHistorico = (SELECT MAX(CdHistorico) FROM HistoricoClientes)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 13);
        QCOMPARE(q.value(1).toInt(), 11);
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toString(), QStringLiteral("Visitou\na loja"));
        // The entry takes the current time, so only its seconds can be foretold: they must be
        // zero.
        QCOMPARE(q.value(4).toDouble(), 0.0);
        // Left in place, this row would appear in the lists browse() expects.
        Executa(QStringLiteral("DELETE FROM HistoricoClientes WHERE CdHistorico = 13"));
    }

    // Without a client the entry is refused with the field's message.
    void semCliente()
    {
        bool aberta = false;
        m_roteiros[QStringLiteral("TCadHistoricoClientes")] = [&](QDialog &d) {
            auto &c = static_cast<TCadHistoricoClientes &>(d);
            c.btnOK->click();
            // Read between OK and Cancela, while a refused window must still be open.
            aberta = c.isVisible();
            c.btnCancela->click();
        };
        Roda([] {
            // Made directly, with 0 standing for no client.
            TCadHistoricoClientes c(nullptr);
            return c.Incluir(0);
        });
        QVERIFY(aberta);
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Cliente não informado(a) !"));
    }

    // An automatic entry: only its return date can change, through the
    // window and through the data module alike, and it cannot be deleted;
    // an ordinary entry is deleted.
    void automatico()
    {
        // Kind 4 with a limit value is the automatic entry under test; its key 50 is well clear of
        // the sample keys.
        Executa(QStringLiteral("INSERT INTO HistoricoClientes (CdHistorico, CdCliente, DtHistorico, DsHistorico, InTipo,"
                               " VlLimite) VALUES (50, 10, '2026-01-10 08:00', 'Limite alterado', 4, 5000)"));
        QList<bool> habilitados;
        QString limite;
        m_roteiros[QStringLiteral("TCadHistoricoClientes")] = [&](QDialog &d) {
            auto &c = static_cast<TCadHistoricoClientes &>(d);
            // The casts give the four widgets one common type, which the braced list needs. Their
            // order is text, kind, date and return date, and only the last may be enabled.
            for (QWidget *w : {static_cast<QWidget *>(c.mmHistorico), static_cast<QWidget *>(c.cbTipo),
                               static_cast<QWidget *>(c.edtData), static_cast<QWidget *>(c.edtRetorno)})
                habilitados << w->isEnabled();
            limite = c.edtLimite->text();
            c.edtRetorno->setFocus();
            QTest::keyClicks(c.edtRetorno, QStringLiteral("20/01/2026"));
            c.btnOK->click();
        };
        QCOMPARE(Roda([] { return JanelasMenu::Abre(QStringLiteral("TCadHistoricoClientes.Alterar"), nullptr, {50}); }), 1);
        QCOMPARE(habilitados, (QList<bool>{false, false, false, true}));
        QCOMPARE(limite, QStringLiteral("5.000,00"));
        // Joins return date, text and kind into one string, so a single comparison shows that the
        // date changed and the other two did not.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT to_char(DtRetorno, 'YYYY-MM-DD') || DsHistorico || InTipo"
                                           " FROM HistoricoClientes WHERE CdHistorico = 50"))
                     .toString(),
                 QStringLiteral("2026-01-20Limite alterado4"));

        // The data module keeps the rule whatever a caller writes.
        {
            // This window is never shown; it is made only to reach its data module, and the block
            // destroys it before the delete tests.
            TCadHistoricoClientes c(nullptr);
            c.DMH.CdHistoricoAtual = 50;
            // Loads entry 50 into the dataset, which must stand on that row before Edit() is
            // called.
            QVERIFY(c.DMH.AbreLinha(50));
            TQuery &t = *c.DMH.TabHistoricos;
            t.Edit();
            // The text and the kind are written on purpose. The post has to succeed, keeping the
            // new return date and dropping these two.
            t.FieldByName(QStringLiteral("DsHistorico")).SetValue(QStringLiteral("apagado"));
            t.FieldByName(QStringLiteral("InTipo")).SetValue(0);
            t.FieldByName(QStringLiteral("DtRetorno")).SetValue(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
            t.Post();
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT to_char(DtRetorno, 'YYYY-MM-DD HH24:MI') || DsHistorico || InTipo"
                                           " FROM HistoricoClientes WHERE CdHistorico = 50"))
                     .toString(),
                 QStringLiteral("2026-02-01 09:00Limite alterado4"));

        // Run without Roda() because deleting opens no entry window, only messages, which the
        // handler answers.
        QCOMPARE(JanelasMenu::Abre(QStringLiteral("TCadHistoricoClientes.Excluir"), nullptr, {50}), 0);
        // The whole list is compared: the question is answered Yes, the refusal follows, and no
        // earlier step of this test raised a message.
        QCOMPARE(m_mensagens, (QStringList{QStringLiteral("Deseja realmente excluir ?"),
                                           QStringLiteral("Não é possível excluir este tipo de Histórico !")}));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM HistoricoClientes WHERE CdHistorico = 50")).toInt(), 1);
        // Only the kind of the same row changes, from 4 to 3, so the delete that now succeeds
        // shows that the kind was what blocked it.
        Executa(QStringLiteral("UPDATE HistoricoClientes SET InTipo = 3 WHERE CdHistorico = 50"));
        QCOMPARE(JanelasMenu::Abre(QStringLiteral("TCadHistoricoClientes.Excluir"), nullptr, {50}), 1);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM HistoricoClientes WHERE CdHistorico = 50")).toInt(), 0);
        // A key that no longer exists: nothing is shown, nothing happens.
        QCOMPARE(JanelasMenu::Abre(QStringLiteral("TCadHistoricoClientes.Alterar"), nullptr, {50}), 0);
    }

    // The browse: newest first; the kind filter ("Agenda" is every entry
    // with a return date); the client filter; an unknown client keeps the
    // list; Incluir with a client filter ties the entry to that client.
    void browse()
    {
        // One list of keys for each step of the driver, in order; the checks below use these
        // positions.
        QList<QList<int>> vistos;
        QString nomeDesconhecido;
        m_roteiros[QStringLiteral("TBrwHistoricoClientes")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwHistoricoClientes &>(d);
            TModeloGrade &m = *b.DM.vw;
            vistos << Chaves(m, "CdHistorico");
            b.cbTipo->setCurrentText(QStringLiteral("Agenda"));
            vistos << Chaves(m, "CdHistorico");
            b.cbTipo->setCurrentText(QStringLiteral("Fone"));
            vistos << Chaves(m, "CdHistorico");
            // Removes the kind filter, so that the client steps that follow are seen on their own.
            b.cbTipo->setCurrentText(QStringLiteral("[Todos]"));
            b.edtCliente->setFocus();
            b.edtCliente->setText(QStringLiteral("999"));
            // Setting the text does not apply the filter by itself here; Enter makes the window
            // look the client up.
            QTest::keyClick(b.edtCliente, Qt::Key_Return);
            nomeDesconhecido = b.edtNomeCliente->text();
            vistos << Chaves(m, "CdHistorico");
            b.edtCliente->setText(QStringLiteral("12"));
            QTest::keyClick(b.edtCliente, Qt::Key_Return);
            vistos << Chaves(m, "CdHistorico");
            // Opens the entry window while this driver is still running; the other driver fills in
            // the text and confirms. It sets no client, so the client can only come from the
            // filter.
            b.btnIncluir->click();
            vistos << Chaves(m, "CdHistorico");
        };
        m_roteiros[QStringLiteral("TCadHistoricoClientes")] = [&](QDialog &d) {
            auto &c = static_cast<TCadHistoricoClientes &>(d);
            QTest::keyClicks(c.mmHistorico, QStringLiteral("nova"));
            c.btnOK->click();
        };
        // The value 0 opens the browse without a client filter.
        Roda([] { return JanelasMenu::Abre(QStringLiteral("TBrwHistoricoClientes"), nullptr, {0}); });
        // Sorted by date, and by the larger key first where dates are equal: 9 (31/03 15:00) comes
        // before 12 (31/03 00:00), 6 before 5 on 05/03, and 4, 2, 1 on 01/02.
        QCOMPARE(vistos.value(0), (QList<int>{9, 12, 10, 11, 6, 5, 7, 3, 4, 2, 1, 8}));
        // The six entries with a return date, whatever their kind. Entries 8 and 11 are of kind 2
        // but have no return date, so they stay out.
        QCOMPARE(vistos.value(1), (QList<int>{6, 5, 3, 4, 2, 1}));
        // The entries of kind 1.
        QCOMPARE(vistos.value(2), (QList<int>{9, 12, 3, 2}));
        QCOMPARE(nomeDesconhecido, QStringLiteral("[Todos]"));
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Cliente não cadastrado(a) !"));
        QCOMPARE(vistos.value(3), vistos.value(0));
        QCOMPARE(vistos.value(4), (QList<int>{12, 11, 4}));
        // The three entries of client 12 plus the new one.
        QCOMPARE(vistos.value(5).size(), 4);
        // The new key is not assumed but read from the top of the list.
        const int nova = vistos.value(5).value(0);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdCliente FROM HistoricoClientes WHERE CdHistorico = :c"),
                            {{QStringLiteral("c"), nova}})
                     .toInt(),
                 12);
        // Puts the sample rows back as they were for the report tests.
        Executa(QStringLiteral("DELETE FROM HistoricoClientes WHERE CdHistorico = :c"), {{QStringLiteral("c"), nova}});
    }

    void relatorio_data()
    {
        // Mode 0 selects by return date and mode 1 by the entries in the period. A city or region
        // of 0, or an empty state, means no filter.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("cidade");
        QTest::addColumn<int>("regiao");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QList<int>>("clientes");
        // The latest return date decides (B's later one is outside);
        // inactive clients and clients without city never appear.
        QTest::newRow("agendados") << 0 << 0 << 0 << "" << QList<int>{10, 12};
        // A lower-case state must match as well. Client 11 is in the same state, but its latest
        // return date is 10/04, so only client 10 is left.
        QTest::newRow("agendados SC") << 0 << 0 << 0 << "sc" << QList<int>{10};
        QTest::newRow("agendados cidade") << 0 << 12 << 0 << "" << QList<int>{12};
        QTest::newRow("agendados região") << 0 << 0 << 1 << "" << QList<int>{12};
        // Kind 2 alone brings no one; the last day counts from midnight;
        // an entry without text brings no one.
        QTest::newRow("histórico") << 1 << 0 << 0 << "" << QList<int>{10, 12};
        // Client 11 has two entries in March and neither counts: entry 9 is at 15:00 on the last
        // day, past the midnight at which the period ends, and entry 10 has no text. Client 12
        // gets into the row above through entry 12, which is exactly at that midnight.
        QTest::newRow("histórico Joinville") << 1 << 7 << 0 << "" << QList<int>{};
        // The quote and the SQL words are compared as a plain state code, which matches no client.
        QTest::newRow("injeção na UF") << 0 << 0 << 0 << "' OR 1=1 --" << QList<int>{};
    }
    void relatorio()
    {
        QFETCH(int, modo);
        QFETCH(int, cidade);
        QFETCH(int, regiao);
        QFETCH(QString, uf);
        QFETCH(QList<int>, clientes);
        TRelVisitasContatos rel;
        const bool ok = rel.MontaDados(modo, QDate(2026, 3, 1), QDate(2026, 3, 31), cidade, regiao, uf);
        // MontaDados must return false exactly when no client is selected.
        QCOMPARE(ok, !clientes.isEmpty());
        if (ok) {
            QCOMPARE(Clientes(rel.qClientes), clientes);
        } else {
            // Comparing the whole list also shows that the message is given only once.
            QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
        }
    }

    // The client line's columns.
    void colunas()
    {
        TRelVisitasContatos rel;
        QVERIFY(rel.MontaDados(0, QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 0, QString()));
        // TextoColuna reads the row the query stands on, so the query is placed on client 10 here
        // and moved to client 12 further down.
        rel.qClientes.First();
        QCOMPARE(rel.TextoColuna(QStringLiteral("Cliente")), QStringLiteral("CLIENTE A [10]"));
        QCOMPARE(rel.TextoColuna(QStringLiteral("Cidade/UF")), QStringLiteral("BLUMENAU/SC"));
        QCOMPARE(rel.TextoColuna(QStringLiteral("Pessoa Contato")), QStringLiteral("JOAO"));
        // The return date has a time, so the time is shown; client 12's is at midnight and shows
        // the date alone.
        QCOMPARE(rel.TextoColuna(QStringLiteral("Agenda")), QStringLiteral("10/03/26 10:00"));
        QCOMPARE(rel.TextoColuna(QStringLiteral("CNPJ/CPF")), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(rel.TextoColuna(QStringLiteral("Insc.Est.")), QStringLiteral("250000000"));
        // The row stores 33221100 without an area code; the column puts it in front.
        QCOMPARE(rel.TextoColuna(QStringLiteral("Telefone")), QStringLiteral("(47)33221100"));
        QCOMPARE(rel.TextoColuna(QStringLiteral("Fax")), QString());
        rel.qClientes.Next();
        QCOMPARE(rel.TextoColuna(QStringLiteral("Agenda")), QStringLiteral("20/03/26"));
        QCOMPARE(rel.TextoColuna(QStringLiteral("Pessoa Contato")), QString());
        // This client has neither number stored, and the column must then be empty rather than
        // show a bare mask.
        QCOMPARE(rel.TextoColuna(QStringLiteral("CNPJ/CPF")), QString());
        QCOMPARE(rel.TextoColuna(QStringLiteral("Insc.Est.")), QStringLiteral("777"));
    }

    // Printed from the filter dialog: the history mode lists each selected
    // client's texts, also those outside the period and of kind 2; the
    // filter lines head the page.
    void impressao()
    {
        QString texto;
        m_roteiros[QStringLiteral("TSelFiltroContatos")] = [&](QDialog &d) {
            auto &s = static_cast<TSelFiltroContatos &>(d);
            // Sets the period explicitly, so the result does not depend on the dates the dialog
            // opens with.
            s.edtDtInicial->SetDate(QDate(2026, 3, 1));
            s.edtDtFinal->SetDate(QDate(2026, 3, 31));
            s.edtEstado->setFocus();
            // Typed in lower case; the filter line on the page must show it as RS.
            QTest::keyClicks(s.edtEstado, QStringLiteral("rs"));
            QTest::keyClick(s.edtEstado, Qt::Key_Return);
            // Clicks the print button, sends the output to a PDF in the temporary folder and
            // returns its text for the checks below.
            texto = TextoDaImpressao([&] { s.btnImprimir->click(); }, m_pasta.filePath(QStringLiteral("h.pdf")));
            s.btnFechar->click();
        };
        // The value 1 opens the dialog for the history report, which the title checked below
        // confirms.
        Roda([] { return JanelasMenu::Abre(QStringLiteral("TSelFiltroContatos"), nullptr, {1}); });
        for (const char *t : {"Relatório Histórico de Clientes", "Período: 01/03/2026 até 31/03/2026", "Estado: RS",
                              "CLIENTE C [12]", "PORTO ALEGRE/RS", "agenda C", "C meia-noite", "retorno C"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        // Client A has an entry in the period but is in SC, so only the state filter keeps it off
        // the page.
        QVERIFY(!texto.contains(QStringLiteral("CLIENTE A")));
        QVERIFY(m_mensagens.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Comes before the application and the test object, and so outlives both.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestHistoricoClientes t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_HistoricoClientes.moc"
