#pragma once
// Writers of rendered report pages: printer, PDF, spreadsheet (.xlsx with the
// texts of each page placed by position) and the plain-text save. Each
// writes to a temporary file beside the target and puts it in place only
// when complete, so a failed export never leaves a half-written or an older
// file looking like the new one; failures raise EErro with the reason.

#include "report/URelatorio.h"

#include <QString>
#include <QStringList>

class QPrinter;

// Pages De..Ate (from 1; 0 = the printer's own range, or all pages).
void ImprimeRelatorio(const TPaginasRelatorio &paginas, QPrinter &impressora, int De = 0, int Ate = 0);
void GravaPdf(const TPaginasRelatorio &paginas, const QString &arquivo);
void GravaPlanilha(const TPaginasRelatorio &paginas, const QString &arquivo);
void GravaTexto(const QStringList &linhas, const QString &arquivo);

// The cells of the spreadsheet save: the texts of all pages, page after
// page, in rows by their vertical position and in columns by where they
// start. Row and column from 0.
struct TCelulaPlanilha {
    int Linha = 0;
    int Coluna = 0;
    QString Texto;
};
std::vector<TCelulaPlanilha> CelulasPlanilha(const TPaginasRelatorio &paginas, std::vector<double> *colunasMm = nullptr);
