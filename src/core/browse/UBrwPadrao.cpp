/*
 * Shows a query in a grid with a search box, add, change and delete buttons and exports, either to
 * maintain records or to let a caller choose some. Executa sets the mode and runs the window
 * modally; showEvent then hooks the keyboard, lets FormShow settle rights, captions and sort
 * column, and has Atualiza open the grid and find the row again. The three record actions go
 * through ExecutaAcao, which notes the current key, disables the buttons, runs the action and
 * refreshes. ColunaOrdem carries the sort column from the stored setting through title clicks back
 * to storage in done.
 */
#include "browse/UBrwPadrao.h"

#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotIdiomas.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "dialogs/UCaixaTexto.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const QString HintOrdem = QStringLiteral(" Selecione uma coluna para ordenação padrão");
const QString HintMultipla = QStringLiteral(" Para selecionar vários registros, mantenha pressionada a tecla CTRL.");

// The sort column this user last chose in a screen: one statement, kept
// prepared on the session. Whether the table exists is asked once per
// session once it does (it is not dropped under a running program).
QString ColunaLembrada(int CdUsuario, const QString &NomeTela)
{
    // An EErro here counts as "nothing remembered": the screen opens with its default order
    // instead of failing over a convenience.
    try {
        TConexao &c = ConexaoAtual();
        c.Banco();
        static QHash<QString, quint64> comTabela;  // connection name -> session that has it
        // A new session number makes the question be asked again. A missing table is not noted
        // down, so one created later is found the next time a screen opens.
        if (comTabela.value(c.Nome()) != c.Sessao()) {
            if (!ExisteTabela(QStringLiteral("UsuariosTelas")))
                return QString();
            comTabela.insert(c.Nome(), c.Sessao());
        }
        // LIMIT 1 keeps the subquery to one value when two screen names differ only in case;
        // without it the server would refuse the statement. An unknown screen makes the subquery
        // NULL, which matches no row and so gives an empty string.
        QSqlQuery q = ExecutaPreparado(QStringLiteral("SELECT U.DsIndiceAtual FROM UsuariosTelas U "
                                                      "WHERE U.CdUsuario = :CdUsuario AND U.CdTela > 0 AND U.CdTela = "
                                                      "(SELECT T.CdTela FROM Telas T "
                                                      "WHERE lower(T.DsTelaInterno) = lower(:DsTela) LIMIT 1)"),
                                       {{QStringLiteral("CdUsuario"), CdUsuario}, {QStringLiteral("DsTela"), NomeTela}});
        return q.next() ? q.value(0).toString() : QString();
    } catch (const EErro &) {
        return QString();
    }
}

// While any browse exists, the mouse wheel moves the focused control one row
// per notch, as the arrow keys do, in every window of the program.
class TRodaComoSetas : public QObject {
public:
    // Registra and Libera are counted in pairs by the constructor and destructor of the browse, so
    // a second open browse neither installs a second filter nor takes away the first one's when it
    // closes.
    static void Registra()
    {
        if (s_contagem++ == 0 && QCoreApplication::instance()) {
            s_filtro = new TRodaComoSetas;
            QCoreApplication::instance()->installEventFilter(s_filtro);
        }
    }
    static void Libera()
    {
        if (--s_contagem == 0 && s_filtro) {
            delete s_filtro;  // removes itself from the application
            s_filtro = nullptr;
        }
    }

protected:
    // Returning true swallows the wheel event, so controls under the mouse do not scroll by
    // themselves; with no focused control the movement is only added up. The key events sent from
    // here pass this filter again, but leave at the first test because they are not wheel events.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Wheel || !objeto->isWidgetType())
            return false;
        // A purely horizontal movement has a vertical delta of 0 and goes on to the control
        // untouched.
        const int delta = static_cast<QWheelEvent *>(evento)->angleDelta().y();
        if (delta == 0)
            return false;
        // Fine-grained wheels send parts of a notch; a key goes per notch.
        if ((m_resto > 0) != (delta > 0))
            m_resto = 0;
        // Three events of 40 add up to 120 and send one Up, leaving 0; a single 150 sends one Up
        // and leaves 30. Turning back drops the leftover first: 80 followed by -120 gives -120 and
        // one Down, where a plain sum of -40 would give none.
        m_resto += delta;
        QWidget *foco = QApplication::focusWidget();
        while (foco && std::abs(m_resto) >= QWheelEvent::DefaultDeltasPerStep) {
            const int tecla = m_resto > 0 ? Qt::Key_Up : Qt::Key_Down;
            m_resto += m_resto > 0 ? -QWheelEvent::DefaultDeltasPerStep : QWheelEvent::DefaultDeltasPerStep;
            // sendEvent delivers at once and does not take ownership, so the events can live on
            // the stack.
            QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier);
            QCoreApplication::sendEvent(foco, &press);
            QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier);
            QCoreApplication::sendEvent(foco, &release);
        }
        return true;
    }

private:
    // Wheel movement not yet turned into a key, signed like the delta. With a focused control it
    // stays below one full notch between events.
    int m_resto = 0;
    static inline int s_contagem = 0;
    static inline TRodaComoSetas *s_filtro = nullptr;
};

// The style's icons, decoded once per style: decoding their pictures cost
// about a third of building a browse window.
QIcon IconePadrao(QStyle *estilo, QStyle::StandardPixmap icone)
{
    static QHash<const QStyle *, QHash<int, QIcon>> icones;
    if (!icones.contains(estilo)) {
        // Another style made later at the same address gets its own icons.
        QObject::connect(estilo, &QObject::destroyed, [estilo] { icones.remove(estilo); });
    }
    // The [] creates the style's entry, so the next call finds it and does not connect to
    // destroyed a second time.
    QHash<int, QIcon> &doEstilo = icones[estilo];
    auto it = doEstilo.constFind(int(icone));
    if (it == doEstilo.constEnd())
        it = doEstilo.insert(int(icone), estilo->standardIcon(icone));
    return *it;
}

