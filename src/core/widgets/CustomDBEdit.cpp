/*
 * Binds line edits to dataset fields: turns field values into text and back, applies edit masks
 * and follows the dataset's state. TFieldDataLink listens to the dataset's signals and calls the
 * three callbacks TCustomDBEdit gives it, to show the field, switch read-only and write the field.
 * An editing key first asks the dataset for edit state, the changed text marks the link as
 * modified, and leaving the control or posting the dataset runs UpdateRecord, which writes the
 * text. A refused value travels as an exception, and the control's event handlers turn it into a
 * message.
 */
#include "widgets/CustomDBEdit.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "data/Erros.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

const QString MsgMascara =
    QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações.");

// Empty text is refused as well, which is how "12//2024" and "8:" fail in the date and time
// conversions.
bool SoDigitos(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// The list is created at the first call, so it is ready whatever the order of static
// initialisation. It does not own the links: each adds itself when constructed and leaves when
// destroyed.
QList<TFieldDataLink *> &TodosLinks()
{
    static QList<TFieldDataLink *> links;
    return links;
}

// A character of the mask notation that takes one typed character.
bool EntradaDeMascara(QChar c)
{
    return QStringLiteral("LlAaCc09#").contains(c);
}

bool EhNumero(TTipoCampo t)
{
    return CampoInteiro(t) || t == TTipoCampo::Numerico || t == TTipoCampo::Real;
}

} // namespace

// ---------------------------------------------------------------- conversions

QDate TextoParaData(const QString &Texto)
{
    // The lambda always throws; its declared return type just lets the callers write "return
    // erro()" where a date is expected.
    auto erro = [&]() -> QDate { throw EErro(QStringLiteral("'%1' não é uma data válida").arg(Texto)); };
    const QStringList partes = Texto.split(u'/');
    if (partes.size() < 2 || partes.size() > 3)
        return erro();
    // The current year stands in when only day and month are typed, and the digit count of 4 keeps
    // JanelaAno from shifting it.
    int n[3] = {0, 0, QDate::currentDate().year()};
    int digitosAno = 4;
    for (int i = 0; i < partes.size(); ++i) {
        const QString p = partes[i].trimmed();
        if (!SoDigitos(p) || p.size() > 4)
            return erro();
        n[i] = p.toInt();
        if (i == 2)
            digitosAno = int(p.size());
    }
    // A year of one or two digits starts in the 2000s and may then be shifted: "24" stays 2024,
    // while "75" becomes 2075 and then 1975.
    n[2] = JanelaAno(digitosAno <= 2 ? n[2] + 2000 : n[2], digitosAno);
    // Day and month ranges are left to QDate, so 31/02 gets through the digit checks and is
    // refused here.
    const QDate d(n[2], n[1], n[0]);
    if (!d.isValid())
        return erro();
    return d;
}

// A year typed with four digits is kept as it is. Others move by at most one century towards 1950
// to 2050, both ends included: 2050 stays, 2051 becomes 1951 and 1949 becomes 2049.
int JanelaAno(int Ano, int DigitosAno)
{
    if (DigitosAno == 4)
        return Ano;
    if (Ano < 1950)
        return Ano + 100;
    if (Ano > 2050)
        return Ano - 100;
    return Ano;
}

// Takes hours and minutes, with optional seconds, so "8:30" gives 08:30:00. A fraction is accepted
// in the seconds part alone.
QTime TextoParaHora(const QString &Texto)
{
    auto erro = [&]() -> QTime { throw EErro(QStringLiteral("'%1' não é um horário válido").arg(Texto)); };
    const QStringList partes = Texto.split(u':');
    if (partes.size() < 2 || partes.size() > 3)
        return erro();
    int n[3] = {0, 0, 0};
    int ms = 0;
    for (int i = 0; i < partes.size(); ++i) {
        QString p = partes[i].trimmed();
        if (i == 2 && p.contains(u'.')) {
            const QString fracao = p.section(u'.', 1);
            if (!SoDigitos(fracao) || fracao.size() > 3)
                return erro();
            // Zeros are added on the right because the digits are a decimal fraction: ".5" becomes
            // "500", half a second, and ".05" becomes "050", 50 ms.
            ms = fracao.leftJustified(3, u'0').toInt();
            p = p.section(u'.', 0, 0);
        }
        if (!SoDigitos(p) || p.size() > 2)
            return erro();
        n[i] = p.toInt();
    }
    const QTime t(n[0], n[1], n[2], ms);
    if (!t.isValid())
        return erro();
    return t;
}

