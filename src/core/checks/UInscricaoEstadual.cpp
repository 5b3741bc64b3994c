#include "checks/UInscricaoEstadual.h"

#include "URotinas.h"

#include <QRegularExpression>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// How a check digit comes out of the weighted sum S.
enum class TRegra : quint8 {
    Modulo11,           // 11 - S mod 11; remainders 0 and 1 give 0
    Modulo11Menos10,    // 11 - S mod 11; 10 and 11 drop the ten (RO, old PE)
    Modulo11Resto,      // units digit of S mod 11 (SP)
    Modulo10,           // 10 - S mod 10; remainder 0 gives 0 (BA)
    Modulo10Algarismos, // as Modulo10, adding the digits of each product (MG)
    Modulo9,            // S mod 9 (RR)
    Amazonas,           // S below 11 gives 11 - S, else as Modulo11
    Goias,              // as Modulo11, with the old numbers' exceptions
    Amapa               // p added to S and d for "11", both by number range
};

struct TDigito {
    qint8 Posicao = -1;            // index of the check digit; -1: no digit
    TRegra Regra = TRegra::Modulo11;
    std::array<qint8, 14> Pesos{}; // weight of each position, 0: not counted
};

// One layout of a state's number. A state may have several (old and new
// numbers, BA's modulus chosen by a digit); the first layout whose pattern
// fits decides.
struct TFormato {
    const char *UF;
    const char *Padrao; // over the number without punctuation
    qint8 Completa;     // zeros put on the left up to this length
    std::array<TDigito, 2> Digitos;
};

constexpr TRegra M11 = TRegra::Modulo11;
constexpr TRegra M10 = TRegra::Modulo10;
constexpr std::array<qint8, 14> P9A2{9, 8, 7, 6, 5, 4, 3, 2};

