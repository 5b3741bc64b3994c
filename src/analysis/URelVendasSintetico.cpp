/*
 * Prints closed or open sales with one line per order and pair of commission rates, with subtotals
 * by firm and agent and a closing summary by agent. Monta copies the filter's choices, clears the
 * totals and opens the query; each row then becomes a TLinhaImpressa, which the detail band prints
 * and adds to one running total. Footers and summary take their sums as the difference between
 * that total and a mark kept at their last closing, so rows must come sorted by the group keys.
 * TBlocosAdiante works blocks out ahead on threads, and the small text caches avoid formatting the
 * same day or value twice.
 */
#include "URelVendasSintetico.h"

#include "Formatos.h"
#include "URelVendasSql.h"
#include "URotinas.h"
#include "USelPedidos.h"
#include "params/UDamParametros.h"

namespace {
const Moeda Cem(100);

QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }
QString FormatoQuantidade() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }

// Left edge and width of a column. The columns leave 1 between them and end at 175 + 19 = 194, the
// 210 of an A4 page less its two side margins of 8.
struct TColuna {
    double X, L;
};
const TColuna cPedido{0, 14}, cData{15, 12}, cCliente{28, 52}, cQtde{81, 16}, cTotal{98, 20}, cDesc{119, 22},
    cLiquido{142, 20}, cPcCom{163, 11}, cVlCom{175, 19};
} // namespace

TRelVendasSintetico::TRelVendasSintetico(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelVendasSintetico"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Vendas - Sintético");
    LeFormatos();
    MontaBandas();
    // A year's lines are freed where the clerk does not wait for them.
    qVendas.LinhasLiberadasAoFundo = true;
}

TRelVendasSintetico::~TRelVendasSintetico() = default;

void TRelVendasSintetico::LeFormatos()
{
    // Read again by each Monta, so a mask changed in the settings reaches the next print of the
    // same report.
    m_valor = TFormatoNumero(FormatoValor());
    m_quantidade = TFormatoNumero(FormatoQuantidade());
}

QString TRelVendasSintetico::Valor(const Moeda &v) const { return m_valor(v); }

