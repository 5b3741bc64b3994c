#include "support/LeitorXlsx.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <stdexcept>
#include <zip.h>

namespace {
QByteArray Parte(zip_t *z, const char *nome, bool obrigatoria = true)
{
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) != 0) {
        if (obrigatoria)
            throw std::runtime_error(std::string("parte ausente: ") + nome);
        return {};
    }
    zip_file_t *f = zip_fopen(z, nome, 0);
    if (!f)
        throw std::runtime_error(std::string("não abre: ") + nome);
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
    zip_fclose(f);
    if (lidos != zip_int64_t(st.size))
        throw std::runtime_error(std::string("leitura curta: ") + nome);
    return dados;
}

QString FormatoEmbutido(int id)
{
    static const QHash<int, QString> f{{0, QStringLiteral("General")},  {1, QStringLiteral("0")},
                                       {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
                                       {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
                                       {10, QStringLiteral("0.00%")},   {14, QStringLiteral("m/d/yy")},
                                       {49, QStringLiteral("@")}};
    return f.value(id, QStringLiteral("#%1").arg(id));
}
} // namespace

int TLeitorXlsx::Coluna(const QString &letras)
{
    int c = 0;
    for (const QChar ch : letras)
        if (ch.isLetter())
            c = c * 26 + (ch.toUpper().unicode() - u'A' + 1);
    return c;
}

QString TLeitorXlsx::Referencia(int linha, int coluna)
{
    QString r;
    while (coluna > 0) {
        r.prepend(QChar(u'A' + (coluna - 1) % 26));
        coluna = (coluna - 1) / 26;
    }
    return r + QString::number(linha);
}

TLeitorXlsx::TLeitorXlsx(const QString &arquivo)
{
    int erro = 0;
    zip_t *z = zip_open(arquivo.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
    if (!z)
        throw std::runtime_error("não é um pacote zip: " + arquivo.toStdString());
    struct TFecha {
        zip_t *z;
        ~TFecha() { zip_discard(z); }
    } fecha{z};

    {
        QXmlStreamReader x(Parte(z, "xl/workbook.xml"));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") {
                NomeFolha = x.attributes().value(QLatin1String("name")).toString();
                break;
            }
        }
    }
    {
        const QByteArray s = Parte(z, "xl/sharedStrings.xml", false);
        QXmlStreamReader x(s);
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                dentro = true;
                atual.clear();
            } else if (x.isStartElement() && x.name() == u"t" && dentro) {
                atual += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                dentro = false;
                m_textos << atual;
            }
        }
    }
    {
        QXmlStreamReader x(Parte(z, "xl/styles.xml"));
        QHash<int, QString> formatos;
        struct TFonte {
            bool negrito = false;
            double tamanho = 11;
        };
        QList<TFonte> fontes;
        QList<std::pair<QString, QString>> preenchimentos;
        QStringList bordas;
        QString secao;
        QString bordaAtual;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                const auto a = x.attributes();
                if (n == u"numFmt") {
                    formatos.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
                } else if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
                           n == u"cellStyleXfs") {
                    secao = n.toString();
                } else if (secao == u"fonts" && n == u"font") {
                    fontes.append(TFonte());
                } else if (secao == u"fonts" && n == u"b") {
                    fontes.last().negrito = a.value(QLatin1String("val")) != u"0";
                } else if (secao == u"fonts" && n == u"sz") {
                    fontes.last().tamanho = a.value(QLatin1String("val")).toDouble();
                } else if (secao == u"fills" && n == u"patternFill") {
                    preenchimentos.append(std::make_pair(a.value(QLatin1String("patternType")).toString(), QString()));
                } else if (secao == u"fills" && n == u"fgColor" && !preenchimentos.isEmpty()) {
                    preenchimentos.last().second = a.value(QLatin1String("rgb")).toString();
                } else if (secao == u"borders" && n == u"border") {
                    bordaAtual.clear();
                } else if (secao == u"borders" && (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")) {
                    if (!a.value(QLatin1String("style")).isEmpty())
                        bordaAtual += n == u"left" ? u'L' : n == u"top" ? u'T' : n == u"bottom" ? u'B' : u'R';
                } else if (secao == u"cellXfs" && n == u"xf") {
                    TEstilo e;
                    const int nf = a.value(QLatin1String("numFmtId")).toInt();
                    e.Formato = formatos.contains(nf) ? formatos.value(nf) : FormatoEmbutido(nf);
                    const TFonte fo = fontes.value(a.value(QLatin1String("fontId")).toInt());
                    e.Negrito = fo.negrito;
                    e.Tamanho = fo.tamanho;
                    const auto pr = preenchimentos.value(a.value(QLatin1String("fillId")).toInt());
                    e.Preenchimento = pr.first == u"none" ? QString() : pr.first;
                    e.Cor = pr.second;
                    QString b = bordas.value(a.value(QLatin1String("borderId")).toInt());
                    // in the canonical order L T B R
                    QString ordenada;
                    for (QChar c : QStringLiteral("LTBR"))
                        if (b.contains(c))
                            ordenada += c;
                    e.Bordas = ordenada;
                    m_estilos.append(e);
                } else if (secao == u"cellXfs" && n == u"alignment" && !m_estilos.isEmpty()) {
                    m_estilos.last().Alinhamento = a.value(QLatin1String("horizontal")).toString();
                    m_estilos.last().Quebra = a.value(QLatin1String("wrapText")) == u"1";
                }
            } else if (x.isEndElement()) {
                if (x.name() == u"border" && secao == u"borders")
                    bordas << bordaAtual;
                if (x.name() == secao)
                    secao.clear();
            }
        }
    }
    {
        QXmlStreamReader x(Parte(z, "xl/worksheets/sheet1.xml"));
        QString ref;
        QString secao;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                const auto a = x.attributes();
                if (n == u"pageSetUpPr") {
                    UmaPagina = a.value(QLatin1String("fitToPage")) == u"1";
                } else if (n == u"col") {
                    for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                        Larguras.insert(c, a.value(QLatin1String("width")).toDouble());
                } else if (n == u"row") {
                    if (a.hasAttribute(QLatin1String("ht")))
                        Alturas.insert(a.value(QLatin1String("r")).toInt(), a.value(QLatin1String("ht")).toDouble());
                } else if (n == u"c") {
                    ref = a.value(QLatin1String("r")).toString();
                    TCelula c;
                    c.Tipo = a.value(QLatin1String("t")).toString();
                    c.Estilo = a.value(QLatin1String("s")).toInt();
                    Celulas.insert(ref, c);
                } else if (n == u"v") {
                    QString v = x.readElementText();
                    TCelula &c = Celulas[ref];
                    c.Valor = c.Tipo == u"s" ? m_textos.value(v.toInt()) : v;
                } else if (n == u"f") {
                    Celulas[ref].Formula = x.readElementText();
                } else if (n == u"is") {
                    // inline string: read its text
                } else if (n == u"t" && !ref.isEmpty()) {
                    Celulas[ref].Valor = x.readElementText();
                } else if (n == u"mergeCell") {
                    Mesclas << a.value(QLatin1String("ref")).toString();
                } else if (n == u"rowBreaks" || n == u"colBreaks") {
                    secao = n.toString();
                } else if (n == u"brk") {
                    // The file counts the last row (column) before the break.
                    (secao == u"rowBreaks" ? QuebrasLinha : QuebrasColuna) << a.value(QLatin1String("id")).toInt() + 1;
                }
            } else if (x.isEndElement() && x.name() == u"c") {
                ref.clear();
            }
        }
    }
    {
        const QByteArray d = Parte(z, "xl/drawings/drawing1.xml", false);
        QXmlStreamReader x(d);
        bool em = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"from")
                em = true;
            else if (x.isEndElement() && x.name() == u"from")
                break;
            else if (em && x.isStartElement()) {
                if (x.name() == u"col")
                    ImagemColuna = x.readElementText().toInt();
                else if (x.name() == u"row")
                    ImagemLinha = x.readElementText().toInt();
                else if (x.name() == u"colOff")
                    ImagemDeslocX = x.readElementText().toLongLong();
                else if (x.name() == u"rowOff")
                    ImagemDeslocY = x.readElementText().toLongLong();
            }
        }
    }
}

