// The upgrade window, driven offscreen.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "schema/UScriptExecutor.h"
#include "data/Sql.h"
#include "schema/UAjustaTabelas.h"
#include "schema/Upgrade.h"
#include "support/BancoTeste.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Drives the upgrade window against test databases, checking how it runs the upgrade, opens the
// script executor, reindexes tables, waits for a concurrent run and refuses the other database
// choice. Each test builds its own TBancoTeste under a distinct name, then the window, then
// triggers a button or its slot and reads back widgets, recorded messages and the database.
// Message boxes never need a user: init() installs a handler that files texts into two lists and
// answers with m_resposta, and cleanup() removes it.
class TestUAjustaTabelas : public QObject {
    Q_OBJECT
    QStringList m_mensagens;
    QStringList m_perguntas;
    bool m_resposta = true;

private slots:
    void init()
    {
        m_mensagens.clear();
        m_perguntas.clear();
        // The handler reads m_resposta at the moment it is called, so a test can change the answer
        // between two clicks without reinstalling it. Questions go to their own list, which is why
        // tests can expect exactly one entry in m_mensagens even when a confirmation came first.
        DefineRoteiroMensagens([this](TTipoMensagem tipo, const QString &texto) {
            (tipo == TTipoMensagem::Pergunta ? m_perguntas : m_mensagens) << texto;
            return m_resposta;
        });
    }
    void cleanup() { DefineRoteiroMensagens(nullptr); }

