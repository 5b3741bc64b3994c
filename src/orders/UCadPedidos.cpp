#include "orders/UCadPedidos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UCadItensPedido.h"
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

namespace {
const QString MsgCondicaoNaoPermitida = QStringLiteral("Esta Condição de Pagto não é permitida para esta Representada !");
const QString MsgClienteInativo = QStringLiteral("Cliente não está ativo, verifique o cadastro !");
const QString MsgMinimo = QStringLiteral("Atenção: o valor do Pedido é menor que o mínimo exigido para esta Representada (R$ %1) !");

QVariant V(Moeda m) { return QVariant::fromValue(m); }
// A row to read or write: a stored one, or the one being inserted.
bool TemLinha(const TDataSet &ds)
{
    return ds.Active() && (!ds.IsEmpty() || ds.State() == TEstadoDataSet::dsInsert);
}
bool Existe(const char *tabela, const char *chave, const QVariant &valor)
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v").arg(QLatin1String(tabela), QLatin1String(chave)),
                      {{QStringLiteral("v"), valor}})
        .isValid();
}
void Confere(TField &f, const char *tabela, const char *chave, const QString &rotulo)
{
    if (f.IsNull() || f.AsString().trimmed().isEmpty())
        return;
    if (!Existe(tabela, chave, f.Value()))
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgNaoCadastrado, {rotulo}));
}
// A code checked through a look-up of the parameters module.
void ConfereCodigo(TField &f, const std::function<bool(int)> &existe, const QString &rotulo)
{
    if (f.IsNull() || f.AsString().trimmed().isEmpty())
        return;
    if (!existe(f.AsInteger()))
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgNaoCadastrado, {rotulo}));
}
QLabel *Azul(QWidget *pai)
{
    auto *l = new QLabel(pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}
} // namespace

TCadPedidos::TCadPedidos(QWidget *dono, TDMPedidos &dm) : TCadPedidos(dono, dm, false) {}

TCadPedidos::TCadPedidos(QWidget *dono, TDMPedidos &dm, bool simples)
    : TJanelaPedido(dono, simples ? QStringLiteral("CadPedidosLight") : QStringLiteral("CadPedidos"),
                    simples ? QStringLiteral("Cadastro de Pedido - Simples") : QStringLiteral("Cadastro de Pedido")),
      DM(dm), m_simples(simples)
{
    DM.CdPedidoAtual = 0;
    if (simples)
        MontaSimples();
    else
        Monta();
}

TCadPedidos::~TCadPedidos()
{
    for (TDataSet *d : std::initializer_list<TDataSet *>{DM.TabParcelas, DM.qPessoas, DM.vwItens, DM.TabAuxPedidos,
                                                         DM.TabPedidos}) {
        if (Editando(*d))
            d->Cancel();
        d->Close();
    }
}

TDataSet *TCadPedidos::DadosDoCampo(const QString &campo) const
{
    const bool endereco = campo.endsWith(QLatin1String("Entrega")) || campo.endsWith(QLatin1String("Cobranca"));
    return endereco ? static_cast<TDataSet *>(DM.TabAuxPedidos) : DM.TabPedidos;
}

TCadPedidos::TLinhaCodigo TCadPedidos::Codigo(QWidget *pai, QGridLayout *g, int lin, const QString &rotulo,
                                              const QString &campo, const QString &descricao, const QString &escolha,
                                              std::function<bool()> escolhe, std::function<void()> saida, bool sempreSaida)
{
    TDataSet *ds = DadosDoCampo(campo);
    TLinhaCodigo l;
    l.Escolha = escolha;
    l.Rotulo = new QLabel(rotulo, pai);
    l.Linha = new QWidget(pai);
    auto *e = Edit(ds, campo, false, false, 70);
    e->setParent(l.Linha);
    l.Controle = e;
    l.Botao = new QToolButton(l.Linha);
    l.Botao->setText(QStringLiteral("..."));
    l.Botao->setFocusPolicy(Qt::NoFocus);
    g->addWidget(l.Rotulo, lin, 0);
    auto *h = new QHBoxLayout(l.Linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e);
    h->addWidget(l.Botao);
    if (!descricao.isEmpty()) {
        auto *d = Edit(ds, descricao);
        d->setParent(l.Linha);
        d->SetReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
        h->addWidget(d, 1);
    }
    g->addWidget(l.Linha, lin, 1);
    auto *b = l.Botao;
    // The caption and F2 act only while the button does.
    auto roda = [this, e, b, escolhe, saida, sempreSaida] {
        if (!e->isEnabled() || !b->isEnabled())
            return;
        const bool escolheu = escolhe();
        if (!escolheu && !sempreSaida)
            return;
        e->setFocus();
        Tenta(saida);
    };
    // The simple entry's captions are plain text: its pickers open by key and button only.
    Escolha(e, roda, m_simples ? nullptr : l.Rotulo);
    connect(b, &QToolButton::clicked, this, roda);
    Saida(e, saida);
    m_linhas.insert(campo.toLower(), l);
    return l;
}

