/*
 * Keeps a query's rows in memory and lets callers walk, search, edit and save them through field
 * objects that reach the current row by column index. Open takes names, types and rows from the
 * virtual Busca and lays the calculated columns after the data ones. While editing or inserting,
 * fields read and write the buffer m_edicao instead of the row at m_atual; Post saves that buffer
 * in a transaction and only then puts it among the rows. Moving the cursor first posts a pending
 * edit, then recalculates the new row and tells the listeners.
 */
#include "data/DataSet.h"

#include "data/Conexao.h"
#include "data/DataSetInterno.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "data/Sql.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <utility>

// Shared by every dataset. Post and Delete call it before their transaction starts, so an
// exception thrown here stops the write with the rows and the edit buffer as they were.
std::function<void()> TDataSet::VerificaGravacao;
// Called at the very start of Post, ahead of VerificaGravacao and BeforePost, so a value it sets
// in a field is still part of what is checked and written.
std::function<void(TDataSet &)> TDataSet::AtualizaControles;

using namespace DataSetInterno;

namespace {
const QString MsgSemEdicao = QStringLiteral("O registro não está em modo de inclusão ou alteração.");
} // namespace

// ---------------------------------------------------------------- TField

const QVariant *TField::Atual() const
{
    // The row found in one step: a report reads a dozen fields on each of
    // many thousand rows.
    const TDataSet::Registro *registro = m_dataSet->RegistroSeHouver();
    if (!registro)
        return nullptr;
    // The pointer leads into the row's own storage, so it must not be kept past a change of the
    // row, the cursor or the state. An index beyond the row's end reads as no value.
    return m_indice < registro->size() ? &registro->at(m_indice) : nullptr;
}

namespace {
const QVariant &OuVazio(const QVariant *v)
{
    // Static, so the reference handed back for a missing value outlives the call.
    static const QVariant vazio;
    return v ? *v : vazio;
}

// The value held as T, told by the variant's own type word without a call
// (a report reads a dozen fields on each of many thousand rows); null when
// it is not plainly so, for the general test to decide.
template <class T>
const T *Embutido(const QVariant &v)
{
    // Qt 6 keeps the type in a variant as the address of its interface object without the two low
    // bits, which hold flags; hence the shift by 2 on the other side. A typed null matches too, so
    // callers for whom null differs from the stored value must test for it themselves.
    const QVariant::Private &d = v.data_ptr();
    if (d.packedType != quintptr(QMetaType::fromType<T>().iface()) >> 2)
        return nullptr;
    return static_cast<const T *>(d.storage());
}
} // namespace

QVariant TField::Value() const { return OuVazio(Atual()); }

// The value before the edit: from m_original in dsEdit, null in dsInsert since the row did not
// exist, and otherwise the current value, so nothing counts as modified while browsing.
QVariant TField::OldValue() const
{
    const TDataSet &ds = *m_dataSet;
    if (ds.m_estado == TEstadoDataSet::dsEdit)
        return ds.m_original.value(m_indice);
    if (ds.m_estado == TEstadoDataSet::dsInsert)
        return QVariant();
    return Value();
}

bool TField::Modificado() const
{
    return !Iguais(Value(), OldValue());
}

bool TField::IsNull() const
{
    const QVariant &v = OuVazio(Atual());
    return v.isNull() || !v.isValid();
}

// Every check comes before the first write, so a refused value leaves the row untouched. After the
// write the order is signal, OnChange, then the calculated fields, which thus see whatever
// OnChange set in other fields.
void TField::SetValue(const QVariant &valorEntrada)
{
    TDataSet &ds = *m_dataSet;
    const bool editando = ds.m_estado == TEstadoDataSet::dsEdit || ds.m_estado == TEstadoDataSet::dsInsert;
    // A calculated field may also be written outside an edit, but only while CalculaCampos is
    // running OnCalcFields; ReadOnly is not looked at for it.
    if (m_calculado) {
        if (!ds.m_calculando && !editando)
            throw EErro(MsgSemEdicao);
    } else {
        if (!editando)
            throw EErro(MsgSemEdicao);
        if (ReadOnly)
            throw EErro(QStringLiteral("O campo %1 não pode ser alterado.").arg(Rotulo()));
    }
    if (DataInvalida(valorEntrada))
        throw EErro(QStringLiteral("Data inválida em %1: o valor não é nulo nem uma data existente.").arg(Rotulo()));
    QVariant valor = valorEntrada;
    // Amounts are stored as Moeda whatever type came in, which lets AsMoeda return them without
    // converting.
    if (m_tipo == TTipoCampo::Numerico && !valor.isNull() && valor.isValid())
        valor = QVariant::fromValue(Moeda::DeVariant(valor));
    else if (m_tipo == TTipoCampo::Texto && VazioComoNulo && valor.metaType().id() == QMetaType::QString
             && valor.toString().isEmpty())
        valor = QVariant();  // an emptied text is stored as NULL, as the data-aware controls did
    // During a calculation in browse state this is the stored row itself; in an edit or insert it
    // is the buffer.
    ds.RegistroAtual()[m_indice] = valor;
    // CalculaCampos compares the row before and after and signals the fields that changed, so
    // signalling here as well would tell listeners about half-calculated rows.
    if (m_calculado && ds.m_calculando)
        return;
    emit ds.CampoMudou(this);
    if (OnChange)
        OnChange(*this);
    ds.CalculaCampos();
}

