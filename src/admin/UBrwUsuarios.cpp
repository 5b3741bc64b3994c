/*
 * Shows the users in a browse window, opens the form that adds, edits or deletes them, and changes
 * a user's password in a dialog. Both classes work through the global DMAuxiliar: they use the one
 * already there or create their own and delete it at the end. The browse hands a key to Posiciona,
 * which moves the shared TabUsuarios to that record before the form opens. The password dialog
 * checks what was typed and leaves the change itself to DMAuxiliar.
 */
#include "UBrwUsuarios.h"

#include "UAbreJanela.h"
#include "UCadUsuarios.h"
#include "UDamAuxiliar.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString SqlUsuarios =
    QStringLiteral("SELECT CdUsuario, DsUsuario, DsNomeCompleto, NrRamal, InContraSenha FROM Usuarios");
}

TBrwUsuarios::TBrwUsuarios(QWidget *dono) : TBrwPadrao(dono, QStringLiteral("BrwUsuarios"))
{
    setWindowTitle(QStringLiteral("Gerenciador de Usuários/Senhas"));
    if (DMAuxiliar) {
        AtualizaUsuarios();
    } else {
        // The lines below use DMAuxiliar in either case, so creating a TDMAuxiliar must also set
        // that global.
        m_proprio = new TDMAuxiliar(nullptr);
        CriouDataModule = true;
    }
    DBGrid1->setModel(DMAuxiliar->vwUsuarios);
    ColunaPadrao = QStringLiteral("DsUsuario");
    btnAlterarSenha = AdicionaBotao(QStringLiteral("btnAlterarSenha"), QStringLiteral("Alterar Senha"),
                                    QStyle::SP_DialogApplyButton, btnExcluir);
    connect(btnAlterarSenha, &QToolButton::clicked, this, &TBrwUsuarios::btnAlterarSenhaClick);
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), height());
}

// m_proprio is set only when this window created the module; a borrowed one stays alive, and
// deleting null does nothing.
TBrwUsuarios::~TBrwUsuarios() { delete m_proprio; }

void TBrwUsuarios::AtualizaUsuarios()
{
    DMAuxiliar->AbreUsuarios();
}

void TBrwUsuarios::AbreConsulta()
{
    // Closed and opened again so that TabUsuarios, which Posiciona searches, is read anew along
    // with the grid.
    DMAuxiliar->TabUsuarios->Close();
    DMAuxiliar->TabUsuarios->Open();
    AbreGrade(*DMAuxiliar->vwUsuarios, SqlUsuarios, {QStringLiteral("CdUsuario")});
}

void TBrwUsuarios::FormShow()
{
    TBrwPadrao::FormShow();
    // A fresh browse offers Alterar, Alterar Senha and Fechar; Incluir and
    // Excluir come back with the first completed action.
    for (QToolButton *b : {btnIncluir, tbIncluir, btnExcluir, tbExcluir})
        b->setEnabled(false);
}

bool TBrwUsuarios::Posiciona(const QVariant &Chave)
{
    // Moves the current record of TabUsuarios as well as answering; false means the key is not in
    // the table.
    return DMAuxiliar->TabUsuarios->Locate(QStringLiteral("CdUsuario"), {Chave});
}

void TBrwUsuarios::Incluir()
{
    TCadUsuarios cad(this);
    // The new user's key becomes ChaveAtual only when the form was accepted; a cancelled one
    // leaves it as it was.
    if (cad.Incluir() == QDialog::Accepted)
        ChaveAtual = DMAuxiliar->CdUsuarioAtual;
}

void TBrwUsuarios::Alterar(const QVariant &Chave)
{
    // AbrirCadastroUsuario takes no key, so the record has to be current before the form opens;
    // the grid may still show a user the table no longer holds.
    if (!Posiciona(Chave))
        throw EErro(MsgSemRegistrosAlteracao);
    TCadUsuarios cad(this);
    cad.AbrirCadastroUsuario();
}

void TBrwUsuarios::Excluir(const QVariant &Chave)
{
    if (!Posiciona(Chave))
        throw EErro(QStringLiteral("Não existem registros p/ Exclusão !"));
    TCadUsuarios cad(this);
    cad.Excluir();
}

void TBrwUsuarios::btnAlterarSenhaClick()
{
    const int linha = DBGrid1->LinhaAtual();
    // With no current row the name stays empty and the dialog is skipped, but the buttons are
    // enabled below all the same.
    const QString usuario = linha >= 0 ? DMAuxiliar->vwUsuarios->Valor(linha, QStringLiteral("DsUsuario")).toString() : QString();
    if (!usuario.trimmed().isEmpty()) {
        TCadAlteraSenha dlg(this);
        dlg.Executa(usuario.trimmed());
    }
    HabilitaBotoes(true);
}

