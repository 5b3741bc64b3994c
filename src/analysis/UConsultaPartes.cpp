#include "UConsultaPartes.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <libpq-fe.h>

int TConsultaPartes::PartesPadrao = 0;
int TConsultaPartes::PedidosMinimosPadrao = 40000;

namespace {
// One part: its rows as read, not yet joined to the names nor put in order.
class TParte : public TConsultaLote {
public:
    using TConsultaLote::Registro;
    TParte() { GuardaChaves = true; }
    void Le(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) { Busca(nomes, tipos, linhas); }
    const QHash<QString, int> &Tamanhos() const { return m_tamanhos; }
    std::vector<int64_t> &Chaves() { return ChavesOrdem; }
};

struct TLido {
    QStringList Nomes;
    QVector<TTipoCampo> Tipos;
    QVector<TParte::Registro> Linhas;
    QHash<QString, int> Tamanhos;
    // The rows' keys in the report's order, as the part's sort made them:
    // the merge takes them instead of working them out again.
    std::vector<int64_t> Chaves;
};

// A session of the report's login kept between reports, and the thread
// that owns it: the driver's connections belong to the thread that opened
// them. Opened at its first part, closed after some idle minutes, when
// dropped, or when its statement finds it broken.
class TSessaoGuardada {
public:
    TSessaoGuardada(const TParametrosConexao &parametros, int tempoLimite)
        : m_parametros(parametros), m_tempoLimite(tempoLimite), m_thread([this] { Laco(); })
    {
    }
    ~TSessaoGuardada()
    {
        {
            const std::lock_guard<std::mutex> l(m_guarda);
            m_fim = true;
        }
        m_sinal.notify_all();
        m_thread.join();
    }
    TSessaoGuardada(const TSessaoGuardada &) = delete;
    TSessaoGuardada &operator=(const TSessaoGuardada &) = delete;

    std::future<void> Roda(std::function<void(TConexao &)> tarefa)
    {
        // Its process noted before the report is told the part is done, so
        // the report finds the session as the part left it.
        std::packaged_task<void(TConexao &)> p([this, tarefa = std::move(tarefa)](TConexao &c) {
            try {
                tarefa(c);
            } catch (...) {
                Anota(c);
                throw;
            }
            Anota(c);
        });
        std::future<void> f = p.get_future();
        {
            const std::lock_guard<std::mutex> l(m_guarda);
            m_tarefas.push_back(std::move(p));
        }
        m_sinal.notify_all();
        return f;
    }
    // The server process of its session; 0 while closed.
    int Processo() const { return m_processo; }

private:
    void Anota(TConexao &c) { m_processo = c.Conectado() ? PQbackendPID(c.Pq()) : 0; }
    void Laco()
    {
        static std::atomic<int> contador{0};
        const QString nome = QStringLiteral("PartesGuardada_%1").arg(++contador);
        std::optional<TConexao> conexao;
        const auto fecha = [&] {
            conexao.reset();
            m_processo = 0;
        };
        std::unique_lock<std::mutex> l(m_guarda);
        const auto ha = [this] { return m_fim || !m_tarefas.empty(); };
        for (;;) {
            if (conexao) {
                if (!m_sinal.wait_for(l, Ociosa, ha)) {
                    l.unlock();
                    fecha();
                    l.lock();
                    continue;
                }
            } else
                m_sinal.wait(l, ha);
            if (m_fim)
                break;
            std::packaged_task<void(TConexao &)> tarefa = std::move(m_tarefas.front());
            m_tarefas.pop_front();
            l.unlock();
            if (!conexao) {
                conexao.emplace(nome, TConexao::TPapel::Auxiliar);
                conexao->DefineGancho([p = m_parametros] { return p; });
                conexao->DefineTempoLimite(m_tempoLimite);
            }
            tarefa(*conexao);
            if (!conexao->Conectado())
                fecha();
            l.lock();
        }
        l.unlock();
        fecha();
    }