QString TField::AsString() const
{
    const QVariant &v = OuVazio(Atual());
    // A null value (no type at all) and a text read as such, told without a call.
    if (v.data_ptr().packedType == 0)
        return QString();
    // Amounts and dates are left out because they need formatting even when the value arrived as
    // text.
    if (m_tipo != TTipoCampo::Numerico && m_tipo != TTipoCampo::DataHora && m_tipo != TTipoCampo::Data)
        if (const QString *t = Embutido<QString>(v))
            return *t;
    if (v.isNull())
        return QString();
    switch (m_tipo) {
    case TTipoCampo::Numerico:
        return Moeda::DeVariant(v).ParaTexto();
    case TTipoCampo::DataHora:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TTipoCampo::Data:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        // Texts and whole numbers straight from the value, without the
        // general conversion (a report reads them on every line).
        if (const QString *t = Embutido<QString>(v))
            return *t;
        // Asked again in the general way: the same type can have more than one interface object,
        // for instance in different libraries, and Embutido compares only addresses.
        if (v.metaType() == QMetaType::fromType<QString>())
            return *static_cast<const QString *>(v.constData());
        if (v.metaType() == QMetaType::fromType<int>())
            return QString::number(*static_cast<const int *>(v.constData()));
        if (v.metaType() == QMetaType::fromType<Moeda>())
            return v.value<Moeda>().ParaTexto();
        return v.toString();
    }
}

// Gives the same text as AsString but writes it straight onto the end of destino, with no
// temporary string for texts and whole numbers. Null adds nothing; the other types go through
// AsString.
void TField::AnexaTexto(QString &destino) const
{
    const QVariant &v = OuVazio(Atual());
    if (v.data_ptr().packedType == 0)
        return;
    if (m_tipo != TTipoCampo::Numerico && m_tipo != TTipoCampo::DataHora && m_tipo != TTipoCampo::Data) {
        if (const QString *t = Embutido<QString>(v)) {
            destino.append(*t);
            return;
        }
        const int *i = Embutido<int>(v);
        const qlonglong *l = i ? nullptr : Embutido<qlonglong>(v);
        if ((i || l) && !v.isNull()) {
            const qlonglong n = i ? *i : *l;
            // Negated as unsigned because the lowest 64-bit number has no positive counterpart in
            // signed arithmetic: -9223372036854775808 becomes 9223372036854775808 here without
            // overflow.
            quint64 resto = n < 0 ? quint64(0) - quint64(n) : quint64(n);
            char16_t digitos[24];
            int k = 24;
            // Digits are filled in from the end of the array. For -120, '0', '2' and '1' go to
            // places 23, 22 and 21 and the sign to 20, so 24 - 20 = 4 characters are appended. The
            // test comes last so that zero still yields one digit; 19 digits and a sign fit easily
            // in 24.
            do {
                digitos[--k] = char16_t(u'0' + resto % 10);
                resto /= 10;
            } while (resto > 0);
            if (n < 0)
                digitos[--k] = u'-';
            destino.append(reinterpret_cast<const QChar *>(digitos + k), 24 - k);
            return;
        }
    }
    destino.append(AsString());
}

// Only for values that fit in an int; larger ones need AsLargeInt.
int TField::AsInteger() const { return int(AsLargeInt()); }

// Null reads as 0, so a caller that must tell the two apart asks IsNull first.
qlonglong TField::AsLargeInt() const
{
    const QVariant &v = OuVazio(Atual());
    // A whole number read as such, told without a call.
    if (const qlonglong *l = Embutido<qlonglong>(v); l && !v.data_ptr().is_null)
        return *l;
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParteInteira();
    if (v.metaType().id() == QMetaType::Int)
        return *static_cast<const int *>(v.constData());
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Reached by text that is not a whole number: "12.7" fails as an integer, is read as 12.7 and
    // cut to 12. Text that is no number at all gives 0.
    return qlonglong(v.toDouble());
}