// Builds the statement and leaves its values in `p`; `parte` is appended to the conditions as
// given, to restrict the rows further. GROUP BY 10, 11 means the tenth and eleventh selected
// columns, the two commission rates, so a column added before them changes the grouping. An item
// without its own rate takes the order's, and items of one order with different rates give
// separate rows.
QString TRelVendasSintetico::Sql(const TFiltroVendas &f, bool Produtos, TParametros &p, const QString &parte)
{
    const QString dataLinha = SqlDataLinhaVendas(f.InData);
    TCondicoes c;
    // 0 keeps status 1 and 1 keeps status 2; another value leaves the status unrestricted.
    if (f.InPedidos == 0)
        c.Adiciona(QStringLiteral("P.InStatus = 1"));
    else if (f.InPedidos == 1)
        c.Adiciona(QStringLiteral("P.InStatus = 2"));
    const bool regioes = !ListaInteiros(f.ListaRegioes).isEmpty();
    // The product list reads the status dates alone; the order list, the
    // closing where they are missing.
    c.PeriodoVendas(f, !Produtos);
    c.FiltrosLinha(f);
    // Per column, so the planner estimates the lines it keeps (the sum of
    // both flags was taken for 1 line in 200 and the joins planned for it).
    if (const QString trocas = SqlCondicaoTrocas(f.InTrocas); !trocas.isEmpty())
        c.Adiciona(trocas.mid(int(qstrlen(" AND "))));
    // Keeps an order with an instalment whose unpaid commission is above 0.01, or with no
    // instalments at all. A commission of 100.00 with 99.99 paid leaves exactly 0.01 and does not
    // count as open.
    if (f.InComissoesAberto)
        c.Adiciona(QStringLiteral("(EXISTS (SELECT 1 FROM Parcpedi PA WHERE PA.CdPedido = P.CdPedido"
                                  " AND COALESCE(PA.VlComissao, 0) - COALESCE(PA.VlComissaoPaga, 0) > 0.01)"
                                  " OR NOT EXISTS (SELECT 1 FROM Parcpedi PA WHERE PA.CdPedido = P.CdPedido))"));
    p = c.Parametros();
    // The product's row only for its name or a filter on it: otherwise a
    // line with a product key is enough, as the key always names one.
    const bool produto = Produtos || c.E().contains(QLatin1String("PR."));
    if (!produto)
        c.Adiciona(QStringLiteral("I.CdProduto IS NOT NULL"));

    // The five discounts apply one after the other, and a null one counts as zero. With 10 and 5
    // the factor is 0.90 × 0.95 = 0.855, so an item of 200 has 200 - 171 = 29 taken off.
    const QString fator = QStringLiteral("(1 - COALESCE(I.PcDesconto, 0) / 100) * (1 - COALESCE(I.PcDesconto2, 0) / 100)"
                                         " * (1 - COALESCE(I.PcDesconto3, 0) / 100) * (1 - COALESCE(I.PcDesconto4, 0) / 100)"
                                         " * (1 - COALESCE(I.PcDesconto5, 0) / 100)");
    // A line without discounts takes nothing off, exactly.
    const QString semDesconto = SqlItemSemDesconto();
    // One line per order and rate pair, grouped by those keys alone (the
    // order's and the client's columns follow from their keys), so the
    // server sorts or hashes three narrow keys instead of thirty columns;
    // only the columns the report shows or sums.
    // The agent's and the firm's names and the order of the lines are
    // added as the rows are read (Abre).
    return QStringLiteral(
               "SELECT P.CdPedido, P.CdCliente, C.DsCliente, C.DsFantasia, P.CdFornecedor, P.CdRepresentante,"
               " P.NrPedido, P.NrPedidoFabrica, %1 AS DtFechamento,"
               " COALESCE(I.PcComissao, P.PcComissao) AS PcComissao, COALESCE(I.PcComissao2, P.PcComissao2) AS PcComissao2,"
               " COALESCE(P.InComissao2, 0) AS InComissao2, P.PcDesconto, P.PcDesconto2, P.PcDesconto3, P.PcDesconto4,"
               " P.PcDesconto5, P.PcDesconto6, P.PcDesconto7, %2 AS DsObservacoes,"
               " SUM(I.QtProduto) AS QtProduto, SUM(I.QtProduto * I.VlProduto) AS VlProduto,"
               " ROUND(SUM(CASE WHEN %3 THEN 0 ELSE I.QtProduto * I.VlProduto - I.QtProduto * I.VlProduto * %4 END), 4)"
               " AS VlDescontoItem, %7 AS DsProduto"
               " FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
               " JOIN Represen R ON R.CdRepresentante = P.CdRepresentante%8"
               " JOIN Clientes C ON C.CdCliente = P.CdCliente JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor %5"
               "WHERE TRUE%6"
               " GROUP BY P.CdPedido, C.CdCliente, 10, 11")
        .arg(dataLinha, Produtos ? QStringLiteral("CAST(LEFT(P.DsObservacoes, 255) AS VARCHAR(255))") : QStringLiteral("NULL"),
             semDesconto, fator, regioes ? QStringLiteral("JOIN Cidades CI ON CI.CdCidade = C.CdCidade ") : QString(),
             c.E() + parte,
             Produtos ? QStringLiteral("MAX(PR.DsProduto)") : QStringLiteral("NULL"),
             produto ? QStringLiteral(" JOIN Produtos PR ON PR.CdProduto = I.CdProduto") : QString());
}

// SET LOCAL holds for the transaction alone. PostgreSQL grants work_mem to each sort or hash in
// each process, so raising it together with the workers multiplies the memory one report can take.
const char *const TRelVendasSintetico::AjusteConsulta =
    "SET LOCAL work_mem = '48MB'; SET LOCAL max_parallel_workers_per_gather = 4";
// Listed after AjusteConsulta in AjustesParte, it lowers the workers from 4 to 2 and leaves
// work_mem as set there.
const char *const TRelVendasSintetico::AjusteParte = "SET LOCAL max_parallel_workers_per_gather = 2";

void TRelVendasSintetico::Abre(TConsultaPartes &q, const TFiltroVendas &Filtro, bool Produtos, TConexao *Conexao)
{
    PreparaConsulta(q, Filtro, Produtos, Conexao);
    q.AbreInstantaneo({QLatin1String(AjusteConsulta)});
}

