/*
 * Lists an order's items with what was delivered, cancelled and is still due, and lets the user
 * add, change or delete each item's deliveries. Leaving the order number field stores the order in
 * DM.CdPedidoAtual, which the data object's queries read as their key. The items are then rebuilt
 * in a temporary table, and the current item decides which deliveries are read. Dataset records
 * and grid rows are kept in step by position, so a change of row has to reach both. After the
 * delivery window closes, items and deliveries are loaded again, because the balances depend on
 * them.
 */
#include "orders/UEntregasPedido.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "orders/UDamPedidos.h"
#include "orders/UEntregasGrade.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

const QString TEntregasPedido::MsgErroGerarParcelas = QStringLiteral("Erro ao gerar parcelas: ");
const QString TEntregasPedido::MsgErroExcluirParcelas = QStringLiteral("Erro ao excluir parcelas: ");
const QString TEntregasPedido::MsgSomenteNumeros = QStringLiteral("Digite somente números !");

using namespace EntregasGrade;

namespace {
// FindField is used so that names absent from a dataset are skipped, which lets datasets with
// different columns share the same list.
void Formata(TDataSet &ds, const QString &formato, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (TField *f = ds.FindField(QLatin1String(c)))
            f->DisplayFormat = formato;
}

// Turns the unit and carrier codes into texts for the grid. A code not above 0, or no parameters
// module, gives an empty text.
void CalculaDescricoes(TDataSet &ds)
{
    const int u = ds.FieldByName(QStringLiteral("CdUnidade")).AsInteger();
    const int t = ds.FieldByName(QStringLiteral("CdTransportadora")).AsInteger();
    ds.FieldByName(QStringLiteral("DsUnidade")) = u > 0 && DMParametros ? DMParametros->DescricaoUnidade(u) : QString();
    ds.FieldByName(QStringLiteral("DsTransportadora")) =
        t > 0 && DMParametros ? DMParametros->NomeTransportadora(t) : QString();
}

// These four values together identify a delivery. The names must match the placeholders in
// CondicaoEntrega, and GerarParcelas derives the procedure's parameter names from them.
TParametros ChaveEntrega(int CdPedido, int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    return {{QStringLiteral("CdPedido"), CdPedido},
            {QStringLiteral("CdItem"), CdItem},
            {QStringLiteral("DtEntrega"), DtEntrega},
            {QStringLiteral("NrNotaFiscal"), NrNotaFiscal}};
}

// Shared by the edit table's filter and by both deletes of ExcluirEntrega, so it may only use
// columns that EntregasItensped and ParcelasEntrega both have.
const QString CondicaoEntrega = QStringLiteral(
    "CdPedido = :CdPedido AND CdItem = :CdItem AND DtEntrega = :DtEntrega AND NrNotaFiscal = :NrNotaFiscal");
} // namespace

// ---------------------------------------------------------------- data

