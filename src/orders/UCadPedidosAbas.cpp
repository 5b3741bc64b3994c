// The order window's pages and their fields, and the simple entry's single page.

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

// Builds the widgets that edit the order in DM.TabPedidos and its addresses in DM.TabAuxPedidos,
// either as separate pages or, in MontaSimples, as one form. Bound edits carry their own field,
// while plain combos and check boxes write through handlers that first put the dataset in edit
// state. Rows with a picker are kept in m_linhas and found again through Linha, so build order
// matters: AbaFinanceiro takes the payment term row made for AbaGerais and has to run after it.
// Both layouts share the row builders here, which move the caller's lin past the rows they add,
// two in this one.
void TCadPedidos::CamposFirma(QWidget *pai, QGridLayout *g, int &lin)
{
    Codigo(pai, g, lin++, QStringLiteral("Filial/Empresa"), QStringLiteral("CdFilial"), QStringLiteral("DsFilial"),
           QStringLiteral("TBrwFiliais"),
           [this] {
               const QVariant v = Escolhas::Escolhe(QStringLiteral("TBrwFiliais"), this);
               // An empty answer returns before Edit(), so backing out of the picker leaves the
               // order unchanged and not even in edit state.
               if (!v.isValid() || v.toString().isEmpty())
                   return false;
               // The dataset has to be in edit state before a field is assigned. The test keeps an
               // edit already under way from being started again.
               if (!Editando(*DM.TabPedidos))
                   DM.TabPedidos->Edit();
               DM.TabPedidos->FieldByName(QStringLiteral("CdFilial")) = v;
               return true;
           },
           [this] { DBEditCdFilialExit(); });
    // RotuloFornecedor replaces the caption when it is not empty. The field, the picker and the
    // tooltip set below stay the same whatever the caption says.
    const auto firma = Codigo(pai, g, lin++, RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor,
                              QStringLiteral("CdFornecedor"), QStringLiteral("DsFornecedor"), QStringLiteral("TBrwFornecedores"),
                              EscolhePedido(QStringLiteral("TBrwFornecedores"), QStringLiteral("CdFornecedor"),
                                            [] { return QVariantList{0, false, false, true}; }),
                              [this] { DBEditCdFornecedorExit(); });
    firma.Botao->setToolTip(QStringLiteral("Consulta Representadas"));
}

// Adds three rows and leaves lin after them. Both layouts use it, and detalhes is just the caption
// of the free text row, which each layout words differently.
void TCadPedidos::CamposVendedor(QWidget *pai, QGridLayout *g, int &lin, const QString &detalhes)
{
    TDataSet *p = DM.TabPedidos;
    Codigo(pai, g, lin++, QStringLiteral("Vendedor"), QStringLiteral("CdRepresentante"), QStringLiteral("DsRepresentante"),
           QStringLiteral("TBrwRepresentantes"),
           EscolhePedido(QStringLiteral("TBrwRepresentantes"), QStringLiteral("CdRepresentante")),
           [this] { DBEditCdVendedorExit(); });
    // The supplier is read inside the lambda, so the picker is given the supplier the order holds
    // when the list is opened, not the one it held while the window was being built.
    Codigo(pai, g, lin++, QStringLiteral("Condição Pagto."), QStringLiteral("CdCondicao"), QStringLiteral("DsCondicaoCalc"),
           QStringLiteral("TBrwCondicoesPagto"),
           EscolhePedido(QStringLiteral("TBrwCondicoesPagto"), QStringLiteral("CdCondicao"),
                         [this] { return QVariantList{DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger()}; }),
           [this] { DBEditCdCondicaoExit(); });
    // Caption and edit share one row, so lin moves on with the second widget. Incrementing it at
    // the caption would put the edit one row lower.
    g->addWidget(new QLabel(detalhes, pai), lin, 0);
    g->addWidget(Edit(p, QStringLiteral("DsCondicao")), lin++, 1);
}

