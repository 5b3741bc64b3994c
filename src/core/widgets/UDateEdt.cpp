#include "widgets/UDateEdt.h"

#include "UMensagens.h"
#include "data/Erros.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

void MostraErro(const std::exception &e)
{
    const auto *erro = dynamic_cast<const EErro *>(&e);
    MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
}

QPointer<TFormCalendar> g_calendario;

} // namespace

// ---------------------------------------------------------------- TFormCalendar

TFormCalendar::TFormCalendar(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), MonthCalendar1(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FormCalendar"));
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MonthCalendar1);
    resize(190, 153);
    m_data = QDate::currentDate();
    MonthCalendar1->installEventFilter(this);
    if (auto *vista = MonthCalendar1->findChild<QTableView *>()) {
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
    }
    connect(MonthCalendar1, &QCalendarWidget::activated, this, [this](const QDate &d) {
        // Enter also activates; only a double click picks.
        if (!m_duploClique)
            return;
        m_duploClique = false;
        Escolhe(d);
    });
}

void TFormCalendar::Mostra(const QPoint &Posicao, QLineEdit *Edit)
{
    move(Posicao);
    TargetEdit = Edit;
    show();
}

void TFormCalendar::SetDate(const QDate &Data)
{
    m_data = Data;
    MonthCalendar1->setSelectedDate(Data);
}

int TFormCalendar::AlturaCabecalho() const
{
    const auto *vista = MonthCalendar1->findChild<QTableView *>();
    if (!vista)
        return 48;
    // The first row of the view holds the weekday names; days start below it.
    const int primeiraLinhaDias = vista->rowViewportPosition(1);
    return vista->viewport()->mapTo(this, QPoint(0, primeiraLinhaDias)).y();
}

void TFormCalendar::Escolhe(const QDate &Data)
{
    m_data = Data;
    Picked = true;
    close();
}

void TFormCalendar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    Picked = false;
    m_duploClique = false;
    m_lembrada = m_data;
    MonthCalendar1->setSelectedDate(m_data);
    MonthCalendar1->setFocus(Qt::PopupFocusReason);
}

void TFormCalendar::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    QLineEdit *alvo = TargetEdit;
    if (!Picked || !alvo)
        return;
    if (auto *destino = dynamic_cast<TDestinoCalendario *>(alvo))
        destino->DataEscolhida(m_data);
    else
        alvo->setText(m_data.toString(FormatoData));
    alvo->selectAll();
}

void TFormCalendar::mousePressEvent(QMouseEvent *e)
{
    // A press outside closes the pop-up. On the target's own calendar button
    // that press only closes it; it must not reach the button and reopen it.
    if (!rect().contains(e->position().toPoint()) && TargetEdit) {
        if (auto *botao = TargetEdit->findChild<TBotaoCalendario *>()) {
            const QPoint p = botao->mapFromGlobal(e->globalPosition().toPoint());
            if (botao->isVisible() && botao->rect().contains(p))
                setAttribute(Qt::WA_NoMouseReplay);
        }
    }
    QWidget::mousePressEvent(e);
}

bool TFormCalendar::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        m_duploClique = false;
        if (k->key() == Qt::Key_Escape) {
            SetDate(m_lembrada);
            Picked = false;
            close();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        auto *vista = MonthCalendar1->findChild<QTableView *>();
        if (vista && obj == vista->viewport()) {
            const auto *m = static_cast<QMouseEvent *>(e);
            const int y = vista->viewport()->mapTo(this, m->position().toPoint()).y();
            if (y < AlturaCabecalho())
                return true;
            m_duploClique = true;
        }
    }
    return QWidget::eventFilter(obj, e);
}

TFormCalendar *FormCalendar()
{
    if (!g_calendario) {
        g_calendario = new TFormCalendar;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_calendario.data(), &QObject::deleteLater);
    }
    return g_calendario;
}

