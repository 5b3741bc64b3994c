#include "Formatos.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar SeparadorMilhar = u'.';
constexpr QChar SeparadorDecimal = u',';

// ---------------------------------------------------------------------------
// Numbers

bool SoZeros(const QString &digitos)
{
    for (const QChar c : digitos)
        if (c != u'0')
            return false;
    return true;
}

// An absolute value as decimal digits: digitos[0 .. ponto) is the integer
// part (ponto may lie outside the digits; the missing ones are zeros).
struct Decimal {
    QString digitos;
    int ponto = 0;
    bool negativo = false;

    bool ehZero() const { return SoZeros(digitos); }
};

// Fifteen significant digits, the precision a double really carries, so that
// 1.005 is formatted as the 1.005 it was typed as.
Decimal DeDouble(double valor)
{
    const QString e = QString::number(std::fabs(valor), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype posE = e.indexOf(u'e');
    Decimal d;
    d.digitos = e.left(posE).remove(u'.');
    d.ponto = e.mid(posE + 1).toInt() + 1;
    d.negativo = valor < 0;
    return d;
}

// Rounds half away from zero to `casas` decimals; gives the integer digits
// without leading zeros and exactly `casas` fraction digits.
void Arredonda(const Decimal &valor, int casas, QString &inteiro, QString &fracao)
{
    QString d = valor.digitos;
    int ponto = valor.ponto;
    if (ponto < 0) {
        d.prepend(QString(-ponto, u'0'));
        ponto = 0;
    }
    const int manter = ponto + casas;
    if (d.size() < manter)
        d += QString(manter - d.size(), u'0');
    const bool sobe = d.size() > manter && d.at(manter) >= u'5';
    d.truncate(manter);
    if (sobe) {
        int i = manter - 1;
        while (i >= 0 && d.at(i) == u'9')
            d[i--] = u'0';
        if (i < 0) {
            d.prepend(u'1');
            ++ponto;
        } else {
            d[i] = QChar(d.at(i).unicode() + 1);
        }
    }
    inteiro = d.left(ponto);
    qsizetype zeros = 0;
    while (zeros < inteiro.size() && inteiro.at(zeros) == u'0')
        ++zeros;
    inteiro.remove(0, zeros);
    fracao = d.mid(ponto);
}

struct Item {
    enum Tipo { Digito, Ponto, Literal } tipo;
    QChar marca;  // '0' or '#' for digits
    bool fracao = false;
    QString texto;
};

struct Secao {
    QList<Item> itens;
    bool milhar = false;
    int digitosInteiros = 0;  // placeholders before the point
    int minimoInteiros = 0;   // from the first '0' before the point
    int casas = 0;            // placeholders after the point
    int minimoCasas = 0;      // up to the last '0' after the point
    bool temPonto = false;
    // Texts before and after one run of placeholders (integer ones, then
    // the point and fraction ones): what an amount is written into from its
    // digits (EscreveMoeda); false for any other layout.
    bool corrida = false;
    QString antes, depois;
};

QStringList SeparaSecoes(const QString &mascara)
{
    QStringList secoes;
    QString atual;
    QChar aspa;
    for (const QChar c : mascara) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u';') {
            secoes << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    secoes << atual;
    return secoes;
}

Secao LeSecao(const QString &texto)
{
    Secao s;
    int primeiroZero = -1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'"' || c == u'\'') {
            qsizetype fim = texto.indexOf(c, i + 1);
            if (fim < 0)
                fim = texto.size();
            s.itens.append({Item::Literal, QChar(), false, texto.mid(i + 1, fim - i - 1)});
            i = fim;
        } else if (c == u'0' || c == u'#') {
            s.itens.append({Item::Digito, c, s.temPonto, QString()});
            if (s.temPonto) {
                ++s.casas;
                if (c == u'0')
                    s.minimoCasas = s.casas;
            } else {
                if (c == u'0' && primeiroZero < 0)
                    primeiroZero = s.digitosInteiros;
                ++s.digitosInteiros;
            }
        } else if (c == u'.') {
            if (!s.temPonto) {
                s.temPonto = true;
                s.itens.append({Item::Ponto, QChar(), false, QString()});
            }
        } else if (c == u',') {
            s.milhar = true;
        } else {
            s.itens.append({Item::Literal, QChar(), false, QString(c)});
        }
    }
    s.minimoInteiros = primeiroZero < 0 ? 0 : s.digitosInteiros - primeiroZero;
    // Literals, then integer placeholders, the point and fraction ones, then literals.
    int fase = 0;  // 0 before the digits, 1 integer ones, 2 after the point, 3 after the digits
    s.corrida = s.digitosInteiros > 0;
    for (const Item &item : std::as_const(s.itens)) {
        if (item.tipo == Item::Literal) {
            if (fase == 0)
                s.antes += item.texto;
            else {
                fase = 3;
                s.depois += item.texto;
            }
        } else if (item.tipo == Item::Ponto) {
            if (fase != 1)
                s.corrida = false;
            fase = 2;
        } else if (fase == 0 || fase == 1) {
            if (item.fracao)
                s.corrida = false;
            fase = 1;
        } else if (fase == 3 || !item.fracao) {
            s.corrida = false;
        }
    }
    return s;
}

