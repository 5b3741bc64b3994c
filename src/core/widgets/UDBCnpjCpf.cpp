#include "widgets/UDBCnpjCpf.h"

#include "data/Erros.h"

namespace {

QString Digitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

bool ConfereFinal(const QString &d, int c1, int c2)
{
    return d.right(2) == QString::number(c1) + QString::number(c2);
}

} // namespace

TDBCnpjCpf::TDBCnpjCpf(QWidget *parent) : TCustomDBEdit(parent)
{
    AllowedChars = TConjuntoCaracteres::Faixa(u'-', u'9');
    // Built as a CNPJ and switched, so the CPF mask and width apply.
    SetMaskType(mtCPF);
}

QString TDBCnpjCpf::Mascara() const
{
    const QString salva = m_saveLiterals ? QStringLiteral("1") : QStringLiteral("0");
    if (m_maskType == mtCPF)
        return QStringLiteral("999.999.999-99;") + salva + QStringLiteral("; ");
    return QStringLiteral("99.999.999/9999-99;") + salva + QStringLiteral("; ");
}

void TDBCnpjCpf::ApplyMask()
{
    AplicaMascaraInterna(Mascara());
    setMaxLength(m_maskType == mtCPF ? 14 : 18);
}

void TDBCnpjCpf::AplicaTipo()
{
    const QString numero = Digitos(Text());
    ApplyMask();
    DefineLargura(m_maskType == mtCPF ? 89 : 113);
    const TField *f = Field();
    if (!f || f->IsNull())
        MostraTexto(QString());
    else
        MostraTexto(FormataTextoMascara(Mascara(), numero));
}

void TDBCnpjCpf::SetMaskType(TMaskType Tipo)
{
    if (Tipo == m_maskType)
        return;
    m_maskType = Tipo;
    AplicaTipo();
}

void TDBCnpjCpf::SetSaveLiterals(bool v)
{
    if (v == m_saveLiterals)
        return;
    m_saveLiterals = v;
    ApplyMask();
}

QString TDBCnpjCpf::DisplayText()
{
    const TField *f = Field();
    if (!f || f->IsNull())
        return QString();
    return FormataTextoMascara(Mascara(), TextoEdicaoCampo(*f));
}

bool TDBCnpjCpf::CpfCorreto(const QString &D)
{
    if (D.size() != 11)
        return false;
    int a = 0, b = 0;
    for (int i = 0; i < 9; ++i) {
        const int d = D[i].digitValue();
        a += d * (i + 1);
        b += d * (9 - i);
    }
    int c1 = a % 11;
    if (c1 == 10) {
        c1 = 0;
        b += 9;
    }
    int c2 = b % 11;
    if (c2 == 10)
        c2 = 0;
    return ConfereFinal(D, c1, c2);
}

bool TDBCnpjCpf::CnpjCorreto(const QString &D)
{
    if (D.size() != 14)
        return false;
    int s1 = 0, s2 = 0, w = 2;
    for (int i = 11; i >= 0; --i) {
        const int d = D[i].digitValue();
        s1 += d * w;
        if (++w > 9)
            w = 2;
        s2 += d * w;
    }
    int c1 = (s1 * 10) % 11;
    if (c1 == 10)
        c1 = 0;
    s2 += c1 * 2;
    int c2 = (s2 * 10) % 11;
    if (c2 == 10)
        c2 = 0;
    return ConfereFinal(D, c1, c2);
}

void TDBCnpjCpf::ValidateBeforeWrite()
{
    const QString d = Digitos(text());
    if (d.isEmpty())
        return;
    if (m_maskType == mtCPF && d.size() < 11)
        throw EErro(QStringLiteral("Digite o CPF completo."));
    if (m_maskType == mtCNPJ && d.size() < 14)
        throw EErro(QStringLiteral("Digite o CNPJ completo."));
    if (!Validar)
        return;
    if (m_maskType == mtCPF && !CpfCorreto(d))
        throw EErro(InvalidCPFMsg.isEmpty() ? QStringLiteral("Valor digitado com erro.") : InvalidCPFMsg);
    if (m_maskType == mtCNPJ && !CnpjCorreto(d))
        throw EErro(InvalidCNPJMsg.isEmpty() ? QStringLiteral("Valor digitado com erro.") : InvalidCNPJMsg);
}