// Splits at the first blank into date and time. A lone time goes on the day DataZero returns and a
// lone date gets the start of its day. Further blanks between the parts do no harm, as each number
// is trimmed later.
QDateTime TextoParaDataHora(const QString &Texto)
{
    const QString t = Texto.trimmed();
    const qsizetype branco = t.indexOf(u' ');
    if (branco < 0) {
        if (t.contains(u':') && !t.contains(u'/'))
            return QDateTime(DataZero(), TextoParaHora(t));
        return TextoParaData(t).startOfDay();
    }
    return QDateTime(TextoParaData(t.left(branco)), TextoParaHora(t.mid(branco + 1)));
}

// ---------------------------------------------------------------- field helpers

QString TextoEdicaoCampo(const TField &Campo)
{
    // A null field gives empty text, which AtribuiTextoEdicao turns back into null for the
    // non-text types.
    if (Campo.IsNull())
        return QString();
    // The text made here has to be readable by AtribuiTextoEdicao: decimal comma, no thousands
    // separators, day before month. A change of format on one side needs the same change on the
    // other.
    switch (Campo.Tipo()) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::InteiroCurto:
        return QString::number(Campo.AsLargeInt());
    case TTipoCampo::Numerico:
        return Campo.AsMoeda().ParaTexto().replace(u'.', u',');
    case TTipoCampo::Real:
        return QString::number(Campo.AsFloat(), 'g', 15).replace(u'.', u',');
    case TTipoCampo::Data:
        return Campo.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TTipoCampo::DataHora: {
        const QDateTime dt = Campo.AsDateTime();
        // Midnight is left out, so a date and time at 00:00:00 is edited as a plain date.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case TTipoCampo::Hora:
        return Campo.Value().toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::Logico:
        return Campo.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return Campo.AsString();
    }
}

// The reverse of TextoEdicaoCampo. Text fields take the characters as given, outer blanks
// included; for the other types the text is trimmed, and blank text clears the field. Text that
// does not convert throws EErro quoting what was typed, before the field is touched.
void AtribuiTextoEdicao(TField &Campo, const QString &Texto)
{
    const TTipoCampo tipo = Campo.Tipo();
    if (tipo == TTipoCampo::Texto || tipo == TTipoCampo::Desconhecido || tipo == TTipoCampo::Binario) {
        Campo.SetValue(Texto);
        return;
    }
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        Campo.Clear();
        return;
    }
    switch (tipo) {
    case TTipoCampo::InteiroCurto:
    case TTipoCampo::Inteiro: {
        bool ok = false;
        const qlonglong n = (t.startsWith(u'+') ? t.mid(1) : t).toLongLong(&ok);
        if (!ok)
            throw EErro(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto));
        Campo.SetValue(n);
        return;
    }
    case TTipoCampo::Numerico: {
        // A dot is refused before any parsing, because the decimal sign here is the comma and
        // "1.234" could be meant as a thousand.
        const auto m = t.contains(u'.') ? std::nullopt : Moeda::DeTexto(t);
        if (!m)
            throw EErro(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Texto));
        Campo.SetValue(QVariant::fromValue(*m));
        return;
    }
    case TTipoCampo::Real: {
        // The flag first says whether there is no dot, then takes the result of the conversion:
        // "1,5" is read as 1.5, while "1.5" fails without being converted.
        bool ok = !t.contains(u'.');
        const double v = ok ? QString(t).replace(u',', u'.').toDouble(&ok) : 0.0;
        if (!ok)
            throw EErro(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Texto));
        Campo.SetValue(v);
        return;
    }
    case TTipoCampo::Data:
        Campo.SetValue(TextoParaData(t));
        return;
    case TTipoCampo::DataHora:
        Campo.SetValue(TextoParaDataHora(t));
        return;
    case TTipoCampo::Hora:
        Campo.SetValue(TextoParaHora(t));
        return;
    case TTipoCampo::Logico: {
        // Compared in lower case, so the "True" and "False" produced by TextoEdicaoCampo read
        // back.
        const QString l = t.toLower();
        if (l == u"true" || l == u"1" || l == u"sim" || l == u"s")
            Campo.SetValue(true);
        else if (l == u"false" || l == u"0" || l == u"não" || l == u"nao" || l == u"n")
            Campo.SetValue(false);
        else
            throw EErro(QStringLiteral("'%1' não é um valor lógico válido").arg(Texto));
        return;
    }
    default:
        Campo.SetValue(Texto);
    }
}

// Judges one character without its place in the text, as a filter while typing: "1-2" passes here
// and is refused when AtribuiTextoEdicao converts it. Dates, times and text take any character.
bool CaractereValidoCampo(const TField &Campo, QChar Caractere)
{
    switch (Campo.Tipo()) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::InteiroCurto:
        return QStringLiteral("+-0123456789").contains(Caractere);
    case TTipoCampo::Numerico:
        return QStringLiteral(",+-0123456789").contains(Caractere);
    case TTipoCampo::Real:
        return QStringLiteral(",+-0123456789Ee").contains(Caractere);
    default:
        return true;
    }
}

