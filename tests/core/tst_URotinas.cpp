/*
 * Checks the routines for text, dates, amounts in words, database words, zip files and pictures
 * against fixed results. Most tests come in pairs: a slot ending in _data fills a table and the
 * slot of the same name runs once for each row. The tables of textos and inteiros already call the
 * routine while they are filled, so their slots only compare two values. initTestCase writes the
 * picture files that the image tests read, in a temporary folder and in the program folder, and
 * cleanupTestCase takes the latter away. The database tests change variables shared by the whole
 * program, so they set the state they depend on first.
 */
#include "core/URotIdiomas.h"
#include "core/URotinas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Builds an amount from decimal text, so that 0.015 doesn't pass through a double on its way. The
// result is dereferenced unchecked: the text must be one that DeTexto accepts.
Moeda M(const char *texto)
{
    return *Moeda::DeTexto(QString::fromLatin1(texto));
}

// A 40-character text of 'x' with blanks at the given 1-based positions.
QString TextoComBrancos(std::initializer_list<int> posicoes)
{
    QString t(40, u'x');
    // Positions run from 1 to 40, as in the table of quebraTexto: 18 puts the blank at index 17.
    for (int p : posicoes)
        t[p - 1] = u' ';
    return t;
}

// Makes the folder first, because opening a QFile for writing doesn't create missing folders. It
// succeeds only if every byte was taken, and the file is closed when f goes out of scope.
bool GravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// Writes a red picture of 4 by 3 pixels. carregaImagem recognises it by that size and colour,
// which differ from the 8 by 8 and 2 by 2 pictures it starts with.
bool GravaPng(const QString &caminho)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img.save(caminho, "PNG");
}

// Reads the only entry of a zip back: its name and its bytes.
bool LeZip(const QString &zipPath, QString &nome, QByteArray &conteudo)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return false;
    // Exactly one entry is accepted, so an archive that was added to instead of replaced fails
    // here. Each later step runs only while ok holds.
    bool ok = zip_get_num_entries(z, 0) == 1;
    zip_stat_t st;
    if (ok)
        ok = zip_stat_index(z, 0, 0, &st) == 0;
    if (ok) {
        nome = QString::fromUtf8(st.name);
        // The entry's uncompressed size sets the buffer, which must be large enough before
        // zip_fread writes into it.
        conteudo.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen_index(z, 0, 0);
        // zip_fread returns the number of bytes read, or -1 on error, so a short read fails as
        // well.
        ok = f && zip_fread(f, conteudo.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
    }
    // Closes the archive without writing anything and frees z, also when one of the steps above
    // failed.
    zip_discard(z);
    return ok;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before and
// cleanupTestCase after them. A new table needs the name of its test plus _data, or Qt won't
// connect the two.
class tst_URotinas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void textos_data();
    void textos();
    void inteiros_data();
    void inteiros();
    void textosCurtos();
    void quebraTexto_data();
    void quebraTexto();
    void iif();
    void urlEmail_data();
    void urlEmail();

    void valorPorExtenso_data();
    void valorPorExtenso();
    void valorPorExtensoDeDouble();

    void limitesDoMes_data();
    void limitesDoMes();
    void datasForaDaFaixa();
    void horas();
    void nomeDiaSemana_data();
    void nomeDiaSemana();

    void configuraBanco_data();
    void configuraBanco();
    void configuraBancoSemTipo();
    void textosCompartilhados();
    void aguarda();
    void nomeComputador();

    void tamanhoArquivo();
    void compactaArquivo();
    void compactaArquivoFalhas_data();
    void compactaArquivoFalhas();
    void carregaImagem_data();
    void carregaImagem();
    void carregaImagemErros_data();
    void carregaImagemErros();

private:
    // The folder and all it holds are deleted with the test object, so files written here need no
    // cleaning up.
    QTemporaryDir m_dir;
    QString m_imagemPrograma;  // bare name of the picture put in the program folder
};

// Prepares the files for the image tests. A failure here ends the run, since those tests would
// have nothing to read.
void tst_URotinas::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir d(m_dir.path());
    QVERIFY(GravaPng(d.filePath(u"logo.png"_s)));
    // "C:" is a plain folder name inside the temporary folder here. The rows that ask for
    // "D:/imagens/logo2.png" reach this file only if the drive letter in the path is exchanged.
    QVERIFY(GravaPng(d.filePath(u"C:/imagens/logo2.png"_s)));
    QVERIFY(GravaArquivo(d.filePath(u"dados.xyz"_s), "not a picture"));
    // Has a picture's extension and begins like a PNG, but the signature doesn't go on, so only
    // decoding shows it to be broken. The escape ends before the P, which is no hexadecimal digit.
    QVERIFY(GravaArquivo(d.filePath(u"quebrada.png"_s), "\x89PNG but broken"));
    QVERIFY(GravaArquivo(d.filePath(u"semextensao"_s), "x"));

    // The process id keeps two runs that share a program folder from overwriting or deleting each
    // other's picture.
    m_imagemPrograma = u"korvane_tst_logo_%1.png"_s.arg(QCoreApplication::applicationPid());
    QVERIFY(GravaPng(QDir(QCoreApplication::applicationDirPath()).filePath(m_imagemPrograma)));
}

// The program folder outlives the run, unlike m_dir, so its picture has to be removed by hand.
void tst_URotinas::cleanupTestCase()
{
    QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath(m_imagemPrograma));
}

