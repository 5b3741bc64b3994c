#include "data/Moeda.h"

#include <QTest>

class TestMoeda : public QObject {
    Q_OBJECT
private slots:
    void arredonda_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("meio positivo sobe") << "2.345" << 2 << "2.35";
        QTest::newRow("meio par sobe tambem") << "2.335" << 2 << "2.34";
        QTest::newRow("meio negativo vai a zero") << "-2.345" << 2 << "-2.34";
        QTest::newRow("inteiro meio") << "2.5" << 0 << "3";
        QTest::newRow("inteiro meio negativo") << "-2.5" << 0 << "-2";
        QTest::newRow("abaixo do meio") << "2.3449" << 2 << "2.34";
        QTest::newRow("negativo acima do meio") << "-2.3451" << 2 << "-2.35";
        QTest::newRow("quatro casas intacto") << "1.2345" << 4 << "1.2345";
        QTest::newRow("mais casas que a escala") << "1.2345" << 6 << "1.2345";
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
        QTest::newRow("virgula decimal") << "1234,5" << true << "1234.5";
        QTest::newRow("milhar pt-BR") << "1.234.567,89" << true << "1234567.89";
        QTest::newRow("milhar en") << "1,234,567.89" << true << "1234567.89";
        QTest::newRow("negativo e espacos") << " -0,0001 " << true << "-0.0001";
        QTest::newRow("quinta casa arredonda") << "0.00005" << true << "0.0001";
        QTest::newRow("numeric do servidor") << "99999999999999.9999" << true << "99999999999999.9999";
        QTest::newRow("letra") << "12a" << false << "";
        QTest::newRow("vazio") << "" << false << "";
        QTest::newRow("estouro") << "99999999999999999999" << false << "";
    }
    void texto()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, valido);
        QFETCH(QString, esperado);
        const auto m = Moeda::DeTexto(entrada);
        QCOMPARE(m.has_value(), valido);
        if (valido)
            QCOMPARE(m->ParaTexto(), esperado);
    }

    void aritmeticaExata()
    {
        // 0.1 + 0.2 is exactly 0.3 here, unlike double.
        QCOMPARE((*Moeda::DeTexto("0.1") + *Moeda::DeTexto("0.2")).ParaTexto(), QString("0.3"));
        // Products round half away from zero at the fourth place.
        QCOMPARE((*Moeda::DeTexto("1.0001") * *Moeda::DeTexto("0.5")).ParaTexto(), QString("0.5001"));
        QCOMPARE((*Moeda::DeTexto("-1.0001") * *Moeda::DeTexto("0.5")).ParaTexto(), QString("-0.5001"));
        QCOMPARE((Moeda(10) / Moeda(3)).ParaTexto(), QString("3.3333"));
        QCOMPARE((Moeda(20) / Moeda(3)).ParaTexto(), QString("6.6667"));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Moeda(1) / Moeda(0));
        // Large amounts multiply without overflowing the intermediate.
        QCOMPARE((*Moeda::DeTexto("900000000000.5") * Moeda(2)).ParaTexto(), QString("1800000000001"));
        QCOMPARE(Moeda::DeDouble(2.345).ParaTexto(), QString("2.345"));
        QCOMPARE(Moeda(-7).ParaTexto(2), QString("-7.00"));
        QCOMPARE((*Moeda::DeTexto("0.005")).ParaTexto(2), QString("0.01"));
    }
};

QTEST_GUILESS_MAIN(TestMoeda)
#include "tst_Moeda.moc"
