/*
 * Maintains price lists: a browse lists, copies and deletes them, an edit window changes one
 * list's header and product prices, and a data module runs the statements and procedures for both.
 * They share the data module's CdListaPrecoAtual: the browse sets it before an edit or a deletion,
 * the edit window sets it on showing, and posting the header updates it. The item methods read it,
 * so a new list's header must be posted before its items. A price typed in the grid goes from the
 * delegate through the model's setData to GravaPrecoItem, which writes that row at once.
 */
#include "UListaPrecos.h"

#include "UMensagens.h"
#include "UPrecosProduto.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/TREdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

TDMListaPrecos *DMListaPrecos = nullptr;

namespace {
const QString CampoPreco = QStringLiteral("VlUnitarioLista");

// Writes that do not pass a dataset meet the same level check.
void VerificaGravacao()
{
    // Tested first because the hook may be unset, in which case the write goes on without a check.
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
}

// "Valor Lista" typed in its own number box, drawn unshaded: the only
// column the clerk types in.
class TDelegatePreco : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const override
    {
        auto *e = new TRealEdit(pai);
        // closeEditor hands over only the editor, not its index, so the row travels on the widget
        // for the edit window to work out the next one.
        e->setProperty("linha", indice.row());
        e->SetFormatSize(QStringLiteral("10.4"));
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        auto *e = static_cast<TRealEdit *>(editor);
        e->SetValue(Moeda::DeVariant(indice.data(Qt::EditRole)));
        // The old price is selected so that the key that opened the editor replaces it: typing 5
        // over 12.3000 starts a new number instead of adding a digit.
        e->selectAll();
    }
    // Setting the data writes to the database, so it can throw. The error is shown here because an
    // exception must not pass through Qt's event handling, which calls this method.
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        try {
            modelo->setData(indice, static_cast<TRealEdit *>(editor)->GetMoeda().ParaVariant());
        } catch (const EErro &erro) {
            MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        }
    }
};

// Finds the box layout that holds `controle` directly, among the layouts nested in the window's
// main layout. The main layout itself and the layouts of child container widgets are not searched.
// The result is null when there is no match, so callers must test it before inserting.
QBoxLayout *LayoutCom(QWidget *janela, QWidget *controle)
{
    for (QBoxLayout *l : janela->layout()->findChildren<QBoxLayout *>())
        if (l->indexOf(controle) >= 0)
            return l;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// Items grid

Qt::ItemFlags TModeloItensLista::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = TModeloGrade::flags(indice);
    // Only the price column gains the editable flag. setData tests the same flag, so this
    // condition decides both what the grid opens for typing and what the model accepts.
    if (indice.isValid() && NomeCampo(indice.column()).compare(CampoPreco, Qt::CaseInsensitive) == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// Returns false, writing nothing, for another role, a column that is not editable, a missing
// GravaPreco or text that is not a number. A failed write is different: it throws past this method
// to the delegate.
bool TModeloItensLista::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable) || !GravaPreco)
        return false;
    const std::optional<Moeda> preco = Moeda::DeTexto(valor.toString());
    if (!preco)
        return false;
    GravaPreco(indice.row(), *preco);
    // Reached only when the write went through. The row is refreshed because its variation depends
    // on the price just saved.
    Atualiza(indice.row());
    return true;
}

// ---------------------------------------------------------------------------
// Data module

