#include "data/Conexao.h"

#include "data/Erros.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <libpq-fe.h>

#include <malloc.h>
#include <vector>

namespace {
TConexao *g_atual = nullptr;
std::vector<std::function<void(const TConexao &)>> g_avisosAoFechar;

QString Aspas(const QString &v)
{
    QString r = v;
    r.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return '\'' + r + '\'';
}

PGconn *Handle(const QString &nome)
{
    QSqlDatabase db = QSqlDatabase::database(nome, false);
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The driver registers the handle under libpq's struct name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(v.constData());
}
} // namespace

PGconn *TConexao::Pq()
{
    Banco();
    return Handle(m_nome);
}

TConexao::TConexao(const QString &nome, TPapel papel) : m_nome(nome), m_papel(papel)
{
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nome);
    if (m_papel == TPapel::Atual) {
        m_anterior = g_atual;
        g_atual = this;
    }
}

TConexao::~TConexao()
{
    Fecha();
    if (m_papel == TPapel::Atual && g_atual == this)
        g_atual = m_anterior;
    QSqlDatabase::removeDatabase(m_nome);
}

TConexao *TConexao::Atual() { return g_atual; }

QSqlQuery &TConexao::Preparado(const QString &sql, bool &novo, int renovaApos)
{
    QSqlDatabase db = Banco();
    if (m_sessaoPreparados != m_sessao) {
        m_preparados.clear();
        m_execucoes.clear();
        m_sessaoPreparados = m_sessao;
    }
    // A bound on the statements a session holds; the browses use a handful.
    if (m_preparados.size() >= 64 && !m_preparados.contains(sql)) {
        m_preparados.clear();
        m_execucoes.clear();
    }
    auto it = m_preparados.find(sql);
    novo = it == m_preparados.end();
    int &execucoes = m_execucoes[sql];
    if (novo) {
        it = m_preparados.insert(sql, QSqlQuery(db));
        it->setNumericalPrecisionPolicy(QSql::HighPrecision);
        execucoes = 0;
    } else if (renovaApos > 0 && execucoes >= renovaApos) {
        novo = true;
        execucoes = 0;
    }
    ++execucoes;
    return *it;
}

TConexao &ConexaoAtual()
{
    if (!g_atual)
        throw EErro(QStringLiteral("Sem conexão com o banco de dados."));
    return *g_atual;
}

bool TConexao::Conectado() const
{
    return QSqlDatabase::database(m_nome, false).isOpen();
}

void TConexao::Fecha()
{
    // Before the close: each one deallocates its statement on the server.
    m_preparados.clear();
    m_execucoes.clear();
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    if (db.isOpen())
        db.close();
    ProfundidadeTransacao = 0;
    m_transacaoPerdida = false;
    if (m_papel == TPapel::Atual)
        for (const auto &aviso : g_avisosAoFechar)
            aviso(*this);
}

void TConexao::AvisaAoFechar(std::function<void(const TConexao &)> aviso)
{
    g_avisosAoFechar.push_back(std::move(aviso));
}

