/*
 * Gives a table-maintenance screen its parts: a data module with the list and the record query, an
 * edit dialog that builds labelled fields bound to the record, and a browse that opens the dialog
 * to insert, change or delete. The browse puts the chosen key in the module's ChaveAtual, then
 * calls the dialog, which it gets from a factory. A dialog is assembled through Campo, CampoCodigo
 * and Grupo, and Fecha must come last because it hooks the key handling onto the widgets that
 * exist by then. OK pushes typed text into the record, checks the codes and posts; on the module's
 * own Tab the post runs AntesGravar, which validates and draws the key. PodeFechar decides whether
 * the window may close.
 */
#include "registry/UCadastro.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "browse/UDBGridEdicao.h"
#include "checks/UInscricaoEstadual.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// Data module

TDMCadastro::TDMCadastro(QObject *dono, TFormaCadastro forma, const QString &tabela, const QString &campoChave,
                         const QString &campoOrdem, const QString &sqlLista, bool geraChave)
    : QObject(dono), Forma(forma), Tabela(tabela), CampoChave(campoChave), CampoOrdem(campoOrdem),
      SqlLista(sqlLista), GeraChave(geraChave), vw(new TModeloGrade(this)), Tab(new TQuery(this))
{
    Tab->UpdateTable = tabela;
    Tab->KeyFields = {campoChave};
    // With table T and key K, ParConsulta gives "SELECT * FROM T WHERE K = :K", so the parameter
    // carries the key field's name and AbreLinha can set it through CampoChave. The other form
    // reads the whole table, with the key as second sort field so that equal CampoOrdem values
    // keep a fixed order.
    if (forma == TFormaCadastro::ParConsulta)
        Tab->SQL = QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(tabela, campoChave);
    else
        Tab->SQL = QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3").arg(tabela, campoOrdem, campoChave);
    Tab->BeforePost = [this](TDataSet &ds) { AntesGravar(ds); };
    // ValoresIniciais is looked up when a record is started, not here, so it may be assigned after
    // construction.
    Tab->OnNewRecord = [this](TDataSet &ds) {
        if (ValoresIniciais)
            ValoresIniciais(ds);
    };
    // Changes outside edit or insert do not count as the user's, hence the test of the state.
    connect(Tab, &TDataSet::CampoMudou, this, [this] {
        if (Tab->State() == TEstadoDataSet::dsEdit || Tab->State() == TEstadoDataSet::dsInsert)
            Alterado = true;
    });
}

TDMCadastro::~TDMCadastro()
{
    // Closed here while Tab and vw still exist; as children of this object they are destroyed
    // later, by the QObject destructor.
    FechaDataSets(this);
}

void TDMCadastro::DefineColunas(const QList<TColunaCadastro> &colunas)
{
    for (const TColunaCadastro &c : colunas) {
        vw->DefineTitulo(c.Campo, c.Titulo);
        if (!c.Formato.isEmpty())
            vw->DefineFormato(c.Campo, c.Formato);
    }
}

// Makes the record with this key the current one in Tab and returns false when it is no longer
// there, for instance because someone else deleted it.
bool TDMCadastro::AbreLinha(const QVariant &chave)
{
    ChaveAtual = chave;
    if (Forma == TFormaCadastro::ParConsulta) {
        // The query is closed first so that Open runs it again with the new key instead of keeping
        // the previous record.
        Tab->Close();
        Tab->SetParam(CampoChave, chave);
        Tab->Open();
        return !Tab->IsEmpty();
    }
    // Others may have changed the table since it was read.
    if (Tab->Active())
        Tab->Refresh();
    else
        Tab->Open();
    return Tab->Locate(CampoChave, {chave});
}

void TDMCadastro::AbreParaInclusao()
{
    // Append needs an open dataset. There is no key yet, so the parameter gets 0; a whole-table
    // query that is already open is left as it is.
    if (Forma == TFormaCadastro::ParConsulta) {
        Tab->Close();
        Tab->SetParam(CampoChave, 0);
        Tab->Open();
    } else if (!Tab->Active()) {
        Tab->Open();
    }
}

