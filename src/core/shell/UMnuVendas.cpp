/*
 * Builds the main window and opens the other windows by name through the JanelasMenu table.
 * CriaMenu and CriaBarraFerramentas store a TItemMapa for each action in m_mapa, which AtivaItem
 * reads when the action is triggered. The first show schedules FormShow, which computes the menu
 * and then runs the backup reminder, the alerts and the client inactivation. Visibility comes from
 * ConfiguraMenu, by module switches and user rights, while the enabled state comes from
 * HabilitaItens, by what is registered. Login and DMParametros are globals that may be null, and
 * the code tests them before use.
 */
#include "shell/UMnuVendas.h"

#include "shell/UBarraMenus.h"
#include "shell/UJanelasMenu.h"
#include "shell/TituloSistema.h"
#include "shell/USobre.h"
#include "dialogs/ULiberaRelatorio.h"
#include "params/UDamParametros.h"
#include "data/ModeloGrade.h"
#include "session/ULoginSQL.h"
#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set as the constructor's last step and cleared by the destructor, but only if it still points at
// the window being destroyed.
TMnuVendas *MnuVendas = nullptr;

const QString TMnuVendas::Titulo = TituloSistema();

namespace {
Q_LOGGING_CATEGORY(lcMenu, "korvane.menu")

QString SemAtalho(QString texto) { return texto.remove(QLatin1Char('&')); }

// Levels 2 and 3 count as read-only; without a login the answer is false. ConfiguraMenu uses it to
// hide the master tables, the operational menu, the administration menu and the toolbar, whatever
// the rights say.
bool NivelSomenteLeitura()
{
    return Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
}
} // namespace

// ---------------------------------------------------------------------------

bool TDelegadoAlertas::Atrasado(const QModelIndex &indice)
{
    // Only the days-overdue column; an alert of a user has no days.
    QVariant dias;
    // Either of two model types may feed the grid. For any other model dias stays null and the
    // cell is not overdue.
    if (const auto *grade = qobject_cast<const TModeloGrade *>(indice.model())) {
        if (grade->NomeCampo(indice.column()).compare(QLatin1String("QtDias"), Qt::CaseInsensitive) != 0)
            return false;
        // The index hands out a const model, but Valor is called on a non-const one.
        dias = const_cast<TModeloGrade *>(grade)->Valor(indice.row(), indice.column());
    } else if (const auto *modelo = qobject_cast<const TModeloAlertas *>(indice.model())) {
        if (modelo->Campo(indice.column()).compare(QLatin1String("QtDias"), Qt::CaseInsensitive) != 0)
            return false;
        dias = modelo->data(indice, Qt::EditRole);
    }
    // Three days gives true; zero, a negative number or null gives false.
    return !dias.isNull() && dias.toInt() > 0;
}

void TDelegadoAlertas::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    // The base class must run first, since it fills the option from the model's own data and would
    // overwrite the colours set below.
    QStyledItemDelegate::initStyleOption(opcao, indice);
    if (!Atrasado(indice))
        return;
    opcao->backgroundBrush = QBrush(Qt::red);
    opcao->palette.setColor(QPalette::Text, Qt::white);
    opcao->palette.setColor(QPalette::HighlightedText, Qt::white);
    // The highlight is red as well, so selecting the row does not hide the overdue mark.
    opcao->palette.setColor(QPalette::Highlight, Qt::red);
}

// Decides whether a top-level menu is worth showing: one usable entry is enough, and a menu
// holding nothing but separators gives false. A submenu counts by its own action, without a look
// at its contents, so callers must settle the visibility of submenus before asking about the
// parent.
bool ItensMenuAtivos(const QMenu *Item)
{
    if (!Item)
        return false;
    for (const QAction *a : Item->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && a->text() != QLatin1String("-"))
            return true;
    return false;
}

// ---------------------------------------------------------------------------

TMnuVendas::TMnuVendas(QWidget *dono, TAtualizacaoAlertas::Relogio relogio) : QMainWindow(dono)
{
    setObjectName(QStringLiteral("MnuVendas"));
    setWindowTitle(Titulo);
    resize(793, 450);
    // The size has to be set before this, because it feeds the position. On an available area of
    // 1920 by 1040 at the origin the centre is (959, 519), and taking off (396, 225) puts the
    // corner at (563, 294). Without a screen the default position stands.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // The core's own window of the menu.
    if (!JanelasMenu::Existe(QStringLiteral("TSobre")))
        JanelasMenu::Registra(QStringLiteral("TSobre"), [](QWidget *dono, const QVariantList &) {
            // The dialog lives on the stack, so it is gone by the time the opener returns its
            // result.
            TSobre sobre(dono);
            return AbreModal(sobre);
        });
    // Must exist before CriaMenu runs, because NovoSubmenu adds the top-level menus to it.
    MainMenu1 = new TBarraMenus(this);
    // The bar is a plain widget holding several rows, not a QMenuBar, so it goes in as the menu
    // widget.
    setMenuWidget(MainMenu1);
    CriaMenu();

    auto *centro = new QWidget(this);
    auto *layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QLabel(QStringLiteral("     Utilize o Menu acima ou os Botões de Acesso Rápido abaixo"), centro);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(25);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    layout->addWidget(Panel1);

    // Creates ToolBar1, which the next line places in the central layout, below the hint panel,
    // and not in the window's toolbar area.
    CriaBarraFerramentas();
    layout->addWidget(ToolBar1);

    Image1 = new QLabel(centro);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(1, 1);
    // With the policy ignored and a minimum of one pixel, a large logo cannot force the window to
    // grow; the image gets whatever space the other widgets leave.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(Image1, 1);

    LabelAlertas = new QLabel(QStringLiteral("Alertas"), centro);
    LabelAlertas->setObjectName(QStringLiteral("LabelAlertas"));
    layout->addWidget(LabelAlertas);
    DBGridAlertas = new QTableView(centro);
    DBGridAlertas->setObjectName(QStringLiteral("DBGridAlertas"));
    DBGridAlertas->setFixedHeight(121);
    DBGridAlertas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridAlertas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridAlertas->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridAlertas->verticalHeader()->hide();
    DBGridAlertas->horizontalHeader()->setStretchLastSection(true);
    DBGridAlertas->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The model is not attached to the view here: FormShow or the timer does that once alerts are
    // switched on, and AtualizaAlertas tests for it.
    m_gradeAlertas = std::make_unique<TModeloGrade>();
    m_gradeAlertas->TamanhoPagina = 100;
    m_delegado = std::make_unique<TDelegadoAlertas>();
    // A view does not take ownership of its delegate, so the window keeps it in m_delegado and the
    // destructor detaches it.
    DBGridAlertas->setItemDelegate(m_delegado.get());
    layout->addWidget(DBGridAlertas);
    // Hidden until AtualizaAlertas finds rows to show.
    LabelAlertas->hide();
    DBGridAlertas->hide();
    setCentralWidget(centro);

    const int larguras[3] = {300, 200, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPainel[i] = new QLabel(this);
        StatusPainel[i]->setObjectName(QStringLiteral("StatusPainel%1").arg(i));
        StatusPainel[i]->setMinimumWidth(larguras[i]);
        // The last panel takes the spare width, since it receives the free-length messages of the
        // alerts and of DMParametros.
        statusBar()->addWidget(StatusPainel[i], i == 2 ? 1 : 0);
    }

    // A refresh error goes to the status line once, not into a box at every
    // tick.
    m_alertas = std::make_unique<TAtualizacaoAlertas>(
        [this] {
            // The global is tested at each refresh instead of being captured once, so a refresh
            // without DMParametros does nothing.
            if (DMParametros)
                DMParametros->AbreAlertas(*m_gradeAlertas);
        },
        [this](const QString &texto) { StatusPainel[2]->setText(texto); }, std::move(relogio));
    if (DMParametros)
        DMParametros->OnMensagemStatus = [this](const QString &texto) { StatusPainel[2]->setText(texto); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMnuVendas::Timer1Timer);
    // The timer runs from construction on, so ticks may come before FormShow; Timer1Timer leaves
    // the alerts alone until FormShow has started.
    Timer1->start();

    MnuVendas = this;
}

