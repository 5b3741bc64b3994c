#pragma once
// Reads the first worksheet of a workbook into memory as cell texts, the way
// the imports see a cell: text as typed, numbers in the Brazilian format
// (decimal comma, no thousands separator, whole numbers without decimals),
// dates as "dd/mm/yyyy" (with "hh:mm:ss" when they carry a time).
// ".xlsx" is read with libzip and our own XML reading of the shared strings,
// styles and sheet parts, each part streamed in chunks; ".xls" (BIFF) with
// libfreexl after its declared size was checked; ".csv" (";" or "," between
// fields, UTF-8 or Latin-1) as text. The kind is told by the file's first
// bytes, not by its name.
//
// A file is a stranger's: what it declares (part sizes, dimensions, counts)
// is checked against the limits below before it is read, and what it holds is
// counted while it is read, so a small hostile file is refused with a message
// instead of taking the machine's memory. Cells are kept sparse.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TLeitorPlanilha {
public:
    struct TLimites {
        qint64 TamanhoParte = 256ll * 1024 * 1024;   // bytes of one part, unpacked
        qint64 TamanhoArquivo = 256ll * 1024 * 1024; // bytes of a .csv or .xls
        qint64 Celulas = 2'000'000;                  // cells kept
        qint64 Textos = 2'000'000;                   // shared texts
        qint64 Caracteres = 128ll * 1024 * 1024;     // characters of all texts kept
    };
    TLimites Limites;
    // Columns kept, from A; cells to the right are not read. 0: all.
    int Colunas = 0;

    // Loads the first worksheet; EErro with the reason when the file cannot
    // be opened or read or passes a limit.
    void Abre(const QString &arquivo);

    // Rows up to the last one holding any cell.
    int Linhas() const { return m_linhas; }
    // 0-based row and column; empty outside the sheet.
    QString Celula(int linha, int coluna) const;
    // A formula cell saved without its value (Celula gives it empty).
    bool SemValor(int linha, int coluna) const;
    // "A1" for row 0, column 0.
    static QString NomeCelula(int linha, int coluna);

    // Pieces kept public for the tests: a number as a cell shows it, and a
    // serial date of the 1900 system (1904 when `base1904`) as text.
    static QString TextoNumero(double valor);
    static QString TextoData(double serial, bool base1904 = false);
    // The fields of one CSV line, ";" or "," between them, quotes doubled
    // inside quoted fields.
    static QStringList CamposCsv(const QString &linha, QChar separador);

private:
    void AbreXlsx(const QString &arquivo);
    void AbreXls(const QString &arquivo);
    void AbreCsv(const QString &arquivo);
    void Poe(int linha, int coluna, const QString &texto);
    void Conta(qint64 caracteres);

    // Cells by row: a row's slot (from 1; 0 none) and its cells by column,
    // in column order. Kept as the sheet names them, so a hostile sheet
    // costs what its cells and its last row number cost, not rows by columns.
    std::vector<int> m_slotLinha;
    std::vector<std::vector<std::pair<int, QString>>> m_linhasCelulas;
    qint64 m_celulas = 0;
    QSet<quint64> m_semValor;
    int m_linhas = 0;
    qint64 m_caracteres = 0;
};
