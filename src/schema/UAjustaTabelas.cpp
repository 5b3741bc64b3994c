/*
 * Builds a fixed-size dialog and turns its button clicks into long database jobs that run on the
 * interface thread. Each step handler asks for confirmation or permission first, disables buttons,
 * hands the work to TUpgrade, TScriptExecutor or ReindexaTabelas, and reports the outcome in a
 * message. Progress comes back through callbacks that move the bar, write to the memo and pump the
 * event loop, so the buttons must be disabled before the work starts. The steps share one
 * connection pointer, m_conexao, which is passed on as it is, null included.
 */
#include "UAjustaTabelas.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "Instalacao.h"
#include "Manutencao.h"
#include "UScriptExecutor.h"
#include "Upgrade.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

// Read by FormCreate() while the dialog is being constructed, so a new value affects dialogs
// created afterwards and not one that is already open.
int TAjustaTabelas::IndiceBancoLogin = 1;

// Child widgets get the dialog as parent and are deleted with it. FormCreate() must stay last, as
// it selects an item in the combo and enables the buttons created above it.
TAjustaTabelas::TAjustaTabelas(QWidget *dono, TConexao *conexao) : QDialog(dono), m_conexao(conexao)
{
    setObjectName(QStringLiteral("AjustaTabelas"));
    setWindowTitle(QStringLiteral("Upgrade da Base de Dados"));
    // Fixed border and no border icons: the window is left through "&Sair" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(641, 383);

    Label1 = new QLabel(QStringLiteral("Banco"), this);
    cbBancoDados = new QComboBox(this);
    // The order matters: handlers compare the index with 0 for SQL Server, and IndiceBancoLogin
    // refers to these positions.
    cbBancoDados->addItems({QStringLiteral("SQL Server"), QStringLiteral("PostgreSQL")});
    Label1->setBuddy(cbBancoDados);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    btnExecutar = new QPushButton(QStringLiteral("Passo #1 - Executar (novos campos)"), this);
    btnScript = new QPushButton(QStringLiteral("Passo #2 - Script"), this);
    btnReindexar = new QPushButton(QStringLiteral("Passo #3 - Reindexar (opcional)"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Sair"), this);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto *topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(cbBancoDados, 1);
    // Tight: the four buttons fit the fixed width with their whole captions.
    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(2);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Turning that
    // off makes each step need a deliberate click.
    for (QPushButton *b : {btnExecutar, btnScript, btnReindexar, BitBtn2}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(topo);
    layout->addWidget(Memo1, 1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(botoes);
    setTabOrder(btnExecutar, btnScript);
    setTabOrder(btnScript, btnReindexar);
    setTabOrder(btnReindexar, BitBtn2);

    connect(btnExecutar, &QPushButton::clicked, this, &TAjustaTabelas::btnExecutarClick);
    connect(btnScript, &QPushButton::clicked, this, &TAjustaTabelas::btnScriptClick);
    connect(btnReindexar, &QPushButton::clicked, this, &TAjustaTabelas::btnReindexarClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TAjustaTabelas::BitBtn2Click);
    FormCreate();
}

// Selects the kind of database chosen at login and derives the dialect suffixes from NomeSGBD, so
// ConfiguraBanco() has to run before they are computed. With "POSTGRES" in NomeSGBD the table
// suffix is empty and the other two are " NOT NULL " and " NULL ".
void TAjustaTabelas::FormCreate()
{
    cbBancoDados->setCurrentIndex(IndiceBancoLogin);
    ConfiguraBanco(cbBancoDados->currentIndex() == 0 ? QStringLiteral("MSSQL") : QStringLiteral("POSTGRES"),
                   QStringLiteral("AjustaTabelas"));
    SufixoTabela = NomeSGBD == QLatin1String("MYSQL") ? QStringLiteral(" TYPE=INNODB ") : QString();
    SufixoNotNull = NomeSGBD == QLatin1String("ACCESS") ? QString() : QStringLiteral(" NOT NULL ");
    SufixoNull = (NomeSGBD == QLatin1String("ACCESS") || NomeSGBD == QLatin1String("FIREBIRD")) ? QString()
                                                                                                : QStringLiteral(" NULL ");
    HabilitaBotoes(true);
}

// Runs at each showing, so FormShow() must be repeatable: it clears the memo before writing the
// instructions, and log lines from an earlier step are dropped.
void TAjustaTabelas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TAjustaTabelas::FormShow()
{
    // The font is changed on a copy, which keeps the size and weight and replaces the family
    // alone. Setting it on the dialog lets the children inherit it before EstiloConsole() adjusts
    // the memo's size.
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);
    EstiloConsole(Memo1, 10);
    Memo1->clear();
    const QStringList linhas = {
        QStringLiteral("Este procedimento é utilizado para:"),
        QStringLiteral("- Compatibilizar a base de dados, criando novas tabelas e/ou campos, no caso de expansão do sistema;"),
        QStringLiteral("- Permite refazer os índices das tabelas, no caso de eventual corrupção dos mesmos;"),
        QStringLiteral("Certifique-se de que nenhum usuário esteja acessando a base de dados, ao executar este processo."),
        QStringLiteral("******************** INSTRUÇÕES: ********************"),
        QStringLiteral("Clique em \"EXECUTAR\", aguarde, e depois clique em \"SAIR\"."),
    };
    for (const QString &l : linhas) {
        Memo1->appendPlainText(l);
        Memo1->appendPlainText(QString());
    }
    Memo1->appendPlainText(QStringLiteral("Saia do sistema e entre novamente."));
}

// Used by the upgrade, which must not be left halfway: it locks "&Sair" along with the three
// steps.
void TAjustaTabelas::HabilitaBotoes(bool habilitados)
{
    HabilitaPassos(habilitados);
    BitBtn2->setEnabled(habilitados);
}

void TAjustaTabelas::HabilitaPassos(bool habilitados)
{
    btnExecutar->setEnabled(habilitados);
    btnScript->setEnabled(habilitados);
    btnReindexar->setEnabled(habilitados);
}

// Passo #1. The checks come first and return with the buttons untouched; after
// HabilitaBotoes(false) the method has no early return, so the buttons are enabled again whether
// the upgrade works, reports failures or throws EErro.
void TAjustaTabelas::btnExecutarClick()
{
    if (cbBancoDados->currentIndex() == 0) {
        MostraMensagem(QStringLiteral("Esta versão do sistema trabalha somente com PostgreSQL."), TTipoMensagem::Aviso);
        return;
    }
    ConfiguraBanco(QStringLiteral("POSTGRES"), QStringLiteral("AjustaTabelas"));
    try {
        // Counts the other client sessions on this database. pg_backend_pid() leaves out the
        // session asking, and backend_type leaves out server processes such as autovacuum. A count
        // above 0 only leads to a question, as the user may know those sessions are harmless.
        const int outras = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                     "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                                     "AND backend_type = 'client backend'"),
                                      {}, m_conexao)
                               .toInt();
        if (outras > 0 &&
            !Pergunta(QStringLiteral("Há %1 outra(s) sessão(ões) conectada(s) a esta base de dados.\n"
                                     "Certifique-se de que nenhum usuário esteja acessando a base de dados, "
                                     "ao executar este processo.\n\nDeseja continuar ?")
                          .arg(outras)))
            return;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }

    // Must come before the callbacks are used: they call processEvents(), and a click delivered
    // there could otherwise start a second step inside the first.
    HabilitaBotoes(false);
    // Ticks arrive as a running count starting at 1. QProgressBar ignores values above its
    // maximum, so a catalogue with more ticks than this would leave the bar standing still at the
    // end.
    ProgressBar1->setMaximum(202);
    ProgressBar1->setValue(0);
    TUpgrade upgrade(TCatalogoUpgrade::Padrao(), m_conexao);
    upgrade.Contexto.BancoDados = NomeSGBD;
    // The callbacks capture the dialog and, below, a local by reference. That holds because
    // `upgrade` is itself a local and calls them only while this method is running.
    upgrade.AoTique = [this](int n) {
        ProgressBar1->setValue(n);
        QCoreApplication::processEvents();
    };
    // The upgrade repeats the waiting notice at each poll, about five times a second. This flag
    // writes it to the memo once, while the events are still pumped each time.
    bool avisado = false;
    upgrade.AoAguardar = [this, &avisado](const QString &aviso) {
        if (!avisado)
            Memo1->appendPlainText(QStringLiteral("\n") + aviso);
        avisado = true;
        QCoreApplication::processEvents();
    };
    TResultadoUpgrade r;
    // The settings are read before the run because catalogue entries are filtered by them and
    // statements take them as parameters. If either call throws, `r` still has its initial
    // contents and the message joins Faltando, which Resumo() prints.
    try {
        upgrade.LeContextoDoBanco();
        r = upgrade.Executa();
    } catch (const EErro &e) {
        r.Faltando << e.Mensagem();
    }

    QCoreApplication::processEvents();
    Aguarda(500);

    QString texto;
    if (r.Ok())
        texto = QStringLiteral("Alterações Concluídas.\nIMPORTANTE: Para que as alterações surtam efeito, \n"
                               "você deve sair do sistema e entrar novamente.\n\n") + r.Resumo();
    else
        texto = QStringLiteral("O upgrade terminou com problemas.\n") + r.Resumo() +
                QStringLiteral("\n\nCorrija a causa e execute o Passo #1 novamente.");
    MostraMensagem(texto, TTipoMensagem::Erro);
    HabilitaBotoes(true);
    BitBtn2->setFocus();
}

// Passo #2. Opens the script window with the project's scripts loaded, then grants the users'
// rights again, so that objects the scripts created are covered too.
void TAjustaTabelas::btnScriptClick()
{
    // The grants afterwards are the administrators' to give.
    std::optional<TPapelAdministrador> papel;
    // The role is taken before anything is disabled or opened: a user who cannot have it is told
    // at once and the method simply returns. The optional lets the role be given back at a chosen
    // point further down.
    try {
        papel.emplace(m_conexao);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    HabilitaPassos(false);
    {
        // The inner block destroys the window, and with it the separate session it owns, before
        // the rights are granted.
        TScriptExecutor executor(this, m_conexao);
        try {
            // A script that cannot be read is reported, yet the window still opens, so the user
            // can load another file.
            executor.CarregaScriptsDoSistema();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
        AbreModal(executor);
    }
    QStringList falhas;
    try {
        falhas = ConcedeDireitos(m_conexao);
    } catch (const EErro &e) {
        falhas << e.Mensagem();
    }
    // Gives the role back before the message box, which may stay open for as long as the user
    // likes.
    papel.reset();
    // Shows at most ten failures to keep the box readable; with 14 failures the last 4 are left
    // out.
    if (!falhas.isEmpty())
        MostraMensagem(QStringLiteral("Os direitos dos usuários não foram todos concedidos:\n") +
                           falhas.mid(0, 10).join(QLatin1Char('\n')),
                       TTipoMensagem::Erro);
    HabilitaPassos(true);
}

// Passo #3. An empty text from Reindexa() means success; anything else is the list of failures to
// show.
void TAjustaTabelas::btnReindexarClick()
{
    if (!Pergunta(QStringLiteral("Deseja realmente executar esta operação ?\nIsto pode levar alguns minutos e é "
                                 "recomendado que todos os usuários saiam do sistema.")))
        return;
    HabilitaPassos(false);
    const QString falhas = Reindexa();
    Aguarda(500);
    if (falhas.isEmpty())
        MostraMensagem(QStringLiteral("Reindexação Concluída!"));
    else
        MostraMensagem(QStringLiteral("A reindexação terminou com falhas:\n") + falhas, TTipoMensagem::Erro);
    HabilitaPassos(true);
}

// Clears the memo and fills it with one line per table as the work advances. An EErro that
// escapes, from taking the role for example, becomes the returned text, and lines already written
// stay in the memo.
QString TAjustaTabelas::Reindexa()
{
    ProgressBar1->setValue(0);
    Memo1->clear();
    TResultadoManutencao r;
    try {
        // Only the owners' group may rebuild the indexes.
        const TPapelAdministrador papel(m_conexao);
        r = ReindexaTabelas(m_conexao, [this](const TTabelaMantida &t, int feitas, int total) {
            // The total is known only once the callback runs, so the maximum is set each time, and
            // before the value, which must fit the range.
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(feitas);
            Memo1->appendPlainText(t.Erro.isEmpty() ? t.Tabela + QStringLiteral(": ok")
                                                    : t.Tabela + QStringLiteral(": ") + t.Erro);
            QCoreApplication::processEvents();
        });
    } catch (const EErro &e) {
        return e.Mensagem();
    }
    // Falhas() is taken to include the VACUUM, which is not a table. The negated isEmpty() is 1
    // when VACUUM failed, so 3 failures with a VACUUM error print as 2 here and the VACUUM gets
    // its own line below.
    Memo1->appendPlainText(QStringLiteral("%1 tabela(s), %2 com falha.").arg(r.Tabelas.size()).arg(r.Falhas() - !r.ErroVacuum.isEmpty()));
    if (!r.ErroVacuum.isEmpty())
        Memo1->appendPlainText(QStringLiteral("VACUUM: ") + r.ErroVacuum);
    return r.DescricaoFalhas();
}