double TField::AsFloat() const
{
    const QVariant &v = OuVazio(Atual());
    if (v.isNull())
        return 0.0;
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParaDouble();
    return v.toDouble();
}

Moeda TField::AsMoeda() const
{
    // Amounts are held as read: a report's many reads of them copy nothing.
    const QVariant &v = OuVazio(Atual());
    if (const Moeda *m = Embutido<Moeda>(v))
        return *m;
    if (v.data_ptr().packedType == 0)
        return Moeda();  // null
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return *static_cast<const Moeda *>(v.constData());
    return Moeda::DeVariant(v);
}

// A text is true only as "1" or as "true" in any case, so "t" or "yes" is false; null is false as
// well.
bool TField::AsBoolean() const
{
    const QVariant &v = OuVazio(Atual());
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return AsLargeInt() != 0 || v.toBool();
}

QDate TField::AsDate() const
{
    const QVariant &v = OuVazio(Atual());
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime TField::AsDateTime() const
{
    const QVariant &v = OuVazio(Atual());
    // A plain date becomes the first moment of that day in local time, which is not midnight where
    // a clock change skips it.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(QObject *dono) : QObject(dono) {}
// With LinhasLiberadasAoFundo set, the rows are moved out to LiberaAoFundo, so the destructor has
// an empty list left to destroy.
TDataSet::~TDataSet()
{
    if (LinhasLiberadasAoFundo && !m_linhas.isEmpty())
        LiberaAoFundo(std::move(m_linhas));
}

// Refused once open because Open gives the columns their places and widens the rows to match; a
// field declared later would have no slot in them.
void TDataSet::AddCampoCalculado(const QString &nome, TTipoCampo tipo)
{
    if (Active())
        throw EErro(QStringLiteral("Campos calculados são declarados antes de abrir o conjunto de dados."));
    m_calculadosDeclarados.emplace_back(nome, tipo);
}

// Null when there is no such field; where two columns share a name, the first one is found.
TField *TDataSet::FindField(const QString &nome)
{
    for (auto &c : m_campos)
        if (c->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TField &TDataSet::FieldByName(const QString &nome)
{
    if (TField *c = FindField(nome))
        return *c;
    throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

// The one place that decides which row the fields read: the buffer during an edit or insert,
// otherwise the row at m_atual, or null when the cursor stands on none.
const TDataSet::Registro *TDataSet::RegistroSeHouver() const
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return &m_edicao;
    return m_atual >= 0 && m_atual < m_linhas.size() ? &m_linhas.at(m_atual) : nullptr;
}

bool TDataSet::TemRegistroAtual() const { return RegistroSeHouver() != nullptr; }

// Does not check that a row exists, so callers make sure first, with TemRegistroAtual or by being
// in an edit. Outside an edit, asking for it writable detaches the list if it is shared with
// another dataset.
TDataSet::Registro &TDataSet::RegistroAtual()
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return m_edicao;
    return m_linhas[m_atual];
}

const TDataSet::Registro &TDataSet::RegistroAtual() const
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return m_edicao;
    return m_linhas[m_atual];
}

// Reads the stored rows, so a pending edit does not show; a row or column out of range gives null.
QVariant TDataSet::ValorNaLinha(int linha, int campo) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return QVariant();
    return m_linhas[linha].value(campo);
}

void TDataSet::MudaEstado(TEstadoDataSet e)
{
    if (m_estado == e)
        return;
    m_estado = e;
    emit EstadoMudou();
}

// Fills the calculated columns, those from m_qtCamposDados on, of the current row. Nothing runs
// without a handler, without such columns or without a row, and the m_calculando flag keeps a
// SetValue made by the handler from starting it again.
void TDataSet::CalculaCampos()
{
    if (m_calculando || !OnCalcFields || m_qtCamposDados == FieldCount() || !TemRegistroAtual())
        return;
    m_calculando = true;
    Registro &r = RegistroAtual();
    const Registro antes = r;
    // Cleared first so that a field the handler leaves alone this time ends up null rather than
    // keeping an earlier result.
    for (int i = m_qtCamposDados; i < r.size(); ++i)
        r[i] = QVariant();
    try {
        OnCalcFields(*this);
    } catch (...) {
        // The flag must come down on failure too, or no later calculation would run and calculated
        // fields would accept values outside an edit.
        m_calculando = false;
        throw;
    }
    m_calculando = false;
    // Controls bound to a calculated field (a code's description) show the
    // new value at once.
    QVector<TField *> mudaram;
    for (int i = m_qtCamposDados; i < r.size() && i < antes.size(); ++i)
        if (r[i] != antes[i])
            mudaram << m_campos[size_t(i)].get();
    for (TField *f : std::as_const(mudaram))
        emit CampoMudou(f);
}

// Calculates before telling anyone, so listeners and AfterScroll find the calculated fields
// already filled for the new row.
void TDataSet::Rola()
{
    CalculaCampos();
    emit RegistroMudou();
    Dispara(AfterScroll);
}

void TDataSet::Open()
{
    if (Active())
        return;
    Dispara(BeforeOpen);
    QStringList nomes;
    QVector<TTipoCampo> tipos;
    QVector<Registro> linhas;
    // Emptied before Busca because Busca is what fills it. If Busca throws, the fields are still
    // the previous ones and the dataset stays closed.
    m_tamanhos.clear();
    Busca(nomes, tipos, linhas);

    // Field objects survive a reopen under the same name, so settings such
    // as DisplayFormat and pointers held by controls stay valid.
    std::vector<std::unique_ptr<TField>> antigos = std::move(m_campos);
    m_campos.clear();
    // Takes over the old field of that name or makes a new one. An old field already taken leaves
    // a null pointer behind, so a second column of the same name gets a field of its own.
    auto pega = [&](const QString &nome, TTipoCampo tipo, bool calculado) {
        const int indice = int(m_campos.size());
        for (auto &a : antigos) {
            if (a && a->FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                a->m_tipo = tipo;
                a->m_indice = indice;
                a->m_calculado = calculado;
                a->m_tamanho = 0;
                m_campos.push_back(std::move(a));
                return;
            }
        }
        m_campos.push_back(std::unique_ptr<TField>(new TField(this, nome, tipo, indice, calculado)));
    };
    for (int i = 0; i < nomes.size(); ++i) {
        pega(nomes[i], tipos[i], false);
        m_campos.back()->m_tamanho = m_tamanhos.value(nomes[i].toLower());
    }
    // Marks where data columns end and calculated ones begin; it must be set between the two
    // loops.
    m_qtCamposDados = int(m_campos.size());
    for (const auto &[nome, tipo] : m_calculadosDeclarados)
        pega(nome, tipo, true);
    // Fields of a previous statement that are gone stay allocated (controls may
    // still point at them) but are no longer found by name.
    static thread_local std::vector<std::unique_ptr<TField>> orfaos;
    for (auto &a : antigos)
        if (a) orfaos.push_back(std::move(a));

    const int total = FieldCount();
    // Rows shared with another dataset are left shared when already whole.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (std::as_const(linhas)[i].size() != total)
            linhas[i].resize(total);
    m_linhas = std::move(linhas);
    MudaEstado(TEstadoDataSet::dsBrowse);
    if (OnCalcFields && total > m_qtCamposDados) {
        // CalculaCampos works on the current row, so the cursor itself walks the rows here; it is
        // put in its real place just below.
        for (m_atual = 0; m_atual < m_linhas.size(); ++m_atual)
            CalculaCampos();
    }
    // An empty result has no current row and is at its beginning and end at once.
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    Dispara(AfterOpen);
    emit DadosMudaram();
    Rola();
}

// A pending edit is dropped, not posted; callers who want it saved call CheckBrowseMode first, as
// Refresh does.
void TDataSet::Close()
{
    if (!Active())
        return;
    Dispara(BeforeClose);
    LiberaLinhas(std::move(m_linhas));
    // A list that was moved from is only sure to be valid, not empty, and the code after this
    // counts on it being empty.
    m_linhas.clear();
    m_edicao.clear();
    m_original.clear();
    m_atual = -1;
    m_eof = m_bof = true;
    MudaEstado(TEstadoDataSet::dsInactive);
    Dispara(AfterClose);
    emit DadosMudaram();
}

// Reads everything again and tries to return to the same row by its key. Key values and position
// are taken before Close, which discards both.
void TDataSet::Refresh()
{
    if (!Active())
        return Open();
    CheckBrowseMode();
    const QStringList chave = CamposChaveAtuais();
    QVariantList valores;
    for (const QString &c : chave)
        valores << FieldByName(c).Value();
    const int recno = RecNo();
    Close();
    Open();
    // Without a key, or when the row is gone, the old position serves instead: from row 8 with
    // only 6 rows left, the cursor goes to row 6.
    if (chave.isEmpty() || !Locate(chave.join(';'), valores))
        SetRecNo(std::min(recno, RecordCount()));
}

// Makes sure no edit is pending before the cursor moves. If Post refuses the data its exception
// passes through, so the cursor stays and the edit remains open.
void TDataSet::CheckBrowseMode()
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        Post();
    else if (!Active())
        throw EErro(QStringLiteral("O conjunto de dados não está aberto."));
}

