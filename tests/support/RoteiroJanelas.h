#pragma once
// Driving the modal windows a test opens: every window goes to a script
// (one for all, or one per class name), and a browse's multi pick chooses
// rows by key.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

class QAbstractItemModel;
class TBrwPadrao;

// A grid as the clerk reads it: its titles, then one line per row, the
// cells joined by "|".
QStringList TextoGrade(const QAbstractItemModel &modelo);

// Runs `abre` while every modal window (the first and those it opens) is
// handed, active, to `roteiro`, whose result is the window's.
int ComRoteiro(const std::function<int()> &abre, const std::function<int(QDialog &)> &roteiro);
// In a multi pick, chooses the rows whose key is in `chaves` and closes
// with "Selecionar e Fechar"; the browse's result.
int EscolheLinhas(TBrwPadrao &browse, const QList<int> &chaves);

class TRoteiroPorClasse {
public:
    QHash<QString, std::function<void(QDialog &)>> Roteiros;
    QStringList Abertas;  // class names of the windows shown by the last run

    // Runs `abre`; every modal window it opens is made active and handed to
    // its script; returns what `abre` returns. The scripts are forgotten.
    int Roda(const std::function<int()> &abre);
};
