#include "URelComissoes.h"

#include "Formatos.h"
#include "data/DataSet.h"
#include "USelPedidos.h"
#include "report/UTextosPorNumero.h"

#include <limits>

namespace {
const QString Formato = QStringLiteral("#,##0.00");
// The number of no day and no installment: never an amount's.
constexpr qint64 SemValor = std::numeric_limits<qint64>::min();

struct TColuna {
    double X, L;
};
// The amount received ends 1.6 mm before the commission's date, so the two
// never read as one.
const TColuna cPedido{0, 13}, cData{14, 14}, cCliente{29, 58}, cVencto{88, 14}, cParcela{103, 11},
    cValor{115, 20}, cPrevisao{136, 20}, cRecebido{157, 19.4}, cDtComissao{178, 14};

// The texts one element has shown, by the number that holds each. A year's
// rows ask once per row and column; where the numbers lie close together
// (days, the clients' and installments' codes: PorLugar) a text is found by
// its place in a table, which costs far less than a hash look-up. Amounts,
// spread wide, and numbers far from the first met go to a flat table by
// number.
class TTextosGuardados {
public:
    bool PorLugar = false;
    const QString *Acha(qint64 chave) const
    {
        const quint64 i = quint64(chave) - m_base;
        if (i < m_tabela.size())
            return m_tabela[i].Tem ? &m_tabela[i].Texto : nullptr;
        return m_outros.Procura(chave);
    }
    void Guarda(qint64 chave, const QString &texto)
    {
        if (m_quantos >= Limite)
            return;
        // Codes from 0; a day from some years before the first one met.
        if (m_quantos++ == 0)
            m_base = chave >= 0 && chave < Janela ? 0 : quint64(chave) - quint64(Antes);
        const quint64 i = quint64(chave) - m_base;
        if (!PorLugar || i >= quint64(Janela)) {
            m_outros.Guarda(chave, texto);
            return;
        }
        if (i >= m_tabela.size())
            m_tabela.resize(std::min<size_t>(std::max<size_t>(i + 1, m_tabela.size() * 2), Janela));
        m_tabela[i] = {texto, true};
    }
    void Limpa()
    {
        m_tabela.clear();
        m_outros.Limpa();
        m_quantos = 0;
        m_base = 0;
    }

private:
    static constexpr qint64 Janela = qint64(1) << 18, Antes = 4096;
    static constexpr qsizetype Limite = 200000;
    struct TGuardado {
        QString Texto;
        bool Tem = false;
    };
    std::vector<TGuardado> m_tabela;
    TTextosPorNumero m_outros;
    quint64 m_base = 0;
    qsizetype m_quantos = 0;
};

// A text printed on every row: the item (font, alignment, colour) is worked
// out once per rendering and copied, the text comes from the row.
class TTextoLinha : public TRelTextoBase {
public:
    std::function<QString()> Texto;
    // When set, the number of the row's text (rows of one number hold one
    // text): the text shown for each number met is kept per rendering. A
    // year's client names, days and amounts come back on many rows, and
    // each is written, measured, and cut where too wide, once; a number is
    // found far cheaper than a text is made or measured.
    std::function<qint64()> ChaveTexto;
    // Its numbers lie close together (see TTextosGuardados).
    void ChavesProximas() { m_mostrados.PorLugar = true; }
    QString TextoAtual() const override { return Texto(); }
    void Renova()
    {
        m_pronto = false;
        m_mostrados.Limpa();
    }
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override
    {
        if (!m_pronto) {
            m_modelo = ItemTexto(rel, QPointF(), QString());
            m_pronto = true;
        }
        const bool lembra = bool(ChaveTexto);
        const qint64 chave = lembra ? ChaveTexto() : 0;
        if (lembra)
            if (const QString *visto = m_mostrados.Acha(chave)) {
                Copia(itens, origem, *visto);
                return;
            }
        QString texto = Texto();
        // A text wider than its column (a long client name) is fitted as
        // any other: cut at a word, or an amount shrunk.
        if (!rel.CabeNaLargura(Fonte, texto, Ret.width())) {
            const size_t antes = itens.size();
            TRelTextoBase::Imprime(rel, itens, origem);
            // What the engine made of it serves again when it is one item
            // of this element's font at its place: a text cut to fit (an
            // amount shrunk, or warned of, is fitted every time).
            if (lembra && itens.size() == antes + 1 && !TextoEhValor(texto) && itens.back().Fonte == m_modelo.Fonte
                && itens.back().Ret == Ret.translated(origem))
                m_mostrados.Guarda(chave, itens.back().Texto);
            return;
        }
        if (lembra)
            m_mostrados.Guarda(chave, texto);
        Copia(itens, origem, std::move(texto));
    }

private:
    // Copied straight into the page: no item in between.
    void Copia(std::vector<TItemPagina> &itens, QPointF origem, QString texto)
    {
        TItemPagina &item = itens.emplace_back(m_modelo);
        item.Ret = Ret.translated(origem);
        item.Texto = std::move(texto);
    }
    TItemPagina m_modelo;
    bool m_pronto = false;
    TTextosGuardados m_mostrados;
};

} // namespace

