/*
 * Lets a test drive modal windows by putting a script in the hook that DefineRoteiroJanelas sets,
 * for the length of one call. TRoteiroPorClasse is built on ComRoteiro: it picks the script by the
 * window's class name and notes the names in order. The grid helpers work inside such a script,
 * reading a model as text or picking rows by key.
 */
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
    // The hook captures `roteiro` by reference, so it must be gone before this function returns; a
    // destructor removes it even when `abre` throws.
    struct TLimpa {
        ~TLimpa() { DefineRoteiroJanelas({}); }
    } limpa;
    return abre();
}

QStringList TextoGrade(const QAbstractItemModel &modelo)
{
    QStringList linhas, titulos;
    for (int c = 0; c < modelo.columnCount(); ++c)
        titulos << modelo.headerData(c, Qt::Horizontal).toString();
    linhas << titulos.join(QLatin1Char('|'));
    for (int r = 0; r < modelo.rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < modelo.columnCount(); ++c)
            l << modelo.data(modelo.index(r, c)).toString();
        linhas << l.join(QLatin1Char('|'));
    }
    return linhas;
}

int EscolheLinhas(TBrwPadrao &browse, const QList<int> &chaves)
{
    TModeloGrade *m = browse.Modelo();
    m->ContaAgora();
    // Select without Clear adds to the selection, so earlier keys stay chosen, and Rows widens the
    // cell of column 0 to its whole row.
    for (int chave : chaves)
        browse.DBGrid1->selectionModel()->select(m->index(m->LocalizaChave({chave}), 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    browse.btnFechar->click();
    return browse.result();
}

int TRoteiroPorClasse::Roda(const std::function<int()> &abre)
{
    Abertas.clear();
    // Clears the scripts on a throw too, so they must be filled in again before another run.
    struct TEsquece {
        TRoteiroPorClasse *r;
        ~TEsquece() { r->Roteiros.clear(); }
    } esquece{this};
    return ComRoteiro(abre, [this](QDialog &d) {
        const QString nome = QString::fromLatin1(d.metaObject()->className());
        Abertas << nome;
        // A class without a script yields an empty function: its window is still noted, and its
        // current result() is returned.
        if (const auto r = Roteiros.value(nome))
            r(d);
        return d.result();
    });
}
