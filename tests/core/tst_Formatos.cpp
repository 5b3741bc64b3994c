/*
 * Checks the text that number and date masks produce, with dots between thousands and a comma
 * before the decimals. A slot ending in _data fills a table of mask, value and expected text, and
 * Qt Test runs the slot of the same name once per row. The table of doubles also feeds the amount
 * test, so both number paths answer to one set of expectations. Amounts near the limits of Moeda
 * have a table of their own, with the values written as text. Dates are checked by table too, then
 * with masks and values in turn, to see that one call leaves no trace in the next.
 */
#include "core/Formatos.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Formatos : public QObject {
    Q_OBJECT

private slots:
    void numero_data();
    void numero();
    // Shares the table of numero, so a row added there must also hold a value that Moeda can
    // represent; the present ones have at most three decimals.
    void moedaComoReal_data() { numero_data(); }
    void moedaComoReal();
    void numeroMoeda_data();
    void numeroMoeda();
    void dataHora_data();
    void dataHora();
    void dataSemHora();
};

void tst_Formatos::numero_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("milhares e centavos") << u"#,##0.00"_s << 1234567.891 << u"1.234.567,89"_s;
    // Halves round away from zero and the sign stays, since the result isn't zero. In the next row
    // -0.001 rounds to 0,00 and loses its minus.
    QTest::newRow("meio centavo negativo") << u"#,##0.00"_s << -0.005 << u"-0,01"_s;
    QTest::newRow("arredonda a zero sem sinal") << u"#,##0.00"_s << -0.001 << u"0,00"_s;
    QTest::newRow("zero") << u"#,##0.00"_s << 0.0 << u"0,00"_s;
    QTest::newRow("quatro casas") << u"#,##0.0000"_s << 1.5 << u"1,5000"_s;
    QTest::newRow("porcentagem é literal") << u"0.00%"_s << 12.5 << u"12,50%"_s;
    QTest::newRow("arredonda para o milhar") << u"#,##0"_s << 999.5 << u"1.000"_s;
    QTest::newRow("metade negativa longe do zero") << u"0"_s << -3.5 << u"-4"_s;
    // As a binary double 1.005 lies slightly below the half, so rounding the raw value would give
    // 1,00. The expected 1,01 needs rounding on the decimal digits; 2.675 is the same case.
    QTest::newRow("1,005 digitado") << u"0.00"_s << 1.005 << u"1,01"_s;
    QTest::newRow("2,675 digitado") << u"0.00"_s << 2.675 << u"2,68"_s;
    // The carry runs through every digit and adds an integer place. There is no dot in 1000,00
    // because this mask has no comma.
    QTest::newRow("vai um até os inteiros") << u"0.00"_s << 999.995 << u"1000,00"_s;
    QTest::newRow("trilhão") << u"#,##0"_s << 1e12 << u"1.000.000.000.000"_s;
    QTest::newRow("sem milhar") << u"#,##0"_s << 123.0 << u"123"_s;
    QTest::newRow("casas opcionais inteiro") << u"0.##"_s << 1.0 << u"1"_s;
    QTest::newRow("casas opcionais uma") << u"0.##"_s << 1.5 << u"1,5"_s;
    QTest::newRow("casas mistas") << u"0.0#"_s << 1.0 << u"1,0"_s;
    // With optional places alone, zero leaves no digit and no decimal separator either; 0.5 in the
    // next row keeps its separator but gets no leading zero.
    QTest::newRow("tudo opcional de zero") << u"#.##"_s << 0.0 << u""_s;
    QTest::newRow("tudo opcional de meio") << u"#.##"_s << 0.5 << u",5"_s;
    QTest::newRow("zeros à esquerda") << u"000"_s << 7.0 << u"007"_s;
    // Integer digits are written even when the mask has no place for them.
    QTest::newRow("sem lugar para os inteiros") << u".00"_s << 12.5 << u"12,50"_s;
    // Digits fill the places from the right, around the literal: 34 goes after the dash and 12
    // before it. Digits left over go in front of the first place, so 123456 gives 1234-56.
    QTest::newRow("literal no meio") << u"00-00"_s << 1234.0 << u"12-34"_s;
    QTest::newRow("dígitos a mais no primeiro") << u"00-00"_s << 123456.0 << u"1234-56"_s;
    QTest::newRow("aspas duplas") << u"\"R$ \"#,##0.00"_s << 1234.5 << u"R$ 1.234,50"_s;
    // The minus goes before the whole text, leading literal included.
    QTest::newRow("aspas duplas negativo") << u"\"R$ \"#,##0.00"_s << -1234.5 << u"-R$ 1.234,50"_s;
    QTest::newRow("aspas simples") << u"#,##0.00 'kg;#'"_s << 12.0 << u"12,00 kg;#"_s;
    // The second section formats the magnitude and supplies its own sign marks, here the
    // parentheses, so no minus is added.
    QTest::newRow("seção negativa") << u"#,##0.00;(#,##0.00)"_s << -1234.5 << u"(1.234,50)"_s;
    QTest::newRow("seção negativa com positivo") << u"#,##0.00;(#,##0.00)"_s << 1234.5 << u"1.234,50"_s;
    QTest::newRow("duas seções e zero") << u"#,##0.00;(#,##0.00)"_s << 0.0 << u"0,00"_s;
    QTest::newRow("seção zero") << u"#,##0.00;(#,##0.00);\"zero\""_s << 0.0 << u"zero"_s;
    // The section is settled after rounding: -0.001 becomes zero at two places and so takes the
    // third section.
    QTest::newRow("seção zero por arredondamento") << u"#,##0.00;(#,##0.00);\"zero\""_s << -0.001 << u"zero"_s;
    // An empty negative section falls back to the first one, and the minus comes back with it. An
    // empty zero section, in the next row, falls back as well.
    QTest::newRow("seção negativa vazia") << u"#,##0.00;;\"zero\""_s << -5.0 << u"-5,00"_s;
    QTest::newRow("seção zero vazia") << u"0.0;(0.0);"_s << 0.0 << u"0,0"_s;
    QTest::newRow("ponto e vírgula entre aspas") << u"0' ; '0"_s << 12.0 << u"1 ; 2"_s;
    QTest::newRow("máscara vazia") << u""_s << 1234.5 << u"1234,5"_s;
    // The value is zero in the negative section, which has no decimals, so the first section takes
    // over. Its four places do show the value, yet without a minus.
    QTest::newRow("zero na negativa volta à primeira com mais casas") << u"0.0000;(0)"_s << -0.001 << u"0,0010"_s;
    QTest::newRow("literais antes e depois") << u"\"US$ \"#,##0.00\" líq.\""_s << -1234.5 << u"-US$ 1.234,50 líq."_s;
    QTest::newRow("zeros à esquerda com milhar") << u"000,000"_s << 1234.0 << u"001.234"_s;
    QTest::newRow("casas opcionais de centavo") << u"#,##0.##"_s << 1234.1 << u"1.234,1"_s;
}

