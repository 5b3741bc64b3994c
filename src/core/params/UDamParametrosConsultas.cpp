/*
 * Answers small questions about the master tables, such as a name, a rate, a phone, a price or
 * whether a code exists, with one short SQL statement at a time. A lookup binds its keys, takes a
 * row as a detached copy and converts a column, and a missing row reads the same as a null column.
 * Macros generate the plain lookups by key and the existence checks built on top of them, while
 * joins, fallbacks and optional filters have methods of their own. No result is kept between
 * calls. The installation's PDF folder comes from the derived module through a virtual method, so
 * this code does not depend on that module.
 */
#include "params/UDamParametrosConsultas.h"

#include "URotinas.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

using Txt = const QString &;

// A row of a statement, or none.
using TLinha = std::optional<QSqlRecord>;

// Gives a row that no longer depends on its query: the caller may move the query on or let it go
// and still read the values and their nulls.
QSqlRecord Registro(const QSqlQuery &q)
{
    QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        r.setValue(i, q.value(i));
    return r;
}

// The first row of a statement with bound values.
// The lookups run again and again with other keys: prepared once per session.
TLinha PrimeiraLinha(const QString &sql, const TParametros &p)
{
    // Only the first row counts, so where several can match, the statement's own ORDER BY has to
    // decide which one it is. Keys belong in `p`, not in the text, so that one text serves each
    // key.
    QSqlQuery q = ExecutaPreparado(sql, p);
    if (!q.next())
        return std::nullopt;
    return Registro(q);
}

// The row only when the statement gives exactly one; `sql` must end where
// a LIMIT may follow.
TLinha LinhaUnica(const QString &sql, const TParametros &p)
{
    // Two rows are enough to tell a unique match from an ambiguous one, without fetching the rest.
    // None and two both end as no row, so a caller cannot tell "not found" from "found more than
    // once".
    QSqlQuery q = ExecutaPreparado(sql + QStringLiteral(" LIMIT 2"), p);
    if (!q.next())
        return std::nullopt;
    // Copied before the second next(), which moves the query off this row.
    const QSqlRecord r = Registro(q);
    if (q.next())
        return std::nullopt;
    return r;
}

// One row of a master table by its key. Names are literals of this file.
TLinha LinhaPorChave(const char *tabela, const char *chave, const QVariant &valor, const char *colunas,
                     const char *condicao = nullptr)
{
    // The type held by the variant picks the comparison: a QString key goes through IgualTexto,
    // another type through a plain "=". The key column's name is also the placeholder's name, so
    // CdCidade with 7 gives "CdCidade = :CdCidade", bound to 7.
    const QString igual = valor.typeId() == QMetaType::QString
        ? IgualTexto(QLatin1String(chave), QLatin1String(chave))
        : QStringLiteral("%1 = :%1").arg(QLatin1String(chave));
    // Table and column names cannot be bound as values, so they are written into the text, and
    // only the key is a parameter. `colunas` may be a list such as "CdReferencia, CdVariacao"; the
    // caller then reads the row by column name.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(QLatin1String(colunas), QLatin1String(tabela), igual);
    // Joined with a bare AND: a condition containing OR must bring its own parentheses, or it
    // would escape the key test.
    if (condicao)
        sql += QStringLiteral(" AND ") + QLatin1String(condicao);
    return PrimeiraLinha(sql + QStringLiteral(" LIMIT 1"), {{QLatin1String(chave), valor}});
}

// A column of a row; a missing row and a null column give the absent value.
template <typename T> T Converte(const QVariant &v);
// Null is tested first in each conversion. An invalid QVariant also counts as null, which is how
// the readers below obtain the absent value of a type when there is no row at all.
template <> QString Converte<QString>(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
template <> int Converte<int>(const QVariant &v) { return v.isNull() ? 0 : v.toInt(); }
template <> Moeda Converte<Moeda>(const QVariant &v) { return v.isNull() ? Moeda() : Moeda::DeVariant(v); }
// The absent date is DataHoraZero(), not an invalid QDateTime, so callers must compare with that
// value instead of testing isValid().
template <> QDateTime Converte<QDateTime>(const QVariant &v)
{
    return v.isNull() ? DataHoraZero() : v.toDateTime();
}

// Reads by position, the first column by default; this suits statements whose columns are
// subselects without a name. Pass the row straight from the helpers: an empty optional needs no
// test before the call.
template <typename T> T Le(const TLinha &l, int coluna = 0)
{
    return l ? Converte<T>(l->value(coluna)) : Converte<T>(QVariant());
}
// Reads by column name, which keeps working when the SELECT list is reordered. QSqlRecord gives an
// invalid variant for a name it does not have, so a misspelt column silently reads as the absent
// value.
template <typename T> T Le(const TLinha &l, const char *coluna)
{
    return l ? Converte<T>(l->value(QLatin1String(coluna))) : Converte<T>(QVariant());
}

// "(DDD)phone" of a party whose city has a DDD, else the bare phone.
QString TelefoneComDdd(const char *tabela, const char *chave, int valor)
{
    // The outer join keeps a party that has no city: the phone still comes back and only the DDD
    // is null. With DDD 47 and phone 3300-0000 the result is "(47)3300-0000"; without a DDD it is
    // "3300-0000".
    const TLinha l = PrimeiraLinha(
        QStringLiteral("SELECT T.DsTelefone, CI.DsDdd FROM %1 T"
                       " LEFT OUTER JOIN Cidades CI ON CI.CdCidade = T.CdCidade AND T.CdCidade > 0"
                       " WHERE T.%2 = :%2 LIMIT 1")
            .arg(QLatin1String(tabela), QLatin1String(chave)),
        {{QLatin1String(chave), valor}});
    const QString telefone = Le<QString>(l, 0);
    const QString ddd = Le<QString>(l, 1);
    return ddd.isEmpty() ? telefone : QStringLiteral("(") + ddd + QStringLiteral(")") + telefone;
}

// Statements with optional keys (:ChaveInt, :ChaveStr).
QString MontaSqlCondicoes(bool porCodigo, bool porSigla)
{
    // The test on CdCondicao gives the optional parts a WHERE to attach to with AND. With both
    // keys given, both must match. With neither, the statement would return an arbitrary term, so
    // the public methods return before calling when they have no key.
    QString sql = QStringLiteral("SELECT CdCondicao, DsSigla, DsCondicao, InEntrada, NrParcelas,"
                                 " QtDiasPrimeira, NrIntervaloDias, InImpressaoNF, InColunaPreco"
                                 " FROM Condpag WHERE NOT CdCondicao IS NULL");
    if (porCodigo)
        sql += QStringLiteral(" AND CdCondicao = :ChaveInt");
    if (porSigla)
        sql += QStringLiteral(" AND ") + IgualTexto("DsSigla", "ChaveStr");
    return sql + QStringLiteral(" LIMIT 1");
}

// The tests that add a parameter must be the same as those passed to MontaSqlCondicoes, so that
// each placeholder in the text has its value and no value lacks a placeholder.
TLinha LinhaCondicao(int CdCondicao, const QString &DsSigla)
{
    TParametros p;
    if (CdCondicao > 0)
        p.Adiciona(QStringLiteral("ChaveInt"), CdCondicao);
    if (!DsSigla.isEmpty())
        p.Adiciona(QStringLiteral("ChaveStr"), DsSigla);
    return PrimeiraLinha(MontaSqlCondicoes(CdCondicao > 0, !DsSigla.isEmpty()), p);
}

// Built like the statement for terms: each flag adds one placeholder, named after its column, and
// DescricaoPrograma supplies the values under the same tests.
QString MontaSqlProgramas(bool porCodigo, bool porReferencia)
{
    QString sql = QStringLiteral("SELECT CdPrograma, CdReferencia, DsPrograma, CdDesenho"
                                 " FROM DesenhosProgramas WHERE NOT CdPrograma IS NULL");
    if (porCodigo)
        sql += QStringLiteral(" AND CdPrograma = :CdPrograma");
    if (porReferencia)
        sql += QStringLiteral(" AND ") + IgualTexto("CdReferencia", "CdReferencia");
    return sql + QStringLiteral(" LIMIT 1");
}

// Accounts of InTipoConta 3 are never offered.
QString MontaSqlContas()
{
    // COALESCE makes a null InTipoConta count as 0, so such an account is still found; a bare "<>
    // 3" would drop it, because a comparison with null is not true. The placeholder is ChaveStr,
    // which both callers bind.
    return QStringLiteral("SELECT C.NrConta, C.DsConta, C.CdBanco, C.DsEspecie, C.DsInstrucao,"
                          " C.NrRemessa, C.DsPasta, C.DsArquivo, C.CdEmpresa"
                          " FROM Contas C"
                          " WHERE NOT C.NrConta IS NULL"
                          "   AND COALESCE(C.InTipoConta, 0) <> 3"
                          "   AND ") + IgualTexto("C.NrConta", "ChaveStr") + QStringLiteral(" LIMIT 1");
}

// Branches whose InTipo is not 0 are never offered.
const char *const FilialVisivel = "COALESCE(InTipo, 0) = 0";

} // namespace

