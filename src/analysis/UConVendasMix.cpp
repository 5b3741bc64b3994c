/*
 * Shows what a client bought as blocks of five grid rows per product and turns the quantities
 * typed in the last column into a new order. Leaving the client box or picking a firm sets
 * CdClienteAtual and CdFornecedor; Atualiza then reads with LeMix and draws with PreencheGrade.
 * PreencheGrade also fills m_produtosLinha, whose entry k belongs to the block starting at row 5k,
 * and btnGerarPedidoClick pairs quantities with products by that same arithmetic. Generation posts
 * the header first, then the items, then the header again, and opens the order for editing before
 * the grid is read anew.
 */
#include "UConVendasMix.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "registries/URotClientes.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

const QString TConVendasMix::MsgConfirmaGeracao =
    QStringLiteral("Deseja realmente gerar um Pedido com as quantidades informadas ?");
const QString TConVendasMix::MsgSemItens =
    QStringLiteral("Nenhum item pôde ser gravado; o Pedido não foi gerado.");

namespace {
// Stores the Moeda itself in the QVariant, so the amount does not pass through a double on its way
// to a field.
QVariant V(Moeda m) { return QVariant::fromValue(m); }
// Columns 0 and 1 describe the product and 2 to 7 hold six orders, which leaves 8. It has to move
// together with the 9 columns PreencheGrade sets up.
constexpr int ColNovoPedido = 8;
// Offsets 0 to 3 of a block hold order number, date, quantity and price; offset 4 stays blank and
// separates it from the next product.
constexpr int LinhasProduto = 5;

// Neither the order nor the line a bonus.
const char *const SemBonificacao = " AND COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) = 0";

// The fixed two-decimal format stands in while the parameters module does not exist, so the grid
// can still be drawn.
QString Formato(bool quantidade)
{
    if (!DMParametros)
        return QStringLiteral("#,##0.00");
    return quantidade ? DMParametros->FormatoQuantidade : DMParametros->FormatoValor;
}
} // namespace

