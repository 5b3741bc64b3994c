/*
 * Turns the values of a sales filter into SQL condition fragments and the parameters they name.
 * The TCondicoes methods append to the same two members and return the object, so calls chain; E
 * or Todas then renders the fragments for the caller's statement, and Parametros gives what to
 * bind with it. A code that is zero or below, or a blank list, adds no condition. Parameter names
 * are fixed per filter, so adding one group twice to an object would name the same parameter
 * twice.
 */
#include "UFiltroVendas.h"

#include "data/Erros.h"

QList<int> ListaInteiros(const QString &texto)
{
    QList<int> lista;
    if (texto.trimmed().isEmpty())
        return lista;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        // An empty piece fails the conversion too, so "1,,2" and "1,2," raise just as "1,a" does,
        // and so does a number too large for an int.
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
    // The list "3,-1,7" gives "(col IS NULL OR col = ANY(...))" with 3 and 7 bound. The list "-1"
    // alone gives just "(col IS NULL)" and binds nothing, as no fragment would name the parameter.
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
    // The parentheses keep the OR inside this condition; without them it would split the AND chain
    // that E and Todas build.
    m_fragmentos << QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return *this;
}

QString TCondicoes::E() const
{
    QString s;
    // Every fragment gets its own leading AND, so the result can only follow a condition already
    // in the WHERE.
    for (const QString &f : m_fragmentos)
        s += QStringLiteral(" AND ") + f;
    return s;
}

QString TCondicoes::Todas() const
{
    return m_fragmentos.isEmpty() ? QStringLiteral("TRUE") : m_fragmentos.join(QStringLiteral(" AND "));
}

TCondicoes &TCondicoes::Periodo(const QString &coluna, const QDateTime &inicio, const QDateTime &fim,
                                const QString &nome)
{
    // The end is turned into an exclusive bound: 23:59:59.000 becomes 00:00:00 of the next day,
    // while 23:59:59.999 gains one millisecond and reaches the same instant.
    const QDateTime depois = fim.time().msec() == 0 ? fim.addSecs(1) : fim.addMSecs(1);
    const QString de = nome + QStringLiteral("Inicial"), ate = nome + QStringLiteral("Final");
    Adiciona(QStringLiteral("%1 >= :%2").arg(coluna, de), de, inicio);
    return Adiciona(QStringLiteral("%1 < :%2").arg(coluna, ate), ate, depois);
}

QString SqlDataLinhaVendas(int InData)
{
    switch (InData) {
    case 1: return QStringLiteral("COALESCE(P.DtEntrega, P.DtFechamento)");
    case 3: return QStringLiteral("COALESCE(P.DtEntradaStatus, P.DtFechamento)");
    case 4: return QStringLiteral("COALESCE(P.DtSaidaStatus, P.DtFechamento)");
    default: return QStringLiteral("COALESCE(P.DtFechamento, P.DtProposta)");
    }
}

TCondicoes &TCondicoes::PeriodoVendas(const TFiltroVendas &f, bool statusOuFechamento)
{
    switch (f.InData) {
    case 1: return Periodo(QStringLiteral("P.DtEntrega"), f.DtInicial, f.DtFinal);
    case 2: {
        // The orders with an installment due in the period.
        TCondicoes parcela;
        // Built in an object of its own so that its fragments land inside the subquery. Its
        // parameters must then be copied to this object, or the dates named in the subquery would
        // have no value. EXISTS keeps an order with two installments in the period from counting
        // twice.
        parcela.Periodo(QStringLiteral("PP.DtVencimento"), f.DtInicial, f.DtFinal);
        m_fragmentos << QStringLiteral("EXISTS (SELECT 1 FROM Parcpedi PP WHERE PP.CdPedido = P.CdPedido%1)").arg(parcela.E());
        for (const auto &[nome, valor] : parcela.Parametros().Itens())
            m_parametros.Adiciona(nome, valor);
        return *this;
    }
    case 3:
        return Periodo(statusOuFechamento ? QStringLiteral("COALESCE(P.DtEntradaStatus, P.DtFechamento)")
                                          : QStringLiteral("P.DtEntradaStatus"),
                       f.DtInicial, f.DtFinal);
    case 4:
        return Periodo(statusOuFechamento ? QStringLiteral("COALESCE(P.DtSaidaStatus, P.DtFechamento)")
                                          : QStringLiteral("P.DtSaidaStatus"),
                       f.DtInicial, f.DtFinal);
    default: return Periodo(QStringLiteral("P.DtFechamento"), f.DtInicial, f.DtFinal);
    }
}

bool SomasMensaisLigadas = true;

