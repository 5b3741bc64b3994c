// The product browse over 50,000 products with 3 codes per firm each (200,000
// list rows with the firms' codes): the window shown with its first page
// painted, and a code typed into the search box found and shown. Targets:
// first page under 150 ms, code search under 100 ms. Needs the KORVANE_PG*
// variables (scripts/bench). KORVANE_CAPTURAS names a folder for a picture.

#include "AmbienteBench.h"
#include "MedidaBench.h"
#include "GeradorDados.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UDamProdutos.h"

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
const int Produtos = 50000;  // a hundredth in the short form
const int Rodadas = 7;

qint64 Mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Products with their firms' codes from the shared generator; nothing else
// the browse does not read.
void GeraDados()
{
    TVolumesBench v;
    v.Cidades = 10;
    v.Condicoes = 1;
    v.Vendedores = 1;
    v.Clientes = 0;
    v.Pedidos = 0;
    // No finance rows either: titles and commissions name clients and orders.
    v.Titulos = 0;
    v.Movimentos = 0;
    v.Comissoes = 0;
    v.Produtos = Produtos;
    v.CodigosPorProduto = 3;
    GeradorDados::Gera(v, nullptr);
    // The generator leaves its products inactive; an office lists mostly
    // active ones (the browse opens on "Ativos"): one in ten stays inactive.
    Executa(QStringLiteral("UPDATE Produtos SET InStatus = CASE WHEN CdProduto % 10 = 0 THEN 0 ELSE 1 END"
                           " WHERE InStatus IS DISTINCT FROM CASE WHEN CdProduto % 10 = 0 THEN 0 ELSE 1 END"));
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
        TConexao conexao;
        conexao.DefineGancho([] { return ParametrosBench(QString::fromLatin1(Banco)); });
        QElapsedTimer t;
        t.start();
        GeraDados();
        std::printf("dados prontos em %lld ms\n", t.elapsed());
        new TDMParametros(&app);

        std::vector<qint64> primeira, busca;
        TMedida sqlPrimeira;
        int linhas = 0;
        QString achado;
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            TBrwProdutos b;
            QElapsedTimer desde;
            DefineRoteiroJanelas([&](QDialog &) {
                // Shown: the lists filled and the first page read.
                b.DBGrid1->viewport()->repaint();
                primeira.push_back(desde.elapsed());
                {
                    TParametros p;
                    const QString sql = b.Modelo()->SqlPrimeiraPagina(p);
                    sqlPrimeira.Mede([&] { LeTudo(sql, p, b.Modelo()->Conexao()); });
                }
                // A firm's code typed into the search box, found and shown.
                // (Among the short form's thousand products, a code of the first five hundred.)
                const QString codigo = (BenchCurto() ? QStringLiteral("F%1-0000%2") : QStringLiteral("F%1-00%2"))
                                           .arg(3 + rodada)
                                           .arg(rodada % 5);
                QElapsedTimer t;
                t.start();
                b.Edit1->setText(codigo);
                b.DBGrid1->viewport()->repaint();
                busca.push_back(t.elapsed());
                const int linha = b.DBGrid1->LinhaAtual();
                if (linha < 0)
                    throw std::runtime_error("código não achado");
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
        MostraRazao("primeira pagina", double(Mediana(primeira)), sqlPrimeira.Mediana());
        // The short form's volumes are not the targets'.
        return BenchCurto() || (Mediana(primeira) < 150 && Mediana(busca) < 100) ? 0 : 1;
    } catch (const std::exception &e) {
        std::printf("erro: %s\n", e.what());
        return 2;
    }
}