void TDataSet::First()
{
    CheckBrowseMode();
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    Rola();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    m_atual = int(m_linhas.size()) - 1;
    m_eof = true;
    m_bof = m_linhas.isEmpty();
    Rola();
}

namespace {
// Asks memory for the line holding `p`. Written so the compiler keeps it:
// the plain builtin has no effect it must keep, and a function of nothing
// else is dropped whole.
inline void Antecipa(const void *p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char *>(p)));
#else
    __builtin_prefetch(p);
#endif
}

void AntecipaLinhas(const QVector<QVector<QVariant>> &todas, int atual)
{
    // Rows are walked in order, each long after it was read from the
    // server and no longer in the processor's cache: the values of a row a
    // few steps ahead are asked of memory now, and the texts of one half as
    // far (its values came in earlier), so neither is waited for when read.
    constexpr int Adiante = 4;
    // With Adiante at 4, standing on row 10 asks for the values of row 14 and the texts of row 12,
    // whose values were asked for two steps earlier.
    const qsizetype n = todas.size();
    const QVector<QVariant> *linhas = todas.constData();
    if (atual + Adiante < n) {
        const char *p = reinterpret_cast<const char *>(linhas[atual + Adiante].constData());
        const qsizetype bytes = linhas[atual + Adiante].size() * qsizetype(sizeof(QVariant));
        // One request per 64 bytes, so a row wider than that is fetched whole.
        for (qsizetype k = 0; k < bytes; k += 64)
            Antecipa(p + k);
    }
    if (atual + Adiante / 2 < n)
        for (const QVariant &v : linhas[atual + Adiante / 2])
            if (const QString *t = Embutido<QString>(v))
                Antecipa(t->constData());
}
} // namespace