Qt::Alignment AlinhamentoCampo(const TField &Campo)
{
    return EhNumero(Campo.Tipo()) ? Qt::AlignRight : Qt::AlignLeft;
}

bool CampoPodeModificar(const TField &Campo)
{
    if (Campo.ReadOnly || Campo.Calculado() || !Campo.DataSet().Active())
        return false;
    // A plain query writes only when it names the table its rows come from.
    const TDataSet *ds = &Campo.DataSet();
    // The second cast exempts a TTabela from the UpdateTable test even where it also counts as a
    // TQuery.
    if (auto *q = dynamic_cast<const TQuery *>(ds); q && !dynamic_cast<const TTabela *>(ds))
        return !q->UpdateTable.isEmpty();
    return true;
}

// Codes up to 255 are marked one by one, both ends included. Those above share the single flag
// acima, so no part of that range can be picked out.
TConjuntoCaracteres TConjuntoCaracteres::Faixa(char16_t de, char16_t ate, bool acima)
{
    TConjuntoCaracteres c;
    for (int i = de; i <= ate && i < 256; ++i)
        c.Codigos.set(size_t(i));
    c.AcimaDe255 = acima;
    return c;
}

// ---------------------------------------------------------------- TCustomMaskEdit

TCustomMaskEdit::TCustomMaskEdit(QWidget *parent) : QLineEdit(parent) {}

// Reads a mask such as "00/00;0;_": the pattern, whether literals are saved, and the blank
// character. That one gives the Qt mask "99/99;_", five positions and salvaLiterais false. Case
// markers add no position, so entry i of posicoes matches character i of displayText; Text,
// FimPreenchido and ValidateEdit depend on that. A largura of zero means no limit.
void TCustomMaskEdit::Analisa(const QString &mascara, QVector<Posicao> &posicoes, QString &mascaraQt,
                              bool &salvaLiterais, QChar &branco, int largura)
{
    posicoes.clear();
    mascaraQt.clear();
    salvaLiterais = true;
    branco = u'_';
    if (mascara.isEmpty())
        return;

    // The mask itself ends at the first ';' that is not escaped.
    qsizetype fim = mascara.size();
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        if (mascara[i] == u'\\') {
            ++i;
            continue;
        }
        if (mascara[i] == u';') {
            fim = i;
            break;
        }
    }
    // When there is no unescaped ';' this is empty and the defaults stand: literals saved, '_' as
    // the blank.
    const QString resto = mascara.mid(fim + 1);
    if (fim < mascara.size()) {
        if (!resto.isEmpty() && resto[0] == u'0')
            salvaLiterais = false;
        if (resto.size() >= 3 && resto[1] == u';')
            branco = resto[2];
    }

    // These characters have a meaning of their own in a Qt input mask, so a literal among them
    // needs a backslash there.
    static const QString metaQt = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    auto literal = [&](QChar c) {
        posicoes.append({true, false, c});
        if (metaQt.contains(c))
            mascaraQt += u'\\';
        mascaraQt += c;
    };
    auto entrada = [&](bool obrigatoria, QChar qt) {
        posicoes.append({false, obrigatoria, QChar()});
        mascaraQt += qt;
    };
    int guardados = 0;
    for (qsizetype i = 0; i < fim; ++i) {
        const QChar c = mascara[i];
        // Counts what Text would return, so the mask is cut at the column's width. For
        // "00/00/0000" and a width of 6, saved literals count and the mask ends as "00/00/";
        // unsaved ones do not, and it ends as "00/00/00".
        const bool guardado = EntradaDeMascara(c) || (salvaLiterais && c != u'<' && c != u'>' && c != u'!');
        if (largura > 0 && guardado && ++guardados > largura)
            break;
        switch (c.unicode()) {
        case u'\\':
            if (i + 1 < fim)
                literal(mascara[++i]);
            break;
        case u'!':
            break;
        case u'<':
            // "<>" ends case conversion, which Qt writes as '!'. A '!' in the source mask is
            // dropped above, or Qt would take it for that.
            if (i + 1 < fim && mascara[i + 1] == u'>') {
                mascaraQt += u'!';
                ++i;
            } else {
                mascaraQt += u'<';
            }
            break;
        case u'>': mascaraQt += u'>'; break;
        case u'L': entrada(true, u'A'); break;
        case u'l': entrada(false, u'a'); break;
        case u'A': entrada(true, u'N'); break;
        case u'a': entrada(false, u'n'); break;
        case u'C': entrada(true, u'X'); break;
        case u'c': entrada(false, u'x'); break;
        // The digits swap meaning: here '0' is mandatory and '9' optional, while in Qt '9' is the
        // mandatory one and '0' the optional one.
        case u'0': entrada(true, u'9'); break;
        case u'9': entrada(false, u'0'); break;
        case u'#': entrada(false, u'#'); break;
        case u'_': literal(u' '); break;
        default: literal(c); break;
        }
    }
    if (!posicoes.isEmpty())
        mascaraQt += u';' + QString(branco);
}

