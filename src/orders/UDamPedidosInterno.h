#pragma once
// What the orders module's source files share: cent and hundred, the names
// of the discount fields and the write check of its procedures.

#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QString>
#include <QVariant>

namespace DamPedidosInterno {
inline const Moeda Centavo = Moeda::DeBruto(100);  // 0.01
inline const Moeda Cem(100);

inline QVariant V(Moeda m) { return QVariant::fromValue(m); }

inline QString NomeDesconto(int k)  // PcDesconto, PcDesconto2, ...
{
    return k == 1 ? QStringLiteral("PcDesconto") : QStringLiteral("PcDesconto%1").arg(k);
}
inline QString NomeValorDesconto(int k)
{
    return k == 1 ? QStringLiteral("VlDesconto") : QStringLiteral("VlDesconto%1").arg(k);
}

// Procedures write too: the rule that refuses report-only and
// consultation-only users applies to them as to a dataset's post.
inline void ConfereGravacao()
{
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
}
} // namespace DamPedidosInterno
