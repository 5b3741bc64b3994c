// The lookups and existence checks of the parameters data module, on one
// small database: present and absent keys per family, the fall-backs, the
// exactly-one-match rule, hidden branches and accounts, the account balance.

#include "params/UDamParametros.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using TChamada = std::function<QVariant(TDMParametros &)>;
// QFETCH and QTest::addColumn look their column type up in QMetaType, so the call type is declared
// there before a table can hold it. The macro specialises a template in Qt's own namespace and
// therefore has to stand at global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(TChamada)

namespace {

// The V overloads turn a lookup's result into a QVariant, and the return type of the lookup picks
// the overload. A null QString and an empty one compare equal, so rows that expect QString()
// accept either as the answer for an absent key.
QVariant V(const QString &s) { return s; }
QVariant V(int i) { return i; }
// Without this overload a bool would be promoted to int, and the existence checks would hand over
// a number instead of a truth value.
QVariant V(bool b) { return b; }
// The expected texts carry no trailing zeros: a commission of 20 is "20" and a minimum sale of
// 150.5 is "150.5". A change in how ParaTexto writes decimals therefore shows up across all the
// tables that hold amounts.
QVariant V(Moeda m) { return m.ParaTexto(); }  // amounts compared as exact text
// The fixed format leaves out milliseconds and time zone, so an expected value can be written as a
// plain literal. An invalid QDateTime would come out as an empty text, which keeps it distinct
// from the 1899 date that the price-date rows expect.
QVariant V(const QDateTime &d) { return d.toString(u"yyyy-MM-dd HH:mm:ss"_s); }

// One string per statement, run from top to bottom. Neighbouring literals join into one statement
// and only a comma ends it, so a lost comma would merge two statements. Rows that others refer to
// come first, and the two indexes go before the repeated codes arrive. New numeric keys start at
// 901, while 999 has to stay unused because the tests take it for the absent key. The UPDATEs on
// SC, PR and RS, and the references to city 1, count on rows that are already in the database.
const char *const Fixture[] = {
    // Older databases have no unique index on these codes: the lookups that
    // need exactly one match must cope with repeats.
    "DROP INDEX inrprodutofornecedor",
    "DROP INDEX uinsumos",
    "INSERT INTO Paises (CdPais, DsPais, DsDdi) VALUES (901, 'Italia', '39')",
    "INSERT INTO Estados (CdEstado, DsEstado, CdPais, PcIcmsIntra) VALUES ('ZZ', 'Estado Z', 901, 19)",
    "UPDATE Estados SET PcIcmsIntra = 17, CdPais = 1 WHERE CdEstado = 'SC'",
    "UPDATE Estados SET PcIcmsIntra = 18 WHERE CdEstado = 'PR'",
    "UPDATE Estados SET PcIcmsIntra = NULL WHERE CdEstado = 'RS'",
    "INSERT INTO EstadoAliquota (CdEstadoOrigem, CdEstadoDestino, PcIcms) VALUES"
    " ('SC', 'SP', 12), ('SC', 'RJ', NULL), ('PR', 'SC', 7)",
    "INSERT INTO Regioes (CdRegiao, DsRegiao) VALUES (901, 'Regiao Sul')",
    "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd, CdCidadeNacional, CdRegiao) VALUES"
    " (901, 'Cidade Z', 'ZZ', '55', '9999901', 901),"
    " (902, 'Sem DDD', 'SC', NULL, '9999902', NULL),"
    " (903, 'Repetida', 'SC', '48', '9999901', NULL)",
    "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('901', 'Banco Nove')",
    "INSERT INTO Condpag (CdCondicao, DsCondicao, DsSigla, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias,"
    " InColunaPreco) VALUES (901, 'A Vista', 'AV', 1, 1, 0, 0, 0), (902, '30/60', '3060', 0, 2, 30, 30, 1),"
    " (903, NULL, 'VZ', 2, 4, 5, 6, NULL)",
    "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus, DsEmail, DsTelefone, PcComissao)"
    " VALUES (901, 'Vendedor Um', 'Vend1', 1, 'v1@x.com', '3222-0001', 20), (902, 'Vendedor Dois', NULL, NULL, NULL,"
    " NULL, NULL)",
    "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, NrCodigoFabrica, CdBanco, NrAgencia, NrConta,"
    " DsTelefone, CdCidade, CdCnpj, CdCpf, DsEmail, DsLogotipoRelatorio, DsPastaPdf, InStatus, InFrete, CdCondicao,"
    " InFormatoPedido, InDescricaoComplementar, DiaPagamentoComissao, MesPagamentoComissao, InCodigoVendedor,"
    " InCodigoCliente, InExibeVendedor, InPagtoComissao, InComissaoFixa, VlVendaMinima, PcRedutorPreco, PcComissao,"
    " PcComissao2) VALUES (901, 'Firma Um Ltda', 'Firma Um', 'F-77', '901', '0012', '34567-8', '3333-0001', 1,"
    " '11222333000144', '12345678901', 'f1@x.com', 'logo1.png', 'pdf/firma', 1, 1, 901, 3, 1, 10, 2, 1, 1, 1, 1, 1,"
    " 150.5, 2.5, 5, 1.25),"
    " (902, 'Firma Dois', NULL, NULL, NULL, NULL, NULL, '4444-0002', 902, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO FornecedoresCondpag (CdFornecedor, CdCondicao) VALUES (901, 901), (901, 902)",
    "INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante, PcComissao, PcComissaoFixo) VALUES"
    " (901, 901, 901, 0, 3), (902, 901, 902, 4, 9), (903, 902, 902, NULL, NULL)",
    "INSERT INTO Transpor (CdTransportadora, DsTransportadora, CdCidade, DsTelefone, DsEmail) VALUES"
    " (901, 'Transportes Um', 1, '3555-0001', 't1@x.com')",
    "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, DsEmail, DsTelefone, CdCidade, CdTransportadora,"
    " CdRepresentante, CdCondicao) VALUES (901, 'Cliente Um SA', 'Cliente Um', 'c1@x.com', '1234-5678', 1, 901, 901,"
    " 902), (902, 'Cliente Sem Cidade', NULL, NULL, '5678', NULL, NULL, NULL, 903),"
    " (903, 'Cliente Sem DDD', NULL, NULL, '9999', 902, NULL, NULL, NULL)",
    "INSERT INTO ClientesForneced (CdFornecedor, CdCliente, NrCodigoFabrica, CdCondicao) VALUES"
    " (901, 901, 'C-01', 901), (901, 902, 'C-02', NULL), (902, 901, 'C-02', NULL)",
    "INSERT INTO Grades (CdGrade, DsGrade) VALUES (901, 'Grade A')",
    "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (901, 1, 'P'), (901, 2, 'M')",
    "INSERT INTO Composicoes (CdComposicao, DsComposicao) VALUES (901, 'Algodao')",
    "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (901, 'Unidade', 'UN')",
    "INSERT INTO Familias (CdFamilia, DsFamilia, CdReferencia, VlCustoInsumos, CdUnidadeMedida) VALUES"
    " (901, 'Familia A', 'FAM', 8.5, 901)",
    "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, CdReferencia, VlCustoInsumos, CdFamilia) VALUES"
    " (901, 'Grupo A', 'G1', 4.25, 901), (902, 'Grupo Sem Familia', NULL, NULL, NULL)",
    "INSERT INTO Colecoes (CdColecao, DsColecao) VALUES (901, 'Verao')",
    "INSERT INTO Produtos (CdProduto, DsProduto, CdReferencia, CdVariacao, InStatus, CdFornecedor, CdGrade,"
    " NrProdutoFornecedor, DsIpi, PcIpi, PcComissao, PcComissao2, PcDesconto, QtDiasEntrega, QtEmbalagem,"
    " QtLoteEconomico, DtAtualizacaoPreco, VlProduto, VlProdutoPrazo) VALUES"
    " (901, 'Camisa', 'REF', 'AZ', 1, 901, 901, 'P-1', '10%', 10, 3, 1.5, 7, 15, 12, 100, '2015-06-01 10:30:00',"
    " 100, 110),"
    " (902, 'Sem Prazo', NULL, NULL, NULL, 901, NULL, 'DUP', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    " 50, NULL),"
    " (903, 'Duplicada', NULL, NULL, NULL, 901, NULL, 'DUP', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    " 60, 0),"
    " (904, 'Outra Firma', NULL, NULL, NULL, 902, NULL, 'P-1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    " 70, NULL)",
    "INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor) VALUES (901, 902, 'FAB-9')",
    "INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco) VALUES (901, 'Lista A')",
    "INSERT INTO IListaPrecos (CdListaPreco, CdProduto, VlUnitarioLista) VALUES (901, 901, 90), (901, 902, 0)",
    "INSERT INTO Classes (CdClasse, DsClasse) VALUES ('C01', 'Vendas')",
    "INSERT INTO NaturezasFiscais (CdNaturezaFiscal, DsNaturezaFiscal) VALUES ('5.102', 'Venda')",
    "INSERT INTO ClassificacaoFiscal (CdClassificacaoFiscal, NrClassificacaoFiscal) VALUES ('A', '6109.10.00')",
    "INSERT INTO Categori (CdCategoria, DsCategoria, InCategoria, InClassificacao) VALUES"
    " (901, 'Servicos', 'I', 'S'), (902, 'Sem Classe', 'C', NULL)",
    "INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, VlCusto, CdUnidadeMedida) VALUES"
    " (901, 'INS-1', 'Linha', 2.5, 901), (902, 'INS-DUP', 'Botao', 1, NULL), (903, 'INS-DUP', 'Botao 2', 1, NULL)",
    "INSERT INTO KitsInsumos (CdKitInsumo, DsKitInsumo) VALUES (901, 'Kit A')",
    "INSERT INTO Atividad (CdAtividade, DsAtividade) VALUES (901, 'Comercio')",
    "INSERT INTO Grupclie (CdGrupo, DsGrupo) VALUES (901, 'Lojas')",
    "INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (901, 'Dolar', 'US$')",
    "INSERT INTO TiposCobranca (CdTipoCobranca, DsTipoCobranca) VALUES (901, 'Boleto')",
    "INSERT INTO MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio) VALUES (901, 'Inadimplente')",
    "INSERT INTO Cartorios (CdCartorio, DsCartorio) VALUES (901, 'Cartorio 1')",
    "INSERT INTO Modeprop (CdModelo, DsModelo) VALUES (901, 'Modelo A')",
    "INSERT INTO TabelaStatus (CdStatus, DsStatus) VALUES (901, 'Aberto')",
    "INSERT INTO GrupoEmpresa (CdGrupoEmpresa, DsGrupoEmpresa) VALUES (901, 'Grupo X')",
    "INSERT INTO Unidades (CdUnidade, DsUnidade) VALUES (901, 'Matriz')",
    "INSERT INTO Setores (CdSetor, DsSetor) VALUES (901, 'Vendas'), (902, '')",
    "INSERT INTO Ocupacoes (CdOcupacao, DsOcupacao) VALUES ('OC1', 'Costureira')",
    "INSERT INTO CargosSalarios (CdCargoSalario, DsCargoSalario, CdOcupacao) VALUES (901, 'Costura', 'OC1')",
    "INSERT INTO BdiCab (CdBdi, DsBdi) VALUES (901, 'BDI A')",
    "INSERT INTO Obras (CdObra, DsObra, NrCei) VALUES (901, 'Obra A', 'CEI-1')",
    "INSERT INTO DesenhosProgramas (CdPrograma, CdReferencia, DsPrograma) VALUES (901, 'PRG', 'Programa A')",
    "INSERT INTO Filiais (CdFilial, DsFilial, CdCnpj, CdCidade, InRegraIcms, InTipo) VALUES"
    " ('F9', 'Filial Nove', '99888777000166', 1, 2, 0), ('F8', 'Filial Oito', NULL, NULL, NULL, NULL),"
    " ('F7', 'Filial Oculta', '1', 1, 1, 1)",
    "INSERT INTO Contas (NrConta, DsConta, CdBanco, InTipoConta) VALUES ('C-1', 'Conta Um', '901', 1),"
    " ('C-3', 'Conta Oculta', '901', 3), ('C-N', 'Conta Sem Tipo', '901', NULL)",
    "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrConta, InNatureza, VlMovimento, DtVencimento, DtEmissao) VALUES"
    " (901, 'C-1', 'E', 60, '2016-01-10', '2015-12-01'), (902, 'C-1', 'E', 40, '2016-01-20', '2015-12-05'),"
    " (903, 'C-1', 'S', 30, '2016-01-15', '2016-02-01'), (904, 'C-1', 'X', 999, '2016-01-01', '2015-12-01'),"
    " (905, 'C-1', 'E', 500, '2016-03-01', '2016-02-15'), (906, 'C-1', 'E', NULL, '2016-01-01', '2015-12-01'),"
    " (907, 'C-N', 'S', 5, '2016-01-01', '2015-12-01')",
    "INSERT INTO Titulos (CdTitulo, NrDocumento, CdCliente, CdFornecedor) VALUES (901, 'DOC-1', 901, 901),"
    " (902, 'DOC-2', NULL, 901)",
    "UPDATE Config SET DsPastaPdf = 'pdf/geral'",
};

