-- passo Passo1Cadastros
CREATE TABLE Unidmed (CdUnidadeMedida INTEGER NOT NULL, CONSTRAINT PK_Unidmed PRIMARY KEY (CdUnidadeMedida))
ALTER TABLE Unidmed ADD DsUnidadeMedida VARCHAR(30)
ALTER TABLE Unidmed ALTER COLUMN DsUnidadeMedida TYPE VARCHAR(50) USING DsUnidadeMedida::VARCHAR(50)
ALTER TABLE Unidmed ADD DsSigla VARCHAR(10)
-- tique 1
CREATE TABLE Estados (CdEstado VARCHAR(5) NOT NULL)
ALTER TABLE Estados ADD CONSTRAINT PK_Estados PRIMARY KEY (CdEstado)
ALTER TABLE Estados ADD DsEstado VARCHAR(50)
ALTER TABLE Estados ADD PcIcms NUMERIC(19,4)
ALTER TABLE Estados ADD CdEstadoIbge VARCHAR(10)
ALTER TABLE Estados ADD CdPaisIbge VARCHAR(10)
ALTER TABLE Estados ADD PcIcmsIntra NUMERIC(19,4)
ALTER TABLE Estados ADD PcIpcGeral NUMERIC(20,6)
ALTER TABLE Estados ADD CdPais INTEGER
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('AC', 'Acre') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('AL', 'Alagoas') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('AM', 'Amazonas') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('AP', 'Amapá') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('BA', 'Bahia') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('CE', 'Ceará') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('DF', 'Distrito Federal') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('ES', 'Espírito Santo') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('FN', 'Fernando de Noronha') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('GO', 'Goiás') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('MA', 'Maranhão') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('MG', 'Minas Gerais') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('MS', 'Mato Grosso do Sul') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('MT', 'Mato Grosso') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('PA', 'Pará') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('PB', 'Paraíba') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('PE', 'Pernambuco') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('PI', 'Piauí') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('PR', 'Paraná') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('RJ', 'Rio de Janeiro') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('RN', 'Rio Grande do Norte') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('RO', 'Rondônia') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('RR', 'Roraima') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('RS', 'Rio Grande do Sul') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('SC', 'Santa Catarina') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('SE', 'Sergipe') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('SP', 'São Paulo') ON CONFLICT DO NOTHING
INSERT INTO Estados (CdEstado, DsEstado) VALUES ('TO', 'Tocantins') ON CONFLICT DO NOTHING
UPDATE Estados SET PcIcms = 7.0 WHERE COALESCE(PcIcms, 0) = 0
      AND upper(CdEstado) IN ('AC', 'AL', 'AM', 'AP', 'BA', 'CE', 'DF', 'ES', 'FN', 'GO', 'MA',
                              'MS', 'MT', 'PA', 'PB', 'PE', 'PI', 'RN', 'RO', 'RR', 'SE', 'TO')
UPDATE Estados SET PcIcms = 12.0 WHERE COALESCE(PcIcms, 0) = 0
      AND upper(CdEstado) IN ('MG', 'PR', 'RJ', 'RS', 'SP')
UPDATE Estados SET PcIcms = 17.0 WHERE COALESCE(PcIcms, 0) = 0
      AND upper(CdEstado) IN ('SC')
UPDATE Estados SET CdEstadoIbge = CdEstado WHERE CdEstadoIbge IS NULL
UPDATE Estados SET CdPaisIbge = '1058' WHERE CdPaisIbge IS NULL
UPDATE Estados SET CdPais = 1 WHERE CdPais IS NULL
-- tique 2
CREATE TABLE Cidades (CdCidade INTEGER NOT NULL, CONSTRAINT PK_Cidades PRIMARY KEY (CdCidade))
ALTER TABLE Cidades ADD DsCidade VARCHAR(50)
ALTER TABLE Cidades ADD CdEstado VARCHAR(5)
ALTER TABLE Cidades ADD DsDdd VARCHAR(5)
ALTER TABLE Cidades ADD CdRegiao INTEGER
ALTER TABLE Cidades ADD CdCidadeNacional VARCHAR(10)
ALTER TABLE Cidades ADD VlLatitude NUMERIC(19,4)
ALTER TABLE Cidades ADD VlLongitude NUMERIC(19,4)
ALTER TABLE Cidades ADD QtPopulacao NUMERIC(19,4)
ALTER TABLE Cidades ADD VlPedagio NUMERIC(19,4)
ALTER TABLE Cidades ADD CdRegiao2 INTEGER
ALTER TABLE Cidades ADD CdRegiao3 INTEGER
ALTER TABLE Cidades ADD CdContabil VARCHAR(10)
ALTER TABLE Cidades ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE Cidades ADD PcIpcGeral NUMERIC(20,6)
ALTER TABLE Cidades ALTER COLUMN VlLatitude TYPE NUMERIC(20,6) USING VlLatitude::NUMERIC(20,6)
ALTER TABLE Cidades ALTER COLUMN VlLongitude TYPE NUMERIC(20,6) USING VlLongitude::NUMERIC(20,6)
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (1, 'BLUMENAU', 'SC', '4202404', '47') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (2, 'CHAPECO', 'SC', '4204202', '49') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (3, 'CRICIUMA', 'SC', '4204608', '48') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (4, 'FLORIANOPOLIS', 'SC', '4205407', '48') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (5, 'ITAJAI', 'SC', '4208203', '47') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (6, 'JARAGUA DO SUL', 'SC', '4208906', '47') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (7, 'JOINVILLE', 'SC', '4209102', '47') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (8, 'LAGES', 'SC', '4209300', '49') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (9, 'SAO JOSE', 'SC', '4216602', '48') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (10, 'TUBARAO', 'SC', '4218707', '48') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (11, 'BRUSQUE', 'SC', '4202909', '47') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (12, 'PORTO ALEGRE', 'RS', '4314902', '51') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (13, 'CURITIBA', 'PR', '4106902', '41') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (14, 'SAO PAULO', 'SP', '3550308', '11') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (15, 'RIO DE JANEIRO', 'RJ', '3304557', '21') ON CONFLICT DO NOTHING
INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, CdCidadeNacional, DsDdd) VALUES (16, 'BALNEARIO CAMBORIU', 'SC', '4202008', '47') ON CONFLICT DO NOTHING
-- tique 3
CREATE TABLE Grupclie (CdGrupo INTEGER NOT NULL, CONSTRAINT PK_Grupclie PRIMARY KEY (CdGrupo))
ALTER TABLE Grupclie ADD DsGrupo VARCHAR(50)
-- tique 4
CREATE TABLE Config (CdConfiguracao INTEGER NOT NULL, CONSTRAINT PK_Config PRIMARY KEY (CdConfiguracao))
ALTER TABLE Config ADD CdCidade INTEGER
ALTER TABLE Config ADD DsNome VARCHAR(50)
ALTER TABLE Config ADD DsEndereco VARCHAR(50)
ALTER TABLE Config ADD DsComplemento VARCHAR(50)
ALTER TABLE Config ADD CdCep VARCHAR(8)
ALTER TABLE Config ADD DsTelefone VARCHAR(15)
ALTER TABLE Config ADD DsFax VARCHAR(15)
ALTER TABLE Config ADD DsCelular VARCHAR(15)
ALTER TABLE Config ADD DsEmail VARCHAR(50)
ALTER TABLE Config ADD DsSite VARCHAR(50)
ALTER TABLE Config ADD DsLogotipoSistema VARCHAR(50)
ALTER TABLE Config ADD DsLogotipoRelatorio VARCHAR(50)
ALTER TABLE Config ADD DsLetraSistema VARCHAR(50)
ALTER TABLE Config ADD InTipoPessoa SMALLINT
ALTER TABLE Config ADD InParcelasDtEntrega SMALLINT
ALTER TABLE Config ADD CdCnpj VARCHAR(15)
ALTER TABLE Config ADD CdCpf VARCHAR(15)
ALTER TABLE Config ADD CdIe VARCHAR(15)
ALTER TABLE Config ADD CdIm VARCHAR(15)
ALTER TABLE Config ADD InTotalProposta SMALLINT
ALTER TABLE Config ADD InTotalPedido SMALLINT
ALTER TABLE Config ADD DsSmtp VARCHAR(50)
ALTER TABLE Config ADD NrPortaSmtp INTEGER
ALTER TABLE Config ADD DsUsuarioSmtp VARCHAR(30)
ALTER TABLE Config ADD DsSenhaSmtp VARCHAR(20)
ALTER TABLE Config ALTER COLUMN DsSenhaSmtp TYPE VARCHAR(200) USING DsSenhaSmtp::VARCHAR(200)
ALTER TABLE Config ADD DsBancoDados VARCHAR(20)
ALTER TABLE Config ADD InValidaCpfCnpj SMALLINT
ALTER TABLE Config ADD NrDiasProposta SMALLINT
ALTER TABLE Config ADD InSaldoSaidas SMALLINT
ALTER TABLE Config ADD InFantasiaRazaoSocial SMALLINT
ALTER TABLE Config ADD CdMoedaPadrao INTEGER
ALTER TABLE Config ADD CdRepresentantePadrao INTEGER
ALTER TABLE Config ADD InSplitPropostas SMALLINT
ALTER TABLE Config ADD InUtilizaPropostas SMALLINT
ALTER TABLE Config ADD InUtilizaParcelas SMALLINT
ALTER TABLE Config ADD QtCasasPedido SMALLINT
ALTER TABLE Config ADD QtCasasPedidoQtde SMALLINT
ALTER TABLE Config ADD InComissaoIpi SMALLINT
ALTER TABLE Config ADD InDescontoItem SMALLINT
ALTER TABLE Config ADD InComissaoItem SMALLINT
ALTER TABLE Config ADD InBonificacaoItem SMALLINT
ALTER TABLE Config ADD InSenhaRelatorios SMALLINT
ALTER TABLE Config ADD DsSenhaRelatorios VARCHAR(50)
ALTER TABLE Config ALTER COLUMN DsSenhaRelatorios TYPE VARCHAR(200) USING DsSenhaRelatorios::VARCHAR(200)
ALTER TABLE Config ADD InIpiItem SMALLINT
ALTER TABLE Config ADD InGradeProdutos SMALLINT
ALTER TABLE Config ADD InConfirmacaoEmail SMALLINT
ALTER TABLE Config ADD InCondicaoPagto SMALLINT
ALTER TABLE Config ADD InFormatoPedido SMALLINT
ALTER TABLE Config ADD InFormatoEnvio SMALLINT
ALTER TABLE Config ADD CdFilialPadrao VARCHAR(5)
ALTER TABLE Config ADD DsPastaImagens VARCHAR(100)
ALTER TABLE Config ADD PcCustosFixos NUMERIC(19,4)
ALTER TABLE Config ADD PcTransporte NUMERIC(19,4)
ALTER TABLE Config ADD PcImpostos NUMERIC(19,4)
ALTER TABLE Config ADD PcComissoes NUMERIC(19,4)
ALTER TABLE Config ADD PcMargem NUMERIC(19,4)
ALTER TABLE Config ADD DtUltimoBackup TIMESTAMP(3)
ALTER TABLE Config ADD DsPastaBackup VARCHAR(50)
ALTER TABLE Config ADD DsSigla VARCHAR(50)
ALTER TABLE Config ADD InControleSaidas SMALLINT
ALTER TABLE Config ADD VlMargemNF NUMERIC(19,4)
ALTER TABLE Config ADD InLppNF SMALLINT
ALTER TABLE Config ADD InCppNF SMALLINT
ALTER TABLE Config ADD QtLinhasNF SMALLINT
ALTER TABLE Config ADD QtColunasNF SMALLINT
ALTER TABLE Config ADD QtLinhasTopoNF SMALLINT
ALTER TABLE Config ADD InControleEntrega SMALLINT
ALTER TABLE Config ADD CdModeloPadrao INTEGER
ALTER TABLE Config ADD QtDiasClienteFabrica INTEGER
ALTER TABLE Config ADD InUtilizaNotaFiscal SMALLINT
ALTER TABLE Config ADD InUtilizaFinanceiro SMALLINT
ALTER TABLE Config ADD InUtilizaCodigoAuxiliar SMALLINT
ALTER TABLE Config ADD CdFornecedorPadrao INTEGER
ALTER TABLE Config ADD InUtilizaColecao SMALLINT
ALTER TABLE Config ADD NrCore VARCHAR(10)
ALTER TABLE Config ADD InImprimirTotalIPI SMALLINT
ALTER TABLE Config ADD CdNaturezaPadraoDentro VARCHAR(15)
ALTER TABLE Config ADD CdNaturezaPadraoFora VARCHAR(15)
ALTER TABLE Config ADD VlCustoMaoObraHora NUMERIC(19,4)
ALTER TABLE Config ADD DsCabecalhoOrcamento VARCHAR(4000)
ALTER TABLE Config ADD DsRodapeOrcamento VARCHAR(4000)
ALTER TABLE Config ADD QtProdutosNF SMALLINT
ALTER TABLE Config ADD InModeloNF VARCHAR(5)
ALTER TABLE Config ADD InAtualizaPrecoEntrada SMALLINT
ALTER TABLE Config ADD InUtilizaOrcamentos SMALLINT
ALTER TABLE Config ADD InUtilizaPedidos SMALLINT
ALTER TABLE Config ADD InUtilizaCompras SMALLINT
ALTER TABLE Config ADD InUtilizaInsumos SMALLINT
ALTER TABLE Config ADD InUtilizaVeiculos SMALLINT
ALTER TABLE Config ADD CdRecursoPadrao INTEGER
ALTER TABLE Config ADD CdTransportadoraPadrao INTEGER
ALTER TABLE Config ADD CdNaturezaCargaPadrao INTEGER
ALTER TABLE Config ADD CdEspecieCargaPadrao INTEGER
ALTER TABLE Config ADD PcAliquotaIcmsPadrao NUMERIC(19,4)
ALTER TABLE Config ADD QtLinhasConhecimento INTEGER
ALTER TABLE Config ADD QtColunasConhecimento INTEGER
ALTER TABLE Config ADD VlMargemConhecimento NUMERIC(19,4)
ALTER TABLE Config ADD InCppConhecimento SMALLINT
ALTER TABLE Config ADD InLppConhecimento SMALLINT
ALTER TABLE Config ADD QtLinhasBoleto INTEGER
ALTER TABLE Config ADD QtColunasBoleto INTEGER
ALTER TABLE Config ADD VlMargemBoleto NUMERIC(19,4)
ALTER TABLE Config ADD InCppBoleto SMALLINT
ALTER TABLE Config ADD InLppBoleto SMALLINT
ALTER TABLE Config ADD PcJurosMes NUMERIC(19,4)
ALTER TABLE Config ADD DsInstrucoesBoleto VARCHAR(4000)
ALTER TABLE Config ADD InIcmsConhecimento SMALLINT
ALTER TABLE Config ADD CdAlmoxarifadoPadrao INTEGER
ALTER TABLE Config ADD InUtilizaConferencia SMALLINT
ALTER TABLE Config ADD InModuloBordados SMALLINT
ALTER TABLE Config ADD InModuloObras SMALLINT
ALTER TABLE Config ADD InAutorizacaoPagto SMALLINT
ALTER TABLE Config ADD DsCabecalhoPedido VARCHAR(4000)
ALTER TABLE Config ADD DsRodapePedido VARCHAR(4000)
ALTER TABLE Config ADD CdClasseCompra VARCHAR(10)
ALTER TABLE Config ADD CdClasseEntrada VARCHAR(10)
ALTER TABLE Config ADD CdClasseVendaProduto VARCHAR(10)
ALTER TABLE Config ADD CdClasseVendaServico VARCHAR(10)
ALTER TABLE Config ADD InRemessaBancaria SMALLINT
ALTER TABLE Config ADD InUtilizaProdutos SMALLINT
ALTER TABLE Config ADD InUtilizaComposicaoInsumos SMALLINT
ALTER TABLE Config ADD QtLinhasDuplicata INTEGER
ALTER TABLE Config ADD QtColunasDuplicata INTEGER
ALTER TABLE Config ADD VlMargemDuplicata NUMERIC(19,4)
ALTER TABLE Config ADD InCppDuplicata SMALLINT
ALTER TABLE Config ADD InLppDuplicata SMALLINT
ALTER TABLE Config ADD InUtilizaProducao SMALLINT
ALTER TABLE Config ADD InControlaRH SMALLINT
ALTER TABLE Config ADD InNumeracaoPropPed SMALLINT
ALTER TABLE Config ADD DsVersaoBase VARCHAR(15)
ALTER TABLE Config ADD QtDiasBackup INTEGER
ALTER TABLE Config ADD DsEmailBackup VARCHAR(50)
ALTER TABLE Config ADD InUtilizaServicos SMALLINT
ALTER TABLE Config ADD DsServidorFtp VARCHAR(50)
ALTER TABLE Config ADD DsPastaFtp VARCHAR(50)
ALTER TABLE Config ADD DsUsuarioFtp VARCHAR(30)
ALTER TABLE Config ADD DsSenhaFtp VARCHAR(20)
ALTER TABLE Config ALTER COLUMN DsSenhaFtp TYPE VARCHAR(200) USING DsSenhaFtp::VARCHAR(200)
ALTER TABLE Config ADD CdClasseComissoes VARCHAR(10)
ALTER TABLE Config ADD InDescricaoProdutosPedido SMALLINT
ALTER TABLE Config ADD InOrdemProdutosPedido SMALLINT
ALTER TABLE Config ADD InLayoutNfe SMALLINT
ALTER TABLE Config ADD DsPastaNfe VARCHAR(100)
ALTER TABLE Config ADD DsVersaoNfe VARCHAR(15)
ALTER TABLE Config ADD InCartelaCores SMALLINT
ALTER TABLE Config ADD InExibirAlertas SMALLINT
ALTER TABLE Config ADD CdNaturezaSTDentro VARCHAR(15)
ALTER TABLE Config ADD CdNaturezaSTFora VARCHAR(15)
ALTER TABLE Config ADD InInativarClientes SMALLINT
ALTER TABLE Config ADD DtInativacaoClientes TIMESTAMP(3)
ALTER TABLE Config ADD CdMotivoBloqueio INTEGER
ALTER TABLE Config ADD DsPastaPdf VARCHAR(100)
ALTER TABLE Config ADD DsPastaDocumentos VARCHAR(100)
ALTER TABLE Config ADD InProdutoTelaPedidos SMALLINT
ALTER TABLE Config ADD InLogoffSair SMALLINT
ALTER TABLE Config ADD InUtilizaSped SMALLINT
ALTER TABLE Config ADD DsPastaSped VARCHAR(100)
ALTER TABLE Config ADD DsNomeContabilista VARCHAR(50)
ALTER TABLE Config ADD NrCpfContabilista VARCHAR(15)
ALTER TABLE Config ADD NrCrcContabilista VARCHAR(15)
ALTER TABLE Config ADD CdCepContabilista VARCHAR(10)
ALTER TABLE Config ADD DsEnderecoContabilista VARCHAR(50)
ALTER TABLE Config ADD DsComplementoContabilista VARCHAR(50)
ALTER TABLE Config ADD NrTelefoneContabilista VARCHAR(50)
ALTER TABLE Config ADD CdCidadeContabilista INTEGER
ALTER TABLE Config ADD InWTS SMALLINT
ALTER TABLE Config ADD InControleStatusPedido SMALLINT
ALTER TABLE Config ADD InComponenteEmail SMALLINT
ALTER TABLE Config ALTER COLUMN DsUsuarioSmtp TYPE VARCHAR(50) USING DsUsuarioSmtp::VARCHAR(50)
INSERT INTO Config (CdConfiguracao, DsLetraSistema, InValidaCpfCnpj, DsBancoDados, InFantasiaRazaoSocial, DtUltimoBackup, InTotalPedido) VALUES (1, 'Tahoma', 1, :BancoDados, 0, NOW(), 1) ON CONFLICT DO NOTHING
UPDATE Config SET DsVersaoBase = '05.09.2016'
UPDATE Config SET QtDiasBackup = 3 WHERE QtDiasBackup IS NULL
UPDATE Config SET InUtilizaPropostas = 0 WHERE InUtilizaPropostas IS NULL
UPDATE Config SET InUtilizaParcelas = 0 WHERE InUtilizaParcelas IS NULL
UPDATE Config SET InTotalProposta = 0 WHERE InTotalProposta IS NULL
UPDATE Config SET InSplitPropostas = 0 WHERE InSplitPropostas IS NULL
UPDATE Config SET InComissaoIpi = 0 WHERE InComissaoIpi IS NULL
UPDATE Config SET InComissaoItem = 0 WHERE InComissaoItem IS NULL
UPDATE Config SET InIpiItem = 0 WHERE InIpiItem IS NULL
UPDATE Config SET InGradeProdutos = 0 WHERE InGradeProdutos IS NULL
UPDATE Config SET InConfirmacaoEmail = 0 WHERE InConfirmacaoEmail IS NULL
UPDATE Config SET InFormatoPedido = 0 WHERE InFormatoPedido IS NULL
UPDATE Config SET InFormatoEnvio = 0 WHERE InFormatoEnvio IS NULL
UPDATE Config SET InControleSaidas = 0 WHERE InControleSaidas IS NULL
UPDATE Config SET InControleEntrega = 0 WHERE InControleEntrega IS NULL
UPDATE Config SET InBonificacaoItem = 0 WHERE InBonificacaoItem IS NULL
UPDATE Config SET InUtilizaNotaFiscal = 0 WHERE InUtilizaNotaFiscal IS NULL
UPDATE Config SET InUtilizaFinanceiro = 0 WHERE InUtilizaFinanceiro IS NULL
UPDATE Config SET InUtilizaCodigoAuxiliar = 0 WHERE InUtilizaCodigoAuxiliar IS NULL
UPDATE Config SET InUtilizaColecao = 0 WHERE InUtilizaColecao IS NULL
UPDATE Config SET InImprimirTotalIPI = 0 WHERE InImprimirTotalIPI IS NULL
UPDATE Config SET InAtualizaPrecoEntrada = 0 WHERE InAtualizaPrecoEntrada IS NULL
UPDATE Config SET InUtilizaOrcamentos = 0 WHERE InUtilizaOrcamentos IS NULL
UPDATE Config SET InUtilizaPedidos = 0 WHERE InUtilizaPedidos IS NULL
UPDATE Config SET InUtilizaCompras = 0 WHERE InUtilizaCompras IS NULL
UPDATE Config SET InUtilizaVeiculos = 0 WHERE InUtilizaVeiculos IS NULL
UPDATE Config SET InUtilizaConferencia = 0 WHERE InUtilizaConferencia IS NULL
UPDATE Config SET InModuloBordados = 0 WHERE InModuloBordados IS NULL
UPDATE Config SET InModuloObras = 0 WHERE InModuloObras IS NULL
UPDATE Config SET InAutorizacaoPagto = 0 WHERE InAutorizacaoPagto IS NULL
UPDATE Config SET InRemessaBancaria = 0 WHERE InRemessaBancaria IS NULL
UPDATE Config SET InNumeracaoPropPed = 0 WHERE InNumeracaoPropPed IS NULL
UPDATE Config SET InTotalPedido = 1 WHERE InTotalPedido IS NULL
UPDATE Config SET QtCasasPedido = 2 WHERE QtCasasPedido IS NULL
UPDATE Config SET QtCasasPedidoQtde = 2 WHERE QtCasasPedidoQtde IS NULL
UPDATE Config SET InDescontoItem = 2 WHERE InDescontoItem IS NULL
UPDATE Config SET InCondicaoPagto = 1 WHERE InCondicaoPagto IS NULL
UPDATE Config SET QtDiasClienteFabrica = 180 WHERE QtDiasClienteFabrica IS NULL
UPDATE Config SET InUtilizaInsumos = 1 WHERE InUtilizaInsumos IS NULL
UPDATE Config SET InIcmsConhecimento = 1 WHERE InIcmsConhecimento IS NULL
UPDATE Config SET InUtilizaProdutos = 1 WHERE InUtilizaProdutos IS NULL
UPDATE Config SET InUtilizaServicos = 0 WHERE InUtilizaServicos IS NULL
UPDATE Config SET InInativarClientes = 0 WHERE InInativarClientes IS NULL
UPDATE Config SET InUtilizaProducao = 0 WHERE InUtilizaProducao IS NULL
UPDATE Config SET InControlaRH = 0 WHERE InControlaRH IS NULL
UPDATE Config SET InUtilizaComposicaoInsumos = 0 WHERE InUtilizaComposicaoInsumos IS NULL
UPDATE Config SET InCartelaCores = 0 WHERE InCartelaCores IS NULL
UPDATE Config SET InExibirAlertas = 0 WHERE InExibirAlertas IS NULL
{sigla ursaleno,dorvane} UPDATE Config SET InProdutoTelaPedidos = 1 WHERE InProdutoTelaPedidos IS NULL
UPDATE Config SET InProdutoTelaPedidos = 0 WHERE InProdutoTelaPedidos IS NULL
UPDATE Config SET InLogoffSair = 0 WHERE InLogoffSair IS NULL
UPDATE Config SET InWTS = 0 WHERE InWTS IS NULL
UPDATE Config SET InControleStatusPedido = 0 WHERE InControleStatusPedido IS NULL
UPDATE Config SET InComponenteEmail = 0 WHERE InComponenteEmail IS NULL
-- tique 5
CREATE TABLE Represen (CdRepresentante INTEGER NOT NULL, CONSTRAINT PK_Represen PRIMARY KEY (CdRepresentante))
ALTER TABLE Represen ADD DsFantasia VARCHAR(50)
ALTER TABLE Represen ADD DsRepresentante VARCHAR(50)
ALTER TABLE Represen ADD CdCidade INTEGER
ALTER TABLE Represen ADD InTipoPessoa SMALLINT
ALTER TABLE Represen ADD CdCnpj VARCHAR(15)
ALTER TABLE Represen ADD CdCpf VARCHAR(15)
ALTER TABLE Represen ADD DsEndereco VARCHAR(50)
ALTER TABLE Represen ADD DsComplemento VARCHAR(50)
ALTER TABLE Represen ADD CdCep VARCHAR(8)
ALTER TABLE Represen ADD DsTelefone VARCHAR(15)
ALTER TABLE Represen ADD DsFax VARCHAR(15)
ALTER TABLE Represen ADD DsCelular VARCHAR(15)
ALTER TABLE Represen ADD NrNextel VARCHAR(15)
ALTER TABLE Represen ADD DsDdg VARCHAR(15)
ALTER TABLE Represen ADD CdIe VARCHAR(15)
ALTER TABLE Represen ADD CdIm VARCHAR(15)
ALTER TABLE Represen ADD DsEmail VARCHAR(50)
ALTER TABLE Represen ALTER COLUMN DsEmail TYPE VARCHAR(100) USING DsEmail::VARCHAR(100)
ALTER TABLE Represen ADD DsSite VARCHAR(50)
ALTER TABLE Represen ADD CdCategoria INTEGER
ALTER TABLE Represen ADD PcComissao NUMERIC(19,4)
ALTER TABLE Represen ADD InStatus SMALLINT
ALTER TABLE Represen ADD CdListaPreco INTEGER
ALTER TABLE Represen ADD CdListaPreco2 INTEGER
ALTER TABLE Represen ADD InRomaneiosFaturamento SMALLINT
UPDATE Represen SET InStatus = 1 WHERE InStatus IS NULL
UPDATE Represen SET InRomaneiosFaturamento = 1 WHERE InRomaneiosFaturamento IS NULL
-- tique 6
CREATE TABLE Clientes (CdCliente INTEGER NOT NULL, CONSTRAINT PK_Clientes PRIMARY KEY (CdCliente))
ALTER TABLE Clientes ADD DsFantasia VARCHAR(50)
ALTER TABLE Clientes ADD DsCliente VARCHAR(50)
ALTER TABLE Clientes ALTER COLUMN DsCliente TYPE VARCHAR(100) USING DsCliente::VARCHAR(100)
ALTER TABLE Clientes ADD CdCidade INTEGER
ALTER TABLE Clientes ADD CdCidadeCobranca INTEGER
ALTER TABLE Clientes ADD CdCidadeEntrega INTEGER
ALTER TABLE Clientes ADD InTipoPessoa SMALLINT
ALTER TABLE Clientes ADD InTipo SMALLINT
ALTER TABLE Clientes ADD CdCnpj VARCHAR(15)
ALTER TABLE Clientes ADD CdCpf VARCHAR(15)
ALTER TABLE Clientes ADD DsEndereco VARCHAR(50)
ALTER TABLE Clientes ALTER COLUMN DsEndereco TYPE VARCHAR(100) USING DsEndereco::VARCHAR(100)
ALTER TABLE Clientes ADD DsComplemento VARCHAR(50)
ALTER TABLE Clientes ADD CdCep VARCHAR(8)
ALTER TABLE Clientes ADD DsEnderecoCobranca VARCHAR(50)
ALTER TABLE Clientes ADD DsComplementoCobranca VARCHAR(50)
ALTER TABLE Clientes ADD CdCepCobranca VARCHAR(8)
ALTER TABLE Clientes ADD DsEnderecoEntrega VARCHAR(50)
ALTER TABLE Clientes ADD DsComplementoEntrega VARCHAR(50)
ALTER TABLE Clientes ADD CdCepEntrega VARCHAR(8)
ALTER TABLE Clientes ADD DsTelefone VARCHAR(15)
ALTER TABLE Clientes ADD DsFax VARCHAR(15)
ALTER TABLE Clientes ADD DsCelular VARCHAR(15)
ALTER TABLE Clientes ADD DsDdg VARCHAR(15)
ALTER TABLE Clientes ADD NrNextel VARCHAR(15)
ALTER TABLE Clientes ADD CdIe VARCHAR(25)
ALTER TABLE Clientes ADD CdIm VARCHAR(15)
ALTER TABLE Clientes ADD DsEmail VARCHAR(50)
ALTER TABLE Clientes ALTER COLUMN DsEmail TYPE VARCHAR(250) USING DsEmail::VARCHAR(250)
ALTER TABLE Clientes ADD DsSite VARCHAR(50)
ALTER TABLE Clientes ADD CdGrupo INTEGER
ALTER TABLE Clientes ADD CdRepresentante INTEGER
ALTER TABLE Clientes ADD CdCondicao INTEGER
ALTER TABLE Clientes ADD CdCategoria INTEGER
ALTER TABLE Clientes ADD CdTransportadora INTEGER
ALTER TABLE Clientes ADD NrCodigoFabrica VARCHAR(10)
ALTER TABLE Clientes ADD InStatus SMALLINT
ALTER TABLE Clientes ADD CdMotivoBloqueio INTEGER
ALTER TABLE Clientes ADD DtClienteDesde TIMESTAMP(3)
ALTER TABLE Clientes ADD DtFundacao TIMESTAMP(3)
ALTER TABLE Clientes ADD DtMotivoBloqueio TIMESTAMP(3)
ALTER TABLE Clientes ADD CdFilial VARCHAR(5)
ALTER TABLE Clientes ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Clientes ADD DsObservacoesExpedicao VARCHAR(4000)
ALTER TABLE Clientes ADD DsObservacoesInternas VARCHAR(4000)
ALTER TABLE Clientes ADD CdBanco VARCHAR(5)
ALTER TABLE Clientes ADD CdBanco2 VARCHAR(5)
ALTER TABLE Clientes ADD NrAgencia VARCHAR(10)
ALTER TABLE Clientes ADD NrConta VARCHAR(10)
ALTER TABLE Clientes ALTER COLUMN NrConta TYPE VARCHAR(15) USING NrConta::VARCHAR(15)
ALTER TABLE Clientes ADD DtNascimento TIMESTAMP(3)
ALTER TABLE Clientes ADD InConferencia SMALLINT
ALTER TABLE Clientes ADD InPrioridade SMALLINT
ALTER TABLE Clientes ADD PcIcms NUMERIC(19,4)
ALTER TABLE Clientes ADD NrSuframa VARCHAR(15)
ALTER TABLE Clientes ADD CdModeloPadrao INTEGER
ALTER TABLE Clientes ADD VlLatitude NUMERIC(20,6)
ALTER TABLE Clientes ADD VlLongitude NUMERIC(20,6)
ALTER TABLE Clientes ADD CdTransportadoraForn INTEGER
ALTER TABLE Clientes ADD CdRepresentante2 INTEGER
ALTER TABLE Clientes ADD CdListaPreco INTEGER
ALTER TABLE Clientes ADD DsEmailNfe VARCHAR(100)
ALTER TABLE Clientes ALTER COLUMN DsEmailNfe TYPE VARCHAR(250) USING DsEmailNfe::VARCHAR(250)
ALTER TABLE Clientes ADD CdNaturezaFiscal VARCHAR(15)
ALTER TABLE Clientes ADD DtInclusao TIMESTAMP(3)
ALTER TABLE Clientes ADD CdGrupoEmpresa INTEGER
ALTER TABLE Clientes ADD DsTelefone2 VARCHAR(15)
ALTER TABLE Clientes ADD DsTelefone3 VARCHAR(15)
ALTER TABLE Clientes ADD DsCelular2 VARCHAR(15)
ALTER TABLE Clientes ADD VlLimite NUMERIC(19,4)
ALTER TABLE Clientes ADD DtLimite TIMESTAMP(3)
ALTER TABLE Clientes ADD InLimiteBloqueado SMALLINT
ALTER TABLE Clientes ADD DsAnalistaLimite VARCHAR(50)
ALTER TABLE Clientes ADD DsObservacoesLimite VARCHAR(4000)
ALTER TABLE Clientes ADD InCategoriaImpostos SMALLINT
ALTER TABLE Clientes ADD CdExterior VARCHAR(25)
ALTER TABLE Clientes ADD CdRg VARCHAR(25)
ALTER TABLE Clientes ADD InTipoColeta SMALLINT
ALTER TABLE Clientes ADD DtValidadeSuframa TIMESTAMP(3)
ALTER TABLE Clientes ADD InCreditoIcmsSuframa SMALLINT
ALTER TABLE Clientes ADD CdRepresentanteAbertura INTEGER
ALTER TABLE Clientes ADD InContribuinteIcms SMALLINT
UPDATE Clientes SET DsFantasia = DsCliente WHERE DsFantasia IS NULL
UPDATE Clientes SET InStatus = 1 WHERE InStatus IS NULL
UPDATE Clientes SET InTipo = 0 WHERE InTipo IS NULL
UPDATE Clientes SET InPrioridade = 0 WHERE InPrioridade IS NULL
UPDATE Clientes SET InCreditoIcmsSuframa = 1 WHERE COALESCE(rtrim(NrSuframa), '') <> ''
UPDATE Clientes SET InContribuinteIcms = 1 WHERE InContribuinteIcms IS NULL
UPDATE Clientes SET InConferencia = (SELECT InUtilizaConferencia FROM Config WHERE CdConfiguracao = 1)
UPDATE Clientes SET CdRg = CdIe WHERE InTipoPessoa = 0 AND COALESCE(rtrim(CdIe), '') <> '' AND COALESCE(rtrim(CdRg), '') = ''
UPDATE Clientes SET CdIe = NULL WHERE InTipoPessoa = 0 AND lower(rtrim(CdRg)) = lower(rtrim(CdIe))
-- tique 7
CREATE TABLE Fornecedores (CdFornecedor INTEGER NOT NULL, CONSTRAINT PK_Fornecedores PRIMARY KEY (CdFornecedor))
ALTER TABLE Fornecedores ADD DsFantasia VARCHAR(50)
ALTER TABLE Fornecedores ADD DsFornecedor VARCHAR(50)
ALTER TABLE Fornecedores ALTER COLUMN DsFornecedor TYPE VARCHAR(100) USING DsFornecedor::VARCHAR(100)
ALTER TABLE Fornecedores ADD CdCidade INTEGER
ALTER TABLE Fornecedores ADD InTipoPessoa SMALLINT
ALTER TABLE Fornecedores ADD CdCnpj VARCHAR(15)
ALTER TABLE Fornecedores ADD CdCpf VARCHAR(15)
ALTER TABLE Fornecedores ADD DsEndereco VARCHAR(50)
ALTER TABLE Fornecedores ALTER COLUMN DsEndereco TYPE VARCHAR(100) USING DsEndereco::VARCHAR(100)
ALTER TABLE Fornecedores ADD DsComplemento VARCHAR(50)
ALTER TABLE Fornecedores ADD CdCep VARCHAR(8)
ALTER TABLE Fornecedores ADD DsTelefone VARCHAR(15)
ALTER TABLE Fornecedores ADD DsFax VARCHAR(15)
ALTER TABLE Fornecedores ADD DsCelular VARCHAR(15)
ALTER TABLE Fornecedores ADD DsDdg VARCHAR(15)
ALTER TABLE Fornecedores ADD NrNextel VARCHAR(15)
ALTER TABLE Fornecedores ADD CdIe VARCHAR(25)
ALTER TABLE Fornecedores ADD CdIm VARCHAR(15)
ALTER TABLE Fornecedores ADD DsEmail VARCHAR(250)
ALTER TABLE Fornecedores ADD DsEmail2 VARCHAR(250)
ALTER TABLE Fornecedores ADD DsSite VARCHAR(50)
ALTER TABLE Fornecedores ADD QtDiasEntrega SMALLINT
ALTER TABLE Fornecedores ADD PcComissao NUMERIC(19,4)
ALTER TABLE Fornecedores ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE Fornecedores ADD CdCategoria INTEGER
ALTER TABLE Fornecedores ADD InCodigoCliente SMALLINT
ALTER TABLE Fornecedores ADD InCodigoVendedor SMALLINT
ALTER TABLE Fornecedores ADD InExibeComissao SMALLINT
ALTER TABLE Fornecedores ADD InExibeVendedor SMALLINT
ALTER TABLE Fornecedores ADD InStatus SMALLINT
ALTER TABLE Fornecedores ADD NrCodigoFabrica VARCHAR(10)
ALTER TABLE Fornecedores ADD DsLogotipoRelatorio VARCHAR(50)
ALTER TABLE Fornecedores ADD VlSaldoAnterior NUMERIC(19,4)
ALTER TABLE Fornecedores ADD DtSaldoAnterior TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DiaPagamentoComissao SMALLINT
ALTER TABLE Fornecedores ADD MesPagamentoComissao SMALLINT
ALTER TABLE Fornecedores ADD InPagtoComissao SMALLINT
ALTER TABLE Fornecedores ADD QtPopulacaoPonto NUMERIC(19,4)
ALTER TABLE Fornecedores ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Fornecedores ADD CdBanco VARCHAR(5)
ALTER TABLE Fornecedores ADD NrAgencia VARCHAR(10)
ALTER TABLE Fornecedores ADD NrConta VARCHAR(10)
ALTER TABLE Fornecedores ALTER COLUMN NrConta TYPE VARCHAR(15) USING NrConta::VARCHAR(15)
ALTER TABLE Fornecedores ADD InTributacao SMALLINT
ALTER TABLE Fornecedores ADD InTipo SMALLINT
ALTER TABLE Fornecedores ADD DtInclusao TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DsDeducoes VARCHAR(50)
ALTER TABLE Fornecedores ADD DtHorarioInicial TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervalo TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervalo TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinal TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialSab TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervaloSab TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervaloSab TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalSab TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialDom TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervaloDom TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervaloDom TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalDom TIMESTAMP(3)
ALTER TABLE Fornecedores ADD NrMatricula VARCHAR(15)
ALTER TABLE Fornecedores ADD NrCarteira VARCHAR(15)
ALTER TABLE Fornecedores ADD DtAdmissao TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtDemissao TIMESTAMP(3)
ALTER TABLE Fornecedores ADD CdCargoSalario INTEGER
ALTER TABLE Fornecedores ADD CdFilial VARCHAR(5)
ALTER TABLE Fornecedores ADD CdRevenda INTEGER
ALTER TABLE Fornecedores ADD InDuplicidadePedido SMALLINT
ALTER TABLE Fornecedores ADD CdClienteEntrega INTEGER
ALTER TABLE Fornecedores ADD CdCidadeEntrega INTEGER
ALTER TABLE Fornecedores ADD DsEnderecoEntrega VARCHAR(50)
ALTER TABLE Fornecedores ALTER COLUMN DsEnderecoEntrega TYPE VARCHAR(100) USING DsEnderecoEntrega::VARCHAR(100)
ALTER TABLE Fornecedores ADD DsComplementoEntrega VARCHAR(50)
ALTER TABLE Fornecedores ADD CdCepEntrega VARCHAR(50)
ALTER TABLE Fornecedores ADD CdCnpjEntrega VARCHAR(15)
ALTER TABLE Fornecedores ADD CdCpfEntrega VARCHAR(15)
ALTER TABLE Fornecedores ADD CdIeEntrega VARCHAR(15)
ALTER TABLE Fornecedores ADD DsTelefoneEntrega VARCHAR(15)
ALTER TABLE Fornecedores ADD DsPessoaEntrega VARCHAR(50)
ALTER TABLE Fornecedores ADD DsTextoProposta VARCHAR(4000)
ALTER TABLE Fornecedores ADD InFrete SMALLINT
ALTER TABLE Fornecedores ADD CdCondicao INTEGER
ALTER TABLE Fornecedores ADD VlVendaMinima NUMERIC(19,4)
ALTER TABLE Fornecedores ADD InFormatoPedido SMALLINT
ALTER TABLE Fornecedores ADD DsEmailEntrega VARCHAR(100)
ALTER TABLE Fornecedores ADD InAgrupaItensNota SMALLINT
ALTER TABLE Fornecedores ADD CdObra INTEGER
ALTER TABLE Fornecedores ADD PcRedutorPreco NUMERIC(19,4)
ALTER TABLE Fornecedores ADD DtHorarioInicial3 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervalo3 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervalo3 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinal3 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicial4 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervalo4 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervalo4 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinal4 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicial5 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervalo5 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervalo5 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinal5 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicial6 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioInicialIntervalo6 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinalIntervalo6 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DtHorarioFinal6 TIMESTAMP(3)
ALTER TABLE Fornecedores ADD CdTurno INTEGER
ALTER TABLE Fornecedores ADD DsPastaPdf VARCHAR(100)
ALTER TABLE Fornecedores ADD InDescricaoComplementar SMALLINT
ALTER TABLE Fornecedores ADD InExibirLaudo SMALLINT
ALTER TABLE Fornecedores ADD InComissaoFixa SMALLINT
ALTER TABLE Fornecedores ADD InControlaSaldo SMALLINT
ALTER TABLE Fornecedores ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE Fornecedores ADD DsUsuarioAlteracao VARCHAR(50)
UPDATE Fornecedores SET DsFantasia = DsFornecedor WHERE DsFantasia IS NULL
UPDATE Fornecedores SET InStatus = 1 WHERE InStatus IS NULL
UPDATE Fornecedores SET InCodigoCliente = 0 WHERE InCodigoCliente IS NULL
UPDATE Fornecedores SET InCodigoVendedor = 0 WHERE InCodigoVendedor IS NULL
UPDATE Fornecedores SET InExibeComissao = 0 WHERE InExibeComissao IS NULL
UPDATE Fornecedores SET InExibeVendedor = 0 WHERE InExibeVendedor IS NULL
UPDATE Fornecedores SET DiaPagamentoComissao = 15 WHERE DiaPagamentoComissao IS NULL
UPDATE Fornecedores SET MesPagamentoComissao = 1 WHERE MesPagamentoComissao IS NULL
UPDATE Fornecedores SET InPagtoComissao = 0 WHERE InPagtoComissao IS NULL
UPDATE Fornecedores SET InTributacao = 0 WHERE InTributacao IS NULL
UPDATE Fornecedores SET InTipo = 0 WHERE InTipo IS NULL
UPDATE Fornecedores SET InDuplicidadePedido = 0 WHERE InDuplicidadePedido IS NULL
UPDATE Fornecedores SET InFrete = 2 WHERE InFrete IS NULL
UPDATE Fornecedores SET InFormatoPedido = 0 WHERE InFormatoPedido IS NULL
UPDATE Fornecedores SET InAgrupaItensNota = 0 WHERE InAgrupaItensNota IS NULL
UPDATE Fornecedores SET InDescricaoComplementar = 0 WHERE InDescricaoComplementar IS NULL
UPDATE Fornecedores SET InComissaoFixa = 0 WHERE InComissaoFixa IS NULL
UPDATE Fornecedores SET InControlaSaldo = 1 WHERE InControlaSaldo IS NULL
-- tique 8
CREATE TABLE GruposProduto (CdGrupoProduto INTEGER NOT NULL)
ALTER TABLE GruposProduto ADD CONSTRAINT PK_GruposProduto PRIMARY KEY (CdGrupoProduto)
ALTER TABLE GruposProduto ADD DsGrupoProduto VARCHAR(50)
ALTER TABLE GruposProduto ALTER COLUMN DsGrupoProduto TYPE VARCHAR(200) USING DsGrupoProduto::VARCHAR(200)
ALTER TABLE GruposProduto ADD CdFamilia INTEGER
ALTER TABLE GruposProduto ADD VlCustoInsumos NUMERIC(19,4)
ALTER TABLE GruposProduto ADD CdReferencia VARCHAR(20)
ALTER TABLE GruposProduto ADD QtEstoqueMinimo NUMERIC(19,4)
ALTER TABLE GruposProduto ADD QtLoteEconomico NUMERIC(19,4)
ALTER TABLE GruposProduto ADD QtSaldo NUMERIC(19,4)
ALTER TABLE GruposProduto ADD InTipoGrupo SMALLINT
ALTER TABLE GruposProduto ADD CdCategoria INTEGER
ALTER TABLE GruposProduto ADD PcDespesaComercial NUMERIC(19,4)
ALTER TABLE GruposProduto ADD CdUnidadeMedida INTEGER
ALTER TABLE GruposProduto ADD CdClassificacaoFiscal VARCHAR(15)
ALTER TABLE GruposProduto ADD CdSituacaoTributaria VARCHAR(5)
ALTER TABLE GruposProduto ADD CdTipoProduto VARCHAR(5)
UPDATE GruposProduto SET CdSituacaoTributaria = '000' WHERE CdSituacaoTributaria IS NULL
UPDATE GruposProduto SET InTipoGrupo = 0 WHERE InTipoGrupo IS NULL
-- tique 9
CREATE TABLE Produtos (CdProduto INTEGER NOT NULL, CONSTRAINT PK_Produtos PRIMARY KEY (CdProduto))
ALTER TABLE Produtos ADD CdReferencia VARCHAR(20)
ALTER TABLE Produtos ADD CdVariacao VARCHAR(20)
ALTER TABLE Produtos ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE Produtos ADD DsProduto VARCHAR(200)
ALTER TABLE Produtos ADD CdColecao INTEGER
ALTER TABLE Produtos ADD CdCorTingimento INTEGER
ALTER TABLE Produtos ADD CdGrade INTEGER
ALTER TABLE Produtos ADD DsFigura VARCHAR(100)
ALTER TABLE Produtos ADD PcCustosFixos NUMERIC(19,4)
ALTER TABLE Produtos ADD PcTransporte NUMERIC(19,4)
ALTER TABLE Produtos ADD PcImpostos NUMERIC(19,4)
ALTER TABLE Produtos ADD PcComissoes NUMERIC(19,4)
ALTER TABLE Produtos ADD PcMargem NUMERIC(19,4)
ALTER TABLE Produtos ADD PcMargemVendaExterna NUMERIC(19,4)
ALTER TABLE Produtos ADD VlAtacadoVista NUMERIC(19,4)
ALTER TABLE Produtos ADD VlAtacadoPrazo NUMERIC(19,4)
ALTER TABLE Produtos ADD VlVarejoVista NUMERIC(19,4)
ALTER TABLE Produtos ADD VlVarejoPrazo NUMERIC(19,4)
ALTER TABLE Produtos ADD VlBase NUMERIC(19,4)
ALTER TABLE Produtos ADD VlPreco NUMERIC(19,4)
ALTER TABLE Produtos ADD QtEstoqueMinimo NUMERIC(19,4)
ALTER TABLE Produtos ADD QtLoteEconomico NUMERIC(19,4)
ALTER TABLE Produtos ADD QtSaldo NUMERIC(19,4)
ALTER TABLE Produtos ADD QtProducao NUMERIC(19,4)
ALTER TABLE Produtos ADD QtVendas NUMERIC(19,4)
ALTER TABLE Produtos ADD QtCompras NUMERIC(19,4)
ALTER TABLE Produtos ADD DsDescricaoComplementar VARCHAR(4000)
ALTER TABLE Produtos ADD CdFornecedor INTEGER
ALTER TABLE Produtos ADD CdGrupoProduto INTEGER
ALTER TABLE Produtos ADD CdUnidadeMedida INTEGER
ALTER TABLE Produtos ADD VlProduto NUMERIC(19,4)
ALTER TABLE Produtos ADD VlProdutoVendaExterna NUMERIC(19,4)
ALTER TABLE Produtos ADD PcIpi NUMERIC(19,4)
ALTER TABLE Produtos ADD DsIpi VARCHAR(15)
ALTER TABLE Produtos ADD VlCustoMedio NUMERIC(19,4)
ALTER TABLE Produtos ADD PcComissao NUMERIC(19,4)
ALTER TABLE Produtos ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE Produtos ADD CdClassificacaoFiscal VARCHAR(15)
ALTER TABLE Produtos ADD CdSituacaoTributaria VARCHAR(5)
UPDATE Produtos SET CdSituacaoTributaria = '000' WHERE CdSituacaoTributaria IS NULL
ALTER TABLE Produtos ADD DtUltimaCompra TIMESTAMP(3)
ALTER TABLE Produtos ADD VlUltimaCompra NUMERIC(19,4)
ALTER TABLE Produtos ADD QtEmbalagem NUMERIC(19,4)
ALTER TABLE Produtos ADD DsTamanho VARCHAR(15)
ALTER TABLE Produtos ALTER COLUMN DsTamanho TYPE VARCHAR(20) USING DsTamanho::VARCHAR(20)
ALTER TABLE Produtos ADD DsCor VARCHAR(15)
ALTER TABLE Produtos ADD PcDesconto NUMERIC(19,4)
ALTER TABLE Produtos ADD VlPrecoMinimo NUMERIC(19,4)
ALTER TABLE Produtos ADD NrCodigoBarras VARCHAR(50)
ALTER TABLE Produtos ADD NrLocacao VARCHAR(15)
ALTER TABLE Produtos ADD VlMaoDeObra NUMERIC(19,4)
ALTER TABLE Produtos ADD QtTempoProducao INTEGER
ALTER TABLE Produtos ADD InTipo SMALLINT
ALTER TABLE Produtos ADD InSubTipo SMALLINT
ALTER TABLE Produtos ADD InBeiral SMALLINT
ALTER TABLE Produtos ADD InConsole SMALLINT
ALTER TABLE Produtos ADD QtVao NUMERIC(19,4)
ALTER TABLE Produtos ADD QtVaoMax NUMERIC(19,4)
ALTER TABLE Produtos ADD QtAltura NUMERIC(19,4)
ALTER TABLE Produtos ADD QtComprimento NUMERIC(19,4)
ALTER TABLE Produtos ADD QtTercasVao INTEGER
ALTER TABLE Produtos ADD InStatus SMALLINT
ALTER TABLE Produtos ADD QtPesoBruto NUMERIC(19,4)
ALTER TABLE Produtos ADD QtPesoLiquido NUMERIC(19,4)
ALTER TABLE Produtos ADD InAlteraPrecoPedido SMALLINT
ALTER TABLE Produtos ADD DtAtualizacaoPreco TIMESTAMP(3)
ALTER TABLE Produtos ADD CdCategoria INTEGER
ALTER TABLE Produtos ADD DsObsExpedicao VARCHAR(4000)
ALTER TABLE Produtos ADD VlProdutoPrazo NUMERIC(19,4)
ALTER TABLE Produtos ADD QtLargura NUMERIC(19,4)
ALTER TABLE Produtos ADD QtRendimento NUMERIC(19,4)
ALTER TABLE Produtos ADD QtGramatura NUMERIC(19,4)
ALTER TABLE Produtos ADD QtDiasEntrega SMALLINT
ALTER TABLE Produtos ADD CdClassificacaoFiscal2 VARCHAR(15)
ALTER TABLE Produtos ADD PcIpi2 NUMERIC(19,4)
ALTER TABLE Produtos ADD CdTipoProduto VARCHAR(5)
ALTER TABLE Produtos ADD DtInclusao TIMESTAMP(3)
ALTER TABLE Produtos ADD DsUsuarioInclusao VARCHAR(50)
ALTER TABLE Produtos ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE Produtos ADD DsUsuarioAlteracao VARCHAR(50)
ALTER TABLE Produtos ADD PcSubstituicaoTributaria NUMERIC(19,4)
ALTER TABLE Produtos ADD PcPis NUMERIC(19,4)
ALTER TABLE Produtos ADD PcCofins NUMERIC(19,4)
ALTER TABLE Produtos ADD PcIcms NUMERIC(19,4)
ALTER TABLE Produtos ADD InRegraIcms SMALLINT
ALTER TABLE Produtos ADD NrCodigoCest VARCHAR(15)
CREATE UNIQUE INDEX INrProdutoFornecedor ON Produtos (NrProdutoFornecedor, CdFornecedor)
UPDATE Produtos SET InStatus = 1 WHERE InStatus IS NULL
UPDATE Produtos SET InAlteraPrecoPedido = 0 WHERE InAlteraPrecoPedido IS NULL
WITH c AS (
          SELECT CdProduto, CdFornecedor,
                 CASE WHEN COALESCE(trim(CdVariacao), '') = '' THEN CdReferencia
                      ELSE CdReferencia || '/' || CdVariacao END AS Codigo
            FROM Produtos
           WHERE COALESCE(trim(NrProdutoFornecedor), '') = ''
             AND COALESCE(trim(CdReferencia), '') <> '')
        UPDATE Produtos p SET NrProdutoFornecedor = c.Codigo
          FROM c
         WHERE p.CdProduto = c.CdProduto
           AND length(c.Codigo) <= 20
           AND NOT EXISTS (SELECT 1 FROM Produtos o
                            WHERE o.CdFornecedor = c.CdFornecedor AND o.NrProdutoFornecedor = c.Codigo)
           AND NOT EXISTS (SELECT 1 FROM c d
                            WHERE d.CdFornecedor = c.CdFornecedor AND d.Codigo = c.Codigo
                              AND d.CdProduto <> c.CdProduto)