QString Monta(const Secao &s, QStringView inteiro, QStringView fracao, bool menos)
{
    // Zeros the mask asks for before the digits.
    const int zeros = std::max(0, s.minimoInteiros - int(inteiro.size()));
    while (fracao.size() > s.minimoCasas && fracao.endsWith(u'0'))
        fracao.chop(1);

    const int n = int(inteiro.size()) + zeros;
    // Written into a buffer on the stack, the result made once at the end.
    QVarLengthArray<QChar, 64> r;
    const auto poeDigito = [&](QVarLengthArray<QChar, 64> &saida, int i) {
        saida.append(i < zeros ? QChar(u'0') : inteiro.at(i - zeros));
        const int aDireita = n - 1 - i;
        if (s.milhar && aDireita > 0 && aDireita % 3 == 0)
            saida.append(SeparadorMilhar);
    };
    // Without integer placeholders the integer digits still show, before the point.
    const bool inteiroNoPonto = s.digitosInteiros == 0;

    if (menos)
        r.append(QChar(u'-'));
    int posInteiro = 0, posFracao = 0;
    for (const Item &item : s.itens) {
        switch (item.tipo) {
        case Item::Literal:
            r.append(item.texto.constData(), item.texto.size());
            break;
        case Item::Ponto:
            if (inteiroNoPonto)
                for (int i = 0; i < n; ++i)
                    poeDigito(r, i);
            if (!fracao.isEmpty())
                r.append(SeparadorDecimal);
            break;
        case Item::Digito:
            if (item.fracao) {
                if (posFracao < fracao.size())
                    r.append(fracao.at(posFracao));
                ++posFracao;
            } else {
                // The first placeholder takes every digit the mask has no room for.
                const int indice = n - s.digitosInteiros + posInteiro;
                if (posInteiro == 0) {
                    for (int i = 0; i <= indice; ++i)
                        poeDigito(r, i);
                } else if (indice >= 0) {
                    poeDigito(r, indice);
                }
                ++posInteiro;
            }
            break;
        }
    }
    return QString(r.constData(), r.size());
}

} // namespace

// A mask's sections, read once: reports format the same few masks for
// every row.
struct TMascaraNumeroLida {
    std::vector<Secao> secoes;
    std::vector<bool> vazias;
    bool tem(int i) const { return i < int(secoes.size()) && !vazias[i]; }
};

