/*
 * Declares a user list built on TBrwPadrao, which overrides that base's hooks for opening the
 * query and for creating, changing and deleting by key, and a separate modal dialog. The dialog is
 * opened through Executa for one named user and asks for the current password, the new one and its
 * confirmation. Both classes hold their own TDMAuxiliar pointer, null at first.
 */
#pragma once
// The users browse (create, edit, delete, re-password) and the password
// change dialog.

#include "browse/UBrwPadrao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class TDMAuxiliar;

class TBrwUsuarios : public TBrwPadrao {
    Q_OBJECT
public:
    explicit TBrwUsuarios(QWidget *dono = nullptr);
    ~TBrwUsuarios() override;
    QToolButton *btnAlterarSenha;
    void AtualizaUsuarios();

public slots:
    void btnAlterarSenhaClick();
    void done(int resultado) override;

protected:
    void AbreConsulta() override;
    void FormShow() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    bool Posiciona(const QVariant &Chave);
    TDMAuxiliar *m_proprio = nullptr;
};

class TCadAlteraSenha : public QDialog {
    Q_OBJECT
public:
    explicit TCadAlteraSenha(QWidget *dono = nullptr);
    ~TCadAlteraSenha() override;
    QLineEdit *EditUsuario, *EditSenhaAtual, *EditNovaSenha, *EditConfirmacao;
    QPushButton *btnOK, *btnCancela;
    int Executa(const QString &Usuario);

public slots:
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TDMAuxiliar *m_proprio = nullptr;
};