// Stacks the whole entry in one grid, with the totals and buttons in a row below it. btnOK and
// btnCancela are not made here, so they must exist before the call, and the window must not have a
// layout yet, since Qt refuses a second one.
void TCadPedidos::MontaSimples()
{
    TDataSet *p = DM.TabPedidos;
    auto *g = new QGridLayout;
    int lin = 0;
    CamposFirma(this, g, lin);
    auto *lc = new QLabel(QStringLiteral("Cliente"), this);
    g->addWidget(lc, lin, 0);
    g->addWidget(CampoCliente(this, lc), lin++, 1);
    g->addWidget(new QLabel(QStringLiteral("Fone"), this), lin, 0);
    g->addWidget(Edit(p, QStringLiteral("DsTelefone")), lin++, 1);
    CamposVendedor(this, g, lin, QStringLiteral("Detalhes da Condição de Pagamento"));
    Codigo(this, g, lin++, QStringLiteral("Lista de Preços"), QStringLiteral("CdListaPreco"), QStringLiteral("DsListaPreco"),
           QStringLiteral("TBrwListaPrecos"), EscolhePedido(QStringLiteral("TBrwListaPrecos"), QStringLiteral("CdListaPreco")),
           [this] { DBEditCdListaPrecoExit(); });
    Codigo(this, g, lin++, QStringLiteral("Transportadora"), QStringLiteral("CdTransportadora"),
           QStringLiteral("DsTransportadora"), QStringLiteral("TBrwTransportadoras"),
           EscolhePedido(QStringLiteral("TBrwTransportadoras"), QStringLiteral("CdTransportadora")),
           [this] { DBEditCdTransportadoraExit(QStringLiteral("CdTransportadora")); }, true);
    auto *hl = new QHBoxLayout;
    cbFrete = new QComboBox(this);
    // The position in the list is the value stored in InFrete, 0 for CIF and 1 for FOB. Reordering
    // the items would change the meaning of orders already saved.
    cbFrete->addItems({QStringLiteral("CIF (pago)"), QStringLiteral("FOB (a pagar)")});
    // The activated signal comes from the user's choice and not from setCurrentIndex, so showing a
    // loaded order in the combo does not put the dataset in edit state.
    connect(cbFrete, &QComboBox::activated, this, [this](int i) {
        if (!Editando(*DM.TabPedidos))
            DM.TabPedidos->Edit();
        DM.TabPedidos->FieldByName(QStringLiteral("InFrete")) = i;
    });
    hl->addWidget(new QLabel(QStringLiteral("Fone"), this));
    hl->addWidget(Edit(p, QStringLiteral("DsTelefoneTransporte")));
    hl->addWidget(new QLabel(QStringLiteral("Frete"), this));
    hl->addWidget(cbFrete);
    g->addLayout(hl, lin++, 1);
    auto data = [&](const QString &campo) {
        auto *d = new TDBDate(this);
        d->SetDataSource(p);
        d->SetDataField(campo);
        Nomeia(d, campo);
        return d;
    };
    auto *hd = new QHBoxLayout;
    auto *dt = data(QStringLiteral("DtFechamento"));
    // Leaving the order date runs its handler inside Tenta, as the other date handlers here do.
    // The lambda is kept by the widget and runs long after this method has returned, so it
    // captures nothing but this.
    dt->OnExit = [this] { Tenta([this] { DBDateDtPedidoExit(); }); };
    hd->addWidget(new QLabel(QStringLiteral("Data Pedido"), this));
    hd->addWidget(dt);
    hd->addWidget(new QLabel(QStringLiteral("Pedido Fábrica"), this));
    hd->addWidget(PedidoFabrica());
    hd->addWidget(new QLabel(QStringLiteral("Pedido Cliente (OC)"), this));
    hd->addWidget(Edit(p, QStringLiteral("NrOrdemCompra"), false, true));
    hd->addWidget(new QLabel(QStringLiteral("Prev. Entrega"), this));
    hd->addWidget(data(QStringLiteral("DtEntrega")));
    // The dates and order numbers bring their own captions, so the row starts in the caption
    // column and spans both columns of the grid.
    g->addLayout(hd, lin++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Observações"), this), lin, 0);
    auto *obs = Memo(this, p, QStringLiteral("DsObservacoes"));
    obs->setMaximumHeight(60);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    g->addWidget(obs, lin++, 1);
    auto *hc = new QHBoxLayout;
    // The first pair is written out so that the type of the list can be deduced; the bare braces
    // after it are converted to that type.
    for (auto [t, c] : {std::pair{"IPI incluso", "InIpiIncluso"}, {"ICMS incluso", "InImpostosInclusos"},
                        {"Crédito de ICMS", "InCreditoIcms"}, {"Contém ST", "InStatusST"}}) {
        // The captions have accented letters in narrow literals and need fromUtf8, whereas the
        // field names are plain ASCII and go through QLatin1String.
        auto *cx = new QCheckBox(QString::fromUtf8(t), this);
        const QString campo = QLatin1String(c);
        Nomeia(cx, campo);
        // Follows the dataset from record to record. Without a row the box keeps its last state
        // rather than reading a field. Only the value 1 ticks it, so 0 or anything else shows as
        // unticked. The box is the context of the connection, which therefore ends when the box is
        // destroyed.
        connect(p, &TDataSet::RegistroMudou, cx, [cx, p, campo] {
            if (TemLinha(*p))
                cx->setChecked(p->FieldByName(campo).AsInteger() == 1);
        });
        // The clicked signal is not sent by setChecked, so the refresh above cannot write back
        // into the order. A click stores 1 or 0.
        connect(cx, &QCheckBox::clicked, cx, [p, campo](bool v) {
            if (!Editando(*p))
                p->Edit();
            p->FieldByName(campo) = v ? 1 : 0;
        });
        hc->addWidget(cx);
        // The ICMS percentage goes right after the box it belongs to, which is why it is added
        // inside the loop and not after it.
        if (campo == QLatin1String("InImpostosInclusos")) {
            hc->addWidget(new QLabel(QStringLiteral("% ICMS"), this));
            hc->addWidget(Edit(p, QStringLiteral("PcIcms"), true, false, 70));
        }
    }
    hc->addStretch();
    g->addLayout(hc, lin++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Itens/Produtos"), this), lin, 0, Qt::AlignTop);
    g->addWidget(ListaItens(this), lin++, 1);
    // lin has already moved past the list, so lin - 1 is the list's own row. Counting from 0 the
    // list falls in row 13 and lin is then 14; giving the stretch to row 13 makes the item list
    // take the spare height.
    g->setRowStretch(lin - 1, 1);
    DBGrid1->installEventFilter(this);
    auto *ht = new QHBoxLayout;
    // Each call adds its label to the row at once, so the order of the calls below is the order on
    // the screen from left to right.
    auto azul = [&](const QString &t) {
        auto *l = Azul(this);
        l->setText(t);
        ht->addWidget(l);
    };
    azul(QStringLiteral("Quantidade"));
    ht->addWidget(lbQuantidade = Azul(this));
    azul(QStringLiteral("% Desconto"));
    auto *pd = Edit(p, QStringLiteral("PcDesconto"), true, false, 70);
    auto *vd = Edit(p, QStringLiteral("VlDesconto"), true, false, 100);
    // With ClickFocus the Tab key passes over the two discounts, and they are entered with the
    // mouse only. Someone tabbing through the form does not set off their exit handlers on the way
    // to the buttons.
    pd->setFocusPolicy(Qt::ClickFocus);
    vd->setFocusPolicy(Qt::ClickFocus);
    Saida(pd, [this] { DM.DescontosPorPercentual(); Totaliza(); });
    // A typed value goes through DescontosPorValor first and then takes the same path as a typed
    // percentage. Totaliza comes last because it has to see the discounts after both steps.
    Saida(vd, [this] { DM.DescontosPorValor(); DM.DescontosPorPercentual(); Totaliza(); });
    ht->addWidget(pd);
    azul(QStringLiteral("Desconto"));
    ht->addWidget(vd);
    azul(QStringLiteral("Total sem IPI"));
    ht->addWidget(lbTotalSemIpi = Azul(this));
    azul(QStringLiteral("Total com IPI"));
    ht->addWidget(lbTotalComIpi = Azul(this));
    ht->addStretch();
    ht->addWidget(btnOK);
    ht->addWidget(btnCancela);
    auto *v = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the grid, and inside it to the item list, while the
    // row of totals and buttons keeps its natural height.
    v->addLayout(g, 1);
    v->addLayout(ht);
    resize(900, 640);
}

// Builds the main page on a plain widget and returns it inside a scroll area, so a low window can
// still reach the last group. The result has no parent, and the caller has to place it in one.
// Besides the widgets, it sets members that other methods use, such as ComboBox1, cbDestino and
// sbUltimasVendas.
QWidget *TCadPedidos::AbaGerais()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setColumnStretch(1, 1);
    TDataSet *p = DM.TabPedidos;
    int lin = 0;
    CamposFirma(w, g, lin);
    CamposVendedor(w, g, lin, QStringLiteral("Detalhes da Condição"));
    // The parent is an argument because these dates go into different group boxes. Each is bound
    // to the order and registered with Nomeia under its field name.
    auto data = [this, p](QWidget *pai, const QString &campo) {
        auto *d = new TDBDate(pai);
        d->SetDataSource(p);
        d->SetDataField(campo);
        Nomeia(d, campo);
        return d;
    };
    // Shows a number that is not typed here: read only, and with no focus by Tab or mouse, so the
    // user goes straight past it to the next field.
    auto numero = [this, p](const QString &campo) {
        auto *e = Edit(p, campo, false, false, 110);
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("color: blue"));
        return e;
    };
    // A group of one line of captioned controls.
    auto grupo = [w](const QString &titulo, const char *nome) {
        auto *gb = new QGroupBox(titulo, w);
        gb->setObjectName(QLatin1String(nome));
        auto *h = new QHBoxLayout(gb);
        return std::pair{gb, h};
    };
    // Edit is given no parent in these calls, so the control is moved under the group box before
    // it joins the layout. It is then shown, hidden and destroyed together with the group.
    auto poe = [](QHBoxLayout *h, QGroupBox *gb, const QString &rotulo, QWidget *c) {
        h->addWidget(new QLabel(rotulo, gb));
        c->setParent(gb);
        h->addWidget(c);
        h->addSpacing(12);
    };

    auto *gc = new QGroupBox(QStringLiteral(" Cliente "), w);
    gc->setObjectName(QStringLiteral("gbCliente"));
    auto *gcl = new QGridLayout(gc);
    gcl->setColumnStretch(1, 1);
    gcl->setColumnStretch(3, 1);
    auto *lc = new QLabel(QStringLiteral("Cliente"), gc);
    gcl->addWidget(lc, 0, 0);
    auto *hcli = new QHBoxLayout;
    hcli->addWidget(CampoCliente(gc, lc), 1);
    sbUltimasVendas = new QToolButton(gc);
    sbUltimasVendas->setObjectName(QStringLiteral("sbUltimasVendas"));
    sbUltimasVendas->setText(QStringLiteral("Últimas Vendas"));
    sbUltimasVendas->setToolTip(QStringLiteral("Últimas vendas do cliente"));
    // The button does not take the focus, so clicking it leaves the cursor in the field being
    // edited. The two picker buttons marked with dots do the same.
    sbUltimasVendas->setFocusPolicy(Qt::NoFocus);
    connect(sbUltimasVendas, &QToolButton::clicked, this, [this] { Tenta([this] { sbUltimasVendasClick(); }); });
    hcli->addWidget(sbUltimasVendas);
    // The client line covers columns 1 to 3, so the name gets the width that the rows below divide
    // between two caption and field pairs.
    gcl->addLayout(hcli, 0, 1, 1, 3);
    auto *lp = new QLabel(QStringLiteral("Pessoa Contato"), gc);
    auto *contato = new QWidget(gc);
    auto *hct = new QHBoxLayout(contato);
    hct->setContentsMargins(0, 0, 0, 0);
    // This combo is not bound to the dataset here: the user may type a name or have one picked,
    // and EscolheContato has to write both the field and the visible text itself.
    ComboBox1 = new QComboBox(contato);
    ComboBox1->setEditable(true);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Nomeia(ComboBox1, QStringLiteral("DsPessoaContato"));
    ComboBox1->installEventFilter(this);
    auto *bp = new QToolButton(contato);
    bp->setText(QStringLiteral("..."));
    bp->setToolTip(QStringLiteral("Consulta Pessoas de Contato"));
    bp->setFocusPolicy(Qt::NoFocus);
    hct->addWidget(ComboBox1, 1);
    hct->addWidget(bp);
    // This row is put together by hand and not by Codigo, so it is registered by hand too.
    // EscolheContato looks it up to see whether its button is enabled. Keys inserted in m_linhas
    // are written in lower case.
    m_linhas.insert(QStringLiteral("dspessoacontato"),
                    TLinhaCodigo{lp, contato, bp, ComboBox1, QStringLiteral("TBrwPessoasContato")});
    Escolha(ComboBox1, [this] { EscolheContato(); }, lp);
    connect(bp, &QToolButton::clicked, this, [this] { EscolheContato(); });
    gcl->addWidget(lp, 1, 0);
    gcl->addWidget(contato, 1, 1);
    gcl->addWidget(new QLabel(QStringLiteral("E-mail"), gc), 1, 2);
    gcl->addWidget(Edit(p, QStringLiteral("DsEmail")), 1, 3);
    gcl->addWidget(new QLabel(QStringLiteral("Fone"), gc), 2, 0);
    gcl->addWidget(Edit(p, QStringLiteral("DsTelefone")), 2, 1);
    gcl->addWidget(new QLabel(QStringLiteral("Fax"), gc), 2, 2);
    gcl->addWidget(Edit(p, QStringLiteral("DsFax")), 2, 3);
    gcl->addWidget(new QLabel(QStringLiteral("Destino"), gc), 3, 0);
    cbDestino = new QComboBox(gc);
    Nomeia(cbDestino, QStringLiteral("InDestino"));
    // The position is stored in InDestino: 0 for not informed, 1 for Indústria, 2 for Revenda and
    // 3 for Consumo. New choices belong at the end, or saved orders would show another
    // destination.
    cbDestino->addItems({QStringLiteral("[Não Informado]"), QStringLiteral("Indústria"), QStringLiteral("Revenda"),
                         QStringLiteral("Consumo")});
    connect(cbDestino, &QComboBox::activated, this, [this](int i) {
        if (!Editando(*DM.TabPedidos))
            DM.TabPedidos->Edit();
        DM.TabPedidos->FieldByName(QStringLiteral("InDestino")) = i;
    });
    gcl->addWidget(cbDestino, 3, 1);
    g->addWidget(gc, lin++, 0, 1, 2);

    Codigo(w, g, lin++, QStringLiteral("Lista de Preços"), QStringLiteral("CdListaPreco"), QStringLiteral("DsListaPreco"),
           QStringLiteral("TBrwListaPrecos"), EscolhePedido(QStringLiteral("TBrwListaPrecos"), QStringLiteral("CdListaPreco")),
           [this] { DBEditCdListaPrecoExit(); });
    const auto moeda = Codigo(w, g, lin++, QStringLiteral("Moeda Estrangeira"), QStringLiteral("CdMoeda"),
                              QStringLiteral("DsMoeda"), QStringLiteral("TBrwMoedas"),
                              EscolhePedido(QStringLiteral("TBrwMoedas"), QStringLiteral("CdMoeda")),
                              [this] { DBEditCdMoedaExit(); });
    // The exchange rate is added to the row that Codigo built, so it sits beside the currency and
    // is hidden along with it. The cast is unchecked and relies on Codigo laying out Linha with a
    // QHBoxLayout; another kind of layout there would make this undefined behaviour.
    auto *hm = static_cast<QHBoxLayout *>(moeda.Linha->layout());
    auto *cotacao = Edit(p, QStringLiteral("VlCotacao"), true, false, 110);
    cotacao->setParent(moeda.Linha);
    hm->addSpacing(12);
    hm->addWidget(new QLabel(QStringLiteral("Cotação"), moeda.Linha));
    hm->addWidget(cotacao);
    Codigo(w, g, lin++, QStringLiteral("Obra/Projeto"), QStringLiteral("CdObra"), QStringLiteral("DsObra"),
           QStringLiteral("TBrwObras"), EscolhePedido(QStringLiteral("TBrwObras"), QStringLiteral("CdObra")),
           [this] { DBEditCdObraExit(); });

    auto *gs = new QGroupBox(QStringLiteral(" Status "), w);
    gs->setObjectName(QStringLiteral("gbStatus"));
    auto *gsl = new QGridLayout(gs);
    gsl->setColumnStretch(1, 1);
    // The status takes row 0 of a grid of its own, and its two dates follow from column 2 on the
    // same line. The row number is fixed because this group does not advance with lin.
    Codigo(gs, gsl, 0, QStringLiteral("Status"), QStringLiteral("CdStatus"), QStringLiteral("DsStatus"),
           QStringLiteral("TBrwTabelaStatus"), EscolhePedido(QStringLiteral("TBrwTabelaStatus"), QStringLiteral("CdStatus")),
           [this] { DBEditCdStatusExit(); });
    gsl->addWidget(new QLabel(QStringLiteral("Entrada"), gs), 0, 2);
    gsl->addWidget(data(gs, QStringLiteral("DtEntradaStatus")), 0, 3);
    gsl->addWidget(new QLabel(QStringLiteral("Saída"), gs), 0, 4);
    gsl->addWidget(data(gs, QStringLiteral("DtSaidaStatus")), 0, 5);
    g->addWidget(gs, lin++, 0, 1, 2);

    // The sequence typed or drawn, and beside it the number it makes.
    auto sequencia = [this, p, numero](QWidget *pai, const QString &campo, const QString &texto) {
        auto *w = new QWidget(pai);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        auto *e = Edit(p, campo, false, false, 60);
        e->setParent(w);
        // The proposal and the order both use this handler, in spite of its name, and it gets no
        // argument to say which of the two edits was left.
        Saida(e, [this] { DBEditPropostaSeqExit(); });
        h->addWidget(e);
        auto *n = numero(texto);
        n->setParent(w);
        h->addWidget(n);
        return w;
    };
    auto [gq, hq] = grupo(QStringLiteral(" Proposta "), "gbProposta");
    auto *dtProposta = data(gq, QStringLiteral("DtProposta"));
    // The exit work is skipped while IndoParaCancela() holds, and the delivery date below asks the
    // same. The order date in the group after this one runs its handler every time it is left.
    dtProposta->OnExit = [this] {
        if (!IndoParaCancela())
            Tenta([this] { DBDate1Exit(); });
    };
    poe(hq, gq, QStringLiteral("Data"), dtProposta);
    poe(hq, gq, QStringLiteral("Nr.Proposta"), sequencia(gq, QStringLiteral("NrPropostaSeq"), QStringLiteral("NrProposta")));
    poe(hq, gq, QStringLiteral("Validade"), data(gq, QStringLiteral("DtValidade")));
    hq->addStretch();
    g->addWidget(gq, lin++, 0, 1, 2);

    // Two lines: one would make the page wider than the window.
    auto *gp = new QGroupBox(QStringLiteral(" Pedido "), w);
    gp->setObjectName(QStringLiteral("gbPedido"));
    auto *gpl = new QGridLayout(gp);
    auto *dt = data(gp, QStringLiteral("DtFechamento"));
    dt->OnExit = [this] { Tenta([this] { DBDateDtPedidoExit(); }); };
    // A caption takes column c and its control c + 1, so callers step by two. The pair at 4 fills
    // columns 4 and 5, which leaves column 6 empty to take the stretch and keep the fields to the
    // left.
    auto celula = [&](int l, int c, const QString &rotulo, QWidget *controle) {
        gpl->addWidget(new QLabel(rotulo, gp), l, c);
        controle->setParent(gp);
        gpl->addWidget(controle, l, c + 1);
    };
    celula(0, 0, QStringLiteral("Data Pedido"), dt);
    celula(0, 2, QStringLiteral("Nr.Pedido"), sequencia(gp, QStringLiteral("NrPedidoSeq"), QStringLiteral("NrPedido")));
    auto *entrega = data(gp, QStringLiteral("DtEntrega"));
    entrega->OnExit = [this] {
        if (!IndoParaCancela())
            Tenta([this] { DBDatePrevEntregaExit(); });
    };
    celula(0, 4, QStringLiteral("Prev. Entrega"), entrega);
    celula(1, 0, QStringLiteral("Pedido Cliente (OC)"), Edit(p, QStringLiteral("NrOrdemCompra"), false, true, 130));
    celula(1, 2, QStringLiteral("Pedido Fábrica"), PedidoFabrica());
    gpl->setColumnStretch(6, 1);
    g->addWidget(gp, lin++, 0, 1, 2);

    auto [gn, hn] = grupo(QStringLiteral(" Faturamento Simples "), "gbFaturamento");
    poe(hn, gn, QStringLiteral("Nota Fiscal"), Edit(p, QStringLiteral("NrNotaFiscal"), false, false, 160));
    poe(hn, gn, QStringLiteral("Data Faturamento"), data(gn, QStringLiteral("DtFaturamento")));
    hn->addStretch();
    g->addWidget(gn, lin++, 0, 1, 2);

    auto [gf, hf] = grupo(QStringLiteral(" Informações Financeiras "), "gbFinanceiro");
    // Each caption with its control (and its note), shown or hidden as one.
    auto painel = [gf, hf](const char *nome, QLabel *rotulo, QWidget *controle, const QString &nota = QString()) {
        // Caption and control may arrive without a parent, as cbBaseCalculoComissao does, and
        // become children of this small widget. Hiding it by its object name therefore leaves no
        // stray caption behind.
        auto *w = new QWidget(gf);
        w->setObjectName(QLatin1String(nome));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        rotulo->setParent(w);
        controle->setParent(w);
        h->addWidget(rotulo);
        h->addWidget(controle);
        if (!nota.isEmpty())
            h->addWidget(new QLabel(nota, w));
        hf->addWidget(w);
        hf->addSpacing(12);
    };
    painel("pnComissao", new QLabel(QStringLiteral("% Comissão")), Edit(p, QStringLiteral("PcComissao"), true, false, 80),
           QStringLiteral("(Escritório)"));
    cbBaseCalculoComissao = new QComboBox;
    Nomeia(cbBaseCalculoComissao, QStringLiteral("InBaseCalculoComissao"));
    cbBaseCalculoComissao->addItems({QStringLiteral("1. Valor * Percentual"), QStringLiteral("2. Quantidade * Valor")});
    // The lambda drops the index, so unlike the destination combo this one leaves the writing of
    // the field to cbBaseCalculoComissaoExit.
    connect(cbBaseCalculoComissao, &QComboBox::activated, this, [this] { cbBaseCalculoComissaoExit(); });
    painel("pnBaseCalculo", new QLabel(QStringLiteral("Base Cálculo")), cbBaseCalculoComissao);
    lbComissao2 = new QLabel(QStringLiteral("% Fração Comissão"));
    painel("pnComissao2", lbComissao2, Edit(p, QStringLiteral("PcComissao2"), true, false, 80), QStringLiteral("(Vendedor)"));
    painel("pnComissaoFixa", new QLabel(QStringLiteral("Comissão Fixa")), Edit(p, QStringLiteral("VlComissao"), true, false, 100));
    painel("pnMargemBruta", new QLabel(QStringLiteral("% Margem Bruta")), Edit(p, QStringLiteral("PcMargemBruta"), true, false, 80));
    painel("pnContainers", new QLabel(QStringLiteral("Containers")), Edit(p, QStringLiteral("QtContainers"), false, false, 60));
    hf->addStretch();
    g->addWidget(gf, lin++, 0, 1, 2);
    // Here lin is the first row after the last group. Stretching that empty row keeps the groups
    // together at the top when the page is taller than they are.
    g->setRowStretch(lin, 1);
    auto *s = new QScrollArea;
    s->setWidget(w);
    // The page follows the width of the scroll area, so its stretched columns grow with the
    // window. Without this it would keep its own size inside the area.
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    return s;
}

