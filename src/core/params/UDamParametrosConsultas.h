#pragma once
// Lookups of the master tables, from a code to a description or another column, and the existence checks.
// Part of the global parameters data module (TDMParametros derives from it).
//
// A lookup never raises on a missing key: it gives its absent value (empty
// text, 0, false, DataHoraZero()) for a missing row and for a null column
// alike. A database error propagates as EErroBanco. Each call is one
// statement on the current connection; nothing is cached. Lookups run their
// own statements, so none of them closes a dataset that a window has open.

#include "data/Moeda.h"

#include <QDateTime>
#include <QString>

// What a null date-time column gives: day zero of the date-time values (30/12/1899).
QDateTime DataHoraZero();

class TConsultasParametros {
public:
    virtual ~TConsultasParametros() = default;

    // The installation's PDF folder from the settings cache; the module
    // gives it, a bare set of lookups has none.
    virtual QString PastaPdfInstalacao() const { return QString(); }

    // ---- Geography
    QString DescricaoCidade(int CdCidade);
    // Name of the first city with that national (IBGE) code; CdCidade gets
    // its code, and keeps the caller's value when there is none.
    QString BuscaCidadeNacional(const QString &CdCidadeNacional, int &CdCidade);
    QString DddCidade(int CdCidade);
    QString EstadoCidade(int CdCidade);
    QString DdiCidade(int CdCidade);  // dialling code of the city's country
    // Every out is cleared first; DsPais is the country of the city's state.
    void DadosCidade(int CdCidade, QString &DsDdd, QString &CdEstado, QString &CdCidadeNacional, QString &DsPais,
                     int &CdRegiao, QString &DsCidade);
    QString DescricaoEstado(const QString &CdEstado);
    Moeda AliquotaIcmsInterna(const QString &CdEstado);
    int PaisEstado(const QString &CdEstado);
    // The pair's rate; an empty origin counts as "SC"; without the pair, the
    // origin's internal rate.
    Moeda AliquotaIcms(const QString &CdEstadoOrigem, const QString &CdEstadoDestino);
    QString DescricaoRegiao(int CdRegiao);
    QString DescricaoPais(int CdPais);

    // ---- Sales agents
    QString NomeRepresentante(int CdRepresentante);
    QString FantasiaRepresentante(int CdRepresentante);
    int StatusRepresentante(int CdRepresentante);
    QString EmailRepresentante(int CdRepresentante);
    QString TelefoneRepresentante(int CdRepresentante);
    Moeda ComissaoRepresentante(int CdRepresentante);

    // ---- Represented firms and suppliers
    QString NomeFornecedor(int CdFornecedor);
    QString FantasiaFornecedor(int CdFornecedor);
    QString CodigoFabricaFornecedor(int CdFornecedor);
    QString BancoFornecedor(int CdFornecedor);
    QString AgenciaFornecedor(int CdFornecedor);
    QString ContaFornecedor(int CdFornecedor);
    QString TelefoneFornecedor(int CdFornecedor);  // "(DDD)phone" when the city has a DDD
    QString CnpjFornecedor(int CdFornecedor);
    QString CpfFornecedor(int CdFornecedor);
    QString CidadeFornecedor(int CdFornecedor);
    QString EmailFornecedor(int CdFornecedor);
    QString LogotipoFornecedor(int CdFornecedor);
    // The firm's PDF folder, else the installation's, with a final separator.
    QString PastaPdfFornecedor(int CdFornecedor);
    int StatusFornecedor(int CdFornecedor);
    int FreteFornecedor(int CdFornecedor);
    int CondicaoFornecedor(int CdFornecedor);
    int FormatoPedidoFornecedor(int CdFornecedor);
    int DescricaoComplementarFornecedor(int CdFornecedor);
    int DiaPagamentoComissaoFornecedor(int CdFornecedor);
    int MesPagamentoComissaoFornecedor(int CdFornecedor);
    int ImprimeCodigoVendedorFornecedor(int CdFornecedor);
    int ImprimeCodigoClienteFornecedor(int CdFornecedor);
    int ExibeVendedorFornecedor(int CdFornecedor);
    int PagtoComissaoFornecedor(int CdFornecedor);
    int ComissaoFixaFornecedor(int CdFornecedor);
    Moeda VendaMinimaFornecedor(int CdFornecedor);
    Moeda RedutorPrecoFornecedor(int CdFornecedor);
    Moeda ComissaoFornecedor(int CdFornecedor);
    Moeda Comissao2Fornecedor(int CdFornecedor);
    // Payment terms of the firm; of that term only when CdCondicao > 0.
    int ContaCondicoesFornecedor(int CdFornecedor, int CdCondicao);
    // Commission rule of the firm and agent; InComissaoFixa 1 when the rule's
    // fixed percentage is the one given. A rule that also names a client or
    // a product applies only to that client or product (0 = none given), and
    // the most specific rule wins: client and product, client, product, then
    // neither; among equals the lowest rule number.
    Moeda BuscaConfigComissao(int CdFornecedor, int CdRepresentante, int &InComissaoFixa, int CdCliente = 0,
                              int CdProduto = 0);

