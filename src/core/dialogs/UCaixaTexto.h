#pragma once
// A one-line question box: caption, prompt and a proposed text, with OK and
// Cancela. Opened through the modal opener so tests can answer it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TCaixaTexto : public QDialog {
    Q_OBJECT
public:
    explicit TCaixaTexto(QWidget *dono = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *btnOK, *btnCancela;
};

// True with the typed text after OK; false after Cancela (Texto unchanged).
bool CaixaTexto(const QString &Titulo, const QString &Rotulo, const QString &Proposto, QString &Texto);
