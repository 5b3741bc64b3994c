/*
 * Reads the first sheet of an .xlsx, .xls or delimited text file into a sparse grid of texts,
 * written the way a Brazilian user would see them. Abre empties the grid and picks a reader by the
 * file's first bytes; each reader turns its values into text and hands them to Poe, which stores
 * them under the limits, and Celula and SemValor answer from that grid afterwards. Limites and
 * Colunas are consulted during the reading, so they must be set before Abre. Sizes and counts a
 * file declares are checked before the heavy work, and what is really read is counted as well.
 * Failures throw EErro, and a failed reading can leave part of the grid filled until the next
 * Abre.
 */
#include "LeitorPlanilha.h"

#include "VarredorXml.h"
#include "data/Erros.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <QtEndian>

#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace varredor_xml;

// The sheet's relationship id is looked up by this namespace and not by a prefix, since a file may
// bind any prefix to it.
const QString NsRelacoes = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
constexpr int MaxLinhas = 1048576;
// Also keeps the packed keys of m_semValor unique: a column below 16384 fits in the low 16 bits,
// under the row.
constexpr int MaxColunas = 16384;

// A count as the clerk reads it: "2.000.000".
QString Numero(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

// Rounds up, so a size one byte over a limit of 64 MB is shown as 65 MB and not as the limit
// itself.
QString Mb(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + QStringLiteral(" MB");
}

// Owns the open archive and lets it go on every exit, exceptions included. zip_discard closes
// without writing anything back to the user's file.
struct TZip {
    zip_t *z = nullptr;
    ~TZip()
    {
        if (z)
            zip_discard(z);
    }
};

// Owns one open part. It is a local of LeBytes, so the part is closed before the caller's TZip
// lets the archive go.
struct TArquivoZip {
    zip_file_t *f = nullptr;
    ~TArquivoZip()
    {
        if (f)
            zip_fclose(f);
    }
};

// Streams one part of the package through `aoLer`, chunk by chunk: the part's
// declared size is checked before it is opened and the bytes read are counted
// against the same limit, so nothing is allocated by what the file claims.
// `aoLer` returns false to stop reading. False when the part is absent and
// not required.
bool LeBytes(zip_t *z, const QString &nome, bool obrigatoria, qint64 limite,
             const std::function<bool(const char *, qsizetype)> &aoLer)
{
    const QByteArray n = nome.toUtf8();
    // Part names are matched without regard to case, as programs that write these packages differ
    // in it.
    const zip_int64_t indice = zip_name_locate(z, n.constData(), ZIP_FL_NOCASE);
    if (indice < 0) {
        if (obrigatoria)
            throw EErro(QStringLiteral("a pasta de trabalho não tem a parte %1").arg(nome));
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known, not just the entry found: without ZIP_STAT_SIZE there would be
    // nothing to compare with the limit.
    if (zip_stat_index(z, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw EErro(QStringLiteral("não foi possível ler a parte %1").arg(nome));
    // The size is unsigned 64-bit. For the message it is capped at 2^62, so neither the cast to
    // qint64 nor the rounding in Mb can overflow.
    if (st.size > zip_uint64_t(limite))
        throw EErro(QStringLiteral("a parte %1 declara %2, acima do limite de %3")
                        .arg(nome, Mb(qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 62))), Mb(limite)));
    TArquivoZip f;
    f.f = zip_fopen_index(z, zip_uint64_t(indice), 0);
    if (!f.f)
        throw EErro(QStringLiteral("não foi possível ler a parte %1").arg(nome));
    // One buffer serves all the chunks, so the pointer given to `aoLer` holds its data only during
    // that call.
    QByteArray pedaco(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(f.f, pedaco.data(), zip_uint64_t(pedaco.size()));
        if (lidos < 0)
            throw EErro(QStringLiteral("não foi possível ler a parte %1 (%2)")
                            .arg(nome, QString::fromUtf8(zip_strerror(z))));
        if (lidos == 0)
            break;
        total += lidos;
        // Checked before the chunk is handed on, so the handler never sees bytes past the limit
        // even when the declared size was smaller than the real one.
        if (total > limite)
            throw EErro(QStringLiteral("a parte %1 passa do limite de %2").arg(nome, Mb(limite)));
        if (!aoLer(pedaco.constData(), qsizetype(lidos)))
            break;
    }
    // True means the part exists, not that it was read to the end: a handler that returned false
    // also comes out here.
    return true;
}

// The same, each chunk given to an XML reader that `aoLer` reads on from.
bool LeParte(zip_t *z, const QString &nome, bool obrigatoria, qint64 limite,
             const std::function<void(QXmlStreamReader &)> &aoLer)
{
    QXmlStreamReader x;
    const bool existe = LeBytes(z, nome, obrigatoria, limite, [&](const char *dados, qsizetype n) {
        // The bytes are copied because LeBytes overwrites its buffer with the next chunk.
        x.addData(QByteArray(dados, n));
        aoLer(x);
        // A premature end is how the reader says it has used up the data so far; it goes on after
        // the next addData. Any other error stops the reading.
        return !x.hasError() || x.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    });
    if (!existe)
        return false;
    // With no more chunks to come, a premature end is a real error, so a truncated part is refused
    // here.
    if (x.hasError() || !x.atEnd())
        throw EErro(QStringLiteral("%1 mal formada (%2)").arg(nome, x.errorString()));
    return true;
}


// Reads a large part through `eventos`, by TVarredorXml; when it gives up,
// `recomeca` undoes what the events did and QXmlStreamReader reads the part.
bool LeParteXml(zip_t *z, const QString &nome, bool obrigatoria, qint64 limite, const TEventosXml &eventos,
                const std::function<void()> &recomeca);

// Reads the tokens available so far; stops where the data ends, to go on
// when the next chunk arrives.
template <class F>
void Tokens(QXmlStreamReader &x, F &&aoToken)
{
    // Invalid comes both when the chunk runs out and when the XML is malformed. The loop leaves in
    // either case, and LeParte tells them apart by the error code.
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::Invalid)
            return;
        aoToken(t);
    }
}