    static constexpr std::chrono::minutes Ociosa{3};
    const TParametrosConexao m_parametros;
    const int m_tempoLimite;
    std::mutex m_guarda;
    std::condition_variable m_sinal;
    std::deque<std::packaged_task<void(TConexao &)>> m_tarefas;
    bool m_fim = false;
    std::atomic<int> m_processo{0};
    std::thread m_thread;  // last: it starts once the rest is set
};

// The sessions kept for one login on one connection of the program; any
// other login, session or connection gets sessions of its own.
struct TSessoesGuardadas {
    const TConexao *Principal;
    quint64 Sessao;
    TParametrosConexao Parametros;
    QString Login, Papel;
    int TempoLimite;
    std::vector<std::unique_ptr<TSessaoGuardada>> Sessoes;

    bool Serve(const TConexao &c, const TParametrosConexao &p, const QString &login, const QString &papel) const
    {
        return Principal == &c && Sessao == c.Sessao() && Parametros.Servidor == p.Servidor && Parametros.Porta == p.Porta
               && Parametros.Banco == p.Banco && Parametros.Usuario == p.Usuario && Parametros.Senha == p.Senha
               && Parametros.NomeEstacao == p.NomeEstacao && Login == login && Papel == papel
               && TempoLimite == c.TempoLimite();
    }
};

std::mutex g_guardaSessoes;
std::shared_ptr<TSessoesGuardadas> g_sessoes;

// Lets the kept sessions go; they close once no report uses them.
void LargaSessoes(const TConexao *so = nullptr)
{
    std::shared_ptr<TSessoesGuardadas> largadas;
    const std::lock_guard<std::mutex> l(g_guardaSessoes);
    if (g_sessoes && (!so || g_sessoes->Principal == so))
        largadas.swap(g_sessoes);
}

std::shared_ptr<TSessoesGuardadas> SessoesPara(const TConexao &c, const TParametrosConexao &p, const QString &login,
                                                const QString &papel, int quantas)
{
    static const bool avisos = [] {
        TConexao::AvisaAoFechar([](const TConexao &fechada) { LargaSessoes(&fechada); });
        qAddPostRoutine([] { LargaSessoes(); });
        return true;
    }();
    Q_UNUSED(avisos);
    std::shared_ptr<TSessoesGuardadas> largadas;
    const std::lock_guard<std::mutex> l(g_guardaSessoes);
    if (g_sessoes && !g_sessoes->Serve(c, p, login, papel))
        largadas.swap(g_sessoes);
    if (!g_sessoes)
        g_sessoes = std::make_shared<TSessoesGuardadas>(
            TSessoesGuardadas{&c, c.Sessao(), p, login, papel, c.TempoLimite(), {}});
    while (int(g_sessoes->Sessoes.size()) < quantas)
        g_sessoes->Sessoes.push_back(std::make_unique<TSessaoGuardada>(p, c.TempoLimite()));
    return g_sessoes;
}

} // namespace

QList<int> TConsultaPartes::ProcessosGuardados()
{
    const std::lock_guard<std::mutex> l(g_guardaSessoes);
    QList<int> r;
    if (g_sessoes)
        for (const auto &s : g_sessoes->Sessoes)
            if (s->Processo())
                r << s->Processo();
    return r;
}