// Runs before each post of Tab. The order matters: required fields, then the screen's own rules,
// then the key, so that a record refused by an exception has not drawn a code.
void TDMCadastro::AntesGravar(TDataSet &ds)
{
    // Text of blanks alone counts as missing. The exception carries the field name, which lets
    // MostraErro put the focus there.
    for (const auto &[campo, rotulo] : std::as_const(Obrigatorios))
        if (ds.FieldByName(campo).AsString().trimmed().isEmpty())
            throw EErroValidacao(campo, FormataMsg(MsgNaoInformado, {rotulo}));
    if (RegrasAntesGravar)
        RegrasAntesGravar(ds);
    // Drawn inside the post's transaction, under the table's lock.
    if (GeraChave && ds.State() == TEstadoDataSet::dsInsert)
        ds.FieldByName(CampoChave).SetValue(ProximoCodigo(Tabela, CampoChave));
}

// ---------------------------------------------------------------------------
// Keys and captions of every edit window

bool TeclaJanelaEdicao(QWidget *w, QKeyEvent *k, bool decimal, const std::function<void()> &cancela)
{
    // The point becomes a comma, so 12.5 is entered as 12,5. The substitute event passes through
    // the event filters again, but its text is "," and so it is not replaced a second time.
    if (decimal && k->text() == QLatin1String(".")) {
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers(), QStringLiteral(","));
        QCoreApplication::sendEvent(w, &virgula);
        return true;
    }
    // Esc is consumed even without a cancel function; otherwise it would travel on to the dialog.
    if (k->key() == Qt::Key_Escape) {
        if (cancela)
            cancela();
        return true;
    }
    if (qobject_cast<QAbstractButton *>(w) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        auto *b = static_cast<QAbstractButton *>(w);
        // A clerk types through the form with Enter: a tick box is passed
        // over as it stands (Space ticks it); a push button is pressed.
        if (b->isCheckable())
            return AvancaComEnter(w, k);
        b->click();
        return true;
    }
    // False tells the caller that the key is still to be handled.
    return false;
}

QIcon GlifoBotao(const QString &legenda, const QWidget *janela)
{
    // The caption without its accelerator mark is the resource name: "&OK" looks for
    // ":/glifos/OK".
    const QString nome = QString(legenda).remove(QLatin1Char('&'));
    // A QIcon made from a missing file is not null, so the available sizes are tested too before
    // it is accepted.
    const QIcon recurso(QStringLiteral(":/glifos/") + nome);
    if (!recurso.isNull() && !recurso.availableSizes().isEmpty())
        return recurso;
    static const QHash<QString, QStyle::StandardPixmap> padroes = {{QStringLiteral("OK"), QStyle::SP_DialogOkButton},
                                                                  {QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton},
                                                                  {QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton}};
    // A caption with neither a resource nor a standard picture gets an empty icon, and the button
    // shows just its text.
    const auto it = padroes.constFind(nome);
    return it == padroes.cend() ? QIcon() : janela->style()->standardIcon(*it);
}

void RealcaRotulo(QLabel *rotulo, QEvent *evento)
{
    if (evento->type() != QEvent::Enter && evento->type() != QEvent::Leave)
        return;
    // Starts from the label's present font so that family and size survive; only bold and
    // underline follow the mouse.
    QFont f = rotulo->font();
    f.setBold(evento->type() == QEvent::Enter);
    f.setUnderline(evento->type() == QEvent::Enter);
    rotulo->setFont(f);
}

// ---------------------------------------------------------------------------
// Edit window

