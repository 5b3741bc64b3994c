#pragma once
// The date edit of the filter dialogs and consultations (not bound to a
// field), its calendar button and the one pop-up month calendar both date
// edits open.

#include "widgets/CustomDBEdit.h"

#include <QDate>
#include <QPointer>
#include <QToolButton>

class QCalendarWidget;

// An edit that takes the calendar's date its own way (the bound date edit).
class TDestinoCalendario {
public:
    virtual ~TDestinoCalendario() = default;
    virtual void DataEscolhida(const QDate &Data) = 0;
};

// The pop-up month calendar. Only one exists (FormCalendar()); it belongs to
// no edit and is shown and hidden many times.
class TFormCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TFormCalendar(QWidget *parent = nullptr);

    // Top-left corner at Posicao (screen), remembering Edit as the target.
    virtual void Mostra(const QPoint &Posicao, QLineEdit *Edit);
    void SetDate(const QDate &Data);
    QDate GetDate() const { return m_data; }

    bool Picked = false;
    QPointer<QLineEdit> TargetEdit;
    QCalendarWidget *MonthCalendar1;

    // Height of the month/year bar and the weekday names: a double click
    // there picks nothing.
    int AlturaCabecalho() const;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void Escolhe(const QDate &Data);

    QDate m_data;
    QDate m_lembrada;
    bool m_duploClique = false;
};

// The one calendar, created on first use (a widget needs the application
// object) and freed when the program ends.
TFormCalendar *FormCalendar();

// Opens the calendar under the edit (above it near the bottom of the
// screen) with the edit's date, or today; nothing when it is already open.
void AbreCalendario(QLineEdit *Edit);

// The calendar button at the right end of a date edit.
class TBotaoCalendario : public QToolButton {
    Q_OBJECT
public:
    explicit TBotaoCalendario(QLineEdit *Edit);
    // Shows or hides the button, keeping the edit's text clear of it.
    void Mostra(bool v);
    static int Largura(const QWidget *w);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void Posiciona();
    QLineEdit *m_edit;
};

class TDateEdt : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TDateEdt(QWidget *parent = nullptr);

    QString DisplayMask;  // kept for the windows, not used
    bool Required = false;
    // Leaving towards this control checks nothing.
    QPointer<QWidget> CancelButton;
    bool ShowPicker() const { return m_showPicker; }
    void SetShowPicker(bool v);

    void SetDate(const QDate &Data);
    // The date typed; a null date when the text is not a valid date.
    QDate GetDate() const;
    bool IsBlank() const;
    // Empty when blank, else the date in dd/mm/yyyy; an invalid date puts
    // the focus back here and raises EErro.
    QString FormattedText();
    void ShowCalendar();
    TBotaoCalendario *BotaoCalendario() const { return m_botao; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    TBotaoCalendario *m_botao;
    bool m_showPicker = true;
    bool m_focado = false;
};

// Clicking the button of a date edit: focus on the edit, then the calendar
// is closed when open, else opened by `abre`.
void CliqueBotaoCalendario(QLineEdit *Edit, const std::function<void()> &abre);