TDMListaPrecos::TDMListaPrecos(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("ListaPrecos"), QStringLiteral("CdListaPreco"),
                  QStringLiteral("CdListaPreco"),
                  QStringLiteral("SELECT CdListaPreco, DsListaPreco, DtInicial, DtTermino, PcReajuste FROM ListaPrecos"),
                  true),
      vwItensLista(new TModeloItensLista(this)), TabItemLista(new TQuery(this)), qVerificaPedidos(new TQuery(this)),
      qVerificaRepresentantes(new TQuery(this)), SPInsereIListaPrecos(new TStoredProc(this)),
      SPAplicarReajusteListaPrecos(new TStoredProc(this)), SPCopiaListaPrecos(new TStoredProc(this))
{
    DefineColunas({{"CdListaPreco", "Código"},
                   {"DsListaPreco", "Descrição da Lista de Preços"},
                   {"DtInicial", "Data Inicial", "dd/mm/yyyy"},
                   {"DtTermino", "Data Final", "dd/mm/yyyy"},
                   {"PcReajuste", "% Reajuste", "#,##0.000000"}});
    // A new list starts active: 1 is the value the browse's active-only filter looks for.
    ValoresIniciais = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("InStatus")).SetValue(1); };
    // Item statements take their list from CdListaPrecoAtual, which is 0 while a new list is
    // unsaved. Copying the key after each post lets items be added without leaving the window.
    Tab->AfterPost = [this](TDataSet &ds) { CdListaPrecoAtual = ds.FieldByName(CampoChave).AsInteger(); };
    struct TDescricao {
        const char *Campo, *Codigo;
        QString (TConsultasParametros::*Busca)(int);
    };
    // Each row ties a calculated description to its code field and to the lookup that turns one
    // into the other. The table is static because OnCalcFields reads it long after this
    // constructor has returned.
    static const TDescricao descricoes[] = {
        {"DsFornecedor", "CdFornecedor", &TConsultasParametros::NomeFornecedor},
        {"DsGrupoProduto", "CdGrupoProduto", &TConsultasParametros::DescricaoGrupoProduto},
        {"DsGrade", "CdGrade", &TConsultasParametros::DescricaoGrade},
        {"DsColecao", "CdColecao", &TConsultasParametros::DescricaoColecao},
    };
    for (const TDescricao &d : descricoes)
        Tab->AddCampoCalculado(QString::fromLatin1(d.Campo), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        // A null code, or a missing DMParametros, gives an empty description, and a found one is
        // cut to 50 characters. A new description needs only another row in the table, since the
        // fields are also created from it.
        for (const TDescricao &d : descricoes) {
            const TField &cd = ds.FieldByName(QString::fromLatin1(d.Codigo));
            ds.FieldByName(QString::fromLatin1(d.Campo))
                .SetValue(cd.IsNull() || !DMParametros ? QString() : (DMParametros->*d.Busca)(cd.AsInteger()).left(50));
        }
    };

    vwItensLista->DefineTitulo(QStringLiteral("CdProduto"), QStringLiteral("Código"));
    vwItensLista->DefineTitulo(QStringLiteral("NrProdutoFornecedor"), QStringLiteral("Cód. Produto"));
    vwItensLista->DefineTitulo(QStringLiteral("DsProduto"), QStringLiteral("Descrição"));
    vwItensLista->DefineTitulo(QStringLiteral("VlCadastro"), QStringLiteral("Valor Cadastro"));
    vwItensLista->DefineTitulo(CampoPreco, QStringLiteral("Valor Lista"));
    vwItensLista->DefineTitulo(QStringLiteral("PcVariacao"), QStringLiteral("% Variação"));
    for (const char *c : {"VlCadastro", "VlUnitarioLista", "PcVariacao"})
        vwItensLista->DefineFormato(QString::fromLatin1(c), QStringLiteral("#,##0.0000"));
    // The model knows only rows, so the row is translated to its product key here. The write is
    // then made by key and does not depend on the grid's order.
    vwItensLista->GravaPreco = [this](int linha, const Moeda &valor) {
        GravaPrecoItem(vwItensLista->Valor(linha, QStringLiteral("CdProduto")).toInt(), valor);
    };

    TabItemLista->SQL = QStringLiteral("SELECT * FROM IListaPrecos WHERE CdListaPreco = :CdListaPreco"
                                       " AND CdProduto = :CdProduto");
    TabItemLista->UpdateTable = QStringLiteral("IListaPrecos");
    // An item is identified by list and product together; the same product may be on several
    // lists, and the list key alone would match every item of one.
    TabItemLista->KeyFields = {QStringLiteral("CdListaPreco"), QStringLiteral("CdProduto")};

    qVerificaPedidos->SQL = QStringLiteral("SELECT COUNT(*) AS QtPedidos FROM Pedidos WHERE CdListaPreco = :CdListaPreco");
    qVerificaRepresentantes->SQL =
        QStringLiteral("SELECT COUNT(*) AS QtRepresentantes FROM Represen WHERE CdListaPreco = :CdListaPreco");
    SPInsereIListaPrecos->ProcedureName = QStringLiteral("SPInsereIListaPrecos");
    SPAplicarReajusteListaPrecos->ProcedureName = QStringLiteral("SPAplicarReajusteListaPrecos");
    SPCopiaListaPrecos->ProcedureName = QStringLiteral("SPCopiaListaPrecos");
}

