#pragma once
// Drives the modal windows a call opens: each one, made active, goes to
// `roteiro`, whose return value stands for the window's result.

#include "UAbreJanela.h"

#include <QApplication>
#include <QDialog>
#include <functional>

inline int DirigeJanelas(const std::function<int()> &abre, const std::function<int(QDialog &)> &roteiro)
{
    DefineRoteiroJanelas([&](QDialog &d) {
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        return roteiro(d);
    });
    const int r = abre();
    DefineRoteiroJanelas({});
    return r;
}
