#pragma once
// A read-only grid model over the rows of a small dataset (a sub-list of an
// edit window), calculated fields included. The rows are copied when the
// dataset opens or changes; the grid's row and the dataset's current row are
// kept in step by the window.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class TDataSet;

class TModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    // `campos`: the fields shown, with their titles, in order.
    TModeloDataSet(TDataSet *dados, const QList<std::pair<QString, QString>> &campos, QObject *pai = nullptr);

    // Copies the rows again (the dataset returns to the row it was on).
    void Atualiza();
    TDataSet *Dados() const { return m_dados; }

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    TDataSet *m_dados;
    QStringList m_campos, m_titulos;
    QVector<QStringList> m_linhas;
};

// Controls bound to calculated fields show their new values as soon as a
// data field of the row changes (a code typed or picked), not only when the
// row is moved.
void MostraCalculados(TDataSet *dados);
