/*
 * Holds the datasets used for documents and their selection lists, together with the data of the
 * document being worked on. The constructor creates the queries and procedures under one owner
 * object, with fixed SQL but still closed, so users bind the parameters and open them. The two
 * title queries also compute a party name through TConsultasParametros, another part of the same
 * complete object. TDocumentoAtual fills the document fields for the length of a scope and empties
 * them at its end, so one document's addresses and attachment do not leak into the next.
 */
#include "params/UDamParametrosDocumento.h"

#include "params/UDamParametrosConsultas.h"
#include "data/DataSet.h"
#include "data/Sql.h"
#include "data/StoredProc.h"

#include <QObject>

namespace {

// Returns a closed query with no connection or parameter values set; whoever opens it supplies
// them. The owner is handed to the constructor and nothing here deletes the result, so callers
// treat the pointer as borrowed.
TQuery *Consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new TQuery(dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL = sql;
    return q;
}

// One string serves as both object name and database procedure name. Renaming the object through
// this argument would therefore also change which procedure is called. As with Consulta, the owner
// keeps the object and parameters are left to the user.
TStoredProc *Procedimento(QObject *dono, const char *nome)
{
    auto *p = new TStoredProc(dono);
    p->setObjectName(QLatin1String(nome));
    p->ProcedureName = QLatin1String(nome);
    return p;
}

// Has no parent itself, so the caller must take ownership, which m_dono does. The datasets hang
// from this object and not from TDocumentoParametros.
QObject *NovoDono()
{
    auto *o = new QObject;
    o->setObjectName(QStringLiteral("DatasetsDocumento"));
    return o;
}

// %1 takes the name of a table that has a CdFornecedor column. Inside the subquery the bare
// CdFornecedor means that table's column and F.CdFornecedor the outer one. EXISTS lists a supplier
// once however many rows refer to it: one with 40 products gives one line, where a join would give
// 40.
const QString SqlFornecedoresCom = QStringLiteral("SELECT F.CdFornecedor, F.DsFantasia, F.DsFornecedor"
                                                  " FROM Fornecedores F"
                                                  " WHERE EXISTS (SELECT * FROM %1 WHERE CdFornecedor = F.CdFornecedor)"
                                                  " ORDER BY F.DsFantasia");

// Ends in an open WHERE, so each use must append a condition. CdCliente and CdFornecedor have to
// stay in the list, because the calculated party name set up in the constructor reads both from
// the current row.
const QString SqlTitulos = QStringLiteral("SELECT CdTitulo, NrDocumento, CdCliente, CdFornecedor, VlTitulo, VlSaldo"
                                          " FROM Titulos WHERE ");

} // namespace

