/*
 * A modal dialog that lists the audit log in a grid, filtered by period, user, table and key.
 * Opening it resets the period, refills the two lists from the log itself and closes the grid's
 * model, so no search runs until the user asks for one. The button, a choice in either list and an
 * edited key all lead to the same search, which builds one SELECT with bound parameters and hands
 * it to the grid's model. Database errors are shown as messages and leave the window open.
 */
#include "UConAuditoria.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These entries stand at index 0 of their lists. The search tests the index and not the text, so
// the wording can change but the position cannot.
const QString Todos = QStringLiteral("[Todos]");
const QString Todas = QStringLiteral("[Todas]");
}

TConAuditoria::TConAuditoria(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConAuditoria"));
    setWindowTitle(QStringLiteral("Logs de Auditoria"));
    QFont f(QStringLiteral("Tahoma"));
    setFont(f);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    edtDtInicial = new TDateEdt(this);
    edtDtInicial->setObjectName(QStringLiteral("edtDtInicial"));
    edtDtFinal = new TDateEdt(this);
    edtDtFinal->setObjectName(QStringLiteral("edtDtFinal"));
    cbUsuario = new QComboBox(this);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    cbUsuario->setMaxVisibleItems(15);
    cbTabela = new QComboBox(this);
    cbTabela->setObjectName(QStringLiteral("cbTabela"));
    cbTabela->setMaxVisibleItems(15);
    edtChave = new QLineEdit(this);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    auto *lPeriodo = new QLabel(QStringLiteral("&Período"), this);
    lPeriodo->setBuddy(edtDtInicial);
    auto *lAte = new QLabel(QStringLiteral("até"), this);
    auto *lUsuario = new QLabel(QStringLiteral("&Usuário"), this);
    lUsuario->setBuddy(cbUsuario);
    auto *lTabela = new QLabel(QStringLiteral("&Tabela"), this);
    lTabela->setBuddy(cbTabela);
    auto *lChave = new QLabel(QStringLiteral("C&have"), this);
    lChave->setBuddy(edtChave);
    g->addWidget(lPeriodo, 0, 0);
    g->addWidget(edtDtInicial, 0, 1);
    g->addWidget(lAte, 0, 2);
    g->addWidget(edtDtFinal, 0, 3);
    g->addWidget(lUsuario, 1, 0);
    g->addWidget(cbUsuario, 1, 1, 1, 3);
    g->addWidget(lTabela, 2, 0);
    g->addWidget(cbTabela, 2, 1, 1, 3);
    g->addWidget(lChave, 3, 0);
    g->addWidget(edtChave, 3, 1, 1, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);

    mdAuditoria = new TModeloGrade(this);
    // The base browse's grid: whole rows, read-only, painted alternately.
    grdAuditoria = new TDBGrid(this);
    grdAuditoria->setObjectName(QStringLiteral("grdAuditoria"));
    grdAuditoria->setModel(mdAuditoria);
    grdAuditoria->verticalHeader()->hide();
    grdAuditoria->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grdAuditoria, 1);

    auto *botoes = new QHBoxLayout;
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnPesquisar->setIcon(QIcon(QStringLiteral(":/glifos/Run")));
    btnFechar->setIcon(QIcon(QStringLiteral(":/glifos/Fechar")));
    // A push button in a dialog is auto-default, so Fechar would take over Enter while focused.
    // With that off, Enter stays with Pesquisar.
    for (QPushButton *b : {btnPesquisar, btnFechar})
        b->setAutoDefault(false);
    btnPesquisar->setDefault(true);
    botoes->addStretch(1);
    botoes->addWidget(btnPesquisar);
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);
    resize(900, 560);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice by the user, so refilling the lists in code
    // does not start a search.
    connect(cbUsuario, &QComboBox::activated, this, [this] { Pesquisar(); });
    connect(cbTabela, &QComboBox::activated, this, [this] { Pesquisar(); });
    // editingFinished comes both on Enter and on loss of focus, so the modified flag limits the
    // search to text the user really changed. It is cleared before searching because a message
    // shown by Pesquisar takes the focus and could raise the signal again.
    connect(edtChave, &QLineEdit::editingFinished, this, [this] {
        if (!edtChave->isModified())
            return;
        edtChave->setModified(false);
        Pesquisar();
    });
}

// Prepara runs before the window is shown, so each opening starts with the current period and
// fresh lists.
int TConAuditoria::Executa()
{
    Prepara();
    return AbreModal(*this);
}

void TConAuditoria::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimizing, and
    // must not maximize the window again or move the focus.
    if (e->spontaneous())
        return;
    // The zero timer delays maximizing until control is back in the event loop, after this show
    // event has been handled.
    QTimer::singleShot(0, this, [this] { showMaximized(); });
    edtDtInicial->setFocus();
}

// The match is exact and case-sensitive, and other names come back unchanged. The CASE in
// Pesquisar holds the same two pairs, so keep both in step.
QString TConAuditoria::NomeTabela(const QString &DsTabela)
{
    if (DsTabela == QLatin1String("ApoProdutosOP"))
        return QStringLiteral("Apontamento da Producao");
    if (DsTabela == QLatin1String("OrdensProducao"))
        return QStringLiteral("Ordem de Producao");
    return DsTabela;
}