// On the last row only m_eof changes: the row stays current and no scroll event runs, so a loop
// until the end handles each row once.
void TDataSet::Next()
{
    CheckBrowseMode();
    if (m_atual + 1 < m_linhas.size()) {
        ++m_atual;
        m_bof = m_eof = false;
        AntecipaLinhas(m_linhas, m_atual);
        Rola();
    } else {
        m_eof = true;
    }
}


void TDataSet::Prior()
{
    CheckBrowseMode();
    if (m_atual > 0) {
        --m_atual;
        m_bof = m_eof = false;
        Rola();
    } else {
        m_bof = true;
    }
}

void TDataSet::SetRecNo(int n)
{
    CheckBrowseMode();
    if (m_linhas.isEmpty())
        return;
    // Positions count from 1 and are pulled into range: with 10 rows, 0 goes to the first and 99
    // to the tenth, index 9.
    m_atual = std::clamp(n, 1, int(m_linhas.size())) - 1;
    m_bof = m_eof = false;
    Rola();
}

// Compares the rows one by one from the first and stops at the first match. When none matches the
// cursor stays where it was, though a pending edit has been posted by then. With no fields and no
// values, any first row matches, which is why Refresh tests for an empty key.
bool TDataSet::Locate(const QString &campos, const QVariantList &valores, bool ignoraCaixa, bool parcial)
{
    CheckBrowseMode();
    const QStringList nomes = campos.split(';', Qt::SkipEmptyParts);
    if (nomes.size() != valores.size())
        throw EErro(QStringLiteral("Locate: número de campos e valores diferentes."));
    QVector<int> indices;
    for (const QString &n : nomes)
        indices << FieldByName(n.trimmed()).Indice();
    const Qt::CaseSensitivity cs = ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int linha = 0; linha < m_linhas.size(); ++linha) {
        bool ok = true;
        for (int k = 0; k < indices.size() && ok; ++k) {
            const QVariant &v = m_linhas[linha][indices[k]];
            const QVariant &alvo = valores[k];
            const TTipoCampo tipo = m_campos[indices[k]]->Tipo();
            // Null matches only null; comparing converted values would let it match an empty text
            // or a zero.
            if (v.isNull() || alvo.isNull()) {
                ok = v.isNull() == alvo.isNull();
            } else if (tipo == TTipoCampo::Texto) {
                // A partial match means "starts with" and applies to texts alone; other types must
                // be equal.
                ok = parcial ? v.toString().startsWith(alvo.toString(), cs)
                             : v.toString().compare(alvo.toString(), cs) == 0;
            } else if (tipo == TTipoCampo::Numerico) {
                ok = Moeda::DeVariant(v) == Moeda::DeVariant(alvo);
            } else if (CampoInteiro(tipo)) {
                ok = v.toLongLong() == alvo.toLongLong();
            } else {
                ok = Iguais(v, alvo);
            }
        }
        if (ok) {
            m_atual = linha;
            m_bof = m_eof = false;
            Rola();
            return true;
        }
    }
    return false;
}