// Sets up the query without opening it. The whole statement, the statement of a part and the
// period's conditions all come from the same filter and the same `Produtos`, and must stay in step
// for the parts to add up to the whole.
void TRelVendasSintetico::PreparaConsulta(TConsultaPartes &q, const TFiltroVendas &Filtro, bool Produtos, TConexao *Conexao)
{
    q.Close();
    q.Conexao = Conexao;
    q.SQL = Sql(Filtro, Produtos, q.Parametros);
    // The filter is captured by copy, so the function does not depend on the caller's object. Its
    // parameters are dropped because the same filter gives the ones already in q.Parametros, and
    // the extra condition adds none here.
    q.SqlParte = [Filtro, Produtos](const QString &condicao) {
        TParametros p;
        return Sql(Filtro, Produtos, p, condicao);
    };
    // The period's conditions on their own, with their own parameters, separate from those of the
    // full statement.
    TCondicoes pedidos;
    pedidos.PeriodoVendas(Filtro, !Produtos);
    q.Pedidos = pedidos.E();
    q.ParametrosPedidos = pedidos.Parametros();
    q.AjustesParte = {QLatin1String(AjusteConsulta), QLatin1String(AjusteParte)};
    // The agent's and the firm's names and sort ranks are looked up by code, which is why the
    // statement selects the codes alone.
    q.Juncoes = {{QStringLiteral("CdRepresentante"),
                  TConsultaLote::SqlNomes(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"),
                                          QStringLiteral("DsRepresentante"), QStringLiteral("DsRepresentante"),
                                          QStringLiteral("OrdemRepresentante"))},
                 {QStringLiteral("CdFornecedor"),
                  TConsultaLote::SqlNomes(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                                          QStringLiteral("DsFantasia"), QStringLiteral("DsFornecedor"),
                                          QStringLiteral("OrdemFornecedor"))}};
    // By firm when broken by firm, then by agent's name, date, order and rates.
    q.Ordem = Filtro.InQuebrarRepresentada ? QStringList{QStringLiteral("OrdemFornecedor"), QStringLiteral("CdFornecedor")}
                                           : QStringList();
    // Order and rates come last and settle ties, as together they identify a row. The agent's rank
    // and code come before the date because the agent's group and the summary expect her rows to
    // follow one another.
    q.Ordem << QStringLiteral("OrdemRepresentante") << QStringLiteral("CdRepresentante") << QStringLiteral("DtFechamento")
            << QStringLiteral("CdPedido") << QStringLiteral("PcComissao") << QStringLiteral("PcComissao2");
    q.AoChegar = true;
}

// Takes the trade name when the setting is 1, else the legal name, trimmed. One DsSigla value
// prints the name without the code; there the text read is returned as it is when trimming removed
// nothing.
QString TRelVendasSintetico::NomeCliente(const TField &razao, const TField &fantasia, const TField &codigo)
{
    const bool porFantasia = DMParametros && DMParametros->InFantasiaRazaoSocial == 1;
    const QString lido = (porFantasia ? fantasia : razao).AsString();
    const QStringView nome = QStringView(lido).trimmed();
    if (DMParametros && DMParametros->DsSigla == QLatin1String("krevala"))
        return nome.size() == lido.size() ? lido : nome.toString();
    // One text, made at its size: the name, " [", the code and "]".
    QString r;
    // The 24 leave 21 characters for the code beside the three of the brackets and the space.
    r.reserve(nome.size() + 24);
    r.append(nome);
    r.append(QLatin1String(" ["));
    codigo.AnexaTexto(r);
    r.append(QLatin1Char(']'));
    return r;
}

// Values other than 1 and 2 fall back to the order's own code.
const char *TRelVendasSintetico::CampoNumeroPedido(int InNumeracao)
{
    return InNumeracao == 1 ? "NrPedido" : InNumeracao == 2 ? "NrPedidoFabrica" : "CdPedido";
}


void TRelVendasSintetico::AchaCampos() { AchaCampos(qVendas, m_linhaCampos); }

// Fills `campos` by position: the order of the names must be that of TCampoLinha, as the fields
// are later read by those constants. fNumero is both the count of fixed names and the index of the
// order number's field, so the array needs fNumero + 1 places. The pointers belong to the dataset
// and are looked up again after a new opening.
void TRelVendasSintetico::AchaCampos(TDataSet &dados, TField **campos) const
{
    static const char *const nomes[fNumero] = {
        "VlProduto", "VlDescontoItem", "PcDesconto", "PcDesconto2", "PcDesconto3", "PcDesconto4", "PcDesconto5",
        "PcDesconto6", "PcDesconto7", "PcComissao", "PcComissao2", "InComissao2", "QtProduto", "DtFechamento",
        "CdRepresentante", "DsRepresentante", "DsCliente", "DsFantasia", "CdCliente"};
    for (int i = 0; i < fNumero; ++i)
        campos[i] = &dados.FieldByName(QLatin1String(nomes[i]));
    campos[fNumero] = &dados.FieldByName(QLatin1String(CampoNumeroPedido(InNumeracao)));
}

