#pragma once
// The map page: an HTML file in the user's runtime folder that draws the
// cities with Leaflet, served from the program's own copy beside the page
// (no script from the network). City data goes in as JSON and every label is
// put in as text, so a city's name never becomes markup.

#include <QColor>
#include <QList>
#include <QString>

// One city marker, as the coverage table gives it.
struct TCidadeMapa {
    double VlLatitude = 0, VlLongitude = 0;
    QString DsCidade;
    double QtPopulacao = 0, QtPontosIdeal = 0, QtPontosAtual = 0, PcPontos = 0;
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
QColor CorLegenda(const QString &cor);
// The page text.
QString Html(const QList<TCidadeMapa> &cidades, const TOpcoesMapa &opcoes);
// The folder of the page and of its scripts, made when missing (0700).
QString Pasta();
// Writes the page and the scripts it loads; the page's path. Raises EErro
// when a file cannot be written.
QString Grava(const QList<TCidadeMapa> &cidades, const TOpcoesMapa &opcoes);
// JSON text safe inside a <script> element.
QString JsonParaScript(const QByteArray &json);
} // namespace PaginaMapa
