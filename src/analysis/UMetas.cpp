/*
 * Keeps sales goals, each a MetasHeader record with its numbered items in Metas. TDMMetas holds
 * both datasets and the item grid's model; TBrwMetas lists the goals and opens TCadMetas for one
 * of them, which in turn opens TCadItensMetas for each item. The windows reach the data through
 * the global DMMetas, so the module must exist before they are built. Items are saved on their
 * own, ahead of the goal's OK, and InAlterado gathers the changes to both so that cancelling knows
 * whether to ask.
 */
#include "UMetas.h"

#include "UMensagens.h"
#include "URelMetas.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UGrupoProdutos.h"
#include "registries/UBrwClientes.h"
#include "registries/UBrwFornecedores.h"
#include "registries/URegistroJanelas.h"
#include "registries/URepresentantes.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the module's constructor and cleared by its destructor; the windows use it without owning
// it.
TDMMetas *DMMetas = nullptr;

namespace {
const QString MsgMetaSemValor = QStringLiteral("Informe a Quantidade / Valor da Meta !");
const QString MsgProdutoOutraRepresentada = QStringLiteral(
    "Este código de Produto existe em outra Representada, informe a Representada desejada no campo acima !");

// Names of an item's codes, empty for a code that is not set.
template <class F>
QString Nome(TDataSet &ds, const char *campo, F f)
{
    // A code of zero or below, or no DMParametros, skips the lookup and leaves the text empty.
    const int cd = ds.FieldByName(QLatin1String(campo)).AsInteger();
    return cd > 0 && DMParametros ? f(*DMParametros, cd) : QString();
}
} // namespace

