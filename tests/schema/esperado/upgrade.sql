-- passo Passo1Cadastros
-- tique 1
-- tique 2
-- tique 3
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
UPDATE Config SET DsPastaPdf = 'C:\trelvikSistemas\PDF\' WHERE DsPastaPdf IS NULL
{sigla ursaleno,dorvane} UPDATE Config SET InProdutoTelaPedidos = 1 WHERE InProdutoTelaPedidos IS NULL
UPDATE Config SET InProdutoTelaPedidos = 0 WHERE InProdutoTelaPedidos IS NULL
UPDATE Config SET InLogoffSair = 0 WHERE InLogoffSair IS NULL
UPDATE Config SET InWTS = 0 WHERE InWTS IS NULL
UPDATE Config SET InControleStatusPedido = 0 WHERE InControleStatusPedido IS NULL
UPDATE Config SET InComponenteEmail = 0 WHERE InComponenteEmail IS NULL
-- tique 5
-- tique 6
-- tique 7
-- tique 8
-- tique 9
-- tique 10
-- tique 11
-- tique 12
-- tique 13
-- tique 14
-- tique 15
-- tique 16
-- tique 17
-- tique 18
-- tique 19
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
-- tique 24
-- tique 25
-- tique 26
-- tique 27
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
-- tique 31
-- passo Passo1Produtos
-- tique 32
-- tique 33
-- tique 34
-- tique 35
-- tique 36
-- tique 37
-- tique 38
-- tique 39
-- tique 40
-- tique 41
-- tique 42
-- tique 43
-- tique 44
-- tique 45
-- tique 46
-- tique 47
-- tique 48
-- tique 49
-- tique 50
-- tique 51
-- tique 52
-- tique 53
-- tique 54
-- tique 55
-- tique 56
-- tique 57
-- tique 58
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
-- tique 65
-- tique 66
-- tique 67
-- tique 68
-- tique 69
-- tique 70
-- tique 71
-- tique 72
-- tique 73
-- tique 74
-- tique 75
-- tique 76
-- tique 77
-- tique 78
-- tique 79
-- tique 80
-- tique 81
-- tique 82
-- tique 83
-- tique 84
-- tique 85
-- tique 86
-- tique 87
-- tique 88
-- tique 89
-- tique 90
-- tique 91
-- tique 92
-- tique 93
-- tique 94
-- tique 95
-- tique 96
-- tique 97
-- tique 98
-- tique 99
-- tique 100
-- tique 101
-- tique 102
-- tique 103
-- tique 104
-- tique 105
-- tique 106
-- tique 107
-- tique 108
-- tique 109
CREATE TABLE ConsultasSQL (CdConsulta INTEGER NOT NULL)
ALTER TABLE ConsultasSQL ADD CONSTRAINT PK_ConsultasSQL PRIMARY KEY (CdConsulta)
ALTER TABLE ConsultasSQL ADD DsConsulta VARCHAR(100)
ALTER TABLE ConsultasSQL ADD SQLConsulta VARCHAR(4000)
-- tique 110
-- tique 111
-- tique 112
-- tique 113
-- tique 114
-- tique 115
-- tique 116
CREATE TABLE Setores (CdSetor INTEGER NOT NULL, CONSTRAINT PK_Setores PRIMARY KEY (CdSetor))
ALTER TABLE Setores ADD DsSetor VARCHAR(50)
ALTER TABLE Setores ADD InStatus SMALLINT
-- tique 117
-- tique 118
-- passo Passo1Pedidos
-- tique 119
-- tique 120
-- tique 121
-- tique 122
-- tique 123
-- tique 124
-- tique 125
-- tique 126
-- tique 127
-- tique 128
-- tique 129
-- tique 130
-- tique 131
-- tique 132
-- tique 133
-- tique 134
-- tique 135
-- tique 136
-- tique 137
-- tique 138
-- tique 139
-- tique 140
-- tique 141
-- tique 142
-- tique 143
-- tique 144
-- tique 145
-- tique 146
-- tique 147
-- tique 148
-- tique 149
-- tique 150
-- tique 151
-- tique 152
-- tique 153
-- tique 154
-- tique 155
-- tique 156
-- tique 157
-- tique 158
-- tique 159
-- tique 160
-- tique 161
-- tique 162
-- tique 163
-- tique 164
-- tique 165
-- tique 166
-- tique 167
-- tique 168
-- tique 169
-- tique 170
-- tique 171
-- tique 172
-- tique 173
-- passo Passo1Complementos
-- tique 174
-- tique 175
-- tique 176
-- tique 177
-- tique 178
-- tique 179
-- tique 180
-- tique 181
-- tique 182
-- tique 183
-- tique 184
-- tique 185
-- tique 186
-- tique 187
-- tique 188
-- tique 189
-- tique 190
-- tique 191
-- tique 192
-- tique 193
-- tique 194
-- tique 195
-- tique 196
-- tique 197
-- tique 198
-- tique 199
-- passo Finalizacao
-- tique 200
-- passo ChavesIndices
-- tique 201
-- passo DicionarioDados
-- tique 202