// Starts at most one thread per block. The flags are cleared before a thread exists, so none can
// mark a block done and have it reset.
TBlocosAdiante::TBlocosAdiante(int blocos, int threads, TFaz faz)
    : m_blocos(std::max(0, blocos)), m_quantasThreads(std::max(0, threads)), m_faz(std::move(faz)),
      m_prontos(std::make_unique<std::atomic<bool>[]>(size_t(m_blocos)))
{
    for (int b = 0; b < m_blocos; ++b)
        m_prontos[size_t(b)].store(false, std::memory_order_relaxed);
    for (int t = 0; t < m_quantasThreads && t < m_blocos; ++t) {
        try {
            m_threads.emplace_back(&TBlocosAdiante::Trabalha, this, t);
        } catch (const std::system_error &) {
            // When the system refuses a thread, the ones already started do the work; with none,
            // Espera does it on the caller's thread.
            break;
        }
    }
}

// Each thread finishes the block it is on and takes no other. They are joined here because they
// use this object's members.
TBlocosAdiante::~TBlocosAdiante()
{
    m_parar = true;
    for (std::thread &t : m_threads)
        t.join();
}

void TBlocosAdiante::Trabalha(int thread)
{
    while (!m_parar) {
        // fetch_add gives each block to a single thread, in rising order, so the first pages'
        // blocks are started first.
        const int b = m_proximo.fetch_add(1);
        if (b >= m_blocos)
            return;
        try {
            m_faz(thread, b);
        } catch (...) {
            // The first error is kept for Espera to throw, and m_parar makes the other threads
            // stop after their current block. An exception leaving a thread's function would end
            // the program.
            const std::lock_guard<std::mutex> l(m_mutex);
            if (!m_erro)
                m_erro = std::current_exception();
            m_parar = true;
            m_feito.notify_all();
            return;
        }
        {
            // Set under the mutex so that Espera cannot test the flag, miss the change and then
            // sleep through the notification.
            const std::lock_guard<std::mutex> l(m_mutex);
            m_prontos[size_t(b)].store(true, std::memory_order_release);
        }
        m_feito.notify_all();
    }
}

// Returns once the block is done, and at once for an index out of range. The acquire here pairs
// with the release that marks the block, so what m_faz wrote is visible to the caller without
// taking the mutex.
void TBlocosAdiante::Espera(int bloco)
{
    if (bloco < 0 || bloco >= m_blocos || m_prontos[size_t(bloco)].load(std::memory_order_acquire))
        return;
    if (m_threads.empty()) {
        // Taken in order, so the blocks before it are done already.
        while (!m_prontos[size_t(bloco)].load(std::memory_order_acquire)) {
            const int b = m_proximo.fetch_add(1);
            if (b >= m_blocos)
                return;
            // The caller works under index m_quantasThreads, one past the threads' own, so state
            // kept per index needs one more place. Waiting for block 5 with 0 to 2 done works out
            // 3, 4 and 5; an exception goes straight to the caller.
            m_faz(m_quantasThreads, b);
            m_prontos[size_t(b)].store(true, std::memory_order_release);
        }
        return;
    }
    std::unique_lock<std::mutex> l(m_mutex);
    // An error ends the wait even when it came from another block, since the threads have stopped
    // and this one may not get done.
    m_feito.wait(l, [&] { return m_erro || m_prontos[size_t(bloco)].load(std::memory_order_acquire); });
    if (m_erro)
        std::rethrow_exception(m_erro);
}

// Formats a day once: the last day is compared first, then the map is searched by Julian day. The
// result refers to m_texto, which the next call may change, so a caller that keeps it must copy
// it. An invalid date gives an empty text.
const QString &TTextoDia::operator()(const QDateTime &d)
{
    if (!d.isValid()) {
        static const QString nenhum;
        return nenhum;
    }
    const QDate dia = d.date();
    if (dia == m_dia)
        return m_texto;
    auto achado = m_textos.constFind(dia.toJulianDay());
    if (achado == m_textos.cend()) {
        // A period of years is still a few thousand days; past that, start over.
        if (m_textos.size() >= 8192)
            m_textos.clear();
        achado = m_textos.insert(dia.toJulianDay(), FormataDataHora(QStringLiteral("dd/mm/yy"), d));
    }
    m_dia = dia;
    m_texto = *achado;
    return m_texto;
}

