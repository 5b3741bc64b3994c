/*
 * Keeps each page as a grid of cells, one character and a bold flag each, and turns the grid into
 * plain text, ESC/P bytes or a preview. Text enters through Imprime, which the other placing
 * methods end in, so the conversion to printable ASCII and the clipping apply to them all. It goes
 * to the last page, and NovaPagina moves printing on for good. Lines and columns count from 1 and
 * pages from 0; the margin is part of the stored width but not of the columns callers give.
 */
#include "UPaginaCaracteres.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

QString TPaginaCaracteres::ComandoLp = QStringLiteral("lp");

namespace {
constexpr char ESC = 0x1B;
}

TPaginaCaracteres::TPaginaCaracteres(int Linhas, int Colunas, int Cpp, int Lpp, int Margem)
    : m_linhas(Linhas), m_colunas(Colunas), m_cpp(Cpp), m_lpp(Lpp), m_margem(std::max(0, Margem))
{
    // The page length is sent to the printer as one byte, hence at most 255 lines. The column
    // limit counts the margin, already raised to 0 if negative.
    if (Linhas < 1 || Colunas < 1 || Linhas > 255 || Colunas + m_margem > 1000)
        throw EErro(QStringLiteral("Tamanho de página inválido (%1 linhas x %2 colunas) !").arg(Linhas).arg(Colunas));
    if (Cpp != 5 && Cpp != 10 && Cpp != 12 && Cpp != 17 && Cpp != 20)
        throw EErro(QStringLiteral("Caracteres por polegada inválidos: %1 !").arg(Cpp));
    if (Lpp != 6 && Lpp != 8)
        throw EErro(QStringLiteral("Linhas por polegada inválidas: %1 !").arg(Lpp));
    // From here on there is at least one page, which Celula and the preview's page clamp rely on.
    NovaPagina();
}

int TPaginaCaracteres::CppDoCodigo(int InCpp)
{
    static const int cpp[] = {5, 10, 12, 17, 20};
    return InCpp >= 0 && InCpp <= 4 ? cpp[InCpp] : 10;
}

int TPaginaCaracteres::LppDoCodigo(int InLpp) { return InLpp == 1 ? 8 : 6; }

int TPaginaCaracteres::ColunasDaMargem(double Centimetros, int Cpp)
{
    // Written as a negation so that NaN gives 0 as well as zero and negative margins.
    if (!(Centimetros > 0))
        return 0;
    // Rounds to the nearest column: 1 cm at 10 per inch is 3.94, so 4 columns.
    return int(std::lround(Centimetros / 2.54 * Cpp));
}

