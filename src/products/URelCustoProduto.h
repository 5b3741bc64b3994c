#pragma once
// The cost sheet of one product: the inputs of its production sheet with
// their costs and the inputs' sub-total.

#include "report/URelPadrao.h"

class TQuery;

class TRelCustoProduto : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelCustoProduto(QObject *dono = nullptr);
    // Prepares the sheet of the product and previews it until the preview
    // closes; a product without inputs gives the empty-report message.
    void Executar(int CdProduto);
    TQuery *const qCusto;
    TQuery *const qProduto;
    // Heights in the layout's units (a unit is a screen pixel at 96 dpi).
    static int AlturaCabecalhoProduto(bool grade, bool colecao) { return 134 - (grade ? 0 : 24) - (colecao ? 0 : 24); }
    TRelBanda *CabecalhoProduto = nullptr;

private:
    double m_totalSecao = 0, m_totalProduto = 0;
    TRelRotulo *m_rotGrade, *m_rotColecao;
    TRelTexto *m_grade, *m_colecao;
};