namespace {

std::shared_ptr<const TMascaraNumeroLida> LeMascara(const QString &mascara)
{
    thread_local QHash<QString, std::shared_ptr<const TMascaraNumeroLida>> lidas;
    const auto i = lidas.constFind(mascara);
    if (i != lidas.cend())
        return *i;
    if (lidas.size() >= 64)
        lidas.clear();
    auto m = std::make_shared<TMascaraNumeroLida>();
    for (const QString &secao : SeparaSecoes(mascara)) {
        m->secoes.push_back(LeSecao(secao));
        m->vazias.push_back(secao.isEmpty());
    }
    lidas.insert(mascara, m);
    return m;
}

// `arredonda(casas, inteiro, fracao)` rounds the absolute value as Arredonda
// does, into the two texts (kept from call to call, so that a report's
// thousands of amounts allocate only their results).
template <class FArredonda>
QString FormataDecimal(const TMascaraNumeroLida &m, bool zeroBruto, bool negativo, FArredonda arredonda)
{
    int indice = 0;
    if (zeroBruto && m.tem(2))
        indice = 2;
    else if (!zeroBruto && negativo && m.tem(1))
        indice = 1;

    thread_local QString inteiro, fracao;
    arredonda(m.secoes[indice].casas, inteiro, fracao);
    const bool zero = SoZeros(inteiro) && SoZeros(fracao);
    if (zero && !zeroBruto) {
        // An amount that rounds to zero is shown as zero.
        const int novo = m.tem(2) ? 2 : 0;
        if (novo != indice) {
            indice = novo;
            arredonda(m.secoes[indice].casas, inteiro, fracao);
        }
    }
    const bool menos = indice == 0 && negativo && !zero;
    return Monta(m.secoes[indice], inteiro, fracao, menos);
}

// The amount in a section of one run of placeholders, written from its
// whole digits as Monta writes the rounded texts: the same text without
// building them. `q` is the absolute value rounded to `usadas` places.
QString EscreveMoeda(const Secao &s, uint64_t q, int usadas, bool menos)
{
    uint64_t escala = 1;
    for (int k = 0; k < usadas; ++k)
        escala *= 10;
    uint64_t inteiro = q / escala;
    // The fraction's digits, zeros past the amount's own places, trailing
    // zeros dropped down to the mask's least.
    char16_t fracao[32];
    const int casas = std::min(s.casas, 32);
    uint64_t f = q % escala;
    for (int k = casas - 1; k >= 0; --k) {
        if (k < usadas) {
            fracao[k] = char16_t(u'0' + f % 10);
            f /= 10;
        } else {
            fracao[k] = u'0';
        }
    }
    int nFracao = casas;
    while (nFracao > s.minimoCasas && fracao[nFracao - 1] == u'0')
        --nFracao;
    char16_t digitos[24];
    int nDigitos = 0;
    for (; inteiro > 0; inteiro /= 10)
        digitos[nDigitos++] = char16_t(u'0' + inteiro % 10);
    while (nDigitos < s.minimoInteiros && nDigitos < 24)
        digitos[nDigitos++] = u'0';
    QVarLengthArray<char16_t, 96> r;
    if (menos)
        r.append(u'-');
    r.append(reinterpret_cast<const char16_t *>(s.antes.constData()), s.antes.size());
    for (int i = nDigitos - 1; i >= 0; --i) {
        r.append(digitos[i]);
        if (s.milhar && i > 0 && i % 3 == 0)
            r.append(char16_t(SeparadorMilhar.unicode()));
    }
    if (nFracao > 0) {
        r.append(char16_t(SeparadorDecimal.unicode()));
        r.append(fracao, nFracao);
    }
    r.append(reinterpret_cast<const char16_t *>(s.depois.constData()), s.depois.size());
    return QString(reinterpret_cast<const QChar *>(r.constData()), r.size());
}

// The amount rounded to `casas` places (four at most), half away from zero,
// in units of its last place.
uint64_t Arredondado(const Moeda &valor, int casas, int &usadas)
{
    const int64_t bruto = valor.Bruto();
    const uint64_t absoluto = bruto < 0 ? uint64_t(0) - uint64_t(bruto) : uint64_t(bruto);
    usadas = std::clamp(casas, 0, Moeda::Casas);
    uint64_t divisor = 1;
    for (int k = usadas; k < Moeda::Casas; ++k)
        divisor *= 10;
    uint64_t q = absoluto / divisor;
    if (divisor > 1 && absoluto % divisor >= divisor / 2)
        ++q;
    return q;
}

// Arredonda over an amount's own digits, in whole numbers: four places at
// most, half away from zero.
void ArredondaMoeda(const Moeda &valor, int casas, QString &inteiro, QString &fracao)
{
    int usadas = 0;
    const uint64_t q = Arredondado(valor, casas, usadas);
    uint64_t escala = 1;
    for (int k = 0; k < usadas; ++k)
        escala *= 10;
    char digitos[24];
    int n = 0;
    for (uint64_t i = q / escala; i > 0; i /= 10)
        digitos[n++] = char('0' + i % 10);
    inteiro.resize(n);
    QChar *d = inteiro.data();
    for (int k = 0; k < n; ++k)
        d[k] = QChar(char16_t(digitos[n - 1 - k]));
    fracao.resize(casas);
    std::fill(fracao.begin(), fracao.end(), u'0');
    uint64_t f = q % escala;
    for (int k = usadas - 1; k >= 0; --k, f /= 10)
        fracao[k] = QChar(u'0' + int(f % 10));
}

// ---------------------------------------------------------------------------
// Dates

const char16_t *const MesesCurtos[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                       u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
const char16_t *const MesesLongos[] = {u"janeiro", u"fevereiro", u"março", u"abril",
                                       u"maio", u"junho", u"julho", u"agosto",
                                       u"setembro", u"outubro", u"novembro", u"dezembro"};
// Sunday first.
const char16_t *const DiasCurtos[] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};
const char16_t *const DiasLongos[] = {u"domingo", u"segunda-feira", u"terça-feira", u"quarta-feira",
                                      u"quinta-feira", u"sexta-feira", u"sábado"};

const QString DataCurta = u"dd/mm/yyyy"_s;
const QString DataLonga = u"dddd, d' de 'mmmm' de 'yyyy"_s;
const QString HoraCurta = u"hh:nn"_s;
const QString HoraLonga = u"hh:nn:ss"_s;

QString Numero(int valor, int digitos)
{
    return QString::number(valor).rightJustified(digitos, u'0');
}

// The code at `i` of a date mask and how many letters it runs for. An
// "m" right after an hour code is minutes: `ultimo` keeps the last letter.
qsizetype CodigoData(const QString &mascara, qsizetype i, QChar &ultimo, QChar &codigo)
{
    const QChar c = mascara.at(i);
    codigo = c.toUpper();
    const bool letra = codigo >= u'A' && codigo <= u'Z';
    if (letra) {
        if (codigo == u'M' && ultimo == u'H')
            codigo = u'N';
        ultimo = codigo;
    }
    qsizetype n = 1;
    while (i + n < mascara.size() && mascara.at(i + n).toUpper() == c.toUpper())
        ++n;
    return n;
}

QString FormataData(const QString &mascara, const QDateTime &valor)
{
    const QDate data = valor.date();
    const QTime hora = valor.time();
    const int semana = data.dayOfWeek() % 7;
    QString r;
    QChar ultimo;
    for (qsizetype i = 0; i < mascara.size();) {
        const QChar c = mascara.at(i);
        if (c == u'"' || c == u'\'') {
            qsizetype fim = mascara.indexOf(c, i + 1);
            if (fim < 0)
                fim = mascara.size();
            r += mascara.mid(i + 1, fim - i - 1);
            i = fim + 1;
            continue;
        }
        QChar codigo;
        qsizetype n = CodigoData(mascara, i, ultimo, codigo);

        switch (codigo.unicode()) {
        case u'Y':
            r += n <= 2 ? Numero(data.year() % 100, 2) : Numero(data.year(), 4);
            break;
        case u'M':
            if (n <= 2)
                r += Numero(data.month(), int(n));
            else
                r += QString::fromUtf16((n == 3 ? MesesCurtos : MesesLongos)[data.month() - 1]);
            break;
        case u'D':
            if (n <= 2)
                r += Numero(data.day(), int(n));
            else if (n <= 4)
                r += QString::fromUtf16((n == 3 ? DiasCurtos : DiasLongos)[semana]);
            else
                r += FormataData(n == 5 ? DataCurta : DataLonga, valor);
            break;
        case u'H':
            r += Numero(hora.hour(), n == 1 ? 1 : 2);
            break;
        case u'N':
            r += Numero(hora.minute(), n == 1 ? 1 : 2);
            break;
        case u'S':
            r += Numero(hora.second(), n == 1 ? 1 : 2);
            break;
        case u'Z':
            r += Numero(hora.msec(), n == 1 ? 1 : 3);
            break;
        case u'C':
            r += FormataData(DataCurta, valor);
            if (hora != QTime(0, 0))
                r += u' ' + FormataData(HoraLonga, valor);
            break;
        case u'T':
            r += FormataData(n == 1 ? HoraCurta : HoraLonga, valor);
            break;
        default:
            // Any other character is itself.
            n = 1;
            r += c;
            break;
        }
        i += n;
    }
    return r;
}

// A mask of numeric codes (d dd m mm yy yyyy h hh n nn s ss) and other
// characters alone, read as FormataData reads it: what a report's column
// of dates is written with from the date's parts, got once. `simples` is
// false for any other mask (names, quotes, c, t, z), which FormataData
// writes.
struct TMascaraData {
    struct Parte {
        char16_t Codigo;  // Y M D H N S, or 0 for the literal
        int Largura;      // digits at least
        char16_t Literal;
    };
    std::vector<Parte> Partes;
    bool Simples = true;
};

TMascaraData LeMascaraData(const QString &mascara)
{
    TMascaraData m;
    QChar ultimo;
    for (qsizetype i = 0; i < mascara.size();) {
        const QChar c = mascara.at(i);
        if (c == u'"' || c == u'\'') {
            m.Simples = false;
            return m;
        }
        QChar codigo;
        qsizetype n = CodigoData(mascara, i, ultimo, codigo);
        switch (codigo.unicode()) {
        case u'Y':
            m.Partes.push_back({u'Y', n <= 2 ? 2 : 4, 0});
            break;
        case u'M':
        case u'D':
            if (n > 2) {
                m.Simples = false;
                return m;
            }
            m.Partes.push_back({codigo.unicode(), int(n), 0});
            break;
        case u'H':
        case u'N':
        case u'S':
            m.Partes.push_back({codigo.unicode(), n == 1 ? 1 : 2, 0});
            break;
        case u'Z':
        case u'C':
        case u'T':
            m.Simples = false;
            return m;
        default:
            n = 1;
            m.Partes.push_back({0, 0, c.unicode()});
            break;
        }
        i += n;
    }
    return m;
}

// The date in a mask of numeric codes, as FormataData writes it (Numero);
// empty when the year has no four digits, for FormataData to write.
QString EscreveData(const TMascaraData &m, const QDate &data, const QTime &hora)
{
    int ano = 0, mes = 0, dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (ano < 1 || ano > 9999)
        return QString();
    QVarLengthArray<char16_t, 64> r;
    for (const TMascaraData::Parte &p : m.Partes) {
        int valor = 0;
        switch (p.Codigo) {
        case 0:
            r.append(p.Literal);
            continue;
        case u'Y': valor = p.Largura == 2 ? ano % 100 : ano; break;
        case u'M': valor = mes; break;
        case u'D': valor = dia; break;
        case u'H': valor = hora.hour(); break;
        case u'N': valor = hora.minute(); break;
        default: valor = hora.second(); break;
        }
        char16_t digitos[8];
        int n = 0;
        do {
            digitos[n++] = char16_t(u'0' + valor % 10);
            valor /= 10;
        } while (valor > 0);
        for (int k = n; k < p.Largura; ++k)
            r.append(u'0');
        while (n > 0)
            r.append(digitos[--n]);
    }
    return QString(reinterpret_cast<const QChar *>(r.constData()), r.size());
}

} // namespace