TEntregasPedido::TEntregasPedido(TDMPedidos &dm, QObject *dono)
    : QObject(dono), DM(dm), vwItensEntrega(new TQuery(this)), vwEntregas(new TQuery(this)),
      TabItensEntrega(new TTabela(this)), TabParcelasEntrega(new TTabela(this))
{
    // The pg_temp prefix reaches this session's own table. The explicit order matters because grid
    // rows and records are matched by position.
    vwItensEntrega->SQL = QStringLiteral("SELECT * FROM pg_temp.vwItensEntrega WHERE CdPedido = :CdPedido ORDER BY CdItem");
    vwItensEntrega->AddCampoCalculado(QStringLiteral("VlProdutoLiquido"), TTipoCampo::Numerico);
    vwItensEntrega->OnCalcFields = [](TDataSet &ds) {
        // The five discounts are gathered in order. The first field has no number and the others
        // count from 2: i = 0 reads PcDesconto, i = 1 reads PcDesconto2 and i = 4 reads
        // PcDesconto5.
        std::array<Moeda, 5> d{};
        for (int i = 0; i < 5; ++i)
            d[i] = ds.FieldByName(i == 0 ? QStringLiteral("PcDesconto") : QStringLiteral("PcDesconto%1").arg(i + 1)).AsMoeda();
        // The net price is rounded to two places only here, after the discounts were applied to
        // the full unit price.
        ds.FieldByName(QStringLiteral("VlProdutoLiquido")) = QVariant::fromValue(
            Arredonda(TDMPedidos::ValorLiquidoItem(ds.FieldByName(QStringLiteral("VlProduto")).AsMoeda(), d), 2));
    };
    // The masks must be in place before the grid is filled, since Texto reads each field's
    // DisplayFormat.
    vwItensEntrega->AfterOpen = [](TDataSet &ds) {
        Formata(ds, FormatoQuantidade(), {"QtProduto", "QtEntregue", "QtCancelada", "QtSaldo"});
        Formata(ds, QStringLiteral("#,##0.00"), {"VlProduto", "PcDesconto", "VlProdutoLiquido"});
        Formata(ds, QStringLiteral("dd/mm/yy"), {"DtEntrega"});
    };

    // The newest delivery comes first, so the row MostraEntregas selects after each load is the
    // latest one.
    vwEntregas->SQL = QStringLiteral("SELECT * FROM EntregasItensped WHERE CdPedido = :CdPedido AND CdItem = :CdItem"
                                     " ORDER BY DtEntrega DESC, fnStrToInt(NrNotaFiscal) DESC");
    // The list and the edit table read the same EntregasItensped columns, so both get the same
    // calculated texts and masks.
    for (TDataSet *ds : {static_cast<TDataSet *>(vwEntregas), static_cast<TDataSet *>(TabItensEntrega)}) {
        ds->AddCampoCalculado(QStringLiteral("DsUnidade"), TTipoCampo::Texto);
        ds->AddCampoCalculado(QStringLiteral("DsTransportadora"), TTipoCampo::Texto);
        ds->OnCalcFields = CalculaDescricoes;
        ds->AfterOpen = [](TDataSet &d) {
            Formata(d, FormatoQuantidade(), {"QtEntrega", "QtCancelada"});
            Formata(d, QStringLiteral("#,##0.00"), {"VlUnitario", "VlEntrega"});
            Formata(d, QStringLiteral("dd/mm/yy"), {"DtEntrega", "DtFaturamento"});
        };
    }

    TabItensEntrega->TableName = QStringLiteral("EntregasItensped");
    // Filtering by the whole key leaves just the delivery named in AbreEntrega, not the item's
    // other deliveries.
    TabItensEntrega->Filter = CondicaoEntrega;
    // Throwing here keeps an incomplete delivery from being posted. The first failed check ends
    // the others, and the exception carries the name of the field at fault.
    TabItensEntrega->BeforePost = [](TDataSet &ds) {
        TField &dt = ds.FieldByName(QStringLiteral("DtEntrega"));
        if (dt.IsNull())
            throw EErroValidacao(QStringLiteral("DtEntrega"), FormataMsg(MsgNaoInformado, {QStringLiteral("Data Entrega")}));
        TField &nf = ds.FieldByName(QStringLiteral("NrNotaFiscal"));
        if (nf.AsString().trimmed().isEmpty())
            throw EErroValidacao(QStringLiteral("NrNotaFiscal"), FormataMsg(MsgNaoInformado, {QStringLiteral("Nota Fiscal")}));
        // A note that was filled in but is not a usable number, such as 12A or 000, gets the extra
        // line asking for digits.
        if (!NotaValida(nf.AsString()))
            throw EErroValidacao(QStringLiteral("NrNotaFiscal"),
                                 FormataMsg(MsgNaoInformado, {QStringLiteral("Nota Fiscal")}) + QLatin1Char('\n') +
                                     MsgSomenteNumeros);
    };
    // Leaves the item of the delivery just posted in the shared data module for whoever needs it
    // next.
    TabItensEntrega->AfterPost = [this](TDataSet &ds) {
        DM.CdItemEntregaAtual = ds.FieldByName(QStringLiteral("CdItem")).AsInteger();
    };

    TabParcelasEntrega->TableName = QStringLiteral("ParcelasEntrega");
    // The date and the note are left out on purpose of the key: the installments of all the item's
    // deliveries come together, by due date.
    TabParcelasEntrega->Filter = QStringLiteral("CdPedido = :CdPedido AND CdItem = :CdItem");
    TabParcelasEntrega->IndexFieldNames = QStringLiteral("DtVencimento");
    TabParcelasEntrega->AfterOpen = [](TDataSet &ds) {
        Formata(ds, QStringLiteral("#,##0.00"), {"VlParcela", "PcComissao", "VlComissao", "PcComissao2", "VlComissao2"});
        Formata(ds, QStringLiteral("dd/mm/yy"), {"DtEntrega", "DtVencimento"});
    };
}

