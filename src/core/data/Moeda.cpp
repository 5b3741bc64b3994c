/*
 * Keeps a monetary amount as a whole number of ten-thousandths and converts it to and from text,
 * doubles, variants and the database's decimal text. Arithmetic is done in 128 bits and brought
 * back to scale with a single rounding; a range check then comes before the result is narrowed to
 * 64 bits. Values enter through parsers that report bad text by an empty result or false, while
 * the conversions and operators throw EErro. Two roundings coexist: division and formatting send
 * halves away from zero, Arredonda sends them up.
 */
#include "data/Moeda.h"

#include "data/Erros.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// a / b rounded half away from zero.
__int128 DivideArredondando(__int128 a, __int128 b)
{
    // The sign moves to the dividend, so the rounding step below can take the direction from a
    // alone.
    if (b < 0) { a = -a; b = -b; }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) r = -r;
    // The direction comes from a, not q, because q may already be 0: -1 / 2 gives q = 0 and r = 1,
    // and must end at -1.
    if (2 * r >= b) q += (a < 0 ? -1 : 1);
    return q;
}

const QString MsgForaDaFaixa = QStringLiteral("Valor fora da faixa monetária: %1");
const QString MsgInvalido = QStringLiteral("Valor monetário inválido: '%1'");

// The range is symmetric, so negating an amount that fits cannot leave it.
bool NaFaixa(__int128 v) { return v <= Moeda::BrutoMaximo && v >= -__int128(Moeda::BrutoMaximo); }

// The raw value, or EErro naming the operation that produced it (the text
// is built only then: sums run in tight loops).
template <typename Descricao> int64_t NaFaixa(__int128 v, Descricao descricao)
{
    if (!NaFaixa(v))
        throw EErro(MsgForaDaFaixa.arg(descricao()));
    return int64_t(v);
}

// Digits with separators and an optional sign: an amount, only too large.
bool PareceNumero(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^[-+]?\\s*[0-9.,]*[0-9][0-9.,]*$"));
    return re.match(texto).hasMatch();
}

QString TextoDouble(double valor) { return QString::number(valor, 'g', 17); }

} // namespace

Moeda::Moeda(long long inteiro)
    : m_bruto(NaFaixa(__int128(inteiro) * Escala, [=] { return QString::number(inteiro); }))
{
}

Moeda Moeda::DeBruto(int64_t bruto)
{
    Moeda m;
    m.m_bruto = NaFaixa(bruto, [=] { return QStringLiteral("%1 décimos de milésimo").arg(bruto); });
    return m;
}

std::optional<Moeda> Moeda::DeTexto(const QString &textoOriginal)
{
    // Blank or malformed text and amounts out of range all give nullopt, so a caller that must
    // tell them apart has to look at the text again, as DeVariant does.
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
    // With "1.234,56" the comma is decimal and the dot groups thousands; with "1.234.567" dec
    // stays null and both signs are skipped as grouping. A grouping sign after the decimal one is
    // refused by the digit test.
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
            // Stopping here also keeps a very long run of digits from overflowing the 128-bit
            // accumulator.
            if (inteiro > INT64_MAX / Escala) return std::nullopt;
        } else if (casasLidas < Casas) {
            fracao = fracao * 10 + d;
            ++casasLidas;
        } else if (casasLidas == Casas) {
            // Only the first digit past the kept places decides the rounding; the count then goes
            // beyond Casas, so later digits are checked but ignored.
            arredondaCima = d >= 5;
            ++casasLidas;
        }
    }
    if (!algum)
        return std::nullopt;
    for (int i = std::min(casasLidas, Casas); i < Casas; ++i) fracao *= 10;
    // The carry may run into the integer part: 0.99995 gives 9999 + 1 = 10000, which is 1. The
    // sign is applied afterwards, so halves move away from zero.
    __int128 bruto = inteiro * Escala + fracao + (arredondaCima ? 1 : 0);
    if (negativo) bruto = -bruto;
    if (!NaFaixa(bruto)) return std::nullopt;
    return DeBruto(int64_t(bruto));
}

Moeda Moeda::DeDouble(double valor)
{
    if (std::isnan(valor))
        throw EErro(MsgInvalido.arg(TextoDouble(valor)));
    // Checked before the text is made: 1e300 would be 300 digits long.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15)
        throw EErro(MsgForaDaFaixa.arg(TextoDouble(valor)));
    // Through the shortest decimal text, so 2.345 stays 2.345 and does not
    // become 2.3449999... before scaling.
    const auto m = DeTexto(QString::number(valor, 'f', 10));
    // The 1e15 limit above is wider than the range of an amount, so a value between the two is
    // caught here.
    if (!m)
        throw EErro(MsgForaDaFaixa.arg(TextoDouble(valor)));
    return *m;
}

