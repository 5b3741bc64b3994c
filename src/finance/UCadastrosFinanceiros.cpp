/*
 * Keeps three small registries: management classes, collection types with a wallet per bank, and
 * notaries. A data module, reached through a global pointer, holds the queries, captions, required
 * fields and row rules; a browse lists the rows and creates the edit form. Bound fields work on
 * the row directly, while combos and check boxes are copied by hand: AoMostrar takes them from the
 * row and AntesOK writes them back while the row is being edited. The edit forms dereference the
 * global pointers as they are built, so the module has to exist before its form.
 */
#include "UCadastrosFinanceiros.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/UBancosContas.h"
#include "registries/UCamposEnderecoCnpj.h"
#include "registries/UCidades.h"
#include "registries/URegistroJanelas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// The module constructors below do not set these pointers, but the destructors clear them. Code
// that creates a module must therefore assign its pointer before an edit form of that registry is
// built.
TDMClasses *DMClasses = nullptr;
TDMTiposCobranca *DMTiposCobranca = nullptr;
TDMCartorios *DMCartorios = nullptr;

namespace {
// Headings (synthetic classes) drawn in bold, in the grid's colours.
class TClassesNegrito : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the background itself and then lets the style draw the rest with the selection state
    // removed, so that the grid's own colours win over the style's highlight.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o = option;
        // Fills the copy with the index's text, font and colours. It has to run before the changes
        // below, which it would otherwise overwrite.
        initStyleOption(&o, indice);
        const bool selecionada = o.state & QStyle::State_Selected;
        // Rows count from 0 here, so row 0, the first on screen, takes CorImpar and row 1 takes
        // CorPar.
        const QColor fundo = selecionada ? TDBGrid::CorSelecionada
                                         : (indice.row() % 2 == 0 ? TDBGrid::CorImpar : TDBGrid::CorPar);
        p->fillRect(o.rect, fundo);
        // The style paints this brush too. Giving it the same colour stops a background set by the
        // model from covering the fill above.
        o.backgroundBrush = fundo;
        o.palette.setColor(QPalette::Text, selecionada ? QColor(Qt::white) : QColor(Qt::black));
        o.palette.setColor(QPalette::HighlightedText, o.palette.color(QPalette::Text));
        // indice.model() is const and the cast target is not, hence the const_cast. With a model
        // of another type m is null, and the bold then depends on the selection alone.
        auto *m = qobject_cast<TModeloGrade *>(const_cast<QAbstractItemModel *>(indice.model()));
        // InTipo is read by field name from the row, so every cell of a synthetic class turns bold
        // and not just the type column.
        o.font.setBold(selecionada ||
                       (m && m->Valor(indice.row(), QStringLiteral("InTipo")).toString() == QLatin1String("S")));
        // Without these flags the style draws neither its highlight nor a focus frame. The
        // selection was already read into selecionada, so it is not lost.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (const QWidget *w = option.widget)
            w->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    }
};

// The entries are more than captions: callers store either the first letter or the index of the
// chosen one. Rewording or reordering a list can therefore change what goes to the database.
QComboBox *Lista(QWidget *dono, const char *nome, const QStringList &itens)
{
    auto *c = new QComboBox(dono);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    return c;
}

// The box is not bound to a column. The form that creates it has to load it in AoMostrar and store
// it in AntesOK.
QCheckBox *Caixa(QWidget *dono, const char *nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, dono);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// The first letter of a list's entry, as the column stores it.
QString Letra(const QComboBox *c) { return c->currentText().left(1); }

// Tolerates a missing parameters module, so the browse constructors can call it without testing
// DMParametros themselves.
QString Fonte() { return DMParametros ? DMParametros->DsFontePadrao : QString(); }
} // namespace

// ---------------------------------------------------------------------------
// Management classes

