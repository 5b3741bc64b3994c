/*
 * Prints the item lines of orders or proposals grouped by agent, client and order, working out
 * discounts, net value and commission here rather than in the statement. Monta resets the state of
 * the last print, opens the query set up by PreparaConsulta and binds its columns. Prepara then
 * lays out the pages, alone or shared among several reports cut at agents' boundaries. For each
 * row the detail band runs Calcula and Soma, and the footers print and clear the sums of their own
 * level. The agent's footer also feeds the final summary. Groups and cuts both rely on the rows
 * coming in the order of Ordem.
 */
#include "URelVendas.h"

#include "Formatos.h"
#include "URelVendasSql.h"
#include "URotinas.h"
#include "params/UDamParametros.h"

#include <QThread>

#include <algorithm>
#include <memory>

namespace {
const Moeda Cem(100);

// Grid of the landscape page, in mm: x, width.
struct TColuna {
    double X, L;
};
// Each column starts 1 mm after the one before ends: 15 + 16 = 31, so the next is at 32. The last
// ends at 271. The footers place their figures on these same columns.
const TColuna cData{0, 14}, cProduto{15, 16}, cDescricao{32, 78}, cQtde{111, 20}, cUnitario{132, 20},
    cTotal{153, 22}, cDescontos{176, 29}, cLiquido{206, 24}, cPcCom{231, 14}, cVlCom{246, 25};

QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }
QString FormatoQuantidade() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }
} // namespace

// SET LOCAL lasts until the transaction ends, so it acts only when run in the same transaction as
// the query.
const char *const TRelVendas::AjusteConsulta = "SET LOCAL max_parallel_workers_per_gather = 4";
const char *const TRelVendas::AjusteParte = "SET LOCAL max_parallel_workers_per_gather = 2";

// The agent must stay first, as Prepara checks. The date puts a client's orders in time order, and
// the order's code after it keeps two orders of one day from mixing their lines.
const QStringList TRelVendas::Ordem{QStringLiteral("CdRepresentante"), QStringLiteral("CdCliente"),
                                    QStringLiteral("DtFechamento"), QStringLiteral("CdPedido"), QStringLiteral("CdItem")};

TRelVendas::TRelVendas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelVendas"), TOrientacaoPapel::Paisagem, dono)
{
    // The formats come first because the footers built by MontaBandas are given m_quantidade and
    // m_valor.
    LeFormatos();
    MontaBandas();
    qVendas.LinhasLiberadasAoFundo = true;
}

void TRelVendas::LeFormatos()
{
    // Read again by Monta, so a format changed in the parameters reaches the next print.
    m_valor = TFormatoNumero(FormatoValor());
    m_quantidade = TFormatoNumero(FormatoQuantidade());
    m_centavos = TFormatoNumero(QStringLiteral("#,##0.00"));
    m_percentual = TFormatoNumero(QStringLiteral("#,##0.##"));
}

// A percentage as "#,##0%": whole when whole, otherwise with its decimals.
QString TRelVendas::Percentual(const Moeda &p) const { return m_percentual(p) + QLatin1Char('%'); }

TRelVendas::~TRelVendas() = default;

// Between 1 and 8 whatever the machine reports: 16 threads give 8.
int TRelVendas::PartesPadrao() { return std::clamp(QThread::idealThreadCount(), 1, 8); }

