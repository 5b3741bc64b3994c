/*
 * Edits one user row of DMAuxiliar->TabUsuarios in a tabbed modal window, helped by two small
 * dialogs that choose a screen to restrict and a user whose restrictions are copied. Incluir or
 * AbrirCadastroUsuario puts the dataset into insert or edit state, loads the widgets and opens the
 * window; GravaCampos carries the values back. A new user needs a server login first, which
 * GaranteGravado creates; the actions that add or change restrictions call it too, because they
 * need the user's key. m_novo, m_loginCriado and m_podeFechar decide what can be edited and when
 * the window may close.
 */
#include "UCadUsuarios.h"

#include "UAbreJanela.h"
#include "UDamAuxiliar.h"
#include "UMensagens.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPushButton *Botao(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *Edit(QWidget *dono, const QString &nome, int maximo = 0)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

// "&OK" and "&Cancela" at the right of a row at the foot of the window.
void BotoesOkCancela(QDialog *d, QVBoxLayout *l, QPushButton *&ok, QPushButton *&cancela)
{
    auto *b = new QHBoxLayout;
    ok = Botao(d, QStringLiteral("btnOK"), QStringLiteral("&OK"));
    cancela = Botao(d, QStringLiteral("btnCancela"), QStringLiteral("&Cancela"));
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancela);
    l->addLayout(b);
}

// The next control that takes the focus by Tab.
void ProximoControle()
{
    QWidget *atual = QApplication::focusWidget();
    if (!atual)
        return;
    // The focus chain is a ring, so the walk ends when it is back at the starting widget; if
    // nothing else can take the focus, it stays where it is. Disabled and hidden widgets are
    // passed over.
    for (QWidget *w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// Enter moves to the next control in the small dialogs; Esc is Cancela.
bool TeclaDialogo(QDialog *d, QKeyEvent *k, QPushButton *cancela)
{
    // Esc goes through the Cancela button rather than straight to reject, so that the button's
    // handler also clears the results the dialog hands to its caller.
    if (k->key() == Qt::Key_Escape) {
        cancela->click();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget())) {
            b->click();
            return true;
        }
        ProximoControle();
        return true;
    }
    return false;
}

// Sets the configured font when there is one; otherwise the widget keeps the font it has. The two
// small dialogs call this before they measure sizeHint, so that their height fits the final font.
void UsaFonteSistema(QWidget *w)
{
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty())
        w->setFont(QFont(DMParametros->DsLetraSistema));
}
} // namespace

// ---------------------------------------------------------------------------

TSelTelasFuncoes::TSelTelasFuncoes(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("SelTelasFuncoes"));
    setWindowTitle(QStringLiteral("Seleciona Telas e Funções"));
    auto *l = new QVBoxLayout(this);
    auto *rotulo = new QLabel(QStringLiteral("Tela"), this);
    cbTela = new QComboBox(this);
    cbTela->setObjectName(QStringLiteral("cbTela"));
    cbTela->setMaxVisibleItems(15);
    rotulo->setBuddy(cbTela);
    l->addWidget(rotulo);
    l->addWidget(cbTela);
    gbFuncoes = new QGroupBox(QStringLiteral(" Funções Liberadas "), this);
    auto *g = new QGridLayout(gbFuncoes);
    g->addWidget(new QLabel(QStringLiteral("Botões"), gbFuncoes), 0, 0);
    int i = 0;
    for (const char *c : {"Todas", "Acessar (menu)", "Incluir", "Alterar", "Excluir", "Consultar", "Imprimir", "Outras"}) {
        auto *cb = new QCheckBox(QString::fromUtf8(c), gbFuncoes);
        g->addWidget(cb, 1 + i / 4, i % 4);
        ++i;
    }
    // Every restriction written here blocks the whole screen.
    gbFuncoes->setEnabled(false);
    l->addWidget(gbFuncoes);
    BotoesOkCancela(this, l, btnOK, btnCancela);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Item 0 is the prompt text and -1 means no selection, so neither is a screen. The dialog
        // stays open until a real item is chosen or the user cancels.
        if (cbTela->currentIndex() <= 0) {
            cbTela->setFocus();
            MostraMensagem(QStringLiteral("Selecione uma Tela !"), TTipoMensagem::Aviso);
            return;
        }
        CdTela = ChaveDoItem(cbTela->currentText());
        InAcessar = InIncluir = InAlterar = InExcluir = InConsultar = InImprimir = InOutras = false;
        done(QDialog::Accepted);
    });
    connect(btnCancela, &QPushButton::clicked, this, [this] {
        CdTela = 0;
        InAcessar = InIncluir = InAlterar = InExcluir = InConsultar = InImprimir = InOutras = false;
        done(QDialog::Rejected);
    });
    UsaFonteSistema(this);
    resize(460, sizeHint().height());
}

// Gets the key back from an item text of the form "Name [key]". In "Pedidos [42]" the last bracket
// is at position 8; up to five characters after it are taken and cut at "]", which leaves 42.
// Looking for the last bracket allows brackets inside the name. A text without one gives 0. The
// key may have five digits at most.
int TSelTelasFuncoes::ChaveDoItem(const QString &item)
{
    const int i = item.lastIndexOf(QLatin1Char('['));
    if (i < 0)
        return 0;
    return item.mid(i + 1, 5).section(QLatin1Char(']'), 0, 0).trimmed().toInt();
}

// The user is stored before the dialog opens, because showEvent asks TelasLivres for the screens
// of CdUsuario. The caller passes 0 for a user who has not been created yet.
int TSelTelasFuncoes::Executa(int usuario)
{
    CdUsuario = usuario;
    return AbreModal(*this);
}

// Builds the list again on each show, with the prompt as item 0, which the OK handler relies on.
// The items carry their key in brackets, in the form that ChaveDoItem takes apart.
void TSelTelasFuncoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    cbTela->clear();
    cbTela->addItem(QStringLiteral("<Selecione uma Tela>"));
    for (const auto &[chave, nome] : DMAuxiliar->TelasLivres(CdUsuario))
        cbTela->addItem(QStringLiteral("%1 [%2]").arg(nome).arg(chave));
    cbTela->setCurrentIndex(0);
    for (QCheckBox *cb : gbFuncoes->findChildren<QCheckBox *>())
        cb->setChecked(false);
    cbTela->setFocus();
}

