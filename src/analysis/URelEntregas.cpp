/*
 * Builds and prints the reports on deliveries of order items and on the commissions those
 * deliveries earn. In both classes the constructor lays out the bands once with closures that read
 * the query, Monta stores the options and formats and opens the statement built by Sql, and
 * Imprimir hands the result to the preview. While rows print, each detail band compares its row
 * with the previous one to decide what is new, so counts and totals depend on the ORDER BY of the
 * statement. Running totals live in members that are cleared when the header of page 1 prints.
 */
#include "URelEntregas.h"

#include "Formatos.h"
#include "URelComissoes.h"
#include "USelPedidos.h"
#include "params/UDamParametros.h"

namespace {
// Left edge and width of a column. Heading, detail text and totals all take their place from the
// same value, so moving a column here moves all of them together.
struct TColuna {
    double X, L;
};

// The client as the installation names it in reports.
QString ColunaCliente()
{
    // Both forms yield a column called DsCliente, so the bands and the ORDER BY need not know
    // which name was chosen. Without the parameters module the client's own DsCliente is used.
    return DMParametros && DMParametros->InFantasiaRazaoSocial == 1 ? QStringLiteral("C.DsFantasia AS DsCliente")
                                                                    : QStringLiteral("C.DsCliente");
}

// The join on the cities is added only when the region list yields codes. As an inner join it
// drops orders whose client has no matching city, so it must stay out of a report without that
// filter. It refers to alias C and so has to follow Juncoes.
QString Regioes(const TFiltroVendas &f)
{
    return ListaInteiros(f.ListaRegioes).isEmpty() ? QString()
                                                    : QStringLiteral(" JOIN Cidades CI ON CI.CdCidade = C.CdCidade");
}

// The installation's number formats, with two decimals as the fallback when the parameters module
// does not exist.
QString FormatoQtde() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }
QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }

// A field without a valid date prints as blank instead of passing an invalid value to the
// formatter.
QString Data(const TField &f)
{
    // Taken once into a local, so the check and the formatting see the same value.
    const QDateTime d = f.AsDateTime();
    return d.isValid() ? FormataDataHora(QStringLiteral("dd/mm/yy"), d) : QString();
}

// The order's number as printed: its own number when it has one.
QString NumeroPedido(TDataSet &ds)
{
    // Trimmed first, so a number made of blanks counts as missing and the order's code is printed.
    const QString nr = ds.FieldByName(QStringLiteral("NrPedido")).AsString().trimmed();
    return nr.isEmpty() ? ds.FieldByName(QStringLiteral("CdPedido")).AsString() : nr;
}

// The FROM clause shared by both reports, giving one row per order item; the callers append their
// delivery joins, which rely on aliases P and I. The payment condition is the only outer join
// here: an order without one is still listed, while an item whose product is missing is not.
const QString Juncoes = QStringLiteral(
    " FROM Pedidos P"
    " JOIN Clientes C ON C.CdCliente = P.CdCliente"
    " JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
    " JOIN Itensped I ON I.CdPedido = P.CdPedido"
    " JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
    " LEFT JOIN Condpag CP ON CP.CdCondicao = P.CdCondicao");
} // namespace

// ---------------------------------------------------------------------------

TRelEntregas::TRelEntregas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelEntregas"), TOrientacaoPapel::Paisagem, dono)
{
    // The bands are built before any query is open. That works because the closures look the
    // fields up when they run, not when they are created.
    MontaBandas();
}

TRelEntregas::~TRelEntregas() = default;