void AbreCalendario(QLineEdit *Edit)
{
    TFormCalendar *cal = FormCalendar();
    if (cal->isVisible())
        return;
    QDate data;
    try {
        data = TextoParaData(Edit->displayText());
    } catch (const EErro &) {
        data = QDate::currentDate();
    }
    QPoint p = Edit->mapToGlobal(QPoint(0, 0));
    const QRect tela = Edit->screen()->geometry();
    const int direita = tela.x() + tela.width();
    const int baixo = tela.y() + tela.height();
    if (p.x() + cal->width() > direita)
        p.setX(direita - cal->width());
    if (p.y() + Edit->height() + cal->height() > baixo)
        p.setY(p.y() - (cal->height() + cal->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    else
        p.setY(p.y() + Edit->height());
    cal->SetDate(data);
    cal->Mostra(p, Edit);
}

// ---------------------------------------------------------------- TBotaoCalendario

TBotaoCalendario::TBotaoCalendario(QLineEdit *Edit) : QToolButton(Edit), m_edit(Edit)
{
    setObjectName(QStringLiteral("BotaoCalendario"));
    setArrowType(Qt::DownArrow);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    Edit->installEventFilter(this);
    Mostra(true);
}

int TBotaoCalendario::Largura(const QWidget *w)
{
    return std::min(16, w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w));
}

void TBotaoCalendario::Mostra(bool v)
{
    setVisible(v);
    m_edit->setTextMargins(0, 0, v ? Largura(m_edit) : 0, 0);
    Posiciona();
}

void TBotaoCalendario::Posiciona()
{
    const int moldura = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    const int l = Largura(m_edit);
    setGeometry(m_edit->width() - l - moldura, moldura, l, std::max(0, m_edit->height() - 2 * moldura));
}

bool TBotaoCalendario::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_edit && e->type() == QEvent::Resize)
        Posiciona();
    return QToolButton::eventFilter(obj, e);
}

void CliqueBotaoCalendario(QLineEdit *Edit, const std::function<void()> &abre)
{
    if (Edit->isVisible())
        Edit->setFocus(Qt::MouseFocusReason);
    TFormCalendar *cal = FormCalendar();
    if (cal->isVisible())
        cal->close();
    else
        abre();
}

// ---------------------------------------------------------------- TDateEdt

TDateEdt::TDateEdt(QWidget *parent) : TCustomMaskEdit(parent), m_botao(new TBotaoCalendario(this))
{
    SetEditMask(QStringLiteral("99/99/9999;1; "));
    DefineLargura(65, TBotaoCalendario::Largura(this));
    setToolTip(QString());
    connect(m_botao, &QToolButton::clicked, this, [this] { CliqueBotaoCalendario(this, [this] { ShowCalendar(); }); });
}

void TDateEdt::SetShowPicker(bool v)
{
    m_showPicker = v;
    m_botao->Mostra(v);
}

void TDateEdt::SetDate(const QDate &Data)
{
    if (Data.isNull())
        clear();
    else
        setText(Data.toString(FormatoData));
}

QDate TDateEdt::GetDate() const
{
    try {
        return TextoParaData(displayText());
    } catch (const EErro &) {
        return QDate();
    }
}

bool TDateEdt::IsBlank() const
{
    for (QChar c : displayText())
        if (c != u' ' && c != u'-' && c != u'/')
            return false;
    return true;
}

QString TDateEdt::FormattedText()
{
    if (IsBlank())
        return QString();
    try {
        return TextoParaData(displayText()).toString(FormatoData);
    } catch (...) {
        setFocus(Qt::OtherFocusReason);
        throw;
    }
}

void TDateEdt::ShowCalendar() { AbreCalendario(this); }

void TDateEdt::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F10 && !ctrl) {
        ShowCalendar();
    } else if (e->key() == Qt::Key_F2) {
        SetDate(QDate::currentDate());
    } else if (e->key() == Qt::Key_Delete) {
        clear();
    } else {
        TCustomMaskEdit::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TDateEdt::focusInEvent(QFocusEvent *e)
{
    TCustomMaskEdit::focusInEvent(e);
    if (m_focado)
        return;
    m_focado = true;
    if (OnEnter)
        OnEnter();
}

void TDateEdt::focusOutEvent(QFocusEvent *e)
{
    TCustomMaskEdit::focusOutEvent(e);
    if (!SaidaReal(e) || !m_focado)
        return;
    m_focado = false;
    if (CancelButton && QApplication::focusWidget() == CancelButton)
        return;
    if (IsMasked() && (Required || !IsBlank())) {
        try {
            ValidateEdit();
            // A blank required date fails here with the conversion message.
            setText(TextoParaData(displayText()).toString(FormatoData));
        } catch (const std::exception &erro) {
            m_focado = true;
            setFocus(Qt::OtherFocusReason);
            selectAll();
            MostraErro(erro);
            return;
        }
    }
    if (OnExit)
        OnExit();
}
