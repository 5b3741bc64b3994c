#include "URelVendasCruzadas.h"

#include "Formatos.h"
#include "URotinas.h"
#include "USelPedidos.h"
#include "URelResumoVendasDiario.h"
#include "URelVendasSql.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }
QString FormatoQuantidade() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }
QString Valor2(const Moeda &v) { return FormataCentavos(v); }

// An amount in its mask, "#,##0.00" (the usual one) the quick way.
QString FormataMascara(const QString &mascara, const Moeda &v)
{
    return mascara == u"#,##0.00" ? FormataCentavos(v) : FormataNumero(mascara, v);
}

// Grid of the portrait page, in mm: x, width.
struct TColuna {
    double X, L;
};
const TColuna cNome{0, 74}, cQtde{75, 20}, cBruto{96, 24}, cDesc{121, 22}, cLiquido{144, 24}, cComissao{169, 25};

Moeda Campo(TQuery &q, const char *nome) { return q.FieldByName(QLatin1String(nome)).AsMoeda(); }
} // namespace

QString PercentualOuTraco(const Moeda &parte, const Moeda &base)
{
    if (base <= Moeda())
        return QStringLiteral("-");
    // Rounded once, to the cent of a percent, from the hundredths of a cent.
    return Valor2(Arredonda(parte * Moeda(10000) / base, 0) / Moeda(100));
}

QString SqlSomasVendasFechadas(const TFiltroVendas &f, const QStringList &chaves, bool comissao, TParametros &p)
{
    // Whole months whose filters the monthly sums answer are read from them
    // (P is then VendasMensais), with the same joins and conditions; the
    // detail statement serves the rest.
    const bool mensal = SomasMensaisAtendem(f);
    // Without a product or a collection to filter or key on, the sums by
    // client (which keep the product's group) answer with fewer rows.
    static const QRegularExpression maisFino(QStringLiteral("\\bI\\.|\\bPR\\.(?!CdGrupoProduto\\b)"));
    const bool porCliente = mensal && f.CdProduto <= 0 && f.CdColecao <= 0
                            && std::none_of(chaves.begin(), chaves.end(),
                                            [](const QString &k) { return k.contains(maisFino); });
    const auto fonte = [porCliente](QString sql) {
        return porCliente ? sql.replace(QStringLiteral("PR.CdGrupoProduto"), QStringLiteral("P.CdGrupoProduto")) : sql;
    };
    TCondicoes c;
    if (mensal) {
        c.Adiciona(QStringLiteral("P.DtMes BETWEEN :MesInicial AND :MesFinal"), QStringLiteral("MesInicial"),
                   f.DtInicial.date());
    } else {
        c.Periodo(QStringLiteral("P.DtFechamento"), f.DtInicial, f.DtFinal);
    }
    if (f.InPedidos == 0)
        c.Adiciona(QStringLiteral("P.InStatus = 1"));
    else if (f.InPedidos == 1)
        c.Adiciona(QStringLiteral("P.InStatus = 2"));
    const bool regioes = !ListaInteiros(f.ListaRegioes).isEmpty();
    c.FiltrosCliente(f).FiltrosChavesPedido(f);
    if (mensal) {
        c.FiltrosProduto(f, QStringLiteral("P.CdProduto"));
        if (f.InTrocas == 0 || f.InTrocas == 1)
            c.Adiciona(QStringLiteral("P.InTroca = %1").arg(f.InTrocas));
    } else {
        c.FiltrosPedido(f).FiltrosProduto(f);
    }
    p = c.Parametros();
    if (mensal)
        p.Adiciona(QStringLiteral("MesFinal"), QDate(f.DtFinal.date().year(), f.DtFinal.date().month(), 1));

    QString somas;
    if (mensal) {
        somas = QStringLiteral("SUM(P.QtProduto) AS QtProduto, SUM(P.VlProduto) AS VlProduto, SUM(P.VlLiquido) AS VlLiquido");
        if (comissao)
            somas += f.InComissao == 1   ? QStringLiteral(", SUM(P.VlComissaoVendedor) AS VlComissao")
                     : f.InComissao == 2 ? QStringLiteral(", SUM(P.VlComissaoLiquida) AS VlComissao")
                                         : QStringLiteral(", SUM(P.VlComissao) AS VlComissao");
    } else {
        // Each line's amounts kept to four places, as the stored ones are:
        // the gross, the net with every discount applied one after the
        // other, and the commission of the chosen view worked out on that
        // net (the monthly sums keep the same three).
        const QString bruto = QStringLiteral("COALESCE(I.QtProduto, 0) * COALESCE(I.VlProduto, 0)");
        const QString liquido = QStringLiteral("ROUND(%1%2, 4)").arg(bruto, SqlFatoresDesconto());
        somas = QStringLiteral("SUM(COALESCE(I.QtProduto, 0)) AS QtProduto, SUM(ROUND(%1, 4)) AS VlProduto, "
                               "SUM(%2) AS VlLiquido")
                    .arg(bruto, liquido);
        if (comissao) {
            const QString pc = QStringLiteral("COALESCE(I.PcComissao, P.PcComissao, 0)");
            const QString escritorio = QStringLiteral("%1 * %2 / 100").arg(liquido, pc);
            const QString vendedor = QStringLiteral("CASE WHEN COALESCE(P.InComissao2, 0) = 1"
                                                    " THEN %1 * COALESCE(P.PcComissao2, 0) / 100"
                                                    " ELSE %1 * %2 / 100 * COALESCE(P.PcComissao2, 0) / 100 END")
                                         .arg(liquido, pc);
            const QString porLinha = f.InComissao == 1 ? vendedor
                                     : f.InComissao == 2
                                         ? escritorio + QStringLiteral(" - (") + vendedor + QLatin1Char(')')
                                         : escritorio;
            somas += QStringLiteral(", SUM(ROUND(%1, 4)) AS VlComissao").arg(porLinha);
        }
    }
    QStringList grupo;
    for (int i = 1; i <= chaves.size(); ++i)
        grupo << QString::number(i);
    // The lines of orders with an agent, a client, a firm and items whose
    // product exists, as the names joined afterwards need.
    return QStringLiteral("SELECT %1, %2 FROM %3 "
                          "JOIN Represen R ON R.CdRepresentante = P.CdRepresentante "
                          "%4"
                          "JOIN Clientes C ON C.CdCliente = P.CdCliente "
                          "JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor "
                          "%5"
                          "WHERE TRUE%6%7 GROUP BY %8")
        .arg(fonte(chaves.join(QStringLiteral(", "))), somas,
             porCliente ? QStringLiteral("VendasMensaisClientes P")
             : mensal   ? QStringLiteral("VendasMensais P")
                        : QStringLiteral("Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"),
             porCliente ? QString()
             : mensal   ? QStringLiteral("JOIN Produtos PR ON PR.CdProduto = P.CdProduto ")
                        : QStringLiteral("JOIN Produtos PR ON PR.CdProduto = I.CdProduto "),
             regioes ? QStringLiteral("JOIN Cidades CI ON CI.CdCidade = C.CdCidade ") : QString(), fonte(c.E()),
             mensal ? QString() : SqlCondicaoTrocas(f.InTrocas), grupo.join(QStringLiteral(", ")));
}