// Returns the statement and fills p with its parameters. Both types deliver the same column names,
// so one set of bands prints either: type 0 gives one row per item with something left to deliver,
// type 1 one row per delivery made.
QString TRelEntregas::Sql(int Tipo, const TFiltroVendas &f, TParametros &p)
{
    TCondicoes c;
    // An order without a delivery date is selected by its closing date, though it is still grouped
    // and sorted under its empty DtEntrega.
    c.Adiciona(QStringLiteral("COALESCE(P.DtEntrega, P.DtFechamento) BETWEEN :DtInicial AND :DtFinal"),
               QStringLiteral("DtInicial"), f.DtInicial);
    FiltrosEntregas(c, f);
    p = c.Parametros();
    // The condition above carries only its first parameter, so the end of the period is added by
    // hand. It must come after the assignment to p, which would otherwise overwrite it.
    p.Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    const QString liquido = QStringLiteral("I.VlProduto * (1 - COALESCE(I.PcDesconto, 0) / 100)");
    QString entregas, colunas, saldo;
    if (Tipo == 0) {
        // Deliveries are summed per item before joining, so an item delivered in several parts
        // stays a single row. Joined directly, its ordered quantity and value would repeat for
        // each delivery.
        entregas = QStringLiteral(" LEFT JOIN (SELECT CdPedido, CdItem, SUM(COALESCE(QtEntrega, 0)) AS QtEntrega,"
                                  " SUM(COALESCE(QtCancelada, 0)) AS QtCancelada FROM EntregasItensped"
                                  " GROUP BY CdPedido, CdItem) E ON E.CdPedido = I.CdPedido AND E.CdItem = I.CdItem");
        // An open item gathers several deliveries and has no single invoice; the empty text keeps
        // NrNotaFiscal in the result because the detail band reads it by name.
        colunas = QStringLiteral("CAST('' AS VARCHAR(15)) AS NrNotaFiscal,"
                                 " ROUND(I.QtProduto * %1, 2) AS VlProdutoLiquido")
                      .arg(liquido);
        // With 100 ordered, 40 and 20 delivered and 10 cancelled, the balance is 100 - 60 - 10 =
        // 30. The same expression is used again in the WHERE, where only balances above zero pass.
        // An item with no delivery counts as 0 delivered and 0 cancelled.
        saldo = QStringLiteral("COALESCE(I.QtProduto, 0) - COALESCE(E.QtEntrega, 0) - COALESCE(E.QtCancelada, 0)");
    } else {
        // Here each delivery is its own row. The outer join still ends up keeping only items with
        // a delivery, since the WHERE asks for a delivered quantity above zero.
        entregas = QStringLiteral(" LEFT JOIN EntregasItensped E ON E.CdPedido = I.CdPedido AND E.CdItem = I.CdItem");
        // The value comes from the delivery's own quantity and unit price, not from the item's: 40
        // delivered at 2.50 give 100.00.
        colunas = QStringLiteral("E.NrNotaFiscal, ROUND(COALESCE(E.QtEntrega, 0) * COALESCE(E.VlUnitario, 0), 2)"
                                 " AS VlProdutoLiquido");
        saldo = QStringLiteral("COALESCE(I.QtProduto, 0) - COALESCE(E.QtEntrega, 0)");
    }
    // All ten pieces go in through one arg call, which replaces the markers in a single pass.
    // Chained calls would also replace any percent marker that a filter text brought in.
    return QStringLiteral(
               "SELECT P.CdPedido, P.NrPedido, P.CdCliente, F.DsFantasia AS DsFornecedor, P.DtEntrega, I.CdItem,"
               " I.CdProduto, I.NrProdutoFornecedor, PR.DsProduto, I.QtProduto, P.DtFechamento, CP.DsCondicao,"
               " I.DsCorVariacao, %1 AS VlUnitarioLiquido, %2, COALESCE(E.QtEntrega, 0) AS QtEntrega,"
               " COALESCE(E.QtCancelada, 0) AS QtCancelada, %3, %4 AS QtSaldo"
               "%5%6%7"
               " WHERE P.CdPedido IS NOT NULL%8 AND %9"
               " ORDER BY P.DtEntrega, P.CdPedido, I.CdItem%10")
        .arg(liquido, ColunaCliente(), colunas, saldo, Juncoes, entregas, Regioes(f), c.E(),
             Tipo == 0 ? saldo + QStringLiteral(" > 0") : QStringLiteral("COALESCE(E.QtEntrega, 0) > 0"),
             Tipo == 0 ? QString() : QStringLiteral(", E.DtEntrega, E.NrNotaFiscal"));
}

