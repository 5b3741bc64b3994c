#include "URelVendasCruzadas.h"

#include "Formatos.h"
#include "URotinas.h"
#include "USelPedidos.h"
#include "URelResumoVendasDiario.h"
#include "URelVendasSql.h"
#include "data/Conexao.h"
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
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <libpq-fe.h>
#include <limits>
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
    // workers that sum the lines; a firm or group section has its names and
    // their ranks joined by the dataset (Juncoes), so a few rows per agent
    // are put in order here on numbers only.
    const char *cliente = FantasiaRazao ? "C.DsFantasia" : "C.DsCliente";
    const QString firma = QStringLiteral("P.CdFornecedor"), grupo = QStringLiteral("PR.CdGrupoProduto");
    const QString k0 = (Tipo == 10 ? grupo : firma) + QStringLiteral(" AS K0");
    // Summed in this order of keys, so the client's lines come by name.
    QStringList chaves{vendedor};
    if (Tipo == 3)
        chaves << k0 << grupo + QStringLiteral(" AS K1");
    else
        chaves << QStringLiteral("%1 AS N1").arg(QLatin1String(cliente)) << QStringLiteral("P.CdCliente AS K1") << k0;
    chaves << (f.InQuebrarVendedor ? QStringLiteral("R.DsRepresentante AS DsRep")
                                   : QStringLiteral("CAST('Todos/Agrupado' AS VARCHAR) AS DsRep"));
    return SqlSomasVendasFechadas(f, chaves, true, p)
           + (Tipo == 3 ? QStringLiteral(" ORDER BY Rep") : QStringLiteral(" ORDER BY Rep, N1, K1"));
}

QList<TConsultaLote::TJuncao> TRelVendasCruzado::Juncoes(int Tipo)
{
    if (Tipo == 5)
        return {};
    const auto firma = [](int n) {
        return TConsultaLote::TJuncao{
            QStringLiteral("K%1").arg(n),
            TConsultaLote::SqlNomes(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                                    QStringLiteral("DsFantasia"), QStringLiteral("N%1").arg(n), QStringLiteral("O%1").arg(n))};
    };
    const auto grupo = [](int n) {
        return TConsultaLote::TJuncao{QStringLiteral("K%1").arg(n),
                                      TConsultaLote::SqlNomes(QStringLiteral("GruposProduto"),
                                                              QStringLiteral("CdGrupoProduto"),
                                                              QStringLiteral("DsGrupoProduto"),
                                                              QStringLiteral("N%1").arg(n), QStringLiteral("O%1").arg(n))};
    };
    if (Tipo == 3)
        return {firma(0), grupo(1)};
    return {Tipo == 10 ? grupo(0) : firma(0)};
}

namespace {
// An agent's rows as the server's texts: per row and column the text's
// length and its bytes; no bytes for a null, nor for a value converted
// already (Convertidos, in order).
struct TBruto {
    static constexpr qint32 Nulo = -1, Convertido = -2;
    QByteArray Texto;
    std::vector<QVariant> Convertidos;
    int Linhas = 0;
    void Anota(qint32 n) { Texto.append(reinterpret_cast<const char *>(&n), sizeof n); }
};
} // namespace

// The agents' rows as they come, each agent's sections summed (and its
// lines formatted) on threads of their own while the next agent's rows are
// read; the lines put together in the agents' order at the end.
class TConsultaCruzada::TAgentes {
public:
    explicit TAgentes(TConsultaCruzada &q) : m_q(q) {}
    ~TAgentes() { Para(); }

