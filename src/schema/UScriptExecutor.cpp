/*
 * Splits SQL text into batches, sends them one at a time and collects what failed, for both the
 * script window and the unattended run of the built-in scripts. Text goes through SeparaLotes(),
 * which records starting lines, and then ExecutaLotes(), which watches the transaction state
 * around each batch and returns a TResultadoScript. The window runs whatever its memo holds on a
 * separate session, created at the first run and kept until the window is destroyed.
 * ExecutaScriptsDoSistema() uses the caller's connection instead and merges the results of the
 * files.
 */
#include "UScriptExecutor.h"

#include "Instalacao.h"
#include "dialogs/USelDiretorio.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The pattern is anchored at both ends: "  GO 5 -- fim" separates, "go;" and "go to" do not. The
// count is only recognised, since the result says nothing but yes or no, and a batch is sent once
// whatever the number.
bool EhSeparador(const QString &linha)
{
    static const QRegularExpression re(QStringLiteral("^\\s*go(\\s+\\d+)?\\s*(--.*)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(linha).hasMatch();
}

// Groups lines between separators and keeps the 1-based line of the first non-empty one. For "",
// "SELECT 1", "", "go", "SELECT 2" it gives two batches, with Linha 2 and 5. Dropped empty lines
// are not counted inside a batch, so a line number in a server message may be lower than in the
// script.
QVector<TLote> SeparaLotes(const QStringList &linhas)
{
    QVector<TLote> lotes;
    TLote atual;
    // Stores the batch if it has lines and starts a new one, so consecutive separators produce
    // nothing.
    auto fecha = [&] {
        if (!atual.Linhas.isEmpty())
            lotes.append(atual);
        atual = TLote();
    };
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        // Text split at '\n' keeps the '\r' of Windows line ends. Without removing it, a blank
        // line would not be empty and would start a batch.
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (EhSeparador(linha)) {
            fecha();
            continue;
        }
        if (linha.isEmpty())
            continue;
        if (atual.Linhas.isEmpty())
            atual.Linha = i + 1;
        atual.Linhas << linha;
    }
    // The last batch needs no separator after it.
    fecha();
    return lotes;
}

// Failures are kept in the result and the loop goes on; the early return is for a link lost inside
// a transaction. With no connection given, the program's current one is used. A transaction may
// span several batches, which is why its state is examined around each of them.
TResultadoScript ExecutaLotes(const QVector<TLote> &lotes, TConexao *conexao, const std::function<void()> &antes)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    TResultadoScript r;
    for (int i = 0; i < lotes.size(); ++i) {
        const TLote &lote = lotes[i];
        if (antes)
            antes();
        // Taken before the batch runs. After a failure it tells a batch that broke the transaction
        // from one refused because the transaction was already broken.
        const TEstadoTransacao estado = c.EstadoTransacao();
        const bool emTransacao = estado == TEstadoTransacao::Aberta || estado == TEstadoTransacao::ComErro;
        try {
            ExecutaVarios(lote.Linhas.join('\n'), &c);
            ++r.Executados;
        } catch (const EErro &e) {
            TFalhaLote f{lote.Linha, lote.Linhas.first().trimmed(), e.Mensagem()};
            // The server undid the transaction with the session, so the remaining batches would
            // run outside it and be saved piecemeal. With 5 batches and the fall at index 1,
            // NaoExecutados is 5 - 1 - 1 = 3. Outside a transaction the run continues.
            if (emTransacao && !c.Conectado()) {
                f.Mensagem += QStringLiteral("\nA conexão caiu durante uma transação do script, que foi desfeita pelo "
                                             "servidor; o restante do script não foi executado.");
                r.Falhas.append(f);
                r.NaoExecutados = int(lotes.size()) - i - 1;
                return r;
            }
            // For a transaction that was already broken the server merely says that commands are
            // ignored, so its text is replaced. When this batch is the one that broke it, the
            // server's reason is kept and the consequence added.
            if (estado == TEstadoTransacao::ComErro)
                f.Mensagem = QStringLiteral("Não executado: um comando anterior da transação falhou, e ela foi desfeita.");
            else if (c.EstadoTransacao() == TEstadoTransacao::ComErro)
                f.Mensagem += QStringLiteral("\nA transação aberta pelo script foi desfeita: nenhum comando dela foi gravado.");
            r.Falhas.append(f);
        }
    }
    // A transaction left open would hold its locks and swallow whatever the connection runs next.
    // It is rolled back, and the notice makes Ok() false even when each batch worked.
    const TEstadoTransacao fim = c.EstadoTransacao();
    if (fim == TEstadoTransacao::Aberta || fim == TEstadoTransacao::ComErro) {
        try {
            Executa(QStringLiteral("ROLLBACK"), {}, &c);
        } catch (const EErro &) {
            // The server ends the transaction with the session anyway.
            c.Fecha();
        }
        r.Avisos << QStringLiteral("O script terminou com uma transação aberta, que foi desfeita.");
    }
    return r;
}

