// The bulk query against a real PostgreSQL database: the same fields, types
// and values as a TQuery of the same statement, read whole or as the rows
// arrive, and the order it puts its rows in equal to the server's ORDER BY.

#include "data/ConsultaLote.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"
#include "support/SessaoTeste.h"

#include <QTest>
#include <QThread>
#include <cmath>
#include <libpq-fe.h>
#include <memory>
#include <thread>

class TestConsultaLote : public QObject {
    Q_OBJECT
    // A database at the current schema, for a login tied to an agent.
    std::unique_ptr<TSessaoTeste> m_sessao;

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("consultalote"));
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
        // Texts the rows' transport has to escape: tabs, line ends,
        // backslashes (at the end too), "\N" as a text, control characters,
        // empty texts beside nulls; the widest amounts and whole numbers.
        Executa(QStringLiteral(
            "CREATE TABLE Dificeis (Cd INTEGER PRIMARY KEY, Texto TEXT, Nome VARCHAR(30), Fixo CHAR(3), Valor NUMERIC(19,4),"
            " Grande BIGINT, Dia DATE, Momento TIMESTAMP(3), Bytes BYTEA, Real8 FLOAT8, Lista TEXT[])"));
        Executa(QString::fromUtf8(
            "INSERT INTO Dificeis VALUES"
            " (1, E'a\\tb', E'linha1\\nlinha2', E'\\t', 1.5, 1, '2026-01-31', '2026-01-31 23:59:59.999', E'\\\\x00ff5c', 0.1,"
            "  ARRAY[E'a\\tb', 'c,d', NULL]),"
            " (2, E'c:\\\\pasta\\\\', E'\\\\N', 'N', -0.0001, -1, '2000-02-29', '2000-02-29 00:00:00', '', -0.0, '{}'),"
            " (3, '', '', '', 0, 0, '1900-01-01', '1900-01-01 12:00:00.001', NULL, 'NaN', ARRAY['']),"
            " (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (5, 'ação ÇÃO ñ ü € 😀', E'\\r\\b\\f\\v\\x01\\x7f', 'é', -922337203685477.5807, -9223372036854775808,"
            "  '0001-01-01', '0001-01-01 00:00:00', E'\\\\x5c4e', '-Infinity', ARRAY['\\N']),"
            " (6, E'\\\\\\\\N', E'\\t\\t', E'\\\\', 922337203685477.5807, 9223372036854775807, '9999-12-31',"
            "  '9999-12-31 23:59:59.999', E'\\\\x0a090d', 1e300, ARRAY[E'\\\\']),"
            " (7, E'fim\\\\', E'\\n', ' ', 12345.6789, 42, '2026-03-01', '2026-03-01 10:00:00.250', E'\\\\x', 3.14,"
            "  ARRAY['\"', ' ']),"
            " (8, E'\\\\N', E'\\\\t', 'a b', -1, 7, '2024-02-29', '2024-02-29 12:34:56.789', E'\\\\x5c', 2.5e-10,"
            "  ARRAY['x'])"));
    }
    void cleanupTestCase() { m_sessao.reset(); }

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
        // Each kind of text the transport escapes, null beside empty, and
        // the types the driver reads (bytes, floats, arrays) with them.
        caso("awkward values", "SELECT * FROM Dificeis WHERE Cd >= :Minimo ORDER BY Cd");
        caso("awkward values, repeated on several threads",
             "SELECT D.*, G FROM Dificeis D CROSS JOIN generate_series(1, 6000) G WHERE Cd >= :Minimo ORDER BY G, Cd");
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
    // the reader's own, too. The same when the server ends the session
    // midway: the link is dropped and the next statement reconnects. Both
    // as COPY's lines and one row per result (a '$' quote keeps a
    // statement from COPY).
    void erroNoMeioDasLinhas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        // Unsorted, so rows go out before the failing one is reached.
        const QString divide = QStringLiteral("SELECT Cd, 10 / (G - 9000) AS Conta FROM generate_series(1, 12000) G CROSS JOIN Valores");
        const QString encerra = QStringLiteral(
            "SELECT Cd, CASE WHEN G = 9000 THEN pg_terminate_backend(pg_backend_pid()) END AS Fim"
            " FROM generate_series(1, 12000) G CROSS JOIN Valores");
        for (const auto &[via, extra] : {std::pair<const char *, QString>{"copy", QString()},
                                         {"one row per result", QStringLiteral(" WHERE $$a$$ <> $$b$$")}}) {
            QTest::newRow(QByteArray("division by zero, ").append(via).constData())
                << divide + extra << QStringLiteral("22012") << QStringLiteral("division by zero");
            QTest::newRow(QByteArray("session ended, ").append(via).constData())
                << encerra + extra << QStringLiteral("57P01") << QStringLiteral("terminating connection");
        }
    }
    void erroNoMeioDasLinhas()
    {
        QFETCH(QString, sql);
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        for (int modo : {0, 1, 2}) {
            const bool instantaneo = modo > 0;
            TConsultaLote l;
            l.SQL = sql;
            l.AoChegar = true;
            // Joined and put in order while the rows arrive: the same error.
            if (modo == 2) {
                l.Juncoes = {{QStringLiteral("Cd"), QStringLiteral("SELECT Cd, Nome AS DsNome,"
                                                                   " row_number() OVER (ORDER BY Nome, Cd) AS Posicao FROM Valores")}};
                l.Ordem = QStringList{QStringLiteral("Posicao"), QStringLiteral("Cd")};
            }
            try {
                if (instantaneo)
                    l.AbreInstantaneo({QStringLiteral("SET LOCAL work_mem = '8MB'")});
                else
                    l.Open();
                QFAIL("no error");
            } catch (const EErroBanco &e) {
                QCOMPARE(e.CodigoEstado(), codigo);
                QVERIFY2(e.Mensagem().contains(texto), qPrintable(e.Mensagem()));
            }
            QVERIFY(!l.Active());
            QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Valores")).toInt(), 6);
        }
    }

    // Which way the rows come (COPY, or one row per result) and that a
    // marker's value stays a value either way: quotes, backslashes, a
    // statement's end and a comment inside it, a line end, an empty text.
    // A statement's trailing ';' and comments, a marker inside a comment
    // (left there), an apostrophe in a comment.
    void marcadoresComoValores_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("copia");
        const QString copia = QStringLiteral("current_query() LIKE 'COPY (%' AS Copia");
        const auto caso = [&](const char *nome, const QString &sql, bool pelaCopia) {
            QTest::newRow(nome) << QString(sql).replace(QStringLiteral("COPIA"), copia) << pelaCopia;
        };
        caso("plain", QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N"), true);
        caso("cast after the marker", QStringLiteral("SELECT COPIA, :v::TEXT AS V, :n AS N FROM Valores WHERE Cd = :n"), true);
        caso("trailing semicolon", QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N ;  "), true);
        caso("semicolon, then a comment", QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N; -- fim"), true);
        caso("trailing line comment", QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N -- fim; :v"), true);
        caso("nested block comment first",
             QStringLiteral("/* a /* ; :v */ ' */ SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N"), true);
        caso("marker inside a comment", QStringLiteral("SELECT COPIA, -- :v it's\n CAST(:v AS TEXT) AS V, :n AS N"), true);
        caso("with", QStringLiteral("WITH X AS (SELECT CAST(:v AS TEXT) AS V) SELECT COPIA, V, :n AS N FROM X"), true);
        caso("marker in quotes and names",
             QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N, ':v' AS \":v\" FROM Valores WHERE Cd = :n"), true);
        caso("escape string", QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N, E'\\'' AS Aspa"), false);
        caso("dollar quote", QStringLiteral("SELECT COPIA, CAST(:v AS TEXT) AS V, :n AS N, $$a$$ AS D"), false);
    }
    void marcadoresComoValores()
    {
        QFETCH(QString, sql);
        QFETCH(bool, copia);
        const QStringList valores{QStringLiteral("x'; DROP TABLE Valores; --"), QStringLiteral("a\\b\\\\c'"),
                                  QStringLiteral("E'\\'"), QStringLiteral("\\N"),
                                  QStringLiteral("linha\n) TO STDOUT; DROP TABLE Valores; COPY (SELECT 1"),
                                  QStringLiteral("*/ 1 /*"), QString(""), QString::fromUtf8("ação\t$$")};
        for (const QString &valor : valores) {
            TConsultaLote l;
            l.SQL = sql;
            l.Parametros.Adiciona(QStringLiteral("v"), valor);
            l.Parametros.Adiciona(QStringLiteral("n"), 1);
            l.AoChegar = true;
            l.Open();
            QCOMPARE(l.RecordCount(), 1);
            QCOMPARE(l.FieldByName(QStringLiteral("Copia")).AsBoolean(), copia);
            QVERIFY(!l.FieldByName(QStringLiteral("V")).IsNull());
            QCOMPARE(l.FieldByName(QStringLiteral("V")).AsString(), valor);
            QCOMPARE(l.FieldByName(QStringLiteral("N")).AsInteger(), 1);
        }
        // A null stays a null.
        TConsultaLote l;
        l.SQL = sql;
        l.Parametros.Adiciona(QStringLiteral("v"), QVariant(QMetaType(QMetaType::QString)));
        l.Parametros.Adiciona(QStringLiteral("n"), 1);
        l.AoChegar = true;
        l.Open();
        QVERIFY(l.FieldByName(QStringLiteral("V")).IsNull());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Valores")).toInt(), 6);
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
        // As many keys as the commission report sorts by, and more.
        QTest::newRow("many rows, six keys") << "Pequeno;Dia;Valor;Grande;Momento;Cd" << 8000;
        QTest::newRow("many rows, seven keys") << "Grande;Pequeno;Dia;Valor;Momento;Ordem;Cd" << 8000;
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

    // Rows joined and put in order as they arrive, in the report's snapshot:
    // the same rows, values and order as joined and sorted after the last
    // row; dates keyed by their text while they arrive. A date the text
    // cannot key for sure (a time zone, BC, microseconds the driver rounds)
    // is put in order by the driver's values instead, as is every row read
    // outside a snapshot with small tables to join.
    void ordemAoChegar_data()
    {
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<bool>("juncao");
        QTest::addColumn<bool>("instantaneo");
        QTest::addColumn<bool>("aoChegar");
        QTest::newRow("joined rank, date-time, amount") << "Rank;Momento;Quantia" << true << true << true;
        QTest::newRow("date, joined rank, smallint") << "Dia;Rank;Pequeno" << true << true << true;
        QTest::newRow("seven keys") << "Grande;Rank;Dia;Quantia;Momento;Pequeno;Cd" << true << true << true;
        QTest::newRow("no join, outside a snapshot") << "Momento;Dia;Cd" << false << false << true;
        QTest::newRow("join outside a snapshot: after the rows") << "Rank;Cd" << true << false << false;
        QTest::newRow("time zone: by the driver's values") << "Zona;Cd" << true << true << false;
        QTest::newRow("BC date: by the driver's values") << "Antigo;Rank" << true << true << false;
        QTest::newRow("microseconds: by the driver's values") << "Micro;Cd" << true << true << false;
        QTest::newRow("widest amounts: by the driver's values") << "Valor;Cd" << true << true << false;
    }
    void ordemAoChegar()
    {
        QFETCH(QString, colunas);
        QFETCH(bool, juncao);
        QFETCH(bool, instantaneo);
        QFETCH(bool, aoChegar);
        // Spread over many batches and threads; every key has ties, nulls
        // and rows of one value far apart.
        const QString sql = QStringLiteral(
            "SELECT Cd, Valor, CAST(CASE WHEN ABS(Valor) < 1000000 THEN Valor END AS NUMERIC(19,4)) AS Quantia,"
            " Momento, Dia, Pequeno, Grande, G,"
            " Momento::TIMESTAMPTZ AS Zona,"
            " CASE WHEN Cd = 3 THEN NULL WHEN Cd = 5 THEN DATE '0044-03-15 BC' ELSE Dia END AS Antigo,"
            " CASE WHEN Cd = 3 THEN NULL ELSE TIMESTAMP(6) '2026-03-01 10:00:00.250100' + (G % 3) * interval '1 microsecond'"
            " END AS Micro"
            " FROM Valores CROSS JOIN generate_series(1, 7000) G");
        const QString rotulos = QString::fromUtf8(
            "SELECT Cd, Rotulo, row_number() OVER (ORDER BY Rotulo DESC NULLS LAST, Cd) AS Rank"
            " FROM (VALUES (3, 'três'), (0, 'zero'), (1, NULL), (-3, 'menos'), (7, 'sem linha')) R(Cd, Rotulo)");
        const auto abre = [&](TConsultaLote &l, bool chegando) {
            l.SQL = sql;
            if (juncao)
                l.Juncoes = {{QStringLiteral("Pequeno"), rotulos}};
            l.Ordem = colunas.split(u';');
            l.AoChegar = chegando;
            if (instantaneo)
                l.AbreInstantaneo();
            else
                l.Open();
        };
        TConsultaLote depois, chegando;
        abre(depois, false);
        abre(chegando, true);
        QVERIFY(!depois.OrdenouAoChegar());
        QCOMPARE(chegando.OrdenouAoChegar(), aoChegar);
        QCOMPARE(chegando.RecordCount(), 6 * 7000);
        MesmosCampos(depois, chegando);
        // The first rows by hand where the order is plain.
        if (colunas == QLatin1String("Rank;Momento;Quantia")) {
            // Rank 1 is "zero" (Pequeno 0, row 4), 2 "três" (Pequeno 3, row 1).
            chegando.First();
            QCOMPARE(chegando.FieldByName(QStringLiteral("Cd")).AsInteger(), 4);
            QCOMPARE(chegando.FieldByName(QStringLiteral("Rotulo")).AsString(), QStringLiteral("zero"));
            QCOMPARE(chegando.FieldByName(QStringLiteral("G")).AsInteger(), 1);
            chegando.SetRecNo(7001);
            QCOMPARE(chegando.FieldByName(QStringLiteral("Cd")).AsInteger(), 1);
            QCOMPARE(chegando.FieldByName(QStringLiteral("Rotulo")).AsString(), QString::fromUtf8("três"));
            QCOMPARE(chegando.FieldByName(QStringLiteral("G")).AsInteger(), 1);
            chegando.SetRecNo(7002);
            QCOMPARE(chegando.FieldByName(QStringLiteral("G")).AsInteger(), 2);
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

    // A login tied to an agent reads through COPY what the server's policy
    // lets it read, as TQuery does: the agent's clients only, names with
    // tabs, backslashes, quotes and accents as they stand.
    void vinculado()
    {
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA', 'ANA'),"
                               " (2, 'BRUNO', 'BRUNO')"));
        Executa(QString::fromUtf8("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdRepresentante) VALUES"
                                  " (10, E'LOJA\\tA', E'A\\\\B', 1, 1), (20, 'LOJA B', 'B', 1, 2),"
                                  " (30, 'SEM AGENTE', NULL, 1, NULL), (40, 'JOÃO''S \\N', '', 1, 1)"));
        const QString sql = QStringLiteral(
            "SELECT current_query() LIKE 'COPY (%' AS Copia, CdCliente, DsCliente, DsFantasia, CdRepresentante"
            " FROM Clientes WHERE CdCliente >= :Minimo ORDER BY CdCliente");
        for (int agente : {0, 1}) {
            std::unique_ptr<TUsuarioVinculado> vinculo;
            if (agente)
                vinculo = std::make_unique<TUsuarioVinculado>(*m_sessao->Login, agente);
            TQuery q;
            q.SQL = sql;
            q.SetParam(QStringLiteral("Minimo"), 1);
            q.Open();
            TConsultaLote l;
            l.SQL = sql;
            l.Parametros.Adiciona(QStringLiteral("Minimo"), 1);
            l.AoChegar = true;
            l.Open();
            MesmosCampos(q, l);
            QStringList lidos;
            for (l.First(); !l.Eof(); l.Next()) {
                QVERIFY(l.FieldByName(QStringLiteral("Copia")).AsBoolean());
                lidos << l.FieldByName(QStringLiteral("CdCliente")).AsString() + u'=' + l.FieldByName(QStringLiteral("DsCliente")).AsString()
                             + u'/' + l.FieldByName(QStringLiteral("DsFantasia")).AsString();
            }
            const QStringList doAgente{QStringLiteral("10=LOJA\tA/A\\B"), QString::fromUtf8("40=JOÃO'S \\N/")};
            const QStringList todos{doAgente[0], QStringLiteral("20=LOJA B/B"), QStringLiteral("30=SEM AGENTE/"), doAgente[1]};
            QCOMPARE(lidos, agente ? doAgente : todos);
            // The agents' names joined and the rows put in order by them as
            // they arrive, in the report's snapshot: ANA's clients, BRUNO's,
            // then the client without an agent.
            TConsultaLote o;
            o.SQL = sql;
            o.Parametros.Adiciona(QStringLiteral("Minimo"), 1);
            o.Juncoes = {{QStringLiteral("CdRepresentante"),
                          TConsultaLote::SqlNomes(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"),
                                                  QStringLiteral("DsRepresentante"), QStringLiteral("DsRepresentante"),
                                                  QStringLiteral("OrdemVendedor"))}};
            o.Ordem = QStringList{QStringLiteral("OrdemVendedor"), QStringLiteral("CdCliente")};
            o.AoChegar = true;
            o.AbreInstantaneo();
            QVERIFY(o.OrdenouAoChegar());
            QStringList ordem;
            for (o.First(); !o.Eof(); o.Next())
                ordem << o.FieldByName(QStringLiteral("CdCliente")).AsString() + u'/'
                             + o.FieldByName(QStringLiteral("DsRepresentante")).AsString();
            const QStringList deAna{QStringLiteral("10/ANA"), QStringLiteral("40/ANA")};
            const QStringList deTodos = deAna + QStringList{QStringLiteral("20/BRUNO"), QStringLiteral("30/")};
            QCOMPARE(ordem, agente ? deAna : deTodos);
            // The server failing, or its session ended by the administrator
            // (a tied login may not end its own), after client 10's row went
            // out: its error as always, and nothing read.
            for (const auto &[falha, codigo] :
                 {std::pair<QString, QString>{QStringLiteral("10 / (CdCliente - 40)"), QStringLiteral("22012")},
                  {QStringLiteral("CASE WHEN CdCliente = 40 THEN length(pg_sleep(5)::TEXT) END"), QStringLiteral("57P01")}}) {
                std::thread encerra;
                if (codigo == QLatin1String("57P01")) {
                    const QByteArray pid = ValorUnico(QStringLiteral("SELECT pg_backend_pid()")).toString().toLatin1();
                    const QByteArray banco = ValorUnico(QStringLiteral("SELECT current_database()")).toString().toLatin1();
                    encerra = std::thread([pid, banco] {
                        QThread::msleep(1500);
                        const QByteArray dados = "host=" + qgetenv("KORVANE_PGHOST") + " port=" + qgetenv("KORVANE_PGPORT")
                                                 + " user=" + qgetenv("KORVANE_PGUSER") + " password="
                                                 + qgetenv("KORVANE_PGPASSWORD") + " dbname=" + banco;
                        PGconn *admin = PQconnectdb(dados.constData());
                        PQclear(PQexec(admin, ("SELECT pg_terminate_backend(" + pid + ")").constData()));
                        PQfinish(admin);
                    });
                }
                TConsultaLote e;
                e.SQL = QStringLiteral("SELECT CdCliente, CdRepresentante, %1 AS Conta FROM Clientes ORDER BY CdCliente").arg(falha);
                e.Juncoes = o.Juncoes;
                e.Ordem = o.Ordem;
                e.AoChegar = true;
                try {
                    e.AbreInstantaneo();
                    QFAIL("no error");
                } catch (const EErroBanco &erro) {
                    QCOMPARE(erro.CodigoEstado(), codigo);
                }
                if (encerra.joinable())
                    encerra.join();
                QVERIFY(!e.Active());
                QCOMPARE(e.RecordCount(), 0);
                // The session goes on, or (ended) the next statement reconnects.
                if (encerra.joinable() || codigo == QLatin1String("57P01"))
                    QCOMPARE(ValorUnico(QStringLiteral("SELECT 1")).toInt(), 1);
                else
                    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), agente ? 2 : 4);
            }
        }
    }

private:
    static void MesmosCampos(TDataSet &q, TDataSet &l)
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
                // The statement's own text differs between the two ways.
                if (q.Fields()[i]->FieldName().compare(QLatin1String("Copia"), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant a = q.ValorNaLinha(linha, i), b = l.ValorNaLinha(linha, i);
                const QString onde = QStringLiteral("row %1, %2").arg(linha).arg(q.Fields()[i]->FieldName());
                QVERIFY2(a.metaType() == b.metaType(), qPrintable(onde));
                // NaN equals no number, itself included.
                if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
                    continue;
                QVERIFY2(a == b, qPrintable(onde + u' ' + a.toString() + u'/' + b.toString()));
            }
    }
};

QTEST_MAIN(TestConsultaLote)
#include "tst_ConsultaLote.moc"