TAreaRolagem::TAreaRolagem(QWidget *pai) : QScrollArea(pai)
{
    setObjectName(QStringLiteral("areaCampos"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The area itself stays out of the tab order, so focus moves from field to field without
    // stopping on it.
    setFocusPolicy(Qt::NoFocus);
}

QSize TAreaRolagem::Limite() const
{
    // What the screen leaves for the fields: its free area less the title
    // bar, the window's margins and the row of buttons.
    const QScreen *tela = screen();
    const QSize livre = tela ? tela->availableGeometry().size() : QSize(1366, 768);
    // A free area of 1366 x 768 leaves 1326 x 658 for the fields. The floor of 320 x 240 keeps the
    // result usable on a very small screen.
    return QSize(std::max(320, livre.width() - 40), std::max(240, livre.height() - 110));
}

QSize TAreaRolagem::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    // The width test comes after the height test because a vertical bar adds width. With a limit
    // of 1326 x 658, bars 17 thick and fields of 1320 x 700, the width becomes 1337, which then
    // calls for a horizontal bar too; the result is cut to 1326 x 658.
    QSize h = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    const QSize limite = Limite();
    if (h.height() > limite.height())
        h.rwidth() += verticalScrollBar()->sizeHint().width();
    if (h.width() > limite.width())
        h.rheight() += horizontalScrollBar()->sizeHint().height();
    return h.boundedTo(limite);
}

QSize TAreaRolagem::minimumSizeHint() const
{
    // Narrower than its fields only when the screen is: the fields keep
    // their width on any screen that holds them.
    if (!widget())
        return QScrollArea::minimumSizeHint();
    // Room for the vertical bar is reserved from the start, so that its appearing does not cover
    // the fields. The height may shrink to 160, or less if the fields need less, since the rest
    // can be scrolled to.
    const QSize minimo = widget()->minimumSizeHint();
    return QSize(std::min(minimo.width() + verticalScrollBar()->sizeHint().width(), Limite().width()),
                 std::min(minimo.height(), 160));
}

// The window hints leave out the close button. Without a dados argument the dialog edits the
// module's Tab; the buttons are created here but placed by Fecha.
TCadPadrao::TCadPadrao(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm, TQuery *dados)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), DM(dm), Dados(dados ? dados : dm.Tab)
{
    // Kept apart from the module's Alterado because Dados may be another query, whose changes the
    // module does not see.
    connect(Dados, &TDataSet::CampoMudou, this, [this] {
        if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
            m_alterado = true;
    });
    setObjectName(nome);
    setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(this);
    // The fields sit in an area that scrolls when the window would not fit
    // the screen; OK and Cancela stay below it, always in sight.
    auto *area = new TAreaRolagem(this);
    auto *conteudo = new QWidget(area);
    conteudo->setObjectName(QStringLiteral("conteudo"));
    auto *colunaConteudo = new QVBoxLayout(conteudo);
    colunaConteudo->setContentsMargins(0, 0, 0, 0);
    m_principal = new QGridLayout;
    m_principal->setColumnStretch(1, 1);
    // m_grade is the grid that receives the next row: the main one here, a group's own between
    // Grupo and FimGrupo.
    m_grade = m_principal;
    colunaConteudo->addLayout(m_principal);
    colunaConteudo->addStretch();
    area->setWidget(conteudo);
    layout->addWidget(area, 1);
    // Brings a field reached by keyboard into view. Having area as the context object ends the
    // connection when the area is destroyed, which matters because qApp outlives the window.
    connect(qApp, &QApplication::focusChanged, area, [area, conteudo](QWidget *, QWidget *novo) {
        if (novo && conteudo->isAncestorOf(novo))
            area->ensureWidgetVisible(novo);
    });
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    for (QPushButton *b : {btnOK, btnCancela}) {
        // Buttons in a QDialog are auto-default otherwise, and Enter in a field could then press
        // OK.
        b->setAutoDefault(false);
        b->setIcon(GlifoBotao(b->text(), this));
    }
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
}

// Adds the box to the main grid across its four columns and sends the following rows into it.
// Groups do not nest: a second call also adds to the main grid.
QGroupBox *TCadPadrao::Grupo(const QString &titulo)
{
    auto *g = new QGroupBox(titulo, this);
    m_grade = new QGridLayout(g);
    m_grade->setColumnStretch(1, 1);
    m_principal->addWidget(g, m_principal->rowCount(), 0, 1, 4);
    return g;
}

