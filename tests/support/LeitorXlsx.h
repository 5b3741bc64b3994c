#pragma once
// Reads back what an .xlsx file holds, for the tests of the sheets the
// program writes: each cell's stored value, formula and style (number
// format, bold, size, fill, edges, alignment), the merged ranges, row
// heights, column widths, page breaks, the fit-to-page setting and the
// picture's anchor. Parsed from the package's XML parts with libzip, with
// no code of the writer.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class TLeitorXlsx {
public:
    // Raises std::runtime_error when the file is not a readable workbook.
    explicit TLeitorXlsx(const QString &arquivo);

    struct TEstilo {
        QString Formato = QStringLiteral("General");
        bool Negrito = false;
        double Tamanho = 11;
        QString Preenchimento;  // pattern type: "" none, "solid"...
        QString Cor;            // fill colour (RGB hex, "FFC0C0C0")
        QString Bordas;         // the edges it has, of "LTBR" ("" none)
        QString Alinhamento;    // "", "left", "center", "right"
        bool Quebra = false;
    };
    struct TCelula {
        QString Tipo;     // "s" shared text, "str", "n" (number), "" ...
        QString Valor;    // text, or the stored number
        QString Formula;  // without "="
        int Estilo = 0;
    };

    QString NomeFolha;
    // "B7" -> cell; only cells the file lists.
    QHash<QString, TCelula> Celulas;
    QStringList Mesclas;               // "A1:D1"
    QMap<int, double> Alturas;         // row (from 1) -> points
    QMap<int, double> Larguras;        // column (from 1) -> width
    QList<int> QuebrasLinha;           // the rows a page starts at (from 1)
    QList<int> QuebrasColuna;          // the columns a page starts at (from 1)
    bool UmaPagina = false;            // fit to one page wide and tall
    int ImagemColuna = -1, ImagemLinha = -1;  // the picture's top-left cell (from 0)
    qint64 ImagemDeslocX = 0, ImagemDeslocY = 0;  // its offset in EMU

    bool Existe(const QString &ref) const { return Celulas.contains(ref); }
    QString Texto(const QString &ref) const;  // text of a text cell; the stored number otherwise
    double Numero(const QString &ref) const;   // stored number (a formula's cached result)
    bool EhNumero(const QString &ref) const;
    QString Formula(const QString &ref) const;
    TEstilo Estilo(const QString &ref) const;
    bool Mesclada(const QString &faixa) const { return Mesclas.contains(faixa); }
    // Whether any merged range covers the cell.
    bool EmMescla(const QString &ref) const;
    // The first cell whose text is `texto` ("" when none).
    QString Procura(const QString &texto) const;

    static int Coluna(const QString &letras);  // "A" 1, "AA" 27
    static QString Referencia(int linha, int coluna);

private:
    QStringList m_textos;
    QList<TEstilo> m_estilos;
};
