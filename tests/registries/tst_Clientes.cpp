// The client registry offscreen: the data module's defaults and save rules,
// the list (filters, search, order, the agent tie of the session's user), the
// deletion procedure, the client form (page change, OK with audit and limit
// history, duplicate documents, state registration, deletion) and the browse
// as a picker.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "dialogs/UBrwExclusao.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "orders/UPropostas.h"
#include "products/UCadastrosPrecos.h"
#include "registries/UBrwClientes.h"
#include "registries/UCadastrosGerais.h"
#include "registries/UCadClientes.h"
#include "registries/UCadastrosClientes.h"
#include "registries/UDamClientes.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "CasosInscricao.h"
#include "EntradaCaixa.h"
#include "support/ReceptorUrl.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

namespace {
// Returns the single value a query yields as a QVariant, so a test can tell SQL NULL from 0 or
// from an empty text with isNull(). RegrasGravacao and CodigoNaoCadastrado depend on that
// difference.
QVariant Valor(const QString &sql, const TParametros &p = {})
{
    return ValorUnico(sql, p);
}
// The same read turned into an int. NULL and text that is not a number both come out as 0, so use
// Valor when a test must prove that a column is null.
int Conta(const QString &sql, const TParametros &p = {})
{
    return ValorUnico(sql, p).toInt();
}
} // namespace

// QTest runs initTestCase once, then init, one slot and cleanup for each data row, then
// cleanupTestCase. The slots share one database session, one login object and two global scripts:
// the message script set in initTestCase answers message boxes for the whole run, while the window
// script is set by each test that opens windows and is taken away before that test returns. A
// window opened with Executa, Incluir or Alterar blocks its caller, so all typing and clicking
// happens inside the window script, and results leave it through captured locals that are checked
// afterwards.
class TestClientes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Points into m_sessao and does not own the login. It is valid from initTestCase until
    // cleanupTestCase resets the session. Tests change its fields directly, and init puts back
    // CdRepresentante and InContraSenha.
    TLogin *m_login = nullptr;
    // Texts of the message boxes shown since init, in order. An empty list is how a test proves
    // that the form raised no warning.
    QStringList m_mensagens;
    // The answer the message script gives to whatever is asked: true accepts, false declines. A
    // test may switch it half way, as CnpjDuplicado does between leaving the field and pressing
    // OK.
    bool m_resposta = true;

    // Shows the window `abre` opens, runs `roteiro` on it and returns the
    // window's result. Other windows it opens (dialogs) are closed at once.
    int Dirige(const std::function<int()> &abre, const std::function<void(QDialog &)> &roteiro)
    {
        // The script is called again, nested, when `roteiro` makes the form open another window.
        // The flag is cleared before `roteiro` runs, so those inner calls take the Rejected branch
        // and do not start the same steps again on the wrong dialog.
        bool primeira = true;
        DefineRoteiroJanelas([&](QDialog &d) {
            if (!primeira)
                return int(QDialog::Rejected);
            primeira = false;
            // A widget receives the keyboard focus only in the active window. Without this and the
            // event loop turn after it, setFocus, Tab and focusWidget() in the scripts could not
            // be relied on.
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            roteiro(d);
            // Hands back whatever result the clicks in `roteiro` left on the dialog. A dialog that
            // accepted nothing still holds 0, which is Rejected.
            return d.result();
        });
        const int r = abre();
        // The script captures `primeira` and `roteiro` by reference and both end with this call,
        // so it must be removed before returning.
        DefineRoteiroJanelas({});
        return r;
    }
    // Types into a control found by its object name, as a clerk would: focus, select all, keys,
    // Tab. The control must be a line edit and its page must be the one showing, because a hidden
    // widget does not take the focus; OkAuditoriaLimite turns to the limit page first for this
    // reason. QVERIFY2 returns from this helper only, not from the test that called it.
    static void Digita(TCadPadrao &c, const QString &campo, const QString &texto)
    {
        QWidget *w = c.findChild<QWidget *>(campo);
        QVERIFY2(w, qPrintable(campo));
        w->setFocus();
        auto *e = qobject_cast<QLineEdit *>(w);
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        e->selectAll();
        QTest::keyClicks(w, texto);
        // Tab moves the focus away, and that is what runs the checks made on leaving a field, such
        // as the duplicate CNPJ warning. Text typed without it would not have met those checks
        // yet.
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // Gives the client data module and sets the global DMClientes, which several tests then use
    // directly. Form tests call it before building a TCadClientes, since they choose the client to
    // open through CdClienteAtual on this module.
    TDMClientes &Modulo() { return *ModuloCadastro(DMClientes, nullptr); }
    // Inserts an active client (InStatus 1, InTipo 0) whose legal and trade names are both `nome`.
    // `extra` lists more columns and `valores` their SQL literals, which go into the statement as
    // text, so they must match in number and be quoted already. For example, "CdCidade,
    // CdCidadeEntrega" with "700, 701" makes the values (:c, :n, :n, 1, 0, 700, 701).
    int Insere(int cd, const QString &nome, const QString &extra = QString(), const QString &valores = QString())
    {
        // Both pieces are given to one arg() call, which replaces them in a single pass, so a
        // percent sign inside the first is not taken for the second's place marker.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo%1) "
                               "VALUES (:c, :n, :n, 1, 0%2)")
                    .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                         valores.isEmpty() ? QString() : QStringLiteral(", ") + valores),
                {{QStringLiteral("c"), cd}, {QStringLiteral("n"), nome}});
        return cd;
    }

    // Runs `corpo` as a users'-group role whose profile (key `usuario`, the
    // name in capitals when `maiusculas`) is tied to `representante` (null:
    // untied); the role and its profile go afterwards.
    void ComoUsuario(int usuario, const QVariant &representante, bool maiusculas, const std::function<void()> &corpo)
    {
        // Roles belong to the whole PostgreSQL server, not to one database, so the process id
        // keeps two runs on the same server from sharing a name. User 77 in process 1234 becomes
        // kusu77_1234.
        const QString papel = QStringLiteral("kusu%1_%2").arg(usuario).arg(QCoreApplication::applicationPid());
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
        // Membership of the users' group gives the role that group's rights. NOLOGIN is enough
        // because nobody connects as this role; the open connection only takes on its identity.
        Executa(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE korvane_usuarios").arg(papel));
        Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = :c"), {{QStringLiteral("c"), usuario}});
        // A null QVariant carries no type the server could infer, so the cast makes the parameter
        // an integer in both the tied and the untied case.
        Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante) "
                               "VALUES (:c, :u, 0, CAST(:r AS INTEGER))"),
                {{QStringLiteral("c"), usuario},
                 {QStringLiteral("u"), maiusculas ? papel.toUpper() : papel},
                 {QStringLiteral("r"), representante}});
        // From here until the reset, each statement on this connection runs with the role's rights
        // and under its row security. Whatever needs the administrator must be done before this
        // line or after the reset.
        Executa(QStringLiteral("SET SESSION AUTHORIZATION %1").arg(papel));
        try {
            // Checks that fail inside `corpo` would return only from the lambda, so callers fill
            // locals in it and compare them once this method has returned.
            corpo();
        } catch (...) {
            // The connection is shared by the whole suite. If an exception left it as the limited
            // role, the deletions in the next init would run with that role's rights.
            Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
            throw;
        }
        // This has to come before the clean-up: the profile row is deleted with the
        // administrator's rights, and PostgreSQL refuses to drop the role that is the current
        // session user.
        Executa(QStringLiteral("RESET SESSION AUTHORIZATION"));
        Executa(QStringLiteral("DELETE FROM Usuarios WHERE CdUsuario = :c"), {{QStringLiteral("c"), usuario}});
        Executa(QStringLiteral("DROP ROLE %1").arg(papel));
    }