// The events can run twice over the beginning of a part, so `recomeca` has to restore every
// variable they change. Otherwise texts or cells of the first attempt would be counted or stored
// again.
bool LeParteXml(zip_t *z, const QString &nome, bool obrigatoria, qint64 limite, const TEventosXml &eventos,
                const std::function<void()> &recomeca)
{
    TVarredorXml varredor(eventos);
    bool rapido = true;
    // A scanner that gives up stops the reading but LeBytes still returns true, so false here
    // means only that the part is absent. The giving up is kept in `rapido`.
    if (!LeBytes(z, nome, obrigatoria, limite,
                 [&](const char *dados, qsizetype n) { return rapido = varredor.Alimenta(dados, n); }))
        return false;
    if (rapido && varredor.Termina())
        return true;
    recomeca();
    TAtributosXml atributos;
    return LeParte(z, nome, obrigatoria, limite, [&](QXmlStreamReader &x) {
        Tokens(x, [&](QXmlStreamReader::TokenType t) {
            if (t == QXmlStreamReader::StartElement) {
                // Views into the reader's own attributes, alive until the next token.
                const QXmlStreamAttributes a = x.attributes();
                atributos.Limpa();
                // Attributes go under their qualified names, prefix included, while elements go by
                // local name. The handlers compare plain names such as "r" and "ref".
                for (const QXmlStreamAttribute &at : a)
                    atributos.Poe(at.qualifiedName(), at.value());
                eventos.Inicio(x.name(), atributos);
            } else if (t == QXmlStreamReader::EndElement) {
                eventos.Fim(x.name());
            } else if (t == QXmlStreamReader::Characters) {
                // One text may arrive in several pieces, which is why the handlers append and act
                // on it only at the closing element.
                eventos.Texto(x.text());
            }
        });
    });
}

// "_x000D_" and the like stand for characters XML cannot carry.
QString DecodificaEscapes(QString texto)
{
    if (!texto.contains(QLatin1String("_x")))
        return texto;
    // Matches do not overlap, which keeps an escaped underscore right: in "_x005F_x000D_" the
    // first seven characters become "_", and the rest, "x000D_", has no leading underscore left to
    // match, so the result is the literal "_x000D_".
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString r;
    qsizetype ultimo = 0;
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the stretch between the previous escape and this one. "a_x000D_b" gives "a", then
        // a carriage return, and the "b" is added after the loop.
        r += QStringView(texto).mid(ultimo, m.capturedStart() - ultimo);
        r += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        ultimo = m.capturedEnd();
    }
    r += QStringView(texto).mid(ultimo);
    return r;
}

// Relationship id -> target path inside the package, for a part in `pasta`.
void LeRelacoes(QXmlStreamReader &x, const QString &pasta, QHash<QString, QString> &alvos,
                QHash<QString, QString> &porTipo)
{
    Tokens(x, [&](QXmlStreamReader::TokenType t) {
        if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")) {
            const auto a = x.attributes();
            QString alvo = a.value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the package root, any other from `pasta`.
            // In "xl", both "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" end as
            // "xl/worksheets/sheet1.xml", the form the archive uses.
            alvo = alvo.startsWith(u'/') ? alvo.mid(1) : QDir::cleanPath(pasta + u'/' + alvo);
            alvos.insert(a.value(QLatin1String("Id")).toString(), alvo);
            // Keyed by the last segment of the type's address, such as "styles". Parts of the same
            // type replace one another here, so sheets are found by id instead.
            porTipo.insert(a.value(QLatin1String("Type")).toString().section(u'/', -1), alvo);
        }
    });
}

// Strips what is shown literally (quoted text, bracketed sections, escaped or padding characters)
// and then looks for a date or time letter. "dd/mm/yyyy" is a date; "[Red]0.00" is not, though its
// bracket holds a "d"; "[h]:mm" still is, by its "mm".
bool FormatoEhData(const QString &codigo)
{
    QString limpo;
    bool aspas = false, colchete = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        if (aspas) {
            aspas = c != u'"';
            continue;
        }
        if (colchete) {
            colchete = c != u']';
            continue;
        }
        if (c == u'"')
            aspas = true;
        else if (c == u'[')
            colchete = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;  // the next character is literal or padding
        else
            limpo += c.toLower();
    }
    // General is the plain number format, so it settles the matter before single letters are
    // looked for.
    if (limpo.contains(QLatin1String("general")))
        return false;
    for (const QChar c : limpo)
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    return false;
}

// Built-in formats usually appear in the styles by id alone, with no code to examine. Id 14, a
// short date, gives true and id 2, two decimals, gives false.
bool FormatoInternoEhData(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// "BC12" -> column 54 (0-based) and row 11 (0-based); false when malformed.
bool LeReferencia(QStringView ref, int &linha, int &coluna)
{
    // Letters count in base 26 with no zero digit: B is 2 and C is 3, so "BC" is 2 * 26 + 3 = 55,
    // one more than the 0-based column.
    int c = 0, i = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
        // Tested inside the loop, so a long run of letters cannot overflow the int.
        if (c > 16384)
            return false;
    }
    // Letters alone or digits alone are not a cell reference.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int l = ref.mid(i).toInt(&ok);
    if (!ok || l < 1 || l > 1048576)
        return false;
    // The outputs are written only on success; a refused reference leaves the caller's values as
    // they were.
    linha = l - 1;
    coluna = c - 1;
    return true;
}

} // namespace

