// A report of 500 pages (standard header with logo and page counter, three
// group levels with sums, detail rows of four columns, page footer) over the
// bench database's clients read from the server, rendered and written to
// PDF, the way a long report goes to the preview and to "Salvar PDF".
// Targets: reading, rendering and PDF under 5 s; within 10 times the time of
// its query run alone in the same run.

#include "AmbienteBench.h"
#include "Formatos.h"
#include "GeradorDados.h"
#include "report/UExportaRelatorio.h"
#include "report/URelPadrao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Clients by region (first letter of the state), state and city, each with
// the value of its orders of the generated data's first week.
QString SqlLinhas()
{
    // The ORDER BY follows the group levels (region, state, city), since groups break when a key
    // changes and unsorted rows would open the same city twice. CdCliente last keeps the order,
    // and so the rows LIMIT cuts off, the same in each run. Orders 1500 and 2250 give a client 500
    // + 250 = 750; a client without orders gets 0 through COALESCE, not null.
    return QStringLiteral(
        "SELECT C.CdCliente, 'Região ' || left(Ci.CdEstado, 1), Ci.CdEstado, Ci.DsCidade, C.DsCliente,"
        " COALESCE((SELECT SUM(P.CdPedido % 1000) FROM Pedidos P WHERE P.CdCliente = C.CdCliente AND P.CdPedido <= 20000), 0)"
        " FROM Clientes C JOIN Cidades Ci ON Ci.CdCidade = C.CdCidade"
        " ORDER BY left(Ci.CdEstado, 1), Ci.CdEstado, Ci.DsCidade, C.CdCliente LIMIT :n");
}

// One row of SqlLinhas. The constructor fills it by position, so the fields must stay in the order
// of the SELECT's columns.
struct TLinha {
    int Codigo;
    QString Regiao, Estado, Cidade, Cliente;
    double Valor;
};

// Constructing it reads the rows and lays out the bands. The bands' functions capture this, so the
// object must stay in place and alive until Prepara has run.
class TRelBench : public TRelPadrao {
public:
    std::vector<TLinha> Linhas;
    int Atual = 0;
    // Running sums by group level: 0 region, 1 state, 2 city.
    double Soma[3] = {0, 0, 0};

