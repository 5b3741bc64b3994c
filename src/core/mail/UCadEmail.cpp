/*
 * Composes an e-mail, sends it and keeps a log of the attempt. Executa fills the boxes and opens
 * the window; btnEnviaClick gathers the boxes and the configured settings into a message and hands
 * it to Envio, whose signals come back to LogServidor for server replies and to Terminou for the
 * outcome. While Envio is busy, done and closeEvent refuse to close the window. The log builds up
 * in m_linhasArquivo and is written out by the destructor.
 */
#include "mail/UCadEmail.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "mail/UContaEmail.h"
#include "mail/UMensagemEmail.h"
#include "mail/USelContatos.h"
#include "mail/USelContatosArquivo.h"
#include "mail/USmtp.h"
#include "params/UDamParametros.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *CampoMinusculo(QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    // textEdited fires for the user's input but not for setText, so the correction does not
    // trigger itself, and text set by the program, as in Executa, keeps its case.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString m = t.toLower();
        if (m != t) {
            // setText sends the cursor to the end, so its place is saved. Typing X after the a of
            // "abc" leaves the cursor at 2; without this it would jump to 4 and the next letter
            // would land after the c.
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
    return e;
}

QPushButton *Botao(const QString &texto, QWidget *dono)
{
    auto *b = new QPushButton(texto, dono);
    // With auto-default off a focused button leaves Enter to the dialog, where keyPressEvent moves
    // the focus on, so Enter cannot send the message by accident.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TCadEmail::TCadEmail(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("CadEmail"));
    setWindowTitle(QStringLiteral("Nova Mensagem"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setMaximumSize(793, 593);
    resize(760, 560);
    // Fixed once, so the path named in the last log line is the one the destructor writes to.
    m_arquivoLog = ArquivoLogEmail();

    Label1 = new QLabel(QStringLiteral("De"), this);
    LabelDe = new QLabel(this);
    LabelDe->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label2 = new QLabel(QStringLiteral("Para"), this);
    edtPara = CampoMinusculo(this);
    SpeedButton2 = Botao(QStringLiteral("Contatos"), this);
    SpeedButton3 = Botao(QStringLiteral("Arquivo"), this);
    Label4 = new QLabel(QStringLiteral("Cópia"), this);
    edtCopia = CampoMinusculo(this);
    SpeedButton4 = Botao(QStringLiteral("Contatos"), this);
    SpeedButton5 = Botao(QStringLiteral("Arquivo"), this);
    for (QPushButton *b : {SpeedButton3, SpeedButton5})
        b->setToolTip(QStringLiteral("Contatos de um arquivo vCard (.vcf)"));
    Label5 = new QLabel(QStringLiteral("Assunto"), this);
    edtSubject = new QLineEdit(this);
    Label3 = new QLabel(QStringLiteral("Mensagem"), this);
    mmoBody = new QPlainTextEdit(this);
    mmoBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo for the attachments, as the tab order below expects, instead of
    // inserting a tab character.
    mmoBody->setTabChangesFocus(true);
    GroupBox2 = new QGroupBox(QStringLiteral(" Anexos "), this);
    ListBox1 = new QListWidget(GroupBox2);
    ListBox1->setToolTip(QStringLiteral("Delete remove o anexo selecionado"));
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setReadOnly(true);
    // Left out of the Tab chain, yet a click still lets the user select and copy log text.
    MemoLog->setFocusPolicy(Qt::ClickFocus);
    btnEnvia = Botao(QStringLiteral("&Envia Mensagem"), this);
    btnCancela = Botao(QStringLiteral("&Cancela"), this);
    Envio = new TEnvioEmail(this);

    Label2->setBuddy(edtPara);
    Label4->setBuddy(edtCopia);
    Label5->setBuddy(edtSubject);
    Label3->setBuddy(mmoBody);

    auto *g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(LabelDe, 0, 1, 1, 3);
    g->addWidget(Label2, 1, 0);
    g->addWidget(edtPara, 1, 1);
    g->addWidget(SpeedButton2, 1, 2);
    g->addWidget(SpeedButton3, 1, 3);
    g->addWidget(Label4, 2, 0);
    g->addWidget(edtCopia, 2, 1);
    g->addWidget(SpeedButton4, 2, 2);
    g->addWidget(SpeedButton5, 2, 3);
    g->addWidget(Label5, 3, 0);
    g->addWidget(edtSubject, 3, 1, 1, 3);
    g->addWidget(Label3, 4, 0, Qt::AlignTop);
    g->addWidget(mmoBody, 4, 1, 1, 3);
    g->setRowStretch(4, 3);
    auto *la = new QVBoxLayout(GroupBox2);
    la->addWidget(ListBox1);
    ListBox1->setMaximumHeight(70);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnEnvia);
    botoes->addWidget(btnCancela);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g, 1);
    l->addWidget(GroupBox2);
    l->addWidget(MemoLog);
    MemoLog->setMaximumHeight(90);
    l->addLayout(botoes);

    setTabOrder(edtPara, SpeedButton2);
    setTabOrder(SpeedButton2, SpeedButton3);
    setTabOrder(SpeedButton3, edtCopia);
    setTabOrder(edtCopia, SpeedButton4);
    setTabOrder(SpeedButton4, SpeedButton5);
    setTabOrder(SpeedButton5, edtSubject);
    setTabOrder(edtSubject, mmoBody);
    setTabOrder(mmoBody, ListBox1);
    setTabOrder(ListBox1, btnEnvia);
    setTabOrder(btnEnvia, btnCancela);

    connect(btnEnvia, &QPushButton::clicked, this, &TCadEmail::btnEnviaClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { AbreContatos(0, false); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { AbreContatos(0, true); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { AbreContatos(1, false); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { AbreContatos(1, true); });
    connect(Envio, &TEnvioEmail::Resposta, this, &TCadEmail::LogServidor);
    connect(Envio, &TEnvioEmail::Terminado, this, &TCadEmail::Terminou);
}

TCadEmail::~TCadEmail()
{
    // Must come before GravaLogEmail to be part of the file. MemoLog can still be used here,
    // because Qt deletes child widgets only after this body has run.
    Log(QStringLiteral("Log de envio salvo em: ") + m_arquivoLog);
    // A log that cannot be written does not keep the window from closing.
    GravaLogEmail(m_arquivoLog, m_linhasArquivo);
}

bool TCadEmail::Enviando() const { return Envio->EmAndamento(); }

int TCadEmail::Executa(const QString &Para, const QString &Copia, const QString &Anexo, const QString &Assunto)
{
    // Kept for btnEnviaClick, which uses it as the reply address; the message's own sender is
    // taken from the configured settings.
    Remetente = RemetenteEmail();
    LabelDe->setText(Remetente);
    edtPara->setText(Para);
    edtCopia->setText(Copia);
    if (!Assunto.isEmpty())
        edtSubject->setText(Assunto);
    if (!Anexo.isEmpty())
        ListBox1->addItem(Anexo);
    // The lines are copied, not taken: Terminou empties the list only after a successful send, so
    // a cancelled or failed message finds them again next time.
    if (DMParametros)
        for (const QString &l : DMParametros->ListaEmailDoc)
            mmoBody->appendPlainText(l);
    edtPara->setFocus();
    return AbreModal(*this);
}

void TCadEmail::Log(const QString &linha)
{
    MemoLog->appendPlainText(linha);
    // Text of several lines, as an error may have, is split into separate entries: "a\nb" adds "a"
    // and "b".
    m_linhasArquivo << linha.split(QLatin1Char('\n'));
}

void TCadEmail::LogServidor(const QString &resposta)
{
    // An empty description means the reply has nothing to show in the memo. The file receives the
    // raw reply in both cases, after the description if there is one.
    const QString passo = m_passos.Descreve(resposta);
    if (!passo.isEmpty()) {
        MemoLog->appendPlainText(passo);
        m_linhasArquivo << passo;
    }
    m_linhasArquivo << QStringLiteral("Status: ") + resposta;
}

void TCadEmail::LiberaBotoes(bool livre)
{
    btnEnvia->setEnabled(livre);
    btnCancela->setEnabled(livre);
}

void TCadEmail::btnEnviaClick()
{
    // A second start during a transfer would also wipe the log of the one still running.
    if (Enviando())
        return;
    // Terminou enables the buttons again, whether it is reached through Envio's signal or from the
    // catch below.
    LiberaBotoes(false);
    MemoLog->clear();
    // Emptied for each attempt, so the file written at the end covers the last one only.
    m_linhasArquivo.clear();
    m_passos = TPassosSmtp();
    Log(QStringLiteral("Aguarde...preparando envio."));
    // An EErro raised while the message is put together ends in Terminou just like a failed
    // transfer, and so is logged and shown the same way.
    try {
        const TEnvioConfigurado cfg = EnvioConfigurado();
        TMensagemEmail m;
        m.De = cfg.De;
        m.ResponderPara = Remetente.isEmpty() ? cfg.ResponderPara : Remetente;
        m.Para = ListaEnderecos(edtPara->text());
        m.Copia = ListaEnderecos(edtCopia->text());
        // The sender keeps a copy.
        if (!m.ResponderPara.isEmpty())
            m.CopiaOculta = {m.ResponderPara};
        m.Assunto = edtSubject->text();
        // Blank lines are kept, and an empty memo yields one empty line rather than none.
        m.Linhas = mmoBody->toPlainText().split(QLatin1Char('\n'));
        for (int i = 0; i < ListBox1->count(); ++i)
            m.Anexos << ListBox1->item(i)->text();
        m.Logotipo = cfg.Logotipo;
        m.ConfirmacaoLeitura = cfg.ConfirmacaoLeitura;
        m.Mailer = cfg.Mailer;
        // Checked before anything is handed to Envio; an address in the copy box alone is not
        // enough.
        if (m.Para.isEmpty())
            throw EErro(QStringLiteral("Para não informado(a) !"));
        // The recipients travel apart from the message because SMTP delivers by that list and not
        // by the headers. The outcome comes through Terminado, not as a return value.
        Envio->Inicia(cfg.Conta, m.De, Destinatarios(m), MontaMensagem(m));
    } catch (const EErro &e) {
        Terminou(false, e.Mensagem());
    }
}

void TCadEmail::Terminou(bool ok, const QString &erro)
{
    if (ok) {
        Log(QStringLiteral("E-mail(s) Enviado(s)."));
        if (DMParametros)
            DMParametros->ListaEmailDoc.clear();
        LiberaBotoes(true);
        MostraMensagem(QStringLiteral("E-mail(s) Enviado(s) !"));
        // accept passes through done, which does nothing while Enviando is true, so Envio must
        // already count as finished when it emits Terminado; otherwise the window would stay open
        // after a successful send.
        accept();
        return;
    }
    Log(QStringLiteral("Falha ao enviar e-mail(s)."));
    Log(erro);
    // The window stays open with its boxes and attachments untouched, so the user can correct them
    // and send again.
    LiberaBotoes(true);
    MostraMensagem(QStringLiteral("Falha ao enviar e-mail(s). Verifique !"), TTipoMensagem::Erro);
    MostraMensagem(erro, TTipoMensagem::Erro);
}

// accept and reject both end here, so one test covers "&Cancela", Escape and the accept in
// Terminou.
void TCadEmail::done(int r)
{
    // The window closes when the transfer has ended, not before.
    if (Enviando())
        return;
    QDialog::done(r);
}

void TCadEmail::closeEvent(QCloseEvent *e)
{
    // Ignoring the event is what keeps the window on screen when it is closed from its title bar.
    if (Enviando())
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TCadEmail::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the message memo Enter makes a new line (the memo takes it
        // itself); elsewhere it moves on.
        focusNextChild();
        return;
    case Qt::Key_Escape:
        // Goes through done, so Escape has no effect during a transfer.
        reject();
        return;
    case Qt::Key_Delete:
        // A list can have a current item that is not selected, so both are tested before Delete
        // removes something.
        if (focusWidget() == ListBox1 && ListBox1->currentItem() && ListBox1->currentItem()->isSelected()) {
            // takeItem gives up ownership, so the entry must be deleted here. Only the list entry
            // goes; the attached file stays on disk.
            delete ListBox1->takeItem(ListBox1->currentRow());
            return;
        }
        break;
    }
    QDialog::keyPressEvent(e);
}

void TCadEmail::AbreContatos(int destino, bool arquivo)
{
    // The chooser is given the box itself, so no result is read back here. Any destino other than
    // 1 means edtPara.
    QLineEdit *alvo = destino == 1 ? edtCopia : edtPara;
    if (arquivo) {
        TSelContatosArquivo s(this);
        s.Executa(alvo);
    } else {
        TSelContatos s(this);
        s.Executa(alvo);
    }
}