    // ---- Clients
    QString NomeCliente(int CdCliente);
    QString FantasiaCliente(int CdCliente);
    QString EmailCliente(int CdCliente);
    QString TelefoneCliente(int CdCliente);  // "(DDD)phone" when the city has a DDD
    int TransportadoraCliente(int CdCliente);
    int RepresentanteCliente(int CdCliente);
    QString EstadoCliente(int CdCliente);
    QString CodigoClienteNaFabrica(int CdFornecedor, int CdCliente);
    int ClientePorCodigoFabrica(int CdFornecedor, const QString &NrCodigoFabrica);
    // The client's term at the firm, else the client's own.
    int CondicaoClienteFornecedor(int CdFornecedor, int CdCliente);

    // ---- Carriers
    QString NomeTransportadora(int CdTransportadora);
    int CidadeTransportadora(int CdTransportadora);
    QString TelefoneTransportadora(int CdTransportadora);
    QString EmailTransportadora(int CdTransportadora);

    // ---- Products
    QString DescricaoProduto(int CdProduto);
    QString ReferenciaVariacaoProduto(int CdProduto);  // CdReferencia + "/" + CdVariacao
    int StatusProduto(int CdProduto);
    int FornecedorProduto(int CdProduto);
    int GradeProduto(int CdProduto);
    QString CodigoFornecedorProduto(int CdProduto);
    QString DescricaoIpiProduto(int CdProduto);
    Moeda IpiProduto(int CdProduto);
    Moeda ComissaoProduto(int CdProduto);
    Moeda Comissao2Produto(int CdProduto);
    Moeda DescontoProduto(int CdProduto);
    bool DescontoProdutoNulo(int CdProduto);  // the product exists and PcDesconto is null
    int DiasEntregaProduto(int CdProduto);
    Moeda EmbalagemProduto(int CdProduto);
    Moeda LoteEconomicoProduto(int CdProduto);
    QDateTime DataAtualizacaoPreco(int CdProduto);
    // The list price when above 0, else the product price.
    Moeda PrecoLista(int CdListaPreco, int CdProduto);
    // The term price (VlProdutoPrazo, when above 0) for a term with a price
    // column, else the cash price.
    Moeda PrecoProdutoCondicao(int CdCondicao, int CdProduto);
    // As order entry calls it: the firm takes no part.
    Moeda PrecoProdutoCondicao(int CdFornecedor, int CdCondicao, int CdProduto);
    // Only when exactly one product has that supplier code (of that firm
    // when CdFornecedor > 0).
    int ProdutoPorCodigoFornecedor(const QString &NrProdutoFornecedor, int CdFornecedor);
    QString CodigoProdutoFabricante(int CdProduto, int CdFornecedor);
    QString VariacaoGrade(int CdGrade, int CdItemGrade);
    QString DescricaoGrade(int CdGrade);
    QString DescricaoGrupoProduto(int CdGrupoProduto);
    QString ReferenciaGrupoProduto(int CdGrupoProduto);
    Moeda CustoInsumosGrupoProduto(int CdGrupoProduto);
    int UnidadeMedidaGrupoProduto(int CdGrupoProduto);  // the unit of the group's family
    QString DescricaoFamilia(int CdFamilia);
    QString ReferenciaFamilia(int CdFamilia);
    Moeda CustoInsumosFamilia(int CdFamilia);
    int UnidadeMedidaFamilia(int CdFamilia);
    QString DescricaoComposicao(int CdComposicao);
    QString DescricaoUnidadeMedida(int CdUnidadeMedida);
    QString SiglaUnidadeMedida(int CdUnidadeMedida);
    QString DescricaoColecao(int CdColecao);
    QString DescricaoListaPreco(int CdListaPreco);
    QString DescricaoClasse(const QString &CdClasse);
    QString DescricaoNatureza(const QString &CdNaturezaFiscal);
    QString NumeroClassificacaoFiscal(const QString &CdClassificacaoFiscal);

    // ---- Inputs
    QString DescricaoInsumo(int CdInsumo);
    QString ReferenciaInsumo(int CdInsumo);
    Moeda CustoInsumo(int CdInsumo);
    int UnidadeMedidaInsumo(int CdInsumo);
    // These two answer only when exactly one input has the reference.
    QString DescricaoInsumoReferencia(const QString &CdReferencia);
    int InsumoPorReferencia(const QString &CdReferencia);
    QString DescricaoKitInsumo(int CdKitInsumo);

