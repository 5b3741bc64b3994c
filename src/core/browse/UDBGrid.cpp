/*
 * Draws and steers a table view over a grid model: titles and cells are painted from styles and
 * colours held by the grid, while model signals drive scrolling and column widths. setModel hooks
 * those signals; handlers that run before rows move measure the screen, and their counterparts
 * afterwards shift the scroll bar by that measure, passed through m_linhaVista and m_deslocaTopo.
 * Width fitting is put off to the event loop, so a burst of requests ends in one pass. OrdenaGrade
 * works from outside the class: it sorts the model, goes to the first row, then stores the title
 * styles the header reads when painting.
 */
#include "browse/UDBGrid.h"

#include "URotinas.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QStyleOptionHeader>
#include <limits>
#include <utility>

const QColor TDBGrid::CorImpar = QColor(Qt::white);
const QColor TDBGrid::CorPar = QColor(193, 209, 255);
const QColor TDBGrid::CorSelecionada = QColor(Qt::blue);

// Column titles drawn with the grid's per-column font and colour.
class TTitulosGrade : public QHeaderView {
public:
    // This header replaces the one QTableView makes. A plain QHeaderView ignores clicks, so
    // without setSectionsClickable sectionClicked would not fire and TitleClick would stay silent.
    TTitulosGrade(TDBGrid *grade) : QHeaderView(Qt::Horizontal, grade), m_grade(grade)
    {
        setSectionsClickable(true);
        // Otherwise the titles over selected cells would be emphasised too and could be mistaken
        // for the sort mark.
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *p, const QRect &r, int coluna) const override
    {
        if (!r.isValid())
            return;
        QStyleOptionHeader opcao;
        initStyleOption(&opcao);
        initStyleOptionForIndex(&opcao, coluna);
        opcao.rect = r;
        opcao.palette.setColor(QPalette::ButtonText, m_grade->CorTitulo(coluna));
        // A header style option carries no font, so the font goes through the painter; save and
        // restore keep it from leaking into the next section.
        p->save();
        p->setFont(m_grade->FonteTitulo(coluna));
        style()->drawControl(QStyle::CE_Header, &opcao, p, this);
        p->restore();
    }

private:
    TDBGrid *m_grade;
};

namespace {
// Odd records white, even ones light blue; the selected rows blue with white
// bold text.
class TCoresGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills the background first, then lets the style draw the item with its selected state
    // removed, so the style's own highlight does not cover the colours chosen here.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, indice);
        const bool selecionada = o.state & QStyle::State_Selected;
        // Rows count from 0, so row 0 is the first, odd record and is white; row 1 is the second
        // and is light blue.
        const QColor fundo = selecionada ? TDBGrid::CorSelecionada
                                         : (indice.row() % 2 == 0 ? TDBGrid::CorImpar : TDBGrid::CorPar);
        p->fillRect(o.rect, fundo);
        o.backgroundBrush = fundo;
        // The grid's own rule first, then the model's colour of the row.
        const auto *grade = qobject_cast<const TDBGrid *>(option.widget);
        QColor texto = grade && grade->CorTexto ? grade->CorTexto(indice.row()) : QColor();
        if (const QVariant cor = indice.data(Qt::ForegroundRole); !texto.isValid() && cor.isValid())
            texto = cor.value<QColor>();
        // Selection wins over both colour sources: a row whose rule gives red is drawn white on
        // blue while selected.
        o.palette.setColor(QPalette::Text, selecionada ? QColor(Qt::white)
                                                       : (texto.isValid() ? texto : QColor(Qt::black)));
        o.palette.setColor(QPalette::HighlightedText, o.palette.color(QPalette::Text));
        o.font.setBold(selecionada);
        // The current row of a multi pick, not chosen, keeps its focus frame.
        o.state &= ~QStyle::State_Selected;
        if (selecionada)
            o.state &= ~QStyle::State_HasFocus;
        const QWidget *w = option.widget;
        QStyle *estilo = w ? w->style() : nullptr;
        if (estilo)
            estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    }
};
} // namespace