// Midnight of 30 December 1899, day zero of OLE dates, stands for "no date". It is a valid
// QDateTime, so isNull() and isValid() do not reveal it.
QDateTime DataHoraZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// ---------------------------------------------------------------------------
// The plain lookups: result type, name, key type, table, key column, column read.

#define CONSULTA(Tipo, Nome, TipoChave, Tabela, Chave, Coluna)                                   \
    Tipo TConsultasParametros::Nome(TipoChave Chave)                                            \
    {                                                                                           \
        return Le<Tipo>(LinhaPorChave(#Tabela, #Chave, Chave, #Coluna));                         \
    }
// Codes of 0 or less give the absent value without a statement.
#define CONSULTA_POSITIVA(Tipo, Nome, Tabela, Chave, Coluna)                                     \
    Tipo TConsultasParametros::Nome(int Chave)                                                  \
    {                                                                                           \
        if (Chave <= 0)                                                                         \
            return Tipo();                                                                      \
        return Le<Tipo>(LinhaPorChave(#Tabela, #Chave, Chave, #Coluna));                          \
    }
// The extra condition makes a branch with a nonzero InTipo read exactly like a missing one: empty
// text, or 0 for the rule.
#define CONSULTA_FILIAL(Tipo, Nome, Coluna)                                                      \
    Tipo TConsultasParametros::Nome(const QString &CdFilial)                                    \
    {                                                                                           \
        return Le<Tipo>(LinhaPorChave("Filiais", "CdFilial", CdFilial, #Coluna, FilialVisivel)); \
    }

// Each line becomes one method, and its arguments are turned into SQL names as they stand: the key
// argument is at once the C++ parameter, the key column and the placeholder. DescricaoCidade(7)
// runs "SELECT DsCidade FROM Cidades WHERE CdCidade = :CdCidade LIMIT 1" with 7 bound. A misspelt
// column therefore compiles and shows up only when the lookup runs. A key declared as Txt reaches
// LinhaPorChave as a QString and so takes the IgualTexto branch. A code of 0 runs its statement in
// the CONSULTA lines, but not in the three CONSULTA_POSITIVA ones.
CONSULTA_POSITIVA(QString, DescricaoCidade, Cidades, CdCidade, DsCidade)
CONSULTA_POSITIVA(QString, DddCidade, Cidades, CdCidade, DsDdd)
CONSULTA_POSITIVA(QString, EstadoCidade, Cidades, CdCidade, CdEstado)
CONSULTA(QString, DescricaoEstado, Txt, Estados, CdEstado, DsEstado)
CONSULTA(Moeda, AliquotaIcmsInterna, Txt, Estados, CdEstado, PcIcmsIntra)
CONSULTA(int, PaisEstado, Txt, Estados, CdEstado, CdPais)
CONSULTA(QString, DescricaoRegiao, int, Regioes, CdRegiao, DsRegiao)
CONSULTA(QString, DescricaoPais, int, Paises, CdPais, DsPais)

CONSULTA(QString, NomeRepresentante, int, Represen, CdRepresentante, DsRepresentante)
CONSULTA(QString, FantasiaRepresentante, int, Represen, CdRepresentante, DsFantasia)
CONSULTA(int, StatusRepresentante, int, Represen, CdRepresentante, InStatus)
CONSULTA(QString, EmailRepresentante, int, Represen, CdRepresentante, DsEmail)
CONSULTA(QString, TelefoneRepresentante, int, Represen, CdRepresentante, DsTelefone)
CONSULTA(Moeda, ComissaoRepresentante, int, Represen, CdRepresentante, PcComissao)

CONSULTA(QString, NomeFornecedor, int, Fornecedores, CdFornecedor, DsFornecedor)
CONSULTA(QString, FantasiaFornecedor, int, Fornecedores, CdFornecedor, DsFantasia)
CONSULTA(QString, CodigoFabricaFornecedor, int, Fornecedores, CdFornecedor, NrCodigoFabrica)
CONSULTA(QString, BancoFornecedor, int, Fornecedores, CdFornecedor, CdBanco)
CONSULTA(QString, AgenciaFornecedor, int, Fornecedores, CdFornecedor, NrAgencia)
CONSULTA(QString, ContaFornecedor, int, Fornecedores, CdFornecedor, NrConta)
CONSULTA(QString, CnpjFornecedor, int, Fornecedores, CdFornecedor, CdCnpj)
CONSULTA(QString, CpfFornecedor, int, Fornecedores, CdFornecedor, CdCpf)
CONSULTA(QString, EmailFornecedor, int, Fornecedores, CdFornecedor, DsEmail)
CONSULTA(QString, LogotipoFornecedor, int, Fornecedores, CdFornecedor, DsLogotipoRelatorio)
CONSULTA(int, StatusFornecedor, int, Fornecedores, CdFornecedor, InStatus)
CONSULTA(int, FreteFornecedor, int, Fornecedores, CdFornecedor, InFrete)
CONSULTA(int, CondicaoFornecedor, int, Fornecedores, CdFornecedor, CdCondicao)
CONSULTA(int, FormatoPedidoFornecedor, int, Fornecedores, CdFornecedor, InFormatoPedido)
CONSULTA(int, DescricaoComplementarFornecedor, int, Fornecedores, CdFornecedor, InDescricaoComplementar)
CONSULTA(int, DiaPagamentoComissaoFornecedor, int, Fornecedores, CdFornecedor, DiaPagamentoComissao)
CONSULTA(int, MesPagamentoComissaoFornecedor, int, Fornecedores, CdFornecedor, MesPagamentoComissao)
CONSULTA(int, ImprimeCodigoVendedorFornecedor, int, Fornecedores, CdFornecedor, InCodigoVendedor)
CONSULTA(int, ImprimeCodigoClienteFornecedor, int, Fornecedores, CdFornecedor, InCodigoCliente)
CONSULTA(int, ExibeVendedorFornecedor, int, Fornecedores, CdFornecedor, InExibeVendedor)
CONSULTA(int, PagtoComissaoFornecedor, int, Fornecedores, CdFornecedor, InPagtoComissao)
CONSULTA(int, ComissaoFixaFornecedor, int, Fornecedores, CdFornecedor, InComissaoFixa)
CONSULTA(Moeda, VendaMinimaFornecedor, int, Fornecedores, CdFornecedor, VlVendaMinima)
CONSULTA(Moeda, RedutorPrecoFornecedor, int, Fornecedores, CdFornecedor, PcRedutorPreco)
CONSULTA(Moeda, ComissaoFornecedor, int, Fornecedores, CdFornecedor, PcComissao)
CONSULTA(Moeda, Comissao2Fornecedor, int, Fornecedores, CdFornecedor, PcComissao2)

CONSULTA(QString, NomeCliente, int, Clientes, CdCliente, DsCliente)
CONSULTA(QString, FantasiaCliente, int, Clientes, CdCliente, DsFantasia)
CONSULTA(QString, EmailCliente, int, Clientes, CdCliente, DsEmail)
CONSULTA(int, TransportadoraCliente, int, Clientes, CdCliente, CdTransportadora)
CONSULTA(int, RepresentanteCliente, int, Clientes, CdCliente, CdRepresentante)

CONSULTA(QString, NomeTransportadora, int, Transpor, CdTransportadora, DsTransportadora)
CONSULTA(int, CidadeTransportadora, int, Transpor, CdTransportadora, CdCidade)
CONSULTA(QString, TelefoneTransportadora, int, Transpor, CdTransportadora, DsTelefone)
CONSULTA(QString, EmailTransportadora, int, Transpor, CdTransportadora, DsEmail)

CONSULTA(QString, DescricaoProduto, int, Produtos, CdProduto, DsProduto)
CONSULTA(int, StatusProduto, int, Produtos, CdProduto, InStatus)
CONSULTA(int, FornecedorProduto, int, Produtos, CdProduto, CdFornecedor)
CONSULTA(int, GradeProduto, int, Produtos, CdProduto, CdGrade)
CONSULTA(QString, CodigoFornecedorProduto, int, Produtos, CdProduto, NrProdutoFornecedor)
CONSULTA(QString, DescricaoIpiProduto, int, Produtos, CdProduto, DsIpi)
CONSULTA(Moeda, IpiProduto, int, Produtos, CdProduto, PcIpi)
CONSULTA(Moeda, ComissaoProduto, int, Produtos, CdProduto, PcComissao)
CONSULTA(Moeda, Comissao2Produto, int, Produtos, CdProduto, PcComissao2)
CONSULTA(Moeda, DescontoProduto, int, Produtos, CdProduto, PcDesconto)
CONSULTA(int, DiasEntregaProduto, int, Produtos, CdProduto, QtDiasEntrega)
CONSULTA(Moeda, EmbalagemProduto, int, Produtos, CdProduto, QtEmbalagem)
CONSULTA(Moeda, LoteEconomicoProduto, int, Produtos, CdProduto, QtLoteEconomico)
CONSULTA(QDateTime, DataAtualizacaoPreco, int, Produtos, CdProduto, DtAtualizacaoPreco)
CONSULTA(QString, DescricaoGrade, int, Grades, CdGrade, DsGrade)
CONSULTA(QString, DescricaoGrupoProduto, int, GruposProduto, CdGrupoProduto, DsGrupoProduto)
CONSULTA(QString, ReferenciaGrupoProduto, int, GruposProduto, CdGrupoProduto, CdReferencia)
CONSULTA(Moeda, CustoInsumosGrupoProduto, int, GruposProduto, CdGrupoProduto, VlCustoInsumos)
CONSULTA(QString, DescricaoFamilia, int, Familias, CdFamilia, DsFamilia)
CONSULTA(QString, ReferenciaFamilia, int, Familias, CdFamilia, CdReferencia)
CONSULTA(Moeda, CustoInsumosFamilia, int, Familias, CdFamilia, VlCustoInsumos)
CONSULTA(int, UnidadeMedidaFamilia, int, Familias, CdFamilia, CdUnidadeMedida)
CONSULTA(QString, DescricaoComposicao, int, Composicoes, CdComposicao, DsComposicao)
CONSULTA(QString, DescricaoUnidadeMedida, int, Unidmed, CdUnidadeMedida, DsUnidadeMedida)
CONSULTA(QString, SiglaUnidadeMedida, int, Unidmed, CdUnidadeMedida, DsSigla)
CONSULTA(QString, DescricaoColecao, int, Colecoes, CdColecao, DsColecao)
CONSULTA(QString, DescricaoListaPreco, int, ListaPrecos, CdListaPreco, DsListaPreco)
CONSULTA(QString, DescricaoClasse, Txt, Classes, CdClasse, DsClasse)
CONSULTA(QString, DescricaoNatureza, Txt, NaturezasFiscais, CdNaturezaFiscal, DsNaturezaFiscal)
CONSULTA(QString, NumeroClassificacaoFiscal, Txt, ClassificacaoFiscal, CdClassificacaoFiscal, NrClassificacaoFiscal)

CONSULTA(QString, DescricaoInsumo, int, Insumos, CdInsumo, DsInsumo)
CONSULTA(QString, ReferenciaInsumo, int, Insumos, CdInsumo, CdReferencia)
CONSULTA(Moeda, CustoInsumo, int, Insumos, CdInsumo, VlCusto)
CONSULTA(int, UnidadeMedidaInsumo, int, Insumos, CdInsumo, CdUnidadeMedida)
CONSULTA(QString, DescricaoKitInsumo, int, KitsInsumos, CdKitInsumo, DsKitInsumo)

CONSULTA(QString, DescricaoAtividade, int, Atividad, CdAtividade, DsAtividade)
CONSULTA(QString, DescricaoCategoria, int, Categori, CdCategoria, DsCategoria)
CONSULTA(QString, TipoCategoria, int, Categori, CdCategoria, InCategoria)
CONSULTA(QString, DescricaoGrupoCliente, int, Grupclie, CdGrupo, DsGrupo)
CONSULTA(QString, DescricaoMoeda, int, Moedas, CdMoeda, DsMoeda)
CONSULTA(QString, SiglaMoeda, int, Moedas, CdMoeda, DsSigla)
CONSULTA(QString, DescricaoTipoCobranca, int, TiposCobranca, CdTipoCobranca, DsTipoCobranca)
CONSULTA(QString, DescricaoMotivoBloqueio, int, MotivosBloqueio, CdMotivoBloqueio, DsMotivoBloqueio)
CONSULTA(QString, DescricaoCartorio, int, Cartorios, CdCartorio, DsCartorio)
CONSULTA(QString, DescricaoModeloProposta, int, Modeprop, CdModelo, DsModelo)
CONSULTA(QString, DescricaoStatus, int, TabelaStatus, CdStatus, DsStatus)
CONSULTA(QString, DescricaoGrupoEmpresa, int, GrupoEmpresa, CdGrupoEmpresa, DsGrupoEmpresa)
CONSULTA(QString, DescricaoUnidade, int, Unidades, CdUnidade, DsUnidade)
CONSULTA(QString, DescricaoSetor, int, Setores, CdSetor, DsSetor)
CONSULTA(QString, DescricaoOcupacao, Txt, Ocupacoes, CdOcupacao, DsOcupacao)
CONSULTA(QString, DescricaoCargoSalario, int, CargosSalarios, CdCargoSalario, DsCargoSalario)
CONSULTA(QString, OcupacaoCargoSalario, int, CargosSalarios, CdCargoSalario, CdOcupacao)
CONSULTA(QString, DescricaoObra, int, Obras, CdObra, DsObra)
CONSULTA(QString, CeiObra, int, Obras, CdObra, NrCei)
CONSULTA(QString, DescricaoBdi, int, BdiCab, CdBdi, DsBdi)

CONSULTA_FILIAL(QString, DescricaoFilial, DsFilial)
CONSULTA_FILIAL(QString, CnpjFilial, CdCnpj)
CONSULTA_FILIAL(int, RegraIcmsFilial, InRegraIcms)
CONSULTA(QString, DescricaoBanco, Txt, Bancos, CdBanco, DsBanco)

#undef CONSULTA
#undef CONSULTA_POSITIVA
#undef CONSULTA_FILIAL

// ---------------------------------------------------------------------------
// Lookups with their own statement.

QString TConsultasParametros::BuscaCidadeNacional(const QString &CdCidadeNacional, int &CdCidade)
{
    if (CdCidadeNacional.isEmpty())
        return QString();
    // When several cities share the national code, the lowest CdCidade wins: with cities 12 and 40
    // the answer is 12. ORDER BY makes that choice repeatable.
    const TLinha l = PrimeiraLinha(QStringLiteral("SELECT CdCidade, DsCidade FROM Cidades"
                                                  " WHERE NOT CdCidade IS NULL AND ")
                                       + IgualTexto("CdCidadeNacional", "ChaveStr")
                                       + QStringLiteral(" ORDER BY CdCidade LIMIT 1"),
                                   {{QStringLiteral("ChaveStr"), CdCidadeNacional}});
    // CdCidade is written only when a city was found; in both empty cases the caller's variable
    // keeps its value, so test the returned name before using the code.
    if (!l)
        return QString();
    CdCidade = Le<int>(l, "CdCidade");
    return Le<QString>(l, "DsCidade");
}

QString TConsultasParametros::DdiCidade(int CdCidade)
{
    // Inner joins need the whole chain from city to state to country: a break anywhere gives no
    // row and so empty text.
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT P.DsDdi FROM Cidades C"
                                                    " JOIN Estados E ON E.CdEstado = C.CdEstado"
                                                    " JOIN Paises P ON P.CdPais = E.CdPais"
                                                    " WHERE C.CdCidade = :CdCidade LIMIT 1"),
                                     {{QStringLiteral("CdCidade"), CdCidade}}));
}

void TConsultasParametros::DadosCidade(int CdCidade, QString &DsDdd, QString &CdEstado, QString &CdCidadeNacional,
                                       QString &DsPais, int &CdRegiao, QString &DsCidade)
{
    // All six outputs are reset before anything can return, so a code of 0 or an unknown city does
    // not leave the data of the city looked up before.
    DsDdd.clear();
    CdEstado.clear();
    CdCidadeNacional.clear();
    DsPais.clear();
    CdRegiao = 0;
    DsCidade.clear();
    if (CdCidade <= 0)
        return;
    // Outer joins here, unlike in DdiCidade: a city whose state or country is missing still gives
    // its own columns, and only DsPais comes back empty.
    const TLinha l = PrimeiraLinha(QStringLiteral("SELECT C.DsDdd, C.CdEstado, C.CdCidadeNacional, P.DsPais,"
                                                  " C.CdRegiao, C.DsCidade FROM Cidades C"
                                                  " LEFT OUTER JOIN Estados E ON E.CdEstado = C.CdEstado"
                                                  " LEFT OUTER JOIN Paises P ON P.CdPais = E.CdPais"
                                                  " WHERE C.CdCidade = :CdCidade LIMIT 1"),
                                   {{QStringLiteral("CdCidade"), CdCidade}});
    if (!l)
        return;
    DsDdd = Le<QString>(l, "DsDdd");
    CdEstado = Le<QString>(l, "CdEstado");
    CdCidadeNacional = Le<QString>(l, "CdCidadeNacional");
    DsPais = Le<QString>(l, "DsPais");
    CdRegiao = Le<int>(l, "CdRegiao");
    DsCidade = Le<QString>(l, "DsCidade");
}

Moeda TConsultasParametros::AliquotaIcms(const QString &CdEstadoOrigem, const QString &CdEstadoDestino)
{
    // An empty origin counts as SC, both in the search for the pair and in the fallback to the
    // internal rate. An empty destination is not replaced.
    const QString origem = CdEstadoOrigem.isEmpty() ? QStringLiteral("SC") : CdEstadoOrigem;
    // A pair row with a null rate still answers (0): only a missing pair
    // falls back to the origin's internal rate.
    const TLinha l = PrimeiraLinha(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM EstadoAliquota WHERE %1 AND %2),"
                       " (SELECT PcIcms FROM EstadoAliquota WHERE %1 AND %2 LIMIT 1),"
                       " (SELECT PcIcmsIntra FROM Estados WHERE %3 LIMIT 1)")
            .arg(IgualTexto("CdEstadoOrigem", "Origem"), IgualTexto("CdEstadoDestino", "Destino"),
                 IgualTexto("CdEstado", "Origem")),
        {{QStringLiteral("Origem"), origem}, {QStringLiteral("Destino"), CdEstadoDestino}});
    // A SELECT made only of subselects yields one row whatever the tables hold, so the row is read
    // without a test. Column 0 tells whether the pair exists, 1 is its rate, 2 the origin's
    // internal rate. With an internal rate of 17, a pair at 12 gives 12, a pair with a null rate
    // gives 0 and a missing pair gives 17.
    return l->value(0).toBool() ? Le<Moeda>(l, 1) : Le<Moeda>(l, 2);
}

QString TConsultasParametros::TelefoneFornecedor(int CdFornecedor)
{
    return TelefoneComDdd("Fornecedores", "CdFornecedor", CdFornecedor);
}

QString TConsultasParametros::CidadeFornecedor(int CdFornecedor)
{
    // The join also requires a city code above 0, so a firm without a city gives no row and the
    // answer is empty text, the same as for an unknown firm.
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT CI.DsCidade FROM Fornecedores F"
                                                    " JOIN Cidades CI ON CI.CdCidade = F.CdCidade AND F.CdCidade > 0"
                                                    " WHERE F.CdFornecedor = :CdFornecedor LIMIT 1"),
                                     {{QStringLiteral("CdFornecedor"), CdFornecedor}}));
}

