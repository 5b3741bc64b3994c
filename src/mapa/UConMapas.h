#pragma once
// The coverage map: the cities as markers coloured by how well a represented
// firm covers them with points of sale, on a Leaflet page in Qt WebEngine; a
// place marked on the map is stored as a client's coordinates. The page
// talks to the window through a QWebChannel object.

#include "UPaginaMapa.h"
#include "registries/URotClientes.h"

#include <QDialog>
#include <QRegularExpression>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>

class QButtonGroup;
class QLabel;
class QTemporaryDir;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QWebChannel;
class QWebEngineView;
class TCamposFiltro;
class TConexao;
class TDMRelClientes;

// The page's side of the window: the marked place and the city search.
class TCanalMapa : public QObject {
    Q_OBJECT
public:
    explicit TCanalMapa(QObject *dono = nullptr) : QObject(dono) {}
    // "latitude|longitude" of the reference mark; empty without one.
    QString Coordenadas;
    Q_INVOKABLE void Marca(const QString &coordenadas);
    Q_INVOKABLE void Cancela();
    // The place of a city typed as "name", "name/UF" or "name - UF": its
    // latitude and longitude, empty when no city with coordinates has it.
    Q_INVOKABLE QVariantList Pesquisa(const QString &texto);

signals:
    void Marcado(const QString &coordenadas);
};

// Alerts of the page go to the program's message service; the page never
// leaves its own folder.
class TPaginaMapaWeb : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl &origem, const QString &mensagem) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType tipo, bool principal) override;
};

// What the page may load: its own files, and the tiles of the configured
// address; anything else is blocked, so without tiles no request leaves the
// machine. Every request is listed, allowed or not.
class TFiltroPedidosMapa : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    TFiltroPedidosMapa(const QString &pasta, const QString &enderecoTiles, QObject *dono = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    bool Permitido(const QUrl &url) const;
    QList<QUrl> Pedidos, Bloqueados;

private:
    QString m_pasta;
    QRegularExpression m_tiles;
};

class TConMapas : public QDialog {
    Q_OBJECT
public:
    explicit TConMapas(QWidget *dono = nullptr);
    ~TConMapas() override;

    QString ArquivoPagina;
    // Settings "ConMapas.EnderecoTiles" and "ConMapas.Atribuicao": the tile
    // address ({z}/{x}/{y}); none draws the markers over a plain ground.
    TOpcoesMapa Opcoes;
    TDMRelClientes *DMRelClientes;

    TCampoCodigo Fornecedor;  // EditCdFornecedor, sbFornecedores, EditDsFornecedor
    QGroupBox *GroupAnalise;
    QButtonGroup *rgAnaliseRepresentada;
    QCheckBox *cbxCidadesComPV;
    QPushButton *btnAtualizar, *btnReferenciaCliente, *btnFechar;
    QGroupBox *GroupBoxMapa;
    QWebEngineView *WebBrowser1;
    TPaginaMapaWeb *Pagina;
    QWebChannel *Canal;
    TCanalMapa *CanalMapa;
    QPlainTextEdit *MemoRetornoMapa;
    // The cities of the result that have no place, and how to give them one.
    QLabel *LabelSemCoordenadas;
    TCamposFiltro *Campos;
    TFiltroPedidosMapa *FiltroPedidos;
    // The window's own folder (0700) of the page and its scripts, removed
    // with the window.
    QString PastaPagina() const;

    int Executa();
    // Writes the page from the city rows and shows it; a write error is
    // shown and the browser keeps its page.
    void GerarPagina();
    void btnAtualizarClick();
    void btnReferenciaClienteClick();
    // The rows drawn as markers: none before the first "Atualizar".
    QList<TCidadeMapa> qCidades() const;
    // The registered cities with a place: names on the base map.
    QList<TCidadeMapa> Lugares() const;
    // "lat|lng": each part cut to 10 characters and read as a number (0 when
    // it is not one).
    static void LeCoordenadas(const QString &texto, double &Latitude, double &Longitude);

signals:
    void PaginaCarregada(bool ok);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void MostraSemCoordenadas();
    std::unique_ptr<QTemporaryDir> m_pasta;
    bool m_atualizado = false;
    bool m_mostrada = false;
};

// Stores a place as a client's coordinates (six decimals). Raises EErro for
// a read-only login, a client that does not exist or the server's refusal.
void GravaCoordenadasCliente(int CdCliente, double Latitude, double Longitude, TConexao *Conexao = nullptr);
// Raises EErro when the session may not write a client.
void VerificaGravacaoCliente();

// The map window on the menu's list (the program and the map's test link it).
void RegistraMapa();
// Qt WebEngine's setup, before the application object exists: shared GL
// contexts, and no sandbox when running as root (Chromium refuses it then).
void PreparaMotorMapa();
