/*
 * Lists suppliers, carriers, salespeople, professionals and staff in one window filtered by type,
 * category, status and text, and prints a landscape register of the active ones. Filter handlers
 * store type and category in the data module and call Atualiza, which reopens the query through
 * AbreConsulta and then sets the visible columns. Filling the combos in code raises the same
 * signals as a user's choice, so m_carregando holds the handlers back meanwhile. Type 4, staff, is
 * added and altered in a window of its own, reached through JanelasMenu. The report builds its
 * layout once and reads its query anew at each Prepara.
 */
#include "UBrwFornecedores.h"

#include "UCadFornecedores.h"
#include "UDamFornecedores.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"
#include "report/URelPadrao.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Inactive rows in red.
class TDelegadoStatus : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the option from the model; colours set before it
    // could be overwritten.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        auto *m = qobject_cast<TModeloGrade *>(const_cast<QAbstractItemModel *>(indice.model()));
        if (!m)
            return;
        const int status = m->IndiceCampo(QStringLiteral("InStatus"));
        if (status >= 0) {
            const QVariant v = m->Valor(indice.row(), status);
            // A null status is kept apart, since toInt would turn it into 0 and show the row as
            // inactive.
            if (!v.isNull() && v.toInt() == 0) {
                opcao->palette.setColor(QPalette::Text, Qt::red);
                opcao->palette.setColor(QPalette::HighlightedText, Qt::red);
            }
        }
    }
};

// Fields the query delivers for use in code and not for display; InStatus, for one, is still read
// by the delegate while its column is hidden.
const QStringList ColunasOcultas = {QStringLiteral("InTipoPessoa"), QStringLiteral("CdCnpj"), QStringLiteral("CdCpf"),
                                    QStringLiteral("CdCidade"), QStringLiteral("InStatus"), QStringLiteral("InTipo")};
} // namespace