TCondicoes &FiltrosEntregas(TCondicoes &c, const TFiltroVendas &f)
{
    if (f.InPedidos == 0)
        c.Adiciona(QStringLiteral("P.InStatus = 1"));
    else if (f.InPedidos == 1)
        c.Adiciona(QStringLiteral("P.InStatus = 2"));
    return c.FiltrosPedidoItem(f);
}

namespace {
// The filters of the order and its client that the commission report takes
// (none of the item's: product, collection, group, bonus).
TCondicoes &FiltrosPedido(TCondicoes &c, const TFiltroVendas &f)
{
    TFiltroVendas g = f;
    g.CdProduto = g.CdColecao = g.CdGrupoProduto = 0;
    g.InTrocas = 2;
    return FiltrosEntregas(c, g);
}

// A part's range of order codes held on the installments as on the orders,
// so each part reaches only its own installments. The range is given over
// the lines' alias, I, which this statement names PP.
QString CondicaoParcelas(const QString &parte)
{
    return QString(parte).replace(QLatin1String("I.CdPedido"), QLatin1String("PP.CdPedido"));
}
} // namespace

TRelComissoes::TRelComissoes(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelComissoes"), TOrientacaoPapel::Retrato, dono)
{
    // A year's installments are freed on another thread when it closes.
    qComissoes.LinhasLiberadasAoFundo = true;
    MontaBandas();
}

QStringList TRelComissoes::AjustesConsulta(int Tipo)
{
    QStringList ajustes{QLatin1String(SqlSemJit)};
    if (Tipo == 0)
        ajustes << QStringLiteral("SET LOCAL work_mem = '16MB'");
    return ajustes;
}

QString TRelComissoes::Sql(int Tipo, const TFiltroVendas &f, TParametros &p, const QString &parte)
{
    static const char *aberta[] = {"COALESCE(PP.VlComissao, 0) - COALESCE(PP.VlComissaoPaga, 0)",
                                   "COALESCE(PP.VlComissao2, 0) - COALESCE(PP.VlComissao2Paga, 0)"};
    const int comissao = std::clamp(f.InComissao, 0, 2);
    TCondicoes c;
    QString colunas, juncao;
    if (Tipo == 0) {
        const QString agencia = QLatin1String(aberta[0]), agente = QLatin1String(aberta[1]);
        const QString previsao =
            comissao == 0 ? agencia : comissao == 1 ? agente : QStringLiteral("(%1) - (%2)").arg(agencia, agente);
        // One row per installment: nothing to group. Its commission falls
        // due with it and its amount is the installment's: the row's due
        // date and amount serve for both, so the year's rows carry two
        // columns less.
        colunas = QStringLiteral("%1 AS VlPrevisao, 0.00 AS VlComissao")
                      .arg(previsao);
        if (comissao < 2)
            c.Adiciona(QStringLiteral("%1 > 0.01").arg(comissao == 0 ? agencia : agente));
        c.Adiciona(QStringLiteral("PP.DtVencimento BETWEEN :DtInicial AND :DtFinal"), QStringLiteral("DtInicial"),
                   f.DtInicial);
    } else {
        static const char *previsao[] = {"COALESCE(PP.VlComissao, 0)", "COALESCE(PP.VlComissao2, 0)",
                                         "COALESCE(PP.VlComissao, 0) - COALESCE(PP.VlComissao2, 0)"};
        static const char *recebida[] = {"COALESCE(PC.VlComissao, 0)", "COALESCE(PC.VlComissao2, 0)",
                                         "COALESCE(PC.VlComissao, 0) - COALESCE(PC.VlComissao2, 0)"};
        colunas = QStringLiteral("PC.DtComissao, PC.VlPagamento AS VlParcelaPaga, %1 AS VlPrevisao,"
                                 " PC.VlRecebido AS VlComissao")
                      .arg(QLatin1String(previsao[comissao]));
        // The payment items of the period summed per installment and date
        // before the join, each item tested on its own. The items are put
        // in that order first: summed in order, the sums need no hash (a
        // year's sums spilled to disk at the server's 4 MB, in each process
        // of the parallel plan) and come out in the order of the orders the
        // join walks them in.
        juncao = QStringLiteral(" JOIN (SELECT PC.CdPedido, PC.CdParcela, PC.DtComissao,"
                                " SUM(COALESCE(PC.VlPagamento, 0)) AS VlPagamento, SUM(%1) AS VlRecebido"
                                " FROM (SELECT PC.CdPedido, PC.CdParcela, PC.DtComissao, PC.VlPagamento,"
                                " PC.VlComissao, PC.VlComissao2 FROM PedidosComissoes PC"
                                " WHERE PC.DtComissao BETWEEN :DtInicial AND :DtFinal%2"
                                " ORDER BY PC.CdPedido, PC.CdParcela, PC.DtComissao) PC"
                                " GROUP BY PC.CdPedido, PC.CdParcela, PC.DtComissao) PC"
                                " ON PC.CdPedido = PP.CdPedido AND PC.CdParcela = PP.CdParcela")
                     .arg(QLatin1String(recebida[comissao]),
                          comissao < 2 ? QStringLiteral(" AND %1 > 0.01").arg(QLatin1String(recebida[comissao]))
                                       : QString());
    }
    // Plain column tests (a null fails "> 0" as it fails after COALESCE), so
    // the planner can size the join and reach the period's installments first.
    c.Adiciona(QStringLiteral("(C.InTipo = 0 OR C.InTipo IS NULL)"));
    c.Adiciona(QStringLiteral("P.PcFaturamento > 0"));
    FiltrosPedido(c, f);
    const bool regioes = !ListaInteiros(f.ListaRegioes).isEmpty();
    p = c.Parametros();
    if (Tipo != 0)
        p.Adiciona(QStringLiteral("DtInicial"), f.DtInicial);
    p.Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    // Agents and firms are ordered by name through their rank in their own
    // small tables (Juncoes), so the year's rows are put in order on
    // numbers only, by the dataset (Ordem): agent's rank, agent, firm's
    // rank, due date, order, installment (and payment date). The firm's
    // join stays here: an order whose firm the user cannot see is left out.
    return QStringLiteral(
               "SELECT P.CdPedido, P.DtFechamento, P.CdRepresentante, P.CdFornecedor, P.CdCliente,"
               " LEFT(COALESCE(C.DsCliente, '') || ' (' || COALESCE(C.DsFantasia, '') || ')', 75) AS DsCliente,"
               " PP.DtVencimento, PP.CdParcela, PP.VlParcela, %1"
               " FROM ParcPedi PP%2"
               " JOIN Pedidos P ON P.CdPedido = PP.CdPedido"
               " JOIN Clientes C ON C.CdCliente = P.CdCliente"
               " JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor%3"
               " WHERE TRUE%4%5")
        .arg(colunas, juncao, regioes ? QStringLiteral(" JOIN Cidades CI ON CI.CdCidade = C.CdCidade") : QString(),
             c.E(), CondicaoParcelas(parte));
}

QString TRelComissoes::SqlPedidos(const TFiltroVendas &f, TParametros &p)
{
    // The orders closed in the year up to the period's end: a year's
    // orders are a range of codes, and bounds over all the orders would
    // leave most parts empty. Only the parts' sizes follow from it, not
    // which rows they read: testing each sampled order for an installment
    // in the period made the sample five times as slow.
    p = TParametros();
    p.Adiciona(QStringLiteral("DtDesde"), f.DtInicial.addYears(-1));
    p.Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    return QStringLiteral(" AND P.DtFechamento > :DtDesde AND P.DtFechamento <= :DtFinal AND P.PcFaturamento > 0");
}

// An agent without a name has no rank and sorts last by code, as an order
// without an agent does; a row's agent not found gets no name and no rank,
// as the outer join gave.
const QString TRelComissoes::SqlVendedores = TConsultaLote::SqlNomes(
    QStringLiteral("Represen"), QStringLiteral("CdRepresentante"), QStringLiteral("DsRepresentante"),
    QStringLiteral("DsRepresentante"), QStringLiteral("OrdemVendedor"));
const QString TRelComissoes::SqlFornecedores = TConsultaLote::SqlNomes(
    QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
    QStringLiteral("LEFT(COALESCE(DsFantasia, '') || ' (' || COALESCE(DsFornecedor, '') || ')', 75)"),
    QStringLiteral("DsFornecedor"), QStringLiteral("OrdemFornecedor"));

void TRelComissoes::MontaBandas()
{
    const int dir = Qt::AlignRight, esq = Qt::AlignLeft;
    const double largura = QuickRep1.LarguraUtil();
    bndColunas->Altura = 11;
    bndColunas->Rotulo(cParcela.X, 0.5, cValor.X + cValor.L - cParcela.X, 4, QStringLiteral("Dados da Parcela"),
                       Qt::AlignHCenter);
    bndColunas->Rotulo(cPrevisao.X, 0.5, cDtComissao.X + cDtComissao.L - cPrevisao.X, 4,
                       QStringLiteral("Dados da Comissão"), Qt::AlignHCenter);
    for (auto [c, t, a] : {std::tuple{cPedido, "Pedido", esq}, {cData, "Data", esq}, {cCliente, "Cliente", esq},
                           {cVencto, "Vencto.", esq}, {cParcela, "Parcela", dir}, {cValor, "Valor", dir},
                           {cPrevisao, "Previsão", dir}, {cRecebido, "Recebido", dir}, {cDtComissao, "Data", esq}}) {
        TRelRotulo *r = bndColunas->Rotulo(c.X, 5.5, c.L, 4, QString::fromUtf8(t), a);
        r->Fonte.Italico = true;
        if (c.X == cPrevisao.X)
            QRPrevisaoTitulo = r;
    }
    auto linhas = std::make_shared<std::vector<TTextoLinha *>>();
    bndCabecalho->AntesImprimir = [this, linhas](TRelBanda &) {
        // Every rendering sums and lists from the start.
        if (QuickRep1.PaginaAtual() == 1) {
            for (int i = 0; i < 3; ++i)
                m_forn[i] = m_vend[i] = m_geral[i] = Moeda();
            for (TRelMemo *m : {QRResumoNomes, QRResumoParcela, QRResumoPrevisao, QRResumoRecebido})
                m->Linhas.clear();
            for (TTextoLinha *t : *linhas)
                t->Renova();
        }
        return true;
    };

    TRelGrupo *gv = QuickRep1.AdicionaGrupo([this] { return m_c.CdRepresentante->Value(); }, 6, 7);
    QRVendedor = gv->Cabecalho->Rotulo(0, 1, largura, 4.5, QString());
    QRVendedor->Fonte.Negrito = true;
    gv->Cabecalho->AntesImprimir = [this](TRelBanda &) {
        QRVendedor->Texto = QStringLiteral("Vendedor: %1 [%2]")
                                .arg(m_c.DsRepresentante->AsString().trimmed(), m_c.CdRepresentante->AsString());
        return true;
    };
    // Agent and firm in one number: an order without an agent groups apart.
    TRelGrupo *gf = QuickRep1.AdicionaGrupo(
        [this] {
            const qint64 agente = m_c.CdRepresentante->IsNull() ? -1 : m_c.CdRepresentante->AsInteger();
            return QVariant(agente * (qint64(1) << 32) + quint32(m_c.CdFornecedor->AsInteger()));
        },
        5.5, 6.5);
    QRFornecedor = gf->Cabecalho->Rotulo(4, 0.8, largura - 4, 4.5, QString());
    QRFornecedor->Fonte.Negrito = true;
    gf->Cabecalho->AntesImprimir = [this](TRelBanda &) {
        QRFornecedor->Texto = QStringLiteral("Representada: %1 [%2]")
                                  .arg(m_c.DsFornecedor->AsString().trimmed(), m_c.CdFornecedor->AsString());
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det, linhas](const TColuna &c, int a, std::function<QString()> valor) {
        auto *t = det->Adiciona<TTextoLinha>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Texto = std::move(valor);
        linhas->push_back(t);
        return t;
    };
    // Each text but the order's number is kept per rendering by a number
    // that holds it: the client's, the day's, the amount's or the
    // installment's. The row's days and amounts are read once, by the
    // detail's check below, which runs before its texts.
    auto data = [this, texto](const TColuna &c, int i) {
        TTextoLinha *t = texto(c, esq, [this, i] { return TextoDia(i); });
        t->ChaveTexto = [this, i] { return m_dias[i]; };
        t->ChavesProximas();
    };
    auto valor = [this, texto](const TColuna &c, int i) {
        TTextoLinha *t = texto(c, dir, [this, i] { return FormataNumero(Formato, m_valores[i]); });
        t->ChaveTexto = [this, i] { return m_valores[i].Bruto(); };
        return t;
    };
    // An order's number comes back on a few rows far apart: written each time.
    texto(cPedido, esq, [this] { return m_c.CdPedido->AsString(); });
    data(cData, 0);
    TTextoLinha *cliente = texto(cCliente, esq, [this] { return m_c.DsCliente->AsString(); });
    cliente->ChaveTexto = [this] { return m_c.CdCliente->AsLargeInt(); };
    cliente->ChavesProximas();
    data(cVencto, 1);
    TTextoLinha *parcela =
        texto(cParcela, dir, [this] { return m_c.CdParcela->IsNull() ? QString() : m_c.CdParcela->AsString(); });
    parcela->ChaveTexto = [this] { return m_c.CdParcela->IsNull() ? SemValor : m_c.CdParcela->AsLargeInt(); };
    parcela->ChavesProximas();
    valor(cValor, 0);
    TTextoLinha *previsao = valor(cPrevisao, 1);
    valor(cRecebido, 2);
    data(cDtComissao, 2);
    det->AntesImprimir = [this, previsao](TRelBanda &) {
        previsao->Visivel = m_tipo == 0;
        Moeda *v = m_valores;
        v[0] = m_c.VlParcelaPaga->AsMoeda();
        v[1] = m_c.VlPrevisao->AsMoeda();
        v[2] = m_c.VlComissao->AsMoeda();
        m_dias[0] = Dia(m_c.DtFechamento);
        m_dias[1] = Dia(m_c.DtVencimento);
        m_dias[2] = m_c.DtComissao == m_c.DtVencimento ? m_dias[1] : Dia(m_c.DtComissao);
        for (int i = 0; i < 3; ++i) {
            m_forn[i] += v[i];
            m_vend[i] += v[i];
            m_geral[i] += v[i];
        }
        return true;
    };

    auto totais = [&](TRelBanda *b, const QString &titulo, TRelRotulo *&parcela, TRelRotulo *&prev,
                      TRelRotulo *&receb) {
        b->Adiciona<TRelLinha>(cValor.X, 0.3, cRecebido.X + cRecebido.L - cValor.X, 0);
        b->Rotulo(cCliente.X, 1, cParcela.X + cParcela.L - cCliente.X, 4, titulo, dir)->Fonte.Negrito = true;
        parcela = b->Rotulo(cValor.X, 1, cValor.L, 4, QString(), dir);
        prev = b->Rotulo(cPrevisao.X, 1, cPrevisao.L, 4, QString(), dir);
        receb = b->Rotulo(cRecebido.X, 1, cRecebido.L, 4, QString(), dir);
        parcela->Fonte.Negrito = prev->Fonte.Negrito = receb->Fonte.Negrito = true;
    };
    auto escreve = [this](Moeda *s, TRelRotulo *a, TRelRotulo *b, TRelRotulo *c) {
        a->Texto = FormataNumero(Formato, s[0]);
        b->Texto = m_tipo == 0 ? FormataNumero(Formato, s[1]) : QString();
        c->Texto = FormataNumero(Formato, s[2]);
    };
    totais(gf->Rodape.get(), QStringLiteral("Total por Fornecedor:"), QRTotFornParcela, QRTotFornPrevisao,
           QRTotFornRecebido);
    gf->Rodape->AntesImprimir = [this, escreve](TRelBanda &) {
        escreve(m_forn, QRTotFornParcela, QRTotFornPrevisao, QRTotFornRecebido);
        return true;
    };
    gf->Rodape->DepoisImprimir = [this](TRelBanda &) {
        for (Moeda &m : m_forn)
            m = Moeda();
    };
    totais(gv->Rodape.get(), QStringLiteral("Total por Vendedor:"), QRTotVendParcela, QRTotVendPrevisao,
           QRTotVendRecebido);
    gv->Rodape->AntesImprimir = [this, escreve](TRelBanda &) {
        escreve(m_vend, QRTotVendParcela, QRTotVendPrevisao, QRTotVendRecebido);
        return true;
    };
    gv->Rodape->DepoisImprimir = [this](TRelBanda &) {
        // The agent's line of the summary, once per printed footer.
        QRResumoNomes->Linhas << QRVendedor->Texto.mid(QStringLiteral("Vendedor: ").size());
        QRResumoParcela->Linhas << QRTotVendParcela->Texto;
        QRResumoPrevisao->Linhas << QRTotVendPrevisao->Texto;
        QRResumoRecebido->Linhas << QRTotVendRecebido->Texto;
        for (Moeda &m : m_vend)
            m = Moeda();
    };

    TRelBanda *res = QuickRep1.Resumo(22);
    res->Rotulo(0, 2, 80, 4.5, QStringLiteral("RESUMO por VENDEDOR:"))->Fonte.Negrito = true;
    res->Rotulo(cValor.X, 2, cValor.L, 4.5, QStringLiteral("Parcela"), dir)->Fonte.Negrito = true;
    QRResumoPrevisaoTitulo = res->Rotulo(cPrevisao.X, 2, cPrevisao.L, 4.5, QStringLiteral("Previsão"), dir);
    QRResumoPrevisaoTitulo->Fonte.Negrito = true;
    res->Rotulo(cRecebido.X, 2, cRecebido.L, 4.5, QStringLiteral("Recebido"), dir)->Fonte.Negrito = true;
    auto memo = [res](const TColuna &c, double x, double l, int a) {
        auto *m = res->Adiciona<TRelMemo>(x, 7, l, 4);
        m->Alinhamento = a;
        m->QuebraLinha = false;
        Q_UNUSED(c);
        return m;
    };
    QRResumoNomes = memo(cCliente, 4, cParcela.X + cParcela.L - 4, esq);
    QRResumoParcela = memo(cValor, cValor.X, cValor.L, dir);
    QRResumoPrevisao = memo(cPrevisao, cPrevisao.X, cPrevisao.L, dir);
    QRResumoRecebido = memo(cRecebido, cRecebido.X, cRecebido.L, dir);
    // The grand totals follow the lists, however long they grow.
    TRelBanda *geral = res->AdicionaFilha(10);
    for (const TColuna &c : {cValor, cPrevisao, cRecebido})
        geral->Rotulo(c.X, 0.5, c.L, 4, QStringLiteral("---------"), dir);
    QRGeralParcela = geral->Rotulo(cValor.X, 5, cValor.L, 4, QString(), dir);
    QRGeralPrevisao = geral->Rotulo(cPrevisao.X, 5, cPrevisao.L, 4, QString(), dir);
    QRGeralRecebido = geral->Rotulo(cRecebido.X, 5, cRecebido.L, 4, QString(), dir);
    QRGeralParcela->Fonte.Negrito = QRGeralPrevisao->Fonte.Negrito = QRGeralRecebido->Fonte.Negrito = true;
    res->AntesImprimir = [this](TRelBanda &) {
        if (!m_resumo)
            return false;
        QRResumoPrevisaoTitulo->Visivel = QRResumoPrevisao->Visivel = m_tipo == 0;
        return true;
    };
    geral->AntesImprimir = [this, escreve](TRelBanda &b) {
        escreve(m_geral, QRGeralParcela, QRGeralPrevisao, QRGeralRecebido);
        b.Elementos[1]->Visivel = m_tipo == 0;  // the forecast's dashes
        return true;
    };
}

bool TRelComissoes::Monta(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro)
{
    m_tipo = Tipo;
    m_resumo = Filtro.InResumoVendedor;
    QRLabel1->Texto = Tipo == 0 ? QStringLiteral("Relatório de Comissões em Aberto") : QStringLiteral("Relatório de Comissões");
    QRPrevisaoTitulo->Visivel = Tipo == 0;
    IniciaImpressao(Cabecalho);
    qComissoes.Close();
    qComissoes.Conexao = Conexao;
    qComissoes.SQL = Sql(Tipo, Filtro, qComissoes.Parametros);
    qComissoes.Ordem = QStringList{QStringLiteral("OrdemVendedor"), QStringLiteral("CdRepresentante"),
                                   QStringLiteral("OrdemFornecedor"), QStringLiteral("DtVencimento"),
                                   QStringLiteral("CdPedido"), QStringLiteral("CdParcela")};
    if (Tipo != 0)
        qComissoes.Ordem << QStringLiteral("DtComissao");
    qComissoes.Juncoes = {{QStringLiteral("CdRepresentante"), SqlVendedores},
                          {QStringLiteral("CdFornecedor"), SqlFornecedores}};
    // Parsed as the server sends them, while it still joins and sums the
    // rest: the received sums and, as COPY's text lines, the open kind's
    // hundreds of thousands of installments too.
    qComissoes.AoChegar = true;
    // The open kind of a year in parts, side by side (TConsultaPartes): a
    // year's installments are a few hundred thousand rows, which one
    // statement's process sends alone.
    qComissoes.SqlParte = nullptr;
    if (Tipo == 0)
        qComissoes.SqlParte = [Tipo, Filtro](const QString &condicao) {
            TParametros p;
            return Sql(Tipo, Filtro, p, condicao);
        };
    qComissoes.Pedidos = SqlPedidos(Filtro, qComissoes.ParametrosPedidos);
    qComissoes.AjustesParte = AjustesConsulta(Tipo);
    qComissoes.AbreInstantaneo(AjustesConsulta(Tipo));
    auto campo = [this](const char *n) { return &qComissoes.FieldByName(QLatin1String(n)); };
    const bool aberta = Tipo == 0;
    m_c = {campo("CdPedido"),     campo("DtFechamento"), campo("CdRepresentante"),
           campo("DsRepresentante"), campo("CdFornecedor"), campo("DsCliente"),
           campo("DsFornecedor"), campo("DtVencimento"),  campo("CdCliente"),
           campo("CdParcela"),    campo("VlParcela"),    campo(aberta ? "VlParcela" : "VlParcelaPaga"),
           campo("VlPrevisao"),   campo("VlComissao"),   campo(aberta ? "DtVencimento" : "DtComissao")};
    return !qComissoes.IsEmpty();
}

qint64 TRelComissoes::Dia(const TField *f)
{
    const QDateTime d = f->AsDateTime();
    return d.isValid() ? d.date().toJulianDay() : SemValor;
}

QString TRelComissoes::TextoDia(int i) const
{
    const TField *f = i == 0 ? m_c.DtFechamento : i == 1 ? m_c.DtVencimento : m_c.DtComissao;
    const QDateTime d = f->AsDateTime();
    return d.isValid() ? FormataDataHora(QStringLiteral("dd/mm/yy"), d) : QString();
}

void TRelComissoes::Imprimir(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Tipo, Filtro);
    Visualiza(qComissoes);
}

void RegistraRelatoriosComissoes()
{
    for (int kind : {6, 7})
        RegistraRelatorioVendas(kind, [kind](const QStringList &cabecalho, const TFiltroVendas &filtro) {
            TRelComissoes rel;
            rel.Imprimir(cabecalho, kind == 6 ? 0 : 1, filtro);
        });
}