TDMClasses::TDMClasses(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Classes"), QStringLiteral("CdClasse"),
                  QStringLiteral("CdClasse"),
                  QStringLiteral("SELECT CdClasse, DsClasse, InNatureza, InTipo FROM Classes"), false)
{
    DefineColunas({{"CdClasse", "Código"}, {"DsClasse", "Classe"}, {"InNatureza", "Natureza"}, {"InTipo", "Tipo"}});
    Obrigatorios = {{"CdClasse", "Código"}, {"DsClasse", "Classe"}};
    // A new class starts as "A" and "C", which AoMostrar shows as Analítica and Crédito, the first
    // entry of each list.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(QStringLiteral("A"));
        ds.FieldByName(QStringLiteral("InNatureza")).SetValue(QStringLiteral("C"));
    };
    // The class code is typed by the user and is the key, so surrounding spaces are cut before
    // saving: " 1.01 " is stored as "1.01".
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &codigo = ds.FieldByName(QStringLiteral("CdClasse"));
        codigo.SetValue(codigo.AsString().trimmed());
    };
}

// Clearing the pointer lets later code find out by a null test that the module is gone.
TDMClasses::~TDMClasses() { DMClasses = nullptr; }

TCadClasses::TCadClasses(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadClasses"), QStringLiteral("Cadastro de Classe"), *DMClasses)
{
    EscCancela = true;
    CancelaPergunta = false;
    Campo("CdClasse", "Código", {.Maiusculas = true, .Largura = 110});
    Campo("DsClasse", "Classe");
    // The order must agree with AoMostrar, which picks index 0 or 1, and the first letters with
    // AntesOK, which stores "A" or "S".
    cbTipo = Lista(this, "cbTipo", {QStringLiteral("Analítica"), QStringLiteral("Sintética")});
    Linha(QStringLiteral("Tipo"), cbTipo);
    cbNatureza = Lista(this, "cbNatureza", {QStringLiteral("Crédito"), QStringLiteral("Débito")});
    Linha(QStringLiteral("Natureza"), cbNatureza);
    Fecha();
    resize(460, height());
}

// Loads the two lists from the row. A value other than "S" or "D", an empty one included, falls
// back to index 0. The lists are unbound, so read-only mode has to be applied to them here.
void TCadClasses::AoMostrar()
{
    cbTipo->setCurrentIndex(Dados->FieldByName(QStringLiteral("InTipo")).AsString() == QLatin1String("S") ? 1 : 0);
    cbNatureza->setCurrentIndex(Dados->FieldByName(QStringLiteral("InNatureza")).AsString() == QLatin1String("D") ? 1 : 0);
    cbTipo->setEnabled(!SomenteLeitura());
    cbNatureza->setEnabled(!SomenteLeitura());
}

// Stores the first letter of the chosen entries, so "Sintética" becomes "S" and "Débito" becomes
// "D". When the row is not being edited it is left untouched.
void TCadClasses::AntesOK()
{
    if (!Editando(*Dados))
        return;
    Dados->FieldByName(QStringLiteral("InTipo")).SetValue(Letra(cbTipo));
    Dados->FieldByName(QStringLiteral("InNatureza")).SetValue(Letra(cbNatureza));
}

TBrwClasses::TBrwClasses(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwClasses"), QStringLiteral("Consulta de Classes Gerenciais"),
                   ModuloBrowse(DMClasses), [](QWidget *d) { return std::make_unique<TCadClasses>(d); })
{
    // A view does not take ownership of its delegate, so the grid is passed as parent to have it
    // deleted along with the grid.
    DBGrid1->setItemDelegate(new TClassesNegrito(DBGrid1));
    ConfiguraForm(this, Fonte(), 480);
}

// ---------------------------------------------------------------------------
// Collection types

TDMTiposCobranca::TDMTiposCobranca(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("TiposCobranca"),
                  QStringLiteral("CdTipoCobranca"), QStringLiteral("DsTipoCobranca"),
                  QStringLiteral("SELECT CdTipoCobranca, DsTipoCobranca FROM TiposCobranca"), true),
      TabBancos(new TQuery(this)), vwBancos(new TModeloGrade(this))
{
    DefineColunas({{"CdTipoCobranca", "Código"}, {"DsTipoCobranca", "Tipo de Cobrança"}});
    Obrigatorios = {{"DsTipoCobranca", "Tipo de Cobrança"}};
    // The flags start at 0 and not null. For InFormaPagamento, 0 is also the index of "Dinheiro"
    // in the form's list.
    ValoresIniciais = [](TDataSet &ds) {
        for (const char *c : {"InSolicitaConta", "InFormaPagamento", "InCobrancaExterna"})
            ds.FieldByName(QLatin1String(c)).SetValue(0);
    };

    // Reads the wallets of a single type. The parameter is the master key, which AbreBancos ties
    // to the current row of Tab.
    TabBancos->SQL = QStringLiteral("SELECT * FROM TiposCobrancaBancos WHERE CdTipoCobranca = :CdTipoCobranca"
                                    " ORDER BY CdBanco");
    TabBancos->UpdateTable = QStringLiteral("TiposCobrancaBancos");
    // A wallet is identified by type and bank together; neither column is enough to update or
    // delete one row of the table.
    TabBancos->KeyFields = {QStringLiteral("CdTipoCobranca"), QStringLiteral("CdBanco")};
    // DsBanco belongs to Bancos and not to the wallets table, so it is computed for display and is
    // not part of what gets saved.
    TabBancos->AddCampoCalculado(QStringLiteral("DsBanco"), TTipoCampo::Texto);
    // Looks the bank's name up from its code. The name is blank while no bank has been entered or
    // when the parameters module is missing.
    TabBancos->OnCalcFields = [](TDataSet &ds) {
        const QString banco = ds.FieldByName(QStringLiteral("CdBanco")).AsString().trimmed();
        ds.FieldByName(QStringLiteral("DsBanco"))
            .SetValue(banco.isEmpty() || !DMParametros ? QString() : DMParametros->DescricaoBanco(banco));
    };
    // The wallet form does not show the type code, so a new wallet takes it from the current row
    // of Tab. That row must already have its code.
    TabBancos->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdTipoCobranca")).SetValue(Tab->FieldByName(QStringLiteral("CdTipoCobranca")).Value());
    };
    // Last check before a wallet is written. The exception stops the post and carries the field
    // name, and Carteira shows it if it gets that far.
    TabBancos->BeforePost = [](TDataSet &ds) {
        TField &banco = ds.FieldByName(QStringLiteral("CdBanco"));
        if (banco.AsString().trimmed().isEmpty())
            throw EErroValidacao(QStringLiteral("CdBanco"), FormataMsg(MsgNaoInformado, {QStringLiteral("Banco")}));
        TField &carteira = ds.FieldByName(QStringLiteral("DsCarteira"));
        // A null wallet code stays null; converting it regardless would turn it into an empty
        // text.
        if (!carteira.IsNull())
            carteira.SetValue(carteira.AsString().toUpper());
    };
    // The type code is the same in all rows of this grid, so it is hidden although the query
    // returns it.
    vwBancos->OcultaCampos({QStringLiteral("CdTipoCobranca")});
    vwBancos->DefineTitulo(QStringLiteral("CdBanco"), QStringLiteral("Banco"));
    vwBancos->DefineTitulo(QStringLiteral("DsBanco"), QStringLiteral("Nome do Banco"));
    vwBancos->DefineTitulo(QStringLiteral("DsCarteira"), QStringLiteral("Carteira"));
}

