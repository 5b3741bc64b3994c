// The upgrade catalogue: its grammar, its rendering and the golden list of
// statements of a run over an empty database.

#include "data/Erros.h"
#include "schema/CatalogoUpgrade.h"
#include "schema/Upgrade.h"

#include <QFile>
#include <QTest>

class TestCatalogoUpgrade : public QObject {
    Q_OBJECT
private slots:
    void linhasInvalidas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("verbo") << "passo P\ncria Tabela" << "t.cat:2";
        QTest::newRow("tipo") << "tabela T Cd BLOB" << "tipo desconhecido";
        QTest::newRow("nome") << "coluna T Ds;x VARCHAR(5)" << "nome inválido";
        QTest::newRow("tabela sem chave") << "tabela T" << "tabela sem chave";
        QTest::newRow("condicao") << "sql {quando x} UPDATE T SET a = 1" << "condição desconhecida";
        QTest::newRow("semente") << "semente T 1, 2" << "semente pede";
        QTest::newRow("tique com argumento") << "tique 3" << "pede 0";
        QTest::newRow("inclusao ausente") << "inclui NaoExiste" << "tabelas/NaoExiste.cat não encontrado";
    }
    void linhasInvalidas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, trecho);
        try {
            TCatalogoUpgrade::DeTexto(texto, QStringLiteral("t.cat"));
            QFAIL("linha inválida aceita");
        } catch (const EErro &e) {
            QVERIFY2(e.Mensagem().contains(trecho), qPrintable(e.Mensagem()));
        }
    }

    void renderizaSobreEsquemaVazio()
    {
        const TCatalogoUpgrade c = TCatalogoUpgrade::DeTexto(QStringLiteral(
            "# comentário\n"
            "passo P\n"
            "tabela Itens CdPedido INTEGER, CdItem SMALLINT\n"
            "coluna Itens VlItem MONEY\n"
            "coluna Itens DtEntrega DATETIME\n"
            "alarga Itens VlItem NUMERIC(20,6)\n"
            "tabela Notas CdNota INT pk-separada\n"
            "indice iData Itens DtEntrega\n"
            "indice iData Notas CdNota unico\n"
            "semente Notas (CdNota) VALUES (1)\n"
            "sql {sigla abc,def} UPDATE Notas\n"
            "   SET CdNota = 2\n"
            "tique\n"), QStringLiteral("t.cat"));
        QCOMPARE(c.Tiques(), 1);
        QCOMPARE(c.Tabelas(), QStringList({QStringLiteral("Itens"), QStringLiteral("Notas")}));
        const QStringList esperado = {
            QStringLiteral("-- passo P"),
            QStringLiteral("CREATE TABLE Itens (CdPedido INTEGER NOT NULL, CdItem SMALLINT NOT NULL, "
                           "CONSTRAINT PK_Itens PRIMARY KEY (CdPedido, CdItem))"),
            QStringLiteral("ALTER TABLE Itens ADD VlItem NUMERIC(19,4)"),
            QStringLiteral("ALTER TABLE Itens ADD DtEntrega TIMESTAMP(3)"),
            QStringLiteral("ALTER TABLE Itens ALTER COLUMN VlItem TYPE NUMERIC(20,6) USING VlItem::NUMERIC(20,6)"),
            QStringLiteral("CREATE TABLE Notas (CdNota INTEGER NOT NULL)"),
            QStringLiteral("ALTER TABLE Notas ADD CONSTRAINT PK_Notas PRIMARY KEY (CdNota)"),
            // One index name on two tables: each gets its table's name.
            QStringLiteral("CREATE INDEX iData_Itens ON Itens (DtEntrega)"),
            QStringLiteral("CREATE UNIQUE INDEX iData_Notas ON Notas (CdNota)"),
            QStringLiteral("INSERT INTO Notas (CdNota) VALUES (1) ON CONFLICT DO NOTHING"),
            QStringLiteral("{sigla abc,def} UPDATE Notas\n       SET CdNota = 2"),
            QStringLiteral("-- tique 1"),
        };
        QCOMPARE(TUpgrade::Lista(c), esperado);
    }

    void tiposComoOBancoMostra_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("formatado");
        QTest::newRow("money") << "MONEY" << "numeric(19,4)";
        QTest::newRow("datetime") << "DATETIME" << "timestamp(3) without time zone";
        QTest::newRow("int") << "INT" << "integer";
        QTest::newRow("varchar") << "VARCHAR(50)" << "character varying(50)";
        QTest::newRow("numeric") << "NUMERIC(20,6)" << "numeric(20,6)";
        QTest::newRow("smallint") << "SMALLINT" << "smallint";
    }
    void tiposComoOBancoMostra()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, formatado);
        QCOMPARE(TCatalogoUpgrade::TipoFormatado(tipo), formatado);
    }

    // A catalogue edit that adds, drops or reorders statements changes this
    // list; rewrite it with KORVANE_GRAVA_ESPERADO=1 after checking the diff.
    void listaDoUpgrade()
    {
        const TCatalogoUpgrade &c = TCatalogoUpgrade::Padrao();
        QCOMPARE(c.Tiques(), 202);
        const QString obtido = TUpgrade::Lista(c).join('\n') + '\n';
        QFile f(QStringLiteral(KORVANE_DIR_TESTES "/schema/esperado/upgrade.sql"));
        if (qEnvironmentVariableIsSet("KORVANE_GRAVA_ESPERADO")) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(obtido.toUtf8());
            QSKIP("lista gravada");
        }
        QVERIFY2(f.open(QIODevice::ReadOnly), "tests/schema/esperado/upgrade.sql ausente");
        const QStringList esperado = QString::fromUtf8(f.readAll()).split('\n');
        const QStringList linhas = obtido.split('\n');
        for (int i = 0; i < std::min(esperado.size(), linhas.size()); ++i)
            if (esperado[i] != linhas[i])
                QFAIL(qPrintable(QStringLiteral("linha %1 difere:\n esperado: %2\n obtido:   %3").arg(i + 1).arg(esperado[i], linhas[i])));
        QCOMPARE(linhas.size(), esperado.size());
    }
};

QTEST_GUILESS_MAIN(TestCatalogoUpgrade)
#include "tst_CatalogoUpgrade.moc"
