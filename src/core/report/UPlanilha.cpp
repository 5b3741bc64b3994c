/*
 * Builds a one-sheet workbook in memory and writes it out as .xlsx with libxlsxwriter. Values,
 * styles, merges, sizes, page breaks and an image are gathered first, with rows and columns
 * counted from 1; Grava then replays them to the library, which counts from 0. The library writes
 * into a temporary folder, and the finished file is copied over the target only after the workbook
 * has closed without error. Any failure on the way is raised as EErro and leaves the target as it
 * was.
 */
#include "report/UPlanilha.h"

#include "Formatos.h"
#include "data/Erros.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace {
// Turns the library's error codes into exceptions, so one catch block in Grava can release the
// workbook whichever call failed.
void Verifica(lxw_error erro, const QString &arquivo)
{
    if (erro != LXW_NO_ERROR)
        throw EErro(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                        .arg(arquivo, QString::fromUtf8(lxw_strerror(erro))));
}

// The text a cell shows, for the width of its column.
QString TextoMostrado(const TCelulaPlanilha &c)
{
    using T = TCelulaPlanilha::TTipo;
    // Numbers are measured as formatted, and a formula by its stored result, not by its own text.
    // A text with line breaks counts as its longest line, and a date as ten characters whatever
    // its value.
    switch (c.Tipo) {
    case T::Texto: {
        QString maior;
        for (const QString &l : c.Texto.split(QLatin1Char('\n')))
            if (l.size() > maior.size())
                maior = l;
        return maior;
    }
    case T::Numero:
    case T::Formula:
        // Without a "0" in the format the number is measured in general form, with up to 11
        // significant digits.
        if (c.Estilo.Formato.contains(QLatin1Char('0')))
            return FormataNumero(c.Estilo.Formato, c.Numero);
        return QString::number(c.Numero, 'g', 11);
    case T::Data:
        return QStringLiteral("00/00/0000");
    case T::Vazia:
        break;
    }
    return QString();
}
} // namespace

// Grava shares one workbook format among cells with equal keys, so a style property missing here
// would make differing cells look alike. The four borders need no separators because each is a
// single 0 or 1: left and top alone give "1100".
QString TEstiloCelula::Chave() const
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7%8%9%10")
        .arg(Tamanho)
        .arg(Negrito)
        .arg(Formato)
        .arg(int(Alinhamento))
        .arg(Cinza)
        .arg(Quebra)
        .arg(BordaEsquerda)
        .arg(BordaTopo)
        .arg(BordaBase)
        .arg(BordaDireita);
}

TPlanilha::TPlanilha(const QString &NomeFolha) : m_nome(NomeFolha) {}

// Letters run from 1 to 26 with no zero, hence the subtraction before each division: 28 gives
// remainder 1 (B), then 1 gives A, so "AB"; 26 gives "Z". A column outside the sheet gives an
// empty string.
QString TPlanilha::LetraColuna(int coluna)
{
    if (coluna < 1 || coluna > MaximoColunas)
        return QString();
    QString r;
    while (coluna > 0) {
        const int resto = (coluna - 1) % 26;
        r.prepend(QChar(u'A' + resto));
        coluna = (coluna - 1) / 26;
    }
    return r;
}

QString TPlanilha::Endereco(int linha, int coluna) { return LetraColuna(coluna) + QString::number(linha); }

QString TPlanilha::Endereco(const TFaixa &f)
{
    return Endereco(f.Linha1, f.Coluna1) + QLatin1Char(':') + Endereco(f.Linha2, f.Coluna2);
}

// Creates the cell when it is absent, so even a mere access makes it count in UltimaLinha and
// UltimaColuna and be written as a blank. Use Le to look without adding one.
TCelulaPlanilha &TPlanilha::Celula(int linha, int coluna)
{
    if (linha < 1 || linha > MaximoLinhas || coluna < 1 || coluna > MaximoColunas)
        throw EErro(QStringLiteral("Posição fora da planilha: linha %1, coluna %2.").arg(linha).arg(coluna));
    return m_celulas[{linha, coluna}];
}

