/*
 * Renders a report into pages of positioned items, in millimetres. Prepara runs Inicia,
 * ImprimeLinhas and Conclui in that order: the first resets the run and opens a page, the second
 * walks the rows and opens and closes groups as keys change, the last prints the summary and fills
 * in the page numbers. Bands go through ImprimeBanda, which measures them, breaks the page when
 * needed and lets their elements append items at m_y. Fonts and their measures are kept per report
 * and run by Guardada. PreparaEmPartes renders several reports on threads and joins their pages.
 */
#include "report/URelatorio.h"

#include "Formatos.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QPageSize>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

namespace {

constexpr double MmPorPolegada = 25.4;
// Text is measured in units of 1/1200 inch: 1 mm is about 47.2 units, so a box of 35 mm is some
// 1654 units wide.
constexpr int DpiMedida = 1200;

// Texts are measured once, at a fine resolution, so that wrapping does not
// depend on the device a page is later drawn on.
const QPaintDevice *DispositivoMedida()
{
    // Built at the first call and shared from then on. C++ guards the initialisation of a local
    // static, so the rendering threads of PreparaEmPartes may arrive here together. Nothing is
    // painted on it; it only gives the font metrics their resolution.
    static QImage imagem = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(DpiMedida / MmPorPolegada * 1000);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &imagem;
}

double PxParaMm(double px) { return px * MmPorPolegada / DpiMedida; }

} // namespace

// ---------------------------------------------------------------------------
// Elements

TItemPagina TRelTextoBase::ItemTexto(const TRelatorio &rel, QPointF origem, QString texto) const
{
    TItemPagina item;
    PreencheTexto(item, origem, std::move(texto), rel.Guardada(Fonte).Item);
    return item;
}

// Fills an item already in place. The colours go into a drawing block kept in m_desenho and handed
// out again while Cor and Fundo stay the same, so a column printed on thousands of rows does not
// build one per row.
void TRelTextoBase::PreencheTexto(TItemPagina &item, QPointF origem, QString &&texto, const TFonteItem &fonte) const
{
    item.Tipo = TItemPagina::itTexto;
    item.Ret = Ret.translated(origem);
    item.Texto = std::move(texto);
    item.Fonte = fonte;
    // Only the horizontal part of the alignment is kept: right and vertically centred becomes
    // right and top. The vertical place of a line is decided by its rectangle alone.
    item.Alinhamento = quint16((Alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    // Colours equal byte for byte are equal; only others are compared in full.
    const auto mesma = [](const QColor &a, const QColor &b) { return std::memcmp(&a, &b, sizeof(QColor)) == 0 || a == b; };
    if (m_desenhoFeito && mesma(Cor, m_corFeita) && mesma(Fundo, m_fundoFeito)) {
        // A null block here means that the last colours were the plain ones, and the item needs
        // nothing more.
        if (m_desenho)
            item.RepeteDesenho(m_desenho);
        return;
    }
    TDesenhoItem d;
    d.Cor = Cor;
    d.Preenchimento = Fundo;
    item.DefineDesenho(d, m_desenho);
    // The plain black text keeps no block.
    if (item.SemDesenho())
        m_desenho.reset();
    m_corFeita = Cor;
    m_fundoFeito = Fundo;
    m_desenhoFeito = true;
}

// Tells amounts, dates and percentages, which must not lose digits, from texts that may be cut.
// "R$ 1.234,56", "(10,00)", "12/05/2024" and "1.500,00 D" match; "Total 10" is refused at its
// first small letter, and "ABC 12" passes the loop but fails the pattern, which takes capitals
// before the digits only with a "$".
bool TextoEhValor(const QString &texto)
{
    // An ASCII character the pattern below has no place for answers at
    // once (a name's small letters or brackets); any other goes to it.
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u <= u' ' || u > u'~' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            continue;
        switch (u) {
        case u'*': case u'$': case u'-': case u'+': case u'(': case u')': case u'.': case u',': case u':': case u'/':
        case u'%':
            continue;
        default:
            return false;
        }
    }
    static const QRegularExpression valor(
        QStringLiteral("^\\s*(\\*+\\s*)?([A-Z]{0,3}\\$\\s*)?[-+(]?\\s*\\d[\\d.,:/ ]*%?\\)?\\s*[CD]?\\s*$"));
    return valor.match(texto).hasMatch();
}

// Wraps by words, filling each line as far as it goes. Line breaks in the text are kept, and an
// empty paragraph gives an empty line: "a\n\nb" makes three lines, and an empty text makes one.
QStringList QuebraTexto(const QFontMetricsF &fm, const QString &texto, double larguraMm)
{
    const double largura = larguraMm * DpiMedida / MmPorPolegada;
    QStringList r;
    const QStringList partes = texto.split(u'\n');
    for (const QString &parte : partes) {
        if (fm.horizontalAdvance(parte) <= largura) {
            r << parte;
            continue;
        }
        QString linha;
        for (QString palavra : parte.split(u' ')) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + u' ' + palavra;
            if (fm.horizontalAdvance(tentativa) <= largura) {
                linha = tentativa;
                continue;
            }
            // The line so far is closed before the word that did not fit is looked at alone, as
            // that word may be wider than the whole box.
            if (!linha.isEmpty())
                r << linha;
            // A word wider than the box is cut where it no longer fits.
            while (palavra.size() > 1 && fm.horizontalAdvance(palavra) > largura) {
                // The whole word is known not to fit, so the search starts one character shorter.
                // It stops at one character even if that is too wide, so each round takes
                // something off the word and the loop ends.
                int n = palavra.size() - 1;
                while (n > 1 && fm.horizontalAdvance(palavra.left(n)) > largura)
                    --n;
                r << palavra.left(n);
                palavra = palavra.mid(n);
            }
            linha = palavra;
        }
        // The last line of a paragraph is still pending when its words run out.
        r << linha;
    }
    return r;
}

namespace {
// The first `n` characters of `t` back to their last blank, without the
// punctuation left at the end, and the ellipsis; empty when none fit.
QString CortaNoBranco(const QString &t, int n)
{
    if (n <= 0)
        return QString();
    // Looks one character past the cut, so that a word ending exactly there is kept whole. With
    // "ABC DEF" and n = 3 the blank at 3 is found and "ABC…" results; n = 5 would split "DEF" and
    // goes back to the same blank. Without a blank the cut stays at n.
    const int branco = t.left(n + 1).lastIndexOf(u' ');
    if (branco > 0)
        n = branco;
    QString r = t.left(n);
    while (!r.isEmpty() && (r.back().isSpace() || r.back() == u',' || r.back() == u'-' || r.back() == u'/'))
        r.chop(1);
    return r + QStringLiteral("…");
}

// The advances of the Latin-1 letters of a report's font, and after them
// the ellipsis's, in measuring units; measured once per font.
template <typename TGuardada>
const std::vector<double> &LetrasDe(TGuardada &g, const QFontMetricsF &fm)
{
    if (!g.Letras) {
        // Places 0 to 255 are the character codes and 256 is the ellipsis; the table of pairs uses
        // the same numbering.
        g.Letras = std::make_shared<std::vector<double>>(257);
        for (int c = 0; c < 256; ++c)
            (*g.Letras)[c] = fm.horizontalAdvance(QChar(c));
        (*g.Letras)[256] = fm.horizontalAdvance(QStringLiteral("…"));
    }
    return *g.Letras;
}

// The width of `t` (and an ellipsis after it) in the font, in measuring
// units, as a layout gives it. A Latin-1 text is the sum of its letters'
// advances and of what each pair of neighbours adds (kerning), which is
// what the shaping does for these faces: a long report then lays out a
// few hundred pairs instead of every text near its box's width. A face
// whose shaping does more than pairs (checked once on sample texts) and a
// text with an "f" (ligatures) are laid out whole.
template <typename TGuardada>
double LarguraDe(TGuardada &g, const QFontMetricsF &fm, QStringView t, bool reticencias)
{
    const auto inteiro = [&] {
        QString s = t.toString();
        if (reticencias)
            s += QChar(0x2026);
        return fm.horizontalAdvance(s);
    };
    // PorPares is -1 while the font is unchecked, 0 when its texts must be laid out whole and 1
    // when letters and pairs give the exact width.
    if (g.PorPares == 0)
        return inteiro();
    // Also keeps the indexes below within the tables, which end at code 255 and the ellipsis.
    for (const QChar c : t)
        if (c.unicode() > 255 || c == u'f')
            return inteiro();
    const std::vector<double> &letras = LetrasDe(g, fm);
    // One place for each pair of 257 symbols, 66,049 in all, filled only as pairs turn up. NaN
    // marks a pair not measured yet, because 0 is a valid result: most letters simply stand side
    // by side.
    if (!g.Pares)
        g.Pares = std::make_shared<std::vector<float>>(257 * 257, std::numeric_limits<float>::quiet_NaN());
    std::vector<float> &pares = *g.Pares;
    const auto par = [&](char16_t a, int b) {
        // Row of the left letter, column of the right one: "AV" is 65 * 257 + 86 = 16791.
        float &k = pares[size_t(a) * 257 + size_t(b)];
        if (std::isnan(k)) {
            QString s{QChar(a)};
            s += b == 256 ? QChar(0x2026) : QChar(char16_t(b));
            // What the pair adds to its two letters, negative when they move closer: letters of
            // 100 units each that measure 190 together give -10.
            k = float(fm.horizontalAdvance(s) - letras[a] - letras[size_t(b)]);
        }
        return double(k);
    };
    const auto soma = [&](QStringView texto, bool comReticencias) {
        double r = 0;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const char16_t c = texto[i].unicode();
            r += letras[c];
            if (i > 0)
                r += par(texto[i - 1].unicode(), c);
        }
        if (comReticencias) {
            r += letras[256];
            if (!texto.isEmpty())
                r += par(texto.back().unicode(), 256);
        }
        return r;
    };
    // Runs at the font's first text to get this far. The comparison is exact, with and without the
    // ellipsis; a single difference turns the shortcut off for this font for the rest of the run,
    // this text included.
    if (g.PorPares < 0) {
        g.PorPares = 1;
        for (const QString &s : {QStringLiteral("AV. PAULISTA, 1.000 - SAO PAULO/SP [12345]"),
                                 QStringLiteral("Vl.Total 1.234.567,89 (-0,01%)"),
                                 QStringLiteral("WAVE TOYOTA LTDA. AVENIDA YPE"),
                                 QStringLiteral("Comércio de Água Tó Ça"),
                                 QStringLiteral("Tv. Lw Pj Yo; rv, ty. A'V \"W\" 77/11")}) {
            if (soma(s, false) != fm.horizontalAdvance(s) || soma(s, true) != fm.horizontalAdvance(s + QChar(0x2026))) {
                g.PorPares = 0;
                return inteiro();
            }
        }
    }
    return soma(t, reticencias);
}
// What the letters' advances alone say of a text against a box: it fits
// with a clear margin, it clearly does not, or it must be measured with its
// pairs; also a letter beyond Latin-1, or a line break when looked for.
enum class TPelasLetras { Cabe, NaoCabe, Medir, NaoLatin, Quebra };