// ---------------------------------------------------------------------------

QString TRelVendasCruzado::Titulo(int Tipo)
{
    switch (Tipo) {
    case 3: return QStringLiteral("Relatório de Vendas - Representadas e Grupos");
    case 4: return QStringLiteral("Relatório de Vendas - Representadas e Clientes");
    case 10: return QStringLiteral("Relatório de Vendas - Grupos e Clientes");
    default: return QStringLiteral("Relatório de Vendas - Representada/Vendedor");
    }
}

QString TRelVendasCruzado::Sql(int Tipo, const TFiltroVendas &f, bool FantasiaRazao, TParametros &p)
{
    // Summed on the codes first; the names come after, one per line.
    const QString vendedor = f.InQuebrarVendedor ? QStringLiteral("P.CdRepresentante AS Rep") : QStringLiteral("0 AS Rep");
    const QString nomeVendedor =
        f.InQuebrarVendedor ? QStringLiteral("S.Rep AS CdRepresentante, NV.DsRepresentante")
                            : QStringLiteral("S.Rep AS CdRepresentante, CAST('Todos/Agrupado' AS VARCHAR) AS DsRepresentante");
    const QString juncaoVendedor =
        f.InQuebrarVendedor ? QStringLiteral("JOIN Represen NV ON NV.CdRepresentante = S.Rep ") : QString();
    // The discounts are the gross less the net, worked out per line printed.
    const QString somas = QStringLiteral("S.QtProduto, S.VlProduto, S.VlLiquido, S.VlComissao");
    if (Tipo == 5)
        return QStringLiteral("SELECT %1, S.CdFornecedor, NF.DsFantasia AS DsFornecedor, %2 FROM (%3) S "
                              "%4JOIN Fornecedores NF ON NF.CdFornecedor = S.CdFornecedor "
                              "ORDER BY DsFornecedor, S.CdFornecedor, DsRepresentante")
            .arg(nomeVendedor, somas,
                 SqlSomasVendasFechadas(f, {vendedor, QStringLiteral("P.CdFornecedor")}, true, p), juncaoVendedor);
    // The lines summed on both keys of the agent's two sections, in one
    // statement that reads the lines once; the sections are summed from
    // these here (TConsultaCruzada), which spares the server a second and a
    // third pass and its sort of the whole result by name. A client section
    // comes in the order it prints (its name, then its code), sorted by the
    // workers that sum the lines; a firm or group section's names and ranks
    // are read apart (NomesSecao) and looked up for its few lines per agent,
    // which are put in order here on numbers only.
    const char *cliente = FantasiaRazao ? "C.DsFantasia" : "C.DsCliente";
    const QString firma = QStringLiteral("P.CdFornecedor"), grupo = QStringLiteral("PR.CdGrupoProduto");
    const QString k0 = (Tipo == 10 ? grupo : firma) + QStringLiteral(" AS K0");
    // Summed in this order of keys, so the client's lines come by name.
    QStringList chaves{vendedor};
    if (Tipo == 3)
        chaves << k0 << grupo + QStringLiteral(" AS K1");
    else
        chaves << QStringLiteral("%1 AS N1").arg(QLatin1String(cliente)) << QStringLiteral("P.CdCliente AS K1") << k0;
    // An agent's name is read once with the agents' (NomesAgentes), not
    // carried, grouped and sorted on every row.
    if (!f.InQuebrarVendedor)
        chaves << QStringLiteral("CAST('Todos/Agrupado' AS VARCHAR) AS DsRep");
    return SqlSomasVendasFechadas(f, chaves, true, p)
           + (Tipo == 3 ? QStringLiteral(" ORDER BY Rep") : QStringLiteral(" ORDER BY Rep, N1, K1"));
}

QString TRelVendasCruzado::NomesSecao(int Tipo, int Secao)
{
    const bool grupo = Tipo == 3 ? Secao == 1 : Tipo == 10 && Secao == 0;
    const bool firma = Secao == 0 && (Tipo == 3 || Tipo == 4);
    if (grupo)
        return TConsultaLote::SqlNomes(QStringLiteral("GruposProduto"), QStringLiteral("CdGrupoProduto"),
                                       QStringLiteral("DsGrupoProduto"), QStringLiteral("N"), QStringLiteral("O"));
    if (firma)
        return TConsultaLote::SqlNomes(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                                       QStringLiteral("DsFantasia"), QStringLiteral("N"), QStringLiteral("O"));
    return {};
}

// The printed lines worked out on threads of their own, block after block
// in the rows' order, so the first pages find theirs ready while the rest
// are still being written.
class TConsultaCruzada::TFormatacao {
public:
    // What a line prints: the name and code, and the sums.
    struct TEntrada {
        QString Nome;
        int Codigo = 0;
        Moeda Soma[4];
    };
    TFormatacao(std::vector<TEntrada> &&entradas, std::vector<TLinhaImpressa> &saida, const QString &formatoValor,
                const QString &formatoQuantidade)
        : m_entradas(std::move(entradas)), m_saida(saida), m_formatoValor(formatoValor),
          m_formatoQuantidade(formatoQuantidade), m_blocos((m_entradas.size() + Bloco - 1) / Bloco),
          m_prontos(new std::atomic<bool>[m_blocos])
    {
        for (size_t b = 0; b < m_blocos; ++b)
            m_prontos[b].store(false, std::memory_order_relaxed);
        m_saida.assign(m_entradas.size(), TLinhaImpressa());
        // Two threads write faster than the pages take the lines; more
        // would only take cores from the pages on a busy machine.
        const int n = std::clamp(std::min(int(m_blocos), QThread::idealThreadCount() - 2), 1, 2);
        try {
            for (int t = 0; t < n; ++t)
                m_threads.emplace_back([this] { Trabalha(); });
        } catch (...) {
        }
        // No thread to be had: all of them here, now.
        if (m_threads.empty())
            Trabalha();
    }
    ~TFormatacao() { Termina(true); }
    // Waits for the line's block to be written; a failure in writing it is
    // thrown here.
    void Espera(size_t linha)
    {
        const size_t b = linha / Bloco;
        if (!m_prontos[b].load(std::memory_order_acquire)) {
            std::unique_lock<std::mutex> l(m_guarda);
            m_avisa.wait(l, [&] { return m_prontos[b].load(std::memory_order_acquire); });
        }
        if (m_falhou.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> l(m_guarda);
            std::rethrow_exception(m_erro);
        }
    }
    // All written (or, with `parar`, the blocks not yet begun left out).
    void Termina(bool parar)
    {
        if (parar)
            m_parar = true;
        for (std::thread &t : m_threads)
            if (t.joinable())
                t.join();
    }
    void EsperaTudo()
    {
        Termina(false);
        if (m_falhou)
            std::rethrow_exception(m_erro);
    }

private:
    static constexpr size_t Bloco = 1024;
    void Trabalha()
    {
        for (size_t b = m_proximo++; b < m_blocos && !m_parar; b = m_proximo++) {
            try {
                for (size_t k = b * Bloco, fim = std::min(m_entradas.size(), k + Bloco); k < fim; ++k) {
                    const TEntrada &e = m_entradas[k];
                    m_saida[k] = TLinhaImpressa::De(e.Nome, e.Codigo, e.Soma, m_formatoValor, m_formatoQuantidade);
                }
            } catch (...) {
                std::lock_guard<std::mutex> l(m_guarda);
                if (!m_erro)
                    m_erro = std::current_exception();
                m_falhou = true;
            }
            {
                std::lock_guard<std::mutex> l(m_guarda);
                m_prontos[b].store(true, std::memory_order_release);
            }
            m_avisa.notify_all();
        }
    }
    const std::vector<TEntrada> m_entradas;
    std::vector<TLinhaImpressa> &m_saida;
    const QString m_formatoValor, m_formatoQuantidade;
    const size_t m_blocos;
    std::unique_ptr<std::atomic<bool>[]> m_prontos;
    std::atomic<size_t> m_proximo{0};
    std::atomic<bool> m_parar{false}, m_falhou{false};
    std::mutex m_guarda;
    std::condition_variable m_avisa;
    std::exception_ptr m_erro;
    std::vector<std::thread> m_threads;
};

