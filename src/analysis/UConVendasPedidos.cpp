/*
 * Lists regular sales in three windows: a client's orders, a client's order lines, and the orders
 * that contain a product, whoever the client. Each Atualiza builds one SELECT from the filters
 * set, adds a parameter beside each condition that names it, and hands both to AbreGrade with the
 * row key, the sort and the columns. The two client windows take CdClienteAtual, CdFornecedor and
 * CdProduto from their shared base, while the product window resolves its own code in SaiCodigo
 * before it rebuilds. Text and parameters have to change together, or a placeholder is left
 * without a value.
 */
#include "UConVendasPedidos.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Without the parameters module both formats fall back to two decimals, so the grids can open
// before it exists.
QString FormatoQtde() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }
QString FormatoVl() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }

// Neither the order nor the line a bonus.
const QString SemBonificacao =
    QStringLiteral("COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) = 0");
} // namespace

// ---------------------------------------------------------------------------

TConVendasPedidos::TConVendasPedidos(QWidget *dono)
    : TConVendasCliente(dono, QStringLiteral("ConVendasPedidos"), QStringLiteral("Consulta Vendas por Cliente (Pedidos)"),
                        QStringLiteral("EditCdCliente"))
{
}

int TConVendasPedidos::Executa(int CdCliente, bool InSemPedido)
{
    // Zero or a negative key opens the window with the client box untouched.
    if (CdCliente > 0)
        EscolheCliente(CdCliente);
    // Turns off viewing and printing before the modal loop starts; this method does not turn them
    // on again afterwards.
    if (InSemPedido) {
        btnVerPedido->setEnabled(false);
        btnImprimir->setEnabled(false);
    }
    return AbreModal(*this);
}

void TConVendasPedidos::Atualiza()
{
    // The quantity of the lines that pass the filters, read per order so the
    // list pages by its own order without summing every line of the client.
    QString linhas = QStringLiteral("FROM Itensped I WHERE I.CdPedido = P.CdPedido AND ") + SemBonificacao;
    TParametros p{{QStringLiteral("c"), CdClienteAtual}};
    // The condition goes into the shared text, so it acts on the sum and on the EXISTS alike, and
    // the one parameter serves both places. For an order with 4 pieces of the chosen product and
    // 10 of others, the quantity shows 4, while VlLiquido remains the value of the whole order.
    if (CdProduto > 0) {
        linhas += QStringLiteral(" AND I.CdProduto = :pr");
        p.Adiciona(QStringLiteral("pr"), CdProduto);
    }
    // arg puts the same text in both %1 places, so an order is listed exactly when it has a line
    // that counts, and one made up of bonus lines alone drops out. The left joins keep orders
    // without agent, payment condition or carrier.
    QString sql = QStringLiteral(
                      "SELECT P.CdPedido, P.DtFechamento, F.DsFantasia AS DsFornecedor,"
                      "       R.DsFantasia AS DsRepresentante, T.DsFantasia AS DsTransportadora, CP.DsCondicao,"
                      "       (SELECT SUM(COALESCE(I.QtProduto, 0)) %1) AS QtProdutos, P.VlLiquido"
                      "  FROM Pedidos P"
                      "  JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                      "  LEFT JOIN Represen R ON R.CdRepresentante = P.CdRepresentante"
                      "  LEFT JOIN CondPag CP ON CP.CdCondicao = P.CdCondicao"
                      "  LEFT JOIN Transpor T ON T.CdTransportadora = P.CdTransportadora"
                      " WHERE P.CdCliente = :c AND P.InStatus = 1 AND EXISTS (SELECT 1 %1)")
                      .arg(linhas);
    // The firm belongs to the order and not to its lines, so the condition is appended to the
    // outer WHERE once arg has done its work.
    if (CdFornecedor > 0) {
        sql += QStringLiteral(" AND P.CdFornecedor = :f");
        p.Adiciona(QStringLiteral("f"), CdFornecedor);
    }
    // The field names in the column list must match the columns and aliases of the SELECT above,
    // such as QtProdutos for the summed quantity.
    AbreGrade(sql, {QStringLiteral("CdPedido")}, {{QStringLiteral("DtFechamento"), true}}, p,
              {{"CdPedido", "Pedido", 6, {}},
               {"DtFechamento", "Dt. Pedido", 10, QStringLiteral("dd/mm/yy")},
               {"DsFornecedor", "Representada", 28, {}},
               {"DsRepresentante", "Vendedor", 28, {}},
               {"DsTransportadora", "Transportadora", 28, {}},
               {"DsCondicao", "Condição Pagto.", 28, {}},
               {"QtProdutos", "Quantidade", 11, FormatoQtde()},
               {"VlLiquido", "Vl.Líquido", 12, FormatoVl()}},
              {});
}