TDMMetas::TDMMetas(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("MetasHeader"), QStringLiteral("CdMeta"),
                  QStringLiteral("CdMeta"), QStringLiteral("SELECT CdMeta, DsMeta, DtInicio, DtFim FROM MetasHeader"),
                  true),
      TabMetas(new TQuery(this)), vwMetas(new TModeloGrade(this))
{
    DMMetas = this;
    DefineColunas({{"CdMeta", "Código"},
                   {"DsMeta", "Descrição da Meta"},
                   {"DtInicio", "Data Início", "dd/mm/yyyy"},
                   {"DtFim", "Data Fim", "dd/mm/yyyy"}});
    // Any field change of the goal raises the flag that TCadMetas::btnCancelaClick reads before it
    // closes.
    connect(Tab, &TDataSet::CampoMudou, this, [this] { InAlterado = true; });
    // A goal goes with its items.
    Tab->BeforeDelete = [](TDataSet &ds) {
        // Runs before the goal's own row is deleted, so no item stays behind with the key of a
        // goal that is gone.
        Executa(QStringLiteral("DELETE FROM Metas WHERE CdMeta = :CdMeta"),
                {{QStringLiteral("CdMeta"), ds.FieldByName(QStringLiteral("CdMeta")).Value()}});
    };

    TabMetas->SQL = QStringLiteral("SELECT * FROM Metas WHERE CdMeta = :CdMeta ORDER BY CdProduto, CdItem");
    TabMetas->UpdateTable = QStringLiteral("Metas");
    // Both columns are needed to find a row, since CdItem is numbered within each goal and repeats
    // from one goal to the next.
    TabMetas->KeyFields = {QStringLiteral("CdMeta"), QStringLiteral("CdItem")};
    for (const char *c : {"NrProdutoFornecedor", "DsFornecedor", "DsRepresentante", "DsGrupoProduto", "DsCliente",
                          "DsProduto"})
        TabMetas->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    // Works out the six texts from the item's codes for the item window. The grid does not use
    // them: its names come from the joins in AbreItens.
    TabMetas->OnCalcFields = [](TDataSet &ds) {
        auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
        f("DsProduto").SetValue(Nome(ds, "CdProduto", [](TDMParametros &p, int c) { return p.DescricaoProduto(c); }));
        f("NrProdutoFornecedor")
            .SetValue(Nome(ds, "CdProduto", [](TDMParametros &p, int c) { return p.CodigoFornecedorProduto(c); }));
        f("DsFornecedor").SetValue(Nome(ds, "CdFornecedor", [](TDMParametros &p, int c) { return p.NomeFornecedor(c); }));
        f("DsRepresentante")
            .SetValue(Nome(ds, "CdRepresentante", [](TDMParametros &p, int c) { return p.NomeRepresentante(c); }));
        f("DsGrupoProduto")
            .SetValue(Nome(ds, "CdGrupoProduto", [](TDMParametros &p, int c) { return p.DescricaoGrupoProduto(c); }));
        f("DsCliente").SetValue(Nome(ds, "CdCliente", [](TDMParametros &p, int c) { return p.NomeCliente(c); }));
    };
    // A new item takes the key of the goal that is current in Tab, which is why
    // TCadMetas::IncluirItem posts a new goal before it opens the item window.
    TabMetas->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdMeta")).SetValue(Tab->FieldByName(QStringLiteral("CdMeta")).Value());
    };
    TabMetas->BeforePost = [](TDataSet &ds) {
        // An item is refused only when both figures are at or below 0.01. A quantity of 0.02 with
        // a value of 0 passes, and so does a value alone; 0.01 in both does not. The test comes
        // before the numbering, so a refused item draws no number, and an edited item keeps the
        // one it has.
        const Moeda limite = Moeda::DeBruto(100);  // 0.01
        if (ds.FieldByName(QStringLiteral("QtProduto")).AsMoeda() <= limite &&
            ds.FieldByName(QStringLiteral("VlProduto")).AsMoeda() <= limite)
            throw EErroValidacao(QStringLiteral("QtProduto"), MsgMetaSemValor);
        // Drawn inside the post's transaction: two workstations adding to
        // one goal never share an item number.
        if (ds.State() == TEstadoDataSet::dsInsert)
            ds.FieldByName(QStringLiteral("CdItem"))
                .SetValue(ProximoItem(QStringLiteral("Metas"), QStringLiteral("CdItem"), QStringLiteral("CdMeta"),
                                      ds.FieldByName(QStringLiteral("CdMeta")).AsInteger()));
    };
    // Item changes raise the same flag as the goal's, so cancelling the goal asks even when only
    // an item was touched.
    connect(TabMetas, &TDataSet::CampoMudou, this, [this] { InAlterado = true; });
    // Both codes stay in the select of AbreItens although the grid hides them; CdProduto is also
    // one of the columns passed there as the last argument.
    vwMetas->OcultaCampos({QStringLiteral("CdMeta"), QStringLiteral("CdProduto")});
    for (const auto &[c, t] : {std::pair{"CdItem", "Item"}, {"DsFornecedor", "Representada"}, {"DsRepresentante", "Vendedor"},
                               {"DsGrupoProduto", "Grupo de Produtos"}, {"DsCliente", "Cliente"},
                               {"DsProduto", "Produto"}, {"QtProduto", "Quantidade"}, {"VlProduto", "Valor"}})
        vwMetas->DefineTitulo(QLatin1String(c), QString::fromUtf8(t));
    vwMetas->DefineFormato(QStringLiteral("QtProduto"), QStringLiteral("#,##0.00"));
    vwMetas->DefineFormato(QStringLiteral("VlProduto"), QStringLiteral("#,##0.00"));
}

TDMMetas::~TDMMetas()
{
    // If another module has been created since, the pointer is already that one's and must not be
    // cleared here.
    if (DMMetas == this)
        DMMetas = nullptr;
}

