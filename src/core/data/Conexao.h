#pragma once
// The one database connection of the program. Its owner (the login window)
// sets the connect hook; every open rebuilds the options from it, so a
// changed server, user or password takes effect at the next connect.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

struct TParametrosConexao {
    // Empty or 0 leave the value to libpq's defaults (PGHOST, PGPORT ...).
    QString Servidor;       // host name, address or socket folder
    int Porta = 0;
    QString Banco;
    QString Usuario;
    QString Senha;          // kept only in memory, never logged
    QString NomeEstacao;    // workstation, part of the application name
};

class TConexao {
public:
    static constexpr const char *NomePadrao = "ADOConexao";
    static constexpr const char *NomeAplicacao = "Korvane_05.09.2016";
    static constexpr int TempoLimiteComandoSeg = 300;
    static constexpr int TempoLimiteConexaoSeg = 5;

    explicit TConexao(const QString &nome = QString::fromLatin1(NomePadrao));
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // The connection that the data layer uses when none is given: the last
    // one created that is still alive.
    static TConexao *Atual();

    using Gancho = std::function<TParametrosConexao()>;
    void DefineGancho(Gancho gancho) { m_gancho = std::move(gancho); }

    // Opens on demand (connect hook first); throws EErroBanco on failure.
    QSqlDatabase Banco();
    bool Conectado() const;
    void Fecha();
    const QString &Nome() const { return m_nome; }

    // Called by the data layer after a failed statement: a broken link is
    // closed so that the next statement reconnects instead of failing forever.
    void VerificaQueda();

    // Nesting depth of TTransacao on this connection.
    int ProfundidadeTransacao = 0;

private:
    QString m_nome;
    Gancho m_gancho;
    TConexao *m_anterior = nullptr;
};

// Shorthand for TConexao::Atual(); throws when no connection exists.
TConexao &ConexaoAtual();