void tst_Formatos::numero()
{
    QFETCH(QString, mascara);
    QFETCH(double, valor);
    QFETCH(QString, esperado);
    QCOMPARE(FormataNumero(mascara, valor), esperado);
}

// An amount is written from its own digits, a real number through its
// decimal text: the same value gives the same text by both ways.
void tst_Formatos::moedaComoReal()
{
    QFETCH(QString, mascara);
    QFETCH(double, valor);
    QFETCH(QString, esperado);
    QCOMPARE(FormataNumero(mascara, Moeda::DeDouble(valor)), esperado);
    QCOMPARE(TFormatoNumero(mascara)(Moeda::DeDouble(valor)), esperado);
    // The table has no expected text for the opposite sign, so the two paths are compared with
    // each other.
    QCOMPARE(FormataNumero(mascara, -Moeda::DeDouble(valor)), FormataNumero(mascara, -valor));
}

void tst_Formatos::numeroMoeda_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("milhares e centavos") << u"#,##0.00"_s << u"1234567.891"_s << u"1.234.567,89"_s;
    QTest::newRow("meio centavo negativo") << u"#,##0.00"_s << u"-0.005"_s << u"-0,01"_s;
    QTest::newRow("meio centavo") << u"#,##0.00"_s << u"2.345"_s << u"2,35"_s;
    QTest::newRow("quatro casas") << u"0.0000"_s << u"1.5"_s << u"1,5000"_s;
    QTest::newRow("mais casas que a moeda") << u"0.000000"_s << u"1.5"_s << u"1,500000"_s;
    QTest::newRow("arredonda para o milhar negativo") << u"#,##0"_s << u"-999.5"_s << u"-1.000"_s;
    // Nineteen digits are more than a double can carry, which is why this table gives its values
    // as text. Here .5807 rounds to ,58 with the integer digits untouched.
    QTest::newRow("maior valor, exato") << u"#,##0.00"_s << u"922337203685477.5807"_s << u"922.337.203.685.477,58"_s;
    QTest::newRow("menor valor, exato") << u"#,##0.0000"_s << u"-922337203685477.5807"_s
                                        << u"-922.337.203.685.477,5807"_s;
    // 0.004 rounds to zero at two places, so the literal dash of the third section is the whole
    // result.
    QTest::newRow("seção zero") << u"0.00;-0.00;\"-\""_s << u"0.004"_s << u"-"_s;
    QTest::newRow("máscara vazia") << u""_s << u"-12.50"_s << u"-12,5"_s;
}

