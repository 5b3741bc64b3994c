/*
 * Turns laid-out report pages into printer output, a PDF, a spreadsheet or a text file. Printing
 * and PDF share one loop that draws the pages scaled from millimetres to device units, while the
 * spreadsheet takes just the texts and rebuilds rows and columns from their positions. PDF and
 * text are written through QSaveFile and the spreadsheet through a temporary file renamed as the
 * last step. Errors leave as EErro, so a caller that gets control back normally has a finished
 * result.
 */
#include "report/UExportaRelatorio.h"

#include "data/Erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <xlsxwriter.h>

namespace {

constexpr double MmPorPolegada = 25.4;

[[noreturn]] void Falha(const QString &arquivo, const QString &motivo)
{
    throw EErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(arquivo), motivo));
}

void DesenhaPaginas(const TPaginasRelatorio &paginas, QPagedPaintDevice &dispositivo, QPainter &p, int de, int ate)
{
    // Device units per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.2.
    const double k = dispositivo.logicalDpiX() / MmPorPolegada;
    for (int n = de; n <= ate; ++n) {
        // The painter's begin() already opened the first page, so a new one is requested only
        // between pages.
        if (n > de && !dispositivo.newPage())
            throw EErro(QStringLiteral("Falha ao iniciar a página %1").arg(n));
        DesenhaPagina(p, paginas.Paginas[n - 1], k);
    }
}

} // namespace

void ImprimeRelatorio(const TPaginasRelatorio &paginas, QPrinter &impressora, int De, int Ate)
{
    const int total = int(paginas.Paginas.size());
    if (total == 0)
        return;
    if (De <= 0 && impressora.printRange() == QPrinter::PageRange) {
        De = impressora.fromPage();
        Ate = impressora.toPage();
    }
    // Out-of-range requests are narrowed, not refused: with 5 pages, 3..9 prints 3..5, and 4..2
    // prints page 4 alone because the end is clamped to start no lower than De.
    De = std::clamp(De <= 0 ? 1 : De, 1, total);
    Ate = std::clamp(Ate <= 0 ? total : Ate, De, total);
    impressora.setFullPage(true);
    impressora.setPageLayout(paginas.Layout);
    if (impressora.docName().isEmpty())
        impressora.setDocName(paginas.Titulo);
    QPainter p;
    if (!p.begin(&impressora))
        throw EErro(QStringLiteral("Não foi possível iniciar a impressão em %1").arg(impressora.printerName().isEmpty()
                                                                                        ? impressora.outputFileName()
                                                                                        : impressora.printerName()));
    DesenhaPaginas(paginas, impressora, p, De, Ate);
    if (!p.end())
        throw EErro(QStringLiteral("Falha ao concluir a impressão"));
}

void GravaPdf(const TPaginasRelatorio &paginas, const QString &arquivo)
{
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        Falha(arquivo, saida.errorString());
    {
        // The inner block ends the painter and destroys the PDF writer before the commit, so all
        // their output has reached the save file. An exception in here skips the commit and the
        // old target stays.
        QPdfWriter pdf(&saida);
        pdf.setCreator(QStringLiteral("Korvane"));
        pdf.setTitle(paginas.Titulo);
        pdf.setResolution(1200);  // as the printer at high resolution, so both give the same pages
        pdf.setPageLayout(paginas.Layout);
        QPainter p;
        if (!p.begin(&pdf))
            Falha(arquivo, QStringLiteral("o PDF não pôde ser iniciado"));
        if (!paginas.Paginas.empty())
            DesenhaPaginas(paginas, pdf, p, 1, int(paginas.Paginas.size()));
        p.end();
    }
    if (!saida.commit())
        Falha(arquivo, saida.errorString());
}

