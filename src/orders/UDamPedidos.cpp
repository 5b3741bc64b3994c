/*
 * Reads, edits and saves one order with its auxiliary data, items, colour grid, instalments and
 * commissions, and lists orders and items for browsing. The constructor builds the datasets and
 * hangs handlers on their events; the Abre methods then reopen them by key, mostly from
 * CdPedidoAtual, which has to be set first. Opening sets formats and hidden columns, a new record
 * gets defaults, calculated fields supply descriptions and totals, and BeforePost validates,
 * derives values and draws keys. Saved keys go back into the Atual members, which the stored
 * procedure calls at the end use to find their row.
 */
#include "UDamPedidos.h"

#include "URotinas.h"
#include "URotinasBanco.h"
#include "UMensagens.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "orders/UContaPedido.h"
#include "orders/UDamPedidosInterno.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QSqlQuery>
#include <optional>

// Points at the data module created last. The destructor clears it only while it still points at
// the one being destroyed, so destroying an older module leaves a newer one reachable.
TDMPedidos *DMPedidos = nullptr;

const QString TDMPedidos::MsgSemComissao =
    QStringLiteral("Não há percentual de Comissão informado, deseja continuar ?");
const QString TDMPedidos::MsgParcelasPagasRegerar =
    QStringLiteral("Já existem parcelas/comissões pagas, portanto não é possível regerar as parcelas !");
const QString TDMPedidos::MsgParcelasPagasExcluir =
    QStringLiteral("Já existem parcelas/comissões pagas, portanto não é possível excluir as parcelas !");
const QString TDMPedidos::MsgDataBase = QStringLiteral("O parcelamento exige uma data-base p/ início !");
const QString TDMPedidos::MsgValorEntrada = QStringLiteral("Esta condição exige o valor de Entrada !");
const QString TDMPedidos::MsgDataEntrada = QStringLiteral("Esta condição exige a data de Entrada !");
const QString TDMPedidos::MsgDataFutura = QStringLiteral("Data incorreta (futuro) !");
// %1 takes the label of the offending field through arg(), here and in MsgDescontoAcima.
const QString TDMPedidos::MsgDescontoNegativo = QStringLiteral("%1 não pode ser negativo !");
const QString TDMPedidos::MsgDescontoSemBase =
    QStringLiteral("Não há valor de produtos sobre o qual calcular o percentual do desconto !");
const QString TDMPedidos::MsgEntregaSemValor =
    QStringLiteral("Existe entrega sem valor: a comissão por quantidade não pode ser repartida !");
const QString TDMPedidos::MsgErroParcelasEntrega = QStringLiteral("Erro na atualização da(s) parcela(s) da Entrega: ");
const QString TDMPedidos::MsgDescontoAcima = QStringLiteral("%1 não pode ser maior que 100% !");
const QString TDMPedidos::MsgEntradaAcima =
    QStringLiteral("O valor de Entrada não pode ser maior que o valor do Pedido !");

namespace {
// The parameters named in `filtro` are filled by the matching Abre method before each opening, so
// a name changed here must change there too. `dono` becomes the parent and deletes the table.
TTabela *NovaTabela(QObject *dono, const char *tabela, const char *filtro, const char *ordem = "")
{
    auto *t = new TTabela(dono);
    t->TableName = QLatin1String(tabela);
    t->Filter = QLatin1String(filtro);
    t->IndexFieldNames = QLatin1String(ordem);
    return t;
}

// A description looked up once per code: calculated fields are refreshed on
// every change of the row, and the codes rarely change.
class TMemoria {
public:
    // Holds just the latest code and text for each field: codes 5, 7 and 5 again run `consulta`
    // three times, while 5, 5, 5 runs it once. The text is not read again as long as the code
    // stays the same.
    QString Busca(const QString &campo, const QVariant &codigo, const std::function<QString()> &consulta)
    {
        auto it = m_itens.find(campo);
        if (it != m_itens.end() && it->first == codigo)
            return it->second;
        const QString r = consulta();
        m_itens.insert(campo, {codigo, r});
        return r;
    }

private:
    QHash<QString, std::pair<QVariant, QString>> m_itens;
};
} // namespace

struct TMemoriaPedidos : TMemoria {};
// One memory for each data module, keyed by its address. The destructor has to remove the entry,
// or a later module created at the same address would start with the texts of the old one.
static QHash<const TDMPedidos *, TMemoriaPedidos> Memorias;