void TCustomMaskEdit::SetEditMask(const QString &Mascara) { DefineMascara(Mascara, 0); }

// ShowFieldValue comes through here at each refresh, so the same mask and width return at once and
// the input mask is not rebuilt.
void TCustomMaskEdit::DefineMascara(const QString &Mascara, int Largura)
{
    if (Mascara == m_mascara && Largura == m_largura)
        return;
    QString mascaraQt;
    Analisa(Mascara, m_posicoes, mascaraQt, m_salvaLiterais, m_branco, Largura);
    m_mascara = Mascara;
    m_largura = Largura;
    setInputMask(mascaraQt);
}

// Works from displayText, since text() leaves the blanks out and positions would shift. With '_'
// as the blank, "12/__" gives "12/" plus two spaces when literals are saved, or "12" plus two
// spaces when they are not. If nothing is typed the result is empty, never bare literals.
QString TCustomMaskEdit::Text() const
{
    if (!IsMasked())
        return text();
    const QString d = displayText();
    QString r;
    bool algum = false;
    for (int i = 0; i < m_posicoes.size(); ++i) {
        const Posicao &p = m_posicoes[i];
        const QChar c = i < d.size() ? d[i] : m_branco;
        if (p.literal) {
            if (m_salvaLiterais)
                r += p.caractere;
        } else if (c == m_branco) {
            r += u' ';
        } else {
            r += c;
            algum = true;
        }
    }
    return algum ? r : QString();
}

// Gives the caret position just after the last typed character, passing over gaps and literals: 2
// for "12/__", 4 for "1_/3_" and 0 for an empty mask.
int TCustomMaskEdit::FimPreenchido() const
{
    const QString d = displayText();
    int fim = 0;
    for (int i = 0; i < m_posicoes.size() && i < d.size(); ++i)
        if (!m_posicoes[i].literal && d[i] != m_branco)
            fim = i + 1;
    return fim;
}

// Throws at the first mandatory position left blank, after moving the caret there. A box with
// nothing typed is refused too if its mask has a mandatory position.
void TCustomMaskEdit::ValidateEdit()
{
    if (!IsMasked())
        return;
    const QString d = displayText();
    for (int i = 0; i < m_posicoes.size(); ++i) {
        const Posicao &p = m_posicoes[i];
        if (!p.literal && p.obrigatoria && (i >= d.size() || d[i] == m_branco)) {
            setCursorPosition(i);
            throw EErro(MsgMascara);
        }
    }
}

// Pixels is a minimum. A masked control is widened until the whole mask fits, measured with '0' in
// each typed position plus the frame the style draws.
void TCustomMaskEdit::DefineLargura(int Pixels, int Extra)
{
    int necessaria = 0;
    if (IsMasked()) {
        QString amostra;
        for (const Posicao &p : m_posicoes)
            amostra += p.literal ? p.caractere : QChar(u'0');
        QStyleOptionFrame opcao;
        initStyleOption(&opcao);
        const QFontMetrics fm = fontMetrics();
        const QSize conteudo(fm.horizontalAdvance(amostra) + 6, fm.height());
        necessaria = style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, this).width() + Extra;
    }
    setFixedWidth(std::max(Pixels, necessaria));
}