QString TLeitorXlsx::Texto(const QString &ref) const { return Celulas.value(ref).Valor; }

double TLeitorXlsx::Numero(const QString &ref) const { return Celulas.value(ref).Valor.toDouble(); }

bool TLeitorXlsx::EhNumero(const QString &ref) const
{
    const TCelula c = Celulas.value(ref);
    return !c.Valor.isEmpty() && (c.Tipo.isEmpty() || c.Tipo == u"n");
}

QString TLeitorXlsx::Formula(const QString &ref) const { return Celulas.value(ref).Formula; }

TLeitorXlsx::TEstilo TLeitorXlsx::Estilo(const QString &ref) const
{
    return m_estilos.value(Celulas.value(ref).Estilo);
}

bool TLeitorXlsx::EmMescla(const QString &ref) const
{
    static const QRegularExpression partes(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const auto m = partes.match(ref);
    const int c = Coluna(m.captured(1)), l = m.captured(2).toInt();
    for (const QString &f : Mesclas) {
        const QStringList ab = f.split(u':');
        const auto a = partes.match(ab.value(0)), b = partes.match(ab.value(1));
        if (l >= a.captured(2).toInt() && l <= b.captured(2).toInt() && c >= Coluna(a.captured(1)) &&
            c <= Coluna(b.captured(1)))
            return true;
    }
    return false;
}

QString TLeitorXlsx::Procura(const QString &texto) const
{
    for (auto i = Celulas.cbegin(); i != Celulas.cend(); ++i)
        if (i->Valor == texto && (i->Tipo == u"s" || i->Tipo == u"str" || i->Tipo == u"inlineStr"))
            return i.key();
    return QString();
}