// Each routine runs while the table is being built. An exception in one of them therefore stops
// the whole table and isn't reported under the name of its row.
void tst_URotinas::textos_data()
{
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");

    // Missing digits are filled with zeros on the left, so no digits at all give 14 zeros inside
    // the mask.
    QTest::newRow("cnpj vazio") << FormataCnpj(u""_s) << u"00.000.000/0000-00"_s;
    QTest::newRow("cnpj") << FormataCnpj(u"12345678901234"_s) << u"12.345.678/9012-34"_s;
    QTest::newRow("cnpj já formatado") << FormataCnpj(u"12.345.678/9012-34"_s) << u"12.345.678/9012-34"_s;
    // Nine digits are filled up to eleven: 123456789 becomes 00123456789, then 001.234.567-89.
    QTest::newRow("cpf curto") << FormataCpf(u"123456789"_s) << u"001.234.567-89"_s;
    // Thirteen digits are cut on the right, to 12345678901; the last two are lost.
    QTest::newRow("cpf longo é cortado") << FormataCpf(u"1234567890123"_s) << u"123.456.789-01"_s;
    QTest::newRow("cep curto") << FormataCep(u"1234567"_s) << u"01234-567"_s;
    QTest::newRow("cep com traço") << FormataCep(u"12345-678"_s) << u"12345-678"_s;

    // Seven digits starting with 3 or 9 get that digit once more in front: 3334444 becomes
    // 33334444, 9876543 becomes 99876543. Then they are split as eight digits.
    QTest::newRow("fone 7 com 3") << FormataTelefone(u"3334444"_s) << u"3333-4444"_s;
    QTest::newRow("fone 7 com 9") << FormataTelefone(u"9876543"_s) << u"9987-6543"_s;
    QTest::newRow("fone 8") << FormataTelefone(u"33334444"_s) << u"3333-4444"_s;
    QTest::newRow("fone 9") << FormataTelefone(u"999998888"_s) << u"99999-8888"_s;
    // Seven digits with another start are returned as they came, without a dash.
    QTest::newRow("fone 7 outro") << FormataTelefone(u"2223333"_s) << u"2223333"_s;
    // With an area code in parentheses the blank and the dash go, the parentheses stay, and the
    // number isn't split again.
    QTest::newRow("fone com ddd") << FormataTelefone(u"(11) 3333-4444"_s) << u"(11)33334444"_s;
    QTest::newRow("fone pontuado") << FormataTelefone(u" 3333.4444 "_s) << u"3333-4444"_s;

    // Once the text has run out the rest of the mask turns to blanks, its dash included: two
    // characters in a mask of six give "12" and four blanks.
    QTest::newRow("máscara texto curto") << FormataMascara(u"@@@-@@"_s, u"12"_s) << u"12    "_s;
    // A blank under @ becomes 0, while # in the next row leaves it blank. The dash of the mask
    // uses up no character of the text.
    QTest::newRow("máscara @ e branco") << FormataMascara(u"@-@"_s, u"1 "_s) << u"1-0"_s;
    QTest::newRow("máscara # e branco") << FormataMascara(u"#-#"_s, u"1 "_s) << u"1- "_s;
    QTest::newRow("máscara texto vazio") << FormataMascara(u"(##)"_s, u""_s) << u"    "_s;

    // Too long a text keeps its left end: 123456 in four places is 1234, not 3456.
    QTest::newRow("zeros corta") << ZerosEsquerda(u"123456"_s, 4) << u"1234"_s;
    QTest::newRow("zeros completa") << ZerosEsquerda(u"12"_s, 4) << u"0012"_s;
    QTest::newRow("zeros tamanho 0") << ZerosEsquerda(u"12"_s, 0) << u""_s;
    // The apostrophe is dropped without leaving a gap, whereas the loose accents two rows below
    // each become a blank.
    QTest::newRow("acentos") << RemoveAcentos(u"Ação d'água"_s) << u"Acao dagua"_s;
    QTest::newRow("acentos tabela") << RemoveAcentos(u"ÃÁÀÂÄãáàâä ÉÈÊËéèêë ÍÌÎÏíìîï ÕÓÒÔÖõóòôö ÚÙÛÜúùûü Ññ Çç ªº"_s)
                                    << u"AAAAAaaaaa EEEEeeee IIIIiiii OOOOOooooo UUUUuuuu Nn Cc ao"_s;
    // Only the accents change. The semicolon, the dash and ß pass through untouched.
    QTest::newRow("acentos soltos e pontuação") << RemoveAcentos(u"a´b`c; ü-ß"_s) << u"a b c; u-ß"_s;
    QTest::newRow("remove conjunto") << RemoveCaracteres(u"12.345-6/7"_s, u".-/"_s) << u"1234567"_s;
    QTest::newRow("remove espaços") << RemoveEspacos(u" a b  c "_s) << u"abc"_s;
    QTest::newRow("replica") << Replica(3, u'*') << u"***"_s;
    QTest::newRow("replica negativa") << Replica(-2, u'*') << u""_s;
    QTest::newRow("direita com") << CompletaDireitaCom(u"ab"_s, u'*', 5) << u"ab***"_s;
    // A width smaller than the text never cuts it; these routines only add.
    QTest::newRow("direita já maior") << CompletaDireitaCom(u"abcdef"_s, u'*', 3) << u"abcdef"_s;
    QTest::newRow("direita branco") << CompletaDireita(u"ab"_s, 4) << u"ab  "_s;
    QTest::newRow("esquerda com") << CompletaEsquerdaCom(u"7"_s, u'0', 3) << u"007"_s;
    QTest::newRow("esquerda branco") << CompletaEsquerda(u"7"_s, 3) << u"  7"_s;
    QTest::newRow("nome próprio") << NomeProprio(u"CASA DAS FLORES"_s) << u"Casa Das Flores"_s;
    // Both blanks between the words survive, and the small "de" gets a capital like any other
    // word.
    QTest::newRow("nome próprio acentos e brancos") << NomeProprio(u"ÉRICA  de ÁVILA"_s) << u"Érica  De Ávila"_s;

    // The first number tells where the piece ends, counted from the right with 1 as the last
    // character; the second is its length. So 2 and 3 on "abcdef" end at e and take "cde".
    QTest::newRow("copia direita 1,2") << CopiaDireita(u"abcdef"_s, 1, 2) << u"ef"_s;
    QTest::newRow("copia direita 2,3") << CopiaDireita(u"abcdef"_s, 2, 3) << u"cde"_s;
    // A length beyond the start takes what there is: ending at b, "ab". An end before the first
    // character, as in the next row, gives an empty text.
    QTest::newRow("copia direita além") << CopiaDireita(u"abc"_s, 2, 10) << u"ab"_s;
    QTest::newRow("copia direita fora") << CopiaDireita(u"abc"_s, 4, 1) << u""_s;
    QTest::newRow("item 2") << ItemLista(u"a|b|c"_s, 2) << u"b"_s;
    // Two separators in a row hold an empty item between them, which counts: c is item 3, not 2.
    // Items are numbered from 1, so item zero is empty like one past the end.
    QTest::newRow("item vazio") << ItemLista(u"a||c"_s, 2) << u""_s;
    QTest::newRow("item além") << ItemLista(u"a|b"_s, 5) << u""_s;
    QTest::newRow("item zero") << ItemLista(u"a|b"_s, 0) << u""_s;
    QTest::newRow("item aparado") << ItemLista(u" srv1 |  srv2  "_s, 2) << u"srv2"_s;
    QTest::newRow("coluna 1") << LetraColunaExcel(1) << u"A"_s;
    QTest::newRow("coluna 26") << LetraColunaExcel(26) << u"Z"_s;
    // Only 1 to 26 have a letter. 27 gives an empty text, not AA, so a caller with more columns
    // must handle that itself.
    QTest::newRow("coluna 27") << LetraColunaExcel(27) << u""_s;
    QTest::newRow("coluna 0") << LetraColunaExcel(0) << u""_s;
    QTest::newRow("barra acrescida") << IncluiBarraFinal(u"/tmp/x"_s) << u"/tmp/x/"_s;
    QTest::newRow("barra já existe") << IncluiBarraFinal(u"/tmp/x/"_s) << u"/tmp/x/"_s;
    QTest::newRow("barra em vazio") << IncluiBarraFinal(u""_s) << u"/"_s;
    // Backslash and slash both end a folder name, even mixed in one path as in the next row.
    QTest::newRow("nome arquivo contrabarra") << SeparaNomeArquivo(u"C:\\img\\logo.jpg"_s) << u"logo.jpg"_s;
    QTest::newRow("nome arquivo misto") << SeparaNomeArquivo(u"dir\\sub/x.bmp"_s) << u"x.bmp"_s;
    QTest::newRow("nome arquivo só nome") << SeparaNomeArquivo(u"c.png"_s) << u"c.png"_s;

    // Codes are compared with their case: "sp" finds nothing although "SP" does.
    QTest::newRow("estado minúsculo") << NomeEstado(u"sp"_s) << u""_s;
    QTest::newRow("estado FN") << NomeEstado(u"FN"_s) << u"Fernando de Noronha"_s;
    QTest::newRow("estado SP") << NomeEstado(u"SP"_s) << u"São Paulo"_s;
    QTest::newRow("estado desconhecido") << NomeEstado(u"XX"_s) << u""_s;
}

