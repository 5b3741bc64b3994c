#include "support/RoteiroCadastro.h"

#include "UAbreJanela.h"
#include "registry/UCadastro.h"

#include <QApplication>

int Dirige(const std::function<int()> &abre, const std::function<void(TCadPadrao &)> &roteiro, bool *aberta)
{
    DefineRoteiroJanelas([&](QDialog &d) {
        auto *c = qobject_cast<TCadPadrao *>(&d);
        if (!c)
            return int(QDialog::Rejected);
        QApplication::setActiveWindow(c);
        QCoreApplication::processEvents();
        roteiro(*c);
        if (aberta)
            *aberta = c->isVisible();
        return c->result();
    });
    const int r = abre();
    DefineRoteiroJanelas({});
    return r;
}
