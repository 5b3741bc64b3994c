// The order window's item list and installments: the list, the totals and the item and installment buttons.

#include "orders/UCadPedidos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UCadItensPedido.h"
#include "orders/UCadPedidosInterno.h"
#include "orders/UDamPedidos.h"
#include "orders/USelProdutosPedido.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CadPedidosInterno;

// ---------------------------------------------------------------- items

namespace {
// The item list's columns in the list's order; the settings hide some when
// it opens, and the works module renames the product's two.
enum class TFormato { Texto, Quantidade, Valor, Numero, Data };
// Ties a field of the items view to its heading and format. A null Titulo makes AtualizaItens take
// the heading from the field's own label, which is how the product's two columns can be renamed.
struct TColunaItem {
    const char *Campo, *Titulo;
    TFormato Formato;
};
// Each Campo that isn't hidden must exist in vwItens, where it is read by name. Moving a line
// moves the column; nothing else depends on the position, since the item's number is kept apart
// from the visible text.
constexpr TColunaItem ColunasItens[] = {
    {"CdItem", "Item", TFormato::Texto},
    {"CdHierarquico", "Código", TFormato::Texto},
    {"DsEstrutura", "Estrutura", TFormato::Texto},
    {"DsGrupo", "Grupo", TFormato::Texto},
    {"NrProdutoFornecedor", nullptr, TFormato::Texto},
    {"CdReferenciaDesenho", "Bordado", TFormato::Texto},
    {"DsProduto", nullptr, TFormato::Texto},
    {"QtProduto", "Qtde.", TFormato::Quantidade},
    {"VlProduto", "Vl. Unitário", TFormato::Valor},
    {"PcDesconto", "% Desc.", TFormato::Numero},
    {"VlProdutoLiquido", "Unit. Líquido", TFormato::Valor},
    {"VlMaoDeObra", "Mão-de-Obra", TFormato::Numero},
    {"VlMateriais", "Materiais", TFormato::Numero},
    {"VlEquipamentos", "Equiptos.", TFormato::Numero},
    {"VlSTerceirizados", "Serv.Terc.", TFormato::Numero},
    {"VlTotal", "Vl. Total", TFormato::Valor},
    {"PcIpi", "% IPI", TFormato::Numero},
    {"PcComissao", "Comissão", TFormato::Numero},
    {"DsBonificacao", "Tipo", TFormato::Texto},
    {"DsCorVariacao", "Marca/Modelo/Cor/Variação", TFormato::Texto},
    {"QtFaturado", "Qt.Fat.", TFormato::Quantidade},
    {"QtCancelada", "Canc.", TFormato::Quantidade},
    {"QtConferida", "Conferida", TFormato::Quantidade},
    {"DtFaturamento", "Data Fat.", TFormato::Data},
    {"NrNotaFiscal", "Nota Fiscal", TFormato::Texto},
    {"NrOrdemCompra", "OC", TFormato::Texto},
};
} // namespace