void TCadPadrao::FimGrupo()
{
    m_grade = m_principal;
}

void TCadPadrao::Linha(const QString &rotulo, QWidget *controle, QWidget *extra)
{
    // rowCount is the first row past those in use, so rows appear in the order of the calls. An
    // empty QGridLayout already reports 1, which leaves row 0 unused.
    const int linha = m_grade->rowCount();
    auto *l = new QLabel(rotulo, m_grade->parentWidget() ? m_grade->parentWidget() : this);
    l->setBuddy(controle);
    m_grade->addWidget(l, linha, 0);
    m_grade->addWidget(controle, linha, 1);
    if (extra)
        m_grade->addWidget(extra, linha, 2, 1, 2);
    // The key is in lower case, as in the other field maps, so callers need not match the case of
    // the field name.
    if (!controle->objectName().isEmpty())
        m_rotulos.insert(controle->objectName().toLower(), l);
}

TCustomDBEdit *TCadPadrao::Campo(const QString &campo, const QString &rotulo, const TOpcoes &op)
{
    auto *e = new TCustomDBEdit(this);
    e->setObjectName(campo);
    e->SetDataSource(Dados);
    e->SetDataField(campo);
    if (op.Maiusculas)
        e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toUpper(); };
    // eventFilter looks the edit up in this set to decide whether a typed point becomes a comma.
    if (op.Decimal)
        m_decimais.insert(e);
    if (op.SoLeitura) {
        e->SetReadOnly(true);
        e->setEnabled(false);
    }
    if (op.Largura > 0)
        e->setFixedWidth(op.Largura);
    m_edits.insert(campo.toLower(), e);
    // The dataset keeps the caption without its accelerator mark: "&Nome" is stored as "Nome".
    if (!rotulo.isEmpty())
        Dados->Rotulos.insert(campo.toLower(), QString(rotulo).remove(QLatin1Char('&')));
    QLabel *dica = op.Dica.isEmpty() ? nullptr : new QLabel(op.Dica, this);
    if (op.Largura > 0 && !dica)
        dica = new QLabel(this);  // keeps the edit at its width
    Linha(rotulo, e, dica);
    return e;
}

// Builds an edit for a code with a "..." button that picks one and, if asked for, a read-only
// description. existe says whether a code is registered; escolhe returns the picked key, or null
// for none.
TCustomDBEdit *TCadPadrao::CampoCodigo(const QString &campo, const QString &rotulo, std::function<bool(int)> existe,
                                       std::function<QVariant()> escolhe, const QString &botao, const QString &dica,
                                       const QString &descricao)
{
    auto *e = new TCustomDBEdit(this);
    e->setObjectName(campo);
    e->SetDataSource(Dados);
    e->SetDataField(campo);
    e->setFixedWidth(70);
    m_edits.insert(campo.toLower(), e);
    auto *b = new QToolButton(this);
    b->setObjectName(botao);
    b->setToolTip(dica);
    b->setText(QStringLiteral("..."));
    // Without focus of its own the button can be clicked while the edit keeps the focus, so a
    // half-typed code is not checked before the picker opens.
    b->setFocusPolicy(Qt::NoFocus);
    auto *extra = new QWidget(this);
    auto *h = new QHBoxLayout(extra);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(b);
    if (!descricao.isEmpty()) {
        auto *d = new TCustomDBEdit(extra);
        d->setObjectName(descricao);
        d->SetDataSource(Dados);
        d->SetDataField(descricao);
        d->SetReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
        h->addWidget(d, 1);
    }
    // The edit, its button and description share the field's cell.
    h->insertWidget(0, e);
    if (descricao.isEmpty())
        h->addStretch();
    const int linha = m_grade->rowCount();
    auto *l = new QLabel(rotulo, this);
    l->setBuddy(e);
    m_grade->addWidget(l, linha, 0);
    m_grade->addWidget(extra, linha, 1, 1, 3);
    m_rotulos.insert(campo.toLower(), l);
    m_codigos.insert(campo.toLower(), TCodigo{rotulo, std::move(existe), std::move(escolhe), b});
    // Keeps the order in which the fields were made, so that ConfereCodigos reports the first
    // wrong code in that order.
    m_ordemCodigos << campo.toLower();
    Dados->Rotulos.insert(campo.toLower(), rotulo);
    AcaoRotulo(campo, [this, campo] { Escolhe(campo); });
    connect(b, &QToolButton::clicked, this, [this, campo] { Escolhe(campo); });
    e->OnExit = [this, campo] { ConfereCodigo(campo); };
    return e;
}