void TDataSet::Insert()
{
    Insere(false);
}

// Opens a blank row in the buffer without touching the list or m_atual, so Cancel finds the cursor
// on the row it left.
void TDataSet::Insere(bool noFim)
{
    CheckBrowseMode();
    Dispara(BeforeInsert);
    m_edicao = Registro(FieldCount());
    m_original = m_edicao;
    // Placed before any event runs, so what follows the dataset sees the new
    // row where it will stand.
    m_posInsercao = noFim ? int(m_linhas.size()) : (m_atual < 0 ? 0 : m_atual);
    MudaEstado(TEstadoDataSet::dsInsert);
    // Runs after the change of state because SetValue refuses values outside an edit; this is
    // where a handler can fill in defaults.
    Dispara(OnNewRecord);
    CalculaCampos();
    emit RegistroMudou();
    Dispara(AfterInsert);
}

// Gives -1 unless an insert is under way.
int TDataSet::PosicaoInsercao() const
{
    return m_estado == TEstadoDataSet::dsInsert ? std::clamp(m_posInsercao, 0, int(m_linhas.size())) : -1;
}

void TDataSet::Append()
{
    Insere(true);
}

void TDataSet::Edit()
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return;
    CheckBrowseMode();
    // With no row to alter, editing starts a new one.
    if (m_linhas.isEmpty())
        return Insert();
    Dispara(BeforeEdit);
    // Two copies of the stored row: m_edicao takes the changes, while m_original stays as read for
    // OldValue and for GravaAlteracao.
    m_original = m_linhas[m_atual];
    m_edicao = m_original;
    MudaEstado(TEstadoDataSet::dsEdit);
    Dispara(AfterEdit);
}

// Post calls it after BeforePost, so a key or default set there counts as filled in. Calculated
// fields are skipped, and the first missing field is the one reported.
void TDataSet::ValidaObrigatorios()
{
    for (auto &c : m_campos) {
        if (c->Required && !c->Calculado() && c->IsNull())
            throw EErroValidacao(c->FieldName(), QStringLiteral("%1 não informado(a) !").arg(c->Rotulo()));
    }
}

void TDataSet::Post()
{
    if (m_estado != TEstadoDataSet::dsEdit && m_estado != TEstadoDataSet::dsInsert)
        throw EErro(MsgSemEdicao);
    if (AtualizaControles)
        AtualizaControles(*this);
    if (VerificaGravacao)
        VerificaGravacao();
    // BeforePost may draw a key (ProximoCodigo); the draw's lock and the
    // write belong to one transaction. On any error the edit buffer stays, so
    // nothing typed is lost.
    Registro registro;
    try {
        TTransacao transacao(Conexao);
        Dispara(BeforePost);
        ValidaObrigatorios();
        // The write gets a copy that it may change, for instance with values the database filled
        // in; the buffer is left alone until the transaction is confirmed.
        registro = m_edicao;
        if (m_estado == TEstadoDataSet::dsInsert)
            GravaInsercao(registro);
        else
            GravaAlteracao(m_original, registro);
        transacao.Confirma();
    } catch (const EErroBanco &e) {
        // The transaction (or its savepoint) is undone by now, so the
        // catalogue can be read.
        TraduzRecusa(e, false);
        // TraduzRecusa either throws a clearer error or returns; when it returns, the server's own
        // error goes on to the caller.
        throw;
    }

    if (m_estado == TEstadoDataSet::dsInsert) {
        // The row goes in at the place chosen when the insert began, kept within the list as it is
        // now.
        const int pos = std::clamp(m_posInsercao, 0, int(m_linhas.size()));
        m_linhas.insert(pos, registro);
        m_atual = pos;
    } else {
        m_linhas[m_atual] = registro;
    }
    m_edicao.clear();
    m_original.clear();
    m_bof = m_eof = false;
    MudaEstado(TEstadoDataSet::dsBrowse);
    // Needs the browse state set just above, so that the calculated values land in the stored row
    // and not in the cleared buffer.
    CalculaCampos();
    emit DadosMudaram();
    emit RegistroMudou();
    Dispara(AfterPost);
}

const QString TDataSet::MsgDependentes =
    QStringLiteral("Para que a exclusão do registro em questão seja feita com sucesso, os itens relacionados em %1 "
                   "devem ser eliminados.");