bool TCustomMaskEdit::SaidaReal(const QFocusEvent *e)
{
    // A pop-up (menu, calendar) or another window takes the keyboard for a
    // while; the focus stays in the control as far as the window goes.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// Lays text over a mask without a widget. A literal already in the text is consumed, so with
// "000-0" both "1234" and "123-4" give "123-4". Short text is filled with blanks, and text beyond
// the last position is dropped.
QString FormataTextoMascara(const QString &Mascara, const QString &Texto)
{
    QVector<TCustomMaskEdit::Posicao> posicoes;
    QString qt;
    bool salva = true;
    QChar branco;
    TCustomMaskEdit::Analisa(Mascara, posicoes, qt, salva, branco);
    if (posicoes.isEmpty())
        return Texto;
    QString r;
    qsizetype j = 0;
    for (const auto &p : posicoes) {
        if (p.literal) {
            r += p.caractere;
            if (j < Texto.size() && Texto[j] == p.caractere)
                ++j;
        } else {
            r += j < Texto.size() ? Texto[j] : QChar(u' ');
            ++j;
        }
    }
    return r;
}

// ---------------------------------------------------------------- TFieldDataLink

TFieldDataLink::TFieldDataLink(QObject *dono) : QObject(dono)
{
    TodosLinks().append(this);
    // Any post, from a button that never took the focus included, first takes
    // what is typed in the bound controls.
    if (!TDataSet::AtualizaControles)
        TDataSet::AtualizaControles = &TFieldDataLink::AtualizaRegistro;
}

// AtualizaRegistro goes through this list, so a link has to leave it before it is gone.
TFieldDataLink::~TFieldDataLink() { TodosLinks().removeOne(this); }

// The old connections go first, so the former dataset can no longer refresh the control. State is
// brought up to date before data, both here and in the signal handlers. A null dataset is accepted
// and leaves the control empty.
void TFieldDataLink::SetDataSource(TDataSet *DataSet)
{
    if (m_dataSet == DataSet)
        return;
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    m_conexoes.clear();
    m_dataSet = DataSet;
    if (DataSet) {
        m_conexoes << connect(DataSet, &TDataSet::EstadoMudou, this, [this] { AtualizaEstado(); });
        m_conexoes << connect(DataSet, &TDataSet::RegistroMudou, this, [this] { RecordChanged(nullptr); });
        m_conexoes << connect(DataSet, &TDataSet::CampoMudou, this, [this](TField *campo) {
            if (campo && campo == Field())
                RecordChanged(campo);
        });
        m_conexoes << connect(DataSet, &TDataSet::DadosMudaram, this, [this] {
            AtualizaEstado();
            RecordChanged(nullptr);
        });
        // The dataset went away with its window: the control forgets it.
        m_conexoes << connect(DataSet, &QObject::destroyed, this, [this] {
            m_conexoes.clear();
            // Forgotten before the two calls below: destroyed is sent from the QObject destructor,
            // when the TDataSet part no longer exists and must not be asked for its state or
            // fields.
            m_dataSet = nullptr;
            AtualizaEstado();
            RecordChanged(nullptr);
        });
    }
    AtualizaEstado();
    RecordChanged(nullptr);
}

void TFieldDataLink::SetFieldName(const QString &Nome)
{
    if (m_nomeCampo == Nome)
        return;
    m_nomeCampo = Nome;
    RecordChanged(nullptr);
}

// Looked up by name at each call and not kept, so no pointer to a field outlives the dataset's
// field list. Callers have to handle null, which is normal while the dataset is closed or no name
// is set.
TField *TFieldDataLink::Field() const
{
    if (!Active() || m_nomeCampo.isEmpty())
        return nullptr;
    return m_dataSet->FindField(m_nomeCampo);
}

void TFieldDataLink::SetReadOnly(bool v)
{
    if (m_readOnly == v)
        return;
    m_readOnly = v;
    AtualizaEstado();
}

bool TFieldDataLink::CanModify() const
{
    const TField *f = Field();
    return !m_readOnly && f && CampoPodeModificar(*f);
}

// Starts an edit just from browse state; in edit or insert there is nothing to start. The answer
// is the flag AtualizaEstado maintains from the dataset's signals, so it tells whether this
// control may now be typed in.
bool TFieldDataLink::Edit()
{
    if (CanModify() && m_dataSet->State() == TEstadoDataSet::dsBrowse)
        m_dataSet->Edit();
    return m_editando;
}

// Does nothing unless the text was changed, so leaving a control that was merely visited does not
// write its field. If the write throws, the modified mark stays and the next attempt validates the
// same text again.
void TFieldDataLink::UpdateRecord()
{
    if (!m_modificado)
        return;
    // The link's own write must not show the field again half-way.
    m_atualizando = true;
    try {
        if (Field() && OnUpdateData)
            OnUpdateData();
    } catch (...) {
        // Lowered on failure too, or RecordChanged would ignore later changes of the record.
        m_atualizando = false;
        throw;
    }
    m_atualizando = false;
    m_modificado = false;
}

void TFieldDataLink::AtualizaRegistro(TDataSet &DataSet)
{
    // The loop runs over a copy, because a write can trigger code that creates controls and so
    // changes the shared list. A refused value throws out of the loop to whoever is posting, and
    // the links after it are not written.
    const QList<TFieldDataLink *> links = TodosLinks();
    for (TFieldDataLink *l : links)
        if (l->m_dataSet == &DataSet)
            l->UpdateRecord();
}

void TFieldDataLink::AtualizaEstado()
{
    // Active is tested first, as there may be no dataset. Insert counts as editing just like edit,
    // and the callback below runs when the answer changes, not at each state signal.
    const bool editando = Active() && !m_readOnly
                          && (m_dataSet->State() == TEstadoDataSet::dsEdit || m_dataSet->State() == TEstadoDataSet::dsInsert);
    if (editando == m_editando)
        return;
    m_editando = editando;
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::RecordChanged(TField *)
{
    if (m_atualizando)
        return;
    if (OnDataChange)
        OnDataChange();
    // Cleared after the callback, so a mark set while the new value is being shown does not pass
    // for something typed.
    m_modificado = false;
}

// ---------------------------------------------------------------- TCustomDBEdit

TCustomDBEdit::TCustomDBEdit(QWidget *parent) : TCustomMaskEdit(parent), m_dataLink(new TFieldDataLink(this))
{
    // The link knows nothing of the widget beyond these callbacks. It is created as a child of the
    // control, so Qt deletes it along with the control.
    m_dataLink->OnDataChange = [this] { ShowFieldValue(); };
    m_dataLink->OnEditingChange = [this] { FollowEditingState(); };
    m_dataLink->OnUpdateData = [this] { WriteFieldValue(); };
    AllowedChars = TConjuntoCaracteres::Faixa(32, 255, true);
    setReadOnly(true);
    resize(65, sizeHint().height());
    // textChanged fires for typing and for setText alike; m_mostrando tells them apart, so showing
    // a value does not mark it as modified.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_mostrando)
            m_dataLink->Modified();
    });
}

