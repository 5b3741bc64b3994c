#pragma once
// Modal windows are opened through here, so that a test can drive the window
// that another window opens (a picker, the script runner) without blocking.

#include <QDialog>
#include <functional>

// Shows the window modally, at least at its natural size once shown, and
// returns its result.
int AbreModal(QDialog &janela);

// The room a window's title bar takes above its client area.
constexpr int AlturaBarraTitulo = 30;
// The free area of the window's screen less its title bar.
QSize AreaLivreJanela(const QWidget &janela);
// Gives a window that is not maximised at least its natural size (its
// layout's size hint), no larger than AreaLivreJanela.
void DaTamanhoNatural(QWidget &janela);

// The owner a modeless window needs to take input: while a modal window is
// open, every window outside it is blocked, so the window goes under the
// modal one unless `dono` already lies inside it.
QWidget *DonoNaoModal(QWidget *dono);

// While set, AbreModal shows the window, hands it to the script and returns
// what the script returns instead of running its own event loop.
using TRoteiroJanelas = std::function<int(QDialog &)>;
void DefineRoteiroJanelas(TRoteiroJanelas roteiro);
