#pragma once
// Running statements on the one connection with bound values. Every value
// from outside reaches the server as a parameter, never as statement text.

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

class TConexao;

// Named values for ":Nome" placeholders (the name is given without ':').
class TParametros {
public:
    TParametros() = default;
    TParametros(std::initializer_list<std::pair<QString, QVariant>> l) : m_itens(l) {}
    TParametros &Adiciona(const QString &nome, const QVariant &valor)
    {
        m_itens.emplace_back(nome, valor);
        return *this;
    }
    const std::vector<std::pair<QString, QVariant>> &Itens() const { return m_itens; }
    bool Vazio() const { return m_itens.empty(); }

private:
    std::vector<std::pair<QString, QVariant>> m_itens;
};

// True for a date, date-time or time that is not null and not valid
// (30 February, 25:00): such a value is refused, never stored as NULL.
bool DataInvalida(const QVariant &valor);

// The form a value is bound in: amounts as exact decimal text, date-times as
// local wall-clock text (the columns hold no time zone), lists of integers as
// a PostgreSQL array literal for "= ANY(:lista)". An invalid date raises
// EErro.
QVariant ValorParaBanco(const QVariant &valor);

// Prepares, binds and runs one statement; throws EErroBanco with the server's
// text. NUMERIC values come back as exact text (QSql::HighPrecision).
QSqlQuery Executa(const QString &sql, const TParametros &parametros = {}, TConexao *conexao = nullptr);

// The same for a statement that runs again and again (a grid's pages): it is
// prepared once per session and kept. The query returned shares the kept
// one, so it is read to the end before the same text runs again.
// `planoPorValores`: the best plan depends on the values bound (a page from a
// position, a tied login's share of a period). The server plans a kept
// statement for its values only in its first five runs and may then keep one
// plan for any values; such a statement is prepared anew every five runs.
QSqlQuery ExecutaPreparado(const QString &sql, const TParametros &parametros = {}, TConexao *conexao = nullptr,
                           bool planoPorValores = false);

// Runs a text of one or more statements that return no rows (a script's
// batch). The driver reports only the first statement's outcome; here a
// failure of any of them throws EErroBanco.
void ExecutaVarios(const QString &sql, TConexao *conexao = nullptr);

// First column of the first row, or a null QVariant when there is no row.
QVariant ValorUnico(const QString &sql, const TParametros &parametros = {}, TConexao *conexao = nullptr);

// True when the text is a plain SQL identifier (optionally schema-qualified);
// names that go into statement text are checked with it first.
bool IdentificadorValido(const QString &nome);
// Throws EErro when the name is not a plain identifier.
const QString &ExigeIdentificador(const QString &nome);

// "UPPER(RTRIM(coluna)) = UPPER(RTRIM(:parametro))": typed text keys match
// without regard to letter case and trailing blanks ("sc " finds "SC"), as
// the users type them. The upgrade lays an index on the same expression
// (catalogue column "texto(Coluna)") for every key looked up this way.
QString IgualTexto(QLatin1String coluna, QLatin1String parametro);
inline QString IgualTexto(const char *coluna, const char *parametro)
{
    return IgualTexto(QLatin1String(coluna), QLatin1String(parametro));
}

// Typed text for a LIKE pattern: its "%", "_" and backslash taken as letters
// (the caller adds the wildcards it means).
QString EscapaCuringas(QString texto);