// Lays out the bands for both types. Whatever depends on the type, the formats or the row is left
// to closures or to Monta, because none of it is known when the constructor calls this.
void TRelEntregas::MontaBandas()
{
    const int dir = Qt::AlignRight, esq = Qt::AlignLeft;
    // Each column starts one unit after the previous one ends (0 + 16, then 17) and the last ends
    // at 277. Widening one means shifting those to its right.
    const TColuna cPedido{0, 16}, cData{17, 14}, cFornecedor{32, 30}, cCliente{63, 45}, cProduto{109, 60},
        cNota{170, 18}, cQtPedido{189, 16}, cUltima{206, 16}, cPreco{223, 16}, cTotal{240, 18}, cCondicao{259, 18};
    for (auto [c, t, a] : {std::tuple{cPedido, "Pedido", esq}, {cData, "Data", esq}, {cFornecedor, "Fornecedor", esq},
                           {cCliente, "Cliente", esq}, {cProduto, "Produto", esq}, {cNota, "Nota Fiscal", esq},
                           {cQtPedido, "Pedido", dir}, {cUltima, "Saldo", dir}, {cPreco, "Preço", dir},
                           {cTotal, "Vl.Total", dir}, {cCondicao, "Cond.Pagto.", esq}}) {
        TRelRotulo *r = bndColunas->Rotulo(c.X, 0.8, c.L, 4, QString::fromUtf8(t), a);
        r->Fonte.Italico = true;
        // Keeps the heading of the one column whose meaning changes with the type, so that Monta
        // can reword it. The comparison is exact because both sides are the same constant.
        if (c.X == cUltima.X)
            QRUltimaColuna = r;
    }
    auto campo = [this](const char *n) -> TField & { return qEntregas.FieldByName(QLatin1String(n)); };
    // Starts the counters and totals over at page 1, so running the same report a second time does
    // not add to the sums of the first.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1) {
            m_pedidoAnterior.clear();
            m_itemAnterior.clear();
            m_pedidos = 0;
            m_qtPedido = m_qtUltima = m_vlTotal = Moeda();
        }
        return true;
    };
    // A new group opens whenever the order's delivery date changes, which gives one heading per
    // date only because the statement sorts by P.DtEntrega first.
    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("DtEntrega").Value(); }, 6, 0);
    QRData = g->Cabecalho->Rotulo(0, 1, 80, 4.5, QString());
    QRData->Fonte.Negrito = true;
    g->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        QRData->Texto = QStringLiteral("Data Entrega: ") + Data(campo("DtEntrega"));
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Valor = std::move(valor);
        return t;
    };
    // A plain label rather than a value closure: its text depends on the previous row, so the
    // band's AntesImprimir decides it.
    auto *qtPedido = det->Adiciona<TRelRotulo>(cQtPedido.X, 0.3, cQtPedido.L, 4);
    qtPedido->Alinhamento = dir;
    texto(cPedido, esq, [this] { return NumeroPedido(qEntregas); });
    texto(cData, esq, [campo] { return Data(campo("DtFechamento")); });
    texto(cFornecedor, esq, [campo] { return campo("DsFornecedor").AsString(); });
    texto(cCliente, esq, [campo] { return campo("DsCliente").AsString(); });
    // The colour or variation follows the product in brackets, and the brackets are left out when
    // it is blank.
    texto(cProduto, esq, [campo] {
        const QString cor = campo("DsCorVariacao").AsString().trimmed();
        return campo("DsProduto").AsString().trimmed() + (cor.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cor));
    });
    texto(cNota, esq, [campo] { return campo("NrNotaFiscal").AsString(); });
    // The type is looked up while printing, so the same column shows the balance of open items or
    // the quantity of a delivery.
    texto(cUltima, dir, [this, campo] {
        return FormataNumero(m_fmtQtde, campo(m_tipo == 0 ? "QtSaldo" : "QtEntrega").AsMoeda());
    });
    texto(cPreco, dir, [this, campo] { return FormataNumero(m_fmtValor, campo("VlUnitarioLiquido").AsMoeda()); });
    texto(cTotal, dir, [this, campo] { return FormataNumero(m_fmtValor, campo("VlProdutoLiquido").AsMoeda()); });
    texto(cCondicao, esq, [campo] { return campo("DsCondicao").AsString(); });
    // Runs for each row before it prints, and does the counting. Both comparisons must come before
    // the previous keys are replaced below. Orders count correctly because the date used for
    // sorting belongs to the order, which keeps all rows of an order together.
    det->AntesImprimir = [this, campo, qtPedido](TRelBanda &) {
        const QString pedido = campo("CdPedido").AsString();
        // The separator keeps keys apart: order 1 item 23 gives "1|23" and order 12 item 3 gives
        // "12|3".
        const QString item = pedido + u'|' + campo("CdItem").AsString();
        if (pedido != m_pedidoAnterior)
            ++m_pedidos;
        // An item's ordered quantity counts once, however many of its
        // deliveries follow.
        if (item != m_itemAnterior) {
            qtPedido->Texto = FormataNumero(m_fmtQtde, campo("QtProduto").AsMoeda());
            m_qtPedido += campo("QtProduto").AsMoeda();
        } else {
            qtPedido->Texto = QStringLiteral("Idem");
        }
        m_pedidoAnterior = pedido;
        m_itemAnterior = item;
        // The last column and the value add up on every row, unlike the ordered quantity. An item
        // of 100 delivered as 40 and 30 prints 100 and then "Idem", adding 100 to the ordered
        // total and 70 to this one.
        m_qtUltima += campo(m_tipo == 0 ? "QtSaldo" : "QtEntrega").AsMoeda();
        m_vlTotal += campo("VlProdutoLiquido").AsMoeda();
        return true;
    };
    TRelBanda *res = QuickRep1.Resumo(8);
    // The rule spans from the ordered quantity to the right edge of the value column, over the
    // totals below it.
    res->Adiciona<TRelLinha>(cQtPedido.X, 0.5, cTotal.X + cTotal.L - cQtPedido.X, 0);
    QRPedidos = res->Rotulo(cProduto.X, 1.5, cProduto.L, 4, QString());
    QRTotPedido = res->Rotulo(cQtPedido.X, 1.5, cQtPedido.L, 4, QString(), dir);
    QRTotQtde = res->Rotulo(cUltima.X, 1.5, cUltima.L, 4, QString(), dir);
    QRTotValor = res->Rotulo(cTotal.X, 1.5, cTotal.L, 4, QString(), dir);
    for (TRelRotulo *r : {QRPedidos, QRTotPedido, QRTotQtde, QRTotValor})
        r->Fonte.Negrito = true;
    // The texts are filled in only now because the sums are complete only after the last detail
    // row.
    res->AntesImprimir = [this](TRelBanda &) {
        QRPedidos->Texto = QStringLiteral("Pedidos: %1").arg(m_pedidos);
        QRTotPedido->Texto = FormataNumero(m_fmtQtde, m_qtPedido);
        QRTotQtde->Texto = FormataNumero(m_fmtQtde, m_qtUltima);
        QRTotValor->Texto = FormataNumero(m_fmtValor, m_vlTotal);
        return true;
    };
}