void TCadPedidos::Monta()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(AbaGerais(), QStringLiteral(" Dados Gerais "));
    PageControl1->addTab(AbaObservacoes(), QStringLiteral("Observações"));
    PageControl1->addTab(AbaItens(), QStringLiteral(" Itens do Pedido "));
    PageControl1->addTab(AbaFinanceiro(), QStringLiteral("Condições Financeiras"));
    PageControl1->addTab(AbaTransporte(), QStringLiteral("Transporte/Endereços"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int nova) {
        if (m_mudandoAba)
            return;
        if (!PageControl1Changing()) {
            m_mudandoAba = true;
            PageControl1->setCurrentIndex(m_aba);
            m_mudandoAba = false;
            return;
        }
        m_aba = nova;
        PageControl1Change();
    });
    // The memos and grids keep Ctrl+Tab for themselves; the pages change by
    // keyboard from any box.
    const auto passaAba = [this](int passo) {
        const int n = PageControl1->count();
        for (int i = 1; i < n; ++i) {
            const int aba = (PageControl1->currentIndex() + passo * i + n * i) % n;
            if (PageControl1->isTabVisible(aba) && PageControl1->isTabEnabled(aba)) {
                PageControl1->setCurrentIndex(aba);
                return;
            }
        }
    };
    for (const auto &[tecla, passo] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                       {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                       {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto *atalho = new QShortcut(tecla, this);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, this, [passaAba, passo = passo] { passaAba(passo); });
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(PageControl1, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Quantidade"), this));
    h->addWidget(lbQuantidade = Azul(this));
    h->addSpacing(20);
    h->addWidget(new QLabel(QStringLiteral("Total sem IPI"), this));
    h->addWidget(lbTotalSemIpi = Azul(this));
    h->addSpacing(20);
    h->addWidget(new QLabel(QStringLiteral("Total com IPI"), this));
    h->addWidget(lbTotalComIpi = Azul(this));
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancela);
    v->addLayout(h);
    resize(1000, 680);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Glyphs from the program's resources; a missing one leaves none.
    const QHash<QString, QString> outros{{QStringLiteral("Gerar Parcelas"), QStringLiteral("Run")},
                                         {QStringLiteral("Excluir Parcelas"), QStringLiteral("Excluir")},
                                         {QStringLiteral("Incluir Mix"), QStringLiteral("Incluir")}};
    auto glifo = [](QAbstractButton *b, const QString &nome) {
        const QString caminho = QStringLiteral(":/glifos/") + nome;
        if (QFile::exists(caminho))
            b->setIcon(QIcon(caminho));
    };
    for (QPushButton *b : findChildren<QPushButton *>()) {
        const QString nome = b->text().remove(QLatin1Char('&'));
        glifo(b, outros.value(nome, nome));
    }
    for (QToolButton *b : findChildren<QToolButton *>())
        glifo(b, b == sbUltimasVendas ? QStringLiteral("Consultar") : QStringLiteral("Book"));
}

std::function<bool()> TCadPedidos::EscolhePedido(const QString &browse, const QString &campo,
                                                 std::function<QVariantList()> args)
{
    TDataSet *ds = DadosDoCampo(campo);
    return [this, ds, browse, campo, args] {
        const int k = EscolheChave(browse, this, args ? args() : QVariantList());
        if (k <= 0)
            return false;
        if (!Editando(*ds))
            ds->Edit();
        ds->FieldByName(campo) = k;
        return true;
    };
}

void TCadPedidos::CamposFirma(QWidget *pai, QGridLayout *g, int &lin)
{
    Codigo(pai, g, lin++, QStringLiteral("Filial/Empresa"), QStringLiteral("CdFilial"), QStringLiteral("DsFilial"),
           QStringLiteral("TBrwFiliais"),
           [this] {
               const QVariant v = Escolhas::Escolhe(QStringLiteral("TBrwFiliais"), this);
               if (!v.isValid() || v.toString().isEmpty())
                   return false;
               if (!Editando(*DM.TabPedidos))
                   DM.TabPedidos->Edit();
               DM.TabPedidos->FieldByName(QStringLiteral("CdFilial")) = v;
               return true;
           },
           [this] { DBEditCdFilialExit(); });
    const auto firma = Codigo(pai, g, lin++, RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor,
                              QStringLiteral("CdFornecedor"), QStringLiteral("DsFornecedor"), QStringLiteral("TBrwFornecedores"),
                              EscolhePedido(QStringLiteral("TBrwFornecedores"), QStringLiteral("CdFornecedor"),
                                            [] { return QVariantList{0, false, false, true}; }),
                              [this] { DBEditCdFornecedorExit(); });
    firma.Botao->setToolTip(QStringLiteral("Consulta Representadas"));
}

void TCadPedidos::CamposVendedor(QWidget *pai, QGridLayout *g, int &lin, const QString &detalhes)
{
    TDataSet *p = DM.TabPedidos;
    Codigo(pai, g, lin++, QStringLiteral("Vendedor"), QStringLiteral("CdRepresentante"), QStringLiteral("DsRepresentante"),
           QStringLiteral("TBrwRepresentantes"),
           EscolhePedido(QStringLiteral("TBrwRepresentantes"), QStringLiteral("CdRepresentante")),
           [this] { DBEditCdVendedorExit(); });
    Codigo(pai, g, lin++, QStringLiteral("Condição Pagto."), QStringLiteral("CdCondicao"), QStringLiteral("DsCondicaoCalc"),
           QStringLiteral("TBrwCondicoesPagto"),
           EscolhePedido(QStringLiteral("TBrwCondicoesPagto"), QStringLiteral("CdCondicao"),
                         [this] { return QVariantList{DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger()}; }),
           [this] { DBEditCdCondicaoExit(); });
    g->addWidget(new QLabel(detalhes, pai), lin, 0);
    g->addWidget(Edit(p, QStringLiteral("DsCondicao")), lin++, 1);
}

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
    cbFrete->addItems({QStringLiteral("CIF (pago)"), QStringLiteral("FOB (a pagar)")});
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
    dt->OnExit = [this] { Tenta([this] { DBDateDtPedidoExit(); }); };
    hd->addWidget(new QLabel(QStringLiteral("Data Pedido"), this));
    hd->addWidget(dt);
    hd->addWidget(new QLabel(QStringLiteral("Pedido Fábrica"), this));
    hd->addWidget(PedidoFabrica());
    hd->addWidget(new QLabel(QStringLiteral("Pedido Cliente (OC)"), this));
    hd->addWidget(Edit(p, QStringLiteral("NrOrdemCompra"), false, true));
    hd->addWidget(new QLabel(QStringLiteral("Prev. Entrega"), this));
    hd->addWidget(data(QStringLiteral("DtEntrega")));
    g->addLayout(hd, lin++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Observações"), this), lin, 0);
    auto *obs = Memo(this, p, QStringLiteral("DsObservacoes"));
    obs->setMaximumHeight(60);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    g->addWidget(obs, lin++, 1);
    auto *hc = new QHBoxLayout;
    for (auto [t, c] : {std::pair{"IPI incluso", "InIpiIncluso"}, {"ICMS incluso", "InImpostosInclusos"},
                        {"Crédito de ICMS", "InCreditoIcms"}, {"Contém ST", "InStatusST"}}) {
        auto *cx = new QCheckBox(QString::fromUtf8(t), this);
        const QString campo = QLatin1String(c);
        Nomeia(cx, campo);
        connect(p, &TDataSet::RegistroMudou, cx, [cx, p, campo] {
            if (TemLinha(*p))
                cx->setChecked(p->FieldByName(campo).AsInteger() == 1);
        });
        connect(cx, &QCheckBox::clicked, cx, [p, campo](bool v) {
            if (!Editando(*p))
                p->Edit();
            p->FieldByName(campo) = v ? 1 : 0;
        });
        hc->addWidget(cx);
        if (campo == QLatin1String("InImpostosInclusos")) {
            hc->addWidget(new QLabel(QStringLiteral("% ICMS"), this));
            hc->addWidget(Edit(p, QStringLiteral("PcIcms"), true, false, 70));
        }
    }
    hc->addStretch();
    g->addLayout(hc, lin++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Itens/Produtos"), this), lin, 0, Qt::AlignTop);
    g->addWidget(ListaItens(this), lin++, 1);
    g->setRowStretch(lin - 1, 1);
    DBGrid1->installEventFilter(this);
    auto *ht = new QHBoxLayout;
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
    pd->setFocusPolicy(Qt::ClickFocus);
    vd->setFocusPolicy(Qt::ClickFocus);
    Saida(pd, [this] { DM.DescontosPorPercentual(); Totaliza(); });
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
    v->addLayout(g, 1);
    v->addLayout(ht);
    resize(900, 640);
}

QWidget *TCadPedidos::AbaGerais()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setColumnStretch(1, 1);
    TDataSet *p = DM.TabPedidos;
    int lin = 0;
    CamposFirma(w, g, lin);
    CamposVendedor(w, g, lin, QStringLiteral("Detalhes da Condição"));
    auto data = [this, p](QWidget *pai, const QString &campo) {
        auto *d = new TDBDate(pai);
        d->SetDataSource(p);
        d->SetDataField(campo);
        Nomeia(d, campo);
        return d;
    };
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
    sbUltimasVendas->setFocusPolicy(Qt::NoFocus);
    connect(sbUltimasVendas, &QToolButton::clicked, this, [this] { Tenta([this] { sbUltimasVendasClick(); }); });
    hcli->addWidget(sbUltimasVendas);
    gcl->addLayout(hcli, 0, 1, 1, 3);
    auto *lp = new QLabel(QStringLiteral("Pessoa Contato"), gc);
    auto *contato = new QWidget(gc);
    auto *hct = new QHBoxLayout(contato);
    hct->setContentsMargins(0, 0, 0, 0);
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
        Saida(e, [this] { DBEditPropostaSeqExit(); });
        h->addWidget(e);
        auto *n = numero(texto);
        n->setParent(w);
        h->addWidget(n);
        return w;
    };
    auto [gq, hq] = grupo(QStringLiteral(" Proposta "), "gbProposta");
    auto *dtProposta = data(gq, QStringLiteral("DtProposta"));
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
    connect(cbBaseCalculoComissao, &QComboBox::activated, this, [this] { cbBaseCalculoComissaoExit(); });
    painel("pnBaseCalculo", new QLabel(QStringLiteral("Base Cálculo")), cbBaseCalculoComissao);
    lbComissao2 = new QLabel(QStringLiteral("% Fração Comissão"));
    painel("pnComissao2", lbComissao2, Edit(p, QStringLiteral("PcComissao2"), true, false, 80), QStringLiteral("(Vendedor)"));
    painel("pnComissaoFixa", new QLabel(QStringLiteral("Comissão Fixa")), Edit(p, QStringLiteral("VlComissao"), true, false, 100));
    painel("pnMargemBruta", new QLabel(QStringLiteral("% Margem Bruta")), Edit(p, QStringLiteral("PcMargemBruta"), true, false, 80));
    painel("pnContainers", new QLabel(QStringLiteral("Containers")), Edit(p, QStringLiteral("QtContainers"), false, false, 60));
    hf->addStretch();
    g->addWidget(gf, lin++, 0, 1, 2);
    g->setRowStretch(lin, 1);
    auto *s = new QScrollArea;
    s->setWidget(w);
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    return s;
}

