/*
 * Keeps the program's shared message texts and SQL dialect words, and offers helpers for texts,
 * amounts in words, dates, files, pictures and windows. ConfiguraBanco fills the dialect globals,
 * which stay empty until it runs, so it comes before any SQL is built from them. The document
 * formatters chain the text helpers: strip separators, pad with zeros, apply a mask. Word tables
 * indexed by number feed ValorPorExtenso, which works on whole cents. The picture loaders find the
 * file first and decode it second, so a missing picture gives false while an undecodable one
 * raises EErro.
 */
#include "URotinas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <zip.h>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Shared constants and texts

const QString FontePadrao = QStringLiteral("Tahoma");
const QString MoedaSingular = QStringLiteral("Real");
const QString MoedaPlural = QStringLiteral("Reais");

const QString MsgSemRegistrosAlteracao = QStringLiteral("Não existem registros p/ Alteração !");
const QString MsgSemRegistrosExclusao = QStringLiteral("Não existem registros p/ Exclusão !");
const QString MsgSemRegistrosConsulta = QStringLiteral("Não existem registros p/ Consulta !");
// The "%s" is filled in by FormataMsg, which takes the values in the order they appear.
const QString MsgNaoCadastrado = QStringLiteral("%s não cadastrado(a) !");
const QString MsgCadastroInativo = QStringLiteral("%s com cadastro inativo !");
const QString MsgNaoInformado = QStringLiteral("%s não informado(a) !");
const QString MsgSemResultadoRelatorio = QStringLiteral("Não houve resultado para o relatório !");
const QString MsgConfirmaExclusao = QStringLiteral("Deseja realmente excluir ?");
const QString MsgConfirmaCancelamento = QStringLiteral("Deseja realmente cancelar as alterações ?");

QString RotuloFornecedor = QStringLiteral("Fornecedor");
QString RotuloFornecedores = QStringLiteral("Fornecedores");

// Copies the template piece by piece and never rescans an inserted value, so a "%s" inside a value
// stays as text. "%s não informado(a) !" with "Nome" gives "Nome não informado(a) !". A place
// without a value becomes empty; surplus values are ignored.
QString FormataMsg(const QString &Mensagem, const QStringList &Valores)
{
    QString r;
    qsizetype inicio = 0;
    int n = 0;
    for (qsizetype p = Mensagem.indexOf(u"%s"); p >= 0; p = Mensagem.indexOf(u"%s", inicio)) {
        r += Mensagem.mid(inicio, p - inicio);
        r += n < Valores.size() ? Valores.at(n) : QString();
        ++n;
        inicio = p + 2;
    }
    return r + Mensagem.mid(inicio);
}

// ---------------------------------------------------------------------------
// Dialect

QString NomeSGBD;
QString NomeBase;
QString TipoInteiro;
QString TipoInteiroCurto;
QString TipoTexto;
QString TipoTextoLongo;
QString TipoDataHora;
QString TipoMoeda;
QString FuncaoDataAtual;

std::function<QString()> SGBDDoLogin;

namespace {

// One row of SQL words for a database. Each word carries a blank on both sides, so it can be
// joined into a statement without adding any.
struct PalavrasDialeto {
    const char16_t *sgbd;
    const char16_t *inteiro, *inteiroCurto, *texto, *textoLongo, *dataHora, *moeda, *dataAtual;
};

// A null moeda/dataAtual keeps what the variable held.
const PalavrasDialeto Dialetos[] = {
    {u"MSSQL", u" INTEGER ", u" SMALLINT ", u" VARCHAR ", u" VARCHAR(4000) ", u" DATETIME ", u" MONEY ", u" GETDATE() "},
    {u"POSTGRES", u" INTEGER ", u" SMALLINT ", u" VARCHAR ", u" VARCHAR(4000) ", u" TIMESTAMP(3) ", u" MONEY ", u" NOW() "},
    {u"MYSQL", u" INTEGER ", u" SMALLINT ", u" VARCHAR ", u" VARCHAR(4000) ", u" DATETIME ", u" DECIMAL(20,4) ", u" CURRENT_DATE "},
    {u"ACCESS", u" INTEGER ", u" SMALLINT ", u" VARCHAR ", u" VARCHAR(255) ", u" DATE ", u" MONEY ", u" DATE "},
    {u"FIREBIRD", u" INTEGER ", u" SMALLINT ", u" VARCHAR ", u" VARCHAR(255) ", u" DATETIME ", u" NUMERIC(18,4) ", u" CURRENT_TIMESTAMP "},
    {u"ORACLE", u" NUMBER(4) ", u" NUMBER(2) ", u" VARCHAR2 ", u" VARCHAR2(4000) ", u" DATE ", u" NUMBER(20,4) ", u" SYSDATE "},
};
// Used when the database name matches no row of Dialetos; its null entries leave the money type
// and current-date function as they were.
const PalavrasDialeto DialetoOutro = {
    nullptr, u" INTEGER ", u" SMALLINT ", u" CHAR ", u" BLOB(240,1) ", u" DATE ", nullptr, nullptr};

} // namespace