    // The columns read (the statement's and the joined ones'); the
    // dataset's columns and types.
    void Prepara(const QStringList &lidos, const QVector<TTipoCampo> &tiposLidos, QStringList &nomes,
                 QVector<TTipoCampo> &tipos)
    {
        auto coluna = [&lidos](const char *nome) { return Indice(lidos, QLatin1String(nome)); };
        m_rep = coluna("Rep");
        m_dsRep = coluna("DsRep");
        m_cd[0] = coluna("K0");
        m_cd[1] = coluna("K1");
        m_ds[0] = coluna("N0");
        m_ds[1] = coluna("N1");
        for (int s = 0; s < 2; ++s)
            m_ordem[s] = m_q.Secoes[s].PorOrdem ? coluna(s == 0 ? "O0" : "O1") : -1;
        const char *valores[4] = {"QtProduto", "VlProduto", "VlLiquido", "VlComissao"};
        for (int c = 0; c < 4; ++c)
            m_valores[c] = coluna(valores[c]);
        nomes = QStringList{QStringLiteral("CdRepresentante"), QStringLiteral("DsRepresentante"),
                            QStringLiteral("InQuebra"),        QStringLiteral("CdQuebra"),
                            QStringLiteral("DsQuebra"),        QStringLiteral("QtProduto"),
                            QStringLiteral("VlProduto"),       QStringLiteral("VlLiquido"),
                            QStringLiteral("VlComissao")};
        tipos = {tiposLidos[m_rep],          tiposLidos[m_dsRep],         TTipoCampo::Inteiro,
                 tiposLidos[m_cd[0]],        TTipoCampo::Texto,           tiposLidos[m_valores[0]],
                 tiposLidos[m_valores[1]], tiposLidos[m_valores[2]], tiposLidos[m_valores[3]]};
        const QHash<QString, int> tamanhos = m_q.m_tamanhos;
        m_q.m_tamanhos.clear();
        m_q.m_tamanhos.insert(QStringLiteral("dsrepresentante"), tamanhos.value(QStringLiteral("dsrep")));
        m_q.m_tamanhos.insert(QStringLiteral("dsquebra"),
                              m_q.Secoes[1].PorOrdem ? 0 : tamanhos.value(QStringLiteral("n1")));
    }

    // An agent's rows, all of them.
    void Adiciona(QVector<Registro> &&linhas) { Poe({std::move(linhas), {}, {}, false, {}}); }
    // An agent's rows as the server's texts, converted by the thread that
    // sums them.
    void Adiciona(TBruto &&bruto) { Poe({{}, {}, {}, false, std::move(bruto)}); }

    // How the texts of each column of the statement are read (its type's
    // oid and the field's type), and the joined statements' tables.
    void Colunas(const QVector<int> &oids, const QVector<TTipoCampo> &tipos,
                 std::vector<TTabelaJuncao> &&tabelas, int largura)
    {
        m_leitura.clear();
        for (int i = 0; i < oids.size(); ++i) {
            const int oid = oids[i];
            const TTipoCampo t = tipos[i];
            m_leitura.push_back(oid == 23 && t == TTipoCampo::Inteiro                                    ? TLeitura::Inteiro
                                : oid == 1700 && t == TTipoCampo::Numerico                               ? TLeitura::Valor
                                : (oid == 25 || oid == 1042 || oid == 1043) && t == TTipoCampo::Texto ? TLeitura::Texto
                                                                                                         : TLeitura::Driver);
        }
        m_tabelas = std::move(tabelas);
        m_largura = largura;
    }
    // Whether the driver converts the column (a type read here as text otherwise).
    bool PeloDriver(int coluna) const { return m_leitura[size_t(coluna)] == TLeitura::Driver; }

    // Once every row is in: the dataset's rows and their printed lines.
    void Termina(QVector<Registro> &linhas, std::vector<TLinhaImpressa> &impressas)
    {
        {
            const std::lock_guard<std::mutex> l(m_guarda);
            m_fim = true;
        }
        m_sinal.notify_all();
        Trabalha();
        Para();
        if (m_erro)
            std::rethrow_exception(m_erro);
        linhas.clear();
        impressas.clear();
        qsizetype total = 0;
        for (const TAgente &a : m_agentes)
            total += a.Saida.size();
        linhas.reserve(total);
        if (m_q.Formata)
            impressas.resize(size_t(total));
        // Those summed after the last row came are formatted in slices, so
        // a login tied to one agent has its lines formatted on several
        // threads too.
        std::vector<qsizetype> faltam;
        for (TAgente &a : m_agentes) {
            for (qsizetype k = 0; k < a.Saida.size(); ++k) {
                if (m_q.Formata && a.Formatado)
                    impressas[size_t(linhas.size())] = std::move(a.Impressas[size_t(k)]);
                else if (m_q.Formata)
                    faltam.push_back(linhas.size());
                linhas.push_back(std::move(a.Saida[k]));
            }
            a = TAgente();
        }
        const qsizetype n = qsizetype(faltam.size());
        const int partes = std::clamp(std::min(int(n / 4096), QThread::idealThreadCount() / 2), 1, 4);
        EmParalelo(partes, [&](int t) {
            for (qsizetype k = n * t / partes, fim = n * (t + 1) / partes; k < fim; ++k)
                impressas[size_t(faltam[size_t(k)])] = Formata(linhas[faltam[size_t(k)]]);
        });
    }

private:
    struct TAgente {
        QVector<Registro> Linhas, Saida;
        std::vector<TLinhaImpressa> Impressas;
        bool Formatado = false;
        TBruto Bruto;
    };