QString TConsultasParametros::PastaPdfFornecedor(int CdFornecedor)
{
    // The firm's folder, else the installation's, else the default one in
    // the user's documents; always a path of this machine.
    QString pasta;
    // A code of 0 or less skips the firm's step and starts at the installation's folder. Each
    // emptiness test looks at what PastaLocal returned, not at the stored text, so a stored folder
    // that comes out empty there also moves on to the next choice.
    if (CdFornecedor > 0)
        pasta = PastaLocal(Le<QString>(LinhaPorChave("Fornecedores", "CdFornecedor", CdFornecedor, "DsPastaPdf")));
    // PastaPdfInstalacao is virtual: TDMParametros answers with its cached DsPastaPdf, which is
    // how this base class reaches a setting without knowing the module.
    if (pasta.isEmpty())
        pasta = PastaLocal(PastaPdfInstalacao());
    if (pasta.isEmpty())
        pasta = PastaPdfPadrao();
    return IncluiBarraFinal(pasta);
}

int TConsultasParametros::ContaCondicoesFornecedor(int CdFornecedor, int CdCondicao)
{
    // Without a term this counts all the terms of the firm; with one it counts only that term's
    // rows, so the result then serves as a yes or no. COUNT gives a row even when nothing matches,
    // hence 0.
    QString sql = QStringLiteral("SELECT COUNT(*) AS Qtde FROM FornecedoresCondpag WHERE CdFornecedor = :CdFornecedor");
    TParametros p{{QStringLiteral("CdFornecedor"), CdFornecedor}};
    if (CdCondicao > 0) {
        sql += QStringLiteral(" AND CdCondicao = :CdCondicao");
        p.Adiciona(QStringLiteral("CdCondicao"), CdCondicao);
    }
    return Le<int>(PrimeiraLinha(sql, p));
}

