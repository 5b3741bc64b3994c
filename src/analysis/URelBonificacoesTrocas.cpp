/*
 * Lists the order items marked as bonus or exchange, grouped by the item's own mark, with totals
 * for each group and for the whole report. Sql turns the filter into a statement and its
 * parameters, Monta opens it, and Imprimir shows the result. MontaBandas runs once, in the
 * constructor, and leaves callbacks on the bands that read the current row at printing time. Those
 * callbacks share the four running totals, so they depend on the order of printing: page header,
 * group header, details, group footer, summary.
 */
#include "URelBonificacoesTrocas.h"

#include "Formatos.h"
#include "USelPedidos.h"

namespace {
const QString Formato = QStringLiteral("#,##0.00");

// Left edge and width of a column. Headings, details and totals all take them from the constants
// below, which keeps them aligned: the product runs from 101 to 156 and the quantity starts at
// 157.
struct TColuna {
    double X, L;
};
const TColuna cPedido{0, 14}, cData{15, 14}, cCliente{30, 70}, cProduto{101, 55}, cQtde{157, 16}, cValor{174, 20};
} // namespace

TRelBonificacoesTrocas::TRelBonificacoesTrocas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelBonificacoesTrocas"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Bonificações/Trocas");
    MontaBandas();
}

TRelBonificacoesTrocas::~TRelBonificacoesTrocas() = default;

QString TRelBonificacoesTrocas::Sql(const TFiltroVendas &f, TParametros &p)
{
    TCondicoes c;
    // 0 keeps the orders of status 1 and 1 those of status 2; with other values there is no
    // condition on the status.
    if (f.InPedidos == 0)
        c.Adiciona(QStringLiteral("P.InStatus = 1"));
    else if (f.InPedidos == 1)
        c.Adiciona(QStringLiteral("P.InStatus = 2"));
    // The city table is joined only when the region list holds at least one number; otherwise the
    // %1 of the statement is left empty.
    const bool regioes = !ListaInteiros(f.ListaRegioes).isEmpty();
    // Always the closing date, whatever basis the filter shows.
    c.Periodo(QStringLiteral("P.DtFechamento"), f.DtInicial, f.DtFinal);
    c.FiltrosLinha(f);
    // The order or the item is marked.
    c.Adiciona(QStringLiteral("COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) > 0"));
    // Taken after the last condition has been added, so that the parameters match the text c.E()
    // puts into the statement.
    p = c.Parametros();
    // Lines of one order with the same product and mark are summed into one row: 3 at 10,00 and 2
    // at 10,00 give quantity 5 and value 50,00. Sorting by the mark first is what the report's
    // group relies on, since rows of one type must be adjacent to share a header and a total.
    return QStringLiteral(
               "SELECT COALESCE(I.InBonificacao, 0) AS InBonificacao, P.CdPedido, P.DtFechamento, P.InStatus,"
               " P.CdCliente, C.DsCliente, C.DsFantasia, I.CdProduto, PR.DsProduto,"
               " SUM(I.QtProduto) AS QtProduto, SUM(I.QtProduto * I.VlProduto) AS VlProduto"
               " FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
               " JOIN Represen R ON R.CdRepresentante = P.CdRepresentante"
               " JOIN Produtos PR ON PR.CdProduto = I.CdProduto JOIN Clientes C ON C.CdCliente = P.CdCliente %1"
               "WHERE TRUE%2"
               " GROUP BY COALESCE(I.InBonificacao, 0), P.CdPedido, P.CdCliente, C.DsCliente, C.DsFantasia,"
               " P.DtFechamento, P.InStatus, I.CdProduto, PR.DsProduto"
               " ORDER BY 1, P.DtFechamento, P.CdPedido, I.CdProduto")
        .arg(regioes ? QStringLiteral("JOIN Cidades CI ON CI.CdCidade = C.CdCidade ") : QString(), c.E());
}

