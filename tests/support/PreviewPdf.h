#pragma once
// Runs a print that opens the report preview and waits for it, saves the
// previewed pages as PDF and closes the preview; gives the PDF's text as
// pdftotext lays it out (empty when no preview opened).

#include <QString>
#include <functional>

QString TextoDaImpressao(const std::function<void()> &imprime, const QString &arquivoPdf);
