#pragma once
// The one database connection of the program. Its owner (the login window)
// sets the connect hook; every open rebuilds the options from it, so a
// changed server, user or password takes effect at the next connect.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

struct TParametrosConexao {
    // Empty or 0 leave the value to libpq's defaults (PGHOST, PGPORT ...).
    QString Servidor;       // host name, address or socket folder
    int Porta = 0;
    QString Banco;
    QString Usuario;
    QString Senha;          // kept only in memory, never logged
    QString NomeEstacao;    // workstation, part of the application name
};

// What the server says of the session's transaction, as libpq tracks it.
enum class TEstadoTransacao { Fora, Aberta, ComErro, Desconhecido };

class TConexao {
public:
    static constexpr const char *NomePadrao = "ADOConexao";
    static constexpr const char *NomeAplicacao = "Korvane_05.09.2016";
    static constexpr int TempoLimiteComandoSeg = 300;
    static constexpr int TempoLimiteConexaoSeg = 5;

    // An auxiliary connection (a second session of the same login) does not
    // become the one that the data layer uses when none is given.
    enum class TPapel { Atual, Auxiliar };

    explicit TConexao(const QString &nome = QString::fromLatin1(NomePadrao), TPapel papel = TPapel::Atual);
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // The connection that the data layer uses when none is given: the last
    // one created that is still alive.
    static TConexao *Atual();

    using Gancho = std::function<TParametrosConexao()>;
    void DefineGancho(Gancho gancho) { m_gancho = std::move(gancho); }
    const Gancho &GanchoConexao() const { return m_gancho; }
    // The login's password changed on the server: every later connect (a
    // reconnect, a backup's own session) uses the new one.
    void AssumeSenha(const QString &senha)
    {
        m_gancho = [anterior = m_gancho, senha] {
            TParametrosConexao p = anterior ? anterior() : TParametrosConexao{};
            p.Senha = senha;
            return p;
        };
    }

    // Opens on demand (connect hook first); throws EErroBanco on failure.
    QSqlDatabase Banco();
    // libpq's own handle of the open session (opened on demand); null when
    // the driver gives none. For what the driver cannot say, such as one
    // statement sent alone with the extended protocol.
    PGconn *Pq();
    bool Conectado() const;
    void Fecha();
    // Told as a connection of the program's own (not an auxiliary one)
    // closes: at a logout, a login change, a broken link or its end. What
    // was kept for its login elsewhere is let go.
    static void AvisaAoFechar(std::function<void(const TConexao &)> aviso);
    const QString &Nome() const { return m_nome; }
    // Counts the opens: a different value means a new server session, which
    // has lost the session's locks and settings.
    quint64 Sessao() const { return m_sessao; }

    // Statement timeout in seconds for this session and its reconnects; 0
    // means none. Long maintenance runs without it.
    int TempoLimite() const { return m_tempoLimiteSeg; }
    void DefineTempoLimite(int segundos);

    // Called by the data layer after a failed statement, with its SQLSTATE:
    // a broken link (libpq's status, or class 08 / 57P) is closed so that the
    // next statement reconnects instead of failing forever. Inside a
    // transaction the connection refuses to reconnect until the transaction
    // is left, so no later statement of it commits on its own.
    void VerificaQueda(const QString &codigoEstado = QString());
    static bool EstadoDeQueda(const QString &codigoEstado);

    TEstadoTransacao EstadoTransacao() const;
    // The session's value of a setting the server reports to the client
    // (standard_conforming_strings, ...); empty when not connected.
    QString ParametroServidor(const char *nome) const;

    // Nesting depth of TTransacao on this connection.
    int ProfundidadeTransacao = 0;
    // The link fell inside a TTransacao; cleared when the outermost one ends.
    bool TransacaoPerdida() const { return m_transacaoPerdida; }
    void SaiDaTransacao();

    // A statement prepared once on this session and kept for the next runs
    // with other values (the server then parses it once); a new one when the
    // text was not prepared yet. The session's close discards them all.
    // `renovaApos` > 0: after that many runs `novo` is set again, for the
    // caller to prepare the text anew (see ExecutaPreparado).
    QSqlQuery &Preparado(const QString &sql, bool &novo, int renovaApos = 0);
    void DescartaPreparado(const QString &sql)
    {
        m_preparados.remove(sql);
        m_execucoes.remove(sql);
    }

private:
    QString m_nome;
    Gancho m_gancho;
    TConexao *m_anterior = nullptr;
    TPapel m_papel;
    int m_tempoLimiteSeg = TempoLimiteComandoSeg;
    quint64 m_sessao = 0;
    bool m_transacaoPerdida = false;
    QHash<QString, QSqlQuery> m_preparados;
    QHash<QString, int> m_execucoes;  // runs of a kept statement since it was prepared
    quint64 m_sessaoPreparados = 0;
};

// Lifts the statement timeout of a connection while it lives, reconnects
// included, and puts the previous one back.
class TSemTempoLimite {
public:
    explicit TSemTempoLimite(TConexao &conexao);
    ~TSemTempoLimite();
    TSemTempoLimite(const TSemTempoLimite &) = delete;
    TSemTempoLimite &operator=(const TSemTempoLimite &) = delete;

private:
    TConexao &m_conexao;
    int m_anterior;
};

// Shorthand for TConexao::Atual(); throws when no connection exists.
TConexao &ConexaoAtual();

// libpq's result behind a query the driver ran, or null when it holds none.
PGresult *ResultadoPq(const QSqlQuery &q);