QString FormataNumero(const QString &mascara, double valor)
{
    if (std::isnan(valor))
        return u"NAN"_s;
    if (std::isinf(valor))
        return valor < 0 ? u"-INF"_s : u"INF"_s;
    if (mascara.isEmpty()) {
        QString simples = QString::number(valor, 'g', 15);
        return simples.replace(u'.', SeparadorDecimal);
    }
    const Decimal d = DeDouble(valor);
    return FormataDecimal(*LeMascara(mascara), d.ehZero(), d.negativo,
                          [&d](int casas, QString &inteiro, QString &fracao) { Arredonda(d, casas, inteiro, fracao); });
}

namespace {
QString FormataMoeda(const TMascaraNumeroLida *lida, const Moeda &valor)
{
    if (!lida) {
        QString simples = valor.ParaTexto();
        return simples.replace(u'.', SeparadorDecimal);
    }
    // The usual masks are one run of placeholders between literals: the
    // text is written straight from the amount's digits. The section is
    // chosen as FormataDecimal chooses it.
    const TMascaraNumeroLida &m = *lida;
    const bool zeroBruto = valor.EhZero();
    const bool negativo = valor.Bruto() < 0;
    int indice = 0;
    if (zeroBruto && m.tem(2))
        indice = 2;
    else if (!zeroBruto && negativo && m.tem(1))
        indice = 1;
    int usadas = 0;
    uint64_t q = Arredondado(valor, m.secoes[indice].casas, usadas);
    // Zero at the first section's places: no sign, even when the zero
    // section's places show more.
    const bool zero = q == 0;
    if (zero && !zeroBruto) {
        const int novo = m.tem(2) ? 2 : 0;
        if (novo != indice) {
            indice = novo;
            q = Arredondado(valor, m.secoes[indice].casas, usadas);
        }
    }
    const Secao &s = m.secoes[indice];
    if (s.corrida && s.casas <= 32 && s.minimoInteiros <= 20)
        return EscreveMoeda(s, q, usadas, indice == 0 && negativo && !zero);
    return FormataDecimal(*lida, valor.EhZero(), valor.Bruto() < 0,
                          [&valor](int casas, QString &inteiro, QString &fracao) {
                              ArredondaMoeda(valor, casas, inteiro, fracao);
                          });
}
} // namespace

