/*
 * Signs the user in: it collects server, database, user and password, opens the PostgreSQL
 * connection and works out what the session may do. Entrar loads the remembered choices and runs
 * the dialog; OK, clicked or triggered from changeEvent, goes through btnOKClick. There Conecta
 * makes ADOConexao open with what ParametrosConexao reads from the boxes, the Usuarios row gives a
 * profile level, and the server's group roles settle the final one. That level sets a process-wide
 * write rule in TDataSet. The constructor sets the globals Login and SGBDDoLogin, and the
 * destructor takes them back together with the write rule.
 */
#include "session/ULoginSQL.h"
#include "session/MensagemConexao.h"

#include "UMensagens.h"
#include "URotIdiomas.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QValidator>

TLogin *Login = nullptr;

// The table is made on the first call, so code that fills it while libraries load does not depend
// on the order in which static objects are built.
TCacheSessao &CacheSessao()
{
    // Never destroyed: a login that ends during the program's exit still
    // finds it.
    static TCacheSessao *const tabela = new TCacheSessao;
    return *tabela;
}

namespace {

const QString MsgSomentePostgres = QStringLiteral("Esta versão do sistema trabalha somente com PostgreSQL.");

// Remembered settings are cut to 100 characters both when read and when written, so a stored value
// compares equal to the one about to be saved.
QString Corta(const QString &v) { return v.left(100); }

// Lower-cases what is typed in the user box.
class TMinusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Always answers Acceptable, so no keystroke is refused; the text is changed in place through
    // the reference. User names are therefore lower case before they reach the connection or the
    // Usuarios query.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toLower();
        return Acceptable;
    }
};

// "host", "host:5432", "/socket/folder:5433"
void SeparaServidor(const QString &texto, QString &host, int &porta)
{
    // The first group is greedy, so the split falls on the last colon and only when one to five
    // digits end the text.
    static const QRegularExpression re(QStringLiteral("^(.*):(\\d{1,5})$"));
    const auto m = re.match(texto.trimmed());
    if (m.hasMatch()) {
        host = m.captured(1);
        porta = m.captured(2).toInt();
    } else {
        host = texto.trimmed();
        porta = 0;
    }
}

} // namespace

