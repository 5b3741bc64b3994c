// Rules of banks and accounts (the hidden "Outras" account, the bank saved
// before its accounts, the remittance withdrawal), of job positions (the
// 220-hour rule, occupations) and of employees (weekly hours).

#include "RoteiroCadastros.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UBancosContas.h"
#include "registries/UCadastrosGerais.h"
#include "registries/UCargosSalarios.h"
#include "registries/UFuncionarios.h"
#include "registries/UOcupacoes.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTest>

// Drives the real registry windows through scripted dialogs and checks what reaches the window,
// the open dataset and the database. Each test prepares rows with SQL, creates the data module its
// window works on, and stores a lambda in m_r->Janelas under the window's class name. Roda then
// opens the window and the lambda types, leaves fields and clicks. What the lambda sees is copied
// into locals and compared after Roda returns, because a failed QCOMPARE only leaves the function
// it stands in. Messages collect in m_r->Mensagens, and cleanup deletes the modules after every
// test row.
class TestRegrasCadastros : public TTesteCadastros {
    Q_OBJECT

    static QDateTime Hora(const QString &hhmm)
    {
        // An empty text gives a null QDateTime, which is how a time that was not filled in is told
        // apart from midnight. The date part is the same for every time, so the checks compare
        // only time().
        return hhmm.isEmpty() ? QDateTime() : QDateTime(QDate(1899, 12, 30), QTime::fromString(hhmm, QStringLiteral("hh:mm")));
    }
    // Titles of account "C1": remittance 7 twice, 6 once.
    static void Remessas()
    {
        // Runs again for every data row with fixed keys, so the rows of the row before go first:
        // titles, then the account they name, then the bank the account names.
        Executa(QStringLiteral("DELETE FROM Titulos WHERE CdTitulo BETWEEN 9001 AND 9003"));
        Executa(QStringLiteral("DELETE FROM Contas WHERE NrConta = 'C1'"));
        Executa(QStringLiteral("DELETE FROM Bancos WHERE CdBanco = 'B1'"));
        Executa(QStringLiteral("INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('B1', 'Banco Um')"));
        Executa(QStringLiteral("INSERT INTO Contas (NrConta, DsConta, CdBanco, InTipoConta, NrRemessa)"
                               " VALUES ('C1', 'Movimento', 'B1', 1, 7)"));
        Executa(QStringLiteral("INSERT INTO Titulos (CdTitulo, NrConta, NrRemessa, DtRemessa, DsArquivoRemessa) VALUES"
                               " (9001, 'C1', 7, now(), 'r7.txt'), (9002, 'C1', 7, now(), 'r7.txt'),"
                               " (9003, 'C1', 6, now(), 'r6.txt')"));
    }
    static int TitulosMarcados(int remessa)
    {
        // A title counts only while number, date and file are all set. One that lost just its date
        // would drop out here, so a withdrawal is confirmed by a second query that wants all three
        // null.
        return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE NrConta = 'C1' AND NrRemessa = :n"
                                         " AND DtRemessa IS NOT NULL AND DsArquivoRemessa IS NOT NULL"),
                          {{QStringLiteral("n"), remessa}})
            .toInt();
    }