// Reopens the items, rebuilds the grid from them and selects the row of DM.CdItemAtual again.
// Reopening may throw, so the button handlers call this through Tenta.
void TCadPedidos::AtualizaItens()
{
    DM.AbreItens();
    TDataSet &v = *DM.vwItens;
    // The pointers go into the constant table above, so they stay valid and nothing has to be
    // freed.
    std::vector<const TColunaItem *> colunas;
    QStringList titulos;
    // The field's name is lowered before the search, so OcultasItens has to hold lower-case names:
    // "qtproduto" hides QtProduto, "QtProduto" would hide nothing.
    for (const TColunaItem &c : ColunasItens)
        if (!DM.OcultasItens.contains(QString::fromLatin1(c.Campo).toLower())) {
            colunas.push_back(&c);
            titulos << (c.Titulo ? QString::fromUtf8(c.Titulo) : v.FieldByName(QLatin1String(c.Campo)).Rotulo());
        }
    // Repainting is held back until the last row is filled, so the user doesn't see the grid
    // change cell by cell.
    DBGrid1->setUpdatesEnabled(false);
    DBGrid1->setColumnCount(int(colunas.size()));
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setRowCount(v.RecordCount());
    // Quantities and values follow the configured formats, with two decimals as the fallback when
    // there is no parameters module; columns marked Numero keep the two decimals either way.
    const QString fq = DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00");
    const QString fv = DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00");
    int r = 0, atual = -1;
    for (v.First(); !v.Eof(); v.Next(), ++r) {
        for (int k = 0; k < int(colunas.size()); ++k) {
            const TField &f = v.FieldByName(QLatin1String(colunas[size_t(k)]->Campo));
            const TFormato formato = colunas[size_t(k)]->Formato;
            QString t;
            if (f.IsNull())
                t.clear();
            else if (formato == TFormato::Texto)
                t = f.AsString();
            else if (formato == TFormato::Data)
                t = FormataDataHora(QStringLiteral("dd/mm/yyyy"), f.AsDate());
            else
                t = FormataNumero(formato == TFormato::Quantidade ? fq
                                  : formato == TFormato::Valor    ? fv
                                                                  : QStringLiteral("#,##0.00"),
                                  f.AsMoeda());
            // Cells survive from one refresh to the next, so an existing one is reused and a new
            // one is handed to the grid, which then owns it. The text is set even for a null
            // field, or the cell would keep its former content.
            QTableWidgetItem *i = DBGrid1->item(r, k);
            if (!i) {
                i = new QTableWidgetItem;
                DBGrid1->setItem(r, k, i);
            }
            i->setText(t);
            i->setTextAlignment(formato == TFormato::Texto || formato == TFormato::Data ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                         : Qt::AlignRight | Qt::AlignVCenter);
        }
        // The item's number travels in the row's first cell, whichever column that is, so GridItem
        // finds it even when the CdItem column is hidden.
        if (DBGrid1->item(r, 0))
            DBGrid1->item(r, 0)->setData(Qt::UserRole, v.FieldByName(QStringLiteral("CdItem")).AsInteger());
        if (DM.CdItemAtual > 0 && v.FieldByName(QStringLiteral("CdItem")).AsInteger() == DM.CdItemAtual)
            atual = r;
    }
    DBGrid1->setUpdatesEnabled(true);
    // Without a match, because no item was current or it has left the list, the first row is
    // selected; an empty list selects nothing.
    if (atual >= 0)
        DBGrid1->selectRow(atual);
    else if (r > 0)
        DBGrid1->selectRow(0);
}

