#pragma once
// What the order window's source files share: its messages and the small
// checks and labels its pages and fields use.

#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Moeda.h"
#include "data/Sql.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QVariant>

#include <functional>

namespace CadPedidosInterno {
inline const QString MsgCondicaoNaoPermitida = QStringLiteral("Esta Condição de Pagto não é permitida para esta Representada !");
inline const QString MsgClienteInativo = QStringLiteral("Cliente não está ativo, verifique o cadastro !");
inline const QString MsgMinimo = QStringLiteral("Atenção: o valor do Pedido é menor que o mínimo exigido para esta Representada (R$ %1) !");

inline QVariant V(Moeda m) { return QVariant::fromValue(m); }
// A row to read or write: a stored one, or the one being inserted.
inline bool TemLinha(const TDataSet &ds)
{
    return ds.Active() && (!ds.IsEmpty() || ds.State() == TEstadoDataSet::dsInsert);
}
inline bool Existe(const char *tabela, const char *chave, const QVariant &valor)
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v").arg(QLatin1String(tabela), QLatin1String(chave)),
                      {{QStringLiteral("v"), valor}})
        .isValid();
}
inline void Confere(TField &f, const char *tabela, const char *chave, const QString &rotulo)
{
    if (f.IsNull() || f.AsString().trimmed().isEmpty())
        return;
    if (!Existe(tabela, chave, f.Value()))
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgNaoCadastrado, {rotulo}));
}
// A code checked through a look-up of the parameters module.
inline void ConfereCodigo(TField &f, const std::function<bool(int)> &existe, const QString &rotulo)
{
    if (f.IsNull() || f.AsString().trimmed().isEmpty())
        return;
    if (!existe(f.AsInteger()))
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgNaoCadastrado, {rotulo}));
}
inline QLabel *Azul(QWidget *pai)
{
    auto *l = new QLabel(pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}
} // namespace CadPedidosInterno
