#pragma once
// The band report engine every printed layout stands on. A report is a set
// of bands (page header, title, column header, nested groups, detail with
// chained child bands, sub-details, summary, page footer) holding elements
// placed in millimetres. Prepara walks the rows once and renders every page
// into a list of positioned items, so the preview, the printer, the PDF, the
// spreadsheet and the page counter "n/N" all see the same pages.

#include "Formatos.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TDataSet;
class TRelatorio;

// ---------------------------------------------------------------------------
// Rendered pages

// How a page item is drawn besides its place, text and font. One block is
// shared by the items an element prints alike, and the usual black text has
// none: a long report holds millions of items.
struct TDesenhoItem : QSharedData {
    QColor Cor = Qt::black;  // text or pen; invalid: no pen
    QColor Preenchimento;    // invalid: not filled
    double Espessura = 0.2;  // pen width, mm
    Qt::PenStyle Estilo = Qt::SolidLine;
    std::shared_ptr<const QImage> Imagem;
    bool operator==(const TDesenhoItem &o) const
    {
        return Cor == o.Cor && Preenchimento == o.Preenchimento && Espessura == o.Espessura && Estilo == o.Estilo
            && Imagem == o.Imagem;
    }
};

// The font of a page item. Equal fonts are held once for the whole program
// and an item keeps a pointer to its own: a long report's items copy no
// font, and a page is drawn comparing fonts by their address.
class TFonteItem {
public:
    TFonteItem() = default;  // the application's font
    TFonteItem(const QFont &fonte);
    const QFont &Fonte() const;
    operator const QFont &() const { return Fonte(); }
    bool operator==(const TFonteItem &o) const { return Guardada() == o.Guardada(); }

private:
    const QFont *Guardada() const;
    const QFont *m_fonte = nullptr;  // null: the application's font
};

struct TItemPagina {

    // The members are ordered so that none leaves padding.
    enum TTipo : quint8 { itTexto, itLinha, itRetangulo, itElipse, itRetanguloArredondado, itImagem };
    TTipo Tipo = itTexto;
    // Texto is a format with %1 for the page number and %2 for the page
    // count, filled in once all pages exist.
    bool NumeroPagina = false;
    quint16 Alinhamento = Qt::AlignLeft | Qt::AlignTop;
    QRectF Ret;  // mm from the paper's corner; a line runs from topLeft to bottomRight
    QString Texto;
    TFonteItem Fonte;  // point size
    const TDesenhoItem &Desenho() const;
    // `guardado` holds the block an element last drew with: it serves again
    // while the values are the same.
    void DefineDesenho(const TDesenhoItem &d, QExplicitlySharedDataPointer<const TDesenhoItem> &guardado);
    // The block of another item drawn alike (null: black text, no fill).
    void RepeteDesenho(const QExplicitlySharedDataPointer<const TDesenhoItem> &d) { m_desenho = d; }
    bool SemDesenho() const { return !m_desenho; }

private:
    QExplicitlySharedDataPointer<const TDesenhoItem> m_desenho;  // null: black text, no fill
};

enum class TTipoBanda;

// One print of a band on a page: which items it drew and, for every group
// level, the number of the group it belongs to (from 0, in print order; -1
// outside any group of that level). What a check of the page reads to tell a
// group header that names another group than its rows.
struct TBandaImpressa {
    static constexpr int MaxNiveis = 4;
    TTipoBanda Tipo;
    qint8 Nivel = -1;  // a group's header or footer: its level
    int PrimeiroItem = 0, FimItem = 0;
    int Grupos[MaxNiveis] = {-1, -1, -1, -1};
};

struct TPaginaRelatorio {
    std::vector<TItemPagina> Itens;
    std::vector<TBandaImpressa> Bandas;
};