TConsultaCruzada::~TConsultaCruzada()
{
    // Here, where the rows still go to this class's LiberaLinhas.
    Close();
    TerminaFormatacao(true);
}

void TConsultaCruzada::TerminaFormatacao(bool parar)
{
    if (!m_formatacao)
        return;
    if (parar) {
        m_formatacao.reset();
        return;
    }
    m_formatacao->EsperaTudo();
    m_formatacao.reset();
}

const TLinhaImpressa &TConsultaCruzada::Impressa(qsizetype i)
{
    if (m_formatacao)
        m_formatacao->Espera(size_t(i));
    return m_impressas.at(size_t(i));
}

const std::vector<TLinhaImpressa> &TConsultaCruzada::Impressas()
{
    TerminaFormatacao(false);
    return m_impressas;
}

void TConsultaCruzada::LiberaLinhas(QVector<Registro> &&linhas)
{
    // Lines not yet written are not needed any more.
    TerminaFormatacao(true);
    struct TLinhas {
        QVector<Registro> Linhas;
        std::vector<TLinhaImpressa> Impressas;
    };
    LiberaAoFundo(TLinhas{std::move(linhas), std::move(m_impressas)});
    m_impressas.clear();
}

void TConsultaCruzada::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    TerminaFormatacao(true);
    m_impressas.clear();
    if (!Ativa) {
        TConsultaLote::Busca(nomes, tipos, linhas);
        return;
    }
    QStringList lidos;
    QVector<TTipoCampo> tiposLidos;
    QVector<Registro> somas;
    TConsultaLote::Busca(lidos, tiposLidos, somas);
    auto coluna = [&lidos](const char *nome) { return Indice(lidos, QLatin1String(nome)); };
    const int rep = coluna("Rep"), dsRep = NomesAgentes.isEmpty() ? coluna("DsRep") : -1;
    const int cd[2] = {coluna("K0"), coluna("K1")};
    int ds[2], ordem[2];
    for (int s = 0; s < 2; ++s) {
        const bool naLinha = Secoes[s].Nomes.isEmpty();
        ds[s] = naLinha ? coluna(s == 0 ? "N0" : "N1") : -1;
        ordem[s] = naLinha && Secoes[s].PorOrdem ? coluna(s == 0 ? "O0" : "O1") : -1;
    }
    const int valores[4] = {coluna("QtProduto"), coluna("VlProduto"), coluna("VlLiquido"), coluna("VlComissao")};

    // The names read apart, in the rows' snapshot (the transaction that
    // opens the dataset), each by its code: a code no row of theirs has
    // gets no name, as a left join gives.
    const QHash<QString, int> tamanhos = m_tamanhos;
    struct TNome {
        QVariant Nome, Ordem;
    };
    const auto leNomes = [this](const QString &sql, QHash<qint64, TNome> &nomesLidos, int *tamanho,
                                TTipoCampo *tipo) {
        QSqlQuery q = Executa(sql, {}, Conexao);
        const QSqlRecord rec = q.record();
        TTipoCampo t[3];
        for (int i = 0; i < rec.count() && i < 3; ++i)
            t[i] = TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        if (tamanho && rec.field(1).metaType().id() == QMetaType::QString)
            *tamanho = std::max(0, rec.field(1).length());
        if (tipo)
            *tipo = t[1];
        while (q.next()) {
            if (q.value(0).isNull() || nomesLidos.contains(q.value(0).toLongLong()))
                throw EErro(QStringLiteral("Chave repetida ou nula em '%1'.").arg(rec.fieldName(0)));
            nomesLidos.insert(q.value(0).toLongLong(),
                              {ValorCampoDoBanco(q.value(1), t[1]),
                               rec.count() > 2 ? ValorCampoDoBanco(q.value(2), t[2]) : QVariant()});
        }
    };
    QHash<qint64, TNome> nomesSecao[2], nomesAgentes;
    for (int s = 0; s < 2; ++s)
        if (!Secoes[s].Nomes.isEmpty())
            leNomes(Secoes[s].Nomes, nomesSecao[s], nullptr, nullptr);
    int tamanhoAgente = tamanhos.value(QStringLiteral("dsrep"));
    TTipoCampo tipoAgente = dsRep >= 0 ? tiposLidos[dsRep] : TTipoCampo::Texto;
    if (dsRep < 0)
        leNomes(NomesAgentes, nomesAgentes, &tamanhoAgente, &tipoAgente);

    nomes = QStringList{QStringLiteral("CdRepresentante"), QStringLiteral("DsRepresentante"), QStringLiteral("InQuebra"),
                        QStringLiteral("CdQuebra"),        QStringLiteral("DsQuebra"),        QStringLiteral("QtProduto"),
                        QStringLiteral("VlProduto"),       QStringLiteral("VlLiquido"),       QStringLiteral("VlComissao")};
    tipos = {tiposLidos[rep],
             tipoAgente,
             TTipoCampo::Inteiro,
             tiposLidos[cd[0]],
             TTipoCampo::Texto,
             tiposLidos[valores[0]],
             tiposLidos[valores[1]],
             tiposLidos[valores[2]],
             tiposLidos[valores[3]]};
    m_tamanhos.clear();
    m_tamanhos.insert(QStringLiteral("dsrepresentante"), tamanhoAgente);
    m_tamanhos.insert(QStringLiteral("dsquebra"), Secoes[1].PorOrdem ? 0 : tamanhos.value(QStringLiteral("n1")));

    // One line of a section: its code, name and rank, and its sums (null
    // where no line had a value, as SUM gives).
    // In a section in the order of the rows, the code and name stay in
    // the first row of the code, which becomes the line (Fila).
    struct TLinha {
        QVariant Cd, Ds, Ordem;
        qsizetype Fila = -1;
        Moeda Soma[4];
        bool Valor[4] = {false, false, false, false};
    };
    auto antes = [](const QVariant &a, const QVariant &b) {
        // Ascending with nulls last; true when a goes first.
        if (a.isNull() || b.isNull())
            return !a.isNull() && b.isNull();
        return a.toLongLong() < b.toLongLong();
    };
    // A whole number column's value as the sums key it (nulls apart).
    const auto chave = [](const QVariant &v) {
        return v.isNull() ? std::numeric_limits<qint64>::min() : v.toLongLong();
    };
    // The rows of each agent (they come in the agent's order).
    std::vector<std::pair<qsizetype, qsizetype>> agentes;
    {
        std::vector<qint64> reps(size_t(somas.size()));
        std::vector<char> nulos(size_t(somas.size()));
        for (qsizetype j = 0; j < somas.size(); ++j) {
            const QVariant &v = somas[j][rep];
            nulos[size_t(j)] = v.isNull();
            reps[size_t(j)] = chave(v);
        }
        for (qsizetype i = 0, j = 0; i < somas.size(); i = j) {
            for (j = i + 1; j < somas.size() && reps[size_t(j)] == reps[size_t(i)] && nulos[size_t(j)] == nulos[size_t(i)];)
                ++j;
            agentes.emplace_back(i, j);
        }
    }
    // The statement has sent everything by now: the cores it used are free.
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 7);
    // Each agent's rows in stretches, summed on several threads: an agent
    // with many rows (or the only one, for a login tied to him) is not
    // left to one thread. A stretch ends where the code of every section
    // in the rows' order changes, so each of its lines is in one stretch;
    // a section in the order of its names sums its stretches after.
    struct TTrecho {
        size_t Agente;
        qsizetype Inicio, Fim;
        std::vector<TLinha> Linhas[2];
        qsizetype Destino[2] = {0, 0};  // where its lines go, in sections in the rows' order
    };
    std::vector<TTrecho> trechos;
    const qsizetype passo = std::max<qsizetype>(2048, somas.size() / (4 * threads));
    const auto podeCortar = [&](qsizetype j) {
        for (int s = 0; s < 2; ++s)
            if (!Secoes[s].PorOrdem) {
                const QVariant &a = somas[j - 1][cd[s]], &b = somas[j][cd[s]];
                if (a.isNull() || b.isNull() || a.toLongLong() == b.toLongLong())
                    return false;
            }
        return true;
    };
    for (size_t a = 0; a < agentes.size(); ++a) {
        const auto [i, fim] = agentes[a];
        for (qsizetype inicio = i; inicio < fim;) {
            qsizetype corte = std::min(fim, inicio + passo);
            while (corte < fim && !podeCortar(corte))
                ++corte;
            trechos.push_back({a, inicio, corte, {}});
            inicio = corte;
        }
    }
    const auto soma = [&](TTrecho &t) {
        QHash<qint64, size_t> indice[2];
        qint64 ultimo[2] = {0, 0};
        for (qsizetype j = t.Inicio; j < t.Fim; ++j) {
            const Registro &l = somas[j];
            Moeda valor[4];
            bool temValor[4];
            for (int c = 0; c < 4; ++c) {
                const QVariant &v = l[valores[c]];
                temValor[c] = !v.isNull();
                if (temValor[c])
                    valor[c] = Moeda::DeVariant(v);
            }
            for (int s = 0; s < 2; ++s) {
                const QVariant &codigo = l[cd[s]];
                const bool nulo = codigo.isNull();
                if (nulo && Secoes[s].SoComValor)
                    continue;
                const qint64 k = chave(codigo);
                std::vector<TLinha> &v = t.Linhas[s];
                size_t n = v.size();
                bool nova = false;
                if (!Secoes[s].PorOrdem) {
                    // The lines of one code come one after the other.
                    nova = n == 0 || ultimo[s] != k;
                    if (!nova)
                        --n;
                } else if (const auto it = indice[s].constFind(k); it != indice[s].cend()) {
                    n = *it;
                } else {
                    indice[s].insert(k, n);
                    nova = true;
                }
                ultimo[s] = k;
                if (nova)
                    v.emplace_back();
                TLinha &d = v[n];
                if (nova && !Secoes[s].PorOrdem) {
                    d.Fila = j;
                } else if (nova) {
                    d.Cd = codigo;
                    if (ds[s] >= 0) {
                        d.Ds = l[ds[s]];
                        d.Ordem = ordem[s] >= 0 ? l[ordem[s]] : QVariant();
                    } else if (!nulo) {
                        const auto achado = nomesSecao[s].constFind(k);
                        if (achado != nomesSecao[s].cend()) {
                            d.Ds = achado->Nome;
                            d.Ordem = achado->Ordem;
                        }
                    }
                }
                for (int c = 0; c < 4; ++c)
                    if (temValor[c]) {
                        d.Soma[c] += valor[c];
                        d.Valor[c] = true;
                    }
            }
        }
    };
    const auto emParalelo = [threads](size_t n, const std::function<void(size_t)> &tarefa) {
        std::atomic<size_t> proximo{0};
        EmParalelo(std::clamp(int(std::min<size_t>(n, size_t(threads))), 1, threads), [&](int) {
            for (size_t k = proximo++; k < n; k = proximo++)
                tarefa(k);
        });
    };
    emParalelo(trechos.size(), [&](size_t k) { soma(trechos[k]); });

    // Per agent: its stretches (they are in the agents' order, each agent's
    // in the rows' order), the lines of a section in the order of its names
    // summed over them and sorted, and where each line goes: the first
    // section's lines, then the second's.
    struct TAgente {
        size_t Primeiro = 0, Ultimo = 0;  // its stretches
        QVariant Codigo, Nome;
        std::vector<TLinha> PorOrdem[2];
        qsizetype Inicio = 0, Secao[2] = {0, 0};  // where it and its sections begin
    };
    std::vector<TAgente> porAgente(agentes.size());
    for (size_t k = 0; k < trechos.size(); ++k) {
        TAgente &g = porAgente[trechos[k].Agente];
        if (k == 0 || trechos[k - 1].Agente != trechos[k].Agente)
            g.Primeiro = k;
        g.Ultimo = k;
    }
    emParalelo(porAgente.size(), [&](size_t a) {
        TAgente &g = porAgente[a];
        g.Codigo = somas[agentes[a].first][rep];
        if (dsRep >= 0)
            g.Nome = somas[agentes[a].first][dsRep];
        else if (!g.Codigo.isNull())
            g.Nome = nomesAgentes.value(g.Codigo.toLongLong()).Nome;
        for (int s = 0; s < 2; ++s) {
            if (!Secoes[s].PorOrdem)
                continue;
            std::vector<TLinha> &v = g.PorOrdem[s];
            v = std::move(trechos[g.Primeiro].Linhas[s]);
            if (g.Ultimo > g.Primeiro) {
                QHash<qint64, size_t> indice;
                for (size_t n = 0; n < v.size(); ++n)
                    indice.insert(chave(v[n].Cd), n);
                for (size_t k = g.Primeiro + 1; k <= g.Ultimo; ++k)
                    for (TLinha &d : trechos[k].Linhas[s]) {
                        const qint64 c = chave(d.Cd);
                        const auto achado = indice.constFind(c);
                        if (achado == indice.cend()) {
                            indice.insert(c, v.size());
                            v.push_back(std::move(d));
                            continue;
                        }
                        TLinha &e = v[*achado];
                        for (int i = 0; i < 4; ++i)
                            if (d.Valor[i]) {
                                e.Soma[i] += d.Soma[i];
                                e.Valor[i] = true;
                            }
                    }
            }
            std::stable_sort(v.begin(), v.end(), [&antes](const TLinha &a, const TLinha &b) {
                if (antes(a.Ordem, b.Ordem) || antes(b.Ordem, a.Ordem))
                    return antes(a.Ordem, b.Ordem);
                return antes(a.Cd, b.Cd);
            });
        }
    });
    qsizetype total = 0;
    for (TAgente &g : porAgente) {
        g.Inicio = total;
        for (int s = 0; s < 2; ++s) {
            g.Secao[s] = total;
            if (Secoes[s].PorOrdem) {
                total += qsizetype(g.PorOrdem[s].size());
                continue;
            }
            for (size_t k = g.Primeiro; k <= g.Ultimo; ++k) {
                trechos[k].Destino[s] = total;
                total += qsizetype(trechos[k].Linhas[s].size());
            }
        }
    }

    // The lines written in place, each stretch its own (and an agent's
    // first stretch its sections in the order of their names).
    linhas.clear();
    linhas.resize(total);
    std::vector<TFormatacao::TEntrada> entradas(Formata ? size_t(total) : 0);
    Registro *saida = linhas.data();
    const auto escreve = [&](const TAgente &g, int s, const TLinha &d, qsizetype destino) {
        // The code and name of a line in the rows' order are taken from
        // its first row, not copied. The line is a row of its own, made by
        // this thread: the statement's rows, made by the threads that read
        // them, are all freed elsewhere, and their memory is not handed
        // between threads here.
        Registro r(9);
        QVariant codigo = d.Cd, nome = d.Ds;
        if (d.Fila >= 0) {
            Registro &primeira = somas[d.Fila];
            codigo = std::move(primeira[cd[s]]);
            nome = std::move(primeira[ds[s]]);
        }
        if (Formata) {
            TFormatacao::TEntrada &e = entradas[size_t(destino)];
            e.Nome = nome.isNull() ? QString() : nome.toString();
            e.Codigo = codigo.isNull() ? 0 : int(codigo.toLongLong());
            for (int c = 0; c < 4; ++c)
                e.Soma[c] = d.Valor[c] ? d.Soma[c] : Moeda();
        }
        r[0] = g.Codigo;
        r[1] = g.Nome;
        r[2] = s;
        r[3] = std::move(codigo);
        r[4] = std::move(nome);
        for (int c = 0; c < 4; ++c)
            r[5 + c] = d.Valor[c] ? QVariant::fromValue(d.Soma[c]) : QVariant();
        saida[destino] = std::move(r);
    };
    emParalelo(trechos.size(), [&](size_t k) {
        const TTrecho &t = trechos[k];
        const TAgente &g = porAgente[t.Agente];
        for (int s = 0; s < 2; ++s) {
            if (Secoes[s].PorOrdem) {
                if (k == g.Primeiro)
                    for (size_t n = 0; n < g.PorOrdem[s].size(); ++n)
                        escreve(g, s, g.PorOrdem[s][n], g.Secao[s] + qsizetype(n));
                continue;
            }
            for (size_t n = 0; n < t.Linhas[s].size(); ++n)
                escreve(g, s, t.Linhas[s][n], t.Destino[s] + qsizetype(n));
        }
    });
    // The statement's rows are freed elsewhere.
    LiberaAoFundo(std::move(somas));
    if (!Formata)
        return;
    m_formatacao = std::make_unique<TFormatacao>(std::move(entradas), m_impressas, FormatoValor, FormatoQuantidade);
}

