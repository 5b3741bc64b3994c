// The audit viewer on a real server: the lists, the period bounds, the
// case-insensitive login and table, the key compared as typed, and the grid
// as the clerk gets it through the menu entry.

#include "UMensagens.h"
#include "admin/UConAuditoria.h"
#include "admin/URegistraAdministracao.h"
#include "data/Sql.h"
#include "shell/UJanelasMenu.h"
#include "support/BancoTeste.h"
#include "support/RoteiroJanelas.h"
#include "widgets/UDateEdt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The tests share one database, created in initTestCase, so each of them empties LogAuditoria
// before it looks at the window or inserts rows of its own. The helpers read the grid through its
// model, as text, so what is compared is what the model gives for display.
class TestAuditoria : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // The period around which filtros lays its rows. filtros_data spells out the same two dates
    // for itself, so a change here must be made there too.
    QDate m_ini, m_fim;

    // The code is given by the caller instead of being left to the database, which lets a test
    // name the rows it expects by their numbers.
    void Insere(int cd, const QDateTime &dt, const QString &tabela, const QString &chave, const QString &usuario,
                const QString &op, const QString &ds)
    {
        Executa(u"INSERT INTO LogAuditoria (CdAuditoria, DtAuditoria, DsTabela, DsChave, DsUsuario, InOperacao, DsAuditoria)"
                " VALUES (:c, :d, :t, :k, :u, :o, :a)"_s,
                {{u"c"_s, cd}, {u"d"_s, dt}, {u"t"_s, tabela}, {u"k"_s, chave}, {u"u"_s, usuario}, {u"o"_s, op},
                 {u"a"_s, ds}},
                &m_banco->Conexao());
    }
    static QStringList Itens(QComboBox *cb)
    {
        QStringList l;
        for (int i = 0; i < cb->count(); ++i)
            l << cb->itemText(i);
        return l;
    }
    // The grid's rows once its count, which follows the first page, is in.
    static int Linhas(TConAuditoria &j)
    {
        j.mdAuditoria->ContaAgora();
        return j.mdAuditoria->rowCount();
    }
    static QString Celula(TConAuditoria &j, int r, int c)
    {
        return j.mdAuditoria->data(j.mdAuditoria->index(r, c)).toString();
    }
    // Codes in grid order, so comparing this list checks the sorting together with the filter.
    static QStringList Codigos(TConAuditoria &j)
    {
        QStringList l;
        for (int r = 0; r < Linhas(j); ++r)
            l << Celula(j, r, 0);
        return l;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(u"auditoria"_s);
        m_banco->AplicaUpgrade();
        // Any message is answered with true at once, so none of them waits for a person.
        DefineRoteiroMensagens([](TTipoMensagem, const QString &) { return true; });
        m_ini = QDate(2026, 3, 1);
        m_fim = QDate(2026, 3, 31);
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens(nullptr);
        m_banco.reset();
    }

    void tabelaVazia()
    {
        Executa(u"DELETE FROM LogAuditoria"_s, {}, &m_banco->Conexao());
        TConAuditoria j;
        j.Prepara();
        QCOMPARE(Itens(j.cbUsuario), QStringList{u"[Todos]"_s});
        QCOMPARE(Itens(j.cbTabela), QStringList{u"[Todas]"_s});
        QCOMPARE(j.edtDtInicial->GetDate(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
        // The day after the final date must be a first of the month, which holds just for a
        // month's last day: 31 March plus one day is 1 April. No table of month lengths is needed.
        QCOMPARE(j.edtDtFinal->GetDate().addDays(1).day(), 1);
        // The grid is empty before the first search, and a search that finds nothing must leave it
        // so.
        QCOMPARE(Linhas(j), 0);
        j.Pesquisar();
        QCOMPARE(Linhas(j), 0);
    }

    void filtros_data()
    {
        QTest::addColumn<QDate>("ini");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QStringList>("codigos");
        const QDate i(2026, 3, 1), f(2026, 3, 31);
        // Expected in order of date, not of code: row 2 at 00:00 on the 1st, 3 on the 4th, 4 on
        // the 5th, 6 on the 6th and 5 at 23:59:59 on the 31st. Hence 6 stands before 5.
        QTest::newRow("mês inteiro, limites incluídos") << i << f << u"[Todos]"_s << u"[Todas]"_s << QString()
                                                        << QStringList{u"2"_s, u"3"_s, u"4"_s, u"6"_s, u"5"_s};
        // A period the wrong way round finds nothing; the dates are not swapped.
        QTest::newRow("primeira data depois da última") << f << i << u"[Todos]"_s << u"[Todas]"_s << QString() << QStringList{};
        QTest::newRow("usuário em minúsculas listado com iniciais") << i << f << u"Maria Souza"_s << u"[Todas]"_s << QString()
                                                                   << QStringList{u"3"_s, u"5"_s};
        QTest::newRow("tabela sem distinção de caixa") << i << f << u"[Todos]"_s << u"Clientes"_s << QString()
                                                       << QStringList{u"2"_s, u"3"_s, u"6"_s};
        // Row 6 holds the key with a leading blank and must stay out, while rows 1 and 7 hold "10"
        // but lie outside the period.
        QTest::newRow("chave exata") << i << f << u"[Todos]"_s << u"[Todas]"_s << u"10"_s << QStringList{u"2"_s};
        QTest::newRow("chave com brancos comparada como digitada") << i << f << u"[Todos]"_s << u"[Todas]"_s << u" 10"_s
                                                                  << QStringList{u"6"_s};
        QTest::newRow("usuário e tabela") << i << f << u"Maria Souza"_s << u"Clientes"_s << QString() << QStringList{u"3"_s};
    }
    void filtros()
    {
        QFETCH(QDate, ini);
        QFETCH(QDate, fim);
        QFETCH(QString, usuario);
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        QFETCH(QStringList, codigos);
        Executa(u"DELETE FROM LogAuditoria"_s, {}, &m_banco->Conexao());
        // One second before the period starts. Row 7 is its counterpart at 00:00 on the day after
        // the end, so the two catch a bound that is off by even a second or a day.
        Insere(1, QDateTime(m_ini.addDays(-1), QTime(23, 59, 59)), u"Clientes"_s, u"10"_s, u"joao"_s, u"A"_s, u"fora"_s);
        Insere(2, QDateTime(m_ini, QTime(0, 0)), u"Clientes"_s, u"10"_s, u"joao"_s, u"I"_s, u"primeiro"_s);
        Insere(3, QDateTime(m_ini.addDays(3), QTime(10, 0)), u"CLIENTES"_s, u"11"_s, u"maria souza"_s, u"A"_s, u"x"_s);
        Insere(4, QDateTime(m_ini.addDays(4), QTime(10, 0)), u"ApoProdutosOP"_s, u"12"_s, u"joao"_s, u"E"_s, u"y"_s);
        Insere(5, QDateTime(m_fim, QTime(23, 59, 59)), u"Produtos"_s, u"13"_s, u"MARIA SOUZA"_s, u"A"_s, u"ultimo"_s);
        Insere(6, QDateTime(m_ini.addDays(5), QTime(9, 0)), u"clientes"_s, u" 10"_s, u"joao"_s, u"A"_s, u"z"_s);
        Insere(7, QDateTime(m_fim.addDays(1), QTime(0, 0)), u"Clientes"_s, u"10"_s, u"joao"_s, u"A"_s, u"fora"_s);
        TConAuditoria j;
        // Prepara fills the two lists, so it runs after the rows are in and before a user or a
        // table is chosen from them.
        j.Prepara();
        // Names differing only in case show once, in proper case.
        QCOMPARE(Itens(j.cbUsuario), (QStringList{u"[Todos]"_s, u"Joao"_s, u"Maria Souza"_s}));
        // Proper case lowers the letters inside a word as well: "ApoProdutosOP" is listed as
        // "Apoprodutosop". The three spellings of "Clientes" give one item.
        QCOMPARE(Itens(j.cbTabela),
                 (QStringList{u"[Todas]"_s, u"Apoprodutosop"_s, u"Clientes"_s, u"Produtos"_s}));
        j.edtDtInicial->SetDate(ini);
        j.edtDtFinal->SetDate(fim);
        j.cbUsuario->setCurrentText(usuario);
        j.cbTabela->setCurrentText(tabela);
        j.edtChave->setText(chave);
        j.Pesquisar();
        QCOMPARE(Codigos(j), codigos);
    }

    // Through the menu entry: the grid's columns as shown, a search run by the button.
    void pelaJanela()
    {
        Executa(u"DELETE FROM LogAuditoria"_s, {}, &m_banco->Conexao());
        const QDate hoje = QDate::currentDate();
        // 300 characters of text, more than the 255 the grid shows of it.
        Insere(1, QDateTime(hoje, QTime(8, 5, 30)), u"ApoProdutosOP"_s, u"1234567"_s, u"ana"_s, u"EXCL"_s,
               QString(300, u'x'));
        Insere(2, QDateTime(hoje, QTime(9, 0)), u"OrdensProducao"_s, u"9"_s, u"ana"_s, u"I"_s, u"ok"_s);
        RegistraAdministracao();
        QStringList linha1, porChave;
        // Starts at -1, a count no grid can give, so the comparison below fails if the search was
        // never reached.
        int linhas = -1;
        ComRoteiro([] { return JanelasMenu::Abre(u"TConAuditoria"_s, nullptr); },
                   [&](QDialog &d) {
                       auto &j = static_cast<TConAuditoria &>(d);
                       if (Linhas(j) != 0)
                           return 0;  // the grid stays empty until the first search
                       QTest::mouseClick(j.btnPesquisar, Qt::LeftButton);
                       linhas = Linhas(j);
                       for (int c = 0; linhas > 0 && c < 7; ++c)
                           linha1 << Celula(j, 0, c);
                       // Leaving "Chave" after typing a key searches again.
                       j.edtChave->setFocus();
                       QTest::keyClicks(j.edtChave, u"9"_s);
                       // Tab takes the keyboard out of the field, and that alone must run the
                       // search; the button is not pressed a second time.
                       QTest::keyClick(j.edtChave, Qt::Key_Tab);
                       for (int r = 0; r < Linhas(j); ++r)
                           porChave << Celula(j, r, 0);
                       if (const QByteArray destino = qgetenv("KORVANE_CAPTURA"); !destino.isEmpty())
                           d.grab().save(QString::fromLocal8Bit(destino));
                       d.reject();
                       return 0;
                   });
        QCOMPARE(linhas, 2);
        // The earlier row comes first, its time shown without the 30 seconds. The table appears
        // under its readable name, unlike in the filter list, and the user as stored.
        QCOMPARE(linha1.mid(0, 6), (QStringList{u"1"_s, hoje.toString(u"dd/MM/yy"_s) + u" 08:05"_s,
                                                u"Apontamento da Producao"_s, u"1234567"_s, u"ana"_s, u"EXCL"_s}));
        QCOMPARE(linha1.at(6).size(), 255);
        QCOMPARE(porChave, QStringList{u"2"_s});
        QCOMPARE(TConAuditoria::NomeTabela(u"OrdensProducao"_s), u"Ordem de Producao"_s);
    }
};

QTEST_MAIN(TestAuditoria)
#include "tst_Auditoria.moc"