int TConsultaPartes::PartesAUsar() const
{
    return Partes > 0 ? Partes : std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

QString TConsultaPartes::CondicaoParte(const QList<qint64> &limites, int k)
{
    // Each order code in exactly one part, with or without a bound on each side.
    QString r;
    for (const QString &coluna : {QStringLiteral("P.CdPedido"), QStringLiteral("I.CdPedido")}) {
        if (k > 0)
            r += QStringLiteral(" AND %1 > %2").arg(coluna).arg(limites[k - 1]);
        if (k < limites.size())
            r += QStringLiteral(" AND %1 <= %2").arg(coluna).arg(limites[k]);
    }
    return r;
}

QList<qint64> TConsultaPartes::Limites(TConexao &c)
{
    const int partes = PartesAUsar();
    if (partes < 2)
        return {};
    QString quantis;
    for (int k = 1; k < partes; ++k)
        quantis += QStringLiteral(", percentile_disc(%1) WITHIN GROUP (ORDER BY P.CdPedido)").arg(double(k) / partes, 0, 'g', 17);
    const auto le = [&](bool amostra, qint64 &pedidos) {
        // One page in fifty, the same ones every time, bounds a large set
        // well enough; a small one is counted whole, which costs little.
        QSqlQuery q = Executa(QStringLiteral("SELECT count(*)%1 FROM Pedidos P%2 WHERE TRUE%3")
                                  .arg(quantis, amostra ? QStringLiteral(" TABLESAMPLE SYSTEM (2) REPEATABLE (0)") : QString(),
                                       Pedidos),
                              ParametrosPedidos, &c);
        QList<qint64> limites;
        pedidos = 0;
        if (!q.next())
            return limites;
        pedidos = q.value(0).toLongLong();
        for (int k = 1; k < partes; ++k)
            limites << q.value(k).toLongLong();
        return limites;
    };
    qint64 pedidos = 0;
    QList<qint64> limites = le(true, pedidos);
    if (pedidos < 200)
        limites = le(false, pedidos);
    else
        pedidos *= 50;
    if (pedidos == 0 || pedidos < PedidosMinimos)
        return {};
    return limites;
}

void TConsultaPartes::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    m_partesLidas = 1;
    TConexao &c = Conexao ? *Conexao : ConexaoAtual();
    // The parts read the snapshot of a transaction that keeps one for all
    // its statements: the report's own, at repeatable read.
    if (!SqlParte || PartesAUsar() < 2 || c.ProfundidadeTransacao < 1
        || ValorUnico(QStringLiteral("SHOW transaction_isolation"), {}, &c).toString() != QLatin1String("repeatable read"))
        return TConsultaLote::Busca(nomes, tipos, linhas);
    const QList<qint64> limites = Limites(c);
    if (limites.isEmpty())
        return TConsultaLote::Busca(nomes, tipos, linhas);
    const int partes = int(limites.size()) + 1;

    // Every session reads as this one's login and role, so the tie of a
    // login to an agent holds on each as it does here.
    QSqlQuery q = Executa(QStringLiteral("SELECT quote_ident(session_user), quote_ident(current_user), pg_export_snapshot()"),
                          {}, &c);
    q.next();
    const QString sessao = q.value(0).toString(), papel = q.value(1).toString(), instantaneo = q.value(2).toString();
    static const QRegularExpression formaInstantaneo(QStringLiteral("^[0-9A-Fa-f]+(-[0-9A-Fa-f]+)+$"));
    if (!formaInstantaneo.match(instantaneo).hasMatch())
        throw EErroBanco(QStringLiteral("Instantâneo do servidor em forma inesperada."), QString());
    if (AntesDasPartes)
        AntesDasPartes();
    const TParametrosConexao parametros = c.GanchoConexao() ? c.GanchoConexao()() : TParametrosConexao{};

    std::vector<TLido> lidos(static_cast<size_t>(partes));
    // Parts whose session did not open, read by this one once its own is in.
    std::vector<char> naPrincipal(static_cast<size_t>(partes), 0);
    const auto leParte = [&](int k, TConexao *conexao) {
        TParte p;
        p.Conexao = conexao;
        p.SQL = SqlParte(CondicaoParte(limites, k));
        p.Parametros = Parametros;
        // Each part's rows taken whole, then parsed on threads: row by row
        // the driver copies each row's description, which four streams at
        // once paid for in processor time the server's processes wanted.
        p.AoChegar = false;
        // Each part joined to the names and put in order on its own thread,
        // as soon as it ends; only their merge waits for the slowest.
        p.Juncoes = Juncoes;
        p.Ordem = Ordem;
        TLido &l = lidos[size_t(k)];
        p.Le(l.Nomes, l.Tipos, l.Linhas);
        l.Tamanhos = p.Tamanhos();
        l.Chaves = std::move(p.Chaves());
    };
    const auto outra = [&](int k, TConexao &aux) {
        std::optional<TTransacao> t;
        // A kept session the server ended meanwhile shows as broken at its
        // first statement: once, a new one in its place, rather than this
        // part waiting for the report's own session.
        for (bool refeita = false;; refeita = true) {
            const bool guardada = aux.Conectado();
            try {
                t.emplace(&aux);
                Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), {}, &aux);
                Executa(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(instantaneo), {}, &aux);
                const auto quem = [&aux] {
                    QSqlQuery q = Executa(QStringLiteral("SELECT quote_ident(session_user), quote_ident(current_user)"), {}, &aux);
                    q.next();
                    return std::pair{q.value(0).toString(), q.value(1).toString()};
                };
                // A session that may take another's identity (a superuser's, in
                // tests) takes this one's; any other must already be it. Checked
                // on every use: a kept session is only ever its own login's.
                if (quem().first != sessao)
                    Executa(QStringLiteral("SET LOCAL SESSION AUTHORIZATION %1").arg(sessao), {}, &aux);
                if (quem().second != papel)
                    Executa(QStringLiteral("SET LOCAL ROLE %1").arg(papel), {}, &aux);
                if (quem() != std::pair{sessao, papel})
                    throw EErro(QStringLiteral("Sessão auxiliar com outra identidade."));
                for (const QString &ajuste : AjustesParte)
                    Executa(ajuste, {}, &aux);
                break;
            } catch (...) {
                t.reset();
                const bool caiu = guardada && !aux.Conectado();
                // A session that failed here (ended by the server, another
                // identity) is not kept.
                aux.Fecha();
                if (caiu && !refeita)
                    continue;
            try {
                    throw;
                } catch (const std::exception &e) {
                    qWarning("Consulta em partes: sessão auxiliar indisponível (%s); a parte %d lida na principal.", e.what(), k);
                } catch (...) {
                }
                naPrincipal[size_t(k)] = true;
                return;
            }
        }
        leParte(k, &aux);
        t->Confirma();
    };
    // Each other part on a kept session of this login, each on its own thread.
    std::shared_ptr<TSessoesGuardadas> guardadas;
    std::vector<std::future<void>> outras(static_cast<size_t>(partes));
    std::vector<std::exception_ptr> erros(static_cast<size_t>(partes));
    try {
        guardadas = SessoesPara(c, parametros, sessao, papel, partes - 1);
        for (int k = 1; k < partes; ++k)
            outras[size_t(k)] = guardadas->Sessoes[size_t(k - 1)]->Roda([&outra, k](TConexao &aux) { outra(k, aux); });
    } catch (...) {
        for (int k = 1; k < partes; ++k)
            if (!outras[size_t(k)].valid())
                naPrincipal[size_t(k)] = true;
    }
    // This session's part meanwhile; then any part whose session did not
    // open, in the same snapshot.
    try {
        for (const QString &ajuste : AjustesParte)
            Executa(ajuste, {}, &c);
        leParte(0, &c);
    } catch (...) {
        erros[0] = std::current_exception();
    }
    for (int k = 1; k < partes; ++k)
        if (outras[size_t(k)].valid()) {
            try {
                outras[size_t(k)].get();
            } catch (...) {
                erros[size_t(k)] = std::current_exception();
            }
        }
    for (const std::exception_ptr &e : erros)
        if (e)
            std::rethrow_exception(e);
    for (int k = 1; k < partes; ++k)
        if (naPrincipal[size_t(k)])
            leParte(k, &c);

    // One statement's columns, of the types the parts that had rows read.
    nomes = lidos[0].Nomes;
    const TLido *comLinhas = nullptr;
    qsizetype total = 0;
    for (const TLido &l : lidos) {
        if (l.Nomes != nomes)
            throw EErro(QStringLiteral("Partes da consulta com colunas diferentes."));
        if (!l.Linhas.isEmpty()) {
            if (comLinhas && l.Tipos != comLinhas->Tipos)
                throw EErro(QStringLiteral("Partes da consulta com tipos diferentes."));
            if (!comLinhas)
                comLinhas = &l;
        }
        total += l.Linhas.size();
        for (auto i = l.Tamanhos.cbegin(); i != l.Tamanhos.cend(); ++i)
            m_tamanhos.insert(i.key(), i.value());
    }
    tipos = (comLinhas ? comLinhas : &lidos[0])->Tipos;
    linhas.reserve(total);
    std::vector<int> inicios;
    std::vector<const std::vector<int64_t> *> chaves;
    for (TLido &l : lidos) {
        inicios.push_back(int(linhas.size()));
        chaves.push_back(&l.Chaves);
        for (Registro &r : l.Linhas)
            linhas.push_back(std::move(r));
        l.Linhas.clear();
    }
    Intercala(nomes, tipos, linhas, inicios, chaves);
    m_partesLidas = partes;
}