TCustomDBEdit *TCadPedidos::PedidoFabrica()
{
    auto *e = Edit(DM.TabPedidos, QStringLiteral("NrPedidoFabrica"), false, true, 130);
    Saida(e, [this, e] {
        if (!DBEditPedidoFabricaExit())
            e->setFocus();
    });
    return e;
}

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
    Escolha(EditCdCliente, [this] { EscolheCliente(); }, m_simples ? nullptr : rotulo);
    connect(bc, &QToolButton::clicked, this, [this] { EscolheCliente(); });
    Saida(EditCdCliente, [this] { EditCdClienteExit(); });
    Saida(EditDsCliente, [this] {
        if (!EditDsCliente->text().trimmed().isEmpty() && EditCdCliente->text().trimmed().isEmpty()) {
            if (!Editando(*DM.TabPedidos))
                DM.TabPedidos->Edit();
            DM.TabPedidos->FieldByName(QStringLiteral("DsCliente")) = EditDsCliente->text().trimmed().left(100);
        }
    });
    hc->addWidget(EditCdCliente);
    hc->addWidget(bc);
    hc->addWidget(EditDsCliente, 1);
    return w;
}

void TCadPedidos::EscolheCliente()
{
    const TLinhaCodigo l = Linha(QStringLiteral("CdCliente"));
    if (!EditCdCliente->isEnabled() || !l.Botao->isEnabled())
        return;
    const int k = EscolheChave(QStringLiteral("TBrwClientes"), this, {0, false, false});
    if (k <= 0)
        return;
    EditCdCliente->setText(QString::number(k));
    EditCdCliente->setFocus();
    Tenta([this] { EditCdClienteExit(); });
}

void TCadPedidos::EscolheContato()
{
    const TLinhaCodigo l = Linha(QStringLiteral("DsPessoaContato"));
    if (!ComboBox1->isEnabled() || !l.Botao->isEnabled())
        return;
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
    p.FieldByName(QStringLiteral("DsPessoaContato")) = nome.isEmpty() ? QVariant() : QVariant(nome);
    TField &email = p.FieldByName(QStringLiteral("DsEmail"));
    email = r.value(QStringLiteral("DsEmail")).toString().left(email.Size() > 0 ? email.Size() : 100);
    ComboBox1->setEditText(nome);
    ComboBox1->setFocus();
}

void TCadPedidos::sbUltimasVendasClick()
{
    const int cd = DM.TabPedidos->FieldByName(QStringLiteral("CdCliente")).AsInteger();
    if (cd > 0 && JanelasMenu::Existe(QStringLiteral("TConVendasPedidos.Executa")))
        JanelasMenu::Abre(QStringLiteral("TConVendasPedidos.Executa"), this, {cd, true});
}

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

QWidget *TCadPedidos::AbaItens()
{
    return ListaItens(nullptr);
}