// Can be called again to change database. An empty SGBD is taken from SGBDDoLogin when that is
// set, else it is POSTGRES. The name must match a row exactly, capitals included: "postgres" gets
// DialetoOutro. Calling it with MYSQL and then an unknown name leaves TipoMoeda at " DECIMAL(20,4)
// ".
void ConfiguraBanco(const QString &SGBD, const QString &Base)
{
    QString sgbd = SGBD;
    if (sgbd.isEmpty())
        sgbd = SGBDDoLogin ? SGBDDoLogin() : QStringLiteral("POSTGRES");
    NomeBase = Base;
    NomeSGBD = sgbd;

    const PalavrasDialeto *d = &DialetoOutro;
    for (const auto &candidato : Dialetos) {
        if (sgbd == QStringView(candidato.sgbd)) {
            d = &candidato;
            break;
        }
    }
    TipoInteiro = QString::fromUtf16(d->inteiro);
    TipoInteiroCurto = QString::fromUtf16(d->inteiroCurto);
    TipoTexto = QString::fromUtf16(d->texto);
    TipoTextoLongo = QString::fromUtf16(d->textoLongo);
    TipoDataHora = QString::fromUtf16(d->dataHora);
    if (d->moeda)
        TipoMoeda = QString::fromUtf16(d->moeda);
    if (d->dataAtual)
        FuncaoDataAtual = QString::fromUtf16(d->dataAtual);
}

// ---------------------------------------------------------------------------
// Workstation and states

QString NomeComputador()
{
    return QSysInfo::machineHostName().left(15);
}

// Events keep being handled during the wait, so slots and timers can run, and even call back into
// the code that is waiting. Zero or a negative time returns at once without handling events.
void Aguarda(int Milissegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    // An event loop needs an application object; without one the thread simply sleeps.
    if (!QCoreApplication::instance()) {
        if (Milissegundos > 0)
            QThread::msleep(Milissegundos);
        return;
    }
    // An event loop of its own that a timer ends, instead of polling every
    // millisecond; again for what is left should the timer come early.
    for (qint64 resta = Milissegundos; resta > 0; resta = Milissegundos - relogio.elapsed()) {
        QEventLoop laco;
        QTimer::singleShot(std::chrono::milliseconds(resta), Qt::PreciseTimer, &laco, &QEventLoop::quit);
        laco.exec();
    }
}

// The key must be the two capital letters; anything else gives an empty string.
QString NomeEstado(const QString &UF)
{
    static const QHash<QString, QString> estados = {
        {u"AC"_s, u"Acre"_s}, {u"AL"_s, u"Alagoas"_s}, {u"AM"_s, u"Amazonas"_s},
        {u"AP"_s, u"Amapá"_s}, {u"BA"_s, u"Bahia"_s}, {u"CE"_s, u"Ceará"_s},
        {u"DF"_s, u"Distrito Federal"_s}, {u"ES"_s, u"Espírito Santo"_s},
        {u"FN"_s, u"Fernando de Noronha"_s}, {u"GO"_s, u"Goiás"_s}, {u"MA"_s, u"Maranhão"_s},
        {u"MG"_s, u"Minas Gerais"_s}, {u"MS"_s, u"Mato Grosso do Sul"_s},
        {u"MT"_s, u"Mato Grosso"_s}, {u"PA"_s, u"Pará"_s}, {u"PB"_s, u"Paraíba"_s},
        {u"PE"_s, u"Pernambuco"_s}, {u"PI"_s, u"Piauí"_s}, {u"PR"_s, u"Paraná"_s},
        {u"RJ"_s, u"Rio de Janeiro"_s}, {u"RN"_s, u"Rio Grande do Norte"_s},
        {u"RO"_s, u"Rondônia"_s}, {u"RR"_s, u"Roraima"_s}, {u"RS"_s, u"Rio Grande do Sul"_s},
        {u"SC"_s, u"Santa Catarina"_s}, {u"SE"_s, u"Sergipe"_s}, {u"SP"_s, u"São Paulo"_s},
        {u"TO"_s, u"Tocantins"_s},
    };
    return estados.value(UF);
}

