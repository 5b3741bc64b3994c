/*
 * Runs a manual database backup as a chain of steps in one modal window: generate the file, zip
 * it, then mail it or upload it by FTP. The steps hand work on through three path members, of
 * which ArquivoEnvio holds what the mail and FTP steps send: the .bak at first, the .zip once
 * compaction succeeds. Success in one step enables the buttons of the next. Settings come from
 * DMParametros, partly in the constructor and partly on show, and go back to the Config row when
 * the window closes.
 */
#include "UCadBackup.h"

#include "UDamAuxiliar.h"

#include "UAbreJanela.h"
#include "UBackup.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "dialogs/USelDiretorio.h"
#include "mail/UCadEmail.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "session/UCriptografia.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names the table, column and row of the stored FTP password. AbreSenha and ProtegeSenha both take
// the place from here, so reading and writing cannot name different ones. Without DMParametros the
// row key falls back to 1, as in the UPDATE statements below.
TLocalSenha LocalSenhaFtp()
{
    return {u"Config"_s, u"DsSenhaFtp"_s, QString::number(DMParametros ? DMParametros->CdConfiguracao : 1)};
}

QLineEdit *Texto(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// Takes the major version as the part before the first dot, so "15.4" gives 15. No connection, or
// a part that is not a number, gives 0.
int VersaoServidor(TConexao *c)
{
    return c ? c->ParametroServidor("server_version").section(u'.', 0, 0).toInt() : 0;
}

} // namespace

