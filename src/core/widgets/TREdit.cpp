#include "widgets/TREdit.h"

#include "Formatos.h"
#include "widgets/CustomDBEdit.h"
#include "UMensagens.h"
#include "data/Erros.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

namespace {

constexpr QChar SeparadorMilhar = u'.';
constexpr QChar SeparadorDecimal = u',';

// Sign, digits, an optional decimal part and exponent; at least one digit.
bool NumeroValido(const QString &t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digitos = 0;
    while (i < n && t[i].isDigit()) { ++i; ++digitos; }
    if (i < n && t[i] == SeparadorDecimal) {
        ++i;
        while (i < n && t[i].isDigit()) { ++i; ++digitos; }
    }
    if (digitos == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        int exp = 0;
        while (i < n && t[i].isDigit()) { ++i; ++exp; }
        if (exp == 0)
            return false;
    }
    return i == n;
}

} // namespace

TRealEdit::TRealEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(121, std::max(21, sizeHint().height()));
    setText(QStringLiteral("0,00"));
}

QString TRealEdit::SimboloMoeda()
{
    // The installation's formats are the Brazilian ones.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).currencySymbol();
}

void TRealEdit::SetFormatReal(TRealFormat f)
{
    m_formatReal = f;
    update();
}

void TRealEdit::SetFormatSize(const QString &t) { m_formatSize = t; }

QString TRealEdit::MascaraNumero() const
{
    const int casas = std::clamp(m_formatSize.section(u'.', 1, 1).toInt(), 0, 18);
    QString m = m_formatReal == fFixed ? QStringLiteral("0") : QStringLiteral("#,##0");
    if (casas > 0)
        m += u'.' + QString(casas, u'0');
    return m;
}

QString TRealEdit::Formata(const QString &numero, bool negativo) const
{
    // `numero` is the absolute value already formatted.
    QString t = numero;
    if (m_formatReal == fMoney)
        t = SimboloMoeda() + u' ' + t;
    bool zero = true;
    for (QChar c : numero)
        if (c.isDigit() && c != u'0')
            zero = false;
    if (negativo && !zero)
        t = u'-' + t;
    const int largura = m_formatSize.section(u'.', 0, 0).toInt();
    return t.rightJustified(largura, u' ');
}

void TRealEdit::SetValue(double Valor)
{
    setText(Formata(FormataNumero(MascaraNumero(), std::fabs(Valor)), Valor < 0));
}

void TRealEdit::SetValue(const Moeda &Valor)
{
    setText(Formata(FormataNumero(MascaraNumero(), Valor.Abs()), Valor < Moeda(0)));
}

QString TRealEdit::LimpaTexto(const QString &Texto)
{
    QString t = Texto;
    t.remove(u' ');
    t.remove(SeparadorMilhar);
    const qsizetype p = t.indexOf(SimboloMoeda());
    if (p >= 0)
        t.remove(p, SimboloMoeda().size());
    return t;
}

QString TRealEdit::TextoNumerico() const
{
    QString t = text();
    if (t == u"-" || t.trimmed().isEmpty())
        t = QStringLiteral("0.00");
    const QString limpo = LimpaTexto(t);
    if (!NumeroValido(limpo))
        throw EErro(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(limpo));
    return QString(limpo).replace(SeparadorDecimal, u'.');
}

double TRealEdit::GetValue() const { return TextoNumerico().toDouble(); }

Moeda TRealEdit::GetMoeda() const
{
    const QString t = TextoNumerico();
    if (const auto m = Moeda::DeTexto(t))
        return *m;
    return Moeda::DeDouble(t.toDouble());  // written with an exponent
}

bool TRealEdit::event(QEvent *e)
{
    if (TeclaDeEdicao(e))
        return true;
    return QLineEdit::event(e);
}

void TRealEdit::keyPressEvent(QKeyEvent *e)
{
    if (AvancaComEnter(this, e))
        return;
    if (e->key() == Qt::Key_Escape) {
        e->accept();  // typed nothing, cancels nothing
        return;
    }
    const QString texto = e->text();
    // Selecting and copying type nothing: they keep their usual keys.
    if (e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (texto.isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        // Navigation, deleting and the keys that type nothing.
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar c = texto.size() == 1 ? texto[0] : QChar();
    if (e->modifiers() & Qt::ControlModifier)
        c = QChar();  // Ctrl+C, Ctrl+V and the like type nothing here
    if (c == SeparadorMilhar)
        c = SeparadorDecimal;
    bool aceito = c.isDigit() && c.unicode() < 128;
    if (c == SeparadorDecimal)
        aceito = !text().contains(SeparadorDecimal);
    else if (c == u'-')
        aceito = text().isEmpty() || selectedText() == text();
    e->accept();
    if (aceito && !isReadOnly())
        insert(QString(c));
}

void TRealEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (m_focado)
        return;  // back from a pop-up or another window
    m_focado = true;
    selectAll();
    // A click puts the caret where it lands once released: the value shown
    // is then selected all the same, so typing replaces it.
    m_entrouComClique = e->reason() == Qt::MouseFocusReason;
    if (OnEnter)
        OnEnter();
}

void TRealEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (m_entrouComClique && !hasSelectedText())
        selectAll();
    m_entrouComClique = false;
}

void TRealEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason || !m_focado)
        return;
    m_focado = false;
    if (OnExit)
        OnExit();
    try {
        SetValue(GetValue());
    } catch (const EErro &erro) {
        // The text stays as it is and the focus moves on.
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    if (CanPassEmpty)
        return;
    const QWidget *destino = QApplication::focusWidget();
    if (destino && destino->objectName().left(6) == u"bbCanc")
        return;
    const QString t = text().trimmed();
    if (t.isEmpty() || t == u"0,00" || t == u"0") {
        m_focado = true;
        setFocus(Qt::OtherFocusReason);
        selectAll();
        MostraMensagem(QStringLiteral("Campo vazio ou zerado não permitido !"), TTipoMensagem::Informacao);
    }
}
