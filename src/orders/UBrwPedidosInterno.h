#pragma once
// What the order list's source files share.

#include "params/UDamParametros.h"

#include <QString>

namespace BrwPedidosInterno {
// The firm's short name, which turns some of the list's behaviour on.
inline QString Sigla() { return DMParametros ? DMParametros->DsSigla.toLower() : QString(); }
} // namespace BrwPedidosInterno
