// Administration from the command line, for administrators, scripts/run and
// the tests. The database comes from libpq's environment (PGHOST, PGPORT,
// PGDATABASE, PGUSER, PGPASSWORD).
//
//   korvane-admin upgrade      run the schema upgrade and print its report

#include "schema/Upgrade.h"
#include "data/Conexao.h"
#include "data/Erros.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
int Upgrade()
{
    TConexao conexao;
    conexao.DefineGancho([] { return TParametrosConexao{}; });
    TUpgrade upgrade;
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
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    const QStringList args = app.arguments().mid(1);
    try {
        if (args == QStringList{QStringLiteral("upgrade")})
            return Upgrade();
    } catch (const EErro &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "uso: korvane-admin upgrade\n");
    return 2;
}
