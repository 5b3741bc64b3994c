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

namespace {
const QString MsgCancelaSaldo = QStringLiteral("Pedido = %1\nEntrega = %2\nDeseja cancelar o Saldo de %3 ?");

QString FormatoQuantidade()
{
    return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00");
}

// A field as its grid column shows it.
QString Texto(const TField &f)
{
    return f.IsNull() ? QString() : TModeloGrade::Formatador(f.Value(), f.Tipo(), f.DisplayFormat);
}

void Formata(TDataSet &ds, const QString &formato, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (TField *f = ds.FindField(QLatin1String(c)))
            f->DisplayFormat = formato;
}

using TColunas = QList<std::pair<const char *, const char *>>;

void PreparaGrade(QTableWidget *g, const TColunas &colunas)
{
    g->setColumnCount(int(colunas.size()));
    QStringList t;
    for (const auto &c : colunas)
        t << QString::fromUtf8(c.second);
    g->setHorizontalHeaderLabels(t);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->hide();
}

// Copies the dataset's rows into the grid; the dataset returns to its row.
void Preenche(QTableWidget *g, TDataSet &ds, const TColunas &colunas)
{
    const QSignalBlocker b(g);
    g->setRowCount(0);
    if (!ds.Active() || ds.IsEmpty())
        return;
    const int atual = ds.RecNo();
    {
        const QSignalBlocker bd(&ds);
        g->setRowCount(ds.RecordCount());
        int r = 0;
        for (ds.First(); !ds.Eof(); ds.Next(), ++r)
            for (int c = 0; c < colunas.size(); ++c) {
                const TField &f = ds.FieldByName(QLatin1String(colunas[c].first));
                auto *it = new QTableWidgetItem(Texto(f));
                if (f.Tipo() == TTipoCampo::Numerico || f.Tipo() == TTipoCampo::Real)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g->setItem(r, c, it);
            }
        ds.SetRecNo(atual);
    }
    g->resizeColumnsToContents();
}

// Enter in a grid moves to the next column, wrapping to the first; the
// mouse wheel moves the current row (forward up, backward down).
bool TeclaGrade(QTableWidget *g, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if (g->columnCount() == 0)
            return true;
        const int lin = std::max(g->currentRow(), 0);
        int col = g->currentColumn() + 1;
        while (col < g->columnCount() && g->isColumnHidden(col))
            ++col;
        g->setCurrentCell(lin, col >= g->columnCount() ? 0 : col);
        return true;
    }
    if (evento->type() == QEvent::Wheel) {
        const int d = static_cast<QWheelEvent *>(evento)->angleDelta().y();
        if (d == 0 || g->rowCount() == 0)
            return true;
        const int lin = std::clamp(g->currentRow() + (d > 0 ? -1 : 1), 0, g->rowCount() - 1);
        g->setCurrentCell(lin, std::max(g->currentColumn(), 0));
        return true;
    }
    return false;
}

const TColunas ColunasItens{{"CdItem", "Item"},
                            {"NrProdutoFornecedor", "Código Produto"},
                            {"DsProduto", "Descrição"},
                            {"DtEntrega", "Entrega"},
                            {"QtProduto", "Pedido"},
                            {"QtEntregue", "Entrega"},
                            {"QtCancelada", "Cancelada"},
                            {"QtSaldo", "Saldo"},
                            {"VlProduto", "Unitário"},
                            {"PcDesconto", "% Desc."},
                            {"VlProdutoLiquido", "Unit. Líq."},
                            {"DsCondicao", "Condição"},
                            {"DsObservacoes", "Observações"}};
const TColunas ColunasEntregas{{"DtEntrega", "Entrega"},          {"DtFaturamento", "Faturamento"},
                               {"QtEntrega", "Entrega"},          {"QtCancelada", "Cancelada"},
                               {"VlUnitario", "Unitário"},        {"NrNotaFiscal", "Nota Fiscal"},
                               {"VlEntrega", "Valor"},            {"DsUnidade", "Unidade"},
                               {"DsTransportadora", "Transportadora"}, {"DsMotorista", "Motorista"},
                               {"DsPlaca", "Placa"},              {"DsTelefone", "Telefone"}};
const TColunas ColunasParcelas{{"CdItem", "Entrega"},       {"DtEntrega", "Data"},   {"NrNotaFiscal", "Nota Fiscal"},
                               {"DtVencimento", "Vencimento"}, {"VlParcela", "Parcela"}, {"PcComissao", "% Com."},
                               {"VlComissao", "Comissão"}};
// Columns of the installments grid the user edits in place.
bool ColunaEditavel(int c) { return c >= 3; }