// The field must have its label by now, as the label is used at once. The action takes effect
// through eventFilter, which Fecha installs.
void TCadPadrao::AcaoRotulo(const QString &campo, std::function<void()> acao)
{
    QLabel *l = Rotulo(campo);
    l->setCursor(Qt::PointingHandCursor);
    m_acoesRotulo.insert(l, std::move(acao));
}

QToolButton *TCadPadrao::Botao(const QString &nome) const
{
    return findChild<QToolButton *>(nome);
}

// Call once, after the last field: a widget created later would miss the event filter and with it
// Enter, F2 and the decimal comma.
void TCadPadrao::Fecha()
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    static_cast<QVBoxLayout *>(layout())->addLayout(botoes);
    // Every key passes the form first; captions of code fields are clickable.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TCadPadrao::Escolhe(const QString &campo)
{
    // A field without an entry yields an empty TCodigo, so F2 on an ordinary field ends at the
    // next test.
    const TCodigo c = m_codigos.value(campo.toLower());
    if (!c.Escolhe || m_somenteLeitura || (c.Botao && !c.Botao->isEnabled()))
        return;
    const QVariant chave = c.Escolhe();
    if (chave.isNull())
        return;
    try {
        // Edit is called only from browse; a record already being edited or inserted stays in its
        // state.
        if (Dados->State() == TEstadoDataSet::dsBrowse)
            Dados->Edit();
        // The focus goes to the edit first, so that focusNextChild below starts from it and really
        // leaves it.
        Edit(campo)->setFocus();
        Dados->FieldByName(campo).SetValue(chave);
        // Leaving the field runs its check, which keeps the focus on a
        // code that is not registered.
        if (AvancaAposEscolha.contains(campo.toLower()))
            focusNextChild();
    } catch (const std::exception &e) {
        MostraErro(e);
    }
}

// An empty code passes, since whether a field is required is decided when the record is saved. A
// closed dataset or an unknown field passes as well. A text check takes precedence over the
// numeric one.
bool TCadPadrao::CodigoValido(const QString &campo) const
{
    const TCodigo c = m_codigos.value(campo.toLower());
    TField *f = Dados->Active() ? Dados->FindField(campo) : nullptr;
    if (!f)
        return true;
    if (c.ExisteTexto) {
        const QString codigo = f->AsString().trimmed();
        return codigo.isEmpty() || c.ExisteTexto(codigo);
    }
    return !c.Existe || f->IsNull() || c.Existe(f->AsInteger());
}

void TCadPadrao::ConfereCodigo(const QString &campo)
{
    const TCodigo c = m_codigos.value(campo.toLower());
    // Towards Cancela nothing is checked; a click on OK checks every code
    // itself (one warning, not two).
    QWidget *destino = QApplication::focusWidget();
    // A mouse button still held tells a click on OK from reaching it by Tab or Enter; in the
    // latter case the code is checked here.
    const bool cliqueOK = destino == btnOK && QApplication::mouseButtons() != Qt::NoButton;
    // A field whose page is being put away is not left by the clerk; the
    // page change checks it.
    TCustomDBEdit *edit = Edit(campo);
    if (m_conferindo || (!c.Existe && !c.ExisteTexto) || destino == btnCancela || cliqueOK || !Dados->Active() ||
        !edit || !edit->isVisible())
        return;
    if (CodigoValido(campo))
        return;
    // The message box takes the focus from the edit and so sets off the exit check again; the flag
    // makes that second call return at once.
    m_conferindo = true;
    edit->setFocus();
    MostraMensagem(FormataMsg(MsgNaoCadastrado, {c.Rotulo}), TTipoMensagem::Erro);
    m_conferindo = false;
}