// The datasets are children of this object and their handlers capture `this`, so they must not
// outlive it. Calculated fields are declared here, before any opening, because the OnCalcFields
// handlers write to them by name; a name added in one place is needed in the other.
TDMPedidos::TDMPedidos(QObject *dono)
    : QObject(dono),
      TabPedidos(NovaTabela(this, "Pedidos", "CdPedido = :CdPedido")),
      TabAuxPedidos(NovaTabela(this, "Pedaux", "CdPedido = :CdPedido")),
      TabItens(NovaTabela(this, "Itensped", "CdPedido = :CdPedido AND CdItem = :CdItem")),
      TabGradePedido(NovaTabela(this, "GradePedido",
                                "CdPedido = :CdPedido AND CdItem = :CdItem AND CdGrade = :CdGrade"
                                " AND CdItemGrade = :CdItemGrade AND DsCor = :DsCor")),
      TabParcelas(NovaTabela(this, "Parcpedi", "CdPedido = :CdPedido", "CdParcela")),
      TabComissoes(NovaTabela(this, "PedidosComissoes", "CdPedido = :CdPedido AND CdItemComissao = :CdItemComissao")),
      vwItens(new TStoredProc(this)),
      vwPedidos(new TStoredProc(this)),
      vwGradePedido(new TQuery(this)),
      qPessoas(new TQuery(this)),
      qNrProdutoFornecedor(new TQuery(this))
{
    DMPedidos = this;
    // The filters start from what the login is tied to. Zero means no restriction, and is also
    // what a missing login gives.
    CdRepresentanteFiltro = Login ? Login->CdRepresentante : 0;
    CdFornecedorFiltro = Login ? Login->CdFornecedor : 0;

    for (const char *c : {"DsFilial", "DsClienteCalc", "CdEstado", "DsFantasiaCliente", "DsRepresentante",
                          "DsTransportadora", "DsTransportadoraRed", "DsFornecedor", "DsModelo", "DsMoeda",
                          "DsCondicaoCalc", "DsTipoCobranca", "DsListaPreco", "DsBanco", "DsBanco2",
                          "DsMotivoCancelamento", "DsObra", "DsStatus"})
        TabPedidos->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    TabPedidos->OnNewRecord = [this](TDataSet &ds) { TabPedidosNewRecord(ds); };
    TabPedidos->BeforePost = [this](TDataSet &ds) { TabPedidosBeforePost(ds); };
    // The flag belongs to a single edit of the header: it is cleared when a record is begun, after
    // it is saved and after it is cancelled. Left set, it would carry over to the next order.
    TabPedidos->AfterPost = [this](TDataSet &) { m_numeroSorteado = false; };
    TabPedidos->AfterCancel = [this](TDataSet &) { m_numeroSorteado = false; };
    TabPedidos->OnCalcFields = [this](TDataSet &ds) { TabPedidosCalcFields(ds); };

    for (const char *c : {"DsClienteEntrega", "DsCidadeEntrega", "CdEstadoEntrega", "DsClienteCobranca",
                          "DsCidadeCobranca", "CdEstadoCobranca"})
        TabAuxPedidos->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    // The row belongs to the order loaded in TabPedidos when there is one; otherwise the number in
    // CdPedidoAtual is used. TabItensNewRecord follows the same rule.
    TabAuxPedidos->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdPedido")).SetValue(TabPedidos->Active() && !TabPedidos->IsEmpty()
                                                                  ? TabPedidos->FieldByName(QStringLiteral("CdPedido")).Value()
                                                                  : QVariant(CdPedidoAtual));
    };
    TabAuxPedidos->OnCalcFields = [this](TDataSet &ds) { TabAuxPedidosCalcFields(ds); };

    TabItens->AddCampoCalculado(QStringLiteral("VlProdutoLiquido"), TTipoCampo::Numerico);
    TabItens->AddCampoCalculado(QStringLiteral("VlTotal"), TTipoCampo::Numerico);
    TabItens->AddCampoCalculado(QStringLiteral("DsProduto"), TTipoCampo::Texto);
    TabItens->AddCampoCalculado(QStringLiteral("QtEmbalagem"), TTipoCampo::Numerico);
    TabItens->AddCampoCalculado(QStringLiteral("QtLoteEconomico"), TTipoCampo::Numerico);
    TabItens->AddCampoCalculado(QStringLiteral("DsDesenhoPrograma"), TTipoCampo::Texto);
    TabItens->OnNewRecord = [this](TDataSet &ds) { TabItensNewRecord(ds); };
    TabItens->BeforePost = [this](TDataSet &ds) { TabItensBeforePost(ds); };
    TabItens->OnCalcFields = [this](TDataSet &ds) { TabItensCalcFields(ds); };
    // Formats are set at each opening, so a change in the parameters shows up when the items are
    // next opened. Without DMParametros the fields keep their default format.
    TabItens->AfterOpen = [](TDataSet &ds) {
        if (!DMParametros)
            return;
        ds.FieldByName(QStringLiteral("QtProduto")).DisplayFormat = DMParametros->FormatoQuantidade;
        for (const char *c : {"VlProduto", "VlUnitarioLista", "VlProdutoLiquido"})
            ds.FieldByName(QLatin1String(c)).DisplayFormat = DMParametros->FormatoValor;
    };

    // DsCor is part of the row's key, so an empty colour has to stay an empty text and not turn
    // into null; TabGradePedidoBeforePost completes this for a colour never filled in.
    TabGradePedido->AfterOpen = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("DsCor")).VazioComoNulo = false; };
    TabGradePedido->OnNewRecord = [this](TDataSet &ds) { TabGradePedidoNewRecord(ds); };
    TabGradePedido->BeforePost = [this](TDataSet &ds) { TabGradePedidoBeforePost(ds); };
    TabParcelas->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdPedido")).SetValue(TabPedidos->FieldByName(QStringLiteral("CdPedido")).Value());
    };
    TabComissoes->BeforePost = [this](TDataSet &ds) { TabComissoesBeforePost(ds); };

    vwItens->ProcedureName = QStringLiteral("SPConsultaItensPed");
    vwItens->AddCampoCalculado(QStringLiteral("VlProdutoLiquido"), TTipoCampo::Numerico);
    vwItens->AddCampoCalculado(QStringLiteral("VlTotal"), TTipoCampo::Numerico);
    vwItens->OnCalcFields = [this](TDataSet &ds) { vwItensCalcFields(ds); };
    vwItens->AfterOpen = [this](TDataSet &ds) { vwItensAfterOpen(ds); };

    vwPedidos->ProcedureName = QStringLiteral("SPConsultaPedidos");
    vwPedidos->AddCampoCalculado(QStringLiteral("DsPrioridade"), TTipoCampo::Texto);
    vwPedidos->AddCampoCalculado(QStringLiteral("DsTipoOrcamento"), TTipoCampo::Texto);
    vwPedidos->OnCalcFields = [this](TDataSet &ds) { vwPedidosCalcFields(ds); };
    vwPedidos->AfterOpen = [this](TDataSet &ds) { vwPedidosAfterOpen(ds); };

    // The left join keeps a grid row whose size is not registered in ItensGrade; its DsTamanho is
    // then null.
    vwGradePedido->SQL = QStringLiteral(
        "SELECT G.*, I.DsVariacao AS DsTamanho FROM GradePedido G"
        " LEFT JOIN ItensGrade I ON I.CdGrade = G.CdGrade AND I.CdItemGrade = G.CdItemGrade"
        " WHERE G.CdPedido = :CdPedido AND G.CdItem = :CdItem ORDER BY G.CdGrade, G.CdItemGrade, G.DsCor");
    vwGradePedido->UpdateTable = QStringLiteral("GradePedido");
    qPessoas->SQL = QStringLiteral(
        "SELECT CdPessoa, DsPessoa, DsCargo FROM Pessoas WHERE CdCliente = :CdCliente ORDER BY DsPessoa");
    // Finds products by the supplier's own number, both where the supplier is the product's main
    // one and where it is listed in ProdutosFornecedores. The supplier and the number are each
    // bound under two names, so both pairs must be given the same values. A blank supplier
    // description falls back to the product's, and UNION drops rows that come out identical from
    // both halves.
    qNrProdutoFornecedor->SQL = QStringLiteral(
        "SELECT * FROM ("
        " SELECT P.CdProduto, P.DsProduto, P.VlProduto, P.PcIpi, P.CdFornecedor, P.NrProdutoFornecedor,"
        "        P.CdGrade, P.CdColecao, P.InStatus"
        "   FROM Produtos P"
        "  WHERE P.NrProdutoFornecedor LIKE :NrProdutoFornecedor AND P.CdFornecedor = :CdFornecedor"
        " UNION"
        " SELECT P.CdProduto, COALESCE(NULLIF(PF.DsProduto, ''), P.DsProduto), P.VlProduto, P.PcIpi,"
        "        PF.CdFornecedor, PF.NrProdutoFornecedor, P.CdGrade, P.CdColecao, P.InStatus"
        "   FROM ProdutosFornecedores PF JOIN Produtos P ON P.CdProduto = PF.CdProduto"
        "  WHERE PF.CdFornecedor = :CdFornecedor2 AND PF.NrProdutoFornecedor LIKE :NrProdutoFornecedor2"
        ") X WHERE X.CdProduto IS NOT NULL ORDER BY X.NrProdutoFornecedor, X.CdProduto");
}