    void janelaExecutaOUpgrade()
    {
        TBancoTeste banco(QStringLiteral("janela_upgrade"));
        TAjustaTabelas janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(janela.windowTitle(), QStringLiteral("Upgrade da Base de Dados"));
        QCOMPARE(janela.size(), QSize(641, 383));
        QCOMPARE(janela.cbBancoDados->count(), 2);
        QCOMPARE(janela.cbBancoDados->currentText(), QStringLiteral("PostgreSQL"));
        QCOMPARE(janela.btnExecutar->text(), QStringLiteral("Passo #1 - Executar (novos campos)"));
        QCOMPARE(janela.BitBtn2->text(), QStringLiteral("&Sair"));
        const QStringList memo = janela.Memo1->toPlainText().split('\n');
        QCOMPARE(memo.first(), QStringLiteral("Este procedimento é utilizado para:"));
        QCOMPARE(memo.last(), QStringLiteral("Saia do sistema e entre novamente."));
        QCOMPARE(memo.size(), 13);

        int maiorDuranteORun = 0;
        // Samples the bar while the click below is still being processed. A failed QVERIFY in here
        // leaves only the lambda, but still marks the test as failed.
        QObject::connect(janela.ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
            maiorDuranteORun = std::max(maiorDuranteORun, v);
            // Buttons stay locked while it runs.
            QVERIFY(!janela.BitBtn2->isEnabled());
        });
        QTest::mouseClick(janela.btnExecutar, Qt::LeftButton);
        QCOMPARE(janela.ProgressBar1->maximum(), 202);
        QCOMPARE(janela.ProgressBar1->value(), 202);
        QCOMPARE(maiorDuranteORun, 202);
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens[0].startsWith(QStringLiteral("Alterações Concluídas.\nIMPORTANTE: Para que as alterações "
                                                          "surtam efeito, \nvocê deve sair do sistema e entrar novamente.")),
                 qPrintable(m_mensagens[0]));
        QVERIFY(janela.BitBtn2->isEnabled());
        // Reads the version back from the database, so the run must have stored its result and not
        // just filled the bar.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsVersaoBase FROM Config")).toString(), QStringLiteral("05.09.2016"));
    }

    void passo2AbreOExecutorComOsScriptsDoSistema()
    {
        TBancoTeste banco(QStringLiteral("janela_passo2"));
        banco.AplicaUpgrade();
        TAjustaTabelas janela;
        QString titulo, script;
        bool botoesTravados = false;
        // Runs while btnScript->click() is still on the stack, which keeps the captured locals
        // alive and lets it observe the window's state with the dialog open. If the dialog is not
        // a TScriptExecutor, script stays empty and the later check on it fails.
        DefineRoteiroJanelas([&](QDialog &aberta) {
            titulo = aberta.windowTitle();
            auto *executor = qobject_cast<TScriptExecutor *>(&aberta);
            if (executor) {
                script = executor->MemoScript->toPlainText();
                executor->btnExecutar->click();
            }
            // Here the exit button must stay enabled, unlike during the upgrade, where it is
            // locked.
            botoesTravados = !janela.btnExecutar->isEnabled() && janela.BitBtn2->isEnabled();
            return int(QDialog::Accepted);
        });
        janela.btnScript->click();
        // Removed before the checks, because a failing QCOMPARE returns at once and would leave a
        // handler holding references to dead locals.
        DefineRoteiroJanelas(nullptr);
        QCOMPARE(titulo, QStringLiteral("Executor de Scripts SQL"));
        QVERIFY(script.contains(QStringLiteral("SPInsereLogAuditoria"), Qt::CaseInsensitive));
        QVERIFY(botoesTravados);
        QVERIFY(janela.btnExecutar->isEnabled());
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens[0].contains(QStringLiteral(", 0 com falha.")), qPrintable(m_mensagens[0]));
    }

    void reindexaComConfirmacao()
    {
        TBancoTeste banco(QStringLiteral("janela_reindexa"));
        banco.AplicaUpgrade();
        TAjustaTabelas janela;
        m_resposta = false;
        janela.btnReindexar->click();
        QCOMPARE(m_perguntas.size(), 1);
        QVERIFY(m_perguntas[0].startsWith(QStringLiteral("Deseja realmente executar esta operação ?")));
        QVERIFY(m_mensagens.isEmpty());
        m_resposta = true;
        janela.btnReindexar->click();
        // Comparing the whole list also proves that the refused first click added no message.
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Reindexação Concluída!")});
        const QString memo = janela.Memo1->toPlainText();
        QVERIFY2(memo.contains(QStringLiteral("config: ok")) && memo.contains(QStringLiteral("telas: ok")), qPrintable(memo));
        // The phrase is expected although the run succeeded, so its presence in the memo does not
        // by itself mean a table failed.
        QVERIFY(memo.contains(QStringLiteral("com falha")));
        QCOMPARE(janela.ProgressBar1->value(), janela.ProgressBar1->maximum());
        QVERIFY(janela.btnExecutar->isEnabled());
    }

    void reindexacaoComFalhaMostraAsFalhas()
    {
        TBancoTeste banco(QStringLiteral("janela_reindexa_falha"));
        // An index over a function that fails while the session says so: its
        // rebuild fails, the other table's works.
        Executa(QStringLiteral("CREATE FUNCTION fn_quebra(v integer) RETURNS integer IMMUTABLE LANGUAGE plpgsql AS $$ "
                               "BEGIN IF current_setting('teste.quebra', true) = 'sim' THEN "
                               "RAISE EXCEPTION 'índice quebrado'; END IF; RETURN v; END $$"));
        Executa(QStringLiteral("CREATE TABLE Quebrada (Cd INTEGER PRIMARY KEY)"));
        // The row matters: with an empty table, rebuilding the index would never call fn_quebra
        // and nothing would fail.
        Executa(QStringLiteral("INSERT INTO Quebrada VALUES (1)"));
        Executa(QStringLiteral("CREATE INDEX iQuebrada ON Quebrada (fn_quebra(Cd))"));
        Executa(QStringLiteral("CREATE TABLE Sadia (Cd INTEGER PRIMARY KEY)"));
        // Must come after CREATE INDEX, which already calls the function for the existing row.
        // Until then current_setting(..., true) yields NULL and the function just returns v. SET
        // lasts for the session, so the failure shows only on the connection that received it.
        Executa(QStringLiteral("SET teste.quebra = 'sim'"));
        TAjustaTabelas janela(nullptr, &banco.Conexao());
        janela.btnReindexar->click();
        QCOMPARE(m_mensagens.size(), 1);
        // PostgreSQL folds unquoted names to lower case, so Quebrada is reported as quebrada.
        QVERIFY2(m_mensagens[0].startsWith(QStringLiteral("A reindexação terminou com falhas:\nquebrada: ")), qPrintable(m_mensagens[0]));
        QVERIFY(m_mensagens[0].contains(QStringLiteral("índice quebrado")));
        QVERIFY(!m_mensagens[0].contains(QStringLiteral("sadia")));
        QVERIFY(janela.Memo1->toPlainText().contains(QStringLiteral("sadia: ok")));
        QVERIFY(janela.btnReindexar->isEnabled());
    }

    void esperaOUpgradeDeOutraEstacao()
    {
        TBancoTeste banco(QStringLiteral("janela_espera"));
        // Another workstation's run holds the upgrade's lock; it ends a moment later.
        TConexao outra(QStringLiteral("outra_estacao"), TConexao::TPapel::Auxiliar);
        outra.DefineGancho(banco.Conexao().GanchoConexao());
        const TParametros trava{{QStringLiteral("a"), TUpgrade::ClasseTrava}, {QStringLiteral("b"), TUpgrade::ObjetoTrava}};
        // An advisory lock belongs to the session that took it, so the unlock below must also go
        // through outra.
        Executa(QStringLiteral("SELECT pg_advisory_lock(:a, :b)"), trava, &outra);
        TAjustaTabelas janela(nullptr, &banco.Conexao());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        bool avisoNaTela = false;
        // Fires inside btnExecutarClick(), which therefore has to keep processing events while it
        // waits. The notice is sampled before the unlock, since afterwards the upgrade goes on and
        // may replace it.
        QTimer::singleShot(800, [&] {
            avisoNaTela = janela.Memo1->toPlainText().contains(TUpgrade::MsgOutraExecucao) && !janela.BitBtn2->isEnabled();
            Executa(QStringLiteral("SELECT pg_advisory_unlock(:a, :b)"), trava, &outra);
        });
        janela.btnExecutarClick();
        QVERIFY(avisoNaTela);
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens[0].startsWith(QStringLiteral("Alterações Concluídas.")), qPrintable(m_mensagens[0]));
        QCOMPARE(janela.ProgressBar1->value(), 202);
    }

    void avisaOutrasSessoesERecusaSqlServer()
    {
        TBancoTeste banco(QStringLiteral("janela_sessoes"));
        TConexao outra(QStringLiteral("outra_estacao"));
        const TParametrosConexao p = banco.Parametros();
        outra.DefineGancho([p] { return p; });
        // Opens the second session, the 1 that the question must count.
        outra.Banco();

        TAjustaTabelas janela(nullptr, &banco.Conexao());
        m_resposta = false;
        janela.btnExecutarClick();
        // Restored before the checks, since init() does not reset it and a failed check returns
        // early.
        m_resposta = true;
        QCOMPARE(m_perguntas.size(), 1);
        QVERIFY(m_perguntas[0].startsWith(QStringLiteral("Há 1 outra(s) sessão(ões) conectada(s)")));
        QVERIFY(m_mensagens.isEmpty());
        // An untouched QProgressBar reports -1, one below its minimum, so both -1 and 0 mean no
        // progress.
        QVERIFY(janela.ProgressBar1->value() <= 0);
        // to_regclass gives NULL for a table that does not exist, which converts to false: the
        // refused run created nothing.
        QVERIFY(!ValorUnico(QStringLiteral("SELECT to_regclass('config')"), {}, &banco.Conexao()).toBool());

        janela.cbBancoDados->setCurrentIndex(0);
        janela.btnExecutarClick();
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Esta versão do sistema trabalha somente com PostgreSQL.")});
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestUAjustaTabelas)
#include "tst_UAjustaTabelas.moc"