// `parte` is a further condition put after the filter's own, which narrows the same statement to
// some of the orders; it has to begin with its own AND. What p held before is replaced.
QString TRelVendas::Sql(const TFiltroVendas &f, bool FantasiaRazao, TParametros &p, const QString &parte)
{
    const QString dataLinha = SqlDataLinhaVendas(f.InData);
    TCondicoes c;
    // 0 reads proposals, by proposal date and with no closing date; other values read sales, by
    // the period of PeriodoVendas.
    if (f.InConsiderar == 0) {
        // A null status counts as open here, unlike in the sales branch. Values of InPedidos other
        // than 0 and 1 leave the status unfiltered.
        if (f.InPedidos == 0)
            c.Adiciona(QStringLiteral("COALESCE(P.InStatus, 0) = 0"));
        else if (f.InPedidos == 1)
            c.Adiciona(QStringLiteral("P.InStatus = 2"));
        c.Periodo(QStringLiteral("P.DtProposta"), f.DtInicial, f.DtFinal);
        c.Adiciona(QStringLiteral("P.DtFechamento IS NULL"));
    } else {
        // Plain equalities (a null status is neither): the planner estimates them.
        if (f.InPedidos == 0)
            c.Adiciona(QStringLiteral("P.InStatus = 1"));
        else if (f.InPedidos == 1)
            c.Adiciona(QStringLiteral("P.InStatus = 2"));
        c.PeriodoVendas(f);
    }
    c.FiltrosPedidoItem(f);
    p = c.Parametros();

    // The item's own discounts, d1..d5, as a value.
    const QString fator = QStringLiteral("(1 - COALESCE(I.PcDesconto, 0) / 100) * (1 - COALESCE(I.PcDesconto2, 0) / 100)"
                                         " * (1 - COALESCE(I.PcDesconto3, 0) / 100) * (1 - COALESCE(I.PcDesconto4, 0) / 100)"
                                         " * (1 - COALESCE(I.PcDesconto5, 0) / 100)");
    // The item's commission rate wins over the order's. Without the split by agent the code is a
    // constant 0, so the whole report falls into one agent group. The item's discounts come as one
    // amount: 10 units at 5.00 with 10 % and 5 % give 50 - 42.75 = 7.25. The order's rates come as
    // they are, for DoPedido. There is no ORDER BY; the sorting is asked for in PreparaConsulta.
    return QStringLiteral(
               // Only the columns the report shows or sums.
               "SELECT P.CdPedido, P.CdCliente, LEFT(%1, 50) AS DsCliente, %2 AS CdRepresentante, "
               "COALESCE(I.PcComissao, P.PcComissao, 0) AS PcComissao, %3 AS DtFechamento, "
               "COALESCE(P.PcComissao2, 0) AS PcComissao2, COALESCE(P.InComissao2, 0) AS InComissao2, "
               "I.CdItem, I.CdProduto, LEFT(PR.DsProduto, 50) AS DsProduto, "
               "COALESCE(I.QtProduto, 0) AS QtProduto, COALESCE(I.VlProduto, 0) AS VlProduto, "
               "P.PcDesconto, P.PcDesconto2, P.PcDesconto3, P.PcDesconto4, P.PcDesconto5, P.PcDesconto6, P.PcDesconto7, "
               // A line without discounts takes nothing off, exactly.
               "ROUND(CASE WHEN %6 THEN 0 ELSE COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0) "
               "      - COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0) * %4 END, 4) AS VlDescontoItem, "
               // The client's city comes with the rows: a look-up per client
               // header cost a round trip each.
               "CI.DsCidade, CI.CdEstado AS CdEstadoCidade "
               "FROM Pedidos P "
               "JOIN Itensped I ON I.CdPedido = P.CdPedido "
               "JOIN Produtos PR ON PR.CdProduto = I.CdProduto "
               "JOIN Clientes C ON C.CdCliente = P.CdCliente "
               "LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade "
               "WHERE TRUE%5")
        .arg(FantasiaRazao ? QStringLiteral("C.DsFantasia") : QStringLiteral("C.DsCliente"),
             f.InQuebrarVendedor ? QStringLiteral("P.CdRepresentante") : QStringLiteral("0"), dataLinha, fator,
             c.E() + parte, SqlItemSemDesconto());
}

// Keeps the rates of the last order read and works them out again when the order's code changes.
// The reference returned is to that one store, so it holds only until a row of another order is
// read.
const TRelVendas::TDoPedido &TRelVendas::DoPedido() const
{
    const qlonglong pedido = F(fCdPedido).AsLargeInt();
    // Feito tells an empty store from an order whose code equals the initial one.
    if (m_doPedido.Feito && m_doPedido.Pedido == pedido)
        return m_doPedido;
    auto m = [this](TCampo c) { return F(c).AsMoeda(); };
    TDoPedido &d = m_doPedido;
    // d is the store itself: emptied first, so no rate or text of the order before stays behind.
    d = TDoPedido();
    const bool mostra = m(fPcDesconto) > Moeda();
    for (TCampo campo : {fPcDesconto, fPcDesconto2, fPcDesconto3, fPcDesconto4, fPcDesconto5, fPcDesconto6,
                         fPcDesconto7}) {
        const Moeda taxa = m(campo);
        if (taxa > Moeda()) {
            // Rates of zero are skipped and the rest packed in order: 10, 0 and 5 leave two rates,
            // 10 and 5, and the text joins them with a plus sign.
            d.Taxas[size_t(d.QtTaxas++)] = taxa;
            // The order's rates are shown only after a first one.
            if (mostra) {
                if (!d.Texto.isEmpty())
                    d.Texto += QLatin1Char('+');
                d.Texto += Percentual(taxa);
            }
        }
    }
    d.PcComissao2 = m(fPcComissao2);
    // Zero means the agent's rate is taken on the office's commission; otherwise it is taken on
    // the net value.
    d.SobreEscritorio = m(fInComissao2).EhZero();
    d.Pedido = pedido;
    d.Feito = true;
    return d;
}