TDMListaPrecos::~TDMListaPrecos()
{
    // The global is cleared so that code running later, such as the edit window's destructor, can
    // tell that the module is gone.
    DMListaPrecos = nullptr;
}

// Opens the items of CdListaPrecoAtual, which must be set beforehand. The variation compares the
// list price with the registered one: 11.00 against 10.00 gives (11 / 10 - 1) * 100 = 10.0000, and
// 9.00 gives -10.0000. It is 0 when either price is missing or not positive. The left join keeps
// an item in the grid even if its product no longer exists.
void TDMListaPrecos::AbreItens()
{
    // The list and registered prices and their variation, worked out by the
    // server so a long list reads page by page.
    vwItensLista->Abre(
        QStringLiteral("SELECT I.CdProduto, I.NrProdutoFornecedor, P.DsProduto,"
                       " round(COALESCE(P.VlProduto, 0), 4) AS VlCadastro, I.VlUnitarioLista,"
                       " CASE WHEN I.VlUnitarioLista > 0 AND P.VlProduto > 0"
                       "  THEN round((I.VlUnitarioLista / round(P.VlProduto, 4) - 1) * 100, 4) ELSE 0 END AS PcVariacao"
                       " FROM IListaPrecos I LEFT JOIN Produtos P ON P.CdProduto = I.CdProduto"
                       " WHERE I.CdListaPreco = :CdListaPreco"),
        {QStringLiteral("CdProduto")}, {{QStringLiteral("NrProdutoFornecedor")}},
        {{QStringLiteral("CdListaPreco"), CdListaPrecoAtual}});
}

// Loads at most one item into TabItemLista, which the insert, price and delete methods share. Each
// call discards the row loaded before, so a caller must finish with one item before opening the
// next.
void TDMListaPrecos::AbreItem(int CdProduto)
{
    TabItemLista->Close();
    TabItemLista->SetParam(QStringLiteral("CdListaPreco"), CdListaPrecoAtual);
    TabItemLista->SetParam(QStringLiteral("CdProduto"), CdProduto);
    TabItemLista->Open();
}

void TDMListaPrecos::GravaItem()
{
    // A refused write leaves nothing pending.
    try {
        TabItemLista->Post();
    } catch (...) {
        // The dataset is shared by all item writes, so a row left in edit or insert state would
        // get in the way of the next one. The error still reaches the caller.
        TabItemLista->Cancel();
        throw;
    }
    // Set only after a successful post. The edit window reads it on cancel to decide whether to
    // ask for confirmation.
    Alterado = true;
}

void TDMListaPrecos::IncluiItem(int CdProduto, const QString &NrProdutoFornecedor)
{
    // Opening with product 0 is meant to bring no row, just the table's fields, so that Append has
    // something to fill in.
    AbreItem(0);
    TabItemLista->Append();
    TabItemLista->FieldByName(QStringLiteral("CdListaPreco")).SetValue(CdListaPrecoAtual);
    TabItemLista->FieldByName(QStringLiteral("CdProduto")).SetValue(CdProduto);
    // Product codes longer than 20 characters are cut. The price is not set here; it is typed in
    // the grid afterwards.
    TabItemLista->FieldByName(QStringLiteral("NrProdutoFornecedor")).SetValue(NrProdutoFornecedor.left(20));
    GravaItem();
}

// Reads the item again by key before changing it, because the grid may show a row that another
// user has since deleted. That case raises an error instead of editing an empty dataset.
void TDMListaPrecos::GravaPrecoItem(int CdProduto, const Moeda &VlUnitarioLista)
{
    AbreItem(CdProduto);
    if (TabItemLista->IsEmpty())
        throw EErroRegistroAlterado(QStringLiteral("O produto foi excluído da lista por outro usuário."));
    TabItemLista->Edit();
    TabItemLista->FieldByName(CampoPreco).SetValue(VlUnitarioLista.ParaVariant());
    GravaItem();
}

void TDMListaPrecos::ExcluiItem(int CdProduto)
{
    AbreItem(CdProduto);
    // An item that is already gone is not an error: the result the clerk asked for has been
    // reached.
    if (!TabItemLista->IsEmpty())
        TabItemLista->Delete();
    Alterado = true;
}

void TDMListaPrecos::ExcluiTodosItens()
{
    VerificaGravacao();
    Executa(QStringLiteral("DELETE FROM IListaPrecos WHERE CdListaPreco = :CdListaPreco"),
            {{QStringLiteral("CdListaPreco"), CdListaPrecoAtual}});
    Alterado = true;
}

