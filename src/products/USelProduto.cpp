/*
 * Runs a modal search for a product by part of a supplier code. Executar clears the last result,
 * fills the grid and blocks until a button or a double-click ends the dialog. Seleciona and Fecha
 * leave the outcome in CdProdutoSelecionado and NrProdutoSelecionado, which the caller reads after
 * Executar returns. Taking a row closes with code 1 and "Fechar" with code 2, which Executar turns
 * into 1 and 0.
 */
#include "USelProduto.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSelProduto::TSelProduto(QWidget *dono)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), qProdutos(new TModeloGrade(this))
{
    setObjectName(QStringLiteral("SelProduto"));
    setWindowTitle(QStringLiteral("Seleciona Produto"));
    QFont fonte = font();
    fonte.setFamily(QStringLiteral("Tahoma"));
    setFont(fonte);
    grdProdutos = new TDBGrid(this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setModel(qProdutos);
    btnSeleciona = new QPushButton(QStringLiteral("Seleciona"), this);
    btnSeleciona->setObjectName(QStringLiteral("btnSeleciona"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    for (QPushButton *b : {btnSeleciona, btnFechar})
        b->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSeleciona);
    botoes->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(grdProdutos, 1);
    v->addLayout(botoes);
    resize(760, 360);

    qProdutos->DefineTitulo(QStringLiteral("DsFornecedor"), QStringLiteral("Fabricante/Fornecedor"));
    qProdutos->DefineTitulo(QStringLiteral("CdProduto"), QStringLiteral("Interno"));
    qProdutos->DefineTitulo(QStringLiteral("NrProdutoFornecedor"), QStringLiteral("Código Produto"));
    qProdutos->DefineTitulo(QStringLiteral("DsProduto"), QStringLiteral("Descrição do Produto"));
    qProdutos->DefineTitulo(QStringLiteral("VlProduto"), QStringLiteral("Valor"));
    qProdutos->DefineFormato(QStringLiteral("VlProduto"), QStringLiteral("#,##0.00"));
    // Both columns stay in the query although hidden, because they are part of the row key passed
    // to Abre.
    qProdutos->OcultaCampos({QStringLiteral("InOrigem"), QStringLiteral("CdFornecedor")});
    connect(btnSeleciona, &QPushButton::clicked, this, &TSelProduto::Seleciona);
    connect(btnFechar, &QPushButton::clicked, this, &TSelProduto::Fecha);
    connect(grdProdutos, &TDBGrid::DblClick, this, &TSelProduto::Seleciona);
}

TSelProduto::~TSelProduto()
{
    qProdutos->Fecha();
}

int TSelProduto::Executar(const QString &NrProdutoFornecedor)
{
    // The code "AB" is searched as "%AB%" without regard to case, and an empty one matches every
    // row that has a code. One product may come up several times, by its own code and by those of
    // several firms, so the row key needs origin and firm besides CdProduto.
    CdProdutoSelecionado = 0;
    NrProdutoSelecionado.clear();
    // A row is a product by its own code (origin 0) or by a firm's code for
    // it (origin 1, that firm).
    qProdutos->Abre(
        QStringLiteral("SELECT LEFT(F.DsFornecedor, 50) AS DsFornecedor, P.CdProduto, P.NrProdutoFornecedor,"
                       " LEFT(P.DsProduto, 100) AS DsProduto, P.VlProduto, 0 AS InOrigem, P.CdFornecedor"
                       " FROM Produtos P LEFT JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                       " WHERE P.NrProdutoFornecedor ILIKE :Codigo"
                       " UNION ALL"
                       " SELECT LEFT(F.DsFornecedor, 50), P.CdProduto, PF.NrProdutoFornecedor,"
                       " LEFT(CASE WHEN COALESCE(PF.DsProduto, '') <> '' THEN PF.DsProduto ELSE P.DsProduto END, 100),"
                       " P.VlProduto, 1, PF.CdFornecedor"
                       " FROM Produtos P INNER JOIN ProdutosFornecedores PF ON PF.CdProduto = P.CdProduto"
                       " LEFT JOIN Fornecedores F ON F.CdFornecedor = PF.CdFornecedor"
                       " WHERE PF.NrProdutoFornecedor ILIKE :Codigo"),
        {QStringLiteral("CdProduto"), QStringLiteral("InOrigem"), QStringLiteral("CdFornecedor")},
        {{QStringLiteral("DsProduto")}},
        {{QStringLiteral("Codigo"), QLatin1Char('%') + NrProdutoFornecedor + QLatin1Char('%')}});
    grdProdutos->resizeColumnsToContents();
    // Makes the first row current, so "Seleciona" can take it without a click in the grid.
    grdProdutos->VaiParaLinha(0);
    return AbreModal(*this) == 1 ? 1 : 0;
}

void TSelProduto::Seleciona()
{
    const int linha = grdProdutos->LinhaAtual();
    if (qProdutos->Aberto() && linha >= 0) {
        CdProdutoSelecionado = qProdutos->Valor(linha, QStringLiteral("CdProduto")).toInt();
        // This is the code shown in the row: for origin 1 it is the firm's code, not the product's
        // own.
        NrProdutoSelecionado = qProdutos->Valor(linha, QStringLiteral("NrProdutoFornecedor")).toString();
    }
    done(1);
}

void TSelProduto::Fecha()
{
    CdProdutoSelecionado = 0;
    NrProdutoSelecionado.clear();
    done(2);
}

// QDialog sends both Esc and a close request here. With an empty body the dialog stays open, so it
// ends through done(1) or done(2).
void TSelProduto::reject() {}
