#pragma once
// Modal windows are opened through here, so that a test can drive the window
// that another window opens (a picker, the script runner) without blocking.

#include <QDialog>
#include <functional>

// Shows the window modally and returns its result.
int AbreModal(QDialog &janela);

// While set, AbreModal shows the window, hands it to the script and returns
// what the script returns instead of running its own event loop.
using TRoteiroJanelas = std::function<int(QDialog &)>;
void DefineRoteiroJanelas(TRoteiroJanelas roteiro);