TDMTiposCobranca::~TDMTiposCobranca() { DMTiposCobranca = nullptr; }

// Opens the same wallets twice: TabBancos for editing and vwBancos for the grid, with the bank's
// name joined in. The LEFT JOIN keeps a wallet in the grid even when its bank has no row in
// Bancos. Within one type CdBanco alone identifies the row.
void TDMTiposCobranca::AbreBancos()
{
    AbreDetalhe(*Tab, QStringLiteral("CdTipoCobranca"), *TabBancos, QStringLiteral("CdTipoCobranca"), *vwBancos,
                QStringLiteral("SELECT T.CdBanco, B.DsBanco, T.DsCarteira, T.CdTipoCobranca FROM TiposCobrancaBancos T"
                               " LEFT JOIN Bancos B ON B.CdBanco = T.CdBanco WHERE T.CdTipoCobranca = :CdTipoCobranca"),
                {QStringLiteral("CdBanco")});
}

TCadTiposCobrancaBancos::TCadTiposCobrancaBancos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadTiposCobrancaBancos"),
                 QStringLiteral("Cadastro de Carteira (Tipo de Cobrança x Banco)"), *DMTiposCobranca,
                 DMTiposCobranca->TabBancos)
{
    // This form edits TabBancos, given to the base constructor, and not the module's main table.
    CancelaPergunta = false;
    TCustomDBEdit *banco = CampoCodigo(
        "CdBanco", "Banco", {}, [this]() -> QVariant {
            // A picked bank that DMParametros does not know is turned into a null value, the same
            // result as picking nothing.
            const QVariant cd = EscolheCadastro<TBrwBancosContas>(this);
            if (!cd.isNull() && DMParametros && !DMParametros->ExisteBanco(cd.toString()))
                return QVariant();
            return cd;
        },
        QStringLiteral("sbBancos"), QStringLiteral("Consulta Bancos"), QStringLiteral("DsBanco"));
    banco->setObjectName(QStringLiteral("CdBanco"));
    // A typed code goes through the same existence test as a picked one. Without DMParametros no
    // code is accepted.
    ConfereCodigoTexto(*this, banco, QStringLiteral("Banco"),
                       [](const QString &cd) { return DMParametros && DMParametros->ExisteBanco(cd); });
    Campo("DsCarteira", "Carteira", {.Maiusculas = true, .Largura = 140});
    Fecha();
    resize(460, height());
}

