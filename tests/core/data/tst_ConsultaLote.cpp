// The bulk query against a real PostgreSQL database: the same fields, types
// and values as a TQuery of the same statement, read whole or as the rows
// arrive, and the order it puts its rows in equal to the server's ORDER BY.

#include "data/ConsultaLote.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QTest>
#include <memory>

class TestConsultaLote : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("consultalote"));
        Executa(QStringLiteral(
            "CREATE TABLE Valores (Cd INTEGER PRIMARY KEY, Nome VARCHAR(20), Texto TEXT, Fixo CHAR(4),"
            " Valor NUMERIC(19,4), Taxa NUMERIC(9,6), Momento TIMESTAMP(3), Dia DATE, Hora TIME, Ativo BOOLEAN,"
            " Grande BIGINT, Pequeno SMALLINT)"));
        // Repeated names and dates (read once, held once), nulls in every
        // column, negative and widest amounts, milliseconds, accents.
        Executa(QString::fromUtf8(
            "INSERT INTO Valores VALUES"
            " (1, 'ANA', 'ação', 'AB', 10.5, 1.123456, '2026-03-01 10:00:00.250', '2026-03-01', '10:30', true, 9000000000, 3),"
            " (2, 'ANA', '', 'AB', -0.0001, NULL, '2026-03-01 10:00:00.250', '2026-03-01', NULL, false, -5, -3),"
            " (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (4, 'BRUNO', 'x', 'C', 922337203685477.5807, 0, '2025-12-31 23:59:59.999', '2025-12-31', '00:00', true, 0, 0),"
            " (5, 'BRUNO', 'y', 'C', -922337203685477.5807, -2.5, '2026-03-01 10:00:00.249', '2024-02-29', '23:59:59', NULL, 1, 1),"
            " (6, 'ANA', 'z', 'AB', 0, 3, '2026-03-01 10:00:00.250', '2026-03-02', '12:00', false, 2, 2)"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    void mesmosValores_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("aoChegar");
        const auto caso = [](const char *nome, const char *sql) {
            QTest::newRow(nome) << QString::fromUtf8(sql) << false;
            QTest::newRow((QByteArray(nome) + " as they arrive").constData()) << QString::fromUtf8(sql) << true;
        };
        caso("table", "SELECT * FROM Valores WHERE Cd >= :Minimo ORDER BY Cd");
        caso("expressions",
             "SELECT Cd, COALESCE(Valor, 0) / 7 - 1.25 AS Conta, 0.00 AS Zero, Valor / 3 AS Terco, Nome || '!' AS Grito,"
             " row_number() OVER (ORDER BY Nome, Cd) AS Ordem, Momento + interval '1 day' AS Amanha"
             " FROM Valores WHERE Cd >= :Minimo ORDER BY Cd");
        caso("no rows", "SELECT * FROM Valores WHERE Cd < :Minimo");
        // Enough rows to be read in slices (or batches) on several threads.
        caso("many rows",
             "SELECT V.*, G, row_number() OVER (ORDER BY G DESC, Cd) AS Ordem, Momento + G * interval '1 hour' AS Depois"
             " FROM Valores V CROSS JOIN generate_series(1, 12000) G WHERE Cd >= :Minimo ORDER BY G, Cd");
        // Values only the driver reads, each of its own type; a text, a
        // date, a null and a list bound; a name and a marker in quotes.
        caso("other types and markers",
             "SELECT Cd, Taxa::FLOAT8 AS Dobro, Taxa::REAL AS Simples, Hora, Momento::DATE AS Data, CAST(Cd AS OID) AS Id,"
             " to_json(Nome) AS Js, interval '1 hour' * Cd AS Intervalo, ARRAY[Cd, Pequeno] AS Lista,"
             " CAST(Valor AS NUMERIC(30, 10)) AS Longo, 'a :Minimo b' AS Marca, Nome::NAME AS Nome63,"
             " CAST(Nome AS CHAR(6)) AS Seis FROM Valores"
             " WHERE Cd >= :Minimo AND COALESCE(Nome, '') <> :Nome AND Cd = ANY(CAST(:Lista AS INTEGER[]))"
             " AND (Dia IS NULL OR Dia <> :Dia) AND COALESCE(Texto, '') <> COALESCE(:Nulo, '?') ORDER BY Cd");
        // Texts each on one row (read without looking them up once that is
        // clear) beside texts that repeat, and a column that starts repeating
        // late, in slices (or batches) on several threads.
        caso("texts that hardly repeat",
             "SELECT G, 'CLIENTE ' || G AS Nome, CASE WHEN G % 3 = 0 THEN NULL ELSE 'ANA' END AS Repetido,"
             " CASE WHEN G < 20000 THEN 'T' || G ELSE 'FIM' END AS Tarde"
             " FROM generate_series(1, 40000) G WHERE G >= :Minimo ORDER BY G");
    }
    void mesmosValores()
    {
        QFETCH(QString, sql);
        QFETCH(bool, aoChegar);
        const TParametros p{{QStringLiteral("Minimo"), 1},
                            {QStringLiteral("Nome"), QStringLiteral("BRUNO")},
                            {QStringLiteral("Lista"), QVariantList{1, 2, 3, 5, 6}},
                            {QStringLiteral("Dia"), QDate(2026, 3, 2)},
                            {QStringLiteral("Nulo"), QVariant(QMetaType(QMetaType::QString))}};
        TQuery q;
        q.SQL = sql;
        for (const auto &[nome, valor] : p.Itens())
            if (sql.contains(u':' + nome))
                q.SetParam(nome, valor);
        q.Open();
        TConsultaLote l;
        l.SQL = sql;
        for (const auto &[nome, valor] : p.Itens())
            if (sql.contains(u':' + nome))
                l.Parametros.Adiciona(nome, valor);
        l.AoChegar = aoChegar;
        l.Open();
        MesmosCampos(q, l);
    }

    // A statement the server fails after sending rows: its error, as the
    // driver words it, and the session usable after; in a transaction of
    // the reader's own, too.
    void erroNoMeioDasLinhas()
    {
        for (bool instantaneo : {false, true}) {
            TConsultaLote l;
            // Unsorted, so rows go out before the failing one is reached.
            l.SQL = QStringLiteral("SELECT Cd, 10 / (G - 9000) AS Conta FROM generate_series(1, 12000) G CROSS JOIN Valores");
            l.AoChegar = true;
            try {
                if (instantaneo)
                    l.AbreInstantaneo({QStringLiteral("SET LOCAL work_mem = '8MB'")});
                else
                    l.Open();
                QFAIL("no error");
            } catch (const EErroBanco &e) {
                QCOMPARE(e.CodigoEstado(), QStringLiteral("22012"));
                QVERIFY2(e.Mensagem().contains(QStringLiteral("division by zero")) || e.Mensagem().contains(QStringLiteral("divisão")),
                         qPrintable(e.Mensagem()));
            }
            QVERIFY(!l.Active());
            QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Valores")).toInt(), 6);
        }
    }

    // Names and ranks of a small statement joined to the rows by the
    // dataset: what the server's LEFT JOIN gives, matched keys, keys not
    // found and null keys, on one thread and on several.
    void juncao_data()
    {
        QTest::addColumn<int>("vezes");
        QTest::newRow("few rows") << 1;
        QTest::newRow("many rows") << 12000;
    }
    void juncao()
    {
        QFETCH(int, vezes);
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Rotulos (Cd SMALLINT PRIMARY KEY, Rotulo TEXT, Peso NUMERIC(19,4))"));
        Executa(QString::fromUtf8("INSERT INTO Rotulos VALUES (3, 'três', 1.5), (0, 'zero', NULL), (1, NULL, -2),"
                                  " (9, 'sem linha', 4) ON CONFLICT DO NOTHING"));
        const QString linhas = QStringLiteral(
            "SELECT V.Cd, V.Nome, V.Pequeno, G FROM Valores V CROSS JOIN generate_series(1, %1) G").arg(vezes);
        const QString rotulos = QStringLiteral(
            "SELECT Cd, Rotulo, row_number() OVER (ORDER BY Rotulo DESC, Cd) AS Ordem, Peso FROM Rotulos");
        TQuery q;
        q.SQL = QStringLiteral("SELECT L.*, R.Rotulo, R.Ordem, R.Peso FROM (%1) L LEFT JOIN (%2) R ON R.Cd = L.Pequeno"
                               " ORDER BY L.G, L.Cd").arg(linhas, rotulos);
        q.Open();
        for (bool aoChegar : {false, true}) {
            TConsultaLote l;
            l.SQL = linhas + QStringLiteral(" ORDER BY G, Cd");
            l.Juncoes = {{QStringLiteral("pequeno"), rotulos}};
            l.AoChegar = aoChegar;
            l.Open();
            MesmosCampos(q, l);
        }
        TConsultaLote l;
        l.SQL = linhas + QStringLiteral(" ORDER BY G, Cd");
        l.Juncoes = {{QStringLiteral("pequeno"), rotulos}};
        l.AoChegar = true;
        l.Open();
        // Every kind of key is there: found, not found, null.
        QVERIFY(l.Locate(QStringLiteral("Pequeno"), {3}));
        QCOMPARE(l.FieldByName(QStringLiteral("Rotulo")).AsString(), QString::fromUtf8("três"));
        QVERIFY(l.Locate(QStringLiteral("Pequeno"), {-3}));
        QVERIFY(l.FieldByName(QStringLiteral("Ordem")).IsNull());
        QVERIFY(l.Locate(QStringLiteral("Cd"), {3}));
        QVERIFY(l.FieldByName(QStringLiteral("Peso")).IsNull());
    }

    // A small table's names joined with their ranks: by name, then code;
    // a missing name has no rank and goes last; rows put in order by the
    // rank read in the order of the names.
    void nomes()
    {
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Nomes (Cd INTEGER PRIMARY KEY, Nome TEXT)"));
        Executa(QStringLiteral("INSERT INTO Nomes VALUES (1, 'CARLOS'), (2, 'ANA'), (3, NULL), (4, 'ANA'),"
                               " (5, 'BETO'), (6, 'ZECA') ON CONFLICT DO NOTHING"));
        TConsultaLote l;
        l.SQL = QStringLiteral("SELECT Cd FROM Valores");
        l.Juncoes = {{QStringLiteral("Cd"), TConsultaLote::SqlNomes(QStringLiteral("Nomes"), QStringLiteral("Cd"),
                                                                    QStringLiteral("Nome"), QStringLiteral("DsNome"),
                                                                    QStringLiteral("Posicao"))}};
        l.Ordem = QStringList{QStringLiteral("Posicao"), QStringLiteral("Cd")};
        l.AbreInstantaneo();
        const QList<int> codigos{2, 4, 5, 1, 6, 3};
        const QStringList nomes{QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("BETO"),
                                QStringLiteral("CARLOS"), QStringLiteral("ZECA"), QString()};
        const QList<QVariant> posicoes{1, 2, 3, 4, 5, QVariant()};
        QCOMPARE(l.RecordCount(), int(codigos.size()));
        l.First();
        for (qsizetype i = 0; i < codigos.size(); ++i, l.Next()) {
            QCOMPARE(l.FieldByName(QStringLiteral("Cd")).AsInteger(), codigos[i]);
            QCOMPARE(l.FieldByName(QStringLiteral("DsNome")).IsNull(), nomes[i].isNull());
            QCOMPARE(l.FieldByName(QStringLiteral("DsNome")).AsString(), nomes[i]);
            QCOMPARE(l.FieldByName(QStringLiteral("Posicao")).IsNull(), posicoes[i].isNull());
            if (!posicoes[i].isNull())
                QCOMPARE(l.FieldByName(QStringLiteral("Posicao")).AsInteger(), posicoes[i].toInt());
        }
    }

    // A key that comes twice would multiply rows in a join: refused, as is a
    // key column that is not a whole number or not there.
    void juncaoRecusada_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("sql");
        QTest::newRow("repeated key") << "Cd" << "SELECT 1, 'a' UNION ALL SELECT 1, 'b'";
        QTest::newRow("null key") << "Cd" << "SELECT NULL::INTEGER, 'a'";
        QTest::newRow("text column") << "Nome" << "SELECT 1, 'a'";
        QTest::newRow("unknown column") << "Inexistente" << "SELECT 1, 'a'";
    }
    void juncaoRecusada()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, sql);
        TConsultaLote l;
        l.SQL = QStringLiteral("SELECT Cd, Nome FROM Valores");
        l.Juncoes = {{coluna, sql}};
        QVERIFY_THROWS_EXCEPTION(EErro, l.Open());
        QVERIFY(!l.Active());
    }

    // Ascending with nulls last, as ORDER BY: the server's order is the
    // reference, and ties keep the statement's order (by Cd here).
    void ordem_data()
    {
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<int>("vezes");
        QTest::newRow("amount") << "Valor" << 1;
        QTest::newRow("date-time with milliseconds") << "Momento" << 1;
        QTest::newRow("date, then negative integers") << "Dia;Pequeno" << 1;
        QTest::newRow("bigint, then smallint") << "Grande;Pequeno" << 1;
        QTest::newRow("computed rank") << "Ordem" << 1;
        // Keys worked out on several threads.
        QTest::newRow("many rows: date, then amount") << "Dia;Valor" << 8000;
    }
    void ordem()
    {
        QFETCH(QString, colunas);
        QFETCH(int, vezes);
        const QString base = QStringLiteral(
            "SELECT Cd, Valor, Momento, Dia, Pequeno, Grande, Taxa, row_number() OVER (ORDER BY Nome DESC, Cd) AS Ordem"
            " FROM Valores CROSS JOIN generate_series(1, %1) G").arg(vezes);
        TQuery q;
        q.SQL = QStringLiteral("SELECT * FROM (%1) X ORDER BY %2, Cd").arg(base, QString(colunas).replace(u';', u','));
        q.Open();
        QStringList esperado;
        for (q.First(); !q.Eof(); q.Next())
            esperado << q.FieldByName(QStringLiteral("Cd")).AsString();
        for (bool aoChegar : {false, true}) {
            TConsultaLote l;
            l.SQL = base + QStringLiteral(" ORDER BY Cd");
            l.Ordem = colunas.split(u';');
            l.AoChegar = aoChegar;
            l.Open();
            QStringList obtido;
            for (l.First(); !l.Eof(); l.Next())
                obtido << l.FieldByName(QStringLiteral("Cd")).AsString();
            QCOMPARE(obtido, esperado);
        }
    }

    // A text's order belongs to the server's collation: refused, as an
    // unknown column is.
    void ordemRecusada()
    {
        for (const char *coluna : {"Nome", "Inexistente"}) {
            TConsultaLote l;
            l.SQL = QStringLiteral("SELECT Cd, Nome FROM Valores");
            l.Ordem = QStringList{QString::fromLatin1(coluna)};
            QVERIFY_THROWS_EXCEPTION(EErro, l.Open());
            QVERIFY(!l.Active());
        }
    }

private:
    static void MesmosCampos(TQuery &q, TConsultaLote &l)
    {
        QCOMPARE(l.FieldCount(), q.FieldCount());
        QCOMPARE(l.RecordCount(), q.RecordCount());
        for (int i = 0; i < q.FieldCount(); ++i) {
            QCOMPARE(l.Fields()[i]->FieldName(), q.Fields()[i]->FieldName());
            QCOMPARE(l.Fields()[i]->Tipo(), q.Fields()[i]->Tipo());
            QCOMPARE(l.Fields()[i]->Size(), q.Fields()[i]->Size());
        }
        for (int linha = 0; linha < q.RecordCount(); ++linha)
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant a = q.ValorNaLinha(linha, i), b = l.ValorNaLinha(linha, i);
                const QString onde = QStringLiteral("row %1, %2").arg(linha).arg(q.Fields()[i]->FieldName());
                QVERIFY2(a.metaType() == b.metaType(), qPrintable(onde));
                QVERIFY2(a == b, qPrintable(onde + u' ' + a.toString() + u'/' + b.toString()));
            }
    }
};

QTEST_GUILESS_MAIN(TestConsultaLote)
#include "tst_ConsultaLote.moc"