// Rebuilds the temporary item table for DM.CdPedidoAtual in eight numbered steps: 1 creates and
// fills it, 2 to 7 complete it by updates, 8 opens the query. The order counts: the balance (4)
// needs the delivered (2) and cancelled (3) sums, and 5 then raises negative balances to 0. With
// 10 ordered, 4 delivered and 1 cancelled the balance is 5; with 12 delivered it would be -2 and
// becomes 0.
void TEntregasPedido::CarregarItensEntrega()
{
    const TParametros pedido{{QStringLiteral("CdPedido"), DM.CdPedidoAtual}};
    // A session table: two sessions of one login never share it.
    const QString passos[] = {
        QStringLiteral(
            "CREATE TEMP TABLE vwItensEntrega (CdPedido INTEGER, CdItem INTEGER, CdProduto INTEGER,"
            " NrProdutoFornecedor VARCHAR(20), CdCondicao INTEGER, DsProduto VARCHAR(200), QtProduto NUMERIC(19,4),"
            " DtEntrega TIMESTAMP, VlProduto NUMERIC(19,4), PcDesconto NUMERIC(19,4), PcDesconto2 NUMERIC(19,4),"
            " PcDesconto3 NUMERIC(19,4), PcDesconto4 NUMERIC(19,4), PcDesconto5 NUMERIC(19,4),"
            " QtEntregue NUMERIC(19,4), QtCancelada NUMERIC(19,4), QtSaldo NUMERIC(19,4), DsCondicao VARCHAR(50),"
            " DsObservacoes VARCHAR(255))"),
        QStringLiteral("UPDATE pg_temp.vwItensEntrega V SET QtEntregue = (SELECT SUM(COALESCE(E.QtEntrega, 0))"
                       " FROM EntregasItensped E WHERE E.CdPedido = V.CdPedido AND E.CdItem = V.CdItem)"),
        QStringLiteral("UPDATE pg_temp.vwItensEntrega V SET QtCancelada = (SELECT SUM(E.QtCancelada)"
                       " FROM EntregasItensped E WHERE E.CdPedido = V.CdPedido AND E.CdItem = V.CdItem)"),
        QStringLiteral("UPDATE pg_temp.vwItensEntrega SET QtSaldo = COALESCE(QtProduto, 0) - COALESCE(QtEntregue, 0)"
                       " - COALESCE(QtCancelada, 0)"),
        QStringLiteral("UPDATE pg_temp.vwItensEntrega SET QtSaldo = 0 WHERE QtSaldo < 0"),
        QStringLiteral("UPDATE pg_temp.vwItensEntrega V SET DsObservacoes = LEFT((SELECT MAX(E.DsObservacoes)"
                       " FROM EntregasItensped E WHERE E.CdPedido = V.CdPedido AND E.CdItem = V.CdItem), 255)"),
        QStringLiteral("UPDATE pg_temp.vwItensEntrega V SET DsCondicao = C.DsCondicao FROM Condpag C"
                       " WHERE C.CdCondicao = V.CdCondicao"),
    };
    // The query reads the table dropped next, so it is closed first. If a later step fails it may
    // stay closed, which is why callers test Active().
    vwItensEntrega->Close();
    try {
        Executa(QStringLiteral("DROP TABLE IF EXISTS pg_temp.vwItensEntrega"));
    } catch (const EErro &) {
        // Dropping is only a clean-up: a missing table is fine.
    }
    // Each step reports its own failure under its number and the following ones still run, so a
    // failed description, for instance, does not cost the user the whole list.
    auto passo = [](int n, const std::function<void()> &f) {
        try {
            f();
        } catch (const EErro &e) {
            MostraMensagem(QStringLiteral("vwItensEntrega #%1: ").arg(n) + e.Mensagem(), TTipoMensagem::Erro);
        }
    };
    // The INSERT names no columns, so its values must keep the order of the CREATE TABLE: a new
    // column has to be added at the same place in both. Items whose product is not found are left
    // out by the inner join.
    passo(1, [&] {
        Executa(passos[0]);
        Executa(QStringLiteral(
                    "INSERT INTO pg_temp.vwItensEntrega SELECT P.CdPedido, I.CdItem, I.CdProduto, I.NrProdutoFornecedor,"
                    " P.CdCondicao, PR.DsProduto, I.QtProduto, P.DtEntrega, I.VlProduto, I.PcDesconto, I.PcDesconto2,"
                    " I.PcDesconto3, I.PcDesconto4, I.PcDesconto5, 0, 0, 0, '', ''"
                    " FROM Pedidos P JOIN ItensPed I ON I.CdPedido = P.CdPedido JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
                    " WHERE P.CdPedido = :CdPedido ORDER BY I.CdItem"),
                pedido);
    });
    // Step n runs passos[n - 1], as passos[0] was used in step 1. An item with no deliveries gets
    // null from SUM, not 0, hence the COALESCE in the balance.
    for (int n = 2; n <= 7; ++n)
        passo(n, [&] { Executa(passos[n - 1]); });
    passo(8, [&] {
        vwItensEntrega->SetParam(QStringLiteral("CdPedido"), DM.CdPedidoAtual);
        vwItensEntrega->Open();
    });
}