// What Prepara produces; shared by the preview and the exports.
struct TPaginasRelatorio {
    QString Titulo;
    QPageLayout Layout;  // paper size and orientation, no printer margins
    QSizeF TamanhoMm;    // the page in its orientation
    std::vector<TPaginaRelatorio> Paginas;
    // The key of each group printed, by level and group number.
    std::vector<std::vector<QVariant>> ChavesGrupos;
    // Texts that could not be shown whole in their box even at the least
    // font size (an amount is shrunk, never cut).
    QStringList Avisos;
};

// Draws one page at `pxPorMm` onto a device whose origin is the paper's corner.
void DesenhaPagina(QPainter &p, const TPaginaRelatorio &pagina, double pxPorMm);

// ---------------------------------------------------------------------------
// Elements

struct TFonteElemento {
    QString Nome;       // empty: the report's font
    double Tamanho = 0; // points; 0: the report's size
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
};

class TRelElemento {
public:
    virtual ~TRelElemento() = default;
    QRectF Ret;  // mm inside the band
    bool Visivel = true;
    // Height the element needs; more than Ret's for a stretching memo.
    virtual double AlturaNecessaria(const TRelatorio &) const { return Ret.height(); }
    virtual void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) = 0;

protected:
    // What its items were last drawn with (TItemPagina::DefineDesenho).
    mutable QExplicitlySharedDataPointer<const TDesenhoItem> m_desenho;
};

// Label, data text, page counter and time stamp: one line of text.
class TRelTextoBase : public TRelElemento {
public:
    TFonteElemento Fonte;
    int Alinhamento = Qt::AlignLeft;
    QColor Cor = Qt::black;
    QColor Fundo;  // invalid: transparent
    // A text wider than its box never runs over its neighbours: where the
    // element may grow (Quebrar) it wraps onto more lines and its band grows;
    // else it is cut at a word with an ellipsis. An amount or a date is never
    // cut: its font shrinks until it fits.
    bool Quebrar = false;
    // Kept for the layouts that asked for a cut before every text was fitted.
    bool Cortar = false;
    virtual QString TextoAtual() const = 0;
    double AlturaNecessaria(const TRelatorio &rel) const override;
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;

protected:
    TItemPagina ItemTexto(const TRelatorio &rel, QPointF origem, QString texto) const;

private:
    void PreencheTexto(TItemPagina &item, QPointF origem, QString &&texto, const TFonteItem &fonte) const;
    // The colours the element's items were last drawn with: a long report
    // prints the same element alike on every row.
    mutable QColor m_corFeita, m_fundoFeito;
    mutable bool m_desenhoFeito = false;
};

// Whether a text is an amount, a quantity, a percentage or a date: what a
// box may shrink but never cut.
bool TextoEhValor(const QString &texto);
// Lines of `texto` that fit `larguraMm` in that font, broken at blanks (a word
// wider than the box at the letter where it no longer fits).
QStringList QuebraTexto(const QFontMetricsF &fm, const QString &texto, double larguraMm);
// The longest start of `texto`, ended at a word, that fits with an ellipsis.
QString CortaComReticencias(const QFontMetricsF &fm, const QString &texto, double larguraMm);
// The width of a text in mm, measured as the engine measures.
double LarguraTextoMm(const QFont &fonte, const QString &texto);
// Makes the report faces installed outside fontconfig's folders (Wine's
// Tahoma) known to the program; once, after the application exists.
void RegistraFontesRelatorio();

class TRelRotulo : public TRelTextoBase {
public:
    QString Texto;
    QString TextoAtual() const override { return Texto; }
};

// A value from a callback, shown through the shared display-mask formatter:
// numbers and Moeda with Mascara as a number mask, dates with it as a date mask.
class TRelTexto : public TRelTextoBase {
public:
    std::function<QVariant()> Valor;
    // The text itself, when the report writes it: taken as it is (no mask,
    // no conversion), in place of Valor.
    std::function<QString()> Texto;
    QString Mascara;
    QString TextoAtual() const override;
    // Reads the field `campo` of the dataset's current row.
    void Campo(TDataSet &ds, const QString &campo);

private:
    mutable TFormatoNumero m_formato;  // Mascara read once for amounts
};

