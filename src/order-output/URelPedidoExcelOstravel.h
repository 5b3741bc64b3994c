#pragma once
// Layout 2 of the order sheet: a size matrix. One column per size text
// that occurs in the order (as many as the order has), one row per item and
// colour with its quantities under their sizes, the row's quantity, unit
// price and total, and sums under them.

#include "order-output/URelPedidoExcel.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class TRelPedidoExcelOstravel : public TRelPedidoExcelBase {
    Q_OBJECT
public:
    explicit TRelPedidoExcelOstravel(QWidget *dono);
    void ExportarPedido();

    // The order's size texts in text order, and the columns they give.
    QStringList Tamanhos;
    int L = 0;  // the last column ("Sub-Total")
    int Q = 0;  // the "Qt. Total" column; 0 when the order has no sizes

protected:
    void PreparaDados() override;
    void Celulas() override;

private:
    // Quantities of the order by item, colour and size.
    QHash<QString, double> m_quantidades;
    QSet<int> m_itensComGrade;
    static QString Chave(int CdItem, const QString &DsCor, const QString &DsVariacao);
};

extern TRelPedidoExcelOstravel *RelPedidoExcelOstravel;
