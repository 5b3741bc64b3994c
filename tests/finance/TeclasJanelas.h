#pragma once
// What the finance window tests share: typing into a control as a clerk
// would, and a picture of a window for looking at (KORVANE_CAPTURAS).

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

inline void Captura(QWidget &w, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(nome + QStringLiteral(".png")));
}

// Types into a control as a clerk would and leaves it with Enter.
inline void Digita(QWidget *e, const QString &texto, bool sai = true)
{
    QVERIFY2(e, "controle");
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (auto *l = qobject_cast<QLineEdit *>(e)) {
        l->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        l->setCursorPosition(0);
    }
    QTest::keyClicks(e, texto);
    if (sai)
        QTest::keyClick(e, Qt::Key_Return);
}