TBrwFornecedores::TBrwFornecedores(QWidget *dono)
    : TBrwPadrao(dono, QStringLiteral("BrwFornecedores")),
      DM(*[this] {
          // Uses the shared data module if there is one and creates it otherwise. This runs in the
          // initializer list because DM is a reference and must be bound before the constructor
          // body uses it. CriouDataModule records who has to delete it.
          CriouDataModule = !DMFornecedores;
          if (!DMFornecedores)
              DMFornecedores = new TDMFornecedores(nullptr);
          return DMFornecedores;
      }())
{
    setWindowTitle(QStringLiteral("Consulta de Fornecedores"));
    DBGrid1->setModel(DM.vwFornecedores);
    DBGrid1->setItemDelegate(new TDelegadoStatus(DBGrid1));
    ColunaPadrao = QStringLiteral("DsFantasia");

    gbFiltros = new QGroupBox(QStringLiteral(" Filtros "), this);
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    auto *h = new QHBoxLayout(gbFiltros);
    h->addWidget(new QLabel(QStringLiteral("Tipo"), gbFiltros));
    cbTipo = new QComboBox(gbFiltros);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("[Todos]"), QStringLiteral("Fornecedores"), QStringLiteral("Transportadoras"),
                      QStringLiteral("Vendedores"), QStringLiteral("Profissionais"), QStringLiteral("Funcionários")});
    h->addWidget(cbTipo);
    lblCategoria = new QLabel(QStringLiteral("Categoria"), gbFiltros);
    h->addWidget(lblCategoria);
    cbCategoria = new QComboBox(gbFiltros);
    cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
    cbCategoria->setMaximumWidth(297);
    h->addWidget(cbCategoria, 1);
    chkAtivos = new QCheckBox(QStringLiteral("SOMENTE ATIVOS"), gbFiltros);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    h->addWidget(chkAtivos);
    h->addStretch();
    // Relies on the base window's outer layout being a QVBoxLayout, as the cast is not checked.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, gbFiltros);

    btnBuscaParcial = new QPushButton(QStringLiteral("Busca Parcial"), Bevel1);
    btnBuscaParcial->setObjectName(QStringLiteral("btnBuscaParcial"));
    btnBuscaParcial->setAutoDefault(false);
    // Puts the button in the row of the search box. The first item of that layout has to be a
    // nested layout; if the base window changes there, itemAt(0)->layout() would be null.
    Edit1->parentWidget()->layout()->itemAt(0)->layout()->addWidget(btnBuscaParcial);

    btnImprimir = new QToolButton(this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setText(QStringLiteral("Imprimir"));
    btnImprimir->setIcon(tbImprimir->icon());
    btnImprimir->setIconSize(QSize(24, 24));
    btnImprimir->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImprimir->setFixedSize(97, 57);
    // The print button goes below Excluir.
    const std::function<QBoxLayout *(QLayout *)> acha = [&](QLayout *l) -> QBoxLayout * {
        // Searches the layout tree depth first for the box that directly holds btnExcluir. The
        // lambda is kept in a std::function so that it can call itself, and a null layout simply
        // ends the loop.
        for (int i = 0; l && i < l->count(); ++i) {
            QLayoutItem *it = l->itemAt(i);
            if (it->widget() == btnExcluir)
                return qobject_cast<QBoxLayout *>(l);
            if (QBoxLayout *r = it->layout() ? acha(it->layout()) : nullptr)
                return r;
        }
        return nullptr;
    };
    // If no such box is found, the button stays a child of the window without a place in a layout.
    if (QBoxLayout *acoes = acha(layout()))
        acoes->insertWidget(acoes->indexOf(btnExcluir) + 1, btnImprimir);

    // This signal also fires when FormShow sets the index, hence the m_carregando test; without
    // it, opening the window would reload the list once more.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_carregando || i < 0)
            return;
        DM.InTipo = i - 1;
        Atualiza();
    });
    connect(cbCategoria, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_carregando || i < 0)
            return;
        // Cleared first, so "[Todas]" and a text without a readable code both mean no category
        // filter.
        DM.CdCategoriaFiltro = 0;
        if (i > 0) {
            const QString t = cbCategoria->itemText(i);
            // The last pair of brackets is used because the description may contain some itself:
            // "Peças [Novas] [7]" gives a = 14 and f = 16, so the code is 7.
            const int a = t.lastIndexOf(QLatin1Char('[')), f = t.lastIndexOf(QLatin1Char(']'));
            if (a >= 0 && f > a)
                DM.CdCategoriaFiltro = t.mid(a + 1, f - a - 1).trimmed().toInt();
        }
        Atualiza();
    });
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { Atualiza(); });
    connect(btnBuscaParcial, &QPushButton::clicked, this, [this] { Atualiza(); });
    connect(btnImprimir, &QToolButton::clicked, this, [this] { tbImprimirClick(); });
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
    resize(793, height());
}

// Deletes the module only if this window created it; one that already existed may be in use
// elsewhere.
TBrwFornecedores::~TBrwFornecedores()
{
    if (CriouDataModule)
        delete &DM;
}

// A negative type leaves the module's current type as it is, so the caller can open the window
// without choosing one.
int TBrwFornecedores::Executa(int InTipo, bool InAlterar, bool InMultiSelecao)
{
    if (InTipo >= 0)
        DM.InTipo = InTipo;
    return TBrwPadrao::Executa(InAlterar, InMultiSelecao);
}

// Brings the title and the combos in line with the type held in the module, without letting the
// combos trigger a reload.
void TBrwFornecedores::FormShow()
{
    TBrwPadrao::FormShow();
    setWindowTitle(CaptionConsultaFornecedores(DM.InTipo));
    m_carregando = true;
    // The reverse of the handler's index minus 1: type 4 selects index 5, the last of the six
    // entries. The clamp keeps a type outside the list from leaving the combo without a selection.
    cbTipo->setCurrentIndex(std::clamp(DM.InTipo + 1, 0, cbTipo->count() - 1));
    m_carregando = false;
    CarregaCategorias();
}