void TSelTelasFuncoes::keyPressEvent(QKeyEvent *e)
{
    if (!TeclaDialogo(this, e, btnCancela))
        QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TSelClonarRestricoes::TSelClonarRestricoes(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("SelClonarRestricoes"));
    setWindowTitle(QStringLiteral("Clonar Restrições de Acesso"));
    auto *l = new QVBoxLayout(this);
    auto *rotulo = new QLabel(QStringLiteral("Utilizar as mesmas Restrições do Usuário"), this);
    cbUsuario = new QComboBox(this);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    rotulo->setBuddy(cbUsuario);
    l->addWidget(rotulo);
    l->addWidget(cbUsuario);
    auto *gb = new QGroupBox(QStringLiteral(" Parâmetros "), this);
    auto *gl = new QVBoxLayout(gb);
    rbCompleta = new QRadioButton(QStringLiteral("Clonagem Completa: o usuário destino terá as mesmas restrições"), gb);
    rbParcial = new QRadioButton(QStringLiteral("Clonagem Parcial: serão acrescentadas somente as restrições não existentes"), gb);
    rbCompleta->setObjectName(QStringLiteral("rbCompleta"));
    rbParcial->setObjectName(QStringLiteral("rbParcial"));
    rbCompleta->setChecked(true);
    gl->addWidget(rbCompleta);
    gl->addWidget(rbParcial);
    l->addWidget(gb);
    BotoesOkCancela(this, l, btnOK, btnCancela);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (cbUsuario->currentIndex() <= 0) {
            cbUsuario->setFocus();
            MostraMensagem(QStringLiteral("Selecione um Usuário !"), TTipoMensagem::Aviso);
            return;
        }
        CdUsuarioOrigem = TSelTelasFuncoes::ChaveDoItem(cbUsuario->currentText());
        // 1 asks for the partial copy, which adds only the restrictions the target lacks; 0 asks
        // for the full copy. btnClonarClick passes the value on to ClonarAcessos unchanged.
        InParametros = rbParcial->isChecked() ? 1 : 0;
        done(QDialog::Accepted);
    });
    connect(btnCancela, &QPushButton::clicked, this, [this] {
        CdUsuarioOrigem = 0;
        InParametros = 0;
        done(QDialog::Rejected);
    });
    UsaFonteSistema(this);
    resize(520, sizeHint().height());
}

int TSelClonarRestricoes::Executa(int usuario)
{
    CdUsuario = usuario;
    return AbreModal(*this);
}

// OutrosUsuarios is given the target's login name, so DsUsuarioDestino has to be set before
// Executa, as btnClonarClick does. Item 0 is again the prompt that the OK handler refuses.
void TSelClonarRestricoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    cbUsuario->clear();
    cbUsuario->addItem(QStringLiteral("<Selecione um Usuário>"));
    for (const auto &[chave, nome] : DMAuxiliar->OutrosUsuarios(DsUsuarioDestino))
        cbUsuario->addItem(QStringLiteral("%1 [%2]").arg(nome.trimmed()).arg(chave));
    cbUsuario->setCurrentIndex(0);
    cbUsuario->setFocus();
}

