/*
 * Shows the finished pages of a report in a window of their own, one page at a time as a bitmap,
 * and lets the user page, zoom, print and save them. Toolbar buttons and keys lead to the same
 * click handlers; page and zoom changes go through IrPara and DefineZoom, which clamp the value,
 * store it and have Desenha build the bitmap again. Paging, zoom and print run inside Protegido,
 * which turns errors into messages and then refreshes the status bar. Saving goes through Salva,
 * which asks for the path and calls one of the Exporta methods; these leave their outcome in
 * NomeArquivo. The window deletes itself on closing, and MostraEAguarda relies on that to know
 * when to return.
 */
#include "report/UPreview.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "UExportacao.h"
#include "data/Erros.h"
#include "dialogs/USelArquivo.h"
#include "params/UDamParametros.h"
#include "report/UExportaRelatorio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The previews alive now, in order of creation. The constructor appends and the destructor
// removes; the list does not own them.
QList<TPreview *> g_abertos;
// Zoom is in percent of the real page size; DefineZoom holds it within these limits.
constexpr int ZoomMinimo = 10;
constexpr int ZoomMaximo = 400;
constexpr int PassoRolagem = 25;

// Icons the style does not offer, drawn here (never taken from the desktop's
// theme) so the buttons look the same on every desktop.
QIcon Icone(const std::function<void(QPainter &)> &desenho)
{
    QPixmap pm(24, 24);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    desenho(p);
    return QIcon(pm);
}

// The lens and handle are common to both icons, and the horizontal bar alone reads as a minus;
// `mais` adds the vertical bar that makes it a plus.
QIcon Lupa(bool mais)
{
    return Icone([mais](QPainter &p) {
        p.drawEllipse(QRectF(3, 3, 13, 13));
        p.drawLine(QPointF(14, 14), QPointF(21, 21));
        p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
        if (mais)
            p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
    });
}
} // namespace

// Hook run once for each preview, near the end of its constructor. It must be set before a preview
// is created to have an effect on it; left empty, nothing is called.
std::function<void(TPreview &)> TPreview::InstalaEmail;

// Returns a copy of the list, so a preview that closes while the caller loops does not change the
// caller's list. The pointers are good only while their windows live.
QList<TPreview *> TPreview::Abertos() { return g_abertos; }

