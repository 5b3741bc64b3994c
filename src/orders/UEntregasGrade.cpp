// The delivery windows' grids: their columns, filling and keys.

#include "orders/UEntregasGrade.h"

#include "data/DataSet.h"
#include "data/ModeloGrade.h"
#include "params/UDamParametros.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>

namespace EntregasGrade {
// The quantity mask belongs to the parameters module; while DMParametros is null the grids fall
// back to two decimals.
QString FormatoQuantidade()
{
    return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00");
}

// A field as its grid column shows it.
QString Texto(const TField &f)
{
    // A null gives an empty cell. Other values are written with the field's own DisplayFormat, so
    // the masks must be set before the grid is filled.
    return f.IsNull() ? QString() : TModeloGrade::Formatador(f.Value(), f.Tipo(), f.DisplayFormat);
}

// Headings take their position from the list, and Preenche places cells by the same index, so a
// grid must get the same TColunas in both calls.
void PreparaGrade(QTableWidget *g, const TColunas &colunas)
{
    g->setColumnCount(int(colunas.size()));
    QStringList t;
    for (const auto &c : colunas)
        t << QString::fromUtf8(c.second);
    g->setHorizontalHeaderLabels(t);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row height follows the grid's font, with 6 pixels of slack, so larger fonts are not cut.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->hide();
}

// Copies the dataset's rows into the grid; the dataset returns to its row.
void Preenche(QTableWidget *g, TDataSet &ds, const TColunas &colunas)
{
    // Emptying and refilling the grid would emit currentCellChanged, whose handlers move the
    // dataset and re-read data. Callers therefore choose the current cell themselves after the
    // fill.
    const QSignalBlocker b(g);
    g->setRowCount(0);
    // A closed or empty dataset leaves the grid with no rows, already cleared above.
    if (!ds.Active() || ds.IsEmpty())
        return;
    // Record numbers start at 1 and grid rows at 0: row r shows record r + 1, which the windows
    // rely on when they call SetRecNo(row + 1).
    const int atual = ds.RecNo();
    {
        // Whoever listens to the dataset must not see this walk over its rows; the block also
        // covers the return to the starting record.
        const QSignalBlocker bd(&ds);
        g->setRowCount(ds.RecordCount());
        int r = 0;
        for (ds.First(); !ds.Eof(); ds.Next(), ++r)
            for (int c = 0; c < colunas.size(); ++c) {
                // The field is looked up by the first name of the pair; the second one is only the
                // heading.
                const TField &f = ds.FieldByName(QLatin1String(colunas[c].first));
                auto *it = new QTableWidgetItem(Texto(f));
                if (f.Tipo() == TTipoCampo::Numerico || f.Tipo() == TTipoCampo::Real)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g->setItem(r, c, it);
            }
        ds.SetRecNo(atual);
    }
    g->resizeColumnsToContents();
}

// Enter in a grid moves to the next column, wrapping to the first; the
// mouse wheel moves the current row (forward up, backward down).
bool TeclaGrade(QTableWidget *g, QEvent *evento)
{
    // True tells the calling event filter that the event is used up; false lets the grid treat it
    // as usual.
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if (g->columnCount() == 0)
            return true;
        const int lin = std::max(g->currentRow(), 0);
        // With no current cell the column is -1, so the move starts at column 0. In a grid of 13
        // columns, Enter on column 12 gives 13, past the end, and goes back to 0 on the same row.
        int col = g->currentColumn() + 1;
        while (col < g->columnCount() && g->isColumnHidden(col))
            ++col;
        g->setCurrentCell(lin, col >= g->columnCount() ? 0 : col);
        return true;
    }
    if (evento->type() == QEvent::Wheel) {
        const int d = static_cast<QWheelEvent *>(evento)->angleDelta().y();
        // A purely horizontal turn or an empty grid has nothing to move, but the event is still
        // used up. This also ensures the upper limit below is at least 0, as std::clamp requires.
        if (d == 0 || g->rowCount() == 0)
            return true;
        // One row per event, however far the wheel turned. With 5 rows, going down from row 4
        // gives 5, which is held at 4.
        const int lin = std::clamp(g->currentRow() + (d > 0 ? -1 : 1), 0, g->rowCount() - 1);
        g->setCurrentCell(lin, std::max(g->currentColumn(), 0));
        return true;
    }
    return false;
}

// Each pair is the field name and its UTF-8 heading. The position in the list is the column
// number.
const TColunas ColunasItens{{"CdItem", "Item"},
                            {"NrProdutoFornecedor", "Código Produto"},
                            {"DsProduto", "Descrição"},
                            {"DtEntrega", "Entrega"},
                            {"QtProduto", "Pedido"},
                            {"QtEntregue", "Entrega"},
                            {"QtCancelada", "Cancelada"},
                            {"QtSaldo", "Saldo"},
                            {"VlProduto", "Unitário"},
                            {"PcDesconto", "% Desc."},
                            {"VlProdutoLiquido", "Unit. Líq."},
                            {"DsCondicao", "Condição"},
                            {"DsObservacoes", "Observações"}};
// DsUnidade and DsTransportadora are calculated fields, so a dataset shown with these columns must
// have them added first.
const TColunas ColunasEntregas{{"DtEntrega", "Entrega"},          {"DtFaturamento", "Faturamento"},
                               {"QtEntrega", "Entrega"},          {"QtCancelada", "Cancelada"},
                               {"VlUnitario", "Unitário"},        {"NrNotaFiscal", "Nota Fiscal"},
                               {"VlEntrega", "Valor"},            {"DsUnidade", "Unidade"},
                               {"DsTransportadora", "Transportadora"}, {"DsMotorista", "Motorista"},
                               {"DsPlaca", "Placa"},              {"DsTelefone", "Telefone"}};
// ColunaEditavel depends on this order: columns 0 to 2 identify the delivery, and those from 3
// (the due date) on are edited. Moving or inserting a column means changing that limit too.
const TColunas ColunasParcelas{{"CdItem", "Entrega"},       {"DtEntrega", "Data"},   {"NrNotaFiscal", "Nota Fiscal"},
                               {"DtVencimento", "Vencimento"}, {"VlParcela", "Parcela"}, {"PcComissao", "% Com."},
                               {"VlComissao", "Comissão"}};

// Columns of the installments grid the user edits in place.
bool ColunaEditavel(int c) { return c >= 3; }
} // namespace EntregasGrade
