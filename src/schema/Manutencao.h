#pragma once
// Index maintenance with PostgreSQL's own tools: REINDEX and ANALYZE per
// table of the schema, then VACUUM of the database, without the statement
// timeout.

#include <QString>
#include <QVector>
#include <functional>

class TConexao;

struct TTabelaMantida {
    QString Tabela;
    QString Erro;  // empty when both statements worked
};

struct TResultadoManutencao {
    QVector<TTabelaMantida> Tabelas;
    QString ErroVacuum;
    int Falhas() const;
    // One line per failure, at most `maximo` of them.
    QString DescricaoFalhas(int maximo = 10) const;
};

// `aoAvancar` runs after each table with the count done and the total.
TResultadoManutencao ReindexaTabelas(TConexao *conexao = nullptr,
                                     const std::function<void(const TTabelaMantida &, int, int)> &aoAvancar = {});