// ---------------------------------------------------------------------------
// Word tables

const std::array<QString, 13> NomesMeses = {
    QString(), u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s, u"Abril"_s, u"Maio"_s, u"Junho"_s,
    u"Julho"_s, u"Agosto"_s, u"Setembro"_s, u"Outubro"_s, u"Novembro"_s, u"Dezembro"_s};

// Index 0 is an empty filler, so the index is the number itself. The table runs to 19 because
// those numbers have a word of their own and are not built from tens and units.
const std::array<QString, 20> ExtensoUnidades = {
    QString(), u"Um"_s, u"Dois"_s, u"Três"_s, u"Quatro"_s, u"Cinco"_s, u"Seis"_s,
    u"Sete"_s, u"Oito"_s, u"Nove"_s, u"Dez"_s, u"Onze"_s, u"Doze"_s, u"Treze"_s,
    u"Catorze"_s, u"Quinze"_s, u"Dezesseis"_s, u"Dezessete"_s, u"Dezoito"_s, u"Dezenove"_s};

const std::array<QString, 10> ExtensoDezenas = {
    QString(), u"Dez"_s, u"Vinte"_s, u"Trinta"_s, u"Quarenta"_s, u"Cinquenta"_s,
    u"Sessenta"_s, u"Setenta"_s, u"Oitenta"_s, u"Noventa"_s};

// Entry 1 is the round "Cem"; ValorPorExtenso replaces it with "Cento" when tens or units follow.
const std::array<QString, 10> ExtensoCentenas = {
    QString(), u"Cem"_s, u"Duzentos"_s, u"Trezentos"_s, u"Quatrocentos"_s, u"Quinhentos"_s,
    u"Seiscentos"_s, u"Setecentos"_s, u"Oitocentos"_s, u"Novecentos"_s};

// ---------------------------------------------------------------------------
// Texts

namespace {

constexpr int LimiteCurto = 255;

// The short-text routines see at most 255 characters, as their fixed-size
// strings did.
QString Curto(const QString &texto)
{
    return texto.left(LimiteCurto);
}

// Caps only the upper end; a zero or negative size passes through, and the callers have to cope
// with it.
int TamanhoCurto(int tamanho)
{
    return std::min(tamanho, LimiteCurto);
}

const QString SeparadoresDocumento = QStringLiteral(" -./");

} // namespace

// "#" copies the next character, "@" does too but turns a blank into "0", and any other mask
// character is a literal that uses up no text. The result is as long as the mask. Once the text
// runs out the rest is blanks, literals included: "##/##" with "12" gives "12" and three blanks.
// Text beyond the mask is dropped.
QString FormataMascara(const QString &Mascara, const QString &Texto)
{
    const QString mascara = Curto(Mascara);
    const QString texto = Curto(Texto);
    QString r;
    r.reserve(mascara.size());
    qsizetype p = 0;
    for (const QChar m : mascara) {
        if (p >= texto.size())
            r += u' ';
        else if (m == u'#')
            r += texto.at(p++);
        else if (m == u'@') {
            const QChar c = texto.at(p++);
            r += c == u' ' ? QChar(u'0') : c;
        } else
            r += m;
    }
    return r;
}

// "1234-567" loses its hyphen, is padded to "01234567" and comes out as "01234-567". The padding
// matters: with a shorter text the mask would end in blanks.
QString FormataCep(const QString &Texto)
{
    return FormataMascara(u"@@@@@-@@@"_s, ZerosEsquerda(RemoveCaracteres(Texto, SeparadoresDocumento), 8));
}

QString FormataCnpj(const QString &Texto)
{
    return FormataMascara(u"@@.@@@.@@@/@@@@-@@"_s,
                          ZerosEsquerda(RemoveCaracteres(Texto, SeparadoresDocumento), 14));
}

// An empty text is padded like any other and gives "000.000.000-00", so callers that want a blank
// field must test for it first.
QString FormataCpf(const QString &Texto)
{
    return FormataMascara(u"@@@.@@@.@@@-@@"_s,
                          ZerosEsquerda(RemoveCaracteres(Texto, SeparadoresDocumento), 11));
}