// Reads the deliveries of the record vwItensEntrega is on, so the item must be positioned before
// the call. With no items the key uses item 0, and the query is opened all the same.
void TEntregasPedido::AbreEntregas()
{
    vwEntregas->Close();
    const int item = vwItensEntrega->Active() && !vwItensEntrega->IsEmpty()
        ? vwItensEntrega->FieldByName(QStringLiteral("CdItem")).AsInteger() : 0;
    vwEntregas->SetParam(QStringLiteral("CdPedido"), DM.CdPedidoAtual);
    vwEntregas->SetParam(QStringLiteral("CdItem"), item);
    vwEntregas->Open();
}

// Opens the edit table on a single delivery. The table is closed first so that the new key takes
// effect when it opens.
void TEntregasPedido::AbreEntrega(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    TabItensEntrega->Close();
    const TParametros chave = ChaveEntrega(DM.CdPedidoAtual, CdItem, DtEntrega, NrNotaFiscal);
    for (const auto &[n, v] : chave.Itens())
        TabItensEntrega->SetParam(n, v);
    TabItensEntrega->Open();
}

// Needs only the item, since the filter spans its deliveries.
void TEntregasPedido::AbreParcelas(int CdItem)
{
    TabParcelasEntrega->Close();
    TabParcelasEntrega->SetParam(QStringLiteral("CdPedido"), DM.CdPedidoAtual);
    TabParcelasEntrega->SetParam(QStringLiteral("CdItem"), CdItem);
    TabParcelasEntrega->Open();
}

// Leaves the calculation of the installments to the database procedure, whose parameters are the
// delivery key with an @ in front: CdItem is sent as @CdItem.
void TEntregasPedido::GerarParcelas(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPGerarParcelasEntregaPedido");
    const TParametros chave = ChaveEntrega(DM.CdPedidoAtual, CdItem, DtEntrega, NrNotaFiscal);
    for (const auto &[n, v] : chave.Itens())
        sp.SetParam(QLatin1Char('@') + n, v);
    sp.ExecProc();
}