void TCustomDBEdit::SetDataSource(TDataSet *DataSet) { m_dataLink->SetDataSource(DataSet); }

void TCustomDBEdit::SetDataField(const QString &Nome) { m_dataLink->SetFieldName(Nome); }

QString TCustomDBEdit::EditingText()
{
    const TField *f = Field();
    return f ? TextoEdicaoCampo(*f) : QString();
}

QString TCustomDBEdit::DisplayText()
{
    // Numbers with the field's display format ("#,##0.00" -> "1.234,50"),
    // the same text the grids show; edited plain.
    const TField *f = Field();
    // The display format applies to unmasked numbers that have a value; everything else looks the
    // same shown and edited.
    if (!f || f->IsNull() || f->DisplayFormat.isEmpty() || !EhNumero(f->Tipo()) || IsMasked())
        return EditingText();
    // The decimal type is formatted from its Moeda value and does not pass through a double.
    if (f->Tipo() == TTipoCampo::Numerico)
        return FormataNumero(f->DisplayFormat, f->AsMoeda());
    return FormataNumero(f->DisplayFormat, f->AsFloat());
}

void TCustomDBEdit::SetEditMask(const QString &Mascara)
{
    // Kept apart from the mask in force, because ApplyMask builds that one again from this for
    // each field width.
    m_mascaraJanela = Mascara;
    AplicaMascaraInterna(Mascara);
    // The value on show goes through the new mask.
    m_dataLink->Reset();
}

QString TCustomDBEdit::TextoGravado() const
{
    QString t = Text();
    // The empty positions after a value typed into the window's mask are no
    // part of it (a free-text mask would store its whole width otherwise).
    if (!m_mascaraJanela.isEmpty())
        while (t.endsWith(u' '))
            t.chop(1);
    return t;
}

void TCustomDBEdit::ApplyMask()
{
    // Typing stops at the column's width, so a save never fails on length.
    const TField *f = Field();
    AplicaMascaraInterna(m_mascaraJanela, f ? f->Size() : 0);
    // A size of zero means no known width, and 32767 is QLineEdit's own default. Under an input
    // mask Qt takes the length from the mask, which is why the width is also passed in the line
    // above.
    setMaxLength(f && f->Size() > 0 ? f->Size() : 32767);
}

void TCustomDBEdit::MostraTexto(const QString &Texto)
{
    // Leaves caret and selection alone when nothing changes. A masked control is written each
    // time, since text() lacks the blanks and is no fair comparison.
    if (!IsMasked() && text() == Texto)
        return;
    m_mostrando = true;
    setText(Texto);
    m_mostrando = false;
    // A masked text puts the cursor past its last position, where nothing
    // can be typed.
    if (IsMasked())
        setCursorPosition(FimPreenchido());
}

void TCustomDBEdit::AplicaMascaraInterna(const QString &Mascara, int Largura)
{
    // Changing the input mask can change the text, which must not count as typing. The flag is
    // simply lowered afterwards and does not nest, so this cannot be called while another piece of
    // code relies on it being raised.
    m_mostrando = true;
    DefineMascara(Mascara, Largura);
    m_mostrando = false;
}