TCadBackup::TCadBackup(QWidget *dono) : QDialog(dono)
{
    setObjectName(u"CadBackup"_s);
    setWindowTitle(u"Backup Manual do Banco de Dados"_s);
    QFont f = font();
    f.setFamily(u"Tahoma"_s);
    setFont(f);

    auto *principal = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    principal->addLayout(topo);
    edtDataBackup = Texto(this, "edtDataBackup");
    edtHoraBackup = Texto(this, "edtHoraBackup");
    for (QLineEdit *e : {edtDataBackup, edtHoraBackup}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtDataBackup->setMaximumWidth(100);
    edtHoraBackup->setMaximumWidth(60);
    edtSigla = Texto(this, "edtSigla");
    edtSigla->setMaxLength(20);
    // The customer key is kept in lower case as it is typed.
    connect(edtSigla, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText moves the cursor to the end, so the position is kept and put back; otherwise the
        // cursor would jump while typing in the middle. setText does not emit textEdited, so this
        // handler does not call itself.
        const int pos = edtSigla->cursorPosition();
        edtSigla->setText(t.toLower());
        edtSigla->setCursorPosition(pos);
    });
    auto *lblUltimo = new QLabel(u"Último Backup"_s, this);
    topo->addWidget(lblUltimo, 0, 0);
    auto *dataHora = new QHBoxLayout;
    dataHora->addWidget(edtDataBackup);
    dataHora->addWidget(edtHoraBackup);
    dataHora->addStretch();
    topo->addLayout(dataHora, 0, 1);
    auto *lblSigla = new QLabel(u"Sigla Empresa"_s, this);
    lblSigla->setBuddy(edtSigla);
    topo->addWidget(lblSigla, 1, 0);
    topo->addWidget(edtSigla, 1, 1);

    auto *meio = new QHBoxLayout;
    principal->addLayout(meio);
    auto *botoes = new QVBoxLayout;
    meio->addLayout(botoes);
    auto botao = [this, botoes](const char *nome, const QString &legenda) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnBackup = botao("btnBackup", u"1. Backup"_s);
    btnCompactar = botao("btnCompactar", u"2. Compactar"_s);
    btnEnviar = botao("btnEnviar", u"3. Enviar"_s);
    btnFtp = botao("btnFtp", u"4. FTP"_s);
    botoes->addStretch();
    btnFechar = botao("btnFechar", u"Fechar"_s);
    btnFechar->setIcon(GlifoBotao(u"Fechar"_s, this));
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(u"memLog"_s);
    memLog->setReadOnly(true);
    memLog->setFocusPolicy(Qt::NoFocus);
    memLog->setMinimumSize(320, 150);
    meio->addWidget(memLog, 1);

    auto *frequencia = new QGroupBox(u" Frequência "_s, this);
    auto *lf = new QHBoxLayout(frequencia);
    edtDias = new QSpinBox(frequencia);
    edtDias->setObjectName(u"edtDias"_s);
    edtDias->setRange(0, 3650);
    auto *lblDias = new QLabel(u"Solicitar backup a cada"_s, frequencia);
    lblDias->setBuddy(edtDias);
    lf->addWidget(lblDias);
    lf->addWidget(edtDias);
    lf->addWidget(new QLabel(u"dias"_s, frequencia));
    lf->addStretch();
    principal->addWidget(frequencia);

    auto *config = new QGroupBox(u" Configurações "_s, this);
    auto *lc = new QGridLayout(config);
    int linha = 0;
    auto campo = [&](const QString &rotulo, QLineEdit *e, QWidget *extra = nullptr) {
        auto *l = new QLabel(rotulo, config);
        l->setBuddy(e);
        lc->addWidget(l, linha, 0);
        lc->addWidget(e, linha, 1);
        if (extra)
            lc->addWidget(extra, linha, 2);
        ++linha;
    };
    edtEmail = Texto(config, "edtEmail");
    edtServidorFtp = Texto(config, "edtServidorFtp");
    edtUsuarioFtp = Texto(config, "edtUsuarioFtp");
    edtSenhaFtp = Texto(config, "edtSenhaFtp");
    edtSenhaFtp->setEchoMode(QLineEdit::Password);
    // Only typing emits textEdited; filling the box by setText in showEvent leaves the flag alone.
    // GravaConfiguracoes writes the password only when this flag is set.
    connect(edtSenhaFtp, &QLineEdit::textEdited, this, [this] { m_senhaAlterada = true; });
    edtPastaBackup = Texto(config, "edtPastaBackup");
    edtPastaFtp = Texto(config, "edtPastaFtp");
    btnPasta = new QToolButton(config);
    btnPasta->setObjectName(u"btnPasta"_s);
    btnPasta->setText(u"..."_s);
    btnPasta->setIcon(GlifoBotao(u"Book"_s, this));
    campo(u"E-mail (item 3)"_s, edtEmail);
    campo(u"FTP (item 4)"_s, edtServidorFtp, new QLabel(u"(servidor)"_s, config));
    campo(u"Usuário FTP"_s, edtUsuarioFtp);
    campo(u"Senha FTP"_s, edtSenhaFtp);
    campo(u"Pasta Backup"_s, edtPastaBackup, btnPasta);
    campo(u"Pasta FTP"_s, edtPastaFtp, new QLabel(u"(remota)"_s, config));
    principal->addWidget(config);

    connect(btnBackup, &QPushButton::clicked, this, &TCadBackup::btnBackupClick);
    connect(btnCompactar, &QPushButton::clicked, this, &TCadBackup::btnCompactarClick);
    connect(btnEnviar, &QPushButton::clicked, this, &TCadBackup::btnEnviarClick);
    connect(btnFtp, &QPushButton::clicked, this, &TCadBackup::btnFtpClick);
    connect(btnFechar, &QPushButton::clicked, this, &TCadBackup::btnFecharClick);
    connect(btnPasta, &QToolButton::clicked, this, &TCadBackup::btnPastaClick);

    MostraUltimoBackup();
    if (DMParametros) {
        if (!DMParametros->DsSigla.isEmpty())
            edtSigla->setText(DMParametros->DsSigla.toLower());
        if (!DMParametros->DsPastaBackup.isEmpty())
            edtPastaBackup->setText(DMParametros->DsPastaBackup);
    }
    btnCompactar->setEnabled(false);
    btnEnviar->setEnabled(false);
    btnFtp->setEnabled(false);
    setFixedSize(sizeHint());
}