TLogin::TLogin(QWidget *dono) : QDialog(dono), ADOConexao(QString::fromLatin1(TConexao::NomePadrao))
{
    // Set first, so code called from here on can already reach the window. The destructor clears
    // the pointer only while it still points to this object, in case another TLogin has taken it
    // over.
    Login = this;
    setObjectName(QStringLiteral("Login"));
    DsAplicacao = QCoreApplication::applicationName();
    CarregaIdiomas();
    LimpaPerfil();
    // The hook reads the boxes at the moment of connecting, not now. Changing a box has no effect
    // on a session already open: it must be closed with Fecha before new values count.
    ADOConexao.DefineGancho([this] { return ParametrosConexao(); });
    // Answers "POSTGRES" even before the first sign-in, when DsSGBD is still empty. The lambda
    // holds this window's pointer, which is why the destructor empties the function.
    SGBDDoLogin = [this] { return DsSGBD.isEmpty() ? QStringLiteral("POSTGRES") : DsSGBD; };

    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);

    StaticText1 = new QLabel(QString::fromLatin1(Versao), this);
    StaticText2 = new QLabel(this);
    EditUsuario = new QLineEdit(this);
    EditUsuario->setMaxLength(25);
    EditUsuario->setValidator(new TMinusculas(EditUsuario));
    EditSenha = new QLineEdit(this);
    EditSenha->setMaxLength(25);
    EditSenha->setEchoMode(QLineEdit::Password);
    LabelServidorDatabase = new QLabel(this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    // Enter anywhere in the dialog means OK. The other buttons have autoDefault turned off, or
    // Enter would press whichever of them had the focus.
    btnOK->setDefault(true);
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnCancela->setAutoDefault(false);
    sbDetalhes = new QPushButton(QStringLiteral("<< Simples"), this);
    sbDetalhes->setAutoDefault(false);
    cbBancoDados = new QComboBox(this);
    cbBancoDados->addItems({QStringLiteral("SQL Server"), QStringLiteral("PostgreSQL")});
    cbBiblioteca = new QComboBox(this);
    cbBiblioteca->addItems({QStringLiteral("OLEDB Provider"), QStringLiteral("Native Client 10"), QStringLiteral("Native Client 11")});
    cbServidor = new QComboBox(this);
    cbServidor->setEditable(true);
    cbServidor->lineEdit()->setMaxLength(50);
    cbServidor->setInsertPolicy(QComboBox::NoInsert);
    EditDatabase = new QLineEdit(this);
    EditDatabase->setMaxLength(25);
    sbCriarDatabase = new QPushButton(QStringLiteral("Criar"), this);
    sbCriarDatabase->setAutoDefault(false);
    sbCriarDatabase->hide();

    auto *grade = new QGridLayout(this);
    // The row number moves on with the last widget of each row, so the increment must stay on that
    // call when a row gains or loses a widget.
    int linha = 0;
    auto rotulo = [this](const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(buddy);
        return l;
    };
    grade->addWidget(rotulo(QStringLiteral("Versão Atual"), StaticText1), linha, 0);
    grade->addWidget(StaticText1, linha, 1);
    grade->addWidget(rotulo(QStringLiteral("Data"), StaticText2), linha, 2);
    grade->addWidget(StaticText2, linha++, 3);
    grade->addWidget(rotulo(QStringLiteral("&Usuário"), EditUsuario), linha, 0);
    grade->addWidget(EditUsuario, linha++, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("&Senha"), EditSenha), linha, 0);
    grade->addWidget(EditSenha, linha++, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Conexão"), LabelServidorDatabase), linha, 0);
    grade->addWidget(LabelServidorDatabase, linha++, 1, 1, 3);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(sbDetalhes);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    grade->addLayout(botoes, linha++, 0, 1, 4);
    // Rows of the detailed view.
    QLabel *lBanco = rotulo(QStringLiteral("&Banco Dados"), cbBancoDados);
    QLabel *lServidor = rotulo(QStringLiteral("Ser&vidor"), cbServidor);
    QLabel *lDatabase = rotulo(QStringLiteral("&Database"), EditDatabase);
    QLabel *lBiblioteca = rotulo(QStringLiteral("Bib&lioteca"), cbBiblioteca);
    grade->addWidget(lBanco, linha, 0);
    grade->addWidget(cbBancoDados, linha++, 1, 1, 3);
    grade->addWidget(lServidor, linha, 0);
    grade->addWidget(cbServidor, linha++, 1, 1, 3);
    grade->addWidget(lDatabase, linha, 0);
    grade->addWidget(EditDatabase, linha, 1, 1, 2);
    grade->addWidget(sbCriarDatabase, linha++, 3);
    grade->addWidget(lBiblioteca, linha, 0);
    grade->addWidget(cbBiblioteca, linha++, 1, 1, 3);
    grade->setColumnStretch(1, 1);
    // These are hidden and shown together by MostraDetalhes. The create button is left out because
    // its visibility also depends on the user being "sa".
    m_linhasDetalhe = {lBanco, cbBancoDados, lServidor, cbServidor, lDatabase, EditDatabase, lBiblioteca, cbBiblioteca};
    // Tab walks the fields top to bottom, the connection rows included,
    // before the buttons: the clerk types them all before OK.
    QWidget *anterior = EditUsuario;
    for (QWidget *w : {static_cast<QWidget *>(EditSenha), static_cast<QWidget *>(cbBancoDados),
                       static_cast<QWidget *>(cbServidor), static_cast<QWidget *>(EditDatabase),
                       static_cast<QWidget *>(sbCriarDatabase), static_cast<QWidget *>(cbBiblioteca),
                       static_cast<QWidget *>(btnOK), static_cast<QWidget *>(btnCancela),
                       static_cast<QWidget *>(sbDetalhes)}) {
        // Each call links just one pair, so the chain has to be built in order, every widget
        // becoming the predecessor of the next.
        setTabOrder(anterior, w);
        anterior = w;
    }

    connect(btnOK, &QPushButton::clicked, this, &TLogin::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbDetalhes, &QPushButton::clicked, this, &TLogin::sbDetalhesClick);
    connect(sbCriarDatabase, &QPushButton::clicked, this, &TLogin::sbCriarDatabaseClick);
    connect(EditUsuario, &QLineEdit::editingFinished, this,
            [this] { sbCriarDatabase->setVisible(EditUsuario->text() == QLatin1String("sa")); });
    connect(cbServidor, &QComboBox::currentTextChanged, this, &TLogin::AtualizaRotuloConexao);
    connect(EditDatabase, &QLineEdit::textChanged, this, &TLogin::AtualizaRotuloConexao);

    const QFileInfo programa(QCoreApplication::applicationFilePath());
    // The date shown is the executable's last modification time, not a constant kept beside the
    // version.
    StaticText2->setText(programa.lastModified().toString(QStringLiteral("dd/MM/yy HH:mm")));
    setWindowTitle(QStringLiteral("Entrar no Sistema - ") + QApplication::applicationDisplayName());
}