// ---------------------------------------------------------------------------

TConVendasPocket::TConVendasPocket(QWidget *dono)
    : TConVendasCliente(dono, QStringLiteral("ConVendasPocket"), QStringLiteral("Consulta Vendas por Cliente (Pocket)"),
                        QStringLiteral("Edit1"))
{
}

// Gives one row per order line instead of one per order, so quantity, price and discount are those
// of the line and nothing is summed.
void TConVendasPocket::Atualiza()
{
    QString sql = QStringLiteral("SELECT P.CdPedido, I.CdItem, P.DtFechamento, F.DsFantasia AS DsFornecedor,"
                                 "       I.CdProduto, PR.NrProdutoFornecedor, PR.DsProduto, I.QtProduto,"
                                 "       I.VlProduto, I.PcDesconto"
                                 "  FROM Pedidos P"
                                 "  JOIN Itensped I ON I.CdPedido = P.CdPedido"
                                 "  JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                                 "  JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
                                 " WHERE P.CdCliente = :c AND P.InStatus = 1 AND ")
        + SemBonificacao;
    TParametros p{{QStringLiteral("c"), CdClienteAtual}};
    if (CdFornecedor > 0) {
        sql += QStringLiteral(" AND P.CdFornecedor = :f");
        p.Adiciona(QStringLiteral("f"), CdFornecedor);
    }
    if (CdProduto > 0) {
        sql += QStringLiteral(" AND I.CdProduto = :pr");
        p.Adiciona(QStringLiteral("pr"), CdProduto);
    }
    // The order number repeats for each of its lines, so the row key needs CdItem as well. CdItem
    // and CdProduto have no caption among the columns, yet the key and the sort use them.
    AbreGrade(sql, {QStringLiteral("CdPedido"), QStringLiteral("CdItem")},
              {{QStringLiteral("DtFechamento"), true}, {QStringLiteral("CdPedido"), false},
               {QStringLiteral("CdProduto"), false}},
              p,
              {{"CdPedido", "Pedido", 6, {}},
               {"DtFechamento", "Dt. Pedido", 10, QStringLiteral("dd/mm/yy")},
               {"DsFornecedor", "Representada", 50, {}},
               {"NrProdutoFornecedor", "Cód.Produto", 20, {}},
               {"DsProduto", "Descrição do Produto", 50, {}},
               {"QtProduto", "Quantidade", 11, FormatoQtde()},
               {"VlProduto", "Vl.Unitário", 10, FormatoVl()},
               {"PcDesconto", "% Desc.", 8, QStringLiteral("#,##0.00")}},
              {QStringLiteral("CdItem"), QStringLiteral("CdProduto")});
    // The firm's name only while no firm is chosen.
    const int firma = qVendas->IndiceCampo(QStringLiteral("DsFornecedor"));
    // Runs after each rebuild and sets the column both ways, so the name comes back once the firm
    // filter is removed. A negative index means the field was not found.
    if (firma >= 0)
        DBGrid1->setColumnHidden(firma, CdFornecedor > 0);
}

// ---------------------------------------------------------------------------

TConVendasProdutos::TConVendasProdutos(QWidget *dono)
    : TConVendasBase(dono, QStringLiteral("ConVendasProdutos"), QStringLiteral("Consulta Vendas por Produto (Pedidos)"))
{
    auto *v = new QVBoxLayout(this);
    // The button and the description box come back through the arguments, so they are named after
    // this call. The description box is disabled because SaiCodigo fills it from the code.
    EditCdProduto = CampoCodigo(v, QStringLiteral("&Produto"), QStringLiteral("EditCdProduto"), sbProdutos,
                                QStringLiteral("Consulta Produtos"), EditDsProduto, QStringLiteral("<Todos>"));
    sbProdutos->setObjectName(QStringLiteral("sbProdutos"));
    EditDsProduto->setObjectName(QStringLiteral("EditDsProduto"));
    EditDsProduto->setEnabled(false);
    EditCdProduto->setFixedWidth(160);
    v->addWidget(DBGrid1, 1);
    v->addLayout(Botoes);
}

// The client's copy, but the firm's on the simple portrait layout.
QString TConVendasProdutos::Via() const
{
    // Without the parameters module the client's copy is taken.
    return DMParametros && DMParametros->InFormatoPedido == 2 ? QStringLiteral("F") : QStringLiteral("C");
}

