/*
 * Copies the shown fields of a dataset into lists of text and serves a Qt table view from that
 * copy, so painting a grid never moves the dataset. The copy is renewed when the dataset announces
 * a change while browsing or closed. During an edit or insert the old rows stay on view. A
 * separate helper makes calculated fields announce themselves after a data field changes.
 */
#include "UModeloDataSet.h"

#include "data/DataSet.h"
#include "data/ModeloGrade.h"

TModeloDataSet::TModeloDataSet(TDataSet *dados, const QList<std::pair<QString, QString>> &campos, QObject *pai)
    : QAbstractTableModel(pai), m_dados(dados)
{
    // Names and titles go into parallel lists, so a column number means the same field in both.
    for (const auto &[campo, titulo] : campos) {
        m_campos << campo;
        m_titulos << titulo;
    }
    connect(dados, &TDataSet::DadosMudaram, this, [this] {
        if (m_dados->State() == TEstadoDataSet::dsBrowse || m_dados->State() == TEstadoDataSet::dsInactive)
            Atualiza();
    });
}

void TModeloDataSet::Atualiza()
{
    beginResetModel();
    m_linhas.clear();
    if (m_dados->Active() && m_dados->State() == TEstadoDataSet::dsBrowse && !m_dados->IsEmpty()) {
        const int atual = m_dados->RecNo();
        // Walking the rows moves the dataset's cursor; its signals stay blocked until the old row
        // is restored, so listeners, this model included, don't react to the walk.
        const QSignalBlocker bloqueio(m_dados);
        for (m_dados->First(); !m_dados->Eof(); m_dados->Next()) {
            QStringList linha;
            for (const QString &c : std::as_const(m_campos)) {
                const TField &f = m_dados->FieldByName(c);
                linha << (TModeloGrade::Formatador ? TModeloGrade::Formatador(f.Value(), f.Tipo(), f.DisplayFormat)
                                                   : f.AsString());
            }
            m_linhas << linha;
        }
        m_dados->SetRecNo(atual);
    }
    endResetModel();
}

int TModeloDataSet::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int TModeloDataSet::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_campos.size());
}

QVariant TModeloDataSet::data(const QModelIndex &indice, int papel) const
{
    // The row check comes first because indexing the list needs a valid row; a column out of range
    // just yields an empty text.
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= m_linhas.size())
        return QVariant();
    return m_linhas[indice.row()].value(indice.column());
}

QVariant TModeloDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return m_titulos.value(secao);
}

void MostraCalculados(TDataSet *dados)
{
    // Calculated fields are skipped here, or the signals emitted below would queue another pass
    // without end.
    QObject::connect(dados, &TDataSet::CampoMudou, dados, [dados](TField *campo) {
        if (!campo || campo->Calculado())
            return;
        // The dataset calculates after announcing the change: show the
        // results once it has.
        QMetaObject::invokeMethod(
            dados,
            [dados] {
                for (const auto &f : dados->Fields())
                    if (f->Calculado())
                        emit dados->CampoMudou(f.get());
            },
            Qt::QueuedConnection);
    });
}
