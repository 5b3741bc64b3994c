#pragma once
// Drives the modal windows a test opens, each by the script registered for
// its class name; the scripts are forgotten after each run.

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class TRoteiroPorClasse {
public:
    QHash<QString, std::function<void(QDialog &)>> Roteiros;
    QStringList Abertas;  // class names of the windows shown by the last run

    // Runs `abre`; every modal window it opens is made active and handed to
    // its script; returns what `abre` returns.
    int Roda(const std::function<int()> &abre);
};