void tst_Formatos::numeroMoeda()
{
    QFETCH(QString, mascara);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    const auto m = Moeda::DeTexto(valor);
    QVERIFY(m.has_value());
    QCOMPARE(FormataNumero(mascara, *m), esperado);
    // A mask read once formats the same, also after other masks were used
    // and the same one again (its texts are kept from call to call).
    const TFormatoNumero formato(mascara);
    QCOMPARE(formato(*m), esperado);
    QCOMPARE(FormataNumero(u"0.0"_s, Moeda(7)), u"7,0"_s);
    QCOMPARE(formato(*m), esperado);
    QCOMPARE(formato(-*m), FormataNumero(mascara, -*m));
}

void tst_Formatos::dataHora_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QDateTime>("valor");
    QTest::addColumn<QString>("esperado");

    // Day, month, hour, minute, second and millisecond all have one digit, so a missing leading
    // zero shows in the text.
    const QDateTime sabado(QDate(2026, 3, 7), QTime(9, 5, 3, 7));
    const QDateTime meiaNoite(QDate(2026, 3, 7), QTime(0, 0));
    const QDateTime tarde(QDate(2009, 11, 22), QTime(17, 45, 0));

    QTest::newRow("data") << u"dd/mm/yyyy"_s << sabado << u"07/03/2026"_s;
    // The same letters mm mean month after dd and minutes after hh.
    QTest::newRow("minutos após hora") << u"dd/mm/yy hh:mm"_s << sabado << u"07/03/26 09:05"_s;
    QTest::newRow("curtos") << u"d/m/yy h:n"_s << sabado << u"7/3/26 9:5"_s;
    QTest::newRow("segundos e milésimos") << u"hh:nn:ss.zzz"_s << sabado << u"09:05:03.007"_s;
    QTest::newRow("minutos com h curto") << u"h:mm"_s << sabado << u"9:05"_s;
    // A quoted literal between hour and mm doesn't end the hour context, while the unquoted letter
    // in "hh a mm" further down does: there mm gives the month, 03.
    QTest::newRow("minutos após literal") << u"hh 'h' mm"_s << sabado << u"09 h 05"_s;
    QTest::newRow("mês após dia") << u"hh:mm dd/mm"_s << tarde << u"17:45 22/11"_s;
    QTest::newRow("maiúsculas") << u"DD/MM/YYYY HH:MM"_s << sabado << u"07/03/2026 09:05"_s;
    QTest::newRow("compacta") << u"yyyymmdd"_s << sabado << u"20260307"_s;
    QTest::newRow("nomes") << u"ddd, dd mmm"_s << sabado << u"sáb, 07 mar"_s;
    QTest::newRow("nomes longos") << u"dddd, d 'de' mmmm 'de' yyyy"_s << sabado << u"sábado, 7 de março de 2026"_s;
    QTest::newRow("data curta") << u"ddddd"_s << sabado << u"07/03/2026"_s;
    QTest::newRow("data longa") << u"dddddd"_s << tarde << u"domingo, 22 de novembro de 2009"_s;
    QTest::newRow("c com hora") << u"c"_s << sabado << u"07/03/2026 09:05:03"_s;
    // At midnight the mask c leaves the time out. A mask that names the time writes it, as
    // dataSemHora expects with 00:00.
    QTest::newRow("c à meia-noite") << u"c"_s << meiaNoite << u"07/03/2026"_s;
    QTest::newRow("t e tt") << u"t|tt"_s << tarde << u"17:45|17:45:00"_s;
    QTest::newRow("máscara vazia") << u""_s << sabado << u"07/03/2026 09:05:03"_s;
    QTest::newRow("data nula") << u"dd/mm/yyyy"_s << QDateTime() << u""_s;
    QTest::newRow("letra comum entre hora e mês") << u"hh a mm"_s << sabado << u"09 a 03"_s;
    QTest::newRow("ano de três dígitos") << u"d/m/yyyy hh:nn:ss"_s << QDateTime(QDate(999, 1, 5), QTime(23, 0, 9))
                                         << u"5/1/0999 23:00:09"_s;
    // More than two letters in a time part count as two.
    QTest::newRow("horas longas") << u"hhh:nnn"_s << tarde << u"17:45"_s;
}

