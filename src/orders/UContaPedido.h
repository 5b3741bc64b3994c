#pragma once
// Exact arithmetic of order amounts: products and quotients of four-place
// amounts rounded once, so cascaded discounts and percentages do not pick up
// a second rounding on the way.

#include "data/Moeda.h"

// a x b / c rounded half away from zero to `casas` places (0..4). A zero
// divisor or a result out of range raises EErro.
Moeda MultiplicaDivide(Moeda a, Moeda b, Moeda c, int casas = 4);