// Makes the factory order number edit for both layouts, so its check on leaving is the same in
// each. The caller puts it in a layout.
TCustomDBEdit *TCadPedidos::PedidoFabrica()
{
    auto *e = Edit(DM.TabPedidos, QStringLiteral("NrPedidoFabrica"), false, true, 130);
    Saida(e, [this, e] {
        // An answer of false sends the cursor back to the edit, so the user stays on the number
        // that was refused.
        if (!DBEditPedidoFabricaExit())
            e->setFocus();
    });
    return e;
}

// Makes the client code, its button and the name as one widget. The two edits are not bound to the
// dataset: what is typed reaches the order through their exit handlers. The edits are stored in
// members, so a second call in the same window would leave the first pair unreachable.
QWidget *TCadPedidos::CampoCliente(QWidget *pai, QLabel *rotulo)
{
    auto *w = new QWidget(pai);
    auto *hc = new QHBoxLayout(w);
    hc->setContentsMargins(0, 0, 0, 0);
    EditCdCliente = new TCustomMaskEdit(w);
    EditCdCliente->setObjectName(QStringLiteral("EditCdCliente"));
    EditCdCliente->setFixedWidth(90);
    Nomeia(EditCdCliente, QStringLiteral("CdCliente"));
    EditDsCliente = new TCustomMaskEdit(w);
    EditDsCliente->setObjectName(QStringLiteral("EditDsCliente"));
    Nomeia(EditDsCliente, QStringLiteral("DsCliente"));
    auto *bc = new QToolButton(w);
    bc->setText(QStringLiteral("..."));
    bc->setToolTip(QStringLiteral("Consulta Clientes"));
    bc->setFocusPolicy(Qt::NoFocus);
    m_linhas.insert(QStringLiteral("cdcliente"), TLinhaCodigo{rotulo, w, bc, EditCdCliente, QStringLiteral("TBrwClientes")});
    // The simple entry passes no caption to Escolha, while the full window hands over the label.
    // The button and Escolha both lead to EscolheCliente.
    Escolha(EditCdCliente, [this] { EscolheCliente(); }, m_simples ? nullptr : rotulo);
    connect(bc, &QToolButton::clicked, this, [this] { EscolheCliente(); });
    Saida(EditCdCliente, [this] { EditCdClienteExit(); });
    Saida(EditDsCliente, [this] {
        // A client without a code can be entered by name alone. This writes only when there is a
        // name and the code is blank; with a code filled in, the text in the name edit is not
        // stored from here. Clearing the name does not clear the field either.
        if (!EditDsCliente->text().trimmed().isEmpty() && EditCdCliente->text().trimmed().isEmpty()) {
            if (!Editando(*DM.TabPedidos))
                DM.TabPedidos->Edit();
            // The name is trimmed before it is cut, so outer blanks do not use up any of the 100
            // characters. With two leading blanks and 100 letters, all the letters are kept.
            DM.TabPedidos->FieldByName(QStringLiteral("DsCliente")) = EditDsCliente->text().trimmed().left(100);
        }
    });
    hc->addWidget(EditCdCliente);
    hc->addWidget(bc);
    hc->addWidget(EditDsCliente, 1);
    return w;
}