// m_dono must be declared ahead of the dataset pointers, since members are initialised in
// declaration order and the others call m_dono.get(). Several queries depend on how they treat
// missing data: the outer joins keep a client or supplier without a city, qContas keeps accounts
// whose InTipoConta is null by reading it as 0, and qUltimoPedido returns at most one row, falling
// back to an order without a closing date when the client has no closed one. The Pedidos, Titulos
// and Produtos subqueries limit selection lists to entries in use.
TDocumentoParametros::TDocumentoParametros()
    : m_dono(NovoDono())
    , qCliente(Consulta(m_dono.get(), "qCliente",
          QStringLiteral(
              "SELECT C.CdCliente, C.DsCliente, C.DsFantasia, C.CdCidade, C.DsTelefone, C.DsFax,"
              " C.DsEndereco, C.DsComplemento, C.CdCep, C.NrCodigoFabrica, C.DsEmail,"
              " C.DsEnderecoEntrega, C.DsComplementoEntrega, C.CdCepEntrega, C.CdCidadeEntrega,"
              " C.DsEnderecoCobranca, C.DsComplementoCobranca, C.CdCepCobranca, C.CdCidadeCobranca,"
              " C.InTipoPessoa, C.CdCnpj, C.CdCpf, C.CdIe, C.CdCondicao, CI.DsCidade, CI.CdEstado,"
              " C.InStatus, C.CdRepresentante, CI.DsDdd, C.CdTransportadora, C.DsObservacoes,"
              " C.DsObservacoesExpedicao, C.CdBanco, C.CdBanco2, C.InPrioridade, C.PcIcms,"
              " C.NrSuframa, C.CdIm, CI.CdCidadeNacional, C.CdListaPreco, E.CdEstadoIbge, E.CdPaisIbge,"
              " C.DsEmailNfe, C.CdNaturezaFiscal, C.InCategoriaImpostos, C.DtValidadeSuframa,"
              " C.InCreditoIcmsSuframa, E.CdPais"
              " FROM Clientes C"
              " LEFT OUTER JOIN Cidades CI ON C.CdCidade = CI.CdCidade"
              " LEFT OUTER JOIN Estados E ON CI.CdEstado = E.CdEstado"
              " WHERE C.CdCliente = :CdCliente")))
    , qFornecedor(Consulta(m_dono.get(), "qFornecedor",
          QStringLiteral(
              "SELECT F.CdFornecedor, F.DsFornecedor, F.DsFantasia, F.CdCidade, F.InTipoPessoa,"
              " F.DsTelefone, F.DsFax, F.DsCelular, F.CdCep, F.DsEmail, CI.DsCidade, CI.CdEstado, CI.DsDdd, F.CdCnpj,"
              " F.CdCpf, F.DsEndereco, F.DsComplemento, CI.CdCidadeNacional, F.CdIe, F.DsObservacoes"
              " FROM Fornecedores F LEFT OUTER JOIN Cidades CI ON F.CdCidade = CI.CdCidade"
              " WHERE F.CdFornecedor = :CdFornecedor")))
    // Orders without a closing date come last.
    , qUltimoPedido(Consulta(m_dono.get(), "qUltimoPedido",
          QStringLiteral("SELECT CdPedido, CdCliente, DtFechamento, CdCondicao,"
                         " PcDesconto, PcDesconto2, PcDesconto3, PcDesconto4, PcDesconto5,"
                         " CdBanco, NrConta, CdBanco2, NrConta2, CdTipoCobranca"
                         " FROM Pedidos"
                         " WHERE CdCliente = :CdCliente"
                         " ORDER BY DtFechamento DESC NULLS LAST LIMIT 1")))
    , pQryPessoas(Consulta(m_dono.get(), "pQryPessoas",
          QStringLiteral("SELECT DISTINCT DsPessoa FROM Pessoas WHERE CdCliente = :CdCliente ORDER BY DsPessoa")))
    , qPessoaContatoEmail(Consulta(m_dono.get(), "qPessoaContatoEmail",
          QStringLiteral("SELECT DsEmail FROM Pessoas WHERE DsPessoa = :DsPessoa")))
    , qProdutoDescCompl(Consulta(m_dono.get(), "qProdutoDescCompl",
          QStringLiteral("SELECT DsDescricaoComplementar FROM Produtos WHERE CdProduto = :CdProduto")))
    , qItensGrade(Consulta(m_dono.get(), "qItensGrade",
          QStringLiteral("SELECT CdItemGrade, DsVariacao FROM ItensGrade WHERE CdGrade = :CdGrade ORDER BY CdItemGrade")))
    , qEstados(Consulta(m_dono.get(), "qEstados",
          QStringLiteral("SELECT CdEstado, DsEstado FROM Estados ORDER BY CdEstado")))
    , qRepresentantes(Consulta(m_dono.get(), "qRepresentantes",
          QStringLiteral("SELECT CdRepresentante, DsFantasia, DsRepresentante, InStatus FROM Represen ORDER BY DsFantasia")))
    , qFornecedoresPedido(Consulta(m_dono.get(), "qFornecedoresPedido",
          QStringLiteral("SELECT F.CdFornecedor, F.DsFantasia, F.DsFornecedor FROM Fornecedores F"
                         " WHERE F.CdFornecedor IN (SELECT fnFornecedoresPedidos())"
                         " ORDER BY F.DsFantasia")))
    , qFornecedoresProduto(Consulta(m_dono.get(), "qFornecedoresProduto", SqlFornecedoresCom.arg(u"Produtos")))
    , qFornecedoresTitulo(Consulta(m_dono.get(), "qFornecedoresTitulo", SqlFornecedoresCom.arg(u"Titulos")))
    , qClientes(Consulta(m_dono.get(), "qClientes",
          QStringLiteral("SELECT CdCliente, DsFantasia, DsCliente FROM Clientes"
                         " WHERE EXISTS (SELECT * FROM Pedidos WHERE CdCliente = Clientes.CdCliente)"
                         " ORDER BY DsCliente")))
    , qObras(Consulta(m_dono.get(), "qObras",
          QStringLiteral("SELECT CdObra, DsObra FROM Obras"
                         " WHERE EXISTS (SELECT * FROM Pedidos WHERE CdObra = Obras.CdObra)"
                         "    OR EXISTS (SELECT * FROM Titulos WHERE CdObra = Obras.CdObra)"
                         " ORDER BY DsObra")))
    , qGruposProduto(Consulta(m_dono.get(), "qGruposProduto",
          QStringLiteral("SELECT G.CdGrupoProduto, G.DsGrupoProduto, G.VlCustoInsumos, G.CdReferencia, G.CdFamilia"
                         " FROM GruposProduto G"
                         " WHERE EXISTS (SELECT * FROM Produtos WHERE CdGrupoProduto = G.CdGrupoProduto)"
                         " ORDER BY G.DsGrupoProduto")))
    , qInsumos(Consulta(m_dono.get(), "qInsumos",
          QStringLiteral("SELECT CdInsumo, DsInsumo FROM Insumos ORDER BY DsInsumo")))
    , qClassificacoesFiscais(Consulta(m_dono.get(), "qClassificacoesFiscais",
          QStringLiteral("SELECT CdClassificacaoFiscal, DsClassificacaoFiscal FROM ClassificacaoFiscal"
                         " ORDER BY DsClassificacaoFiscal")))
    , qUnidades(Consulta(m_dono.get(), "qUnidades",
          QStringLiteral("SELECT CdUnidadeMedida, DsUnidadeMedida FROM UnidMed ORDER BY DsUnidadeMedida")))
    , qFiliais(Consulta(m_dono.get(), "qFiliais",
          QStringLiteral("SELECT CdFilial, DsFilial FROM Filiais ORDER BY DsFilial")))
    , qContas(Consulta(m_dono.get(), "qContas",
          QStringLiteral("SELECT C.NrConta, C.CdBanco, B.DsBanco"
                         " FROM Contas C"
                         " LEFT OUTER JOIN Bancos B ON C.CdBanco = B.CdBanco"
                         " WHERE NOT C.NrConta IS NULL"
                         "   AND COALESCE(C.InTipoConta, 0) <> 3"
                         " ORDER BY C.NrConta")))
    , qStatusPedido(Consulta(m_dono.get(), "qStatusPedido",
          QStringLiteral("SELECT CdStatus, DsStatus FROM TabelaStatus ORDER BY DsStatus")))
    , qUsuarios(Consulta(m_dono.get(), "qUsuarios",
          QStringLiteral("SELECT CdUsuario, DsUsuario FROM Usuarios WHERE LOWER(DsUsuario) <> 'sa' ORDER BY DsUsuario")))
    , qPedidosComissao(Consulta(m_dono.get(), "qPedidosComissao",
          QStringLiteral("SELECT CdPedido FROM Pedidos WHERE DtFechamento BETWEEN :DtInicial AND :DtFinal"
                         " ORDER BY CdPedido")))
    , pQryTitulos(Consulta(m_dono.get(), "pQryTitulos", SqlTitulos + QStringLiteral("CdTitulo = :CdTitulo")))
    , pQryTitulosDoc(Consulta(m_dono.get(), "pQryTitulosDoc", SqlTitulos + IgualTexto("NrDocumento", "NrDocumento")))
    , pQryClientes(Consulta(m_dono.get(), "pQryClientes",
          QStringLiteral("SELECT CdCliente, DsFantasia, DsCliente, CdCidade, DsEmail, InConferencia,"
                         " InStatus, DsTelefone, CdTransportadora, CdNaturezaFiscal, CdRepresentante,"
                         " InCategoriaImpostos, CdCondicao, CdCnpj, CdIe, DsEndereco, InContribuinteIcms"
                         " FROM Clientes WHERE CdCliente = :CdCliente")))
    , pQryFornecedores(Consulta(m_dono.get(), "pQryFornecedores",
          QStringLiteral("SELECT CdFornecedor, DsFantasia, DsFornecedor, QtDiasEntrega,"
                         " PcComissao, InCodigoCliente, InCodigoVendedor, InExibeComissao,"
                         " InExibeVendedor, DsEmail, PcComissao2, NrCodigoFabrica,"
                         " DsLogotipoRelatorio, DiaPagamentoComissao, MesPagamentoComissao,"
                         " InPagtoComissao, InTributacao, InStatus, CdBanco, NrAgencia, NrConta,"
                         " CdCnpj, CdCidade, CdCpf, DsTelefone, InDuplicidadePedido, InFrete,"
                         " VlVendaMinima, DsTextoProposta, CdCondicao, InAgrupaItensNota, CdObra,"
                         " PcRedutorPreco, InFormatoPedido, DsPastaPdf, InDescricaoComplementar,"
                         " InComissaoFixa"
                         " FROM Fornecedores WHERE CdFornecedor = :CdFornecedor")))
    , pQryKitsInsumos(Consulta(m_dono.get(), "pQryKitsInsumos",
          QStringLiteral("SELECT CdKitInsumo, DsKitInsumo, CdUnidadeMedida, DsObservacoes"
                         " FROM KitsInsumos WHERE CdKitInsumo = :CdKitInsumo")))
    , SPInativaAtivaClientes(Procedimento(m_dono.get(), "SPInativaAtivaClientes"))
    , SPAtualizaComissaoPedidos(Procedimento(m_dono.get(), "SPAtualizaComissaoPedidos"))
    , SPGruposProdutoHierarquico(Procedimento(m_dono.get(), "SPGruposProdutoHierarquico"))
    , SPConsultaGruposProdutoHierarquico(Procedimento(m_dono.get(), "SPConsultaGruposProdutoHierarquico"))
{
    // The title's party: the client when it has one, else the firm.
    for (TQuery *q : {pQryTitulos, pQryTitulosDoc}) {
        // The SELECT returns no such column, so the field has to be added to the dataset before
        // the handler below can find it by name.
        q->AddCampoCalculado(QStringLiteral("DsClienteFornecedor"), TTipoCampo::Texto);
        // The handler keeps a plain pointer to this object, so the queries must not be opened or
        // read after it is gone, and a copied or moved object would still be served by the old
        // pointer.
        q->OnCalcFields = [this](TDataSet &ds) {
            TField &nome = ds.FieldByName(QStringLiteral("DsClienteFornecedor"));
            // Emptied first, so a title with neither party ends up with a null name and not with
            // the one computed for another row.
            nome.Clear();
            // This class does not derive from TConsultasParametros; the cast goes sideways and
            // succeeds when the complete object inherits from both. It is done when the handler
            // runs because during this constructor the complete object does not exist yet and the
            // cast could fail. Used on its own, TDocumentoParametros leaves the name null.
            auto *consultas = dynamic_cast<TConsultasParametros *>(this);
            if (!consultas)
                return;
            // The supplier is written first and the client second, so the client wins when both
            // are set: with CdFornecedor 7 and CdCliente 12 the row shows the name of client 12.
            // Swapping the two blocks would reverse that.
            const TField &fornecedor = ds.FieldByName(QStringLiteral("CdFornecedor"));
            // The null test comes first because an absent code must not be looked up as if it were
            // a number. Names are cut to 100 characters, so one of 120 loses its last 20.
            if (!fornecedor.IsNull())
                nome = consultas->NomeFornecedor(fornecedor.AsInteger()).left(100);
            const TField &cliente = ds.FieldByName(QStringLiteral("CdCliente"));
            if (!cliente.IsNull())
                nome = consultas->NomeCliente(cliente.AsInteger()).left(100);
        };
    }
}