TLinhaImpressa TLinhaImpressa::De(const QString &nome, int codigo, const Moeda (&somas)[4], const QString &formatoValor,
                                  const QString &formatoQuantidade)
{
    TLinhaImpressa t;
    // A name with a "%" in it prints as it is.
    t.Nome = nome.trimmed() + QLatin1String(" [") + QString::number(codigo) + QLatin1Char(']');
    t.Qt = FormataMascara(formatoQuantidade, somas[0]);
    t.Bruto = FormataMascara(formatoValor, somas[1]);
    t.Desconto = Valor2(somas[1] - somas[2]);
    t.Liquido = Valor2(somas[2]);
    t.Comissao = Valor2(somas[3]);
    std::copy(std::begin(somas), std::end(somas), std::begin(t.Soma));
    return t;
}

const char *TRelVendasCruzado::Ajuste(int Tipo)
{
    if (Tipo == 5)
        return SqlSemJit;
    // The sums on both keys are taken for a few thousand where a client
    // section gives one per agent and client: hashed, they would spill to
    // disk over and over and still need sorting by name; sorted, the
    // workers put them in the order they print. More workers share the
    // year's item lines.
    return "SELECT set_config('jit', 'off', true), set_config('enable_hashagg', 'off', true), "
           "set_config('max_parallel_workers_per_gather', '4', true)";
}

