#include "data/Sql.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Moeda.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QTime>

bool DataInvalida(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
    }
}

QVariant ValorParaBanco(const QVariant &v)
{
    if (!v.isValid())
        return v;
    const int id = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParaTexto();
    if (v.isNull())
        return QVariant(v.metaType());
    // A date that is not null must be a date: bound as is, the driver would
    // store an invalid one as NULL.
    if (DataInvalida(v))
        throw EErro(QStringLiteral("Data inválida: o valor não é nulo nem uma data existente."));
    switch (id) {
    case QMetaType::QString:
    case QMetaType::QChar:
        // The server's text types cannot hold it, and the driver's quoting
        // would cut the statement there.
        if (v.toString().contains(QChar(0)))
            throw EErro(QStringLiteral("O texto informado contém um caractere nulo (NUL), que o banco de dados não aceita. "
                                       "Retire-o e tente novamente."));
        return v;
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QVariantList: {
        // Only integers are accepted in lists; anything else is a caller bug.
        QStringList partes;
        for (const QVariant &item : v.toList()) {
            bool ok = false;
            const qlonglong n = item.toLongLong(&ok);
            if (!ok)
                throw EErro(QStringLiteral("Lista de códigos inválida."));
            partes << QString::number(n);
        }
        return QStringLiteral("{%1}").arg(partes.join(','));
    }
    default:
        return v;
    }
}

namespace {
// Qt matches placeholder names by exact case; the system's callers do not.
QString GrafiaNoComando(const QString &sql, const QString &nome)
{
    // A plain scan: this runs for every bound value of every statement, and
    // building a regular expression each time cost more than many a query.
    const auto letraDeNome = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    const qsizetype n = nome.size();
    for (qsizetype de = sql.indexOf(u':'); de >= 0; de = sql.indexOf(u':', de + 1)) {
        const qsizetype inicio = de + 1, fim = inicio + n;
        if (fim > sql.size() || QStringView(sql).mid(inicio, n).compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        if (fim == sql.size() || !letraDeNome(sql.at(fim)))
            return sql.mid(inicio, n);
    }
    return nome;
}
// The driver quotes bound values itself, by the rule it saw when the session
// opened (standard_conforming_strings on). A session that turned it off
// since would read those quotes differently: it is set back before any value
// is bound.
void ExigeAspasPadrao(TConexao &c, const QSqlDatabase &db)
{
    if (c.ParametroServidor("standard_conforming_strings") == QLatin1String("on"))
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET standard_conforming_strings = on"))) {
        const QSqlError e = q.lastError();
        c.VerificaQueda(e.nativeErrorCode());
        throw EErroBanco(e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed(),
                         QString(), e.nativeErrorCode());
    }
}
} // namespace

namespace {
[[noreturn]] void Falha(TConexao &c, const QSqlQuery &q, const QString &sql)
{
    const QSqlError e = q.lastError();
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty())
        texto = e.text().trimmed();
    c.VerificaQueda(e.nativeErrorCode());
    throw EErroBanco(texto, sql, e.nativeErrorCode());
}

void Liga(QSqlQuery &q, const QString &sql, const TParametros &parametros)
{
    for (const auto &[nome, valor] : parametros.Itens())
        q.bindValue(':' + GrafiaNoComando(sql, nome), ValorParaBanco(valor));
}
} // namespace

QSqlQuery Executa(const QString &sql, const TParametros &parametros, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    QSqlDatabase db = c.Banco();
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (!parametros.Vazio())
        ExigeAspasPadrao(c, db);
    if (parametros.Vazio()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            Liga(q, sql, parametros);
            ok = q.exec();
        }
    }
    if (!ok)
        Falha(c, q, sql);
    return q;
}

// The query handed out shares the kept one's result, which is the point of
// keeping it: the copy is meant.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QSqlQuery ExecutaPreparado(const QString &sql, const TParametros &parametros, TConexao *conexao, bool planoPorValores)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    // Inside a transaction a kept statement that the server no longer has
    // (a rollback frees them all) would abort it: run it the plain way.
    if (c.ProfundidadeTransacao > 0)
        return Executa(sql, parametros, &c);
    for (int tentativa = 0;; ++tentativa) {
        bool novo = false;
        // The server's own count of runs starts again with a new PREPARE.
        QSqlQuery &q = c.Preparado(sql, novo, planoPorValores ? 5 : 0);
        ExigeAspasPadrao(c, c.Banco());
        bool ok = !novo || q.prepare(sql);
        if (ok) {
            Liga(q, sql, parametros);
            ok = q.exec();
        }
        if (ok)
            return q;
        const QSqlQuery falhou = q;
        // A statement that failed is prepared anew next time (its objects
        // may have changed under it); one the server freed is prepared
        // again now.
        c.DescartaPreparado(sql);
        if (!novo && tentativa == 0 && falhou.lastError().nativeErrorCode() == QLatin1String("26000"))
            continue;
        Falha(c, falhou, sql);
    }
}
QT_WARNING_POP

void ExecutaVarios(const QString &sql, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    QSqlQuery q = Executa(sql, {}, &c);
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        Falha(c, q, sql);
}

QVariant ValorUnico(const QString &sql, const TParametros &parametros, TConexao *conexao)
{
    QSqlQuery q = Executa(sql, parametros, conexao);
    if (!q.next())
        return QVariant();
    return q.value(0);
}

bool IdentificadorValido(const QString &nome)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}(\\.[A-Za-z_][A-Za-z0-9_]{0,62})?$"));
    return re.match(nome).hasMatch();
}

const QString &ExigeIdentificador(const QString &nome)
{
    if (!IdentificadorValido(nome))
        throw EErro(QStringLiteral("Nome inválido: %1").arg(nome));
    return nome;
}

QString IgualTexto(QLatin1String coluna, QLatin1String parametro)
{
    return QStringLiteral("UPPER(RTRIM(%1)) = UPPER(RTRIM(:%2))").arg(coluna, parametro);
}

QString EscapaCuringas(QString texto)
{
    texto.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
    return texto;
}