// Order matters: the cache step runs while the connection is still open, and only then is the
// connection closed. The globals are emptied so that later calls do not reach a destroyed window.
TLogin::~TLogin()
{
    TDataSet::VerificaGravacao = nullptr;
    if (CacheSessao().AoSair)
        CacheSessao().AoSair();
    ADOConexao.Fecha();
    if (SGBDDoLogin)
        SGBDDoLogin = nullptr;
    if (Login == this)
        Login = nullptr;
}

// Puts the profile back to "nobody" before each successful sign-in fills it, so nothing of an
// earlier user survives when the new one has no Usuarios row. DsDatabase and DsSGBD are left
// alone, since they describe the connection and are set before this runs.
void TLogin::LimpaPerfil()
{
    DsUsuario.clear();
    CdUsuario = InContraSenha = CdRepresentante = CdRevenda = CdFornecedor = CdSetor = 0;
    InAdministrador = InLoginAdministrador = false;
    CdFilial.clear();
    InExibirAlertas1 = InExibirAlertas2 = InExibirAlertas3 = false;
    DsUsuarioEmail.clear();
    DsSenhaEmail.clear();
    DsServidor.clear();
    InCriaBanco = false;
}

TParametrosConexao TLogin::ParametrosConexao() const
{
    TParametrosConexao p;
    SeparaServidor(cbServidor->currentText(), p.Servidor, p.Porta);
    // The method is const but records the database being tried, because btnOKClick names it in the
    // failure message. While InCriaBanco is set the target is the server's "postgres" database, as
    // the typed one does not exist yet.
    const_cast<TLogin *>(this)->DsDatabase = InCriaBanco ? QStringLiteral("postgres") : EditDatabase->text().toLower();
    p.Banco = DsDatabase;
    p.Usuario = EditUsuario->text().toLower();
    p.Senha = EditSenha->text();
    p.NomeEstacao = NomeComputador();
    return p;
}

// Banco is called only for its effect of opening the connection. An EErro becomes a false result
// with its text in mensagem; mensagem is untouched on success.
bool TLogin::Conecta(QString &mensagem)
{
    try {
        ADOConexao.Banco();
        return true;
    } catch (const EErro &e) {
        mensagem = e.Mensagem();
        return false;
    }
}