// Works out the current row without touching the sums. Take 2 units at 100 with 20 off the item
// and an order rate of 10 %: gross 200, then 180, then net 162, and a discount of 38. At 5 % the
// office earns 8.10; an agent's 40 % of that is 3.24, which leaves the office 4.86.
TRelVendas::TLinha TRelVendas::Calcula() const
{
    auto m = [this](TCampo c) { return F(c).AsMoeda(); };
    TLinha l;
    l.VlTotal = m(fQtProduto) * m(fVlProduto);
    Moeda liquido = l.VlTotal;
    const Moeda descontoItem = m(fVlDescontoItem);
    if (descontoItem > Moeda())
        liquido -= descontoItem;
    // Most lines have no discount: their text stays empty, with nothing made.
    if (descontoItem > Moeda())
        l.Descontos = m_centavos(descontoItem);
    // The order's rates, read once per order: its lines come one after another.
    const TDoPedido &pedido = DoPedido();
    // The rates apply one upon the other, not added up: 10 % and 5 % on 100 leave 90 and then
    // 85.50, not 85.
    for (int i = 0; i < pedido.QtTaxas; ++i)
        liquido = liquido * (Cem - pedido.Taxas[size_t(i)]) / Cem;
    if (!pedido.Texto.isEmpty()) {
        if (l.Descontos.isEmpty())
            l.Descontos = pedido.Texto;
        else
            l.Descontos += QLatin1Char('+') + pedido.Texto;
    }
    // The discount alone is rounded, to four places; the net goes into the sums as calculated.
    l.VlDesconto = Arredonda(l.VlTotal - liquido, 4);
    l.VlLiquido = liquido;
    const Moeda pc = m(fPcComissao);
    // A line with no positive net or rate earns no commission and its rate stays unset. This also
    // keeps the division by the net below from meeting a zero.
    if (liquido > Moeda() && pc > Moeda()) {
        const Moeda escritorio = liquido * pc / Cem;
        const Moeda pc2 = pedido.PcComissao2;
        const Moeda vendedor = pedido.SobreEscritorio ? escritorio * pc2 / Cem : liquido * pc2 / Cem;
        // InComissao chooses whose share is shown: 1 the agent's, 2 what is left to the office,
        // any other value the office's whole commission.
        if (InComissao == 1)
            l.VlComissao = vendedor;
        else if (InComissao == 2)
            l.VlComissao = escritorio - vendedor;
        else
            l.VlComissao = escritorio;
        // For 0 the rate is the one read; otherwise it is worked back from the share: 3.24 on a
        // net of 162 shows as 2.
        l.PcComissaoCalc = InComissao == 0 ? pc : l.VlComissao * Cem / liquido;
    }
    return l;
}

// Adds the line to the four levels at once. Each footer then clears its own level, while m_total
// runs on until the next Monta.
void TRelVendas::Soma(const TLinha &l, const Moeda &qt)
{
    for (TSoma *s : {&m_pedido, &m_cliente, &m_vendedor, &m_total}) {
        s->Qt += qt;
        s->Liquido += l.VlLiquido;
        s->Comissao += l.VlComissao;
    }
    // Kept for the agent alone, whose footer is the one that prints a gross value.
    m_vendedor.Desconto += l.VlDesconto;
}

Moeda TRelVendas::TaxaMedia(const TSoma &s)
{
    // Weighted by value: 100 net at 10 % and 300 at 2 % make 16 on 400, so 4 and not 6. A net of
    // zero or less gives 0.
    return s.Liquido <= Moeda() ? Moeda() : Arredonda(s.Comissao * Cem / s.Liquido, 2);
}

QString TRelVendas::Media(const TSoma &s) const { return m_valor(TaxaMedia(s)); }