// Sets type, formats and headings before opening the query, since the closures read them while
// printing. Returns false when no row matches.
bool TRelEntregas::Monta(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro)
{
    m_tipo = Tipo;
    m_fmtQtde = FormatoQtde();
    m_fmtValor = FormatoValor();
    QRLabel1->Texto = Tipo == 0 ? QStringLiteral("Relatório Entregas Em Aberto") : QStringLiteral("Relatório Entregas Realizadas");
    QRUltimaColuna->Texto = Tipo == 0 ? QStringLiteral("Saldo") : QStringLiteral("Entrega");
    IniciaImpressao(Cabecalho);
    TParametros p;
    const QString sql = Sql(Tipo, Filtro, p);
    Abre(qEntregas, sql, p);
    return !qEntregas.IsEmpty();
}

// The result of Monta is not used: the preview receives the query even when it is empty.
void TRelEntregas::Imprimir(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Tipo, Filtro);
    Visualiza(qEntregas);
}

// ---------------------------------------------------------------------------

TRelComissoesEntregas::TRelComissoesEntregas(bool Resumo, QObject *dono)
    : TRelVendasPadrao(Resumo ? QStringLiteral("TRelResumoComissoesEntregas") : QStringLiteral("TRelComissoesEntregas"),
                       TOrientacaoPapel::Paisagem, dono),
      m_resumo(Resumo)
{
    QRLabel1->Texto = QStringLiteral("Relatório Comissões sobre Entregas");
    MontaBandas();
}

