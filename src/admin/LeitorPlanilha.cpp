#include "LeitorPlanilha.h"

#include "data/Erros.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cmath>
#include <memory>

namespace {

// A worksheet part larger than this is refused rather than exhausting memory.
constexpr zip_uint64_t TamanhoMaximoParte = 512ull * 1024 * 1024;
const QString NsRelacoes = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

struct TZip {
    zip_t *z = nullptr;
    ~TZip()
    {
        if (z)
            zip_discard(z);
    }
};

// The part's bytes; an empty array when the part is absent and not required.
QByteArray LeParte(zip_t *z, const QString &nome, bool obrigatoria)
{
    const QByteArray n = nome.toUtf8();
    const zip_int64_t indice = zip_name_locate(z, n.constData(), ZIP_FL_NOCASE);
    if (indice < 0) {
        if (obrigatoria)
            throw EErro(QStringLiteral("a pasta de trabalho não tem a parte %1").arg(nome));
        return {};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw EErro(QStringLiteral("não foi possível ler a parte %1").arg(nome));
    if (st.size > TamanhoMaximoParte)
        throw EErro(QStringLiteral("a parte %1 é grande demais").arg(nome));
    zip_file_t *f = zip_fopen_index(z, zip_uint64_t(indice), 0);
    if (!f)
        throw EErro(QStringLiteral("não foi possível ler a parte %1").arg(nome));
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
    zip_fclose(f);
    if (lidos < 0 || zip_uint64_t(lidos) != st.size)
        throw EErro(QStringLiteral("não foi possível ler a parte %1").arg(nome));
    return dados;
}

void ConfereXml(const QXmlStreamReader &x, const QString &parte)
{
    if (x.hasError())
        throw EErro(QStringLiteral("%1 mal formada (%2)").arg(parte, x.errorString()));
}

// "_x000D_" and the like stand for characters XML cannot carry.
QString DecodificaEscapes(QString texto)
{
    if (!texto.contains(QLatin1String("_x")))
        return texto;
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString r;
    qsizetype ultimo = 0;
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        r += QStringView(texto).mid(ultimo, m.capturedStart() - ultimo);
        r += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        ultimo = m.capturedEnd();
    }
    r += QStringView(texto).mid(ultimo);
    return r;
}

// Relationship id -> target path inside the package, for a part in `pasta`.
QHash<QString, QString> LeRelacoes(const QByteArray &xml, const QString &pasta, QHash<QString, QString> *porTipo)
{
    QHash<QString, QString> alvos;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")) {
            const auto a = x.attributes();
            QString alvo = a.value(QLatin1String("Target")).toString();
            alvo = alvo.startsWith(u'/') ? alvo.mid(1) : QDir::cleanPath(pasta + u'/' + alvo);
            alvos.insert(a.value(QLatin1String("Id")).toString(), alvo);
            if (porTipo) {
                const QString tipo = a.value(QLatin1String("Type")).toString();
                porTipo->insert(tipo.section(u'/', -1), alvo);
            }
        }
    }
    ConfereXml(x, QStringLiteral("relações"));
    return alvos;
}

std::vector<QString> LeTextosCompartilhados(const QByteArray &xml)
{
    std::vector<QString> textos;
    if (xml.isEmpty())
        return textos;
    QXmlStreamReader x(xml);
    QString atual;
    bool dentroSi = false, dentroT = false;
    int fonetica = 0;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (x.name() == QLatin1String("si")) {
                dentroSi = true;
                atual.clear();
            } else if (x.name() == QLatin1String("rPh")) {
                ++fonetica;
            } else if (x.name() == QLatin1String("t")) {
                dentroT = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (x.name() == QLatin1String("si")) {
                textos.push_back(DecodificaEscapes(atual));
                dentroSi = false;
            } else if (x.name() == QLatin1String("rPh")) {
                --fonetica;
            } else if (x.name() == QLatin1String("t")) {
                dentroT = false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (dentroSi && dentroT && fonetica == 0)
                atual += x.text();
            break;
        default:
            break;
        }
    }
    ConfereXml(x, QStringLiteral("textos compartilhados"));
    return textos;
}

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
    if (limpo.contains(QLatin1String("general")))
        return false;
    for (const QChar c : limpo)
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    return false;
}

