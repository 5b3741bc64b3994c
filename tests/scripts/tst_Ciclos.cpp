// scripts/ciclos on small source trees: which includes make a circle between
// units (a .h/.cpp pair being one unit), how a quoted include is resolved,
// and the exit status a caller relies on.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Arvore = QList<QPair<QString, QString>>;  // path under src/, text

// Status stays -1 unless the script ends normally, so a crash can't be mistaken for exit status 0
// or 1. Texto holds standard output followed by standard error.
struct Saida {
    int Status = -1;
    QString Texto;
};

// Writes the tree to disk, runs the script on it and waits. Every call gets a fresh directory, so
// rows can't see each other's files. Setup failures end the whole test program through qFatal,
// since a helper that returns a value can't use the QVERIFY macros.
Saida Roda(const Arvore &arquivos, const QStringList &opcoes = {})
{
    // Removes the tree when it goes out of scope, so the script has to finish before this function
    // returns.
    QTemporaryDir dir;
    const QString raiz = QDir(dir.path()).filePath(QStringLiteral("src"));
    for (const auto &[caminho, texto] : arquivos) {
        const QString completo = QDir(raiz).filePath(caminho);
        // QFile creates a missing file but not its folders.
        QDir().mkpath(QFileInfo(completo).path());
        // Closed at the end of each pass, which flushes the text before the script reads it. An
        // empty text still leaves a file that an include can resolve to.
        QFile f(completo);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(completo));
        f.write(texto.toUtf8());
    }
    QProcess p;
    p.start(QStringLiteral("python3"),
            QStringList{QStringLiteral(KORVANE_DIR_TESTES "/../scripts/ciclos")} + opcoes + QStringList{raiz});
    // Also returns false when python3 can't be started, so the message below covers that case as
    // well as the 30-second limit.
    if (!p.waitForFinished(30000))
        qFatal("scripts/ciclos did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

QString Inclui(const QString &h) { return QStringLiteral("#include \"%1\"\n").arg(h); }
} // namespace

class TstCiclos : public QObject {
    Q_OBJECT
private slots:
    void circulos_data()
    {
        // The column names must match the QFETCH variables in circulos(), because they are looked
        // up by string at run time.
        QTest::addColumn<Arvore>("arvore");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("unidades");  // units the report names

        // No header includes anything here: the circle x/A -> x/B -> x/A appears only once each
        // .cpp is merged with its own header.
        QTest::newRow("each .cpp includes the other's header")
            << Arvore{{"x/A.h", ""}, {"x/A.cpp", Inclui("A.h") + Inclui("B.h")},
                      {"x/B.h", ""}, {"x/B.cpp", Inclui("B.h") + Inclui("A.h")}}
            << 1 << QStringList{"x/A", "x/B"};
        QTest::newRow("a unit's .cpp and .h are one unit, not a circle")
            << Arvore{{"x/A.h", Inclui("B.h")}, {"x/A.cpp", Inclui("A.h")}, {"x/B.h", ""}, {"x/B.cpp", Inclui("B.h")}}
            << 0 << QStringList{};
        QTest::newRow("a chain without a way back")
            << Arvore{{"x/A.cpp", Inclui("B.h")}, {"x/B.h", Inclui("C.h")}, {"x/C.h", ""}}
            << 0 << QStringList{};
        // The edges come from both kinds of file: A.cpp gives A -> B, B.cpp gives B -> C, and C.h
        // gives C -> A.
        QTest::newRow("three units round")
            << Arvore{{"x/A.cpp", Inclui("B.h")}, {"x/B.h", ""}, {"x/B.cpp", Inclui("C.h")},
                      {"x/C.h", Inclui("A.h")}, {"x/A.h", ""}}
            << 1 << QStringList{"x/A", "x/B", "x/C"};
        QTest::newRow("folder/name resolved under src/core")
            << Arvore{{"core/data/D.h", ""}, {"core/data/D.cpp", Inclui("session/S.h")},
                      {"core/session/S.cpp", Inclui("data/D.h")}, {"core/session/S.h", ""}}
            << 1 << QStringList{"core/data/D", "core/session/S"};
        QTest::newRow("folder/name resolved under src")
            << Arvore{{"finance/F.cpp", Inclui("orders/P.h")}, {"finance/F.h", ""},
                      {"orders/P.cpp", Inclui("finance/F.h")}, {"orders/P.h", ""}}
            << 1 << QStringList{"finance/F", "orders/P"};
        // The only B.h is in y/, so the include in x/A.cpp gives no edge and just y/B -> x/A
        // remains. Matching by bare file name would wrongly close a circle.
        QTest::newRow("a plain name only from the including folder")
            << Arvore{{"x/A.cpp", Inclui("B.h")}, {"x/A.h", ""},
                      {"y/B.cpp", Inclui("x/A.h")}, {"y/B.h", ""}}
            << 0 << QStringList{};
        // Both x/B.h and core/B.h exist. Choosing the core one would give x/A -> core/B and no way
        // back, so status 1 proves that x/B.h was taken.
        QTest::newRow("the including folder before src/core")
            << Arvore{{"x/A.cpp", Inclui("B.h")}, {"x/A.h", ""}, {"x/B.h", Inclui("x/A.h")},
                      {"core/B.h", ""}}
            << 1 << QStringList{"x/A", "x/B"};
        QTest::newRow("system and unknown headers left out")
            << Arvore{{"x/A.cpp", "#include <QString>\n" + Inclui("QtWidgets.h") + Inclui("A.h")}, {"x/A.h", ""}}
            << 0 << QStringList{};
    }