// The "&" goes on the first letter whatever the caption; clashes between buttons are sorted out
// later by AceleradoresDistintos.
QToolButton *BotaoGrande(const QString &nome, const QString &legenda, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QLatin1Char('&') + legenda);
    b->setIcon(IconePadrao(pai->style(), icone));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(97, 57);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QToolButton *BotaoFerramenta(const QString &nome, const QString &dica, QStyle::StandardPixmap icone, QToolBar *barra)
{
    auto *b = new QToolButton(barra);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setIcon(IconePadrao(barra->style(), icone));
    b->setAutoRaise(true);
    b->setFixedWidth(25);
    // Without focus of its own, a toolbar button leaves the focus in the grid or the search box
    // when it is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

// The caption always fits, whatever the font.
void LarguraFechar(QToolButton *b, int largura)
{
    b->setFixedWidth(std::max(largura, b->sizeHint().width()));
}

bool Visivel(const QWidget *w)
{
    // Asks whether the control itself was hidden. isVisible would also be false whenever the
    // window around it is not on screen.
    return !w->isHidden();
}

// Restores the buttons however an action ends.
class TReabilita {
public:
    explicit TReabilita(TBrwPadrao *janela) : m_janela(janela) {}
    ~TReabilita() { m_janela->HabilitaBotoes(true); }

private:
    // Not owned. The window has to outlive this guard, which ExecutaAcao keeps on its stack.
    TBrwPadrao *m_janela;
};

// A key "below 1": none, empty, or a number under 1.
bool ChaveAusente(const QVariant &chave)
{
    if (chave.isNull() || chave.toString().isEmpty())
        return true;
    // Text that is not a number counts as a key: "ABC" and "12" are present, while "0", "-3" and
    // "0.5" are absent.
    bool numero = false;
    const double n = chave.toString().toDouble(&numero);
    return numero && n < 1;
}
} // namespace

namespace {
// Other kinds of control give an empty caption, which AceleradoresDistintos skips for having no
// accelerator. DefineLegenda must know the same kinds as this function, or a changed caption would
// not be written back.
QString Legenda(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return QString();
}

void DefineLegenda(QWidget *w, const QString &texto)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(texto);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(texto);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(texto);
}

// Position of the accelerator's letter in `texto` ("&&" is a plain "&"); -1
// when there is none.
int PosicaoAcelerador(const QString &texto)
{
    // In "A && &B" the pair at 2 and 3 is stepped over and the result is 6, the position of B. A
    // lone "&" at the very end has no letter after it and is ignored.
    for (int i = 0; i + 1 < texto.size(); ++i)
        if (texto[i] == QLatin1Char('&')) {
            if (texto[i + 1] != QLatin1Char('&'))
                return i + 1;
            ++i;
        }
    return -1;
}
} // namespace

// Gives each accelerator letter to one control only, since Qt treats a repeated one as ambiguous
// and moves the focus instead of clicking. The list's order is the priority: an earlier control
// keeps its letter and a later one is changed. Captions without an accelerator neither take a
// letter nor receive one.
void AceleradoresDistintos(const QList<QWidget *> &controles)
{
    QSet<QChar> usadas;
    for (QWidget *w : controles) {
        const QString texto = Legenda(w);
        const int atual = PosicaoAcelerador(texto);
        if (atual < 0)
            continue;
        const QChar letra = texto[atual].toLower();
        if (!usadas.contains(letra)) {
            usadas.insert(letra);
            continue;
        }
        QString limpo = texto;
        // PosicaoAcelerador points at the letter, so the "&" stands one before it; a literal "&&"
        // elsewhere in the caption is kept.
        limpo.remove(atual - 1, 1);
        // Initials first, then the other letters, in the caption's order.
        int escolhida = -1;
        // With "i" taken, "&Incluir Lote" becomes "Incluir &Lote" in the first pass. "&Imprimir"
        // has no free initial, so the second pass makes it "I&mprimir", provided "m" is free.
        for (int passo = 0; passo < 2 && escolhida < 0; ++passo)
            for (int i = 0; i < limpo.size() && escolhida < 0; ++i) {
                const bool inicial = i == 0 || limpo[i - 1].isSpace();
                if (limpo[i].isLetterOrNumber() && (passo == 1 || inicial) && !usadas.contains(limpo[i].toLower()))
                    escolhida = i;
            }
        // When every letter of the caption is taken, it is shown without an accelerator rather
        // than with a repeated one.
        if (escolhida >= 0) {
            usadas.insert(limpo[escolhida].toLower());
            limpo.insert(escolhida, QLatin1Char('&'));
        }
        DefineLegenda(w, limpo);
    }
}

