/*
 * Puts an e-mail button with a menu on the report preview and sends the exported PDF. The
 * recipient items export and send directly, through EnviarPara and EnviaEmail; the composer item,
 * or a click when no recipient can be offered, opens the window where the user writes the message.
 * A direct sending keeps the button locked until Termina unlocks it, whether the transfer ended or
 * never began. The transfer may outlive the preview, so its handlers work on shared log lines and
 * a pointer that turns null when this object is gone.
 */
#include "mail/UPreviewEmail.h"

#include "UIcones.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "mail/UCadEmail.h"
#include "mail/UContaEmail.h"
#include "mail/UMensagemEmail.h"
#include "mail/USmtp.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

namespace {
// The row is the recipient number used by Recipiente, EnviarPara and both item arrays, so the
// order must stay the same in all of them. The first text takes the address at %1.
const char *const Rotulos[4][2] = {
    {"Enviar para a REPRESENTADA (%1)", "REPRESENTADA sem e-mail cadastrado"},
    {"Enviar para o CLIENTE (%1)", "CLIENTE sem e-mail cadastrado"},
    {"Enviar para a TRANSPORTADORA (%1)", "TRANSPORTADORA sem e-mail cadastrado"},
    {"Enviar para o VENDEDOR (%1)", "VENDEDOR sem e-mail cadastrado"},
};
}

void TEmailPreview::Instala()
{
    // Nothing here keeps the pointer: the constructor makes the preview its parent, which destroys
    // it in the end and lets De find it.
    TPreview::InstalaEmail = [](TPreview &p) { new TEmailPreview(p); };
}

TEmailPreview *TEmailPreview::De(TPreview &preview) { return preview.findChild<TEmailPreview *>(); }

TEmailPreview::TEmailPreview(TPreview &preview) : QObject(&preview), m_preview(preview)
{
    // Fixed once for this preview, so each sending from it writes to the same log file.
    ArquivoLog = ArquivoLogEmail();
    BotaoEnviarEmail = new QToolButton(&preview);
    BotaoEnviarEmail->setObjectName(QStringLiteral("BotaoEnviarEmail"));
    BotaoEnviarEmail->setText(QStringLiteral("E-mail"));
    BotaoEnviarEmail->setToolTip(QStringLiteral("Enviar e-mail"));
    BotaoEnviarEmail->setIcon(IconeEmail());
    BotaoEnviarEmail->setToolButtonStyle(preview.ToolBar1->toolButtonStyle());
    // Alike its neighbours on the tool bar.
    BotaoEnviarEmail->setIconSize(preview.ToolBar1->iconSize());
    BotaoEnviarEmail->setMinimumSize(TPreview::TamanhoBotao);
    BotaoEnviarEmail->setFocusPolicy(Qt::NoFocus);
    BotaoEnviarEmail->setPopupMode(QToolButton::MenuButtonPopup);
    MenuEmail = new QMenu(BotaoEnviarEmail);
    // Addresses of the member pointers, so that the loop can create each action and store it in
    // its member. The index, captured by value, becomes the recipient number.
    QAction **itens[4] = {&EnviarEmailREPRESENTADA1, &EnviarEmailCLIENTE1, &EnviarEmailTRANSPORTADORA1,
                          &EnviarEmailVENDEDOR1};
    for (int i = 0; i < 4; ++i) {
        *itens[i] = MenuEmail->addAction(QString());
        connect(*itens[i], &QAction::triggered, this, [this, i] { EnviarPara(i); });
    }
    MenuEmail->addSeparator();
    EmailPersonalizado1 = MenuEmail->addAction(QStringLiteral("Abrir Tela para Envio de E-mail"));
    connect(EmailPersonalizado1, &QAction::triggered, this, &TEmailPreview::EmailPersonalizado1Click);
    BotaoEnviarEmail->setMenu(MenuEmail);
    connect(BotaoEnviarEmail, &QToolButton::clicked, this, &TEmailPreview::BotaoEnviarEmailClick);
    preview.ToolBar1->insertWidget(preview.AcaoFechar, BotaoEnviarEmail);
    AtualizaItens();
}

QString TEmailPreview::AnexoDoc() const
{
    // Only the file name: the text comes from the print, the folder from the
    // installation.
    const QString nome = m_preview.Documento() ? QFileInfo(m_preview.Documento()->DsAnexoEmailDoc).fileName() : QString();
    return nome.isEmpty() ? QStringLiteral("relatorio.pdf") : nome;
}