TMnuVendas::~TMnuVendas()
{
    // DMParametros may outlive the window, and its callback would then write to a deleted panel.
    if (DMParametros)
        DMParametros->OnMensagemStatus = nullptr;
    // The members m_gradeAlertas and m_delegado are destroyed before the base class deletes its
    // child widgets. Detaching both first keeps the grid from holding pointers to freed objects in
    // between.
    DBGridAlertas->setModel(nullptr);
    DBGridAlertas->setItemDelegate(nullptr);
    // If another window has taken over the global since, its pointer is left as it is.
    if (MnuVendas == this)
        MnuVendas = nullptr;
}

// ---------------------------------------------------------------------------
// The menu map

QAction *TMnuVendas::NovoItem(QMenu *menu, const QString &titulo, const TItemMapa &mapa)
{
    QAction *a = menu->addAction(titulo);
    // The path is the key by which the rest of the code finds an item: "&Sair" under
    // "Administração" becomes "Administração/Sair". A title may hold a slash itself, as
    // "Obras/Projetos" does, so a path is compared whole and not split. Changing a title changes
    // the key, and the literals in FormShow and ConfiguraMenu must change with it.
    const QString caminho = menu->property("caminho").toString() + QLatin1Char('/') + SemAtalho(titulo);
    a->setProperty("caminho", caminho);
    // Toolbar popup items enter this map too, so AtivaItem and HabilitaItens treat them like the
    // menu's items.
    m_mapa.insert(a, mapa);
    // Popup items stay out of the path index: Item() and Caminhos() answer for the main menu
    // alone.
    if (!menu->property("popup").toBool()) {
        m_caminhos.insert(caminho, a);
        m_ordem << caminho;
    }
    if (mapa.Tipo == TTipoItem::Desabilitado)
        a->setEnabled(false);
    // The window is the connection's context object, so the lambda, which uses it, is disconnected
    // when the window is destroyed.
    connect(a, &QAction::triggered, this, [this, a] { AtivaItem(a); });
    return a;
}

// A null menu makes a top-level entry of the bar. The path is stored on the new menu before any
// item is added, because NovoItem builds each item's path from it. The index holds the submenu's
// own action, so hiding "Tabelas Básicas/Clientes" hides everything under it.
QMenu *TMnuVendas::NovoSubmenu(QMenu *menu, const QString &titulo)
{
    QMenu *sub = menu ? menu->addMenu(titulo) : MainMenu1->addMenu(titulo);
    const QString caminho = (menu ? menu->property("caminho").toString() + QLatin1Char('/') : QString())
        + SemAtalho(titulo);
    sub->setProperty("caminho", caminho);
    m_caminhos.insert(caminho, sub->menuAction());
    m_ordem << caminho;
    return sub;
}

