#pragma once
// Reads the first worksheet of a workbook into memory as cell texts, the way
// the imports see a cell: text as typed, numbers in the Brazilian format
// (decimal comma, no thousands separator, whole numbers without decimals),
// dates as "dd/mm/yyyy" (with "hh:mm:ss" when they carry a time).
// ".xlsx" is read with libzip and our own XML reading of the shared strings,
// styles and sheet parts; ".xls" (BIFF) with libfreexl. The kind is told by
// the file's first bytes, not by its name.

#include <QString>
#include <vector>

class TLeitorPlanilha {
public:
    // Loads the first worksheet; EErro with the reason when the file cannot
    // be opened or read.
    void Abre(const QString &arquivo);

    // Rows up to the last one holding any cell.
    int Linhas() const { return int(m_linhas.size()); }
    // 0-based row and column; empty outside the sheet.
    QString Celula(int linha, int coluna) const;

    // Pieces kept public for the tests: a number as a cell shows it, and a
    // serial date of the 1900 system (1904 when `base1904`) as text.
    static QString TextoNumero(double valor);
    static QString TextoData(double serial, bool base1904 = false);

private:
    void AbreXlsx(const QString &arquivo);
    void AbreXls(const QString &arquivo);
    void Poe(int linha, int coluna, const QString &texto);

    std::vector<std::vector<QString>> m_linhas;
};
