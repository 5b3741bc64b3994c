#include "data/Scram.h"

#include "data/Conexao.h"
#include "data/Erros.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <openssl/crypto.h>

#include <memory>

namespace {
struct LiberaPq {
    void operator()(char *p) const { PQfreemem(p); }
};
} // namespace

QString VerificadorScram(const QString &senha, TConexao *conexao)
{
    PGconn *pq = (conexao ? *conexao : ConexaoAtual()).Pq();
    if (!pq)
        throw EErro(QStringLiteral("Não foi possível gerar o verificador da senha: conexão sem libpq."));
    QByteArray bytes = senha.toUtf8();
    // The algorithm is named, so libpq asks the server nothing.
    std::unique_ptr<char, LiberaPq> verificador(PQencryptPasswordConn(pq, bytes.constData(), "", "scram-sha-256"));
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    if (!verificador)
        throw EErro(QStringLiteral("Não foi possível gerar o verificador da senha: %1")
                        .arg(QString::fromUtf8(PQerrorMessage(pq)).trimmed()));
    return QString::fromLatin1(verificador.get());
}