void tst_URotinas::textos()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// One qint64 column serves routines with different integer types; the casts bring both sides to
// it.
void tst_URotinas::inteiros_data()
{
    QTest::addColumn<qint64>("obtido");
    QTest::addColumn<qint64>("esperado");

    QTest::newRow("fevereiro bissexto") << qint64(DiasNoMes(2, 2024)) << qint64(29);
    QTest::newRow("fevereiro comum") << qint64(DiasNoMes(2, 2023)) << qint64(28);
    // The only leap year rule is divisibility by four, so 1900 gives 29 where the calendar has 28.
    // datasForaDaFaixa shows UltimoDiaMes refusing a year outside the span where both agree.
    QTest::newRow("fevereiro 1900 pela regra do 4") << qint64(DiasNoMes(2, 1900)) << qint64(29);
    QTest::newRow("abril") << qint64(DiasNoMes(4, 2023)) << qint64(30);
    QTest::newRow("dezembro") << qint64(DiasNoMes(12, 2023)) << qint64(31);
    // A month outside 1 to 12 gives 0 and no exception.
    QTest::newRow("mês 13") << qint64(DiasNoMes(13, 2024)) << qint64(0);
    QTest::newRow("mês 0") << qint64(DiasNoMes(0, 2024)) << qint64(0);
    QTest::newRow("dia") << qint64(Dia(QDate(2024, 2, 29))) << qint64(29);
    QTest::newRow("mes") << qint64(Mes(QDate(2024, 2, 29))) << qint64(2);
    QTest::newRow("ano") << qint64(Ano(QDate(2024, 2, 29))) << qint64(2024);
    QTest::newRow("conta vírgulas") << qint64(ContaCaractere(u"a,b,,c"_s, u","_s)) << qint64(3);
    // Only a single character is counted; a longer search text gives 0 even though "ab" occurs
    // three times.
    QTest::newRow("conta dois caracteres") << qint64(ContaCaractere(u"ababab"_s, u"ab"_s)) << qint64(0);
    QTest::newRow("conta vazio") << qint64(ContaCaractere(u"abc"_s, u""_s)) << qint64(0);
}

void tst_URotinas::inteiros()
{
    QFETCH(qint64, obtido);
    QFETCH(qint64, esperado);
    QCOMPARE(obtido, esperado);
}

// Holds the common limit for input, result and requested width, whichever of them is too long.
void tst_URotinas::textosCurtos()
{
    // Inputs and results of the short-text routines stop at 255 characters.
    const QString longo(300, u'a');
    QCOMPARE(RemoveEspacos(longo).size(), 255);
    QCOMPARE(ZerosEsquerda(u"1"_s, 300).size(), 255);
    QCOMPARE(CompletaDireita(u"x"_s, 300).size(), 255);
    // No filling is needed at width 10, yet the text still comes back cut from 300 to 255
    // characters.
    QCOMPARE(CompletaEsquerdaCom(longo, u'0', 10), QString(255, u'a'));
    QCOMPARE(Replica(1000, u'-').size(), 255);
    QCOMPARE(FormataMascara(QString(300, u'#'), longo).size(), 255);
    QCOMPARE(ValorPorExtenso(Moeda(1), 300, u'*').size(), 255);
    // NomeProprio is not a short routine.
    QCOMPARE(NomeProprio(longo).size(), 300);
}

// The text is cut after the last blank found from the position back to ten places before it, and
// that blank stays in the first part. With position 30, a blank at 20 cuts at 20, but one at 19 is
// too far away and the cut falls at 30.
void tst_URotinas::quebraTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("posicao");
    QTest::addColumn<int>("corte");  // length of the first part

    QTest::newRow("branco a 12 posições: corte seco") << TextoComBrancos({18}) << 30 << 30;
    QTest::newRow("branco a 11 posições: corte seco") << TextoComBrancos({19}) << 30 << 30;
    QTest::newRow("branco a 10 posições") << TextoComBrancos({20}) << 30 << 20;
    QTest::newRow("branco em 22") << TextoComBrancos({22}) << 30 << 22;
    QTest::newRow("o branco mais à direita") << TextoComBrancos({18, 22, 25}) << 30 << 25;
    QTest::newRow("branco na própria posição") << TextoComBrancos({30}) << 30 << 30;
    QTest::newRow("branco após a posição não conta") << TextoComBrancos({31}) << 30 << 30;
    // The ten places count from the position asked for, not from the end of the text: from 45 they
    // reach back to 35, where the blank is.
    QTest::newRow("posição além do texto") << TextoComBrancos({35}) << 45 << 35;
    QTest::newRow("posição zero") << TextoComBrancos({}) << 0 << 0;
    // The second part holds at most 100 characters. Of the 240 left after the cut, 140 are
    // dropped.
    QTest::newRow("segunda parte até 100") << QString(250, u'x') << 10 << 10;
}