Moeda TConsultasParametros::BuscaConfigComissao(int CdFornecedor, int CdRepresentante, int &InComissaoFixa,
                                                int CdCliente, int CdProduto)
{
    // Reset first, so the flag is 1 only when the amount returned comes from PcComissaoFixo; the
    // caller needs it to know whether the result is a percentage or a fixed value.
    InComissaoFixa = 0;
    // A null client or product in a rule means "whichever". The sort puts rules naming the client
    // first, then those naming the product, then the lowest CdConfigComissao. For client 5 and
    // product 9, a rule for client 5 with any product beats one for product 9 with any client, and
    // a rule naming both beats the two of them.
    const TLinha l = PrimeiraLinha(QStringLiteral("SELECT PcComissao, PcComissaoFixo FROM ConfigComissao"
                                                  " WHERE CdFornecedor = :CdFornecedor"
                                                  "   AND CdRepresentante = :CdRepresentante"
                                                  "   AND (CdCliente IS NULL OR CdCliente = :CdCliente)"
                                                  "   AND (CdProduto IS NULL OR CdProduto = :CdProduto)"
                                                  " ORDER BY (CdCliente IS NOT NULL) DESC, (CdProduto IS NOT NULL) DESC,"
                                                  "   CdConfigComissao LIMIT 1"),
                                   {{QStringLiteral("CdFornecedor"), CdFornecedor},
                                    {QStringLiteral("CdRepresentante"), CdRepresentante},
                                    {QStringLiteral("CdCliente"), CdCliente},
                                    {QStringLiteral("CdProduto"), CdProduto}});
    // Only the top-ranked rule is examined. Its percentage wins over its fixed value, and when
    // neither is above zero the result is zero: a less specific rule is not tried.
    const Moeda percentual = Le<Moeda>(l, "PcComissao");
    if (percentual > Moeda())
        return percentual;
    const Moeda fixo = Le<Moeda>(l, "PcComissaoFixo");
    if (fixo > Moeda()) {
        InComissaoFixa = 1;
        return fixo;
    }
    return Moeda();
}

