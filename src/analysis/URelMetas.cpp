/*
 * Compares the sales of a goal's period with the goal set for each of its items and prints the
 * share reached. Monta reads the goal's items, turns them into one statement that sums the sales
 * of all items in a single pass, and opens it; the bands then print a line per item and a total
 * per goal. Meta and Venda choose between quantity and value by the same test, so the two figures
 * of a line are always of the same kind. The totals are members that the detail band fills and the
 * group footer prints and clears.
 */
#include "URelMetas.h"

#include "Formatos.h"
#include "data/Sql.h"
#include "data/Transacao.h"

namespace {
// One format serves both kinds of goal, as the same column may hold a quantity or a value.
const QString Formato = QStringLiteral("#,##0.00");

// Left edge and width of a column, shared by its heading, its text and its total.
struct TColuna {
    double X, L;
};
const TColuna cItem{0, 12}, cRepresentada{13, 45}, cVendedor{59, 38}, cCliente{98, 50}, cGrupo{149, 30},
    cProduto{180, 40}, cMeta{221, 20}, cVendas{242, 20}, cPc{263, 14};

// The net value of an item line: its first discount, then the order's first five.
QString ValorLiquido()
{
    // The discounts compound instead of adding up: 10 units at 100 with 10% on the item give 900,
    // and order discounts of 10% and 5% then give 810 and 769.50. A missing discount counts as 0
    // and leaves the value as it is. Nothing is rounded here; the caller rounds the sum.
    QString e = QStringLiteral("(I.QtProduto * I.VlProduto - I.QtProduto * I.VlProduto * COALESCE(I.PcDesconto, 0) / 100)");
    for (const char *c : {"P.PcDesconto", "P.PcDesconto2", "P.PcDesconto3", "P.PcDesconto4", "P.PcDesconto5"})
        e += QStringLiteral(" * (1 - COALESCE(%1, 0) / 100)").arg(QLatin1String(c));
    return e;
}
} // namespace

TRelMetas::TRelMetas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelMetas"), TOrientacaoPapel::Paisagem, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Metas");
    // The headings are printed inside the goal's group header instead, so this band is hidden and
    // its height given back to the page.
    bndColunas->Visivel = false;
    bndColunas->Altura = 0;
    MontaBandas();
}

TRelMetas::~TRelMetas() = default;

// Reads the codes that restrict each item. A missing code becomes 0, which Sql takes as no
// restriction. The values are read by position, so the order of the SELECT columns must not change
// on its own.
QList<TRelMetas::TItem> TRelMetas::Itens(int CdMeta, TConexao *conexao)
{
    QList<TItem> itens;
    QSqlQuery q = Executa(QStringLiteral("SELECT CdItem, COALESCE(CdFornecedor, 0), COALESCE(CdRepresentante, 0),"
                                         " COALESCE(CdGrupoProduto, 0), COALESCE(CdCliente, 0), COALESCE(CdProduto, 0)"
                                         " FROM Metas WHERE CdMeta = :CdMeta ORDER BY CdItem"),
                          {{QStringLiteral("CdMeta"), CdMeta}}, conexao);
    while (q.next())
        itens.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                      q.value(5).toInt()});
    return itens;
}

