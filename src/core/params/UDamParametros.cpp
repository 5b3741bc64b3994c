/*
 * Loads the typed settings cache from the Config row, ties its life to the session and paces the
 * alert refresh. Four tables pair a column name with the member of the same name, and the load
 * walks them one type at a time. The session reaches the cache through callbacks registered during
 * static initialisation: entry creates it, leaving deletes it, a saved configuration reloads it.
 * The global pointer is set at the end of construction and cleared by the destructor, and the
 * callbacks cope with a null one. The alert refresher keeps its own due time and failure state,
 * and turns to that global when it was given no callbacks.
 */
#include "params/UDamParametros.h"

#include "session/UDamConfiguracoes.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "session/ULoginSQL.h"

#include <QElapsedTimer>

#include <memory>

TDMParametros *DMParametros = nullptr;

namespace {

const QString MsgBaseDesatualizada =
    QStringLiteral("Base de dados desatualizada para esta versão do sistema.\n"
                   "Execute a operação \"Administração -> Upgrade da Base de Dados\".");

// The member's name becomes the column's name: CAMPO(DsNome) gives {"DsNome",
// &TDMParametros::DsNome}. Renaming a member therefore changes which column is read.
#define CAMPO(m) {#m, &TDMParametros::m}

// This table alone is read with FindField, so a column absent from the data set gives empty text.
const std::pair<const char *, QString TDMParametros::*> Textos[] = {
    CAMPO(DsNome), CAMPO(DsEndereco), CAMPO(DsComplemento), CAMPO(CdCep), CAMPO(DsTelefone), CAMPO(DsFax),
    CAMPO(DsCelular), CAMPO(DsCidade), CAMPO(CdEstado), CAMPO(DsDDD), CAMPO(DsEmail), CAMPO(DsSite),
    CAMPO(CdCnpj), CAMPO(CdIe), CAMPO(DsLogotipoSistema), CAMPO(DsLogotipoRelatorio), CAMPO(DsSmtp),
    CAMPO(DsUsuarioSmtp), CAMPO(DsSenhaSmtp), CAMPO(CdFilialPadrao), CAMPO(DsVersaoBase), CAMPO(DsPastaImagens),
    CAMPO(DsPastaBackup), CAMPO(DsPastaPdf), CAMPO(DsPastaDocumentos), CAMPO(DsEmailBackup),
    CAMPO(DsServidorFtp), CAMPO(DsPastaFtp), CAMPO(DsUsuarioFtp), CAMPO(DsSenhaFtp), CAMPO(DsSenhaRelatorios),
    CAMPO(NrCore), CAMPO(InModeloNF),
};

const std::pair<const char *, int TDMParametros::*> Inteiros[] = {
    CAMPO(CdConfiguracao), CAMPO(CdCidade), CAMPO(NrPortaSmtp), CAMPO(InFantasiaRazaoSocial),
    CAMPO(CdMoedaPadrao), CAMPO(CdRepresentantePadrao), CAMPO(CdModeloPadrao), CAMPO(CdFornecedorPadrao),
    CAMPO(NrDiasProposta), CAMPO(InDescontoItem), CAMPO(InFormatoPedido), CAMPO(InGradeProdutos),
    CAMPO(InImprimirTotalIPI), CAMPO(InUtilizaPedidos), CAMPO(InNumeracaoPropPed), CAMPO(InOrdemProdutosPedido),
    CAMPO(InCartelaCores), CAMPO(InExibirAlertas), CAMPO(InComponenteEmail), CAMPO(QtDiasClienteFabrica),
    CAMPO(QtDiasBackup), CAMPO(QtLinhasBoleto), CAMPO(QtColunasBoleto), CAMPO(InCppBoleto), CAMPO(InLppBoleto),
    CAMPO(QtLinhasDuplicata), CAMPO(QtColunasDuplicata), CAMPO(InCppDuplicata), CAMPO(InLppDuplicata),
};

const std::pair<const char *, Moeda TDMParametros::*> Valores[] = {
    CAMPO(PcCustosFixos), CAMPO(PcTransporte), CAMPO(PcImpostos), CAMPO(PcComissoes), CAMPO(PcMargem),
    CAMPO(VlCustoMaoObraHora), CAMPO(PcJurosMes), CAMPO(VlMargemBoleto), CAMPO(VlMargemDuplicata),
};

const std::pair<const char *, bool TDMParametros::*> Flags[] = {
    CAMPO(InValidaCpfCnpj), CAMPO(InTotalPedido), CAMPO(InUtilizaPropostas), CAMPO(InUtilizaParcelas),
    CAMPO(InComissaoItem), CAMPO(InBonificacaoItem), CAMPO(InSenhaRelatorios), CAMPO(InConfirmacaoEmail),
    CAMPO(InCondicaoPagto), CAMPO(InUtilizaNotaFiscal), CAMPO(InUtilizaFinanceiro),
    CAMPO(InUtilizaCodigoAuxiliar), CAMPO(InUtilizaColecao), CAMPO(InUtilizaInsumos),
    CAMPO(InUtilizaConferencia), CAMPO(InModuloObras), CAMPO(InAutorizacaoPagto),
    CAMPO(InUtilizaComposicaoInsumos), CAMPO(InRemessaBancaria), CAMPO(InUtilizaProducao),
    CAMPO(InControleEntrega), CAMPO(InInativarClientes), CAMPO(InProdutoTelaPedidos), CAMPO(InLogoffSair),
    CAMPO(InWTS), CAMPO(InControleStatusPedido),
};

#undef CAMPO

// Null or a count outside 0 to 4 falls back to two decimals: 3 gives "#,##0.000", 7 gives
// "#,##0.00".
QString FormatoPorCasas(const TField &casas)
{
    if (!casas.IsNull()) {
        switch (casas.AsInteger()) {
        case 0: return QStringLiteral("#,##0");
        case 1: return QStringLiteral("#,##0.0");
        case 2: return QStringLiteral("#,##0.00");
        case 3: return QStringLiteral("#,##0.000");
        case 4: return QStringLiteral("#,##0.0000");
        default: break;
        }
    }
    return QStringLiteral("#,##0.00");
}

// The session below makes, drops and reloads the cache through its table,
// filled as soon as this library is loaded.
const bool CacheRegistrado = [] {
    TCacheSessao &t = CacheSessao();
    t.AposEntrada = [](TLogin &login) {
        if (!DMParametros) {
            try {
                // The pointer is not kept here because the constructor publishes the object in
                // DMParametros, and the login owns it as its QObject parent. When the load throws,
                // DMParametros stays null and the test below skips the address.
                new TDMParametros(&login);
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        }
        // Must follow the creation, since the load writes DsEmail from the row; a login without an
        // address leaves the row's value.
        if (DMParametros && !login.DsUsuarioEmail.isEmpty())
            DMParametros->DsEmail = login.DsUsuarioEmail;
    };
    // The destructor resets the global, so a later entry creates a new cache; without a cache this
    // deletes null, which does nothing.
    t.AoSair = [] { delete DMParametros; };
    t.AposGravarConfiguracao = [] {
        if (DMParametros)
            DMParametros->CarregaConfiguracoes();
    };
    return true;
}();

} // namespace

TDMParametros::TDMParametros(QObject *dono) : QObject(dono)
{
    setObjectName(QStringLiteral("DMParametros"));
    CarregaConfiguracoes();
    RotuloFornecedor = QStringLiteral("Representada");
    RotuloFornecedores = QStringLiteral("Representadas");
    // Published last: when the load throws, the global never points to a destroyed object.
    DMParametros = this;
}

TDMParametros::~TDMParametros()
{
    FechaDataSets(this);
    if (DMParametros == this)
        DMParametros = nullptr;
}

void TDMParametros::CarregaConfiguracoes()
{
    // Set before the early return below, so a load that finds no active data set still leaves a
    // font name.
    DsLetraSistema = QStringLiteral("Tahoma");

    // A window's module is used as it stands (its row was just saved); else a
    // short-lived one reads the row, and goes away also when the load raises.
    std::unique_ptr<TDMConfiguracoes> temporario;
    TDMConfiguracoes *dm = DMConfiguracoes;
    if (!dm) {
        temporario = std::make_unique<TDMConfiguracoes>(this);
        dm = temporario.get();
    }
    TDataSet &ds = *dm->TabConfiguracoes;
    if (!ds.Active()) {
        MostraMensagem(MsgBaseDesatualizada, TTipoMensagem::Informacao);
        return;
    }

    // With no row every field reads as null.
    auto campo = [&ds](const char *nome) -> TField & { return ds.FieldByName(QLatin1String(nome)); };
    // Stored passwords are not among the columns a user reads: the mail
    // password comes from the server's own reader.
    for (const auto &[nome, membro] : Textos) {
        const TField *f = ds.FindField(QLatin1String(nome));
        this->*membro = f ? f->AsString() : QString();
    }
    // Has to come after the loop above, which has just emptied DsSenhaSmtp when its column is
    // absent; a failing reader leaves it empty.
    if (!ds.FindField(QStringLiteral("DsSenhaSmtp"))) {
        try {
            DsSenhaSmtp = TLogin::SenhasEnvio(ds.Conexao).Smtp;
        } catch (const EErro &) {
            // Without it the installation's account cannot send: the mail windows say so.
        }
    }
    for (const auto &[nome, membro] : Inteiros)
        this->*membro = campo(nome).AsInteger();
    for (const auto &[nome, membro] : Valores)
        this->*membro = campo(nome).AsMoeda();
    for (const auto &[nome, membro] : Flags) {
        const TField &f = campo(nome);
        this->*membro = !f.IsNull() && f.AsLargeInt() == 1;
    }
    const TField &backup = campo("DtUltimoBackup");
    DtUltimoBackup = backup.IsNull() ? DataHoraZero() : backup.AsDateTime();

    DsLetraSistema = campo("DsLetraSistema").AsString();
    DsFontePadrao = DsLetraSistema;
    DsSigla = campo("DsSigla").AsString().toLower();

    const QString sgbd = campo("DsBancoDados").AsString();
    if (!sgbd.isEmpty())
        NomeSGBD = sgbd;

    FormatoQuantidade = FormatoPorCasas(campo("QtCasasPedidoQtde"));
    FormatoValor = FormatoPorCasas(campo("QtCasasPedido"));
    FormatoCusto = QStringLiteral("#,##0.0000");
}

void TDMParametros::AtualizaConfirmacaoPedido()
{
    AtualizaConfirmacaoPedido(CdPedidoDoc);
}

// ---------------------------------------------------------------------------
// Refresh of the alert grid

TAtualizacaoAlertas::TAtualizacaoAlertas(std::function<void()> atualiza, std::function<void(const QString &)> status,
                                         Relogio relogio)
    : m_atualiza(std::move(atualiza)), m_status(std::move(status)), m_relogio(std::move(relogio))
{
    // The timer is held by a shared pointer, so copies of the clock function count from the same
    // start.
    if (!m_relogio) {
        auto inicio = std::make_shared<QElapsedTimer>();
        inicio->start();
        m_relogio = [inicio] { return inicio->elapsed(); };
    }
}

void TAtualizacaoAlertas::Status(const QString &texto)
{
    // An empty text clears the line and is not logged; a text given to DMParametros is not logged
    // here either.
    if (m_status) {
        if (!texto.isEmpty())
            qWarning("%s", qPrintable(texto));
        m_status(texto);
    } else if (DMParametros) {
        DMParametros->InformaStatus(texto);
    } else if (!texto.isEmpty()) {
        qWarning("%s", qPrintable(texto));
    }
}

bool TAtualizacaoAlertas::Atualiza()
{
    // Read before the work, so the wait counts from the start of a refresh: begun at 10000 ms with
    // a 30 s interval, the next is due at 40000 even if this one took 5 s.
    const qint64 agora = m_relogio();
    try {
        if (m_atualiza)
            m_atualiza();
        else if (DMParametros)
            DMParametros->AtualizaAlertas();
    } catch (const std::exception &e) {
        m_proxima = agora + qint64(PausaErroSeg) * 1000;
        // Only the first failure of a series is reported; m_falhou stays set until a refresh
        // works.
        if (!m_falhou) {
            m_falhou = true;
            const auto *erro = dynamic_cast<const EErro *>(&e);
            Status(QStringLiteral("Alertas não atualizados: %1")
                       .arg(erro ? erro->Mensagem() : QString::fromLocal8Bit(e.what())));
        }
        return false;
    }
    m_proxima = agora + qint64(IntervaloSeg) * 1000;
    // The line is cleared only after a reported failure, so a normal refresh does not wipe some
    // other text.
    if (m_falhou) {
        m_falhou = false;
        Status(QString());
    }
    return true;
}

bool TAtualizacaoAlertas::Tick()
{
    // The initial -1 lets the first tick through at once; later ticks run from the exact due time
    // on, after a failure as well as after a success.
    if (m_proxima >= 0 && m_relogio() < m_proxima)
        return false;
    return Atualiza();
}