bool FormatoInternoEhData(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Per cell style index: whether the style shows a date.
std::vector<bool> LeEstilosData(const QByteArray &xml)
{
    std::vector<bool> datas;
    if (xml.isEmpty())
        return datas;
    QHash<int, QString> formatos;
    QXmlStreamReader x(xml);
    bool dentroCellXfs = false;
    while (!x.atEnd()) {
        const auto tipo = x.readNext();
        if (tipo == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("numFmt")) {
                formatos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                x.attributes().value(QLatin1String("formatCode")).toString());
            } else if (x.name() == QLatin1String("cellXfs")) {
                dentroCellXfs = true;
            } else if (dentroCellXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                datas.push_back(formatos.contains(id) ? FormatoEhData(formatos.value(id)) : FormatoInternoEhData(id));
            }
        } else if (tipo == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            dentroCellXfs = false;
        }
    }
    ConfereXml(x, QStringLiteral("estilos"));
    return datas;
}

// "BC12" -> column 54 (0-based) and row 11 (0-based); false when malformed.
bool LeReferencia(QStringView ref, int &linha, int &coluna)
{
    int c = 0, i = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
        if (c > 16384)
            return false;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int l = ref.mid(i).toInt(&ok);
    if (!ok || l < 1 || l > 1048576)
        return false;
    linha = l - 1;
    coluna = c - 1;
    return true;
}

} // namespace

QString TLeitorPlanilha::TextoNumero(double valor)
{
    if (!std::isfinite(valor))
        return QString();
    if (valor == std::floor(valor) && std::fabs(valor) < 1e15)
        return QString::number(qint64(valor));
    QString t = QString::number(valor, 'g', 15);
    t.replace(u'.', u',');
    t.replace(u'e', u'E');
    return t;
}

QString TLeitorPlanilha::TextoData(double serial, bool base1904)
{
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double dias = std::floor(serial);
    qint64 segundos = std::llround((serial - dias) * 86400.0);
    if (segundos >= 86400) {
        dias += 1;
        segundos -= 86400;
    }
    const QTime hora = QTime(0, 0).addSecs(int(segundos));
    if (!base1904 && dias == 0 && segundos > 0)
        return hora.toString(QStringLiteral("HH:mm:ss"));
    const QString data = base.addDays(qint64(dias)).toString(QStringLiteral("dd/MM/yyyy"));
    return segundos == 0 ? data : data + u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
}

QString TLeitorPlanilha::Celula(int linha, int coluna) const
{
    if (linha < 0 || linha >= int(m_linhas.size()) || coluna < 0)
        return QString();
    const auto &l = m_linhas[size_t(linha)];
    return coluna < int(l.size()) ? l[size_t(coluna)] : QString();
}

void TLeitorPlanilha::Poe(int linha, int coluna, const QString &texto)
{
    if (texto.isEmpty())
        return;
    if (linha >= int(m_linhas.size()))
        m_linhas.resize(size_t(linha) + 1);
    auto &l = m_linhas[size_t(linha)];
    if (coluna >= int(l.size()))
        l.resize(size_t(coluna) + 1);
    l[size_t(coluna)] = texto;
}

