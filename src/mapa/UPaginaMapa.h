#pragma once
// The map page: an HTML file in a private folder of the window that draws
// the cities with Leaflet over a base map of the world's countries (coast
// and borders), all served from the program's own copies beside the page
// (nothing from the network). City data goes in as JSON and every label is
// put in as text, so a city's name never becomes markup.

#include <QColor>
#include <QList>
#include <QString>

// One row of the coverage table: a city and a represented firm. The rows of
// one city make one marker.
struct TCidadeMapa {
    int CdCidade = 0;
    double VlLatitude = 0, VlLongitude = 0;
    QString DsCidade, DsFornecedor;
    double QtPopulacao = 0, QtPontosIdeal = 0, QtPontosAtual = 0, PcPontos = 0;
    // 0 in either coordinate is a city not placed yet.
    bool TemPosicao() const { return VlLatitude != 0 && VlLongitude != 0; }
};

struct TOpcoesMapa {
    // Tile address with {z}, {x}, {y} (and optionally {s}); empty: the
    // markers over a plain ground.
    QString EnderecoTiles;
    QString Atribuicao;  // plain text shown in the corner when tiles are on
};

namespace PaginaMapa {
// The legend's grades: "Azul" (>= 90 %), "Verde" (>= 50 %), "Amarelo"
// (below 50 % with points of sale), "Vermelho" (no point of sale).
QString Cor(double PcPontos, double QtPontosAtual);
// The grade a city of several firms is drawn with: the lowest, so a city
// that one firm does not reach never looks covered.
QString PiorCor(const QStringList &cores);
// The names of the cities of the rows that have no place, each once.
QStringList CidadesSemPosicao(const QList<TCidadeMapa> &cidades);
QColor CorLegenda(const QString &cor);
// The page text. `lugares`: the registered cities with a place, named on
// the base map where no marker is, when the view is close enough.
QString Html(const QList<TCidadeMapa> &cidades, const QList<TCidadeMapa> &lugares, const TOpcoesMapa &opcoes);
// Writes the page and the scripts it loads into `pasta` (the window's own
// private folder); the page's path. Raises EErro when a file cannot be
// written.
QString Grava(const QString &pasta, const QList<TCidadeMapa> &cidades, const QList<TCidadeMapa> &lugares,
              const TOpcoesMapa &opcoes);
// JSON text safe inside a <script> element.
QString JsonParaScript(const QByteArray &json);
} // namespace PaginaMapa
