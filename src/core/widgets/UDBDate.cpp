#include "widgets/UDBDate.h"

#include "Formatos.h"

#include <QApplication>
#include <QKeyEvent>

TDBDate::TDBDate(QWidget *parent)
    : TCustomDBEdit(parent), DateFormat(QStringLiteral("dd'/'mm'/'yyyy")), m_botao(new TBotaoCalendario(this))
{
    AllowedChars = TConjuntoCaracteres::Faixa(u'0', u'9');
    AllowedChars.Codigos.set(' ');
    AplicaMascaraInterna(QStringLiteral("00/00/0099;1; "));
    DefineLargura(65, TBotaoCalendario::Largura(this));
    AplicaMascaraInterna(QString());
    connect(m_botao, &QToolButton::clicked, this, [this] { CliqueBotaoCalendario(this, [this] { ShowCalendar(); }); });
}

bool TDBDate::CampoAceito(const TField *f) const
{
    return f->Tipo() == TTipoCampo::Data || f->Tipo() == TTipoCampo::DataHora;
}

void TDBDate::SetDataField(const QString &Nome)
{
    TCustomDBEdit::SetDataField(Nome);
    if (const TField *f = Field(); f && !CampoAceito(f))
        TCustomDBEdit::SetDataField(QString());
}

void TDBDate::SetShowPicker(bool v)
{
    m_showPicker = v;
    m_botao->Mostra(v);
}

QString TDBDate::DatePart(const QString &Texto)
{
    QString r = Texto;
    const qsizetype doisPontos = Texto.indexOf(u':');
    const qsizetype branco = Texto.indexOf(u' ');
    if (doisPontos >= 0 && branco >= 0) {
        const qsizetype barra = Texto.indexOf(u'/');
        r = barra >= 0 && barra < doisPontos ? Texto.left(branco) : Texto.mid(branco + 1);
    }
    for (QChar c : r)
        if (!QStringLiteral(" -./:").contains(c))
            return r;
    return QString();
}

void TDBDate::ShowFieldValue()
{
    m_lembrado = QDateTime();
    TField *f = Field();
    if (f && !CampoAceito(f)) {
        TCustomDBEdit::SetDataField(QString());
        return;
    }
    if (!f) {
        TCustomDBEdit::ShowFieldValue();
        return;
    }
    m_lembrado = f->AsDateTime();
    AdotaAlinhamento(AlinhamentoCampo(*f));
    // Day, month and the first two year digits required.
    AplicaMascaraInterna(QStringLiteral("00/00/0099;1; "));
    setMaxLength(10);
    if (Focado() && CampoPodeModificar(*f)) {
        MostraTexto(DatePart(TextoEdicaoCampo(*f)));
    } else if (f->IsNull()) {
        MostraTexto(QString());
    } else if (!f->DisplayFormat.isEmpty()) {
        const QString t = DatePart(FormataDataHora(f->DisplayFormat, m_lembrado));
        MostraTexto(t.isEmpty() ? FormataDataHora(DateFormat, m_lembrado) : t);
    } else {
        MostraTexto(FormataDataHora(DateFormat, m_lembrado));
    }
}

QVariant TDBDate::ComData(const TField &f, const QDate &d) const
{
    if (f.Tipo() == TTipoCampo::Data)
        return d;
    // The time of day stays whole, seconds and milliseconds included.
    return QDateTime(d, m_lembrado.isValid() ? m_lembrado.time() : QTime(0, 0));
}

void TDBDate::WriteFieldValue()
{
    TField *f = Field();
    if (!f)
        return;
    const QString data = DatePart(displayText());
    if (data.isEmpty()) {
        f->Clear();
        return;
    }
    ValidateEdit();
    // The year window of typed dates applies in the conversion.
    const QDate d = TextoParaData(data);
    f->SetValue(ComData(*f, d));
}

void TDBDate::ShowCalendar()
{
    if (FormCalendar()->isVisible())
        return;
    setFocus(Qt::OtherFocusReason);
    AbreCalendario(this);
}

void TDBDate::DataEscolhida(const QDate &Data)
{
    const TField *f = Field();
    if (ReadOnly() || !f)
        return;
    const QString formato = f->DisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : f->DisplayFormat;
    try {
        // A picked date is typing: the dataset enters edit state as it does for a key.
        DataLink()->Edit();
        if (!isReadOnly())
            setText(FormataDataHora(formato, Data));
    } catch (const std::exception &erro) {
        setFocus(Qt::OtherFocusReason);
        MostraErro(erro);
    }
}

void TDBDate::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F10 && !ctrl) {
        ShowCalendar();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F2 && !ctrl) {
        e->accept();
        try {
            if (TField *f = Field())
                f->SetValue(ComData(*f, QDate::currentDate()));
        } catch (const std::exception &erro) {
            MostraErro(erro);
        }
        return;
    }
    TCustomDBEdit::keyPressEvent(e);
}

void TDBDate::focusOutEvent(QFocusEvent *e)
{
    if (SaidaReal(e) && Focado() && CancelButton && QApplication::focusWidget() == CancelButton) {
        TCustomMaskEdit::focusOutEvent(e);
        return;
    }
    TCustomDBEdit::focusOutEvent(e);
}