// Remembers the last value and its text, for runs of equal values. m_feito is needed because a
// first value equal to the initial m_valor would otherwise return a text not yet made; the mask is
// compared as well, so a new format is not answered with the old text.
const QString &TTextoValor::operator()(const Moeda &v)
{
    if (!m_feito || !(v == m_valor) || m_formato.Mascara() != m_mascara) {
        m_texto = m_formato(v);
        m_valor = v;
        m_mascara = m_formato.Mascara();
        m_feito = true;
    }
    return m_texto;
}

// The fields are looked up at the first row after Zera, which sets the pointers to null.
TRelVendasSintetico::TLinha TRelVendasSintetico::Calcula()
{
    if (!m_linhaCampos[0])
        AchaCampos();
    return CalculaDe(m_linhaCampos);
}

// Works out a row's net value, the text of its discounts and its commission. A gross of 1000 with
// 50 off the items and order rates of 10 and 5 goes 950, 855, 812.25; the text is the 50 in the
// value mask followed by "+10%+5%". Rates print without decimals but are applied in full.
TRelVendasSintetico::TLinha TRelVendasSintetico::CalculaDe(TField *const *campos) const
{
    auto m = [campos](TCampoLinha c) { return campos[c]->AsMoeda(); };
    TLinha l;
    l.Bruto = m(fVlProduto);
    Moeda liquido = l.Bruto;
    const Moeda descontoItem = m(fVlDescontoItem);
    if (descontoItem > Moeda()) {
        liquido -= descontoItem;
        l.Descontos = Valor(descontoItem);
    }
    // With an empty first rate the later ones still lower the net but stay out of the text: a
    // second rate of 5 alone takes 5% off unlisted.
    const bool primeiro = m(fPcDesconto) > Moeda();
    for (TCampoLinha campo : {fPcDesconto, fPcDesconto2, fPcDesconto3, fPcDesconto4, fPcDesconto5, fPcDesconto6,
                              fPcDesconto7}) {
        const Moeda taxa = m(campo);
        if (taxa > Moeda()) {
            liquido = liquido * (Cem - taxa) / Cem;
            // The order's rates are listed only after a first one.
            if (primeiro)
                l.Descontos += (l.Descontos.isEmpty() ? QString() : QStringLiteral("+")) +
                               FormataNumero(QStringLiteral("#,##0"), taxa) + QLatin1Char('%');
        }
    }
    l.Liquido = liquido;
    l.Desconto = l.Bruto - liquido;
    const Moeda pc = m(fPcComissao);
    l.PcComissao = Moeda();
    // Without a gross value or an office rate, the commission is zero and its rate prints as zero,
    // not as a dash.
    if (l.Bruto > Moeda() && pc > Moeda()) {
        const Moeda escritorio = liquido * pc / Cem;
        const Moeda pc2 = m(fPcComissao2);
        // With InComissao2 at zero the second rate is a share of the first: 10 and 40 give 4% of
        // the net. Otherwise it applies to the net directly.
        const Moeda taxaVendedor = m(fInComissao2).EhZero() ? pc * pc2 / Cem : pc2;
        const Moeda vendedor = liquido * taxaVendedor / Cem;
        if (InComissao == 0) {
            l.VlComissao = escritorio;
            l.PcComissao = pc;
        } else {
            // Net 1000 at 10 and 40 gives the office 100 and the agent 40. InComissao 0 prints
            // 100, 1 prints 40 and other values the remaining 60; the rate is then worked back
            // from the value, 60 × 100 / 1000 = 6, and is left empty when the net is not above
            // zero.
            l.VlComissao = InComissao == 1 ? vendedor : escritorio - vendedor;
            l.PcComissao = liquido > Moeda() ? std::optional<Moeda>(l.VlComissao * Cem / liquido) : std::nullopt;
        }
    }
    return l;
}

// Brings the report back to its state before the first row. m_resumoAtual points into m_resumo and
// must be dropped with it, and the field pointers and kept lines belong to the previous reading of
// the query.
void TRelVendasSintetico::Zera()
{
    m_corrido = m_representada = m_vendedor = m_marcaResumo = TSoma();
    m_resumo.clear();
    m_resumoAtual = nullptr;
    m_impressa.Esquece();
    m_campos.Esquece();
    std::fill(std::begin(m_linhaCampos), std::end(m_linhaCampos), nullptr);
    QRMemo1->Linhas.clear();
}

// Gives the current agent what was summed since the last mark, then moves the mark. With 500
// running and the mark at 300 she gets 200; a second call adds nothing. It adds to her entry,
// since an agent can come back under another firm.
void TRelVendasSintetico::FechaResumo()
{
    if (m_resumoAtual) {
        m_resumoAtual->Qt += m_corrido.Qt - m_marcaResumo.Qt;
        m_resumoAtual->Liquido += m_corrido.Liquido - m_marcaResumo.Liquido;
        m_resumoAtual->Comissao += m_corrido.Comissao - m_marcaResumo.Comissao;
    }
    m_marcaResumo = m_corrido;
}

