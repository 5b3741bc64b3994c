#include "data/StoredProc.h"

#include "data/Erros.h"

#include <QSqlRecord>

QString TStoredProc::NomeParametroBanco(const QString &nome)
{
    QString n = nome.trimmed();
    if (n.startsWith('@'))
        n.remove(0, 1);
    n = n.toLower();
    return n.startsWith(QLatin1String("p_")) ? n : QStringLiteral("p_") + n;
}

void TStoredProc::SetParam(const QString &nome, const QVariant &valor)
{
    const QString chave = NomeParametroBanco(nome);
    ExigeIdentificador(chave);
    for (auto &[n, v] : m_entradas) {
        if (n == chave) {
            v = valor;
            return;
        }
    }
    m_entradas.emplace_back(chave, valor);
}

QVariant TStoredProc::Param(const QString &nome) const
{
    const QString chave = NomeParametroBanco(nome);
    for (const auto &[n, v] : m_saidas)
        if (n == chave)
            return v;
    for (const auto &[n, v] : m_entradas)
        if (n == chave)
            return v;
    return QVariant();
}

QString TStoredProc::Comando(TParametros &p) const
{
    ExigeIdentificador(ProcedureName);
    QStringList args;
    int i = 0;
    for (const auto &[n, v] : m_entradas) {
        args << QStringLiteral("%1 => :a%2").arg(n).arg(i);
        p.Adiciona(QStringLiteral("a%1").arg(i), v);
        ++i;
    }
    return QStringLiteral("SELECT * FROM %1(%2)").arg(ProcedureName, args.join(QStringLiteral(", ")));
}

void TStoredProc::ExecProc()
{
    TParametros p;
    const QString sql = Comando(p);
    QSqlQuery q = Executa(sql, p, Conexao);
    m_saidas.clear();
    m_resultado = QVariant();
    if (!q.next())
        return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        QVariant v = q.value(i);
        if (i == 0)
            m_resultado = v;
        m_saidas.emplace_back(NomeParametroBanco(rec.fieldName(i)), v);
    }
}

void TStoredProc::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    TParametros p;
    const QString sql = Comando(p);
    TQuery consulta;
    consulta.Conexao = Conexao;
    consulta.SQL = sql;
    for (const auto &[n, v] : p.Itens())
        consulta.SetParam(n, v);
    consulta.Open();
    for (const auto &f : consulta.Fields()) {
        nomes << f->FieldName();
        tipos << f->Tipo();
    }
    for (int linha = 0; linha < consulta.RecordCount(); ++linha) {
        Registro r(consulta.FieldCount());
        for (int c = 0; c < consulta.FieldCount(); ++c)
            r[c] = consulta.ValorNaLinha(linha, c);
        linhas.push_back(std::move(r));
    }
}