QString TPaginaCaracteres::TextoImprimivel(const QString &Texto)
{
    QString t = RemoveAcentos(Texto);
    // Characters are replaced one for one, so the columns after a blanked character do not shift.
    for (QChar &c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = QLatin1Char(' ');
    return t;
}

void TPaginaCaracteres::NovaPagina()
{
    m_paginas.append(TPagina(m_linhas * Largura()));
}

TPaginaCaracteres::TCelula &TPaginaCaracteres::Celula(int Linha, int Coluna)
{
    return m_paginas.last()[(Linha - 1) * Largura() + Coluna - 1];
}

const TPaginaCaracteres::TCelula &TPaginaCaracteres::Celula(int Pagina, int Linha, int Coluna) const
{
    return m_paginas.at(Pagina).at((Linha - 1) * Largura() + Coluna - 1);
}

void TPaginaCaracteres::Imprime(int Linha, int Coluna, const QString &Texto, bool Negrito)
{
    if (Linha < 1 || Linha > m_linhas)
        return;
    const QString t = TextoImprimivel(Texto);
    for (int i = 0; i < t.size(); ++i) {
        const int c = Coluna + i;
        // Text may start left of the page: "ABCD" from column -1 loses "AB" and puts "C" in column
        // 1. Characters never spill into the margin.
        if (c < 1)
            continue;
        if (c > m_colunas)
            break;
        TCelula &cel = Celula(Linha, m_margem + c);
        // Blanks in the text overwrite too, erasing what was in the cell and its bold flag.
        cel.Caractere = char(t.at(i).unicode());
        cel.Negrito = Negrito;
    }
}

void TPaginaCaracteres::ImprimeDireita(int Linha, int ColunaFinal, const QString &Texto, bool Negrito)
{
    const QString t = TextoImprimivel(Texto);
    // Measured on the converted text, since that is what gets printed. Text that is too long loses
    // its beginning: "1234567" ending at column 5 prints as "34567".
    Imprime(Linha, ColunaFinal - int(t.size()) + 1, t, Negrito);
}

void TPaginaCaracteres::ImprimeValor(int Linha, int ColunaFinal, Moeda Valor, bool Negrito, const QString &Mascara)
{
    ImprimeDireita(Linha, ColunaFinal, FormataNumero(Mascara, Valor), Negrito);
}

void TPaginaCaracteres::ImprimeInteiro(int Linha, int Coluna, const QString &Texto, const QString &Campo, bool Negrito)
{
    const QString t = TextoImprimivel(Texto).trimmed();
    // An empty field is no error, even at a position outside the page.
    if (t.isEmpty())
        return;
    // Last column taken: 8 characters from column 75 end at 82, which an 80-column page refuses.
    const int fim = Coluna + int(t.size()) - 1;
    if (Linha < 1 || Linha > m_linhas || Coluna < 1 || fim > m_colunas)
        throw EErro(QStringLiteral("O campo \"%1\" (%2) não cabe na página a %3 caracteres por polegada: ele iria da "
                                   "coluna %4 à %5, e a linha tem %6 colunas. Escolha um passo menor (mais "
                                   "caracteres por polegada) na configuração da impressão.")
                        .arg(Campo, t)
                        .arg(m_cpp)
                        .arg(Coluna)
                        .arg(fim)
                        .arg(m_colunas));
    Imprime(Linha, Coluna, t, Negrito);
}

void TPaginaCaracteres::ImprimeInteiroDireita(int Linha, int ColunaFinal, const QString &Texto, const QString &Campo,
                                              bool Negrito)
{
    const QString t = TextoImprimivel(Texto).trimmed();
    // Trimmed before measuring, so outer blanks do not move the end. A field too long to the left
    // starts below column 1 and is refused: 12 characters ending at 10 would start at -1.
    ImprimeInteiro(Linha, ColunaFinal - int(t.size()) + 1, t, Campo, Negrito);
}

QStringList TPaginaCaracteres::LinhasPagina(int Pagina) const
{
    QStringList l;
    for (int li = 1; li <= m_linhas; ++li) {
        QString s;
        s.reserve(Largura());
        for (int c = 1; c <= Largura(); ++c)
            s += QLatin1Char(Celula(Pagina, li, c).Caractere);
        // Bold blanks at the end go too, unlike in EscP.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        l << s;
    }
    return l;
}

bool TPaginaCaracteres::Negrito(int Pagina, int Linha, int Coluna) const
{
    return Celula(Pagina, Linha, m_margem + Coluna).Negrito;
}

QByteArray TPaginaCaracteres::Texto() const
{
    QByteArray b;
    for (int p = 0; p < Paginas(); ++p) {
        // The form feed goes between pages only, so the last page ends with its last line.
        if (p > 0)
            b += '\f';
        for (const QString &l : LinhasPagina(p))
            b += l.toLatin1() + '\n';
    }
    return b;
}

QByteArray TPaginaCaracteres::EscP() const
{
    QByteArray b;
    b += ESC;
    b += '@';  // reset
    b += ESC;
    // Sent before the page length, because the printer measures that length in lines of the
    // current spacing: 66 lines at 6 per inch make 11 inches.
    b += m_lpp == 8 ? '0' : '2';  // 1/8 or 1/6 inch per line
    b += ESC;
    b += 'C';
    b += char(m_linhas);  // page length in lines
    // Pitch: pica 10, elite 12; condensed pica about 17, condensed elite 20;
    // 5 is pica in double width.
    b += ESC;
    b += (m_cpp == 12 || m_cpp == 20) ? 'M' : 'P';
    if (m_cpp == 17 || m_cpp == 20)
        b += '\x0F';
    else
        b += '\x12';
    // Double width is switched off explicitly for the other pitches; the zero is a real byte of
    // the command and must be sent.
    b += ESC;
    b += 'W';
    b += m_cpp == 5 ? '\x01' : '\x00';
    for (int p = 0; p < Paginas(); ++p) {
        for (int li = 1; li <= m_linhas; ++li) {
            int fim = Largura();
            // Drops trailing blanks to shorten the output, but keeps bold ones. An empty line
            // still sends its CR LF, which keeps the lines below in place.
            while (fim > 0 && Celula(p, li, fim).Caractere == ' ' && !Celula(p, li, fim).Negrito)
                --fim;
            bool negrito = false;
            for (int c = 1; c <= fim; ++c) {
                const TCelula &cel = Celula(p, li, c);
                if (cel.Negrito != negrito) {
                    negrito = cel.Negrito;
                    b += ESC;
                    b += negrito ? 'E' : 'F';
                }
                b += cel.Caractere;
            }
            // Bold is closed before the line ends, matching the flag that starts as false on the
            // next line.
            if (negrito) {
                b += ESC;
                b += 'F';
            }
            b += "\r\n";
        }
        b += '\f';
    }
    return b;
}

void TPaginaCaracteres::GravaArquivo(const QString &Arquivo, bool EmEscP) const
{
    QFile f(Arquivo);
    // Truncation happens on opening, so a later write failure does not bring back the old
    // contents.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo %1 !\n%2").arg(Arquivo, f.errorString()));
    const QByteArray dados = EmEscP ? EscP() : Texto();
    // The flush makes errors that buffering would hide show up here, while they can still be
    // raised.
    if (f.write(dados) != dados.size() || !f.flush())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo %1 !\n%2").arg(Arquivo, f.errorString()));
}

void TPaginaCaracteres::EnviaFila(const QString &Fila, bool EmEscP) const
{
    QStringList args;
    // Without -d, lp picks its default destination.
    if (!Fila.trimmed().isEmpty())
        args << QStringLiteral("-d") << Fila.trimmed();
    // Raw keeps the print system from converting the data, so the ESC/P commands arrive as
    // written.
    args << QStringLiteral("-o") << QStringLiteral("raw");
    QProcess lp;
    lp.start(ComandoLp, args);
    if (!lp.waitForStarted(10000))
        throw EErro(QStringLiteral("Não foi possível iniciar %1 !\n%2").arg(ComandoLp, lp.errorString()));
    lp.write(EmEscP ? EscP() : Texto());
    // Closing the input marks the end of the job; lp would otherwise go on waiting for more, until
    // the wait below times out.
    lp.closeWriteChannel();
    // Blocks the caller for up to a minute. A timeout, a crash and a nonzero exit code all raise
    // the same error, with what lp wrote to its error output.
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw EErro(QStringLiteral("A impressão não foi aceita pela fila %1 !\n%2")
                        .arg(Fila, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
}

// ---------------------------------------------------------------------------
// Preview

TPreviewCaracteres::TPreviewCaracteres(QWidget *dono, const TPaginaCaracteres &Pagina, const QString &Titulo,
                                       std::function<void()> Imprimir)
    : QDialog(dono), m_pagina(Pagina)
{
    setObjectName(QStringLiteral("PreviewCaracteres"));
    setWindowTitle(Titulo);
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Condensed pitches look condensed on screen too.
    fixa.setPointSizeF(Pagina.Cpp() >= 17 ? 8 : Pagina.Cpp() == 5 ? 14 : 10);
    Texto->setFont(fixa);
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    btnAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
    btnProxima = new QPushButton(QStringLiteral("&Próxima"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Without a print function the button is hidden rather than left without effect.
    btnImprimir->setVisible(bool(Imprimir));
    auto *barra = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnAnterior, btnProxima, lblPagina})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(btnImprimir);
    barra->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(barra);
    v->addWidget(Texto, 1);
    connect(btnAnterior, &QPushButton::clicked, this, [this] { MostraPagina(m_atual - 1); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { MostraPagina(m_atual + 1); });
    connect(btnImprimir, &QPushButton::clicked, this, [Imprimir] {
        if (Imprimir)
            Imprimir();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(1200, 700);
    // Comes last, as it fills the text, label and buttons created above.
    MostraPagina(0);
}

void TPreviewCaracteres::MostraPagina(int Pagina)
{
    // Requests beyond either end stay on the first or last page, so callers can pass m_atual - 1
    // or + 1 unchecked.
    m_atual = std::clamp(Pagina, 0, m_pagina.Paginas() - 1);
    Texto->clear();
    QTextCursor cursor(Texto->document());
    QTextCharFormat normal, negrito;
    negrito.setFontWeight(QFont::Bold);
    const QStringList linhas = m_pagina.LinhasPagina(m_atual);
    for (int li = 0; li < linhas.size(); ++li) {
        if (li > 0)
            cursor.insertBlock();
        const QString &l = linhas.at(li);
        for (int c = 0; c < l.size(); ++c) {
            // The line includes the margin: with a margin of 5, index 5 is column 1. Margin
            // characters fall below 1 and are shown as normal text.
            const int coluna = c + 1 - m_pagina.Margem();
            const bool b = coluna >= 1 && m_pagina.Negrito(m_atual, li + 1, coluna);
            cursor.insertText(QString(l.at(c)), b ? negrito : normal);
        }
    }
    Texto->moveCursor(QTextCursor::Start);
    lblPagina->setText(QStringLiteral("Página %1/%2").arg(m_atual + 1).arg(m_pagina.Paginas()));
    btnAnterior->setEnabled(m_atual > 0);
    btnProxima->setEnabled(m_atual + 1 < m_pagina.Paginas());
}

void TPreviewCaracteres::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_PageDown) {
        MostraPagina(m_atual + 1);
        return;
    }
    if (e->key() == Qt::Key_PageUp) {
        MostraPagina(m_atual - 1);
        return;
    }
    QDialog::keyPressEvent(e);
}

QString MesPorExtenso(const QDate &Data)
{
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // The validity test also protects the index, since an invalid date has month 0 and would read
    // before the table.
    return Data.isValid() ? QString::fromUtf8(meses[Data.month() - 1]) : QString();
}

QString LinhaDatada(const QString &Cidade, const QDate &Data)
{
    return Cidade + QStringLiteral(", ") + FormataDataHora(QStringLiteral("dd"), Data) + QStringLiteral(" de ")
           + MesPorExtenso(Data) + QStringLiteral(" de ") + FormataDataHora(QStringLiteral("yyyy"), Data)
           + QLatin1Char('.');
}

void MostraPaginaCaracteres(const TPaginaCaracteres &Pagina, const QString &Titulo)
{
    TPreviewCaracteres preview(QApplication::activeWindow(), Pagina, Titulo, [&Pagina] {
        // The error is caught inside the click handler, because exceptions must not pass through
        // Qt's event loop. The preview stays open for another try.
        try {
            Pagina.EnviaFila(QString(), true);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });
    AbreModal(preview);
}

void AssinaturaRecibo(TPaginaCaracteres &g, const QString &Nome, const QString &Documento, const QString &Endereco)
{
    // Positions are fixed, so the page needs 26 lines and 85 columns to hold the block whole;
    // Imprime silently drops what falls outside.
    g.Imprime(19, 21, QStringLiteral("Assinatura:"));
    g.Imprime(20, 36, Replica(50, QLatin1Char('-')));
    g.Imprime(22, 21, QStringLiteral("Nome:"));
    g.Imprime(22, 36, Nome);
    g.Imprime(24, 21, QStringLiteral("CPF/RG:"));
    g.Imprime(24, 36, Documento);
    g.Imprime(26, 21, QStringLiteral("Endereco:"));
    g.Imprime(26, 36, Endereco);
}
