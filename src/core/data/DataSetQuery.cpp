// The datasets bound to SQL: a query with its parameters and the writing of its rows, and a table read by name.

#include "data/DataSet.h"

#include "data/Conexao.h"
#include "data/DataSetInterno.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "data/Sql.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

using namespace DataSetInterno;

namespace {
const QString MsgRegistroMudou =
    QStringLiteral("O registro foi excluído ou alterado por outro usuário. Atualize a tela e tente novamente.");
} // namespace

// ---------------------------------------------------------------- TQuery

void TQuery::SetParam(const QString &nome, const QVariant &valor)
{
    // The list is rebuilt without the name in whatever case, then the new value goes last. Setting
    // "Codigo" and later "CODIGO" therefore leaves one parameter, spelled the second way.
    TParametros novos;
    for (const auto &[n, v] : m_parametros.Itens())
        if (n.compare(nome, Qt::CaseInsensitive) != 0)
            novos.Adiciona(n, v);
    novos.Adiciona(nome, valor);
    m_parametros = novos;
}

QVariant TQuery::Param(const QString &nome) const
{
    for (const auto &[n, v] : m_parametros.Itens())
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    // An unknown name gives the same null value as a parameter set to null.
    return QVariant();
}

int TQuery::ExecSQL()
{
    QSqlQuery q = Executa(TextoSQL(), m_parametros, Conexao);
    // Qt gives -1 when the number of rows cannot be determined.
    return q.numRowsAffected();
}

// Fills names, types and rows in parallel: position i means the same column in all three, and the
// writing methods rely on that same position when they index a Registro by field.
void TQuery::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    QSqlQuery q = Executa(TextoSQL(), m_parametros, Conexao);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        nomes << rec.fieldName(i);
        tipos << TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        // Only text columns with a declared length are noted, under their lowercase name.
        if (rec.field(i).metaType().id() == QMetaType::QString && rec.field(i).length() > 0)
            m_tamanhos.insert(rec.fieldName(i).toLower(), rec.field(i).length());
    }
    // The size is -1 when the driver cannot tell it; reserving only saves reallocations.
    if (q.size() > 0)
        linhas.reserve(q.size());
    while (q.next()) {
        Registro r(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            r[i] = ValorCampoDoBanco(q.value(i), tipos[i]);
        linhas.push_back(std::move(r));
    }
}

// KeyFields, when set, takes precedence over the catalogue, which lets a dataset write a table
// that has no declared primary key.
QStringList TQuery::ChaveTabela()
{
    if (!KeyFields.isEmpty())
        return KeyFields;
    return ChavePrimaria(ExigeIdentificador(UpdateTable), Conexao);
}

// An empty set means the table was not found, so it becomes an error here. The three writing
// methods call this before putting UpdateTable into a statement, which is also where the name
// passes through ExigeIdentificador.
QSet<QString> TQuery::ColunasTabela()
{
    const QSet<QString> c = ColunasDaTabela(ExigeIdentificador(UpdateTable), Conexao);
    if (c.isEmpty())
        throw EErro(QStringLiteral("Tabela %1 não encontrada.").arg(UpdateTable));
    return c;
}

QStringList TQuery::CamposChaveAtuais()
{
    if (UpdateTable.isEmpty())
        return {};
    return ChaveTabela();
}

// The written row comes back with the dataset's own columns only: a login
// may write a table whose other columns (stored passwords) it may not read.
static QString ColunasDevolvidas(const std::vector<std::unique_ptr<TField>> &campos, int quantidade,
                                 const QSet<QString> &colunas)
{
    QStringList r;
    for (int i = 0; i < quantidade; ++i) {
        const QString nome = campos[size_t(i)]->FieldName().toLower();
        if (colunas.contains(nome) && IdentificadorValido(nome) && !r.contains(nome))
            r << nome;
    }
    // RETURNING needs at least one expression; the constant keeps the statement valid and still
    // yields one row per row written.
    return r.isEmpty() ? QStringLiteral("1") : r.join(QStringLiteral(", "));
}