// Executados counts successes alone, so the failures are added to give the batches sent: 7 and 2
// print as "9 lote(s) executado(s), 2 com falha."
QString TResultadoScript::Resumo() const
{
    QString texto = QStringLiteral("%1 lote(s) executado(s), %2 com falha.").arg(Executados + Falhas.size()).arg(Falhas.size());
    if (NaoExecutados > 0)
        texto += QStringLiteral("\n%1 lote(s) não executado(s).").arg(NaoExecutados);
    for (const QString &a : Avisos)
        texto += QStringLiteral("\n") + a;
    // The two texts go into a single arg() call, which replaces both markers in one pass; a "%1"
    // inside the SQL is therefore left as it is.
    for (const TFalhaLote &f : Falhas)
        texto += QStringLiteral("\n\nLinha %1: %2\n%3").arg(f.Linha).arg(f.PrimeiraLinha, f.Mensagem);
    return texto;
}

QStringList ScriptsDoSistema()
{
    // The list comes back sorted by name, which is the order of execution, and holds bare file
    // names, so the resource path is put in front of each.
    QStringList nomes = QDir(QStringLiteral(":/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (QString &n : nomes)
        n = QStringLiteral(":/sql/") + n;
    return nomes;
}

// Reads the file as UTF-8. Throws EErro if it cannot be opened, so a missing script is not
// mistaken for an empty one.
QString TextoScript(const QString &nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Erro ao utilizar arquivo \"%1\".").arg(nome));
    return QString::fromUtf8(f.readAll());
}

// Each file is a run of its own: a transaction left open in one is undone before the next begins,
// and line numbers count from the start of that file. The file name is therefore put before each
// notice and failure, "a.sql: ..." for ":/sql/a.sql". An unreadable file throws and ends the whole
// run.
TResultadoScript ExecutaScriptsDoSistema(TConexao *conexao)
{
    TResultadoScript total;
    for (const QString &nome : ScriptsDoSistema()) {
        TResultadoScript r = ExecutaLotes(SeparaLotes(TextoScript(nome).split('\n')), conexao);
        total.Executados += r.Executados;
        total.NaoExecutados += r.NaoExecutados;
        for (const QString &a : r.Avisos)
            total.Avisos << QStringLiteral("%1: %2").arg(nome.section('/', -1), a);
        for (TFalhaLote f : r.Falhas) {
            f.PrimeiraLinha = QStringLiteral("%1: %2").arg(nome.section('/', -1), f.PrimeiraLinha);
            total.Falhas.append(f);
        }
    }
    return total;
}

// ---------------------------------------------------------------- window

void EstiloConsole(QPlainTextEdit *memo, int pontos)
{
    QPalette p = memo->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0, 255, 0));
    memo->setPalette(p);
    QFont fonte = memo->font();
    fonte.setPointSize(pontos);
    memo->setFont(fonte);
}

