// The monthly sales sums the server keeps: every report that reads them
// gives, to the hundredth of a cent, what it gives from the order lines, on
// a fixture with cancellations, bonus items and orders, commissions of both
// kinds and an order closed in the last fraction of a second of a month,
// after each of several rounds of writes (an order moved between months,
// items changed, added and deleted, an order deleted, a change undone by a
// savepoint, a product moved to another group), over a table of filters,
// untied and as a login tied to an agent; the reports that go no finer than
// the client and the product's group read the sums by client. The kept sums
// (both tables) also equal the sums rebuilt from scratch, and no users'
// group may write them.

#include "UMensagens.h"
#include "analysis/UConVendas.h"
#include "analysis/UConVendasGrafico.h"
#include "analysis/URelCurvaVendas.h"
#include "analysis/URelVendasCruzadas.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "support/SessaoTeste.h"

#include <functional>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
TFiltroVendas Meses(int de, int ate)
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, de, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, ate, QDate(2026, ate, 1).daysInMonth()), QTime(23, 59, 59));
    f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
    return f;
}

// Rows as text, amounts at four places.
QStringList Linhas(TDataSet &d)
{
    QStringList linhas;
    for (d.First(); !d.Eof(); d.Next()) {
        QString l;
        for (const auto &campo : d.Fields()) {
            const QVariant v = campo->Value();
            l += (v.isNull() ? QStringLiteral("-")
                  : campo->Tipo() == TTipoCampo::Numerico ? Moeda::DeVariant(v).ParaTexto(4)
                                                           : v.toString())
                 + QLatin1Char('|');
        }
        linhas << l;
    }
    return linhas;
}

// The rows of a report of kind 3, 4, 5, 10 (cross reports) or 18 (the
// firms by agent summary) for a filter.
QStringList Relatorio(int tipo, const TFiltroVendas &f)
{
    if (tipo == 18) {
        TRelResumoVendasRepresentadaVendedor r;
        r.Monta({}, f);
        return Linhas(r.qVendas);
    }
    TRelVendasCruzado r(tipo);
    r.Monta({}, f);
    return Linhas(r.qVendas);
}

// The rows of a statement as text, amounts at four places.
QStringList Consulta(const QString &sql, const TParametros &p)
{
    QSqlQuery q = Executa(sql, p);
    QStringList r;
    while (q.next()) {
        QString l;
        for (int i = 0; i < q.record().count(); ++i)
            l += (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString()) + QLatin1Char('|');
        r << l;
    }
    return r;
}

// The pivot as the window lays it out: its columns, then each row with its
// cells (raw amounts, "-" for an empty one) and total.
QStringList Pivo(const TPivoVendas::TPedido &pedido)
{
    TPivoVendas pivo;
    pivo.Monta(pedido);
    QStringList r;
    for (const TPivoVendas::TColuna &c : pivo.Colunas)
        r << c.Titulo + QLatin1Char('|') + c.Nome;
    for (const TPivoVendas::TLinha &l : pivo.Linhas) {
        QString t = QStringLiteral("%1|%2|%3|%4|").arg(l.InLinha).arg(l.InTipo).arg(l.CdLinha, l.DsLinha);
        for (int64_t v : l.Celulas)
            t += (v == TPivoVendas::Vazia ? QStringLiteral("-") : QString::number(v)) + QLatin1Char('|');
        r << t + QString::number(l.Total);
    }
    return r;
}

// The chart as the window takes it: each line, then the totals.
QStringList Curva(const TCurvaVendas::TPedido &pedido)
{
    TCurvaVendas curva;
    curva.Monta(pedido);
    QStringList r;
    for (const TLinhaCurva &l : curva.Linhas)
        r << QStringList{l.CdQuebra, l.DsCurva, l.VlCurva.ParaTexto(), l.PcVendas.ParaTexto()}.join(QLatin1Char('|'));
    return r << curva.TotalQuantidade.ParaTexto() + QLatin1Char('|') + curva.TotalValor.ParaTexto();
}

// Both tables of sums, every column, as text.
// A case of a table of filters: its name and what it sets.
struct TCaso {
    const char *Nome;
    std::function<void(TFiltroVendas &)> Ajusta;
};

QStringList Somas()
{
    QStringList r;
    for (const char *tabela : {"VendasMensais", "VendasMensaisClientes"}) {
        QSqlQuery q = Executa(QStringLiteral("SELECT '%1|' || concat_ws('|', S.*) AS L FROM %1 S ORDER BY 1")
                                  .arg(QLatin1String(tabela)));
        while (q.next())
            r << q.value(0).toString();
    }
    return r;
}

int LinhasDe(const char *tabela)
{
    return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
}
} // namespace

