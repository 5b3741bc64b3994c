// The main window offscreen on a real server: the menu map and what each
// user level, screen right and module switch leaves visible, the start-up
// messages, the alert grid and its refresh, the open-report guard, the about
// box and the log-off command.

#include "admin/UConfiguracoes.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UBarraMenus.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "shell/USobre.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QPushButton>
#include <QMessageBox>
#include <QScopeGuard>
#include <QAbstractButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The menu map, in order: submenus and items, separators left out.
const QStringList MapaEsperado{
    u"Administração"_s,
    u"Administração/Upgrade da Base de Dados"_s,
    u"Administração/Personalização do Sistema"_s,
    u"Administração/Alterar Senha de Usuário"_s,
    u"Administração/Auditoria"_s,
    u"Administração/Backup"_s,
    u"Administração/Gerenciador de Usuários/Senhas"_s,
    u"Administração/Importação de Clientes"_s,
    u"Administração/Importação de Produtos"_s,
    u"Administração/Sair"_s,
    u"Tabelas Básicas"_s,
    u"Tabelas Básicas/Clientes"_s,
    u"Tabelas Básicas/Clientes/Clientes"_s,
    u"Tabelas Básicas/Clientes/Contatos/Prospects"_s,
    u"Tabelas Básicas/Clientes/Grupos de Empresa"_s,
    u"Tabelas Básicas/Clientes/Ramos de Atividade"_s,
    u"Tabelas Básicas/Clientes/Tipos de Cliente"_s,
    u"Tabelas Básicas/Produtos"_s,
    u"Tabelas Básicas/Produtos/Produtos"_s,
    u"Tabelas Básicas/Produtos/Cartelas de Cor"_s,
    u"Tabelas Básicas/Produtos/Grades de Tamanho"_s,
    u"Tabelas Básicas/Produtos/Grupos de Produto"_s,
    u"Tabelas Básicas/Produtos/Unidades de Medida"_s,
    u"Tabelas Básicas/Produtos/Reajuste de Preços"_s,
    u"Tabelas Básicas/Obras/Projetos"_s,
    u"Tabelas Básicas/Representadas"_s,
    u"Tabelas Básicas/Vendedores"_s,
    u"Tabelas Básicas/Bancos/Contas"_s,
    u"Tabelas Básicas/Cartórios"_s,
    u"Tabelas Básicas/Categorias"_s,
    u"Tabelas Básicas/Cidades"_s,
    u"Tabelas Básicas/Classes Gerenciais"_s,
    u"Tabelas Básicas/Códigos de Movimentação"_s,
    u"Tabelas Básicas/Condições de Pagamento"_s,
    u"Tabelas Básicas/Estados (UF)"_s,
    u"Tabelas Básicas/Feriados"_s,
    u"Tabelas Básicas/Filiais/Empresas"_s,
    u"Tabelas Básicas/Lista de Preços"_s,
    u"Tabelas Básicas/Modelos de Proposta"_s,
    u"Tabelas Básicas/Moedas/Cotações"_s,
    u"Tabelas Básicas/Motivos Bloqueio/Cancelamento"_s,
    u"Tabelas Básicas/Países"_s,
    u"Tabelas Básicas/Regiões"_s,
    u"Tabelas Básicas/Status"_s,
    u"Tabelas Básicas/Tipos de Cobrança"_s,
    u"Tabelas Básicas/Transportadoras"_s,
    u"Tabelas Básicas/Unidades de Empresa"_s,
    u"Operacional"_s,
    u"Operacional/Propostas"_s,
    u"Operacional/Pedidos"_s,
    u"Operacional/Histórico de Visitas/Contatos"_s,
    u"Operacional/Metas de Vendas"_s,
    u"Operacional/Controle de Comissões"_s,
    u"Operacional/Conta Corrente - Representadas"_s,
    u"Operacional/Contas a Pagar"_s,
    u"Operacional/Contas a Receber"_s,
    u"Operacional/Movimento Financeiro"_s,
    u"Consultas"_s,
    u"Consultas/Clientes - Mala Direta"_s,
    u"Consultas/Clientes - Mapa de Cidades"_s,
    u"Consultas/Específicas/Personalizadas"_s,
    u"Consultas/Vendas - Gerencial"_s,
    u"Consultas/Vendas - Gráficos"_s,
    u"Consultas/Vendas por Cliente (Mix de Produtos)"_s,
    u"Consultas/Vendas por Cliente (Pedidos)"_s,
    u"Consultas/Vendas por Cliente (Pocket/Palm)"_s,
    u"Consultas/Vendas por Produto (Pedidos)"_s,
    u"Consultas/Calcula Preço de Produto"_s,
    u"Consultas/Fluxo de Caixa"_s,
    u"Relatorios de Clientes"_s,
    u"Relatorios de Clientes/Analítico e Sintético"_s,
    u"Relatorios de Clientes/Aniversariantes"_s,
    u"Relatorios de Clientes/Agendados + Visitas"_s,
    u"Relatorios de Clientes/Contatos/Prospects"_s,
    u"Relatorios de Clientes/Resumo IBGE"_s,
    u"Relatorios de Clientes/Histórico de Clientes"_s,
    u"Relatorios de Clientes/Etiquetas de Clientes"_s,
    u"Relatorios de Clientes/Etiquetas de Representadas"_s,
    u"Relatorios de Vendas"_s,
    u"Relatorios de Vendas/Acumuladas no Ano"_s,
    u"Relatorios de Vendas/Bonificações/Trocas"_s,
    u"Relatorios de Vendas/Grupos e Clientes"_s,
    u"Relatorios de Vendas/Representadas e Clientes"_s,
    u"Relatorios de Vendas/Representadas e Grupos"_s,
    u"Relatorios de Vendas/Representadas e Vendedores"_s,
    u"Relatorios de Vendas/Sintético (Produtos)"_s,
    u"Relatorios de Vendas/Resumo Diário"_s,
    u"Relatorios de Vendas/Resumo Representadas x Vendedores"_s,
    u"Relatorios de Vendas/Analítico (Detalhado)"_s,
    u"Relatorios de Vendas/Ranking (Curva)"_s,
    u"Relatorios de Vendas/Sintético (Comissões)"_s,
    u"Relatorios de Vendas/Propostas"_s,
    u"Relatorios de Vendas/Resumo de Propostas"_s,
    u"Outros Relatórios"_s,
    u"Outros Relatórios/Produtos - Cadastral"_s,
    u"Outros Relatórios/Comissões em Aberto"_s,
    u"Outros Relatórios/Comissões Recebidas"_s,
    u"Outros Relatórios/Comissões de Entregas"_s,
    u"Outros Relatórios/Resumo de Comissões de Entregas"_s,
    u"Outros Relatórios/Entregas em Aberto"_s,
    u"Outros Relatórios/Entregas Realizadas"_s,
    u"Outros Relatórios/Contas a Pagar"_s,
    u"Outros Relatórios/Contas a Pagar/Títulos em Aberto"_s,
    u"Outros Relatórios/Contas a Pagar/Títulos Emitidos"_s,
    u"Outros Relatórios/Contas a Pagar/Baixas"_s,
    u"Outros Relatórios/Contas a Receber"_s,
    u"Outros Relatórios/Contas a Receber/Títulos em Aberto"_s,
    u"Outros Relatórios/Contas a Receber/Títulos Emitidos"_s,
    u"Outros Relatórios/Contas a Receber/Baixas"_s,
    u"Outros Relatórios/Gerenciais"_s,
    u"Outros Relatórios/Gerenciais/Mensal por Classe"_s,
    u"Outros Relatórios/Gerenciais/Mensal por Cliente"_s,
    u"Outros Relatórios/Gerenciais/Mensal por Fornecedor"_s,
    u"Outros Relatórios/Movimento Financeiro"_s,
    u"Info..."_s,
    u"Info.../Info do sistema..."_s,
};

// Captions in toolbar order. mapaDoMenu compares them as a list, and visibilidade appends them,
// prefixed with "ToolBar1/", after the menu paths, so a moved button changes the result of both
// tests.
const QStringList BotoesEsperados{u"Clientes"_s,  u"Produtos"_s, u"Representadas"_s, u"Vendedores"_s,
                                  u"Propostas"_s, u"Pedidos"_s,  u"Relatórios"_s};