const TFormato Formatos[] = {
    {"AC", "01\\d{11}", 0, {{{11, M11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}},
                             {12, M11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    // "24" and the check digit; the third digit (kind of company) takes any
    // value in issued registrations.
    {"AL", "24\\d{7}", 0, {{{8, M11, P9A2}}}},
    {"AP", "03\\d{7}", 0, {{{8, TRegra::Amapa, P9A2}}}},
    {"AM", "\\d{9}", 0, {{{8, TRegra::Amazonas, P9A2}}}},
    // 8 digits: the first digit picks the modulus; 9 digits: the second. The
    // last digit is computed first and counts in the other.
    {"BA", "[0-58]\\d{7}", 0, {{{7, M10, {7, 6, 5, 4, 3, 2}}, {6, M10, {8, 7, 6, 5, 4, 3, 0, 2}}}}},
    {"BA", "[679]\\d{7}", 0, {{{7, M11, {7, 6, 5, 4, 3, 2}}, {6, M11, {8, 7, 6, 5, 4, 3, 0, 2}}}}},
    {"BA", "\\d[0-58]\\d{7}", 0, {{{8, M10, {8, 7, 6, 5, 4, 3, 2}}, {7, M10, {9, 8, 7, 6, 5, 4, 3, 0, 2}}}}},
    {"BA", "\\d[679]\\d{7}", 0, {{{8, M11, {8, 7, 6, 5, 4, 3, 2}}, {7, M11, {9, 8, 7, 6, 5, 4, 3, 0, 2}}}}},
    {"CE", "\\d{9}", 0, {{{8, M11, P9A2}}}},
    // "08" since the 2020 numbering
    {"DF", "0[78]\\d{11}", 0, {{{11, M11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}},
                                {12, M11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    {"ES", "\\d{9}", 0, {{{8, M11, P9A2}}}},
    // 10, 11, 20 to 29; 15 from the older routine
    {"GO", "(1[015]|2\\d)\\d{7}", 0, {{{8, TRegra::Goias, P9A2}}}},
    {"MA", "12\\d{7}", 0, {{{8, M11, P9A2}}}},
    // numbers are commonly written without the leading zeros
    {"MT", "\\d{9,11}", 11, {{{10, M11, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    {"MS", "28\\d{7}", 0, {{{8, M11, P9A2}}}},
    // first digit: a zero goes after the 3-digit town code, so the weights
    // 1,2,1,2... skip one step there
    {"MG", "\\d{13}", 0, {{{11, TRegra::Modulo10Algarismos, {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}},
                           {12, M11, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    // "75" since October 2024
    {"PA", "(15|75)\\d{7}", 0, {{{8, M11, P9A2}}}},
    {"PB", "\\d{9}", 0, {{{8, M11, P9A2}}}},
    {"PR", "\\d{10}", 0, {{{8, M11, {3, 2, 7, 6, 5, 4, 3, 2}}, {9, M11, {4, 3, 2, 7, 6, 5, 4, 3, 2}}}}},
    {"PE", "\\d{9}", 0, {{{7, M11, {8, 7, 6, 5, 4, 3, 2}}, {8, M11, P9A2}}}},
    {"PE", "\\d{14}", 0, {{{13, TRegra::Modulo11Menos10, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    {"PI", "\\d{9}", 0, {{{8, M11, P9A2}}}},
    {"RJ", "\\d{8}", 0, {{{7, M11, {2, 7, 6, 5, 4, 3, 2}}}}},
    {"RN", "20\\d{7}", 0, {{{8, M11, P9A2}}}},
    {"RN", "20\\d{8}", 0, {{{9, M11, {10, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    // no check of the town code: MEI numbers since 2024 fall outside it
    {"RS", "\\d{10}", 0, {{{9, M11, {2, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    // old numbers: 3-digit town code, then only the 5 company digits count
    {"RO", "\\d{9}", 0, {{{8, TRegra::Modulo11Menos10, {0, 0, 0, 6, 5, 4, 3, 2}}}}},
    {"RO", "\\d{14}", 0, {{{13, TRegra::Modulo11Menos10, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    {"RR", "24\\d{7}", 0, {{{8, TRegra::Modulo9, {1, 2, 3, 4, 5, 6, 7, 8}}}}},
    {"SC", "\\d{9}", 0, {{{8, M11, P9A2}}}},
    {"SP", "\\d{12}", 0, {{{8, TRegra::Modulo11Resto, {1, 3, 4, 5, 6, 7, 8, 10}},
                           {11, TRegra::Modulo11Resto, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}}}}},
    // rural producer: "P" + 12 digits, the last three not checked
    {"SP", "P0\\d{11}", 0, {{{8, TRegra::Modulo11Resto, {1, 3, 4, 5, 6, 7, 8, 10}}}}},
    {"SE", "\\d{9}", 0, {{{8, M11, P9A2}}}},
    // old numbers: digits 3-4 are the kind of company and stay out of the sum
    {"TO", "\\d\\d(0[123]|99)\\d{7}", 0, {{{10, M11, {9, 8, 0, 0, 7, 6, 5, 4, 3, 2}}}}},
    {"TO", "\\d{9}", 0, {{{8, M11, P9A2}}}},
};

const std::vector<QRegularExpression> &Padroes()
{
    static const std::vector<QRegularExpression> padroes = [] {
        std::vector<QRegularExpression> v;
        for (const TFormato &f : Formatos)
            v.emplace_back(QRegularExpression::anchoredPattern(QString::fromLatin1(f.Padrao)));
        return v;
    }();
    return padroes;
}

int SomaAlgarismos(int n)
{
    int s = 0;
    for (; n > 0; n /= 10)
        s += n % 10;
    return s;
}

// The first n digits read as one number.
qint64 Prefixo(const std::vector<int> &d, int n)
{
    qint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + d[i];
    return v;
}

bool Confere(const TDigito &dig, const std::vector<int> &d)
{
    const int tam = int(d.size());
    int soma = 0;
    for (int i = 0; i < int(dig.Pesos.size()) && i < tam; ++i) {
        const int produto = d[i] * dig.Pesos[i];
        soma += dig.Regra == TRegra::Modulo10Algarismos ? SomaAlgarismos(produto) : produto;
    }
    const int informado = d[dig.Posicao];

    int esperado = 0;
    switch (dig.Regra) {
    case TRegra::Modulo11: {
        const int r = soma % 11;
        esperado = r < 2 ? 0 : 11 - r;
        break;
    }
    case TRegra::Modulo11Menos10:
        esperado = 11 - soma % 11;
        if (esperado >= 10)
            esperado -= 10;
        break;
    case TRegra::Modulo11Resto:
        esperado = soma % 11 % 10;
        break;
    case TRegra::Modulo10:
    case TRegra::Modulo10Algarismos:
        esperado = (10 - soma % 10) % 10;
        break;
    case TRegra::Modulo9:
        esperado = soma % 9;
        break;
    case TRegra::Amazonas:
        if (soma < 11) {
            esperado = 11 - soma; // 10 or 11 fit no digit: never accepted
        } else {
            const int r = soma % 11;
            esperado = r < 2 ? 0 : 11 - r;
        }
        break;
    case TRegra::Goias: {
        const qint64 base = Prefixo(d, 8);
        // the one number published with either digit
        if (base == 11094402 && (informado == 0 || informado == 1))
            return true;
        const int r = soma % 11;
        // remainder 1 in this range gave 1 in the older routine and gives 0
        // in the current one; numbers of both times are in use
        if (r == 1 && base >= 10103105 && base <= 10119997)
            return informado == 0 || informado == 1;
        esperado = r < 2 ? 0 : 11 - r;
        break;
    }
    case TRegra::Amapa: {
        const qint64 base = Prefixo(d, 8);
        int p = 0, dd = 0;
        if (base <= 3017000) {
            p = 5;
            dd = 0;
        } else if (base <= 3019022) {
            p = 9;
            dd = 1;
        }
        esperado = 11 - (p + soma) % 11;
        if (esperado == 10)
            esperado = 0;
        else if (esperado == 11)
            esperado = dd;
        break;
    }
    }
    return informado == esperado;
}

} // namespace

TResultadoIE VerificaInscricaoEstadual(const QString &IE, const QString &UF)
{
    const QString uf = UF.trimmed().toUpper();
    bool conhecida = false;
    for (const TFormato &f : Formatos)
        if (uf == QLatin1StringView(f.UF))
            conhecida = true;
    if (!conhecida)
        return TResultadoIE::NaoVerificada;

    const QString ie = IE.toUpper();
    if (ie == u"ISENTO"_s)
        return TResultadoIE::Valida;

    const auto &padroes = Padroes();
    for (size_t i = 0; i < std::size(Formatos); ++i) {
        const TFormato &f = Formatos[i];
        if (uf != QLatin1StringView(f.UF) || !padroes[i].match(ie).hasMatch())
            continue;
        std::vector<int> d;
        for (const QChar c : ie)
            if (c >= u'0' && c <= u'9')
                d.push_back(c.unicode() - u'0');
        while (int(d.size()) < f.Completa)
            d.insert(d.begin(), 0);
        for (const TDigito &dig : f.Digitos)
            if (dig.Posicao >= 0 && !Confere(dig, d))
                return TResultadoIE::Invalida;
        return TResultadoIE::Valida;
    }
    return TResultadoIE::Invalida;
}

int ConsisteInscricaoEstadual(const QString &IE, const QString &UF)
{
    switch (VerificaInscricaoEstadual(IE, UF)) {
    case TResultadoIE::Valida:
        return IEAceita;
    case TResultadoIE::Invalida:
        return IEInvalida;
    case TResultadoIE::NaoVerificada:
        break;
    }
    return IENaoVerificada;
}

int ConsisteInscricaoEstadualDll(const QString &IE, const QString &UF)
{
    return ConsisteInscricaoEstadual(RemoveCaracteres(IE, u"-./"_s), UF);
}

QStringList UFsInscricaoEstadual()
{
    QStringList ufs;
    for (const TFormato &f : Formatos) {
        const QString uf = QString::fromLatin1(f.UF);
        if (!ufs.contains(uf))
            ufs << uf;
    }
    return ufs;
}
