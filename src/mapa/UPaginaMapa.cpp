/*
 * Builds the coverage map's page as one HTML text and writes it, with the scripts it loads, into a
 * folder given by the caller. Grava drives the work: it copies the scripts, calls Html for the
 * text and stores the page last. Html groups the rows by city, takes colours from Cor and PiorCor,
 * and puts the data in front of a fixed script as one variable, which that script reads by
 * position and key. Colour names link both sides, so a new colour has to be known to the C++
 * functions and to the script's table. Failures in copying or writing are raised as EErro.
 */
#include "UPaginaMapa.h"

#include "Formatos.h"
#include "data/Erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace {

// The page's script: the map, the markers, the reference mark and the
// search, all talking to the window through the "canal" object.
const char *const ScriptPagina = R"JS(
var CORES = {Azul: '#1e5bd8', Verde: '#1f9d3a', Amarelo: '#f0c419', Vermelho: '#d7263d'};
var map = null, bds = null, marcadores = [], canal = null, nomesPaises = [];
var addReferencia = false, contReferencia = 0, pontoReferencia = null, simbolo = null;
var btnMarcar = null, btnCancelar = null;

function f1(lat, lng) { return L.latLng(lat, lng); }

function linha(caixa, titulo, valor) {
  var d = document.createElement('div');
  var b = document.createElement('b');
  b.textContent = titulo;
  d.appendChild(b);
  d.appendChild(document.createTextNode(' ' + valor));
  caixa.appendChild(d);
}

// c: latitude, longitude, colour, city, population, and one entry per firm:
// firm, ideal, actual, reach, colour. One marker per city: the firms of a
// city are listed in its popup, none hidden under another's marker.
function cMkr(c) {
  var firmas = c[5];
  var m = L.circleMarker(f1(c[0], c[1]), {radius: firmas.length > 1 ? 8 : 6, weight: firmas.length > 1 ? 2 : 1,
                                          color: '#333333', fillColor: CORES[c[2]], fillOpacity: 0.9});
  m.cor = c[2];
  m.firmas = firmas.length;
  // The city's name under its marker, as text.
  m.bindTooltip(function () {
    var s = document.createElement('span');
    s.textContent = c[3];
    return s;
  }, {permanent: true, direction: 'bottom', offset: [0, 4], className: 'rotulo'});
  m.bindPopup(function () {
    var caixa = document.createElement('div');
    caixa.className = 't1';
    var n = document.createElement('b');
    n.textContent = c[3];
    caixa.appendChild(n);
    linha(caixa, 'Populacao:', c[4]);
    if (firmas.length === 1) {
      linha(caixa, 'Pontos Ideal:', firmas[0][1]);
      linha(caixa, 'Pontos Atual:', firmas[0][2]);
      linha(caixa, 'Alcance:', firmas[0][3] + '%');
      return caixa;
    }
    for (var i = 0; i < firmas.length; ++i) {
      var f = firmas[i];
      var d = document.createElement('div');
      d.className = 'firma';
      var bola = document.createElement('span');
      bola.className = 'bola';
      bola.style.background = CORES[f[4]];
      d.appendChild(bola);
      var b = document.createElement('b');
      b.textContent = f[0];
      d.appendChild(b);
      d.appendChild(document.createTextNode(' Ideal: ' + f[1] + ' Atual: ' + f[2] + ' Alcance: ' + f[3] + '%'));
      caixa.appendChild(d);
    }
    return caixa;
  }, {maxWidth: 420});
  bds.extend(m.getLatLng());
  return m;
}

// The registered cities without a marker in the view, as small dots with
// their names, once the view is close enough (at most 400 at a time).
var lugares = null;
function mostraLugares() {
  if (!lugares)
    return;
  lugares.clearLayers();
  if (map.getZoom() < 8)
    return;
  var b = map.getBounds(), n = 0;
  for (var i = 0; i < dados.lugares.length && n < 400; ++i) {
    var l = dados.lugares[i];
    if (!b.contains(f1(l[0], l[1])))
      continue;
    var p = L.circleMarker(f1(l[0], l[1]), {pane: 'nomesBase', radius: 2, weight: 1, color: '#6b5a4a',
                                            fillColor: '#6b5a4a', fillOpacity: 1, interactive: false});
    var t = document.createElement('span');
    t.textContent = l[2];
    p.bindTooltip(t, {permanent: true, direction: 'right', offset: [3, 0], className: 'lugar', pane: 'nomesBase'});
    lugares.addLayer(p);
    ++n;
  }
}

