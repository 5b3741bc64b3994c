#pragma once
// Reads the rendered pages of a report (the engine's page model) and lists
// what a customer would reject: two texts over each other, a text wider than
// its box or off the paper, a group header that names another group than the
// one its rows belong to. Empty when the pages are sound.

#include "report/URelatorio.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct TRegrasPagina {
    // The name a group's header must show for the group's key, by level;
    // empty (or an empty name): that level's names are not checked.
    std::function<QString(int nivel, const QVariant &chave)> NomeGrupo;
    double Tolerancia = 0.15;  // mm
};

QStringList VerificaPaginas(const TPaginasRelatorio &paginas, const TRegrasPagina &regras = {});

// Runs a print that opens the preview, keeps the pages it shows and closes it
// (null when no preview opened). With `arquivoPdf`, the pages are written there too.
std::shared_ptr<const TPaginasRelatorio> PaginasDaImpressao(const std::function<void()> &imprime,
                                                            const QString &arquivoPdf = QString());

// Every page written as a PNG at `dpi` into `pasta` (pdftoppm), for looking at.
bool PaginasEmImagens(const QString &arquivoPdf, const QString &pasta, const QString &prefixo, int dpi = 100);
