/*
 * Builds the window in which a product's inputs are typed as grid rows, with their total cost
 * shown beside the buttons. The product, the input rows and the total live in the shared
 * DMProdutos module, so the window binds its grid to that module's queries and closes them when it
 * is destroyed. PosicionaLinha opens the product; AoMostrar loads the list of inputs, reads the
 * total, opens the rows and only then connects the grid. AntesOK settles a row still being typed
 * when OK is pressed.
 */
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
#include "browse/UDBGridEdicao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Three decimals for display, while the cost proposed for an input is rounded to four, so a cell
// can show fewer digits than its field holds.
const QString FormatoSheet = QStringLiteral("#,##0.000");

} // namespace

TCadProdutosProducao::TCadProdutosProducao(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadProdutosProducao"), QStringLiteral("Cadastro da Ficha Técnica do Produto"),
                 *DMProdutos)
{
    Grupo(QStringLiteral(" Insumos - Composição do Produto "));
    grdInsumos = new TDBGridEdicao(this);
    grdInsumos->setObjectName(QStringLiteral("grdInsumos"));
    grdInsumos->setMinimumSize(760, 260);
    m_grade->addWidget(grdInsumos, m_grade->rowCount(), 0, 1, 4);
    auto *botoes = new QHBoxLayout;
    btnExcluirItem = new QPushButton(QStringLiteral("Excluir Item"), this);
    btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
    btnCadastro = new QPushButton(QStringLiteral("Cadastro"), this);
    btnCadastro->setObjectName(QStringLiteral("btnCadastro"));
    for (QPushButton *b : {btnExcluirItem, btnCadastro}) {
        // Enter is used for typing in the grid, so it must not press a button; without focus of
        // their own, the buttons also leave the grid's cell current when clicked.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("Custo dos Insumos"), this));
    edCustoInsumos = new QLineEdit(this);
    edCustoInsumos->setObjectName(QStringLiteral("edCustoInsumos"));
    edCustoInsumos->setReadOnly(true);
    edCustoInsumos->setFocusPolicy(Qt::NoFocus);
    edCustoInsumos->setFixedWidth(120);
    edCustoInsumos->setAlignment(Qt::AlignRight);
    botoes->addWidget(edCustoInsumos);
    m_grade->addLayout(botoes, m_grade->rowCount(), 0, 1, 4);
    FimGrupo();
    Fecha();

    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { grdInsumos->ExcluiLinha(); });
    connect(btnCadastro, &QPushButton::clicked, this, [this] {
        JanelasMenu::Abre(QStringLiteral("TBrwInsumos"), this, {false, false, QString()});
    });
    // Evaluated when the question is asked, so it names the input on which TabInsumos stands at
    // that moment.
    grdInsumos->TextoExclusao = [this] {
        return MsgConfirmaExclusao + QLatin1Char('\n') + QStringLiteral("Item: ") +
               DMP().TextoInsumo(DMP().TabInsumos->FieldByName(QStringLiteral("CdInsumo")).Value());
    };
    // 23505 is the SQLSTATE of a unique violation, here the same input entered twice. Pointer
    // casts give null for other exception types, so those fall through to their own message.
    grdInsumos->TraduzErro = [](const std::exception &e) {
        const auto *b = dynamic_cast<const EErroBanco *>(&e);
        if (b && b->CodigoEstado() == QLatin1String("23505"))
            return QStringLiteral("Não pode haver 2 registros com mesmo código de insumo !");
        const auto *erro = dynamic_cast<const EErro *>(&e);
        return erro ? erro->Mensagem() : QString::fromUtf8(e.what());
    };
    // Zero-based position of "Sub-Total" in the column list that AoMostrar passes to Liga (Ordem
    // is 0, Custo 5). Adding, removing or moving columns there means changing this number too.
    grdInsumos->ColunaGrava = 6;
    resize(820, 460);
}

TCadProdutosProducao::~TCadProdutosProducao()
{
    DMP().qTotalInsumos->Close();
    DMP().TabInsumos->Close();
    DMP().TabProdutos->Close();
}