class TestVendasMensais : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;

    // Every report over the table of filters, from the sums and from the
    // lines; returns how many comparisons had rows.
    int ConfereRelatorios(const QString &rodada)
    {
        const TCaso casos[] = {
            {"ativos", [](TFiltroVendas &) {}},
            {"cancelados", [](TFiltroVendas &f) { f.InPedidos = 1; }},
            {"todos", [](TFiltroVendas &f) { f.InPedidos = 2; }},
            {"só trocas", [](TFiltroVendas &f) { f.InTrocas = 1; }},
            {"com trocas", [](TFiltroVendas &f) { f.InTrocas = 2; f.InPedidos = 2; }},
            {"comissão do vendedor", [](TFiltroVendas &f) { f.InComissao = 1; }},
            {"comissão líquida", [](TFiltroVendas &f) { f.InComissao = 2; f.InTrocas = 2; }},
            {"cliente", [](TFiltroVendas &f) { f.CdCliente = 10; }},
            {"representadas", [](TFiltroVendas &f) { f.ListaFornecedores = QStringLiteral("6, 5"); }},
            {"vendedor", [](TFiltroVendas &f) { f.CdRepresentante = 2; f.InPedidos = 2; }},
            {"produto", [](TFiltroVendas &f) { f.CdProduto = 300; }},
            {"grupo", [](TFiltroVendas &f) { f.CdGrupoProduto = 1; }},
            {"cidade", [](TFiltroVendas &f) { f.CdCidade = 9001; }},
            {"regiões", [](TFiltroVendas &f) { f.ListaRegioes = QStringLiteral("7"); }},
            {"tipo de cliente", [](TFiltroVendas &f) { f.CdGrupo = 3; }},
            {"sem vendedor", [](TFiltroVendas &f) { f.InQuebrarVendedor = false; }},
        };
        const std::pair<int, int> periodos[] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}, {1, 12}};
        int comLinhas = 0;
        for (const auto &[de, ate] : periodos)
            for (const TCaso &caso : casos)
                for (int tipo : {3, 4, 5, 10, 18}) {
                    TFiltroVendas f = Meses(de, ate);
                    caso.Ajusta(f);
                    const QString nome = QStringLiteral("%1, meses %2-%3, %4, tipo %5")
                                             .arg(rodada)
                                             .arg(de)
                                             .arg(ate)
                                             .arg(QString::fromUtf8(caso.Nome))
                                             .arg(tipo);
                    if (!SomasMensaisAtendem(f))
                        qFatal("%s: the sums should answer", qPrintable(nome));
                    // No product nor collection: the sums by client.
                    TParametros p;
                    const bool porCliente =
                        TRelVendasCruzado::Sql(tipo == 18 ? 5 : tipo, f, false, p).contains(QLatin1String("VendasMensaisClientes"));
                    if (porCliente != (f.CdProduto <= 0 && f.CdColecao <= 0))
                        qFatal("%s: the sums by client %s", qPrintable(nome), porCliente ? "answer" : "do not answer");
                    const QStringList somas = Relatorio(tipo, f);
                    SomasMensaisLigadas = false;
                    const QStringList linhas = Relatorio(tipo, f);
                    SomasMensaisLigadas = true;
                    if (somas != linhas)
                        qFatal("%s:\nsums:\n%s\nlines:\n%s", qPrintable(nome), qPrintable(somas.join('\n')),
                               qPrintable(linhas.join('\n')));
                    comLinhas += somas.isEmpty() ? 0 : 1;
                }
        return comLinhas;
    }

    // The management pivot (every pair of axes, the three measures) and the
    // sales chart (every view, value and quantity), from the sums and from
    // the lines, over whole months; returns how many had rows.
    int ConfereConsultas(const QString &rodada)
    {
        int comLinhas = 0;
        // The pivot's cells come in no order (each carries its line's and
        // column's place): compared as sets. The chart's order is its own.
        auto compara = [&](const QString &nome, const std::function<QString(TParametros &)> &monta, bool emOrdem) {
            TParametros p;
            const QString sql = monta(p);
            if (!sql.contains(QLatin1String("VendasMensais")))
                qFatal("%s: the sums should answer", qPrintable(nome));
            QStringList somas = Consulta(sql, p);
            SomasMensaisLigadas = false;
            TParametros q;
            const QString sqlLinhas = monta(q);
            SomasMensaisLigadas = true;
            QStringList linhas = Consulta(sqlLinhas, q);
            if (!emOrdem) {
                somas.sort();
                linhas.sort();
            }
            if (somas != linhas)
                qFatal("%s:\nsums:\n%s\nlines:\n%s", qPrintable(nome), qPrintable(somas.join('\n')),
                       qPrintable(linhas.join('\n')));
            comLinhas += somas.isEmpty() ? 0 : 1;
        };
        const std::pair<int, int> periodos[] = {{1, 1}, {1, 3}, {2, 12}};
        int clientes = 0;
        for (const auto &[de, ate] : periodos) {
            TFiltroPedidoConsulta f;
            f.DtInicial = QDate(2026, de, 1);
            f.DtFinal = QDate(2026, ate, QDate(2026, ate, 1).daysInMonth());
            for (int filtro = 0; filtro < 5; ++filtro) {
                TFiltroPedidoConsulta g = f;
                if (filtro == 1)
                    g.CdCliente = 10;
                else if (filtro == 2)
                    g.CdProduto = 100;
                else if (filtro == 3)
                    g.CdEstado = QStringLiteral("SP");
                else if (filtro == 4)
                    g.CdGrupoProduto = 1;
                const int eixosX = TPivoVendas::CaptionsLinhas().size(), eixosY = TPivoVendas::CaptionsColunas().size();
                for (int x = 0; x < eixosX; ++x)
                    for (int y = 0; y < eixosY; ++y) {
                        // Every pair unfiltered; a share of them under each filter.
                        if (filtro > 0 && (x + y) % 5 != filtro)
                            continue;
                        TPivoVendas::TPedido pedido;
                        pedido.Filtro = g;
                        pedido.InLinhas = x;
                        pedido.InColunas = y;
                        pedido.Medidas[1] = pedido.Medidas[2] = true;
                        const QString nome = QStringLiteral("%1: pivô %2 x %3, meses %4-%5, filtro %6")
                                                 .arg(rodada).arg(x).arg(y).arg(de).arg(ate).arg(filtro);
                        // The status axis is the order's own: the lines answer it.
                        if (TPivoVendas::CaptionsLinhas().value(x) == QLatin1String("Status")
                            || TPivoVendas::CaptionsColunas().value(y) == QLatin1String("Status")) {
                            TParametros p;
                            if (TPivoVendas::Sql(pedido, p).contains(QLatin1String("VendasMensais")))
                                qFatal("%s: the status is not in the sums", qPrintable(nome));
                            continue;
                        }
                        TParametros p;
                        const QString sql = TPivoVendas::Sql(pedido, p);
                        const bool porCliente = sql.contains(QLatin1String("VendasMensaisClientes"));
                        const bool produto = sql.contains(QLatin1String("PR.")) || sql.contains(QLatin1String("P.CdProduto"));
                        if (porCliente == produto)
                            qFatal("%s: the wrong source\n%s", qPrintable(nome), qPrintable(sql));
                        clientes += porCliente ? 1 : 0;
                        compara(nome, [&](TParametros &p) { return TPivoVendas::Sql(pedido, p); }, false);
                        // And laid out: the lines, columns and cells the window shows.
                        const QStringList somas = Pivo(pedido);
                        SomasMensaisLigadas = false;
                        const QStringList linhas = Pivo(pedido);
                        SomasMensaisLigadas = true;
                        if (somas != linhas)
                            qFatal("%s, grade:\nsums:\n%s\nlines:\n%s", qPrintable(nome), qPrintable(somas.join('\n')),
                                   qPrintable(linhas.join('\n')));
                    }
                for (int v = 0; v < TCurvaVendas::Visoes().size(); ++v)
                    for (bool valor : {true, false}) {
                        const TCurvaVendas::TPedido pedido{g, v, valor};
                        TParametros p;
                        const QString sql = TCurvaVendas::Sql(pedido, p);
                        if (!sql.contains(QLatin1String("VendasMensais")))
                            continue;  // a view over what the sums do not keep
                        // The chart by client reads the sums by client unless a product is filtered.
                        if (v == 0 && sql.contains(QLatin1String("VendasMensaisClientes")) != (g.CdProduto <= 0))
                            qFatal("%s: chart by client from the wrong source", qPrintable(rodada));
                        clientes += sql.contains(QLatin1String("VendasMensaisClientes")) ? 1 : 0;
                        compara(QStringLiteral("%1: gráfico %2 %3, meses %4-%5, filtro %6")
                                    .arg(rodada).arg(v).arg(valor).arg(de).arg(ate).arg(filtro),
                                [&](TParametros &q) { return TCurvaVendas::Sql(pedido, q); }, true);
                        const QStringList somas = Curva(pedido);
                        SomasMensaisLigadas = false;
                        const QStringList linhas = Curva(pedido);
                        SomasMensaisLigadas = true;
                        if (somas != linhas)
                            qFatal("%s: gráfico %d, linhas:\nsums:\n%s\nlines:\n%s", qPrintable(rodada), v,
                                   qPrintable(somas.join('\n')), qPrintable(linhas.join('\n')));
                    }
            }
        }
        if (clientes < 50)
            qFatal("%s: the sums by client answered %d consultations", qPrintable(rodada), clientes);
        return comLinhas;
    }

    // The ranking report, over the views the sums by client keep (and one
    // they do not), from the sums and from the lines; how many had rows.
    // With `cortados`, also over periods that cut months.
    int ConfereCurva(const QString &rodada, bool cortados = false)
    {
        const TCaso casos[] = {
            {"ativos", [](TFiltroVendas &) {}},
            {"cancelados", [](TFiltroVendas &f) { f.InPedidos = 1; }},
            {"todos, com trocas", [](TFiltroVendas &f) { f.InPedidos = 2; f.InTrocas = 2; }},
            {"só trocas", [](TFiltroVendas &f) { f.InTrocas = 1; }},
            {"cliente", [](TFiltroVendas &f) { f.CdCliente = 10; }},
            {"grupo", [](TFiltroVendas &f) { f.CdGrupoProduto = 1; }},
            {"estado e regiões", [](TFiltroVendas &f) { f.CdEstado = QStringLiteral("SP"); f.ListaRegioes = QStringLiteral("7"); }},
            {"por valor", [](TFiltroVendas &f) { f.InExibir = 1; }},
            {"acumuladas", [](TFiltroVendas &f) { f.InAcumuladas = 1; }},
            {"produto", [](TFiltroVendas &f) { f.CdProduto = 100; }},
        };
        // Client, product, agent, firm, product group, city, region, client kind, neighbourhood.
        const int visoes[] = {0, 1, 2, 3, 4, 5, 6, 7, 10};
        // Whole months, and periods a month's start or end cuts: their whole
        // months (if any) from the sums, the cut ones from the lines. The
        // fixture's orders closed on 10 and 31 January (23:59:59.6), 5 and 14
        // February, 1 March at midnight and 31 March at noon.
        struct TPeriodo {
            QDateTime De, Ate;
            bool MesInteiro;  // holds a whole month
            bool Cortado = false;
        };
        const auto em = [](int m, int d, QTime h) { return QDateTime(QDate(2026, m, d), h); };
        const QTime zero(0, 0), fimDoDia(23, 59, 59);
        std::vector<TPeriodo> periodos;
        for (const auto &[de, ate] : {std::pair{1, 1}, {2, 2}, {1, 3}, {1, 12}}) {
            const TFiltroVendas m = Meses(de, ate);
            periodos.push_back({m.DtInicial, m.DtFinal, true});
        }
        if (cortados) {
            periodos.push_back({em(1, 10, zero), em(3, 15, fimDoDia), true, true});
            periodos.push_back({em(1, 10, QTime(10, 0, 0, 1)), em(3, 1, zero), true, true});
            periodos.push_back({em(1, 31, fimDoDia), em(3, 31, QTime(12, 0)), true, true});
            periodos.push_back({em(2, 1, zero), em(3, 31, QTime(11, 59, 59)), true, true});
            periodos.push_back({em(1, 15, zero), em(12, 31, fimDoDia), true, true});
            periodos.push_back({em(1, 31, QTime(23, 59, 59, 700)), em(2, 28, fimDoDia), true, true});
            periodos.push_back({em(2, 5, QTime(9, 0)), em(2, 14, QTime(15, 0)), false, true});
            periodos.push_back({em(1, 20, zero), em(2, 27, fimDoDia), false, true});
        }
        // A cut period's keys: the client, the firm, the product's group (on
        // its own row in the sums, from the product over the lines), the
        // region and the neighbourhood (through the client).
        const int visoesCortados[] = {0, 3, 4, 6, 10};
        int comLinhas = 0;
        for (const TPeriodo &periodo : periodos)
            for (const TCaso &caso : casos)
                for (int visao : visoes) {
                    if (periodo.Cortado && std::find(std::begin(visoesCortados), std::end(visoesCortados), visao)
                                               == std::end(visoesCortados))
                        continue;
                    TFiltroVendas f = Meses(1, 1);
                    f.DtInicial = periodo.De;
                    f.DtFinal = periodo.Ate;
                    caso.Ajusta(f);
                    f.InVisao = visao;
                    const QString nome = QStringLiteral("%1: curva, visão %2, %3 a %4, %5")
                                             .arg(rodada).arg(visao)
                                             .arg(f.DtInicial.toString(Qt::ISODateWithMs), f.DtFinal.toString(Qt::ISODateWithMs),
                                                  QString::fromUtf8(caso.Nome));
                    TParametros p;
                    const QString sql = TRelCurvaVendas::Sql(f, false, p);
                    // The accumulated scan takes whole years, so always holds whole months.
                    const bool leSomas = visao != 1 && f.CdProduto <= 0 && (periodo.MesInteiro || f.InAcumuladas == 1);
                    if (sql.contains(QLatin1String("VendasMensaisClientes")) != leSomas)
                        qFatal("%s: the wrong source\n%s", qPrintable(nome), qPrintable(sql));
                    const QStringList somas = Consulta(sql, p);
                    SomasMensaisLigadas = false;
                    TParametros q;
                    const QStringList linhas = Consulta(TRelCurvaVendas::Sql(f, false, q), q);
                    SomasMensaisLigadas = true;
                    if (somas != linhas)
                        qFatal("%s:\nsums:\n%s\nlines:\n%s", qPrintable(nome), qPrintable(somas.join('\n')),
                               qPrintable(linhas.join('\n')));
                    comLinhas += somas.isEmpty() ? 0 : 1;
                }
        return comLinhas;
    }

    // An order of client 10 (agent 1, firm 5), closed at `fechamento` or
    // open (a null one), and an item of it.
    static void PedidoNovo(int cd, const QVariant &fechamento, double desconto)
    {
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtFechamento, PcComissao, PcComissao2, InComissao2, PcDesconto, InBonificacao,"
                               " PcFaturamento) VALUES (:p, 10, 1, 5, 1, CAST(:f AS TIMESTAMP), 5, 30, 0, :d, 0, 100)"),
                {{QStringLiteral("p"), cd}, {QStringLiteral("f"), fechamento}, {QStringLiteral("d"), desconto}});
    }
    static void Item(int cd, int cdItem, const QVariant &produto, double qt, double vl)
    {
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao,"
                               " PcIpi) VALUES (:p, :i, :pr, :q, :v, 0, 5)"),
                {{QStringLiteral("p"), cd}, {QStringLiteral("i"), cdItem}, {QStringLiteral("pr"), produto},
                 {QStringLiteral("q"), qt}, {QStringLiteral("v"), vl}});
    }

    // The kept sums against the sums rebuilt from the orders.
    void ConfereRefeitas()
    {
        const QStringList mantidas = Somas();
        {
            TTransacao t;
            Executa(QStringLiteral("SELECT fnVendasMensaisRefaz()"));
            const QStringList refeitas = Somas();
            QCOMPARE(mantidas, refeitas);
        }
        QVERIFY(!mantidas.isEmpty());
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("vendasmensais"));
        DefineRoteiroMensagens([](TTipoMensagem, const QString &) { return true; });
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
                 " (2, 'BRUNO COSTA', 'BRUNO')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
                 " (6, 'FIRMA SEIS', 'SEIS')",
                 "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (1, 'CANETAS'), (2, 'PAPEIS')",
                 "INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (7, 'NORTE'), (8, 'SUL') ON CONFLICT DO NOTHING",
                 "INSERT INTO GrupClie (CdGrupo, DsGrupo) VALUES (3, 'VAREJO') ON CONFLICT DO NOTHING",
                 "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdRegiao) VALUES (9001, 'CAMPINAS', 'SP', 7),"
                 " (9002, 'SANTOS', 'SP', 8)",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo, CdRepresentante, CdCidade,"
                 " CdGrupo) VALUES (10, 'LOJA A LTDA', 'LOJA A', 1, 0, 1, 9001, 3), (20, 'LOJA B LTDA', 'LOJA B', 1, 0, 1, 9002,"
                 " NULL), (30, 'LOJA C LTDA', 'LOJA C', 1, 0, 2, 9001, 3), (40, 'PROSPECTO SA', 'PROSPECTO', 1, 2, 1, 9002, NULL)",
                 "INSERT INTO Produtos (CdProduto, DsProduto, CdGrupoProduto) VALUES (100, 'CANETA AZUL', 1),"
                 " (200, 'LAPIS PRETO', NULL), (300, 'PAPEL A4', 2)",
                 // 1: order and item discounts, the agent paid 30 % of the office's commission, a
                 // bonus item; 2: closed in the last fraction of January, the agent paid 40 % of the
                 // net; 3: cancelled; 4: a bonus order; 5: an order of agent 2 for a client of
                 // agent 1, closed at the first instant of March; 6: not closed; 7: the sixth and
                 // seventh order rates and an item's own commission.
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                 " PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2, PcDesconto6, PcDesconto7,"
                 " InBonificacao, PcFaturamento) VALUES"
                 " (1, 10, 1, 5, 1, '2026-01-10 10:00', 10, 30, 0, 10, 5, NULL, NULL, 0, 100),"
                 " (2, 20, 1, 6, 1, '2026-01-31 23:59:59.6', 5, 40, 1, NULL, NULL, NULL, NULL, 0, 100),"
                 " (3, 30, 2, 5, 2, '2026-02-05 09:00', 5, 50, 0, NULL, NULL, NULL, NULL, 0, 100),"
                 " (4, 10, 1, 6, 1, '2026-02-14 15:00', 5, NULL, NULL, NULL, NULL, NULL, NULL, 1, 100),"
                 " (5, 20, 2, 5, 1, '2026-03-01 00:00', 7.5, 25, 0, 3.33, NULL, NULL, NULL, 0, 100),"
                 " (6, 10, 1, 5, 1, NULL, 5, NULL, NULL, NULL, NULL, NULL, NULL, 0, 100),"
                 " (7, 30, 2, 6, 1, '2026-03-31 12:00', 4, 50, 0, NULL, NULL, 10, 2.5, 0, 100),"
                 // 8: invoices nothing; 9: a prospect's order.
                 " (8, 10, 1, 5, 1, '2026-01-20 10:00', 5, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),"
                 " (9, 40, 1, 5, 1, '2026-01-21 10:00', 5, NULL, NULL, NULL, NULL, NULL, NULL, 0, 100)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcComissao,"
                 " InBonificacao, PcIpi) VALUES"
                 " (1, 1, 100, 10, 12.50, 10, NULL, 0, 5), (1, 2, 200, 4, 25, NULL, NULL, 0, NULL),"
                 " (1, 3, 100, 2, 12.50, NULL, NULL, 1, NULL),"
                 " (2, 1, 300, 3, 33.33, 7.5, NULL, 0, 10), (2, 2, 100, 1, 0.07, NULL, NULL, 0, NULL),"
                 " (3, 1, 200, 5, 20, NULL, NULL, 0, NULL), (4, 1, 300, 2, 10, NULL, NULL, 0, NULL),"
                 " (5, 1, 100, 7, 3.1415, 3.33, 2.5, 0, 12), (6, 1, 100, 1, 99, NULL, NULL, 0, NULL),"
                 " (7, 1, 300, 1.5, 19.99, NULL, 3.3, 0, NULL), (7, 2, 200, 2, 7.77, 1, NULL, 0, NULL),"
                 " (8, 1, 100, 2, 5, NULL, NULL, 0, NULL), (9, 1, 200, 3, 6.5, NULL, NULL, 0, NULL)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // The filters the sums cannot answer go to the lines.
    void filtrosQueAsSomasNaoAtendem_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("atende");
        for (int i = 0; i < 8; ++i)
            QTest::addRow("%d", i) << i << (i == 0);
    }
    void filtrosQueAsSomasNaoAtendem()
    {
        QFETCH(int, caso);
        QFETCH(bool, atende);
        TFiltroVendas f = Meses(1, 3);
        switch (caso) {
        case 1: f.DtInicial = f.DtInicial.addDays(1); break;
        case 2: f.DtFinal = QDateTime(QDate(2026, 3, 30), QTime(23, 59, 59)); break;
        case 3: f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(12, 0)); break;
        case 4: f.CdCondicao = 3; break;
        case 5: f.CdFilial = QStringLiteral("1"); break;
        case 6: f.ListaStatus = QStringLiteral("1"); break;
        case 7: f.ListaPrioridades = QStringLiteral("2"); break;
        }
        QCOMPARE(SomasMensaisAtendem(f), atende);
    }

    // The order closed at 23:59:59.6 on the last day of January is in
    // January, from the sums and from the lines, and in no other month.
    void ultimoInstanteDoMes()
    {
        for (bool somas : {true, false}) {
            SomasMensaisLigadas = somas;
            const QStringList janeiro = Relatorio(18, Meses(1, 1));
            const QStringList fevereiro = Relatorio(18, Meses(2, 2));
            SomasMensaisLigadas = true;
            // Agent 1 at firm 6 sold in January only through that order.
            auto firmaSeis = [](const QStringList &l) {
                return std::count_if(l.cbegin(), l.cend(),
                                     [](const QString &x) { return x.startsWith(QStringLiteral("1|ANA LIMA|6|SEIS|")); });
            };
            QVERIFY2(firmaSeis(janeiro) == 1, qPrintable(janeiro.join('\n')));
            QVERIFY2(firmaSeis(fevereiro) == 0, qPrintable(fevereiro.join('\n')));
        }
    }

    void somasIguaisAsLinhas()
    {
        // As the upgrade left them.
        ConfereRefeitas();
        QVERIFY(ConfereRelatorios(QStringLiteral("inicial")) > 100);
        QVERIFY(ConfereConsultas(QStringLiteral("inicial")) > 100);
        QVERIFY(ConfereCurva(QStringLiteral("inicial"), true) > 100);

        // Written by an ordinary user, who has no right on the sums.
        {
            TUsuarioVinculado usuario(*m_sessao->Login, 0);
            TTransacao t;
            // Order 1 moves to February; an item of it goes, another changes.
            Executa(QStringLiteral("UPDATE Pedidos SET DtFechamento = '2026-02-01 08:00' WHERE CdPedido = 1"));
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 1 AND CdItem = 2"));
            Executa(QStringLiteral("UPDATE Itensped SET VlProduto = 13.17, PcDesconto2 = 2 WHERE CdPedido = 1 AND CdItem = 1"));
            // Order 7 is cancelled; order 6 is closed; order 4 gets an item and a discount.
            Executa(QStringLiteral("UPDATE Pedidos SET InStatus = 2 WHERE CdPedido = 7"));
            Executa(QStringLiteral("UPDATE Pedidos SET DtFechamento = '2026-03-15 10:00' WHERE CdPedido = 6"));
            Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                                   " VALUES (4, 2, 100, 3, 4.44, 0)"));
            Executa(QStringLiteral("UPDATE Pedidos SET PcDesconto = 12.5 WHERE CdPedido = 4"));
            t.Confirma();
        }
        ConfereRefeitas();
        QVERIFY(ConfereRelatorios(QStringLiteral("segunda")) > 100);
        QVERIFY(ConfereCurva(QStringLiteral("segunda")) > 100);

        {
            TUsuarioVinculado usuario(*m_sessao->Login, 0);
            TTransacao t;
            // Order 5 goes whole; an item moves from order 2 to order 3.
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 5"));
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = 5"));
            Executa(QStringLiteral("UPDATE Itensped SET CdPedido = 3, CdItem = 2 WHERE CdPedido = 2 AND CdItem = 2"));
            // A change undone by its savepoint leaves the sums alone.
            Executa(QStringLiteral("SAVEPOINT s"));
            Executa(QStringLiteral("UPDATE Pedidos SET CdCliente = 30 WHERE CdPedido = 4"));
            Executa(QStringLiteral("UPDATE Itensped SET QtProduto = 99 WHERE CdPedido = 7"));
            Executa(QStringLiteral("ROLLBACK TO SAVEPOINT s"));
            // The same order changed twice in one transaction.
            Executa(QStringLiteral("UPDATE Itensped SET QtProduto = QtProduto + 1 WHERE CdPedido = 4"));
            Executa(QStringLiteral("UPDATE Pedidos SET DtFechamento = '2026-01-20 10:00' WHERE CdPedido = 4"));
            t.Confirma();
        }
        ConfereRefeitas();
        QVERIFY(ConfereRelatorios(QStringLiteral("terceira")) > 80);
        QVERIFY(ConfereConsultas(QStringLiteral("terceira")) > 80);
        QVERIFY(ConfereCurva(QStringLiteral("terceira"), true) > 80);

        // A write rolled back changes nothing.
        const QStringList antes = Somas();
        {
            TTransacao t;
            Executa(QStringLiteral("UPDATE Itensped SET QtProduto = 50 WHERE CdPedido = 1"));
        }
        QCOMPARE(Somas(), antes);

        // A product that changes group takes its sums along: read from the
        // product by the detailed sums, moved in the sums by client. A
        // product left without a group, and a move undone, too.
        Executa(QStringLiteral("UPDATE Produtos SET CdGrupoProduto = 1 WHERE CdProduto = 300"));
        ConfereRefeitas();
        QVERIFY(ConfereRelatorios(QStringLiteral("grupo mudado")) > 80);
        QVERIFY(ConfereCurva(QStringLiteral("grupo mudado"), true) > 80);
        {
            // By an ordinary user, as the product window saves it; a line of
            // the product changed to another one first, in the same transaction.
            TUsuarioVinculado usuario(*m_sessao->Login, 0);
            TTransacao t;
            Executa(QStringLiteral("UPDATE Itensped SET CdProduto = 200 WHERE CdPedido = 1 AND CdItem = 1"));
            Executa(QStringLiteral("UPDATE Produtos SET CdGrupoProduto = NULL WHERE CdProduto = 100"));
            // Order 7's only line of product 300 leaves it before the product moves.
            Executa(QStringLiteral("UPDATE Itensped SET CdProduto = 200 WHERE CdPedido = 7 AND CdItem = 1"));
            Executa(QStringLiteral("UPDATE Produtos SET CdGrupoProduto = 2 WHERE CdProduto = 300"));
            Executa(QStringLiteral("UPDATE Itensped SET QtProduto = QtProduto + 2 WHERE CdPedido = 4"));
            t.Confirma();
        }
        {
            TTransacao t;
            Executa(QStringLiteral("UPDATE Produtos SET CdGrupoProduto = 2 WHERE CdProduto = 200"));
        }
        ConfereRefeitas();
        QVERIFY(ConfereRelatorios(QStringLiteral("sem grupo")) > 80);
        QVERIFY(ConfereConsultas(QStringLiteral("sem grupo")) > 80);
        QVERIFY(ConfereCurva(QStringLiteral("sem grupo")) > 80);
    }

    // Several orders in one transaction, sharing keys (two orders and two
    // lines of one order under one key), each written by many statements, a
    // line changed after it was added, a line without a product, an existing
    // order changed beside them; then a round by a login tied to agent 1.
    // The sums equal the rebuilt ones after each.
    void variasEscritasNumaTransacao()
    {
        {
            TUsuarioVinculado usuario(*m_sessao->Login, 0);
            TTransacao t;
            for (const char *sql : {
                     "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                     " PcComissao, PcComissao2, InComissao2, PcDesconto, InBonificacao, PcFaturamento) VALUES"
                     " (20, 10, 1, 5, 1, '2026-02-10 10:00', 5, 30, 0, 2, 0, 100)",
                     "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao, PcIpi)"
                     " VALUES (20, 1, 100, 2, 10, 0, 5)",
                     "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao, PcIpi)"
                     " VALUES (20, 2, 100, 1, 3.33, 0, NULL)",
                     "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao, PcIpi)"
                     " VALUES (20, 3, 300, 4, 2.5, 1, NULL)",
                     "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                     " PcComissao, PcComissao2, InComissao2, InBonificacao, PcFaturamento) VALUES"
                     " (21, 10, 1, 5, 1, '2026-02-20 10:00', 7, 40, 1, 0, 100)",
                     "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                     " VALUES (21, 1, 100, 5, 1, 0)",
                     // A line without a product: in the detailed sums, not in the sums by client.
                     "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                     " VALUES (21, 3, NULL, 1, 9.99, 0)",
                     // A line changed after it was added; an order already kept changed too.
                     "UPDATE Itensped SET QtProduto = 3, PcDesconto = 10 WHERE CdPedido = 20 AND CdItem = 1",
                     "UPDATE Itensped SET QtProduto = QtProduto + 1 WHERE CdPedido = 4 AND CdItem = 1",
                     // Writes that set none of the columns the sums read.
                     "SELECT SPAtualizaPedido(20)",
                     "SELECT SPAtualizaPedido(4)",
                     "UPDATE Itensped SET QtFaturado = 1 WHERE CdPedido = 21",
                 })
                Executa(QString::fromUtf8(sql));
            t.Confirma();
        }
        ConfereRefeitas();
        {
            TUsuarioVinculado vinculado(*m_sessao->Login, 1);
            TTransacao t;
            Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                                   " VALUES (21, 2, 200, 2, 8.8, 0)"));
            Executa(QStringLiteral("UPDATE Pedidos SET DtFechamento = '2026-03-05 10:00' WHERE CdPedido = 20"));
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 21 AND CdItem = 1"));
            t.Confirma();
        }
        ConfereRefeitas();
        QVERIFY(ConfereRelatorios(QStringLiteral("várias escritas")) > 80);
    }

    // The sums are added at commit only. A login that has the commit step
    // fire inside its write (SET CONSTRAINTS ... IMMEDIATE) is refused, and
    // the sums stay as they were; fired between writes, at the statement's
    // own level, it adds what was written so far, and the next write of the
    // same order is noted again.
    void somenteAoConfirmar()
    {
        const QStringList antes = Somas();
        for (const char *imediato : {"SET CONSTRAINTS ALL IMMEDIATE", "SET CONSTRAINTS tVendasMensaisAplica IMMEDIATE"}) {
            TUsuarioVinculado usuario(*m_sessao->Login, 0);
            bool recusado = false;
            try {
                TTransacao t;
                Executa(QString::fromUtf8(imediato));
                Executa(QStringLiteral("UPDATE Itensped SET QtProduto = QtProduto + 5 WHERE CdPedido = 4 AND CdItem = 1"));
                t.Confirma();
            } catch (const std::exception &e) {
                recusado = QString::fromUtf8(e.what()).contains(QStringLiteral("SET CONSTRAINTS IMMEDIATE"));
                if (!recusado)
                    qWarning("%s", e.what());
            }
            QVERIFY2(recusado, imediato);
            QCOMPARE(Somas(), antes);
        }
        {
            TUsuarioVinculado usuario(*m_sessao->Login, 0);
            TTransacao t;
            Executa(QStringLiteral("UPDATE Itensped SET QtProduto = QtProduto + 5 WHERE CdPedido = 4 AND CdItem = 1"));
            Executa(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"));
            Executa(QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
            Executa(QStringLiteral("UPDATE Itensped SET VlProduto = 7.77 WHERE CdPedido = 4 AND CdItem = 1"));
            Executa(QStringLiteral("UPDATE Pedidos SET InStatus = 2 WHERE CdPedido = 21"));
            t.Confirma();
        }
        QVERIFY(Somas() != antes);
        ConfereRefeitas();
        QCOMPARE(LinhasDe("VendasMensaisPendentes"), 0);
    }

    // New orders alone, each line under a key of its own, and with two lines
    // (of one order, of two) under one key. Writes undone inside the
    // transaction leave nothing in the sums: a savepoint rolled back over a new order and a change of a kept one,
    // after which the same order numbers are written again; an order deleted
    // and written again under its number, in another month, in the same
    // transaction; a transaction rolled back whole. Untied and tied to agent
    // 1 (its own client and orders). The sums equal the rebuilt ones, and no
    // work row is left.
    void escritasDesfeitas_data()
    {
        QTest::addColumn<int>("agente");
        QTest::addColumn<int>("pedido");
        QTest::newRow("livre") << 0 << 30;
        QTest::newRow("vinculado") << 1 << 40;
    }
    void escritasDesfeitas()
    {
        QFETCH(int, agente);
        QFETCH(int, pedido);
        const auto pedidoNovo = [](int cd, const char *fechamento, double desconto) {
            PedidoNovo(cd, QString::fromLatin1(fechamento), desconto);
        };
        const auto item = &Item;
        const QStringList inicio = Somas();
        {
            // New orders only: each line under a key of its own; then two
            // lines of one order and a line of another under one key.
            TUsuarioVinculado usuario(*m_sessao->Login, agente);
            {
                TTransacao t;
                pedidoNovo(pedido + 2, "2026-02-15 10:00", 3);
                item(pedido + 2, 1, 100, 2, 1.5);
                item(pedido + 2, 2, 300, 1, 2.25);
                item(pedido + 2, 3, QVariant(), 1, 1);  // without a product
                t.Confirma();
            }
        }
        ConfereRefeitas();
        {
            TUsuarioVinculado usuario(*m_sessao->Login, agente);
            {
                TTransacao t;
                pedidoNovo(pedido + 3, "2026-02-15 11:00", 0);
                item(pedido + 3, 1, 100, 2, 1.5);
                item(pedido + 3, 2, 100, 3, 1.75);
                pedidoNovo(pedido + 4, "2026-02-15 12:00", 0);
                item(pedido + 4, 1, 300, 1, 2.25);
                t.Confirma();
            }
        }
        ConfereRefeitas();
        {
            TUsuarioVinculado usuario(*m_sessao->Login, agente);
            {
                TTransacao t;
                pedidoNovo(pedido, "2026-02-11 10:00", 2);
                item(pedido, 1, 100, 2, 10);
                {
                    // Undone: a second order, a line more and a changed one.
                    TTransacao s;
                    pedidoNovo(pedido + 1, "2026-02-12 10:00", 0);
                    item(pedido + 1, 1, 300, 1, 50);
                    item(pedido, 2, 300, 7, 3.5);
                    Executa(QStringLiteral("UPDATE Itensped SET QtProduto = 9 WHERE CdPedido = 1 AND CdItem = 1"));
                    Executa(QStringLiteral("UPDATE Pedidos SET PcDesconto = 20 WHERE CdPedido = 8"));
                    s.Desfaz();
                }
                // The same numbers again, with other lines.
                pedidoNovo(pedido + 1, "2026-02-13 10:00", 1);
                item(pedido + 1, 1, 200, 3, 4.25);
                item(pedido, 2, 100, 1, 7);
                Executa(QStringLiteral("UPDATE Itensped SET QtProduto = 11 WHERE CdPedido = 1 AND CdItem = 1"));
                t.Confirma();
            }
            {
                // Deleted and written again under its number, in March.
                TTransacao t;
                Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = :p"), {{QStringLiteral("p"), pedido}});
                Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = :p"), {{QStringLiteral("p"), pedido}});
                pedidoNovo(pedido, "2026-03-02 10:00", 0);
                item(pedido, 1, 300, 4, 2.2);
                item(pedido, 2, 300, 1, 1.1);
                t.Confirma();
            }
        }
        QVERIFY(Somas() != inicio);
        ConfereRefeitas();
        const QStringList confirmadas = Somas();
        {
            TUsuarioVinculado usuario(*m_sessao->Login, agente);
            TTransacao t;
            pedidoNovo(pedido + 5, "2026-02-14 10:00", 0);
            item(pedido + 5, 1, 100, 1, 1);
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = :p AND CdItem = 2"), {{QStringLiteral("p"), pedido}});
            Executa(QStringLiteral("UPDATE Pedidos SET DtFechamento = NULL WHERE CdPedido = :p"), {{QStringLiteral("p"), pedido + 1}});
            t.Desfaz();
        }
        QCOMPARE(Somas(), confirmadas);
        QCOMPARE(LinhasDe("VendasMensaisPendentes"), 0);
        ConfereRefeitas();
    }

    // An order typed as the order window saves it: the order open, then
    // each item, each change and the header in a transaction of its own. The
    // sums do not move while it is open; closing it adds it, and another
    // open order's item written with a closed order's change, reopening it
    // and deleting an open order keep them right. Untied and tied.
    void pedidoDigitadoAberto_data()
    {
        QTest::addColumn<int>("agente");
        QTest::addColumn<int>("pedido");
        QTest::newRow("livre") << 0 << 50;
        QTest::newRow("vinculado") << 1 << 60;
    }
    void pedidoDigitadoAberto()
    {
        QFETCH(int, agente);
        QFETCH(int, pedido);
        const QVariant p = pedido, outro = pedido + 1;
        const auto sozinha = [&](const std::function<void()> &escrita) {
            TUsuarioVinculado usuario(*m_sessao->Login, agente);
            TTransacao t;
            escrita();
            t.Confirma();
        };
        const auto executa = [](const char *sql, const QVariant &cd) {
            Executa(QString::fromLatin1(sql), {{QStringLiteral("p"), cd}});
        };
        const QStringList inicio = Somas();
        sozinha([&] { PedidoNovo(pedido, QVariant(), 2); });
        sozinha([&] { PedidoNovo(pedido + 1, QVariant(), 0); });
        sozinha([&] { Item(pedido, 1, 100, 2, 1.5); });
        sozinha([&] { Item(pedido, 2, 100, 3, 1.75); });  // the same key as item 1
        sozinha([&] { Item(pedido, 3, QVariant(), 1, 1); });
        sozinha([&] { Item(pedido, 4, 300, 1, 2.25); });
        sozinha([&] { Item(pedido + 1, 1, 200, 5, 3); });
        sozinha([&] { executa("UPDATE Pedidos SET PcDesconto = 4 WHERE CdPedido = :p", p); });
        sozinha([&] { executa("UPDATE Itensped SET QtProduto = 6 WHERE CdPedido = :p AND CdItem = 1", p); });
        sozinha([&] { executa("DELETE FROM Itensped WHERE CdPedido = :p AND CdItem = 4", p); });
        QCOMPARE(Somas(), inicio);
        QCOMPARE(LinhasDe("VendasMensaisPendentes"), 0);
        sozinha([&] { executa("UPDATE Pedidos SET DtFechamento = '2026-02-20 10:00' WHERE CdPedido = :p", p); });
        const QStringList fechado = Somas();
        QVERIFY(fechado != inicio);
        ConfereRefeitas();
        sozinha([&] {
            Item(pedido + 1, 2, 100, 1, 9);
            executa("UPDATE Itensped SET QtProduto = 8 WHERE CdPedido = :p AND CdItem = 2", p);
        });
        QVERIFY(Somas() != fechado);
        ConfereRefeitas();
        sozinha([&] { executa("UPDATE Pedidos SET DtFechamento = NULL WHERE CdPedido = :p", p); });
        QCOMPARE(Somas(), inicio);
        sozinha([&] {
            executa("DELETE FROM Itensped WHERE CdPedido = :p", outro);
            executa("DELETE FROM Pedidos WHERE CdPedido = :p", outro);
        });
        QCOMPARE(Somas(), inicio);
        QCOMPARE(LinhasDe("VendasMensaisPendentes"), 0);
        ConfereRefeitas();
    }

    // A new order whose lines are added, changed and deleted in the
    // transaction that writes it, with a savepoint rolled back over a second
    // new order, a line more, a changed line and a deleted one: the sums hold
    // the lines as they stand at commit, to the hundredth of a cent of a
    // hand-worked table. The lines end under keys of their own, or with two
    // lines under one key. Untied and tied to agent 1 (its own client).
    void pedidoNovoMexidoNaTransacao_data()
    {
        QTest::addColumn<int>("agente");
        QTest::addColumn<int>("pedido");
        QTest::addColumn<int>("mes");
        QTest::addColumn<bool>("apagaTerceiro");
        QTest::newRow("livre") << 0 << 700 << 7 << true;
        QTest::newRow("livre, duas linhas numa chave") << 0 << 710 << 8 << false;
        QTest::newRow("vinculado") << 1 << 720 << 9 << true;
        QTest::newRow("vinculado, duas linhas numa chave") << 1 << 730 << 10 << false;
    }
    void pedidoNovoMexidoNaTransacao()
    {
        QFETCH(int, agente);
        QFETCH(int, pedido);
        QFETCH(int, mes);
        QFETCH(bool, apagaTerceiro);
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, CdGrupoProduto) VALUES (910, 'CANETA VERDE', 1),"
                               " (920, 'PAPEL A3', 2), (930, 'BORRACHA', NULL) ON CONFLICT DO NOTHING"));
        const QDate dia(2026, mes, 10);
        const auto executa = [](const QString &sql, int cd) { Executa(sql, {{QStringLiteral("p"), cd}}); };
        {
            TUsuarioVinculado usuario(*m_sessao->Login, agente);
            TTransacao t;
            PedidoNovo(pedido, QDateTime(dia, QTime(10, 0)).toString(Qt::ISODate), 10);
            Item(pedido, 1, 910, 4, 2.5);
            Item(pedido, 2, 920, 2, 10);
            Item(pedido, 3, 910, 1, 4);
            executa(QStringLiteral("UPDATE Itensped SET QtProduto = 3 WHERE CdPedido = :p AND CdItem = 2"), pedido);
            {
                TTransacao s;
                PedidoNovo(pedido + 1, QDateTime(dia, QTime(11, 0)).toString(Qt::ISODate), 0);
                Item(pedido + 1, 1, 910, 1, 1);
                Item(pedido, 4, 920, 9, 9);
                executa(QStringLiteral("UPDATE Itensped SET QtProduto = 100 WHERE CdPedido = :p AND CdItem = 1"), pedido);
                executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = :p AND CdItem = 2"), pedido);
                s.Desfaz();
            }
            executa(QStringLiteral("UPDATE Itensped SET VlProduto = 3 WHERE CdPedido = :p AND CdItem = 3"), pedido);
            if (apagaTerceiro)
                executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido = :p AND CdItem = 3"), pedido);
            Item(pedido, 5, 930, 2, 1.25);
            t.Confirma();
        }
        // Each line at a 10 % order discount, 5 % commission, the agent paid
        // 30 % of it, 5 % IPI: 4 x 2,50 = 10 (net 9); 3 x 10 = 30 (net 27);
        // 1 x 3 = 3 (net 2,70); 2 x 1,25 = 2,50 (net 2,25, the agent's
        // 0,03375 and the office's 0,07875 each rounded up). Per product
        // 910, 920 and 930 (groups 1, 2 and none): quantity, gross, net,
        // IPI, commission, the agent's, the office's; then the exact net,
        // its lines, the exact commission, its lines and the lines.
        const QStringList valores = {apagaTerceiro ? QStringLiteral("4.0000|10.0000|9.0000|0.4500|0.4500|0.1350|0.3150")
                                                   : QStringLiteral("5.0000|13.0000|11.7000|0.5850|0.5850|0.1755|0.4095"),
                                     QStringLiteral("3.0000|30.0000|27.0000|1.3500|1.3500|0.4050|0.9450"),
                                     QStringLiteral("2.0000|2.5000|2.2500|0.1125|0.1125|0.0338|0.0788")};
        const QStringList exatos = {apagaTerceiro ? QStringLiteral("9.0000|1|0.4500|1|1") : QStringLiteral("11.7000|2|0.5850|2|2"),
                                    QStringLiteral("27.0000|1|1.3500|1|1"), QStringLiteral("2.2500|1|0.1125|1|1")};
        // A table's rows of the month, each key then its sums (`pedidos`, the
        // orders' count, where the table keeps one).
        const auto doMes = [mes](const QString &tabela, const QString &chave, const QString &pedidos) {
            return Consulta(QStringLiteral("SELECT concat_ws('|', CdRepresentante, CdFornecedor, CdCliente,"
                                           " COALESCE(CAST(%1 AS TEXT), '-'), InStatus, InTroca, InFaturado, round(QtProduto, 4),"
                                           " round(VlProduto, 4), round(VlLiquido, 4), round(VlIpi, 4), round(VlComissao, 4),"
                                           " round(VlComissaoVendedor, 4), round(VlComissaoLiquida, 4), %2 round(VlLiquidoExato, 4),"
                                           " QtLinhasLiquido, round(VlComissaoExata, 4), QtLinhasComissao, QtLinhas)"
                                           " FROM %3 WHERE DtMes = :m ORDER BY %1 NULLS LAST")
                                .arg(chave, pedidos, tabela),
                            {{QStringLiteral("m"), QDate(2026, mes, 1)}});
        };
        const auto esperadas = [&](const QStringList &chaves, const QString &pedidos) {
            QStringList r;
            for (int i = 0; i < chaves.size(); ++i)
                r << QStringLiteral("1|5|10|%1|1|0|1|%2|%3%4|").arg(chaves[i], valores[i], pedidos, exatos[i]);
            return r;
        };
        QCOMPARE(doMes(QStringLiteral("VendasMensais"), QStringLiteral("CdProduto"), QStringLiteral("QtPedidos,")),
                 esperadas({QStringLiteral("910"), QStringLiteral("920"), QStringLiteral("930")}, QStringLiteral("1|")));
        QCOMPARE(doMes(QStringLiteral("VendasMensaisClientes"), QStringLiteral("CdGrupoProduto"), QString()),
                 esperadas({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("-")}, QString()));
        QCOMPARE(LinhasDe("VendasMensaisPendentes"), 0);
        ConfereRefeitas();
    }

    // A login tied to agent 1 reads from the sums what it reads from the
    // lines: its own orders, never agent 2's.
    void vinculado()
    {
        TUsuarioVinculado vinculado(*m_sessao->Login, 1);
        QVERIFY(ConfereRelatorios(QStringLiteral("vinculado")) > 40);
        QVERIFY(ConfereConsultas(QStringLiteral("vinculado")) > 40);
        QVERIFY(ConfereCurva(QStringLiteral("vinculado"), true) > 40);
        for (const char *tabela : {"VendasMensais", "VendasMensaisClientes"}) {
            QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CdRepresentante <> 1")
                                    .arg(QLatin1String(tabela))).toInt(), 0);
            QVERIFY(LinhasDe(tabela) > 0);
        }
    }

    // Only the server writes the sums: the users' groups are refused every
    // write on both tables, also through a statement of their own.
    void soOServidorEscreve_data()
    {
        QTest::addColumn<QString>("sql");
        const QString somas = QStringLiteral("INSERT INTO VendasMensais (DtMes, InTroca, QtProduto, VlProduto, VlLiquido, "
                                             "VlIpi, VlComissao, VlComissaoVendedor, VlComissaoLiquida, QtPedidos) "
                                             "VALUES ('2026-01-01', 0, 1, 1, 1, 1, 1, 1, 1, 1)");
        const QString pendentes = QStringLiteral("INSERT INTO VendasMensaisPendentes (IdTransacao, CdPedido) VALUES (1, 1)");
        const QString clientes = QStringLiteral("INSERT INTO VendasMensaisClientes (DtMes, InTroca, InFaturado, QtProduto, "
                                                "VlProduto, VlLiquido, VlIpi, VlComissao, VlComissaoVendedor, "
                                                "VlComissaoLiquida, VlLiquidoExato, QtLinhasLiquido, VlComissaoExata, "
                                                "QtLinhasComissao, QtLinhas) "
                                                "VALUES ('2026-01-01', 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)");
        for (const char *tabela : {"VendasMensais", "VendasMensaisPendentes", "VendasMensaisClientes"}) {
            const QString t = QString::fromLatin1(tabela);
            QTest::addRow("%s insert", tabela) << (t == QLatin1String("VendasMensais")           ? somas
                                                   : t == QLatin1String("VendasMensaisClientes") ? clientes
                                                                                                 : pendentes);
            QTest::addRow("%s update", tabela) << QStringLiteral("UPDATE %1 SET QtProduto = 0").arg(t);
            QTest::addRow("%s delete", tabela) << QStringLiteral("DELETE FROM %1").arg(t);
            QTest::addRow("%s truncate", tabela) << QStringLiteral("TRUNCATE %1").arg(t);
        }
    }
    void soOServidorEscreve()
    {
        QFETCH(QString, sql);
        const QStringList antes = Somas();
        for (int nivel : {0, 2}) {
            std::unique_ptr<TUsuarioVinculado> usuario;
            std::unique_ptr<TUsuarioConsulta> consulta;
            if (nivel == 0)
                usuario = std::make_unique<TUsuarioVinculado>(*m_sessao->Login, 0);
            else
                consulta = std::make_unique<TUsuarioConsulta>(*m_sessao->Login, nivel);
            bool recusado = false;
            try {
                TTransacao t;
                Executa(sql);
                t.Confirma();
            } catch (const std::exception &e) {
                recusado = QString::fromUtf8(e.what()).contains(QStringLiteral("permission denied"))
                           || QString::fromUtf8(e.what()).contains(QStringLiteral("permissão negada"));
                if (!recusado)
                    qWarning("%s", e.what());
            }
            QVERIFY2(recusado, qPrintable(QStringLiteral("nível %1: %2").arg(nivel).arg(sql)));
        }
        QCOMPARE(Somas(), antes);
    }
};

QTEST_MAIN(TestVendasMensais)
#include "tst_VendasMensais.moc"
