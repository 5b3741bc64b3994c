#include "UDamPedidos.h"

#include "URotinas.h"
#include "URotinasBanco.h"
#include "UMensagens.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "orders/UContaPedido.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QSqlQuery>
#include <optional>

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
const Moeda Centavo = Moeda::DeBruto(100);  // 0.01
const Moeda Cem(100);

QVariant V(Moeda m) { return QVariant::fromValue(m); }

QString NomeDesconto(int k)  // PcDesconto, PcDesconto2, ...
{
    return k == 1 ? QStringLiteral("PcDesconto") : QStringLiteral("PcDesconto%1").arg(k);
}
QString NomeValorDesconto(int k)
{
    return k == 1 ? QStringLiteral("VlDesconto") : QStringLiteral("VlDesconto%1").arg(k);
}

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
static QHash<const TDMPedidos *, TMemoriaPedidos> Memorias;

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
    CdRepresentanteFiltro = Login ? Login->CdRepresentante : 0;
    CdFornecedorFiltro = Login ? Login->CdFornecedor : 0;

    for (const char *c : {"DsFilial", "DsClienteCalc", "CdEstado", "DsFantasiaCliente", "DsRepresentante",
                          "DsTransportadora", "DsTransportadoraRed", "DsFornecedor", "DsModelo", "DsMoeda",
                          "DsCondicaoCalc", "DsTipoCobranca", "DsListaPreco", "DsBanco", "DsBanco2",
                          "DsMotivoCancelamento", "DsObra", "DsStatus"})
        TabPedidos->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    TabPedidos->OnNewRecord = [this](TDataSet &ds) { TabPedidosNewRecord(ds); };
    TabPedidos->BeforePost = [this](TDataSet &ds) { TabPedidosBeforePost(ds); };
    TabPedidos->AfterPost = [this](TDataSet &) { m_numeroSorteado = false; };
    TabPedidos->AfterCancel = [this](TDataSet &) { m_numeroSorteado = false; };
    TabPedidos->OnCalcFields = [this](TDataSet &ds) { TabPedidosCalcFields(ds); };

    for (const char *c : {"DsClienteEntrega", "DsCidadeEntrega", "CdEstadoEntrega", "DsClienteCobranca",
                          "DsCidadeCobranca", "CdEstadoCobranca"})
        TabAuxPedidos->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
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
    TabItens->AfterOpen = [](TDataSet &ds) {
        if (!DMParametros)
            return;
        ds.FieldByName(QStringLiteral("QtProduto")).DisplayFormat = DMParametros->FormatoQuantidade;
        for (const char *c : {"VlProduto", "VlUnitarioLista", "VlProdutoLiquido"})
            ds.FieldByName(QLatin1String(c)).DisplayFormat = DMParametros->FormatoValor;
    };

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

    vwGradePedido->SQL = QStringLiteral(
        "SELECT G.*, I.DsVariacao AS DsTamanho FROM GradePedido G"
        " LEFT JOIN ItensGrade I ON I.CdGrade = G.CdGrade AND I.CdItemGrade = G.CdItemGrade"
        " WHERE G.CdPedido = :CdPedido AND G.CdItem = :CdItem ORDER BY G.CdGrade, G.CdItemGrade, G.DsCor");
    vwGradePedido->UpdateTable = QStringLiteral("GradePedido");
    qPessoas->SQL = QStringLiteral(
        "SELECT CdPessoa, DsPessoa, DsCargo FROM Pessoas WHERE CdCliente = :CdCliente ORDER BY DsPessoa");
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
    FechaDataSets(this);
    Memorias.remove(this);
    if (DMPedidos == this)
        DMPedidos = nullptr;
}

namespace {
// Procedures write too: the rule that refuses report-only and
// consultation-only users applies to them as to a dataset's post.
void ConfereGravacao()
{
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
}
} // namespace

// ---------------------------------------------------------------- opening

void TDMPedidos::AbrePedido()
{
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
    TabItens->Close();
    TabItens->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    TabItens->SetParam(QStringLiteral("CdItem"), CdItem);
    TabItens->Open();
}

void TDMPedidos::AbreGrade(int CdItem, int CdGrade, int CdItemGrade, const QString &DsCor)
{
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
    vwItens->ClearParams();
    vwItens->SetParam(QStringLiteral("@CdPedido"), CdPedidoAtual);
    vwItens->SetParam(QStringLiteral("@InNaoFaturados"), 0);
    vwItens->SetParam(QStringLiteral("@InExibirCores"), InExibirCores);
    vwItens->Open();
}

void TDMPedidos::AbreGradeItem(int CdItem)
{
    vwGradePedido->Close();
    vwGradePedido->SetParam(QStringLiteral("CdPedido"), CdPedidoAtual);
    vwGradePedido->SetParam(QStringLiteral("CdItem"), CdItem);
    vwGradePedido->Open();
}

TParametros TDMPedidos::ParametrosPedidos(const QDateTime &DtInicial, const QDateTime &DtFinal, int InModo) const
{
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
    if (Login && !Login->CdFilial.isEmpty())
        f("CdFilial") = Login->CdFilial;
    else if (cfg && !cfg->CdFilialPadrao.isEmpty())
        f("CdFilial") = cfg->CdFilialPadrao;
    if (Login && Login->CdFornecedor > 0)
        f("CdFornecedor") = Login->CdFornecedor;
    else if (cfg && cfg->CdFornecedorPadrao > 0)
        f("CdFornecedor") = cfg->CdFornecedorPadrao;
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
        f("DsResponsavel") = Login->DsUsuario.left(50);
        f("CdUsuario") = Login->CdUsuario;
    }
    f("CdMovimentacao") = 1;
    f("InConfirmacao") = 1;
}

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