void TLogin::LeRegistro()
{
    QSettings s;
    auto le = [&s](const char *nome) { return Corta(s.value(QLatin1String(nome)).toString()); };
    // PostgreSQL is the one kind this build runs on, so it is also the
    // default when nothing was remembered yet.
    const QString banco = le("Banco");
    // Index 1 is PostgreSQL, the only choice btnOKClick accepts. Any other remembered kind selects
    // SQL Server, and OK then shows a warning instead of connecting.
    cbBancoDados->setCurrentIndex(banco.isEmpty() || banco == QLatin1String("POSTGRES") ? 1 : 0);
    // The servers are one text separated by "|", the last one used first. An empty setting leaves
    // the combo as it was.
    const QString servidores = le("Servidor");
    if (!servidores.isEmpty()) {
        cbServidor->clear();
        for (int i = 1; i <= 3; ++i) {
            const QString item = ItemLista(servidores, i);
            // The first item is added even when empty, so that index 0 exists for the selection
            // below; empty second and third items are dropped.
            if (i == 1 || !item.isEmpty())
                cbServidor->addItem(item);
        }
        cbServidor->setCurrentIndex(0);
    }
    const QString database = le("Database");
    if (!database.isEmpty())
        EditDatabase->setText(database);
    // "sa" is offered only when no user was ever stored. A stored empty name stays empty, and
    // showEvent then puts the focus on the user box.
    EditUsuario->setText(s.contains(QStringLiteral("Usuario")) ? le("Usuario") : QStringLiteral("sa"));
    m_conexaoRegistro = le("Conexao");
    if (s.contains(QStringLiteral("Biblioteca"))) {
        bool ok = false;
        const int indice = le("Biblioteca").toInt(&ok);
        // Text that is not a number, or an index outside the list, falls back to the first
        // library. With three entries, "2" is kept and "3" becomes 0.
        cbBiblioteca->setCurrentIndex(ok && indice >= 0 && indice < cbBiblioteca->count() ? indice : 0);
    }
}

void TLogin::GravaRegistro()
{
    // Puts the server just used in front and the others after it. With "beta" current and the list
    // alfa, beta, gama the result is "beta|alfa|gama"; LeRegistro later takes the first three.
    QString servidores = cbServidor->currentText();
    for (int i = 0; i < cbServidor->count(); ++i) {
        const QString item = cbServidor->itemText(i);
        if (!item.isEmpty() && !servidores.startsWith(item))
            servidores += '|' + item;
    }
    const std::pair<const char *, QString> valores[] = {
        {"Banco", cbBancoDados->currentIndex() == 1 ? QStringLiteral("POSTGRES") : QStringLiteral("SQLSERVER")},
        {"Servidor", Corta(servidores)},
        {"Database", Corta(EditDatabase->text())},
        {"Usuario", Corta(EditUsuario->text())},
        {"Conexao", Corta(m_conexaoRegistro)},
        {"Biblioteca", QString::number(cbBiblioteca->currentIndex())},
    };
    // The same choices as last time (every morning's case) write nothing:
    // rewriting the file costs more than the rest of the login's own work.
    QSettings s;
    bool mudou = false;
    for (const auto &[nome, valor] : valores) {
        const QString chave = QLatin1String(nome);
        const QVariant atual = s.value(chave);
        // A key that is missing is written even when its value is empty, because toString alone
        // would make the two look equal.
        if (atual.isValid() && atual.toString() == valor)
            continue;
        s.setValue(chave, valor);
        mudou = true;
    }
    if (mudou)
        s.sync();
}

// Blocks until the dialog closes. InConexaoAutomatica has to be set before exec, since changeEvent
// consults it as soon as the window becomes active.
int TLogin::Entrar(const QString &servidor, const QString &database, bool automatica)
{
    if (!servidor.isEmpty())
        cbServidor->setEditText(servidor);
    if (!database.isEmpty())
        EditDatabase->setText(database);
    InConexaoAutomatica = automatica;
    LeRegistro();
    return exec();
}

