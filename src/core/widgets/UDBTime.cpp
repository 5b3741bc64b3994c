#include "widgets/UDBTime.h"

#include "Formatos.h"

namespace {

bool EhHora(const TField *f) { return f->Tipo() == TTipoCampo::Hora || f->Tipo() == TTipoCampo::DataHora; }
bool EhData(const TField *f) { return f->Tipo() == TTipoCampo::Data || f->Tipo() == TTipoCampo::DataHora; }

QDateTime ValorHora(const TField &f)
{
    if (f.IsNull())
        return QDateTime();
    if (f.Tipo() == TTipoCampo::Hora)
        return QDateTime(DataZero(), f.Value().toTime());
    return f.AsDateTime();
}

} // namespace

TDBTime::TDBTime(QWidget *parent) : TCustomDBEdit(parent), m_linkData(new TFieldDataLink(this))
{
    m_linkData->SetReadOnly(true);
    AllowedChars = TConjuntoCaracteres::Faixa(u'0', u'9');
    AllowedChars.Codigos.set(' ');
    AplicaMascaraInterna(QStringLiteral("00:00;1; "));
    DefineLargura(41);
    AplicaMascaraInterna(QString());
}

void TDBTime::SetDataSource(TDataSet *DataSet)
{
    m_linkData->SetDataSource(DataSet);
    TCustomDBEdit::SetDataSource(DataSet);
}

void TDBTime::SetDataField(const QString &Nome)
{
    TCustomDBEdit::SetDataField(Nome);
    if (const TField *f = Field(); f && !EhHora(f))
        TCustomDBEdit::SetDataField(QString());
}

void TDBTime::SetDateOfHour(const QString &Nome)
{
    m_linkData->SetFieldName(Nome);
    if (const TField *f = m_linkData->Field(); f && !EhData(f))
        m_linkData->SetFieldName(QString());
}

void TDBTime::ShowFieldValue()
{
    m_lembrado = QDateTime();
    TField *f = Field();
    if (!f) {
        TCustomDBEdit::ShowFieldValue();
        return;
    }
    if (!EhHora(f)) {
        TCustomDBEdit::SetDataField(QString());
        return;
    }
    m_lembrado = ValorHora(*f);
    AdotaAlinhamento(AlinhamentoCampo(*f));
    AplicaMascaraInterna(QStringLiteral("00:00;1; "));
    setMaxLength(10);
    const QString formato = f->DisplayFormat.isEmpty() ? QStringLiteral("hh':'nn") : f->DisplayFormat;
    if (Focado() && CampoPodeModificar(*f))
        MostraTexto(FormataDataHora(formato, m_lembrado));
    else if (f->IsNull())
        MostraTexto(QString());
    else
        MostraTexto(FormataDataHora(formato, m_lembrado));
}

void TDBTime::WriteFieldValue()
{
    TField *f = Field();
    if (!f)
        return;
    ValidateEdit();
    // The date: the DateOfHour field's, else the one the value had (date
    // zero when there is none).
    QDate data = DataZero();
    if (const TField *fd = m_linkData->Field()) {
        if (!fd->IsNull())
            data = fd->AsDate();
    } else if (m_lembrado.isValid()) {
        data = m_lembrado.date();
    }
    const QTime hora = TextoParaHora(displayText());
    if (f->Tipo() == TTipoCampo::Hora)
        f->SetValue(hora);
    else
        f->SetValue(QDateTime(data, hora));
}