// TabBancos already holds just the current type's wallets, so the bank is enough to find the row.
// The caller must fill CdBanco before altering or deleting.
bool TCadTiposCobrancaBancos::PosicionaLinha()
{
    return Dados->Locate(QStringLiteral("CdBanco"), {CdBanco});
}

TCadTiposCobranca::TCadTiposCobranca(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadTiposCobranca"), QStringLiteral("Cadastro de Tipo de Cobrança"),
                 *DMTiposCobranca)
{
    Campo("DsTipoCobranca", "Descrição");
    // The index itself is stored in InFormaPagamento: 0 Dinheiro, 1 Cheque, 2 Cartão, 3 Outras.
    // New entries belong at the end, and the upper limit in AoMostrar has to grow with them.
    cbForma = Lista(this, "cbForma", {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartão"),
                                      QStringLiteral("Outras")});
    Linha(QStringLiteral("Forma"), cbForma);
    cbxSolicitaConta = Caixa(this, "cbxSolicitaConta", QStringLiteral("Solicita Conta para Depósito"));
    Linha(QString(), cbxSolicitaConta);
    cbxCobrancaExterna = Caixa(this, "cbxCobrancaExterna", QStringLiteral("Cobrança Externa (assessoria etc.)"));
    Linha(QString(), cbxCobrancaExterna);
    gbCarteiras = Grupo(QStringLiteral(" Código da Carteira x Bancos "));
    grdBancos = new TDBGrid(this);
    grdBancos->setObjectName(QStringLiteral("grdBancos"));
    grdBancos->setModel(DMTiposCobranca->vwBancos);
    grdBancos->setMinimumHeight(120);
    btnIncluirBanco = new QPushButton(QStringLiteral("Incluir"), this);
    btnAlterarBanco = new QPushButton(QStringLiteral("Alterar"), this);
    btnExcluirBanco = new QPushButton(QStringLiteral("Excluir"), this);
    auto *botoes = new QWidget(this);
    auto *v = new QVBoxLayout(botoes);
    v->setContentsMargins(0, 0, 0, 0);
    // Numbers the buttons for Carteira: 0 includes, 1 alters, 2 deletes. The order of the loop's
    // list must match those numbers.
    int operacao = 0;
    for (QPushButton *b : {btnIncluirBanco, btnAlterarBanco, btnExcluirBanco}) {
        b->setObjectName(QStringLiteral("btn") + b->text() + QStringLiteral("Banco"));
        b->setAutoDefault(false);
        v->addWidget(b);
        // operacao is captured by value; by reference, the clicks would use a variable that no
        // longer exists once the constructor ends.
        connect(b, &QPushButton::clicked, this, [this, operacao] { Carteira(operacao); });
        ++operacao;
    }
    v->addStretch();
    Linha(QString(), grdBancos, botoes);
    FimGrupo();
    Fecha();
    // A double click acts as Alterar, but a signal does not respect the button's state by itself.
    // The test keeps it from working on a new or read-only type.
    connect(grdBancos, &TDBGrid::DblClick, this, [this] {
        if (btnAlterarBanco->isEnabled())
            Carteira(1);
    });
    // The unbound controls go to the row as they change, so that Cancela
    // knows the type was changed.
    connect(cbxSolicitaConta, &QCheckBox::toggled, this, [this] { AntesOK(); });
    connect(cbxCobrancaExterna, &QCheckBox::toggled, this, [this] { AntesOK(); });
    connect(cbForma, &QComboBox::currentIndexChanged, this, [this] { AntesOK(); });
    // Without bank remittance the wallets are not asked for at all.
    if (!DMParametros || !DMParametros->InRemessaBancaria)
        gbCarteiras->hide();
    // Measured after the wallets may have been hidden, so the window does not keep room for an
    // absent group.
    resize(520, minimumSizeHint().height());
}