QString TConsultasParametros::TelefoneCliente(int CdCliente)
{
    return TelefoneComDdd("Clientes", "CdCliente", CdCliente);
}

QString TConsultasParametros::EstadoCliente(int CdCliente)
{
    // The state is that of the client's city, not a column of the client, so a client with no
    // city, or with a city code of 0, gives empty text.
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT CI.CdEstado FROM Clientes C"
                                                    " JOIN Cidades CI ON CI.CdCidade = C.CdCidade AND C.CdCidade > 0"
                                                    " WHERE C.CdCliente = :CdCliente LIMIT 1"),
                                     {{QStringLiteral("CdCliente"), CdCliente}}));
}

QString TConsultasParametros::CodigoClienteNaFabrica(int CdFornecedor, int CdCliente)
{
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT NrCodigoFabrica FROM ClientesForneced"
                                                    " WHERE CdFornecedor = :CdFornecedor AND CdCliente = :CdCliente"
                                                    " LIMIT 1"),
                                     {{QStringLiteral("CdFornecedor"), CdFornecedor},
                                      {QStringLiteral("CdCliente"), CdCliente}}));
}

int TConsultasParametros::ClientePorCodigoFabrica(int CdFornecedor, const QString &NrCodigoFabrica)
{
    // The reverse of CodigoClienteNaFabrica. Several clients may carry the same factory code at
    // one firm; the lowest CdCliente is taken, and 0 means none.
    return Le<int>(PrimeiraLinha(QStringLiteral("SELECT CdCliente FROM ClientesForneced"
                                                " WHERE CdFornecedor = :CdFornecedor AND ")
                                     + IgualTexto("NrCodigoFabrica", "NrCodigoFabrica")
                                     + QStringLiteral(" ORDER BY CdCliente LIMIT 1"),
                                 {{QStringLiteral("CdFornecedor"), CdFornecedor},
                                  {QStringLiteral("NrCodigoFabrica"), NrCodigoFabrica}}));
}