QWidget *TCadPedidos::ListaItens(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableWidget(0, 0, w);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->installEventFilter(this);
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
    btnIncluirProdutos->setVisible(!m_simples);
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir, btnIncluirProdutos}) {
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

QWidget *TCadPedidos::AbaFinanceiro()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    TDataSet *p = DM.TabPedidos;
    g->addWidget(new QLabel(QStringLiteral("Acréscimo"), w), 0, 0);
    g->addWidget(Edit(p, QStringLiteral("VlAcrescimo"), true, false, 100), 0, 1);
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
        const QString s = k == 1 ? QString() : QString::number(k);
        gdl->addWidget(new QLabel(QStringLiteral("%1 %").arg(k), gd), k - 1, 0);
        auto *pc = Edit(p, QStringLiteral("PcDesconto") + s, true, false, 90);
        auto *vl = Edit(p, QStringLiteral("VlDesconto") + s, true, false, 110);
        Saida(pc, [this] { DM.DescontosPorPercentual(); Totaliza(); });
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
    const TLinhaCodigo termo = Linha(QStringLiteral("CdCondicao"));
    const TLinhaCodigo termoCaixa = Codigo(gi, gt, 0, QStringLiteral("Cond.Pagto."), QStringLiteral("CdCondicao"),
                                      QStringLiteral("DsCondicaoCalc"), QStringLiteral("TBrwCondicoesPagto"),
                                      EscolhePedido(QStringLiteral("TBrwCondicoesPagto"), QStringLiteral("CdCondicao"), [this] {
                                          return QVariantList{DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger()};
                                      }),
                                      [this] {
                                          const TField &c = DM.TabPedidos->FieldByName(QStringLiteral("CdCondicao"));
                                          if (!c.IsNull() && !DMParametros->ExisteCondicao(c.AsInteger(), QString()))
                                              throw EErro(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Condição de Pagto.")}));
                                      });
    m_linhas.insert(QStringLiteral("cdcondicao"), termo);
    m_linhas.insert(QStringLiteral("cdcondicaoparcelas"), termoCaixa);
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
    g->setRowStretch(3, 1);
    return w;
}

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
    Codigo(w, g, lin++, QStringLiteral("Redespacho"), QStringLiteral("CdTransportadoraRed"),
           QStringLiteral("DsTransportadoraRed"), QStringLiteral("TBrwTransportadoras"),
           EscolhePedido(QStringLiteral("TBrwTransportadoras"), QStringLiteral("CdTransportadoraRed")),
           [this] { DBEditCdTransportadoraExit(QStringLiteral("CdTransportadoraRed")); }, true);
    g->addWidget(new QLabel(QStringLiteral("Frete Redespacho"), w), lin, 0);
    g->addWidget(cbFreteRed = frete(QStringLiteral("InFreteRed")), lin++, 1);
    TDataSet *a = DM.TabAuxPedidos;
    for (const QString &s : {QStringLiteral("Entrega"), QStringLiteral("Cobranca")}) {
        auto *gb = new QGroupBox(s == QLatin1String("Entrega") ? QStringLiteral(" Endereço de Entrega ")
                                                               : QStringLiteral(" Endereço de Cobrança "), w);
        auto *gl = new QGridLayout(gb);
        const bool entrega = s == QLatin1String("Entrega");
        gl->setColumnStretch(1, 1);
        Codigo(gb, gl, 0, QStringLiteral("Cliente/Razão"), QStringLiteral("CdCliente") + s, QStringLiteral("DsCliente") + s,
               QStringLiteral("TBrwClientes"),
               EscolhePedido(QStringLiteral("TBrwClientes"), QStringLiteral("CdCliente") + s,
                             [] { return QVariantList{0, false, false}; }),
               [this, entrega] { AuxClienteExit(entrega); });
        int l = 1;
        for (auto [c, t] : {std::pair{"DsEndereco", "Endereço"}, {"DsComplemento", "Complemento"}, {"CdCep", "CEP"},
                            {"CdCidade", "Cidade"}, {"DsTelefone", "Fone"}, {"CdCnpj", "CNPJ"}, {"CdIe", "Inscr. Estadual"}}) {
            if (QLatin1String(c) == QLatin1String("CdCidade")) {
                const QString campo = QLatin1String(c) + s;
                Codigo(gb, gl, l++, QString::fromUtf8(t), campo, QStringLiteral("DsCidade") + s, QStringLiteral("TBrwCidades"),
                       EscolhePedido(QStringLiteral("TBrwCidades"), campo),
                       [this, campo] {
                           TField &f = DM.TabAuxPedidos->FieldByName(campo);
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
    g->setRowStretch(lin, 1);
    auto *sa = new QScrollArea;
    sa->setWidget(w);
    sa->setWidgetResizable(true);
    sa->setFrameShape(QFrame::NoFrame);
    return sa;
}

// ---------------------------------------------------------------- entries

int TCadPedidos::NovoPedido(bool InProposta)
{
    DM.CdPedidoAtual = 0;
    DM.AbrePedido();
    DM.TabPedidos->Append();
    TDataSet &p = *DM.TabPedidos;
    if (InProposta) {
        p.FieldByName(QStringLiteral("InStatus")) = 0;
    } else {
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        p.FieldByName(QStringLiteral("InStatus")) = 1;
        p.FieldByName(QStringLiteral("DtFechamento")) = hoje;
        p.FieldByName(QStringLiteral("DtParcelamento")) = hoje;
    }
    m_novo = true;
    if (Login && Login->CdRepresentante > 0)
        Tenta([this] { AgenteExit(true); });
    return AbreModal(*this);
}

int TCadPedidos::AlteraPedido()
{
    DM.AbrePedido();
    if (DM.TabPedidos->IsEmpty())
        return 0;
    Edita();
    return AbreModal(*this);
}

void TCadPedidos::Edita()
{
    TDataSet &p = *DM.TabPedidos;
    p.Edit();
    m_fornecedor = p.FieldByName(QStringLiteral("CdFornecedor")).Value();
    m_representante = p.FieldByName(QStringLiteral("CdRepresentante")).Value();
    m_condicao = p.FieldByName(QStringLiteral("CdCondicao")).Value();
    m_baseComissao = p.FieldByName(QStringLiteral("InBaseCalculoComissao")).Value();
    m_pcComissao = p.FieldByName(QStringLiteral("PcComissao")).Value();
    m_cliente = p.FieldByName(QStringLiteral("CdCliente")).AsString();
}

void TCadPedidos::ConsultaPedido()
{
    m_somenteLeitura = true;
    btnOK->hide();
    btnCancela->setText(QStringLiteral("&Fechar"));
    DM.AbrePedido();
    if (DM.TabPedidos->IsEmpty())
        return;
    Edita();
    for (int i : {0, 2, 3, 4})
        PageControl1->widget(i)->setEnabled(false);
    AbreModal(*this);
}

int TCadPedidos::FechaProposta()
{
    DM.AbrePedido();
    TDataSet &p = *DM.TabPedidos;
    if (p.IsEmpty())
        return 0;
    Edita();
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    p.FieldByName(QStringLiteral("InStatus")) = 1;
    p.FieldByName(QStringLiteral("DtFechamento")) = hoje;
    p.FieldByName(QStringLiteral("DtParcelamento")) = hoje;
    // The quote keeps its number; the order number comes when the clerk
    // changes the firm or types the sequence.
    // Only a named prospect can become a client.
    const QString prospect = p.FieldByName(QStringLiteral("DsCliente")).AsString().trimmed();
    if (p.FieldByName(QStringLiteral("CdCliente")).IsNull() && !prospect.isEmpty()) {
        int cd = 0;
        Tenta([&] {
            cd = JanelasMenu::Abre(QStringLiteral("TCadClientes.IncluiClienteProspect"), this,
                                   {prospect, p.FieldByName(QStringLiteral("DsTelefone")).AsString(),
                                    p.FieldByName(QStringLiteral("DsFax")).AsString()});
        });
        if (cd > 0)
            p.FieldByName(QStringLiteral("CdCliente")) = cd;
    }
    return AbreModal(*this);
}

void TCadPedidos::ExcluiPedido()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    if (!Existe("Pedidos", "CdPedido", DM.CdPedidoAtual))
        return;
    try {
        DM.ExcluiPedido();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TCadPedidos::DuplicaPedido()
{
    if (!Pergunta(QStringLiteral("Deseja realmente duplicar este pedido ?")))
        return;
    if (!Existe("Pedidos", "CdPedido", DM.CdPedidoAtual))
        return;
    try {
        DM.CopiaPedido(0, 0);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------- showing

void TCadPedidos::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    TDataSet &p = *DM.TabPedidos;
    if (PageControl1) {
        m_mudandoAba = true;
        PageControl1->setCurrentIndex(0);
        m_mudandoAba = false;
        m_aba = 0;
    }
    EditCdCliente->setText(p.FieldByName(QStringLiteral("CdCliente")).AsString());
    m_cliente = EditCdCliente->text();
    const QString calc = p.FieldByName(QStringLiteral("DsClienteCalc")).AsString();
    EditDsCliente->setText(calc.isEmpty() ? p.FieldByName(QStringLiteral("DsCliente")).AsString() : calc);
    if (m_simples)
        EditDsCliente->setEnabled(p.FieldByName(QStringLiteral("CdCliente")).IsNull());
    if (ComboBox1)
        ComboBox1->setEditText(p.FieldByName(QStringLiteral("DsPessoaContato")).AsString());
    if (cbDestino)
        cbDestino->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InDestino")).AsInteger(), 0, 3));
    cbFrete->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InFrete")).AsInteger(), 0, 1));
    if (cbFreteRed)
        cbFreteRed->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InFreteRed")).AsInteger(), 0, 1));
    const bool proposta = p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 0;
    const QString cd = p.FieldByName(QStringLiteral("CdPedido")).AsString();
    if (proposta)
        setWindowTitle(m_novo ? QStringLiteral("Nova Proposta") : QStringLiteral("Cadastro da Proposta - #") + cd);
    else
        setWindowTitle(m_novo ? QStringLiteral("Novo Pedido") : QStringLiteral("Cadastro do Pedido - #") + cd);
    if (PageControl1)
        PageControl1->setTabText(2, proposta ? QStringLiteral(" Itens da Proposta ") : QStringLiteral(" Itens do Pedido "));
    if (cbBaseCalculoComissao)
        cbBaseCalculoComissao->setCurrentIndex(std::clamp(p.FieldByName(QStringLiteral("InBaseCalculoComissao")).AsInteger(), 0, 1));
    DM.DescontosUltimoItem = {};
    MostraGrupos(proposta);
    ConfiguraComissao();
    const bool consulta = Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
    for (QPushButton *b : {btnIncluir, btnIncluirProdutos, btnAlterar, btnExcluir, btnOK})
        b->setEnabled(!consulta);
    if (!m_novo || m_simples)
        Tenta([this] { AtualizaItens(); });
    Totaliza();
    if (QWidget *f = Controle(QStringLiteral("CdFornecedor")); f && f->isEnabled() && !m_somenteLeitura)
        f->setFocus();
}

void TCadPedidos::MostraGrupos(bool proposta)
{
    TDataSet &p = *DM.TabPedidos;
    auto grupo = [this](const char *nome) { return findChild<QGroupBox *>(QLatin1String(nome)); };
    auto mostra = [](QWidget *w, bool v) {
        if (w)
            w->setVisible(v);
    };
    auto mostraLinha = [this](const char *campo, bool v) {
        const TLinhaCodigo l = Linha(QLatin1String(campo));
        if (!l.Rotulo)
            return;
        l.Rotulo->setVisible(v);
        l.Linha->setVisible(v);
        l.Linha->setEnabled(v);
    };
    if (!m_simples) {
        // Hidden lines and groups leave no gap: the ones below move up.
        mostraLinha("CdListaPreco", ContaRegistros(QStringLiteral("ListaPrecos")) > 0);
        mostraLinha("CdMoeda", ContaRegistros(QStringLiteral("Moedas")) > 1);
        mostraLinha("CdObra", DMParametros && DMParametros->InModuloObras);
        mostraLinha("CdModelo", DMParametros && DMParametros->InUtilizaPropostas);
        mostra(grupo("gbStatus"), DMParametros && DMParametros->InControleStatusPedido);
        mostra(grupo("gbParcelas"), DMParametros && DMParametros->InUtilizaParcelas && !proposta);
        mostra(grupo("gbFinanceiro"), Login && Login->InAdministrador);
        if (grupo("gbParcelas"))
            grupo("gbParcelas")->setEnabled(DMParametros && DMParametros->InUtilizaParcelas && !proposta);
    }
    const bool pedido = p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 1;
    if (grupo("gbProposta"))
        grupo("gbProposta")->setEnabled(proposta);
    for (const char *nome : {"gbPedido", "gbFaturamento"})
        if (grupo(nome))
            grupo(nome)->setEnabled(pedido);
    for (const char *campo : {"NrPropostaSeq", "NrPedidoSeq"})
        if (QWidget *w = Controle(QLatin1String(campo)))
            w->setEnabled(DMParametros && DMParametros->InNumeracaoPropPed == 1);
    // A login bound to an agent keeps its agent.
    if (Login && Login->CdRepresentante > 0)
        Controle(QStringLiteral("CdRepresentante"))->setEnabled(false);
    // A picker no unit registered cannot be offered; nor one of a locked field.
    for (const TLinhaCodigo &l : std::as_const(m_linhas))
        l.Botao->setEnabled(l.Controle->isEnabled() && Escolhas::Existe(l.Escolha));
    if (sbUltimasVendas)
        sbUltimasVendas->setEnabled(JanelasMenu::Existe(QStringLiteral("TConVendasPedidos.Executa")));
}

bool TCadPedidos::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter in an empty agent, branch or client (simple entry: firm) field
    // opens its picker.
    if (evento->type() == QEvent::KeyPress && isVisible() && objeto == QApplication::focusWidget()) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // The simple entry: Enter opens the firm's picker, not the client's.
        const char *terceiro = m_simples ? "CdFornecedor" : "CdCliente";
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            for (const char *campo : {"CdRepresentante", "CdFilial", terceiro}) {
                const TLinhaCodigo l = Linha(QLatin1String(campo));
                auto *e = qobject_cast<QLineEdit *>(l.Controle);
                if (e && objeto == e && e->text().trimmed().isEmpty()) {
                    RodaEscolha(e);
                    return true;
                }
            }
    }
    if (objeto == ComboBox1 && evento->type() == QEvent::FocusOut && isVisible())
        Tenta([this] { ComboBox1Exit(); });
    // The simple entry: reaching an empty item list starts the first item.
    if (m_simples && objeto == DBGrid1 && evento->type() == QEvent::FocusIn && isVisible() && DBGrid1->rowCount() == 0 &&
        btnIncluir->isEnabled() && !m_incluindo) {
        QMetaObject::invokeMethod(this, [this] { btnIncluirClick(); }, Qt::QueuedConnection);
        return false;
    }
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Insert && btnIncluir->isEnabled()) {
            btnIncluirClick();
            return true;
        }
        if (k->key() == Qt::Key_Delete && btnExcluir->isEnabled()) {
            btnExcluirClick();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && btnAlterar->isEnabled()) {
            btnAlterarClick();
            return true;
        }
    }
    return TJanelaPedido::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- tabs

bool TCadPedidos::PageControl1Changing()
{
    TDataSet &p = *DM.TabPedidos;
    try {
        const bool gravou = Editando(p);
        if (gravou) {
            TFieldDataLink::AtualizaRegistro(p);
            p.Post();
        }
        DM.AbrePedido();
        if (gravou)
            ComissaoParcelas();
        p.Edit();
        DM.CdItemAtual = 1;
        AtualizaItens();
        Totaliza();
        if (DMParametros && DMParametros->InUtilizaParcelas)
            AbreParcelas();
        AbreAuxiliar();
        if (m_novo && !m_somenteLeitura)
            PreencheEnderecos(p.FieldByName(QStringLiteral("CdCliente")).AsInteger(), 0, 0);
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
    return true;
}

void TCadPedidos::AbreAuxiliar()
{
    TDataSet &a = *DM.TabAuxPedidos;
    if (Editando(a)) {
        TFieldDataLink::AtualizaRegistro(a);
        a.Post();
    }
    DM.AbreAuxiliar();
    if (a.IsEmpty()) {
        a.Append();
    } else {
        a.Edit();
        m_clienteEntrega = a.FieldByName(QStringLiteral("CdClienteEntrega")).Value();
        m_clienteCobranca = a.FieldByName(QStringLiteral("CdClienteCobranca")).Value();
    }
}

void TCadPedidos::AbreParcelas()
{
    DM.AbreParcelas();
    TDataSet &t = *DM.TabParcelas;
    GradeParcelas->setRowCount(t.RecordCount());
    int r = 0;
    for (t.First(); !t.Eof(); t.Next(), ++r) {
        GradeParcelas->setItem(r, 0, new QTableWidgetItem(t.FieldByName(QStringLiteral("CdParcela")).AsString()));
        GradeParcelas->setItem(r, 1, new QTableWidgetItem(FormataDataHora(QStringLiteral("dd/mm/yyyy"),
                                                                          t.FieldByName(QStringLiteral("DtVencimento")).AsDate())));
        for (auto [c, campo] : {std::pair{2, "VlParcela"}, {3, "VlComissao"}}) {
            auto *i = new QTableWidgetItem(FormataNumero(QStringLiteral("#,##0.00"), t.FieldByName(QLatin1String(campo)).AsMoeda()));
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GradeParcelas->setItem(r, c, i);
        }
    }
}

void TCadPedidos::PageControl1Change()
{
    if (PageControl1->currentIndex() != 2)
        return;
    DBGrid1->setFocus();
    if (DBGrid1->rowCount() == 0 && btnIncluir->isEnabled())
        btnIncluirClick();
}

// ---------------------------------------------------------------- items

namespace {
// The item list's columns in the list's order; the settings hide some when
// it opens, and the works module renames the product's two.
enum class TFormato { Texto, Quantidade, Valor, Numero, Data };
struct TColunaItem {
    const char *Campo, *Titulo;
    TFormato Formato;
};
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

void TCadPedidos::AtualizaItens()
{
    DM.AbreItens();
    TDataSet &v = *DM.vwItens;
    std::vector<const TColunaItem *> colunas;
    QStringList titulos;
    for (const TColunaItem &c : ColunasItens)
        if (!DM.OcultasItens.contains(QString::fromLatin1(c.Campo).toLower())) {
            colunas.push_back(&c);
            titulos << (c.Titulo ? QString::fromUtf8(c.Titulo) : v.FieldByName(QLatin1String(c.Campo)).Rotulo());
        }
    DBGrid1->setUpdatesEnabled(false);
    DBGrid1->setColumnCount(int(colunas.size()));
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setRowCount(v.RecordCount());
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
            QTableWidgetItem *i = DBGrid1->item(r, k);
            if (!i) {
                i = new QTableWidgetItem;
                DBGrid1->setItem(r, k, i);
            }
            i->setText(t);
            i->setTextAlignment(formato == TFormato::Texto || formato == TFormato::Data ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                         : Qt::AlignRight | Qt::AlignVCenter);
        }
        if (DBGrid1->item(r, 0))
            DBGrid1->item(r, 0)->setData(Qt::UserRole, v.FieldByName(QStringLiteral("CdItem")).AsInteger());
        if (DM.CdItemAtual > 0 && v.FieldByName(QStringLiteral("CdItem")).AsInteger() == DM.CdItemAtual)
            atual = r;
    }
    DBGrid1->setUpdatesEnabled(true);
    if (atual >= 0)
        DBGrid1->selectRow(atual);
    else if (r > 0)
        DBGrid1->selectRow(0);
}

void TCadPedidos::Totaliza()
{
    if (!TemLinha(*DM.TabPedidos))
        return;
    Moeda q, sem, com;
    QVariant media;
    // The totals and the order's commission (its items' value-weighted
    // average) from one pass over the items.
    try {
        DM.TotaisEComissao(q, sem, com, media);
    } catch (const EErro &) {
        return;
    }
    lbQuantidade->setText(FormataNumero(DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"), q));
    lbTotalSemIpi->setText(FormataNumero(QStringLiteral("#,##0.00"), sem));
    lbTotalComIpi->setText(FormataNumero(QStringLiteral("#,##0.00"), com));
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
    DM.AjustaComissaoParcelas();
    if (DM.TabParcelas->Active())
        AbreParcelas();
}

int TCadPedidos::GridItem() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && DBGrid1->item(r, 0) ? DBGrid1->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

void TCadPedidos::btnIncluirClick()
{
    if (m_incluindo)
        return;
    TDataSet &p = *DM.TabPedidos;
    // The simple entry saves a new header before its first item.
    if (m_simples && p.State() == TEstadoDataSet::dsInsert) {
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
    struct TFim {
        bool &b;
        ~TFim() { b = false; }
    } fim{m_incluindo};
    int r = 0;
    do {
        DM.CdItemAtual = GridItem();
        {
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
        r = s.Executar(grupo, qt, modo);
    }
    if (r == 1) {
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
        DMParametros->DadosCondicao(condicao, {}, entrada, parcelas, primeira, intervalo, descricao);
        if (parcelas > 1 && DMParametros->ExisteCondicao(condicao, {}) &&
            DMParametros->PagtoComissaoFornecedor(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger()) == 0)
            MostraMensagem(QStringLiteral("Foi gerada uma só parcela: a representada deste pedido recebe a comissão "
                                          "de uma vez, no faturamento (Pagamento das Comissões: \"Único - no "
                                          "Faturamento\" no cadastro da representada)."));
    });
}

void TCadPedidos::btnExcluirParcelasClick()
{
    Tenta([this] {
        DM.ExcluiParcelas();
        AbreParcelas();
    });
}

// ---------------------------------------------------------------- header fields

void TCadPedidos::DBEditCdFilialExit()
{
    Confere(DM.TabPedidos->FieldByName(QStringLiteral("CdFilial")), "Filiais", "CdFilial", QStringLiteral("Filial"));
}

void TCadPedidos::DBEditCdListaPrecoExit()
{
    Confere(DM.TabPedidos->FieldByName(QStringLiteral("CdListaPreco")), "ListaPrecos", "CdListaPreco",
            QStringLiteral("Lista de Preços"));
}

void TCadPedidos::DBEditCdMoedaExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdMoeda")), [](int c) { return DMParametros->ExisteMoeda(c); },
                  QStringLiteral("Moeda"));
}

void TCadPedidos::DBEditCdObraExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdObra")), [](int c) { return DMParametros->ExisteObra(c); },
                  QStringLiteral("Obra"));
}

void TCadPedidos::DBEditCdStatusExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdStatus")), [](int c) { return DMParametros->ExisteStatus(c); },
                  QStringLiteral("Status"));
}

void TCadPedidos::DBEditCdModeloExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdModelo")),
                  [](int c) { return DMParametros->ExisteModeloProposta(c); }, QStringLiteral("Modelo de proposta"));
}