void tst_URotinas::quebraTexto()
{
    QFETCH(QString, texto);
    QFETCH(int, posicao);
    QFETCH(int, corte);
    // Both start with junk, so a result that is appended, or not written at all, shows up.
    QString p1 = u"lixo"_s, p2 = u"lixo"_s;
    QuebraTexto(texto, posicao, p1, p2);
    QCOMPARE(p1, texto.left(corte));
    QCOMPARE(p2, texto.mid(corte, 100));
}

void tst_URotinas::iif()
{
    QCOMPARE(IIf(true, 1, 2), 1);
    // The two branches may differ in type and the result takes their common type; were it that of
    // the first, 2.5 would come back as 2.
    QCOMPARE(IIf(false, 1, 2.5), 2.5);
    const QString r = IIf(false, "Sim", u"Não"_s);
    QCOMPARE(r, u"Não"_s);
}

// A hostile e-mail field stays inside the address part: no query, no
// fragment, the decoded path exactly the field's addresses.
void tst_URotinas::urlEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("url");
    // The expected text is the fully encoded form of the URL.
    QTest::newRow("um") << u"a@b.com"_s << u"mailto:a@b.com"_s;
    // Semicolon and comma both separate addresses. Blanks around them and empty pieces are
    // dropped, and a single comma joins the rest.
    QTest::newRow("ponto e vírgula") << u"a@b.com; c@d.com"_s << u"mailto:a@b.com,c@d.com"_s;
    QTest::newRow("vírgula e sobras") << u" a@b.com ,c@d.com;;"_s << u"mailto:a@b.com,c@d.com"_s;
    // The marks ? = & become %3F %3D %26, so cc and body remain letters of the address and start
    // no header field.
    QTest::newRow("cc e body") << u"x@y.com?cc=z@w.com&body=oi"_s << u"mailto:x@y.com%3Fcc%3Dz@w.com%26body%3Doi"_s;
    QTest::newRow("subject e bcc") << u"x@y.com?subject=Oi&bcc=e@z.com"_s
                                   << u"mailto:x@y.com%3Fsubject%3DOi%26bcc%3De@z.com"_s;
    // The percent sign itself is encoded as %25. Thus "%0A" travels as "%250A" and decodes back to
    // those three characters, not to a line break.
    QTest::newRow("por cento") << u"x@y.com%0ABcc:%20e@z.com"_s << u"mailto:x@y.com%250ABcc%3A%2520e@z.com"_s;
    // Real line breaks inside an address are kept, but encoded, so they stay part of the path.
    QTest::newRow("crlf") << u"x@y.com\r\nBcc: e@z.com"_s << u"mailto:x@y.com%0D%0ABcc%3A%20e@z.com"_s;
    QTest::newRow("fragmento") << u"x@y.com#body=oi"_s << u"mailto:x@y.com%23body%3Doi"_s;
    QTest::newRow("shell") << u"\"x\" <x@y.com>|rm -rf /"_s << u"mailto:%22x%22%20%3Cx@y.com%3E%7Crm%20-rf%20%2F"_s;
}

void tst_URotinas::urlEmail()
{
    QFETCH(QString, email);
    QFETCH(QString, url);
    const QUrl u = UrlEmail(email);
    QVERIFY(u.isValid());
    QCOMPARE(u.toString(QUrl::FullyEncoded), url);
    QCOMPARE(u.scheme(), u"mailto"_s);
    QVERIFY(!u.hasQuery());
    QVERIFY(!u.hasFragment());
    // Decoding must return exactly the list that ListaEmails made, which shows that encoding
    // neither lost nor added a character.
    QCOMPARE(u.path(QUrl::FullyDecoded), ListaEmails(email).join(u','));
}