QString FormataNumero(const QString &mascara, const Moeda &valor)
{
    if (mascara.isEmpty())
        return FormataMoeda(nullptr, valor);
    // A report asks for the same mask line after line: the last one read
    // is kept without looking it up.
    thread_local QString ultima;
    thread_local std::shared_ptr<const TMascaraNumeroLida> lida;
    if (!lida || mascara != ultima) {
        lida = LeMascara(mascara);
        ultima = mascara;
    }
    return FormataMoeda(lida.get(), valor);
}

QString FormataCentavos(const Moeda &v)
{
    // Rounded to the cent half away from zero, as the masks round; a value
    // that rounds to zero has no sign.
    const int64_t bruto = v.Bruto();
    const uint64_t absoluto = bruto < 0 ? uint64_t(0) - uint64_t(bruto) : uint64_t(bruto);
    const uint64_t divisor = uint64_t(Moeda::Escala / 100);
    uint64_t centavos = absoluto / divisor;
    if (absoluto % divisor >= divisor / 2)
        ++centavos;
    char16_t texto[40];
    int i = 40;
    texto[--i] = char16_t(u'0' + centavos % 10);
    texto[--i] = char16_t(u'0' + centavos / 10 % 10);
    texto[--i] = u',';
    uint64_t inteiro = centavos / 100;
    int digitos = 0;
    do {
        if (digitos > 0 && digitos % 3 == 0)
            texto[--i] = u'.';
        texto[--i] = char16_t(u'0' + inteiro % 10);
        inteiro /= 10;
        ++digitos;
    } while (inteiro > 0);
    if (bruto < 0 && centavos > 0)
        texto[--i] = u'-';
    return QString(reinterpret_cast<const QChar *>(texto + i), 40 - i);
}