void TCadPedidos::DBEditCdTransportadoraExit(const QString &campo)
{
    Confere(DM.TabPedidos->FieldByName(campo), "Transpor", "CdTransportadora", QStringLiteral("Transportadora"));
}

void TCadPedidos::ConfiguraComissao()
{
    auto *gf = findChild<QGroupBox *>(QStringLiteral("gbFinanceiro"));
    if (!gf)
        return;
    auto painel = [this](const char *nome) { return findChild<QWidget *>(QLatin1String(nome)); };
    for (const char *n : {"pnComissao", "pnBaseCalculo", "pnComissao2", "pnComissaoFixa"})
        painel(n)->hide();
    const bool vuz = DMParametros && DMParametros->DsSigla == QLatin1String("vuz");
    painel("pnMargemBruta")->setVisible(vuz);
    painel("pnContainers")->setVisible(vuz);
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return;
    const TField &firma = p.FieldByName(QStringLiteral("CdFornecedor"));
    if (!firma.IsNull() && !gf->isHidden()) {
        const bool fixa = DMParametros->ComissaoFixaFornecedor(firma.AsInteger()) == 1;
        for (const char *n : {"pnComissao", "pnBaseCalculo", "pnComissao2"})
            painel(n)->setVisible(!fixa);
        painel("pnComissaoFixa")->setVisible(fixa);
    }
    lbComissao2->setText(p.FieldByName(QStringLiteral("InComissao2")).AsInteger() == 1 ? QStringLiteral("% Comissão Fixo")
                                                                                      : QStringLiteral("% Fração Comissão"));
}