private slots:
    void initTestCase() { Inicia(QStringLiteral("regrascad"), RegistraCadastrosGerais); }
    void cleanupTestCase() { Termina(); }
    // The tests compare Mensagens from index 0 and often as a whole list, so messages of one row
    // must not reach the next.
    void init() { m_r->Limpa(); }
    void cleanup()
    {
        // A test usually creates one of these modules, and deleting a null pointer does nothing,
        // so all four can be deleted without asking. This relies on each pointer being null again
        // once its module is gone; otherwise the next cleanup would delete it twice.
        delete DMBancosContas;
        delete DMCargosSalarios;
        delete DMOcupacoes;
        delete DMFuncionarios;
    }

    // ---- banks and accounts

    // A new bank is saved when its accounts page opens and stays after
    // Cancela; an account of kind "Outras" is not listed; a "." typed in
    // the opening balance is a ",".
    void BancoContas()
    {
        Executa(QStringLiteral("DELETE FROM Contas WHERE CdBanco = 'NB'"));
        Executa(QStringLiteral("DELETE FROM Bancos WHERE CdBanco = 'NB'"));
        // The module comes before the window, here and in the other tests, since the window and
        // the checks reach their data through this global pointer.
        ModuloCadastro(DMBancosContas, nullptr);
        TCadBancos cad(nullptr);
        QStringList listadas;
        QString saldo;
        // Carries the kind from the bank script to the account script: the bank script sets it
        // just before clicking btnIncluir, and the account window opened by that click reads it.
        int contaTipo = -1;
        // This window is created by the bank window, not by the test, so the script has to take it
        // from the parameter. The cast holds because the script is registered under that class
        // name.
        m_r->Janelas[QStringLiteral("TCadContas")] = [&](QDialog &d) {
            auto &c = static_cast<TCadContas &>(d);
            // Kind 3 is the hidden one and becomes account OUT1; kind 1 becomes MOV1, the only one
            // expected in the list.
            const QString nr = contaTipo == 3 ? QStringLiteral("OUT1") : QStringLiteral("MOV1");
            TRoteiroCadastros::Digita(c, QStringLiteral("NrConta"), nr);
            TRoteiroCadastros::Digita(c, QStringLiteral("VlSaldoInicial"), QStringLiteral("12.5"));
            // Read while the window is open and before OK, to see the text as the user would right
            // after typing "12.5".
            saldo = c.Edit(QStringLiteral("VlSaldoInicial"))->text();
            c.cbTipoConta->setCurrentIndex(contaTipo);
            c.btnOK->click();
        };
        m_r->Janelas[QStringLiteral("TCadBancos")] = [&](QDialog &) {
            // Typed in lower case on purpose: the queries below look for 'NB', so the field has to
            // turn the code into capitals.
            TRoteiroCadastros::Digita(cad, QStringLiteral("CdBanco"), QStringLiteral("nb"));
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsBanco"), QStringLiteral("Novo Banco"));
            // Changing to the accounts page is what saves the bank. Without it the accounts added
            // next would have no stored bank to belong to.
            cad.PageControl1->setCurrentIndex(1);
            for (int tipo : {1, 3}) {
                contaTipo = tipo;
                cad.btnIncluir->click();
            }
            TModeloGrade &m = *DMBancosContas->vwContas;
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                listadas << m.Valor(i, QStringLiteral("NrConta")).toString();
            // Cancelling after the bank was saved must not take it back, which the first query
            // after Roda confirms.
            cad.btnCancela->click();
        };
        m_r->Roda([&] { return cad.Incluir(); });
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsBanco FROM Bancos WHERE CdBanco = 'NB'")).toString(),
                 QStringLiteral("Novo Banco"));
        QCOMPARE(listadas, QStringList{QStringLiteral("MOV1")});
        // Both accounts are stored although one was listed, so the kind is filtered in the list
        // and not when saving.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Contas WHERE CdBanco = 'NB'")).toInt(), 2);
        QCOMPARE(saldo, QStringLiteral("12,5"));
        // The database returns the amount with a point and four decimals, so the "12,5" of the
        // window is "12.5000" here.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlSaldoInicial FROM Contas WHERE NrConta = 'MOV1'")).toString(),
                 QStringLiteral("12.5000"));
        // The script never fills these two flags, so their values come from the new record itself.
        // If either were null the sum would be null and toInt() would give 0.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT InFluxo + InStatus FROM Contas WHERE NrConta = 'MOV1'")).toInt(), 2);
    }

    // Withdrawing remittance 7 clears the marks of its titles only and
    // leaves 6 as the account's last remittance, together; under an
    // injected failure of either write nothing changes. What the user typed
    // meanwhile stays in the window.
    void ExcluiRemessa_data()
    {
        QTest::addColumn<QString>("falha");  // the table whose update fails
        QTest::newRow("sem falha") << QString();
        QTest::newRow("falha na conta") << QStringLiteral("Contas");
        QTest::newRow("falha nos titulos") << QStringLiteral("Titulos");
    }
    void ExcluiRemessa()
    {
        QFETCH(QString, falha);
        Remessas();
        // The failure is injected in the database: a trigger calling this function raises an
        // exception at the first row updated in its table. CREATE OR REPLACE lets every data row
        // run the statement again.
        Executa(QStringLiteral("CREATE OR REPLACE FUNCTION tst_falha() RETURNS trigger LANGUAGE plpgsql AS"
                               " $$BEGIN RAISE EXCEPTION 'falha injetada'; END$$"));
        // Clears a trigger left by an earlier row that ended before its script dropped it. Without
        // this, "sem falha" could fail because of its neighbour.
        for (const char *t : {"Contas", "Titulos"})
            Executa(QStringLiteral("DROP TRIGGER IF EXISTS tst_falha ON %1").arg(QLatin1String(t)));
        if (!falha.isEmpty())
            Executa(QStringLiteral("CREATE TRIGGER tst_falha BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION tst_falha()")
                        .arg(falha));
        ModuloCadastro(DMBancosContas, nullptr);
        DMBancosContas->ChaveAtual = QStringLiteral("B1");
        // The account window is opened here without the bank window around it, so the test opens
        // the bank's row and then its accounts itself.
        QVERIFY(DMBancosContas->AbreLinha(QStringLiteral("B1")));
        DMBancosContas->AbreContas();
        TCadContas cad(nullptr);
        cad.NrContaAtual = QStringLiteral("C1");
        QString remessaNaJanela, descricao;
        m_r->Janelas[QStringLiteral("TCadContas")] = [&](QDialog &) {
            // Typed before the withdrawal and not yet saved, so that a reload of the account
            // during the withdrawal would show as a lost description.
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsConta"), QStringLiteral("Digitada"));
            cad.btnExcluirRemessa->click();
            // Taken right after the click: the window has to show 6 after a withdrawal and still 7
            // after a failed one.
            remessaNaJanela = cad.Edit(QStringLiteral("NrRemessa"))->text();
            descricao = cad.Edit(QStringLiteral("DsConta"))->text();
            // The triggers go before OK because saving the account updates Contas, which would
            // fail again in the row "falha na conta" and keep the window from closing with mrOk.
            for (const char *t : {"Contas", "Titulos"})
                Executa(QStringLiteral("DROP TRIGGER IF EXISTS tst_falha ON %1").arg(QLatin1String(t)));
            cad.btnOK->click();
        };
        // mrOk is expected in all three rows: after a failed withdrawal the window must still be
        // able to save what was typed.
        QCOMPARE(m_r->Roda([&] { return cad.Alterar(false); }), TBrwPadrao::mrOk);
        QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Deseja realmente excluir a Remessa 7 ?"));
        QCOMPARE(descricao, QStringLiteral("Digitada"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsConta FROM Contas WHERE NrConta = 'C1'")).toString(),
                 QStringLiteral("Digitada"));
        // Title 9003 belongs to remittance 6 and must keep its marks whatever happens to 7.
        QCOMPARE(TitulosMarcados(6), 1);
        const int conta = ValorUnico(QStringLiteral("SELECT NrRemessa FROM Contas WHERE NrConta = 'C1'")).toInt();
        if (falha.isEmpty()) {
            QCOMPARE(TitulosMarcados(7), 0);
            // Titles 9001 and 9002 stay in the table and lose number, date and file together, so
            // the count is 2.
            QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTitulo IN (9001, 9002)"
                                               " AND NrRemessa IS NULL AND DtRemessa IS NULL"
                                               " AND DsArquivoRemessa IS NULL")).toInt(),
                     2);
            QCOMPARE(conta, 6);
            QCOMPARE(remessaNaJanela, QStringLiteral("6"));
            // The question is the only message; a successful withdrawal reports nothing more.
            QCOMPARE(m_r->Mensagens.size(), 1);
        } else {
            // Whichever of the two updates fails, the other must be undone too. With the failure
            // on Contas the two titles still carry 7, and with the failure on Titulos the account
            // still does.
            QCOMPARE(TitulosMarcados(7), 2);
            QCOMPARE(conta, 7);
            QCOMPARE(remessaNaJanela, QStringLiteral("7"));
            // Message 0 is the question, so the database error comes second.
            QVERIFY(m_r->Mensagens.value(1).contains(QStringLiteral("falha injetada")));
        }
    }

    // Answering No withdraws nothing; an account without a remittance asks
    // nothing.
    void ExcluiRemessaNao()
    {
        Remessas();
        // C2 is inserted without NrRemessa, so there is nothing to withdraw from it. It hangs on
        // bank B1, which Remessas has just created.
        Executa(QStringLiteral("INSERT INTO Contas (NrConta, CdBanco, InTipoConta) VALUES ('C2', 'B1', 1)"
                               " ON CONFLICT DO NOTHING"));
        ModuloCadastro(DMBancosContas, nullptr);
        QVERIFY(DMBancosContas->AbreLinha(QStringLiteral("B1")));
        DMBancosContas->AbreContas();
        for (const char *nr : {"C1", "C2"}) {
            // Each account gets a fresh window, and the script is stored again in each turn
            // because it captures that turn's window by reference.
            TCadContas cad(nullptr);
            cad.NrContaAtual = QString::fromLatin1(nr);
            // Answers the confirmation with No.
            m_r->Resposta = false;
            m_r->Janelas[QStringLiteral("TCadContas")] = [&](QDialog &) {
                cad.btnExcluirRemessa->click();
                cad.btnCancela->click();
            };
            m_r->Roda([&] { return cad.Alterar(false); });
        }
        // Two clicks and one question: the message came from C1, and C2 went by without asking.
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Deseja realmente excluir a Remessa 7 ?")});
        QCOMPARE(TitulosMarcados(7), 2);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT NrRemessa FROM Contas WHERE NrConta = 'C1'")).toInt(), 7);
    }

    // ---- job positions

    // 220 hours a month, both ways, rounded by Arredonda.
    void Regra220_data()
    {
        QTest::addColumn<QString>("entrada");  // as typed
        QTest::addColumn<bool>("daHora");
        QTest::addColumn<QString>("esperado");
        // From an hourly value the salary is value times 220: 10 gives 2.200,00, 12,345 gives
        // 2.715,90 and 0,005 gives 1,10. The third decimal of the hour therefore has to survive
        // until after the multiplication.
        QTest::newRow("hora 10,00") << "10" << true << "2.200,00";
        QTest::newRow("hora 12,345") << "12.345" << true << "2.715,90";
        QTest::newRow("hora 0,005") << "0.005" << true << "1,10";
        // From a salary the hourly value is salary divided by 220: 1000 / 220 = 4,5454..., which
        // rounds to 4,55.
        QTest::newRow("salario 1.000,00") << "1000" << false << "4,55";
        // 999,90 / 220 is exactly 4,545, a tie, and it goes up to 4,55. The next row, 999,80 / 220
        // = 4,54454..., lies just below the tie and goes down.
        QTest::newRow("salario 999,90 (meio)") << "999.90" << false << "4,55";
        QTest::newRow("salario 999,80") << "999.80" << false << "4,54";
        // The same tie below zero: -4,545 becomes -4,54 and not -4,55, so a half goes towards the
        // larger number, not away from zero.
        QTest::newRow("salario negativo") << "-999.90" << false << "-4,54";
    }
    void Regra220()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, daHora);
        QFETCH(QString, esperado);
        // The rows are written with a point, as the user types them, while the text parser is
        // given a comma. The result is dereferenced at once, so every entrada in the table has to
        // be a valid number.
        const Moeda valor = *Moeda::DeTexto(QString(entrada).replace('.', ','));
        const Moeda calculado = daHora ? TDMCargosSalarios::SalarioDaHora(valor) : TDMCargosSalarios::HoraDoSalario(valor);
        // The expected text is parsed and formatted again, so both sides are written the same way
        // and the thousands point in "2.200,00" does not matter.
        QCOMPARE(calculado.ParaTexto(2), Moeda::DeTexto(esperado)->ParaTexto(2));
        // The window: leaving the field fills the other one.
        ModuloCadastro(DMCargosSalarios, nullptr);
        TCadCargosSalarios cad(nullptr);
        QString outro;
        m_r->Janelas[QStringLiteral("TCadCargosSalarios")] = [&](QDialog &) {
            // The typed value makes the description different for each row, as the rows are saved
            // and stay in the table.
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsCargoSalario"), QStringLiteral("Cargo %1").arg(entrada));
            const QString campo = daHora ? QStringLiteral("VlHora") : QStringLiteral("VlSalario");
            TRoteiroCadastros::Digita(cad, campo, entrada);
            // Typing alone is not enough: the other field is calculated when this one is left.
            TRoteiroCadastros::Sai(cad.Edit(campo));
            // Read from the open record before OK, so the value comes from leaving the field and
            // not from saving.
            outro = DMCargosSalarios->TabCargosSalarios
                        ->FieldByName(daHora ? QStringLiteral("VlSalario") : QStringLiteral("VlHora"))
                        .AsMoeda()
                        .ParaTexto();
            cad.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
        QCOMPARE(*Moeda::DeTexto(outro), calculado);
    }

    // A salary typed after an hourly value is replaced when the hourly
    // value is left again.
    void Regra220Ordem()
    {
        ModuloCadastro(DMCargosSalarios, nullptr);
        TCadCargosSalarios cad(nullptr);
        m_r->Janelas[QStringLiteral("TCadCargosSalarios")] = [&](QDialog &) {
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsCargoSalario"), QStringLiteral("Ordem"));
            TRoteiroCadastros::Digita(cad, QStringLiteral("VlSalario"), QStringLiteral("3000"));
            TRoteiroCadastros::Digita(cad, QStringLiteral("VlHora"), QStringLiteral("20"));
            // The salary was typed first and the hourly value second. Leaving the hourly value
            // writes 20 x 220 = 4400 over the 3000, so the field left last decides.
            TRoteiroCadastros::Sai(cad.Edit(QStringLiteral("VlHora")));
            cad.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
        QSqlQuery q = Executa(QStringLiteral("SELECT VlHora, VlSalario FROM CargosSalarios WHERE DsCargoSalario = 'Ordem'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("20.0000"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("4400.0000"));
    }

    // An unregistered occupation is refused on leaving; a cleared one is
    // stored as null.
    void CargoOcupacao()
    {
        Executa(QStringLiteral("INSERT INTO Ocupacoes (CdOcupacao, DsOcupacao) VALUES ('2521-05', 'Administrador')"
                               " ON CONFLICT DO NOTHING"));
        ModuloCadastro(DMCargosSalarios, nullptr);
        TCadCargosSalarios cad(nullptr);
        QWidget *foco = nullptr;
        QString descricao;
        m_r->Janelas[QStringLiteral("TCadCargosSalarios")] = [&](QDialog &) {
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsCargoSalario"), QStringLiteral("Com ocupacao"));
            TRoteiroCadastros::Digita(cad, QStringLiteral("CdOcupacao"), QStringLiteral("9999"));
            // Leaving the field triggers the check against the registered occupations; 9999 is not
            // one of them.
            TRoteiroCadastros::Sai(cad.Edit(QStringLiteral("CdOcupacao")));
            // Noted before the next typing moves the focus itself, so it shows where the refusal
            // put it.
            foco = QApplication::focusWidget();
            TRoteiroCadastros::Digita(cad, QStringLiteral("CdOcupacao"), QStringLiteral("2521-05"));
            TRoteiroCadastros::Sai(cad.Edit(QStringLiteral("CdOcupacao")));
            // The description is filled into the record by the valid code, without the user typing
            // it.
            descricao = DMCargosSalarios->TabCargosSalarios->FieldByName(QStringLiteral("DsOcupacao")).AsString();
            cad.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
        QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Ocupação não cadastrado(a) !")});
        // The pointers can still be compared after Roda because cad lives on the stack until the
        // test ends.
        QCOMPARE(foco, static_cast<QWidget *>(cad.Edit(QStringLiteral("CdOcupacao"))));
        QCOMPARE(descricao, QStringLiteral("Administrador"));
        const int chave = ValorUnico(QStringLiteral("SELECT CdCargoSalario FROM CargosSalarios"
                                                    " WHERE CdOcupacao = '2521-05'")).toInt();
        // A query that finds no row would give 0 here, and the second half of the test would then
        // alter nothing.
        QVERIFY(chave > 0);
        // ChaveAtual tells Alterar which record to open, so it is set before the second window
        // runs.
        DMCargosSalarios->ChaveAtual = chave;
        TCadCargosSalarios altera(nullptr);
        m_r->Janelas[QStringLiteral("TCadCargosSalarios")] = [&](QDialog &) {
            TRoteiroCadastros::Digita(altera, QStringLiteral("CdOcupacao"), QString());
            altera.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return altera.Alterar(false); }), TBrwPadrao::mrOk);
        // Asks for a null and not an empty text, since an empty text would be a code that no
        // occupation has.
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdOcupacao FROM CargosSalarios WHERE CdCargoSalario = :c"),
                           {{QStringLiteral("c"), chave}})
                    .isNull());
    }

    // ---- employees

    // The weekly total: start to break start plus break end to end, per
    // day, only where both ends are set; order does not matter.
    void HorasSemanais_data()
    {
        QTest::addColumn<QStringList>("dia");   // start, break start, break end, end
        QTest::addColumn<int>("dias");          // how many weekdays from Monday get it
        QTest::addColumn<QString>("total");
        // 08:00 to 12:00 is 4 hours and 13:00 to 17:00 another 4, so one day gives 8 and five days
        // give 40.
        QTest::newRow("segunda") << QStringList{"08:00", "12:00", "13:00", "17:00"} << 1 << "8,00";
        QTest::newRow("semana") << QStringList{"08:00", "12:00", "13:00", "17:00"} << 5 << "40,00";
        // Without the break times neither half has both its ends, so the day counts 0 and not the
        // 9 hours between 08:00 and 17:00.
        QTest::newRow("sem intervalo") << QStringList{"08:00", "", "", "17:00"} << 1 << "0,00";
        // Each half counts as the distance between its two ends: 12:00 to 08:00 is 4 hours and
        // 17:00 to 13:00 is 4 as well.
        QTest::newRow("fora de ordem") << QStringList{"12:00", "08:00", "17:00", "13:00"} << 1 << "8,00";
        // The total is in decimal hours: 4,5 in the morning and 4 in the afternoon show as 8,50,
        // not 8:30.
        QTest::newRow("meia hora") << QStringList{"08:00", "12:30", "13:00", "17:00"} << 1 << "8,50";
        QTest::newRow("so manha") << QStringList{"08:00", "12:00", "", ""} << 2 << "8,00";
    }
    void HorasSemanais()
    {
        QFETCH(QStringList, dia);
        QFETCH(int, dias);
        QFETCH(QString, total);
        ModuloCadastro(DMFuncionarios, nullptr);
        TCadFuncionarios cad(nullptr);
        QString mostrado, calculado;
        m_r->Janelas[QStringLiteral("TCadFuncionarios")] = [&](QDialog &) {
            cad.PageControl1->setCurrentIndex(1);
            for (int d = 0; d < dias; ++d)
                for (int i = 0; i < 4; ++i) {
                    // A missing time is left untouched so that its column stays null; typing it as
                    // zero would make it midnight, which counts.
                    if (dia[i].isEmpty())
                        continue;
                    // ColunasDia gives the columns of day d, with 0 for Monday, in the same order
                    // as dia. The column name is also the object name of the input, which is how
                    // findChild gets it.
                    const QString campo = TDMFuncionarios::ColunasDia(d)[i];
                    // The colon is taken out because only the digits are typed: "08:00" goes in as
                    // "0800".
                    TRoteiroCadastros::Digita(cad, campo, QString(dia[i]).remove(':'));
                    TRoteiroCadastros::Sai(cad.findChild<QWidget *>(campo));
                }
            mostrado = cad.EditTotalHoras->text();
            // The same total calculated straight from the record, to be compared with the one on
            // screen. QString::number writes a point, so the expected text is converted further
            // down.
            calculado = QString::number(TDMFuncionarios::HorasSemanais(*DMFuncionarios->TabFornecedores), 'f', 2);
            cad.btnCancela->click();
        };
        m_r->Roda([&] { return cad.Incluir(); });
        QCOMPARE(mostrado, total);
        QCOMPARE(calculado, QString(total).replace(',', '.'));
    }

    // The employee's phone shows the area code after the country's, as the
    // firm's does: "55(47)".
    void FuncionarioDdi()
    {
        // The country of SC is changed for this test only, so the value found is kept for putting
        // back.
        const QVariant paisAntes = ValorUnico(QStringLiteral("SELECT CdPais FROM Estados WHERE CdEstado = 'SC'"));
        Executa(QStringLiteral("UPDATE Estados SET CdPais = 1 WHERE CdEstado = 'SC'"));
        Executa(QStringLiteral("UPDATE Paises SET DsDdi = '55' WHERE CdPais = 1"));
        // The guard runs when the function ends, also when a QCOMPARE leaves it early, so later
        // tests do not see the changed state and country.
        auto volta = qScopeGuard([&] {
            Executa(QStringLiteral("UPDATE Paises SET DsDdi = '' WHERE CdPais = 1"));
            Executa(QStringLiteral("UPDATE Estados SET CdPais = :p WHERE CdEstado = 'SC'"), {{QStringLiteral("p"), paisAntes}});
        });
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (9901, 'Ddi', 'SC', '47')"
                               " ON CONFLICT (CdCidade) DO UPDATE SET CdEstado = 'SC', DsDdd = '47'"));
        ModuloCadastro(DMFuncionarios, nullptr);
        TCadFuncionarios cad(nullptr);
        QString ddd;
        m_r->Janelas[QStringLiteral("TCadFuncionarios")] = [&](QDialog &) {
            // Only the city is typed. The 47 comes from the city and the 55 from the country of
            // the city's state, so all three rows prepared above take part.
            TRoteiroCadastros::Digita(cad, QStringLiteral("CdCidade"), QStringLiteral("9901"));
            TRoteiroCadastros::Sai(cad.findChild<QWidget *>(QStringLiteral("CdCidade")));
            ddd = cad.Edit(QStringLiteral("DsDdd"))->text();
            cad.btnCancela->click();
        };
        m_r->Roda([&] { return cad.Incluir(); });
        QCOMPARE(ddd, QStringLiteral("55(47)"));
    }

    // "Repetir para todos dias" copies Monday (an empty time as midnight);
    // saving clears the weekend times at hour 0 and keeps the weekdays'.
    void RepetirTodosDias()
    {
        ModuloCadastro(DMFuncionarios, nullptr);
        TCadFuncionarios cad(nullptr);
        QString total;
        m_r->Janelas[QStringLiteral("TCadFuncionarios")] = [&](QDialog &) {
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsFornecedor"), QStringLiteral("Joana Teste"));
            TQuery &t = *DMFuncionarios->TabFornecedores;
            // The times are set in the record directly and the two break times stay null, which is
            // the case where copying differs from Monday itself.
            t.FieldByName(QStringLiteral("DtHorarioInicial")).SetValue(Hora(QStringLiteral("08:00")));
            t.FieldByName(QStringLiteral("DtHorarioFinal")).SetValue(Hora(QStringLiteral("17:00")));
            // The copy turns the two null break times into 00:00 on the other six days, so each
            // counts 8 + 17 = 25 hours and the week 6 x 25 = 150.
            cad.btnRepetir->click();
            // Read before OK, since saving removes the weekend times at hour 0 and would change
            // the total.
            total = cad.EditTotalHoras->text();
            cad.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
        QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Deseja realmente copiar para todos os dias ?"));
        // Monday has no break and counts nothing; every other day 8 hours
        // from 08:00 to the midnight break start and 17 from the midnight
        // break end to 17:00.
        QCOMPARE(total, QStringLiteral("150,00"));
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT DtHorarioInicial3, DtHorarioInicialIntervalo3, DtHorarioInicialSab, DtHorarioInicialIntervaloSab,"
            " DtHorarioFinalDom, InTipo, InTipoPessoa, DsFantasia, InStatus, CdIe"
            " FROM Fornecedores WHERE DsFornecedor = 'Joana Teste'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDateTime().time(), QTime(8, 0));
        // The weekday keeps its midnight break start, while the same value on Saturday is null two
        // checks below.
        QCOMPARE(q.value(1).toDateTime().time(), QTime(0, 0));
        QCOMPARE(q.value(2).toDateTime().time(), QTime(8, 0));
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toDateTime().time(), QTime(17, 0));
        // None of the values from here on was typed: type, person type and status come from the
        // window or module, the trade name repeats the employee's name, and the state registration
        // becomes "ISENTA".
        QCOMPARE(q.value(5).toInt(), 4);
        QCOMPARE(q.value(6).toInt(), 0);
        QCOMPARE(q.value(7).toString(), QStringLiteral("Joana Teste"));
        QCOMPARE(q.value(8).toInt(), 1);
        QCOMPARE(q.value(9).toString(), QStringLiteral("ISENTA"));
    }

    // Codes that are not registered are refused on leaving, each with its
    // name; a missing name keeps the window open.
    void FuncionarioCodigos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("mensagem");
        // pagina is the tab that holds the field; it has to be in front for the field to take
        // typing and focus.
        QTest::newRow("filial") << "CdFilial" << "ZZZ" << 0 << "Filial não cadastrado(a) !";
        QTest::newRow("cargo") << "CdCargoSalario" << "98765" << 0 << "Cargo/Salário não cadastrado(a) !";
        QTest::newRow("cidade") << "CdCidade" << "98765432" << 2 << "Cidade não cadastrado(a) !";
        // The message speaks of Fantasia although the empty field is DsFornecedor, and the focus
        // is still expected on DsFornecedor.
        QTest::newRow("nome") << "DsFornecedor" << "" << 0 << "Fantasia não informado(a) !";
    }
    void FuncionarioCodigos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(int, pagina);
        QFETCH(QString, mensagem);
        ModuloCadastro(DMFuncionarios, nullptr);
        TCadFuncionarios cad(nullptr);
        QWidget *foco = nullptr;
        bool aberta = false;
        m_r->Janelas[QStringLiteral("TCadFuncionarios")] = [&](QDialog &) {
            cad.PageControl1->setCurrentIndex(pagina);
            TRoteiroCadastros::Digita(cad, campo, valor);
            // A code is checked when its field is left, but a missing name only when saving, so
            // the empty row clicks OK instead.
            if (valor.isEmpty())
                cad.btnOK->click();
            else
                TRoteiroCadastros::Sai(cad.Edit(campo));
            // Focus and visibility are noted before Cancela, which closes the window and would
            // change both.
            foco = QApplication::focusWidget();
            aberta = cad.isVisible();
            cad.btnCancela->click();
        };
        m_r->Roda([&] { return cad.Incluir(); });
        // Comparing the whole list also shows that the refusal came once and that cancelling added
        // no message.
        QCOMPARE(m_r->Mensagens, QStringList{mensagem});
        QCOMPARE(foco, static_cast<QWidget *>(cad.Edit(campo)));
        QVERIFY(aberta);
    }

    // The party browse opens the employee window by name to alter a row.
    void FuncionarioAlterar()
    {
        // Type 4 is the one RepetirTodosDias finds on a saved employee, and status 0 is what the
        // active box must show as unchecked.
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo, InStatus)"
                               " VALUES (9701, 'Pedro', 'Pedro', 4, 0) ON CONFLICT DO NOTHING"));
        QString nome;
        // Starts as true, the opposite of what is expected, so the test fails if the script never
        // runs.
        bool ativo = true;
        m_r->Janelas[QStringLiteral("TCadFuncionarios")] = [&](QDialog &d) {
            auto &c = static_cast<TCadFuncionarios &>(d);
            nome = c.Edit(QStringLiteral("DsFornecedor"))->text();
            ativo = c.cbxAtivo->isChecked();
            c.btnCancela->click();
        };
        // The window is opened by its registered text name, with the record key and a flag as
        // arguments. The test creates neither window nor module.
        m_r->Roda([&] { return JanelasMenu::Abre(QStringLiteral("TCadFuncionarios.Alterar"), nullptr, {9701, false}); });
        QCOMPARE(nome, QStringLiteral("Pedro"));
        QVERIFY(!ativo);
        // The module made for this opening must be gone when the window closes, before cleanup has
        // a chance to delete it.
        QVERIFY(!DMFuncionarios);
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is in place when QApplication starts and, as locals
    // are destroyed in reverse, goes away last. QTEST_MAIN would not leave room for it.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRegrasCadastros t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_RegrasCadastros.moc"
