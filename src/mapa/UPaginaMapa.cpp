#include "UPaginaMapa.h"

#include "Formatos.h"
#include "data/Erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The page's script: the map, the markers, the reference mark and the
// search, all talking to the window through the "canal" object.
const char *const ScriptPagina = R"JS(
var CORES = {Azul: '#1e5bd8', Verde: '#1f9d3a', Amarelo: '#f0c419', Vermelho: '#d7263d'};
var map = null, bds = null, marcadores = [], canal = null;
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

// c: latitude, longitude, colour, city, population, ideal, actual, reach.
function cMkr(c) {
  var m = L.circleMarker(f1(c[0], c[1]), {radius: 6, weight: 1, color: '#333333', fillColor: CORES[c[2]],
                                          fillOpacity: 0.9});
  m.cor = c[2];
  m.bindTooltip(function () {
    var s = document.createElement('span');
    s.textContent = c[3];
    return s;
  });
  m.bindPopup(function () {
    var caixa = document.createElement('div');
    caixa.className = 't1';
    var n = document.createElement('b');
    n.textContent = c[3];
    caixa.appendChild(n);
    linha(caixa, 'Populacao:', c[4]);
    linha(caixa, 'Pontos Ideal:', c[5]);
    linha(caixa, 'Pontos Atual:', c[6]);
    linha(caixa, 'Alcance:', c[7] + '%');
    return caixa;
  });
  m.addTo(map);
  marcadores.push(m);
  bds.extend(m.getLatLng());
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
  for (var i = 0; i < dados.cidades.length; ++i)
    cMkr(dados.cidades[i]);
  if (marcadores.length > 0)
    map.fitBounds(bds, {padding: [20, 20], maxZoom: 12});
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

const char *const Estilo = R"CSS(
html, body { margin: 0; padding: 0; height: 100%; background: Beige; }
.t1 { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; }
.n1 { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; font-weight: bold; margin: 4px; }
.b1 { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; cursor: pointer; }
.leaflet-container { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; }
#mapCampo { width: 100%; height: calc(100% - 36px); background: Beige; }
.controleReferencia { margin-right: 7px !important; margin-top: 30px !important; }
.botaoMapa { font: 10pt Arial, sans-serif; padding: 0.9px 4px; border: 1px solid black; margin-bottom: 3px;
             text-align: center; min-width: 6em; white-space: nowrap; cursor: pointer; }
.marcar { color: black; background: yellow; }
.cancelar { color: white; background: OrangeRed; }
.referencia { background: #ff00ff; border: 2px solid black; border-radius: 50%; }
)CSS";

// The scripts the page loads, copied beside it from the program's resources.
const std::pair<const char *, const char *> Scripts[] = {
    {":/leaflet/leaflet.js", "leaflet.js"},
    {":/leaflet/leaflet.css", "leaflet.css"},
    {":/qtwebchannel/qwebchannel.js", "qwebchannel.js"},
};

void Copia(const QString &origem, const QString &destino)
{
    QFile r(origem);
    if (!r.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Arquivo do mapa não encontrado: ") + origem);
    const QByteArray conteudo = r.readAll();
    QFile atual(destino);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo)
        return;
    atual.close();
    QSaveFile w(destino);
    if (!w.open(QIODevice::WriteOnly) || w.write(conteudo) != conteudo.size() || !w.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo ") + destino + QStringLiteral(": ") +
                    w.errorString());
}

QString Numero(const char *mascara, double v) { return FormataNumero(QLatin1String(mascara), v); }

} // namespace

QString PaginaMapa::Cor(double PcPontos, double QtPontosAtual)
{
    if (QtPontosAtual <= 0)
        return QStringLiteral("Vermelho");
    if (PcPontos >= 90)
        return QStringLiteral("Azul");
    if (PcPontos >= 50)
        return QStringLiteral("Verde");
    return QStringLiteral("Amarelo");
}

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
    t.replace(QChar(0x2028), QLatin1String("\\u2028"));
    t.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return t;
}

QString PaginaMapa::Html(const QList<TCidadeMapa> &cidades, const TOpcoesMapa &opcoes)
{
    QJsonArray lista;
    for (const TCidadeMapa &c : cidades) {
        lista.append(QJsonArray{QString::number(c.VlLatitude, 'f', 6).toDouble(),
                                QString::number(c.VlLongitude, 'f', 6).toDouble(), Cor(c.PcPontos, c.QtPontosAtual),
                                c.DsCidade, Numero("#,##0", c.QtPopulacao), Numero("#,##0.0", c.QtPontosIdeal),
                                Numero("#,##0.0", c.QtPontosAtual), Numero("#,##0.0", c.PcPontos)});
    }
    QJsonObject dados;
    dados.insert(QStringLiteral("cidades"), lista);
    dados.insert(QStringLiteral("tiles"), opcoes.EnderecoTiles.trimmed());
    // Leaflet writes the attribution as markup.
    dados.insert(QStringLiteral("atribuicao"), opcoes.Atribuicao.toHtmlEscaped());

    QString h;
    h.reserve(200 + cidades.size() * 120);
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"UTF-8\">\n"
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                        "<title>Mapa de Cidades</title>\n"
                        "<link rel=\"stylesheet\" href=\"leaflet/leaflet.css\">\n<style>");
    h += QLatin1String(Estilo);
    h += QStringLiteral("</style>\n<script src=\"leaflet/leaflet.js\"></script>\n"
                        "<script src=\"leaflet/qwebchannel.js\"></script>\n</head>\n<body>\n"
                        "<div id=\"mapCampo\" class=\"t1\"></div>\n"
                        "<div id=\"divcoordenadas\" style=\"display:none\"></div>\n"
                        "<p class=\"n1\">Endere&ccedil;o: <input type=\"text\" id=\"dsendereco\" size=\"50\" class=\"t1\">"
                        " <button type=\"button\" id=\"btnPesq2\" class=\"b1\" title=\"Pesquisar no Mapa\">Pesquisar</button>"
                        "</p>\n<script>\n'use strict';\nvar dados = ");
    h += JsonParaScript(QJsonDocument(dados).toJson(QJsonDocument::Compact));
    h += QStringLiteral(";\n");
    h += QLatin1String(ScriptPagina);
    h += QStringLiteral("</script>\n</body>\n</html>\n");
    return h;
}

QString PaginaMapa::Pasta()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString pasta = QDir(base).filePath(QStringLiteral("korvane-mapa"));
    QDir d;
    if (!d.exists(pasta)) {
        if (!d.mkpath(QDir(pasta).filePath(QStringLiteral("leaflet"))))
            throw EErro(QStringLiteral("Não foi possível criar a pasta ") + pasta);
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    d.mkpath(QDir(pasta).filePath(QStringLiteral("leaflet")));
    return pasta;
}

QString PaginaMapa::Grava(const QList<TCidadeMapa> &cidades, const TOpcoesMapa &opcoes)
{
    const QDir pasta(Pasta());
    for (const auto &[origem, nome] : Scripts)
        Copia(QLatin1String(origem), pasta.filePath(QStringLiteral("leaflet/") + QLatin1String(nome)));
    const QString arquivo = pasta.filePath(QStringLiteral("pesquisa.html"));
    const QByteArray texto = Html(cidades, opcoes).toUtf8();
    // Written whole under a temporary name: a failed write keeps the last page.
    QSaveFile w(arquivo);
    if (!w.open(QIODevice::WriteOnly) || w.write(texto) != texto.size() || !w.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") +
                    w.errorString());
    return arquivo;
}