// Lays out the bands once, in the constructor. The functions set here run while pages are drawn
// and read the members then, so the filter's choices may change between prints without rebuilding.
void TRelVendasSintetico::MontaBandas()
{
    const int dir = Qt::AlignRight;
    const double largura = QuickRep1.LarguraUtil();
    QList<TRelElemento *> comissao;
    for (auto [c, t, a] : {std::tuple{cPedido, "Pedido", int(Qt::AlignLeft)}, {cData, "Data", int(Qt::AlignLeft)},
                           {cCliente, "Cliente", int(Qt::AlignLeft)}, {cQtde, "Qtde.", dir}, {cTotal, "Vl.Total", dir},
                           {cDesc, "Desc.", dir}, {cLiquido, "Vl.Líquido", dir}, {cPcCom, "% Com.", dir},
                           {cVlCom, "Comissão", dir}}) {
        auto *r = bndColunas->Rotulo(c.X, 0.8, c.L, 4, QString::fromUtf8(t), a);
        r->Fonte.Negrito = true;
        if (c.X >= cPcCom.X)
            comissao << r;
    }
    // The first page starts the totals again, so rendering the same report twice does not double
    // them.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1)
            Zera();
        return true;
    };
    auto campo = [this](const char *n) -> TField & { return Campo(n); };

    auto grupo = [&](const char *chave, std::function<QString()> titulo) {
        TRelGrupo *g = QuickRep1.AdicionaGrupo([campo, chave] { return campo(chave).Value(); }, 7, 7);
        auto *r = g->Cabecalho->Rotulo(1, 1, largura - 2, 4.5, QString());
        r->Fonte.Negrito = true;
        g->Cabecalho->Adiciona<TRelMoldura>(0, 0.5, largura, 5.5);
        g->Cabecalho->AntesImprimir = [r, titulo](TRelBanda &) {
            r->Texto = titulo();
            return true;
        };
        return g;
    };
    // Added before the agent's group, the same way round as the sort in PreparaConsulta.
    TRelGrupo *gRepresentada = grupo("CdFornecedor", [campo] {
        return RotuloFornecedor + QStringLiteral(": ") + campo("DsFornecedor").AsString().trimmed() + QStringLiteral(" [") +
               campo("CdFornecedor").AsString() + QLatin1Char(']');
    });
    TRelGrupo *gVendedor = grupo("CdRepresentante", [campo] {
        return QStringLiteral("Vendedor: ") + campo("DsRepresentante").AsString().trimmed() + QStringLiteral(" [") +
               campo("CdRepresentante").AsString() + QLatin1Char(']');
    });

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QString()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Texto = std::move(valor);
        return t;
    };
    texto(cPedido, Qt::AlignLeft, [this] { return m_impressa->Numero; });
    texto(cData, Qt::AlignLeft, [this] { return m_impressa->Data; });
    texto(cCliente, Qt::AlignLeft, [this] { return m_impressa->Cliente; });
    texto(cQtde, dir, [this] { return m_impressa->Quantidade; });
    texto(cTotal, dir, [this] { return m_impressa->Bruto; });
    texto(cDesc, dir, [this] { return m_impressa->Linha.Descontos; });
    texto(cLiquido, dir, [this] { return m_impressa->Liquido; });
    comissao << texto(cPcCom, dir, [this] { return m_impressa->Taxa; });
    comissao << texto(cVlCom, dir, [this] { return m_impressa->Comissao; });
    // Brings m_impressa to the current row before the texts above read it, and adds the row to the
    // running total that the footers and the summary subtract from.
    det->AntesImprimir = [this](TRelBanda &) {
        m_impressa.De(*this, qVendas);
        // The lines of an agent follow one another: her entry is looked up
        // when the agent changes, and given what her lines summed. Her name
        // is joined by her code, so the same code brings the same name.
        const int vendedor = m_impressa->Vendedor;
        if (!m_resumoAtual || m_vendedorAtual != vendedor) {
            FechaResumo();
            m_resumoAtual = &m_resumo[{F(fDsRepresentante).AsString().trimmed(), vendedor}];
            m_vendedorAtual = vendedor;
        }
        const TLinha &linha = m_impressa->Linha;
        m_corrido.Qt += m_impressa->Qt;
        m_corrido.Liquido += linha.Liquido;
        m_corrido.Comissao += linha.VlComissao;
        m_corrido.Desconto += linha.Desconto;
        return true;
    };

    auto rodape = [&](TRelBanda *b, const QString &titulo, TSoma &marca) {
        b->Rotulo(cCliente.X, 1, cCliente.L, 4, titulo, dir)->Fonte.Negrito = true;
        QList<TRelRotulo *> r;
        for (const TColuna &c : {cQtde, cTotal, cLiquido, cPcCom, cVlCom}) {
            r << b->Rotulo(c.X, 1, c.L, 4, QString(), dir);
            r.last()->Fonte.Negrito = true;
        }
        comissao << r[3] << r[4];
        b->Adiciona<TRelLinha>(cQtde.X, 5.5, largura - cQtde.X, 0);
        // `marca` is a member of the report, so the reference outlives this function. Each level
        // has its own mark: the agent's footer moves hers without disturbing the firm's, which
        // still spans all its agents.
        b->AntesImprimir = [this, r, &marca](TRelBanda &) {
            // What the lines summed since this group's last footer.
            const TSoma s{m_corrido.Qt - marca.Qt, m_corrido.Liquido - marca.Liquido, m_corrido.Comissao - marca.Comissao,
                          m_corrido.Desconto - marca.Desconto};
            marca = m_corrido;
            r[0]->Texto = m_quantidade(s.Qt);
            // The running total holds no gross value; net plus discount gives it back.
            r[1]->Texto = Valor(s.Liquido + s.Desconto);
            r[2]->Texto = Valor(s.Liquido);
            // The rate comes from the sums, not from an average of the lines: 1000 at 5% and 3000
            // at 1% give 80 on 4000, which is 2%, not 3%.
            r[3]->Texto = Valor(s.Liquido > Moeda() ? Arredonda(s.Comissao * Cem / s.Liquido, 2) : Moeda());
            r[4]->Texto = Valor(s.Comissao);
            return true;
        };
    };
    rodape(gVendedor->Rodape.get(), QStringLiteral("Total por Vendedor:"), m_vendedor);
    rodape(gRepresentada->Rodape.get(), QStringLiteral("Total por Representada:"), m_representada);

    TRelBanda *res = QuickRep1.Resumo(12);
    res->Rotulo(0, 1, 30, 4, QStringLiteral("RESUMO:"))->Fonte.Negrito = true;
    QRMemo1 = res->Adiciona<TRelMemo>(0, 6, largura, 4);
    // A wrapped line would break the columns, which are made by padding with spaces.
    QRMemo1->QuebraLinha = false;
    QRMemo1->Fonte.Nome = QStringLiteral("Courier New");
    QRMemo1->Fonte.Negrito = true;
    // Captions over the memo's columns: net ends at character 75, rate at 87,
    // commission at 99, in the memo's fixed-pitch face.
    const double letra = LarguraTextoMm(QuickRep1.FonteDe(QRMemo1->Fonte), QStringLiteral("0"));
    auto titulo = [&](int fim, int largura, const QString &texto) {
        TRelRotulo *r = res->Rotulo((fim - largura) * letra, 1, largura * letra, 4, texto, Qt::AlignRight);
        r->Fonte = QRMemo1->Fonte;
        return r;
    };
    QRLabel3 = titulo(75, 15, QStringLiteral("Vl.Líquido"));
    QRLabelPcComissao2 = titulo(87, 12, QStringLiteral("% Com."));
    QRLabelVlComissao2 = titulo(99, 12, QStringLiteral("Comissão"));
    res->AntesImprimir = [this](TRelBanda &) {
        // The last agent has no change of agent after her, so her lines are given to her here,
        // before the entries are read.
        FechaResumo();
        QRLabelPcComissao2->Visivel = QRLabelVlComissao2->Visivel = InExibirComissoes;
        QStringList &m = QRMemo1->Linhas;
        m << Replica(80, QLatin1Char('-'));
        auto linha = [this, &m](const QString &nome, const TResumo &r) {
            // Widths 60 + 15 + 12 + 12 end the columns at 75, 87 and 99, where the captions end.
            // Without commissions, 24 spaces keep the line at the same length.
            QString s = CompletaEsquerda(nome, 60) + CompletaEsquerda(Valor(r.Liquido), 15);
            if (InExibirComissoes) {
                const QString pc = r.Liquido > Moeda() ? Valor(r.Comissao * Cem / r.Liquido) : QStringLiteral("-");
                s += CompletaEsquerda(pc, 12) + CompletaEsquerda(Valor(r.Comissao), 12);
            } else {
                s += QString(24, QLatin1Char(' '));
            }
            m << s;
        };
        TResumo total;
        // The total takes in each agent's entry even when the filter leaves the agents' lines out.
        for (auto i = m_resumo.cbegin(); i != m_resumo.cend(); ++i) {
            if (InResumoVendedor)
                linha(i.key().first, i.value());
            total.Qt += i.value().Qt;
            total.Liquido += i.value().Liquido;
            total.Comissao += i.value().Comissao;
        }
        m << QString();
        linha(QStringLiteral("*** TOTAL GERAL"), total);
        return true;
    };

    // The commission columns show only when asked for.
    auto *colunas = bndColunas;
    auto antes = colunas->AntesImprimir;
    // Set with the captions, ahead of the rows, for the columns in the detail and footers too. The
    // handler already on the band, if there is one, still runs and decides whether it prints.
    colunas->AntesImprimir = [this, comissao, antes](TRelBanda &b) {
        for (TRelElemento *e : comissao)
            e->Visivel = InExibirComissoes;
        return antes ? antes(b) : true;
    };
    // The real keys are kept so that Quebra can put them back after a print with the group
    // switched off.
    m_gRepresentada = {gRepresentada, gRepresentada->Chave};
    m_gVendedor = {gVendedor, gVendedor->Chave};
}