// Called from the constructor, before there is a query or a filter. Whatever depends on a row or
// on the settings of a print is therefore left to closures that run while printing.
void TRelVendas::MontaBandas()
{
    const double largura = QuickRep1.LarguraUtil();
    auto rotulo = [](TRelBanda *b, const TColuna &c, const QString &texto, int alinhamento = Qt::AlignLeft) {
        return b->Rotulo(c.X, 0.8, c.L, 4, texto, alinhamento);
    };
    const int dir = Qt::AlignRight;
    for (auto [c, t, a] : {std::tuple{cData, "Data", int(Qt::AlignLeft)}, {cProduto, "Produto", int(Qt::AlignLeft)},
                           {cDescricao, "Descrição Produto", int(Qt::AlignLeft)}, {cQtde, "Qtde.", dir},
                           {cUnitario, "Vl.Unitário", dir}, {cTotal, "Vl.Total", dir}, {cDescontos, "Descontos", dir},
                           {cLiquido, "Vl.Líquido", dir}})
        rotulo(bndColunas, c, QString::fromUtf8(t), a)->Fonte.Negrito = true;
    TRelRotulo *QRLabelPcComissao = rotulo(bndColunas, cPcCom, QStringLiteral("% Com."), dir);
    TRelRotulo *QRLabelVlComissao = rotulo(bndColunas, cVlCom, QStringLiteral("Vl.Comissão"), dir);
    QRLabelPcComissao->Fonte.Negrito = QRLabelVlComissao->Fonte.Negrito = true;
    // Decided at print time, because Monta sets m_exibirComissoes long after the bands are built.
    bndColunas->AntesImprimir = [=, this](TRelBanda &) {
        QRLabelPcComissao->Visivel = QRLabelVlComissao->Visivel = m_exibirComissoes;
        return true;
    };
    // The groups take their keys through this, added from the outermost in: agent, client, order.
    // Ordem must keep them in that nesting, or a group would break more than once for the same
    // key.
    auto campo = [this](TCampo c) { return F(c).Value(); };

    // Agent, client and order groups.
    TRelGrupo *gVendedor = m_grupoVendedor = QuickRep1.AdicionaGrupo([campo] { return campo(fCdRepresentante); }, 6, 6);
    gVendedor->Cabecalho->Cor = QColor(0xE0, 0xE0, 0xE0);
    // Prepara depends on this: pages can be laid out separately only because no agent starts
    // halfway down another's page.
    gVendedor->Cabecalho->NovaPaginaAntes = true;  // each agent on pages of his own
    TRelRotulo *QRVendedor = gVendedor->Cabecalho->Rotulo(1, 1, largura - 2, 4, QString());
    QRVendedor->Fonte.Negrito = true;
    gVendedor->Cabecalho->AntesImprimir = [this, QRVendedor](TRelBanda &) {
        // Below 1 is the constant 0 that Sql gives when the report is not split by agent.
        const int cd = F(fCdRepresentante).AsInteger();
        QRVendedor->Texto = cd < 1 ? QStringLiteral("Vendedor: Todos/Agrupado")
                                   : QStringLiteral("Vendedor: %1 - %2").arg(cd).arg(NomeVendedor(cd));
        return true;
    };
    TRelGrupo *gCliente = QuickRep1.AdicionaGrupo([campo] { return campo(fCdCliente); }, 6, 6);
    gCliente->Cabecalho->Cor = QColor(0xEE, 0xEE, 0xEE);
    TRelRotulo *QRCliente = gCliente->Cabecalho->Rotulo(1, 1, largura - 2, 4, QString());
    QRCliente->Fonte.Negrito = true;
    gCliente->Cabecalho->AntesImprimir = [this, QRCliente](TRelBanda &) {
        const QString cidade = F(fDsCidade).AsString().trimmed();
        const QString uf = F(fCdEstadoCidade).AsString().trimmed();
        const QString nome = F(fDsCliente).AsString().trimmed();
        const int cd = F(fCdCliente).AsInteger();
        // Put together straight: a name holding "%2" is printed as it is,
        // not taken for a marker of the line's other parts.
        QString &t = QRCliente->Texto;
        t.clear();
        // The fixed pieces take 16 characters, which leaves 14 for the code, enough for any int.
        t.reserve(nome.size() + cidade.size() + uf.size() + 30);
        t.append(QLatin1String("Cliente: ")).append(nome).append(QLatin1String(" ["));
        t.append(QString::number(cd)).append(QLatin1String("] ")).append(cidade).append(QLatin1String(" - ")).append(uf);
        return true;
    };
    TRelGrupo *gPedido = QuickRep1.AdicionaGrupo([campo] { return campo(fCdPedido); }, 5, 6);
    TRelRotulo *QRPedido = gPedido->Cabecalho->Rotulo(1, 0.5, 80, 4, QString());
    QRPedido->Fonte.Negrito = true;
    gPedido->Cabecalho->AntesImprimir = [this, QRPedido](TRelBanda &) {
        QRPedido->Texto = (InConsiderar == 0 ? QStringLiteral("Proposta: ") : QStringLiteral("Pedido: ")) +
                          QString::number(F(fCdPedido).AsInteger());
        return true;
    };

    // Detail.
    TRelBanda *det = QuickRep1.Detalhe(4.5);
    // Each column's text written by the report itself, with no value in
    // between: a year has some 400.000 lines.
    auto texto = [det](const TColuna &c, int alinhamento, std::function<QString()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = alinhamento;
        t->Fonte.Italico = true;
        t->Texto = std::move(valor);
        return t;
    };
    texto(cData, Qt::AlignLeft, [this] { return m_textoDia(F(fDtFechamento).AsDateTime()); });
    texto(cProduto, Qt::AlignLeft, [this] {
        QString r;
        F(fCdProduto).AnexaTexto(r);
        return r;
    });
    texto(cDescricao, Qt::AlignLeft, [this] { return F(fDsProduto).AsString(); });
    texto(cQtde, dir, [this] { return m_textoQuantidade(F(fQtProduto).AsMoeda()); });
    texto(cUnitario, dir, [this] { return m_textoUnitario(F(fVlProduto).AsMoeda()); });
    // A line without discounts nets its gross: one text serves both.
    texto(cTotal, dir, [this] { return m_textoLinha(m_linha.VlTotal); });
    texto(cDescontos, dir, [this] { return m_linha.Descontos; });
    texto(cLiquido, dir, [this] { return m_textoLinha(m_linha.VlLiquido); });
    // An unset rate prints blank rather than as zero.
    TRelTexto *pcCom = texto(cPcCom, dir, [this] {
        return m_linha.PcComissaoCalc ? m_textoTaxa(*m_linha.PcComissaoCalc) : QString();
    });
    TRelTexto *vlCom = texto(cVlCom, dir, [this] { return m_centavos(m_linha.VlComissao); });
    // Runs before the columns' texts are asked for, since they read m_linha. It must run once per
    // row: a second pass would add the line to the sums again.
    det->AntesImprimir = [this, pcCom, vlCom](TRelBanda &) {
        m_linha = Calcula();
        Soma(m_linha, F(fQtProduto).AsMoeda());
        pcCom->Visivel = vlCom->Visivel = m_exibirComissoes;
        return true;
    };

    // Footers: order, client, agent.
    auto rodape = [this, dir, gVendedor](TRelBanda *b, const QString &titulo, TSoma &s, bool bruto) {
        // `bruto` marks the agent's footer: it prints the gross value and adds a line to the
        // summary.
        b->Adiciona<TRelLinha>(cQtde.X, 0.3, cVlCom.X + cVlCom.L - cQtde.X, 0);
        auto *t = b->Rotulo(cDescricao.X, 1, cDescricao.L, 4, titulo, dir);
        t->Fonte.Negrito = true;
        auto *qt = b->Rotulo(cQtde.X, 1, cQtde.L, 4, QString(), dir);
        auto *br = b->Rotulo(cTotal.X, 1, cTotal.L, 4, QString(), dir);
        auto *liq = b->Rotulo(cLiquido.X, 1, cLiquido.L, 4, QString(), dir);
        auto *pc = b->Rotulo(cPcCom.X, 1, cPcCom.L, 4, QString(), dir);
        auto *vl = b->Rotulo(cVlCom.X, 1, cVlCom.L, 4, QString(), dir);
        for (TRelRotulo *r : {qt, br, liq, pc, vl})
            r->Fonte.Negrito = true;
        // An order's footer follows each order: its quantity and rate
        // often repeat the footer before, whose texts then serve again.
        const auto repetidos = std::make_shared<std::pair<TTextoValor, TTextoValor>>(m_quantidade, m_valor);
        // s is held by reference and must be a member of the report, as the three calls below
        // pass. The kept texts sit behind a shared pointer because this closure cannot change its
        // own copies.
        b->AntesImprimir = [=, this, &s](TRelBanda &) {
            qt->Texto = repetidos->first(s.Qt);
            // The gross is put back together from net and discount: 162 + 38 = 200.
            br->Texto = bruto ? m_valor(s.Liquido + s.Desconto) : QString();
            liq->Texto = m_valor(s.Liquido);
            pc->Texto = repetidos->second(TaxaMedia(s));
            vl->Texto = m_valor(s.Comissao);
            pc->Visivel = vl->Visivel = m_exibirComissoes;
            if (bruto) {
                // One line of the summary per agent: the footer's own agent,
                // since the rows have moved on to the next one by now.
                const int cd = gVendedor->ValorAtual.toInt();
                QRMemo1->Linhas << (cd < 1 ? QStringLiteral("Vendedor: Todos/Agrupado") : NomeVendedor(cd).trimmed());
                // The five memos must each gain one line per agent: the line's position is all
                // that ties a name to its figures.
                QRMemo2->Linhas << m_quantidade(s.Qt);
                QRMemo3->Linhas << m_valor(s.Liquido);
                QRMemoVlComissao->Linhas << m_valor(s.Comissao);
                QRMemoPcComissao->Linhas << Media(s);
            }
            return true;
        };
        // Cleared after the band has printed, ready for the next group of this level; the other
        // levels keep their sums.
        b->DepoisImprimir = [&s](TRelBanda &) { s.Zera(); };
    };
    rodape(gPedido->Rodape.get(), QStringLiteral("Total do Pedido:"), m_pedido, false);
    rodape(gCliente->Rodape.get(), QStringLiteral("Total por Cliente:"), m_cliente, false);
    rodape(gVendedor->Rodape.get(), QStringLiteral("Total por Vendedor:"), m_vendedor, true);

    // Summary per agent.
    TRelBanda *res = QuickRep1.Resumo(14);
    res->NovaPaginaAntes = true;
    res->Rotulo(0, 1, 80, 5, QStringLiteral("RESUMO por VENDEDOR:"))->Fonte.Negrito = true;
    const TColuna mNome{0, 100}, mQt{101, 30}, mLiq{132, 40}, mPc{173, 20}, mVl{194, 40};
    for (auto [c, t] : {std::pair{mQt, "Qtde."}, {mLiq, "Vl.Líquido"}, {mPc, "% Com."}, {mVl, "Vl.Comissão"}})
        res->Rotulo(c.X, 7, c.L, 4, QString::fromUtf8(t), dir)->Fonte.Negrito = true;
    auto memo = [res](const TColuna &c, int alinhamento) {
        auto *m = res->Adiciona<TRelMemo>(c.X, 11, c.L, 3);
        m->Alinhamento = alinhamento;
        // Without wrapping, a long name stays on one line and the names keep level with the
        // figures beside them.
        m->QuebraLinha = false;
        return m;
    };
    QRMemo1 = memo(mNome, Qt::AlignLeft);
    QRMemo2 = memo(mQt, dir);
    QRMemo3 = memo(mLiq, dir);
    QRMemoPcComissao = memo(mPc, dir);
    QRMemoVlComissao = memo(mVl, dir);
    // Appends the rule and the grand totals under the agents' lines, so it must come after the
    // last agent's footer has added its own.
    res->AntesImprimir = [this](TRelBanda &) {
        QRMemo2->Linhas << QStringLiteral("----------");
        QRMemo3->Linhas << QStringLiteral("----------");
        QRMemoVlComissao->Linhas << QStringLiteral("----------");
        QRMemoPcComissao->Linhas << QStringLiteral("-----");
        QRMemo2->Linhas << m_valor(m_total.Qt);
        QRMemo3->Linhas << m_valor(m_total.Liquido);
        QRMemoVlComissao->Linhas << m_valor(m_total.Comissao);
        QRMemoPcComissao->Linhas << Media(m_total);
        QRMemoPcComissao->Visivel = QRMemoVlComissao->Visivel = m_exibirComissoes;
        return true;
    };
}