void TCadPadrao::CodigoTexto(const QString &campo, const QString &rotulo, std::function<bool(const QString &)> existe)
{
    // Reuses the entry made by CampoCodigo, keeping its button and picker, or creates one for a
    // field made by Campo.
    TCodigo &c = m_codigos[campo.toLower()];
    c.Rotulo = rotulo;
    c.ExisteTexto = std::move(existe);
    if (!m_ordemCodigos.contains(campo.toLower()))
        m_ordemCodigos << campo.toLower();
    Dados->Rotulos.insert(campo.toLower(), rotulo);
    if (TCustomDBEdit *e = Edit(campo))
        e->OnExit = [this, campo] { ConfereCodigo(campo); };
}

bool TCadPadrao::ConfereCodigos()
{
    if (m_somenteLeitura || !Editando(*Dados))
        return true;
    // A code still being typed has to reach the record first, as the check reads the field and not
    // the edit.
    TFieldDataLink::AtualizaRegistro(*Dados);
    for (const QString &campo : std::as_const(m_ordemCodigos)) {
        if (CodigoValido(campo))
            continue;
        m_conferindo = true;
        // The field may sit on another page of the window.
        if (TCustomDBEdit *e = Edit(campo)) {
            MostraPaginaDe(e);
            e->setFocus();
        }
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {m_codigos.value(campo).Rotulo}), TTipoMensagem::Erro);
        m_conferindo = false;
        // Stops at the first wrong code: one message, with the focus on the field it speaks of.
        return false;
    }
    return true;
}

void TCadPadrao::MostraPaginaDe(QWidget *controle)
{
    // QTabWidget holds its pages in an inner QStackedWidget, so a page is a widget whose parent is
    // a stack and whose grandparent is the tab widget. The climb goes on up to the dialog, which
    // also covers tabs within tabs.
    for (QWidget *w = controle; w && w != this; w = w->parentWidget())
        if (auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *abas = qobject_cast<QTabWidget *>(pilha->parentWidget())) {
                // Signals are blocked so that handlers of a page change do not run while an error
                // is being shown.
                const QSignalBlocker b(abas);
                abas->setCurrentWidget(w);
            }
}

bool TCadPadrao::NivelConsulta()
{
    return Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
}

void TCadPadrao::Foca(const QString &campo)
{
    if (QWidget *w = Edit(campo))
        w->setFocus();
}

void TCadPadrao::MostraErro(const std::exception &e)
{
    // The focus is set before the message, so that the clerk is on the offending field once it
    // closes.
    if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
        Foca(v->Campo());
    const auto *erro = dynamic_cast<const EErro *>(&e);
    MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
}

int TCadPadrao::Mostra()
{
    // Reset at each showing, or a dialog shown again after OK could be closed by other means.
    PodeFechar = false;
    return AbreModal(*this);
}

int TCadPadrao::Incluir()
{
    // The preparation comes before Append, which needs an open dataset.
    PreparaInclusao();
    Dados->Append();
    return Mostra();
}

// Returns 0 without showing the window when the record cannot be found.
int TCadPadrao::Alterar(bool SomenteLeitura)
{
    if (!PosicionaLinha())
        return 0;
    m_somenteLeitura = SomenteLeitura;
    if (SomenteLeitura) {
        btnOK->hide();
        // The caption has an effect of its own: btnCancelaClick asks for confirmation only while
        // the button reads "Cancela".
        btnCancela->setText(QStringLiteral("&Fechar"));
        if (GlifoFechar)
            btnCancela->setIcon(GlifoBotao(btnCancela->text(), this));
        for (TCustomDBEdit *e : findChildren<TCustomDBEdit *>())
            e->SetReadOnly(true);
        for (QToolButton *b : findChildren<QToolButton *>())
            b->setEnabled(false);
    } else {
        Dados->Edit();
    }
    return Mostra();
}