int TConsultasParametros::CondicaoClienteFornecedor(int CdFornecedor, int CdCliente)
{
    // The pair's term (only for a firm) and the client's own, in one statement.
    const QString daFirma = CdFornecedor > 0
        ? QStringLiteral("(SELECT CdCondicao FROM ClientesForneced"
                         "  WHERE CdFornecedor = :CdFornecedor AND CdCliente = :CdCliente LIMIT 1)")
        : QStringLiteral("NULL");
    // CdFornecedor is bound only when the subselect naming it is in the text. In the other case a
    // literal NULL holds its place, so the client's own term is column 1 either way.
    TParametros p{{QStringLiteral("CdCliente"), CdCliente}};
    if (CdFornecedor > 0)
        p.Adiciona(QStringLiteral("CdFornecedor"), CdFornecedor);
    const TLinha l = PrimeiraLinha(
        QStringLiteral("SELECT %1, (SELECT CdCondicao FROM Clientes WHERE CdCliente = :CdCliente LIMIT 1)").arg(daFirma),
        p);
    // A pair without a row, with a null term or with term 0 all read as 0 and give way to the
    // client's own term: pair null and client 3 gives 3, pair 8 and client 3 gives 8.
    const int condicao = Le<int>(l, 0);
    return condicao != 0 ? condicao : Le<int>(l, 1);
}

QString TConsultasParametros::ReferenciaVariacaoProduto(int CdProduto)
{
    // The row is tested before joining the parts because the slash is added unconditionally: "A12"
    // and "B" give "A12/B", and without the test an unknown product would give "/".
    const TLinha l = LinhaPorChave("Produtos", "CdProduto", CdProduto, "CdReferencia, CdVariacao");
    if (!l)
        return QString();
    return Le<QString>(l, "CdReferencia") + QStringLiteral("/") + Le<QString>(l, "CdVariacao");
}

bool TConsultasParametros::DescontoProdutoNulo(int CdProduto)
{
    const TLinha l = LinhaPorChave("Produtos", "CdProduto", CdProduto, "PcDesconto");
    // Tells a discount never filled in from one of zero, which DescontoProduto cannot do because
    // both read as 0 there. An unknown product gives false, not true.
    return l && l->isNull(0);
}

Moeda TConsultasParametros::PrecoLista(int CdListaPreco, int CdProduto)
{
    // Same shape as in CondicaoClienteFornecedor: a list code of 0 or less turns the first column
    // into NULL and leaves CdListaPreco unbound, so the product's own price decides.
    const QString daLista = CdListaPreco > 0
        ? QStringLiteral("(SELECT VlUnitarioLista FROM IListaPrecos"
                         "  WHERE CdListaPreco = :CdListaPreco AND CdProduto = :CdProduto LIMIT 1)")
        : QStringLiteral("NULL");
    TParametros p{{QStringLiteral("CdProduto"), CdProduto}};
    if (CdListaPreco > 0)
        p.Adiciona(QStringLiteral("CdListaPreco"), CdListaPreco);
    const TLinha l = PrimeiraLinha(
        QStringLiteral("SELECT %1, (SELECT VlProduto FROM Produtos WHERE CdProduto = :CdProduto LIMIT 1)").arg(daLista),
        p);
    const Moeda lista = Le<Moeda>(l, 0);
    // A list price counts only above zero. With a list price of 0 and a product price of 25.00 the
    // answer is 25.00, so a price of zero in the list cannot make a product free.
    return lista > Moeda() ? lista : Le<Moeda>(l, 1);
}

Moeda TConsultasParametros::PrecoProdutoCondicao(int CdCondicao, int CdProduto)
{
    // The term's price column in the same statement; no term reads as 0.
    const QString coluna = CdCondicao > 0
        ? QStringLiteral("(SELECT InColunaPreco FROM Condpag"
                         "  WHERE NOT CdCondicao IS NULL AND CdCondicao = :ChaveInt LIMIT 1)")
        : QStringLiteral("NULL");
    // CdProduto is always in the statement, while ChaveInt appears only with a term above 0; the
    // test below must stay equal to the one that builds `coluna`.
    TParametros p{{QStringLiteral("CdProduto"), CdProduto}};
    if (CdCondicao > 0)
        p.Adiciona(QStringLiteral("ChaveInt"), CdCondicao);
    const TLinha l = PrimeiraLinha(
        QStringLiteral("SELECT VlProduto, VlProdutoPrazo, %1 AS InColunaPreco FROM Produtos"
                       " WHERE CdProduto = :CdProduto LIMIT 1").arg(coluna),
        p);
    // VlProdutoPrazo is used when the term's InColunaPreco is not 0 and that price is above zero;
    // otherwise VlProduto answers. With prices 100 and 110, column 1 gives 110 and column 0 gives
    // 100; if the 110 were 0, column 1 would also give 100. An unknown product has no row and
    // gives zero.
    const Moeda prazo = Le<Moeda>(l, "VlProdutoPrazo");
    if (Le<int>(l, "InColunaPreco") != 0 && prazo > Moeda())
        return prazo;
    return Le<Moeda>(l, "VlProduto");
}

Moeda TConsultasParametros::PrecoProdutoCondicao(int CdFornecedor, int CdCondicao, int CdProduto)
{
    return PrecoProdutoCondicao(CdCondicao, CdProduto);
}

int TConsultasParametros::ProdutoPorCodigoFornecedor(const QString &NrProdutoFornecedor, int CdFornecedor)
{
    QString sql = QStringLiteral("SELECT CdProduto FROM Produtos WHERE ")
        + IgualTexto("NrProdutoFornecedor", "NrProdutoFornecedor");
    TParametros p{{QStringLiteral("NrProdutoFornecedor"), NrProdutoFornecedor}};
    // Different firms may use the same product number, and LinhaUnica refuses an ambiguous match.
    // If "100" exists at firms 1 and 2, a search without a firm gives 0, while one with firm 2
    // gives that firm's product. Within one firm a repeated number also gives 0.
    if (CdFornecedor > 0) {
        sql += QStringLiteral(" AND CdFornecedor = :CdFornecedor");
        p.Adiciona(QStringLiteral("CdFornecedor"), CdFornecedor);
    }
    return Le<int>(LinhaUnica(sql, p));
}

QString TConsultasParametros::CodigoProdutoFabricante(int CdProduto, int CdFornecedor)
{
    // Reads the number kept for a product and firm pair in ProdutosFornecedores;
    // CodigoFornecedorProduto reads the one stored on the product itself, so the two can differ.
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT NrProdutoFornecedor FROM ProdutosFornecedores"
                                                    " WHERE CdProduto = :CdProduto AND CdFornecedor = :CdFornecedor"
                                                    " LIMIT 1"),
                                     {{QStringLiteral("CdProduto"), CdProduto},
                                      {QStringLiteral("CdFornecedor"), CdFornecedor}}));
}

