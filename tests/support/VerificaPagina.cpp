/*
 * Checks printed report pages for layout faults and prepares data that puts layouts under strain.
 * PaginasDaImpressao takes the page model from an open preview, and VerificaPaginas measures its
 * texts in millimetres and returns one line per finding. TextoVerificado joins the two and adds
 * the text that pdftotext finds in the exported PDF. The remaining helpers insert orders, or fill
 * columns to their full width, through Executa on the current session.
 */
#include "support/VerificaPagina.h"

#include "data/Sql.h"
#include "report/UPreview.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <map>

namespace {

// Font measures are taken in pixels at this resolution and turned into millimetres by Mm: 600 px
// are 600 * 25.4 / 1200 = 12.7 mm.
constexpr double Dpi = 1200;
constexpr double MmPorPolegada = 25.4;
double Mm(double px) { return px * MmPorPolegada / Dpi; }

// Measured on its own device, not through the engine's measures.
const QFontMetricsF &Medidas(const QFont &f)
{
    // QImage takes its resolution in dots per metre: 1200 / 25.4 * 1000 rounds to 47244. One pixel
    // is enough, as nothing is drawn on it.
    static QImage dispositivo = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(Dpi / MmPorPolegada * 1000);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    // Metrics are kept per font for the whole run, so the returned reference stays valid while
    // others are added.
    static std::map<QString, std::unique_ptr<QFontMetricsF>> guardadas;
    auto &m = guardadas[f.key()];
    if (!m)
        m = std::make_unique<QFontMetricsF>(f, &dispositivo);
    return *m;
}

// Item points into the page's own list, so a TTinta must not outlive the pages being checked.
struct TTinta {
    const TItemPagina *Item;
    QRectF Tinta;  // where its letters are, mm
    double Largura;  // its advance, mm
};

// An amount, a count, a percentage or a date: what must never run into its
// caption or the next column.
bool Figura(const QString &t)
{
    // Matches "R$ 1.234,50", "(12,5%)", "-3" and "10/05/2026", but not "12 un" or a lone dash: one
    // digit is required, and letters other than the currency sign are refused.
    static const QRegularExpression e(QStringLiteral("^\\(?-?(R\\$ ?)?[0-9][0-9.,/:%]*\\)?$"));
    return e.match(t.trimmed()).hasMatch();
}

// Texts over 60 characters are cut to 57 plus three dots, so a quote holds at most 60.
QString Cita(const QString &t) { return QLatin1Char('"') + (t.size() > 60 ? t.left(57) + QStringLiteral("...") : t) + QLatin1Char('"'); }

} // namespace

