#include "data/Transacao.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QDebug>

TTransacao::TTransacao(TConexao *conexao)
    : m_conexao(conexao ? *conexao : ConexaoAtual())
{
    m_conexao.Banco();
    m_nivel = m_conexao.ProfundidadeTransacao + 1;
    Executa(m_nivel == 1 ? QStringLiteral("BEGIN")
                         : QStringLiteral("SAVEPOINT korvane_sp%1").arg(m_nivel),
            {}, &m_conexao);
    m_conexao.ProfundidadeTransacao = m_nivel;
    m_ativa = true;
}

TTransacao::~TTransacao()
{
    if (!m_ativa)
        return;
    try {
        Desfaz();
    } catch (const std::exception &e) {
        // A destructor must not throw; a failed rollback means a broken link,
        // which the next statement reconnects.
        qWarning("Falha ao desfazer transação: %s", e.what());
    }
}

namespace {
// Leaving the outermost transaction lets a lost link reconnect again.
struct TSaida {
    TConexao &c;
    ~TSaida() { c.SaiDaTransacao(); }
};
} // namespace

void TTransacao::Confirma()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    m_conexao.ProfundidadeTransacao = m_nivel - 1;
    TSaida saida{m_conexao};
    // The server undid the transaction when the link fell: nothing to commit,
    // and saying so is the only honest answer.
    if (m_conexao.TransacaoPerdida())
        throw EErroBanco(QStringLiteral("A conexão com o banco de dados caiu durante uma transação; "
                                        "o que ela alterou foi desfeito."),
                         QString(), QStringLiteral("08006"));
    Executa(m_nivel == 1 ? QStringLiteral("COMMIT")
                         : QStringLiteral("RELEASE SAVEPOINT korvane_sp%1").arg(m_nivel),
            {}, &m_conexao);
}

void TTransacao::Desfaz()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    m_conexao.ProfundidadeTransacao = m_nivel - 1;
    TSaida saida{m_conexao};
    if (!m_conexao.Conectado() || m_conexao.TransacaoPerdida())
        return;
    if (m_nivel == 1) {
        Executa(QStringLiteral("ROLLBACK"), {}, &m_conexao);
        // A statement that failed inside the transaction could not free its
        // prepared form on the server (the transaction was aborted), so all
        // are freed; the ones the data layer keeps are prepared again when
        // next run.
        Executa(QStringLiteral("DEALLOCATE ALL"), {}, &m_conexao);
    } else {
        Executa(QStringLiteral("ROLLBACK TO SAVEPOINT korvane_sp%1").arg(m_nivel), {}, &m_conexao);
        Executa(QStringLiteral("RELEASE SAVEPOINT korvane_sp%1").arg(m_nivel), {}, &m_conexao);
    }
}
