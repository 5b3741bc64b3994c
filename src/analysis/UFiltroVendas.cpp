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

TCondicoes &TCondicoes::FiltrosPedidoItem(const TFiltroVendas &f)
{
    Lista(QStringLiteral("CI.CdRegiao"), QStringLiteral("Regioes"), f.ListaRegioes);
    if (f.CdCliente > 0)
        Adiciona(QStringLiteral("P.CdCliente = :CdCliente"), QStringLiteral("CdCliente"), f.CdCliente);
    if (f.CdCondicao > 0)
        Adiciona(QStringLiteral("P.CdCondicao = :CdCondicao"), QStringLiteral("CdCondicao"), f.CdCondicao);
    if (!f.CdFilial.trimmed().isEmpty())
        Adiciona(QStringLiteral("P.CdFilial = :CdFilial"), QStringLiteral("CdFilial"), f.CdFilial.trimmed());
    Lista(QStringLiteral("P.CdFornecedor"), QStringLiteral("Fornecedores"), f.ListaFornecedores);
    if (f.CdRepresentante > 0)
        Adiciona(QStringLiteral("P.CdRepresentante = :CdRepresentante"), QStringLiteral("CdRepresentante"),
                 f.CdRepresentante);
    if (f.CdProduto > 0)
        Adiciona(QStringLiteral("I.CdProduto = :CdProduto"), QStringLiteral("CdProduto"), f.CdProduto);
    if (f.CdColecao > 0)
        Adiciona(QStringLiteral("PR.CdColecao = :CdColecao"), QStringLiteral("CdColecao"), f.CdColecao);
    Lista(QStringLiteral("P.CdStatus"), QStringLiteral("Status"), f.ListaStatus);
    Lista(QStringLiteral("P.InPrioridade"), QStringLiteral("Prioridades"), f.ListaPrioridades);
    if (f.CdGrupoProduto > 0)
        Adiciona(QStringLiteral("PR.CdGrupoProduto = :CdGrupoProduto"), QStringLiteral("CdGrupoProduto"),
                 f.CdGrupoProduto);
    if (f.CdCidade > 0)
        Adiciona(QStringLiteral("C.CdCidade = :CdCidade"), QStringLiteral("CdCidade"), f.CdCidade);
    if (f.CdGrupo > 0)
        Adiciona(QStringLiteral("C.CdGrupo = :CdGrupo"), QStringLiteral("CdGrupo"), f.CdGrupo);
    if (f.CdGrupoEmpresa > 0)
        Adiciona(QStringLiteral("C.CdGrupoEmpresa = :CdGrupoEmpresa"), QStringLiteral("CdGrupoEmpresa"),
                 f.CdGrupoEmpresa);
    if (f.InTrocas == 0)
        Adiciona(QStringLiteral("COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) = 0"));
    else if (f.InTrocas == 1)
        Adiciona(QStringLiteral("COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) > 0"));
    return *this;
}