void TCadTiposCobranca::AoMostrar()
{
    auto f = [this](const char *c) -> TField & { return Dados->FieldByName(QLatin1String(c)); };
    cbxSolicitaConta->setChecked(f("InSolicitaConta").AsInteger() == 1);
    cbxCobrancaExterna->setChecked(f("InCobrancaExterna").AsInteger() == 1);
    // Keeps the index within the list: a stored 7 shows as 3, "Outras", and a negative number as
    // 0, "Dinheiro".
    cbForma->setCurrentIndex(std::clamp(f("InFormaPagamento").AsInteger(), 0, 3));
    for (QWidget *w : std::initializer_list<QWidget *>{cbForma, cbxSolicitaConta, cbxCobrancaExterna})
        w->setEnabled(!SomenteLeitura());
    // A new type has no code yet: its wallets are entered once it is saved.
    const bool novo = Dados->State() == TEstadoDataSet::dsInsert;
    for (QPushButton *b : {btnIncluirBanco, btnAlterarBanco, btnExcluirBanco})
        b->setEnabled(!novo && !SomenteLeitura());
    // isHidden tells whether the group was hidden on purpose. isVisible would also be false while
    // the form itself is not yet on screen, and the wallets would then stay unopened.
    if (!gbCarteiras->isHidden())
        DMTiposCobranca->AbreBancos();
}

// Writes the three unbound controls together, as 1 or 0 for the boxes and as the index for the
// form of payment.
void TCadTiposCobranca::AntesOK()
{
    if (!Editando(*Dados))
        return;
    Dados->FieldByName(QStringLiteral("InSolicitaConta")).SetValue(cbxSolicitaConta->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InCobrancaExterna")).SetValue(cbxCobrancaExterna->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InFormaPagamento")).SetValue(cbForma->currentIndex());
}

void TCadTiposCobranca::closeEvent(QCloseEvent *e)
{
    TCadPadrao::closeEvent(e);
    // The base class may refuse to close. The wallets are closed only once it has accepted, so a
    // form that stays open keeps them.
    if (e->isAccepted())
        DMTiposCobranca->TabBancos->Close();
}

