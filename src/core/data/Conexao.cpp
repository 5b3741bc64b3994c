#include "data/Conexao.h"

#include "data/Erros.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
TConexao *g_atual = nullptr;

QString Aspas(const QString &v)
{
    QString r = v;
    r.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return '\'' + r + '\'';
}
} // namespace

TConexao::TConexao(const QString &nome) : m_nome(nome), m_anterior(g_atual)
{
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nome);
    g_atual = this;
}

TConexao::~TConexao()
{
    Fecha();
    if (g_atual == this)
        g_atual = m_anterior;
    QSqlDatabase::removeDatabase(m_nome);
}

TConexao *TConexao::Atual() { return g_atual; }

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
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    if (db.isOpen())
        db.close();
    ProfundidadeTransacao = 0;
}

QSqlDatabase TConexao::Banco()
{
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    if (db.isOpen())
        return db;
    if (!db.isValid())
        throw EErro(QStringLiteral("O driver QPSQL do PostgreSQL não está instalado."));
    const TParametrosConexao p = m_gancho ? m_gancho() : TParametrosConexao{};
    db.setHostName(p.Servidor);
    db.setPort(p.Porta > 0 ? p.Porta : -1);
    db.setDatabaseName(p.Banco);
    db.setUserName(p.Usuario);
    db.setPassword(p.Senha);
    QString aplicacao = QString::fromLatin1(NomeAplicacao);
    db.setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=%2;options=%3")
            .arg(TempoLimiteConexaoSeg)
            .arg(Aspas(aplicacao))
            .arg(Aspas(QStringLiteral("-c statement_timeout=%1").arg(TempoLimiteComandoSeg * 1000))));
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
    return db;
}

void TConexao::VerificaQueda()
{
    QSqlDatabase db = QSqlDatabase::database(m_nome, false);
    // Inside a transaction every statement fails after the first error, so the
    // probe would mistake that for a lost link.
    if (!db.isOpen() || ProfundidadeTransacao > 0)
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1")))
        Fecha();
}
