/*
 * Checks a fixed-point money type with four decimal places: how it rounds, parses text, converts
 * variants and doubles, and does arithmetic up to the ends of its range. Most tests are tables in
 * which each row gives inputs and the exact text expected back. Where an operation may raise
 * EErro, the call is wrapped in a callable that Resultado turns into text, so amounts and error
 * messages share one expected column. The messages are compared word for word, so a change to
 * their wording or number format fails these tests too.
 */
#include "data/Moeda.h"
#include "data/Erros.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// The amount's text, or the message of the EErro it raised.
QString Resultado(const std::function<Moeda()> &conta)
{
    // The calculation comes in as a callable so that it runs inside this try; passing a finished
    // Moeda would let the exception escape while the argument was being evaluated.
    try {
        return conta().ParaTexto();
    } catch (const EErro &e) {
        // The prefix keeps a message from being mistaken for an amount. Exceptions of other types
        // are not caught and reach QtTest.
        return QStringLiteral("erro: ") + e.Mensagem();
    }
}

// Needs text that DeTexto accepts, because the optional is dereferenced without a check.
Moeda M(const char *texto) { return *Moeda::DeTexto(QString::fromLatin1(texto)); }

// The largest signed 64-bit integer, 9223372036854775807, read as a count of ten-thousandths. The
// lower limit is its exact negative, one unit above the smallest 64-bit integer, which keeps the
// range symmetric.
const char *const Maximo = "922337203685477.5807";
const char *const Minimo = "-922337203685477.5807";
} // namespace

// QtTest runs the private slots as tests, and a slot named x_data fills the table that x then runs
// through once per row.
class TestMoeda : public QObject {
    Q_OBJECT
private slots:
    void arredonda_data()
    {
        // Column names and types must match the QFETCH calls in the test slot, which look them up
        // by name at run time.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("meio positivo sobe") << "2.345" << 2 << "2.35";
        QTest::newRow("meio par sobe tambem") << "2.335" << 2 << "2.34";
        // Ties go towards positive infinity, not away from zero: -2.345 lies midway between -2.35
        // and -2.34 and gives the larger, -2.34. Only past the midpoint, as with -2.3451, does the
        // result become -2.35.
        QTest::newRow("meio negativo vai a zero") << "-2.345" << 2 << "-2.34";
        QTest::newRow("inteiro meio") << "2.5" << 0 << "3";
        QTest::newRow("inteiro meio negativo") << "-2.5" << 0 << "-2";
        QTest::newRow("abaixo do meio") << "2.3449" << 2 << "2.34";
        QTest::newRow("negativo acima do meio") << "-2.3451" << 2 << "-2.35";
        QTest::newRow("quatro casas intacto") << "1.2345" << 4 << "1.2345";
        // Asking for more places than the four stored leaves the amount unchanged.
        QTest::newRow("mais casas que a escala") << "1.2345" << 6 << "1.2345";
        // Negative places round to the left of the decimal point: -2 means hundreds, so 1250 is
        // 12.5 hundreds, a tie that goes up to 1300.
        QTest::newRow("dezenas") << "1250" << -2 << "1300";
        QTest::newRow("zero") << "0" << 2 << "0";
    }
    void arredonda()
    {
        QFETCH(QString, valor);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QCOMPARE(Arredonda(*Moeda::DeTexto(valor), casas).ParaTexto(), esperado);
        // The double form goes through the same exact rule.
        QCOMPARE(Arredonda(valor.toDouble(), casas), esperado.toDouble());
    }