QString TLeitorPlanilha::TextoNumero(double valor)
{
    // An infinity or a NaN has no text; Poe ignores the empty string, so the cell reads as empty.
    if (!std::isfinite(valor))
        return QString();
    // Whole numbers below 1e15 are written in full, as codes must be: 7891000100103 stays as it
    // is, with no exponent and no decimal part.
    if (valor == std::floor(valor) && std::fabs(valor) < 1e15)
        return QString::number(qint64(valor));
    // Fifteen significant digits hide the noise of binary fractions: 0.30000000000000004 comes out
    // as "0,3".
    QString t = QString::number(valor, 'g', 15);
    t.replace(u'.', u',');
    t.replace(u'e', u'E');
    return t;
}

QString TLeitorPlanilha::TextoData(double serial, bool base1904)
{
    // Serials count days. From 30/12/1899 they agree with Excel for dates from March 1900 on, as
    // Excel counts a 29/02/1900 that did not exist. Serial 45292.5 is 01/01/2024 12:00:00.
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double dias = std::floor(serial);
    qint64 segundos = std::llround((serial - dias) * 86400.0);
    // Rounding can fill the day: 45291.999999 gives 86400 seconds, which must become midnight of
    // day 45292. Left alone, the time would wrap to 00:00 on the day before.
    if (segundos >= 86400) {
        dias += 1;
        segundos -= 86400;
    }
    const QTime hora = QTime(0, 0).addSecs(int(segundos));
    // A serial below one day is a time by itself: 0.75 is "18:00:00". In the 1904 system day 0 is
    // a real date, so it keeps its date.
    if (!base1904 && dias == 0 && segundos > 0)
        return hora.toString(QStringLiteral("HH:mm:ss"));
    const QString data = base.addDays(qint64(dias)).toString(QStringLiteral("dd/MM/yyyy"));
    return segundos == 0 ? data : data + u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
}

// The reverse of LeReferencia, from 0-based numbers. For column 54, c = 55 gives "C", then c = 54
// / 26 = 2 gives "B" in front, then 0 ends the loop: "BC".
QString TLeitorPlanilha::NomeCelula(int linha, int coluna)
{
    QString letras;
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(linha + 1);
}