QString TConsultasParametros::VariacaoGrade(int CdGrade, int CdItemGrade)
{
    // An item code is looked up only together with its grid, so both keys are needed to identify
    // the variation; a wrong pair gives empty text.
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT DsVariacao FROM ItensGrade"
                                                    " WHERE CdGrade = :CdGrade AND CdItemGrade = :CdItemGrade LIMIT 1"),
                                     {{QStringLiteral("CdGrade"), CdGrade},
                                      {QStringLiteral("CdItemGrade"), CdItemGrade}}));
}

int TConsultasParametros::UnidadeMedidaGrupoProduto(int CdGrupoProduto)
{
    // The group has no unit read here: it comes from the family the group belongs to. A group
    // without a family, or whose family has no unit, gives 0.
    return Le<int>(PrimeiraLinha(QStringLiteral("SELECT F.CdUnidadeMedida FROM GruposProduto G"
                                                " JOIN Familias F ON F.CdFamilia = G.CdFamilia"
                                                " WHERE G.CdGrupoProduto = :CdGrupoProduto LIMIT 1"),
                                 {{QStringLiteral("CdGrupoProduto"), CdGrupoProduto}}));
}

QString TConsultasParametros::DescricaoInsumoReferencia(const QString &CdReferencia)
{
    // A reference shared by two inputs gives empty text instead of the description of either, and
    // ExisteInsumoReferencia, built on this method, then answers false.
    return Le<QString>(LinhaUnica(QStringLiteral("SELECT DsInsumo FROM Insumos WHERE ") + IgualTexto("CdReferencia", "CdReferencia"),
                                  {{QStringLiteral("CdReferencia"), CdReferencia}}));
}

int TConsultasParametros::InsumoPorReferencia(const QString &CdReferencia)
{
    // The same uniqueness rule as the description by reference, so both methods accept or reject a
    // reference alike; 0 stands for none or more than one.
    return Le<int>(LinhaUnica(QStringLiteral("SELECT CdInsumo FROM Insumos WHERE ") + IgualTexto("CdReferencia", "CdReferencia"),
                              {{QStringLiteral("CdReferencia"), CdReferencia}}));
}

QString TConsultasParametros::ClassificacaoCategoria(int CdCategoria)
{
    const QString c = Le<QString>(LinhaPorChave("Categori", "CdCategoria", CdCategoria, "InClassificacao"));
    // An unknown category and one with no classification both count as "I", so the result is never
    // empty.
    return c.isEmpty() ? QStringLiteral("I") : c;
}

QString TConsultasParametros::DescricaoCondicao(int CdCondicao, const QString &DsSigla)
{
    // Without this test the statement would have no key condition, and some arbitrary term's
    // description would come back. Zero and negative codes count as no code, as in LinhaCondicao.
    if (CdCondicao <= 0 && DsSigla.isEmpty())
        return QString();
    return Le<QString>(LinhaCondicao(CdCondicao, DsSigla), "DsCondicao");
}

void TConsultasParametros::DadosCondicao(int CdCondicao, const QString &DsSigla, bool &InEntrada, int &NrParcelas,
                                         int &QtDiasPrimeira, int &NrIntervaloDias, QString &DsCondicao)
{
    // Cleared before DsSigla is used, so the caller must not pass the same string as key and as
    // output: the key would be lost.
    DsCondicao.clear();
    // The two failures differ: with no key at all the numbers are zeroed here, while a key that
    // finds no term leaves them untouched below. DsCondicao is empty in both, so it is the output
    // to test.
    if (CdCondicao <= 0 && DsSigla.isEmpty()) {
        InEntrada = false;
        NrParcelas = 0;
        QtDiasPrimeira = 0;
        NrIntervaloDias = 0;
        return;
    }
    const TLinha l = LinhaCondicao(CdCondicao, DsSigla);
    if (!l)
        return;  // the caller's values stay
    // Only the value 1 means a down payment; null, 0 and other numbers read as false.
    InEntrada = Le<int>(l, "InEntrada") == 1;
    NrParcelas = Le<int>(l, "NrParcelas");
    QtDiasPrimeira = Le<int>(l, "QtDiasPrimeira");
    NrIntervaloDias = Le<int>(l, "NrIntervaloDias");
    DsCondicao = Le<QString>(l, "DsCondicao");
}

int TConsultasParametros::ColunaPrecoCondicao(int CdCondicao, const QString &DsSigla)
{
    // No key, an unknown term and a null column all give 0, the value for which
    // PrecoProdutoCondicao stays with VlProduto.
    if (CdCondicao <= 0 && DsSigla.isEmpty())
        return 0;
    return Le<int>(LinhaCondicao(CdCondicao, DsSigla), "InColunaPreco");
}

QString TConsultasParametros::DescricaoPrograma(int CdPrograma, const QString &CdReferencia)
{
    // Guards the optional-key statement as in DescricaoCondicao. When both the code and the
    // reference are given they must belong to the same row, otherwise the answer is empty.
    if (CdPrograma <= 0 && CdReferencia.isEmpty())
        return QString();
    TParametros p;
    if (CdPrograma > 0)
        p.Adiciona(QStringLiteral("CdPrograma"), CdPrograma);
    if (!CdReferencia.isEmpty())
        p.Adiciona(QStringLiteral("CdReferencia"), CdReferencia);
    return Le<QString>(PrimeiraLinha(MontaSqlProgramas(CdPrograma > 0, !CdReferencia.isEmpty()), p), "DsPrograma");
}

QString TConsultasParametros::CidadeFilial(const QString &CdFilial)
{
    // Repeats the rule of FilialVisivel with the F prefix, since this statement joins two tables;
    // a change to which branches are visible has to be made in both places.
    return Le<QString>(PrimeiraLinha(QStringLiteral("SELECT CI.DsCidade FROM Filiais F"
                                                    " JOIN Cidades CI ON CI.CdCidade = F.CdCidade AND F.CdCidade > 0"
                                                    " WHERE COALESCE(F.InTipo, 0) = 0 AND ")
                                         + IgualTexto("F.CdFilial", "CdFilial") + QStringLiteral(" LIMIT 1"),
                                     {{QStringLiteral("CdFilial"), CdFilial}}));
}

QString TConsultasParametros::DescricaoConta(const QString &NrConta)
{
    if (NrConta.isEmpty())
        return QString();
    // An account of type 3 is filtered out by the statement, so its description reads as empty,
    // just as for a number that does not exist.
    return Le<QString>(PrimeiraLinha(MontaSqlContas(), {{QStringLiteral("ChaveStr"), NrConta}}), "DsConta");
}