// Every screen key the menu reads.
const QStringList Telas{
    u"BrwClientes"_s, u"BrwAtividades"_s, u"BrwGrupoClientes"_s, u"BrwProdutos"_s, u"BrwFornecedores"_s,
    u"BrwRepresentantes"_s, u"BrwBancosContas"_s, u"BrwCartelas"_s, u"BrwCartorios"_s, u"BrwCategorias"_s,
    u"BrwCidades"_s, u"BrwClasses"_s, u"BrwCodigosMovimentacao"_s, u"BrwCondicoesPagto"_s, u"BrwEstados"_s,
    u"BrwFeriados"_s, u"BrwFiliais"_s, u"BrwGrades"_s, u"BrwListaPrecos"_s, u"BrwPropostas"_s, u"BrwMoedas"_s,
    u"BrwMotivosBloqueio"_s, u"BrwRegioes"_s, u"BrwTabelaStatus"_s, u"BrwTiposCobranca"_s,
    u"BrwTransportadoras"_s, u"BrwUnidades"_s, u"BrwObras"_s, u"BrwPropostasVendas"_s, u"BrwPedidos"_s,
    u"BrwHistoricoClientes"_s, u"BrwMetas"_s, u"BrwComissoes"_s, u"BrwContaCorrenteFornecedores"_s,
    u"BrwTitulosPagar"_s, u"BrwTitulosReceber"_s, u"BrwMovimentoFinanceiro"_s, u"ConFluxoCaixa"_s,
    u"RelContasPagar"_s, u"RelContasReceber"_s, u"RelGerenciais"_s, u"RelComissoesAberto"_s,
    u"RelComissoesRecebidas"_s, u"RelEntregasAberto"_s, u"RelEntregasRealizadas"_s, u"RelComissoesEntregas"_s,
    u"RelResumoComissoesEntregas"_s, u"RelMovimentoFinanceiro"_s, u"RelVendasAnalitico"_s,
    u"RelVendasRanking"_s, u"RelVendasSintetico"_s, u"BrwPaises"_s, u"BrwUsuarios"_s,
};

// Module switches of a case.
enum Chave {
    // One bit per switch, so a case can clear some of them with `Todas & ~Wts`, which is 511 - 32
    // = 479. Todas is the sum of the nine bits, 1 + 2 + 4 + ... + 256. A tenth switch would take
    // 512, raise Todas to 1023 and need its own line in Chaves().
    Financeiro = 1, Propostas = 2, Parcelas = 4, Obras = 8, Entrega = 16, Wts = 32, MoedaPadrao = 64, Cartela = 128,
    Grade = 256, Todas = 511
};

// The toolbar's buttons in order (not the toolbar's own extension button).
QList<QToolButton *> Botoes(TMnuVendas &j)
{
    // The toolbar's actions are walked rather than its child widgets, because the actions keep the
    // order shown on screen. The cast drops a separator, whose widget is no QToolButton.
    QList<QToolButton *> botoes;
    for (QAction *a : j.ToolBar1->actions())
        if (auto *b = qobject_cast<QToolButton *>(j.ToolBar1->widgetForAction(a)))
            botoes << b;
    return botoes;
}

// Lists what the user can see, in the notation of MapaEsperado: a menu before its items, depth
// first, then the buttons as "ToolBar1/caption". A hidden menu is skipped with its whole subtree.
// It reads the visible flag of the actions, so the window itself need not be on screen.
QStringList Visiveis(TMnuVendas &j)
{
    QStringList v;
    // The walk calls itself for submenus, so it needs a named std::function; a lambda held in an
    // `auto` variable could not refer to itself in its own initializer.
    std::function<void(QMenu *, const QString &)> percorre = [&](QMenu *menu, const QString &prefixo) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            // The mnemonic mark goes, so "&Clientes" under "Tabelas Básicas" gives "Tabelas
            // Básicas/Clientes". Some captions hold a slash of their own, as "Contatos/Prospects"
            // does, so a path can be compared as a whole or by prefix but not split back into
            // levels.
            const QString caminho = prefixo + u"/"_s + QString(a->text()).remove(u'&');
            v << caminho;
            if (a->menu())
                percorre(a->menu(), caminho);
        }
    };
    for (QAction *a : j.MainMenu1->actions()) {
        if (!a->isVisible())
            continue;
        const QString caminho = QString(a->text()).remove(u'&');
        v << caminho;
        // Each entry of the bar has to carry a submenu: percorre uses the pointer at once, without
        // a null check.
        percorre(a->menu(), caminho);
    }
    // isHidden() tells whether the toolbar was hidden explicitly, which holds even while the
    // window was never shown; isVisible() would be false in that state. For the same reason a
    // button is judged by its action and not by the widget.
    if (!j.ToolBar1->isHidden())
        for (QToolButton *b : Botoes(j))
            if (j.AcaoBotao(b)->isVisible())
                v << u"ToolBar1/"_s + b->text();
    return v;
}

} // namespace

