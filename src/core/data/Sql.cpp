#include "data/Sql.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Moeda.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QTime>

QVariant ValorParaBanco(const QVariant &v)
{
    if (!v.isValid())
        return v;
    const int id = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParaTexto();
    if (v.isNull())
        return QVariant(v.metaType());
    switch (id) {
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
    const QRegularExpression re(QStringLiteral(":(%1)(?![A-Za-z0-9_])").arg(QRegularExpression::escape(nome)),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : nome;
}
} // namespace

QSqlQuery Executa(const QString &sql, const TParametros &parametros, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    QSqlDatabase db = c.Banco();
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (parametros.Vazio()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const auto &[nome, valor] : parametros.Itens())
                q.bindValue(':' + GrafiaNoComando(sql, nome), ValorParaBanco(valor));
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        QString texto = e.databaseText().trimmed();
        if (texto.isEmpty())
            texto = e.text().trimmed();
        c.VerificaQueda();
        throw EErroBanco(texto, sql, e.nativeErrorCode());
    }
    return q;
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
