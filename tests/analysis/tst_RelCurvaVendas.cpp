// The sales ranking and the accumulated sales on a fixture of orders whose
// sums were worked out by hand: every mode and order, the year split, the
// neighbourhood and product-number merges, the shares with a zero total,
// a reprint, and the report reached through the order-report filter.

#include "Formatos.h"
#include "UMensagens.h"
#include "analysis/URelCurvaVendas.h"
#include "analysis/USelPedidos.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"
#include "support/VerificaPagina.h"
#include "widgets/UDateEdt.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {
TFiltroVendas Marco(int visao, int exibir, int acumuladas = 0)
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    f.InVisao = visao;
    f.InExibir = exibir;
    f.InAcumuladas = acumuladas;
    return f;
}

// The report's lines as "code|name|period qty|period value|year qty|year value".
QStringList Linhas(const TFiltroVendas &f)
{
    TRelCurvaVendas r;
    QStringList l;
    if (!r.Monta({}, f))
        return l;
    for (r.ADOQuery1.First(); !r.ADOQuery1.Eof(); r.ADOQuery1.Next()) {
        auto c = [&](const char *n) { return r.ADOQuery1.FieldByName(QLatin1String(n)); };
        auto v = [&](const char *n) { return FormataNumero(QStringLiteral("0.00"), c(n).AsMoeda()); };
        // The ranking's year figures are its period's.
        const bool ano = r.ADOQuery1.FindField(QStringLiteral("VlVendasAno")) != nullptr;
        l << QStringList{c("CdQuebra").AsString(), c("DsCurva").AsString(), v("QtVendasMes"), v("VlVendasMes"),
                         v(ano ? "QtVendasAno" : "QtVendasMes"), v(ano ? "VlVendasAno" : "VlVendasMes")}
                 .join(QLatin1Char('|'));
    }
    return l;
}

// The orders of the cut periods below (15 January to 20 March); the
// guard returned takes them away again.
auto PedidosCortados()
{
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta, DtFechamento,"
        " PcFaturamento, PcDesconto, InBonificacao) VALUES"
        " (10, 10, 1, 5, 1, '2026-02-01', '2026-02-14 10:00', 100, 0, 0),"
        " (11, 30, 1, 5, 1, '2026-01-02', '2026-01-14 23:59:59.5', 100, 0, 0),"
        " (12, 20, 2, 6, 1, '2026-03-02', '2026-03-21 00:00', 100, 0, 0),"
        " (13, 30, 1, 5, 2, '2026-02-02', '2026-02-10 08:00', 100, 0, 0),"
        " (14, 20, 2, 6, 1, '2026-01-02', '2026-01-15 00:00', 100, 0, 0);"
        "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, InBonificacao) VALUES"
        " (10, 1, 300, 2, 5, NULL, 0), (10, 2, 100, 1, 40, NULL, 1), (11, 1, 300, 1, 1000, NULL, 0),"
        " (12, 1, 300, 1, 1000, NULL, 0), (13, 1, 300, 1, 500, NULL, 0), (14, 1, 300, 2, 2.50, NULL, 0)"));
    return qScopeGuard([] {
        ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 10 AND 14;"
                                     " DELETE FROM Pedidos WHERE CdPedido BETWEEN 10 AND 14"));
    });
}

TFiltroVendas PeriodoCortado(int visao, int acumuladas)
{
    TFiltroVendas f = Marco(visao, 1, acumuladas);
    f.DtInicial = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, 3, 20), QTime(23, 59, 59));
    return f;
}
} // namespace

Q_DECLARE_METATYPE(TFiltroVendas)

class TestRelCurvaVendas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    QTemporaryDir m_pasta;

    QString Texto(const TFiltroVendas &f, const QString &arquivo)
    {
        // Every page printed passes the page check; what fails is reported
        // when the test ends.
        return TextoVerificado(
            [&] {
                TRelCurvaVendas r;
                r.Imprimir({}, f);
            },
            m_pasta.filePath(arquivo), arquivo, m_falhasPagina);
    }
    QStringList m_falhasPagina;

