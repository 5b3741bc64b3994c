#pragma once
// The read-only data grid of the browse windows: a table view over a
// TModeloGrade with per-column title styles (the sort column's title is
// marked), alternating row colours, and the grid's double-click and
// title-click events.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class TModeloGrade;

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *dono = nullptr);

    // The model when it is a grid model (the grid's "data source").
    TModeloGrade *Modelo() const;

    // Title style of a column.
    QFont FonteTitulo(int coluna) const;
    QColor CorTitulo(int coluna) const;
    void DefineEstiloTitulo(int coluna, const QFont &fonte, const QColor &cor);

    // Current row, -1 when none; moves to a row and shows it (at the top of
    // the grid when asked, so the rows after it show too).
    int LinhaAtual() const;
    void VaiParaLinha(int linha, bool noTopo = false);

    // A model whose rows move as a whole (a found row's index made exact)
    // keeps the current row where the user saw it.
    void setModel(QAbstractItemModel *modelo) override;

    // Text colour of a row that is not selected (an inactive record in red);
    // black when unset or when it gives an invalid colour.
    std::function<QColor(int linha)> CorTexto;

    // Background of odd and even records, and of the selected rows.
    static const QColor CorImpar, CorPar, CorSelecionada;

    // Widens the columns whose title (or punctuated CNPJ/CPF) is cut, left
    // to right, as far as the grid has unused width, or wholly when the
    // columns already run past the grid; never narrows a column. Runs by
    // itself when the grid shows, grows or gets new columns or titles.
    void AjustaTitulos();

signals:
    void DblClick();
    void TitleClick(int coluna);

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Ctrl+End reaches the last row by its own page, without waiting for a
    // pending count.
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;

private:
    friend class TTitulosGrade;
    QHash<int, QFont> m_fontes;
    QHash<int, QColor> m_cores;
    QList<QMetaObject::Connection> m_ligacoes;
    int m_linhaVista = -1;  // the current row when shown, as the rows are about to move
    int m_deslocaTopo = 0;  // rows going in (or out) above the first row shown
    bool m_ajustePendente = false;
    // After the caller's own widths (set once the data is open) are in place.
    void PedeAjusteTitulos();
};

// Sorts the grid's dataset by a column (unless SoTitulos) and goes to its
// first row, then marks that column's title bold, underlined and blue and
// the other titles plain. A column the dataset cannot sort by leaves the
// order as it was.
void OrdenaGrade(TDBGrid *Grade, const QString &Coluna, bool SoTitulos);