std::vector<TCelulaPlanilha> CelulasPlanilha(const TPaginasRelatorio &paginas, std::vector<double> *colunasMm)
{
    constexpr double ToleranciaMm = 1.0;
    // Columns: where texts start, near positions merged.
    std::vector<double> inicios;
    for (const auto &pg : paginas.Paginas)
        for (const auto &i : pg.Itens)
            if (i.Tipo == TItemPagina::itTexto && !i.Texto.trimmed().isEmpty())
                inicios.push_back(i.Ret.left());
    std::sort(inicios.begin(), inicios.end());
    std::vector<double> colunas;
    // The list is sorted and each start is compared with the last column kept, not with the
    // previous text, so a chain of small steps cannot drift: 10.0, 10.8 and 11.5 give columns at
    // 10.0 and 11.5.
    for (double x : inicios)
        if (colunas.empty() || x - colunas.back() > ToleranciaMm)
            colunas.push_back(x);
    // Takes the last column that starts no further right than x plus the tolerance: with columns
    // at 10 and 50, a text at 50 searches for 51, reaches the end and gets index 1.
    const auto coluna = [&colunas](double x) {
        auto it = std::upper_bound(colunas.begin(), colunas.end(), x + ToleranciaMm);
        return int(std::max<std::ptrdiff_t>(0, it - colunas.begin() - 1));
    };

    std::vector<TCelulaPlanilha> celulas;
    int base = 0;
    for (const auto &pg : paginas.Paginas) {
        std::vector<const TItemPagina *> textos;
        for (const auto &i : pg.Itens)
            if (i.Tipo == TItemPagina::itTexto && !i.Texto.trimmed().isEmpty())
                textos.push_back(&i);
        std::stable_sort(textos.begin(), textos.end(), [](const TItemPagina *a, const TItemPagina *b) {
            return a->Ret.top() < b->Ret.top() || (a->Ret.top() == b->Ret.top() && a->Ret.left() < b->Ret.left());
        });
        // A page starts on the row after the last one used; a page without texts leaves `base` as
        // it was. The very low first top makes the first text open a row.
        int linha = base - 1;
        double topoLinha = -1e9;
        std::map<int, size_t> naLinha;  // column -> cell of the current row
        for (const TItemPagina *t : textos) {
            // Measured from the text that opened the row: tops of 50, 50.6 and 51.2 mm give two
            // rows, the third text being 1.2 mm below the first.
            if (t->Ret.top() - topoLinha > ToleranciaMm) {
                ++linha;
                topoLinha = t->Ret.top();
                naLinha.clear();
            }
            const int c = coluna(t->Ret.left());
            auto it = naLinha.find(c);
            if (it != naLinha.end()) {
                // Two texts that fall in the same row and column share one cell, joined by a
                // space. The map holds indexes because `celulas` may reallocate while it grows.
                celulas[it->second].Texto += u' ' + t->Texto.trimmed();
            } else {
                naLinha[c] = celulas.size();
                celulas.push_back({linha, c, t->Texto.trimmed()});
            }
        }
        base = linha + 1;
    }
    if (colunasMm)
        *colunasMm = colunas;
    return celulas;
}

void GravaPlanilha(const TPaginasRelatorio &paginas, const QString &arquivo)
{
    const QFileInfo destino(arquivo);
    // Created in the target's own folder so that the final rename stays on one file system.
    QTemporaryFile temporario(QDir(destino.absolutePath()).filePath(QStringLiteral(".korvane-XXXXXX.xlsx")));
    if (!temporario.open())
        Falha(arquivo, temporario.errorString());
    const QByteArray nomeTemp = QFile::encodeName(temporario.fileName());
    // Only the reserved name is needed: the library opens the file itself by path.
    temporario.close();

    std::vector<double> colunas;
    const std::vector<TCelulaPlanilha> celulas = CelulasPlanilha(paginas, &colunas);

    lxw_workbook *livro = workbook_new(nomeTemp.constData());
    if (!livro)
        Falha(arquivo, QStringLiteral("a planilha não pôde ser criada"));
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Relatorio");
    for (size_t c = 0; c < colunas.size(); ++c) {
        // Width in characters, taken as half the millimetres to the next column: 40 mm gives 20.
        // The last column has no neighbour and counts as 30 mm, giving 15.
        const double largura = (c + 1 < colunas.size() ? colunas[c + 1] - colunas[c] : 30.0) / 2.0;
        worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), std::max(largura, 2.0), nullptr);
    }
    lxw_error erro = LXW_NO_ERROR;
    for (const TCelulaPlanilha &cel : celulas) {
        erro = worksheet_write_string(folha, lxw_row_t(cel.Linha), lxw_col_t(cel.Coluna),
                                      cel.Texto.toUtf8().constData(), nullptr);
        if (erro != LXW_NO_ERROR)
            break;
    }
    // Closed even after a failed cell, since closing is what releases the workbook; the earlier
    // error is the one reported.
    const lxw_error erroFecha = workbook_close(livro);
    if (erro == LXW_NO_ERROR)
        erro = erroFecha;
    if (erro != LXW_NO_ERROR) {
        QFile::remove(temporario.fileName());
        Falha(arquivo, QString::fromUtf8(lxw_strerror(erro)));
    }
    // From here the file is no longer the temporary object's to delete, so a failed rename has to
    // remove it by hand.
    temporario.setAutoRemove(false);
    if (std::rename(nomeTemp.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        // errno is read first because removing the file could change it.
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporario.fileName());
        Falha(arquivo, motivo);
    }
}

void GravaTexto(const QStringList &linhas, const QString &arquivo)
{
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Text))
        Falha(arquivo, saida.errorString());
    // Every line gets its own ending, the last one too. A failed write is remembered by QSaveFile
    // and makes the commit fail.
    for (const QString &l : linhas)
        saida.write(l.toUtf8() + '\n');
    if (!saida.commit())
        Falha(arquivo, saida.errorString());
}