int TCadBackup::Executa() { return AbreModal(*this); }

// A date counts only when it is valid and later than 1 January 2000. That day itself, like an
// earlier one, is shown as no backup, with both boxes empty; 2 January 2000 would appear as
// 02/01/2000.
void TCadBackup::MostraUltimoBackup()
{
    const QDateTime d = DMParametros ? DMParametros->DtUltimoBackup : QDateTime();
    const bool tem = d.isValid() && d.date() > QDate(2000, 1, 1);
    edtDataBackup->setText(tem ? d.toString(u"dd/MM/yyyy"_s) : QString());
    edtHoraBackup->setText(tem ? d.toString(u"hh:mm"_s) : QString());
}

void TCadBackup::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Loading again then would throw away what the user has typed since the window
    // opened.
    if (e->spontaneous())
        return;
    if (DMParametros) {
        const TDMParametros &p = *DMParametros;
        edtDias->setValue(p.QtDiasBackup);
        edtEmail->setText(p.DsEmailBackup);
        edtServidorFtp->setText(p.DsServidorFtp);
        edtPastaFtp->setText(p.DsPastaFtp);
        edtUsuarioFtp->setText(p.DsUsuarioFtp);
        // Stored protected; the server hands it only to logins that may
        // run the backup.
        QString senha;
        try {
            const QString guardada = ValorUnico(u"SELECT fnSenhaFtp()"_s).toString();
            if (!guardada.isEmpty())
                senha = AbreSenha(guardada, LocalSenhaFtp());
        } catch (const EErroBanco &) {
            // The server keeps it from this login: said in words, not in its text.
            Log(u"Senha FTP não disponível para este usuário."_s);
        } catch (const EErro &erro) {
            Log(u"Senha FTP não disponível: "_s + erro.Mensagem());
        }
        // A password that could not be read leaves the box empty, and the flag is cleared so that
        // closing the window does not write that empty text over the stored one.
        edtSenhaFtp->setText(senha);
        m_senhaAlterada = false;
    }
    if (edtSigla->text().trimmed().isEmpty())
        edtSigla->setFocus();
    else if (edtPastaBackup->text().isEmpty())
        edtPastaBackup->setFocus();
    else
        btnBackup->setFocus();
}

void TCadBackup::Log(const QString &linha) { memLog->appendPlainText(linha); }

void TCadBackup::btnPastaClick()
{
    TSelDiretorio sel(this);
    if (sel.Executa() == 1)
        edtPastaBackup->setText(QDir::toNativeSeparators(QDir::cleanPath(sel.Pasta)));
}