void TMnuVendas::CriaMenu()
{
    using T = TTipoItem;
    auto janela = [](const QString &nome, QVariantList args = {}) {
        TItemMapa m;
        m.Janela = nome;
        m.Argumentos = std::move(args);
        return m;
    };
    // Same entry as janela makes, but with Portao set: AtivaItem then asks LiberaRelatorio before
    // opening the window, and a refusal opens nothing.
    auto portao = [&janela](const QString &nome, QVariantList args = {}) {
        TItemMapa m = janela(nome, std::move(args));
        m.Portao = true;
        return m;
    };
    auto tipo = [](T t) {
        TItemMapa m;
        m.Tipo = t;
        return m;
    };

    // Administração
    mnuAdministracao = NovoSubmenu(nullptr, QStringLiteral("&Administração"));
    QMenu *m = mnuAdministracao;
    NovoItem(m, QStringLiteral("&Upgrade da Base de Dados"), janela(QStringLiteral("TAjustaTabelas")));
    // Opens like any window, but its type makes AtivaItem refresh the look and the menus
    // afterwards, so that changed settings show without a restart.
    TItemMapa personalizacao = janela(QStringLiteral("TCadConfiguracoes"));
    personalizacao.Tipo = T::Personalizacao;
    NovoItem(m, QStringLiteral("&Personalização do Sistema"), personalizacao);
    m->addSeparator();
    NovoItem(m, QStringLiteral("Alterar Senha de Usuário"), janela(QStringLiteral("TCadAlteraSenha")));
    NovoItem(m, QStringLiteral("Auditoria"), janela(QStringLiteral("TConAuditoria")));
    NovoItem(m, QStringLiteral("Backup"), janela(QStringLiteral("TCadBackup")));
    NovoItem(m, QStringLiteral("&Gerenciador de Usuários/Senhas"), janela(QStringLiteral("TBrwUsuarios")));
    NovoItem(m, QStringLiteral("Importação de Clientes"), janela(QStringLiteral("TSelImportacaoClientes")));
    NovoItem(m, QStringLiteral("Importação de Produtos"), janela(QStringLiteral("TSelImportacaoProdutos")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("&Sair"), tipo(T::Sair));

    // Tabelas Básicas
    mnuTabelasBasicas = NovoSubmenu(nullptr, QStringLiteral("&Tabelas Básicas"));
    m = mnuTabelasBasicas;
    QMenu *s = NovoSubmenu(m, QStringLiteral("Clientes"));
    // One window serves both this entry and the next; the first argument, 0 or 1, tells them
    // apart. The toolbar's "Clientes" button passes the same list, and the two should stay alike.
    NovoItem(s, QStringLiteral("Clientes"), janela(QStringLiteral("TBrwClientes"), {0, true, false}));
    NovoItem(s, QStringLiteral("Contatos/Prospects"), janela(QStringLiteral("TBrwClientes"), {1, true, false}));
    s->addSeparator();
    NovoItem(s, QStringLiteral("Grupos de Empresa"), janela(QStringLiteral("TBrwGrupoEmpresa")));
    NovoItem(s, QStringLiteral("Ramos de Atividade"), janela(QStringLiteral("TBrwAtividades")));
    NovoItem(s, QStringLiteral("Tipos de Cliente"), janela(QStringLiteral("TBrwGrupoClientes")));
    s = NovoSubmenu(m, QStringLiteral("Produtos"));
    NovoItem(s, QStringLiteral("Produtos"), janela(QStringLiteral("TBrwProdutos")));
    s->addSeparator();
    NovoItem(s, QStringLiteral("Cartelas de Cor"), janela(QStringLiteral("TBrwCartelas")));
    NovoItem(s, QStringLiteral("Grades de Tamanho"), janela(QStringLiteral("TBrwGrades")));
    NovoItem(s, QStringLiteral("Grupos de Produto"), janela(QStringLiteral("TBrwGrupoProdutos"), {false, 0, 0}));
    NovoItem(s, QStringLiteral("Unidades de Medida"), janela(QStringLiteral("TBrwUnidadesMedida")));
    s->addSeparator();
    NovoItem(s, QStringLiteral("Reajuste de Preços"), janela(QStringLiteral("TConReajustePrecos")));
    NovoItem(m, QStringLiteral("Obras/Projetos"), janela(QStringLiteral("TBrwObras")));
    NovoItem(m, QStringLiteral("Representadas"), janela(QStringLiteral("TBrwFornecedores"), {0, true, false}));
    NovoItem(m, QStringLiteral("Vendedores"), janela(QStringLiteral("TBrwRepresentantes")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Bancos/Contas"), janela(QStringLiteral("TBrwBancosContas")));
    NovoItem(m, QStringLiteral("Cartórios"), janela(QStringLiteral("TBrwCartorios")));
    NovoItem(m, QStringLiteral("Categorias"), janela(QStringLiteral("TBrwCategorias")));
    NovoItem(m, QStringLiteral("Cidades"), janela(QStringLiteral("TBrwCidades")));
    NovoItem(m, QStringLiteral("Classes Gerenciais"), janela(QStringLiteral("TBrwClasses")));
    NovoItem(m, QStringLiteral("Códigos de Movimentação"), janela(QStringLiteral("TBrwCodigosMovimentacao")));
    NovoItem(m, QStringLiteral("Condições de Pagamento"), janela(QStringLiteral("TBrwCondicoesPagto"), {0, true, false}));
    NovoItem(m, QStringLiteral("Estados (UF)"), janela(QStringLiteral("TBrwEstados")));
    NovoItem(m, QStringLiteral("Feriados"), janela(QStringLiteral("TBrwFeriados")));
    NovoItem(m, QStringLiteral("Filiais/Empresas"), janela(QStringLiteral("TBrwFiliais")));
    NovoItem(m, QStringLiteral("Lista de Preços"), janela(QStringLiteral("TBrwListaPrecos")));
    NovoItem(m, QStringLiteral("Modelos de Proposta"), janela(QStringLiteral("TBrwPropostas")));
    // Hidden until a default currency is set.
    NovoItem(m, QStringLiteral("Moedas/Cotações"), janela(QStringLiteral("TBrwMoedas")))->setVisible(false);
    NovoItem(m, QStringLiteral("Motivos Bloqueio/Cancelamento"), janela(QStringLiteral("TBrwMotivosBloqueio")));
    NovoItem(m, QStringLiteral("Países"), janela(QStringLiteral("TBrwPaises")));
    NovoItem(m, QStringLiteral("Regiões"), janela(QStringLiteral("TBrwRegioes")));
    NovoItem(m, QStringLiteral("Status"), janela(QStringLiteral("TBrwTabelaStatus")));
    NovoItem(m, QStringLiteral("Tipos de Cobrança"), janela(QStringLiteral("TBrwTiposCobranca")));
    NovoItem(m, QStringLiteral("Transportadoras"), janela(QStringLiteral("TBrwTransportadoras")));
    NovoItem(m, QStringLiteral("Unidades de Empresa"), janela(QStringLiteral("TBrwUnidades")));

    // Operacional
    mnuOperacional = NovoSubmenu(nullptr, QStringLiteral("&Operacional"));
    m = mnuOperacional;
    // Proposals and orders share one browse window: 0 opens it for proposals and 1 for orders,
    // here and in the toolbar popups.
    NovoItem(m, QStringLiteral("Propostas"), janela(QStringLiteral("TBrwPedidos"), {0, true}));
    NovoItem(m, QStringLiteral("Pedidos"), janela(QStringLiteral("TBrwPedidos"), {1, true}));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Histórico de Visitas/Contatos"), janela(QStringLiteral("TBrwHistoricoClientes"), {0}));
    NovoItem(m, QStringLiteral("Metas de Vendas"), janela(QStringLiteral("TBrwMetas")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Controle de Comissões"), janela(QStringLiteral("TBrwComissoes"), {true}));
    NovoItem(m, QStringLiteral("Conta Corrente - Representadas"), janela(QStringLiteral("TBrwContaCorrenteFornecedores")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Contas a Pagar"), janela(QStringLiteral("TBrwTitulos"), {QStringLiteral("D")}));
    NovoItem(m, QStringLiteral("Contas a Receber"), janela(QStringLiteral("TBrwTitulos"), {QStringLiteral("C")}));
    NovoItem(m, QStringLiteral("Movimento Financeiro"), janela(QStringLiteral("TBrwMovimentoFinanceiro")));

    // Consultas
    mnuConsultas = NovoSubmenu(nullptr, QStringLiteral("C&onsultas"));
    m = mnuConsultas;
    NovoItem(m, QStringLiteral("Clientes - Mala Direta"), janela(QStringLiteral("TConClientes")));
    NovoItem(m, QStringLiteral("Clientes - Mapa de Cidades"), janela(QStringLiteral("TConMapas")));
    NovoItem(m, QStringLiteral("Específicas/Personalizadas"), janela(QStringLiteral("TBrwConsultas")));
    NovoItem(m, QStringLiteral("Vendas - Gerencial"), portao(QStringLiteral("TConVendas")));
    NovoItem(m, QStringLiteral("Vendas - Gráficos"), portao(QStringLiteral("TConVendasGrafico")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Vendas por Cliente (Mix de Produtos)"), janela(QStringLiteral("TConVendasMix")));
    NovoItem(m, QStringLiteral("Vendas por Cliente (Pedidos)"), janela(QStringLiteral("TConVendasPedidos"), {0, false}));
    NovoItem(m, QStringLiteral("Vendas por Cliente (Pocket/Palm)"), janela(QStringLiteral("TConVendasPocket")));
    NovoItem(m, QStringLiteral("Vendas por Produto (Pedidos)"), janela(QStringLiteral("TConVendasProdutos")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Calcula Preço de Produto"), janela(QStringLiteral("TConCalculaPrecoProduto")));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Fluxo de Caixa"), janela(QStringLiteral("TConFluxoCaixa")));

    // Relatorios de Clientes
    mnuRelatoriosClientes = NovoSubmenu(nullptr, QStringLiteral("Relatorios de Clientes"));
    m = mnuRelatoriosClientes;
    NovoItem(m, QStringLiteral("Analítico e Sintético"), portao(QStringLiteral("TSelClientes"), {0}));
    NovoItem(m, QStringLiteral("Aniversariantes"), portao(QStringLiteral("TSelPeriodoAniversario")));
    NovoItem(m, QStringLiteral("Agendados + Visitas"), portao(QStringLiteral("TSelFiltroContatos"), {0}));
    NovoItem(m, QStringLiteral("Contatos/Prospects"), portao(QStringLiteral("TSelClientes"), {2}));
    NovoItem(m, QStringLiteral("Resumo IBGE"), portao(QStringLiteral("TSelResumoIBGE")));
    NovoItem(m, QStringLiteral("Histórico de Clientes"), portao(QStringLiteral("TSelFiltroContatos"), {1}));
    m->addSeparator();
    // The type keeps this entry greyed: HabilitaItens sets every mapped action anew, and for this
    // type the answer is false.
    NovoItem(m, QStringLiteral("Etiquetas de Clientes"), tipo(T::Desabilitado));
    NovoItem(m, QStringLiteral("Etiquetas de Representadas"), tipo(T::Desabilitado));

    // Relatorios de Vendas: the order-report filter of each kind.
    mnuRelatoriosVendas = NovoSubmenu(nullptr, QStringLiteral("Relatorios de Vendas"));
    m = mnuRelatoriosVendas;
    const QString selPedidos = QStringLiteral("TSelPedidos");
    // Each pair is a title and the report kind handed to TSelPedidos as its single argument;
    // "Resumo Diário" passes {11}. A null title stands for a separator. The order of the pairs is
    // the order in the menu, while the numbers follow no order.
    const std::pair<const char *, int> vendas[] = {
        {"Acumuladas no Ano", 9}, {"Bonificações/Trocas", 8}, {"Grupos e Clientes", 10},
        {"Representadas e Clientes", 4}, {"Representadas e Grupos", 3}, {"Representadas e Vendedores", 5},
        {"Sintético (Produtos)", 19}, {nullptr, 0}, {"Resumo Diário", 11},
        {"Resumo Representadas x Vendedores", 18}, {nullptr, 0}, {"Analítico (Detalhado)", 0},
        {"Ranking (Curva)", 2}, {"Sintético (Comissões)", 1}, {nullptr, 0}, {"Propostas", 12},
        {"Resumo de Propostas", 13},
    };
    for (const auto &[titulo, tipoRel] : vendas) {
        if (titulo)
            NovoItem(m, QString::fromUtf8(titulo), portao(selPedidos, {tipoRel}));
        else
            m->addSeparator();
    }

    // Outros Relatórios
    mnuOutrosRelatorios = NovoSubmenu(nullptr, QStringLiteral("Outros Relatórios"));
    m = mnuOutrosRelatorios;
    NovoItem(m, QStringLiteral("Produtos - Cadastral"), portao(QStringLiteral("TSelProdutos"), {0}));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Comissões em Aberto"), portao(selPedidos, {6}));
    NovoItem(m, QStringLiteral("Comissões Recebidas"), portao(selPedidos, {7}));
    NovoItem(m, QStringLiteral("Comissões de Entregas"), portao(selPedidos, {17}));
    NovoItem(m, QStringLiteral("Resumo de Comissões de Entregas"), portao(selPedidos, {20}));
    m->addSeparator();
    NovoItem(m, QStringLiteral("Entregas em Aberto"), portao(selPedidos, {15}));
    NovoItem(m, QStringLiteral("Entregas Realizadas"), portao(selPedidos, {16}));
    m->addSeparator();
    const QString selTitulos = QStringLiteral("TSelTitulos");
    // Builds two submenus with the same three entries, told apart by the first argument. "Baixas"
    // under "Contas a Pagar" passes {"D", 2}, and under "Contas a Receber" {"C", 2}.
    for (const char *natureza : {"D", "C"}) {
        s = NovoSubmenu(m, QString::fromLatin1(natureza) == QLatin1String("D") ? QStringLiteral("Contas a Pagar")
                                                                                 : QStringLiteral("Contas a Receber"));
        const QString n = QString::fromLatin1(natureza);
        NovoItem(s, QStringLiteral("Títulos em Aberto"), janela(selTitulos, {n, 0}));
        s->addSeparator();
        NovoItem(s, QStringLiteral("Títulos Emitidos"), janela(selTitulos, {n, 1}));
        NovoItem(s, QStringLiteral("Baixas"), janela(selTitulos, {n, 2}));
    }
    s = NovoSubmenu(m, QStringLiteral("Gerenciais"));
    NovoItem(s, QStringLiteral("Mensal por Classe"), janela(QStringLiteral("TSelGerencialClasses"), {0}));
    NovoItem(s, QStringLiteral("Mensal por Cliente"), janela(QStringLiteral("TSelGerencialClasses"), {1}));
    NovoItem(s, QStringLiteral("Mensal por Fornecedor"), janela(QStringLiteral("TSelGerencialClasses"), {2}));
    NovoItem(m, QStringLiteral("Movimento Financeiro"), janela(QStringLiteral("TSelMovimentoFinanceiro"), {0}));

    // Info...
    mnuInfo = NovoSubmenu(nullptr, QStringLiteral("&Info..."));
    NovoItem(mnuInfo, QStringLiteral("&Info do sistema..."), janela(QStringLiteral("TSobre")));
}

// Adds one button that opens its popup. The button does not take ownership of the menu, which
// stays a child of the window. Call order matters when a separator is asked for, because
// ConfiguraMenu pairs separators with buttons by position.
QToolButton *TMnuVendas::NovoBotao(const QString &nome, const QString &titulo, QMenu *popup, bool separador)
{
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(nome);
    b->setText(titulo);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(79, 21);
    // A click on the button itself opens its menu, below it at its left edge.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(popup);
    // A toolbar shows or hides a widget through the action that addWidget returns, not through the
    // widget's own visibility, so that action is kept for ConfiguraMenu.
    m_acoesBotoes.insert(b, ToolBar1->addWidget(b));
    b->setToolTip(QStringLiteral("Clique para abrir menu"));
    if (separador)
        m_separadores << ToolBar1->addSeparator();
    return b;
}

void TMnuVendas::CriaBarraFerramentas()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);

    auto popup = [this](const QString &nome) {
        auto *p = new QMenu(this);
        // Both properties must be set before the first NovoItem, which reads them: "popup" keeps
        // the items out of the path index and "caminho" starts their paths.
        p->setProperty("popup", true);
        p->setProperty("caminho", QStringLiteral("ToolBar1/") + nome);
        return p;
    };
    auto consulta = [this](QMenu *p, const QString &janela, QVariantList args = {}) {
        TItemMapa m;
        m.Janela = janela;
        m.Argumentos = std::move(args);
        NovoItem(p, QStringLiteral("Consulta"), m);
    };
    auto novo = [this](QMenu *p, const QString &titulo, const QString &modulo, const QString &janela,
                       QVariantList args = {}) {
        TItemMapa m;
        m.Tipo = TTipoItem::NovoRegistro;
        m.Modulo = modulo;
        m.Janela = janela;
        m.Argumentos = std::move(args);
        NovoItem(p, titulo, m);
    };
    // On a click NovoDocumento gets just the first argument and names the module and window
    // itself. Modulo and Janela are filled in here for HabilitaItens, which greys the item unless
    // both are registered, so the names in the two places must agree.
    auto novoDocumento = [this](QMenu *p, const QString &titulo, bool proposta) {
        TItemMapa m;
        m.Tipo = TTipoItem::NovoDocumento;
        m.Modulo = QStringLiteral("TDMPedidos");
        m.Janela = QStringLiteral("TCadPedidos.NovoPedido");
        m.Argumentos = {proposta};
        NovoItem(p, titulo, m);
    };

    QMenu *p = popup(QStringLiteral("Clientes"));
    novo(p, QStringLiteral("Novo"), QStringLiteral("TDMClientes"), QStringLiteral("TCadClientes.Incluir"));
    consulta(p, QStringLiteral("TBrwClientes"), {0, true, false});
    btnClientes = NovoBotao(QStringLiteral("btnClientes"), QStringLiteral("Clientes"), p, true);

    p = popup(QStringLiteral("Produtos"));
    novo(p, QStringLiteral("Novo"), QStringLiteral("TDMProdutos"), QStringLiteral("TCadProdutos.Incluir"), {0});
    consulta(p, QStringLiteral("TBrwProdutos"));
    btnProdutos = NovoBotao(QStringLiteral("btnProdutos"), QStringLiteral("Produtos"), p, true);

    p = popup(QStringLiteral("Representadas"));
    novo(p, QStringLiteral("Nova"), QStringLiteral("TDMFornecedores"), QStringLiteral("TCadFornecedores.Incluir"));
    consulta(p, QStringLiteral("TBrwFornecedores"), {0, true, false});
    btnRepresentadas = NovoBotao(QStringLiteral("btnRepresentadas"), QStringLiteral("Representadas"), p, true);

    p = popup(QStringLiteral("Vendedores"));
    novo(p, QStringLiteral("Novo"), QStringLiteral("TDMRepresentantes"), QStringLiteral("TCadRepresentantes.Incluir"));
    consulta(p, QStringLiteral("TBrwRepresentantes"));
    btnVendedores = NovoBotao(QStringLiteral("btnVendedores"), QStringLiteral("Vendedores"), p, true);

    p = popup(QStringLiteral("Propostas"));
    novoDocumento(p, QStringLiteral("Nova"), true);
    consulta(p, QStringLiteral("TBrwPedidos"), {0, true});
    btnPropostas = NovoBotao(QStringLiteral("btnPropostas"), QStringLiteral("Propostas"), p, true);

    p = popup(QStringLiteral("Pedidos"));
    novoDocumento(p, QStringLiteral("Novo"), false);
    consulta(p, QStringLiteral("TBrwPedidos"), {1, true});
    btnPedidos = NovoBotao(QStringLiteral("btnPedidos"), QStringLiteral("Pedidos"), p, true);

    p = popup(QStringLiteral("Relatórios"));
    // One entry is reused for three items, which works because NovoItem stores a copy. Portao
    // stays set for all of them, and the third keeps the window name of the second and changes the
    // argument alone.
    TItemMapa rel;
    rel.Portao = true;
    rel.Janela = QStringLiteral("TSelClientes");
    rel.Argumentos = {0};
    NovoItem(p, QStringLiteral("Clientes (Analítico e Sintético)"), rel);
    rel.Janela = QStringLiteral("TSelPedidos");
    rel.Argumentos = {2};
    NovoItem(p, QStringLiteral("Vendas - Ranking (Curva)"), rel);
    rel.Argumentos = {1};
    NovoItem(p, QStringLiteral("Vendas - Sintético"), rel);
    // The last button takes no separator, so the six separators match the six buttons before this
    // one.
    btnRelatorios = NovoBotao(QStringLiteral("btnRelatorios"), QStringLiteral("Relatórios"), p, false);
}

// An unknown path gives null. FormShow uses the result without a test, so its literals must match
// the paths built by CriaMenu exactly, accents included.
QAction *TMnuVendas::Item(const QString &caminho) const { return m_caminhos.value(caminho); }

QStringList TMnuVendas::Caminhos() const { return m_ordem; }

// ---------------------------------------------------------------------------
// Showing the window

void TMnuVendas::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A window receives further show events, for example after being hidden, and the start-up
    // steps must not run again for those.
    if (!m_mostrada) {
        m_mostrada = true;
        // After the first paint, so the window is on screen under its messages.
        QTimer::singleShot(0, this, &TMnuVendas::FormShow);
    }
}

void TMnuVendas::FormShow()
{
    static const QStringList itensWts{QStringLiteral("Administração/Personalização do Sistema"),
                                      QStringLiteral("Administração/Upgrade da Base de Dados"),
                                      QStringLiteral("Administração/Auditoria"),
                                      QStringLiteral("Administração/Backup")};
    // The property lets the steps run once even if FormShow is called directly. Timer1Timer reads
    // the same property before touching the alerts.
    if (property("formShowFeito").toBool())
        return;
    setProperty("formShowFeito", true);
    // After a direct call, a later show event schedules nothing.
    m_mostrada = true;

    // Administrator items follow the built-in administrator login, not level 1.
    const bool administrador = Login && Login->InLoginAdministrador;
    Item(QStringLiteral("Administração/Gerenciador de Usuários/Senhas"))->setVisible(administrador);
    // A dump reads every table and the upgrade changes them, which only the
    // administrators' group may: the backup, its reminder and the upgrade are
    // theirs.
    Item(QStringLiteral("Administração/Backup"))->setVisible(administrador);
    Item(QStringLiteral("Administração/Upgrade da Base de Dados"))->setVisible(administrador);
    // In this mode the personalisation and audit items also become the administrator's; for the
    // other two the loop repeats what the lines above did.
    if (DMParametros && DMParametros->InWTS)
        for (const QString &c : itensWts)
            Item(c)->setVisible(administrador);

    AvisoVersao();
    // An error here is logged and the start-up goes on. The enabling of items comes after the
    // block, so it runs even when the menu computation has failed halfway.
    try {
        ConfiguraBanco(Login ? Login->DsSGBD : QString(), QStringLiteral("ZIRurezoroz"));
        AtualizaAparencia();
        ConfiguraMenu();
    } catch (const std::exception &e) {
        qCWarning(lcMenu) << "menu:" << e.what();
    }
    HabilitaItens();
    Panel1->setStyleSheet(QStringLiteral("color: blue;"));
    LembreteBackup();

    MostraAlertas(false);
    if (DMParametros && DMParametros->InExibirAlertas > 0) {
        // The model is attached before the first refresh is looked at, because AtualizaAlertas
        // sizes the columns only when the view has one.
        DBGridAlertas->setModel(m_gradeAlertas.get());
        if (m_alertas->Atualiza())
            AtualizaAlertas();
    }
    // The run over every client follows the window's first paint with its
    // alerts.
    DepoisDaPintura(this, [this] { InativaClientes(); });
}

// Warns unless a configuration row was read and its version equals the program's exactly. The test
// is for equality, not order, so a program newer than the database warns as well. Without
// DMParametros the server's version in the message is empty.
void TMnuVendas::AvisoVersao()
{
    const QString versao = QString::fromLatin1(TLogin::Versao);
    // A row was read exactly when its key (always 1) is in the cache.
    const bool lida = DMParametros && DMParametros->CdConfiguracao > 0;
    if (lida && DMParametros->DsVersaoBase == versao)
        return;
    MostraMensagem(QStringLiteral("A versão do seu sistema (") + versao + QStringLiteral(") está desatualizada, ")
                       + QStringLiteral("em relação à versão do servidor (")
                       + (DMParametros ? DMParametros->DsVersaoBase : QString()) + QStringLiteral(").")
                       + QLatin1Char('\n') + QStringLiteral("Por favor, verifique com a área de TI."),
                   TTipoMensagem::Aviso);
}

// Asks the built-in administrator alone, and opens the backup window on a yes. If no backup window
// is registered, Abre returns 0 and nothing opens.
void TMnuVendas::LembreteBackup()
{
    if (!DMParametros || !Login || !Login->InLoginAdministrador)
        return;
    // The limit falls on midnight, so the hour of the day does not matter. On 10 March with
    // QtDiasBackup at 7 it is 3 March 00:00: a backup of 2 March at 18:00 brings the question, one
    // of 3 March does not.
    const QDateTime limite = QDateTime(QDate::currentDate(), QTime(0, 0)).addDays(-DMParametros->QtDiasBackup);
    if (!(limite > DMParametros->DtUltimoBackup))
        return;
    if (!Pergunta(QStringLiteral("O último Backup foi efetuado há mais de ")
                  + QString::number(DMParametros->QtDiasBackup) + QStringLiteral(" dias.") + QLatin1Char('\n')
                  + QStringLiteral("Deseja efetuar o Backup agora ?"),
                  TTipoMensagem::Aviso))
        return;
    Executa([this] { JanelasMenu::Abre(QStringLiteral("TCadBackup"), this); });
}

// Runs at start-up and again after the personalisation window closes, so it must cope with
// settings that have changed since the last call.
void TMnuVendas::AtualizaAparencia()
{
    if (!DMParametros)
        return;
    try {
        // Cleared first, so that a logo removed from the settings, or one that fails to load, does
        // not leave the old picture behind.
        Image1->clear();
        if (!DMParametros->DsLogotipoSistema.isEmpty())
            CarregaImagem(Image1, DMParametros->DsLogotipoSistema);
    } catch (const std::exception &e) {
        // A logo that cannot be loaded is logged, and the font below is still applied.
        qCWarning(lcMenu) << "logotipo:" << e.what();
    }
    // An empty name leaves the current font as it is.
    if (!DMParametros->DsLetraSistema.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsLetraSistema);
        setFont(f);
    }
}

void TMnuVendas::MostraAlertas(bool mostrar)
{
    LabelAlertas->setVisible(mostrar);
    DBGridAlertas->setVisible(mostrar);
}

// Shows the alert area when the model is open and has rows, and hides it otherwise, so an emptied
// list gives its space back to the logo. The columns are sized at the first call that has both
// rows and an attached model.
void TMnuVendas::AtualizaAlertas()
{
    const bool linhas = m_gradeAlertas->Aberto() && m_gradeAlertas->rowCount() > 0;
    if (linhas && DBGridAlertas->model() && !DBGridAlertas->property("largurasFeitas").toBool()) {
        // Once: a width the user drags stays through the refreshes.
        DBGridAlertas->setProperty("largurasFeitas", true);
        const QFontMetrics fm = DBGridAlertas->fontMetrics();
        const int letra = fm.horizontalAdvance(QLatin1Char('0'));
        const auto &colunas = TModeloAlertas::Colunas();
        // What the first rows need, up to the column's width in characters,
        // never narrower than its header.
        DBGridAlertas->resizeColumnsToContents();
        // Bounded by both counts, since the column list and the open model need not have the same
        // length.
        for (int c = 0; c < colunas.size() && c < m_gradeAlertas->columnCount(); ++c) {
            const int titulo = fm.horizontalAdvance(colunas[c].Titulo) + 16;
            // With digits 7 pixels wide, a column of 20 characters is capped at 150. Contents
            // needing 210 are cut to 150, and a header text of 80 asks for 96, so the width
            // becomes 150. A column with little in it still gets 40.
            const int conteudo = std::min(DBGridAlertas->columnWidth(c), colunas[c].Largura * letra + 10);
            DBGridAlertas->setColumnWidth(c, std::max({40, conteudo, titulo}));
        }
    }
    MostraAlertas(linhas);
}

void TMnuVendas::InativaClientes()
{
    // A login tied to an agent sees only that agent's clients: the server
    // refuses it the run over every client.
    if (!DMParametros || !DMParametros->InInativarClientes || (Login && Login->CdRepresentante > 0))
        return;
    // Timer1Timer writes its clock to the same panel, so these messages last until the next tick.
    // After a failure the log alone records it, and the tick replaces the text.
    StatusPainel[1]->setText(QStringLiteral("Inativando Clientes..."));
    try {
        DMParametros->SPInativaAtivaClientes->ExecProc();
        StatusPainel[1]->setText(QStringLiteral("Inativação Concluída."));
    } catch (const std::exception &e) {
        qCWarning(lcMenu) << "inativação de clientes:" << e.what();
    }
}

// ---------------------------------------------------------------------------
// Menu computation

bool TMnuVendas::Direito(const QString &tela)
{
    // A right that could not be read is not granted.
    return m_direitosLidos && !m_telasRestritas.contains(tela.toLower());
}

// Narrows and does not widen: a visible item stays or is hidden by the right, while a hidden one
// is left hidden even if the right is granted. That is why the switches, which set visibility
// outright, have to come before the rights.
void TMnuVendas::Regra(QAction *acao, const QString &tela)
{
    if (acao->isVisible())
        acao->setVisible(Direito(tela));
}

// Works in numbered steps whose order matters: switches set items, rights narrow them, buttons and
// dependent menus copy the result, and each top-level menu is judged after its items. The
// read-only level overrides at the end of a step. Without DMParametros or a login nothing is
// changed.
void TMnuVendas::ConfiguraMenu()
{
    if (!DMParametros || !Login)
        return;
    // The user's restricted screens, read once for the whole menu.
    m_direitosLidos = false;
    // The flag is raised after the read has succeeded. If the read throws, Direito refuses every
    // screen and each item passed through Regra is hidden, so an error shortens the menu and does
    // not open it up.
    try {
        // Direito looks a screen up in lower case, so the names in this list have to be in lower
        // case to match.
        m_telasRestritas = DMParametros->TelasRestritas(Login->DsUsuario);
        m_direitosLidos = true;
    } catch (const std::exception &e) {
        qCWarning(lcMenu) << "direitos de tela:" << e.what();
    }
    const TDMParametros &p = *DMParametros;
    auto I = [this](const char *caminho) {
        QAction *a = Item(QString::fromUtf8(caminho));
        // The assertion works in debug builds alone; elsewhere a path that matches no item would
        // go on as a null pointer. A path literal must therefore follow any change to a menu
        // title.
        Q_ASSERT_X(a, "ConfiguraMenu", caminho);
        return a;
    };
    // Copies the item's state at the moment of the call, with no lasting link, so it has to come
    // after the Regra that settles that item.
    auto segue = [this](QToolButton *botao, QAction *item) { AcaoBotao(botao)->setVisible(item->isVisible()); };
    const bool leitura = NivelSomenteLeitura();

    // 1. Module switches set the items outright.
    const bool fin = p.InUtilizaFinanceiro;
    // Set outright, both ways, so that a second run after the personalisation window can bring
    // back what the switch had hidden. Rights are applied to these same items further down.
    for (const char *c : {"Tabelas Básicas/Bancos/Contas", "Tabelas Básicas/Cartórios",
                          "Tabelas Básicas/Classes Gerenciais", "Tabelas Básicas/Tipos de Cobrança",
                          "Operacional/Contas a Pagar", "Operacional/Contas a Receber",
                          "Operacional/Movimento Financeiro", "Outros Relatórios/Contas a Pagar",
                          "Outros Relatórios/Contas a Receber", "Outros Relatórios/Movimento Financeiro"})
        I(c)->setVisible(fin);
    I("Tabelas Básicas/Moedas/Cotações")->setVisible(p.CdMoedaPadrao > 0);
    // Needs both the financial module and Login->InAdministrador; the right to the screen is
    // applied on top in step 5.
    I("Consultas/Fluxo de Caixa")->setVisible(fin && Login->InAdministrador);
    I("Outros Relatórios/Gerenciais")->setVisible(fin && Login->InAdministrador);
    for (const char *c : {"Tabelas Básicas/Modelos de Proposta", "Operacional/Propostas",
                          "Relatorios de Vendas/Propostas", "Relatorios de Vendas/Resumo de Propostas"})
        I(c)->setVisible(p.InUtilizaPropostas);
    I("Operacional/Controle de Comissões")->setVisible(p.InUtilizaParcelas);
    // Taken before the rights are applied, so both reports follow the InUtilizaParcelas switch.
    // The right to the commission browse does not reach them; they have rights of their own in
    // step 6.
    I("Outros Relatórios/Comissões em Aberto")->setVisible(I("Operacional/Controle de Comissões")->isVisible());
    I("Outros Relatórios/Comissões Recebidas")->setVisible(I("Operacional/Controle de Comissões")->isVisible());
    I("Tabelas Básicas/Produtos/Cartelas de Cor")->setVisible(p.InCartelaCores == 1);
    I("Tabelas Básicas/Produtos/Grades de Tamanho")->setVisible(p.InGradeProdutos == 1);

    // 2. Rights on the master tables.
    Regra(I("Tabelas Básicas/Clientes"), QStringLiteral("BrwClientes"));
    segue(btnClientes, I("Tabelas Básicas/Clientes"));
    // The whole client report menu depends on the right to the client browse, and its entries are
    // not checked one by one.
    mnuRelatoriosClientes->menuAction()->setVisible(I("Tabelas Básicas/Clientes")->isVisible());
    Regra(I("Tabelas Básicas/Clientes/Ramos de Atividade"), QStringLiteral("BrwAtividades"));
    Regra(I("Tabelas Básicas/Clientes/Tipos de Cliente"), QStringLiteral("BrwGrupoClientes"));
    Regra(I("Tabelas Básicas/Produtos"), QStringLiteral("BrwProdutos"));
    segue(btnProdutos, I("Tabelas Básicas/Produtos"));
    // This report has no screen right of its own here; it follows the product submenu, which has
    // just been settled.
    I("Outros Relatórios/Produtos - Cadastral")->setVisible(I("Tabelas Básicas/Produtos")->isVisible());
    Regra(I("Tabelas Básicas/Representadas"), QStringLiteral("BrwFornecedores"));
    segue(btnRepresentadas, I("Tabelas Básicas/Representadas"));
    Regra(I("Tabelas Básicas/Vendedores"), QStringLiteral("BrwRepresentantes"));
    segue(btnVendedores, I("Tabelas Básicas/Vendedores"));
    // Pairs a menu path with the screen name its right is stored under. Items that also have a
    // module switch, such as the bank accounts, need both: the switch has already set them and
    // Regra can hide them further.
    const std::pair<const char *, const char *> mestres[] = {
        {"Tabelas Básicas/Bancos/Contas", "BrwBancosContas"},
        {"Tabelas Básicas/Produtos/Cartelas de Cor", "BrwCartelas"},
        {"Tabelas Básicas/Cartórios", "BrwCartorios"},
        {"Tabelas Básicas/Categorias", "BrwCategorias"},
        {"Tabelas Básicas/Cidades", "BrwCidades"},
        {"Tabelas Básicas/Classes Gerenciais", "BrwClasses"},
        {"Tabelas Básicas/Códigos de Movimentação", "BrwCodigosMovimentacao"},
        {"Tabelas Básicas/Condições de Pagamento", "BrwCondicoesPagto"},
        {"Tabelas Básicas/Estados (UF)", "BrwEstados"},
        {"Tabelas Básicas/Feriados", "BrwFeriados"},
        {"Tabelas Básicas/Filiais/Empresas", "BrwFiliais"},
        {"Tabelas Básicas/Produtos/Grades de Tamanho", "BrwGrades"},
        {"Tabelas Básicas/Lista de Preços", "BrwListaPrecos"},
        {"Tabelas Básicas/Modelos de Proposta", "BrwPropostas"},
        {"Tabelas Básicas/Moedas/Cotações", "BrwMoedas"},
        {"Tabelas Básicas/Motivos Bloqueio/Cancelamento", "BrwMotivosBloqueio"},
        {"Tabelas Básicas/Regiões", "BrwRegioes"},
        {"Tabelas Básicas/Status", "BrwTabelaStatus"},
        {"Tabelas Básicas/Tipos de Cobrança", "BrwTiposCobranca"},
        {"Tabelas Básicas/Transportadoras", "BrwTransportadoras"},
        {"Tabelas Básicas/Unidades de Empresa", "BrwUnidades"},
    };
    for (const auto &[c, tela] : mestres)
        Regra(I(c), QString::fromLatin1(tela));
    QAction *obras = I("Tabelas Básicas/Obras/Projetos");
    // Combined with the current state, so the switch can hide the item but not bring it back.
    obras->setVisible(obras->isVisible() && p.InModuloObras);
    Regra(obras, QStringLiteral("BrwObras"));

    // 3.
    mnuTabelasBasicas->menuAction()->setVisible(ItensMenuAtivos(mnuTabelasBasicas));
    if (leitura) {
        // Overrides the line above: at the read-only level the menu goes even if it has usable
        // items. The four buttons had copied their items' visibility and must be hidden
        // separately.
        mnuTabelasBasicas->menuAction()->setVisible(false);
        for (QToolButton *b : {btnClientes, btnProdutos, btnRepresentadas, btnVendedores})
            AcaoBotao(b)->setVisible(false);
    }

    // 4. Rights on the operational items.
    Regra(I("Operacional/Propostas"), QStringLiteral("BrwPropostasVendas"));
    segue(btnPropostas, I("Operacional/Propostas"));
    Regra(I("Operacional/Pedidos"), QStringLiteral("BrwPedidos"));
    segue(btnPedidos, I("Operacional/Pedidos"));
    // Payables and receivables open the same browse window but have two screen names, so a user
    // may be allowed one and refused the other.
    const std::pair<const char *, const char *> operacionais[] = {
        {"Operacional/Histórico de Visitas/Contatos", "BrwHistoricoClientes"},
        {"Operacional/Metas de Vendas", "BrwMetas"},
        {"Operacional/Controle de Comissões", "BrwComissoes"},
        {"Operacional/Conta Corrente - Representadas", "BrwContaCorrenteFornecedores"},
        {"Operacional/Contas a Pagar", "BrwTitulosPagar"},
        {"Operacional/Contas a Receber", "BrwTitulosReceber"},
        {"Operacional/Movimento Financeiro", "BrwMovimentoFinanceiro"},
    };
    for (const auto &[c, tela] : operacionais)
        Regra(I(c), QString::fromLatin1(tela));
    mnuOperacional->menuAction()->setVisible(ItensMenuAtivos(mnuOperacional));
    if (leitura) {
        mnuOperacional->menuAction()->setVisible(false);
        AcaoBotao(btnPropostas)->setVisible(false);
        AcaoBotao(btnPedidos)->setVisible(false);
    }

    // 5.
    Regra(I("Consultas/Fluxo de Caixa"), QStringLiteral("ConFluxoCaixa"));
    mnuConsultas->menuAction()->setVisible(ItensMenuAtivos(mnuConsultas));

    // 6. Other reports.
    const std::pair<const char *, const char *> outros[] = {
        {"Outros Relatórios/Contas a Pagar", "RelContasPagar"},
        {"Outros Relatórios/Contas a Receber", "RelContasReceber"},
        {"Outros Relatórios/Gerenciais", "RelGerenciais"},
        {"Outros Relatórios/Comissões em Aberto", "RelComissoesAberto"},
        {"Outros Relatórios/Comissões Recebidas", "RelComissoesRecebidas"},
    };
    for (const auto &[c, tela] : outros)
        Regra(I(c), QString::fromLatin1(tela));
    // Delivery items need the InControleEntrega switch as well as the right. The switch is tested
    // first, and Regra then skips an item already hidden.
    const std::pair<const char *, const char *> entregas[] = {
        {"Outros Relatórios/Entregas em Aberto", "RelEntregasAberto"},
        {"Outros Relatórios/Entregas Realizadas", "RelEntregasRealizadas"},
        {"Outros Relatórios/Comissões de Entregas", "RelComissoesEntregas"},
        {"Outros Relatórios/Resumo de Comissões de Entregas", "RelResumoComissoesEntregas"},
    };
    for (const auto &[c, tela] : entregas) {
        QAction *a = I(c);
        a->setVisible(a->isVisible() && p.InControleEntrega);
        Regra(a, QString::fromLatin1(tela));
    }
    Regra(I("Outros Relatórios/Movimento Financeiro"), QStringLiteral("RelMovimentoFinanceiro"));
    mnuOutrosRelatorios->menuAction()->setVisible(ItensMenuAtivos(mnuOutrosRelatorios));

    // 7. Sales reports.
    Regra(I("Relatorios de Vendas/Analítico (Detalhado)"), QStringLiteral("RelVendasAnalitico"));
    Regra(I("Relatorios de Vendas/Ranking (Curva)"), QStringLiteral("RelVendasRanking"));
    Regra(I("Relatorios de Vendas/Sintético (Comissões)"), QStringLiteral("RelVendasSintetico"));
    mnuRelatoriosVendas->menuAction()->setVisible(ItensMenuAtivos(mnuRelatoriosVendas));

    // 8. Each separator follows the button before it.
    const QToolButton *antes[] = {btnClientes, btnProdutos, btnRepresentadas, btnVendedores, btnPropostas, btnPedidos};
    // Separator i belongs to button i of the list above, which must keep the order of creation in
    // CriaBarraFerramentas and be at least as long as the separator list. With btnProdutos hidden,
    // separator 1 goes too, so no two separators stand side by side.
    for (int i = 0; i < m_separadores.size(); ++i)
        m_separadores[i]->setVisible(AcaoBotao(const_cast<QToolButton *>(antes[i]))->isVisible());

    // 9.
    if (leitura) {
        ToolBar1->setVisible(false);
        mnuAdministracao->menuAction()->setVisible(false);
    }
    // The hint speaks of the buttons below it, so it goes when the toolbar does. isHidden tells an
    // explicit hide; isVisible would also be false while the window itself is not yet on screen.
    Panel1->setVisible(!ToolBar1->isHidden());
}

// Sets the enabled state of every mapped action, popup items included, from what is registered
// now. It leaves visibility alone, so a window that is not installed shows greyed. A window
// registered later needs another call before its item can be used.
void TMnuVendas::HabilitaItens()
{
    for (auto it = m_mapa.cbegin(); it != m_mapa.cend(); ++it) {
        const TItemMapa &m = it.value();
        bool ativo = true;
        switch (m.Tipo) {
        case TTipoItem::Janela:
        case TTipoItem::Personalizacao:
            ativo = JanelasMenu::Existe(m.Janela);
            break;
        case TTipoItem::NovoRegistro:
        case TTipoItem::NovoDocumento:
            // A new entry needs its data module as well as its window; if either is absent the
            // item is greyed.
            ativo = JanelasMenu::Existe(m.Janela) && JanelasMenu::ExisteModulo(m.Modulo);
            break;
        case TTipoItem::Sair:
            break;
        case TTipoItem::Desabilitado:
            ativo = false;
            break;
        }
        it.key()->setEnabled(ativo);
    }
}

// ---------------------------------------------------------------------------
// Opening windows

void TMnuVendas::Executa(const std::function<void()> &acao)
{
    // Nothing derived from std::exception gets past this point, and the caller is not told of a
    // failure. A caller that needs to know must look at a variable the action sets, as resultado
    // does in NovoRegistro.
    try {
        acao();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    } catch (const std::exception &e) {
        MostraMensagem(QString::fromLocal8Bit(e.what()), TTipoMensagem::Erro);
    }
}

// The leading :: calls the free function; without it the method would be looked up instead.
bool TMnuVendas::LiberaRelatorio() { return ::LiberaRelatorio(this); }

void TMnuVendas::AtivaItem(QAction *acao)
{
    // A copy, so the entry stays valid while a window runs.
    const TItemMapa m = m_mapa.value(acao);
    switch (m.Tipo) {
    case TTipoItem::Sair:
        close();
        return;
    case TTipoItem::Desabilitado:
        return;
    case TTipoItem::NovoRegistro:
        NovoRegistro(m);
        return;
    case TTipoItem::NovoDocumento:
        // Takes the proposal flag alone from the stored arguments; the value is true for
        // "Propostas" and false for "Pedidos".
        NovoDocumento(m.Argumentos.value(0).toBool());
        return;
    case TTipoItem::Janela:
    case TTipoItem::Personalizacao:
        break;
    }
    Executa([&] {
        // Leaves the lambda, not the method: the code after Executa still runs.
        if (m.Portao && !LiberaRelatorio())
            return;
        JanelasMenu::Abre(m.Janela, this, m.Argumentos);
    });
    // Runs whatever the window returned, and also after an error or when it was not registered.
    // The steps keep the order of FormShow: look, visibility, enabled state.
    if (m.Tipo == TTipoItem::Personalizacao) {
        AtualizaAparencia();
        // Modules switched on or off show in the menus at once.
        try {
            ConfiguraMenu();
        } catch (const std::exception &e) {
            qCWarning(lcMenu) << "menu:" << e.what();
        }
        HabilitaItens();
    }
}

void TMnuVendas::NovoRegistro(const TItemMapa &mapa)
{
    // One record after another until an entry is abandoned.
    int resultado = 0;
    do {
        // Reset on each round: if the window throws, Executa shows the error and this 0 ends the
        // loop. Otherwise the 1 of the round before would open the entry again. Two saved records
        // and then a cancel give 1, 1 and 0, so the window opens three times.
        resultado = 0;
        Executa([&] {
            // Held but not used by name: it must exist while the window runs. It is freed at the
            // end of the lambda, so each record starts with a fresh module.
            std::unique_ptr<QObject> modulo = JanelasMenu::CriaModulo(mapa.Modulo, this);
            resultado = JanelasMenu::Abre(mapa.Janela, this, mapa.Argumentos);
        });
    } while (resultado == 1);
}

void TMnuVendas::NovoDocumento(bool proposta)
{
    int resultado = 0;
    do {
        resultado = 0;
        Executa([&] {
            // The data module lives through the entry and the print that
            // reads its current order.
            std::unique_ptr<QObject> modulo = JanelasMenu::CriaModulo(QStringLiteral("TDMPedidos"), this);
            resultado = JanelasMenu::Abre(QStringLiteral("TCadPedidos.NovoPedido"), this, {proposta});
            // Only a saved document is printed. Without DMParametros the sigla test is passed over
            // and the print is attempted.
            if (resultado == 1 && (!DMParametros || DMParametros->DsSigla != QLatin1String("krevala"))) {
                // Throws if an order print is still open. The message is then shown by Executa and
                // this print is skipped, but the document is already saved and resultado stays 1,
                // so the loop offers a new entry.
                VerificaRelatorioAberto();
                if (proposta)
                    ImprimeProposta();
                else
                    ImprimePedido(QStringLiteral("F"));
            }
        });
    } while (resultado == 1);
}

void TMnuVendas::VerificaRelatorioAberto() { ImpressaoPedido::VerificaRelatorioAberto(); }

void TMnuVendas::ImprimeProposta() { ImpressaoPedido::ImprimeProposta(this); }

QString TMnuVendas::LayoutPedido(int formato) { return ImpressaoPedido::LayoutPedido(formato); }

void TMnuVendas::ImprimePedido(const QString &Via) { ImpressaoPedido::ImprimePedido(this, Via); }

// ---------------------------------------------------------------------------
// Timer and closing

void TMnuVendas::Timer1Timer()
{
    try {
        // A missing login takes the same path as any error here: the panel is cleared, and the
        // clock and alerts below still run.
        if (!Login)
            throw EErro(QStringLiteral("sem login"));
        // Server "SRV", database "Vendas" and user "Ana" show as "srv\vendas.ana".
        StatusPainel[0]->setText((Login->DsServidor + QLatin1Char('\\') + Login->DsDatabase + QLatin1Char('.')
                                  + Login->DsUsuario)
                                     .toLower());
    } catch (const std::exception &) {
        StatusPainel[0]->clear();
    }
    // Read once, so the weekday and the date cannot disagree when a tick falls on midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    StatusPainel[1]->setText(NomeDiaSemana(0, agora.date()) + QStringLiteral(", ")
                             + FormataDataHora(QStringLiteral("dd/mm/yy hh:mm"), agora) + QLatin1Char(' '));
    if (DMParametros && DMParametros->InExibirAlertas > 0 && property("formShowFeito").toBool()) {
        // Covers alerts that were switched on after FormShow had run, when no model was attached.
        if (!DBGridAlertas->model())
            DBGridAlertas->setModel(m_gradeAlertas.get());
        // The tick comes every second, but the grid is updated only when m_alertas answers true.
        if (m_alertas->Tick())
            AtualizaAlertas();
    }
}

// The log-off needs the setting switched on and a login other than the built-in administrator's,
// who can thus close the program without losing the session.
bool TMnuVendas::ExecutaLogoff() const
{
    return DMParametros && DMParametros->InLogoffSair && Login && !Login->InLoginAdministrador;
}

void TMnuVendas::closeEvent(QCloseEvent *e)
{
    // Stopped first, so that no further tick refreshes the alerts while the window closes.
    Timer1->stop();
    if (ExecutaLogoff()) {
        // The workstation's log-off command: a program and its arguments,
        // never passed through a shell.
        const QStringList comando = QSettings().value(QStringLiteral("ComandoLogoff")).toStringList();
        if (!comando.isEmpty() && !comando.first().isEmpty()) {
            // Started detached, so the command keeps running after this program ends.
            if (!QProcess::startDetached(comando.first(), comando.mid(1)))
                qCWarning(lcMenu) << "comando de logoff não iniciado:" << comando.first();
        }
    }
    // The window closes even if the command could not be started; that failure is just logged.
    e->accept();
}