-- tique 10
CREATE TABLE Transpor (CdTransportadora INTEGER NOT NULL, CONSTRAINT PK_Transpor PRIMARY KEY (CdTransportadora))
ALTER TABLE Transpor ADD DsFantasia VARCHAR(50)
ALTER TABLE Transpor ADD DsTransportadora VARCHAR(50)
ALTER TABLE Transpor ADD CdCidade INTEGER
ALTER TABLE Transpor ADD InTipoPessoa SMALLINT
ALTER TABLE Transpor ADD InTipo SMALLINT
ALTER TABLE Transpor ADD CdCnpj VARCHAR(15)
ALTER TABLE Transpor ADD CdCpf VARCHAR(15)
ALTER TABLE Transpor ADD DsEndereco VARCHAR(50)
ALTER TABLE Transpor ADD DsComplemento VARCHAR(50)
ALTER TABLE Transpor ADD CdCep VARCHAR(8)
ALTER TABLE Transpor ADD DsTelefone VARCHAR(15)
ALTER TABLE Transpor ADD DsFax VARCHAR(15)
ALTER TABLE Transpor ADD DsDdg VARCHAR(15)
ALTER TABLE Transpor ADD DsCelular VARCHAR(15)
ALTER TABLE Transpor ADD NrNextel VARCHAR(15)
ALTER TABLE Transpor ADD CdIe VARCHAR(15)
ALTER TABLE Transpor ADD CdIm VARCHAR(15)
ALTER TABLE Transpor ADD DsEmail VARCHAR(50)
ALTER TABLE Transpor ALTER COLUMN DsEmail TYPE VARCHAR(100) USING DsEmail::VARCHAR(100)
ALTER TABLE Transpor ADD DsSite VARCHAR(50)
ALTER TABLE Transpor ADD CdCategoria INTEGER
ALTER TABLE Transpor ADD InStatus SMALLINT
UPDATE Transpor SET InTipo = 0 WHERE InTipo IS NULL
UPDATE Transpor SET InStatus = 1 WHERE InStatus IS NULL
-- tique 11
CREATE TABLE Regioes (CdRegiao INTEGER NOT NULL, CONSTRAINT PK_Regioes PRIMARY KEY (CdRegiao))
ALTER TABLE Regioes ADD DsRegiao VARCHAR(50)
-- tique 12
CREATE TABLE Regirepr (CdRepresentante INTEGER NOT NULL, CdRegiao INTEGER NOT NULL, CONSTRAINT PK_Regirepr PRIMARY KEY (CdRepresentante, CdRegiao))
-- tique 13
CREATE TABLE Cidatran (CdTransportadora INTEGER NOT NULL, CdCidade INTEGER NOT NULL, CONSTRAINT PK_Cidatran PRIMARY KEY (CdTransportadora, CdCidade))
-- tique 14
CREATE TABLE Condpag (CdCondicao INTEGER NOT NULL, CONSTRAINT PK_Condpag PRIMARY KEY (CdCondicao))
ALTER TABLE Condpag ADD DsCondicao VARCHAR(50)
ALTER TABLE Condpag ADD InEntrada SMALLINT
ALTER TABLE Condpag ADD NrParcelas SMALLINT
ALTER TABLE Condpag ADD QtDiasPrimeira SMALLINT
ALTER TABLE Condpag ADD DsSigla VARCHAR(10)
ALTER TABLE Condpag ADD NrIntervaloDias SMALLINT
ALTER TABLE Condpag ADD InImpressaoNF SMALLINT
ALTER TABLE Condpag ADD InColunaPreco SMALLINT
-- tique 15
CREATE TABLE Pessoas (CdPessoa INTEGER NOT NULL, CONSTRAINT PK_Pessoas PRIMARY KEY (CdPessoa))
ALTER TABLE Pessoas ADD DsPessoa VARCHAR(50)
ALTER TABLE Pessoas ADD CdCliente INTEGER
ALTER TABLE Pessoas ADD CdFornecedor INTEGER
ALTER TABLE Pessoas ADD CdRepresentante INTEGER
ALTER TABLE Pessoas ADD CdTransportadora INTEGER
ALTER TABLE Pessoas ADD DsTelefone VARCHAR(15)
ALTER TABLE Pessoas ADD DsFax VARCHAR(15)
ALTER TABLE Pessoas ADD DsCelular VARCHAR(15)
ALTER TABLE Pessoas ADD NrRamal VARCHAR(5)
ALTER TABLE Pessoas ADD DsEmail VARCHAR(50)
ALTER TABLE Pessoas ALTER COLUMN DsEmail TYPE VARCHAR(250) USING DsEmail::VARCHAR(250)
ALTER TABLE Pessoas ADD DsCargo VARCHAR(50)
ALTER TABLE Pessoas ADD DsGrauParentesco VARCHAR(30)
ALTER TABLE Pessoas ADD InEstadoCivil SMALLINT
ALTER TABLE Pessoas ADD DsDdd VARCHAR(10)
ALTER TABLE Pessoas ADD DtNascimento TIMESTAMP(3)
-- tique 16
CREATE TABLE Atividad (CdAtividade INTEGER NOT NULL, CONSTRAINT PK_Atividad PRIMARY KEY (CdAtividade))
ALTER TABLE Atividad ADD DsAtividade VARCHAR(50)
-- tique 17
CREATE TABLE Clieativ (CdCliente INTEGER NOT NULL, CdAtividade INTEGER NOT NULL, CONSTRAINT PK_Clieativ PRIMARY KEY (CdCliente, CdAtividade))
-- tique 18
CREATE TABLE Modeprop (CdModelo INTEGER NOT NULL, CONSTRAINT PK_Modeprop PRIMARY KEY (CdModelo))
ALTER TABLE Modeprop ADD DsModelo VARCHAR(50)
ALTER TABLE Modeprop ADD InStatus SMALLINT
ALTER TABLE Modeprop ADD InTipo SMALLINT
UPDATE Modeprop SET InTipo = 0 WHERE InTipo IS NULL
-- tique 19
CREATE TABLE TiposCobranca (CdTipoCobranca INTEGER NOT NULL, CONSTRAINT PK_TiposCobranca PRIMARY KEY (CdTipoCobranca))
ALTER TABLE TiposCobranca ADD DsTipoCobranca VARCHAR(50)
ALTER TABLE TiposCobranca ADD InSolicitaConta SMALLINT
ALTER TABLE TiposCobranca ADD InFormaPagamento SMALLINT
ALTER TABLE TiposCobranca ADD InCobrancaExterna SMALLINT
-- tique 20
CREATE TABLE Relat (CdRelatorio INTEGER NOT NULL, CONSTRAINT PK_Relat PRIMARY KEY (CdRelatorio))
ALTER TABLE Relat ADD DsRelatorio VARCHAR(50)
ALTER TABLE Relat ADD InImprimirLogotipo SMALLINT
-- tique 21
CREATE TABLE Usuarios (CdUsuario INTEGER NOT NULL, CONSTRAINT PK_Usuarios PRIMARY KEY (CdUsuario))
ALTER TABLE Usuarios ADD DsUsuario VARCHAR(20)
ALTER TABLE Usuarios ADD DsNomeCompleto VARCHAR(50)
ALTER TABLE Usuarios ADD NrRamal VARCHAR(10)
ALTER TABLE Usuarios ADD InTipo SMALLINT
ALTER TABLE Usuarios ADD InContraSenha SMALLINT
ALTER TABLE Usuarios ADD CdRepresentante INTEGER
ALTER TABLE Usuarios ADD CdRevenda INTEGER
ALTER TABLE Usuarios ADD DsSenha VARCHAR(50)
ALTER TABLE Usuarios ALTER COLUMN DsSenha TYPE VARCHAR(200) USING DsSenha::VARCHAR(200)
ALTER TABLE Usuarios ADD CdFilial VARCHAR(5)
ALTER TABLE Usuarios ADD DsAssinatura VARCHAR(4000)
ALTER TABLE Usuarios ADD DsUsuarioEmail VARCHAR(50)
ALTER TABLE Usuarios ADD DsSenhaEmail VARCHAR(50)
ALTER TABLE Usuarios ALTER COLUMN DsSenhaEmail TYPE VARCHAR(200) USING DsSenhaEmail::VARCHAR(200)
ALTER TABLE Usuarios ADD CdFornecedor INTEGER
ALTER TABLE Usuarios ADD CdObra INTEGER
ALTER TABLE Usuarios ADD InExibirAlertas1 SMALLINT
ALTER TABLE Usuarios ADD InExibirAlertas2 SMALLINT
ALTER TABLE Usuarios ADD InExibirAlertas3 SMALLINT
ALTER TABLE Usuarios ADD InRestringeClientes SMALLINT
ALTER TABLE Usuarios ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE Usuarios ADD DsUsuarioAlteracao VARCHAR(50)
ALTER TABLE Usuarios ADD CdSetor INTEGER
INSERT INTO Usuarios (CdUsuario, DsUsuario, DsNomeCompleto, InTipo, InContraSenha) VALUES (1, 'SA', 'Administrador do Sistema', 0, 1) ON CONFLICT DO NOTHING
UPDATE Usuarios SET InRestringeClientes = 1 WHERE InRestringeClientes IS NULL
-- tique 22
CREATE TABLE Recados (CdRecado INTEGER NOT NULL, CONSTRAINT PK_Recados PRIMARY KEY (CdRecado))
ALTER TABLE Recados ADD CdUsuarioOrigem INTEGER
ALTER TABLE Recados ADD CdUsuarioDestino INTEGER
ALTER TABLE Recados ADD DsAssunto VARCHAR(50)
ALTER TABLE Recados ADD DsRecado VARCHAR(4000)
ALTER TABLE Recados ADD InVerificado SMALLINT
ALTER TABLE Recados ADD CdRecadoOrigem INTEGER
-- tique 23
CREATE TABLE Destinos (CdDestino INTEGER NOT NULL, CONSTRAINT PK_Destinos PRIMARY KEY (CdDestino))
ALTER TABLE Destinos ADD DsDestino VARCHAR(50)
-- tique 24
CREATE TABLE Categori (CdCategoria INTEGER NOT NULL, CONSTRAINT PK_Categori PRIMARY KEY (CdCategoria))
ALTER TABLE Categori ADD DsCategoria VARCHAR(50)
ALTER TABLE Categori ADD InCategoria VARCHAR(1)
ALTER TABLE Categori ADD InClassificacao VARCHAR(1)
ALTER TABLE Categori ADD InTipoBdi SMALLINT
-- tique 25
CREATE TABLE Moedas (CdMoeda INTEGER NOT NULL, CONSTRAINT PK_Moedas PRIMARY KEY (CdMoeda))
ALTER TABLE Moedas ADD DsMoeda VARCHAR(20)
ALTER TABLE Moedas ADD DsSigla VARCHAR(5)
INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (1, 'Reais', 'R$') ON CONFLICT DO NOTHING
{requer Pedidos.CdMoeda} UPDATE Pedidos SET CdMoeda = 1 WHERE CdMoeda IS NULL
-- tique 26
CREATE TABLE MoedasCotacoes (CdMoeda INTEGER NOT NULL, DtCotacao TIMESTAMP(3) NOT NULL, CONSTRAINT PK_MoedasCotacoes PRIMARY KEY (CdMoeda, DtCotacao))
ALTER TABLE MoedasCotacoes ADD VlCotacao NUMERIC(19,4)
-- tique 27
CREATE TABLE Forncomi (CdFornecedor INTEGER NOT NULL, CdConfiguracao INTEGER NOT NULL, CONSTRAINT PK_Forncomi PRIMARY KEY (CdFornecedor, CdConfiguracao))
ALTER TABLE Forncomi ADD InDiaFechamento SMALLINT
ALTER TABLE Forncomi ADD NrDiaFechamento SMALLINT
ALTER TABLE Forncomi ADD InValoresFechamento SMALLINT
ALTER TABLE Forncomi ADD InDiaPagamento SMALLINT
ALTER TABLE Forncomi ADD NrDiaPagamento SMALLINT
ALTER TABLE Forncomi ADD PcComissao NUMERIC(19,4)
-- tique 28
CREATE TABLE DicTabelas (CdTabela INTEGER NOT NULL, CONSTRAINT PK_DicTabelas PRIMARY KEY (CdTabela))
ALTER TABLE DicTabelas ADD DsTabela VARCHAR(50)
ALTER TABLE DicTabelas ADD DsDescricaoTabela VARCHAR(50)
-- tique 29
CREATE TABLE DicCampos (CdTabela INTEGER NOT NULL, CdCampo INTEGER NOT NULL, CONSTRAINT PK_DicCampos PRIMARY KEY (CdTabela, CdCampo))
ALTER TABLE DicCampos ADD DsCampo VARCHAR(50)
ALTER TABLE DicCampos ADD DsDescricaoCampo VARCHAR(50)
ALTER TABLE DicCampos ADD DsExibicaoCampo VARCHAR(50)
-- tique 30
CREATE TABLE Ceps (CdCidade VARCHAR(10) NOT NULL, CdCep VARCHAR(10) NOT NULL, DsLogradouro VARCHAR(50) NOT NULL, CONSTRAINT PK_Ceps PRIMARY KEY (CdCidade, CdCep, DsLogradouro))
ALTER TABLE Ceps ADD DsTipo VARCHAR(5)
ALTER TABLE Ceps ADD DsBairro VARCHAR(50)
-- tique 31
-- passo Passo1Produtos
CREATE TABLE Composicoes (CdComposicao INTEGER NOT NULL, CONSTRAINT PK_Composicoes PRIMARY KEY (CdComposicao))
ALTER TABLE Composicoes ADD DsComposicao VARCHAR(50)
-- tique 32
CREATE TABLE Cores (CdCor INTEGER NOT NULL, CONSTRAINT PK_Cores PRIMARY KEY (CdCor))
ALTER TABLE Cores ADD DsCor VARCHAR(50)
ALTER TABLE Cores ADD DsFigura VARCHAR(100)
ALTER TABLE Cores ADD InGradual SMALLINT
-- tique 33
CREATE TABLE Colecoes (CdColecao INTEGER NOT NULL, CONSTRAINT PK_Colecoes PRIMARY KEY (CdColecao))
ALTER TABLE Colecoes ADD DsColecao VARCHAR(50)
ALTER TABLE Colecoes ADD InStatus SMALLINT
UPDATE Colecoes SET InStatus = 1 WHERE InStatus IS NULL
-- tique 34
CREATE TABLE Desenvolvimento (CdDesenvolvimento INTEGER NOT NULL, CONSTRAINT PK_Desenvolvimento PRIMARY KEY (CdDesenvolvimento))
ALTER TABLE Desenvolvimento ADD DsDesenvolvimento VARCHAR(50)
-- tique 35
CREATE TABLE MaoDeObra (CdMaoDeObra INTEGER NOT NULL, CONSTRAINT PK_MaoDeObra PRIMARY KEY (CdMaoDeObra))
ALTER TABLE MaoDeObra ADD DsMaoDeObra VARCHAR(50)
ALTER TABLE MaoDeObra ADD InDireto SMALLINT
-- tique 36
CREATE TABLE Insumos (CdInsumo INTEGER NOT NULL, CONSTRAINT PK_Insumos PRIMARY KEY (CdInsumo))
ALTER TABLE Insumos ADD CdReferencia VARCHAR(20)
ALTER TABLE Insumos ADD DsInsumo VARCHAR(50)
ALTER TABLE Insumos ALTER COLUMN DsInsumo TYPE VARCHAR(200) USING DsInsumo::VARCHAR(200)
ALTER TABLE Insumos ADD VlCusto NUMERIC(19,4)
ALTER TABLE Insumos ADD InVariavel SMALLINT
ALTER TABLE Insumos ADD CdGrupoProduto INTEGER
ALTER TABLE Insumos ADD CdUnidadeMedida INTEGER
ALTER TABLE Insumos ADD QtEstoqueMinimo NUMERIC(19,4)
ALTER TABLE Insumos ADD QtLoteEconomico NUMERIC(19,4)
ALTER TABLE Insumos ADD QtSaldo NUMERIC(19,4)
ALTER TABLE Insumos ADD QtProducao NUMERIC(19,4)
ALTER TABLE Insumos ADD QtCompras NUMERIC(19,4)
ALTER TABLE Insumos ADD DtUltimaCompra TIMESTAMP(3)
ALTER TABLE Insumos ADD VlUltimaCompra NUMERIC(19,4)
ALTER TABLE Insumos ADD CdCategoria INTEGER
ALTER TABLE Insumos ADD DtUltimaCotacao TIMESTAMP(3)
ALTER TABLE Insumos ADD VlUltimaCotacao NUMERIC(19,4)
ALTER TABLE Insumos ADD InEstoque SMALLINT
ALTER TABLE Insumos ADD CdClassificacaoFiscal VARCHAR(15)
ALTER TABLE Insumos ADD CdSituacaoTributaria VARCHAR(5)
{requer Familias.CdFamilia Familias.CdUnidadeMedida GruposProduto.CdFamilia} UPDATE Insumos I SET CdUnidadeMedida = F.CdUnidadeMedida
      FROM GruposProduto G, Familias F
      WHERE I.CdGrupoProduto = G.CdGrupoProduto AND G.CdFamilia = F.CdFamilia AND I.CdUnidadeMedida IS NULL
UPDATE Insumos SET CdSituacaoTributaria = '000' WHERE CdSituacaoTributaria IS NULL
UPDATE Insumos SET CdReferencia = CAST(CdInsumo AS VARCHAR(20)) WHERE CdReferencia IS NULL
UPDATE Insumos SET InEstoque = 0 WHERE InEstoque IS NULL
-- tique 37
CREATE TABLE InsumosFixos (CdInsumo INTEGER NOT NULL, CONSTRAINT PK_InsumosFixos PRIMARY KEY (CdInsumo))
ALTER TABLE InsumosFixos ADD DsInsumo VARCHAR(50)
ALTER TABLE InsumosFixos ADD VlCusto NUMERIC(19,4)
-- tique 38
CREATE TABLE ProdutosInsumos (CdProduto INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_ProdutosInsumos PRIMARY KEY (CdProduto, CdInsumo))
ALTER TABLE ProdutosInsumos ADD DsProdutoInsumo VARCHAR(50)
ALTER TABLE ProdutosInsumos ADD NrOrdem SMALLINT
ALTER TABLE ProdutosInsumos ADD QtConsumo NUMERIC(19,4)
ALTER TABLE ProdutosInsumos ADD VlCusto NUMERIC(19,4)
-- tique 39
CREATE TABLE ProdutosInsumosFixos (CdProduto INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_ProdutosInsumosFixos PRIMARY KEY (CdProduto, CdInsumo))
ALTER TABLE ProdutosInsumosFixos ADD NrOrdem SMALLINT
ALTER TABLE ProdutosInsumosFixos ADD QtConsumo NUMERIC(19,4)
ALTER TABLE ProdutosInsumosFixos ADD VlCusto NUMERIC(19,4)
-- tique 40
CREATE TABLE ProdutosMaoDeObra (CdProduto INTEGER NOT NULL, CdMaoDeObra INTEGER NOT NULL, CONSTRAINT PK_ProdutosMaoDeObra PRIMARY KEY (CdProduto, CdMaoDeObra))
ALTER TABLE ProdutosMaoDeObra ADD DsProdutoMaoDeObra VARCHAR(50)
ALTER TABLE ProdutosMaoDeObra ADD NrOrdem SMALLINT
ALTER TABLE ProdutosMaoDeObra ADD QtConsumo NUMERIC(19,4)
ALTER TABLE ProdutosMaoDeObra ADD VlCusto NUMERIC(19,4)
ALTER TABLE ProdutosMaoDeObra ADD QtDias INTEGER
ALTER TABLE ProdutosMaoDeObra ADD CdTipoPeca INTEGER
-- tique 41
CREATE TABLE ProdutosDesenvolvimento (CdProduto INTEGER NOT NULL, CdDesenvolvimento INTEGER NOT NULL, CONSTRAINT PK_ProdutosDesenvolvimento PRIMARY KEY (CdProduto, CdDesenvolvimento))
ALTER TABLE ProdutosDesenvolvimento ADD NrOrdem SMALLINT
ALTER TABLE ProdutosDesenvolvimento ADD QtConsumo NUMERIC(19,4)
ALTER TABLE ProdutosDesenvolvimento ADD VlCusto NUMERIC(19,4)
-- tique 42
CREATE TABLE CodigoBarras (CdProduto INTEGER NOT NULL, CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL, CONSTRAINT PK_CodigoBarras PRIMARY KEY (CdProduto, CdGrade, CdItemGrade))
ALTER TABLE CodigoBarras ADD NrCodigoBarras VARCHAR(50)
-- tique 43
CREATE TABLE ClassificacaoFiscal (CdClassificacaoFiscal VARCHAR(5) NOT NULL, CONSTRAINT PK_ClassificacaoFiscal PRIMARY KEY (CdClassificacaoFiscal))
ALTER TABLE ClassificacaoFiscal ADD NrClassificacaoFiscal VARCHAR(15)
ALTER TABLE ClassificacaoFiscal ADD DsClassificacaoFiscal VARCHAR(50)
ALTER TABLE ClassificacaoFiscal ADD InTipo SMALLINT
UPDATE ClassificacaoFiscal SET NrClassificacaoFiscal = DsClassificacaoFiscal
      WHERE NrClassificacaoFiscal IS NULL AND length(DsClassificacaoFiscal) <= 15