// Separators go first, so an already formatted number is formatted again with the same result.
// Parentheses are not among them and count towards the length.
QString FormataTelefone(const QString &Texto)
{
    QString t = RemoveCaracteres(Curto(Texto).trimmed(), SeparadoresDocumento);
    // Seven-digit numbers predate the extra leading digit of the area.
    if (t.size() == 7 && (t.at(0) == u'3' || t.at(0) == u'9'))
        t.prepend(t.at(0));
    // "3123456" has become "33123456" by now and gives "3312-3456"; nine digits split after the
    // fifth, "912345678" giving "91234-5678". Other lengths are returned without a hyphen.
    if (t.size() == 8 && !t.contains(u'-'))
        t.insert(4, u'-');
    else if (t.size() == 9 && !t.contains(u'-'))
        t.insert(5, u'-');
    return t;
}

// Conjunto is a set of single characters, not a substring to look for. Only the first 255
// characters of the text are read, so the result is never longer than that.
QString RemoveCaracteres(const QString &Texto, const QString &Conjunto)
{
    QString r;
    for (const QChar c : Curto(Texto))
        if (!Conjunto.contains(c))
            r += c;
    return r;
}

QString RemoveEspacos(const QString &Texto)
{
    return RemoveCaracteres(Texto, u" "_s);
}

// Takes out the characters of Aspas, then swaps each accented letter for its plain one. The swap
// is one for one, so from there on the length does not change; characters without an entry stay as
// they are.
QString RemoveAcentos(const QString &Texto)
{
    // Built on the first call and shared by the later ones.
    static const QHash<QChar, QChar> mapa = [] {
        QHash<QChar, QChar> m;
        const auto poe = [&m](QStringView de, char16_t para) {
            for (const QChar c : de)
                m.insert(c, QChar(para));
        };
        poe(u"ÃÁÀÂÄ", u'A');
        poe(u"ãáàâä", u'a');
        poe(u"ÉÈÊË", u'E');
        poe(u"éèêë", u'e');
        poe(u"ÍÌÎÏ", u'I');
        poe(u"íìîï", u'i');
        poe(u"ÕÓÒÔÖ", u'O');
        poe(u"õóòôö", u'o');
        poe(u"ÚÙÛÜ", u'U');
        poe(u"úùûü", u'u');
        poe(u"Ñ", u'N');
        poe(u"ñ", u'n');
        poe(u"Ç", u'C');
        poe(u"ç", u'c');
        poe(u"ª", u'a');
        poe(u"º", u'o');
        poe(u"´`", u' ');
        return m;
    }();
    QString r = RemoveCaracteres(Texto, QString(Aspas));
    for (QChar &c : r)
        c = mapa.value(c, c);
    return r;
}

// The result has exactly Tamanho characters, up to 255. A longer text keeps its left end: "7" with
// size 3 gives "007", while "12345" gives "123".
QString ZerosEsquerda(const QString &Texto, int Tamanho)
{
    const int tamanho = TamanhoCurto(Tamanho);
    if (tamanho <= 0)
        return QString();
    return Curto(Texto).left(tamanho).rightJustified(tamanho, u'0');
}

QString Replica(int Quantidade, QChar Caractere)
{
    return QString(std::max(0, TamanhoCurto(Quantidade)), Caractere);
}

// Unlike ZerosEsquerda, a text longer than Tamanho is not cut to it; only the 255 limit applies.
// Columns of fixed width therefore need the text shortened beforehand.
QString CompletaDireitaCom(const QString &Texto, QChar Caractere, int Tamanho)
{
    const QString t = Curto(Texto);
    const int tamanho = TamanhoCurto(Tamanho);
    return t.size() >= tamanho ? t : t.leftJustified(tamanho, Caractere);
}

QString CompletaDireita(const QString &Texto, int Tamanho)
{
    return CompletaDireitaCom(Texto, u' ', Tamanho);
}

QString CompletaEsquerdaCom(const QString &Texto, QChar Caractere, int Tamanho)
{
    const QString t = Curto(Texto);
    const int tamanho = TamanhoCurto(Tamanho);
    return t.size() >= tamanho ? t : t.rightJustified(tamanho, Caractere);
}

QString CompletaEsquerda(const QString &Texto, int Tamanho)
{
    return CompletaEsquerdaCom(Texto, u' ', Tamanho);
}

// Only a blank starts a new word, so "SÃO PAULO-SP" becomes "São Paulo-sp".
QString NomeProprio(const QString &Texto)
{
    QString r = Texto.toLower();
    for (qsizetype i = 0; i < r.size(); ++i)
        if (i == 0 || r.at(i - 1) == u' ')
            r[i] = r.at(i).toUpper();
    return r;
}

