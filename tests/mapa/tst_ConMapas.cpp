// The coverage map on a small fixture, offscreen and without tiles: the page
// in the window's private folder with the program's own scripts and base map,
// every request of the page kept on the machine, the markers (one per city,
// its firms listed) and their colours by the legend, a hostile city name
// shown as text, the cities without a place told, the place marked (clicked,
// dragged or searched) stored as a client's coordinates through the channel
// and read back from the database, and the refusals.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "mapa/UConMapas.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "app/RegistraJanelas.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QWebEngineView>

namespace {
// The hostile name: closes the script, injects an element, carries entities.
const QString NomeHostil = QStringLiteral("</script><img src=x onerror=\"korvane=1\">&amp;");

QVariant Js(TConMapas &j, const QString &script)
{
    QVariant r;
    bool feito = false;
    j.Pagina->runJavaScript(script, [&](const QVariant &v) {
        r = v;
        feito = true;
    });
    if (!QTest::qWaitFor([&] { return feito; }, 15000))
        qWarning("script sem resposta: %s", qPrintable(script));
    return r;
}

// Waits until the page is loaded and its channel is connected.
bool Pronta(TConMapas &j)
{
    return QTest::qWaitFor(
        [&] {
            bool pronto = false;
            bool feito = false;
            j.Pagina->runJavaScript(QStringLiteral("document.body && document.body.getAttribute('data-canal') === '1'"),
                                    [&](const QVariant &v) {
                                        pronto = v.toBool();
                                        feito = true;
                                    });
            if (!QTest::qWaitFor([&] { return feito; }, 5000))
                return false;
            return pronto;
        },
        20000);
}

// Every marker as "city=colour", in drawing order (the city's name is its
// label).
QStringList Marcadores(TConMapas &j)
{
    return Js(j, QStringLiteral("marcadores.map(function (m) { m.openTooltip();"
                                " return m.getTooltip().getElement().textContent + '=' + m.cor; })"))
        .toStringList();
}

// Each colour's share of the view's pixels, for the colours asked.
QList<double> Cores(const QImage &imagem, const QList<QColor> &cores)
{
    QList<double> n(cores.size(), 0);
    const QImage i = imagem.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < i.height(); y += 2)
        for (int x = 0; x < i.width(); x += 2) {
            const QColor p = i.pixelColor(x, y);
            for (int k = 0; k < cores.size(); ++k)
                if (std::abs(p.red() - cores[k].red()) + std::abs(p.green() - cores[k].green()) +
                        std::abs(p.blue() - cores[k].blue()) <= 12)
                    n[k] += 4.0 / (i.width() * i.height());
        }
    return n;
}

void Digita(QLineEdit *e, const QString &texto)
{
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

// Atualizar by keyboard, then the new page.
void Atualiza(TConMapas &j)
{
    QSignalSpy carregada(&j, &TConMapas::PaginaCarregada);
    j.btnAtualizar->setFocus();
    QTest::keyClick(j.btnAtualizar, Qt::Key_Space);
    QVERIFY(carregada.wait(20000) || carregada.count() > 0);
    QVERIFY(Pronta(j));
}

// "Marcar Local", then a click on the map at the place: true when the
// window got the mark.
bool Marca(TConMapas &j, const QString &lat, const QString &lng)
{
    Js(j, QStringLiteral("document.getElementById('btnMarcar').click();"
                         " map.fire('click', {latlng: L.latLng(%1, %2)}); true")
              .arg(lat, lng));
    const QString esperado = QString::number(lat.toDouble(), 'f', 6) + QLatin1Char('|') +
                             QString::number(lng.toDouble(), 'f', 6);
    return QTest::qWaitFor([&] { return j.CanalMapa->Coordenadas == esperado; }, 10000);
}

QString Coordenadas(int cliente)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT COALESCE(VlLatitude::TEXT, '-'), COALESCE(VlLongitude::TEXT, '-')"
                                         " FROM Clientes WHERE CdCliente = :c"),
                          {{QStringLiteral("c"), cliente}});
    return q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QString();
}