QStringList VerificaPaginas(const TPaginasRelatorio &paginas, const TRegrasPagina &regras)
{
    QStringList falhas;
    const double tol = regras.Tolerancia;
    const QRectF papel(QPointF(0, 0), paginas.TamanhoMm);
    for (size_t n = 0; n < paginas.Paginas.size(); ++n) {
        const TPaginaRelatorio &pagina = paginas.Paginas[n];
        const QString pag = QStringLiteral("pág. %1: ").arg(n + 1);
        std::vector<TTinta> textos;
        for (const TItemPagina &i : pagina.Itens) {
            // Blank texts have no ink to measure, and other item types are not compared.
            if (i.Tipo != TItemPagina::itTexto || i.Texto.trimmed().isEmpty())
                continue;
            const QFontMetricsF &fm = Medidas(i.Fonte);
            const double largura = Mm(fm.horizontalAdvance(i.Texto));
            // Finds where the text starts in its box. In a box from 20 to 60 mm, a text 10 mm wide
            // starts at 50 when aligned right, at 35 when centred and at 20 otherwise.
            double x = i.Ret.left();
            if (i.Alinhamento & Qt::AlignRight)
                x = i.Ret.right() - largura;
            else if (i.Alinhamento & Qt::AlignHCenter)
                x = i.Ret.left() + (i.Ret.width() - largura) / 2;
            // The tight rectangle is relative to the baseline, with a negative top for letters
            // above it, so it is shifted by the box's top plus the ascent.
            const QRectF justa = fm.tightBoundingRect(i.Texto);
            const double base = i.Ret.top() + Mm(fm.ascent());
            const QRectF tinta(x + Mm(justa.left()), base + Mm(justa.top()), Mm(justa.width()), Mm(justa.height()));
            textos.push_back({&i, tinta, largura});
            // The advance is compared here, not the ink. With the default tolerance, 40.1 mm in a
            // 40 mm box passes and 40.2 mm is reported.
            if (largura > i.Ret.width() + tol)
                falhas << pag + Cita(i.Texto) + QStringLiteral(" passa de sua caixa (%1 mm numa caixa de %2 mm)")
                                                   .arg(largura, 0, 'f', 1).arg(i.Ret.width(), 0, 'f', 1);
            if (!papel.adjusted(-tol, -tol, tol, tol).contains(tinta))
                falhas << pag + Cita(i.Texto) + QStringLiteral(" sai do papel");
        }
        // Starting b after a looks at each pair once and keeps a text from being compared with
        // itself.
        for (size_t a = 0; a < textos.size(); ++a)
            for (size_t b = a + 1; b < textos.size(); ++b) {
                // The overlap must exceed the tolerance in both directions, so texts that merely
                // touch along an edge are not reported.
                const QRectF c = textos[a].Tinta.intersected(textos[b].Tinta);
                if (c.width() > tol && c.height() > tol)
                    falhas << pag + Cita(textos[a].Item->Texto) + QStringLiteral(" sobre ") + Cita(textos[b].Item->Texto);
                else if (regras.Vao > 0 && (Figura(textos[a].Item->Texto) || Figura(textos[b].Item->Texto))) {
                    // Side by side on one line: the clear space between their letters.
                    const QRectF &ta = textos[a].Tinta, &tb = textos[b].Tinta;
                    // The height both texts share; it is zero or negative when one lies wholly
                    // above the other, and then the gap does not matter.
                    const double linha = std::min(ta.bottom(), tb.bottom()) - std::max(ta.top(), tb.top());
                    // With ink from 10 to 20 and from 21 to 30 mm the gap is 1 mm, below 1.5 -
                    // 0.15 = 1.35, so it is reported; a start at 21.4 passes. A negative value
                    // means they overlap sideways, and is shown as 0.
                    const double vao = std::max(ta.left(), tb.left()) - std::min(ta.right(), tb.right());
                    if (linha > tol && vao < regras.Vao - tol)
                        falhas << pag + Cita(textos[a].Item->Texto) + QStringLiteral(" a %1 mm de ").arg(std::max(vao, 0.0), 0, 'f', 1) +
                                      Cita(textos[b].Item->Texto);
                }
            }
        if (!regras.NomeGrupo)
            continue;
        // A group header (with its child bands) must show its own group's name.
        for (size_t b = 0; b < pagina.Bandas.size(); ++b) {
            const TBandaImpressa &cab = pagina.Bandas[b];
            // The level indexes the fixed array Grupos just below, so it is checked against
            // MaxNiveis first.
            if (cab.Tipo != TTipoBanda::CabecalhoGrupo || cab.Nivel < 0 || cab.Nivel >= TBandaImpressa::MaxNiveis)
                continue;
            const int nivel = cab.Nivel, grupo = cab.Grupos[nivel];
            // A header without a group, or whose group has no stored key, has no name to compare
            // and is passed over.
            if (grupo < 0 || nivel >= int(paginas.ChavesGrupos.size()) ||
                grupo >= int(paginas.ChavesGrupos[nivel].size()))
                continue;
            if (b > 0 && pagina.Bandas[b - 1].Tipo == cab.Tipo && pagina.Bandas[b - 1].Nivel == cab.Nivel &&
                pagina.Bandas[b - 1].Grupos[nivel] == grupo)
                continue;  // a child of the header already looked at
            const QString nome = regras.NomeGrupo(nivel, paginas.ChavesGrupos[nivel][grupo]);
            if (nome.isEmpty())
                continue;
            // Gathers the texts of the header and the bands of the same group that directly follow
            // it, so the name may stand in any of them. FimItem is one past the last item. The
            // space after each item lets a name split over neighbouring items still match.
            QString mostrado;
            for (size_t c = b; c < pagina.Bandas.size() && pagina.Bandas[c].Tipo == cab.Tipo &&
                               pagina.Bandas[c].Nivel == cab.Nivel && pagina.Bandas[c].Grupos[nivel] == grupo;
                 ++c)
                for (int i = pagina.Bandas[c].PrimeiroItem; i < pagina.Bandas[c].FimItem; ++i)
                    mostrado += pagina.Itens[i].Texto + QLatin1Char(' ');
            if (!mostrado.contains(nome))
                falhas << pag + QStringLiteral("o cabeçalho do grupo ") + Cita(nome) + QStringLiteral(" mostra ") +
                              Cita(mostrado.simplified());
        }
    }
    return falhas;
}