TFormatoNumero::TFormatoNumero(const QString &mascara)
    : m_mascara(mascara), m_lida(mascara.isEmpty() ? nullptr : LeMascara(mascara)), m_centavos(mascara == u"#,##0.00")
{
}

QString TFormatoNumero::operator()(const Moeda &valor) const
{
    return m_centavos ? FormataCentavos(valor) : FormataMoeda(m_lida.get(), valor);
}

QString FormataDataHora(const QString &mascara, const QDateTime &valor)
{
    if (!valor.isValid() || !valor.date().isValid())
        return QString();
    if (mascara.isEmpty())
        return FormataData(u"c"_s, valor);
    // A report writes a column of dates in one mask, and its lines often
    // repeat the date of the line before: the mask is read once and the
    // last text serves again.
    thread_local QString ultima;
    thread_local TMascaraData lida;
    thread_local QDate dataFeita;
    thread_local QTime horaFeita;
    thread_local QString feito;
    if (mascara != ultima) {
        lida = LeMascaraData(mascara);
        ultima = mascara;
        dataFeita = QDate();
    }
    if (!lida.Simples)
        return FormataData(mascara, valor);
    const QDate data = valor.date();
    const QTime hora = valor.time();
    if (data == dataFeita && hora == horaFeita)
        return feito;
    QString r = EscreveData(lida, data, hora);
    if (r.isEmpty())
        return FormataData(mascara, valor);
    dataFeita = data;
    horaFeita = hora;
    feito = r;
    return r;
}

QString FormataDataHora(const QString &mascara, const QDate &valor)
{
    if (!valor.isValid())
        return QString();
    // Only the fields are read: a day at UTC spares the time-zone lookup
    // a local date-time costs on every value.
    return FormataDataHora(mascara, QDateTime(valor, QTime(0, 0), Qt::UTC));
}