// Treats a picked client as if its code had been typed: the code goes into the edit and the edit's
// own exit handler does the rest, so there is a single path by which a client enters the order.
void TCadPedidos::EscolheCliente()
{
    const TLinhaCodigo l = Linha(QStringLiteral("CdCliente"));
    // The keyboard can get here without the button, so both the edit and the button are tested.
    // Disabling either one is enough to block the choice.
    if (!EditCdCliente->isEnabled() || !l.Botao->isEnabled())
        return;
    const int k = EscolheChave(QStringLiteral("TBrwClientes"), this, {0, false, false});
    // Keys are positive, and anything else means that nobody was picked. The typed code then stays
    // as it was.
    if (k <= 0)
        return;
    EditCdCliente->setText(QString::number(k));
    EditCdCliente->setFocus();
    // The cursor is kept in the code edit, so leaving it would come only later. The handler is
    // called directly to have the client's data in place at once, and it has to bear running again
    // for the same code.
    Tenta([this] { EditCdClienteExit(); });
}

// Fills the contact's name and e-mail from one pick. The picker answers with a map, and the order
// is put in edit state only once a person has been chosen.
void TCadPedidos::EscolheContato()
{
    const TLinhaCodigo l = Linha(QStringLiteral("DsPessoaContato"));
    if (!ComboBox1->isEnabled() || !l.Botao->isEnabled())
        return;
    // The client is taken from the order record and not from the client edit, so a code that has
    // been typed but not yet accepted is not used for the list.
    const QVariantMap r = Escolhas::Escolhe(QStringLiteral("TBrwPessoasContato"), this,
                                            {QStringLiteral("C"), DM.TabPedidos->FieldByName(QStringLiteral("CdCliente")).AsInteger()})
                              .toMap();
    // Without a client the picker answers at once with nobody picked.
    if (r.value(QStringLiteral("CdPessoa")).toInt() <= 0)
        return;
    TDataSet &p = *DM.TabPedidos;
    if (!Editando(p))
        p.Edit();
    const QString nome = r.value(QStringLiteral("DsPessoa")).toString().left(50);
    // A person without a name leaves the field null and not an empty text.
    p.FieldByName(QStringLiteral("DsPessoaContato")) = nome.isEmpty() ? QVariant() : QVariant(nome);
    TField &email = p.FieldByName(QStringLiteral("DsEmail"));
    // The e-mail is cut to the declared size of the field, or to 100 when the field gives none: a
    // size of 60 keeps 60 characters, a size of 0 keeps 100. A contact without an e-mail replaces
    // the previous address with empty text, so the order does not keep the address of another
    // person.
    email = r.value(QStringLiteral("DsEmail")).toString().left(email.Size() > 0 ? email.Size() : 100);
    // The combo is not bound to the field, so the name has to be shown here as well. It is the
    // same shortened text that was stored.
    ComboBox1->setEditText(nome);
    ComboBox1->setFocus();
}