bool TCadPadrao::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    // PodeExcluir is asked only once the record is current, so it can rely on its fields.
    if (!PosicionaLinha() || !PodeExcluir())
        return false;
    Dados->Delete();
    return true;
}

void TCadPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A show that comes from the window system, such as restoring a minimised window, must not
    // repeat the setup: it would clear the change flags in the middle of an edit.
    if (e->spontaneous())
        return;
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsLetraSistema);
        setFont(f);
    }
    if (NivelConsultaSemOK && NivelConsulta()) {
        btnOK->setEnabled(false);
        // Who may only look sees fields that take no typing.
        for (TCustomDBEdit *e : findChildren<TCustomDBEdit *>())
            e->SetReadOnly(true);
    }
    // The flags are cleared after AoMostrar, so values it fills in do not count as changes by the
    // clerk.
    AoMostrar();
    m_alterado = false;
    if (Dados == DM.Tab)
        DM.Alterado = false;
    // Picks the first edit that can take the focus; disabled ones, such as those made with
    // SoLeitura, are passed over.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled() && qobject_cast<TCustomDBEdit *>(w)) {
            w->setFocus();
            break;
        }
}

void TCadPadrao::btnOKClick()
{
    try {
        // OK reached with Alt+O leaves the last edit with unsaved text, so that text is pushed
        // into the record before the checks.
        TFieldDataLink::AtualizaRegistro(*Dados);
        if (!ConfereCodigos())
            return;
        AntesOK();
        // The state is tested again because AntesOK may already have posted. An exception from the
        // steps above shows its message and leaves the window open with the data as typed.
        if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
            Dados->Post();
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    AposGravar();
    // Has to precede done, since closeEvent and reject refuse to close while it is false.
    PodeFechar = true;
    done(TBrwPadrao::mrOk);
}

void TCadPadrao::btnCancelaClick()
{
    // What is typed but not yet left counts as a change.
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
    } catch (const std::exception &) {
        // Text that the field refuses, such as a malformed number, was typed all the same, so it
        // counts as a change.
        m_alterado = true;
    }
    // Answering no returns before Cancel, so the window and the edit go on untouched.
    if (CancelaPergunta && (m_alterado || CancelaPerguntaSempre) && btnCancela->text().remove(QLatin1Char('&')) == QLatin1String("Cancela") &&
        !Pergunta(MsgConfirmaCancelamento))
        return;
    Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}

