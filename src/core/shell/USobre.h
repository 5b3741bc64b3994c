#pragma once
// "Info do sistema...": the program, the size of the connected database, the
// build date of the program file and the installation's company.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TSobre : public QDialog {
    Q_OBJECT
public:
    explicit TSobre(QWidget *dono = nullptr);

    QLabel *LabelTitulo;
    QLabel *Image1;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;
    QLabel *LabelTamanho;
    QPushButton *BitBtn1;

    // "Base Dados SQL: " + the size in MB ("#,##0", rounded) + " MB".
    static QString TextoTamanho(qint64 kilobytes);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_preenchida = false;
};
