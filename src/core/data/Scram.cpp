#include "data/Scram.h"

#include "data/Conexao.h"
#include "data/Erros.h"

#include <QByteArray>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <openssl/crypto.h>

#include <memory>

namespace {
struct LiberaPq {
    void operator()(char *p) const { PQfreemem(p); }
};

PGconn *ConexaoPq(TConexao &conexao)
{
    const QVariant alca = conexao.Banco().driver()->handle();
    // The driver names the type by its typedef or by its struct.
    if (!alca.isValid() || (qstrcmp(alca.typeName(), "PGconn*") != 0 && qstrcmp(alca.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(alca.constData());
}
} // namespace

QString VerificadorScram(const QString &senha, TConexao *conexao)
{
    PGconn *pq = ConexaoPq(conexao ? *conexao : ConexaoAtual());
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