void TQuery::GravaInsercao(Registro &registro)
{
    if (UpdateTable.isEmpty())
        return TDataSet::GravaInsercao(registro);
    const QSet<QString> colunas = ColunasTabela();
    QStringList nomes, marcas;
    TParametros p;
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const TField &f = *Fields()[i];
        const QString nome = f.FieldName().toLower();
        // Fields from joins or expressions are not columns of the table and are skipped. Null
        // values are skipped too, so the column's default applies, such as a sequence number for
        // the key.
        if (!colunas.contains(nome) || registro[i].isNull() || !IdentificadorValido(nome))
            continue;
        nomes << nome;
        // The marker carries the field's position, so numbers may have gaps: with field 1 null,
        // fields 0 and 2 give :v0 and :v2.
        marcas << QStringLiteral(":v%1").arg(i);
        p.Adiciona(QStringLiteral("v%1").arg(i), registro[i]);
    }
    // SQL does not accept an empty column list, so a row with no values to send needs the DEFAULT
    // VALUES form.
    const QString sql = nomes.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(UpdateTable, ColunasDevolvidas(Fields(), QuantidadeCamposDados(), colunas))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(UpdateTable, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")),
                   ColunasDevolvidas(Fields(), QuantidadeCamposDados(), colunas));
    QSqlQuery q = Executa(sql, p, Conexao);
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < QuantidadeCamposDados(); ++i) {
            // Defaults and values set by triggers reach the buffer here. A field that was not
            // returned gives -1 and keeps what it had.
            const int k = rec.indexOf(Fields()[i]->FieldName().toLower());
            if (k >= 0)
                registro[i] = ValorCampoDoBanco(q.value(k), Fields()[i]->Tipo());
        }
    }
}

// For a key of pedido and item this gives "pedido = :k0 AND item = :k1" and adds both values to
// `p`. The k prefix keeps them apart from the :v markers when an UPDATE uses the same parameters.
// A null key value matches no row, since = NULL is never true, and ConfereRegistro then refuses
// the write.
QString TQuery::CondicaoChave(const QStringList &chave, const Registro &registro, TParametros &p)
{
    QStringList onde;
    for (int k = 0; k < chave.size(); ++k) {
        onde << QStringLiteral("%1 = :k%2").arg(chave[k]).arg(k);
        p.Adiciona(QStringLiteral("k%1").arg(k), registro[FieldByName(chave[k]).Indice()]);
    }
    return onde.join(QStringLiteral(" AND "));
}

void TQuery::ConfereRegistro(const QStringList &chave, const Registro &antigo, const QList<int> &campos)
{
    // The values are read back the way the row was read at first, so the
    // comparison is exact whatever the column holds (NULL, amounts, real
    // numbers, times): what the user saw is what is compared.
    TParametros p;
    const QString onde = CondicaoChave(chave, antigo, p);
    QStringList colunas;
    for (int i : campos)
        colunas << Fields()[i]->FieldName().toLower();
    // FOR UPDATE locks the row until the transaction ends, so inside one nobody can change it
    // between this comparison and the write that follows.
    QSqlQuery q = Executa(QStringLiteral("SELECT %1 FROM %2 WHERE %3 FOR UPDATE")
                              .arg(colunas.isEmpty() ? QStringLiteral("1") : colunas.join(QStringLiteral(", ")),
                                   UpdateTable, onde),
                          p, Conexao);
    int linhas = 0;
    bool igual = true;
    while (q.next()) {
        ++linhas;
        for (int k = 0; k < campos.size(); ++k) {
            const TField &f = *Fields()[campos[k]];
            // Result column k belongs to field campos[k]: with campos {2, 5}, column 1 is compared
            // with antigo[5].
            if (!Iguais(ValorCampoDoBanco(q.value(k), f.Tipo()), antigo[campos[k]]))
                igual = false;
        }
    }
    // No row means it was deleted or its key changed; more than one means the key does not
    // identify a single row, and writing would touch them all.
    if (linhas != 1 || !igual)
        throw EErroRegistroAlterado(MsgRegistroMudou);
}