void CalculaDescricoes(TDataSet &ds)
{
    const int u = ds.FieldByName(QStringLiteral("CdUnidade")).AsInteger();
    const int t = ds.FieldByName(QStringLiteral("CdTransportadora")).AsInteger();
    ds.FieldByName(QStringLiteral("DsUnidade")) = u > 0 && DMParametros ? DMParametros->DescricaoUnidade(u) : QString();
    ds.FieldByName(QStringLiteral("DsTransportadora")) =
        t > 0 && DMParametros ? DMParametros->NomeTransportadora(t) : QString();
}

TParametros ChaveEntrega(int CdPedido, int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    return {{QStringLiteral("CdPedido"), CdPedido},
            {QStringLiteral("CdItem"), CdItem},
            {QStringLiteral("DtEntrega"), DtEntrega},
            {QStringLiteral("NrNotaFiscal"), NrNotaFiscal}};
}

const QString CondicaoEntrega = QStringLiteral(
    "CdPedido = :CdPedido AND CdItem = :CdItem AND DtEntrega = :DtEntrega AND NrNotaFiscal = :NrNotaFiscal");
} // namespace

// ---------------------------------------------------------------- data

TEntregasPedido::TEntregasPedido(TDMPedidos &dm, QObject *dono)
    : QObject(dono), DM(dm), vwItensEntrega(new TQuery(this)), vwEntregas(new TQuery(this)),
      TabItensEntrega(new TTabela(this)), TabParcelasEntrega(new TTabela(this))
{
    vwItensEntrega->SQL = QStringLiteral("SELECT * FROM pg_temp.vwItensEntrega WHERE CdPedido = :CdPedido ORDER BY CdItem");
    vwItensEntrega->AddCampoCalculado(QStringLiteral("VlProdutoLiquido"), TTipoCampo::Numerico);
    vwItensEntrega->OnCalcFields = [](TDataSet &ds) {
        std::array<Moeda, 5> d{};
        for (int i = 0; i < 5; ++i)
            d[i] = ds.FieldByName(i == 0 ? QStringLiteral("PcDesconto") : QStringLiteral("PcDesconto%1").arg(i + 1)).AsMoeda();
        ds.FieldByName(QStringLiteral("VlProdutoLiquido")) = QVariant::fromValue(
            Arredonda(TDMPedidos::ValorLiquidoItem(ds.FieldByName(QStringLiteral("VlProduto")).AsMoeda(), d), 2));
    };
    vwItensEntrega->AfterOpen = [](TDataSet &ds) {
        Formata(ds, FormatoQuantidade(), {"QtProduto", "QtEntregue", "QtCancelada", "QtSaldo"});
        Formata(ds, QStringLiteral("#,##0.00"), {"VlProduto", "PcDesconto", "VlProdutoLiquido"});
        Formata(ds, QStringLiteral("dd/mm/yy"), {"DtEntrega"});
    };

    vwEntregas->SQL = QStringLiteral("SELECT * FROM EntregasItensped WHERE CdPedido = :CdPedido AND CdItem = :CdItem"
                                     " ORDER BY DtEntrega DESC, fnStrToInt(NrNotaFiscal) DESC");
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
    TabItensEntrega->Filter = CondicaoEntrega;
    TabItensEntrega->BeforePost = [](TDataSet &ds) {
        TField &dt = ds.FieldByName(QStringLiteral("DtEntrega"));
        if (dt.IsNull())
            throw EErroValidacao(QStringLiteral("DtEntrega"), FormataMsg(MsgNaoInformado, {QStringLiteral("Data Entrega")}));
        TField &nf = ds.FieldByName(QStringLiteral("NrNotaFiscal"));
        if (nf.AsString().trimmed().isEmpty())
            throw EErroValidacao(QStringLiteral("NrNotaFiscal"), FormataMsg(MsgNaoInformado, {QStringLiteral("Nota Fiscal")}));
        if (!NotaValida(nf.AsString()))
            throw EErroValidacao(QStringLiteral("NrNotaFiscal"),
                                 FormataMsg(MsgNaoInformado, {QStringLiteral("Nota Fiscal")}) + QLatin1Char('\n') +
                                     MsgSomenteNumeros);
    };
    TabItensEntrega->AfterPost = [this](TDataSet &ds) {
        DM.CdItemEntregaAtual = ds.FieldByName(QStringLiteral("CdItem")).AsInteger();
    };

    TabParcelasEntrega->TableName = QStringLiteral("ParcelasEntrega");
    TabParcelasEntrega->Filter = QStringLiteral("CdPedido = :CdPedido AND CdItem = :CdItem");
    TabParcelasEntrega->IndexFieldNames = QStringLiteral("DtVencimento");
    TabParcelasEntrega->AfterOpen = [](TDataSet &ds) {
        Formata(ds, QStringLiteral("#,##0.00"), {"VlParcela", "PcComissao", "VlComissao", "PcComissao2", "VlComissao2"});
        Formata(ds, QStringLiteral("dd/mm/yy"), {"DtEntrega", "DtVencimento"});
    };
}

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
    vwItensEntrega->Close();
    try {
        Executa(QStringLiteral("DROP TABLE IF EXISTS pg_temp.vwItensEntrega"));
    } catch (const EErro &) {
        // Dropping is only a clean-up: a missing table is fine.
    }
    auto passo = [](int n, const std::function<void()> &f) {
        try {
            f();
        } catch (const EErro &e) {
            MostraMensagem(QStringLiteral("vwItensEntrega #%1: ").arg(n) + e.Mensagem(), TTipoMensagem::Erro);
        }
    };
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
    for (int n = 2; n <= 7; ++n)
        passo(n, [&] { Executa(passos[n - 1]); });
    passo(8, [&] {
        vwItensEntrega->SetParam(QStringLiteral("CdPedido"), DM.CdPedidoAtual);
        vwItensEntrega->Open();
    });
}