// Takes a lock file named after the application, in the user's runtime folder or, when there is
// none, the temporary folder. The lock is held as long as this object lives, and later shows of
// the window return at once. Failing to get it only warns; the login goes on.
void TLogin::VerificaInstanciaUnica()
{
    if (m_trava)
        return;
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    m_trava = std::make_unique<QLockFile>(QDir(pasta).filePath(DsAplicacao + QStringLiteral(".lock")));
    // Zero means the lock never counts as stale by age. A session stays open for hours, and with a
    // time limit a second copy could take the lock from a running one.
    m_trava->setStaleLockTime(0);
    if (!m_trava->tryLock(0))
        MostraMensagem(QStringLiteral("Este módulo já está em execução !"), TTipoMensagem::Aviso);
}

void TLogin::AtualizaRotuloConexao()
{
    LabelServidorDatabase->setText(cbServidor->currentText() + '\\' + EditDatabase->text());
}

void TLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    setWindowTitle(QStringLiteral("Entrar no Sistema - ") + QApplication::applicationDisplayName());
    VerificaInstanciaUnica();
    if (EditUsuario->text().isEmpty())
        EditUsuario->setFocus();
    else if (EditSenha->text().isEmpty())
        EditSenha->setFocus();
    const bool temServidor = !cbServidor->currentText().isEmpty();
    // With no server known the detailed rows open at once, because the user has to type one;
    // otherwise the window starts in its short form.
    MostraDetalhes(!temServidor);
    AtualizaRotuloConexao();
    // Once a server and a database are remembered they are not changed here.
    cbServidor->setEnabled(cbServidor->currentText().isEmpty());
    EditDatabase->setEnabled(EditDatabase->text().isEmpty());
}

// Automatic sign-in, started when the window becomes active and all four boxes are filled. The
// password is not among the remembered settings, so it must have been put in its box beforehand.
// m_emEntrada keeps activation changes during a sign-in from starting another.
void TLogin::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || !InConexaoAutomatica || m_emEntrada)
        return;
    if (cbServidor->currentText().isEmpty() || EditDatabase->text().isEmpty() || EditUsuario->text().isEmpty() ||
        EditSenha->text().isEmpty())
        return;
    QString mensagem;
    // A failure here is silent and leaves the boxes as they are, for the user to correct and press
    // OK.
    if (!Conecta(mensagem))
        return;
    for (QWidget *w : {static_cast<QWidget *>(cbServidor), static_cast<QWidget *>(EditDatabase),
                       static_cast<QWidget *>(EditUsuario), static_cast<QWidget *>(EditSenha)})
        w->setEnabled(false);
    // Queued rather than called, so btnOKClick, which may show messages and closes the dialog,
    // runs after this event has been handled. It finds the connection already open.
    QTimer::singleShot(0, this, &TLogin::btnOKClick);
}

void TLogin::MostraDetalhes(bool detalhes)
{
    m_detalhes = detalhes;
    for (QWidget *w : m_linhasDetalhe)
        w->setVisible(detalhes);
    sbCriarDatabase->setVisible(detalhes && EditUsuario->text() == QLatin1String("sa"));
    sbDetalhes->setText(detalhes ? QStringLiteral("<< Simples") : QStringLiteral(">> Detalhes"));
    adjustSize();
    // The height is fixed, so it must be set again at each switch. 324 and 216 are minimums: a
    // detailed view needing 300 gets 324, one needing 350 gets 350, which leaves room for larger
    // fonts.
    setFixedHeight(detalhes ? std::max(324, sizeHint().height()) : std::max(216, minimumSizeHint().height()));
}

void TLogin::sbDetalhesClick() { MostraDetalhes(!m_detalhes); }