private slots:
    void initTestCase()
    {
        // The session comes first, because the login object and every statement after it depend on
        // it.
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("clientes"));
        m_login = m_sessao->Login.get();
        // The limit history texts name the user who made the change; OkAuditoriaLimite expects
        // "pelo usuário tester." in them.
        m_login->DsUsuario = QStringLiteral("tester");
        RegistraCadastrosClientes();
        // Takes the place of real message boxes, which would otherwise wait for a click. The
        // lambda uses this object's members, so cleanupTestCase removes it.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        // Agents 1 and 2 are shared by all the tests and init does not clear them. Tests that tie
        // a user to an agent, or filter by one, count on these keys.
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (1, 'Ana'), (2, 'Beto')"));
    }
    void cleanupTestCase()
    {
        // The script goes before the session, so that nothing shown during the teardown is
        // recorded through it. Resetting the session also ends the life of m_login.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    // Runs before each data row, not only once per test. It clears the tables whose rows the tests
    // count, but not the lookup tables such as Cidades, Categori, Bancos or ConfigComissao. For
    // that reason the tests insert lookup rows with ON CONFLICT or delete their own rows again.
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
        m_login->CdRepresentante = 0;
        m_login->InContraSenha = 0;
        // Rows that name a client or a person go before the row they name: Pdetails before
        // Pessoas, and Clientes after the tables that refer to it. At no step does a row point at
        // something already deleted.
        Executa(QStringLiteral("DELETE FROM Pedidos"));
        Executa(QStringLiteral("DELETE FROM HistoricoClientes"));
        Executa(QStringLiteral("DELETE FROM Pdetails"));
        Executa(QStringLiteral("DELETE FROM Pessoas"));
        Executa(QStringLiteral("DELETE FROM ClieAtiv"));
        Executa(QStringLiteral("DELETE FROM ClientesForneced"));
        Executa(QStringLiteral("DELETE FROM Clientes"));
        // Emptied so that the audit checks can count absolute numbers instead of differences.
        Executa(QStringLiteral("DELETE FROM LogAuditoria"));
    }
    // The module keeps filters and the current client between windows. Deleting it after each data
    // row gives the next one a fresh module, and deleting a null pointer does nothing when a test
    // left none.
    void cleanup() { delete DMClientes; }

    // ---- data module

    void Defaults_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<bool>("conferencia");
        QTest::newRow("cliente, sem vendedor") << 0 << 0 << false;
        QTest::newRow("prospect, vendedor 2, conferência") << 1 << 2 << true;
    }
    // A new row starts with the documented values; the user's agent only
    // when he is tied to one.
    void Defaults()
    {
        QFETCH(int, tipo);
        QFETCH(int, vendedor);
        QFETCH(bool, conferencia);
        m_login->CdRepresentante = vendedor;
        // A global parameter and not part of the module, so cleanup does not restore it; the end
        // of the test does.
        DMParametros->InUtilizaConferencia = conferencia;
        TDMClientes &dm = Modulo();
        dm.InTipoCliente = tipo;
        // No client has key 0, so the dataset opens without rows and the Append below shows only
        // what the module itself fills in.
        dm.AbreCliente(0);
        dm.TabClientes->Append();
        const auto f = [&](const char *c) { return dm.TabClientes->FieldByName(QString::fromLatin1(c)).Value(); };
        QCOMPARE(f("InTipoPessoa").toInt(), 1);
        QCOMPARE(f("InStatus").toInt(), 1);
        QCOMPARE(f("InTipo").toInt(), tipo);
        QCOMPARE(f("InConferencia").toInt(), conferencia ? 1 : 0);
        QCOMPARE(f("InPrioridade").toInt(), 0);
        // The client-since date is today at midnight, without a time of day.
        QCOMPARE(f("DtClienteDesde").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        // Without a tie the agent must be null, not 0: a stored 0 would name an agent that does
        // not exist.
        QCOMPARE(f("CdRepresentante").isNull(), vendedor == 0);
        if (vendedor)
            QCOMPARE(f("CdRepresentante").toInt(), vendedor);
        // The inclusion time is taken from the clock, so only its shape can be checked: it is kept
        // to the minute, with the seconds at zero.
        QCOMPARE(f("DtInclusao").toDateTime().time().second(), 0);
        QCOMPARE(f("InCreditoIcmsSuframa").toInt(), 0);
        QCOMPARE(f("InContribuinteIcms").toInt(), 2);
        // Drops the new row without posting it, so the case leaves nothing in the table.
        dm.TabClientes->Cancel();
        DMParametros->InUtilizaConferencia = false;
    }

    // Posting: the legal name is required; an empty trade name takes it; an
    // empty first bank is null; the key is drawn again at the post.
    void RegrasGravacao()
    {
        TDMClientes &dm = Modulo();
        dm.AbreCliente(0);
        dm.TabClientes->Append();
        // The table is empty, so the key offered on the new row is 1. It is only a proposal, as
        // the rest of the test shows.
        const int mostrada = dm.TabClientes->FieldByName(QStringLiteral("CdCliente")).AsInteger();
        QCOMPARE(mostrada, 1);
        try {
            // The post must throw before it reaches the database. The error carries the field's
            // name as well as the text, which lets a form put the focus on the right control.
            dm.TabClientes->Post();
            QFAIL("posted without a name");
        } catch (const EErroValidacao &e) {
            QCOMPARE(e.Campo(), QStringLiteral("DsCliente"));
            QCOMPARE(e.Mensagem(), QStringLiteral("Razão Social não informado(a) !"));
        }
        // After a refused post the row is still being inserted, so the user can complete it and
        // post again; the lines below do that with the same row.
        QCOMPARE(dm.TabClientes->State(), TEstadoDataSet::dsInsert);
        Insere(1, QStringLiteral("Outro"));  // another workstation takes the key shown
        dm.TabClientes->FieldByName(QStringLiteral("DsCliente")).SetValue(QStringLiteral("Mercado Bom Preço Ltda"));
        // A bank code made only of spaces counts as empty and must be stored as NULL.
        dm.TabClientes->FieldByName(QStringLiteral("CdBanco")).SetValue(QStringLiteral("   "));
        dm.TabClientes->Post();
        // Key 1 was shown, the other insert took it, and the post drew 2. CdClienteAtual must
        // follow the key really stored, because the forms open the client it names.
        QCOMPARE(dm.CdClienteAtual, 2);
        QCOMPARE(Valor(QStringLiteral("SELECT DsFantasia FROM Clientes WHERE CdCliente = 2")).toString(),
                 QStringLiteral("Mercado Bom Preço Ltda"));
        QVERIFY(Valor(QStringLiteral("SELECT CdBanco FROM Clientes WHERE CdCliente = 2")).isNull());
    }

    // The dialling text is the country code followed by the area code in brackets: 55 and 47 give
    // "55(47)". The brackets stay when the area code is missing, so a city without one gives "()".
    void Calculados_data()
    {
        QTest::addColumn<QString>("ddi");
        QTest::addColumn<QString>("ddd");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem DDI") << QString() << "47" << "(47)";
        QTest::newRow("DDI 55") << "55" << "47" << "55(47)";
        QTest::newRow("sem DDD") << QString() << QString() << "()";
    }
    // The main city's dialling text, state, region and country; the other
    // addresses' city and state.
    void Calculados()
    {
        QFETCH(QString, ddi);
        QFETCH(QString, ddd);
        QFETCH(QString, esperado);
        // Cities go before the region they name, and both are inserted again below, so each data
        // row starts with its own area code. The country and the state are updated in place
        // instead, since they may already exist.
        Executa(QStringLiteral("DELETE FROM Cidades WHERE CdCidade IN (700, 701)"));
        Executa(QStringLiteral("DELETE FROM Regioes WHERE CdRegiao = 70"));
        Executa(QStringLiteral("INSERT INTO Paises (CdPais, DsPais, DsDdi) VALUES (70, 'Brasil', :d) "
                               "ON CONFLICT (CdPais) DO UPDATE SET DsDdi = EXCLUDED.DsDdi"),
                {{QStringLiteral("d"), ddi.isEmpty() ? QVariant() : QVariant(ddi)}});
        Executa(QStringLiteral("INSERT INTO Estados (CdEstado, DsEstado, CdPais) VALUES ('ZQ', 'Teste', 70) "
                               "ON CONFLICT (CdEstado) DO UPDATE SET CdPais = 70"));
        Executa(QStringLiteral("INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (70, 'Vale')"));
        // City 701 has neither area code nor region. It serves only as the delivery city, so a
        // value taken from the wrong city would show in the comparisons.
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd, CdRegiao) VALUES "
                               "(700, 'Blumenau', 'ZQ', :d, 70), (701, 'Gaspar', 'ZQ', NULL, NULL)"),
                {{QStringLiteral("d"), ddd.isEmpty() ? QVariant() : QVariant(ddd)}});
        Insere(5, QStringLiteral("Loja"), QStringLiteral("CdCidade, CdCidadeEntrega"), QStringLiteral("700, 701"));
        TDMClientes &dm = Modulo();
        dm.AbreCliente(5);
        const auto f = [&](const char *c) { return dm.TabClientes->FieldByName(QString::fromLatin1(c)).AsString(); };
        QCOMPARE(f("DsDDD"), esperado);
        QCOMPARE(f("DsCidade"), QStringLiteral("Blumenau"));
        QCOMPARE(f("CdEstado"), QStringLiteral("ZQ"));
        QCOMPARE(f("DsRegiao"), QStringLiteral("Vale"));
        QCOMPARE(f("DsPais"), QStringLiteral("Brasil"));
        QCOMPARE(f("DsCidadeEntrega"), QStringLiteral("Gaspar"));
        // The client has no billing city, and the calculated field must be an empty text then.
        QCOMPARE(f("DsCidadeCobranca"), QString());
    }

    // History list texts: kinds 0..4 named, others empty; the first 100
    // characters without line breaks.
    void TextosHistorico()
    {
        // The index is the kind. Kinds 5 and 6 stand for numbers beyond the named ones and must
        // give an empty text, as must a null kind.
        const QStringList nomes = {"Visita", "Fone", "Agenda", "Financeiro", "Automático", "", ""};
        for (int i = 0; i < nomes.size(); ++i)
            QCOMPARE(TDMClientes::DescricaoTipoHistorico(i), nomes[i]);
        QCOMPARE(TDMClientes::DescricaoTipoHistorico(QVariant()), QString());
        // The two lines with their breaks take 8 + 2 + 10 + 2 = 22 characters, and 120 letters
        // follow.
        const QString texto = QStringLiteral("Linha um\r\nLinha dois\r\n") + QString(120, QLatin1Char('x'));
        const QString resumo = TDMClientes::ResumoHistorico(texto);
        // The cut comes before the breaks are removed. The first 100 characters hold the 22 above
        // and 78 letters; without the four break characters the summary is 96 long. Removing the
        // breaks first would leave 82 letters instead of 78.
        QCOMPARE(resumo, QStringLiteral("Linha umLinha dois") + QString(100 - 22, QLatin1Char('x')));
        QCOMPARE(TDMClientes::ResumoHistorico(QVariant()), QString());
    }

    // ---- the list

    // Status, kind, category and search (bound, wildcards literal) filter;
    // the order follows the asked column, an unknown one is refused.
    void Lista()
    {
        Executa(QStringLiteral("INSERT INTO Categori (CdCategoria, DsCategoria, InCategoria) VALUES (9, 'Ouro', 'C') "
                               "ON CONFLICT DO NOTHING"));
        // The trade names are out of key order on purpose: Alfa is 2, Beta 3 and Zeta 1. Sorting
        // by name therefore gives 2, 3, 1, which cannot be confused with sorting by key.
        Insere(1, QStringLiteral("Zeta Calçados"), QStringLiteral("CdCnpj, CdCategoria"), QStringLiteral("'12345678000195', 9"));
        Insere(2, QStringLiteral("Alfa 100% Modas"));
        Insere(3, QStringLiteral("Beta_Inativa"));
        Insere(4, QStringLiteral("Prospect Gama"));
        Executa(QStringLiteral("UPDATE Clientes SET InStatus = 0 WHERE CdCliente = 3"));
        Executa(QStringLiteral("UPDATE Clientes SET InTipo = 1 WHERE CdCliente = 4"));
        // Runs the list procedure and returns the keys in the order received, so each comparison
        // checks the filter and the sorting together. The agent is fixed at 0, meaning none asked
        // for. Status 0 lists all, 1 the active and 2 the inactive clients.
        const auto lista = [](int cat, int status, int tipo, const QString &busca, const QString &ordem = "DsFantasia") {
            QSqlQuery q = Executa(QStringLiteral("SELECT CdCliente FROM SPConsulta_Clientes(:cat, 0, :st, :ti, :bu, :or)"),
                                  {{"cat", cat}, {"st", status}, {"ti", tipo}, {"bu", busca}, {"or", ordem}});
            QList<int> r;
            while (q.next())
                r << q.value(0).toInt();
            return r;
        };
        QCOMPARE(lista(0, 0, 0, ""), (QList<int>{2, 3, 1}));
        QCOMPARE(lista(0, 1, 0, ""), (QList<int>{2, 1}));
        QCOMPARE(lista(0, 2, 0, ""), (QList<int>{3}));
        QCOMPARE(lista(0, 0, 1, ""), (QList<int>{4}));
        QCOMPARE(lista(9, 0, 0, ""), (QList<int>{1}));
        QCOMPARE(lista(0, 0, 0, "calç"), (QList<int>{1}));
        // The CNPJ is stored as digits only, so the search has to match it although the text was
        // typed with its points.
        QCOMPARE(lista(0, 0, 0, "12.345.678"), (QList<int>{1}));
        QCOMPARE(lista(0, 0, 0, "100%"), (QList<int>{2}));
        // Matches "Beta_Inativa": the case is ignored and the underscore is part of the text
        // looked for.
        QCOMPARE(lista(0, 0, 0, "a_i"), (QList<int>{3}));
        // The text is bound as a parameter, so SQL inside it is only something to search for, and
        // no client matches it.
        QCOMPARE(lista(0, 0, 0, "'; DROP TABLE Clientes; --"), QList<int>{});
        QCOMPARE(lista(0, 0, 0, "", "cdcliente"), (QList<int>{1, 2, 3}));
        bool recusado = false;
        try {
            // A column name cannot be bound like a value, so the procedure has to refuse an order
            // it does not know. The count of 4 after it shows that the second statement did not
            // run.
            lista(0, 0, 0, "", "DsFantasia; DELETE FROM Clientes");
        } catch (const EErroBanco &) {
            recusado = true;
        }
        QVERIFY(recusado);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 4);
        // The browse's grid reads the same rows.
        TDMClientes &dm = Modulo();
        dm.AbreLista(1, QString());
        // The model loads in pages and counts its rows separately. ContaAgora finishes the count,
        // so rowCount() below is the final number.
        dm.vwClientes->ContaAgora();
        QCOMPARE(dm.vwClientes->rowCount(), 2);
        QCOMPARE(dm.vwClientes->Valor(0, QStringLiteral("CdCliente")).toInt(), 2);
        // The CNPJ shows with its punctuation (stored as digits); none shows empty.
        const int cnpj = dm.vwClientes->IndiceCampo(QStringLiteral("CdCnpj"));
        QCOMPARE(dm.vwClientes->data(dm.vwClientes->index(1, cnpj)).toString(), QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(dm.vwClientes->data(dm.vwClientes->index(0, cnpj)).toString(), QString());
        // data() gives the text to show and Valor the stored value. Code that compares or saves a
        // CNPJ read from the grid needs the second.
        QCOMPARE(dm.vwClientes->Valor(1, QStringLiteral("CdCnpj")).toString(), QStringLiteral("12345678000195"));
    }

    // A user tied to an agent lists only that agent's clients, whatever agent
    // the caller asks for; a user without a tie gets the agent asked for.
    void ListaVendedorDoUsuario()
    {
        // One client for each agent and one without any, so a wrong filter shows in which keys
        // come back and not only in how many.
        Insere(1, QStringLiteral("Da Ana"), QStringLiteral("CdRepresentante"), QStringLiteral("1"));
        Insere(2, QStringLiteral("Do Beto"), QStringLiteral("CdRepresentante"), QStringLiteral("2"));
        Insere(3, QStringLiteral("Sem vendedor"));
        const auto lista = [](int vendedor) {
            QSqlQuery q = Executa(QStringLiteral("SELECT CdCliente FROM SPConsulta_Clientes(0, :v, 0, 0, '', 'CdCliente')"),
                                  {{QStringLiteral("v"), vendedor}});
            QList<int> r;
            while (q.next())
                r << q.value(0).toInt();
            return r;
        };
        QCOMPARE(lista(2), QList<int>{2});
        QCOMPARE(lista(0), (QList<int>{1, 2, 3}));
        // Filled while the session belongs to the limited role and compared after it is the
        // administrator's again.
        QList<int> proc2, proc0, busca, buscasGrade, esperadoGrade;
        int grade = -1;
        // Agent 1's user, with the profile name stored in capitals while the role's name is in
        // small letters. The tie must be found all the same, so the match cannot depend on the
        // case.
        ComoUsuario(77, 1, true, [&] {
            proc2 = lista(2);
            proc0 = lista(0);
            // The user's search through the trigram indexes.
            Executa(QStringLiteral("SET enable_seqscan = off"));
            // Sequential scans were turned off just above, which pushes the planner to the
            // indexes, so this checks that the search still gives the right row on that path. The
            // setting belongs to the session, hence the RESET after the loop.
            QSqlQuery q = Executa(QStringLiteral("SELECT CdCliente FROM fnConsultaClientes(0, 0, 0, 0, 'da an')"));
            while (q.next())
                busca << q.value(0).toInt();
            Executa(QStringLiteral("RESET enable_seqscan"));
            TDMClientes &dm = Modulo();
            // Asks for agent 2 while the login is tied to agent 1. The grid must still show client
            // 1, as the procedure did above for the same request.
            dm.CdRepresentanteFiltro = 2;
            dm.AbreLista(0, QString());
            dm.vwClientes->ContaAgora();
            // Any number of rows other than one gives -1, so an extra client cannot pass as a
            // right answer.
            grade = dm.vwClientes->rowCount() == 1 ? dm.vwClientes->Valor(0, QStringLiteral("CdCliente")).toInt() : -1;
            // Under row security the browse's search brings a rare text by key:
            // the tie's own client, never another agent's.
            for (const auto &[texto, esperado] : {std::pair{QStringLiteral("da an"), 1}, std::pair{QStringLiteral("beto"), 0},
                                                  std::pair{QStringLiteral("d_ an"), 0}}) {
                // The agent filter is cleared so that only the login's tie restricts the rows.
                // "beto" names a client of agent 2 and must find nothing. "d_ an" must find
                // nothing either: with the underscore as a wildcard it would match "Da Ana".
                dm.CdRepresentanteFiltro = 0;
                dm.AbreLista(0, texto);
                dm.vwClientes->ContaAgora();
                // Packs the outcome in one number: the key when exactly one row came, 0 for none
                // and -1 for more.
                buscasGrade << (dm.vwClientes->rowCount() == 1 ? dm.vwClientes->Valor(0, QStringLiteral("CdCliente")).toInt()
                                                                : dm.vwClientes->rowCount() == 0 ? 0 : -1);
                esperadoGrade << esperado;
            }
        });
        QCOMPARE(proc2, QList<int>{1});
        QCOMPARE(proc0, QList<int>{1});
        QCOMPARE(busca, QList<int>{1});
        QCOMPARE(grade, 1);
        QCOMPARE(buscasGrade, esperadoGrade);
    }

    // A rare text searched under row security is read by key: the rows come
    // in the list's order across several pages, with the other filters
    // applied, as without row security.
    void BuscaPorChavesEmPaginas()
    {
        // Trade names out of key order; 6 is inactive, 7 does not hold the text.
        const std::pair<int, const char *> clientes[] = {{1, "Rara Zeta"}, {2, "Rara Alfa"}, {3, "Rara Mu"}, {4, "Rara Alfa"},
                                                        {5, "Rara Beta"}, {6, "Rara Gama"}, {7, "Comum"}};
        // Six of the seven names hold the text looked for, and two of them are equal ("Rara Alfa",
        // keys 2 and 4), so the order among equal names is checked too.
        for (const auto &[cd, fantasia] : clientes)
            Insere(cd, QString::fromLatin1(fantasia));
        Executa(QStringLiteral("UPDATE Clientes SET InStatus = 0 WHERE CdCliente = 6"));
        // Opens the list for the text, finishes the count and reads the keys through the model,
        // which makes it fetch the later pages as the rows are asked for.
        const auto linhas = [](TDMClientes &dm, int status) {
            dm.AbreLista(status, QStringLiteral("rara"));
            dm.vwClientes->ContaAgora();
            QList<int> r;
            for (int i = 0; i < dm.vwClientes->rowCount(); ++i)
                r << dm.vwClientes->Valor(i, QStringLiteral("CdCliente")).toInt();
            return r;
        };
        QList<int> todos, ativos;
        bool porChave = false;
        // A null agent means an untied user. The role is still under row security, which is the
        // condition this test needs, but every client is visible to it.
        ComoUsuario(78, QVariant(), false, [&] {
            TDMClientes &dm = Modulo();
            // With two rows to a page, the six matches take three pages, so the order has to hold
            // across page borders.
            dm.vwClientes->TamanhoPagina = 2;
            // SqlDaLista returns a reference to one of the module's statements, so comparing
            // addresses tells which one was chosen without comparing any SQL text. It is asked
            // inside the role's session, where the list itself will be opened.
            porChave = &TDMClientes::SqlDaLista(dm.ParametrosLista(0, QStringLiteral("rara"))) == &TDMClientes::SqlListaChaves;
            todos = linhas(dm, 0);
            ativos = linhas(dm, 1);
        });
        QVERIFY(porChave);
        // By trade name: Alfa (2 and 4, by key), Beta 5, Gama 6, Mu 3, Zeta 1. Client 7 does not
        // hold the text; in the second list 6 also goes, as it is inactive.
        QCOMPARE(todos, (QList<int>{2, 4, 5, 6, 3, 1}));
        QCOMPARE(ativos, (QList<int>{2, 4, 5, 3, 1}));
    }

    // The browse's "Registros: n" is the number of rows its grid lists, for
    // every filter, as the administrator, an untied and a tied login (whose
    // tie wins over the agent asked for). Pages of two rows: the rows past
    // the first page are there only once the count has come.
    void ContagemDaJanela_data()
    {
        QTest::addColumn<int>("vinculo");  // -1 administrator, 0 untied, else the agent tied to
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("esperado");
        // The active clients of the table built in ContagemDaJanela. Client 2 is here although its
        // kind is null, since a null kind counts as a client; 9 and 10 are active too but are
        // prospects.
        const QList<int> ativos{1, 2, 5, 6, 8, 11};
        QTest::newRow("administrador, ativos") << -1 << 0 << 0 << 1 << 0 << QString() << ativos;
        QTest::newRow("livre, ativos") << 0 << 0 << 0 << 1 << 0 << QString() << ativos;
        QTest::newRow("livre, todos") << 0 << 0 << 0 << 0 << 0 << QString() << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 11};
        // Client 4 has a null status and must be listed with the inactive ones, beside 3 and 7,
        // whose status is 0.
        QTest::newRow("livre, inativos") << 0 << 0 << 0 << 2 << 0 << QString() << QList<int>{3, 4, 7};
        QTest::newRow("livre, prospects") << 0 << 0 << 1 << 1 << 0 << QString() << QList<int>{9, 10};
        QTest::newRow("livre, categoria") << 0 << 0 << 0 << 1 << 9 << QString() << QList<int>{6, 11};
        QTest::newRow("livre, vendedor 2") << 0 << 2 << 0 << 0 << 0 << QString() << QList<int>{5, 6, 7};
        // The names run from "Cliente 01" to "Cliente 11", so "e 0" matches the keys below 10. Of
        // the active clients that drops only 11.
        QTest::newRow("livre, texto") << 0 << 0 << 0 << 1 << 0 << QStringLiteral("e 0") << QList<int>{1, 2, 5, 6, 8};
        QTest::newRow("vinculado, ativos") << 1 << 0 << 0 << 1 << 0 << QString() << QList<int>{1, 2, 11};
        QTest::newRow("vinculado, todos") << 1 << 0 << 0 << 0 << 0 << QString() << QList<int>{1, 2, 3, 4, 11};
        QTest::newRow("vinculado, inativos") << 1 << 0 << 0 << 2 << 0 << QString() << QList<int>{3, 4};
        QTest::newRow("vinculado, prospects") << 1 << 0 << 1 << 1 << 0 << QString() << QList<int>{9};
        QTest::newRow("vinculado, categoria") << 1 << 0 << 0 << 1 << 9 << QString() << QList<int>{11};
        QTest::newRow("vinculado, pede o vendedor 2") << 1 << 2 << 0 << 0 << 0 << QString() << QList<int>{1, 2, 3, 4, 11};
        QTest::newRow("vinculado, texto") << 1 << 0 << 0 << 1 << 0 << QStringLiteral("e 0") << QList<int>{1, 2};
        // The text names client 7 exactly, but 7 belongs to agent 2. The list must be empty and
        // the counter must read 0, so the count does not give away that the client exists.
        QTest::newRow("vinculado, texto de outro") << 1 << 0 << 0 << 0 << 0 << QStringLiteral("e 07") << QList<int>{};
        QTest::newRow("vinculado ao 2, todos") << 2 << 0 << 0 << 0 << 0 << QString() << QList<int>{5, 6, 7};
    }
    void ContagemDaJanela()
    {
        QFETCH(int, vinculo);
        QFETCH(int, vendedor);
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(int, categoria);
        QFETCH(QString, texto);
        QFETCH(QList<int>, esperado);
        Executa(QStringLiteral("INSERT INTO Categori (CdCategoria, DsCategoria, InCategoria) VALUES (9, 'Ouro', 'C') "
                               "ON CONFLICT DO NOTHING"));
        // Key, agent, status, kind (client 0, prospect 1), category; null where empty.
        const char *clientes[][5] = {{"1", "1", "1", "0", "NULL"},    {"2", "1", "1", "NULL", "NULL"}, {"3", "1", "0", "0", "NULL"},
                                     {"4", "1", "NULL", "0", "NULL"}, {"5", "2", "1", "0", "NULL"},    {"6", "2", "1", "0", "9"},
                                     {"7", "2", "0", "0", "NULL"},    {"8", "NULL", "1", "0", "NULL"}, {"9", "1", "1", "1", "NULL"},
                                     {"10", "2", "1", "1", "NULL"},   {"11", "1", "1", "0", "9"}};
        for (const auto &c : clientes) {
            const int cd = QByteArray(c[0]).toInt();
            Insere(cd, QStringLiteral("Cliente %1").arg(cd, 2, 10, QLatin1Char('0')));
            // The first arg() call fills places 1 to 4 and the second place 5. The table's texts
            // go in as SQL, so the word NULL becomes a real null.
            Executa(QStringLiteral("UPDATE Clientes SET CdRepresentante = %1, InStatus = %2, InTipo = %3, CdCategoria = %4 "
                                   "WHERE CdCliente = %5")
                        .arg(QLatin1String(c[1]), QLatin1String(c[2]), QLatin1String(c[3]), QLatin1String(c[4]))
                        .arg(cd));
        }
        // Built only after the rows were inserted as administrator, and left empty for the
        // administrator's cases. Value 0 makes an untied login and a positive value ties it to
        // that agent.
        std::optional<TUsuarioVinculado> login;
        if (vinculo >= 0)
            login.emplace(*m_login, vinculo);
        QString contador;
        QList<int> listados;
        bool contou = false;
        {
            // The inner block ends the browse, and with it its queries, before the login is put
            // back.
            TBrwClientes b;
            b.DMC.CdRepresentanteFiltro = vendedor;
            b.DMC.CdCategoriaFiltro = categoria;
            // Small pages make the difference visible: if the count never came, rowCount() would
            // stop at the first rows and `listados` would be too short.
            b.DMC.vwClientes->TamanhoPagina = 2;
            DefineRoteiroJanelas([&](QDialog &d) {
                if (&d != &b)
                    return int(QDialog::Rejected);
                b.cbStatus->setCurrentIndex(status);
                b.Edit1->setText(texto);
                // The status index is also the filter's value, so the two settings above match the
                // data columns. The click runs the search, and the event loop turn after it lets
                // the pending count arrive before anything is read.
                b.btnBuscaParcial->click();
                QCoreApplication::processEvents();
                // Recorded and checked apart, so a count that did not arrive is told from a count
                // that is wrong.
                contou = !b.Modelo()->ContagemPendente();
                contador = b.labelInfo->text();
                for (int i = 0; i < b.Modelo()->rowCount(); ++i)
                    listados << b.Modelo()->Valor(i, QStringLiteral("CdCliente")).toInt();
                return int(QDialog::Rejected);
            });
            b.Executa(tipo, true, false);
            DefineRoteiroJanelas({});
        }
        // Back to the administrator before the comparisons, because a failing one leaves the test
        // at once.
        login.reset();
        QVERIFY(contou);
        QCOMPARE(listados, esperado);
        QCOMPARE(contador, QStringLiteral("Registros: %1").arg(esperado.size()));
    }

    // ---- deletion

    // All the client's own rows go with it; a client named by an order
    // stays with all of them.
    void ExcluirProcedimento()
    {
        // The same number is used as the key of the client, its history row, its person and that
        // person's detail, so one parameter is enough to count all four.
        for (int cd : {1, 2}) {
            Insere(cd, QStringLiteral("Cliente %1").arg(cd));
            Executa(QStringLiteral("INSERT INTO HistoricoClientes (CdCliente, CdHistorico, DsHistorico) VALUES (:c, :c, 'x')"),
                    {{QStringLiteral("c"), cd}});
            Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente) VALUES (:c, 'P', :c)"),
                    {{QStringLiteral("c"), cd}});
            Executa(QStringLiteral("INSERT INTO Pdetails (CdPessoa, NrItem, DsInformacao) VALUES (:c, 1, 'i')"),
                    {{QStringLiteral("c"), cd}});
        }
        // Only client 2 is named by an order, so 1 is the case that may be deleted.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente) VALUES (90, 2)"));
        // Adds up what is left of a client in the four tables: 4 while it is whole, 0 when all is
        // gone. A number between them would mean a deletion done by halves.
        const auto restos = [](int cd) {
            return Conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM Clientes WHERE CdCliente = :c) + "
                                        "(SELECT COUNT(*) FROM HistoricoClientes WHERE CdCliente = :c) + "
                                        "(SELECT COUNT(*) FROM Pessoas WHERE CdCliente = :c) + "
                                        "(SELECT COUNT(*) FROM Pdetails WHERE CdPessoa = :c)"),
                         {{QStringLiteral("c"), cd}});
        };
        Executa(QStringLiteral("SELECT SPExcluirCliente(1)"));
        QCOMPARE(restos(1), 0);
        bool recusado = false;
        try {
            Executa(QStringLiteral("SELECT SPExcluirCliente(2)"));
        } catch (const EErroBanco &e) {
            // The error must say that orders are the reason. Any other failure of the call leaves
            // `recusado` false.
            recusado = e.Mensagem().contains(QStringLiteral("pedidos"));
        }
        QVERIFY(recusado);
        // 1 client + 1 history row + 1 person + 1 detail: the refusal has undone or prevented each
        // part of the deletion.
        QCOMPARE(restos(2), 4);
    }

    // ---- the form

    // A new client is posted at the first page change (once), so Cancela
    // afterwards keeps it; the second change only reloads the lists.
    void NovoPostadoNaMudancaDePagina()
    {
        Modulo();
        TCadClientes cad(nullptr);
        // The result is Cancel and yet one row exists, because the first page change already
        // posted it. The second change must not post again, which the count of 1 also shows.
        const int r = Dirige([&] { return cad.Incluir(); }, [&](QDialog &) {
            Digita(cad, QStringLiteral("DsCliente"), QStringLiteral("Casa das Tintas"));
            cad.PageControl1->setCurrentWidget(cad.tsPessoas);
            cad.PageControl1->setCurrentWidget(cad.tsHistorico);
            cad.btnCancela->click();
        });
        QCOMPARE(r, int(TBrwPadrao::mrCancel));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 1);
        // The trade name was never typed; the module's save rule copied it from the legal name.
        QCOMPARE(Valor(QStringLiteral("SELECT DsFantasia FROM Clientes")).toString(), QStringLiteral("Casa das Tintas"));
        QVERIFY(m_mensagens.isEmpty());
    }

    // A login tied to agent 1 saves a new client, and a history row of it,
    // while the newest client and history row are agent 2's, which it cannot
    // see: both keys are drawn over every row.
    void NovoVinculadoComChaveDeOutro()
    {
        // Client 40 and its history row 60 hold the highest keys, and both belong to agent 2.
        Insere(40, QStringLiteral("Do Beto"), QStringLiteral("CdRepresentante"), QStringLiteral("2"));
        Executa(QStringLiteral("INSERT INTO HistoricoClientes (CdCliente, CdHistorico, DsHistorico) VALUES (40, 60, 'x')"));
        {
            const TUsuarioVinculado vinculado(*m_login, 1);
            // Proves the premise: under the tie, client 40 cannot be seen. A key taken as the
            // highest visible one plus 1 would be 1 here, and for the history row too.
            QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 0);
            Modulo();
            TCadClientes cad(nullptr);
            const int r = Dirige([&] { return cad.Incluir(); }, [&](QDialog &) {
                // 40 + 1, although this login sees no client at all.
                QCOMPARE(Modulo().TabClientes->FieldByName(QStringLiteral("CdCliente")).AsInteger(), 41);
                Digita(cad, QStringLiteral("DsCliente"), QStringLiteral("Casa da Ana"));
                cad.btnOK->click();
            });
            QCOMPARE(r, int(TBrwPadrao::mrOk));
            QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join('|')));
            TQuery &h = *Modulo().TabHistoricos;
            h.Close();
            // No history row has key -1, so the dataset opens empty and ready for the Append. The
            // key of the new row is left for the post to draw.
            h.SetParam(QStringLiteral("CdHistorico"), -1);
            h.Open();
            h.Append();
            h.FieldByName(QStringLiteral("CdCliente")).SetValue(41);
            h.FieldByName(QStringLiteral("DsHistorico")).SetValue(QStringLiteral("visita"));
            h.Post();
        }
        // Read as administrator after the block has ended the tie. The new client took agent 1
        // from the login, client 40 is unchanged, and the history key is 60 + 1.
        QCOMPARE(Conta(QStringLiteral("SELECT CdRepresentante FROM Clientes WHERE CdCliente = 41")), 1);
        QCOMPARE(Valor(QStringLiteral("SELECT DsCliente FROM Clientes WHERE CdCliente = 40")).toString(), QStringLiteral("Do Beto"));
        QCOMPARE(Conta(QStringLiteral("SELECT CdHistorico FROM HistoricoClientes WHERE CdCliente = 41")), 61);
    }

    // A failing save at a page change keeps the page and shows why.
    void MudancaDePaginaFalha()
    {
        Modulo();
        TCadClientes cad(nullptr);
        int pagina = -1;
        Dirige([&] { return cad.Incluir(); }, [&](QDialog &) {
            // No name was typed, so the save that goes with the page change is refused by the
            // required-field rule.
            cad.PageControl1->setCurrentWidget(cad.tsPessoas);
            // Read before Cancel. The variable starts at -1, so a script that never ran could not
            // pass for a page that stayed at 0.
            pagina = cad.PageControl1->currentIndex();
            cad.btnCancela->click();
        });
        QCOMPARE(pagina, 0);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Razão Social não informado(a) !")});
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 0);
    }

    // The last column gives only the start of the history text, because a date and time follow it.
    // When limit and block change together, one row is expected and its text begins with the
    // limit's part.
    void OkAuditoriaLimite_data()
    {
        QTest::addColumn<QString>("limite");  // typed; empty types nothing
        QTest::addColumn<bool>("bloqueia");
        QTest::addColumn<QString>("historico");  // expected start; empty: no row
        QTest::newRow("nada muda") << QString() << false << QString();
        QTest::newRow("limite 0 -> 1000") << "1000" << false << "Alteração de Limite em ";
        QTest::newRow("só bloqueio") << QString() << true << "Limite Bloqueado em ";
        QTest::newRow("ambos") << "1000" << true << "Alteração de Limite em ";
    }
    // OK writes the audit row ("A" for an existing client) and a kind-4
    // history row only when the limit or its block changed.
    void OkAuditoriaLimite()
    {
        QFETCH(QString, limite);
        QFETCH(bool, bloqueia);
        QFETCH(QString, historico);
        Insere(8, QStringLiteral("Auditado"));
        TDMClientes &dm = Modulo();
        TCadClientes cad(nullptr);
        dm.CdClienteAtual = 8;
        const int r = Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            // The limit box is on another page and takes the focus only when that page shows. The
            // check box below needs no focus and is set directly.
            if (!limite.isEmpty()) {
                cad.PageControl1->setCurrentWidget(cad.tsLimite);
                Digita(cad, QStringLiteral("VlLimite"), limite);
            }
            if (bloqueia)
                cad.chkLimiteBloqueado->setChecked(true);
            cad.btnOK->click();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        // The audit row is due in each case, also when nothing was changed. Its text must end with
        // the client's name.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE DsTabela = 'Clientes' AND DsChave = '8' "
                                      "AND InOperacao = 'A' AND DsAuditoria LIKE '%Auditado'")),
                 1);
        const int linhas = Conta(QStringLiteral("SELECT COUNT(*) FROM HistoricoClientes WHERE CdCliente = 8"));
        QCOMPARE(linhas, historico.isEmpty() ? 0 : 1);
        if (historico.isEmpty())
            return;
        const QString texto = Valor(QStringLiteral("SELECT DsHistorico FROM HistoricoClientes")).toString();
        QVERIFY2(texto.startsWith(historico), qPrintable(texto));
        QCOMPARE(Conta(QStringLiteral("SELECT InTipo FROM HistoricoClientes")), 4);
        if (!limite.isEmpty())
            QVERIFY2(texto.contains(QStringLiteral(", de R$0,00 para R$1.000,00 pelo usuário tester.")), qPrintable(texto));
        // The block's sentence either starts the text or follows the full stop of the limit's
        // sentence, with no space between: "...pelo usuário tester.Limite Bloqueado em ...".
        if (bloqueia)
            QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("\\.Limite Bloqueado em |^Limite Bloqueado em "))),
                     qPrintable(texto));
        // The history row carries the new limit, 1000 when one was typed. A null would also read
        // as 0.0 here; RegimeELimiteApagado checks that case.
        QCOMPARE(Valor(QStringLiteral("SELECT VlLimite FROM HistoricoClientes")).toDouble(), limite.isEmpty() ? 0.0 : 1000.0);
    }

    // The client's commission rules list as the rules do in every window:
    // "Item", the parties' names joined by " x " (firm, agent, product,
    // client), "% Fração" and "% Fixo"; a fixed rule shows its own figure.
    void ListaRegrasComissao()
    {
        Insere(8, QStringLiteral("Mercado Sol"));
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo)"
                               " VALUES (77, 'Fabrica Sete', 'Sete', 0) ON CONFLICT DO NOTHING"));
        Executa(QStringLiteral("UPDATE Represen SET DsFantasia = 'Beto' WHERE CdRepresentante = 2"));
        // Rule 51 names a firm and has a fraction of 2.5; rule 52 names agent 2 and has a fixed
        // 1.25. Each leaves the other party null, so the joined names must skip what is missing
        // and leave no stray " x ".
        Executa(QStringLiteral("INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante, CdCliente,"
                               " PcComissao, PcComissaoFixo) VALUES (51, 77, NULL, 8, 2.5, 0), (52, NULL, 2, 8, 0, 1.25)"));
        TDMClientes &dm = Modulo();
        TCadClientes cad(nullptr);
        dm.CdClienteAtual = 8;
        QStringList grade;
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            cad.PageControl1->setCurrentWidget(cad.tsComissoes);
            // Read while the form is open, since its grid and model end with it.
            grade = TextoGrade(*cad.grdComissoes->model());
            cad.btnCancela->click();
        });
        // init does not clear this table. Deleting before the comparison removes the rules even
        // when the comparison fails.
        Executa(QStringLiteral("DELETE FROM ConfigComissao WHERE CdConfigComissao IN (51, 52)"));
        QCOMPARE(grade, (QStringList{"Item|Regra da Comissão|% Fração|% Fixo", "51|Sete x Mercado Sol|2,50|0,00",
                                     "52|Beto x Mercado Sol|0,00|1,25"}));
    }

    // A user who may only look ("Relatórios") moves through every page of a
    // client: no save is tried, nothing is written, and OK is refused.
    void ConsultaPercorrePaginas()
    {
        // Carrier 4343 is not registered. A user who may edit is stopped over such a code on a
        // page change, so moving freely here shows that the check does not run for one who may
        // only look.
        Insere(8, QStringLiteral("Olhado"), QStringLiteral("VlLimite, CdTransportadora"), QStringLiteral("500, 4343"));
        // The whole row as one JSON text, so a change in any column, even one this test does not
        // think of, would differ at the end.
        const QString antes = Valor(QStringLiteral("SELECT row_to_json(c)::text FROM Clientes c")).toString();
        TDMClientes &dm = Modulo();
        QList<int> visitadas, esperadas;
        bool okHabilitado = true, aberta = false, soLeitura = false;
        QString depoisDeDigitar;
        {
            // Holds the look-only rights while it lives. The block ends it, and the form, before
            // the checks.
            TUsuarioConsulta consulta(*m_login);
            TCadClientes cad(nullptr);
            dm.CdClienteAtual = 8;
            Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
                // The fields show they take no typing, and take none.
                auto *fantasia = cad.findChild<QLineEdit *>(QStringLiteral("DsFantasia"));
                soLeitura = fantasia->isReadOnly();
                fantasia->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(fantasia, QStringLiteral("xyz"));
                depoisDeDigitar = fantasia->text();
                // Starts at page 1 and comes back to 0 at the end, because page 0 is already
                // showing and choosing it first would change nothing. With three pages the order
                // would be 1, 2, 0.
                for (int i = 1; i <= cad.PageControl1->count(); ++i) {
                    const int p = i % cad.PageControl1->count();
                    // Hidden tabs cannot be reached by the user and are left out of both lists;
                    // the size check further down expects ten visible pages.
                    if (!cad.PageControl1->isTabVisible(p))
                        continue;
                    esperadas << p;
                    cad.PageControl1->setCurrentIndex(p);
                    // The page really reached, against the one asked for. A refused change would
                    // leave the old index here and the two lists would differ.
                    visitadas << cad.PageControl1->currentIndex();
                }
                okHabilitado = cad.btnOK->isEnabled();
                // A click on a disabled button does nothing, so the window must still be open on
                // the next line.
                cad.btnOK->click();  // as Alt+O: the focus stays in the field
                aberta = cad.isVisible();
                cad.btnCancela->click();
            });
        }
        QCOMPARE(visitadas, esperadas);
        QCOMPARE(esperadas.size(), 10);
        QVERIFY(!okHabilitado);
        QVERIFY(soLeitura);
        QCOMPARE(depoisDeDigitar, QStringLiteral("Olhado"));
        QVERIFY(aberta);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('|'))));
        QCOMPARE(Valor(QStringLiteral("SELECT row_to_json(c)::text FROM Clientes c")).toString(), antes);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria")), 0);
    }

    // A code that is not registered never reaches the table: leaving the
    // field, changing page, OK by the mouse or by Alt+O each refuse it with
    // one warning naming the field and the focus on it.
    void CodigoNaoCadastrado_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        // The three ways reach the check by different paths: "alt-o" skips leaving the field,
        // "clique-ok" may leave it first, and "pagina" tries to change the page and then presses
        // OK.
        QTest::addColumn<QString>("acao");  // "alt-o" (OK with the focus left in the field), "clique-ok", "pagina"
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("transportadora, troca de página") << "CdTransportadora" << "4343" << "pagina"
                                                         << "Transportadora não cadastrado(a) !";
        QTest::newRow("2o. vendedor, Alt+O") << "CdRepresentante2" << "777" << "alt-o" << "Vendedor não cadastrado(a) !";
        QTest::newRow("2o. vendedor, clique em OK") << "CdRepresentante2" << "777" << "clique-ok"
                                                    << "Vendedor não cadastrado(a) !";
        QTest::newRow("cliente aberto por") << "CdRepresentanteAbertura" << "777" << "alt-o"
                                            << "Vendedor não cadastrado(a) !";
        QTest::newRow("lista de preços") << "CdListaPreco" << "55" << "alt-o" << "Lista de Preços não cadastrado(a) !";
        QTest::newRow("modelo proposta") << "CdModeloPadrao" << "55" << "clique-ok" << "Modelo Padrão não cadastrado(a) !";
        QTest::newRow("tipo cliente") << "CdGrupo" << "99" << "alt-o" << "Tipo de Cliente não cadastrado(a) !";
        QTest::newRow("tipo cliente, troca de página") << "CdGrupo" << "99" << "pagina"
                                                       << "Tipo de Cliente não cadastrado(a) !";
    }
    void CodigoNaoCadastrado()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, acao);
        QFETCH(QString, mensagem);
        Insere(8, QStringLiteral("Codigos"));
        TDMClientes &dm = Modulo();
        TCadClientes cad(nullptr);
        dm.CdClienteAtual = 8;
        bool aberta = false, mesmaPagina = false;
        QWidget *foco = nullptr;
        QStringList mensagens;
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            TCustomDBEdit *e = cad.Edit(campo);
            // Turns to the page that holds the field, whichever it is, so the data rows need not
            // name it.
            cad.MostraPaginaDe(e);
            const int pagina = cad.PageControl1->currentIndex();
            if (pagina != 0) {  // the clerk goes to the field's page first
                cad.PageControl1->setCurrentIndex(0);
                cad.PageControl1->setCurrentIndex(pagina);
            }
            e->setFocus();
            QTest::keyClicks(e, valor);
            if (acao == QLatin1String("alt-o")) {
                // click() does not move the focus, so the check made on leaving the field has not
                // run and OK has to make it itself.
                cad.btnOK->click();  // as Alt+O: the focus stays in the field
            } else if (acao == QLatin1String("clique-ok")) {
                // A real mouse click can take the focus from the field before the button acts.
                // Leaving and OK may then both find the wrong code, and still only one warning is
                // accepted.
                QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            } else {
                // Any page other than the field's own will do: 4, or 0 when the field is on page
                // 4.
                cad.PageControl1->setCurrentIndex(pagina == 4 ? 0 : 4);
                mesmaPagina = cad.PageControl1->currentIndex() == pagina;
                cad.btnOK->click();  // as Alt+O: the focus stays in the field
            }
            // Copied before Cancel, so that only the messages of the action under test are
            // compared.
            mensagens = m_mensagens;
            aberta = cad.isVisible();
            // The form's own focus widget, which does not depend on which window is active at the
            // moment.
            foco = cad.focusWidget();
            cad.btnCancela->click();
        });
        QVERIFY(aberta);
        QCOMPARE(foco, static_cast<QWidget *>(cad.Edit(campo)));
        if (acao == QLatin1String("pagina")) {
            QVERIFY(mesmaPagina);
            // Two separate actions, each refused once, make two equal warnings.
            QCOMPARE(mensagens, (QStringList{mensagem, mensagem}));  // the page change, then OK
        } else {
            QCOMPARE(mensagens, QStringList{mensagem});
        }
        // The column was null from the start and must still be null: the wrong code was not saved.
        QVERIFY(Valor(QStringLiteral("SELECT %1 FROM Clientes WHERE CdCliente = 8").arg(campo)).isNull());
    }

    // A tax regime never chosen is stored as the list's first position; a
    // credit limit cleared writes its history row without a limit (not 0).
    void RegimeELimiteApagado()
    {
        Insere(8, QStringLiteral("Limpo"), QStringLiteral("VlLimite"), QStringLiteral("500"));
        TDMClientes &dm = Modulo();
        TCadClientes cad(nullptr);
        dm.CdClienteAtual = 8;
        const int r = Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            cad.PageControl1->setCurrentWidget(cad.tsLimite);
            TCustomDBEdit *e = cad.Edit(QStringLiteral("VlLimite"));
            e->setFocus();
            e->selectAll();
            // Digita with an empty text would select the value and leave it as it was, so the box
            // is emptied with the Delete key.
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClick(e, Qt::Key_Tab);
            cad.btnOK->click();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('|'))));
        QCOMPARE(Valor(QStringLiteral("SELECT InCategoriaImpostos FROM Clientes WHERE CdCliente = 8")), QVariant(0));
        // An emptied box means no limit at all, which is NULL in the client's row. The history row
        // keeps the same null in its column, while its sentence shows the new limit as R$0,00.
        QVERIFY(Valor(QStringLiteral("SELECT VlLimite FROM Clientes WHERE CdCliente = 8")).isNull());
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM HistoricoClientes WHERE CdCliente = 8 AND VlLimite IS NULL"
                                      " AND DsHistorico LIKE '%de R$500,00 para R$0,00%'")),
                 1);
    }

    // Inactive without a reason: refused at OK, nothing saved.
    void InativoSemMotivo()
    {
        Insere(9, QStringLiteral("Parado"));
        TDMClientes &dm = Modulo();
        TCadClientes cad(nullptr);
        dm.CdClienteAtual = 9;
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            cad.chkStatus->setChecked(false);
            cad.btnOK->click();
            // The refused OK leaves the form open, and Cancel closes it without saving. The status
            // read below must still be 1.
            cad.btnCancela->click();
        });
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Informe o Motivo de Bloqueio !"));
        QCOMPARE(Conta(QStringLiteral("SELECT InStatus FROM Clientes WHERE CdCliente = 9")), 1);
    }

    // Person type at OK from the documents' lengths.
    void TipoPessoa_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("exterior");
        QTest::addColumn<int>("tipo");
        // A CPF wins over a CNPJ and gives 0, a CNPJ alone gives 1 and a foreign document gives 2.
        // With no document the stored type stays, which is 1 for every row inserted by this test.
        QTest::newRow("ambos: física") << "52998224725" << "11222333000181" << "" << 0;
        QTest::newRow("CNPJ") << "" << "11222333000181" << "" << 1;
        QTest::newRow("exterior") << "" << "" << "PASSPORT99" << 2;
        QTest::newRow("nenhum: mantém") << "" << "" << "" << 1;
    }
    void TipoPessoa()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, cnpj);
        QFETCH(QString, exterior);
        QFETCH(int, tipo);
        // NULLIF stores a missing document as NULL instead of an empty text, as the empty data
        // columns mean "none".
        Insere(10, QStringLiteral("Pessoa"), QStringLiteral("InTipoPessoa, CdCpf, CdCnpj, CdExterior"),
               QStringLiteral("1, NULLIF('%1',''), NULLIF('%2',''), NULLIF('%3','')").arg(cpf, cnpj, exterior));
        Modulo();
        TCadClientes cad(nullptr);
        DMClientes->CdClienteAtual = 10;
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) { cad.btnOK->click(); });
        QCOMPARE(Conta(QStringLiteral("SELECT InTipoPessoa FROM Clientes WHERE CdCliente = 10")), tipo);
    }

    // Leaving the CNPJ of another client warns with its name; No returns to
    // the field, and the duplicate can still be saved.
    void CnpjDuplicado()
    {
        Insere(20, QStringLiteral("Primeira Loja"), QStringLiteral("CdCnpj"), QStringLiteral("'11222333000181'"));
        Insere(21, QStringLiteral("Segunda Loja"));
        // An empty text stored as a document is no duplicate of anything.
        Insere(19, QStringLiteral("Sem Documento"), QStringLiteral("CdCpf, CdCnpj"), QStringLiteral("'', ''"));
        Modulo();
        TCadClientes cad(nullptr);
        DMClientes->CdClienteAtual = 21;
        QWidget *foco = nullptr;
        const int r = Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            // "No" to the question raised by the Tab inside Digita: the focus must come back to
            // the CNPJ. The answer turns to "yes" only after the focus was read.
            m_resposta = false;
            Digita(cad, QStringLiteral("CdCnpj"), QStringLiteral("11222333000181"));
            foco = QApplication::focusWidget();
            m_resposta = true;
            cad.btnOK->click();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        // One message in total: the question comes on leaving the field, and pressing OK with the
        // same number does not ask it again.
        QCOMPARE(m_mensagens.size(), 1);
        QCOMPARE(m_mensagens.value(0), QStringLiteral("ATENÇÃO: Já existe um Cliente cadastrado com este CNPJ: "
                                                      "\"11.222.333/0001-81\".\nCliente: Primeira Loja (código: 20)\n"
                                                      "Continuar ?"));
        QCOMPARE(foco ? foco->objectName() : QString(), QStringLiteral("CdCnpj"));
        QCOMPARE(Valor(QStringLiteral("SELECT CdCnpj FROM Clientes WHERE CdCliente = 21")).toString(),
                 QStringLiteral("11222333000181"));
    }

    void Inscricao_data()
    {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("gravada");
        QTest::addColumn<QString>("mensagem");
        // Warned on leaving, refused at OK: the row keeps what it had.
        QTest::newRow("inválida") << "123" << "" << "Inscrição inválida para o Estado de SP !";
        QTest::newRow("isenta") << "isenta" << "ISENTO" << "";
    }
    // The state registration is checked for the city's state: a wrong one
    // warns with the state and is not saved; any "ISENT..." becomes "ISENTO".
    void Inscricao()
    {
        QFETCH(QString, digitada);
        QFETCH(QString, gravada);
        QFETCH(QString, mensagem);
        // The registration's rule depends on the state, which comes from the client's city, here
        // one in SP.
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (800, 'Campinas', 'SP') "
                               "ON CONFLICT DO NOTHING"));
        Insere(30, QStringLiteral("Paulista"), QStringLiteral("CdCidade"), QStringLiteral("800"));
        Modulo();
        TCadClientes cad(nullptr);
        DMClientes->CdClienteAtual = 30;
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            Digita(cad, QStringLiteral("CdIe"), digitada);
            cad.btnOK->click();
        });
        // value(0) gives an empty text when no message was shown, which is what the exempt case
        // expects. In the same way a registration still null reads as an empty text in the next
        // check.
        QCOMPARE(m_mensagens.value(0), mensagem);
        QCOMPARE(Valor(QStringLiteral("SELECT CdIe FROM Clientes WHERE CdCliente = 30")).toString(), gravada);
    }

    // The database column is compared as text, so the limit shows its four decimals ("900.0000"),
    // while the form shows two and a decimal comma ("900,00"). A CNPJ is kept as digits whether or
    // not its punctuation was typed.
    void Digitacao_data()
    {
        QTest::addColumn<QString>("campo");    // the control typed into
        QTest::addColumn<QString>("entrada");  // how the clerk gets there: tab, clique, ctrl+a
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("coluna");   // what the row holds afterwards
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("mostrado"); // the control's text when the client is opened again
        QTest::newRow("limite por Tab") << "VlLimite" << "tab" << "900" << "VlLimite" << "900.0000" << "900,00";
        QTest::newRow("limite clicado") << "VlLimite" << "clique" << "900" << "VlLimite" << "900.0000" << "900,00";
        QTest::newRow("limite Ctrl+A") << "VlLimite" << "ctrl+a" << "900,00" << "VlLimite" << "900.0000" << "900,00";
        QTest::newRow("CNPJ") << "CdCnpj" << "tab" << "11222333000181" << "CdCnpj" << "11222333000181"
                              << "11.222.333/0001-81";
        QTest::newRow("CNPJ sobre outro") << "CdCnpj" << "ctrl+a" << "11.222.333/0001-81" << "CdCnpj"
                                          << "11222333000181" << "11.222.333/0001-81";
        QTest::newRow("cidade pelo código") << "CdCidade" << "tab" << "800" << "CdCidade" << "800" << "800";
    }
    // What is typed is what is kept: a value shown formatted is replaced
    // whichever way the clerk enters the box, and shows as stored when the
    // client is opened again.
    void Digitacao()
    {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(QString, texto);
        QFETCH(QString, coluna);
        QFETCH(QString, gravado);
        QFETCH(QString, mostrado);
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (800, 'Campinas', 'SP') "
                               "ON CONFLICT DO NOTHING"));
        // The client starts with another CNPJ and with limit 0, so both boxes open with a
        // formatted text in them. Typing that added to the old text instead of replacing it would
        // give a wrong value.
        Insere(31, QStringLiteral("Digitado"), QStringLiteral("CdCnpj"), QStringLiteral("'99888777000100'"));
        Executa(QStringLiteral("UPDATE Clientes SET VlLimite = 0 WHERE CdCliente = 31"));
        Modulo();
        QString cidade;
        {
            // This first form is gone before the second one opens, so what the second shows was
            // read from the database and is not left over from the typing.
            TCadClientes cad(nullptr);
            DMClientes->CdClienteAtual = 31;
            const int r = Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
                auto *e = cad.findChild<QLineEdit *>(campo);
                QVERIFY2(e, qPrintable(campo));
                cad.MostraPaginaDe(e);
                EntraNaCaixa(e, entrada);
                QTest::keyClicks(e, texto);
                QTest::keyClick(e, Qt::Key_Tab);
                // The city's name appears beside its code after the Tab, so it is read here,
                // before OK closes the form.
                cidade = cad.edCidade->text();
                cad.btnOK->click();
            });
            QCOMPARE(r, int(TBrwPadrao::mrOk));
        }
        QCOMPARE(Valor(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM Clientes WHERE CdCliente = 31").arg(coluna)).toString(),
                 gravado);
        if (campo == QLatin1String("CdCidade"))
            QCOMPARE(cidade, QStringLiteral("Campinas/SP/BRASIL"));
        TCadClientes cad(nullptr);
        DMClientes->CdClienteAtual = 31;
        QString visto;
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            visto = cad.findChild<QLineEdit *>(campo)->text().trimmed();
            cad.btnCancela->click();
        });
        QCOMPARE(visto, mostrado);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'|')));
    }

    // The cases are shared with other forms through CasosInscricao.h, as are the city's
    // preparation and the final check. The data columns `ie` and `gravada` come from there.
    void InscricaoAntesDaCidade_data() { CasosInscricaoAntesDaCidade(); }
    // The form asks the registration before the city: typed in that order,
    // nothing is said until the city gives the state, then the number is
    // checked, and again at OK, which refuses a wrong one.
    void InscricaoAntesDaCidade()
    {
        QFETCH(QString, ie);
        QFETCH(QString, gravada);
        CidadeParaInscricao();
        Modulo();
        TCadClientes cad(nullptr);
        QStringList antesDaCidade;
        QString foco;
        const int r = Dirige([&] { return cad.Incluir(); }, [&](QDialog &) {
            Digita(cad, QStringLiteral("DsCliente"), QStringLiteral("Ordem do Form"));
            Digita(cad, QStringLiteral("CdIe"), ie);
            // A copy of the messages so far. The client has no city yet, so no state is known and
            // the registration cannot be judged.
            antesDaCidade = m_mensagens;
            // The code of the city that CidadeParaInscricao prepares. Leaving this field gives the
            // state, and that starts the check of the number typed before.
            Digita(cad, QStringLiteral("CdCidade"), QStringLiteral("800"));
            cad.btnOK->click();
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // A refused OK leaves the form open, and Incluir would not end without this Cancel. An
            // accepted OK has closed it already.
            if (cad.isVisible())
                cad.btnCancela->click();
        });
        ConfereInscricaoAntesDaCidade(antesDaCidade, m_mensagens, foco, r == int(TBrwPadrao::mrOk));
        QCOMPARE(Valor(QStringLiteral("SELECT CdIe FROM Clientes WHERE DsCliente = 'Ordem do Form'")).toString(), gravada);
    }

    // A client named by an order is not deleted and the dependent list is
    // shown; another goes with its rows and an "E" audit row.
    void ExcluirPelaJanela()
    {
        Insere(40, QStringLiteral("Com Pedido"));
        Insere(41, QStringLiteral("Sem Pedido"));
        // Client 40 is named by order 91 and must stay; 41 has only a history row, which is its
        // own and goes with it.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente) VALUES (91, 40)"));
        Executa(QStringLiteral("INSERT INTO HistoricoClientes (CdCliente, CdHistorico) VALUES (41, 5)"));
        TDMClientes &dm = Modulo();
        QStringList janelas;
        QVariantList linhas;
        // Set directly instead of through Dirige, because here each window that opens matters: its
        // name is recorded, and the list of dependents is read before it is closed.
        DefineRoteiroJanelas([&](QDialog &d) {
            janelas << d.objectName();
            if (auto *e = qobject_cast<TBrwExclusao *>(&d)) {
                e->ADOQuery1->ContaAgora();
                for (int i = 0; i < e->ADOQuery1->rowCount(); ++i)
                    linhas << e->ADOQuery1->Valor(i, QStringLiteral("Pedido"));
            }
            return int(QDialog::Rejected);
        });
        // A new form for each deletion. CdClienteAtual names the client, and the message script
        // answers yes to whatever is asked.
        const auto exclui = [&](int cd) {
            TCadClientes cad(nullptr);
            dm.CdClienteAtual = cd;
            return cad.Excluir();
        };
        const bool com = exclui(40);
        const bool sem = exclui(41);
        DefineRoteiroJanelas({});
        QVERIFY(!com);
        QVERIFY(sem);
        // One window for two deletions: the refused one showed its dependents and the accepted one
        // opened nothing.
        QCOMPARE(janelas.size(), 1);
        QCOMPARE(linhas.size(), 1);  // the order that names the client
        QCOMPARE(linhas.value(0).toInt(), 91);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 1);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM HistoricoClientes")), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE DsChave = '41' AND InOperacao = 'E' "
                                      "AND DsAuditoria LIKE '%Sem Pedido'")),
                 1);
    }

    // Contact and prospect conversions.
    void Transforma()
    {
        Insere(50, QStringLiteral("Vira Prospect"));
        Modulo();
        TCadClientes cad(nullptr);
        DMClientes->CdClienteAtual = 50;
        // Works on the current client without opening the form. The kind goes from 0 (client) to 1
        // (prospect) and back.
        QVERIFY(cad.TransformaEmProspect());
        QCOMPARE(Conta(QStringLiteral("SELECT InTipo FROM Clientes WHERE CdCliente = 50")), 1);
        QVERIFY(cad.TransformaEmCliente());
        QCOMPARE(Conta(QStringLiteral("SELECT InTipo FROM Clientes WHERE CdCliente = 50")), 0);
    }

    // Only values that look like addresses reach the mail opener.
    void EmailValido_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("um") << "compras@loja.com.br" << true;
        // Several addresses may be separated by a semicolon or a comma, with a space after it.
        QTest::newRow("dois") << "a@b.com; c@d.com" << true;
        QTest::newRow("dois por vírgula") << "a@b.com, c@d.com" << true;
        QTest::newRow("sem arroba") << "loja.com.br" << false;
        // A question mark starts the parameters of a mailto link, so a text holding one is refused
        // as a whole and not cut short.
        QTest::newRow("parâmetros") << "a@b.com?attach=/etc/passwd" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void EmailValido()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QCOMPARE(TCadClientes::EmailValido(email), valido);
    }

    // The e-mail caption opens the field's addresses through the shared
    // encoder; a value the check refuses opens nothing.
    void EmailAbreUrl_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("url");  // empty: nothing opened
        QTest::newRow("dois") << "a@b.com; c@d.com" << "mailto:a@b.com,c@d.com";
        // This text passes the check, so the encoder has to keep it harmless: "%" becomes "%25",
        // and "%0A" travels as the characters "%250A" instead of turning into a line break in the
        // link.
        QTest::newRow("por cento") << "x%0Abcc@y.com" << "mailto:x%250Abcc@y.com";
        QTest::newRow("cabeçalho") << "x@y.com?bcc=z@w.com" << "";
    }
    void EmailAbreUrl()
    {
        QFETCH(QString, email);
        QFETCH(QString, url);
        Insere(70, QStringLiteral("Com E-mail"));
        Executa(QStringLiteral("UPDATE Clientes SET DsEmail = :e WHERE CdCliente = 70"), {{QStringLiteral("e"), email}});
        Modulo();
        TCadClientes cad(nullptr);
        DMClientes->CdClienteAtual = 70;
        // Receives the mailto links in place of the desktop's mail program, for as long as it
        // lives.
        TReceptorUrl receptor(QStringLiteral("mailto"));
        Dirige([&] { return cad.Alterar(false); }, [&](QDialog &) {
            // The caption itself is clicked, so the whole path from label to link is covered. The
            // address is the one read from the client's row.
            QTest::mouseClick(cad.Rotulo(QStringLiteral("DsEmail")), Qt::LeftButton);
            cad.btnCancela->click();
        });
        QCOMPARE(receptor.Urls.size(), url.isEmpty() ? 0 : 1);
        if (!url.isEmpty())
            QCOMPARE(receptor.Urls.value(0).toString(QUrl::FullyEncoded), url);
    }

    // ---- the browse

    // As a picker a double-click picks even for a read-only user, while
    // Enter picks only when Alterar is enabled.
    void Picker()
    {
        Insere(60, QStringLiteral("Escolhido"));
        // Makes the login one that may not alter. init puts the value back for the next test.
        m_login->InContraSenha = 3;
        // Opens the browse as a picker, acts on its first row and returns the key picked, or null
        // when the window closed without a choice.
        const auto escolhe = [&](bool duplo) {
            QVariant escolhido;
            DefineRoteiroJanelas([&](QDialog &d) {
                auto &b = static_cast<TBrwClientes &>(d);
                QCoreApplication::processEvents();
                b.DBGrid1->VaiParaLinha(0);
                if (duplo)
                    b.DBGrid1DblClick();
                else
                    QTest::keyClick(b.DBGrid1, Qt::Key_Return);
                // When Enter picks nothing the dialog keeps its Rejected result, and the picker
                // reports that as a null value.
                return d.result();
            });
            escolhido = Escolhas::Escolhe(QStringLiteral("TBrwClientes"), nullptr, {0});
            DefineRoteiroJanelas({});
            return escolhido;
        };
        QCOMPARE(escolhe(true).toInt(), 60);
        QVERIFY(escolhe(false).isNull());
        QVERIFY(!DMClientes);  // the picker made its module and freed it
    }

    // The key is compared as text, as the grid's first column and the form's box show it. Only the
    // price list keeps the focus on its own field.
    void EscolhaAvanca_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("avanca");
        QTest::newRow("banco") << "CdBanco" << "sbBanco" << "341" << true;
        QTest::newRow("banco 2") << "CdBanco2" << "sbBanco2" << "341" << true;
        QTest::newRow("CFOP") << "CdNaturezaFiscal" << "sbNaturezaFiscal" << "5.102" << true;
        QTest::newRow("modelo") << "CdModeloPadrao" << "sbModeloPadrao" << "3" << true;
        QTest::newRow("lista de preços") << "CdListaPreco" << "sbListaPreco" << "4" << false;
    }
    // A bank, CFOP or proposal model picked in its browse is written and the
    // focus moves on to the next control; other codes keep the focus.
    void EscolhaAvanca()
    {
        QFETCH(QString, campo);
        QFETCH(QString, botao);
        QFETCH(QString, chave);
        QFETCH(bool, avanca);
        // initTestCase registers only the client windows. The buttons used here open browses of
        // other modules, which have to be registered before they can be found.
        RegistraCadastrosGerais();
        RegistraPrecos();
        RegistraPropostasObras();
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('341', 'Banco Um') ON CONFLICT DO NOTHING;"
            "INSERT INTO NaturezasFiscais (CdNaturezaFiscal, DsNaturezaFiscal) VALUES ('5.102', 'Venda')"
            " ON CONFLICT DO NOTHING;"
            "INSERT INTO Modeprop (CdModelo, DsModelo, InTipo) VALUES (3, 'Modelo', 0) ON CONFLICT DO NOTHING;"
            "INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco, InStatus) VALUES (4, 'Lista', 1) ON CONFLICT DO NOTHING;"));
        Insere(8, QStringLiteral("Escolhe"));
        TDMClientes &dm = Modulo();
        TCadClientes cad(nullptr);
        dm.CdClienteAtual = 8;
        QString escrito, foco;
        // One script serves both windows. The form's branch clicks the button, which opens the
        // browse and calls this script again, nested, for the other branch.
        DefineRoteiroJanelas([&](QDialog &d) {
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            if (auto *b = qobject_cast<TBrwPadrao *>(&d)) {
                TModeloGrade &m = *b->Modelo();
                // Finishes the count first, so the loop sees all the rows and can reach a key that
                // lies beyond the first page.
                m.ContaAgora();
                for (int i = 0; i < m.rowCount(); ++i)
                    if (m.Valor(i, 0).toString() == chave)
                        b->DBGrid1->VaiParaLinha(i);
                b->DBGrid1DblClick();
                return d.result();
            }
            TCustomDBEdit *e = cad.Edit(campo);
            cad.MostraPaginaDe(e);
            e->setFocus();
            // Returns only after the browse has closed. The event loop turn that follows lets a
            // focus change still waiting take place before the focus is read.
            cad.findChild<QToolButton *>(botao)->click();
            QCoreApplication::processEvents();
            escrito = e->text();
            // The picker has gone; the form's own focus is where the clerk is.
            foco = cad.focusWidget() ? cad.focusWidget()->objectName() : QString();
            cad.btnCancela->click();
            return d.result();
        });
        cad.Alterar(false);
        DefineRoteiroJanelas({});
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('|'))));
        QCOMPARE(escrito, chave);
        if (avanca)
            QVERIFY2(foco != campo && !foco.isEmpty(), qPrintable(foco));
        else
            QCOMPARE(foco, campo);
    }

    // A clerk's keys: Enter moves to the next field, in a memo it breaks the
    // line; Ctrl+Tab changes the page, saving a new client on the way.
    void Teclado()
    {
        Modulo();
        TCadClientes cad(nullptr);
        QString depoisFantasia, memo;
        Dirige([&] { return cad.Incluir(); }, [&](QDialog &) {
            QWidget *fantasia = cad.findChild<QWidget *>(QStringLiteral("DsFantasia"));
            fantasia->setFocus();
            QTest::keyClicks(fantasia, QStringLiteral("Bazar"));
            QTest::keyClick(fantasia, Qt::Key_Return);
            // Enter must have moved to the legal name. The next keys go to whichever widget has
            // the focus, so a wrong move would also put the name in the wrong field.
            depoisFantasia = QApplication::focusWidget()->objectName();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bazar Central Ltda"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The page change saves the new client, whose required name is filled by now. The
            // notes typed afterwards change a row that already exists.
            QTest::keyClick(cad.PageControl1, Qt::Key_Tab, Qt::ControlModifier);
            auto *obs = cad.findChild<QPlainTextEdit *>(QStringLiteral("DsObservacoes"));
            obs->setFocus();
            QTest::keyClicks(obs, QStringLiteral("um"));
            QTest::keyClick(obs, Qt::Key_Return);
            QTest::keyClicks(obs, QStringLiteral("dois"));
            memo = obs->toPlainText();
            cad.btnOK->click();
        });
        QCOMPARE(depoisFantasia, QStringLiteral("DsCliente"));
        QCOMPARE(memo, QStringLiteral("um\ndois"));
        QCOMPARE(Valor(QStringLiteral("SELECT DsObservacoes FROM Clientes WHERE DsCliente = 'Bazar Central Ltda'")).toString(),
                 QStringLiteral("um\ndois"));
        // Saved at the page change, and still audited as the insert it is.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE InOperacao = 'I'")), 1);
        // One insert and no alteration: the save at the page change must not make the final OK
        // count as an edit.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE InOperacao = 'A'")), 0);
    }

    // The browse on a 1366-pixel screen: its columns run past the grid, so
    // every title and the punctuated CNPJ show whole (the grid scrolls).
    void ColunasCabemNaTela()
    {
        Insere(1, QStringLiteral("Comercial Exemplo Ltda"), QStringLiteral("CdCnpj"), QStringLiteral("'11222333000181'"));
        TBrwClientes b;
        QStringList cortados;
        QString cnpj;
        int usada = 0, vista = 0;
        DefineRoteiroJanelas([&](QDialog &d) {
            if (&d != &b)
                return int(QDialog::Rejected);
            // The size is set once the window is up, and the short wait lets the layout settle
            // before anything is measured.
            b.resize(1366, 700);
            QTest::qWait(50);
            TDBGrid *g = b.DBGrid1;
            QHeaderView *h = g->horizontalHeader();
            // The titles are measured in bold, which is normally the wider form, so a title that
            // fits here also fits in the header's plain font.
            QFont negrito = h->font();
            negrito.setBold(true);
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c))
                    continue;
                const QString t = g->model()->headerData(c, Qt::Horizontal).toString();
                // A title exactly as wide as its section counts as cut, since that leaves no room
                // for any margin.
                if (QFontMetrics(negrito).horizontalAdvance(t) >= h->sectionSize(c))
                    cortados << t;
            }
            const int c = g->Modelo()->IndiceCampo(QStringLiteral("CdCnpj"));
            cnpj = g->model()->index(0, c).data().toString();
            if (g->fontMetrics().horizontalAdvance(cnpj) >= h->sectionSize(c))
                cortados << cnpj;
            // The sum of the column widths against the visible width. The sum must be larger,
            // which shows that the columns kept their size and were not squeezed into the window.
            usada = h->length();
            vista = g->viewport()->width();
            return int(QDialog::Rejected);
        });
        b.Executa(0, true, false);
        DefineRoteiroJanelas({});
        QCOMPARE(cnpj, QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(cortados, QStringList());
        QVERIFY2(usada > vista, qPrintable(QStringLiteral("%1 %2").arg(usada).arg(vista)));
    }

    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        // Without a folder the test is skipped and writes nothing, so ordinary runs do not depend
        // on it.
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (810, 'Joinville', 'SC', '47') "
                               "ON CONFLICT DO NOTHING"));
        for (int i = 1; i <= 30; ++i)
            Insere(i, QStringLiteral("Cliente %1 Comércio Ltda").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("CdCidade, DsTelefone, CdCnpj, DsEmail"),
                   QStringLiteral("810, '3422-1%1', '11222333000181', 'compras@cliente%1.com.br'").arg(i));
        Executa(QStringLiteral("UPDATE Clientes SET InStatus = 0, CdMotivoBloqueio = NULL WHERE CdCliente = 3"));
        Executa(QStringLiteral("INSERT INTO HistoricoClientes (CdCliente, CdHistorico, DtHistorico, InTipo, DsHistorico) "
                               "VALUES (1, 1, now(), 0, 'Visita do vendedor, pedido de amostras.')"));
        Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, DsCargo, CdCliente, DsEmail) "
                               "VALUES (1, 'Maria Souza', 'Compradora', 1, 'maria@cliente1.com.br')"));
        TBrwClientes b;
        // The browse comes first: it is filtered, saved as a picture, and its Alterar button opens
        // the form. That calls this script again, nested, with the form as `d`, and each of its
        // pages is saved in turn.
        DefineRoteiroJanelas([&](QDialog &d) {
            if (&d == &b) {
                QCoreApplication::processEvents();
                b.resize(1200, 600);
                b.cbStatus->setCurrentIndex(0);
                QTest::keyClicks(b.Edit1, QStringLiteral("cliente 1"));
                QCoreApplication::processEvents();
                b.grab().save(QDir(pasta).filePath(QStringLiteral("BrwClientes.png")));
                b.DBGrid1->VaiParaLinha(0);
                b.btnAlterar->click();
                return int(QDialog::Rejected);
            }
            auto *cad = qobject_cast<TCadClientes *>(&d);
            if (!cad)
                return int(QDialog::Rejected);
            cad->resize(1100, 720);
            for (int i = 0; i < cad->PageControl1->count(); ++i) {
                cad->PageControl1->setCurrentIndex(i);
                // Lets the new page lay itself out and paint before the picture is taken.
                QCoreApplication::processEvents();
                cad->grab().save(QDir(pasta).filePath(QStringLiteral("CadClientes%1.png").arg(i)));
            }
            cad->btnCancela->click();
            return int(QDialog::Rejected);
        });
        b.Executa(0, true, false);
        DefineRoteiroJanelas({});
    }

    // The last key is written in capitals while the one before it is not, so the comparison of
    // keys must ignore the case.
    void ColunasOcultas_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("fabrica");
        QTest::addColumn<bool>("limite");
        QTest::newRow("outra") << "acme" << false << false;
        QTest::newRow("bravenda") << "bravenda" << true << false;
        QTest::newRow("miltrosa") << "MILTROSA" << true << true;
    }
    // The factory code and the limit columns by customer key; SUFRAMA and
    // the tax category never.
    void ColunasOcultas()
    {
        QFETCH(QString, sigla);
        QFETCH(bool, fabrica);
        QFETCH(bool, limite);
        const QStringList o = TDMClientes::ColunasOcultas(sigla);
        // The method lists what is hidden, so a column that should be visible is one that is
        // absent from the list.
        QCOMPARE(!o.contains(QStringLiteral("NrCodigoFabrica")), fabrica);
        QCOMPARE(!o.contains(QStringLiteral("VlLimite")), limite);
        QCOMPARE(!o.contains(QStringLiteral("DsLimiteBloqueado")), limite);
        QVERIFY(o.contains(QStringLiteral("NrSuframa")) && o.contains(QStringLiteral("DsCategoriaImpostos")));
    }

    // Categories: hidden when no client has one; a remembered category no
    // client uses any more falls back to "[Todas]".
    void Categorias()
    {
        Insere(1, QStringLiteral("Sem Categoria"));
        // Stands for a category remembered from an earlier use that no client has now.
        Modulo().CdCategoriaFiltro = 99;
        {
            TBrwClientes b;
            b.CarregaCategorias();
            // The browse is never shown here, so isVisible() would be false in any case.
            // isHidden() tells whether the box itself was hidden.
            QVERIFY(b.cbCategoria->isHidden());
            // The filter must go back to 0 together with the box; otherwise the list would stay
            // filtered by a category the user can no longer see or change.
            QCOMPARE(DMClientes->CdCategoriaFiltro, 0);
        }
        Executa(QStringLiteral("INSERT INTO Categori (CdCategoria, DsCategoria, InCategoria) VALUES (9, 'Ouro', 'C') "
                               "ON CONFLICT DO NOTHING"));
        Executa(QStringLiteral("UPDATE Clientes SET CdCategoria = 9"));
        DMClientes->CdCategoriaFiltro = 9;
        TBrwClientes b;
        b.CarregaCategorias();
        QVERIFY(!b.cbCategoria->isHidden());
        QCOMPARE(b.cbCategoria->currentText(), QStringLiteral("Ouro [9]"));
        // "[Todas]" and the one category in use. The remembered 9 is still used by a client, so it
        // is the one selected.
        QCOMPARE(b.cbCategoria->count(), 2);
    }

    // The contact-data pop-up's lines.
    void DadosCliente()
    {
        Insere(70, QStringLiteral("Sem Dados"));
        // Zilda has the lower key and Ana comes first by name, so the contact line below shows
        // that the choice goes by name.
        Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente) VALUES (7, 'Zilda', 70), (8, 'Ana', 70)"));
        const QStringList l = TSelDadosCliente::Linhas(70);
        // A client without a CNPJ still gets its line, with zeros in the usual layout, and one
        // without a city gets the empty brackets as its telephone.
        QCOMPARE(l.value(2), QStringLiteral("CNPJ: 00.000.000/0000-00"));
        QCOMPARE(l.value(3), QStringLiteral("Pessoa Contato: Ana"));
        QCOMPARE(l.value(4), QStringLiteral("Telefone: ()"));
        // There is no client 71, and the result is an empty list rather than lines without values.
        QVERIFY(TSelDadosCliente::Linhas(71).isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestClientes)
#include "tst_Clientes.moc"