TDMPedidos::~TDMPedidos()
{
    // The datasets are closed while this object is still whole, since their handlers call its
    // methods; the base class deletes them only after this body has ended.
    FechaDataSets(this);
    Memorias.remove(this);
    if (DMPedidos == this)
        DMPedidos = nullptr;
}

using namespace DamPedidosInterno;

// ---------------------------------------------------------------- opening

void TDMPedidos::AbrePedido()
{
    // The key is changed with the table closed and takes effect at the next opening. The same
    // close, set, open order is used by the other Abre methods.
    TabPedidos->Close();
    TabPedidos->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabPedidos->Open();
}

void TDMPedidos::AbreAuxiliar()
{
    TabAuxPedidos->Close();
    TabAuxPedidos->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabAuxPedidos->Open();
}

void TDMPedidos::AbreItem(int CdItem)
{
    // Opens a single item, not the whole list: this is the table for editing, while AbreItens
    // loads the browse from the stored procedure.
    TabItens->Close();
    TabItens->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabItens->SetParam(QStringLiteral("CdItem"), CdItem);
    TabItens->Open();
}

void TDMPedidos::AbreGrade(int CdItem, int CdGrade, int CdItemGrade, const QString &DsCor)
{
    // All five parts of the key are needed to reach one row. For a row without colour, DsCor has
    // to be an empty text, as it was saved, because a null would match nothing in the filter's
    // equality.
    TabGradePedido->Close();
    TabGradePedido->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabGradePedido->SetParam(QStringLiteral("CdItem"), CdItem);
    TabGradePedido->SetParam(QStringLiteral("CdGrade"), CdGrade);
    TabGradePedido->SetParam(QStringLiteral("CdItemGrade"), CdItemGrade);
    TabGradePedido->SetParam(QStringLiteral("DsCor"), DsCor);
    TabGradePedido->Open();
}

void TDMPedidos::AbreParcelas()
{
    // Unlike items and commissions, the instalments are loaded all together, in the order of
    // CdParcela.
    TabParcelas->Close();
    TabParcelas->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabParcelas->Open();
}

void TDMPedidos::AbreComissao(int CdItemComissao)
{
    TabComissoes->Close();
    TabComissoes->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabComissoes->SetParam(QStringLiteral("CdItemComissao"), CdItemComissao);
    TabComissoes->Open();
}

void TDMPedidos::AbreItens(int InExibirCores)
{
    vwItens->Close();
    // Parameters left from the previous run are dropped, so the procedure receives exactly the
    // ones set below.
    vwItens->ClearParams();
    vwItens->SetParam(QStringLiteral("@CdPedido"), CdPedidoAtual);
    vwItens->SetParam(QStringLiteral("@InNaoFaturados"), 0);
    vwItens->SetParam(QStringLiteral("@InExibirCores"), InExibirCores);
    vwItens->Open();
}

void TDMPedidos::AbreGradeItem(int CdItem)
{
    // Loads the grid rows of one item for display, with the size description joined in; AbreGrade
    // opens a single one for editing.
    vwGradePedido->Close();
    vwGradePedido->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    vwGradePedido->SetParam(QStringLiteral("CdItem"), CdItem);
    vwGradePedido->Open();
}

TParametros TDMPedidos::ParametrosPedidos(const QDateTime &DtInicial, const QDateTime &DtFinal, int InModo) const
{
    // Names are given without the '@' of the stored procedure, which AbrePedidos adds. The final
    // date is stretched to the end of its day: a period ending on 10 March at 00:00 is sent as 10
    // March 23:59:59, so orders made during that day are included. InFiltroData = 1 sends 2 in
    // place of InModo, while InChamada still receives InModo itself.
    return {
        // A blank period box limits nothing.
        {QStringLiteral("DtInicial"), DtInicial.isValid() ? QVariant(DtInicial) : QVariant()},
        {QStringLiteral("DtFinal"),
         DtFinal.date().isValid() ? QVariant(QDateTime(DtFinal.date(), QTime(23, 59, 59))) : QVariant()},
        {QStringLiteral("InFiltroData"), InFiltroData == 1 ? 2 : InModo},
        {QStringLiteral("InStatus"), InStatusFiltro},
        {QStringLiteral("InModoSeguranca"), 0},
        {QStringLiteral("CdFornecedor"), CdFornecedorFiltro},
        // A tied login's own agent, which the server applies anyway: asked
        // for, the list is planned for that agent's orders.
        {QStringLiteral("CdRepresentante"), Login && Login->CdRepresentante > 0 ? Login->CdRepresentante : CdRepresentanteFiltro},
        {QStringLiteral("CdCliente"), CdClienteFiltro},
        {QStringLiteral("CdObra"), CdObraFiltro},
        {QStringLiteral("CdRota"), 0},
        {QStringLiteral("CdStatus"), CdStatusFiltro},
        {QStringLiteral("InPrioridade"), InPrioridadeFiltro},
        {QStringLiteral("InDevolucao"), 0},
        {QStringLiteral("InChamada"), InModo},
        {QStringLiteral("InSaldoDisponivel"), 0},
        {QStringLiteral("InSomenteReservados"), 0},
        {QStringLiteral("InTipoOrcamento"), 0},
        {QStringLiteral("InConfirmacao"), 1},
    };
}

void TDMPedidos::AbrePedidos(const QDateTime &DtInicial, const QDateTime &DtFinal, int InModo)
{
    // The filter members are read at this moment, so a change in any of them has no effect on the
    // list until this runs again.
    vwPedidos->Close();
    vwPedidos->ClearParams();
    const TParametros parametros = ParametrosPedidos(DtInicial, DtFinal, InModo);
    for (const auto &[n, v] : parametros.Itens())
        vwPedidos->SetParam(QLatin1Char('@') + n, v);
    vwPedidos->Open();
}

// ---------------------------------------------------------------- header