void TDMPedidos::DescontosPorPercentual()
{
    TDataSet &ds = *TabPedidos;
    ConfereDescontos(ds);
    std::array<Moeda, 7> valores{};
    const Moeda soma = CalculaValores(valores);
    ds.FieldByName(QStringLiteral("VlDescontos")) = V(soma);
    for (int k = 1; k <= 7; ++k) {
        TField &vl = ds.FieldByName(NomeValorDesconto(k));
        if (valores[size_t(k - 1)] > Moeda() || vl.AsMoeda() > Moeda())
            vl = V(valores[size_t(k - 1)]);
    }
}

void TDMPedidos::DescontosPorValor()
{
    TDataSet &ds = *TabPedidos;
    Moeda r = TotalizaPedido();
    std::array<std::optional<Moeda>, 7> novos;
    for (int k = 1; k <= 7; ++k) {
        const Moeda vl = ds.FieldByName(NomeValorDesconto(k)).AsMoeda();
        if (vl < Moeda())
            throw EErroValidacao(NomeValorDesconto(k), MsgDescontoNegativo.arg(QStringLiteral("Desconto")));
        if (vl > Moeda()) {
            // The whole conversion or none of it.
            if (r <= Moeda())
                throw EErroValidacao(NomeValorDesconto(k), MsgDescontoSemBase);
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
    CalculaValores(valores);
    Moeda soma;
    for (int k = 1; k <= 7; ++k) {
        TField &vl = f(NomeValorDesconto(k));
        if (valores[size_t(k - 1)] > Moeda() || vl.AsMoeda() > Moeda())
            vl = V(valores[size_t(k - 1)]);
        soma += vl.AsMoeda();
    }
    f(QStringLiteral("VlDescontos")) = V(soma);
    f(QStringLiteral("VlLiquido")) = V(f(QStringLiteral("VlAcrescimo")).AsMoeda() + produtos - soma);

    if (f(QStringLiteral("CdCliente")).IsNull() && f(QStringLiteral("DsCliente")).IsNull())
        throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}));
    if (f(QStringLiteral("CdFornecedor")).IsNull())
        throw EErroValidacao(QStringLiteral("CdFornecedor"),
                             FormataMsg(MsgNaoInformado, {QStringLiteral("Representada/Fornecedor")}));
    if (f(QStringLiteral("CdRepresentante")).IsNull())
        throw EErroValidacao(QStringLiteral("CdRepresentante"),
                             FormataMsg(MsgNaoInformado, {QStringLiteral("Representante/Vendedor")}));
    const TField &fech = f(QStringLiteral("DtFechamento"));
    if (!fech.IsNull() && fech.AsDate() >= QDate::currentDate().addDays(365))
        throw EErroValidacao(QStringLiteral("DtFechamento"), MsgDataFutura);
    if (ds.State() == TEstadoDataSet::dsInsert)
        f(QStringLiteral("CdPedido")) = ProximoCodigo(QStringLiteral("Pedidos"), QStringLiteral("CdPedido"));
    ConfereNumero();
    CdPedidoAtual = f(QStringLiteral("CdPedido")).AsInteger();
}

