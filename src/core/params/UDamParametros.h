#pragma once
// The global parameters data module. Holds the settings cache: a typed copy
// of the installation's Config row, read at creation and again after every
// save of the row, which windows and reports read directly.

#include "params/UDamParametrosConsultas.h"
#include "params/UDamParametrosDireitos.h"
#include "params/UDamParametrosDocumento.h"
#include "data/Moeda.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// What a null date-time column gives: day zero of the date-time values (30/12/1899).
QDateTime DataHoraZero();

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