// "Pág.: %1/%2": page number and page count, known once all pages exist.
class TRelNumeroPagina : public TRelTextoBase {
public:
    QString Formato = QStringLiteral("%1");
    QString TextoAtual() const override { return Formato; }
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;
};

class TRelDataHora : public TRelTextoBase {
public:
    QString Mascara = QStringLiteral("dd/mm/yyyy hh:mm");
    QDateTime Momento;  // null: the time the report is rendered
    QString TextoAtual() const override;
};

// Lines of text wrapped at the element's width; when Esticar, the element
// grows to hold them all and its band grows with it, pushing what follows.
class TRelMemo : public TRelElemento {
public:
    TFonteElemento Fonte;
    int Alinhamento = Qt::AlignLeft;
    QColor Cor = Qt::black;
    QStringList Linhas;
    bool QuebraLinha = true;
    bool Esticar = true;
    // Lines spaced so accented capitals clear the descenders of the line
    // above (PassoLinha), for faces without a line gap.
    bool PassoPelaTinta = false;
    double AlturaNecessaria(const TRelatorio &rel) const override;
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;
    // The lines as printed (wrapped), with the height of one line in mm.
    QStringList LinhasQuebradas(const TRelatorio &rel, double *alturaLinha = nullptr) const;

private:
    // The last lines wrapped, for the same lines, width and font of the
    // same rendering (a page header's memo prints on every page).
    mutable QStringList m_linhasLidas, m_linhasQuebradas;
    mutable double m_larguraLida = -1;
    mutable quint64 m_rodadaLida = 0;
    mutable const void *m_fonteLida = nullptr;
};

// A picture in a box; scaled down (never up unless Ampliar) keeping its
// proportions when Proporcional, centred when Centralizada.
class TRelImagem : public TRelElemento {
public:
    QImage Imagem;
    bool Proporcional = true;
    bool Centralizada = false;
    bool Ampliar = true;
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;
};

// A horizontal line along the top of the box, or vertical along its left.
class TRelLinha : public TRelElemento {
public:
    Qt::Orientation Orientacao = Qt::Horizontal;
    double Espessura = 0.2;
    Qt::PenStyle Estilo = Qt::SolidLine;
    QColor Cor = Qt::black;
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;
};

// Chosen sides of the box.
class TRelMoldura : public TRelElemento {
public:
    bool Superior = true, Inferior = true, Esquerda = true, Direita = true;
    double Espessura = 0.2;
    QColor Cor = Qt::black;
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;
};

class TRelForma : public TRelElemento {
public:
    enum TTipoForma { Retangulo, RetanguloArredondado, Elipse };
    TTipoForma Forma = Retangulo;
    double Espessura = 0.2;
    QColor Cor = Qt::black;
    QColor Preenchimento;  // invalid: hollow
    void Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem) override;
};

// ---------------------------------------------------------------------------
// Bands

enum class TTipoBanda {
    CabecalhoPagina, Titulo, CabecalhoColunas, CabecalhoGrupo, Detalhe,
    CabecalhoSubDetalhe, SubDetalhe, RodapeSubDetalhe, RodapeGrupo, Resumo, RodapePagina, Filha
};

class TRelBanda {
public:
    TRelBanda(TTipoBanda tipo, double altura) : Tipo(tipo), Altura(altura) {}

    const TTipoBanda Tipo;
    double Altura;  // mm; the least height, more when an element stretches
    bool Visivel = true;
    bool NovaPaginaAntes = false;  // starts a page of its own unless the page is still empty
    QColor Cor;     // invalid: transparent
    // Runs before every print of the band; may change its elements, its
    // height or Visivel. False vetoes this print of the band and its children.
    std::function<bool(TRelBanda &)> AntesImprimir;
    // Runs after each print of the band (where a footer resets its totals).
    std::function<void(TRelBanda &)> DepoisImprimir;

    std::vector<std::unique_ptr<TRelElemento>> Elementos;