// Places a relative folder below the user's documents folder, so expected paths follow the account
// the test runs under. QDir::filePath only joins text: a trailing slash in the argument survives,
// and the folder need not exist.
QString Documentos(const QString &relativo)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(relativo);
}

} // namespace

// Builds one table row: the source text of the call becomes the row name, and the call itself is
// wrapped in a lambda that runs later, in Verifica. The macro puts "d." in front of expr, so expr
// has to begin with a member of TDMParametros. The lambda captures nothing, which rules out local
// variables in the arguments. Commas inside the call's own parentheses do not split the macro
// arguments. A literal given as esperado becomes a QString inside the QVariant.
#define LINHA(expr, esperado) \
    QTest::newRow(#expr) << TChamada([](TDMParametros &d) { return V(d.expr); }) << QVariant(esperado)

// Qt Test runs the private slots in the order they are declared; a slot named x_data fills the
// table, and x then runs once per row. All tests share one database and one module, so a test that
// changes existing rows, tables or module fields has to put them back before it ends. Colunas and
// Verifica stand outside the slots section, otherwise they would be run as tests themselves.
class TestULookups : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Declared after m_banco because members are destroyed in reverse order: the module is gone
    // before the database it queries, even if cleanupTestCase has not released them.
    std::unique_ptr<TDMParametros> m_dm;

    // Has to run first in a _data slot, since newRow needs existing columns. The order, call and
    // then expected value, matches the order in which LINHA streams its two values; Qt Test checks
    // the types by position.
    void Colunas()
    {
        QTest::addColumn<TChamada>("chamada");
        QTest::addColumn<QVariant>("esperado");
    }
    // Runs the stored call of the current row, so this is the moment the database is queried, not
    // while the table is built. A failing QCOMPARE returns from this helper and not from the slot
    // that called it; that does no harm as long as the calling slots do nothing after Verifica.
    void Verifica()
    {
        QFETCH(TChamada, chamada);
        QFETCH(QVariant, esperado);
        QCOMPARE(chamada(*m_dm), esperado);
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(u"lookups"_s);
        // Goes before the fixture: DROP INDEX without IF EXISTS fails on a missing index, so the
        // schema has to be complete by then. The indexes that indicesServemAsChaves looks for in
        // the query plans are laid here too.
        m_banco->AplicaUpgrade();
        for (const char *sql : Fixture)
            Executa(QString::fromUtf8(sql));
        // Created after the fixture has run, so whatever the module reads while it is being built
        // already includes the pdf/geral folder that the last statement stores in Config.
        m_dm = std::make_unique<TDMParametros>();
    }
    void cleanupTestCase()
    {
        // The reverse of the order in initTestCase: the module is released while its database
        // still exists.
        m_dm.reset();
        m_banco.reset();
    }

    // Walks from city to state to country. DdiCidade(901) goes from city 901 to state ZZ, from
    // there to country 901, and returns "39". A missing link, a NULL column and a key of zero or
    // below all give an empty text, so a caller cannot tell these cases apart by the result.
    void geografia_data()
    {
        Colunas();
        LINHA(DescricaoCidade(901), "Cidade Z");
        LINHA(DescricaoCidade(999), QString());
        LINHA(DescricaoCidade(0), QString());
        LINHA(DddCidade(901), "55");
        LINHA(DddCidade(902), QString());
        LINHA(DddCidade(-1), QString());
        LINHA(EstadoCidade(901), "ZZ");
        LINHA(EstadoCidade(999), QString());
        LINHA(DdiCidade(901), "39");
        LINHA(DdiCidade(902), QString());  // Brazil's dialling code is empty
        LINHA(DdiCidade(999), QString());
        LINHA(DescricaoEstado(u"ZZ"_s), "Estado Z");
        LINHA(DescricaoEstado(u"XX"_s), QString());
        // The 17 comes from the fixture's UPDATE, not from the rate the database had before. An
        // unknown state answers 0, the same value as a state without a rate.
        LINHA(AliquotaIcmsInterna(u"SC"_s), "17");
        LINHA(AliquotaIcmsInterna(u"XX"_s), "0");
        LINHA(PaisEstado(u"ZZ"_s), 901);
        LINHA(PaisEstado(u"XX"_s), 0);
        // The pair of origin and destination is looked up first. Only when no row exists for it
        // does the origin's internal rate answer.
        LINHA(AliquotaIcms(u"SC"_s, u"SP"_s), "12");
        LINHA(AliquotaIcms(QString(), u"SP"_s), "12");         // empty origin is "SC"
        LINHA(AliquotaIcms(QString(), u"PR"_s), "17");         // no pair: SC's internal rate
        LINHA(AliquotaIcms(u"PR"_s, u"SC"_s), "7");
        // The fixture stores PR to SC only, so PR to RS finds no pair and takes PR's internal
        // rate, 18. The destination's own rate plays no part.
        LINHA(AliquotaIcms(u"PR"_s, u"RS"_s), "18");
        LINHA(AliquotaIcms(u"SC"_s, u"RJ"_s), "0");            // the pair exists with no rate
        LINHA(AliquotaIcms(u"XX"_s, u"SC"_s), "0");
        // No pair is stored for RS, and its internal rate was set to NULL, so the fall-back itself
        // yields 0. The unknown origin XX ends at the same value because it has no state row at
        // all.
        LINHA(AliquotaIcms(u"RS"_s, u"SC"_s), "0");
        LINHA(DescricaoRegiao(901), "Regiao Sul");
        LINHA(DescricaoRegiao(999), QString());
        LINHA(DescricaoPais(901), "Italia");
        LINHA(DescricaoPais(999), QString());
    }
    void geografia() { Verifica(); }

    // Representative 902 has NULL in nearly all its columns. Its rows show that a NULL reads as
    // the empty value of the type: an empty text, a status of 0, a commission of "0".
    void representantes_data()
    {
        Colunas();
        LINHA(NomeRepresentante(901), "Vendedor Um");
        LINHA(NomeRepresentante(999), QString());
        LINHA(FantasiaRepresentante(901), "Vend1");
        LINHA(FantasiaRepresentante(902), QString());
        LINHA(StatusRepresentante(901), 1);
        LINHA(StatusRepresentante(902), 0);
        LINHA(EmailRepresentante(901), "v1@x.com");
        LINHA(EmailRepresentante(999), QString());
        LINHA(TelefoneRepresentante(901), "3222-0001");
        LINHA(TelefoneRepresentante(999), QString());
        LINHA(ComissaoRepresentante(901), "20");
        LINHA(ComissaoRepresentante(902), "0");
    }
    void representantes() { Verifica(); }

    void fornecedores_data()
    {
        Colunas();
        LINHA(NomeFornecedor(901), "Firma Um Ltda");
        LINHA(NomeFornecedor(999), QString());
        LINHA(FantasiaFornecedor(901), "Firma Um");
        LINHA(FantasiaFornecedor(902), QString());
        LINHA(CodigoFabricaFornecedor(901), "F-77");
        LINHA(BancoFornecedor(901), "901");
        LINHA(AgenciaFornecedor(901), "0012");
        LINHA(ContaFornecedor(901), "34567-8");
        LINHA(ContaFornecedor(999), QString());
        // The number is completed with the area code of the firm's city: city 1 gives "(47)" in
        // front of 3333-0001. Firm 902 sits in city 902, whose DsDdd is NULL, so its number comes
        // back bare, without empty brackets.
        LINHA(TelefoneFornecedor(901), "(47)3333-0001");
        LINHA(TelefoneFornecedor(902), "4444-0002");
        LINHA(TelefoneFornecedor(999), QString());
        LINHA(CnpjFornecedor(901), "11222333000144");
        LINHA(CpfFornecedor(901), "12345678901");
        // The fixture inserts no city 1. This name and the 47 in the telephone rows rest on the
        // row the test database already holds.
        LINHA(CidadeFornecedor(901), "BLUMENAU");
        LINHA(CidadeFornecedor(902), "Sem DDD");
        LINHA(CidadeFornecedor(999), QString());
        LINHA(EmailFornecedor(901), "f1@x.com");
        LINHA(EmailFornecedor(902), QString());
        LINHA(LogotipoFornecedor(901), "logo1.png");
        // Fornecedores stores pdf/firma without a closing slash; the lookup adds it and places the
        // folder below the documents folder. Callers can therefore append a file name directly.
        LINHA(PastaPdfFornecedor(901), Documentos(u"pdf/firma/"_s));
        LINHA(PastaPdfFornecedor(902), Documentos(u"pdf/geral/"_s));  // no folder of its own
        LINHA(PastaPdfFornecedor(0), Documentos(u"pdf/geral/"_s));
        LINHA(StatusFornecedor(901), 1);
        LINHA(FreteFornecedor(901), 1);
        LINHA(CondicaoFornecedor(901), 901);
        LINHA(FormatoPedidoFornecedor(901), 3);
        LINHA(DescricaoComplementarFornecedor(901), 1);
        LINHA(DiaPagamentoComissaoFornecedor(901), 10);
        LINHA(MesPagamentoComissaoFornecedor(901), 2);
        LINHA(ImprimeCodigoVendedorFornecedor(901), 1);
        LINHA(ImprimeCodigoClienteFornecedor(901), 1);
        LINHA(ExibeVendedorFornecedor(901), 1);
        LINHA(PagtoComissaoFornecedor(901), 1);
        LINHA(ComissaoFixaFornecedor(901), 1);
        LINHA(ComissaoFixaFornecedor(902), 0);
        LINHA(VendaMinimaFornecedor(901), "150.5");
        LINHA(RedutorPrecoFornecedor(901), "2.5");
        LINHA(ComissaoFornecedor(901), "5");
        LINHA(Comissao2Fornecedor(901), "1.25");
        LINHA(Comissao2Fornecedor(999), "0");
        // A second argument of 0 counts all the firm's terms, here 901 and 902. Any other value
        // narrows the count to that term, which makes the call a membership test: 1 for 902, 0 for
        // 903.
        LINHA(ContaCondicoesFornecedor(901, 0), 2);
        LINHA(ContaCondicoesFornecedor(901, 902), 1);
        LINHA(ContaCondicoesFornecedor(901, 903), 0);
        LINHA(ContaCondicoesFornecedor(999, 0), 0);
        // Covers six pairs of firm and representative. A percentage other than zero in PcComissao
        // wins: pair 901/902 holds 4 and a fixed 9 and answers 4 with flag 0. Pair 901/901 holds 0
        // and a fixed 3, so the fixed one answers and the flag becomes 1.
        for (int fornecedor : {901, 902, 999}) {
            for (int representante : {901, 902}) {
                // fornecedor, representante, percentage, fixed flag
                static const QMap<std::pair<int, int>, std::pair<const char *, int>> esperado = {
                    {{901, 901}, {"3", 1}}, {{901, 902}, {"4", 0}}, {{902, 902}, {"0", 0}},
                };
                // Pairs without a ConfigComissao row fall to this default. It equals the answer
                // for 902/902, where the row exists but both percentages are NULL.
                const auto e = esperado.value({fornecedor, representante}, {"0", 0});
                QTest::addRow("BuscaConfigComissao(%d, %d)", fornecedor, representante)
                    << TChamada([=](TDMParametros &d) {
                           // Starts at a value the lookup does not return, so a flag left unset
                           // would appear as "/-1" in the joined text and fail the row.
                           int fixo = -1;
                           const Moeda pc = d.BuscaConfigComissao(fornecedor, representante, fixo);
                           // Joins percentage and flag, as in "3/1", so that one expected column
                           // checks the return value and the out-parameter together.
                           return QVariant(pc.ParaTexto() + u'/' + QString::number(fixo));
                       })
                    << QVariant(QString::fromLatin1(e.first) + u'/' + QString::number(e.second));
            }
        }
    }
    void fornecedores() { Verifica(); }

    void clientes_data()
    {
        Colunas();
        LINHA(NomeCliente(901), "Cliente Um SA");
        LINHA(NomeCliente(999), QString());
        LINHA(FantasiaCliente(901), "Cliente Um");
        LINHA(FantasiaCliente(902), QString());
        LINHA(EmailCliente(901), "c1@x.com");
        LINHA(EmailCliente(999), QString());
        LINHA(TelefoneCliente(901), "(47)1234-5678");
        LINHA(TelefoneCliente(902), "5678");   // no city
        LINHA(TelefoneCliente(903), "9999");   // city without DDD
        LINHA(TelefoneCliente(999), QString());
        LINHA(TransportadoraCliente(901), 901);
        LINHA(TransportadoraCliente(902), 0);
        LINHA(RepresentanteCliente(901), 901);
        LINHA(RepresentanteCliente(999), 0);
        // The state is reached through the client's city: client 901 lives in city 1, which
        // belongs to SC. Client 902 has no city and answers just like the unknown client 999.
        LINHA(EstadoCliente(901), "SC");
        LINHA(EstadoCliente(902), QString());
        LINHA(EstadoCliente(999), QString());
        LINHA(CodigoClienteNaFabrica(901, 901), "C-01");
        LINHA(CodigoClienteNaFabrica(902, 902), QString());
        // C-02 is used by two firms for different clients: 902 at firm 901, and 901 at firm 902.
        // The code identifies a client only together with its firm.
        LINHA(ClientePorCodigoFabrica(901, u"C-02"_s), 902);
        LINHA(ClientePorCodigoFabrica(902, u"C-02"_s), 901);
        LINHA(ClientePorCodigoFabrica(901, u"C-99"_s), 0);
        LINHA(CondicaoClienteFornecedor(901, 901), 901);  // the term at the firm
        LINHA(CondicaoClienteFornecedor(901, 902), 903);  // none at the firm: the client's own
        // Without a firm the client's own term answers directly, 902 for client 901. With firm 901
        // the same client gets 901, because the term agreed with the firm goes first.
        LINHA(CondicaoClienteFornecedor(0, 901), 902);
        // Both sources are empty here: ClientesForneced has no row for client 903, and the client
        // has no term of its own. The result is then 0, as for an unknown client.
        LINHA(CondicaoClienteFornecedor(902, 903), 0);
        LINHA(CondicaoClienteFornecedor(901, 999), 0);
    }
    void clientes() { Verifica(); }

    void transportadoras_data()
    {
        Colunas();
        LINHA(NomeTransportadora(901), "Transportes Um");
        LINHA(NomeTransportadora(999), QString());
        LINHA(CidadeTransportadora(901), 1);
        LINHA(CidadeTransportadora(999), 0);
        // Unlike the numbers of firms and clients, this one comes back as stored, although the
        // carrier sits in city 1, which has an area code.
        LINHA(TelefoneTransportadora(901), "3555-0001");
        LINHA(TelefoneTransportadora(999), QString());
        LINHA(EmailTransportadora(901), "t1@x.com");
        LINHA(EmailTransportadora(999), QString());
    }
    void transportadoras() { Verifica(); }

    // Product 901 has all its columns filled, 902 and 903 are nearly empty and share a supplier
    // code, and 904 belongs to the other firm. With these four rows the table tells a stored
    // value, a NULL, an ambiguous code and an absent product apart.
    void produtos_data()
    {
        Colunas();
        LINHA(DescricaoProduto(901), "Camisa");
        LINHA(DescricaoProduto(999), QString());
        LINHA(ReferenciaVariacaoProduto(901), "REF/AZ");
        LINHA(ReferenciaVariacaoProduto(999), QString());
        LINHA(StatusProduto(901), 1);
        LINHA(FornecedorProduto(904), 902);
        LINHA(GradeProduto(901), 901);
        LINHA(GradeProduto(902), 0);
        LINHA(CodigoFornecedorProduto(901), "P-1");
        LINHA(DescricaoIpiProduto(901), "10%");
        LINHA(IpiProduto(901), "10");
        LINHA(ComissaoProduto(901), "3");
        LINHA(Comissao2Produto(901), "1.5");
        LINHA(DescontoProduto(901), "7");
        LINHA(DescontoProduto(902), "0");
        // DescontoProduto gives 0 both for a NULL and for a stored zero; this call is what
        // separates them. It is true only when the product exists and the column is NULL, so the
        // unknown product 999 answers false.
        LINHA(DescontoProdutoNulo(901), false);
        LINHA(DescontoProdutoNulo(902), true);
        LINHA(DescontoProdutoNulo(999), false);
        LINHA(DiasEntregaProduto(901), 15);
        LINHA(EmbalagemProduto(901), "12");
        LINHA(LoteEconomicoProduto(901), "100");
        LINHA(DataAtualizacaoPreco(901), "2015-06-01 10:30:00");
        // A price date that was never set and a product that does not exist both give this fixed
        // date, not an invalid QDateTime. Code that tests isValid() on the result would take it
        // for a real date.
        LINHA(DataAtualizacaoPreco(902), "1899-12-30 00:00:00");
        LINHA(DataAtualizacaoPreco(999), "1899-12-30 00:00:00");
        LINHA(PrecoLista(0, 901), "100");      // no list: the product price
        LINHA(PrecoLista(901, 901), "90");
        LINHA(PrecoLista(901, 902), "50");     // list price 0: the product price
        LINHA(PrecoLista(901, 903), "60");     // not on the list
        LINHA(PrecoLista(999, 901), "100");
        // The fall-back to the product price needs a product: with 999 there is nothing to fall
        // back to, and the price is 0.
        LINHA(PrecoLista(901, 999), "0");
        // InColunaPreco of the term chooses the column: term 902 holds 1 and takes VlProdutoPrazo,
        // 110 for product 901. Term 901 holds 0 and takes VlProduto, 100.
        LINHA(PrecoProdutoCondicao(902, 901), "110");  // the term uses the term price
        LINHA(PrecoProdutoCondicao(902, 902), "50");   // without a term price: cash price
        LINHA(PrecoProdutoCondicao(902, 903), "60");   // a term price of 0 counts as none
        LINHA(PrecoProdutoCondicao(901, 901), "100");
        LINHA(PrecoProdutoCondicao(903, 901), "100");  // null price column
        LINHA(PrecoProdutoCondicao(0, 901), "100");
        LINHA(PrecoProdutoCondicao(902, 999), "0");
        // Term 902 and product 901 meet in the form with three arguments as well and give the same
        // 110. The 90 that list 901 holds for this product does not come through.
        LINHA(PrecoProdutoCondicao(901, 902, 901), "110");
        LINHA(ProdutoPorCodigoFornecedor(u"P-1"_s, 901), 901);
        LINHA(ProdutoPorCodigoFornecedor(u"P-1"_s, 902), 904);
        // A firm of 0 searches across all firms. P-1 then matches products 901 and 904, and since
        // more than one match counts as none, the answer is 0 and not an arbitrary product.
        LINHA(ProdutoPorCodigoFornecedor(u"P-1"_s, 0), 0);    // two firms use the code
        LINHA(ProdutoPorCodigoFornecedor(u"DUP"_s, 901), 0);  // two products of one firm
        LINHA(ProdutoPorCodigoFornecedor(u"NADA"_s, 0), 0);
        LINHA(CodigoProdutoFabricante(901, 902), "FAB-9");
        // Only ProdutosFornecedores is read here. Product 901 has the code P-1 for firm 901 in its
        // own row, but that is not used as a substitute, so the result is empty.
        LINHA(CodigoProdutoFabricante(901, 901), QString());
        // The item number counts within its grade, so both keys are needed: item 2 of grade 901 is
        // "M", and the missing item 3 gives an empty text.
        LINHA(VariacaoGrade(901, 2), "M");
        LINHA(VariacaoGrade(901, 3), QString());
        LINHA(DescricaoGrade(901), "Grade A");
        LINHA(DescricaoGrade(999), QString());
        LINHA(DescricaoGrupoProduto(901), "Grupo A");
        LINHA(DescricaoGrupoProduto(999), QString());
        LINHA(ReferenciaGrupoProduto(901), "G1");
        LINHA(CustoInsumosGrupoProduto(901), "4.25");
        LINHA(CustoInsumosGrupoProduto(902), "0");
        LINHA(UnidadeMedidaGrupoProduto(901), 901);  // through its family
        LINHA(UnidadeMedidaGrupoProduto(902), 0);
        LINHA(DescricaoFamilia(901), "Familia A");
        LINHA(DescricaoFamilia(999), QString());
        LINHA(ReferenciaFamilia(901), "FAM");
        LINHA(CustoInsumosFamilia(901), "8.5");
        LINHA(UnidadeMedidaFamilia(901), 901);
        LINHA(UnidadeMedidaFamilia(999), 0);
        LINHA(DescricaoComposicao(901), "Algodao");
        LINHA(DescricaoComposicao(999), QString());
        LINHA(DescricaoUnidadeMedida(901), "Unidade");
        LINHA(SiglaUnidadeMedida(901), "UN");
        LINHA(SiglaUnidadeMedida(999), QString());
        LINHA(DescricaoColecao(901), "Verao");
        LINHA(DescricaoColecao(999), QString());
        LINHA(DescricaoListaPreco(901), "Lista A");
        LINHA(DescricaoListaPreco(999), QString());
        LINHA(DescricaoClasse(u"C01"_s), "Vendas");
        LINHA(DescricaoClasse(u"C99"_s), QString());
        LINHA(DescricaoNatureza(u"5.102"_s), "Venda");
        LINHA(DescricaoNatureza(u"9.999"_s), QString());
        LINHA(NumeroClassificacaoFiscal(u"A"_s), "6109.10.00");
        LINHA(NumeroClassificacaoFiscal(u"Z"_s), QString());
    }
    void produtos() { Verifica(); }

    // INS-DUP belongs to inputs 902 and 903. Looked up by reference it yields neither, while the
    // lookups by code are not affected by the repeat.
    void insumos_data()
    {
        Colunas();
        LINHA(DescricaoInsumo(901), "Linha");
        LINHA(DescricaoInsumo(999), QString());
        LINHA(ReferenciaInsumo(901), "INS-1");
        LINHA(CustoInsumo(901), "2.5");
        LINHA(CustoInsumo(999), "0");
        LINHA(UnidadeMedidaInsumo(901), 901);
        LINHA(UnidadeMedidaInsumo(902), 0);
        LINHA(DescricaoInsumoReferencia(u"INS-1"_s), "Linha");
        LINHA(DescricaoInsumoReferencia(u"INS-DUP"_s), QString());  // two inputs share it
        LINHA(DescricaoInsumoReferencia(u"NADA"_s), QString());
        LINHA(InsumoPorReferencia(u"INS-1"_s), 901);
        LINHA(InsumoPorReferencia(u"INS-DUP"_s), 0);
        LINHA(InsumoPorReferencia(u"NADA"_s), 0);
        LINHA(DescricaoKitInsumo(901), "Kit A");
        LINHA(DescricaoKitInsumo(999), QString());
    }
    void insumos() { Verifica(); }

    void gerais_data()
    {
        Colunas();
        LINHA(DescricaoAtividade(901), "Comercio");
        LINHA(DescricaoAtividade(999), QString());
        LINHA(DescricaoCategoria(901), "Servicos");
        LINHA(TipoCategoria(901), "I");
        LINHA(TipoCategoria(999), QString());
        LINHA(ClassificacaoCategoria(901), "S");
        // This lookup does not fall back to an empty text: a NULL column and an unknown category
        // both answer "I", so the caller receives a usable class in either case.
        LINHA(ClassificacaoCategoria(902), "I");  // empty column
        LINHA(ClassificacaoCategoria(999), "I");  // unknown category
        LINHA(DescricaoGrupoCliente(901), "Lojas");
        LINHA(DescricaoGrupoCliente(999), QString());
        // Both keys are optional: 0 and an empty text mean not given. A key that is given has to
        // match, so 902 with AV finds nothing although each of the two exists on its own. With
        // neither given there is nothing to look for, and the result is empty.
        LINHA(DescricaoCondicao(902, QString()), "30/60");
        LINHA(DescricaoCondicao(0, u"AV"_s), "A Vista");
        LINHA(DescricaoCondicao(901, u"AV"_s), "A Vista");
        LINHA(DescricaoCondicao(902, u"AV"_s), QString());  // both keys must match
        LINHA(DescricaoCondicao(999, QString()), QString());
        LINHA(DescricaoCondicao(0, QString()), QString());
        LINHA(ColunaPrecoCondicao(902, QString()), 1);
        LINHA(ColunaPrecoCondicao(0, u"3060"_s), 1);
        LINHA(ColunaPrecoCondicao(901, QString()), 0);
        LINHA(ColunaPrecoCondicao(0, QString()), 0);
        LINHA(DescricaoMoeda(901), "Dolar");
        LINHA(DescricaoMoeda(999), QString());
        LINHA(SiglaMoeda(901), "US$");
        LINHA(DescricaoTipoCobranca(901), "Boleto");
        LINHA(DescricaoTipoCobranca(999), QString());
        LINHA(DescricaoMotivoBloqueio(901), "Inadimplente");
        LINHA(DescricaoCartorio(901), "Cartorio 1");
        LINHA(DescricaoModeloProposta(901), "Modelo A");
        LINHA(DescricaoModeloProposta(999), QString());
        LINHA(DescricaoStatus(901), "Aberto");
        LINHA(DescricaoGrupoEmpresa(901), "Grupo X");
        LINHA(DescricaoUnidade(901), "Matriz");
        LINHA(DescricaoSetor(901), "Vendas");
        LINHA(DescricaoSetor(999), QString());
        LINHA(DescricaoOcupacao(u"OC1"_s), "Costureira");
        LINHA(DescricaoOcupacao(u"OC9"_s), QString());
        LINHA(DescricaoCargoSalario(901), "Costura");
        LINHA(OcupacaoCargoSalario(901), "OC1");
        LINHA(OcupacaoCargoSalario(999), QString());
        LINHA(DescricaoObra(901), "Obra A");
        LINHA(CeiObra(901), "CEI-1");
        LINHA(CeiObra(999), QString());
        LINHA(DescricaoBdi(901), "BDI A");
        LINHA(DescricaoBdi(999), QString());
        LINHA(DescricaoPrograma(901, QString()), "Programa A");
        LINHA(DescricaoPrograma(0, u"PRG"_s), "Programa A");
        // Code and reference follow the same rule as the payment terms: code 901 exists, but the
        // reference XXX does not belong to it, so nothing is returned.
        LINHA(DescricaoPrograma(901, u"XXX"_s), QString());
        LINHA(DescricaoPrograma(0, QString()), QString());
    }
    void gerais() { Verifica(); }

    void filiaisBancosContas_data()
    {
        Colunas();
        LINHA(DescricaoFilial(u"F9"_s), "Filial Nove");
        LINHA(DescricaoFilial(u"F8"_s), "Filial Oito");  // null InTipo counts as 0
        LINHA(DescricaoFilial(u"F7"_s), QString());      // InTipo 1: never offered
        LINHA(DescricaoFilial(u"FX"_s), QString());
        LINHA(CnpjFilial(u"F9"_s), "99888777000166");
        // F7 has a CNPJ, a city and an ICMS rule stored. The empty and zero answers for it
        // therefore come from the hiding by InTipo and not from missing data; each lookup on
        // branches has to apply that filter itself.
        LINHA(CnpjFilial(u"F7"_s), QString());
        LINHA(CidadeFilial(u"F9"_s), "BLUMENAU");
        LINHA(CidadeFilial(u"F8"_s), QString());
        LINHA(CidadeFilial(u"F7"_s), QString());
        LINHA(RegraIcmsFilial(u"F9"_s), 2);
        LINHA(RegraIcmsFilial(u"F7"_s), 0);
        LINHA(DescricaoBanco(u"901"_s), "Banco Nove");
        LINHA(DescricaoBanco(u"999"_s), QString());
        LINHA(DescricaoConta(u"C-1"_s), "Conta Um");
        // InTipoConta is NULL for this account. A plain SQL comparison of NULL with 3 is neither
        // true nor false and would drop the row, so the filter has to treat NULL as a visible
        // type.
        LINHA(DescricaoConta(u"C-N"_s), "Conta Sem Tipo");
        LINHA(DescricaoConta(u"C-3"_s), QString());  // InTipoConta 3: never offered
        LINHA(DescricaoConta(u"C-9"_s), QString());
        LINHA(DescricaoConta(QString()), QString());
        LINHA(ExisteFilial(u"F9"_s), true);
        // The existence checks hide the same rows as the descriptions do: F7 and C-3 are in their
        // tables and still count as absent.
        LINHA(ExisteFilial(u"F7"_s), false);
        LINHA(ExisteConta(u"C-1"_s), true);
        LINHA(ExisteConta(u"C-3"_s), false);
        LINHA(ExisteConta(u"C-9"_s), false);
        LINHA(ExisteConta(QString()), false);
    }
    void filiaisBancosContas() { Verifica(); }

    void saldoAnteriorConta_data()
    {
        Colunas();
        // A local value that the lambdas capture, which is why these rows are written out instead
        // of using LINHA. It is the cut-off: movements count only when their date lies before
        // midnight of 1 February 2016.
        const QDateTime data(QDate(2016, 2, 1), QTime(0, 0));
        // By due date: entries 60 + 40 minus the exit 30; other natures and
        // later movements are left out.
        QTest::newRow("vencimento") << TChamada([=](TDMParametros &d) {
            // The second argument selects the date that is compared: 0 the due date, 1 the issue
            // date. Movement 906 is an entry with a NULL amount due in January; it adds nothing
            // and must not turn the whole sum into NULL.
            return V(d.SaldoAnteriorConta(u"C-1"_s, 0, data));
        }) << QVariant(u"70"_s);
        // By issue date the exit (issued on the date itself) is not before it.
        QTest::newRow("emissao") << TChamada([=](TDMParametros &d) {
            // Movement 903 was issued on the cut-off date and 905 after it, which leaves 60 + 40 =
            // 100.
            return V(d.SaldoAnteriorConta(u"C-1"_s, 1, data));
        }) << QVariant(u"100"_s);
        QTest::newRow("so saida") << TChamada([=](TDMParametros &d) {
            // C-N has a single exit of 5 and no entries. The missing sum of entries has to count
            // as 0 for the result to be -5.
            return V(d.SaldoAnteriorConta(u"C-N"_s, 0, data));
        }) << QVariant(u"-5"_s);
        QTest::newRow("sem movimentos") << TChamada([=](TDMParametros &d) {
            return V(d.SaldoAnteriorConta(u"C-9"_s, 0, data));
        }) << QVariant(u"0"_s);
        QTest::newRow("antes de tudo") << TChamada([](TDMParametros &d) {
            return V(d.SaldoAnteriorConta(u"C-1"_s, 0, QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
        }) << QVariant(u"0"_s);
    }
    void saldoAnteriorConta() { Verifica(); }

    // The existence checks mostly come in pairs, one key that is present and one that is absent.
    // The rows that break this pattern mark the special rules: an empty description, a repeated
    // reference and an empty key all count as not existing.
    void existencias_data()
    {
        Colunas();
        LINHA(ExisteGrade(901), true);
        LINHA(ExisteGrade(999), false);
        LINHA(ExisteColecao(901), true);
        LINHA(ExisteColecao(999), false);
        LINHA(ExisteClasse(u"C01"_s), true);
        LINHA(ExisteClasse(u"C99"_s), false);
        LINHA(ExisteNatureza(u"5.102"_s), true);
        LINHA(ExisteNatureza(u"1.000"_s), false);
        LINHA(ExisteCondicao(0, u"3060"_s), true);
        LINHA(ExisteCondicao(903, QString()), false);  // a term without description counts as absent
        LINHA(ExisteCliente(901), true);
        LINHA(ExisteCliente(999), false);
        LINHA(ExisteEstado(u"ZZ"_s), true);
        LINHA(ExisteEstado(u"XX"_s), false);
        LINHA(ExisteCidade(901), true);
        LINHA(ExisteCidade(0), false);
        LINHA(ExisteRegiao(901), true);
        LINHA(ExisteRegiao(999), false);
        LINHA(ExisteMoeda(901), true);
        LINHA(ExisteMoeda(999), false);
        LINHA(ExisteRepresentante(901), true);
        LINHA(ExisteRepresentante(999), false);
        LINHA(ExisteAtividade(901), true);
        LINHA(ExisteAtividade(999), false);
        LINHA(ExisteCategoria(901), true);
        LINHA(ExisteCategoria(999), false);
        LINHA(ExisteFornecedor(902), true);
        LINHA(ExisteFornecedor(999), false);
        LINHA(ExisteGrupoProduto(901), true);
        LINHA(ExisteGrupoProduto(999), false);
        LINHA(ExisteFamilia(901), true);
        LINHA(ExisteFamilia(999), false);
        LINHA(ExisteComposicao(901), true);
        LINHA(ExisteComposicao(999), false);
        LINHA(ExisteUnidadeMedida(901), true);
        LINHA(ExisteUnidadeMedida(999), false);
        LINHA(ExisteProduto(904), true);
        LINHA(ExisteProduto(999), false);
        LINHA(ExisteListaPreco(901), true);
        LINHA(ExisteListaPreco(999), false);
        LINHA(ExisteTransportadora(901), true);
        LINHA(ExisteTransportadora(999), false);
        LINHA(ExisteGrupoCliente(901), true);
        LINHA(ExisteGrupoCliente(999), false);
        LINHA(ExisteTipoCobranca(901), true);
        LINHA(ExisteTipoCobranca(999), false);
        LINHA(ExisteMotivoBloqueio(901), true);
        LINHA(ExisteMotivoBloqueio(999), false);
        LINHA(ExisteCidadeNacional(u"9999902"_s), true);
        LINHA(ExisteCidadeNacional(u"0000000"_s), false);
        LINHA(ExisteCidadeNacional(QString()), false);
        LINHA(ExisteCartorio(901), true);
        LINHA(ExisteCartorio(999), false);
        LINHA(ExisteInsumo(901), true);
        LINHA(ExisteInsumo(999), false);
        LINHA(ExisteInsumoReferencia(u"INS-1"_s), true);
        // Two rows carry this reference, yet the answer is false: the check follows the rule of
        // exactly one match, so false does not mean that the reference is free.
        LINHA(ExisteInsumoReferencia(u"INS-DUP"_s), false);
        LINHA(ExisteBanco(u"901"_s), true);
        LINHA(ExisteBanco(u"999"_s), false);
        LINHA(ExisteModeloProposta(901), true);
        LINHA(ExisteModeloProposta(999), false);
        LINHA(ExisteObra(901), true);
        LINHA(ExisteObra(999), false);
        LINHA(ExisteBdi(901), true);
        LINHA(ExisteBdi(999), false);
        LINHA(ExisteCargoSalario(901), true);
        LINHA(ExisteCargoSalario(999), false);
        LINHA(ExisteKitInsumo(901), true);
        LINHA(ExisteKitInsumo(999), false);
        LINHA(ExisteGrupoEmpresa(901), true);
        LINHA(ExisteGrupoEmpresa(999), false);
        LINHA(ExisteStatus(901), true);
        LINHA(ExisteStatus(999), false);
        LINHA(ExisteUnidade(901), true);
        LINHA(ExisteUnidade(999), false);
        LINHA(ExisteOcupacao(u"OC1"_s), true);
        LINHA(ExisteOcupacao(u"OC9"_s), false);
        LINHA(ExisteSetor(901), true);
        LINHA(ExisteSetor(902), false);  // present with an empty description
        LINHA(ExistePais(901), true);
        LINHA(ExistePais(999), false);
        LINHA(ExisteTitulo(901), true);
        LINHA(ExisteTitulo(999), false);
        LINHA(ExisteDocumentoTitulo(u"DOC-2"_s), true);
        LINHA(ExisteDocumentoTitulo(u"DOC-9"_s), false);
    }
    void existencias() { Verifica(); }

    // The PDF folder is a path of this machine: stored backslashes read as
    // "/", a drive letter names another machine's disk, nothing set means a
    // folder in the user's documents (never the root).
    void pastaPdf_data()
    {
        // Two sources are tried in turn, the firm's folder and then that of the installation. An
        // empty text, blanks only or a path with a drive letter disqualifies a source, and the
        // next one takes over. With both ruled out the folder in padrao answers.
        QTest::addColumn<QString>("daFirma");        // "-" for null
        QTest::addColumn<QString>("daInstalacao");
        QTest::addColumn<QString>("esperado");
        const QString padrao = Documentos(u"Korvane/PDF/"_s);
        QTest::newRow("nada") << "-" << "" << padrao;
        QTest::newRow("instalação vazia com brancos") << "" << "   " << padrao;
        QTest::newRow("pasta de Windows semeada") << "-" << "C:\\trelvikSistemas\\PDF\\" << padrao;
        // The firm's D: path is skipped and the installation's folder answers, gaining its closing
        // slash on the way.
        QTest::newRow("firma com letra de unidade") << "D:\\pdf" << "/srv/pdf" << "/srv/pdf/";
        QTest::newRow("absoluta") << "/home/escritorio/pdf/" << "" << "/home/escritorio/pdf/";
        // The separators are converted first, which leaves the relative path pdf/firma/; like
        // other relative paths it is then placed below the documents folder.
        QTest::newRow("barras invertidas") << "pdf\\firma\\" << "" << Documentos(u"pdf/firma/"_s);
        QTest::newRow("instalação") << "-" << "/srv/pdf" << "/srv/pdf/";
    }
    void pastaPdf()
    {
        QFETCH(QString, daFirma);
        QFETCH(QString, daInstalacao);
        QFETCH(QString, esperado);
        // Firm 902 is used because the fixture leaves its folder NULL, so resetting it to NULL
        // afterwards restores the starting state. The null QVariant keeps the QString type and is
        // bound as an SQL NULL, which is a different case from the empty text of the second row.
        Executa(u"UPDATE Fornecedores SET DsPastaPdf = :p WHERE CdFornecedor = 902"_s,
                {{u"p"_s, daFirma == u"-" ? QVariant(QMetaType::fromType<QString>()) : QVariant(daFirma)}});
        // DsPastaPdf is a field of the shared module, and the firm tests expect pdf/geral in it.
        // The old value is put back before the checks, because a failing QCOMPARE leaves the
        // function at once and would skip any restoring placed after it.
        const QString antes = m_dm->DsPastaPdf;
        m_dm->DsPastaPdf = daInstalacao;
        const QString pasta = m_dm->PastaPdfFornecedor(902);
        m_dm->DsPastaPdf = antes;
        Executa(u"UPDATE Fornecedores SET DsPastaPdf = NULL WHERE CdFornecedor = 902"_s);
        QCOMPARE(pasta, esperado);
        QVERIFY(pasta != u"/");
    }

    // Typed text keys match without regard to letter case and trailing
    // blanks; leading blanks and other letters still miss.
    void chavesSemCaixa_data()
    {
        Colunas();
        LINHA(DescricaoEstado(u"zz"_s), "Estado Z");
        // The fixture changes rate and country of SC but not its name, so this text comes from the
        // row already in the database.
        LINHA(DescricaoEstado(u"sc"_s), "Santa Catarina");
        LINHA(DescricaoEstado(u"Zz  "_s), "Estado Z");
        LINHA(DescricaoEstado(u" zz"_s), QString());
        LINHA(ExisteEstado(u"zz"_s), true);
        LINHA(AliquotaIcmsInterna(u"sc"_s), "17");
        LINHA(PaisEstado(u"zz"_s), 901);
        LINHA(AliquotaIcms(u"sc"_s, u"sp"_s), "12");
        // Both keys are normalised. No pair is stored for PR to RS, so the internal rate has to be
        // found with the untrimmed lower-case "pr " as well, and gives 18.
        LINHA(AliquotaIcms(u"pr "_s, u"Rs"_s), "18");
        LINHA(DescricaoCondicao(0, u"av"_s), "A Vista");
        LINHA(DescricaoCondicao(901, u"av"_s), "A Vista");
        LINHA(DescricaoCondicao(902, u"av"_s), QString());
        LINHA(ExisteCondicao(0, u"Av "_s), true);
        LINHA(ColunaPrecoCondicao(0, u"3060"_s), 1);
        LINHA(DescricaoClasse(u"c01"_s), "Vendas");
        LINHA(DescricaoNatureza(u"5.102 "_s), "Venda");
        LINHA(NumeroClassificacaoFiscal(u"a"_s), "6109.10.00");
        LINHA(DescricaoOcupacao(u"oc1"_s), "Costureira");
        LINHA(DescricaoFilial(u"f9"_s), "Filial Nove");
        LINHA(CidadeFilial(u"f9"_s), "BLUMENAU");
        LINHA(DescricaoFilial(u"f7"_s), QString());  // hidden whatever the case
        LINHA(DescricaoBanco(u"901 "_s), "Banco Nove");
        LINHA(DescricaoConta(u"c-1"_s), "Conta Um");
        LINHA(ExisteConta(u"c-n"_s), true);
        LINHA(DescricaoConta(u"c-3"_s), QString());
        // A valid date with a null QTime becomes midnight in QDateTime, so this is the same
        // cut-off as in saldoAnteriorConta, and the same 70.
        LINHA(SaldoAnteriorConta(u"c-1"_s, 0, QDateTime(QDate(2016, 2, 1), QTime())), "70");
        LINHA(DescricaoPrograma(0, u"prg"_s), "Programa A");
        LINHA(ClientePorCodigoFabrica(901, u"c-01"_s), 901);
        LINHA(ProdutoPorCodigoFornecedor(u"p-1"_s, 901), 901);
        // Ignoring case widens the match but does not loosen the rule of exactly one: dup finds
        // products 902 and 903, and the answer stays 0.
        LINHA(ProdutoPorCodigoFornecedor(u"dup"_s, 901), 0);  // still two
        LINHA(DescricaoInsumoReferencia(u"ins-1"_s), "Linha");
        LINHA(InsumoPorReferencia(u"Ins-1 "_s), 901);
        LINHA(ExisteDocumentoTitulo(u"doc-1"_s), true);
        LINHA(ExisteDocumentoTitulo(u"doc-9"_s), false);
    }
    void chavesSemCaixa() { Verifica(); }

    // The expression indexes the upgrade lays serve the comparisons.
    void indicesServemAsChaves_data()
    {
        // The conditions come from IgualTexto itself instead of being written out here. PostgreSQL
        // uses an expression index only when the query holds the same expression, so a change in
        // IgualTexto that no longer fits the indexes makes these rows fail.
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("indice");
        QTest::newRow("Estados") << u"SELECT DsEstado FROM Estados WHERE %1"_s.arg(IgualTexto("CdEstado", "k"))
                                 << u"itextoestados"_s;
        QTest::newRow("Condpag") << u"SELECT DsCondicao FROM Condpag WHERE %1"_s.arg(IgualTexto("DsSigla", "k"))
                                 << u"itextocondpag"_s;
        QTest::newRow("Titulos") << u"SELECT CdTitulo FROM Titulos WHERE %1"_s.arg(IgualTexto("NrDocumento", "k"))
                                 << u"itextotitulos"_s;
        QTest::newRow("Produtos")
            << u"SELECT CdProduto FROM Produtos WHERE %1"_s.arg(IgualTexto("NrProdutoFornecedor", "k"))
            << u"itextoprodutos"_s;
    }
    void indicesServemAsChaves()
    {
        QFETCH(QString, consulta);
        QFETCH(QString, indice);
        // On tables this small the planner would prefer to read everything in sequence, whatever
        // indexes exist. The setting makes that look very expensive, so the index is chosen
        // whenever the expression allows it.
        Executa(u"SET enable_seqscan = off"_s);
        // The placeholder gives way to a literal, so the statement can be explained without
        // binding a value. The plan depends on the shape of the comparison, not on whether 'x'
        // occurs.
        QSqlQuery q = Executa(u"EXPLAIN "_s + consulta.replace(u":k"_s, u"'x'"_s));
        QString plano;
        while (q.next())
            plano += q.value(0).toString() + u'\n';
        // The setting lasts for the whole session, so it is reset before the check, which would
        // leave the function on failure.
        Executa(u"RESET enable_seqscan"_s);
        // The complete plan serves as the failure message and shows which access path was taken
        // instead.
        QVERIFY2(plano.contains(indice, Qt::CaseInsensitive), qPrintable(plano));
    }

    // Out-parameters: set on a row, kept or cleared as each lookup says.
    void buscaCidadeNacional()
    {
        // 777 is a marker that occurs in no table. It is still there after both misses, which
        // proves that the lookup leaves the out-parameter alone unless it finds a city.
        int cidade = 777;
        QCOMPARE(m_dm->BuscaCidadeNacional(u"0000000"_s, cidade), QString());
        QCOMPARE(cidade, 777);
        QCOMPARE(m_dm->BuscaCidadeNacional(QString(), cidade), QString());
        QCOMPARE(cidade, 777);
        // Two cities share the code: the first (by code) answers.
        QCOMPARE(m_dm->BuscaCidadeNacional(u"9999901"_s, cidade), u"Cidade Z"_s);
        // Cities 901 and 903 both carry 9999901, and the lower code wins. The lookups by supplier
        // code and by input reference would answer nothing in this situation.
        QCOMPARE(cidade, 901);
    }

    void dadosCidade()
    {
        // Filled with markers so that a parameter the call does not write is noticed. In contrast
        // to BuscaCidadeNacional, a miss here clears the results.
        QString ddd = u"x"_s, estado = u"x"_s, nacional = u"x"_s, pais = u"x"_s, nome = u"x"_s;
        int regiao = 5;
        m_dm->DadosCidade(901, ddd, estado, nacional, pais, regiao, nome);
        QCOMPARE(QStringList({ddd, estado, nacional, pais, nome}),
                 QStringList({u"55"_s, u"ZZ"_s, u"9999901"_s, u"Italia"_s, u"Cidade Z"_s}));
        QCOMPARE(regiao, 901);
        for (int codigo : {999, 0}) {
            m_dm->DadosCidade(codigo, ddd, estado, nacional, pais, regiao, nome);
            QVERIFY(ddd.isEmpty() && estado.isEmpty() && nacional.isEmpty() && pais.isEmpty() && nome.isEmpty());
            QCOMPARE(regiao, 0);
            // Sets markers again, so the second pass, with code 0, also has something to clear.
            regiao = 5;
            ddd = u"x"_s;
        }
    }

    void dadosCondicao()
    {
        // The starting values differ from what term 902 holds (no down payment, 2 instalments, 30
        // and 30 days), so a parameter that is not written would be noticed.
        bool entrada = true;
        int parcelas = 9, primeira = 9, intervalo = 9;
        QString descricao = u"x"_s;
        m_dm->DadosCondicao(902, QString(), entrada, parcelas, primeira, intervalo, descricao);
        QCOMPARE(entrada, false);
        QCOMPARE(QList<int>({parcelas, primeira, intervalo}), QList<int>({2, 30, 30}));
        QCOMPARE(descricao, u"30/60"_s);

        m_dm->DadosCondicao(0, u"AV"_s, entrada, parcelas, primeira, intervalo, descricao);
        QCOMPARE(entrada, true);
        QCOMPARE(descricao, u"A Vista"_s);

        // InEntrada holds 2: only 1 means a down payment.
        m_dm->DadosCondicao(903, QString(), entrada, parcelas, primeira, intervalo, descricao);
        QCOMPARE(entrada, false);
        QCOMPARE(QList<int>({parcelas, primeira, intervalo}), QList<int>({4, 5, 6}));
        QCOMPARE(descricao, QString());

        // Unknown term: only the description is cleared.
        entrada = true;
        descricao = u"x"_s;
        // The 4, 5, 6 expected below are left over from term 903 in the call before. A caller that
        // reuses its variables therefore keeps the figures of the previous term and can recognise
        // the miss only by the empty description.
        m_dm->DadosCondicao(999, QString(), entrada, parcelas, primeira, intervalo, descricao);
        QCOMPARE(entrada, true);
        QCOMPARE(QList<int>({parcelas, primeira, intervalo}), QList<int>({4, 5, 6}));
        QCOMPARE(descricao, QString());

        // No key at all: everything is cleared.
        descricao = u"x"_s;
        m_dm->DadosCondicao(0, QString(), entrada, parcelas, primeira, intervalo, descricao);
        QCOMPARE(entrada, false);
        QCOMPARE(QList<int>({parcelas, primeira, intervalo}), QList<int>({0, 0, 0}));
        QCOMPARE(descricao, QString());
    }

    // The account list a window shows stays open across account lookups,
    // and never lists accounts of InTipoConta 3.
    void listaDeContasSobreviveAsConsultas()
    {
        // A reference to the module's own query, not a copy, so the lookups below run beside the
        // very list whose state is checked.
        TQuery &contas = *m_dm->qContas;
        contas.Open();
        QStringList numeros;
        for (contas.First(); !contas.Eof(); contas.Next())
            numeros << contas.FieldByName(u"NrConta"_s).AsString();
        QCOMPARE(numeros, QStringList({u"C-1"_s, u"C-N"_s}));
        // Moves to the second and last row. A lookup that closed, reopened or moved this query
        // would lose the position, which the RecNo check then reveals.
        contas.Last();
        QCOMPARE(m_dm->DescricaoConta(u"C-1"_s), u"Conta Um"_s);
        QVERIFY(m_dm->ExisteConta(u"C-N"_s));
        QVERIFY(contas.Active());
        QCOMPARE(contas.RecNo(), 2);
        // Reads a field of the current row once more: account C-N belongs to bank 901, so the
        // cursor still delivers data and not just a position.
        QCOMPARE(contas.FieldByName(u"DsBanco"_s).AsString(), u"Banco Nove"_s);
        contas.Close();
    }

    // A database error reaches the caller with the server's text; a guarded
    // key never reaches the server.
    void erroDoBanco()
    {
        // Renaming the tables makes any statement that names them fail on the server, while the
        // rest of the database keeps working.
        Executa(u"ALTER TABLE Cidades RENAME TO CidadesFora"_s);
        Executa(u"ALTER TABLE Contas RENAME TO ContasFora"_s);
        // Gives the tables their names back in its destructor. A failed check leaves the function
        // early, and without this guard the tests that follow would run without Cidades and
        // Contas.
        struct TDesfaz {
            ~TDesfaz()
            {
                Executa(u"ALTER TABLE CidadesFora RENAME TO Cidades"_s);
                Executa(u"ALTER TABLE ContasFora RENAME TO Contas"_s);
            }
        } desfaz;
        try {
            m_dm->DescricaoCidade(901);
            QFAIL("no error");
        } catch (const EErroBanco &e) {
            // The search is case-sensitive and in lower case because PostgreSQL folds unquoted
            // names to lower case and reports them that way.
            QVERIFY2(e.Mensagem().contains(u"cidades"_s), qPrintable(e.Mensagem()));
        }
        // The firm itself can still be read; it is the step to its city that fails. The error has
        // to get through from there instead of turning into an empty city name.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, m_dm->CidadeFornecedor(901));
        QVERIFY_THROWS_EXCEPTION(EErroBanco, m_dm->ExisteConta(u"C-1"_s));
        // No statement for these keys, so no error either.
        QCOMPARE(m_dm->DescricaoCidade(0), QString());
        QCOMPARE(m_dm->EstadoCidade(-3), QString());
        int cidade = 1;
        QCOMPARE(m_dm->BuscaCidadeNacional(QString(), cidade), QString());
        QCOMPARE(m_dm->DescricaoConta(QString()), QString());
        QVERIFY(!m_dm->ExisteConta(QString()));
        QString a, b, c, d, e;
        int r = 0;
        // There is nothing to compare: the call passes if it returns without an exception, which
        // shows that a code of 0 is answered without touching the missing table.
        m_dm->DadosCidade(0, a, b, c, d, r, e);
    }

    // Text keys reach the server as values, never as statement text.
    void chaveTextoComAspas()
    {
        // The doubled quote is the SQL spelling of a single one inside a literal, so the stored
        // key is O'X.
        Executa(u"INSERT INTO Classes (CdClasse, DsClasse) VALUES ('O''X', 'Com aspas')"_s);
        QCOMPARE(m_dm->DescricaoClasse(u"O'X"_s), u"Com aspas"_s);
        // Joined into the statement as text, this key would turn the condition into one that is
        // true for all rows and return some description. Bound as a value it is just a code that
        // no class has.
        QCOMPARE(m_dm->DescricaoClasse(u"' OR '1'='1"_s), QString());
    }
};

// Supplies main() with the Qt application object and runs the slots. The moc file is included
// below because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestULookups)
#include "tst_ULookups.moc"