// The pointer is null for a cell that was never created.
const TCelulaPlanilha *TPlanilha::Le(int linha, int coluna) const
{
    const auto i = m_celulas.find({linha, coluna});
    return i == m_celulas.end() ? nullptr : &i->second;
}

void TPlanilha::Texto(int linha, int coluna, const QString &texto)
{
    TCelulaPlanilha &c = Celula(linha, coluna);
    c.Tipo = TCelulaPlanilha::TTipo::Texto;
    // Longer text is cut silently. Numero and Data may keep old values, which is harmless to the
    // output because Tipo decides which field is read.
    c.Texto = texto.left(MaximoCaracteresCelula);
}

void TPlanilha::Numero(int linha, int coluna, double valor)
{
    TCelulaPlanilha &c = Celula(linha, coluna);
    c.Tipo = TCelulaPlanilha::TTipo::Numero;
    c.Numero = valor;
    c.Texto.clear();
}

void TPlanilha::Data(int linha, int coluna, const QDate &data)
{
    TCelulaPlanilha &c = Celula(linha, coluna);
    // An invalid date empties the cell but keeps its style, so borders and shading survive.
    if (!data.isValid()) {
        c.Tipo = TCelulaPlanilha::TTipo::Vazia;
        return;
    }
    c.Tipo = TCelulaPlanilha::TTipo::Data;
    c.Data = data;
}

// The formula goes in Texto and its result in Numero; the result is saved with the formula and
// also serves to measure the column.
void TPlanilha::Formula(int linha, int coluna, const QString &formula, double resultado)
{
    TCelulaPlanilha &c = Celula(linha, coluna);
    c.Tipo = TCelulaPlanilha::TTipo::Formula;
    c.Texto = formula;
    c.Numero = resultado;
}

void TPlanilha::Mescla(const TFaixa &f)
{
    if (f.Linha1 > f.Linha2 || f.Coluna1 > f.Coluna2)
        throw EErro(QStringLiteral("Faixa inválida: %1.").arg(Endereco(f)));
    // Reaching both corners checks the range against the sheet's limits, raising EErro before any
    // existing merge is touched. It also creates the two corner cells.
    Celula(f.Linha1, f.Coluna1);
    Celula(f.Linha2, f.Coluna2);
    // A single cell is nothing to merge, and the library refuses such a range.
    if (f.Linha1 == f.Linha2 && f.Coluna1 == f.Coluna2)
        return;
    // A merge over merged cells takes their place, as in the program.
    m_mesclas.erase(std::remove_if(m_mesclas.begin(), m_mesclas.end(),
                                   [&](const TFaixa &m) {
                                       // Two ranges overlap when, in both directions, each starts
                                       // no later than the other ends: A1:B2 and B2:C3 do, A1:B2
                                       // and C1:D2 do not, since column 3 lies past column 2.
                                       return m.Linha1 <= f.Linha2 && f.Linha1 <= m.Linha2 &&
                                              m.Coluna1 <= f.Coluna2 && f.Coluna1 <= m.Coluna2;
                                   }),
                    m_mesclas.end());
    m_mesclas.append(f);
}

void TPlanilha::Cinza(const TFaixa &f)
{
    Estiliza(f, [](TEstiloCelula &e) { e.Cinza = true; });
}

// Sets only the outward edges of the cells on the rim and leaves other borders alone; a range of
// one cell gets all four.
void TPlanilha::Contorno(const TFaixa &f)
{
    for (int c = f.Coluna1; c <= f.Coluna2; ++c) {
        Estilo(f.Linha1, c).BordaTopo = true;
        Estilo(f.Linha2, c).BordaBase = true;
    }
    for (int l = f.Linha1; l <= f.Linha2; ++l) {
        Estilo(l, f.Coluna1).BordaEsquerda = true;
        Estilo(l, f.Coluna2).BordaDireita = true;
    }
}

void TPlanilha::BordaInferior(const TFaixa &f)
{
    Estiliza(f, [](TEstiloCelula &e) { e.BordaBase = true; });
}

void TPlanilha::AlturaLinha(int linha, double pontos) { m_alturas[linha] = pontos; }