// Holds its own field pointers and text caches, so lines can be made from a dataset other than the
// report's query without changing the report.
TRelVendasSintetico::TFazLinha::TFazLinha(const TRelVendasSintetico &r, TDataSet &dados)
    : r(r), m_quantidade(r.m_quantidade), m_taxa(r.m_valor)
{
    r.AchaCampos(dados, m_c);
}

void TRelVendasSintetico::TFazLinha::operator()(TLinhaImpressa &l)
{
    l.Linha = r.CalculaDe(m_c);
    l.Qt = m_c[fQtProduto]->AsMoeda();
    l.Vendedor = m_c[fCdRepresentante]->AsInteger();
    // AnexaTexto appends, so a reused line must lose its old number first.
    l.Numero.clear();
    m_c[fNumero]->AnexaTexto(l.Numero);
    l.Data = m_dia(m_c[fDtFechamento]->AsDateTime());
    l.Cliente = NomeCliente(*m_c[fDsCliente], *m_c[fDsFantasia], *m_c[fCdCliente]);
    l.Quantidade = m_quantidade(l.Qt);
    l.Bruto = r.Valor(l.Linha.Bruto);
    l.Liquido = r.Valor(l.Linha.Liquido);
    // The commission columns print only when asked for.
    if (r.InExibirComissoes) {
        l.Taxa = l.Linha.PcComissao ? m_taxa(*l.Linha.PcComissao) : QStringLiteral("-");
        l.Comissao = r.Valor(l.Linha.VlComissao);
    }
}