// From "ABCDE", Inicio 2 and Quantidade 3 cover positions 2 to 4 from the right and give "BCD", in
// the normal reading order.
QString CopiaDireita(const QString &Texto, int Inicio, int Quantidade)
{
    // Positions counted from the right: 1 is the last character. Only the
    // positions that exist are taken.
    const qsizetype n = Texto.size();
    // An Inicio below 1 uses up part of the quantity on positions that do not exist: 0 and 3 on
    // "ABCDE" leave positions 1 and 2, "DE".
    const qsizetype ultimaDireita = std::max<qsizetype>(Inicio, 1);
    // Widened before adding, so that a very large Quantidade, passed to mean "all the rest", does
    // not overflow an int.
    const qsizetype primeiraDireita = std::min<qsizetype>(qsizetype(Inicio) + Quantidade - 1, n);
    if (Quantidade <= 0 || primeiraDireita < ultimaDireita)
        return QString();
    return Texto.mid(n - primeiraDireita, primeiraDireita - ultimaDireita + 1);
}

// Looks for a blank at Posicao or up to ten characters before it, so that a word is not split.
// "Bom dia mundo" at 10 is cut after position 8 into "Bom dia " and "mundo"; the blank stays in
// the first part. With no blank in reach the cut falls at Posicao itself. Parte2 takes at most 100
// characters.
void QuebraTexto(const QString &Texto, int Posicao, QString &Parte1, QString &Parte2)
{
    int corte = std::max(Posicao, 0);
    for (int p = Posicao; p >= Posicao - 10; --p) {
        if (p >= 1 && p <= Texto.size() && Texto.at(p - 1) == u' ') {
            corte = p;
            break;
        }
    }
    Parte1 = Texto.left(corte);
    Parte2 = Texto.mid(corte, 100);
}

int ContaCaractere(const QString &Texto, const QString &Caractere)
{
    if (Caractere.size() != 1)
        return 0;
    return int(Texto.count(Caractere.at(0)));
}

// Covers the single-letter columns, 1 for "A" to 26 for "Z"; other numbers give an empty string.
QString LetraColunaExcel(int Coluna)
{
    if (Coluna < 1 || Coluna > 26)
        return QString();
    return QString(QChar(u'A' + Coluna - 1));
}

QString IncluiBarraFinal(const QString &Caminho)
{
    return Caminho.endsWith(u'/') ? Caminho : Caminho + u'/';
}

// Turns a configured folder into a path usable here. An empty text or one that starts with a drive
// letter gives an empty string, which the caller must treat as "no folder". A relative folder is
// placed under the user's documents. Nothing is created or checked on disk.
QString PastaLocal(const QString &Pasta)
{
    QString p = Pasta.trimmed();
    if (p.isEmpty())
        return QString();
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
    if (unidade.match(p).hasMatch())
        return QString();
    // Comes before the relative test: with its backslash, "\Notas" would be taken for a relative
    // path on Linux.
    p.replace(u'\\', u'/');
    if (QDir::isRelativePath(p))
        p = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(p);
    return QDir::cleanPath(p);
}

QString PastaPdfPadrao()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Korvane/PDF"));
}

// Items count from 1 and empty ones keep their place: item 3 of "A||C" is "C". A number out of
// range gives an empty string, just as an empty item does.
QString ItemLista(const QString &Lista, int N)
{
    const QStringList itens = Lista.split(u'|');
    if (N < 1 || N > itens.size())
        return QString();
    return itens.at(N - 1).trimmed();
}

