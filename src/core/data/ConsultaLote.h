#pragma once
// A read-only query for reports of hundreds of thousands of rows. The rows
// are read straight from the driver's result: integers, amounts and texts
// (and dates, as they arrive) parsed in place, every other column converted
// by the driver once per distinct value. The fields hold the same types and
// values a TQuery of the same statement holds.

#include "data/DataSet.h"

#include <QHash>
#include <QSqlRecord>
#include <cstdint>
#include <functional>
#include <vector>

// The statement with its ":Nome" markers as the server's "$1", "$2"... in
// the driver's numbering, one per marker; `nomes`, when given, gets each
// marker's name in that order. Empty when it holds markers of another kind.
QByteArray ComMarcadoresDoServidor(const QString &sql, QStringList *nomes = nullptr);

// Runs tarefa(0) .. tarefa(n - 1), each on a thread of its own (the first
// on this one); an exception in any is thrown here once all have ended.
void EmParalelo(int n, const std::function<void(int)> &tarefa);

class TConsultaLote : public TDataSet {
    Q_OBJECT
public:
    explicit TConsultaLote(QObject *dono = nullptr) : TDataSet(dono) {}

    QString SQL;
    TParametros Parametros;
    // Columns the rows are put in order by once read, each ascending with
    // nulls last as ORDER BY puts them. Whole numbers, amounts and dates
    // only: a text's order is the server's collation, not known here. A
    // sort of a few numbers here costs far less than the server's sort of
    // whole rows.
    QStringList Ordem;
    // Small statements joined to the rows here as a LEFT JOIN on one whole
    // number: the statement's first column is its key, unique, and its
    // other columns are added to every row whose Coluna holds that key,
    // null where the row's value is null or not among the keys. A year's
    // rows repeat a few dozen agents and firms: their names and ranks then
    // travel and are held once, not once a row.
    struct TJuncao {
        QString Coluna;
        QString SQL;
    };
    QList<TJuncao> Juncoes;
    // The rows taken as the server sends them, one by one, and parsed on
    // other threads while it still works on the rest, instead of all after
    // the last has arrived. A report of a year's lines spends its read
    // mostly waiting for the server's joins and sums.
    bool AoChegar = false;
    // Each batch of rows read as they arrive, handed over on the thread
    // that parsed it as soon as it is parsed, while others still arrive:
    // linhas[0, n) are the rows from place `primeira` on. Only where rows
    // keep the places they arrive in (no Ordem, no Juncoes). Values the
    // driver converts after the last row still hold their text (a
    // QByteArray) here. Rows the driver reads after the last are not
    // handed over.
    std::function<void(const QStringList &nomes, const QVector<QVariant> *linhas, int n, int primeira)> AoLerLote;
    // A joined statement bringing a small table's names: its key, the name
    // (`expressao`) as `nome`, and as `ordem` the name's rank in the order
    // of the names, then of the keys. A missing name has no rank, so its
    // rows go last by key, as ORDER BY puts a null name. Rows put in order
    // by that rank are in the order of the names on numbers only.
    static QString SqlNomes(const QString &tabela, const QString &chave, const QString &expressao,
                            const QString &nome, const QString &ordem);
    // The rows and the statements joined to them read in one snapshot, in a
    // transaction of their own unless inside a caller's; `ajustes` are run
    // first, for that transaction only.
    void AbreInstantaneo(const QStringList &ajustes = {});
    // Whether the last read put its rows in order as they arrived (the
    // small tables joined first, in the same snapshot) rather than after
    // the last row: the same order either way.
    bool OrdenouAoChegar() const { return m_ordenouAoChegar; }

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
    // The column of that name among those read, regardless of case.
    static int Indice(const QStringList &nomes, const QString &nome);
    // Rows read by BuscaAoChegar's rules (no joined column yet), given the
    // joined statements' columns and put in order.
    void JuntaEOrdena(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas);
    // Rows made of runs each already in Ordem's order (run k from inicios[k]
    // to the next run's start) put in that one order; ties keep the rows'
    // places, as one sort of them all would.
    // `chaves`, when given, holds each run's keys as its read kept them
    // (ChavesOrdem), so they are not worked out again.
    void Intercala(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas,
                   const std::vector<int> &inicios, const std::vector<const std::vector<int64_t> *> &chaves = {}) const;
    // Set before a read put in Ordem's order: the rows' keys are kept in
    // ChavesOrdem, a row's after another's as the rows stand, for Intercala.
    bool GuardaChaves = false;
    std::vector<int64_t> ChavesOrdem;

private:
    bool m_ordenouAoChegar = false;
    struct TTabelaJuncao {
        int Coluna;  // the key's column in the rows
        int Largura;  // columns it adds
        QHash<qint64, Registro> Linhas;
    };
    int Colunas(const QSqlRecord &rec, QStringList &nomes, QVector<TTipoCampo> &tipos);
    std::vector<TTabelaJuncao> LeJuncoes(QStringList &nomes, QVector<TTipoCampo> &tipos);
    // The rows as they arrive; false, with nothing sent, when the session
    // or a parameter cannot go that way (then the driver reads them).
    bool BuscaAoChegar(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas);
    void Junta(const std::vector<TTabelaJuncao> &tabelas, int colunas, QVector<Registro> &linhas) const;
    // `ordenados`: runs of rows already in order, only to be merged.
    // `chavesDados`: each run's keys, when kept (worked out again unless
    // every run's are there). `guarda`: where the keys go, in the rows' new
    // order.
    void Ordena(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas,
                std::vector<std::pair<int, int>> ordenados = {}, std::vector<const std::vector<int64_t> *> chavesDados = {},
                std::vector<int64_t> *guarda = nullptr) const;
    // The columns of Ordem and their types; throws for a column not there
    // or not of a type put in order here.
    void ColunasDaOrdem(const QStringList &nomes, const QVector<TTipoCampo> &tipos, std::vector<int> &colunas,
                        std::vector<TTipoCampo> &tiposOrdem) const;
};