void TSelClonarRestricoes::keyPressEvent(QKeyEvent *e)
{
    if (!TeclaDialogo(this, e, btnCancela))
        QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TCadUsuarios::TCadUsuarios(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("CadUsuarios"));
    setWindowTitle(QStringLiteral("Cadastro de Usuário"));
    setFont(QFont(QStringLiteral("Tahoma")));
    auto *principal = new QVBoxLayout(this);

    auto *topo = new QGridLayout;
    auto rotulo = [this](const QString &texto, QWidget *buddy) {
        auto *r = new QLabel(texto, this);
        r->setBuddy(buddy);
        return r;
    };
    EditUsuario = Edit(this, QStringLiteral("EditUsuario"), 20);
    // What is typed is lowered; what a server login cannot hold is refused
    // with a word, never dropped in silence.
    connect(EditUsuario, &QLineEdit::textEdited, this, &TCadUsuarios::EditUsuarioEdited);
    EditSenha = Edit(this, QStringLiteral("EditSenha"), 128);
    EditConfirmacao = Edit(this, QStringLiteral("EditConfirmacao"), 128);
    EditSenha->setEchoMode(QLineEdit::Password);
    EditConfirmacao->setEchoMode(QLineEdit::Password);
    EditNome = Edit(this, QStringLiteral("EditNome"), 50);
    EditRamal = Edit(this, QStringLiteral("EditRamal"), 10);
    LabelUsuario = rotulo(QStringLiteral("Usuário"), EditUsuario);
    LabelSenha = rotulo(QStringLiteral("Senha"), EditSenha);
    LabelConfirmacao = rotulo(QStringLiteral("Confirmação"), EditConfirmacao);
    topo->addWidget(LabelUsuario, 0, 0);
    topo->addWidget(EditUsuario, 0, 1);
    topo->addWidget(LabelSenha, 0, 2);
    topo->addWidget(EditSenha, 0, 3);
    topo->addWidget(LabelConfirmacao, 0, 4);
    topo->addWidget(EditConfirmacao, 0, 5);
    topo->addWidget(rotulo(QStringLiteral("Nome"), EditNome), 1, 0);
    topo->addWidget(EditNome, 1, 1, 1, 3);
    topo->addWidget(rotulo(QStringLiteral("Ramal"), EditRamal), 1, 4);
    topo->addWidget(EditRamal, 1, 5);
    principal->addLayout(topo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(PageControl1, 1);

    // Parâmetros
    auto *pagina = new QWidget(PageControl1);
    auto *g = new QGridLayout(pagina);
    cbPerfil = new QComboBox(pagina);
    cbPerfil->setObjectName(QStringLiteral("cbPerfil"));
    // The position in this list is the value stored in InContraSenha, from 0 for Normal to 3 for
    // Consultas. Reordering the items would change the meaning of rows already stored.
    cbPerfil->addItems({QStringLiteral("Normal"), QStringLiteral("Master"), QStringLiteral("Relatórios"), QStringLiteral("Consultas")});
    cbAutenticacao = new QComboBox(pagina);
    cbAutenticacao->setObjectName(QStringLiteral("cbAutenticacao"));
    // Here too the index is what gets stored, in InTipo: 0 is the SQL login with a password, 1 the
    // Windows login, for which the password fields are disabled.
    cbAutenticacao->addItems({QStringLiteral("SQL (misto)"), QStringLiteral("Windows NT")});
    EditDominio = Edit(pagina, QStringLiteral("EditDominio"));
    EditDominio->setReadOnly(true);
    EditDominio->setFocusPolicy(Qt::NoFocus);
    LabelAutenticacao = rotulo(QStringLiteral("Autenticação"), cbAutenticacao);
    g->addWidget(rotulo(QStringLiteral("Perfil Acesso"), cbPerfil), 0, 0);
    g->addWidget(cbPerfil, 0, 1);
    g->addWidget(LabelAutenticacao, 1, 0);
    g->addWidget(cbAutenticacao, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Domínio"), EditDominio), 1, 2);
    g->addWidget(EditDominio, 1, 3);
    int linha = 2;
    // Builds one code row, made of the edit, a pick button and a read-only description, and moves
    // linha on. The widgets reach the members through the reference parameters. A nome of "Setor"
    // gives the object names EditSetor, EditDsSetor and sbSetor. "Filial" alone is limited to 5
    // characters, the others to 9.
    auto codigo = [&](const QString &texto, const QString &nome, const QString &dica, QLineEdit *&edit, QLineEdit *&desc,
                      QToolButton *&botao) {
        edit = Edit(pagina, QStringLiteral("Edit") + nome, nome == QLatin1String("Filial") ? 5 : 9);
        desc = Edit(pagina, QStringLiteral("EditDs") + nome);
        desc->setReadOnly(true);
        desc->setFocusPolicy(Qt::NoFocus);
        botao = new QToolButton(pagina);
        botao->setObjectName(QStringLiteral("sb") + nome);
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(dica);
        botao->setFocusPolicy(Qt::NoFocus);
        g->addWidget(rotulo(texto, edit), linha, 0);
        g->addWidget(edit, linha, 1);
        g->addWidget(botao, linha, 2);
        g->addWidget(desc, linha, 3);
        edit->installEventFilter(this);
        ++linha;
    };
    codigo(QStringLiteral("Filial"), QStringLiteral("Filial"), QStringLiteral("Consulta Filiais"), EditFilial, EditDsFilial, sbFilial);
    codigo(QStringLiteral("Repres./Vendedor"), QStringLiteral("Representante"), QStringLiteral("Consulta Representantes"),
           EditRepresentante, EditDsRepresentante, sbRepresentante);
    codigo(QStringLiteral("Revenda/Lojista"), QStringLiteral("Revenda"), QStringLiteral("Consulta Revendas"), EditRevenda,
           EditDsRevenda, sbRevenda);
    codigo(QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor"), QStringLiteral("Consulta Fornecedores"), EditFornecedor,
           EditDsFornecedor, sbFornecedor);
    codigo(QStringLiteral("Setor"), QStringLiteral("Setor"), QStringLiteral("Consulta Setores"), EditSetor, EditDsSetor, sbSetor);
    // Filial is left out because its code is handled as text; these four are turned into numbers
    // by toInt. The pattern also accepts an empty field, which GravaCampos stores as null.
    for (QLineEdit *e : {EditRepresentante, EditRevenda, EditFornecedor, EditSetor})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    auto *alertas = new QGroupBox(QStringLiteral(" Exibir Alertas no Menu "), pagina);
    auto *al = new QVBoxLayout(alertas);
    cbAlertas1 = new QCheckBox(QStringLiteral("Alertas Gerados pelo Sistema"), alertas);
    cbAlertas2 = new QCheckBox(QStringLiteral("Contas a Pagar em Aberto/Atraso"), alertas);
    cbAlertas3 = new QCheckBox(QStringLiteral("Contas a Receber em Aberto/Atraso"), alertas);
    cbAlertas1->setObjectName(QStringLiteral("cbAlertas1"));
    cbAlertas2->setObjectName(QStringLiteral("cbAlertas2"));
    cbAlertas3->setObjectName(QStringLiteral("cbAlertas3"));
    al->addWidget(cbAlertas1);
    al->addWidget(cbAlertas2);
    al->addWidget(cbAlertas3);
    g->addWidget(alertas, linha++, 0, 1, 4);
    cbRestringeClientes = new QCheckBox(QStringLiteral("Restringe Clientes ?"), pagina);
    cbRestringeClientes->setObjectName(QStringLiteral("cbRestringeClientes"));
    g->addWidget(cbRestringeClientes, linha++, 0, 1, 4);
    g->setRowStretch(linha, 1);
    g->setColumnStretch(3, 1);
    PageControl1->addTab(pagina, QStringLiteral("Parâmetros"));

    // Restrições de Acesso
    pagina = new QWidget(PageControl1);
    auto *rl = new QVBoxLayout(pagina);
    rl->addWidget(new QLabel(QStringLiteral("Conceito = inicialmente, tudo aberto, inclua as restrições de acesso"), pagina));
    gradeRestricoes = new TDBGrid(pagina);
    gradeRestricoes->setObjectName(QStringLiteral("gradeRestricoes"));
    rl->addWidget(gradeRestricoes, 1);
    auto *bl = new QHBoxLayout;
    btnBloquearTudo = Botao(pagina, QStringLiteral("btnBloquearTudo"), QStringLiteral("Bloquear Tudo"));
    btnLiberarTudo = Botao(pagina, QStringLiteral("btnLiberarTudo"), QStringLiteral("Liberar Tudo"));
    btnClonar = Botao(pagina, QStringLiteral("btnClonar"), QStringLiteral("Clonar Restrições"));
    btnIncluirRestricao = Botao(pagina, QStringLiteral("btnIncluirRestricao"), QStringLiteral("&Incluir"));
    btnExcluirRestricao = Botao(pagina, QStringLiteral("btnExcluirRestricao"), QStringLiteral("&Excluir"));
    for (QPushButton *b : {btnBloquearTudo, btnLiberarTudo, btnClonar, btnIncluirRestricao, btnExcluirRestricao})
        bl->addWidget(b);
    bl->addStretch();
    rl->addLayout(bl);
    PageControl1->addTab(pagina, QStringLiteral("Restrições de Acesso"));

    // E-mail
    pagina = new QWidget(PageControl1);
    auto *el = new QGridLayout(pagina);
    EditUsuarioEmail = Edit(pagina, QStringLiteral("EditUsuarioEmail"), 50);
    EditSenhaEmail = Edit(pagina, QStringLiteral("EditSenhaEmail"), 50);
    EditSenhaEmail->setEchoMode(QLineEdit::Password);
    // The stored password is not loaded into the box; leaving it empty means that the password
    // stays as it is, see GravaCampos.
    EditSenhaEmail->setPlaceholderText(QStringLiteral("(inalterada)"));
    MemoAssinatura = new QPlainTextEdit(pagina);
    MemoAssinatura->setObjectName(QStringLiteral("MemoAssinatura"));
    MemoAssinatura->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoAssinatura->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo instead of being typed into it. Enter is still a line break there, since
    // eventFilter lets the memo's other keys through.
    MemoAssinatura->setTabChangesFocus(true);
    el->addWidget(rotulo(QStringLiteral("Usuário"), EditUsuarioEmail), 0, 0);
    el->addWidget(EditUsuarioEmail, 0, 1);
    el->addWidget(rotulo(QStringLiteral("Senha"), EditSenhaEmail), 1, 0);
    el->addWidget(EditSenhaEmail, 1, 1);
    el->addWidget(rotulo(QStringLiteral("Assinatura"), MemoAssinatura), 2, 0, Qt::AlignTop);
    el->addWidget(MemoAssinatura, 2, 1);
    PageControl1->addTab(pagina, QStringLiteral("E-mail"));

    BotoesOkCancela(this, principal, btnOK, btnCancela);

    connect(btnOK, &QPushButton::clicked, this, &TCadUsuarios::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &TCadUsuarios::btnCancelaClick);
    connect(btnIncluirRestricao, &QPushButton::clicked, this, &TCadUsuarios::btnIncluirRestricaoClick);
    connect(btnExcluirRestricao, &QPushButton::clicked, this, &TCadUsuarios::btnExcluirRestricaoClick);
    connect(btnBloquearTudo, &QPushButton::clicked, this, &TCadUsuarios::btnBloquearTudoClick);
    connect(btnLiberarTudo, &QPushButton::clicked, this, &TCadUsuarios::btnLiberarTudoClick);
    connect(btnClonar, &QPushButton::clicked, this, &TCadUsuarios::btnClonarClick);
    // The signal comes for changes made by code as well as by the user, but not when the index
    // stays the same, so CarregaCampos also calls AtualizaAutenticacao itself.
    connect(cbAutenticacao, &QComboBox::currentIndexChanged, this, [this] { AtualizaAutenticacao(); });
    for (QWidget *w : {static_cast<QWidget *>(EditUsuario), static_cast<QWidget *>(EditSenha),
                       static_cast<QWidget *>(EditConfirmacao), static_cast<QWidget *>(EditNome),
                       static_cast<QWidget *>(EditRamal), static_cast<QWidget *>(cbPerfil),
                       static_cast<QWidget *>(cbAutenticacao), static_cast<QWidget *>(EditUsuarioEmail),
                       static_cast<QWidget *>(EditSenhaEmail), static_cast<QWidget *>(cbAlertas1),
                       static_cast<QWidget *>(cbAlertas2), static_cast<QWidget *>(cbAlertas3),
                       static_cast<QWidget *>(cbRestringeClientes)})
        w->installEventFilter(this);
    MemoAssinatura->installEventFilter(this);

    // Opens a registered picker and copies the chosen key into the edit. texto tells how a key is
    // judged empty: as blank text for Filial, as a number not above 0 for the others. An invalid
    // variant or an empty key leaves the field untouched. ConfereCodigos then checks the code and
    // refreshes the description.
    auto escolhe = [this](const QString &picker, QLineEdit *edit, bool texto) {
        const QVariant chave = Escolhas::Escolhe(picker, this);
        if (!chave.isValid() || (texto ? chave.toString().trimmed().isEmpty() : chave.toInt() <= 0))
            return;
        edit->setFocus();
        edit->setText(chave.toString().trimmed());
        ConfereCodigos(edit);
    };
    connect(sbFilial, &QToolButton::clicked, this, [=] { escolhe(QStringLiteral("TBrwFiliais"), EditFilial, true); });
    connect(sbRepresentante, &QToolButton::clicked, this,
            [=] { escolhe(QStringLiteral("TBrwRepresentantes"), EditRepresentante, false); });
    connect(sbFornecedor, &QToolButton::clicked, this, [=] { escolhe(QStringLiteral("TBrwFornecedores"), EditFornecedor, false); });
    connect(sbSetor, &QToolButton::clicked, this, [=] { escolhe(QStringLiteral("TBrwSetores"), EditSetor, false); });
    // The reseller has no register to pick from.
    sbRevenda->setEnabled(false);
    // The pages by keyboard, wherever the focus is.
    for (const auto &[tecla, passo] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                       std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                       std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                       std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto *atalho = new QShortcut(tecla, this);
        // passo = passo makes an ordinary copy; before C++20 a structured binding cannot be
        // captured by its name alone.
        connect(atalho, &QShortcut::activated, this, [this, passo = passo] {
            const int n = PageControl1->count();
            // Adding n keeps the sum from going negative, so the pages wrap both ways. With three
            // pages, page 0 and step -1 give (0 - 1 + 3) % 3 = 2, and page 2 and step 1 give 6 % 3
            // = 0.
            PageControl1->setCurrentIndex((PageControl1->currentIndex() + passo + n) % n);
            const auto filhos = PageControl1->currentWidget()->findChildren<QWidget *>();
            for (QWidget *w : filhos)
                if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
        });
    }
    resize(820, 600);
}

// Reads the key from the current row of the shared dataset, so the result changes when TabUsuarios
// is positioned elsewhere.
int TCadUsuarios::CdUsuario() const { return DMAuxiliar->TabUsuarios->FieldByName(QStringLiteral("CdUsuario")).AsInteger(); }

// The order matters: the insert state and m_novo are set before CarregaCampos, which reads the new
// row and, through AtualizaAutenticacao, the flag. CdUsuarioAtual becomes 0 because there is no
// key yet, and this precedes LeRestricoes, which passes no user itself.
int TCadUsuarios::Incluir()
{
    DMAuxiliar->CdUsuarioAtual = 0;
    DMAuxiliar->SenhaEmailNova.clear();
    DMAuxiliar->TabUsuarios->Insert();
    m_novo = true;
    CarregaCampos();
    LeRestricoes();
    return AbreModal(*this);
}

// Edits the row on which TabUsuarios stands, so the caller has to position it first. m_novo is
// cleared before CarregaCampos, as AtualizaAutenticacao depends on it. The login name, the kind of
// login and the password cannot be changed here, so their fields are disabled after loading.
int TCadUsuarios::AbrirCadastroUsuario()
{
    DMAuxiliar->SenhaEmailNova.clear();
    DMAuxiliar->TabUsuarios->Edit();
    DMAuxiliar->CdUsuarioAtual = CdUsuario();
    m_novo = false;
    CarregaCampos();
    LeRestricoes();
    for (QWidget *w : {static_cast<QWidget *>(EditUsuario), static_cast<QWidget *>(cbAutenticacao),
                       static_cast<QWidget *>(LabelAutenticacao), static_cast<QWidget *>(EditSenha),
                       static_cast<QWidget *>(EditConfirmacao), static_cast<QWidget *>(LabelSenha),
                       static_cast<QWidget *>(LabelConfirmacao)})
        w->setEnabled(false);
    EditSenha->clear();
    EditConfirmacao->clear();
    return AbreModal(*this);
}

// Deletes the user of the current row without opening the window. The name, the kind of login and
// the key are taken from that row. A refusal is shown here and not passed on to the caller.
void TCadUsuarios::Excluir()
{
    if (!Pergunta(QStringLiteral("Deseja realmente excluir ?")))
        return;
    TDataSet &t = *DMAuxiliar->TabUsuarios;
    try {
        DMAuxiliar->ExcluirLogin(t.FieldByName(QStringLiteral("DsUsuario")).AsString(),
                                 t.FieldByName(QStringLiteral("InTipo")).AsInteger(), CdUsuario());
    } catch (const EErro &e) {
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
    }
}

void TCadUsuarios::CarregaCampos()
{
    TDataSet &t = *DMAuxiliar->TabUsuarios;
    auto texto = [&](const char *c) { return t.FieldByName(QString::fromLatin1(c)).AsString(); };
    // A null number becomes an empty field, not 0, so that GravaCampos can turn it back into null.
    auto numero = [&](const char *c) {
        const TField &f = t.FieldByName(QString::fromLatin1(c));
        return f.IsNull() ? QString() : QString::number(f.AsInteger());
    };
    EditUsuario->setText(texto("DsUsuario").trimmed());
    EditNome->setText(texto("DsNomeCompleto"));
    EditRamal->setText(texto("NrRamal"));
    EditFilial->setText(texto("CdFilial").trimmed());
    EditRepresentante->setText(numero("CdRepresentante"));
    EditRevenda->setText(numero("CdRevenda"));
    EditFornecedor->setText(numero("CdFornecedor"));
    EditSetor->setText(numero("CdSetor"));
    EditUsuarioEmail->setText(texto("DsUsuarioEmail"));
    EditSenhaEmail->clear();
    MemoAssinatura->setPlainText(texto("DsAssinatura"));
    cbAutenticacao->setCurrentIndex(t.FieldByName(QStringLiteral("InTipo")).AsInteger() == 1 ? 1 : 0);
    // Values outside 0 to 3 are pulled to the nearer end, so that the combo gets a valid index: a
    // stored 7 is shown as 3, Consultas.
    cbPerfil->setCurrentIndex(qBound(0, t.FieldByName(QStringLiteral("InContraSenha")).AsInteger(), 3));
    cbAlertas1->setChecked(t.FieldByName(QStringLiteral("InExibirAlertas1")).AsInteger() == 1);
    cbAlertas2->setChecked(t.FieldByName(QStringLiteral("InExibirAlertas2")).AsInteger() == 1);
    cbAlertas3->setChecked(t.FieldByName(QStringLiteral("InExibirAlertas3")).AsInteger() == 1);
    cbRestringeClientes->setChecked(t.FieldByName(QStringLiteral("InRestringeClientes")).AsInteger() == 1);
    EditDominio->setText(DominioPadrao());
    AtualizaAutenticacao();
    AtualizaDescricoes();
}

// Copies the widgets into the current row but does not post it; the callers have the row in insert
// or edit state. Empty texts and codes become null. A typed e-mail password goes to SenhaEmailNova
// instead of a field, and an empty box leaves that value untouched.
void TCadUsuarios::GravaCampos()
{
    TDataSet &t = *DMAuxiliar->TabUsuarios;
    auto texto = [&](const char *c, const QString &v) {
        t.FieldByName(QString::fromLatin1(c)).SetValue(v.isEmpty() ? QVariant() : QVariant(v));
    };
    auto numero = [&](const char *c, const QString &v) {
        t.FieldByName(QString::fromLatin1(c)).SetValue(v.trimmed().isEmpty() ? QVariant() : QVariant(v.trimmed().toInt()));
    };
    if (m_novo)
        texto("DsUsuario", EditUsuario->text().trimmed().toLower());
    texto("DsNomeCompleto", EditNome->text());
    texto("NrRamal", EditRamal->text());
    texto("CdFilial", EditFilial->text().trimmed());
    numero("CdRepresentante", EditRepresentante->text());
    numero("CdRevenda", EditRevenda->text());
    numero("CdFornecedor", EditFornecedor->text());
    numero("CdSetor", EditSetor->text());
    texto("DsUsuarioEmail", EditUsuarioEmail->text());
    texto("DsAssinatura", MemoAssinatura->toPlainText());
    if (!EditSenhaEmail->text().isEmpty())
        DMAuxiliar->SenhaEmailNova = EditSenhaEmail->text();
    t.FieldByName(QStringLiteral("InTipo")).SetValue(cbAutenticacao->currentIndex());
    t.FieldByName(QStringLiteral("InContraSenha")).SetValue(cbPerfil->currentIndex());
    t.FieldByName(QStringLiteral("InExibirAlertas1")).SetValue(cbAlertas1->isChecked() ? 1 : 0);
    t.FieldByName(QStringLiteral("InExibirAlertas2")).SetValue(cbAlertas2->isChecked() ? 1 : 0);
    t.FieldByName(QStringLiteral("InExibirAlertas3")).SetValue(cbAlertas3->isChecked() ? 1 : 0);
    t.FieldByName(QStringLiteral("InRestringeClientes")).SetValue(cbRestringeClientes->isChecked() ? 1 : 0);
    t.FieldByName(QStringLiteral("DtAlteracao")).SetValue(QDateTime::currentDateTime());
    t.FieldByName(QStringLiteral("DsUsuarioAlteracao")).SetValue(Login ? Login->DsUsuario : QString());
}

// The password boxes are open only for an SQL login that has not been created yet. The result
// depends on m_novo and m_loginCriado, so this has to run again after either changes, as
// GaranteGravado does.
void TCadUsuarios::AtualizaAutenticacao()
{
    const bool sql = cbAutenticacao->currentIndex() == 0;
    const bool editavel = m_novo && !m_loginCriado;
    for (QWidget *w : {static_cast<QWidget *>(EditSenha), static_cast<QWidget *>(EditConfirmacao),
                       static_cast<QWidget *>(LabelSenha), static_cast<QWidget *>(LabelConfirmacao)})
        w->setEnabled(sql && editavel);
}

void TCadUsuarios::AtualizaDescricoes()
{
    if (!DMParametros)
        return;
    const int rep = EditRepresentante->text().toInt(), forn = EditFornecedor->text().toInt(), setor = EditSetor->text().toInt();
    const QString filial = EditFilial->text().trimmed();
    EditDsFilial->setText(filial.isEmpty() ? QString() : DMParametros->DescricaoFilial(filial));
    EditDsRepresentante->setText(rep > 0 ? DMParametros->NomeRepresentante(rep) : QString());
    EditDsFornecedor->setText(forn > 0 ? DMParametros->NomeFornecedor(forn) : QString());
    EditDsSetor->setText(setor > 0 ? DMParametros->DescricaoSetor(setor) : QString());
}

// With so null the codes are checked in the order of the table; otherwise only the entry for that
// edit is. The first unknown code gets the focus and a message and ends the check. An empty code
// is valid. An edit that is not in the table, such as EditNome, passes and only refreshes the
// descriptions, which eventFilter relies on.
bool TCadUsuarios::ConfereCodigos(QWidget *so)
{
    if (!DMParametros)
        return true;
    struct TCaso {
        QLineEdit *edit;
        const char *rotulo;
        std::function<bool(const QString &)> existe;
    };
    const TCaso casos[] = {
        {EditRepresentante, "Representante", [](const QString &c) { return DMParametros->ExisteRepresentante(c.toInt()); }},
        {EditFilial, "Filial", [](const QString &c) { return DMParametros->ExisteFilial(c); }},
        {EditFornecedor, "Fornecedor", [](const QString &c) { return DMParametros->ExisteFornecedor(c.toInt()); }},
        {EditSetor, "Setor", [](const QString &c) { return DMParametros->ExisteSetor(c.toInt()); }},
    };
    for (const TCaso &c : casos) {
        if (so && so != c.edit)
            continue;
        const QString codigo = c.edit->text().trimmed();
        if (!codigo.isEmpty() && !c.existe(codigo)) {
            c.edit->setFocus();
            MostraMensagem(QStringLiteral("%1 não cadastrado(a) !").arg(QString::fromUtf8(c.rotulo)), TTipoMensagem::Erro);
            return false;
        }
    }
    AtualizaDescricoes();
    return true;
}

void TCadUsuarios::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (EditNome->isEnabled() && !m_novo)
        EditNome->setFocus();
    else if (EditUsuario->isEnabled())
        EditUsuario->setFocus();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Makes sure that the user exists before anything needs its key. It returns true at once for an
// existing user or a login already created. Otherwise it checks the password and the codes,
// creates the login and puts the dataset back into edit state on the new row. On false the user
// has already seen a message, and the caller must stop.
bool TCadUsuarios::GaranteGravado()
{
    if (!m_novo || m_loginCriado)
        return true;
    const bool sql = cbAutenticacao->currentIndex() == 0;
    if (sql && EditSenha->text().isEmpty()) {
        EditSenha->setFocus();
        MostraMensagem(QStringLiteral("Senha não pode ser em branco !"), TTipoMensagem::Erro);
        return false;
    }
    if (sql && EditConfirmacao->text() != EditSenha->text()) {
        EditConfirmacao->setFocus();
        MostraMensagem(QStringLiteral("Confirmação da Senha incorreta !"), TTipoMensagem::Erro);
        return false;
    }
    if (!ConfereCodigos())
        return false;
    // The fields go into the row first: CriarLogin is passed only the name, the password and the
    // kind of login, so the other values have to be in the dataset by then.
    GravaCampos();
    try {
        DMAuxiliar->CriarLogin(EditUsuario->text().trimmed().toLower(), EditSenha->text(), cbAutenticacao->currentIndex());
    } catch (const EErroValidacao &e) {
        if (e.Campo().compare(QStringLiteral("DsUsuario"), Qt::CaseInsensitive) == 0)
            EditUsuario->setFocus();
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
        return false;
    } catch (const EErro &e) {
        EditUsuario->setFocus();
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
        return false;
    }
    // The password went to the server as a verifier; nothing keeps it here.
    EditSenha->clear();
    EditConfirmacao->clear();
    // This flag stops a second CriarLogin, keeps the password fields disabled and makes a later OK
    // post the row like an ordinary edit, although m_novo is still true.
    m_loginCriado = true;
    // Relies on CdUsuarioAtual holding the new key after CriarLogin. Later actions read the key
    // from the current row through CdUsuario, so the dataset must stand on the new user.
    DMAuxiliar->TabUsuarios->Locate(QStringLiteral("CdUsuario"), {DMAuxiliar->CdUsuarioAtual});
    DMAuxiliar->TabUsuarios->Edit();
    EditUsuario->setEnabled(false);
    cbAutenticacao->setEnabled(false);
    LabelAutenticacao->setEnabled(false);
    AtualizaAutenticacao();
    return true;
}

// A new user is saved by GaranteGravado alone. An existing one, or one created earlier in this
// window by a restriction action, is posted here in a transaction. A failed check or save returns
// before m_podeFechar is set, so the window stays open.
void TCadUsuarios::btnOKClick()
{
    if (m_novo && !m_loginCriado) {
        if (!GaranteGravado())
            return;
    } else {
        if (!ConfereCodigos())
            return;
        TDataSet &t = *DMAuxiliar->TabUsuarios;
        // Taken before GravaCampos writes the new level, so that DefineNivel runs only when the
        // level of an existing user has changed.
        const int nivelAntes = t.FieldByName(QStringLiteral("InContraSenha")).OldValue().toInt();
        GravaCampos();
        const int nivel = cbPerfil->currentIndex();
        try {
            // The level is the login's groups on the server: both change together.
            TTransacao tr;
            // Post has to stand inside the transaction together with DefineNivel. An exception
            // skips Confirma, and tr is destroyed before a handler runs, so the handlers see the
            // state after the transaction has ended.
            t.Post();
            if (nivel != nivelAntes && !m_novo)
                DMAuxiliar->DefineNivel(t.FieldByName(QStringLiteral("DsUsuario")).AsString(), nivel);
            tr.Confirma();
        } catch (const EErroValidacao &e) {
            MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
            if (t.State() == TEstadoDataSet::dsBrowse)
                t.Refresh();
            return;
        } catch (const EErro &e) {
            // The transaction undid the row: back to editing what was typed.
            if (t.State() == TEstadoDataSet::dsBrowse) {
                // Browse state means that Post had gone through before the failure. The rows are
                // read again, the user is found by key, and GravaCampos puts the widgets' values
                // back into the row, so the next OK starts from the same input.
                t.Refresh();
                t.Locate(QStringLiteral("CdUsuario"), {DMAuxiliar->CdUsuarioAtual});
                t.Edit();
                GravaCampos();
            }
            MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
            return;
        }
    }
    m_podeFechar = true;
    done(QDialog::Accepted);
}

void TCadUsuarios::btnCancelaClick()
{
    if (!Pergunta(QStringLiteral("Deseja realmente cancelar as alterações ?"), TTipoMensagem::Aviso))
        return;
    TDataSet &t = *DMAuxiliar->TabUsuarios;
    // Cancel is called only while a change is pending, and it concerns just this row. Nothing here
    // removes a login that GaranteGravado has already created.
    if (t.State() == TEstadoDataSet::dsEdit || t.State() == TEstadoDataSet::dsInsert)
        t.Cancel();
    DMAuxiliar->SenhaEmailNova.clear();
    m_podeFechar = true;
    done(QDialog::Rejected);
}

void TCadUsuarios::reject()
{
    // Esc acts as Cancela; the window closes no other way.
    btnCancelaClick();
}

// The title bar's close is ignored until OK or Cancela has set m_podeFechar. QDialog's own handler
// is not called, so closing does not lead to reject and its question either.
void TCadUsuarios::closeEvent(QCloseEvent *e)
{
    if (!m_podeFechar)
        e->ignore();
}

// Filters the whole text on each edit, so pasted text is treated like typed text. Letters a to z,
// digits and "_" are kept in lower case; other characters are collected once each for the message.
// The cursor moves back one place for each refused character before it: "jo ao" with the cursor at
// 5 becomes "joao" with the cursor at 4.
void TCadUsuarios::EditUsuarioEdited(const QString &texto)
{
    QString aceito, recusados;
    int cursor = EditUsuario->cursorPosition();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i).toLower();
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_') {
            aceito += c;
        } else {
            if (!recusados.contains(texto.at(i)))
                recusados += texto.at(i);
            if (i < cursor)
                --cursor;
        }
    }
    if (aceito != texto) {
        EditUsuario->setText(aceito);
        EditUsuario->setCursorPosition(std::max(cursor, 0));
    }
    if (!recusados.isEmpty())
        MostraMensagem(QStringLiteral("O nome de usuário não aceita \"%1\": use letras sem acento, números e \"_\","
                                      " começando por uma letra (até 20).")
                           .arg(recusados),
                       TTipoMensagem::Aviso);
}

