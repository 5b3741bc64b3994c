// The band report engine, the standard report and its preview, on a real
// server and real windows: a sales report in three group levels over 300
// rows is rendered to PDF and read back with pdftotext, previewed, paged by
// keyboard, printed to a PDF file and saved as PDF, spreadsheet and text.

#include "report/UExportaRelatorio.h"
#include "report/UPreview.h"
#include "report/URelPadrao.h"
#include "report/URelatorio.h"
#include "report/UTextosPorNumero.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "browse/UBrwPadrao.h"
#include "dialogs/USelArquivo.h"
#include "params/UDamParametros.h"
#include "support/BancoTeste.h"
#include "support/VerificaPagina.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPainter>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QScrollBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <map>
#include <memory>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

QString Roda(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("%s falhou: %s", qPrintable(programa), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Texts of each page of a PDF, laid out as on the page or in reading order.
QStringList TextoPaginas(const QString &pdf, bool layout = true)
{
    QStringList paginas = Roda(u"pdftotext"_s, layout ? QStringList{u"-layout"_s, pdf, u"-"_s} : QStringList{pdf, u"-"_s})
                              .split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

int PaginasPdf(const QString &pdf)
{
    const QRegularExpression re(u"Pages:\\s+(\\d+)"_s);
    return re.match(Roda(u"pdfinfo"_s, {pdf})).captured(1).toInt();
}

QString TamanhoPdf(const QString &pdf)
{
    const QRegularExpression re(u"Page size:\\s+([\\d.]+ x [\\d.]+) pts"_s);
    return re.match(Roda(u"pdfinfo"_s, {pdf})).captured(1);
}

// Words of one page with their boxes (points), as pdftotext -bbox gives them.
struct TPalavra {
    QString Texto;
    double x, y, y2;
};
std::vector<TPalavra> Palavras(const QString &pdf, int pagina)
{
    const QString html = Roda(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, QString::number(pagina), u"-l"_s,
                                              QString::number(pagina), pdf, u"-"_s});
    std::vector<TPalavra> r;
    const QRegularExpression re(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return r;
}

const TPalavra *Acha(const std::vector<TPalavra> &ps, const QString &texto)
{
    for (const auto &p : ps)
        if (p.Texto == texto)
            return &p;
    return nullptr;
}

// A page of a PDF as a grey image.
QImage Rasteriza(const QString &pdf, int pagina, int dpi, const QString &pasta)
{
    const QString base = QDir(pasta).filePath(QFileInfo(pdf).completeBaseName() + u"-r"_s + QString::number(pagina));
    Roda(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-f"_s, QString::number(pagina), u"-l"_s,
                         QString::number(pagina), u"-singlefile"_s, u"-gray"_s, pdf, base});
    return QImage(base + u".pgm"_s).convertToFormat(QImage::Format_Grayscale8);
}

// Share of pixels that differ clearly between two images of the same size.
double Diferenca(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    qint64 diferentes = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *la = a.constScanLine(y), *lb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            diferentes += std::abs(int(la[x]) - int(lb[x])) > 96;
    }
    return double(diferentes) / (qint64(a.width()) * a.height());
}

// The cells of an .xlsx read back with libzip and an XML reader: "B3" -> text.
std::map<QString, QString> LePlanilha(const QString &arquivo)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        qFatal("planilha ilegível");
    const auto le = [z](const char *nome) {
        QByteArray dados;
        zip_stat_t st;
        if (zip_stat(z, nome, 0, &st) != 0)
            return dados;
        zip_file_t *f = zip_fopen(z, nome, 0);
        dados.resize(qsizetype(st.size));
        zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        return dados;
    };
    QStringList compartilhadas;
    {
        QXmlStreamReader x(le("xl/sharedStrings.xml"));
        QString atual;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                atual.clear();
            else if (x.isStartElement() && x.name() == u"t")
                atual += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si")
                compartilhadas << atual;
        }
    }
    std::map<QString, QString> celulas;
    QXmlStreamReader x(le("xl/worksheets/sheet1.xml"));
    QString ref, tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(u"r"_s).toString();
            tipo = x.attributes().value(u"t"_s).toString();
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            const QString v = x.readElementText();
            celulas[ref] = tipo == u"s" ? compartilhadas.value(v.toInt()) : v;
        }
    }
    zip_close(z);
    return celulas;
}

// "C12" -> {11, 2}
std::pair<int, int> Posicao(const QString &ref)
{
    int c = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        c = c * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, c - 1};
}

const char *const SqlVendas =
    "CREATE TABLE VendasTeste AS SELECT i AS Codigo,"
    " (ARRAY['Centro-Oeste','Nordeste','Sul'])[1 + (i - 1) / 100] AS Regiao,"
    " 'UF' || (1 + (i - 1) / 50) AS Estado,"
    " 'UF' || (1 + (i - 1) / 50) || '-C' || (1 + ((i - 1) % 50) / 17) AS Cidade,"
    " 'Cliente ' || i AS Cliente,"
    " ((i * 37) % 1000 + (i % 7) * 0.25)::numeric(19,4) AS Valor,"
    " (i % 23 = 0) AS Cancelado"
    " FROM generate_series(1, 300) i";

// The fixture: sales by region, state and city, on the standard report.
class TRelVendasTeste : public TRelPadrao {
public:
    TQuery Vendas;
    Moeda Soma[3], Total;
    int Vetadas = 0;

