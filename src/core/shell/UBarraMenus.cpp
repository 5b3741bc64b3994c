/*
 * Lays the top-level menus out over as many menu bar rows as the window's width needs. addMenu
 * appends each menu's action to m_acoes, the ordered master list, and to the last row; Redistribui
 * then recomputes the rows from that list on every resize and, through a zero timer, after an
 * action changes. Rows are created and deleted there, so a row pointer taken from Linhas() may not
 * outlive the next pass.
 */
#include "shell/UBarraMenus.h"

#include <QMenu>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QVBoxLayout>

int TLinhaMenus::LarguraItem(QAction *acao) const
{
    // As QMenuBar measures an item: its text without the "&" marks, grown by
    // the style, then the spacing between items.
    const QFontMetrics fm = fontMetrics();
    const QString texto = acao->text();
    int w = fm.horizontalAdvance(texto);
    // Each "&" is taken off, then one is given back per "&&" pair, which shows as a literal
    // ampersand: "A&&B" loses two widths and regains one.
    w -= int(texto.count(QLatin1Char('&'))) * fm.horizontalAdvance(QLatin1Char('&'));
    w += int(texto.count(QLatin1String("&&"))) * fm.horizontalAdvance(QLatin1Char('&'));
    QStyleOptionMenuItem opcao;
    initStyleOption(&opcao, acao);
    const QSize tamanho = style()->sizeFromContents(QStyle::CT_MenuBarItem, &opcao, QSize(w, fm.height()), this);
    return tamanho.width() + style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
}

int TLinhaMenus::Margens() const
{
    const int painel = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int margem = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
    const int espaco = style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
    // A few pixels spare, so that rounding never brings the arrow back.
    return 2 * (painel + margem) + espaco + 4;
}

TBarraMenus::TBarraMenus(QWidget *pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("MainMenu1"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *linha = new TLinhaMenus(this);
    m_layout->addWidget(linha);
    m_linhas << linha;
}

QMenu *TBarraMenus::addMenu(const QString &titulo)
{
    auto *menu = new QMenu(titulo, this);
    QAction *acao = menu->menuAction();
    m_acoes << acao;
    m_linhas.last()->addAction(acao);
    // A menu shown or hidden changes what fits in each row.
    connect(acao, &QAction::changed, this, [this] {
        // Several changes in one turn of the event loop, as when a whole menu is configured, end
        // in a single pass.
        if (m_agendada)
            return;
        m_agendada = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the pass, so that a change signalled during it can schedule another.
            m_agendada = false;
            Redistribui();
        });
    });
    return menu;
}

void TBarraMenus::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Redistribui();
}

void TBarraMenus::Redistribui()
{
    if (m_acoes.isEmpty())
        return;
    // The rows each menu goes to: as many in a row as fit the width.
    const TLinhaMenus *medida = m_linhas.first();
    const int largura = width();
    QList<QList<QAction *>> linhas(1);
    int ocupada = medida->Margens();
    for (QAction *a : std::as_const(m_acoes)) {
        // A hidden menu takes no width but keeps its place in the row's list.
        const int item = a->isVisible() ? medida->LarguraItem(a) : 0;
        // With width 300, margins 20 and items of 120, 100 and 90, the first two reach 240 and the
        // third would reach 330, so it opens a new row. An item wider than the window stays in a
        // row of its own, because an empty row is not broken.
        if (item > 0 && !linhas.last().isEmpty() && ocupada + item > largura) {
            linhas.append(QList<QAction *>());
            ocupada = medida->Margens();
        }
        linhas.last() << a;
        ocupada += item;
    }
    bool igual = linhas.size() == m_linhas.size();
    for (int i = 0; igual && i < linhas.size(); ++i)
        igual = linhas[i] == m_linhas[i]->actions();
    if (igual)
        return;
    while (m_linhas.size() < linhas.size()) {
        auto *linha = new TLinhaMenus(this);
        m_layout->addWidget(linha);
        m_linhas << linha;
    }
    // Deleting a row leaves its actions alive: they belong to the menus, which are children of
    // this widget.
    while (m_linhas.size() > linhas.size())
        delete m_linhas.takeLast();
    for (int i = 0; i < linhas.size(); ++i) {
        TLinhaMenus *linha = m_linhas[i];
        for (QAction *a : linha->actions())
            if (!linhas[i].contains(a))
                linha->removeAction(a);
        // In the menus' own order.
        for (QAction *a : linhas[i]) {
            // Removing and adding again moves an action to the end; done for each in turn, it
            // leaves the row in list order.
            linha->removeAction(a);
            linha->addAction(a);
        }
        linha->setVisible(true);
    }
    updateGeometry();
}
