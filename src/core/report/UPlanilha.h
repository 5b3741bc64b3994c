#pragma once
// A one-sheet workbook built cell by cell and written as .xlsx: every
// export that places cells (order sheets, cash flow, pivots) fills one of
// these and writes it once. Rows and columns count from 1, as the office
// reads them ("B7" is row 7, column 2). Styles are per cell; the range
// operations (merge, outline, bottom edge, grey band) work on the cells of
// the range, so what a range gets stays with its cells. Number formats are
// given as the file stores them ("#,##0.00", "@", "dd/mm/yyyy"); the
// spreadsheet program shows them with the user's separators.

#include "data/Moeda.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <utility>

class QSaveFile;

// A workbook file written beside its place and moved in only when whole:
// the writer builds it at Caminho (with PastaTemp for its own scratch
// files); Conclui puts it in place, Cancela (or an exception before
// Conclui) leaves any file of that name as it was. EErro says what failed.
class TGravacaoNoLugar {
public:
    explicit TGravacaoNoLugar(const QString &arquivo);
    ~TGravacaoNoLugar();
    TGravacaoNoLugar(const TGravacaoNoLugar &) = delete;
    TGravacaoNoLugar &operator=(const TGravacaoNoLugar &) = delete;

    QByteArray Caminho;
    QByteArray PastaTemp;
    void Cancela();
    void Conclui();

private:
    QString m_arquivo;
    std::unique_ptr<QSaveFile> m_destino;
    std::unique_ptr<QTemporaryDir> m_temporaria;
};

enum class TAlinhamentoCelula { Geral, Esquerda, Centro, Direita };

struct TEstiloCelula {
    double Tamanho = 0;  // font size in points; 0 keeps the workbook's default
    bool Negrito = false;
    QString Formato;     // number format; empty is "General"
    TAlinhamentoCelula Alinhamento = TAlinhamentoCelula::Geral;
    bool Cinza = false;  // solid grey fill
    bool Quebra = false; // wraps its text, top-aligned
    bool BordaEsquerda = false, BordaTopo = false, BordaBase = false, BordaDireita = false;

    QString Chave() const;
    bool operator==(const TEstiloCelula &o) const { return Chave() == o.Chave(); }
};

struct TCelulaPlanilha {
    enum class TTipo { Vazia, Texto, Numero, Data, Formula };
    TTipo Tipo = TTipo::Vazia;
    QString Texto;     // text, or the formula ("=SUM(B21:B23)")
    double Numero = 0; // number, or the formula's cached result
    QDate Data;
    TEstiloCelula Estilo;
};

// A rectangle of cells, corners included.
struct TFaixa {
    int Linha1 = 1, Coluna1 = 1, Linha2 = 1, Coluna2 = 1;
    static TFaixa De(int linha1, int coluna1, int linha2, int coluna2) { return {linha1, coluna1, linha2, coluna2}; }
    bool Contem(int linha, int coluna) const
    {
        return linha >= Linha1 && linha <= Linha2 && coluna >= Coluna1 && coluna <= Coluna2;
    }
};

class TPlanilha {
public:
    explicit TPlanilha(const QString &NomeFolha = QStringLiteral("Planilha"));

    static constexpr int MaximoColunas = 16384;
    static constexpr int MaximoLinhas = 1048576;
    static constexpr int MaximoCaracteresCelula = 32767;

    // The column's letters (1 "A", 26 "Z", 27 "AA"); empty outside the sheet.
    static QString LetraColuna(int coluna);
    // "B7"; "B7:E7" for a range.
    static QString Endereco(int linha, int coluna);
    static QString Endereco(const TFaixa &f);

    // The cell, created empty on first use. A position outside the sheet
    // raises EErro.
    TCelulaPlanilha &Celula(int linha, int coluna);
    TEstiloCelula &Estilo(int linha, int coluna) { return Celula(linha, coluna).Estilo; }
    // Values; each keeps the cell's style.
    void Texto(int linha, int coluna, const QString &texto);
    void Numero(int linha, int coluna, double valor);
    void Numero(int linha, int coluna, const Moeda &valor) { Numero(linha, coluna, valor.ParaDouble()); }
    void Data(int linha, int coluna, const QDate &data);  // a null date leaves the cell without value
    // A formula with the result the program computed, which the file keeps
    // so that a reader that does not calculate still sees the figure.
    void Formula(int linha, int coluna, const QString &formula, double resultado);
    // The cell as it stands; null when never touched.
    const TCelulaPlanilha *Le(int linha, int coluna) const;

    // Range operations.
    void Mescla(const TFaixa &f);
    const QList<TFaixa> &Mesclas() const { return m_mesclas; }
    // Applies `muda` to the style of every cell of the range.
    template <class F>
    void Estiliza(const TFaixa &f, F muda)
    {
        for (int l = f.Linha1; l <= f.Linha2; ++l)
            for (int c = f.Coluna1; c <= f.Coluna2; ++c)
                muda(Estilo(l, c));
    }
    void Cinza(const TFaixa &f);
    // Left, top, bottom and right edges around the range.
    void Contorno(const TFaixa &f);
    // The bottom edge of every cell of the range.
    void BordaInferior(const TFaixa &f);

    void AlturaLinha(int linha, double pontos);
    void LarguraColuna(int coluna, double largura);
    double Largura(int coluna) const { return m_larguras.value(coluna, 0); }
    // Each column of the range as wide as its widest shown value (cells of
    // merged ranges left out, as the spreadsheet program's own fit does);
    // a column with no such value keeps its width.
    void AjustaColunas(const TFaixa &f);

    // A picture at the top left corner (A1), moved right and down by the
    // offsets in points. A null image is ignored.
    void Imagem(const QImage &imagem, double deslocamentoX = 0, double deslocamentoY = 0);
    bool TemImagem() const { return !m_imagem.isEmpty(); }
    // Manual page breaks: the page ends above `linha` / left of `coluna`.
    void QuebraAntesDaLinha(int linha);
    void QuebraAntesDaColuna(int coluna);
    void LimpaQuebras();
    // Printed on one page wide and one tall.
    void UmaPagina() { m_umaPagina = true; }

    // Writes the workbook. It is built in a temporary folder and moved
    // into place only when complete: a failure leaves any file of that
    // name as it was. EErro says what failed.
    void Grava(const QString &arquivo) const;

    int UltimaLinha() const;
    int UltimaColuna() const;

private:
    QString m_nome;
    std::map<std::pair<int, int>, TCelulaPlanilha> m_celulas;
    QList<TFaixa> m_mesclas;
    QMap<int, double> m_alturas, m_larguras;
    QByteArray m_imagem;  // PNG
    double m_imagemX = 0, m_imagemY = 0;
    QList<int> m_quebrasLinha, m_quebrasColuna;
    bool m_umaPagina = false;
};
