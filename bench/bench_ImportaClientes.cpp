// Client import of a 10,000-row sheet into a register of 100,000 clients:
// new clients (with a city in two of three rows already registered, new
// cities for the rest, and a contact each), then the same sheet again (every
// row matched and updated). Five runs each; the imported rows are removed
// between the runs of new clients. Target: under 10 s.
// Needs the KORVANE_PG* variables (scripts/bench starts a private server).

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "../tests/admin/PlanilhasTeste.h"
#include "admin/UImportaClientes.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

// Builds one workbook, notes the highest client, city and contact keys, and uses those marks to
// bring the register back to its starting state between rounds. Each round imports the same file
// through two separate importer objects, so the first pass meets unknown clients and the second
// meets the ones just written. Two further series time a bulk SQL insert of as many clients and
// contacts, and a bare reading of the workbook. A first pass that does not report the full row
// count ends the run with exit code 1.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_importa");
    TVolumesBench v;
    v.Produtos = 0;
    v.CodigosPorProduto = 0;
    v.Pedidos = 0;
    // The import reads and writes clients, contacts and cities only.
    v.Titulos = v.Movimentos = v.Comissoes = 0;
    // The sheet, the check after each import and the SQL inserts all take their size from this one
    // value, which keeps their times comparable.
    const int linhas = VolumeBench(10000, 100);
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, v);
        TLogin login;
        login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        login.DsUsuario = QStringLiteral("sa");
        new TDMParametros(&login);
        // The generated documents carry no check digits.
        DMParametros->InValidaCpfCnpj = false;

        QTemporaryDir dir;
        // The directory is deleted when dir goes out of scope, so dir must live until the last
        // reading of the sheet, in the leitura rounds.
        const QString arq = dir.filePath(QStringLiteral("clientes.xlsx"));
        {
            QStringList cidades;
            // ORDER BY makes the choice of cities repeatable. At least one city must exist,
            // because the row loop takes a remainder by the size of this list.
            QSqlQuery q = Executa(QStringLiteral("SELECT DsCidade, CdEstado FROM Cidades ORDER BY CdCidade LIMIT 200"));
            while (q.next())
                cidades << q.value(0).toString() + u'|' + q.value(1).toString();
            TLinhasPlanilha p{{QStringLiteral("Código")}};
            for (int i = 0; i < linhas; ++i) {
                // Row 2 gives "NOVA CIDADE 2|SP" and row 50 gives "NOVA CIDADE 0|SP", while rows
                // 0, 1 and 3 take registered cities. The new names number at most 50 however long
                // the sheet is. The bar is split again by section() below.
                const QString cidade = i % 3 == 2 ? QStringLiteral("NOVA CIDADE %1|SP").arg(i % 50)
                                                  : cidades.value(i % cidades.size());
                // Each row has 16 cells, the column count the reader is given in the leitura
                // rounds. The row number is padded to six digits inside the document, so row 42
                // carries 77.000042/0001-00 and no two rows share one.
                p.push_back({QStringLiteral("x"), QStringLiteral("IMPORTADO %1 LTDA").arg(i),
                             QStringLiteral("IMPORTADO %1").arg(i), QStringLiteral("77.%1/0001-00").arg(i, 6, 10, QChar(u'0')),
                             cidade.section(u'|', 0, 0), cidade.section(u'|', 1), QStringLiteral("(011) 3333-%1").arg(i % 10000),
                             QVariant(), QStringLiteral("(11) 9%1").arg(80000000 + i), QStringLiteral("c%1@exemplo.com").arg(i),
                             QStringLiteral("RUA %1").arg(i), QStringLiteral("CENTRO"), QStringLiteral("01234-567"),
                             QStringLiteral("ISENTO"), QStringLiteral("CONTATO %1").arg(i), QStringLiteral("obs")});
            }
            EscreveXlsx(arq, p);
        }
        // The three marks must be read before the first import, since limpa treats whatever lies
        // above them as written by this run. COALESCE covers an empty contact table, where MAX
        // gives NULL.
        const int maxCliente = ValorUnico(QStringLiteral("SELECT MAX(CdCliente) FROM Clientes")).toInt();
        const int maxCidade = ValorUnico(QStringLiteral("SELECT MAX(CdCidade) FROM Cidades")).toInt();
        const int maxPessoa = ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdPessoa), 0) FROM Pessoas")).toInt();
        const auto limpa = [&] {
            // Each table is emptied before the one whose code it carries: contacts hold a client
            // code, and clients hold a city code.
            Executa(QStringLiteral("DELETE FROM Pessoas WHERE CdPessoa > :p"), {{QStringLiteral("p"), maxPessoa}});
            Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente > :c"), {{QStringLiteral("c"), maxCliente}});
            Executa(QStringLiteral("DELETE FROM Cidades WHERE CdCidade > :c"), {{QStringLiteral("c"), maxCidade}});
            // The deletes leave dead rows behind, which would burden the next round. PostgreSQL
            // refuses VACUUM inside a transaction block, so limpa must not be called with a
            // transaction open.
            Executa(QStringLiteral("VACUUM ANALYZE Clientes"));
        };
        // Nothing lies above the marks yet. The call is there for its VACUUM ANALYZE, so that the
        // first round starts under the same conditions as the later ones.
        limpa();
        TMedida novos, atualizados;
        for (int i = 0; i < 5; ++i) {
            TImportaClientes imp;
            novos.Mede([&] { imp.ImportarPlanilha(arq); });
            if (i == 0)
                std::printf("  %s\n", qPrintable(imp.Log.last()));
            // A time for a partly imported sheet must not reach the figures, so a wrong count
            // stops the run.
            if (imp.QtImportados != linhas)
                throw EErro(QStringLiteral("importou %1").arg(imp.QtImportados));
            TImportaClientes de_novo;
            atualizados.Mede([&] { de_novo.ImportarPlanilha(arq); });
            if (i == 0)
                std::printf("  %s\n", qPrintable(de_novo.Log.last()));
            limpa();
        }
        // The floor: the same number of clients and contacts written by the
        // server alone in two statements.
        TMedida bruto;
        for (int i = 0; i < 5; ++i) {
            bruto.Mede([&] {
                // The transaction opens and commits inside the measured call, so the cost of the
                // commit is counted.
                TTransacao t;
                // With a highest key of 100000 and 10,000 rows, the keys run from 100001 to
                // 110000, all above the mark that limpa deletes from. For g = 42 the document is
                // 77000042000100, the same digits as in row 42 of the sheet.
                Executa(QStringLiteral(
                    "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCnpj, InTipoPessoa, InStatus, InTipo,"
                    " CdCidade, DsTelefone, DsCelular, DsEmail, DsEndereco, DsComplemento, CdCep, CdIE, DsObservacoes,"
                    " DtInclusao, DtClienteDesde)"
                    " SELECT :c + g, 'IMPORTADO ' || g || ' LTDA', 'IMPORTADO ' || g, '77' || lpad(g::text, 6, '0') || '000100',"
                    " 1, 1, 0, 1 + g % 200, '3333-' || g % 10000, '9' || (80000000 + g), 'c' || g || '@exemplo.com',"
                    " 'RUA ' || g, 'CENTRO', '01234567', 'ISENTO', 'obs', now(), current_date"
                    " FROM generate_series(0, :n - 1) g"),
                        {{QStringLiteral("c"), maxCliente + 1}, {QStringLiteral("n"), linhas}});
                // Contact g points to client g, because both inserts start from the same
                // maxCliente + 1.
                Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, CdCliente, DsPessoa)"
                                       " SELECT :p + g, :c + g, 'CONTATO ' || g FROM generate_series(0, :n - 1) g"),
                        {{QStringLiteral("p"), maxPessoa + 1}, {QStringLiteral("c"), maxCliente + 1},
                         {QStringLiteral("n"), linhas}});
                t.Confirma();
            });
            limpa();
        }
        // The reading of the sheet alone, part of what the import costs.
        TMedida leitura;
        for (int i = 0; i < 5; ++i)
            leitura.Mede([&] {
                TLeitorPlanilha p;
                p.Colunas = 16;
                p.Abre(arq);
            });
        novos.Mostra("importar 10.000 clientes novos", 10000);
        leitura.Mostra("  dos quais: ler a planilha", 10000);
        atualizados.Mostra("importar 10.000 clientes ja cadastrados", 10000);
        bruto.Mostra("o mesmo em SQL puro (piso)", 10000);
        // Copies are sorted so that the series keep their own order. With five rounds the index 5
        // / 2 = 2 is the third smallest time, the median.
        std::vector<double> a = novos.ms, b = bruto.ms;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::printf("razao importacao / SQL puro (medianas): %.1f\n", a[a.size() / 2] / b[b.size() / 2]);
    } catch (const EErro &e) {
        std::fprintf(stderr, "falhou: %s\n", qPrintable(e.Mensagem()));
        return 1;
    }
    return 0;
}