// 255 characters is the widest column Excel accepts.
void TPlanilha::LarguraColuna(int coluna, double largura) { m_larguras[coluna] = std::min(largura, 255.0); }

// Finds the widest shown text of each column within the range and sets the width from it. Columns
// with nothing to show keep the width they had.
void TPlanilha::AjustaColunas(const TFaixa &f)
{
    QMap<int, double> maiores;
    for (const auto &[pos, celula] : m_celulas) {
        const auto [l, c] = pos;
        if (!f.Contem(l, c))
            continue;
        // Merged cells are left out: their text spreads over the whole merge and would make its
        // first column far too wide.
        if (std::any_of(m_mesclas.begin(), m_mesclas.end(), [&](const TFaixa &m) { return m.Contem(l, c); }))
            continue;
        const QString t = TextoMostrado(celula);
        if (t.isEmpty())
            continue;
        // Width in characters of the default 11-point font.
        const double tamanho = celula.Estilo.Tamanho > 0 ? celula.Estilo.Tamanho : 11;
        // Scales the character count by font size, adds a tenth for bold and 1.5 for margins.
        // Seven bold characters at 11 points give 7.7 + 1.5 = 9.2, which the loop below rounds up
        // to the next quarter, 9.25.
        const double largura = t.size() * tamanho / 11.0 * (celula.Estilo.Negrito ? 1.1 : 1.0) + 1.5;
        maiores[c] = std::max(maiores.value(c, 0), largura);
    }
    for (auto i = maiores.cbegin(); i != maiores.cend(); ++i)
        LarguraColuna(i.key(), std::ceil(i.value() * 4) / 4);
}

void TPlanilha::Imagem(const QImage &imagem, double deslocamentoX, double deslocamentoY)
{
    // Cleared first, so passing a null image removes the one set before.
    m_imagem.clear();
    if (imagem.isNull())
        return;
    QBuffer b(&m_imagem);
    b.open(QIODevice::WriteOnly);
    imagem.save(&b, "PNG");
    m_imagemX = deslocamentoX;
    m_imagemY = deslocamentoY;
}

// Row 1 is left out because it would be stored in Grava as 0, the value that ends the library's
// list of breaks. Repeated requests count once.
void TPlanilha::QuebraAntesDaLinha(int linha)
{
    if (linha > 1 && !m_quebrasLinha.contains(linha))
        m_quebrasLinha.append(linha);
}

void TPlanilha::QuebraAntesDaColuna(int coluna)
{
    if (coluna > 1 && coluna <= MaximoColunas && !m_quebrasColuna.contains(coluna))
        m_quebrasColuna.append(coluna);
}

void TPlanilha::LimpaQuebras()
{
    m_quebrasLinha.clear();
    m_quebrasColuna.clear();
}

// Counts blank cells that only carry a style as well; 0 when the sheet has no cells.
int TPlanilha::UltimaLinha() const
{
    int r = 0;
    for (const auto &[pos, c] : m_celulas)
        r = std::max(r, pos.first);
    return r;
}

int TPlanilha::UltimaColuna() const
{
    int r = 0;
    for (const auto &[pos, c] : m_celulas)
        r = std::max(r, pos.second);
    return r;
}