void TEntregasPedido::AbreEntregas()
{
    vwEntregas->Close();
    const int item = vwItensEntrega->Active() && !vwItensEntrega->IsEmpty()
        ? vwItensEntrega->FieldByName(QStringLiteral("CdItem")).AsInteger() : 0;
    vwEntregas->SetParam(QStringLiteral("CdPedido"), DM.CdPedidoAtual);
    vwEntregas->SetParam(QStringLiteral("CdItem"), item);
    vwEntregas->Open();
}

void TEntregasPedido::AbreEntrega(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    TabItensEntrega->Close();
    const TParametros chave = ChaveEntrega(DM.CdPedidoAtual, CdItem, DtEntrega, NrNotaFiscal);
    for (const auto &[n, v] : chave.Itens())
        TabItensEntrega->SetParam(n, v);
    TabItensEntrega->Open();
}

void TEntregasPedido::AbreParcelas(int CdItem)
{
    TabParcelasEntrega->Close();
    TabParcelasEntrega->SetParam(QStringLiteral("CdPedido"), DM.CdPedidoAtual);
    TabParcelasEntrega->SetParam(QStringLiteral("CdItem"), CdItem);
    TabParcelasEntrega->Open();
}

void TEntregasPedido::GerarParcelas(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPGerarParcelasEntregaPedido");
    const TParametros chave = ChaveEntrega(DM.CdPedidoAtual, CdItem, DtEntrega, NrNotaFiscal);
    for (const auto &[n, v] : chave.Itens())
        sp.SetParam(QLatin1Char('@') + n, v);
    sp.ExecProc();
}

void TEntregasPedido::ExcluirEntrega(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal)
{
    const TParametros chave = ChaveEntrega(DM.CdPedidoAtual, CdItem, DtEntrega, NrNotaFiscal);
    TTransacao t;
    Executa(QStringLiteral("DELETE FROM ParcelasEntrega WHERE ") + CondicaoEntrega, chave);
    Executa(QStringLiteral("DELETE FROM EntregasItensped WHERE ") + CondicaoEntrega, chave);
    t.Confirma();
}

Moeda TEntregasPedido::UnitarioEntrega(Moeda VlProduto, Moeda PcDesconto)
{
    if (PcDesconto > Moeda())
        VlProduto -= PcDesconto * VlProduto / Moeda(100);
    return Arredonda(VlProduto, 2);
}

bool TEntregasPedido::NotaValida(const QString &NrNotaFiscal)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    const QString t = NrNotaFiscal.trimmed();
    return digitos.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

bool TEntregasPedido::ExistemUnidades()
{
    return ValorUnico(QStringLiteral("SELECT 1 FROM Unidades WHERE CdUnidade IN (1, 2, 3) LIMIT 1")).isValid();
}

// ---------------------------------------------------------------- one delivery