TRelComissoesEntregas::~TRelComissoesEntregas() = default;

// Gives one row per installment of a delivery, or with Resumo sums those rows over the items. The
// delivered quantity repeats on every installment of the same delivery, so the detail band has to
// count it once.
QString TRelComissoesEntregas::Sql(bool Resumo, const TFiltroVendas &f, TParametros &p)
{
    TCondicoes c;
    static const char *datas[] = {"P.DtFechamento", "PE.DtEntrega", "PE.DtVencimento"};
    // InData picks the date the period applies to: 0 the order's closing, 1 the delivery, 2 the
    // due date. Any other value leaves the period out.
    if (f.InData >= 0 && f.InData <= 2)
        c.Adiciona(QStringLiteral("%1 BETWEEN :DtInicial AND :DtFinal").arg(QLatin1String(datas[f.InData])),
                   QStringLiteral("DtInicial"), f.DtInicial);
    FiltrosEntregas(c, f);
    c.Adiciona(QStringLiteral("COALESCE(E.QtEntrega, 0) > 0"));
    p = c.Parametros();
    // The same test as above: the end date is passed only when the statement contains :DtFinal.
    if (f.InData >= 0 && f.InData <= 2)
        p.Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    // With the production unit the firm's groups split by unit.
    const QString fornecedor =
        f.InQuebrarUnidadeProd
            ? QStringLiteral("F.DsFantasia || CASE WHEN COALESCE(U.DsUnidade, '') <> '' THEN '/' || U.DsUnidade"
                             " ELSE '' END")
            : QStringLiteral("F.DsFantasia");
    // Installments are matched to their delivery by order, item, date and invoice together. The
    // inner joins leave out deliveries without installments, while the unit is optional. The
    // firm's name is composed here, so sorting, grouping and the printed heading all use the same
    // text.
    const QString base = QStringLiteral(
                             "SELECT P.CdPedido, P.NrPedido, P.PcComissao, P.CdCliente, %1 AS DsFornecedor, PE.DtEntrega,"
                             " I.QtProduto, PE.VlComissao, PE.DtVencimento, CP.DsCondicao, I.DsCorVariacao, E.NrNotaFiscal,"
                             " COALESCE(E.QtEntrega, 0) AS QtEntrega, COALESCE(PE.VlParcela, 0) AS VlParcela,"
                             " COALESCE(E.QtCancelada, 0) AS QtCancelada, U.DsUnidade, %2, I.CdItem, I.CdProduto,"
                             " I.NrProdutoFornecedor, PR.DsProduto,"
                             " I.VlProduto * (1 - COALESCE(I.PcDesconto, 0) / 100) AS VlUnitarioLiquido"
                             "%3"
                             " JOIN EntregasItensped E ON E.CdPedido = I.CdPedido AND E.CdItem = I.CdItem"
                             " JOIN ParcelasEntrega PE ON PE.CdPedido = E.CdPedido AND PE.CdItem = E.CdItem"
                             "  AND PE.DtEntrega = E.DtEntrega AND PE.NrNotaFiscal = E.NrNotaFiscal"
                             " LEFT JOIN Unidades U ON U.CdUnidade = E.CdUnidade%4"
                             " WHERE P.CdPedido IS NOT NULL%5")
                             .arg(fornecedor, ColunaCliente(), Juncoes, Regioes(f), c.E());
    // When the report breaks by firm, the firm must lead the sort; otherwise the same heading
    // would open again and again.
    const QString quebra = f.InQuebrarRepresentada ? QStringLiteral("DsFornecedor, ") : QString();
    // The wrapping SELECT lets the ORDER BY use the column names of the base. Item comes before
    // due date in the sort, so the installments of one delivered item follow each other, which the
    // "Idem" test relies on.
    if (!Resumo)
        return QStringLiteral("SELECT B.*, B.QtProduto - B.QtEntrega AS QtSaldo FROM (%1) B"
                              " ORDER BY %2DsCliente, CdCliente, CdPedido, DtEntrega, NrNotaFiscal, CdItem, DtVencimento")
            .arg(base, quebra);
    // Items are summed, but each due date stays a row of its own. Two items of 5 and 3 delivered
    // together and due on the same two dates give two rows, each with 8 delivered; the band prints
    // 8, then "Idem", and totals 8. For that the variation is sorted before the due date.
    return QStringLiteral("SELECT CdPedido, NrPedido, PcComissao, CdCliente, DsCliente, DsFornecedor, DtEntrega,"
                          " NrNotaFiscal, DsCondicao, DtVencimento, DsCorVariacao, SUM(QtProduto) AS QtProduto,"
                          " SUM(VlParcela) AS VlParcela, SUM(VlComissao) AS VlComissao, SUM(QtEntrega) AS QtEntrega,"
                          " SUM(QtCancelada) AS QtCancelada, SUM(QtProduto - QtEntrega) AS QtSaldo FROM (%1) B"
                          " GROUP BY CdPedido, NrPedido, PcComissao, CdCliente, DsCliente, DsFornecedor, DtEntrega,"
                          " NrNotaFiscal, DsCondicao, DtVencimento, DsCorVariacao"
                          " ORDER BY %2DsCliente, CdCliente, CdPedido, DtEntrega, NrNotaFiscal, DsCorVariacao,"
                          " DtVencimento")
        .arg(base, quebra);
}

