// The management sales pivot and the sales chart on a small fixture of
// orders whose sums are worked out by hand below: cells, line totals and
// total rows for several axis pairs, month and quarter order, columns of
// values without key, a product axis of 1,700 columns, the export read back,
// and the chart's lines, shares and slices. The windows are opened from
// their menu entries and driven by keyboard.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "admin/LeitorPlanilha.h"
#include "analysis/UConVendas.h"
#include "analysis/UConVendasGrafico.h"
#include "analysis/UConsultasGerenciais.h"
#include "analysis/UFiltroConsultaVendas.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UMnuVendas.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Sold lines that count (net value, quantity, commission):
//   1001/100 ANA   CINCO  LOJA A  group 1  ref R1  03/2016  101.25  10  5.0625 (order's 5 %)
//   1001/200 ANA   CINCO  LOJA A  no group ref R2  03/2016   90.00   4  7.20   (item's 8 %)
//   1002/101 BRUNO SEIS   LOJA B  group 1  ref R1  30/04/2016 18:00  100.00  2  10.00
//   1003/100 BRUNO CINCO  LOJA A  group 1  ref R1  05/2016   40.00   5  2.00
//   1008/200 ANA   SEIS   LOJA B  no group ref R2  05/2016   30.00   3  1.50
// Left out of the pivot: 1004 cancelled, 1005 a prospect's, 1006 bills
// nothing, 1007 a bonus order, 1008's bonus item, 1009 without agent (the
// chart counts it: 10.00), 1010 in June, 1011 in February (chart only).
const char *const Fixture[] = {
    "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
    " (2, 'BRUNO COSTA', 'BRUNO')",
    "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
    " (6, 'FIRMA SEIS', 'SEIS')",
    "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (1, 'CANETAS')",
    "INSERT INTO GrupClie (CdGrupo, DsGrupo) VALUES (7, 'VAREJO')",
    "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (100, 'CAMPINAS', 'SP')",
    "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo, CdGrupo, CdCidade, DsComplemento) VALUES"
    " (10, 'LOJA A LTDA', 'A', 1, 0, 7, 100, 'JARDIM SÃO JOSÉ'), (20, 'LOJA B LTDA', NULL, 1, 0, NULL, NULL, 'CENTRO'),"
    " (30, 'PROSPECTO SA', 'P', 1, 2, NULL, NULL, NULL)",
    "INSERT INTO Produtos (CdProduto, DsProduto, CdGrupoProduto, CdReferencia, NrProdutoFornecedor, CdFornecedor) VALUES"
    " (100, 'CANETA AZUL', 1, 'R1', 'AB-1', 5), (101, 'CANETA AZUL GRANDE', 1, 'R1', 'AB-2', 5),"
    " (200, 'LAPIS', NULL, 'R2', 'XY-9', 6), (300, 'BRINDE', NULL, NULL, 'Z-0', 6),"
    " (102, 'CANETA SEIS', 1, 'R3', 'AB-1', 6)",
    "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento, DtEntrega,"
    " PcComissao, PcDesconto, PcDesconto2, PcFaturamento, InBonificacao) VALUES"
    " (1001, 10, 1, 5, 1, '2016-03-10 09:30', NULL, 5, 10, NULL, 100, 0),"
    " (1002, 20, 2, 6, 1, '2016-04-30 18:00', '2016-05-10', 10, NULL, NULL, 100, 0),"
    " (1003, 10, 2, 5, 1, '2016-05-02', '2016-06-05', 5, NULL, 20, 100, 0),"
    " (1004, 10, 1, 5, 2, '2016-03-15', NULL, 5, NULL, NULL, 100, 0),"
    " (1005, 30, 1, 5, 1, '2016-03-15', NULL, 5, NULL, NULL, 100, 0),"
    " (1006, 10, 1, 5, 1, '2016-03-15', NULL, 5, NULL, NULL, 0, 0),"
    " (1007, 10, 1, 5, 1, '2016-03-15', NULL, 5, NULL, NULL, 100, 1),"
    " (1008, 20, 1, 6, 1, '2016-05-20', '2016-05-25', 5, NULL, NULL, 100, NULL),"
    " (1009, 10, NULL, 5, 1, '2016-03-20', NULL, 5, NULL, NULL, 100, 0),"
    " (1010, 10, 1, 5, 1, '2016-06-01', NULL, 5, NULL, NULL, 100, 0),"
    " (1011, 20, 1, 6, 1, '2016-02-15', NULL, 5, NULL, NULL, 100, 0)",
    "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto3, PcComissao,"
    " InBonificacao) VALUES"
    " (1001, 1, 100, 10, 12.50, 10, NULL, NULL, 0), (1001, 2, 200, 4, 25, NULL, NULL, 8, 0),"
    " (1002, 1, 101, 2, 50, NULL, NULL, NULL, 0), (1003, 1, 100, 5, 20, NULL, 50, NULL, 0),"
    " (1004, 1, 100, 1, 10, NULL, NULL, NULL, 0), (1005, 1, 100, 1, 10, NULL, NULL, NULL, 0),"
    " (1006, 1, 100, 1, 10, NULL, NULL, NULL, 0), (1007, 1, 100, 1, 10, NULL, NULL, NULL, 0),"
    " (1008, 1, 200, 3, 10, NULL, NULL, NULL, NULL), (1008, 2, 100, 1, 10, NULL, NULL, NULL, 1),"
    " (1009, 1, 100, 1, 10, NULL, NULL, NULL, 0), (1010, 1, 100, 1, 10, NULL, NULL, NULL, 0),"
    " (1011, 1, 300, 5, 0, NULL, NULL, NULL, 0)",
};

TFiltroPedidoConsulta Periodo(QDate de, QDate ate)
{
    TFiltroPedidoConsulta f;
    f.DtInicial = de;
    f.DtFinal = ate;
    return f;
}

TPivoVendas Pivo(int x, int y, std::initializer_list<int> medidas, const TFiltroPedidoConsulta &f)
{
    TPivoVendas::TPedido p;
    p.Filtro = f;
    p.InLinhas = x;
    p.InColunas = y;
    p.Medidas[0] = false;
    for (int m : medidas)
        p.Medidas[m] = true;
    TPivoVendas r;
    r.Monta(p);
    return r;
}