QString TEmailPreview::Recipiente(int destinatario) const
{
    const TDocumentoParametros *d = m_preview.Documento();
    if (!d)
        return QString();
    switch (destinatario) {
    case 0: return d->DsEmailFornecedorDoc.trimmed();
    case 1: return d->DsEmailClienteDoc.trimmed();
    case 2: return d->DsEmailTransportadoraDoc.trimmed();
    case 3: return d->DsEmailRepresentanteDoc.trimmed();
    }
    // An unknown number counts as a recipient without an address, which EnviaEmail refuses.
    return QString();
}

void TEmailPreview::AtualizaItens()
{
    BotaoEnviarEmail->setEnabled(!Enviando());
    const bool conta = DMParametros && !DMParametros->DsSmtp.isEmpty() && !DMParametros->DsUsuarioSmtp.isEmpty() &&
                       !DMParametros->DsSenhaSmtp.isEmpty();
    const bool anexo = m_preview.Documento() && !m_preview.Documento()->DsAnexoEmailDoc.isEmpty();
    QAction *itens[4] = {EnviarEmailREPRESENTADA1, EnviarEmailCLIENTE1, EnviarEmailTRANSPORTADORA1, EnviarEmailVENDEDOR1};
    for (int i = 0; i < 4; ++i) {
        const QString e = Recipiente(i);
        // A direct item needs the installation's SMTP settings, an attachment name from the print
        // and an address for that recipient. When all four fail this, a click on the button leads
        // to the composer.
        const bool visivel = conta && anexo && !e.isEmpty();
        itens[i]->setVisible(visivel);
        itens[i]->setText(visivel ? QString::fromUtf8(Rotulos[i][0]).arg(e) : QString::fromUtf8(Rotulos[i][1]));
    }
    EmailPersonalizado1->setVisible(true);
}

