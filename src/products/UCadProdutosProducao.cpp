#include "UCadProdutosProducao.h"

#include "Formatos.h"
#include "UDamProdutos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Moeda.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString FormatoSheet = QStringLiteral("#,##0.000");

} // namespace

TCadProdutosProducao::TCadProdutosProducao(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadProdutosProducao"), QStringLiteral("Cadastro da Ficha Técnica do Produto"),
                 *DMProdutos)
{
    TQuery *ins = DMP().TabInsumos;
    auto *g = Grupo(QStringLiteral(" Insumos - Composição do Produto "));
    grdInsumos = new QTableWidget(0, 7, g);
    grdInsumos->setObjectName(QStringLiteral("grdInsumos"));
    grdInsumos->setHorizontalHeaderLabels({QStringLiteral("Ordem"), QStringLiteral("Insumo"), QStringLiteral("Observações"),
                                           QStringLiteral("Consumo"), QStringLiteral("UM"), QStringLiteral("Custo"),
                                           QStringLiteral("Sub-Total")});
    grdInsumos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInsumos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInsumos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInsumos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdInsumos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdInsumos->verticalHeader()->hide();
    grdInsumos->setMinimumSize(760, 240);
    m_grade->addWidget(grdInsumos, m_grade->rowCount(), 0, 1, 4);

    // The row being entered, field by field as the grid shows it; Enter on
    // the last one stores it and starts the next.
    auto *linha = new QWidget(g);
    auto *h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto edit = [&](const char *campo, int largura) {
        auto *e = new TCustomDBEdit(linha);
        e->setObjectName(QString::fromLatin1(campo));
        e->SetDataSource(ins);
        e->SetDataField(QString::fromLatin1(campo));
        if (largura)
            e->setFixedWidth(largura);
        return e;
    };
    edOrdem = edit("NrOrdem", 50);
    cbInsumo = new QComboBox(linha);
    cbInsumo->setObjectName(QStringLiteral("cbInsumo"));
    cbInsumo->setMinimumWidth(220);
    edObservacoes = edit("DsProdutoInsumo", 0);
    edObservacoes->setMinimumWidth(160);
    edConsumo = edit("QtConsumo", 90);
    edCusto = edit("VlCusto", 90);
    edSubTotal = new QLineEdit(linha);
    edSubTotal->setObjectName(QStringLiteral("edSubTotal"));
    edSubTotal->setReadOnly(true);
    edSubTotal->setFixedWidth(100);
    edSubTotal->setStyleSheet(QStringLiteral("background: #f0f0c0"));
    for (auto [rotulo, w] : {std::pair<const char *, QWidget *>{"Ordem", edOrdem}, {"Insumo", cbInsumo},
                             {"Obs.", edObservacoes}, {"Consumo", edConsumo}, {"Custo", edCusto},
                             {"Sub-Total", edSubTotal}}) {
        auto *l = new QLabel(QString::fromUtf8(rotulo), linha);
        l->setBuddy(w);
        h->addWidget(l);
        h->addWidget(w, w == edObservacoes || w == cbInsumo ? 1 : 0);
    }
    m_grade->addWidget(linha, m_grade->rowCount(), 0, 1, 4);
    auto *botoes = new QHBoxLayout;
    btnExcluirItem = new QPushButton(QStringLiteral("Excluir Item"), g);
    btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
    btnCadastro = new QPushButton(QStringLiteral("Cadastro"), g);
    btnCadastro->setObjectName(QStringLiteral("btnCadastro"));
    for (QPushButton *b : {btnExcluirItem, btnCadastro}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("Custo dos Insumos"), g));
    edCustoInsumos = new QLineEdit(g);
    edCustoInsumos->setObjectName(QStringLiteral("edCustoInsumos"));
    edCustoInsumos->setReadOnly(true);
    edCustoInsumos->setFocusPolicy(Qt::NoFocus);
    edCustoInsumos->setFixedWidth(120);
    edCustoInsumos->setAlignment(Qt::AlignRight);
    botoes->addWidget(edCustoInsumos);
    m_grade->addLayout(botoes, m_grade->rowCount(), 0, 1, 4);
    FimGrupo();
    Fecha();

    MarcaDecimal(edConsumo);
    MarcaDecimal(edCusto);
    connect(cbInsumo, &QComboBox::activated, this, [this](int i) { EscolheInsumo(i); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { ExcluiLinha(); });
    connect(btnCadastro, &QPushButton::clicked, this, [this] {
        JanelasMenu::Abre(QStringLiteral("TBrwInsumos"), this, {false, false, QString()});
    });
    connect(grdInsumos, &QTableWidget::currentCellChanged, this, [this](int linha) {
        TQuery &t = *DMP().TabInsumos;
        if (linha < 0 || !t.Active() || linha >= t.RecordCount() || linha == t.RecNo() - 1)
            return;
        // Leaving a row stores it, as the grid did.
        if (Editando(t))
            GravaLinha();
        t.SetRecNo(linha + 1);
        EntraNaGrade();
    });
    // The sub-total follows the row.
    connect(ins, &TDataSet::CampoMudou, this, [this] {
        TQuery &t = *DMP().TabInsumos;
        if (t.Active() && t.RecordCount() + (t.State() == TEstadoDataSet::dsInsert ? 1 : 0) > 0)
            edSubTotal->setText(FormataNumero(FormatoSheet, t.FieldByName(QStringLiteral("VlTotal")).AsMoeda()));
    });
    for (QWidget *w : {static_cast<QWidget *>(edOrdem), static_cast<QWidget *>(cbInsumo),
                       static_cast<QWidget *>(edObservacoes), static_cast<QWidget *>(edConsumo),
                       static_cast<QWidget *>(edCusto), static_cast<QWidget *>(grdInsumos)})
        w->installEventFilter(this);
}