void TPlanilha::Grava(const QString &arquivo) const
{
    TGravacaoNoLugar destino(arquivo);
    // The library keeps its working files in the same temporary folder, which `destino` owns and
    // which must outlive the workbook.
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = destino.PastaTemp.data();
    lxw_workbook *livro = workbook_new_opt(destino.Caminho.constData(), &opcoes);
    if (!livro)
        throw EErro(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(arquivo));
    bool fechado = false;
    try {
        // Excel limits a sheet name to 31 characters.
        const QByteArray nome = m_nome.left(31).toUtf8();
        lxw_worksheet *folha = workbook_add_worksheet(livro, nome.constData());
        if (!folha)
            throw EErro(QStringLiteral("Nome de folha inválido: \"%1\".").arg(m_nome));

        // Formats by style key, so cells of equal style share one. They belong to the workbook and
        // are released when it closes.
        QHash<QString, lxw_format *> formatos;
        const auto formato = [&](const TEstiloCelula &e) -> lxw_format * {
            const QString chave = e.Chave();
            if (lxw_format *f = formatos.value(chave))
                return f;
            lxw_format *f = workbook_add_format(livro);
            if (e.Tamanho > 0)
                format_set_font_size(f, e.Tamanho);
            if (e.Negrito)
                format_set_bold(f);
            if (!e.Formato.isEmpty())
                format_set_num_format(f, e.Formato.toUtf8().constData());
            switch (e.Alinhamento) {
            case TAlinhamentoCelula::Esquerda: format_set_align(f, LXW_ALIGN_LEFT); break;
            case TAlinhamentoCelula::Centro: format_set_align(f, LXW_ALIGN_CENTER); break;
            case TAlinhamentoCelula::Direita: format_set_align(f, LXW_ALIGN_RIGHT); break;
            case TAlinhamentoCelula::Geral: break;
            }
            if (e.Cinza) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, 0xC0C0C0);
            }
            if (e.Quebra) {
                format_set_text_wrap(f);
                // Vertical alignment is separate from the horizontal one chosen above, so both
                // apply.
                format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            }
            const auto borda = [&](bool tem, auto poe, auto cor) {
                if (tem) {
                    poe(f, LXW_BORDER_THIN);
                    cor(f, LXW_COLOR_BLACK);
                }
            };
            borda(e.BordaEsquerda, format_set_left, format_set_left_color);
            borda(e.BordaTopo, format_set_top, format_set_top_color);
            borda(e.BordaBase, format_set_bottom, format_set_bottom_color);
            borda(e.BordaDireita, format_set_right, format_set_right_color);
            formatos.insert(chave, f);
            return f;
        };

        for (auto i = m_larguras.cbegin(); i != m_larguras.cend(); ++i)
            Verifica(worksheet_set_column(folha, lxw_col_t(i.key() - 1), lxw_col_t(i.key() - 1), i.value(), nullptr),
                     arquivo);
        for (auto i = m_alturas.cbegin(); i != m_alturas.cend(); ++i)
            Verifica(worksheet_set_row(folha, lxw_row_t(i.key() - 1), i.value(), nullptr), arquivo);
        for (const TFaixa &m : m_mesclas) {
            // The merge takes the style of its top-left cell.
            const TCelulaPlanilha *primeira = Le(m.Linha1, m.Coluna1);
            Verifica(worksheet_merge_range(folha, lxw_row_t(m.Linha1 - 1), lxw_col_t(m.Coluna1 - 1),
                                           lxw_row_t(m.Linha2 - 1), lxw_col_t(m.Coluna2 - 1), "",
                                           formato(primeira ? primeira->Estilo : TEstiloCelula())),
                     arquivo);
        }
        // Every cell after the merges: the merge leaves its cells blank, and
        // each keeps its own value and style.
        for (const auto &[pos, c] : m_celulas) {
            const lxw_row_t l = lxw_row_t(pos.first - 1);
            const lxw_col_t k = lxw_col_t(pos.second - 1);
            lxw_format *f = formato(c.Estilo);
            using T = TCelulaPlanilha::TTipo;
            switch (c.Tipo) {
            case T::Vazia:
                // A blank is written with its format, otherwise borders and shading of empty cells
                // would be lost.
                Verifica(worksheet_write_blank(folha, l, k, f), arquivo);
                break;
            case T::Texto:
                Verifica(worksheet_write_string(folha, l, k, c.Texto.toUtf8().constData(), f), arquivo);
                break;
            case T::Numero:
                Verifica(worksheet_write_number(folha, l, k, c.Numero, f), arquivo);
                break;
            case T::Data: {
                lxw_datetime d{c.Data.year(), c.Data.month(), c.Data.day(), 0, 0, 0};
                Verifica(worksheet_write_datetime(folha, l, k, &d, f), arquivo);
                break;
            }
            case T::Formula:
                Verifica(worksheet_write_formula_num(folha, l, k, c.Texto.toUtf8().constData(), f, c.Numero),
                         arquivo);
                break;
            }
        }
        if (!m_imagem.isEmpty()) {
            lxw_image_options o{};
            // Offsets are held in points and the library wants pixels at 96 per inch: 36 points
            // become 48 pixels.
            o.x_offset = int32_t(std::lround(m_imagemX * 96.0 / 72.0));
            o.y_offset = int32_t(std::lround(m_imagemY * 96.0 / 72.0));
            o.x_scale = 1;
            o.y_scale = 1;
            Verifica(worksheet_insert_image_buffer_opt(folha, 0, 0,
                                                       reinterpret_cast<const unsigned char *>(m_imagem.constData()),
                                                       size_t(m_imagem.size()), &o),
                     arquivo);
        }
        // The file counts a break by the last row (column) before it, from 0.
        std::vector<lxw_row_t> linhas;
        for (int l : m_quebrasLinha)
            linhas.push_back(lxw_row_t(l - 1));
        std::sort(linhas.begin(), linhas.end());
        // The library reads up to a 0, so the end mark is added after sorting: breaks before rows
        // 41 and 21 become 20, 40, 0. With the mark alone there is nothing to set and the call is
        // skipped.
        linhas.push_back(0);
        if (linhas.size() > 1)
            Verifica(worksheet_set_h_pagebreaks(folha, linhas.data()), arquivo);
        std::vector<lxw_col_t> colunas;
        for (int c : m_quebrasColuna)
            colunas.push_back(lxw_col_t(c - 1));
        std::sort(colunas.begin(), colunas.end());
        colunas.push_back(0);
        if (colunas.size() > 1)
            Verifica(worksheet_set_v_pagebreaks(folha, colunas.data()), arquivo);
        if (m_umaPagina)
            worksheet_fit_to_pages(folha, 1, 1);
        // Set before the call because workbook_close frees the workbook even when it returns an
        // error; closing it again in the catch block would use freed memory.
        fechado = true;
        Verifica(workbook_close(livro), arquivo);
    } catch (...) {
        // Closing here only releases the workbook. What it writes stays in the temporary folder,
        // since the target has been cancelled before the exception goes on.
        if (!fechado)
            workbook_close(livro);
        destino.Cancela();
        throw;
    }
    destino.Conclui();
}