// Sums the letters' advances without kerning and trusts the sum only outside a band of 5% around
// the width. For a box of 1000 units, 940 is Cabe, 1060 is NaoCabe, and 1000 is Medir, which the
// caller settles with LarguraDe.
TPelasLetras PelasLetras(const std::vector<double> &letras, QStringView t, double largura, bool procuraQuebra)
{
    // Four running sums, so that each addition need not wait for the one
    // before: most of a report's texts are measured here.
    const char16_t *p = t.utf16();
    const qsizetype n = t.size();
    double s[4] = {0, 0, 0, 0};
    qsizetype i = 0;
    const auto quebra = [](char16_t c) { return c == u'\n'; };
    for (; i + 4 <= n; i += 4) {
        const char16_t a = p[i], b = p[i + 1], c = p[i + 2], d = p[i + 3];
        // Stops at the first group of four with a break or a letter beyond Latin-1. NaoLatin
        // therefore says nothing about breaks further on, and CabeNaLinha looks for them itself.
        if (procuraQuebra && (quebra(a) || quebra(b) || quebra(c) || quebra(d)))
            return TPelasLetras::Quebra;
        // The four codes joined by OR exceed 255 exactly when at least one of them does, so one
        // test protects the four look-ups.
        if ((a | b | c | d) > 255)
            return TPelasLetras::NaoLatin;
        s[0] += letras[a];
        s[1] += letras[b];
        s[2] += letras[c];
        s[3] += letras[d];
    }
    // The up to three letters left over, added to the same sums.
    for (; i < n; ++i) {
        if (procuraQuebra && quebra(p[i]))
            return TPelasLetras::Quebra;
        if (p[i] > 255)
            return TPelasLetras::NaoLatin;
        s[i & 3] += letras[p[i]];
    }
    double soma = (s[0] + s[1]) + (s[2] + s[3]);
    // Summed in another order the last bits may differ: a sum that near a
    // margin is summed again letter by letter, as it always was, so no text
    // is told otherwise.
    const double folga = largura * 1e-9;
    if (std::abs(soma - largura * 0.95) <= folga || std::abs(soma - largura * 1.05) <= folga) {
        soma = 0;
        for (const QChar c : t)
            soma += letras[c.unicode()];
    }
    if (soma <= largura * 0.95)
        return TPelasLetras::Cabe;
    if (soma > largura * 1.05)
        return TPelasLetras::NaoCabe;
    return TPelasLetras::Medir;
}
} // namespace

QString CortaComReticencias(const QFontMetricsF &fm, const QString &texto, double larguraMm)
{
    const double largura = larguraMm * DpiMedida / MmPorPolegada;
    const QString reticencias = QStringLiteral("…");
    const QString t = texto.trimmed();
    if (fm.horizontalAdvance(t) <= largura)
        return t;
    // The longest start that fits, then back to the last blank in it.
    int n = int(t.size());
    // Jumps in proportion to the excess instead of trying one length after another. With 40
    // letters measuring 2000 units for a box of 1000, the next try is 20; if those measure 1050,
    // it is 19. Taking at most n - 1 makes n fall at each step, down to 0 when not even one letter
    // fits beside the ellipsis.
    while (n > 0 && fm.horizontalAdvance(t.left(n) + reticencias) > largura)
        n = std::min(n - 1, int(n * largura / fm.horizontalAdvance(t.left(n) + reticencias)));
    return CortaNoBranco(t, n);
}

double LarguraTextoMm(const QFont &fonte, const QString &texto)
{
    return PxParaMm(QFontMetricsF(fonte, const_cast<QPaintDevice *>(DispositivoMedida())).horizontalAdvance(texto));
}

