/*
 * Shows a modal window with cities drawn on a web page, and stores a point marked on that map as a
 * client's position. An update fills a temporary table; GerarPagina then reads it along with all
 * located cities, has the page file written in a folder private to the window and loads it. The
 * page answers through a web channel object, which keeps the last mark as text until the reference
 * button parses it and writes it to the chosen client. Each request of the page passes a filter
 * that admits only the private folder, inline schemes and the configured tile address. The
 * temporary table belongs to one database session, so its readers must use the connection of
 * DMRelClientes. PreparaMotorMapa has to run before the application object exists.
 */
#include "UConMapas.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "registries/UCamposFiltro.h"
#include "analysis/UDamRelClientes.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UBrwClientes.h"
#include "registries/UBrwFornecedores.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

#include <unistd.h>

namespace {
// Held as UTF-8 bytes, so it has to go through QString::fromUtf8 when thrown, or the accented
// letters come out wrong.
const char *const MsgSemReferencia = "Clique no botão \"Nova Referencia\" sobre o Mapa !";

QPixmap Circulo(const QColor &cor)
{
    // The circle is 12 wide and starts at 1 in a 14 pixel square, which leaves room on every side
    // for the outline, drawn half outside the shape.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(cor);
    g.drawEllipse(QRectF(1, 1, 12, 12));
    return p;
}
} // namespace

// ---------------------------------------------------------------------------

void TCanalMapa::Marca(const QString &coordenadas)
{
    // The text is kept as received and parsed only when the reference button needs it. A new mark
    // simply replaces the one before.
    Coordenadas = coordenadas;
    emit Marcado(coordenadas);
}

// With the text empty, LeCoordenadas yields 0 and 0, so the reference button refuses until a new
// mark is made.
void TCanalMapa::Cancela() { Coordenadas.clear(); }

// The result is a list of two numbers, latitude then longitude, or an empty list when the text
// names no city, nothing is found or the query fails. A database error is shown here and not
// passed on, because the caller is the web channel, which cannot handle the exception.
QVariantList TCanalMapa::Pesquisa(const QString &texto)
{
    QString cidade = texto.trimmed(), uf;
    // Splits off a two-letter state at the end: "Campinas/SP", "Campinas - sp" and "Campinas, SP"
    // all give "Campinas" and "SP". The dash counts only with a space on both sides, so a
    // hyphenated name stays whole.
    static const QRegularExpression separador(QStringLiteral("^(.*?)\\s*(?:/|\\s-\\s|,)\\s*([A-Za-z]{2})$"));
    if (const auto m = separador.match(cidade); m.hasMatch()) {
        cidade = m.captured(1).trimmed();
        uf = m.captured(2).toUpper();
    }
    // A text such as "/SP" leaves a state but no city. Without this return the prefix would be a
    // lone "%" and the largest city of the state would come back as a match.
    if (cidade.isEmpty())
        return {};
    // An empty state switches its condition off. Among names that merely begin with the text the
    // most populous city wins, and CdCidade settles ties so that the same search gives the same
    // place. Cities with a null or 0 coordinate are left out, since they have no point to show.
    try {
        // The exact name first, then the names that begin with the text.
        QSqlQuery q = ::Executa(
            QStringLiteral("SELECT VlLatitude, VlLongitude FROM Cidades WHERE VlLatitude IS NOT NULL"
                           " AND VlLongitude IS NOT NULL AND VlLatitude <> 0 AND VlLongitude <> 0"
                           " AND (:uf = '' OR upper(CdEstado) = :uf) AND upper(DsCidade) LIKE upper(:prefixo)"
                           " ORDER BY upper(DsCidade) = upper(:cidade) DESC, QtPopulacao DESC NULLS LAST, CdCidade"
                           " LIMIT 1"),
            {{QStringLiteral("uf"), uf},
             {QStringLiteral("prefixo"), EscapaCuringas(cidade) + QLatin1Char('%')},
             {QStringLiteral("cidade"), cidade}});
        if (!q.next())
            return {};
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return {};
    }
}

