#pragma once
// The one formatter of the display masks ("#,##0.00", "dd/mm/yy hh:mm") used by every window
// and report ("#,##0.00", "0.00%", "dd/mm/yy hh:mm"), with the pt-BR
// separators: thousands "." and decimal ",".

#include "data/Moeda.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

// Numbers: '0' digit or zero, '#' optional digit, '.' decimal point, ','
// anywhere turns on thousands grouping; quoted text ("..." or '...') and any
// other character are literals ('%' does not scale). Up to three sections
// "positive;negative;zero"; an empty or missing section falls back to the
// first (with a minus sign for a negative amount). Rounds half away from
// zero at the mask's decimals. An empty mask gives the plain number.
QString FormataNumero(const QString &mascara, double valor);
QString FormataNumero(const QString &mascara, const Moeda &valor);

// The amount as the mask "#,##0.00" writes it (FormataNumero), without
// reading the mask: a year's report prints half a million of them.
QString FormataCentavos(const Moeda &v);

// A number mask read once, for the many amounts of a report's column:
// formats as FormataNumero does with that mask (the usual "#,##0.00" through
// FormataCentavos).
struct TMascaraNumeroLida;
class TFormatoNumero {
public:
    explicit TFormatoNumero(const QString &mascara = QString());
    QString operator()(const Moeda &valor) const;
    const QString &Mascara() const { return m_mascara; }

private:
    QString m_mascara;
    std::shared_ptr<const TMascaraNumeroLida> m_lida;  // null: the plain number
    bool m_centavos = false;
};

// Dates: d dd ddd dddd ddddd dddddd, m mm mmm mmmm, yy yyyy, h hh, n nn,
// s ss, z zzz, c, t tt, quoted literals; "m"/"mm" right after an hour code
// (other characters may lie between) is minutes. Codes ignore letter case.
// A null date gives an empty text; an empty mask works as "c".
QString FormataDataHora(const QString &mascara, const QDateTime &valor);
QString FormataDataHora(const QString &mascara, const QDate &valor);
