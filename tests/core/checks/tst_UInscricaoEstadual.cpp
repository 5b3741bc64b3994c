#include "checks/UInscricaoEstadual.h"
#include "core/UMensagens.h"
#include "core/URotinas.h"

#include <QtTest>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

const QStringList Estados = {u"AC"_s, u"AL"_s, u"AP"_s, u"AM"_s, u"BA"_s, u"CE"_s, u"DF"_s,
                             u"ES"_s, u"GO"_s, u"MA"_s, u"MT"_s, u"MS"_s, u"MG"_s, u"PA"_s,
                             u"PB"_s, u"PR"_s, u"PE"_s, u"PI"_s, u"RN"_s, u"RS"_s, u"RJ"_s,
                             u"RO"_s, u"RR"_s, u"SC"_s, u"SP"_s, u"SE"_s, u"TO"_s};

struct TExemplo {
    const char *UF;
    const char *IE;
    bool Valida;
};

// Published numbers, as written in their sources. Sources per line:
//   R  the state's check routine (Sintegra "roteiro de crítica" page, the
//      state's tax office page, or a transcription of them: TOTVS TDN,
//      cadcobol.com.br, Business::BR::IE manual, brasil-interface notes)
//   G  gammasoft/ie test list;  T  Thiagocfn/InscricaoEstadual tests
//   Y  matheuscas/pyIE tests;   D  douglaslise/br_inscricao_estadual specs
//   C  caelum-stella tests and issues;  X  Brasilex tests
//   I  numbers quoted in public issue threads (docsbr.net, js-brasil,
//      Thiagocfn) and package pages (sintegraIEValidator, inscricao_estadual)
const TExemplo Exemplos[] = {
    {"AC", "01.004.823/001-12", true},  // R
    {"AC", "0172030964575", true},      // Y
    {"AC", "0108368143017", true},      // T
    {"AC", "01.010.382/001-68", true},  // G
    {"AC", "0172030964577", false},     // Y
    {"AC", "0187634580933", false},     // T
    {"AC", "02.004.823/001-12", false}, // prefix other than 01
    {"AC", "01.004.823/001-1", false},  // one digit short

    {"AL", "24.000.004-8", true}, // R
    {"AL", "248659758", true},    // T
    {"AL", "248368818", true},    // I
    {"AL", "248659759", false},   // T
    {"AL", "240071779", false},   // Y
    {"AL", "241000048", false},   // X: wrong check digit (1)
    {"AL", "242258174", true},    // any third digit: the prefix and the check digit decide
    {"AL", "244036977", true},
    {"AL", "241065550", true},
    {"AL", "241000041", true},
    {"AL", "242258175", false},
    {"AL", "244036970", false},
    {"AL", "234036977", false},   // prefix other than 24

    {"AP", "03.012.345-9", true}, // R (first range: p 5, d 0)
    {"AP", "030170011", true},    // D (second range: p 9, d 1)
    {"AP", "030190231", true},    // D (third range)
    {"AP", "036029572", true},    // T
    {"AP", "030123458", false},   // D
    {"AP", "036029573", false},   // T
    {"AP", "040123459", false},   // X: prefix other than 03

    {"AM", "04.117.161-6", true}, // R
    {"AM", "041458710", true},    // G
    {"AM", "05.334.305-0", true}, // I (docsbr.net #26)
    {"AM", "100000010", true},    // Y
    {"AM", "999999999", false},   // Y
    {"AM", "041458711", false},

    {"BA", "123456-63", true},   // R: 8 digits, modulus 10
    {"BA", "612345-57", true},   // R: 8 digits, modulus 11
    {"BA", "1000003-06", true},  // R: 9 digits, modulus 10
    {"BA", "1234567-48", true},  // R (SEFAZ-BA)
    {"BA", "1623456-51", true},  // R (SEFAZ-BA): 9 digits, modulus 11
    {"BA", "74219145", true},    // T
    {"BA", "778514741", true},   // T
    {"BA", "077.028.884", true}, // C #29
    {"BA", "063571830", true},   // C #44
    {"BA", "123457-63", false},  // D
    {"BA", "612375-57", false},  // D
    {"BA", "1000503-06", false}, // D
    {"BA", "12345636", false},   // T
    {"BA", "778514731", false},  // T

    {"CE", "06000001-5", true},  // R
    {"CE", "06.687526-9", true}, // G
    {"CE", "06.664935-8", true}, // G
    {"CE", "853511942", true},   // T
    {"CE", "060000014", false},  // Y
    {"CE", "853511943", false},  // T
    {"CE", "0853511942", false}, // T: ten digits

    {"DF", "07.300.001/001-09", true}, // R
    {"DF", "0716109443382", true},     // Y
    {"DF", "0754002000176", true},     // T
    {"DF", "07.401.321/001-03", true}, // G
    {"DF", "0759713000214", true},     // C #28
    {"DF", "0716109443381", false},    // Y
    {"DF", "063000100195", false},     // Y
    {"DF", "0108368143017", false},    // T: prefix 01

    {"ES", "99999999-0", true}, // R
    {"ES", "639191444", true},  // T
    {"ES", "30118832-7", true}, // R (brasil-interface notes)
    {"ES", "080000002", true},  // X
    {"ES", "999999991", false}, // Y
    {"ES", "639191445", false}, // T

    {"GO", "10.987.654-7", true}, // R
    {"GO", "10111110-1", true},   // D: remainder 1 inside 10103105..10119997
    {"GO", "11094402-0", true},   // D: the number published with either digit
    {"GO", "11094402-1", true},   // D
    {"GO", "10.115.360-0", true}, // I (Thiagocfn #3)
    {"GO", "20.024.521-0", true}, // I (js-brasil #73): the 20..29 prefixes
    {"GO", "200024825", true},    // C #286
    {"GO", "103010068", true},    // G
    {"GO", "109161794", false},   // T
    {"GO", "09.987.654-7", false}, // D
    {"GO", "10.987.654-6", false}, // D
    {"GO", "300000000", false},    // X: prefix 30

    {"MA", "12.000.038-5", true}, // R
    {"MA", "120000040", true},    // T
    {"MA", "120000130", true},    // T
    {"MA", "12.104.376-2", true}, // G
    {"MA", "120000387", false},   // Y
    {"MA", "120000007", false},   // T
    {"MA", "130000385", false},   // X: prefix 13

    {"MT", "0013000001-9", true}, // R
    {"MT", "13.304.204-9", true}, // G: written without the leading zeros
    {"MT", "13.383.946-0", true}, // G
    {"MT", "95192196672", false}, // Y
    {"MT", "12345678901", false}, // T

    {"MS", "28.040.538-3", true}, // R (brasil-interface notes)
    {"MS", "280000006", true},    // T
    {"MS", "280000090", true},    // T
    {"MS", "280000030", true},    // T
    {"MS", "280000008", false},   // Y
    {"MS", "280000031", false},   // T
    {"MS", "853511942", false},   // T: prefix other than 28

    {"MG", "062.307.904/0081", true},  // R
    {"MG", "4333908330177", true},     // T
    {"MG", "4333908330410", true},     // T
    {"MG", "8222310008332", true},     // I (inscricao_estadual package page)
    {"MG", "702985547.00-02", true},   // C #29
    {"MG", "4333908330176", false},    // T: second digit wrong
    {"MG", "4333908330167", false},    // T: first digit wrong
    {"MG", "8364357019828", false},    // I
    {"MG", "04333908330177", false},   // T: 14 digits

    {"PA", "15-999999-5", true},  // R
    {"PA", "15.222.013-5", true}, // G
    {"PA", "15.187.134-5", true}, // G
    {"PA", "75000002-3", true},   // X: the 75 numbering of 2024
    {"PA", "159999990", false},   // Y
    {"PA", "160000023", false},   // X: prefix 16

    {"PB", "06000001-5", true},   // R
    {"PB", "16.000.001-7", true}, // C
    {"PB", "16.030.321-4", true}, // C
    {"PB", "16.136.565-5", true}, // C
    {"PB", "06000401-5", false},  // D
    {"PB", "160000018", false},   // C

    {"PR", "123.45678-50", true}, // R
    {"PR", "90258216-93", true},  // C #29
    {"PR", "574.48445-60", true}, // I (docsbr.net tests)
    {"PR", "1234567857", false},  // Y
    {"PR", "12345678-51", false},

    {"PE", "0321418-40", true},         // R: current 9 digits
    {"PE", "18.1.001.0000004-9", true}, // R: old 14 digits
    {"PE", "0192310-24", true},         // G
    {"PE", "046.0814-37", true},        // G
    {"PE", "18119003256336", true},     // C #50
    {"PE", "032141830", false},         // Y
    {"PE", "18.1.001.0000004-8", false},

    {"PI", "01234567-9", true},   // R
    {"PI", "19.301.656-7", true}, // C, G
    {"PI", "19.000.252-2", true}, // G
    {"PI", "012345670", false},   // Y
    {"PI", "193016560", false},   // C

    {"RN", "20.040.040-1", true},   // R: 9 digits
    {"RN", "20.0.040.040-0", true}, // R: 10 digits
    {"RN", "20.300.936-3", true},   // I (public company numbers in tests)
    {"RN", "20.5.276.231-0", true}, // I (docsbr.net tests)
    {"RN", "20.041.040-1", false},  // D
    {"RN", "2000400403", false},    // C
    {"RN", "21.040.040-1", false},  // prefix 21

    {"RS", "224/3658792", true},  // R
    {"RS", "0500068836", true},   // C #30
    {"RS", "4680001479", true},   // C #115: town code past 467
    {"RS", "8002497099", true},   // C #297: MEI numbering
    {"RS", "223/3658792", false}, // D
    {"RS", "224/3658793", false}, // C

    {"RJ", "99.999.99-3", true}, // R
    {"RJ", "78.045.302", true},  // C
    {"RJ", "10022002", true},    // Y
    {"RJ", "99.999.99-4", false}, // D
    {"RJ", "78.045.304", false},  // C
    {"RJ", "123456789", false},   // nine digits

    {"RO", "101.62521-3", true},      // R: old 9 digits
    {"RO", "0000000062521-3", true},  // R: current 14 digits
    {"RO", "00000003836321", true},   // I (gammasoft #6): 11 - 0 loses its ten
    {"RO", "101.62521-4", false},
    {"RO", "0000000062521-4", false},

    {"RR", "24006628-1", true}, // R
    {"RR", "24001755-6", true}, // R
    {"RR", "24003429-0", true}, // R
    {"RR", "24006153-6", true}, // R, X
    {"RR", "240013406", false}, // Y
    {"RR", "250061536", false}, // X: prefix 25

    {"SC", "251.040.852", true}, // R
    {"SC", "255.573.391", true}, // D
    {"SC", "214562549", true},   // C
    {"SC", "241603331", true},   // C
    {"SC", "251.040.853", false}, // D
    {"SC", "251040858", false},   // C

    {"SP", "110.042.490.114", true},   // R: industry and trade
    {"SP", "P-01100424.3/002", true},  // R: rural producer
    {"SP", "652896367166", true},      // I (sintegraIEValidator page)
    {"SP", "110042490115", false},     // Y: second digit wrong
    {"SP", "110042490104", false},     // C: first digit wrong
    {"SP", "P011004248003", false},    // Y
    {"SP", "U172030964897", false},    // Y: letter other than P

    {"SE", "27123456-3", true},   // R
    {"SE", "44.250.767-4", true}, // C
    {"SE", "67.893.465-7", true}, // C
    {"SE", "271234566", false},   // Y
    {"SE", "27143456-3", false},  // D

    {"TO", "29.01.022783-6", true}, // R: old 11 digits, kind 01
    {"TO", "32034106890", true},    // C #125: kind 03
    {"TO", "29.040.636-6", true},   // C: current 9 digits
    {"TO", "29.385.524-2", true},   // C
    {"TO", "29010227833", false},   // Y
    {"TO", "06087879999", false},   // Y: kind 08 does not exist
    {"TO", "290406360", false},     // C
};

