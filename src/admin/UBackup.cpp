/*
 * Makes a database backup with pg_dump and uploads a finished file by FTP. GeraBackup picks the
 * program, hands it connection data through the environment and a temporary password file, waits
 * for it, and turns its error output into a message. EnviaFtp builds an encoded URL, sets up one
 * libcurl handle and runs the transfer, while the callbacks share a TEstadoFtp with the file, the
 * last server reply and the caller's wait function. Both steps write under a ".parcial" name first
 * and rename at the end, so the final name stands for a complete file.
 */
#include "UBackup.h"

#include "data/Erros.h"
#include "mail/USmtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <curl/curl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

QString ChaveArquivoBackup(const QString &sigla)
{
    // Lowering comes before the filter, which would otherwise drop capitals: "Loja Sul 2" gives
    // "lojasul2". Accented letters are dropped, not replaced, so "São" gives "so".
    QString chave = sigla.toLower();
    chave.remove(QRegularExpression(u"[^a-z0-9_-]"_s));
    return chave;
}

QString ArquivoBackup(const QString &pasta, const QString &sigla, const QString &extensao)
{
    const QString nome = u"BkpKorvane"_s + ChaveArquivoBackup(sigla) + extensao;
    return QDir(pasta).filePath(nome);
}

QString ProgramaPgDump(int versaoServidor)
{
    const QString configurado = QSettings().value(u"ProgramaPgDump"_s).toString().trimmed();
    if (!configurado.isEmpty())
        return configurado;
    // A pg_dump older than the server refuses it; Debian keeps each
    // version's own under /usr/lib/postgresql.
    const QString daVersao = u"/usr/lib/postgresql/%1/bin/pg_dump"_s.arg(versaoServidor);
    // The number goes into the path as it is, so 15 looks for /usr/lib/postgresql/15/bin/pg_dump;
    // zero or less skips this step.
    if (versaoServidor > 0 && QFileInfo(daVersao).isExecutable())
        return daVersao;
    // Gives an empty string when nothing is found, which GeraBackup reports as a missing program.
    return QStandardPaths::findExecutable(u"pg_dump"_s);
}

namespace {

// One line of a password file: every field a wildcard but the password,
// whose ":" and "\" are escaped as libpq reads them.
QByteArray LinhaSenha(const QString &senha)
{
    QString s = senha;
    // Backslashes are doubled first; done second, the step would also double those just put before
    // the colons. The password a:b\c becomes a\:b\\c.
    s.replace(u"\\"_s, u"\\\\"_s).replace(u":"_s, u"\\:"_s);
    return "*:*:*:*:" + s.toUtf8() + "\n";
}

} // namespace

// The reason of a failed dump in words, from pg_dump's own message.
static QString MotivoFalhaBackup(const QString &saida)
{
    // The first match wins, so the order matters: libpq may start a refused login or an unknown
    // database with "connection to server", and that general test must come after the specific
    // ones.
    const QString t = saida.toLower();
    QString motivo;
    if (t.contains(u"permission denied"_s) || t.contains(u"must be owner"_s))
        motivo = u"este usuário não tem permissão para ler todo o banco de dados; o backup é feito por um "
                 "administrador do sistema."_s;
    else if (t.contains(u"password authentication failed"_s) || t.contains(u"no password supplied"_s))
        motivo = u"o servidor recusou a senha deste usuário."_s;
    else if (t.contains(u"does not exist"_s) && t.contains(u"database"_s))
        motivo = u"o banco de dados não existe no servidor."_s;
    else if (t.contains(u"server version"_s) && t.contains(u"mismatch"_s))
        motivo = u"o pg_dump desta estação é mais antigo que o servidor."_s;
    else if (t.contains(u"connection to server"_s) || t.contains(u"could not connect"_s))
        motivo = u"não foi possível conectar ao servidor de banco de dados."_s;
    else if (t.contains(u"no space left"_s))
        motivo = u"não há espaço no disco da pasta de backup."_s;
    else
        motivo = u"o pg_dump não conseguiu copiar o banco de dados."_s;
    return u"O backup não foi gerado: "_s + motivo;
}