// Builds the report's statement for the given items. Their codes are integers written straight
// into the text, so :CdMeta is the only parameter the caller has to supply.
QString TRelMetas::Sql(const QList<TItem> &itens)
{
    // An item's code narrows the sales only when it is set; the period runs
    // to the end of the goal's last day. The period's order lines are read
    // once, each line summed into every item it matches (a read per item
    // cost a pass over the whole period each); the codes are the items'
    // own, read just before in the same transaction.
    QStringList chaves, quantidades, valores;
    // The three lists grow together, one entry per item, because unnest later pairs them by
    // position. Skipping an entry in one list would give an item the sales of another.
    for (const TItem &m : itens) {
        QStringList e;
        for (const auto &[coluna, codigo] : {std::pair{"P.CdFornecedor", m.CdFornecedor},
                                             {"P.CdRepresentante", m.CdRepresentante}, {"P.CdCliente", m.CdCliente},
                                             {"PR.CdGrupoProduto", m.CdGrupoProduto}, {"I.CdProduto", m.CdProduto}})
            if (codigo > 0)
                e << QStringLiteral("%1 = %2").arg(QLatin1String(coluna)).arg(codigo);
        // An item with firm 5 and product 8 gets both conditions joined by AND; an item without
        // any code gets TRUE and sums every line of the period. One order line may count towards
        // several items.
        const QString filtro = QStringLiteral(" FILTER (WHERE %1)").arg(e.isEmpty() ? QStringLiteral("TRUE") : e.join(QStringLiteral(" AND ")));
        chaves << QString::number(m.CdItem);
        quantidades << QStringLiteral("SUM(I.QtProduto)") + filtro;
        // The filter has to stand right after SUM, inside the ROUND, as it belongs to the
        // aggregate. Rounding once after the sum avoids adding up the rounding of each line.
        valores << QStringLiteral("ROUND(SUM(%1)%2, 4)").arg(ValorLiquido(), filtro);
    }
    // The sums yield a single row that unnest spreads into one row per item. Without items the
    // arrays would be empty and without a type, which PostgreSQL rejects, so a typed row of NULLs
    // takes their place; its NULL code joins to nothing.
    const QString vendas =
        itens.isEmpty()
            ? QStringLiteral("SELECT CAST(NULL AS INTEGER) AS CdItem, CAST(NULL AS NUMERIC) AS QtVenda, CAST(NULL AS NUMERIC) AS VlVenda")
            : QStringLiteral(
                  "SELECT unnest(ARRAY[%1]) AS CdItem, unnest(ARRAY[%2]) AS QtVenda, unnest(ARRAY[%3]) AS VlVenda"
                  " FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
                  " WHERE P.DtFechamento >= (SELECT HP.DtInicio FROM MetasHeader HP WHERE HP.CdMeta = :CdMeta)"
                  " AND P.DtFechamento < (SELECT CAST(HP.DtFim AS date) + 1 FROM MetasHeader HP WHERE HP.CdMeta = :CdMeta)"
                  " AND P.InStatus = 1 AND COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) = 0")
                  .arg(chaves.join(QStringLiteral(", ")), quantidades.join(QStringLiteral(", ")),
                       valores.join(QStringLiteral(", ")));
    // Starts from the goal's items and joins the sales from outside, so an item that sold nothing
    // still prints, with 0. A restriction that is not set shows "-" in place of a name.
    return QStringLiteral(
               "SELECT H.CdMeta, H.DtInicio, H.DtFim, H.DsMeta, M.CdItem, M.CdFornecedor, M.CdRepresentante,"
               " M.CdGrupoProduto, M.CdCliente, M.CdProduto, M.QtProduto, M.VlProduto,"
               " CASE WHEN COALESCE(M.CdFornecedor, 0) <= 0 THEN '-' ELSE F.DsFornecedor END AS DsFornecedor,"
               " CASE WHEN COALESCE(M.CdRepresentante, 0) <= 0 THEN '-' ELSE R.DsRepresentante END AS DsRepresentante,"
               " CASE WHEN COALESCE(M.CdGrupoProduto, 0) <= 0 THEN '-' ELSE G.DsGrupoProduto END AS DsGrupoProduto,"
               " CASE WHEN COALESCE(M.CdProduto, 0) <= 0 THEN '-' ELSE PD.DsProduto END AS DsProduto,"
               " CASE WHEN COALESCE(M.CdCliente, 0) <= 0 THEN '-' ELSE C.DsCliente END AS DsCliente,"
               " COALESCE(S.QtVenda, 0) AS QtVenda, COALESCE(S.VlVenda, 0) AS VlVenda"
               " FROM MetasHeader H JOIN Metas M ON M.CdMeta = H.CdMeta"
               " LEFT JOIN Fornecedores F ON F.CdFornecedor = M.CdFornecedor"
               " LEFT JOIN Represen R ON R.CdRepresentante = M.CdRepresentante"
               " LEFT JOIN GruposProduto G ON G.CdGrupoProduto = M.CdGrupoProduto"
               " LEFT JOIN Produtos PD ON PD.CdProduto = M.CdProduto"
               " LEFT JOIN Clientes C ON C.CdCliente = M.CdCliente"
               " LEFT JOIN (%1) S ON S.CdItem = M.CdItem"
               " WHERE H.CdMeta = :CdMeta ORDER BY H.CdMeta, M.CdItem")
        .arg(vendas);
}

