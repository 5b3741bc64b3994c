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

    constexpr Moeda() = default;
    constexpr Moeda(int inteiro) : m_bruto(int64_t(inteiro) * Escala) {}
    constexpr Moeda(long long inteiro) : m_bruto(int64_t(inteiro) * Escala) {}

    // From the raw scaled value (units of 0.0001).
    static constexpr Moeda DeBruto(int64_t bruto) { Moeda m; m.m_bruto = bruto; return m; }
    // Parses "1234.5", "-0,0001", "1.234,56" (pt-BR with thousands), " 12 ".
    // More than four decimals are rounded half away from zero.
    static std::optional<Moeda> DeTexto(const QString &texto);
    // Nearest four-place amount; for amounts that arrive as double only
    // (screen entry, legacy calculations).
    static Moeda DeDouble(double valor);
    // QVariant from the database (HighPrecision gives a string), int, double.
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
    constexpr Moeda Abs() const { return DeBruto(m_bruto < 0 ? -m_bruto : m_bruto); }

    constexpr Moeda operator-() const { return DeBruto(-m_bruto); }
    constexpr Moeda operator+(Moeda o) const { return DeBruto(m_bruto + o.m_bruto); }
    constexpr Moeda operator-(Moeda o) const { return DeBruto(m_bruto - o.m_bruto); }
    Moeda &operator+=(Moeda o) { m_bruto += o.m_bruto; return *this; }
    Moeda &operator-=(Moeda o) { m_bruto -= o.m_bruto; return *this; }
    // Products and quotients are rounded half away from zero to four places.
    Moeda operator*(Moeda o) const;
    Moeda operator/(Moeda o) const;  // throws std::domain_error on a zero divisor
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