TCadItensEntrega::TCadItensEntrega(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadItensEntrega"), QStringLiteral("Cadastro de Item da Entrega")),
      Dados(dm), DM(dm)
{
    EscCancela = true;
    TDataSet *e = Dados.TabItensEntrega;
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto rotulo = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    auto data = [&](const QString &campo) {
        auto *d = new TDBDate(this);
        d->SetDataSource(e);
        d->SetDataField(campo);
        d->CancelButton = btnCancela;
        Nomeia(d, campo);
        return d;
    };
    g->addWidget(rotulo("Data Entrega"), 0, 0);
    g->addWidget(data(QStringLiteral("DtEntrega")), 0, 1);
    g->addWidget(rotulo("Faturamento"), 0, 2);
    g->addWidget(data(QStringLiteral("DtFaturamento")), 0, 3);
    g->addWidget(rotulo("Quantidade"), 1, 0);
    g->addWidget(edQtEntrega = Edit(e, QStringLiteral("QtEntrega"), true, false, 110), 1, 1);
    g->addWidget(rotulo("Nota Fiscal"), 1, 2);
    g->addWidget(edNrNotaFiscal = Edit(e, QStringLiteral("NrNotaFiscal"), false, true, 130), 1, 3);
    g->addWidget(rotulo("Unitário"), 2, 0);
    g->addWidget(edVlUnitario = Edit(e, QStringLiteral("VlUnitario"), true, false, 110), 2, 1);
    edVlUnitario->SetReadOnly(true);
    edVlUnitario->setFocusPolicy(Qt::NoFocus);
    g->addWidget(rotulo("Valor"), 2, 2);
    g->addWidget(edVlEntrega = Edit(e, QStringLiteral("VlEntrega"), true, false, 130), 2, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    Saida(edQtEntrega, [this] { QtEntregaExit(); });
    Saida(edNrNotaFiscal, [this] { NrNotaFiscalExit(); });

    gbUnidade = new QGroupBox(QStringLiteral(" Unidade/Transportadora "), this);
    gbUnidade->setObjectName(QStringLiteral("gbUnidade"));
    auto *gu = new QGridLayout(gbUnidade);
    gu->setVerticalSpacing(2);
    gu->setContentsMargins(6, 2, 6, 2);
    edCdUnidade = CodigoEntrega(gu, 0, QStringLiteral("Unidade"), QStringLiteral("CdUnidade"), QStringLiteral("DsUnidade"),
                                QStringLiteral("TBrwUnidades"), [this] { CdUnidadeExit(); });
    edCdTransportadora = CodigoEntrega(gu, 1, QStringLiteral("Transportadora"), QStringLiteral("CdTransportadora"),
                                       QStringLiteral("DsTransportadora"), QStringLiteral("TBrwTransportadoras"),
                                       [this] { CdTransportadoraExit(); });
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Motorista"), gbUnidade));
    auto *mot = Edit(e, QStringLiteral("DsMotorista"), false, true);
    mot->setParent(gbUnidade);
    h->addWidget(mot, 1);
    h->addWidget(new QLabel(QStringLiteral("Placa"), gbUnidade));
    auto *placa = Edit(e, QStringLiteral("DsPlaca"), false, false, 90);
    placa->setParent(gbUnidade);
    placa->SetEditMask(QStringLiteral(">lll\\-9999;0; "));
    h->addWidget(placa);
    h->addWidget(new QLabel(QStringLiteral("Telefone"), gbUnidade));
    auto *fone = Edit(e, QStringLiteral("DsTelefone"), false, false, 120);
    fone->setParent(gbUnidade);
    fone->SetEditMask(QStringLiteral("!\\(99\\)9999-9999;0; "));
    h->addWidget(fone);
    gu->addLayout(h, 2, 0, 1, 2);
    // The group and the spacing after it take 105 pixels, what the window
    // loses when the group is not shown.
    gbUnidade->setFixedHeight(105 - v->spacing());
    v->addWidget(gbUnidade);

    v->addWidget(rotulo("Observações"));
    auto *obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("DsObservacoes"));
    obs->setFixedHeight(60);
    obs->setTabChangesFocus(true);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    connect(e, &TDataSet::RegistroMudou, obs, [obs, e] {
        if (e->Active() && (!e->IsEmpty() || e->State() == TEstadoDataSet::dsInsert))
            obs->setPlainText(e->FieldByName(QStringLiteral("DsObservacoes")).AsString());
    });
    connect(obs, &QPlainTextEdit::textChanged, this, [obs, e] {
        if (!e->Active() || (e->IsEmpty() && e->State() != TEstadoDataSet::dsInsert))
            return;
        TField &f = e->FieldByName(QStringLiteral("DsObservacoes"));
        if (obs->toPlainText() == f.AsString())
            return;
        if (!Editando(*e))
            e->Edit();
        f = obs->toPlainText();
    });
    v->addWidget(obs);
    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    v->addWidget(sep);
    auto *lb = new QLabel(QStringLiteral("Parcelas Geradas"), this);
    QFont fl = lb->font();
    fl.setBold(true);
    lb->setFont(fl);
    lb->setStyleSheet(QStringLiteral("color: blue"));
    v->addWidget(lb);
    GradeParcelas = new QTableWidget(this);
    GradeParcelas->setObjectName(QStringLiteral("GradeParcelas"));
    PreparaGrade(GradeParcelas, ColunasParcelas);
    GradeParcelas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    GradeParcelas->setSelectionBehavior(QAbstractItemView::SelectItems);
    GradeParcelas->installEventFilter(this);
    connect(GradeParcelas, &QTableWidget::cellChanged, this, &TCadItensEntrega::EditaParcela);
    connect(GradeParcelas, &QTableWidget::currentCellChanged, this, [this](int lin, int, int antes, int) {
        if (lin != antes && antes >= 0)
            Tenta([this] { PostaParcela(); });
    });
    v->addWidget(GradeParcelas, 1);

    auto *b = new QHBoxLayout;
    btnGerarParcelas = new QPushButton(QStringLiteral("Gerar as Parcelas"), this);
    btnGerarParcelas->setObjectName(QStringLiteral("btnGerarParcelas"));
    btnGerarParcelas->setAutoDefault(false);
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    b->addWidget(btnGerarParcelas);
    b->addStretch();
    b->addWidget(btnOK);
    b->addWidget(btnCancela);
    v->addLayout(b);

    const bool unidades = TEntregasPedido::ExistemUnidades();
    gbUnidade->setVisible(unidades);
    setFixedSize(640, unidades ? 560 : 560 - 105);

    connect(Dados.TabParcelasEntrega, &TDataSet::DadosMudaram, this, [this] { MostraParcelas(); });
}

TCadItensEntrega::~TCadItensEntrega()
{
    for (TDataSet *d : {static_cast<TDataSet *>(Dados.TabParcelasEntrega), static_cast<TDataSet *>(Dados.TabItensEntrega)}) {
        if (Editando(*d))
            d->Cancel();
        d->Close();
    }
}

TCustomDBEdit *TCadItensEntrega::CodigoEntrega(QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                                               const QString &descricao, const QString &browse,
                                               std::function<void()> saida)
{
    QWidget *pai = gbUnidade;
    TDataSet *ds = Dados.TabItensEntrega;
    auto *l = new QLabel(rotulo, pai);
    auto *e = Edit(ds, campo, false, false, 70);
    e->setParent(pai);
    auto *bt = new QToolButton(pai);
    bt->setText(QStringLiteral("..."));
    bt->setFocusPolicy(Qt::NoFocus);
    auto *d = Edit(ds, descricao);
    d->setParent(pai);
    d->SetReadOnly(true);
    d->setFocusPolicy(Qt::NoFocus);
    auto *h = new QHBoxLayout;
    h->addWidget(e);
    h->addWidget(bt);
    h->addWidget(d, 1);
    g->addWidget(l, lin, 0);
    g->addLayout(h, lin, 1);
    auto roda = [this, e, bt, ds, campo, browse, saida] {
        if (!bt->isEnabled() || !e->isEnabled())
            return;
        const int k = EscolheChave(browse, this);
        if (k > 0) {
            if (!Editando(*ds))
                ds->Edit();
            ds->FieldByName(campo) = k;
        }
        e->setFocus();
        Tenta(saida);
    };
    Escolha(e, roda, l);
    connect(bt, &QToolButton::clicked, this, roda);
    Saida(e, saida);
    return e;
}

int TCadItensEntrega::Incluir(int CdItem, Moeda QtSaldo)
{
    QtSaldoItem = QtSaldo;
    DM.CdItemEntregaAtual = CdItem;
    Dados.AbreEntrega(0, QDateTime(QDate::currentDate(), QTime(0, 0)), QString());
    TDataSet &e = *Dados.TabItensEntrega;
    e.Append();
    e.FieldByName(QStringLiteral("CdPedido")) = DM.CdPedidoAtual;
    e.FieldByName(QStringLiteral("CdItem")) = CdItem;
    e.FieldByName(QStringLiteral("QtEntrega")) = QVariant::fromValue(QtSaldo);
    Dados.AbreParcelas(CdItem);
    return AbreModal(*this);
}

int TCadItensEntrega::Alterar(int CdItem, const QString &NrNotaFiscal, const QDateTime &DtEntrega)
{
    QtSaldoItem = Moeda();
    DM.CdItemEntregaAtual = CdItem;
    Dados.AbreEntrega(CdItem, DtEntrega, NrNotaFiscal);
    if (!Dados.TabItensEntrega->IsEmpty())
        Dados.TabItensEntrega->Edit();
    for (const char *c : {"DtEntrega", "QtEntrega", "NrNotaFiscal", "VlUnitario", "VlEntrega"})
        if (QWidget *w = Controle(QLatin1String(c)))
            w->setEnabled(false);
    Dados.AbreParcelas(CdItem);
    return AbreModal(*this);
}

void TCadItensEntrega::Excluir(int CdItem, const QString &NrNotaFiscal, const QDateTime &DtEntrega)
{
    DM.CdItemEntregaAtual = CdItem;
    Dados.AbreEntrega(CdItem, DtEntrega, NrNotaFiscal);
    if (Dados.TabItensEntrega->IsEmpty() || !Pergunta(MsgConfirmaExclusao))
        return;
    try {
        Dados.ExcluirEntrega(CdItem, DtEntrega, NrNotaFiscal);
    } catch (const EErro &e) {
        MostraMensagem(TEntregasPedido::MsgErroExcluirParcelas + e.Mensagem(), TTipoMensagem::Erro);
    }
    Dados.TabItensEntrega->Close();
}

void TCadItensEntrega::QtEntregaExit()
{
    TDataSet &e = *Dados.TabItensEntrega;
    if (!Editando(e))
        return;
    TFieldDataLink::AtualizaRegistro(e);
    TQuery item;
    item.SQL = QStringLiteral("SELECT VlProduto, PcDesconto FROM ItensPed WHERE CdPedido = :p AND CdItem = :i");
    item.SetParam(QStringLiteral("p"), DM.CdPedidoAtual);
    item.SetParam(QStringLiteral("i"), DM.CdItemEntregaAtual);
    item.Open();
    if (item.IsEmpty())
        return;
    const Moeda unitario = TEntregasPedido::UnitarioEntrega(item.FieldByName(QStringLiteral("VlProduto")).AsMoeda(),
                                                            item.FieldByName(QStringLiteral("PcDesconto")).AsMoeda());
    e.FieldByName(QStringLiteral("VlUnitario")) = QVariant::fromValue(unitario);
    e.FieldByName(QStringLiteral("VlEntrega")) =
        QVariant::fromValue(unitario * e.FieldByName(QStringLiteral("QtEntrega")).AsMoeda());
}

void TCadItensEntrega::NrNotaFiscalExit()
{
    TDataSet &e = *Dados.TabItensEntrega;
    if (!Editando(e))
        return;
    TFieldDataLink::AtualizaRegistro(e);
    TField &nf = e.FieldByName(QStringLiteral("NrNotaFiscal"));
    if (TEntregasPedido::NotaValida(nf.AsString()))
        return;
    nf.Clear();
    throw EErroValidacao(QStringLiteral("NrNotaFiscal"), FormataMsg(MsgNaoInformado, {QStringLiteral("Nota Fiscal")}) +
                                                             QLatin1Char('\n') + TEntregasPedido::MsgSomenteNumeros);
}

void TCadItensEntrega::CdUnidadeExit()
{
    TFieldDataLink::AtualizaRegistro(*Dados.TabItensEntrega);
    const TField &f = Dados.TabItensEntrega->FieldByName(QStringLiteral("CdUnidade"));
    if (!f.IsNull() && !(DMParametros && DMParametros->ExisteUnidade(f.AsInteger())))
        throw EErroValidacao(QStringLiteral("CdUnidade"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Unidade")}));
}

void TCadItensEntrega::CdTransportadoraExit()
{
    TFieldDataLink::AtualizaRegistro(*Dados.TabItensEntrega);
    const TField &f = Dados.TabItensEntrega->FieldByName(QStringLiteral("CdTransportadora"));
    if (!f.IsNull() && !(DMParametros && DMParametros->ExisteTransportadora(f.AsInteger())))
        throw EErroValidacao(QStringLiteral("CdTransportadora"),
                             FormataMsg(MsgNaoCadastrado, {QStringLiteral("Transportadora")}));
}

void TCadItensEntrega::PostaEntrega()
{
    TDataSet &e = *Dados.TabItensEntrega;
    TFieldDataLink::AtualizaRegistro(e);
    e.Post();
}

void TCadItensEntrega::PostaParcela()
{
    if (Editando(*Dados.TabParcelasEntrega))
        Dados.TabParcelasEntrega->Post();
}

void TCadItensEntrega::MostraParcelas()
{
    if (Editando(*Dados.TabParcelasEntrega))
        return;
    m_mostrandoParcelas = true;
    Preenche(GradeParcelas, *Dados.TabParcelasEntrega, ColunasParcelas);
    for (int r = 0; r < GradeParcelas->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem *it = GradeParcelas->item(r, c))
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    m_mostrandoParcelas = false;
}

// A cell typed in the installments grid goes into its row, which stays in
// edit until the row changes or OK posts it.
void TCadItensEntrega::EditaParcela(int linha, int coluna)
{
    if (m_mostrandoParcelas || !ColunaEditavel(coluna))
        return;
    TDataSet &p = *Dados.TabParcelasEntrega;
    QTableWidgetItem *it = GradeParcelas->item(linha, coluna);
    if (!it || !p.Active() || linha >= p.RecordCount())
        return;
    Tenta([&] {
        if (p.RecNo() != linha + 1) {
            PostaParcela();
            p.SetRecNo(linha + 1);
        }
        TField &f = p.FieldByName(QLatin1String(ColunasParcelas[coluna].first));
        const QString t = it->text().trimmed();
        if (!Editando(p))
            p.Edit();
        if (t.isEmpty()) {
            f.Clear();
        } else if (f.Tipo() == TTipoCampo::Data || f.Tipo() == TTipoCampo::DataHora) {
            QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yy")).addYears(100);
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                throw EErro(QStringLiteral("'%1' não é uma data válida !").arg(t));
            f = QDateTime(d, QTime(0, 0));
        } else {
            const auto m = Moeda::DeTexto(t);
            if (!m)
                throw EErro(QStringLiteral("'%1' não é um valor válido !").arg(t));
            f = QVariant::fromValue(*m);
        }
    });
}

void TCadItensEntrega::btnGerarParcelasClick()
{
    TDataSet &e = *Dados.TabItensEntrega;
    if (!Editando(e))
        return;
    TFieldDataLink::AtualizaRegistro(e);
    const QDateTime dt = e.FieldByName(QStringLiteral("DtEntrega")).AsDateTime();
    const QString nf = e.FieldByName(QStringLiteral("NrNotaFiscal")).AsString();
    if (!Tenta([this] { PostaEntrega(); }))
        return;
    // Back into edit on the saved key: a later OK does not generate again.
    const int item = DM.CdItemEntregaAtual;
    Dados.AbreEntrega(item, dt, nf);
    if (!e.IsEmpty())
        e.Edit();
    Dados.TabParcelasEntrega->Close();
    try {
        Dados.GerarParcelas(item, dt, nf);
        Dados.AbreParcelas(item);
    } catch (const EErro &x) {
        MostraMensagem(TEntregasPedido::MsgErroGerarParcelas + x.Mensagem(), TTipoMensagem::Erro);
    }
}

void TCadItensEntrega::btnOKClick()
{
    if (!Tenta([this] { PostaParcela(); }))
        return;
    TDataSet &e = *Dados.TabItensEntrega;
    TFieldDataLink::AtualizaRegistro(e);
    if (Editando(e)) {
        const bool novo = e.State() == TEstadoDataSet::dsInsert;
        const Moeda qt = e.FieldByName(QStringLiteral("QtEntrega")).AsMoeda();
        if (qt < QtSaldoItem) {
            const QString f = FormatoQuantidade();
            if (Pergunta(MsgCancelaSaldo.arg(FormataNumero(f, QtSaldoItem), FormataNumero(f, qt),
                                             FormataNumero(f, QtSaldoItem - qt))))
                e.FieldByName(QStringLiteral("QtCancelada")) = QVariant::fromValue(QtSaldoItem - qt);
        }
        const QDateTime dt = e.FieldByName(QStringLiteral("DtEntrega")).AsDateTime();
        const QString nf = e.FieldByName(QStringLiteral("NrNotaFiscal")).AsString();
        if (!Tenta([this] { PostaEntrega(); }))
            return;
        if (novo) {
            try {
                Dados.GerarParcelas(DM.CdItemEntregaAtual, dt, nf);
            } catch (const EErro &x) {
                MostraMensagem(TEntregasPedido::MsgErroGerarParcelas + x.Mensagem(), TTipoMensagem::Erro);
            }
        }
    }
    PodeFechar = true;
    done(QDialog::Accepted);
}

void TCadItensEntrega::btnCancelaClick()
{
    for (TDataSet *d : {static_cast<TDataSet *>(Dados.TabParcelasEntrega), static_cast<TDataSet *>(Dados.TabItensEntrega)})
        if (Editando(*d))
            d->Cancel();
    PodeFechar = true;
    done(2);
}

// The clerk starts at the first box open to typing.
void TCadItensEntrega::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    for (const char *c : {"DtEntrega", "DtFaturamento"})
        if (QWidget *w = Controle(QLatin1String(c)); w && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
}

bool TCadItensEntrega::eventFilter(QObject *objeto, QEvent *evento)
{
    if (GradeParcelas && objeto == GradeParcelas && evento->type() == QEvent::KeyPress && TeclaGrade(GradeParcelas, evento))
        return true;
    return TJanelaPedido::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- the order's deliveries

TCadEntregasPedido::TCadEntregasPedido(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadEntregasPedido"), QStringLiteral("Consulta Entregas do Pedido")),
      Dados(dm), DM(dm)
{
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
    Saida(EditPedido, [this] { EditPedidoExit(); });

    GradeItens = new QTableWidget(this);
    GradeItens->setObjectName(QStringLiteral("GradeItens"));
    PreparaGrade(GradeItens, ColunasItens);
    v->addWidget(GradeItens, 3);
    GradeEntregas = new QTableWidget(this);
    GradeEntregas->setObjectName(QStringLiteral("GradeEntregas"));
    PreparaGrade(GradeEntregas, ColunasEntregas);
    v->addWidget(GradeEntregas, 2);
    for (QTableWidget *g : {GradeItens, GradeEntregas}) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    // Only a move to another item re-reads its deliveries.
    connect(GradeItens, &QTableWidget::currentCellChanged, this, [this](int lin, int, int antes, int) {
        if (m_carregando || lin == antes || lin < 0 || !Dados.vwItensEntrega->Active())
            return;
        Dados.vwItensEntrega->SetRecNo(lin + 1);
        Tenta([this] {
            Dados.AbreEntregas();
            MostraEntregas();
        });
    });
    connect(GradeEntregas, &QTableWidget::currentCellChanged, this, [this](int lin, int, int antes, int) {
        if (lin != antes && lin >= 0 && Dados.vwEntregas->Active() && lin < Dados.vwEntregas->RecordCount())
            Dados.vwEntregas->SetRecNo(lin + 1);
    });

    auto *b = new QHBoxLayout;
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

void TCadEntregasPedido::EditPedidoExit()
{
    const QString t = EditPedido->text().trimmed();
    if (!t.isEmpty()) {
        bool ok = false;
        const int cd = t.toInt(&ok);
        CdPedido = ok ? cd : 0;
        DM.CdPedidoAtual = CdPedido;
        TQuery q;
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

void TCadEntregasPedido::CarregarItensEntrega()
{
    const int linha = std::max(GradeItens->currentRow(), 0);
    m_carregando = true;
    Dados.CarregarItensEntrega();
    MostraItens();
    if (Dados.vwItensEntrega->Active() && !Dados.vwItensEntrega->IsEmpty()) {
        const int l = std::min(linha, Dados.vwItensEntrega->RecordCount() - 1);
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

void TCadEntregasPedido::MostraEntregas()
{
    Preenche(GradeEntregas, *Dados.vwEntregas, ColunasEntregas);
    if (GradeEntregas->rowCount() > 0) {
        const QSignalBlocker b(GradeEntregas);
        GradeEntregas->setCurrentCell(0, 0);
        Dados.vwEntregas->SetRecNo(1);
    }
}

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
    TDataSet &i = *Dados.vwItensEntrega;
    if (!i.Active() || i.IsEmpty() || !(i.FieldByName(QStringLiteral("QtSaldo")).AsMoeda() > Moeda()))
        return;
    const int item = i.FieldByName(QStringLiteral("CdItem")).AsInteger();
    const Moeda saldo = i.FieldByName(QStringLiteral("QtSaldo")).AsMoeda();
    Entrega([&](TCadItensEntrega &j) { j.Incluir(item, saldo); });
}

// The delivery row the deliveries grid shows, for an item with deliveries.
void TCadEntregasPedido::NaEntregaAtual(
    const std::function<void(TCadItensEntrega &, int, const QString &, const QDateTime &)> &acao)
{
    TDataSet &i = *Dados.vwItensEntrega;
    TDataSet &e = *Dados.vwEntregas;
    if (!i.Active() || i.IsEmpty() || !(i.FieldByName(QStringLiteral("QtEntregue")).AsMoeda() > Moeda()) ||
        !e.Active() || e.IsEmpty())
        return;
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
    btnImprimir->setEnabled(ImpressaoPedido::ExistePedido());
}

void TCadEntregasPedido::btnCancelaClick()
{
    PodeFechar = true;
    done(2);
}

void TCadEntregasPedido::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    if (GradeItens->rowCount() > 0)
        GradeItens->setFocus(Qt::TabFocusReason);
    else
        EditPedido->setFocus(Qt::TabFocusReason);
}

bool TCadEntregasPedido::eventFilter(QObject *objeto, QEvent *evento)
{
    for (QTableWidget *g : {GradeItens, GradeEntregas}) {
        if (!g)
            break;
        if ((objeto == g && evento->type() == QEvent::KeyPress) || (objeto == g->viewport() && evento->type() == QEvent::Wheel))
            if (TeclaGrade(g, evento))
                return true;
    }
    return TJanelaPedido::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- menu

void RegistraEntregasPedido()
{
    JanelasMenu::Registra(QStringLiteral("TCadEntregasPedido.Executa"), [](QWidget *dono, const QVariantList &a) {
        std::unique_ptr<TDMPedidos> proprio;
        if (!DMPedidos)
            proprio = std::make_unique<TDMPedidos>();
        TCadEntregasPedido j(dono, *DMPedidos);
        return j.Executa(a.value(0).toInt());
    });
}
