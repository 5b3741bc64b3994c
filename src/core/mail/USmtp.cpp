/*
 * Sends a finished message by SMTP through libcurl, either blocking (EnviaSmtp) or on a worker
 * thread (TEnvioEmail). EnviaSmtp sets up one transfer whose callbacks share a TEstado: Le feeds
 * the message, Depura collects the server's replies and passes them on line by line, and Progresso
 * watches the cancel flag. TEnvioEmail emits those lines as Resposta and ends with one Terminado,
 * delivered in the thread the object belongs to. TPassosSmtp turns reply lines into progress texts
 * and needs them in order, since the same code means different things at different steps.
 */
#include "mail/USmtp.h"

#include <QMetaObject>
#include <curl/curl.h>
#include <mutex>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

// curl_global_init is not guaranteed to be thread-safe in every build of libcurl, so call_once
// makes sure that it runs a single time even if two threads arrive together.
void IniciaCurl()
{
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// What the libcurl callbacks of one sending share; each receives it as its user pointer.
struct TEstado {
    QByteArray mensagem;
    qsizetype posicao = 0;
    std::function<void(const QString &)> resposta;
    // Null means the sending cannot be cancelled.
    const std::atomic_bool *cancelado = nullptr;
    QByteArray pendente;        // reply bytes not yet ended by a line break
    QStringList ultimoErro;     // lines of the last 4xx/5xx reply
    bool emErro = false;
};

// Hands over the next piece of the message. With 10 bytes left and room for 64 it copies 10 and
// returns 10; the following call returns 0, which tells libcurl that the message is complete.
size_t Le(char *destino, size_t tamanho, size_t n, void *dados)
{
    auto *e = static_cast<TEstado *>(dados);
    const qsizetype cabe = qsizetype(tamanho * n);
    const qsizetype resta = e->mensagem.size() - e->posicao;
    const qsizetype q = qMin(cabe, resta);
    memcpy(destino, e->mensagem.constData() + e->posicao, size_t(q));
    e->posicao += q;
    return size_t(q);
}

void Linha(TEstado *e, const QString &linha)
{
    if (linha.isEmpty())
        return;
    // Multi-line replies repeat the code; a new code starts a new reply.
    const int codigo = linha.left(3).toInt();
    const bool continuacao = linha.size() > 3 && linha[3] == QLatin1Char('-');
    // For "550-first" and then "550 second", the first line clears the old error and leaves emErro
    // set, so the second is added to the same reply; having no hyphen, it closes it. A later
    // successful reply does not erase ultimoErro.
    if (codigo >= 400) {
        if (!e->emErro)
            e->ultimoErro.clear();
        e->ultimoErro << linha;
        e->emErro = continuacao;
    } else {
        e->emErro = false;
    }
    if (e->resposta)
        e->resposta(linha);
}

// Only what the server says is looked at: what the client sends may carry the
// credentials (AUTH) and is never handed out.
int Depura(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *usuario)
{
    if (tipo != CURLINFO_HEADER_IN)
        return 0;
    auto *e = static_cast<TEstado *>(usuario);
    // Data need not arrive in whole lines: from "250-A", a line break and "25", the first line is
    // passed on and "25" waits for the rest. Converting only whole lines also keeps a multi-byte
    // character from being cut in two.
    e->pendente.append(dados, qsizetype(tamanho));
    qsizetype fim;
    while ((fim = e->pendente.indexOf('\n')) >= 0) {
        QByteArray l = e->pendente.left(fim);
        e->pendente.remove(0, fim + 1);
        if (l.endsWith('\r'))
            l.chop(1);
        Linha(e, QString::fromUtf8(l));
    }
    return 0;
}

// libcurl calls this repeatedly during the transfer, even when no data moves. A non-zero result
// makes it stop with CURLE_ABORTED_BY_CALLBACK, so a cancel takes effect at the next call, not at
// once.
int Progresso(void *dados, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *e = static_cast<TEstado *>(dados);
    return e->cancelado && e->cancelado->load() ? 1 : 0;
}

// Lets a certificate through whose only fault is being self-signed; expiry,
// a wrong purpose and the host name are still checked.
int VerificaAutoAssinado(int ok, X509_STORE_CTX *ctx)
{
    if (!ok) {
        const int erro = X509_STORE_CTX_get_error(ctx);
        if (erro == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT || erro == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN) {
            // The stored error is also what libcurl reads as the verification result after the
            // handshake, so returning 1 without clearing it would still fail the connection.
            X509_STORE_CTX_set_error(ctx, X509_V_OK);
            return 1;
        }
    }
    return ok;
}

// Runs when libcurl has prepared the TLS context, before the handshake. The verify mode it chose
// is kept and only the callback changes. The cast holds only for a libcurl built on OpenSSL.
CURLcode ContextoTls(CURL *, void *contexto, void *)
{
    auto *ctx = static_cast<SSL_CTX *>(contexto);
    SSL_CTX_set_verify(ctx, SSL_CTX_get_verify_mode(ctx), VerificaAutoAssinado);
    return CURLE_OK;
}

// Frees the recipient list on every way out. libcurl does not copy the list, so it must stay alive
// during the transfer.
struct TListaCurl {
    curl_slist *l = nullptr;
    ~TListaCurl() { curl_slist_free_all(l); }
};

} // namespace

