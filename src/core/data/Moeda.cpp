#include "data/Moeda.h"

#include <cmath>
#include <stdexcept>

namespace {

// a / b rounded half away from zero.
__int128 DivideArredondando(__int128 a, __int128 b)
{
    if (b < 0) { a = -a; b = -b; }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) r = -r;
    if (2 * r >= b) q += (a < 0 ? -1 : 1);
    return q;
}

int64_t Satura(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN)
        throw std::overflow_error("Valor fora da faixa monetária");
    return int64_t(v);
}

} // namespace

std::optional<Moeda> Moeda::DeTexto(const QString &textoOriginal)
{
    QString t = textoOriginal.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        negativo = t.startsWith('-');
        t = t.mid(1).trimmed();
    }
    // The decimal separator is the last of '.' or ',' when the other one also
    // appears (thousands); a lone ',' is decimal; a lone '.' is decimal unless
    // it appears more than once.
    const int pv = t.lastIndexOf(','), pp = t.lastIndexOf('.');
    QChar dec;
    if (pv >= 0 && pp >= 0) dec = pv > pp ? QChar(',') : QChar('.');
    else if (pv >= 0) dec = t.count(',') == 1 ? QChar(',') : QChar();
    else if (pp >= 0) dec = t.count('.') == 1 ? QChar('.') : QChar();
    const QChar mil = dec == QChar(',') ? QChar('.') : (dec == QChar('.') ? QChar(',') : QChar());

    __int128 inteiro = 0, fracao = 0;
    int casasLidas = 0;
    bool depois = false, algum = false, arredondaCima = false;
    for (QChar c : t) {
        if (!dec.isNull() && c == dec && !depois) { depois = true; continue; }
        if ((!mil.isNull() && c == mil && !depois) || (dec.isNull() && (c == '.' || c == ',') && !depois))
            continue;
        if (!c.isDigit())
            return std::nullopt;
        algum = true;
        const int d = c.digitValue();
        if (!depois) {
            inteiro = inteiro * 10 + d;
            if (inteiro > INT64_MAX / Escala) return std::nullopt;
        } else if (casasLidas < Casas) {
            fracao = fracao * 10 + d;
            ++casasLidas;
        } else if (casasLidas == Casas) {
            arredondaCima = d >= 5;
            ++casasLidas;
        }
    }
    if (!algum)
        return std::nullopt;
    for (int i = std::min(casasLidas, Casas); i < Casas; ++i) fracao *= 10;
    __int128 bruto = inteiro * Escala + fracao + (arredondaCima ? 1 : 0);
    if (negativo) bruto = -bruto;
    if (bruto > INT64_MAX || bruto < INT64_MIN) return std::nullopt;
    return DeBruto(int64_t(bruto));
}

Moeda Moeda::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        return Moeda();
    // Through the shortest decimal text, so 2.345 stays 2.345 and does not
    // become 2.3449999... before scaling.
    const auto m = DeTexto(QString::number(valor, 'f', 10));
    return m ? *m : Moeda();
}

Moeda Moeda::DeVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Moeda();
    if (v.canConvert<Moeda>() && v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Moeda((long long)v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return DeDouble(v.toDouble());
    default: {
        const auto m = DeTexto(v.toString());
        return m ? *m : Moeda();
    }
    }
}

QString Moeda::ParaTexto() const
{
    QString s = ParaTexto(Casas);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s;
}

QString Moeda::ParaTexto(int casas) const
{
    casas = std::clamp(casas, 0, Casas);
    int64_t div = 1;
    for (int i = casas; i < Casas; ++i) div *= 10;
    const __int128 v = DivideArredondando(m_bruto, div);
    const __int128 absv = v < 0 ? -v : v;
    int64_t potencia = 1;
    for (int i = 0; i < casas; ++i) potencia *= 10;
    const long long inteiro = (long long)(absv / potencia);
    const long long frac = (long long)(absv % potencia);
    QString s = (v < 0 ? QStringLiteral("-") : QString()) + QString::number(inteiro);
    if (casas > 0)
        s += '.' + QString::number(frac).rightJustified(casas, '0');
    return s;
}

Moeda Moeda::operator*(Moeda o) const
{
    return DeBruto(Satura(DivideArredondando(__int128(m_bruto) * o.m_bruto, Escala)));
}

Moeda Moeda::operator/(Moeda o) const
{
    if (o.m_bruto == 0)
        throw std::domain_error("Divisão por zero");
    return DeBruto(Satura(DivideArredondando(__int128(m_bruto) * Escala, o.m_bruto)));
}

Moeda Arredonda(Moeda valor, int casas)
{
    if (casas >= Moeda::Casas)
        return valor;
    __int128 passo = 1;
    for (int i = casas; i < Moeda::Casas; ++i) passo *= 10;
    // floor(v / passo + 1/2) * passo: halves go up, exactly, with no tiny
    // amount added before rounding.
    __int128 v = __int128(valor.Bruto()) * 2 + passo;
    __int128 d = 2 * passo;
    __int128 q = v / d;
    if (v % d != 0 && v < 0) --q;
    return Moeda::DeBruto(Satura(q * passo));
}

double Arredonda(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    if (casas <= Moeda::Casas && std::fabs(valor) < 9e14)
        return Arredonda(Moeda::DeDouble(valor), casas).ParaDouble();
    const double f = std::pow(10.0, casas);
    return std::floor(valor * f + 0.5 + 1e-9) / f;
}