Moeda TConsultasParametros::SaldoAnteriorConta(const QString &NrConta, int InData, const QDateTime &DtInicial)
{
    // The database adds up the movements per InNatureza, leaving a few rows for the loop below to
    // combine. COALESCE counts a movement without a value as zero.
    QString sql = QStringLiteral("SELECT InNatureza, SUM(COALESCE(VlMovimento, 0)) AS VlMovimento"
                                 " FROM MovtoFinanceiro WHERE ")
        + IgualTexto("NrConta", "NrConta");
    TParametros p{{QStringLiteral("NrConta"), NrConta}};
    // InData picks the date that limits the sum: 0 the due date, 1 the issue date. With another
    // value there is no date condition and DtInicial is ignored, so the whole account is summed.
    // The limit is exclusive: a movement dated exactly DtInicial is not part of the earlier
    // balance.
    if (InData == 0 || InData == 1) {
        sql += InData == 0 ? QStringLiteral(" AND DtVencimento < :DtInicial")
                           : QStringLiteral(" AND DtEmissao < :DtInicial");
        p.Adiciona(QStringLiteral("DtInicial"), DtInicial);
    }
    sql += QStringLiteral(" GROUP BY InNatureza ORDER BY InNatureza");
    QSqlQuery q = Executa(sql, p);
    Moeda saldo;
    // E rows add and S rows subtract, and other values of InNatureza are left out: E 500, S 180
    // gives 320. The result may be negative, and an account with no movements gives zero.
    while (q.next()) {
        const QString natureza = q.value(0).toString();
        const Moeda valor = Converte<Moeda>(q.value(1));
        if (natureza == QLatin1String("E"))
            saldo += valor;
        else if (natureza == QLatin1String("S"))
            saldo -= valor;
    }
    return saldo;
}

// ---------------------------------------------------------------------------
// Existence checks: a row whose description is empty counts as absent.

#define EXISTE(Nome, Consulta, TipoChave, Chave) \
    bool TConsultasParametros::Nome(TipoChave Chave) { return !Consulta(Chave).isEmpty(); }

// Each check runs its description lookup and tests the text, so it inherits that lookup's rules:
// ExisteCidade(0) is false without a statement, and ExisteFilial is false for a branch with a
// nonzero InTipo. A form that needs the description as well can call the lookup once and test for
// empty text, saving the second statement.
EXISTE(ExisteGrade, DescricaoGrade, int, CdGrade)
EXISTE(ExisteColecao, DescricaoColecao, int, CdColecao)
EXISTE(ExisteClasse, DescricaoClasse, Txt, CdClasse)
EXISTE(ExisteNatureza, DescricaoNatureza, Txt, CdNaturezaFiscal)
EXISTE(ExisteCliente, NomeCliente, int, CdCliente)
EXISTE(ExisteEstado, DescricaoEstado, Txt, CdEstado)
EXISTE(ExisteCidade, DescricaoCidade, int, CdCidade)
EXISTE(ExisteRegiao, DescricaoRegiao, int, CdRegiao)
EXISTE(ExisteMoeda, DescricaoMoeda, int, CdMoeda)
EXISTE(ExisteRepresentante, NomeRepresentante, int, CdRepresentante)
EXISTE(ExisteAtividade, DescricaoAtividade, int, CdAtividade)
EXISTE(ExisteCategoria, DescricaoCategoria, int, CdCategoria)
EXISTE(ExisteFornecedor, NomeFornecedor, int, CdFornecedor)
EXISTE(ExisteGrupoProduto, DescricaoGrupoProduto, int, CdGrupoProduto)
EXISTE(ExisteFamilia, DescricaoFamilia, int, CdFamilia)
EXISTE(ExisteComposicao, DescricaoComposicao, int, CdComposicao)
EXISTE(ExisteUnidadeMedida, DescricaoUnidadeMedida, int, CdUnidadeMedida)
EXISTE(ExisteProduto, DescricaoProduto, int, CdProduto)
EXISTE(ExisteListaPreco, DescricaoListaPreco, int, CdListaPreco)
EXISTE(ExisteTransportadora, NomeTransportadora, int, CdTransportadora)
EXISTE(ExisteGrupoCliente, DescricaoGrupoCliente, int, CdGrupo)
EXISTE(ExisteTipoCobranca, DescricaoTipoCobranca, int, CdTipoCobranca)
EXISTE(ExisteMotivoBloqueio, DescricaoMotivoBloqueio, int, CdMotivoBloqueio)
EXISTE(ExisteFilial, DescricaoFilial, Txt, CdFilial)
EXISTE(ExisteCartorio, DescricaoCartorio, int, CdCartorio)
EXISTE(ExisteInsumo, DescricaoInsumo, int, CdInsumo)
EXISTE(ExisteInsumoReferencia, DescricaoInsumoReferencia, Txt, CdReferencia)
EXISTE(ExisteBanco, DescricaoBanco, Txt, CdBanco)
EXISTE(ExisteModeloProposta, DescricaoModeloProposta, int, CdModelo)
EXISTE(ExisteObra, DescricaoObra, int, CdObra)
EXISTE(ExisteBdi, DescricaoBdi, int, CdBdi)
EXISTE(ExisteCargoSalario, DescricaoCargoSalario, int, CdCargoSalario)
EXISTE(ExisteKitInsumo, DescricaoKitInsumo, int, CdKitInsumo)
EXISTE(ExisteGrupoEmpresa, DescricaoGrupoEmpresa, int, CdGrupoEmpresa)
EXISTE(ExisteStatus, DescricaoStatus, int, CdStatus)
EXISTE(ExisteUnidade, DescricaoUnidade, int, CdUnidade)
EXISTE(ExisteOcupacao, DescricaoOcupacao, Txt, CdOcupacao)
EXISTE(ExisteSetor, DescricaoSetor, int, CdSetor)
EXISTE(ExistePais, DescricaoPais, int, CdPais)

#undef EXISTE

bool TConsultasParametros::ExisteCondicao(int CdCondicao, const QString &DsSigla)
{
    // Having no key is also answered false, because DescricaoCondicao returns empty text before it
    // runs a statement.
    return !DescricaoCondicao(CdCondicao, DsSigla).isEmpty();
}

bool TConsultasParametros::ExisteCidadeNacional(const QString &CdCidadeNacional)
{
    // Only receives the code that BuscaCidadeNacional hands out; the answer rests on the name, so
    // a city without one counts as absent.
    int cidade = 0;
    return !BuscaCidadeNacional(CdCidadeNacional, cidade).isEmpty();
}

bool TConsultasParametros::ExisteConta(const QString &NrConta)
{
    if (NrConta.isEmpty())
        return false;
    // Tests the account number and not the description, unlike the generated checks: an account
    // with no description still exists. The shared statement keeps accounts of type 3 out here
    // too.
    return !Le<QString>(PrimeiraLinha(MontaSqlContas(), {{QStringLiteral("ChaveStr"), NrConta}}), "NrConta").isEmpty();
}

bool TConsultasParametros::ExisteTitulo(int CdTitulo)
{
    // A returned row is enough: no text is tested, so empty columns do not make a title count as
    // absent.
    return LinhaPorChave("Titulos", "CdTitulo", CdTitulo, "CdTitulo").has_value();
}

bool TConsultasParametros::ExisteDocumentoTitulo(const QString &NrDocumento)
{
    // The document number is text, so LinhaPorChave compares it through IgualTexto. An empty
    // number is not turned away first, as ExisteConta does, but searched like another value.
    return LinhaPorChave("Titulos", "NrDocumento", NrDocumento, "CdTitulo").has_value();
}