void TRelBonificacoesTrocas::MontaBandas()
{
    const int dir = Qt::AlignRight;
    const double largura = QuickRep1.LarguraUtil();
    for (auto [c, t, a] : {std::tuple{cPedido, "Pedido", int(Qt::AlignLeft)}, {cData, "Data", int(Qt::AlignLeft)},
                           {cCliente, "Cliente", int(Qt::AlignLeft)}, {cProduto, "Produto", int(Qt::AlignLeft)},
                           {cQtde, "Qtde.", dir}, {cValor, "Vl.Total", dir}})
        bndColunas->Rotulo(c.X, 0.8, c.L, 4, QString::fromUtf8(t), a)->Fonte.Italico = true;
    // Every rendering sums from zero.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1)
            m_qtTipo = m_vlTipo = m_qtTotal = m_vlTotal = Moeda();
        return true;
    };
    // Holds only `this`, so the callbacks can keep copies of it after MontaBandas ends; each call
    // reads the row being printed.
    auto campo = [this](const char *n) { return qVendas.FieldByName(QLatin1String(n)); };

    // A new group starts when the item's mark changes from one row to the next.
    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("InBonificacao").Value(); }, 7, 7);
    QRTipo = g->Cabecalho->Rotulo(0, 1, 70, 5, QStringLiteral("Bonificação/Troca:"));
    QRTipo->Fonte.Negrito = true;
    g->Cabecalho->Adiciona<TRelMoldura>(0, 0.5, 72, 6);
    g->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        // An item without a mark, listed because its order has one, comes as type 0. Neither
        // branch applies to it, so the title keeps the text it had.
        const int tipo = campo("InBonificacao").AsInteger();
        if (tipo == 1)
            QRTipo->Texto = QStringLiteral("Tipo: BONIFICAÇÕES");
        else if (tipo == 2)
            QRTipo->Texto = QStringLiteral("Tipo: TROCAS");
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Valor = std::move(valor);
    };
    texto(cPedido, Qt::AlignLeft, [campo] { return campo("CdPedido").AsString(); });
    texto(cData, Qt::AlignLeft, [campo] {
        const QDateTime d = campo("DtFechamento").AsDateTime();
        return d.isValid() ? FormataDataHora(QStringLiteral("dd/mm/yy"), d) : QString();
    });
    texto(cCliente, Qt::AlignLeft, [campo] {
        return QStringLiteral("%1 (%2) [%3]")
            .arg(campo("DsCliente").AsString().trimmed(), campo("DsFantasia").AsString().trimmed(),
                 campo("CdCliente").AsString());
    });
    texto(cProduto, Qt::AlignLeft, [campo] {
        return QStringLiteral("%1 [%2]").arg(campo("DsProduto").AsString().trimmed(), campo("CdProduto").AsString());
    });
    texto(cQtde, dir, [campo] { return FormataNumero(Formato, campo("QtProduto").AsMoeda()); });
    texto(cValor, dir, [campo] { return FormataNumero(Formato, campo("VlProduto").AsMoeda()); });
    // Each detail adds its row to both pairs of totals just before it prints; the group footer
    // clears only the first pair.
    det->AntesImprimir = [this, campo](TRelBanda &) {
        const Moeda qt = campo("QtProduto").AsMoeda(), vl = campo("VlProduto").AsMoeda();
        m_qtTipo += qt;
        m_vlTipo += vl;
        m_qtTotal += qt;
        m_vlTotal += vl;
        return true;
    };

    // The label pointers are passed by reference, so the members named in the call receive the new
    // labels and the footer callbacks can fill them in later.
    auto totais = [&](TRelBanda *b, const QString &titulo, TRelRotulo *&qt, TRelRotulo *&vl) {
        b->Rotulo(cProduto.X, 1, cProduto.L, 4, titulo, dir)->Fonte.Negrito = true;
        qt = b->Rotulo(cQtde.X, 1, cQtde.L, 4, QString(), dir);
        vl = b->Rotulo(cValor.X, 1, cValor.L, 4, QString(), dir);
        qt->Fonte.Negrito = vl->Fonte.Negrito = true;
        b->Adiciona<TRelLinha>(cQtde.X, 5.5, largura - cQtde.X, 0);
    };
    totais(g->Rodape.get(), QStringLiteral("Total:"), QRTotalQtde, QRTotalValor);
    // Writes the group's totals and then zeroes them for the next group. With groups of 50,00 and
    // 30,00 the footers show just those values, while the general total reaches 80,00.
    g->Rodape->AntesImprimir = [this](TRelBanda &) {
        QRTotalQtde->Texto = FormataNumero(Formato, m_qtTipo);
        QRTotalValor->Texto = FormataNumero(Formato, m_vlTipo);
        m_qtTipo = m_vlTipo = Moeda();
        return true;
    };
    TRelBanda *res = QuickRep1.Resumo(7);
    totais(res, QStringLiteral("Total Geral:"), QRTotalQtde2, QRTotalValor2);
    res->AntesImprimir = [this](TRelBanda &) {
        QRTotalQtde2->Texto = FormataNumero(Formato, m_qtTotal);
        QRTotalValor2->Texto = FormataNumero(Formato, m_vlTotal);
        return true;
    };
}

bool TRelBonificacoesTrocas::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    // Puts back the neutral title, because a group of type 0 sets none and would otherwise show
    // what an earlier run left there.
    QRTipo->Texto = QStringLiteral("Bonificação/Troca:");
    TParametros p;
    // Sql fills `p` as it builds the text, so it has to run before the query is opened with both.
    const QString sql = Sql(Filtro, p);
    AbreAgregado(qVendas, sql, p);
    return !qVendas.IsEmpty();
}

void TRelBonificacoesTrocas::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}

void RegistraRelatorioBonificacoes()
{
    // Registered under kind 8 of the order filter; each printing builds its own report, so no
    // totals or title carry over from the last one.
    RegistraRelatorioVendas(8, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
        TRelBonificacoesTrocas rel;
        rel.Imprimir(cabecalho, filtro);
    });
}