// Alerts raised by the page's script appear in the program's own message window; the address that
// raised them is not shown.
void TPaginaMapaWeb::javaScriptAlert(const QUrl &, const QString &mensagem) { MostraMensagem(mensagem); }

// Only the main frame is held to the page file. Frames inside it are accepted here, but their
// requests still go through TFiltroPedidosMapa, which also checks the folder; this test looks at
// the file name alone.
bool TPaginaMapaWeb::acceptNavigationRequest(const QUrl &url, NavigationType, bool principal)
{
    // The page itself (written, reloaded by "Cancelar"); no link takes the
    // view elsewhere.
    return !principal || (url.isLocalFile() && QFileInfo(url.toLocalFile()).fileName() == QLatin1String("pesquisa.html"));
}

// The folder is stored absolute and cleaned, the form in which Permitido compares paths by prefix.
// With no tile address m_tiles keeps an empty pattern, which Permitido takes as "no network at
// all".
TFiltroPedidosMapa::TFiltroPedidosMapa(const QString &pasta, const QString &enderecoTiles, QObject *dono)
    : QWebEngineUrlRequestInterceptor(dono)
    , m_pasta(QDir::cleanPath(QDir(pasta).absolutePath()))
{
    if (enderecoTiles.isEmpty())
        return;
    // The address with its placeholders ({s}, {z}, {x}, {y}, {r}) as the
    // only free parts.
    QString padrao = QRegularExpression::escape(enderecoTiles);
    // Escaping has already turned "{z}" into "\{z\}", so the marker is searched for in that form.
    // An address ending in "/{z}/{x}/{y}.png" then accepts "/12/1520/2310.png". The replacement
    // contains no slash, so a placeholder cannot stretch over several path segments.
    static const QRegularExpression marcador(QStringLiteral(R"(\\\{[a-z]+\\\})"));
    padrao.replace(marcador, QStringLiteral("[A-Za-z0-9@._-]*"));
    // Anchored so that the whole URL has to fit; one that merely contains the tile address does
    // not pass.
    m_tiles.setPattern(QRegularExpression::anchoredPattern(padrao));
}

bool TFiltroPedidosMapa::Permitido(const QUrl &url) const
{
    const QString esquema = url.scheme();
    // These schemes carry content held by the page or built into the program, so they need neither
    // the folder check nor the tile check.
    if (esquema == QLatin1String("data") || esquema == QLatin1String("blob") || esquema == QLatin1String("qrc"))
        return true;
    if (url.isLocalFile()) {
        // Inside the folder by name, and by the real path where the file
        // exists (no link out of it).
        const auto dentro = [](const QString &caminho, const QString &pasta) {
            // The slash is part of the prefix: with the folder "/run/mapa", a file in "/run/mapa2"
            // is refused.
            return !pasta.isEmpty() && caminho.startsWith(pasta + QLatin1Char('/'));
        };
        // Cleaning resolves ".." first, so a path cannot begin with the folder and then climb out
        // of it. The real path is compared with the folder's own real path, because the folder
        // itself may be reached through a link. For a file that does not exist the real path is
        // empty and the name alone decides.
        const QString caminho = QDir::cleanPath(url.toLocalFile());
        const QString real = QFileInfo(caminho).canonicalFilePath();
        return dentro(caminho, m_pasta) && (real.isEmpty() || dentro(real, QDir(m_pasta).canonicalPath()));
    }
    // An empty pattern would match every URL, so it has to be tested before the match.
    return m_tiles.isValid() && !m_tiles.pattern().isEmpty() && m_tiles.match(url.toString()).hasMatch();
}

void TFiltroPedidosMapa::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    // Pedidos records every URL asked for, including the refused ones; Bloqueados only those
    // refused.
    Pedidos << info.requestUrl();
    if (!Permitido(info.requestUrl())) {
        Bloqueados << info.requestUrl();
        info.block(true);
    }
}

// ---------------------------------------------------------------------------