    void Poe(TAgente &&agente)
    {
        {
            const std::lock_guard<std::mutex> l(m_guarda);
            m_agentes.push_back(std::move(agente));
        }
        if (m_threads.empty()) {
            const int n = std::clamp(QThread::idealThreadCount() / 2, 1, 4) - 1;
            for (int t = 0; t < std::max(n, 1); ++t)
                m_threads.emplace_back([this] { Trabalha(); });
        }
        m_sinal.notify_one();
    }


    TLinhaImpressa Formata(const Registro &r) const
    {
        const Moeda somas[4] = {Moeda::DeVariant(r[5]), Moeda::DeVariant(r[6]), Moeda::DeVariant(r[7]),
                                Moeda::DeVariant(r[8])};
        TLinhaImpressa t = TLinhaImpressa::De(r[4].isNull() ? QString() : r[4].toString(),
                                              r[3].isNull() ? 0 : int(r[3].toLongLong()), somas, m_q.FormatoValor,
                                              m_q.FormatoQuantidade);
        t.Agente = r[0];
        t.Secao = r[2].toInt();
        return t;
    }

    // Takes the agents in turn until the rows end and none is left.
    void Trabalha()
    {
        for (;;) {
            TAgente *a = nullptr;
            bool formata = false, depois = false;
            {
                std::unique_lock<std::mutex> l(m_guarda);
                m_sinal.wait(l, [this] { return m_proximo < m_agentes.size() || m_fim; });
                if (m_proximo == m_agentes.size())
                    return;
                a = &m_agentes[m_proximo++];
                formata = m_q.Formata && !m_fim;
                depois = m_fim;
            }
            try {
                if (!a->Bruto.Texto.isEmpty()) {
                    // Once the rows have ended, an agent's own are read on
                    // several threads (a login tied to one agent has one).
                    a->Linhas = Converte(a->Bruto, depois ? std::clamp(QThread::idealThreadCount() / 2, 1, 4) : 1);
                    a->Bruto = TBruto();
                }
                Soma(*a);
                if (formata) {
                    a->Impressas.reserve(size_t(a->Saida.size()));
                    for (const Registro &r : std::as_const(a->Saida))
                        a->Impressas.push_back(Formata(r));
                    a->Formatado = true;
                }
            } catch (...) {
                const std::lock_guard<std::mutex> l(m_guarda);
                if (!m_erro)
                    m_erro = std::current_exception();
            }
        }
    }

    void Para()
    {
        {
            const std::lock_guard<std::mutex> l(m_guarda);
            m_fim = true;
        }
        m_sinal.notify_all();
        for (std::thread &t : m_threads)
            t.join();
        m_threads.clear();
    }

    // The agent's two sections: its lines in the order they print.
    void Soma(TAgente &a) const;
    // The rows of the texts, in up to `partes` slices on as many threads.
    QVector<Registro> Converte(const TBruto &bruto, int partes) const;
    void ConverteParte(const TBruto &bruto, qsizetype inicio, qsizetype extra, int de, int ate,
                       QVector<Registro> &linhas) const;

    enum class TLeitura { Inteiro, Valor, Texto, Driver };
    std::vector<TLeitura> m_leitura;
    std::vector<TTabelaJuncao> m_tabelas;
    int m_largura = 0;

    TConsultaCruzada &m_q;
    int m_rep = -1, m_dsRep = -1, m_cd[2] = {-1, -1}, m_ds[2] = {-1, -1}, m_ordem[2] = {-1, -1};
    int m_valores[4] = {-1, -1, -1, -1};
    std::mutex m_guarda;
    std::condition_variable m_sinal;
    std::deque<TAgente> m_agentes;  // a taken agent stays where it is as more come
    size_t m_proximo = 0;
    bool m_fim = false;
    std::exception_ptr m_erro;
    std::vector<std::thread> m_threads;
};