// Refreshes the three total labels and then stores the average commission. Errors of type EErro
// stop here without a message, so the button handlers can call it without Tenta.
void TCadPedidos::Totaliza()
{
    if (!TemLinha(*DM.TabPedidos))
        return;
    Moeda q, sem, com;
    QVariant media;
    // The totals and the order's commission (its items' value-weighted
    // average) from one pass over the items.
    try {
        // If the sums fail, the labels keep their former figures and no average is written.
        DM.TotaisEComissao(q, sem, com, media);
    } catch (const EErro &) {
        return;
    }
    lbQuantidade->setText(FormataNumero(DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"), q));
    lbTotalSemIpi->setText(FormataNumero(QStringLiteral("#,##0.00"), sem));
    lbTotalComIpi->setText(FormataNumero(QStringLiteral("#,##0.00"), com));
    // In a block of its own, so a failure to store the average leaves the new totals on screen.
    try {
        Moeda pc;
        DM.GravaMediaComissao(media, pc);
    } catch (const EErro &) {
    }
}

void TCadPedidos::ComissaoParcelas()
{
    // The installments' commissions follow the order's percentages, which
    // the items' average may have changed.
    if (m_simples || m_somenteLeitura || !DMParametros->InUtilizaParcelas
        || DM.TabPedidos->FieldByName(QStringLiteral("InStatus")).AsInteger() == 0)
        return;
    // Reached just in the full, editable entry, with installments in use and an InStatus other
    // than 0; proposals are left alone.
    DM.AjustaComissaoParcelas();
    // The installment list is read again just when it is already open; otherwise there is nothing
    // on screen to correct.
    if (DM.TabParcelas->Active())
        AbreParcelas();
}

// Gives 0 when no row is current or its first cell is missing. The change and delete buttons take
// that as nothing to do, and as CdItemAtual it makes AtualizaItens select the first row.
int TCadPedidos::GridItem() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && DBGrid1->item(r, 0) ? DBGrid1->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

// Opens the item window again and again until NovoItem returns something other than 1, refreshing
// totals and list after each round.
void TCadPedidos::btnIncluirClick()
{
    // The item window handles events while this loop is running, so a second click or shortcut
    // could enter here again; the flag turns it away.
    if (m_incluindo)
        return;
    TDataSet &p = *DM.TabPedidos;
    // The simple entry saves a new header before its first item.
    if (m_simples && p.State() == TEstadoDataSet::dsInsert) {
        // Post stores the header, AbrePedido reads the order again and Edit leaves it ready for
        // more typing. If any of them fails, salvo is false and no item window opens over an
        // unsaved header.
        const bool salvo = Tenta([&] {
            TFieldDataLink::AtualizaRegistro(p);
            p.Post();
            DM.AbrePedido();
            p.Edit();
        });
        if (!salvo)
            return;
    }
    m_incluindo = true;
    // The destructor clears the flag however the method ends, an exception included; left set, it
    // would block the button until the window was closed.
    struct TFim {
        bool &b;
        ~TFim() { b = false; }
    } fim{m_incluindo};
    int r = 0;
    do {
        // Taken again on each round, so the item window starts from the row selected at that
        // moment.
        DM.CdItemAtual = GridItem();
        {
            // The braces destroy the item window before the totals and the list are rebuilt.
            TCadItensPedido j(this, DM);
            r = j.NovoItem();
        }
        Totaliza();
        Tenta([this] { AtualizaItens(); });
        DBGrid1->setFocus();
    } while (r == 1);
}

void TCadPedidos::btnAlterarClick()
{
    if (GridItem() <= 0)
        return;
    // Keeps the item's number rather than its row, so the list can find it again after being
    // rebuilt, even if it has moved.
    DM.CdItemAtual = GridItem();
    {
        TCadItensPedido j(this, DM);
        j.AlteraItem(false);
    }
    Totaliza();
    Tenta([this] { AtualizaItens(); });
    DBGrid1->setFocus();
}

void TCadPedidos::btnExcluirClick()
{
    if (GridItem() <= 0)
        return;
    // If the item is really deleted, its number is no longer in the list and AtualizaItens falls
    // back to the first row; if the user gives up, the same row is selected again.
    DM.CdItemAtual = GridItem();
    {
        TCadItensPedido j(this, DM);
        j.ExcluiItem();
    }
    Totaliza();
    Tenta([this] { AtualizaItens(); });
    DBGrid1->setFocus();
}

void TCadPedidos::btnIncluirProdutosClick()
{
    DM.CdItemAtual = GridItem();
    int grupo = 0, modo = 0;
    Moeda qt;
    int r = 0;
    {
        TSelProdutosPedido s(this);
        // Executar fills group, quantity and mode through its references; they are used just when
        // it returns 1.
        r = s.Executar(grupo, qt, modo);
    }
    if (r == 1) {
        // The error is shown and the method goes on, so totals and list are refreshed even when
        // the inclusion failed and show what the order now holds.
        try {
            DM.IncluiItens(DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger(), grupo, qt, modo);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
        Totaliza();
        Tenta([this] { AtualizaItens(); });
    }
    DBGrid1->setFocus();
}

void TCadPedidos::btnGerarParcelasClick()
{
    Tenta([this] {
        TDataSet &p = *DM.TabPedidos;
        // Pending changes are posted before the installments are generated, so they are in the
        // stored order by then; Edit then returns the order to the state the user left it in. A
        // failed Post leaves the lambda, and no installments are generated.
        if (Editando(p)) {
            TFieldDataLink::AtualizaRegistro(p);
            p.Post();
            p.Edit();
        }
        DM.GeraParcelas();
        AbreParcelas();
        // A term of several installments gave one: the firm is paid its
        // commission once, at invoicing. Said, so the clerk knows why.
        if (!DMParametros || p.FieldByName(QStringLiteral("CdCondicao")).IsNull())
            return;
        const int condicao = p.FieldByName(QStringLiteral("CdCondicao")).AsInteger();
        bool entrada = false;
        int parcelas = 0, primeira = 0, intervalo = 0;
        QString descricao;
        // DadosCondicao answers through its last five arguments; of these just the number of
        // installments is used below.
        DMParametros->DadosCondicao(condicao, {}, entrada, parcelas, primeira, intervalo, descricao);
        // A term of 3 installments with a firm whose setting is 0 brings up the message; a
        // single-installment term, or a firm with another setting, says nothing.
        if (parcelas > 1 && DMParametros->ExisteCondicao(condicao, {}) &&
            DMParametros->PagtoComissaoFornecedor(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger()) == 0)
            MostraMensagem(QStringLiteral("Foi gerada uma só parcela: a representada deste pedido recebe a comissão "
                                          "de uma vez, no faturamento (Pagamento das Comissões: \"Único - no "
                                          "Faturamento\" no cadastro da representada)."));
    });
}

void TCadPedidos::btnExcluirParcelasClick()
{
    // If the deletion throws, AbreParcelas is skipped and the list stays as it was.
    Tenta([this] {
        DM.ExcluiParcelas();
        AbreParcelas();
    });
}