// Independent weighted modulus 11 (11 - remainder, 0 for remainders 0 and 1),
// used only to build numbers no source lists.
int Digito11(const QString &base, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (const int p : pesos)
        soma += base.at(i++).digitValue() * p;
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

class tst_UInscricaoEstadual : public QObject {
    Q_OBJECT

private slots:
    void publicados_data();
    void publicados();
    void todosOsEstados();
    void construidos_data();
    void construidos();
    void isento_data();
    void isento();
    void pontuacao_data();
    void pontuacao();
    void estadoDesconhecido_data();
    void estadoDesconhecido();
    void semMensagens();
};

void tst_UInscricaoEstadual::publicados_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::addColumn<int>("esperado");
    for (const TExemplo &e : Exemplos)
        QTest::addRow("%s %s", e.UF, e.IE) << QString::fromLatin1(e.UF) << QString::fromLatin1(e.IE)
                                             << (e.Valida ? IEAceita : IEInvalida);
}

void tst_UInscricaoEstadual::publicados()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QFETCH(int, esperado);
    QCOMPARE(ConsisteInscricaoEstadualDll(ie, uf), esperado);
    QCOMPARE(VerificaInscricaoEstadual(RemoveCaracteres(ie, u"-./"_s), uf),
             esperado == IEAceita ? TResultadoIE::Valida : TResultadoIE::Invalida);
}

