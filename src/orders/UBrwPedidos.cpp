/*
 * Lists quotes or orders in a grid, with filter boxes above it and the order's actions on buttons
 * and a menu. The boxes write their choices into the module DM, and Atualiza re-reads the list
 * from there, restoring sort column, widths and current row. Executa sets the mode, InPedidos 0
 * for quotes and otherwise orders, before the base class takes over; FormShow then loads the
 * filter lists, agents and suppliers ahead of clients. Some filters are remembered between
 * sessions by FiltrosRegistro, called at construction and destruction. DM.CdPedidoAtual carries
 * the current order to Recoloca and to the windows opened from here.
 */
#include "orders/UBrwPedidos.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UBrwPedidosInterno.h"
#include "orders/UCadCancelamentoPedido.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/UDateEdt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QLineEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSettings>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The grid matches result columns to the Colunas table by position, so the first columns returned
// by fnConsultaPedidos must come in that table's order. The named parameters are supplied by
// DM.ParametrosPedidos.
const QString TBrwPedidos::SqlPedidos = QStringLiteral(
    "SELECT * FROM fnConsultaPedidos(:DtInicial, :DtFinal, :InFiltroData, :InStatus, :InModoSeguranca,"
    " :CdFornecedor, :CdRepresentante, :CdCliente, :CdObra, :CdRota, :CdStatus, :InPrioridade, :InDevolucao,"
    " :InChamada, :InSaldoDisponivel, :InSomenteReservados, :InTipoOrcamento, :InConfirmacao)");

using namespace BrwPedidosInterno;

namespace {
// Grid columns: name, title, width in characters (0 the default), format.
struct TColuna {
    const char *Campo, *Titulo;
    int Largura;
    // Display format; an empty one leaves the column without a format from this table.
    // AplicaColunas replaces it for quantities and for the net total with the installation's own.
    const char *Formato;
};
// Order matters: AplicaColunas indexes this table with the model's column number, and the
// constructor attaches the priority painter to index 3, DsPrioridade. Inserting an entry means
// changing the query's columns and checking that index as well.
const TColuna Colunas[] = {
    {"CdPedido", "Interno", 6, ""},
    {"NrProposta", "Proposta", 10, ""},
    {"NrPedido", "Pedido", 12, ""},
    {"DsPrioridade", "Prior?", 4, ""},
    {"CdFilial", "Filial", 0, ""},
    {"CdCliente", "Cód.Cliente", 5, ""},  // told apart from the name
    {"NrCodigoFabrica", "Cód.Fábrica", 0, ""},
    {"DsCliente", "Cliente", 40, ""},
    {"DsFornecedor", "Representada", 40, ""},
    {"DsRepresentante", "Vendedor", 25, ""},
    {"DsObra", "Obra", 25, ""},
    {"DsTipoOrcamento", "Tipo Orçam.", 0, ""},
    {"DsProjeto", "Projeto", 25, ""},
    {"DtProposta", "Dt.Proposta", 9, "dd/mm/yy"},  // told apart from the number
    {"DtFechamento", "Dt.Pedido", 9, "dd/mm/yy"},
    {"DtEntrega", "Entrega", 9, "dd/mm/yy"},
    {"DsProduto", "Produto(s)", 40, ""},
    {"QtProdutos", "Qtde.", 8, "#,##0.00"},
    {"VlUnitario", "Unitário", 0, "#,##0.00"},
    {"DsCondicao", "Condição", 25, ""},
    {"VlLiquidoCalc", "Total Líq.", 12, "#,##0.00"},
    {"DsStatus", "Status", 25, ""},
    {"QtFaltantes", "Faltantes", 10, "#,##0.00"},
    {"QtEmbarques", "Embarques", 6, ""},
    {"QtReservado", "Reservado", 9, "#,##0.00"},
    {"QtFaturado", "Faturado", 9, "#,##0.00"},
    {"QtCancelada", "Cancelada", 9, "#,##0.00"},
    {"QtConferida", "Conferido", 9, "#,##0.00"},
    {"NrPedidoFabrica", "Ref. Fábrica", 10, ""},
    {"NrOrdemCompra", "Ref. Cliente", 10, ""},
    {"NrNotaFiscal", "Nota Fiscal", 10, ""},
    {"DsPessoaContato", "Pessoa de Contato", 25, ""},
    {"DsEmail", "E-mail", 30, ""},
    {"DsTelefone", "Telefone", 0, ""},
    {"DsTransportadora", "Transportadora", 25, ""},
    {"DsBonificacao", "Tipo Pedido", 25, ""},
    {"PcFaturamento", "% Fat.", 8, "#,##0.00"},
};
// Every result column after the grid's is kept for the window only.
const int ColunasGrade = int(std::size(Colunas));

// Position plus one is the stored priority: Vermelha is 1, Roxa is 6. CorPrioridade, the menu and
// the filter box all count on this order.
const char *const Cores[] = {"Vermelha", "Azul", "Amarela", "Verde", "Laranja", "Roxa"};
// Lines of the client list read at a time: the drop-down and each search.
constexpr int LinhasListaClientes = 200;
} // namespace

// Both sides are lowered, so the search ignores case. The percent signs of the pattern travel in
// the bound value t, which leaves %1 as the one mark for arg to replace with the line limit.
const QString TBrwPedidos::SqlBuscaClientes =
    QStringLiteral("SELECT CdCliente, DsCliente FROM fnClientesPedidos(:f, :r) "
                   "WHERE lower(DsCliente) LIKE lower(:t) ORDER BY DsCliente, CdCliente LIMIT %1")
        .arg(LinhasListaClientes);