// Runs a procedure whose only input is the current list and returns its result as a number.
// Alterado is set after the call, so a procedure that throws leaves it as it was.
int TDMListaPrecos::ExecutaProcedimento(TStoredProc &sp)
{
    VerificaGravacao();
    sp.ClearParams();
    sp.SetParam(QStringLiteral("@CdListaPreco"), CdListaPrecoAtual);
    sp.ExecProc();
    Alterado = true;
    return sp.Resultado().toInt();
}

int TDMListaPrecos::InsereTodosProdutos()
{
    return ExecutaProcedimento(*SPInsereIListaPrecos);
}

int TDMListaPrecos::AplicaReajuste()
{
    // No percentage is passed from here: the procedure receives only the list's key, so a
    // percentage typed in the window but not yet posted is not handed to it.
    return ExecutaProcedimento(*SPAplicarReajusteListaPrecos);
}

// Takes the source list as an argument instead of using CdListaPrecoAtual. The new key comes back
// in the second parameter, which starts at 0, so 0 means that the procedure assigned none.
int TDMListaPrecos::CopiaLista(int CdListaPreco)
{
    VerificaGravacao();
    SPCopiaListaPrecos->ClearParams();
    SPCopiaListaPrecos->SetParam(QStringLiteral("@CdListaPreco"), CdListaPreco);
    SPCopiaListaPrecos->SetParam(QStringLiteral("@CdListaPrecoNova"), 0);
    SPCopiaListaPrecos->ExecProc();
    return SPCopiaListaPrecos->Param(QStringLiteral("@CdListaPrecoNova")).toInt();
}

// Deletes the list in CdListaPrecoAtual with its items. A list used by orders or representatives
// is refused with an EErro that gives the count, for example 3 orders, and nothing is deleted;
// callers must be ready for that exception.
void TDMListaPrecos::ExcluiLista()
{
    const auto conta = [this](TQuery &q) {
        q.Close();
        q.SetParam(QStringLiteral("CdListaPreco"), CdListaPrecoAtual);
        q.Open();
        // A COUNT without GROUP BY returns exactly one row, even when nothing matches, so the
        // first field can be read without testing for an empty result.
        const int n = q.Fields().front()->AsInteger();
        q.Close();
        return n;
    };
    if (const int n = conta(*qVerificaPedidos); n > 0)
        throw EErro(QStringLiteral("Existe %1 Pedido(s) com esta Lista.\nNão será possível excluir !").arg(n));
    if (const int n = conta(*qVerificaRepresentantes); n > 0)
        throw EErro(QStringLiteral("Existe %1 Representante(s) com esta Lista.\nNão será possível excluir !").arg(n));
    VerificaGravacao();
    // The items and the list go together or not at all.
    {
        TTransacao transacao;
        const TParametros p{{QStringLiteral("CdListaPreco"), CdListaPrecoAtual}};
        // Items are deleted before their list, so no item is left pointing to a missing list even
        // between the two statements.
        Executa(QStringLiteral("DELETE FROM IListaPrecos WHERE CdListaPreco = :CdListaPreco"), p);
        Executa(QStringLiteral("DELETE FROM ListaPrecos WHERE CdListaPreco = :CdListaPreco"), p);
        transacao.Confirma();
    }
    // The deletion went straight to the database, past Tab, so an open Tab still holds the old row
    // until it is refreshed.
    if (Tab->Active())
        Tab->Refresh();
}

// ---------------------------------------------------------------------------
// Edit window