// Sets the query up but leaves the opening to the caller. It is closed first, before its
// connection and statement change.
void TRelVendas::PreparaConsulta(TConsultaPartes &q, const TFiltroVendas &Filtro, TConexao *Conexao)
{
    q.Close();
    q.Conexao = Conexao;
    const bool fantasia = DMParametros && DMParametros->InFantasiaRazaoSocial == 1;
    q.SQL = Sql(Filtro, fantasia, q.Parametros);
    // A large set is read in parts, side by side (TConsultaPartes).
    q.SqlParte = [Filtro, fantasia](const QString &condicao) {
        TParametros p;
        return Sql(Filtro, fantasia, p, condicao);
    };
    // The period by itself, without the other filters. It has to stay the same test Sql makes, or
    // the parts would not cover the orders the statement reads.
    TCondicoes pedidos;
    if (Filtro.InConsiderar == 0)
        pedidos.Periodo(QStringLiteral("P.DtProposta"), Filtro.DtInicial, Filtro.DtFinal);
    else
        pedidos.PeriodoVendas(Filtro);
    q.Pedidos = pedidos.E();
    q.ParametrosPedidos = pedidos.Parametros();
    q.AjustesParte = {QLatin1String(AjusteConsulta), QLatin1String(AjusteParte)};
    // The server hands the lines over as it joins them; they are put in
    // order here, on numbers, instead of the server sorting 400.000 wide rows.
    q.Ordem = Ordem;
    q.AoChegar = true;
}