TDBGrid::TDBGrid(QWidget *dono) : QTableView(dono)
{
    setObjectName(QStringLiteral("DBGrid1"));
    // Comes before the horizontalHeader() calls below, which would otherwise configure the header
    // being replaced.
    setHorizontalHeader(new TTitulosGrade(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setItemDelegate(new TCoresGrade(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    // One fixed height for the rows is what lets the scroll code in setModel multiply a single
    // row's height by a number of rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::TitleClick);
}

TModeloGrade *TDBGrid::Modelo() const
{
    return qobject_cast<TModeloGrade *>(model());
}

QFont TDBGrid::FonteTitulo(int coluna) const
{
    return m_fontes.value(coluna, horizontalHeader()->font());
}

QColor TDBGrid::CorTitulo(int coluna) const
{
    return m_cores.value(coluna, palette().color(QPalette::WindowText));
}

// Only stores the style, keyed by the model's column number; the caller has to repaint the header,
// as OrdenaGrade does.
void TDBGrid::DefineEstiloTitulo(int coluna, const QFont &fonte, const QColor &cor)
{
    m_fontes.insert(coluna, fonte);
    m_cores.insert(coluna, cor);
}

int TDBGrid::LinhaAtual() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TDBGrid::VaiParaLinha(int linha, bool noTopo)
{
    // Row 0 of an empty model is also out of range, so callers may ask for the first row without
    // checking for rows.
    if (!model() || linha < 0 || linha >= model()->rowCount())
        return;
    // With no current cell the column is -1, which becomes 0; otherwise the move stays in the
    // user's column.
    const int coluna = std::max(0, currentIndex().column());
    const QModelIndex i = model()->index(linha, coluna);
    // With several rows chosen, moving keeps the choice.
    selectionModel()->setCurrentIndex(i, selectionMode() == QAbstractItemView::ExtendedSelection
                                             ? QItemSelectionModel::NoUpdate
                                             : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i, noTopo ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

void TDBGrid::setModel(QAbstractItemModel *modelo)
{
    // Without this, a former model that is still alive would go on scrolling this grid, and
    // binding the same model twice would run each handler twice.
    for (const QMetaObject::Connection &l : std::as_const(m_ligacoes))
        disconnect(l);
    m_ligacoes.clear();
    QTableView::setModel(modelo);
    if (!modelo)
        return;
    m_ligacoes << connect(modelo, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        const int linha = LinhaAtual();
        const int topo = rowAt(0);
        // rowAt gives -1 when the rows end above the bottom edge; the last row then counts as the
        // bottom one.
        int fundo = rowAt(viewport()->height() - 1);
        if (fundo < 0)
            fundo = model()->rowCount() - 1;
        // -1 means the current row was off screen or absent, and layoutChanged then leaves the
        // scroll position alone.
        m_linhaVista = linha >= 0 && topo >= 0 && linha >= topo && linha <= fundo ? linha : -1;
    });
    m_ligacoes << connect(modelo, &QAbstractItemModel::layoutChanged, this, [this] {
        const int linha = LinhaAtual();
        // The current index follows its record through the layout change. If row 5 was on screen
        // and is now row 205, the shift is 200 rows and the record stays at the same height on
        // screen.
        const int desvio = m_linhaVista >= 0 && linha >= 0 ? linha - m_linhaVista : 0;
        m_linhaVista = -1;
        if (desvio == 0)
            return;
        QScrollBar *barra = verticalScrollBar();
        // The scroll bar counts rows in per-item mode and pixels otherwise.
        const int passo = verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight(linha);
        barra->setValue(barra->value() + desvio * passo);
    });
    // Rows that arrive or leave above those on screen (a count that lands
    // after the last page was shown, rows others inserted before the window)
    // leave the screen on the rows the user was looking at.
    const auto acima = [this](int primeira, int ultima) {
        // With row 10 first on screen, inserting rows 0 to 49 gives 50. Insertion exactly at row
        // 10 counts too, since it pushes that row down; an empty grid gives 0.
        const int topo = rowAt(0);
        return topo >= 0 && primeira <= topo ? ultima - primeira + 1 : 0;
    };
    m_ligacoes << connect(modelo, &QAbstractItemModel::rowsAboutToBeInserted, this,
                          [this, acima](const QModelIndex &pai, int primeira, int ultima) {
                              m_deslocaTopo = pai.isValid() ? 0 : acima(primeira, ultima);
                          });
    m_ligacoes << connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                          [this, acima](const QModelIndex &pai, int primeira, int ultima) {
                              // Only rows wholly above the screen: the first
                              // row shown then stays the first.
                              const int topo = rowAt(0);
                              // With row 60 first on screen, removing rows 0 to 49 gives -50; a
                              // removal that reaches row 60 gives 0.
                              m_deslocaTopo = !pai.isValid() && topo >= 0 && ultima < topo ? -acima(primeira, ultima) : 0;
                          });
    const auto desloca = [this] {
        // Reading and clearing in one step keeps a measure from being applied again by a later
        // signal.
        const int linhas = std::exchange(m_deslocaTopo, 0);
        if (linhas == 0)
            return;
        // The scroll range follows the new row count before the move.
        updateGeometries();
        QScrollBar *barra = verticalScrollBar();
        const int passo = verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight(0);
        barra->setValue(barra->value() + linhas * passo);
    };
    m_ligacoes << connect(modelo, &QAbstractItemModel::rowsInserted, this, desloca);
    m_ligacoes << connect(modelo, &QAbstractItemModel::rowsRemoved, this, desloca);
    m_ligacoes << connect(modelo, &QAbstractItemModel::modelReset, this, &TDBGrid::PedeAjusteTitulos);
    m_ligacoes << connect(modelo, &QAbstractItemModel::columnsInserted, this, &TDBGrid::PedeAjusteTitulos);
    m_ligacoes << connect(modelo, &QAbstractItemModel::headerDataChanged, this, &TDBGrid::PedeAjusteTitulos);
    // The model may already have its columns, in which case no signal would come to ask for the
    // fit.
    PedeAjusteTitulos();
}

void TDBGrid::PedeAjusteTitulos()
{
    // A true flag means a timer is already waiting, and that run will serve this request too.
    if (std::exchange(m_ajustePendente, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the fit, so a resize caused by the fit itself can ask for another run.
        m_ajustePendente = false;
        AjustaTitulos();
    });
}

void TDBGrid::AjustaTitulos()
{
    QAbstractItemModel *m = model();
    QHeaderView *h = horizontalHeader();
    // A hidden grid has no final width yet; showEvent asks again.
    if (!m || !isVisible())
        return;
    // Columns that already run past the grid scroll anyway: each one then
    // gets its whole title; otherwise only the unused width is shared out.
    const bool rola = h->length() > viewport()->width();
    // For example, a 500 pixel viewport with 440 pixels of columns leaves 60: a title short by 40
    // gets it all, the next one short by 35 gets the remaining 20, and the loop stops.
    int livre = rola ? std::numeric_limits<int>::max() : viewport()->width() - h->length();
    if (livre <= 0)
        return;
    const int margem = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 6;
    const TModeloGrade *grade = Modelo();
    for (int v = 0; v < h->count() && livre > 0; ++v) {
        // Goes by position on screen, so columns the user has moved are still served from left to
        // right.
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c))
            continue;
        // Measured bold: the sort column's title is drawn bold.
        QFont fonte = FonteTitulo(c);
        fonte.setBold(true);
        int precisa = QFontMetrics(fonte).horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + margem;
        // A punctuated document always has the same length: it shows whole.
        const QString formato = grade ? grade->FormatoColuna(c) : QString();
        if (formato == QLatin1String("CNPJ") || formato == QLatin1String("CPF"))
            precisa = std::max(precisa, fontMetrics().horizontalAdvance(formato == QLatin1String("CNPJ")
                                                                            ? QStringLiteral("00.000.000/0000-00")
                                                                            : QStringLiteral("000.000.000-00")) +
                                            margem);
        const int falta = precisa - h->sectionSize(c);
        if (falta <= 0)
            continue;
        const int ganho = std::min(falta, livre);
        h->resizeSection(c, h->sectionSize(c) + ganho);
        livre -= ganho;
    }
}

void TDBGrid::showEvent(QShowEvent *e)
{
    QTableView::showEvent(e);
    PedeAjusteTitulos();
}

void TDBGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    PedeAjusteTitulos();
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(e);
        return;
    }
    // The row under the mouse is the current one; a click below the last row
    // keeps the current row.
    const QModelIndex i = indexAt(e->position().toPoint());
    // NoUpdate moves the current row without touching the selection, so rows already chosen in a
    // multi pick stay chosen.
    if (i.isValid())
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    e->accept();
    emit DblClick();
}