    explicit TRelVendasTeste(const QString &filtro = QString())
    {
        Vendas.SQL = u"SELECT Codigo, Regiao, Estado, Cidade, Cliente, Valor, Cancelado FROM VendasTeste "_s + filtro +
                     u" ORDER BY Regiao, Estado, Cidade, Codigo"_s;
        DataSet = &Vendas;
        QRLabel1->Texto = u"Vendas por Região"_s;
        QRMemo1->Linhas = {u"Período: 01/01/2026 a 31/12/2026"_s, u"Vendedor: [Todos]"_s};
        const double w = LarguraUtil();

        TRelBanda *colunas = QuickRep1.CabecalhoColunas(5);
        colunas->Rotulo(0, 0, 20, 4, u"Código"_s);
        colunas->Rotulo(25, 0, 80, 4, u"Cliente"_s);
        colunas->Rotulo(w - 40, 0, 40, 4, u"Valor"_s, Qt::AlignRight);
        for (auto *r : {colunas->Elementos[0].get(), colunas->Elementos[1].get(), colunas->Elementos[2].get()})
            static_cast<TRelRotulo *>(r)->Fonte.Negrito = true;

        const char *campos[3] = {"Regiao", "Estado", "Cidade"};
        const QString nomes[3] = {u"Região"_s, u"Estado"_s, u"Cidade"_s};
        for (int n = 0; n < 3; ++n) {
            const QString campo = QString::fromLatin1(campos[n]);
            TRelGrupo *g = QuickRep1.AdicionaGrupo([this, campo] { return Vendas.FieldByName(campo).Value(); }, 6, 6);
            auto *titulo = g->Cabecalho->Rotulo(n * 5, 1, 120, 4, {});
            titulo->Fonte.Negrito = true;
            g->Cabecalho->AntesImprimir = [this, n, titulo, nomes, g](TRelBanda &) {
                titulo->Texto = nomes[n] + u": "_s + g->ValorAtual.toString() +
                                (QuickRep1.RepetindoCabecalho() ? u" (continuação)"_s : QString());
                return true;
            };
            g->Rodape->DepoisImprimir = [this, n](TRelBanda &) { Soma[n] = Moeda(); };
            auto *total = g->Rodape->Adiciona<TRelTexto>(w - 120, 1, 120, 4);
            total->Alinhamento = Qt::AlignRight;
            total->Fonte.Negrito = true;
            total->Valor = [this, n, nomes, g] {
                return u"Total "_s + nomes[n] + u" "_s + g->ValorAtual.toString() + u": "_s +
                       FormataNumero(u"#,##0.00"_s, Soma[n]);
            };
            g->Rodape->Adiciona<TRelLinha>(w - 40, 0.5, 40, 0);
        }
        // The region's notes stretch their band and push the band after it.
        TRelBanda *notas = QuickRep1.Grupos()[0]->Cabecalho->AdicionaFilha(4);
        auto *memo = notas->Adiciona<TRelMemo>(5, 0, 90, 4);
        memo->Fonte.Italico = true;
        notas->AntesImprimir = [this, memo](TRelBanda &) {
            memo->Linhas.clear();
            for (int i = 1; i <= 6; ++i)
                memo->Linhas << u"Observação %1 de %2"_s.arg(i).arg(Vendas.FieldByName(u"Regiao"_s).AsString());
            memo->Linhas << u"Uma observação longa que não cabe na largura da caixa e por isso é quebrada em "
                            u"mais de uma linha para a região"_s;
            return true;
        };
        TRelBanda *fimNotas = notas->AdicionaFilha(5);
        fimNotas->Rotulo(5, 0.5, 80, 4, u"FimDasNotas"_s);

        TRelBanda *det = QuickRep1.Detalhe(4.5);
        det->Adiciona<TRelTexto>(0, 0, 20, 4)->Campo(Vendas, u"Codigo"_s);
        det->Adiciona<TRelTexto>(25, 0, 80, 4)->Campo(Vendas, u"Cliente"_s);
        auto *valor = det->Adiciona<TRelTexto>(w - 40, 0, 40, 4);
        valor->Campo(Vendas, u"Valor"_s);
        valor->Mascara = u"#,##0.00"_s;
        valor->Alinhamento = Qt::AlignRight;
        auto *cancelado = det->Rotulo(110, 0, 30, 4, u"CANCELADO"_s);
        // Cancelled sales are vetoed: neither printed nor summed.
        det->AntesImprimir = [this, cancelado](TRelBanda &) {
            cancelado->Visivel = Vendas.FieldByName(u"Cancelado"_s).AsBoolean();
            if (cancelado->Visivel) {
                ++Vetadas;
                return false;
            }
            const Moeda v = Vendas.FieldByName(u"Valor"_s).AsMoeda();
            for (Moeda &s : Soma)
                s = s + v;
            Total = Total + v;
            return true;
        };

        TRelBanda *resumo = QuickRep1.Resumo(12);
        auto *geral = resumo->Adiciona<TRelTexto>(w - 120, 2, 120, 5);
        geral->Alinhamento = Qt::AlignRight;
        geral->Fonte.Tamanho = 10;
        geral->Fonte.Negrito = true;
        geral->Valor = [this] { return u"Total Geral: "_s + FormataNumero(u"#,##0.00"_s, Total); };
        auto *selo = resumo->Adiciona<TRelForma>(0, 1, 10, 10);
        selo->Forma = TRelForma::Elipse;
        selo->Preenchimento = QColor(200, 220, 255);
        resumo->Adiciona<TRelMoldura>(0, 0, w, 12);
        TRelBanda *vetada = resumo->AdicionaFilha(6);
        vetada->Rotulo(0, 0, 80, 5, u"BANDA VETADA"_s);
        vetada->AntesImprimir = [](TRelBanda &) { return false; };

        TRelBanda *rodape = QuickRep1.RodapePagina(6);
        rodape->Adiciona<TRelLinha>(0, 0.5, w, 0);
        rodape->Rotulo(0, 1.5, 100, 4, u"Korvane - relatório de teste"_s)->Fonte.Tamanho = 7;
    }
};

} // namespace

