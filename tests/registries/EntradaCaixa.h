#pragma once
// How a clerk gets into a box before typing, for the typing tables of the
// registry forms: "tab" (the keyboard), "clique" (the mouse), "ctrl+a" (the
// mouse, then select-all); any other word leaves the box alone.

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

inline void EntraNaCaixa(QLineEdit *e, const QString &entrada)
{
    if (entrada == QLatin1String("tab")) {
        e->setFocus(Qt::TabFocusReason);
    } else if (entrada == QLatin1String("clique") || entrada == QLatin1String("ctrl+a")) {
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
        QCoreApplication::processEvents();
        if (entrada == QLatin1String("ctrl+a"))
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    }
}
