#pragma once
// A transaction that rolls back unless committed. Nested ones become
// savepoints, so a routine can be atomic whether or not its caller has
// already opened a transaction.

class TConexao;

class TTransacao {
public:
    explicit TTransacao(TConexao *conexao = nullptr);
    ~TTransacao();
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

    void Confirma();   // commit (or release the savepoint); throws EErroBanco
    void Desfaz();     // roll back now; harmless when already finished
    bool Ativa() const { return m_ativa; }
    bool Externa() const { return m_nivel == 1; }

private:
    TConexao &m_conexao;
    int m_nivel = 0;
    bool m_ativa = false;
};