// Turns three PostgreSQL refusals, a duplicate key (23505), a broken foreign key (23503) and a
// missing value (23502), into messages that use the window's captions. It works only when Rotulos
// is filled, and simply returns when it finds nothing better to say.
void TDataSet::TraduzRecusa(const EErroBanco &e, bool exclusao)
{
    const QString estado = e.CodigoEstado();
    if (Rotulos.isEmpty() || (estado != QLatin1String("23505") && estado != QLatin1String("23503") &&
                              estado != QLatin1String("23502")))
        return;
    // The server quotes the names it speaks of: constraint, table, column.
    static const QRegularExpression aspas(QStringLiteral("\"([^\"]+)\""));
    QStringList nomes;
    for (auto it = aspas.globalMatch(e.Mensagem()); it.hasNext();)
        nomes << it.next().captured(1);
    // Accepts only a column that has both a field here and a caption in Rotulos, whose keys are in
    // lower case.
    const auto campo = [this](const QString &nome) -> TField * {
        TField *f = FindField(nome);
        return f && Rotulos.contains(f->FieldName().toLower()) ? f : nullptr;
    };
    const auto rotulo = [this](const TField *f) { return Rotulos.value(f->FieldName().toLower()); };
    if (estado == QLatin1String("23502")) {
        for (const QString &n : std::as_const(nomes))
            if (TField *f = campo(n))
                throw EErroValidacao(f->FieldName(), QStringLiteral("%1 não informado(a) !").arg(rotulo(f)));
        return;
    }
    for (const QString &n : std::as_const(nomes)) {
        QSqlQuery q;
        try {
            // Each quoted name is tried as a constraint; a table's name usually finds no rows and
            // the next is tried. The columns come in the key's own order, since the first one
            // shown gives the message. For a refused deletion the table found is the one whose
            // rows still refer to this record.
            q = Executa(QStringLiteral("SELECT c.conrelid::regclass::text, a.attname FROM pg_constraint c"
                                       " JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = ANY(c.conkey)"
                                       " WHERE c.conname = :n ORDER BY array_position(c.conkey, a.attnum)"),
                        {{QStringLiteral("n"), n}}, Conexao);
        } catch (const EErro &) {
            // If the catalogue cannot be read, the caller still reports the original refusal.
            return;
        }
        QString tabela;
        QStringList colunas;
        while (q.next()) {
            tabela = q.value(0).toString();
            colunas << q.value(1).toString();
        }
        if (colunas.isEmpty())
            continue;
        if (exclusao) {
            if (estado == QLatin1String("23503"))
                throw EErro(MsgDependentes.arg(tabela));
            return;
        }
        // The caption of the key's first column the window shows; a key
        // over a column it does not show names the first one it does.
        for (const QString &c : std::as_const(colunas))
            if (TField *f = campo(c))
                throw EErroValidacao(f->FieldName(), (estado == QLatin1String("23505")
                                                          ? QStringLiteral("%1 já cadastrado(a) !")
                                                          : QStringLiteral("%1 não cadastrado(a) !"))
                                                         .arg(rotulo(f)));
        return;
    }
}

void TDataSet::Cancel()
{
    if (m_estado != TEstadoDataSet::dsEdit && m_estado != TEstadoDataSet::dsInsert)
        return;
    Dispara(BeforeCancel);
    m_edicao.clear();
    m_original.clear();
    MudaEstado(TEstadoDataSet::dsBrowse);
    // Keeps the cursor on a row of the list, or at -1 when the list is empty.
    if (m_atual >= m_linhas.size())
        m_atual = int(m_linhas.size()) - 1;
    emit RegistroMudou();
    Dispara(AfterCancel);
}

// During an insert there is nothing stored yet, so the new row is only cancelled. During an edit
// the changes are dropped and the stored row is then deleted.
void TDataSet::Delete()
{
    if (m_estado == TEstadoDataSet::dsInsert)
        return Cancel();
    if (m_estado == TEstadoDataSet::dsEdit)
        Cancel();
    if (!Active() || m_linhas.isEmpty())
        throw EErro(QStringLiteral("Não existem registros p/ Exclusão !"));
    if (VerificaGravacao)
        VerificaGravacao();
    try {
        TTransacao transacao(Conexao);
        Dispara(BeforeDelete);
        GravaExclusao(m_linhas[m_atual]);
        transacao.Confirma();
    } catch (const EErroBanco &e) {
        TraduzRecusa(e, true);
        throw;
    }
    // Taken out of the list only after the transaction is confirmed, so a refused deletion leaves
    // the row on view.
    m_linhas.removeAt(m_atual);
    // The cursor then stands on the row that followed. Deleting the last of 3 rows leaves index 2
    // past the end, so it moves to 1; deleting the only row gives -1.
    if (m_atual >= m_linhas.size())
        m_atual = int(m_linhas.size()) - 1;
    m_eof = m_linhas.isEmpty();
    m_bof = m_linhas.isEmpty();
    emit DadosMudaram();
    Dispara(AfterDelete);
    Rola();
}

