#pragma once
// The e-mail paths of the report preview: the "Enviar e-mail" button with
// the four recipients the print left in the current-document fields and the
// composer, the sending of the exported PDF and, for an order, its
// confirmation once the server has accepted the message.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QToolButton;
class TPreview;
class TEnvioEmail;

class TEmailPreview : public QObject {
    Q_OBJECT
public:
    explicit TEmailPreview(TPreview &preview);

    // Makes every preview created from now on carry the e-mail paths.
    static void Instala();
    // The e-mail part of a preview; null when it has none.
    static TEmailPreview *De(TPreview &preview);

    QToolButton *BotaoEnviarEmail;
    QMenu *MenuEmail;
    QAction *EnviarEmailREPRESENTADA1, *EnviarEmailCLIENTE1, *EnviarEmailTRANSPORTADORA1, *EnviarEmailVENDEDOR1;
    QAction *EmailPersonalizado1;

    QString ArquivoLog;    // fixed when the preview is created
    QStringList LogEnvio;  // lines of the current sending

    // Captions and visibility of the four recipient items.
    void AtualizaItens();
    // Sends NomeArquivo of the preview to 0 the represented firm, 1 the
    // client, 2 the carrier, 3 the agent. Returns at once; the end comes as
    // EnvioTerminado.
    void EnviaEmail(int Destinatario);
    bool Enviando() const { return !m_envio.isNull(); }

    void BotaoEnviarEmailClick();
    void EnviarPara(int Destinatario);
    void EmailPersonalizado1Click();

signals:
    void EnvioTerminado(bool ok, const QString &erro);

private:
    QString AnexoDoc() const;
    QString Recipiente(int destinatario) const;
    bool ExportaParaDocumentos();
    void AbreComposer();
    void Termina(bool ok, const QString &erro);

    TPreview &m_preview;
    QPointer<TEnvioEmail> m_envio;
};