// `paginas` is required. Without `documento` the global parameters take its place, and as these
// may be null too, m_documento is tested wherever it is used.
TPreview::TPreview(std::shared_ptr<const TPaginasRelatorio> paginas, TDocumentoParametros *documento, QWidget *dono)
    : QWidget(dono, Qt::Window),
      m_paginas(std::move(paginas)),
      m_documento(documento ? documento : static_cast<TDocumentoParametros *>(DMParametros)),
      m_impressora(QPrinter::HighResolution)
{
    Q_ASSERT(m_paginas);
    g_abertos.append(this);
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Visualização de Relatório"));
    // Closing destroys the object, so a preview has to be created with new, and a pointer to it
    // must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window itself takes the keyboard while its toolbar, scroll area and page label refuse
    // focus. Otherwise a focused child could consume the arrows or Page Down before keyPressEvent
    // sees them.
    setFocusPolicy(Qt::StrongFocus);
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setFocusPolicy(Qt::NoFocus);
    // Adds one toolbar button and ties it to its handler. Buttons appear in the order of these
    // calls.
    const auto acao = [this](const QString &nome, const QString &texto, const QString &dica, const QIcon &icone,
                             void (TPreview::*slot)()) {
        QAction *a = ToolBar1->addAction(icone, texto);
        a->setObjectName(nome);
        a->setToolTip(dica);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QStyle *st = style();
    Amplia = acao(QStringLiteral("Amplia"), QStringLiteral("Ampliar"), QStringLiteral("Ampliar"), Lupa(true), &TPreview::AmpliaClick);
    Reduz = acao(QStringLiteral("Reduz"), QStringLiteral("Reduzir"), QStringLiteral("Reduzir"), Lupa(false), &TPreview::ReduzClick);
    AjustaPagina = acao(QStringLiteral("AjustaPagina"), QStringLiteral("Largura"), QStringLiteral("Ajustar à largura"), Icone([](QPainter &p) {
                            p.drawRect(QRectF(6, 3, 12, 18));
                            p.drawLine(QPointF(1, 12), QPointF(23, 12));
                            p.drawLine(QPointF(1, 12), QPointF(4, 9));
                            p.drawLine(QPointF(1, 12), QPointF(4, 15));
                            p.drawLine(QPointF(23, 12), QPointF(20, 9));
                            p.drawLine(QPointF(23, 12), QPointF(20, 15));
                        }),
                        &TPreview::AjustaPaginaClick);
    ToolBar1->addSeparator();
    Primeira = acao(QStringLiteral("Primeira"), QStringLiteral("Primeira"), QStringLiteral("Primeira Página"), st->standardIcon(QStyle::SP_MediaSkipBackward),
                    &TPreview::PrimeiraClick);
    Retorna = acao(QStringLiteral("Retorna"), QStringLiteral("Anterior"), QStringLiteral("Página Anterior"), st->standardIcon(QStyle::SP_ArrowLeft),
                   &TPreview::RetornaClick);
    Avanca = acao(QStringLiteral("Avanca"), QStringLiteral("Próxima"), QStringLiteral("Próxima Página"), st->standardIcon(QStyle::SP_ArrowRight),
                  &TPreview::AvancaClick);
    Ultima = acao(QStringLiteral("Ultima"), QStringLiteral("Última"), QStringLiteral("Última Página"), st->standardIcon(QStyle::SP_MediaSkipForward),
                  &TPreview::UltimaClick);
    ToolBar1->addSeparator();
    SetupImpressora = acao(QStringLiteral("SetupImpressora"), QStringLiteral("Setup"), QStringLiteral("Setup Impressora"),
                           st->standardIcon(QStyle::SP_FileDialogDetailedView), &TPreview::SetupImpressoraClick);
    Print = acao(QStringLiteral("Print"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), Icone([](QPainter &p) {
                    p.drawRect(QRectF(7, 3, 10, 6));
                    p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
                    p.fillRect(QRectF(7, 15, 10, 7), Qt::white);
                    p.drawRect(QRectF(7, 15, 10, 7));
                }), &TPreview::PrintClick);

    PopupSalvar = new QMenu(this);
    PopupSalvar->setObjectName(QStringLiteral("PopupSalvar"));
    SalvarExcel1 = PopupSalvar->addAction(QStringLiteral("Salvar &Excel"), this, &TPreview::SalvarExcel1Click);
    SalvarExcel1->setObjectName(QStringLiteral("SalvarExcel1"));
    SalvarPDF1 = PopupSalvar->addAction(QStringLiteral("Salvar &PDF"), this, &TPreview::SalvarPDF1Click);
    SalvarPDF1->setObjectName(QStringLiteral("SalvarPDF1"));
    SalvarTXT1 = PopupSalvar->addAction(QStringLiteral("Salvar &TXT"), this, &TPreview::SalvarTXT1Click);
    SalvarTXT1->setObjectName(QStringLiteral("SalvarTXT1"));
    SaveReport = new QToolButton(this);
    SaveReport->setObjectName(QStringLiteral("SaveReport"));
    SaveReport->setText(QStringLiteral("Salvar"));
    SaveReport->setToolTip(QStringLiteral("Salvar"));
    SaveReport->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    SaveReport->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SaveReport->setIconSize(QSize(24, 24));
    SaveReport->setMenu(PopupSalvar);
    // A press opens the menu at once; the button has no action of its own.
    SaveReport->setPopupMode(QToolButton::InstantPopup);
    SaveReport->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(SaveReport);
    ToolBar1->addSeparator();
    AcaoFechar = acao(QStringLiteral("Fechar"), QStringLiteral("Fechar"), QStringLiteral("Fechar"), st->standardIcon(QStyle::SP_DialogCloseButton),
                      &TPreview::FecharClick);
    // Runs after the last button is in place, because it reaches only what the toolbar holds at
    // this moment. Anything added later must set its own focus policy and size.
    for (QAction *a : ToolBar1->actions())
        if (QWidget *w = ToolBar1->widgetForAction(a)) {
            w->setFocusPolicy(Qt::NoFocus);
            w->setMinimumSize(TamanhoBotao);
        }

    QRPreview1 = new QScrollArea(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setFocusPolicy(Qt::NoFocus);
    QRPreview1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette fundo = QRPreview1->palette();
    fundo.setColor(QPalette::Window, QColor(0x87, 0xCE, 0xEB));  // sky blue
    QRPreview1->setPalette(fundo);
    QRPreview1->setBackgroundRole(QPalette::Window);
    ImagemQRPreview = new QLabel;
    ImagemQRPreview->setFocusPolicy(Qt::NoFocus);
    // These 10 pixels on each side are the 2 * 10 that AjustaPaginaClick takes off the available
    // width; change both together.
    ImagemQRPreview->setContentsMargins(10, 10, 10, 10);
    QRPreview1->setWidget(ImagemQRPreview);
    QRPreview1->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    QRPreview1->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Wheel events reach the viewport, not this window, so they have to be caught there, in
    // eventFilter.
    QRPreview1->viewport()->installEventFilter(this);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    const char *inicio[3] = {"0%", "Página", "Zoom"};
    for (int i = 0; i < 3; ++i) {
        Painel[i] = new QLabel(QString::fromUtf8(inicio[i]), StatusBar);
        Painel[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        Painel[i]->setMinimumWidth(i == 0 ? 50 : 140);
        StatusBar->addWidget(Painel[i]);
    }
    Painel[0]->clear();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(QRPreview1, 1);
    layout->addWidget(StatusBar);

    // A document with a CdFornecedorDoc above zero may have a PDF folder of its own. An empty
    // answer or "/" counts as none and the general DsPastaPdf is used, as it is when the code is
    // 0.
    if (DMParametros) {
        PastaDocumentos = DMParametros->DsPastaDocumentos;
        const int firma = m_documento ? m_documento->CdFornecedorDoc : 0;
        PastaPdf = firma > 0 ? DMParametros->PastaPdfFornecedor(firma) : QString();
        if (PastaPdf.isEmpty() || PastaPdf == QStringLiteral("/"))
            PastaPdf = DMParametros->DsPastaPdf;
    }
    resize(900, 700);
    // Called when toolbar, save menu and folders are ready, so the hook can add to them, but
    // before the first page is drawn.
    if (InstalaEmail)
        InstalaEmail(*this);
    Desenha();
    AtualizaStatus();
}

TPreview::~TPreview()
{
    g_abertos.removeAll(this);
}

// Opens the preview without a document, so names and text lines come from the global parameters.
// It returns at once; the pointer is valid until the user closes the window.
TPreview *TPreview::Mostra(std::shared_ptr<const TPaginasRelatorio> paginas, QWidget *dono)
{
    // Reports run from modal windows: under one, the preview must belong to
    // it or it would take no input while the report waits.
    auto *p = new TPreview(std::move(paginas), nullptr, DonoNaoModal(dono));
    p->showMaximized();
    p->raise();
    p->activateWindow();
    p->setFocus();
    return p;
}

// Keeps a local event loop running until the preview is destroyed, so the caller stops here while
// the windows go on working. The loop ends on `destroyed`, which follows closing only because of
// WA_DeleteOnClose.
void TPreview::MostraEAguarda(std::shared_ptr<const TPaginasRelatorio> paginas, QWidget *dono)
{
    QPointer<TPreview> p = Mostra(std::move(paginas), dono);
    QEventLoop espera;
    connect(p, &QObject::destroyed, &espera, &QEventLoop::quit);
    if (p)
        espera.exec();
}

// The title given in the constructor lasts until the first activation, which puts the
// application's name in front.
bool TPreview::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        AtualizaStatus();
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Visualização de Relatório"));
    }
    return QWidget::event(e);
}

bool TPreview::eventFilter(QObject *objeto, QEvent *e)
{
    // The wheel moves the page by the same step as the arrow keys.
    if (objeto == QRPreview1->viewport() && e->type() == QEvent::Wheel) {
        // Only the sign counts: a delta of -120 and one of -15 both move the page 25 pixels down.
        // Returning true keeps the scroll area from scrolling a second time; a purely horizontal
        // movement has a y of 0 and is left to it.
        const int passo = static_cast<QWheelEvent *>(e)->angleDelta().y();
        if (passo != 0) {
            QScrollBar *v = QRPreview1->verticalScrollBar();
            v->setValue(v->value() + (passo < 0 ? PassoRolagem : -PassoRolagem));
            return true;
        }
    }
    return QWidget::eventFilter(objeto, e);
}

// Draws the current page at the current zoom. With no pages, or a page number out of range, the
// result is a blank white sheet.
QImage TPreview::ImagemPagina() const
{
    const QSizeF mm = m_paginas->TamanhoMm;
    // Pixels per millimetre. At 96 dpi and 100% this is about 3.78, so a page 210 mm wide becomes
    // 794 pixels; at 200% it is about 7.56.
    const double k = logicalDpiX() / 25.4 * m_zoom / 100.0;
    // At least one pixel each way, since an image of size zero is null and cannot be painted on.
    QImage img(qMax(1, qRound(mm.width() * k)), qMax(1, qRound(mm.height() * k)), QImage::Format_RGB32);
    // Gives the image the resolution that matches the zoom (3780 dots per metre at 96 dpi and
    // 100%), so that font sizes in points grow and shrink with the page.
    const int dpm = qRound(k * 1000);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    if (m_pagina >= 1 && m_pagina <= QuantidadePaginas()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        DesenhaPagina(p, m_paginas->Paginas[m_pagina - 1], k);
    }
    return img;
}

// Rebuilds the bitmap only; the page and zoom texts are refreshed by AtualizaStatus, which
// Protegido calls after each action.
void TPreview::Desenha()
{
    ImagemQRPreview->setPixmap(QPixmap::fromImage(ImagemPagina()));
    // The scroll area does not resize its widget, so without this the label would keep its old
    // size after a zoom change.
    ImagemQRPreview->adjustSize();
}

void TPreview::AtualizaStatus()
{
    Painel[1]->setText(QStringLiteral("Página %1 de %2").arg(m_pagina).arg(QuantidadePaginas()));
    Painel[2]->setText(QStringLiteral("Zoom %1%").arg(m_zoom));
}

// Runs a handler's work and shows its error as a message, since exceptions must not escape into
// Qt's event loop. EErro is caught first so that its own Mensagem is shown. The status bar is
// refreshed after success and after a caught error alike.
void TPreview::Protegido(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    } catch (const std::exception &e) {
        MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
    AtualizaStatus();
}

// Takes any number, so the callers need not check limits: on page 5 of 5, asking for 6 gives 5 and
// nothing is redrawn. The inner max keeps the range valid when there are no pages.
void TPreview::IrPara(int pagina)
{
    pagina = std::clamp(pagina, 1, std::max(1, QuantidadePaginas()));
    if (pagina == m_pagina)
        return;
    m_pagina = pagina;
    Desenha();
    // A new page is read from its top, wherever the previous one was scrolled to.
    QRPreview1->verticalScrollBar()->setValue(0);
}

void TPreview::DefineZoom(int zoom)
{
    zoom = std::clamp(zoom, ZoomMinimo, ZoomMaximo);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Desenha();
}

void TPreview::AmpliaClick() { Protegido([this] { DefineZoom(m_zoom + 10); }); }

// Unlike AmpliaClick, goes back to the top of the page, even when the zoom is already at its
// minimum.
void TPreview::ReduzClick()
{
    Protegido([this] {
        DefineZoom(m_zoom - 10);
        QRPreview1->verticalScrollBar()->setValue(0);
    });
}

void TPreview::AjustaPaginaClick()
{
    Protegido([this] {
        const double larguraPx = m_paginas->TamanhoMm.width() * logicalDpiX() / 25.4;
        // Room left after the label's margins and 4 spare pixels. With a viewport of 1000 this is
        // 976; a 210 mm page at 96 dpi is 793.7 pixels wide, giving 122.97, cut to 122 so that the
        // page does not exceed the room.
        const int disponivel = QRPreview1->viewport()->width() - 2 * 10 - 4;
        if (larguraPx > 0 && disponivel > 0)
            DefineZoom(int(disponivel * 100 / larguraPx));
    });
}

void TPreview::PrimeiraClick() { Protegido([this] { IrPara(1); }); }
void TPreview::RetornaClick() { Protegido([this] { IrPara(m_pagina - 1); }); }
void TPreview::AvancaClick() { Protegido([this] { IrPara(m_pagina + 1); }); }
void TPreview::UltimaClick() { Protegido([this] { IrPara(QuantidadePaginas()); }); }

// The print dialog on the preview's printer; true when the user confirmed.
// With no printer the dialog can only print to a file: it proposes `arquivo`
// instead of its own "print.pdf" in the home folder.
static bool EscolheImpressora(QPrinter &impressora, const QPageLayout &layout, int paginas, const QString &arquivo,
                              QWidget *dono)
{
    // Set before the dialog is created, so that it opens with the report's paper and the full page
    // range.
    impressora.setPageLayout(layout);
    impressora.setFromTo(1, paginas);
    // The same test PrintClick uses to decide whether to ask. The proposed name makes it false,
    // which is why a cancelled dialog has to clear the name again; a name or printer that was
    // there before is left alone.
    const bool propoe = impressora.printerName().isEmpty() && impressora.outputFileName().isEmpty();
    if (propoe)
        impressora.setOutputFileName(arquivo);
    QPrintDialog dialogo(&impressora, dono);
    dialogo.setMinMax(1, paginas);
    if (AbreModal(dialogo) == QDialog::Accepted)
        return true;
    // Cancelled: the next print asks again.
    if (propoe)
        impressora.setOutputFileName(QString());
    return false;
}

// The file proposed when there is no printer: in PastaPdf, or in the export folder if that is
// blank. Calling it creates the folder.
QString TPreview::ArquivoImpressao() const
{
    const QString pasta = PastaPdf.trimmed().isEmpty() ? PastaExportacao() : PastaPdf.trimmed();
    // The print dialog refuses a file in a folder that does not exist yet
    // ("não é gravável"), as the configured PDF folder is on a first day.
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(NomeProposto(QStringLiteral(".pdf")));
}

void TPreview::SetupImpressoraClick()
{
    // The answer is ignored because the choice itself stays in m_impressora, where the next
    // PrintClick finds it. Nothing is printed here.
    Protegido([this] {
        EscolheImpressora(m_impressora, m_paginas->Layout, QuantidadePaginas(), ArquivoImpressao(), this);
    });
}

void TPreview::PrintClick()
{
    // Once a printer or an output file is set, a click prints to it without asking.
    // ArquivoImpressao is evaluated only when neither is set, so its folder is not created for an
    // ordinary print.
    Protegido([this] {
        // No printer to print on (none installed, none chosen): the print
        // dialog first, which also prints to a PDF file.
        if (m_impressora.printerName().isEmpty() && m_impressora.outputFileName().isEmpty() &&
            !EscolheImpressora(m_impressora, m_paginas->Layout, QuantidadePaginas(), ArquivoImpressao(), this))
            return;
        // Override cursors are stacked, so this one needs exactly one restore on each way out. On
        // an error it is restored before rethrowing, so that Protegido's message does not appear
        // under a wait cursor. The print dialog has already closed by now.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            ImprimeRelatorio(*m_paginas, m_impressora);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    });
}

// Derives the file name from the document's DsAnexoEmailDoc: "Pedido.PDF" with ".xlsx" gives
// "Pedido.xlsx". For ".pdf" the name is returned as it is, and so is a name with no ".pdf" in it.
// With no name at all the result is "relatorio" plus the extension.
QString TPreview::NomeProposto(const QString &extensao) const
{
    QString nome = m_documento ? m_documento->DsAnexoEmailDoc : QString();
    if (nome.isEmpty())
        return QStringLiteral("relatorio") + extensao;
    if (extensao.compare(QStringLiteral(".pdf"), Qt::CaseInsensitive) != 0)
        nome.replace(QStringLiteral(".pdf"), extensao, Qt::CaseInsensitive);
    return nome;
}

namespace {
// Runs one writer and reports the outcome twice: in the return value and in `nomeArquivo`, which
// holds the path only after the writer has finished and is emptied on failure. The error is shown
// here, so callers must not show it again.
template <class F>
bool Exporta(QString &nomeArquivo, const QString &arquivo, F grava)
{
    try {
        grava();
        nomeArquivo = arquivo;
        return true;
    } catch (const EErro &e) {
        nomeArquivo.clear();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    } catch (const std::exception &e) {
        nomeArquivo.clear();
        MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
    return false;
}
} // namespace

bool TPreview::ExportaPdf(const QString &arquivo)
{
    // The lambda may capture by reference because Exporta runs it before returning; the same holds
    // for the other two exports.
    return Exporta(NomeArquivo, arquivo, [&] { GravaPdf(*m_paginas, arquivo); });
}

bool TPreview::ExportaPlanilha(const QString &arquivo)
{
    return Exporta(NomeArquivo, arquivo, [&] { GravaPlanilha(*m_paginas, arquivo); });
}

bool TPreview::ExportaTexto(const QString &arquivo)
{
    // The text comes from the lines kept in the document, not from the pages on screen. Without a
    // document the list is empty.
    const QStringList linhas = m_documento ? m_documento->ListaTxtDoc : QStringList();
    return Exporta(NomeArquivo, arquivo, [&] { GravaTexto(linhas, arquivo); });
}

// The common path of the three save commands: ask for a file, write it, announce it. Cancelling
// the dialog leaves NomeArquivo with its previous value.
void TPreview::Salva(const QString &extensao, const std::function<bool(const QString &)> &grava)
{
    TSelArquivo dialogo(this);
    if (dialogo.Executa(PastaPdf, NomeProposto(extensao)) != QDialog::Accepted)
        return;
    const QString caminho = dialogo.Caminho();
    NomeArquivo = caminho;
    // Exporta has already shown the error and emptied NomeArquivo, so there is nothing to add.
    if (!grava(caminho))
        return;
    const QString tipo = extensao == QStringLiteral(".pdf") ? QStringLiteral("PDF gerado: ")
                       : extensao == QStringLiteral(".txt") ? QStringLiteral("TXT gerado: ")
                                                            : QStringLiteral("Planilha gerada: ");
    MostraMensagem(tipo + QDir::toNativeSeparators(caminho));
}

void TPreview::SalvarPDF1Click()
{
    Salva(QStringLiteral(".pdf"), [this](const QString &c) { return ExportaPdf(c); });
}

void TPreview::SalvarExcel1Click()
{
    Salva(QStringLiteral(".xlsx"), [this](const QString &c) { return ExportaPlanilha(c); });
}

void TPreview::SalvarTXT1Click()
{
    Salva(QStringLiteral(".txt"), [this](const QString &c) { return ExportaTexto(c); });
}

void TPreview::FecharClick()
{
    // Set before close() so that whoever handles Fechado can already read it. Escape also comes
    // through here; closing by the window frame does not set it.
    Fechando = true;
    close();
}

void TPreview::closeEvent(QCloseEvent *e)
{
    // Closing is not refused. Fechado goes out while the object still exists, so its receivers can
    // read its members; deletion follows.
    e->accept();
    emit Fechado();
}

// Keys handled here are accepted at the end; the rest go to QWidget, which leaves them unaccepted
// so that they can travel on.
void TPreview::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QScrollBar *h = QRPreview1->horizontalScrollBar();
    QScrollBar *v = QRPreview1->verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_Escape: FecharClick(); break;
    case Qt::Key_PageUp: ctrl ? PrimeiraClick() : RetornaClick(); break;
    case Qt::Key_PageDown: ctrl ? UltimaClick() : AvancaClick(); break;
    case Qt::Key_Home: PrimeiraClick(); break;
    case Qt::Key_End: UltimaClick(); break;
    case Qt::Key_Left: h->setValue(h->value() - PassoRolagem); break;
    case Qt::Key_Right: h->setValue(h->value() + PassoRolagem); break;
    case Qt::Key_Up: v->setValue(v->value() - PassoRolagem); break;
    case Qt::Key_Down: v->setValue(v->value() + PassoRolagem); break;
    // Only the numeric keypad zooms. A plus from the main keys falls through the minus case, whose
    // own key test turns it away, and reaches the default.
    case Qt::Key_Plus:
        if (e->modifiers() & Qt::KeypadModifier) { AmpliaClick(); break; }
        [[fallthrough]];
    case Qt::Key_Minus:
        if (e->key() == Qt::Key_Minus && (e->modifiers() & Qt::KeypadModifier)) { ReduzClick(); break; }
        [[fallthrough]];
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}