void TCadPedidos::cbBaseCalculoComissaoExit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return;
    if (!Editando(p))
        p.Edit();
    p.FieldByName(QStringLiteral("InBaseCalculoComissao")) = cbBaseCalculoComissao->currentIndex();
}

void TCadPedidos::DBDate1Exit()
{
    TDataSet &p = *DM.TabPedidos;
    const TField &data = p.FieldByName(QStringLiteral("DtProposta"));
    if (p.State() != TEstadoDataSet::dsInsert || data.IsNull())
        return;
    p.FieldByName(QStringLiteral("DtValidade")) = data.AsDateTime().addDays(DMParametros->NrDiasProposta);
    if (p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 0)
        DM.ProximoNrProposta();
    else
        DM.ProximoNrPedido();
}

void TCadPedidos::DBEditPropostaSeqExit()
{
    if (!DMParametros || DMParametros->InNumeracaoPropPed != 1 || !Editando(*DM.TabPedidos))
        return;
    DM.AtualizaNrDigitado();
}

bool TCadPedidos::DBEditPedidoFabricaExit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return true;
    const QString nr = p.FieldByName(QStringLiteral("NrPedidoFabrica")).AsString();
    if (nr.trimmed().isEmpty() || !DM.ExistePedidoFabrica(nr))
        return true;
    return Pergunta(QStringLiteral("ATENÇÃO: Já existe um Pedido cadastrado com este número.\rDeseja Continuar ?"));
}

void TCadPedidos::DBDatePrevEntregaExit()
{
    auto *caixa = findChild<QGroupBox *>(QStringLiteral("gbParcelas"));
    TDataSet &p = *DM.TabPedidos;
    if (!caixa || caixa->isHidden() || !Editando(p))
        return;
    const TField &entrega = p.FieldByName(QStringLiteral("DtEntrega"));
    TField &base = p.FieldByName(QStringLiteral("DtParcelamento"));
    // An emptied delivery date leaves the base date alone.
    if (entrega.IsNull() || base.IsNull() || base.AsDateTime() != p.FieldByName(QStringLiteral("DtFechamento")).AsDateTime())
        return;
    base = entrega.Value();
}

void TCadPedidos::DBEditCdFornecedorExit()
{
    TDataSet &p = *DM.TabPedidos;
    TField &f = p.FieldByName(QStringLiteral("CdFornecedor"));
    if (f.IsNull())
        return;
    const QString rotulo = RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor;
    Confere(f, "Fornecedores", "CdFornecedor", rotulo);
    const int cd = f.AsInteger();
    if (DMParametros->StatusFornecedor(cd) == 0)
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgCadastroInativo, {rotulo}));
    if (p.State() != TEstadoDataSet::dsInsert && f.Value() == m_fornecedor)
        return;
    if (!Editando(p))
        p.Edit();
    ConfiguraComissao();
    p.FieldByName(QStringLiteral("PcComissao")) = V(DMParametros->ComissaoFornecedor(cd));
    const int cond = DMParametros->CondicaoFornecedor(cd);
    if (cond > 0)
        p.FieldByName(QStringLiteral("CdCondicao")) = cond;
    p.FieldByName(QStringLiteral("InFrete")) = DMParametros->FreteFornecedor(cd);
    cbFrete->setCurrentIndex(std::clamp(DMParametros->FreteFornecedor(cd), 0, 1));
    const QString texto = ValorUnico(QStringLiteral("SELECT DsTextoProposta FROM Fornecedores WHERE CdFornecedor = :f"),
                                     {{QStringLiteral("f"), cd}})
                              .toString();
    if (!texto.isEmpty())
        p.FieldByName(QStringLiteral("DsObservacoes")) = texto;
    if (!p.FieldByName(QStringLiteral("CdRepresentante")).IsNull()) {
        DM.BuscaComissao();
        ConfiguraComissao();
    }
    if (p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 0)
        DM.ProximoNrProposta();
    else
        DM.ProximoNrPedido();
    m_fornecedor = f.Value();
}

void TCadPedidos::AgenteExit(bool inserindo)
{
    TDataSet &p = *DM.TabPedidos;
    TField &f = p.FieldByName(QStringLiteral("CdRepresentante"));
    if (f.IsNull())
        return;
    Confere(f, "Represen", "CdRepresentante", QStringLiteral("Vendedor"));
    if (DMParametros->StatusRepresentante(f.AsInteger()) == 0)
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgCadastroInativo, {QStringLiteral("Vendedor")}));
    if (inserindo || f.Value() != m_representante) {
        if (!Editando(p))
            p.Edit();
        DM.BuscaComissao();
        ConfiguraComissao();
    }
    m_representante = f.Value();
}

void TCadPedidos::DBEditCdVendedorExit()
{
    AgenteExit(DM.TabPedidos->State() == TEstadoDataSet::dsInsert);
}

void TCadPedidos::DBEditCdCondicaoExit()
{
    TDataSet &p = *DM.TabPedidos;
    TField &c = p.FieldByName(QStringLiteral("CdCondicao"));
    Confere(c, "Condpag", "CdCondicao", QStringLiteral("Condição de Pagto."));
    if (c.IsNull())
        return;
    const int firma = p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    if (DMParametros->ContaCondicoesFornecedor(firma, 0) > 0 &&
        DMParametros->ContaCondicoesFornecedor(firma, c.AsInteger()) == 0)
        throw EErroValidacao(c.FieldName(), MsgCondicaoNaoPermitida);
}