class TestURelatorio : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TDMParametros> m_dm;
    QTemporaryDir m_pasta;
    QString m_logo;
    QStringList m_mensagens;
    // Expected sums by city, state and region, of the sales that are not cancelled.
    std::map<QString, QString> m_somas;
    QString m_total;

    QString Arq(const QString &nome) const { return m_pasta.filePath(nome); }

    // Opens the fixture's rows and renders it.
    std::shared_ptr<const TPaginasRelatorio> Renderiza(TRelVendasTeste &rel)
    {
        rel.Vendas.Open();
        CarregaImagem(rel.gtQRImage1->Imagem, m_logo);
        rel.QuickRep1.Linhas = LinhasDe(rel.Vendas);
        auto paginas = rel.QuickRep1.Prepara();
        rel.Vendas.Close();
        return paginas;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_banco = std::make_unique<TBancoTeste>(u"relatorio"_s);
        m_banco->AplicaUpgrade();
        m_dm = std::make_unique<TDMParametros>();
        Executa(QString::fromLatin1(SqlVendas));

        QImage logo(160, 80, QImage::Format_RGB32);
        logo.fill(QColor(20, 60, 140));
        {
            QPainter p(&logo);
            p.setPen(Qt::white);
            p.setFont(QFont(u"DejaVu Sans"_s, 28, QFont::Bold));
            p.drawText(logo.rect(), Qt::AlignCenter, u"KV"_s);
        }
        m_logo = Arq(u"logo.png"_s);
        QVERIFY(logo.save(m_logo));
        m_dm->DsLogotipoRelatorio = m_logo;

        for (const char *nivel : {"Cidade", "Estado", "Regiao"}) {
            QSqlQuery q = Executa(u"SELECT %1, SUM(Valor) FROM VendasTeste WHERE NOT Cancelado GROUP BY %1"_s.arg(
                QString::fromLatin1(nivel)));
            while (q.next())
                m_somas[q.value(0).toString()] = FormataNumero(u"#,##0.00"_s, Moeda::DeVariant(q.value(1)));
        }
        m_total = FormataNumero(u"#,##0.00"_s,
                                Moeda::DeVariant(ValorUnico(u"SELECT SUM(Valor) FROM VendasTeste WHERE NOT Cancelado"_s)));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
    }

    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_dm.reset();
        m_banco.reset();
    }

    void init() { m_mensagens.clear(); }

    // Header and page counter on every page, right sums, the stretched memo
    // pushing the next band, no vetoed band, the logo in the file.
    void fixtureEmPdf()
    {
        TRelVendasTeste rel;
        auto paginas = Renderiza(rel);
        const QString pdf = Arq(u"vendas.pdf"_s);
        GravaPdf(*paginas, pdf);
        const int n = int(paginas->Paginas.size());
        QVERIFY2(n >= 8, qPrintable(QString::number(n)));
        QCOMPARE(PaginasPdf(pdf), n);
        QCOMPARE(rel.Vetadas, 13);  // 300 / 23

        const QStringList textos = TextoPaginas(pdf);
        QCOMPARE(textos.size(), n);
        const QString data = FormataDataHora(u"dd/mm/yyyy hh:mm"_s, rel.qrDateTime->Momento.isNull()
                                                                       ? rel.QuickRep1.MomentoImpressao()
                                                                       : rel.qrDateTime->Momento);
        for (int i = 0; i < n; ++i) {
            const QString &t = textos[i];
            QVERIFY2(t.contains(u"Vendas por Região"_s), qPrintable(u"página %1"_s.arg(i + 1)));
            QVERIFY2(t.contains(u"Período: 01/01/2026 a 31/12/2026"_s), qPrintable(u"página %1"_s.arg(i + 1)));
            QVERIFY2(t.contains(u"Pág.: %1/%2"_s.arg(i + 1).arg(n)), qPrintable(t.left(400)));
            QVERIFY(t.contains(u"Korvane - relatório de teste"_s));
            QVERIFY(t.contains(data.left(10)));
            QVERIFY(t.contains(u"Código"_s));  // column header on every page
        }
        const QString tudo = textos.join(u'\n');
        QVERIFY(!tudo.contains(u"CANCELADO"_s));
        QVERIFY(!tudo.contains(u"BANDA VETADA"_s));
        QVERIFY(!tudo.contains(u"Cliente 23 "_s) && !tudo.contains(u"Cliente 46 "_s));
        QVERIFY(tudo.contains(u"Cliente 22 "_s));

        // Every group footer carries the server's own sum.
        const QRegularExpression re(u"Total (Região|Estado|Cidade) (\\S+): ([\\d.,]+)"_s);
        int totais = 0;
        for (auto it = re.globalMatch(tudo); it.hasNext(); ++totais) {
            const auto m = it.next();
            QCOMPARE(m.captured(3), m_somas.at(m.captured(2)));
        }
        QCOMPARE(totais, 3 + 6 + 18);
        QVERIFY(tudo.contains(u"Total Geral: "_s + m_total));

        // The notes of the first region: seven lines and a wrapped one in a
        // band 4 mm high, with the next band below their last line.
        const auto ps = Palavras(pdf, 1);
        const TPalavra *regiao = Acha(ps, u"Região:"_s);
        const TPalavra *ultima = nullptr;
        for (const auto &p : ps)
            if (p.Texto == u"região"_s)
                ultima = &p;
        const TPalavra *fim = Acha(ps, u"FimDasNotas"_s);
        QVERIFY(regiao && ultima && fim);
        const double mm = 72.0 / 25.4;
        QVERIFY2(ultima->y > regiao->y + 6 * mm + 6 * 2.5 * mm, qPrintable(QString::number(ultima->y - regiao->y)));
        QVERIFY2(fim->y >= ultima->y2 - 0.5, qPrintable(u"%1 %2"_s.arg(fim->y).arg(ultima->y2)));
        const TPalavra *primeiroCliente = Acha(ps, u"Cliente"_s);
        QVERIFY(primeiroCliente);

        // The logo went into the file, once for all pages.
        const QString imagens = Roda(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY2(imagens.count(u"image"_s) >= 1, qPrintable(imagens));

        // Pages to look at.
        const QString pasta = qEnvironmentVariable("KORVANE_SAIDA_TESTE", m_pasta.path());
        for (int pg : {1, n / 2, n}) {
            const QImage img = Rasteriza(pdf, pg, 60, pasta);
            QVERIFY(!img.isNull());
        }
    }

    // The page sizes and orientations and the margins.
    void paginasEMargens_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<int>("orientacao");
        QTest::addColumn<QString>("pts");
        QTest::addColumn<QMarginsF>("margens");
        QTest::newRow("A4 retrato") << int(TTamanhoPapel::A4) << int(TOrientacaoPapel::Retrato) << u"595 x 842"_s
                                    << QMarginsF(10, 10, 10, 15);
        QTest::newRow("A4 paisagem") << int(TTamanhoPapel::A4) << int(TOrientacaoPapel::Paisagem)
                                     << u"842 x 595"_s << QMarginsF(20, 5, 15, 10);
        QTest::newRow("Carta paisagem") << int(TTamanhoPapel::Carta) << int(TOrientacaoPapel::Paisagem) << u"792 x 612"_s
                                        << QMarginsF(12.7, 12.7, 12.7, 12.7);
    }
    void paginasEMargens()
    {
        QFETCH(int, papel);
        QFETCH(int, orientacao);
        QFETCH(QString, pts);
        QFETCH(QMarginsF, margens);
        TRelatorio rel;
        rel.Papel = TTamanhoPapel(papel);
        rel.Orientacao = TOrientacaoPapel(orientacao);
        rel.Margens = margens;
        rel.CabecalhoPagina(6)->Rotulo(0, 0, 50, 5, u"Topo"_s);
        rel.RodapePagina(5)->Rotulo(0, 0, 50, 4, u"Rodape"_s);
        int linha = 0;
        rel.Linhas = LinhasContadas(200, linha);
        rel.Detalhe(5)->Adiciona<TRelTexto>(0, 0, 40, 5)->Valor = [&linha] { return u"Linha%1"_s.arg(linha); };
        auto paginas = rel.Prepara();
        const double altura = rel.TamanhoPaginaMm().height();
        const int porPagina = int((altura - margens.top() - margens.bottom() - 6 - 5) / 5);
        QCOMPARE(int(paginas->Paginas.size()), (200 + porPagina - 1) / porPagina);

        const QString pdf = Arq(u"margens.pdf"_s);
        GravaPdf(*paginas, pdf);
        QCOMPARE(TamanhoPdf(pdf), pts);
        const double mm = 72.0 / 25.4;
        const auto ps = Palavras(pdf, 1);
        const TPalavra *topo = Acha(ps, u"Topo"_s), *rodape = Acha(ps, u"Rodape"_s);
        QVERIFY(topo && rodape);
        QVERIFY2(std::abs(topo->x - margens.left() * mm) < 1.5, qPrintable(QString::number(topo->x)));
        QVERIFY2(std::abs(topo->y - margens.top() * mm) < 3, qPrintable(QString::number(topo->y)));
        // The footer sits at the bottom margin, whatever the page holds.
        QVERIFY2(std::abs(rodape->y - (altura - margens.bottom() - 5) * mm) < 3, qPrintable(QString::number(rodape->y)));
        const auto ultima = Palavras(pdf, int(paginas->Paginas.size()));
        QCOMPARE(Acha(ultima, u"Rodape"_s)->y, rodape->y);
    }

    // Group headers again on a new page or not, child chains, sub-details,
    // a vetoed band taking its children with it, the report font.
    // A text that may be cut ends inside its box; one that may not runs on;
    // the standard header follows the page when it is turned.
    void textoCortadoEPaisagem()
    {
        TRelatorio rel;
        int linha = 0;
        rel.Linhas = LinhasContadas(1, linha);
        TRelBanda *det = rel.Detalhe(5);
        const QString longo = u"OBSERVACAO MUITO LONGA QUE NAO CABE NA COLUNA ESTREITA"_s;
        auto *cortado = det->Rotulo(0, 0, 20, 4, longo);
        cortado->Cortar = true;
        det->Rotulo(30, 0, 20, 4, longo);
        auto paginas = rel.Prepara();
        QStringList textos;
        for (const TItemPagina &i : paginas->Paginas.at(0).Itens)
            if (i.Tipo == TItemPagina::itTexto) {
                textos << i.Texto;
                const QFontMetricsF fm(i.Fonte);
                if (i.Texto != longo)
                    QVERIFY2(fm.horizontalAdvance(i.Texto) * 25.4 / fm.fontDpi() <= 20.5, qPrintable(i.Texto));
            }
        // Every text that does not fit is cut at a word and marked, whether
        // or not the layout asked for the cut.
        QCOMPARE(textos.size(), 2);
        for (const QString &t : textos) {
            QVERIFY2(t.endsWith(u"…"_s) && t.size() > 5, qPrintable(t));
            QVERIFY2(longo.startsWith(t.chopped(1) + u' '), qPrintable(t));
        }

        TRelPadrao padrao;
        padrao.DefineOrientacao(TOrientacaoPapel::Paisagem);
        QCOMPARE(padrao.LarguraUtil(), 297.0 - 20);
        QCOMPARE(padrao.qrPaginas->Ret.right(), padrao.LarguraUtil());
        QCOMPARE(padrao.gtQRShape1->Ret.width(), padrao.LarguraUtil());
    }

    // A box never shows text over its neighbours: a name is cut at a word with
    // an ellipsis, a text that may grow wraps and pushes what follows, an
    // amount or a date is shown whole in a smaller size.
    void ajusteDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("quebrar");
        QTest::addColumn<QString>("esperado");  // "*": cut; "+": wrapped; else the text itself
        const QString nome = u"COMERCIAL DISTRIBUIDORA DE FERRAGENS E MATERIAIS DE CONSTRUCAO SANTA LUZIA LTDA"_s;
        QTest::newRow("nome cortado") << nome << false << u"*"_s;
        QTest::newRow("nome quebrado") << nome << true << u"+"_s;
        QTest::newRow("valor") << u"R$ 1.234.567.890,12"_s << false << u"R$ 1.234.567.890,12"_s;
        QTest::newRow("valor onde pode crescer") << u"1.234.567.890,12"_s << true << u"1.234.567.890,12"_s;
        QTest::newRow("data") << u"31/12/2026 23:59"_s << false << u"31/12/2026 23:59"_s;
        QTest::newRow("porcentagem") << u"-1.234,56%"_s << false << u"-1.234,56%"_s;
        QTest::newRow("cabe") << u"CURTO"_s << false << u"CURTO"_s;
    }

    void ajusteDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, quebrar);
        QFETCH(QString, esperado);
        TRelatorio rel;
        int linha = 0;
        rel.Linhas = LinhasContadas(2, linha);
        TRelBanda *det = rel.Detalhe(4);
        det->Rotulo(0, 0, 14, 4, u"Antes:"_s);
        auto *t = det->Rotulo(15, 0, 22, 4, texto, Qt::AlignRight);
        t->Quebrar = quebrar;
        // The neighbour 2 mm past the box: an amount shrunk to its box's
        // width still keeps the figures' clear gap.
        det->Rotulo(39, 0, 30, 4, u"Vizinho"_s);
        auto paginas = rel.Prepara();
        const QStringList falhas = VerificaPaginas(*paginas);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QVERIFY(paginas->Avisos.isEmpty());
        QStringList mostrados;
        std::vector<double> tops;
        for (const TItemPagina &i : paginas->Paginas.at(0).Itens)
            if (i.Ret.left() == 15 + rel.Margens.left()) {
                mostrados << i.Texto;
                tops.push_back(i.Ret.top());
            }
        if (esperado == u"*"_s) {
            QCOMPARE(mostrados.size(), 2);
            QVERIFY(mostrados[0].endsWith(u"…"_s));
            QVERIFY(texto.startsWith(mostrados[0].chopped(1) + u' '));
        } else if (esperado == u"+"_s) {
            // Every word once, in order, and the second row starts below the first's lines.
            QVERIFY(mostrados.size() > 4);
            const int porLinha = int(mostrados.size() / 2);
            QCOMPARE(mostrados.mid(0, porLinha).join(u' '), texto);
            QVERIFY(tops[1] - tops[0] > 2);
            QVERIFY2(tops[porLinha] >= tops[porLinha - 1] + (tops[1] - tops[0]) - 1e-6,
                     qPrintable(u"%1 %2 %3"_s.arg(mostrados.join(u'|')).arg(tops[porLinha]).arg(tops[porLinha - 1])));
        } else {
            QCOMPARE(mostrados, QStringList({esperado, esperado}));
        }
    }

    // Whether a text fits its box, told from its letters' advances where
    // the margin is clear and laid out in between, for texts of every
    // length around the margins' very edges: the same answer as the letters
    // summed one by one give.
    void cabeNaLarguraPelasLetras()
    {
        TRelatorio rel;
        const TFonteElemento fonte;
        const QFontMetricsF &fm = rel.MedidasDe(fonte);
        const QString base = u"Comércio ÁGUA Tó 1.234,56 [98765] WAVE ltda. AVENIDA"_s;
        int casos = 0;
        for (int n = 0; n <= 13; ++n) {
            const QString texto = base.left(n);
            double soma = 0;
            for (const QChar c : texto)
                soma += fm.horizontalAdvance(c);
            const double larguraTexto = fm.horizontalAdvance(texto);
            // Widths in mm whose measure, as the engine takes it, falls just
            // on, just inside and just outside each margin.
            for (const double margem : {0.95, 1.05, 1.0}) {
                for (const double passo : {-1e-7, -1e-12, 0.0, 1e-12, 1e-7, 0.03}) {
                    const double larguraMm = soma / margem * (1 + passo) * 25.4 / 1200;
                    const double largura = larguraMm * 1200 / 25.4;
                    bool esperado;
                    if (soma <= largura * 0.95)
                        esperado = true;
                    else if (soma > largura * 1.05)
                        esperado = false;
                    else
                        esperado = larguraTexto <= largura;
                    QVERIFY2(rel.CabeNaLargura(fonte, texto, larguraMm) == esperado,
                             qPrintable(u"\"%1\" em %2 mm"_s.arg(texto).arg(larguraMm, 0, 'g', 17)));
                    ++casos;
                }
            }
        }
        QCOMPARE(casos, 14 * 3 * 6);
    }

    // A line break anywhere in a text that cannot grow never reaches the
    // page: the text is printed on one line, the break made a blank.
    void quebraNoTextoDeUmaLinha()
    {
        const QString letras = u"ABCDEFGHIJ"_s;
        for (int n = 1; n <= 10; ++n) {
            for (int onde = 0; onde < n; ++onde) {
                QString texto = letras.left(n);
                texto[onde] = u'\n';
                TRelatorio rel;
                int linha = 0;
                rel.Linhas = LinhasContadas(1, linha);
                rel.Detalhe(5)->Rotulo(0, 0, 80, 4, texto);
                const auto paginas = rel.Prepara();
                const auto &itens = paginas->Paginas.at(0).Itens;
                QCOMPARE(itens.size(), size_t(1));
                QString esperado = texto;
                esperado.replace(u'\n', u' ');
                QCOMPARE(itens[0].Texto, esperado.trimmed());
            }
        }
        // After a letter beyond Latin-1, too.
        TRelatorio rel;
        int linha = 0;
        rel.Linhas = LinhasContadas(1, linha);
        rel.Detalhe(5)->Rotulo(0, 0, 80, 4, u"Ωmega\nfim"_s);
        const auto paginas = rel.Prepara();
        QCOMPARE(paginas->Paginas.at(0).Itens.at(0).Texto, u"Ωmega fim"_s);
    }

    // Texts kept by a number: every number finds its own text after the
    // table has grown many times, the numbers no text was kept for find
    // none, an empty text is kept as such, and a later text for a number
    // takes the earlier one's place.
    void textosPorNumero()
    {
        TTextosPorNumero t;
        QVERIFY(!t.Procura(0));
        QVERIFY(!t.Procura(std::numeric_limits<qint64>::min()));
        std::map<qint64, QString> esperados;
        const auto guarda = [&](qint64 k, const QString &v) {
            t.Guarda(k, v);
            esperados[k] = v;
        };
        // Codes in a row, amounts in steps of a hundred cents, numbers of
        // both signs, both ends, and numbers a multiple of the table apart.
        for (qint64 k = 1; k <= 3000; ++k)
            guarda(k, u"Cliente %1"_s.arg(k));
        for (qint64 k = 0; k < 2000; ++k)
            guarda(k * 100 + 5000000, u"%1,00"_s.arg(k));
        for (qint64 k = 1; k <= 300; ++k)
            guarda(-k * 65536, u"menos %1"_s.arg(k));
        guarda(std::numeric_limits<qint64>::min(), u"o menor"_s);
        guarda(std::numeric_limits<qint64>::max(), u"o maior"_s);
        guarda(0, QString());
        guarda(-1, u""_s);
        QCOMPARE(t.Quantos(), qsizetype(esperados.size()));
        for (const auto &[k, v] : esperados) {
            const QString *achado = t.Procura(k);
            QVERIFY2(achado, qPrintable(QString::number(k)));
            QCOMPARE(*achado, v);
        }
        for (const qint64 k : {qint64(3001), qint64(-65536 * 301), qint64(5000050), qint64(-2)})
            QVERIFY2(!t.Procura(k), qPrintable(QString::number(k)));
        // A later text for the same number.
        t.Guarda(7, u"outro"_s);
        t.Guarda(std::numeric_limits<qint64>::min(), u"outro menor"_s);
        QCOMPARE(*t.Procura(7), u"outro"_s);
        QCOMPARE(*t.Procura(std::numeric_limits<qint64>::min()), u"outro menor"_s);
        QCOMPARE(t.Quantos(), qsizetype(esperados.size()));
        t.Limpa();
        QCOMPARE(t.Quantos(), qsizetype(0));
        QVERIFY(!t.Procura(7));
        QVERIFY(!t.Procura(std::numeric_limits<qint64>::min()));
        t.Guarda(7, u"de novo"_s);
        QCOMPARE(*t.Procura(7), u"de novo"_s);
    }

    // The faces the layouts name are found: Tahoma (registered from Wine's
    // folder by the engine), Arial, Times New Roman and Courier New (mapped
    // by fontconfig to Liberation's metric-compatible faces).
    void fontesDosLayouts_data()
    {
        QTest::addColumn<QString>("pedida");
        QTest::addColumn<QString>("encontrada");
        QTest::newRow("Tahoma") << u"Tahoma"_s << u"Tahoma"_s;
        QTest::newRow("Arial") << u"Arial"_s << u"Liberation Sans"_s;
        QTest::newRow("Times New Roman") << u"Times New Roman"_s << u"Liberation Serif"_s;
        QTest::newRow("Courier New") << u"Courier New"_s << u"Liberation Mono"_s;
    }
    void fontesDosLayouts()
    {
        QFETCH(QString, pedida);
        QFETCH(QString, encontrada);
        TRelatorio rel;
        rel.NomeFonte = pedida;
        rel.BandaTitulo(5)->Rotulo(0, 0, 50, 4, u"Texto"_s);
        rel.Prepara();
        QCOMPARE(QFontInfo(rel.FonteDe({})).family(), encontrada);
    }

    // A memo that may not grow shows what fits and marks the rest; a line of
    // a memo that does not wrap is cut at a word, an amount in it shrinks.
    void memoQueNaoCresce()
    {
        TRelatorio rel;
        TRelBanda *b = rel.BandaTitulo(20);
        auto *fixo = b->Adiciona<TRelMemo>(0, 0, 40, 7);
        fixo->Esticar = false;
        fixo->Linhas = QStringList{u"PRIMEIRA LINHA"_s, u"SEGUNDA LINHA"_s, u"TERCEIRA LINHA"_s, u"QUARTA"_s};
        auto *lista = b->Adiciona<TRelMemo>(50, 0, 25, 12);
        lista->QuebraLinha = false;
        lista->Linhas = QStringList{u"NOME DO VENDEDOR MUITO COMPRIDO"_s, u"R$ 1.234.567.890,12"_s};
        b->Rotulo(76, 0, 30, 4, u"Vizinho"_s);
        auto paginas = rel.Prepara();
        const QStringList falhas = VerificaPaginas(*paginas);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QStringList mostrados;
        for (const TItemPagina &i : paginas->Paginas.at(0).Itens)
            mostrados << i.Texto;
        QCOMPARE(mostrados.size(), 5);
        QCOMPARE(mostrados[0], u"PRIMEIRA LINHA"_s);
        QVERIFY2(mostrados[1].startsWith(u"SEGUNDA"_s) && mostrados[1].endsWith(u"…"_s), qPrintable(mostrados[1]));
        QVERIFY2(mostrados[2].startsWith(u"NOME DO"_s) && mostrados[2].endsWith(u"…"_s), qPrintable(mostrados[2]));
        QCOMPARE(mostrados[3], u"R$ 1.234.567.890,12"_s);
    }

    // The page check fails on what a customer would reject: a band moved over
    // another, a text wider than its box, a text off the paper, a header that
    // names another group. The sound report passes it.
    void verificaPagina_data()
    {
        QTest::addColumn<QString>("defeito");
        QTest::addColumn<QString>("falha");
        QTest::newRow("sem defeito") << QString() << QString();
        QTest::newRow("banda sobre a outra") << u"banda"_s << u"sobre"_s;
        QTest::newRow("texto fora da caixa") << u"caixa"_s << u"passa de sua caixa"_s;
        QTest::newRow("texto fora do papel") << u"papel"_s << u"sai do papel"_s;
        QTest::newRow("cabeçalho de outro grupo") << u"grupo"_s << u"o cabeçalho do grupo"_s;
        QTest::newRow("valor colado à descrição") << u"vao"_s << u" mm de "_s;
    }

    void verificaPagina()
    {
        QFETCH(QString, defeito);
        QFETCH(QString, falha);
        const QStringList nomes{u"ALFA COMERCIO"_s, u"BETA INDUSTRIA"_s, u"GAMA SERVICOS"_s};
        TRelatorio rel;
        int linha = 0;
        rel.Linhas = LinhasContadas(3 * 40, linha);
        TRelGrupo *g = rel.AdicionaGrupo([&linha] { return linha / 40; }, 6, 6);
        auto *cab = g->Cabecalho->Rotulo(0, 1, 100, 4, QString());
        g->Cabecalho->AntesImprimir = [&](TRelBanda &) {
            // The faulty header names the group after this one.
            const int grupo = defeito == u"grupo"_s ? (linha / 40 + 1) % 3 : linha / 40;
            cab->Texto = u"Firma: "_s + nomes[grupo];
            return true;
        };
        auto *total = g->Rodape->Rotulo(0, 1, 100, 4, u"Total da firma"_s);
        TRelBanda *det = rel.Detalhe(4.5);
        auto *desc = det->Rotulo(0, 0.2, 60, 4, QString());
        auto *valor = det->Rotulo(60, 0.2, 30, 4, QString(), Qt::AlignRight);
        det->AntesImprimir = [&](TRelBanda &) {
            desc->Texto = u"Item %1 de %2"_s.arg(linha).arg(nomes[linha / 40]);
            valor->Texto = FormataNumero(u"#,##0.00"_s, linha * 1000.5);
            return true;
        };
        TRelBanda *filha = det->AdicionaFilha(4);
        auto *obs = filha->Rotulo(10, 0, 80, 4, u"Observação do item"_s);
        if (defeito == u"banda"_s)
            obs->Ret.translate(0, -4);  // the child band drawn over its detail
        Q_UNUSED(total);
        auto paginas = rel.Prepara();
        QVERIFY(paginas->Paginas.size() >= 3);
        TPaginasRelatorio copia = *paginas;
        if (defeito == u"caixa"_s || defeito == u"papel"_s)
            for (TItemPagina &i : copia.Paginas[1].Itens)
                if (i.Texto.startsWith(u"Item"_s)) {
                    if (defeito == u"caixa"_s)
                        i.Texto += u" e mais um tanto de texto que não cabe"_s;
                    else
                        i.Ret.moveLeft(-30);
                    break;
                }
        if (defeito == u"vao"_s) {
            // The amount moved left until its first digit stands 0.5 mm after
            // the description's last letter: nothing overlaps, yet they touch.
            auto &itens = copia.Paginas[1].Itens;
            const auto d = std::find_if(itens.begin(), itens.end(), [](const TItemPagina &i) { return i.Texto.startsWith(u"Item"_s); });
            QVERIFY(d != itens.end() && d + 1 != itens.end());
            QImage dispositivo(1, 1, QImage::Format_ARGB32);
            dispositivo.setDotsPerMeterX(qRound(1200 / 25.4 * 1000));
            dispositivo.setDotsPerMeterY(qRound(1200 / 25.4 * 1000));
            const QFontMetricsF fm(d->Fonte, &dispositivo);
            const double fim = d->Ret.left() + fm.tightBoundingRect(d->Texto).right() * 25.4 / 1200;
            TItemPagina &v = *(d + 1);
            QVERIFY(v.Texto.contains(u',') && v.Ret.top() == d->Ret.top());
            v.Alinhamento = Qt::AlignLeft | Qt::AlignTop;
            v.Ret.moveLeft(fim + 0.5 - fm.tightBoundingRect(v.Texto).left() * 25.4 / 1200);
        }
        TRegrasPagina regras;
        regras.NomeGrupo = [&nomes](int, const QVariant &chave) { return nomes[chave.toInt()]; };
        const QStringList falhas = VerificaPaginas(copia, regras);
        if (falha.isEmpty()) {
            QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
            // Every page after the first opens with its group's own name, the
            // footer's page included.
            int repetidos = 0;
            for (const auto &pg : paginas->Paginas)
                for (const auto &b : pg.Bandas)
                    if (b.Tipo == TTipoBanda::CabecalhoGrupo && &pg != &paginas->Paginas.front())
                        ++repetidos;
            QVERIFY(repetidos >= 2);
        } else {
            QVERIFY(!falhas.isEmpty());
            QVERIFY2(!falhas.filter(falha).isEmpty(), qPrintable(falhas.join(u'\n')));
        }
    }

    // A group whose footer is pushed to a new page after the rows moved on to
    // the next group: the header repeated over that footer is its own. A
    // header never stands alone at a page's foot.
    void cabecalhoRepetidoDoGrupo()
    {
        const QStringList nomes{u"PRIMEIRA"_s, u"SEGUNDA"_s};
        for (int linhas = 50; linhas < 75; ++linhas) {
            TRelatorio rel;
            int linha = 0;
            rel.Linhas = LinhasContadas(2 * linhas, linha);
            TRelGrupo *g = rel.AdicionaGrupo([&] { return linha / linhas; }, 6, 12);
            g->Cabecalho->Adiciona<TRelTexto>(0, 1, 60, 4)->Valor = [&] { return nomes[linha / linhas]; };
            g->Rodape->Adiciona<TRelTexto>(0, 1, 60, 4)->Valor = [] { return u"Total"_s; };
            rel.Detalhe(4)->Adiciona<TRelTexto>(0, 0, 60, 4)->Valor = [&] { return u"L%1"_s.arg(linha); };
            auto paginas = rel.Prepara();
            TRegrasPagina regras;
            regras.NomeGrupo = [&nomes](int, const QVariant &chave) { return nomes[chave.toInt()]; };
            const QStringList falhas = VerificaPaginas(*paginas, regras);
            QVERIFY2(falhas.isEmpty(), qPrintable(u"%1 linhas: "_s.arg(linhas) + falhas.join(u'\n')));
            // No page ends with a header whose rows all went to the next page.
            for (const auto &pg : paginas->Paginas) {
                QVERIFY(!pg.Bandas.empty());
                QVERIFY2(pg.Bandas.back().Tipo != TTipoBanda::CabecalhoGrupo, qPrintable(u"%1 linhas"_s.arg(linhas)));
            }
        }
    }

    void bandas()
    {
        for (bool repete : {true, false}) {
            TRelatorio rel;
            int linha = 0;
            rel.Linhas = LinhasContadas(120, linha);
            TRelGrupo *g = rel.AdicionaGrupo([&linha] { return linha / 100; }, 6, 6);
            g->RepeteNovaPagina = repete;
            g->Cabecalho->Adiciona<TRelTexto>(0, 0, 50, 5)->Valor = [&linha] { return u"Grupo%1"_s.arg(linha / 100); };
            g->Rodape->Rotulo(0, 0, 50, 5, u"FimGrupo"_s);
            TRelBanda *det = rel.Detalhe(5);
            det->Adiciona<TRelTexto>(0, 0, 40, 5)->Valor = [&linha] { return u"L%1"_s.arg(linha); };
            TRelBanda *f1 = det->AdicionaFilha(4);
            f1->Adiciona<TRelTexto>(0, 0, 40, 4)->Valor = [&linha] { return u"F1-%1"_s.arg(linha); };
            f1->AntesImprimir = [&linha](TRelBanda &) { return linha % 10 != 3; };
            TRelBanda *f2 = f1->AdicionaFilha(4);
            f2->Adiciona<TRelTexto>(0, 0, 40, 4)->Valor = [&linha] { return u"F2-%1"_s.arg(linha); };
            int sub = 0;
            TRelSubDetalhe *s = rel.AdicionaSubDetalhe([&] {
                return linha % 50 == 0 ? LinhasContadas(3, sub) : LinhasContadas(0, sub);
            }, 4);
            s->Banda->Adiciona<TRelTexto>(10, 0, 40, 4)->Valor = [&] { return u"S%1.%2"_s.arg(linha).arg(sub); };
            auto paginas = rel.Prepara();

            std::vector<QStringList> textos;
            for (const auto &pg : paginas->Paginas) {
                QStringList t;
                for (const auto &i : pg.Itens)
                    t << i.Texto;
                textos.push_back(t);
            }
            QStringList todos;
            for (const auto &t : textos)
                todos += t;
            QCOMPARE(int(todos.count(u"F1-3"_s)), 0);   // vetoed, and its child with it
            QCOMPARE(int(todos.count(u"F2-3"_s)), 0);
            QCOMPARE(int(todos.count(u"F1-4"_s)), 1);
            QCOMPARE(int(todos.count(u"F2-4"_s)), 1);
            QCOMPARE(int(todos.count(u"FimGrupo"_s)), 2);
            QVERIFY(todos.indexOf(u"S50.0"_s) > todos.indexOf(u"F2-50"_s));
            QVERIFY(todos.indexOf(u"S50.2"_s) < todos.indexOf(u"L51"_s));
            QCOMPARE(int(todos.count(u"S51.0"_s)), 0);
            // The group of rows 0..99 spans pages; its header repeats or not.
            const int paginasGrupo0 = int(std::count_if(textos.begin(), textos.end(), [](const QStringList &t) {
                return t.contains(u"L1"_s) || t.contains(u"L99"_s) ||
                       std::any_of(t.begin(), t.end(), [](const QString &x) {
                           return x.startsWith(u'L') && x.mid(1).toInt() < 100;
                       });
            }));
            QVERIFY(paginasGrupo0 > 2);
            const int cabecalhos = int(todos.count(u"Grupo0"_s));
            QCOMPARE(cabecalhos, repete ? paginasGrupo0 : 1);
            // A repeated header comes first on its page, before the rows.
            if (repete)
                QCOMPARE(textos[1].first(), u"Grupo0"_s);
        }

        // A memo longer than a page goes on over the next pages, above the
        // footer, every line once and in order, and the next band follows it.
        {
            TRelatorio rel;
            rel.CabecalhoPagina(8)->Rotulo(0, 0, 50, 5, u"Topo"_s);
            rel.RodapePagina(6)->Rotulo(0, 0, 50, 5, u"Rodape"_s);
            int linha = 0;
            rel.Linhas = LinhasContadas(1, linha);
            TRelBanda *b = rel.Detalhe(4);
            auto *memo = b->Adiciona<TRelMemo>(0, 0, 100, 4);
            for (int i = 1; i <= 250; ++i)
                memo->Linhas << u"M%1"_s.arg(i);
            b->AdicionaFilha(5)->Rotulo(0, 0, 50, 5, u"Depois"_s);
            auto paginas = rel.Prepara();
            QVERIFY(paginas->Paginas.size() >= 3);
            const double limite = rel.TamanhoPaginaMm().height() - rel.Margens.bottom() - 6;
            QStringList linhas;
            double yDepois = -1, yUltima = -1;
            for (size_t n = 0; n < paginas->Paginas.size(); ++n) {
                QStringList daPagina;
                for (const auto &i : paginas->Paginas[n].Itens) {
                    daPagina << i.Texto;
                    if (i.Texto != u"Rodape"_s)
                        QVERIFY2(i.Ret.bottom() <= limite + 1e-6, qPrintable(i.Texto));
                    if (i.Texto.startsWith(u'M'))
                        linhas << i.Texto;
                    if (i.Texto == u"M250"_s)
                        yUltima = i.Ret.bottom();
                    if (i.Texto == u"Depois"_s) {
                        QCOMPARE(n + 1, paginas->Paginas.size());
                        yDepois = i.Ret.top();
                    }
                }
                QCOMPARE(daPagina.first(), u"Topo"_s);
                QCOMPARE(daPagina.count(u"Rodape"_s), 1);
            }
            QCOMPARE(linhas, memo->Linhas);
            QVERIFY(yDepois >= yUltima - 1e-6 && yUltima > 0);
        }

        TRelatorio rel;
        rel.NomeFonte = u"DejaVu Sans"_s;
        TRelBanda *b = rel.BandaTitulo(10);
        auto *rotulo = b->Rotulo(0, 0, 50, 5, u"Título"_s);
        auto *memo = b->Adiciona<TRelMemo>(0, 5, 50, 5);
        auto *pagina = b->Adiciona<TRelNumeroPagina>(60, 0, 30, 5);
        rotulo->Fonte.Nome = u"DejaVu Serif"_s;
        FonteRelatorio(rel, u"Liberation Mono"_s);
        QCOMPARE(rotulo->Fonte.Nome, u"Liberation Mono"_s);
        QCOMPARE(pagina->Fonte.Nome, u"Liberation Mono"_s);
        QCOMPARE(memo->Fonte.Nome, QString());
        FonteRelatorio(rel, QString());
        QCOMPARE(rotulo->Fonte.Nome, u"Liberation Mono"_s);
        QCOMPARE(rel.FonteDe(memo->Fonte).family(), u"DejaVu Sans"_s);
    }

    // An empty result, a report without rows and one without a dataset.
    void relatorioVazio_data()
    {
        QTest::addColumn<bool>("comDataSet");
        QTest::addColumn<bool>("avisa");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("vazio avisado") << true << true << QStringList{u"Não houve resultado para o relatório !"_s};
        QTest::newRow("vazio calado") << true << false << QStringList{};
        QTest::newRow("sem dataset") << false << true << QStringList{u"DataSet não definido !"_s};
    }
    void relatorioVazio()
    {
        QFETCH(bool, comDataSet);
        QFETCH(bool, avisa);
        QFETCH(QStringList, mensagens);
        TRelVendasTeste rel(u"WHERE Codigo < 0"_s);
        if (!comDataSet)
            rel.DataSet = nullptr;
        rel.Vendas.Open();
        bool abriu = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (TPreview *p : TPreview::Abertos()) {
                abriu = true;
                p->close();
            }
        });
        vigia.start(20);
        rel.Visualiza(avisa);
        QVERIFY(!abriu);
        QCOMPARE(m_mensagens, mensagens);
        QCOMPARE(rel.Vendas.Active(), !comDataSet);  // closed unless it was never the report's
    }

    // The preview by keyboard; printing to a PDF file and Salvar PDF give the
    // pages of the preview; the spreadsheet and the text save read back; a
    // failed save stops and says so.
    void preview()
    {
        TRelVendasTeste rel;
        TDocumentoAtual::TDados dados;
        dados.DsAnexoEmail = u"Vendas2026.PDF"_s;
        dados.DsAssuntoEmail = u"Vendas por Região"_s;
        TDocumentoAtual documento(*m_dm, dados);
        documento.Documento().ListaTxtDoc << u"VENDAS 2026"_s << QString() << u"Região  Total"_s << u"Sul     1.234,56"_s;
        m_dm->DsPastaPdf = m_pasta.path();
        rel.Vendas.Open();

        const QString impresso = Arq(u"impresso.pdf"_s);
        QString nomeSalvar;
        QStringList propostos, propostosImpressao;
        bool pastaExiste = false;
        DefineRoteiroJanelas([&](QDialog &d) {
            if (auto *s = qobject_cast<TSelArquivo *>(&d)) {
                propostos << s->EditArquivo->text();
                if (nomeSalvar.isEmpty())
                    return int(QDialog::Rejected);
                QTest::keyClick(s->EditArquivo, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(s->EditArquivo, nomeSalvar);
                s->btnOKClick();
                return s->result();
            }
            if (auto *p = qobject_cast<QPrintDialog *>(&d)) {
                // The file the dialog shows before anything is chosen.
                auto *arquivo = p->findChild<QLineEdit *>(u"filename"_s);
                propostosImpressao << (arquivo ? arquivo->text() : u"<sem campo>"_s);
                pastaExiste = arquivo && QFileInfo(arquivo->text()).absoluteDir().exists();
                p->printer()->setOutputFormat(QPrinter::PdfFormat);
                p->printer()->setOutputFileName(impresso);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });

        int paginasPreview = 0;
        bool rodou = false;
        QImage pagina2;
        QTimer::singleShot(0, this, [&] {
            auto fim = qScopeGuard([&] {
                for (TPreview *p : TPreview::Abertos())
                    p->close();
            });
            QTRY_VERIFY(!TPreview::Abertos().isEmpty());
            TPreview *p = TPreview::Abertos().last();
            QVERIFY(QTest::qWaitForWindowExposed(p));
            paginasPreview = p->QuantidadePaginas();
            const QString n = QString::number(paginasPreview);
            QCOMPARE(p->Painel[1]->text(), u"Página 1 de "_s + n);
            QCOMPARE(p->Painel[2]->text(), u"Zoom 100%"_s);
            QCOMPARE(p->PastaPdf, m_pasta.path());
            QWidget *alvo = p;
            QTest::keyClick(alvo, Qt::Key_PageDown);
            QCOMPARE(p->Painel[1]->text(), u"Página 2 de "_s + n);
            pagina2 = p->ImagemPagina();
            QTest::keyClick(alvo, Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(p->Painel[1]->text(), u"Página %1 de %1"_s.arg(n));
            QTest::keyClick(alvo, Qt::Key_PageDown);
            QCOMPARE(p->Pagina(), paginasPreview);
            QTest::keyClick(alvo, Qt::Key_Home);
            QCOMPARE(p->Pagina(), 1);
            QTest::keyClick(alvo, Qt::Key_PageUp);
            QCOMPARE(p->Pagina(), 1);
            QTest::keyClick(alvo, Qt::Key_End);
            QCOMPARE(p->Pagina(), paginasPreview);
            QTest::keyClick(alvo, Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(p->Pagina(), 1);
            QTest::keyClick(alvo, Qt::Key_Plus, Qt::KeypadModifier);
            QTest::keyClick(alvo, Qt::Key_Plus, Qt::KeypadModifier);
            QCOMPARE(p->Painel[2]->text(), u"Zoom 120%"_s);
            QTest::keyClick(alvo, Qt::Key_Minus, Qt::KeypadModifier);
            QCOMPARE(p->Zoom(), 110);
            const int v = p->QRPreview1->verticalScrollBar()->value();
            QTest::keyClick(alvo, Qt::Key_Down);
            QCOMPARE(p->QRPreview1->verticalScrollBar()->value(), v + 25);
            QWheelEvent roda(QPointF(50, 50), p->QRPreview1->viewport()->mapToGlobal(QPointF(50, 50)), {}, {0, -120},
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(p->QRPreview1->viewport(), &roda);
            QCOMPARE(p->QRPreview1->verticalScrollBar()->value(), v + 50);
            p->AjustaPagina->trigger();
            QVERIFY(p->Zoom() != 110);
            p->grab().save(qEnvironmentVariable("KORVANE_SAIDA_TESTE", m_pasta.path()) + u"/preview.png"_s);

            // Printer set-up, then Imprimir.
            p->SetupImpressora->trigger();
            p->Print->trigger();
            QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'|')));
            // No printer to print on: Imprimir itself offers the print
            // dialog, where the PDF file is chosen.
            QVERIFY(QFile::remove(impresso));
            p->Impressora().setOutputFileName(QString());
            p->Impressora().setPrinterName(QString());
            p->Print->trigger();
            QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'|')));
            QVERIFY(QFileInfo(impresso).size() > 0);
            // The file proposed: the document's name in the PDF folder, or
            // with none set in the exports' folder, never "print.pdf".
            QVERIFY(QFile::remove(impresso));
            p->Impressora().setOutputFileName(QString());
            p->PastaPdf.clear();
            p->Print->trigger();
            QVERIFY(QFileInfo(impresso).size() > 0);
            QCOMPARE(propostosImpressao.mid(propostosImpressao.size() - 2),
                     QStringList({QDir(m_pasta.path()).filePath(u"Vendas2026.PDF"_s),
                                  QDir(PastaExportacao()).filePath(u"Vendas2026.PDF"_s)}));
            // A PDF folder not made yet (a first day's setting): the dialog
            // must not find the proposed file's folder missing.
            QVERIFY(QFile::remove(impresso));
            p->Impressora().setOutputFileName(QString());
            p->PastaPdf = QDir(m_pasta.path()).filePath(u"PDF novo"_s);
            p->Print->trigger();
            QCOMPARE(propostosImpressao.last(), QDir(p->PastaPdf).filePath(u"Vendas2026.PDF"_s));
            QVERIFY(pastaExiste);
            p->PastaPdf = m_pasta.path();

            // The names proposed from the attachment name; Cancela saves nothing.
            p->SalvarPDF1->trigger();
            p->SalvarExcel1->trigger();
            p->SalvarTXT1->trigger();
            QCOMPARE(propostos, QStringList({u"Vendas2026.PDF"_s, u"Vendas2026.xlsx"_s, u"Vendas2026.txt"_s}));
            QVERIFY(m_mensagens.isEmpty());

            nomeSalvar = u"salvo.pdf"_s;
            p->SalvarPDF1->trigger();
            nomeSalvar = u"salvo.xlsx"_s;
            p->SalvarExcel1->trigger();
            nomeSalvar = u"salvo.txt"_s;
            p->SalvarTXT1->trigger();
            QCOMPARE(m_mensagens, QStringList({u"PDF gerado: "_s + Arq(u"salvo.pdf"_s),
                                               u"Planilha gerada: "_s + Arq(u"salvo.xlsx"_s),
                                               u"TXT gerado: "_s + Arq(u"salvo.txt"_s)}));
            QCOMPARE(p->NomeArquivo, Arq(u"salvo.txt"_s));

            // A save that cannot be written: the user is told, no file name is
            // left for sending, the older file is untouched.
            m_mensagens.clear();
            QVERIFY(QDir(m_pasta.path()).mkdir(u"ocupado.pdf"_s));
            const QByteArray antes = [&] { QFile f(Arq(u"salvo.pdf"_s)); f.open(QIODevice::ReadOnly); return f.readAll(); }();
            nomeSalvar = u"ocupado.pdf"_s;
            p->SalvarPDF1->trigger();
            QCOMPARE(p->NomeArquivo, QString());
            p->NomeArquivo = Arq(u"salvo.pdf"_s);
            QVERIFY(!p->ExportaPlanilha(Arq(u"ocupado.pdf"_s)));
            QCOMPARE(p->NomeArquivo, QString());
            p->NomeArquivo = Arq(u"salvo.pdf"_s);
            QVERIFY(!p->ExportaTexto(Arq(u"ocupado.pdf"_s)));
            QCOMPARE(p->NomeArquivo, QString());
            QCOMPARE(m_mensagens.size(), 3);
            for (const QString &m : std::as_const(m_mensagens))
                QVERIFY2(m.startsWith(u"Não foi possível gravar o arquivo "_s + Arq(u"ocupado.pdf"_s)), qPrintable(m));
            QFile f(Arq(u"salvo.pdf"_s));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), antes);
            m_mensagens.clear();
            rodou = true;

            QTest::keyClick(alvo, Qt::Key_Escape);
        });
        rel.Visualiza(true);
        QVERIFY(rodou);
        QVERIFY(TPreview::Abertos().isEmpty());
        QVERIFY(!rel.Vendas.Active());
        QVERIFY(m_mensagens.isEmpty());

        // Same pages in the preview, the printed PDF and the saved PDF.
        const QString salvo = Arq(u"salvo.pdf"_s);
        if (qEnvironmentVariableIsSet("KORVANE_SAIDA_TESTE")) {
            for (const QString &f : {impresso, salvo, Arq(u"salvo.xlsx"_s)}) {
                const QString copia = qEnvironmentVariable("KORVANE_SAIDA_TESTE") + u'/' + QFileInfo(f).fileName();
                QFile::remove(copia);
                QFile::copy(f, copia);
            }
        }
        QCOMPARE(PaginasPdf(impresso), paginasPreview);
        QCOMPARE(PaginasPdf(salvo), paginasPreview);
        QCOMPARE(TextoPaginas(impresso, false), TextoPaginas(salvo, false));
        for (int pg : {1, 2, paginasPreview}) {
            const double d = Diferenca(Rasteriza(impresso, pg, 50, m_pasta.path()), Rasteriza(salvo, pg, 50, m_pasta.path()));
            QVERIFY2(d < 0.002, qPrintable(u"página %1: %2"_s.arg(pg).arg(d)));
        }
        const QImage poppler = Rasteriza(salvo, 2, 96, m_pasta.path());
        const QImage tela = pagina2.convertToFormat(QImage::Format_Grayscale8);
        QVERIFY2(std::abs(poppler.width() - tela.width()) <= 1 && std::abs(poppler.height() - tela.height()) <= 1,
                 qPrintable(u"%1x%2 %3x%4"_s.arg(poppler.width()).arg(poppler.height()).arg(tela.width()).arg(tela.height())));
        // Glyphs are rasterised differently; compared at a third of the size,
        // where the text becomes grey blocks, the pages must match.
        const QSize terco = poppler.size() / 3;
        const double d = Diferenca(poppler.scaled(terco, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                   tela.scaled(terco, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QVERIFY2(d < 0.005, qPrintable(QString::number(d)));

        // The spreadsheet: every page's counter, and a sale on one row in
        // the order of its columns.
        const auto celulas = LePlanilha(Arq(u"salvo.xlsx"_s));
        std::map<int, std::map<int, QString>> linhas;
        for (const auto &[ref, texto] : celulas) {
            const auto [l, c] = Posicao(ref);
            linhas[l][c] = texto;
        }
        int contadores = 0;
        bool venda = false;
        for (const auto &[l, cols] : linhas) {
            QStringList textos;
            for (const auto &[c, t] : cols)
                textos << t;
            for (const QString &t : textos)
                if (t.startsWith(u"Pág.: "_s))
                    QCOMPARE(t, u"Pág.: %1/%2"_s.arg(++contadores).arg(paginasPreview));
            if (textos.contains(u"Cliente 1"_s)) {
                QCOMPARE(textos, QStringList({u"1"_s, u"Cliente 1"_s, FormataNumero(u"#,##0.00"_s, 37.25)}));
                venda = true;
            }
        }
        QCOMPARE(contadores, paginasPreview);
        QVERIFY(venda);

        // The text save: the current document's lines.
        QFile txt(Arq(u"salvo.txt"_s));
        QVERIFY(txt.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList lidas = QString::fromUtf8(txt.readAll()).split(u'\n');
        QCOMPARE(lidas.takeLast(), QString());
        QCOMPARE(lidas, documento.Documento().ListaTxtDoc);
        DefineRoteiroJanelas({});
    }

    // Reports start from modal windows. A browse's button opens the preview
    // while the browse's own modal loop runs, and the clerk zooms, pages and
    // saves in it by mouse and keys. Input goes through the window system,
    // which drops what a window blocked by the modal one receives.
    void previewSobJanelaModal()
    {
        DefineRoteiroJanelas({});
        m_mensagens.clear();
        m_dm->DsPastaPdf = m_pasta.path();
        const QString salvo = Arq(u"sob-modal.pdf"_s);
        QFile::remove(salvo);
        const auto clique = [](QWidget *w) {
            QWidget *janela = w->window();
            QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, w->mapTo(janela, w->rect().center()));
        };
        const auto tecla = [](QWidget *janela, Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(janela->windowHandle(), k, m);
        };
        const auto fechaPreviews = [] {
            for (TPreview *p : TPreview::Abertos())
                p->close();
        };

        TRelVendasTeste rel;
        TBrwPadrao browse;
        QToolButton *ficha = browse.AdicionaBotao(u"btnFicha"_s, u"Ficha"_s, QStyle::SP_FileIcon);
        connect(ficha, &QToolButton::clicked, &browse, [&] {
            rel.Vendas.Open();
            rel.Visualiza(true);
        });

        bool dirigido = false;
        QTimer::singleShot(0, &browse, [&] {
            auto fim = qScopeGuard([&] {
                fechaPreviews();
                browse.reject();
            });
            QVERIFY(QTest::qWaitForWindowExposed(&browse));
            QCOMPARE(QApplication::activeModalWidget(), &browse);
            // Runs inside the report's wait for its preview.
            QTimer::singleShot(0, &browse, [&] {
                auto fecha = qScopeGuard(fechaPreviews);
                QTRY_VERIFY(!TPreview::Abertos().isEmpty());
                TPreview *p = TPreview::Abertos().last();
                QVERIFY(QTest::qWaitForWindowExposed(p));
                QCOMPARE(QApplication::activeModalWidget(), &browse);
                clique(p->ToolBar1->widgetForAction(p->Amplia));
                QCOMPARE(p->Zoom(), 110);
                clique(p->ToolBar1->widgetForAction(p->Avanca));
                QCOMPARE(p->Pagina(), 2);
                tecla(p, Qt::Key_PageDown, Qt::ControlModifier);
                QCOMPARE(p->Pagina(), p->QuantidadePaginas());
                tecla(p, Qt::Key_Plus, Qt::KeypadModifier);
                QCOMPARE(p->Painel[2]->text(), u"Zoom 120%"_s);

                // Salvar by mouse, "Salvar PDF" by its key, the name typed
                // and confirmed with Enter.
                QTimer::singleShot(0, p, [&] {
                    QTRY_VERIFY(QApplication::activePopupWidget());
                    QTimer::singleShot(0, p, [&] {
                        TSelArquivo *s = nullptr;
                        QTRY_VERIFY((s = qobject_cast<TSelArquivo *>(QApplication::activeModalWidget())));
                        QVERIFY(QTest::qWaitForWindowExposed(s));
                        tecla(s, Qt::Key_A, Qt::ControlModifier);
                        for (char c : QByteArrayLiteral("sob-modal.pdf"))
                            QTest::keyClick(s->windowHandle(), c);
                        tecla(s, Qt::Key_Return);
                    });
                    tecla(QApplication::activePopupWidget(), Qt::Key_P);
                });
                clique(p->SaveReport);
                QCOMPARE(m_mensagens, QStringList{u"PDF gerado: "_s + salvo});
                QCOMPARE(PaginasPdf(salvo), p->QuantidadePaginas());
                tecla(p, Qt::Key_Escape);
                QVERIFY(TPreview::Abertos().isEmpty());
                dirigido = true;
            });
            clique(ficha);  // returns when the preview has closed
            QVERIFY(!rel.Vendas.Active());
            clique(browse.btnFechar);
        });
        browse.Executa(true, false);
        QVERIFY(dirigido);
        QVERIFY(TPreview::Abertos().isEmpty());
        m_mensagens.clear();
    }
};

QTEST_MAIN(TestURelatorio)
#include "tst_URelatorio.moc"
