#include "UExportacao.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/ModeloGrade.h"
#include "dialogs/UCaixaTexto.h"
#include "report/UPlanilha.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QStandardPaths>
#include <QDir>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <algorithm>

// ---------------------------------------------------------------------------
// Sources

QVector<TCampoExportacao> TFonteDataSet::Campos()
{
    if (!m_dataSet.Active())
        m_dataSet.Open();
    QVector<TCampoExportacao> campos;
    for (const auto &f : m_dataSet.Fields())
        campos.push_back({f->FieldName(), f->Rotulo(), f->Tipo(), true});
    return campos;
}

void TFonteDataSet::Percorre(const std::function<void(const QVector<QVariant> &)> &linha)
{
    if (!m_dataSet.Active())
        m_dataSet.Open();
    const int n = m_dataSet.FieldCount();
    QVector<QVariant> valores(n);
    for (m_dataSet.First(); !m_dataSet.Eof(); m_dataSet.Next()) {
        for (int c = 0; c < n; ++c)
            valores[c] = m_dataSet.Fields()[size_t(c)]->Value();
        linha(valores);
    }
    m_dataSet.First();
}

QVector<TCampoExportacao> TFonteModelo::Campos()
{
    QVector<TCampoExportacao> campos;
    for (int c = 0; c < m_modelo.columnCount(); ++c) {
        const bool visivel = !m_grade || !m_grade->isColumnHidden(c);
        campos.push_back({m_modelo.NomeCampo(c), m_modelo.headerData(c, Qt::Horizontal).toString(),
                          m_modelo.TipoCampo(c), visivel});
    }
    return campos;
}

void TFonteModelo::Percorre(const std::function<void(const QVector<QVariant> &)> &linha)
{
    m_modelo.ContaAgora();
    const int colunas = m_modelo.columnCount();
    QVector<QVariant> valores(colunas);
    for (int r = 0; r < m_modelo.rowCount(); ++r) {
        for (int c = 0; c < colunas; ++c)
            valores[c] = m_modelo.Valor(r, c);
        linha(valores);
    }
    if (m_grade && m_modelo.rowCount() > 0)
        m_grade->selectRow(0);
}

// ---------------------------------------------------------------------------
// Shared pieces