void TCadPadrao::closeEvent(QCloseEvent *e)
{
    if (PodeFechar)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void TCadPadrao::reject()
{
    // Only OK and Cancela close the window.
    if (PodeFechar)
        QDialog::reject();
}

bool TCadPadrao::eventFilter(QObject *objeto, QEvent *evento)
{
    // Labels with an action come first: a press of a mouse button runs it, while entering and
    // leaving change the font.
    if (m_acoesRotulo.contains(objeto)) {
        if (evento->type() == QEvent::MouseButtonPress) {
            m_acoesRotulo.value(objeto)();
            return true;
        }
        RealcaRotulo(static_cast<QLabel *>(objeto), evento);
    }
    // A key that a control ignores is passed on to its parents, which carry this filter too.
    // Accepting it only for the focused widget keeps one Enter from advancing twice.
    if (evento->type() != QEvent::KeyPress || objeto != QApplication::focusWidget())
        return QDialog::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    auto *w = static_cast<QWidget *>(objeto);
    // A grid typed into keeps its own keys (Enter, Esc, F2, Delete).
    if (qobject_cast<TDBGridEdicao *>(w))
        return QDialog::eventFilter(objeto, evento);
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier) {
        // The object name of an edit is its field name, which is how Escolhe finds the code.
        Escolhe(w->objectName());
        return true;
    }
    if (TeclaJanelaEdicao(w, k, m_decimais.contains(objeto), EscCancela ? std::function<void()>([this] { btnCancelaClick(); })
                                                                        : std::function<void()>()))
        return true;
    // A browse grid is left out so that Enter reaches it instead of moving to the next control.
    if (qobject_cast<TDBGrid *>(w) == nullptr && AvancaComEnter(w, k))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void TCadPadrao::keyPressEvent(QKeyEvent *e)
{
    // Takes the keys that no control used. QDialog would answer Esc with reject and Enter with its
    // default button, so both end here.
    if (e->key() == Qt::Key_Escape) {
        if (EscCancela)
            btnCancelaClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Browse

TBrwCadastro::TBrwCadastro(QWidget *dono, const QString &nome, const QString &titulo, TModuloBrowse modulo,
                           TCriaCad criaCad)
    : TBrwPadrao(dono, nome), DM(*modulo.first), m_criaCad(std::move(criaCad))
{
    setWindowTitle(titulo);
    // modulo.second says whether this browse owns the data module; the destructor deletes it only
    // then, so a module shared with another window survives.
    CriouDataModule = modulo.second;
    DBGrid1->setModel(DM.vw);
    ColunaPadrao = DM.CampoOrdem;
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), height());
}

TBrwCadastro::~TBrwCadastro()
{
    if (CriouDataModule)
        delete &DM;
}

void TBrwCadastro::AbreConsulta()
{
    AbreGrade(*DM.vw, DM.SqlLista, {DM.CampoChave});
}

void TBrwCadastro::Incluir()
{
    const auto cad = m_criaCad(this);
    // The key is read after the dialog returns because AntesGravar may draw it only at the post.
    // The browse can then stand on the new record.
    if (cad->Incluir() == mrOk && DM.Tab->Active() && !DM.Tab->IsEmpty())
        ChaveAtual = DM.Tab->FieldByName(DM.CampoChave).Value();
}

void TBrwCadastro::Alterar(const QVariant &Chave)
{
    // The dialog's Alterar takes no key, so the key travels through the module and must be set
    // before the call.
    DM.ChaveAtual = Chave;
    m_criaCad(this)->Alterar(false);
}

void TBrwCadastro::Excluir(const QVariant &Chave)
{
    DM.ChaveAtual = Chave;
    m_criaCad(this)->Excluir();
}

// Checks a state registration number against its state, either while typing (messages only) or
// while saving (an exception that stops the post).
void ConfereInscricaoEstadual(TDataSet &dados, const QString &campoIE, const QString &campoUF, bool gravando)
{
    if (dados.State() != TEstadoDataSet::dsEdit && dados.State() != TEstadoDataSet::dsInsert)
        return;
    TField &ie = dados.FieldByName(campoIE);
    QString texto = ie.AsString().trimmed();
    const QString uf = dados.FieldByName(campoUF).AsString().trimmed();
    // The city not given yet: its state will check the number when it is.
    if (texto.isEmpty() || uf.isEmpty())
        return;
    // Variants such as "isento" or "ISENTA" are stored as "ISENTO".
    if (texto.toUpper().contains(QLatin1String("ISENT")))
        texto = QStringLiteral("ISENTO");
    // Written back only when different, so that checking alone does not mark the record as
    // changed.
    if (texto != ie.AsString())
        ie.SetValue(texto);
    const int r = ConsisteInscricaoEstadualDll(texto, uf);
    const QString invalida = QStringLiteral("Inscrição inválida para o Estado de %1 !").arg(uf);
    // When saving, only IEInvalida stops the record; other results pass without a message, whereas
    // the interactive check below reports them.
    if (gravando) {
        if (r == IEInvalida)
            throw EErroValidacao(campoIE, invalida);
        return;
    }
    if (r == IEInvalida)
        MostraMensagem(invalida, TTipoMensagem::Aviso);
    else if (r != IEAceita)
        MostraMensagem(QStringLiteral("Parâmetros inválidos !"), TTipoMensagem::Erro);
}