void TConVendasProdutos::SaiCodigo(QLineEdit *)
{
    const QString codigo = EditCdProduto->text().trimmed();
    // An empty box means every product: key 0 makes Atualiza leave out the product conditions.
    if (codigo.isEmpty()) {
        CdProduto = 0;
        EditDsProduto->setText(QStringLiteral("[Todos]"));
    } else {
        // What is typed is the supplier's code, so it has to be turned into the product key the
        // query uses. Without the parameters module the result is 0 and the code counts as not
        // registered.
        CdProduto = DMParametros ? DMParametros->ProdutoPorCodigoFornecedor(codigo, 0) : 0;
        if (CdProduto <= 0) {
            CdProduto = 0;
            EditDsProduto->setText(QStringLiteral("[Todos]"));
            // The focus goes back to the box before the message appears, so the user can correct
            // the code as soon as it is closed.
            EditCdProduto->setFocus();
            MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Produto")}), TTipoMensagem::Erro);
            return;
        }
        // No null check is needed here: without DMParametros the key would be 0 and the method
        // would have returned above.
        EditDsProduto->setText(DMParametros->DescricaoProduto(CdProduto));
    }
    Atualiza();
}

void TConVendasProdutos::EscolheCodigo(QLineEdit *)
{
    const QVariant v = Escolhas::Escolhe(QStringLiteral("TBrwProdutos"), this);
    const QVariantList par = v.toList();
    // Set before the test, so the cursor is in the code box whether or not a product was chosen;
    // focusNextChild below also needs it there, as it moves on from the widget that has the focus.
    EditCdProduto->setFocus();
    // The answer is a list with the product key first and the supplier's code second. Fewer than
    // two entries, or a key not above zero, counts as no choice and leaves the old code in the
    // box.
    if (par.size() < 2 || par.value(0).toInt() <= 0)
        return;
    EditCdProduto->setText(par.value(1).toString().trimmed());
    focusNextChild();  // leaving the box checks the code and rebuilds the list
}

void TConVendasProdutos::Atualiza()
{
    QString linhas = QStringLiteral("FROM Itensped I WHERE I.CdPedido = P.CdPedido AND ") + SemBonificacao;
    TParametros p;
    QString sql;
    // As in the client's list, the product narrows both the summed lines and the EXISTS. Without
    // one, the orders of status 1 with at least one regular line are listed, for any client.
    if (CdProduto > 0) {
        linhas += QStringLiteral(" AND I.CdProduto = :pr");
        p.Adiciona(QStringLiteral("pr"), CdProduto);
    }
    sql = QStringLiteral("SELECT P.CdPedido, P.DtFechamento, C.DsFantasia AS DsCliente, F.DsFantasia AS DsFornecedor,"
                         "       R.DsFantasia AS DsRepresentante, CP.DsCondicao,"
                         "       (SELECT SUM(COALESCE(I.QtProduto, 0)) %1) AS QtProdutos, P.VlLiquido"
                         "  FROM Pedidos P"
                         "  JOIN Clientes C ON C.CdCliente = P.CdCliente"
                         "  JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                         "  JOIN Represen R ON R.CdRepresentante = P.CdRepresentante"
                         "  LEFT JOIN CondPag CP ON CP.CdCondicao = P.CdCondicao"
                         " WHERE P.InStatus = 1 AND EXISTS (SELECT 1 %1)")
              .arg(linhas);
    if (CdProduto > 0) {
        // The product's orders found through its lines first.
        sql += QStringLiteral(" AND P.CdPedido IN (SELECT CdPedido FROM Itensped WHERE CdProduto = :pr2)");
        // Bound under a second name for the added condition. That condition does not change which
        // orders are listed, because the EXISTS already asks for a line of the same product that
        // is not a bonus.
        p.Adiciona(QStringLiteral("pr2"), CdProduto);
    }
    AbreGrade(sql, {QStringLiteral("CdPedido")}, {{QStringLiteral("DtFechamento"), true}}, p,
              {{"CdPedido", "Pedido", 6, {}},
               {"DtFechamento", "Dt. Pedido", 10, QStringLiteral("dd/mm/yy")},
               {"DsCliente", "Cliente", 32, {}},
               {"DsFornecedor", "Representada", 26, {}},
               {"DsRepresentante", "Vendedor", 26, {}},
               {"DsCondicao", "Condição Pagto.", 22, {}},
               {"QtProdutos", "Quantidade", 11, FormatoQtde()},
               {"VlLiquido", "Vl.Líquido", 10, FormatoVl()}},
              {});
}