namespace {
constexpr int LinhasPorPausa = 256;

// Keeps the window painting during a long walk.
void Respira(qint64 linha)
{
    if (linha % LinhasPorPausa == 0 && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Writes through a temporary file so a failed export leaves no half file
// under the user's name.
class TArquivoSaida {
public:
    explicit TArquivoSaida(const QString &nome) : m_arquivo(nome)
    {
        if (!m_arquivo.open(QIODevice::WriteOnly))
            throw EErro(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(nome, m_arquivo.errorString()));
    }
    QSaveFile &Arquivo() { return m_arquivo; }
    void Confirma()
    {
        if (!m_arquivo.commit())
            throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                            .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    }

private:
    QSaveFile m_arquivo;
};

// Decimals of a number mask ("#,##0.00" -> 2).
int CasasDaMascara(const QString &mascara)
{
    const int ponto = mascara.lastIndexOf(u'.');
    if (ponto < 0)
        return 0;
    int casas = 0;
    for (int i = ponto + 1; i < mascara.size() && (mascara[i] == u'0' || mascara[i] == u'#'); ++i)
        ++casas;
    return casas;
}

// A number rounded to `casas` decimals, '.' before them, no grouping.
QString NumeroSimples(const QVariant &v, TTipoCampo tipo, int casas)
{
    if (tipo == TTipoCampo::Numerico || v.metaType() == QMetaType::fromType<Moeda>())
        return Arredonda(Moeda::DeVariant(v), std::min(casas, Moeda::Casas)).ParaTexto(std::min(casas, Moeda::Casas));
    QString t = QString::number(Arredonda(v.toDouble(), casas), 'f', casas);
    if (t.startsWith(u'-') && t.toDouble() == 0)
        t.remove(0, 1);  // no "-0.00"
    return t;
}

double ComoDouble(const QVariant &v, TTipoCampo tipo)
{
    if (tipo == TTipoCampo::Numerico || v.metaType() == QMetaType::fromType<Moeda>())
        return Moeda::DeVariant(v).ParaDouble();
    return v.toDouble();
}

QString Logico(const QVariant &v)
{
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
}

QString HoraMinuto(const QVariant &v)
{
    return v.toTime().toString(QStringLiteral("HH:mm"));
}

// The text of a value as a field shows it (dates in the pt-BR form, amounts
// with the decimal comma).
QString TextoCampo(const QVariant &v, TTipoCampo tipo)
{
    switch (tipo) {
    case TTipoCampo::Numerico:
        return Moeda::DeVariant(v).ParaTexto().replace(u'.', u',');
    case TTipoCampo::Real:
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    case TTipoCampo::Data:
        return FormataDataHora(QStringLiteral("dd/mm/yyyy"), v.toDate());
    case TTipoCampo::DataHora:
        return FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), v.toDateTime());
    case TTipoCampo::Hora:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::Logico:
        return Logico(v);
    case TTipoCampo::Binario:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}


QString PropostaTemporaria(const QString &arquivo)
{
    return QDir(QDir::tempPath()).filePath(arquivo);
}

void InformaExportacao(const QString &nome, const QString &extra = QString())
{
    MostraMensagem(QStringLiteral("Exportação efetuada para \"%1\".").arg(nome) + extra);
}

bool NomeDaExportacao(const QString &dado, const QString &proposto, QString &nome)
{
    nome = dado;
    if (!nome.isEmpty())
        return true;
    if (!PerguntaNomeArquivo(QStringLiteral("Selecionar nome de arquivo"), QStringLiteral("Caminho + Nome:"),
                             PropostaTemporaria(proposto), nome))
        return false;
    return !nome.isEmpty();
}
} // namespace

namespace {
QString g_pastaPrograma;
}

QString PastaPrograma()
{
    return g_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : g_pastaPrograma;
}

void DefinePastaPrograma(const QString &pasta) { g_pastaPrograma = pasta; }

bool PastaGravavel(const QString &pasta)
{
    const QFileInfo info(pasta);
    if (pasta.isEmpty() || !info.isDir() || !info.isWritable())
        return false;
    // The permission bits can say yes where the file system says no.
    QTemporaryFile sonda(QDir(pasta).filePath(QStringLiteral(".korvane-XXXXXX")));
    return sonda.open();
}

QString PastaExportacao()
{
    // Where the user looks for his files, never the program's own folder.
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        documentos = QDir::homePath();
    const QString pasta = QDir(documentos).filePath(QStringLiteral("Korvane"));
    QDir().mkpath(pasta);
    return pasta;
}

bool PerguntaNomeArquivo(const QString &Titulo, const QString &Rotulo, const QString &Proposto, QString &Nome)
{
    return CaixaTexto(Titulo, Rotulo, Proposto, Nome);
}

// ---------------------------------------------------------------------------
// HTML

void GravaHTML(TFonteExportacao &DataSet, const QString &Arquivo)
{
    const QVector<TCampoExportacao> campos = DataSet.Campos();
    TArquivoSaida saida(Arquivo);
    QTextStream s(&saida.Arquivo());
    s.setEncoding(QStringConverter::Utf8);
    // The mark tells browsers the text is UTF-8 without changing any line.
    s.setGenerateByteOrderMark(true);
    const QString fim = QStringLiteral("\r\n");
    s << "<HTML>" << fim << "<HEAD><TITLE>Consulta</TITLE></HEAD>" << fim << "<STYLE TYPE=\"text/css\">" << fim
      << ".Normal {font-family:Tahoma; font-size:x-small}" << fim
      << ".NormalNegrito {font-family:Tahoma; font-weight: bold; font-size:x-small}" << fim << "</STYLE>" << fim
      << "<BODY>" << fim << "<CENTER>" << fim << "<TABLE BORDER=1>" << fim << "<TR class=Normal><TD COLSPAN = "
      << campos.size() << ">" << fim << "<TR class=NormalNegrito>" << fim;
    qint64 linhas = 0;
    if (!campos.isEmpty()) {
        for (const TCampoExportacao &c : campos)
            if (c.Visivel)
                s << "  <TD ALIGN=CENTER>" << c.Rotulo.toHtmlEscaped() << "</TD>" << fim;
        s << "</TR>" << fim;
        DataSet.Percorre([&](const QVector<QVariant> &valores) {
            s << "<TR class=Normal>" << fim;
            for (int i = 0; i < campos.size(); ++i) {
                if (!campos[i].Visivel)
                    continue;
                const QVariant &v = valores[i];
                if (v.isNull()) {
                    s << "  <TD>&nbsp</TD>" << fim;
                    continue;
                }
                switch (campos[i].Tipo) {
                case TTipoCampo::Real:
                    s << "  <TD ALIGN=RIGHT>"
                      << FormataNumero(QStringLiteral("#,##0.00"), Arredonda(v.toDouble(), 2)) << "</TD>";
                    break;
                case TTipoCampo::Data:
                    s << "  <TD>" << FormataDataHora(QStringLiteral("dd/mm/yyyy"), v.toDate()) << "</TD>";
                    break;
                case TTipoCampo::DataHora:
                    s << "  <TD>" << FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn"), v.toDateTime()) << "</TD>";
                    break;
                case TTipoCampo::Hora:
                    s << "  <TD>" << HoraMinuto(v) << "</TD>";
                    break;
                default:
                    s << "  <TD>" << TextoCampo(v, campos[i].Tipo).toHtmlEscaped() << "</TD>";
                    break;
                }
                s << fim;
            }
            s << "</TR>" << fim;
            Respira(++linhas);
        });
    }
    s << "<TR class=NormalNegrito><TD COLSPAN = " << campos.size() << ">" << fim << "Linhas: " << linhas
      << ".</TD></TR></TABLE></BODY></HTML>" << fim;
    s.flush();
    if (s.status() != QTextStream::Ok)
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(Arquivo));
    saida.Confirma();
}

