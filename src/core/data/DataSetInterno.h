#pragma once
// What the dataset's source files share: when a field's value counts as changed.

#include "data/Moeda.h"

#include <QVariant>

namespace DataSetInterno {
inline bool Iguais(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.metaType() == QMetaType::fromType<Moeda>() || b.metaType() == QMetaType::fromType<Moeda>())
        return Moeda::DeVariant(a) == Moeda::DeVariant(b);
    // QVariant compares real numbers loosely; a changed last digit is a change.
    const auto real = [](const QVariant &v) {
        return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
    };
    if (real(a) && real(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}
} // namespace DataSetInterno