namespace {

// The priority's colour over the cell, after the grid's own drawing.
class TDesenhoPrioridade : public QStyledItemDelegate {
public:
    // Wraps the grid's existing delegate without owning it; the grid is this object's parent and
    // so deletes it.
    TDesenhoPrioridade(TDBGrid *grade, QAbstractItemDelegate *base)
        : QStyledItemDelegate(grade), m_grade(grade), m_base(base) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &i) const override
    {
        // The normal cell has to be drawn first, since the colour is filled over it and would
        // otherwise be painted away.
        m_base->paint(p, opcao, i);
        TModeloGrade *m = m_grade->Modelo();
        if (!m)
            return;
        // The colour comes from the numeric InPrioridade, not from the DsPrioridade text this
        // column shows. A missing value reads as 0, which has no colour, and the cell stays as the
        // grid drew it.
        const QColor cor = TBrwPedidos::CorPrioridade(m->Valor(i.row(), QStringLiteral("InPrioridade")).toInt());
        // One pixel is left free at the right and bottom edges.
        if (cor.isValid())
            p->fillRect(opcao.rect.adjusted(0, 0, -1, -1), cor);
    }

private:
    TDBGrid *m_grade;
    QAbstractItemDelegate *m_base;
};

QLabel *Rotulo(const QString &texto, QWidget *controle, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(controle);
    return l;
}
} // namespace

