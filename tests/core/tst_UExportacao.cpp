// The dataset exports, written from a real table and read back: the HTML
// table, the XML rowset, the delimited text by an RFC 4180 reader and the
// workbook through the XML inside its zip.

#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "dialogs/UCaixaTexto.h"
#include "support/BancoTeste.h"
#include "support/CasaTemporaria.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {
// Kept without ORDER BY or WHERE because the tests append their own clause. Those that open a grid
// model pass the key CdAmostra instead of an ORDER BY.
const QString Consulta = QStringLiteral(
    "SELECT CdAmostra, DsNome, DsObs, VlPreco, PcFator, DtVenda, DtHora, HrEntrega, InAtivo FROM Amostra");
// In the column order of Consulta and in the lower case the exports write. Its size is also the
// row width that LeXlsx pads to, so the two lists must change together.
const QStringList Nomes = {"cdamostra", "dsnome", "dsobs", "vlpreco", "pcfator", "dtvenda", "dthora",
                           "hrentrega", "inativo"};
// Longer than the VARCHAR column allows, so it goes into DsObs. Each ç takes two bytes in UTF-8,
// which makes 600 bytes out of 300 characters.
const QString TextoLongo = QString(300, QChar(u'ç'));

using TLinhas = QList<QList<QVariant>>;  // a null QVariant: no value

// A file that can't be opened gives an empty array, just like an empty file.
QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// RFC 4180: quoted fields may hold separators, quotes (doubled) and line
// breaks; an unquoted empty field is a null.
TLinhas LeCsv(const QString &texto)
{
    TLinhas linhas;
    QList<QVariant> linha;
    QString campo;
    // dentro is true between the quotes, citado once the current field has had an opening quote,
    // and temCampo once the field has begun, even if it is still empty.
    bool citado = false, dentro = false, temCampo = false;
    const auto fechaCampo = [&] {
        // A quoted empty field becomes an empty text and a bare one a null. Row 4, with an empty
        // DsNome, and row 2, with nulls, differ only by this.
        linha << ((citado || !campo.isEmpty()) ? QVariant(campo) : QVariant());
        campo.clear();
        citado = false;
        temCampo = false;
    };
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (dentro) {
            if (c == u'"') {
                // Two quotes inside a quoted field stand for one, and the index skips the second:
                // "a""b" reads as a"b. A single one closes the field.
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    dentro = false;
                }
            } else {
                campo += c;
            }
            continue;
        }
        // A quote opens a field only at its very start; later on it is an ordinary character.
        if (c == u'"' && campo.isEmpty() && !citado) {
            dentro = citado = temCampo = true;
        } else if (c == u',') {
            // Only CR followed by LF ends a line here. A lone CR or LF is taken as part of the
            // field.
            fechaCampo();
        } else if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
            fechaCampo();
            linhas << linha;
            linha.clear();
            ++i;
        } else {
            campo += c;
            temCampo = true;
        }
    }
    // Picks up a last line that has no line break. After a final CRLF both conditions are false,
    // so no empty row is added; after a final comma the row isn't empty and gets its last field.
    if (temCampo || !linha.isEmpty()) {
        fechaCampo();
        linhas << linha;
    }
    return linhas;
}

QString DesfazHtml(QString t)
{
    // The ampersand must come last. The text <b>&amp; is written as &lt;b&gt;&amp;amp; and turns
    // back into itself; undoing &amp; first would make new entities, such as &lt; out of &amp;lt;,
    // for the later steps to decode.
    return t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

// The cells of the HTML table: the title row first, then the data rows.
TLinhas LeHtml(const QString &html, QString &rodape)
{
    TLinhas linhas;
    // The dot has to match line breaks as well, since the rows span several lines and a cell may
    // hold a CRLF of its own.
    const QRegularExpression linhaRe(QStringLiteral("<TR class=(Normal|NormalNegrito)>(.*?)</TR>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression celulaRe(QStringLiteral("<TD[^>]*>(.*?)</TD>"),
                                      QRegularExpression::DotMatchesEverythingOption);
    // The opening row's cell is left open on purpose; the table proper
    // starts at the title row.
    auto it = linhaRe.globalMatch(html, html.indexOf(QStringLiteral("<TR class=NormalNegrito>")));
    while (it.hasNext()) {
        const auto m = it.next();
        QList<QVariant> linha;
        auto ic = celulaRe.globalMatch(m.captured(2));
        while (ic.hasNext()) {
            const QString t = ic.next().captured(1);
            // The bare &nbsp, with no semicolon, is the exports' mark for null. An empty cell
            // comes back as an empty text.
            linha << (t == "&nbsp" ? QVariant() : QVariant(DesfazHtml(t)));
        }
        // The footer is known by its text alone, so test data must not contain "Linhas:" or its
        // row would be taken for the footer.
        if (m.captured(2).contains("Linhas:"))
            rodape = m.captured(2).trimmed();
        else if (!linha.isEmpty())
            linhas << linha;
    }
    return linhas;
}

TLinhas LeXml(const QString &arquivo, QStringList &tipos)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&f);
    TLinhas linhas;
    QStringList campos;
    // atEnd() also turns true on a parse error, so broken XML ends the loop with the rows read so
    // far.
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // The schema comes before the rows in the file. Its declarations give the column order,
        // which the attributes of a row can't give.
        if (x.name() == QLatin1String("AttributeType")) {
            campos << x.attributes().value("name").toString();
        } else if (x.name() == QLatin1String("datatype")) {
            // Looked up by namespace, so the prefix chosen in the file doesn't matter.
            tipos << x.attributes().value("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882", "type").toString();
        } else if (x.name() == QLatin1String("row") && x.namespaceUri() == QLatin1String("#RowsetSchema")) {
            QList<QVariant> linha;
            // A null is written by leaving the attribute out, so a missing attribute gives a null
            // and an empty one an empty text.
            for (const QString &c : campos)
                linha << (x.attributes().hasAttribute(c) ? QVariant(x.attributes().value(c).toString()) : QVariant());
            linhas << linha;
        }
    }
    if (x.hasError())
        qWarning("XML: %s", qPrintable(x.errorString()));
    return linhas;
}