bool TEmailPreview::ExportaParaDocumentos()
{
    QString pasta = m_preview.PastaDocumentos;
    if (pasta.isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(pasta);
    // On failure the preview has said why and left no file name to send.
    return m_preview.ExportaPdf(QDir(pasta).filePath(AnexoDoc()));
}

void TEmailPreview::BotaoEnviarEmailClick()
{
    // One visible item is enough: the click only opens the menu and exports nothing yet.
    for (QAction *a : {EnviarEmailREPRESENTADA1, EnviarEmailCLIENTE1, EnviarEmailTRANSPORTADORA1, EnviarEmailVENDEDOR1})
        if (a->isVisible()) {
            BotaoEnviarEmail->showMenu();
            return;
        }
    // A PDF already generated for this preview is used again here, whereas the menu items export
    // afresh each time.
    if (!m_preview.PdfGerado || m_preview.NomeArquivo.isEmpty()) {
        if (!ExportaParaDocumentos())
            return;
        m_preview.PdfGerado = true;
    }
    AbreComposer();
}

void TEmailPreview::EmailPersonalizado1Click()
{
    // The composer is modal, so the button stays locked through the export and until that window
    // closes.
    BotaoEnviarEmail->setEnabled(false);
    if (ExportaParaDocumentos())
        AbreComposer();
    BotaoEnviarEmail->setEnabled(!Enviando());
}

void TEmailPreview::AbreComposer()
{
    TCadEmail c(&m_preview);
    // To is left for the user to fill in; his own address is offered as the copy.
    c.Executa(QString(), RemetenteEmail(), m_preview.NomeArquivo,
              m_preview.Documento() ? m_preview.Documento()->DsAssuntoEmailDoc : QString());
}

void TEmailPreview::EnviarPara(int Destinatario)
{
    // Asked before the export, so a request made during a sending does not write the PDF again.
    if (Enviando())
        return;
    BotaoEnviarEmail->setEnabled(false);
    if (!ExportaParaDocumentos()) {
        BotaoEnviarEmail->setEnabled(true);
        return;
    }
    // From here on the button is unlocked by Termina, which EnviaEmail reaches on success and on
    // failure alike.
    EnviaEmail(Destinatario);
}

void TEmailPreview::EnviaEmail(int Destinatario)
{
    if (Enviando())
        return;
    BotaoEnviarEmail->setEnabled(false);
    LogEnvio.clear();
    LogEnvio << QStringLiteral("Aguarde...preparando envio.");
    const TDocumentoParametros *doc = m_preview.Documento();
    // The order is taken now: the document fields are cleared when the
    // preview closes, and the sending may end after that.
    const int cdPedido = doc ? doc->CdPedidoDoc : 0;
    // A missing account, a bad address or an unreadable attachment throws EErro before the
    // transfer starts, and the single handler below logs it and unlocks the button.
    try {
        const TEnvioConfigurado cfg = EnvioConfigurado();
        const QString remetente = RemetenteEmail();
        TMensagemEmail m;
        m.De = cfg.De;
        m.ResponderPara = cfg.ResponderPara;
        m.Para = ListaEnderecos(Recipiente(Destinatario));
        if (!remetente.isEmpty())
            m.Copia = {remetente};
        m.Assunto = doc ? doc->DsAssuntoEmailDoc : QString();
        m.Linhas = doc ? doc->ListaEmailDoc : QStringList();
        if (!m_preview.NomeArquivo.isEmpty())
            m.Anexos = {m_preview.NomeArquivo};
        m.Logotipo = cfg.Logotipo;
        m.ConfirmacaoLeitura = cfg.ConfirmacaoLeitura;
        m.Mailer = cfg.Mailer;
        // The user's own copy alone would satisfy MontaMensagem, which accepts any one recipient,
        // so an empty To has to be caught here.
        if (m.Para.isEmpty())
            throw EErro(QStringLiteral("Destinatário sem e-mail cadastrado."));
        LogEnvio << QStringLiteral("From: ") + m.De << QStringLiteral("Reply-To: ") + m.ResponderPara
                 << QStringLiteral("User: ") + cfg.Conta.Usuario << QStringLiteral("To: ") + m.Para.join(QStringLiteral("; "))
                 << QStringLiteral("Cc: ") + m.Copia.join(QStringLiteral("; ")) << QStringLiteral("Subject: ") + m.Assunto;
        // Built before the transfer object exists, so a failure here leaves no such object behind.
        const QByteArray bytes = MontaMensagem(m);
        // The sending belongs to the application: closing the preview does
        // not abandon a message the server may already be taking.
        auto *envio = new TEnvioEmail(QCoreApplication::instance());
        m_envio = envio;
        const QString log = ArquivoLog;
        // Both handlers append to this one list, which lives as long as either of them, even when
        // the preview and its LogEnvio are gone.
        auto linhas = std::make_shared<QStringList>(LogEnvio);
        QPointer<TEmailPreview> eu(this);
        // The context is the transfer and not this object: otherwise Qt would cut the connections
        // with the preview, and the log and the order's confirmation would be lost.
        connect(envio, &TEnvioEmail::Resposta, envio, [linhas, eu](const QString &l) {
            *linhas << QStringLiteral("Status: ") + l;
            if (eu)
                eu->LogEnvio = *linhas;
        });
        connect(envio, &TEnvioEmail::Terminado, envio, [envio, linhas, eu, log, cdPedido](bool ok, const QString &erro) {
            *linhas << (ok ? QStringLiteral("E-mail Enviado com Sucesso !") : QStringLiteral("Falha ao enviar e-mail."));
            if (!ok)
                *linhas << erro;
            // Written from the shared lines, so the log is saved with or without the preview.
            GravaLogEmail(log, *linhas);
            // The order is updated only once the sending succeeded; 0 means the print had no
            // order. The parameters are tested again because this runs later than the checks
            // above.
            if (ok && cdPedido > 0 && DMParametros)
                DMParametros->AtualizaConfirmacaoPedido(cdPedido);
            // This runs inside a signal of the same object, so deletion has to wait for the event
            // loop.
            envio->deleteLater();
            if (eu) {
                eu->LogEnvio = *linhas;
                eu->Termina(ok, erro);
            } else if (ok) {
                MostraMensagem(QStringLiteral("E-mail Enviado com Sucesso !"));
            } else {
                MostraMensagem(QStringLiteral("Falha ao enviar e-mail. Verifique !\n") + erro, TTipoMensagem::Erro);
            }
        });
        // Started after both connections are made, so no reply can come before its handler. The
        // envelope takes its recipients from Destinatarios, not from the headers.
        envio->Inicia(cfg.Conta, m.De, Destinatarios(m), bytes);
    } catch (const EErro &e) {
        LogEnvio << QStringLiteral("Falha ao enviar e-mail.") << e.Mensagem();
        GravaLogEmail(ArquivoLog, LogEnvio);
        Termina(false, e.Mensagem());
    }
}

void TEmailPreview::Termina(bool ok, const QString &erro)
{
    // Only the pointer is dropped here; a finished transfer deletes itself through its own
    // deleteLater.
    m_envio = nullptr;
    BotaoEnviarEmail->setEnabled(true);
    if (ok)
        MostraMensagem(QStringLiteral("E-mail Enviado com Sucesso !"));
    else
        MostraMensagem(QStringLiteral("Falha ao enviar e-mail. Verifique !\n") + erro, TTipoMensagem::Erro);
    // Sent last, when the button is free again and the result has been reported.
    emit EnvioTerminado(ok, erro);
}
