#pragma once
// The preview of every report: a modeless window over the rendered pages,
// with zoom, paging, printer set-up and printing, and the saves as PDF,
// spreadsheet and text. The report that opens it waits until it closes.

#include "report/URelatorio.h"

#include <QPrinter>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDocumentoParametros;

class TPreview : public QWidget {
    Q_OBJECT
public:
    // Reads the current-document fields of `documento` (DMParametros when null).
    explicit TPreview(std::shared_ptr<const TPaginasRelatorio> paginas, TDocumentoParametros *documento = nullptr,
                      QWidget *dono = nullptr);
    ~TPreview() override;

    // Creates the preview, shows it maximised and in front, and returns it;
    // it frees itself when closed. Opened while a modal window runs, it
    // belongs to that window, so that it takes input.
    static TPreview *Mostra(std::shared_ptr<const TPaginasRelatorio> paginas, QWidget *dono = nullptr);
    // Shows the pages and returns when the preview has closed; the event
    // loop keeps running meanwhile.
    static void MostraEAguarda(std::shared_ptr<const TPaginasRelatorio> paginas, QWidget *dono = nullptr);
    // Previews open now, newest last.
    static QList<TPreview *> Abertos();

    // Where the mail code adds its button and menu (before AcaoFechar) and
    // keeps its own state as children of the preview.
    static std::function<void(TPreview &)> InstalaEmail;

    // ---- state
    QString PastaPdf;          // proposed folder of the saves
    QString PastaDocumentos;   // the installation's documents folder
    QString NomeArquivo;       // the file last written; empty after a failed export
    bool PdfGerado = false;
    bool Fechando = false;

    const TPaginasRelatorio &Paginas() const { return *m_paginas; }
    TDocumentoParametros *Documento() const { return m_documento; }
    int Pagina() const { return m_pagina; }
    int QuantidadePaginas() const { return int(m_paginas->Paginas.size()); }
    int Zoom() const { return m_zoom; }
    QPrinter &Impressora() { return m_impressora; }
    // The current page as shown.
    QImage ImagemPagina() const;

    // Writes the PDF of the pages to `arquivo`. On failure says so, clears
    // NomeArquivo and returns false: nothing stale is left to be sent.
    bool ExportaPdf(const QString &arquivo);
    bool ExportaPlanilha(const QString &arquivo);
    bool ExportaTexto(const QString &arquivo);
    // The name the saves propose: the attachment name with its ".pdf"
    // replaced by `extensao`, or "relatorio" + extensao.
    QString NomeProposto(const QString &extensao) const;
    // Where printing to a file proposes to write: the PDF folder, else the
    // exports' folder, under the document's own name.
    QString ArquivoImpressao() const;

    // ---- controls
    static constexpr QSize TamanhoBotao{44, 30};  // least size of a tool-bar button
    QToolBar *ToolBar1;
    QAction *Amplia, *Reduz, *AjustaPagina, *Primeira, *Retorna, *Avanca, *Ultima, *SetupImpressora, *Print;
    QToolButton *SaveReport;
    QMenu *PopupSalvar;
    QAction *SalvarExcel1, *SalvarPDF1, *SalvarTXT1;
    QAction *AcaoFechar;
    QScrollArea *QRPreview1;
    QLabel *ImagemQRPreview;
    QStatusBar *StatusBar;
    QLabel *Painel[3];

public slots:
    void AmpliaClick();
    void ReduzClick();
    void AjustaPaginaClick();
    void PrimeiraClick();
    void RetornaClick();
    void AvancaClick();
    void UltimaClick();
    void SetupImpressoraClick();
    void PrintClick();
    void SalvarPDF1Click();
    void SalvarExcel1Click();
    void SalvarTXT1Click();
    void FecharClick();
    void AtualizaStatus();

signals:
    void Fechado();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void IrPara(int pagina);
    void DefineZoom(int zoom);
    void Desenha();
    // Runs an action; an error is shown and the preview stays.
    void Protegido(const std::function<void()> &acao);
    // The file-name dialog, then the writer; NomeArquivo and the message.
    void Salva(const QString &extensao, const std::function<bool(const QString &)> &grava);

    std::shared_ptr<const TPaginasRelatorio> m_paginas;
    TDocumentoParametros *m_documento;
    int m_pagina = 1;
    int m_zoom = 100;
    QPrinter m_impressora;
};