    // ---- Categories, terms and general tables
    QString DescricaoAtividade(int CdAtividade);
    QString DescricaoCategoria(int CdCategoria);
    QString TipoCategoria(int CdCategoria);
    QString ClassificacaoCategoria(int CdCategoria);  // "I" unless the category says otherwise
    QString DescricaoGrupoCliente(int CdGrupo);
    // Terms by code (when > 0) and/or short code (when not empty); no
    // statement when neither is given.
    QString DescricaoCondicao(int CdCondicao, const QString &DsSigla);
    // Without keys every out is cleared; for an unknown term only DsCondicao.
    void DadosCondicao(int CdCondicao, const QString &DsSigla, bool &InEntrada, int &NrParcelas,
                       int &QtDiasPrimeira, int &NrIntervaloDias, QString &DsCondicao);
    int ColunaPrecoCondicao(int CdCondicao, const QString &DsSigla);
    QString DescricaoMoeda(int CdMoeda);
    QString SiglaMoeda(int CdMoeda);
    QString DescricaoTipoCobranca(int CdTipoCobranca);
    QString DescricaoMotivoBloqueio(int CdMotivoBloqueio);
    QString DescricaoCartorio(int CdCartorio);
    QString DescricaoModeloProposta(int CdModelo);
    QString DescricaoStatus(int CdStatus);
    QString DescricaoGrupoEmpresa(int CdGrupoEmpresa);
    QString DescricaoUnidade(int CdUnidade);
    QString DescricaoSetor(int CdSetor);
    QString DescricaoOcupacao(const QString &CdOcupacao);
    QString DescricaoCargoSalario(int CdCargoSalario);
    QString OcupacaoCargoSalario(int CdCargoSalario);
    QString DescricaoObra(int CdObra);
    QString CeiObra(int CdObra);
    QString DescricaoBdi(int CdBdi);
    // By code (when > 0) and/or reference (when not empty).
    QString DescricaoPrograma(int CdPrograma, const QString &CdReferencia);

    // ---- Branches, banks and accounts. Branches whose InTipo is not 0 and
    // accounts whose InTipoConta is 3 are never offered.
    QString DescricaoFilial(const QString &CdFilial);
    QString CnpjFilial(const QString &CdFilial);
    QString CidadeFilial(const QString &CdFilial);
    int RegraIcmsFilial(const QString &CdFilial);
    QString DescricaoBanco(const QString &CdBanco);
    QString DescricaoConta(const QString &NrConta);
    // Entries minus exits of the account before the date: mode 0 by due
    // date, mode 1 by issue date.
    Moeda SaldoAnteriorConta(const QString &NrConta, int InData, const QDateTime &DtInicial);

    // ---- Existence checks: true when the lookup gives a non-empty text.
    bool ExisteGrade(int CdGrade);
    bool ExisteColecao(int CdColecao);
    bool ExisteClasse(const QString &CdClasse);
    bool ExisteNatureza(const QString &CdNaturezaFiscal);
    bool ExisteCondicao(int CdCondicao, const QString &DsSigla);
    bool ExisteCliente(int CdCliente);
    bool ExisteEstado(const QString &CdEstado);
    bool ExisteCidade(int CdCidade);
    bool ExisteRegiao(int CdRegiao);
    bool ExisteMoeda(int CdMoeda);
    bool ExisteRepresentante(int CdRepresentante);
    bool ExisteAtividade(int CdAtividade);
    bool ExisteCategoria(int CdCategoria);
    bool ExisteFornecedor(int CdFornecedor);
    bool ExisteGrupoProduto(int CdGrupoProduto);
    bool ExisteFamilia(int CdFamilia);
    bool ExisteComposicao(int CdComposicao);
    bool ExisteUnidadeMedida(int CdUnidadeMedida);
    bool ExisteProduto(int CdProduto);
    bool ExisteListaPreco(int CdListaPreco);
    bool ExisteTransportadora(int CdTransportadora);
    bool ExisteGrupoCliente(int CdGrupo);
    bool ExisteTipoCobranca(int CdTipoCobranca);
    bool ExisteMotivoBloqueio(int CdMotivoBloqueio);
    bool ExisteCidadeNacional(const QString &CdCidadeNacional);
    bool ExisteFilial(const QString &CdFilial);
    bool ExisteCartorio(int CdCartorio);
    bool ExisteInsumo(int CdInsumo);
    bool ExisteInsumoReferencia(const QString &CdReferencia);
    bool ExisteBanco(const QString &CdBanco);
    bool ExisteModeloProposta(int CdModelo);
    bool ExisteObra(int CdObra);
    bool ExisteBdi(int CdBdi);
    bool ExisteCargoSalario(int CdCargoSalario);
    bool ExisteKitInsumo(int CdKitInsumo);
    bool ExisteGrupoEmpresa(int CdGrupoEmpresa);
    bool ExisteStatus(int CdStatus);
    bool ExisteUnidade(int CdUnidade);
    bool ExisteOcupacao(const QString &CdOcupacao);
    bool ExisteSetor(int CdSetor);
    bool ExistePais(int CdPais);
    bool ExisteConta(const QString &NrConta);
    bool ExisteTitulo(int CdTitulo);
    bool ExisteDocumentoTitulo(const QString &NrDocumento);
};