TCadProdutosProducao::~TCadProdutosProducao()
{
    DMP().qTotalInsumos->Close();
    DMP().TabInsumos->Close();
    DMP().TabProdutos->Close();
}

TDMProdutos &TCadProdutosProducao::DMP() const
{
    return static_cast<TDMProdutos &>(DM);
}

int TCadProdutosProducao::Alterar()
{
    return TCadPadrao::Alterar(false);
}

bool TCadProdutosProducao::PosicionaLinha()
{
    DMP().AbreProduto();
    return !DMP().TabProdutos->IsEmpty();
}

void TCadProdutosProducao::CarregaInsumos()
{
    // Built once per window: inputs registered meanwhile are not offered.
    DMP().ListaInsumos.clear();
    TQuery &q = *DMParametros->qInsumos;
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        DMP().ListaInsumos << q.FieldByName(QStringLiteral("DsInsumo")).AsString() + QStringLiteral(" [") +
                                  q.FieldByName(QStringLiteral("CdInsumo")).AsString() + QStringLiteral("]");
    q.Close();
    cbInsumo->clear();
    cbInsumo->addItems(DMP().ListaInsumos);
    cbInsumo->setCurrentIndex(-1);
}

void TCadProdutosProducao::AoMostrar()
{
    CarregaInsumos();
    DMP().AbreTotalInsumos();
    TQuery &tot = *DMP().qTotalInsumos;
    edCustoInsumos->setText(
        FormataNumero(FormatoSheet, tot.IsEmpty() ? Moeda() : tot.FieldByName(QStringLiteral("VlInsumos")).AsMoeda()));
    DMP().AbreInsumos();
    MostraLinhas();
}

void TCadProdutosProducao::MostraLinhas()
{
    TQuery &t = *DMP().TabInsumos;
    const int atual = t.RecNo();
    grdInsumos->blockSignals(true);
    grdInsumos->setRowCount(t.RecordCount());
    for (int r = 0; r < t.RecordCount(); ++r) {
        auto valor = [&](const char *campo) { return t.ValorNaLinha(r, t.FieldByName(QString::fromLatin1(campo)).Indice()); };
        const Moeda consumo = Moeda::DeVariant(valor("QtConsumo")), custo = Moeda::DeVariant(valor("VlCusto"));
        const QStringList celulas = {valor("NrOrdem").toString(), DMP().TextoInsumo(valor("CdInsumo")),
                                     valor("DsProdutoInsumo").toString(), FormataNumero(FormatoSheet, consumo),
                                     DMParametros ? DMParametros->SiglaUnidadeMedida(
                                                        DMParametros->UnidadeMedidaInsumo(valor("CdInsumo").toInt()))
                                                  : QString(),
                                     FormataNumero(FormatoSheet, custo), FormataNumero(FormatoSheet, consumo * custo)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas[c]);
            if (c == 3 || c >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 4 || c == 6)
                item->setBackground(QColor(0xf0, 0xf0, 0xc0));
            grdInsumos->setItem(r, c, item);
        }
    }
    if (atual > 0)
        grdInsumos->setCurrentCell(atual - 1, 0);
    grdInsumos->blockSignals(false);
}