bool TCadUsuarios::eventFilter(QObject *o, QEvent *e)
{
    // Nothing is checked when the focus goes to Cancela, so that a wrong code cannot hold back a
    // user who wants to leave. The code check below also needs a visible window, which keeps
    // messages away while it is hidden.
    if (e->type() == QEvent::FocusOut && QApplication::focusWidget() != btnCancela) {
        if (o == EditUsuario && m_novo)
            EditNome->setText(EditUsuario->text());
        else if (o == cbAutenticacao && cbAutenticacao->currentIndex() == 1) {
            EditSenha->clear();
            EditConfirmacao->clear();
        } else if (auto *edit = qobject_cast<QLineEdit *>(o); edit && edit != EditUsuario && isVisible())
            ConfereCodigos(edit);
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_F2) {
            if (o == EditFilial) sbFilial->click();
            else if (o == EditRepresentante) sbRepresentante->click();
            else if (o == EditFornecedor) sbFornecedor->click();
            else if (o == EditSetor) sbSetor->click();
            return true;
        }
        // The memo must get Enter as a line break, so it leaves before the rule below. F2 is still
        // consumed above.
        if (o == MemoAssinatura)
            return false;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QPushButton *>(o) == nullptr) {
            // The next control of the window's order that can take the focus now.
            const QList<QWidget *> ordem{EditUsuario, EditSenha,      EditConfirmacao,    EditNome,         EditRamal,
                                         cbPerfil,    cbAutenticacao, EditFilial,         EditRepresentante, EditRevenda,
                                         EditFornecedor, EditSetor,   cbAlertas1,         cbAlertas2,       cbAlertas3,
                                         cbRestringeClientes, EditUsuarioEmail, EditSenhaEmail, btnOK};
            // A control that is not in the list gives -1; the i >= 0 test then skips the loop and
            // leaves the move to focusNextChild. The same happens when no later control can be
            // used. Controls on the other tab pages are not visible, so Enter passes over them:
            // from cbRestringeClientes it goes on to btnOK.
            const int i = ordem.indexOf(static_cast<QWidget *>(o));
            for (int j = i + 1; i >= 0 && j < ordem.size(); ++j)
                if (ordem[j]->isEnabled() && ordem[j]->isVisible()) {
                    ordem[j]->setFocus(Qt::TabFocusReason);
                    return true;
                }
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TCadUsuarios::LeRestricoes()
{
    try {
        DMAuxiliar->AbreRestricoes();
        if (gradeRestricoes->model() != DMAuxiliar->vwRestricoes)
            gradeRestricoes->setModel(DMAuxiliar->vwRestricoes);
        // Columns are found by field name, so the order of the fields in the view does not matter.
        // CdTela is hidden but has to be there, since btnExcluirRestricaoClick reads it.
        gradeRestricoes->setColumnHidden(DMAuxiliar->vwRestricoes->IndiceCampo(QStringLiteral("CdTela")), true);
        gradeRestricoes->setColumnWidth(DMAuxiliar->vwRestricoes->IndiceCampo(QStringLiteral("DsTela")), 340);
        gradeRestricoes->setColumnWidth(DMAuxiliar->vwRestricoes->IndiceCampo(QStringLiteral("DsAcessos")), 200);
    } catch (const EErro &e) {
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
    }
}

void TCadUsuarios::btnIncluirRestricaoClick()
{
    // The selection comes back after each added screen until the user cancels, so several can be
    // added in one go. The dialog is created anew each time and fills its list afresh. An error in
    // IncluirRestricao is shown and the loop goes on.
    for (;;) {
        TSelTelasFuncoes sel(this);
        if (sel.Executa(m_novo && !m_loginCriado ? 0 : CdUsuario()) != QDialog::Accepted)
            return;
        // A new user is created only once a screen has been chosen, so cancelling the first
        // selection creates nothing.
        if (!GaranteGravado())
            return;
        try {
            DMAuxiliar->IncluirRestricao(CdUsuario(), sel.CdTela);
        } catch (const EErro &e) {
            MostraMensagem(QStringLiteral("Erro: ") + TextoRecusa(e), TTipoMensagem::Erro);
        }
        DMAuxiliar->CdUsuarioAtual = CdUsuario();
        LeRestricoes();
    }
}

void TCadUsuarios::btnExcluirRestricaoClick()
{
    // A missing current line or a closed view ends the action before a value is read. The list is
    // read again afterwards even if the deletion failed, so that the grid is not left with old
    // rows.
    const int linha = gradeRestricoes->LinhaAtual();
    if (linha < 0 || !DMAuxiliar->vwRestricoes->Aberto())
        return;
    const int tela = DMAuxiliar->vwRestricoes->Valor(linha, QStringLiteral("CdTela")).toInt();
    if (tela <= 0 || !Pergunta(QStringLiteral("Deseja realmente excluir ?")))
        return;
    try {
        DMAuxiliar->ExcluirRestricao(CdUsuario(), tela);
    } catch (const EErro &e) {
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
    }
    LeRestricoes();
}

// Shared path of the two buttons that change all screens; acao is a member function of TDMAuxiliar
// that takes the user's key. The order of the test matters: the question comes first, so a refusal
// neither creates the login nor changes a restriction.
void TCadUsuarios::AcaoTodasTelas(const QString &pergunta, void (TDMAuxiliar::*acao)(int))
{
    if (!Pergunta(pergunta) || !GaranteGravado())
        return;
    try {
        (DMAuxiliar->*acao)(CdUsuario());
    } catch (const EErro &e) {
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
    }
    LeRestricoes();
}

void TCadUsuarios::btnBloquearTudoClick()
{
    AcaoTodasTelas(QStringLiteral("Deseja realmente Bloquear todos os acessos para este usuário ?"),
                   &TDMAuxiliar::BloquearTodosAcessos);
}

void TCadUsuarios::btnLiberarTudoClick()
{
    AcaoTodasTelas(QStringLiteral("Deseja realmente Liberar todos os acessos para este usuário ?"),
                   &TDMAuxiliar::LiberarTodosAcessos);
}

void TCadUsuarios::btnClonarClick()
{
    TSelClonarRestricoes sel(this);
    sel.DsUsuarioDestino = EditUsuario->text().trimmed();
    if (sel.Executa(m_novo && !m_loginCriado ? 0 : CdUsuario()) != QDialog::Accepted)
        return;
    // The source user and the mode are chosen before a new login is created. CdUsuario is read
    // again after GaranteGravado, because a new user has its key only from then on.
    if (GaranteGravado()) {
        try {
            DMAuxiliar->ClonarAcessos(CdUsuario(), sel.CdUsuarioOrigem, sel.InParametros);
        } catch (const EErro &e) {
            MostraMensagem(QStringLiteral("Erro: ") + TextoRecusa(e), TTipoMensagem::Erro);
        }
    }
    LeRestricoes();
}
