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

// The characters of a CNPJ: digits and, since the alphanumeric CNPJ, the
// letters A to Z in its first twelve positions (upper-cased here).
QString CaracteresCnpj(const QString &texto)
{
    QString d;
    for (QChar c : texto) {
        const QChar m = c.toUpper();
        if ((m >= u'0' && m <= u'9') || (m >= u'A' && m <= u'Z'))
            d += m;
    }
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
    // Letters or digits in the first twelve positions, upper case; the two
    // check digits stay numeric.
    return QStringLiteral(">aa.aaa.aaa/aaaa-99;") + salva + QStringLiteral("; ");
}

void TDBCnpjCpf::ApplyMask()
{
    AplicaMascaraInterna(Mascara());
    setMaxLength(m_maskType == mtCPF ? 14 : 18);
}

void TDBCnpjCpf::AplicaTipo()
{
    // The stored value when no typing is pending: the text on show went
    // through the other mask, which cuts a CNPJ to a CPF's eleven places.
    const TField *f = Field();
    const QString origem = f && !f->IsNull() && !DataLink()->IsModified() ? TextoEdicaoCampo(*f) : Text();
    const QString numero = m_maskType == mtCPF ? Digitos(origem) : CaracteresCnpj(origem);
    ApplyMask();
    DefineLargura(m_maskType == mtCPF ? 89 : 113);
    // A letter starts editing only where the mask takes it.
    AllowedChars = TConjuntoCaracteres::Faixa(u'-', u'9');
    if (m_maskType == mtCNPJ) {
        for (char16_t c = u'A'; c <= u'Z'; ++c) {
            AllowedChars.Codigos.set(c);
            AllowedChars.Codigos.set(c + (u'a' - u'A'));
        }
    }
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

bool TDBCnpjCpf::CnpjCorreto(const QString &Texto)
{
    // Each character counts as its code minus 48 ('0' is 0, 'A' is 17), in
    // the same modulus-11 weights as the numeric CNPJ.
    const QString D = Texto.toUpper();
    if (D.size() != 14 || CaracteresCnpj(D) != D || !D[12].isDigit() || !D[13].isDigit())
        return false;
    int s1 = 0, s2 = 0, w = 2;
    for (int i = 11; i >= 0; --i) {
        const int d = D[i].unicode() - u'0';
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
    const QString d = m_maskType == mtCPF ? Digitos(text()) : CaracteresCnpj(text());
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