// Runs the wallet form for the operation numbers set in the constructor, using the row selected in
// the grid.
void TCadTiposCobranca::Carteira(int operacao)
{
    TCadTiposCobrancaBancos cad(this);
    // Taken before the form opens, since it names the wallet to act on and is also handed to the
    // refresh afterwards. It is negative when no row is current, and CdBanco then stays empty.
    const int linha = grdBancos->LinhaAtual();
    if (linha >= 0)
        cad.CdBanco = DMTiposCobranca->vwBancos->Valor(linha, QStringLiteral("CdBanco")).toString();
    // Errors are shown here and go no further, so the grid is refreshed whether or not the
    // operation worked.
    try {
        if (operacao == 0)
            cad.Incluir();
        else if (operacao == 1)
            cad.Alterar(false);
        else
            cad.Excluir();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    DMTiposCobranca->vwBancos->Atualiza(linha);
}

TBrwTiposCobranca::TBrwTiposCobranca(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwTiposCobranca"), QStringLiteral("Consulta de Tipos de Cobrança"),
                   ModuloBrowse(DMTiposCobranca), [](QWidget *d) { return std::make_unique<TCadTiposCobranca>(d); })
{
    ConfiguraForm(this, Fonte(), 480);
}

// ---------------------------------------------------------------------------
// Notaries

TDMCartorios::TDMCartorios(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Cartorios"), QStringLiteral("CdCartorio"),
                  QStringLiteral("DsCartorio"),
                  QStringLiteral("SELECT T.CdCartorio, T.DsCartorio, C.DsCidade, T.CdCep, C.DsDdd AS DsDDD, T.DsTelefone,"
                                 " regexp_replace(COALESCE(T.CdCnpj, ''),"
                                 " '^([0-9]{2})([0-9]{3})([0-9]{3})([0-9]{4})([0-9]{2})$', '\\1.\\2.\\3/\\4-\\5')"
                                 " AS CdCpfCnpj, T.InStatus"
                                 " FROM Cartorios T LEFT JOIN Cidades C ON C.CdCidade = T.CdCidade WHERE TRUE"),
                  true)
{
    // CdCpfCnpj arrives already punctuated by the list query: fourteen digits such as
    // 01234567000189 become 01.234.567/0001-89, and a text of any other shape passes unchanged.
    // InStatus gets no caption because it serves only to colour the row.
    DefineColunas({{"CdCartorio", "Código"}, {"DsCartorio", "Nome do Cartório"}, {"DsCidade", "Cidade"},
                   {"CdCep", "CEP"}, {"DsDDD", "DDD"}, {"DsTelefone", "Telefone"}, {"CdCpfCnpj", "CPF/CNPJ"}});
    Obrigatorios = {{"DsCartorio", "Cartório"}};
    // The code the row will probably get shows before saving.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdCartorio"))
            .SetValue(ProximoCodigoPrevisto(QStringLiteral("Cartorios"), QStringLiteral("CdCartorio")));
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
    };
    // Notaries whose status is set and differs from 1 appear in red. A null status returns an
    // invalid colour, which means no colour of its own.
    vw->CorTexto = [this](int linha) {
        const QVariant s = vw->Valor(linha, QStringLiteral("InStatus"));
        return !s.isNull() && s.toInt() != 1 ? QColor(Qt::red) : QColor();
    };
    // The list query gets city and area code from its join, whereas the edited row has them as
    // calculated fields, handled by CalculaCidadeCnpj. They must be declared before that function
    // can use them.
    for (const char *c : {"DsCidade", "DsDDD", "CdEstado", "CdCpfCnpj"})
        Tab->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    Tab->OnCalcFields = CalculaCidadeCnpj;
}

TDMCartorios::~TDMCartorios() { DMCartorios = nullptr; }