void TCustomDBEdit::AdotaAlinhamento(Qt::Alignment a)
{
    if (a == m_alinhamento)
        return;
    // The old text goes first, so it is not seen jumping to the other side; ShowFieldValue puts in
    // the new one right after.
    MostraTexto(QString());
    m_alinhamento = a;
    setAlignment(a | Qt::AlignVCenter);
}

// The order matters: alignment, then mask and length, then text, so that the value passes through
// the mask of its own field. With no field the control returns to an empty, left-aligned box with
// the window's mask at full width.
void TCustomDBEdit::ShowFieldValue()
{
    TField *f = Field();
    if (!f) {
        m_alinhamento = Qt::AlignLeft;
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        AplicaMascaraInterna(m_mascaraJanela);
        setMaxLength(32767);
        MostraTexto(QString());
        return;
    }
    AdotaAlinhamento(AlinhamentoCampo(*f));
    ApplyMask();
    // The plain text is for a focused control whose field can be changed: a real 1234.5 with the
    // format "#,##0.00" reads "1234,5" there and "1.234,50" otherwise.
    if (m_focado && CampoPodeModificar(*f))
        MostraTexto(EditingText());
    else
        MostraTexto(f->IsNull() ? QString() : DisplayText());
}

void TCustomDBEdit::FollowEditingState() { setReadOnly(!m_dataLink->Editing()); }

// Called by UpdateRecord. The mask is checked first, then the hook may replace the text, then
// ValidateBeforeWrite runs, and the conversion comes last. An exception from any step leaves the
// typed text on screen.
void TCustomDBEdit::WriteFieldValue()
{
    ValidateEdit();
    if (OnBeforeUpdateData) {
        QString t = TextoGravado();
        OnBeforeUpdateData(this, m_dataLink, t);
        // The hook's text goes back into the control and is read from there again below, so mask
        // and length apply to it as well.
        MostraTexto(t);
    }
    ValidateBeforeWrite();
    // Looked up after the hooks, which may have changed the dataset. Empty text is stored as null,
    // for text fields too.
    TField *f = Field();
    if (!f)
        return;
    const QString t = TextoGravado();
    if (!t.isEmpty())
        AtribuiTextoEdicao(*f, t);
    else
        f->Clear();
}

void TCustomDBEdit::SetFocused(bool v)
{
    if (m_focado == v)
        return;
    m_focado = v;
    // Switches between display and editing text by loading the field again, so anything typed has
    // to be written before this is called.
    m_dataLink->Reset();
}

void TCustomDBEdit::LimpaCampo()
{
    if (TField *f = Field())
        f->Clear();
}

// The key, focus and menu handlers end here because Qt does not support exceptions passing through
// its event loop.
void TCustomDBEdit::MostraErro(const std::exception &e)
{
    const auto *erro = dynamic_cast<const EErro *>(&e);
    MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
}

// Accepting ShortcutOverride makes Qt deliver the key to the control as a normal key press instead
// of firing a shortcut, such as a dialog's default button or Escape.
bool TeclaDeEdicao(QEvent *e)
{
    if (e->type() != QEvent::ShortcutOverride)
        return false;
    const int tecla = static_cast<QKeyEvent *>(e)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Escape)
        return false;
    e->accept();
    return true;
}

bool AvancaComEnter(QWidget *Controle, QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    e->accept();
    // The same move as Tab, with whatever the window does on leaving.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent returns after the focus has moved, so the control's write and its OnExit have
    // already run; callers should do nothing more with the key.
    QCoreApplication::sendEvent(Controle, &tab);
    return true;
}

bool TCustomDBEdit::event(QEvent *e)
{
    if (TeclaDeEdicao(e))
        return true;
    // The base class goes first, so the caret and selection tested below are those left by the
    // finished click.
    const bool tratado = TCustomMaskEdit::event(e);
    // A number entered with a click is selected once the click ends, so
    // typing replaces the amount shown instead of going into it.
    if (e->type() == QEvent::MouseButtonRelease && m_selecionaNoClique) {
        m_selecionaNoClique = false;
        // A selection made by dragging is the user's own and is kept.
        if (!hasSelectedText())
            selectAll();
        return tratado;
    }
    // A click in the blank part of a masked box puts the caret right after
    // what is typed: typing goes on from there, and nothing typed falls off
    // the mask's end.
    if (e->type() == QEvent::MouseButtonRelease && IsMasked() && !hasSelectedText() &&
        cursorPosition() > FimPreenchido())
        setCursorPosition(FimPreenchido());
    return tratado;
}

