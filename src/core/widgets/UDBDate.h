#pragma once
// The date edit bound to a date or date-time field, with the calendar
// button. It writes the date and keeps the time of day the field had.

#include "widgets/UDateEdt.h"

class TDBDate : public TCustomDBEdit, public TDestinoCalendario {
    Q_OBJECT
public:
    explicit TDBDate(QWidget *parent = nullptr);

    // Only a date or date-time field is taken; another name is cleared.
    void SetDataField(const QString &Nome) override;
    // Leaving towards this control writes nothing.
    QPointer<QWidget> CancelButton;
    bool ShowPicker() const { return m_showPicker; }
    void SetShowPicker(bool v);
    void ShowCalendar();
    TBotaoCalendario *BotaoCalendario() const { return m_botao; }

    // Day/month/year with the slashes quoted, whatever the date separator.
    const QString DateFormat;
    // The date of a text that may hold a time ("10/03/2024 14:35" -> "10/03/2024").
    static QString DatePart(const QString &Texto);

    void DataEscolhida(const QDate &Data) override;

protected:
    void ShowFieldValue() override;
    void WriteFieldValue() override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool CampoAceito(const TField *f) const;
    // The value written with a new date: the stored time of day stays.
    QVariant ComData(const TField &f, const QDate &d) const;

    TBotaoCalendario *m_botao;
    bool m_showPicker = true;
    QDateTime m_lembrado;  // the field's value at the last data change
};