namespace {
// Every timestamp the driver reads becomes a local date and time through the
// C library, which, with TZ unset, checks the zone file on disk again for
// each one (a stat per value: most of the time of reading a month of
// orders). Naming the system's own zone file keeps the same zone and lets
// the library load it once.
void FixaFusoDoProcesso()
{
    static const bool feito = [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(feito);
}

// A year's report builds and frees hundreds of megabytes in pieces of a few
// kilobytes to a few megabytes. With the C library's defaults every large
// piece is a fresh mapping and freed memory goes back to the system at once,
// so the same pages are faulted in again and again (most of a big report's
// page-building time). Larger pieces stay in the heap and up to 512 MB of
// freed heap is kept for reuse. Settings given in the environment win.
void AjustaMemoriaDoProcesso()
{
    static const bool feito = [] {
        if (qEnvironmentVariableIsSet("GLIBC_TUNABLES") || qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_")
            || qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_") || qEnvironmentVariableIsSet("MALLOC_TOP_PAD_"))
            return false;
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TOP_PAD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(feito);
}
} // namespace

QSqlDatabase TConexao::Banco()
{
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    if (db.isOpen())
        return db;
    FixaFusoDoProcesso();
    AjustaMemoriaDoProcesso();
    if (m_transacaoPerdida)
        throw EErroBanco(QStringLiteral("A conexão com o banco de dados caiu durante uma transação; "
                                        "o que ela alterou foi desfeito."),
                         QString(), QStringLiteral("08006"));
    if (!db.isValid())
        throw EErro(QStringLiteral("O driver QPSQL do PostgreSQL não está instalado."));
    const TParametrosConexao p = m_gancho ? m_gancho() : TParametrosConexao{};
    db.setHostName(p.Servidor);
    db.setPort(p.Porta > 0 ? p.Porta : -1);
    db.setDatabaseName(p.Banco);
    db.setUserName(p.Usuario);
    db.setPassword(p.Senha);
    QString aplicacao = QString::fromLatin1(NomeAplicacao);
    // Values bound through the driver are quoted by rules that depend on
    // standard_conforming_strings: the session starts with it on. JIT is
    // off: under row security the planner costs small pages past its
    // thresholds and compiling took seconds where the query took 0.1 s.
    db.setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=%2;options=%3")
            .arg(TempoLimiteConexaoSeg)
            .arg(Aspas(aplicacao))
            .arg(Aspas(QStringLiteral("-c statement_timeout=%1 -c standard_conforming_strings=on -c jit=off")
                           .arg(qint64(m_tempoLimiteSeg) * 1000))));
    const bool ok = db.open();
    // The password is not kept in the connection object longer than needed.
    db.setPassword(QString());
    if (!ok) {
        const QString texto = db.lastError().databaseText().trimmed().isEmpty()
                                  ? db.lastError().text()
                                  : db.lastError().databaseText().trimmed();
        throw EErroBanco(texto);
    }
    ProfundidadeTransacao = 0;
    ++m_sessao;
    return db;
}

void TConexao::DefineTempoLimite(int segundos)
{
    m_tempoLimiteSeg = segundos;
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    if (!db.isOpen())
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(segundos) * 1000))) {
        VerificaQueda(q.lastError().nativeErrorCode());
        throw EErroBanco(q.lastError().databaseText().trimmed(), QString(), q.lastError().nativeErrorCode());
    }
}

bool TConexao::EstadoDeQueda(const QString &codigoEstado)
{
    return codigoEstado.startsWith(QLatin1String("08")) || codigoEstado.startsWith(QLatin1String("57P"));
}

void TConexao::VerificaQueda(const QString &codigoEstado)
{
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    // Decided from what libpq and the server said, never by a probe query: a
    // probe fails inside an aborted transaction and would drop a sound link.
    // The driver may have closed the link itself.
    const bool aberta = db.isOpen();
    PGconn *h = aberta ? Handle(m_nome) : nullptr;
    const bool caiu = !aberta || EstadoDeQueda(codigoEstado) || (h && PQstatus(h) == CONNECTION_BAD);
    if (!caiu)
        return;
    m_preparados.clear();
    m_execucoes.clear();
    if (aberta)
        db.close();
    if (ProfundidadeTransacao > 0)
        m_transacaoPerdida = true;
}

void TConexao::SaiDaTransacao()
{
    if (ProfundidadeTransacao <= 0) {
        ProfundidadeTransacao = 0;
        m_transacaoPerdida = false;
    }
}

TEstadoTransacao TConexao::EstadoTransacao() const
{
    PGconn *h = Handle(m_nome);
    if (!h)
        return TEstadoTransacao::Fora;
    switch (PQtransactionStatus(h)) {
    case PQTRANS_IDLE:
        return TEstadoTransacao::Fora;
    case PQTRANS_INTRANS:
        return TEstadoTransacao::Aberta;
    case PQTRANS_INERROR:
        return TEstadoTransacao::ComErro;
    default:
        return TEstadoTransacao::Desconhecido;
    }
}

QString TConexao::ParametroServidor(const char *nome) const
{
    PGconn *h = Handle(m_nome);
    if (!h)
        return QString();
    return QString::fromUtf8(PQparameterStatus(h, nome));
}

TSemTempoLimite::TSemTempoLimite(TConexao &conexao) : m_conexao(conexao), m_anterior(conexao.TempoLimite())
{
    m_conexao.DefineTempoLimite(0);
}

TSemTempoLimite::~TSemTempoLimite()
{
    try {
        m_conexao.DefineTempoLimite(m_anterior);
    } catch (const std::exception &e) {
        // The next connect takes the value from the options again.
        qWarning("Tempo limite não restaurado: %s", e.what());
    }
}

PGresult *ResultadoPq(const QSqlQuery &q)
{
    if (!q.result())
        return nullptr;
    const QVariant v = q.result()->handle();
    // The driver registers the handle under libpq's struct name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGresult*") != 0 && qstrcmp(v.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(v.constData());
}