TConVendasMix::TConVendasMix(QWidget *dono)
    : TConVendasBase(dono, QStringLiteral("ConVendasMix"),
                     QStringLiteral("Consulta Vendas por Cliente (Mix de Produtos)"))
{
    auto *v = new QVBoxLayout(this);
    // CampoCodigo hands back the search button and the description box through its arguments, so
    // both can be named and disabled only after this call.
    Edit1 = CampoCodigo(v, QStringLiteral("&Cliente"), QStringLiteral("Edit1"), sbClientes,
                        QStringLiteral("Consulta Clientes"), Edit2, QStringLiteral("<Todos>"));
    sbClientes->setObjectName(QStringLiteral("sbClientes"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEnabled(false);
    cbRepresentadas = Lista(QStringLiteral("cbRepresentadas"));
    auto *l = new QHBoxLayout;
    auto *r = new QLabel(QStringLiteral("&Representada"), this);
    r->setMinimumWidth(90);
    r->setBuddy(cbRepresentadas);
    l->addWidget(r);
    l->addWidget(cbRepresentadas, 1);
    v->addLayout(l);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(21);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                 | QAbstractItemView::EditKeyPressed);
    // The filter sees the grid's keys before the table does; eventFilter relies on this for
    // Delete, Enter and the full stop.
    StringGrid1->installEventFilter(this);
    v->addWidget(StringGrid1, 1);
    DBGrid1->hide();
    btnExcel->hide();
    btnGerarPedido = new QPushButton(QStringLiteral("Gerar Pedido"), this);
    btnGerarPedido->setObjectName(QStringLiteral("btnGerarPedido"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter pressed in
    // another field could then start an order.
    btnGerarPedido->setAutoDefault(false);
    Botoes->insertWidget(Botoes->indexOf(btnFechar), btnGerarPedido);
    v->addLayout(Botoes);
    connect(btnGerarPedido, &QPushButton::clicked, this, [this] { btnGerarPedidoClick(); });
    // The activated signal comes from a choice of the user and not from setCurrentIndex, so
    // CarregaRepresentadas can reset the box without causing a second read.
    connect(cbRepresentadas, &QComboBox::activated, this, [this] { cbRepresentadasChange(); });
    PreencheGrade({});
}

namespace {
// Levels 2 and 3 only read: they generate no order.
bool NivelConsulta() { return Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3); }
} // namespace

void TConVendasMix::showEvent(QShowEvent *e)
{
    // The base's handler runs first, so that the hidden Excel button and the state set for
    // btnGerarPedido are what remains when the window appears.
    TConVendasBase::showEvent(e);
    btnExcel->hide();
    btnGerarPedido->setEnabled(!NivelConsulta());
}

QList<TConVendasMix::TProdutoMix> TConVendasMix::LeMix(int CdCliente, int CdFornecedor)
{
    // The six latest orders of every product in one statement: the lines of
    // an order summed (quantity) and averaged (price) per product, numbered
    // from the latest order.
    QString sql = QStringLiteral(
        "WITH L AS ("
        " SELECT I.CdProduto, P.CdPedido, MIN(P.DtFechamento) AS DtFechamento, SUM(I.QtProduto) AS Qt,"
        "        AVG(I.VlProduto) AS Vl,"
        "        row_number() OVER (PARTITION BY I.CdProduto ORDER BY P.CdPedido DESC) AS Nr"
        "   FROM Pedidos P JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
        "   JOIN Itensped I ON I.CdPedido = P.CdPedido"
        "  WHERE P.CdCliente = :c AND P.InStatus = 1");
    // The bonus filter sits inside the CTE, before the numbering counts: a bonus order does not
    // use up one of the six places. The numbering goes by order number, not by date. A product on
    // two lines of one order, 3 at 10.00 and 2 at 12.00, gives quantity 5 and price 11.00, a plain
    // average not weighted by quantity.
    sql += QLatin1String(SemBonificacao);
    sql += QStringLiteral(
        "  GROUP BY I.CdProduto, P.CdPedido)"
        " SELECT PR.CdProduto, PR.NrProdutoFornecedor, PR.DsProduto, L.Nr, L.CdPedido, L.DtFechamento, L.Qt, L.Vl"
        "   FROM L JOIN Produtos PR ON PR.CdProduto = L.CdProduto"
        "  WHERE L.Nr <= 6");
    TParametros p{{QStringLiteral("c"), CdCliente}};
    if (CdFornecedor > 0) {
        // The firm chooses the products; their orders are all shown.
        sql += QStringLiteral(
            " AND L.CdProduto IN (SELECT I.CdProduto FROM Pedidos P"
            "   JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor JOIN Itensped I ON I.CdPedido = P.CdPedido"
            "  WHERE P.CdCliente = :c2 AND P.InStatus = 1 AND P.CdFornecedor = :f");
        sql += QLatin1String(SemBonificacao);
        sql += QLatin1Char(')');
        p.Adiciona(QStringLiteral("c2"), CdCliente).Adiciona(QStringLiteral("f"), CdFornecedor);
    }
    // The loop below starts a new product when the key changes, so the rows of one product must
    // arrive together; CdProduto in the sort keeps apart two products that share a description.
    sql += QStringLiteral(" ORDER BY PR.DsProduto, PR.CdProduto, L.Nr");
    QList<TProdutoMix> r;
    QSqlQuery q = Executa(sql, p);
    while (q.next()) {
        const int cd = q.value(0).toInt();
        if (r.isEmpty() || r.last().CdProduto != cd) {
            TProdutoMix m;
            m.CdProduto = cd;
            m.NrProdutoFornecedor = q.value(1).toString().trimmed();
            m.DsProduto = q.value(2).toString();
            r << m;
        }
        const int nr = q.value(3).toInt();
        // Rank 1, the latest order, goes to index 5 and rank 6 to index 0; the limit Nr <= 6 keeps
        // the index in range. A product with two orders fills indexes 5 and 4, and the other four
        // keep CdPedido 0.
        TCompra &c = r.last().Slots[6 - nr];
        c.CdPedido = q.value(4).toInt();
        c.DtPedido = q.value(5).toDate();
        c.QtPedido = q.value(6);
        c.VlPedido = q.value(7);
    }
    return r;
}

// Rebuilds the whole grid, so quantities typed before the call are lost. Two products give 11
// rows: blocks at rows 0 and 5, and row 10 empty. An empty list still leaves the titles and one
// blank row.
void TConVendasMix::PreencheGrade(const QList<TProdutoMix> &produtos)
{
    QTableWidget *g = StringGrid1;
    g->clear();
    g->setColumnCount(9);
    // The titles, five rows a product and one empty row after them.
    g->setRowCount(1 + LinhasProduto * int(produtos.size()));
    QStringList titulos{QStringLiteral("Produto"), QStringLiteral("Descrição")};
    for (int k = 1; k <= 6; ++k)
        titulos << QStringLiteral("Pedido %1").arg(k);
    titulos << QStringLiteral("Novo Pedido");
    g->setHorizontalHeaderLabels(titulos);
    // Cleared and refilled together with the grid, because the position in this list is what ties
    // a block of rows to its product.
    m_produtosLinha.clear();
    auto celula = [&](int linha, int coluna, const QString &texto, bool produto) {
        auto *it = new QTableWidgetItem(texto);
        // Only a product's first row takes a quantity.
        if (!(produto && coluna == ColNovoPedido))
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        if (produto) {
            it->setBackground(Qt::yellow);
            it->setForeground(Qt::black);
        }
        g->setItem(linha, coluna, it);
    };
    // QTableWidget lets the user type into a cell that has no item, so each cell first gets a
    // read-only one. The calls below replace those that carry text; setItem deletes the item it
    // replaces.
    for (int linha = 0; linha < g->rowCount(); ++linha)
        for (int c = 0; c < 9; ++c)
            celula(linha, c, QString(), false);
    int base = 0;
    for (const TProdutoMix &m : produtos) {
        m_produtosLinha << m.CdProduto;
        celula(base, 0, m.NrProdutoFornecedor, true);
        celula(base, 1, m.DsProduto, true);
        celula(base, ColNovoPedido, QString(), true);
        // Slots run from the oldest at the left to the latest beside "Novo Pedido". A slot without
        // an order still gets its yellow cell in the first row, with no text, and its other rows
        // stay blank.
        for (int s = 0; s < 6; ++s) {
            const TCompra &c = m.Slots[s];
            const int col = 2 + s;
            celula(base, col, c.CdPedido > 0 ? QStringLiteral("Pedido: %1").arg(c.CdPedido) : QString(), true);
            if (c.DtPedido.isValid())
                celula(base + 1, col, QStringLiteral("Data: ") + FormataDataHora(QStringLiteral("dd/mm/yy"), c.DtPedido),
                       false);
            const Moeda qt = Moeda::DeVariant(c.QtPedido), vl = Moeda::DeVariant(c.VlPedido);
            if (qt > Moeda())
                celula(base + 2, col, QStringLiteral("Qtde.: ") + FormataNumero(Formato(true), qt), false);
            if (vl > Moeda())
                celula(base + 3, col, QStringLiteral("Unit.: R$ ") + FormataNumero(Formato(false), vl), false);
        }
        base += LinhasProduto;
    }
    g->resizeColumnsToContents();
    // Ten pixels are added to the measured width, with a floor of 60, or 100 for the typed column:
    // a content width of 45 becomes 60 and one of 80 becomes 90.
    for (int c = 0; c < 9; ++c)
        g->setColumnWidth(c, std::max(g->columnWidth(c) + 10, c == ColNovoPedido ? 100 : 60));
    // Places the cursor on the first product's quantity, ready for typing.
    if (!produtos.isEmpty())
        g->setCurrentCell(0, ColNovoPedido);
}

void TConVendasMix::EscolheCliente(int CdCliente) { PoeClienteNaCaixa(Edit1, CdCliente); }

void TConVendasMix::SaiCodigo(QLineEdit *)
{
    const int cd = ClienteDaCaixa(Edit1, Edit2);
    // An unresolved code or the client already shown changes nothing, so passing through the box
    // again keeps the quantities typed so far.
    if (cd <= 0 || cd == CdClienteAtual)
        return;
    // Must be set before the two calls that follow, since both read it.
    CdClienteAtual = cd;
    CarregaRepresentadas();
    // Another client's products never stay under this client's name.
    Atualiza();
}

void TConVendasMix::EscolheCodigo(QLineEdit *codigo) { EscolheClienteNaCaixa(codigo); }

void TConVendasMix::CarregaRepresentadas()
{
    PreencheRepresentadas(cbRepresentadas, CdClienteAtual);
    cbRepresentadas->setCurrentIndex(0);
    // Entry 0 means no firm. Setting the index does not run cbRepresentadasChange, so the filter
    // is reset here by hand; the grid is left to the caller.
    CdFornecedor = 0;
}

void TConVendasMix::cbRepresentadasChange()
{
    cbRepresentadas->setEnabled(false);
    // Lets the disabled state be painted before the query blocks the window.
    QApplication::processEvents();
    CdFornecedor = cbRepresentadas->currentIndex() > 0 ? cbRepresentadas->currentData().toInt() : 0;
    // The error is caught here so that the box is enabled again after a failed read too.
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    cbRepresentadas->setEnabled(true);
}

void TConVendasMix::Atualiza()
{
    if (CdClienteAtual <= 0) {
        PreencheGrade({});
        return;
    }
    // LeMix finishes before PreencheGrade clears anything, so an exception while reading leaves
    // the previous grid in place.
    PreencheGrade(LeMix(CdClienteAtual, CdFornecedor));
}

int TConVendasMix::PedidoAtual()
{
    const QTableWidgetItem *it = StringGrid1->currentItem();
    if (!it)
        return 0;
    QString t = it->text();
    const int k = t.indexOf(QLatin1Char(':'));
    if (k >= 0)
        t = t.mid(k + 1, 10);
    return t.trimmed().toInt();
}

int TConVendasMix::QuantidadeNovoPedido(int linha) const
{
    // Text that is no whole number, such as "2,5" or "abc", converts to 0, and " 7 " gives 7. A
    // typed "-3" does come back as -3, and the test for q > 0 in btnGerarPedidoClick drops it.
    const QTableWidgetItem *it = StringGrid1->item(linha, ColNovoPedido);
    return it ? it->text().trimmed().toInt() : 0;
}

int TConVendasMix::btnGerarPedidoClick()
{
    // Only the products' rows count: a quantity elsewhere makes no item.
    struct TItem {
        int CdProduto;
        QString Nr;
        int Qt;
    };
    QList<TItem> itens;
    // Wider than int, so that adding many large quantities cannot overflow.
    long long soma = 0;
    for (int k = 0; k < m_produtosLinha.size(); ++k) {
        const int linha = k * LinhasProduto;
        const int q = QuantidadeNovoPedido(linha);
        if (q > 0) {
            itens << TItem{m_produtosLinha[k], StringGrid1->item(linha, 0)->text().trimmed(), q};
            soma += q;
        }
    }
    // The question comes last in the chain, so the user is asked only when there is a quantity, a
    // client and the right to generate.
    if (soma <= 0 || CdClienteAtual <= 0 || NivelConsulta() || !Pergunta(MsgConfirmaGeracao))
        return 0;
    // The box may have been edited since the grid was filled. The quantities belong to the client
    // whose products are shown, so a different number ends the method before anything is written.
    const int cliente = Edit1->text().trimmed().toInt();
    if (cliente != CdClienteAtual)
        return 0;

    // Stays off while messages and the order window run their own event loops, so a second order
    // cannot be started from it. Each return below has to enable it first.
    btnGerarPedido->setEnabled(false);
    int novo = 0;
    try {
        TDMPedidos dm(this);
        TDataSet &ped = *dm.TabPedidos;
        dm.CdPedidoAtual = 0;
        dm.AbrePedido();
        ped.Insert();
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        // No firm chosen: the firm of the products when they are all of one;
        // otherwise none, which the order refuses.
        int firma = CdFornecedor;
        if (firma <= 0) {
            QVariantList produtos;
            for (const TItem &i : itens)
                produtos << i.CdProduto;
            QSqlQuery q = Executa(QStringLiteral("SELECT DISTINCT CdFornecedor FROM Produtos"
                                                 " WHERE CdProduto = ANY(:p) AND CdFornecedor IS NOT NULL"),
                                  {{QStringLiteral("p"), produtos}});
            QList<int> firmas;
            while (q.next())
                firmas << q.value(0).toInt();
            // Items of firms 7 and 7 give one distinct row, so firm 7; items of 7 and 9 give two
            // rows and therefore 0, which clears the field below.
            firma = firmas.size() == 1 ? firmas.first() : 0;
        }
        ped.FieldByName(QStringLiteral("InStatus")) = 1;
        ped.FieldByName(QStringLiteral("DtFechamento")) = hoje;
        ped.FieldByName(QStringLiteral("DtParcelamento")) = hoje;
        if (firma > 0) {
            ped.FieldByName(QStringLiteral("CdFornecedor")) = firma;
            ped.FieldByName(QStringLiteral("PcComissao")) = V(DMParametros->ComissaoFornecedor(firma));
        } else {
            ped.FieldByName(QStringLiteral("CdFornecedor")).Clear();
        }
        ped.FieldByName(QStringLiteral("CdCliente")) = cliente;
        QSqlQuery qc = Executa(QStringLiteral("SELECT InStatus, CdCondicao, CdRepresentante FROM Clientes"
                                              " WHERE CdCliente = :c"),
                               {{QStringLiteral("c"), cliente}});
        if (qc.next()) {
            // Neither the login nor the configuration names an agent: the
            // client's own, as the order entry takes it.
            if (ped.FieldByName(QStringLiteral("CdRepresentante")).IsNull() && qc.value(2).toInt() > 0)
                ped.FieldByName(QStringLiteral("CdRepresentante")) = qc.value(2).toInt();
            // An inactive client only brings up a warning and the order goes on; a null status is
            // not taken as inactive.
            if (!qc.value(0).isNull() && qc.value(0).toInt() == 0)
                MostraMensagem(FormataMsg(QStringLiteral("%s com cadastro inativo !"), {QStringLiteral("Cliente")}),
                               TTipoMensagem::Aviso);
            if (ped.FieldByName(QStringLiteral("CdCondicao")).IsNull()) {
                QVariant cond = qc.value(1);
                // Without a condition in the client's record, the one of the client's latest order
                // by closing date is taken; null dates come last and the higher order number wins
                // a tie. The new order is not yet posted, so it cannot be the one found. If this
                // gives nothing above zero either, the field stays null.
                if (cond.isNull() || cond.toInt() <= 0)
                    cond = ValorUnico(QStringLiteral("SELECT CdCondicao FROM Pedidos WHERE CdCliente = :c"
                                                     " ORDER BY DtFechamento DESC NULLS LAST, CdPedido DESC LIMIT 1"),
                                      {{QStringLiteral("c"), cliente}});
                if (!cond.isNull() && cond.toInt() > 0)
                    ped.FieldByName(QStringLiteral("CdCondicao")) = cond.toInt();
            }
        }
        dm.BuscaComissao();
        // Handled apart from the outer catch because without a header there is nothing to hang
        // items on: the pending insert is cancelled and 0 returned.
        try {
            ped.Post();
        } catch (const EErro &e) {
            ped.Cancel();
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            btnGerarPedido->setEnabled(true);
            return 0;
        }
        // Read only after Post, as CdPedidoAtual was set to 0 before the insert. The copy in novo
        // is used to set the module's key again before later steps.
        novo = dm.CdPedidoAtual;
        const int condicao = ped.FieldByName(QStringLiteral("CdCondicao")).AsInteger();
        const int lista = ped.FieldByName(QStringLiteral("CdListaPreco")).AsInteger();

        TDataSet &it = *dm.TabItens;
        dm.AbreItem(0);
        int gravados = 0;
        for (const TItem &i : itens) {
            // Each item has its own try, so a product that is refused gets reported and the
            // remaining ones are still written.
            try {
                it.Insert();
                it.FieldByName(QStringLiteral("CdProduto")) = i.CdProduto;
                it.FieldByName(QStringLiteral("NrProdutoFornecedor")) = i.Nr;
                it.FieldByName(QStringLiteral("QtProduto")) = V(Moeda(i.Qt));
                Moeda preco = DMParametros->PrecoProdutoCondicao(condicao, i.CdProduto);
                // The price for the payment condition comes first; the price list serves only when
                // that one is not above zero. What the list gives is written as it is, into both
                // the list price and the sale price.
                if (!(preco > Moeda()))
                    preco = DMParametros->PrecoLista(lista, i.CdProduto);
                it.FieldByName(QStringLiteral("VlUnitarioLista")) = V(preco);
                it.FieldByName(QStringLiteral("VlProduto")) = V(preco);
                it.Post();
                ++gravados;
            } catch (const EErro &e) {
                // If Insert itself failed, the set may still be browsing and there is nothing to
                // cancel.
                if (it.State() != TEstadoDataSet::dsBrowse)
                    it.Cancel();
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        }
        dm.CdPedidoAtual = novo;
        if (gravados == 0) {
            // An order without items is no order: taken back.
            dm.ExcluiPedido();
            MostraMensagem(MsgSemItens, TTipoMensagem::Aviso);
            btnGerarPedido->setEnabled(true);
            return 0;
        }
        // The header's totals follow the items just written.
        dm.AbrePedido();
        ped.Edit();
        ped.Post();
        dm.AtualizaPedido();

        int resultado = 0;
        {
            TCadPedidos janela(this, dm);
            dm.CdPedidoAtual = novo;
            resultado = janela.AlteraPedido();
        }
        // Printing and reloading happen only when the window was accepted, after the block above
        // has destroyed it. Atualiza empties the typed quantities; otherwise they stay in the
        // grid.
        if (resultado == QDialog::Accepted) {
            dm.CdPedidoAtual = novo;
            ImprimirPedidoConfigurado(this, QStringLiteral("C"));
            Atualiza();
        }
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnGerarPedido->setEnabled(true);
    // An error before the header was posted leaves this at 0; one caught later still returns the
    // new key.
    return novo;
}

bool TConVendasMix::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == StringGrid1 && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        QTableWidget *g = StringGrid1;
        if (k->key() == Qt::Key_Delete) {
            // Clears a quantity cell only, but the key is consumed on read-only cells as well.
            if (QTableWidgetItem *it = g->currentItem(); it && (it->flags() & Qt::ItemIsEditable))
                it->setText(QString());
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // In "Novo Pedido" to the next product; elsewhere one row down.
            // Queued, so a quantity being typed is committed by its editor
            // first.
            QMetaObject::invokeMethod(
                g,
                [g] {
                    // From row 5 in "Novo Pedido" the cursor goes to row 10; the minimum stops it
                    // at the last row. With no current cell, row and column are both -1, and the
                    // result is row 0, column 0.
                    const int passo = g->currentColumn() == ColNovoPedido ? LinhasProduto : 1;
                    const int linha = std::min(g->currentRow() + passo, g->rowCount() - 1);
                    g->setCurrentCell(linha, std::max(0, g->currentColumn()));
                },
                Qt::QueuedConnection);
            return true;
        }
        if (k->text() == QLatin1String(".")) {
            // A typed full stop is sent again as a comma. The new event passes through this filter
            // too, matches none of its cases and reaches the table. sendEvent returns after
            // delivery, so the event can live on the stack.
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers(), QStringLiteral(","));
            QApplication::sendEvent(g, &virgula);
            return true;
        }
    }
    return TConVendasBase::eventFilter(objeto, evento);
}