auto TConsultaCruzada::TAgentes::Converte(const TBruto &bruto, int partes) const -> QVector<Registro>
{
    const int colunas = int(m_leitura.size());
    QVector<Registro> linhas(bruto.Linhas);
    // Where each slice of rows starts in the texts and among the values
    // converted already.
    partes = std::clamp(partes, 1, std::max(1, bruto.Linhas / 2048));
    const auto primeira = [&](int parte) { return int(qint64(bruto.Linhas) * parte / partes); };
    std::vector<std::pair<qsizetype, qsizetype>> inicios{{0, 0}};
    qsizetype p = 0, extra = 0;
    for (int linha = 0; int(inicios.size()) < partes; ++linha) {
        if (linha == primeira(int(inicios.size())))
            inicios.emplace_back(p, extra);
        for (int i = 0; i < colunas; ++i) {
            qint32 n = 0;
            std::memcpy(&n, bruto.Texto.constData() + p, sizeof n);
            p += qsizetype(sizeof n) + std::max(n, 0);
            extra += n == TBruto::Convertido ? 1 : 0;
        }
    }
    EmParalelo(partes, [&](int parte) {
        ConverteParte(bruto, inicios[size_t(parte)].first, inicios[size_t(parte)].second, primeira(parte),
                      primeira(parte + 1), linhas);
    });
    return linhas;
}

void TConsultaCruzada::TAgentes::ConverteParte(const TBruto &bruto, qsizetype inicio, qsizetype extra, int de, int ate,
                                               QVector<Registro> &linhas) const
{
    const int colunas = int(m_leitura.size());
    const char *p = bruto.Texto.constData() + inicio;
    // A repeated text (the agent's name on every row) held once.
    std::vector<QByteArrayView> textoAnterior(static_cast<size_t>(colunas));
    std::vector<QVariant> valorAnterior(static_cast<size_t>(colunas));
    for (int linha = de; linha < ate; ++linha) {
        Registro &reg = linhas[linha];
        reg.resize(m_largura);
        for (int i = 0; i < colunas; ++i) {
            qint32 n = 0;
            std::memcpy(&n, p, sizeof n);
            p += sizeof n;
            if (n == TBruto::Nulo)
                continue;
            if (n == TBruto::Convertido) {
                reg[i] = bruto.Convertidos[extra++];
                continue;
            }
            const char *t = p;
            p += n;
            bool lido = false;
            switch (m_leitura[size_t(i)]) {
            case TLeitura::Inteiro: {
                int v = 0;
                const auto [ate, erro] = std::from_chars(t, t + n, v);
                if ((lido = erro == std::errc() && ate == t + n))
                    reg[i] = v;
                break;
            }
            case TLeitura::Valor: {
                Moeda m;
                if ((lido = Moeda::DeTextoDoBanco(t, n, m)))
                    reg[i] = QVariant::fromValue(m);
                break;
            }
            case TLeitura::Texto:
                lido = true;
                if (const QByteArrayView a = textoAnterior[size_t(i)];
                    a.size() == n && std::memcmp(a.data(), t, size_t(n)) == 0 && valorAnterior[size_t(i)].isValid()) {
                    reg[i] = valorAnterior[size_t(i)];
                } else {
                    reg[i] = QString::fromUtf8(t, n);
                    textoAnterior[size_t(i)] = QByteArrayView(t, n);
                    valorAnterior[size_t(i)] = reg[i];
                }
                break;
            case TLeitura::Driver:
                break;
            }
            if (!lido)
                throw EErro(QStringLiteral("Valor inesperado na coluna %1: %2")
                                .arg(i + 1)
                                .arg(QString::fromUtf8(t, n)));
        }
        int destino = colunas;
        for (const TTabelaJuncao &tab : m_tabelas) {
            const QVariant &chave = reg[tab.Coluna];
            if (!chave.isNull())
                if (const auto achado = tab.Linhas.constFind(chave.toLongLong()); achado != tab.Linhas.cend())
                    std::copy(achado->cbegin(), achado->cend(), reg.begin() + destino);
            destino += tab.Largura;
        }
    }
}