TCadCartorios::TCadCartorios(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCartorios"), QStringLiteral("Cadastro de Cartório"), *DMCartorios)
{
    CancelaPergunta = false;
    // Read-only because the number shown for a new notary is just a forecast.
    Campo("CdCartorio", "Código", {.SoLeitura = true, .Largura = 80});
    Campo("DsCartorio", "Nome do Cartório");
    CamposEndereco(*this, QStringLiteral("Complemento"));
    CampoTelefone(*this, QStringLiteral("DsTelefone"), QStringLiteral("Telefone"));
    edtCnpj = CampoCnpj(*this);
    cbxAtivo = Caixa(this, "cbxAtivo", QStringLiteral("Ativo/Inativo"));
    Linha(QString(), cbxAtivo);
    Fecha();
    resize(520, height());
}

void TCadCartorios::AoMostrar()
{
    cbxAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
    cbxAtivo->setEnabled(!SomenteLeitura());
    // Read again whenever the form shows a row, so a change of the parameter takes effect without
    // rebuilding the form. Without DMParametros the check is off.
    edtCnpj->Validar = DMParametros && DMParametros->InValidaCpfCnpj;
}

void TCadCartorios::AntesOK()
{
    if (Editando(*Dados))
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbxAtivo->isChecked() ? 1 : 0);
}

TBrwCartorios::TBrwCartorios(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCartorios"), QStringLiteral("Consulta de Cartórios"),
                   ModuloBrowse(DMCartorios), [](QWidget *d) { return std::make_unique<TCadCartorios>(d); })
{
    CheckBox1 = new QCheckBox(QStringLiteral("SOMENTE ATIVOS"), Bevel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked before the signal is connected, so that building the window does not trigger
    // Atualiza.
    CheckBox1->setChecked(true);
    // The flag lives in the module, which can outlast this window. It is reset here to agree with
    // the freshly ticked box.
    DMCartorios->SomenteAtivos = true;
    // Puts the box beside the search controls, in the first row of the panel's layout. If the
    // layout has another shape, the box stays a child of Bevel1 without a place in a layout.
    if (auto *quadro = qobject_cast<QVBoxLayout *>(Bevel1->layout()))
        if (auto *busca = qobject_cast<QHBoxLayout *>(quadro->itemAt(0)->layout()))
            busca->addWidget(CheckBox1);
    // The flag must change before Atualiza, because AbreConsulta reads it to build the query.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        DMCartorios->SomenteAtivos = marcado;
        Atualiza();
    });
    ConfiguraForm(this, Fonte(), 520);
}

void TBrwCartorios::AbreConsulta()
{
    // Works on a copy, so the condition is not appended again to SqlLista each time the list is
    // reopened.
    QString sql = DM.SqlLista;
    // The condition can start with AND because the list query ends in WHERE TRUE.
    if (DMCartorios->SomenteAtivos)
        sql += QStringLiteral(" AND T.InStatus = 1");
    AbreGrade(*DM.vw, sql, {DM.CampoChave});
    // The status only colours the row.
    const int status = DM.vw->IndiceCampo(QStringLiteral("InStatus"));
    // The index is looked up after the query is opened, and is negative if the column is absent.
    // Hiding it leaves its value available to CorTexto.
    if (status >= 0)
        DBGrid1->setColumnHidden(status, true);
}

// ---------------------------------------------------------------------------

void RegistraCadastrosFinanceiros()
{
    // Each browse is registered twice under one name, as a window and as a picker, so a new browse
    // needs a line in both groups.
    RegistraBrowse<TBrwClasses>(QStringLiteral("TBrwClasses"));
    RegistraBrowse<TBrwTiposCobranca>(QStringLiteral("TBrwTiposCobranca"));
    RegistraBrowse<TBrwCartorios>(QStringLiteral("TBrwCartorios"));
    RegistraEscolha<TBrwClasses>(QStringLiteral("TBrwClasses"));
    RegistraEscolha<TBrwTiposCobranca>(QStringLiteral("TBrwTiposCobranca"));
    RegistraEscolha<TBrwCartorios>(QStringLiteral("TBrwCartorios"));
}