void TCadPedidos::EditCdClienteExit()
{
    const QString texto = EditCdCliente->text().trimmed();
    if (texto.isEmpty() || texto == m_cliente)
        return;
    TDataSet &p = *DM.TabPedidos;
    const int firma = p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    int cd = DMParametros->ClientePorCodigoFabrica(firma, texto);
    if (cd <= 0)
        cd = texto.toInt();
    TQuery c;
    c.SQL = QStringLiteral(
        "SELECT C.InStatus, C.CdRepresentante, C.CdCondicao, C.CdTransportadora, C.CdListaPreco, C.CdCidade,"
        "       C.DsTelefone, C.DsFax, C.PcIcms FROM Clientes C WHERE C.CdCliente = :c");
    c.SetParam(QStringLiteral("c"), cd);
    c.Open();
    if (c.IsEmpty())
        throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Cliente")}));
    auto cf = [&](const char *n) -> TField & { return c.FieldByName(QLatin1String(n)); };
    auto pf = [&](const char *n) -> TField & { return p.FieldByName(QLatin1String(n)); };
    const bool inserindo = p.State() == TEstadoDataSet::dsInsert;
    if (cf("InStatus").AsInteger() == 0 && !cf("InStatus").IsNull() && inserindo)
        throw EErroValidacao(QStringLiteral("CdCliente"), MsgClienteInativo);
    m_cliente = texto;
    if (!Editando(p))
        p.Edit();
    pf("CdCliente") = cd;
    EditCdCliente->setText(QString::number(cd));
    m_cliente = EditCdCliente->text();
    const QString calc = pf("DsClienteCalc").AsString();
    EditDsCliente->setText(calc.isEmpty() ? pf("DsCliente").AsString() : calc);
    if (cf("InStatus").AsInteger() == 0 && !cf("InStatus").IsNull())
        MostraMensagem(FormataMsg(MsgCadastroInativo, {QStringLiteral("Cliente")}), TTipoMensagem::Aviso);
    if (cf("CdRepresentante").AsInteger() > 0 && pf("CdRepresentante").IsNull()) {
        pf("CdRepresentante") = cf("CdRepresentante").AsInteger();
        DM.BuscaComissao();
        ConfiguraComissao();
    }
    if (pf("CdCondicao").IsNull()) {
        const int t = DMParametros->CondicaoClienteFornecedor(firma, cd);
        if (t >= 1) {
            pf("CdCondicao") = t;
        } else {
            const QVariant u = ValorUnico(QStringLiteral("SELECT CdCondicao FROM Pedidos WHERE CdCliente = :c"
                                                         " ORDER BY DtFechamento DESC NULLS LAST, CdPedido DESC LIMIT 1"),
                                          {{QStringLiteral("c"), cd}});
            if (u.isValid() && !u.isNull() && u.toInt() > 0)
                pf("CdCondicao") = u.toInt();
        }
    }
    if (cf("CdTransportadora").AsInteger() > 0 && pf("CdTransportadora").IsNull())
        pf("CdTransportadora") = cf("CdTransportadora").AsInteger();
    if (cf("CdListaPreco").AsInteger() > 0 && pf("CdListaPreco").IsNull())
        pf("CdListaPreco") = cf("CdListaPreco").AsInteger();
    const int cidade = cf("CdCidade").AsInteger();
    if (cidade <= 0) {
        if (!cf("DsTelefone").IsNull())
            pf("DsTelefone") = cf("DsTelefone").AsString();
        if (!cf("DsFax").IsNull())
            pf("DsFax") = cf("DsFax").AsString();
    } else {
        const QString ddi = m_simples ? QString() : DMParametros->DdiCidade(cidade).trimmed();
        const QString prefixo = (ddi.isEmpty() ? QString() : QStringLiteral("+") + ddi) + QStringLiteral("(") +
                                DMParametros->DddCidade(cidade) + QStringLiteral(")");
        if (!cf("DsTelefone").AsString().trimmed().isEmpty())
            pf("DsTelefone") = (prefixo + cf("DsTelefone").AsString()).left(pf("DsTelefone").Size() > 0 ? pf("DsTelefone").Size() : 50);
        if (!cf("DsFax").AsString().trimmed().isEmpty())
            pf("DsFax") = (prefixo + cf("DsFax").AsString()).left(pf("DsFax").Size() > 0 ? pf("DsFax").Size() : 50);
    }
    if (DMParametros->RegraIcmsFilial(pf("CdFilial").AsString()) == 0) {
        Moeda icms = DMParametros->AliquotaIcms(DMParametros->CdEstado, DMParametros->EstadoCliente(cd));
        if (cf("PcIcms").AsMoeda() > Moeda())
            icms = cf("PcIcms").AsMoeda();
        pf("PcIcms") = V(icms);
    }
    const QString motivo = DM.MotivoBloqueio(cd);
    if (!motivo.isEmpty())
        MostraMensagem(QStringLiteral("Cliente possui Restrições Cadastrais: ") + motivo + QStringLiteral(" !"),
                       TTipoMensagem::Aviso);
    if (m_simples) {
        EditDsCliente->setEnabled(pf("CdCliente").IsNull());
        return;
    }
    ConfiguraComissao();
    DM.qPessoas->Close();
    DM.qPessoas->SetParam(QStringLiteral("CdCliente"), cd);
    DM.qPessoas->Open();
    const QString contato = ComboBox1->currentText();
    ComboBox1->clear();
    for (DM.qPessoas->First(); !DM.qPessoas->Eof(); DM.qPessoas->Next())
        ComboBox1->addItem(DM.qPessoas->FieldByName(QStringLiteral("DsPessoa")).AsString());
    ComboBox1->setEditText(contato);
    if (PageControl1->currentIndex() != 0 && QApplication::focusWidget() != btnOK)
        ComboBox1->setFocus();
}

void TCadPedidos::ComboBox1Exit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return;
    const QString nome = ComboBox1->currentText().trimmed();
    if (nome == p.FieldByName(QStringLiteral("DsPessoaContato")).AsString())
        return;
    if (!Editando(p))
        p.Edit();
    p.FieldByName(QStringLiteral("DsPessoaContato")) = nome.isEmpty() ? QVariant() : QVariant(nome.left(50));
    if (!p.FieldByName(QStringLiteral("DsEmail")).AsString().isEmpty() || nome.isEmpty())
        return;
    // Only the order's client's contacts: a namesake at another client must
    // never receive this order.
    const QVariant email = ValorUnico(
        QStringLiteral("SELECT DsEmail FROM Pessoas WHERE CdCliente = :c AND DsPessoa = :n"
                       " AND COALESCE(DsEmail, '') <> '' ORDER BY CdPessoa LIMIT 1"),
        {{QStringLiteral("c"), p.FieldByName(QStringLiteral("CdCliente")).Value()}, {QStringLiteral("n"), nome}});
    if (email.isValid() && !email.toString().isEmpty())
        p.FieldByName(QStringLiteral("DsEmail")) = email.toString();
}

void TCadPedidos::DBDateDtPedidoExit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!Editando(p))
        return;
    p.FieldByName(QStringLiteral("DtParcelamento")) = p.FieldByName(QStringLiteral("DtFechamento")).Value();
    p.FieldByName(QStringLiteral("DtProposta")) = p.FieldByName(QStringLiteral("DtFechamento")).Value();
}

