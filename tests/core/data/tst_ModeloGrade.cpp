// The lazy grid model: rows read by key, bounded memory, deferred count,
// order, search and refresh on the server.

#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <memory>
#include <random>

Q_DECLARE_METATYPE(TOrdemGrade)

namespace {
QList<int> Inteiros(QSqlQuery q)
{
    QList<int> r;
    while (q.next())
        r << q.value(0).toInt();
    return r;
}
} // namespace

class TestModeloGrade : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("grade"));
        Executa(QStringLiteral("CREATE TABLE Produtos (CdProduto INTEGER PRIMARY KEY, DsProduto VARCHAR(40), VlPreco NUMERIC(19,4))"));
        Executa(QStringLiteral("INSERT INTO Produtos SELECT g, 'Produto ' || g, g / 100.0 FROM generate_series(1, 10000) g"));
        Executa(QStringLiteral("CREATE TABLE Cidades (CdCidade INTEGER PRIMARY KEY, DsCidade VARCHAR(40), CdEstado CHAR(2))"));
        Executa(QStringLiteral("INSERT INTO Cidades SELECT g, 'Cidade ' || g, CASE WHEN g % 3 = 0 THEN 'SP' ELSE 'MG' END "
                               "FROM generate_series(1, 3000) g"));
        Executa(QStringLiteral("INSERT INTO Cidades VALUES (4001, 'São Paulo', 'SP'), (4002, 'santos', 'SP'), "
                               "(4003, 'Salvador', 'BA'), (4004, 'SÃO CARLOS', 'SP'), (4005, 'Abc_%x', NULL), "
                               "(4006, 'Abcde', NULL), (4007, NULL, 'RJ'), (4008, 'Ébano', 'PR'), (4009, 'C:\\Pasta', NULL)"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    void paginasSobDemanda()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.MaximoPaginas = 5;
        QList<int> contador;
        connect(&modelo, &TModeloGrade::LinhasMudaram, this, [&contador](int n) { contador << n; });
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto, VlPreco FROM Produtos WHERE CdProduto > :Minimo"),
                    {QStringLiteral("CdProduto")}, {}, {{QStringLiteral("Minimo"), 0}});
        // The first page is on screen before the table is counted.
        QCOMPARE(modelo.rowCount(), 100);
        QVERIFY(modelo.ContagemPendente());
        QTRY_COMPARE(modelo.rowCount(), 10000);
        // The record counter hears of both.
        QCOMPARE(contador, (QList<int>{100, 10000}));
        QCOMPARE(modelo.PaginasEmMemoria(), 1);
        QCOMPARE(modelo.columnCount(), 3);

        QCOMPARE(modelo.Valor(9999, QStringLiteral("cdproduto")).toInt(), 10000);
        QCOMPARE(modelo.Valor(9999, QStringLiteral("VlPreco")).value<Moeda>(), Moeda(100));
        QCOMPARE(modelo.Valor(150, 1).toString(), QStringLiteral("Produto 151"));
        for (int linha = 0; linha < 10000; linha += 37)
            QCOMPARE(modelo.Valor(linha, 0).toInt(), linha + 1);
        for (int linha = 9999; linha >= 0; linha -= 41)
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
        modelo.Abre(QStringLiteral("SELECT * FROM Produtos WHERE CdProduto <= 3"), {QStringLiteral("CdProduto")},
                    {{QStringLiteral("CdProduto"), true}});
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
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos"), {QStringLiteral("CdProduto")});
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(400, 300);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QTRY_COMPARE(modelo.rowCount(), 10000);
        vista.scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(modelo.data(modelo.index(9999, 1)).toString(), QStringLiteral("Produto 10000"));
        // Only the rows around what the view touched were read.
        QVERIFY(modelo.PaginasEmMemoria() <= 3);
    }

    // A window just shown draws its first page before the count that follows
    // it runs: the window system's leave to draw comes after the posted
    // events of the same pass of the event loop.
    void contagemDepoisDaPrimeiraPintura()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 50;
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(400, 300);
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos"), {QStringLiteral("CdProduto")});
        QVERIFY(modelo.ContagemPendente());
        QStringList ordem;
        struct TPinturas : QObject {
            QStringList &Ordem;
            explicit TPinturas(QStringList &o) : Ordem(o) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    Ordem << QStringLiteral("pintura");
                return false;
            }
        } pinturas(ordem);
        vista.viewport()->installEventFilter(&pinturas);
        connect(&modelo, &TModeloGrade::Contado, this, [&ordem] { ordem << QStringLiteral("contagem"); });
        vista.show();
        QTRY_VERIFY(!modelo.ContagemPendente());
        QVERIFY2(!ordem.isEmpty() && ordem.first() == QLatin1String("pintura"), qPrintable(ordem.join(u' ')));
        QCOMPARE(modelo.rowCount(), 10000);
    }

    // The last row in the grid's order comes from a page read backwards by
    // key: nothing is counted for it, and when the count lands the rows
    // before it go in above, the view's current row staying on it.
    void ultimaLinhaSemContar()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos"), {QStringLiteral("CdProduto")},
                    {{QStringLiteral("DsProduto"), false}});
        QTableView vista;
        vista.setModel(&modelo);
        QVERIFY(modelo.ContagemPendente());
        const int ultima = modelo.UltimaLinha();
        QVERIFY(modelo.ContagemPendente());
        QCOMPARE(modelo.Valor(ultima, 0).toInt(), 9999);  // "Produto 9999" sorts last as text
        vista.setCurrentIndex(modelo.index(ultima, 0));
        QTRY_COMPARE(modelo.rowCount(), 10000);
        QCOMPARE(vista.currentIndex().row(), 9999);
        QCOMPARE(modelo.Valor(9999, 0).toInt(), 9999);
        // Upwards from there every row shows once, the first one on top.
        QSet<int> vistos;
        for (int linha = 9999; linha >= 0; --linha)
            vistos.insert(modelo.Valor(linha, 0).toInt());
        QCOMPARE(vistos.size(), 10000);
        QCOMPARE(modelo.Valor(0, 0).toInt(), 1);
        // A result that fits one page: its own last row.
        modelo.Abre(QStringLiteral("SELECT CdProduto FROM Produtos WHERE CdProduto <= 30"), {QStringLiteral("CdProduto")},
                    {{QStringLiteral("CdProduto"), true}});
        QCOMPARE(modelo.UltimaLinha(), 29);
        QCOMPARE(modelo.Valor(29, 0).toInt(), 1);
    }

    // A list that opens on its last row reads that page only; the count
    // then places it, and the next opening reads from the top again.
    void abreNoFim()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.AbreNoFim = true;
        modelo.Abre(QStringLiteral("SELECT CdProduto FROM Produtos"), {QStringLiteral("CdProduto")});
        QVERIFY(!modelo.AbreNoFim);
        QVERIFY(modelo.ContagemPendente());
        QCOMPARE(modelo.rowCount(), 100);
        QCOMPARE(modelo.Valor(99, 0).toInt(), 10000);
        QCOMPARE(modelo.UltimaLinha(), 99);
        QTRY_COMPARE(modelo.rowCount(), 10000);
        QCOMPARE(modelo.Valor(9999, 0).toInt(), 10000);
        QCOMPARE(modelo.Valor(0, 0).toInt(), 1);
        QCOMPARE(modelo.Valor(5000, 0).toInt(), 5001);
        // Within one page: nothing left to count.
        modelo.AbreNoFim = true;
        modelo.Abre(QStringLiteral("SELECT CdProduto FROM Produtos WHERE CdProduto <= 30"), {QStringLiteral("CdProduto")});
        QVERIFY(!modelo.ContagemPendente());
        QCOMPARE(modelo.rowCount(), 30);
        QCOMPARE(modelo.Valor(0, 0).toInt(), 1);
        modelo.Abre(QStringLiteral("SELECT CdProduto FROM Produtos"), {QStringLiteral("CdProduto")});
        QCOMPARE(modelo.Valor(0, 0).toInt(), 1);
    }

    // A grid that opened on its last rows keeps showing them when the count
    // lands and puts the rows before them above.
    void contagemNaoMudaATela()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.AbreNoFim = true;
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos"), {QStringLiteral("CdProduto")});
        TDBGrid grade;
        grade.setModel(&modelo);
        grade.resize(400, 300);
        grade.show();
        grade.VaiParaLinha(modelo.UltimaLinha());
        QVERIFY(modelo.ContagemPendente());
        const auto naTela = [&] {
            QList<int> r;
            const int fundo = grade.rowAt(grade.viewport()->height() - 1);
            for (int linha = grade.rowAt(0); linha >= 0 && linha <= (fundo < 0 ? modelo.rowCount() - 1 : fundo); ++linha)
                r << modelo.Valor(linha, 0).toInt();
            return r;
        };
        const QList<int> antes = naTela();
        QVERIFY(antes.size() > 5);
        QCOMPARE(antes.last(), 10000);
        QTRY_COMPARE(modelo.rowCount(), 10000);
        QCOMPARE(naTela(), antes);
        QCOMPARE(modelo.Valor(grade.LinhaAtual(), 0).toInt(), 10000);
    }

    // Ctrl+End in the grid before the count: the last row at once.
    void ctrlEndAntesDaContagem()
    {
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos"), {QStringLiteral("CdProduto")});
        TDBGrid grade;
        grade.setModel(&modelo);
        grade.setCurrentIndex(modelo.index(0, 0));
        QVERIFY(modelo.ContagemPendente());
        QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(modelo.Valor(grade.currentIndex().row(), 0).toInt(), 10000);
        QTRY_COMPARE(modelo.rowCount(), 10000);
        QCOMPARE(grade.currentIndex().row(), 9999);
        QCOMPARE(modelo.Valor(9998, 0).toInt(), 9999);
    }

    // Reopening with other values and refreshing prepare nothing new on the
    // server: the pages and the count run as the statements kept.
    void comandosPreparadosUmaVez()
    {
        const QString sql = QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos WHERE CdProduto > :Minimo");
        const auto preparados = [] {
            return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt();
        };
        TModeloGrade modelo;
        modelo.TamanhoPagina = 50;
        modelo.Abre(sql, {QStringLiteral("CdProduto")}, {}, {{QStringLiteral("Minimo"), 0}});
        modelo.ContaAgora();
        QCOMPARE(modelo.Valor(120, 0).toInt(), 121);
        QCOMPARE(modelo.Atualiza(120), 120);  // the refresh's own statements, once
        const int antes = preparados();
        for (int minimo = 1; minimo <= 8; ++minimo) {
            modelo.Abre(sql, {QStringLiteral("CdProduto")}, {}, {{QStringLiteral("Minimo"), minimo * 100}});
            modelo.ContaAgora();
            QCOMPARE(modelo.rowCount(), 10000 - minimo * 100);
            QCOMPARE(modelo.Valor(0, 0).toInt(), minimo * 100 + 1);
            QCOMPARE(modelo.Valor(120, 0).toInt(), minimo * 100 + 121);
            QCOMPARE(modelo.Atualiza(120), 120);
        }
        QCOMPARE(preparados(), antes);
    }

    // The server plans a kept statement for its values only in its first
    // five runs, then may keep one plan for any values: here a count of the
    // group that holds nine rows in ten, which a plan made for an average
    // group would read by index. Every run of the grid's statements is
    // planned for its values, and each still answers right.
    void planoPelosValoresEmCadaExecucao()
    {
        Executa(QStringLiteral("DROP TABLE IF EXISTS Vendas"));
        Executa(QStringLiteral("CREATE TABLE Vendas (CdVenda INTEGER PRIMARY KEY, CdGrupo INTEGER, DsVenda VARCHAR(40))"));
        Executa(QStringLiteral("INSERT INTO Vendas SELECT g, CASE WHEN g % 10 = 0 THEN g ELSE 1 END, 'Venda ' || g"
                               " FROM generate_series(1, 10000) g"));
        Executa(QStringLiteral("CREATE INDEX iVendasGrupo ON Vendas (CdGrupo)"));
        Executa(QStringLiteral("ANALYZE Vendas"));
        const QString sql = QStringLiteral("SELECT CdVenda, DsVenda FROM Vendas WHERE CdGrupo = :Grupo");
        const auto planos = [](const char *coluna) {
            return ValorUnico(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM pg_prepared_statements"
                                             " WHERE statement LIKE '%FROM Vendas WHERE CdGrupo%'")
                                  .arg(QLatin1String(coluna)))
                .toInt();
        };
        TModeloGrade modelo;
        modelo.TamanhoPagina = 50;
        for (int vez = 0; vez < 12; ++vez) {
            modelo.Abre(sql, {QStringLiteral("CdVenda")}, {}, {{QStringLiteral("Grupo"), 1}});
            modelo.ContaAgora();
            QCOMPARE(modelo.rowCount(), 9000);
            QCOMPARE(modelo.Valor(0, 0).toInt(), 1);
            QCOMPARE(modelo.Atualiza(60), 60);
            QCOMPARE(modelo.Valor(60, 0).toInt(), 67);
        }
        QVERIFY(planos("custom_plans") > 0);
        QCOMPARE(planos("generic_plans"), 0);
        Executa(QStringLiteral("DROP TABLE Vendas"));
    }

    // Opening plans the statement once, for its first page: its columns
    // come from the server's description of it, not from a run of their own.
    // (A function the planner folds counts the plans.)
    void colunasSemPlanoProprio_data()
    {
        QTest::addColumn<bool>("comParametros");
        QTest::newRow("sem parâmetros") << false;
        QTest::newRow("com parâmetros") << true;
    }

    void colunasSemPlanoProprio()
    {
        QFETCH(bool, comParametros);
        Executa(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS Planos"));
        Executa(QStringLiteral("CREATE OR REPLACE FUNCTION fnPlanejada() RETURNS BIGINT LANGUAGE plpgsql IMMUTABLE "
                               "AS $$ BEGIN RETURN nextval('planos'); END $$"));
        ValorUnico(QStringLiteral("SELECT nextval('planos')"));
        const auto planos = [] { return ValorUnico(QStringLiteral("SELECT last_value FROM Planos")).toLongLong(); };
        // A text no grid of this session has opened yet.
        const QString sql = comParametros
            ? QStringLiteral("SELECT CdProduto, VlPreco, fnPlanejada() AS NrPlano FROM Produtos "
                             "WHERE CdProduto <= :Ate::INTEGER AND DsProduto <> ':nada'")
            : QStringLiteral("SELECT CdProduto, VlPreco, fnPlanejada() AS NrPlano FROM Produtos WHERE CdProduto <= 30");
        const TParametros p = comParametros ? TParametros{{QStringLiteral("Ate"), 30}} : TParametros{};
        const qlonglong antes = planos();
        TModeloGrade modelo;
        modelo.Abre(sql, {QStringLiteral("CdProduto")}, {}, p);
        QCOMPARE(planos() - antes, 1);
        QCOMPARE(modelo.rowCount(), 30);
        QCOMPARE(modelo.columnCount(), 3);
        QCOMPARE(modelo.NomeCampo(2), QStringLiteral("nrplano"));
        QCOMPARE(modelo.TipoCampo(0), TTipoCampo::Inteiro);
        QCOMPARE(modelo.TipoCampo(1), TTipoCampo::Numerico);
        QCOMPARE(modelo.TipoCampo(2), TTipoCampo::Inteiro);
        QCOMPARE(modelo.Valor(29, 0).toInt(), 30);
    }

    // Columns learnt once per session: a table changed under an open grid
    // never puts a value in another column's place, and the next open
    // learns the new columns.
    void colunasMudadasNoServidor()
    {
        Executa(QStringLiteral("CREATE TABLE Mudavel (Cd INTEGER PRIMARY KEY, Ds TEXT)"));
        Executa(QStringLiteral("INSERT INTO Mudavel SELECT g, 'linha ' || g FROM generate_series(1, 300) g"));
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.Abre(QStringLiteral("SELECT * FROM Mudavel"), {QStringLiteral("Cd")});
        QCOMPARE(modelo.columnCount(), 2);
        Executa(QStringLiteral("ALTER TABLE Mudavel ADD COLUMN Extra INTEGER DEFAULT 7"));
        try {
            modelo.Abre(QStringLiteral("SELECT * FROM Mudavel"), {QStringLiteral("Cd")});
        } catch (const EErro &) {
            // refused once: the statement kept no longer fits
        }
        if (!modelo.Aberto())
            modelo.Abre(QStringLiteral("SELECT * FROM Mudavel"), {QStringLiteral("Cd")});
        QCOMPARE(modelo.columnCount(), 3);
        modelo.ContaAgora();
        QCOMPARE(modelo.rowCount(), 300);
        QCOMPARE(modelo.Valor(250, QStringLiteral("Cd")).toInt(), 251);
        QCOMPARE(modelo.Valor(250, QStringLiteral("Extra")).toInt(), 7);
        QCOMPARE(modelo.Valor(250, QStringLiteral("Ds")).toString(), QStringLiteral("linha 251"));
    }

    void erroNoComandoLevantado()
    {
        TModeloGrade modelo;
        QVERIFY_THROWS_EXCEPTION(EErroBanco, modelo.Abre(QStringLiteral("SELECT * FROM NaoExiste"), {QStringLiteral("Cd")}));
        QCOMPARE(modelo.rowCount(), 0);
        QVERIFY(!modelo.Aberto());
        // Key and order name columns of the result, nothing else.
        const QString sql = QStringLiteral("SELECT CdProduto, DsProduto FROM Produtos");
        QVERIFY_THROWS_EXCEPTION(EErro, modelo.Abre(sql, {}));
        QVERIFY_THROWS_EXCEPTION(EErro, modelo.Abre(sql, {QStringLiteral("VlPreco")}));
        QVERIFY_THROWS_EXCEPTION(EErro, modelo.Abre(sql, {QStringLiteral("CdProduto")}, {{QStringLiteral("1")}}));
        QVERIFY(!modelo.Aberto());
        QCOMPARE(modelo.columnCount(), 0);
    }

    // Every row shows once, in order, however often the sort value repeats
    // and whatever another workstation deletes and inserts while the user
    // scrolls down or up.
    void cadaLinhaUmaVezComEscritasDeOutraEstacao_data()
    {
        QTest::addColumn<TOrdemGrade>("ordem");
        QTest::addColumn<QString>("ordemServidor");
        QTest::addColumn<bool>("deBaixo");
        const QString g = QStringLiteral("DsGrupo"), p = QStringLiteral("VlPreco"), r = QStringLiteral("VlReal"),
                      d = QStringLiteral("DtHora");
        struct Caso {
            const char *nome;
            TOrdemGrade ordem;
            const char *servidor;
        };
        const Caso casos[] = {
            {"texto com nulos", {{g}}, "DsGrupo, CdItem"},
            {"texto com nulos, descendente", {{g, true}}, "DsGrupo DESC, CdItem DESC"},
            {"valor", {{p}}, "VlPreco, CdItem"},
            {"real, descendente", {{r, true}}, "VlReal DESC, CdItem DESC"},
            {"microssegundos", {{d}}, "DtHora, CdItem"},
            {"duas colunas em sentidos opostos", {{g}, {p, true}}, "DsGrupo, VlPreco DESC, CdItem DESC"},
            {"chave", {}, "CdItem"},
        };
        for (const Caso &c : casos) {
            QTest::addRow("%s, descendo", c.nome) << c.ordem << QString::fromLatin1(c.servidor) << false;
            QTest::addRow("%s, subindo do fim", c.nome) << c.ordem << QString::fromLatin1(c.servidor) << true;
        }
    }

    void cadaLinhaUmaVezComEscritasDeOutraEstacao()
    {
        QFETCH(TOrdemGrade, ordem);
        QFETCH(QString, ordemServidor);
        QFETCH(bool, deBaixo);
        TConexao &minha = m_banco->Conexao();
        Executa(QStringLiteral("DROP TABLE IF EXISTS Itens"), {}, &minha);
        Executa(QStringLiteral("CREATE TABLE Itens (CdItem INTEGER PRIMARY KEY, DsGrupo VARCHAR(20), "
                               "VlPreco NUMERIC(19,4), VlReal DOUBLE PRECISION, DtHora TIMESTAMP(6))"),
                {}, &minha);
        const QString valores = QStringLiteral(
            "CASE WHEN g % 17 = 0 THEN NULL ELSE 'Grupo ' || (g % 13) END, (g % 23) / 7.0, (g % 11) / 3.0, "
            "TIMESTAMP '2016-09-05 08:00' + (g % 9) * INTERVAL '1.234567 second'");
        Executa(QStringLiteral("INSERT INTO Itens SELECT g, %1 FROM generate_series(1, 5000) g").arg(valores), {},
                &minha);
        const QList<int> iniciais = Inteiros(Executa(QStringLiteral("SELECT CdItem FROM Itens"), {}, &minha));

        TConexao outra(QStringLiteral("outra_estacao"));
        const TParametrosConexao parametros = m_banco->Parametros();
        outra.DefineGancho([parametros] { return parametros; });

        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.MaximoPaginas = 3;
        modelo.Abre(QStringLiteral("SELECT CdItem, DsGrupo, VlPreco, VlReal, DtHora FROM Itens"),
                    {QStringLiteral("CdItem")}, ordem, {}, &minha);
        modelo.ContaAgora();
        QCOMPARE(modelo.rowCount(), 5000);

        std::mt19937 sorteio(20160905);
        QList<int> vivos = iniciais;
        QSet<int> excluidos, incluidos;
        int proximaChave = 100000;
        QList<int> vistos;
        QPersistentModelIndex atual;
        const int passo = deBaixo ? -1 : 1;
        int tentativas = 0;
        for (;;) {
            int linha = atual.isValid() ? atual.row() + passo : (deBaixo ? modelo.rowCount() - 1 : 0);
            if (linha < 0 || linha >= modelo.rowCount()) {
                modelo.AplicaCorrecoes();
                linha = atual.isValid() ? atual.row() + passo : 0;
                if (linha < 0 || linha >= modelo.rowCount())
                    break;
            }
            const QVariant chave = modelo.Valor(linha, QStringLiteral("CdItem"));
            if (!chave.isValid()) {
                // Past an end that others moved: the correction renumbers.
                QVERIFY2(++tentativas < 5, qPrintable(QStringLiteral("linha %1 sem dados").arg(linha)));
                modelo.AplicaCorrecoes();
                continue;
            }
            tentativas = 0;
            vistos << chave.toInt();
            atual = modelo.index(linha, 0);
            if (vistos.size() % 40 == 0) {
                // The other workstation deletes rows on both sides and adds new ones.
                for (int k = 0; k < 12 && !vivos.isEmpty(); ++k) {
                    const int cd = vivos.takeAt(int(sorteio() % vivos.size()));
                    Executa(QStringLiteral("DELETE FROM Itens WHERE CdItem = :cd"), {{QStringLiteral("cd"), cd}}, &outra);
                    excluidos.insert(cd);
                }
                for (int k = 0; k < 8; ++k) {
                    const int g = int(sorteio() % 5000) + 1;
                    Executa(QStringLiteral("INSERT INTO Itens SELECT :cd, %1 FROM (SELECT CAST(:g AS INTEGER) AS g) s").arg(valores),
                            {{QStringLiteral("cd"), proximaChave}, {QStringLiteral("g"), g}}, &outra);
                    incluidos.insert(proximaChave++);
                }
            }
            if (vistos.size() % 75 == 0)
                QCoreApplication::processEvents();
        }

        const QSet<int> unicos(vistos.begin(), vistos.end());
        QCOMPARE(unicos.size(), vistos.size());
        for (int cd : iniciais)
            if (!excluidos.contains(cd))
                QVERIFY2(unicos.contains(cd), qPrintable(QStringLiteral("linha %1 não apareceu").arg(cd)));
        for (int cd : vistos)
            QVERIFY(cd <= 5000 || incluidos.contains(cd));
        // In the grid's order: what is still there reads as the server orders it.
        QList<int> ordemFinal = Inteiros(
            Executa(QStringLiteral("SELECT CdItem FROM Itens ORDER BY %1").arg(ordemServidor), {}, &minha));
        if (deBaixo)
            std::reverse(ordemFinal.begin(), ordemFinal.end());
        const QSet<int> finais(ordemFinal.begin(), ordemFinal.end());
        QList<int> vistosAinda, esperados;
        for (int cd : vistos)
            if (finais.contains(cd))
                vistosAinda << cd;
        for (int cd : ordemFinal)
            if (unicos.contains(cd))
                esperados << cd;
        QCOMPARE(vistosAinda, esperados);
        // Once settled, the count is the table's.
        modelo.AplicaCorrecoes();
        QVERIFY(modelo.PaginasEmMemoria() <= 3);
    }

    void ordenaEmTempoDeExecucao()
    {
        TModeloGrade modelo;
        modelo.Abre(QStringLiteral("SELECT CdProduto, DsProduto, VlPreco FROM Produtos"), {QStringLiteral("CdProduto")},
                    {{QStringLiteral("DsProduto")}});
        modelo.ContaAgora();
        QCOMPARE(modelo.CampoOrdem(), QStringLiteral("dsproduto"));
        QCOMPARE(modelo.Valor(1, 1).toString(), QStringLiteral("Produto 10"));

        modelo.Ordena(QStringLiteral("VLPRECO"), true);
        // The number of rows is known already: no new count.
        QVERIFY(!modelo.ContagemPendente());
        QCOMPARE(modelo.rowCount(), 10000);
        QCOMPARE(modelo.CampoOrdem(), QStringLiteral("vlpreco"));
        QCOMPARE(modelo.Ordem(), (TOrdemGrade{{QStringLiteral("vlpreco"), true}}));
        QCOMPARE(modelo.Valor(0, 0).toInt(), 10000);
        QCOMPARE(modelo.Valor(9999, 0).toInt(), 1);

        // Only the result's own columns are taken; the order stays as it was.
        const QStringList recusadas = {QStringLiteral("NaoExiste"), QStringLiteral("VlPreco; DROP TABLE Produtos"),
                                       QStringLiteral("1"), QStringLiteral("random()"), QString()};
        for (const QString &coluna : recusadas) {
            try {
                modelo.Ordena(coluna);
                QFAIL(qPrintable(QStringLiteral("aceitou \"%1\"").arg(coluna)));
            } catch (const EErro &e) {
                QCOMPARE(e.Mensagem(), QStringLiteral("Campo '%1' não encontrado.").arg(coluna));
            }
            QCOMPARE(modelo.CampoOrdem(), QStringLiteral("vlpreco"));
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Produtos")).toInt(), 10000);
        QCOMPARE(modelo.Valor(0, 0).toInt(), 10000);
    }

    // The first row, in the grid's order, whose sort column begins with the
    // typed text in any letter case, found without reading the rows before.
    void localizaPrefixo_data()
    {
        QTest::addColumn<TOrdemGrade>("ordem");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<int>("esperado");  // CdCidade of the row, 0 for none
        const TOrdemGrade nome{{QStringLiteral("DsCidade")}}, nomeDesc{{QStringLiteral("DsCidade"), true}},
            codigo{{QStringLiteral("CdCidade")}}, estado{{QStringLiteral("CdEstado")}, {QStringLiteral("DsCidade")}};
        QTest::newRow("maiúsculas acham minúsculas") << nome << "SA" << 4003;
        QTest::newRow("acento em qualquer caixa") << nome << "são" << 4004;
        QTest::newRow("descendente") << nomeDesc << "sa" << 4002;
        QTest::newRow("meio da tabela") << nome << "cidade 2999" << 2999;
        QTest::newRow("curingas são texto") << nome << "abc_%" << 4005;
        QTest::newRow("sublinhado não é curinga") << nome << "abcd" << 4006;
        QTest::newRow("barra invertida") << nome << "c:\\p" << 4009;
        QTest::newRow("nenhuma") << nome << "Zz" << 0;
        QTest::newRow("número") << codigo << "400" << 400;
        QTest::newRow("primeira coluna de duas") << estado << "s" << 1002;
        QTest::newRow("aspas") << nome << "x' OR '1'='1" << 0;
    }

    void localizaPrefixo()
    {
        QFETCH(TOrdemGrade, ordem);
        QFETCH(QString, prefixo);
        QFETCH(int, esperado);
        TModeloGrade modelo;
        modelo.TamanhoPagina = 100;
        modelo.Abre(QStringLiteral("SELECT CdCidade, DsCidade, CdEstado FROM Cidades"), {QStringLiteral("CdCidade")},
                    ordem);
        modelo.ContaAgora();
        const int linha = modelo.LocalizaPrefixo(prefixo);
        if (esperado == 0) {
            QCOMPARE(linha, -1);
            return;
        }
        QVERIFY(linha >= 0);
        QCOMPARE(modelo.Valor(linha, QStringLiteral("CdCidade")).toInt(), esperado);
        // Only the rows from the found one on were read.
        QVERIFY(modelo.LinhasEmMemoria() <= 100);
        // The index is the row's place in the whole grid.
        QCOMPARE(modelo.Atualiza(), -1);
        modelo.ContaAgora();
        QCOMPARE(modelo.Valor(linha, QStringLiteral("CdCidade")).toInt(), esperado);
        const QString coluna = ordem.first().Campo;
        QVERIFY(modelo.Valor(linha, coluna).toString().toLower().startsWith(prefixo.toLower()));
        if (linha > 0)
            QVERIFY(!modelo.Valor(linha - 1, coluna).toString().toLower().startsWith(prefixo.toLower()));
        QCOMPARE(modelo.LocalizaPrefixo(QString()), -1);
    }

    // Deep in the grid the found row is placed at the server's estimate; the
    // correction (from the event loop, or when reading reaches an end) moves
    // it to its exact index, and scrolling shows every row once.
    void posicaoEstimadaAcertada_data()
    {
        QTest::addColumn<TOrdemGrade>("ordem");
        QTest::addColumn<QString>("ordemServidor");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<bool>("peloLaco");  // corrected from the event loop, else by reading to the ends
        struct Caso {
            const char *nome;
            TOrdemGrade ordem;
            const char *servidor;
            const char *prefixo;
        };
        const Caso casos[] = {
            {"nome", {{QStringLiteral("DsCidade")}}, "DsCidade, CdCidade", "cidade 25"},
            {"nome, perto do início", {{QStringLiteral("DsCidade")}}, "DsCidade, CdCidade", "cidade 102"},
            {"nome, descendente", {{QStringLiteral("DsCidade"), true}}, "DsCidade DESC, CdCidade DESC", "cidade 1"},
            {"duas colunas", {{QStringLiteral("CdEstado")}, {QStringLiteral("DsCidade")}},
             "CdEstado, DsCidade, CdCidade", "s"},
            {"chave", {}, "CdCidade", "2500"},
        };
        for (const Caso &c : casos) {
            QTest::addRow("%s, laço de eventos", c.nome)
                << c.ordem << QString::fromLatin1(c.servidor) << QString::fromLatin1(c.prefixo) << true;
            QTest::addRow("%s, lendo até as pontas", c.nome)
                << c.ordem << QString::fromLatin1(c.servidor) << QString::fromLatin1(c.prefixo) << false;
        }
    }

    void posicaoEstimadaAcertada()
    {
        QFETCH(TOrdemGrade, ordem);
        QFETCH(QString, ordemServidor);
        QFETCH(QString, prefixo);
        QFETCH(bool, peloLaco);
        const QString campo = ordem.isEmpty() ? QStringLiteral("CdCidade") : ordem.first().Campo;
        QList<int> servidor;
        int esperado = -1;
        for (QSqlQuery q = Executa(QStringLiteral("SELECT CdCidade, CAST(%1 AS TEXT) AS DsTexto FROM Cidades ORDER BY %2")
                                       .arg(campo, ordemServidor));
             q.next();) {
            if (esperado < 0 && q.value(1).toString().toLower().startsWith(prefixo))
                esperado = int(servidor.size());
            servidor << q.value(0).toInt();
        }
        QVERIFY(esperado > 20);

        TModeloGrade modelo;
        modelo.TamanhoPagina = 50;
        modelo.MaximoPaginas = 3;
        modelo.LimiteContagem = 20;
        modelo.Abre(QStringLiteral("SELECT CdCidade, DsCidade, CdEstado FROM Cidades"), {QStringLiteral("CdCidade")},
                    ordem);
        modelo.ContaAgora();
        const int linha = modelo.LocalizaPrefixo(prefixo);
        QVERIFY(linha >= 20);
        QCOMPARE(modelo.Valor(linha, QStringLiteral("CdCidade")).toInt(), servidor[esperado]);
        const QPersistentModelIndex achada = modelo.index(linha, 0);
        if (peloLaco) {
            // A grid showing the row keeps it current and where it was shown.
            TDBGrid grade;
            grade.setModel(&modelo);
            grade.resize(400, 300);
            grade.show();
            grade.VaiParaLinha(linha, true);
            QCOMPARE(grade.rowAt(0), linha);
            QCoreApplication::processEvents();
            QCOMPARE(achada.row(), esperado);
            QCOMPARE(modelo.rowCount(), int(servidor.size()));
            QCOMPARE(grade.LinhaAtual(), esperado);
            QCOMPARE(grade.rowAt(0), esperado);
            grade.setModel(nullptr);
        }

        // Up to the first row and down to the last, a row at a time.
        QList<int> vistos;
        for (int passo : {-1, 1}) {
            QPersistentModelIndex atual = achada;
            int tentativas = 0;
            for (;;) {
                int proxima = atual.row() + passo;
                if (proxima < 0 || proxima >= modelo.rowCount()) {
                    modelo.AplicaCorrecoes();
                    proxima = atual.row() + passo;
                    if (proxima < 0 || proxima >= modelo.rowCount())
                        break;
                }
                const QVariant chave = modelo.Valor(proxima, QStringLiteral("CdCidade"));
                if (!chave.isValid()) {
                    QVERIFY2(++tentativas < 5, qPrintable(QStringLiteral("linha %1 sem dados").arg(proxima)));
                    modelo.AplicaCorrecoes();
                    continue;
                }
                tentativas = 0;
                if (passo < 0)
                    vistos.prepend(chave.toInt());
                else
                    vistos << chave.toInt();
                atual = modelo.index(proxima, 0);
            }
            if (passo < 0)
                vistos << modelo.Valor(achada.row(), QStringLiteral("CdCidade")).toInt();
        }
        QCOMPARE(vistos, servidor);
        modelo.AplicaCorrecoes();
        QCOMPARE(achada.row(), esperado);
        QCOMPARE(modelo.rowCount(), int(servidor.size()));
        QCOMPARE(modelo.Valor(esperado, QStringLiteral("CdCidade")).toInt(), servidor[esperado]);
    }

    // A refresh returns to the current row by its key, or to the one that
    // follows it when another workstation deleted it.
    void atualizaVoltaALinha()
    {
        Executa(QStringLiteral("DROP TABLE IF EXISTS Precos"));
        Executa(QStringLiteral("CREATE TABLE Precos (CdPreco INTEGER PRIMARY KEY, DsFaixa VARCHAR(10))"));
        Executa(QStringLiteral("INSERT INTO Precos SELECT g, 'F' || (g % 4) FROM generate_series(1, 2000) g"));
        TModeloGrade modelo;
        modelo.TamanhoPagina = 50;
        modelo.Abre(QStringLiteral("SELECT CdPreco, DsFaixa FROM Precos"), {QStringLiteral("CdPreco")},
                    {{QStringLiteral("DsFaixa")}});
        modelo.ContaAgora();
        const int linha = 1234;
        const int chave = modelo.ChaveDaLinha(linha).value(0).toInt();
        QCOMPARE(modelo.LocalizaChave({chave}), linha);
        QCOMPARE(modelo.LocalizaChave({999999}), -1);

        // Rows inserted and deleted before it move it; it is found again.
        Executa(QStringLiteral("DELETE FROM Precos WHERE CdPreco IN (4, 8, 12)"));  // F0, before it
        Executa(QStringLiteral("INSERT INTO Precos VALUES (3001, 'F0'), (3002, 'F0'), (3003, 'F0'), (3004, 'F0')"));
        // The row stays at its index until the rows before it are counted
        // after the paint; then it stands one further down, and the total
        // follows.
        QCOMPARE(modelo.Atualiza(linha), linha);
        QCOMPARE(modelo.Valor(linha, 0).toInt(), chave);
        QVERIFY(modelo.ContagemPendente());
        const int nova = linha + 1;
        QTRY_COMPARE(modelo.Valor(nova, 0).toInt(), chave);
        QTRY_COMPARE(modelo.rowCount(), 2001);
        QCOMPARE(modelo.Valor(nova, 0).toInt(), chave);
        QCOMPARE(modelo.LocalizaChave({chave}), nova);

        // Deleted by another workstation: the row that followed it.
        const int seguinte = modelo.Valor(nova + 1, 0).toInt();
        Executa(QStringLiteral("DELETE FROM Precos WHERE CdPreco = :cd"), {{QStringLiteral("cd"), chave}});
        QCOMPARE(modelo.Atualiza(nova), nova);
        QCOMPARE(modelo.Valor(nova, 0).toInt(), seguinte);
        QTRY_COMPARE(modelo.rowCount(), 2000);
        QCOMPARE(modelo.LocalizaChave({chave}), -1);

        // The last row gone: the new last row.
        const int ultima = modelo.rowCount() - 1;
        const int penultima = modelo.Valor(ultima - 1, 0).toInt();
        Executa(QStringLiteral("DELETE FROM Precos WHERE CdPreco = :cd"),
                {{QStringLiteral("cd"), modelo.Valor(ultima, 0)}});
        QCOMPARE(modelo.Atualiza(ultima), ultima - 1);
        QCOMPARE(modelo.Valor(ultima - 1, 0).toInt(), penultima);
        QCOMPARE(modelo.Atualiza(), -1);
        QCOMPARE(modelo.Valor(0, 1).toString(), QStringLiteral("F0"));
    }

    // A column that tells rows apart but is not shown.
    void colunaOcultaServeDeChave()
    {
        TModeloGrade modelo;
        modelo.OcultaCampos({QStringLiteral("CdCidade")});
        modelo.Abre(QStringLiteral("SELECT CdCidade, CdEstado FROM Cidades WHERE CdCidade <= 10"),
                    {QStringLiteral("cdcidade")}, {{QStringLiteral("CdEstado")}});
        QCOMPARE(modelo.columnCount(), 1);
        QCOMPARE(modelo.NomeCampo(0), QStringLiteral("cdestado"));
        QCOMPARE(modelo.IndiceCampo(QStringLiteral("CdCidade")), -1);
        QCOMPARE(modelo.rowCount(), 10);
        QCOMPARE(modelo.ChaveDaLinha(0), QVariantList{1});  // MG, lowest key
        QCOMPARE(modelo.ChaveDaLinha(9), QVariantList{9});  // SP, highest key
        modelo.OcultaCampos({});
        modelo.Atualiza();
        QCOMPARE(modelo.columnCount(), 1);  // takes effect at the next Abre
    }
};

QTEST_MAIN(TestModeloGrade)
#include "tst_ModeloGrade.moc"
