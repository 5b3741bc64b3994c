#include "UFiltroVendas.h"

#include "data/Erros.h"

QList<int> ListaInteiros(const QString &texto)
{
    QList<int> lista;
    if (texto.trimmed().isEmpty())
        return lista;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = parte.trimmed().toInt(&ok);
        if (!ok)
            throw EErro(QStringLiteral("Lista de códigos inválida: %1").arg(texto.left(60)));
        lista << n;
    }
    return lista;
}

TCondicoes &TCondicoes::Adiciona(const QString &fragmento)
{
    m_fragmentos << fragmento;
    return *this;
}

TCondicoes &TCondicoes::Adiciona(const QString &fragmento, const QString &nome, const QVariant &valor)
{
    m_fragmentos << fragmento;
    m_parametros.Adiciona(nome, valor);
    return *this;
}

TCondicoes &TCondicoes::Lista(const QString &coluna, const QString &nome, const QString &texto)
{
    const QList<int> codigos = ListaInteiros(texto);
    if (codigos.isEmpty())
        return *this;
    QVariantList valores;
    bool nulo = false;
    for (int c : codigos) {
        if (c == -1)
            nulo = true;
        else
            valores << c;
    }
    QStringList partes;
    if (nulo)
        partes << coluna + QStringLiteral(" IS NULL");
    if (!valores.isEmpty()) {
        partes << QStringLiteral("%1 = ANY(CAST(:%2 AS INTEGER[]))").arg(coluna, nome);
        m_parametros.Adiciona(nome, valores);
    }
    m_fragmentos << QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return *this;
}

QString TCondicoes::E() const
{
    QString s;
    for (const QString &f : m_fragmentos)
        s += QStringLiteral(" AND ") + f;
    return s;
}