void TConsultaCruzada::TAgentes::Soma(TAgente &ag) const
{
    QVector<Registro> &somas = ag.Linhas;
    const auto &Secoes = m_q.Secoes;
    const int rep = m_rep, dsRep = m_dsRep;
    const int(&cd)[2] = m_cd;
    const int(&ds)[2] = m_ds;
    const int(&ordem)[2] = m_ordem;
    const int(&valores)[4] = m_valores;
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
    const qsizetype i = 0, fim = somas.size();
    const QVariant agente = somas[i][rep], nomeAgente = somas[i][dsRep];
    std::vector<TLinha> secoes[2];
    QHash<qint64, size_t> indice[2];
    qint64 ultimo[2] = {0, 0};
    for (qsizetype j = i; j < fim; ++j) {
        const Registro &l = somas[j];
        for (int s = 0; s < 2; ++s) {
            const QVariant &codigo = l[cd[s]];
            if (codigo.isNull() && Secoes[s].SoComValor)
                continue;
            const qint64 k = codigo.isNull() ? std::numeric_limits<qint64>::min() : codigo.toLongLong();
            std::vector<TLinha> &v = secoes[s];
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
                d.Ds = l[ds[s]];
                d.Ordem = l[ordem[s]];
            }
            for (int c = 0; c < 4; ++c)
                if (!l[valores[c]].isNull()) {
                    d.Soma[c] += Moeda::DeVariant(l[valores[c]]);
                    d.Valor[c] = true;
                }
        }
    }
    QVector<Registro> &saida = ag.Saida;
    saida.reserve(qsizetype(secoes[0].size() + secoes[1].size()));
    for (int s = 0; s < 2; ++s) {
        std::vector<TLinha> &v = secoes[s];
        if (Secoes[s].PorOrdem)
            std::stable_sort(v.begin(), v.end(), [&antes](const TLinha &a, const TLinha &b) {
                if (antes(a.Ordem, b.Ordem) || antes(b.Ordem, a.Ordem))
                    return antes(a.Ordem, b.Ordem);
                return antes(a.Cd, b.Cd);
            });
        for (const TLinha &d : v) {
            // A row of the statement is reused for the line where it
            // is its first: no new row and no copy of its texts.
            Registro r;
            QVariant codigo = d.Cd, nome = d.Ds;
            if (d.Fila >= 0) {
                r = std::move(somas[d.Fila]);
                codigo = std::move(r[cd[s]]);
                nome = std::move(r[ds[s]]);
            }
            r.resize(9);
            r[0] = agente;
            r[1] = nomeAgente;
            r[2] = s;
            r[3] = std::move(codigo);
            r[4] = std::move(nome);
            for (int c = 0; c < 4; ++c)
                r[5 + c] = d.Valor[c] ? QVariant::fromValue(d.Soma[c]) : QVariant();
            saida.push_back(std::move(r));
        }
    }
    // What was read is let go here, not by the thread that prints.
    somas = QVector<Registro>();
}