// The names show when the view is close enough to read them, or when there
// are few markers.
function rotulos() {
  var mostra = marcadores.length <= 60 || map.getZoom() >= 8;
  map.getContainer().classList.toggle('semRotulos', !mostra);
}

// Lines and rings that cross the 180th meridian made continuous, so no
// edge is drawn across the whole world.
function continuo(geo) {
  function desdobra(c) {
    if (typeof c[0] === 'number')
      return c;
    if (typeof c[0][0] === 'number') {
      for (var i = 1; i < c.length; ++i) {
        while (c[i][0] - c[i - 1][0] > 180) c[i][0] -= 360;
        while (c[i][0] - c[i - 1][0] < -180) c[i][0] += 360;
      }
      return c;
    }
    for (var k = 0; k < c.length; ++k)
      desdobra(c[k]);
    return c;
  }
  var itens = geo.type === 'FeatureCollection' ? geo.features.map(function (f) { return f.geometry; }) : [geo];
  for (var i = 0; i < itens.length; ++i)
    if (itens[i] && itens[i].coordinates)
      desdobra(itens[i].coordinates);
  return geo;
}

// Land, coast and country borders from the page's own copy of Natural
// Earth's countries, under any tiles.
function mapaBase() {
  if (typeof MAPA_BASE === 'undefined' || typeof topojson === 'undefined')
    return;
  map.createPane('base');
  map.getPane('base').style.zIndex = 150;
  map.createPane('nomesBase');
  map.getPane('nomesBase').style.zIndex = 160;
  map.getPane('nomesBase').style.pointerEvents = 'none';
  var tracado = L.canvas({pane: 'base', padding: 0.5});
  var paises = MAPA_BASE.objects.countries;
  L.geoJSON(continuo(topojson.feature(MAPA_BASE, paises)), {
    pane: 'base', renderer: tracado, interactive: false,
    style: {stroke: false, fill: true, fillColor: '#f4f1e4', fillOpacity: 1}
  }).addTo(map);
  L.geoJSON(continuo(topojson.mesh(MAPA_BASE, paises, function (a, b) { return a === b; })), {
    pane: 'base', renderer: tracado, interactive: false, style: {color: '#6f93b8', weight: 1, fill: false}
  }).addTo(map);
  L.geoJSON(continuo(topojson.mesh(MAPA_BASE, paises, function (a, b) { return a !== b; })), {
    pane: 'base', renderer: tracado, interactive: false,
    style: {color: '#8c6f5a', weight: 1.2, dashArray: '5 3', fill: false}
  }).addTo(map);
  // Country names at the middle of their largest part; tiles bring their own.
  if (dados.tiles)
    return;
  var geo = continuo(topojson.feature(MAPA_BASE, paises)).features;
  for (var i = 0; i < geo.length; ++i) {
    var f = geo[i];
    if (!f.properties || !f.properties.name || !f.geometry)
      continue;
    var partes = f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
    var melhor = null, area = 0;
    for (var k = 0; k < partes.length; ++k) {
      var anel = partes[k][0], x0 = 180, x1 = -180, y0 = 90, y1 = -90;
      for (var n = 0; n < anel.length; ++n) {
        x0 = Math.min(x0, anel[n][0]); x1 = Math.max(x1, anel[n][0]);
        y0 = Math.min(y0, anel[n][1]); y1 = Math.max(y1, anel[n][1]);
      }
      if ((x1 - x0) * (y1 - y0) > area) {
        area = (x1 - x0) * (y1 - y0);
        melhor = f1((y0 + y1) / 2, (x0 + x1) / 2);
      }
    }
    if (!melhor || area < 6)
      continue;
    var texto = document.createElement('span');
    texto.textContent = f.properties.name;
    nomesPaises.push(L.tooltip({permanent: true, direction: 'center', className: 'pais', pane: 'nomesBase'})
                         .setLatLng(melhor).setContent(texto));
  }
  for (var m = 0; m < nomesPaises.length; ++m)
    map.openTooltip(nomesPaises[m]);
}