// Starts a new run. The three paths are cleared first, so that an early return leaves nothing for
// the later steps to send. The date is stored only after the file has been generated, and a
// failure empties ArquivoEnvio again.
void TCadBackup::btnBackupClick()
{
    ArquivoBackup.clear();
    ArquivoCompactado.clear();
    ArquivoEnvio.clear();
    QString pasta = edtPastaBackup->text();
    if (pasta.trimmed().isEmpty()) {
        // Said in words: a button that does nothing leaves the user guessing.
        edtPastaBackup->setFocus();
        MostraMensagem(u"Informe a pasta do backup em \"Pasta Backup\"."_s, TTipoMensagem::Aviso);
        return;
    }
    // Trailing separators of either kind are cut one at a time, so "/dados/bkp//" becomes
    // "/dados/bkp". The size test keeps a lone "/", the root folder, from becoming empty.
    while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\')))
        pasta.chop(1);
    edtPastaBackup->setText(pasta);

    // The :: prefix is needed because the member ArquivoBackup hides the function of the same
    // name.
    ArquivoBackup = ::ArquivoBackup(pasta, edtSigla->text(), u".bak"_s);
    ArquivoCompactado = ::ArquivoBackup(pasta, edtSigla->text(), u".zip"_s);
    ArquivoEnvio = ArquivoBackup;
    btnBackup->setEnabled(false);
    Log(u"Gerando arquivo... aguarde!"_s);
    QApplication::processEvents();

    TConexao *conexao = TConexao::Atual();
    try {
        if (!conexao || !conexao->GanchoConexao())
            throw EErro(u"Sem conexão com o banco de dados."_s);
        if (!QFileInfo(pasta).isDir())
            throw EErro(u"A pasta "_s + pasta + u" não existe."_s);
        // The callback keeps the window repainting while the backup runs. User input is held back
        // in it, so no click can start another step or close the window meanwhile.
        GeraBackup(conexao->GanchoConexao()(), VersaoServidor(conexao), ArquivoBackup,
                   [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        btnBackup->setEnabled(true);
        btnCompactar->setEnabled(true);
        // The date has its own try block: the file is already complete here, so a failed UPDATE
        // must not reach the outer handler, which would report the backup as not generated and
        // empty ArquivoEnvio.
        try {
            // The time comes from the server's clock in whole seconds, and RETURNING hands back
            // the very value stored, so DMParametros and the window show what the row holds.
            const QDateTime agora = ValorUnico(u"UPDATE Config SET DtUltimoBackup = LOCALTIMESTAMP(0) "
                                               "WHERE CdConfiguracao = :cd RETURNING DtUltimoBackup"_s,
                                               {{u"cd"_s, DMParametros ? DMParametros->CdConfiguracao : 1}})
                                        .toDateTime();
            if (DMParametros && agora.isValid())
                DMParametros->DtUltimoBackup = agora;
            MostraUltimoBackup();
        } catch (const EErro &erro) {
            MostraMensagem(u"O backup foi gerado, mas a data do último backup não foi gravada:\n"_s + erro.Mensagem(),
                           TTipoMensagem::Erro);
        }
    } catch (const EErro &erro) {
        QFile::remove(ArquivoBackup + u".parcial"_s);
        ArquivoEnvio.clear();
        Log(u"Backup não gerado."_s);
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    Log(u"Concluído."_s);
}

void TCadBackup::btnCompactarClick()
{
    btnCompactar->setEnabled(false);
    Log(u"Compactando arquivo... aguarde!"_s);
    QApplication::processEvents();
    QString destino = ArquivoCompactado;
    // The zip is written over a file only its owner reads, whose mode the
    // library keeps.
    const bool novo = !QFileInfo::exists(destino);
    {
        // Append creates the file when it is missing and does not truncate one that exists. In a
        // new file the permissions are thus set before any of the backup is in it.
        QFile f(destino);
        if (f.open(QIODevice::Append))
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (CompactaArquivo(ArquivoBackup, destino) && QFileInfo::exists(destino)) {
        ArquivoCompactado = destino;
        ArquivoEnvio = destino;
        MostraMensagem(u"Arquivo compactado com sucesso em "_s + destino);
    } else {
        // Only a file that this run created is deleted; a zip that was there before is not
        // removed.
        if (novo)
            QFile::remove(destino);
        Log(u"Arquivo não compactado."_s);
        MostraMensagem(u"Arquivo não pode ser compactado !"_s, TTipoMensagem::Erro);
        btnCompactar->setEnabled(true);
        return;
    }
    Log(u"Concluído."_s);
    btnCompactar->setEnabled(true);
    btnEnviar->setEnabled(true);
    btnFtp->setEnabled(true);
}

// Sends whatever ArquivoEnvio names now: the zip, or the plain .bak when a new backup has been
// made since the last zip. A failed backup leaves it empty, and then no mail window opens.
void TCadBackup::btnEnviarClick()
{
    if (ArquivoEnvio.isEmpty())
        return;
    TCadEmail email(this);
    email.Executa(edtEmail->text().trimmed(), QString(), ArquivoEnvio,
                  u"Backup "_s + QFileInfo(ArquivoEnvio).fileName());
}

void TCadBackup::btnFtpClick()
{
    memLog->clear();
    if (ArquivoEnvio.isEmpty())
        return;
    Log(u"Conectando ao FTP.. aguarde!"_s);
    // A disabled btnFechar is also what reject tests, so Esc and the title bar cannot close the
    // window while EnviaFtp lets events through.
    btnFtp->setEnabled(false);
    btnFechar->setEnabled(false);
    TDestinoFtp destino;
    destino.Servidor = edtServidorFtp->text().trimmed();
    destino.Usuario = edtUsuarioFtp->text();
    destino.Senha = edtSenhaFtp->text();
    destino.Pasta = edtPastaFtp->text();
    const QSettings s;
    // Both exceptions to strict TLS come from the application settings and are off when the key is
    // absent.
    destino.PermiteSemTls = s.value(QLatin1String(ChaveFtpSemTls), false).toBool();
    destino.AceitaAutoAssinado = s.value(QLatin1String(ChaveFtpAutoAssinado), false).toBool();
    try {
        EnviaFtp(destino, ArquivoEnvio, [this](const QString &l) { Log(l); },
                 [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        Log(u"Concluído."_s);
    } catch (const EErroFtp &erro) {
        if (erro.Conexao) {
            Log(u"Falha ao conectar ao FTP."_s);
            MostraMensagem(u"Falha ao conectar ao FTP. Verifique !\n"_s + erro.Mensagem, TTipoMensagem::Erro);
        } else {
            Log(u"Falha no envio: "_s + erro.Mensagem);
            MostraMensagem(u"O arquivo não foi enviado:\n"_s + erro.Mensagem, TTipoMensagem::Erro);
        }
    }
    btnFechar->setEnabled(true);
    btnFtp->setEnabled(true);
}

// The optional password assignment is added to the SET list together with its parameter, which is
// why the WHERE clause is appended last. Afterwards the configuration is read again so that
// DMParametros matches the row.
void TCadBackup::GravaConfiguracoes()
{
    const int cd = DMParametros ? DMParametros->CdConfiguracao : 1;
    TParametros p{{u"dias"_s, edtDias->value()},
                  {u"sigla"_s, edtSigla->text().trimmed().toLower()},
                  {u"email"_s, edtEmail->text().trimmed()},
                  {u"pasta"_s, edtPastaBackup->text()},
                  {u"servidor"_s, edtServidorFtp->text().trimmed()},
                  {u"usuario"_s, edtUsuarioFtp->text()},
                  {u"pastaftp"_s, edtPastaFtp->text()},
                  {u"cd"_s, cd}};
    QString sql = u"UPDATE Config SET QtDiasBackup = :dias, DsSigla = :sigla, DsEmailBackup = :email, "
                  "DsPastaBackup = :pasta, DsServidorFtp = :servidor, DsUsuarioFtp = :usuario, DsPastaFtp = :pastaftp"_s;
    // An untouched password box keeps the stored value (a login that may not
    // read it must not blank it).
    if (m_senhaAlterada) {
        sql += u", DsSenhaFtp = :senha"_s;
        p.Adiciona(u"senha"_s, ProtegeSenha(edtSenhaFtp->text(), LocalSenhaFtp()));
    }
    ::Executa(sql + u" WHERE CdConfiguracao = :cd"_s, p);
    if (DMParametros)
        DMParametros->CarregaConfiguracoes();
}

void TCadBackup::btnFecharClick()
{
    // A close request that arrives while this one is still at work, such as while the error
    // message is open, returns here instead of saving again. The flag is not reset afterwards.
    if (m_fechando)
        return;
    m_fechando = true;
    try {
        GravaConfiguracoes();
    } catch (const EErro &erro) {
        MostraMensagem(TextoRecusa(erro), TTipoMensagem::Erro);
    }
    accept();
}

void TCadBackup::reject()
{
    // Esc and the title bar's close act as "Fechar"; not while an upload runs.
    if (btnFechar->isEnabled())
        btnFecharClick();
}

// Enter presses the focused button or else moves to the next control, so from a text field it does
// not start a step. Other keys go to QDialog, where Esc leads to reject.
void TCadBackup::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto *b = qobject_cast<QPushButton *>(focusWidget())) {
            b->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