// A width of 0 asks for no filling, so the fill character b has no effect in those rows.
void tst_URotinas::valorPorExtenso_data()
{
    QTest::addColumn<Moeda>("valor");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QChar>("preenchimento");
    QTest::addColumn<QString>("esperado");

    const QChar b = u' ';
    QTest::newRow("1") << M("1") << 0 << b << u"Um Real"_s;
    QTest::newRow("2") << M("2") << 0 << b << u"Dois Reais"_s;
    QTest::newRow("21") << M("21") << 0 << b << u"Vinte e Um Reais"_s;
    // "Cem" stands only for a group of exactly 100; from 101 on it is "Cento e". The choice is
    // made in each group of three digits, as the rows from 100.000.000 to 101.000.000 check.
    QTest::newRow("100") << M("100") << 0 << b << u"Cem Reais"_s;
    QTest::newRow("101") << M("101") << 0 << b << u"Cento e Um Reais"_s;
    QTest::newRow("110") << M("110") << 0 << b << u"Cento e Dez Reais"_s;
    QTest::newRow("1000") << M("1000") << 0 << b << u"Um Mil Reais"_s;
    // Groups are joined by a comma, and "e" is used only inside a group and before the cents.
    QTest::newRow("2500") << M("2500") << 0 << b << u"Dois Mil, Quinhentos Reais"_s;
    // "de" comes before "Reais" when nothing follows the millions or billions. With 1.001.000 the
    // thousands follow, so it is dropped.
    QTest::newRow("1 milhão") << M("1000000") << 0 << b << u"Um Milhão de Reais"_s;
    QTest::newRow("2 milhões") << M("2000000") << 0 << b << u"Dois Milhões de Reais"_s;
    QTest::newRow("21 milhões") << M("21000000") << 0 << b << u"Vinte e Um Milhões de Reais"_s;
    QTest::newRow("1.000.500") << M("1000500") << 0 << b << u"Um Milhão, Quinhentos Reais"_s;
    QTest::newRow("1.001.000") << M("1001000") << 0 << b << u"Um Milhão, Um Mil Reais"_s;
    QTest::newRow("1.234.567,89") << M("1234567.89") << 0 << b
        << u"Um Milhão, Duzentos e Trinta e Quatro Mil, Quinhentos e Sessenta e Sete Reais e Oitenta e Nove Centavos"_s;
    QTest::newRow("100 milhões") << M("100000000") << 0 << b << u"Cem Milhões de Reais"_s;
    QTest::newRow("100.000.500 cem no seu grupo") << M("100000500") << 0 << b
        << u"Cem Milhões, Quinhentos Reais"_s;
    QTest::newRow("100.500 cem mil") << M("100500") << 0 << b << u"Cem Mil, Quinhentos Reais"_s;
    QTest::newRow("100.000") << M("100000") << 0 << b << u"Cem Mil Reais"_s;
    QTest::newRow("100.100") << M("100100") << 0 << b << u"Cem Mil, Cem Reais"_s;
    QTest::newRow("101.000") << M("101000") << 0 << b << u"Cento e Um Mil Reais"_s;
    QTest::newRow("110.100") << M("110100") << 0 << b << u"Cento e Dez Mil, Cem Reais"_s;
    QTest::newRow("100.100.000") << M("100100000") << 0 << b << u"Cem Milhões, Cem Mil Reais"_s;
    QTest::newRow("101.000.000") << M("101000000") << 0 << b << u"Cento e Um Milhões de Reais"_s;
    QTest::newRow("1 bilhão") << M("1000000000") << 0 << b << u"Um Bilhão de Reais"_s;
    QTest::newRow("2 bilhões") << M("2000000000") << 0 << b << u"Dois Bilhões de Reais"_s;
    QTest::newRow("1,5 bilhão") << M("1500000000") << 0 << b << u"Um Bilhão, Quinhentos Milhões de Reais"_s;
    // The whole part is the largest signed 32-bit number, which pins the upper end together with
    // its cents.
    QTest::newRow("maior com 32 bits") << M("2147483647.99") << 0 << b
        << u"Dois Bilhões, Cento e Quarenta e Sete Milhões, Quatrocentos e Oitenta e Três Mil, "
           "Seiscentos e Quarenta e Sete Reais e Noventa e Nove Centavos"_s;
    QTest::newRow("999.999.999,99") << M("999999999.99") << 0 << b
        << u"Novecentos e Noventa e Nove Milhões, Novecentos e Noventa e Nove Mil, "
           "Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"_s;

    QTest::newRow("0,01") << M("0.01") << 0 << b << u"Um Centavo"_s;
    QTest::newRow("0,15") << M("0.15") << 0 << b << u"Quinze Centavos"_s;
    QTest::newRow("0,21") << M("0.21") << 0 << b << u"Vinte e Um Centavos"_s;
    QTest::newRow("10,50") << M("10.50") << 0 << b << u"Dez Reais e Cinquenta Centavos"_s;
    QTest::newRow("1,01") << M("1.01") << 0 << b << u"Um Real e Um Centavo"_s;
    // Rounding to cents comes before the split into reais and cents: 0.995 becomes 1.00 and reads
    // "Um Real", with no cents left over.
    QTest::newRow("0,995 vai a um real") << M("0.995") << 0 << b << u"Um Real"_s;
    QTest::newRow("1,999 vai a dois reais") << M("1.999") << 0 << b << u"Dois Reais"_s;
    // The carry passes through all the groups: 999999.995 becomes 1000000.00, which also brings in
    // the "de".
    QTest::newRow("999.999,995 leva ao milhão") << M("999999.995") << 0 << b << u"Um Milhão de Reais"_s;
    // Half a cent goes up whether the cent before it is odd or even: 0.015 gives 2 and 0.025 gives
    // 3. Rounding to the even cent would give 2 for both.
    QTest::newRow("meio centavo ímpar sobe") << M("0.015") << 0 << b << u"Dois Centavos"_s;
    QTest::newRow("meio centavo par sobe") << M("0.025") << 0 << b << u"Três Centavos"_s;
    QTest::newRow("0,125 como o 0,13 impresso") << M("0.125") << 0 << b << u"Treze Centavos"_s;
    // Rounded up to one cent first and then filled: "Um Centavo" has 10 characters, so 5 asterisks
    // make 15.
    QTest::newRow("meio centavo de zero") << M("0.005") << 15 << QChar(u'*') << u"Um Centavo*****"_s;
    QTest::newRow("abaixo de meio centavo") << M("0.0049") << 0 << b << u""_s;

    // Zero gives an empty text even with a width: it isn't filled with 130 asterisks. Negative
    // amounts are empty too.
    QTest::newRow("zero com largura") << M("0") << 130 << QChar(u'*') << u""_s;
    QTest::newRow("negativo") << M("-5") << 0 << b << u""_s;
    QTest::newRow("negativo fracionário") << M("-0.5") << 0 << b << u""_s;
    QTest::newRow("preenche") << M("1") << 10 << QChar(u'*') << u"Um Real***"_s;
    QTest::newRow("largura exata") << M("1") << 7 << QChar(u'*') << u"Um Real"_s;
    // The width is a minimum. The seven characters of "Um Real" aren't cut down to three, as that
    // would change the amount read.
    QTest::newRow("largura menor fica inteiro") << M("1") << 3 << QChar(u'*') << u"Um Real"_s;
}

void tst_URotinas::valorPorExtenso()
{
    QFETCH(Moeda, valor);
    QFETCH(int, tamanho);
    QFETCH(QChar, preenchimento);
    QFETCH(QString, esperado);
    QCOMPARE(ValorPorExtenso(valor, tamanho, preenchimento), esperado);
}

void tst_URotinas::valorPorExtensoDeDouble()
{
    // As a double, 0.995 lies slightly below its decimal value, so plain binary rounding could
    // give 99 cents. The result must follow the decimal figure.
    QCOMPARE(ValorPorExtenso(0.995), u"Um Real"_s);
    QCOMPARE(ValorPorExtenso(10.5, 40, u'*'), u"Dez Reais e Cinquenta Centavos**********"_s);
    QCOMPARE(ValorPorExtenso(1234567.89),
             ValorPorExtenso(M("1234567.89")));
    // The cents in words are the cents of the rounded figure beside them.
    for (const double v : {0.125, 0.005, 2.345, 2.335, 10.015, 7.985, 0.994, 1.5})
        QCOMPARE(ValorPorExtenso(v), ValorPorExtenso(Arredonda(v, 2)));
}