    template <class T>
    T *Adiciona(double x, double y, double largura, double altura)
    {
        auto e = std::make_unique<T>();
        e->Ret = QRectF(x, y, largura, altura);
        T *r = e.get();
        Elementos.push_back(std::move(e));
        return r;
    }
    TRelRotulo *Rotulo(double x, double y, double largura, double altura, const QString &texto,
                       int alinhamento = Qt::AlignLeft);

    // The child band printed right after this one; children chain.
    TRelBanda *AdicionaFilha(double altura);
    TRelBanda *Filha() const { return m_filha.get(); }

private:
    std::unique_ptr<TRelBanda> m_filha;
};

// Rows of a detail or sub-detail band.
struct TFonteLinhas {
    std::function<void()> Primeiro;
    std::function<void()> Proximo;
    std::function<bool()> Fim;
};
TFonteLinhas LinhasDe(TDataSet &ds);
// Rows [primeira, fim) of a dataset, counted from 0: a part of them.
TFonteLinhas LinhasDe(TDataSet &ds, int primeira, int fim);
// Rows 0..n-1 of an outside list; `linha` holds the current one.
TFonteLinhas LinhasContadas(int n, int &linha);

// A group: its header prints when Chave changes from one row to the next,
// its footer before the next group starts and after the last row.
struct TRelGrupo {
    std::function<QVariant()> Chave;
    std::unique_ptr<TRelBanda> Cabecalho;
    std::unique_ptr<TRelBanda> Rodape;
    // The header prints again at the top of a page the group continues on.
    bool RepeteNovaPagina = true;
    QVariant ValorAtual;  // the key of the group being printed (footer included)
};

// Rows printed after each row of the detail, from their own source.
struct TRelSubDetalhe {
    std::function<TFonteLinhas()> Linhas;  // called for each master row
    std::unique_ptr<TRelBanda> Cabecalho;
    std::unique_ptr<TRelBanda> Banda;
    std::unique_ptr<TRelBanda> Rodape;
};

// ---------------------------------------------------------------------------
// The report

enum class TTamanhoPapel { A4, Carta };
enum class TOrientacaoPapel { Retrato, Paisagem };

class TRelatorio {
public:
    TRelatorio();
    ~TRelatorio();
    TRelatorio(const TRelatorio &) = delete;
    TRelatorio &operator=(const TRelatorio &) = delete;

    QString Titulo;
    TTamanhoPapel Papel = TTamanhoPapel::A4;
    TOrientacaoPapel Orientacao = TOrientacaoPapel::Retrato;
    QMarginsF Margens{10, 10, 10, 15};  // left, top, right, bottom in mm
    QString NomeFonte = QStringLiteral("Tahoma");
    double TamanhoFonte = 8;
    // The page footer prints on the last page too; the header on the first.
    bool CabecalhoPrimeiraPagina = true;
    bool RodapeUltimaPagina = true;

    TFonteLinhas Linhas;  // rows of the detail; none: one pass without detail

    // The singular bands, created on first use.
    TRelBanda *CabecalhoPagina(double altura = 0);
    TRelBanda *BandaTitulo(double altura = 0);
    TRelBanda *CabecalhoColunas(double altura = 0);
    TRelBanda *Detalhe(double altura = 0);
    TRelBanda *Resumo(double altura = 0);
    TRelBanda *RodapePagina(double altura = 0);
    // A group inside the groups added before it.
    TRelGrupo *AdicionaGrupo(std::function<QVariant()> chave, double alturaCabecalho, double alturaRodape);
    TRelSubDetalhe *AdicionaSubDetalhe(std::function<TFonteLinhas()> linhas, double altura);
    const std::vector<std::unique_ptr<TRelGrupo>> &Grupos() const { return m_grupos; }

    // Every band with its children, for routines that change all elements.
    std::vector<TRelBanda *> Bandas() const;