void TDMPedidos::TabPedidosCalcFields(TDataSet &ds)
{
    TMemoriaPedidos &m = Memorias[this];
    TDMParametros *p = DMParametros;
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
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
    for (const QString &s : {QStringLiteral("Entrega"), QStringLiteral("Cobranca")}) {
        const TField &cli = ds.FieldByName(QStringLiteral("CdCliente") + s);
        const TField &cid = ds.FieldByName(QStringLiteral("CdCidade") + s);
        QString nome, cidade, estado;
        if (p && !cli.IsNull())
            nome = p->NomeCliente(cli.AsInteger());
        if (p && !cid.IsNull()) {
            QString ddd, nacional, pais;
            int regiao = 0;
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
    __int128 p = __int128(VlProduto.Bruto()) * Extra;
    for (const Moeda d : Descontos)
        if (d > Moeda()) {
            const __int128 num = p * d.Bruto();
            const __int128 den = __int128(100) * Moeda::Escala;
            __int128 q = num / den;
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
    return MultiplicaDivide(VlProdutoLiquido, QtProduto, Moeda(1), 2);
}

namespace {
std::array<Moeda, 5> DescontosItem(const TDataSet &ds)
{
    std::array<Moeda, 5> d{};
    auto &dd = const_cast<TDataSet &>(ds);
    for (int k = 1; k <= 5; ++k)
        d[size_t(k - 1)] = dd.FieldByName(NomeDesconto(k)).AsMoeda();
    return d;
}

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
    if (!(DMParametros && DMParametros->DsSigla == QLatin1String("ursaleno")))
        ds.FieldByName(QStringLiteral("QtProduto")) = V(Moeda(1));
    for (int k = 1; k <= 5; ++k)
        ds.FieldByName(NomeDesconto(k)) = V(DescontosUltimoItem[size_t(k - 1)]);
    ds.FieldByName(QStringLiteral("InBolaCheia")) = 0;
}

void TDMPedidos::TabItensBeforePost(TDataSet &ds)
{
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    const int pedido = f("CdPedido").AsInteger();
    const int custo = ValorUnico(QStringLiteral("SELECT COALESCE(InCusto, 0) FROM Pedidos WHERE CdPedido = :p"),
                                 {{QStringLiteral("p"), pedido}})
                          .toInt();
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
    if (!f("PcComissao").IsNull() && f("PcComissao").AsMoeda() < Centavo)
        f("PcComissao").Clear();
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
    QString desc = ds.FieldByName(QStringLiteral("DsProduto2")).AsString();
    if (p && !prod.IsNull()) {
        emb = V(p->EmbalagemProduto(prod.AsInteger()));
        lote = V(p->LoteEconomicoProduto(prod.AsInteger()));
        if (desc.isEmpty())
            desc = p->DescricaoProduto(prod.AsInteger());
    } else if (p && desc.isEmpty() && !ds.FieldByName(QStringLiteral("CdInsumo")).IsNull()) {
        desc = p->DescricaoInsumo(ds.FieldByName(QStringLiteral("CdInsumo")).AsInteger());
    }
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
    const int i = t.AsInteger();
    ds.FieldByName(QStringLiteral("DsPrioridade")) = QString();
    ds.FieldByName(QStringLiteral("DsTipoOrcamento")) =
        !t.IsNull() && i >= 0 && i <= 3 ? QString::fromUtf8(tipos[i]) : QString();
}

namespace {
void Formata(TDataSet &ds, const QString &formato, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (TField *f = ds.FindField(QLatin1String(c)))
            f->DisplayFormat = formato;
}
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
    OcultasItens = Nomes({"QtCancelada", "CdReferenciaDesenho", "VlMaoDeObra", "VlMateriais", "VlEquipamentos",
                          "VlSTerceirizados", "DsEstrutura", "DsGrupo", "CdHierarquico"});
    if (!nota)
        OcultasItens += Nomes({"QtFaturado", "DtFaturamento", "NrNotaFiscal"});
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

QSet<QString> TDMPedidos::ColunasOcultasPedidos() const
{
    const TDMParametros *p = DMParametros;
    const QString sigla = p ? p->DsSigla : QString();
    QSet<QString> ocultas = Nomes({"CdFornecedor", "DsProjeto", "DsTipoOrcamento", "QtFaltantes", "QtEmbarques",
                                   "QtReservado", "QtFaturado", "QtCancelada", "NrNotaFiscal", "PcFaturamento"});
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
    ds.FieldByName(QStringLiteral("CdPedido")) = TabItens->FieldByName(QStringLiteral("CdPedido")).Value();
    ds.FieldByName(QStringLiteral("CdItem")) = TabItens->FieldByName(QStringLiteral("CdItem")).Value();
    if (!DsUltimaCor.isEmpty())
        ds.FieldByName(QStringLiteral("DsCor")) = DsUltimaCor;
}

void TDMPedidos::TabGradePedidoBeforePost(TDataSet &ds)
{
    // The colour is part of the key: no colour is an empty text.
    TField &cor = ds.FieldByName(QStringLiteral("DsCor"));
    if (cor.IsNull())
        cor = QString(QLatin1String(""));
    CdGradeAtual = ds.FieldByName(QStringLiteral("CdGrade")).AsInteger();
    CdItemGradeAtual = ds.FieldByName(QStringLiteral("CdItemGrade")).AsInteger();
}

void TDMPedidos::TabComissoesBeforePost(TDataSet &ds)
{
    auto f = [&](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    auto falta = [](const char *campo, const char *rotulo) {
        throw EErroValidacao(QLatin1String(campo), FormataMsg(MsgNaoInformado, {QString::fromUtf8(rotulo)}));
    };
    if (f("CdPedido").IsNull())
        falta("CdPedido", "Pedido");
    if (f("VlPagamento").AsMoeda() < Centavo)
        falta("VlPagamento", "Valor Pago");
    if (f("VlComissao").AsMoeda() < Centavo)
        falta("VlComissao", "Comissão");
    if (f("DtComissao").IsNull() || f("DtComissao").AsDate() < QDate(2000, 1, 1))
        falta("DtComissao", "Data da Comissão");
    if (ds.State() == TEstadoDataSet::dsInsert)
        f("CdItemComissao") = ProximoItem(QStringLiteral("PedidosComissoes"), QStringLiteral("CdItemComissao"),
                                          QStringLiteral("CdPedido"), f("CdPedido").AsInteger());
    CdItemComissaoAtual = f("CdItemComissao").AsInteger();
}

// ---------------------------------------------------------------- totals

namespace {
// The order's sums in one pass over its items: the product value, with and
// without IPI (the discounts as whole factors of 100, divided once at the
// end: the same exact value with far fewer digits to carry), and the quantity (items of existing products, bonus items
// outside), and the commission average over every item: C / P x 100 rounded
// once to four places (null when either is not above 0).
struct TSomasPedido {
    Moeda Quantidade, Valor, ValorComIpi;
    Moeda P;
    QVariant Media;
};

// True when the server itself guarantees that every item's product exists
// (the items' key on the products, validated): the totals then need no
// look-up of the product per item, which cost more than the sum itself.
// Asked once per connection session.
bool ProdutoDoItemGarantido()
{
    TConexao &c = ConexaoAtual();
    c.Banco();
    static const TConexao *conexao = nullptr;
    static const void *sessaoPq = nullptr;
    static quint64 sessao = 0;
    static bool garantido = false;
    if (conexao != &c || sessao != c.Sessao() || sessaoPq != c.Pq()) {
        garantido = ValorUnico(QStringLiteral(
            "SELECT EXISTS (SELECT 1 FROM pg_constraint K"
            " JOIN pg_attribute A ON A.attrelid = K.conrelid AND A.attnum = K.conkey[1]"
            " JOIN pg_attribute B ON B.attrelid = K.confrelid AND B.attnum = K.confkey[1]"
            " WHERE K.contype = 'f' AND K.convalidated AND cardinality(K.conkey) = 1"
            " AND K.conrelid = to_regclass('itensped') AND K.confrelid = to_regclass('produtos')"
            " AND A.attname = 'cdproduto' AND B.attname = 'cdproduto')"), {}, &c).toBool();
        conexao = &c;
        sessao = c.Sessao();
        sessaoPq = c.Pq();
    }
    return garantido;
}

TSomasPedido SomasPedido(int pedido, const QVariant &PcComissaoPedido)
{
    // Items of unknown products count only in the commission base.
    const bool garantido = ProdutoDoItemGarantido();
    const QString existe = garantido ? QStringLiteral("I.CdProduto IS NOT NULL") : QStringLiteral("PR.CdProduto IS NOT NULL");
    const QString produtos = garantido ? QString() : QStringLiteral("  LEFT JOIN Produtos PR ON PR.CdProduto = I.CdProduto");
    // Each item's value, its net value (without and with IPI, every digit
    // kept) and its value times its own commission are kept by the server in
    // the item (sql/086), so the sums only add them up and round once; items
    // without a commission of their own take the order's: PC x their summed
    // value. The average is C / P x 100 taken as one division: sum(QV x c) / P.
    const QString conta = QStringLiteral("%1 AND COALESCE(I.InBonificacao, 0) <> 1").arg(existe);
    QSqlQuery q = ExecutaPreparado(QStringLiteral(
        "SELECT Q, V, VI, CP, B, CASE WHEN CP > 0 AND B > 0 THEN ROUND(CP / B, 4) END FROM ("
        "SELECT COALESCE(SUM(COALESCE(I.QtProduto, 0)) FILTER (WHERE %2), 0) AS Q,"
        "       ROUND(COALESCE(SUM(I.VlItemLiquido) FILTER (WHERE %2), 0), 4) AS V,"
        "       ROUND(COALESCE(SUM(I.VlItemLiquidoIpi) FILTER (WHERE %2), 0), 4) AS VI,"
        "       COALESCE(SUM(I.VlItemComissao), 0)"
        "     + COALESCE(CAST(:pc AS NUMERIC) * SUM(I.VlItemBruto) FILTER (WHERE I.VlItemComissao IS NULL), 0) AS CP,"
        "       COALESCE(SUM(I.VlItemBruto), 0) AS B"
        "  FROM Itensped I"
        "%1"
        " WHERE I.CdPedido = :p) S").arg(produtos, conta),
        {{QStringLiteral("p"), pedido}, {QStringLiteral("pc"), PcComissaoPedido}});
    TSomasPedido r;
    if (q.next()) {
        r.Quantidade = Moeda::DeVariant(q.value(0));
        r.Valor = Moeda::DeVariant(q.value(1));
        r.ValorComIpi = Moeda::DeVariant(q.value(2));
        r.P = Moeda::DeVariant(q.value(4));
        r.Media = q.value(5);
    }
    return r;
}
} // namespace

Moeda TDMPedidos::TotalizaPedido(Moeda &Quantidade, Moeda &ValorComIpi)
{
    const int pedido = TabPedidos->Active() && !TabPedidos->IsEmpty()
                           ? TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger()
                           : CdPedidoAtual;
    const TSomasPedido s = SomasPedido(pedido, QVariant());
    Quantidade = s.Quantidade;
    ValorComIpi = s.ValorComIpi;
    return s.Valor;
}

Moeda TDMPedidos::TotalizaPedido()
{
    Moeda q, ipi;
    return TotalizaPedido(q, ipi);
}

void TDMPedidos::ValoresTotais(Moeda &Quantidade, Moeda &SemIpi, Moeda &ComIpi)
{
    Moeda comIpi;
    const Moeda v = TotalizaPedido(Quantidade, comIpi);
    AplicaAjustes(v, comIpi, SemIpi, ComIpi);
}

void TDMPedidos::AplicaAjustes(const Moeda &Valor, const Moeda &ValorComIpi, Moeda &SemIpi, Moeda &ComIpi) const
{
    Moeda ajuste = TabPedidos->FieldByName(QStringLiteral("VlAcrescimo")).AsMoeda();
    for (int k = 1; k <= 7; ++k)
        ajuste -= TabPedidos->FieldByName(NomeValorDesconto(k)).AsMoeda();
    SemIpi = Valor + ajuste;
    ComIpi = ValorComIpi + ajuste;
}

bool TDMPedidos::GravaMediaComissao(const QVariant &Media, Moeda &PcComissao)
{
    if (Media.isNull() || !Media.isValid())
        return false;
    TDataSet &p = *TabPedidos;
    PcComissao = Moeda::DeVariant(Media);
    if (p.State() == TEstadoDataSet::dsBrowse)
        p.Edit();
    p.FieldByName(QStringLiteral("PcComissao")) = V(PcComissao);
    return true;
}

bool TDMPedidos::MediaComissao(Moeda &PcComissao)
{
    TDataSet &p = *TabPedidos;
    const TSomasPedido s = SomasPedido(p.FieldByName(QStringLiteral("CdPedido")).AsInteger(),
                                       p.FieldByName(QStringLiteral("PcComissao")).Value());
    return GravaMediaComissao(s.Media, PcComissao);
}

void TDMPedidos::TotaisEComissao(Moeda &Quantidade, Moeda &SemIpi, Moeda &ComIpi, QVariant &MediaComissao)
{
    TDataSet &p = *TabPedidos;
    const TSomasPedido s = SomasPedido(p.FieldByName(QStringLiteral("CdPedido")).AsInteger(),
                                       p.FieldByName(QStringLiteral("PcComissao")).Value());
    Quantidade = s.Quantidade;
    AplicaAjustes(s.Valor, s.ValorComIpi, SemIpi, ComIpi);
    MediaComissao = s.Media;
}

// ---------------------------------------------------------------- commissions and installments

void TDMPedidos::BuscaComissao()
{
    TDataSet &p = *TabPedidos;
    int fixo = 0;
    const Moeda pc = DMParametros->BuscaConfigComissao(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(),
                                                       p.FieldByName(QStringLiteral("CdRepresentante")).AsInteger(), fixo,
                                                       p.FieldByName(QStringLiteral("CdCliente")).AsInteger());
    p.FieldByName(QStringLiteral("InComissao2")) = fixo;
    p.FieldByName(QStringLiteral("PcComissao2")) =
        V(pc > Moeda() ? pc
                       : DMParametros->ComissaoRepresentante(p.FieldByName(QStringLiteral("CdRepresentante")).AsInteger()));
}

Moeda TDMPedidos::ParcelasPagas()
{
    QSqlQuery q = ExecutaPreparado(
        QStringLiteral("SELECT COALESCE(SUM(COALESCE(VlParcelaPaga, 0)), 0) FROM Parcpedi WHERE CdPedido = :p"),
        {{QStringLiteral("p"), TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger()}});
    return Moeda::DeVariant(q.next() ? q.value(0) : QVariant());
}

// The commission of an installment and the agent's part of it, in cents.
static std::pair<Moeda, Moeda> ComissoesParcela(Moeda PcComissao, Moeda PcComissao2, Moeda VlParcela)
{
    const Moeda c = MultiplicaDivide(PcComissao, VlParcela, Cem, 2);
    return {c, MultiplicaDivide(PcComissao2, c, Cem, 2)};
}

void TDMPedidos::GeraParcelas()
{
    ConfereGravacao();
    TDataSet &p = *TabPedidos;
    auto f = [&](const char *c) -> TField & { return p.FieldByName(QLatin1String(c)); };
    if (f("PcComissao").AsMoeda() < Centavo && !Pergunta(MsgSemComissao))
        return;
    if (ParcelasPagas() > Centavo)
        throw EErro(MsgParcelasPagasRegerar);

    const int pedido = f("CdPedido").AsInteger();
    // The schedule is in cents, so its parts add up to the base exactly.
    Moeda base = TotalizaPedido() + f("VlAcrescimo").AsMoeda();
    for (int k = 1; k <= 7; ++k)
        base -= p.FieldByName(NomeValorDesconto(k)).AsMoeda();
    base = Arredonda(base, 2);

    int n = 1, primeira = 0, intervalo = 0;
    bool comEntrada = true;
    if (!f("CdCondicao").IsNull()) {
        bool entrada = false;
        int np = 0, dp = 0, ni = 0;
        QString ds;
        DMParametros->DadosCondicao(f("CdCondicao").AsInteger(), {}, entrada, np, dp, ni, ds);
        if (DMParametros->ExisteCondicao(f("CdCondicao").AsInteger(), {})) {
            n = np;
            primeira = dp;
            intervalo = ni;
            comEntrada = entrada;
        }
    }
    if (n <= 0 || DMParametros->PagtoComissaoFornecedor(f("CdFornecedor").AsInteger()) == 0) {
        n = 1;
        primeira = 0;
    }
    const Moeda entrada = comEntrada && n >= 2 ? Arredonda(f("VlEntrada").AsMoeda(), 2) : Moeda();
    if (f("DtParcelamento").IsNull())
        throw EErroValidacao(QStringLiteral("DtParcelamento"), MsgDataBase);
    if (comEntrada && n >= 2 && entrada.EhZero())
        throw EErroValidacao(QStringLiteral("VlEntrada"), MsgValorEntrada);
    if (comEntrada && n >= 2 && f("DtEntrada").IsNull())
        throw EErroValidacao(QStringLiteral("DtEntrada"), MsgDataEntrada);
    // The installments after the entry would be negative.
    if (entrada > base)
        throw EErroValidacao(QStringLiteral("VlEntrada"), MsgEntradaAcima);
    // Each installment gets at least a cent: with less, the rounded ones
    // would exceed the value and the last, taking the remainder, go
    // negative. The schedule then has fewer installments.
    const Moeda resto = base - entrada;
    int regulares = entrada > Moeda() ? n - 1 : n;
    const auto valorDe = [&](int m) { return MultiplicaDivide(resto, Moeda(1), Moeda(m), 2); };
    while (resto > Moeda() && regulares > 1
           && (valorDe(regulares) < Centavo || resto - valorDe(regulares) * Moeda(regulares - 1) < Centavo))
        --regulares;
    n = regulares + (entrada > Moeda() ? 1 : 0);
    const Moeda parcela = valorDe(regulares);

    const Moeda pc = f("PcComissao").AsMoeda(), pc2 = f("PcComissao2").AsMoeda();
    const QDateTime emissao = f("DtParcelamento").AsDateTime();
    const QVariant cliente = f("CdCliente").Value();
    struct TLinha {
        QDateTime Vencimento;
        Moeda Valor;
    };
    std::vector<TLinha> linhas;
    QDateTime d = emissao;
    int i = 0;
    if (entrada > Moeda()) {
        i = 1;
        d = f("DtEntrada").AsDateTime();
        linhas.push_back({d, entrada});
    }
    Moeda soma = entrada;
    while (i < n) {
        ++i;
        d = d.addDays(i == 1 ? primeira : intervalo);
        linhas.push_back({d, parcela});
        soma += parcela;
    }
    linhas.back().Valor += base - soma;

    TabParcelas->Close();
    CdPedidoAtual = pedido;
    try {
        TTransacao t;
        ExecutaPreparado(QStringLiteral("SELECT SPExcluirParcelasPedido(:p)"), {{QStringLiteral("p"), pedido}});
        // One statement writes the schedule; the hook may stop it after any row.
        TParametros par{{QStringLiteral("p"), pedido}, {QStringLiteral("cli"), cliente}, {QStringLiteral("em"), emissao}};
        QStringList linhasSql;
        for (size_t k = 0; k < linhas.size(); ++k) {
            const int cd = int(k) + 1;
            const auto [comissao, comissao2] = ComissoesParcela(pc, pc2, linhas[k].Valor);
            const QString n = QString::number(cd);
            linhasSql << QStringLiteral("(:p, %1, :cli, :doc%1, :em, :venc%1, :vl%1, :com%1, :cdois%1)").arg(n);
            par.Adiciona(QStringLiteral("doc") + n, QStringLiteral("%1/%2").arg(pedido).arg(cd))
                .Adiciona(QStringLiteral("venc") + n, linhas[k].Vencimento)
                .Adiciona(QStringLiteral("vl") + n, V(linhas[k].Valor))
                .Adiciona(QStringLiteral("com") + n, V(comissao))
                .Adiciona(QStringLiteral("cdois") + n, V(comissao2));
        }
        ExecutaPreparado(QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, NrDocumento, DtEmissao, DtVencimento,"
                               " VlParcela, VlComissao, VlComissao2) VALUES ")
                    + linhasSql.join(QStringLiteral(", ")),
                par);
        if (AposGravarParcela)
            for (size_t k = 0; k < linhas.size(); ++k)
                AposGravarParcela(int(k) + 1);
        t.Confirma();
    } catch (...) {
        // The old schedule is back; the list shows it again when it can,
        // and the generation's own error is the one reported.
        try {
            AbreParcelas();
        } catch (...) {
        }
        throw;
    }
    AbreParcelas();
}

void TDMPedidos::AjustaComissaoParcelas()
{
    ConfereGravacao();
    TDataSet &p = *TabPedidos;
    const int pedido = p.FieldByName(QStringLiteral("CdPedido")).AsInteger();
    const Moeda pc = p.FieldByName(QStringLiteral("PcComissao")).AsMoeda();
    const Moeda pc2 = p.FieldByName(QStringLiteral("PcComissao2")).AsMoeda();
    TTransacao t;
    // Installments with a payment keep the commission they were paid on.
    QSqlQuery q = Executa(QStringLiteral("SELECT CdParcela, VlParcela FROM Parcpedi WHERE CdPedido = :p"
                                         " AND COALESCE(VlParcelaPaga, 0) = 0 AND COALESCE(VlComissaoPaga, 0) = 0"),
                          {{QStringLiteral("p"), pedido}});
    while (q.next()) {
        const auto [c, c2] = ComissoesParcela(pc, pc2, Moeda::DeVariant(q.value(1)));
        Executa(QStringLiteral("UPDATE Parcpedi SET VlComissao = :c, VlComissao2 = :c2"
                               " WHERE CdPedido = :p AND CdParcela = :k"),
                {{QStringLiteral("c"), V(c)}, {QStringLiteral("c2"), V(c2)}, {QStringLiteral("p"), pedido},
                 {QStringLiteral("k"), q.value(0)}});
    }
    t.Confirma();
    if (TabParcelas->Active())
        AbreParcelas();
}

void TDMPedidos::ExcluiParcelas()
{
    ConfereGravacao();
    if (ParcelasPagas() >= Centavo)
        throw EErro(MsgParcelasPagasExcluir);
    TabParcelas->Close();
    try {
        // The server refuses too (a commission paid, a payment written
        // meanwhile); its message is the one shown.
        Executa(QStringLiteral("SELECT SPExcluirParcelasPedido(:p)"),
                {{QStringLiteral("p"), TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger()}});
    } catch (...) {
        try {
            AbreParcelas();
        } catch (...) {
        }
        throw;
    }
    AbreParcelas();
}

void TDMPedidos::AjustaComissaoEntrega()
{
    ConfereGravacao();
    TDataSet &p = *TabPedidos;
    const Moeda pc = p.FieldByName(QStringLiteral("PcComissao")).AsMoeda();
    if (pc <= Moeda())
        return;
    const TParametros par{{QStringLiteral("p"), p.FieldByName(QStringLiteral("CdPedido")).AsInteger()},
                          {QStringLiteral("pc"), V(pc)}};
    const int base = p.FieldByName(QStringLiteral("InBaseCalculoComissao")).AsInteger();
    try {
        if (base == 0) {
            Executa(QStringLiteral("UPDATE ParcelasEntrega SET PcComissao = :pc,"
                                   " VlComissao = ROUND(VlParcela * CAST(:pc AS NUMERIC) / 100, 4)"
                                   " WHERE CdPedido = :p"),
                    par);
        } else if (base == 1) {
            if (ValorUnico(QStringLiteral("SELECT 1 FROM ParcelasEntrega PE JOIN EntregasItensped E"
                                          " ON E.CdPedido = PE.CdPedido AND E.CdItem = PE.CdItem"
                                          " AND E.DtEntrega = PE.DtEntrega AND E.NrNotaFiscal = PE.NrNotaFiscal"
                                          " WHERE PE.CdPedido = :p AND COALESCE(E.VlEntrega, 0) = 0 LIMIT 1"),
                           {{QStringLiteral("p"), par.Itens()[0].second}})
                    .isValid())
                throw EErro(MsgEntregaSemValor);
            Executa(QStringLiteral("UPDATE ParcelasEntrega PE SET PcComissao = :pc,"
                                   " VlComissao = ROUND(PE.VlParcela / E.VlEntrega * E.QtEntrega * CAST(:pc AS NUMERIC), 4)"
                                   " FROM EntregasItensped E"
                                   " WHERE E.CdPedido = PE.CdPedido AND E.CdItem = PE.CdItem"
                                   " AND E.DtEntrega = PE.DtEntrega AND E.NrNotaFiscal = PE.NrNotaFiscal"
                                   " AND PE.CdPedido = :p"),
                    par);
        }
    } catch (const EErro &e) {
        throw EErro(MsgErroParcelasEntrega + e.Mensagem());
    }
}

// ---------------------------------------------------------------- numbers

int TDMPedidos::MaiorSequencia(bool Pedido, int CdFornecedor, int Ano, int CdPedido)
{
    const QString sql = Pedido
        ? QStringLiteral("SELECT COALESCE(MAX(COALESCE(NrPedidoSeq, 0)), 0) FROM Pedidos"
                         " WHERE CdFornecedor = :f AND DtFechamento >= :ini AND DtFechamento < :fim"
                         " AND COALESCE(InStatus, 0) >= 1 AND CdPedido <> :p")
        : QStringLiteral("SELECT COALESCE(MAX(COALESCE(NrPropostaSeq, 0)), 0) FROM Pedidos"
                         " WHERE CdFornecedor = :f AND DtProposta >= :ini AND DtProposta < :fim"
                         " AND COALESCE(InStatus, 0) = 0 AND CdPedido <> :p");
    return ValorUnico(sql, {{QStringLiteral("f"), CdFornecedor},
                            {QStringLiteral("ini"), QDateTime(QDate(Ano, 1, 1), QTime(0, 0))},
                            {QStringLiteral("fim"), QDateTime(QDate(Ano + 1, 1, 1), QTime(0, 0))},
                            {QStringLiteral("p"), CdPedido}})
        .toInt();
}

namespace {
struct TSerie {
    bool Pedido;
    const char *Data, *Seq, *Texto;
};
TSerie SerieDe(bool pedido)
{
    return pedido ? TSerie{true, "DtFechamento", "NrPedidoSeq", "NrPedido"}
                  : TSerie{false, "DtProposta", "NrPropostaSeq", "NrProposta"};
}
} // namespace

static void Numera(TDataSet &ds, const TSerie &s, int seq)
{
    const int ano = ds.FieldByName(QLatin1String(s.Data)).AsDate().year();
    ds.FieldByName(QLatin1String(s.Seq)) = seq;
    ds.FieldByName(QLatin1String(s.Texto)) = QStringLiteral("%1/%2").arg(seq).arg(ano, 4, 10, QLatin1Char('0'));
}

void TDMPedidos::Sorteia(bool Pedido)
{
    if (!DMParametros || DMParametros->InNumeracaoPropPed != 1)
        return;
    TDataSet &ds = *TabPedidos;
    const TSerie s = SerieDe(Pedido);
    if (ds.FieldByName(QLatin1String(s.Data)).IsNull())
        return;
    Numera(ds, s,
           MaiorSequencia(Pedido, ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(),
                          ds.FieldByName(QLatin1String(s.Data)).AsDate().year(),
                          ds.FieldByName(QStringLiteral("CdPedido")).AsInteger()) + 1);
    m_numeroSorteado = true;
}

void TDMPedidos::ProximoNrProposta() { Sorteia(false); }
void TDMPedidos::ProximoNrPedido() { Sorteia(true); }

void TDMPedidos::AtualizaNrDigitado()
{
    TDataSet &ds = *TabPedidos;
    const TSerie s = SerieDe(ds.FieldByName(QStringLiteral("InStatus")).AsInteger() >= 1);
    if (ds.FieldByName(QLatin1String(s.Seq)).IsNull() || ds.FieldByName(QLatin1String(s.Data)).IsNull())
        return;
    Numera(ds, s, ds.FieldByName(QLatin1String(s.Seq)).AsInteger());
    m_numeroSorteado = false;
}

// A number drawn when the window filled the firm may have been taken by
// another workstation since: at the save, under a lock on the firm's series,
// it is checked again and drawn anew when taken.
void TDMPedidos::ConfereNumero()
{
    if (!m_numeroSorteado || !DMParametros || DMParametros->InNumeracaoPropPed != 1)
        return;
    TDataSet &ds = *TabPedidos;
    const TSerie s = SerieDe(ds.FieldByName(QStringLiteral("InStatus")).AsInteger() >= 1);
    if (ds.FieldByName(QLatin1String(s.Seq)).IsNull() || ds.FieldByName(QLatin1String(s.Data)).IsNull())
        return;
    const int firma = ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    const int ano = ds.FieldByName(QLatin1String(s.Data)).AsDate().year();
    Executa(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:serie), :f)"),
            {{QStringLiteral("serie"), QStringLiteral("numeracao.%1.%2").arg(QLatin1String(s.Seq)).arg(ano)},
             {QStringLiteral("f"), firma}});
    const int maior = MaiorSequencia(s.Pedido, firma, ano, ds.FieldByName(QStringLiteral("CdPedido")).AsInteger());
    const int atual = ds.FieldByName(QLatin1String(s.Seq)).AsInteger();
    const QString ocupado = s.Pedido
        ? QStringLiteral("SELECT 1 FROM Pedidos WHERE CdFornecedor = :f AND NrPedidoSeq = :s AND CdPedido <> :p"
                         " AND COALESCE(InStatus, 0) >= 1 AND DtFechamento >= :ini AND DtFechamento < :fim")
        : QStringLiteral("SELECT 1 FROM Pedidos WHERE CdFornecedor = :f AND NrPropostaSeq = :s AND CdPedido <> :p"
                         " AND COALESCE(InStatus, 0) = 0 AND DtProposta >= :ini AND DtProposta < :fim");
    const bool tomado = atual <= maior
        && ValorUnico(ocupado, {{QStringLiteral("f"), firma},
                                {QStringLiteral("s"), atual},
                                {QStringLiteral("p"), ds.FieldByName(QStringLiteral("CdPedido")).AsInteger()},
                                {QStringLiteral("ini"), QDateTime(QDate(ano, 1, 1), QTime(0, 0))},
                                {QStringLiteral("fim"), QDateTime(QDate(ano + 1, 1, 1), QTime(0, 0))}})
               .isValid();
    if (tomado)
        Numera(ds, s, maior + 1);
}

bool TDMPedidos::ExistePedidoFabrica(const QString &NrPedidoFabrica)
{
    if (NrPedidoFabrica.trimmed().isEmpty())
        return false;
    return ValorUnico(QStringLiteral("SELECT 1 FROM Pedidos WHERE NrPedidoFabrica = :n AND CdPedido <> :p LIMIT 1"),
                      {{QStringLiteral("n"), NrPedidoFabrica}, {QStringLiteral("p"), CdPedidoAtual}})
        .isValid();
}

QString TDMPedidos::MotivoBloqueio(int CdCliente)
{
    return ValorUnico(QStringLiteral("SELECT M.DsMotivoBloqueio FROM Clientes C"
                                     " JOIN MotivosBloqueio M ON M.CdMotivoBloqueio = C.CdMotivoBloqueio"
                                     " WHERE C.CdCliente = :c AND M.InAlertaPedido > 0"),
                      {{QStringLiteral("c"), CdCliente}})
        .toString();
}

bool TDMPedidos::ItemLancado(const QString &NrProdutoFornecedor)
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM Itensped WHERE CdPedido = :p AND CdItem <> :i"
                                     " AND NrProdutoFornecedor = :n LIMIT 1"),
                      {{QStringLiteral("p"), CdPedidoAtual},
                       {QStringLiteral("i"), CdItemAtual},
                       {QStringLiteral("n"), NrProdutoFornecedor}})
        .isValid();
}

