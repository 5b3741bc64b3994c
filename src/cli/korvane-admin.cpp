// Administration from the command line, for administrators, scripts/run and
// the tests. The database comes from libpq's environment (PGHOST, PGPORT,
// PGDATABASE, PGUSER, PGPASSWORD).
//
//   korvane-admin upgrade          run the schema upgrade and print its report
//   korvane-admin instala BANCO    new installation on the server (as a superuser,
//                                  connected to "postgres"): group roles, the
//                                  administrator "sa" with the password of
//                                  KORVANE_ADMIN_PASSWORD, the database and its
//                                  upgrade
//   korvane-admin lembra-login SERVIDOR BANCO USUARIO
//                                  what the login window shows at the next start

#include "schema/Instalacao.h"
#include "schema/Upgrade.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSettings>
#include <cstdio>

namespace {
int Upgrade(TConexao &conexao)
{
    // An installation made before the read-only group existed gets it here,
    // when the login may create roles.
    if (PodeCriarPapeis(&conexao)) {
        CriaGrupos(&conexao);
        CriaGruposDoBanco(ValorUnico(QStringLiteral("SELECT current_database()"), {}, &conexao).toString(), &conexao);
    }
    TUpgrade upgrade(TCatalogoUpgrade::Padrao(), &conexao);
    upgrade.LeContextoDoBanco();
    const TResultadoUpgrade r = upgrade.Executa();
    std::printf("%s\n", qPrintable(r.Resumo()));
    std::printf("comandos: %d (DDL: %d); falhas: %d; tempo: %lld ms\n", r.Executados, r.Ddl, int(r.Falhas.size()),
                r.Milissegundos);
    for (const TFalhaUpgrade &f : r.Falhas)
        std::fprintf(stderr, "[%s] %s\n    -> %s\n", qPrintable(f.Origem), qPrintable(f.Comando.simplified()),
                     qPrintable(f.Mensagem));
    return r.Ok() ? 0 : 1;
}

// Installation and upgrade say only what went wrong: the server's notices
// and warnings (a grant already there, nothing to revoke) are no news to
// whoever runs them, and its failures come in the run's own report.
void SoErros(TConexao &conexao)
{
    Executa(QStringLiteral("SET client_min_messages = error"), {}, &conexao);
}

int Instala(const QString &banco)
{
    const QString senha = qEnvironmentVariable("KORVANE_ADMIN_PASSWORD");
    {
        TConexao servidor(QStringLiteral("servidor"));
        servidor.DefineGancho([] {
            TParametrosConexao p;
            p.Banco = QStringLiteral("postgres");
            return p;
        });
        SoErros(servidor);
        CriaInstalacao(banco, senha, &servidor);
    }
    TConexao conexao;
    conexao.DefineGancho([banco] {
        TParametrosConexao p;
        p.Banco = banco.toLower();
        return p;
    });
    SoErros(conexao);
    return Upgrade(conexao);
}

// The login window then shows the server and database and asks only for
// the password.
int LembraLogin(const QString &servidor, const QString &banco, const QString &usuario)
{
    QSettings s;
    s.setValue(QStringLiteral("Banco"), QStringLiteral("POSTGRES"));
    s.setValue(QStringLiteral("Servidor"), servidor.left(100));
    s.setValue(QStringLiteral("Database"), banco.left(100));
    s.setValue(QStringLiteral("Usuario"), usuario.left(100));
    s.sync();
    return s.status() == QSettings::NoError ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    const QStringList args = app.arguments().mid(1);
    try {
        if (args == QStringList{QStringLiteral("upgrade")}) {
            TConexao conexao;
            conexao.DefineGancho([] { return TParametrosConexao{}; });
            SoErros(conexao);
            return Upgrade(conexao);
        }
        if (args.size() == 2 && args[0] == QLatin1String("instala"))
            return Instala(args[1]);
        if (args.size() == 4 && args[0] == QLatin1String("lembra-login"))
            return LembraLogin(args[1], args[2], args[3]);
    } catch (const EErro &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "uso: korvane-admin upgrade | instala BANCO | lembra-login SERVIDOR BANCO USUARIO\n");
    return 2;
}