-- tique 44
CREATE TABLE Meses (NrMes INTEGER NOT NULL, CONSTRAINT PK_Meses PRIMARY KEY (NrMes))
ALTER TABLE Meses ADD DsMes VARCHAR(50)
ALTER TABLE Meses ADD DsMesIngles VARCHAR(50)
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (1, 'Janeiro', 'January') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (2, 'Fevereiro', 'February') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (3, 'Marco', 'March') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (4, 'Abril', 'April') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (5, 'Maio', 'May') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (6, 'Junho', 'June') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (7, 'Julho', 'July') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (8, 'Agosto', 'August') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (9, 'Setembro', 'September') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (10, 'Outubro', 'October') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (11, 'Novembro', 'November') ON CONFLICT DO NOTHING
INSERT INTO Meses (NrMes, DsMes, DsMesIngles) VALUES (12, 'Dezembro', 'December') ON CONFLICT DO NOTHING
-- tique 45
CREATE TABLE Trimestres (NrTrimestre INTEGER NOT NULL, CONSTRAINT PK_Trimestres PRIMARY KEY (NrTrimestre))
ALTER TABLE Trimestres ADD DsTrimestre VARCHAR(50)
ALTER TABLE Trimestres ADD DsTrimestreIngles VARCHAR(50)
INSERT INTO Trimestres (NrTrimestre, DsTrimestre, DsTrimestreIngles) VALUES (1, '1o.Trimestre', '1st.Quarter') ON CONFLICT DO NOTHING
INSERT INTO Trimestres (NrTrimestre, DsTrimestre, DsTrimestreIngles) VALUES (2, '2o.Trimestre', '2nd.Quarter') ON CONFLICT DO NOTHING
INSERT INTO Trimestres (NrTrimestre, DsTrimestre, DsTrimestreIngles) VALUES (3, '3o.Trimestre', '3rd.Quarter') ON CONFLICT DO NOTHING
INSERT INTO Trimestres (NrTrimestre, DsTrimestre, DsTrimestreIngles) VALUES (4, '4o.Trimestre', '4th.Quarter') ON CONFLICT DO NOTHING
-- tique 46
CREATE TABLE InsumosGrupos (CdInsumo INTEGER NOT NULL, CdGrupoProduto INTEGER NOT NULL, CONSTRAINT PK_InsumosGrupos PRIMARY KEY (CdInsumo, CdGrupoProduto))
ALTER TABLE InsumosGrupos ADD QtComposicao NUMERIC(19,4)
-- tique 47
CREATE TABLE EstruturaProdutos (CdProduto INTEGER NOT NULL, CdGrupoProduto INTEGER NOT NULL, CONSTRAINT PK_EstruturaProdutos PRIMARY KEY (CdProduto, CdGrupoProduto))
ALTER TABLE EstruturaProdutos ADD QtEstrutura NUMERIC(19,4)
-- tique 48
CREATE TABLE ListaPrecos (CdListaPreco INTEGER NOT NULL, CONSTRAINT PK_ListaPrecos PRIMARY KEY (CdListaPreco))
ALTER TABLE ListaPrecos ADD DsListaPreco VARCHAR(50)
ALTER TABLE ListaPrecos ADD DtInicial TIMESTAMP(3)
ALTER TABLE ListaPrecos ADD DtTermino TIMESTAMP(3)
ALTER TABLE ListaPrecos ADD InStatus SMALLINT
ALTER TABLE ListaPrecos ADD CdFornecedor INTEGER
ALTER TABLE ListaPrecos ADD CdGrupoProduto INTEGER
ALTER TABLE ListaPrecos ADD CdGrade INTEGER
ALTER TABLE ListaPrecos ADD CdColecao INTEGER
ALTER TABLE ListaPrecos ADD PcReajuste NUMERIC(19,4)
ALTER TABLE ListaPrecos ALTER COLUMN PcReajuste TYPE NUMERIC(20,6) USING PcReajuste::NUMERIC(20,6)
UPDATE ListaPrecos SET InStatus = 1 WHERE InStatus IS NULL
-- tique 49
CREATE TABLE IListaPrecos (CdListaPreco INTEGER NOT NULL, CdProduto INTEGER NOT NULL, CONSTRAINT PK_IListaPrecos PRIMARY KEY (CdListaPreco, CdProduto))
ALTER TABLE IListaPrecos ADD VlUnitarioLista NUMERIC(19,4)
ALTER TABLE IListaPrecos ADD VlUnitarioListaPrazo NUMERIC(19,4)
ALTER TABLE IListaPrecos ADD NrProdutoFornecedor VARCHAR(20)
-- tique 50
CREATE TABLE ProdutosProgramas (CdProduto INTEGER NOT NULL, CdPrograma VARCHAR(15) NOT NULL, CONSTRAINT PK_ProdutosProgramas PRIMARY KEY (CdProduto, CdPrograma))
ALTER TABLE ProdutosProgramas ADD QtRendimento NUMERIC(19,4)
ALTER TABLE ProdutosProgramas ADD QtConsumo NUMERIC(19,4)
ALTER TABLE ProdutosProgramas ADD InTipoConsumo SMALLINT
ALTER TABLE ProdutosProgramas ADD InEstampaBordado SMALLINT
ALTER TABLE ProdutosProgramas ADD CdMedidaQuadrado INTEGER
ALTER TABLE ProdutosProgramas ADD DsMaterial VARCHAR(50)
ALTER TABLE ProdutosProgramas ADD NrPontos INTEGER
ALTER TABLE ProdutosProgramas ADD VlPreco NUMERIC(19,4)
ALTER TABLE ProdutosProgramas ADD NrRepeticoes INTEGER
ALTER TABLE ProdutosProgramas ADD CdTipoConsumo INTEGER
UPDATE ProdutosProgramas SET CdTipoConsumo = 1 WHERE CdTipoConsumo IS NULL AND (InTipoConsumo = 0 OR InTipoConsumo IS NULL)
UPDATE ProdutosProgramas SET CdTipoConsumo = 2 WHERE CdTipoConsumo IS NULL AND InTipoConsumo = 1
UPDATE ProdutosProgramas SET CdTipoConsumo = 3 WHERE CdTipoConsumo IS NULL AND InTipoConsumo = 2
-- tique 51
CREATE TABLE Familias (CdFamilia INTEGER NOT NULL, CONSTRAINT PK_Familias PRIMARY KEY (CdFamilia))
ALTER TABLE Familias ADD DsFamilia VARCHAR(50)
ALTER TABLE Familias ADD CdComposicao INTEGER
ALTER TABLE Familias ADD CdFornecedor INTEGER
ALTER TABLE Familias ADD VlCustoInsumos NUMERIC(19,4)
ALTER TABLE Familias ADD CdReferencia VARCHAR(20)
ALTER TABLE Familias ADD CdUnidadeMedida INTEGER
-- tique 52
CREATE TABLE Filiais (CdFilial VARCHAR(5) NOT NULL, CONSTRAINT PK_Filiais PRIMARY KEY (CdFilial))
ALTER TABLE Filiais ADD DsFantasia VARCHAR(50)
ALTER TABLE Filiais ADD DsFilial VARCHAR(50)
ALTER TABLE Filiais ADD DsEndereco VARCHAR(50)
ALTER TABLE Filiais ADD DsComplemento VARCHAR(50)
ALTER TABLE Filiais ADD CdCidade INTEGER
ALTER TABLE Filiais ADD CdCep VARCHAR(8)
ALTER TABLE Filiais ADD DsTelefone VARCHAR(15)
ALTER TABLE Filiais ADD DsFax VARCHAR(15)
ALTER TABLE Filiais ADD DsCelular VARCHAR(15)
ALTER TABLE Filiais ADD CdCnpj VARCHAR(15)
ALTER TABLE Filiais ADD CdIe VARCHAR(15)
ALTER TABLE Filiais ADD DsEmail VARCHAR(50)
ALTER TABLE Filiais ADD InTipo SMALLINT
ALTER TABLE Filiais ADD InStatus SMALLINT
ALTER TABLE Filiais ADD CdFilial2 VARCHAR(5)
ALTER TABLE Filiais ADD NrCore VARCHAR(10)
ALTER TABLE Filiais ADD InRegraIcms SMALLINT
ALTER TABLE Filiais ADD InControlaNSU SMALLINT
ALTER TABLE Filiais ADD InRegraIpi SMALLINT
ALTER TABLE Filiais ADD InRegimeTributario SMALLINT
INSERT INTO Filiais (CdFilial, DsFantasia, DsFilial, DsEndereco, DsComplemento, CdCidade, CdCep, DsTelefone, DsFax, DsCelular, DsEmail, InTipo, CdCnpj, CdIe, NrCore, InStatus)
      SELECT '1', DsNome, DsNome, DsEndereco, DsComplemento, CdCidade, CdCep, DsTelefone, DsFax, DsCelular, DsEmail, 0, CdCnpj, CdIe, NrCore, 1
      FROM Config WHERE CdConfiguracao = 1 AND NOT EXISTS (SELECT 1 FROM Filiais WHERE CdFilial = '1')