// Opens the sales query for the order's client. Nothing happens without a client, or when that
// window is not registered in the menu, which is asked first by the same name used to open it.
void TCadPedidos::sbUltimasVendasClick()
{
    const int cd = DM.TabPedidos->FieldByName(QStringLiteral("CdCliente")).AsInteger();
    if (cd > 0 && JanelasMenu::Existe(QStringLiteral("TConVendasPedidos.Executa")))
        JanelasMenu::Abre(QStringLiteral("TConVendasPedidos.Executa"), this, {cd, true});
}

// Has two memos over different fields of the order. As the captions tell, DsObservacoes is meant
// for printing and DsObsAbatimento for internal use, so swapping them would print the internal
// notes.
QWidget *TCadPedidos::AbaObservacoes()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(new QLabel(QStringLiteral("Observações (impressão)"), w));
    auto *m1 = Memo(w, DM.TabPedidos, QStringLiteral("DsObservacoes"));
    Nomeia(m1, QStringLiteral("DsObservacoes"));
    v->addWidget(m1);
    v->addWidget(new QLabel(QStringLiteral("Observações (uso interno)"), w));
    auto *m2 = Memo(w, DM.TabPedidos, QStringLiteral("DsObsAbatimento"));
    Nomeia(m2, QStringLiteral("DsObsAbatimento"));
    v->addWidget(m2);
    return w;
}