void TBrwUsuarios::done(int resultado)
{
    // Stored at each close: "1" for a list of no or one user, "0" from two users on or when there
    // is no data module.
    QSettings().setValue(QStringLiteral("EntrarDireto"),
                         DMAuxiliar && DMAuxiliar->vwUsuarios->rowCount() <= 1 ? QStringLiteral("1") : QStringLiteral("0"));
    TBrwPadrao::done(resultado);
}

// ---------------------------------------------------------------------------

TCadAlteraSenha::TCadAlteraSenha(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("CadAlteraSenha"));
    setWindowTitle(QStringLiteral("Alteração de Senha"));
    // Lets the dialog also work when opened without the browse, with a module that lives as long
    // as the dialog.
    if (!DMAuxiliar)
        m_proprio = new TDMAuxiliar(nullptr);
    auto *l = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Builds one labelled line of the grid and returns its edit. The order of the calls sets the
    // tab order, which Enter follows in keyPressEvent.
    auto campo = [&](int linha, const QString &rotulo, const QString &nome, bool senha) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        if (senha)
            e->setEchoMode(QLineEdit::Password);
        auto *r = new QLabel(rotulo, this);
        r->setBuddy(e);
        g->addWidget(r, linha, 0);
        g->addWidget(e, linha, 1);
        return e;
    };
    EditUsuario = campo(0, QStringLiteral("Usuário"), QStringLiteral("EditUsuario"), false);
    EditUsuario->setReadOnly(true);
    // Kept out of the focus chain, so moving with Tab or Enter passes only through the password
    // fields and the buttons.
    EditUsuario->setFocusPolicy(Qt::NoFocus);
    EditSenhaAtual = campo(1, QStringLiteral("Senha Atual"), QStringLiteral("EditSenhaAtual"), true);
    EditNovaSenha = campo(2, QStringLiteral("Nova Senha"), QStringLiteral("EditNovaSenha"), true);
    EditConfirmacao = campo(3, QStringLiteral("Confirmação"), QStringLiteral("EditConfirmacao"), true);
    l->addLayout(g);
    auto *b = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    // An auto-default button would be pressed by Enter from any field, where keyPressEvent is
    // meant to move to the next one.
    btnOK->setAutoDefault(false);
    btnCancela->setAutoDefault(false);
    b->addStretch();
    b->addWidget(btnOK);
    b->addWidget(btnCancela);
    l->addLayout(b);
    connect(btnOK, &QPushButton::clicked, this, &TCadAlteraSenha::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty())
        setFont(QFont(DMParametros->DsLetraSistema));
    resize(380, sizeHint().height());
}

TCadAlteraSenha::~TCadAlteraSenha()
{
    // No password stays in memory longer than the dialog.
    for (QLineEdit *e : {EditSenhaAtual, EditNovaSenha, EditConfirmacao})
        e->clear();
    delete m_proprio;
}

int TCadAlteraSenha::Executa(const QString &Usuario)
{
    EditUsuario->setText(Usuario);
    EditSenhaAtual->setFocus();
    return AbreModal(*this);
}

void TCadAlteraSenha::btnOKClick()
{
    // Both checks come before the data module is called and return without closing, with the focus
    // on the field to correct.
    if (EditNovaSenha->text().isEmpty()) {
        EditNovaSenha->setFocus();
        MostraMensagem(QStringLiteral("Senha não pode ser em branco !"), TTipoMensagem::Erro);
        return;
    }
    if (EditConfirmacao->text() != EditNovaSenha->text()) {
        EditConfirmacao->setFocus();
        MostraMensagem(QStringLiteral("Confirmação da Senha incorreta !"), TTipoMensagem::Erro);
        return;
    }
    try {
        DMAuxiliar->AlterarSenhaLogin(EditUsuario->text(), EditSenhaAtual->text(), EditNovaSenha->text());
    } catch (const EErro &e) {
        MostraMensagem(TextoRecusa(e), TTipoMensagem::Erro);
    }
    accept();
}

void TCadAlteraSenha::keyPressEvent(QKeyEvent *e)
{
    // Enter presses the focused button or else moves to the next field. It returns without calling
    // QDialog, whose own handling of Enter looks for a default button; other keys, such as Escape,
    // still go there.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget()))
            b->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
