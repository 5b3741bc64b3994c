// The lazy grid model: pages on demand, bounded memory, deferred count.

#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QTableView>
#include <QTest>
#include <memory>

class TestModeloGrade : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("grade"));
        Executa(QStringLiteral("CREATE TABLE Produtos (CdProduto INTEGER PRIMARY KEY, DsProduto VARCHAR(40), VlPreco NUMERIC(19,4))"));
        Executa(QStringLiteral("INSERT INTO Produtos SELECT g, 'Produto ' || g, g / 100.0 FROM generate_series(1, 10000) g"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    void paginasSobDemanda()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.MaximoPaginas = 5;
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto, VlPreco FROM Produtos WHERE CdProduto > :Minimo ORDER BY CdProduto"),
                    {{QStringLiteral("Minimo"), 0}});
        // The first page is on screen before the table is counted.
        QCOMPARE(modelo.rowCount(), 100);
        QVERIFY(modelo.ContagemPendente());
        QTRY_COMPARE(modelo.rowCount(), 10000);
        QCOMPARE(modelo.PaginasEmMemoria(), 1);
        QCOMPARE(modelo.columnCount(), 3);

        QCOMPARE(modelo.Valor(9999, QStringLiteral("cdproduto")).toInt(), 10000);
        QCOMPARE(modelo.Valor(9999, QStringLiteral("VlPreco")).value<Moeda>(), Moeda(100));
        QCOMPARE(modelo.Valor(150, 1).toString(), QStringLiteral("Produto 151"));
        for (int linha = 0; linha < 10000; linha += 37)
            QCOMPARE(modelo.Valor(linha, 0).toInt(), linha + 1);
        QVERIFY(modelo.PaginasEmMemoria() <= 5);
        QCOMPARE(modelo.data(modelo.index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        QVERIFY(!modelo.Valor(10000, 0).isValid());
        // Amounts show in the pt-BR mask; a column mask replaces it.
        QCOMPARE(modelo.data(modelo.index(123455, 2)).toString(), QString());
        QCOMPARE(modelo.data(modelo.index(123, 2)).toString(), QStringLiteral("1,24"));
        modelo.DefineFormato(QStringLiteral("vlpreco"), QStringLiteral("#,##0.0000"));
        QCOMPARE(modelo.data(modelo.index(9999, 2)).toString(), QStringLiteral("100,0000"));
    }

    void resultadoCurtoContadoNaHora()
    {
        TModeloGrade modelo;
        modelo.Abre(QStringLiteral("SELECT * FROM Produtos WHERE CdProduto <= 3 ORDER BY CdProduto DESC"));
        QCOMPARE(modelo.rowCount(), 3);
        QVERIFY(!modelo.ContagemPendente());
        QCOMPARE(modelo.Valor(0, QStringLiteral("CdProduto")).toInt(), 3);
        modelo.DefineTitulo(QStringLiteral("DsProduto"), QStringLiteral("Descrição"));
        QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    }

    void vistaMostraAsLinhas()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 50;
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos ORDER BY CdProduto"));
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(400, 300);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QTRY_COMPARE(modelo.rowCount(), 10000);
        vista.scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(modelo.data(modelo.index(9999, 1)).toString(), QStringLiteral("Produto 10000"));
        // Only the pages the view touched were read.
        QVERIFY(modelo.PaginasEmMemoria() <= 3);
    }

    void erroNoComandoLevantado()
    {
        TModeloGrade modelo;
        QVERIFY_THROWS_EXCEPTION(EErroBanco, modelo.Abre(QStringLiteral("SELECT * FROM NaoExiste ORDER BY 1")));
        QCOMPARE(modelo.rowCount(), 0);
    }
};

QTEST_MAIN(TestModeloGrade)
#include "tst_ModeloGrade.moc"