TCadListaPrecos::TCadListaPrecos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadListaPrecos"), QStringLiteral("Cadastro de Lista de Preços"), *DMListaPrecos)
{
    Campo("CdListaPreco", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsListaPreco", "Descrição");
    auto *inicial = new TDBDate(this);
    inicial->setObjectName(QStringLiteral("DtInicial"));
    inicial->SetDataSource(Dados);
    inicial->SetDataField(QStringLiteral("DtInicial"));
    auto *termino = new TDBDate(this);
    termino->setObjectName(QStringLiteral("DtTermino"));
    termino->SetDataSource(Dados);
    termino->SetDataField(QStringLiteral("DtTermino"));
    auto *validade = new QWidget(this);
    auto *h = new QHBoxLayout(validade);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(inicial);
    h->addWidget(new QLabel(QStringLiteral("até"), validade));
    h->addWidget(termino);
    h->addStretch();
    chkAtiva = new QCheckBox(QStringLiteral("Ativa ?"), validade);
    chkAtiva->setObjectName(QStringLiteral("chkAtiva"));
    h->addWidget(chkAtiva);
    Linha(QStringLiteral("Validade"), validade);
    LigaCaixaCampo(chkAtiva, *Dados, QStringLiteral("InStatus"));

    // Builds the existence test for a code field from one lookup method. Without DMParametros each
    // code counts as not found.
    const auto existe = [](bool (TConsultasParametros::*f)(int)) {
        return [f](int cd) { return DMParametros && (DMParametros->*f)(cd); };
    };
    // Builds the picker for a code field. The browse name is kept as a bare pointer, so it must be
    // a string literal or something else that outlives the window.
    const auto escolhe = [this](const char *browse, QVariantList args = {}) {
        return [this, browse, args] { return Escolhas::Escolhe(QString::fromLatin1(browse), this, args); };
    };
    CampoCodigo("CdFornecedor", RotuloFornecedor, existe(&TConsultasParametros::ExisteFornecedor),
                escolhe("TBrwFornecedores", {-1, false, false}), QStringLiteral("sbFornecedores"),
                QStringLiteral("Consulta ") + RotuloFornecedores, QStringLiteral("DsFornecedor"));
    CampoCodigo("CdGrupoProduto", "Grupo de Produto", existe(&TConsultasParametros::ExisteGrupoProduto),
                escolhe("TBrwGrupoProdutos"), QStringLiteral("sbGrupoProdutos"),
                QStringLiteral("Consulta Grupos de Produto"), QStringLiteral("DsGrupoProduto"));
    Rotulo(QStringLiteral("CdGrupoProduto"))->setText(QStringLiteral("Grupo/Linha"));
    CampoCodigo("CdGrade", "Grade", existe(&TConsultasParametros::ExisteGrade), escolhe("TBrwGrades"),
                QStringLiteral("sbGrades"), QStringLiteral("Consulta Grades"), QStringLiteral("DsGrade"));
    Rotulo(QStringLiteral("CdGrade"))->setText(QStringLiteral("Grade/Tamanhos"));
    CampoCodigo("CdColecao", "Coleção", existe(&TConsultasParametros::ExisteColecao), escolhe("TBrwColecoes"),
                QStringLiteral("sbColecoes"), QStringLiteral("Consulta Coleções"), QStringLiteral("DsColecao"));
    Campo("PcReajuste", "% Reajuste", {.Decimal = true, .Largura = 120});

    Grupo(QStringLiteral(" Produtos da Lista "));
    grdItens = new TDBGrid(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setModel(DMListaPrecos->vwItensLista);
    grdItens->setMinimumHeight(260);
    grdItens->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto *delegado = new TDelegatePreco(grdItens);
    // After a typed price is saved with Enter the next item's price follows.
    connect(delegado, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *editor, QAbstractItemDelegate::EndEditHint d) {
        // Qt's delegate gives this hint when Enter ends the edit. Tab, Escape and loss of focus
        // give others and do not lead to the next price.
        if (d != QAbstractItemDelegate::SubmitModelCache)
            return;
        const int proxima = editor->property("linha").toInt() + 1;
        // The move waits for the event loop so that the view can finish closing the editor first.
        // The row number was read beforehand because the editor may be gone by then.
        QTimer::singleShot(0, this, [this, proxima] { VaiParaPreco(proxima); });
    });
    // The price column's position is known only once the query is open, so the delegate is
    // assigned on each model reset. The other columns are set back to none in case the price stood
    // there before.
    connect(DMListaPrecos->vwItensLista, &QAbstractItemModel::modelReset, this, [this, delegado] {
        const int coluna = DMListaPrecos->vwItensLista->IndiceCampo(CampoPreco);
        for (int c = 0; c < DMListaPrecos->vwItensLista->columnCount(); ++c)
            grdItens->setItemDelegateForColumn(c, c == coluna ? delegado : nullptr);
    });
    const std::pair<QPushButton **, const char *> botoes[] = {
        {&btnIncluirItem, "Incluir"}, {&btnExcluirItem, "Excluir"}, {&btnExcluirTodos, "Excluir Todos"},
        {&btnIncluirTodos, "Incluir Todos Produtos"}, {&btnAplicarReajuste, "Aplicar Reajuste"}};
    auto *coluna = new QWidget(this);
    auto *v = new QVBoxLayout(coluna);
    v->setContentsMargins(0, 0, 0, 0);
    for (const auto &[b, texto] : botoes) {
        *b = new QPushButton(QString::fromUtf8(texto), coluna);
        (*b)->setObjectName(QStringLiteral("btn") + QString::fromUtf8(texto).remove(QLatin1Char(' ')) +
                            QStringLiteral("Itens"));
        (*b)->setAutoDefault(false);
        v->addWidget(*b);
    }
    v->addStretch();
    btnIncluirItem->setToolTip(QStringLiteral("Incluir Individual"));
    btnExcluirItem->setToolTip(QStringLiteral("Excluir Individual"));
    connect(btnIncluirItem, &QPushButton::clicked, this, &TCadListaPrecos::IncluirItemClick);
    connect(btnExcluirItem, &QPushButton::clicked, this, &TCadListaPrecos::ExcluirItemClick);
    connect(btnExcluirTodos, &QPushButton::clicked, this, &TCadListaPrecos::ExcluirTodosClick);
    connect(btnIncluirTodos, &QPushButton::clicked, this, &TCadListaPrecos::IncluirTodosClick);
    connect(btnAplicarReajuste, &QPushButton::clicked, this, &TCadListaPrecos::AplicarReajusteClick);
    Linha(QString(), grdItens, coluna);
    FimGrupo();
    Fecha();
    resize(900, 640);
}

TCadListaPrecos::~TCadListaPrecos()
{
    // The model belongs to the data module and outlives this window, so it is closed here. The
    // test covers the module being destroyed first.
    if (DMListaPrecos)
        DMListaPrecos->vwItensLista->Fecha();
}

void TCadListaPrecos::AoMostrar()
{
    // Set again on each showing, so that a label changed after the window was built is picked up.
    Rotulo(QStringLiteral("CdFornecedor"))->setText(RotuloFornecedor);
    setWindowState(windowState() | Qt::WindowMaximized);
    // A list being inserted has no key yet, so 0 stands in until the header is posted.
    DMListaPrecos->CdListaPrecoAtual =
        Dados->State() == TEstadoDataSet::dsInsert ? 0 : Dados->FieldByName(QStringLiteral("CdListaPreco")).AsInteger();
    ReabreItens();
    DMListaPrecos->Alterado = false;
}

void TCadListaPrecos::ReabreItens(int linha)
{
    try {
        DMListaPrecos->AbreItens();
        grdItens->resizeColumnsToContents();
        // The row is limited to the last one left: after deleting row 9 of ten rows numbered 0 to
        // 9, nine remain and the cursor goes to row 8. The default, a negative row, leaves the
        // cursor alone.
        if (linha >= 0)
            grdItens->VaiParaLinha(std::min(linha, DMListaPrecos->vwItensLista->rowCount() - 1));
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
}

// Moves to the price cell of a row, staying on the last row when asked to go past it: with five
// rows, 5 becomes 4. An empty grid must be left out first, since std::clamp needs an upper limit
// that is not below the lower one.
void TCadListaPrecos::VaiParaPreco(int linha)
{
    TModeloItensLista *m = DMListaPrecos->vwItensLista;
    if (!m->Aberto() || m->rowCount() == 0)
        return;
    const QModelIndex i = m->index(std::clamp(linha, 0, m->rowCount() - 1), m->IndiceCampo(CampoPreco));
    grdItens->setCurrentIndex(i);
    grdItens->scrollTo(i);
}

// Returns 0 when the grid is closed or has no current row; callers take that as nothing to do.
int TCadListaPrecos::CdProdutoLinha() const
{
    const int linha = grdItens->LinhaAtual();
    TModeloItensLista *m = DMListaPrecos->vwItensLista;
    return m->Aberto() && linha >= 0 ? m->Valor(linha, QStringLiteral("CdProduto")).toInt() : 0;
}

// Posts the header without ending the edit. Text still in a control is first moved to the record,
// or it would be missed. Edit follows Post so that the clerk can go on typing, and for a new list
// the post also fills CdListaPrecoAtual.
void TCadListaPrecos::SalvaCabecalho()
{
    TFieldDataLink::AtualizaRegistro(*Dados);
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert) {
        Dados->Post();
        Dados->Edit();
    }
}

void TCadListaPrecos::IncluirItemClick()
{
    // The product is picked before the header is saved, so closing the picker without a choice
    // writes nothing.
    const TProdutoEscolhido produto = EscolheProduto(this);
    if (produto.CdProduto <= 0)
        return;
    try {
        SalvaCabecalho();
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        // Without a saved header a new list has no key, so the item must not be added.
        return;
    }
    try {
        DMListaPrecos->IncluiItem(produto.CdProduto, produto.NrProdutoFornecedor);
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    ReabreItens();
    // The search runs even after a refused insert, so a product that was already on the list is
    // still selected.
    const int linha = DMListaPrecos->vwItensLista->LocalizaChave({produto.CdProduto});
    if (linha >= 0)
        grdItens->VaiParaLinha(linha);
}

void TCadListaPrecos::ExcluirItemClick()
{
    const int produto = CdProdutoLinha();
    if (produto <= 0 || !Pergunta(MsgConfirmaExclusao))
        return;
    const int linha = grdItens->LinhaAtual();
    try {
        DMListaPrecos->ExcluiItem(produto);
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    ReabreItens(linha);
}

void TCadListaPrecos::ExcluirTodosClick()
{
    if (!Pergunta(QStringLiteral("Deseja realmente excluir todos os produtos ?")))
        return;
    // The grid is closed before the deletion so that it is not reading rows that are being
    // removed. It is reopened below whether or not the deletion succeeded.
    DMListaPrecos->vwItensLista->Fecha();
    try {
        DMListaPrecos->ExcluiTodosItens();
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    ReabreItens();
}

// Common path of the two bulk buttons. The grid is reopened after success and after an EErro
// alike, so it shows what the database now holds.
void TCadListaPrecos::ExecutaEmLote(const QString &pergunta, const std::function<void()> &trabalho)
{
    if (!Pergunta(pergunta))
        return;
    try {
        SalvaCabecalho();
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        trabalho();
    } catch (const EErro &erro) {
        // Override cursors are stacked, so each one set must be restored once. It is done before
        // the message, or the wait cursor would stay while the clerk reads it.
        QApplication::restoreOverrideCursor();
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        ReabreItens();
        return;
    }
    QApplication::restoreOverrideCursor();
    ReabreItens();
}

void TCadListaPrecos::IncluirTodosClick()
{
    ExecutaEmLote(QStringLiteral("Deseja realmente incluir todos os produtos ?"),
                  [] { DMListaPrecos->InsereTodosProdutos(); });
}

void TCadListaPrecos::AplicarReajusteClick()
{
    ExecutaEmLote(QStringLiteral("Deseja realmente aplicar o reajuste a todos os produtos ?"),
                  [] { DMListaPrecos->AplicaReajuste(); });
}

// Works on CdListaPrecoAtual, so the window need not be shown. Returns false when the clerk
// declines; a refusal by ExcluiLista passes to the caller as an exception.
bool TCadListaPrecos::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    DMListaPrecos->ExcluiLista();
    return true;
}

void TCadListaPrecos::btnCancelaClick()
{
    // What is typed but not yet left counts as a change.
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
    } catch (const std::exception &) {
        DM.Alterado = true;
    }
    if (DM.Alterado && !Pergunta(MsgConfirmaCancelamento))
        return;
    // Drops only the header's pending edit. Items and prices were written one by one as they were
    // entered and stay.
    Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}

bool TCadListaPrecos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grdItens && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        TModeloItensLista *m = DMListaPrecos->vwItensLista;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m->Aberto()) {
            const QModelIndex atual = grdItens->currentIndex();
            if (atual.isValid() && m->NomeCampo(atual.column()).compare(CampoPreco, Qt::CaseInsensitive) == 0) {
                // On a price, Enter goes down to the next item's price; on the last row it stays
                // there.
                VaiParaPreco(atual.row() + 1);
            } else if (atual.isValid()) {
                // Elsewhere Enter moves right and wraps within the row: with the six columns of
                // AbreItens, column 5 leads to (5 + 1) % 6 = 0.
                const int proxima = (atual.column() + 1) % m->columnCount();
                grdItens->setCurrentIndex(m->index(atual.row(), proxima));
            }
            // The key is consumed so that the dialog does not also act on Enter. Keys typed into
            // an open price editor go to that editor and not to the grid.
            return true;
        }
    }
    return TCadPadrao::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// Browse