TRegrasPagina NomesNoPrimeiroNivel(const QStringList &nomes, int primeiroCodigo, const QString &prefixo)
{
    TRegrasPagina r;
    // Captures by value, so the rule can outlive the arguments. With primeiroCodigo 501, key 502
    // gives nomes[1]; a code outside the list gives the prefix alone, and with no prefix that
    // empty name is not checked.
    r.NomeGrupo = [=](int nivel, const QVariant &chave) {
        return nivel == 0 ? prefixo + nomes.value(chave.toInt() - primeiroCodigo) : QString();
    };
    return r;
}

std::shared_ptr<const TPaginasRelatorio> PaginasDaImpressao(const std::function<void()> &imprime,
                                                            const QString &arquivoPdf)
{
    std::shared_ptr<const TPaginasRelatorio> paginas;
    QTimer vigia;
    // The timer fires inside the event loop that the preview runs while `imprime` is blocked, so
    // it has to be started before that call.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        const QList<TPreview *> abertos = TPreview::Abertos();
        if (abertos.isEmpty())
            return;
        TPreview *p = abertos.last();
        // The pages are kept in an object of their own because the preview is closed right after.
        // When a run opens previews one after another, each replaces the former's pages and PDF.
        paginas = std::make_shared<const TPaginasRelatorio>(p->Paginas());
        if (!arquivoPdf.isEmpty())
            p->ExportaPdf(arquivoPdf);
        for (TPreview *a : abertos)
            a->close();
    });
    vigia.start(20);
    imprime();
    vigia.stop();
    return paginas;
}

QString TextoVerificado(const std::function<void()> &imprime, const QString &arquivoPdf, const QString &nome,
                        QStringList &falhas)
{
    // Without this, a PDF left by an earlier run could be read as the result of this one.
    QFile::remove(arquivoPdf);
    const auto paginas = PaginasDaImpressao(imprime, arquivoPdf);
    if (!paginas)
        return QString();
    // Runs with the default rules, so overlaps, boxes, paper and gaps are checked but group names
    // are not.
    for (const QString &f : VerificaPaginas(*paginas))
        falhas << nome + QStringLiteral(": ") + f;
    return TextoDasPaginas(arquivoPdf).join(QLatin1Char('\f'));
}

bool PaginasEmImagens(const QString &arquivoPdf, const QString &pasta, const QString &prefixo, int dpi)
{
    QDir().mkpath(pasta);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), arquivoPdf, QDir(pasta).filePath(prefixo)});
    // A missing pdftoppm, a run over two minutes and a non-zero exit code all give false.
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

