#pragma once
// What the finance report filters share: the period's two date edits, the
// "Imprimir" and "Fechar" buttons, the set-up run once when the window is
// first shown, and the print run with the button disabled meanwhile.

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QPushButton;
class TDateEdt;

class TSelRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TSelRelatorio(QWidget *dono, const QString &nome);

    TDateEdt *DateEdt1, *DateEdt2;
    QPushButton *btnOK, *btnFechar;

protected:
    void showEvent(QShowEvent *e) override;
    // Runs once, when the window is first shown.
    virtual void FormShow() = 0;
    // The period's edits with "até" between them (and a hint after them).
    QHBoxLayout *LinhaPeriodo(const QString &dica = QString());
    QHBoxLayout *LinhaBotoes();
    // A start after the end is told and refused; otherwise `imprime` runs
    // with "Imprimir" disabled, and a failure is shown. True when it ran.
    bool Imprime(const std::function<void()> &imprime);

private:
    bool m_mostrada = false;
};