// Builds the controls but opens no query and decides no rights. Both wait for showEvent, so
// whoever sets up the window can still hide or tag buttons and add others before it is shown.
TBrwPadrao::TBrwPadrao(QWidget *dono, const QString &nome)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint)
{
    // Creation.
    setObjectName(nome);
    NomeTela = nome;
    setWindowTitle(QStringLiteral("Consulta Padrão"));
    // The captions must be loaded before the controls below copy them; later changes to Idiomas
    // would not reach a label already built.
    if (Idiomas::Incluir.isEmpty())
        CarregaIdiomas();
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    tbIncluir = BotaoFerramenta(QStringLiteral("tbIncluir"), QStringLiteral("Incluir"), QStyle::SP_FileIcon, ToolBar1);
    tbAlterar = BotaoFerramenta(QStringLiteral("tbAlterar"), QStringLiteral("Alterar"),
                                QStyle::SP_FileDialogDetailedView, ToolBar1);
    tbExcluir = BotaoFerramenta(QStringLiteral("tbExcluir"), QStringLiteral("Excluir"), QStyle::SP_TrashIcon, ToolBar1);
    tbImprimir = BotaoFerramenta(QStringLiteral("tbImprimir"), QStringLiteral("Imprimir"),
                                 QStyle::SP_FileDialogContentsView, ToolBar1);
    tbFechar = BotaoFerramenta(QStringLiteral("tbFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton,
                               ToolBar1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(Idiomas::Localizar, Bevel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Bevel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    DBGrid1 = new TDBGrid(Bevel1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    btnIncluir = BotaoGrande(QStringLiteral("btnIncluir"), Idiomas::Incluir, QStyle::SP_FileIcon, this);
    btnAlterar = BotaoGrande(QStringLiteral("btnAlterar"), Idiomas::Alterar, QStyle::SP_FileDialogDetailedView, this);
    btnExcluir = BotaoGrande(QStringLiteral("btnExcluir"), Idiomas::Excluir, QStyle::SP_TrashIcon, this);
    btnFechar = BotaoGrande(QStringLiteral("btnFechar"), Idiomas::Fechar, QStyle::SP_DialogCloseButton, this);
    btnFechar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // BotaoGrande fixed both dimensions, so the limits are lifted before the new height is set.
    // The width is set in FormShow, once the caption is known.
    btnFechar->setMinimumSize(0, 0);
    btnFechar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    btnFechar->setFixedHeight(30);

    labelInfo = new QLabel(this);
    labelInfo->setObjectName(QStringLiteral("labelInfo"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ExportarHTML1 = PopupMenu1->addAction(QStringLiteral("Exportar - HTML"));
    ExportarMSExcel1 = PopupMenu1->addAction(QStringLiteral("Exportar - MS Excel"));
    ExportarTXT1 = PopupMenu1->addAction(QStringLiteral("Exportar - TXT"));
    ExportarXML1 = PopupMenu1->addAction(QStringLiteral("Exportar - XML"));

    // Layout: the toolbar on top; the grid with its search box in the frame,
    // the three action buttons to its right; the counter and Fechar below.
    auto *busca = new QHBoxLayout;
    // Kept so that AdicionaFiltro can append to the search row; m_acoes serves AdicionaBotao in
    // the same way.
    m_busca = busca;
    busca->addWidget(Label1);
    busca->addWidget(Edit1, 1);
    auto *quadro = new QVBoxLayout(Bevel1);
    quadro->setContentsMargins(6, 6, 6, 6);
    quadro->addLayout(busca);
    quadro->addWidget(DBGrid1, 1);
    auto *acoes = new QVBoxLayout;
    m_acoes = acoes;
    acoes->addWidget(btnIncluir);
    acoes->addWidget(btnAlterar);
    acoes->addWidget(btnExcluir);
    // This stretch has to stay the last item of the column: AdicionaBotao inserts before the last
    // item by default.
    acoes->addStretch();
    auto *meio = new QHBoxLayout;
    meio->addWidget(Bevel1, 1);
    meio->addLayout(acoes);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(labelInfo, 1);
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    // As the layout's menu bar, the toolbar lies outside the margins and spans the whole width of
    // the window.
    layout->setMenuBar(ToolBar1);
    layout->addLayout(meio, 1);
    layout->addLayout(rodape);
    resize(649, 494);

    // Enter in an edit control moves to the next child, so this order also decides where Enter
    // leads: from the search box to the grid.
    setTabOrder(Edit1, DBGrid1);
    setTabOrder(DBGrid1, btnIncluir);
    setTabOrder(btnIncluir, btnAlterar);
    setTabOrder(btnAlterar, btnExcluir);
    setTabOrder(btnExcluir, btnFechar);

    connect(btnIncluir, &QToolButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnAlterar, &QToolButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnExcluir, &QToolButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnFechar, &QToolButton::clicked, this, [this] { btnFecharClick(); });
    // A toolbar twin acts only while its button is enabled.
    const auto gemeo = [this](QToolButton *ferramenta, QToolButton *botao) {
        // The twin clicks the real button instead of calling the action, so both take the same
        // path and any other handler of that button runs too.
        connect(ferramenta, &QToolButton::clicked, this, [botao] {
            if (botao->isEnabled())
                botao->click();
        });
    };
    gemeo(tbIncluir, btnIncluir);
    gemeo(tbAlterar, btnAlterar);
    gemeo(tbExcluir, btnExcluir);
    gemeo(tbFechar, btnFechar);
    connect(tbImprimir, &QToolButton::clicked, this, [this] { tbImprimirClick(); });
    connect(DBGrid1, &TDBGrid::DblClick, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &TDBGrid::TitleClick, this, &TBrwPadrao::DBGrid1TitleClick);
    connect(Edit1, &QLineEdit::textChanged, this, &TBrwPadrao::Edit1Change);
    // For a scrolling view the position arrives in viewport coordinates, so it is the viewport
    // that maps it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(ExportarHTML1, &QAction::triggered, this, &TBrwPadrao::ExportarHTML1Click);
    connect(ExportarMSExcel1, &QAction::triggered, this, &TBrwPadrao::ExportarMSExcel1Click);
    connect(ExportarTXT1, &QAction::triggered, this, &TBrwPadrao::ExportarTXT1Click);
    connect(ExportarXML1, &QAction::triggered, this, &TBrwPadrao::ExportarXML1Click);

    // Last in the constructor: if something above throws, the destructor does not run and a count
    // already raised would never come down.
    TRodaComoSetas::Registra();
}

TBrwPadrao::~TBrwPadrao()
{
    TRodaComoSetas::Libera();
}

TModeloGrade *TBrwPadrao::Modelo() const
{
    return DBGrid1->Modelo();
}

// A tag other than 0 means the button is withheld: FormShow and HabilitaBotoes leave it disabled.
// A button that was never tagged has no such property and reads as 0.
int TBrwPadrao::Tag(const QWidget *botao)
{
    return botao ? botao->property("Tag").toInt() : 0;
}

void TBrwPadrao::DefineTag(QWidget *botao, int tag)
{
    if (botao)
        botao->setProperty("Tag", tag);
}

// The key is the grid's first column, so a query shown here has to select it first. The result is
// null when there is no model, the model is closed or no row is current.
QVariant TBrwPadrao::ChaveLinhaAtual() const
{
    TModeloGrade *m = Modelo();
    const int linha = DBGrid1->LinhaAtual();
    if (!m || !m->Aberto() || linha < 0)
        return QVariant();
    return m->Valor(linha, 0);
}

// ---------------------------------------------------------------------------
// Showing and closing

int TBrwPadrao::Executa(bool InAlterar, bool InMultiSelecao)
{
    this->InAlterar = InAlterar;
    this->InMultiSelecao = InMultiSelecao;
    // The same window object can be run again; without this the earlier choices would be returned
    // along with the new ones.
    ListaSelecionados.clear();
    m_escolhidos.clear();
    if (!InMultiSelecao) {
        DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
        DBGrid1->setToolTip(InAlterar ? QStringLiteral("Duplo-clique para Alterar")
                                      : QStringLiteral("Duplo-clique para Selecionar"));
    } else {
        DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        DBGrid1->setToolTip(QStringLiteral("Duplo-clique para Selecionar"));
    }
    // UniqueConnection keeps a second run of the same window from registering each choice twice. A
    // grid without a selection model is not connected here, so it needs its model before Executa.
    if (DBGrid1->selectionModel())
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TBrwPadrao::RegistraEscolha, Qt::UniqueConnection);
    // mrOk comes from a double-click or Enter on a row, or from the close button in multiple
    // selection. With InAlterar neither path accepts, because a double-click opens the record
    // instead.
    return AbreModal(*this) == QDialog::Accepted ? mrOk : mrCancel;
}

void TBrwPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The window system also sends show events, for example when a minimized window is restored.
    // Those must not reset the buttons, reload the sort column or query again.
    if (e->spontaneous())
        return;
    // Every key of the window passes here first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Runs before the accelerators are shared out, because it rewrites the caption of btnFechar
    // with a new "&", and before Atualiza, which sorts by the column it loads.
    FormShow();
    // The common buttons keep their letters; the window's own give way.
    QList<QWidget *> controles{Label1, btnIncluir, btnAlterar, btnExcluir, btnFechar};
    // No control may enter the list twice: at its second turn it would find its own letter taken
    // and lose it.
    for (int i = 0; i < m_acoes->count(); ++i)
        if (QWidget *w = m_acoes->itemAt(i)->widget(); w && !controles.contains(w))
            controles << w;
    for (QWidget *w : findChildren<QWidget *>())
        if (!controles.contains(w))
            controles << w;
    AceleradoresDistintos(controles);
    // An exception must not leave a Qt event handler. The window stays open after the message, and
    // the user can close it or try again.
    try {
        Atualiza();
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    if (Edit1->isEnabled())
        Edit1->setFocus();
}

void TBrwPadrao::FormShow()
{
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    labelInfo->clear();
    // Also keeps the model's row signals from writing a count over the hint shown meanwhile.
    m_mostraContador = false;
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty())
        fonte.setFamily(DMParametros->DsFontePadrao);
    setFont(fonte);

    // Without a login the setting of user 0 is read. An empty answer keeps whatever ColunaOrdem
    // the window already had.
    if (const QString lida = ColunaLembrada(Login ? Login->CdUsuario : 0, NomeTela); !lida.isEmpty())
        ColunaOrdem = lida;
    TModeloGrade *m = Modelo();
    if (!ColunaOrdem.isEmpty()) {
        // The grid is usually opened later, by Atualiza, which checks the
        // column then.
        if (m && m->Aberto()) {
            try {
                m->Ordena(ColunaOrdem);
                OrdenaGrade(DBGrid1, ColunaOrdem, true);
            } catch (const EErro &erro) {
                ColunaOrdemInvalida(erro.Mensagem());
            }
        }
    } else {
        labelInfo->setText(HintOrdem);
    }

    // btnFecharClick tests the same two flags to decide between accepting and rejecting, so
    // caption and effect must change together.
    if (InMultiSelecao && !InAlterar) {
        btnFechar->setText(QLatin1Char('&') + Idiomas::SelecionarFechar);
        LarguraFechar(btnFechar, 137);
        labelInfo->setText(HintMultipla);
    } else {
        btnFechar->setText(QLatin1Char('&') + Idiomas::Fechar);
        LarguraFechar(btnFechar, 97);
    }

    const QList<QWidget *> acoes = {btnIncluir, tbIncluir, btnAlterar, tbAlterar, btnExcluir, tbExcluir};
    for (QWidget *w : acoes)
        w->setEnabled(false);
    // Report-only and consultation-only users change nothing here.
    if (Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3))
        for (QWidget *w : acoes)
            DefineTag(w, 1);
    const std::pair<QToolButton *, QToolButton *> pares[] = {
        {btnIncluir, tbIncluir}, {btnAlterar, tbAlterar}, {btnExcluir, tbExcluir}};
    for (const auto &[botao, ferramenta] : pares) {
        // The twin follows its button's tag and visibility, not its own: hiding btnExcluir also
        // turns tbExcluir off.
        const bool habilitado = Tag(botao) == 0 && Visivel(botao);
        botao->setEnabled(habilitado);
        ferramenta->setEnabled(habilitado);
    }

    // Only a starting point; Atualiza moves on to ChaveAtual when that row is found.
    if (m && m->Aberto())
        DBGrid1->VaiParaLinha(0);

    // When no parameters are loaded the exports stay in the menu; only InWTS takes them out.
    const bool exporta = !(DMParametros && DMParametros->InWTS);
    for (QAction *a : {ExportarHTML1, ExportarMSExcel1, ExportarTXT1, ExportarXML1})
        a->setVisible(exporta);

    if (m && m->Aberto())
        AtualizaContador();
}

// Steps down one level at a time. A refused stored column gives way to ColunaPadrao; when
// ColunaPadrao itself was refused, the column becomes empty and the grid opens without an order. A
// column that has just failed is therefore not tried again by the caller.
void TBrwPadrao::ColunaOrdemInvalida(const QString &mensagem)
{
    MostraMensagem(mensagem, TTipoMensagem::Erro);
    labelInfo->setText(HintOrdem);
    m_mostraContador = false;
    // The screen's default then serves, and replaces the stored column at close.
    ColunaOrdem = ColunaOrdem.compare(ColunaPadrao, Qt::CaseInsensitive) == 0 ? QString() : ColunaPadrao;
}

// Every way of closing a QDialog through accept, reject or the title bar's button ends here, so
// the sort column is saved in this one place.
void TBrwPadrao::done(int resultado)
{
    GravaOrdem();
    QDialog::done(resultado);
}

void TBrwPadrao::GravaOrdem()
{
    // m_modelo is the model last opened or refreshed; the grid's own model serves when there is
    // none.
    TModeloGrade *m = m_modelo ? m_modelo.data() : Modelo();
    // The first field's name is stored with the setting, so a model without columns has nothing to
    // save.
    if (ColunaOrdem.isEmpty() || !m || m->columnCount() == 0)
        return;
    GravaIndiceTela(Login ? Login->CdUsuario : 0, NomeTela, m->NomeCampo(0), ColunaOrdem);
}

// ---------------------------------------------------------------------------
// Refresh and counter

void TBrwPadrao::AbreConsulta()
{
    // Refreshes only a grid that is already open, handing over the current row. On a closed one
    // nothing happens, and Atualiza then returns without a counter or a row.
    TModeloGrade *m = Modelo();
    if (m && m->Aberto())
        m->Atualiza(DBGrid1->LinhaAtual());
}

// Add filters before the window is shown: showEvent puts the key filter only on the children it
// finds at that moment. The buddy lets an accelerator in the label move the focus to the control.
void TBrwPadrao::AdicionaFiltro(const QString &rotulo, QWidget *controle)
{
    auto *l = new QLabel(rotulo, Bevel1);
    l->setBuddy(controle);
    controle->setParent(Bevel1);
    m_busca->addWidget(l);
    m_busca->addWidget(controle);
}

QToolButton *TBrwPadrao::AdicionaBotao(const QString &nome, const QString &legenda, int icone, QWidget *depois)
{
    auto *b = BotaoGrande(nome, legenda, QStyle::StandardPixmap(icone), this);
    // A control that is not in the column gives -1, the same as none. With three buttons and the
    // stretch, the new one then goes to position 3, just before the stretch; after btnIncluir, at
    // 0, it goes to 1.
    const int apos = depois ? m_acoes->indexOf(depois) : -1;
    // Else before the stretch that closes the column.
    m_acoes->insertWidget(apos >= 0 ? apos + 1 : m_acoes->count() - 1, b);
    // The column keeps one width, wide enough for every caption.
    int largura = b->sizeHint().width();
    // Compares the present widths, not the size hints, so the column only grows: after a caption
    // needing 120, a later one needing 90 leaves every button at 120.
    for (int i = 0; i < m_acoes->count(); ++i)
        if (QWidget *w = m_acoes->itemAt(i)->widget())
            largura = std::max(largura, w->width());
    for (int i = 0; i < m_acoes->count(); ++i)
        if (QWidget *w = m_acoes->itemAt(i)->widget())
            w->setFixedWidth(largura);
    return b;
}

void TBrwPadrao::AbreGrade(TModeloGrade &modelo, const QString &sql, const QStringList &chave,
                           const TParametros &parametros)
{
    // Set before opening, so GravaOrdem finds the model even when the grid does not show it.
    m_modelo = &modelo;
    // Reads ColunaOrdem at each call, so the second attempt below uses the column chosen by
    // ColunaOrdemInvalida.
    const auto ordem = [this] {
        return ColunaOrdem.isEmpty() ? TOrdemGrade{} : TOrdemGrade{{ColunaOrdem, false}};
    };
    try {
        // A database error goes straight to the caller, as another sort column is no answer to it.
        // Any other error is blamed on the column if one was asked for, and the grid is opened
        // once more with the fallback. A failure of that second attempt also reaches the caller,
        // so this cannot loop.
        modelo.Abre(sql, chave, ordem(), parametros);
    } catch (const EErroBanco &) {
        throw;
    } catch (const EErro &erro) {
        if (ColunaOrdem.isEmpty())
            throw;
        ColunaOrdemInvalida(erro.Mensagem());
        modelo.Abre(sql, chave, ordem(), parametros);
    }
}

void TBrwPadrao::Atualiza()
{
    // The default applies only when nothing was remembered or chosen, so a refresh keeps the
    // user's order.
    if (ColunaOrdem.isEmpty())
        ColunaOrdem = ColunaPadrao;
    AbreConsulta();
    TModeloGrade *m = Modelo();
    if (!m || !m->Aberto())
        return;
    m_modelo = m;
    OrdenaGrade(DBGrid1, ColunaOrdem, OrdemPropria);
    AtualizaContador();
    int linha = -1;
    // The 0 that ExecutaAcao stores for an empty grid counts as no key and is not looked up.
    // ChaveExclusao is the second choice; when neither key is found, the current row stays where
    // the refresh left it.
    if (!ChaveAusente(ChaveAtual))
        linha = m->LocalizaChave({ChaveAtual});
    if (linha < 0 && !ChaveAusente(ChaveExclusao))
        linha = m->LocalizaChave({ChaveExclusao});
    if (linha >= 0)
        DBGrid1->VaiParaLinha(linha);
}

void TBrwPadrao::AtualizaContador()
{
    labelInfo->clear();
    TModeloGrade *m = Modelo();
    m_mostraContador = m && m->Aberto();
    if (!m_mostraContador)
        return;
    static const char *ligado = "korvaneContador";
    // The mark sits on the model, so the signals are connected once however often the grid is
    // refreshed. UniqueConnection cannot do this for lambdas, and each refresh would add three
    // more.
    if (!m->property(ligado).toBool()) {
        // The count of a large grid arrives after its first rows.
        m->setProperty(ligado, true);
        // The grid may have moved on to another model, or be showing a hint. In either case a late
        // count from this model must not be written.
        const auto escreve = [this, m] {
            if (m_mostraContador && Modelo() == m && !m->ContagemPendente())
                labelInfo->setText(QStringLiteral("Registros: ") + QString::number(m->rowCount()));
        };
        connect(m, &QAbstractItemModel::rowsInserted, this, escreve);
        connect(m, &QAbstractItemModel::rowsRemoved, this, escreve);
        connect(m, &QAbstractItemModel::modelReset, this, escreve);
    }
    // A pending count leaves the label empty; the signals connected above fill it in when the
    // number is known.
    if (!m->ContagemPendente())
        labelInfo->setText(QStringLiteral("Registros: ") + QString::number(m->rowCount()));
}

void TBrwPadrao::HabilitaBotoes(bool Habilitar)
{
    const std::pair<QToolButton *, QToolButton *> pares[] = {
        {btnIncluir, tbIncluir}, {btnAlterar, tbAlterar}, {btnExcluir, tbExcluir}, {btnFechar, tbFechar}};
    // The twins are kept out of the sweep below, which looks at each button's own tag: a twin with
    // tag 0 would be enabled although its button is withheld.
    QSet<QWidget *> dosPares;
    for (const auto &[botao, ferramenta] : pares) {
        dosPares << botao << ferramenta;
        if (Tag(botao) == 0) {
            botao->setEnabled(Habilitar);
            ferramenta->setEnabled(Habilitar);
        }
    }
    // Covers the buttons that a window added. Names with "qt_" belong to Qt's internal buttons,
    // such as the toolbar's extension arrow. A button that must stay off needs a tag, since one
    // merely disabled is enabled again after the next action.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (dosPares.contains(b) || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (Tag(b) == 0)
            b->setEnabled(Habilitar);
    }
}

// ---------------------------------------------------------------------------
// Sort and search

void TBrwPadrao::DBGrid1TitleClick(int coluna)
{
    TModeloGrade *m = Modelo();
    if (m && m->Aberto() && coluna >= 0 && coluna < m->columnCount()) {
        const QString campo = m->NomeCampo(coluna);
        OrdenaGrade(DBGrid1, campo, false);
        // The field is adopted only if the model really took it as its order, so a column that
        // cannot be sorted is not stored at close.
        if (m->CampoOrdem().compare(campo, Qt::CaseInsensitive) == 0)
            ColunaOrdem = campo;
    }
    if (Edit1->isEnabled() && Visivel(Edit1))
        Edit1->setFocus();
}

void TBrwPadrao::Edit1Change(const QString &texto)
{
    TModeloGrade *m = Modelo();
    if (texto.isEmpty() || !m || !m->Aberto())
        return;
    try {
        // A prefix that is not found leaves the current row alone, as does an emptied search box
        // above.
        const int linha = m->LocalizaPrefixo(texto);
        if (linha >= 0)
            DBGrid1->VaiParaLinha(linha, true);
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------------------
// Actions

void TBrwPadrao::ExecutaAcao(const QString &mensagemSemChave, bool exclusao,
                             const std::function<void(const QVariant &)> &acao)
{
    ChaveAtual = ChaveLinhaAtual();
    // The action receives 0 and not a null key when the grid has no current row.
    if (ChaveAtual.isNull())
        ChaveAtual = 0;
    if (exclusao)
        ChaveExclusao = ChaveAtual;
    // Keeps a second action from starting while the first one's window is open. The guard on the
    // next line enables the buttons again on the early return as well, and only after the refresh
    // at the end.
    HabilitaBotoes(false);
    TReabilita reabilita(this);
    // An empty message means the action needs no row, which is how Incluir works on an empty grid.
    if (!mensagemSemChave.isEmpty() && ChaveAusente(ChaveAtual)) {
        DBGrid1->setFocus();
        MostraMensagem(mensagemSemChave, TTipoMensagem::Erro);
        return;
    }
    try {
        acao(ChaveAtual);
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    // Refreshes even after a failed action, in a block of its own, so that an error here is shown
    // separately and does not hide the first one.
    try {
        Atualiza();
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
}

void TBrwPadrao::btnIncluirClick()
{
    ExecutaAcao(QString(), false, [this](const QVariant &) { Incluir(); });
}

void TBrwPadrao::btnAlterarClick()
{
    ExecutaAcao(MsgSemRegistrosAlteracao, false, [this](const QVariant &chave) { Alterar(chave); });
}

void TBrwPadrao::btnExcluirClick()
{
    ExecutaAcao(MsgSemRegistrosExclusao, true, [this](const QVariant &chave) { Excluir(chave); });
}

void TBrwPadrao::tbImprimirClick() {}

void TBrwPadrao::btnFecharClick()
{
    // The lists are filled before done, because Executa's caller reads them as soon as the window
    // closes. With nothing chosen the result is still accepted, with an empty list.
    if (InMultiSelecao && !InAlterar) {
        Escolhe();
        done(QDialog::Accepted);
    } else {
        done(QDialog::Rejected);
    }
}

void TBrwPadrao::DBGrid1DblClick()
{
    if (InAlterar) {
        // The same test as for a click: a double-click must not open the record for a user whose
        // button is off or hidden.
        if (btnAlterar->isEnabled() && Visivel(btnAlterar))
            btnAlterarClick();
        return;
    }
    if (InMultiSelecao) {
        // The double-clicked row is picked with the ones chosen before.
        const QVariant chave = ChaveLinhaAtual();
        // RegistraEscolha has usually noted the row when the click selected it, so it is added
        // only if it is still absent.
        if (!chave.isNull() && !m_escolhidos.contains(chave))
            m_escolhidos << chave;
        Escolhe();
    } else {
        // On an empty grid the key is null and nothing enters the list, yet the window closes as
        // accepted; a caller has to allow for that.
        ChaveSelecionada = ChaveLinhaAtual();
        if (!ChaveSelecionada.isNull())
            ListaSelecionados << ChaveSelecionada.toString();
    }
    done(QDialog::Accepted);
}

// ChaveSelecionada is the current row's key, which need not be among the chosen ones. The list is
// rebuilt from m_escolhidos in the order of choice.
void TBrwPadrao::Escolhe()
{
    ChaveSelecionada = ChaveLinhaAtual();
    ListaSelecionados.clear();
    for (const QVariant &chave : std::as_const(m_escolhidos))
        ListaSelecionados << chave.toString();
}

void TBrwPadrao::RegistraEscolha()
{
    TModeloGrade *m = Modelo();
    QItemSelectionModel *s = DBGrid1->selectionModel();
    if (!m || !s || !InMultiSelecao)
        return;
    // Keys stay in the order they were chosen; rows no longer selected leave.
    QList<QVariant> agora;
    // Selection ranges can cover the same row more than once, so the set keeps each row a single
    // time. It has no order, hence the sort afterwards.
    QSet<int> linhas;
    for (const QItemSelectionRange &r : s->selection())
        for (int l = r.top(); l <= r.bottom(); ++l)
            linhas << l;
    QList<int> ordenadas(linhas.begin(), linhas.end());
    std::sort(ordenadas.begin(), ordenadas.end());
    for (int l : ordenadas)
        agora << m->Valor(l, 0);
    // Choosing key 30 and then 10 from a row above it gives agora as 10, 30; the earlier 30 is
    // kept first and 10 is appended, so the result is 30, 10. Deselecting 30 leaves 10. Several
    // rows selected at once come in grid order.
    QList<QVariant> escolhidos;
    for (const QVariant &k : std::as_const(m_escolhidos))
        if (agora.contains(k))
            escolhidos << k;
    for (const QVariant &k : std::as_const(agora))
        if (!escolhidos.contains(k))
            escolhidos << k;
    m_escolhidos = escolhidos;
}

// ---------------------------------------------------------------------------
// Keyboard

void TBrwPadrao::keyPressEvent(QKeyEvent *e)
{
    // Enter and Esc belong to the form's rules, never to a default button.
    if (TeclaDoForm(this, e))
        return;
    // Accepted here so that QDialog neither rejects the window on Esc nor clicks a default button
    // on Enter.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TBrwPadrao::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key that a child ignores travels up through its parents, which carry this filter too;
    // testing for the focused control applies the rules once on the way. That test comes first
    // because it also proves that the object is a widget, which the casts rely on.
    if (evento->type() == QEvent::KeyPress && objeto == QApplication::focusWidget() && isAncestorOf(static_cast<QWidget *>(objeto)))
        return TeclaDoForm(static_cast<QWidget *>(objeto), static_cast<QKeyEvent *>(evento));
    return QDialog::eventFilter(objeto, evento);
}

bool TBrwPadrao::TeclaDoForm(QWidget *foco, QKeyEvent *e)
{
    // Compares the exact class name: a subclass with a name of its own is not taken for an edit
    // control unless it is listed here.
    const QByteArray classe = foco->metaObject()->className();
    const bool dataFoco = classe == "TDateEdt";
    const bool edicao = classe == "QLineEdit" || classe == "QComboBox" || dataFoco;
    const int tecla = e->key();
    // Shift is not counted, so capital letters still start a search and Shift with Left or Right
    // still scrolls.
    const bool semModificador = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));

    // Left and Right page the grid sideways even from the search box, where they no longer move
    // the cursor. A date field keeps its own arrow keys.
    if (!dataFoco && semModificador) {
        if (tecla == Qt::Key_Left || tecla == Qt::Key_Right) {
            DBGrid1->horizontalScrollBar()->triggerAction(tecla == Qt::Key_Left ? QAbstractSlider::SliderPageStepSub
                                                                                : QAbstractSlider::SliderPageStepAdd);
            return true;
        }
        if (foco == Edit1 && (tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
            DBGrid1->setFocus();
            const int atual = DBGrid1->LinhaAtual();
            const int linhas = DBGrid1->model() ? DBGrid1->model()->rowCount() : 0;
            int nova = atual < 0 ? 0 : atual + (tecla == Qt::Key_Down ? 1 : -1);
            // Down from row 4 gives 5; Up from row 0 gives -1 and is brought back to 0; on the
            // last of 10 rows Down gives 10 and returns to 9. The inner max keeps the upper limit
            // at 0 for an empty grid, because std::clamp needs limits in order.
            nova = std::clamp(nova, 0, std::max(0, linhas - 1));
            if (linhas > 0)
                DBGrid1->VaiParaLinha(nova);
            return true;
        }
    }

    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Enter on a row does what a double-click does: it changes the record or chooses it, depending
    // on the mode.
    if (foco == DBGrid1 && enter) {
        DBGrid1DblClick();
        return true;
    }
    if (edicao) {
        if (enter) {
            focusNextChild();
            return true;
        }
        // Esc in an edit control acts as the close button, so in multiple selection it accepts the
        // choices as well.
        if (tecla == Qt::Key_Escape) {
            btnFecharClick();
            return true;
        }
        // Ordinary typing stays with the edit control; only other controls reach the search rules
        // below.
        return false;
    }
    // Outside an edit control Esc is swallowed and the window stays open.
    if (tecla == Qt::Key_Escape)
        return true;
    if (enter || !semModificador)
        return false;
    // Space presses a focused button.
    if (tecla == Qt::Key_Space && qobject_cast<QAbstractButton *>(foco))
        return false;
    // Typing on any other control starts a new search.
    const QString texto = e->text();
    const bool apaga = tecla == Qt::Key_Backspace;
    // Function keys carry no text and Tab carries an unprintable one; both are left to the focused
    // control.
    if (!apaga && (texto.isEmpty() || !texto.at(0).isPrint()))
        return false;
    if (!Edit1->isEnabled() || !Visivel(Edit1))
        return false;
    // With "Jo" in the box, typing M on the grid replaces it with "M". The change of text runs
    // Edit1Change, so the first letter already searches, and the following ones go to the box
    // itself, after the cursor placed at its end.
    Edit1->setFocus();
    if (apaga)
        Edit1->clear();
    else
        Edit1->setText(texto);
    Edit1->setCursorPosition(int(Edit1->text().size()));
    return true;
}

// ---------------------------------------------------------------------------
// Exports

void TBrwPadrao::Exporta(const std::function<void()> &exportacao)
{
    // With no open grid an export does nothing. Errors end here as a message, because the callers
    // are menu handlers and an exception must not run into Qt.
    if (!Modelo() || !Modelo()->Aberto())
        return;
    try {
        exportacao();
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
}

void TBrwPadrao::ExportaComNome(const QString &tipo, const QString &extensao,
                                const std::function<void(TFonteExportacao &, const QString &)> &exportacao)
{
    Exporta([&] {
        QString nome;
        // The name suggested is the screen's own, in the export folder; refusing the question
        // leaves without writing anything.
        if (!PerguntaNomeArquivo(QStringLiteral("Salvar arquivo ") + tipo, QStringLiteral("Nome"),
                                 QDir(PastaExportacao()).filePath(NomeTela + extensao), nome))
            return;
        // Refers to the grid's model without owning it, so it lives only as long as the export.
        TFonteModelo fonte(*Modelo(), DBGrid1);
        exportacao(fonte, nome);
    });
}

void TBrwPadrao::ExportarHTML1Click()
{
    ExportaComNome(QStringLiteral("HTML"), QStringLiteral(".htm"),
                   [](TFonteExportacao &fonte, const QString &nome) { ExportaHTML(fonte, nome); });
}

void TBrwPadrao::ExportarMSExcel1Click()
{
    // Unlike the other formats this one asks for no name: it uses the documents folder from the
    // parameters, or the export folder when that is empty, and the same file name each time. The
    // closing message appears only if the export did not raise an error.
    Exporta([this] {
        QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
        if (pasta.isEmpty())
            pasta = PastaExportacao();
        const QString arquivo = QStringLiteral("consulta.xlsx");
        TFonteModelo fonte(*Modelo(), DBGrid1);
        ExportaExcel({}, fonte, pasta, arquivo);
        MostraMensagem(QStringLiteral("Arquivo salvo em ") + QDir(pasta).filePath(arquivo));
    });
}

void TBrwPadrao::ExportarTXT1Click()
{
    ExportaComNome(QStringLiteral("TXT"), QStringLiteral(".txt"), [](TFonteExportacao &fonte, const QString &nome) {
        ExportaTXT(fonte, nome, true, QStringLiteral(","), QStringLiteral("\r\n"), QStringLiteral("\""));
    });
}

void TBrwPadrao::ExportarXML1Click()
{
    ExportaComNome(QStringLiteral("XML"), QStringLiteral(".xml"),
                   [](TFonteExportacao &fonte, const QString &nome) { ExportaXML(fonte, nome); });
}
