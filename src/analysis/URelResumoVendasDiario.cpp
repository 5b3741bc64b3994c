#include "URelResumoVendasDiario.h"

#include "Formatos.h"
#include "URelVendasSql.h"
#include "params/UDamParametros.h"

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
    c.Periodo(QStringLiteral("P.DtFechamento"), f.DtInicial, f.DtFinal);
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

    // The item's five rates and the order's first five; the order's sixth
    // and seventh are left out of this summary.
    const QString fator = SqlFatoresDesconto(5);
    return QStringLiteral(
               "WITH O AS (SELECT P.CdPedido, CAST(P.DtFechamento AS DATE) AS Dia, "
               "SUM(COALESCE(I.QtProduto, 0)) AS QtProduto, "
               "ROUND(SUM(COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0)), 4) AS VlProduto, "
               "ROUND(SUM(COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0) "
               "        - COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0)%1), 4) AS VlDescontoItem "
               "FROM Pedidos P "
               "JOIN Itensped I ON I.CdPedido = P.CdPedido "
               "JOIN Represen R ON R.CdRepresentante = P.CdRepresentante "
               "JOIN Produtos PR ON PR.CdProduto = I.CdProduto "
               "JOIN Clientes C ON C.CdCliente = P.CdCliente "
               "WHERE TRUE%2%3 GROUP BY P.CdPedido, 2) "
               "SELECT EXTRACT(YEAR FROM Dia)::INTEGER AS Ano, EXTRACT(MONTH FROM Dia)::INTEGER AS Mes, "
               "EXTRACT(DAY FROM Dia)::INTEGER AS Dia, COUNT(*) AS QtPedidos, SUM(QtProduto) AS QtProduto, "
               "SUM(VlProduto - VlDescontoItem) AS VlProduto FROM O GROUP BY O.Dia ORDER BY O.Dia")
        .arg(fator, c.E(), SqlCondicaoTrocas(f.InTrocas));
}

bool TRelResumoVendasDiario::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    m_pedidos = 0;
    m_quantidade = m_liquido = Moeda();
    TParametros p;
    const QString sql = Sql(Filtro, p);
    AbreAgregado(qVendas, sql, p);
    return !qVendas.IsEmpty();
}

void TRelResumoVendasDiario::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}