// Removes the installments first and then the delivery they belong to. Both deletes run in one
// transaction, and Confirma is reached only if neither failed, so installments are not removed on
// their own.
void TEntregasPedido::ExcluirEntrega(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    const TParametros chave = ChaveEntrega(DM.CdPedidoAtual, CdItem, DtEntrega, NrNotaFiscal);
    TTransacao t;
    Executa(QStringLiteral("DELETE FROM ParcelasEntrega WHERE ") + CondicaoEntrega, chave);
    Executa(QStringLiteral("DELETE FROM EntregasItensped WHERE ") + CondicaoEntrega, chave);
    t.Confirma();
}

// Takes the discount off and rounds once, at the end: 9.99 less 33% is 9.99 - 3.2967 = 6.6933,
// giving 6.69. A discount of 0 or less leaves the price as it is, apart from the rounding.
Moeda TEntregasPedido::UnitarioEntrega(Moeda VlProduto, Moeda PcDesconto)
{
    if (PcDesconto > Moeda())
        VlProduto -= PcDesconto * VlProduto / Moeda(100);
    return Arredonda(VlProduto, 2);
}

// Accepts digits only, with at least one other than 0, ignoring spaces around them: " 0012 "
// passes, while an empty text, 000 and 12A do not.
bool TEntregasPedido::NotaValida(const QString &NrNotaFiscal)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    const QString t = NrNotaFiscal.trimmed();
    return digitos.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

// One of the three units is enough. Only the presence of a row matters, not the value selected.
bool TEntregasPedido::ExistemUnidades()
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM Unidades WHERE CdUnidade IN (1, 2, 3) LIMIT 1")).isValid();
}

// ---------------------------------------------------------------- the order's deliveries