void TCadPedidos::PreencheEnderecos(int CdCliente, int CdClienteEntrega, int CdClienteCobranca)
{
    TDataSet &a = *DM.TabAuxPedidos;
    if (!TemLinha(a))
        return;
    if (!Editando(a))
        a.Edit();
    auto poe = [&](const QString &campo, const QVariant &v, bool soTexto = false) {
        if (v.isNull() || !v.isValid() || (soTexto && v.toString().trimmed().isEmpty()))
            return;
        a.FieldByName(campo) = v;
    };
    TQuery c;
    c.SQL = QStringLiteral("SELECT * FROM Clientes WHERE CdCliente = :c");
    auto fone = [&]() -> QVariant {
        const QString t = c.FieldByName(QStringLiteral("DsTelefone")).AsString();
        if (t.trimmed().isEmpty())
            return {};
        return QStringLiteral("(") + DMParametros->DddCidade(c.FieldByName(QStringLiteral("CdCidade")).AsInteger()) +
               QStringLiteral(")") + t;
    };
    if (CdCliente > 0) {
        c.SetParam(QStringLiteral("c"), CdCliente);
        c.Open();
        if (c.IsEmpty())
            return;
        for (const QString &s : {QStringLiteral("Entrega"), QStringLiteral("Cobranca")}) {
            for (const char *n : {"DsEndereco", "DsComplemento", "CdCep", "CdCidade"})
                poe(QLatin1String(n) + s, c.FieldByName(QLatin1String(n) + s).Value());
            poe(QStringLiteral("DsTelefone") + s, fone());
        }
        return;
    }
    const int outro = CdClienteEntrega > 0 ? CdClienteEntrega : CdClienteCobranca;
    if (outro <= 0)
        return;
    const QString s = CdClienteEntrega > 0 ? QStringLiteral("Entrega") : QStringLiteral("Cobranca");
    c.SetParam(QStringLiteral("c"), outro);
    c.Open();
    if (c.IsEmpty())
        return;
    for (const char *n : {"DsEndereco", "DsComplemento", "CdCep", "CdCidade"})
        poe(QLatin1String(n) + s, c.FieldByName(QLatin1String(n)).Value());
    poe(QStringLiteral("CdCnpj") + s, c.FieldByName(QStringLiteral("CdCnpj")).Value(), true);
    poe(QStringLiteral("CdIe") + s, c.FieldByName(QStringLiteral("CdIe")).Value(), true);
    poe(QStringLiteral("DsTelefone") + s, fone());
}

void TCadPedidos::AuxClienteExit(bool entrega)
{
    TDataSet &a = *DM.TabAuxPedidos;
    TField &f = a.FieldByName(entrega ? QStringLiteral("CdClienteEntrega") : QStringLiteral("CdClienteCobranca"));
    Confere(f, "Clientes", "CdCliente", QStringLiteral("Cliente"));
    QVariant &lembrado = entrega ? m_clienteEntrega : m_clienteCobranca;
    if (f.IsNull() || f.Value() == lembrado)
        return;
    lembrado = f.Value();
    PreencheEnderecos(0, entrega ? f.AsInteger() : 0, entrega ? 0 : f.AsInteger());
}

// ---------------------------------------------------------------- OK / Cancela

void TCadPedidos::btnOKClick()
{
    TDataSet &p = *DM.TabPedidos;
    TDataSet &a = *DM.TabAuxPedidos;
    try {
        TFieldDataLink::AtualizaRegistro(p);
        if (p.FieldByName(QStringLiteral("CdFornecedor")).IsNull())
            throw EErroValidacao(QStringLiteral("CdFornecedor"), FormataMsg(MsgNaoInformado, {QStringLiteral("Representada")}));
        if (p.FieldByName(QStringLiteral("CdRepresentante")).IsNull())
            throw EErroValidacao(QStringLiteral("CdRepresentante"), FormataMsg(MsgNaoInformado, {QStringLiteral("Vendedor")}));
        if (p.FieldByName(QStringLiteral("CdCliente")).IsNull() &&
            (!m_simples || p.FieldByName(QStringLiteral("DsCliente")).AsString().trimmed().isEmpty()))
            throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}));
        if (Editando(p)) {
            if (p.FieldByName(QStringLiteral("DtParcelamento")).IsNull())
                p.FieldByName(QStringLiteral("DtParcelamento")) = p.FieldByName(QStringLiteral("DtFechamento")).Value();
            const Moeda minimo = DMParametros->VendaMinimaFornecedor(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger());
            Moeda q, sem, com;
            DM.ValoresTotais(q, sem, com);
            if (minimo > Moeda::DeBruto(1000) && com < minimo)
                MostraMensagem(MsgMinimo.arg(FormataNumero(QStringLiteral("#,##0.00"), minimo)), TTipoMensagem::Aviso);
            if (m_simples)
                p.FieldByName(QStringLiteral("InConfirmacao")) = 0;
            p.Post();
        }
        if (a.Active() && Editando(a)) {
            TFieldDataLink::AtualizaRegistro(a);
            a.Post();
        }
        DM.AbrePedido();
        // The simple entry makes no installments.
        if (!m_simples) {
            p.Edit();
            // Generated once: only while the order has no installment yet.
            const bool caixaParcelas = DMParametros->InUtilizaParcelas && p.FieldByName(QStringLiteral("InStatus")).AsInteger() != 0;
            if (caixaParcelas && DM.TabParcelas->Active()) {
                DM.AbreParcelas();
                if (DM.TabParcelas->IsEmpty()) {
                    DM.GeraParcelas();
                    AbreParcelas();
                }
            }
            ComissaoParcelas();
            if (Editando(p))
                p.Cancel();
            if (!m_novo && DMParametros->InControleEntrega &&
                (p.FieldByName(QStringLiteral("CdCondicao")).Value() != m_condicao ||
                 p.FieldByName(QStringLiteral("InBaseCalculoComissao")).Value() != m_baseComissao ||
                 p.FieldByName(QStringLiteral("PcComissao")).Value() != m_pcComissao))
                Tenta([this] { DM.AjustaComissaoEntrega(); });
        }
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    try {
        DM.AtualizaPedido();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    PodeFechar = true;
    done(1);
}

void TCadPedidos::btnCancelaClick()
{
    for (TDataSet *d : {static_cast<TDataSet *>(DM.TabAuxPedidos), static_cast<TDataSet *>(DM.TabPedidos)})
        if (d->Active() && Editando(*d))
            d->Cancel();
    if (m_novo && DM.CdPedidoAtual > 0 && Existe("Pedidos", "CdPedido", DM.CdPedidoAtual)) {
        if (!Pergunta(QStringLiteral("Deseja realmente cancelar ?"))) {
            DM.AbrePedido();
            DM.TabPedidos->Edit();
            return;
        }
        try {
            DM.ExcluiPedido();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    }
    PodeFechar = true;
    done(2);
}

// ---------------------------------------------------------------- menu

namespace {
// The order module the opener holds, or one made for the call.
template <class F>
int ComModulo(F &&f)
{
    std::unique_ptr<TDMPedidos> proprio;
    if (!DMPedidos)
        proprio = std::make_unique<TDMPedidos>();
    return f(*DMPedidos);
}
} // namespace

void RegistraEntradaPedidos()
{
    JanelasMenu::RegistraModulo(QStringLiteral("TDMPedidos"),
                                [](QObject *dono) -> std::unique_ptr<QObject> { return std::make_unique<TDMPedidos>(dono); });
    JanelasMenu::Registra(QStringLiteral("TCadPedidos.NovoPedido"), [](QWidget *dono, const QVariantList &a) {
        return ComModulo([&](TDMPedidos &dm) {
            TCadPedidos j(dono, dm);
            return j.NovoPedido(a.value(0, false).toBool());
        });
    });
    JanelasMenu::Registra(QStringLiteral("TCadPedidosLight.NovoPedido"), [](QWidget *dono, const QVariantList &a) {
        return ComModulo([&](TDMPedidos &dm) {
            TCadPedidosLight j(dono, dm);
            return j.NovoPedido(a.value(0, false).toBool());
        });
    });
    // Entries on an existing order: the key as argument, or the module's
    // current order.
    auto naOrdem = [](const QString &nome, std::function<int(TCadPedidos &)> acao) {
        JanelasMenu::Registra(nome, [acao](QWidget *dono, const QVariantList &a) {
            return ComModulo([&](TDMPedidos &dm) {
                const int cd = a.isEmpty() ? dm.CdPedidoAtual : a.value(0).toInt();
                TCadPedidos j(dono, dm);
                dm.CdPedidoAtual = cd;
                return acao(j);
            });
        });
    };
    naOrdem(QStringLiteral("TCadPedidos.AlteraPedido"), [](TCadPedidos &j) { return j.AlteraPedido(); });
    naOrdem(QStringLiteral("TCadPedidos.FechaProposta"), [](TCadPedidos &j) { return j.FechaProposta(); });
    naOrdem(QStringLiteral("TCadPedidos.ConsultaPedido"), [](TCadPedidos &j) {
        j.ConsultaPedido();
        return 0;
    });
    naOrdem(QStringLiteral("TCadPedidos.ExcluiPedido"), [](TCadPedidos &j) {
        j.ExcluiPedido();
        return 0;
    });
    naOrdem(QStringLiteral("TCadPedidos.DuplicaPedido"), [](TCadPedidos &j) {
        j.DuplicaPedido();
        return 0;
    });
}