// A goal of zero or less has no share, which also avoids a division by zero; callers print a
// blank. Sales of 750 against a goal of 1000 give 750 * 100 / 1000 = 75.
std::optional<Moeda> TRelMetas::Percentual(const Moeda &vendas, const Moeda &meta)
{
    if (meta <= Moeda())
        return std::nullopt;
    return vendas * Moeda(100) / meta;
}

// A quantity above zero makes this a quantity goal, even when a value is set too; otherwise the
// value is the goal.
Moeda TRelMetas::Meta()
{
    const Moeda qt = qMetas.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
    return qt > Moeda() ? qt : qMetas.FieldByName(QStringLiteral("VlProduto")).AsMoeda();
}

// Must test the same field as Meta, or a quantity sold would be compared with a value goal.
Moeda TRelMetas::Venda()
{
    return qMetas.FieldByName(QStringLiteral("QtProduto")).AsMoeda() > Moeda()
               ? qMetas.FieldByName(QStringLiteral("QtVenda")).AsMoeda()
               : qMetas.FieldByName(QStringLiteral("VlVenda")).AsMoeda();
}

void TRelMetas::MontaBandas()
{
    const int dir = Qt::AlignRight;
    const double largura = QuickRep1.LarguraUtil();
    auto campo = [this](const char *n) { return qMetas.FieldByName(QLatin1String(n)); };
    // Clears the totals at page 1, so a second run does not continue from the first.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1)
            TotalMeta = TotalVenda = Moeda();
        return true;
    };

    // The header is 14 high to hold the framed title, the column headings at 8 and the rule at
    // 12.8.
    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("CdMeta").Value(); }, 14, 9);
    g->Cabecalho->Adiciona<TRelMoldura>(0, 0.5, largura, 6);
    QRMeta = g->Cabecalho->Rotulo(2, 1.3, largura / 2, 4.5, QString());
    QRPeriodo = g->Cabecalho->Rotulo(largura / 2, 1.3, largura / 2 - 2, 4.5, QString(), dir);
    QRMeta->Fonte.Negrito = QRPeriodo->Fonte.Negrito = true;
    for (auto [c, t, a] : {std::tuple{cItem, "Item", int(Qt::AlignLeft)}, {cRepresentada, "Representada", int(Qt::AlignLeft)},
                           {cVendedor, "Vendedor", int(Qt::AlignLeft)}, {cCliente, "Cliente", int(Qt::AlignLeft)},
                           {cGrupo, "Grupo Produtos", int(Qt::AlignLeft)}, {cProduto, "Produto", int(Qt::AlignLeft)},
                           {cMeta, "Meta", dir}, {cVendas, "Vendas", dir}, {cPc, "%", dir}})
        g->Cabecalho->Rotulo(c.X, 8, c.L, 4, QString::fromUtf8(t), a)->Fonte.Italico = true;
    g->Cabecalho->Adiciona<TRelLinha>(0, 12.8, largura, 0);
    g->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        QRMeta->Texto = QStringLiteral("Meta: %1 [%2]").arg(campo("DsMeta").AsString().trimmed(), campo("CdMeta").AsString());
        QRPeriodo->Texto = QStringLiteral("Período: %1 até %2")
                               .arg(FormataDataHora(QStringLiteral("dd/mm/yyyy"), campo("DtInicio").AsDateTime()),
                                    FormataDataHora(QStringLiteral("dd/mm/yyyy"), campo("DtFim").AsDateTime()));
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Valor = std::move(valor);
    };
    texto(cItem, Qt::AlignLeft, [campo] { return campo("CdItem").AsString(); });
    texto(cRepresentada, Qt::AlignLeft, [campo] { return campo("DsFornecedor").AsString().trimmed(); });
    texto(cVendedor, Qt::AlignLeft, [campo] { return campo("DsRepresentante").AsString().trimmed(); });
    texto(cCliente, Qt::AlignLeft, [campo] { return campo("DsCliente").AsString().trimmed(); });
    texto(cGrupo, Qt::AlignLeft, [campo] { return campo("DsGrupoProduto").AsString().trimmed(); });
    texto(cProduto, Qt::AlignLeft, [campo] { return campo("DsProduto").AsString().trimmed(); });
    texto(cMeta, dir, [this] { return FormataNumero(Formato, Meta()); });
    texto(cVendas, dir, [this] { return FormataNumero(Formato, Venda()); });
    // Worked out from the same two figures the line prints; without a goal the column stays blank.
    texto(cPc, dir, [this] {
        const auto pc = Percentual(Venda(), Meta());
        return pc ? FormataNumero(Formato, *pc) + QStringLiteral(" %") : QString();
    });
    // Adds up exactly what the line shows, for the footer of the goal.
    det->AntesImprimir = [this](TRelBanda &) {
        TotalMeta += Meta();
        TotalVenda += Venda();
        return true;
    };

    TRelBanda *rod = g->Rodape.get();
    rod->Adiciona<TRelLinha>(cMeta.X, 0.5, largura - cMeta.X, 0);
    rod->Rotulo(cProduto.X, 1.5, cProduto.L, 4, QStringLiteral("Total:"), dir)->Fonte.Negrito = true;
    QRTotalMeta = rod->Rotulo(cMeta.X, 1.5, cMeta.L, 4, QString(), dir);
    QRTotalVenda = rod->Rotulo(cVendas.X, 1.5, cVendas.L, 4, QString(), dir);
    QRTotalPc = rod->Rotulo(cPc.X, 1.5, cPc.L, 4, QString(), dir);
    QRTotalMeta->Fonte.Negrito = QRTotalVenda->Fonte.Negrito = QRTotalPc->Fonte.Negrito = true;
    rod->AntesImprimir = [this](TRelBanda &) {
        QRTotalMeta->Texto = FormataNumero(Formato, TotalMeta);
        QRTotalVenda->Texto = FormataNumero(Formato, TotalVenda);
        // The share of the total comes from the sums, not from an average of the lines: 50 of 100
        // and 300 of 300 give 350 of 400, that is 87.5, not 75.
        const auto pc = Percentual(TotalVenda, TotalMeta);
        QRTotalPc->Texto = pc ? FormataNumero(Formato, *pc) + QStringLiteral(" %") : QString();
        // Cleared once the texts are set, so another group would start from zero.
        TotalMeta = TotalVenda = Moeda();
        return true;
    };
}

// Opens the report's query for one goal and returns false when the goal does not exist or has no
// items.
bool TRelMetas::Monta(int CdMeta)
{
    IniciaImpressao({QStringLiteral("Meta: ") + QString::number(CdMeta)});
    // The items and their sales from one snapshot; a goal of a year reads a
    // year of order lines: without compiling its expressions to machine
    // code, as the other sales sums.
    TTransacao t(Conexao);
    // Has to be the first statement of the transaction, as PostgreSQL refuses to change the
    // isolation level after a query has run. With it, the items read by Itens and the sales read
    // afterwards see the same data.
    Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), {}, Conexao);
    Executa(QLatin1String(SqlSemJit), {}, Conexao);
    Abre(qMetas, Sql(Itens(CdMeta, Conexao)), TParametros{{QStringLiteral("CdMeta"), CdMeta}});
    t.Confirma();
    return !qMetas.IsEmpty();
}

// The preview is called even when Monta finds no row.
void TRelMetas::Imprimir(int CdMeta)
{
    Monta(CdMeta);
    Visualiza(qMetas);
}
