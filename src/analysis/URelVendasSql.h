#pragma once
// SQL pieces the sales reports share, built from constants only, over the
// aliases P (Pedidos) and I (Itensped).

#include <QString>

// The discount factors of an item line, each as " * factor": the item's five
// and the order's first `descontosPedido` rates, applied one after the other.
// A factor keeps six places, so the product stays exact and cheap to compute.
QString SqlFatoresDesconto(int descontosPedido = 7);
// Only the order's first `descontosPedido` factors, in the same form.
QString SqlFatoresDescontoPedido(int descontosPedido);

// The bonus and exchange condition for InTrocas (0 leaves those lines out,
// 1 keeps only them, 2 takes all), as " AND ..." or empty. The flags hold
// 0 (none), 1 (bonus) or 2 (exchange); written per column so that the
// planner can estimate each side.
QString SqlCondicaoTrocas(int InTrocas);

// True for an item line whose five discounts take nothing off (each zero or
// empty) and whose quantity and price are there: its discount is exactly 0,
// so a statement can skip five products of long decimals on most lines.
QString SqlItemSemDesconto();