// Has to be called before the transfer starts, as the hook runs while TLS is being set up.
void AceitaAutoAssinado(void *curl)
{
    curl_easy_setopt(static_cast<CURL *>(curl), CURLOPT_SSL_CTX_FUNCTION, ContextoTls);
}

// A STARTTLS session with login runs 220 connected, 250 ready, 220 TLS started, 250 ready, 334
// authenticating, 235 authenticated, 250 sender accepted, 250 recipient accepted, 354 sending, 250
// message accepted. m_fase is what tells the 250s and the two 220s apart.
QString TPassosSmtp::Descreve(const QString &linha)
{
    bool numero = false;
    const int codigo = linha.left(3).toInt(&numero);
    // Returns an empty text for all but the last line of a multi-line reply, so each reply is
    // described, and moves the phase, only once.
    if (!numero || (linha.size() > 3 && linha[3] == QLatin1Char('-')))
        return QString();
    const QString nr = QString::number(codigo);
    if (codigo >= 500)
        return QStringLiteral("Servidor recusou o envio (código %1).").arg(nr);
    if (codigo >= 400)
        return QStringLiteral("Servidor recusou o envio por ora (código %1).").arg(nr);
    switch (codigo) {
    case 220:
        if (m_fase == TFase::Inicio) {
            m_fase = TFase::Saudado;
            return QStringLiteral("Conectado ao servidor de e-mail.");
        }
        m_fase = TFase::Saudado;  // after STARTTLS the client greets again
        return QStringLiteral("Conexão segura (TLS) iniciada.");
    case 221:
        return QStringLiteral("Conexão encerrada.");
    case 235:
        m_fase = TFase::Identificado;
        return QStringLiteral("Usuário autenticado.");
    case 334:
        return QStringLiteral("Autenticando usuário...");
    case 354:
        m_fase = TFase::Dados;
        return QStringLiteral("Enviando a mensagem...");
    case 250:
    case 251:
    case 252:
        switch (m_fase) {
        case TFase::Inicio:
        case TFase::Saudado:
            m_fase = TFase::Identificado;
            return QStringLiteral("Servidor pronto para receber.");
        case TFase::Identificado:
            m_fase = TFase::Remetente;
            return QStringLiteral("Remetente aceito.");
        case TFase::Remetente:
            // The phase stays here, so each further recipient gets the same text until 354
            // arrives.
            return QStringLiteral("Destinatário aceito.");
        case TFase::Dados:
            // Back to the state before a sender, ready for another message on the same connection.
            m_fase = TFase::Identificado;
            return QStringLiteral("Mensagem aceita pelo servidor.");
        }
        break;
    default:
        break;
    }
    return QStringLiteral("Resposta do servidor (código %1).").arg(nr);
}

