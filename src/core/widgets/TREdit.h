#pragma once
// The edit of a number or an amount not bound to a field: right-aligned,
// filters the keys typed, shows its value in a fixed format and may refuse
// to be left empty or zero.

#include "data/Moeda.h"

#include <QLineEdit>
#include <functional>

enum TRealFormat { fNumber, fMoney, fFixed };

class TRealEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TRealEdit(QWidget *parent = nullptr);

    TRealFormat FormatReal() const { return m_formatReal; }
    void SetFormatReal(TRealFormat f);
    // "width.decimals", as "10.2".
    const QString &FormatSize() const { return m_formatSize; }
    void SetFormatSize(const QString &t);
    // False: leaving with an empty or zero value is refused.
    bool CanPassEmpty = true;

    void SetValue(double Valor);
    void SetValue(const Moeda &Valor);
    // EErro with the conversion message when the text is not a number.
    double GetValue() const;
    Moeda GetMoeda() const;
    // Without blanks, thousands separators and the first currency symbol.
    static QString LimpaTexto(const QString &Texto);
    static QString SimboloMoeda();

    std::function<void()> OnExit;
    std::function<void()> OnEnter;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString Formata(const QString &numero, bool negativo) const;
    QString MascaraNumero() const;
    QString TextoNumerico() const;  // cleaned text with '.' as decimal point

    TRealFormat m_formatReal = fNumber;
    QString m_formatSize = QStringLiteral("10.2");
    bool m_focado = false;
    bool m_entrouComClique = false;  // the click that gave the focus selects all when it ends
};