// The grid as text: the titles, then each row's code, line and cells
// (amounts with their four places trimmed, "" for an empty cell).
QList<QStringList> Grade(const TModeloPivo &m)
{
    QList<QStringList> g;
    QStringList t;
    for (int c = 0; c < m.columnCount(); ++c)
        t << m.headerData(c, Qt::Horizontal).toString();
    g << t;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList l{m.index(r, 0).data().toString(), m.index(r, 1).data().toString()};
        for (int c = 2; c < m.columnCount(); ++c) {
            const auto v = m.Valor(r, c);
            l << (v ? v->ParaTexto() : QString());
        }
        g << l;
    }
    return g;
}

QList<QStringList> Grade(TPivoVendas p)
{
    TModeloPivo m;
    m.Define(std::move(p));
    return Grade(m);
}

QString Mostra(const QList<QStringList> &g)
{
    QStringList l;
    for (const QStringList &r : g)
        l << r.join(QStringLiteral(" | "));
    return l.join(QLatin1Char('\n'));
}
} // namespace

class TestConVendasGerencial : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    QTemporaryDir m_pasta;
    const TFiltroPedidoConsulta m_marcoMaio = Periodo(QDate(2016, 3, 1), QDate(2016, 5, 31));

    void Compara(const QList<QStringList> &obtida, const QList<QStringList> &esperada)
    {
        QVERIFY2(obtida == esperada,
                 qPrintable(QStringLiteral("got:\n%1\nexpected:\n%2").arg(Mostra(obtida), Mostra(esperada))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("convendas"));
        RegistraConsultasGerenciais();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        for (const char *sql : Fixture)
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
        DMParametros->DsPastaDocumentos = m_pasta.path();
    }

    // Represented firm by agent, value only: lines and columns in
    // description order, line totals and the total row.
    void representadaPorVendedor()
    {
        Compara(Grade(Pivo(4, 1, {0}, m_marcoMaio)),
                {{"Código", "Representada", "ANA LIMA [1]", "BRUNO COSTA [2]", "*** TOTAL ***"},
                 {"5", "FIRMA CINCO (CINCO)", "191.25", "40", "231.25"},
                 {"6", "FIRMA SEIS (SEIS)", "30", "100", "130"},
                 {"99", "*** TOTAL ***", "221.25", "140", "361.25"}});
    }

    // Agent by month with the three measures: each line's rows together,
    // named after the line then the measures, months in calendar order,
    // commission from the item's rate or else the order's.
    void vendedorPorMesTresMedidas()
    {
        TPivoVendas p = Pivo(3, 7, {0, 1, 2}, m_marcoMaio);
        QCOMPARE(p.Colunas.size(), 4);
        QCOMPARE(p.Colunas[0].Nome, QStringLiteral("Coluna_2016_03"));
        QCOMPARE(p.Colunas[2].Nome, QStringLiteral("Coluna_2016_05"));
        Compara(Grade(std::move(p)),
                {{"Código", "Vendedor", "Marco_2016 [03]", "Abril_2016 [04]", "Maio_2016 [05]", "*** TOTAL ***"},
                 {"1", "ANA LIMA", "191.25", "", "30", "221.25"},
                 {"1", "Quantidade", "14", "", "3", "17"},
                 {"1", "Comissão", "12.2625", "", "1.5", "13.7625"},
                 {"2", "BRUNO COSTA", "", "100", "40", "140"},
                 {"2", "Quantidade", "", "2", "5", "7"},
                 {"2", "Comissão", "", "10", "2", "12"},
                 {"99", "*** TOTAL ***", "191.25", "100", "70", "361.25"},
                 {"99", "Quantidade", "14", "2", "8", "24"},
                 {"99", "Comissão", "12.2625", "10", "3.5", "25.7625"}});
        // Quantity and commission alone: the first ticked measure names the lines.
        Compara(Grade(Pivo(3, 0, {1, 2}, m_marcoMaio)),
                {{"Código", "Vendedor", "- [0]", "*** TOTAL ***"},
                 {"1", "ANA LIMA", "17", "17"},
                 {"1", "Comissão", "13.7625", "13.7625"},
                 {"2", "BRUNO COSTA", "7", "7"},
                 {"2", "Comissão", "12", "12"},
                 {"99", "*** TOTAL ***", "24", "24"},
                 {"99", "Comissão", "25.7625", "25.7625"}});
    }

    // Quarters in order under "<Total>" lines; years too.
    void totalPorTrimestreEAno()
    {
        Compara(Grade(Pivo(0, 8, {0}, m_marcoMaio)),
                {{"Código", "<Total>", "1o.Trimestre_2016 [1]", "2o.Trimestre_2016 [2]", "*** TOTAL ***"},
                 {"0", "-", "191.25", "170", "361.25"},
                 {"99", "*** TOTAL ***", "191.25", "170", "361.25"}});
        const TPivoVendas a = Pivo(0, 9, {0}, Periodo(QDate(2016, 1, 1), QDate(2016, 12, 31)));
        QCOMPARE(a.Colunas.size(), 2);
        QCOMPARE(a.Colunas[0].Titulo, QStringLiteral("2016 [00]"));
        QCOMPARE(a.Colunas[0].Nome, QStringLiteral("Coluna_2016_00"));
        // June's 10.00 joins: 361.25 + 10.00; February's item is worth nothing.
        QCOMPARE(a.Linhas[0].Total, Moeda::DeTexto(QStringLiteral("371.25"))->Bruto());
    }

    // A client group that is empty gives "Tipo Cliente N/I", first; a
    // client without trade name has an empty line description, sorted first.
    void colunaSemChaveEDescricaoVazia()
    {
        Compara(Grade(Pivo(1, 6, {0}, m_marcoMaio)),
                {{"Código", "Cliente", "Tipo Cliente N/I", "VAREJO [7]", "*** TOTAL ***"},
                 {"20", "", "130", "", "130"},
                 {"10", "LOJA A LTDA (A)", "", "231.25", "231.25"},
                 {"99", "*** TOTAL ***", "130", "231.25", "361.25"}});
    }

    // One line per reference, with the sums of the whole reference once.
    void produtoAgrupado()
    {
        Compara(Grade(Pivo(9, 0, {0, 1}, m_marcoMaio)),
                {{"Código", "Produto (Agrupado)", "- [0]", "*** TOTAL ***"},
                 {"R1", "CANETA AZUL (R1)", "241.25", "241.25"},
                 {"R1", "Quantidade", "17", "17"},
                 {"R2", "LAPIS (R2)", "120", "120"},
                 {"R2", "Quantidade", "7", "7"},
                 {"99", "*** TOTAL ***", "361.25", "361.25"},
                 {"99", "Quantidade", "24", "24"}});
    }

    // The delivery basis: the period falls back to the order date, the
    // month axis reads the delivery date; items without one go to "Mês N/I".
    // The last day of a period counts until its end.
    void baseEntregaEUltimoDia()
    {
        TFiltroPedidoConsulta f = m_marcoMaio;
        f.InData = 1;
        Compara(Grade(Pivo(0, 7, {0}, f)),
                {{"Código", "<Total>", "Mês N/I", "Maio_2016 [05]", "*** TOTAL ***"},
                 {"0", "-", "191.25", "130", "321.25"},
                 {"99", "*** TOTAL ***", "191.25", "130", "321.25"}});
        Compara(Grade(Pivo(4, 0, {0}, Periodo(QDate(2016, 4, 1), QDate(2016, 4, 30)))),
                {{"Código", "Representada", "- [0]", "*** TOTAL ***"},
                 {"6", "FIRMA SEIS (SEIS)", "100", "100"},
                 {"99", "*** TOTAL ***", "100", "100"}});
    }

    // Filters narrow the items; nothing in the filter: no line, no column.
    void filtros()
    {
        TFiltroPedidoConsulta f = m_marcoMaio;
        f.CdGrupoProduto = 1;
        f.CdRepresentante = 2;
        Compara(Grade(Pivo(2, 0, {0}, f)),
                {{"Código", "Produto", "- [0]", "*** TOTAL ***"},
                 {"100", "CANETA AZUL (AB-1)", "40", "40"},
                 {"101", "CANETA AZUL GRANDE (AB-2)", "100", "100"},
                 {"99", "*** TOTAL ***", "140", "140"}});
        f = m_marcoMaio;
        f.CdFilial = QStringLiteral("X'); DROP TABLE Pedidos; --");
        const TPivoVendas vazio = Pivo(4, 1, {0}, f);
        QVERIFY(vazio.Linhas.isEmpty());
        QVERIFY(vazio.Colunas.isEmpty());
        QVERIFY(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt() > 0);
    }

    // A product axis of 1,700 values: one column each in description
    // order, the line total their sum.
    void produtosEmMilEsetecentasColunas()
    {
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor)"
                               " SELECT 10000 + g, 'P' || lpad(g::text, 4, '0'), 'N' || g, 5 FROM generate_series(1, 1700) g"));
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, PcComissao, PcFaturamento) VALUES (2001, 10, 1, 5, 1, '2017-01-05', 5, 100)"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                               " SELECT 2001, g, 10000 + g, 1, g FROM generate_series(1, 1700) g"));
        const TPivoVendas p = Pivo(3, 10, {0}, Periodo(QDate(2017, 1, 1), QDate(2017, 1, 31)));
        QCOMPARE(p.Colunas.size(), 1701);
        QCOMPARE(p.Colunas[0].Titulo, QStringLiteral("P0001 [10001]"));
        QCOMPARE(p.Colunas[1699].Titulo, QStringLiteral("P1700 [11700]"));
        QCOMPARE(p.Linhas.size(), 2);
        QCOMPARE(p.Linhas[0].Celulas[1233], Moeda(1234).Bruto());
        // 1 + 2 + ... + 1700
        QCOMPARE(p.Linhas[0].Total, Moeda(1445850).Bruto());
        QCOMPARE(p.Linhas[1].Total, Moeda(1445850).Bruto());
        Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 2001"));
        Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = 2001"));
    }

    // 40.000 cells (two agents by 20.000 products), read in parts on
    // several threads: every cell, line total and total row against the
    // sums worked out below; as a users' login, and as a login tied to the
    // first agent, who sees its own 20.000 cells only.
    //   ANA sells product k (1..20.000) once at k; BRUNO twice at k each.
    //   Line totals: ANA 1 + ... + 20.000 = 200.010.000 and 20.000 units;
    //   BRUNO twice that, 400.020.000 and 40.000; the total row 3k per
    //   column, 600.030.000 and 60.000 in all.
    void celulasEmPartes()
    {
        const int n = 20000;
        // Each agent's own client, as the tie reaches clients by their agent.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, InStatus, InTipo, CdRepresentante) VALUES"
                               " (41, 'LOJA DA ANA', 1, 0, 1), (42, 'LOJA DO BRUNO', 1, 0, 2)"));
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor)"
                               " SELECT 30000 + g, 'Q' || lpad(g::text, 5, '0'), 'Q' || g, 5 FROM generate_series(1, :n) g"),
                {{QStringLiteral("n"), n}});
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, PcComissao, PcFaturamento) VALUES"
                               " (2003, 41, 1, 5, 1, '2017-03-05', 5, 100), (2004, 42, 2, 5, 1, '2017-03-06', 5, 100)"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                               " SELECT o, g, 30000 + g, o - 2002, g FROM generate_series(1, :n) g, (VALUES (2003), (2004)) v(o)"),
                {{QStringLiteral("n"), n}});
        const auto confere = [&](bool vinculado) {
            const TPivoVendas p = Pivo(3, 10, {0, 1}, Periodo(QDate(2017, 3, 1), QDate(2017, 3, 31)));
            QCOMPARE(p.Colunas.size(), n + 1);
            const int agentes = vinculado ? 1 : 2;
            QCOMPARE(p.Linhas.size(), 2 * agentes + 2);
            QStringList erradas;
            for (int a = 0; a < agentes; ++a)
                for (int medida : {0, 1}) {
                    const TPivoVendas::TLinha &l = p.Linhas[2 * a + medida];
                    QCOMPARE(l.CdLinha, QString::number(a + 1));
                    for (int k = 0; k < n; ++k) {
                        const Moeda esperada = medida == 0 ? Moeda((a + 1) * (k + 1)) : Moeda(a + 1);
                        if (l.Celulas[k] != esperada.Bruto())
                            erradas << QStringLiteral("%1/%2/%3").arg(a).arg(medida).arg(k);
                    }
                    QCOMPARE(l.Total, (medida == 0 ? Moeda(200010000LL * (a + 1)) : Moeda(n * (a + 1))).Bruto());
                }
            for (int medida : {0, 1}) {
                const TPivoVendas::TLinha &t = p.Linhas[2 * agentes + medida];
                QCOMPARE(t.InLinha, 99);
                const int vezes = vinculado ? 1 : 3;  // 1 + 2
                for (int k = 0; k < n; ++k)
                    if (t.Celulas[k] != (medida == 0 ? Moeda(vezes * (k + 1)) : Moeda(vezes)).Bruto())
                        erradas << QStringLiteral("total/%1/%2").arg(medida).arg(k);
                QCOMPARE(t.Total, (medida == 0 ? Moeda(200010000LL * vezes) : Moeda(n * vezes)).Bruto());
            }
            QVERIFY2(erradas.isEmpty(), qPrintable(erradas.mid(0, 20).join(QLatin1Char(' '))));
        };
        {
            TUsuarioVinculado livre(*m_sessao->Login, 0);
            confere(false);
        }
        if (QTest::currentTestFailed())
            return;
        {
            TUsuarioVinculado vinculado(*m_sessao->Login, 1);
            confere(true);
        }
        Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido IN (2003, 2004)"));
        Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido IN (2003, 2004)"));
        Executa(QStringLiteral("DELETE FROM Produtos WHERE CdProduto > 30000"));
        Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente IN (41, 42)"));
    }

    // Keys of text travel back to the server as an array: references with
    // quotes, a backslash, a comma and braces, spaces at both ends, and
    // products without reference (one line with neither code nor name,
    // first). By hand, April 2017 (agent 1's order 2005, agent 2's 2006):
    //   no reference  50 | 500        A"B (40001 + 40006)  10 + 5 | 100
    //   C\D           20 |            E,F {G}              30 | 300
    //   " H "         40 |            totals              155 | 900 = 1055
    // The same over the monthly sums (whole month) and over the lines (from
    // the 2nd), for an untied login and for one tied to agent 1.
    void referenciasComSinais()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, InStatus, InTipo, CdRepresentante) VALUES"
                               " (41, 'LOJA DA ANA', 1, 0, 1), (42, 'LOJA DO BRUNO', 1, 0, 2)"));
        Executa(QStringLiteral(
            "INSERT INTO Produtos (CdProduto, DsProduto, CdReferencia, NrProdutoFornecedor, CdFornecedor) VALUES"
            " (40001, 'PROD ASPAS', 'A\"B', 'S1', 5), (40002, 'PROD BARRA', 'C\\D', 'S2', 5),"
            " (40003, 'PROD CHAVES', 'E,F {G}', 'S3', 5), (40004, 'PROD ESPACO', ' H ', 'S4', 5),"
            " (40005, 'PROD SEM REF', NULL, 'S5', 5), (40006, 'PROD ASPAS 2', 'A\"B', 'S6', 5)"));
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, PcComissao, PcFaturamento) VALUES"
                               " (2005, 41, 1, 5, 1, '2017-04-05', 5, 100), (2006, 42, 2, 5, 1, '2017-04-06', 5, 100)"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES"
                               " (2005, 1, 40001, 1, 10), (2005, 2, 40002, 1, 20), (2005, 3, 40003, 1, 30),"
                               " (2005, 4, 40004, 1, 40), (2005, 5, 40005, 1, 50), (2005, 6, 40006, 1, 5),"
                               " (2006, 1, 40001, 1, 100), (2006, 2, 40003, 1, 300), (2006, 3, 40005, 1, 500)"));
        const QList<QStringList> livre{{"Código", "Produto (Agrupado)", "ANA LIMA [1]", "BRUNO COSTA [2]", "*** TOTAL ***"},
                                       {"", "", "50", "500", "550"},
                                       {"A\"B", "PROD ASPAS (A\"B)", "15", "100", "115"},
                                       {"C\\D", "PROD BARRA (C\\D)", "20", "", "20"},
                                       {"E,F {G}", "PROD CHAVES (E,F {G})", "30", "300", "330"},
                                       {" H ", "PROD ESPACO ( H )", "40", "", "40"},
                                       {"99", "*** TOTAL ***", "155", "900", "1055"}};
        const QList<QStringList> vinculado{{"Código", "Produto (Agrupado)", "ANA LIMA [1]", "*** TOTAL ***"},
                                           {"", "", "50", "50"},
                                           {"A\"B", "PROD ASPAS (A\"B)", "15", "15"},
                                           {"C\\D", "PROD BARRA (C\\D)", "20", "20"},
                                           {"E,F {G}", "PROD CHAVES (E,F {G})", "30", "30"},
                                           {" H ", "PROD ESPACO ( H )", "40", "40"},
                                           {"99", "*** TOTAL ***", "155", "155"}};
        for (const QDate de : {QDate(2017, 4, 1), QDate(2017, 4, 2)}) {
            {
                TUsuarioVinculado l(*m_sessao->Login, 0);
                Compara(Grade(Pivo(9, 1, {0}, Periodo(de, QDate(2017, 4, 30)))), livre);
            }
            {
                TUsuarioVinculado v(*m_sessao->Login, 1);
                Compara(Grade(Pivo(9, 1, {0}, Periodo(de, QDate(2017, 4, 30)))), vinculado);
            }
        }
        Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido IN (2005, 2006)"));
        Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido IN (2005, 2006)"));
        Executa(QStringLiteral("DELETE FROM Produtos WHERE CdProduto > 40000"));
        Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente IN (41, 42)"));
    }

    // The product columns' widths: each title shows whole in the bold
    // header font, the column no narrower than the default, and never far
    // wider than the header itself asks; a title of other scripts or with
    // a combining accent gets exactly what the header asks.
    void larguraDosTitulos()
    {
        struct TCaso {
            const char *Nome;
            bool Exato;  // measured by the header
        };
        const TCaso casos[] = {
            {"X", false},
            {"CANETA ESFEROGRÁFICA AZUL CRISTAL PONTA MÉDIA 1.0MM CAIXA COM 50 UNIDADES", false},
            {"AÇÃO ÉÊÍÓÔÕÚÜ çãõ àèì ñ", false},
            {"AVAV TYPO WAVE LTA", false},
            {"fifl ffi Tête-à-tête", false},
            {"Caneta \u03a9 \u6f22\u5b57", true},
            {"CAFE\u0301 COM ACENTO COMBINADO", true},
            {"", false},
        };
        QStringList nomes;
        for (const TCaso &c : casos)
            nomes << QString::fromUtf8(c.Nome);
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor)"
                               " SELECT 20000 + n, d, 'T' || n, 5 FROM unnest(CAST(:d AS text[])) WITH ORDINALITY AS t(d, n)"),
                {{QStringLiteral("d"), QStringLiteral("{") + [&] {
                      QStringList q;
                      for (const QString &n : nomes)
                          q << QLatin1Char('"') + n + QLatin1Char('"');
                      return q.join(QLatin1Char(','));
                  }() + QStringLiteral("}")}});
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, PcComissao, PcFaturamento) VALUES (2002, 10, 1, 5, 1, '2017-02-05', 5, 100)"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                               " SELECT 2002, n, 20000 + n, 1, n FROM generate_series(1, :n) n"),
                {{QStringLiteral("n"), int(std::size(casos))}});
        TConVendas j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Filtros->DateEdt1->SetDate(QDate(2017, 2, 1));
        j.Filtros->DateEdt2->SetDate(QDate(2017, 2, 28));
        j.cbLinhas->setCurrentIndex(3);
        j.cbColunas->setCurrentIndex(10);
        j.sbAtualizar->setFocus();
        QTest::keyClick(j.sbAtualizar, Qt::Key_Space);
        QCOMPARE(j.qVendas->columnCount(), 2 + int(std::size(casos)) + 1);
        QHeaderView *h = j.DBGrid1->horizontalHeader();
        const int minimo = j.fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15;
        QFont negrito = h->font();
        negrito.setBold(true);
        const QFontMetrics medida(negrito);
        QStringList vistos, falhas;
        for (int c = 2; c < j.qVendas->columnCount() - 1; ++c) {
            const QString titulo = j.qVendas->headerData(c, Qt::Horizontal).toString();
            const int k = titulo.section(QStringLiteral(" ["), -1).chopped(1).toInt() - 20001;
            QVERIFY2(k >= 0 && k < int(std::size(casos)), qPrintable(titulo));
            vistos << nomes[k];
            const int pedida = std::max(minimo, h->sectionSizeHint(c)), largura = h->sectionSize(c);
            const bool cabe = medida.horizontalAdvance(titulo) < largura;
            const bool certa = casos[k].Exato ? largura == pedida : largura >= pedida && largura <= pedida + 8;
            if (!cabe || !certa)
                falhas << QStringLiteral("%1: %2 (header %3)").arg(titulo).arg(largura).arg(pedida);
        }
        vistos.sort();
        nomes.sort();
        QCOMPARE(vistos, nomes);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_TELAS");
        if (!guarda.isEmpty()) {
            j.resize(1366, 740);
            j.grab().save(guarda + QStringLiteral("/convendas-titulos.png"));
        }
        j.close();
        Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 2002"));
        Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = 2002"));
        Executa(QStringLiteral("DELETE FROM Produtos WHERE CdProduto > 20000"));
    }

    // The chart's lines: the largest first, "<Nao informado>" for a missing
    // name, shares of the whole table (the zero-valued line included in
    // the quantity total), the product legend as the firm's code.
    void curva()
    {
        auto curva = [](int visao, bool valor, const TFiltroPedidoConsulta &f) {
            TCurvaVendas c;
            c.Monta({f, visao, valor});
            QStringList l;
            for (const TLinhaCurva &x : c.Linhas)
                l << QStringLiteral("%1|%2|%3|%4").arg(x.CdQuebra, x.DsCurva, x.VlCurva.ParaTexto(), x.PcVendas.ParaTexto());
            return std::pair{l, c};
        };
        const TFiltroPedidoConsulta f = Periodo(QDate(2016, 2, 1), QDate(2016, 5, 31));
        // Clients: 241.25 (1009 without agent counts here) and 130.00, of 371.25.
        auto [clientes, c1] = curva(0, true, f);
        QCOMPARE(clientes, QStringList({"10|LOJA A LTDA (A)|241.25|64.9832", "20|<Nao informado>|130|35.0168"}));
        QCOMPARE(c1.TotalValor, *Moeda::DeTexto(QStringLiteral("371.25")));
        // Quantities of products; the gift (value 0) is left out but its 5 count in the total 30.
        auto [produtos, c2] = curva(1, false, f);
        QCOMPARE(produtos, QStringList({"AB-1|CANETA AZUL|16|53.3333", "XY-9|LAPIS|7|23.3333", "AB-2|CANETA AZUL GRANDE|2|6.6667"}));
        QCOMPARE(c2.TotalQuantidade, Moeda(30));
        // References: one line each, named after one of their products.
        auto [referencias, c8] = curva(9, true, f);
        QCOMPARE(referencias, QStringList({"R1|CANETA AZUL|251.25|67.6768", "R2|LAPIS|120|32.3232"}));
        // Cities: the client without one is "<Nao informado>".
        auto [cidades, c3] = curva(5, true, f);
        QCOMPARE(cidades, QStringList({"100|CAMPINAS|241.25|64.9832", "|<Nao informado>|130|35.0168"}));
        // Neighbourhoods: with the city's name, or alone under a city filter.
        auto [bairros, c4] = curva(10, true, f);
        // (Only the city's name loses its accents there.)
        QCOMPARE(bairros.value(0), QStringLiteral("CAMPINAS/JARDIM SÃO JOSÉ|CAMPINAS / JARDIM SÃO JOSÉ|241.25|64.9832"));
        TFiltroPedidoConsulta g = f;
        g.CdCidade = 100;
        auto [bairro, c5] = curva(10, true, g);
        QCOMPARE(bairro, QStringList({"JARDIM SAO JOSE|JARDIM SAO JOSE|241.25|100"}));
        // The delivery basis leaves out orders without a delivery date.
        g = Periodo(QDate(2016, 3, 1), QDate(2016, 5, 31));
        g.InData = 1;
        auto [entrega, c6] = curva(3, true, g);
        QCOMPARE(entrega, QStringList({"6|FIRMA SEIS (SEIS)|130|100"}));
        // The state of the client's city narrows the chart.
        g = f;
        g.CdEstado = QStringLiteral("sp");
        auto [estado, c7] = curva(0, true, g);
        QCOMPARE(estado, QStringList({"10|LOJA A LTDA (A)|241.25|100"}));
    }

    // A chart of more lines than the pie has slices: the grid lists every
    // line, the pie the largest ones and one slice for the rest, with
    // their sum. 150 clients of January 2015, client k sold k.
    void graficoDeMuitasLinhas()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo)"
                               " SELECT 5000 + k, 'CLIENTE ' || k, 'C' || k, 1, 0 FROM generate_series(1, 150) k"));
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, PcComissao, PcFaturamento, InBonificacao)"
                               " SELECT 5000 + k, 5000 + k, 1, 6, 1, '2015-01-10', 5, 100, 0 FROM generate_series(1, 150) k"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                               " SELECT 5000 + k, 1, 200, 1, k, 0 FROM generate_series(1, 150) k"));
        QStringList fatias, grade;
        int linhas = 0;
        {
            TConVendasGrafico g;
            g.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g));
            g.Filtros->DateEdt1->SetDate(QDate(2015, 1, 1));
            g.Filtros->DateEdt2->SetDate(QDate(2015, 1, 31));
            g.cbCurva->setCurrentIndex(0);
            QTest::keyClick(g.sbAtualizar, Qt::Key_Space);
            linhas = g.qVendas->rowCount();
            for (int i : {0, 98, 99, 149})
                grade << g.qVendas->index(i, 0).data().toString() + QLatin1Char('=') +
                             g.qVendas->index(i, 2).data(Qt::UserRole).value<Moeda>().ParaTexto();
            for (QPieSlice *f : g.Series1->slices())
                fatias << f->label() + QLatin1Char('=') + Moeda::DeDouble(f->value()).ParaTexto();
            const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_TELAS");
            if (!guarda.isEmpty())
                g.grab().save(guarda + QStringLiteral("/convendasgrafico-muitas.png"));
            // The grid by keyboard: End to the last line, the smallest.
            QTest::keyClick(g.DBGrid1, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(g.DBGrid1->currentIndex().row(), 149);
        }
        Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 5001 AND 5150"));
        Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido BETWEEN 5001 AND 5150"));
        Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente BETWEEN 5001 AND 5150"));
        QCOMPARE(linhas, 150);
        QCOMPARE(grade, QStringList({"5150=150", "5052=52", "5051=51", "5001=1"}));
        QCOMPARE(fatias.size(), TCurvaVendas::MaximoFatias);
        QCOMPARE(fatias.value(0), QStringLiteral("5150=150"));
        QCOMPARE(fatias.value(98), QStringLiteral("5052=52"));
        // 1 + 2 + ... + 51
        QCOMPARE(fatias.value(99), QStringLiteral("Outros (51)=1326"));
    }

    // The pivot window from its menu entry: the axes and measures typed,
    // "Atualizar" by keyboard, the grid equal to the hand table, the colours
    // of one and of several measures, the export read back cell by cell.
    void janelaPivoPeloMenu()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        Login->InContraSenha = 0;
        Login->InAdministrador = true;
        TMnuVendas principal;
        principal.FormShow();
        QAction *a = principal.Item(QStringLiteral("Consultas/Vendas - Gerencial"));
        QVERIFY(a && a->isEnabled());
        QList<QStringList> grade;
        QList<QStringList> planilha;
        QString mensagem;
        TRoteiroPorClasse r;
        r.Roteiros[QStringLiteral("TConVendas")] = [&](QDialog &d) {
            auto &j = static_cast<TConVendas &>(d);
            // Opens on the current month, "Representada" by "Vendedor", value ticked.
            QCOMPARE(j.Filtros->DateEdt1->GetDate(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
            QCOMPARE(j.cbLinhas->currentText(), QStringLiteral("Representada"));
            QCOMPARE(j.cbColunas->currentText(), QStringLiteral("Vendedor"));
            j.Filtros->DateEdt1->SetDate(QDate(2016, 3, 1));
            j.Filtros->DateEdt2->SetDate(QDate(2016, 5, 31));
            j.cbLinhas->setFocus();
            j.cbLinhas->setCurrentIndex(3);
            j.cbColunas->setCurrentIndex(7);
            j.cbxQuantidade->setChecked(true);
            j.cbxComissao->setChecked(true);
            // No measure: refused before anything is built.
            for (QCheckBox *c : {j.cbxValor, j.cbxQuantidade, j.cbxComissao})
                c->setChecked(false);
            m_mensagens.clear();
            j.sbAtualizar->setFocus();
            QTest::keyClick(j.sbAtualizar, Qt::Key_Space);
            QCOMPARE(m_mensagens, QStringList({QStringLiteral("Selecione: [Quantidade] ou [Valor] ou [Comissão] !")}));
            QCOMPARE(j.qVendas->rowCount(), 0);
            for (QCheckBox *c : {j.cbxValor, j.cbxQuantidade, j.cbxComissao})
                c->setChecked(true);
            QTest::keyClick(j.sbAtualizar, Qt::Key_Space);
            grade = Grade(*j.qVendas);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(j.DBGrid1));
            // Enter walks the columns of the grid.
            QTest::keyClick(j.DBGrid1, Qt::Key_Return);
            QCOMPARE(j.DBGrid1->currentIndex().column(), 1);
            const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_TELAS");
            if (!guarda.isEmpty()) {
                j.resize(1366, 740);
                j.grab().save(guarda + QStringLiteral("/convendas.png"));
            }
            m_mensagens.clear();
            QTest::keyClick(j.btnExcel, Qt::Key_Space);
            mensagem = m_mensagens.value(0);
            TLeitorPlanilha l;
            l.Abre(j.ArquivoExportacao());
            for (int i = 0; i < l.Linhas(); ++i) {
                QStringList linha;
                for (int c = 0; c < 6; ++c)
                    linha << l.Celula(i, c);
                planilha << linha;
            }
            QTest::keyClick(j.DBGrid1, Qt::Key_Escape);
        };
        r.Roda([&] {
            a->trigger();
            return 0;
        });
        QCOMPARE(r.Abertas, QStringList({QStringLiteral("TConVendas")}));
        Compara(grade, Grade(Pivo(3, 7, {0, 1, 2}, m_marcoMaio)));
        QCOMPARE(grade.size(), 10);
        QCOMPARE(mensagem, QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(QDir(m_pasta.path()).filePath(
                                                                   TConVendas::NomeArquivoExportacao)));
        // The export: the two header lines, the titles, then the rows as shown.
        QVERIFY2(planilha.size() >= 13, qPrintable(Mostra(planilha)));
        QCOMPARE(planilha[0][0], QStringLiteral("Consulta Gerencial de Vendas"));
        QCOMPARE(planilha[1][0], QStringLiteral("Período: 01/03/16 até 31/05/16"));
        int titulo = 0;
        while (titulo < planilha.size() && planilha[titulo][0] != QStringLiteral("Código"))
            ++titulo;
        QVERIFY2(titulo < planilha.size(), qPrintable(Mostra(planilha)));
        QCOMPARE(planilha[titulo], grade[0]);
        for (int i = 1; i < grade.size(); ++i) {
            QStringList esperada = grade[i];
            for (int c = 2; c < esperada.size(); ++c)
                if (!esperada[c].isEmpty())
                    // The sheet holds what the grid shows, to the cent.
                    esperada[c] = TLeitorPlanilha::TextoNumero(Arredonda(*Moeda::DeTexto(esperada[c]), 2).ParaDouble());
            QCOMPARE(planilha[titulo + i], esperada);
        }
    }

    // The filter panel by keyboard: Enter walks the controls, a product code
    // is looked up among the firm of the firm box and emptying it drops the
    // filter; a login tied to an agent has its agent fixed and no commission.
    // A statement that fails stops the build: the message, and no grid.
    void filtroPorTecladoEFalha()
    {
        Login->CdRepresentante = 2;
        {
            TConVendas j;
            ComRoteiro([&] { return AbreModal(j); }, [&](QDialog &) {
                [&] {
                QCOMPARE(j.Filtros->Vendedor.Codigo->text(), QStringLiteral("2"));
                QCOMPARE(j.Filtros->Vendedor.Nome->text(), QStringLiteral("BRUNO COSTA"));
                QVERIFY(!j.Filtros->Vendedor.Codigo->isEnabled());
                QVERIFY(!j.cbxComissao->isEnabled());
                j.Filtros->DateEdt1->setFocus();
                QTest::keyClick(j.Filtros->DateEdt1, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(j.Filtros->DateEdt2));
                // A code of firm 6 is not found while firm 5 is in the firm box.
                j.Filtros->Fornecedor.Codigo->setFocus();
                QTest::keyClicks(j.Filtros->Fornecedor.Codigo, QStringLiteral("5"));
                QTest::keyClick(j.Filtros->Fornecedor.Codigo, Qt::Key_Return);
                QCOMPARE(j.Filtros->Fornecedor.Nome->text(), QStringLiteral("FIRMA CINCO"));
                j.Filtros->Produto.Codigo->setFocus();
                QTest::keyClicks(j.Filtros->Produto.Codigo, QStringLiteral("AB-1"));
                QTest::keyClick(j.Filtros->Produto.Codigo, Qt::Key_Return);
                QCOMPARE(j.Filtros->CdProduto, 100);
                QCOMPARE(j.Filtros->Produto.Nome->text(), QStringLiteral("CANETA AZUL"));
                j.Filtros->Produto.Codigo->setFocus();
                j.Filtros->Produto.Codigo->clear();
                QTest::keyClick(j.Filtros->Produto.Codigo, Qt::Key_Return);
                QCOMPARE(j.Filtros->CdProduto, 0);
                QCOMPARE(j.Filtros->Produto.Nome->text(), QStringLiteral("[Todos]"));
                // A code that is not registered keeps the focus.
                j.Filtros->Cliente.Codigo->setFocus();
                QTest::keyClicks(j.Filtros->Cliente.Codigo, QStringLiteral("999"));
                m_mensagens.clear();
                QTest::keyClick(j.Filtros->Cliente.Codigo, Qt::Key_Return);
                QCOMPARE(m_mensagens, QStringList({QStringLiteral("Cliente não cadastrado(a) !")}));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(j.Filtros->Cliente.Codigo));
                j.Filtros->Cliente.Codigo->clear();
                j.Filtros->DateEdt1->SetDate(QDate(2016, 3, 1));
                j.Filtros->DateEdt2->SetDate(QDate(2016, 5, 31));
                j.cbColunas->setCurrentIndex(7);
                j.sbAtualizar->click();
                // Only the agent's sales: BRUNO under firm 5 in May.
                QCOMPARE(Grade(*j.qVendas).value(1), QStringList({"5", "FIRMA CINCO (CINCO)", "40", "40"}));
                Executa(QStringLiteral("ALTER TABLE Meses RENAME TO MesesFora"));
                m_mensagens.clear();
                j.sbAtualizar->click();
                Executa(QStringLiteral("ALTER TABLE MesesFora RENAME TO Meses"));
                QCOMPARE(m_mensagens.size(), 1);
                QVERIFY2(m_mensagens[0].contains(QStringLiteral("meses"), Qt::CaseInsensitive), qPrintable(m_mensagens[0]));
                QCOMPARE(j.qVendas->rowCount(), 0);
                QVERIFY(j.sbAtualizar->isEnabled());
                }();
                j.btnFechar->click();
                return j.result();
            });
        }
        Login->CdRepresentante = 0;
    }

    // The chart window from its menu entry: the grid's lines are the pie's
    // slices, in the same order, with the same legends and values.
    void janelaGraficoPeloMenu()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        Login->InContraSenha = 0;
        TMnuVendas principal;
        principal.FormShow();
        QAction *a = principal.Item(QStringLiteral("Consultas/Vendas - Gráficos"));
        QVERIFY(a && a->isEnabled());
        QStringList grade, fatias, titulos;
        TRoteiroPorClasse r;
        r.Roteiros[QStringLiteral("TConVendasGrafico")] = [&](QDialog &d) {
            auto &j = static_cast<TConVendasGrafico &>(d);
            QCOMPARE(j.cbCurva->currentText(), QStringLiteral("Cliente"));
            QVERIFY(j.rbValor->isChecked());
            j.Filtros->DateEdt1->SetDate(QDate(2016, 2, 1));
            j.Filtros->DateEdt2->SetDate(QDate(2016, 5, 31));
            j.cbCurva->setCurrentIndex(1);
            j.rbQuantidade->setChecked(true);
            // A product code two firms share finds no single product: refused, focus kept.
            j.Filtros->Produto.Codigo->setFocus();
            j.Filtros->Produto.Codigo->setText(QStringLiteral("AB-1"));
            m_mensagens.clear();
            QTest::keyClick(j.Filtros->Produto.Codigo, Qt::Key_Tab);
            QCOMPARE(m_mensagens, QStringList({QStringLiteral("Produto não cadastrado(a) !")}));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(j.Filtros->Produto.Codigo));
            j.Filtros->Produto.Codigo->clear();
            QTest::keyClick(j.sbAtualizar, Qt::Key_Space);
            for (int i = 0; i < j.qVendas->rowCount(); ++i)
                grade << j.qVendas->index(i, 0).data().toString() + QLatin1Char('=') +
                             j.qVendas->index(i, 2).data(Qt::UserRole).value<Moeda>().ParaTexto();
            for (QPieSlice *s : j.Series1->slices())
                fatias << s->label() + QLatin1Char('=') + Moeda::DeDouble(s->value()).ParaTexto();
            for (int c = 0; c < 4; ++c)
                titulos << j.qVendas->headerData(c, Qt::Horizontal).toString();
            const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_TELAS");
            if (!guarda.isEmpty()) {
                j.resize(1366, 740);
                j.grab().save(guarda + QStringLiteral("/convendasgrafico.png"));
            }
            QTest::keyClick(j.DBGrid1, Qt::Key_Escape);
        };
        r.Roda([&] {
            a->trigger();
            return 0;
        });
        QCOMPARE(r.Abertas, QStringList({QStringLiteral("TConVendasGrafico")}));
        QCOMPARE(grade, QStringList({"AB-1=16", "XY-9=7", "AB-2=2"}));
        QCOMPARE(fatias, grade);
        QCOMPARE(titulos, QStringList({"Legenda", "Curva", "Qtde.", "%"}));
    }

    // Both consultations name the date they cannot use, with the focus on
    // it, and refuse an end before the start, building nothing.
    void periodoRecusado_data()
    {
        QTest::addColumn<bool>("grafico");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("foco");
        for (bool g : {false, true}) {
            const char *j = g ? "grafico " : "pivo ";
            QTest::addRow("%sinicial vazia", j) << g << "" << "31/05/2016" << "Data Inicial não informada !" << 1;
            QTest::addRow("%sinicial impossivel", j) << g << "31/02/2016" << "31/05/2016" << "Data Inicial inválida !" << 1;
            QTest::addRow("%sfinal vazia", j) << g << "01/03/2016" << "" << "Data Final não informada !" << 2;
            QTest::addRow("%sfinal antes", j) << g << "31/05/2016" << "01/03/2016"
                                              << "Data Inicial não pode ser maior que a data Final !" << 2;
        }
    }
    void periodoRecusado()
    {
        QFETCH(bool, grafico);
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QString, mensagem);
        QFETCH(int, foco);
        std::unique_ptr<QDialog> janela;
        TFiltroConsultaVendas *filtros;
        QPushButton *atualizar;
        QAbstractItemModel *modelo;
        if (grafico) {
            auto *g = new TConVendasGrafico;
            janela.reset(g);
            filtros = g->Filtros;
            atualizar = g->sbAtualizar;
            modelo = g->qVendas;
        } else {
            auto *p = new TConVendas;
            janela.reset(p);
            filtros = p->Filtros;
            atualizar = p->sbAtualizar;
            modelo = p->qVendas;
        }
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        filtros->DateEdt1->setText(inicial);
        filtros->DateEdt2->setText(final);
        m_mensagens.clear();
        atualizar->click();
        QCOMPARE(m_mensagens, QStringList{mensagem});
        QCOMPARE(janela->focusWidget(), static_cast<QWidget *>(foco == 1 ? filtros->DateEdt1 : filtros->DateEdt2));
        QCOMPARE(modelo->rowCount(), 0);
    }

    // Column titles (a month and its year, a long agent's name) and the
    // chart's long descriptions show whole.
    void colunasLargas()
    {
        const QString longo = QStringLiteral("BRUNO COSTA DE ALBUQUERQUE E SILVA REPRESENTACOES");
        const QString cliente = QStringLiteral("LOJA A LTDA COMERCIO DE ARTIGOS DE PAPELARIA E ESCRITORIO DO INTERIOR");
        Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = :n WHERE CdRepresentante = 2"),
                {{QStringLiteral("n"), longo}});
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :n WHERE CdCliente = 10"), {{QStringLiteral("n"), cliente}});
        const auto cabe = [](QTableView *g, int c, const QString &texto) {
            QHeaderView *h = g->horizontalHeader();
            return h->fontMetrics().horizontalAdvance(texto) < h->sectionSize(c);
        };
        QStringList cortados, titulos;
        for (int colunas : {1, 7}) {  // agent, month
            TConVendas j;
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            j.Filtros->DateEdt1->SetDate(QDate(2016, 2, 1));
            j.Filtros->DateEdt2->SetDate(QDate(2016, 5, 31));
            j.cbColunas->setCurrentIndex(colunas);
            j.sbAtualizar->click();
            QVERIFY(j.qVendas->columnCount() > 3);
            for (int c = 2; c < j.qVendas->columnCount(); ++c) {
                const QString t = j.qVendas->headerData(c, Qt::Horizontal).toString();
                titulos << t;
                if (!cabe(j.DBGrid1, c, t))
                    cortados << t;
            }
        }
        QVERIFY2(titulos.contains(longo + QStringLiteral(" [2]")), qPrintable(titulos.join(QLatin1Char('|'))));
        QCOMPARE(cortados, QStringList());
        TConVendasGrafico g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.Filtros->DateEdt1->SetDate(QDate(2016, 2, 1));
        g.Filtros->DateEdt2->SetDate(QDate(2016, 5, 31));
        g.cbCurva->setCurrentIndex(0);
        g.sbAtualizar->click();
        QStringList linhas;
        for (int i = 0; i < g.qVendas->rowCount(); ++i)
            for (int c = 0; c < 4; ++c) {
                const QString texto = g.qVendas->index(i, c).data().toString();
                linhas << texto;
                if (g.DBGrid1->fontMetrics().horizontalAdvance(texto) >= g.DBGrid1->horizontalHeader()->sectionSize(c))
                    cortados << texto;
            }
        QVERIFY2(linhas.contains(cliente + QStringLiteral(" (A)")), qPrintable(linhas.join(QLatin1Char('|'))));
        QCOMPARE(cortados, QStringList());
        Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = 'BRUNO COSTA' WHERE CdRepresentante = 2"));
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10"));
    }
};

QTEST_MAIN(TestConVendasGerencial)
#include "tst_ConVendasGerencial.moc"