TResultadoEnvio EnviaSmtp(const TContaSmtp &conta, const QString &remetente, const QStringList &destinatarios,
                          const QByteArray &mensagem, const std::function<void(const QString &)> &resposta,
                          const std::atomic_bool *cancelado)
{
    IniciaCurl();
    TResultadoEnvio r;
    // These checks fail before any connection is made.
    if (conta.Servidor.trimmed().isEmpty()) {
        r.Erro = QStringLiteral("Servidor SMTP não configurado.");
        return r;
    }
    if (destinatarios.isEmpty()) {
        r.Erro = QStringLiteral("Informe ao menos um destinatário.");
        return r;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        r.Erro = QStringLiteral("Não foi possível iniciar o cliente SMTP.");
        return r;
    }
    CURL *c = curl.get();
    TEstado estado;
    estado.mensagem = mensagem;
    estado.resposta = resposta;
    estado.cancelado = cancelado;

    // A port of 0 or below means 25. Port 465 speaks TLS from the first byte (smtps); on any other
    // port the connection starts plain and is upgraded by STARTTLS.
    const int porta = conta.Porta > 0 ? conta.Porta : 25;
    const bool tlsDireto = porta == 465;
    QString host = conta.Servidor.trimmed();
    // An IPv6 literal needs brackets in a URL, or its colons would be confused with the one before
    // the port. Any other colon is treated the same way, so the port must come in Porta and not in
    // the server name.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url =
        (QString::fromLatin1(tlsDireto ? "smtps://" : "smtp://") + host + QLatin1Char(':') + QString::number(porta))
            .toUtf8();
    const QByteArray de = ("<" + remetente + ">").toUtf8();
    const QByteArray usuario = conta.Usuario.toUtf8();
    QByteArray senha = conta.Senha.toUtf8();
    TListaCurl rcpt;
    for (const QString &d : destinatarios)
        rcpt.l = curl_slist_append(rcpt.l, ("<" + d + ">").toUtf8().constData());
    // Starts empty, so a first byte still zero later shows that libcurl wrote no message and its
    // general text for the result code is used.
    char erro[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which is needed because this may run on a
    // worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.l);
    // Without a user name no login is attempted.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    // CURLUSESSL_ALL ends the sending with CURLE_USE_SSL_FAILED when the server offers no TLS;
    // CURLUSESSL_TRY carries on in plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(conta.PermiteSemTls ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (conta.AceitaAutoAssinado)
        AceitaAutoAssinado(c);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, Le);
    curl_easy_setopt(c, CURLOPT_READDATA, &estado);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mensagem.size()));
    // Depura is called only in verbose mode, so the reply lines and the error detail depend on
    // this.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Depura);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &estado);
    // Progresso is called only with the progress meter switched on, so cancelling depends on this
    // 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &estado);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    // There is no limit on the total time: a large attachment on a slow line may go on as long as
    // it moves. The transfer ends as timed out when it stays below 1 byte per second for
    // TempoLimiteSeg seconds.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(conta.TempoLimiteSeg));

    const CURLcode res = curl_easy_perform(c);
    senha.fill('\0');
    // A last reply cut off before its line break would otherwise be lost, and with it perhaps the
    // reason for the failure.
    if (!estado.pendente.isEmpty())
        Linha(&estado, QString::fromUtf8(estado.pendente));
    long codigo = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
    // Both conditions are needed: the transfer finished and the last reply code was a 2xx. Without
    // any reply the code stays 0.
    if (res == CURLE_OK && codigo >= 200 && codigo < 300) {
        r.Ok = true;
        return r;
    }
    if (res == CURLE_ABORTED_BY_CALLBACK) {
        r.Erro = QStringLiteral("Envio cancelado.");
        return r;
    }
    // What went wrong in words; the server's own reply as the detail.
    const QString detalhe = !estado.ultimoErro.isEmpty() ? estado.ultimoErro.join(QLatin1Char('\n'))
                                                         : QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(res));
    QString motivo;
    switch (res) {
    case CURLE_USE_SSL_FAILED:
        motivo = QStringLiteral("O servidor de e-mail não oferece conexão segura (STARTTLS). Se ele é um servidor "
                                "da rede local, de confiança, ligue \"Permitir envio sem criptografia (TLS)\" em "
                                "Personalização do Sistema.");
        break;
    case CURLE_LOGIN_DENIED:
        motivo = QStringLiteral("O servidor de e-mail recusou o usuário ou a senha.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        motivo = QStringLiteral("O certificado do servidor de e-mail não foi aceito.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        motivo = QStringLiteral("Não foi possível estabelecer a conexão segura com o servidor de e-mail.");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        motivo = QStringLiteral("Não foi possível conectar ao servidor de e-mail %1 (porta %2).")
                     .arg(conta.Servidor.trimmed())
                     .arg(porta);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        motivo = QStringLiteral("O servidor de e-mail não respondeu a tempo.");
        break;
    default:
        // Other results are told apart by the last reply code: 535 is a refused login, 550 for
        // instance a refused message, and a code below 400 gives the general text.
        if (codigo == 535)
            motivo = QStringLiteral("O servidor de e-mail recusou o usuário ou a senha.");
        else if (codigo >= 400)
            motivo = QStringLiteral("O servidor de e-mail recusou a mensagem.");
        else
            motivo = QStringLiteral("Não foi possível enviar o e-mail.");
    }
    r.Erro = motivo + QStringLiteral("\nResposta do servidor: ") + detalhe;
    return r;
}

TEnvioEmail::TEnvioEmail(QObject *dono) : QObject(dono) {}

// Sets the flag before joining, so the worker stops at its next Progresso call instead of
// finishing the sending. The join is required because the worker uses this object; it can block
// for a moment.
TEnvioEmail::~TEnvioEmail()
{
    m_cancelado = true;
    Junta();
}

void TEnvioEmail::Junta()
{
    if (m_fio.joinable())
        m_fio.join();
}

// A call made while a sending is running is ignored and gives no signal. Call it from the object's
// own thread, where m_andamento is read and written.
void TEnvioEmail::Inicia(const TContaSmtp &conta, const QString &remetente, const QStringList &destinatarios,
                         const QByteArray &mensagem)
{
    if (m_andamento)
        return;
    // The previous thread may have finished but still be joinable, and assigning over a joinable
    // std::thread terminates the program. Only after the join can the cancel flag be reset without
    // a worker reading it.
    Junta();
    IniciaCurl();  // once, from the interface thread, before any worker
    m_cancelado = false;
    m_andamento = true;
    // Everything is captured by value, since the caller's arguments may be gone before the worker
    // reads them.
    m_fio = std::thread([this, conta, remetente, destinatarios, mensagem] {
        // The object outlives the thread (its destructor joins), so the
        // signals may be emitted from here; they are queued to its thread.
        const TResultadoEnvio r = EnviaSmtp(
            conta, remetente, destinatarios, mensagem, [this](const QString &l) { emit Resposta(l); },
            &m_cancelado);
        // Posted to the object's thread, and dropped if the object is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                // Cleared before the signal, so a slot connected to Terminado can start the next
                // sending right away.
                m_andamento = false;
                emit Terminado(r.Ok, r.Erro);
            },
            Qt::QueuedConnection);
    });
}