// A picker's script: the row of key `cliente` picked by double click; 0
// cancels.
std::function<int(QDialog &)> EscolheLinha(int cliente, QStringList *abertas)
{
    return [=](QDialog &d) {
        *abertas << QString::fromLatin1(d.metaObject()->className());
        auto *b = qobject_cast<TBrwPadrao *>(&d);
        if (!b || cliente == 0)
            return int(TBrwPadrao::mrCancel);
        b->Modelo()->ContaAgora();
        const int linha = b->DBGrid1->Modelo()->LocalizaChave({cliente});
        if (linha < 0)
            return int(TBrwPadrao::mrCancel);
        b->DBGrid1->VaiParaLinha(linha);
        b->DBGrid1DblClick();
        return b->result();
    };
}
} // namespace

class TestConMapas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("conmapas"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        DMParametros->QtDiasClienteFabrica = 60;
        // Firm 5: one point of sale per 1,000 inhabitants. ALFA 10 ideal and
        // 9 recent clients (90 %), BETA 4 and 2 (50 %), the hostile city 20
        // and 1 (5 %), DELTA 5 and none; firm 6 has no population per point.
        Executa(QStringLiteral("INSERT INTO Estados (CdEstado, DsEstado) VALUES ('TS', 'TESTE')"));
        Executa(QStringLiteral("INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, QtPopulacao, VlLatitude, VlLongitude)"
                               " VALUES (9101, 'ALFA', 'TS', 10000, -26.9, -49.0), (9102, 'BETA', 'TS', 4000, -27.1, -49.2),"
                               " (9103, :hostil, 'TS', 20000, -27.5, -50.1), (9104, 'DELTA', 'TS', 5000, -28.0, -50.5),"
                               " (9105, 'SEM POSICAO', 'TS', 9000, NULL, NULL)"),
                {{QStringLiteral("hostil"), NomeHostil}});
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, QtPopulacaoPonto,"
                               " InTipo, InStatus) VALUES (5, 'FIRMA CINCO', 'CINCO', 1000, 0, 1), (6, 'FIRMA SEIS', 'SEIS', NULL, 0, 1)"));
        // Clients 1-9 in ALFA, 11-12 in BETA, 21 in the hostile city, 31 in
        // DELTA with an order older than the window; 40 with no order.
        Executa(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, CdCidade, InStatus, InTipo, InTipoPessoa)"
            " SELECT n, 'CLIENTE ' || n, CASE WHEN n < 10 THEN 9101 WHEN n < 20 THEN 9102 WHEN n < 30 THEN 9103"
            " ELSE 9104 END, 1, 0, 1 FROM unnest(ARRAY[1,2,3,4,5,6,7,8,9,11,12,21,31,40]) n"));
        Executa(QStringLiteral(
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, InStatus, DtFechamento)"
            " SELECT 1000 + n, n, 5, 1, CASE WHEN n = 31 THEN LOCALTIMESTAMP - INTERVAL '90 days'"
            " ELSE LOCALTIMESTAMP - INTERVAL '5 days' END FROM unnest(ARRAY[1,2,3,4,5,6,7,8,9,11,12,21,31]) n"));
    }
    void init() { m_mensagens.clear(); }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }

    // The legend's grades at their edges.
    void cores_data()
    {
        QTest::addColumn<double>("pc");
        QTest::addColumn<double>("atual");
        QTest::addColumn<QString>("cor");
        QTest::newRow("100") << 133.3 << 4.0 << "Azul";
        QTest::newRow("90") << 90.0 << 9.0 << "Azul";
        QTest::newRow("89,99") << 89.99 << 8.0 << "Verde";
        QTest::newRow("50") << 50.0 << 2.0 << "Verde";
        QTest::newRow("49,99") << 49.99 << 2.0 << "Amarelo";
        QTest::newRow("1,5") << 1.5 << 1.0 << "Amarelo";
        QTest::newRow("0,5") << 0.5 << 1.0 << "Amarelo";
        QTest::newRow("sem ideal") << 0.0 << 3.0 << "Amarelo";
        QTest::newRow("sem pontos") << 0.0 << 0.0 << "Vermelho";
    }
    void cores()
    {
        QFETCH(double, pc);
        QFETCH(double, atual);
        QFETCH(QString, cor);
        QCOMPARE(PaginaMapa::Cor(pc, atual), cor);
    }

    // The marked text: each part cut to 10 characters, 0 when not a number.
    void coordenadas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("normal") << "-26.912345|-49.065432" << -26.912345 << -49.065432;
        QTest::newRow("cortada") << "-26.91234567|-149.0654321" << -26.912345 << -149.06543;
        QTest::newRow("vazia") << "" << 0.0 << 0.0;
        QTest::newRow("sem longitude") << "-26.9|" << -26.9 << 0.0;
        QTest::newRow("texto") << "abc|-49.1" << 0.0 << -49.1;
        QTest::newRow("linhas") << " -10.5|-40.25 \nlixo" << -10.5 << -40.25;
    }
    void coordenadas()
    {
        QFETCH(QString, texto);
        QFETCH(double, lat);
        QFETCH(double, lng);
        double a = 99, b = 99;
        TConMapas::LeCoordenadas(texto, a, b);
        QCOMPARE(a, lat);
        QCOMPARE(b, lng);
    }

    // From the menu: the window fits the screen; the page is in a folder of
    // the window alone (0700, gone with the window) with its scripts and
    // base map beside it; it draws land, sea, coast, borders and country
    // names without markers, and every request it made stayed in its folder.
    void abrePeloMenu()
    {
        RegistraJanelas();
        QVERIFY(JanelasMenu::Existe(QStringLiteral("TConMapas")));
        QSize pedido;
        QStringList antes, arquivos;
        QVariant centro, base;
        QString pasta, html;
        QFileDevice::Permissions permissoes;
        QList<QUrl> pedidos, bloqueados;
        QList<double> cores;
        ComRoteiro([] { return JanelasMenu::Abre(QStringLiteral("TConMapas"), nullptr, {}); },
                   [&](QDialog &d) {
                       auto &j = static_cast<TConMapas &>(d);
                       pedido = j.minimumSizeHint().expandedTo(j.minimumSize());
                       pasta = j.PastaPagina();
                       permissoes = QFile::permissions(pasta);
                       if (Pronta(j)) {
                           antes = Marcadores(j);
                           centro = Js(j, QStringLiteral("map.getCenter().lat.toFixed(1) + '|' + map.getCenter().lng.toFixed(1) + '|' + map.getZoom()"));
                           base = Js(j, QStringLiteral("map.getPane('base').querySelectorAll('canvas').length + '|' +"
                                                       " (nomesPaises.length > 100) + '|' + nomesPaises.some(function (t)"
                                                       " { return t.getElement().textContent === 'Brazil'; })"));
                           QTest::qWait(500);
                           cores = Cores(j.WebBrowser1->grab().toImage(), {QColor(0xb9, 0xd3, 0xe6), QColor(0xf4, 0xf1, 0xe4),
                                                                           QColor(0x8c, 0x6f, 0x5a)});
                       }
                       for (const char *a : {"pesquisa.html", "leaflet/leaflet.js", "leaflet/leaflet.css",
                                             "leaflet/qwebchannel.js", "leaflet/topojson-client.js", "leaflet/mapa-base.js"})
                           if (QFile::exists(QDir(pasta).filePath(QLatin1String(a))))
                               arquivos << QLatin1String(a);
                       QFile f(j.ArquivoPagina);
                       if (f.open(QIODevice::ReadOnly))
                           html = QString::fromUtf8(f.readAll());
                       pedidos = j.FiltroPedidos->Pedidos;
                       bloqueados = j.FiltroPedidos->Bloqueados;
                       const QString tela = qEnvironmentVariable("KORVANE_GUARDA_TELA");
                       if (!tela.isEmpty())
                           j.grab().save(QDir(tela).filePath(QStringLiteral("mapa-vazio.png")));
                       QTest::keyClick(j.Fornecedor.Codigo, Qt::Key_Escape);
                       return j.result();
                   });
        QVERIFY(pedido.width() <= 1366 && pedido.height() <= 768 - 30);
        QCOMPARE(antes, QStringList());
        QCOMPARE(centro.toString(), QStringLiteral("-25.0|-50.0|5"));
        QCOMPARE(base.toString(), QStringLiteral("1|true|true"));
        // Sea, land and borders each cover part of the view.
        QCOMPARE(cores.size(), 3);
        QVERIFY2(cores[0] > 0.05 && cores[1] > 0.05 && cores[2] > 0.0005,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(cores[0]).arg(cores[1]).arg(cores[2])));
        // The folder: new, private, in the runtime folder, gone afterwards.
        QVERIFY(QFileInfo(pasta).fileName().startsWith(QLatin1String("korvane-mapa-")));
        QCOMPARE(QFileInfo(pasta).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
        QCOMPARE(permissoes & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QVERIFY(!QFileInfo::exists(pasta));
        QCOMPARE(arquivos, (QStringList{"pesquisa.html", "leaflet/leaflet.js", "leaflet/leaflet.css",
                                        "leaflet/qwebchannel.js", "leaflet/topojson-client.js", "leaflet/mapa-base.js"}));
        const QRegularExpression fonte(QStringLiteral("<script[^>]*src=\"([^\"]*)\""));
        QStringList fontes;
        for (auto it = fonte.globalMatch(html); it.hasNext();)
            fontes << it.next().captured(1);
        QCOMPARE(fontes, (QStringList{"leaflet/leaflet.js", "leaflet/qwebchannel.js", "leaflet/topojson-client.js",
                                      "leaflet/mapa-base.js"}));
        // No request left the machine: the page and its five files, from its folder.
        QStringList lidos;
        for (const QUrl &u : pedidos) {
            QVERIFY2(u.isLocalFile() && u.toLocalFile().startsWith(pasta + QLatin1Char('/')), qPrintable(u.toString()));
            lidos << u.toLocalFile().mid(pasta.size() + 1);
        }
        for (const char *a : {"pesquisa.html", "leaflet/leaflet.js", "leaflet/leaflet.css", "leaflet/qwebchannel.js",
                              "leaflet/topojson-client.js", "leaflet/mapa-base.js"})
            QVERIFY2(lidos.contains(QLatin1String(a)), a);
        QCOMPARE(bloqueados, QList<QUrl>());
    }

    // What the page may load: its folder's files and the configured tiles.
    void pedidosPermitidos_data()
    {
        QTest::addColumn<QString>("tiles");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitido");
        const QString t = QStringLiteral("https://{s}.tiles.exemplo.com.br/mapa/{z}/{x}/{y}.png?chave=1");
        QTest::newRow("pagina") << QString() << "@/pesquisa.html" << true;
        QTest::newRow("script") << QString() << "@/leaflet/leaflet.js" << true;
        QTest::newRow("fora da pasta") << QString() << "file:///etc/passwd" << false;
        QTest::newRow("subindo") << QString() << "@/../outra/pesquisa.html" << false;
        QTest::newRow("rede sem tiles") << QString() << "https://tiles.exemplo.com.br/mapa/5/1/2.png" << false;
        QTest::newRow("dados") << QString() << "data:image/png;base64,AAAA" << true;
        QTest::newRow("tile") << t << "https://a.tiles.exemplo.com.br/mapa/5/11/18.png?chave=1" << true;
        QTest::newRow("outro servidor") << t << "https://a.exemplo.org/mapa/5/11/18.png?chave=1" << false;
        QTest::newRow("outro caminho") << t << "https://a.tiles.exemplo.com.br/outro/5/11/18.png?chave=1" << false;
        QTest::newRow("servidor no marcador") << t << "https://x.y/.tiles.exemplo.com.br/mapa/5/1/1.png?chave=1" << false;
    }
    void pedidosPermitidos()
    {
        QFETCH(QString, tiles);
        QFETCH(QString, url);
        QFETCH(bool, permitido);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        QDir(pasta.path()).mkpath(QStringLiteral("leaflet"));
        QFile(QDir(pasta.path()).filePath(QStringLiteral("pesquisa.html"))).open(QIODevice::WriteOnly);
        TFiltroPedidosMapa f(pasta.path(), tiles);
        const QUrl u = url.startsWith(QLatin1Char('@')) ? QUrl::fromLocalFile(pasta.path() + url.mid(1)) : QUrl(url);
        QCOMPARE(f.Permitido(u), permitido);
    }

    // The main window's item is enabled and opens the map.
    void itemDoMenu()
    {
        RegistraJanelas();
        TMnuVendas m;
        m.FormShow();
        QAction *item = m.Item(QStringLiteral("Consultas/Clientes - Mapa de Cidades"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        QStringList abertas;
        ComRoteiro(
            [&] {
                item->trigger();
                return 0;
            },
            [&](QDialog &d) {
                abertas << QString::fromLatin1(d.metaObject()->className());
                return int(QDialog::Rejected);
            });
        QCOMPARE(abertas, QStringList{"TConMapas"});
        m.close();
    }

    // With firm 5, only the cities with points of sale, then all: each
    // marker's colour by the legend; the hostile name is text in the
    // tooltip and the page, and ran nothing.
    void marcadores()
    {
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        Digita(j.Fornecedor.Codigo, QStringLiteral("5"));
        QCOMPARE(j.Fornecedor.Nome->text(), QStringLiteral("FIRMA CINCO"));
        Atualiza(j);
        QCOMPARE(Marcadores(j), (QStringList{"ALFA=Azul", "BETA=Verde", NomeHostil + "=Amarelo"}));
        // DELTA, registered with a place but without a marker, is named on
        // the base map once the view is close; far out, no name.
        const QString lugares = QStringLiteral("lugares.getLayers().map(function (l) {"
                                               " return l.getTooltip().getElement().textContent; }).join('|')");
        QCOMPARE(Js(j, QStringLiteral("map.setView(L.latLng(-27.9, -50.3), 9, {animate: false}); ") + lugares)
                     .toString(),
                 QStringLiteral("DELTA"));
        QCOMPARE(Js(j, QStringLiteral("map.setView(L.latLng(-27.9, -50.3), 6, {animate: false}); ") + lugares)
                     .toString(),
                 QString());
        j.cbxCidadesComPV->setChecked(false);
        Atualiza(j);
        QCOMPARE(Marcadores(j), (QStringList{"ALFA=Azul", "BETA=Verde", NomeHostil + "=Amarelo", "DELTA=Vermelho"}));
        const QString tela = qEnvironmentVariable("KORVANE_GUARDA_TELA");
        if (!tela.isEmpty()) {
            Js(j, QStringLiteral("marcadores[0].openPopup(); true"));
            QTest::qWait(300);
            j.grab().save(QDir(tela).filePath(QStringLiteral("mapa-cidades.png")));
        }
        // The popup of ALFA with the Brazilian separators.
        QCOMPARE(Js(j, QStringLiteral("marcadores[0].openPopup(); marcadores[0].getPopup().getElement()"
                                      ".querySelector('.leaflet-popup-content').innerText"))
                     .toString()
                     .simplified(),
                 QStringLiteral("ALFA Populacao: 10.000 Pontos Ideal: 10,0 Pontos Atual: 9,0 Alcance: 90,0%"));
        // The hostile name: one text node, nothing injected or run.
        QCOMPARE(Js(j, QStringLiteral("marcadores[2].openTooltip(); marcadores[2].getTooltip().getElement()"
                                      ".querySelectorAll('*').length"))
                     .toInt(),
                 1);  // the tooltip's own span
        QCOMPARE(Js(j, QStringLiteral("typeof korvane + '|' + document.querySelectorAll('img[src=x]').length +"
                                      " '|' + document.scripts.length"))
                     .toString(),
                 QStringLiteral("undefined|0|5"));
        // Without a firm: one marker per city, drawn with the lowest grade
        // of its firms (SEIS reaches none), every firm listed in its popup.
        Digita(j.Fornecedor.Codigo, QString());
        QCOMPARE(j.Fornecedor.Nome->text(), QStringLiteral("[Todas]"));
        Atualiza(j);
        QCOMPARE(Marcadores(j), (QStringList{"ALFA=Vermelho", "BETA=Vermelho", NomeHostil + "=Vermelho", "DELTA=Vermelho"}));
        const int firmas = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Fornecedores")).toInt();
        QCOMPARE(Js(j, QStringLiteral("marcadores.map(function (m) { return m.firmas; }).join(',')")).toString(),
                 QStringList(4, QString::number(firmas)).join(QLatin1Char(',')));
        const QStringList linhas = Js(j, QStringLiteral("marcadores[0].openPopup(); Array.prototype.map.call("
                                                        "marcadores[0].getPopup().getElement().querySelectorAll('.firma'),"
                                                        " function (d) { return d.textContent; })"))
                                       .toStringList();
        QCOMPARE(linhas.size(), firmas);
        QVERIFY(linhas.contains(QStringLiteral("CINCO Ideal: 10,0 Atual: 9,0 Alcance: 90,0%")));
        QVERIFY(linhas.contains(QStringLiteral("SEIS Ideal: 0,0 Atual: 0,0 Alcance: 0,0%")));
        QVERIFY(m_mensagens.isEmpty());
        QVERIFY(j.LabelSemCoordenadas->isHidden());
    }

    // A city of the clients without coordinates is left off the map and the
    // window says which and where to place it.
    void cidadesSemCoordenadas()
    {
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, CdCidade, InStatus, InTipo, InTipoPessoa)"
                               " VALUES (41, 'CLIENTE 41', 9105, 1, 0, 1)"));
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, InStatus, DtFechamento)"
                               " VALUES (1041, 41, 5, 1, LOCALTIMESTAMP - INTERVAL '5 days')"));
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        QVERIFY(j.LabelSemCoordenadas->isHidden());
        Digita(j.Fornecedor.Codigo, QStringLiteral("5"));
        Atualiza(j);
        QCOMPARE(Marcadores(j).size(), 3);
        QVERIFY(!j.LabelSemCoordenadas->isHidden());
        QCOMPARE(j.LabelSemCoordenadas->text(),
                 QStringLiteral("1 cidade de clientes não aparece no mapa por não ter coordenadas (SEM POSICAO/TS)."
                                " Informe a Latitude e a Longitude de cada uma em Tabelas Básicas > Cidades e clique em"
                                " \"Atualizar\"."));
        // Firm 6 has no client there.
        Digita(j.Fornecedor.Codigo, QStringLiteral("6"));
        Atualiza(j);
        QVERIFY(j.LabelSemCoordenadas->isHidden());
        Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido = 1041"));
        Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente = 41"));
    }

    // An unknown firm code keeps the focus and says so; F2 picks one.
    void representada()
    {
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        Digita(j.Fornecedor.Codigo, QStringLiteral("77"));
        QCOMPARE(m_mensagens, QStringList{"Representada não cadastrado(a) !"});
        QCOMPARE(j.Fornecedor.Nome->text(), QStringLiteral("[Todas]"));
        QCOMPARE(QApplication::focusWidget(), j.Fornecedor.Codigo);
        // F2 opens the firm picker; the picked firm fills the box.
        QStringList abertas;
        ComRoteiro(
            [&] {
                QTest::keyClick(j.Fornecedor.Codigo, Qt::Key_F2);
                return 0;
            },
            EscolheLinha(5, &abertas));
        QCOMPARE(abertas, QStringList{"TBrwFornecedores"});
        QCOMPARE(j.Fornecedor.Codigo->text(), QStringLiteral("5"));
        QCOMPARE(j.Fornecedor.Nome->text(), QStringLiteral("FIRMA CINCO"));
    }

    // Marking: the button's note, a click on the map, a drag; the client
    // picked gets the place and the page is written anew (no mark).
    void referenciaCliente()
    {
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        QStringList abertas;
        // Nothing marked yet.
        ComRoteiro([&] { j.btnReferenciaCliente->click(); return 0; }, EscolheLinha(0, &abertas));
        QCOMPARE(m_mensagens, QStringList{"Clique no botão \"Nova Referencia\" sobre o Mapa !"});
        QCOMPARE(abertas, QStringList());
        m_mensagens.clear();

        Js(j, QStringLiteral("document.getElementById('btnMarcar').click(); true"));
        QTRY_COMPARE(m_mensagens.size(), 1);
        QVERIFY(m_mensagens[0].startsWith(QStringLiteral("Clique no mapa sobre o local desejado")));
        Js(j, QStringLiteral("map.fire('click', {latlng: L.latLng(-26.5, -48.75)}); true"));
        QTRY_COMPARE(j.CanalMapa->Coordenadas, QStringLiteral("-26.500000|-48.750000"));
        // A second click moves nothing: one mark; the drag does.
        Js(j, QStringLiteral("map.fire('click', {latlng: L.latLng(-20, -40)}); true"));
        Js(j, QStringLiteral("simbolo.setLatLng(L.latLng(-26.9123456, -49.0654321)); simbolo.fire('dragend'); true"));
        QTRY_COMPARE(j.CanalMapa->Coordenadas, QStringLiteral("-26.912346|-49.065432"));

        // The picker cancelled: nothing stored, the mark kept.
        ComRoteiro([&] { j.btnReferenciaCliente->click(); return 0; }, EscolheLinha(0, &abertas));
        QCOMPARE(abertas, QStringList{"TBrwClientes"});
        QCOMPARE(Coordenadas(40), QStringLiteral("-|-"));
        QCOMPARE(j.CanalMapa->Coordenadas, QStringLiteral("-26.912346|-49.065432"));

        QSignalSpy carregada(&j, &TConMapas::PaginaCarregada);
        ComRoteiro([&] { j.btnReferenciaCliente->click(); return 0; }, EscolheLinha(40, &abertas));
        QCOMPARE(Coordenadas(40), QStringLiteral("-26.912346|-49.065432"));
        QVERIFY(m_mensagens.size() == 1);
        // The page written again: no mark left.
        QVERIFY(carregada.wait(20000) || carregada.count() > 0);
        QVERIFY(Pronta(j));
        QCOMPARE(j.CanalMapa->Coordenadas, QString());
        QCOMPARE(Js(j, QStringLiteral("simbolo === null && document.getElementById('divcoordenadas').textContent === ''"))
                     .toBool(),
                 true);
    }

    // "Cancelar" reloads the page and forgets the mark.
    void cancelaMarca()
    {
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        QVERIFY(Marca(j, QStringLiteral("-10"), QStringLiteral("-40")));
        QSignalSpy carregada(&j, &TConMapas::PaginaCarregada);
        Js(j, QStringLiteral("document.getElementById('btnCancelar').click(); true"));
        QVERIFY(carregada.wait(20000) || carregada.count() > 0);
        QCOMPARE(j.CanalMapa->Coordenadas, QString());
    }

    // The search finds a city of the register by name (and state) and marks
    // it; an unknown one is told.
    void pesquisa()
    {
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        Js(j, QStringLiteral("document.getElementById('dsendereco').value = 'beta/ts';"
                             " document.getElementById('btnPesq2').click(); true"));
        QTRY_COMPARE(j.CanalMapa->Coordenadas, QStringLiteral("-27.100000|-49.200000"));
        QVERIFY(m_mensagens.isEmpty());
        // A name with LIKE's wildcards finds nothing rather than anything.
        Js(j, QStringLiteral("document.getElementById('dsendereco').value = '%';"
                             " document.getElementById('btnPesq2').click(); true"));
        QTRY_COMPARE(m_mensagens, QStringList{"% nao existe"});
        QCOMPARE(j.CanalMapa->Coordenadas, QStringLiteral("-27.100000|-49.200000"));
    }

    // With a tile address configured the page asks that server for the
    // tiles of the view (a local one here), and the markers still show.
    void tilesConfigurados()
    {
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QStringList pedidos;
        QImage azulejo(256, 256, QImage::Format_RGB32);
        azulejo.fill(QColor(200, 220, 255));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        azulejo.save(&b, "PNG");
        connect(&servidor, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *s = servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [&, s] {
                    const QByteArray linha = s->readAll().split('\r').value(0);
                    pedidos << QString::fromLatin1(linha.split(' ').value(1));
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(png.size()) + "\r\n\r\n" + png);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        QSettings().setValue(QStringLiteral("ConMapas.EnderecoTiles"),
                             QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(servidor.serverPort()));
        TConMapas j;
        QSettings().remove(QStringLiteral("ConMapas.EnderecoTiles"));
        j.show();
        QVERIFY(Pronta(j));
        QTRY_VERIFY_WITH_TIMEOUT(!pedidos.isEmpty(), 15000);
        static const QRegularExpression caminho(QStringLiteral("^/5/\\d+/\\d+\\.png$"));
        QVERIFY2(caminho.match(pedidos.first()).hasMatch(), qPrintable(pedidos.first()));
        Digita(j.Fornecedor.Codigo, QStringLiteral("5"));
        Atualiza(j);
        QCOMPARE(Marcadores(j).size(), 3);
        QCOMPARE(j.FiltroPedidos->Bloqueados, QList<QUrl>());
    }

    // Storing into a client that does not exist is not reported as done.
    void clienteInexistente()
    {
        QVERIFY_THROWS_EXCEPTION(EErro, GravaCoordenadasCliente(999, -10, -40));
        try {
            GravaCoordenadasCliente(999, -10, -40);
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Cliente não cadastrado(a) !"));
        }
        GravaCoordenadasCliente(12, -10.1234567, -40.5);
        QCOMPARE(Coordenadas(12), QStringLiteral("-10.123457|-40.500000"));
    }

    // A read-only login is refused before the picker, and nothing changes.
    void somenteLeitura()
    {
        TUsuarioConsulta consulta(*m_sessao->Login, 2);
        TConMapas j;
        j.show();
        QVERIFY(Pronta(j));
        QVERIFY(Marca(j, QStringLiteral("-11"), QStringLiteral("-41")));
        m_mensagens.clear();
        QStringList abertas;
        ComRoteiro([&] { j.btnReferenciaCliente->click(); return 0; }, EscolheLinha(11, &abertas));
        QCOMPARE(abertas, QStringList());
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY(m_mensagens[0].startsWith(QStringLiteral("Não foi possível atualizar o Cliente: ")));
        QCOMPARE(Coordenadas(11), QStringLiteral("-|-"));
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    PreparaMotorMapa();
    QApplication app(argc, argv);
    TestConMapas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_ConMapas.moc"
