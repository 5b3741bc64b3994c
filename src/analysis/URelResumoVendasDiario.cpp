#include "URelResumoVendasDiario.h"

#include "Formatos.h"
#include "URelVendasSql.h"
#include "params/UDamParametros.h"

#include <algorithm>

namespace {
QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }
QString FormatoQuantidade() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }
} // namespace

TRelResumoVendasDiario::TRelResumoVendasDiario(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelResumoVendasDiario"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatorio de Vendas - Resumo por Dia");
    const int dir = Qt::AlignRight;
    const double xData = 0, lData = 30, xPed = 31, lPed = 25, xQt = 57, lQt = 35, xVl = 93, lVl = 40;
    bndColunas->Rotulo(xData, 0.8, lData, 4, QStringLiteral("Data"))->Fonte.Negrito = true;
    bndColunas->Rotulo(xPed, 0.8, lPed, 4, QStringLiteral("Pedidos"), dir)->Fonte.Negrito = true;
    bndColunas->Rotulo(xQt, 0.8, lQt, 4, QStringLiteral("Qtde."), dir)->Fonte.Negrito = true;
    bndColunas->Rotulo(xVl, 0.8, lVl, 4, QStringLiteral("Total Líquido"), dir)->Fonte.Negrito = true;

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto *data = det->Rotulo(xData, 0.3, lData, 4, QString());
    auto *ped = det->Rotulo(xPed, 0.3, lPed, 4, QString(), dir);
    auto *qt = det->Rotulo(xQt, 0.3, lQt, 4, QString(), dir);
    auto *vl = det->Rotulo(xVl, 0.3, lVl, 4, QString(), dir);
    det->AntesImprimir = [=, this](TRelBanda &) {
        auto inteiro = [this](const char *c) { return qVendas.FieldByName(QLatin1String(c)).AsInteger(); };
        data->Texto = QStringLiteral("%1/%2/%3")
                          .arg(inteiro("Dia"), 2, 10, QLatin1Char('0'))
                          .arg(inteiro("Mes"), 2, 10, QLatin1Char('0'))
                          .arg(inteiro("Ano"), 4, 10, QLatin1Char('0'));
        const Moeda q = qVendas.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
        const Moeda v = qVendas.FieldByName(QStringLiteral("VlProduto")).AsMoeda();
        ped->Texto = QString::number(inteiro("QtPedidos"));
        qt->Texto = FormataNumero(FormatoQuantidade(), q);
        vl->Texto = FormataNumero(FormatoValor(), v);
        m_pedidos += inteiro("QtPedidos");
        m_quantidade += q;
        m_liquido += v;
        return true;
    };

    TRelBanda *res = QuickRep1.Resumo(6);
    res->Adiciona<TRelLinha>(xPed, 0.3, xVl + lVl - xPed, 0);
    auto *tp = res->Rotulo(xPed, 1, lPed, 4, QString(), dir);
    auto *tq = res->Rotulo(xQt, 1, lQt, 4, QString(), dir);
    auto *tv = res->Rotulo(xVl, 1, lVl, 4, QString(), dir);
    for (TRelRotulo *r : {tp, tq, tv})
        r->Fonte.Negrito = true;
    res->AntesImprimir = [=, this](TRelBanda &) {
        tp->Texto = QString::number(m_pedidos);
        tq->Texto = FormataNumero(FormatoQuantidade(), m_quantidade);
        tv->Texto = FormataNumero(FormatoValor(), m_liquido);
        return true;
    };
    res->DepoisImprimir = [this](TRelBanda &) {
        m_pedidos = 0;
        m_quantidade = m_liquido = Moeda();
    };
}

TRelResumoVendasDiario::~TRelResumoVendasDiario() = default;

QList<std::pair<QDateTime, QDateTime>> TRelResumoVendasDiario::Partes(const QDateTime &inicio, const QDateTime &fim)
{
    if (!inicio.isValid() || !fim.isValid() || inicio >= fim)
        return {{inicio, fim}};
    // Parts of about three weeks, at most sixteen; each cut at a midnight
    // (written without a time zone, as the column keeps it), so a day is
    // never split.
    const QDate de = inicio.date();
    const qint64 dias = de.daysTo(fim.date()) + 1;
    const qint64 n = std::clamp<qint64>((dias + 22) / 23, 1, 16);
    // Compared as the server compares them: by the clock's reading.
    const auto relogio = [](const QDateTime &t) { return std::pair{t.date(), t.time()}; };
    QList<std::pair<QDateTime, QDateTime>> partes;
    QDateTime desde = inicio;
    for (qint64 k = 1; k < n; ++k) {
        const QDateTime corte(de.addDays(dias * k / n), QTime(0, 0), Qt::UTC);
        if (relogio(corte) <= relogio(desde) || relogio(corte) > relogio(fim))
            continue;
        partes.append({desde, corte.addSecs(-1)});
        desde = corte;
    }
    partes.append({desde, fim});
    return partes;
}