// The whole sign-in: connect, read the profile, settle the level, install the write rule, run the
// cache step, save the choices, accept. Failing to connect is the only failure that keeps the
// dialog open after this point; errors in reading the profile or the groups are shown and the
// login continues.
void TLogin::btnOKClick()
{
    if (m_emEntrada)
        return;
    if (cbBancoDados->currentIndex() != 1) {
        MostraMensagem(MsgSomentePostgres, TTipoMensagem::Aviso);
        return;
    }
    // Message boxes shown below run their own event loop, so this flag, with the disabled buttons,
    // keeps a second sign-in from starting inside this one.
    m_emEntrada = true;
    btnOK->setEnabled(false);
    btnCancela->setEnabled(false);
    DsSGBD = QStringLiteral("POSTGRES");
    QString mensagem;
    if (!Conecta(mensagem)) {
        ADOConexao.Fecha();
        // Besides asking for the password again, the empty box stops changeEvent from retrying by
        // itself when closing the error message reactivates the window.
        EditSenha->clear();
        btnOK->setEnabled(true);
        btnCancela->setEnabled(true);
        if (EditSenha->isEnabled() && EditSenha->isVisible())
            EditSenha->setFocus();
        m_emEntrada = false;
        MostraMensagem(MensagemFalhaConexao(mensagem, DsDatabase), TTipoMensagem::Erro);
        return;
    }

    // This order is required: LimpaPerfil empties DsUsuario, LePerfil searches by it, and
    // NivelDaSessao below needs the InContraSenha that LePerfil found. DsServidor is also filled
    // only after the clearing.
    LimpaPerfil();
    DsUsuario = EditUsuario->text().toLower();
    LePerfil();
    try {
        const TGruposSessao grupos = GruposDaSessao(&ADOConexao);
        InLoginAdministrador = AdministradorDaSessao(DsUsuario, grupos);
        InContraSenha = NivelDaSessao(InContraSenha, grupos);
    } catch (const EErro &e) {
        // Unknown means read only: the server refuses writes anyway.
        InLoginAdministrador = false;
        InContraSenha = 3;
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // Level 1 counts as administrator here even without the administrators' group, as for a user
    // who belongs to both the users' and the master groups.
    InAdministrador = InLoginAdministrador || InContraSenha == 1;
    // Report-only and consultation-only users may browse but never write:
    // refused in the data layer, whatever a window leaves enabled.
    DefineRegraGravacao(InContraSenha);
    DsServidor = cbServidor->currentText().toLower();

    if (CacheSessao().AposEntrada)
        CacheSessao().AposEntrada(*this);
    GravaRegistro();
    // The session stays open for the main window: closing it here made the
    // first thing the main window does a second connection and sign-in.
    btnOK->setEnabled(true);
    btnCancela->setEnabled(true);
    m_emEntrada = false;
    accept();
}

bool TLogin::LoginAdministrador(const QString &usuario)
{
    const QString nome = usuario.trimmed().toUpper();
    if (nome.isEmpty())
        return false;
    const QString manutencao = QSettings().value(QStringLiteral("LoginManutencao")).toString().trimmed().toUpper();
    // The setting is tested for being empty first, so a missing LoginManutencao leaves "SA" as the
    // only name accepted.
    return nome == QLatin1String("SA") || (!manutencao.isEmpty() && nome == manutencao);
}

// The role is looked up in pg_roles and tested by its oid, so a group that does not exist gives
// false; pg_has_role with an unknown name would raise an error.
bool TLogin::MembroDoGrupo(const char *grupo, TConexao *conexao)
{
    return ValorUnico(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = :grupo "
                                     "AND pg_has_role(current_user, r.oid, 'MEMBER'))"),
                      {{QStringLiteral("grupo"), QString::fromLatin1(grupo)}}, conexao)
        .toBool();
}

// Asks whether the reader may be called before calling it, so a read-only login or a database
// without the function gets two empty texts instead of an SQL error. to_regproc returns NULL for a
// missing function rather than failing.
TLogin::TSenhasEnvio TLogin::SenhasEnvio(TConexao *conexao)
{
    TSenhasEnvio senhas;
    // One question for both conditions: a member of the users' group, and
    // the reader installed.
    if (!ValorUnico(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = :grupo "
                                   "AND pg_has_role(current_user, r.oid, 'MEMBER')) "
                                   "AND to_regproc('fnsenhasenvio') IS NOT NULL"),
                    {{QStringLiteral("grupo"), QString::fromLatin1(GrupoUsuarios)}}, conexao)
             .toBool())
        return senhas;
    QSqlQuery q = Executa(QStringLiteral("SELECT DsSenhaEmail, DsSenhaSmtp FROM fnSenhasEnvio()"), {}, conexao);
    if (q.first()) {
        senhas.Email = q.value(0).toString();
        senhas.Smtp = q.value(1).toString();
    }
    return senhas;
}