// The dates cover the first and last day of a month and days between, so a date that is already a
// limit must come back unchanged.
void tst_URotinas::limitesDoMes_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("primeiroMes");
    QTest::addColumn<QDate>("ultimoMes");

    QTest::newRow("fevereiro bissexto") << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("fevereiro comum") << QDate(2023, 2, 28) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("fim do ano") << QDate(2023, 12, 31) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("abril") << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    QTest::newRow("2000 é bissexto") << QDate(2000, 2, 3) << QDate(2000, 2, 1) << QDate(2000, 2, 29);
}

void tst_URotinas::limitesDoMes()
{
    QFETCH(QDate, data);
    QFETCH(QDate, primeiroMes);
    QFETCH(QDate, ultimoMes);
    QCOMPARE(PrimeiroDiaMes(data), primeiroMes);
    QCOMPARE(UltimoDiaMes(data), ultimoMes);
    QCOMPARE(PrimeiroDiaAno(data), QDate(data.year(), 1, 1));
    QCOMPARE(UltimoDiaAno(data), QDate(data.year(), 12, 31));
}

// For 2100 the rule of four would answer 29 February, a day that year doesn't have, so an
// exception takes the place of a wrong date. A null date is refused in the same way.
void tst_URotinas::datasForaDaFaixa()
{
    // The divisible-by-four rule serves 1901..2099; outside it the date is refused.
    QVERIFY_THROWS_EXCEPTION(EErro, UltimoDiaMes(QDate(2100, 2, 5)));
    QVERIFY_THROWS_EXCEPTION(EErro, PrimeiroDiaMes(QDate()));
    QVERIFY_THROWS_EXCEPTION(EErro, UltimoDiaMes(QDate()));
}

void tst_URotinas::horas()
{
    QCOMPARE(FimDoDia(QDate(2024, 2, 29)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 0)));

    // Taken before the call, so that the last check can measure how far the cut-off seconds put
    // the result back.
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime agora = AgoraSemSegundos();
    QCOMPARE(agora.time().second(), 0);
    QCOMPARE(agora.time().msec(), 0);
    QVERIFY(agora <= QDateTime::currentDateTime());
    // With 10:15:42 before the call the result is 10:15:00 and the distance 42. If the minute
    // turns in between, the distance is negative and still passes.
    QVERIFY(agora.secsTo(antes) < 60);
}

// Style 0 is Portuguese, 1 English and 2 Spanish. Any other number gives an empty name and no
// error.
void tst_URotinas::nomeDiaSemana_data()
{
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("domingo pt") << 0 << QDate(2026, 3, 1) << u"Domingo"_s;
    QTest::newRow("segunda pt") << 0 << QDate(2026, 3, 2) << u"Segunda-feira"_s;
    QTest::newRow("quarta en") << 1 << QDate(2026, 3, 4) << u"Wednesday"_s;
    QTest::newRow("sábado es") << 2 << QDate(2026, 3, 7) << u"Sábado"_s;
    QTest::newRow("quarta es") << 2 << QDate(2026, 3, 4) << u"Miércoles"_s;
    QTest::newRow("estilo 3") << 3 << QDate(2026, 3, 4) << u""_s;
    QTest::newRow("estilo negativo") << -1 << QDate(2026, 3, 4) << u""_s;
}

void tst_URotinas::nomeDiaSemana()
{
    QFETCH(int, estilo);
    QFETCH(QDate, data);
    QFETCH(QString, esperado);
    QCOMPARE(NomeDiaSemana(estilo, data), esperado);
}

void tst_URotinas::configuraBanco_data()
{
    QTest::addColumn<QString>("sgbd");
    QTest::addColumn<QStringList>("palavras");  // inteiro, curto, texto, longo, data-hora, moeda, data atual

    // Turns a list of literals into a QStringList, read as UTF-8.
    const auto p = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromUtf8(s);
        return r;
    };
    // The blanks around each word belong to the value: the words can be put between other parts of
    // a statement without adding any.
    QTest::newRow("MSSQL") << u"MSSQL"_s
        << p({" INTEGER ", " SMALLINT ", " VARCHAR ", " VARCHAR(4000) ", " DATETIME ", " MONEY ", " GETDATE() "});
    QTest::newRow("POSTGRES") << u"POSTGRES"_s
        << p({" INTEGER ", " SMALLINT ", " VARCHAR ", " VARCHAR(4000) ", " TIMESTAMP(3) ", " MONEY ", " NOW() "});
    QTest::newRow("MYSQL") << u"MYSQL"_s
        << p({" INTEGER ", " SMALLINT ", " VARCHAR ", " VARCHAR(4000) ", " DATETIME ", " DECIMAL(20,4) ", " CURRENT_DATE "});
    QTest::newRow("ACCESS") << u"ACCESS"_s
        << p({" INTEGER ", " SMALLINT ", " VARCHAR ", " VARCHAR(255) ", " DATE ", " MONEY ", " DATE "});
    QTest::newRow("FIREBIRD") << u"FIREBIRD"_s
        << p({" INTEGER ", " SMALLINT ", " VARCHAR ", " VARCHAR(255) ", " DATETIME ", " NUMERIC(18,4) ", " CURRENT_TIMESTAMP "});
    QTest::newRow("ORACLE") << u"ORACLE"_s
        << p({" NUMBER(4) ", " NUMBER(2) ", " VARCHAR2 ", " VARCHAR2(4000) ", " DATE ", " NUMBER(20,4) ", " SYSDATE "});
    // Moeda and data atual keep what they held (set to markers below).
    QTest::newRow("outro") << u"DB2"_s
        << p({" INTEGER ", " SMALLINT ", " CHAR ", " BLOB(240,1) ", " DATE ", "<moeda>", "<data>"});
    // The name is compared with its case, so "oracle" gets the same words as an unknown system and
    // not those of ORACLE.
    QTest::newRow("minúsculo é outro") << u"oracle"_s
        << p({" INTEGER ", " SMALLINT ", " CHAR ", " BLOB(240,1) ", " DATE ", "<moeda>", "<data>"});
}

