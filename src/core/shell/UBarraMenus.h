#pragma once
// The main menu laid out in as many rows as the window's width needs, each
// row a menu bar of its own, so that no top-level menu hides behind the
// overflow arrow of a single bar.

#include <QMenuBar>
#include <QWidget>

class QVBoxLayout;

// One row: a menu bar that tells how wide its items are.
class TLinhaMenus : public QMenuBar {
    Q_OBJECT
public:
    using QMenuBar::QMenuBar;
    // Width the item of `acao` takes in this bar, spacing included.
    int LarguraItem(QAction *acao) const;
    // Width the bar needs around its items.
    int Margens() const;
};

class TBarraMenus : public QWidget {
    Q_OBJECT
public:
    explicit TBarraMenus(QWidget *pai = nullptr);

    // A new top-level menu after the others.
    QMenu *addMenu(const QString &titulo);
    // The top-level menus' actions in order, hidden ones too.
    QList<QAction *> actions() const { return m_acoes; }
    QList<TLinhaMenus *> Linhas() const { return m_linhas; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Redistribui();

    QList<QAction *> m_acoes;
    QList<TLinhaMenus *> m_linhas;
    QVBoxLayout *m_layout;
    bool m_agendada = false;
};
