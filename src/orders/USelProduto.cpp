/*
 * Finds products by part of a supplier's product number and lets the user pick one in a modal
 * grid. Executar clears the two result fields, runs the search, fills the grid and opens the
 * dialog; Seleciona or Fechar then sets the fields and closes it with 1 or 2. The caller reads the
 * fields after Executar returns, and a product code of 0 means nothing was chosen.
 */
#include "orders/USelProduto.h"

#include "UAbreJanela.h"
#include "data/DataSet.h"
#include "Formatos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TSelProduto::TSelProduto(QWidget *dono) : QDialog(dono), Grade(new QTableWidget(this))
{
    setObjectName(QStringLiteral("SelProduto"));
    setWindowTitle(QStringLiteral("Seleciona Produto"));
    // Without the title bar's close button the user is led to the two buttons, which settle the
    // result fields.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
    Grade->setColumnCount(5);
    Grade->setHorizontalHeaderLabels({QStringLiteral("Fabricante/Fornecedor"), QStringLiteral("Interno"),
                                      QStringLiteral("Código Produto"), QStringLiteral("Descrição do Produto"),
                                      QStringLiteral("Valor")});
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->horizontalHeader()->setStretchLastSection(true);
    auto *sel = new QPushButton(QStringLiteral("Seleciona"), this);
    auto *fec = new QPushButton(QStringLiteral("Fechar"), this);
    connect(sel, &QPushButton::clicked, this, &TSelProduto::Seleciona);
    connect(fec, &QPushButton::clicked, this, &TSelProduto::Fechar);
    connect(Grade, &QTableWidget::cellDoubleClicked, this, &TSelProduto::Seleciona);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Grade);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(sel);
    b->addWidget(fec);
    l->addLayout(b);
    resize(760, 400);
}

int TSelProduto::Executar(const QString &NrProdutoFornecedor)
{
    // Cleared first so that a choice from an earlier run cannot be taken for a new one.
    CdProdutoSelecionado = 0;
    NrProdutoSelecionado.clear();
    TQuery q;
    // The first half searches each product's own number, the second the numbers other suppliers
    // give it. UNION ALL keeps both, so one product can fill several rows. An empty supplier
    // description falls back to the product's.
    q.SQL = QStringLiteral(
        "SELECT * FROM ("
        " SELECT F.DsFornecedor, P.CdProduto, P.NrProdutoFornecedor, P.DsProduto, P.VlProduto"
        "   FROM Produtos P LEFT JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
        "  WHERE P.NrProdutoFornecedor LIKE :Nr"
        " UNION ALL"
        " SELECT F.DsFornecedor, P.CdProduto, PF.NrProdutoFornecedor, COALESCE(NULLIF(PF.DsProduto, ''), P.DsProduto),"
        "        P.VlProduto"
        "   FROM ProdutosFornecedores PF JOIN Produtos P ON P.CdProduto = PF.CdProduto"
        "   LEFT JOIN Fornecedores F ON F.CdFornecedor = PF.CdFornecedor"
        "  WHERE PF.NrProdutoFornecedor LIKE :Nr2) X ORDER BY DsProduto");
    // Matches anywhere in the number: "12" finds "A123".
    q.SetParam(QStringLiteral("Nr"), QLatin1Char('%') + NrProdutoFornecedor + QLatin1Char('%'));
    q.SetParam(QStringLiteral("Nr2"), QLatin1Char('%') + NrProdutoFornecedor + QLatin1Char('%'));
    q.Open();
    // The rows must exist before setItem can fill them.
    Grade->setRowCount(q.RecordCount());
    int r = 0;
    for (q.First(); !q.Eof(); q.Next(), ++r) {
        auto item = [&](int c, const QString &t, bool direita = false) {
            auto *i = new QTableWidgetItem(t);
            if (direita)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grade->setItem(r, c, i);
        };
        item(0, q.FieldByName(QStringLiteral("DsFornecedor")).AsString());
        item(1, q.FieldByName(QStringLiteral("CdProduto")).AsString(), true);
        item(2, q.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString());
        item(3, q.FieldByName(QStringLiteral("DsProduto")).AsString());
        item(4, FormataNumero(QStringLiteral("#,##0.00"), q.FieldByName(QStringLiteral("VlProduto")).AsMoeda()), true);
    }
    // selectRow also makes the row current, which is what Seleciona reads, so the first product
    // can be accepted at once.
    if (r > 0)
        Grade->selectRow(0);
    return AbreModal(*this);
}

void TSelProduto::Seleciona()
{
    const int r = Grade->currentRow();
    // The choice is read back from the cell texts, so columns 1 and 2 must stay the code and the
    // number. With no row the fields keep their cleared values, yet the dialog still ends with 1.
    if (r >= 0 && Grade->item(r, 1)) {
        CdProdutoSelecionado = Grade->item(r, 1)->text().toInt();
        NrProdutoSelecionado = Grade->item(r, 2)->text();
    }
    done(1);
}

void TSelProduto::Fechar()
{
    CdProdutoSelecionado = 0;
    NrProdutoSelecionado.clear();
    done(2);
}