TScriptExecutor::TScriptExecutor(QWidget *dono, TConexao *conexao) : QDialog(dono), m_conexao(conexao)
{
    setObjectName(QStringLiteral("ScriptExecutor"));
    setWindowTitle(QStringLiteral("Executor de Scripts SQL"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(793, 570);

    Label1 = new QLabel(QStringLiteral("Script"), this);
    EditArquivo = new QLineEdit(this);
    Label1->setBuddy(EditArquivo);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setText(QStringLiteral("..."));
    PageControl1 = new QTabWidget(this);
    MemoScript = new QPlainTextEdit(this);
    MemoScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, each visible row is one line of the script, which makes the line numbers
    // in the summary easy to find.
    MemoScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl1->addTab(MemoScript, QStringLiteral("Script"));
    btnExecutar = new QPushButton(QStringLiteral("Executar"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditArquivo, 1);
    topo->addWidget(SpeedButton1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnExecutar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(botoes);

    connect(SpeedButton1, &QToolButton::clicked, this, &TScriptExecutor::SpeedButton1Click);
    connect(btnExecutar, &QPushButton::clicked, this, &TScriptExecutor::btnExecutarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// The family is set on the window first and reaches the memo by inheritance; EstiloConsole() then
// takes the memo's font and changes its size alone.
void TScriptExecutor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);
    EstiloConsole(MemoScript, 7);
}

// Joins the scripts with a "go" after each, so the last batch of one file does not merge with the
// first of the next. Line numbers then refer to the joined text. The memo is filled after all
// files are read, so an EErro from TextoScript() leaves it unchanged.
void TScriptExecutor::CarregaScriptsDoSistema()
{
    QStringList partes;
    for (const QString &nome : ScriptsDoSistema())
        partes << TextoScript(nome).trimmed() + QStringLiteral("\ngo");
    MemoScript->setPlainText(partes.join('\n'));
    EditArquivo->setText(QStringLiteral("(scripts do sistema)"));
    PageControl1->setCurrentIndex(0);
}

void TScriptExecutor::CarregaArquivo(const QString &arquivo)
{
    EditArquivo->setText(arquivo);
    QFile f(arquivo);
    if (f.exists() && f.open(QIODevice::ReadOnly))
        MemoScript->setPlainText(QString::fromUtf8(f.readAll()));
    PageControl1->setCurrentIndex(0);
}

void TScriptExecutor::SpeedButton1Click()
{
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Script"), PastaInicialArquivos(), QStringLiteral("Arquivos SQL (*.sql)"));
    if (!arquivo.isEmpty())
        CarregaArquivo(arquivo);
    PageControl1->setCurrentIndex(0);
}

// Runs the text in the memo, edits included, and not the file; `nome` is used just for the message
// about an empty memo. An EErro, such as a refused role, becomes a notice, so the summary is shown
// as an error.
TResultadoScript TScriptExecutor::ExecutaScript(const QString &nome)
{
    const QString texto = MemoScript->toPlainText();
    if (texto.isEmpty()) {
        MostraMensagem(QStringLiteral("Erro ao utilizar arquivo \"%1\".").arg(nome), TTipoMensagem::Erro);
        return {};
    }
    TResultadoScript r;
    try {
        // Pumping events before each batch keeps the window painted. A single long batch still
        // blocks it until the server answers.
        r = ExecutaLotes(SeparaLotes(texto.split('\n')), &ConexaoDoScript(), [] { QCoreApplication::processEvents(); });
    } catch (const EErro &e) {
        r.Avisos << e.Mensagem();
    }
    MostraMensagem(r.Resumo(), r.Ok() ? TTipoMensagem::Informacao : TTipoMensagem::Erro);
    return r;
}

// Defined here because the header only declares TConexao, and deleting it through the unique_ptr
// needs the complete type.
TScriptExecutor::~TScriptExecutor() = default;

// Creates the session on first use and returns the same one afterwards, so a SET made by one run
// is still in force in the next. The object's address in hexadecimal keeps connection names apart
// when several windows exist.
TConexao &TScriptExecutor::ConexaoDoScript()
{
    if (!m_propria) {
        TConexao &base = m_conexao ? *m_conexao : ConexaoAtual();
        m_propria = std::make_unique<TConexao>(QStringLiteral("ScriptExecutor_%1").arg(quintptr(this), 0, 16),
                                               TConexao::TPapel::Auxiliar);
        m_propria->DefineGancho(base.GanchoConexao());
        // Scripts build functions and tables: no statement timeout, and what
        // they create belongs to the administrators' group.
        m_propria->DefineTempoLimite(0);
        // If the role is refused, the half-prepared session is dropped. Otherwise m_propria would
        // be set and the next run would use it without the role.
        try {
            AssumePapelAdministrador(m_propria.get());
        } catch (...) {
            m_propria.reset();
            throw;
        }
    }
    return *m_propria;
}

// The buttons are off during the run because the events pumped between batches could start it
// again or close the window under it.
void TScriptExecutor::btnExecutarClick()
{
    btnExecutar->setEnabled(false);
    btnFechar->setEnabled(false);
    ExecutaScript(EditArquivo->text());
    btnExecutar->setEnabled(true);
    btnFechar->setEnabled(true);
}