void TQuery::GravaAlteracao(const Registro &antigo, Registro &novo)
{
    if (UpdateTable.isEmpty())
        return TDataSet::GravaAlteracao(antigo, novo);
    const QSet<QString> colunas = ColunasTabela();
    const QStringList chave = ChaveTabela();
    if (chave.isEmpty())
        throw EErro(QStringLiteral("A tabela %1 não tem chave primária: alteração recusada.").arg(UpdateTable));
    QStringList sets;
    QList<int> alterados;
    TParametros p;
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const QString nome = Fields()[i]->FieldName().toLower();
        // Only changed columns are sent, so two users editing different columns of one row do not
        // undo each other's work.
        if (!colunas.contains(nome) || !IdentificadorValido(nome) || Iguais(antigo[i], novo[i]))
            continue;
        sets << QStringLiteral("%1 = :v%2").arg(nome).arg(i);
        p.Adiciona(QStringLiteral("v%1").arg(i), novo[i]);
        alterados << i;
    }
    // With nothing changed, no statement is sent and the row is not checked either.
    if (sets.isEmpty())
        return;
    // Only a row still as it was read is written: another user's change to
    // these columns is never overwritten unseen.
    ConfereRegistro(chave, antigo, alterados);
    // The condition uses the old values, so an edit that changes the key itself still finds its
    // row.
    const QString onde = CondicaoChave(chave, antigo, p);
    QSqlQuery q = Executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                              .arg(UpdateTable, sets.join(QStringLiteral(", ")), onde, ColunasDevolvidas(Fields(), QuantidadeCamposDados(), colunas)),
                          p, Conexao);
    if (!q.next())
        throw EErroRegistroAlterado(MsgRegistroMudou);
    const QSqlRecord rec = q.record();
    // The buffer takes the values as the database stored them, including what a trigger or a
    // column's type altered.
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const int k = rec.indexOf(Fields()[i]->FieldName().toLower());
        if (k >= 0)
            novo[i] = ValorCampoDoBanco(q.value(k), Fields()[i]->Tipo());
    }
}

void TQuery::GravaExclusao(const Registro &registro)
{
    if (UpdateTable.isEmpty())
        return TDataSet::GravaExclusao(registro);
    const QStringList chave = ChaveTabela();
    if (chave.isEmpty())
        throw EErro(QStringLiteral("A tabela %1 não tem chave primária: exclusão recusada.").arg(UpdateTable));
    // A row another user changed since it was read is not deleted unseen.
    const QSet<QString> colunas = ColunasTabela();
    // Unlike an edit, which checks the changed columns, a deletion compares every field that
    // belongs to the table, because the whole row is lost.
    QList<int> lidos;
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const QString nome = Fields()[i]->FieldName().toLower();
        if (colunas.contains(nome) && IdentificadorValido(nome))
            lidos << i;
    }
    ConfereRegistro(chave, registro, lidos);
    TParametros p;
    const QString onde = CondicaoChave(chave, registro, p);
    QSqlQuery q = Executa(QStringLiteral("DELETE FROM %1 WHERE %2").arg(UpdateTable, onde), p, Conexao);
    // The check found exactly one row, so another count here means it went in between or the
    // deletion did not take effect.
    if (q.numRowsAffected() != 1)
        throw EErroRegistroAlterado(MsgRegistroMudou);
}

// ---------------------------------------------------------------- TTabela

QString TTabela::TextoSQL() const
{
    // Columns the login may not read (stored passwords) are left out rather
    // than failing the whole read.
    QStringList colunas = ColunasLegiveis(ExigeIdentificador(TableName), Conexao);
    for (const QString &c : colunas)
        ExigeIdentificador(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(colunas.isEmpty() ? QStringLiteral("*") : colunas.join(QStringLiteral(", ")), TableName);
    if (!Filter.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filter;
    QStringList ordem;
    // Turns "nome; data desc" into "ORDER BY nome, data desc". Each part may hold a column name
    // and at most one direction; anything longer is refused, because the text goes into the
    // statement as it stands.
    for (const QString &parte : IndexFieldNames.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        QStringList palavras = parte.simplified().split(' ');
        if (palavras.isEmpty() || palavras.size() > 2 || !IdentificadorValido(palavras[0]) ||
            (palavras.size() == 2 && palavras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0 &&
             palavras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0))
            throw EErro(QStringLiteral("Ordem inválida: %1").arg(parte));
        ordem << palavras.join(' ');
    }
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    return sql;
}

void TTabela::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    // Set at each read, before the rows come in, so later edits go to the table they were read
    // from. TQuery::Busca then runs the text built by TextoSQL above.
    UpdateTable = TableName;
    TQuery::Busca(nomes, tipos, linhas);
}