// ---------------------------------------------------------------- procedures

void TDMPedidos::AtualizaPrioridade(int InPrioridade)
{
    try {
        Executa(QStringLiteral("UPDATE Pedidos SET InPrioridade = :i WHERE CdPedido = :p"),
                {{QStringLiteral("i"), InPrioridade}, {QStringLiteral("p"), CdPedidoAtual}});
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // The browse's working table, when this session has one.
    if (ValorUnico(QStringLiteral("SELECT to_regclass('pg_temp.brwpedidos')")).isNull())
        return;
    try {
        Executa(QStringLiteral("UPDATE pg_temp.BrwPedidos SET InPrioridade = :i WHERE CdPedido = :p"),
                {{QStringLiteral("i"), InPrioridade}, {QStringLiteral("p"), CdPedidoAtual}});
    } catch (const EErro &) {
    }
}

void TDMPedidos::AtualizaPedido()
{
    ConfereGravacao();
    Executa(QStringLiteral("SELECT SPAtualizaPedido(:p)"), {{QStringLiteral("p"), CdPedidoAtual}});
}

void TDMPedidos::ExcluiPedido()
{
    ConfereGravacao();
    Executa(QStringLiteral("SELECT SPExcluirPedido(:p)"), {{QStringLiteral("p"), CdPedidoAtual}});
}

int TDMPedidos::CopiaPedido(int InSomenteCabecalho, int InTipoOrcamento)
{
    ConfereGravacao();
    return ValorUnico(QStringLiteral("SELECT SPCopiaPedido(:p, 0, :s, :t)"),
                      {{QStringLiteral("p"), CdPedidoAtual},
                       {QStringLiteral("s"), InSomenteCabecalho},
                       {QStringLiteral("t"), InTipoOrcamento}})
        .toInt();
}

void TDMPedidos::ExcluiItem()
{
    ConfereGravacao();
    Executa(QStringLiteral("SELECT SPExcluirItemPedido(:p, :i)"),
            {{QStringLiteral("p"), CdPedidoAtual}, {QStringLiteral("i"), CdItemAtual}});
}

void TDMPedidos::IncluiItens(int CdFornecedor, int CdGrupoProduto, Moeda QtProduto, int InQuantidade)
{
    ConfereGravacao();
    Executa(QStringLiteral("SELECT SPIncluirItensPedido(:p, :f, :g, CAST(:q AS NUMERIC), :m)"),
            {{QStringLiteral("p"), CdPedidoAtual},
             {QStringLiteral("f"), CdFornecedor},
             {QStringLiteral("g"), CdGrupoProduto},
             {QStringLiteral("q"), V(QtProduto)},
             {QStringLiteral("m"), InQuantidade}});
}