// The cast is unchecked; it holds because the constructor hands *DMProdutos to the base as its
// module.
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
    // The query belongs to the parameters module; closing it before Open makes it run again
    // instead of reusing rows already fetched.
    TQuery &q = *DMParametros->qInsumos;
    q.Close();
    q.Open();
    // Each entry is the description with the code in brackets: "Tecido" with code 12 becomes
    // "Tecido [12]".
    for (q.First(); !q.Eof(); q.Next())
        DMP().ListaInsumos << q.FieldByName(QStringLiteral("DsInsumo")).AsString() + QStringLiteral(" [") +
                                  q.FieldByName(QStringLiteral("CdInsumo")).AsString() + QStringLiteral("]");
    q.Close();
}

void TCadProdutosProducao::AoMostrar()
{
    // Must come before the column definitions below, which take their choices from ListaInsumos.
    CarregaInsumos();
    DMP().AbreTotalInsumos();
    TQuery &tot = *DMP().qTotalInsumos;
    edCustoInsumos->setText(
        FormataNumero(FormatoSheet, tot.IsEmpty() ? Moeda() : tot.FieldByName(QStringLiteral("VlInsumos")).AsMoeda()));
    DMP().AbreInsumos();
    TQuery &ins = *DMP().TabInsumos;
    // Choosing an input brings its cost, to four places; a cost typed
    // afterwards stays.
    ins.FieldByName(QStringLiteral("CdInsumo")).OnChange = [](TField &f) {
        // Clearing the input leaves the cost as it was. Otherwise a cost of 2.34567 is stored as
        // 2.3457. The handler captures nothing from the window, because the field belongs to the
        // module.
        if (f.IsNull() || !DMParametros)
            return;
        f.DataSet().FieldByName(QStringLiteral("VlCusto"))
            .SetValue(QVariant::fromValue(Arredonda(DMParametros->CustoInsumo(f.AsInteger()), 4)));
    };
    TColunaEdicao insumo{.Campo = QStringLiteral("CdInsumo"), .Titulo = QStringLiteral("Insumo"), .Largura = 240};
    insumo.Lista = DMP().ListaInsumos;
    insumo.TextoLista = [this](const QVariant &v) { return DMP().TextoInsumo(v); };
    insumo.ValorLista = &TDMProdutos::InsumoDigitado;
    insumo.AbreLista = true;
    // Unit and sub-total are shown but cannot be typed.
    grdInsumos->Liga(&ins, {{.Campo = QStringLiteral("NrOrdem"), .Titulo = QStringLiteral("Ordem"), .Largura = 50},
                            insumo,
                            {.Campo = QStringLiteral("DsProdutoInsumo"), .Titulo = QStringLiteral("Observações"), .Largura = 170},
                            {.Campo = QStringLiteral("QtConsumo"), .Titulo = QStringLiteral("Consumo"), .Largura = 80,
                             .Formato = FormatoSheet},
                            {.Campo = QStringLiteral("DsSiglaUnidadeMedida"), .Titulo = QStringLiteral("UM"), .Largura = 40,
                             .SoLeitura = true},
                            {.Campo = QStringLiteral("VlCusto"), .Titulo = QStringLiteral("Custo"), .Largura = 80,
                             .Formato = FormatoSheet},
                            {.Campo = QStringLiteral("VlTotal"), .Titulo = QStringLiteral("Sub-Total"), .Largura = 90,
                             .SoLeitura = true, .Formato = FormatoSheet}});
    grdInsumos->SetSomenteLeitura(SomenteLeitura());
    grdInsumos->setFocus();
}

void TCadProdutosProducao::AntesOK()
{
    // A row that cannot be stored at OK is dropped without a word.
    TQuery &t = *DMP().TabInsumos;
    // A new row with no input chosen is cancelled without trying to store it. Every other open row
    // goes through GravaInsumo, including an existing one whose input was cleared; if that throws,
    // the row's changes are cancelled and OK carries on.
    if (t.Active() && Editando(t)) {
        try {
            if (t.FieldByName(QStringLiteral("CdInsumo")).IsNull() && t.State() == TEstadoDataSet::dsInsert)
                t.Cancel();
            else
                DMP().GravaInsumo();
        } catch (const std::exception &) {
            t.Cancel();
        }
    }
}