UPDATE Filiais SET InTipo = 0 WHERE InTipo IS NULL
UPDATE Filiais SET InRegraIcms = 0 WHERE InRegraIcms IS NULL
UPDATE Filiais SET InControlaNSU = 0 WHERE InControlaNSU IS NULL
UPDATE Filiais SET InRegraIpi = 0 WHERE InRegraIpi IS NULL
UPDATE Filiais SET InRegimeTributario = 2 WHERE InRegimeTributario IS NULL
-- tique 53
CREATE TABLE Cartorios (CdCartorio INTEGER NOT NULL, CONSTRAINT PK_Cartorios PRIMARY KEY (CdCartorio))
ALTER TABLE Cartorios ADD DsCartorio VARCHAR(50)
ALTER TABLE Cartorios ADD DsEndereco VARCHAR(50)
ALTER TABLE Cartorios ADD DsComplemento VARCHAR(50)
ALTER TABLE Cartorios ADD CdCidade INTEGER
ALTER TABLE Cartorios ADD CdCep VARCHAR(8)
ALTER TABLE Cartorios ADD DsTelefone VARCHAR(15)
ALTER TABLE Cartorios ADD CdCnpj VARCHAR(15)
ALTER TABLE Cartorios ADD InStatus SMALLINT
-- tique 54
CREATE TABLE NaturezasFiscais (CdNaturezaFiscal VARCHAR(15) NOT NULL, CONSTRAINT PK_NaturezasFiscais PRIMARY KEY (CdNaturezaFiscal))
ALTER TABLE NaturezasFiscais ADD DsSituacaoTributaria VARCHAR(5)
ALTER TABLE NaturezasFiscais ADD DsNaturezaFiscal VARCHAR(50)
ALTER TABLE NaturezasFiscais ADD InEstoque SMALLINT
ALTER TABLE NaturezasFiscais ADD InImpostos SMALLINT
ALTER TABLE NaturezasFiscais ADD InFinanceiro SMALLINT
ALTER TABLE NaturezasFiscais ADD InTipo SMALLINT
ALTER TABLE NaturezasFiscais ADD InIcms SMALLINT
ALTER TABLE NaturezasFiscais ADD InIpi SMALLINT
ALTER TABLE NaturezasFiscais ADD InCreditoImpostos SMALLINT
ALTER TABLE NaturezasFiscais ADD DsMensagemIcms VARCHAR(100)
ALTER TABLE NaturezasFiscais ADD DsMensagemIcms2 VARCHAR(100)
ALTER TABLE NaturezasFiscais ADD DsMensagemIpi VARCHAR(100)
ALTER TABLE NaturezasFiscais ALTER COLUMN DsMensagemIcms TYPE VARCHAR(255) USING DsMensagemIcms::VARCHAR(255)
ALTER TABLE NaturezasFiscais ALTER COLUMN DsMensagemIcms2 TYPE VARCHAR(255) USING DsMensagemIcms2::VARCHAR(255)
ALTER TABLE NaturezasFiscais ALTER COLUMN DsMensagemIpi TYPE VARCHAR(255) USING DsMensagemIpi::VARCHAR(255)
ALTER TABLE NaturezasFiscais ADD InSuframa SMALLINT
ALTER TABLE NaturezasFiscais ADD InOperacao SMALLINT
UPDATE NaturezasFiscais SET InEstoque = 0 WHERE InEstoque IS NULL
UPDATE NaturezasFiscais SET InImpostos = 0 WHERE InImpostos IS NULL
UPDATE NaturezasFiscais SET InFinanceiro = 0 WHERE InFinanceiro IS NULL
UPDATE NaturezasFiscais SET InTipo = 1 WHERE InTipo IS NULL
UPDATE NaturezasFiscais SET InCreditoImpostos = 0 WHERE InCreditoImpostos IS NULL
UPDATE NaturezasFiscais SET InSuframa = 0 WHERE InSuframa IS NULL
ALTER TABLE NaturezasFiscais ADD InPartilhaIcms SMALLINT
ALTER TABLE NaturezasFiscais ADD PcIcmsPartilhaOrigem NUMERIC(19,4)
ALTER TABLE NaturezasFiscais ADD PcIcmsPartilhaDestino NUMERIC(19,4)
ALTER TABLE NaturezasFiscais ADD InArquivoContabil SMALLINT
-- tique 55
CREATE TABLE MotivosBloqueio (CdMotivoBloqueio INTEGER NOT NULL, CONSTRAINT PK_MotivosBloqueio PRIMARY KEY (CdMotivoBloqueio))
ALTER TABLE MotivosBloqueio ADD DsMotivoBloqueio VARCHAR(50)
ALTER TABLE MotivosBloqueio ADD InAlertaPedido SMALLINT
ALTER TABLE MotivosBloqueio ADD InTipo SMALLINT
UPDATE MotivosBloqueio SET InTipo = 0 WHERE InTipo IS NULL
-- tique 56
CREATE TABLE Classes (CdClasse VARCHAR(10) NOT NULL, CONSTRAINT PK_Classes PRIMARY KEY (CdClasse))
ALTER TABLE Classes ADD DsClasse VARCHAR(50)
ALTER TABLE Classes ADD InNatureza VARCHAR(1)
ALTER TABLE Classes ADD InTipo VARCHAR(1)
-- tique 57
CREATE TABLE ClientesForneced (CdFornecedor INTEGER NOT NULL, CdCliente INTEGER NOT NULL, CONSTRAINT PK_ClientesForneced PRIMARY KEY (CdFornecedor, CdCliente))
ALTER TABLE ClientesForneced ADD NrCodigoFabrica VARCHAR(10)
ALTER TABLE ClientesForneced ADD NrCodigoCliente VARCHAR(10)
ALTER TABLE ClientesForneced ADD CdCondicao INTEGER
-- tique 58
CREATE TABLE PrecosCondicao (CdFornecedor INTEGER NOT NULL, CdCondicao INTEGER NOT NULL, CdProduto INTEGER NOT NULL, CONSTRAINT PK_PrecosCondicao PRIMARY KEY (CdFornecedor, CdCondicao, CdProduto))
ALTER TABLE PrecosCondicao ADD VlProduto NUMERIC(19,4)
-- tique 59
CREATE TABLE UsuariosTelas (CdUsuario INTEGER NOT NULL, CdTela INTEGER NOT NULL, CONSTRAINT PK_UsuariosTelas PRIMARY KEY (CdUsuario, CdTela))
ALTER TABLE UsuariosTelas ADD DsIndicePK VARCHAR(32)
ALTER TABLE UsuariosTelas ADD DsIndiceAtual VARCHAR(32)
-- tique 60
CREATE TABLE RestricoesTela (CdUsuario INTEGER NOT NULL, CdTela INTEGER NOT NULL, CONSTRAINT PK_RestricoesTela PRIMARY KEY (CdUsuario, CdTela))
ALTER TABLE RestricoesTela ADD InAcessar SMALLINT
ALTER TABLE RestricoesTela ADD InIncluir SMALLINT
ALTER TABLE RestricoesTela ADD InAlterar SMALLINT
ALTER TABLE RestricoesTela ADD InExcluir SMALLINT
ALTER TABLE RestricoesTela ADD InConsultar SMALLINT
ALTER TABLE RestricoesTela ADD InImprimir SMALLINT
ALTER TABLE RestricoesTela ADD InOutras SMALLINT
-- tique 61
CREATE TABLE Telas (CdTela INTEGER NOT NULL, CONSTRAINT PK_Telas PRIMARY KEY (CdTela))
ALTER TABLE Telas ADD DsTelaInterno VARCHAR(50)
ALTER TABLE Telas ADD DsTela VARCHAR(50)
ALTER TABLE Telas ADD InSegurancaAtiva SMALLINT
ALTER TABLE Telas ADD DsIndicePK VARCHAR(32)
ALTER TABLE Telas ADD DsIndice VARCHAR(32)
CREATE INDEX iTelas1 ON Telas (DsTela)
CREATE INDEX iTelas2 ON Telas (DsTelaInterno)
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (1, 'BrwAtividades', 'Cadastro Atividades', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (2, 'BrwCategorias', 'Cadastro Categorias', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (3, 'BrwCidades', 'Cadastro Cidades', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (4, 'BrwClientes', 'Cadastro Clientes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (5, 'BrwCondicoesPagto', 'Cadastro Condicoes de Pagamento', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (6, 'BrwEstados', 'Cadastro Estados', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (7, 'BrwPropostas', 'Cadastro Modelos de Propostas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (8, 'BrwMoedas', 'Cadastro Moedas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (9, 'BrwTransportadoras', 'Cadastro Transportadoras', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (10, 'BrwRegioes', 'Cadastro Regioes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (11, 'BrwGrupoClientes', 'Cadastro Tipos de Cliente', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (12, 'BrwProdutos', 'Cadastro Produtos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (13, 'BrwGrupoProdutos', 'Cadastro Grupos de Produto', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (14, 'BrwTiposCobranca', 'Cadastro Tipos de Cobranca', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (15, 'BrwRepresentantes', 'Cadastro Vendedores', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (16, 'BrwFornecedores', 'Cadastro Fornecedores', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (17, 'BrwUnidadesMedida', 'Cadastro Unidades de Medida', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (18, 'BrwUsuarios', 'Cadastro Usuários', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (19, 'BrwMotivosBloqueio', 'Cadastro Motivos de Bloqueio', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (20, 'BrwPedidos', 'Operacional Pedidos (Vendas)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (21, 'BrwMetas', 'Cadastro Metas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (22, 'BrwClasses', 'Cadastro Classes Gerenciais', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (23, 'BrwNaturezas', 'Cadastro Naturezas Fiscais', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (24, 'BrwTitulosPagar', 'Operacional Titulos a Pagar', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (25, 'BrwGrades', 'Cadastro Grades', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (26, 'BrwFiliais', 'Cadastro Filiais', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (27, 'BrwCartorios', 'Cadastro Cartorios', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (28, 'BrwBancosContas', 'Cadastro Bancos/Contas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (29, 'BrwFamilias', 'Cadastro Familias', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (30, 'BrwComposicoes', 'Cadastro Composicoes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (31, 'BrwCores', 'Cadastro Cores', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (32, 'BrwColecoes', 'Cadastro Colecoes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (33, 'BrwDesenvolvimento', 'Cadastro Desenvolvimento', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (34, 'BrwMaoDeObra', 'Cadastro Mao-de-Obra', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (35, 'BrwInsumos', 'Cadastro Insumos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (36, 'BrwInsumosFixos', 'Cadastro Insumos Fixos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (37, 'BrwClassificacoesFiscais', 'Cadastro Classificacoes Fiscais', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (38, 'BrwContaCorrenteFornecedores', 'Cadastro Lancamentos na Conta Corrente', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (39, 'BrwOrdensProducao', 'Cadastro Ordens de Producao', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (40, 'BrwProdutosTextil', 'Cadastro Produtos (Textil)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (41, 'BrwProdutosProducao', 'Cadastro Produtos (Producao)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (42, 'BrwListaPrecos', 'Cadastro Lista de Precos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (43, 'BrwProjetos', 'Cadastro Projetos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (44, 'BrwRecursos', 'Cadastro Recursos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (45, 'BrwTarefas', 'Cadastro Tarefas dos Projetos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (46, 'BrwHistoricoTarefas', 'Cadastro Historico de Tarefas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (47, 'BrwMedidasQuadrado', 'Cadastro Medidas de Quadrado', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (48, 'BrwTiposConsumo', 'Cadastro Tipos de Consumo', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (49, 'BrwVeiculos', 'Cadastro Veiculos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (50, 'BrwOrcamentos', 'Operacional Orcamentos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (51, 'BrwOrdensServico', 'Cadastro Ordens de Servico', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (53, 'BrwTiposPeca', 'Cadastro Tipos de Peca', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (54, 'BrwFuncionarios', 'Cadastro Funcionarios', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (55, 'BrwServicos', 'Cadastro Servicos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (56, 'BrwDesenhosTextil', 'Cadastro Desenhos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (57, 'BrwTiposDesenho', 'Cadastro Tipos de Desenho', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (58, 'BrwAlmoxarifados', 'Cadastro Almoxarifados', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (59, 'BrwObras', 'Operacional Obras', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (60, 'BrwAutorizacaoPagto', 'Operacional Autorizacao Pagto.', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (61, 'BrwMovimentoFinanceiro', 'Operacional Movimento Financeiro', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (62, 'BrwPedidosTextil', 'Operacional Pedidos (Textil)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (63, 'BrwGruposItensBdi', 'Cadastro Grupos de Itens de Bdi', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (64, 'BrwItensBdi', 'Cadastro Itens de Bdi', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (65, 'BrwInventarios', 'Cadastro Inventarios', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (66, 'BrwPropostasVendas', 'Cadastro Propostas (Vendas)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (67, 'BrwTitulosReceber', 'Operacional Titulos a Receber', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (68, 'BrwHistoricoClientes', 'Cadastro Historico/Visitas de Clientes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (69, 'BrwComissoes', 'Cadastro Controle de Comissoes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (70, 'BrwContaCorrenteFornecedores', 'Cadastro Conta Corrente de Fornecedores', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (71, 'ConFluxoCaixa', 'Consulta Fluxo de Caixa', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (72, 'RelContasPagar', 'Relatorio Contas a Pagar', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (73, 'RelContasReceber', 'Relatorio Contas a Receber', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (74, 'RelGerenciais', 'Relatorio Gerencial', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (75, 'RelComissoesAberto', 'Relatorio Comissoes em Aberto', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (76, 'RelComissoesRecebidas', 'Relatorio Comissoes Recebidas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (77, 'BrwGruposItensBdi', 'Cadastro BDI - Grupos/Itens', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (78, 'BrwBdis', 'Operacional Bdis', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (79, 'BrwCargosSalarios', 'Cadastro Cargos/Salarios', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (80, 'BrwDesenhosProgramasTextil', 'Cadastro Programas/Desenhos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (81, 'BrwEntradas', 'Operacional Entradas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (82, 'BrwPedidosCompra', 'Operacional Compras', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (83, 'BrwNotasFiscais', 'Operacional Notas Fiscais', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (84, 'BrwSaidas', 'Operacional Saidas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (85, 'BrwPedidos', 'Operacional Pedidos (Obras)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (86, 'BrwOrcamentosObras', 'Operacional Orcamentos (Obras)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (87, 'ConEstoque', 'Consulta Saldo em Estoque', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (88, 'ConEstoqueDocumento', 'Consulta Saldo por Documento', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (89, 'RelLivroCaixa', 'Relatorio Livro Caixa', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (90, 'RelMovimentoFinanceiro', 'Relatorio Movimento Financeiro', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (91, 'RelClientes', 'Relatorio Clientes Analitico/Sintetico', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (92, 'RelClientesEtiquetas', 'Relatorio Clientes Etiquetas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (93, 'RelInsumos', 'Relatorio Insumos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (94, 'RelProdutos', 'Relatorio Produtos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (95, 'BrwDocumentacoes', 'Cadastro Documentações', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (96, 'BrwNecessidades', 'Operacional Necessidades (Compra)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (97, 'BrwCotacoes', 'Operacional Cotações (Compra)', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (98, 'BrwTransferenciasEstoque', 'Cadastro Transferencias Estoque', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (99, 'RelFuncionarios', 'Relatorio Funcionarios', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (100, 'RelBatidasPonto', 'Relatorio Batidas de Ponto', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (101, 'BrwKitsInsumos', 'Cadastro Kits de Servicos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (102, 'BrwAcessorios', 'Cadastro Acessorios', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (103, 'BrwEquipamentos', 'Cadastro Equipamentos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (104, 'BrwContratos', 'Cadastro Contratos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (105, 'BrwManuais', 'Cadastro Manuais', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (106, 'BrwGrades', 'Cadastro Cartelas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (107, 'BrwProcessos', 'Cadastro Processos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (108, 'BrwEventos', 'Cadastro Eventos', 1) ON CONFLICT DO NOTHING
DELETE FROM Telas WHERE DsTelaInterno = 'BrwRotas'
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (110, 'BrwTabelaStatus', 'Cadastro Status', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (111, 'SelGerarFolhaPagamento', 'Operacional Folha Pagamento', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (112, 'BrwCodigosMovimentacao', 'Cadastro Codigos de Movimentacao', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (113, 'BrwGrupoEmpresa', 'Cadastro Grupos Empresa', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (114, 'BrwUnidades', 'Cadastro Unidades Empresa', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (115, 'RelVendasAnalitico', 'Relatorio Vendas Analitico', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (116, 'RelVendasRanking', 'Relatorio Vendas Ranking', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (117, 'RelVendasSintetico', 'Relatorio Vendas Sintetico', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (118, 'RelEntregasAberto', 'Relatorio Entregas em Aberto', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (119, 'RelEntregasRealizadas', 'Relatorio Entregas Realizadas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (120, 'RelMovimentoFinanceiro', 'Relatorio Movimento Financeiro', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (121, 'RelComissoesEntregas', 'Relatorio Comissoes Entregas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (122, 'BrwFeriados', 'Cadastro Feriados', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (123, 'BrwEncargos', 'Cadastro Encargos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (124, 'BrwOcupacoes', 'Cadastro Ocupacoes', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (125, 'BrwAdiantamentos', 'Operacional Adiantamentos', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (126, 'RelResumoComissoesEntregas', 'Relatorio Resumo Comissoes Entregas', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (127, 'BrwSetores', 'Cadastro Setores', 1) ON CONFLICT DO NOTHING
INSERT INTO Telas (CdTela, DsTelaInterno, DsTela, InSegurancaAtiva) VALUES (128, 'BrwPaises', 'Cadastro Paises', 1) ON CONFLICT DO NOTHING
-- tique 62
-- tique 63
-- tique 64
-- passo Passo1Obras
CREATE TABLE Almoxarifados (CdAlmoxarifado INTEGER NOT NULL, CONSTRAINT PK_Almoxarifados PRIMARY KEY (CdAlmoxarifado))
ALTER TABLE Almoxarifados ADD DsAlmoxarifado VARCHAR(50)
ALTER TABLE Almoxarifados ADD InStatus SMALLINT
INSERT INTO Almoxarifados (CdAlmoxarifado, DsAlmoxarifado, InStatus) VALUES (1, 'Estoque Principal', 1) ON CONFLICT DO NOTHING
-- tique 65
CREATE TABLE Inventarios (CdInventario INTEGER NOT NULL, CONSTRAINT PK_Inventarios PRIMARY KEY (CdInventario))
ALTER TABLE Inventarios ADD CdProduto INTEGER
ALTER TABLE Inventarios ADD CdInsumo INTEGER
ALTER TABLE Inventarios ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE Inventarios ADD CdFilial VARCHAR(5)
ALTER TABLE Inventarios ADD CdAlmoxarifado INTEGER
ALTER TABLE Inventarios ADD QtSaldoAntigo NUMERIC(19,4)
ALTER TABLE Inventarios ADD QtSaldoNovo NUMERIC(19,4)
ALTER TABLE Inventarios ADD QtProduto NUMERIC(19,4)
ALTER TABLE Inventarios ADD DtInventario TIMESTAMP(3)
ALTER TABLE Inventarios ADD DsUsuario VARCHAR(50)
ALTER TABLE Inventarios ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Inventarios ADD CdGrade INTEGER
ALTER TABLE Inventarios ADD CdItemGrade INTEGER
ALTER TABLE Inventarios ADD DsVariacao VARCHAR(5)
ALTER TABLE Inventarios ADD CdEquipamento INTEGER
-- tique 66
CREATE TABLE DesenhosCombinacoes (CdDesenho INTEGER NOT NULL, CdCombinacao INTEGER NOT NULL, CONSTRAINT PK_DesenhosCombinacoes PRIMARY KEY (CdDesenho, CdCombinacao))
ALTER TABLE DesenhosCombinacoes ADD DsCombinacao VARCHAR(50)
-- tique 67
CREATE TABLE DesenhosCombinacoesAgulhas (CdDesenho INTEGER NOT NULL, CdCombinacao INTEGER NOT NULL, CdAgulha INTEGER NOT NULL, CONSTRAINT PK_DesenhosCombinacoesAgulhas PRIMARY KEY (CdDesenho, CdCombinacao, CdAgulha))
ALTER TABLE DesenhosCombinacoesAgulhas ADD DsObservacao VARCHAR(50)
ALTER TABLE DesenhosCombinacoesAgulhas ADD CdCor INTEGER
-- tique 68
CREATE TABLE Obras (CdObra INTEGER NOT NULL, CONSTRAINT PK_Obras PRIMARY KEY (CdObra))
ALTER TABLE Obras ADD DsObra VARCHAR(50)
ALTER TABLE Obras ADD InStatus SMALLINT
ALTER TABLE Obras ADD CdCliente INTEGER
ALTER TABLE Obras ADD NrCei VARCHAR(50)
ALTER TABLE Obras ADD PcIss NUMERIC(19,4)
ALTER TABLE Obras ADD InCalculoIss SMALLINT
ALTER TABLE Obras ADD PcIrrf NUMERIC(19,4)
ALTER TABLE Obras ADD PcInss NUMERIC(19,4)
ALTER TABLE Obras ADD CdBdi INTEGER
ALTER TABLE Obras ADD PcCurvaA1 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaA2 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaB1 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaB2 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaC1 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaC2 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaD1 NUMERIC(19,4)
ALTER TABLE Obras ADD PcCurvaD2 NUMERIC(19,4)
ALTER TABLE Obras ADD CdResponsavel1 INTEGER
ALTER TABLE Obras ADD CdResponsavel2 INTEGER
ALTER TABLE Obras ADD CdResponsavel3 INTEGER
ALTER TABLE Obras ADD CdComprador INTEGER
ALTER TABLE Obras ADD PcAcrescimoA NUMERIC(19,4)
ALTER TABLE Obras ADD PcAcrescimoB NUMERIC(19,4)
ALTER TABLE Obras ADD PcAcrescimoC NUMERIC(19,4)
ALTER TABLE Obras ADD PcAcrescimoD NUMERIC(19,4)
ALTER TABLE Obras ADD InTravaCurvaA SMALLINT
ALTER TABLE Obras ADD InTravaCurvaB SMALLINT
ALTER TABLE Obras ADD InTravaCurvaC SMALLINT
ALTER TABLE Obras ADD InTravaCurvaD SMALLINT
UPDATE Obras SET InCalculoIss = 0 WHERE InCalculoIss IS NULL
UPDATE Obras SET PcCurvaA2 = 100 WHERE PcCurvaA2 IS NULL
UPDATE Obras SET PcCurvaD1 = 0 WHERE PcCurvaD1 IS NULL
-- tique 69
CREATE TABLE MovtoFinanceiro (CdMovtoFinanceiro INTEGER NOT NULL, CONSTRAINT PK_MovtoFinanceiro PRIMARY KEY (CdMovtoFinanceiro))
ALTER TABLE MovtoFinanceiro ADD NrDocumento VARCHAR(30)
ALTER TABLE MovtoFinanceiro ADD CdBanco VARCHAR(5)
ALTER TABLE MovtoFinanceiro ADD NrConta VARCHAR(10)
ALTER TABLE MovtoFinanceiro ALTER COLUMN NrConta TYPE VARCHAR(15) USING NrConta::VARCHAR(15)
ALTER TABLE MovtoFinanceiro ADD DtEmissao TIMESTAMP(3)
ALTER TABLE MovtoFinanceiro ADD DtVencimento TIMESTAMP(3)
ALTER TABLE MovtoFinanceiro ADD VlMovimento NUMERIC(19,4)
ALTER TABLE MovtoFinanceiro ADD InNatureza VARCHAR(1)
ALTER TABLE MovtoFinanceiro ADD CdFilial VARCHAR(5)
ALTER TABLE MovtoFinanceiro ADD InFilial2 SMALLINT
ALTER TABLE MovtoFinanceiro ADD DsObservacoes VARCHAR(4000)
ALTER TABLE MovtoFinanceiro ADD DtConciliacao TIMESTAMP(3)
ALTER TABLE MovtoFinanceiro ADD DsFavorecido VARCHAR(50)
ALTER TABLE MovtoFinanceiro ADD CdClasse VARCHAR(10)
UPDATE MovtoFinanceiro SET InNatureza = 'E' WHERE upper(InNatureza) = 'C'
UPDATE MovtoFinanceiro SET InNatureza = 'S' WHERE upper(InNatureza) = 'D'
{requer Baixas.CdMovtoFinanceiro Baixas.DtBaixa} UPDATE Baixas B SET DtBaixa = M.DtEmissao
      FROM MovtoFinanceiro M
      WHERE B.CdMovtoFinanceiro = M.CdMovtoFinanceiro
-- tique 70
CREATE TABLE BdiCab (CdBdi INTEGER NOT NULL, CONSTRAINT PK_BdiCab PRIMARY KEY (CdBdi))
ALTER TABLE BdiCab ADD DsBdi VARCHAR(50)
ALTER TABLE BdiCab ADD InStatus SMALLINT
ALTER TABLE BdiCab ADD PcTaxa NUMERIC(19,4)
ALTER TABLE BdiCab ADD PcBdiMateriais NUMERIC(19,4)
ALTER TABLE BdiCab ADD PcBdiMaoDeObra NUMERIC(19,4)
ALTER TABLE BdiCab ADD PcBdiEquipamentos NUMERIC(19,4)
ALTER TABLE BdiCab ADD PcBdiSTerceirizados NUMERIC(19,4)
-- tique 71
CREATE TABLE IBdi (CdBdi INTEGER NOT NULL, CdItemBdi INTEGER NOT NULL, CdGrupoBdi INTEGER NOT NULL, CONSTRAINT PK_IBdi PRIMARY KEY (CdBdi, CdItemBdi, CdGrupoBdi))
ALTER TABLE IBdi ADD NrItemBdi VARCHAR(15)
ALTER TABLE IBdi ADD DsItemBdi VARCHAR(50)
ALTER TABLE IBdi ADD InStatus SMALLINT
ALTER TABLE IBdi ADD InTipo SMALLINT
ALTER TABLE IBdi ADD InTipoImposto SMALLINT
ALTER TABLE IBdi ADD InPercentualGeral SMALLINT
ALTER TABLE IBdi ADD PcTaxa NUMERIC(19,4)
ALTER TABLE IBdi ADD PcDiretos NUMERIC(19,4)
ALTER TABLE IBdi ADD PcIndiretos NUMERIC(19,4)
ALTER TABLE IBdi ADD InVariavel SMALLINT
-- tique 72
CREATE TABLE DesenhosProgramas (CdPrograma INTEGER NOT NULL, CONSTRAINT PK_DesenhosProgramas PRIMARY KEY (CdPrograma))
ALTER TABLE DesenhosProgramas ADD CdReferencia VARCHAR(15)
ALTER TABLE DesenhosProgramas ADD DsPrograma VARCHAR(50)
ALTER TABLE DesenhosProgramas ADD NrPontos INTEGER
ALTER TABLE DesenhosProgramas ADD CdDesenho INTEGER
ALTER TABLE DesenhosProgramas ADD CdColecao INTEGER
ALTER TABLE DesenhosProgramas ADD InStatus SMALLINT
ALTER TABLE DesenhosProgramas ADD DsFigura VARCHAR(100)
ALTER TABLE DesenhosProgramas ADD InAplique SMALLINT
UPDATE DesenhosProgramas SET InStatus = 1 WHERE InStatus IS NULL
UPDATE DesenhosProgramas SET InAplique = 0 WHERE InAplique IS NULL
-- tique 73
CREATE TABLE NotasFiscais (CdNotaFiscal INTEGER NOT NULL, CONSTRAINT PK_NotasFiscais PRIMARY KEY (CdNotaFiscal))
ALTER TABLE NotasFiscais ADD NrNotaFiscal VARCHAR(15)
ALTER TABLE NotasFiscais ADD NrSerie VARCHAR(5)
ALTER TABLE NotasFiscais ADD CdFilial VARCHAR(5)
ALTER TABLE NotasFiscais ADD CdCliente INTEGER
ALTER TABLE NotasFiscais ADD CdNaturezaFiscal VARCHAR(15)
ALTER TABLE NotasFiscais ADD DtEmissao TIMESTAMP(3)
ALTER TABLE NotasFiscais ADD VlAcrescimo NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlDesconto NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlNotaFiscal NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlServicos NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlProdutos NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlIcms NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlIss NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlIpi NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlIrrf NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlInss NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD InImpressa SMALLINT
ALTER TABLE NotasFiscais ADD InCancelada SMALLINT
ALTER TABLE NotasFiscais ADD DsObservacoes VARCHAR(4000)
ALTER TABLE NotasFiscais ADD InTipoNota SMALLINT
ALTER TABLE NotasFiscais ADD DtVencimento TIMESTAMP(3)
ALTER TABLE NotasFiscais ADD NrNSU INTEGER
ALTER TABLE NotasFiscais ADD VlFrete NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD InEntradaSaida SMALLINT
ALTER TABLE NotasFiscais ADD CdTransportadora INTEGER
ALTER TABLE NotasFiscais ADD InFrete SMALLINT
ALTER TABLE NotasFiscais ADD QtVolumes NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD DsEspecie VARCHAR(50)
ALTER TABLE NotasFiscais ADD QtPesoBruto NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD QtPesoLiquido NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlBaseCalculoIcms NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD PcIcms NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD CdObra INTEGER
ALTER TABLE NotasFiscais ADD VlRetencoes NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD VlLiquido NUMERIC(19,4)
ALTER TABLE NotasFiscais ADD CdTransportadoraForn INTEGER
-- tique 74
CREATE TABLE ItensNota (CdNotaFiscal INTEGER NOT NULL, CdItemNota INTEGER NOT NULL, CONSTRAINT PK_ItensNota PRIMARY KEY (CdNotaFiscal, CdItemNota))
ALTER TABLE ItensNota ADD CdServico INTEGER
ALTER TABLE ItensNota ADD CdProduto INTEGER
ALTER TABLE ItensNota ADD CdInsumo INTEGER
ALTER TABLE ItensNota ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE ItensNota ADD QtItem NUMERIC(19,4)
ALTER TABLE ItensNota ADD VlMateriais NUMERIC(19,4)
ALTER TABLE ItensNota ADD VlMaoDeObra NUMERIC(19,4)
ALTER TABLE ItensNota ADD VlUnitario NUMERIC(19,4)
ALTER TABLE ItensNota ADD DsItem VARCHAR(200)
ALTER TABLE ItensNota ADD DsObservacoes VARCHAR(100)
ALTER TABLE ItensNota ADD PcIcms NUMERIC(19,4)
ALTER TABLE ItensNota ADD PcIss NUMERIC(19,4)
ALTER TABLE ItensNota ADD PcIpi NUMERIC(19,4)
ALTER TABLE ItensNota ADD PcIrrf NUMERIC(19,4)
ALTER TABLE ItensNota ADD PcInss NUMERIC(19,4)
ALTER TABLE ItensNota ADD QtCancelada NUMERIC(19,4)
-- tique 75
CREATE TABLE RetencoesNota (CdNotaFiscal INTEGER NOT NULL, CdRetencao VARCHAR(10) NOT NULL, CONSTRAINT PK_RetencoesNota PRIMARY KEY (CdNotaFiscal, CdRetencao))
ALTER TABLE RetencoesNota ADD VlBaseCalculo NUMERIC(19,4)
ALTER TABLE RetencoesNota ADD PcRetencao NUMERIC(19,4)
ALTER TABLE RetencoesNota ADD VlRetencao NUMERIC(19,4)
-- tique 76
CREATE TABLE DesenhosMaoDeObra (CdDesenho INTEGER NOT NULL, CdMaoDeObra INTEGER NOT NULL, CONSTRAINT PK_DesenhosMaoDeObra PRIMARY KEY (CdDesenho, CdMaoDeObra))
ALTER TABLE DesenhosMaoDeObra ADD DsDesenhoMaoDeObra VARCHAR(50)
ALTER TABLE DesenhosMaoDeObra ADD NrOrdem SMALLINT
ALTER TABLE DesenhosMaoDeObra ADD QtConsumo NUMERIC(19,4)
ALTER TABLE DesenhosMaoDeObra ADD VlCusto NUMERIC(19,4)
ALTER TABLE DesenhosMaoDeObra ADD QtDias INTEGER
ALTER TABLE DesenhosMaoDeObra ADD CdTipoPeca INTEGER
-- tique 77
CREATE TABLE DesenhosDesenvolvimento (CdDesenho INTEGER NOT NULL, CdDesenvolvimento INTEGER NOT NULL, CONSTRAINT PK_DesenhosDesenvolvimento PRIMARY KEY (CdDesenho, CdDesenvolvimento))
ALTER TABLE DesenhosDesenvolvimento ADD NrOrdem SMALLINT
ALTER TABLE DesenhosDesenvolvimento ADD QtConsumo NUMERIC(19,4)
ALTER TABLE DesenhosDesenvolvimento ADD VlCusto NUMERIC(19,4)
ALTER TABLE DesenhosDesenvolvimento ADD NrQuadro VARCHAR(15)
-- tique 78
CREATE TABLE DesenhosInsumos (CdDesenho INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_DesenhosInsumos PRIMARY KEY (CdDesenho, CdInsumo))
ALTER TABLE DesenhosInsumos ADD DsDesenhoInsumo VARCHAR(50)
ALTER TABLE DesenhosInsumos ADD NrOrdem SMALLINT
ALTER TABLE DesenhosInsumos ADD QtConsumo NUMERIC(19,4)
ALTER TABLE DesenhosInsumos ADD VlCusto NUMERIC(19,4)
-- tique 79
CREATE TABLE Desenhos (CdDesenho INTEGER NOT NULL, CONSTRAINT PK_Desenhos PRIMARY KEY (CdDesenho))
ALTER TABLE Desenhos ADD CdReferencia VARCHAR(20)
ALTER TABLE Desenhos ADD DsDesenho VARCHAR(100)
ALTER TABLE Desenhos ADD DsFigura VARCHAR(100)
ALTER TABLE Desenhos ADD VlLargura NUMERIC(19,4)
ALTER TABLE Desenhos ADD VlAltura NUMERIC(19,4)
ALTER TABLE Desenhos ADD VlCusto NUMERIC(19,4)
ALTER TABLE Desenhos ADD VlPreco NUMERIC(19,4)
ALTER TABLE Desenhos ADD CdTipoDesenho INTEGER
ALTER TABLE Desenhos ADD InStatus SMALLINT
ALTER TABLE Desenhos ADD CdVariacao VARCHAR(20)
ALTER TABLE Desenhos ADD CdReferenciaVariacao VARCHAR(40)
ALTER TABLE Desenhos ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Desenhos ADD DsCor VARCHAR(15)
UPDATE Desenhos SET InStatus = 1 WHERE InStatus IS NULL
UPDATE Desenhos SET CdReferenciaVariacao = CdReferencia WHERE CdReferenciaVariacao IS NULL
-- tique 80
CREATE TABLE TiposDesenho (CdTipoDesenho INTEGER NOT NULL, CONSTRAINT PK_TiposDesenho PRIMARY KEY (CdTipoDesenho))
ALTER TABLE TiposDesenho ADD DsTipoDesenho VARCHAR(50)
-- tique 81
CREATE TABLE Servicos (CdServico INTEGER NOT NULL, CONSTRAINT PK_Servicos PRIMARY KEY (CdServico))
ALTER TABLE Servicos ADD DsServico VARCHAR(50)
ALTER TABLE Servicos ALTER COLUMN DsServico TYPE VARCHAR(100) USING DsServico::VARCHAR(100)
ALTER TABLE Servicos ADD InStatus SMALLINT
ALTER TABLE Servicos ADD VlCusto NUMERIC(19,4)
ALTER TABLE Servicos ADD DsUnidadeImp VARCHAR(15)
ALTER TABLE Servicos ADD CdUnidadeMedida INTEGER
-- tique 82
CREATE TABLE GruposProdutoHierarquico (CdReferencia VARCHAR(20) NOT NULL, CONSTRAINT PK_GruposProdutoHierarquico PRIMARY KEY (CdReferencia))
ALTER TABLE GruposProdutoHierarquico ADD CdGrupoProduto INTEGER
ALTER TABLE GruposProdutoHierarquico ADD DsGrupoProduto VARCHAR(200)
ALTER TABLE GruposProdutoHierarquico ADD Tamanho SMALLINT
ALTER TABLE GruposProdutoHierarquico ADD Nivel SMALLINT
ALTER TABLE GruposProdutoHierarquico ADD QtInsumos INTEGER
ALTER TABLE GruposProdutoHierarquico ADD InTipoCategoria VARCHAR(1)
ALTER TABLE GruposProdutoHierarquico ADD CdCategoria INTEGER
-- tique 83
CREATE TABLE InsumosInsumos (CdInsumoPai INTEGER NOT NULL, CdInsumoFilho INTEGER NOT NULL, CONSTRAINT PK_InsumosInsumos PRIMARY KEY (CdInsumoPai, CdInsumoFilho))
ALTER TABLE InsumosInsumos ADD QtComposicao NUMERIC(19,4)
-- tique 84
CREATE TABLE EntregasItensped (CdPedido INTEGER NOT NULL, CdItem INTEGER NOT NULL, DtEntrega TIMESTAMP(3) NOT NULL, NrNotaFiscal VARCHAR(15) NOT NULL, CONSTRAINT PK_EntregasItensped PRIMARY KEY (CdPedido, CdItem, DtEntrega, NrNotaFiscal))
ALTER TABLE EntregasItensped ADD QtEntrega NUMERIC(19,4)
ALTER TABLE EntregasItensped ADD QtCancelada NUMERIC(19,4)
ALTER TABLE EntregasItensped ADD DsObservacoes VARCHAR(4000)
ALTER TABLE EntregasItensped ADD VlUnitario NUMERIC(19,4)
ALTER TABLE EntregasItensped ADD VlEntrega NUMERIC(19,4)
ALTER TABLE EntregasItensped ADD CdTransportadora INTEGER
ALTER TABLE EntregasItensped ADD CdTransportadoraForn INTEGER
ALTER TABLE EntregasItensped ADD DtFaturamento TIMESTAMP(3)
ALTER TABLE EntregasItensped ADD CdUnidade INTEGER
ALTER TABLE EntregasItensped ADD DsMotorista VARCHAR(50)
ALTER TABLE EntregasItensped ADD DsPlaca VARCHAR(10)
ALTER TABLE EntregasItensped ADD DsTelefone VARCHAR(15)
-- tique 85
CREATE TABLE TiposCobrancaBancos (CdTipoCobranca INTEGER NOT NULL, CdBanco VARCHAR(5) NOT NULL, CONSTRAINT PK_TiposCobrancaBancos PRIMARY KEY (CdTipoCobranca, CdBanco))
ALTER TABLE TiposCobrancaBancos ADD DsCarteira VARCHAR(15)
-- tique 86
CREATE TABLE IModeProp (CdModelo INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_IModeProp PRIMARY KEY (CdModelo, CdItem))
ALTER TABLE IModeProp ADD DsClausula VARCHAR(4000)
ALTER TABLE IModeProp ADD DsFigura VARCHAR(100)
-- tique 87
CREATE TABLE ParcelasEntrega (CdPedido INTEGER NOT NULL, CdItem INTEGER NOT NULL, DtEntrega TIMESTAMP(3) NOT NULL, NrNotaFiscal VARCHAR(15) NOT NULL, DtVencimento TIMESTAMP(3) NOT NULL, CONSTRAINT PK_ParcelasEntrega PRIMARY KEY (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento))
ALTER TABLE ParcelasEntrega ADD VlParcela NUMERIC(19,4)
ALTER TABLE ParcelasEntrega ADD PcComissao NUMERIC(19,4)
ALTER TABLE ParcelasEntrega ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE ParcelasEntrega ADD VlComissao NUMERIC(19,4)
ALTER TABLE ParcelasEntrega ADD VlComissao2 NUMERIC(19,4)
-- tique 88
CREATE TABLE PedidosVariaveis (CdPedido INTEGER NOT NULL, DsVariavel VARCHAR(50) NOT NULL, CONSTRAINT PK_PedidosVariaveis PRIMARY KEY (CdPedido, DsVariavel))
ALTER TABLE PedidosVariaveis ADD VlVariavel VARCHAR(100)
ALTER TABLE PedidosVariaveis ALTER COLUMN VlVariavel TYPE VARCHAR(1000) USING VlVariavel::VARCHAR(1000)
{requer Pedidos.CdPedido} DELETE FROM PedidosVariaveis V WHERE NOT EXISTS (SELECT * FROM Pedidos P WHERE P.CdPedido = V.CdPedido)
-- tique 89
CREATE TABLE PedidosInsumos (CdPedido INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_PedidosInsumos PRIMARY KEY (CdPedido, CdInsumo))
ALTER TABLE PedidosInsumos ADD QtTotal NUMERIC(19,4)
ALTER TABLE PedidosInsumos ADD DtUltimaCotacao TIMESTAMP(3)
ALTER TABLE PedidosInsumos ADD VlCotacao NUMERIC(19,4)
ALTER TABLE PedidosInsumos ADD PcCurva NUMERIC(19,4)
ALTER TABLE PedidosInsumos ADD InCurva VARCHAR(5)
-- tique 90
CREATE TABLE ItensPedInsumos (CdPedido INTEGER NOT NULL, CdItem INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_ItensPedInsumos PRIMARY KEY (CdPedido, CdItem, CdInsumo))
ALTER TABLE ItensPedInsumos ADD QtComposicao NUMERIC(19,4)
ALTER TABLE ItensPedInsumos ADD QtTotal NUMERIC(19,4)
-- tique 91
CREATE TABLE CargosSalarios (CdCargoSalario INTEGER NOT NULL, CONSTRAINT PK_CargosSalarios PRIMARY KEY (CdCargoSalario))
ALTER TABLE CargosSalarios ADD DsCargoSalario VARCHAR(50)
ALTER TABLE CargosSalarios ADD VlHora NUMERIC(19,4)
ALTER TABLE CargosSalarios ADD VlSalario NUMERIC(19,4)
ALTER TABLE CargosSalarios ADD VlVale NUMERIC(19,4)
ALTER TABLE CargosSalarios ADD CdInsumo INTEGER
ALTER TABLE CargosSalarios ADD CdOcupacao VARCHAR(15)
-- tique 92
CREATE TABLE TiposPeca (CdTipoPeca INTEGER NOT NULL, CONSTRAINT PK_TiposPeca PRIMARY KEY (CdTipoPeca))
ALTER TABLE TiposPeca ADD DsTipoPeca VARCHAR(50)
-- tique 93
CREATE TABLE Veiculos (CdVeiculo INTEGER NOT NULL, CONSTRAINT PK_Veiculos PRIMARY KEY (CdVeiculo))
ALTER TABLE Veiculos ADD DsPlaca VARCHAR(10)
ALTER TABLE Veiculos ADD DsMarca VARCHAR(50)
ALTER TABLE Veiculos ADD DsModelo VARCHAR(50)
ALTER TABLE Veiculos ADD DsMotorizacao VARCHAR(50)
ALTER TABLE Veiculos ADD DsCor VARCHAR(50)
ALTER TABLE Veiculos ADD NrAno VARCHAR(10)
ALTER TABLE Veiculos ADD NrChassis VARCHAR(50)
ALTER TABLE Veiculos ADD CdCliente INTEGER
ALTER TABLE Veiculos ADD InCombustivel SMALLINT
-- tique 94
CREATE TABLE Projetos (CdProjeto INTEGER NOT NULL, CONSTRAINT PK_Projetos PRIMARY KEY (CdProjeto))
ALTER TABLE Projetos ADD DsProjeto VARCHAR(50)
ALTER TABLE Projetos ADD CdCliente INTEGER
ALTER TABLE Projetos ADD DsPessoaContato VARCHAR(50)
ALTER TABLE Projetos ADD DtInicio TIMESTAMP(3)
ALTER TABLE Projetos ADD DtTermino TIMESTAMP(3)
ALTER TABLE Projetos ADD DsEscopo VARCHAR(4000)
ALTER TABLE Projetos ADD DsPreRequisitos VARCHAR(4000)
ALTER TABLE Projetos ADD InStatus SMALLINT
ALTER TABLE Projetos ADD QtHorasContratadas NUMERIC(19,4)
ALTER TABLE Projetos ADD VlContratado NUMERIC(19,4)
ALTER TABLE Projetos ADD VlHoraContratado NUMERIC(19,4)
ALTER TABLE Projetos ADD CdGerente INTEGER
-- tique 95
CREATE TABLE Recursos (CdRecurso INTEGER NOT NULL, CONSTRAINT PK_Recursos PRIMARY KEY (CdRecurso))
ALTER TABLE Recursos ADD DsRecurso VARCHAR(50)
ALTER TABLE Recursos ADD InStatus SMALLINT
ALTER TABLE Recursos ADD VlCustoHora NUMERIC(19,4)
ALTER TABLE Recursos ADD PcComissao NUMERIC(19,4)
-- tique 96
CREATE TABLE Tarefas (CdTarefa INTEGER NOT NULL, CONSTRAINT PK_Tarefas PRIMARY KEY (CdTarefa))
ALTER TABLE Tarefas ADD CdProjeto INTEGER
ALTER TABLE Tarefas ADD DsTarefa VARCHAR(50)
ALTER TABLE Tarefas ADD DsDetalhes VARCHAR(4000)
ALTER TABLE Tarefas ADD DtInicio TIMESTAMP(3)
ALTER TABLE Tarefas ADD DtTermino TIMESTAMP(3)
ALTER TABLE Tarefas ADD InStatus SMALLINT
ALTER TABLE Tarefas ADD QtTempoMinutos INTEGER
ALTER TABLE Tarefas ADD DtSolicitacao TIMESTAMP(3)
ALTER TABLE Tarefas ADD DsSolicitante VARCHAR(50)
ALTER TABLE Tarefas ADD DtConclusao TIMESTAMP(3)
-- tique 97
CREATE TABLE Documentacoes (CdDocumento INTEGER NOT NULL, CONSTRAINT PK_Documentacoes PRIMARY KEY (CdDocumento))
ALTER TABLE Documentacoes ADD DsDocumento VARCHAR(50)
-- tique 98
CREATE TABLE IDocumentacoes (CdDocumento INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_IDocumentacoes PRIMARY KEY (CdDocumento, CdItem))
ALTER TABLE IDocumentacoes ADD NrItem VARCHAR(15)
ALTER TABLE IDocumentacoes ADD DsItem VARCHAR(50)
ALTER TABLE IDocumentacoes ADD DsTexto VARCHAR(4000)
ALTER TABLE IDocumentacoes ADD DsImagem VARCHAR(100)
ALTER TABLE IDocumentacoes ADD DsAcesso VARCHAR(100)
ALTER TABLE IDocumentacoes ADD InImprimir SMALLINT
UPDATE IDocumentacoes SET InImprimir = 1 WHERE InImprimir IS NULL
-- tique 99
CREATE TABLE MedidasQuadrado (CdMedidaQuadrado INTEGER NOT NULL, CONSTRAINT PK_MedidasQuadrado PRIMARY KEY (CdMedidaQuadrado))
ALTER TABLE MedidasQuadrado ADD DsMedidaQuadrado VARCHAR(50)
-- tique 100
CREATE TABLE TiposConsumo (CdTipoConsumo INTEGER NOT NULL, CONSTRAINT PK_TiposConsumo PRIMARY KEY (CdTipoConsumo))
ALTER TABLE TiposConsumo ADD DsTipoConsumo VARCHAR(50)
-- tique 101
CREATE TABLE BdiCabPedidos (CdBdi INTEGER NOT NULL, CdPedido INTEGER NOT NULL, CONSTRAINT PK_BdiCabPedidos PRIMARY KEY (CdBdi, CdPedido))
ALTER TABLE BdiCabPedidos ADD DsBdi VARCHAR(50)
ALTER TABLE BdiCabPedidos ADD InStatus SMALLINT
ALTER TABLE BdiCabPedidos ADD PcTaxa NUMERIC(19,4)
ALTER TABLE BdiCabPedidos ADD PcBdiMateriais NUMERIC(19,4)
ALTER TABLE BdiCabPedidos ADD PcBdiMaoDeObra NUMERIC(19,4)
ALTER TABLE BdiCabPedidos ADD PcBdiEquipamentos NUMERIC(19,4)
ALTER TABLE BdiCabPedidos ADD PcBdiSTerceirizados NUMERIC(19,4)
-- tique 102
CREATE TABLE IBdiPedidos (CdBdi INTEGER NOT NULL, CdPedido INTEGER NOT NULL, CdItemBdi INTEGER NOT NULL, CdGrupoBdi INTEGER NOT NULL, CONSTRAINT PK_IBdiPedidos PRIMARY KEY (CdBdi, CdPedido, CdItemBdi, CdGrupoBdi))
ALTER TABLE IBdiPedidos ADD NrItemBdi VARCHAR(15)
ALTER TABLE IBdiPedidos ADD DsItemBdi VARCHAR(50)
ALTER TABLE IBdiPedidos ADD InStatus SMALLINT
ALTER TABLE IBdiPedidos ADD InTipo SMALLINT
ALTER TABLE IBdiPedidos ADD InTipoImposto SMALLINT
ALTER TABLE IBdiPedidos ADD InPercentualGeral SMALLINT
ALTER TABLE IBdiPedidos ADD PcTaxa NUMERIC(19,4)
ALTER TABLE IBdiPedidos ADD PcDiretos NUMERIC(19,4)
ALTER TABLE IBdiPedidos ADD PcIndiretos NUMERIC(19,4)
ALTER TABLE IBdiPedidos ADD InVariavel SMALLINT
-- tique 103
CREATE TABLE KitsInsumos (CdKitInsumo INTEGER NOT NULL, CONSTRAINT PK_KitsInsumos PRIMARY KEY (CdKitInsumo))
ALTER TABLE KitsInsumos ADD DsKitInsumo VARCHAR(50)
ALTER TABLE KitsInsumos ADD CdUnidadeMedida INTEGER
ALTER TABLE KitsInsumos ADD DsObservacoes VARCHAR(4000)
-- tique 104
CREATE TABLE IKitsInsumos (CdKitInsumo INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_IKitsInsumos PRIMARY KEY (CdKitInsumo, CdInsumo))
ALTER TABLE IKitsInsumos ADD QtComposicao NUMERIC(19,4)
-- tique 105
CREATE TABLE JornadaTrabalho (CdJornada INTEGER NOT NULL, CONSTRAINT PK_JornadaTrabalho PRIMARY KEY (CdJornada))
ALTER TABLE JornadaTrabalho ADD DtJornada TIMESTAMP(3)
ALTER TABLE JornadaTrabalho ADD CdObra INTEGER
ALTER TABLE JornadaTrabalho ADD DtInclusao TIMESTAMP(3)
ALTER TABLE JornadaTrabalho ADD CdUsuario INTEGER
ALTER TABLE JornadaTrabalho ADD CdTurno INTEGER
-- tique 106
CREATE TABLE Eventos (CdEvento INTEGER NOT NULL, CONSTRAINT PK_Eventos PRIMARY KEY (CdEvento))
ALTER TABLE Eventos ADD DsEvento VARCHAR(50)
ALTER TABLE Eventos ADD InTipo SMALLINT
ALTER TABLE Eventos ADD InAutomatico SMALLINT
ALTER TABLE Eventos ADD InBaseCalculo SMALLINT
ALTER TABLE Eventos ADD InRegra SMALLINT
ALTER TABLE Eventos ADD InInss SMALLINT
ALTER TABLE Eventos ADD InIrrf SMALLINT
ALTER TABLE Eventos ADD InFgts SMALLINT
ALTER TABLE Eventos ADD PcCalculo NUMERIC(19,4)
-- tique 107
CREATE TABLE Folha (CdFuncionario INTEGER NOT NULL, CdFolha INTEGER NOT NULL, CONSTRAINT PK_Folha PRIMARY KEY (CdFuncionario, CdFolha))
ALTER TABLE Folha ADD InTipo SMALLINT
ALTER TABLE Folha ADD DtFolha TIMESTAMP(3)
ALTER TABLE Folha ADD DtRefInicial TIMESTAMP(3)
ALTER TABLE Folha ADD DtRefFinal TIMESTAMP(3)
ALTER TABLE Folha ADD VlBaseCalculo NUMERIC(19,4)
ALTER TABLE Folha ADD VlTotal NUMERIC(19,4)
ALTER TABLE Folha ADD VlDescontos NUMERIC(19,4)
ALTER TABLE Folha ADD VlLiquido NUMERIC(19,4)
-- tique 108
CREATE TABLE EventosFolha (CdFuncionario INTEGER NOT NULL, CdFolha INTEGER NOT NULL, CdEvento INTEGER NOT NULL, CONSTRAINT PK_EventosFolha PRIMARY KEY (CdFuncionario, CdFolha, CdEvento))
ALTER TABLE EventosFolha ADD VlBaseCalculo NUMERIC(19,4)
ALTER TABLE EventosFolha ADD VlProvento NUMERIC(19,4)
ALTER TABLE EventosFolha ADD VlDesconto NUMERIC(19,4)
-- tique 109
CREATE TABLE ConsultasSQL (CdConsulta INTEGER NOT NULL)
ALTER TABLE ConsultasSQL ADD CONSTRAINT PK_ConsultasSQL PRIMARY KEY (CdConsulta)
ALTER TABLE ConsultasSQL ADD DsConsulta VARCHAR(100)
ALTER TABLE ConsultasSQL ADD SQLConsulta VARCHAR(4000)
-- tique 110
CREATE TABLE JornadaFuncionario (CdJornada INTEGER NOT NULL, CdFuncionario INTEGER NOT NULL, CONSTRAINT PK_JornadaFuncionario PRIMARY KEY (CdJornada, CdFuncionario))
ALTER TABLE JornadaFuncionario ADD InStatus SMALLINT
-- tique 111
CREATE TABLE Adiantamentos (CdAdiantamento INTEGER NOT NULL, CONSTRAINT PK_Adiantamentos PRIMARY KEY (CdAdiantamento))
ALTER TABLE Adiantamentos ADD DtAdiantamento TIMESTAMP(3)
ALTER TABLE Adiantamentos ADD DtRefFolha TIMESTAMP(3)
ALTER TABLE Adiantamentos ADD CdCliente NUMERIC(19,4)
ALTER TABLE Adiantamentos ADD CdFornecedor NUMERIC(19,4)
ALTER TABLE Adiantamentos ADD VlAdiantamento NUMERIC(19,4)
ALTER TABLE Adiantamentos ADD DsObservacoes VARCHAR(4000)
-- tique 112
CREATE TABLE Encargos (CdEncargo INTEGER NOT NULL)
ALTER TABLE Encargos ADD CONSTRAINT PK_Encargos PRIMARY KEY (CdEncargo)
ALTER TABLE Encargos ADD InEncargo SMALLINT
ALTER TABLE Encargos ADD DtVigenciaInicial TIMESTAMP(3)
ALTER TABLE Encargos ADD DtVigenciaFinal TIMESTAMP(3)
ALTER TABLE Encargos ADD VlInicialFaixa1 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlFinalFaixa1 NUMERIC(19,4)
ALTER TABLE Encargos ADD PcAliquota1 NUMERIC(19,4)
ALTER TABLE Encargos ADD PcAliquotaIrrf1 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlDeducao1 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlInicialFaixa2 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlFinalFaixa2 NUMERIC(19,4)
ALTER TABLE Encargos ADD PcAliquota2 NUMERIC(19,4)
ALTER TABLE Encargos ADD PcAliquotaIrrf2 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlDeducao2 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlInicialFaixa3 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlFinalFaixa3 NUMERIC(19,4)
ALTER TABLE Encargos ADD PcAliquota3 NUMERIC(19,4)
ALTER TABLE Encargos ADD PcAliquotaIrrf3 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlDeducao3 NUMERIC(19,4)
ALTER TABLE Encargos ADD VlDeducaoDependente NUMERIC(19,4)
ALTER TABLE Encargos ADD VlDeducaoIdoso NUMERIC(19,4)
-- tique 113
CREATE TABLE Ocupacoes (CdOcupacao VARCHAR(15) NOT NULL)
ALTER TABLE Ocupacoes ADD CONSTRAINT PK_Ocupacoes PRIMARY KEY (CdOcupacao)
ALTER TABLE Ocupacoes ADD DsOcupacao VARCHAR(100)
ALTER TABLE Ocupacoes ADD InCreditaEmpresa SMALLINT
UPDATE Ocupacoes SET InCreditaEmpresa = 0 WHERE InCreditaEmpresa IS NULL
-- tique 114
CREATE TABLE Bancos (CdBanco VARCHAR(5) NOT NULL, CONSTRAINT PK_Bancos PRIMARY KEY (CdBanco))
ALTER TABLE Bancos ADD DsBanco VARCHAR(50)
-- tique 115
CREATE TABLE Contas (NrConta VARCHAR(10) NOT NULL, CONSTRAINT PK_Contas PRIMARY KEY (NrConta))
ALTER TABLE Contas ADD DsConta VARCHAR(50)
ALTER TABLE Contas ADD CdBanco VARCHAR(5)
ALTER TABLE Contas ADD NrAgencia VARCHAR(10)
ALTER TABLE Contas ADD InTipoConta SMALLINT
ALTER TABLE Contas ADD VlSaldoInicial NUMERIC(19,4)
ALTER TABLE Contas ADD DtSaldoInicial TIMESTAMP(3)
ALTER TABLE Contas ADD InFluxo SMALLINT
ALTER TABLE Contas ADD DsAgrupador VARCHAR(5)
ALTER TABLE Contas ADD DsEspecie VARCHAR(15)
ALTER TABLE Contas ADD DsInstrucao VARCHAR(15)
ALTER TABLE Contas ADD CdEmpresa VARCHAR(50)
ALTER TABLE Contas ADD NrRemessa INTEGER
ALTER TABLE Contas ADD DsPasta VARCHAR(100)
ALTER TABLE Contas ADD DsArquivo VARCHAR(100)
ALTER TABLE Contas ADD InStatus SMALLINT
UPDATE Contas SET InStatus = 1 WHERE InStatus IS NULL
UPDATE Contas SET InFluxo = 1 WHERE InFluxo IS NULL
UPDATE Contas SET DsAgrupador = '1' WHERE DsAgrupador IS NULL
-- tique 116
CREATE TABLE Setores (CdSetor INTEGER NOT NULL, CONSTRAINT PK_Setores PRIMARY KEY (CdSetor))
ALTER TABLE Setores ADD DsSetor VARCHAR(50)
ALTER TABLE Setores ADD InStatus SMALLINT
-- tique 117
-- tique 118
-- passo Passo1Pedidos
CREATE TABLE Pedidos (CdPedido INTEGER NOT NULL, CONSTRAINT PK_Pedidos PRIMARY KEY (CdPedido))
ALTER TABLE Pedidos ADD CdFilial VARCHAR(5)
ALTER TABLE Pedidos ADD CdCliente INTEGER
ALTER TABLE Pedidos ADD CdRepresentante INTEGER
ALTER TABLE Pedidos ADD DsCliente VARCHAR(100)
ALTER TABLE Pedidos ADD DsPessoaContato VARCHAR(50)
ALTER TABLE Pedidos ADD DsTelefone VARCHAR(25)
ALTER TABLE Pedidos ADD DsFax VARCHAR(25)
ALTER TABLE Pedidos ADD DtProposta TIMESTAMP(3)
ALTER TABLE Pedidos ADD DtValidade TIMESTAMP(3)
ALTER TABLE Pedidos ADD DtFechamento TIMESTAMP(3)
ALTER TABLE Pedidos ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Pedidos ADD DsObservacoesExpedicao VARCHAR(4000)
ALTER TABLE Pedidos ADD CdModelo INTEGER
ALTER TABLE Pedidos ADD CdCondicao INTEGER
ALTER TABLE Pedidos ADD VlAcrescimo NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlEntrada NUMERIC(19,4)
ALTER TABLE Pedidos ADD InStatus SMALLINT
ALTER TABLE Pedidos ADD CdTransportadora INTEGER
ALTER TABLE Pedidos ADD InFrete SMALLINT
ALTER TABLE Pedidos ADD InImpostosInclusos SMALLINT
ALTER TABLE Pedidos ADD InParcelasDtEntrega SMALLINT
ALTER TABLE Pedidos ADD CdFornecedor INTEGER
ALTER TABLE Pedidos ADD PcComissao NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE Pedidos ADD InIpiIncluso SMALLINT
ALTER TABLE Pedidos ADD DtEntrada TIMESTAMP(3)
ALTER TABLE Pedidos ADD DtParcelamento TIMESTAMP(3)
ALTER TABLE Pedidos ADD CdMoeda INTEGER
ALTER TABLE Pedidos ADD CdTransportadoraRed INTEGER
ALTER TABLE Pedidos ADD InFreteRed SMALLINT
ALTER TABLE Pedidos ADD CdFaturamento INTEGER
ALTER TABLE Pedidos ADD VlLiquido NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcDesconto NUMERIC(19,4)
ALTER TABLE Pedidos ADD DsCondicao VARCHAR(50)
ALTER TABLE Pedidos ADD PcDesconto2 NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcDesconto3 NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcDesconto4 NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcDesconto5 NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcDesconto6 NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcDesconto7 NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto2 NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto3 NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto4 NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto5 NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto6 NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlDesconto7 NUMERIC(19,4)
ALTER TABLE Pedidos ADD NrOrdemCompra VARCHAR(20)
ALTER TABLE Pedidos ALTER COLUMN NrOrdemCompra TYPE VARCHAR(50) USING NrOrdemCompra::VARCHAR(50)
ALTER TABLE Pedidos ADD NrPedidoFabrica VARCHAR(20)
ALTER TABLE Pedidos ALTER COLUMN NrPedidoFabrica TYPE VARCHAR(50) USING NrPedidoFabrica::VARCHAR(50)
ALTER TABLE Pedidos ADD DtEntrega TIMESTAMP(3)
ALTER TABLE Pedidos ADD DtPagamento TIMESTAMP(3)
ALTER TABLE Pedidos ADD CdConfigComissao INTEGER
ALTER TABLE Pedidos ADD VlComissao NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlSaldoComissao NUMERIC(19,4)
ALTER TABLE Pedidos ADD InComissao2 SMALLINT
ALTER TABLE Pedidos ADD CdTipoCobranca INTEGER
ALTER TABLE Pedidos ADD PcFaturamento NUMERIC(19,4)
ALTER TABLE Pedidos ADD CdListaPreco INTEGER
ALTER TABLE Pedidos ADD CdBanco VARCHAR(5)
ALTER TABLE Pedidos ADD NrConta VARCHAR(10)
ALTER TABLE Pedidos ADD CdBanco2 VARCHAR(5)
ALTER TABLE Pedidos ADD NrConta2 VARCHAR(10)
ALTER TABLE Pedidos ADD QtEmbarques INTEGER
ALTER TABLE Pedidos ADD InBonificacao SMALLINT
ALTER TABLE Pedidos ADD VlAbatimento NUMERIC(19,4)
ALTER TABLE Pedidos ADD DsObsAbatimento VARCHAR(4000)
ALTER TABLE Pedidos ADD QtCaixasConferencia INTEGER
ALTER TABLE Pedidos ADD DsConferente VARCHAR(50)
ALTER TABLE Pedidos ADD DtConferencia TIMESTAMP(3)
ALTER TABLE Pedidos ADD InPrioridade SMALLINT
ALTER TABLE Pedidos ADD InDesconto SMALLINT
ALTER TABLE Pedidos ADD NrProposta VARCHAR(15)
ALTER TABLE Pedidos ADD NrPropostaSeq INTEGER
ALTER TABLE Pedidos ADD NrPedido VARCHAR(15)
ALTER TABLE Pedidos ADD NrPedidoSeq INTEGER
ALTER TABLE Pedidos ADD CdMotivoCancelamento INTEGER
ALTER TABLE Pedidos ADD DtCancelamento TIMESTAMP(3)
ALTER TABLE Pedidos ADD DsCancelamento VARCHAR(4000)
ALTER TABLE Pedidos ADD DsResponsavel VARCHAR(50)
ALTER TABLE Pedidos ADD DsProjeto VARCHAR(100)
ALTER TABLE Pedidos ADD CdObra INTEGER
ALTER TABLE Pedidos ADD CdBdi INTEGER
ALTER TABLE Pedidos ADD InBaseCalculoComissao SMALLINT
ALTER TABLE Pedidos ADD InDevolucao SMALLINT
ALTER TABLE Pedidos ADD InTipoOrcamento SMALLINT
ALTER TABLE Pedidos ADD CdTransportadoraForn INTEGER
ALTER TABLE Pedidos ADD CdTransportadoraRedForn INTEGER
ALTER TABLE Pedidos ADD CdUsuario INTEGER
ALTER TABLE Pedidos ADD VlDescontos NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtProdutos NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtReservado NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtFaturado NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtFaturadoNotas NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtCancelada NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtConferida NUMERIC(19,4)
ALTER TABLE Pedidos ADD VlLiquidoCalc NUMERIC(19,4)
ALTER TABLE Pedidos ADD QtFaltantes NUMERIC(19,4)
ALTER TABLE Pedidos ADD NrNotaFiscal VARCHAR(500)
ALTER TABLE Pedidos ADD InEmpreitada SMALLINT
ALTER TABLE Pedidos ADD InCusto SMALLINT
ALTER TABLE Pedidos ADD PcGerenciamento NUMERIC(19,4)
ALTER TABLE Pedidos ADD CdPedidoPai INTEGER
ALTER TABLE Pedidos ADD CdMovimentacao INTEGER
ALTER TABLE Pedidos ADD CdStatus INTEGER
ALTER TABLE Pedidos ADD DtEntradaStatus TIMESTAMP(3)
ALTER TABLE Pedidos ADD DtSaidaStatus TIMESTAMP(3)
ALTER TABLE Pedidos ADD CdRepresentante2 INTEGER
ALTER TABLE Pedidos ADD CdRepresentante3 INTEGER
ALTER TABLE Pedidos ADD DtFaturamento TIMESTAMP(3)
ALTER TABLE Pedidos ADD InDestino SMALLINT
ALTER TABLE Pedidos ADD PcIcms NUMERIC(19,4)
ALTER TABLE Pedidos ADD DsEmail VARCHAR(250)
ALTER TABLE Pedidos ADD InCreditoIcms SMALLINT
ALTER TABLE Pedidos ADD InStatusST SMALLINT
ALTER TABLE Pedidos ADD InConfirmacao SMALLINT
ALTER TABLE Pedidos ADD DsTelefoneTransporte VARCHAR(15)
ALTER TABLE Pedidos ADD QtContainers INTEGER
ALTER TABLE Pedidos ADD VlCotacao NUMERIC(19,4)
ALTER TABLE Pedidos ADD PcMargemBruta NUMERIC(19,4)
UPDATE Pedidos SET CdFilial = '1' WHERE CdFilial IS NULL
UPDATE Pedidos SET PcComissao2 = PcComissao WHERE PcComissao2 IS NULL
UPDATE Pedidos SET PcFaturamento = 100 WHERE PcFaturamento IS NULL
UPDATE Pedidos SET InBonificacao = 0 WHERE InBonificacao IS NULL
UPDATE Pedidos SET InPrioridade = 0 WHERE InPrioridade IS NULL
UPDATE Pedidos SET InDesconto = 0 WHERE InDesconto IS NULL
UPDATE Pedidos SET InBaseCalculoComissao = 0 WHERE InBaseCalculoComissao IS NULL
UPDATE Pedidos SET InDevolucao = 0 WHERE InDevolucao IS NULL
UPDATE Pedidos SET InTipoOrcamento = 0 WHERE InTipoOrcamento IS NULL
UPDATE Pedidos
        SET VlDescontos = COALESCE(VlDesconto, 0) + COALESCE(VlDesconto2, 0) + COALESCE(VlDesconto3, 0)
          + COALESCE(VlDesconto4, 0) + COALESCE(VlDesconto5, 0) + COALESCE(VlDesconto6, 0) + COALESCE(VlDesconto7, 0)
        WHERE VlDescontos IS NULL
UPDATE Pedidos SET CdMovimentacao = 1 WHERE CdMovimentacao IS NULL
UPDATE Pedidos SET InDestino = 0 WHERE InDestino IS NULL
UPDATE Pedidos SET InCreditoIcms = 0 WHERE InCreditoIcms IS NULL
UPDATE Pedidos SET InStatusST = 0 WHERE InStatusST IS NULL
UPDATE Pedidos SET InConfirmacao = 1 WHERE InConfirmacao IS NULL
-- tique 119
CREATE TABLE Itensped (CdPedido INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_Itensped PRIMARY KEY (CdPedido, CdItem))
ALTER TABLE Itensped ADD CdProduto INTEGER
ALTER TABLE Itensped ADD CdGrupo INTEGER
ALTER TABLE Itensped ADD QtProduto NUMERIC(19,4)
ALTER TABLE Itensped ADD VlUnitarioLista NUMERIC(19,4)
ALTER TABLE Itensped ADD PcDesconto NUMERIC(19,4)
ALTER TABLE Itensped ADD VlProduto NUMERIC(19,4)
ALTER TABLE Itensped ADD QtDiasEntrega SMALLINT
ALTER TABLE Itensped ADD PcComissao NUMERIC(19,4)
ALTER TABLE Itensped ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE Itensped ADD InBonificacao SMALLINT
ALTER TABLE Itensped ADD QtBonificacao NUMERIC(19,4)
ALTER TABLE Itensped ADD VlBonificacao NUMERIC(19,4)
ALTER TABLE Itensped ADD PcDesconto2 NUMERIC(19,4)
ALTER TABLE Itensped ADD PcDesconto3 NUMERIC(19,4)
ALTER TABLE Itensped ADD PcDesconto4 NUMERIC(19,4)
ALTER TABLE Itensped ADD PcDesconto5 NUMERIC(19,4)
ALTER TABLE Itensped ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE Itensped ADD InFaturar SMALLINT
ALTER TABLE Itensped ADD DtFaturamento TIMESTAMP(3)
ALTER TABLE Itensped ADD NrNotaFiscal VARCHAR(50)
ALTER TABLE Itensped ADD DsCorVariacao VARCHAR(50)
ALTER TABLE Itensped ADD QtFaturado NUMERIC(19,4)
ALTER TABLE Itensped ADD QtConferida NUMERIC(19,4)
ALTER TABLE Itensped ADD InAgrupado SMALLINT
ALTER TABLE Itensped ADD DtConferencia TIMESTAMP(3)
ALTER TABLE Itensped ADD DsUsuarioConferencia VARCHAR(50)
ALTER TABLE Itensped ADD CdDesenhoPrograma INTEGER
ALTER TABLE Itensped ADD QtCancelada NUMERIC(19,4)
ALTER TABLE Itensped ADD CdInsumo INTEGER
ALTER TABLE Itensped ADD DsGrupo VARCHAR(50)
ALTER TABLE Itensped ADD DsEstrutura VARCHAR(50)
ALTER TABLE Itensped ADD NrOrdem SMALLINT
ALTER TABLE Itensped ADD NrNivel SMALLINT
ALTER TABLE Itensped ADD VlMaoDeObra NUMERIC(19,4)
ALTER TABLE Itensped ADD VlMateriais NUMERIC(19,4)
ALTER TABLE Itensped ADD VlEquipamentos NUMERIC(19,4)
ALTER TABLE Itensped ADD VlSTerceirizados NUMERIC(19,4)
ALTER TABLE Itensped ADD DsOrdem VARCHAR(15)
ALTER TABLE Itensped ADD CdHierarquico VARCHAR(15)
ALTER TABLE Itensped ADD CdNivel1 SMALLINT
ALTER TABLE Itensped ADD CdNivel2 SMALLINT
ALTER TABLE Itensped ADD CdNivel3 SMALLINT
ALTER TABLE Itensped ADD CdNivel4 SMALLINT
ALTER TABLE Itensped ADD CdNivel5 SMALLINT
ALTER TABLE Itensped ADD InTipo SMALLINT
ALTER TABLE Itensped ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Itensped ADD DsProduto2 VARCHAR(200)
ALTER TABLE Itensped ADD VlBaseIcms NUMERIC(19,4)
ALTER TABLE Itensped ADD PcIcms NUMERIC(19,4)
ALTER TABLE Itensped ADD VlIcms NUMERIC(19,4)
ALTER TABLE Itensped ADD PcIpi NUMERIC(19,4)
ALTER TABLE Itensped ADD VlIpi NUMERIC(19,4)
ALTER TABLE Itensped ADD PcMVA NUMERIC(19,4)
ALTER TABLE Itensped ADD VlMVA NUMERIC(19,4)
ALTER TABLE Itensped ADD VlBaseIcmsST NUMERIC(19,4)
ALTER TABLE Itensped ADD PcIcmsST NUMERIC(19,4)
ALTER TABLE Itensped ADD VlIcmsST NUMERIC(19,4)
ALTER TABLE Itensped ADD VlIcmsFinal NUMERIC(19,4)
ALTER TABLE Itensped ADD CdClassificacaoFiscal VARCHAR(15)
ALTER TABLE Itensped ADD NrOrdemCompra VARCHAR(20)
ALTER TABLE Itensped ADD InBolaCheia SMALLINT
ALTER TABLE Itensped ADD QtMetragem SMALLINT
ALTER TABLE Itensped ADD VlPrecoCFR NUMERIC(19,4)
UPDATE Itensped SET InBonificacao = 0 WHERE InBonificacao IS NULL
UPDATE Itensped SET InBolaCheia = 0 WHERE InBolaCheia IS NULL
UPDATE Itensped SET PcIpi = P.PcIpi
        FROM Produtos P
        WHERE P.CdProduto = Itensped.CdProduto AND Itensped.PcIpi IS NULL
UPDATE Itensped SET NrProdutoFornecedor = P.NrProdutoFornecedor
        FROM Produtos P
        WHERE P.CdProduto = Itensped.CdProduto AND Itensped.NrProdutoFornecedor IS NULL
-- tique 120
CREATE TABLE Pdetails (CdPessoa INTEGER NOT NULL, NrItem INTEGER NOT NULL, CONSTRAINT PK_Pdetails PRIMARY KEY (CdPessoa, NrItem))
ALTER TABLE Pdetails ADD DsCategoria VARCHAR(50)
ALTER TABLE Pdetails ADD DsInformacao VARCHAR(50)
ALTER TABLE Pdetails ADD InLembrete SMALLINT
ALTER TABLE Pdetails ADD NrDia SMALLINT
ALTER TABLE Pdetails ADD NrMes SMALLINT
ALTER TABLE Pdetails ADD NrAno SMALLINT
-- tique 121
CREATE TABLE Pedaux (CdPedido INTEGER NOT NULL, CONSTRAINT PK_Pedaux PRIMARY KEY (CdPedido))
ALTER TABLE Pedaux ADD CdClienteEntrega INTEGER
ALTER TABLE Pedaux ADD CdCidadeEntrega INTEGER
ALTER TABLE Pedaux ADD DsEnderecoEntrega VARCHAR(50)
ALTER TABLE Pedaux ALTER COLUMN DsEnderecoEntrega TYPE VARCHAR(100) USING DsEnderecoEntrega::VARCHAR(100)
ALTER TABLE Pedaux ADD DsComplementoEntrega VARCHAR(50)
ALTER TABLE Pedaux ADD CdCepEntrega VARCHAR(50)
ALTER TABLE Pedaux ADD CdCnpjEntrega VARCHAR(15)
ALTER TABLE Pedaux ADD CdIeEntrega VARCHAR(15)
ALTER TABLE Pedaux ADD DsTelefoneEntrega VARCHAR(15)
ALTER TABLE Pedaux ADD DsPessoaEntrega VARCHAR(50)
ALTER TABLE Pedaux ADD CdClienteCobranca INTEGER
ALTER TABLE Pedaux ADD CdCidadeCobranca INTEGER
ALTER TABLE Pedaux ADD DsEnderecoCobranca VARCHAR(50)
ALTER TABLE Pedaux ALTER COLUMN DsEnderecoCobranca TYPE VARCHAR(100) USING DsEnderecoCobranca::VARCHAR(100)
ALTER TABLE Pedaux ADD DsComplementoCobranca VARCHAR(50)
ALTER TABLE Pedaux ADD CdCepCobranca VARCHAR(50)
ALTER TABLE Pedaux ADD CdCnpjCobranca VARCHAR(15)
ALTER TABLE Pedaux ADD CdIeCobranca VARCHAR(15)
ALTER TABLE Pedaux ADD DsTelefoneCobranca VARCHAR(15)
ALTER TABLE Pedaux ADD DsPessoaCobranca VARCHAR(50)
-- tique 122
CREATE TABLE Entradas (CdEntrada INTEGER NOT NULL)
ALTER TABLE Entradas ADD CONSTRAINT PK_Entradas PRIMARY KEY (CdEntrada)
ALTER TABLE Entradas ADD DtEmissao TIMESTAMP(3)
ALTER TABLE Entradas ADD DtEntrada TIMESTAMP(3)
ALTER TABLE Entradas ADD NrDocumento VARCHAR(10)
ALTER TABLE Entradas ALTER COLUMN NrDocumento TYPE VARCHAR(15) USING NrDocumento::VARCHAR(15)
ALTER TABLE Entradas ADD NrSerie VARCHAR(5)
ALTER TABLE Entradas ADD CdFornecedor INTEGER
ALTER TABLE Entradas ADD VlTotalProdutos NUMERIC(19,4)
ALTER TABLE Entradas ADD CdFilial VARCHAR(5)
ALTER TABLE Entradas ADD CdNaturezaFiscal VARCHAR(15)
ALTER TABLE Entradas ADD VlBaseIcms NUMERIC(19,4)
ALTER TABLE Entradas ADD VlIcms NUMERIC(19,4)
ALTER TABLE Entradas ADD VlBaseIcmsSt NUMERIC(19,4)
ALTER TABLE Entradas ADD VlIcmsSt NUMERIC(19,4)
ALTER TABLE Entradas ADD VlIpi NUMERIC(19,4)
ALTER TABLE Entradas ADD VlFrete NUMERIC(19,4)
ALTER TABLE Entradas ADD VlSeguro NUMERIC(19,4)
ALTER TABLE Entradas ADD VlOutrasDespesas NUMERIC(19,4)
ALTER TABLE Entradas ADD VlTotalNota NUMERIC(19,4)
ALTER TABLE Entradas ADD InTributacao SMALLINT
ALTER TABLE Entradas ADD VlPis NUMERIC(19,4)
ALTER TABLE Entradas ADD VlCofins NUMERIC(19,4)
ALTER TABLE Entradas ADD VlCsll NUMERIC(19,4)
ALTER TABLE Entradas ADD CdTransportadora INTEGER
ALTER TABLE Entradas ADD CdTransportadoraForn INTEGER
ALTER TABLE Entradas ADD InFrete SMALLINT
ALTER TABLE Entradas ADD QtVolumes NUMERIC(19,4)
ALTER TABLE Entradas ADD DsEspecie VARCHAR(50)
ALTER TABLE Entradas ADD QtPesoBruto NUMERIC(19,4)
ALTER TABLE Entradas ADD QtPesoLiquido NUMERIC(19,4)
ALTER TABLE Entradas ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Entradas ADD DsTransporte VARCHAR(4000)
ALTER TABLE Entradas ADD CdCondicao INTEGER
ALTER TABLE Entradas ADD DtEntradaCPA TIMESTAMP(3)
ALTER TABLE Entradas ADD VlEntrada NUMERIC(19,4)
ALTER TABLE Entradas ADD DsTipo VARCHAR(5)
ALTER TABLE Entradas ADD CdObra INTEGER
ALTER TABLE Entradas ADD InEstoque SMALLINT
ALTER TABLE Entradas ADD NrChaveNfe VARCHAR(50)
ALTER TABLE Entradas ADD DtInclusao TIMESTAMP(3)
ALTER TABLE Entradas ADD DsUsuarioInclusao VARCHAR(50)
ALTER TABLE Entradas ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE Entradas ADD DsUsuarioAlteracao VARCHAR(50)
ALTER TABLE Entradas ADD CdCliente INTEGER
UPDATE Entradas SET CdFilial = '1' WHERE CdFilial IS NULL
UPDATE Entradas SET DtEmissao = DtEntrada WHERE DtEmissao IS NULL
UPDATE Entradas SET VlTotalNota = VlTotalProdutos WHERE VlTotalNota IS NULL
UPDATE Entradas SET InEstoque = N.InEstoque FROM NaturezasFiscais N
        WHERE lower(N.CdNaturezaFiscal) = lower(Entradas.CdNaturezaFiscal) AND Entradas.InEstoque IS NULL
-- tique 123
CREATE TABLE IEntrada (CdEntrada INTEGER NOT NULL, CdItemEntrada INTEGER NOT NULL)
ALTER TABLE IEntrada ADD CONSTRAINT PK_IEntrada PRIMARY KEY (CdEntrada, CdItemEntrada)
ALTER TABLE IEntrada ADD CdProduto INTEGER
ALTER TABLE IEntrada ADD CdInsumo INTEGER
ALTER TABLE IEntrada ADD CdComunicador VARCHAR(30)
ALTER TABLE IEntrada ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE IEntrada ADD QtProduto NUMERIC(19,4)
ALTER TABLE IEntrada ADD VlUnitario NUMERIC(19,4)
ALTER TABLE IEntrada ADD PcIcms NUMERIC(19,4)
ALTER TABLE IEntrada ADD PcIpi NUMERIC(19,4)
ALTER TABLE IEntrada ADD VlCustoMedio NUMERIC(19,4)
ALTER TABLE IEntrada ADD CdDestino INTEGER
ALTER TABLE IEntrada ADD NrLoteSerie VARCHAR(25)
ALTER TABLE IEntrada ADD DtVencimento TIMESTAMP(3)
ALTER TABLE IEntrada ADD QtSaidas NUMERIC(19,4)
ALTER TABLE IEntrada ADD VlTaxaPreco NUMERIC(19,4)
ALTER TABLE IEntrada ADD InAtualizaPreco SMALLINT
ALTER TABLE IEntrada ADD CdPedido SMALLINT
ALTER TABLE IEntrada ALTER COLUMN CdPedido TYPE INTEGER USING CdPedido::INTEGER
ALTER TABLE IEntrada ADD CdItemPedido SMALLINT
ALTER TABLE IEntrada ALTER COLUMN CdItemPedido TYPE INTEGER USING CdItemPedido::INTEGER
ALTER TABLE IEntrada ADD CdAlmoxarifado INTEGER
ALTER TABLE IEntrada ADD CdObra INTEGER
ALTER TABLE IEntrada ADD CdEquipamento INTEGER
ALTER TABLE IEntrada ADD CdGrupoProduto INTEGER
ALTER TABLE IEntrada ADD CdSetor INTEGER
ALTER TABLE IEntrada ADD NrDocumento VARCHAR(15)
ALTER TABLE IEntrada ADD CdSaida INTEGER
ALTER TABLE IEntrada ADD CdItemSaida INTEGER
ALTER TABLE IEntrada ADD CdSituacaoTributaria VARCHAR(5)
ALTER TABLE IEntrada ADD CdSituacaoTributariaIpi VARCHAR(5)
ALTER TABLE IEntrada ADD CdNaturezaFiscal1 VARCHAR(15)
ALTER TABLE IEntrada ADD CdNaturezaFiscal2 VARCHAR(15)
ALTER TABLE IEntrada ADD DtInclusao TIMESTAMP(3)
ALTER TABLE IEntrada ADD DsUsuarioInclusao VARCHAR(50)
ALTER TABLE IEntrada ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE IEntrada ADD DsUsuarioAlteracao VARCHAR(50)
ALTER TABLE IEntrada ADD NrProdutoAnvisa VARCHAR(20)
ALTER TABLE IEntrada ADD DsObservacoes VARCHAR(4000)
UPDATE IEntrada SET CdAlmoxarifado = 1 WHERE CdAlmoxarifado IS NULL
UPDATE IEntrada SET NrProdutoFornecedor = P.NrProdutoFornecedor FROM Produtos P
        WHERE P.CdProduto = IEntrada.CdProduto AND IEntrada.NrProdutoFornecedor IS NULL
-- tique 124
CREATE TABLE Saidas (CdSaida INTEGER NOT NULL)
ALTER TABLE Saidas ADD CONSTRAINT PK_Saidas PRIMARY KEY (CdSaida)
ALTER TABLE Saidas ADD DtEmissao TIMESTAMP(3)
ALTER TABLE Saidas ADD DtSaida TIMESTAMP(3)
ALTER TABLE Saidas ADD NrDocumento VARCHAR(10)
ALTER TABLE Saidas ALTER COLUMN NrDocumento TYPE VARCHAR(15) USING NrDocumento::VARCHAR(15)
ALTER TABLE Saidas ADD NrNSU INTEGER
ALTER TABLE Saidas ADD CdCliente INTEGER
ALTER TABLE Saidas ADD CdFornecedor INTEGER
ALTER TABLE Saidas ADD VlTotalProdutos NUMERIC(19,4)
{requer Saidas.VlDocumento} UPDATE Saidas SET VlTotalProdutos = VlDocumento WHERE VlTotalProdutos IS NULL
ALTER TABLE Saidas ADD CdFilial VARCHAR(5)
ALTER TABLE Saidas ADD CdNaturezaFiscal VARCHAR(15)
ALTER TABLE Saidas ADD VlBaseIcms NUMERIC(19,4)
ALTER TABLE Saidas ADD VlIcms NUMERIC(19,4)
ALTER TABLE Saidas ADD VlBaseIcmsSt NUMERIC(19,4)
ALTER TABLE Saidas ADD VlIcmsSt NUMERIC(19,4)
ALTER TABLE Saidas ADD VlIpi NUMERIC(19,4)
ALTER TABLE Saidas ADD VlFrete NUMERIC(19,4)
ALTER TABLE Saidas ADD VlSeguro NUMERIC(19,4)
ALTER TABLE Saidas ADD VlOutrasDespesas NUMERIC(19,4)
ALTER TABLE Saidas ADD VlTotalNota NUMERIC(19,4)
ALTER TABLE Saidas ADD CdTransportadora INTEGER
ALTER TABLE Saidas ADD InFrete SMALLINT
ALTER TABLE Saidas ADD QtVolumes NUMERIC(19,4)
ALTER TABLE Saidas ADD DsEspecie VARCHAR(50)
ALTER TABLE Saidas ADD QtPesoBruto NUMERIC(19,4)
ALTER TABLE Saidas ADD QtPesoLiquido NUMERIC(19,4)
ALTER TABLE Saidas ADD InEmitida SMALLINT
ALTER TABLE Saidas ADD InCancelada SMALLINT
ALTER TABLE Saidas ADD DsObservacoes1 VARCHAR(100)
ALTER TABLE Saidas ADD DsObservacoes2 VARCHAR(100)
ALTER TABLE Saidas ADD DsObservacoes3 VARCHAR(100)
ALTER TABLE Saidas ADD DsObservacoes4 VARCHAR(100)
ALTER TABLE Saidas ADD DsObservacoes5 VARCHAR(100)
ALTER TABLE Saidas ADD DsObservacoes6 VARCHAR(100)
ALTER TABLE Saidas ADD DsObservacoes7 VARCHAR(100)
ALTER TABLE Saidas ADD InTipoSaida SMALLINT
ALTER TABLE Saidas ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Saidas ADD DtValidade TIMESTAMP(3)
ALTER TABLE Saidas ADD DsPessoaContato VARCHAR(10)
ALTER TABLE Saidas ALTER COLUMN DsPessoaContato TYPE VARCHAR(50) USING DsPessoaContato::VARCHAR(50)
ALTER TABLE Saidas ADD CdCondicao INTEGER
ALTER TABLE Saidas ADD DtEntradaCRE TIMESTAMP(3)
ALTER TABLE Saidas ADD VlEntrada NUMERIC(19,4)
ALTER TABLE Saidas ADD CdTransportadoraForn INTEGER
ALTER TABLE Saidas ADD InEstoque SMALLINT
ALTER TABLE Saidas ADD NrChaveNfe VARCHAR(50)
ALTER TABLE Saidas ADD CdPaciente VARCHAR(15)
ALTER TABLE Saidas ADD DsPaciente VARCHAR(50)
ALTER TABLE Saidas ADD NrMatricula VARCHAR(25)
ALTER TABLE Saidas ADD CdMedico INTEGER
ALTER TABLE Saidas ADD CdConvenio INTEGER
ALTER TABLE Saidas ADD DtCirurgia TIMESTAMP(3)
ALTER TABLE Saidas ADD DsSenha VARCHAR(50)
ALTER TABLE Saidas ADD InCompativel SMALLINT
ALTER TABLE Saidas ADD InEmailEnviado SMALLINT
ALTER TABLE Saidas ADD InEmailEnviado2 SMALLINT
ALTER TABLE Saidas ADD DsHipotese VARCHAR(4000)
ALTER TABLE Saidas ADD DsJustificativa VARCHAR(4000)
ALTER TABLE Saidas ADD DsQuadroClinico VARCHAR(4000)
ALTER TABLE Saidas ADD InDevolucao SMALLINT
ALTER TABLE Saidas ADD InConsignado SMALLINT
ALTER TABLE Saidas ADD CdProcedimento1 INTEGER
ALTER TABLE Saidas ADD CdProcedimento2 INTEGER
ALTER TABLE Saidas ADD CdProcedimento3 INTEGER
ALTER TABLE Saidas ADD CdProcedimento4 INTEGER
ALTER TABLE Saidas ADD CdProcedimento5 INTEGER
ALTER TABLE Saidas ADD CdProtocolo1Via INTEGER
ALTER TABLE Saidas ADD CdProtocolo2Via INTEGER
ALTER TABLE Saidas ADD CdProtocolo3Via INTEGER
ALTER TABLE Saidas ADD CdProtocolo4Via INTEGER
ALTER TABLE Saidas ADD CdProtocolo5Via INTEGER
ALTER TABLE Saidas ADD CdProtocoloCopia INTEGER
ALTER TABLE Saidas ADD InFaturamentoFornecedor SMALLINT
ALTER TABLE Saidas ADD InFaturamentoConvenio SMALLINT
ALTER TABLE Saidas ADD DtFinalizada TIMESTAMP(3)
ALTER TABLE Saidas ADD QtTentativasNfe INTEGER
ALTER TABLE Saidas ADD CdClienteEstoque INTEGER
ALTER TABLE Saidas ADD DtInclusao TIMESTAMP(3)
ALTER TABLE Saidas ADD DsUsuarioInclusao VARCHAR(50)
ALTER TABLE Saidas ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE Saidas ADD DsUsuarioAlteracao VARCHAR(50)
ALTER TABLE Saidas ADD CdProtocoloDevolucao INTEGER
ALTER TABLE Saidas ADD CdSetor INTEGER
UPDATE Saidas SET CdFilial = '1' WHERE CdFilial IS NULL
UPDATE Saidas SET DtCirurgia = DtSaida WHERE DtCirurgia IS NULL
UPDATE Saidas SET InDevolucao = 0 WHERE InDevolucao IS NULL
UPDATE Saidas SET InConsignado = 0 WHERE InConsignado IS NULL
UPDATE Saidas SET InTipoSaida = 0 WHERE InTipoSaida IS NULL
UPDATE Saidas SET VlTotalNota = VlTotalProdutos WHERE VlTotalNota IS NULL
{requer ISaida} DELETE FROM Saidas WHERE NOT EXISTS (SELECT 1 FROM ISaida I WHERE I.CdSaida = Saidas.CdSaida)
UPDATE Saidas SET InEstoque = N.InEstoque FROM NaturezasFiscais N
        WHERE lower(N.CdNaturezaFiscal) = lower(Saidas.CdNaturezaFiscal) AND Saidas.InEstoque IS NULL
-- tique 125
CREATE TABLE ISaida (CdSaida INTEGER NOT NULL, CdItemSaida INTEGER NOT NULL)
ALTER TABLE ISaida ADD CONSTRAINT PK_ISaida PRIMARY KEY (CdSaida, CdItemSaida)
ALTER TABLE ISaida ADD CdPedido INTEGER
ALTER TABLE ISaida ADD CdItem INTEGER
ALTER TABLE ISaida ADD CdEntrada INTEGER
ALTER TABLE ISaida ADD CdItemEntrada INTEGER
ALTER TABLE ISaida ADD CdProduto INTEGER
ALTER TABLE ISaida ADD CdInsumo INTEGER
ALTER TABLE ISaida ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE ISaida ADD CdComunicador VARCHAR(30)
ALTER TABLE ISaida ADD CdDestino INTEGER
ALTER TABLE ISaida ADD QtProduto NUMERIC(19,4)
ALTER TABLE ISaida ADD VlUnitarioLista NUMERIC(19,4)
ALTER TABLE ISaida ADD VlUnitario NUMERIC(19,4)
ALTER TABLE ISaida ADD NrLoteSerie VARCHAR(25)
ALTER TABLE ISaida ADD PcIcms NUMERIC(19,4)
ALTER TABLE ISaida ADD PcIpi NUMERIC(19,4)
ALTER TABLE ISaida ADD PcDesconto NUMERIC(19,4)
ALTER TABLE ISaida ADD InTipoPreco SMALLINT
ALTER TABLE ISaida ADD QtOrcamento NUMERIC(19,4)
ALTER TABLE ISaida ADD DsObservacoes VARCHAR(4000)
ALTER TABLE ISaida ADD NrOrdem INTEGER
ALTER TABLE ISaida ADD CdAlmoxarifado INTEGER
ALTER TABLE ISaida ADD CdObra INTEGER
ALTER TABLE ISaida ADD CdServico INTEGER
ALTER TABLE ISaida ADD CdEquipamento INTEGER
ALTER TABLE ISaida ADD CdGrupoProduto INTEGER
ALTER TABLE ISaida ADD CdSituacaoTributaria VARCHAR(5)
ALTER TABLE ISaida ADD CdSituacaoTributariaIpi VARCHAR(5)
ALTER TABLE ISaida ADD CdSituacaoTributariaPis VARCHAR(5)
ALTER TABLE ISaida ADD CdSituacaoTributariaCofins VARCHAR(5)
ALTER TABLE ISaida ADD CdNaturezaFiscal1 VARCHAR(15)
ALTER TABLE ISaida ADD CdNaturezaFiscal2 VARCHAR(15)
ALTER TABLE ISaida ADD InNovoEspecial SMALLINT
ALTER TABLE ISaida ADD InFaturar SMALLINT
ALTER TABLE ISaida ADD DtVencimento TIMESTAMP(3)
ALTER TABLE ISaida ADD QtRetornou NUMERIC(19,4)
ALTER TABLE ISaida ADD InFaturamento SMALLINT
ALTER TABLE ISaida ADD InCompativel SMALLINT
ALTER TABLE ISaida ADD QtCancelada NUMERIC(19,4)
ALTER TABLE ISaida ADD DtInclusao TIMESTAMP(3)
ALTER TABLE ISaida ADD DsUsuarioInclusao VARCHAR(50)
ALTER TABLE ISaida ADD DtAlteracao TIMESTAMP(3)
ALTER TABLE ISaida ADD DsUsuarioAlteracao VARCHAR(50)
UPDATE ISaida SET NrProdutoFornecedor = P.NrProdutoFornecedor FROM Produtos P
        WHERE P.CdProduto = ISaida.CdProduto AND ISaida.NrProdutoFornecedor IS NULL
UPDATE ISaida SET CdAlmoxarifado = 1 WHERE CdAlmoxarifado IS NULL
UPDATE ISaida SET InCompativel = 1 WHERE InCompativel IS NULL
-- tique 126
CREATE TABLE Parcpedi (CdPedido INTEGER NOT NULL, CdParcela INTEGER NOT NULL, CONSTRAINT PK_Parcpedi PRIMARY KEY (CdPedido, CdParcela))
ALTER TABLE Parcpedi ADD CdCliente INTEGER
ALTER TABLE Parcpedi ADD NrDocumento VARCHAR(10)
ALTER TABLE Parcpedi ADD DtEmissao TIMESTAMP(3)
ALTER TABLE Parcpedi ADD DtVencimento TIMESTAMP(3)
ALTER TABLE Parcpedi ADD VlParcela NUMERIC(19,4)
ALTER TABLE Parcpedi ADD VlParcelaPaga NUMERIC(19,4)
ALTER TABLE Parcpedi ADD VlComissao NUMERIC(19,4)
ALTER TABLE Parcpedi ADD VlComissaoPaga NUMERIC(19,4)
ALTER TABLE Parcpedi ADD VlComissao2 NUMERIC(19,4)
ALTER TABLE Parcpedi ADD VlComissao2Paga NUMERIC(19,4)
{requer PedidosComissoes.VlComissao PedidosComissoes.VlComissao2} UPDATE PedidosComissoes
        SET VlComissao2 = PedidosComissoes.VlComissao * P.PcComissao2 / 100
        FROM Pedidos P
        WHERE P.CdPedido = PedidosComissoes.CdPedido
          AND COALESCE(P.InComissao2, 0) = 0
          AND PedidosComissoes.VlComissao2 <> ROUND(PedidosComissoes.VlComissao * P.PcComissao2 / 100, 4)
{requer PedidosComissoes.VlPagamento PedidosComissoes.VlComissao2} UPDATE PedidosComissoes
        SET VlComissao2 = PedidosComissoes.VlPagamento * P.PcComissao2 / 100
        FROM Pedidos P, Parcpedi I
        WHERE P.CdPedido = PedidosComissoes.CdPedido
          AND I.CdPedido = PedidosComissoes.CdPedido
          AND I.CdParcela = PedidosComissoes.CdParcela
          AND P.InComissao2 = 1
          AND I.VlParcelaPaga <> 0
          AND PedidosComissoes.VlComissao2 <> ROUND(PedidosComissoes.VlPagamento * P.PcComissao2 / 100, 4)
UPDATE Parcpedi
        SET VlComissao = Parcpedi.VlParcela * P.PcComissao / 100
        FROM Pedidos P
        WHERE P.CdPedido = Parcpedi.CdPedido
          AND ABS(Parcpedi.VlComissao - Parcpedi.VlParcela * P.PcComissao / 100) > 0.01
UPDATE Parcpedi
        SET VlComissao2 = Parcpedi.VlComissao * P.PcComissao2 / 100
        FROM Pedidos P
        WHERE P.CdPedido = Parcpedi.CdPedido
          AND COALESCE(P.InComissao2, 0) = 0
          AND Parcpedi.VlComissao2 <> ROUND(Parcpedi.VlComissao * P.PcComissao2 / 100, 4)
UPDATE Parcpedi
        SET VlComissao2 = Parcpedi.VlParcela * P.PcComissao2 / 100
        FROM Pedidos P
        WHERE P.CdPedido = Parcpedi.CdPedido
          AND P.InComissao2 = 1
          AND Parcpedi.VlComissao2 <> ROUND(Parcpedi.VlParcela * P.PcComissao2 / 100, 4)
UPDATE Parcpedi
        SET VlComissao2Paga = Parcpedi.VlComissaoPaga * P.PcComissao2 / 100
        FROM Pedidos P
        WHERE P.CdPedido = Parcpedi.CdPedido
          AND COALESCE(P.InComissao2, 0) = 0
          AND Parcpedi.VlComissao2Paga <> ROUND(Parcpedi.VlComissaoPaga * P.PcComissao2 / 100, 4)
UPDATE Parcpedi
        SET VlComissao2Paga = Parcpedi.VlParcelaPaga * P.PcComissao2 / 100
        FROM Pedidos P
        WHERE P.CdPedido = Parcpedi.CdPedido
          AND P.InComissao2 = 1
          AND Parcpedi.VlComissao2Paga <> ROUND(Parcpedi.VlParcelaPaga * P.PcComissao2 / 100, 4)
-- tique 127
CREATE TABLE MetasHeader (CdMeta INTEGER NOT NULL, CONSTRAINT PK_MetasHeader PRIMARY KEY (CdMeta))
ALTER TABLE MetasHeader ADD DsMeta VARCHAR(50)
ALTER TABLE MetasHeader ADD DtInicio TIMESTAMP(3)
ALTER TABLE MetasHeader ADD DtFim TIMESTAMP(3)
-- tique 128
CREATE TABLE Metas (CdMeta INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_Metas PRIMARY KEY (CdMeta, CdItem))
ALTER TABLE Metas ADD QtProduto NUMERIC(19,4)
ALTER TABLE Metas ADD VlProduto NUMERIC(19,4)
ALTER TABLE Metas ADD CdFornecedor INTEGER
ALTER TABLE Metas ADD CdRepresentante INTEGER
ALTER TABLE Metas ADD CdGrupoProduto INTEGER
ALTER TABLE Metas ADD CdProduto INTEGER
ALTER TABLE Metas ADD CdCliente INTEGER
{requer MetasHeader.CdFornecedor Metas.CdFornecedor} UPDATE Metas SET CdFornecedor = h.CdFornecedor
        FROM MetasHeader h WHERE h.CdMeta = Metas.CdMeta AND Metas.CdFornecedor IS NULL AND h.CdFornecedor IS NOT NULL
{requer MetasHeader.CdRepresentante Metas.CdRepresentante} UPDATE Metas SET CdRepresentante = h.CdRepresentante
        FROM MetasHeader h WHERE h.CdMeta = Metas.CdMeta AND Metas.CdRepresentante IS NULL AND h.CdRepresentante IS NOT NULL
-- tique 129
CREATE TABLE Titulos (CdTitulo INTEGER NOT NULL, CONSTRAINT PK_Titulos PRIMARY KEY (CdTitulo))
ALTER TABLE Titulos ADD CdCliente INTEGER
ALTER TABLE Titulos ADD CdFornecedor INTEGER
ALTER TABLE Titulos ADD NrDocumento VARCHAR(20)
ALTER TABLE Titulos ALTER COLUMN NrDocumento TYPE VARCHAR(30) USING NrDocumento::VARCHAR(30)
ALTER TABLE Titulos ADD CdBanco VARCHAR(5)
ALTER TABLE Titulos ADD NrConta VARCHAR(10)
ALTER TABLE Titulos ADD DtEmissao TIMESTAMP(3)
ALTER TABLE Titulos ADD DtVencimento TIMESTAMP(3)
ALTER TABLE Titulos ADD DtProrrogacao TIMESTAMP(3)
ALTER TABLE Titulos ADD VlTitulo NUMERIC(19,4)
ALTER TABLE Titulos ADD VlSaldo NUMERIC(19,4)
ALTER TABLE Titulos ADD InPrevisao SMALLINT
ALTER TABLE Titulos ADD CdTipoCobranca INTEGER
ALTER TABLE Titulos ADD CdClasse VARCHAR(10)
ALTER TABLE Titulos ADD InStatus SMALLINT
ALTER TABLE Titulos ADD InNatureza VARCHAR(1)
ALTER TABLE Titulos ADD PcJurosMora NUMERIC(19,4)
ALTER TABLE Titulos ADD VlMoraDiaria NUMERIC(19,4)
ALTER TABLE Titulos ADD PcMulta NUMERIC(19,4)
ALTER TABLE Titulos ADD DtPagamentoApos TIMESTAMP(3)
ALTER TABLE Titulos ADD VlDesconto NUMERIC(19,4)
ALTER TABLE Titulos ADD DtPagamentoAte TIMESTAMP(3)
ALTER TABLE Titulos ADD CdComunicador VARCHAR(30)
ALTER TABLE Titulos ADD InFaturamento SMALLINT
ALTER TABLE Titulos ADD VlIcms NUMERIC(19,4)
ALTER TABLE Titulos ADD VlPis NUMERIC(19,4)
ALTER TABLE Titulos ADD VlCofins NUMERIC(19,4)
ALTER TABLE Titulos ADD VlIss NUMERIC(19,4)
ALTER TABLE Titulos ADD CdPedido INTEGER
ALTER TABLE Titulos ADD CdNotaFiscal INTEGER
ALTER TABLE Titulos ADD CdParcela INTEGER
ALTER TABLE Titulos ADD InImpresso SMALLINT
ALTER TABLE Titulos ADD InBoleto SMALLINT
ALTER TABLE Titulos ADD CdFaturamento INTEGER
ALTER TABLE Titulos ADD DsAgrupador VARCHAR(5)
ALTER TABLE Titulos ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Titulos ADD VlIpi NUMERIC(19,4)
ALTER TABLE Titulos ADD VlIr NUMERIC(19,4)
ALTER TABLE Titulos ADD NrNossoNumero VARCHAR(20)
ALTER TABLE Titulos ADD CdCartorio INTEGER
ALTER TABLE Titulos ADD DtEnvioCartorio TIMESTAMP(3)
ALTER TABLE Titulos ADD CdFilial VARCHAR(5)
ALTER TABLE Titulos ADD InFilial2 SMALLINT
ALTER TABLE Titulos ADD DsDeducoes VARCHAR(50)
ALTER TABLE Titulos ADD InDebitoConta SMALLINT
ALTER TABLE Titulos ADD CdTituloPai INTEGER
ALTER TABLE Titulos ADD DtFaturamento TIMESTAMP(3)
ALTER TABLE Titulos ADD NrNotaFiscal VARCHAR(50)
ALTER TABLE Titulos ADD CdRepresentante INTEGER
ALTER TABLE Titulos ADD DtBaixaComissao TIMESTAMP(3)
ALTER TABLE Titulos ADD NrDocumentoBaixaComissao VARCHAR(20)
ALTER TABLE Titulos ADD DsObservacoesBaixaComissao VARCHAR(4000)
ALTER TABLE Titulos ADD PcComissao NUMERIC(19,4)
ALTER TABLE Titulos ADD VlComissao NUMERIC(19,4)
ALTER TABLE Titulos ADD VlComissaoPaga NUMERIC(19,4)
ALTER TABLE Titulos ADD CdOrdemServico INTEGER
ALTER TABLE Titulos ADD InFormaPagamento SMALLINT
ALTER TABLE Titulos ADD DtSaida TIMESTAMP(3)
ALTER TABLE Titulos ADD DsDestino VARCHAR(50)
ALTER TABLE Titulos ADD InImprimirNota SMALLINT
ALTER TABLE Titulos ADD CdObra INTEGER
ALTER TABLE Titulos ADD DtAutorizacaoPagto TIMESTAMP(3)
ALTER TABLE Titulos ADD VlAutorizado NUMERIC(19,4)
ALTER TABLE Titulos ADD NrRemessa INTEGER
ALTER TABLE Titulos ADD DtRemessa TIMESTAMP(3)
ALTER TABLE Titulos ADD DsArquivoRemessa VARCHAR(50)
ALTER TABLE Titulos ADD CdBancoDeposito VARCHAR(5)
ALTER TABLE Titulos ADD NrAgenciaDeposito VARCHAR(10)
ALTER TABLE Titulos ADD NrContaDeposito VARCHAR(10)
ALTER TABLE Titulos ALTER COLUMN NrContaDeposito TYPE VARCHAR(15) USING NrContaDeposito::VARCHAR(15)
ALTER TABLE Titulos ADD CdPedidoCompra INTEGER
ALTER TABLE Titulos ADD CdEntrada INTEGER
ALTER TABLE Titulos ADD CdDespesa INTEGER
ALTER TABLE Titulos ADD CdRevenda INTEGER
ALTER TABLE Titulos ADD VlTotal NUMERIC(19,4)
ALTER TABLE Titulos ADD VlOutros NUMERIC(19,4)
ALTER TABLE Titulos ADD CdSaida INTEGER
UPDATE Titulos SET DsAgrupador = '1' WHERE DsAgrupador IS NULL
UPDATE Titulos SET InImprimirNota = 1 WHERE InImprimirNota IS NULL
{filial-padrao} UPDATE Titulos SET CdFilial = :FilialPadrao WHERE CdFilial IS NULL
UPDATE Titulos SET InFormaPagamento = 0 WHERE InFormaPagamento IS NULL
UPDATE Titulos SET InFormaPagamento = 0 WHERE InFormaPagamento = -1
UPDATE Titulos SET InNatureza = 'C' WHERE CdCliente IS NOT NULL
UPDATE Titulos SET InNatureza = 'D' WHERE CdFornecedor IS NOT NULL
UPDATE Titulos SET VlAutorizado = NULL WHERE VlSaldo > 0 AND VlAutorizado IS NOT NULL
ALTER TABLE Titulos ADD CdRepresentanteCliente INTEGER
ALTER TABLE Titulos ADD CdRepresentantePedido INTEGER
-- tique 130
CREATE TABLE Baixas (CdTitulo INTEGER NOT NULL, CdBaixa INTEGER NOT NULL, CONSTRAINT PK_Baixas PRIMARY KEY (CdTitulo, CdBaixa))
ALTER TABLE Baixas ADD DtBaixa TIMESTAMP(3)
ALTER TABLE Baixas ADD VlBaixado NUMERIC(19,4)
ALTER TABLE Baixas ADD VlAcrescimo NUMERIC(19,4)
ALTER TABLE Baixas ADD VlDesconto NUMERIC(19,4)
ALTER TABLE Baixas ADD VlBaixa NUMERIC(19,4)
ALTER TABLE Baixas ADD NrCheque VARCHAR(10)
ALTER TABLE Baixas ALTER COLUMN NrCheque TYPE VARCHAR(25) USING NrCheque::VARCHAR(25)
ALTER TABLE Baixas ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Baixas ADD CdMovtoFinanceiro INTEGER
ALTER TABLE Baixas ADD CdBanco VARCHAR(5)
ALTER TABLE Baixas ADD NrConta VARCHAR(10)
ALTER TABLE Baixas ADD DtAutorizacaoPagto TIMESTAMP(3)
-- tique 131
CREATE TABLE ConfigComissao (CdConfigComissao INTEGER NOT NULL, CONSTRAINT PK_ConfigComissao PRIMARY KEY (CdConfigComissao))
ALTER TABLE ConfigComissao ADD CdRepresentante INTEGER
ALTER TABLE ConfigComissao ADD CdFornecedor INTEGER
ALTER TABLE ConfigComissao ADD CdProduto INTEGER
ALTER TABLE ConfigComissao ADD CdCliente INTEGER
ALTER TABLE ConfigComissao ADD PcComissao NUMERIC(19,4)
ALTER TABLE ConfigComissao ADD PcComissaoFixo NUMERIC(19,4)
-- tique 132
CREATE TABLE GradeEntrada (CdEntrada INTEGER NOT NULL, CdItemEntrada INTEGER NOT NULL, DsCor VARCHAR(15) NOT NULL, CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL, CONSTRAINT PK_GradeEntrada PRIMARY KEY (CdEntrada, CdItemEntrada, DsCor, CdGrade, CdItemGrade))
ALTER TABLE GradeEntrada ADD QtProduto NUMERIC(19,4)
ALTER TABLE GradeEntrada ADD QtSaidas NUMERIC(19,4)
-- tique 133
CREATE TABLE GradeSaida (CdSaida INTEGER NOT NULL, CdItemSaida INTEGER NOT NULL, DsCor VARCHAR(15) NOT NULL, CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL, CONSTRAINT PK_GradeSaida PRIMARY KEY (CdSaida, CdItemSaida, DsCor, CdGrade, CdItemGrade))
ALTER TABLE GradeSaida ADD QtProduto NUMERIC(19,4)
-- tique 134
CREATE TABLE GradePedido (CdPedido INTEGER NOT NULL, CdItem INTEGER NOT NULL, DsCor VARCHAR(15) NOT NULL, CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL)
ALTER TABLE GradePedido ADD CONSTRAINT PK_GradePedido PRIMARY KEY (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade)
ALTER TABLE GradePedido ADD QtProduto NUMERIC(19,4)
ALTER TABLE GradePedido ADD QtFaturado NUMERIC(19,4)
ALTER TABLE GradePedido ADD QtConferida NUMERIC(19,4)
ALTER TABLE GradePedido ADD DtConferencia TIMESTAMP(3)
ALTER TABLE GradePedido ADD DsUsuarioConferencia VARCHAR(50)
ALTER TABLE GradePedido ADD QtCancelada NUMERIC(19,4)
-- tique 135
CREATE TABLE Grades (CdGrade INTEGER NOT NULL, CONSTRAINT PK_Grades PRIMARY KEY (CdGrade))
ALTER TABLE Grades ADD DsGrade VARCHAR(50)
-- tique 136
CREATE TABLE ItensGrade (CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL, CONSTRAINT PK_ItensGrade PRIMARY KEY (CdGrade, CdItemGrade))
ALTER TABLE ItensGrade ADD DsVariacao VARCHAR(5)
-- tique 137
CREATE TABLE GradeSaldo (CdProduto INTEGER NOT NULL, DsCor VARCHAR(15) NOT NULL, CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL, CONSTRAINT PK_GradeSaldo PRIMARY KEY (CdProduto, DsCor, CdGrade, CdItemGrade))
ALTER TABLE GradeSaldo ADD QtSaldo NUMERIC(19,4)
ALTER TABLE GradeSaldo ADD QtProducao NUMERIC(19,4)
ALTER TABLE GradeSaldo ADD QtVendas NUMERIC(19,4)
-- tique 138
CREATE TABLE Necessidades (CdNecessidade INTEGER NOT NULL, CONSTRAINT PK_Necessidades PRIMARY KEY (CdNecessidade))
ALTER TABLE Necessidades ADD DtNecessidade TIMESTAMP(3)
ALTER TABLE Necessidades ADD DsUsuario VARCHAR(50)
ALTER TABLE Necessidades ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Necessidades ADD CdObra INTEGER
ALTER TABLE Necessidades ADD DsTipo VARCHAR(5)
ALTER TABLE Necessidades ADD CdFilial VARCHAR(5)
ALTER TABLE Necessidades ADD InStatus SMALLINT
ALTER TABLE Necessidades ADD CdUsuarioSolicitante INTEGER
ALTER TABLE Necessidades ADD CdUsuarioComprador INTEGER
-- tique 139
CREATE TABLE INecessidades (CdNecessidade INTEGER NOT NULL, CdItemNecessidade INTEGER NOT NULL, CONSTRAINT PK_INecessidades PRIMARY KEY (CdNecessidade, CdItemNecessidade))
ALTER TABLE INecessidades ADD CdProduto INTEGER
ALTER TABLE INecessidades ADD CdInsumo INTEGER
ALTER TABLE INecessidades ADD QtProduto NUMERIC(19,4)
ALTER TABLE INecessidades ADD CdPedido INTEGER
ALTER TABLE INecessidades ADD CdItem INTEGER
ALTER TABLE INecessidades ADD InMarcado INTEGER
ALTER TABLE INecessidades ADD QtFechada NUMERIC(19,4)
ALTER TABLE INecessidades ADD QtComprada NUMERIC(19,4)
ALTER TABLE INecessidades ADD InStatus SMALLINT
ALTER TABLE INecessidades ADD CdUsuarioAutorizador1 INTEGER
ALTER TABLE INecessidades ADD DtAutorizacao1 TIMESTAMP(3)
ALTER TABLE INecessidades ADD CdUsuarioAutorizador2 INTEGER
ALTER TABLE INecessidades ADD DtAutorizacao2 TIMESTAMP(3)
ALTER TABLE INecessidades ADD InOmisso SMALLINT
-- tique 140
CREATE TABLE CotacoesCompra (CdCotacao INTEGER NOT NULL, CONSTRAINT PK_CotacoesCompra PRIMARY KEY (CdCotacao))
ALTER TABLE CotacoesCompra ADD DtCotacao TIMESTAMP(3)
ALTER TABLE CotacoesCompra ADD CdFornecedor INTEGER
ALTER TABLE CotacoesCompra ADD CdProduto INTEGER
ALTER TABLE CotacoesCompra ADD CdInsumo INTEGER
ALTER TABLE CotacoesCompra ADD VlUnitario1 NUMERIC(19,4)
ALTER TABLE CotacoesCompra ADD VlUnitario2 NUMERIC(19,4)
ALTER TABLE CotacoesCompra ADD VlUnitario3 NUMERIC(19,4)
ALTER TABLE CotacoesCompra ADD DsCondicao1 VARCHAR(100)
ALTER TABLE CotacoesCompra ADD DsCondicao2 VARCHAR(100)
ALTER TABLE CotacoesCompra ADD DsCondicao3 VARCHAR(100)
ALTER TABLE CotacoesCompra ADD QtDiasEntrega INTEGER
ALTER TABLE CotacoesCompra ADD DsObservacoes VARCHAR(4000)
ALTER TABLE CotacoesCompra ADD CdPedido INTEGER
ALTER TABLE CotacoesCompra ADD CdNecessidade INTEGER
ALTER TABLE CotacoesCompra ADD CdItemNecessidade INTEGER
ALTER TABLE CotacoesCompra ADD QtProduto NUMERIC(19,4)
ALTER TABLE CotacoesCompra ADD QtDiasValidade INTEGER
ALTER TABLE CotacoesCompra ADD InMarcado INTEGER
ALTER TABLE CotacoesCompra ADD CdObra INTEGER
UPDATE CotacoesCompra SET CdObra = P.CdObra FROM Pedidos P
        WHERE P.CdPedido = CotacoesCompra.CdPedido AND CotacoesCompra.CdObra IS NULL
        AND CotacoesCompra.CdPedido IS NOT NULL AND P.CdObra IS NOT NULL
UPDATE CotacoesCompra SET CdObra = N.CdObra FROM Necessidades N
        WHERE N.CdNecessidade = CotacoesCompra.CdNecessidade AND CotacoesCompra.CdObra IS NULL
        AND CotacoesCompra.CdNecessidade IS NOT NULL AND N.CdObra IS NOT NULL
-- tique 141
CREATE TABLE Saldos (CdSaldo INTEGER NOT NULL, CONSTRAINT PK_Saldos PRIMARY KEY (CdSaldo))
ALTER TABLE Saldos ADD CdFilial VARCHAR(5)
ALTER TABLE Saldos ADD CdProduto INTEGER
ALTER TABLE Saldos ADD CdInsumo INTEGER
ALTER TABLE Saldos ADD CdEquipamento INTEGER
ALTER TABLE Saldos ADD QtSaldo NUMERIC(19,4)
ALTER TABLE Saldos ADD QtProducao NUMERIC(19,4)
ALTER TABLE Saldos ADD QtVendas NUMERIC(19,4)
ALTER TABLE Saldos ADD QtCompras NUMERIC(19,4)
-- tique 142
-- tique 143
CREATE TABLE HistoricoClientes (CdCliente INTEGER NOT NULL, CdHistorico INTEGER NOT NULL, CONSTRAINT PK_HistoricoClientes PRIMARY KEY (CdCliente, CdHistorico))
ALTER TABLE HistoricoClientes ADD DtHistorico TIMESTAMP(3)
ALTER TABLE HistoricoClientes ADD DsHistorico VARCHAR(4000)
ALTER TABLE HistoricoClientes ADD DtRetorno TIMESTAMP(3)
ALTER TABLE HistoricoClientes ADD InTipo SMALLINT
ALTER TABLE HistoricoClientes ADD VlLimite NUMERIC(19,4)
UPDATE HistoricoClientes SET InTipo = 0 WHERE InTipo IS NULL
-- tique 144
CREATE TABLE PedidosComissoes (CdPedido INTEGER NOT NULL, CdItemComissao INTEGER NOT NULL, CONSTRAINT PK_PedidosComissoes PRIMARY KEY (CdPedido, CdItemComissao))
ALTER TABLE PedidosComissoes ADD CdParcela INTEGER
ALTER TABLE PedidosComissoes ADD NrRelatorio VARCHAR(15)
ALTER TABLE PedidosComissoes ADD DtRelatorio TIMESTAMP(3)
ALTER TABLE PedidosComissoes ADD NrDocumento VARCHAR(15)
ALTER TABLE PedidosComissoes ADD DtPagamento TIMESTAMP(3)
ALTER TABLE PedidosComissoes ADD VlPagamento NUMERIC(19,4)
ALTER TABLE PedidosComissoes ADD DtComissao TIMESTAMP(3)
ALTER TABLE PedidosComissoes ADD PcComissao NUMERIC(19,4)
ALTER TABLE PedidosComissoes ADD VlComissao NUMERIC(19,4)
ALTER TABLE PedidosComissoes ADD VlComissao2 NUMERIC(19,4)
UPDATE PedidosComissoes SET PcComissao = P.PcComissao
        FROM Pedidos P
        WHERE P.CdPedido = PedidosComissoes.CdPedido AND PedidosComissoes.PcComissao IS NULL
-- tique 145
CREATE TABLE ContaCorrenteFornecedores (CdContaCorrente INTEGER NOT NULL, CONSTRAINT PK_ContaCorrenteFornecedores PRIMARY KEY (CdContaCorrente))
ALTER TABLE ContaCorrenteFornecedores ADD CdFornecedor INTEGER
ALTER TABLE ContaCorrenteFornecedores ADD DtEmissao TIMESTAMP(3)
ALTER TABLE ContaCorrenteFornecedores ADD DtVencimento TIMESTAMP(3)
ALTER TABLE ContaCorrenteFornecedores ADD VlLancamento NUMERIC(19,4)
ALTER TABLE ContaCorrenteFornecedores ADD DsHistorico VARCHAR(50)
ALTER TABLE ContaCorrenteFornecedores ADD CdPedido INTEGER
ALTER TABLE ContaCorrenteFornecedores ADD CdParcela INTEGER
-- tique 146
CREATE TABLE ProdutosFornecedores (CdProduto INTEGER NOT NULL, CdFornecedor INTEGER NOT NULL, CONSTRAINT PK_ProdutosFornecedores PRIMARY KEY (CdProduto, CdFornecedor))
ALTER TABLE ProdutosFornecedores ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE ProdutosFornecedores ADD Item INTEGER
ALTER TABLE ProdutosFornecedores ADD DsProduto VARCHAR(200)
ALTER TABLE ProdutosFornecedores ADD DsDescricaoComplementar VARCHAR(4000)
ALTER TABLE ProdutosFornecedores ADD DtUltimaCompra TIMESTAMP(3)
ALTER TABLE ProdutosFornecedores ADD VlUltimaCompra NUMERIC(19,4)
ALTER TABLE ProdutosFornecedores ADD QtEmbalagem NUMERIC(19,4)
ALTER TABLE ProdutosFornecedores ADD DsTamanho VARCHAR(15)
ALTER TABLE ProdutosFornecedores ALTER COLUMN DsTamanho TYPE VARCHAR(20) USING DsTamanho::VARCHAR(20)
-- tique 147
CREATE TABLE OrdensProducao (CdOrdemProducao INTEGER NOT NULL, CONSTRAINT PK_OrdensProducao PRIMARY KEY (CdOrdemProducao))
ALTER TABLE OrdensProducao ADD DsOrdemProducao VARCHAR(50)
ALTER TABLE OrdensProducao ADD DtOrdemProducao TIMESTAMP(3)
ALTER TABLE OrdensProducao ADD DtPrazoEntrega TIMESTAMP(3)
ALTER TABLE OrdensProducao ADD InStatus SMALLINT
ALTER TABLE OrdensProducao ADD DsObservacoes VARCHAR(4000)
ALTER TABLE OrdensProducao ADD CdFornecedor INTEGER
-- tique 148
CREATE TABLE ProdutosOP (CdOrdemProducao INTEGER NOT NULL, CdProduto INTEGER NOT NULL, CONSTRAINT PK_ProdutosOP PRIMARY KEY (CdOrdemProducao, CdProduto))
ALTER TABLE ProdutosOP ADD QtProduzir NUMERIC(19,4)
ALTER TABLE ProdutosOP ADD QtProduzida NUMERIC(19,4)
ALTER TABLE ProdutosOP ADD QtCancelada NUMERIC(19,4)
ALTER TABLE ProdutosOP ADD InRiscado SMALLINT
ALTER TABLE ProdutosOP ADD DtRiscado TIMESTAMP(3)
-- tique 149
CREATE TABLE ProdutosOPGrade (CdOrdemProducao INTEGER NOT NULL, CdProduto INTEGER NOT NULL, CdGrade INTEGER NOT NULL, CdItemGrade INTEGER NOT NULL, CONSTRAINT PK_ProdutosOPGrade PRIMARY KEY (CdOrdemProducao, CdProduto, CdGrade, CdItemGrade))
ALTER TABLE ProdutosOPGrade ADD QtProduzir NUMERIC(19,4)
ALTER TABLE ProdutosOPGrade ADD QtProduzida NUMERIC(19,4)
ALTER TABLE ProdutosOPGrade ADD QtCancelada NUMERIC(19,4)
-- tique 150
CREATE TABLE ProdutosInsumosOP (CdOrdemProducao INTEGER NOT NULL, CdProduto INTEGER NOT NULL, CdInsumo INTEGER NOT NULL, CONSTRAINT PK_ProdutosInsumosOP PRIMARY KEY (CdOrdemProducao, CdProduto, CdInsumo))
ALTER TABLE ProdutosInsumosOP ADD DsProdutoInsumo VARCHAR(50)
ALTER TABLE ProdutosInsumosOP ADD DsObservacoes VARCHAR(50)
ALTER TABLE ProdutosInsumosOP ADD QtConsumo NUMERIC(19,4)
ALTER TABLE ProdutosInsumosOP ADD VlCusto NUMERIC(19,4)
ALTER TABLE ProdutosInsumosOP ADD CdUnidadeMedida INTEGER
ALTER TABLE ProdutosInsumosOP ADD NrOrdem INTEGER
-- tique 151
CREATE TABLE FaturasPedido (CdPedido INTEGER NOT NULL, NrNotaFiscal VARCHAR(50) NOT NULL, CONSTRAINT PK_FaturasPedido PRIMARY KEY (CdPedido, NrNotaFiscal))
ALTER TABLE FaturasPedido ADD CdNaturezaFiscal VARCHAR(15)
ALTER TABLE FaturasPedido ADD DtFaturamento TIMESTAMP(3)
ALTER TABLE FaturasPedido ADD QtFaturado NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlFaturado NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlNotaFiscal NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD PcFaturamento NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD PcIcms NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD PcDesconto NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD QtCaixas INTEGER
ALTER TABLE FaturasPedido ADD VlAbatimento NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD QtPesoBruto NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD QtPesoLiquido NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD DsObservacoes1 VARCHAR(100)
ALTER TABLE FaturasPedido ADD DsObservacoes2 VARCHAR(100)
ALTER TABLE FaturasPedido ADD DsObservacoes3 VARCHAR(100)
ALTER TABLE FaturasPedido ADD DsObservacoes4 VARCHAR(100)
ALTER TABLE FaturasPedido ADD DsObservacoes5 VARCHAR(100)
ALTER TABLE FaturasPedido ADD DsObservacoes6 VARCHAR(100)
ALTER TABLE FaturasPedido ADD DsObservacoes7 VARCHAR(100)
ALTER TABLE FaturasPedido ADD QtNotas INTEGER
ALTER TABLE FaturasPedido ADD VlFrete NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD NrNSU INTEGER
ALTER TABLE FaturasPedido ADD DtSaida TIMESTAMP(3)
ALTER TABLE FaturasPedido ADD DsEspecie VARCHAR(15)
ALTER TABLE FaturasPedido ADD VlCotacao NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD DsMoeda VARCHAR(50)
ALTER TABLE FaturasPedido ADD VlDescontos NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD InStatusNfe VARCHAR(5)
ALTER TABLE FaturasPedido ADD VlBaseIcms NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlIcms NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlIpi NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlBaseIcmsST NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlIcmsST NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD VlIcmsFinal NUMERIC(19,4)
ALTER TABLE FaturasPedido ADD NrChaveNfe VARCHAR(50)
UPDATE FaturasPedido SET VlNotaFiscal = VlFaturado WHERE VlNotaFiscal IS NULL
UPDATE FaturasPedido SET QtNotas = 1 WHERE QtNotas IS NULL
UPDATE FaturasPedido SET DtSaida = DtFaturamento WHERE DtSaida IS NULL
UPDATE FaturasPedido SET DsEspecie = 'CAIXA(S)' WHERE DsEspecie IS NULL
-- tique 152
CREATE TABLE ApoProdutosOP (CdApontamento INTEGER NOT NULL, CONSTRAINT PK_ApoProdutosOP PRIMARY KEY (CdApontamento))
ALTER TABLE ApoProdutosOP ADD DtApontamento TIMESTAMP(3)
ALTER TABLE ApoProdutosOP ADD CdOrdemProducao INTEGER
ALTER TABLE ApoProdutosOP ADD CdProduto INTEGER
ALTER TABLE ApoProdutosOP ADD QtProduzida NUMERIC(19,4)
ALTER TABLE ApoProdutosOP ADD QtCancelada NUMERIC(19,4)
ALTER TABLE ApoProdutosOP ADD NrLote VARCHAR(15)
ALTER TABLE ApoProdutosOP ALTER COLUMN NrLote TYPE VARCHAR(50) USING NrLote::VARCHAR(50)
-- tique 153
CREATE TABLE ApoProdutosOPGrade (CdApontamento INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_ApoProdutosOPGrade PRIMARY KEY (CdApontamento, CdItem))
ALTER TABLE ApoProdutosOPGrade ADD CdOrdemProducao INTEGER
ALTER TABLE ApoProdutosOPGrade ADD CdProduto INTEGER
ALTER TABLE ApoProdutosOPGrade ADD CdGrade INTEGER
ALTER TABLE ApoProdutosOPGrade ADD CdItemGrade INTEGER
ALTER TABLE ApoProdutosOPGrade ADD QtProduzida NUMERIC(19,4)
ALTER TABLE ApoProdutosOPGrade ADD QtCancelada NUMERIC(19,4)
-- tique 154
CREATE TABLE ItensFaturasPedido (CdPedido INTEGER NOT NULL, CdItem INTEGER NOT NULL, CdCliente INTEGER NOT NULL, CONSTRAINT PK_ItensFaturasPedido PRIMARY KEY (CdPedido, CdItem, CdCliente))
ALTER TABLE ItensFaturasPedido ADD QtProduto NUMERIC(19,4)
-- tique 155
-- tique 156
CREATE TABLE LogAuditoria (CdAuditoria INTEGER NOT NULL, CONSTRAINT PK_LogAuditoria PRIMARY KEY (CdAuditoria))
ALTER TABLE LogAuditoria ADD DtAuditoria TIMESTAMP(3)
ALTER TABLE LogAuditoria ADD DsTabela VARCHAR(50)
ALTER TABLE LogAuditoria ADD DsChave VARCHAR(50)
ALTER TABLE LogAuditoria ADD DsUsuario VARCHAR(50)
ALTER TABLE LogAuditoria ADD InOperacao VARCHAR(5)
ALTER TABLE LogAuditoria ADD DsAuditoria VARCHAR(4000)
-- tique 157
CREATE TABLE GruposPedido (CdPedido INTEGER NOT NULL, CdGrupo INTEGER NOT NULL, CONSTRAINT PK_GruposPedido PRIMARY KEY (CdPedido, CdGrupo))
ALTER TABLE GruposPedido ADD DsGrupo VARCHAR(50)
ALTER TABLE GruposPedido ADD QtGrupo NUMERIC(19,4)
ALTER TABLE GruposPedido ADD VlUnitario NUMERIC(19,4)
ALTER TABLE GruposPedido ADD PcDesconto NUMERIC(19,4)
ALTER TABLE GruposPedido ADD VlTotal NUMERIC(19,4)
ALTER TABLE GruposPedido ADD NrAndar SMALLINT
ALTER TABLE GruposPedido ADD VlLargura NUMERIC(19,4)
ALTER TABLE GruposPedido ADD QtLargura NUMERIC(19,4)
ALTER TABLE GruposPedido ADD QtEspacamentos INTEGER
ALTER TABLE GruposPedido ADD VlComprimento NUMERIC(19,4)
ALTER TABLE GruposPedido ADD QtComprimento NUMERIC(19,4)
ALTER TABLE GruposPedido ADD QtTrechos INTEGER
ALTER TABLE GruposPedido ADD VlAltura NUMERIC(19,4)
ALTER TABLE GruposPedido ADD InVigaTesoura SMALLINT
ALTER TABLE GruposPedido ADD InVigaOitao SMALLINT
ALTER TABLE GruposPedido ADD InVigaLateral SMALLINT
ALTER TABLE GruposPedido ADD InVigaBaldrameEsqDir SMALLINT
ALTER TABLE GruposPedido ADD InVigaBaldrameFreFun SMALLINT
ALTER TABLE GruposPedido ADD InPilarSimples SMALLINT
ALTER TABLE GruposPedido ADD InPilarDuplo SMALLINT
ALTER TABLE GruposPedido ADD InPilarPlatibanda SMALLINT
ALTER TABLE GruposPedido ADD InPilarOitao SMALLINT
ALTER TABLE GruposPedido ADD InTercaBeiral SMALLINT
ALTER TABLE GruposPedido ADD InTercaIntermediaria SMALLINT
ALTER TABLE GruposPedido ADD InSapata SMALLINT
ALTER TABLE GruposPedido ADD InMastique SMALLINT
ALTER TABLE GruposPedido ADD InConsole SMALLINT
ALTER TABLE GruposPedido ADD InLaje SMALLINT
ALTER TABLE GruposPedido ADD InBeiral SMALLINT
ALTER TABLE GruposPedido ADD InCobertura SMALLINT
ALTER TABLE GruposPedido ADD InBeiralEsquerdo SMALLINT
ALTER TABLE GruposPedido ADD InBeiralDireito SMALLINT
ALTER TABLE GruposPedido ADD InConsoleEsquerdo SMALLINT
ALTER TABLE GruposPedido ADD InConsoleDireito SMALLINT
ALTER TABLE GruposPedido ADD InVigaBaldrameFun SMALLINT
ALTER TABLE GruposPedido ADD InPilarIntermediario SMALLINT
ALTER TABLE GruposPedido ADD InVigaApoioLaje SMALLINT
ALTER TABLE GruposPedido ADD InVigaTravamento SMALLINT
ALTER TABLE GruposPedido ADD QtPilarSimplesEsq INTEGER
ALTER TABLE GruposPedido ADD QtPilarSimplesDir INTEGER
ALTER TABLE GruposPedido ADD QtPilarDuploEsq INTEGER
ALTER TABLE GruposPedido ADD QtPilarDuploDir INTEGER
ALTER TABLE GruposPedido ADD QtPilarPlatibandaEsq INTEGER
ALTER TABLE GruposPedido ADD QtPilarPlatibandaDir INTEGER
ALTER TABLE GruposPedido ADD QtVigaTesoura INTEGER
ALTER TABLE GruposPedido ADD QtTercaBeiralFre INTEGER
ALTER TABLE GruposPedido ADD QtTercaBeiralFun INTEGER
ALTER TABLE GruposPedido ADD QtTercaIntermediaria INTEGER
ALTER TABLE GruposPedido ADD QtPilarOitaoFre INTEGER
ALTER TABLE GruposPedido ADD QtPilarOitaoFun INTEGER
ALTER TABLE GruposPedido ADD QtVigaOitaoFre INTEGER
ALTER TABLE GruposPedido ADD QtVigaOitaoFun INTEGER
ALTER TABLE GruposPedido ADD QtVigaLateralEsq INTEGER
ALTER TABLE GruposPedido ADD QtVigaLateralDir INTEGER
ALTER TABLE GruposPedido ADD QtVigaBaldrameEsq INTEGER
ALTER TABLE GruposPedido ADD QtVigaBaldrameDir INTEGER
ALTER TABLE GruposPedido ADD QtVigaBaldrameFre INTEGER
ALTER TABLE GruposPedido ADD QtVigaBaldrameFun INTEGER
ALTER TABLE GruposPedido ADD QtPilarIntermediario INTEGER
ALTER TABLE GruposPedido ADD QtVigaApoioLaje INTEGER
ALTER TABLE GruposPedido ADD QtVigaTravamento INTEGER
ALTER TABLE GruposPedido ADD QtSapata INTEGER
ALTER TABLE GruposPedido ADD QtConsole INTEGER
ALTER TABLE GruposPedido ADD QtLaje INTEGER
ALTER TABLE GruposPedido ADD QtBeiral INTEGER
ALTER TABLE GruposPedido ADD QtCobertura INTEGER
-- tique 158
CREATE TABLE RecursosAlocados (CdProjeto INTEGER NOT NULL, CdTarefa INTEGER NOT NULL, CdRecurso INTEGER NOT NULL, CONSTRAINT PK_RecursosAlocados PRIMARY KEY (CdProjeto, CdTarefa, CdRecurso))
ALTER TABLE RecursosAlocados ADD DtInicio TIMESTAMP(3)
ALTER TABLE RecursosAlocados ADD DtTermino TIMESTAMP(3)
-- tique 159
CREATE TABLE HistoricoTarefas (CdHistorico INTEGER NOT NULL, CONSTRAINT PK_HistoricoTarefas PRIMARY KEY (CdHistorico))
ALTER TABLE HistoricoTarefas ADD CdProjeto INTEGER
ALTER TABLE HistoricoTarefas ADD CdTarefa INTEGER
ALTER TABLE HistoricoTarefas ADD CdRecurso INTEGER
ALTER TABLE HistoricoTarefas ADD DsHistorico VARCHAR(4000)
ALTER TABLE HistoricoTarefas ADD DtInicio TIMESTAMP(3)
ALTER TABLE HistoricoTarefas ADD DtTermino TIMESTAMP(3)
ALTER TABLE HistoricoTarefas ADD QtTempoMinutos INTEGER
-- tique 160
CREATE TABLE Orcamentos (CdOrcamento INTEGER NOT NULL, CONSTRAINT PK_Orcamentos PRIMARY KEY (CdOrcamento))
ALTER TABLE Orcamentos ADD CdCliente INTEGER
ALTER TABLE Orcamentos ADD DtOrcamento TIMESTAMP(3)
ALTER TABLE Orcamentos ADD InStatus SMALLINT
ALTER TABLE Orcamentos ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Orcamentos ADD CdVeiculo INTEGER
ALTER TABLE Orcamentos ADD VlOrcamento NUMERIC(19,4)
ALTER TABLE Orcamentos ADD VlMaoObra NUMERIC(19,4)
ALTER TABLE Orcamentos ADD VlDesconto NUMERIC(19,4)
ALTER TABLE Orcamentos ADD VlTotal NUMERIC(19,4)
ALTER TABLE Orcamentos ADD NrKM NUMERIC(19,4)
ALTER TABLE Orcamentos ADD DsProjeto VARCHAR(50)
ALTER TABLE Orcamentos ADD CdIndicacao INTEGER
ALTER TABLE Orcamentos ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE Orcamentos ADD CdCondicao INTEGER
ALTER TABLE Orcamentos ADD DsPessoaContato VARCHAR(50)
ALTER TABLE Orcamentos ADD VlComissao2 NUMERIC(19,4)
ALTER TABLE Orcamentos ADD CdIndicacao2 INTEGER
ALTER TABLE Orcamentos ADD CdSaida INTEGER
-- tique 161
CREATE TABLE IOrcamento (CdOrcamento INTEGER NOT NULL, CdItemOrcamento INTEGER NOT NULL, CONSTRAINT PK_IOrcamento PRIMARY KEY (CdOrcamento, CdItemOrcamento))
ALTER TABLE IOrcamento ADD DsItem VARCHAR(100)
ALTER TABLE IOrcamento ADD QtItem NUMERIC(19,4)
ALTER TABLE IOrcamento ADD VlUnitario NUMERIC(19,4)
ALTER TABLE IOrcamento ADD VlTotal NUMERIC(19,4)
ALTER TABLE IOrcamento ADD DsObservacoes VARCHAR(4000)
ALTER TABLE IOrcamento ADD CdProduto INTEGER
ALTER TABLE IOrcamento ADD CdServico INTEGER
ALTER TABLE IOrcamento ADD NrProdutoFornecedor VARCHAR(20)
-- tique 162
CREATE TABLE OrdensServico (CdOrdemServico INTEGER NOT NULL, CONSTRAINT PK_OrdensServico PRIMARY KEY (CdOrdemServico))
ALTER TABLE OrdensServico ADD CdCliente INTEGER
ALTER TABLE OrdensServico ADD DtOrdemServico TIMESTAMP(3)
ALTER TABLE OrdensServico ADD InStatus SMALLINT
ALTER TABLE OrdensServico ADD DsObservacoes VARCHAR(4000)
ALTER TABLE OrdensServico ADD CdVeiculo INTEGER
ALTER TABLE OrdensServico ADD VlOrdemServico NUMERIC(19,4)
ALTER TABLE OrdensServico ADD VlMaoObra NUMERIC(19,4)
ALTER TABLE OrdensServico ADD VlDesconto NUMERIC(19,4)
ALTER TABLE OrdensServico ADD VlTotal NUMERIC(19,4)
ALTER TABLE OrdensServico ADD CdProfissional INTEGER
ALTER TABLE OrdensServico ADD CdRecurso INTEGER
ALTER TABLE OrdensServico ADD CdOrcamento INTEGER
ALTER TABLE OrdensServico ADD PcComissao NUMERIC(19,4)
ALTER TABLE OrdensServico ADD NrKM NUMERIC(19,4)
ALTER TABLE OrdensServico ADD NrNotaFiscal VARCHAR(10)
ALTER TABLE OrdensServico ADD DtFechamento TIMESTAMP(3)
ALTER TABLE OrdensServico ADD DsProjeto VARCHAR(50)
ALTER TABLE OrdensServico ADD CdIndicacao INTEGER
ALTER TABLE OrdensServico ADD PcComissao2 NUMERIC(19,4)
ALTER TABLE OrdensServico ADD CdCondicao INTEGER
ALTER TABLE OrdensServico ADD DsPessoaContato VARCHAR(50)
ALTER TABLE OrdensServico ADD VlComissao2 NUMERIC(19,4)
ALTER TABLE OrdensServico ADD CdIndicacao2 INTEGER
UPDATE OrdensServico SET DtFechamento = DtOrdemServico WHERE DtFechamento IS NULL AND InStatus = 1
UPDATE OrdensServico SET CdRecurso = CdProfissional WHERE CdRecurso IS NULL
UPDATE OrdensServico SET PcComissao = R.PcComissao FROM Recursos R
        WHERE R.CdRecurso = OrdensServico.CdRecurso
        AND (OrdensServico.PcComissao IS NULL OR OrdensServico.PcComissao <= 0.01)
-- tique 163
CREATE TABLE IOrdensServico (CdOrdemServico INTEGER NOT NULL, CdItemOrdemServico INTEGER NOT NULL, CONSTRAINT PK_IOrdensServico PRIMARY KEY (CdOrdemServico, CdItemOrdemServico))
ALTER TABLE IOrdensServico ADD DsItem VARCHAR(100)
ALTER TABLE IOrdensServico ADD QtItem NUMERIC(19,4)
ALTER TABLE IOrdensServico ADD VlUnitario NUMERIC(19,4)
ALTER TABLE IOrdensServico ADD VlTotal NUMERIC(19,4)
ALTER TABLE IOrdensServico ADD DsObservacoes VARCHAR(4000)
ALTER TABLE IOrdensServico ADD CdProduto INTEGER
ALTER TABLE IOrdensServico ADD CdServico INTEGER
ALTER TABLE IOrdensServico ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE IOrdensServico ADD DsLocalCompra VARCHAR(50)
-- tique 164
CREATE TABLE PedidosCompra (CdPedido INTEGER NOT NULL, CONSTRAINT PK_PedidosCompra PRIMARY KEY (CdPedido))
ALTER TABLE PedidosCompra ADD DtEmissao TIMESTAMP(3)
ALTER TABLE PedidosCompra ADD NrDocumento VARCHAR(10)
ALTER TABLE PedidosCompra ALTER COLUMN NrDocumento TYPE VARCHAR(15) USING NrDocumento::VARCHAR(15)
ALTER TABLE PedidosCompra ADD CdFornecedor INTEGER
ALTER TABLE PedidosCompra ADD VlDocumento NUMERIC(19,4)
ALTER TABLE PedidosCompra ADD CdFilial VARCHAR(5)
ALTER TABLE PedidosCompra ADD CdCondicao INTEGER
ALTER TABLE PedidosCompra ADD DtEntrada TIMESTAMP(3)
ALTER TABLE PedidosCompra ADD VlEntrada NUMERIC(19,4)
ALTER TABLE PedidosCompra ADD DsTipo VARCHAR(5)
ALTER TABLE PedidosCompra ADD CdModelo INTEGER
ALTER TABLE PedidosCompra ADD InMedicoes SMALLINT
ALTER TABLE PedidosCompra ADD PcRetencoes NUMERIC(19,4)
ALTER TABLE PedidosCompra ADD CdObra INTEGER
ALTER TABLE PedidosCompra ADD DtPrazoEntrega TIMESTAMP(3)
ALTER TABLE PedidosCompra ADD InLocalEntrega SMALLINT
ALTER TABLE PedidosCompra ADD CdCidadeEntrega INTEGER
ALTER TABLE PedidosCompra ADD DsEnderecoEntrega VARCHAR(50)
ALTER TABLE PedidosCompra ALTER COLUMN DsEnderecoEntrega TYPE VARCHAR(100) USING DsEnderecoEntrega::VARCHAR(100)
ALTER TABLE PedidosCompra ADD DsComplementoEntrega VARCHAR(50)
ALTER TABLE PedidosCompra ADD CdCepEntrega VARCHAR(50)
ALTER TABLE PedidosCompra ADD DsTelefoneEntrega VARCHAR(15)
ALTER TABLE PedidosCompra ADD DsPessoaEntrega VARCHAR(50)
ALTER TABLE PedidosCompra ADD InFaturamento SMALLINT
ALTER TABLE PedidosCompra ADD CdFornecedor2 INTEGER
-- tique 165
CREATE TABLE IPedidosCompra (CdPedido INTEGER NOT NULL, CdItemPedido INTEGER NOT NULL, CONSTRAINT PK_IPedidosCompra PRIMARY KEY (CdPedido, CdItemPedido))
ALTER TABLE IPedidosCompra ADD CdProduto INTEGER
ALTER TABLE IPedidosCompra ADD CdInsumo INTEGER
ALTER TABLE IPedidosCompra ADD CdComunicador VARCHAR(30)
ALTER TABLE IPedidosCompra ADD QtProduto NUMERIC(19,4)
ALTER TABLE IPedidosCompra ADD VlUnitario NUMERIC(19,4)
ALTER TABLE IPedidosCompra ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE IPedidosCompra ADD QtEntrada NUMERIC(19,4)
ALTER TABLE IPedidosCompra ADD QtCancelada NUMERIC(19,4)
ALTER TABLE IPedidosCompra ADD CdCotacao INTEGER
ALTER TABLE IPedidosCompra ADD CdEquipamento INTEGER
-- tique 166
CREATE TABLE BatidasPonto (CdBatida INTEGER NOT NULL, CONSTRAINT PK_BatidasPonto PRIMARY KEY (CdBatida))
ALTER TABLE BatidasPonto ADD CdFuncionario INTEGER
ALTER TABLE BatidasPonto ADD CdFornecedor INTEGER
ALTER TABLE BatidasPonto ADD DtBatida TIMESTAMP(3)
ALTER TABLE BatidasPonto ADD CdJornada INTEGER
-- tique 167
CREATE TABLE SaldosAlmoxarifado (CdSaldo INTEGER NOT NULL, CdAlmoxarifado INTEGER NOT NULL, CONSTRAINT PK_SaldosAlmoxarifado PRIMARY KEY (CdSaldo, CdAlmoxarifado))
ALTER TABLE SaldosAlmoxarifado ADD QtSaldo NUMERIC(19,4)
ALTER TABLE SaldosAlmoxarifado ADD QtProducao NUMERIC(19,4)
ALTER TABLE SaldosAlmoxarifado ADD QtVendas NUMERIC(19,4)
ALTER TABLE SaldosAlmoxarifado ADD QtCompras NUMERIC(19,4)
-- tique 168
CREATE TABLE Romaneios (CdRomaneio INTEGER NOT NULL, CONSTRAINT PK_Romaneios PRIMARY KEY (CdRomaneio))
ALTER TABLE Romaneios ADD CdOrdemProducao INTEGER
ALTER TABLE Romaneios ADD CdProduto INTEGER
ALTER TABLE Romaneios ADD CdFornecedor INTEGER
ALTER TABLE Romaneios ADD QtProducao NUMERIC(19,4)
ALTER TABLE Romaneios ADD QtRetorno NUMERIC(19,4)
ALTER TABLE Romaneios ADD DtSaida TIMESTAMP(3)
ALTER TABLE Romaneios ADD DtPrimeiroRetorno TIMESTAMP(3)
ALTER TABLE Romaneios ADD DtUltimoRetorno TIMESTAMP(3)
ALTER TABLE Romaneios ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Romaneios ADD CdMaoDeObra INTEGER
ALTER TABLE Romaneios ADD CdTipoPeca INTEGER
ALTER TABLE Romaneios ADD VlCusto NUMERIC(19,4)
ALTER TABLE Romaneios ADD QtCancelada NUMERIC(19,4)
-- tique 169
-- tique 170
CREATE TABLE RetornoRomaneios (CdRetorno INTEGER NOT NULL, CONSTRAINT PK_RetornoRomaneios PRIMARY KEY (CdRetorno))
ALTER TABLE RetornoRomaneios ADD CdRomaneio INTEGER
ALTER TABLE RetornoRomaneios ADD CdGrade INTEGER
ALTER TABLE RetornoRomaneios ADD CdItemGrade INTEGER
ALTER TABLE RetornoRomaneios ADD DtRetorno TIMESTAMP(3)
ALTER TABLE RetornoRomaneios ADD QtRetorno NUMERIC(19,4)
ALTER TABLE RetornoRomaneios ADD QtCancelada NUMERIC(19,4)
-- tique 171
CREATE TABLE TitulosObras (CdTitulo INTEGER NOT NULL, CdObra INTEGER NOT NULL, CONSTRAINT PK_TitulosObras PRIMARY KEY (CdTitulo, CdObra))
ALTER TABLE TitulosObras ADD PcRateio NUMERIC(19,4)
ALTER TABLE TitulosObras ADD VlRateio NUMERIC(19,4)
-- tique 172
CREATE TABLE TransferenciasEstoque (CdTransferencia INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_TransferenciasEstoque PRIMARY KEY (CdTransferencia, CdItem))
{falta TransferenciasEstoque.CdItem} DO $$
        BEGIN
          ALTER TABLE TransferenciasEstoque DROP CONSTRAINT IF EXISTS PK_TransferenciasEstoque;
          ALTER TABLE TransferenciasEstoque ADD CdItem INTEGER;
          UPDATE TransferenciasEstoque SET CdItem = 1 WHERE CdItem IS NULL;
          ALTER TABLE TransferenciasEstoque ALTER COLUMN CdItem SET NOT NULL;
          ALTER TABLE TransferenciasEstoque ADD CONSTRAINT PK_TransferenciasEstoque PRIMARY KEY (CdTransferencia, CdItem);
        END $$
ALTER TABLE TransferenciasEstoque ADD CdProduto INTEGER
ALTER TABLE TransferenciasEstoque ADD CdInsumo INTEGER
ALTER TABLE TransferenciasEstoque ADD NrProdutoFornecedor VARCHAR(20)
ALTER TABLE TransferenciasEstoque ADD CdFilial1 VARCHAR(5)
ALTER TABLE TransferenciasEstoque ADD CdFilial2 VARCHAR(5)
ALTER TABLE TransferenciasEstoque ADD CdAlmoxarifado1 INTEGER
ALTER TABLE TransferenciasEstoque ADD CdAlmoxarifado2 INTEGER
ALTER TABLE TransferenciasEstoque ADD QtTransferencia NUMERIC(19,4)
ALTER TABLE TransferenciasEstoque ADD DtTransferencia TIMESTAMP(3)
ALTER TABLE TransferenciasEstoque ADD DsUsuario VARCHAR(50)
ALTER TABLE TransferenciasEstoque ADD DsObservacoes VARCHAR(4000)
ALTER TABLE TransferenciasEstoque ADD CdGrade INTEGER
ALTER TABLE TransferenciasEstoque ADD CdItemGrade INTEGER
ALTER TABLE TransferenciasEstoque ADD DsVariacao VARCHAR(5)
ALTER TABLE TransferenciasEstoque ADD DtBaixa TIMESTAMP(3)
ALTER TABLE TransferenciasEstoque ADD DsUsuarioBaixa VARCHAR(50)
ALTER TABLE TransferenciasEstoque ADD CdEquipamento INTEGER
ALTER TABLE TransferenciasEstoque ADD CdFuncionario INTEGER
ALTER TABLE TransferenciasEstoque ADD CdObra1 INTEGER
ALTER TABLE TransferenciasEstoque ADD CdObra2 INTEGER
-- tique 173
-- passo Passo1Complementos
CREATE TABLE Turnos (CdTurno INTEGER NOT NULL, CONSTRAINT PK_Turnos PRIMARY KEY (CdTurno))
ALTER TABLE Turnos ADD DsTurno VARCHAR(50)
ALTER TABLE Turnos ADD DtHorarioInicial TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervalo TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervalo TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinal TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicial3 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervalo3 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervalo3 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinal3 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicial4 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervalo4 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervalo4 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinal4 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicial5 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervalo5 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervalo5 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinal5 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicial6 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervalo6 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervalo6 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinal6 TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialSab TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervaloSab TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervaloSab TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalSab TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialDom TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioInicialIntervaloDom TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalIntervaloDom TIMESTAMP(3)
ALTER TABLE Turnos ADD DtHorarioFinalDom TIMESTAMP(3)
-- tique 174
CREATE TABLE EstadoAliquota (CdEstadoOrigem VARCHAR(5) NOT NULL, CdEstadoDestino VARCHAR(5) NOT NULL, CONSTRAINT PK_EstadoAliquota PRIMARY KEY (CdEstadoOrigem, CdEstadoDestino))
ALTER TABLE EstadoAliquota ADD PcIcms NUMERIC(19,4)
ALTER TABLE EstadoAliquota ADD PcIcmsFcp NUMERIC(19,4)
-- tique 175
CREATE TABLE GrupoEmpresa (CdGrupoEmpresa INTEGER NOT NULL, CONSTRAINT PK_GrupoEmpresa PRIMARY KEY (CdGrupoEmpresa))
ALTER TABLE GrupoEmpresa ADD DsGrupoEmpresa VARCHAR(50)
-- tique 176
CREATE TABLE Unidades (CdUnidade INTEGER NOT NULL, CONSTRAINT PK_Unidades PRIMARY KEY (CdUnidade))
ALTER TABLE Unidades ADD DsUnidade VARCHAR(50)
-- tique 177
CREATE TABLE FornecedorUnidade (CdFornecedor INTEGER NOT NULL, CdUnidade INTEGER NOT NULL, CONSTRAINT PK_FornecedorUnidade PRIMARY KEY (CdFornecedor, CdUnidade))
-- tique 178
CREATE TABLE CodigoMovimentacao (CdMovimentacao INTEGER NOT NULL, CONSTRAINT PK_CodigoMovimentacao PRIMARY KEY (CdMovimentacao))
ALTER TABLE CodigoMovimentacao ADD DsMovimentacao VARCHAR(50)
ALTER TABLE CodigoMovimentacao ADD InTipo VARCHAR(1)
ALTER TABLE CodigoMovimentacao ADD InIcms SMALLINT
ALTER TABLE CodigoMovimentacao ADD InIpi SMALLINT
ALTER TABLE CodigoMovimentacao ADD InSt SMALLINT
ALTER TABLE CodigoMovimentacao ADD InTrocaNcm SMALLINT
INSERT INTO CodigoMovimentacao (CdMovimentacao, DsMovimentacao, InTipo) VALUES (1, 'Venda Normal', 'V') ON CONFLICT DO NOTHING
-- tique 179
CREATE TABLE FornecedoresConvenios (CdFornecedor INTEGER NOT NULL, CdConvenio INTEGER NOT NULL, CONSTRAINT PK_FornecedoresConvenios PRIMARY KEY (CdFornecedor, CdConvenio))
ALTER TABLE FornecedoresConvenios ADD PcComissao NUMERIC(19,4)
-- tique 180
CREATE TABLE TabelaStatus (CdStatus INTEGER NOT NULL, CONSTRAINT PK_TabelaStatus PRIMARY KEY (CdStatus))
ALTER TABLE TabelaStatus ADD InCategoria VARCHAR(1)
ALTER TABLE TabelaStatus ADD DsStatus VARCHAR(50)
-- tique 181
-- tique 182
CREATE TABLE HistoricoProcessos (CdHistorico INTEGER NOT NULL, CONSTRAINT PK_HistoricoProcessos PRIMARY KEY (CdHistorico))
ALTER TABLE HistoricoProcessos ADD CdProcesso INTEGER
ALTER TABLE HistoricoProcessos ADD DtHistorico TIMESTAMP(3)
ALTER TABLE HistoricoProcessos ADD DtPrazo TIMESTAMP(3)
ALTER TABLE HistoricoProcessos ADD DtFinal TIMESTAMP(3)
ALTER TABLE HistoricoProcessos ADD DsHistorico VARCHAR(4000)
ALTER TABLE HistoricoProcessos ADD InStatus SMALLINT
ALTER TABLE HistoricoProcessos ADD CdRecurso INTEGER
ALTER TABLE HistoricoProcessos ADD InPrioridade SMALLINT
-- tique 183
CREATE TABLE ProdutosImagens (CdImagem INTEGER NOT NULL, CONSTRAINT PK_ProdutosImagens PRIMARY KEY (CdImagem))
ALTER TABLE ProdutosImagens ADD CdProduto INTEGER
ALTER TABLE ProdutosImagens ADD DsFigura VARCHAR(50)
ALTER TABLE ProdutosImagens ADD DsArquivo VARCHAR(250)
-- tique 184
CREATE TABLE Processos (CdProcesso INTEGER NOT NULL, CONSTRAINT PK_Processos PRIMARY KEY (CdProcesso))
ALTER TABLE Processos ADD DsProcesso VARCHAR(50)
ALTER TABLE Processos ADD DsDescricao VARCHAR(4000)
ALTER TABLE Processos ADD CdObra INTEGER
ALTER TABLE Processos ADD CdCliente INTEGER
ALTER TABLE Processos ADD DtInicial TIMESTAMP(3)
ALTER TABLE Processos ADD DtPrazo TIMESTAMP(3)
ALTER TABLE Processos ADD DtFinal TIMESTAMP(3)
ALTER TABLE Processos ADD InGrupo SMALLINT
ALTER TABLE Processos ADD InStatus SMALLINT
ALTER TABLE Processos ADD CdRecursoResponsavel INTEGER
-- tique 185
CREATE TABLE FornecedoresCondpag (CdFornecedor INTEGER NOT NULL, CdCondicao INTEGER NOT NULL, CONSTRAINT PK_FornecedoresCondpag PRIMARY KEY (CdFornecedor, CdCondicao))
-- tique 186
CREATE TABLE Alertas (CdAlerta INTEGER NOT NULL, CONSTRAINT PK_Alertas PRIMARY KEY (CdAlerta))
ALTER TABLE Alertas ADD DtAlerta TIMESTAMP(3)
ALTER TABLE Alertas ADD CdUsuarioOrigem INTEGER
ALTER TABLE Alertas ADD CdUsuarioDestino INTEGER
ALTER TABLE Alertas ADD DsProcesso VARCHAR(50)
ALTER TABLE Alertas ADD DsObservacoes VARCHAR(4000)
ALTER TABLE Alertas ADD DsChave VARCHAR(15)
ALTER TABLE Alertas ADD DsSubChave VARCHAR(15)
ALTER TABLE Alertas ADD DtBaixa TIMESTAMP(3)
ALTER TABLE Alertas ADD InAutorizacao SMALLINT
ALTER TABLE Alertas ADD DsObservacoesBaixa VARCHAR(4000)
ALTER TABLE Alertas ADD InTipo SMALLINT
ALTER TABLE Alertas ADD InSinalizador SMALLINT
-- tique 187
CREATE TABLE ClassificacaoFiscalEstado (CdClassificacaoFiscal VARCHAR(5) NOT NULL, CdEstado VARCHAR(5) NOT NULL, CONSTRAINT PK_ClassificacaoFiscalEstado PRIMARY KEY (CdClassificacaoFiscal, CdEstado))
ALTER TABLE ClassificacaoFiscalEstado ADD InSubstituicao SMALLINT
ALTER TABLE ClassificacaoFiscalEstado ADD PcMVA NUMERIC(19,4)
-- tique 188
CREATE TABLE Paises (CdPais INTEGER NOT NULL, CONSTRAINT PK_Paises PRIMARY KEY (CdPais))
ALTER TABLE Paises ADD DsPais VARCHAR(50)
ALTER TABLE Paises ADD DsDdi VARCHAR(5)
ALTER TABLE Paises ADD CdPaisIbge VARCHAR(10)
INSERT INTO Paises (CdPais, DsPais, DsDdi, CdPaisIbge) VALUES (1, 'BRASIL', '', '1058') ON CONFLICT DO NOTHING
-- tique 189
-- tique 190
-- tique 191
CREATE TABLE TransferenciasHeader (CdTransferencia INTEGER NOT NULL, CONSTRAINT PK_TransferenciasHeader PRIMARY KEY (CdTransferencia))
ALTER TABLE TransferenciasHeader ADD CdFilial1 VARCHAR(5)
ALTER TABLE TransferenciasHeader ADD CdFilial2 VARCHAR(5)
ALTER TABLE TransferenciasHeader ADD CdAlmoxarifado1 INTEGER
ALTER TABLE TransferenciasHeader ADD CdAlmoxarifado2 INTEGER
ALTER TABLE TransferenciasHeader ADD CdObra1 INTEGER
ALTER TABLE TransferenciasHeader ADD CdObra2 INTEGER
ALTER TABLE TransferenciasHeader ADD DtTransferencia TIMESTAMP(3)
ALTER TABLE TransferenciasHeader ADD DsUsuario VARCHAR(50)
ALTER TABLE TransferenciasHeader ADD DsObservacoes VARCHAR(4000)
ALTER TABLE TransferenciasHeader ADD DtBaixa TIMESTAMP(3)
ALTER TABLE TransferenciasHeader ADD DsUsuarioBaixa VARCHAR(50)
ALTER TABLE TransferenciasHeader ADD DsTipo VARCHAR(5)
-- tique 192
CREATE TABLE EquipamentosAcessorios (CdEquipamento INTEGER NOT NULL, CdAcessorio INTEGER NOT NULL, CONSTRAINT PK_EquipamentosAcessorios PRIMARY KEY (CdEquipamento, CdAcessorio))
-- tique 193
CREATE TABLE EquipamentosChecklist (CdEquipamento INTEGER NOT NULL, CdItem INTEGER NOT NULL, CONSTRAINT PK_EquipamentosChecklist PRIMARY KEY (CdEquipamento, CdItem))
ALTER TABLE EquipamentosChecklist ADD DsChecklist VARCHAR(50)
-- tique 194
CREATE TABLE Equipamentos (CdEquipamento INTEGER NOT NULL, CONSTRAINT PK_Equipamentos PRIMARY KEY (CdEquipamento))
ALTER TABLE Equipamentos ADD DsEquipamento VARCHAR(50)
ALTER TABLE Equipamentos ADD DsMarca VARCHAR(50)
ALTER TABLE Equipamentos ADD InStatus SMALLINT
ALTER TABLE Equipamentos ADD DsNumeracao VARCHAR(50)
ALTER TABLE Equipamentos ADD NrAno INTEGER
ALTER TABLE Equipamentos ADD InAlimentacao SMALLINT
ALTER TABLE Equipamentos ADD InVoltagem SMALLINT
ALTER TABLE Equipamentos ADD InCombustivel SMALLINT
ALTER TABLE Equipamentos ADD CdManual INTEGER
ALTER TABLE Equipamentos ADD QtSaldo NUMERIC(19,4)
-- tique 195
CREATE TABLE Acessorios (CdAcessorio INTEGER NOT NULL, CONSTRAINT PK_Acessorios PRIMARY KEY (CdAcessorio))
ALTER TABLE Acessorios ADD DsAcessorio VARCHAR(50)
-- tique 196
CREATE TABLE Feriados (CdFeriado INTEGER NOT NULL, CONSTRAINT PK_Feriados PRIMARY KEY (CdFeriado))
ALTER TABLE Feriados ADD DsFeriado VARCHAR(50)
ALTER TABLE Feriados ADD DtFeriado TIMESTAMP(3)
ALTER TABLE Feriados ADD CdCidade INTEGER
-- tique 197
CREATE TABLE FornecedoresCidades (CdFornecedor INTEGER NOT NULL, CdCidade INTEGER NOT NULL, CONSTRAINT PK_FornecedoresCidades PRIMARY KEY (CdFornecedor, CdCidade))
-- tique 198
CREATE TABLE PedidosCompraVariaveis (CdPedido INTEGER NOT NULL, DsVariavel VARCHAR(50) NOT NULL, CONSTRAINT PK_PedidosCompraVariaveis PRIMARY KEY (CdPedido, DsVariavel))
ALTER TABLE PedidosCompraVariaveis ADD VlVariavel VARCHAR(100)
ALTER TABLE PedidosCompraVariaveis ALTER COLUMN VlVariavel TYPE VARCHAR(1000) USING VlVariavel::VARCHAR(1000)
DELETE FROM PedidosCompraVariaveis V
        WHERE NOT EXISTS (SELECT 1 FROM PedidosCompra P WHERE P.CdPedido = V.CdPedido)
-- tique 199
-- passo Finalizacao
ALTER TABLE Adiantamentos ALTER COLUMN CdCliente TYPE INTEGER USING CdCliente::INTEGER
ALTER TABLE Adiantamentos ALTER COLUMN CdFornecedor TYPE INTEGER USING CdFornecedor::INTEGER
-- scripts do sistema
-- tique 200
-- passo ChavesIndices
ALTER TABLE Adiantamentos ADD CONSTRAINT FK_Adiantamentos_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Adiantamentos ADD CONSTRAINT FK_Adiantamentos_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Alertas ADD CONSTRAINT FK_Alertas_Usuarios_Origem FOREIGN KEY (CdUsuarioOrigem) REFERENCES Usuarios
ALTER TABLE Alertas ADD CONSTRAINT FK_Alertas_Usuarios_Destino FOREIGN KEY (CdUsuarioDestino) REFERENCES Usuarios
ALTER TABLE ApoProdutosOP ADD CONSTRAINT FK_ApoProdutosOP_ProdutosOP FOREIGN KEY (CdOrdemProducao, CdProduto) REFERENCES ProdutosOP
ALTER TABLE ApoProdutosOPGrade ADD CONSTRAINT FK_ApoProdutosOPGrade_ApoProdutosOP FOREIGN KEY (CdApontamento) REFERENCES ApoProdutosOP
ALTER TABLE ApoProdutosOPGrade ADD CONSTRAINT FK_ApoProdutosOPGrade_ProdutosOPGrade FOREIGN KEY (CdOrdemProducao, CdProduto, CdGrade, CdItemGrade) REFERENCES ProdutosOPGrade
ALTER TABLE Baixas ADD CONSTRAINT FK_Baixas_Titulos FOREIGN KEY (CdTitulo) REFERENCES Titulos
ALTER TABLE BatidasPonto ADD CONSTRAINT FK_BatidasPonto_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE BatidasPonto ADD CONSTRAINT FK_BatidasPonto_JornadaTrabalho FOREIGN KEY (CdJornada) REFERENCES JornadaTrabalho
ALTER TABLE BdiCabPedidos ADD CONSTRAINT FK_BdiCabPedidos_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE CargosSalarios ADD CONSTRAINT FK_CargosSalarios_Ocupacoes FOREIGN KEY (CdOcupacao) REFERENCES Ocupacoes
ALTER TABLE Cidades ADD CONSTRAINT FK_Cidades_Estados FOREIGN KEY (CdEstado) REFERENCES Estados
ALTER TABLE Cidades ADD CONSTRAINT FK_Cidades_Regioes FOREIGN KEY (CdRegiao) REFERENCES Regioes
ALTER TABLE Cidades ADD CONSTRAINT FK_Cidades_Regioes_CdRegiao2 FOREIGN KEY (CdRegiao2) REFERENCES Regioes
ALTER TABLE Cidades ADD CONSTRAINT FK_Cidades_Regioes_CdRegiao3 FOREIGN KEY (CdRegiao3) REFERENCES Regioes
ALTER TABLE Cidatran ADD CONSTRAINT FK_Cidatran_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE Cidatran ADD CONSTRAINT FK_Cidatran_Transpor FOREIGN KEY (CdTransportadora) REFERENCES Transpor
ALTER TABLE ClassificacaoFiscalEstado ADD CONSTRAINT FK_ClassificacaoFiscalEstado_ClassificacaoFiscal FOREIGN KEY (CdClassificacaoFiscal) REFERENCES ClassificacaoFiscal
ALTER TABLE ClassificacaoFiscalEstado ADD CONSTRAINT FK_ClassificacaoFiscalEstado_Estados FOREIGN KEY (CdEstado) REFERENCES Estados
ALTER TABLE Clieativ ADD CONSTRAINT FK_Clieativ_Atividad FOREIGN KEY (CdAtividade) REFERENCES Atividad
ALTER TABLE Clieativ ADD CONSTRAINT FK_Clieativ_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Bancos FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Bancos_Banco2 FOREIGN KEY (CdBanco2) REFERENCES Bancos
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Categori FOREIGN KEY (CdCategoria) REFERENCES Categori
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_CidadesCobranca FOREIGN KEY (CdCidadeCobranca) REFERENCES Cidades
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_CidadesEntrega FOREIGN KEY (CdCidadeEntrega) REFERENCES Cidades
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Grupclie FOREIGN KEY (CdGrupo) REFERENCES Grupclie
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_GrupoEmpresa FOREIGN KEY (CdGrupoEmpresa) REFERENCES GrupoEmpresa
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_MotivosBloqueio FOREIGN KEY (CdMotivoBloqueio) REFERENCES MotivosBloqueio
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_NaturezasFiscais FOREIGN KEY (CdNaturezaFiscal) REFERENCES NaturezasFiscais
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Represen FOREIGN KEY (CdRepresentante) REFERENCES Represen
ALTER TABLE Clientes ADD CONSTRAINT FK_Clientes_Fornecedores FOREIGN KEY (CdTransportadoraForn) REFERENCES Fornecedores
ALTER TABLE ClientesForneced ADD CONSTRAINT FK_ClientesForneced_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE ClientesForneced ADD CONSTRAINT FK_ClientesForneced_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE CodigoBarras ADD CONSTRAINT FK_CodigoBarras_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE Config ADD CONSTRAINT FK_Config_Almoxarifados FOREIGN KEY (CdAlmoxarifadoPadrao) REFERENCES Almoxarifados
ALTER TABLE Config ADD CONSTRAINT FK_Config_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE Config ADD CONSTRAINT FK_Config_Filiais FOREIGN KEY (CdFilialPadrao) REFERENCES Filiais
ALTER TABLE Config ADD CONSTRAINT FK_Config_Fornecedores FOREIGN KEY (CdFornecedorPadrao) REFERENCES Fornecedores
ALTER TABLE Config ADD CONSTRAINT FK_Config_Modeprop FOREIGN KEY (CdModeloPadrao) REFERENCES Modeprop
ALTER TABLE Config ADD CONSTRAINT FK_Config_NaturezasFiscais_Dentro FOREIGN KEY (CdNaturezaPadraoDentro) REFERENCES NaturezasFiscais
ALTER TABLE Config ADD CONSTRAINT FK_Config_NaturezasFiscais_Fora FOREIGN KEY (CdNaturezaPadraoFora) REFERENCES NaturezasFiscais
ALTER TABLE Config ADD CONSTRAINT FK_Config_NaturezasFiscais_STDentro FOREIGN KEY (CdNaturezaSTDentro) REFERENCES NaturezasFiscais
ALTER TABLE Config ADD CONSTRAINT FK_Config_NaturezasFiscais_STFora FOREIGN KEY (CdNaturezaSTFora) REFERENCES NaturezasFiscais
ALTER TABLE Config ADD CONSTRAINT FK_Config_Represen FOREIGN KEY (CdRepresentantePadrao) REFERENCES Represen
ALTER TABLE Config ADD CONSTRAINT FK_Config_Transpor FOREIGN KEY (CdTransportadoraPadrao) REFERENCES Transpor
ALTER TABLE ConfigComissao ADD CONSTRAINT FK_ConfigComissao_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE ConfigComissao ADD CONSTRAINT FK_ConfigComissao_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE ConfigComissao ADD CONSTRAINT FK_ConfigComissao_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ConfigComissao ADD CONSTRAINT FK_ConfigComissao_Represen FOREIGN KEY (CdRepresentante) REFERENCES Represen
ALTER TABLE ContaCorrenteFornecedores ADD CONSTRAINT FK_ContaCorrenteFornecedores_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE ContaCorrenteFornecedores ADD CONSTRAINT FK_ContaCorrenteFornecedores_ParcPedi FOREIGN KEY (CdPedido, CdParcela) REFERENCES ParcPedi
ALTER TABLE Contas ADD CONSTRAINT FK_Contas_Bancos FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE CotacoesCompra ADD CONSTRAINT FK_CotacoesCompra_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE CotacoesCompra ADD CONSTRAINT FK_CotacoesCompra_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE CotacoesCompra ADD CONSTRAINT FK_CotacoesCompra_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE CotacoesCompra ADD CONSTRAINT FK_CotacoesCompra_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE CotacoesCompra ADD CONSTRAINT FK_CotacoesCompra_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE CotacoesCompra ADD CONSTRAINT FK_CotacoesCompra_INecessidades FOREIGN KEY (CdNecessidade, CdItemNecessidade) REFERENCES INecessidades
ALTER TABLE Desenhos ADD CONSTRAINT FK_Desenhos_TiposDesenho FOREIGN KEY (CdTipoDesenho) REFERENCES TiposDesenho
ALTER TABLE DesenhosCombinacoes ADD CONSTRAINT FK_DesenhosCombinacoes_Desenhos FOREIGN KEY (CdDesenho) REFERENCES Desenhos
ALTER TABLE DesenhosCombinacoesAgulhas ADD CONSTRAINT FK_DesenhosCombinacoesAgulhas_DesenhosCombinacoes FOREIGN KEY (CdDesenho, CdCombinacao) REFERENCES DesenhosCombinacoes
ALTER TABLE DesenhosDesenvolvimento ADD CONSTRAINT FK_DesenhosDesenvolvimento_Desenhos FOREIGN KEY (CdDesenho) REFERENCES Desenhos
ALTER TABLE DesenhosDesenvolvimento ADD CONSTRAINT FK_DesenhosDesenvolvimento_Desenvolvimento FOREIGN KEY (CdDesenvolvimento) REFERENCES Desenvolvimento
ALTER TABLE DesenhosInsumos ADD CONSTRAINT FK_DesenhosInsumos_Desenhos FOREIGN KEY (CdDesenho) REFERENCES Desenhos
ALTER TABLE DesenhosInsumos ADD CONSTRAINT FK_DesenhosInsumos_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE DesenhosMaoDeObra ADD CONSTRAINT FK_DesenhosMaoDeObra_Desenhos FOREIGN KEY (CdDesenho) REFERENCES Desenhos
ALTER TABLE DesenhosMaoDeObra ADD CONSTRAINT FK_DesenhosMaoDeObra_MaoDeObra FOREIGN KEY (CdMaoDeObra) REFERENCES MaoDeObra
ALTER TABLE DesenhosProgramas ADD CONSTRAINT FK_DesenhosProgramas_Desenhos FOREIGN KEY (CdDesenho) REFERENCES Desenhos
ALTER TABLE DesenhosProgramas ADD CONSTRAINT FK_DesenhosProgramas_Colecoes FOREIGN KEY (CdColecao) REFERENCES Colecoes
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_NaturezasFiscais FOREIGN KEY (CdNaturezaFiscal) REFERENCES NaturezasFiscais
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_Transpor FOREIGN KEY (CdTransportadora) REFERENCES Transpor
ALTER TABLE Entradas ADD CONSTRAINT FK_Entradas_Fornecedores_CdTransportadoraForn FOREIGN KEY (CdTransportadoraForn) REFERENCES Fornecedores
ALTER TABLE EntregasItensped ADD CONSTRAINT FK_EntregasItensped_Itensped FOREIGN KEY (CdPedido, CdItem) REFERENCES Itensped
ALTER TABLE EntregasItensped ADD CONSTRAINT FK_EntregasItensped_Transpor FOREIGN KEY (CdTransportadora) REFERENCES Transpor
ALTER TABLE EntregasItensped ADD CONSTRAINT FK_EntregasItensped_Fornecedores FOREIGN KEY (CdTransportadoraForn) REFERENCES Fornecedores
ALTER TABLE EntregasItensped ADD CONSTRAINT FK_EntregasItensped_Unidades FOREIGN KEY (CdUnidade) REFERENCES Unidades
ALTER TABLE Equipamentos ADD CONSTRAINT FK_Equipamentos_Modeprop FOREIGN KEY (CdManual) REFERENCES Modeprop
ALTER TABLE EquipamentosAcessorios ADD CONSTRAINT FK_EquipamentosAcessorios_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE EquipamentosAcessorios ADD CONSTRAINT FK_EquipamentosAcessorios_Acessorios FOREIGN KEY (CdAcessorio) REFERENCES Acessorios
ALTER TABLE EquipamentosChecklist ADD CONSTRAINT FK_EquipamentosChecklist_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE EstadoAliquota ADD CONSTRAINT FK_EstadoAliquota_Estados_CdOrigem FOREIGN KEY (CdEstadoOrigem) REFERENCES Estados
ALTER TABLE EstadoAliquota ADD CONSTRAINT FK_EstadoAliquota_Estados_CdDestino FOREIGN KEY (CdEstadoDestino) REFERENCES Estados
ALTER TABLE Estados ADD CONSTRAINT FK_Estados_Paises FOREIGN KEY (CdPais) REFERENCES Paises
ALTER TABLE EventosFolha ADD CONSTRAINT FK_EventosFolha_Eventos FOREIGN KEY (CdEvento) REFERENCES Eventos
ALTER TABLE EventosFolha ADD CONSTRAINT FK_EventosFolha_Folha FOREIGN KEY (CdFuncionario, CdFolha) REFERENCES Folha
ALTER TABLE Familias ADD CONSTRAINT FK_Familias_Composicoes FOREIGN KEY (CdComposicao) REFERENCES Composicoes
ALTER TABLE Familias ADD CONSTRAINT FK_Familias_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Familias ADD CONSTRAINT FK_Familias_UnidMed FOREIGN KEY (CdUnidadeMedida) REFERENCES UnidMed
ALTER TABLE FaturasPedido ADD CONSTRAINT FK_FaturasPedido_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE Feriados ADD CONSTRAINT FK_Feriados_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE Folha ADD CONSTRAINT FK_Folha_Fornecedores FOREIGN KEY (CdFuncionario) REFERENCES Fornecedores
ALTER TABLE Forncomi ADD CONSTRAINT FK_Forncomi_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Bancos FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Categori FOREIGN KEY (CdCategoria) REFERENCES Categori
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_CargosSalarios FOREIGN KEY (CdCargoSalario) REFERENCES CargosSalarios
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE Fornecedores ADD CONSTRAINT FK_Fornecedores_Turnos FOREIGN KEY (CdTurno) REFERENCES Turnos
ALTER TABLE FornecedoresCidades ADD CONSTRAINT FK_FornecedoresCidades_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE FornecedoresCidades ADD CONSTRAINT FK_FornecedoresCidades_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE FornecedoresCondpag ADD CONSTRAINT FK_FornecedoresCondpag_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE FornecedoresCondpag ADD CONSTRAINT FK_FornecedoresCondpag_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE FornecedoresConvenios ADD CONSTRAINT FK_FornecedoresConvenios_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE FornecedorUnidade ADD CONSTRAINT FK_FornecedorUnidade_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE FornecedorUnidade ADD CONSTRAINT FK_FornecedorUnidade_Unidades FOREIGN KEY (CdUnidade) REFERENCES Unidades
ALTER TABLE GradeEntrada ADD CONSTRAINT FK_GradeEntrada_IEntrada FOREIGN KEY (CdEntrada, CdItemEntrada) REFERENCES IEntrada
ALTER TABLE GradeEntrada ADD CONSTRAINT FK_GradeEntrada_ItensGrade FOREIGN KEY (CdGrade, CdItemGrade) REFERENCES ItensGrade
ALTER TABLE GradePedido ADD CONSTRAINT FK_GradePedido_ItensPed FOREIGN KEY (CdPedido, CdItem) REFERENCES ItensPed
ALTER TABLE GradePedido ADD CONSTRAINT FK_GradePedido_ItensGrade FOREIGN KEY (CdGrade, CdItemGrade) REFERENCES ItensGrade
ALTER TABLE GradeSaida ADD CONSTRAINT FK_GradeSaida_ISaida FOREIGN KEY (CdSaida, CdItemSaida) REFERENCES ISaida
ALTER TABLE GradeSaida ADD CONSTRAINT FK_GradeSaida_ItensGrade FOREIGN KEY (CdGrade, CdItemGrade) REFERENCES ItensGrade
ALTER TABLE GradeSaldo ADD CONSTRAINT FK_GradeSaldo_ItensGrade FOREIGN KEY (CdGrade, CdItemGrade) REFERENCES ItensGrade
ALTER TABLE GradeSaldo ADD CONSTRAINT FK_GradeSaldo_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE GruposPedido ADD CONSTRAINT FK_GruposPedido_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE GruposProduto ADD CONSTRAINT FK_GruposProduto_Categori FOREIGN KEY (CdCategoria) REFERENCES Categori
ALTER TABLE GruposProduto ADD CONSTRAINT FK_GruposProduto_Familias FOREIGN KEY (CdFamilia) REFERENCES Familias
ALTER TABLE HistoricoClientes ADD CONSTRAINT FK_HistoricoClientes_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE HistoricoProcessos ADD CONSTRAINT FK_HistoricoProcessos_Processos FOREIGN KEY (CdProcesso) REFERENCES Processos
ALTER TABLE HistoricoProcessos ADD CONSTRAINT FK_HistoricoProcessos_Recursos FOREIGN KEY (CdRecurso) REFERENCES Recursos
ALTER TABLE HistoricoTarefas ADD CONSTRAINT FK_HistoricoTarefas_Recursos FOREIGN KEY (CdRecurso) REFERENCES Recursos
ALTER TABLE HistoricoTarefas ADD CONSTRAINT FK_HistoricoTarefas_Tarefas FOREIGN KEY (CdTarefa) REFERENCES Tarefas
ALTER TABLE IBdi ADD CONSTRAINT FK_IBdi_BdiCab FOREIGN KEY (CdBdi) REFERENCES BdiCab
ALTER TABLE IBdiPedidos ADD CONSTRAINT FK_IBdiPedidos_BdiCabPedidos FOREIGN KEY (CdBdi, CdPedido) REFERENCES BdiCabPedidos
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Entradas FOREIGN KEY (CdEntrada) REFERENCES Entradas
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_IPedidosCompra FOREIGN KEY (CdPedido, CdItemPedido) REFERENCES IPedidosCompra
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_GruposProduto FOREIGN KEY (CdGrupoProduto) REFERENCES GruposProduto
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Almoxarifados FOREIGN KEY (CdAlmoxarifado) REFERENCES Almoxarifados
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_NaturezasFiscais FOREIGN KEY (CdNaturezaFiscal1) REFERENCES NaturezasFiscais
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_NaturezasFiscais_CdNaturezaFiscal2 FOREIGN KEY (CdNaturezaFiscal2) REFERENCES NaturezasFiscais
ALTER TABLE IEntrada ADD CONSTRAINT FK_IEntrada_Setores FOREIGN KEY (CdSetor) REFERENCES Setores
ALTER TABLE IKitsInsumos ADD CONSTRAINT FK_IKitsInsumos_KitsInsumos FOREIGN KEY (CdKitInsumo) REFERENCES KitsInsumos
ALTER TABLE IKitsInsumos ADD CONSTRAINT FK_IKitsInsumos_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE IListaPrecos ADD CONSTRAINT FK_IListaPrecos_ListaPrecos FOREIGN KEY (CdListaPreco) REFERENCES ListaPrecos
ALTER TABLE IListaPrecos ADD CONSTRAINT FK_IListaPrecos_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE IModeprop ADD CONSTRAINT FK_IModeprop_Modeprop FOREIGN KEY (CdModelo) REFERENCES Modeprop
ALTER TABLE INecessidades ADD CONSTRAINT FK_INecessidades_Necessidades FOREIGN KEY (CdNecessidade) REFERENCES Necessidades
ALTER TABLE INecessidades ADD CONSTRAINT FK_INecessidades_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE INecessidades ADD CONSTRAINT FK_INecessidades_ItensPed FOREIGN KEY (CdPedido, CdItem) REFERENCES ItensPed
ALTER TABLE INecessidades ADD CONSTRAINT FK_INecessidades_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE Insumos ADD CONSTRAINT FK_Insumos_Categori FOREIGN KEY (CdCategoria) REFERENCES Categori
ALTER TABLE Insumos ADD CONSTRAINT FK_Insumos_GruposProduto FOREIGN KEY (CdGrupoProduto) REFERENCES GruposProduto
ALTER TABLE InsumosInsumos ADD CONSTRAINT FK_InsumosInsumos_Insumos FOREIGN KEY (CdInsumoPai) REFERENCES Insumos
ALTER TABLE InsumosInsumos ADD CONSTRAINT FK_InsumosInsumos_Insumos_CdInsumoFilho FOREIGN KEY (CdInsumoFilho) REFERENCES Insumos
ALTER TABLE Inventarios ADD CONSTRAINT FK_Inventarios_Almoxarifados FOREIGN KEY (CdAlmoxarifado) REFERENCES Almoxarifados
ALTER TABLE Inventarios ADD CONSTRAINT FK_Inventarios_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE Inventarios ADD CONSTRAINT FK_Inventarios_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Inventarios ADD CONSTRAINT FK_Inventarios_ItensGrade FOREIGN KEY (CdGrade, CdItemGrade) REFERENCES ItensGrade
ALTER TABLE Inventarios ADD CONSTRAINT FK_Inventarios_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE Inventarios ADD CONSTRAINT FK_Inventarios_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE IOrcamento ADD CONSTRAINT FK_IOrcamento_Orcamentos FOREIGN KEY (CdOrcamento) REFERENCES Orcamentos
ALTER TABLE IOrdensServico ADD CONSTRAINT FK_IOrdensServico_OrdensServico FOREIGN KEY (CdOrdemServico) REFERENCES OrdensServico
ALTER TABLE IOrdensServico ADD CONSTRAINT FK_IOrdensServico_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE IOrdensServico ADD CONSTRAINT FK_IOrdensServico_Servicos FOREIGN KEY (CdServico) REFERENCES Servicos
ALTER TABLE IPedidosCompra ADD CONSTRAINT FK_IPedidosCompra_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE IPedidosCompra ADD CONSTRAINT FK_IPedidosCompra_PedidosCompra FOREIGN KEY (CdPedido) REFERENCES PedidosCompra
ALTER TABLE IPedidosCompra ADD CONSTRAINT FK_IPedidosCompra_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE IPedidosCompra ADD CONSTRAINT FK_IPedidosCompra_CotacoesCompra FOREIGN KEY (CdCotacao) REFERENCES CotacoesCompra
ALTER TABLE IPedidosCompra ADD CONSTRAINT FK_IPedidosCompra_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Almoxarifados FOREIGN KEY (CdAlmoxarifado) REFERENCES Almoxarifados
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Destinos FOREIGN KEY (CdDestino) REFERENCES Destinos
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_IEntrada FOREIGN KEY (CdEntrada, CdItemEntrada) REFERENCES IEntrada
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Itensped FOREIGN KEY (CdPedido, CdItem) REFERENCES Itensped
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_GruposProduto FOREIGN KEY (CdGrupoProduto) REFERENCES GruposProduto
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Saidas FOREIGN KEY (CdSaida) REFERENCES Saidas
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_Servicos FOREIGN KEY (CdServico) REFERENCES Servicos
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_NaturezasFiscais FOREIGN KEY (CdNaturezaFiscal1) REFERENCES NaturezasFiscais
ALTER TABLE ISaida ADD CONSTRAINT FK_ISaida_NaturezasFiscais_CdNaturezaFiscal2 FOREIGN KEY (CdNaturezaFiscal2) REFERENCES NaturezasFiscais
ALTER TABLE ItensFaturasPedido ADD CONSTRAINT FK_ItensFaturasPedido_ItensPed FOREIGN KEY (CdPedido, CdItem) REFERENCES ItensPed
ALTER TABLE ItensGrade ADD CONSTRAINT FK_ItensGrade_Grades FOREIGN KEY (CdGrade) REFERENCES Grades
ALTER TABLE ItensNota ADD CONSTRAINT FK_ItensNota_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE ItensNota ADD CONSTRAINT FK_ItensNota_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ItensNota ADD CONSTRAINT FK_ItensNota_Servicos FOREIGN KEY (CdServico) REFERENCES Servicos
ALTER TABLE ItensPed ADD CONSTRAINT FK_ItensPed_ClassificacaoFiscal FOREIGN KEY (CdClassificacaoFiscal) REFERENCES ClassificacaoFiscal
ALTER TABLE ItensPed ADD CONSTRAINT FK_ItensPed_DesenhosProgramas FOREIGN KEY (CdDesenhoPrograma) REFERENCES DesenhosProgramas
ALTER TABLE ItensPed ADD CONSTRAINT FK_ItensPed_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE ItensPed ADD CONSTRAINT FK_ItensPed_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ItensPedInsumos ADD CONSTRAINT FK_ItensPedInsumos_ItensPed FOREIGN KEY (CdPedido, CdItem) REFERENCES ItensPed
ALTER TABLE ItensPedInsumos ADD CONSTRAINT FK_ItensPedInsumos_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE JornadaFuncionario ADD CONSTRAINT FK_JornadaFuncionario_JornadaTrabalho FOREIGN KEY (CdJornada) REFERENCES JornadaTrabalho
ALTER TABLE JornadaFuncionario ADD CONSTRAINT FK_JornadaFuncionario_Fornecedores FOREIGN KEY (CdFuncionario) REFERENCES Fornecedores
ALTER TABLE JornadaTrabalho ADD CONSTRAINT FK_JornadaTrabalho_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE JornadaTrabalho ADD CONSTRAINT FK_JornadaTrabalho_Turnos FOREIGN KEY (CdTurno) REFERENCES Turnos
ALTER TABLE ListaPrecos ADD CONSTRAINT FK_ListaPrecos_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE ListaPrecos ADD CONSTRAINT FK_ListaPrecos_GruposProduto FOREIGN KEY (CdGrupoProduto) REFERENCES GruposProduto
ALTER TABLE ListaPrecos ADD CONSTRAINT FK_ListaPrecos_Grades FOREIGN KEY (CdGrade) REFERENCES Grades
ALTER TABLE ListaPrecos ADD CONSTRAINT FK_ListaPrecos_Colecoes FOREIGN KEY (CdColecao) REFERENCES Colecoes
ALTER TABLE Metas ADD CONSTRAINT FK_Metas_MetasHeader FOREIGN KEY (CdMeta) REFERENCES MetasHeader
ALTER TABLE Metas ADD CONSTRAINT FK_Metas_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Metas ADD CONSTRAINT FK_Metas_Represen FOREIGN KEY (CdRepresentante) REFERENCES Represen
ALTER TABLE Metas ADD CONSTRAINT FK_Metas_GruposProduto FOREIGN KEY (CdGrupoProduto) REFERENCES GruposProduto
ALTER TABLE Metas ADD CONSTRAINT FK_Metas_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE MoedasCotacoes ADD CONSTRAINT FK_MoedasCotacoes_Moedas FOREIGN KEY (CdMoeda) REFERENCES Moedas
ALTER TABLE MovtoFinanceiro ADD CONSTRAINT FK_MovtoFinanceiro_Bancos FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE MovtoFinanceiro ADD CONSTRAINT FK_MovtoFinanceiro_Classes FOREIGN KEY (CdClasse) REFERENCES Classes
ALTER TABLE MovtoFinanceiro ADD CONSTRAINT FK_MovtoFinanceiro_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE MovtoFinanceiro ADD CONSTRAINT FK_MovtoFinanceiro_Contas FOREIGN KEY (NrConta) REFERENCES Contas
ALTER TABLE Necessidades ADD CONSTRAINT FK_Necessidades_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Necessidades ADD CONSTRAINT FK_Necessidades_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE NotasFiscais ADD CONSTRAINT FK_NotasFiscais_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE NotasFiscais ADD CONSTRAINT FK_NotasFiscais_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE NotasFiscais ADD CONSTRAINT FK_NotasFiscais_NaturezasFiscais FOREIGN KEY (CdNaturezaFiscal) REFERENCES NaturezasFiscais
ALTER TABLE NotasFiscais ADD CONSTRAINT FK_NotasFiscais_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE NotasFiscais ADD CONSTRAINT FK_NotasFiscais_Fornecedores FOREIGN KEY (CdTransportadoraForn) REFERENCES Fornecedores
ALTER TABLE Obras ADD CONSTRAINT FK_Obras_BdiCab FOREIGN KEY (CdBdi) REFERENCES BdiCab
ALTER TABLE Obras ADD CONSTRAINT FK_Obras_Usuarios_Responsavel1 FOREIGN KEY (CdResponsavel1) REFERENCES Usuarios
ALTER TABLE Obras ADD CONSTRAINT FK_Obras_Usuarios_Responsavel2 FOREIGN KEY (CdResponsavel2) REFERENCES Usuarios
ALTER TABLE Obras ADD CONSTRAINT FK_Obras_Usuarios_Responsavel3 FOREIGN KEY (CdResponsavel3) REFERENCES Usuarios
ALTER TABLE Obras ADD CONSTRAINT FK_Obras_Usuarios_Comprador FOREIGN KEY (CdComprador) REFERENCES Usuarios
ALTER TABLE Orcamentos ADD CONSTRAINT FK_Orcamentos_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Orcamentos ADD CONSTRAINT FK_Orcamentos_Veiculos FOREIGN KEY (CdVeiculo) REFERENCES Veiculos
ALTER TABLE OrdensProducao ADD CONSTRAINT FK_OrdensProducao_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE OrdensServico ADD CONSTRAINT FK_OrdensServico_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE OrdensServico ADD CONSTRAINT FK_OrdensServico_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE OrdensServico ADD CONSTRAINT FK_OrdensServico_Orcamentos FOREIGN KEY (CdOrcamento) REFERENCES Orcamentos
ALTER TABLE OrdensServico ADD CONSTRAINT FK_OrdensServico_Veiculos FOREIGN KEY (CdVeiculo) REFERENCES Veiculos
ALTER TABLE ParcelasEntrega ADD CONSTRAINT FK_ParcelasEntrega_EntregasItensped FOREIGN KEY (CdPedido, CdItem, DtEntrega, NrNotaFiscal) REFERENCES EntregasItensped
ALTER TABLE Parcpedi ADD CONSTRAINT FK_Parcpedi_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Parcpedi ADD CONSTRAINT FK_Parcpedi_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE Pdetails ADD CONSTRAINT FK_Pdetails_Pessoas FOREIGN KEY (CdPessoa) REFERENCES Pessoas
ALTER TABLE Pedaux ADD CONSTRAINT FK_Pedaux_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Bancos_Banco1 FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Bancos_Banco2 FOREIGN KEY (CdBanco2) REFERENCES Bancos
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_ConfigComissao FOREIGN KEY (CdConfigComissao) REFERENCES ConfigComissao
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_ListaPrecos FOREIGN KEY (CdListaPreco) REFERENCES ListaPrecos
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Modeprop FOREIGN KEY (CdModelo) REFERENCES Modeprop
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_MotivosBloqueio FOREIGN KEY (CdMotivoCancelamento) REFERENCES MotivosBloqueio
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_CodigoMovimentacao FOREIGN KEY (CdMovimentacao) REFERENCES CodigoMovimentacao
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Moedas FOREIGN KEY (CdMoeda) REFERENCES Moedas
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Represen FOREIGN KEY (CdRepresentante) REFERENCES Represen
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_TabelaStatus FOREIGN KEY (CdStatus) REFERENCES TabelaStatus
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_TiposCobranca FOREIGN KEY (CdTipoCobranca) REFERENCES TiposCobranca
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Transpor FOREIGN KEY (CdTransportadora) REFERENCES Transpor
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Fornecedores_CdTransportadoraForn FOREIGN KEY (CdTransportadoraForn) REFERENCES Fornecedores
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_TransportadorasRed FOREIGN KEY (CdTransportadoraRed) REFERENCES Transpor
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_FornecedoresRed FOREIGN KEY (CdTransportadoraRedForn) REFERENCES Fornecedores
ALTER TABLE Pedidos ADD CONSTRAINT FK_Pedidos_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE PedidosComissoes ADD CONSTRAINT FK_PedidosComissoes_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE PedidosCompra ADD CONSTRAINT FK_PedidosCompra_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE PedidosCompra ADD CONSTRAINT FK_PedidosCompra_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE PedidosCompra ADD CONSTRAINT FK_PedidosCompra_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE PedidosCompra ADD CONSTRAINT FK_PedidosCompra_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE PedidosCompraVariaveis ADD CONSTRAINT FK_PedidosCompraVariaveis_PedidosCompra FOREIGN KEY (CdPedido) REFERENCES PedidosCompra
ALTER TABLE PedidosInsumos ADD CONSTRAINT FK_PedidosInsumos_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE PedidosInsumos ADD CONSTRAINT FK_PedidosInsumos_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE PedidosVariaveis ADD CONSTRAINT FK_PedidosVariaveis_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE Pessoas ADD CONSTRAINT FK_Pessoas_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Pessoas ADD CONSTRAINT FK_Pessoas_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Pessoas ADD CONSTRAINT FK_Pessoas_Represen FOREIGN KEY (CdRepresentante) REFERENCES Represen
ALTER TABLE Pessoas ADD CONSTRAINT FK_Pessoas_Transpor FOREIGN KEY (CdTransportadora) REFERENCES Transpor
ALTER TABLE PrecosCondicao ADD CONSTRAINT FK_PrecosCondicao_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE PrecosCondicao ADD CONSTRAINT FK_PrecosCondicao_CondPag FOREIGN KEY (CdCondicao) REFERENCES CondPag
ALTER TABLE PrecosCondicao ADD CONSTRAINT FK_PrecosCondicao_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE Processos ADD CONSTRAINT FK_Processos_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Processos ADD CONSTRAINT FK_Processos_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE Processos ADD CONSTRAINT FK_Processos_Recursos FOREIGN KEY (CdRecursoResponsavel) REFERENCES Recursos
ALTER TABLE Produtos ADD CONSTRAINT FK_Produtos_Grades FOREIGN KEY (CdGrade) REFERENCES Grades
ALTER TABLE Produtos ADD CONSTRAINT FK_Produtos_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Produtos ADD CONSTRAINT FK_Produtos_GruposProduto FOREIGN KEY (CdGrupoProduto) REFERENCES GruposProduto
ALTER TABLE Produtos ADD CONSTRAINT FK_Produtos_Unidmed FOREIGN KEY (CdUnidadeMedida) REFERENCES Unidmed
ALTER TABLE ProdutosDesenvolvimento ADD CONSTRAINT FK_ProdutosDesenvolvimento_Desenvolvimento FOREIGN KEY (CdDesenvolvimento) REFERENCES Desenvolvimento
ALTER TABLE ProdutosDesenvolvimento ADD CONSTRAINT FK_ProdutosDesenvolvimento_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosFornecedores ADD CONSTRAINT FK_ProdutosFornecedores_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE ProdutosFornecedores ADD CONSTRAINT FK_ProdutosFornecedores_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosImagens ADD CONSTRAINT FK_ProdutosImagens_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosInsumos ADD CONSTRAINT FK_ProdutosInsumos_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE ProdutosInsumos ADD CONSTRAINT FK_ProdutosInsumos_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosInsumosFixos ADD CONSTRAINT FK_ProdutosInsumosFixos_InsumosFixos FOREIGN KEY (CdInsumo) REFERENCES InsumosFixos
ALTER TABLE ProdutosInsumosFixos ADD CONSTRAINT FK_ProdutosInsumosFixos_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosInsumosOP ADD CONSTRAINT FK_ProdutosInsumosOP_ProdutosOP FOREIGN KEY (CdOrdemProducao, CdProduto) REFERENCES ProdutosOP
ALTER TABLE ProdutosMaoDeObra ADD CONSTRAINT FK_ProdutosMaoDeObra_MaoDeObra FOREIGN KEY (CdMaoDeObra) REFERENCES MaoDeObra
ALTER TABLE ProdutosMaoDeObra ADD CONSTRAINT FK_ProdutosMaoDeObra_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosMaoDeObra ADD CONSTRAINT FK_ProdutosMaoDeObra_TiposPeca FOREIGN KEY (CdTipoPeca) REFERENCES TiposPeca
ALTER TABLE ProdutosOP ADD CONSTRAINT FK_ProdutosOP_OrdensProducao FOREIGN KEY (CdOrdemProducao) REFERENCES OrdensProducao
ALTER TABLE ProdutosOP ADD CONSTRAINT FK_ProdutosOP_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE ProdutosOPGrade ADD CONSTRAINT FK_ProdutosOPGrade_ProdutosOP FOREIGN KEY (CdOrdemProducao, CdProduto) REFERENCES ProdutosOP
ALTER TABLE ProdutosOPGrade ADD CONSTRAINT FK_ProdutosOPGrade_ItensGrade FOREIGN KEY (CdGrade, CdItemGrade) REFERENCES ItensGrade
ALTER TABLE ProdutosProgramas ADD CONSTRAINT FK_ProdutosProgramas_MedidasQuadrado FOREIGN KEY (CdMedidaQuadrado) REFERENCES MedidasQuadrado
ALTER TABLE ProdutosProgramas ADD CONSTRAINT FK_ProdutosProgramas_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE Projetos ADD CONSTRAINT FK_Projetos_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Projetos ADD CONSTRAINT FK_Projetos_Recursos FOREIGN KEY (CdGerente) REFERENCES Recursos
ALTER TABLE Recados ADD CONSTRAINT FK_Recados_Recados FOREIGN KEY (CdRecadoOrigem) REFERENCES Recados
ALTER TABLE Recados ADD CONSTRAINT FK_Recados_Usuarios FOREIGN KEY (CdUsuarioOrigem) REFERENCES Usuarios
ALTER TABLE Recados ADD CONSTRAINT FK_Recados_UsuariosDestino FOREIGN KEY (CdUsuarioDestino) REFERENCES Usuarios
ALTER TABLE RecursosAlocados ADD CONSTRAINT FK_RecursosAlocados_Recursos FOREIGN KEY (CdRecurso) REFERENCES Recursos
ALTER TABLE RecursosAlocados ADD CONSTRAINT FK_RecursosAlocados_Tarefas FOREIGN KEY (CdTarefa) REFERENCES Tarefas
ALTER TABLE Regirepr ADD CONSTRAINT FK_Regirepr_Regioes FOREIGN KEY (CdRegiao) REFERENCES Regioes
ALTER TABLE Regirepr ADD CONSTRAINT FK_Regirepr_Represen FOREIGN KEY (CdRepresentante) REFERENCES Represen
ALTER TABLE Represen ADD CONSTRAINT FK_Represen_Categori FOREIGN KEY (CdCategoria) REFERENCES Categori
ALTER TABLE Represen ADD CONSTRAINT FK_Represen_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
ALTER TABLE Represen ADD CONSTRAINT FK_Represen_ListaPrecos FOREIGN KEY (CdListaPreco) REFERENCES ListaPrecos
ALTER TABLE Represen ADD CONSTRAINT FK_Represen_ListaPrecos2 FOREIGN KEY (CdListaPreco2) REFERENCES ListaPrecos
ALTER TABLE RestricoesTela ADD CONSTRAINT FK_RestricoesTela_Telas FOREIGN KEY (CdTela) REFERENCES Telas
ALTER TABLE RestricoesTela ADD CONSTRAINT FK_RestricoesTela_Usuarios FOREIGN KEY (CdUsuario) REFERENCES Usuarios
ALTER TABLE RetencoesNota ADD CONSTRAINT FK_RetencoesNota_NotasFiscais FOREIGN KEY (CdNotaFiscal) REFERENCES NotasFiscais
ALTER TABLE Romaneios ADD CONSTRAINT FK_Romaneios_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Romaneios ADD CONSTRAINT FK_Romaneios_MaoDeObra FOREIGN KEY (CdMaoDeObra) REFERENCES MaoDeObra
ALTER TABLE Romaneios ADD CONSTRAINT FK_Romaneios_ProdutosOP FOREIGN KEY (CdOrdemProducao, CdProduto) REFERENCES ProdutosOP
ALTER TABLE Romaneios ADD CONSTRAINT FK_Romaneios_TiposPeca FOREIGN KEY (CdTipoPeca) REFERENCES TiposPeca
ALTER TABLE Saidas ADD CONSTRAINT FK_Saidas_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Saidas ADD CONSTRAINT FK_Saidas_Condpag FOREIGN KEY (CdCondicao) REFERENCES Condpag
ALTER TABLE Saidas ADD CONSTRAINT FK_Saidas_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Saidas ADD CONSTRAINT FK_Saidas_NaturezasFiscais FOREIGN KEY (CdNaturezaFiscal) REFERENCES NaturezasFiscais
ALTER TABLE Saidas ADD CONSTRAINT FK_Saidas_Transpor FOREIGN KEY (CdTransportadora) REFERENCES Transpor
ALTER TABLE Saidas ADD CONSTRAINT FK_Saidas_Fornecedores FOREIGN KEY (CdTransportadoraForn) REFERENCES Fornecedores
ALTER TABLE Saldos ADD CONSTRAINT FK_Saldos_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Saldos ADD CONSTRAINT FK_Saldos_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE Saldos ADD CONSTRAINT FK_Saldos_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE Saldos ADD CONSTRAINT FK_Saldos_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE SaldosAlmoxarifado ADD CONSTRAINT FK_SaldosAlmoxarifado_Saldos FOREIGN KEY (CdSaldo) REFERENCES Saldos
ALTER TABLE SaldosAlmoxarifado ADD CONSTRAINT FK_SaldosAlmoxarifado_Almoxarifados FOREIGN KEY (CdAlmoxarifado) REFERENCES Almoxarifados
ALTER TABLE Tarefas ADD CONSTRAINT FK_Tarefas_Projetos FOREIGN KEY (CdProjeto) REFERENCES Projetos
ALTER TABLE TiposCobrancaBancos ADD CONSTRAINT FK_TiposCobrancaBancos_Bancos FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE TiposCobrancaBancos ADD CONSTRAINT FK_TiposCobrancaBancos_TiposCobranca FOREIGN KEY (CdTipoCobranca) REFERENCES TiposCobranca
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Bancos FOREIGN KEY (CdBanco) REFERENCES Bancos
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Cartorios FOREIGN KEY (CdCartorio) REFERENCES Cartorios
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Classes FOREIGN KEY (CdClasse) REFERENCES Classes
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Clientes FOREIGN KEY (CdCliente) REFERENCES Clientes
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Entradas FOREIGN KEY (CdEntrada) REFERENCES Entradas
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Filiais FOREIGN KEY (CdFilial) REFERENCES Filiais
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Fornecedores FOREIGN KEY (CdFornecedor) REFERENCES Fornecedores
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_OrdensServico FOREIGN KEY (CdOrdemServico) REFERENCES OrdensServico
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Pedidos FOREIGN KEY (CdPedido) REFERENCES Pedidos
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_PedidosCompra FOREIGN KEY (CdPedidoCompra) REFERENCES PedidosCompra
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Saidas FOREIGN KEY (CdSaida) REFERENCES Saidas
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_TiposCobranca FOREIGN KEY (CdTipoCobranca) REFERENCES TiposCobranca
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_Contas FOREIGN KEY (NrConta) REFERENCES Contas
ALTER TABLE TitulosObras ADD CONSTRAINT FK_TitulosObras_Titulos FOREIGN KEY (CdTitulo) REFERENCES Titulos
ALTER TABLE TitulosObras ADD CONSTRAINT FK_TitulosObras_Obras FOREIGN KEY (CdObra) REFERENCES Obras
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT FK_TransferenciasEstoque_Produtos FOREIGN KEY (CdProduto) REFERENCES Produtos
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT FK_TransferenciasEstoque_Insumos FOREIGN KEY (CdInsumo) REFERENCES Insumos
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT TransferenciasFilial1 FOREIGN KEY (CdFilial1) REFERENCES Filiais
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT TransferenciasFilial2 FOREIGN KEY (CdFilial2) REFERENCES Filiais
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT TransferenciasAlmoxarifado1 FOREIGN KEY (CdAlmoxarifado1) REFERENCES Almoxarifados
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT TransferenciasAlmoxarifado2 FOREIGN KEY (CdAlmoxarifado2) REFERENCES Almoxarifados
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT FK_TransferenciasEstoque_Equipamentos FOREIGN KEY (CdEquipamento) REFERENCES Equipamentos
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT FK_TransferenciasEstoque_Fornecedores FOREIGN KEY (CdFuncionario) REFERENCES Fornecedores
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT TransferenciasObras1 FOREIGN KEY (CdObra1) REFERENCES Obras
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT TransferenciasObras2 FOREIGN KEY (CdObra2) REFERENCES Obras
ALTER TABLE TransferenciasEstoque ADD CONSTRAINT FK_TransferenciasEstoque_TransferenciasHeader FOREIGN KEY (CdTransferencia) REFERENCES TransferenciasHeader
ALTER TABLE TransferenciasHeader ADD CONSTRAINT TransferenciasHeaderFilial1 FOREIGN KEY (CdFilial1) REFERENCES Filiais
ALTER TABLE TransferenciasHeader ADD CONSTRAINT TransferenciasHeaderFilial2 FOREIGN KEY (CdFilial2) REFERENCES Filiais
ALTER TABLE TransferenciasHeader ADD CONSTRAINT TransferenciasHeaderAlmoxarifado1 FOREIGN KEY (CdAlmoxarifado1) REFERENCES Almoxarifados
ALTER TABLE TransferenciasHeader ADD CONSTRAINT TransferenciasHeaderAlmoxarifado2 FOREIGN KEY (CdAlmoxarifado2) REFERENCES Almoxarifados
ALTER TABLE Transpor ADD CONSTRAINT FK_Transpor_Categori FOREIGN KEY (CdCategoria) REFERENCES Categori
ALTER TABLE Transpor ADD CONSTRAINT FK_Transpor_Cidades FOREIGN KEY (CdCidade) REFERENCES Cidades
CREATE INDEX iCdFornecedor_Produtos ON Produtos (CdFornecedor)
CREATE INDEX iCdReferencia ON Produtos (CdReferencia)
CREATE UNIQUE INDEX ICdReferenciaVariacaoDesenho ON Desenhos (CdReferenciaVariacao)
CREATE INDEX iCdCliente_Pedidos ON Pedidos (CdCliente)
CREATE INDEX iCdFilial ON Pedidos (CdFilial)
CREATE INDEX iCdFornecedor_Pedidos ON Pedidos (CdFornecedor)
CREATE INDEX iCdRepresentante ON Pedidos (CdRepresentante)
CREATE INDEX iStatusProposta ON Pedidos (DtProposta, InStatus)
CREATE INDEX iStatusFechamento ON Pedidos (DtFechamento, InStatus)
CREATE INDEX iStatusEntrega ON Pedidos (DtEntrega, InStatus)
CREATE INDEX iCdProduto ON Itensped (CdProduto)
CREATE INDEX iCdCliente_Titulos ON Titulos (CdCliente)
CREATE INDEX iCdFornecedor_Titulos ON Titulos (CdFornecedor)
CREATE INDEX iCdCidade_Clientes ON Clientes (CdCidade)
CREATE INDEX iCdCidade_Fornecedores ON Fornecedores (CdCidade)
CREATE INDEX iCdCidade_Represen ON Represen (CdCidade)
CREATE INDEX iCdCidade_Transpor ON Transpor (CdCidade)
CREATE INDEX iCdEstado ON Cidades (CdEstado)
CREATE INDEX iCdRegiao ON Cidades (CdRegiao)
CREATE INDEX iTitulos1 ON Titulos (CdCliente)
CREATE INDEX iTitulos2 ON Titulos (CdFornecedor)
CREATE INDEX iTitulos3 ON Titulos (CdFilial, CdPedido)
CREATE INDEX iTitulos4 ON Titulos (DtFaturamento, NrNotaFiscal)
CREATE INDEX iProdutosOPGrade ON ProdutosOPGrade (CdProduto)
CREATE INDEX iProdutosOP ON ProdutosOP (CdProduto)
CREATE INDEX iProdutosOP2 ON ProdutosOP (DtRiscado)
CREATE INDEX iApoProdutosOPGrade ON ApoProdutosOPGrade (CdProduto)
CREATE INDEX iApoProdutosOP ON ApoProdutosOP (CdProduto)
CREATE INDEX iBaixas1 ON Baixas (DtBaixa)
CREATE INDEX iBaixasMovtoFinanceiro ON Baixas (CdMovtoFinanceiro)
CREATE INDEX iItensPed1 ON Itensped (DtFaturamento, NrNotaFiscal)
CREATE INDEX iFaturasPedido1 ON FaturasPedido (NrNotaFiscal)
CREATE INDEX iCodigoBarras1 ON CodigoBarras (NrCodigoBarras)
CREATE INDEX iClientes1 ON Clientes (InStatus)
CREATE UNIQUE INDEX UInsumos ON Insumos (CdReferencia)
CREATE UNIQUE INDEX UFamilias ON Familias (CdReferencia)
CREATE UNIQUE INDEX UGruposProduto ON GruposProduto (CdReferencia)
CREATE UNIQUE INDEX UEncargos ON Encargos (InEncargo, DtVigenciaInicial, DtVigenciaFinal)
CREATE INDEX iTextoEstados ON Estados (UPPER(RTRIM(CdEstado)))
CREATE INDEX iTextoEstadoAliquota ON EstadoAliquota (UPPER(RTRIM(CdEstadoOrigem)), UPPER(RTRIM(CdEstadoDestino)))
CREATE INDEX iTextoClasses ON Classes (UPPER(RTRIM(CdClasse)))
CREATE INDEX iTextoNaturezasFiscais ON NaturezasFiscais (UPPER(RTRIM(CdNaturezaFiscal)))
CREATE INDEX iTextoClassificacaoFiscal ON ClassificacaoFiscal (UPPER(RTRIM(CdClassificacaoFiscal)))
CREATE INDEX iTextoOcupacoes ON Ocupacoes (UPPER(RTRIM(CdOcupacao)))
CREATE INDEX iTextoFiliais ON Filiais (UPPER(RTRIM(CdFilial)))
CREATE INDEX iTextoBancos ON Bancos (UPPER(RTRIM(CdBanco)))
CREATE INDEX iTextoCondpag ON Condpag (UPPER(RTRIM(DsSigla)))
CREATE INDEX iTextoDesenhosProgramas ON DesenhosProgramas (UPPER(RTRIM(CdReferencia)))
CREATE INDEX iTextoContas ON Contas (UPPER(RTRIM(NrConta)))
CREATE INDEX iTextoCidades ON Cidades (UPPER(RTRIM(CdCidadeNacional)))
CREATE INDEX iTextoClientesForneced ON ClientesForneced (CdFornecedor, UPPER(RTRIM(NrCodigoFabrica)))
CREATE INDEX iTextoProdutos ON Produtos (UPPER(RTRIM(NrProdutoFornecedor)), CdFornecedor)
CREATE INDEX iTextoInsumos ON Insumos (UPPER(RTRIM(CdReferencia)))
CREATE INDEX iTextoTitulos ON Titulos (UPPER(RTRIM(NrDocumento)))
CREATE INDEX iTextoMovtoFinanceiro ON MovtoFinanceiro (UPPER(RTRIM(NrConta)), DtVencimento)
CREATE INDEX iDtAuditoria ON LogAuditoria (DtAuditoria, CdAuditoria)
-- tique 201
-- passo DicionarioDados
INSERT INTO DicTabelas (CdTabela, DsTabela, DsDescricaoTabela) VALUES (1, 'Atividades', 'Cidades') ON CONFLICT DO NOTHING
INSERT INTO DicCampos (CdTabela, CdCampo, DsCampo, DsDescricaoCampo, DsExibicaoCampo) VALUES (1, 0, 'CdAtividade', 'CdAtividade', 'Código') ON CONFLICT DO NOTHING
INSERT INTO DicCampos (CdTabela, CdCampo, DsCampo, DsDescricaoCampo, DsExibicaoCampo) VALUES (1, 1, 'DsAtividade', 'DsAtividade', 'Atividade') ON CONFLICT DO NOTHING
-- tique 202