void TBrwFornecedores::CarregaCategorias()
{
    // clear, addItem and setCurrentIndex can each emit currentIndexChanged; unguarded, the handler
    // would overwrite the very filter that is to be restored below.
    m_carregando = true;
    cbCategoria->clear();
    cbCategoria->addItem(QStringLiteral("[Todas]"));
    int escolhido = 0;
    TQuery *q = DM.qCategorias;
    q->Close();
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const int cd = q->FieldByName(QStringLiteral("CdCategoria")).AsInteger();
        cbCategoria->addItem(q->FieldByName(QStringLiteral("DsCategoria")).AsString() + QStringLiteral(" [") +
                             QString::number(cd) + QStringLiteral("]"));
        if (cd == DM.CdCategoriaFiltro)
            escolhido = cbCategoria->count() - 1;
    }
    q->Close();
    // Drops a filter whose category is no longer offered, so that the list matches the "[Todas]"
    // on display.
    if (escolhido == 0)
        DM.CdCategoriaFiltro = 0;
    cbCategoria->setCurrentIndex(escolhido);
    const bool visivel = cbCategoria->count() > 1;
    cbCategoria->setVisible(visivel);
    lblCategoria->setVisible(visivel);
    // Released only after the index is set, since that change must not reach the handler either.
    m_carregando = false;
}

void TBrwFornecedores::AbreConsulta()
{
    // The type and category filter are already in the module; only what the window itself holds is
    // passed here. Without a login the reseller code is 0.
    AbreGrade(*DM.vwFornecedores, DM.SqlLista, {QStringLiteral("CdFornecedor")},
              DM.ParametrosLista(chkAtivos->isChecked() ? 1 : 0, InProdutos, Edit1->text(), ColunaOrdem,
                                 Login ? Login->CdRevenda : 0));
}

// Reloads the list and then hides columns again, since the columns belong to the query just
// opened. A database error is shown here and not passed on.
void TBrwFornecedores::Atualiza()
{
    try {
        TBrwPadrao::Atualiza();
    } catch (const EErro &e) {
        // Closes the grid and empties the info label, so no old rows remain that could be taken
        // for the result of the new filters.
        DM.vwFornecedores->Fecha();
        labelInfo->clear();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    TModeloGrade *m = DM.vwFornecedores;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString nome = m->NomeCampo(c);
        bool oculta = false;
        for (const QString &o : ColunasOcultas)
            oculta = oculta || o.compare(nome, Qt::CaseInsensitive) == 0;
        // The category column follows the combo: with only "[Todas]" in it there is nothing to
        // tell apart.
        if (nome.compare(QLatin1String("DsCategoria"), Qt::CaseInsensitive) == 0)
            oculta = cbCategoria->count() <= 1;
        DBGrid1->setColumnHidden(c, oculta);
    }
}

void TBrwFornecedores::Incluir()
{
    if (DM.InTipo == 4) {
        JanelasMenu::Abre(QStringLiteral("TCadFuncionarios.Incluir"), this);
    } else {
        TCadFornecedores cad(this);
        // Zero means no current supplier while a new one is entered; after mrOk the module holds
        // the new key, which becomes ChaveAtual.
        DM.CdFornecedorAtual = 0;
        if (cad.Incluir() == mrOk)
            ChaveAtual = DM.CdFornecedorAtual;
    }
}

void TBrwFornecedores::Alterar(const QVariant &Chave)
{
    // Set before either branch. The staff window also gets the key as an argument, while
    // TCadFornecedores is given none and depends on this value.
    DM.CdFornecedorAtual = Chave.toInt();
    if (DM.InTipo == 4) {
        JanelasMenu::Abre(QStringLiteral("TCadFuncionarios.Alterar"), this, {Chave});
    } else {
        TCadFornecedores cad(this);
        cad.Alterar(false);
    }
}