void TDMPedidos::TabPedidosNewRecord(TDataSet &ds)
{
    m_numeroSorteado = false;
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // The key a new row shows; it is drawn again at the first save, inside
    // the inserting transaction.
    {
        // The number is drawn in a short transaction that is confirmed at once, so none stays open
        // while the user fills in the order.
        TTransacao t;
        f("CdPedido") = ProximoCodigo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"));
        t.Confirma();
    }
    f("DtProposta") = QDateTime(QDate::currentDate(), QTime(0, 0));
    for (const char *c : {"InStatus", "InFrete", "InIpiIncluso", "InBonificacao", "InTipoOrcamento", "InComissao2",
                          "InPrioridade", "InDesconto", "InBaseCalculoComissao", "InDevolucao", "InCreditoIcms",
                          "InStatusST"})
        f(c) = 0;
    f("InFreteRed") = 1;
    f("InImpostosInclusos") = 1;
    const TDMParametros *cfg = DMParametros;
    // The branch tied to the login wins over the one in the parameters, and with neither the field
    // stays empty. The supplier below follows the same order.
    if (Login && !Login->CdFilial.isEmpty())
        f("CdFilial") = Login->CdFilial;
    else if (cfg && !cfg->CdFilialPadrao.isEmpty())
        f("CdFilial") = cfg->CdFilialPadrao;
    if (Login && Login->CdFornecedor > 0)
        f("CdFornecedor") = Login->CdFornecedor;
    else if (cfg && cfg->CdFornecedorPadrao > 0)
        f("CdFornecedor") = cfg->CdFornecedorPadrao;
    // Here the default is written first and the login's own representative, when there is one,
    // overwrites it. Swapping these two steps would let the default replace the representative the
    // login is tied to.
    if (cfg && cfg->CdRepresentantePadrao > 0)
        f("CdRepresentante") = cfg->CdRepresentantePadrao;
    if (Login && Login->CdRepresentante > 0)
        f("CdRepresentante") = Login->CdRepresentante;
    if (cfg && cfg->CdModeloPadrao > 0)
        f("CdModelo") = cfg->CdModeloPadrao;
    if (cfg && cfg->CdMoedaPadrao > 0)
        f("CdMoeda") = cfg->CdMoedaPadrao;
    f("PcFaturamento") = V(Moeda(100));
    f("QtEmbarques") = 1;
    if (Login) {
        // Cut to 50 characters before it goes into the field; the user's code next to it still
        // identifies the user in full.
        f("DsResponsavel") = Login->DsUsuario.left(50);
        f("CdUsuario") = Login->CdUsuario;
    }
    f("CdMovimentacao") = 1;
    f("InConfirmacao") = 1;
}

// Each percentage applies to what the earlier ones left, so the order of the seven matters for the
// separate values. With 1000.00 in products, 10 % and then 5 % give 100.00 and 45.00 (5 % of
// 900.00), and the sum returned is 145.00. A zero or negative percentage gives a zero value and
// leaves the remainder as it was. Nothing is written to the order; the callers do that.
Moeda TDMPedidos::CalculaValores(std::array<Moeda, 7> &Valores)
{
    Moeda r = TotalizaPedido();
    Moeda soma;
    for (int k = 1; k <= 7; ++k) {
        const Moeda pc = TabPedidos->FieldByName(NomeDesconto(k)).AsMoeda();
        Moeda v;
        if (pc > Moeda()) {
            v = MultiplicaDivide(r, pc, Cem);
            r -= v;
            soma += v;
        }
        Valores[size_t(k - 1)] = v;
    }
    return soma;
}

// Above 100 % a discount takes more than the remaining value and the order
// turns negative.
static void ConfereDescontos(TDataSet &ds)
{
    for (int k = 1; k <= 7; ++k)
        if (ds.FieldByName(NomeDesconto(k)).AsMoeda() > Moeda(100))
            throw EErroValidacao(NomeDesconto(k), TDMPedidos::MsgDescontoAcima.arg(QStringLiteral("% Desconto")));
}

// Used when percentages lead: it derives the discount values and their sum from them. VlLiquido is
// not touched here; TabPedidosBeforePost works it out at the save.
void TDMPedidos::DescontosPorPercentual()
{
    TDataSet &ds = *TabPedidos;
    ConfereDescontos(ds);
    std::array<Moeda, 7> valores{};
    const Moeda soma = CalculaValores(valores);
    ds.FieldByName(QStringLiteral("VlDescontos")) = V(soma);
    for (int k = 1; k <= 7; ++k) {
        TField &vl = ds.FieldByName(NomeValorDesconto(k));
        // A value is written when there is a new one or an old one to wipe. If 10 % is removed,
        // the stored 100.00 becomes zero; where both are zero the field is left alone, so an empty
        // one stays empty.
        if (valores[size_t(k - 1)] > Moeda() || vl.AsMoeda() > Moeda())
            vl = V(valores[size_t(k - 1)]);
    }
}

// The reverse of DescontosPorPercentual: turns typed values into percentages of what remains at
// each step. With 1000.00 in products, values of 100.00 and 45.00 give 10 % and 5 % (45.00 of
// 900.00).
void TDMPedidos::DescontosPorValor()
{
    TDataSet &ds = *TabPedidos;
    Moeda r = TotalizaPedido();
    // The results wait here, and the fields are written only after all seven values have passed.
    // An exception halfway therefore leaves the percentages as they were.
    std::array<std::optional<Moeda>, 7> novos;
    for (int k = 1; k <= 7; ++k) {
        const Moeda vl = ds.FieldByName(NomeValorDesconto(k)).AsMoeda();
        if (vl < Moeda())
            throw EErroValidacao(NomeValorDesconto(k), MsgDescontoNegativo.arg(QStringLiteral("Desconto")));
        if (vl > Moeda()) {
            // The whole conversion or none of it.
            if (r <= Moeda())
                throw EErroValidacao(NomeValorDesconto(k), MsgDescontoSemBase);
            // A value equal to the whole remainder is accepted as 100 %; after it the remainder is
            // zero, so any further positive value is refused by the check above.
            if (vl > r)
                throw EErroValidacao(NomeValorDesconto(k), MsgDescontoAcima.arg(QStringLiteral("% Desconto")));
            novos[size_t(k - 1)] = MultiplicaDivide(vl, Cem, r);
            r -= vl;
        }
    }
    for (int k = 1; k <= 7; ++k)
        if (novos[size_t(k - 1)])
            ds.FieldByName(NomeDesconto(k)) = V(*novos[size_t(k - 1)]);
}