void TRelVendasCruzado::TSoma::Soma(const TSoma &linha)
{
    Qt += linha.Qt;
    Bruto += linha.Bruto;
    Liquido += linha.Liquido;
    Comissao += linha.Comissao;
}

void TRelVendasCruzado::TCampos::Le(TDataSet &q)
{
    auto f = [&q](const char *nome) { return q.FindField(QLatin1String(nome)); };
    Rep = f("CdRepresentante");
    DsRep = f("DsRepresentante");
    Firma = f("CdFornecedor");
    DsFirma = f("DsFornecedor");
    Secao = f("InQuebra");
    Codigo = f("CdQuebra");
    Nome = f("DsQuebra");
    Qt = f("QtProduto");
    Bruto = f("VlProduto");
    Liquido = f("VlLiquido");
    Comissao = f("VlComissao");
}

TRelVendasCruzado::TRelVendasCruzado(int tipo, QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelVendasCruzado%1").arg(tipo), TOrientacaoPapel::Retrato, dono), Tipo(tipo)
{
    QRLabel1->Texto = Titulo(tipo);
    // The client section comes in order; a group section leaves out lines
    // without a group.
    qVendas.Ativa = tipo != 5;
    qVendas.Secoes[0] = {true, tipo == 10, NomesSecao(tipo, 0)};
    qVendas.Secoes[1] = {tipo == 3, tipo == 3, NomesSecao(tipo, 1)};
    // A year by client is about a hundred thousand rows: they are parsed as
    // the server sends them, while it still sorts and sends the rest.
    qVendas.AoChegar = tipo == 4 || tipo == 10;
    MontaBandas();
}

TRelVendasCruzado::~TRelVendasCruzado()
{
    // A year's pages are freed on another thread, as the rows are.
    if (auto paginas = QuickRep1.EntregaPaginas())
        LiberaAoFundo(std::move(paginas));
    qVendas.Close();
}

void TRelVendasCruzado::MontaBandas()
{
    const double largura = QuickRep1.LarguraUtil();
    const int dir = Qt::AlignRight;
    bndColunas->Visivel = false;
    const bool porFirma = Tipo == 5;

    // Titles of the columns, under each section head (or each firm's bar).
    auto titulos = [&](TRelBanda *b, double y) {
        auto *t0 = b->Rotulo(cNome.X, y, cNome.L, 4, QString());
        QList<TRelRotulo *> rs{t0};
        for (auto [c, t] : {std::pair{cQtde, "Qtde."}, {cBruto, "Vl.Total"}, {cDesc, "Desc."}, {cLiquido, "Vl.Líquido"}})
            rs << b->Rotulo(c.X, y, c.L, 4, QString::fromUtf8(t), dir);
        auto *tc = b->Rotulo(cComissao.X, y, cComissao.L, 4, QStringLiteral("Vl.Comissão"), dir);
        rs << tc;
        for (TRelRotulo *r : rs)
            r->Fonte.Negrito = true;
        b->Adiciona<TRelLinha>(0, y + 4.5, largura, 0);
        return std::pair{t0, tc};
    };

    TRelGrupo *gExterno = QuickRep1.AdicionaGrupo(
        [this, porFirma] { return (porFirma ? m_c.Firma : m_c.Rep)->Value(); }, porFirma ? 12 : 6, 7);
    gExterno->Cabecalho->Adiciona<TRelForma>(0, 0.5, largura, 5)->Preenchimento = QColor(0xE0, 0xE0, 0xE0);
    TRelRotulo *QRExterno = gExterno->Cabecalho->Rotulo(1, 1, largura - 2, 4, QString());
    QRExterno->Fonte.Negrito = true;
    gExterno->Cabecalho->NovaPaginaAntes = !porFirma;  // each agent on pages of his own
    TRelRotulo *tc5 = nullptr;
    if (porFirma) {
        auto [t0, tc] = titulos(gExterno->Cabecalho.get(), 7);
        t0->Texto = QStringLiteral("Vendedor");
        tc5 = tc;
    }
    gExterno->Cabecalho->AntesImprimir = [this, QRExterno, porFirma, tc5](TRelBanda &) {
        if (porFirma)
            QRExterno->Texto =
                QStringLiteral("Representada: %1 [%2]").arg(m_c.DsFirma->AsString().trimmed()).arg(m_c.Firma->AsInteger());
        else {
            // Kept for the footer, which prints once the next agent's row is current.
            m_nomeGrupo = m_c.DsRep->AsString().trimmed();
            QRExterno->Texto = QStringLiteral("Vendedor: %1 [%2]").arg(m_nomeGrupo).arg(m_c.Rep->AsInteger());
        }
        if (tc5)
            tc5->Visivel = m_exibirComissoes;
        return true;
    };

    if (!porFirma) {
        TRelGrupo *gSecao = QuickRep1.AdicionaGrupo([this] { return m_c.Secao->Value(); }, 6, 3);
        auto [t0, tc] = titulos(gSecao->Cabecalho.get(), 1);
        gSecao->Cabecalho->AntesImprimir = [this, t0, tc](TRelBanda &) {
            const bool segunda = m_c.Secao->AsInteger() == 1;
            if (Tipo == 3)
                t0->Texto = segunda ? QStringLiteral("Grupo de Produtos") : QStringLiteral("Representada");
            else if (Tipo == 4)
                t0->Texto = segunda ? QStringLiteral("Cliente") : QStringLiteral("Representada");
            else
                t0->Texto = segunda ? QStringLiteral("Cliente") : QStringLiteral("Grupo");
            tc->Visivel = m_exibirComissoes;
            return true;
        };
    }

    // Detail: its texts set before it prints.
    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto celula = [det](const TColuna &c, int alinhamento = Qt::AlignRight) {
        return det->Rotulo(c.X, 0.3, c.L, 4, QString(), alinhamento);
    };
    TRelRotulo *nome = celula(cNome, Qt::AlignLeft);
    TRelRotulo *qt = celula(cQtde), *bruto = celula(cBruto), *desc = celula(cDesc), *liq = celula(cLiquido);
    TRelRotulo *vlCom = celula(cComissao);
    det->AntesImprimir = [=, this](TRelBanda &) {
        // The sections' lines come formatted with the rows; kind 5's few
        // are formatted here.
        TLinhaImpressa aqui;
        const TLinhaImpressa *t = &aqui;
        if (qVendas.Formata)
            t = &qVendas.Impressa(qVendas.RecNo() - 1);
        else
            aqui = TLinhaImpressa::De(m_c.DsRep->AsString(), m_c.Rep->AsInteger(),
                                      {m_c.Qt->AsMoeda(), m_c.Bruto->AsMoeda(), m_c.Liquido->AsMoeda(),
                                       m_c.Comissao->AsMoeda()},
                                      m_formatoValor, m_formatoQuantidade);
        nome->Texto = t->Nome;
        qt->Texto = t->Qt;
        bruto->Texto = t->Bruto;
        desc->Texto = t->Desconto;
        liq->Texto = t->Liquido;
        vlCom->Texto = t->Comissao;
        vlCom->Visivel = m_exibirComissoes;
        const TSoma linha{t->Soma[0], t->Soma[1], t->Soma[2], t->Soma[3]};
        // Each sale is counted once: from one section only.
        const int secaoTotais = Tipo == 10 ? 1 : 0;
        if (porFirma || m_c.Secao->AsInteger() == secaoTotais) {
            m_grupo.Soma(linha);
            m_total.Soma(linha);
        }
        return true;
    };

    // Footer of the agent (of the firm in kind 5), and the closing band.
    auto totais = [this, dir](TRelBanda *b, const QString &titulo, TSoma &s, bool brutoEQt) {
        b->Adiciona<TRelLinha>(cQtde.X, 0.3, cComissao.X + cComissao.L - cQtde.X, 0);
        auto *t = b->Rotulo(cNome.X, 1, cNome.L, 4, titulo, dir);
        auto *qt = b->Rotulo(cQtde.X, 1, cQtde.L, 4, QString(), dir);
        auto *br = b->Rotulo(cBruto.X, 1, cBruto.L, 4, QString(), dir);
        auto *liq = b->Rotulo(cLiquido.X, 1, cLiquido.L, 4, QString(), dir);
        auto *vl = b->Rotulo(cComissao.X, 1, cComissao.L, 4, QString(), dir);
        for (TRelRotulo *r : {t, qt, br, liq, vl})
            r->Fonte.Negrito = true;
        b->AntesImprimir = [=, this, &s](TRelBanda &) {
            qt->Texto = brutoEQt ? FormataNumero(m_formatoQuantidade, s.Qt) : QString();
            br->Texto = brutoEQt ? FormataNumero(m_formatoValor, s.Bruto) : QString();
            liq->Texto = FormataNumero(m_formatoValor, s.Liquido);
            vl->Texto = FormataNumero(m_formatoValor, s.Comissao);
            vl->Visivel = m_exibirComissoes;
            return true;
        };
    };
    if (porFirma) {
        totais(gExterno->Rodape.get(), QStringLiteral("Total por Representada:"), m_grupo, true);
        gExterno->Rodape->DepoisImprimir = [this](TRelBanda &) { m_grupo = TSoma(); };
        TRelBanda *res = QuickRep1.Resumo(7);
        totais(res, QStringLiteral("Total Geral:"), m_total, true);
        QRMemoNomes = QRMemoLiquido = QRMemoComissao = nullptr;
        return;
    }
    totais(gExterno->Rodape.get(), QStringLiteral("Total por Vendedor:"), m_grupo, true);
    gExterno->Rodape->DepoisImprimir = [this](TRelBanda &) {
        QRMemoNomes->Linhas << m_nomeGrupo;
        QRMemoLiquido->Linhas << FormataNumero(m_formatoValor, m_grupo.Liquido);
        QRMemoComissao->Linhas << FormataNumero(m_formatoValor, m_grupo.Comissao);
        m_grupo = TSoma();
    };

    // Summary per agent, in a fixed-pitch font.
    TRelBanda *res = QuickRep1.Resumo(16);
    res->NovaPaginaAntes = true;
    auto fixa = [](TFonteElemento &f) { f.Nome = QStringLiteral("Courier New"); };
    auto *tr = res->Rotulo(0, 1, 80, 5, QStringLiteral("RESUMO por VENDEDOR:"));
    tr->Fonte.Negrito = true;
    fixa(tr->Fonte);
    const TColuna mNome{0, 100}, mLiq{101, 40}, mCom{142, 40};
    auto *tl = res->Rotulo(mLiq.X, 7, mLiq.L, 4, QStringLiteral("Vl.Líquido"), dir);
    auto *tcm = res->Rotulo(mCom.X, 7, mCom.L, 4, QStringLiteral("Vl.Comissão"), dir);
    for (TRelRotulo *r : {tl, tcm}) {
        r->Fonte.Negrito = true;
        fixa(r->Fonte);
    }
    auto memo = [&](const TColuna &c, int alinhamento) {
        auto *m = res->Adiciona<TRelMemo>(c.X, 12, c.L, 3);
        m->Alinhamento = alinhamento;
        m->QuebraLinha = false;
        fixa(m->Fonte);
        return m;
    };
    QRMemoNomes = memo(mNome, Qt::AlignLeft);
    QRMemoLiquido = memo(mLiq, dir);
    QRMemoComissao = memo(mCom, dir);
    res->AntesImprimir = [this, tcm](TRelBanda &) {
        const QString total = Tipo == 4 ? QStringLiteral("#,##0.00") : m_formatoValor;
        QRMemoLiquido->Linhas << QStringLiteral("-----------") << FormataNumero(total, m_total.Liquido);
        QRMemoComissao->Linhas << QStringLiteral("-----------") << FormataNumero(total, m_total.Comissao);
        tcm->Visivel = QRMemoComissao->Visivel = m_exibirComissoes;
        return true;
    };
}

bool TRelVendasCruzado::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    if (QRMemoNomes)
        for (TRelMemo *m : {QRMemoNomes, QRMemoLiquido, QRMemoComissao})
            m->Linhas.clear();
    m_grupo = m_total = TSoma();
    m_exibirComissoes = Filtro.InExibirComissoes;
    if (Tipo != 5)
        QuickRep1.Resumo()->Visivel = Filtro.InResumoVendedor;
    TParametros p;
    const QString sql = Sql(Tipo, Filtro, DMParametros && DMParametros->InFantasiaRazaoSocial == 1, p);
    m_formatoValor = FormatoValor();
    m_formatoQuantidade = FormatoQuantidade();
    qVendas.Formata = qVendas.Ativa;
    qVendas.NomesAgentes = Filtro.InQuebrarVendedor
                               ? QStringLiteral("SELECT CdRepresentante, DsRepresentante FROM Represen")
                               : QString();
    qVendas.FormatoValor = m_formatoValor;
    qVendas.FormatoQuantidade = m_formatoQuantidade;
    AbreAgregado(qVendas, sql, p, Ajuste(Tipo));
    m_c.Le(qVendas);
    return !qVendas.IsEmpty();
}