function escreveCoordenadas(p) {
  var t = p.lat.toFixed(6) + '|' + p.lng.toFixed(6);
  document.getElementById('divcoordenadas').textContent = t;
  if (canal)
    canal.Marca(t);
}

function poeReferencia(p) {
  simbolo = L.marker(p, {draggable: true, title: 'Referencia',
                         icon: L.divIcon({className: 'referencia', iconSize: [16, 16]})}).addTo(map);
  pontoReferencia = p;
  contReferencia = 1;
  simbolo.on('dragend', function () {
    pontoReferencia = simbolo.getLatLng();
    escreveCoordenadas(pontoReferencia);
  });
  escreveCoordenadas(p);
}

function modoReferencia() {
  addReferencia = true;
  btnCancelar.style.display = '';
}

function marcarLocal() {
  alert('Clique no mapa sobre o local desejado, arraste o icone ate achar a posicao exata, e clique em Salvar Refeferencia !');
  modoReferencia();
}

function cancelar() {
  if (canal)
    canal.Cancela();
  location.reload();
}

function pesquisar() {
  var t = document.getElementById('dsendereco').value;
  if (!t || t === 'null' || !canal)
    return;
  canal.Pesquisa(t, function (r) {
    if (!r || r.length < 2) {
      alert(t + ' nao existe');
      return;
    }
    modoReferencia();
    var p = f1(r[0], r[1]);
    if (simbolo) {
      simbolo.setLatLng(p);
      pontoReferencia = p;
      escreveCoordenadas(p);
    } else {
      poeReferencia(p);
    }
    map.setView(p, 12);
  });
}

function load() {
  map = L.map('mapCampo', {preferCanvas: true, doubleClickZoom: true, attributionControl: !!dados.tiles,
                           center: f1(-25.0, -50.0), zoom: 5});
  bds = L.latLngBounds([]);
  mapaBase();
  if (dados.tiles) {
    map.attributionControl.setPrefix(false);
    L.tileLayer(dados.tiles, {attribution: dados.atribuicao, maxZoom: 18}).addTo(map);
  }
  L.control.scale({imperial: false}).addTo(map);
  var Controle = L.Control.extend({
    options: {position: 'topright'},
    onAdd: function () {
      var d = L.DomUtil.create('div', 'controleReferencia');
      btnMarcar = L.DomUtil.create('div', 'botaoMapa marcar', d);
      btnMarcar.id = 'btnMarcar';
      btnMarcar.title = 'Incluir Referencia';
      btnMarcar.textContent = 'Marcar Local';
      btnCancelar = L.DomUtil.create('div', 'botaoMapa cancelar', d);
      btnCancelar.id = 'btnCancelar';
      btnCancelar.title = 'Cancelar Inclusao';
      btnCancelar.textContent = 'Cancelar';
      btnCancelar.style.display = 'none';
      L.DomEvent.disableClickPropagation(d);
      L.DomEvent.on(btnMarcar, 'click', marcarLocal);
      L.DomEvent.on(btnCancelar, 'click', cancelar);
      return d;
    }
  });
  map.addControl(new Controle());
  map.on('click', function (e) {
    if (addReferencia && contReferencia === 0)
      poeReferencia(e.latlng);
  });
  // Every marker made first, then all put on the map at once.
  marcadores = dados.cidades.map(cMkr);
  L.featureGroup(marcadores).addTo(map);
  map.on('zoomend', rotulos);
  rotulos();
  if (map.getPane('nomesBase')) {
    lugares = L.layerGroup().addTo(map);
    map.on('moveend', mostraLugares);
  }
  // The view fits the markers, again when the window changes size, until
  // the user moves it.
  var ajusta = marcadores.length > 0;
  ['mousedown', 'wheel', 'keydown', 'touchstart'].forEach(function (e) {
    map.getContainer().addEventListener(e, function () { ajusta = false; });
  });
  map.on('resize', function () {
    if (ajusta)
      map.fitBounds(bds, {padding: [20, 20], maxZoom: 12, animate: false});
  });
  if (ajusta)
    map.fitBounds(bds, {padding: [20, 20], maxZoom: 12, animate: false});
  document.getElementById('btnPesq2').addEventListener('click', pesquisar);
  document.getElementById('dsendereco').addEventListener('keydown', function (e) {
    if (e.key === 'Enter')
      pesquisar();
  });
  if (typeof qt !== 'undefined' && qt.webChannelTransport) {
    new QWebChannel(qt.webChannelTransport, function (c) {
      canal = c.objects.canal;
      document.body.setAttribute('data-canal', '1');
    });
  }
  // Ready once the first frame with the markers has been drawn.
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      document.body.setAttribute('data-pronto', '1');
    });
  });
}
window.addEventListener('load', load);
)JS";