// Throwing here stops the save. The steps run from discount checks through totals and required
// fields to the key, so a number is drawn only for a record that has passed the checks before it.
void TDMPedidos::TabPedidosBeforePost(TDataSet &ds)
{
    auto f = [&](const QString &c) -> TField & { return ds.FieldByName(c); };
    // A negative discount would be skipped by the item and order arithmetic
    // but still lower the sums: refused.
    for (int k = 1; k <= 7; ++k)
        for (const QString &c : {NomeDesconto(k), NomeValorDesconto(k)})
            if (f(c).AsMoeda() < Moeda())
                throw EErroValidacao(c, MsgDescontoNegativo.arg(QStringLiteral("Desconto")));
    ConfereDescontos(ds);

    std::array<Moeda, 7> valores{};
    const Moeda produtos = TotalizaPedido();
    // The percentages rule at the save: values are computed again from them, and a typed value
    // whose percentage is zero is replaced by zero. DescontosPorValor must therefore run before
    // the save for typed values to count.
    CalculaValores(valores);
    Moeda soma;
    for (int k = 1; k <= 7; ++k) {
        TField &vl = f(NomeValorDesconto(k));
        if (valores[size_t(k - 1)] > Moeda() || vl.AsMoeda() > Moeda())
            vl = V(valores[size_t(k - 1)]);
        soma += vl.AsMoeda();
    }
    f(QStringLiteral("VlDescontos")) = V(soma);
    // Products of 1000.00 with a surcharge of 20.00 and discounts of 145.00 leave 875.00. The sum
    // is taken from the fields after they were rewritten, so the stored parts and the stored total
    // agree.
    f(QStringLiteral("VlLiquido")) = V(f(QStringLiteral("VlAcrescimo")).AsMoeda() + produtos - soma);

    // Either a registered client or a name typed in DsCliente is enough; only an order with
    // neither is refused.
    if (f(QStringLiteral("CdCliente")).IsNull() && f(QStringLiteral("DsCliente")).IsNull())
        throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}));
    if (f(QStringLiteral("CdFornecedor")).IsNull())
        throw EErroValidacao(QStringLiteral("CdFornecedor"),
                             FormataMsg(MsgNaoInformado, {QStringLiteral("Representada/Fornecedor")}));
    if (f(QStringLiteral("CdRepresentante")).IsNull())
        throw EErroValidacao(QStringLiteral("CdRepresentante"),
                             FormataMsg(MsgNaoInformado, {QStringLiteral("Representante/Vendedor")}));
    // An empty closing date passes. The last date accepted is 364 days from today; today plus 365
    // is already refused.
    const TField &fech = f(QStringLiteral("DtFechamento"));
    if (!fech.IsNull() && fech.AsDate() >= QDate::currentDate().addDays(365))
        throw EErroValidacao(QStringLiteral("DtFechamento"), MsgDataFutura);
    // Replaces the number shown since TabPedidosNewRecord. On an edit the key must stay as it is,
    // because items, instalments and commissions are found by it.
    if (ds.State() == TEstadoDataSet::dsInsert)
        f(QStringLiteral("CdPedido")) = ProximoCodigo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"));
    ConfereNumero();
    // From here on the Abre methods and the stored procedure calls work on the order being saved,
    // even when its number differs from the one first shown.
    CdPedidoAtual = f(QStringLiteral("CdPedido")).AsInteger();
}

void TDMPedidos::TabPedidosCalcFields(TDataSet &ds)
{
    TMemoriaPedidos &m = Memorias[this];
    TDMParametros *p = DMParametros;
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // An empty code gives an empty text without a lookup. The memory is keyed by the calculated
    // field and not by the code's field, because several texts, such as the client's name and
    // state, come from the same CdCliente. With no DMParametros the lookup is never called, which
    // is why the functions below use `p` without testing it.
    auto texto = [&](const char *calc, const char *codigo, const std::function<QString(const TField &)> &busca) {
        const TField &cod = f(codigo);
        QString r;
        if (p && !cod.IsNull() && !cod.AsString().isEmpty())
            r = m.Busca(QLatin1String(calc), cod.Value(), [&] { return busca(cod); });
        f(calc) = r;
    };
    texto("DsFilial", "CdFilial", [&](const TField &c) { return p->DescricaoFilial(c.AsString()); });
    texto("DsClienteCalc", "CdCliente", [&](const TField &c) { return p->NomeCliente(c.AsInteger()); });
    texto("CdEstado", "CdCliente", [&](const TField &c) { return p->EstadoCliente(c.AsInteger()); });
    texto("DsFantasiaCliente", "CdCliente", [&](const TField &c) { return p->FantasiaCliente(c.AsInteger()); });
    texto("DsRepresentante", "CdRepresentante",
          [&](const TField &c) { return p->FantasiaRepresentante(c.AsInteger()); });
    texto("DsTransportadora", "CdTransportadora",
          [&](const TField &c) { return p->NomeTransportadora(c.AsInteger()); });
    texto("DsTransportadoraRed", "CdTransportadoraRed",
          [&](const TField &c) { return p->NomeTransportadora(c.AsInteger()); });
    texto("DsFornecedor", "CdFornecedor", [&](const TField &c) { return p->NomeFornecedor(c.AsInteger()); });
    texto("DsModelo", "CdModelo", [&](const TField &c) { return p->DescricaoModeloProposta(c.AsInteger()); });
    texto("DsMoeda", "CdMoeda", [&](const TField &c) {
        return p->SiglaMoeda(c.AsInteger()) + QStringLiteral(" - ") + p->DescricaoMoeda(c.AsInteger());
    });
    texto("DsCondicaoCalc", "CdCondicao", [&](const TField &c) { return p->DescricaoCondicao(c.AsInteger(), {}); });
    texto("DsTipoCobranca", "CdTipoCobranca",
          [&](const TField &c) { return p->DescricaoTipoCobranca(c.AsInteger()); });
    texto("DsListaPreco", "CdListaPreco", [&](const TField &c) { return p->DescricaoListaPreco(c.AsInteger()); });
    texto("DsBanco", "CdBanco", [&](const TField &c) { return p->DescricaoBanco(c.AsString()); });
    texto("DsBanco2", "CdBanco2", [&](const TField &c) { return p->DescricaoBanco(c.AsString()); });
    texto("DsMotivoCancelamento", "CdMotivoCancelamento",
          [&](const TField &c) { return p->DescricaoMotivoBloqueio(c.AsInteger()); });
    texto("DsObra", "CdObra", [&](const TField &c) { return p->DescricaoObra(c.AsInteger()); });
    texto("DsStatus", "CdStatus", [&](const TField &c) { return p->DescricaoStatus(c.AsInteger()); });
}

void TDMPedidos::TabAuxPedidosCalcFields(TDataSet &ds)
{
    TDMParametros *p = DMParametros;
    // Delivery and billing have the same set of fields, told apart by the ending of the name. The
    // texts start empty on each round, so a missing client or city clears what was shown before.
    for (const QString &s : {QStringLiteral("Entrega"), QStringLiteral("Cobranca")}) {
        const TField &cli = ds.FieldByName(QStringLiteral("CdCliente") + s);
        const TField &cid = ds.FieldByName(QStringLiteral("CdCidade") + s);
        QString nome, cidade, estado;
        if (p && !cli.IsNull())
            nome = p->NomeCliente(cli.AsInteger());
        if (p && !cid.IsNull()) {
            QString ddd, nacional, pais;
            int regiao = 0;
            // The call fills all its output arguments, but only the state and the city name are
            // used here.
            p->DadosCidade(cid.AsInteger(), ddd, estado, nacional, pais, regiao, cidade);
        }
        ds.FieldByName(QStringLiteral("DsCliente") + s) = nome;
        ds.FieldByName(QStringLiteral("DsCidade") + s) = cidade;
        ds.FieldByName(QStringLiteral("CdEstado") + s) = estado;
    }
}