// Loads the report faces at most once per process. A call made before the application object
// exists does not count as done, so a later one can still load them.
void RegistraFontesRelatorio()
{
    static bool feito = false;
    if (feito || !QGuiApplication::instance())
        return;
    feito = true;
    // Wine's faces are metric-compatible with the ones the layouts name,
    // but Debian keeps them out of fontconfig's folders.
    QStringList pastas{QStringLiteral("/usr/share/wine/fonts")};
    // A folder given by the environment is searched first, and its faces are loaded even on a
    // machine that already has Tahoma; without it, an installed Tahoma ends the work here.
    const QString extra = qEnvironmentVariable("KORVANE_PASTA_FONTES");
    if (!extra.isEmpty())
        pastas.prepend(extra);
    if (extra.isEmpty() && QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;  // the machine has it already
    for (const QString &pasta : pastas) {
        const QDir d(pasta);
        for (const QString &arquivo : d.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(d.filePath(arquivo));
    }
}

namespace {
// The element's font, smaller step by step until the amount fits its box
// (down to a size still legible); the report is told when even that is not
// enough.
TFonteElemento FonteQueCabe(TRelatorio &rel, const TFonteElemento &fonte, const QString &texto, double larguraMm)
{
    constexpr double Menor = 4.5;
    TFonteElemento f = fonte;
    double tamanho = f.Tamanho > 0 ? f.Tamanho : rel.TamanhoFonte;
    // Steps down before the first test, since callers come here only after the full size has
    // failed. From 8 points it tries 7.75, 7.5 and so on to 4.5, and returns the first size that
    // fits.
    do {
        tamanho -= 0.25;
        f.Tamanho = tamanho;
    } while (tamanho > Menor && !rel.CabeNaLargura(f, texto, larguraMm));
    // The last size tried is used even when it does not fit; the notice ends up in the Avisos of
    // the finished pages.
    if (!rel.CabeNaLargura(f, texto, larguraMm))
        rel.AvisaValor(texto);
    return f;
}
} // namespace

double TRelTextoBase::AlturaNecessaria(const TRelatorio &rel) const
{
    // Only a wrapping text can make its band grow; the others shrink or are cut inside the height
    // they were given.
    if (!Quebrar)
        return Ret.height();
    const QString texto = TextoAtual();
    if (texto.isEmpty() || (!texto.contains(u'\n') && rel.CabeNaLargura(Fonte, texto, Ret.width())))
        return Ret.height();
    const QFontMetricsF &fm = rel.MedidasDe(Fonte);
    // Uses the same wrapping as Imprime, so the height found here is the one the lines will take.
    // The box grows but never shrinks: three lines of 4 mm in a box of 10 mm need 12, two keep the
    // 10.
    return std::max(Ret.height(), QuebraTexto(fm, texto, Ret.width()).size() * PxParaMm(fm.lineSpacing()));
}

// Tries the cheap case first, then shrinks an amount, wraps when allowed and otherwise cuts. A
// wrapping text is asked for twice per print, once by AlturaNecessaria and once here, so its
// callback must answer the same both times and must not add up totals.
void TRelTextoBase::Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem)
{
    QString texto = TextoAtual();
    TRelatorio::TFonteGuardada &g = rel.Guardada(Fonte);
    // An empty text makes an item too, so its background colour is not lost.
    if (texto.isEmpty() || rel.CabeNaLinha(g, texto, Ret.width())) {
        // Made in its place on the page.
        PreencheTexto(itens.emplace_back(), origem, std::move(texto), g.Item);
        return;
    }
    // Comes before the wrapping, so that an amount is not split over two lines even when Quebrar
    // is set.
    if (TextoEhValor(texto)) {
        // An amount is shown whole: a smaller size of the same face.
        const TFonteElemento f = FonteQueCabe(rel, Fonte, texto, Ret.width());
        TItemPagina item = ItemTexto(rel, origem, texto);
        item.Fonte = rel.FonteItemDe(f);
        // Kept on the line the full-size text stood on.
        const QFontMetricsF &grande = rel.MedidasDe(Fonte);
        const QFontMetricsF &pequena = rel.MedidasDe(f);
        item.Ret.translate(0, PxParaMm(grande.ascent() - pequena.ascent()));
        itens.push_back(std::move(item));
        return;
    }
    const QFontMetricsF &fm = rel.MedidasDe(Fonte);
    if (Quebrar) {
        // One item per line, which lets Distribui carry the later lines to the next page when the
        // band is taller than the room left.
        const QStringList linhas = QuebraTexto(fm, texto, Ret.width());
        const double alturaLinha = PxParaMm(fm.lineSpacing());
        for (int i = 0; i < linhas.size(); ++i) {
            TItemPagina item = ItemTexto(rel, origem, linhas[i]);
            item.Ret = QRectF(item.Ret.x(), item.Ret.y() + i * alturaLinha, item.Ret.width(),
                              i == 0 ? std::max(item.Ret.height(), alturaLinha) : alturaLinha);
            itens.push_back(std::move(item));
        }
        return;
    }
    // The cut text stays on one line, so breaks become blanks before it is measured.
    texto.replace(u'\n', u' ');
    itens.push_back(ItemTexto(rel, origem, rel.CortaNaLargura(Fonte, texto, Ret.width())));
}

// Texto wins over Valor when both are set, and with neither the element prints empty. Null values
// also print empty, rather than as zero.
QString TRelTexto::TextoAtual() const
{
    if (Texto)
        return Texto();
    if (!Valor)
        return QString();
    // The test below is a shortcut for plain strings. QVariant keeps the pointer to its type's
    // interface without the two lowest bits, hence the shift. It relies on Qt's private layout; a
    // string that missed it would still be returned by the switch further down.
    const QVariant v = Valor();
    // Most callbacks give the text itself.
    if (v.data_ptr().packedType == quintptr(QMetaType::fromType<QString>().iface()) >> 2 && !v.data_ptr().is_null)
        return *static_cast<const QString *>(v.constData());
    if (!v.isValid() || v.isNull())
        return QString();
    // Money is formatted from its own type instead of passing through a double. The compiled mask
    // is kept and made again only when Mascara has changed.
    if (v.metaType() == QMetaType::fromType<Moeda>()) {
        if (m_formato.Mascara() != Mascara)
            m_formato = TFormatoNumero(Mascara);
        return m_formato(*static_cast<const Moeda *>(v.constData()));
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Mascara.isEmpty() ? v.toString() : FormataNumero(Mascara, v.toDouble());
    // A date without a mask gets day, month and year; a date with time hands its mask on as it is,
    // empty or not.
    case QMetaType::QDate:
        return FormataDataHora(Mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : Mascara, v.toDate());
    case QMetaType::QDateTime:
        return FormataDataHora(Mascara, v.toDateTime());
    case QMetaType::QString:
        return *static_cast<const QString *>(v.constData());
    default:
        return v.toString();
    }
}

// The field is looked up at each print, so it gives the row the dataset stands on then. The
// dataset is held by reference and must outlive the printing; the field name is copied.
void TRelTexto::Campo(TDataSet &ds, const QString &campo)
{
    Valor = [&ds, campo] { return ds.FieldByName(campo).Value(); };
}

// Puts the unfilled pattern on the page, because the total is unknown until the last page is done.
// The flag makes ImprimeBanda note where the item lies, and Conclui replaces "%1" and "%2" there.
void TRelNumeroPagina::Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem)
{
    TItemPagina item = ItemTexto(rel, origem, Formato);
    item.NumeroPagina = true;
    itens.push_back(std::move(item));
    rel.m_numeroImpresso = true;
}

// Without a Momento the clock is read at each print; setting it gives all pages the same stamp.
QString TRelDataHora::TextoAtual() const
{
    return FormataDataHora(Mascara, Momento.isNull() ? QDateTime::currentDateTime() : Momento);
}

// Called for the height and again for the printing of the same band, so the last wrapping is kept
// and reused while nothing it depends on has changed.
QStringList TRelMemo::LinhasQuebradas(const TRelatorio &rel, double *alturaLinha) const
{
    TRelatorio::TFonteGuardada &g = rel.Guardada(Fonte);
    const QFontMetricsF &fm = rel.MedidasDe(g);
    // Set before any return, as callers need the height also when the lines come from the kept
    // result.
    if (alturaLinha)
        *alturaLinha = PassoPelaTinta ? rel.PassoLinha(Fonte) : PxParaMm(fm.lineSpacing());
    if (!QuebraLinha)
        return Linhas;
    // The run number is part of the key because Inicia empties the font list: a new entry could
    // sit at the old address with another font, and the pointer alone would not show it.
    if (m_rodadaLida == rel.m_rodada && m_fonteLida == &g && m_larguraLida == Ret.width() && m_linhasLidas == Linhas)
        return m_linhasQuebradas;
    QStringList r;
    for (const QString &paragrafo : Linhas)
        r << QuebraTexto(fm, paragrafo, Ret.width());
    m_rodadaLida = rel.m_rodada;
    m_fonteLida = &g;
    m_larguraLida = Ret.width();
    m_linhasLidas = Linhas;
    m_linhasQuebradas = r;
    return r;
}

double TRelMemo::AlturaNecessaria(const TRelatorio &rel) const
{
    if (!Esticar)
        return Ret.height();
    double alturaLinha = 0;
    const int n = int(LinhasQuebradas(rel, &alturaLinha).size());
    return std::max(Ret.height(), n * alturaLinha);
}

