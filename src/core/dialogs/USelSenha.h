#pragma once
// The countersign dialog: a privileged user types his database login and
// password so that a report may open (the report gate of the main window).

#include <QDialog>

class QLineEdit;
class QPushButton;

class TSelSenha : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TSelSenha(QWidget *dono = nullptr);

    QLineEdit *EditUsuario, *EditSenha;
    QPushButton *btnOK, *btnCancela;

    // True: "&OK" tests the typed login and password on the server.
    bool InValidar = false;

    // Shows the dialog modally; mrOk or mrCancel.
    int Executar(bool InValidar);

public slots:
    void btnOKClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;

private:
    // The user box rule: a name whose level is not 0. On refusal the focus
    // goes back to the box and the message is shown.
    bool VerificaUsuario();
    // Opens and closes a connection of its own with the typed credentials;
    // nothing of it is kept. Throws EErroBanco with the server's text.
    void TestaCredenciais();

    bool m_verificacaoPendente = false;
};