void TDMMetas::AbreItens()
{
    // An item may set just some of its codes, so each registry is joined with LEFT JOIN: an inner
    // join would drop from the grid every item with one code empty. The joined names match the
    // columns titled in the constructor.
    AbreDetalhe(*Tab, QStringLiteral("CdMeta"), *TabMetas, QStringLiteral("CdMeta"), *vwMetas,
                QStringLiteral("SELECT M.CdItem, F.DsFornecedor, R.DsRepresentante, G.DsGrupoProduto, C.DsCliente,"
                               " PR.DsProduto, M.QtProduto, M.VlProduto, M.CdMeta, M.CdProduto"
                               " FROM Metas M LEFT JOIN Fornecedores F ON F.CdFornecedor = M.CdFornecedor"
                               " LEFT JOIN Represen R ON R.CdRepresentante = M.CdRepresentante"
                               " LEFT JOIN GruposProduto G ON G.CdGrupoProduto = M.CdGrupoProduto"
                               " LEFT JOIN Clientes C ON C.CdCliente = M.CdCliente"
                               " LEFT JOIN Produtos PR ON PR.CdProduto = M.CdProduto WHERE M.CdMeta = :CdMeta"),
                {QStringLiteral("CdProduto"), QStringLiteral("CdItem")});
}

