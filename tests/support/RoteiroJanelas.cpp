#include "support/RoteiroJanelas.h"

#include "UAbreJanela.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QToolButton>

int ComRoteiro(const std::function<int()> &abre, const std::function<int(QDialog &)> &roteiro)
{
    DefineRoteiroJanelas([&](QDialog &d) {
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        return roteiro(d);
    });
    struct TLimpa {
        ~TLimpa() { DefineRoteiroJanelas({}); }
    } limpa;
    return abre();
}

int EscolheLinhas(TBrwPadrao &browse, const QList<int> &chaves)
{
    TModeloGrade *m = browse.Modelo();
    m->ContaAgora();
    for (int chave : chaves)
        browse.DBGrid1->selectionModel()->select(m->index(m->LocalizaChave({chave}), 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    browse.btnFechar->click();
    return browse.result();
}

int TRoteiroPorClasse::Roda(const std::function<int()> &abre)
{
    Abertas.clear();
    struct TEsquece {
        TRoteiroPorClasse *r;
        ~TEsquece() { r->Roteiros.clear(); }
    } esquece{this};
    return ComRoteiro(abre, [this](QDialog &d) {
        const QString nome = QString::fromLatin1(d.metaObject()->className());
        Abertas << nome;
        if (const auto r = Roteiros.value(nome))
            r(d);
        return d.result();
    });
}
