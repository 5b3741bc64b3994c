#include "UConsultaPartes.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>
#include <thread>

int TConsultaPartes::PartesPadrao = 4;
int TConsultaPartes::PedidosMinimosPadrao = 40000;

namespace {
// One part: its rows as read, not yet joined to the names nor put in order.
class TParte : public TConsultaLote {
public:
    using TConsultaLote::Registro;
    void Le(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) { Busca(nomes, tipos, linhas); }
    const QHash<QString, int> &Tamanhos() const { return m_tamanhos; }
};

struct TLido {
    QStringList Nomes;
    QVector<TTipoCampo> Tipos;
    QVector<TParte::Registro> Linhas;
    QHash<QString, int> Tamanhos;
};

} // namespace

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
    QString quantis;
    for (int k = 1; k < Partes; ++k)
        quantis += QStringLiteral(", percentile_disc(%1) WITHIN GROUP (ORDER BY P.CdPedido)").arg(double(k) / Partes, 0, 'g', 17);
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
        for (int k = 1; k < Partes; ++k)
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
    if (!SqlParte || Partes < 2 || c.ProfundidadeTransacao < 1
        || ValorUnico(QStringLiteral("SHOW transaction_isolation"), {}, &c).toString() != QLatin1String("repeatable read"))
        return TConsultaLote::Busca(nomes, tipos, linhas);
    const QList<qint64> limites = Limites(c);
    if (limites.isEmpty())
        return TConsultaLote::Busca(nomes, tipos, linhas);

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

    std::vector<TLido> lidos(static_cast<size_t>(Partes));
    // Parts whose session did not open, read by this one once its own is in.
    std::vector<char> naPrincipal(static_cast<size_t>(Partes), 0);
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
    };
    const auto outra = [&](int k) {
        std::optional<TConexao> conexao;
        std::optional<TTransacao> t;
        try {
            TConexao &aux = conexao.emplace(QStringLiteral("Partes_%1_%2").arg(quintptr(this), 0, 16).arg(k),
                                            TConexao::TPapel::Auxiliar);
            aux.DefineGancho([parametros] { return parametros; });
            aux.DefineTempoLimite(c.TempoLimite());
            t.emplace(&aux);
            Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), {}, &aux);
            Executa(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(instantaneo), {}, &aux);
            const auto quem = [&aux] {
                QSqlQuery q = Executa(QStringLiteral("SELECT quote_ident(session_user), quote_ident(current_user)"), {}, &aux);
                q.next();
                return std::pair{q.value(0).toString(), q.value(1).toString()};
            };
            // A session that may take another's identity (a superuser's, in
            // tests) takes this one's; any other must already be it.
            if (quem().first != sessao)
                Executa(QStringLiteral("SET LOCAL SESSION AUTHORIZATION %1").arg(sessao), {}, &aux);
            if (quem().second != papel)
                Executa(QStringLiteral("SET LOCAL ROLE %1").arg(papel), {}, &aux);
            if (quem() != std::pair{sessao, papel})
                throw EErro(QStringLiteral("Sessão auxiliar com outra identidade."));
            for (const QString &ajuste : AjustesParte)
                Executa(ajuste, {}, &aux);
        } catch (...) {
            try {
                throw;
            } catch (const std::exception &e) {
                qWarning("Consulta em partes: sessão auxiliar indisponível (%s); a parte %d lida na principal.", e.what(), k);
            } catch (...) {
            }
            naPrincipal[size_t(k)] = true;
            return;
        }
        leParte(k, &*conexao);
        t->Confirma();
    };
    // Each other session on a thread of its own, from its opening to its last row.
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> erros(static_cast<size_t>(Partes));
    for (int k = 1; k < Partes; ++k) {
        try {
            threads.emplace_back([&, k] {
                try {
                    outra(k);
                } catch (...) {
                    erros[size_t(k)] = std::current_exception();
                }
            });
        } catch (...) {
            naPrincipal[size_t(k)] = true;
        }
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
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &e : erros)
        if (e)
            std::rethrow_exception(e);
    for (int k = 1; k < Partes; ++k)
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
    for (TLido &l : lidos) {
        inicios.push_back(int(linhas.size()));
        for (Registro &r : l.Linhas)
            linhas.push_back(std::move(r));
        l.Linhas.clear();
    }
    Intercala(nomes, tipos, linhas, inicios);
    m_partesLidas = Partes;
}