// ---------------------------------------------------------------- items

Moeda TDMPedidos::ValorLiquidoItem(Moeda VlProduto, const std::array<Moeda, 5> &Descontos)
{
    // The cascade runs with twelve places and is kept to four at the end.
    constexpr int64_t Extra = 100000000;  // from four to twelve places
    // The extra places keep small prices right. For 0.0003 less 50 % twice, the exact remainder
    // 0.000075 ends as 0.0001; rounding to four places at each step would go from 0.0003 to 0.0001
    // and then to zero.
    __int128 p = __int128(VlProduto.Bruto()) * Extra;
    for (const Moeda d : Descontos)
        if (d > Moeda()) {
            const __int128 num = p * d.Bruto();
            // A percentage's raw value carries its own four places, so the divisor is 100 times
            // that scale: 10 % is 100000 over 1000000. A price of 10.00 less 10 % and 5 % passes
            // through 9.00 and ends at 8.55.
            const __int128 den = __int128(100) * Moeda::Escala;
            __int128 q = num / den;
            // Rounds half away from zero by the size of the remainder, which has the sign of
            // `num`. The sign is taken from `num` and not from `q`, since `q` may be zero for a
            // negative amount.
            if ((num % den < 0 ? -(num % den) : num % den) * 2 >= den)
                q += num < 0 ? -1 : 1;
            p -= q;
        }
    __int128 r = p / Extra;
    const __int128 resto = p % Extra;
    if ((resto < 0 ? -resto : resto) * 2 >= Extra)
        r += p < 0 ? -1 : 1;
    return Moeda::DeBruto(int64_t(r));
}

Moeda TDMPedidos::TotalItem(Moeda VlProdutoLiquido, Moeda QtProduto)
{
    // Dividing by 1 leaves just the product, rounded once to two places: 3.3333 x 3 = 9.9999
    // becomes 10.00.
    return MultiplicaDivide(VlProdutoLiquido, QtProduto, Moeda(1), 2);
}

namespace {
std::array<Moeda, 5> DescontosItem(const TDataSet &ds)
{
    std::array<Moeda, 5> d{};
    // The cast is there only to reach FieldByName; the fields are read and not changed.
    auto &dd = const_cast<TDataSet &>(ds);
    for (int k = 1; k <= 5; ++k)
        d[size_t(k - 1)] = dd.FieldByName(NomeDesconto(k)).AsMoeda();
    return d;
}

// Shared by the item being edited and the item list, so both show the same figures. The net price
// is rounded to four places first and the total is built from that: 10.00 less 10 % and 5 % is
// 8.55, and a quantity of 3 gives 25.65. The dataset must have VlProdutoLiquido and VlTotal as
// calculated fields.
void CalculaItem(TDataSet &ds)
{
    const Moeda liquido = TDMPedidos::ValorLiquidoItem(ds.FieldByName(QStringLiteral("VlProduto")).AsMoeda(),
                                                      DescontosItem(ds));
    ds.FieldByName(QStringLiteral("VlProdutoLiquido")) = V(liquido);
    ds.FieldByName(QStringLiteral("VlTotal")) =
        V(TDMPedidos::TotalItem(liquido, ds.FieldByName(QStringLiteral("QtProduto")).AsMoeda()));
}
} // namespace

void TDMPedidos::TabItensNewRecord(TDataSet &ds)
{
    ds.FieldByName(QStringLiteral("CdPedido")) =
        TabPedidos->Active() && !TabPedidos->IsEmpty() ? TabPedidos->FieldByName(QStringLiteral("CdPedido")).Value()
                                                       : QVariant(CdPedidoAtual);
    ds.FieldByName(QStringLiteral("InBonificacao")) = 0;
    // The quantity starts at 1, except under the DsSigla tested here, where it is left for the
    // user to fill in; TabItensBeforePost refuses an ordinary item without it.
    if (!(DMParametros && DMParametros->DsSigla == QLatin1String("ursaleno")))
        ds.FieldByName(QStringLiteral("QtProduto")) = V(Moeda(1));
    // Carries over the discounts of the item inserted last, so a run of items with equal terms
    // needs them typed once.
    for (int k = 1; k <= 5; ++k)
        ds.FieldByName(NomeDesconto(k)) = V(DescontosUltimoItem[size_t(k - 1)]);
    ds.FieldByName(QStringLiteral("InBolaCheia")) = 0;
}

void TDMPedidos::TabItensBeforePost(TDataSet &ds)
{
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    const int pedido = f("CdPedido").AsInteger();
    // InCusto is read from the stored order, so a change to the header counts here only once it
    // has been saved. A null counts as 0.
    const int custo = ValorUnico(QStringLiteral("SELECT COALESCE(InCusto, 0) FROM Pedidos WHERE CdPedido = :p"),
                                 {{QStringLiteral("p"), pedido}})
                          .toInt();
    // Product and quantity are demanded only when both InCusto and InTipo are 0. Either a product
    // or an input (CdInsumo) satisfies the first check.
    if (custo == 0 && f("InTipo").AsInteger() == 0) {
        if (f("CdProduto").IsNull() && f("CdInsumo").IsNull())
            throw EErroValidacao(QStringLiteral("CdProduto"), FormataMsg(MsgNaoInformado, {QStringLiteral("Produto")}));
        if (f("QtProduto").AsMoeda() <= Moeda())
            throw EErroValidacao(QStringLiteral("QtProduto"),
                                 FormataMsg(MsgNaoInformado, {QStringLiteral("Quantidade")}));
    }
    for (int k = 1; k <= 5; ++k)
        if (ds.FieldByName(NomeDesconto(k)).AsMoeda() < Moeda())
            throw EErroValidacao(NomeDesconto(k), MsgDescontoNegativo.arg(QStringLiteral("Desconto")));
    // A percentage below Centavo, zero included, is stored as null, so the item counts as having
    // none of its own.
    if (!f("PcComissao").IsNull() && f("PcComissao").AsMoeda() < Centavo)
        f("PcComissao").Clear();
    // The item number is drawn within its order and only on insertion; an edit keeps its number.
    // The discounts are remembered on insertion too, so correcting an older item does not change
    // what the next new one starts with.
    if (ds.State() == TEstadoDataSet::dsInsert) {
        f("CdItem") = ProximoItem(QStringLiteral("Itensped"), QStringLiteral("CdItem"), QStringLiteral("CdPedido"), pedido);
        DescontosUltimoItem = DescontosItem(ds);
    }
    CdItemAtual = f("CdItem").AsInteger();
}

