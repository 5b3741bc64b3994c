#pragma once
// Pages of characters for impact printers (bank slips, trade bills,
// receipts, cheques): a page of lines x columns at a pitch (5, 10, 12, 17 or
// 20 characters per inch) and a line spacing (6 or 8 lines per inch), text
// placed at a line and column, right-aligned amounts, bold, a left margin in
// columns. The pages are written as plain text or as ESC/P bytes, to a file
// or to a raw print queue, and shown in an on-screen preview.
//
// Only printable ASCII reaches the printer: accents are transliterated and
// any other character, control characters included, becomes a blank, so text
// read from the database can never carry a printer command.

#include "data/Moeda.h"

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TPaginaCaracteres {
public:
    // `Cpp` 5, 10, 12, 17 or 20; `Lpp` 6 or 8; `Margem` blank columns
    // before every line. Other pitches or spacings raise EErro.
    TPaginaCaracteres(int Linhas, int Colunas, int Cpp = 10, int Lpp = 6, int Margem = 0);

    // The settings' codes: InCpp 0..4 = 5, 10, 12, 17, 20 cpi; InLpp 0 = 6,
    // 1 = 8 lpi (anything else: 10 cpi, 6 lpi).
    static int CppDoCodigo(int InCpp);
    static int LppDoCodigo(int InLpp);
    // A margin in centimetres as whole columns at a pitch.
    static int ColunasDaMargem(double Centimetros, int Cpp);
    // What a text becomes on the printer: accents removed, anything outside
    // printable ASCII a blank.
    static QString TextoImprimivel(const QString &Texto);

    int Linhas() const { return m_linhas; }
    int Colunas() const { return m_colunas; }
    int Cpp() const { return m_cpp; }
    int Lpp() const { return m_lpp; }
    int Margem() const { return m_margem; }

    // Text from line `Linha` and column `Coluna` (both from 1) on the current
    // page; what passes the last column is cut. Later text overwrites.
    void Imprime(int Linha, int Coluna, const QString &Texto, bool Negrito = false);
    // Text ending at column `ColunaFinal`.
    void ImprimeDireita(int Linha, int ColunaFinal, const QString &Texto, bool Negrito = false);
    // An amount in the display mask ("#,##0.00"), ending at `ColunaFinal`.
    void ImprimeValor(int Linha, int ColunaFinal, Moeda Valor, bool Negrito = false,
                      const QString &Mascara = QStringLiteral("#,##0.00"));
    // A field that must print whole (an amount, a date, a postal code): when
    // it would pass the line at this pitch the print is refused with EErro
    // naming the field, instead of being cut.
    void ImprimeInteiro(int Linha, int Coluna, const QString &Texto, const QString &Campo, bool Negrito = false);
    void ImprimeInteiroDireita(int Linha, int ColunaFinal, const QString &Texto, const QString &Campo,
                               bool Negrito = false);
    // Starts a new page; the following text goes there.
    void NovaPagina();

    int Paginas() const { return int(m_paginas.size()); }
    // The page's lines (margin included, trailing blanks removed).
    QStringList LinhasPagina(int Pagina) const;
    bool Negrito(int Pagina, int Linha, int Coluna) const;

    // Plain text: every line ends with LF; pages are separated by FF.
    QByteArray Texto() const;
    // ESC/P: reset, line spacing, page length, pitch; each line with bold on
    // and off where it changes, ended by CR LF; each page by FF.
    QByteArray EscP() const;

    // Writes the pages to a file; raises EErro with the reason on failure.
    void GravaArquivo(const QString &Arquivo, bool EmEscP) const;
    // Sends the pages to a print queue as raw data (lp -d queue -o raw, the
    // bytes on its input, no shell). Raises EErro when lp fails.
    void EnviaFila(const QString &Fila, bool EmEscP) const;
    // The program that takes print jobs; tests point it elsewhere.
    static QString ComandoLp;

private:
    struct TCelula {
        char Caractere = ' ';
        bool Negrito = false;
    };
    using TPagina = QVector<TCelula>;
    TCelula &Celula(int Linha, int Coluna);
    const TCelula &Celula(int Pagina, int Linha, int Coluna) const;
    int Largura() const { return m_margem + m_colunas; }

    int m_linhas, m_colunas, m_cpp, m_lpp, m_margem;
    QVector<TPagina> m_paginas;
};

// The on-screen preview of character pages: one page at a time in a
// fixed-width font, bold where it prints bold, "Página n/N", and the
// buttons to move, print (`Imprimir`, when given) and close.
class TPreviewCaracteres : public QDialog {
    Q_OBJECT
public:
    TPreviewCaracteres(QWidget *dono, const TPaginaCaracteres &Pagina, const QString &Titulo,
                       std::function<void()> Imprimir = {});
    void MostraPagina(int Pagina);  // from 0
    int PaginaAtual() const { return m_atual; }

    QPlainTextEdit *Texto;
    QLabel *lblPagina;
    QPushButton *btnAnterior, *btnProxima, *btnImprimir, *btnFechar;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    const TPaginaCaracteres &m_pagina;
    int m_atual = 0;
};

// The month's name in Portuguese ("Janeiro" ... "Dezembro"); empty for an
// invalid date.
QString MesPorExtenso(const QDate &Data);
// "<city>, dd de <month> de yyyy." for the prints' dated lines.
QString LinhaDatada(const QString &Cidade, const QDate &Data);
// Shows the pages in the preview, from which they are printed (ESC/P to the
// default raw queue; a failure is shown).
void MostraPaginaCaracteres(const TPaginaCaracteres &Pagina, const QString &Titulo);
// The signature block of a receipt from line 19, column 21: the line to sign,
// then the signer's name, document and address.
void AssinaturaRecibo(TPaginaCaracteres &Pagina, const QString &Nome, const QString &Documento, const QString &Endereco);
