// The dataset protocol against a real PostgreSQL database.

#include "data/ConsultaLote.h"
#include "data/Conexao.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// Exercises the dataset classes end to end against a PostgreSQL database that the fixture sets up
// once for the whole run. A typical test prepares rows with direct SQL, drives a table or query
// object through open, edit and post, then reads the table again with separate SQL, so that the
// buffer on the client and the row on the server are checked independently. The tests share the
// fixture and the tables created at the start, and those that need other tables build them
// themselves. The data-driven tests take their cases from the matching function ending in _data.
// Much of the checking concerns refusals: what is thrown, that the typed values survive, and that
// the table stays as it was.
class TestDataSet : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

    // Meant for COUNT queries: toInt gives 0 for a NULL or non-numeric result, so with other
    // statements a 0 would be ambiguous.
    static int Conta(const QString &sql) { return ValorUnico(sql).toInt(); }

private slots:
    // Qt Test calls this once before the first test, so the tables made here are shared and their
    // rows outlive a single test unless something deletes them.
    void initTestCase()
    {
        // The fixture has to exist before the first Executa below, since those statements name no
        // connection of their own.
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("dataset"));
        // The column types set what the tests can expect back: four decimals for VlLimite and
        // milliseconds for DtCadastro. CdCliente has no default, so a new record needs its key
        // from the program.
        Executa(QStringLiteral("CREATE TABLE Clientes (CdCliente INTEGER NOT NULL, DsCliente VARCHAR(60), "
                               "VlLimite NUMERIC(19,4), DtCadastro TIMESTAMP(3), InAtivo SMALLINT, "
                               "CONSTRAINT PK_Clientes PRIMARY KEY (CdCliente))"));
        // Apart from the key the columns accept NULL, which lets the date tests store a row whose
        // date was never set.
        Executa(QStringLiteral("CREATE TABLE Datas (Cd INTEGER PRIMARY KEY, DtData DATE, DtHora TIMESTAMP(3), HrHora TIME)"));
    }
    // Destroys the fixture as soon as the last test is over instead of leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { m_banco.reset(); }
    // Qt Test calls this before each test function and each data row. It empties Clientes alone;
    // tests that use other tables must clear or rebuild them on their own.
    void init() { Executa(QStringLiteral("DELETE FROM Clientes")); }

    // One long sequence in which the steps depend on each other: the record inserted first is
    // reopened, edited, cancelled, posted and finally deleted, so moving a block changes the
    // counts and keys expected further down.
    void cicloCompleto()
    {
        TTabela tab;
        tab.TableName = QStringLiteral("Clientes");
        tab.IndexFieldNames = QStringLiteral("CdCliente");
        int proximo = 1;
        // A leap day with 250 ms: the date exists only in leap years, and the fraction fits
        // TIMESTAMP(3) exactly, so the value can be compared for equality after the round trip.
        const QDateTime agora(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
        // Fills in defaults during Insert, before the caller touches the buffer; DtCadastro is
        // checked right after Insert for that reason.
        tab.OnNewRecord = [&](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("DtCadastro")).SetValue(agora);
            ds.FieldByName(QStringLiteral("InAtivo")).SetValue(1);
        };
        // The check comes before the key is drawn, so a refused record uses up no number: the
        // first Post throws with proximo still 1, and the second Post gets key 1.
        tab.BeforePost = [&](TDataSet &ds) {
            if (ds.FieldByName(QStringLiteral("DsCliente")).IsNull())
                throw EErroValidacao(QStringLiteral("DsCliente"), QStringLiteral("Nome não informado(a) !"));
            // Post also runs this handler for edits. Without the state test, the later edit of
            // VlLimite would give the existing row a new key.
            if (ds.State() == TEstadoDataSet::dsInsert)
                ds.FieldByName(QStringLiteral("CdCliente")).SetValue(proximo++);
        };
        int depoisDeGravar = 0;
        tab.AfterPost = [&](TDataSet &) { ++depoisDeGravar; };
        tab.Open();
        QVERIFY(tab.IsEmpty());
        // An open dataset without rows is at its end at once, so a loop on Eof does not run its
        // body.
        QVERIFY(tab.Eof());

        tab.Insert();
        QCOMPARE(tab.State(), TEstadoDataSet::dsInsert);
        // The field is asked for in lower case here and in upper case below; the lookup must
        // ignore letter case.
        QCOMPARE(tab.FieldByName(QStringLiteral("dtcadastro")).AsDateTime(), agora);
        // Eighteen significant digits are more than a double holds reliably, so a detour through
        // floating point anywhere on the way would show up as a changed amount.
        tab.FieldByName(QStringLiteral("VLLIMITE")).SetValue(QVariant::fromValue(*Moeda::DeTexto("12345678901234.5678")));
        try {
            tab.Post();
            QFAIL("a validação deveria ter recusado");
        } catch (const EErroValidacao &e) {
            QCOMPARE(e.Campo(), QStringLiteral("DsCliente"));
            QCOMPARE(e.Mensagem(), QStringLiteral("Nome não informado(a) !"));
        }
        // Nothing typed is lost by the refusal and nothing reached the table.
        QCOMPARE(tab.State(), TEstadoDataSet::dsInsert);
        QCOMPARE(tab.FieldByName(QStringLiteral("VlLimite")).AsMoeda().ParaTexto(), QStringLiteral("12345678901234.5678"));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 0);

        // Completes the same buffer that was refused, without a new Insert; the amount typed
        // earlier must still be written with it.
        tab.FieldByName(QStringLiteral("DsCliente")).SetValue(QStringLiteral("Casa das Flores"));
        tab.Post();
        // Exactly 1 although Post was called twice: the refused call must not have reached
        // AfterPost.
        QCOMPARE(depoisDeGravar, 1);
        QCOMPARE(tab.State(), TEstadoDataSet::dsBrowse);
        QCOMPARE(tab.FieldByName(QStringLiteral("CdCliente")).AsInteger(), 1);
        // The server turns the amount into text itself, so this checks the stored digits without
        // relying on the client's conversion of numerics.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlLimite::text FROM Clientes WHERE CdCliente = 1")).toString(),
                 QStringLiteral("12345678901234.5678"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DtCadastro FROM Clientes")).toDateTime(), agora);

        // Reopened, the amount comes back exactly and the time keeps its milliseconds.
        tab.Close();
        tab.Open();
        QCOMPARE(tab.RecordCount(), 1);
        QCOMPARE(tab.FieldByName(QStringLiteral("VlLimite")).AsMoeda(), *Moeda::DeTexto("12345678901234.5678"));
        QCOMPARE(tab.FieldByName(QStringLiteral("DtCadastro")).AsDateTime(), agora);

        // Cancel has to bring back the value read from the table and write nothing, so both the
        // field and the stored row are compared with the old name.
        tab.Edit();
        tab.FieldByName(QStringLiteral("DsCliente")).SetValue(QStringLiteral("Outro nome"));
        QVERIFY(tab.FieldByName(QStringLiteral("DsCliente")).Modificado());
        tab.Cancel();
        QCOMPARE(tab.FieldByName(QStringLiteral("DsCliente")).AsString(), QStringLiteral("Casa das Flores"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsCliente FROM Clientes")).toString(), QStringLiteral("Casa das Flores"));

        tab.Edit();
        // Text with a decimal comma is accepted for an amount. The column has scale 4, so 0,1 is
        // read back as 0.1000.
        tab.FieldByName(QStringLiteral("VlLimite")).SetValue(QStringLiteral("0,1"));
        tab.Post();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlLimite::text FROM Clientes")).toString(), QStringLiteral("0.1000"));

        // Append also goes through BeforePost in insert state, so this record receives key 2.
        tab.Append();
        tab.FieldByName(QStringLiteral("DsCliente")).SetValue(QStringLiteral("Segundo"));
        tab.Post();
        QCOMPARE(tab.RecordCount(), 2);
        // The cursor stands on the second record, so a hit has to move it. With both flags true,
        // "casa das" matches "Casa das Flores" despite the letter case and the missing rest of the
        // name.
        QVERIFY(tab.Locate(QStringLiteral("dscliente"), {QStringLiteral("casa das")}, true, true));
        QCOMPARE(tab.FieldByName(QStringLiteral("CdCliente")).AsInteger(), 1);
        // Deletes the record Locate found. The cursor must then stand on the remaining one, which
        // is why the name read below is "Segundo".
        tab.Delete();
        QCOMPARE(tab.RecordCount(), 1);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 1);
        QCOMPARE(tab.FieldByName(QStringLiteral("DsCliente")).AsString(), QStringLiteral("Segundo"));
        // An unknown field name throws; the lookup returns a reference, so it has no null result
        // to offer.
        QVERIFY_THROWS_EXCEPTION(EErro, tab.FieldByName(QStringLiteral("NaoExiste")));
    }

    // Covers a bound parameter, a calculated field, a walk through the rows and the refusal to
    // write through a plain query.
    void navegacaoECalculados()
    {
        // Row 1 lies below the parameter value 2 and must be missing from the result; row 3 has a
        // NULL amount to show what the calculation makes of it.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, VlLimite) VALUES "
                               "(1, 'A', 10), (2, 'B', 20.5), (3, 'C', NULL)"));
        TQuery q;
        q.SQL = QStringLiteral("SELECT CdCliente, DsCliente, VlLimite FROM Clientes WHERE CdCliente >= :Minimo ORDER BY CdCliente");
        q.SetParam(QStringLiteral("minimo"), 2);  // other letter case than in the statement
        // VlDobro is no column of the statement. It is declared before Open, and its value comes
        // from OnCalcFields for each row.
        q.AddCampoCalculado(QStringLiteral("VlDobro"), TTipoCampo::Numerico);
        // For row B, 20.5 times 2 gives 41. For row C the NULL amount reads as 0 through AsMoeda,
        // so the result is 0 and not NULL.
        q.OnCalcFields = [](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("VlDobro")).SetValue(
                QVariant::fromValue(ds.FieldByName(QStringLiteral("VlLimite")).AsMoeda() * Moeda(2)));
        };
        q.Open();
        QStringList vistos;
        // Next past the last row sets Eof and ends the loop; First makes the loop independent of
        // where the cursor stood.
        for (q.First(); !q.Eof(); q.Next())
            vistos << q.FieldByName(QStringLiteral("DsCliente")).AsString() + '=' +
                          q.FieldByName(QStringLiteral("VlDobro")).AsMoeda().ParaTexto();
        QCOMPARE(vistos, QStringList({QStringLiteral("B=41"), QStringLiteral("C=0")}));
        // After the loop the cursor is still on the last row, C. The field reports NULL even
        // though AsMoeda read it as 0, so the two cases stay distinguishable.
        QVERIFY(q.FieldByName(QStringLiteral("VlLimite")).IsNull());
        // A plain query is read-only.
        QVERIFY_THROWS_EXCEPTION(EErro, (q.Edit(), q.FieldByName(QStringLiteral("DsCliente")).SetValue("x"), q.Post()));
        // Leaves any edit state that the refused write may have left behind.
        q.Cancel();
    }

    void numericosComMaisCasas()
    {
        // Coordinates keep their six decimals; amounts and sums stay exact.
        TQuery q;
        // The scale decides the field type: six decimals become Real, four become Numerico.
        // PostgreSQL's SUM over numerics carries no declared scale, and the total must still be
        // read as an exact amount.
        q.SQL = QStringLiteral("SELECT CAST(-26.919789 AS NUMERIC(20,6)) AS VlLatitude, "
                               "CAST(1.2345 AS NUMERIC(19,4)) AS VlPreco, SUM(x) AS VlTotal "
                               "FROM (VALUES (CAST(0.1 AS NUMERIC(19,4))), (0.2)) t(x)");
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("VlLatitude")).Tipo(), TTipoCampo::Real);
        // QCOMPARE compares doubles with a relative tolerance, so this does not demand bit
        // equality.
        QCOMPARE(q.FieldByName(QStringLiteral("VlLatitude")).AsFloat(), -26.919789);
        QCOMPARE(q.FieldByName(QStringLiteral("VlPreco")).Tipo(), TTipoCampo::Numerico);
        // With doubles, 0.1 + 0.2 gives 0.30000000000000004; equality with 0.3 shows that the sum
        // never went through them.
        QCOMPARE(q.FieldByName(QStringLiteral("VlTotal")).AsMoeda(), *Moeda::DeTexto("0.3"));
    }

    // A field's text added to another: the text AsString gives, whole
    // numbers written from their digits, through both readers of rows.
    void textoAnexado_data()
    {
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QString>("esperado");  // null: AsString's own text, whatever it is
        QTest::newRow("zero") << "CAST(0 AS INTEGER)" << "0";
        QTest::newRow("inteiro") << "CAST(4711 AS INTEGER)" << "4711";
        QTest::newRow("negativo") << "CAST(-7 AS INTEGER)" << "-7";
        // The limits of the integer types are included because digits are easily lost there; this
        // is the largest 32-bit value.
        QTest::newRow("maior inteiro") << "CAST(2147483647 AS INTEGER)" << "2147483647";
        QTest::newRow("curto") << "CAST(-32768 AS SMALLINT)" << "-32768";
        QTest::newRow("longo") << "CAST(9223372036854775807 AS BIGINT)" << "9223372036854775807";
        // The smallest 64-bit value has no positive counterpart, so code that negates the number
        // before writing its digits would overflow here.
        QTest::newRow("menor longo") << "CAST(-9223372036854775808 AS BIGINT)" << "-9223372036854775808";
        // A "" literal arrives as an empty but not null QString, so the expected text is really
        // compared; QString() further down is null and skips that comparison.
        QTest::newRow("inteiro nulo") << "CAST(NULL AS INTEGER)" << "";
        QTest::newRow("longo nulo") << "CAST(NULL AS BIGINT)" << "";
        // The outer spaces, the accented letter and the brackets must come through unchanged.
        QTest::newRow("texto") << "CAST(' Água [1] ' AS VARCHAR(20))" << " Água [1] ";
        QTest::newRow("texto vazio") << "CAST('' AS VARCHAR(20))" << "";
        QTest::newRow("texto nulo") << "CAST(NULL AS VARCHAR(20))" << "";
        QTest::newRow("numerico") << "CAST(-1234.5 AS NUMERIC(19,4))" << QString();
        QTest::newRow("real") << "CAST(-26.919789 AS NUMERIC(20,6))" << QString();
        QTest::newRow("data") << "CAST('2026-03-09' AS DATE)" << QString();
        QTest::newRow("data e hora") << "CAST('2026-03-09 14:05:01' AS TIMESTAMP)" << QString();
    }
    void textoAnexado()
    {
        QFETCH(QString, expressao);
        QFETCH(QString, esperado);
        TQuery q;
        TConsultaLote lote;
        // Runs the same checks on both kinds of dataset through their common base; the statement
        // is set on the concrete object, and everything after that goes through the pointer.
        for (TDataSet *ds : std::initializer_list<TDataSet *>{&q, &lote}) {
            const QString sql = QStringLiteral("SELECT %1 AS Valor").arg(expressao);
            if (ds == &q)
                q.SQL = sql;
            else
                lote.SQL = sql;
            ds->Open();
            const TField &f = ds->FieldByName(QStringLiteral("Valor"));
            QString r = QStringLiteral("Pedido ");
            // The text must be added after what r already holds, not replace it.
            f.AnexaTexto(r);
            QCOMPARE(r, QStringLiteral("Pedido ") + f.AsString());
            if (!esperado.isNull())
                QCOMPARE(f.AsString(), esperado);
            // Starts from a null string, the case in which there is nothing to append to. QCOMPARE
            // treats null and empty strings as equal, so NULL fields pass too.
            QString vazio;
            f.AnexaTexto(vazio);
            QCOMPARE(vazio, f.AsString());
            // A whole number's value, and none for a null one.
            bool numero = false;
            // The conversion succeeds only for rows whose expected text is a whole number. Empty,
            // null and ordinary texts leave numero false, and of those the CAST(NULL rows, the
            // text one included, must read as 0.
            const qlonglong n = esperado.toLongLong(&numero);
            if (numero)
                QCOMPARE(f.AsLargeInt(), n);
            else if (expressao.startsWith(QLatin1String("CAST(NULL AS")))
                QCOMPARE(f.AsLargeInt(), 0);
            ds->Close();
        }
    }

    // A date that is not null must be a real date, through a field or a
    // bound parameter; a null one is still written as NULL.
    void datasInvalidasRecusadas_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("aceito");
        // Qt builds an invalid QDate from a day that does not exist; the variant around it is
        // still not null, which is what separates it from a real NULL.
        QTest::newRow("30 de fevereiro") << "DtData" << QVariant(QDate(2024, 2, 30)) << false;
        QTest::newRow("data vazia") << "DtData" << QVariant(QDate()) << false;
        // 2023 is not a leap year, so the date part is invalid although the time is fine.
        QTest::newRow("29/02 de ano comum") << "DtHora" << QVariant(QDateTime(QDate(2023, 2, 29), QTime(10, 0))) << false;
        QTest::newRow("data e hora vazias") << "DtHora" << QVariant(QDateTime()) << false;
        QTest::newRow("25 horas") << "HrHora" << QVariant(QTime(25, 0)) << false;
        QTest::newRow("nulo") << "DtData" << QVariant() << true;
        // A variant that knows its type but holds no value counts as NULL, unlike the variant
        // above that holds an empty QDateTime.
        QTest::newRow("nulo tipado") << "DtHora" << QVariant(QMetaType::fromType<QDateTime>()) << true;
        QTest::newRow("data valida") << "DtData" << QVariant(QDate(2024, 2, 29)) << true;
        QTest::newRow("hora valida") << "HrHora" << QVariant(QTime(23, 59, 59)) << true;
    }
    void datasInvalidasRecusadas()
    {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(bool, aceito);
        // The init function does not clear Datas, and both halves of this test count its rows, so
        // it is emptied here and again before the second half.
        Executa(QStringLiteral("DELETE FROM Datas"));
        // A column name cannot be a bound parameter, so it is put into the text; the value itself
        // is still bound.
        const QString contaNulos = QStringLiteral("SELECT COUNT(*) FROM Datas WHERE %1 IS NULL").arg(coluna);

        // Through a bound parameter.
        const QString insere = QStringLiteral("INSERT INTO Datas (Cd, %1) VALUES (1, :valor)").arg(coluna);
        if (aceito) {
            Executa(insere, {{QStringLiteral("valor"), valor}});
            // One row was inserted, so the count of NULLs is 1 for a null value and 0 for a real
            // date.
            QCOMPARE(Conta(contaNulos), valor.isNull() ? 1 : 0);
        } else {
            // The handler for database errors stands before the general one so that a refusal by
            // the server counts as a failure: the program itself must stop the value before it is
            // sent.
            try {
                Executa(insere, {{QStringLiteral("valor"), valor}});
                QFAIL("data inválida gravada");
            } catch (const EErroBanco &) {
                QFAIL("recusada só pelo servidor");
            } catch (const EErro &e) {
                QVERIFY2(e.Mensagem().startsWith(QStringLiteral("Data inválida")), qPrintable(e.Mensagem()));
            }
            QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Datas")), 0);
        }

        // Through a dataset field, which names itself.
        Executa(QStringLiteral("DELETE FROM Datas"));
        TTabela tab;
        tab.TableName = QStringLiteral("Datas");
        tab.Open();
        tab.Insert();
        tab.FieldByName(QStringLiteral("Cd")).SetValue(2);
        TField &campo = tab.FieldByName(coluna);
        // The error text has to use this caption, so the message expected below contains "Data de
        // teste" and not the column name.
        campo.DisplayLabel = QStringLiteral("Data de teste");
        if (aceito) {
            campo.SetValue(valor);
            tab.Post();
            QCOMPARE(Conta(contaNulos), valor.isNull() ? 1 : 0);
        } else {
            // The field refuses at SetValue, before any Post, so the bad value never enters the
            // buffer.
            try {
                campo.SetValue(valor);
                QFAIL("data inválida aceita pelo campo");
            } catch (const EErro &e) {
                QCOMPARE(e.Mensagem(),
                         QStringLiteral("Data inválida em Data de teste: o valor não é nulo nem uma data existente."));
            }
            // The record stays usable after the refusal: it still has Cd = 2 and a NULL date, and
            // the Post that follows stores it that way.
            QVERIFY(campo.IsNull());
            tab.Post();
            QCOMPARE(Conta(contaNulos), 1);  // the row as it was, not the refused value
        }
    }

    // An amount the program cannot hold is an error naming it, not a 0 on the screen.
    void valorForaDaFaixaNaLeitura()
    {
        // The range is checked while rows are read, so the error comes from Open and not from a
        // later AsMoeda.
        TQuery q;
        // Counted in ten-thousandths this is 9999999999999999999, above the 64-bit maximum of
        // 9223372036854775807, although NUMERIC(19,4) holds it.
        q.SQL = QStringLiteral("SELECT CAST(999999999999999.9999 AS NUMERIC(19,4)) AS VlTotal");
        try {
            q.Open();
            QFAIL("valor fora da faixa lido");
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Valor fora da faixa monetária: 999999999999999.9999"));
        }
        // The lower end of the range, -9223372036854775807 ten-thousandths, must still be read. It
        // also shows that the query can be opened again after a failed Open.
        q.SQL = QStringLiteral("SELECT CAST(-922337203685477.5807 AS NUMERIC(19,4)) AS VlTotal");
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("VlTotal")).AsMoeda(), Moeda::Minimo());
    }

    // The row disappears between Edit and Post. Post must notice that nothing was updated, throw,
    // and keep the edit with its typed text.
    void alteracaoConcorrenteNaoSobrescreve()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente) VALUES (7, 'Original')"));
        TTabela tab;
        tab.TableName = QStringLiteral("Clientes");
        tab.Open();
        tab.Edit();
        tab.FieldByName(QStringLiteral("DsCliente")).SetValue(QStringLiteral("Minha versão"));
        // Another workstation deletes the row meanwhile.
        Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente = 7"));
        QVERIFY_THROWS_EXCEPTION(EErro, tab.Post());
        QCOMPARE(tab.State(), TEstadoDataSet::dsEdit);
        QCOMPARE(tab.FieldByName(QStringLiteral("DsCliente")).AsString(), QStringLiteral("Minha versão"));
    }

    // Two workstations edit the same price: the second is told and the
    // first one's value stays; after a refresh the second can write.
    void duasEstacoesEditamOMesmoPreco()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, VlLimite) VALUES (5, 'Loja', 100)"));
        TConexao &conexaoA = m_banco->Conexao();
        // A separate connection stands for the second workstation. It gets the fixture's
        // parameters, so both sides work on the same database.
        TConexao conexaoB(QStringLiteral("estacao_b"));
        const TParametrosConexao p = m_banco->Parametros();
        // The parameters are captured by value, so the callable does not depend on the local
        // variable.
        conexaoB.DefineGancho([p] { return p; });
        TTabela a, b;
        a.Conexao = &conexaoA;
        b.Conexao = &conexaoB;
        // Both tables read the row and enter edit before either one posts, so each holds 100 as
        // the value it read.
        for (TTabela *t : {&a, &b}) {
            t->TableName = QStringLiteral("Clientes");
            t->Open();
            t->Edit();
        }
        a.FieldByName(QStringLiteral("VlLimite")).SetValue(QVariant::fromValue(Moeda(150)));
        b.FieldByName(QStringLiteral("VlLimite")).SetValue(QVariant::fromValue(Moeda(200)));
        // The first write turns 100 into 150. The second Post still expects 100, finds 150 and
        // must be refused.
        a.Post();
        try {
            b.Post();
            QFAIL("a segunda estação gravou por cima da primeira");
        } catch (const EErroRegistroAlterado &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("O registro foi excluído ou alterado por outro usuário. "
                                                  "Atualize a tela e tente novamente."));
        }
        QCOMPARE(b.State(), TEstadoDataSet::dsEdit);
        // The refused amount is still in the buffer, so the clerk does not have to type it again.
        QCOMPARE(b.FieldByName(QStringLiteral("VlLimite")).AsMoeda(), Moeda(200));
        // Read through the first connection, so it sees what the server has committed or what A
        // wrote, not the pending value of B.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlLimite::text FROM Clientes WHERE CdCliente = 5"), {}, &conexaoA)
                     .toString(), QStringLiteral("150.0000"));
        // The failed post left no transaction or lock behind on either side.
        QCOMPARE(conexaoB.ProfundidadeTransacao, 0);
        // Cancel gives up the pending 200 before Refresh reads the row again. The next edit then
        // starts from 150, so its comparison matches and 200 can be written.
        b.Cancel();
        b.Refresh();
        QCOMPARE(b.FieldByName(QStringLiteral("VlLimite")).AsMoeda(), Moeda(150));
        b.Edit();
        b.FieldByName(QStringLiteral("VlLimite")).SetValue(QVariant::fromValue(Moeda(200)));
        b.Post();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlLimite::text FROM Clientes WHERE CdCliente = 5"), {}, &conexaoA)
                     .toString(), QStringLiteral("200.0000"));
    }

    // What the other workstation did to the row, and what this one writes:
    // a write or deletion goes through only when the row is still as read,
    // compared exactly for NULLs, amounts, real numbers and times.
    void gravaSoRegistroComoLido_data()
    {
        // Each row pairs the other workstation's statement with one action here. Precos always
        // starts with the same single row, so the expected texts follow from that row and the two
        // actions.
        QTest::addColumn<QString>("outra");      // the other workstation's statement, or none
        QTest::addColumn<QString>("campo");      // what this one edits; empty deletes
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("recusa");
        QTest::addColumn<QString>("confere");    // read afterwards
        QTest::addColumn<QString>("esperado");
        const QString preco = QStringLiteral("VlPreco::text");
        QTest::newRow("mesmo preço") << "UPDATE Precos SET VlPreco = 15" << "VlPreco" << QVariant(20.0) << true
                                     << preco << "15.0000";
        // The value read was NULL and the other side filled it in; NULL against 15 must count as a
        // change.
        QTest::newRow("preço nulo preenchido pela outra") << "UPDATE Precos SET VlNulo = 15" << "VlNulo"
                                                          << QVariant(20.0) << true << "VlNulo::text" << "15.0000";
        // In SQL, NULL = NULL is not true, so a plain equality test would refuse this untouched
        // row.
        QTest::newRow("preço nulo intacto") << "" << "VlNulo" << QVariant(20.0) << false << "VlNulo::text"
                                            << "20.0000";
        // A change to a column this side did not edit does not block the write, and it must
        // survive: both "Porca" and 20.0000 are expected, so the old product name is not written
        // back.
        QTest::newRow("outra coluna") << "UPDATE Precos SET DsProduto = 'Porca'" << "VlPreco" << QVariant(20.0)
                                      << false << "DsProduto || ' ' || VlPreco::text" << "Porca 20.0000";
        // The stored value is 0.1 + 0.2 in double precision, 0.30000000000000004, and must be
        // recognised as unchanged.
        QTest::newRow("real intacto") << "" << "VlPeso" << QVariant(1.5) << false << "VlPeso::text" << "1.5";
        // 0.3 differs from the value read only in the last digits of a double; a comparison of
        // rounded texts would miss it.
        QTest::newRow("real alterado na última casa")
            << "UPDATE Precos SET VlPeso = 0.3" << "VlPeso" << QVariant(2.0) << true << "VlPeso::text" << "0.3";
        // A REAL 0.1 widened to double is no longer 0.1, so comparing without regard to the
        // column's precision would refuse an untouched row.
        QTest::newRow("real simples intacto") << "" << "VlFator" << QVariant(2.5) << false << "VlFator::text" << "2.5";
        QTest::newRow("oito casas intactas") << "" << "VlTaxa" << QVariant(3.0) << false << "VlTaxa::text"
                                             << "3.00000000";
        // The change is in the eighth decimal, 1.23456789 to 1.23456788, which a comparison at
        // four decimals would overlook.
        QTest::newRow("oito casas alteradas")
            << "UPDATE Precos SET VlTaxa = 1.23456788" << "VlTaxa" << QVariant(3.0) << true << "VlTaxa::text"
            << "1.23456788";
        // The row holds .345678 seconds while QDateTime keeps milliseconds. The lost 678
        // microseconds must not make an untouched row look changed.
        QTest::newRow("microssegundos intactos")
            << "" << "DtAlteracao" << QVariant(QDateTime(QDate(2017, 1, 2), QTime(3, 4, 5))) << false
            << "DtAlteracao::text" << "2017-01-02 03:04:05";
        QTest::newRow("excluída pela outra") << "DELETE FROM Precos" << "VlPreco" << QVariant(20.0) << true
                                             << "COUNT(*)::text" << "0";
        // An empty field name makes the test delete instead of edit. No column is edited then, yet
        // the changed price must still stop the deletion.
        QTest::newRow("exclusão de linha alterada") << "UPDATE Precos SET VlPreco = 15" << "" << QVariant() << true
                                                    << preco << "15.0000";
        QTest::newRow("exclusão de linha nula alterada")
            << "UPDATE Precos SET VlNulo = 1" << "" << QVariant() << true << "VlNulo::text" << "1.0000";
        // The untouched row contains a NULL, real numbers and microseconds, so a deletion that
        // compares any of them inexactly would be refused here.
        QTest::newRow("exclusão de linha intacta") << "" << "" << QVariant() << false << "COUNT(*)::text" << "0";
        QTest::newRow("exclusão de linha já excluída") << "DELETE FROM Precos" << "" << QVariant() << true
                                                       << "COUNT(*)::text" << "0";
    }

    void gravaSoRegistroComoLido()
    {
        QFETCH(QString, outra);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(bool, recusa);
        QFETCH(QString, confere);
        QFETCH(QString, esperado);
        // The data rows change or delete the single product, and init does not touch this table,
        // so it is rebuilt for each of them.
        Executa(QStringLiteral("DROP TABLE IF EXISTS Precos"));
        Executa(QStringLiteral("CREATE TABLE Precos (CdProduto INTEGER PRIMARY KEY, DsProduto VARCHAR(40), "
                               "VlPreco NUMERIC(19,4), VlNulo NUMERIC(19,4), VlPeso DOUBLE PRECISION, VlFator REAL, "
                               "VlTaxa NUMERIC(15,8), DtAlteracao TIMESTAMP(6))"));
        Executa(QStringLiteral("INSERT INTO Precos VALUES (1, 'Parafuso', 12.3456, NULL, CAST(0.1 AS DOUBLE PRECISION) + 0.2, 0.1, 1.23456789, "
                               "'2016-09-05 10:11:12.345678')"));
        EsqueceCatalogo();
        TTabela tab;
        tab.TableName = QStringLiteral("Precos");
        tab.Open();
        // The other workstation acts after Open but before Edit, so the comparison has to use the
        // values read by Open. Its connection lives only inside this block.
        if (!outra.isEmpty()) {
            TConexao estacao(QStringLiteral("outra_estacao"));
            const TParametrosConexao p = m_banco->Parametros();
            estacao.DefineGancho([p] { return p; });
            Executa(outra, {}, &estacao);
        }
        // Wraps both actions so that the refusal and the success branch run exactly the same
        // steps; Delete needs no Edit before it.
        auto operacao = [&] {
            if (campo.isEmpty()) {
                tab.Delete();
                return;
            }
            tab.Edit();
            tab.FieldByName(campo).SetValue(valor);
            tab.Post();
        };
        if (recusa) {
            QVERIFY_THROWS_EXCEPTION(EErroRegistroAlterado, operacao());
            // Nothing typed is lost, and the row stays on screen.
            QCOMPARE(tab.RecordCount(), 1);
            if (!campo.isEmpty()) {
                QCOMPARE(tab.State(), TEstadoDataSet::dsEdit);
                // The refused edits in the table all use numeric values, so comparing as floating
                // point is enough here.
                QCOMPARE(tab.FieldByName(campo).AsFloat(), valor.toDouble());
            }
        } else {
            operacao();
            QCOMPARE(tab.State(), TEstadoDataSet::dsBrowse);
        }
        // The checked text is an expression, so COUNT(*) still returns a row with "0" after a
        // deletion, where a plain column would return none.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT %1 FROM Precos").arg(confere)).toString(), esperado);
    }

    void regraDeGravacaoRecusa()
    {
        TTabela tab;
        tab.TableName = QStringLiteral("Clientes");
        tab.Open();
        // The hook is a static member and so applies to every dataset in the process, not just to
        // tab.
        TDataSet::VerificaGravacao = [] { throw EErro(QStringLiteral("Usuário sem permissão de gravação.")); };
        tab.Insert();
        tab.FieldByName(QStringLiteral("CdCliente")).SetValue(99);
        QVERIFY_THROWS_EXCEPTION(EErro, tab.Post());
        // Cleared as soon as the refusal is checked; left in place, it would refuse the second
        // Post below and the writes of later tests.
        TDataSet::VerificaGravacao = nullptr;
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 0);
        // Posts the same buffer again without a new Insert, which works only if the refusal left
        // the record pending.
        tab.Post();
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), 1);
    }

    void sinaisParaControles()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente) VALUES (1, 'A'), (2, 'B')"));
        TTabela tab;
        tab.TableName = QStringLiteral("Clientes");
        // Descending order puts key 2 first, so the single Next below moves to key 1.
        tab.IndexFieldNames = QStringLiteral("CdCliente DESC");
        tab.Open();
        QCOMPARE(tab.FieldByName(QStringLiteral("CdCliente")).AsInteger(), 2);
        // The spies are attached after Open, so its signals are not counted: one Next, one Edit
        // and one SetValue must each give exactly one signal.
        QSignalSpy rolou(&tab, &TDataSet::RegistroMudou);
        QSignalSpy estado(&tab, &TDataSet::EstadoMudou);
        QSignalSpy campo(&tab, &TDataSet::CampoMudou);
        tab.Next();
        tab.Edit();
        tab.FieldByName(QStringLiteral("DsCliente")).SetValue(QStringLiteral("Z"));
        QCOMPARE(rolou.count(), 1);
        QCOMPARE(estado.count(), 1);
        QCOMPARE(campo.count(), 1);
        // The address is kept to prove that Post and Refresh reuse the field object; controls
        // holding the pointer would otherwise be left with a dead one.
        TField *antes = &tab.FieldByName(QStringLiteral("DsCliente"));
        tab.Post();
        tab.Refresh();
        // Refresh keeps the row and the field objects that controls hold.
        QCOMPARE(tab.FieldByName(QStringLiteral("CdCliente")).AsInteger(), 1);
        QCOMPARE(&tab.FieldByName(QStringLiteral("DsCliente")), antes);
        QCOMPARE(antes->AsString(), QStringLiteral("Z"));
        // The property takes the text while the table is open; it is the next Open that must throw
        // on an order that is more than a list of columns.
        tab.IndexFieldNames = QStringLiteral("CdCliente; DROP TABLE Clientes");
        tab.Close();
        QVERIFY_THROWS_EXCEPTION(EErro, tab.Open());
    }

    // A refusal of the server for a field a window shows reaches the clerk
    // by its caption: a second key, a code with no row, a missing value,
    // and a deletion that other rows still name. Without captions the
    // server's text stands. The buffer is kept in every case.
    void recusasPeloRotulo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("rotulos");
        QTest::addColumn<QString>("campo");     // field named by the refusal; empty: none
        QTest::addColumn<QString>("mensagem");  // expected start of the message
        // The captions are in Portuguese and differ from the column names, so a message built from
        // the column name would not match.
        QTest::newRow("chave repetida") << "unica" << true << "CdGrupo" << "Código já cadastrado(a) !";
        QTest::newRow("nome repetido") << "nome" << true << "DsGrupo" << "Nome do Grupo já cadastrado(a) !";
        QTest::newRow("código sem linha") << "estrangeira" << true << "CdTipo" << "Tipo não cadastrado(a) !";
        QTest::newRow("sem valor") << "nulo" << true << "DsGrupo" << "Nome do Grupo não informado(a) !";
        // The deletion concerns the whole record, so no field is expected, only the start of a
        // general message.
        QTest::newRow("exclusão com dependentes") << "exclusao" << true << QString()
                                                  << "Para que a exclusão do registro em questão seja feita com sucesso";
        // The expected start is PostgreSQL's own English wording, so this row depends on a server
        // that reports in English.
        QTest::newRow("sem rótulos") << "estrangeira" << false << QString() << "ERROR:  insert or update on table";
    }
    void recusasPeloRotulo()
    {
        QFETCH(QString, caso);
        QFETCH(bool, rotulos);
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        // One statement drops the three tables together, so the foreign keys among them do not
        // stand in the way.
        Executa(QStringLiteral("DROP TABLE IF EXISTS ItensGrupoR, GruposR, TiposR"));
        Executa(QStringLiteral("CREATE TABLE TiposR (CdTipo INTEGER PRIMARY KEY)"));
        Executa(QStringLiteral("CREATE TABLE GruposR (CdGrupo INTEGER NOT NULL, DsGrupo VARCHAR(30) NOT NULL,"
                               " CdTipo INTEGER, CONSTRAINT PK_GruposR PRIMARY KEY (CdGrupo),"
                               " CONSTRAINT UQ_GruposR_Ds UNIQUE (DsGrupo),"
                               " CONSTRAINT FK_GruposR_Tipo FOREIGN KEY (CdTipo) REFERENCES TiposR (CdTipo))"));
        Executa(QStringLiteral("CREATE TABLE ItensGrupoR (CdItem INTEGER PRIMARY KEY,"
                               " CdGrupo INTEGER REFERENCES GruposR (CdGrupo))"));
        // The parents go in first because the foreign keys are checked on each insert: type, then
        // group, then the item that refers to the group.
        Executa(QStringLiteral("INSERT INTO TiposR VALUES (1)"));
        Executa(QStringLiteral("INSERT INTO GruposR VALUES (1, 'Um', 1)"));
        Executa(QStringLiteral("INSERT INTO ItensGrupoR VALUES (1, 1)"));
        TTabela t;
        t.TableName = QStringLiteral("GruposR");
        t.IndexFieldNames = QStringLiteral("CdGrupo");
        // The captions are keyed by lower-case column names, although the table is declared with
        // mixed case.
        if (rotulos)
            t.Rotulos = {{QStringLiteral("cdgrupo"), QStringLiteral("Código")},
                         {QStringLiteral("dsgrupo"), QStringLiteral("Nome do Grupo")},
                         {QStringLiteral("cdtipo"), QStringLiteral("Tipo")}};
        t.Open();
        QString texto, nomeado;
        try {
            // The cursor is on the only group, which an item still refers to, so the server must
            // refuse the deletion.
            if (caso == QLatin1String("exclusao")) {
                t.Delete();
            } else {
                t.Append();
                // Each case breaks a single rule: key 1 again, the name "Um" again, a name left
                // out, or type 9, which does not exist. The other values stay valid so that the
                // refusal has one possible cause.
                const bool repete = caso == QLatin1String("unica");
                t.FieldByName(QStringLiteral("CdGrupo")).SetValue(repete ? 1 : 2);
                if (caso != QLatin1String("nulo"))
                    t.FieldByName(QStringLiteral("DsGrupo")).SetValue(caso == QLatin1String("nome") ? "Um" : "Dois");
                t.FieldByName(QStringLiteral("CdTipo")).SetValue(caso == QLatin1String("estrangeira") ? 9 : 1);
                t.Post();
            }
            QFAIL("the server should have refused");
        } catch (const EErroValidacao &e) {
            // This more specific error also carries the field. A plain EErro leaves nomeado empty,
            // which is what the cases without a named field expect.
            texto = e.Mensagem();
            nomeado = e.Campo();
        } catch (const EErro &e) {
            texto = e.Mensagem();
        }
        QVERIFY2(texto.startsWith(mensagem), qPrintable(texto));
        // Letter case is ignored because the name of the field may come back in the server's
        // spelling.
        QCOMPARE(nomeado.toLower(), campo.toLower());
        if (caso != QLatin1String("exclusao"))
            QCOMPARE(t.State(), TEstadoDataSet::dsInsert);
        // The group inserted at the start must be the only one left, whether an insert or the
        // deletion was refused.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GruposR")), 1);
    }
};

// Uses an application object without a graphical interface, so the tests need no display. The moc
// include is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_DataSet.moc"