    explicit TRelBench(int linhas, TConexao *c)
    {
        // Rows are copied into memory here, so timing the constructor times the read along with
        // the band setup.
        QSqlQuery q = Executa(SqlLinhas(), {{QStringLiteral("n"), linhas}}, c);
        while (q.next())
            Linhas.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toString(), q.value(5).toDouble()});
        QRLabel1->Texto = QStringLiteral("Vendas por Cidade");
        QRMemo1->Linhas = {QStringLiteral("Período: 01/01/2026 a 31/12/2026")};
        QImage logo(160, 80, QImage::Format_RGB32);
        logo.fill(QColor(20, 60, 140));
        gtQRImage1->Imagem = logo;
        const double w = LarguraUtil();
        TRelBanda *colunas = QuickRep1.CabecalhoColunas(5);
        colunas->Rotulo(0, 0, 20, 4, QStringLiteral("Código"));
        colunas->Rotulo(22, 0, 70, 4, QStringLiteral("Cliente"));
        colunas->Rotulo(95, 0, 40, 4, QStringLiteral("Cidade"));
        colunas->Rotulo(w - 40, 0, 40, 4, QStringLiteral("Valor"), Qt::AlignRight);
        // Looks up Atual when called, not when the bands are built, so the same functions serve
        // row after row.
        const auto linha = [this]() -> const TLinha & { return Linhas[Atual]; };
        // Outermost group first, matching the query's order. Headers are indented by level: 0, 5
        // and 10.
        for (int n = 0; n < 3; ++n) {
            TRelGrupo *g = QuickRep1.AdicionaGrupo(
                [this, n, linha] { return n == 0 ? linha().Regiao : n == 1 ? linha().Estado : linha().Cidade; }, 5, 5);
            g->Cabecalho->Adiciona<TRelTexto>(n * 5, 0.5, 100, 4)->Valor = [g] { return g->ValorAtual; };
            auto *t = g->Rodape->Adiciona<TRelTexto>(w - 60, 0.5, 60, 4);
            t->Alinhamento = Qt::AlignRight;
            t->Mascara = QStringLiteral("#,##0.00");
            t->Valor = [this, n] { return Soma[n]; };
            // Cleared only after the footer has shown it. City rows of 100 and 50 print 150, then
            // Soma[2] restarts at 0 while Soma[1] keeps the 150 for the state.
            g->Rodape->DepoisImprimir = [this, n](TRelBanda &) { Soma[n] = 0; };
        }
        TRelBanda *det = QuickRep1.Detalhe(4);
        // Same positions and widths as the column headings above; change them together.
        det->Adiciona<TRelTexto>(0, 0, 20, 4)->Valor = [linha] { return linha().Codigo; };
        det->Adiciona<TRelTexto>(22, 0, 70, 4)->Valor = [linha] { return linha().Cliente; };
        det->Adiciona<TRelTexto>(95, 0, 40, 4)->Valor = [linha] { return linha().Cidade; };
        auto *v = det->Adiciona<TRelTexto>(w - 40, 0, 40, 4);
        v->Alinhamento = Qt::AlignRight;
        v->Mascara = QStringLiteral("#,##0.00");
        v->Valor = [linha] { return linha().Valor; };
        // Each detail row goes into the three levels at once, so no footer has to pass its sum up
        // to the outer group.
        det->AntesImprimir = [this, linha](TRelBanda &) {
            for (double &s : Soma)
                s += linha().Valor;
            return true;
        };
        TRelBanda *rodape = QuickRep1.RodapePagina(6);
        rodape->Adiciona<TRelLinha>(0, 0.5, w, 0);
        rodape->Rotulo(0, 1.5, 100, 4, QStringLiteral("Korvane"));
        // Must come after the read, as the row count is taken here.
        QuickRep1.Linhas = LinhasContadas(int(Linhas.size()), Atual);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication, which picks its platform when constructed. Unset or empty means
    // offscreen, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    std::unique_ptr<TConexao> conexao;
    try {
        conexao = GeradorDados::AbreBancoGerado(QStringLiteral("korvane_bench_dados"), TVolumesBench{});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        // 2 tells a database that did not open from a missed target, which returns 1.
        return 2;
    }
    TConexao *c = conexao.get();
    // Rows for 500 pages: find the count once, then measure.
    int linhas = 25000;
    {
        TRelBench r(linhas, c);
        const int paginas = int(r.QuickRep1.Prepara()->Paginas.size());
        // Scales by pages per row: if 25000 rows made 400 pages, 25000 * 500 / 400 + 1 = 31251.
        // The 1 makes up for the truncation.
        linhas = int(double(linhas) * 500 / paginas) + 1;
    }
    std::vector<double> consulta, leitura, render, pdf, total;
    int paginas = 0, lidas = 0;
    qint64 bytes = 0;
    for (int rodada = 0; rodada < 5; ++rodada) {
        // The query alone, read to its last row, as psql would run it.
        QElapsedTimer tq;
        tq.start();
        {
            QSqlQuery q = Executa(SqlLinhas(), {{QStringLiteral("n"), linhas}}, c);
            while (q.next()) {
            }
        }
        consulta.push_back(tq.nsecsElapsed() / 1e9);
        // One clock runs through the three stages and is read after each, so the stages are
        // differences: readings of 0.8, 2.0 and 3.5 s mean 0.8 reading, 1.2 rendering and 1.5
        // writing. The lone query above stays out of the total.
        QElapsedTimer t;
        t.start();
        TRelBench r(linhas, c);
        const double tl = t.nsecsElapsed() / 1e9;
        auto p = r.QuickRep1.Prepara();
        const double tr = t.nsecsElapsed() / 1e9;
        const QString arquivo = pasta.filePath(QStringLiteral("bench.pdf"));
        GravaPdf(*p, arquivo);
        const double tt = t.nsecsElapsed() / 1e9;
        leitura.push_back(tl);
        render.push_back(tr - tl);
        pdf.push_back(tt - tr);
        total.push_back(tt);
        paginas = int(p->Paginas.size());
        lidas = int(r.Linhas.size());
        bytes = QFileInfo(arquivo).size();
    }
    // Takes a copy, so sorting leaves the rounds in order. With five rounds it picks the third
    // smallest.
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto maximo = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("relatorio: %d linhas lidas do servidor, %d paginas, PDF de %.1f MB\n", lidas, paginas, bytes / 1048576.0);
    std::printf("  so a consulta: mediana %.3f s, maximo %.3f s\n", mediana(consulta), maximo(consulta));
    std::printf("  leitura:       mediana %.3f s, maximo %.3f s\n", mediana(leitura), maximo(leitura));
    std::printf("  renderizacao:  mediana %.3f s, maximo %.3f s\n", mediana(render), maximo(render));
    std::printf("  gravacao PDF:  mediana %.3f s, maximo %.3f s\n", mediana(pdf), maximo(pdf));
    std::printf("  total:         mediana %.3f s, maximo %.3f s (meta: < 5 s)\n", mediana(total), maximo(total));
    // The floor keeps the division from zero. This ratio is only printed; the exit code looks at
    // the slowest total.
    std::printf("  razao total / consulta: %.1f (meta: < 10)\n", mediana(total) / std::max(1e-6, mediana(consulta)));
    if (lidas < linhas - 1)
        std::printf("  menos linhas que o pedido: o banco de bench tem só %d clientes\n", lidas);
    // The short form's volumes are not the targets'.
    return BenchCurto() || maximo(total) < 5.0 ? 0 : 1;
}