// The page is the item list itself, made without a parent for the caller to place. MontaSimples
// calls ListaItens with the window as parent instead.
QWidget *TCadPedidos::AbaItens()
{
    return ListaItens(nullptr);
}

// Makes the item grid and its buttons for both layouts. The grid starts with no rows and no
// columns, so whoever fills it has to set the columns too. It is not bound to a dataset.
QWidget *TCadPedidos::ListaItens(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableWidget(0, 0, w);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; an item is changed through the buttons or by a double click,
    // which leads to the same method as Alterar.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->installEventFilter(this);
    // A double click obeys the same permission as the button: with Alterar disabled it does
    // nothing. The button is created further down, which is fine because the member is read when
    // the click happens.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnAlterar->isEnabled())
            btnAlterarClick();
    });
    v->addWidget(DBGrid1);
    auto *h = new QHBoxLayout;
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), w);
    btnAlterar = new QPushButton(QStringLiteral("Alterar"), w);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), w);
    btnIncluirProdutos = new QPushButton(QStringLiteral("Incluir Mix"), w);
    // The mix button is made in the simple entry too and just hidden, so btnIncluirProdutos is a
    // valid pointer in both layouts.
    btnIncluirProdutos->setVisible(!m_simples);
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir, btnIncluirProdutos}) {
        // Inside a dialog Qt makes push buttons automatic defaults, and Enter in a field could
        // then press one of them. Turning this off leaves them to an explicit click or key.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    h->addStretch();
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnIncluirProdutos, &QPushButton::clicked, this, [this] { btnIncluirProdutosClick(); });
    v->addLayout(h);
    return w;
}