void TRelVendasCruzado::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}

// ---------------------------------------------------------------------------

TRelResumoVendasRepresentadaVendedor::TRelResumoVendasRepresentadaVendedor(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelResumoVendasRepresentadaVendedor"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Resumo Representadas x Vendedores");
    MontaBandas();
}

TRelResumoVendasRepresentadaVendedor::~TRelResumoVendasRepresentadaVendedor() = default;

QString TRelResumoVendasRepresentadaVendedor::Sql(const TFiltroVendas &Filtro, TParametros &p)
{
    // The agents' commission plays no part here.
    return QStringLiteral("WITH A AS (SELECT S.CdRepresentante, NV.DsRepresentante, S.CdFornecedor, "
                          "NF.DsFantasia AS DsFornecedor, S.QtProduto, S.VlProduto, S.VlProduto - S.VlLiquido AS VlDescontos, "
                          "S.VlLiquido FROM (%1) S JOIN Represen NV ON NV.CdRepresentante = S.CdRepresentante "
                          "JOIN Fornecedores NF ON NF.CdFornecedor = S.CdFornecedor) "
                          "SELECT A.*, SUM(VlLiquido) OVER (PARTITION BY CdFornecedor) AS VlLiquidoRepresentada, "
                          "SUM(VlLiquido) OVER () AS VlLiquidoGeral "
                          "FROM A ORDER BY DsFornecedor, CdFornecedor, DsRepresentante, CdRepresentante")
        .arg(SqlSomasVendasFechadas(Filtro, {QStringLiteral("P.CdRepresentante"), QStringLiteral("P.CdFornecedor")},
                                    false, p));
}