// Class names and ids here are the ones the page's script and Html set, so a rename has to be made
// in both. The ":before" rules hide the arrow Leaflet draws on its tooltips. html and body need a
// height of 100% because the map's height is worked out from it, less 36px kept for the search
// row. The text is read as Latin-1 when the page is built, so it has to stay plain ASCII.
const char *const Estilo = R"CSS(
html, body { margin: 0; padding: 0; height: 100%; background: Beige; }
.rotulo { background: rgba(255, 255, 255, 0.75); border: none; box-shadow: none; padding: 0 3px;
          font: bold 8pt Tahoma, Verdana, sans-serif; color: #222222; }
.rotulo:before { display: none; }
.semRotulos .rotulo { display: none; }
.pais { background: transparent; border: none; box-shadow: none; padding: 0;
        font: italic 9pt Georgia, serif; color: #7a6a5a; letter-spacing: 1px; }
.pais:before { display: none; }
.lugar { background: transparent; border: none; box-shadow: none; padding: 0;
         font: 8pt Tahoma, Verdana, sans-serif; color: #4a3f35; }
.lugar:before { display: none; }
.firma { white-space: nowrap; margin-top: 2px; }
.bola { display: inline-block; width: 9px; height: 9px; border-radius: 50%; border: 1px solid #333333;
        margin-right: 4px; }
.t1 { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; }
.n1 { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; font-weight: bold; margin: 4px; }
.b1 { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; cursor: pointer; }
.leaflet-container { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; }
#mapCampo { width: 100%; height: calc(100% - 36px); background: #b9d3e6; }
.controleReferencia { margin-right: 7px !important; margin-top: 30px !important; }
.botaoMapa { font: 10pt Arial, sans-serif; padding: 0.9px 4px; border: 1px solid black; margin-bottom: 3px;
             text-align: center; min-width: 6em; white-space: nowrap; cursor: pointer; }
.marcar { color: black; background: yellow; }
.cancelar { color: white; background: OrangeRed; }
.referencia { background: #ff00ff; border: 2px solid black; border-radius: 50%; }
)CSS";

// The scripts the page loads, copied beside it from the program's
// resources; the base map's data goes in as a script of its own, so the page
// reads no file by itself.
struct TScript {
    // Origem is the resource path and Nome the file name inside the page's "leaflet" folder. Antes
    // and Depois are put around the content unchanged, which lets a data file become a script; two
    // empty texts mean a plain copy.
    const char *Origem, *Nome, *Antes, *Depois;
};
// Each Nome has to match an address written in Html's head: a new row also needs its own tag
// there, or the file is copied and not loaded. The last row turns the JSON into an assignment to
// MAPA_BASE, the name the script's mapaBase looks for; if that name is undefined, mapaBase returns
// without drawing land or borders.
const TScript Scripts[] = {
    {":/leaflet/leaflet.js", "leaflet.js", "", ""},
    {":/leaflet/leaflet.css", "leaflet.css", "", ""},
    {":/qtwebchannel/qwebchannel.js", "qwebchannel.js", "", ""},
    {":/mapa-base/topojson-client/dist/topojson-client.min.js", "topojson-client.js", "", ""},
    {":/mapa-base/world-atlas/countries-50m.json", "mapa-base.js", "var MAPA_BASE = ", ";\n"},
};

// Puts one resource on disk with its Antes and Depois text, and leaves the file alone when it
// already holds the same bytes. Grava runs this for every script each time the page is written, so
// a repeated call in the same folder normally costs reads and no writes.
void Copia(const TScript &s, const QString &destino)
{
    const QString origem = QLatin1String(s.Origem);
    QFile r(origem);
    // A resource that isn't built into the program stops the whole page here, before the
    // destination is touched.
    if (!r.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Arquivo do mapa não encontrado: ") + origem);
    const QByteArray conteudo = QByteArray(s.Antes) + r.readAll() + QByteArray(s.Depois);
    QFile atual(destino);
    // A destination that doesn't exist fails to open, which simply leads on to the write below.
    // The comparison covers the wrapped content, so a change to Antes or Depois also causes a new
    // copy.
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo)
        return;
    // The read handle has to be released before the new copy takes this name: Windows refuses to
    // replace a file that is still open.
    atual.close();
    QSaveFile w(destino);
    // The three steps run in this order and stop at the first failure, so commit is reached only
    // after a complete write. Without commit, QSaveFile drops its temporary file and an earlier
    // copy at the destination stays as it was.
    if (!w.open(QIODevice::WriteOnly) || w.write(conteudo) != conteudo.size() || !w.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo ") + destino + QStringLiteral(": ") +
                    w.errorString());
}

// Gives text, not a number: the page shows these values exactly as formatted here and does no
// arithmetic on them. The per cent sign of the reach is added by the script.
QString Numero(const char *mascara, double v) { return FormataNumero(QLatin1String(mascara), v); }

} // namespace

// Colour of one firm's row, from the reach in per cent and the actual number of points. The limits
// belong to the better colour: 90 gives Azul, 89.9 Verde, 50 Verde and 49.9 Amarelo.
QString PaginaMapa::Cor(double PcPontos, double QtPontosAtual)
{
    // Tested before the percentage, so a firm without points is Vermelho whatever its reach says:
    // a row with 95 per cent and 0 actual points doesn't become Azul.
    if (QtPontosAtual <= 0)
        return QStringLiteral("Vermelho");
    if (PcPontos >= 90)
        return QStringLiteral("Azul");
    if (PcPontos >= 50)
        return QStringLiteral("Verde");
    return QStringLiteral("Amarelo");
}

// Picks the colour of a city's single marker from the colours of its firms, so that a badly
// covered firm shows on the map even when the others do well. Azul, Verde and Amarelo together
// give Amarelo.
QString PaginaMapa::PiorCor(const QStringList &cores)
{
    // Listed from worst to best, and the first one found in the list wins; the order of this table
    // is the whole rule.
    static const char *const ordem[] = {"Vermelho", "Amarelo", "Verde", "Azul"};
    for (const char *c : ordem)
        if (cores.contains(QLatin1String(c)))
            return QLatin1String(c);
    // Reached when no known colour is in the list. value(0) gives the first entry, or an empty
    // text for an empty list, where an index would be out of range.
    return cores.value(0);
}

// Names of the cities that can't be drawn, in the order they first come. The rows come one per
// firm, so a city with three firms is named once.
QStringList PaginaMapa::CidadesSemPosicao(const QList<TCidadeMapa> &cidades)
{
    QStringList nomes;
    // Keyed by the city's code and not by its name: two different cities that share a name are
    // both listed.
    QSet<int> vistas;
    for (const TCidadeMapa &c : cidades)
        if (!c.TemPosicao() && !vistas.contains(c.CdCidade)) {
            vistas.insert(c.CdCidade);
            nomes << c.DsCidade;
        }
    return nomes;
}

// The same four colours as the CORES table of the page's script, so that a colour shown in the
// window matches the markers; change both together. Any other name, an empty one included, gets
// the red of Vermelho.
QColor PaginaMapa::CorLegenda(const QString &cor)
{
    if (cor == QLatin1String("Azul"))
        return QColor(0x1e, 0x5b, 0xd8);
    if (cor == QLatin1String("Verde"))
        return QColor(0x1f, 0x9d, 0x3a);
    if (cor == QLatin1String("Amarelo"))
        return QColor(0xf0, 0xc4, 0x19);
    return QColor(0xd7, 0x26, 0x3d);
}

QString PaginaMapa::JsonParaScript(const QByteArray &json)
{
    QString t = QString::fromUtf8(json);
    t.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
    t.replace(QLatin1Char('>'), QLatin1String("\\u003e"));
    t.replace(QLatin1Char('&'), QLatin1String("\\u0026"));
    // These two are the Unicode line and paragraph separators: JSON allows them raw in a string,
    // while older JavaScript takes them as a line end and fails to parse the script.
    t.replace(QChar(0x2028), QLatin1String("\\u2028"));
    t.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return t;
}

// Builds the whole page in memory and touches no file. cidades holds one row per city and firm and
// becomes the markers; lugares holds the places shown as small named dots when the view is close.
QString PaginaMapa::Html(const QList<TCidadeMapa> &cidades, const QList<TCidadeMapa> &lugares,
                         const TOpcoesMapa &opcoes)
{
    // One marker per city, in the order the cities first come, with the
    // rows of its firms.
    QList<int> ordem;
    // Keeps pointers to the caller's rows, which hold because the list is constant and outlives
    // this call. A QHash has no order of its own, so ordem records the codes as they first come.
    QHash<int, QList<const TCidadeMapa *>> porCidade;
    for (const TCidadeMapa &c : cidades) {
        // Rows left out here are the ones CidadesSemPosicao reports.
        if (!c.TemPosicao())
            continue;
        auto it = porCidade.find(c.CdCidade);
        if (it == porCidade.end()) {
            ordem << c.CdCidade;
            // insert gives the position of the new entry, so the append below works the same for a
            // new city and a known one. It also means no group stays empty, which the call to
            // first() further down relies on.
            it = porCidade.insert(c.CdCidade, {});
        }
        it->append(&c);
    }
    QJsonArray lista;
    for (int cd : ordem) {
        const QList<const TCidadeMapa *> &linhas = porCidade[cd];
        // Place, name and population are taken from the city's first row; the other rows add only
        // their firm.
        const TCidadeMapa &c = *linhas.first();
        QJsonArray firmas;
        QStringList cores;
        for (const TCidadeMapa *f : linhas) {
            cores << Cor(f->PcPontos, f->QtPontosAtual);
            // The script reads these by position, 0 to 4: firm, ideal, actual, reach and colour.
            // An entry added anywhere but at the end shifts the ones its popup uses.
            firmas.append(QJsonArray{f->DsFornecedor, Numero("#,##0.0", f->QtPontosIdeal),
                                     Numero("#,##0.0", f->QtPontosAtual), Numero("#,##0.0", f->PcPontos), cores.last()});
        }
        // Also read by position, with the firms at 5. Going through text rounds the coordinates to
        // six decimals, so -25.4283561 goes into the page as -25.428356. Cities whose firms are
        // Azul and Vermelho get a Vermelho marker.
        lista.append(QJsonArray{QString::number(c.VlLatitude, 'f', 6).toDouble(),
                                QString::number(c.VlLongitude, 'f', 6).toDouble(), PiorCor(cores), c.DsCidade,
                                Numero("#,##0", c.QtPopulacao), firmas});
    }
    // A city that already has a marker is left out, so its name isn't written twice at the same
    // spot.
    QJsonArray nomes;
    for (const TCidadeMapa &l : lugares)
        if (l.TemPosicao() && !porCidade.contains(l.CdCidade))
            nomes.append(QJsonArray{QString::number(l.VlLatitude, 'f', 6).toDouble(),
                                    QString::number(l.VlLongitude, 'f', 6).toDouble(), l.DsCidade});
    // The keys are the names the script uses on "dados". A blank tile address is trimmed to an
    // empty text, which JavaScript takes as false: the script then adds no tile layer and writes
    // the country names itself.
    QJsonObject dados;
    dados.insert(QStringLiteral("cidades"), lista);
    dados.insert(QStringLiteral("lugares"), nomes);
    dados.insert(QStringLiteral("tiles"), opcoes.EnderecoTiles.trimmed());
    // Leaflet writes the attribution as markup.
    dados.insert(QStringLiteral("atribuicao"), opcoes.Atribuicao.toHtmlEscaped());

    QString h;
    // Only a first guess at the size, to save reallocations: 500 rows reserve 60,200 characters,
    // and the text grows beyond that by itself.
    h.reserve(200 + cidades.size() * 120);
    // The libraries are loaded in the head, ahead of the page's own script, and their relative
    // addresses point at the folder Grava fills. The ids of the body's elements are looked up by
    // the script. "var dados = " is left open for the JSON that follows, and the strict mode set
    // before it also covers the script appended after it.
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"UTF-8\">\n"
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                        "<title>Mapa de Cidades</title>\n"
                        "<link rel=\"stylesheet\" href=\"leaflet/leaflet.css\">\n<style>");
    h += QLatin1String(Estilo);
    h += QStringLiteral("</style>\n<script src=\"leaflet/leaflet.js\"></script>\n"
                        "<script src=\"leaflet/qwebchannel.js\"></script>\n"
                        "<script src=\"leaflet/topojson-client.js\"></script>\n"
                        "<script src=\"leaflet/mapa-base.js\"></script>\n</head>\n<body>\n"
                        "<div id=\"mapCampo\" class=\"t1\"></div>\n"
                        "<div id=\"divcoordenadas\" style=\"display:none\"></div>\n"
                        "<p class=\"n1\">Endere&ccedil;o: <input type=\"text\" id=\"dsendereco\" size=\"50\" class=\"t1\">"
                        " <button type=\"button\" id=\"btnPesq2\" class=\"b1\" title=\"Pesquisar no Mapa\">Pesquisar</button>"
                        "</p>\n<script>\n'use strict';\nvar dados = ");
    h += JsonParaScript(QJsonDocument(dados).toJson(QJsonDocument::Compact));
    h += QStringLiteral(";\n");
    // Read as Latin-1, one character per byte: an accented letter typed into the script as UTF-8
    // would show as two wrong characters. Text with accents has to come in through the data, which
    // is decoded as UTF-8.
    h += QLatin1String(ScriptPagina);
    h += QStringLiteral("</script>\n</body>\n</html>\n");
    return h;
}

// Writes the page and everything it loads under pastaPagina and returns the path of the HTML file
// to open. Raises EErro if the folder, a script or the page can't be written.
QString PaginaMapa::Grava(const QString &pastaPagina, const QList<TCidadeMapa> &cidades,
                          const QList<TCidadeMapa> &lugares, const TOpcoesMapa &opcoes)
{
    const QDir pasta(pastaPagina);
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // the page can be written again in the same place.
    if (!pasta.mkpath(QStringLiteral("leaflet")))
        throw EErro(QStringLiteral("Não foi possível criar a pasta ") + pasta.filePath(QStringLiteral("leaflet")));
    // The scripts go first: if one of them fails, the exception leaves before the page is
    // replaced, and the previous page stays in place.
    for (const TScript &s : Scripts)
        Copia(s, pasta.filePath(QStringLiteral("leaflet/") + QLatin1String(s.Nome)));
    const QString arquivo = pasta.filePath(QStringLiteral("pesquisa.html"));
    // Encoded as the page's charset declares. The write below is checked against this size in
    // bytes, which differs from the number of characters as soon as a name has an accent.
    const QByteArray texto = Html(cidades, lugares, opcoes).toUtf8();
    // Written whole under a temporary name: a failed write keeps the last page.
    QSaveFile w(arquivo);
    if (!w.open(QIODevice::WriteOnly) || w.write(texto) != texto.size() || !w.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") +
                    w.errorString());
    return arquivo;
}