private slots:
    void init() { m_falhasPagina.clear(); }
    void cleanup() { QVERIFY2(m_falhasPagina.isEmpty(), qPrintable(m_falhasPagina.join(QLatin1Char('\n')))); }
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relcurva"));
        RegistraRelatoriosVendas();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        for (const char *sql : {
                 "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (9001, 'São Paulo', 'SP'), (9002, 'Campinas', 'SP')",
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
                 " (2, 'BRUNO COSTA', 'BRUNO')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
                 " (6, 'FIRMA SEIS', 'SEIS')",
                 // 10 and 20 live in one neighbourhood, typed with and without accent.
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdCidade, DsComplemento) VALUES"
                 " (10, 'LOJA A LTDA', 'LOJA A', 1, 9001, 'Jardim América'), (20, 'LOJA B LTDA', 'LOJA B', 1, 9001, 'Jardim America'),"
                 " (30, 'LOJA C LTDA', 'LOJA C', 1, 9002, 'Centro')",
                 // 100 and 200 carry the same number of the firm.
                 "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor) VALUES (100, 'CANETA AZUL', 'X-1'),"
                 " (200, 'CANETA PRETA', 'X-1'), (300, 'LAPIS', NULL)",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, PcFaturamento, PcDesconto, InBonificacao) VALUES"
                 " (1, 10, 1, 5, 1, '2026-03-01', '2026-03-10', 100, 10, 0),"
                 " (2, 20, 2, 6, 1, '2026-03-02', '2026-03-20', 100, 0, 0),"
                 " (3, 30, 1, 5, 1, '2026-01-02', '2026-01-15', 100, 0, 0),"
                 " (4, 10, 1, 5, 2, '2026-03-02', '2026-03-05', 100, 0, 0),"
                 " (5, 30, 1, 5, 1, '2026-03-02', '2026-03-25', 100, 0, 0),"
                 " (6, 20, 2, 6, 1, '2025-12-02', '2025-12-20', 100, 0, 0),"
                 " (7, 30, 1, 5, 1, '2026-03-02', '2026-03-28', 0, 0, 0),"
                 " (8, 20, 2, 6, 1, '2026-03-02', '2026-03-26', 100, 0, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, InBonificacao) VALUES"
                 " (1, 1, 100, 10, 12.50, 10, 0), (1, 2, 300, 2, 7, NULL, 0), (2, 1, 200, 4, 25, NULL, 0),"
                 " (3, 1, 100, 3, 10, NULL, 0), (4, 1, 100, 1, 1000, NULL, 0), (5, 1, 300, 5, 3, NULL, 1),"
                 " (6, 1, 200, 1, 50, NULL, 0), (7, 1, 100, 1, 500, NULL, 0), (8, 1, 300, 3, 0, NULL, 0)",
                 "INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, VlParcela) VALUES (1, 1, 10, 100), (2, 1, 20, 100)",
                 "INSERT INTO PedidosComissoes (CdPedido, CdItemComissao, CdParcela, DtComissao, VlComissao) VALUES"
                 " (1, 1, 1, '2026-03-15', 10.12), (2, 1, 1, '2026-03-15', 0.01)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // Order 1: 10 × 12,50 less 10 % and 10 % = 101,25, plus 2 × 7 less 10 % =
    // 12,60; order 2: 4 × 25 = 100; order 8: 3 pieces at no value; order 3
    // (January) counts only for the year; 4 cancelled, 5 a bonus, 6 last
    // year, 7 not invoiced.
    void linhas_data()
    {
        QTest::addColumn<TFiltroVendas>("filtro");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("clientes por valor") << Marco(0, 1)
            << QStringList{"10|LOJA A LTDA|12,00|113,85|12,00|113,85", "20|LOJA B LTDA|7,00|100,00|7,00|100,00"};
        QTest::newRow("clientes por quantidade") << Marco(0, 0)
            << QStringList{"10|LOJA A LTDA|12,00|113,85|12,00|113,85", "20|LOJA B LTDA|7,00|100,00|7,00|100,00"};
        QTest::newRow("acumuladas por nome") << Marco(0, 1, 1)
            << QStringList{"10|LOJA A LTDA|12,00|113,85|12,00|113,85", "20|LOJA B LTDA|7,00|100,00|7,00|100,00",
                           "30|LOJA C LTDA|0,00|0,00|3,00|30,00"};
        TFiltroVendas virada = Marco(0, 1, 1);
        virada.DtInicial = QDateTime(QDate(2025, 12, 1), QTime(0, 0));
        QTest::newRow("periodo entre dois anos") << virada
            << QStringList{"10|LOJA A LTDA|12,00|113,85|12,00|113,85", "20|LOJA B LTDA|8,00|150,00|8,00|150,00",
                           "30|LOJA C LTDA|3,00|30,00|3,00|30,00"};
        QTest::newRow("mesmo numero de produto somado") << Marco(1, 1)
            << QStringList{"X-1|CANETA AZUL|14,00|201,25|14,00|201,25", "300|LAPIS|5,00|12,60|5,00|12,60"};
        QTest::newRow("bairro sem acentos") << Marco(10, 1)
            << QStringList{"Sao Paulo/Jardim America|Sao Paulo / Jardim America|19,00|213,85|19,00|213,85"};
        TFiltroVendas bairroCidade = Marco(10, 1, 1);
        bairroCidade.CdCidade = 9001;
        QTest::newRow("bairro numa cidade") << bairroCidade
            << QStringList{"Jardim America|Jardim America|19,00|213,85|19,00|213,85"};
        QTest::newRow("vendedores") << Marco(2, 1)
            << QStringList{"1|ANA LIMA (ANA)|12,00|113,85|12,00|113,85", "2|BRUNO COSTA (BRUNO)|7,00|100,00|7,00|100,00"};
        TFiltroVendas trocas = Marco(0, 1);
        trocas.InTrocas = 1;
        QTest::newRow("somente trocas") << trocas << QStringList{"30|LOJA C LTDA|5,00|15,00|5,00|15,00"};
        TFiltroVendas comissoes = Marco(0, 1);
        comissoes.InConsiderar = 2;
        QTest::newRow("comissoes acima de um centavo") << comissoes
            << QStringList{"10|LOJA A LTDA|0,00|10,12|0,00|10,12"};
        TFiltroVendas propostas = Marco(3, 1);
        propostas.InConsiderar = 0;
        QTest::newRow("propostas sem status") << propostas << QStringList{};
    }
    void linhas()
    {
        QFETCH(TFiltroVendas, filtro);
        QFETCH(QStringList, esperadas);
        QCOMPARE(Linhas(filtro), esperadas);
    }

    // Each filter against the lines worked out by hand above (clients by
    // value): the shared filters, the ranking's own firm and state, the
    // payment term it does not take, and order 9, closed in the last second
    // of March (client 30, ANA, firm 5: 2 x 10,00). A login tied to ANA (1)
    // sees only her orders.
    void filtros_data()
    {
        QTest::addColumn<TFiltroVendas>("filtro");
        QTest::addColumn<bool>("ultimoSegundo");
        QTest::addColumn<QStringList>("livre");
        QTest::addColumn<QStringList>("vinculado");
        const QString a = QStringLiteral("10|LOJA A LTDA|12,00|113,85|12,00|113,85");
        const QString b = QStringLiteral("20|LOJA B LTDA|7,00|100,00|7,00|100,00");
        const QStringList ambos{a, b}, soA{a}, nada;
        auto com = [](auto muda, int acumuladas = 0) {
            TFiltroVendas f = Marco(0, 1, acumuladas);
            muda(f);
            return f;
        };
        QTest::newRow("sem filtro") << Marco(0, 1) << false << ambos << soA;
        QTest::newRow("lista de representadas")
            << com([](TFiltroVendas &f) { f.ListaFornecedores = QStringLiteral("6"); }) << false << QStringList{b} << nada;
        QTest::newRow("uma representada") << com([](TFiltroVendas &f) { f.CdFornecedor = 5; }) << false << soA << soA;
        QTest::newRow("lista e uma")
            << com([](TFiltroVendas &f) {
                   f.ListaFornecedores = QStringLiteral("5,6");
                   f.CdFornecedor = 6;
               })
            << false << QStringList{b} << nada;
        QTest::newRow("vendedor") << com([](TFiltroVendas &f) { f.CdRepresentante = 2; }) << false << QStringList{b}
                                  << nada;
        QTest::newRow("cliente") << com([](TFiltroVendas &f) { f.CdCliente = 20; }) << false << QStringList{b} << nada;
        const QString lapis = QStringLiteral("10|LOJA A LTDA|2,00|12,60|2,00|12,60");
        QTest::newRow("produto") << com([](TFiltroVendas &f) { f.CdProduto = 300; }) << false << QStringList{lapis}
                                 << QStringList{lapis};
        QTest::newRow("colecao") << com([](TFiltroVendas &f) { f.CdColecao = 1; }) << false << nada << nada;
        QTest::newRow("grupo de produto") << com([](TFiltroVendas &f) { f.CdGrupoProduto = 1; }) << false << nada << nada;
        QTest::newRow("cidade") << com([](TFiltroVendas &f) { f.CdCidade = 9002; }) << false << nada << nada;
        QTest::newRow("estado") << com([](TFiltroVendas &f) { f.CdEstado = QStringLiteral("SP"); }) << false << ambos
                                << soA;
        QTest::newRow("sem regiao") << com([](TFiltroVendas &f) { f.ListaRegioes = QStringLiteral("-1"); }) << false
                                    << ambos << soA;
        QTest::newRow("tipo de cliente") << com([](TFiltroVendas &f) { f.CdGrupo = 1; }) << false << nada << nada;
        QTest::newRow("grupo de empresa") << com([](TFiltroVendas &f) { f.CdGrupoEmpresa = 1; }) << false << nada << nada;
        QTest::newRow("filial") << com([](TFiltroVendas &f) { f.CdFilial = QStringLiteral("2"); }) << false << nada << nada;
        QTest::newRow("sem status") << com([](TFiltroVendas &f) { f.ListaStatus = QStringLiteral("-1"); }) << false
                                    << ambos << soA;
        QTest::newRow("uma prioridade") << com([](TFiltroVendas &f) { f.ListaPrioridades = QStringLiteral("3"); })
                                        << false << nada << nada;
        // The ranking takes no payment term.
        QTest::newRow("condicao nao tomada") << com([](TFiltroVendas &f) { f.CdCondicao = 7; }) << false << ambos << soA;
        const QString c = QStringLiteral("30|LOJA C LTDA|2,00|20,00|2,00|20,00");
        QTest::newRow("ultimo segundo") << Marco(0, 1) << true << QStringList{a, b, c} << QStringList{a, c};
        // The year holds January's 3 x 10,00 too; the period only March.
        const QString cAno = QStringLiteral("30|LOJA C LTDA|2,00|20,00|5,00|50,00");
        QTest::newRow("ultimo segundo acumuladas") << Marco(0, 1, 1) << true << QStringList{a, b, cAno}
                                                   << QStringList{a, cAno};
    }
    void filtros()
    {
        QFETCH(TFiltroVendas, filtro);
        QFETCH(bool, ultimoSegundo);
        QFETCH(QStringList, livre);
        QFETCH(QStringList, vinculado);
        if (ultimoSegundo)
            ExecutaVarios(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                                         " DtProposta, DtFechamento, PcFaturamento, PcDesconto, InBonificacao) VALUES"
                                         " (9, 30, 1, 5, 1, '2026-03-31', '2026-03-31 23:59:59.5', 100, 0, 0);"
                                         "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto,"
                                         " InBonificacao) VALUES (9, 1, 300, 2, 10, 0)"));
        const auto tira = qScopeGuard([&] {
            if (ultimoSegundo)
                ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 9; DELETE FROM Pedidos WHERE CdPedido = 9"));
        });
        // ANA serves these clients, so her tied login reads them and her orders.
        const auto [l, v] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20, 30}, [&] { return Linhas(filtro); });
        QCOMPARE(l, livre);
        QCOMPARE(v, vinculado);
    }

    // A period that starts and ends inside a month: its whole months come
    // from the monthly sums, the cut ones from the order lines, summed per
    // client to the cent. 15 January to 20 March: order 3 closed at the first
    // instant (30 x 3), order 14 too (LOJA B, BRUNO: 2 x 2,50); in February
    // order 10 (LOJA A, ANA: 2 x 5,00 and a bonus item of 40,00) and the
    // cancelled order 13; March as above (orders 1 and 2). Order 11 closed
    // half a second before the start and order 12 at the first instant after
    // the end count only for the year. A login tied to ANA sees her orders.
    void periodoCortado_data()
    {
        QTest::addColumn<int>("visao");
        QTest::addColumn<int>("acumuladas");
        QTest::addColumn<int>("trocas");
        QTest::addColumn<QStringList>("livre");
        QTest::addColumn<QStringList>("vinculado");
        const QString a = QStringLiteral("10|LOJA A LTDA|14,00|123,85|14,00|123,85");
        QTest::newRow("ranking") << 0 << 0 << 0
            << QStringList{a, "20|LOJA B LTDA|6,00|105,00|6,00|105,00", "30|LOJA C LTDA|3,00|30,00|3,00|30,00"}
            << QStringList{a, "30|LOJA C LTDA|3,00|30,00|3,00|30,00"};
        QTest::newRow("so trocas") << 0 << 0 << 1 << QStringList{"10|LOJA A LTDA|1,00|40,00|1,00|40,00"}
                                   << QStringList{"10|LOJA A LTDA|1,00|40,00|1,00|40,00"};
        // The year: LOJA B also 1.000,00 (order 12) and 3 pieces at no value
        // (order 8); LOJA C 1.000,00 (order 11).
        QTest::newRow("acumuladas") << 0 << 1 << 0
            << QStringList{a, "20|LOJA B LTDA|6,00|105,00|10,00|1105,00", "30|LOJA C LTDA|3,00|30,00|4,00|1030,00"}
            << QStringList{a, "30|LOJA C LTDA|3,00|30,00|4,00|1030,00"};
        // By agent, firm and city, each name from its table joined to the
        // sums: LOJA A is ANA's, of CINCO, in São Paulo; LOJA B BRUNO's, of
        // SEIS, in São Paulo; LOJA C ANA's, of CINCO, in Campinas.
        const QString ana = QStringLiteral("1|ANA LIMA (ANA)|17,00|153,85|17,00|153,85");
        const QString cinco = QStringLiteral("5|FIRMA CINCO (CINCO)|17,00|153,85|17,00|153,85");
        const QString campinas = QStringLiteral("9002|Campinas|3,00|30,00|3,00|30,00");
        QTest::newRow("vendedor") << 2 << 0 << 0 << QStringList{ana, "2|BRUNO COSTA (BRUNO)|6,00|105,00|6,00|105,00"}
                                  << QStringList{ana};
        QTest::newRow("representada") << 3 << 0 << 0
                                      << QStringList{cinco, "6|FIRMA SEIS (SEIS)|6,00|105,00|6,00|105,00"}
                                      << QStringList{cinco};
        QTest::newRow("cidade") << 5 << 0 << 0 << QStringList{"9001|São Paulo|20,00|228,85|20,00|228,85", campinas}
                                << QStringList{"9001|São Paulo|14,00|123,85|14,00|123,85", campinas};
    }
    void periodoCortado()
    {
        QFETCH(int, visao);
        QFETCH(int, acumuladas);
        QFETCH(int, trocas);
        QFETCH(QStringList, livre);
        QFETCH(QStringList, vinculado);
        const auto tira = PedidosCortados();
        TFiltroVendas f = PeriodoCortado(visao, acumuladas);
        f.InTrocas = trocas;
        // Both sources in one statement.
        TParametros p;
        const QString sql = TRelCurvaVendas::Sql(f, false, p);
        QVERIFY2(sql.contains(QLatin1String("VendasMensaisClientes")) && sql.contains(QLatin1String("Itensped")),
                 qPrintable(sql));
        const auto [l, v] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20, 30}, [&] { return Linhas(f); });
        QCOMPARE(l, livre);
        QCOMPARE(v, vinculado);
    }

    void comissoesSemProduto()
    {
        TFiltroVendas f = Marco(11, 1);
        f.InConsiderar = 2;
        QVERIFY_THROWS_EXCEPTION(EErro, Linhas(f));
    }

    // The printed shares and totals, to the cent.
    void impressao()
    {
        const QString valor = Texto(Marco(0, 1), QStringLiteral("valor.pdf"));
        for (const char *e : {"Relatório Ranking de Vendas", "Cliente", "Total Líquido", "LOJA A LTDA", "113,85",
                              "53,24 %", "46,76 %", "213,85", "100,00 %"})
            QVERIFY2(valor.contains(QString::fromUtf8(e)), e);
        QVERIFY(valor.indexOf(QStringLiteral("LOJA A")) < valor.indexOf(QStringLiteral("LOJA B")));
        const QString qtde = Texto(Marco(0, 0), QStringLiteral("qtde.pdf"));
        for (const char *e : {"63,16 %", "36,84 %", "19,00"})
            QVERIFY2(qtde.contains(QString::fromUtf8(e)), e);
        const QString acumuladas = Texto(Marco(0, 1, 1), QStringLiteral("acum.pdf"));
        for (const char *e : {"Relatório de Vendas Acumuladas", "Mês", "Acumulado", "LOJA C LTDA", "30,00", "0,00 %",
                              "243,85", "87,70 %"})
            QVERIFY2(acumuladas.contains(QString::fromUtf8(e)), e);
        // A neighbourhood shows no code.
        const QString bairro = Texto(Marco(10, 1), QStringLiteral("bairro.pdf"));
        QVERIFY(bairro.contains(QStringLiteral("Sao Paulo / Jardim America")));
        QVERIFY(!bairro.contains(QStringLiteral("Sao Paulo/Jardim America")));
    }

    // A line that sold nothing is not listed, but its quantity is in the
    // total the shares are of: order 16 (LOJA C, ANA) has 6 pieces at no
    // value in March. Untied: 12 and 7 of 25 pieces, 48 % and 28 %; a login
    // tied to ANA sees 12 of 18 pieces, 66,67 %.
    void participacaoComLinhaSemValor()
    {
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta, DtFechamento,"
            " PcFaturamento, PcDesconto, InBonificacao) VALUES (16, 30, 1, 5, 1, '2026-03-02', '2026-03-12', 100, 0, 0);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, InBonificacao) VALUES"
            " (16, 1, 300, 6, 0, NULL, 0)"));
        const auto tira = qScopeGuard([] {
            ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 16; DELETE FROM Pedidos WHERE CdPedido = 16"));
        });
        int vez = 0;
        const auto [l, v] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20, 30}, [&] {
            return QStringList{Texto(Marco(0, 0), QStringLiteral("semvalor%1.pdf").arg(vez++))};
        });
        for (const char *e : {"48,00 %", "28,00 %", "76,00 %", "19,00"})
            QVERIFY2(l[0].contains(QString::fromUtf8(e)), e);
        for (const char *e : {"66,67 %", "12,00"})
            QVERIFY2(v[0].contains(QString::fromUtf8(e)), e);
        for (const QString &t : {l[0], v[0]})
            QVERIFY2(!t.contains(QStringLiteral("LOJA C")), qPrintable(t));
    }

    // Lines with the same value and quantity follow their codes as texts:
    // LOJA D (100) sold in March what LOJA B (20) did, 7 pieces for 100,00,
    // and comes first ("100" before "20"), by value and by quantity.
    void empateNaOrdemDoCodigo()
    {
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdCidade) VALUES (100, 'LOJA D LTDA', 'LOJA D', 1, 9002);"
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta, DtFechamento,"
            " PcFaturamento, PcDesconto, InBonificacao) VALUES (17, 100, 2, 6, 1, '2026-03-02', '2026-03-15', 100, 0, 0);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, InBonificacao) VALUES"
            " (17, 1, 300, 4, 25, NULL, 0), (17, 2, 300, 3, 0, NULL, 0)"));
        const auto tira = qScopeGuard([] {
            ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 17; DELETE FROM Pedidos WHERE CdPedido = 17;"
                                         " DELETE FROM Clientes WHERE CdCliente = 100"));
        });
        const QStringList esperadas{"10|LOJA A LTDA|12,00|113,85|12,00|113,85", "100|LOJA D LTDA|7,00|100,00|7,00|100,00",
                                    "20|LOJA B LTDA|7,00|100,00|7,00|100,00"};
        QCOMPARE(Linhas(Marco(0, 1)), esperadas);
        QCOMPARE(Linhas(Marco(0, 0)), esperadas);
    }

    // Commissions have no quantity: a share of nothing prints "-".
    void participacaoSemTotal()
    {
        TFiltroVendas f = Marco(0, 0);
        f.InConsiderar = 2;
        const QString t = Texto(f, QStringLiteral("comissao.pdf"));
        QVERIFY(t.contains(QStringLiteral("10,12")));
        QVERIFY(!t.contains(QStringLiteral("%\n")) || !t.contains(QStringLiteral(",00 %")));
        QVERIFY(t.contains(QStringLiteral(" -")) || t.contains(QStringLiteral("\n-")));
        QCOMPARE(TRelCurvaVendas::Percentual(Moeda(5), Moeda()), std::nullopt);
        QCOMPARE(TRelCurvaVendas::Percentual(Moeda(), Moeda(5)), std::optional<Moeda>(Moeda()));
    }

    // Each rendering sums from zero.
    void reimpressao()
    {
        const QString t = TextoDaImpressao(
            [&] {
                TRelCurvaVendas r;
                QVERIFY(r.Monta({}, Marco(0, 1)));
                r.Prepara(r.ADOQuery1);
                r.Prepara(r.ADOQuery1);
                r.Visualiza(r.ADOQuery1);
            },
            m_pasta.filePath(QStringLiteral("reimpressao.pdf")));
        QVERIFY(t.contains(QStringLiteral("213,85")));
        QVERIFY(!t.contains(QStringLiteral("427,70")));
        QVERIFY(!t.contains(QStringLiteral("641,55")));
    }

    void periodoVazio()
    {
        m_mensagens.clear();
        TFiltroVendas f = Marco(0, 1);
        f.DtInicial = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2020, 1, 31), QTime(23, 59, 59));
        QVERIFY(Texto(f, QStringLiteral("vazio.pdf")).isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // The clerk's way: the filter of each kind, its breakdown and order, print.
    void pelaJanelaDoFiltro()
    {
        for (int kind : {2, 9}) {
            TSelPedidos s;
            s.Relatorio = kind;
            s.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s));
            s.DateEdt1->SetDate(QDate(2026, 3, 1));
            s.DateEdt2->SetDate(QDate(2026, 3, 31));
            s.cbVisao->setCurrentIndex(2);
            s.cbExibir->setCurrentIndex(1);
            const QString t = TextoDaImpressao([&] { s.btnImprimir->click(); },
                                               m_pasta.filePath(QStringLiteral("filtro%1.pdf").arg(kind)));
            QVERIFY2(t.contains(kind == 2 ? QStringLiteral("Relatório Ranking de Vendas")
                                          : QStringLiteral("Relatório de Vendas Acumuladas")),
                     qPrintable(t));
            QVERIFY(t.contains(QStringLiteral("Vendedor")));
            QVERIFY(t.contains(QStringLiteral("BRUNO COSTA (BRUNO)")));
            QVERIFY(t.contains(QStringLiteral("Período")));
        }
    }

    // The ranking by client of a whole month (read from the monthly sums, in
    // bulk) printed with client names as wide as their column: every page
    // passes the page check. Last, as the names stay.
    void nomesCheios()
    {
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"),
                     {QStringLiteral("DsCliente"), QStringLiteral("DsFantasia")});
        // Also a period that cuts months, read from the sums and the lines.
        TFiltroVendas cortado = Marco(0, 0);
        cortado.DtInicial = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
        cortado.DtFinal = QDateTime(QDate(2026, 3, 20), QTime(23, 59, 59));
        for (int fantasia : {0, 1}) {
            DMParametros->InFantasiaRazaoSocial = fantasia;
            const QString t = Texto(Marco(0, 1), QStringLiteral("cheios%1.pdf").arg(fantasia));
            QVERIFY2(t.contains(QStringLiteral("Relatório Ranking de Vendas")), qPrintable(t));
            const QString c = Texto(cortado, QStringLiteral("cheioscortado%1.pdf").arg(fantasia));
            QVERIFY2(c.contains(QStringLiteral("Relatório Ranking de Vendas")), qPrintable(c));
        }
        DMParametros->InFantasiaRazaoSocial = 0;
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelCurvaVendas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_RelCurvaVendas.moc"