// Every state is known to the check and has enough published cases above.
void tst_UInscricaoEstadual::todosOsEstados()
{
    QStringList conhecidos = UFsInscricaoEstadual();
    QStringList esperados = Estados;
    conhecidos.sort();
    esperados.sort();
    QCOMPARE(conhecidos, esperados);
    for (const QString &uf : Estados) {
        int validos = 0, invalidos = 0;
        for (const TExemplo &e : Exemplos)
            if (uf == QLatin1StringView(e.UF))
                (e.Valida ? validos : invalidos)++;
        QVERIFY2(validos >= 3 && invalidos >= 2, qPrintable(uf));
    }
}

// Cases the published routines describe but no source lists a number for.
void tst_UInscricaoEstadual::construidos_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::addColumn<int>("esperado");

    // DF, "08" numbering of 2020
    QString df = u"08123456789"_s;
    df += QString::number(Digito11(df, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    df += QString::number(Digito11(df, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    QTest::newRow("DF 08") << u"DF"_s << df << IEAceita;
    QString dfErrado = df;
    dfErrado[12] = QChar(u'0' + (dfErrado.at(12).digitValue() + 1) % 10);
    QTest::newRow("DF 08 wrong digit") << u"DF"_s << dfErrado << IEInvalida;

    // GO: remainder 1 inside the old range, digit 0 as the current routine gives
    QTest::newRow("GO range digit 0") << u"GO"_s << u"101111100"_s << IEAceita;
    QTest::newRow("GO range digit 2") << u"GO"_s << u"101111102"_s << IEInvalida;
    // outside the range remainder 1 gives only 0 (10000010: sum 12, remainder 1)
    QTest::newRow("GO outside range 0") << u"GO"_s << u"100000100"_s << IEAceita;
    QTest::newRow("GO outside range 1") << u"GO"_s << u"100000101"_s << IEInvalida;

    // AP: when 11 - remainder is 11 the digit is d of the range
    // (03017007: weighted sum 79, plus p 9 = 88, remainder 0)
    QTest::newRow("AP second range d") << u"AP"_s << u"030170071"_s << IEAceita;
    QTest::newRow("AP second range 0") << u"AP"_s << u"030170070"_s << IEInvalida;
    // (03000002: weighted sum 28, plus p 5 = 33, remainder 0; d is 0)
    QTest::newRow("AP first range d") << u"AP"_s << u"030000020"_s << IEAceita;
    QTest::newRow("AP first range 1") << u"AP"_s << u"030000021"_s << IEInvalida;

    // AM: a sum below 11 gives 11 - sum, so a zero sum fits no digit
    QTest::newRow("AM zero sum") << u"AM"_s << u"000000000"_s << IEInvalida;

    // TO: the old number without its kind code is the current one
    QTest::newRow("TO 11 to 9") << u"TO"_s << u"290227836"_s << IEAceita;

    // MT with ten and eleven digits is the same number
    QTest::newRow("MT 10") << u"MT"_s << u"013000001-9"_s << IEAceita;
    QTest::newRow("MT 8 digits") << u"MT"_s << u"30000019"_s << IEInvalida;
}

void tst_UInscricaoEstadual::construidos()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QFETCH(int, esperado);
    QCOMPARE(ConsisteInscricaoEstadualDll(ie, uf), esperado);
}

void tst_UInscricaoEstadual::isento_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::addColumn<int>("esperado");
    QTest::newRow("upper") << u"SP"_s << u"ISENTO"_s << IEAceita;
    QTest::newRow("lower") << u"MG"_s << u"isento"_s << IEAceita;
    QTest::newRow("mixed") << u"RS"_s << u"IsEnTo"_s << IEAceita;
    QTest::newRow("with punctuation") << u"BA"_s << u"ISEN.TO"_s << IEAceita;
    QTest::newRow("every state") << u"TO"_s << u"Isento"_s << IEAceita;
    QTest::newRow("other word") << u"SP"_s << u"ISENTA"_s << IEInvalida;
    QTest::newRow("cut") << u"SP"_s << u"ISENT"_s << IEInvalida;
    QTest::newRow("with blank") << u"SP"_s << u"ISENTO "_s << IEInvalida;
    QTest::newRow("empty") << u"SP"_s << QString() << IEInvalida;
}

void tst_UInscricaoEstadual::isento()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QFETCH(int, esperado);
    QCOMPARE(ConsisteInscricaoEstadualDll(ie, uf), esperado);
}