// Lays out discounts on the left and instalments on the right. It has to be built after AbaGerais,
// because it fetches that page's payment term row and repeats the term inside the instalment box.
QWidget *TCadPedidos::AbaFinanceiro()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    TDataSet *p = DM.TabPedidos;
    g->addWidget(new QLabel(QStringLiteral("Acréscimo"), w), 0, 0);
    g->addWidget(Edit(p, QStringLiteral("VlAcrescimo"), true, false, 100), 0, 1);
    // Ties a box to a 0 or 1 field in both directions. Moving to another record sets the tick
    // without sending clicked, so only the user's click starts an edit and writes.
    auto caixa = [&](const QString &t, const QString &campo) {
        auto *c = new QCheckBox(t, w);
        Nomeia(c, campo);
        connect(p, &TDataSet::RegistroMudou, c, [c, p, campo] {
            if (TemLinha(*p))
                c->setChecked(p->FieldByName(campo).AsInteger() == 1);
        });
        connect(c, &QCheckBox::clicked, c, [p, campo](bool v) {
            if (!Editando(*p))
                p->Edit();
            p->FieldByName(campo) = v ? 1 : 0;
        });
        return c;
    };
    g->addWidget(caixa(QStringLiteral("ICMS incluso no Total"), QStringLiteral("InImpostosInclusos")), 0, 2);
    g->addWidget(caixa(QStringLiteral("IPI incluso no Total"), QStringLiteral("InIpiIncluso")), 0, 3);
    auto *gd = new QGroupBox(QStringLiteral(" Múltiplos Descontos "), w);
    auto *gdl = new QGridLayout(gd);
    for (int k = 1; k <= 7; ++k) {
        // The first discount has no number in its field names: k = 1 gives PcDesconto and
        // VlDesconto, k = 2 gives PcDesconto2 and VlDesconto2, and so on up to 7. The rows are k -
        // 1, so the seven lines take rows 0 to 6 and the total below goes in row 7.
        const QString s = k == 1 ? QString() : QString::number(k);
        gdl->addWidget(new QLabel(QStringLiteral("%1 %").arg(k), gd), k - 1, 0);
        auto *pc = Edit(p, QStringLiteral("PcDesconto") + s, true, false, 90);
        auto *vl = Edit(p, QStringLiteral("VlDesconto") + s, true, false, 110);
        Saida(pc, [this] { DM.DescontosPorPercentual(); Totaliza(); });
        // Whichever line is left, the methods take no index and work on the discounts as a whole.
        // A typed value passes through both conversions, a typed percentage only through the
        // second.
        Saida(vl, [this] { DM.DescontosPorValor(); DM.DescontosPorPercentual(); Totaliza(); });
        gdl->addWidget(pc, k - 1, 1);
        gdl->addWidget(vl, k - 1, 2);
    }
    gdl->addWidget(new QLabel(QStringLiteral("Total"), gd), 7, 0);
    auto *tot = Edit(p, QStringLiteral("VlDescontos"), true, false, 110);
    tot->SetReadOnly(true);
    gdl->addWidget(tot, 7, 2);
    g->addWidget(gd, 1, 0, 1, 2);
    auto *gi = new QGroupBox(QStringLiteral(" Parcelamento / Comissões "), w);
    gi->setObjectName(QStringLiteral("gbParcelas"));
    auto *gil = new QVBoxLayout(gi);
    GradeParcelas = new QTableWidget(0, 4, gi);
    GradeParcelas->setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Vencimento"),
                                              QStringLiteral("Valor"), QStringLiteral("Comissão")});
    GradeParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeParcelas->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GradeParcelas->verticalHeader()->hide();
    GradeParcelas->verticalHeader()->setDefaultSectionSize(22);
    // The box's own term: checked for existence only, focus kept in the box.
    auto *gt = new QGridLayout;
    gt->setColumnStretch(1, 1);
    // The general page's row is fetched before Codigo is called again for the same field, because
    // it has to be put back afterwards.
    const TLinhaCodigo termo = Linha(QStringLiteral("CdCondicao"));
    const TLinhaCodigo termoCaixa = Codigo(gi, gt, 0, QStringLiteral("Cond.Pagto."), QStringLiteral("CdCondicao"),
                                      QStringLiteral("DsCondicaoCalc"), QStringLiteral("TBrwCondicoesPagto"),
                                      EscolhePedido(QStringLiteral("TBrwCondicoesPagto"), QStringLiteral("CdCondicao"), [this] {
                                          return QVariantList{DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger()};
                                      }),
                                      [this] {
                                          // An empty term is accepted, and a filled one must
                                          // exist. The other term edit runs DBEditCdCondicaoExit,
                                          // whose work is not repeated from here.
                                          const TField &c = DM.TabPedidos->FieldByName(QStringLiteral("CdCondicao"));
                                          if (!c.IsNull() && !DMParametros->ExisteCondicao(c.AsInteger(), QString()))
                                              throw EErro(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Condição de Pagto.")}));
                                      });
    // The plain key goes back to the general page's row, and the row in this box gets a key of its
    // own. Code that asks for CdCondicao keeps reaching the main term edit, while this one is
    // found as CdCondicaoParcelas.
    m_linhas.insert(QStringLiteral("cdcondicao"), termo);
    m_linhas.insert(QStringLiteral("cdcondicaoparcelas"), termoCaixa);
    // The name is given again to the control of the general page, for the same reason as the key:
    // CdCondicao must lead to that edit and not to the copy made last.
    Nomeia(termo.Controle, QStringLiteral("CdCondicao"));
    auto *base = new TDBDate(gi);
    base->SetDataSource(p);
    base->SetDataField(QStringLiteral("DtParcelamento"));
    Nomeia(base, QStringLiteral("DtParcelamento"));
    gt->addWidget(new QLabel(QStringLiteral("Data Base"), gi), 1, 0);
    auto *hb0 = new QHBoxLayout;
    hb0->addWidget(base);
    hb0->addSpacing(12);
    hb0->addWidget(new QLabel(QStringLiteral("Entrada"), gi));
    auto *entrada = Edit(p, QStringLiteral("VlEntrada"), true, false, 100);
    // The down payment and its date are shown for reference and cannot be typed in this box. They
    // take no focus, so Tab goes from the base date past them.
    entrada->SetReadOnly(true);
    entrada->setFocusPolicy(Qt::NoFocus);
    hb0->addWidget(entrada);
    auto *dtEntrada = Edit(p, QStringLiteral("DtEntrada"), false, false, 100);
    dtEntrada->SetReadOnly(true);
    dtEntrada->setFocusPolicy(Qt::NoFocus);
    hb0->addWidget(dtEntrada);
    hb0->addStretch();
    gt->addLayout(hb0, 1, 1);
    gil->addLayout(gt);
    gil->addWidget(GradeParcelas);
    auto *hb = new QHBoxLayout;
    auto *bg = new QPushButton(QStringLiteral("Gerar Parcelas"), gi);
    auto *be = new QPushButton(QStringLiteral("Excluir Parcelas"), gi);
    bg->setAutoDefault(false);
    be->setAutoDefault(false);
    connect(bg, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    connect(be, &QPushButton::clicked, this, [this] { btnExcluirParcelasClick(); });
    hb->addWidget(bg);
    hb->addWidget(be);
    hb->addStretch();
    gil->addLayout(hb);
    g->addWidget(gi, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("% ICMS"), w), 2, 0);
    g->addWidget(Edit(p, QStringLiteral("PcIcms"), true, false, 90), 2, 1);
    // Row 3 is empty and takes the spare height, which keeps the percentage in row 2 close under
    // the two boxes.
    g->setRowStretch(3, 1);
    return w;
}