QString TLeitorPlanilha::Celula(int linha, int coluna) const
{
    if (linha < 0 || coluna < 0 || linha >= MaxLinhas || coluna >= MaxColunas)
        return QString();
    // m_slotLinha holds, for each row, its position in m_linhasCelulas plus one; 0 means a row
    // with nothing stored.
    if (size_t(linha) >= m_slotLinha.size() || m_slotLinha[size_t(linha)] == 0)
        return QString();
    const auto &celulas = m_linhasCelulas[size_t(m_slotLinha[size_t(linha)] - 1)];
    // The binary search relies on each row being sorted by column, an order that Poe keeps.
    const auto it = std::lower_bound(celulas.begin(), celulas.end(), coluna,
                                     [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    return it != celulas.end() && it->first == coluna ? it->second : QString();
}

// Tells a formula saved without a result from an empty cell, as Celula returns an empty text for
// both. Only the .xlsx reader fills this set. The key must be packed the same way here and there.
bool TLeitorPlanilha::SemValor(int linha, int coluna) const
{
    if (linha < 0 || coluna < 0 || linha >= MaxLinhas || coluna >= MaxColunas)
        return false;
    return m_semValor.contains(quint64(linha) << 16 | quint64(coluna));
}

// Counts text as it is handled, not as it is held. A shared text of 10 characters used by 3 cells
// counts 10 when read and 10 for each cell, 40 in all, besides the digits of the indexes. A
// replaced cell gives nothing back.
void TLeitorPlanilha::Conta(qint64 caracteres)
{
    m_caracteres += caracteres;
    if (m_caracteres > Limites.Caracteres)
        throw EErro(QStringLiteral("a planilha passa do limite de %1 caracteres de texto").arg(Numero(Limites.Caracteres)));
}

void TLeitorPlanilha::Poe(int linha, int coluna, const QString &texto)
{
    // Empty texts and positions outside the sheet or past Colunas are dropped in silence; Colunas
    // at 0 keeps all columns. Readers can therefore pass on whatever they find.
    if (texto.isEmpty() || linha < 0 || coluna < 0 || linha >= MaxLinhas || coluna >= MaxColunas
        || (Colunas > 0 && coluna >= Colunas))
        return;
    // Grows to at least twice the size, so that rows arriving one by one do not copy the table
    // each time. With 100 entries, row 100 makes it 200. New entries are 0, the mark of a row
    // without cells.
    if (size_t(linha) >= m_slotLinha.size())
        m_slotLinha.resize(std::max(size_t(linha) + 1, std::min(m_slotLinha.size() * 2, size_t(MaxLinhas))), 0);
    // The reference stays valid through the emplace_back below, which grows the other vector.
    int &slot = m_slotLinha[size_t(linha)];
    if (slot == 0) {
        m_linhasCelulas.emplace_back();
        slot = int(m_linhasCelulas.size());
    }
    auto &celulas = m_linhasCelulas[size_t(slot - 1)];
    // Cells come in column order; one out of order finds its place.
    auto it = celulas.end();
    if (!celulas.empty() && celulas.back().first >= coluna)
        it = std::lower_bound(celulas.begin(), celulas.end(), coluna,
                              [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    const bool nova = it == celulas.end() || it->first != coluna;
    // Only a new cell counts towards the limit; writing over an existing one takes no more room.
    if (nova && m_celulas >= Limites.Celulas)
        throw EErro(QStringLiteral("a planilha passa do limite de %1 células").arg(Numero(Limites.Celulas)));
    Conta(texto.size());
    if (nova) {
        celulas.insert(it, {coluna, texto});
        ++m_celulas;
    } else {
        // When a file gives the same cell twice, the later text stays.
        it->second = texto;
    }
    // One past the last row that holds something, so empty rows in the middle are included and
    // empty rows at the end are not.
    m_linhas = std::max(m_linhas, linha + 1);
}

// Gives one field more than there are separators outside quotes. With ";", the line a;"b;""c""";
// gives three: a, then b;"c" and then an empty one, since a doubled quote inside quotes stands for
// one quote.
QStringList TLeitorPlanilha::CamposCsv(const QString &linha, QChar separador)
{
    QStringList campos;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (aspas) {
            if (c == u'"') {
                if (i + 1 < linha.size() && linha.at(i + 1) == u'"') {
                    atual += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                atual += c;
            }
        } else if (c == u'"' && atual.trimmed().isEmpty()) {
            aspas = true;
            // A quote opens a quoted field only at its beginning; blanks before it are thrown
            // away. A quote after other text is an ordinary character.
            atual.clear();
        } else if (c == separador) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    return campos;
}

void TLeitorPlanilha::Abre(const QString &arquivo)
{
    // All state from an earlier file goes first, so the same object can read one file after
    // another.
    m_slotLinha.clear();
    m_linhasCelulas.clear();
    m_celulas = 0;
    m_semValor.clear();
    m_linhas = 0;
    m_caracteres = 0;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(f.errorString());
    const QByteArray inicio = f.read(8);
    f.close();
    // The content decides before the extension does: a package renamed to .csv is still read as a
    // package. Plain text has no signature, so only there is the name consulted.
    if (inicio.startsWith("PK\x03\x04"))
        AbreXlsx(arquivo);
    else if (inicio == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        AbreXls(arquivo);
    else if (arquivo.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
             || arquivo.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        AbreCsv(arquivo);
    else
        throw EErro(QStringLiteral("o arquivo não é uma planilha do Excel (.xlsx ou .xls) nem um texto .csv"));
}

void TLeitorPlanilha::AbreCsv(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(f.errorString());
    // Checked before readAll, which brings the whole file into memory.
    if (f.size() > Limites.TamanhoArquivo)
        throw EErro(QStringLiteral("o arquivo tem %1, acima do limite de %2").arg(Mb(f.size()), Mb(Limites.TamanhoArquivo)));
    QByteArray dados = f.readAll();
    // The mark is not data. If the text fell back to Latin-1, it would stand as three odd
    // characters at the head of the first field.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    // UTF-8 when every byte sequence is valid UTF-8, else Latin-1 (what a
    // spreadsheet saves as "CSV" on a Brazilian Windows).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(dados);
    if (utf8.hasError())
        texto = QString::fromLatin1(dados);
    dados.clear();
    // The pair must be replaced before the single "\r", or each Windows line end would become two
    // line breaks and double the rows.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    // Quoted fields may hold line breaks: lines are joined while a quote is open.
    QStringList linhas;
    QString pendente;
    for (const QStringView l : QStringView(texto).split(u'\n')) {
        pendente += l;
        if (pendente.count(u'"') % 2 == 1) {
            pendente += u'\n';
            continue;
        }
        // Empty lines are kept as well, so the rows below them keep their numbers; Poe drops their
        // empty field.
        linhas << pendente;
        pendente.clear();
    }
    // A quote left open at the end of the file still delivers the text gathered so far.
    if (!pendente.isEmpty())
        linhas << pendente;
    // The separator is the one the first line has more of.
    const QString primeira = linhas.value(0);
    // A tie, including a first line with neither character, goes to ";".
    const QChar separador = primeira.count(u',') > primeira.count(u';') ? u',' : u';';
    for (int l = 0; l < linhas.size() && l < MaxLinhas; ++l) {
        const QStringList campos = CamposCsv(linhas.at(l), separador);
        for (int c = 0; c < campos.size(); ++c)
            Poe(l, c, campos.at(c));
    }
}

void TLeitorPlanilha::AbreXlsx(const QString &arquivo)
{
    int erro = 0;
    TZip zip;
    // With no archive opened there is only the numeric code, so the branch below builds a
    // zip_error_t just to get its message.
    zip.z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!zip.z) {
        zip_error_t e;
        zip_error_init_with_code(&e, erro);
        const QString texto = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw EErro(texto);
    }
    // The small parts that only point to others.
    const qint64 limitePequena = 16 * 1024 * 1024;

    // The workbook: its first sheet and its date system.
    QHash<QString, QString> relacoes, porTipo;
    // The workbook names its sheets by relationship id, so this table is what turns the first
    // sheet's id into a part of the package.
    LeParte(zip.z, QStringLiteral("xl/_rels/workbook.xml.rels"), true, limitePequena,
            [&](QXmlStreamReader &x) { LeRelacoes(x, QStringLiteral("xl"), relacoes, porTipo); });
    QString idPrimeira;
    bool base1904 = false;
    LeParte(zip.z, QStringLiteral("xl/workbook.xml"), true, limitePequena, [&](QXmlStreamReader &x) {
        Tokens(x, [&](QXmlStreamReader::TokenType t) {
            if (t != QXmlStreamReader::StartElement)
                return;
            if (x.name() == QLatin1String("workbookPr")) {
                const QStringView v = x.attributes().value(QLatin1String("date1904"));
                base1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet") && idPrimeira.isEmpty()) {
                // The first sheet in the workbook's order is taken; the later ones leave the id
                // alone.
                idPrimeira = x.attributes().value(NsRelacoes, QLatin1String("id")).toString();
            }
        });
    });
    const QString parteFolha = relacoes.value(idPrimeira);
    // Covers both a workbook without sheets and a sheet whose id has no relationship.
    if (parteFolha.isEmpty())
        throw EErro(QStringLiteral("a pasta de trabalho não tem planilhas"));

    // Shared texts: the declared count is checked before any is read, and
    // nothing is reserved by it.
    std::vector<QString> compartilhados;
    {
        QString atual;
        bool dentroSi = false, dentroT = false;
        // Depth inside phonetic guides (rPh). Their texts are also in "t" elements and would
        // otherwise be glued to the text they only help to pronounce.
        int fonetica = 0;
        // The relationship says where the part is, with the usual path as a fallback. The part is
        // optional, since a workbook without shared texts may leave it out.
        const QString parte = porTipo.value(QStringLiteral("sharedStrings"), QStringLiteral("xl/sharedStrings.xml"));
        const qint64 caracteresAntes = m_caracteres;
        TEventosXml ev;
        ev.Inicio = [&](QStringView nome, const TAtributosXml &a) {
            if (nome == QLatin1String("si")) {
                // Counts the real items too, as uniqueCount may be missing, in which case it reads
                // as 0, or be lower than what follows.
                if (qint64(compartilhados.size()) >= Limites.Textos)
                    throw EErro(QStringLiteral("a planilha passa do limite de %1 textos").arg(Numero(Limites.Textos)));
                dentroSi = true;
                atual.clear();
            } else if (nome == QLatin1String("sst")) {
                const qint64 n = a.value(QLatin1String("uniqueCount")).toLongLong();
                if (n > Limites.Textos)
                    throw EErro(QStringLiteral("a planilha declara %1 textos, acima do limite de %2")
                                    .arg(Numero(n))
                                    .arg(Numero(Limites.Textos)));
            } else if (nome == QLatin1String("rPh")) {
                ++fonetica;
            } else if (nome == QLatin1String("t")) {
                dentroT = true;
            }
        };
        ev.Fim = [&](QStringView nome) {
            if (nome == QLatin1String("si")) {
                // Each item takes a place even when empty, because cells point to it by position.
                // A text with mixed formatting has several "t" runs, joined by now, so an escape
                // is decoded whole.
                compartilhados.push_back(DecodificaEscapes(atual));
                dentroSi = false;
            } else if (nome == QLatin1String("rPh")) {
                --fonetica;
            } else if (nome == QLatin1String("t")) {
                dentroT = false;
            }
        };
        ev.Texto = [&](QStringView texto) {
            if (dentroSi && dentroT && fonetica == 0) {
                Conta(texto.size());
                atual += texto;
            }
        };
        LeParteXml(zip.z, parte, false, Limites.TamanhoParte, ev, [&] {
            // Puts back everything the handlers above change, the character count included, before
            // the part is read from its beginning again.
            compartilhados.clear();
            atual.clear();
            dentroSi = dentroT = false;
            fonetica = 0;
            m_caracteres = caracteresAntes;
        });
    }

    // Per cell style index: whether the style shows a date.
    std::vector<bool> estilosData;
    {
        QHash<int, QString> formatos;
        std::vector<int> idsXf;
        // "xf" also appears in other lists of the styles part, and a cell's style index refers to
        // the one in cellXfs, so the others must not enter the vector.
        bool dentroCellXfs = false;
        const QString parte = porTipo.value(QStringLiteral("styles"), QStringLiteral("xl/styles.xml"));
        LeParte(zip.z, parte, false, limitePequena, [&](QXmlStreamReader &x) {
            Tokens(x, [&](QXmlStreamReader::TokenType t) {
                if (t == QXmlStreamReader::StartElement) {
                    if (x.name() == QLatin1String("numFmt")) {
                        formatos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                        x.attributes().value(QLatin1String("formatCode")).toString());
                    } else if (x.name() == QLatin1String("cellXfs")) {
                        dentroCellXfs = true;
                    } else if (dentroCellXfs && x.name() == QLatin1String("xf")) {
                        idsXf.push_back(x.attributes().value(QLatin1String("numFmtId")).toInt());
                    }
                } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
                    dentroCellXfs = false;
                }
            });
        });
        // Resolved after the whole part is read, so a format may be declared before or after its
        // use. A declared code wins over the meaning of a built-in id.
        for (const int id : idsXf)
            estilosData.push_back(formatos.contains(id) ? FormatoEhData(formatos.value(id)) : FormatoInternoEhData(id));
    }

    // At -1 so that a first row without a number becomes row 0. These variables live outside the
    // handlers because a cell is spread over several events.
    int linhaAtual = -1, proximaColuna = 0;
    int linha = 0, coluna = 0;
    // The cell's type attribute: a number unless it names another.
    enum TTipoCelula { tcNumero, tcCompartilhado, tcInline, tcTexto, tcLogico, tcData } tipo = tcNumero;
    QString valor, inline_;
    int estilo = 0;
    bool dentroV = false, dentroIs = false, dentroT = false, dentroC = false, temFormula = false, temValor = false;
    TEventosXml ev;
    ev.Inicio = [&](QStringView nome, const TAtributosXml &a) {
        if (nome == QLatin1String("dimension")) {
            // The used range the file declares, clipped to the columns read.
            const QStringView ref = a.value(QLatin1String("ref"));
            const qsizetype dois = ref.indexOf(u':');
            int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
            // A sheet of one cell declares a reference without a colon and skips the check.
            // "A1:C10" gives 3 columns by 10 rows, 30 cells, or 20 when Colunas is 2. This is only
            // an early refusal; Poe counts the real cells.
            if (dois > 0 && LeReferencia(ref.left(dois), l1, c1) && LeReferencia(ref.mid(dois + 1), l2, c2)) {
                qint64 colunas = qint64(std::abs(c2 - c1)) + 1;
                if (Colunas > 0)
                    colunas = std::min<qint64>(colunas, Colunas);
                const qint64 celulas = (qint64(std::abs(l2 - l1)) + 1) * colunas;
                if (celulas > Limites.Celulas)
                    throw EErro(QStringLiteral("a planilha declara %1 células (%2), acima do limite de %3")
                                    .arg(Numero(celulas))
                                    .arg(ref.toString())
                                    .arg(Numero(Limites.Celulas)));
            }
        } else if (nome == QLatin1String("row")) {
            bool ok = false;
            const int r = a.value(QLatin1String("r")).toInt(&ok);
            // A row that does not say its number follows the previous one.
            linhaAtual = ok && r >= 1 ? r - 1 : linhaAtual + 1;
            proximaColuna = 0;
        } else if (nome == QLatin1String("c")) {
            dentroC = true;
            const QStringView ref = a.value(QLatin1String("r"));
            // A cell without a usable reference goes to the column after the last cell read, in
            // the current row, or in row 0 if no row came before.
            if (ref.isEmpty() || !LeReferencia(ref, linha, coluna)) {
                linha = std::max(linhaAtual, 0);
                coluna = proximaColuna;
            }
            proximaColuna = coluna + 1;
            const QStringView t = a.value(QLatin1String("t"));
            tipo = t == QLatin1String("s")                                     ? tcCompartilhado
                   : t == QLatin1String("inlineStr")                           ? tcInline
                   : t == QLatin1String("str") || t == QLatin1String("e")     ? tcTexto
                   : t == QLatin1String("b")                                   ? tcLogico
                   : t == QLatin1String("d")                                   ? tcData
                                                                               : tcNumero;
            // A missing style reads as 0, which is the first style in the list.
            estilo = a.value(QLatin1String("s")).toInt();
            // Emptied, not freed: the next cell reuses the room.
            valor.resize(0);
            inline_.resize(0);
            temFormula = temValor = false;
        } else if (dentroC && nome == QLatin1String("v")) {
            // The element alone counts as a value: a formula with an empty result is an empty
            // cell, not one left uncalculated.
            dentroV = temValor = true;
        } else if (dentroC && nome == QLatin1String("f")) {
            // The formula itself is not collected, as no flag that the text handler looks at is
            // set for it.
            temFormula = true;
        } else if (dentroC && nome == QLatin1String("is")) {
            dentroIs = true;
        } else if (dentroIs && nome == QLatin1String("t")) {
            dentroT = true;
        }
    };
    ev.Fim = [&](QStringView nome) {
        if (nome == QLatin1String("v")) {
            dentroV = false;
        } else if (nome == QLatin1String("t")) {
            dentroT = false;
        } else if (nome == QLatin1String("is")) {
            dentroIs = false;
        } else if (nome == QLatin1String("c")) {
            dentroC = false;
            // Leaves before the value is examined, so a bad cell past the columns wanted does not
            // stop the import.
            if (Colunas > 0 && coluna >= Colunas)
                return;
            // A formula saved by a program that does not calculate:
            // no value to read, which is not an empty cell.
            if (temFormula && !temValor) {
                // These positions are not in Poe's count, so they need the limit applied here.
                if (m_semValor.size() >= Limites.Celulas)
                    throw EErro(QStringLiteral("a planilha passa do limite de %1 células").arg(Numero(Limites.Celulas)));
                m_semValor.insert(quint64(linha) << 16 | quint64(coluna));
                // Poe is not called for this cell, so the row count is raised here; a last row
                // holding only such formulas would be missed otherwise.
                m_linhas = std::max(m_linhas, linha + 1);
                return;
            }
            QString texto;
            const QStringView aparado = QStringView(valor).trimmed();
            if (tipo == tcCompartilhado) {
                bool ok = false;
                const qlonglong i = aparado.toLongLong(&ok);
                // The index comes from the file: with 3 shared texts only 0, 1 and 2 are accepted.
                // If the shared part was absent, any index ends here.
                if (!ok || i < 0 || i >= qlonglong(compartilhados.size()))
                    throw EErro(QStringLiteral("a célula %1 aponta um texto que não existe")
                                    .arg(NomeCelula(linha, coluna)));
                texto = compartilhados[size_t(i)];
            } else if (tipo == tcInline) {
                texto = DecodificaEscapes(inline_);
            } else if (tipo == tcTexto) {
                texto = DecodificaEscapes(valor);
            } else if (tipo == tcLogico) {
                texto = aparado == QLatin1String("1") ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
            } else if (tipo == tcData) {
                // An ISO date written as such.
                const QDateTime dt = QDateTime::fromString(aparado.toString(), Qt::ISODate);
                // Midnight is taken as a date without a time: 2024-05-10T00:00:00 gives
                // "10/05/2024". What does not parse as a date keeps its original text.
                texto = dt.isValid() ? (dt.time() == QTime(0, 0)
                                            ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                                     : aparado.toString();
            } else if (!aparado.isEmpty()) {
                bool ok = false;
                const double n = aparado.toDouble(&ok);
                // Text that is not a number is kept instead of lost. The style index is checked
                // against the list, as a file may name a style it does not have, and the value is
                // then shown as a number.
                if (!ok)
                    texto = aparado.toString();
                else if (estilo >= 0 && estilo < int(estilosData.size()) && estilosData[size_t(estilo)])
                    texto = TextoData(n, base1904);
                else
                    texto = TextoNumero(n);
            }
            Poe(linha, coluna, texto);
        }
    };
    ev.Texto = [&](QStringView texto) {
        // A cell's own text is bounded like the rest.
        if (dentroV) {
            valor += texto;
            Conta(texto.size());
        } else if (dentroT) {
            inline_ += texto;
            Conta(texto.size());
        }
    };
    // Taken after the shared texts were counted, so a restart goes back to their total and not to
    // zero.
    const qint64 caracteresAntes = m_caracteres;
    LeParteXml(zip.z, parteFolha, true, Limites.TamanhoParte, ev, [&] {
        // Undoes only what the sheet's events wrote; shared texts, styles and the date system come
        // from other parts and stay. Any new variable the handlers change must be restored here
        // too.
        m_slotLinha.clear();
        m_linhasCelulas.clear();
        m_celulas = 0;
        m_semValor.clear();
        m_linhas = 0;
        m_caracteres = caracteresAntes;
        linhaAtual = -1;
        proximaColuna = linha = coluna = estilo = 0;
        tipo = tcNumero;
        valor.clear();
        inline_.clear();
        dentroV = dentroIs = dentroT = dentroC = temFormula = temValor = false;
    });
}

namespace {

// What the .xls declares, read from the compound file with every sector
// number and size checked against the file's real size, before the library
// (which allocates by the declared dimensions) sees it: the largest declared
// cell count of its sheets and its declared count of shared texts.
struct TDeclaradoXls {
    // Largest range among the sheets, not their sum.
    qint64 Celulas = 0;
    qint64 Textos = 0;
};

// Follows the compound file down to the workbook stream: allocation table, directory, stream, then
// its records. With `colunas` above 0, the width of a sheet can be cut to it; 0 takes the full
// declared width. A structure that does not hold together throws the damaged-file error.
TDeclaradoXls LeDeclaradoXls(const QByteArray &arq, int colunas)
{
    const auto falha = [] { return EErro(QStringLiteral("a planilha .xls está danificada")); };
    if (arq.size() < 512)
        throw falha();
    // Offsets are computed from numbers in the file, so each read is checked against the real
    // size.
    const auto u16 = [&](qint64 pos) -> quint32 {
        if (pos < 0 || pos + 2 > arq.size())
            throw falha();
        return qFromLittleEndian<quint16>(arq.constData() + pos);
    };
    const auto u32 = [&](qint64 pos) -> quint32 {
        if (pos < 0 || pos + 4 > arq.size())
            throw falha();
        return qFromLittleEndian<quint32>(arq.constData() + pos);
    };
    // The sector size is given as a power of two: 9 is 512 bytes and 12 is 4096. Other values
    // would make the positions below meaningless.
    const int deslocamento = int(u16(0x1E));
    if (deslocamento != 9 && deslocamento != 12)
        throw falha();
    const qint64 tamSetor = qint64(1) << deslocamento;
    // An upper bound for sector numbers, and also the step limit that ends a chain running in
    // circles. A 5632-byte file with 512-byte sectors gives 11 and holds 10 whole sectors after
    // the header.
    const qint64 setores = (arq.size() - 512) / tamSetor + 1;
    const auto posSetor = [&](quint32 s) -> qint64 {
        if (qint64(s) >= setores)
            throw falha();
        // The header takes the place of one sector, hence the plus one: sector 0 starts at byte
        // 512, or at 4096 with large sectors.
        return (qint64(s) + 1) * tamSetor;
    };
    // The FAT: its sectors listed in the header and the DIFAT chain.
    std::vector<quint32> setoresFat;
    for (int i = 0; i < 109; ++i) {
        const quint32 s = u32(0x4C + 4 * i);
        // Values from 0xFFFFFFFA up are marks, such as free or end of chain, and not sector
        // numbers.
        if (s < 0xFFFFFFFA)
            setoresFat.push_back(s);
    }
    quint32 difat = u32(0x44);
    for (qint64 passos = 0; difat < 0xFFFFFFFA; ++passos) {
        if (passos > setores)
            throw falha();
        const qint64 p = posSetor(difat);
        // The last four bytes of each DIFAT sector point to the next one, so a 512-byte sector
        // lists 127 entries, not 128.
        for (qint64 i = 0; i < tamSetor / 4 - 1; ++i) {
            const quint32 s = u32(p + 4 * i);
            if (s < 0xFFFFFFFA)
                setoresFat.push_back(s);
        }
        difat = u32(p + tamSetor - 4);
    }
    // A list longer than the file has sectors must repeat some; refusing it here keeps the table
    // built below in proportion to the file.
    if (qint64(setoresFat.size()) > setores)
        throw falha();
    std::vector<quint32> fat;
    for (const quint32 s : setoresFat) {
        const qint64 p = posSetor(s);
        for (qint64 i = 0; i < tamSetor / 4; ++i)
            fat.push_back(u32(p + 4 * i));
    }
    // Entry n of a table is the sector after n. From 3, with entry 3 holding 4 and entry 4 holding
    // an end mark, the result is 3, 4. The range test comes before the entry is used to advance,
    // and the length limit stops a loop.
    const auto cadeia = [&](quint32 inicio, const std::vector<quint32> &tabela, qint64 limite) {
        std::vector<quint32> c;
        for (quint32 s = inicio; s < 0xFFFFFFFA; s = tabela.at(s)) {
            if (s >= tabela.size() || qint64(c.size()) > limite)
                throw falha();
            c.push_back(s);
        }
        return c;
    };
    QByteArray diretorio;
    for (const quint32 s : cadeia(u32(0x30), fat, setores))
        diretorio += arq.mid(posSetor(s), tamSetor);
    quint32 inicioRaiz = 0xFFFFFFFE, inicioLivro = 0xFFFFFFFE;
    qint64 tamLivro = -1;
    for (qsizetype e = 0; e + 128 <= diretorio.size(); e += 128) {
        const char *d = diretorio.constData() + e;
        const int tipo = quint8(d[0x42]);
        // The length is in bytes and includes the final null; 64 is all the room the entry has.
        // "Book" declares 10, so the loop below takes offsets 0, 2, 4 and 6.
        const int tamNome = std::min<int>(qFromLittleEndian<quint16>(d + 0x40), 64);
        QString nome;
        for (int i = 0; i + 2 < tamNome; i += 2)
            nome += QChar(qFromLittleEndian<quint16>(d + i));
        // The root entry does not hold the workbook; its chain is the mini stream, needed when the
        // workbook is small.
        if (tipo == 5)
            inicioRaiz = qFromLittleEndian<quint32>(d + 0x74);
        else if (tipo == 2 && tamLivro < 0
                 && (nome.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0
                     || nome.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)) {
            inicioLivro = qFromLittleEndian<quint32>(d + 0x74);
            tamLivro = qFromLittleEndian<quint32>(d + 0x78);
        }
    }
    if (tamLivro < 0)
        throw falha();
    QByteArray livro;
    // The header's cutoff decides where the stream lives. The same sector number means a different
    // place in each case, so the right table must be used.
    if (tamLivro < qint64(u32(0x38))) {
        // A small stream lives in the mini stream, in 64-byte sectors.
        QByteArray mini;
        for (const quint32 s : cadeia(inicioRaiz, fat, setores))
            mini += arq.mid(posSetor(s), tamSetor);
        std::vector<quint32> miniFat;
        for (const quint32 s : cadeia(u32(0x3C), fat, setores)) {
            const qint64 p = posSetor(s);
            for (qint64 i = 0; i < tamSetor / 4; ++i)
                miniFat.push_back(u32(p + 4 * i));
        }
        for (const quint32 s : cadeia(inicioLivro, miniFat, mini.size() / 64))
            livro += mini.mid(qsizetype(s) * 64, 64);
    } else {
        for (const quint32 s : cadeia(inicioLivro, fat, setores))
            livro += arq.mid(posSetor(s), tamSetor);
    }
    // The last sector is padded, and the padding must not be read as records. A declared size
    // larger than the chain is cut to what was found.
    livro.truncate(qsizetype(std::min<qint64>(tamLivro, livro.size())));

    TDeclaradoXls r;
    for (qsizetype p = 0; p + 4 <= livro.size();) {
        const quint16 id = qFromLittleEndian<quint16>(livro.constData() + p);
        const quint16 tam = qFromLittleEndian<quint16>(livro.constData() + p + 2);
        const char *d = livro.constData() + p + 4;
        // A record that runs past the end stops the scan, and the figures gathered so far are
        // returned.
        if (p + 4 + tam > livro.size())
            break;
        // A sheet's dimensions: first row, row after the last, then the same for columns. 0, 100,
        // 0 and 5 make 100 * 5 = 500 cells. A negative difference becomes 0, so two of them cannot
        // multiply into a positive count.
        if (id == 0x0200 && tam >= 14) {
            const qint64 linhas = qint64(qFromLittleEndian<quint32>(d + 4)) - qFromLittleEndian<quint32>(d);
            qint64 cols = qint64(qFromLittleEndian<quint16>(d + 10)) - qFromLittleEndian<quint16>(d + 8);
            if (colunas > 0)
                cols = std::min<qint64>(cols, colunas);
            r.Celulas = std::max(r.Celulas, std::max<qint64>(linhas, 0) * std::max<qint64>(cols, 0));
        } else if (id == 0x0200 && tam >= 10) {
            // The shorter form of the same record, with 16-bit row numbers.
            const qint64 linhas = qint64(qFromLittleEndian<quint16>(d + 2)) - qFromLittleEndian<quint16>(d);
            const qint64 cols = qint64(qFromLittleEndian<quint16>(d + 6)) - qFromLittleEndian<quint16>(d + 4);
            r.Celulas = std::max(r.Celulas, std::max<qint64>(linhas, 0) * std::max<qint64>(cols, 0));
        } else if (id == 0x00FC && tam >= 8) {
            // The second number of the record is the count of distinct texts, the one that sets
            // how many are kept.
            r.Textos = std::max<qint64>(r.Textos, qFromLittleEndian<quint32>(d + 4));
        }
        p += 4 + tam;
    }
    return r;
}

} // namespace

// Checks the declared sizes first and only then gives the file to the library. The inner block
// ends before that, so the file and its bytes in memory are released by then.
void TLeitorPlanilha::AbreXls(const QString &arquivo)
{
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw EErro(f.errorString());
        if (f.size() > Limites.TamanhoArquivo)
            throw EErro(QStringLiteral("o arquivo tem %1, acima do limite de %2")
                            .arg(Mb(f.size()), Mb(Limites.TamanhoArquivo)));
        // The library reserves a cell for every row and column the sheet
        // declares, whatever it holds: the whole declared range counts.
        const TDeclaradoXls d = LeDeclaradoXls(f.readAll(), 0);
        if (d.Celulas > Limites.Celulas)
            throw EErro(QStringLiteral("a planilha declara %1 células, acima do limite de %2")
                            .arg(Numero(d.Celulas))
                            .arg(Numero(Limites.Celulas)));
        if (d.Textos > Limites.Textos)
            throw EErro(QStringLiteral("a planilha declara %1 textos, acima do limite de %2")
                            .arg(Numero(d.Textos))
                            .arg(Numero(Limites.Textos)));
    }
    const void *h = nullptr;
    const int r = freexl_open(QFile::encodeName(arquivo).constData(), &h);
    // Made before the result is tested, so the handle is closed on every way out, including the
    // exceptions thrown inside the cell loop.
    std::unique_ptr<const void, int (*)(const void *)> guarda(h, [](const void *p) {
        return p ? freexl_close(p) : 0;
    });
    if (r != FREEXL_OK)
        throw EErro(QStringLiteral("a planilha .xls não pôde ser lida (código %1 da libfreexl)").arg(r));
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &linhas, &colunas) != FREEXL_OK)
        throw EErro(QStringLiteral("a planilha .xls não tem planilhas"));
    // Poe would drop the extra columns anyway; cutting them here saves asking the library for
    // them.
    const unsigned short ultima = Colunas > 0 ? std::min<unsigned short>(colunas, (unsigned short)Colunas) : colunas;
    for (unsigned int l = 0; l < linhas; ++l) {
        for (unsigned short c = 0; c < ultima; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, l, c, &v) != FREEXL_OK)
                throw EErro(QStringLiteral("a célula da linha %1 não pôde ser lida").arg(l + 1));
            QString texto;
            switch (v.type) {
            case FREEXL_CELL_INT:
                texto = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                texto = TextoNumero(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                texto = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                // The library delivers dates already as ISO text, so there is no serial or date
                // system to deal with here. A text that does not parse gives an empty string,
                // which Poe ignores.
                texto = QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"))
                            .toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case FREEXL_CELL_DATETIME: {
                const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                // Same rule as in the .xlsx reader: a time of midnight is left out.
                texto = dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                  : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                break;
            }
            case FREEXL_CELL_TIME:
                texto = QString::fromLatin1(v.value.text_value);
                break;
            // Empty cells and unknown types leave the text empty, and Poe stores nothing.
            default:
                break;
            }
            // Rows and columns come in rising order, so Poe can append each cell to its row
            // without searching.
            Poe(int(l), int(c), texto);
        }
    }
}