void TRelComissoesEntregas::MontaBandas()
{
    const int dir = Qt::AlignRight, esq = Qt::AlignLeft;
    // Without the product and unit price the columns close up.
    const double q = m_resumo ? 68 : 125, d = m_resumo ? 76 : 0;
    // In the summary the quantity moves to 68, where the product would be, and the later columns
    // move 76 to the left: the payment condition goes from 163 to 87. The product and unit price
    // positions are used only by the detailed report.
    const TColuna cCliente{0, 50}, cPedido{51, 16}, cProduto{68, 56}, cQtde{q, 16}, cUnitario{142, 18},
        cCondicao{163 - d, 24}, cEntrega{188 - d, 14}, cVencto{203 - d, 14}, cParcela{218 - d, 18},
        cNota{237 - d, 18}, cPc{256 - d, 8}, cComissao{265 - d, 14};
    QList<std::tuple<TColuna, const char *, int>> titulos = {
        {cCliente, "Cliente", esq}, {cPedido, "Pedido", esq},   {cQtde, "Qtde.", dir},   {cCondicao, "Cond.Pagto.", esq},
        {cEntrega, "Entrega", esq}, {cVencto, "Vencto.", esq},  {cParcela, "Parcela", dir}, {cNota, "Nota Fiscal", esq},
        {cPc, "%", dir},            {cComissao, "Comissão", dir}};
    // Appended at the end of the list without harm, since each heading is placed by its X and not
    // by its order.
    if (!m_resumo)
        titulos << std::tuple{cProduto, "Produto", esq} << std::tuple{cUnitario, "Unitário", dir};
    for (const auto &[c, t, a] : titulos)
        bndColunas->Rotulo(c.X, 0.8, c.L, 4, QString::fromUtf8(t), a)->Fonte.Italico = true;

    auto campo = [this](const char *n) -> TField & { return qComissoes.FieldByName(QLatin1String(n)); };
    // Clears the previous keys, the set of orders seen and both levels of totals at page 1, so a
    // repeated run starts from zero.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1) {
            m_entregaAnterior.clear();
            m_pedidoAnterior.clear();
            m_pedidosForn = 0;
            m_pedidosVistos.clear();
            for (int i = 0; i < 3; ++i)
                m_forn[i] = m_geral[i] = Moeda();
        }
        return true;
    };
    // The group always exists because the break option is not yet known here. Without the break
    // its key is constant, so all rows form one group, and its header and footer decline to print.
    TRelGrupo *g = QuickRep1.AdicionaGrupo([this, campo] { return m_quebra ? campo("DsFornecedor").Value() : QVariant(); },
                                           6, 7);
    QRFornecedor = g->Cabecalho->Rotulo(0, 1, 150, 4.5, QString());
    QRFornecedor->Fonte.Negrito = true;
    g->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        if (!m_quebra)
            return false;
        QRFornecedor->Texto = QStringLiteral("Representada: ") + campo("DsFornecedor").AsString();
        // Each firm counts its own orders.
        m_pedidoAnterior.clear();
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Valor = std::move(valor);
    };
    texto(cCliente, esq, [campo] { return campo("DsCliente").AsString(); });
    texto(cPedido, esq, [this] { return NumeroPedido(qComissoes); });
    if (!m_resumo) {
        texto(cProduto, esq, [campo] {
            const QString cor = campo("DsCorVariacao").AsString().trimmed();
            return campo("DsProduto").AsString().trimmed() +
                   (cor.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cor));
        });
        texto(cUnitario, dir, [this, campo] { return FormataNumero(m_fmtValor, campo("VlUnitarioLiquido").AsMoeda()); });
    }
    // Reads the flag that the band's AntesImprimir sets for the current row.
    texto(cQtde, dir, [this, campo] {
        return m_novaEntrega ? FormataNumero(m_fmtQtde, campo("QtEntrega").AsMoeda()) : QStringLiteral("Idem");
    });
    texto(cCondicao, esq, [campo] { return campo("DsCondicao").AsString(); });
    texto(cEntrega, esq, [campo] { return Data(campo("DtEntrega")); });
    texto(cVencto, esq, [campo] { return Data(campo("DtVencimento")); });
    texto(cParcela, dir, [this, campo] { return FormataNumero(m_fmtValor, campo("VlParcela").AsMoeda()); });
    texto(cNota, esq, [campo] { return campo("NrNotaFiscal").AsString(); });
    texto(cPc, dir, [campo] { return FormataNumero(QStringLiteral("#,##0.00"), campo("PcComissao").AsMoeda()); });
    texto(cComissao, dir, [campo] { return FormataNumero(QStringLiteral("#,##0.00"), campo("VlComissao").AsMoeda()); });
    det->AntesImprimir = [this, campo](TRelBanda &) {
        const QString pedido = campo("CdPedido").AsString();
        // The key that identifies a delivery. Installments of the same delivery share it and
        // differ only in due date and amounts.
        QString entrega = pedido + u'|' + campo("DtEntrega").AsString() + u'|' + campo("NrNotaFiscal").AsString();
        // The summary sums each variation apart: its quantity is its own.
        entrega += u'|' + (m_resumo ? campo("DsCorVariacao").AsString() : campo("CdItem").AsString());
        // A delivery's further installments print "Idem" and its quantity
        // counts once.
        m_novaEntrega = entrega != m_entregaAnterior;
        m_entregaAnterior = entrega;
        if (pedido != m_pedidoAnterior)
            ++m_pedidosForn;
        // The grand total counts an order once, whatever groups it spans.
        m_pedidosVistos.insert(pedido);
        // The group header clears this key, so an order delivered by two units counts once under
        // each of their headings, while the set above still holds it once for the grand total.
        m_pedidoAnterior = pedido;
        // Quantity, installment and commission, in the order of the total arrays. A delivery of 10
        // paid in two installments of 50 adds 10 and 0 to the quantity, but 50 twice to the
        // installments.
        const Moeda v[3] = {m_novaEntrega ? campo("QtEntrega").AsMoeda() : Moeda(), campo("VlParcela").AsMoeda(),
                            campo("VlComissao").AsMoeda()};
        for (int i = 0; i < 3; ++i) {
            m_forn[i] += v[i];
            m_geral[i] += v[i];
        }
        return true;
    };

    // Builds the same totals line for the firm's footer and for the summary, writing the new
    // labels into the members passed by reference. It may capture local variables by reference
    // because it is called only within this method; closures stored in the bands capture by copy.
    auto totais = [&](TRelBanda *b, TRelRotulo *&pedidos, TRelRotulo *&qt, TRelRotulo *&parc, TRelRotulo *&com) {
        b->Adiciona<TRelLinha>(cQtde.X, 0.5, cComissao.X + cComissao.L - cQtde.X, 0);
        pedidos = b->Rotulo(cCliente.X, 1.5, cCliente.L, 4, QString());
        qt = b->Rotulo(cQtde.X, 1.5, cQtde.L, 4, QString(), dir);
        parc = b->Rotulo(cParcela.X, 1.5, cParcela.L, 4, QString(), dir);
        // Starts 6 further left and is 6 wider, which gives a larger sum more room while its right
        // edge stays aligned with the commissions above.
        com = b->Rotulo(cComissao.X - 6, 1.5, cComissao.L + 6, 4, QString(), dir);
        for (TRelRotulo *r : {pedidos, qt, parc, com})
            r->Fonte.Negrito = true;
    };
    // The grand total's count names itself: under a firm's total it would
    // otherwise read the same.
    auto escreve = [this](const QString &rotulo, int pedidos, const Moeda *s, TRelRotulo *p, TRelRotulo *q, TRelRotulo *pa,
                          TRelRotulo *c) {
        p->Texto = rotulo + QString::number(pedidos);
        q->Texto = FormataNumero(m_fmtValor, s[0]);
        pa->Texto = FormataNumero(m_fmtValor, s[1]);
        c->Texto = FormataNumero(m_fmtValor, s[2]);
    };
    totais(g->Rodape.get(), QRFornPedidos, QRFornQtde, QRFornParcela, QRFornComissao);
    // The firm's line prints only when the report breaks by firm. The grand total below prints in
    // either case and keeps its own sums.
    g->Rodape->AntesImprimir = [this, escreve](TRelBanda &) {
        if (!m_quebra)
            return false;
        escreve(QStringLiteral("Pedidos: "), m_pedidosForn, m_forn, QRFornPedidos, QRFornQtde, QRFornParcela, QRFornComissao);
        return true;
    };
    // The firm's sums are cleared only after the footer has printed them, so the next firm starts
    // from zero.
    g->Rodape->DepoisImprimir = [this](TRelBanda &) {
        m_pedidosForn = 0;
        for (Moeda &m : m_forn)
            m = Moeda();
    };
    TRelBanda *res = QuickRep1.Resumo(7);
    totais(res, QRPedidos, QRQtde, QRParcela, QRComissao);
    res->AntesImprimir = [this, escreve](TRelBanda &) {
        escreve(QStringLiteral("Total Geral - Pedidos: "), int(m_pedidosVistos.size()), m_geral, QRPedidos, QRQtde, QRParcela, QRComissao);
        return true;
    };
}