    void circulos()
    {
        QFETCH(Arvore, arvore);
        QFETCH(int, status);
        QFETCH(QStringList, unidades);
        const Saida s = Roda(arvore);
        QCOMPARE(s.Status, status);
        // The two blanks and the line end pin a whole line of the unit list, so an edge line such
        // as "x/A.cpp -> B.h" can't satisfy the check.
        for (const QString &u : unidades)
            QVERIFY2(s.Texto.contains(QStringLiteral("  ") + u + QLatin1Char('\n')), qPrintable(s.Texto));
        QCOMPARE(s.Texto.contains(QStringLiteral("circle 1:")), status != 0);
        if (status == 0)
            QVERIFY2(s.Texto.contains(QStringLiteral("no call circle")), qPrintable(s.Texto));
    }

    // Two separate circles are reported apart, each with the edges that close it.
    void doisCirculos()
    {
        // The folders share no include, so the two pairs must not be merged into one circle of
        // four units.
        const Saida s = Roda({{"a/A.cpp", Inclui("B.h")}, {"a/B.cpp", Inclui("A.h")}, {"a/A.h", ""}, {"a/B.h", ""},
                              {"b/C.cpp", Inclui("D.h")}, {"b/D.cpp", Inclui("C.h")}, {"b/C.h", ""}, {"b/D.h", ""}});
        QCOMPARE(s.Status, 1);
        QVERIFY2(s.Texto.contains(QStringLiteral("circle 1: 2 units")), qPrintable(s.Texto));
        QVERIFY2(s.Texto.contains(QStringLiteral("circle 2: 2 units")), qPrintable(s.Texto));
        QVERIFY2(s.Texto.contains(QStringLiteral("a/A.cpp -> B.h")), qPrintable(s.Texto));
        QVERIFY2(s.Texto.contains(QStringLiteral("a/B.cpp -> A.h")), qPrintable(s.Texto));
        QVERIFY2(s.Texto.contains(QStringLiteral("2 call circle(s)")), qPrintable(s.Texto));
    }

    // A circle named exactly after --permitido is printed and does not count;
    // one unit more or less, or an entry that names no circle, counts again.
    void permitidos_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("texto");

        QTest::newRow("no list")
            << QStringList{} << 1 << QStringLiteral("1 call circle(s)");
        QTest::newRow("the circle named exactly")
            << QStringList{QStringLiteral("--permitido"), QStringLiteral("a/A,a/B")} << 0
            << QStringLiteral("circle 1: 2 units (permitted)");
        QTest::newRow("named in another order, with blanks")
            << QStringList{QStringLiteral("--permitido"), QStringLiteral("a/B, a/A")} << 0
            << QStringLiteral("but the permitted ones");
        QTest::newRow("one unit of the circle only")
            << QStringList{QStringLiteral("--permitido"), QStringLiteral("a/A")} << 1
            << QStringLiteral("permitted circle not found: a/A");
        // The count of 2 is the real circle, which the longer entry doesn't cover, plus the entry
        // itself, which matches no circle.
        QTest::newRow("a unit more than the circle")
            << QStringList{QStringLiteral("--permitido"), QStringLiteral("a/A,a/B,a/C")} << 1
            << QStringLiteral("2 call circle(s)");
        QTest::newRow("the circle and one that is gone")
            << QStringList{QStringLiteral("--permitido"), QStringLiteral("a/A,a/B"), QStringLiteral("--permitido"),
                           QStringLiteral("b/X,b/Y")}
            << 1 << QStringLiteral("permitted circle not found: b/X,b/Y");
    }

    void permitidos()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(int, status);
        QFETCH(QString, texto);
        // The one circle is a/A with a/B. a/C includes only its own header, so it is a real unit
        // outside the circle for the row that names one too many.
        const Saida s = Roda({{"a/A.cpp", Inclui("B.h")}, {"a/B.cpp", Inclui("A.h")}, {"a/A.h", ""}, {"a/B.h", ""},
                              {"a/C.h", ""}, {"a/C.cpp", Inclui("C.h")}},
                             opcoes);
        QCOMPARE(s.Status, status);
        QVERIFY2(s.Texto.contains(texto), qPrintable(s.Texto));
    }
};

// No window system is needed, as the tests only run a process and read its text.
QTEST_GUILESS_MAIN(TstCiclos)
#include "tst_Ciclos.moc"