bool ExportaHTML(TFonteExportacao &DataSet, const QString &NomeArquivo)
{
    QString nome;
    if (!NomeDaExportacao(NomeArquivo, QStringLiteral("resultado.html"), nome))
        return false;
    GravaHTML(DataSet, nome);
    InformaExportacao(nome);
    return true;
}

// ---------------------------------------------------------------------------
// XML rowset

namespace {
struct TTipoXml {
    const char *Tipo, *TipoBanco;
    int Tamanho, Precisao;
    bool Fixo;
};

TTipoXml TipoXml(TTipoCampo tipo)
{
    switch (tipo) {
    case TTipoCampo::InteiroCurto:
    case TTipoCampo::Inteiro: return {"int", nullptr, 4, 10, true};
    case TTipoCampo::Numerico: return {"number", "currency", 8, 19, true};
    case TTipoCampo::Real: return {"float", nullptr, 8, 15, true};
    case TTipoCampo::Logico: return {"boolean", nullptr, 2, 0, true};
    case TTipoCampo::Data: return {"date", nullptr, 6, 0, true};
    case TTipoCampo::DataHora: return {"dateTime", "timestamp", 16, 23, true};
    case TTipoCampo::Hora: return {"time", nullptr, 6, 0, true};
    case TTipoCampo::Binario: return {"bin.hex", nullptr, 2147483647, 0, false};
    default: return {"string", "str", 2147483647, 0, false};
    }
}

QString ValorXml(const QVariant &v, TTipoCampo tipo)
{
    switch (tipo) {
    case TTipoCampo::Numerico: return Moeda::DeVariant(v).ParaTexto();
    case TTipoCampo::Real: return QString::number(v.toDouble(), 'g', 17);
    case TTipoCampo::Logico: return Logico(v);
    case TTipoCampo::Data: return v.toDate().toString(Qt::ISODate);
    case TTipoCampo::DataHora: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case TTipoCampo::Hora: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::Binario: return QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

// Characters XML 1.0 cannot carry at all are left out of the text.
QString TextoXmlValido(QString t)
{
    t.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF;
    });
    return t;
}
} // namespace