QList<int> TDMMetas::ProdutosPorCodigo(const QString &nr, int cdFornecedor)
{
    // The typed code belongs to the represented firm, so two firms may use the same one. Without a
    // firm the search covers all of them.
    QString sql = QStringLiteral("SELECT CdProduto FROM Produtos WHERE ") +
                  IgualTexto("NrProdutoFornecedor", "NrProdutoFornecedor");
    TParametros p{{QStringLiteral("NrProdutoFornecedor"), nr}};
    if (cdFornecedor > 0) {
        sql += QStringLiteral(" AND CdFornecedor = :CdFornecedor");
        p.Adiciona(QStringLiteral("CdFornecedor"), cdFornecedor);
    }
    QList<int> r;
    // Two rows are enough to tell the cases apart: none is an unknown code, one is the product,
    // two mean that the code is ambiguous. The caller only asks whether there is exactly one.
    QSqlQuery q = Executa(sql + QStringLiteral(" ORDER BY CdProduto LIMIT 2"), p);
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

// ---------------------------------------------------------------------------

TCadItensMetas::TCadItensMetas(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadItensMetas"), QStringLiteral("Cadastro de Item da Meta"), *DMMetas,
                 DMMetas->TabMetas)
{
    CancelaPergunta = false;
    EscCancela = true;
    Campo("CdItem", "Item", {.SoLeitura = true, .Largura = 70});
    // Each code field gets a test that the code exists, a picker, and the calculated field that
    // shows the name. The picker returns the chosen key, or an empty QVariant when it closes
    // without OK. With no DMParametros the test fails for every code.
    CampoCodigo(
        "CdFornecedor", "Representada", [](int c) { return DMParametros && DMParametros->ExisteFornecedor(c); },
        [this]() -> QVariant {
            TBrwFornecedores b(this);
            return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
        },
        QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Representadas"), QStringLiteral("DsFornecedor"));
    CampoCodigo(
        "CdRepresentante", "Vendedor", [](int c) { return DMParametros && DMParametros->ExisteRepresentante(c); },
        [this]() -> QVariant { return EscolheCadastro<TBrwRepresentantes>(this); }, QStringLiteral("sbVendedores"),
        QStringLiteral("Consulta Vendedores"), QStringLiteral("DsRepresentante"));
    CampoCodigo(
        "CdCliente", "Cliente", [](int c) { return DMParametros && DMParametros->ExisteCliente(c); },
        [this]() -> QVariant {
            TBrwClientes b(this);
            return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
        },
        QStringLiteral("sbClientes"), QStringLiteral("Consulta Clientes"), QStringLiteral("DsCliente"));
    CampoCodigo(
        "CdGrupoProduto", "Grupo de Produtos", [](int c) { return DMParametros && DMParametros->ExisteGrupoProduto(c); },
        [this]() -> QVariant {
            TBrwGrupoProdutos b(this);
            return b.Executa(false, false, 0) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
        },
        QStringLiteral("sbGruposProduto"), QStringLiteral("Consulta Grupos de Produtos"),
        QStringLiteral("DsGrupoProduto"));

    // The product is typed as the represented firm's code.
    EditNrProdutoFornecedor = new QLineEdit(this);
    // This box is not bound to a field. AoMostrar fills it from the record and SaiProduto turns
    // its text into CdProduto, so any new way of changing it must end in SaiProduto.
    EditNrProdutoFornecedor->setObjectName(QStringLiteral("EditNrProdutoFornecedor"));
    EditNrProdutoFornecedor->setMaxLength(20);
    EditNrProdutoFornecedor->setFixedWidth(110);
    sbProdutos = new QToolButton(this);
    sbProdutos->setObjectName(QStringLiteral("sbProdutos"));
    sbProdutos->setText(QStringLiteral("..."));
    sbProdutos->setToolTip(QStringLiteral("Consulta Produtos"));
    // The button takes no focus, so clicking it does not make the product box lose focus and run
    // its leave check before the picker opens.
    sbProdutos->setFocusPolicy(Qt::NoFocus);
    EditDsProduto = new QLineEdit(this);
    EditDsProduto->setObjectName(QStringLiteral("EditDsProduto"));
    EditDsProduto->setReadOnly(true);
    EditDsProduto->setFocusPolicy(Qt::NoFocus);
    auto *produto = new QWidget(this);
    auto *hp = new QHBoxLayout(produto);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(sbProdutos);
    hp->addWidget(EditDsProduto, 1);
    Linha(QStringLiteral("Produto"), EditNrProdutoFornecedor, produto);
    Campo("QtProduto", "Quantidade", {.Decimal = true, .Largura = 110});
    Campo("VlProduto", "Valor", {.Decimal = true, .Largura = 110});
    Fecha();
    // The event filter gives the box its leave check and F2.
    EditNrProdutoFornecedor->installEventFilter(this);
    connect(sbProdutos, &QToolButton::clicked, this, [this] { EscolheProduto(); });
    AcaoRotulo(QStringLiteral("EditNrProdutoFornecedor"), [this] { EscolheProduto(); });
    // The tab order of the dialog: the codes, the product, the figures.
    setTabOrder(Edit(QStringLiteral("CdGrupoProduto")), EditNrProdutoFornecedor);
    setTabOrder(EditNrProdutoFornecedor, Edit(QStringLiteral("QtProduto")));
    resize(600, std::max(sizeHint().height(), 300));
}

// CdItem is set by the caller before Alterar or Excluir. It is enough to find the row, because
// TabMetas holds the items of a single goal.
bool TCadItensMetas::PosicionaLinha() { return Dados->Locate(QStringLiteral("CdItem"), {CdItem}); }

void TCadItensMetas::AoMostrar()
{
    // Reads the calculated texts of the current item, since neither box follows the record by
    // itself.
    EditNrProdutoFornecedor->setText(Dados->FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString());
    EditDsProduto->setText(Dados->FieldByName(QStringLiteral("DsProduto")).AsString());
    EditDsProduto->setEnabled(EditNrProdutoFornecedor->text().trimmed().isEmpty());
    // Caption click and F2 also lead to EscolheProduto, which looks at the button's state, so
    // disabling the button closes those ways as well.
    EditNrProdutoFornecedor->setEnabled(!SomenteLeitura());
    sbProdutos->setEnabled(!SomenteLeitura());
}

// Resolves the typed code to one product and stores its CdProduto. It returns true for an empty
// box, which clears the product, or for exactly one match; otherwise it shows the message, puts
// the focus back and returns false.
bool TCadItensMetas::SaiProduto()
{
    const QString nr = EditNrProdutoFornecedor->text().trimmed();
    EditDsProduto->setEnabled(nr.isEmpty());
    TField &cd = Dados->FieldByName(QStringLiteral("CdProduto"));
    if (nr.isEmpty()) {
        // Written only when there is something to clear, so that passing through an empty box does
        // not count as a change.
        if (!cd.IsNull())
            cd.SetValue(QVariant());
        EditDsProduto->clear();
        return true;
    }
    // Brings what is still being typed in the bound boxes into the record, so that the firm read
    // next is the one on screen.
    TFieldDataLink::AtualizaRegistro(*Dados);
    const int fornecedor = Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    const QList<int> produtos = TDMMetas::ProdutosPorCodigo(nr, fornecedor);
    // An unknown code clears the product. An ambiguous one leaves CdProduto as it was and asks for
    // the firm, which narrows the next search to that firm's products.
    if (produtos.size() != 1) {
        EditNrProdutoFornecedor->setFocus();
        if (produtos.isEmpty()) {
            cd.SetValue(QVariant());
            EditDsProduto->clear();
            MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Produto")}), TTipoMensagem::Erro);
        } else {
            MostraMensagem(MsgProdutoOutraRepresentada, TTipoMensagem::Erro);
        }
        return false;
    }
    // Leaving the box with the same product does not touch the record.
    if (cd.AsInteger() != produtos.first())
        cd.SetValue(produtos.first());
    EditDsProduto->setText(DMParametros ? DMParametros->DescricaoProduto(produtos.first()) : QString());
    return true;
}

void TCadItensMetas::EscolheProduto()
{
    // F2 and the caption reach this method without passing through the button, so its state is
    // tested here.
    if (!sbProdutos->isEnabled())
        return;
    TBrwProdutos b(this);
    TFieldDataLink::AtualizaRegistro(*Dados);
    // The picker is limited to the firm already chosen; without one, the filter is 0.
    b.CdFornecedorFiltro = std::max(0, Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger());
    if (b.Executa(false, false) != TBrwPadrao::mrOk)
        return;
    // The key comes as a list, the product's CdProduto first and the firm's code second. CdProduto
    // only confirms that a row was chosen; the code goes into the box and is resolved like a typed
    // one.
    const QVariantList k = b.ChaveSelecionada.toList();
    if (k.isEmpty() || k.value(0).toInt() <= 0)
        return;
    // The focus goes to the product box first, so that focusNextChild, after a good check, moves
    // on from there to the quantity.
    EditNrProdutoFornecedor->setFocus();
    EditNrProdutoFornecedor->setText(k.value(1).toString());
    if (SaiProduto())
        focusNextChild();
}

// SaiProduto has already shown its message when it returns false, so the exception carries no text
// and serves only to stop the OK.
void TCadItensMetas::AntesOK()
{
    // A product code typed and not yet left is checked like a leave.
    if (!SaiProduto())
        throw EErro(QString());
}

bool TCadItensMetas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EditNrProdutoFornecedor) {
        if (evento->type() == QEvent::FocusOut && isVisible()) {
            // Qt has already moved the focus when FocusOut arrives, so this is the control being
            // entered. The check is skipped on the way to Cancel, so that a wrong code does not
            // hold the user, and on the way to another window, such as the picker or a message
            // box.
            QWidget *destino = QApplication::focusWidget();
            if (destino != btnCancela && (!destino || destino->window() == this))
                SaiProduto();
        } else if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
            EscolheProduto();
            // F2 is consumed here; other events go on to the base class.
            return true;
        }
    }
    return TCadPadrao::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TCadMetas::TCadMetas(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadMetas"), QStringLiteral("Cadastro de Metas"), *DMMetas)
{
    CancelaPergunta = false;  // asked here, items included
    Campo("CdMeta", "Código", {.SoLeitura = true, .Largura = 80});
    Campo("DsMeta", "Descrição");
    auto data = [this](const QString &campo) {
        auto *d = new TDBDate(this);
        d->setObjectName(campo);
        d->SetDataSource(Dados);
        d->SetDataField(campo);
        d->setFixedWidth(110);
        return d;
    };
    auto *periodo = new QWidget(this);
    auto *hp = new QHBoxLayout(periodo);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(data(QStringLiteral("DtInicio")));
    hp->addWidget(new QLabel(QStringLiteral("até"), periodo));
    hp->addWidget(data(QStringLiteral("DtFim")));
    hp->addStretch();
    Linha(QStringLiteral("Período"), periodo);
    Grupo(QStringLiteral(" Metas por Representada / Vendedor / Grupo / Produto "));
    grdItens = new TDBGrid(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setModel(DMMetas->vwMetas);
    grdItens->setMinimumHeight(260);
    btnIncluirItem = new QPushButton(QStringLiteral("Incluir"), this);
    btnAlterarItem = new QPushButton(QStringLiteral("Alterar"), this);
    btnExcluirItem = new QPushButton(QStringLiteral("Excluir"), this);
    auto *botoes = new QWidget(this);
    auto *v = new QVBoxLayout(botoes);
    v->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnIncluirItem, btnAlterarItem, btnExcluirItem}) {
        // The object name is built from the caption, "Incluir" giving "btnIncluirItem", so
        // changing a caption also changes the name.
        b->setObjectName(QStringLiteral("btn") + b->text() + QStringLiteral("Item"));
        b->setAutoDefault(false);
        v->addWidget(b);
    }
    v->addStretch();
    Linha(QString(), grdItens, botoes);
    FimGrupo();
    Fecha();
    connect(btnIncluirItem, &QPushButton::clicked, this, [this] { IncluirItem(); });
    connect(btnAlterarItem, &QPushButton::clicked, this, [this] { AlterarItem(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { ExcluirItem(); });
    connect(grdItens, &TDBGrid::DblClick, this, [this] {
        // A double click obeys the button's state, so a goal that can only be viewed does not open
        // its items for change.
        if (btnAlterarItem->isEnabled())
            AlterarItem();
    });
    // Moving through the items counts as a change, as the goal's data source reports it.
    connect(grdItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [](const QModelIndex &atual, const QModelIndex &anterior) {
                // Both rows must be valid, so the first row becoming current as the items open
                // does not count.
                if (DMMetas && atual.isValid() && anterior.isValid())
                    DMMetas->InAlterado = true;
            });
    resize(900, 560);
}

void TCadMetas::AoMostrar()
{
    DMMetas->AbreItens();
    // Levels 2 and 3 look at the items but write none.
    for (QPushButton *b : {btnIncluirItem, btnAlterarItem, btnExcluirItem})
        b->setEnabled(!SomenteLeitura() && !NivelConsulta());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Set after the first reading: opening the items is no change.
    QMetaObject::invokeMethod(this, [] { if (DMMetas) DMMetas->InAlterado = false; }, Qt::QueuedConnection);
    // Cleared at once as well; the queued call runs when control returns to the event loop and
    // covers changes raised while the window is still being shown.
    DMMetas->InAlterado = false;
}

int TCadMetas::ItemAtual() const
{
    // Returns 0 when no row is current, which AlterarItem and ExcluirItem treat as nothing
    // selected.
    const int linha = grdItens->LinhaAtual();
    return linha < 0 ? 0 : DMMetas->vwMetas->Valor(linha, QStringLiteral("CdItem")).toInt();
}

void TCadMetas::IncluirItem()
{
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
        // The goal is written before its first item, which needs its key.
        if (Dados->State() == TEstadoDataSet::dsInsert) {
            // Post stores the goal and Edit puts it back into editing, so the window goes on as
            // before. The items are reopened under the key that now exists. When the post fails,
            // the error is shown and no item window opens.
            Dados->Post();
            Dados->Edit();
            DMMetas->AbreItens();
        }
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    // Offers another new item after each one saved, until the window closes with something other
    // than OK. An EErro leaves r at 0 and so ends the loop too. The inner block destroys each
    // window before the grid is refreshed.
    for (;;) {
        int r = 0;
        {
            TCadItensMetas cad(this);
            try {
                r = cad.Incluir();
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        }
        DMMetas->InAlterado = true;
        DMMetas->vwMetas->Atualiza(grdItens->LinhaAtual());
        if (r != TBrwPadrao::mrOk)
            break;
    }
}

void TCadMetas::AlterarItem()
{
    const int item = ItemAtual();
    if (item <= 0) {
        grdItens->setFocus();
        MostraMensagem(MsgSemRegistrosAlteracao, TTipoMensagem::Erro);
        return;
    }
    // Taken before the window opens, so that the refresh afterwards returns to the same row.
    const int linha = grdItens->LinhaAtual();
    {
        TCadItensMetas cad(this);
        cad.CdItem = item;
        try {
            cad.Alterar(false);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    }
    DMMetas->vwMetas->Atualiza(linha);
}

void TCadMetas::ExcluirItem()
{
    const int item = ItemAtual();
    if (item <= 0) {
        grdItens->setFocus();
        MostraMensagem(MsgSemRegistrosExclusao, TTipoMensagem::Erro);
        return;
    }
    const int linha = grdItens->LinhaAtual();
    {
        TCadItensMetas cad(this);
        cad.CdItem = item;
        try {
            // The flag is raised only when Excluir reports a deletion; a refusal or an error
            // leaves it as it was.
            if (cad.Excluir())
                DMMetas->InAlterado = true;
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    }
    DMMetas->vwMetas->Atualiza(linha);
}

// Decides whether there is anything to lose before it closes. The flag is read both before and
// after the pending text is brought into the record, since that step may itself change a field.
void TCadMetas::btnCancelaClick()
{
    bool alterado = DMMetas->InAlterado || DM.Alterado;
    try {
        // Text that the record refuses counts as a change and does not stop the cancelling.
        TFieldDataLink::AtualizaRegistro(*Dados);
    } catch (const std::exception &) {
        alterado = true;
    }
    alterado = alterado || DMMetas->InAlterado;
    // The question is asked only while the button reads "Cancela", compared without its shortcut
    // mark. Under any other caption the window closes without asking.
    if (alterado && btnCancela->text().remove(QLatin1Char('&')) == QLatin1String("Cancela") &&
        !Pergunta(MsgConfirmaCancelamento, TTipoMensagem::Aviso))
        return;
    // Items already saved stay saved; only the goal's own pending change goes.
    Dados->Cancel();
    DMMetas->TabMetas->Close();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}

// ---------------------------------------------------------------------------

TBrwMetas::TBrwMetas(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwMetas"), QStringLiteral("Consulta de Metas"), ModuloBrowse(DMMetas),
                   [](QWidget *d) { return std::make_unique<TCadMetas>(d); })
{
    QToolButton *imprimir = AdicionaBotao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                                          QStyle::SP_FileDialogDetailedView);
    // When there is no glyph of that name, the standard icon given above stays.
    const QIcon glifo = GlifoBotao(QStringLiteral("Imprimir"), this);
    if (!glifo.isNull())
        imprimir->setIcon(glifo);
    connect(imprimir, &QToolButton::clicked, this, [this] { tbImprimirClick(); });
    tbImprimir->setVisible(true);
    tbImprimir->setEnabled(true);
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), 480);
}

void TBrwMetas::tbImprimirClick()
{
    // With no current row the key converts to 0 and nothing is printed.
    const int meta = ChaveLinhaAtual().toInt();
    if (meta <= 0)
        return;
    try {
        TRelMetas rel;
        rel.Imprimir(meta);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Ties the window to its name as text, so that it can be opened by that name.
void RegistraMetas() { RegistraBrowse<TBrwMetas>(QStringLiteral("TBrwMetas")); }