// Builds the controls and connects them, but reads no list: Executa and FormShow do that later.
// The filter boxes are connected to activated and clicked, which Qt emits for user actions and not
// for setCurrentIndex or setChecked, so filling a box from code does not re-read the list.
TBrwPedidos::TBrwPedidos(QWidget *dono, TDMPedidos &dm)
    : TBrwPadrao(dono, QStringLiteral("BrwPedidos")), DM(dm), vwPedidos(new TModeloGrade(this))
{
    setWindowTitle(QStringLiteral("Consulta de Propostas/Pedidos"));
    DBGrid1->setModel(vwPedidos);
    ColunaPadrao = QStringLiteral("CdPedido");
    ColunaOrdem = ColunaPadrao;
    // Status 2 is what the Cancelados filter asks for; those rows appear in red, and the invalid
    // colour leaves the others unchanged.
    DBGrid1->CorTexto = [this](int linha) {
        return vwPedidos->Valor(linha, QStringLiteral("InStatus")).toInt() == 2 ? QColor(Qt::red) : QColor();
    };
    DBGrid1->setItemDelegateForColumn(3, new TDesenhoPrioridade(DBGrid1, DBGrid1->itemDelegate()));

    btnIncluirSimples = AdicionaBotao(QStringLiteral("btnIncluirSimples"), QStringLiteral("Incluir Simples"),
                                      QStyle::SP_FileIcon, btnIncluir);
    btnProposta = AdicionaBotao(QStringLiteral("btnProposta"), QStringLiteral("Proposta"),
                                QStyle::SP_FileDialogContentsView);
    btnExcel = AdicionaBotao(QStringLiteral("btnExcel"), QStringLiteral("Excel"), QStyle::SP_DriveFDIcon);
    btnFecharProposta = AdicionaBotao(QStringLiteral("btnFecharProposta"), QStringLiteral("Fechar Proposta"),
                                      QStyle::SP_DialogApplyButton);
    btnEntregas = AdicionaBotao(QStringLiteral("btnEntregas"), QStringLiteral("Entregas"), QStyle::SP_ArrowRight);

    // ---- filters
    gbFiltros = new QGroupBox(QStringLiteral(" Filtros "), this);
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    // Boxes take their width from a minimum number of characters, so a long name in a list does
    // not stretch the filter panel.
    const auto combo = [this](const char *nome) {
        auto *c = new QComboBox(gbFiltros);
        c->setObjectName(QLatin1String(nome));
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        return c;
    };
    cbFornecedor = combo("cbFornecedor");
    cbVendedor = combo("cbVendedor");
    cbCliente = new TComboPreguicoso(gbFiltros);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCliente->setMinimumContentsLength(30);
    cbObra = combo("cbObra");
    cbPrioridade = combo("cbPrioridade");
    cbPrioridade->setMinimumContentsLength(10);
    cbPrioridade->addItems({QStringLiteral("[Todas]"), QStringLiteral("[Nenhuma]")});
    for (const char *c : Cores)
        cbPrioridade->addItem(QString::fromUtf8(c));
    cbStatus = combo("cbStatus");
    cbStatus->setMinimumContentsLength(10);
    cbStatus->addItems({QStringLiteral("Ativos"), QStringLiteral("Cancelados")});
    cbStatusPedido = combo("cbStatusPedido");
    dtInicial = new TDateEdt(gbFiltros);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new TDateEdt(gbFiltros);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    // The period starts as the whole current year; dates remembered from an earlier session
    // replace it in FiltrosRegistro further down.
    const int ano = QDate::currentDate().year();
    dtInicial->SetDate(QDate(ano, 1, 1));
    dtFinal->SetDate(QDate(ano, 12, 31));
    RadioFiltroData = new QGroupBox(gbFiltros);
    RadioFiltroData->setObjectName(QStringLiteral("RadioFiltroData"));
    rbData = new QRadioButton(QStringLiteral("Proposta"), RadioFiltroData);
    rbData->setObjectName(QStringLiteral("rbData"));
    rbEntrega = new QRadioButton(QStringLiteral("Entrega"), RadioFiltroData);
    rbEntrega->setObjectName(QStringLiteral("rbEntrega"));
    rbData->setChecked(true);
    auto *hr = new QHBoxLayout(RadioFiltroData);
    hr->setContentsMargins(4, 0, 4, 0);
    hr->addWidget(rbData);
    hr->addWidget(rbEntrega);

    lbFornecedor = Rotulo(RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor, cbFornecedor,
                          gbFiltros);
    lbFornecedor->setObjectName(QStringLiteral("RotuloFornecedor"));
    lbStatusPedido = Rotulo(QStringLiteral("Status Pedido"), cbStatusPedido, gbFiltros);
    auto *g = new QGridLayout(gbFiltros);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(3);
    g->addWidget(lbFornecedor, 0, 0);
    g->addWidget(cbFornecedor, 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Vendedor"), cbVendedor, gbFiltros), 0, 2);
    g->addWidget(cbVendedor, 0, 3);
    g->addWidget(Rotulo(QStringLiteral("Cliente"), cbCliente, gbFiltros), 0, 4);
    g->addWidget(cbCliente, 0, 5, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Obra"), cbObra, gbFiltros), 1, 0);
    g->addWidget(cbObra, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Período"), dtInicial, gbFiltros), 1, 2);
    auto *hp = new QHBoxLayout;
    hp->addWidget(dtInicial);
    hp->addWidget(new QLabel(QStringLiteral("a"), gbFiltros));
    hp->addWidget(dtFinal);
    g->addLayout(hp, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Data"), rbData, gbFiltros), 1, 4);
    g->addWidget(RadioFiltroData, 1, 5);
    g->addWidget(Rotulo(QStringLiteral("Prioridade"), cbPrioridade, gbFiltros), 2, 0);
    g->addWidget(cbPrioridade, 2, 1);
    g->addWidget(Rotulo(QStringLiteral("Situação"), cbStatus, gbFiltros), 2, 2);
    g->addWidget(cbStatus, 2, 3);
    g->addWidget(lbStatusPedido, 2, 4);
    g->addWidget(cbStatusPedido, 2, 5);
    g->setColumnStretch(6, 1);
    // Puts the filters above everything else; the cast relies on the base window having a vertical
    // box layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, gbFiltros);

    // Each pair starts with the widget that ended the one before. Qt builds the chain from the
    // pairs in the order given, so a new control must be inserted by splitting a pair, not by
    // adding one at the end.
    setTabOrder(cbFornecedor, cbVendedor);
    setTabOrder(cbVendedor, cbCliente);
    setTabOrder(cbCliente, cbObra);
    setTabOrder(cbObra, dtInicial);
    setTabOrder(dtInicial, dtFinal);
    setTabOrder(dtFinal, rbData);
    setTabOrder(rbData, cbPrioridade);
    setTabOrder(cbPrioridade, cbStatus);
    setTabOrder(cbStatus, cbStatusPedido);
    setTabOrder(cbStatusPedido, Edit1);
    setTabOrder(btnExcluir, btnIncluirSimples);
    setTabOrder(btnIncluirSimples, btnProposta);
    setTabOrder(btnProposta, btnExcel);
    setTabOrder(btnExcel, btnFecharProposta);
    setTabOrder(btnFecharProposta, btnEntregas);
    setTabOrder(btnEntregas, btnFechar);

    // ---- the grid's menu: the exports, then the order's actions
    PopupMenu1->addSeparator();
    CancelarPedido1 = PopupMenu1->addAction(QStringLiteral("Cancelar Pedido"));
    DuplicarPedido1 = PopupMenu1->addAction(QStringLiteral("Duplicar Pedido"));
    Prioridade1 = PopupMenu1->addMenu(QStringLiteral("Prioridade"));
    for (int i = 0; i < 6; ++i) {
        QAction *a = Prioridade1->addAction(QString::fromUtf8(Cores[i]));
        // The menu position counts from 0 and the stored priority from 1; 0 is kept for Limpar,
        // which removes the priority.
        connect(a, &QAction::triggered, this, [this, i] { PrioridadeClick(i + 1); });
        Prioridades << a;
    }
    Prioridade1->addSeparator();
    QAction *limpar = Prioridade1->addAction(QStringLiteral("Limpar"));
    connect(limpar, &QAction::triggered, this, [this] { PrioridadeClick(0); });
    Prioridades << limpar;
    connect(CancelarPedido1, &QAction::triggered, this, &TBrwPedidos::CancelarPedido1Click);
    connect(DuplicarPedido1, &QAction::triggered, this, &TBrwPedidos::DuplicarPedido1Click);

    // ---- actions and filters
    connect(btnIncluirSimples, &QToolButton::clicked, this, &TBrwPedidos::btnIncluirSimplesClick);
    connect(btnProposta, &QToolButton::clicked, this, &TBrwPedidos::btnPropostaClick);
    connect(btnFecharProposta, &QToolButton::clicked, this, &TBrwPedidos::btnFecharPropostaClick);
    connect(btnEntregas, &QToolButton::clicked, this, &TBrwPedidos::btnEntregasClick);
    connect(btnExcel, &QToolButton::clicked, this, &TBrwPedidos::btnExcelClick);
    // The toolbar's print button stands in for btnProposta and follows its enabled state, so a
    // print that is not installed cannot be started this way either.
    connect(tbImprimir, &QToolButton::clicked, this, [this] {
        if (btnProposta->isEnabled())
            btnPropostaClick();
    });
    // Connects a box to the filter field it sets. Supplier and agent also narrow the client list,
    // so CarregaClientes runs before Atualiza: it may reset a client that no longer fits, and the
    // query must see the corrected filter.
    const auto filtro = [this](QComboBox *c, int TDMPedidos::*campo, bool clientes) {
        connect(c, &QComboBox::activated, this, [this, c, campo, clientes](int i) {
            DM.*campo = CodigoItem(c, i);
            if (clientes)
                CarregaClientes();
            Tenta([this] { Atualiza(); });
        });
    };
    filtro(cbFornecedor, &TDMPedidos::CdFornecedorFiltro, true);
    filtro(cbVendedor, &TDMPedidos::CdRepresentanteFiltro, true);
    filtro(cbCliente, &TDMPedidos::CdClienteFiltro, false);
    filtro(cbObra, &TDMPedidos::CdObraFiltro, false);
    connect(cbStatusPedido, &QComboBox::activated, this, [this](int i) {
        DM.CdStatusFiltro = i == 0 ? -1 : (i == 1 ? 0 : CodigoItem(cbStatusPedido, i));
        Tenta([this] { Atualiza(); });
    });
    connect(cbPrioridade, &QComboBox::activated, this, [this](int i) {
        // Entry 0 means no filter and entry 1, [Nenhuma], becomes -1. The colours start at entry
        // 2, so Vermelha gives 1 and Roxa, at entry 7, gives 6.
        DM.InPrioridadeFiltro = i == 0 ? 0 : (i == 1 ? -1 : i - 1);
        Tenta([this] { Atualiza(); });
    });
    connect(cbStatus, &QComboBox::activated, this, [this](int i) {
        // Cancelados asks for status 2; Ativos asks for the status equal to the mode, the same
        // value FormShow starts with.
        DM.InStatusFiltro = i == 1 ? 2 : InPedidos;
        Tenta([this] { Atualiza(); });
    });
    for (QRadioButton *r : {rbData, rbEntrega})
        connect(r, &QRadioButton::clicked, this, [this] {
            DM.InFiltroData = rbEntrega->isChecked() ? 1 : 0;
            Tenta([this] { Atualiza(); });
        });
    // A client base of many thousands is searched as typed; the drop-down
    // holds the first names only.
    cbCliente->AoPrecisar = [this] {
        if (m_clientesLidos)
            return;
        // Marked before the query runs, so a repeated call does not read the list again;
        // CarregaClientes takes the mark back.
        m_clientesLidos = true;
        QList<std::pair<int, QString>> linhas;
        QSqlQuery q = ::Executa(QStringLiteral("SELECT CdCliente, DsCliente FROM fnClientesPedidos(:f, :r) "
                                               "ORDER BY DsCliente, CdCliente LIMIT %1").arg(LinhasListaClientes),
                              {{QStringLiteral("f"), DM.CdFornecedorFiltro}, {QStringLiteral("r"), DM.CdRepresentanteFiltro}});
        while (q.next())
            linhas.append({q.value(0).toInt(), q.value(1).toString()});
        // Preenche zeroes the filter it is given when the code is not in the list. Working on a
        // copy lets a client beyond the first 200 names be noticed below without losing the real
        // filter.
        int filtro = DM.CdClienteFiltro;
        // Has to be read before Preenche, which replaces the model and with it the text of the
        // current entry.
        const QString escolhida = cbCliente->itemText(cbCliente->currentIndex());
        Preenche(cbCliente, QStringLiteral("[Todos]"), linhas, filtro);
        // The chosen client stays chosen though beyond the first names.
        if (filtro == 0 && DM.CdClienteFiltro != 0) {
            auto *m = static_cast<QStringListModel *>(cbCliente->model());
            m->insertRows(1, 1);
            m->setData(m->index(1), escolhida);
            cbCliente->setCurrentIndex(1);
        }
    };
    cbCliente->AtivaBusca([this](const QString &texto) {
        QStringList linhas;
        QSqlQuery q = ::Executa(SqlBuscaClientes,
                                {{QStringLiteral("f"), DM.CdFornecedorFiltro},
                                 {QStringLiteral("r"), DM.CdRepresentanteFiltro},
                                 {QStringLiteral("t"), QLatin1Char('%') + EscapaCuringas(texto) + QLatin1Char('%')}});
        while (q.next())
            linhas << q.value(1).toString() + QStringLiteral(" [") + QString::number(q.value(0).toInt()) + QLatin1Char(']');
        return linhas;
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Two minutes, in milliseconds.
    Timer1->setInterval(120000);
    connect(Timer1, &QTimer::timeout, this, &TBrwPedidos::Timer1Timer);

    FiltrosRegistro(QStringLiteral("C"));
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), 0);
    Timer1->start();
}

TBrwPedidos::~TBrwPedidos()
{
    // Stopped before anything else, so that no refresh can start while the window goes away,
    // including while the message below is shown.
    Timer1->stop();
    try {
        VerificaRelatorioAberto();
    } catch (const EErro &e) {
        // A print still reads the module and the current order: neither the
        // filters are saved nor the module freed.
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        // Without the release, m_modulo would delete the module at the end of this destructor
        // while the print still uses it. As a child of qApp it lasts until the application object
        // is destroyed. A module the window did not receive through AssumeModulo needs nothing
        // here.
        if (m_modulo)
            m_modulo.release()->setParent(qApp);
        return;
    }
    // DM is still valid at this point even if the window owns it, because members are destroyed
    // after the destructor's body.
    FiltrosRegistro(QStringLiteral("S"));
}

// Makes the window owner of the module, to be freed with it. DM was already bound in the
// constructor, so the pointer handed over must be that same module; null means it belongs to
// someone else and outlives the window.
void TBrwPedidos::AssumeModulo(std::unique_ptr<TDMPedidos> modulo)
{
    m_modulo = std::move(modulo);
    CriouDataModule = m_modulo != nullptr;
}

bool TBrwPedidos::TimerAtivo() const { return Timer1->isActive(); }

// Zero and unknown codes give an invalid colour, which the painter takes as nothing to draw.
QColor TBrwPedidos::CorPrioridade(int InPrioridade)
{
    switch (InPrioridade) {
    case 1: return QColor(Qt::red);
    case 2: return QColor(0x75, 0x70, 0xFF);
    case 3: return QColor(Qt::yellow);
    case 4: return QColor(0x00, 0xFF, 0x00);  // lime
    case 5: return QColor(0xFF, 0xBB, 0x00);
    case 6: return QColor(Qt::magenta);       // fuchsia
    default: return QColor();
    }
}

// ---------------------------------------------------------------------------
// Opening and the filter lists

int TBrwPedidos::Executa(int InPedidos, bool InAlterar)
{
    // The parameter hides the member of the same name, hence the this. The member must be set
    // before the base Executa at the end, since FormShow and the list query read it.
    this->InPedidos = InPedidos;
    const TDMParametros *p = DMParametros;
    const bool entregas = p && p->InControleEntrega;
    // Without parameters both flags are false and btnEntregas stays hidden. When both hold, the
    // caption is that of the invoices.
    const bool faturas = p && p->InUtilizaPedidos == 3;
    btnExcel->setVisible(false);
    btnFecharProposta->setVisible(false);
    btnEntregas->setVisible(entregas || faturas);
    btnEntregas->setText(faturas ? QStringLiteral("&Faturas") : QStringLiteral("&Entregas"));
    if (InPedidos == 0) {
        setWindowTitle(QStringLiteral("Consulta de Orçamentos/Propostas"));
        btnProposta->setText(QStringLiteral("&Proposta"));
        btnFecharProposta->setVisible(true);
        CancelarPedido1->setText(QStringLiteral("Cancelar Proposta"));
        lbStatusPedido->setText(QStringLiteral("Status Proposta"));
    } else {
        setWindowTitle(QStringLiteral("Consulta de Pedidos Fechados"));
        btnProposta->setText(QStringLiteral("&Pedido"));
        btnExcel->setVisible(true);
        CancelarPedido1->setText(QStringLiteral("Cancelar Pedido"));
        lbStatusPedido->setText(QStringLiteral("Status Pedido"));
        if (p && p->InUtilizaNotaFiscal) {
            // In the orders list the button that closes a quote serves for invoicing instead, and
            // shows only where invoices are in use.
            btnFecharProposta->setVisible(true);
            btnFecharProposta->setText(QStringLiteral("Faturar"));
        }
    }
    // Entries whose window or print is not installed stay disabled.
    const bool imprime = InPedidos == 0 && Sigla() != QLatin1String("senvira") ? ImpressaoPedido::ExisteProposta()
                                                                                : ImpressaoPedido::ExistePedido();
    // Each pair is a button and whether it is locked. The mode tests matter because two buttons
    // have double roles: btnFecharProposta is checked for the closing window only in the quotes
    // list, and btnEntregas for the deliveries window only when deliveries are controlled.
    const std::pair<QToolButton *, bool> travas[] = {
        {btnProposta, !imprime},
        {btnExcel, !JanelasMenu::Existe(QStringLiteral("TRelPedidoExcel.ExportarExcel"))},
        {btnFecharProposta, InPedidos == 0 && !JanelasMenu::Existe(QStringLiteral("TCadPedidos.FechaProposta"))},
        {btnEntregas, entregas && !JanelasMenu::Existe(QStringLiteral("TCadEntregasPedido.Executa"))},
    };
    for (const auto &[botao, travado] : travas) {
        DefineTag(botao, travado ? 1 : 0);
        botao->setEnabled(!travado);
    }
    return TBrwPadrao::Executa(InAlterar, false);
}

// The order of loading counts: suppliers and agents may reset or force their filters, and
// CarregaClientes queries with both.
void TBrwPedidos::FormShow()
{
    TBrwPadrao::FormShow();
    DefineTag(btnIncluirSimples, Tag(btnIncluir));
    btnIncluirSimples->setEnabled(btnIncluir->isEnabled());
    CarregaFornecedores();
    CarregaVendedores();
    CarregaClientes();
    CarregaObras();
    CarregaStatusPedido();
    rbData->setText(InPedidos == 0 ? QStringLiteral("Proposta") : QStringLiteral("Pedido"));
    // The status filter is not remembered; each opening begins with the active ones of the current
    // mode, in step with entry 0 of the box.
    DM.InStatusFiltro = InPedidos;
    cbStatus->setCurrentIndex(0);
}

// Takes the code back out of an entry's text. The last pair of brackets is used, so a name with
// brackets of its own does no harm: "Silva [Norte] [42]" gives 42. The first entry, no selection
// and a text without a code all give 0, which means no filter.
int TBrwPedidos::CodigoItem(const QComboBox *combo, int indice)
{
    if (indice <= 0)
        return 0;
    const QString item = combo->itemText(indice);
    const int a = int(item.lastIndexOf(QLatin1Char('['))), f = int(item.lastIndexOf(QLatin1Char(']')));
    if (a < 0 || f < a)
        return 0;
    return item.mid(a + 1, f - a - 1).toInt();
}

// Fills a box and selects the entry whose code equals filtro. That argument is changed: if the
// code is not in the list it becomes 0, so box and query agree on showing everything. With codes 7
// and 12 and filter 12, the list already holds two entries when 12 is reached, which makes its
// index 2.
void TBrwPedidos::Preenche(QComboBox *combo, const QString &vazio, const QList<std::pair<int, QString>> &linhas,
                           int &filtro)
{
    QStringList itens{vazio};
    int escolhido = 0;
    itens.reserve(linhas.size() + 1);
    for (const auto &[codigo, nome] : linhas) {
        if (codigo == filtro)
            escolhido = int(itens.size());
        itens << nome + QStringLiteral(" [") + QString::number(codigo) + QLatin1Char(']');
    }
    // One model at once: a long list fills without an item per insertion.
    combo->setModel(new QStringListModel(itens, combo));
    combo->setCurrentIndex(escolhido);
    if (escolhido == 0)
        filtro = 0;
}

namespace {
// Reads code and name pairs from one of the parameter module's queries. It is closed first so that
// the rows are fetched anew. A null query, or one that does not open, gives an empty list, and
// Preenche then resets the filter.
QList<std::pair<int, QString>> Linhas(TQuery *q, const char *codigo, const char *nome, bool soAtivos = false)
{
    QList<std::pair<int, QString>> r;
    if (!q)
        return r;
    q->Close();
    if (AbreQuery(*q)) {
        for (q->First(); !q->Eof(); q->Next())
            if (!soAtivos || q->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1)
                r.append({q->FieldByName(QLatin1String(codigo)).AsInteger(), q->FieldByName(QLatin1String(nome)).AsString()});
        q->Close();
    }
    return r;
}
} // namespace

void TBrwPedidos::CarregaFornecedores()
{
    lbFornecedor->setText(RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor);
    Preenche(cbFornecedor, QStringLiteral("[Todas]"),
             Linhas(DMParametros ? DMParametros->qFornecedoresPedido : nullptr, "CdFornecedor", "DsFantasia"),
             DM.CdFornecedorFiltro);
}

void TBrwPedidos::CarregaVendedores()
{
    // A login tied to an agent sees that agent's orders alone; 0 or less means it is not tied.
    const int vinculado = Login ? Login->CdRepresentante : 0;
    auto linhas = Linhas(DMParametros ? DMParametros->qRepresentantes : nullptr, "CdRepresentante", "DsFantasia", true);
    if (vinculado <= 0) {
        Preenche(cbVendedor, QStringLiteral("[Todos]"), linhas, DM.CdRepresentanteFiltro);
        cbVendedor->setEnabled(true);
        return;
    }
    // The login's own agent, whether or not the list holds it (an inactive
    // one does not), and no other.
    DM.CdRepresentanteFiltro = vinculado;
    const bool listado = std::any_of(linhas.begin(), linhas.end(), [&](const auto &l) { return l.first == vinculado; });
    if (!listado && DMParametros)
        linhas.append({vinculado, DMParametros->NomeRepresentante(vinculado)});
    // Again a copy: without DMParametros the agent may be missing from the list, and Preenche
    // would then clear the filter that restricts this login.
    int filtro = vinculado;
    Preenche(cbVendedor, QStringLiteral("[Todos]"), linhas, filtro);
    cbVendedor->setEnabled(false);
}

void TBrwPedidos::CarregaClientes()
{
    // Only the chosen client is checked now; the whole list is read when the
    // user reaches it.
    m_clientesLidos = false;
    // Stays empty when no client is chosen or when supplier and agent no longer allow the chosen
    // one; in the second case Preenche clears the filter.
    QList<std::pair<int, QString>> linhas;
    if (DM.CdClienteFiltro != 0) {
        QSqlQuery q = ::Executa(QStringLiteral("SELECT CdCliente, DsCliente FROM fnClientesPedidos(:f, :r) WHERE CdCliente = :c"),
                              {{QStringLiteral("f"), DM.CdFornecedorFiltro},
                               {QStringLiteral("r"), DM.CdRepresentanteFiltro},
                               {QStringLiteral("c"), DM.CdClienteFiltro}});
        if (q.next())
            linhas.append({q.value(0).toInt(), q.value(1).toString()});
    }
    Preenche(cbCliente, QStringLiteral("[Todos]"), linhas, DM.CdClienteFiltro);
    // If the user is already in the box, the list is needed now, since the mark was just taken
    // back.
    if (cbCliente->hasFocus())
        cbCliente->AoPrecisar();
}

void TBrwPedidos::CarregaObras()
{
    Preenche(cbObra, QStringLiteral("[Todas]"), Linhas(DMParametros ? DMParametros->qObras : nullptr, "CdObra", "DsObra"),
             DM.CdObraFiltro);
}

void TBrwPedidos::CarregaStatusPedido()
{
    QStringList itens{QStringLiteral("[Sem Status]"), QStringLiteral("[Todos]")};
    for (const auto &[codigo, nome] :
         Linhas(DMParametros ? DMParametros->qStatusPedido : nullptr, "CdStatus", "DsStatus"))
        itens << nome + QStringLiteral(" [") + QString::number(codigo) + QLatin1Char(']');
    cbStatusPedido->setModel(new QStringListModel(itens, cbStatusPedido));
    cbStatusPedido->setCurrentIndex(1);
    DM.CdStatusFiltro = 0;
}

// ---------------------------------------------------------------------------
// Remembered filters

void TBrwPedidos::FiltrosRegistro(const QString &Modo)
{
    QSettings s;
    // The program's own key exists once the login has written to it.
    if (s.allKeys().isEmpty())
        return;
    const QString base = QStringLiteral("BrwPedidos.");
    // One table serves loading and saving, so both use the same keys. Priority and the two status
    // filters are absent and start afresh each time.
    const std::pair<const char *, int TDMPedidos::*> inteiros[] = {
        {"CdFornecedor", &TDMPedidos::CdFornecedorFiltro},
        {"CdRepresentante", &TDMPedidos::CdRepresentanteFiltro},
        {"CdCliente", &TDMPedidos::CdClienteFiltro},
        {"CdObra", &TDMPedidos::CdObraFiltro},
        {"FiltroData", &TDMPedidos::InFiltroData},
    };
    const bool vinculado = Login && Login->CdRepresentante > 0;
    if (Modo == QLatin1String("C")) {
        for (const auto &[nome, campo] : inteiros) {
            const QString chave = base + QLatin1String(nome);
            // A login tied to an agent ignores the remembered one. A key that is missing, or below
            // a value that is no number, leaves the field as it was.
            if ((vinculado && campo == &TDMPedidos::CdRepresentanteFiltro) || !s.contains(chave))
                continue;
            bool ok = false;
            const int v = s.value(chave).toInt(&ok);
            if (ok)
                DM.*campo = v;
        }
        const std::pair<const char *, TDateEdt *> datas[] = {{"DtInicial", dtInicial}, {"DtFinal", dtFinal}};
        for (const auto &[nome, caixa] : datas) {
            const QDate d = QDate::fromString(s.value(base + QLatin1String(nome)).toString(), Qt::ISODate);
            // A missing or unreadable date leaves the box with the default set in the constructor.
            if (d.isValid())
                caixa->SetDate(d);
        }
        (DM.InFiltroData == 1 ? rbEntrega : rbData)->setChecked(true);
    } else if (Modo == QLatin1String("S")) {
        for (const auto &[nome, campo] : inteiros)
            s.setValue(base + QLatin1String(nome), DM.*campo);
        s.setValue(base + QStringLiteral("DtInicial"), dtInicial->GetDate().toString(Qt::ISODate));
        s.setValue(base + QStringLiteral("DtFinal"), dtFinal->GetDate().toString(Qt::ISODate));
        s.sync();
    }
}

// ---------------------------------------------------------------------------
// The list

void TBrwPedidos::AbreConsulta()
{
    const QDate ini = dtInicial->GetDate(), fim = dtFinal->GetDate();
    // A list that will show its last order reads only that page.
    vwPedidos->AbreNoFim = DM.CdPedidoAtual <= 0 && VaiAoFim();
    // An invalid date in a box goes to the query as a null date and time, and a valid one as
    // midnight of that day.
    AbreGrade(*vwPedidos, SqlPedidos, {QStringLiteral("CdPedido")},
              DM.ParametrosPedidos(ini.isValid() ? QDateTime(ini, QTime(0, 0)) : QDateTime(),
                                   fim.isValid() ? QDateTime(fim, QTime(0, 0)) : QDateTime(), InPedidos));
}

// Re-reads the list without losing the user's place. The steps depend on one another: widths are
// noted before the model changes, AplicaColunas sets the defaults, the noted widths go over them,
// and Recoloca then picks the row. On the first call there are no columns yet, so the defaults
// stand.
void TBrwPedidos::Atualiza()
{
    if (ColunaOrdem.isEmpty())
        ColunaOrdem = ColunaPadrao;
    // The widths the user gave the columns survive the re-reading.
    QHash<QString, int> larguras;
    for (int c = 0; c < vwPedidos->columnCount(); ++c)
        larguras.insert(vwPedidos->NomeCampo(c).toLower(), DBGrid1->columnWidth(c));
    AbreConsulta();
    OrdenaGrade(DBGrid1, ColunaOrdem, false);
    AtualizaContador();
    AplicaColunas();
    for (int c = 0; c < vwPedidos->columnCount(); ++c)
        if (const int l = larguras.value(vwPedidos->NomeCampo(c).toLower()); l > 0)
            DBGrid1->setColumnWidth(c, l);
    Recoloca();
    OrdenaGrade(DBGrid1, ColunaOrdem, true);
}

void TBrwPedidos::AplicaColunas()
{
    const TDMParametros *p = DMParametros;
    // Names are compared in lower case. The two dates and two numbers are all hidden first and
    // then shown by mode, which overrides what the module says about them; a number appears only
    // when InNumeracaoPropPed is 1.
    QSet<QString> ocultas = DM.ColunasOcultasPedidos();
    for (const char *c : {"DtProposta", "DtFechamento", "NrProposta", "NrPedido"})
        ocultas.insert(QString::fromLatin1(c).toLower());
    const bool numeracao = p && p->InNumeracaoPropPed == 1;
    if (InPedidos == 0) {
        ocultas.remove(QStringLiteral("dtproposta"));
        if (numeracao)
            ocultas.remove(QStringLiteral("nrproposta"));
    } else {
        ocultas.remove(QStringLiteral("dtfechamento"));
        if (numeracao)
            ocultas.remove(QStringLiteral("nrpedido"));
    }
    ocultas.insert(QStringLiteral("qtconferida"));
    const int caractere = DBGrid1->fontMetrics().averageCharWidth();
    for (int c = 0; c < vwPedidos->columnCount(); ++c) {
        const QString campo = vwPedidos->NomeCampo(c);
        // Columns past the table's end are hidden, and the next test keeps them from indexing
        // beyond it.
        DBGrid1->setColumnHidden(c, c >= ColunasGrade || ocultas.contains(campo.toLower()));
        if (c >= ColunasGrade)
            continue;
        const TColuna &col = Colunas[c];
        vwPedidos->DefineTitulo(campo, QString::fromUtf8(col.Titulo));
        QString formato = QString::fromLatin1(col.Formato);
        // The prefix test catches each quantity field, including QtEmbarques, which has no format
        // in the table.
        if (p && campo.startsWith(QLatin1String("Qt"), Qt::CaseInsensitive))
            formato = p->FormatoQuantidade;
        else if (p && campo.compare(QLatin1String("VlLiquidoCalc"), Qt::CaseInsensitive) == 0)
            formato = p->FormatoValor;
        if (!formato.isEmpty())
            vwPedidos->DefineFormato(campo, formato);
        // The firm's name is narrower for one installation.
        const int largura = campo.compare(QLatin1String("DsFornecedor"), Qt::CaseInsensitive) == 0 && p &&
                                    p->DsSigla == QLatin1String("ursaleno")
                                ? 20
                                : col.Largura;
        // Two characters are added as margin: with an average of 7 pixels, a width of 6 gives 56.
        // A width of 0 leaves the grid's own.
        if (largura > 0)
            DBGrid1->setColumnWidth(c, (largura + 2) * caractere);
    }
}

// Goes back to the current order if there is one; otherwise to the last row when sorted by order
// number, or to the first. An order no longer in the list also leads to the first row, because a
// negative position is raised to 0.
void TBrwPedidos::Recoloca()
{
    if (vwPedidos->rowCount() == 0)
        return;
    int linha = 0;
    if (DM.CdPedidoAtual > 0) {
        linha = std::max(0, vwPedidos->LocalizaChave({DM.CdPedidoAtual}));
    } else if (VaiAoFim()) {
        linha = std::max(0, vwPedidos->UltimaLinha());
    }
    DBGrid1->VaiParaLinha(linha);
}

// Shared by AbreConsulta and Recoloca, so that the page read first is the one holding the row to
// be selected.
bool TBrwPedidos::VaiAoFim() const
{
    return ColunaOrdem.compare(QLatin1String("CdPedido"), Qt::CaseInsensitive) == 0 ||
           ColunaOrdem.compare(QLatin1String("NrPedido"), Qt::CaseInsensitive) == 0;
}

// Gives 0 when no row is current, which the callers' CdPedidoAtual takes as no order.
int TBrwPedidos::ChavePedido() const
{
    const QVariant chave = ChaveLinhaAtual();
    return chave.isNull() ? 0 : chave.toInt();
}

int TBrwPedidos::StatusLinha() const
{
    const int linha = DBGrid1->LinhaAtual();
    // Minus one means no current row, to be told apart from status 0.
    return linha < 0 ? -1 : vwPedidos->Valor(linha, QStringLiteral("InStatus")).toInt();
}

// Drops the shortcut mark: "&Proposta" becomes "Proposta".
QString TBrwPedidos::Legenda() const { return btnProposta->text().remove(QLatin1Char('&')); }

// Turns an EErro into a message. Slots use it because Qt does not support exceptions leaving a
// handler through its event loop; other exception types still pass.
void TBrwPedidos::Tenta(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TBrwPedidos::AbreJanela(const QString &nome, int CdPedido)
{
    // Set before opening, so the window finds its order in the module as well as in the argument.
    DM.CdPedidoAtual = CdPedido;
    JanelasMenu::Abre(nome, this, {CdPedido});
}

void TBrwPedidos::Timer1Timer()
{
    // The row the user is on becomes the current order first; otherwise Recoloca would move back
    // to the order last worked on.
    DM.CdPedidoAtual = ChavePedido();
    Tenta([this] { Atualiza(); });
}

bool TBrwPedidos::eventFilter(QObject *objeto, QEvent *evento)
{
    // A period box refreshes the list when it is left with another date
    // than the one it had when it got the focus.
    for (int i = 0; i < 2; ++i) {
        TDateEdt *caixa = i == 0 ? dtInicial : dtFinal;
        if (objeto != caixa)
            continue;
        if (evento->type() == QEvent::FocusIn) {
            m_dataFoco[i] = caixa->GetDate();
        } else if (evento->type() == QEvent::FocusOut) {
            const auto r = static_cast<QFocusEvent *>(evento)->reason();
            // Opening a popup or switching to another window also takes the focus, but does not
            // count as leaving the box.
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && caixa->GetDate() != m_dataFoco[i]) {
                // Stored before the refresh, so another loss of focus with the same date does not
                // read the list again.
                m_dataFoco[i] = caixa->GetDate();
                Tenta([this] { Atualiza(); });
            }
        }
    }
    return TBrwPadrao::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

void RegistraBrwPedidos()
{
    // The first argument is the mode, 0 when absent; the second is InAlterar, true when absent.
    JanelasMenu::Registra(QStringLiteral("TBrwPedidos"), [](QWidget *dono, const QVariantList &a) {
        std::unique_ptr<TDMPedidos> proprio;
        // An existing module is shared, and AssumeModulo then receives null. Otherwise one is
        // created, and the next line counts on its constructor having set DMPedidos. Ownership
        // passes to the window only once that is built, so the module is freed even if building it
        // fails.
        if (!DMPedidos)
            proprio = std::make_unique<TDMPedidos>();
        TBrwPedidos janela(dono, *DMPedidos);
        janela.AssumeModulo(std::move(proprio));
        return janela.Executa(a.value(0).toInt(), a.value(1, true).toBool());
    });
    RegistraCancelamentoPedido();
}
