// The product browse over 50,000 products with 3 codes per firm each (200,000
// list rows with the firms' codes): the window shown with its first page
// painted, and a code typed into the search box found and shown. Targets:
// first page under 150 ms, code search under 100 ms. Needs the KORVANE_PG*
// variables (scripts/bench). KORVANE_CAPTURAS names a folder for a picture.

#include "AmbienteBench.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UDamProdutos.h"
#include "schema/Upgrade.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char *const Banco = "korvane_bench_produtos";
const int Produtos = 50000;
const int Rodadas = 7;

qint64 Mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void GeraDados()
{
    Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFantasia, DsFornecedor, InStatus) "
                           "SELECT g, 'Firma ' || g, 'Representada ' || g, 1 FROM generate_series(1, 50) g"));
    Executa(QStringLiteral("INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) "
                           "SELECT g, 'Unidade ' || g, 'U' || g FROM generate_series(1, 5) g"));
    Executa(QStringLiteral("INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) "
                           "SELECT g, 'Grupo ' || g FROM generate_series(1, 100) g"));
    Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, CdFornecedor, DsProduto, CdGrupoProduto,"
                           " CdUnidadeMedida, VlProduto, VlProdutoPrazo, PcIpi, InStatus, QtDiasEntrega) "
                           "SELECT g, (100000 + g)::TEXT, 1 + g % 50, 'Produto ' || md5(g::TEXT), 1 + g % 100, 1 + g % 5,"
                           " (g % 1000) / 7.0, (g % 1000) / 6.0, g % 15, CASE WHEN g % 10 = 0 THEN 0 ELSE 1 END, g % 30 "
                           "FROM generate_series(1, :n) g"),
            {{QStringLiteral("n"), Produtos}});
    Executa(QStringLiteral("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item, DsProduto) "
                           "SELECT g, 1 + (g + k) % 50, 'F' || (1 + (g + k) % 50) || '-' || g, k,"
                           " CASE WHEN k = 2 THEN 'Descrição da firma ' || g END "
                           "FROM generate_series(1, :n) g, generate_series(1, 3) k"),
            {{QStringLiteral("n"), Produtos}});
    Executa(QStringLiteral("UPDATE Config SET InUtilizaCodigoAuxiliar = 1, InUtilizaColecao = 1"));
    Executa(QStringLiteral("VACUUM ANALYZE"));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
        std::printf("mensagem: %s\n", qPrintable(t));
        return false;
    });
    try {
        CriaBancoBench(QString::fromLatin1(Banco));
        auto conexao = std::make_unique<TConexao>();
        conexao->DefineGancho([] { return ParametrosBench(QString::fromLatin1(Banco)); });
        const bool pronto = ValorUnico(QStringLiteral("SELECT to_regclass('produtosfornecedores') IS NOT NULL")).toBool() &&
                            ValorUnico(QStringLiteral("SELECT COUNT(*) FROM ProdutosFornecedores")).toInt() == 3 * Produtos &&
                            ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Config WHERE InUtilizaCodigoAuxiliar = 1")).toInt() == 1;
        if (!pronto) {
            // A database of its own, made again from the upgrade.
            conexao.reset();
            {
                TConexao admin(QStringLiteral("admin"));
                admin.DefineGancho([] { return ParametrosBench(QStringLiteral("postgres")); });
                Executa(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(Banco)), {}, &admin);
            }
            CriaBancoBench(QString::fromLatin1(Banco));
            conexao = std::make_unique<TConexao>();
            conexao->DefineGancho([] { return ParametrosBench(QString::fromLatin1(Banco)); });
            QElapsedTimer t;
            t.start();
            TUpgrade u(TCatalogoUpgrade::Padrao(), conexao.get());
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
            GeraDados();
            std::printf("gerou %d produtos e %d códigos por firma em %lld ms\n", Produtos, 3 * Produtos, t.elapsed());
        }
        new TDMParametros(&app);

        std::vector<qint64> primeira, busca;
        int linhas = 0;
        QString achado;
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            TBrwProdutos b;
            QElapsedTimer desde;
            DefineRoteiroJanelas([&](QDialog &) {
                // Shown: the lists filled and the first page read.
                b.DBGrid1->viewport()->repaint();
                primeira.push_back(desde.elapsed());
                // A firm's code typed into the search box, found and shown.
                const QString codigo = QStringLiteral("F17-3%1").arg(rodada);
                QElapsedTimer t;
                t.start();
                b.Edit1->setText(codigo);
                b.DBGrid1->viewport()->repaint();
                busca.push_back(t.elapsed());
                const int linha = b.DBGrid1->LinhaAtual();
                achado = linha >= 0 ? b.Modelo()->Valor(linha, QStringLiteral("NrProdutoFornecedor")).toString() : QString();
                b.Modelo()->ContaAgora();
                linhas = b.Modelo()->rowCount();
                if (rodada == 0 && !qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
                    b.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath("bench_Produtos.png"));
                return 0;
            });
            desde.start();
            b.Executa(false, false);
            DefineRoteiroJanelas({});
        }
        std::printf("linhas na lista: %d (ativos, com os códigos das firmas)\n", linhas);
        std::printf("código achado: %s\n", qPrintable(achado));
        std::printf("primeira página: mediana %lld ms (alvo < 150 ms)\n", Mediana(primeira));
        std::printf("busca por código: mediana %lld ms (alvo < 100 ms)\n", Mediana(busca));
        return Mediana(primeira) < 150 && Mediana(busca) < 100 ? 0 : 1;
    } catch (const std::exception &e) {
        std::printf("erro: %s\n", e.what());
        return 2;
    }
}