// Characters such as CR travel as "_x000D_" in the workbook's XML.
QString DesfazEscapeXlsx(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString r;
    qsizetype inicio = 0;
    auto it = re.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        r += t.mid(inicio, m.capturedStart() - inicio);
        // The four hex digits are one UTF-16 unit: _x000D_ gives 0x000D, the CR in DsObs of row 1.
        r += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        inicio = m.capturedEnd();
    }
    // The rest after the last escape, or the whole text when there was none.
    return r + t.mid(inicio);
}

// Reads one entry of the zip whole, sized by its uncompressed length. A missing entry gives an
// empty array, and the XML loops then end without finding an element.
QByteArray LeDoZip(zip_t *z, const char *nome)
{
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) != 0)
        return {};
    zip_file_t *f = zip_fopen(z, nome, 0);
    QByteArray dados(qsizetype(st.size), '\0');
    zip_fread(f, dados.data(), st.size);
    zip_fclose(f);
    return dados;
}

// Reads the letters as a number in base 26 with A as 1, then makes it zero-based: A1 gives 0, I2
// gives 8 and AA1 gives 1 * 26 + 1 - 1 = 26. The letters must be upper case.
int ColunaDaCelula(const QString &ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        c = c * 26 + (ch.unicode() - u'A' + 1);
    }
    return c - 1;
}

// The first sheet: cell texts or numbers by row and column; merged ranges.
TLinhas LeXlsx(const QString &arquivo, QStringList &mesclas, QString &nomeFolha)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    // Cells of type "s" hold a position in this list, so the order of the file must be kept. One t
    // element is taken as one string.
    QStringList compartilhadas;
    {
        QXmlStreamReader x(LeDoZip(z, "xl/sharedStrings.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("t"))
                compartilhadas << DesfazEscapeXlsx(x.readElementText());
    }
    {
        QXmlStreamReader x(LeDoZip(z, "xl/workbook.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
                nomeFolha = x.attributes().value("name").toString();
    }
    TLinhas linhas;
    // The sheet has been copied into memory by now, so the zip can be closed before the parsing
    // starts.
    QXmlStreamReader x(LeDoZip(z, "xl/worksheets/sheet1.xml"));
    zip_close(z);
    int linhaAtual = -1, coluna = -1;
    QString tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            // References count from 1 and the list from 0. Row numbers the file skips are filled
            // with empty rows, so that a list index still matches its sheet row.
            linhaAtual = x.attributes().value("r").toInt() - 1;
            while (linhas.size() <= linhaAtual)
                linhas << QList<QVariant>();
        } else if (x.name() == QLatin1String("c")) {
            // The position and type stay in these variables until the v or t element nested in the
            // cell brings its value.
            coluna = ColunaDaCelula(x.attributes().value("r").toString());
            tipo = x.attributes().value("t").toString();
        } else if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) {
            const QString t = DesfazEscapeXlsx(x.readElementText());
            QVariant v;
            // Only cells with a text type give a string; the others give a double. The tests tell
            // a text cell from a number by this.
            if (tipo == "s")
                v = compartilhadas.value(t.toInt());
            else if (tipo == "inlineStr" || tipo == "str")
                v = t;
            else
                v = t.toDouble();
            QList<QVariant> &l = linhas[linhaAtual];
            // Cells the file leaves out become nulls, so a later cell keeps its column.
            while (l.size() <= coluna)
                l << QVariant();
            l[coluna] = v;
        } else if (x.name() == QLatin1String("mergeCell")) {
            mesclas << x.attributes().value("ref").toString();
        }
    }
    // Pads the rows to the full width, so that a caller can index each column without checking the
    // size.
    for (QList<QVariant> &l : linhas)
        while (l.size() < Nomes.size())
            l << QVariant();
    return linhas;
}