void GeraBackup(const TParametrosConexao &p, int versaoServidor, const QString &arquivo,
                const std::function<void()> &espera)
{
    const QString programa = ProgramaPgDump(versaoServidor);
    if (programa.isEmpty())
        throw EErro(u"O programa pg_dump não foi encontrado nesta estação."_s);

    // The password never goes on a command line nor into the environment,
    // where other users of the machine could read it.
    QTemporaryFile senhas(QDir(QDir::tempPath()).filePath(u"korvane-pgpass-XXXXXX"_s));
    // libpq ignores a password file that group or others can access. The object lives to the end
    // of the function, so the file is there while pg_dump runs and is removed on every way out.
    if (!senhas.open() || !senhas.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EErro(u"Não foi possível criar o arquivo temporário de senha."_s);
    // The flush matters because another process reads the file by name; bytes still in Qt's buffer
    // would be invisible to it.
    if (senhas.write(LinhaSenha(p.Senha)) < 0 || !senhas.flush())
        throw EErro(u"Não foi possível criar o arquivo temporário de senha."_s);

    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // These would come in from the user's session: PGPASSWORD wins over the password file, and a
    // service entry wins over the host, port and user set below.
    for (const char *v : {"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGOPTIONS"})
        amb.remove(QLatin1String(v));
    if (!p.Servidor.isEmpty())
        amb.insert(u"PGHOST"_s, p.Servidor);
    // An empty server or user, or a port of zero, is left unset here, so an inherited variable or
    // libpq's default applies.
    if (p.Porta > 0)
        amb.insert(u"PGPORT"_s, QString::number(p.Porta));
    if (!p.Usuario.isEmpty())
        amb.insert(u"PGUSER"_s, p.Usuario);
    // In the environment the database name is only a name, never read as a
    // connection string.
    amb.insert(u"PGDATABASE"_s, p.Banco);
    amb.insert(u"PGPASSFILE"_s, senhas.fileName());
    amb.insert(u"PGAPPNAME"_s, u"Korvane backup"_s);
    // Its messages in one language, so the reason can be told in words.
    amb.remove(u"LC_ALL"_s);
    // LC_ALL would override LC_MESSAGES, so it has to go for the "C" below to count;
    // MotivoFalhaBackup searches for English phrases.
    amb.remove(u"LANGUAGE"_s);
    amb.insert(u"LC_MESSAGES"_s, u"C"_s);

    // The previous backup stays until this one is complete.
    const QString parcial = arquivo + u".parcial"_s;
    QFile::remove(parcial);
    // A dump holds every row of the firm: only its owner reads it. pg_dump
    // writes into the file made here, and makes nothing wider itself.
    {
        QFile f(parcial);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw EErro(u"Não foi possível gravar o arquivo "_s + parcial);
    }
    QProcess pg;
    pg.setChildProcessModifier([] { ::umask(077); });
    pg.setProcessEnvironment(amb);
    pg.setProgram(programa);
    // With --no-password a missing password ends the program with an error; without it, pg_dump
    // could wait at a prompt nobody sees.
    pg.setArguments({u"--format=custom"_s, u"--no-password"_s, u"--file"_s, parcial});
    pg.start();
    if (!pg.waitForStarted(10000))
        throw EErro(u"Não foi possível iniciar o pg_dump: "_s + pg.errorString());
    // waitForFinished is false also for a process that already ended.
    while (pg.state() != QProcess::NotRunning)
        if (!pg.waitForFinished(espera ? 100 : -1) && espera)
            espera();
    const QString saida = QString::fromLocal8Bit(pg.readAllStandardError()).trimmed();
    // Both tests are needed: a crash shows in exitStatus, while an error pg_dump reports itself is
    // a normal exit with a non-zero code.
    if (pg.exitStatus() != QProcess::NormalExit || pg.exitCode() != 0) {
        QFile::remove(parcial);
        throw EErro(MotivoFalhaBackup(saida) +
                    (saida.isEmpty() ? u"\nDetalhe: o pg_dump terminou com o código %1."_s.arg(pg.exitCode())
                                     : u"\nDetalhe: "_s + saida));
    }
    // QFile::rename does not overwrite an existing file, so the old backup is removed first, and
    // only now that the new dump has succeeded.
    QFile::remove(arquivo);
    if (!QFile::rename(parcial, arquivo)) {
        QFile::remove(parcial);
        throw EErro(u"Não foi possível gravar o arquivo "_s + arquivo);
    }
}

namespace {

// Handed by pointer to the libcurl callbacks below, so it must outlive curl_easy_perform; it does
// not own the file.
struct TEstadoFtp {
    QFile *arquivo = nullptr;
    QString ultimaResposta;
    std::function<void()> espera;
};

size_t LeArquivo(char *destino, size_t tamanho, size_t n, void *dados)
{
    // A return of 0 at the end of the file tells libcurl the upload data is complete, so a read
    // error (-1) needs the abort code to be told apart from it.
    auto *e = static_cast<TEstadoFtp *>(dados);
    const qint64 lidos = e->arquivo->read(destino, qint64(tamanho * n));
    return lidos < 0 ? CURL_READFUNC_ABORT : size_t(lidos);
}

// Keeps the server's last reply for the message; what the client sends
// (the password among it) is never looked at.
int Depura(CURL *, curl_infotype tipo, char *dados, size_t n, void *estado)
{
    if (tipo == CURLINFO_HEADER_IN) {
        const QString linha = QString::fromUtf8(dados, qsizetype(n)).trimmed();
        if (!linha.isEmpty())
            static_cast<TEstadoFtp *>(estado)->ultimaResposta = linha;
    }
    return 0;
}

// Called by libcurl again and again during the transfer, which lets the caller's window stay
// alive; a non-zero return would abort the upload.
int Progresso(void *dados, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *e = static_cast<TEstadoFtp *>(dados);
    if (e->espera)
        e->espera();
    return 0;
}

// Frees the handle and the command list on every exit, exceptions included. libcurl keeps only a
// pointer to the list, so it must stay until the transfer is over.
struct TCurl {
    CURL *c = curl_easy_init();
    curl_slist *depois = nullptr;
    ~TCurl()
    {
        curl_slist_free_all(depois);
        if (c)
            curl_easy_cleanup(c);
    }
};

// Decides EErroFtp::Conexao. Codes not listed, a timeout among them, count as failures of the
// transfer itself.
bool ErroDeConexao(CURLcode r)
{
    switch (r) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return true;
    default:
        return false;
    }
}

} // namespace