void TConsultaCruzada::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    Impressas.clear();
    if (!Ativa) {
        TConsultaLote::Busca(nomes, tipos, linhas);
        return;
    }
    // The rows come in the agents' order: each agent's sections are summed
    // and printed on other threads as soon as its last row has come, while
    // the server still sends the next agents'. The names joined to them are
    // read first, which is the same data only in one snapshot for both.
    TConexao *c = Conexao;
    // A login tied to an agent has one agent's rows: nothing to sum while
    // the rest comes, and they are read whole.
    const bool instantaneo =
        AosPoucos
        && ValorUnico(QStringLiteral("SELECT current_setting('transaction_isolation') <> 'read committed'"
                                     " AND fnRepresentanteSessao() IS NULL"),
                      {}, c)
               .toBool();
    QStringList lidos;
    QVector<TTipoCampo> tiposLidos;
    TAgentes agentes(*this);
    if (!instantaneo) {
        QVector<Registro> somas;
        TConsultaLote::Busca(lidos, tiposLidos, somas);
        agentes.Prepara(lidos, tiposLidos, nomes, tipos);
        const int rep = Indice(lidos, QStringLiteral("Rep"));
        for (qsizetype i = 0, j = 0; i < somas.size(); i = j) {
            for (j = i + 1; j < somas.size() && somas[j][rep] == somas[i][rep];)
                ++j;
            agentes.Adiciona(QVector<Registro>(std::make_move_iterator(somas.begin() + i),
                                               std::make_move_iterator(somas.begin() + j)));
        }
    } else {
        // The joined statements' keys as the first columns of a list of
        // their own, the result's columns known only once it runs.
        QStringList chaves;
        QVector<TTipoCampo> tiposChaves;
        for (const TJuncao &j : Juncoes)
            if (!chaves.contains(j.Coluna, Qt::CaseInsensitive)) {
                chaves << j.Coluna;
                tiposChaves << TTipoCampo::Inteiro;
            }
        const int nChaves = int(chaves.size());
        std::vector<TTabelaJuncao> tabelas = LeJuncoes(chaves, tiposChaves);
        QSqlQuery q = ExecutaSequencial(SQL, Parametros, c);
        const QSqlRecord registro = q.record();
        const int colunas = Colunas(registro, lidos, tiposLidos);
        QVector<int> oids;
        for (int i = 0; i < colunas; ++i)
            oids << registro.field(i).typeID();
        for (TTabelaJuncao &t : tabelas) {
            t.Coluna = Indice(lidos, chaves[t.Coluna]);
            if (!CampoInteiro(tiposLidos[t.Coluna]))
                throw EErro(QStringLiteral("O campo '%1' não é número inteiro.").arg(lidos[t.Coluna]));
        }
        lidos << chaves.mid(nChaves);
        tiposLidos << tiposChaves.mid(nChaves);
        agentes.Prepara(lidos, tiposLidos, nomes, tipos);
        agentes.Colunas(oids, tiposLidos, std::move(tabelas), int(lidos.size()));
        const int rep = Indice(lidos, QStringLiteral("Rep"));
        // Only the texts are taken here, so the rows are taken as fast as
        // the server sends them; the threads that sum them read them.
        TBruto bloco;
        QByteArray agente;
        bool primeira = true;
        while (q.next()) {
            PGresult *r = ResultadoPq(q);
            const int n = !r || PQnfields(r) != colunas ? -1 : PQresultStatus(r) == PGRES_SINGLE_TUPLE ? 0 : q.at();
            const auto texto = [&](int i) -> QByteArrayView {
                return QByteArrayView(PQgetvalue(r, n, i), PQgetlength(r, n, i));
            };
            const auto nulo = [&](int i) { return n < 0 ? q.isNull(i) : bool(PQgetisnull(r, n, i)); };
            // The agent's code as the server wrote it.
            const QByteArray viaDriver = n < 0 && !nulo(rep) ? q.value(rep).toString().toUtf8() : QByteArray();
            const QByteArrayView deste = nulo(rep) ? QByteArrayView() : n < 0 ? QByteArrayView(viaDriver) : texto(rep);
            if (primeira || deste != QByteArrayView(agente)) {
                if (bloco.Linhas > 0)
                    agentes.Adiciona(std::exchange(bloco, {}));
                agente = deste.toByteArray();
            }
            primeira = false;
            for (int i = 0; i < colunas; ++i) {
                if (nulo(i)) {
                    bloco.Anota(TBruto::Nulo);
                } else if (n < 0 || agentes.PeloDriver(i)) {
                    bloco.Anota(TBruto::Convertido);
                    bloco.Convertidos.push_back(ValorCampoDoBanco(q.value(i), tiposLidos[i]));
                } else {
                    const QByteArrayView t = texto(i);
                    bloco.Anota(qint32(t.size()));
                    bloco.Texto.append(t);
                }
            }
            ++bloco.Linhas;
        }
        ConfereLeitura(q, SQL, c);
        if (bloco.Linhas > 0)
            agentes.Adiciona(std::move(bloco));
    }
    agentes.Termina(linhas, Impressas);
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
    qVendas.Secoes[0] = {true, tipo == 10};
    qVendas.Secoes[1] = {tipo == 3, tipo == 3};
    qVendas.Juncoes = Juncoes(tipo);
    MontaBandas();
}

TRelVendasCruzado::~TRelVendasCruzado() = default;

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

    // The keys of the sections' lines come with their printed texts, which
    // are read in the order they print.
    TRelGrupo *gExterno = QuickRep1.AdicionaGrupo(
        [this, porFirma] {
            return qVendas.Formata ? qVendas.Impressas[size_t(qVendas.RecNo() - 1)].Agente
                                   : (porFirma ? m_c.Firma : m_c.Rep)->Value();
        },
        porFirma ? 12 : 6, 7);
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
        TRelGrupo *gSecao = QuickRep1.AdicionaGrupo(
            [this] {
                return qVendas.Formata ? QVariant(qVendas.Impressas[size_t(qVendas.RecNo() - 1)].Secao)
                                       : m_c.Secao->Value();
            },
            6, 3);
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
            t = &qVendas.Impressas[size_t(qVendas.RecNo() - 1)];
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
        if (porFirma || (qVendas.Formata ? t->Secao : m_c.Secao->AsInteger()) == secaoTotais) {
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
    // The client lines of many agents (a year has about a hundred
    // thousand); a few hundred lines of firms and groups, or a single
    // agent's, are read whole.
    qVendas.AosPoucos = (Tipo == 4 || Tipo == 10) && Filtro.InQuebrarVendedor && Filtro.CdRepresentante <= 0;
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
