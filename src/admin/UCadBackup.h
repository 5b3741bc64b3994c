#pragma once
// "Backup Manual do Banco de Dados": the backup, its zip, the e-mail and the
// FTP upload as numbered steps, and the backup settings of the Config row,
// saved when the window closes.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

class TCadBackup : public QDialog {
    Q_OBJECT
public:
    explicit TCadBackup(QWidget *dono = nullptr);
    int Executa();

    QLineEdit *edtDataBackup, *edtHoraBackup, *edtSigla;
    QPushButton *btnBackup, *btnCompactar, *btnEnviar, *btnFtp, *btnFechar;
    QPlainTextEdit *memLog;
    QSpinBox *edtDias;
    QLineEdit *edtEmail, *edtServidorFtp, *edtUsuarioFtp, *edtSenhaFtp, *edtPastaBackup, *edtPastaFtp;
    QToolButton *btnPasta;

    // Working state: the files of this run.
    QString ArquivoBackup, ArquivoCompactado, ArquivoEnvio;

public slots:
    void btnBackupClick();
    void btnCompactarClick();
    void btnEnviarClick();
    void btnFtpClick();
    void btnPastaClick();
    // Saves the settings (an error is shown) and closes in any case.
    void btnFecharClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void MostraUltimoBackup();
    void Log(const QString &linha);
    void GravaConfiguracoes();
    bool m_senhaAlterada = false;
    bool m_fechando = false;
};