void TCadProdutosProducao::EntraNaGrade()
{
    TQuery &t = *DMP().TabInsumos;
    if (!t.Active() || Editando(t))
        return;
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    const QString linha = DMP().TextoInsumo(t.FieldByName(QStringLiteral("CdInsumo")).Value());
    cbInsumo->setCurrentIndex(linha.isEmpty() ? -1 : cbInsumo->findText(linha));
    edSubTotal->setText(FormataNumero(FormatoSheet, t.FieldByName(QStringLiteral("VlTotal")).AsMoeda()));
}

void TCadProdutosProducao::EscolheInsumo(int indice)
{
    TQuery &t = *DMP().TabInsumos;
    EntraNaGrade();
    const QVariant cd = TDMProdutos::InsumoDigitado(cbInsumo->itemText(indice), QVariant());
    if (cd.isNull() || !Editando(t))
        return;
    t.FieldByName(QStringLiteral("CdInsumo")).SetValue(cd);
    // The input's cost, to four places; it may be typed over afterwards.
    t.FieldByName(QStringLiteral("VlCusto"))
        .SetValue(QVariant::fromValue(Arredonda(DMParametros ? DMParametros->CustoInsumo(cd.toInt()) : Moeda(), 4)));
}

void TCadProdutosProducao::GravaLinha()
{
    TQuery &t = *DMP().TabInsumos;
    try {
        if (Editando(t)) {
            TFieldDataLink::AtualizaRegistro(t);
            DMP().GravaInsumo();
        }
    } catch (const std::exception &e) {
        t.Cancel();
        MostraLinhas();
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
        return;
    }
    MostraLinhas();
}

void TCadProdutosProducao::ExcluiLinha()
{
    TQuery &t = *DMP().TabInsumos;
    if (!t.Active() || t.IsEmpty())
        return;
    if (t.State() == TEstadoDataSet::dsInsert) {
        t.Cancel();
        MostraLinhas();
        return;
    }
    const QString linha = DMP().TextoInsumo(t.FieldByName(QStringLiteral("CdInsumo")).Value());
    if (!Pergunta(MsgConfirmaExclusao + QLatin1Char('\n') + QStringLiteral("Item: ") + linha))
        return;
    try {
        if (Editando(t))
            t.Cancel();
        t.Delete();
    } catch (const std::exception &e) {
        MostraErro(e);
    }
    MostraLinhas();
}

void TCadProdutosProducao::AntesOK()
{
    // A row that cannot be stored at OK is dropped without a word.
    TQuery &t = *DMP().TabInsumos;
    if (t.Active() && Editando(t)) {
        try {
            TFieldDataLink::AtualizaRegistro(t);
            DMP().GravaInsumo();
        } catch (const std::exception &) {
            t.Cancel();
        }
    }
}

bool TCadProdutosProducao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn &&
        (objeto == edOrdem || objeto == cbInsumo || objeto == edObservacoes || objeto == edConsumo || objeto == edCusto))
        EntraNaGrade();
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && objeto == edCusto) {
            GravaLinha();
            TQuery &t = *DMP().TabInsumos;
            if (!Editando(t)) {
                t.Append();
                cbInsumo->setCurrentIndex(-1);
                edSubTotal->clear();
            }
            edOrdem->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Delete && objeto == grdInsumos) {
            ExcluiLinha();
            return true;
        }
    }
    return TCadPadrao::eventFilter(objeto, evento);
}
