// The client browse and form over 100,000 clients: the browse opened until
// its grid's first paint, and its row count timed apart, each beside the
// browse's own statement run alone by the same login;
// a "contains" search (Busca Parcial, every status) for a common and a rare
// text, and one client's form opened. Medians of several runs.
// Needs the KORVANE_PG* variables (scripts/bench starts a private server);
// KORVANE_BENCH_LOGIN chooses the login (AmbienteBench.h); KORVANE_BENCH_BANCO
// another database than korvane_bench_clientes; KORVANE_BENCH_FOTO a path
// prefix for pictures of the browse after its first searches.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UAbreJanela.h"
#include "browse/UDBGrid.h"
#include "params/UDamParametros.h"
#include "registries/UBrwClientes.h"
#include "registries/UCadClientes.h"
#include "registries/UDamClientes.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QSqlQuery>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // KORVANE_BENCH_BANCO: another copy of the data, so that two builds (each
    // with its own server functions) can be timed one after the other.
    const QString banco = qEnvironmentVariableIsEmpty("KORVANE_BENCH_BANCO")
                              ? QStringLiteral("korvane_bench_clientes")
                              : qEnvironmentVariable("KORVANE_BENCH_BANCO");
    TVolumesBench v;
    v.Produtos = 0;
    v.CodigosPorProduto = 0;
    v.Pedidos = 0;
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        // With KORVANE_BENCH_ATUALIZA set the upgrade runs first: it brings
        // this tree's functions to a database generated before them.
        if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_ATUALIZA")) {
            TUpgrade u(TCatalogoUpgrade::Padrao(), conexao.get());
            u.LeContextoDoBanco();
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade do banco de bench falhou");
        }
        // Agent 2: the generated clients of agent 1 are all inactive, and the
        // browse opens on the active ones.
        const auto comoLogin = ConexaoDoLoginBench(banco, conexao.get(), 2);
        TLogin login;
        if (comoLogin)
            login.ADOConexao.DefineGancho([&comoLogin] { return comoLogin->GanchoConexao()(); });
        else
            // As the logins connect: the superuser's figures differ from
            // theirs by row security alone.
            login.ADOConexao.DefineGancho([banco] { return ParametrosEstacao(banco); });
        login.DsUsuario = QStringLiteral("sa");
        if (comoLogin) {
            login.CdUsuario = ValorUnico(QStringLiteral("SELECT fnUsuarioSessao()"), {}, comoLogin.get()).toInt();
            // A tied login knows its agent as the program's session does.
            login.CdRepresentante =
                ValorUnico(QStringLiteral("SELECT COALESCE(fnRepresentanteSessao(), 0)"), {}, comoLogin.get()).toInt();
        }
        new TDMParametros(&login);
        // KORVANE_BENCH_VEZES: more runs for steadier medians on a busy machine.
        const int vezes = std::max(7, qEnvironmentVariableIntValue("KORVANE_BENCH_VEZES"));
        TMedida abre, contagem, tudo, abreCru, contagemCru, comum, rara, ficha;
        for (int i = 0; i < vezes; ++i) {
            TBrwClientes b;
            QElapsedTimer t;
            t.start();
            DefineRoteiroJanelas([&](QDialog &d) {
                if (&d != &b || !b.Modelo() || b.Modelo()->rowCount() == 0)
                    throw std::runtime_error("o browse de clientes abriu sem linhas");
                // The event loop paints the window and counts the list (the
                // count is posted to follow the paint).
                TMarcasPintura m(b.DBGrid1->viewport(), t);
                qint64 fimContagem = -1;
                const auto ligacao = QObject::connect(b.Modelo(), &TModeloGrade::Contado, &m, [&] {
                    if (fimContagem < 0)
                        fimContagem = t.nsecsElapsed();
                });
                const bool pintou = m.Espera([&] { return fimContagem >= 0; });
                QObject::disconnect(ligacao);
                if (!pintou || fimContagem < 0 || m.InicioPosPintura < 0)
                    throw std::runtime_error("o browse não pintou ou não contou");
                abre.Soma(m.FimPintura / 1e6);
                // The count waits for the first paint when its event comes first.
                contagem.Soma((fimContagem - std::max(m.InicioPosPintura, m.FimPintura)) / 1e6);
                tudo.Soma(std::max(m.FimPintura, fimContagem) / 1e6);
                if (i == 0)
                    std::printf("  a contagem correu %s 1a pintura\n", fimContagem < m.FimPintura ? "antes da" : "depois da");
                // The same two statements alone, as the grid sends them.
                TParametros p;
                const QString pagina = b.Modelo()->SqlPrimeiraPagina(p);
                TParametros pc;
                for (const auto &[nome, valor] : p.Itens())
                    if (nome != QLatin1String("k_limite"))
                        pc.Adiciona(nome, valor);
                abreCru.Mede([&] { LeTudo(pagina, p, nullptr); });
                qlonglong contados = 0;
                contagemCru.Mede([&] { contados = ValorUnico(b.Modelo()->SqlContagem, pc).toLongLong(); });
                if (contados != b.Modelo()->rowCount())
                    throw std::runtime_error("a grade não mostra a contagem da lista");
                if (i == 0) {
                    // The rows the window shows are the list's first rows.
                    std::printf("  primeira linha mostrada: %s; %d linhas na grade\n",
                                qPrintable(b.Modelo()->Valor(0, b.Modelo()->CampoOrdem()).toString()), b.Modelo()->rowCount());
                    MostraSql("1a pagina", pagina, p);
                    MostraSql("contagem", b.Modelo()->SqlContagem, pc);
                }
                // Every status: the search then runs over all 100,000 rows.
                b.cbStatus->setCurrentIndex(0);
                for (const auto &[texto, lista] : {std::pair{QStringLiteral("paulista"), &comum},
                                                   std::pair{QStringLiteral("9876"), &rara}}) {
                    b.Edit1->setText(texto);
                    QCoreApplication::processEvents();
                    QElapsedTimer s;
                    s.start();
                    b.btnBuscaParcial->click();
                    QCoreApplication::processEvents();
                    lista->Soma(s.nsecsElapsed() / 1e6);
                    if (i == 0) {
                        std::printf("  '%s': %d clientes\n", qPrintable(texto), b.Modelo()->rowCount());
                        // KORVANE_BENCH_FOTO: a picture of the window after each search, to look at.
                        if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_FOTO"))
                            b.grab().save(qEnvironmentVariable("KORVANE_BENCH_FOTO") + QLatin1Char('_') + texto + QStringLiteral(".png"));
                    }
                }
                d.done(QDialog::Rejected);
                return int(QDialog::Rejected);
            });
            b.Executa(0, true, false);
            DefineRoteiroJanelas({});
        }
        ModuloCadastro(DMClientes, nullptr);
        // Clients from 54321 on (543 in the short form) that the login sees (a
        // tied one sees its agent's).
        QList<int> fichas;
        {
            QSqlQuery q = Executa(QStringLiteral("SELECT CdCliente FROM Clientes WHERE CdCliente >= %1 "
                                                 "ORDER BY CdCliente LIMIT %2").arg(VolumeBench(54321)).arg(vezes));
            while (q.next())
                fichas << q.value(0).toInt();
        }
        if (fichas.size() < vezes)
            throw std::runtime_error("faltam clientes para as fichas");
        for (int i = 0; i < vezes; ++i) {
            QElapsedTimer t;
            t.start();
            TCadClientes cad(nullptr);
            DMClientes->CdClienteAtual = fichas[i];
            DefineRoteiroJanelas([&](QDialog &d) {
                QCoreApplication::processEvents();
                ficha.Soma(t.nsecsElapsed() / 1e6);
                // The form opened on the client asked for.
                auto *f = dynamic_cast<TCadClientes *>(&d);
                if (!f || !f->Dados->Active() || f->Dados->FieldByName(QStringLiteral("CdCliente")).AsInteger() != fichas[i])
                    throw std::runtime_error("a ficha do cliente não abriu no cliente pedido");
                static_cast<TCadClientes &>(d).btnCancela->click();
                return int(QDialog::Rejected);
            });
            cad.Alterar(false);
            DefineRoteiroJanelas({});
        }
        delete DMClientes;
        // Raw counterpart in the same run: one client's row, a plain statement.
        TMedida fichaCru;
        for (int i = 0; i < vezes; ++i) {
            QElapsedTimer t;
            t.start();
            {
                QSqlQuery q = Executa(QStringLiteral("SELECT * FROM Clientes WHERE CdCliente = %1").arg(fichas[i]));
                while (q.next()) {
                }
            }
            fichaCru.Soma(t.nsecsElapsed() / 1e6);
        }
        std::printf("clientes: %d; carga da máquina: %s", ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(),
                    qPrintable(CargaMaquina()));
        abre.Mostra("browse aberto com a primeira página", 150);
        abreCru.Mostra("  a mesma página só em SQL", 150);
        std::printf("  razão %.1f\n", abre.Mediana() / std::max(0.001, abreCru.Mediana()));
        contagem.Mostra("  a contagem da grade", 150);
        contagemCru.Mostra("  a mesma contagem só em SQL", 150);
        std::printf("  razão %.1f\n", contagem.Mediana() / std::max(0.001, contagemCru.Mediana()));
        tudo.Mostra("  aberto, pintado e contado", 150);
        comum.Mostra("busca parcial \"contém\" comum", 150);
        rara.Mostra("busca parcial \"contém\" rara", 150);
        ficha.Mostra("ficha de um cliente aberta", 100);
        fichaCru.Mostra("  a linha só em SQL", 100);
        std::printf("  razão %.1f\n", ficha.Mediana() / std::max(0.001, fichaCru.Mediana()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
