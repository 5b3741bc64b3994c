// A report of 500 pages (standard header with logo and page counter, three
// group levels with sums, detail rows of four columns, page footer) rendered
// and written to PDF, the way a long financial report goes to the preview
// and to "Salvar PDF". Target: rendering plus PDF under 5 s.

#include "Formatos.h"
#include "report/UExportaRelatorio.h"
#include "report/URelPadrao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TLinha {
    int Codigo;
    QString Regiao, Estado, Cidade, Cliente;
    double Valor;
};

class TRelBench : public TRelPadrao {
public:
    std::vector<TLinha> Linhas;
    int Atual = 0;
    double Soma[3] = {0, 0, 0};

    explicit TRelBench(int linhas)
    {
        for (int i = 0; i < linhas; ++i)
            Linhas.push_back({i + 1, QStringLiteral("Região %1").arg(i / 6000), QStringLiteral("UF%1").arg(i / 1500),
                              QStringLiteral("Cidade %1").arg(i / 150), QStringLiteral("Cliente número %1").arg(i + 1),
                              (i * 37 % 1000) + (i % 7) * 0.25});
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
        const auto linha = [this]() -> const TLinha & { return Linhas[Atual]; };
        for (int n = 0; n < 3; ++n) {
            TRelGrupo *g = QuickRep1.AdicionaGrupo(
                [this, n, linha] { return n == 0 ? linha().Regiao : n == 1 ? linha().Estado : linha().Cidade; }, 5, 5);
            g->Cabecalho->Adiciona<TRelTexto>(n * 5, 0.5, 100, 4)->Valor = [g] { return g->ValorAtual; };
            auto *t = g->Rodape->Adiciona<TRelTexto>(w - 60, 0.5, 60, 4);
            t->Alinhamento = Qt::AlignRight;
            t->Mascara = QStringLiteral("#,##0.00");
            t->Valor = [this, n] { return Soma[n]; };
            g->Rodape->DepoisImprimir = [this, n](TRelBanda &) { Soma[n] = 0; };
        }
        TRelBanda *det = QuickRep1.Detalhe(4);
        det->Adiciona<TRelTexto>(0, 0, 20, 4)->Valor = [linha] { return linha().Codigo; };
        det->Adiciona<TRelTexto>(22, 0, 70, 4)->Valor = [linha] { return linha().Cliente; };
        det->Adiciona<TRelTexto>(95, 0, 40, 4)->Valor = [linha] { return linha().Cidade; };
        auto *v = det->Adiciona<TRelTexto>(w - 40, 0, 40, 4);
        v->Alinhamento = Qt::AlignRight;
        v->Mascara = QStringLiteral("#,##0.00");
        v->Valor = [linha] { return linha().Valor; };
        det->AntesImprimir = [this, linha](TRelBanda &) {
            for (double &s : Soma)
                s += linha().Valor;
            return true;
        };
        TRelBanda *rodape = QuickRep1.RodapePagina(6);
        rodape->Adiciona<TRelLinha>(0, 0.5, w, 0);
        rodape->Rotulo(0, 1.5, 100, 4, QStringLiteral("Korvane"));
        QuickRep1.Linhas = LinhasContadas(int(Linhas.size()), Atual);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    // Rows for 500 pages: find the count once, then measure.
    int linhas = 25000;
    {
        TRelBench r(linhas);
        const int paginas = int(r.QuickRep1.Prepara()->Paginas.size());
        linhas = int(double(linhas) * 500 / paginas) + 1;
    }
    std::vector<double> render, pdf, total;
    int paginas = 0;
    qint64 bytes = 0;
    for (int rodada = 0; rodada < 5; ++rodada) {
        TRelBench r(linhas);
        QElapsedTimer t;
        t.start();
        auto p = r.QuickRep1.Prepara();
        const double tr = t.nsecsElapsed() / 1e9;
        const QString arquivo = pasta.filePath(QStringLiteral("bench.pdf"));
        GravaPdf(*p, arquivo);
        const double tt = t.nsecsElapsed() / 1e9;
        render.push_back(tr);
        pdf.push_back(tt - tr);
        total.push_back(tt);
        paginas = int(p->Paginas.size());
        bytes = QFileInfo(arquivo).size();
    }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto maximo = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("relatorio: %d linhas, %d paginas, PDF de %.1f MB\n", linhas, paginas, bytes / 1048576.0);
    std::printf("  renderizacao: mediana %.3f s, maximo %.3f s\n", mediana(render), maximo(render));
    std::printf("  gravacao PDF: mediana %.3f s, maximo %.3f s\n", mediana(pdf), maximo(pdf));
    std::printf("  total:        mediana %.3f s, maximo %.3f s (meta: < 5 s)\n", mediana(total), maximo(total));
    return maximo(total) < 5.0 ? 0 : 1;
}