bool TRelVendas::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    // The footers append to these memos, so the agents of the last print would show again if they
    // were not emptied.
    for (TRelMemo *m : {QRMemo1, QRMemo2, QRMemo3, QRMemoVlComissao, QRMemoPcComissao})
        m->Linhas.clear();
    // Copied to members because Calcula and the bands read them while printing, when Filtro may no
    // longer exist.
    InComissao = Filtro.InComissao;
    InConsiderar = Filtro.InConsiderar;
    m_exibirComissoes = Filtro.InExibirComissoes;
    for (TSoma *s : {&m_pedido, &m_cliente, &m_vendedor, &m_total})
        s->Zera();
    // Names are kept for one print only, so a renamed agent shows correctly in the next.
    m_nomesVendedores.clear();
    m_doPedido = TDoPedido();
    if (Filtro.InConsiderar == 0)
        QRLabel1->Texto = Filtro.InPedidos == 0   ? QStringLiteral("Relatório de Propostas em Aberto")
                          : Filtro.InPedidos == 1 ? QStringLiteral("Relatório de Propostas Canceladas")
                                                  : QStringLiteral("Relatório de Propostas");
    else
        QRLabel1->Texto = Filtro.InPedidos == 0   ? QStringLiteral("Relatório de Pedidos Ativos")
                          : Filtro.InPedidos == 1 ? QStringLiteral("Relatório de Pedidos Cancelados")
                                                  : QStringLiteral("Relatório de Vendas");
    QuickRep1.Resumo()->Visivel = Filtro.InResumoVendedor;
    LeFormatos();
    m_textoDia.Esquece();
    PreparaConsulta(qVendas, Filtro, Conexao);
    qVendas.AbreInstantaneo({QLatin1String(AjusteConsulta)});
    // After the opening, since it looks the columns up in the set just opened.
    AchaCampos(qVendas);
    return !qVendas.IsEmpty();
}