void TDMPedidos::TabItensCalcFields(TDataSet &ds)
{
    CalculaItem(ds);
    TDMParametros *p = DMParametros;
    const TField &prod = ds.FieldByName(QStringLiteral("CdProduto"));
    QVariant emb, lote;
    // The text typed on the item comes first, then the product's description, and the input's only
    // when the item has no product.
    QString desc = ds.FieldByName(QStringLiteral("DsProduto2")).AsString();
    if (p && !prod.IsNull()) {
        emb = V(p->EmbalagemProduto(prod.AsInteger()));
        lote = V(p->LoteEconomicoProduto(prod.AsInteger()));
        if (desc.isEmpty())
            desc = p->DescricaoProduto(prod.AsInteger());
    } else if (p && desc.isEmpty() && !ds.FieldByName(QStringLiteral("CdInsumo")).IsNull()) {
        desc = p->DescricaoInsumo(ds.FieldByName(QStringLiteral("CdInsumo")).AsInteger());
    }
    // Without a product both values are still unset variants, so the fields are cleared and do not
    // keep the figures of an earlier product.
    ds.FieldByName(QStringLiteral("QtEmbalagem")) = emb;
    ds.FieldByName(QStringLiteral("QtLoteEconomico")) = lote;
    ds.FieldByName(QStringLiteral("DsProduto")) = desc;
    const TField &prog = ds.FieldByName(QStringLiteral("CdDesenhoPrograma"));
    ds.FieldByName(QStringLiteral("DsDesenhoPrograma")) =
        p && !prog.IsNull() ? p->DescricaoPrograma(prog.AsInteger(), {}) : QString();
}

void TDMPedidos::vwItensCalcFields(TDataSet &ds) { CalculaItem(ds); }

void TDMPedidos::vwPedidosCalcFields(TDataSet &ds)
{
    static const char *tipos[] = {"Principal", "Omisso", "Cortesia", "Extra"};
    const TField &t = ds.FieldByName(QStringLiteral("InTipoOrcamento"));
    // The range test further down guards the index into `tipos`: a null or a code outside 0 to 3
    // shows an empty text.
    const int i = t.AsInteger();
    ds.FieldByName(QStringLiteral("DsPrioridade")) = QString();
    ds.FieldByName(QStringLiteral("DsTipoOrcamento")) =
        !t.IsNull() && i >= 0 && i <= 3 ? QString::fromUtf8(tipos[i]) : QString();
}

namespace {
// FindField is used so that a column absent from the result is passed over, which lets one list of
// names serve results with different columns.
void Formata(TDataSet &ds, const QString &formato, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (TField *f = ds.FindField(QLatin1String(c)))
            f->DisplayFormat = formato;
}
// Names are kept in lower case, so whoever looks a column up in the hidden sets has to lower its
// name first.
QSet<QString> Nomes(std::initializer_list<const char *> campos)
{
    QSet<QString> r;
    for (const char *c : campos)
        r.insert(QString::fromLatin1(c).toLower());
    return r;
}
} // namespace

void TDMPedidos::vwItensAfterOpen(TDataSet &ds)
{
    const TDMParametros *p = DMParametros;
    const bool nota = p && p->InUtilizaNotaFiscal;
    // The set is replaced at each opening and then added to, so columns hidden under earlier
    // parameters do not linger.
    OcultasItens = Nomes({"QtCancelada", "CdReferenciaDesenho", "VlMaoDeObra", "VlMateriais", "VlEquipamentos",
                          "VlSTerceirizados", "DsEstrutura", "DsGrupo", "CdHierarquico"});
    if (!nota)
        OcultasItens += Nomes({"QtFaturado", "DtFaturamento", "NrNotaFiscal"});
    // The checked quantity needs both the invoice and the checking options. `nota` is false when
    // there are no parameters, so `p` is not reached in that case.
    if (!(nota && p->InUtilizaConferencia))
        OcultasItens += Nomes({"QtConferida"});
    const bool obras = p && p->InModuloObras;
    ds.FieldByName(QStringLiteral("NrProdutoFornecedor")).DisplayLabel =
        obras ? QStringLiteral("Serviço") : QStringLiteral("Produto");
    ds.FieldByName(QStringLiteral("DsProduto")).DisplayLabel =
        obras ? QStringLiteral("Descrição do Serviço") : QStringLiteral("Descrição do Produto");
    if (p) {
        Formata(ds, p->FormatoQuantidade, {"QtProduto", "QtFaturado", "QtCancelada", "QtConferida"});
        Formata(ds, p->FormatoValor, {"VlProduto", "VlProdutoLiquido", "VlUnitarioLista", "VlTotal"});
    }
}

// Works out the hidden columns from the filters and parameters alone, without needing an open
// list.
QSet<QString> TDMPedidos::ColunasOcultasPedidos() const
{
    const TDMParametros *p = DMParametros;
    const QString sigla = p ? p->DsSigla : QString();
    QSet<QString> ocultas = Nomes({"CdFornecedor", "DsProjeto", "DsTipoOrcamento", "QtFaltantes", "QtEmbarques",
                                   "QtReservado", "QtFaturado", "QtCancelada", "NrNotaFiscal", "PcFaturamento"});
    // A true condition hides the column. Supplier and representative go when the list is filtered
    // to one, as each row would repeat it. With no parameters `sigla` is empty, so DsStatus and
    // VlUnitario are hidden while QtProdutos and DsPrioridade stay.
    const std::pair<const char *, bool> regras[] = {
        {"DsFornecedor", CdFornecedorFiltro != 0},
        {"DsRepresentante", CdRepresentanteFiltro != 0},
        {"DsStatus", sigla != QLatin1String("ombriz")},
        {"DsProduto", !(p && p->InProdutoTelaPedidos)},
        {"DsObra", !(p && p->InModuloObras)},
        {"VlUnitario", sigla != QLatin1String("ursaleno") && sigla != QLatin1String("prumelia")},
        {"QtProdutos", sigla == QLatin1String("telmaroc")},
        {"DsPrioridade", sigla == QLatin1String("ursaleno")},
    };
    for (const auto &[campo, oculta] : regras)
        if (oculta)
            ocultas.insert(QString::fromLatin1(campo).toLower());
    return ocultas;
}

void TDMPedidos::vwPedidosAfterOpen(TDataSet &ds)
{
    const TDMParametros *p = DMParametros;
    // Recomputed at each opening because the supplier and representative filters may have changed
    // since the last one.
    OcultasPedidos = ColunasOcultasPedidos();
    ds.FieldByName(QStringLiteral("DsFornecedor")).DisplayLabel = QStringLiteral("Representada");
    if (p) {
        Formata(ds, p->FormatoQuantidade,
                {"QtFaltantes", "QtEmbarques", "QtProdutos", "QtReservado", "QtFaturado", "QtCancelada", "QtConferida"});
        Formata(ds, p->FormatoValor, {"VlLiquidoCalc"});
    }
}