// Kind ("t" attribute, "n" when absent) and number format of every cell of
// the first sheet, by reference ("B3"); the format through styles.xml.
QHash<QString, std::pair<QString, QString>> EstilosXlsx(const QString &arquivo)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    // These two formats are built into the workbook standard and don't have to be declared in
    // styles.xml; the others are read from its numFmt elements.
    QHash<int, QString> formatos{{0, QStringLiteral("General")}, {49, QStringLiteral("@")}};
    QList<int> estilos;  // cellXfs: numFmtId by style index
    {
        QXmlStreamReader x(LeDoZip(z, "xl/styles.xml"));
        // xf elements also occur in the list of named styles. Only those inside cellXfs count for
        // a cell's style index, so the others must not enter the list.
        bool emXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                emXfs = false;
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("numFmt"))
                formatos[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
            else if (x.name() == QLatin1String("cellXfs"))
                emXfs = true;
            else if (emXfs && x.name() == QLatin1String("xf"))
                estilos << x.attributes().value("numFmtId").toInt();
        }
    }
    QHash<QString, std::pair<QString, QString>> celulas;
    QXmlStreamReader x(LeDoZip(z, "xl/worksheets/sheet1.xml"));
    zip_close(z);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
            const auto a = x.attributes();
            const QString t = a.hasAttribute("t") ? a.value("t").toString() : QStringLiteral("n");
            // The cell's s picks an entry in estilos, and that one gives the key into formatos. A
            // cell without s uses style 0; an id that isn't known gives "?".
            celulas[a.value("r").toString()] = {t, formatos.value(estilos.value(a.value("s").toInt()), "?")};
        }
    return celulas;
}

// Days since 30 December 1899, with the time as a fraction of a day: 5 September 2016 at 13:45 is
// 42618 + 49500 / 86400, about 42618.573.
double SerialPlanilha(const QDateTime &d)
{
    return QDate(1899, 12, 30).daysTo(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0;
}

// Gives a braced list of mixed values the type of one row, so that it nests in a TLinhas without
// ambiguity.
QList<QVariant> L(std::initializer_list<QVariant> v) { return QList<QVariant>(v); }
const QVariant N;  // no value
} // namespace