    QSizeF TamanhoPaginaMm() const;
    QPageLayout LayoutPagina() const;
    double LarguraUtil() const { return TamanhoPaginaMm().width() - Margens.left() - Margens.right(); }
    // The effective font of an element, and its measures at the resolution
    // texts are measured at; made once per distinct font of the report.
    QFont FonteDe(const TFonteElemento &f) const;
    TFonteItem FonteItemDe(const TFonteElemento &f) const;
    const QFontMetricsF &MedidasDe(const TFonteElemento &f) const;
    // Whether the text fits the width (mm) in that font; a short text is
    // told from the widths of its letters without laying it out.
    bool CabeNaLargura(const TFonteElemento &f, const QString &texto, double larguraMm) const;
    // The text cut at a blank with an ellipsis to fit the width (mm), as
    // CortaComReticencias cuts it; a Latin text's cut is placed by the
    // widths of its letters and confirmed by one layout.
    QString CortaNaLargura(const TFonteElemento &f, const QString &texto, double larguraMm) const;
    // The distance between the lines of a text in this font, in mm: the
    // font's line spacing, or more when its accented capitals and
    // descenders would touch those of the next line (faces without a gap).
    double PassoLinha(const TFonteElemento &f) const;

    // Renders every page once; callbacks run in print order.
    std::shared_ptr<const TPaginasRelatorio> Prepara();
    // The same pages, with the rows cut into parts rendered side by side:
    // this report's Linhas walk the first part, and `partes[k]`, a report
    // built alike, walks part k + 1 on a thread of its own. Every part after
    // the first must open with a band that starts a page of its own, and no
    // callback may look at another part's state: a part then lays out its
    // pages exactly as one pass would. `junta` runs once all parts are
    // rendered, before the summary, to gather into this report what the
    // parts' callbacks summed; page numbers, group numbers and warnings
    // count on from part to part.
    std::shared_ptr<const TPaginasRelatorio> PreparaEmPartes(const std::vector<TRelatorio *> &partes,
                                                             const std::function<void()> &junta);
    std::shared_ptr<const TPaginasRelatorio> Paginas() const { return m_resultado; }
    // The pages handed over: the report keeps none, so the caller frees them.
    std::shared_ptr<const TPaginasRelatorio> EntregaPaginas() { return std::move(m_resultado); }
    // While rendering: a text the engine could not show whole.
    void Avisa(const QString &aviso) { m_avisos.push_back({aviso, 0}); }
    // While rendering: an amount that does not fit its box even at the
    // least size, on the page being filled.
    void AvisaValor(const QString &valor) { m_avisos.push_back({valor, PaginaAtual()}); }
    int QuantidadePaginas() const { return m_resultado ? int(m_resultado->Paginas.size()) : 0; }
    // While rendering: the page being filled, from 1.
    int PaginaAtual() const { return int(m_paginas.size()); }
    // While rendering: true while group headers print again at the top of
    // a new page, so their callbacks can tell a repeat from a new group.
    bool RepetindoCabecalho() const { return m_repetindo; }
    // While rendering: the moment this rendering started.
    QDateTime MomentoImpressao() const { return m_momento; }

private:
    friend class TRelTextoBase;
    friend class TRelMemo;
    friend class TRelNumeroPagina;
    TRelBanda *Singular(std::unique_ptr<TRelBanda> &b, TTipoBanda tipo, double altura);
    void NovaPagina();
    void FechaPagina();
    bool ImprimeBanda(TRelBanda *banda, bool quebraPermitida = true);
    double AlturaBanda(const TRelBanda &b) const;
    // Places the items of a band that does not fit a page over as many
    // pages as it needs; the position below the band.
    double Distribui(std::vector<TItemPagina> itens, double fundoBanda);
    double LimiteCorpo() const;
    void ImprimeSubDetalhes();
    void AbreGrupo(int nivel);
    void FechaGrupos(int ate);  // footers from the innermost level up to `ate`
    void AnotaBanda(TPaginaRelatorio &pagina, int primeiro, int fim);

    std::unique_ptr<TRelBanda> m_cabecalhoPagina, m_titulo, m_cabecalhoColunas, m_detalhe, m_resumo, m_rodapePagina;
    std::vector<std::unique_ptr<TRelGrupo>> m_grupos;
    std::vector<std::unique_ptr<TRelSubDetalhe>> m_subDetalhes;