void TDMPedidos::TabGradePedidoNewRecord(TDataSet &ds)
{
    // The grid row takes its keys from the item loaded in TabItens, so that table must be open on
    // the right item before a row is added.
    ds.FieldByName(QStringLiteral("CdPedido")) = TabItens->FieldByName(QStringLiteral("CdPedido")).Value();
    ds.FieldByName(QStringLiteral("CdItem")) = TabItens->FieldByName(QStringLiteral("CdItem")).Value();
    if (!DsUltimaCor.isEmpty())
        ds.FieldByName(QStringLiteral("DsCor")) = DsUltimaCor;
}

void TDMPedidos::TabGradePedidoBeforePost(TDataSet &ds)
{
    // The colour is part of the key: no colour is an empty text.
    TField &cor = ds.FieldByName(QStringLiteral("DsCor"));
    // A null key part would not be found again by the equality filter of TabGradePedido.
    if (cor.IsNull())
        cor = QString(QLatin1String(""));
    // These are kept so that the saved row can be opened again through AbreGrade.
    CdGradeAtual = ds.FieldByName(QStringLiteral("CdGrade")).AsInteger();
    CdItemGradeAtual = ds.FieldByName(QStringLiteral("CdItemGrade")).AsInteger();
}

void TDMPedidos::TabComissoesBeforePost(TDataSet &ds)
{
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // Throws, so the checks below stop at the first field that fails, and the code after them can
    // rely on the ones already passed.
    auto falta = [](const char *campo, const char *rotulo) {
        throw EErroValidacao(QLatin1String(campo), FormataMsg(MsgNaoInformado, {QString::fromUtf8(rotulo)}));
    };
    if (f("CdPedido").IsNull())
        falta("CdPedido", "Pedido");
    // Amounts below Centavo count as not given, which refuses zero and negative payments as well
    // as empty ones. The commission value follows the same rule.
    if (f("VlPagamento").AsMoeda() < Centavo)
        falta("VlPagamento", "Valor Pago");
    if (f("VlComissao").AsMoeda() < Centavo)
        falta("VlComissao", "Comissão");
    // A date before 1 January 2000 is treated as missing; 31 December 1999 is refused and the next
    // day passes. The null test comes first, so an empty date is not compared.
    if (f("DtComissao").IsNull() || f("DtComissao").AsDate() < QDate(2000, 1, 1))
        falta("DtComissao", "Data da Comissão");
    // Drawn after the checks and only on insertion. The number counts within the order, which is
    // why CdPedido had to be confirmed above.
    if (ds.State() == TEstadoDataSet::dsInsert)
        f("CdItemComissao") = ProximoItem(QStringLiteral("PedidosComissoes"), QStringLiteral("CdItemComissao"),
                                          QStringLiteral("CdPedido"), f("CdPedido").AsInteger());
    CdItemComissaoAtual = f("CdItemComissao").AsInteger();
}

// ---------------------------------------------------------------- procedures

void TDMPedidos::AtualizaPrioridade(int InPrioridade)
{
    // A failed update is shown to the user here and does not reach the caller, so the caller
    // cannot tell from an exception whether the priority was stored.
    try {
        Executa(QStringLiteral("UPDATE Pedidos SET InPrioridade = :i WHERE CdPedido = :p"),
                {{QStringLiteral("i"), InPrioridade}, {QStringLiteral("p"), CdPedidoAtual}});
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // The browse's working table, when this session has one.
    if (ValorUnico(QStringLiteral("SELECT to_regclass('pg_temp.brwpedidos')")).isNull())
        return;
    // Errors on the working table are dropped without a message, as it is a temporary copy for the
    // session's browse and the order itself was dealt with above.
    try {
        // PostgreSQL folds the unquoted name to lower case, so this is the same table that
        // to_regclass looked for. That function returns null for an absent table where a plain
        // query would raise an error.
        Executa(QStringLiteral("UPDATE pg_temp.BrwPedidos SET InPrioridade = :i WHERE CdPedido = :p"),
                {{QStringLiteral("i"), InPrioridade}, {QStringLiteral("p"), CdPedidoAtual}});
    } catch (const EErro &) {
    }
}

void TDMPedidos::AtualizaPedido()
{
    // The write check comes first in each of the procedure calls below, so an exception from it
    // prevents any change. The procedure sees only what has been saved: pending edits have to be
    // posted before it runs, and the open datasets are not reloaded afterwards.
    ConfereGravacao();
    Executa(QStringLiteral("SELECT SPAtualizaPedido(:p)"), {{QStringLiteral("p"), CdPedidoAtual}});
}

void TDMPedidos::ExcluiPedido()
{
    ConfereGravacao();
    // CdPedidoAtual still holds the number of the excluded order after this; the caller has to
    // choose another before opening anything by it.
    Executa(QStringLiteral("SELECT SPExcluirPedido(:p)"), {{QStringLiteral("p"), CdPedidoAtual}});
}

int TDMPedidos::CopiaPedido(int InSomenteCabecalho, int InTipoOrcamento)
{
    ConfereGravacao();
    // Returns the number the procedure answers, or 0 if it is null. CdPedidoAtual stays on the
    // source order, so a caller that wants to go on with the result must set it.
    return ValorUnico(QStringLiteral("SELECT SPCopiaPedido(:p, 0, :s, :t)"),
                      {{QStringLiteral("p"), CdPedidoAtual},
                       {QStringLiteral("s"), InSomenteCabecalho},
                       {QStringLiteral("t"), InTipoOrcamento}})
        .toInt();
}

void TDMPedidos::ExcluiItem()
{
    ConfereGravacao();
    // Acts on CdItemAtual, which a save of an item also sets. It must be pointed at the chosen row
    // before the call, or the item saved last would be the one removed.
    Executa(QStringLiteral("SELECT SPExcluirItemPedido(:p, :i)"),
            {{QStringLiteral("p"), CdPedidoAtual}, {QStringLiteral("i"), CdItemAtual}});
}

void TDMPedidos::IncluiItens(int CdFornecedor, int CdGrupoProduto, Moeda QtProduto, int InQuantidade)
{
    ConfereGravacao();
    // The cast gives the quantity a definite type, whatever form it is bound in, since PostgreSQL
    // picks a function by the types of its arguments.
    Executa(QStringLiteral("SELECT SPIncluirItensPedido(:p, :f, :g, CAST(:q AS NUMERIC), :m)"),
            {{QStringLiteral("p"), CdPedidoAtual},
             {QStringLiteral("f"), CdFornecedor},
             {QStringLiteral("g"), CdGrupoProduto},
             {QStringLiteral("q"), V(QtProduto)},
             {QStringLiteral("m"), InQuantidade}});
}