QModelIndex TDBGrid::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    TModeloGrade *m = Modelo();
    // While the count is pending the base class could only go by the rows known so far, so the
    // model is asked for its last row. A negative answer or an error falls through to the base
    // move; the exception is caught here because it must not travel through Qt's event handling.
    if (acao == MoveEnd && m && m->ContagemPendente()) {
        try {
            const int ultima = m->UltimaLinha();
            if (ultima >= 0)
                return m->index(ultima, std::max(0, currentIndex().column()));
        } catch (const EErro &e) {
            qWarning("Grade: última linha não lida: %s", e.what());
        }
    }
    return QTableView::moveCursor(acao, modificadores);
}

void OrdenaGrade(TDBGrid *Grade, const QString &Coluna, bool SoTitulos)
{
    if (!Grade)
        return;
    TModeloGrade *modelo = Grade->Modelo();
    if (!SoTitulos && modelo && modelo->Aberto()) {
        try {
            // Skips the sort when the model is already ordered by this column alone, ascending,
            // ignoring case. A descending or multi-column order is replaced. The size test comes
            // before first(), which needs a non-empty list.
            if (modelo->CampoOrdem().compare(Coluna, Qt::CaseInsensitive) != 0 || modelo->Ordem().size() != 1 ||
                modelo->Ordem().first().Descendente)
                modelo->Ordena(Coluna);
        } catch (const EErro &) {
            // A column the dataset cannot sort by leaves the order alone.
        }
        // Runs even when the sort was refused or not needed, so the user lands on the first row
        // either way.
        Grade->scrollToTop();
        Grade->VaiParaLinha(0);
    }
    if (QAbstractItemModel *m = Grade->model()) {
        for (int c = 0; c < m->columnCount(); ++c) {
            QFont fonte = Grade->horizontalHeader()->font();
            fonte.setFamily(FontePadrao);
            // Fields are matched by name; a model of another class has none to offer, so its title
            // text is compared instead.
            const QString campo = modelo ? modelo->NomeCampo(c) : m->headerData(c, Qt::Horizontal).toString();
            // An empty column name marks no title, which clears an earlier mark.
            const bool marcada = !Coluna.isEmpty() && campo.compare(Coluna, Qt::CaseInsensitive) == 0;
            fonte.setBold(marcada);
            fonte.setUnderline(marcada);
            Grade->DefineEstiloTitulo(c, fonte,
                                      marcada ? QColor(Qt::blue) : Grade->palette().color(QPalette::WindowText));
        }
    }
    // The styles were only stored above, so both areas are asked to repaint.
    Grade->horizontalHeader()->viewport()->update();
    Grade->viewport()->update();
}
