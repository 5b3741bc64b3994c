/*
 * Paints one page's items in list order, scaling each rectangle by the factor k, so later items
 * cover earlier ones. Items stay small by sharing: a font is a pointer into a process-wide list,
 * and drawing attributes are a shared object, absent when they equal the default. The accessors
 * fill in those defaults, so the drawing loop reads font and attributes without null checks.
 */
#include "report/URelatorio.h"

#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <deque>
#include <optional>

// Drawing a page model on a painter (screen, PDF or printer).

namespace {

QRectF EmPx(const QRectF &mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

QPen Caneta(const TItemPagina &i, double k)
{
    const TDesenhoItem &d = i.Desenho();
    // An invalid colour means no outline: a shape keeps just its fill, and a line shows nothing.
    if (!d.Cor.isValid())
        return Qt::NoPen;
    QPen p(d.Cor);
    // Thin lines are raised to one unit: a thickness of 0.2 with k = 4 gives 0.8 and is drawn at
    // 1.0.
    p.setWidthF(std::max(d.Espessura * k, 1.0));
    p.setStyle(d.Estilo);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// Items

namespace {
const TDesenhoItem &DesenhoPadrao()
{
    static const TDesenhoItem padrao;
    return padrao;
}
} // namespace

namespace {
// Every font a page item was given, each once; never freed, as pages made
// long ago may still point at them (a program uses a few dozen).
const QFont *Registra(const QFont &fonte)
{
    static QMutex guarda;
    // A deque leaves its elements in place when one is appended, so the pointers handed out stay
    // valid; a vector would move them.
    static std::deque<QFont> fontes;
    const QMutexLocker l(&guarda);
    for (const QFont &f : fontes)
        if (f == fonte && f.resolveMask() == fonte.resolveMask())
            return &f;
    fontes.push_back(fonte);
    return &fontes.back();
}
} // namespace

TFonteItem::TFonteItem(const QFont &fonte) : m_fonte(Registra(fonte)) {}

const QFont *TFonteItem::Guardada() const
{
    if (m_fonte)
        return m_fonte;
    // The application's font as it is when first asked for.
    static const QFont *const padrao = Registra(QFont());
    return padrao;
}

const QFont &TFonteItem::Fonte() const { return *Guardada(); }

const TDesenhoItem &TItemPagina::Desenho() const { return m_desenho ? *m_desenho : DesenhoPadrao(); }

void TItemPagina::DefineDesenho(const TDesenhoItem &d, QExplicitlySharedDataPointer<const TDesenhoItem> &guardado)
{
    // The default takes no allocation and leaves `guardado` alone, so a run of red, default, red
    // still allocates red once.
    if (d == DesenhoPadrao()) {
        m_desenho.reset();
        return;
    }
    if (!guardado || !(*guardado == d))
        guardado = QExplicitlySharedDataPointer<const TDesenhoItem>(new TDesenhoItem(d));
    m_desenho = guardado;
}

// ---------------------------------------------------------------------------
// Drawing

void DesenhaPagina(QPainter &p, const TPaginaRelatorio &pagina, double k)
{
    p.save();
    // Texts are placed by their baseline, without the painter's layout pass:
    // a long report holds tens of thousands of them.
    TFonteItem fonteAtual;
    // The first text must set the font even if it equals the default-built `fonteAtual`; otherwise
    // `medidas` would be empty when read below.
    bool temFonte = false;
    std::optional<QFontMetricsF> medidas;
    for (const TItemPagina &i : pagina.Itens) {
        const QRectF r = EmPx(i.Ret, k);
        switch (i.Tipo) {
        case TItemPagina::itTexto: {
            const TDesenhoItem &d = i.Desenho();
            if (d.Preenchimento.isValid())
                p.fillRect(r, d.Preenchimento);
            if (!temFonte || !(i.Fonte == fonteAtual)) {
                fonteAtual = i.Fonte;
                temFonte = true;
                p.setFont(fonteAtual.Fonte());
                medidas.emplace(p.font(), p.device());
            }
            p.setPen(d.Cor);
            double x = r.left();
            // With left 100, width 80 and a text 30 wide, right alignment starts at 150 and
            // centring at 125.
            if (i.Alinhamento & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double largura = medidas->horizontalAdvance(i.Texto);
                x = (i.Alinhamento & Qt::AlignRight) ? r.right() - largura : r.left() + (r.width() - largura) / 2;
            }
            p.drawText(QPointF(x, r.top() + medidas->ascent()), i.Texto);
            break;
        }
        case TItemPagina::itLinha:
            p.setPen(Caneta(i, k));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TItemPagina::itRetangulo:
        case TItemPagina::itRetanguloArredondado:
        case TItemPagina::itElipse:
            p.setPen(Caneta(i, k));
            // The painter keeps its brush between items, so an unfilled shape must clear the one
            // before it.
            p.setBrush(i.Desenho().Preenchimento.isValid() ? QBrush(i.Desenho().Preenchimento) : QBrush(Qt::NoBrush));
            if (i.Tipo == TItemPagina::itElipse)
                p.drawEllipse(r);
            else if (i.Tipo == TItemPagina::itRetanguloArredondado)
                p.drawRoundedRect(r, 2 * k, 2 * k);
            else
                p.drawRect(r);
            break;
        case TItemPagina::itImagem:
            if (i.Desenho().Imagem)
                p.drawImage(r, *i.Desenho().Imagem);
            break;
        }
    }
    p.restore();
}
