/*
 * Asks for a user name and password and answers mrOk once the name has a non-zero level and, with
 * InValidar set, the server has accepted both. Leaving the user box queues a VerificaUsuario;
 * btnOKClick runs the same check at once, then TestaCredenciais if asked. The event filter and the
 * queued check share m_verificacaoPendente, which a direct check or the closing of the dialog
 * resets. Both buttons finish through done, which wipes the password.
 */
#include "dialogs/USelSenha.h"

#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "UMensagens.h"
#include "data/Conexao.h"
#include "data/Erros.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {
const QString MsgInformeUsuario = QStringLiteral("Informe o Usuário !");
const QString MsgSemPermissao = QStringLiteral("Usuário não tem permissão !");
} // namespace

TSelSenha::TSelSenha(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("SelSenha"));
    setWindowTitle(QStringLiteral("Digite a Senha"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    EditUsuario = new QLineEdit(this);
    EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
    EditSenha = new QLineEdit(this);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, shown in place of the style's own mask character.
    EditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));

    auto *grade = new QGridLayout(this);
    auto rotulo = [this](const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(buddy);
        return l;
    };
    grade->addWidget(rotulo(QStringLiteral("Usuário"), EditUsuario), 0, 0);
    grade->addWidget(EditUsuario, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Senha"), EditSenha), 1, 0);
    grade->addWidget(EditSenha, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    grade->addLayout(botoes, 2, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    setTabOrder(EditUsuario, EditSenha);
    setTabOrder(EditSenha, btnOK);
    setTabOrder(btnOK, btnCancela);

    // The loss of focus is delivered to the box, not to the dialog, so a filter is needed to react
    // to it here.
    EditUsuario->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TSelSenha::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TSelSenha::Executar(bool validar)
{
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty()) {
        QFont fonte = font();
        fonte.setFamily(DMParametros->DsFontePadrao);
        setFont(fonte);
    }
    InValidar = validar;
    EditUsuario->setFocus();
    return exec() == mrOk ? mrOk : mrCancel;
}

bool TSelSenha::VerificaUsuario()
{
    // Cleared first, so a check still queued by the event filter does not show the same message a
    // second time after btnOKClick has run this one.
    m_verificacaoPendente = false;
    const QString usuario = EditUsuario->text();
    QString recusa;
    if (usuario.trimmed().isEmpty()) {
        recusa = MsgInformeUsuario;
    } else {
        int nivel = 0;
        try {
            // Without the parameters module no level can be read: refused.
            nivel = DMParametros ? DMParametros->TipoContraSenha(usuario) : 0;
        } catch (const EErro &e) {
            // A failed lookup counts as a refusal: btnOKClick stops and the dialog stays open.
            EditUsuario->setFocus();
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            return false;
        }
        if (nivel == 0)
            recusa = MsgSemPermissao;
    }
    if (recusa.isEmpty())
        return true;
    // The focus goes back before the message opens. When the message window then takes it, the
    // reason is a change of active window, which the event filter ignores, so no new check is
    // queued.
    EditUsuario->setFocus();
    MostraMensagem(recusa, TTipoMensagem::Erro);
    return false;
}

void TSelSenha::TestaCredenciais()
{
    // Same server and database as the login, the typed user and password,
    // given to the driver as options (never in a connection text).
    TParametrosConexao p = Login ? Login->ParametrosConexao() : TParametrosConexao{};
    // Roles are lower case, as the login window types them.
    p.Usuario = EditUsuario->text().trimmed().toLower();
    p.Senha = EditSenha->text();
    // Numbers the connections over the life of the program, so each attempt has a name of its own:
    // SelSenha_ADOConexao_1, then SelSenha_ADOConexao_2.
    static int serie = 0;
    TConexao conexao(QStringLiteral("SelSenha_ADOConexao_%1").arg(++serie));
    // The lambda holds its own copy of p, with the typed user and password already in place of
    // those of the login.
    conexao.DefineGancho([p] { return p; });
    // Called for its effect alone: a refused login surfaces as an exception, which btnOKClick
    // catches and shows, leaving the dialog open for another try.
    conexao.Banco();
    conexao.Fecha();
}

void TSelSenha::btnOKClick()
{
    // The level is checked here too: a mouse click on "&OK" does not wait
    // for the check of the user box.
    if (!VerificaUsuario())
        return;
    if (InValidar) {
        try {
            TestaCredenciais();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            return;
        }
    }
    done(mrOk);
}

bool TSelSenha::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EditUsuario && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
        // Leaving for "&Cancela", another window or a menu is no exit.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && isVisible() &&
            QApplication::focusWidget() != btnCancela) {
            m_verificacaoPendente = true;
            // After the focus change is over, so the focus can go back.
            QTimer::singleShot(0, this, [this] {
                // Asked again when the timer fires, because btnOKClick may have checked the name
                // or the dialog may have closed in between; both have reset the flag by then.
                if (m_verificacaoPendente && isVisible())
                    VerificaUsuario();
            });
        }
    }
    // The event is only observed; handing it to the base class lets the box still process its loss
    // of focus.
    return QDialog::eventFilter(objeto, evento);
}

void TSelSenha::keyPressEvent(QKeyEvent *evento)
{
    // Enter in a box moves on instead of pressing "&OK": from the user to the password, and from
    // the password to the button, where a further Enter presses it.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        qobject_cast<QLineEdit *>(focusWidget())) {
        focusNextChild();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        btnCancela->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TSelSenha::done(int resultado)
{
    // Nothing typed outlives the dialog.
    m_verificacaoPendente = false;
    // The password has been used by now, since btnOKClick calls done only after TestaCredenciais.
    EditSenha->clear();
    // QDialog::reject arrives here as 0 and leaves as mrCancel, 2, so a caller has just two values
    // to tell apart.
    QDialog::done(resultado == mrOk ? mrOk : mrCancel);
}