TBrwListaPrecos::TBrwListaPrecos(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwListaPrecos"), QStringLiteral("Consulta Lista de Preços"),
                   ModuloBrowse(DMListaPrecos), [](QWidget *d) { return std::make_unique<TCadListaPrecos>(d); })
{
    chkSomenteAtivos = new QCheckBox(QStringLiteral("SOMENTE ATIVOS"), this);
    chkSomenteAtivos->setObjectName(QStringLiteral("chkSomenteAtivos"));
    // Checked before the toggled signal is connected, so building the window does not reload the
    // list.
    chkSomenteAtivos->setChecked(true);
    if (QBoxLayout *l = LayoutCom(this, labelInfo))
        l->insertWidget(l->indexOf(labelInfo), chkSomenteAtivos);
    btnCopiar = new QToolButton(this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnCopiar->setText(QStringLiteral("&Copiar"));
    btnCopiar->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnCopiar->setIconSize(QSize(24, 24));
    btnCopiar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCopiar->setFixedSize(btnExcluir->size());
    if (QBoxLayout *l = LayoutCom(this, btnExcluir))
        l->insertWidget(l->indexOf(btnExcluir) + 1, btnCopiar);
    connect(btnCopiar, &QToolButton::clicked, this, &TBrwListaPrecos::btnCopiarClick);
    connect(chkSomenteAtivos, &QCheckBox::toggled, this, [this] {
        try {
            Atualiza();
        } catch (const EErro &erro) {
            MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        }
    });
    // Inactive lists in red.
    DBGrid1->CorTexto = [this](int linha) {
        TModeloGrade *m = Modelo();
        if (!m || !m->Aberto() || m_inativas.isEmpty())
            return QColor();
        // Column 0 must stay CdListaPreco in the module's statement, because the key is read by
        // position.
        return m_inativas.contains(m->Valor(linha, 0).toInt()) ? QColor(Qt::red) : QColor();
    };
}

void TBrwListaPrecos::AbreConsulta()
{
    // Lists are few: the inactive ones are known by key for the colouring.
    m_inativas.clear();
    QSqlQuery q = ::Executa(QStringLiteral("SELECT CdListaPreco FROM ListaPrecos WHERE InStatus = 0"));
    while (q.next())
        m_inativas.insert(q.value(0).toInt());
    // The filter is simply appended, which works as long as the module's statement has no WHERE or
    // ORDER BY of its own. InStatus is not among the selected columns, hence the separate query
    // for the colours.
    AbreGrade(*DM.vw, DM.SqlLista + (chkSomenteAtivos->isChecked() ? QStringLiteral(" WHERE InStatus = 1") : QString()),
              {DM.CampoChave});
    DBGrid1->setColumnWidth(1, 260);
}

void TBrwListaPrecos::Incluir()
{
    // Clears the key left by the list handled before, so that nothing for the new list can reach
    // that one's items.
    DMListaPrecos->CdListaPrecoAtual = 0;
    TBrwCadastro::Incluir();
}

void TBrwListaPrecos::Alterar(const QVariant &Chave)
{
    DMListaPrecos->CdListaPrecoAtual = Chave.toInt();
    TBrwCadastro::Alterar(Chave);
}

void TBrwListaPrecos::Excluir(const QVariant &Chave)
{
    // Must be set before Excluir, which finds the list to delete through it. The window is built
    // only for its confirmation and deletion and is never shown.
    DMListaPrecos->CdListaPrecoAtual = Chave.toInt();
    DM.ChaveAtual = Chave;
    TCadListaPrecos cad(this);
    cad.Excluir();
}

void TBrwListaPrecos::btnCopiarClick()
{
    const QVariant chave = ChaveLinhaAtual();
    if (chave.isNull() || chave.toInt() <= 0 || !Pergunta(QStringLiteral("Deseja realmente copiar esta Lista de Preços ?")))
        return;
    DMListaPrecos->CdListaPrecoAtual = chave.toInt();
    ChaveAtual = chave;
    try {
        // Only a positive new key causes a reload. Tab is refreshed as well as the grid because
        // the procedure created the copy behind its back.
        if (DMListaPrecos->CopiaLista(chave.toInt()) > 0) {
            if (DM.Tab->Active())
                DM.Tab->Refresh();
            Atualiza();
        }
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
}