// Lays out the pages in parts when the rows are many enough and can be cut between agents;
// otherwise the base class does it in one go. This report prints the first part itself and gathers
// the summary of the others.
std::shared_ptr<const TPaginasRelatorio> TRelVendas::Prepara(TDataSet &dados)
{
    const int n = dados.RecordCount();
    // With LinhasPorParte at 1000, 3500 rows would allow 3 parts, or MaximoPartes if that is
    // lower.
    const int partes = std::min(MaximoPartes, LinhasPorParte > 0 ? n / LinhasPorParte : n);
    // Cutting needs the report's own open set, sorted by agent first, with a new page for each
    // agent.
    if (&dados != &qVendas || !qVendas.Active() || partes < 2 || !m_grupoVendedor->Cabecalho->NovaPaginaAntes
        || qVendas.Ordem.value(0) != Ordem.front())
        return TRelVendasPadrao::Prepara(dados);
    // Where each agent's rows start.
    const int campo = F(fCdRepresentante).Indice();
    const auto chave = [&dados, campo](int linha) { return dados.ValorNaLinha(linha, campo); };
    // The group's own test (QVariant's), whole numbers of one kind told
    // apart at once.
    const auto igual = [](const QVariant &a, const QVariant &b) {
        if (a.metaType() == b.metaType() && a.typeId() == QMetaType::Int && !a.isNull() && !b.isNull())
            return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
        return a == b;
    };
    // The rows come in the agents' order, so each agent's rows are one run:
    // where it ends is found by halving, not by reading a year's rows.
    const auto fimDoVendedor = [&](int i) {
        const QVariant k = chave(i);
        // The step doubles while the agent stays the same, then the gap is halved. For a run on
        // rows 0 to 9 of a longer set it looks at 1, 3, 7 and 15, then at 11, 9 and 10, and
        // returns 10, the next agent's first row.
        int igualAte = i, passo = 1;
        while (igualAte + passo < n && igual(chave(igualAte + passo), k)) {
            igualAte += passo;
            passo *= 2;
        }
        int outro = std::min(n, igualAte + passo);
        // Throughout, igualAte is a row of this agent and outro is either a row past the run or n.
        while (outro - igualAte > 1) {
            const int m = igualAte + (outro - igualAte) / 2;
            (igual(chave(m), k) ? igualAte : outro) = m;
        }
        return outro;
    };
    std::vector<int> inicios;
    for (int i = 0; i < n; i = fimDoVendedor(i))
        inicios.push_back(i);
    // The names are read here, once: no part may ask the server.
    for (int i : inicios)
        if (const int cd = chave(i).toInt(); cd >= 1)
            NomeVendedor(cd);
    // Cuts at the agents' starts nearest an even share of the rows.
    std::vector<int> cortes{0};
    for (int k = 1; k < partes; ++k) {
        // Widened first, as rows times k could pass the range of an int. 100 rows in 3 parts aim
        // at rows 33 and 66.
        const int alvo = int(qint64(n) * k / partes);
        auto i = std::lower_bound(inicios.begin(), inicios.end(), alvo);
        // Steps back when the start before is closer: for a target of 50 with starts at 40 and 70,
        // it takes 40. On a tie the later start stays.
        if (i != inicios.begin() && (i == inicios.end() || *i - alvo > alvo - *std::prev(i)))
            --i;
        // A start already used is passed over, so one agent with a great many rows leads to fewer
        // parts, never to an empty one.
        if (i != inicios.end() && *i > cortes.back())
            cortes.push_back(*i);
    }
    cortes.push_back(n);
    // With just 0 and n there is a single part, and nothing to share out.
    if (cortes.size() < 3)
        return TRelVendasPadrao::Prepara(dados);

    // Loaded once here and then copied to each part.
    if (DMParametros)
        CarregaImagem(gtQRImage1->Imagem, DMParametros->DsLogotipoRelatorio);
    QuickRep1.Titulo = QRLabel1->Texto;
    std::vector<std::unique_ptr<TRelVendas>> outras;
    std::vector<TRelatorio *> relatorios;
    // Starts at 1 because this report keeps the first part. The others get by copy what Monta
    // would have set; running Monta on them would open the query again.
    for (size_t k = 1; k + 1 < cortes.size(); ++k) {
        auto p = std::make_unique<TRelVendas>();
        p->Conexao = Conexao;
        p->InComissao = InComissao;
        p->InConsiderar = InConsiderar;
        p->m_exibirComissoes = m_exibirComissoes;
        p->QRLabel1->Texto = QRLabel1->Texto;
        p->QRMemoHeader->Linhas = QRMemoHeader->Linhas;
        p->qrDateTime->Momento = qrDateTime->Momento;
        p->qrDateTime->Mascara = qrDateTime->Mascara;
        p->gtQRImage1->Imagem = gtQRImage1->Imagem;
        p->m_nomesVendedores = m_nomesVendedores;
        // A view over the rows already read, with the part's columns bound to it instead of to a
        // query of its own.
        p->m_vista = std::make_unique<TVistaLinhas>(qVendas);
        p->AchaCampos(*p->m_vista);
        p->QuickRep1.Titulo = QuickRep1.Titulo;
        p->QuickRep1.Linhas = LinhasDe(*p->m_vista, cortes[k], cortes[k + 1]);
        // The pointer is still good after the move below, which hands over the ownership and
        // leaves the report where it is.
        relatorios.push_back(&p->QuickRep1);
        outras.push_back(std::move(p));
    }
    QuickRep1.Linhas = LinhasDe(qVendas, 0, cortes[1]);
    // What the parts' agent footers summed, in their order, for the summary.
    const auto junta = [this, &outras] {
        // Taken in the order of the cuts, so the agents follow on as in the pages. It has to run
        // when the parts are finished and before this report's summary prints, as m_total holds
        // only the first part's rows until then.
        for (const auto &p : outras) {
            QRMemo1->Linhas << p->QRMemo1->Linhas;
            QRMemo2->Linhas << p->QRMemo2->Linhas;
            QRMemo3->Linhas << p->QRMemo3->Linhas;
            QRMemoVlComissao->Linhas << p->QRMemoVlComissao->Linhas;
            QRMemoPcComissao->Linhas << p->QRMemoPcComissao->Linhas;
            m_total.Qt += p->m_total.Qt;
            m_total.Liquido += p->m_total.Liquido;
            m_total.Comissao += p->m_total.Comissao;
            m_total.Desconto += p->m_total.Desconto;
        }
    };
    auto r = QuickRep1.PreparaEmPartes(relatorios, junta);
    // Back to the whole set, or a later print would be held to the first part's rows.
    QuickRep1.Linhas = LinhasDe(qVendas);
    return r;
}