std::shared_ptr<const TPaginasRelatorio> TRelVendasSintetico::Prepara(TDataSet &dados)
{
    return m_impressa.Prepara(*this, dados, qVendas, Adiante);
}

void TRelVendasSintetico::Quebra(const TQuebra &q, bool ativa)
{
    // An inactive group has one key for all rows and prints nothing.
    q.Grupo->Chave = ativa ? q.Chave : [] { return QVariant(); };
    q.Grupo->Cabecalho->Visivel = q.Grupo->Rodape->Visivel = ativa;
}

// The choices are set before a row is read: InNumeracao picks the order number's field and
// InComissao the commission. Zera comes before the opening, which would leave its pointers aimed
// at the old fields.
bool TRelVendasSintetico::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    LeFormatos();
    InComissao = Filtro.InComissao;
    InNumeracao = Filtro.InNumeracao;
    InExibirComissoes = Filtro.InExibirComissoes;
    InResumoVendedor = Filtro.InResumoVendedor;
    Quebra(m_gRepresentada, Filtro.InQuebrarRepresentada);
    Quebra(m_gVendedor, Filtro.InQuebrarVendedor);
    Zera();
    Abre(qVendas, Filtro, false, Conexao);
    return !qVendas.IsEmpty();
}

void TRelVendasSintetico::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    // The result is not needed, as Visualiza tests for rows itself, shows the message and closes
    // the query.
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}

void RegistraRelatoriosSinteticos()
{
    RegistraRelatorioVendas(1, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
        // A local report is enough: Imprimir returns after the preview has closed.
        TRelVendasSintetico rel;
        rel.Imprimir(cabecalho, filtro);
    });
}