QString TRelResumoVendasDiario::Sql(const TFiltroVendas &f, TParametros &p)
{
    // What this summary filters by: one represented firm (a list of one for
    // the shared conditions), and none of the filter's branch, payment
    // term, product code, region, city or client type.
    TFiltroVendas d;
    d.CdCliente = f.CdCliente;
    d.ListaFornecedores = f.CdFornecedor > 0 ? QString::number(f.CdFornecedor) : QString();
    d.CdRepresentante = f.CdRepresentante;
    d.CdGrupoProduto = f.CdGrupoProduto;
    d.CdColecao = f.CdColecao;
    d.CdGrupoEmpresa = f.CdGrupoEmpresa;
    d.ListaStatus = f.ListaStatus;
    d.ListaPrioridades = f.ListaPrioridades;
    TCondicoes c;
    // Clients only (no contacts or prospects), and orders that bill; plain
    // columns, which the planner can estimate.
    c.Adiciona(QStringLiteral("(C.InTipo IS NULL OR C.InTipo = 0)"));
    c.Adiciona(QStringLiteral("P.PcFaturamento > 0"));
    if (f.InPedidos == 0)
        c.Adiciona(QStringLiteral("P.InStatus = 1"));
    else if (f.InPedidos == 1)
        c.Adiciona(QStringLiteral("P.InStatus = 2"));
    c.FiltrosLinha(d);
    // The summary's own product filter: a part of the firm's product code.
    if (!f.NrProdutoFornecedor.isEmpty())
        c.Adiciona(QStringLiteral("PR.NrProdutoFornecedor LIKE :NrProdutoFornecedor"),
                   QStringLiteral("NrProdutoFornecedor"),
                   QLatin1Char('%') + QString(f.NrProdutoFornecedor)
                                          .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                          .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                                          .replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                       QLatin1Char('%'));
    if (f.InComissoesAberto)
        c.Adiciona(QStringLiteral("(EXISTS (SELECT 1 FROM Parcpedi PP WHERE PP.CdPedido = P.CdPedido"
                                  " AND COALESCE(PP.VlComissao, 0) - COALESCE(PP.VlComissaoPaga, 0) > 0.01)"
                                  " OR NOT EXISTS (SELECT 1 FROM Parcpedi PP WHERE PP.CdPedido = P.CdPedido))"));
    p = c.Parametros();

    // Each order's sums (its item lines), then each day's. The item's five
    // rates apply line by line; the order's first five (not its sixth and
    // seventh) multiply the order's sum once, which gives the same exact
    // figure as line by line. Value and discount are rounded per order.
    // The period is read in parts cut at midnights, each part summed on its
    // own: the server gives each part to a worker, which sums whole orders
    // and hands on only its days.
    const QString bruto = QStringLiteral("COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0)");
    const QString parte = QStringLiteral(
        "SELECT O.Dia, COUNT(*) AS QtPedidos, SUM(O.QtProduto) AS QtProduto, "
        "SUM(ROUND(O.Bruto, 4) - ROUND(O.Bruto - O.Liquido * O.FatorPedido, 4)) AS VlProduto "
        "FROM (SELECT P.CdPedido, CAST(P.DtFechamento AS DATE) AS Dia, 1%1 AS FatorPedido, "
        "SUM(COALESCE(I.QtProduto, 0)) AS QtProduto, "
        "SUM(%2) AS Bruto, SUM(%2%3) AS Liquido "
        "FROM Pedidos P "
        "JOIN Itensped I ON I.CdPedido = P.CdPedido "
        "JOIN Represen R ON R.CdRepresentante = P.CdRepresentante "
        "JOIN Produtos PR ON PR.CdProduto = I.CdProduto "
        "JOIN Clientes C ON C.CdCliente = P.CdCliente "
        "WHERE %4%5%6 GROUP BY P.CdPedido) O GROUP BY O.Dia");
    QStringList partes;
    const auto periodo = Partes(f.DtInicial, f.DtFinal);
    for (qsizetype k = 0; k < periodo.size(); ++k) {
        TCondicoes dias;
        dias.Periodo(QStringLiteral("P.DtFechamento"), periodo[k].first, periodo[k].second,
                     QStringLiteral("Dt%1").arg(k));
        for (const auto &[nome, valor] : dias.Parametros().Itens())
            p.Adiciona(nome, valor);
        partes << parte.arg(SqlFatoresDescontoPedido(5), bruto, SqlFatoresDesconto(0), dias.Todas(), c.E(),
                            SqlCondicaoTrocas(f.InTrocas));
    }
    return QStringLiteral("SELECT EXTRACT(YEAR FROM S.Dia)::INTEGER AS Ano, EXTRACT(MONTH FROM S.Dia)::INTEGER AS Mes, "
                          "EXTRACT(DAY FROM S.Dia)::INTEGER AS Dia, CAST(SUM(S.QtPedidos) AS BIGINT) AS QtPedidos, "
                          "SUM(S.QtProduto) AS QtProduto, SUM(S.VlProduto) AS VlProduto "
                          "FROM (%1) S GROUP BY S.Dia ORDER BY S.Dia")
        .arg(partes.join(QStringLiteral(" UNION ALL ")));
}

const char *TRelResumoVendasDiario::Ajuste()
{
    // One gather over the parts: a higher price on starting workers keeps
    // the planner from a gather of its own in every part (whose orders'
    // partial sums the leader would then finish one by one). More memory
    // keeps a part's orders hashed without spilling. Index reads priced as
    // the cached reads they are: each part then finds its orders' clients
    // by key instead of reading every client (for a tied login, whose parts
    // run one after the other, half the time).
    return "SELECT set_config('jit', 'off', true), set_config('parallel_setup_cost', '50000', true), "
           "set_config('max_parallel_workers_per_gather', '4', true), set_config('work_mem', '16MB', true), "
           "set_config('random_page_cost', '1.1', true)";
}

bool TRelResumoVendasDiario::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    m_pedidos = 0;
    m_quantidade = m_liquido = Moeda();
    TParametros p;
    const QString sql = Sql(Filtro, p);
    AbreAgregado(qVendas, sql, p, Ajuste());
    return !qVendas.IsEmpty();
}

void TRelResumoVendasDiario::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}