// Only "-", "." and "/" are taken out before the check.
void tst_UInscricaoEstadual::pontuacao_data()
{
    QTest::addColumn<QString>("ie");
    QTest::addColumn<QString>("limpa");
    QTest::addColumn<int>("esperado");
    QTest::newRow("sample of the routine") << u"12.345-6/78"_s << u"12345678"_s << IEInvalida;
    QTest::newRow("anywhere") << u"1-1/0.04/2-49.0114"_s << u"110042490114"_s << IEAceita;
    QTest::newRow("doubled") << u"110..042--490//114"_s << u"110042490114"_s << IEAceita;
    QTest::newRow("blank stays") << u"110 042 490 114"_s << u"110 042 490 114"_s << IEInvalida;
    QTest::newRow("comma stays") << u"110,042,490,114"_s << u"110,042,490,114"_s << IEInvalida;
    QTest::newRow("lower p") << u"p-01100424.3/002"_s << u"p011004243002"_s << IEAceita;
}

void tst_UInscricaoEstadual::pontuacao()
{
    QFETCH(QString, ie);
    QFETCH(QString, limpa);
    QFETCH(int, esperado);
    QCOMPARE(ConsisteInscricaoEstadualDll(ie, u"SP"_s), esperado);
    QCOMPARE(ConsisteInscricaoEstadual(limpa, u"SP"_s), esperado);
}