void TLeitorPlanilha::Abre(const QString &arquivo)
{
    m_linhas.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(f.errorString());
    const QByteArray inicio = f.read(8);
    f.close();
    if (inicio.startsWith("PK\x03\x04"))
        AbreXlsx(arquivo);
    else if (inicio == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        AbreXls(arquivo);
    else
        throw EErro(QStringLiteral("o arquivo não é uma planilha do Excel (.xlsx ou .xls)"));
}

void TLeitorPlanilha::AbreXlsx(const QString &arquivo)
{
    int erro = 0;
    TZip zip;
    zip.z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!zip.z) {
        zip_error_t e;
        zip_error_init_with_code(&e, erro);
        const QString texto = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw EErro(texto);
    }

    // The workbook: its first sheet and its date system.
    QHash<QString, QString> porTipo;
    const QHash<QString, QString> relacoes =
        LeRelacoes(LeParte(zip.z, QStringLiteral("xl/_rels/workbook.xml.rels"), true), QStringLiteral("xl"), &porTipo);
    QString idPrimeira;
    bool base1904 = false;
    {
        QXmlStreamReader x(LeParte(zip.z, QStringLiteral("xl/workbook.xml"), true));
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QString v = x.attributes().value(QLatin1String("date1904")).toString();
                base1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet") && idPrimeira.isEmpty()) {
                idPrimeira = x.attributes().value(NsRelacoes, QLatin1String("id")).toString();
            }
        }
        ConfereXml(x, QStringLiteral("pasta de trabalho"));
    }
    const QString parteFolha = relacoes.value(idPrimeira);
    if (parteFolha.isEmpty())
        throw EErro(QStringLiteral("a pasta de trabalho não tem planilhas"));

    const std::vector<QString> compartilhados = LeTextosCompartilhados(
        LeParte(zip.z, porTipo.value(QStringLiteral("sharedStrings"), QStringLiteral("xl/sharedStrings.xml")), false));
    const std::vector<bool> estilosData =
        LeEstilosData(LeParte(zip.z, porTipo.value(QStringLiteral("styles"), QStringLiteral("xl/styles.xml")), false));

    QXmlStreamReader x(LeParte(zip.z, parteFolha, true));
    int linhaAtual = -1, proximaColuna = 0;
    int linha = 0, coluna = 0;
    QString tipo, valor, inline_;
    int estilo = 0;
    bool dentroV = false, dentroIs = false, dentroT = false, dentroC = false;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement: {
            const auto nome = x.name();
            if (nome == QLatin1String("row")) {
                bool ok = false;
                const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
                linhaAtual = ok && r >= 1 ? r - 1 : linhaAtual + 1;
                proximaColuna = 0;
            } else if (nome == QLatin1String("c")) {
                dentroC = true;
                const auto a = x.attributes();
                const QStringView ref = a.value(QLatin1String("r"));
                if (ref.isEmpty() || !LeReferencia(ref, linha, coluna)) {
                    linha = std::max(linhaAtual, 0);
                    coluna = proximaColuna;
                }
                proximaColuna = coluna + 1;
                tipo = a.value(QLatin1String("t")).toString();
                estilo = a.value(QLatin1String("s")).toInt();
                valor.clear();
                inline_.clear();
            } else if (dentroC && nome == QLatin1String("v")) {
                dentroV = true;
            } else if (dentroC && nome == QLatin1String("is")) {
                dentroIs = true;
            } else if (dentroIs && nome == QLatin1String("t")) {
                dentroT = true;
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const auto nome = x.name();
            if (nome == QLatin1String("v")) {
                dentroV = false;
            } else if (nome == QLatin1String("t")) {
                dentroT = false;
            } else if (nome == QLatin1String("is")) {
                dentroIs = false;
            } else if (nome == QLatin1String("c")) {
                dentroC = false;
                QString texto;
                if (tipo == QLatin1String("s")) {
                    bool ok = false;
                    const qlonglong i = valor.trimmed().toLongLong(&ok);
                    if (!ok || i < 0 || i >= qlonglong(compartilhados.size()))
                        throw EErro(QStringLiteral("a célula %1 aponta um texto que não existe")
                                        .arg(QString::number(linha + 1)));
                    texto = compartilhados[size_t(i)];
                } else if (tipo == QLatin1String("inlineStr")) {
                    texto = DecodificaEscapes(inline_);
                } else if (tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
                    texto = DecodificaEscapes(valor);
                } else if (tipo == QLatin1String("b")) {
                    texto = valor.trimmed() == QLatin1String("1") ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
                } else if (tipo == QLatin1String("d")) {
                    // An ISO date written as such.
                    const QDateTime dt = QDateTime::fromString(valor.trimmed(), Qt::ISODate);
                    texto = dt.isValid() ? (dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                                       : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                                         : valor.trimmed();
                } else if (!valor.trimmed().isEmpty()) {
                    bool ok = false;
                    const double n = valor.trimmed().toDouble(&ok);
                    if (!ok)
                        texto = valor.trimmed();
                    else if (estilo >= 0 && estilo < int(estilosData.size()) && estilosData[size_t(estilo)])
                        texto = TextoData(n, base1904);
                    else
                        texto = TextoNumero(n);
                }
                Poe(linha, coluna, texto);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (dentroV)
                valor += x.text();
            else if (dentroT)
                inline_ += x.text();
            break;
        default:
            break;
        }
    }
    ConfereXml(x, QStringLiteral("planilha"));
}

void TLeitorPlanilha::AbreXls(const QString &arquivo)
{
    const void *h = nullptr;
    const int r = freexl_open(QFile::encodeName(arquivo).constData(), &h);
    std::unique_ptr<const void, int (*)(const void *)> guarda(h, [](const void *p) {
        return p ? freexl_close(p) : 0;
    });
    if (r != FREEXL_OK)
        throw EErro(QStringLiteral("a planilha .xls não pôde ser lida (código %1 da libfreexl)").arg(r));
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &linhas, &colunas) != FREEXL_OK)
        throw EErro(QStringLiteral("a planilha .xls não tem planilhas"));
    for (unsigned int l = 0; l < linhas; ++l) {
        for (unsigned short c = 0; c < colunas; ++c) {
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
                texto = QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"))
                            .toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case FREEXL_CELL_DATETIME: {
                const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                texto = dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                  : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                break;
            }
            case FREEXL_CELL_TIME:
                texto = QString::fromLatin1(v.value.text_value);
                break;
            default:
                break;
            }
            Poe(int(l), int(c), texto);
        }
    }
}