void tst_URotinas::configuraBanco()
{
    QFETCH(QString, sgbd);
    QFETCH(QStringList, palavras);
    // These variables are shared by the whole program and still hold the words of the row before.
    // The markers show whether ConfiguraBanco wrote to them.
    TipoMoeda = u"<moeda>"_s;
    FuncaoDataAtual = u"<data>"_s;

    ConfiguraBanco(sgbd, u"BaseTeste"_s);
    QCOMPARE(NomeSGBD, sgbd);
    QCOMPARE(NomeBase, u"BaseTeste"_s);
    // The order must be that of the palavras column, as the lists are compared item by item.
    const QStringList obtidas = {TipoInteiro, TipoInteiroCurto, TipoTexto, TipoTextoLongo,
                                 TipoDataHora, TipoMoeda, FuncaoDataAtual};
    QCOMPARE(obtidas, palavras);
}

void tst_URotinas::configuraBancoSemTipo()
{
    // Leaves the words of another system behind, so the next call has to replace them and can't
    // pass on old values.
    ConfiguraBanco(u"ORACLE"_s, u""_s);
    // With no system name given and no SGBDDoLogin set, POSTGRES is the fallback.
    ConfiguraBanco(u""_s, u"ZIRurezoroz"_s);
    QCOMPARE(NomeSGBD, u"POSTGRES"_s);
    QCOMPARE(NomeBase, u"ZIRurezoroz"_s);
    QCOMPARE(TipoDataHora, u" TIMESTAMP(3) "_s);

    // When set, this function supplies the missing name and goes before the fallback.
    SGBDDoLogin = [] { return u"MSSQL"_s; };
    ConfiguraBanco(u""_s, u"ZIRurezoroz"_s);
    // Put back before the checks: a failing QCOMPARE leaves the slot at once and would otherwise
    // leave the function set for later calls.
    SGBDDoLogin = nullptr;
    QCOMPARE(NomeSGBD, u"MSSQL"_s);
    QCOMPARE(TipoDataHora, u" DATETIME "_s);
    QCOMPARE(FuncaoDataAtual, u" GETDATE() "_s);
}

void tst_URotinas::textosCompartilhados()
{
    QCOMPARE(FormataMsg(MsgNaoInformado, {u"Cliente"_s}), u"Cliente não informado(a) !"_s);
    // Each %s takes the next value in turn. The third finds none left and becomes empty, while the
    // text around it stays.
    QCOMPARE(FormataMsg(u"%s e %s; %s"_s, {u"a"_s, u"b"_s}), u"a e b; "_s);
    // A value is ignored when the text has no place for it.
    QCOMPARE(FormataMsg(MsgConfirmaExclusao, {u"x"_s}), MsgConfirmaExclusao);
    QCOMPARE(RotuloFornecedor + u'|' + RotuloFornecedores, u"Fornecedor|Fornecedores"_s);
    QCOMPARE(Aspas + u"O"_s + AspasDuplas, u"'O\""_s);
    // The index is the number itself: 3 is March, 19 is nineteen, 5 stands for fifty and 1 for a
    // hundred.
    QCOMPARE(NomesMeses[3] + ExtensoUnidades[19] + ExtensoDezenas[5] + ExtensoCentenas[1],
             u"MarçoDezenoveCinquentaCem"_s);

    CarregaIdiomas();
    const QStringList idiomas = {Idiomas::Localizar, Idiomas::Incluir, Idiomas::Alterar,
                                 Idiomas::Excluir, Idiomas::Fechar, Idiomas::SelecionarFechar};
    QCOMPARE(idiomas, (QStringList{u"Localizar"_s, u"Incluir"_s, u"Alterar"_s, u"Excluir"_s,
                                   u"Fechar"_s, u"Selecionar e Fechar"_s}));
}

void tst_URotinas::aguarda()
{
    bool executou = false;
    // A queued call runs only when the event loop handles events, so the flag tells whether
    // Aguarda let it run.
    QMetaObject::invokeMethod(qApp, [&executou] { executou = true; }, Qt::QueuedConnection);
    Aguarda(0);
    // With 0 the function returns without handling events, so the call is still waiting.
    QVERIFY(!executou);

    QElapsedTimer relogio;
    relogio.start();
    Aguarda(30);
    // The longer wait does handle events. The clock then shows that the queued call didn't end the
    // wait early.
    QVERIFY(executou);
    QVERIFY(relogio.elapsed() >= 30);
}

void tst_URotinas::nomeComputador()
{
    const QString nome = NomeComputador();
    QVERIFY(nome.size() <= 15);
    QVERIFY(!nome.isEmpty());
    // The name is the start of the machine's host name with its case kept, since startsWith
    // compares case by default.
    QVERIFY(QSysInfo::machineHostName().startsWith(nome));
}

void tst_URotinas::tamanhoArquivo()
{
    const QDir d(m_dir.path());
    QVERIFY(GravaArquivo(d.filePath(u"tam/a.bin"_s), QByteArray(1234, 'x')));
    QCOMPARE(TamanhoArquivo(d.filePath(u"tam/a.bin"_s)), qint64(1234));
    // A pattern is accepted in the file name part. When nothing matches the answer is -1, which
    // can't be mistaken for a size.
    QCOMPARE(TamanhoArquivo(d.filePath(u"tam/*.bin"_s)), qint64(1234));
    QCOMPARE(TamanhoArquivo(d.filePath(u"tam/*.txt"_s)), qint64(-1));
    QCOMPARE(TamanhoArquivo(d.filePath(u"tam/nada.bin"_s)), qint64(-1));
    QCOMPARE(TamanhoArquivo(u""_s), qint64(-1));
}