void TRelResumoVendasRepresentadaVendedor::MontaBandas()
{
    const double largura = QuickRep1.LarguraUtil();
    const int dir = Qt::AlignRight;
    const TColuna cN{0, 110}, cL{111, 35}, cP{147, 35};
    for (auto [c, t, a] : {std::tuple{cN, "Representada / Vendedor", int(Qt::AlignLeft)}, {cL, "Vl.Líquido", dir},
                           {cP, "Representação", dir}})
        bndColunas->Rotulo(c.X, 0.8, c.L, 4, QString::fromUtf8(t), a)->Fonte.Negrito = true;

    TRelGrupo *g = QuickRep1.AdicionaGrupo([this] { return qVendas.FieldByName(QStringLiteral("CdFornecedor")).Value(); },
                                           6, 7);
    g->Cabecalho->Adiciona<TRelForma>(0, 0.5, largura, 5)->Preenchimento = QColor(0xE0, 0xE0, 0xE0);
    TRelRotulo *barra = g->Cabecalho->Rotulo(1, 1, largura - 2, 4, QString());
    barra->Fonte.Negrito = true;
    g->Cabecalho->AntesImprimir = [this, barra](TRelBanda &) {
        barra->Texto = QStringLiteral("Representada: %1 [%2]")
                           .arg(qVendas.FieldByName(QStringLiteral("DsFornecedor")).AsString().trimmed())
                           .arg(qVendas.FieldByName(QStringLiteral("CdFornecedor")).AsInteger());
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto *nome = det->Rotulo(cN.X + 3, 0.3, cN.L - 3, 4, QString());
    auto *liq = det->Rotulo(cL.X, 0.3, cL.L, 4, QString(), dir);
    auto *part = det->Rotulo(cP.X, 0.3, cP.L, 4, QString(), dir);
    det->AntesImprimir = [this, nome, liq, part](TRelBanda &) {
        const QString ds = qVendas.FieldByName(QStringLiteral("DsRepresentante")).AsString().trimmed();
        const int cd = qVendas.FieldByName(QStringLiteral("CdRepresentante")).AsInteger();
        const Moeda vl = Campo(qVendas, "VlLiquido");
        nome->Texto = QStringLiteral("%1 [%2]").arg(ds).arg(cd);
        liq->Texto = FormataNumero(FormatoValor(), vl);
        // No share of a line without sales; "-" where the firm has none.
        part->Texto = vl > Moeda() ? PercentualOuTraco(vl, Campo(qVendas, "VlLiquidoRepresentada")) + QLatin1Char('%')
                                   : QString();
        if (part->Texto == QStringLiteral("-%"))
            part->Texto = QStringLiteral("-");
        m_liquidoFirma += vl;
        m_liquidoTotal += vl;
        m_porVendedor[{ds, cd}] += vl;
        return true;
    };

    auto *tf = g->Rodape->Rotulo(cN.X, 1, cN.L, 4, QStringLiteral("Total por Representada:"), dir);
    auto *lf = g->Rodape->Rotulo(cL.X, 1, cL.L, 4, QString(), dir);
    auto *pf = g->Rodape->Rotulo(cP.X, 1, cP.L, 4, QString(), dir);
    g->Rodape->Adiciona<TRelLinha>(cL.X, 0.3, cP.X + cP.L - cL.X, 0);
    for (TRelRotulo *r : {tf, lf, pf})
        r->Fonte.Negrito = true;
    g->Rodape->AntesImprimir = [this, lf, pf](TRelBanda &) {
        const Moeda geral = Campo(qVendas, "VlLiquidoGeral");
        lf->Texto = FormataNumero(FormatoValor(), m_liquidoFirma);
        pf->Texto = QString();
        if (m_liquidoFirma > Moeda()) {
            pf->Texto = PercentualOuTraco(m_liquidoFirma, geral);
            if (geral > Moeda()) {
                m_somaParticipacoes += m_liquidoFirma * Moeda(100) / geral;
                pf->Texto += QLatin1Char('%');
            }
        }
        return true;
    };
    g->Rodape->DepoisImprimir = [this](TRelBanda &) { m_liquidoFirma = Moeda(); };

    TRelBanda *res = QuickRep1.Resumo(14);
    res->Adiciona<TRelLinha>(cL.X, 0.3, cP.X + cP.L - cL.X, 0);
    auto *tg = res->Rotulo(cN.X, 1, cN.L, 4, QStringLiteral("Total Geral:"), dir);
    auto *lg = res->Rotulo(cL.X, 1, cL.L, 4, QString(), dir);
    auto *pg = res->Rotulo(cP.X, 1, cP.L, 4, QStringLiteral("100,00%"), dir);
    for (TRelRotulo *r : {tg, lg, pg})
        r->Fonte.Negrito = true;
    QRMemoResumo = res->Adiciona<TRelMemo>(0, 7, largura, 3);
    QRMemoResumo->Alinhamento = dir;
    QRMemoResumo->QuebraLinha = false;
    QRMemoResumo->Fonte.Nome = QStringLiteral("Courier New");
    res->AntesImprimir = [this, lg, pg](TRelBanda &) {
        lg->Texto = FormataNumero(FormatoValor(), m_liquidoTotal);
        pg->Texto = Valor2(m_somaParticipacoes) + QLatin1Char('%');
        auto linha = [](const QString &n, const Moeda &v) {
            return CompletaEsquerda(n, 60) + CompletaEsquerda(FormataNumero(FormatoValor(), v), 15);
        };
        QStringList &m = QRMemoResumo->Linhas;
        m.clear();
        m << QString(80, QLatin1Char('-'));
        if (InResumoVendedor)
            for (auto i = m_porVendedor.cbegin(); i != m_porVendedor.cend(); ++i)
                m << linha(i.key().first, i.value());
        m << QString() << linha(QStringLiteral("*** TOTAL GERAL"), m_liquidoTotal);
        return true;
    };
}

bool TRelResumoVendasRepresentadaVendedor::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    InResumoVendedor = Filtro.InResumoVendedor;
    m_liquidoFirma = m_liquidoTotal = m_somaParticipacoes = Moeda();
    m_porVendedor.clear();
    QRMemoResumo->Linhas.clear();
    TParametros p;
    const QString sql = Sql(Filtro, p);
    AbreAgregado(qVendas, sql, p);
    return !qVendas.IsEmpty();
}

void TRelResumoVendasRepresentadaVendedor::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}

// ---------------------------------------------------------------------------

void RegistraRelatoriosCruzados()
{
    for (int tipo : {3, 4, 5, 10})
        RegistraRelatorioVendas(tipo, [tipo](const QStringList &cabecalho, const TFiltroVendas &filtro) {
            TRelVendasCruzado rel(tipo);
            rel.Imprimir(cabecalho, filtro);
        });
    RegistraRelatorioVendas(18, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
        TRelResumoVendasRepresentadaVendedor rel;
        rel.Imprimir(cabecalho, filtro);
    });
    RegistraRelatorioVendas(11, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
        TRelResumoVendasDiario rel;
        rel.Imprimir(cabecalho, filtro);
    });
}