void tst_UInscricaoEstadual::estadoDesconhecido_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::newRow("exterior") << u"EX"_s << u"110.042.490.114"_s;
    QTest::newRow("unknown") << u"XX"_s << u"110042490114"_s;
    QTest::newRow("empty") << QString() << u"110042490114"_s;
    QTest::newRow("three letters") << u"SPX"_s << u"110042490114"_s;
    QTest::newRow("isento") << u"EX"_s << u"ISENTO"_s;
    QTest::newRow("empty number") << u"ZZ"_s << QString();
}

// A state the check does not know is never reported as accepted.
void tst_UInscricaoEstadual::estadoDesconhecido()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QCOMPARE(VerificaInscricaoEstadual(ie, uf), TResultadoIE::NaoVerificada);
    QCOMPARE(ConsisteInscricaoEstadualDll(ie, uf), IENaoVerificada);
    QVERIFY(IENaoVerificada != IEAceita && IENaoVerificada != IEInvalida);
}

// Nothing is loaded, so no box about a missing library ever shows; the state
// code is taken in any case.
void tst_UInscricaoEstadual::semMensagens()
{
    QStringList vistas;
    DefineRoteiroMensagens([&](TTipoMensagem, const QString &texto) {
        vistas << texto;
        return true;
    });
    QCOMPARE(ConsisteInscricaoEstadualDll(u"110.042.490.114"_s, u"sp"_s), IEAceita);
    QCOMPARE(ConsisteInscricaoEstadualDll(u"110.042.490.115"_s, u" SP "_s), IEInvalida);
    QCOMPARE(ConsisteInscricaoEstadualDll(u"110.042.490.114"_s, u"XX"_s), IENaoVerificada);
    DefineRoteiroMensagens(nullptr);
    QCOMPARE(vistas, QStringList());
}

QTEST_MAIN(tst_UInscricaoEstadual)
#include "tst_UInscricaoEstadual.moc"