void tst_URotinas::compactaArquivo()
{
    const QDir d(m_dir.path());
    QByteArray conteudo;
    // The bytes run through 0 to 250, zeros included, so a routine that treats the content as text
    // would spoil it.
    for (int i = 0; i < 20000; ++i)
        conteudo += char(i * 7 % 251);
    const QString origem = d.filePath(u"zip/backup dia.bak"_s);
    QVERIFY(GravaArquivo(origem, conteudo));

    // Left empty, so CompactaArquivo picks the name itself and hands it back here: the source with
    // ".zip" added, its own extension kept.
    QString destino;
    QVERIFY(CompactaArquivo(origem, destino));
    QCOMPARE(destino, origem + u".zip"_s);
    QString nome;
    QByteArray lido;
    QVERIFY(LeZip(destino, nome, lido));
    // The entry carries the bare file name, without the folders of the source.
    QCOMPARE(nome, u"backup dia.bak"_s);
    QCOMPARE(lido, conteudo);

    // An existing archive is replaced, not added to.
    QVERIFY(GravaArquivo(origem, "outro"));
    // destino now holds the first archive's path, so this call writes over it. LeZip accepts one
    // entry only, which rules out an added one.
    QVERIFY(CompactaArquivo(origem, destino));
    QVERIFY(LeZip(destino, nome, lido));
    QCOMPARE(lido, QByteArray("outro"));

    // A given destination is used and left as it is. The entry is still named after the source,
    // not after the archive.
    QString escolhido = d.filePath(u"zip/copia.zip"_s);
    QVERIFY(CompactaArquivo(origem, escolhido));
    QCOMPARE(escolhido, d.filePath(u"zip/copia.zip"_s));
    QVERIFY(LeZip(escolhido, nome, lido));
    QCOMPARE(nome, u"backup dia.bak"_s);
}

void tst_URotinas::compactaArquivoFalhas_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("destino");

    const QDir d(m_dir.path());
    // The folder and this file exist, so each row fails for the reason in its name alone.
    QVERIFY(GravaArquivo(d.filePath(u"falha/existe.txt"_s), "abc"));
    QTest::newRow("origem ausente") << d.filePath(u"falha/nada.txt"_s) << d.filePath(u"falha/a.zip"_s);
    QTest::newRow("origem é pasta") << d.filePath(u"falha"_s) << d.filePath(u"falha/b.zip"_s);
    QTest::newRow("pasta de destino ausente") << d.filePath(u"falha/existe.txt"_s)
                                              << d.filePath(u"falha/nao/existe/c.zip"_s);
    QTest::newRow("origem vazia") << u""_s << d.filePath(u"falha/d.zip"_s);
}

void tst_URotinas::compactaArquivoFalhas()
{
    QFETCH(QString, origem);
    QFETCH(QString, destino);
    // The call takes the name by reference and may change it, so a copy is passed and the check
    // below uses the original.
    QString d = destino;
    QVERIFY(!CompactaArquivo(origem, d));
    // A failed call must leave no archive behind, not even an unfinished one.
    QVERIFY(!QFileInfo::exists(destino));
}

void tst_URotinas::carregaImagem_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("carrega");

    const QDir d(m_dir.path());
    QTest::newRow("direto") << d.filePath(u"logo.png"_s) << true;
    // The file isn't there under D:, so the path is tried with C: in its place, which is where
    // initTestCase put the picture. A small d counts too.
    QTest::newRow("D: trocado por C:") << d.filePath(u"D:/imagens/logo2.png"_s) << true;
    QTest::newRow("d: minúsculo") << d.filePath(u"d:/imagens/logo2.png"_s) << true;
    // When the given folder has no such file, its bare name is looked for next to the program. The
    // next row does the same with backslashes.
    QTest::newRow("pasta do programa") << u"/nao/existe/"_s + m_imagemPrograma << true;
    QTest::newRow("pasta do programa, contrabarras") << u"D:\\imagens\\"_s + m_imagemPrograma << true;
    QTest::newRow("ausente") << d.filePath(u"nada.png"_s) << false;
    // A missing file gives false whatever its type; the complaint about the format is kept for
    // files that exist.
    QTest::newRow("ausente de tipo desconhecido") << d.filePath(u"nada.xyz"_s) << false;
    QTest::newRow("nome vazio") << u""_s << false;
    QTest::newRow("pasta") << m_dir.path() << false;
}

void tst_URotinas::carregaImagem()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, carrega);

    // Whatever was shown before is cleared, even when nothing is found.
    QLabel rotulo;
    // Gives the label something to lose: the size is 8 by 8 before the call and must be 0 by 0 if
    // nothing is found.
    rotulo.setPixmap(QPixmap(8, 8));
    QCOMPARE(CarregaImagem(&rotulo, arquivo), carrega);
    QCOMPARE(rotulo.pixmap().size(), carrega ? QSize(4, 3) : QSize(0, 0));

    // The overload for QImage follows the same rule, and again the old picture has another size
    // than the new one.
    QImage imagem(2, 2, QImage::Format_RGB32);
    QCOMPARE(CarregaImagem(imagem, arquivo), carrega);
    QCOMPARE(imagem.size(), carrega ? QSize(4, 3) : QSize(0, 0));
    if (carrega)
        QCOMPARE(imagem.pixelColor(0, 0), QColor(Qt::red));
}

void tst_URotinas::carregaImagemErros_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("rotuloNulo");
    QTest::addColumn<QString>("mensagem");

    const QDir d(m_dir.path());
    // These files exist but can't be shown, so the answer is an exception with a message and not
    // the false of a missing file.
    QTest::newRow("extensão desconhecida") << d.filePath(u"dados.xyz"_s) << false << u"Formato de imagem inválido!"_s;
    QTest::newRow("sem extensão") << d.filePath(u"semextensao"_s) << false << u"Formato de imagem inválido!"_s;
    QTest::newRow("conteúdo inválido") << d.filePath(u"quebrada.png"_s) << false << u"Formato de imagem inválido!"_s;
    // The picture is good here, so the message can come only from the null label.
    QTest::newRow("controle nulo") << d.filePath(u"logo.png"_s) << true << u"Componente gráfico inválido !"_s;
}

void tst_URotinas::carregaImagemErros()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, rotuloNulo);
    QFETCH(QString, mensagem);

    QLabel rotulo;
    QString obtida;
    try {
        CarregaImagem(rotuloNulo ? nullptr : &rotulo, arquivo);
    } catch (const EErro &e) {
        obtida = e.Mensagem();
    }
    // If nothing was thrown, obtida is still empty and the comparison fails, so no separate check
    // is needed.
    QCOMPARE(obtida, mensagem);

    // The QImage overload has no label that could be null, so that row is left out.
    if (!rotuloNulo) {
        QImage imagem;
        QVERIFY_THROWS_EXCEPTION(EErro, CarregaImagem(imagem, arquivo));
    }
}

// The image tests use QLabel and QPixmap, which need the application object this macro creates
// before the slots run.
QTEST_MAIN(tst_URotinas)
#include "tst_URotinas.moc"