Moeda Moeda::DeVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Moeda();
    // Null variants and blank text count as zero here, unlike in DeTexto. Types not listed below,
    // such as unsigned 64-bit integers, go through their text, so a large one is range-checked
    // instead of wrapping to a negative.
    if (v.metaType() == QMetaType::fromType<Moeda>())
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
        if (!v.canConvert<QString>())
            throw EErro(MsgInvalido.arg(QString::fromLatin1(v.typeName())));
        const QString texto = v.toString().trimmed();
        if (texto.isEmpty())
            return Moeda();
        if (const auto m = DeTexto(texto))
            return *m;
        throw EErro(PareceNumero(texto) ? MsgForaDaFaixa.arg(texto) : MsgInvalido.arg(texto));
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
    // Rounding comes before the split, so a carry reaches the integer part, and the sign is read
    // from the rounded value: -0.004 with two places prints "0.00", without a minus.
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

Moeda Moeda::operator+(Moeda o) const
{
    return DeBruto(NaFaixa(__int128(m_bruto) + o.m_bruto, [&] { return ParaTexto() + QStringLiteral(" + ") + o.ParaTexto(); }));
}

Moeda Moeda::operator-(Moeda o) const
{
    return DeBruto(NaFaixa(__int128(m_bruto) - o.m_bruto, [&] { return ParaTexto() + QStringLiteral(" - ") + o.ParaTexto(); }));
}

Moeda Moeda::operator*(Moeda o) const
{
    // The product of two raw values carries the scale twice, so one factor is divided out: 1.5 * 2
    // is 15000 * 20000 / 10000 = 30000.
    return DeBruto(NaFaixa(DivideArredondando(__int128(m_bruto) * o.m_bruto, Escala),
                           [&] { return ParaTexto() + QStringLiteral(" * ") + o.ParaTexto(); }));
}

Moeda Moeda::operator/(Moeda o) const
{
    if (o.m_bruto == 0)
        throw EErro(QStringLiteral("Divisão por zero: %1 / 0").arg(ParaTexto()));
    // The dividend is scaled first, or the quotient would lose its decimals: 1 / 3 is 10000 *
    // 10000 / 30000, rounded to 3333, or 0.3333.
    return DeBruto(NaFaixa(DivideArredondando(__int128(m_bruto) * Escala, o.m_bruto),
                           [&] { return ParaTexto() + QStringLiteral(" / ") + o.ParaTexto(); }));
}

Moeda Arredonda(Moeda valor, int casas)
{
    // A negative casas rounds to tens, hundreds and so on, through a larger step.
    if (casas >= Moeda::Casas)
        return valor;
    if (casas < -15)  // every amount in range is below half of 10^16
        return Moeda();
    __int128 passo = 1;
    for (int i = casas; i < Moeda::Casas; ++i) passo *= 10;
    // floor(v / passo + 1/2) * passo: halves go up, exactly, with no tiny
    // amount added before rounding.
    __int128 v = __int128(valor.Bruto()) * 2 + passo;
    __int128 d = 2 * passo;
    __int128 q = v / d;
    // Integer division truncates toward zero, so a negative inexact quotient is lowered to make it
    // a floor. To 0 places, -2.6 becomes -3 but -2.5 becomes -2, where ParaTexto(0) would print
    // "-3".
    if (v % d != 0 && v < 0) --q;
    return Moeda::DeBruto(NaFaixa(q * passo, [&] {
        return QStringLiteral("%1 arredondado a %2 casas").arg(valor.ParaTexto()).arg(casas);
    }));
}

double Arredonda(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    // More places than Casas, or a magnitude near the limit of an amount, must stay in floating
    // point below.
    if (casas <= Moeda::Casas && std::fabs(valor) < 9e14)
        return Arredonda(Moeda::DeDouble(valor), casas).ParaDouble();
    const double f = std::pow(10.0, casas);
    return std::floor(valor * f + 0.5 + 1e-9) / f;
}

bool Moeda::DeTextoDoBanco(const char *s, qsizetype n, Moeda &m)
{
    qsizetype i = 0;
    const bool negativo = n > 0 && s[0] == '-';
    if (negativo)
        ++i;
    int64_t inteiro = 0, fracao = 0;
    int digitos = 0, casas = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        // Fourteen digits times the scale stay under 10^18, so plain 64-bit arithmetic cannot
        // overflow here.
        if (++digitos > 14)
            return false;
        inteiro = inteiro * 10 + (s[i] - '0');
    }
    if (i < n && s[i] == '.') {
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (++casas > Moeda::Casas)
                return false;
            fracao = fracao * 10 + (s[i] - '0');
        }
    }
    // Whatever is left over, such as an exponent, a space or "NaN", gives false, as does text
    // without digits. m is written only on success.
    if (i != n || digitos + casas == 0)
        return false;
    for (int k = casas; k < Moeda::Casas; ++k)
        fracao *= 10;
    const int64_t bruto = inteiro * Moeda::Escala + fracao;
    m = Moeda::DeBruto(negativo ? -bruto : bruto);
    return true;
}