TLogin::TGruposSessao TLogin::GruposDaSessao(TConexao *conexao)
{
    // The administrators' expression yields one name or NULL, so at most one such row comes back:
    // the database's own group wins over the old one. A NULL inside IN matches nothing and does
    // not disturb the other three names.
    QSqlQuery r = Executa(
        QStringLiteral("SELECT r.rolname::text, pg_has_role(current_user, r.oid, 'MEMBER') FROM pg_roles r "
                       "WHERE r.rolname IN (%1, :usu, :con, :mas)").arg(QLatin1String(GrupoAdministradoresSql)),
        {{QStringLiteral("usu"), QString::fromLatin1(GrupoUsuarios)},
         {QStringLiteral("con"), QString::fromLatin1(GrupoConsulta)},
         {QStringLiteral("mas"), QString::fromLatin1(GrupoMaster)}},
        conexao);
    TGruposSessao g;
    while (r.next()) {
        g.Existem = true;
        const QString grupo = r.value(0).toString();
        const bool membro = r.value(1).toBool();
        // A prefix test, because the name may carry the database suffix: for a database "loja" it
        // is "korvane_administradores_loja". The consultation group has no branch; its row only
        // sets Existem.
        if (grupo.startsWith(QLatin1String(GrupoAdministradores))) {
            g.ExisteAdministradores = true;
            g.Administrador = membro;
        } else if (grupo == QLatin1String(GrupoUsuarios)) {
            g.Usuario = membro;
        } else if (grupo == QLatin1String(GrupoMaster)) {
            g.Master = membro;
        }
    }
    return g;
}

// Convenience form that queries the groups itself. btnOKClick reads them once and uses the other
// overload for both answers.
bool TLogin::AdministradorDaSessao(const QString &usuario, TConexao *conexao)
{
    return AdministradorDaSessao(usuario, GruposDaSessao(conexao));
}

bool TLogin::AdministradorDaSessao(const QString &usuario, const TGruposSessao &grupos)
{
    // Where the group exists, membership alone decides, and even "sa" is no administrator outside
    // it. The name counts only in a database without that group.
    return grupos.ExisteAdministradores ? grupos.Administrador : LoginAdministrador(usuario);
}

int TLogin::NivelDaSessao(int nivelPerfil, TConexao *conexao)
{
    return NivelDaSessao(nivelPerfil, GruposDaSessao(conexao));
}

// The server's groups override the profile. Users and master together give 1, users alone 0.
// Master without users does not write: a profile of 2 stays 2, while 0, 1 or 3 become 3.
int TLogin::NivelDaSessao(int nivelPerfil, const TGruposSessao &grupos)
{
    // Read-only logins are those in neither of the two writing groups.
    if (!grupos.Existem)
        return nivelPerfil;
    if (grupos.Administrador || (grupos.Master && grupos.Usuario))
        return 1;
    if (grupos.Usuario)
        return 0;
    return nivelPerfil == 2 ? 2 : 3;
}

