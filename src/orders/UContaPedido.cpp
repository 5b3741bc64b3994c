/*
 * Multiplies two amounts and divides by a third in 128-bit integers, so the result is rounded just
 * once, half away from zero.
 */
#include "UContaPedido.h"

#include "data/Erros.h"

Moeda MultiplicaDivide(Moeda a, Moeda b, Moeda c, int casas)
{
    if (c.EhZero())
        throw EErro(QStringLiteral("Divisão por zero."));
    if (casas < 0 || casas > Moeda::Casas)
        casas = Moeda::Casas;
    __int128 passo = 1;
    for (int i = casas; i < Moeda::Casas; ++i)
        passo *= 10;
    // Raw values carry 10^4; a*b/c in raw units is (ra*rb)/rc.
    __int128 num = __int128(a.Bruto()) * b.Bruto();
    __int128 den = __int128(c.Bruto()) * passo;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    const __int128 r = num % den;
    // 1 x 2 / 3 gives q = 6666 and r = 20000; twice r reaches den = 30000, so q becomes 6667,
    // which is 0.6667.
    if ((r < 0 ? -r : r) * 2 >= den)
        q += num < 0 ? -1 : 1;
    q *= passo;
    if (q > __int128(Moeda::BrutoMaximo) || q < -__int128(Moeda::BrutoMaximo))
        throw EErro(QStringLiteral("Valor fora do limite."));
    return Moeda::DeBruto(int64_t(q));
}