TConMapas::TConMapas(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConMapas"));
    setWindowTitle(QStringLiteral("Consulta Mapas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // A folder of this window alone, made new (0700) in the user's runtime
    // folder: never one found there.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Not every session has a runtime folder; the temporary folder then takes its place.
    if (base.isEmpty())
        base = QDir::tempPath();
    // QTemporaryDir replaces the X's with a unique ending and removes the folder with its contents
    // when the window is destroyed. Creation can fail without an exception; PastaPagina then
    // returns an empty string and GerarPagina reports it.
    m_pasta = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("korvane-mapa-XXXXXX")));
    ArquivoPagina = QDir(PastaPagina()).filePath(QStringLiteral("pesquisa.html"));
    QSettings s;
    // Read once per window, and before the page settings and the request filter, which both depend
    // on it. A changed address takes effect the next time the window is opened.
    Opcoes.EnderecoTiles = s.value(QStringLiteral("ConMapas.EnderecoTiles")).toString().trimmed();
    Opcoes.Atribuicao = s.value(QStringLiteral("ConMapas.Atribuicao")).toString();
    DMRelClientes = new TDMRelClientes(this);

    // Filters.
    auto *filtros = new QGroupBox(QStringLiteral(" Filtros "), this);
    filtros->setObjectName(QStringLiteral("GroupFiltros"));
    Fornecedor = CriaCampoCodigo(filtros, QStringLiteral("Representada"), QStringLiteral("EditCdFornecedor"),
                                 QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Representadas"),
                                 QStringLiteral("EditDsFornecedor"), QStringLiteral("<Todas>"));
    Fornecedor.Codigo->setFixedWidth(70);
    Fornecedor.Nome->setMinimumWidth(240);
    GroupAnalise = new QGroupBox(QStringLiteral(" Filtro por Representada "), filtros);
    GroupAnalise->setObjectName(QStringLiteral("rgAnaliseRepresentada"));
    rgAnaliseRepresentada = new QButtonGroup(this);
    auto *la = new QHBoxLayout(GroupAnalise);
    // The buttons get their captions only in showEvent, which finds them by the ids 0 and 1 given
    // here.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(GroupAnalise);
        rgAnaliseRepresentada->addButton(b, i);
        la->addWidget(b);
    }
    cbxCidadesComPV = new QCheckBox(QStringLiteral("Somente Cidades com Pontos de Venda"), filtros);
    cbxCidadesComPV->setObjectName(QStringLiteral("cbxCidadesComPV"));
    cbxCidadesComPV->setChecked(true);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), filtros);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setIcon(GlifoBotao(QStringLiteral("Run"), this));
    auto *gf = new QGridLayout(filtros);
    gf->addWidget(Fornecedor.Rotulo, 0, 0);
    gf->addLayout(Fornecedor.Linha, 0, 1);
    gf->addWidget(GroupAnalise, 1, 0, 1, 2);
    auto *lb = new QHBoxLayout;
    lb->addWidget(cbxCidadesComPV);
    lb->addStretch();
    lb->addWidget(btnAtualizar);
    gf->addLayout(lb, 2, 0, 1, 2);

    // Legend.
    auto *legenda = new QGroupBox(QStringLiteral(" Legenda "), this);
    legenda->setObjectName(QStringLiteral("GroupLegenda"));
    auto *ll = new QGridLayout(legenda);
    // The first word is both the key for the colour and the end of the label's object name. By the
    // texts, 90 falls under blue, 89.9 and 50 under green, and 49.9 under yellow.
    const std::pair<const char *, const char *> itens[] = {{"Azul", "Nota A (>= 90%)"},
                                                           {"Verde", "Nota B (>= 50% < 90%)"},
                                                           {"Amarelo", "Nota C (< 50%)"},
                                                           {"Vermelho", "Sem Pontos Venda"}};
    int l = 0;
    for (const auto &[cor, texto] : itens) {
        auto *c = new QLabel(legenda);
        c->setObjectName(QStringLiteral("Legenda") + QLatin1String(cor));
        c->setPixmap(Circulo(PaginaMapa::CorLegenda(QLatin1String(cor))));
        ll->addWidget(c, l, 0);
        ll->addWidget(new QLabel(QString::fromUtf8(texto), legenda), l++, 1);
    }

    // Map.
    GroupBoxMapa = new QGroupBox(this);
    GroupBoxMapa->setObjectName(QStringLiteral("GroupBoxMapa"));
    WebBrowser1 = new QWebEngineView(GroupBoxMapa);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Pagina = new TPaginaMapaWeb(WebBrowser1);
    QWebEngineSettings *cfg = Pagina->settings();
    // A page from a file loads its scripts beside it only with file access
    // on; the request filter keeps that access inside the page's folder.
    cfg->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // Tiles come from the network only when an address is configured.
    cfg->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, !Opcoes.EnderecoTiles.isEmpty());
    // The filter must be in place before the first load, which happens in showEvent, or the page's
    // first requests would go unchecked.
    FiltroPedidos = new TFiltroPedidosMapa(PastaPagina(), Opcoes.EnderecoTiles, this);
    Pagina->setUrlRequestInterceptor(FiltroPedidos);
    WebBrowser1->setPage(Pagina);
    CanalMapa = new TCanalMapa(this);
    Canal = new QWebChannel(this);
    // The page's script reaches CanalMapa under this name, so it has to change on both sides
    // together.
    Canal->registerObject(QStringLiteral("canal"), CanalMapa);
    Pagina->setWebChannel(Canal);
    connect(Pagina, &QWebEnginePage::loadFinished, this, &TConMapas::PaginaCarregada);
    // Never shown to the user; btnReferenciaClienteClick passes the marked text through it before
    // parsing.
    MemoRetornoMapa = new QPlainTextEdit(GroupBoxMapa);
    MemoRetornoMapa->setObjectName(QStringLiteral("MemoRetornoMapa"));
    MemoRetornoMapa->setReadOnly(true);
    MemoRetornoMapa->hide();
    auto *lm = new QVBoxLayout(GroupBoxMapa);
    lm->setContentsMargins(8, 8, 8, 8);
    lm->addWidget(WebBrowser1);
    LabelSemCoordenadas = new QLabel(GroupBoxMapa);
    LabelSemCoordenadas->setObjectName(QStringLiteral("LabelSemCoordenadas"));
    LabelSemCoordenadas->setWordWrap(true);
    LabelSemCoordenadas->setStyleSheet(QStringLiteral("color: #a01010;"));
    LabelSemCoordenadas->hide();
    lm->addWidget(LabelSemCoordenadas);

    btnReferenciaCliente = new QPushButton(QStringLiteral("Referência -> Cliente"), this);
    btnReferenciaCliente->setObjectName(QStringLiteral("btnReferenciaCliente"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setIcon(GlifoBotao(QStringLiteral("Fechar"), this));
    // In a dialog, push buttons are automatic defaults, so Enter in the code field would press one
    // of them.
    for (QPushButton *b : {btnAtualizar, btnReferenciaCliente, btnFechar})
        b->setAutoDefault(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(filtros, 1);
    topo->addWidget(legenda);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnReferenciaCliente);
    botoes->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(GroupBoxMapa, 1);
    v->addLayout(botoes);

    Campos = new TCamposFiltro(this, btnFechar);
    // The first function turns a code into the name shown beside it, empty when DMParametros is
    // missing. The second opens the browser and returns an invalid value when the user cancels.
    Campos->Adiciona({&Fornecedor, QStringLiteral("Representada"), QStringLiteral("[Todas]"),
                      [](int c) { return DMParametros ? DMParametros->NomeFornecedor(c) : QString(); },
                      [this]() -> QVariant {
                          TBrwFornecedores b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      },
                      {}});
    Campos->InstalaTeclas();
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    // btnReferenciaClienteClick throws when there is no mark or the page cannot be rebuilt.
    // Exceptions must not pass through Qt's signal delivery, so they are caught here;
    // btnAtualizarClick catches its own.
    connect(btnReferenciaCliente, &QPushButton::clicked, this, [this] {
        try {
            btnReferenciaClienteClick();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(1280, 700);
}

// The page is a child of the view, and deleting it here also takes it off the view's list of
// children, so it is not deleted twice. The filter is a child of the dialog and goes later, in the
// base destructor.
TConMapas::~TConMapas()
{
    // The page goes before its view (and its request filter).
    delete Pagina;
}

QString TConMapas::PastaPagina() const { return m_pasta->isValid() ? m_pasta->path() : QString(); }

int TConMapas::Executa() { return AbreModal(*this); }

void TConMapas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. Together with m_mostrada this keeps the setup to the first showing, so a later one
    // does not rebuild the page and lose the mark.
    if (e->spontaneous() || m_mostrada)
        return;
    m_mostrada = true;
    AplicaLetraSistema(this);
    // With QtDiasClienteFabrica at 90 the second caption reads "PEDIDOS (90 dias)"; without
    // DMParametros the number is 0.
    const int dias = DMParametros ? DMParametros->QtDiasClienteFabrica : 0;
    rgAnaliseRepresentada->button(0)->setText(QStringLiteral("CADASTRO"));
    rgAnaliseRepresentada->button(1)->setText(QStringLiteral("PEDIDOS (%1 dias)").arg(dias));
    rgAnaliseRepresentada->button(1)->setChecked(true);
    GroupAnalise->setEnabled(false);
    setWindowState(windowState() | Qt::WindowMaximized);
    Fornecedor.Codigo->setFocus();
    // No update has run yet, so this first page gets an empty result and only the located cities
    // from Lugares.
    try {
        GerarPagina();
    } catch (const EErro &ex) {
        MostraMensagem(ex.Mensagem(), TTipoMensagem::Erro);
    }
}

QList<TCidadeMapa> TConMapas::qCidades() const
{
    QList<TCidadeMapa> r;
    // Until an update has succeeded, the temporary table may not exist in this session and the
    // query would fail.
    if (!m_atualizado)
        return r;
    // The columns are read by position below, so the two lists must change together. DsFornecedor
    // stands in where DsFantasia is null.
    QSqlQuery q = ::Executa(QStringLiteral("SELECT DsCidade, QtPopulacao, VlLatitude, VlLongitude, QtPontosIdeal,"
                                         " QtPontosAtual, PcPontos, CdCidade, COALESCE(DsFantasia, DsFornecedor)"
                                         " FROM pg_temp.RelClientes ORDER BY CdCidade, DsFantasia, CdFornecedor"),
                          {}, DMRelClientes->Conexao);
    while (q.next()) {
        TCidadeMapa c;
        c.DsCidade = q.value(0).toString().trimmed();
        c.QtPopulacao = q.value(1).toDouble();
        c.VlLatitude = q.value(2).toDouble();
        c.VlLongitude = q.value(3).toDouble();
        c.QtPontosIdeal = q.value(4).toDouble();
        c.QtPontosAtual = q.value(5).toDouble();
        c.PcPontos = q.value(6).toDouble();
        c.CdCidade = q.value(7).toInt();
        c.DsFornecedor = q.value(8).toString().trimmed();
        r << c;
    }
    return r;
}

// Lists every city with a position, whether or not an update has run. Only the code, name and
// coordinates are filled in. A null and a 0 both count as having no position, and one such
// coordinate is enough to leave the city out.
QList<TCidadeMapa> TConMapas::Lugares() const
{
    QList<TCidadeMapa> r;
    QSqlQuery q = ::Executa(QStringLiteral("SELECT CdCidade, DsCidade, VlLatitude, VlLongitude FROM Cidades"
                                         " WHERE COALESCE(VlLatitude, 0) <> 0 AND COALESCE(VlLongitude, 0) <> 0"
                                         " ORDER BY QtPopulacao DESC NULLS LAST, CdCidade"),
                          {}, DMRelClientes->Conexao);
    while (q.next()) {
        TCidadeMapa c;
        c.CdCidade = q.value(0).toInt();
        c.DsCidade = q.value(1).toString().trimmed();
        c.VlLatitude = q.value(2).toDouble();
        c.VlLongitude = q.value(3).toDouble();
        r << c;
    }
    return r;
}

// Before the first update the list stays empty and the label hidden, so the warning appears only
// along with a result.
void TConMapas::MostraSemCoordenadas()
{
    QStringList nomes;
    if (m_atualizado) {
        // The clients' cities (of the firm, when one is chosen) that have
        // no place, and those of the result placed at 0.
        const int firma = TCamposFiltro::Codigo(Fornecedor);
        QSqlQuery q = ::Executa(
            QStringLiteral("SELECT DISTINCT B.DsCidade, B.CdEstado FROM Clientes C JOIN Cidades B ON B.CdCidade = C.CdCidade"
                           " WHERE (COALESCE(B.VlLatitude, 0) = 0 OR COALESCE(B.VlLongitude, 0) = 0)"
                           " AND (:f = 0 OR EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdCliente = C.CdCliente"
                           " AND P.CdFornecedor = :f))"
                           " ORDER BY 1, 2"),
            {{QStringLiteral("f"), firma}}, DMRelClientes->Conexao);
        while (q.next()) {
            // Gives "City/UF", or the bare name when the state is empty.
            const QString uf = q.value(1).toString().trimmed();
            nomes << q.value(0).toString().trimmed() + (uf.isEmpty() ? QString() : QLatin1Char('/') + uf);
        }
    }
    if (nomes.isEmpty()) {
        LabelSemCoordenadas->hide();
        return;
    }
    const qsizetype n = nomes.size();
    // Names at most five cities but counts all: with seven, the text says 7 and lists five names
    // followed by "...".
    QStringList exemplos = nomes.mid(0, 5);
    if (n > 5)
        exemplos << QStringLiteral("...");
    LabelSemCoordenadas->setText(
        (n == 1 ? QStringLiteral("%1 cidade de clientes não aparece no mapa por não ter coordenadas (%2).")
                : QStringLiteral("%1 cidades de clientes não aparecem no mapa por não terem coordenadas (%2)."))
            .arg(n)
            .arg(exemplos.join(QStringLiteral(", "))) +
        QStringLiteral(" Informe a Latitude e a Longitude de cada uma em Tabelas Básicas > Cidades e clique em"
                       " \"Atualizar\"."));
    LabelSemCoordenadas->show();
}

// Throws EErro when the folder, the queries or the writing fail, so each caller needs a catch. The
// file has to be complete before load, which returns at once and reads it in the background;
// loadFinished tells when it is done.
void TConMapas::GerarPagina()
{
    if (PastaPagina().isEmpty())
        throw EErro(QStringLiteral("Não foi possível criar a pasta do mapa em ") + QDir::tempPath());
    ArquivoPagina = PaginaMapa::Grava(PastaPagina(), qCidades(), Lugares(), Opcoes);
    MostraSemCoordenadas();
    // A new page has no mark.
    CanalMapa->Coordenadas.clear();
    WebBrowser1->load(QUrl::fromLocalFile(ArquivoPagina));
}

void TConMapas::btnAtualizarClick()
{
    // Disabled against a second click during the query. The catch below does not return, so the
    // button is enabled again after an error too.
    btnAtualizar->setEnabled(false);
    try {
        const int dias = DMParametros ? DMParametros->QtDiasClienteFabrica : 0;
        DMRelClientes->GerarTabelaCidades(TCamposFiltro::Codigo(Fornecedor), 0, 0, dias, 0, 2, QString(), QString(),
                                          cbxCidadesComPV->isChecked());
        // Set only once the table has been built: if the first run fails, qCidades goes on
        // returning an empty list instead of querying a missing table.
        m_atualizado = true;
        GerarPagina();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnAtualizar->setEnabled(true);
}

// Expects "latitude|longitude" on the first line and ignores the rest. A missing bar leaves the
// longitude at 0, and text that is not a number also gives 0, which the caller treats as no mark.
void TConMapas::LeCoordenadas(const QString &texto, double &Latitude, double &Longitude)
{
    const QString primeira = texto.section(QLatin1Char('\n'), 0, 0).trimmed();
    const int barra = primeira.indexOf(QLatin1Char('|'));
    const QString lat = barra < 0 ? primeira : primeira.left(barra);
    const QString lng = barra < 0 ? QString() : primeira.mid(barra + 1);
    const auto numero = [](const QString &t) {
        bool ok = false;
        // Only ten characters count, sign and point included: "-23.5505199283" is read as
        // -23.550519. The decimal sign must be a point, whatever the system's language.
        const double v = t.trimmed().left(10).toDouble(&ok);
        return ok ? v : 0.0;
    };
    Latitude = numero(lat);
    Longitude = numero(lng);
}

void TConMapas::btnReferenciaClienteClick()
{
    MemoRetornoMapa->setPlainText(CanalMapa->Coordenadas);
    double lat = 0, lng = 0;
    LeCoordenadas(MemoRetornoMapa->toPlainText(), lat, lng);
    MemoRetornoMapa->clear();
    // Thrown outside the try below, so the message appears without the "Não foi possível
    // atualizar" prefix.
    if (lat == 0 || lng == 0)
        throw EErro(QString::fromUtf8(MsgSemReferencia));
    // A read-only login is refused before it picks a client.
    try {
        VerificaGravacaoCliente();
        TBrwClientes b(this);
        // Leaving without a choice keeps the mark in CanalMapa, so the user can press the button
        // again without marking anew. The same holds after a failed update.
        if (b.Executa(0, false, false) != TBrwPadrao::mrOk || b.ChaveSelecionada.toInt() <= 0)
            return;
        GravaCoordenadasCliente(b.ChaveSelecionada.toInt(), lat, lng, DMRelClientes->Conexao);
    } catch (const EErro &e) {
        MostraMensagem(QStringLiteral("Não foi possível atualizar o Cliente: ") + e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    // Reached only when the client was stored, and kept out of the try so that a page error is not
    // reported as a failed update. The new page also clears the used mark.
    GerarPagina();
}

// ---------------------------------------------------------------------------

void VerificaGravacaoCliente()
{
    // A refusal is an exception, so a plain return means the write may go on. With no Login this
    // first test is skipped, and the second check runs only when one has been set.
    if (Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3))
        throw EErro(QStringLiteral("Usuário sem permissão para incluir, alterar ou excluir."));
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
}

void GravaCoordenadasCliente(int CdCliente, double Latitude, double Longitude, TConexao *Conexao)
{
    // Checked again here although the button checks earlier, so that a direct call is covered as
    // well.
    VerificaGravacaoCliente();
    // The coordinates travel as text with six decimals, such as "-23.550520", and are cast to
    // NUMERIC in the database, so the stored value is exactly that text with no binary rounding
    // added.
    QSqlQuery q = Executa(QStringLiteral("UPDATE Clientes SET VlLatitude = CAST(:VlLatitude AS NUMERIC(20,6)),"
                                         " VlLongitude = CAST(:VlLongitude AS NUMERIC(20,6))"
                                         " WHERE CdCliente = :CdCliente"),
                          {{QStringLiteral("VlLatitude"), QString::number(Latitude, 'f', 6)},
                           {QStringLiteral("VlLongitude"), QString::number(Longitude, 'f', 6)},
                           {QStringLiteral("CdCliente"), CdCliente}},
                          Conexao);
    // A client deleted meanwhile is not reported as stored.
    if (q.numRowsAffected() != 1)
        throw EErro(QStringLiteral("Cliente não cadastrado(a) !"));
}

void RegistraMapa()
{
    // Each opening builds a new window that lives until Executa returns; its page folder and mark
    // go with it. The menu's arguments are not used.
    JanelasMenu::Registra(QStringLiteral("TConMapas"), [](QWidget *dono, const QVariantList &) {
        TConMapas c(dono);
        return c.Executa();
    });
}

void PreparaMotorMapa()
{
    // Qt reads this attribute when the application object is built, and the web engine needs it,
    // so this function must be called before that.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's sandbox does not start under root, so it is switched off for that user alone,
    // and only if the environment does not already give a value. It has to be set before the
    // engine starts.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
