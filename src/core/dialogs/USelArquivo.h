#pragma once
// Confirms or changes the name under which a report is saved; the folder is
// shown but cannot be changed here.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TSelArquivo : public QDialog {
    Q_OBJECT
public:
    explicit TSelArquivo(QWidget *dono = nullptr);

    // The folder (ending in the separator), set by Executa; the name, set
    // only by OK.
    QString Pasta;
    QString Arquivo;

    // An empty or missing folder becomes the program's folder; an empty name
    // "relatorio.pdf". QDialog::Accepted (1) after OK, QDialog::Rejected after
    // Cancela.
    int Executa(const QString &Pasta, const QString &Arquivo);
    // Pasta and Arquivo joined.
    QString Caminho() const;

    QLabel *LabelPasta, *LabelArquivo;
    QLineEdit *EditArquivo;
    QPushButton *btnOK, *btnCancela;

public slots:
    void btnOKClick();
};