// Fills the profile from the user's row. A missing table, a failed query or no row leaves the
// values of LimpaPerfil, so the level handed to NivelDaSessao is then 0.
void TLogin::LePerfil()
{
    if (!ExisteTabela(QStringLiteral("Usuarios")))
        return;
    TQuery q;
    q.Conexao = &ADOConexao;
    q.SQL = QStringLiteral(
        "SELECT CdUsuario, DsNomeCompleto, InContraSenha, CdRepresentante, CdRevenda, CdFilial, DsUsuarioEmail, "
        "CdFornecedor, CdObra, CdSetor, InExibirAlertas1, InExibirAlertas2, InExibirAlertas3, "
        "InRestringeClientes, DtAlteracao, DsUsuarioAlteracao FROM Usuarios WHERE LOWER(DsUsuario) = :DsUsuario");
    q.SetParam(QStringLiteral("DsUsuario"), DsUsuario);
    try {
        q.Open();
    } catch (const EErro &e) {
        // The schema is the upgrade's business: say so and go on without a profile.
        MostraMensagem(QStringLiteral("O perfil do usuário não pôde ser lido: a base de dados precisa do upgrade "
                                      "(Passo #1). O acesso continua sem perfil.\n\n%1")
                           .arg(e.Mensagem()),
                       TTipoMensagem::Aviso);
        return;
    }
    if (q.IsEmpty())
        return;
    // The fields are assigned one by one, so an error keeps those already read. The mail password
    // comes last, as it needs a query of its own and its failure should not cost the rest of the
    // profile.
    try {
        CdUsuario = q.FieldByName(QStringLiteral("CdUsuario")).AsInteger();
        InContraSenha = q.FieldByName(QStringLiteral("InContraSenha")).AsInteger();
        CdRepresentante = q.FieldByName(QStringLiteral("CdRepresentante")).AsInteger();
        CdRevenda = q.FieldByName(QStringLiteral("CdRevenda")).AsInteger();
        CdFilial = q.FieldByName(QStringLiteral("CdFilial")).AsString();
        CdFornecedor = q.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
        CdSetor = q.FieldByName(QStringLiteral("CdSetor")).AsInteger();
        InExibirAlertas1 = q.FieldByName(QStringLiteral("InExibirAlertas1")).AsInteger() == 1;
        InExibirAlertas2 = q.FieldByName(QStringLiteral("InExibirAlertas2")).AsInteger() == 1;
        InExibirAlertas3 = q.FieldByName(QStringLiteral("InExibirAlertas3")).AsInteger() == 1;
        DsUsuarioEmail = q.FieldByName(QStringLiteral("DsUsuarioEmail")).AsString();
        DsSenhaEmail = SenhasEnvio(&ADOConexao).Email;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TLogin::sbCriarDatabaseClick()
{
    const QString nome = EditDatabase->text().trimmed();
    // The name goes straight into the SQL text, since CREATE DATABASE takes no bound parameters,
    // so it must be checked here first. A dot is refused as well, because a database name is not
    // qualified.
    if (!IdentificadorValido(nome) || nome.contains('.')) {
        MostraMensagem(QStringLiteral("Nome de database inválido: use letras, números e \"_\", começando por uma letra."),
                       TTipoMensagem::Aviso);
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja realmente criar o database \"%1\" ?").arg(nome)))
        return;
    sbCriarDatabase->setEnabled(false);
    InCriaBanco = true;
    // Drops any session opened with the old parameters. Executa then connects again through the
    // hook, which sees InCriaBanco and goes to "postgres".
    ADOConexao.Fecha();
    try {
        // Lower case matches what ParametrosConexao will ask for later: typing "Loja" creates
        // "loja" and then connects to "loja".
        Executa(QStringLiteral("CREATE DATABASE %1").arg(nome.toLower()), {}, &ADOConexao);
        InCriaBanco = false;
        sbCriarDatabase->setEnabled(true);
    } catch (const EErro &e) {
        InCriaBanco = false;
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // Later connections go to the typed database.
    ADOConexao.Fecha();
}

// The rule is static in TDataSet, so it holds for all data sets of the process. Levels other than
// 2 and 3 install an empty function, which also removes the rule left by an earlier read-only
// session.
void DefineRegraGravacao(int nivel)
{
    TDataSet::VerificaGravacao = (nivel == 2 || nivel == 3)
        ? std::function<void()>([] { throw EErro(QStringLiteral("Usuário sem permissão para incluir, alterar ou excluir.")); })
        : std::function<void()>();
}