// One database, one login and one parameter object serve the whole run, while each test builds its
// own main window through NovaJanela(). A test first sets user, switches and restrictions, then
// creates the window and calls FormShow(), which does the start-up work. init() restores the
// common state, so what it does not cover (registered openers, table rows, the alert flags of the
// login) must be set or put back by the test that uses it.
class TestUMnuVendas : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Declared after m_banco, so that it is also destroyed before it if cleanupTestCase() does not
    // run: its connection points at that database.
    std::unique_ptr<TLogin> m_login;
    // Filled by the message script: notices here, questions in m_perguntas. NovaJanela() empties
    // both, so a check covers what happened since the latest window was created.
    QStringList m_mensagens;
    QStringList m_perguntas;
    // The answer given to each question while the script is installed; true means "Sim".
    bool m_resposta = false;
    // The window's clock in milliseconds. Tests move it by hand to reach the alert refresh times
    // without waiting.
    qint64 m_agora = 0;

    TConexao *Banco() { return &m_banco->Conexao(); }
    TDMParametros &Dm() { return *DMParametros; }

    // Every switch off, the version current, a recent backup, no alerts.
    void CachePadrao()
    {
        // Writes to the parameters in memory, not to the Config table. InSenhaRelatorios and
        // DsSigla are not among the fields reset, so a test that changes them has to put them back
        // itself.
        TDMParametros &p = Dm();
        p.InUtilizaFinanceiro = p.InUtilizaPropostas = p.InUtilizaParcelas = p.InModuloObras = false;
        p.InControleEntrega = p.InWTS = p.InInativarClientes = p.InLogoffSair = false;
        p.CdMoedaPadrao = p.InCartelaCores = p.InGradeProdutos = 0;
        p.InExibirAlertas = 0;
        // The version and the backup time below keep both start-up prompts quiet. Without them the
        // tests that expect an empty message list would find a notice or a question there.
        p.DsVersaoBase = QString::fromLatin1(TLogin::Versao);
        p.CdConfiguracao = 1;
        p.QtDiasBackup = 7;
        p.DtUltimoBackup = QDateTime::currentDateTime();
        p.InFormatoPedido = 0;
    }

    // Sets the nine switches together: a bit missing from `chaves` turns its switch off, whatever
    // it was before. Call it before FormShow(), which works out the menu from these values.
    void Chaves(int chaves)
    {
        TDMParametros &p = Dm();
        p.InUtilizaFinanceiro = chaves & Financeiro;
        p.InUtilizaPropostas = chaves & Propostas;
        p.InUtilizaParcelas = chaves & Parcelas;
        p.InModuloObras = chaves & Obras;
        p.InControleEntrega = chaves & Entrega;
        p.InWTS = chaves & Wts;
        // These three fields get 1 or 0 instead of the masked value, which would be 64, 128 or
        // 256.
        p.CdMoedaPadrao = (chaves & MoedaPadrao) ? 1 : 0;
        p.InCartelaCores = (chaves & Cartela) ? 1 : 0;
        p.InGradeProdutos = (chaves & Grade) ? 1 : 0;
    }

    // Keeps the three login fields consistent with each other. Level 1 without an administrator
    // login ends with InAdministrador true but InLoginAdministrador false, and several rows of
    // visibilidade, the backup reminder and the log-off test depend on that difference.
    void Usuario(int nivel, bool administrador)
    {
        m_login->InContraSenha = nivel;
        m_login->InLoginAdministrador = administrador;
        m_login->InAdministrador = administrador || nivel == 1;
    }

    // Replaces the screen restrictions of user 50, the one logged in; an empty list lifts them.
    // The insert selects from Telas, so a key without a row there adds nothing and raises no
    // error. That is why initTestCase() first completes the table with the keys in Telas.
    void Restricoes(const QStringList &telas)
    {
        Executa(u"DELETE FROM RestricoesTela WHERE CdUsuario = 50"_s, {}, Banco());
        for (const QString &t : telas)
            Executa(u"INSERT INTO RestricoesTela (CdUsuario, CdTela) "
                    "SELECT 50, CdTela FROM Telas WHERE DsTelaInterno = :t"_s,
                    {{u"t"_s, t}}, Banco());
    }

    // Installs a script that takes the place of the message boxes, so no test blocks on one.
    // lembreteDeBackupComAviso removes it to see the real box and calls this again to put it back.
    void RoteiroMensagens()
    {
        DefineRoteiroMensagens([this](TTipoMensagem tipo, const QString &t) {
            (tipo == TTipoMensagem::Pergunta ? m_perguntas : m_mensagens) << t;
            return m_resposta;
        });
    }

    // Clears the recorded messages and builds a window with the test clock. The lambda reads
    // m_agora at each call, so moving the clock later also affects a window that already exists.
    // FormShow() is left to the test, since some of them check the state before it.
    std::unique_ptr<TMnuVendas> NovaJanela()
    {
        m_mensagens.clear();
        m_perguntas.clear();
        return std::make_unique<TMnuVendas>(nullptr, [this] { return m_agora; });
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Several tests close the main window. By default, closing the last window asks the
        // application to quit, which would disturb the tests that still have to run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Settings outlive the process: a ComandoLogoff left by an interrupted run would otherwise
        // still be in force.
        QSettings().clear();
        m_banco = std::make_unique<TBancoTeste>(u"mnuvendas"_s);
        m_banco->AplicaUpgrade();
        TConexao *c = Banco();
        // User 50 is the one logged in by the tests, and user 51 is the sender of the alerts in
        // atualizacaoDosAlertas.
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (50, 'menu', 0), (51, 'outro', 1)"_s,
                {}, c);
        // Screen keys that the seed does not list get a row of their own.
        Executa(u"INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) "
                "SELECT 1000 + n, t, t, 1 FROM unnest(CAST(:telas AS VARCHAR[])) WITH ORDINALITY AS x(t, n) "
                "WHERE NOT EXISTS (SELECT 1 FROM Telas WHERE lower(DsTelaInterno) = lower(x.t))"_s,
                {{u"telas"_s, u"{%1}"_s.arg(Telas.join(u','))}}, c);

        m_login = std::make_unique<TLogin>();
        // Copied into the hook by value, so the login can ask for the connection parameters
        // without reaching back into m_banco.
        const TParametrosConexao p = m_banco->Parametros();
        m_login->ADOConexao.DefineGancho([p] { return p; });
        m_login->DsUsuario = u"menu"_s;
        // Must stay 50: Restricoes() and the alert rows of the tests are written for this user
        // code.
        m_login->CdUsuario = 50;
        m_login->DsServidor = u"Servidor1"_s;
        m_login->DsDatabase = u"Vendas"_s;
        // The pointer is not kept here. The check on the next line shows that the constructor
        // fills the global DMParametros, which Dm() dereferences, so this has to be done before
        // the first init().
        new TDMParametros(m_login.get());
        QVERIFY(DMParametros);
        RoteiroMensagens();
    }

    // The scripts go first, because the message script captures this object. Then the login is
    // released before the database its connection uses.
    void cleanupTestCase()
    {
        DefineRoteiroMensagens(nullptr);
        DefineRoteiroJanelas(nullptr);
        m_login.reset();
        m_banco.reset();
    }

    // Qt Test runs this before each test function and before each row of a data-driven one, so
    // rows do not inherit switches, level or restrictions from the row before.
    void init()
    {
        CachePadrao();
        Usuario(0, false);
        Restricoes({});
        m_resposta = false;
        m_agora = 0;
    }

    // FormShow() is not called, so the map is the full one even though init() left the switches
    // off. This is the list visibilidade starts from when it works out what should remain.
    void mapaDoMenu()
    {
        auto j = NovaJanela();
        QCOMPARE(j->Caminhos(), MapaEsperado);
        QCOMPARE(j->windowTitle(), u"Módulo Korvane - Controle de Pedidos e Comissões"_s);
        QStringList botoes;
        for (QToolButton *b : Botoes(*j)) {
            QVERIFY(j->AcaoBotao(b));
            botoes << b->text();
            QCOMPARE(b->toolTip(), u"Clique para abrir menu"_s);
            QCOMPARE(b->popupMode(), QToolButton::InstantPopup);
            QVERIFY(b->menu());
        }
        QCOMPARE(botoes, BotoesEsperados);
        // Captions of a button's drop-down, in order. The order matters beyond this test:
        // novosRegistrosEmSequencia and novoPedidoImpresso take the first entry as the one that
        // creates a record.
        auto popup = [&](QToolButton *b) {
            QStringList t;
            for (QAction *a : b->menu()->actions())
                t << a->text();
            return t;
        };
        QCOMPARE(popup(j->btnClientes), (QStringList{u"Novo"_s, u"Consulta"_s}));
        QCOMPARE(popup(j->btnRepresentadas), (QStringList{u"Nova"_s, u"Consulta"_s}));
        QCOMPARE(popup(j->btnPropostas), (QStringList{u"Nova"_s, u"Consulta"_s}));
        QCOMPARE(popup(j->btnPedidos), (QStringList{u"Novo"_s, u"Consulta"_s}));
        QCOMPARE(popup(j->btnRelatorios), (QStringList{u"Clientes (Analítico e Sintético)"_s,
                                                       u"Vendas - Ranking (Curva)"_s, u"Vendas - Sintético"_s}));
    }

    // Each row names what must be hidden; visibilidade expects all the rest of the map to show. A
    // hidden item missing from the last column therefore fails the row, just as one listed by
    // mistake does.
    void visibilidade_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<int>("chaves");
        QTest::addColumn<QStringList>("restricoes");
        // Hidden items; "X/*" is X with everything under it.
        QTest::addColumn<QStringList>("ocultos");

        // Hidden from a login that is no administrator when the Wts switch is on. With the switch
        // off the shorter list `backup` applies, and "Personalização do Sistema" and "Auditoria"
        // stay in view.
        const QStringList adminWts{u"Administração/Upgrade da Base de Dados"_s,
                                   u"Administração/Personalização do Sistema"_s, u"Administração/Auditoria"_s,
                                   u"Administração/Backup"_s};
        const QStringList gerenciador{u"Administração/Gerenciador de Usuários/Senhas"_s};
        // Only the administrators' group can dump or upgrade the database.
        const QStringList backup{u"Administração/Backup"_s, u"Administração/Upgrade da Base de Dados"_s};

        // The baseline: with an administrator, all switches on and no restriction, nothing in the
        // map may be hidden.
        QTest::newRow("administrador, tudo ligado") << 1 << true << int(Todas) << QStringList() << QStringList();
        // The parentheses around the joined lists are needed: without them each further << would
        // be taken as the value of another column of the row.
        QTest::newRow("nível 1 sem login de administrador")
            << 1 << false << int(Todas) << QStringList() << (QStringList() << gerenciador << adminWts);
        // The restriction on BrwPaises is really stored, yet the expected list is empty: this item
        // does not follow its screen key.
        QTest::newRow("Países com restrição continua visível")
            << 1 << true << int(Todas) << QStringList{u"BrwPaises"_s} << QStringList();
        QTest::newRow("BrwPedidos esconde Pedidos e seu botão")
            << 1 << true << int(Todas) << QStringList{u"BrwPedidos"_s}
            << QStringList{u"Operacional/Pedidos"_s, u"ToolBar1/Pedidos"_s};
        // One key takes away a submenu, a toolbar button and a whole report menu. "Fluxo de Caixa"
        // and "Gerenciais" are in the list because of level 0, not of the key, as the other level
        // 0 rows show without it.
        QTest::newRow("BrwClientes esconde o submenu, o botão e os relatórios de clientes")
            << 0 << false << int(Todas) << QStringList{u"BrwClientes"_s}
            << (QStringList{u"Tabelas Básicas/Clientes/*"_s, u"ToolBar1/Clientes"_s, u"Relatorios de Clientes/*"_s,
                            u"Consultas/Fluxo de Caixa"_s, u"Outros Relatórios/Gerenciais/*"_s}
                << gerenciador << adminWts);
        // The report has a key of its own, RelComissoesAberto, so restricting the screen hides the
        // "Operacional" item and leaves the report in place.
        QTest::newRow("BrwComissoes não esconde Comissões em Aberto")
            << 1 << true << int(Todas) << QStringList{u"BrwComissoes"_s}
            << QStringList{u"Operacional/Controle de Comissões"_s};
        QTest::newRow("BrwProdutos esconde o submenu, o botão e o relatório cadastral")
            << 1 << true << int(Todas) << QStringList{u"BrwProdutos"_s}
            << QStringList{u"Tabelas Básicas/Produtos/*"_s, u"ToolBar1/Produtos"_s,
                           u"Outros Relatórios/Produtos - Cadastral"_s};
        // Screen and report rights are separate. BrwTitulosReceber hides the "Operacional" item
        // but not the "Contas a Receber" reports, and BrwPropostasVendas leaves the two proposal
        // reports under "Relatorios de Vendas" visible.
        QTest::newRow("direitos de relatórios e consultas")
            << 1 << true << int(Todas)
            << QStringList{u"RelVendasAnalitico"_s, u"RelContasPagar"_s, u"ConFluxoCaixa"_s,
                           u"RelEntregasAberto"_s, u"BrwPropostasVendas"_s, u"BrwTitulosReceber"_s}
            << QStringList{u"Relatorios de Vendas/Analítico (Detalhado)"_s, u"Outros Relatórios/Contas a Pagar/*"_s,
                           u"Consultas/Fluxo de Caixa"_s, u"Outros Relatórios/Entregas em Aberto"_s,
                           u"Operacional/Propostas"_s, u"ToolBar1/Propostas"_s, u"Operacional/Contas a Receber"_s};
        // Zero also turns Wts off, so the administration items expected to go are those of
        // `gerenciador` and `backup`, not the longer adminWts.
        QTest::newRow("chaves desligadas, nível 0")
            << 0 << false << 0 << QStringList()
            << (QStringList{u"Tabelas Básicas/Bancos/Contas"_s,
                            u"Tabelas Básicas/Cartórios"_s,
                            u"Tabelas Básicas/Classes Gerenciais"_s,
                            u"Tabelas Básicas/Tipos de Cobrança"_s,
                            u"Tabelas Básicas/Moedas/Cotações"_s,
                            u"Tabelas Básicas/Modelos de Proposta"_s,
                            u"Tabelas Básicas/Obras/Projetos"_s,
                            u"Tabelas Básicas/Produtos/Cartelas de Cor"_s,
                            u"Tabelas Básicas/Produtos/Grades de Tamanho"_s,
                            u"Operacional/Propostas"_s,
                            u"Operacional/Controle de Comissões"_s,
                            u"Operacional/Contas a Pagar"_s,
                            u"Operacional/Contas a Receber"_s,
                            u"Operacional/Movimento Financeiro"_s,
                            u"Consultas/Fluxo de Caixa"_s,
                            u"Relatorios de Vendas/Propostas"_s,
                            u"Relatorios de Vendas/Resumo de Propostas"_s,
                            u"Outros Relatórios/Comissões em Aberto"_s,
                            u"Outros Relatórios/Comissões Recebidas"_s,
                            u"Outros Relatórios/Comissões de Entregas"_s,
                            u"Outros Relatórios/Resumo de Comissões de Entregas"_s,
                            u"Outros Relatórios/Entregas em Aberto"_s,
                            u"Outros Relatórios/Entregas Realizadas"_s,
                            u"Outros Relatórios/Contas a Pagar/*"_s,
                            u"Outros Relatórios/Contas a Receber/*"_s,
                            u"Outros Relatórios/Gerenciais/*"_s,
                            u"Outros Relatórios/Movimento Financeiro"_s,
                            u"ToolBar1/Propostas"_s}
                << gerenciador << backup);
        QTest::newRow("nível 1 sem ser administrador")
            << 1 << false << int(Todas) << QStringList() << (gerenciador + adminWts);
        // 511 & ~32 leaves 479: all but the remote access switch. Compared with the level 0 row
        // that has it on, "Personalização do Sistema" and "Auditoria" come back.
        QTest::newRow("nível 0 sem a chave de acesso remoto")
            << 0 << false << int(Todas & ~Wts) << QStringList()
            << (QStringList{u"Consultas/Fluxo de Caixa"_s, u"Outros Relatórios/Gerenciais/*"_s} << gerenciador
                << backup);
        // Both levels give the same result: three whole menus and the seven buttons go, while the
        // report menus remain except "Gerenciais". visibilidade also checks that the toolbar
        // itself is hidden from level 2 up.
        for (int nivel : {2, 3})
            QTest::newRow(qPrintable(u"nível %1"_s.arg(nivel)))
                << nivel << false << int(Todas) << QStringList()
                << (QStringList{u"Administração/*"_s, u"Tabelas Básicas/*"_s, u"Operacional/*"_s,
                                u"Consultas/Fluxo de Caixa"_s, u"Outros Relatórios/Gerenciais/*"_s}
                    << u"ToolBar1/Clientes"_s << u"ToolBar1/Produtos"_s << u"ToolBar1/Representadas"_s
                    << u"ToolBar1/Vendedores"_s << u"ToolBar1/Propostas"_s << u"ToolBar1/Pedidos"_s
                    << u"ToolBar1/Relatórios"_s);
        // A menu left with separators and hidden items goes.
        QTest::newRow("Outros Relatórios vazio")
            << 1 << true << int(Todas & ~(Financeiro | Parcelas | Entrega)) << QStringList{u"BrwProdutos"_s}
            << QStringList{u"Outros Relatórios/*"_s, u"Tabelas Básicas/Produtos/*"_s, u"ToolBar1/Produtos"_s,
                           u"Tabelas Básicas/Bancos/Contas"_s, u"Tabelas Básicas/Cartórios"_s,
                           u"Tabelas Básicas/Classes Gerenciais"_s, u"Tabelas Básicas/Tipos de Cobrança"_s,
                           u"Operacional/Controle de Comissões"_s, u"Operacional/Contas a Pagar"_s,
                           u"Operacional/Contas a Receber"_s, u"Operacional/Movimento Financeiro"_s,
                           u"Consultas/Fluxo de Caixa"_s};
        // "Operacional" has nine items. The four restricted keys remove Pedidos, Histórico, Metas
        // and Conta Corrente, and the three switches turned off remove the other five, so the menu
        // itself has to disappear.
        QTest::newRow("Operacional vazio")
            << 1 << true << int(Todas & ~(Financeiro | Parcelas | Propostas))
            << QStringList{u"BrwPedidos"_s, u"BrwHistoricoClientes"_s, u"BrwMetas"_s,
                           u"BrwContaCorrenteFornecedores"_s}
            << QStringList{u"Operacional/*"_s, u"ToolBar1/Propostas"_s, u"ToolBar1/Pedidos"_s,
                           u"Tabelas Básicas/Bancos/Contas"_s, u"Tabelas Básicas/Cartórios"_s,
                           u"Tabelas Básicas/Classes Gerenciais"_s, u"Tabelas Básicas/Tipos de Cobrança"_s,
                           u"Tabelas Básicas/Modelos de Proposta"_s, u"Consultas/Fluxo de Caixa"_s,
                           u"Relatorios de Vendas/Propostas"_s, u"Relatorios de Vendas/Resumo de Propostas"_s,
                           u"Outros Relatórios/Comissões em Aberto"_s, u"Outros Relatórios/Comissões Recebidas"_s,
                           u"Outros Relatórios/Contas a Pagar/*"_s, u"Outros Relatórios/Contas a Receber/*"_s,
                           u"Outros Relatórios/Gerenciais/*"_s, u"Outros Relatórios/Movimento Financeiro"_s};
    }
    void visibilidade()
    {
        QFETCH(int, nivel);
        QFETCH(bool, administrador);
        QFETCH(int, chaves);
        QFETCH(QStringList, restricoes);
        QFETCH(QStringList, ocultos);
        // User, switches and restrictions come before the window, because FormShow() reads them
        // when it computes the menu.
        Usuario(nivel, administrador);
        Chaves(chaves);
        Restricoes(restricoes);
        auto j = NovaJanela();
        j->FormShow();

        // Menu paths first and buttons after them, the same order in which Visiveis() collects
        // them. The final comparison depends on it.
        QStringList todos = MapaEsperado;
        for (const QString &b : BotoesEsperados)
            todos << u"ToolBar1/"_s + b;
        QStringList esperados;
        for (const QString &c : todos) {
            bool oculto = false;
            for (const QString &o : ocultos) {
                if (o.endsWith(u"/*"_s) ? (c == o.chopped(2) || c.startsWith(o.chopped(1))) : c == o)
                    oculto = true;
            }
            if (!oculto)
                esperados << c;
        }
        // The two loops below exist for their messages, which name the path that is missing or too
        // many. The comparison after them adds what they cannot see: order and repeated entries.
        const QStringList obtidos = Visiveis(*j);
        for (const QString &c : esperados)
            QVERIFY2(obtidos.contains(c), qPrintable(u"deveria aparecer: "_s + c));
        for (const QString &c : obtidos)
            QVERIFY2(esperados.contains(c), qPrintable(u"não deveria aparecer: "_s + c));
        QCOMPARE(obtidos, esperados);

        // Separators follow the button before them; the hint panel the toolbar.
        const QList<QAction *> acoes = j->ToolBar1->actions();
        // Starts at 1 because each separator is compared with the action just before it.
        for (int i = 1; i < acoes.size(); ++i)
            if (acoes[i]->isSeparator())
                QCOMPARE(acoes[i]->isVisible(), acoes[i - 1]->isVisible());
        QCOMPARE(j->Panel1->isHidden(), j->ToolBar1->isHidden());
        QCOMPARE(j->ToolBar1->isHidden(), nivel >= 2);
    }

    // No window was registered before this test, so the items that depend on the table of openers
    // must be disabled. It runs before moduloLigadoAparece, which registers the configuration
    // screen and leaves it registered.
    void itensSemJanelaDesabilitados()
    {
        Usuario(1, true);
        Chaves(Todas);
        auto j = NovaJanela();
        j->FormShow();
        // The about box is the core's own; the rest wait for their windows.
        QVERIFY(j->Item(u"Info.../Info do sistema..."_s)->isEnabled());
        QVERIFY(j->Item(u"Administração/Sair"_s)->isEnabled());
        QVERIFY(!j->Item(u"Tabelas Básicas/Países"_s)->isEnabled());
        QVERIFY(!j->Item(u"Relatorios de Clientes/Etiquetas de Clientes"_s)->isEnabled());
        // A window that lands is enabled at the next start.
        JanelasMenu::Registra(u"TBrwPaises"_s, [](QWidget *, const QVariantList &) { return 0; });
        // A second window is needed: whether an item is enabled is settled at start-up, so the
        // first one is not expected to notice the new entry.
        auto k = NovaJanela();
        k->FormShow();
        QVERIFY(k->Item(u"Tabelas Básicas/Países"_s)->isEnabled());
        // An empty opener takes the entry back, since the table is shared by the tests that
        // follow.
        JanelasMenu::Registra(u"TBrwPaises"_s, {});
        // Clicking a disabled item opens nothing.
        int abertas = 0;
        // The script would be called for any dialog opened through the opener, so the counter
        // staying at zero shows that trigger() on a disabled action did nothing.
        DefineRoteiroJanelas([&](QDialog &) { ++abertas; return 0; });
        j->Item(u"Tabelas Básicas/Cidades"_s)->trigger();
        QCOMPARE(abertas, 0);
        DefineRoteiroJanelas(nullptr);
    }

    void avisoDeVersao_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<bool>("linhaLida");
        QTest::addColumn<QString>("aviso");
        // The first version in the text and in the row "igual" is written out, so these rows have
        // to change together with TLogin::Versao. The %1 takes the version of the database and
        // leaves empty parentheses when there is none.
        const QString texto = u"A versão do seu sistema (05.09.2016) está desatualizada, em relação à versão do "
                              "servidor (%1).\nPor favor, verifique com a área de TI."_s;
        QTest::newRow("igual") << u"05.09.2016"_s << true << QString();
        QTest::newRow("diferente") << u"01.02.2015"_s << true << texto.arg(u"01.02.2015"_s);
        QTest::newRow("vazia") << QString() << true << texto.arg(QString());
        QTest::newRow("sem linha de Config") << QString() << false << texto.arg(QString());
    }
    void avisoDeVersao()
    {
        QFETCH(QString, versao);
        QFETCH(bool, linhaLida);
        QFETCH(QString, aviso);
        // Two routes to an unknown version. With a row, the value goes through the Config table
        // and is loaded as at log-in; without one, the memory is put in the state of a
        // configuration that was never read, with code 0 and no version.
        if (linhaLida) {
            // A null QString is bound as SQL NULL, so the row "vazia" tests a column without a
            // value rather than one with an empty text.
            Executa(u"UPDATE Config SET DsVersaoBase = :v"_s, {{u"v"_s, versao.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(versao)}}, Banco());
            Dm().CarregaConfiguracoes();
        } else {
            Dm().CdConfiguracao = 0;
            Dm().DsVersaoBase.clear();
        }
        // Loading from the table replaced what init() had set. Backup and alerts are made quiet
        // again, so that the version notice is the one message that can appear.
        Dm().QtDiasBackup = 7;
        Dm().DtUltimoBackup = QDateTime::currentDateTime();
        Dm().InExibirAlertas = 0;
        auto j = NovaJanela();
        j->FormShow();
        QCOMPARE(m_mensagens, aviso.isEmpty() ? QStringList() : QStringList{aviso});
        // The program goes on: the menu is computed all the same.
        QVERIFY(j->Item(u"Info.../Info do sistema..."_s)->isVisible());
        j->FormShow();  // once per run
        QCOMPARE(m_mensagens.size(), aviso.isEmpty() ? 0 : 1);
    }

    void lembreteDeBackup_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QDateTime>("ultimo");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("administrador");
        // Dates are taken relative to today and counted in calendar days, not in hours: with a
        // limit of 0, a backup at 23:59 yesterday is already due, while one made a second after
        // midnight today is not. The limit itself is still in time: with 7 days, 7 days ago is
        // quiet and 8 days ago asks.
        const QDate hoje = QDate::currentDate();
        QTest::newRow("0 dias, feito hoje") << 0 << QDateTime(hoje, QTime(0, 0, 1)) << false << 1 << true;
        QTest::newRow("0 dias, feito ontem") << 0 << QDateTime(hoje.addDays(-1), QTime(23, 59)) << true << 1 << true;
        // DataHoraZero() stands for a backup that was never made, which asks whatever the limit,
        // provided the login may dump the database.
        QTest::newRow("nunca feito") << 7 << DataHoraZero() << true << 1 << true;
        QTest::newRow("7 dias, há 7 dias") << 7 << QDateTime(hoje.addDays(-7), QTime(8, 0)) << false << 1 << true;
        QTest::newRow("7 dias, há 8 dias") << 7 << QDateTime(hoje.addDays(-8), QTime(8, 0)) << true << 1 << true;
        // The logins that cannot dump the database are never asked.
        QTest::newRow("nível 0, nunca feito") << 7 << DataHoraZero() << false << 0 << false;
        QTest::newRow("nível 1 sem ser administrador") << 7 << DataHoraZero() << false << 1 << false;
    }
    void lembreteDeBackup()
    {
        QFETCH(int, dias);
        QFETCH(QDateTime, ultimo);
        QFETCH(bool, pergunta);
        QFETCH(int, nivel);
        QFETCH(bool, administrador);
        Usuario(nivel, administrador);
        Dm().QtDiasBackup = dias;
        Dm().DtUltimoBackup = ultimo;
        m_resposta = true;  // "Sim": the backup window opens once it exists
        auto j = NovaJanela();
        j->FormShow();
        QCOMPARE(m_perguntas, pergunta ? QStringList{u"O último Backup foi efetuado há mais de %1 dias.\n"
                                                     "Deseja efetuar o Backup agora ?"_s.arg(dias)}
                                       : QStringList());
        // "Sim" was answered but no backup window is registered here, so this also checks that
        // opening a missing one goes by without an error message.
        QVERIFY(m_mensagens.isEmpty());
    }

    // Every top-level menu shows at the window's own width: the bar takes
    // more rows instead of hiding menus behind its overflow arrow; a menu
    // opens by its Alt key from any row.
    void menusNaLargura_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("linhas");  // 0: as many as needed
        // At this width the number of rows depends on the font, so it is not fixed; the test still
        // demands that the eight menus fit.
        QTest::newRow("793 pixels") << 793 << 0;
        QTest::newRow("tela de 1366") << 1366 << 1;
    }
    void menusNaLargura()
    {
        QFETCH(int, largura);
        QFETCH(int, linhas);
        Usuario(1, true);
        Chaves(Todas);
        auto j = NovaJanela();
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.get()));
        j->FormShow();
        // Resized after FormShow(), when the final set of menus is known, and then waited for,
        // because the layout follows the new width through events.
        j->resize(largura, 450);
        QTRY_COMPARE(j->MainMenu1->width(), j->width());
        QCoreApplication::processEvents();
        // The eight top-level names of MapaEsperado. The administrator with all switches on hides
        // none of them, so the count of visible ones further down must be eight too.
        QCOMPARE(j->MainMenu1->actions().size(), 8);
        int vistos = 0;
        for (TLinhaMenus *linha : j->MainMenu1->Linhas()) {
            // The name Qt gives to the overflow button of a menu bar. A row may have none, or have
            // it hidden, but it must not show it.
            const auto *seta = linha->findChild<QToolButton *>(u"qt_menubar_ext_button"_s);
            QVERIFY(!seta || !seta->isVisibleTo(linha));
            for (QAction *a : linha->actions()) {
                if (!a->isVisible())
                    continue;
                ++vistos;
                // The whole caption has to lie inside its row. QRect::contains() is also false for
                // a null rectangle, so a menu that got no place at all fails here as well.
                QVERIFY2(linha->rect().contains(linha->actionGeometry(a)), qPrintable(a->text()));
            }
        }
        QCOMPARE(vistos, 8);
        if (linhas > 0)
            QCOMPARE(j->MainMenu1->Linhas().size(), linhas);
        // Sent to the native window instead of a widget, so that it passes through the normal
        // shortcut handling. "Info..." is the last menu, and so sits in the last row when the bar
        // wraps. The pop-up is closed afterwards, or it would keep taking the input.
        QTest::keyClick(j->windowHandle(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(j->mnuInfo->isVisible());
        j->mnuInfo->close();
    }

    // A module switched on in "Personalização do Sistema" shows its items in
    // the menus as soon as the screen closes, without a new start.
    void moduloLigadoAparece()
    {
        Usuario(1, true);
        m_login->DsUsuario = u"sa"_s;  // the modules page is the administrator logins'
        // A guard, because a failing QVERIFY returns from the middle of the function and the other
        // tests need the user "menu".
        auto volta = qScopeGuard([this] { m_login->DsUsuario = u"menu"_s; });
        TConexao *c = Banco();
        Executa(u"INSERT INTO Config (CdConfiguracao) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM Config)"_s, {}, c);
        // Starts with the module off in the table itself, since the screen saves there. Version
        // and backup date are made current so that start-up adds no message to the list checked at
        // the end.
        Executa(u"UPDATE Config SET InUtilizaFinanceiro = 0, DsVersaoBase = :v, DtUltimoBackup = LOCALTIMESTAMP"_s,
                {{u"v"_s, QString::fromLatin1(TLogin::Versao)}}, c);
        Dm().CarregaConfiguracoes();
        // Must precede FormShow(): the menu item is enabled only if its window is registered by
        // then. The entry stays registered after this test.
        RegistraConfiguracoes();
        auto j = NovaJanela();
        j->FormShow();
        QAction *pagar = j->Item(u"Operacional/Contas a Pagar"_s);
        QVERIFY(!pagar->isVisible());
        bool marcada = false;
        // Stands in for running the dialog: it ticks the box and presses OK in code. The
        // static_cast relies on the configuration screen being the one dialog this menu item
        // opens.
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &cfg = static_cast<TCadConfiguracoes &>(d);
            if (auto *caixa = cfg.findChild<QCheckBox *>(u"chkInUtilizaFinanceiro"_s)) {
                caixa->setChecked(true);
                marcada = true;
            }
            cfg.btnOKClick();
            return d.result();
        });
        j->Item(u"Administração/Personalização do Sistema"_s)->trigger();
        DefineRoteiroJanelas(nullptr);
        // The table is put back before the checks, so a failing one does not leave the module on.
        // The copy in memory is reset by the next init().
        Executa(u"UPDATE Config SET InUtilizaFinanceiro = 0"_s, {}, c);
        QVERIFY(marcada);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u" | "_s)));
        // `pagar` is the action fetched before the screen opened, so the same window must have
        // recomputed its menu in place.
        QVERIFY(pagar->isVisible());
        QVERIFY(j->Item(u"Operacional/Contas a Receber"_s)->isVisible());
    }

    // The reminder as the clerk gets it: a box with the warning icon.
    void lembreteDeBackupComAviso()
    {
        Usuario(1, true);
        Dm().QtDiasBackup = 7;
        Dm().DtUltimoBackup = DataHoraZero();
        auto j = NovaJanela();
        // Without the script the question shows a real box. The guard reinstalls it on any exit,
        // or later tests would stop at a box nobody answers.
        DefineRoteiroMensagens(nullptr);
        auto restaura = qScopeGuard([this] { RoteiroMensagens(); });
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QString texto;
        // FormShow() blocks while the box is open, so the inspection is queued beforehand and runs
        // inside the box's own event loop.
        QTimer::singleShot(0, this, [&] {
            // If the lambda gives up early, this closes whatever modal window is left. Otherwise
            // FormShow() would not return and the test would hang.
            auto fecha = qScopeGuard([] {
                if (QWidget *m = QApplication::activeModalWidget())
                    m->close();
            });
            QMessageBox *caixa = nullptr;
            QTRY_VERIFY((caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
            icone = caixa->icon();
            texto = caixa->text();
            for (QAbstractButton *b : caixa->buttons())
                if (b->text() == u"&Não"_s)
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        j->FormShow();
        QCOMPARE(icone, QMessageBox::Warning);
        QCOMPARE(texto, u"O último Backup foi efetuado há mais de 7 dias.\nDeseja efetuar o Backup agora ?"_s);
    }

    void coresDosAlertas()
    {
        Executa(u"DELETE FROM Titulos WHERE CdTitulo IN (7001, 7002)"_s, {}, Banco());
        Executa(u"INSERT INTO Fornecedores (CdFornecedor, DsFornecedor) VALUES (7001, 'Fornecedor cor') "
                "ON CONFLICT DO NOTHING"_s, {}, Banco());
        // Titles without settlements: the server gives them their amount as balance.
        Executa(u"INSERT INTO Titulos (CdTitulo, CdFornecedor, NrDocumento, DtVencimento, VlTitulo) VALUES "
                "(7001, 7001, 'HOJE', CURRENT_DATE, 10), (7002, 7001, 'ONTEM', CURRENT_DATE - 1, 20)"_s,
                {}, Banco());
        // Of the three kinds of alert, just the second, the one that lists these titles, is on,
        // which keeps other rows out of the grid.
        m_login->InExibirAlertas1 = false;
        m_login->InExibirAlertas2 = true;
        m_login->InExibirAlertas3 = false;
        Dm().InExibirAlertas = 1;
        auto j = NovaJanela();
        // The window is really shown here, because the test reads painted pixels. FormShow() is
        // not called by hand; the wait below lets the start-up triggered by showing the window
        // fill the grid.
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.get()));
        QTRY_VERIFY(!j->DBGridAlertas->isHidden());
        QVERIFY(!j->LabelAlertas->isHidden());
        QAbstractItemModel *m = j->DBGridAlertas->model();
        QVERIFY(m);
        // Columns are found by caption, so the test does not depend on their order; -1 means that
        // none matched.
        int colDias = -1, colDoc = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() == u"Dias"_s)
                colDias = c;
            if (m->headerData(c, Qt::Horizontal).toString() == u"Documento"_s)
                colDoc = c;
        }
        QVERIFY(colDias >= 0 && colDoc >= 0);
        // The highlight of a selected or current cell would cover the colour under test.
        j->DBGridAlertas->clearSelection();
        j->DBGridAlertas->setCurrentIndex(QModelIndex());
        // Taken once and used for all the cells. Cell positions are used directly as pixel
        // positions in it, which holds at a device pixel ratio of 1.
        const QImage imagem = j->DBGridAlertas->viewport()->grab().toImage();
        int vistas = 0;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString doc = m->data(m->index(r, colDoc)).toString();
            if (doc != u"HOJE"_s && doc != u"ONTEM"_s)
                continue;
            ++vistas;
            const bool atrasado = doc == u"ONTEM"_s;
            const QModelIndex dias = m->index(r, colDias);
            // A title due yesterday counts as overdue and one due today does not, and only the
            // "Dias" cell carries the mark: the "Documento" cell of the same row must stay
            // unmarked and unpainted.
            QCOMPARE(TDelegadoAlertas::Atrasado(dias), atrasado);
            QVERIFY(!TDelegadoAlertas::Atrasado(m->index(r, colDoc)));
            // A corner of the painted cell: red exactly for an overdue one.
            const QRect celula = j->DBGridAlertas->visualRect(dias);
            const QColor cor = imagem.pixelColor(celula.left() + 2, celula.top() + 2);
            QCOMPARE(cor == QColor(Qt::red), atrasado);
            const QRect outra = j->DBGridAlertas->visualRect(m->index(r, colDoc));
            QVERIFY(imagem.pixelColor(outra.left() + 2, outra.top() + 2) != QColor(Qt::red));
        }
        // Without this count the loop would pass even if neither title had reached the grid.
        QCOMPARE(vistas, 2);
        j->close();
        Executa(u"DELETE FROM Titulos WHERE CdTitulo IN (7001, 7002)"_s, {}, Banco());
    }

    void atualizacaoDosAlertas()
    {
        // Leaves only the first kind of alert on, the one fed by the Alertas rows inserted below.
        m_login->InExibirAlertas1 = true;
        m_login->InExibirAlertas2 = m_login->InExibirAlertas3 = false;
        Executa(u"DELETE FROM Alertas WHERE CdUsuarioDestino = 50"_s, {}, Banco());

        // Switch off: no grid and no refresh, even with alerts waiting.
        Executa(u"INSERT INTO Alertas (CdAlerta, DtAlerta, CdUsuarioOrigem, CdUsuarioDestino, DsProcesso) "
                "VALUES (8001, CURRENT_DATE, 51, 50, 'Antigo')"_s, {}, Banco());
        Dm().InExibirAlertas = 0;
        {
            auto j = NovaJanela();
            j->FormShow();
            // Well past the 30-second interval, so the grid stays hidden because of the switch and
            // not because the refresh was not due.
            m_agora = 60000;
            j->Timer1Timer();
            QVERIFY(j->DBGridAlertas->isHidden());
            QVERIFY(j->LabelAlertas->isHidden());
        }
        Executa(u"DELETE FROM Alertas WHERE CdUsuarioDestino = 50"_s, {}, Banco());

        Dm().InExibirAlertas = 1;
        // Back to zero before the new window is created, so that its refresh interval counts from
        // 0 and the times below are exact.
        m_agora = 0;
        auto j = NovaJanela();
        j->FormShow();
        QVERIFY(j->DBGridAlertas->isHidden());
        Executa(u"INSERT INTO Alertas (CdAlerta, DtAlerta, CdUsuarioOrigem, CdUsuarioDestino, DsProcesso) "
                "VALUES (8002, CURRENT_DATE, 51, 50, 'Novo')"_s, {}, Banco());
        // One second short of the interval: the new alert is already in the table but must not
        // show yet. At 30000 the refresh is due and the single row appears.
        m_agora = 29000;
        j->Timer1Timer();
        QVERIFY(j->DBGridAlertas->isHidden());
        m_agora = 30000;
        j->Timer1Timer();
        QVERIFY(!j->DBGridAlertas->isHidden());
        QVERIFY(!j->LabelAlertas->isHidden());
        QCOMPARE(j->DBGridAlertas->model()->rowCount(), 1);

        // A failing refresh shows no box: one line in the status bar, a pause,
        // then the grid again once it works.
        Executa(u"ALTER TABLE Alertas RENAME TO kt_alertas_fora"_s, {}, Banco());
        // Thirty seconds after the last good refresh, so this one runs and fails on the renamed
        // table. The tick at 90000 comes a normal interval later and must not raise a message
        // either.
        m_agora = 60000;
        j->Timer1Timer();
        m_agora = 90000;
        j->Timer1Timer();
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'\n')));
        QVERIFY2(j->StatusPainel[2]->text().startsWith(u"Alertas não atualizados: "_s),
                 qPrintable(j->StatusPainel[2]->text()));
        Executa(u"ALTER TABLE kt_alertas_fora RENAME TO Alertas"_s, {}, Banco());
        // Five minutes after the failure at 60000, that is 360000, when the pause is over. The
        // table has its name back by then, so the refresh succeeds and clears the error line in
        // the status bar.
        m_agora = 60000 + 300000;
        j->Timer1Timer();
        QVERIFY(j->StatusPainel[2]->text().isEmpty());
        QVERIFY(!j->DBGridAlertas->isHidden());
        Executa(u"DELETE FROM Alertas WHERE CdUsuarioDestino = 50"_s, {}, Banco());
    }

    void barraDeStatus()
    {
        auto j = NovaJanela();
        // Called directly so the panels are filled without waiting for the first tick.
        j->Timer1Timer();
        // Server, database and user are joined as server\database.user in lower case: "Servidor1",
        // "Vendas" and "menu" from initTestCase().
        QCOMPARE(j->StatusPainel[0]->text(), u"servidor1\\vendas.menu"_s);
        const QString dia = j->StatusPainel[1]->text();
        const QDate hoje = QDate::currentDate();
        // Weekday name, date and a space are fixed, and so is a trailing space. What stands
        // between them is left unchecked.
        QVERIFY2(dia.startsWith(NomeDiaSemana(0, hoje) + u", "_s + hoje.toString(u"dd/MM/yy"_s) + u" "_s),
                 qPrintable(dia));
        QVERIFY(dia.endsWith(u' '));
        QCOMPARE(j->StatusPainel[2]->text(), QString());
        QCOMPARE(j->Timer1->interval(), 1000);
        QVERIFY(j->Timer1->isActive());
    }

    void inativacaoDeClientes()
    {
        // Must be set before FormShow(), which starts the job.
        Dm().InInativarClientes = true;
        auto j = NovaJanela();
        j->FormShow();
        // It follows the first paint: the window does not wait for it.
        QVERIFY(j->StatusPainel[1]->text() != u"Inativação Concluída."_s);
        QTRY_COMPARE(j->StatusPainel[1]->text(), u"Inativação Concluída."_s);
        // A failure of the procedure leaves the first text and no box.
        Executa(u"ALTER FUNCTION SPInativaAtivaClientes() RENAME TO kt_inativa_fora"_s, {}, Banco());
        // A new window is used because start-up work is done once per window. The call now fails,
        // since the function has another name.
        auto k = NovaJanela();
        k->FormShow();
        QTRY_COMPARE(k->StatusPainel[1]->text(), u"Inativando Clientes..."_s);
        // Gives the failing call time to end, so the check below sees the final text and not one
        // that was about to change. The function gets its name back before that check.
        QTest::qWait(50);
        Executa(u"ALTER FUNCTION kt_inativa_fora() RENAME TO SPInativaAtivaClientes"_s, {}, Banco());
        QCOMPARE(k->StatusPainel[1]->text(), u"Inativando Clientes..."_s);
        QVERIFY(m_mensagens.isEmpty());
    }

    void guardaDeRelatorioAberto_data()
    {
        QTest::addColumn<QString>("aberto");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("nenhum") << QString() << false;
        QTest::newRow("proposta") << u"TRelProposta"_s << true;
        // One row per order layout, 0 to 6: any of them left open blocks the next print, not just
        // the one currently configured.
        for (int f = 0; f <= 6; ++f)
            QTest::newRow(qPrintable(u"layout %1"_s.arg(f))) << TMnuVendas::LayoutPedido(f) << true;
        QTest::newRow("outro relatório") << u"TRelClientes"_s << false;
    }
    void guardaDeRelatorioAberto()
    {
        QFETCH(QString, aberto);
        QFETCH(bool, recusa);
        auto j = NovaJanela();
        // The report counts as open for as long as this object lives, so resetting the pointer
        // stands for closing it.
        std::unique_ptr<TRelatorioAberto> marca;
        if (!aberto.isEmpty())
            marca = std::make_unique<TRelatorioAberto>(aberto);
        // Stays empty when nothing is thrown, so one comparison covers both outcomes.
        QString erro;
        try {
            j->VerificaRelatorioAberto();
        } catch (const EErro &e) {
            erro = e.Mensagem();
        }
        QCOMPARE(erro, recusa ? u"Fechar o Relatório que está aberto !"_s : QString());
        marca.reset();
        QVERIFY(!RelatoriosAbertos::Aberto(aberto));
    }

    void layoutsDoPedido()
    {
        // The position in the list is the number kept in InFormatoPedido, so the order is part of
        // the stored data's meaning. Numbers outside 0 to 6 give an empty name.
        const QStringList esperados{u"TRelPedido"_s, u"TRelPedidoRetrato"_s, u"TRelPedidoRetratoSimples"_s,
                                    u"TRelPedidoGrade"_s, u"TRelPedidoGradeRetrato"_s, u"TRelPedidoRetrato2"_s,
                                    u"TRelPedidoRetrato3"_s};
        for (int f = 0; f < esperados.size(); ++f)
            QCOMPARE(TMnuVendas::LayoutPedido(f), esperados[f]);
        QVERIFY(TMnuVendas::LayoutPedido(7).isEmpty());
        QVERIFY(TMnuVendas::LayoutPedido(-1).isEmpty());
        // Without its print window a saved order prints nothing and marks nothing.
        auto j = NovaJanela();
        // Layout 3 is TRelPedidoGrade, for which no print entry is registered at this point.
        Dm().InFormatoPedido = 3;
        j->ImprimePedido(u"F"_s);
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
        QVERIFY(m_mensagens.isEmpty());
    }

    // The windows of later subsystems come through the table of openers;
    // these entries record what the main window hands them.
    void portaoDeRelatorios()
    {
        QList<QVariantList> chamadas;
        QList<QWidget *> donos;
        // The opener captures local variables by reference, so it has to be taken out again before
        // the test ends, which the last line does.
        JanelasMenu::Registra(u"TSelClientes"_s, [&](QWidget *dono, const QVariantList &args) {
            donos << dono;
            chamadas << args;
            return 0;
        });
        auto j = NovaJanela();
        j->FormShow();
        QAction *item = j->Item(u"Relatorios de Clientes/Contatos/Prospects"_s);
        QVERIFY(item->isEnabled());
        // Countersign asked and refused: nothing opens.
        Dm().InSenhaRelatorios = true;
        QStringList dialogos;
        // trigger() blocks while the password dialog is open; the timer fires inside its event
        // loop, notes which dialog it is and refuses it.
        QTimer::singleShot(50, j.get(), [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialogos << d->objectName();
                d->reject();
            }
        });
        item->trigger();
        QCOMPARE(dialogos, QStringList{u"SelSenha"_s});
        QVERIFY(chamadas.isEmpty());
        // Without the switch the filter opens at once, with the map's kind.
        Dm().InSenhaRelatorios = false;
        item->trigger();
        // Still one dialog: the second click did not ask for the password again.
        QCOMPARE(dialogos.size(), 1);
        QCOMPARE(chamadas, (QList<QVariantList>{{2}}));
        QCOMPARE(donos, QList<QWidget *>{j.get()});  // owned by the main window
        JanelasMenu::Registra(u"TSelClientes"_s, {});
    }

    void novosRegistrosEmSequencia()
    {
        int modulosVivos = 0, entradas = 0;
        // The factory counts modules that are alive: up when one is made, down when its destroyed
        // signal arrives. A module kept too long thus shows as a count above the expected one.
        JanelasMenu::RegistraModulo(u"TDMClientes"_s, [&](QObject *dono) {
            auto m = std::make_unique<QObject>(dono);
            ++modulosVivos;
            QObject::connect(m.get(), &QObject::destroyed, [&] { --modulosVivos; });
            return m;
        });
        // Saved twice, abandoned the third time; each entry has its module.
        JanelasMenu::Registra(u"TCadClientes.Incluir"_s, [&](QWidget *, const QVariantList &) {
            ++entradas;
            // Returns 1, saved, for the first two entries and 0 for the third, which must end the
            // sequence. If the module of the previous entry were still alive the count would be 2,
            // the answer 0, and the loop would stop early, so the check for 3 entries below would
            // fail.
            return modulosVivos == 1 && entradas < 3 ? 1 : 0;
        });
        auto j = NovaJanela();
        j->FormShow();
        QAction *novo = j->btnClientes->menu()->actions().value(0);
        QVERIFY(novo->isEnabled());
        novo->trigger();
        QCOMPARE(entradas, 3);
        QCOMPARE(modulosVivos, 0);
        JanelasMenu::Registra(u"TCadClientes.Incluir"_s, {});
        JanelasMenu::RegistraModulo(u"TDMClientes"_s, {});
    }

    // The rows cover the two call forms of the order layouts, with the argument F and, for layout
    // 5, with none. Format 9 has no layout and the last row has a `sigla` that suppresses
    // printing, so both expect no call.
    void novoPedidoImpresso_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("proposta");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("impressao");  // entry called, with its arguments
        QTest::newRow("pedido, layout 0") << QString() << false << 0 << u"TRelPedido.ImprimirPedido(F)"_s;
        QTest::newRow("pedido, layout 2") << QString() << false << 2 << u"TRelPedidoRetratoSimples.ImprimirPedido(F)"_s;
        QTest::newRow("pedido, layout 5") << QString() << false << 5 << u"TRelPedidoRetrato2.ImprimirPedido()"_s;
        QTest::newRow("pedido, formato sem layout") << QString() << false << 9 << QString();
        QTest::newRow("proposta") << QString() << true << 0 << u"TRelProposta.ImprimirProposta()"_s;
        QTest::newRow("krevala não imprime") << u"krevala"_s << false << 0 << QString();
    }
    void novoPedidoImpresso()
    {
        QFETCH(QString, sigla);
        QFETCH(bool, proposta);
        QFETCH(int, formato);
        QFETCH(QString, impressao);
        Dm().DsSigla = sigla;
        Dm().InFormatoPedido = formato;
        int modulosVivos = 0, entradas = 0;
        QStringList impressos, abertosDurante;
        QList<int> modulosNaImpressao;
        QList<QVariantList> argumentosEntrada;
        JanelasMenu::RegistraModulo(u"TDMPedidos"_s, [&](QObject *dono) {
            auto m = std::make_unique<QObject>(dono);
            ++modulosVivos;
            QObject::connect(m.get(), &QObject::destroyed, [&] { --modulosVivos; });
            return m;
        });
        JanelasMenu::Registra(u"TCadPedidos.NovoPedido"_s, [&](QWidget *, const QVariantList &args) {
            argumentosEntrada << args;
            // Saving the first makes the window print it and offer another; abandoning the second
            // ends the sequence. So two entries are expected but a single print.
            return ++entradas == 1 ? 1 : 0;  // the first saved, the second abandoned
        });
        // The proposal and all seven layouts are registered, not just the expected one, so that a
        // call to the wrong entry is recorded instead of being lost.
        QStringList entradasImpressao{u"TRelProposta.ImprimirProposta"_s};
        for (int f = 0; f <= 6; ++f)
            entradasImpressao << TMnuVendas::LayoutPedido(f) + u".ImprimirPedido"_s;
        for (const QString &e : entradasImpressao)
            JanelasMenu::Registra(e, [&, e](QWidget *, const QVariantList &args) {
                QStringList a;
                for (const QVariant &v : args)
                    a << v.toString();
                // Written as in the data column, for instance "TRelPedido.ImprimirPedido(F)", or
                // with empty parentheses when there are no arguments.
                impressos << e + u"("_s + a.join(u',') + u")"_s;
                abertosDurante << RelatoriosAbertos::Lista();
                // The order's module lives while it prints.
                modulosNaImpressao << modulosVivos;
                return 0;
            });
        auto j = NovaJanela();
        j->FormShow();
        QToolButton *botao = proposta ? j->btnPropostas : j->btnPedidos;
        QAction *novo = botao->menu()->actions().value(0);
        QVERIFY(novo->isEnabled());
        novo->trigger();
        QCOMPARE(entradas, 2);
        // The entry window is told both times whether it is making a proposal, which is what
        // separates the two buttons, since they share the same entry.
        QCOMPARE(argumentosEntrada, (QList<QVariantList>{{proposta}, {proposta}}));
        QCOMPARE(impressos, impressao.isEmpty() ? QStringList() : QStringList{impressao});
        if (!impressao.isEmpty()) {
            // The report is marked open under the part of the entry before the dot, for instance
            // TRelPedido, and exactly during the print: the list is empty again afterwards.
            QCOMPARE(abertosDurante, QStringList{impressao.section(u'.', 0, 0)});
            QCOMPARE(modulosNaImpressao, QList<int>{1});
        }
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
        QCOMPARE(modulosVivos, 0);
        QVERIFY(m_mensagens.isEmpty());

        // A print still open refuses the next one with the guard's message.
        if (!impressao.isEmpty()) {
            // Restarts the count so that the next click saves its first record again and gets as
            // far as printing.
            entradas = 0;
            impressos.clear();
            TRelatorioAberto aberto(u"TRelPedidoGrade"_s);
            novo->trigger();
            QVERIFY(impressos.isEmpty());
            QCOMPARE(m_mensagens, QStringList{u"Fechar o Relatório que está aberto !"_s});
        }
        // These closures refer to the variables of this call and must not outlive it.
        for (const QString &e : entradasImpressao)
            JanelasMenu::Registra(e, {});
        JanelasMenu::Registra(u"TCadPedidos.NovoPedido"_s, {});
        JanelasMenu::RegistraModulo(u"TDMPedidos"_s, {});
        // init() does not reset this field, and the value "krevala" would suppress printing in
        // other tests.
        Dm().DsSigla.clear();
    }

    void sobre()
    {
        // The size comes in kB and is rounded to the nearest MB: 1536 / 1024 is 1.5 and gives 2,
        // while 1535 falls just below the half and gives 1. 5 * 1024 * 1024 kB is 5120 MB, shown
        // with a dot for the thousands.
        QCOMPARE(TSobre::TextoTamanho(1536), u"Base Dados SQL: 2 MB"_s);
        QCOMPARE(TSobre::TextoTamanho(1535), u"Base Dados SQL: 1 MB"_s);
        QCOMPARE(TSobre::TextoTamanho(0), u"Base Dados SQL: 0 MB"_s);
        QCOMPARE(TSobre::TextoTamanho(5 * 1024 * 1024), u"Base Dados SQL: 5.120 MB"_s);

        Executa(u"UPDATE Config SET DsNome = 'Representações Sul', CdCnpj = '11222333000181'"_s, {}, Banco());
        Dm().CarregaConfiguracoes();
        auto j = NovaJanela();
        j->FormShow();
        QStringList vistos;
        bool comIcone = false;
        // Runs in place of the open dialog: it copies the five texts in the order the checks below
        // index them, then closes the box through its own button with the space key.
        DefineRoteiroJanelas([&](QDialog &d) {
            auto *s = qobject_cast<TSobre *>(&d);
            if (!s)
                return 0;
            vistos << s->windowTitle() << s->LabelTitulo->text() << s->LabelTamanho->text()
                   << s->Memo1->toPlainText() << s->Memo2->toPlainText();
            comIcone = !s->Image1->pixmap().isNull();
            QTest::keyClick(s->BitBtn1, Qt::Key_Space);
            return s->result();
        });
        j->Item(u"Info.../Info do sistema..."_s)->trigger();
        DefineRoteiroJanelas(nullptr);
        QVERIFY(comIcone);
        QCOMPARE(vistos.size(), 5);
        QCOMPARE(vistos[0], u"Info do sistema..."_s);
        QCOMPARE(vistos[1], u"Módulo Korvane - Controle de Pedidos e Comissões"_s);
        const qlonglong kb =
            ValorUnico(u"SELECT pg_database_size(current_database()) / 1024"_s, {}, Banco()).toLongLong();
        // More than 1 MB, so that the comparison is made with a real size. The size is read again
        // after the box was shown, which is why the two are compared as rounded text.
        QVERIFY(kb > 1024);
        QCOMPARE(vistos[2], TSobre::TextoTamanho(kb));
        QVERIFY2(vistos[3].startsWith(u"\n\nData do Rebuild: "_s), qPrintable(vistos[3]));
        // The fixed beginning is 19 characters long, two line breaks plus the 17 of "Data do
        // Rebuild: ", and what follows must be a date and nothing else.
        QVERIFY(QDate::fromString(vistos[3].mid(19), u"dd/MM/yyyy"_s).isValid());
        QCOMPARE(vistos[4], u"Usuário/Cliente:        Representações Sul\n"
                            "CNPJ:                   11.222.333/0001-81"_s);
    }

    // The command runs when the switch is on and the login is not an administrator's. Level 1
    // alone does not exempt the user, as the second row shows.
    void comandoDeLogoff_data()
    {
        QTest::addColumn<bool>("chave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<bool>("executa");
        QTest::newRow("usuário") << true << 0 << false << true;
        QTest::newRow("nível 1 sem login de administrador") << true << 1 << false << true;
        QTest::newRow("administrador") << true << 1 << true << false;
        QTest::newRow("chave desligada") << false << 0 << false << false;
    }
    void comandoDeLogoff()
    {
        QFETCH(bool, chave);
        QFETCH(int, nivel);
        QFETCH(bool, administrador);
        QFETCH(bool, executa);
        QTemporaryDir dir;
        // The argument is passed as it stands: no shell sees it.
        const QString marca = dir.filePath(u"saiu; rm -rf x"_s);
        // Program first, then its arguments. The file name holds a semicolon and spaces: if a
        // shell interpreted it, no file with this exact name would be created and the wait below
        // would fail.
        QSettings().setValue(u"ComandoLogoff"_s, QStringList{u"/usr/bin/touch"_s, marca});
        Dm().InLogoffSair = chave;
        Usuario(nivel, administrador);
        auto j = NovaJanela();
        j->show();
        // The return value is checked first, then the menu item, which has to close the window in
        // both cases. The file is looked for after both calls.
        QCOMPARE(j->ExecutaLogoff(), executa);
        j->Item(u"Administração/Sair"_s)->trigger();
        QVERIFY(!j->isVisible());
        if (executa)
            QTRY_VERIFY(QFile::exists(marca));
        else {
            // An absence cannot be waited for, so a command started by mistake gets 200 ms to
            // leave its file.
            QTest::qWait(200);
            QVERIFY(!QFile::exists(marca));
        }
        QSettings().remove(u"ComandoLogoff"_s);
    }
};

// Creates the QApplication and runs the private slots in the order of declaration, between
// initTestCase() and cleanupTestCase(). The moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUMnuVendas)
#include "tst_UMnuVendas.moc"