QStringList TextoDasPaginas(const QString &arquivoPdf)
{
    QProcess p;
    // The final "-" sends the text to standard output, where a form feed ends each page. Empty
    // parts are dropped, so a page without any text shifts the indexes after it; a missing program
    // gives an empty list.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivoPdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

QStringList PaginasComMaisDeUm(const QStringList &paginas, const QStringList &marcas)
{
    QStringList r;
    // Counts different marks, not occurrences: one mark repeated on a page still counts once.
    for (const QString &pagina : paginas)
        if (std::count_if(marcas.begin(), marcas.end(), [&](const QString &m) { return pagina.contains(m); }) > 1)
            r << pagina;
    return r;
}

QStringList TresVendedoresComPedidos(int base, int pedidos, int cliente)
{
    const QStringList nomes{QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRES")};
    for (int i = 0; i < 3; ++i) {
        const int codigo = base + 1 + i;
        // The agent and his firm share one code, which is why the order below binds :a for both.
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (:c, :n, :f)"),
                {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), QStringLiteral("AGENTE ") + nomes[i]},
                 {QStringLiteral("f"), nomes[i]}});
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (:c, :n, :f)"),
                {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), QStringLiteral("FIRMA ") + nomes[i]},
                 {QStringLiteral("f"), QStringLiteral("F-") + nomes[i]}});
        for (int n = 1; n <= pedidos; ++n) {
            // With base 500, the second agent's third order is 500 * 1000 + 200 + 3 = 500203.
            // Numbers stay distinct up to 100 orders per agent; the first agent's 101st would take
            // the second's first number. With `cliente` 0 this number is the client's code too.
            const int pedido = base * 1000 + (i + 1) * 100 + n;
            const int valor = (i + 1) * 10;
            if (cliente == 0)
                Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo) VALUES"
                                       " (:c, :n, :n, 1, 0)"),
                        {{QStringLiteral("c"), pedido}, {QStringLiteral("n"), QStringLiteral("CLIENTE %1").arg(pedido)}});
            Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                                   " DtProposta, DtFechamento, PcComissao, PcFaturamento, VlLiquido, InBonificacao)"
                                   " VALUES (:p, :c, :a, :a, 1, '2026-05-01', '2026-05-10', 0, 100, :v, 0)"),
                    {{QStringLiteral("p"), pedido}, {QStringLiteral("c"), cliente == 0 ? pedido : cliente},
                     {QStringLiteral("a"), codigo}, {QStringLiteral("v"), valor}});
            Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES"
                                   " (:p, 1, 100, 1, :v)"),
                    {{QStringLiteral("p"), pedido}, {QStringLiteral("v"), valor}});
        }
    }
    return {QStringLiteral("AGENTE UM"), QStringLiteral("AGENTE DOIS"), QStringLiteral("AGENTE TRES")};
}

QString NomeCheio(const QString &tabela, const QString &coluna)
{
    // PostgreSQL stores unquoted names in lower case, hence lower(). A column without a declared
    // length, or one not found, is expected to come out as 0 and so gives an empty name.
    const int n = ValorUnico(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns"
                                            " WHERE table_name = lower(:t) AND column_name = lower(:c)"),
                             {{QStringLiteral("t"), tabela}, {QStringLiteral("c"), coluna}})
                      .toInt();
    const QString palavras = QStringLiteral("MAGAZINE WALMOR COMERCIO ");
    // The words are 25 characters long: for a column of 40 they are repeated twice, cut to 39 and
    // closed with an M, so the name does not end in a space that could be trimmed.
    return n < 2 ? QString() : palavras.repeated(n / int(palavras.size()) + 1).left(n - 1) + u'M';
}

// Each new text is cut to leave room for a space and the key: for a column of 40 and key 1234, 35
// characters of words, the space and 4 digits make 40. Columns for which NomeCheio gives nothing
// are left out, and when none remains no UPDATE is sent.
void EncheColunas(const QString &tabela, const QString &chave, const QStringList &colunas, const QString &onde)
{
    QStringList sets;
    for (const QString &c : colunas) {
        const QString cheio = NomeCheio(tabela, c);
        if (cheio.isEmpty())
            continue;
        // The table and column names are the calling test's own.
        sets << QStringLiteral("%1 = left('%2', %3 - length(%4::text) - 1) || ' ' || %4::text")
                    .arg(c, cheio)
                    .arg(cheio.size())
                    .arg(chave);
    }
    if (!sets.isEmpty())
        Executa(QStringLiteral("UPDATE %1 SET %2%3")
                    .arg(tabela, sets.join(QStringLiteral(", ")),
                         onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde));
}
