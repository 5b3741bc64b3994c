#pragma once
// The e-mail composer: the user writes a message with the exported report
// attached, picks recipients and sends it. The transfer runs off the
// interface thread; the window closes when the server has accepted the
// message and stays open, with the server's answer, when it has not.

#include "mail/USmtp.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class TCadEmail : public QDialog {
    Q_OBJECT
public:
    explicit TCadEmail(QWidget *dono = nullptr);
    // Saves the send log (also when nothing was sent).
    ~TCadEmail() override;

    // Fills the window and shows it modally; QDialog::Accepted after a sending
    // the server accepted.
    int Executa(const QString &Para, const QString &Copia, const QString &Anexo, const QString &Assunto);

    QString Remetente;

    QLabel *Label1, *LabelDe, *Label2, *Label4, *Label5, *Label3;
    QLineEdit *edtPara, *edtCopia, *edtSubject;
    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QPlainTextEdit *mmoBody;
    QGroupBox *GroupBox2;
    QListWidget *ListBox1;
    QPlainTextEdit *MemoLog;
    QPushButton *btnEnvia, *btnCancela;
    TEnvioEmail *Envio;

    bool Enviando() const;
    // Path the log is saved to when the window closes.
    const QString &ArquivoLog() const { return m_arquivoLog; }

public slots:
    void btnEnviaClick();
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // A line on screen and in the log file.
    void Log(const QString &linha);
    // A reply of the server: its meaning on screen, itself in the file too.
    void LogServidor(const QString &resposta);
    void Terminou(bool ok, const QString &erro);
    void AbreContatos(int destino, bool arquivo);
    void LiberaBotoes(bool livre);
    QString m_arquivoLog;
    QStringList m_linhasArquivo;
    TPassosSmtp m_passos;
};