QStringList ListaEmails(const QString &Emails)
{
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    QStringList enderecos;
    for (const QString &e : Emails.split(separador, Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            enderecos << e.trimmed();
    return enderecos;
}

// Each address is encoded on its own and joined afterwards, so the commas in the URL are only
// separators, and a "?" or "&" within an address cannot begin another part of the link. The "@" is
// left readable.
QUrl UrlEmail(const QString &Emails)
{
    QStringList codificados;
    for (const QString &e : ListaEmails(Emails))
        codificados << QString::fromLatin1(QUrl::toPercentEncoding(e, "@"));
    return QUrl(QStringLiteral("mailto:") + codificados.join(u','), QUrl::StrictMode);
}

// ---------------------------------------------------------------------------
// Amount in words

QString ValorPorExtenso(Moeda Valor, int Tamanho, QChar Preenchimento)
{
    // Cents first, halves up as every printed figure is rounded (0.125 reads
    // "Treze Centavos" beside "0,13"), carried into the integer part, so that
    // 0.995 reads "Um Real" and not a hundred cents.
    int64_t centavos = Valor.Bruto() / 100;
    // Bruto counts ten-thousandths: 0.125 is 1250, which gives 12 cents and a remainder of 50,
    // hence 13. For 0.995 the 99 cents become 100, one whole unit.
    if (Valor.Bruto() % 100 >= 50)
        ++centavos;
    // Zero, negative amounts and those that round to less than a cent give an empty string,
    // without the padding.
    if (centavos <= 0)
        return QString();
    int64_t I = centavos / 100;
    int C = int(centavos % 100);

    struct Escala {
        int64_t divisor;
        const char16_t *singular;
        const char16_t *plural;
    };
    // Groups above the millions share the millions' rule: they want " de"
    // before the currency when nothing follows them.
    static const Escala escalas[] = {
        {1'000'000'000'000LL, u"Trilhão", u"Trilhões"},
        {1'000'000'000LL, u"Bilhão", u"Bilhões"},
        {1'000'000LL, u"Milhão", u"Milhões"},
        {1'000LL, u"Mil", u"Mil"},
        {1LL, nullptr, nullptr},
    };

    QString W;
    // P: the currency name goes in the plural. D: " de" is due before it. G: the current group
    // already has a word, so the next one is joined with " e" and the group needs its scale name.
    bool P = false, D = false, G = false;
    for (const Escala &e : escalas) {
        const int64_t div = e.divisor;
        // Taken before the steps below reduce I, as it decides between "Milhão" and "Milhões".
        const int64_t grupo = I / div;
        // D: true for millions and above, unchanged for thousands, false for units.
        const auto marcaD = [&] {
            if (div >= 1'000'000)
                D = true;
            else if (div == 1)
                D = false;
        };
        // The three steps peel off hundreds, tens and the rest of the group. 1500 gives " Um" and
        // " Mil," in the thousands, then " Quinhentos" in the units: "Um Mil, Quinhentos Reais".
        if (I >= 100 * div) {
            const int64_t q = I / (100 * div);
            const int64_t r = I % (100 * div);
            // A round hundred within the group is "Cem" ("Cem Mil, Quinhentos").
            const bool cento = q == 1 && (I / div) % 100 > 0;
            W += u' ' + (cento ? u"Cento"_s : ExtensoCentenas[q]);
            P = G = true;
            marcaD();
            I = r;
        }
        // Starts at 20: 10 to 19 fall through to the next step, which finds them in
        // ExtensoUnidades. After this step at most 9 is left for it.
        if (I >= 20 * div) {
            if (G)
                W += u" e";
            W += u' ' + ExtensoDezenas[I / (10 * div)];
            P = G = true;
            marcaD();
            I %= 10 * div;
        }
        if (I >= div) {
            if (G)
                W += u" e";
            const int64_t n = I / div;
            W += u' ' + ExtensoUnidades[n];
            // Only a lone 1 in the units keeps the singular, "Um Real"; one thousand already reads
            // "Um Mil Reais".
            if (div > 1 || n > 1)
                P = true;
            G = true;
            marcaD();
            I %= div;
        }
        // Clearing G makes the next group start without " e". A group of zero wrote nothing, so it
        // gets no scale name either.
        if (div > 1 && G) {
            W += u' ' + QString::fromUtf16(grupo == 1 ? e.singular : e.plural) + u',';
            G = false;
            // Thousands after the millions cancel the " de": 2,000,000 reads "Dois Milhões de
            // Reais", but 2,001,000 reads "Dois Milhões, Um Mil Reais".
            if (div == 1000)
                D = false;
        }
    }
    if (D) {
        if (W.endsWith(u','))
            W.chop(1);
        W += u" de";
    }
    // W is empty when the amount has cents only; then no currency name is written.
    if (!W.isEmpty()) {
        if (W.endsWith(u','))
            W.chop(1);
        W += u' ' + (P ? MoedaPlural : MoedaSingular);
    }

    // The flags start over for the cents: D now means that there are cents, P that their name is
    // plural. 1.25 ends as "Um Real e Vinte e Cinco Centavos", 0.01 as "Um Centavo".
    P = D = false;
    if (C >= 20) {
        if (!W.isEmpty())
            W += u" e";
        W += u' ' + ExtensoDezenas[C / 10];
        P = D = true;
        C %= 10;
    }
    if (C >= 1) {
        if (!W.isEmpty())
            W += u" e";
        W += u' ' + ExtensoUnidades[C];
        if (C > 1)
            P = true;
        D = true;
    }
    if (P && D)
        W += u" Centavos";
    else if (D)
        W += u" Centavo";

    qsizetype inicio = 0;
    while (inicio < W.size() && W.at(inicio) == u' ')
        ++inicio;
    W = W.mid(inicio).left(LimiteCurto);
    const int tamanho = TamanhoCurto(Tamanho);
    // Tamanho only lengthens the text; a longer one is not cut to it.
    if (tamanho > 0 && W.size() < tamanho)
        W = W.leftJustified(tamanho, Preenchimento);
    return W;
}

// Converts to Moeda first, so both forms share the same rounding and wording.
QString ValorPorExtenso(double Valor, int Tamanho, QChar Preenchimento)
{
    return ValorPorExtenso(Moeda::DeDouble(Valor), Tamanho, Preenchimento);
}

// ---------------------------------------------------------------------------
// Dates

int Dia(const QDate &Data)
{
    return Data.day();
}

int Mes(const QDate &Data)
{
    return Data.month();
}

int Ano(const QDate &Data)
{
    return Data.year();
}

// The last whole second of the day, with the milliseconds at zero.
QDateTime FimDoDia(const QDate &Data)
{
    return QDateTime(Data, QTime(23, 59, 59, 0));
}

QDateTime AgoraSemSegundos()
{
    // The clock is read once; separate readings for date and time could fall on either side of
    // midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    const QTime t = agora.time();
    return QDateTime(agora.date(), QTime(t.hour(), t.minute()));
}

int DiasNoMes(int Mes, int Ano)
{
    switch (Mes) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return Ano % 4 == 0 ? 29 : 28;
    default:
        return 0;
    }
}

namespace {

// Raises EErro for a date that does not exist. A null QDate has month 0, so PrimeiroDiaMes and
// UltimoDiaMes raise for it.
QDate CodificaData(int ano, int mes, int dia)
{
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        throw EErro(QStringLiteral("Data inválida"));
    return d;
}

} // namespace

QDate PrimeiroDiaMes(const QDate &Data)
{
    return CodificaData(Data.year(), Data.month(), 1);
}

QDate UltimoDiaMes(const QDate &Data)
{
    return CodificaData(Data.year(), Data.month(), DiasNoMes(Data.month(), Data.year()));
}

// Unlike the month functions this one does not raise: a null date has year 0, which QDate does not
// accept, so the result is invalid too.
QDate PrimeiroDiaAno(const QDate &Data)
{
    return QDate(Data.year(), 1, 1);
}

QDate UltimoDiaAno(const QDate &Data)
{
    return QDate(Data.year(), 12, 31);
}

// Estilo 0 is Portuguese, 1 English and 2 Spanish; another style or an invalid date gives an empty
// string. The rows start on Sunday, and the remainder by 7 moves Qt's 7 to index 0.
QString NomeDiaSemana(int Estilo, const QDate &Data)
{
    static const char16_t *const nomes[3][7] = {
        {u"Domingo", u"Segunda-feira", u"Terça-feira", u"Quarta-feira", u"Quinta-feira",
         u"Sexta-feira", u"Sábado"},
        {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
        {u"Domingo", u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes", u"Sábado"},
    };
    if (Estilo < 0 || Estilo > 2 || !Data.isValid())
        return QString();
    return QString::fromUtf16(nomes[Estilo][Data.dayOfWeek() % 7]);  // Qt: Monday 1 .. Sunday 7
}

// ---------------------------------------------------------------------------
// Files and pictures

QString SeparaNomeArquivo(const QString &Caminho)
{
    // Accepts both kinds of slash on any system. With neither, both searches give -1 and the whole
    // text is the name.
    const qsizetype p = std::max(Caminho.lastIndexOf(u'/'), Caminho.lastIndexOf(u'\\'));
    return Caminho.mid(p + 1);
}

// -1 means not found, which keeps it apart from an empty file's 0. With "*" or "?" in the name,
// the size is that of the first match in name order, not a sum.
qint64 TamanhoArquivo(const QString &Arquivo)
{
    if (Arquivo.isEmpty())
        return -1;
    const QFileInfo info(Arquivo);
    const QString nome = info.fileName();
    if (nome.contains(u'*') || nome.contains(u'?')) {
        const QFileInfoList achados = info.dir().entryInfoList(
            {nome}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        return achados.isEmpty() ? -1 : achados.first().size();
    }
    return info.exists() ? info.size() : -1;
}

namespace {

// Tries the path as given, then with "D:" changed to "C:", then the bare file name in the
// executable's folder. An empty result means that none of them is a file.
QString LocalizaImagem(const QString &Arquivo)
{
    const auto existe = [](const QString &f) { return !f.isEmpty() && QFileInfo(f).isFile(); };
    if (existe(Arquivo))
        return Arquivo;
    QString alternativo = Arquivo;
    alternativo.replace(u"D:"_s, u"C:"_s, Qt::CaseInsensitive);
    if (existe(alternativo))
        return alternativo;
    const QString nome = SeparaNomeArquivo(Arquivo);
    if (nome.isEmpty())
        return QString();
    alternativo = QDir(QCoreApplication::applicationDirPath()).filePath(nome);
    return existe(alternativo) ? alternativo : QString();
}

// The extension alone decides whether the file is opened: without one, or with one Qt has no
// reader for, EErro is raised. A picture that fails to decode raises the same message.
QImage LeImagem(const QString &arquivo)
{
    const QByteArray formato = QFileInfo(arquivo).suffix().toLower().toLatin1();
    if (formato.isEmpty() || !QImageReader::supportedImageFormats().contains(formato))
        throw EErro(QStringLiteral("Formato de imagem inválido!"));
    QImageReader leitor(arquivo, formato);
    QImage imagem = leitor.read();
    if (imagem.isNull())
        throw EErro(QStringLiteral("Formato de imagem inválido!"));
    return imagem;
}

} // namespace

bool CarregaImagem(QLabel *Controle, const QString &Arquivo)
{
    if (!Controle)
        throw EErro(QStringLiteral("Componente gráfico inválido !"));
    // Cleared before the search, so a missing or unreadable picture leaves the label empty and not
    // with the previous one.
    Controle->clear();
    const QString arquivo = LocalizaImagem(Arquivo);
    if (arquivo.isEmpty())
        return false;
    Controle->setPixmap(QPixmap::fromImage(LeImagem(arquivo)));
    return true;
}

bool CarregaImagem(QImage &Imagem, const QString &Arquivo)
{
    Imagem = QImage();
    const QString arquivo = LocalizaImagem(Arquivo);
    if (arquivo.isEmpty())
        return false;
    Imagem = LeImagem(arquivo);
    return true;
}

// ArquivoCompactado is also an output: when empty it receives the source path plus ".zip", and it
// does so even if the call then returns false. An existing archive is replaced, not added to.
bool CompactaArquivo(const QString &Arquivo, QString &ArquivoCompactado)
{
    if (ArquivoCompactado.isEmpty())
        ArquivoCompactado = Arquivo + u".zip"_s;
    const QFileInfo origem(Arquivo);
    if (Arquivo.isEmpty() || !origem.isFile() || !origem.isReadable())
        return false;

    // Noted before anything is written, so that a failure removes only a file that was not there
    // before the call.
    const bool jaExistia = QFileInfo::exists(ArquivoCompactado);
    int erro = 0;
    zip_t *zip = zip_open(QFile::encodeName(ArquivoCompactado).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!zip)
        return false;

    bool ok = false;
    // From offset 0 to the end of the file. libzip reads the contents only in zip_close, so the
    // source must stay in place until then.
    if (zip_source_t *fonte = zip_source_file(zip, QFile::encodeName(Arquivo).constData(), 0, -1)) {
        ok = zip_file_add(zip, SeparaNomeArquivo(Arquivo).toUtf8().constData(), fonte,
                          ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
        // A successful zip_file_add hands the source over to the archive; after a failed one it is
        // still ours to free.
        if (!ok)
            zip_source_free(fonte);
    }
    // zip_close writes through a temporary file and renames it; on failure
    // the handle stays ours to discard.
    if (ok)
        ok = zip_close(zip) == 0;
    // A successful zip_close has already freed the handle, so discarding belongs to the failure
    // path alone.
    if (!ok) {
        zip_discard(zip);
        if (!jaExistia)
            QFile::remove(ArquivoCompactado);
    }
    return ok;
}

// An Altura below 1 maximises the window; otherwise it keeps its width, takes that height and is
// centred on its screen. An empty NomeFonte leaves the font alone.
void ConfiguraForm(QWidget *Janela, const QString &NomeFonte, int Altura)
{
    if (!Janela)
        return;
    if (!NomeFonte.isEmpty()) {
        QFont fonte = Janela->font();
        fonte.setFamily(NomeFonte);
        Janela->setFont(fonte);
    }
    if (Altura < 1) {
        Janela->setWindowState(Janela->windowState() | Qt::WindowMaximized);
        return;
    }
    Janela->resize(Janela->width(), Altura);
    if (QScreen *tela = Janela->screen()) {
        const QRect area = tela->availableGeometry();
        // The frame is centred, not just the contents, because move() places the frame's corner;
        // the title bar is thus counted in.
        QRect r = Janela->frameGeometry();
        r.moveCenter(area.center());
        Janela->move(r.topLeft());
    }
}