bool SomasMensaisAtendem(const TFiltroVendas &f)
{
    const QDate inicio = f.DtInicial.date(), fim = f.DtFinal.date();
    // From 01/02/2024 00:00 to 29/02/2024 23:59:59 passes, and so does a span of several whole
    // months; an end on 28/02/2024 does not. A malformed status or priority list raises EErro here
    // once the earlier tests have passed.
    return SomasMensaisLigadas && inicio.isValid() && fim.isValid() && inicio <= fim && inicio.day() == 1
           && f.DtInicial.time() == QTime(0, 0) && fim.day() == fim.daysInMonth() && f.DtFinal.time() >= QTime(23, 59, 59)
           && f.CdCondicao <= 0 && f.CdFilial.trimmed().isEmpty() && ListaInteiros(f.ListaStatus).isEmpty()
           && ListaInteiros(f.ListaPrioridades).isEmpty();
}

TCondicoes &TCondicoes::FiltrosChavesPedido(const TFiltroVendas &f, const QString &pedido)
{
    if (f.CdCliente > 0)
        Adiciona(pedido + QStringLiteral(".CdCliente = :CdCliente"), QStringLiteral("CdCliente"), f.CdCliente);
    Lista(pedido + QStringLiteral(".CdFornecedor"), QStringLiteral("Fornecedores"), f.ListaFornecedores);
    if (f.CdRepresentante > 0)
        Adiciona(pedido + QStringLiteral(".CdRepresentante = :CdRepresentante"), QStringLiteral("CdRepresentante"),
                 f.CdRepresentante);
    return *this;
}

TCondicoes &TCondicoes::FiltrosPedido(const TFiltroVendas &f)
{
    if (f.CdCondicao > 0)
        Adiciona(QStringLiteral("P.CdCondicao = :CdCondicao"), QStringLiteral("CdCondicao"), f.CdCondicao);
    if (!f.CdFilial.trimmed().isEmpty())
        Adiciona(QStringLiteral("P.CdFilial = :CdFilial"), QStringLiteral("CdFilial"), f.CdFilial.trimmed());
    Lista(QStringLiteral("P.CdStatus"), QStringLiteral("Status"), f.ListaStatus);
    return Lista(QStringLiteral("P.InPrioridade"), QStringLiteral("Prioridades"), f.ListaPrioridades);
}

TCondicoes &TCondicoes::FiltrosProduto(const TFiltroVendas &f, const QString &produto)
{
    // The product code is tested on the column the caller names, but the collection and the group
    // need PR joined in the statement.
    if (f.CdProduto > 0)
        Adiciona(produto + QStringLiteral(" = :CdProduto"), QStringLiteral("CdProduto"), f.CdProduto);
    if (f.CdColecao > 0)
        Adiciona(QStringLiteral("PR.CdColecao = :CdColecao"), QStringLiteral("CdColecao"), f.CdColecao);
    if (f.CdGrupoProduto > 0)
        Adiciona(QStringLiteral("PR.CdGrupoProduto = :CdGrupoProduto"), QStringLiteral("CdGrupoProduto"),
                 f.CdGrupoProduto);
    return *this;
}

TCondicoes &TCondicoes::FiltrosCliente(const TFiltroVendas &f)
{
    Lista(QStringLiteral("CI.CdRegiao"), QStringLiteral("Regioes"), f.ListaRegioes);
    if (f.CdCidade > 0)
        Adiciona(QStringLiteral("C.CdCidade = :CdCidade"), QStringLiteral("CdCidade"), f.CdCidade);
    if (f.CdGrupo > 0)
        Adiciona(QStringLiteral("C.CdGrupo = :CdGrupo"), QStringLiteral("CdGrupo"), f.CdGrupo);
    if (f.CdGrupoEmpresa > 0)
        Adiciona(QStringLiteral("C.CdGrupoEmpresa = :CdGrupoEmpresa"), QStringLiteral("CdGrupoEmpresa"),
                 f.CdGrupoEmpresa);
    return *this;
}

TCondicoes &TCondicoes::FiltrosLinha(const TFiltroVendas &f)
{
    return FiltrosCliente(f).FiltrosChavesPedido(f).FiltrosPedido(f).FiltrosProduto(f);
}

TCondicoes &TCondicoes::FiltrosPedidoItem(const TFiltroVendas &f)
{
    // An order flag of 1 with an empty item flag sums to 1: InTrocas 1 keeps that line and 0
    // leaves it out. Any other value of InTrocas adds no condition on the flags.
    FiltrosLinha(f);
    // The flags summing to zero, written so that the planner can estimate
    // it: both empty or zero, per column, which is nearly every line; or
    // the order's flag set and the item's the opposite, which a flag of the
    // usual values never is. Taken as one sum across both tables, it was
    // estimated at one line in 250, and the joins were planned for that.
    if (f.InTrocas == 0)
        Adiciona(QStringLiteral("((P.InBonificacao IS NULL OR P.InBonificacao = 0) AND (I.InBonificacao IS NULL OR I.InBonificacao = 0)"
                                " OR P.InBonificacao <> 0 AND P.InBonificacao + COALESCE(I.InBonificacao, 0) = 0)"));
    else if (f.InTrocas == 1)
        Adiciona(QStringLiteral("COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) > 0"));
    return *this;
}
