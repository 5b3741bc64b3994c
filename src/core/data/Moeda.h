#pragma once
// Fixed-point amount with four decimal places: the range and scale of the
// MONEY (NUMERIC(19,4)) columns. Stored amounts never pass through double.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Moeda {
public:
    static constexpr int Casas = 4;
    static constexpr int64_t Escala = 10000;
    // The range is symmetric, so negation never leaves it:
    // -922,337,203,685,477.5807 .. 922,337,203,685,477.5807. Anything that
    // does not fit (reading or arithmetic) raises EErro naming the value;
    // nothing ever turns into 0 on the way.
    static constexpr int64_t BrutoMaximo = INT64_MAX;

    constexpr Moeda() = default;
    constexpr Moeda(int inteiro) : m_bruto(int64_t(inteiro) * Escala) {}
    Moeda(long long inteiro);

    // From the raw scaled value (units of 0.0001).
    static Moeda DeBruto(int64_t bruto);
    static Moeda Maximo() { return DeBruto(BrutoMaximo); }
    static Moeda Minimo() { return DeBruto(-BrutoMaximo); }
    // Parses "1234.5", "-0,0001", "1.234,56" (pt-BR with thousands), " 12 ".
    // More than four decimals are rounded half away from zero. Gives nothing
    // for text that is not an amount or does not fit the range.
    static std::optional<Moeda> DeTexto(const QString &texto);
    // The server's text of a NUMERIC ("-123.45": up to fourteen integer
    // digits and four decimals), read in place; false, `m` untouched, for
    // anything else, which goes the general way.
    static bool DeTextoDoBanco(const char *s, qsizetype n, Moeda &m);
    // Nearest four-place amount; for amounts that arrive as double only
    // (screen entry, legacy calculations). NaN, infinities and values out
    // of range raise EErro.
    static Moeda DeDouble(double valor);
    // QVariant from the database (HighPrecision gives a string), int, double.
    // Null, invalid and blank text are 0; text that is not an amount and
    // values out of range raise EErro.
    static Moeda DeVariant(const QVariant &valor);

    constexpr int64_t Bruto() const { return m_bruto; }
    double ParaDouble() const { return double(m_bruto) / Escala; }
    // Plain text with a '.' decimal point and trailing zeros removed
    // ("12.5", "-0.0001", "3"); this is what goes to the database.
    QString ParaTexto() const;
    // Exactly `casas` decimals (0..4), rounded half away from zero.
    QString ParaTexto(int casas) const;
    QVariant ParaVariant() const { return ParaTexto(); }

    constexpr int64_t ParteInteira() const { return m_bruto / Escala; }  // towards zero
    constexpr int64_t Fracao() const { return m_bruto % Escala; }        // same sign as the amount

    constexpr bool EhZero() const { return m_bruto == 0; }
    Moeda Abs() const { return m_bruto < 0 ? -*this : *this; }

    Moeda operator-() const { return DeBruto(-m_bruto); }
    // Sums, differences, products and quotients that leave the range raise
    // EErro; products and quotients are rounded half away from zero to four
    // places; a zero divisor raises EErro.
    Moeda operator+(Moeda o) const;
    Moeda operator-(Moeda o) const;
    Moeda &operator+=(Moeda o) { return *this = *this + o; }
    Moeda &operator-=(Moeda o) { return *this = *this - o; }
    Moeda operator*(Moeda o) const;
    Moeda operator/(Moeda o) const;
    Moeda &operator*=(Moeda o) { return *this = *this * o; }
    Moeda &operator/=(Moeda o) { return *this = *this / o; }

    constexpr auto operator<=>(const Moeda &) const = default;
    constexpr bool operator==(const Moeda &) const = default;

private:
    int64_t m_bruto = 0;
};

Q_DECLARE_METATYPE(Moeda)

// Rounds to `casas` decimal places; an amount exactly on a half goes up
// (2.345 -> 2.35, -2.345 -> -2.34, 2.5 -> 3). Pure: no processor state.
Moeda Arredonda(Moeda valor, int casas);
double Arredonda(double valor, int casas);