void TBrwFornecedores::Excluir(const QVariant &Chave)
{
    DM.CdFornecedorAtual = Chave.toInt();
    TCadFornecedores cad(this);
    cad.Excluir();
}

void TBrwFornecedores::tbImprimirClick()
{
    btnImprimir->setEnabled(false);
    // The destructor turns the button on again on every way out, including an exception. Until
    // then a second click cannot start another report.
    struct TReabilita {
        QToolButton *b;
        ~TReabilita() { b->setEnabled(true); }
    } reabilita{btnImprimir};
    try {
        TRelFornecedores rel(this);
        rel.Imprimir();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------------------

QString TRelFornecedores::Documento(int InTipoPessoa, const QString &CdCnpj, const QString &CdCpf)
{
    // A natural person has no CNPJ: the list shows the CPF.
    return InTipoPessoa == 0 ? FormataCpf(CdCpf) : FormataCnpj(CdCnpj);
}

// Joins the numbers present with slashes and puts the area code on the first only: 11, 33334444,
// fax 33335555 and no mobile give "(11)33334444/33335555".
QString TRelFornecedores::Telefones(const QString &DsDDD, const QString &DsTelefone, const QString &DsFax,
                                    const QString &DsCelular)
{
    QString t;
    if (!DsTelefone.isEmpty())
        t = QStringLiteral("(") + DsDDD + QStringLiteral(")") + DsTelefone;
    if (!DsFax.isEmpty())
        t += QStringLiteral("/") + DsFax;
    if (!DsCelular.isEmpty())
        t += QStringLiteral("/") + DsCelular;
    return t;
}

// Lays out the page once. The cells hold functions, not values, and these read the query's current
// row while the pages are being prepared.
TRelFornecedores::TRelFornecedores(QObject *dono)
    : QObject(dono), qFornecedores(new TQuery(this))
{
    // Takes the active suppliers of every type, whatever is filtered in the browse. The key as
    // second sort field gives equal trade names a fixed order.
    qFornecedores->SQL = QStringLiteral(
        "SELECT F.CdFornecedor, F.DsFantasia, F.DsFornecedor, F.CdCnpj, F.CdCpf, F.InTipoPessoa,"
        " F.CdIe, C.DsCidade, C.CdEstado, C.DsDdd, F.DsTelefone, F.DsFax, F.DsCelular, F.DsEmail"
        " FROM Fornecedores F LEFT OUTER JOIN Cidades C ON F.CdCidade = C.CdCidade"
        " WHERE F.InStatus = 1 ORDER BY F.DsFantasia, F.CdFornecedor");
    QuickRep1.Titulo = QStringLiteral("Pedido");
    QuickRep1.Orientacao = TOrientacaoPapel::Paisagem;
    QuickRep1.NomeFonte = QStringLiteral("Arial");
    QuickRep1.TamanhoFonte = 7;
    // Read after the orientation is set, because the usable width depends on it.
    const double largura = QuickRep1.LarguraUtil();

    TRelBanda *titulo = QuickRep1.CabecalhoPagina(20);
    m_logo = titulo->Adiciona<TRelImagem>(0, 0, 35, 16);
    // Leaves 40 mm free on each side, for the logo on the left and the page number and time on the
    // right.
    auto *t = titulo->Rotulo(40, 2, largura - 80, 6, QStringLiteral("Relatório Cadastral de Fornecedores"));
    t->Fonte.Tamanho = 11;
    t->Fonte.Negrito = true;
    m_memo = titulo->Adiciona<TRelMemo>(40, 9, largura - 80, 4);
    auto *pagina = titulo->Adiciona<TRelNumeroPagina>(largura - 40, 0, 40, 4);
    pagina->Formato = QStringLiteral("Pág.: %1/%2");
    pagina->Alinhamento = Qt::AlignRight;
    auto *hora = titulo->Adiciona<TRelDataHora>(largura - 40, 5, 40, 4);
    hora->Alinhamento = Qt::AlignRight;

    // Columns: x and width in mm.
    struct TColuna {
        const char *Titulo;
        double x, w;
    };
    // Each column starts 1 mm after the previous one ends: 0 + 12 + 1 = 13, then 13 + 35 + 1 = 49,
    // up to the last, which ends at 277. Widening one means moving all those to its right.
    // Headings and cells share this table.
    static const TColuna Colunas[] = {{"Cód.", 0, 12},          {"Fornecedor", 13, 35},   {"Razão Social", 49, 55},
                                      {"Cidade/UF", 105, 35},   {"CNPJ", 141, 30},        {"Telefone/Fax", 172, 45},
                                      {"E-mail", 218, 38},      {"Insc. Est.", 257, 20}};
    TRelBanda *cab = QuickRep1.CabecalhoColunas(6);
    for (const TColuna &c : Colunas) {
        auto *r = cab->Rotulo(c.x, 1, c.w, 4, QString::fromUtf8(c.Titulo));
        r->Fonte.Negrito = true;
    }
    cab->Adiciona<TRelLinha>(0, 5.5, largura, 0);

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    TQuery *q = qFornecedores;
    const auto texto = [det](const TColuna &c, std::function<QVariant()> valor) {
        auto *e = det->Adiciona<TRelTexto>(c.x, 0.3, c.w, 4);
        e->Valor = std::move(valor);
    };
    // Captured by copy in the cell functions below, which outlive this constructor; a reference to
    // this local would dangle.
    const auto campo = [q](const char *nome) { return q->FieldByName(QString::fromLatin1(nome)).AsString(); };
    texto(Colunas[0], [campo] { return campo("CdFornecedor"); });
    texto(Colunas[1], [campo] { return campo("DsFantasia"); });
    texto(Colunas[2], [campo] { return campo("DsFornecedor"); });
    texto(Colunas[3], [campo] {
        // Without a city the cell stays blank instead of showing a lone slash.
        return campo("DsCidade").isEmpty() ? QString() : campo("DsCidade") + QStringLiteral("/") + campo("CdEstado");
    });
    texto(Colunas[4], [q, campo] {
        return Documento(q->FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), campo("CdCnpj"), campo("CdCpf"));
    });
    texto(Colunas[5], [campo] { return Telefones(campo("DsDdd"), campo("DsTelefone"), campo("DsFax"), campo("DsCelular")); });
    texto(Colunas[6], [campo] { return campo("DsEmail"); });
    texto(Colunas[7], [campo] { return campo("CdIe"); });
}

TRelFornecedores::~TRelFornecedores() = default;

// Rereads the suppliers and returns the finished pages, or null when there are none. Errors from
// opening the query go to the caller.
std::shared_ptr<const TPaginasRelatorio> TRelFornecedores::Prepara()
{
    m_memo->Linhas.clear();
    qFornecedores->Close();
    qFornecedores->Open();
    if (qFornecedores->IsEmpty()) {
        qFornecedores->Close();
        return nullptr;
    }
    // Logo and font are taken at each run, so changed settings apply to the next print.
    if (DMParametros) {
        CarregaImagem(m_logo->Imagem, DMParametros->DsLogotipoRelatorio);
        FonteRelatorio(QuickRep1, DMParametros->DsFontePadrao);
    }
    QuickRep1.Linhas = LinhasDe(*qFornecedores);
    auto paginas = QuickRep1.Prepara();
    // Closed only after the pages are made, since the cells read their fields from the open query.
    qFornecedores->Close();
    return paginas;
}

// A null result means no active supplier, which is told to the user instead of opening an empty
// preview.
void TRelFornecedores::Imprimir()
{
    const auto paginas = Prepara();
    if (!paginas) {
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return;
    }
    TPreview::MostraEAguarda(paginas);
}