void GravaXML(TFonteExportacao &DataSet, const QString &Arquivo)
{
    const QVector<TCampoExportacao> campos = DataSet.Campos();
    TArquivoSaida saida(Arquivo);
    QXmlStreamWriter x(&saida.Arquivo());
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(-1);  // one tab
    x.writeStartElement(QStringLiteral("xml"));
    x.writeNamespace(QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"), QStringLiteral("s"));
    x.writeNamespace(QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"), QStringLiteral("dt"));
    x.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:rowset"), QStringLiteral("rs"));
    x.writeNamespace(QStringLiteral("#RowsetSchema"), QStringLiteral("z"));
    const QString s = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
    const QString dt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    const QString rs = QStringLiteral("urn:schemas-microsoft-com:rowset");
    const QString z = QStringLiteral("#RowsetSchema");
    x.writeStartElement(s, QStringLiteral("Schema"));
    x.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    x.writeStartElement(s, QStringLiteral("ElementType"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    x.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int i = 0; i < campos.size(); ++i) {
        const TTipoXml t = TipoXml(campos[i].Tipo);
        x.writeStartElement(s, QStringLiteral("AttributeType"));
        x.writeAttribute(QStringLiteral("name"), campos[i].Nome);
        x.writeAttribute(rs, QStringLiteral("number"), QString::number(i + 1));
        x.writeAttribute(rs, QStringLiteral("nullable"), QStringLiteral("true"));
        x.writeAttribute(rs, QStringLiteral("writeunknown"), QStringLiteral("true"));
        x.writeEmptyElement(s, QStringLiteral("datatype"));
        x.writeAttribute(dt, QStringLiteral("type"), QString::fromLatin1(t.Tipo));
        if (t.TipoBanco)
            x.writeAttribute(rs, QStringLiteral("dbtype"), QString::fromLatin1(t.TipoBanco));
        x.writeAttribute(dt, QStringLiteral("maxLength"), QString::number(t.Tamanho));
        if (t.Precisao > 0)
            x.writeAttribute(rs, QStringLiteral("precision"), QString::number(t.Precisao));
        if (t.Fixo)
            x.writeAttribute(rs, QStringLiteral("fixedlength"), QStringLiteral("true"));
        else
            x.writeAttribute(rs, QStringLiteral("long"), QStringLiteral("true"));
        x.writeAttribute(rs, QStringLiteral("maybenull"), QStringLiteral("true"));
        x.writeEndElement();  // AttributeType
    }
    x.writeEmptyElement(s, QStringLiteral("extends"));
    x.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    x.writeEndElement();  // ElementType
    x.writeEndElement();  // Schema
    x.writeStartElement(rs, QStringLiteral("data"));
    qint64 linhas = 0;
    DataSet.Percorre([&](const QVector<QVariant> &valores) {
        x.writeEmptyElement(z, QStringLiteral("row"));
        // A null value is an absent attribute.
        for (int i = 0; i < campos.size(); ++i)
            if (!valores[i].isNull())
                x.writeAttribute(campos[i].Nome, TextoXmlValido(ValorXml(valores[i], campos[i].Tipo)));
        Respira(++linhas);
    });
    x.writeEndElement();  // rs:data
    x.writeEndElement();  // xml
    if (x.hasError())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(Arquivo));
    saida.Confirma();
}

bool ExportaXML(TFonteExportacao &DataSet, const QString &NomeArquivo)
{
    QString nome;
    if (!NomeDaExportacao(NomeArquivo, QStringLiteral("resultado.xml"), nome))
        return false;
    GravaXML(DataSet, nome);
    InformaExportacao(nome);
    return true;
}

// ---------------------------------------------------------------------------
// Delimited text

namespace {
// A spreadsheet opening the file evaluates a cell that starts with one of
// these; the apostrophe makes it show as the text it is.
QString SemFormula(const QString &t)
{
    static const QString inicios = QStringLiteral("=+-@\t\r");
    if (t.isEmpty() || !inicios.contains(t.front()))
        return t;
    return u'\'' + t;
}
} // namespace

void GravaTXT(TFonteExportacao &DataSet, const QString &Arquivo, bool ComCabecalho, const QString &Separador,
              const QString &FimLinha, const QString &Aspas, const QString &FormatoData,
              const QString &FormatoNumero)
{
    const QString sep = Separador.isEmpty() ? QStringLiteral(",") : Separador;
    const QString fim = FimLinha.isEmpty() ? QStringLiteral("\r\n") : FimLinha;
    const QString aspas = Aspas.isEmpty() ? QStringLiteral("\"") : Aspas;
    const QString formatoData = FormatoData.isEmpty() ? QStringLiteral("dd/mm/yyyy") : FormatoData;
    const int casas = CasasDaMascara(FormatoNumero.isEmpty() ? QStringLiteral("#,##0.00") : FormatoNumero);
    // Text is quoted whole, the quote character doubled inside (RFC 4180).
    // Only text goes through here: numbers keep their sign.
    const auto citado = [&](const QString &t) {
        QString r = SemFormula(t);
        r.replace(aspas, aspas + aspas);
        return aspas + r + aspas;
    };

    const QVector<TCampoExportacao> campos = DataSet.Campos();
    TArquivoSaida saida(Arquivo);
    QTextStream s(&saida.Arquivo());
    s.setEncoding(QStringConverter::Utf8);
    if (ComCabecalho) {
        QStringList nomes;
        for (const TCampoExportacao &c : campos)
            if (c.Visivel)
                nomes << citado(c.Nome);
        s << nomes.join(sep) << fim;
    }
    qint64 linhas = 0;
    DataSet.Percorre([&](const QVector<QVariant> &valores) {
        bool primeiro = true;
        for (int i = 0; i < campos.size(); ++i) {
            if (!campos[i].Visivel)
                continue;
            if (!primeiro)
                s << sep;
            primeiro = false;
            const QVariant &v = valores[i];
            if (v.isNull())
                continue;
            switch (campos[i].Tipo) {
            case TTipoCampo::InteiroCurto:
            case TTipoCampo::Inteiro: s << v.toLongLong(); break;
            case TTipoCampo::Real:
            case TTipoCampo::Numerico: s << NumeroSimples(v, campos[i].Tipo, casas); break;
            case TTipoCampo::Data: s << FormataDataHora(formatoData, v.toDate()); break;
            case TTipoCampo::DataHora: s << FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn"), v.toDateTime()); break;
            case TTipoCampo::Hora: s << HoraMinuto(v); break;
            case TTipoCampo::Logico: s << Logico(v); break;
            default: s << citado(TextoCampo(v, campos[i].Tipo)); break;
            }
        }
        s << fim;
        Respira(++linhas);
    });
    s.flush();
    if (s.status() != QTextStream::Ok)
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(Arquivo));
    saida.Confirma();
}

bool ExportaTXT(TFonteExportacao &DataSet, const QString &NomeArquivo, bool ComCabecalho, const QString &Separador,
                const QString &FimLinha, const QString &Aspas, const QString &FormatoData,
                const QString &FormatoNumero)
{
    QString nome;
    if (!NomeDaExportacao(NomeArquivo, QStringLiteral("resultado.txt"), nome))
        return false;
    GravaTXT(DataSet, nome, ComCabecalho, Separador, FimLinha, Aspas, FormatoData, FormatoNumero);
    InformaExportacao(nome, QStringLiteral("\rO formato padrão do arquivo é CSV (campos separados por vírgulas)."));
    return true;
}

// ---------------------------------------------------------------------------
// Workbook

namespace {
// A cell holds at most this many characters.
constexpr int MaximoCaracteresCelula = 32767;

void Verifica(lxw_error erro, const QString &arquivo)
{
    if (erro != LXW_NO_ERROR)
        throw EErro(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                        .arg(arquivo, QString::fromUtf8(lxw_strerror(erro))));
}

// Masks are given in the pt-BR form of the spreadsheet ("#.##0,00",
// "dd/mm/aaaa"); the file keeps the neutral form.
QByteArray MascaraPlanilha(QString mascara, bool numero)
{
    if (numero && mascara.contains(u',') && mascara.lastIndexOf(u',') > mascara.lastIndexOf(u'.')) {
        mascara.replace(u'.', u'\x01');
        mascara.replace(u',', u'.');
        mascara.replace(u'\x01', u',');
    }
    if (!numero)
        mascara.replace(u'a', u'y').replace(u'A', u'y');
    return mascara.toUtf8();
}

lxw_format *FormatoBase(lxw_workbook *livro)
{
    lxw_format *f = workbook_add_format(livro);
    format_set_font_name(f, "Tahoma");
    format_set_font_size(f, 8);
    return f;
}

lxw_datetime DataHoraPlanilha(const QDateTime &d)
{
    const QTime t = d.time();
    return {d.date().year(), d.date().month(), d.date().day(), t.hour(), t.minute(),
            t.second() + t.msec() / 1000.0};
}

QByteArray TextoCelula(const QString &t)
{
    return t.left(MaximoCaracteresCelula).toUtf8();
}
} // namespace

void GravaExcel(const QStringList &Cabecalho, TFonteExportacao &DataSet, const QString &Arquivo,
                const QString &FormatoData, const QString &FormatoNumero)
{
    const QVector<TCampoExportacao> todos = DataSet.Campos();
    QVector<int> visiveis;
    for (int i = 0; i < todos.size(); ++i)
        if (todos[i].Visivel)
            visiveis << i;
    const int nVisiveis = int(visiveis.size());

    // The workbook is built beside the target and renamed into place, so a
    // failure leaves no half file under the user's name.
    TGravacaoNoLugar destino(Arquivo);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    opcoes.tmpdir = destino.PastaTemp.data();
    opcoes.use_zip64 = LXW_TRUE;
    lxw_workbook *livro = workbook_new_opt(destino.Caminho.constData(), &opcoes);
    if (!livro)
        throw EErro(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(Arquivo));
    bool fechado = false;
    try {
        lxw_worksheet *folha = workbook_add_worksheet(livro, "DataSet");
        lxw_format *negrito = FormatoBase(livro);
        format_set_bold(negrito);
        lxw_format *cabecalho = FormatoBase(livro);
        format_set_bold(cabecalho);
        format_set_num_format(cabecalho, "@");
        format_set_align(cabecalho, LXW_ALIGN_CENTER);
        lxw_format *texto = FormatoBase(livro);
        format_set_num_format(texto, "@");
        lxw_format *inteiro = FormatoBase(livro);
        lxw_format *numero = FormatoBase(livro);
        const QByteArray mascaraNumero =
            MascaraPlanilha(FormatoNumero.isEmpty() ? QStringLiteral("#.##0,00") : FormatoNumero, true);
        format_set_num_format(numero, mascaraNumero.constData());
        lxw_format *dataHora = FormatoBase(livro);
        const QByteArray mascaraData =
            MascaraPlanilha(FormatoData.isEmpty() ? QStringLiteral("dd/mm/aaaa") : FormatoData, false);
        format_set_num_format(dataHora, mascaraData.constData());

        QVector<int> larguras(nVisiveis, 0);
        const auto mede = [&](int coluna, int tamanho) {
            larguras[coluna] = std::max(larguras[coluna], std::min(tamanho, 100));
        };

        lxw_row_t linha = 0;
        const lxw_col_t ultima = lxw_col_t(std::clamp(nVisiveis, 1, 26) - 1);
        for (const QString &c : Cabecalho) {
            const QByteArray t = TextoCelula(c);
            if (ultima > 0)
                Verifica(worksheet_merge_range(folha, linha, 0, linha, ultima, t.constData(), cabecalho), Arquivo);
            else
                Verifica(worksheet_write_string(folha, linha, 0, t.constData(), cabecalho), Arquivo);
            ++linha;
        }
        if (!Cabecalho.isEmpty())
            ++linha;
        for (int k = 0; k < nVisiveis; ++k) {
            const QString &rotulo = todos[visiveis[k]].Rotulo;
            worksheet_write_string(folha, linha, lxw_col_t(k), TextoCelula(rotulo).constData(), negrito);
            mede(k, int(rotulo.size()));
        }
        ++linha;

        qint64 lidas = 0;
        DataSet.Percorre([&](const QVector<QVariant> &valores) {
            if (linha >= LXW_ROW_MAX)
                throw EErro(QStringLiteral("A planilha comporta no máximo %1 linhas.").arg(LXW_ROW_MAX));
            for (int k = 0; k < nVisiveis; ++k) {
                const QVariant &v = valores[visiveis[k]];
                const TTipoCampo tipo = todos[visiveis[k]].Tipo;
                const lxw_col_t col = lxw_col_t(k);
                if (v.isNull())
                    continue;
                switch (tipo) {
                case TTipoCampo::Real:
                case TTipoCampo::Numerico: {
                    const double n = tipo == TTipoCampo::Numerico
                                         ? Arredonda(Moeda::DeVariant(v), 2).ParaDouble()
                                         : Arredonda(ComoDouble(v, tipo), 2);
                    Verifica(worksheet_write_number(folha, linha, col, n, numero), Arquivo);
                    mede(k, int(FormataNumero(QStringLiteral("#,##0.00"), n).size()));
                    break;
                }
                case TTipoCampo::Inteiro:
                    Verifica(worksheet_write_number(folha, linha, col, double(v.toLongLong()), inteiro), Arquivo);
                    mede(k, int(v.toString().size()));
                    break;
                case TTipoCampo::DataHora: {
                    lxw_datetime d = DataHoraPlanilha(v.toDateTime());
                    Verifica(worksheet_write_datetime(folha, linha, col, &d, dataHora), Arquivo);
                    mede(k, int(mascaraData.size()));
                    break;
                }
                // Small integers, like dates, times and Booleans, go as
                // text cells: codes such as 007 sort and read as typed.
                default: {
                    const QString t = TextoCampo(v, tipo);
                    Verifica(worksheet_write_string(folha, linha, col, TextoCelula(t).constData(), texto), Arquivo);
                    mede(k, int(t.section(u'\n', 0, 0).size()));
                    break;
                }
                }
            }
            ++linha;
            Respira(++lidas);
        });
        // Columns fitted to their contents.
        for (int k = 0; k < nVisiveis; ++k)
            worksheet_set_column(folha, lxw_col_t(k), lxw_col_t(k), std::max(larguras[k], 4) + 2.0, nullptr);
        fechado = true;
        Verifica(workbook_close(livro), Arquivo);
    } catch (...) {
        if (!fechado)
            workbook_close(livro);
        destino.Cancela();
        throw;
    }
    destino.Conclui();
}

bool ExportaExcel(const QStringList &Cabecalho, TFonteExportacao &DataSet, const QString &Pasta,
                  const QString &NomeArquivo, const QString &FormatoData, const QString &FormatoNumero)
{
    const QString pasta = Pasta.isEmpty() ? PastaExportacao() : Pasta;
    GravaExcel(Cabecalho, DataSet, QDir(pasta).filePath(NomeArquivo), FormatoData, FormatoNumero);
    return true;
}
