// The catalogue of the tables a dataset reads and writes: columns, primary key and readable columns, kept per server, database and table.

#include "data/DataSet.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "data/Sql.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

// ---------------------------------------------------------------- catalogue

namespace {
// Guards the three hashes below. It is held just for a lookup, an insert or a clear, never while
// the database is being asked.
QMutex g_mutexCatalogo;
QHash<QString, QSet<QString>> g_colunas;
QHash<QString, QStringList> g_chaves;
QHash<QString, QStringList> g_legiveis;

// Builds the key under which a table is kept, for instance "srv|5432|loja|clientes". The name is
// lowercased as in the queries below, so "Clientes" and "clientes" share one entry.
QString ChaveCatalogo(const QString &tabela, TConexao &c)
{
    QSqlDatabase db = c.Banco();
    return db.hostName() + '|' + QString::number(db.port()) + '|' + db.databaseName() + '|' + tabela.toLower();
}

// One catalogue read per server, database and table: `le` runs on a miss and
// its answer is kept unless it is empty and `guardaVazio` is off (a table not
// created yet is read again).
template <typename T>
T DoCatalogo(QHash<QString, T> &cache, const QString &chave, bool guardaVazio, const std::function<T()> &le)
{
    {
        QMutexLocker l(&g_mutexCatalogo);
        auto it = cache.constFind(chave);
        if (it != cache.constEnd())
            return *it;
    }
    // Runs with the mutex released, so a slow query does not hold up threads whose answer is
    // already kept. Two threads missing the same key may both read it, and the later insert
    // replaces the earlier. If `le` throws, nothing is kept.
    T valor = le();
    if (guardaVazio || !valor.isEmpty()) {
        QMutexLocker l(&g_mutexCatalogo);
        cache.insert(chave, valor);
    }
    return valor;
}
} // namespace

// Generated columns are left out because the server refuses values for them, and the writing
// methods build their statements from this set. to_regclass gives NULL for an unknown table, so
// the result is then an empty set and not a server error.
QSet<QString> ColunasDaTabela(const QString &tabela, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    return DoCatalogo<QSet<QString>>(g_colunas, ChaveCatalogo(tabela, c), false, [&] {
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT lower(attname) FROM pg_attribute "
            "WHERE attrelid = to_regclass(lower(:tabela)) AND attnum > 0 AND NOT attisdropped"
            " AND attgenerated = ''"),
            {{QStringLiteral("tabela"), tabela}}, &c);
        QSet<QString> colunas;
        while (q.next())
            colunas.insert(q.value(0).toString());
        return colunas;
    });
}

QStringList ChavePrimaria(const QString &tabela, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    return DoCatalogo<QStringList>(g_chaves, ChaveCatalogo(tabela, c), false, [&] {
        // The order is that of the key, not of the table: a key declared (b, a) on a table (a, b)
        // gives b, a. A table without a primary key gives an empty list, which is not kept, so
        // each call asks again.
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT lower(a.attname) FROM pg_index i "
            "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
            "WHERE i.indrelid = to_regclass(lower(:tabela)) AND i.indisprimary "
            "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
            {{QStringLiteral("tabela"), tabela}}, &c);
        QStringList campos;
        while (q.next())
            campos << q.value(0).toString();
        return campos;
    });
}

QStringList ColunasLegiveis(const QString &tabela, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    // Rights are the login's: the same table reads differently for another.
    return DoCatalogo<QStringList>(g_legiveis, ChaveCatalogo(tabela, c) + '|' + c.Banco().userName(), true, [&] {
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT lower(attname), has_column_privilege(attrelid, attnum, 'SELECT') FROM pg_attribute "
            "WHERE attrelid = to_regclass(lower(:tabela)) AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
            {{QStringLiteral("tabela"), tabela}}, &c);
        QStringList legiveis;
        bool todas = true;
        while (q.next()) {
            if (q.value(1).toBool())
                legiveis << q.value(0).toString();
            else
                todas = false;
        }
        // When nothing is withheld the list is empty, which TTabela::TextoSQL turns into SELECT *.
        return todas ? QStringList() : legiveis;
    });
}

// Makes the next calls read the server again, as is needed once a table's columns, key or rights
// have changed.
void EsqueceCatalogo()
{
    QMutexLocker l(&g_mutexCatalogo);
    g_colunas.clear();
    g_chaves.clear();
    g_legiveis.clear();
}