    // rendering state
    QExplicitlySharedDataPointer<const TDesenhoItem> m_fundos;  // of the bands' backgrounds
    std::vector<TPaginaRelatorio> m_paginas;
    double m_alturaPagina = 0;  // the page's height in mm, fixed while rendering
    double m_y = 0;
    bool m_corpoVazio = true;   // nothing but page-top bands on the current page
    bool m_naQuebra = false;    // printing the top of a new page
    int m_gruposAbertos = 0;
    bool m_repetindo = false;    // groups whose header printed and footer did not
    QDateTime m_momento;
    std::shared_ptr<TPaginasRelatorio> m_resultado;
    // A warning, or an amount that did not fit with its page (Pagina > 0),
    // written out once the pages are numbered.
    struct TAviso {
        QString Texto;
        int Pagina;
    };
    std::vector<TAviso> m_avisos;
    // Prepara's steps: the first page (or, for a part after the first, a
    // page as the one after another part's), the rows, and the summary with
    // the pages handed over.
    void Inicia(bool continuacao);
    void ImprimeLinhas();
    std::shared_ptr<const TPaginasRelatorio> Conclui();
    // Takes a part's pages after this report's, numbering on.
    void JuntaParte(TRelatorio &parte);
    bool m_continuacao = false;
    // The items that show the page number, by page and place, filled in
    // once the pages are counted; m_numeroImpresso: a page counter printed
    // in the band being printed.
    std::vector<std::pair<int, int>> m_numeros;
    bool m_numeroImpresso = false;
    void AnotaNumeros(int pagina, int primeiro, int fim);
    // The most items a page has held: a new page reserves as many.
    size_t m_maiorPagina = 0;
    // What each group header drew when its group opened (its children too),
    // placed from the top of the header: a header repeated on a new page
    // prints these, since the rows have moved on by then.
    struct TCabecalhoGuardado {
        std::vector<TItemPagina> Itens;
        double Altura = 0;
        bool Impresso = false;
    };
    std::vector<TCabecalhoGuardado> m_cabecalhos;
    std::vector<std::vector<QVariant>> m_chavesGrupos;
    int m_grupoAtual[TBandaImpressa::MaxNiveis] = {-1, -1, -1, -1};
    int m_nivelBanda = -1;  // the group level of the header or footer printing
    TTipoBanda m_tipoCadeia{};  // the band a chain of children hangs from
    bool m_capturando = false;  // a group header opening: where it starts
    int m_capPagina = -1, m_capItem = 0;
    double m_capY = 0;

    struct TFonteGuardada {
        QString Nome;
        double Tamanho;
        bool Negrito, Italico, Sublinhado;
        QFont Fonte;
        TFonteItem Item;
        std::shared_ptr<QFontMetricsF> Medidas;
        std::shared_ptr<std::vector<double>> Letras;  // advance of the Latin-1 letters, in measuring units
        // What each pair of those letters (and a letter before the
        // ellipsis) adds to their two advances, measured when first met;
        // PorPares: -1 until the face is checked, 0 when its texts are not
        // the sum of their pairs (it replaces more than pairs).
        std::shared_ptr<std::vector<float>> Pares;
        int PorPares = -1;
        double Passo = -1;  // PassoLinha, mm; below 0 until measured
    };
    TFonteGuardada &Guardada(const TFonteElemento &f) const;
    const QFontMetricsF &MedidasDe(TFonteGuardada &g) const;
    // Whether a text of one line fits; false for a text with a line break.
    bool CabeNaLinha(TFonteGuardada &g, const QString &texto, double larguraMm) const;
    // Which rendering this is, unique in the program: what an element kept
    // from an earlier one (a font entry) is not taken for this one's.
    quint64 m_rodada = 0;
    // A deque: an entry stays where it is as others are added.
    mutable std::deque<TFonteGuardada> m_fontes;
    mutable TFonteGuardada *m_ultimaFonte = nullptr;  // the one found last
};