void TRelVendas::AchaCampos(TDataSet &dados)
{
    // The stored order may come from another set, where the same code could carry other rates.
    m_doPedido = TDoPedido();
    // The names must stand in the order of TCampo, since the position is the index F reads by.
    static const char *const nomes[fQuantidadeCampos] = {
        "CdRepresentante", "CdCliente", "DsCliente", "DsCidade", "CdEstadoCidade", "CdPedido", "DtFechamento",
        "CdProduto", "DsProduto", "QtProduto", "VlProduto", "VlDescontoItem", "PcDesconto", "PcDesconto2",
        "PcDesconto3", "PcDesconto4", "PcDesconto5", "PcDesconto6", "PcDesconto7", "PcComissao", "PcComissao2",
        "InComissao2"};
    // Looked up by name once here, not for each row. The pointers belong to `dados`, which must
    // outlive their use.
    for (int i = 0; i < fQuantidadeCampos; ++i)
        m_campos[i] = &dados.FieldByName(QLatin1String(nomes[i]));
}

QString TRelVendas::NomeVendedor(int cd)
{
    if (!DMParametros)
        return QString();
    auto i = m_nomesVendedores.find(cd);
    // Stored whatever the answer, even an empty name, so each code is asked for once per print.
    if (i == m_nomesVendedores.end())
        i = m_nomesVendedores.insert(cd, DMParametros->NomeRepresentante(cd));
    return *i;
}

void TRelVendas::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}
