#include "UListasCodigo.h"

#include "data/DataSet.h"

#include <QComboBox>

void PreencheListaCodigos(QComboBox *lista, TQuery &consulta, const QString &campoCodigo,
                          const QString &campoDescricao, const QString &atual)
{
    lista->clear();
    lista->addItem(QStringLiteral("[Nenhuma]"));
    int escolhido = 0;
    consulta.Close();
    consulta.Open();
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        const QString cd = consulta.FieldByName(campoCodigo).AsString().trimmed();
        if (!atual.trimmed().isEmpty() && cd == atual.trimmed())
            escolhido = lista->count();
        lista->addItem(consulta.FieldByName(campoDescricao).AsString() + QStringLiteral(" [") + cd +
                       QStringLiteral("]"));
    }
    consulta.Close();
    lista->setCurrentIndex(escolhido);
}

QString CodigoDaLista(const QComboBox *lista)
{
    if (lista->currentIndex() <= 0)
        return {};
    const QString t = lista->currentText();
    const int a = t.lastIndexOf(QLatin1Char('[')), f = t.lastIndexOf(QLatin1Char(']'));
    return a >= 0 && f > a ? t.mid(a + 1, f - a - 1).trimmed() : QString();
}