// The break flag comes from the same filter field that Sql sorts by, which keeps the grouping and
// the row order in agreement. Returns false when there is no row.
bool TRelComissoesEntregas::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    m_quebra = Filtro.InQuebrarRepresentada;
    m_fmtQtde = FormatoQtde();
    m_fmtValor = FormatoValor();
    IniciaImpressao(Cabecalho);
    TParametros p;
    const QString sql = Sql(m_resumo, Filtro, p);
    Abre(qComissoes, sql, p);
    return !qComissoes.IsEmpty();
}

// As with the deliveries, the preview is called whether or not rows were found.
void TRelComissoesEntregas::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qComissoes);
}

// Each callback keeps its own copy of kind, since it runs long after the loop ends, and creates
// the report on its stack, so the report is gone once Imprimir returns. Kind 15 prints open items
// and 16 deliveries made; 17 prints the detailed commissions and 20 the summary.
void RegistraRelatoriosEntregas()
{
    for (int kind : {15, 16})
        RegistraRelatorioVendas(kind, [kind](const QStringList &cabecalho, const TFiltroVendas &filtro) {
            TRelEntregas rel;
            rel.Imprimir(cabecalho, kind == 15 ? 0 : 1, filtro);
        });
    for (int kind : {17, 20})
        RegistraRelatorioVendas(kind, [kind](const QStringList &cabecalho, const TFiltroVendas &filtro) {
            TRelComissoesEntregas rel(kind == 20);
            rel.Imprimir(cabecalho, filtro);
        });
}
