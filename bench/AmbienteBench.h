#pragma once
// The private server that scripts/bench starts, from its KORVANE_PG* variables.

#include "data/Conexao.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "schema/Instalacao.h"
#include "session/ULoginSQL.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QProcessEnvironment>
#include <algorithm>
#include <optional>
#include <cstdio>

// The short form (KORVANE_BENCH_CURTO set, as `scripts/bench --curto` runs
// the benches): the same steps on about a hundredth of the rows, to show in
// CI's time that every bench runs; its timings say nothing of the targets.
inline bool BenchCurto()
{
    return !qEnvironmentVariableIsEmpty("KORVANE_BENCH_CURTO");
}

// `n` rows, or a hundredth of them (at least `minimo`) in the short form.
inline int VolumeBench(int n, int minimo = 1)
{
    return BenchCurto() && n > 0 ? std::max(minimo, n / 100) : n;
}

inline TParametrosConexao ParametrosBench(const QString &banco)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    TParametrosConexao p;
    p.Servidor = env.value(QStringLiteral("KORVANE_PGHOST"));
    p.Porta = env.value(QStringLiteral("KORVANE_PGPORT")).toInt();
    p.Usuario = env.value(QStringLiteral("KORVANE_PGUSER"));
    p.Senha = env.value(QStringLiteral("KORVANE_PGPASSWORD"));
    p.Banco = banco;
    return p;
}

// The same server as a workstation reaches it: over TCP with password
// authentication. A bench that compares logins connects them all this way, so
// the socket's shorter round trips do not count as a login's cost.
inline TParametrosConexao ParametrosEstacao(const QString &banco)
{
    TParametrosConexao p = ParametrosBench(banco);
    p.Servidor = QStringLiteral("127.0.0.1");
    return p;
}

// The machine's load averages (1, 5 and 15 minutes) as /proc shows them,
// so timings taken on a shared machine carry their conditions.
inline QString CargaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?\n");
    const QList<QByteArray> partes = f.readAll().split(' ');
    return QStringLiteral("%1 %2 %3\n").arg(QString::fromLatin1(partes.value(0)), QString::fromLatin1(partes.value(1)),
                                            QString::fromLatin1(partes.value(2)));
}

// With KORVANE_BENCH_SQL set, writes a measured statement to stderr with its
// parameters as literals, ready for EXPLAIN ANALYZE in psql.
inline void MostraSql(const char *nome, QString sql, const TParametros &p)
{
    if (qEnvironmentVariableIsEmpty("KORVANE_BENCH_SQL"))
        return;
    // Longer names first, so :DtInicial is not taken for a prefix of another.
    auto itens = p.Itens();
    std::sort(itens.begin(), itens.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[n, v] : itens)
        sql.replace(QLatin1Char(':') + n, QLatin1Char('\'') + ValorParaBanco(v).toString() + QLatin1Char('\''));
    std::fprintf(stderr, "-- %s\n%s;\n", nome, qPrintable(sql));
}

// Runs a statement and reads every row, as psql would; `ajuste`, when given,
// is a SET LOCAL the statement's own transaction runs it with. The rows read.
inline int LeTudo(const QString &sql, const TParametros &p, TConexao *c, const char *ajuste = nullptr)
{
    std::optional<TTransacao> t;
    if (ajuste) {
        t.emplace(c);
        Executa(QLatin1String(ajuste), {}, c);
    }
    QSqlQuery q = Executa(sql, p, c);
    int linhas = 0;
    while (q.next())
        ++linhas;
    if (t)
        t->Confirma();
    return linhas;
}

// Resident memory of this process, in KB; -1 when unknown.
inline long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Creates the benchmark's database on the private server when it is missing.
inline void CriaBancoBench(const QString &banco)
{
    TConexao admin(QStringLiteral("admin"));
    admin.DefineGancho([] { return ParametrosBench(QStringLiteral("postgres")); });
    // Owned by the administrators' group, as an installation's database is,
    // so the upgrade may create its schemas (the search extension's included).
    CriaGrupos(&admin);
    CriaGruposDoBanco(banco, &admin);
    const QString dono = GrupoAdministradores(banco);
    if (!ValorUnico(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :b"), {{QStringLiteral("b"), banco}}, &admin)
             .isValid())
        Executa(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(ExigeIdentificador(banco), dono), {}, &admin);
    else
        Executa(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(ExigeIdentificador(banco), dono), {}, &admin);
}

// The login a bench acts as, from KORVANE_BENCH_LOGIN: "livre" (users'
// group, tied to no agent), "vinculado" (users' group, tied to agent
// `representante`), or empty for the server's superuser, which row security
// does not touch. The login and its profile are made on the bench database
// when missing; the connection returned becomes the current one. Null for
// the superuser.
inline std::unique_ptr<TConexao> ConexaoDoLoginBench(const QString &banco, TConexao *super, int representante = 1)
{
    const QString tipo = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVANE_BENCH_LOGIN"));
    if (tipo.isEmpty())
        return nullptr;
    if (tipo != QLatin1String("livre") && tipo != QLatin1String("vinculado"))
        throw std::runtime_error("KORVANE_BENCH_LOGIN: livre ou vinculado");
    const QString login = QStringLiteral("kbench_") + tipo;
    const QString senha = QStringLiteral("bench-") + tipo;
    if (!ValorUnico(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = :l"), {{QStringLiteral("l"), login}}, super).isValid())
        Executa(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3")
                    .arg(login, VerificadorScram(senha, super), QLatin1String(TLogin::GrupoUsuarios)),
                {}, super);
    Executa(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(ExigeIdentificador(banco), QLatin1String(TLogin::GrupoUsuarios)),
            {}, super);
    Executa(QStringLiteral("DELETE FROM Usuarios WHERE lower(DsUsuario) = :l"), {{QStringLiteral("l"), login}}, super);
    Executa(QStringLiteral("INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante) "
                           "SELECT COALESCE(MAX(CdUsuario), 0) + 1, :l, 0, :r FROM Usuarios"),
            {{QStringLiteral("l"), login}, {QStringLiteral("r"), tipo == QLatin1String("vinculado") ? QVariant(representante) : QVariant()}},
            super);
    auto c = std::make_unique<TConexao>(QStringLiteral("bench_") + login);
    c->DefineGancho([banco, login, senha] {
        TParametrosConexao p = ParametrosEstacao(banco);
        p.Usuario = login;
        p.Senha = senha;
        return p;
    });
    std::printf("como o login %s\n", qPrintable(login));
    return c;
}

// Once the login window is on screen (`exposta` is told when), types the
// private server, the database, "sa" and its password and presses OK;
// `desdeOk` starts at the click. Then runs the window: true when accepted.
inline bool EntraComoSa(TLogin &login, const QString &banco, const QString &senha, QElapsedTimer &desdeOk,
                        const std::function<void()> &exposta = {})
{
    const int porta = ParametrosBench(banco).Porta;
    QTimer::singleShot(0, &login, [&, porta] {
        if (QTest::qWaitForWindowExposed(&login) && exposta)
            exposta();
        login.cbServidor->setEditText(QStringLiteral("127.0.0.1:%1").arg(porta));
        login.EditDatabase->setText(banco);
        login.EditUsuario->setText(QStringLiteral("sa"));
        login.EditSenha->setText(senha);
        desdeOk.start();
        login.btnOK->click();
    });
    return login.Entrar() == QDialog::Accepted;
}
