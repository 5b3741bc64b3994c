#include "support/BancoTeste.h"

#include "data/Erros.h"
#include "data/Sql.h"
#include "schema/Instalacao.h"
#include "schema/Upgrade.h"
#include "session/ULoginSQL.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {
QString Variavel(const char *nome)
{
    return QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(nome));
}
} // namespace

bool TBancoTeste::Disponivel() { return !Variavel("KORVANE_PGPORT").isEmpty(); }

TParametrosConexao TBancoTeste::ParametrosServidor()
{
    if (!Disponivel())
        throw EErro(QStringLiteral("KORVANE_PGHOST/KORVANE_PGPORT não definidos: rode os testes por scripts/test."));
    TParametrosConexao p;
    p.Servidor = Variavel("KORVANE_PGHOST");
    p.Porta = Variavel("KORVANE_PGPORT").toInt();
    p.Usuario = Variavel("KORVANE_PGUSER");
    p.Senha = Variavel("KORVANE_PGPASSWORD");
    p.Banco = QStringLiteral("postgres");
    return p;
}

TParametrosConexao TBancoTeste::ParametrosDe(const QString &banco)
{
    TParametrosConexao p = ParametrosServidor();
    p.Banco = banco;
    return p;
}

TParametrosConexao TBancoTeste::Parametros() const { return ParametrosDe(m_banco); }

bool TBancoTeste::EhTrabalhador() { return qEnvironmentVariableIsSet("KORVANE_TRABALHADOR"); }

std::unique_ptr<QProcess> TBancoTeste::IniciaTrabalhador(const QStringList &argumentos)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_TRABALHADOR"), QStringLiteral("1"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), argumentos);
    return p;
}

TBancoTeste::TBancoTeste(const QString &nome)
    : m_banco(QStringLiteral("kt_%1_%2").arg(nome.toLower()).arg(QCoreApplication::applicationPid()))
{
    ExigeIdentificador(m_banco);
    {
        TConexao admin(QStringLiteral("admin_teste"));
        admin.DefineGancho([] { return ParametrosServidor(); });
        Executa(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_banco), {}, &admin);
        // The cluster's group roles, as an installation has them; test programs
        // run side by side, so one at a time.
        Executa(QStringLiteral("SELECT pg_advisory_lock(20160905, 1)"), {}, &admin);
        try {
            CriaGrupos(&admin);
        } catch (...) {
            Executa(QStringLiteral("SELECT pg_advisory_unlock(20160905, 1)"), {}, &admin);
            throw;
        }
        Executa(QStringLiteral("SELECT pg_advisory_unlock(20160905, 1)"), {}, &admin);
        CriaGruposDoBanco(m_banco, &admin);
        Executa(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(m_banco, GrupoAdministradores(m_banco)), {}, &admin);
    }
    m_conexao = std::make_unique<TConexao>(QStringLiteral("banco_teste"));
    const TParametrosConexao p = Parametros();
    m_conexao->DefineGancho([p] { return p; });
    m_conexao->Banco();
}

TBancoTeste::~TBancoTeste()
{
    m_conexao.reset();
    try {
        TConexao admin(QStringLiteral("admin_teste"));
        admin.DefineGancho([] { return ParametrosServidor(); });
        Executa(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_banco), {}, &admin);
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(GrupoLivres(m_banco)), {}, &admin);
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(GrupoInstalacao(m_banco)), {}, &admin);
        Executa(QStringLiteral("DROP ROLE IF EXISTS %1").arg(GrupoAdministradores(m_banco)), {}, &admin);
    } catch (const std::exception &e) {
        qWarning("Não foi possível remover o banco de teste: %s", e.what());
    }
}

void TBancoTeste::AplicaUpgrade()
{
    TUpgrade upgrade(TCatalogoUpgrade::Padrao(), m_conexao.get());
    upgrade.LeContextoDoBanco();
    const TResultadoUpgrade r = upgrade.Executa();
    if (!r.Ok())
        throw EErro(QStringLiteral("Upgrade do banco de teste falhou: %1").arg(r.Resumo()));
}