// Enter moves on, Ctrl+Delete clears the field and Escape brings back its stored value. Other keys
// that change the text ask the dataset for edit state and then go on to the base class; navigation
// keys go straight there.
void TCustomDBEdit::keyPressEvent(QKeyEvent *e)
{
    const int tecla = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (AvancaComEnter(this, e))
        return;
    try {
        if (tecla == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
            LimpaCampo();
            selectAll();
            e->accept();
            return;
        }
        if (tecla == Qt::Key_Escape) {
            m_dataLink->Reset();
            selectAll();
            e->accept();
            return;
        }
        if (tecla == Qt::Key_Delete || (tecla == Qt::Key_Insert && (mods & Qt::ShiftModifier))
            || tecla == Qt::Key_Backspace || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) {
            // Edit state has to come before the base class sees the key, because QLineEdit ignores
            // changes while it is read-only.
            m_dataLink->Edit();
        } else if (const QString t = e->text(); t.size() == 1 && !(mods & Qt::ControlModifier) && t[0].unicode() >= 28) {
            const QChar c = t[0];
            const TField *f = Field();
            // A character the field's type cannot hold is swallowed with a beep, before the
            // dataset is put in edit state for it.
            if (f && !CaractereValidoCampo(*f, c)) {
                QApplication::beep();
                e->accept();
                return;
            }
            if (AllowedChars.Contem(c))
                m_dataLink->Edit();
        }
    } catch (const std::exception &erro) {
        // The dataset may refuse to be edited; the key is then dropped and the text stays as it
        // was.
        e->accept();
        MostraErro(erro);
        return;
    }
    TCustomMaskEdit::keyPressEvent(e);
}

void TCustomDBEdit::focusInEvent(QFocusEvent *e)
{
    TCustomMaskEdit::focusInEvent(e);
    // A dialog being shown tells the control it last focused that it has
    // the focus before the window is active, and the focus may go elsewhere
    // with no focus-out here: only the keyboard really held counts, or the
    // control would stay in its editing text.
    if (QApplication::focusWidget() != this)
        return;
    if (m_focado)
        return;  // back from a pop-up or another window
    // Loads the editing text, so it has to come before selectAll, as setting the text removes a
    // selection.
    SetFocused(true);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason
        || e->reason() == Qt::ShortcutFocusReason)
        selectAll();
    const TField *f = Field();
    // Selecting now would be undone by the mouse press still being handled, so event does it when
    // the button is released. Masked boxes are left out because there the click places the caret.
    m_selecionaNoClique = e->reason() == Qt::MouseFocusReason && f && EhNumero(f->Tipo()) && !IsMasked();
    if (OnEnter)
        OnEnter();
}

void TCustomDBEdit::focusOutEvent(QFocusEvent *e)
{
    TCustomMaskEdit::focusOutEvent(e);
    if (!SaidaReal(e) || !m_focado)
        return;
    try {
        // Written before SetFocused(false), which loads the field again and would throw away what
        // was typed.
        m_dataLink->UpdateRecord();
    } catch (const std::exception &erro) {
        // The value is refused: the control keeps the focus (the control the
        // user went to is never entered) and the message is shown.
        setFocus(Qt::OtherFocusReason);
        // m_focado is still true here, so the focus coming back neither reloads the field nor
        // calls OnEnter, and the refused text stays to be corrected.
        selectAll();
        MostraErro(erro);
        return;
    }
    SetFocused(false);
    // Brings the start of a long text back into view.
    setCursorPosition(0);
    if (OnExit)
        OnExit();
}

void TCustomDBEdit::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu owns the two actions added below, and all of it is freed on return; exec waits for
    // the choice, so the menu lasts long enough.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt leaves cut and paste out of the standard menu of a read-only box, so they are added when
    // the field could be edited but is not yet.
    if (isReadOnly() && m_dataLink->CanModify()) {
        // Cut and paste ask for edit state first, as the keys do.
        QAction *antes = menu->actions().value(0);
        auto *recortar = new QAction(QLineEdit::tr("Cu&t"), menu.get());
        recortar->setEnabled(hasSelectedText());
        auto *colar = new QAction(QLineEdit::tr("&Paste"), menu.get());
        colar->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        menu->insertAction(antes, recortar);
        menu->insertAction(antes, colar);
        auto comEdicao = [this](void (QLineEdit::*acao)()) {
            try {
                m_dataLink->Edit();
            } catch (const std::exception &erro) {
                MostraErro(erro);
                return;
            }
            // Edit may end without granting edit state and without throwing; the text is then left
            // alone.
            if (!isReadOnly())
                (this->*acao)();
        };
        connect(recortar, &QAction::triggered, this, [comEdicao] { comEdicao(&QLineEdit::cut); });
        connect(colar, &QAction::triggered, this, [comEdicao] { comEdicao(&QLineEdit::paste); });
    }
    menu->exec(e->globalPos());
}