    void texto_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ponto decimal") << "1234.5" << true << "1234.5";
        // A lone comma is read as the decimal mark, while in the two grouped rows that follow the
        // last separator is the decimal mark and the earlier ones are dropped.
        QTest::newRow("virgula decimal") << "1234,5" << true << "1234.5";
        QTest::newRow("milhar pt-BR") << "1.234.567,89" << true << "1234567.89";
        QTest::newRow("milhar en") << "1,234,567.89" << true << "1234567.89";
        QTest::newRow("negativo e espacos") << " -0,0001 " << true << "-0.0001";
        // Digits past the fourth place are rounded rather than refused, so 0.00005 becomes one
        // whole unit, 0.0001.
        QTest::newRow("quinta casa arredonda") << "0.00005" << true << "0.0001";
        QTest::newRow("numeric do servidor") << "99999999999999.9999" << true << "99999999999999.9999";
        QTest::newRow("letra") << "12a" << false << "";
        QTest::newRow("vazio") << "" << false << "";
        QTest::newRow("estouro") << "99999999999999999999" << false << "";
        QTest::newRow("maximo") << Maximo << true << Maximo;
        QTest::newRow("minimo") << Minimo << true << Minimo;
        QTest::newRow("acima do maximo") << "922337203685477.5808" << false << "";
        QTest::newRow("abaixo do minimo") << "-922337203685477.5808" << false << "";
        // The range applies after rounding: the fifth digit lifts .58075 to .5808, one unit beyond
        // the maximum.
        QTest::newRow("quinta casa passa do maximo") << "922337203685477.58075" << false << "";
        // Fifteen integer digits do not all fit, since the limit is near 922 trillion; the
        // fourteen-digit row above does.
        QTest::newRow("maximo do NUMERIC(19,4)") << "999999999999999.9999" << false << "";
    }
    void texto()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, valido);
        QFETCH(QString, esperado);
        const auto m = Moeda::DeTexto(entrada);
        QCOMPARE(m.has_value(), valido);
        // A refused text yields an empty optional, so the amount is read only for valid rows and
        // esperado is ignored for the rest.
        if (valido)
            QCOMPARE(m->ParaTexto(), esperado);
    }

    void aritmeticaExata()
    {
        // 0.1 + 0.2 is exactly 0.3 here, unlike double.
        QCOMPARE((*Moeda::DeTexto("0.1") + *Moeda::DeTexto("0.2")).ParaTexto(), QString("0.3"));
        // Products round half away from zero at the fourth place.
        QCOMPARE((*Moeda::DeTexto("1.0001") * *Moeda::DeTexto("0.5")).ParaTexto(), QString("0.5001"));
        // The exact product is -0.50005, a tie that moves away from zero to -0.5001. Arredonda
        // would take a negative tie the other way, so the two rules must not be merged.
        QCOMPARE((*Moeda::DeTexto("-1.0001") * *Moeda::DeTexto("0.5")).ParaTexto(), QString("-0.5001"));
        QCOMPARE((Moeda(10) / Moeda(3)).ParaTexto(), QString("3.3333"));
        QCOMPARE((Moeda(20) / Moeda(3)).ParaTexto(), QString("6.6667"));
        QVERIFY_THROWS_EXCEPTION(EErro, Moeda(1) / Moeda(0));
        // Large amounts multiply without overflowing the intermediate.
        QCOMPARE((*Moeda::DeTexto("900000000000.5") * Moeda(2)).ParaTexto(), QString("1800000000001"));
        QCOMPARE(Moeda::DeDouble(2.345).ParaTexto(), QString("2.345"));
        QCOMPARE(Moeda(-7).ParaTexto(2), QString("-7.00"));
        // With a number of places, ParaTexto rounds and pads with zeros; without one it drops
        // trailing zeros, as in 1800000000001 above.
        QCOMPARE((*Moeda::DeTexto("0.005")).ParaTexto(2), QString("0.01"));
    }

    // Every way an amount is read: in range it is exact, out of range or
    // not an amount it is an EErro that names the value, never 0.
    void leitura_data()
    {
        QTest::addColumn<QVariant>("entrada");
        QTest::addColumn<QString>("esperado");
        const QString fora = QStringLiteral("erro: Valor fora da faixa monetária: ");
        const QString invalido = QStringLiteral("erro: Valor monetário inválido: ");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("texto maximo") << QVariant(QString::fromLatin1(Maximo)) << QString::fromLatin1(Maximo);
        QTest::newRow("texto minimo") << QVariant(QString::fromLatin1(Minimo)) << QString::fromLatin1(Minimo);
        QTest::newRow("texto acima") << QVariant(QStringLiteral("922337203685477.5808"))
                                     << fora + QStringLiteral("922337203685477.5808");
        QTest::newRow("texto abaixo") << QVariant(QStringLiteral("-922337203685477.5808"))
                                      << fora + QStringLiteral("-922337203685477.5808");
        QTest::newRow("NUMERIC(19,4) cheio") << QVariant(QStringLiteral("-999999999999999.9999"))
                                             << fora + QStringLiteral("-999999999999999.9999");
        // The message repeats the text as it was entered, separators included, not a normalised
        // number.
        QTest::newRow("texto pt-BR acima") << QVariant(QStringLiteral("1.000.000.000.000.000,00"))
                                           << fora + QStringLiteral("1.000.000.000.000.000,00");
        QTest::newRow("letras") << QVariant(QStringLiteral("12a")) << invalido + QStringLiteral("'12a'");
        QTest::newRow("texto NaN") << QVariant(QStringLiteral("NaN")) << invalido + QStringLiteral("'NaN'");
        QTest::newRow("so sinal") << QVariant(QStringLiteral("-")) << invalido + QStringLiteral("'-'");
        // NaN is reported as invalid and quoted, whereas the infinities count as out of range and
        // appear without quotes.
        QTest::newRow("double NaN") << QVariant(nan) << invalido + QStringLiteral("'nan'");
        QTest::newRow("double infinito") << QVariant(inf) << fora + QStringLiteral("inf");
        QTest::newRow("double -infinito") << QVariant(-inf) << fora + QStringLiteral("-inf");
        QTest::newRow("double 1e15") << QVariant(1e15) << fora + QStringLiteral("1000000000000000");
        // Out-of-range doubles are printed with 17 significant digits, which is why 1e300 shows a
        // trailing 1 while 1e15 appears as a plain integer.
        QTest::newRow("double 1e300") << QVariant(1e300) << fora + QStringLiteral("1.0000000000000001e+300");
        QTest::newRow("double grande no limite") << QVariant(9.2e14) << QStringLiteral("920000000000000");
        QTest::newRow("double comum") << QVariant(-2.345) << QStringLiteral("-2.345");
        QTest::newRow("inteiro maximo") << QVariant(922337203685477LL) << QStringLiteral("922337203685477");
        // Scaled by 10000 this is 9223372036854780000, just above the signed 64-bit maximum, so
        // the check has to catch it before the multiplication wraps.
        QTest::newRow("inteiro acima") << QVariant(922337203685478LL) << fora + QStringLiteral("922337203685478");
        QTest::newRow("inteiro minimo de 64 bits") << QVariant(std::numeric_limits<qlonglong>::min())
                                                   << fora + QStringLiteral("-9223372036854775808");
        // Converted to a signed 64-bit integer this value would become -1, a perfectly valid
        // amount, so unsigned input needs its own range check.
        QTest::newRow("sem sinal de 64 bits") << QVariant(std::numeric_limits<qulonglong>::max())
                                              << fora + QStringLiteral("18446744073709551615");
        // A null variant and whitespace-only text count as no amount and read as 0 instead of
        // raising an error.
        QTest::newRow("nulo") << QVariant() << QStringLiteral("0");
        QTest::newRow("texto em branco") << QVariant(QStringLiteral("  ")) << QStringLiteral("0");
        // A map has no text form to quote, so the message names its type instead.
        QTest::newRow("tipo sem texto") << QVariant(QVariantMap{{QStringLiteral("a"), 1}})
                                        << invalido + QStringLiteral("'QVariantMap'");
    }
    void leitura()
    {
        QFETCH(QVariant, entrada);
        QFETCH(QString, esperado);
        QCOMPARE(Resultado([&] { return Moeda::DeVariant(entrada); }), esperado);
        // A double reaches DeDouble directly too.
        if (entrada.metaType().id() == QMetaType::Double)
            QCOMPARE(Resultado([&] { return Moeda::DeDouble(entrada.toDouble()); }), esperado);
    }

    void aritmeticaNosLimites_data()
    {
        QTest::addColumn<QString>("a");
        // The operation is a one-character code: the four arithmetic signs stand for themselves,
        // 'a' for += and 's' for -=.
        QTest::addColumn<QChar>("operacao");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("esperado");
        const QString fora = QStringLiteral("erro: Valor fora da faixa monetária: ");
        const QString max = QString::fromLatin1(Maximo), min = QString::fromLatin1(Minimo);
        QTest::newRow("max + menor unidade") << max << QChar('+') << "0.0001" << fora + max + " + 0.0001";
        QTest::newRow("max + 0") << max << QChar('+') << "0" << max;
        QTest::newRow("min - menor unidade") << min << QChar('-') << "0.0001" << fora + min + " - 0.0001";
        QTest::newRow("max - negativo") << max << QChar('-') << "-1" << fora + max + " - -1";
        QTest::newRow("max + min") << max << QChar('+') << min << "0";
        QTest::newRow("min - min") << min << QChar('-') << min << "0";
        QTest::newRow("max * 1") << max << QChar('*') << "1" << max;
        QTest::newRow("max * -1") << max << QChar('*') << "-1" << min;
        QTest::newRow("max * 1.0001") << max << QChar('*') << "1.0001" << fora + max + " * 1.0001";
        // Both operands are in range but the product, 922337203685477.6, passes the maximum by
        // less than 0.02.
        QTest::newRow("metade * 2 passa") << "461168601842738.8" << QChar('*') << "2" << fora + "461168601842738.8 * 2";
        QTest::newRow("max / 0.5") << max << QChar('/') << "0.5" << fora + max + " / 0.5";
        QTest::newRow("min / -1") << min << QChar('/') << "-1" << max;
        QTest::newRow("divisao por zero") << "1" << QChar('/') << "0" << "erro: Divisão por zero: 1 / 0";
        // The compound operators report the same message as the plain ones, with + or - rather
        // than += or -=.
        QTest::newRow("+= acumula ate estourar") << max << QChar('a') << "0.0001" << fora + max + " + 0.0001";
        QTest::newRow("-= acumula ate estourar") << min << QChar('s') << "0.0001" << fora + min + " - 0.0001";
    }
    void aritmeticaNosLimites()
    {
        QFETCH(QString, a);
        QFETCH(QChar, operacao);
        QFETCH(QString, b);
        QFETCH(QString, esperado);
        const Moeda x = *Moeda::DeTexto(a), y = *Moeda::DeTexto(b);
        QCOMPARE(Resultado([&] {
                     // The compound operators change their left side, so they work on a copy of
                     // the constant x.
                     Moeda r = x;
                     switch (operacao.toLatin1()) {
                     case '+': return x + y;
                     case '-': return x - y;
                     case '*': return x * y;
                     case '/': return x / y;
                     case 'a': return r += y;
                     // Any code without a case of its own lands here and is tested as -=, so a new
                     // operation needs its own case.
                     default: return r -= y;
                     }
                 }),
                 esperado);
    }

    void construcaoENegacao()
    {
        const QString fora = QStringLiteral("erro: Valor fora da faixa monetária: ");
        QCOMPARE(Resultado([] { return Moeda(922337203685477LL); }), QStringLiteral("922337203685477"));
        QCOMPARE(Resultado([] { return Moeda(-922337203685478LL); }), fora + QStringLiteral("-922337203685478"));
        // The smallest 64-bit integer is one unit below the lower limit, so it cannot be shown as
        // an amount; the message gives the raw count of ten-thousandths instead.
        QCOMPARE(Resultado([] { return Moeda::DeBruto(std::numeric_limits<int64_t>::min()); }),
                 fora + QStringLiteral("-9223372036854775808 décimos de milésimo"));
        // The range is symmetric: every amount has its negative and its absolute value.
        QCOMPARE((-Moeda::Minimo()), Moeda::Maximo());
        QCOMPARE(Moeda::Minimo().Abs(), Moeda::Maximo());
        QCOMPARE(Moeda::Maximo().ParaTexto(), QString::fromLatin1(Maximo));
        // Rounding the maximum up leaves the range.
        QCOMPARE(Resultado([] { return Arredonda(Moeda::Maximo(), 0); }),
                 fora + QString::fromLatin1(Maximo) + QStringLiteral(" arredondado a 0 casas"));
        // Rounding to a unit of 10^20 gives zero, because the maximum is far less than half that
        // unit. No error is raised, although the unit itself exceeds the range.
        QCOMPARE(Arredonda(Moeda::Maximo(), -20), Moeda());
        // The fraction .4 is below the midpoint, so the amount moves towards zero and stays in
        // range.
        QCOMPARE(Arredonda(M("-922337203685477.4"), 0).ParaTexto(), QStringLiteral("-922337203685477"));
    }
};

// Runs the tests without a GUI application. The .moc include after it is required because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMoeda)
#include "tst_Moeda.moc"