void TRelMemo::Imprime(TRelatorio &rel, std::vector<TItemPagina> &itens, QPointF origem)
{
    double alturaLinha = 0;
    const QStringList linhas = LinhasQuebradas(rel, &alturaLinha);
    const double altura = Esticar ? std::max(Ret.height(), linhas.size() * alturaLinha) : Ret.height();
    const TFonteItem fonte = rel.FonteItemDe(Fonte);
    // Whole lines that fit a box of fixed height, and at least one: 10 mm with lines of 4 mm shows
    // two. The 0.01 mm keeps a box meant for exactly three lines from losing the last to rounding.
    const int cabem = Esticar ? int(linhas.size()) : std::max(1, int((altura + 0.01) / alturaLinha));
    for (int i = 0; i < linhas.size() && i < cabem; ++i) {
        const double y = i * alturaLinha;
        TItemPagina item;
        item.Ret = QRectF(Ret.x() + origem.x(), Ret.y() + origem.y() + y, Ret.width(), alturaLinha);
        item.Texto = linhas[i];
        item.Fonte = fonte;
        // A line that does not fit its box, or the last one shown of a memo
        // that does not stretch, is never left to run over its neighbours:
        // an amount shrinks, a text is cut at a word and marked.
        const bool ultimaVisivel = i == cabem - 1 && linhas.size() > cabem;
        // When more lines follow than can be shown, the last visible one is marked even if it fits
        // by itself: "Rua A" becomes "Rua A …". An amount in that place is cut like a text, since
        // shrinking it would hide that something follows.
        if (ultimaVisivel || !rel.CabeNaLargura(Fonte, item.Texto, Ret.width())) {
            if (TextoEhValor(item.Texto) && !ultimaVisivel) {
                item.Fonte = rel.FonteItemDe(FonteQueCabe(rel, Fonte, item.Texto, Ret.width()));
            } else {
                item.Texto = CortaComReticencias(rel.MedidasDe(Fonte), ultimaVisivel ? item.Texto + QStringLiteral(" …") : item.Texto,
                                                 Ret.width());
            }
        }
        item.Alinhamento = quint16((Alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        TDesenhoItem d;
        d.Cor = Cor;
        item.DefineDesenho(d, m_desenho);
        itens.push_back(std::move(item));
    }
}

void TRelImagem::Imprime(TRelatorio &, std::vector<TItemPagina> &itens, QPointF origem)
{
    if (Imagem.isNull())
        return;
    QRectF r = Ret.translated(origem);
    if (Proporcional) {
        // 96 dpi as the picture's natural size when it may not be enlarged.
        QSizeF natural(Imagem.width() * MmPorPolegada / 96.0, Imagem.height() * MmPorPolegada / 96.0);
        // At 96 dpi a picture of 192 x 96 pixels is 50.8 x 25.4 mm. In a box of 35 x 18 mm it is
        // reduced to 35 x 17.5; one smaller than the box keeps its size unless Ampliar is set.
        // Without Proporcional the picture fills the box.
        QSizeF s = natural;
        if (Ampliar || s.width() > r.width() || s.height() > r.height())
            s = natural.scaled(r.size(), Qt::KeepAspectRatio);
        QPointF canto = r.topLeft();
        if (Centralizada)
            canto += QPointF((r.width() - s.width()) / 2, (r.height() - s.height()) / 2);
        r = QRectF(canto, s);
    }
    TItemPagina item;
    item.Tipo = TItemPagina::itImagem;
    item.Ret = r;
    TDesenhoItem d;
    // QImage shares its pixels between copies, so this does not duplicate the picture.
    d.Imagem = std::make_shared<const QImage>(Imagem);
    item.DefineDesenho(d, m_desenho);
    itens.push_back(std::move(item));
}

void TRelLinha::Imprime(TRelatorio &, std::vector<TItemPagina> &itens, QPointF origem)
{
    const QRectF r = Ret.translated(origem);
    TItemPagina item;
    item.Tipo = TItemPagina::itLinha;
    // A line takes only one side of its box, the top edge when horizontal and the left edge
    // otherwise; the other dimension has no effect.
    item.Ret = Orientacao == Qt::Horizontal ? QRectF(r.topLeft(), QPointF(r.right(), r.top()))
                                            : QRectF(r.topLeft(), QPointF(r.left(), r.bottom()));
    TDesenhoItem d;
    d.Espessura = Espessura;
    d.Estilo = Estilo;
    d.Cor = Cor;
    item.DefineDesenho(d, m_desenho);
    itens.push_back(std::move(item));
}

void TRelMoldura::Imprime(TRelatorio &, std::vector<TItemPagina> &itens, QPointF origem)
{
    const QRectF r = Ret.translated(origem);
    TDesenhoItem d;
    d.Espessura = Espessura;
    d.Cor = Cor;
    // Each side is an item of its own, a rectangle without height or without width, so that sides
    // can be switched on separately.
    const auto lado = [&](QPointF a, QPointF b) {
        TItemPagina item;
        item.Tipo = TItemPagina::itLinha;
        item.Ret = QRectF(a, b);
        item.DefineDesenho(d, m_desenho);
        itens.push_back(std::move(item));
    };
    if (Superior)
        lado(r.topLeft(), r.topRight());
    if (Inferior)
        lado(r.bottomLeft(), r.bottomRight());
    if (Esquerda)
        lado(r.topLeft(), r.bottomLeft());
    if (Direita)
        lado(r.topRight(), r.bottomRight());
}

void TRelForma::Imprime(TRelatorio &, std::vector<TItemPagina> &itens, QPointF origem)
{
    TItemPagina item;
    item.Tipo = Forma == Elipse ? TItemPagina::itElipse
              : Forma == RetanguloArredondado ? TItemPagina::itRetanguloArredondado
                                              : TItemPagina::itRetangulo;
    item.Ret = Ret.translated(origem);
    TDesenhoItem d;
    d.Espessura = Espessura;
    d.Cor = Cor;
    d.Preenchimento = Preenchimento;
    item.DefineDesenho(d, m_desenho);
    itens.push_back(std::move(item));
}

// ---------------------------------------------------------------------------
// Bands and row sources

TRelRotulo *TRelBanda::Rotulo(double x, double y, double largura, double altura, const QString &texto,
                              int alinhamento)
{
    auto *r = Adiciona<TRelRotulo>(x, y, largura, altura);
    r->Texto = texto;
    r->Alinhamento = alinhamento;
    return r;
}

// A band has a single direct child. A second call destroys the first one and leaves pointers to it
// dangling; to chain bands, call this on the child returned.
TRelBanda *TRelBanda::AdicionaFilha(double altura)
{
    m_filha = std::make_unique<TRelBanda>(TTipoBanda::Filha, altura);
    return m_filha.get();
}

// The source only refers to the dataset, which must stay alive while the report renders, and
// rendering moves its cursor.
TFonteLinhas LinhasDe(TDataSet &ds)
{
    return {[&ds] { ds.First(); }, [&ds] { ds.Next(); }, [&ds] { return ds.Eof(); }};
}

// The rows from `primeira` up to but not including `fim`, counted from 0, while RecNo counts from
// 1. With 10 and 20 it starts at record 11 and ends on reaching 21, so records 11 to 20 are
// printed. An empty range is tested first and answers without asking the dataset.
TFonteLinhas LinhasDe(TDataSet &ds, int primeira, int fim)
{
    return {[&ds, primeira] { ds.SetRecNo(primeira + 1); }, [&ds] { ds.Next(); },
            [&ds, primeira, fim] { return primeira >= fim || ds.Eof() || ds.RecNo() > fim; }};
}

// For rows held in memory. The caller's `linha` is the cursor: the callbacks of the elements read
// it as an index from 0 to n - 1, and it must outlive the rendering. After the last row it equals
// n.
TFonteLinhas LinhasContadas(int n, int &linha)
{
    return {[&linha] { linha = 0; }, [&linha] { ++linha; }, [&linha, n] { return linha >= n; }};
}

// ---------------------------------------------------------------------------
// The report

TRelatorio::TRelatorio() = default;
TRelatorio::~TRelatorio() = default;

// Makes the band at the first request and returns the same one afterwards, so its pointer stays
// good. A later positive height replaces the old one; zero only fetches the band.
TRelBanda *TRelatorio::Singular(std::unique_ptr<TRelBanda> &b, TTipoBanda tipo, double altura)
{
    if (!b)
        b = std::make_unique<TRelBanda>(tipo, altura);
    else if (altura > 0)
        b->Altura = altura;
    return b.get();
}

TRelBanda *TRelatorio::CabecalhoPagina(double a) { return Singular(m_cabecalhoPagina, TTipoBanda::CabecalhoPagina, a); }
TRelBanda *TRelatorio::BandaTitulo(double a) { return Singular(m_titulo, TTipoBanda::Titulo, a); }
TRelBanda *TRelatorio::CabecalhoColunas(double a) { return Singular(m_cabecalhoColunas, TTipoBanda::CabecalhoColunas, a); }
TRelBanda *TRelatorio::Detalhe(double a) { return Singular(m_detalhe, TTipoBanda::Detalhe, a); }
TRelBanda *TRelatorio::Resumo(double a) { return Singular(m_resumo, TTipoBanda::Resumo, a); }
TRelBanda *TRelatorio::RodapePagina(double a) { return Singular(m_rodapePagina, TTipoBanda::RodapePagina, a); }

// The order of the calls sets the nesting: the first group added is level 0, the outermost. The
// returned pointer survives further additions because the list holds pointers, not the groups
// themselves.
TRelGrupo *TRelatorio::AdicionaGrupo(std::function<QVariant()> chave, double alturaCabecalho, double alturaRodape)
{
    auto g = std::make_unique<TRelGrupo>();
    g->Chave = std::move(chave);
    g->Cabecalho = std::make_unique<TRelBanda>(TTipoBanda::CabecalhoGrupo, alturaCabecalho);
    g->Rodape = std::make_unique<TRelBanda>(TTipoBanda::RodapeGrupo, alturaRodape);
    m_grupos.push_back(std::move(g));
    return m_grupos.back().get();
}

// `linhas` is called for each printed detail row and so can give the rows that belong to it. The
// header and footer start with height 0 and grow with their elements.
TRelSubDetalhe *TRelatorio::AdicionaSubDetalhe(std::function<TFonteLinhas()> linhas, double altura)
{
    auto s = std::make_unique<TRelSubDetalhe>();
    s->Linhas = std::move(linhas);
    s->Banda = std::make_unique<TRelBanda>(TTipoBanda::SubDetalhe, altura);
    s->Cabecalho = std::make_unique<TRelBanda>(TTipoBanda::CabecalhoSubDetalhe, 0);
    s->Rodape = std::make_unique<TRelBanda>(TTipoBanda::RodapeSubDetalhe, 0);
    m_subDetalhes.push_back(std::move(s));
    return m_subDetalhes.back().get();
}

// Lists bands with their chains of children, for settings applied to the whole report. The order
// is not that of printing.
std::vector<TRelBanda *> TRelatorio::Bandas() const
{
    std::vector<TRelBanda *> r;
    const auto poe = [&r](TRelBanda *b) {
        for (; b; b = b->Filha())
            r.push_back(b);
    };
    for (auto *b : {m_cabecalhoPagina.get(), m_titulo.get(), m_cabecalhoColunas.get(), m_detalhe.get(),
                    m_resumo.get(), m_rodapePagina.get()})
        poe(b);
    for (const auto &g : m_grupos) {
        poe(g->Cabecalho.get());
        poe(g->Rodape.get());
    }
    for (const auto &s : m_subDetalhes) {
        poe(s->Cabecalho.get());
        poe(s->Banda.get());
        poe(s->Rodape.get());
    }
    return r;
}

QSizeF TRelatorio::TamanhoPaginaMm() const
{
    // Asked of QPageSize once per paper: a rendering asks for it per band.
    static const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    static const QSizeF carta = QPageSize(QPageSize::Letter).size(QPageSize::Millimeter);
    const QSizeF s = Papel == TTamanhoPapel::A4 ? a4 : carta;
    return Orientacao == TOrientacaoPapel::Retrato ? s : s.transposed();
}

// The margins are zero because the items' positions already include the report's own Margens.
QPageLayout TRelatorio::LayoutPagina() const
{
    return QPageLayout(QPageSize(Papel == TTamanhoPapel::A4 ? QPageSize::A4 : QPageSize::Letter),
                       Orientacao == TOrientacaoPapel::Retrato ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Finds the entry for the values in effect, after the report's name and size have filled in for an
// empty name or a size of zero. An element that sets nothing thus shares its entry with one that
// names the same font outright. Methods declared const fill these entries without a lock, so a
// report object must be used by one thread at a time.
TRelatorio::TFonteGuardada &TRelatorio::Guardada(const TFonteElemento &f) const
{
    const QString &nome = f.Nome.isEmpty() ? NomeFonte : f.Nome;
    const double tamanho = f.Tamanho > 0 ? f.Tamanho : TamanhoFonte;
    const auto igual = [&](const TFonteGuardada &g) {
        // The name is most often the very text the entry was made from.
        return g.Tamanho == tamanho && g.Negrito == f.Negrito && g.Italico == f.Italico && g.Sublinhado == f.Sublinhado
            && ((g.Nome.constData() == nome.constData() && g.Nome.size() == nome.size()) || g.Nome == nome);
    };
    // An element asks several times running for the same font.
    if (m_ultimaFonte && igual(*m_ultimaFonte))
        return *m_ultimaFonte;
    for (TFonteGuardada &g : m_fontes)
        if (igual(g))
            return *(m_ultimaFonte = &g);
    QFont fonte(nome);
    fonte.setPointSizeF(tamanho);
    fonte.setBold(f.Negrito);
    fonte.setItalic(f.Italico);
    fonte.setUnderline(f.Sublinhado);
    // The metrics, letters and pairs are made at first use; the two -1 mean that the line step and
    // the pair check are still to be done.
    m_fontes.push_back({nome, tamanho, f.Negrito, f.Italico, f.Sublinhado, fonte, TFonteItem(fonte), nullptr, nullptr,
                        nullptr, -1, -1});
    return *(m_ultimaFonte = &m_fontes.back());
}

QFont TRelatorio::FonteDe(const TFonteElemento &f) const { return Guardada(f).Fonte; }

TFonteItem TRelatorio::FonteItemDe(const TFonteElemento &f) const { return Guardada(f).Item; }

bool TRelatorio::CabeNaLargura(const TFonteElemento &f, const QString &texto, double larguraMm) const
{
    TFonteGuardada &g = Guardada(f);
    const QFontMetricsF &fm = MedidasDe(g);
    const std::vector<double> &letras = LetrasDe(g, fm);
    const double largura = larguraMm * DpiMedida / MmPorPolegada;
    // Kerning moves letters a little: only a clear margin is trusted, either
    // way; a text near the width is laid out.
    switch (PelasLetras(letras, texto, largura, false)) {
    case TPelasLetras::Cabe:
        return true;
    case TPelasLetras::NaoCabe:
        return false;
    default:
        return LarguraDe(g, fm, texto, false) <= largura;
    }
}

bool TRelatorio::CabeNaLinha(TFonteGuardada &g, const QString &texto, double larguraMm) const
{
    // CabeNaLargura's sum, with the line break looked for in the same pass.
    const QFontMetricsF &fm = MedidasDe(g);
    const std::vector<double> &letras = LetrasDe(g, fm);
    const double largura = larguraMm * DpiMedida / MmPorPolegada;
    switch (PelasLetras(letras, texto, largura, true)) {
    case TPelasLetras::Cabe:
        return true;
    case TPelasLetras::NaoCabe:
    case TPelasLetras::Quebra:
        return false;
    // The letters were left at the first one beyond Latin-1, so a break after it has not been seen
    // yet.
    case TPelasLetras::NaoLatin:
        if (texto.contains(u'\n'))
            return false;
        [[fallthrough]];
    default:
        return LarguraDe(g, fm, texto, false) <= largura;
    }
}

// Does the work of CortaComReticencias with the kept letter widths, and falls back on it for a
// letter beyond Latin-1 or a text that may fit whole.
QString TRelatorio::CortaNaLargura(const TFonteElemento &f, const QString &texto, double larguraMm) const
{
    const QFontMetricsF &fm = MedidasDe(f);
    const std::vector<double> &letras = LetrasDe(Guardada(f), fm);
    const QString t = texto.trimmed();
    const double largura = larguraMm * DpiMedida / MmPorPolegada;
    // The ellipsis is paid for first. With a box of 100 units, an ellipsis of 10 and letters of 8,
    // eleven letters reach 98 and the twelfth would make 106, so n stops at 11.
    double soma = letras[256];
    int n = 0;
    for (; n < t.size(); ++n) {
        const char16_t c = t[n].unicode();
        if (c > 255)
            return CortaComReticencias(fm, texto, larguraMm);
        if (soma + letras[c] > largura)
            break;
        soma += letras[c];
    }
    // All of it with room for the ellipsis: measured whole, as it may fit.
    if (n == t.size())
        return CortaComReticencias(fm, texto, larguraMm);
    // The letters' widths place the cut; the width with the pairs confirms
    // it, or the search goes on down from there.
    TFonteGuardada &g = Guardada(f);
    while (n > 0 && LarguraDe(g, fm, QStringView(t).left(n), true) > largura)
        n = std::min(n - 1, int(n * largura / LarguraDe(g, fm, QStringView(t).left(n), true)));
    return CortaNoBranco(t, n);
}

double TRelatorio::PassoLinha(const TFonteElemento &f) const
{
    TFonteGuardada &g = Guardada(f);
    // Measured once per font and run; a negative step means not yet.
    if (g.Passo < 0) {
        const QFontMetricsF &fm = MedidasDe(f);
        // The tallest accent over a capital and the deepest descender, with a
        // hair of space between them.
        const QRectF tinta = fm.tightBoundingRect(QStringLiteral("ÁÉÍÓÚÂÊÔÃÕÀÇÑçgjpqy()[]/|"));
        g.Passo = PxParaMm(std::max(fm.lineSpacing(), tinta.height() + fm.height() * 0.05));
    }
    return g.Passo;
}

const QFontMetricsF &TRelatorio::MedidasDe(const TFonteElemento &f) const { return MedidasDe(Guardada(f)); }

const QFontMetricsF &TRelatorio::MedidasDe(TFonteGuardada &g) const
{
    if (!g.Medidas)
        g.Medidas = std::make_shared<QFontMetricsF>(g.Fonte, const_cast<QPaintDevice *>(DispositivoMedida()));
    return *g.Medidas;
}

// The design height, or the bottom of the lowest visible element if that is further down: an
// element at 7 mm that needs 12 makes a band of 10 mm grow to 19.
double TRelatorio::AlturaBanda(const TRelBanda &b) const
{
    double h = b.Altura;
    for (const auto &e : b.Elementos)
        if (e->Visivel)
            h = std::max(h, e->Ret.y() + e->AlturaNecessaria(*this));
    return h;
}

// The lowest point the body may reach. On portrait A4 with a bottom margin of 15 mm and a footer
// of 10 mm it is 297 - 15 - 10 = 272 mm. The footer counts with its design height, the same that
// FechaPagina uses to place it.
double TRelatorio::LimiteCorpo() const
{
    double limite = (m_alturaPagina > 0 ? m_alturaPagina : TamanhoPaginaMm().height()) - Margens.bottom();
    if (m_rodapePagina && m_rodapePagina->Visivel)
        limite -= m_rodapePagina->Altura;
    return limite;
}

// Prints a band and then its chain of children, and tells whether the band itself was printed. The
// height is taken after AntesImprimir, since that callback may change texts, sizes or visibility.
// With `quebraPermitida` false, as for headers and footers, it neither starts a page nor spreads
// over several.
bool TRelatorio::ImprimeBanda(TRelBanda *banda, bool quebraPermitida)
{
    if (!banda || !banda->Visivel)
        return false;
    if (banda->AntesImprimir && !banda->AntesImprimir(*banda))
        return false;
    if (!banda->Visivel)
        return false;
    const double h = AlturaBanda(*banda);
    // A group header opening keeps room for a row below it: it never stands
    // alone at the foot of a page.
    const double reserva = m_capturando && banda->Tipo == TTipoBanda::CabecalhoGrupo && m_detalhe && m_detalhe->Visivel
                               ? m_detalhe->Altura
                               : 0;
    // On a page whose body is still empty no break is made, not even for NovaPaginaAntes;
    // otherwise a band taller than the page would open pages without end. With a limit of 272, a
    // group header of 6 mm at 265 fits by itself, but a detail of 5 mm below it would not, so both
    // go to the next page.
    if (quebraPermitida && !m_corpoVazio &&
        (banda->NovaPaginaAntes || m_y + h + reserva > LimiteCorpo() + 1e-6)) {
        NovaPagina();
    }
    const QPointF origem(Margens.left(), m_y);
    // A band that fits goes straight onto the page; one taller than the
    // room left is gathered first and spread over pages.
    const bool cabe = !quebraPermitida || m_y + h <= LimiteCorpo() + 1e-6;
    // The reference is taken only after the possible NovaPagina, because adding a page can move
    // the list of pages in memory.
    std::vector<TItemPagina> separados;
    std::vector<TItemPagina> &itens = cabe ? m_paginas.back().Itens : separados;
    if (banda->Cor.isValid()) {
        TItemPagina fundo;
        fundo.Tipo = TItemPagina::itRetangulo;
        fundo.Ret = QRectF(origem, QSizeF(LarguraUtil(), h));
        TDesenhoItem d;
        d.Cor = QColor();
        d.Preenchimento = banda->Cor;
        fundo.DefineDesenho(d, m_fundos);
        itens.push_back(std::move(fundo));
    }
    // A child band is recorded under the kind of the band it hangs from, so the kind is left alone
    // here.
    if (banda->Tipo != TTipoBanda::Filha)
        m_tipoCadeia = banda->Tipo;
    // Notes where a group header begins, for AbreGrupo to copy it. This comes after the page
    // break, so it is the page the header really stands on, and only the first band of the chain
    // sets it.
    if (m_capturando && m_capPagina < 0) {
        m_capPagina = int(m_paginas.size()) - 1;
        m_capItem = int(m_paginas.back().Itens.size());
        m_capY = m_y;
    }
    const int primeiro = int(itens.size());
    // Raised again by a page number element, so bands without one are not searched for it.
    m_numeroImpresso = false;
    for (const auto &e : banda->Elementos)
        if (e->Visivel)
            e->Imprime(*this, itens, origem);
    if (cabe) {
        if (m_numeroImpresso)
            AnotaNumeros(int(m_paginas.size()) - 1, primeiro, int(itens.size()));
        AnotaBanda(m_paginas.back(), primeiro, int(itens.size()));
        m_y += h;
    } else {
        m_y = Distribui(std::move(separados), m_y + h);
    }
    // Headers and footers printed during a page change do not count as body; the page stays empty
    // until a band of the rows arrives.
    if (!m_naQuebra)
        m_corpoVazio = false;
    if (banda->DepoisImprimir)
        banda->DepoisImprimir(*banda);
    // A band that is not printed returns before this point, so its children are left out with it.
    ImprimeBanda(banda->Filha(), quebraPermitida);  // which prints its own child
    return true;
}

double TRelatorio::Distribui(std::vector<TItemPagina> itens, double fundoBanda)
{
    // A band taller than the room a page has (a long memo) goes on over the
    // following pages, line by line, so nothing falls off the page.
    std::stable_sort(itens.begin(), itens.end(),
                     [](const TItemPagina &a, const TItemPagina &b) { return a.Ret.top() < b.Ret.top(); });
    // How far the items are moved up from where the band would have put them on its first page.
    // Say the limit is 272 and an item spans 270 to 274: it opens a new page, and if m_y is 35
    // there, the offset is 235. The next item, at 274, lands at 39, and a band bottom of 300 is
    // returned as 65.
    double deslocamento = 0;
    size_t i = 0;
    while (i < itens.size()) {
        const double limite = LimiteCorpo() + 1e-6;
        auto &pagina = m_paginas.back().Itens;
        const int primeiro = int(pagina.size());
        bool algum = false;
        for (; i < itens.size(); ++i) {
            TItemPagina &item = itens[i];
            const double fundo = item.Ret.bottom() - deslocamento;
            // An item taller than a whole page body stays where it starts.
            const bool cabeNumaPagina = item.Ret.height() <= limite - Margens.top();
            // Breaks only when this page already holds something. The first item on a fresh page
            // is placed whatever its height, so each round places at least one and the loop ends.
            if (fundo > limite && cabeNumaPagina && (algum || !m_corpoVazio))
                break;
            item.Ret.translate(0, -deslocamento);
            pagina.push_back(std::move(item));
            algum = true;
            m_corpoVazio = false;
        }
        AnotaNumeros(int(m_paginas.size()) - 1, primeiro, int(pagina.size()));
        AnotaBanda(m_paginas.back(), primeiro, int(pagina.size()));
        if (i < itens.size()) {
            // Must come before the offset, as it sets m_y below the headers of the new page.
            NovaPagina();
            deslocamento = itens[i].Ret.top() - m_y;
        }
    }
    return fundoBanda - deslocamento;
}

// Records which items of the page came from one print of a band, from `primeiro` up to but not
// including `fim`, with the groups open at that moment.
void TRelatorio::AnotaBanda(TPaginaRelatorio &pagina, int primeiro, int fim)
{
    TBandaImpressa b;
    b.Tipo = m_tipoCadeia;
    b.Nivel = qint8(m_nivelBanda);
    b.PrimeiroItem = primeiro;
    b.FimItem = fim;
    std::copy(std::begin(m_grupoAtual), std::end(m_grupoAtual), std::begin(b.Grupos));
    pagina.Bandas.push_back(b);
}

// Keeps page and item as indexes, since pointers would not survive the growth of these lists.
void TRelatorio::AnotaNumeros(int pagina, int primeiro, int fim)
{
    const auto &itens = m_paginas[size_t(pagina)].Itens;
    for (int i = primeiro; i < fim; ++i)
        if (itens[size_t(i)].NumeroPagina)
            m_numeros.emplace_back(pagina, i);
}

// Puts the footer at its fixed place at the bottom of the current page, wherever the body ended,
// and then gives m_y back. Breaks are not allowed here: NovaPagina calls this method, and a footer
// that opened a page would call it again.
void TRelatorio::FechaPagina()
{
    if (m_paginas.empty() || !m_rodapePagina)
        return;
    const double yAntes = m_y;
    m_y = (m_alturaPagina > 0 ? m_alturaPagina : TamanhoPaginaMm().height()) - Margens.bottom() - m_rodapePagina->Altura;
    const bool antes = m_naQuebra;
    m_naQuebra = true;
    ImprimeBanda(m_rodapePagina.get(), false);
    m_naQuebra = antes;
    m_y = yAntes;
}

// Closes the current page and opens the next in a fixed order: old footer, page header, title on
// the first page only, column header, then the headers of the groups still open. m_y ends below
// them, with the body still counted as empty.
void TRelatorio::NovaPagina()
{
    const bool primeira = m_paginas.empty() && !m_continuacao;
    // The bands of the page's top belong to no group and are not the header
    // being opened; what was printing goes on after them.
    const bool capturando = m_capturando;
    const int nivel = m_nivelBanda;
    const TTipoBanda cadeia = m_tipoCadeia;
    m_capturando = false;
    m_nivelBanda = -1;
    // Puts the state of the interrupted band back on leaving, also when a callback throws.
    struct TRestaura {
        TRelatorio &r;
        bool c;
        int n;
        TTipoBanda t;
        ~TRestaura() { r.m_capturando = c; r.m_nivelBanda = n; r.m_tipoCadeia = t; }
    } restaura{*this, capturando, nivel, cadeia};
    FechaPagina();
    // The largest page so far sets the room reserved for the next, which saves moving the items
    // while it fills.
    if (!m_paginas.empty())
        m_maiorPagina = std::max(m_maiorPagina, m_paginas.back().Itens.size());
    // A page's prints of bands are about as many as the page's before.
    const size_t bandas = m_paginas.empty() ? 0 : m_paginas.back().Bandas.size();
    m_paginas.emplace_back();
    m_paginas.back().Itens.reserve(m_maiorPagina);
    m_paginas.back().Bandas.reserve(bandas);
    m_y = Margens.top();
    m_corpoVazio = true;
    m_naQuebra = true;
    if (!primeira || CabecalhoPrimeiraPagina)
        ImprimeBanda(m_cabecalhoPagina.get(), false);
    if (primeira)
        ImprimeBanda(m_titulo.get(), false);
    ImprimeBanda(m_cabecalhoColunas.get(), false);
    if (!primeira) {
        // The rows have moved on by now: a header prints again what it
        // printed when its group opened, never the next group's values.
        m_repetindo = true;
        // Only groups already opened are repeated. While group i prints its header m_gruposAbertos
        // is still i, so a header that itself causes the page change does not appear twice.
        for (int i = 0; i < m_gruposAbertos && i < int(m_grupos.size()); ++i) {
            if (!m_grupos[i]->RepeteNovaPagina || i >= int(m_cabecalhos.size()) || !m_cabecalhos[i].Impresso)
                continue;
            auto &itens = m_paginas.back().Itens;
            const int inicio = int(itens.size());
            // Copied item by item, because the kept header may be needed on further pages. Its
            // positions count from 0, so m_y is all that must be added.
            for (TItemPagina item : m_cabecalhos[i].Itens) {
                item.Ret.translate(0, m_y);
                itens.push_back(std::move(item));
            }
            m_nivelBanda = i;
            m_tipoCadeia = TTipoBanda::CabecalhoGrupo;
            AnotaNumeros(int(m_paginas.size()) - 1, inicio, int(itens.size()));
            AnotaBanda(m_paginas.back(), inicio, int(itens.size()));
            m_y += m_cabecalhos[i].Altura;
        }
        m_nivelBanda = -1;
        m_repetindo = false;
    }
    m_naQuebra = false;
}

// Prints a group's header and keeps a copy of its items for NovaPagina to repeat. The old copy is
// dropped first; if the header is not printed, nothing is left to repeat.
void TRelatorio::AbreGrupo(int nivel)
{
    TCabecalhoGuardado &g = m_cabecalhos[nivel];
    g = {};
    m_nivelBanda = nivel;
    m_capturando = true;
    m_capPagina = -1;
    const bool impresso = ImprimeBanda(m_grupos[nivel]->Cabecalho.get());
    m_capturando = false;
    m_nivelBanda = -1;
    if (!impresso || m_capPagina < 0)
        return;
    // Takes the items from the noted start to the end of that page, with positions counted from
    // the header's top. A header from 40 to 52 mm is kept from 0 with height 12; repeated at 35,
    // it leaves m_y at 47.
    const auto &itens = m_paginas[m_capPagina].Itens;
    double fundo = m_capY;
    for (size_t n = m_capItem; n < itens.size(); ++n) {
        TItemPagina item = itens[n];
        fundo = std::max(fundo, item.Ret.bottom());
        item.Ret.translate(0, -m_capY);
        g.Itens.push_back(std::move(item));
    }
    // A header whose children went on to the next page keeps its first part.
    g.Altura = m_capPagina == int(m_paginas.size()) - 1 ? m_y - m_capY : fundo - m_capY;
    g.Impresso = true;
}

// Closes from the innermost group out to level `ate`. Between rows the source already stands on
// the next one, so a footer must print totals it has gathered or the group's ValorAtual, not
// fields of the current row.
void TRelatorio::FechaGrupos(int ate)
{
    for (int i = int(m_grupos.size()) - 1; i >= ate; --i) {
        m_nivelBanda = i;
        ImprimeBanda(m_grupos[i]->Rodape.get());
        m_nivelBanda = -1;
        // Lowered only after the footer: if the footer itself goes over to a new page, the header
        // of its group is still repeated above it.
        m_gruposAbertos = i;
        if (i < TBandaImpressa::MaxNiveis)
            m_grupoAtual[i] = -1;
    }
}

// Runs after a printed detail row, with sources asked for afresh. A source without rows prints
// nothing, neither its header nor its footer.
void TRelatorio::ImprimeSubDetalhes()
{
    for (const auto &s : m_subDetalhes) {
        if (!s->Linhas)
            continue;
        TFonteLinhas linhas = s->Linhas();
        if (!linhas.Primeiro || !linhas.Fim)
            continue;
        linhas.Primeiro();
        if (linhas.Fim())
            continue;
        ImprimeBanda(s->Cabecalho.get());
        for (; !linhas.Fim(); linhas.Proximo())
            ImprimeBanda(s->Banda.get());
        ImprimeBanda(s->Rodape.get());
    }
}

std::shared_ptr<const TPaginasRelatorio> TRelatorio::Prepara()
{
    Inicia(false);
    ImprimeLinhas();
    return Conclui();
}

// Resets what a run leaves behind and opens the first page. With `continuacao` that page is
// treated as a following one, without the title, since the part is joined behind others.
void TRelatorio::Inicia(bool continuacao)
{
    m_paginas.clear();
    m_numeros.clear();
    m_maiorPagina = 0;
    m_gruposAbertos = 0;
    m_repetindo = false;
    m_momento = QDateTime::currentDateTime();
    m_alturaPagina = TamanhoPaginaMm().height();
    // The shortcut pointer leads into this list, so the two must be cleared together.
    m_fontes.clear();
    m_ultimaFonte = nullptr;
    // Atomic because parts start on several threads at once. The count is shared by all reports,
    // so two runs never have the same number and a memo cannot take an old wrapping for a current
    // one.
    static std::atomic<quint64> rodadas{0};
    m_rodada = ++rodadas;
    m_avisos.clear();
    m_cabecalhos.assign(m_grupos.size(), {});
    m_chavesGrupos.assign(m_grupos.size(), {});
    std::fill(std::begin(m_grupoAtual), std::end(m_grupoAtual), -1);
    m_nivelBanda = -1;
    // Done only by the main report, before any thread starts: the registration guards itself with
    // a plain flag that threads may not share.
    if (!continuacao)
        RegistraFontesRelatorio();
    // A part after the first opens where its first outermost group's header
    // starts a page: the page's top belongs to that group, as in one pass.
    m_continuacao = continuacao;
    if (continuacao && !m_grupos.empty())
        m_grupoAtual[0] = 0;
    NovaPagina();
    m_continuacao = false;
    m_grupoAtual[0] = -1;
}

// Compares the group keys of each row with those of the row before, closes and opens groups where
// they differ and prints the detail. Without rows no group opens, but the page's top and the
// summary are still printed.
void TRelatorio::ImprimeLinhas()
{
    const int niveis = int(m_grupos.size());
    if (!Linhas.Primeiro || !Linhas.Fim)
        return;
    // Two lists of keys swapped row by row: none is allocated per row.
    std::vector<QVariant> anteriores(niveis), chaves(niveis);
    bool primeiraLinha = true;
    for (Linhas.Primeiro(); !Linhas.Fim(); Linhas.Proximo()) {
        // Becomes the outermost level whose key changed, and the levels inside it reopen even if
        // their own keys are equal. With city and client, going from (A, 1) to (B, 1) gives 0 and
        // reopens both; (A, 2) gives 1 and reopens the client; an equal pair leaves 2, and nothing
        // is closed. The remaining keys are still read, as the next row is compared with them.
        int mudou = niveis;
        for (int i = 0; i < niveis; ++i) {
            chaves[i] = m_grupos[i]->Chave ? m_grupos[i]->Chave() : QVariant();
            if (mudou == niveis && (primeiraLinha || chaves[i] != anteriores[i]))
                mudou = i;
        }
        if (!primeiraLinha)
            FechaGrupos(mudou);
        for (int i = mudou; i < niveis; ++i) {
            m_grupos[i]->ValorAtual = chaves[i];
            m_gruposAbertos = i;
            if (i < TBandaImpressa::MaxNiveis) {
                // The index its key is about to take in the list of this level: the third group
                // opened there gets 2.
                m_grupoAtual[i] = int(m_chavesGrupos[i].size());
                m_chavesGrupos[i].push_back(chaves[i]);
            }
            AbreGrupo(i);
            m_gruposAbertos = i + 1;
        }
        // A detail row held back by its callback takes its sub-details with it.
        if (ImprimeBanda(m_detalhe.get()))
            ImprimeSubDetalhes();
        anteriores.swap(chaves);
        primeiraLinha = false;
    }
    if (!primeiraLinha)
        FechaGrupos(0);
}

// Renders this report's own rows on the calling thread and each further part on its own, then
// joins them in the order given. The parts must be separate objects, and callbacks of different
// parts run at the same time, so they must not share a dataset cursor or totals without
// protection. Each part begins on a new page.
std::shared_ptr<const TPaginasRelatorio> TRelatorio::PreparaEmPartes(const std::vector<TRelatorio *> &partes,
                                                                     const std::function<void()> &junta)
{
    Inicia(false);
    std::vector<std::exception_ptr> erros(partes.size());
    std::vector<std::thread> threads;
    std::vector<size_t> aqui;  // parts no thread could be had for
    const QDateTime momento = m_momento;
    // The captured references hold because all threads are joined before this method returns. Each
    // call writes only its own place in `erros`, so no lock is needed.
    const auto parte = [&partes, &erros, momento](size_t k) {
        try {
            TRelatorio &p = *partes[k];
            p.Inicia(true);
            p.m_momento = momento;
            p.ImprimeLinhas();
            // Its last page's footer, which the next part's first page
            // would have closed.
            if (k + 1 < partes.size())
                p.FechaPagina();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept for
            // the calling thread to throw again.
            erros[k] = std::current_exception();
        }
    };
    threads.reserve(partes.size());
    for (size_t k = 0; k < partes.size(); ++k) {
        try {
            threads.emplace_back(parte, k);
        } catch (const std::system_error &) {
            // When the system grants no more threads, the part is rendered here after the others,
            // with the same result.
            aqui.push_back(k);
        }
    }
    std::exception_ptr erro;
    // An error of this report's own rows must wait too: destroying a thread that has not been
    // joined ends the program.
    try {
        ImprimeLinhas();
        // With parts to follow, this page is not the last and needs its footer now. The very last
        // page is left to Conclui.
        if (!partes.empty())
            FechaPagina();
    } catch (...) {
        erro = std::current_exception();
    }
    for (std::thread &t : threads)
        t.join();
    for (size_t k : aqui)
        parte(k);
    // This report's error goes first, then that of the earliest part; the others are dropped.
    if (!erro)
        for (const std::exception_ptr &e : erros)
            if (e) {
                erro = e;
                break;
            }
    if (erro) {
        m_paginas.clear();
        m_cabecalhos.clear();
        m_chavesGrupos.clear();
        std::rethrow_exception(erro);
    }
    // Done after the joins and on this thread alone, so the order of the pages does not depend on
    // which part finished first.
    for (TRelatorio *p : partes)
        JuntaParte(*p);
    // Runs before the summary is printed, so totals gathered separately by the parts can be added
    // up for it.
    if (junta)
        junta();
    return Conclui();
}

void TRelatorio::JuntaParte(TRelatorio &p)
{
    const int paginaBase = int(m_paginas.size());
    // The number of groups already known per level, taken before the part's keys are appended.
    // With three here, the part's groups 0 and 1 become 3 and 4; the -1 of a level without a group
    // stays as it is.
    int base[TBandaImpressa::MaxNiveis] = {};
    for (size_t i = 0; i < m_chavesGrupos.size() && i < size_t(TBandaImpressa::MaxNiveis); ++i)
        base[i] = int(m_chavesGrupos[i].size());
    m_paginas.reserve(m_paginas.size() + p.m_paginas.size());
    for (TPaginaRelatorio &pagina : p.m_paginas) {
        for (TBandaImpressa &b : pagina.Bandas)
            for (int i = 0; i < TBandaImpressa::MaxNiveis; ++i)
                if (b.Grupos[i] >= 0)
                    b.Grupos[i] += base[i];
        m_paginas.push_back(std::move(pagina));
    }
    for (size_t i = 0; i < m_chavesGrupos.size() && i < p.m_chavesGrupos.size(); ++i)
        std::move(p.m_chavesGrupos[i].begin(), p.m_chavesGrupos[i].end(), std::back_inserter(m_chavesGrupos[i]));
    // Pages in the notices count from 1, and 0 means a notice without a page, so only positive
    // ones are shifted. The page number positions below count from 0 and are all shifted.
    for (TAviso &a : p.m_avisos)
        m_avisos.push_back({std::move(a.Texto), a.Pagina > 0 ? a.Pagina + paginaBase : 0});
    for (const auto &[pagina, item] : p.m_numeros)
        m_numeros.emplace_back(pagina + paginaBase, item);
    m_maiorPagina = std::max(m_maiorPagina, p.m_maiorPagina);
    // Where the part left off is where the rendering goes on.
    m_y = p.m_y;
    // The rest of the state comes along as well, so that the summary and the last footer continue
    // on the part's last page.
    m_corpoVazio = p.m_corpoVazio;
    m_naQuebra = p.m_naQuebra;
    m_gruposAbertos = p.m_gruposAbertos;
    m_repetindo = p.m_repetindo;
    m_tipoCadeia = p.m_tipoCadeia;
    m_nivelBanda = p.m_nivelBanda;
    m_cabecalhos = std::move(p.m_cabecalhos);
    std::copy(std::begin(p.m_grupoAtual), std::end(p.m_grupoAtual), std::begin(m_grupoAtual));
    for (int i = 0; i < TBandaImpressa::MaxNiveis; ++i)
        if (m_grupoAtual[i] >= 0)
            m_grupoAtual[i] += base[i];
    p.m_paginas.clear();
    p.m_numeros.clear();
    p.m_chavesGrupos.clear();
    p.m_avisos.clear();
    p.m_cabecalhos.clear();
    p.m_alturaPagina = 0;
}

// Ends the run and hands over the pages. The summary comes first because it may add a page, and
// the total must count it.
std::shared_ptr<const TPaginasRelatorio> TRelatorio::Conclui()
{
    ImprimeBanda(m_resumo.get());
    if (RodapeUltimaPagina)
        FechaPagina();

    auto r = std::make_shared<TPaginasRelatorio>();
    r->Titulo = Titulo;
    r->Layout = LayoutPagina();
    r->TamanhoMm = TamanhoPaginaMm();
    r->Paginas = std::move(m_paginas);
    r->ChavesGrupos = std::move(m_chavesGrupos);
    // A notice with a page is worded as an amount that did not fit there; one without a page is
    // passed on as written.
    for (const TAviso &a : m_avisos)
        r->Avisos << (a.Pagina > 0 ? QStringLiteral("O valor \"%1\" não cabe em seu espaço na página %2.").arg(a.Texto).arg(a.Pagina)
                                   : a.Texto);
    m_avisos.clear();
    m_chavesGrupos.clear();
    m_cabecalhos.clear();
    m_paginas.clear();
    m_alturaPagina = 0;
    const QString total = QString::number(r->Paginas.size());
    // Fills in the noted page numbers, possible only now that the total is known. On the third of
    // seven pages n is 2, and "Pág.: %1/%2" becomes "Pág.: 3/7". It is done before the pages are
    // returned, as callers get them read-only.
    for (const auto &[n, item] : m_numeros) {
        TItemPagina &i = r->Paginas[size_t(n)].Itens[size_t(item)];
        i.Texto = QString(i.Texto).replace(QStringLiteral("%1"), QString::number(n + 1)).replace(QStringLiteral("%2"), total);
    }
    m_numeros.clear();
    m_resultado = r;
    return r;
}