void tst_Formatos::dataHora()
{
    QFETCH(QString, mascara);
    QFETCH(QDateTime, valor);
    QFETCH(QString, esperado);
    QCOMPARE(FormataDataHora(mascara, valor), esperado);
}

void tst_Formatos::dataSemHora()
{
    // The same day and the next, in two masks in turn, as a report's
    // columns ask for them line after line.
    const QDate dia(2026, 12, 31);
    // In the second turn the first day is asked for again after the next day and the other mask,
    // so a text kept from an earlier call would show up as a wrong date.
    for (int vez = 0; vez < 2; ++vez) {
        QCOMPARE(FormataDataHora(u"dd/mm/yy"_s, dia), u"31/12/26"_s);
        QCOMPARE(FormataDataHora(u"dd/mm/yy"_s, dia), u"31/12/26"_s);
        QCOMPARE(FormataDataHora(u"dd/mm/yy"_s, dia.addDays(1)), u"01/01/27"_s);
        QCOMPARE(FormataDataHora(u"yyyy-mm-dd hh:nn"_s, QDateTime(dia, QTime(8, 30))), u"2026-12-31 08:30"_s);
        // Only the minute differs from the call before, so the time has to count as part of the
        // value, not just the day.
        QCOMPARE(FormataDataHora(u"yyyy-mm-dd hh:nn"_s, QDateTime(dia, QTime(8, 31))), u"2026-12-31 08:31"_s);
    }
    QCOMPARE(FormataDataHora(u"dd/mm/yyyy hh:nn"_s, QDate(2024, 2, 29)), u"29/02/2024 00:00"_s);
    QCOMPARE(FormataDataHora(u"dd/mm/yyyy"_s, QDate()), u""_s);
}

// Formatting needs no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_Formatos)
#include "tst_Formatos.moc"