TDocumentoParametros::~TDocumentoParametros() = default;

void TDocumentoParametros::LimpaDocumento()
{
    // Code 0 stands for no client, supplier or order. The datasets are not touched here, so an
    // open query keeps its rows. A new document field needs a line in this method, as both ends of
    // TDocumentoAtual rely on it to leave nothing behind.
    CdClienteDoc = 0;
    CdFornecedorDoc = 0;
    CdPedidoDoc = 0;
    DsEmailFornecedorDoc.clear();
    DsEmailClienteDoc.clear();
    DsEmailTransportadoraDoc.clear();
    DsEmailRepresentanteDoc.clear();
    DsAssuntoEmailDoc.clear();
    DsAnexoEmailDoc.clear();
    ListaEmailDoc.clear();
    ListaTxtDoc.clear();
}

TDocumentoAtual::TDocumentoAtual(TDocumentoParametros &documento, const TDados &dados) : m_documento(documento)
{
    // Clearing comes before the assignments because dados does not cover everything: ListaEmailDoc
    // and ListaTxtDoc are not set below and would otherwise keep the entries of the previous
    // document. Callers fill those two lists after creating this object, since anything put there
    // earlier is lost.
    documento.LimpaDocumento();
    documento.CdPedidoDoc = dados.CdPedido;
    documento.DsEmailFornecedorDoc = dados.DsEmailFornecedor;
    documento.DsEmailClienteDoc = dados.DsEmailCliente;
    documento.DsEmailTransportadoraDoc = dados.DsEmailTransportadora;
    documento.DsEmailRepresentanteDoc = dados.DsEmailRepresentante;
    documento.CdClienteDoc = dados.CdCliente;
    documento.CdFornecedorDoc = dados.CdFornecedor;
    documento.DsAssuntoEmailDoc = dados.DsAssuntoEmail;
    documento.DsAnexoEmailDoc = dados.DsAnexoEmail;
}

TDocumentoAtual::~TDocumentoAtual()
{
    // Runs at the end of the scope, also when an exception leaves it. The fields are emptied and
    // not put back to what they were, so two of these objects must not overlap on the same
    // parameters: the inner one would wipe the outer one's document. The TDocumentoParametros has
    // to outlive this object.
    m_documento.LimpaDocumento();
}
