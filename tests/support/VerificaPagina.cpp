#include "support/VerificaPagina.h"

#include "report/UPreview.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <map>

namespace {

constexpr double Dpi = 1200;
constexpr double MmPorPolegada = 25.4;
double Mm(double px) { return px * MmPorPolegada / Dpi; }

// Measured on its own device, not through the engine's measures.
const QFontMetricsF &Medidas(const QFont &f)
{
    static QImage dispositivo = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(Dpi / MmPorPolegada * 1000);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    static std::map<QString, std::unique_ptr<QFontMetricsF>> guardadas;
    auto &m = guardadas[f.key()];
    if (!m)
        m = std::make_unique<QFontMetricsF>(f, &dispositivo);
    return *m;
}

struct TTinta {
    const TItemPagina *Item;
    QRectF Tinta;  // where its letters are, mm
    double Largura;  // its advance, mm
};

QString Cita(const QString &t) { return QLatin1Char('"') + (t.size() > 60 ? t.left(57) + QStringLiteral("...") : t) + QLatin1Char('"'); }

} // namespace

QStringList VerificaPaginas(const TPaginasRelatorio &paginas, const TRegrasPagina &regras)
{
    QStringList falhas;
    const double tol = regras.Tolerancia;
    const QRectF papel(QPointF(0, 0), paginas.TamanhoMm);
    for (size_t n = 0; n < paginas.Paginas.size(); ++n) {
        const TPaginaRelatorio &pagina = paginas.Paginas[n];
        const QString pag = QStringLiteral("pág. %1: ").arg(n + 1);
        std::vector<TTinta> textos;
        for (const TItemPagina &i : pagina.Itens) {
            if (i.Tipo != TItemPagina::itTexto || i.Texto.trimmed().isEmpty())
                continue;
            const QFontMetricsF &fm = Medidas(i.Fonte);
            const double largura = Mm(fm.horizontalAdvance(i.Texto));
            double x = i.Ret.left();
            if (i.Alinhamento & Qt::AlignRight)
                x = i.Ret.right() - largura;
            else if (i.Alinhamento & Qt::AlignHCenter)
                x = i.Ret.left() + (i.Ret.width() - largura) / 2;
            const QRectF justa = fm.tightBoundingRect(i.Texto);
            const double base = i.Ret.top() + Mm(fm.ascent());
            const QRectF tinta(x + Mm(justa.left()), base + Mm(justa.top()), Mm(justa.width()), Mm(justa.height()));
            textos.push_back({&i, tinta, largura});
            if (largura > i.Ret.width() + tol)
                falhas << pag + Cita(i.Texto) + QStringLiteral(" passa de sua caixa (%1 mm numa caixa de %2 mm)")
                                                   .arg(largura, 0, 'f', 1).arg(i.Ret.width(), 0, 'f', 1);
            if (!papel.adjusted(-tol, -tol, tol, tol).contains(tinta))
                falhas << pag + Cita(i.Texto) + QStringLiteral(" sai do papel");
        }
        for (size_t a = 0; a < textos.size(); ++a)
            for (size_t b = a + 1; b < textos.size(); ++b) {
                const QRectF c = textos[a].Tinta.intersected(textos[b].Tinta);
                if (c.width() > tol && c.height() > tol)
                    falhas << pag + Cita(textos[a].Item->Texto) + QStringLiteral(" sobre ") + Cita(textos[b].Item->Texto);
            }
        if (!regras.NomeGrupo)
            continue;
        // A group header (with its child bands) must show its own group's name.
        for (size_t b = 0; b < pagina.Bandas.size(); ++b) {
            const TBandaImpressa &cab = pagina.Bandas[b];
            if (cab.Tipo != TTipoBanda::CabecalhoGrupo || cab.Nivel < 0 || cab.Nivel >= TBandaImpressa::MaxNiveis)
                continue;
            const int nivel = cab.Nivel, grupo = cab.Grupos[nivel];
            if (grupo < 0 || nivel >= int(paginas.ChavesGrupos.size()) ||
                grupo >= int(paginas.ChavesGrupos[nivel].size()))
                continue;
            if (b > 0 && pagina.Bandas[b - 1].Tipo == cab.Tipo && pagina.Bandas[b - 1].Nivel == cab.Nivel &&
                pagina.Bandas[b - 1].Grupos[nivel] == grupo)
                continue;  // a child of the header already looked at
            const QString nome = regras.NomeGrupo(nivel, paginas.ChavesGrupos[nivel][grupo]);
            if (nome.isEmpty())
                continue;
            QString mostrado;
            for (size_t c = b; c < pagina.Bandas.size() && pagina.Bandas[c].Tipo == cab.Tipo &&
                               pagina.Bandas[c].Nivel == cab.Nivel && pagina.Bandas[c].Grupos[nivel] == grupo;
                 ++c)
                for (int i = pagina.Bandas[c].PrimeiroItem; i < pagina.Bandas[c].FimItem; ++i)
                    mostrado += pagina.Itens[i].Texto + QLatin1Char(' ');
            if (!mostrado.contains(nome))
                falhas << pag + QStringLiteral("o cabeçalho do grupo ") + Cita(nome) + QStringLiteral(" mostra ") +
                              Cita(mostrado.simplified());
        }
    }
    return falhas;
}

std::shared_ptr<const TPaginasRelatorio> PaginasDaImpressao(const std::function<void()> &imprime,
                                                            const QString &arquivoPdf)
{
    std::shared_ptr<const TPaginasRelatorio> paginas;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        const QList<TPreview *> abertos = TPreview::Abertos();
        if (abertos.isEmpty())
            return;
        TPreview *p = abertos.last();
        paginas = std::make_shared<const TPaginasRelatorio>(p->Paginas());
        if (!arquivoPdf.isEmpty())
            p->ExportaPdf(arquivoPdf);
        for (TPreview *a : abertos)
            a->close();
    });
    vigia.start(20);
    imprime();
    vigia.stop();
    return paginas;
}

bool PaginasEmImagens(const QString &arquivoPdf, const QString &pasta, const QString &prefixo, int dpi)
{
    QDir().mkpath(pasta);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), arquivoPdf, QDir(pasta).filePath(prefixo)});
    return p.waitForFinished(120000) && p.exitCode() == 0;
}
