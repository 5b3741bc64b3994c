#include "support/RoteiroJanelas.h"

#include "UAbreJanela.h"

#include <QApplication>

int TRoteiroPorClasse::Roda(const std::function<int()> &abre)
{
    Abertas.clear();
    DefineRoteiroJanelas([this](QDialog &d) {
        const QString nome = QString::fromLatin1(d.metaObject()->className());
        Abertas << nome;
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        if (const auto r = Roteiros.value(nome))
            r(d);
        return d.result();
    });
    const int res = abre();
    DefineRoteiroJanelas({});
    Roteiros.clear();
    return res;
}