// The three write methods refuse by default; a dataset that can be saved overrides them. Post's
// exception leaves the edit open.
void TDataSet::GravaInsercao(Registro &)
{
    throw EErro(QStringLiteral("Este conjunto de dados é somente leitura."));
}

void TDataSet::GravaAlteracao(const Registro &, Registro &)
{
    throw EErro(QStringLiteral("Este conjunto de dados é somente leitura."));
}

void TDataSet::GravaExclusao(const Registro &)
{
    throw EErro(QStringLiteral("Este conjunto de dados é somente leitura."));
}

// Goes by PostgreSQL's fixed type number first, which tells apart types that Qt reads alike, and
// by the Qt type only for a number not listed.
TTipoCampo TDataSet::TipoCampoDoBanco(int oid, QMetaType tipoQt, int casasDecimais)
{
    // A NUMERIC with more decimals than Moeda keeps is held as Real, since as an amount it would
    // lose the extra digits.
    if (oid == 1700 && casasDecimais > Moeda::Casas)
        return TTipoCampo::Real;
    switch (oid) {
    case 16: return TTipoCampo::Logico;
    case 21: return TTipoCampo::InteiroCurto;
    case 20: case 23: case 26: return TTipoCampo::Inteiro;
    case 700: case 701: return TTipoCampo::Real;
    case 790: case 1700: return TTipoCampo::Numerico;
    case 18: case 19: case 25: case 1042: case 1043: return TTipoCampo::Texto;
    case 1082: return TTipoCampo::Data;
    case 1083: case 1266: return TTipoCampo::Hora;
    case 1114: case 1184: return TTipoCampo::DataHora;
    case 17: return TTipoCampo::Binario;
    default: break;
    }
    switch (tipoQt.id()) {
    case QMetaType::Bool: return TTipoCampo::Logico;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return TTipoCampo::Inteiro;
    case QMetaType::Double: return TTipoCampo::Real;
    case QMetaType::QString: return TTipoCampo::Texto;
    case QMetaType::QDate: return TTipoCampo::Data;
    case QMetaType::QTime: return TTipoCampo::Hora;
    case QMetaType::QDateTime: return TTipoCampo::DataHora;
    case QMetaType::QByteArray: return TTipoCampo::Binario;
    default: return TTipoCampo::Desconhecido;
    }
}

QVariant TDataSet::ValorCampoDoBanco(const QVariant &bruto, TTipoCampo tipo)
{
    // A typed null from the driver becomes a variant of no type, the form that AsString and
    // AsMoeda recognise at once by its zero type word.
    if (bruto.isNull())
        return QVariant();
    if (tipo == TTipoCampo::Numerico)
        return QVariant::fromValue(Moeda::DeVariant(bruto));
    if (tipo == TTipoCampo::Real && bruto.metaType().id() == QMetaType::QString)
        return bruto.toString().toDouble();  // NUMERIC read as exact text
    return bruto;
}

// Remembers where a field was found, so reading the same one on each row skips the search by name.
// A remembered place is used only while that same field still stands there; after a reopen with
// other columns, the name is looked up again. An unknown name throws, as in FieldByName.
TField &TCamposLidos::operator()(const char *nome)
{
    const auto &campos = m_dados.Fields();
    for (const TCampoGuardado &g : m_campos)
        if (g.Nome == nome && g.Indice < int(campos.size()) && campos[g.Indice].get() == g.Campo)
            return *g.Campo;
    TField &f = m_dados.FieldByName(QLatin1String(nome));
    for (int i = 0; i < int(campos.size()); ++i)
        if (campos[i].get() == &f)
            m_campos.push_back({nome, i, &f});
    return f;
}

// Opens at once, inside the constructor, so handlers set afterwards miss that opening and a class
// derived from this one could not replace Busca for it. The origin is held by reference and must
// still exist if the view is opened again.
TVistaLinhas::TVistaLinhas(const TDataSet &origem, QObject *dono) : TDataSet(dono), m_origem(origem)
{
    Conexao = origem.Conexao;
    Open();
}

void TVistaLinhas::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    // Every column the rows hold, the other's calculated ones as plain
    // values: the rows are taken whole, as they stand.
    for (const auto &c : m_origem.m_campos) {
        nomes << c->FieldName();
        tipos << c->Tipo();
        m_tamanhos.insert(c->FieldName().toLower(), c->Size());
    }
    // Qt's lists share their storage until one side changes, so this copies no values, and later
    // changes on either side do not show on the other. An edit not yet posted in the origin is not
    // included.
    linhas = m_origem.m_linhas;
}