void EnviaFtp(const TDestinoFtp &destino, const QString &arquivo, const std::function<void(const QString &)> &log,
              const std::function<void()> &espera)
{
    auto anota = [&log](const QString &l) {
        if (log)
            log(l);
    };
    QFile local(arquivo);
    if (!local.open(QIODevice::ReadOnly))
        throw EErroFtp{false, u"Não foi possível ler o arquivo "_s + arquivo};
    const QString servidor = destino.Servidor.trimmed();
    // These characters would end or split the host part of the URL; ":" is let through so that
    // "servidor:2121" can name a port.
    if (servidor.isEmpty() || servidor.contains(QRegularExpression(u"[/@\\s?#]"_s)))
        throw EErroFtp{true, u"Servidor FTP inválido: "_s + servidor};

    // Each folder name is encoded, so no typed text changes the request.
    QByteArray caminho;
    const QString pasta = destino.Pasta.trimmed();
    // In an FTP URL a path is relative to the login folder, and a leading "%2F" makes it start at
    // the root: "/a b/c" becomes "%2Fa%20b/c/", while "a b/c" becomes "a%20b/c/".
    if (pasta.startsWith(u'/'))
        caminho += "%2F";
    for (const QString &parte : pasta.split(u'/', Qt::SkipEmptyParts))
        caminho += QUrl::toPercentEncoding(parte) + "/";
    const QString nome = QFileInfo(arquivo).fileName();
    const QString temporario = nome + u".parcial"_s;
    const QByteArray url = "ftp://" + servidor.toUtf8() + "/" + caminho + QUrl::toPercentEncoding(temporario);

    IniciaCurl();
    TCurl h;
    if (!h.c)
        throw EErroFtp{true, u"Não foi possível iniciar o cliente FTP."_s};
    TEstadoFtp estado;
    estado.arquivo = &local;
    estado.espera = espera;
    char erro[CURL_ERROR_SIZE] = {0};
    const QByteArray usuario = destino.Usuario.toUtf8();
    const QByteArray senha = destino.Senha.toUtf8();
    // Sent as raw FTP commands after the transfer, in the folder the upload changed to, so they
    // carry bare names without the URL encoding.
    h.depois = curl_slist_append(h.depois, ("RNFR " + temporario).toUtf8().constData());
    h.depois = curl_slist_append(h.depois, ("RNTO " + nome).toUtf8().constData());

    CURL *c = h.c;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    // With CURLUSESSL_ALL a server that refuses TLS fails the upload; CURLUSESSL_TRY goes on in
    // plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(destino.PermiteSemTls ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (destino.AceitaAutoAssinado)
        AceitaAutoAssinado(c);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);  // passive
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);  // binary
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, LeArquivo);
    curl_easy_setopt(c, CURLOPT_READDATA, &estado);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(local.size()));
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, h.depois);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(destino.TempoLimiteSeg));
    // Under 1 byte per second for TempoLimiteSeg seconds aborts the transfer. There is no limit on
    // the total time, so a large but moving upload can finish.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(destino.TempoLimiteSeg));
    // libcurl calls the debug function only in verbose mode; without this line ultimaResposta
    // would stay empty.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Depura);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &estado);
    // Progress calls are off by default, and Progresso would not run without this.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &estado);

    anota(u"Enviando novo arquivo..."_s);
    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK) {
        // libcurl may leave the buffer empty, so the generic text for the code stands in. The
        // server's last reply is added only if the text does not already hold it.
        QString texto = QString::fromUtf8(erro).trimmed();
        if (texto.isEmpty())
            texto = QString::fromUtf8(curl_easy_strerror(r));
        if (!estado.ultimaResposta.isEmpty() && !texto.contains(estado.ultimaResposta))
            texto += u"\n"_s + estado.ultimaResposta;
        throw EErroFtp{ErroDeConexao(r), texto};
    }
}
