#pragma once
// The state registration typed before the city, as the client and firm
// forms ask them: the cases and what the clerk must get.

#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QTest>

// A city of São Paulo for the typed code 800.
inline void CidadeParaInscricao()
{
    Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado) VALUES (800, 'Campinas', 'SP') "
                           "ON CONFLICT DO NOTHING"));
}

inline void CasosInscricaoAntesDaCidade()
{
    QTest::addColumn<QString>("ie");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("gravada");  // empty: OK refused
    QTest::newRow("válida") << "110042490114" << QStringList() << "110042490114";
    QTest::newRow("inválida") << "123"
                              << QStringList{QStringLiteral("Inscrição inválida para o Estado de SP !"),
                                             QStringLiteral("Inscrição inválida para o Estado de SP !")}
                              << "";
}

// Nothing said before the city was given; the warning once the city gave
// the state and again at OK (Cancela's own question after a refused OK is
// no part of it); a refused OK leaves the clerk in the registration.
inline void ConfereInscricaoAntesDaCidade(const QStringList &antesDaCidade, const QStringList &todas,
                                          const QString &foco, bool gravou)
{
    QFETCH(QStringList, mensagens);
    QFETCH(QString, gravada);
    QVERIFY2(antesDaCidade.isEmpty(), qPrintable(antesDaCidade.join(u'|')));
    QCOMPARE(todas.mid(0, mensagens.size()), mensagens);
    QCOMPARE(gravou, !gravada.isEmpty());
    if (gravada.isEmpty())
        QCOMPARE(foco, QStringLiteral("CdIe"));
}