TCadEntregasPedido::TCadEntregasPedido(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadEntregasPedido"), QStringLiteral("Consulta Entregas do Pedido")),
      Dados(dm), DM(dm)
{
    // The window has nothing to confirm, so OK is hidden and the cancel button serves as the close
    // button.
    EscCancela = true;
    btnOK->hide();
    btnCancela->setText(QStringLiteral("&Fechar"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *v = new QVBoxLayout(this);

    auto *gp = new QGroupBox(this);
    auto *h = new QHBoxLayout(gp);
    h->addWidget(new QLabel(QStringLiteral("Pedido"), gp));
    EditPedido = new TCustomMaskEdit(gp);
    Nomeia(EditPedido, QStringLiteral("EditPedido"));
    EditPedido->setFixedWidth(90);
    h->addWidget(EditPedido);
    btnConsultaPedidos = new QPushButton(QStringLiteral("Consulta Pedidos"), gp);
    btnConsultaPedidos->setObjectName(QStringLiteral("btnConsultaPedidos"));
    btnConsultaPedidos->setEnabled(false);
    btnConsultaPedidos->setFocusPolicy(Qt::NoFocus);
    h->addWidget(btnConsultaPedidos);
    // Makes a caption and a framed box for a read-only value. Boxes wider than 200 also take the
    // spare width: of the three below, only the customer's (300) stretches.
    auto caixa = [&](const char *rotulo, int largura) {
        h->addWidget(new QLabel(QString::fromUtf8(rotulo), gp));
        auto *l = new QLabel(gp);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(largura);
        h->addWidget(l, largura > 200 ? 1 : 0);
        return l;
    };
    lbNrPedido = caixa("Número", 90);
    lbData = caixa("Data", 80);
    lbCliente = caixa("Cliente", 300);
    v->addWidget(gp);
    // The order is loaded when the user leaves the field, not at each key typed.
    Saida(EditPedido, [this] { EditPedidoExit(); });

    GradeItens = new QTableWidget(this);
    GradeItens->setObjectName(QStringLiteral("GradeItens"));
    PreparaGrade(GradeItens, ColunasItens);
    v->addWidget(GradeItens, 3);
    GradeEntregas = new QTableWidget(this);
    GradeEntregas->setObjectName(QStringLiteral("GradeEntregas"));
    PreparaGrade(GradeEntregas, ColunasEntregas);
    v->addWidget(GradeEntregas, 2);
    // Key presses reach the table itself but wheel events reach its viewport, so the filter has to
    // be on both.
    for (QTableWidget *g : {GradeItens, GradeEntregas}) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    // Only a move to another item re-reads its deliveries.
    connect(GradeItens, &QTableWidget::currentCellChanged, this, [this](int lin, int, int antes, int) {
        // Skips moves made while the items are being loaded, as CarregarItensEntrega reads the
        // deliveries itself at the end, and also moves between columns of one row and the loss of
        // the current row.
        if (m_carregando || lin == antes || lin < 0 || !Dados.vwItensEntrega->Active())
            return;
        // The record must move first: AbreEntregas takes the item's code from it.
        Dados.vwItensEntrega->SetRecNo(lin + 1);
        Tenta([this] {
            Dados.AbreEntregas();
            MostraEntregas();
        });
    });
    connect(GradeEntregas, &QTableWidget::currentCellChanged, this, [this](int lin, int, int antes, int) {
        // Keeps the dataset on the selected row, because change and delete read the delivery's key
        // from the current record.
        if (lin != antes && lin >= 0 && Dados.vwEntregas->Active() && lin < Dados.vwEntregas->RecordCount())
            Dados.vwEntregas->SetRecNo(lin + 1);
    });

    auto *b = new QHBoxLayout;
    // Takes the click action as a member pointer so that each button below is one line. Auto
    // default is turned off so that Enter in the dialog does not press a button by accident.
    auto botao = [&](const char *nome, const char *texto, void (TCadEntregasPedido::*acao)()) {
        auto *p = new QPushButton(QString::fromUtf8(texto), this);
        p->setObjectName(QLatin1String(nome));
        p->setAutoDefault(false);
        if (acao)
            connect(p, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        b->addWidget(p);
        return p;
    };
    btnIncluir = botao("btnIncluir", "Incluir", &TCadEntregasPedido::btnIncluirClick);
    btnAlterar = botao("btnAlterar", "Alterar", &TCadEntregasPedido::btnAlterarClick);
    btnExcluir = botao("btnExcluir", "Excluir", &TCadEntregasPedido::btnExcluirClick);
    btnVerPedido = botao("btnVerPedido", "Ver Pedido", &TCadEntregasPedido::btnVerPedidoClick);
    btnImprimir = botao("btnImprimir", "Imprimir", &TCadEntregasPedido::btnImprimirClick);
    btnImprimir->setEnabled(ImpressaoPedido::ExistePedido());
    b->addStretch();
    b->addWidget(btnCancela);
    v->addLayout(b);
    resize(1000, 640);
}

TCadEntregasPedido::~TCadEntregasPedido()
{
    Dados.vwEntregas->Close();
    Dados.vwItensEntrega->Close();
}

// A code above 0 loads that order before the window shows; otherwise it opens with an empty field
// for the user to type the number.
int TCadEntregasPedido::Executa(int Cd)
{
    CdPedido = Cd;
    if (Cd > 0) {
        EditPedido->setText(QString::number(Cd));
        Tenta([this] { EditPedidoExit(); });
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    return AbreModal(*this);
}

// Also the way to reload: a blank field skips the look-up and reads again the items of the order
// already in DM.CdPedidoAtual.
void TCadEntregasPedido::EditPedidoExit()
{
    const QString t = EditPedido->text().trimmed();
    if (!t.isEmpty()) {
        bool ok = false;
        const int cd = t.toInt(&ok);
        // Text that is not a whole number, such as 12x, counts as order 0 and is looked up like
        // any other code.
        CdPedido = ok ? cd : 0;
        // Must come before the items are loaded, since the data object takes the order from here
        // and not from the window.
        DM.CdPedidoAtual = CdPedido;
        TQuery q;
        // The date shown is the closing date or, while the order has none, the proposal date.
        q.SQL = QStringLiteral("SELECT P.NrPedido, COALESCE(P.DtFechamento, P.DtProposta) AS DtPedido, C.DsCliente"
                               " FROM Pedidos P JOIN Clientes C ON C.CdCliente = P.CdCliente WHERE P.CdPedido = :p");
        q.SetParam(QStringLiteral("p"), CdPedido);
        q.Open();
        if (q.IsEmpty()) {
            lbNrPedido->clear();
            lbData->clear();
            lbCliente->clear();
            throw EErroValidacao(QStringLiteral("EditPedido"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Pedido")}));
        }
        lbNrPedido->setText(q.FieldByName(QStringLiteral("NrPedido")).AsString());
        lbData->setText(FormataDataHora(QStringLiteral("dd/mm/yyyy"), q.FieldByName(QStringLiteral("DtPedido")).AsDateTime()));
        lbCliente->setText(q.FieldByName(QStringLiteral("DsCliente")).AsString());
    }
    CarregarItensEntrega();
}

// Reloads items and deliveries, keeping the user on the same row where possible.
void TCadEntregasPedido::CarregarItensEntrega()
{
    // Read before the load, because refilling the grid loses the current row. With no row
    // selected, -1 becomes 0.
    const int linha = std::max(GradeItens->currentRow(), 0);
    // Stops the row handler from reading the deliveries when the row is restored below.
    m_carregando = true;
    Dados.CarregarItensEntrega();
    MostraItens();
    if (Dados.vwItensEntrega->Active() && !Dados.vwItensEntrega->IsEmpty()) {
        // The list may have become shorter: from row 4, with 3 items left, the selection goes to
        // row 2, the last one.
        const int l = std::min(linha, Dados.vwItensEntrega->RecordCount() - 1);
        // The row handler is held off, so the record is positioned by hand; AbreEntregas depends
        // on it.
        Dados.vwItensEntrega->SetRecNo(l + 1);
        GradeItens->setCurrentCell(l, 0);
    }
    m_carregando = false;
    Tenta([this] { Dados.AbreEntregas(); });
    MostraEntregas();
}

void TCadEntregasPedido::MostraItens()
{
    Preenche(GradeItens, *Dados.vwItensEntrega, ColunasItens);
}

// Shows the open deliveries and selects the first one. The grid's signals are blocked, so its
// handler does not run and the dataset is moved to record 1 separately.
void TCadEntregasPedido::MostraEntregas()
{
    Preenche(GradeEntregas, *Dados.vwEntregas, ColunasEntregas);
    if (GradeEntregas->rowCount() > 0) {
        const QSignalBlocker b(GradeEntregas);
        GradeEntregas->setCurrentCell(0, 0);
        Dados.vwEntregas->SetRecNo(1);
    }
}

// Runs one action in a new delivery window and then reloads. The inner block destroys that window
// before the reload begins, and the reload does not depend on whether anything was saved.
void TCadEntregasPedido::Entrega(const std::function<void(TCadItensEntrega &)> &acao)
{
    {
        TCadItensEntrega j(this, DM);
        Tenta([&] { acao(j); });
    }
    CarregarItensEntrega();
    GradeItens->setFocus();
}

void TCadEntregasPedido::btnIncluirClick()
{
    // Only an item with a balance above 0 accepts another delivery: one with 10 ordered and 10
    // delivered or cancelled does nothing here.
    TDataSet &i = *Dados.vwItensEntrega;
    if (!i.Active() || i.IsEmpty() || !(i.FieldByName(QStringLiteral("QtSaldo")).AsMoeda() > Moeda()))
        return;
    // The item and its remaining quantity are handed to the window as the starting point of the
    // new delivery.
    const int item = i.FieldByName(QStringLiteral("CdItem")).AsInteger();
    const Moeda saldo = i.FieldByName(QStringLiteral("QtSaldo")).AsMoeda();
    Entrega([&](TCadItensEntrega &j) { j.Incluir(item, saldo); });
}

// The delivery row the deliveries grid shows, for an item with deliveries.
void TCadEntregasPedido::NaEntregaAtual(
    const std::function<void(TCadItensEntrega &, int, const QString &, const QDateTime &)> &acao)
{
    // Both datasets are tested: the item must have a delivered quantity above 0, and there must be
    // a delivery row to take the key from.
    TDataSet &i = *Dados.vwItensEntrega;
    TDataSet &e = *Dados.vwEntregas;
    if (!i.Active() || i.IsEmpty() || !(i.FieldByName(QStringLiteral("QtEntregue")).AsMoeda() > Moeda()) ||
        !e.Active() || e.IsEmpty())
        return;
    // The key is copied out of the dataset before the window opens, so the action does not depend
    // on the record staying where it is.
    const int item = e.FieldByName(QStringLiteral("CdItem")).AsInteger();
    const QString nf = e.FieldByName(QStringLiteral("NrNotaFiscal")).AsString();
    const QDateTime dt = e.FieldByName(QStringLiteral("DtEntrega")).AsDateTime();
    Entrega([&](TCadItensEntrega &j) { acao(j, item, nf, dt); });
}

void TCadEntregasPedido::btnAlterarClick()
{
    NaEntregaAtual([](TCadItensEntrega &j, int item, const QString &nf, const QDateTime &dt) { j.Alterar(item, nf, dt); });
}

void TCadEntregasPedido::btnExcluirClick()
{
    NaEntregaAtual([](TCadItensEntrega &j, int item, const QString &nf, const QDateTime &dt) { j.Excluir(item, nf, dt); });
}

void TCadEntregasPedido::btnVerPedidoClick()
{
    if (CdPedido <= 0)
        return;
    // The data module is shared, and another window may have changed its current order, so it is
    // set again to the one shown here.
    DM.CdPedidoAtual = CdPedido;
    Tenta([this] { JanelasMenu::Abre(QStringLiteral("TCadPedidos.ConsultaPedido"), this, {CdPedido}); });
}

void TCadEntregasPedido::btnImprimirClick()
{
    if (CdPedido <= 0)
        return;
    // The client's copy of the window's order; the button waits for the
    // print and comes back also when it fails.
    btnImprimir->setEnabled(false);
    DM.CdPedidoAtual = CdPedido;
    Tenta([this] { ImprimirPedidoConfigurado(this, QStringLiteral("C")); });
    // The state is asked again instead of simply enabling the button, so it follows the same rule
    // as when the window was built.
    btnImprimir->setEnabled(ImpressaoPedido::ExistePedido());
}

void TCadEntregasPedido::btnCancelaClick()
{
    PodeFechar = true;
    // Closes with 2, which differs from QDialog's own results for rejected (0) and accepted (1).
    done(2);
}

void TCadEntregasPedido::showEvent(QShowEvent *e)
{
    // With items already loaded the user starts in their grid, otherwise in the number field.
    TJanelaPedido::showEvent(e);
    if (GradeItens->rowCount() > 0)
        GradeItens->setFocus(Qt::TabFocusReason);
    else
        EditPedido->setFocus(Qt::TabFocusReason);
}

bool TCadEntregasPedido::eventFilter(QObject *objeto, QEvent *evento)
{
    // The null test covers events that arrive before a grid has been created.
    for (QTableWidget *g : {GradeItens, GradeEntregas}) {
        if (!g)
            break;
        // Keys are taken only from the grid and the wheel only from its viewport, matching where
        // each filter was installed. What TeclaGrade does not use goes on to the base window.
        if ((objeto == g && evento->type() == QEvent::KeyPress) || (objeto == g->viewport() && evento->type() == QEvent::Wheel))
            if (TeclaGrade(g, evento))
                return true;
    }
    return TJanelaPedido::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- menu

void RegistraEntregasPedido()
{
    // The first argument is the order's code. A menu call without arguments yields 0, and the
    // window then opens empty.
    JanelasMenu::Registra(QStringLiteral("TCadEntregasPedido.Executa"), [](QWidget *dono, const QVariantList &a) {
        // Declared before the window so that it is destroyed after it, since the window keeps a
        // reference to the data module.
        std::unique_ptr<TDMPedidos> proprio;
        // A module is created only when none exists yet. The next step reads DMPedidos and not
        // proprio, so this relies on the TDMPedidos constructor setting that global pointer.
        if (!DMPedidos)
            proprio = std::make_unique<TDMPedidos>();
        TCadEntregasPedido j(dono, *DMPedidos);
        return j.Executa(a.value(0).toInt());
    });
}