// Runs the tests over one database and one folder that live for the whole run. init() empties the
// captured messages before each test and each data row, so what a test finds in m_mensagens comes
// from its own calls. main() creates the object after the application, so it is destroyed first.
class TestUExportacao : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // QTemporaryDir removes the folder and the exported files when the test object is destroyed.
    QTemporaryDir m_pasta;
    QStringList m_mensagens;

    QString Arquivo(const QString &nome) const { return QDir(m_pasta.path()).filePath(nome); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // Comes before the first Executa, which is given no connection.
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("exportacao"));
        Executa(QStringLiteral(
            "CREATE TABLE Amostra (CdAmostra INTEGER PRIMARY KEY, DsNome VARCHAR(100), DsObs TEXT, "
            "VlPreco NUMERIC(19,4), PcFator DOUBLE PRECISION, DtVenda DATE, DtHora TIMESTAMP, HrEntrega TIME, "
            "InAtivo BOOLEAN)"));
        // One row with quotes, markup, a ready-made entity, a line break and the CSV separator, so
        // that each format has something to escape.
        const TParametros linha1{{"n", QString::fromUtf8("Ação \"Coração\" <b>&amp;")},
                                 {"o", QStringLiteral("Linha 1\r\nLinha 2, \"citada\"")}};
        // 2.999 shows who rounds: the text, HTML and workbook exports give 3 at two places, while
        // the XML keeps the full value.
        Executa(QStringLiteral("INSERT INTO Amostra VALUES (1, :n, :o, 1234.5, 2.999, '2016-09-05', "
                               "'2016-09-05 13:45', '08:30', TRUE)"),
                linha1);
        // Only the key is set, so every other column is null, whatever its type.
        Executa(QStringLiteral("INSERT INTO Amostra (CdAmostra) VALUES (2)"));
        // Negative numbers, and a timestamp at midnight whose time must still be written.
        Executa(QStringLiteral("INSERT INTO Amostra VALUES (3, :n, :o, -0.5, -0.5, '1999-12-31', "
                               "'2000-01-01 00:00', '23:59', FALSE)"),
                {{"n", QStringLiteral("O'Brien \"X\"")}, {"o", TextoLongo}});
        // The empty DsNome must stay apart from a null where the format can express it. 0.0051 and
        // a third of a million have more decimals than most formats show, and the leading space
        // and final line break of DsObs must not be trimmed.
        Executa(QStringLiteral("INSERT INTO Amostra VALUES (4, '', :o, 0.0051, 1000000.0/3, '2024-02-29', "
                               "'2024-02-29 23:59:59', '00:00', TRUE)"),
                {{"o", QString::fromUtf8(" espaços\n")}});
        // Stands in for the message box: the text is recorded and the answer is true, so the
        // exports go on without a user.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
    }

    void cleanupTestCase()
    {
        // The script holds this, so it is removed before the test object goes away.
        DefineRoteiroMensagens({});
        m_banco.reset();
    }

    void init() { m_mensagens.clear(); }

    void TextoRfc4180()
    {
        TModeloGrade modelo;
        modelo.Abre(Consulta, {"CdAmostra"});
        TFonteModelo fonte(modelo);
        const QString arquivo = Arquivo("amostra.txt");
        QVERIFY(ExportaTXT(fonte, arquivo, true, ",", "\r\n", "\"", {}, {}));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Exportação efetuada para \"%1\".\rO formato padrão do arquivo "
                                                         "é CSV (campos separados por vírgulas).")
                                              .arg(arquivo)});
        const QByteArray bruto = Le(arquivo);
        QVERIFY(bruto.endsWith("\r\n"));
        // Reading back undoes the quoting, so the list below compares values, while the checks on
        // bruto see the quotes themselves.
        const TLinhas lidas = LeCsv(QString::fromUtf8(bruto));
        QList<QVariant> cab;
        for (const QString &n : Nomes)
            cab << n;
        // Numbers have a point and two decimals here: 1234.5 gives 1234.50 and 0.0051 gives 0.01.
        // Times stop at the minute, so 23:59:59 reads 23:59.
        const TLinhas esperadas = {
            cab,
            L({"1", QString::fromUtf8("Ação \"Coração\" <b>&amp;"), "Linha 1\r\nLinha 2, \"citada\"", "1234.50",
               "3.00", "05/09/2016", "05/09/2016 13:45", "08:30", "True"}),
            L({"2", N, N, N, N, N, N, N, N}),
            L({"3", "O'Brien \"X\"", TextoLongo, "-0.50", "-0.50", "31/12/1999", "01/01/2000 00:00", "23:59",
               "False"}),
            L({"4", "", QString::fromUtf8(" espaços\n"), "0.01", "333333.33", "29/02/2024", "29/02/2024 23:59",
               "00:00", "True"}),
        };
        QCOMPARE(lidas, esperadas);
        // Numbers, dates and flags are bare; text is quoted.
        QVERIFY(bruto.contains("\r\n1,\"A"));
        QVERIFY(bruto.contains(",1234.50,3.00,05/09/2016,05/09/2016 13:45,08:30,True\r\n"));
        // Eight commas for nine fields: a null leaves nothing between separators, not even quotes.
        QVERIFY(bruto.contains("\r\n2,,,,,,,,\r\n"));
    }

    // Text a spreadsheet would take for a formula gets a leading apostrophe;
    // numbers, negative ones too, stay bare numbers.
    void TextoSemFormula_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("igual") << "=HYPERLINK(\"x\")" << "'=HYPERLINK(\"x\")";
        QTest::newRow("mais") << "+1" << "'+1";
        QTest::newRow("menos") << "-2" << "'-2";
        QTest::newRow("arroba") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\tX" << "'\tX";
        QTest::newRow("cr") << "\rX" << "'\rX";
        // The equals sign and the hyphen are inside the text, not at its start, so nothing is
        // added.
        QTest::newRow("comum") << "Ana-Maria =1" << "Ana-Maria =1";
    }
    void TextoSemFormula()
    {
        QFETCH(QString, nome);
        QFETCH(QString, gravado);
        TQuery consulta;
        // Three numeric types with negative values beside one text column. The apostrophe must
        // follow the column's type: the text -2 gets one, the number -2.5 doesn't.
        consulta.SQL = QStringLiteral("SELECT CAST(:Nome AS VARCHAR(100)) AS DsNome, CAST(-2.5 AS NUMERIC(19,4)) AS VlSaldo, "
                                      "-3 AS NrQtd, CAST(-0.25 AS DOUBLE PRECISION) AS PcFator");
        consulta.SetParam(QStringLiteral("Nome"), nome);
        TFonteDataSet fonte(consulta);
        const QString arquivo = Arquivo("formula.csv");
        // The arguments of the browse's export.
        QVERIFY(ExportaTXT(fonte, arquivo, true, ",", "\r\n", "\""));
        const QByteArray bruto = Le(arquivo);
        QCOMPARE(LeCsv(QString::fromUtf8(bruto)),
                 TLinhas({L({"dsnome", "vlsaldo", "nrqtd", "pcfator"}), L({gravado, "-2.50", "-3", "-0.25"})}));
        // The quote closes the text field, and the numbers after it carry neither quotes nor
        // apostrophe.
        QVERIFY(bruto.endsWith("\",-2.50,-3,-0.25\r\n"));
    }

    void Html()
    {
        TModeloGrade modelo;
        modelo.Abre(Consulta, {"CdAmostra"});
        // A title given to the model replaces the field name, and its angle brackets show that
        // titles are escaped like data.
        modelo.DefineTitulo("DsNome", QStringLiteral("Nome <Fantasia>"));
        TFonteModelo fonte(modelo);
        const QString arquivo = Arquivo("amostra.htm");
        QVERIFY(ExportaHTML(fonte, arquivo));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Exportação efetuada para \"%1\".").arg(arquivo)});
        const QString html = QString::fromUtf8(Le(arquivo));
        QVERIFY(html.startsWith(QStringLiteral("<HTML>\r\n<HEAD><TITLE>Consulta</TITLE></HEAD>\r\n")));
        QVERIFY(html.contains("<TR class=Normal><TD COLSPAN = 9>\r\n<TR class=NormalNegrito>\r\n"));
        // Database text never becomes markup.
        QVERIFY(!html.contains("<b>"));
        QVERIFY(html.contains("&lt;b&gt;&amp;amp;"));
        QVERIFY(html.contains("  <TD ALIGN=RIGHT>3,00</TD>\r\n"));
        QString rodape;
        const TLinhas lidas = LeHtml(html, rodape);
        QCOMPARE(rodape, QStringLiteral("<TD COLSPAN = 9>\r\nLinhas: 4.</TD>"));
        QList<QVariant> titulos;
        for (const QString &n : Nomes)
            titulos << (n == "dsnome" ? QStringLiteral("Nome <Fantasia>") : n);
        // Unlike the text export, the amount keeps its own decimals here, 1234,5 and 0,0051, while
        // the double is rounded to two places and grouped: 333.333,33.
        const TLinhas esperadas = {
            titulos,
            L({"1", QString::fromUtf8("Ação \"Coração\" <b>&amp;"), "Linha 1\r\nLinha 2, \"citada\"", "1234,5", "3,00",
               "05/09/2016", "05/09/2016 13:45", "08:30", "True"}),
            L({"2", N, N, N, N, N, N, N, N}),
            L({"3", "O'Brien \"X\"", TextoLongo, "-0,5", "-0,50", "31/12/1999", "01/01/2000 00:00", "23:59", "False"}),
            L({"4", "", QString::fromUtf8(" espaços\n"), "0,0051", "333.333,33", "29/02/2024", "29/02/2024 23:59",
               "00:00", "True"}),
        };
        QCOMPARE(lidas, esperadas);
    }

    void XmlRowset()
    {
        TQuery consulta;
        // A dataset is exported in the order of its query, so the sort has to be in the SQL.
        consulta.SQL = Consulta + " ORDER BY CdAmostra";
        TFonteDataSet fonte(consulta);
        const QString arquivo = Arquivo("amostra.xml");
        QVERIFY(ExportaXML(fonte, arquivo));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Exportação efetuada para \"%1\".").arg(arquivo)});
        QStringList tipos;
        const TLinhas lidas = LeXml(arquivo, tipos);
        QCOMPARE(tipos, QStringList({"int", "string", "string", "number", "float", "date", "dateTime", "time",
                                     "boolean"}));
        // Values go out in full: seventeen significant digits for a double, enough to read the
        // same number back, and times with their seconds.
        const TLinhas esperadas = {
            L({"1", QString::fromUtf8("Ação \"Coração\" <b>&amp;"), "Linha 1\r\nLinha 2, \"citada\"", "1234.5",
               "2.9990000000000001", "2016-09-05", "2016-09-05T13:45:00", "08:30:00", "True"}),
            L({"2", N, N, N, N, N, N, N, N}),
            L({"3", "O'Brien \"X\"", TextoLongo, "-0.5", "-0.5", "1999-12-31", "2000-01-01T00:00:00", "23:59:00",
               "False"}),
            L({"4", "", QString::fromUtf8(" espaços\n"), "0.0051", "333333.33333333331", "2024-02-29",
               "2024-02-29T23:59:59", "00:00:00", "True"}),
        };
        QCOMPARE(lidas, esperadas);
        // The test never opens the query itself. After the export it is open and stands on its
        // first record.
        QVERIFY(consulta.Active());
        QCOMPARE(consulta.RecNo(), 1);
    }

    void Planilha()
    {
        TModeloGrade modelo;
        modelo.Abre(Consulta, {"CdAmostra"});
        TFonteModelo fonte(modelo);
        // The empty list means no heading lines, so the titles land in the first row of the sheet.
        QVERIFY(ExportaExcel({}, fonte, m_pasta.path(), "consulta.xlsx"));
        QStringList mesclas;
        QString folha;
        const TLinhas lidas = LeXlsx(Arquivo("consulta.xlsx"), mesclas, folha);
        QCOMPARE(folha, QStringLiteral("DataSet"));
        QVERIFY(mesclas.isEmpty());
        QList<QVariant> titulos;
        for (const QString &n : Nomes)
            titulos << n;
        // The timestamp is a serial number, while date, time and flag are texts. Numbers are
        // stored rounded to two places, 2.999 as 3 and 0.0051 as 0.01, not just shown that way.
        const TLinhas esperadas = {
            titulos,
            L({1.0, QString::fromUtf8("Ação \"Coração\" <b>&amp;"), "Linha 1\r\nLinha 2, \"citada\"", 1234.5, 3.0,
               "05/09/2016", SerialPlanilha(QDateTime(QDate(2016, 9, 5), QTime(13, 45))), "08:30:00", "True"}),
            L({2.0, N, N, N, N, N, N, N, N}),
            L({3.0, "O'Brien \"X\"", TextoLongo, -0.5, -0.5, "31/12/1999",
               SerialPlanilha(QDateTime(QDate(2000, 1, 1), QTime(0, 0))), "23:59:00", "False"}),
            // An empty text is an empty cell.
            L({4.0, N, QString::fromUtf8(" espaços\n"), 0.01, 333333.33, "29/02/2024",
               SerialPlanilha(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))), "00:00:00", "True"}),
        };
        // Checked before the loop, which indexes lidas by the rows of esperadas.
        QCOMPARE(lidas.size(), esperadas.size());
        for (int r = 0; r < esperadas.size(); ++r)
            for (int c = 0; c < Nomes.size(); ++c) {
                const QVariant &e = esperadas[r][c], &v = lidas[r][c];
                // Day fractions don't survive as exact decimals, hence the tolerance. 1e-6 of a
                // day is under a tenth of a second, so a lost second, about 1.2e-5, would still
                // fail.
                if (e.metaType().id() == QMetaType::Double)
                    QVERIFY2(qAbs(v.toDouble() - e.toDouble()) < 1e-6,
                             qPrintable(QString("%1,%2: %3").arg(r).arg(c).arg(v.toString())));
                else
                    QVERIFY2(v == e, qPrintable(QString("%1,%2: %3").arg(r).arg(c).arg(v.toString())));
            }
        // The workbook export reports no success message, unlike the other three.
        QVERIFY(m_mensagens.isEmpty());
    }

    void PlanilhaComCabecalho()
    {
        TModeloGrade modelo;
        modelo.Abre(Consulta + " WHERE CdAmostra = 1", {"CdAmostra"});
        TFonteModelo fonte(modelo);
        QVERIFY(ExportaExcel({QStringLiteral("Período: setembro"), QStringLiteral("Cliente: Ação")}, fonte,
                             m_pasta.path(), "fluxo.xlsx"));
        QStringList mesclas;
        QString folha;
        const TLinhas lidas = LeXlsx(Arquivo("fluxo.xlsx"), mesclas, folha);
        // Each heading line is merged across the nine columns, A to I. An empty row follows, then
        // the titles in row 4 and the data from row 5.
        QCOMPARE(mesclas, QStringList({"A1:I1", "A2:I2"}));
        QCOMPARE(lidas.value(0).value(0).toString(), QStringLiteral("Período: setembro"));
        QCOMPARE(lidas.value(1).value(0).toString(), QStringLiteral("Cliente: Ação"));
        QVERIFY(lidas.value(2).value(0).isNull());
        QCOMPARE(lidas.value(3).value(0).toString(), QStringLiteral("cdamostra"));
        QCOMPARE(lidas.value(4).value(0).toDouble(), 1.0);
    }

    // A SMALLINT column goes to the workbook as a text cell with the "@"
    // format, an INTEGER one as a number; every other export and the edit
    // still treat the small integer as a number.
    void PlanilhaInteiroCurto_data()
    {
        QTest::addColumn<bool>("deModelo");
        QTest::newRow("dataset") << false;
        QTest::newRow("grade") << true;
    }

    void PlanilhaInteiroCurto()
    {
        QFETCH(bool, deModelo);
        // Runs once for each data row on the same database, so the table may already exist and its
        // rows are cleared first.
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Curtos (CdInteiro INTEGER PRIMARY KEY, CdCurto SMALLINT)"));
        Executa(QStringLiteral("DELETE FROM Curtos"));
        // Sorted by key the rows are 7, 8 and 70000, in sheet rows 2 to 4. The null is then in B3,
        // which the format checks below leave out, and 70000 is too large for a SMALLINT.
        Executa(QStringLiteral("INSERT INTO Curtos VALUES (7, 7), (70000, -3), (8, NULL)"));
        const QString sql = QStringLiteral("SELECT CdInteiro, CdCurto FROM Curtos ORDER BY CdInteiro");
        TQuery consulta;
        consulta.SQL = sql;
        TModeloGrade modelo;
        modelo.Abre(sql, {"CdInteiro"});
        TFonteDataSet fonteDataSet(consulta);
        TFonteModelo fonteModelo(modelo);
        // The two branches are different classes, so one is cast to their common base for the
        // conditional to have a type.
        TFonteExportacao &fonte = deModelo ? static_cast<TFonteExportacao &>(fonteModelo) : fonteDataSet;
        const QVector<TCampoExportacao> campos = fonte.Campos();
        // Both types count as integers and yet must differ, or the workbook couldn't treat them
        // differently.
        QVERIFY(CampoInteiro(campos[0].Tipo) && CampoInteiro(campos[1].Tipo));
        QVERIFY(campos[0].Tipo != campos[1].Tipo);

        QVERIFY(ExportaExcel({}, fonte, m_pasta.path(), "curtos.xlsx"));
        QStringList mesclas;
        QString folha;
        const TLinhas lidas = LeXlsx(Arquivo("curtos.xlsx"), mesclas, folha);
        QCOMPARE(lidas.value(1).value(0), QVariant(7.0));
        // A string and not 7.0: LeXlsx returns text only for cells with a text type.
        QCOMPARE(lidas.value(1).value(1), QVariant(QStringLiteral("7")));
        QCOMPARE(lidas.value(2).value(0), QVariant(8.0));
        QVERIFY(lidas.value(2).value(1).isNull());
        QCOMPARE(lidas.value(3).value(0), QVariant(70000.0));
        QCOMPARE(lidas.value(3).value(1), QVariant(QStringLiteral("-3")));
        const auto estilos = EstilosXlsx(Arquivo("curtos.xlsx"));
        for (const char *ref : {"A2", "A4"}) {
            QCOMPARE(estilos.value(ref).first, QStringLiteral("n"));
            QVERIFY(estilos.value(ref).second != QStringLiteral("@"));
        }
        for (const char *ref : {"B2", "B4"}) {
            // The format lets a text cell point to the shared list or hold its text inline; both
            // are accepted.
            QVERIFY2(estilos.value(ref).first == QStringLiteral("s") || estilos.value(ref).first == QStringLiteral("inlineStr"),
                     qPrintable(estilos.value(ref).first));
            QCOMPARE(estilos.value(ref).second, QStringLiteral("@"));
        }

        GravaTXT(fonte, Arquivo("curtos.txt"), false, ",", "\r\n", "\"", {}, {});
        // No quotes around the small integers, and a null after the last comma is just the line
        // end.
        QCOMPARE(Le(Arquivo("curtos.txt")), QByteArray("7,7\r\n8,\r\n70000,-3\r\n"));
        // Only the dataset has fields to ask. The second one, the SMALLINT, must refuse letters
        // and accept digits.
        if (!deModelo) {
            consulta.First();
            QVERIFY(!CaractereValidoCampo(*consulta.Fields()[1], u'a'));
            QVERIFY(CaractereValidoCampo(*consulta.Fields()[1], u'5'));
        }
    }

    // The same rows give the same files from a dataset and from a grid model.
    void FontesIguais()
    {
        TQuery consulta;
        consulta.SQL = Consulta + " ORDER BY CdAmostra";
        TFonteDataSet deDataSet(consulta);
        TModeloGrade modelo;
        // Two rows a page for a table of four, so the export has to go past the first page to
        // match the dataset.
        modelo.TamanhoPagina = 2;
        modelo.Abre(Consulta, {"CdAmostra"});
        TFonteModelo deModelo(modelo);
        GravaTXT(deDataSet, Arquivo("a.txt"), true, ",", "\r\n", "\"", {}, {});
        GravaTXT(deModelo, Arquivo("b.txt"), true, ",", "\r\n", "\"", {}, {});
        QCOMPARE(Le(Arquivo("a.txt")), Le(Arquivo("b.txt")));
        GravaHTML(deDataSet, Arquivo("a.htm"));
        GravaHTML(deModelo, Arquivo("b.htm"));
        QCOMPARE(Le(Arquivo("a.htm")), Le(Arquivo("b.htm")));
    }

    void SemLinhas()
    {
        TModeloGrade modelo;
        modelo.Abre(Consulta + " WHERE FALSE", {"CdAmostra"});
        TFonteModelo fonte(modelo);
        GravaTXT(fonte, Arquivo("vazio.txt"), true, {}, {}, {}, {}, {});
        // The one line left is the header, which is written even when no row follows.
        QCOMPARE(LeCsv(QString::fromUtf8(Le(Arquivo("vazio.txt")))).size(), 1);
        GravaHTML(fonte, Arquivo("vazio.htm"));
        QString rodape;
        QCOMPARE(LeHtml(QString::fromUtf8(Le(Arquivo("vazio.htm"))), rodape).size(), 1);
        QVERIFY(rodape.endsWith("Linhas: 0.</TD>"));
    }

    // Without a name the box proposes one in the temporary folder; OK writes
    // under the typed name, Cancela writes nothing and says nothing.
    void CaixaDeNome_data()
    {
        QTest::addColumn<QString>("exportacao");
        QTest::addColumn<QString>("proposto");
        QTest::newRow("html") << "html" << "resultado.html";
        QTest::newRow("xml") << "xml" << "resultado.xml";
        QTest::newRow("txt") << "txt" << "resultado.txt";
    }

    void CaixaDeNome()
    {
        QFETCH(QString, exportacao);
        QFETCH(QString, proposto);
        TModeloGrade modelo;
        modelo.Abre(Consulta, {"CdAmostra"});
        TFonteModelo fonte(modelo);
        // The empty name is what makes the export open the name box.
        const auto exporta = [&] {
            if (exportacao == "html")
                return ExportaHTML(fonte, {});
            if (exportacao == "xml")
                return ExportaXML(fonte, {});
            return ExportaTXT(fonte, {});
        };
        const QString propostoCompleto = QDir(QDir::tempPath()).filePath(proposto);
        QString vistoTitulo, vistoProposto;
        // Runs in place of the user when the dialog opens. The cast to a reference throws if
        // another kind of dialog comes up.
        DefineRoteiroJanelas([&](QDialog &janela) {
            auto &caixa = dynamic_cast<TCaixaTexto &>(janela);
            vistoTitulo = caixa.windowTitle();
            vistoProposto = caixa.Edit1->text();
            QTest::mouseClick(caixa.btnCancela, Qt::LeftButton);
            return caixa.result();
        });
        QVERIFY(!exporta());
        QCOMPARE(vistoTitulo, QStringLiteral("Selecionar nome de arquivo"));
        QCOMPARE(vistoProposto, propostoCompleto);
        // Holds only if no file of that name was in the temporary folder before.
        QVERIFY(!QFile::exists(propostoCompleto));
        QVERIFY(m_mensagens.isEmpty());

        const QString escolhido = Arquivo("escolhido." + exportacao);
        DefineRoteiroJanelas([&](QDialog &janela) {
            auto &caixa = dynamic_cast<TCaixaTexto &>(janela);
            // The box opens with the proposed name, so it is emptied before typing; otherwise the
            // two could mix.
            caixa.Edit1->clear();
            QTest::keyClicks(caixa.Edit1, escolhido);
            QTest::keyClick(caixa.Edit1, Qt::Key_Return);
            return caixa.result();
        });
        QVERIFY(exporta());
        // The script refers to locals of this function, so it is removed before they go out of
        // scope.
        DefineRoteiroJanelas({});
        QVERIFY(QFile::exists(escolhido));
        QVERIFY(!QFile::exists(propostoCompleto));
        // Only the beginning is compared, because the text export adds a sentence about the CSV
        // format.
        QVERIFY(m_mensagens.value(0).startsWith(QStringLiteral("Exportação efetuada para \"%1\".").arg(escolhido)));
    }

    // A folder that cannot be written raises and leaves nothing behind.
    void FalhaAoGravar()
    {
        TModeloGrade modelo;
        modelo.Abre(Consulta, {"CdAmostra"});
        TFonteModelo fonte(modelo);
        // Neither nao nor existe was created, and the exports must not create them to make the
        // path work.
        const QString inexistente = Arquivo("nao/existe/x.htm");
        QVERIFY_THROWS_EXCEPTION(EErro, ExportaHTML(fonte, inexistente));
        QVERIFY_THROWS_EXCEPTION(EErro, ExportaExcel({}, fonte, Arquivo("nao/existe"), "x.xlsx"));
        QVERIFY(m_mensagens.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is in place when Qt starts and outlives it.
    TCasaTemporaria casa;
    // The full widget application, since CaixaDeNome clicks and types in a real dialog.
    QApplication app(argc, argv);
    TestUExportacao t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UExportacao.moc"