// The column name goes into the SQL text, since an identifier cannot be a bound parameter, so pass
// only fixed names from the code. If the query fails, the list still holds the entry for all and a
// valid selection.
void TConAuditoria::PreencheLista(QComboBox *cb, const QString &todos, const QString &coluna)
{
    cb->clear();
    cb->addItem(todos);
    TQuery q;
    q.Conexao = Conexao;
    // Names differing only in case are one entry: the search ignores case.
    q.SQL = QStringLiteral("SELECT DISTINCT lower(%1) AS Nome FROM LogAuditoria WHERE %1 IS NOT NULL ORDER BY 1").arg(coluna);
    try {
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            cb->addItem(NomeProprio(q.FieldByName(QStringLiteral("Nome")).AsString()));
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    cb->setCurrentIndex(0);
}

void TConAuditoria::Prepara()
{
    const QDate hoje = QDate::currentDate();
    edtDtInicial->SetDate(PrimeiroDiaMes(hoje));
    edtDtFinal->SetDate(UltimoDiaMes(hoje));
    PreencheLista(cbUsuario, Todos, QStringLiteral("DsUsuario"));
    PreencheLista(cbTabela, Todas, QStringLiteral("DsTabela"));
    mdAuditoria->Fecha();
}

// Checks the period first and returns before touching the cursor or the button, so those early
// exits have nothing to restore.
void TConAuditoria::Pesquisar()
{
    QString inicio, fim;
    try {
        inicio = edtDtInicial->FormattedText();
        fim = edtDtFinal->FormattedText();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    // When both dates are empty the initial one gets the focus.
    if (inicio.isEmpty() || fim.isEmpty()) {
        (inicio.isEmpty() ? edtDtInicial : edtDtFinal)->setFocus();
        MostraMensagem(FormataMsg(MsgNaoInformado, {QStringLiteral("Período")}), TTipoMensagem::Erro);
        return;
    }
    btnPesquisar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The query blocks this thread, so pending paints are handled now to show the disabled button.
    // User input stays queued, which keeps another search from starting here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The grid pages through the server like the other browses: the first
    // rows on screen, the count after them.
    QString sql = QStringLiteral(
        "SELECT CdAuditoria, DtAuditoria,"
        " CASE DsTabela WHEN 'ApoProdutosOP' THEN 'Apontamento da Producao'"
        " WHEN 'OrdensProducao' THEN 'Ordem de Producao' ELSE DsTabela END AS DsTabelaCalc,"
        " DsChave, DsUsuario, left(InOperacao, 5) AS InOperacao, left(DsAuditoria, 255) AS DsAuditoria"
        " FROM LogAuditoria WHERE DtAuditoria BETWEEN :DtInicial AND :DtFinal");
    // BETWEEN includes both ends, so the same day in both fields covers that day from 00:00 to its
    // end. An initial date after the final one finds no rows.
    TParametros p{{QStringLiteral("DtInicial"), QDateTime(edtDtInicial->GetDate(), QTime(0, 0))},
                  {QStringLiteral("DtFinal"), FimDoDia(edtDtFinal->GetDate())}};
    if (cbUsuario->currentIndex() > 0) {
        sql += QStringLiteral(" AND lower(DsUsuario) = lower(:DsUsuario)");
        p.Adiciona(QStringLiteral("DsUsuario"), cbUsuario->currentText());
    }
    // The list was filled from DsTabela, so the filter compares that column and not the display
    // name made by the CASE. Lowering both sides undoes the capitals given to the entries.
    if (cbTabela->currentIndex() > 0) {
        sql += QStringLiteral(" AND lower(DsTabela) = lower(:DsTabela)");
        p.Adiciona(QStringLiteral("DsTabela"), cbTabela->currentText());
    }
    // The key is compared as typed, blanks included.
    if (!edtChave->text().isEmpty()) {
        sql += QStringLiteral(" AND DsChave = :DsChave");
        p.Adiciona(QStringLiteral("DsChave"), edtChave->text());
    }
    try {
        mdAuditoria->Abre(sql, {QStringLiteral("CdAuditoria")}, {{QStringLiteral("DtAuditoria")}}, p, Conexao);
        const QStringList titulos{QStringLiteral("Código"),  QStringLiteral("Data"), QStringLiteral("Tabela"),
                                  QStringLiteral("Chave"),   QStringLiteral("Usuário"), QStringLiteral("OP"),
                                  QStringLiteral("Observações")};
        // Titles match the SELECT by position: index 2 gives "Tabela" to DsTabelaCalc. A column
        // added or moved there needs the same change here.
        for (int c = 0; c < titulos.size(); ++c)
            mdAuditoria->DefineTitulo(mdAuditoria->NomeCampo(c), titulos.at(c));
        mdAuditoria->DefineFormato(QStringLiteral("DtAuditoria"), QStringLiteral("dd/mm/yy hh:nn"));
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // Reached after success and after a caught EErro alike, since Qt stacks override cursors and
    // each one set needs its own restore.
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    btnPesquisar->setEnabled(true);
}