// The target is opened first, so a place that cannot be written fails before any work is done. The
// library needs a path, not a Qt device, hence the separate file in a temporary folder.
TGravacaoNoLugar::TGravacaoNoLugar(const QString &arquivo)
    : m_arquivo(arquivo), m_destino(std::make_unique<QSaveFile>(arquivo)), m_temporaria(std::make_unique<QTemporaryDir>())
{
    if (!m_destino->open(QIODevice::WriteOnly))
        throw EErro(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(arquivo, m_destino->errorString()));
    if (!m_temporaria->isValid())
        throw EErro(QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(m_temporaria->errorString()));
    Caminho = QDir(m_temporaria->path()).filePath(QStringLiteral("planilha.xlsx")).toLocal8Bit();
    PastaTemp = m_temporaria->path().toLocal8Bit();
}

// Removes the temporary folder with its contents; a target not committed by then is discarded and
// the former file remains.
TGravacaoNoLugar::~TGravacaoNoLugar() = default;

void TGravacaoNoLugar::Cancela() { m_destino->cancelWriting(); }

// Call only after the workbook is closed, because that is when the library writes the file. Copies
// it in blocks of 1 MiB (1 << 20 bytes) and then replaces the target in one step.
void TGravacaoNoLugar::Conclui()
{
    QFile pronto(QString::fromLocal8Bit(Caminho));
    if (!pronto.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível ler a planilha gerada: %1").arg(pronto.errorString()));
    while (!pronto.atEnd()) {
        const QByteArray bloco = pronto.read(1 << 20);
        // A short write only ends the loop: QSaveFile remembers the error, so the commit below
        // fails and reports it.
        if (m_destino->write(bloco) != bloco.size())
            break;
    }
    if (!m_destino->commit())
        throw EErro(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_arquivo, m_destino->errorString()));
}
