#pragma once
// The global parameters data module. Holds the settings cache: a typed copy
// of the installation's Config row, read at creation and again after every
// save of the row, which windows and reports read directly. Its parts (the
// lookups, the rights, the current document) are the base classes below and
// know nothing of the module; the session below it opens, drops and reloads
// it through the table CacheSessao (session/ULoginSQL.h), filled here when
// the library loads. Also the main window's alert refresh.

#include "params/UDamParametrosConsultas.h"
#include "params/UDamParametrosDireitos.h"
#include "params/UDamParametrosDocumento.h"
#include "data/Moeda.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class TDMParametros : public QObject,
                      public TConsultasParametros,
                      public TDireitosParametros,
                      public TDocumentoParametros {
    Q_OBJECT
public:
    // Loads the cache (an error raised by the load propagates) and sets the
    // represented-firm labels.
    explicit TDMParametros(QObject *dono = nullptr);
    ~TDMParametros() override;

    // (Re)loads the cache from the Config row of DMConfiguracoes, or of a
    // short-lived one when none exists. When the row cannot be opened the
    // user is told the database is outdated and the cache keeps its content.
    void CarregaConfiguracoes();

    // Marks the order of the current document (CdPedidoDoc) confirmed; an
    // error is shown and the order stays unconfirmed.
    void AtualizaConfirmacaoPedido();
    using TDireitosParametros::AtualizaConfirmacaoPedido;

    QString PastaPdfInstalacao() const override { return DsPastaPdf; }

    // ---- settings cache: one member per Config column, named after it.
    // Null columns give 0, empty text, false or DataHoraZero(); a flag is
    // true only when its column holds exactly 1.
    int CdConfiguracao = 0;
    QString DsNome, DsEndereco, DsComplemento, CdCep, DsTelefone, DsFax, DsCelular;
    int CdCidade = 0;
    QString DsCidade, CdEstado, DsDDD;  // the city's description fields of the row
    QString DsEmail;                    // the login replaces it with the user's own address
    QString DsSite;
    QString CdCnpj, CdIe;
    QString DsLogotipoSistema, DsLogotipoRelatorio;
    QString DsLetraSistema;
    QString DsFontePadrao;  // copy of DsLetraSistema from the last successful load
    QString DsSmtp, DsUsuarioSmtp;
    int NrPortaSmtp = 0;
    int InFantasiaRazaoSocial = 0;
    int CdMoedaPadrao = 0, CdRepresentantePadrao = 0, CdModeloPadrao = 0, CdFornecedorPadrao = 0;
    QString CdFilialPadrao;
    int NrDiasProposta = 0;
    int InDescontoItem = 0;
    int InFormatoPedido = 0;
    int InGradeProdutos = 0;
    int InImprimirTotalIPI = 0;
    int InUtilizaPedidos = 0;
    int InNumeracaoPropPed = 0;
    int InOrdemProdutosPedido = 0;
    int InCartelaCores = 0;
    int InExibirAlertas = 0;
    int InComponenteEmail = 0;
    int QtDiasClienteFabrica = 0;
    int QtDiasBackup = 0;
    QDateTime DtUltimoBackup = DataHoraZero();
    QString DsVersaoBase;
    QString DsPastaImagens, DsPastaBackup, DsPastaPdf, DsPastaDocumentos;
    QString DsEmailBackup, DsServidorFtp, DsPastaFtp, DsUsuarioFtp;
    QString DsSigla;  // the customer key, always lower case
    QString NrCore;
    QString InModeloNF;
    Moeda PcCustosFixos, PcTransporte, PcImpostos, PcComissoes, PcMargem;
    Moeda VlCustoMaoObraHora;
    Moeda PcJurosMes;
    int QtLinhasBoleto = 0, QtColunasBoleto = 0, InCppBoleto = 0, InLppBoleto = 0;
    Moeda VlMargemBoleto;
    int QtLinhasDuplicata = 0, QtColunasDuplicata = 0, InCppDuplicata = 0, InLppDuplicata = 0;
    Moeda VlMargemDuplicata;

    // Passwords as stored (protected): AbreSenha only where one is used,
    // never to show it, with their place {"Config", column, CdConfiguracao}.
    QString DsSenhaSmtp, DsSenhaFtp, DsSenhaRelatorios;

    // Display formats of values (QtCasasPedido), quantities (QtCasasPedidoQtde)
    // and unit costs.
    QString FormatoValor = QStringLiteral("#,##0.00");
    QString FormatoQuantidade = QStringLiteral("#,##0.00");
    QString FormatoCusto = QStringLiteral("#,##0.0000");

    bool InValidaCpfCnpj = false;
    bool InTotalPedido = false;
    bool InUtilizaPropostas = false;
    bool InUtilizaParcelas = false;
    bool InComissaoItem = false;
    bool InBonificacaoItem = false;
    bool InSenhaRelatorios = false;
    bool InConfirmacaoEmail = false;
    bool InCondicaoPagto = false;
    bool InUtilizaNotaFiscal = false;
    bool InUtilizaFinanceiro = false;
    bool InUtilizaCodigoAuxiliar = false;
    bool InUtilizaColecao = false;
    bool InUtilizaInsumos = false;
    bool InUtilizaConferencia = false;
    bool InModuloObras = false;
    bool InAutorizacaoPagto = false;
    bool InUtilizaComposicaoInsumos = false;
    bool InRemessaBancaria = false;
    bool InUtilizaProducao = false;
    bool InControleEntrega = false;
    bool InInativarClientes = false;
    bool InProdutoTelaPedidos = false;
    bool InLogoffSair = false;
    bool InWTS = false;
    bool InControleStatusPedido = false;
};

// The one instance, from its creation to its destruction; null otherwise.
extern TDMParametros *DMParametros;

// The alert grid's refresh, called by the main window's one-second timer:
// runs every IntervaloSeg seconds. A failure does not raise at every tick: it
// is told once on the status line, the next try waits PausaErroSeg, and the
// line is cleared when a refresh works again.
class TAtualizacaoAlertas {
public:
    using Relogio = std::function<qint64()>;  // milliseconds, never going back
    // Empty arguments: DMParametros->AtualizaAlertas, its status line and a
    // monotonic clock.
    explicit TAtualizacaoAlertas(std::function<void()> atualiza = {},
                                 std::function<void(const QString &)> status = {}, Relogio relogio = {});

    int IntervaloSeg = 30;
    int PausaErroSeg = 300;

    // Refreshes now (the window's show); true when it worked.
    bool Atualiza();
    // A tick: refreshes when due. True only when a refresh ran and worked
    // (the window then shows the grid when it has rows).
    bool Tick();
    bool EmPausa() const { return m_falhou; }

private:
    void Status(const QString &texto);

    std::function<void()> m_atualiza;
    std::function<void(const QString &)> m_status;
    Relogio m_relogio;
    qint64 m_proxima = -1;  // clock value of the next refresh; -1 = at once
    bool m_falhou = false;
};