// Joins two datasets on one page: model, carriers and freight belong to DM.TabPedidos, the
// delivery and billing addresses to DM.TabAuxPedidos. Like the general page, it is returned in a
// scroll area without a parent.
QWidget *TCadPedidos::AbaTransporte()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setColumnStretch(1, 1);
    int lin = 0;
    Codigo(w, g, lin++, QStringLiteral("Modelo Proposta"), QStringLiteral("CdModelo"), QStringLiteral("DsModelo"),
           QStringLiteral("TBrwPropostas"), EscolhePedido(QStringLiteral("TBrwPropostas"), QStringLiteral("CdModelo")),
           [this] { DBEditCdModeloExit(); });
    Codigo(w, g, lin++, QStringLiteral("Transportadora"), QStringLiteral("CdTransportadora"),
           QStringLiteral("DsTransportadora"), QStringLiteral("TBrwTransportadoras"),
           EscolhePedido(QStringLiteral("TBrwTransportadoras"), QStringLiteral("CdTransportadora")),
           [this] { DBEditCdTransportadoraExit(QStringLiteral("CdTransportadora")); }, true);
    // Both freight combos come from here and store the position, 0 for CIF and 1 for FOB, the same
    // as in the simple entry. The inner handler copies campo because it runs after this method and
    // its arguments are gone.
    auto frete = [&](const QString &campo) {
        auto *c = new QComboBox(w);
        c->addItems({QStringLiteral("CIF (pago)"), QStringLiteral("FOB (a pagar)")});
        connect(c, &QComboBox::activated, this, [this, campo](int i) {
            if (!Editando(*DM.TabPedidos))
                DM.TabPedidos->Edit();
            DM.TabPedidos->FieldByName(campo) = i;
        });
        return c;
    };
    g->addWidget(new QLabel(QStringLiteral("Frete"), w), lin, 0);
    g->addWidget(cbFrete = frete(QStringLiteral("InFrete")), lin++, 1);
    // The second carrier shares picker and handler with the first. The field name passed to
    // DBEditCdTransportadoraExit tells it which of the two was left.
    Codigo(w, g, lin++, QStringLiteral("Redespacho"), QStringLiteral("CdTransportadoraRed"),
           QStringLiteral("DsTransportadoraRed"), QStringLiteral("TBrwTransportadoras"),
           EscolhePedido(QStringLiteral("TBrwTransportadoras"), QStringLiteral("CdTransportadoraRed")),
           [this] { DBEditCdTransportadoraExit(QStringLiteral("CdTransportadoraRed")); }, true);
    g->addWidget(new QLabel(QStringLiteral("Frete Redespacho"), w), lin, 0);
    g->addWidget(cbFreteRed = frete(QStringLiteral("InFreteRed")), lin++, 1);
    TDataSet *a = DM.TabAuxPedidos;
    // The suffix s completes each field name of the group: CdCliente gives CdClienteEntrega in the
    // first round and CdClienteCobranca in the second. The two groups therefore need the same set
    // of fields in the dataset.
    for (const QString &s : {QStringLiteral("Entrega"), QStringLiteral("Cobranca")}) {
        auto *gb = new QGroupBox(s == QLatin1String("Entrega") ? QStringLiteral(" Endereço de Entrega ")
                                                               : QStringLiteral(" Endereço de Cobrança "), w);
        auto *gl = new QGridLayout(gb);
        // Kept as a bool so that the handler below can copy it. The loop variable is a reference
        // into a temporary list and would no longer be valid when the handler runs.
        const bool entrega = s == QLatin1String("Entrega");
        gl->setColumnStretch(1, 1);
        Codigo(gb, gl, 0, QStringLiteral("Cliente/Razão"), QStringLiteral("CdCliente") + s, QStringLiteral("DsCliente") + s,
               QStringLiteral("TBrwClientes"),
               EscolhePedido(QStringLiteral("TBrwClientes"), QStringLiteral("CdCliente") + s,
                             [] { return QVariantList{0, false, false}; }),
               [this, entrega] { AuxClienteExit(entrega); });
        // Row 0 holds the client, so the address starts at 1. The seven entries take rows 1 to 7,
        // with the city in row 4.
        int l = 1;
        for (auto [c, t] : {std::pair{"DsEndereco", "Endereço"}, {"DsComplemento", "Complemento"}, {"CdCep", "CEP"},
                            {"CdCidade", "Cidade"}, {"DsTelefone", "Fone"}, {"CdCnpj", "CNPJ"}, {"CdIe", "Inscr. Estadual"}}) {
            // The city is a code with a picker and a description, so it gets a full row from
            // Codigo and skips the plain edit below. That call has already advanced l.
            if (QLatin1String(c) == QLatin1String("CdCidade")) {
                const QString campo = QLatin1String(c) + s;
                Codigo(gb, gl, l++, QString::fromUtf8(t), campo, QStringLiteral("DsCidade") + s, QStringLiteral("TBrwCidades"),
                       EscolhePedido(QStringLiteral("TBrwCidades"), campo),
                       [this, campo] {
                           TField &f = DM.TabAuxPedidos->FieldByName(campo);
                           // An empty city is accepted, and a filled one must be registered. The
                           // error carries the field name, so it tells the delivery city from the
                           // billing one.
                           if (!f.IsNull() && !DMParametros->ExisteCidade(f.AsInteger()))
                               throw EErroValidacao(f.FieldName(), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Cidade")}));
                       });
                continue;
            }
            gl->addWidget(new QLabel(QString::fromUtf8(t), gb), l, 0);
            auto *e = Edit(a, QLatin1String(c) + s);
            e->setParent(gb);
            gl->addWidget(e, l++, 1);
        }
        g->addWidget(gb, lin++, 0, 1, 2);
    }
    // After both groups lin points to an empty row, which takes the spare height and keeps the
    // addresses from being pulled apart.
    g->setRowStretch(lin, 1);
    auto *sa = new QScrollArea;
    sa->setWidget(w);
    sa->setWidgetResizable(true);
    sa->setFrameShape(QFrame::NoFrame);
    return sa;
}
