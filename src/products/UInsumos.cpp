/*
 * Maintains inputs: the data module with its SQL, the input form with its composition, the form
 * for one composition row, the browse list and a report of what consumes an input. They share
 * state through the global DMInsumos, which must exist before a form is built. A caller sets
 * CdInsumoAtual, and CdInsumoFilhoAtual for a composition row, and the form loads its row by them.
 * After each Post of an input the module writes the stored key back to CdInsumoAtual, so the
 * audit, the composition rows and the list use the real code.
 */
#include "UInsumos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UListasCodigo.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "registries/URegistroJanelas.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Null until a window creates the module, and null again once that module is destroyed.
TDMInsumos *DMInsumos = nullptr;

// Adds one to the digits at the end and keeps their width: "A009" becomes "A010" and "A99" becomes
// "A100". An empty base starts at "1".
QString ProximaReferencia(const QString &base)
{
    if (base.isEmpty())
        return QStringLiteral("1");
    // `i` ends at the first character of the trailing digits: 1 for "A009", and the full length
    // when the text does not end in a digit.
    int i = base.size();
    while (i > 0 && base.at(i - 1).isDigit())
        --i;
    // Without a final digit the last character gives way to 1, so "ABC" becomes "AB1".
    if (i == base.size())
        return base.left(base.size() - 1) + QLatin1Char('1');
    const QString digitos = base.mid(i);
    // Digit by digit, so that a long run never overflows.
    QString novo = digitos;
    // Goes from the right: a 9 turns to 0 and carries on, and the first other digit is raised and
    // ends the loop. "199" passes through "190" and "100" to "200".
    int j = novo.size() - 1;
    for (; j >= 0; --j) {
        if (novo[j] == QLatin1Char('9')) {
            novo[j] = QLatin1Char('0');
            continue;
        }
        novo[j] = QChar(novo[j].unicode() + 1);
        break;
    }
    // Every digit was a 9, so the carry needs a new place: "99" is "00" by now and becomes "100".
    if (j < 0)
        novo.prepend(QLatin1Char('1'));
    return base.left(i) + novo;
}

// Starts at the successor of the base, so the base itself is not returned. With "A10" in use, "A9"
// leads to "A11". The query only looks and reserves nothing; the reference is taken once a row is
// stored with it.
QString ProximaReferenciaLivre(const QString &base)
{
    QString ref = ProximaReferencia(base);
    while (ValorUnico(QStringLiteral("SELECT 1 FROM Insumos WHERE CdReferencia = :r"), {{QStringLiteral("r"), ref}}).isValid())
        ref = ProximaReferencia(ref);
    return ref;
}

// ---------------------------------------------------------------------------

TDMInsumos::TDMInsumos(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Insumos"), QStringLiteral("CdInsumo"),
                  QStringLiteral("CdReferencia"), SqlLista(QString(), 0, QString(), false), true),
      TabComposicao(new TQuery(this)), vwComposicao(new TModeloGrade(this)), qInsumo(new TQuery(this)),
      qCategorias(new TQuery(this))
{
    DefineColunas({{"CdInsumo", "Código"}, {"CdReferencia", "Referência"}, {"DsInsumo", "Insumo"},
                   {"CdReferenciaGrupo", "Ref.Grupo"}, {"DsGrupoProduto", "Grupo Insumo/Produto"},
                   {"DsSiglaUnidadeMedida", "U.M."}, {"DsCategoria", "Categoria"}});
    Obrigatorios = {{"DsInsumo", "Insumo"}};
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InEstoque")).SetValue(0);
        // The code a new input will probably get shows before it is saved;
        // saving draws it again under the table's lock.
        ds.FieldByName(QStringLiteral("CdInsumo")).SetValue(ProximoCodigoPrevisto(QStringLiteral("Insumos"), QStringLiteral("CdInsumo")));
    };
    // Applied when storing, so values set by code are capitalised as well as typed ones. Null
    // stays null instead of turning into an empty text.
    RegrasAntesGravar = [](TDataSet &ds) {
        for (const char *c : {"CdReferencia", "CdSituacaoTributaria"}) {
            TField &f = ds.FieldByName(QString::fromLatin1(c));
            if (!f.IsNull())
                f.SetValue(f.AsString().toUpper());
        }
    };
    // The code shown during an inclusion is only a forecast, so the final one has to be picked up
    // after the Post. The audit, the composition rows and the browse all rely on it.
    Tab->AfterPost = [this](TDataSet &ds) {
        CdInsumoAtual = ds.FieldByName(QStringLiteral("CdInsumo")).AsInteger();
        ChaveAtual = CdInsumoAtual;
    };
    Tab->AfterOpen = [](TDataSet &ds) {
        for (const char *c : {"VlCusto", "QtEstoqueMinimo", "QtLoteEconomico", "QtSaldo", "VlUltimaCompra", "VlUltimaCotacao"})
            ds.FieldByName(QString::fromLatin1(c)).DisplayFormat = QStringLiteral("#,##0.00");
    };
    for (const char *c : {"DsGrupoProduto", "DsUnidadeMedida", "DsCategoria"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    // Fills the three description fields, which exist only in memory, from the codes in the row.
    Tab->OnCalcFields = [](TDataSet &ds) {
        auto cd = [&ds](const char *c) {
            // A null code and an absent DMParametros both give 0. Below, 0 means an empty text, so
            // DMParametros is used only when it exists.
            const TField &f = ds.FieldByName(QString::fromLatin1(c));
            return f.IsNull() || !DMParametros ? 0 : f.AsInteger();
        };
        const int g = cd("CdGrupoProduto"), u = cd("CdUnidadeMedida"), c = cd("CdCategoria");
        ds.FieldByName(QStringLiteral("DsGrupoProduto")).SetValue(g ? DMParametros->DescricaoGrupoProduto(g) : QString());
        // Shows description and abbreviation together, as in "Metro/M".
        ds.FieldByName(QStringLiteral("DsUnidadeMedida"))
            .SetValue(u ? DMParametros->DescricaoUnidadeMedida(u) + QLatin1Char('/') + DMParametros->SiglaUnidadeMedida(u)
                        : QString());
        ds.FieldByName(QStringLiteral("DsCategoria")).SetValue(c ? DMParametros->DescricaoCategoria(c) : QString());
    };

    // Holds a single composition row for the item form, found by parent and child. The grid has
    // its own query, opened in AbreComposicao.
    TabComposicao->SQL = QStringLiteral("SELECT * FROM InsumosInsumos"
                                        " WHERE CdInsumoPai = :CdInsumoPai AND CdInsumoFilho = :CdInsumoFilho");
    TabComposicao->UpdateTable = QStringLiteral("InsumosInsumos");
    TabComposicao->KeyFields = {QStringLiteral("CdInsumoPai"), QStringLiteral("CdInsumoFilho")};
    PreparaLinhaComposicao(*TabComposicao, QStringLiteral("CdInsumoFilho"));
    // The parent comes from CdInsumoAtual, so the input itself must be stored before a row is
    // added; IncluirItem sees to that.
    TabComposicao->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdInsumoPai")).SetValue(CdInsumoAtual);
    };

    for (auto [c, t] : {std::pair{"CdInsumoFilho", "Insumo"}, {"CdReferencia", "Referência"}, {"DsInsumo", "Insumo"},
                        {"DsSigla", "U.M."}, {"QtComposicao", "Quantidade"}, {"VlCusto", "Unitário"},
                        {"VlTotal", "Total"}})
        vwComposicao->DefineTitulo(QString::fromLatin1(c), QString::fromUtf8(t));
    for (const char *c : {"QtComposicao", "VlCusto", "VlTotal"})
        vwComposicao->DefineFormato(QString::fromLatin1(c), QStringLiteral("#,##0.00"));

    // Looks up the base input whose category and group TCadInsumos::Incluir copies to a new one.
    qInsumo->SQL = QStringLiteral("SELECT CdReferencia, CdGrupoProduto, CdCategoria FROM Insumos"
                                  " WHERE CdReferencia = :CdReferencia ORDER BY CdInsumo");
    qCategorias->SQL = QStringLiteral("SELECT C.CdCategoria, C.DsCategoria FROM Categori C"
                                      " WHERE EXISTS (SELECT * FROM Insumos WHERE CdCategoria = C.CdCategoria)"
                                      " ORDER BY C.DsCategoria");
}

// Another module may have become the global one in the meantime; only the module the pointer
// refers to clears it.
TDMInsumos::~TDMInsumos()
{
    if (DMInsumos == this)
        DMInsumos = nullptr;
}

// The text contains a parameter only for a filter in use: :InClassificacao for a type,
// :CdCategoria for a category above 0, :Busca for a search with a column. AbreConsulta adds its
// values under matching conditions, so the two must change together.
QString TDMInsumos::SqlLista(const QString &tipo, int categoria, const QString &coluna, bool busca)
{
    QString sql = QStringLiteral(
        "SELECT I.CdInsumo, I.CdReferencia, I.DsInsumo, G.CdReferencia AS CdReferenciaGrupo, G.DsGrupoProduto,"
        " U.DsSigla AS DsSiglaUnidadeMedida, C.DsCategoria, I.VlCusto, I.InVariavel, I.CdGrupoProduto,"
        " I.CdUnidadeMedida, I.QtEstoqueMinimo, I.QtLoteEconomico, I.QtSaldo, I.QtProducao, I.QtCompras,"
        " I.DtUltimaCompra, I.VlUltimaCompra"
        " FROM Insumos I"
        " LEFT OUTER JOIN GruposProduto G ON I.CdGrupoProduto = G.CdGrupoProduto"
        " LEFT OUTER JOIN UnidMed U ON I.CdUnidadeMedida = U.CdUnidadeMedida");
    // Without a type, inputs that have no category must stay in the list. With one, the category's
    // classification decides, so the inner join may drop them.
    sql += tipo.isEmpty() ? QStringLiteral(" LEFT OUTER JOIN") : QStringLiteral(" INNER JOIN");
    // The key is not null in any stored row; the condition is there so that each later one can
    // simply be added with AND.
    sql += QStringLiteral(" Categori C ON I.CdCategoria = C.CdCategoria WHERE NOT I.CdInsumo IS NULL");
    if (!tipo.isEmpty())
        sql += QStringLiteral(" AND C.InClassificacao = :InClassificacao");
    if (categoria > 0)
        sql += QStringLiteral(" AND I.CdCategoria = :CdCategoria");
    // The search runs on the sort column as the list shows it, joined
    // columns included; the column is one of the list's own (checked by
    // the caller) and the text a parameter.
    if (busca && !coluna.isEmpty()) {
        // A WHERE clause cannot use the aliases of the SELECT, so the joined columns are mapped to
        // their real names. The keys are in lower case to match the lookup below.
        static const QHash<QString, QString> juntas = {{QStringLiteral("cdreferenciagrupo"), QStringLiteral("G.CdReferencia")},
                                                       {QStringLiteral("dsgrupoproduto"), QStringLiteral("G.DsGrupoProduto")},
                                                       {QStringLiteral("dssiglaunidademedida"), QStringLiteral("U.DsSigla")},
                                                       {QStringLiteral("dscategoria"), QStringLiteral("C.DsCategoria")}};
        // Columns outside the map belong to Insumos: "DsInsumo" becomes I.DsInsumo, while
        // "DsCategoria" becomes C.DsCategoria. The name goes into the SQL text itself, hence the
        // identifier check.
        const QString col = juntas.value(coluna.toLower(), QStringLiteral("I.") + ExigeIdentificador(coluna));
        // The cast lets numeric columns be searched too. strpos looks for the text literally, so %
        // and _ are not wildcards.
        sql += QStringLiteral(" AND strpos(upper(CAST(%1 AS TEXT)), upper(:Busca)) > 0").arg(col);
    }
    return sql;
}

// Opens the composition grid for CdInsumoAtual. A missing quantity or cost counts as 0, and the
// total is rounded to 4 places: 2.5 at 1.20 gives 3.0000. The child's code is the row key, which
// AtualizaComposicao uses to return to a row.
void TDMInsumos::AbreComposicao()
{
    vwComposicao->Abre(QStringLiteral("SELECT II.CdInsumoFilho, I.CdReferencia, I.DsInsumo, U.DsSigla, II.QtComposicao,"
                                      " COALESCE(I.VlCusto, 0) AS VlCusto,"
                                      " round(COALESCE(II.QtComposicao, 0) * COALESCE(I.VlCusto, 0), 4) AS VlTotal"
                                      " FROM InsumosInsumos II JOIN Insumos I ON II.CdInsumoFilho = I.CdInsumo"
                                      " LEFT OUTER JOIN UnidMed U ON U.CdUnidadeMedida = I.CdUnidadeMedida"
                                      " WHERE II.CdInsumoPai = :CdInsumo"),
                       {QStringLiteral("CdInsumoFilho")}, {{QStringLiteral("CdReferencia"), false}},
                       {{QStringLiteral("CdInsumo"), CdInsumoAtual}});
}

// Lets the procedure make the copy, then gives the copy a reference of its own, all in one
// transaction. Returns the new code; callers take a value of 0 or less to mean that nothing was
// copied.
int TDMInsumos::CopiaInsumo(int CdInsumo)
{
    TTransacao t;
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPCopiaInsumo");
    sp.SetParam(QStringLiteral("@CdInsumo"), CdInsumo);
    sp.ExecProc();
    const int novo = sp.Param(QStringLiteral("@CdInsumoNovo")).toInt();
    // References are unique: the copy takes the first free one after its
    // source input's.
    const QString fonte =
        ValorUnico(QStringLiteral("SELECT CdReferencia FROM Insumos WHERE CdInsumo = :c"), {{QStringLiteral("c"), CdInsumo}})
            .toString();
    // A source "A10" with "A11" already in use gives the copy "A12". Without a new code or a
    // source reference, the reference is left as the procedure set it.
    if (novo > 0 && !fonte.isEmpty())
        Executa(QStringLiteral("UPDATE Insumos SET CdReferencia = :r WHERE CdInsumo = :c"),
                {{QStringLiteral("r"), ProximaReferenciaLivre(fonte)}, {QStringLiteral("c"), novo}});
    // Comes last so that the copy and its new reference are committed together.
    t.Confirma();
    return novo;
}

// Hands over only the code, so the procedure can work only with the cost already stored; a cost
// still being edited must be posted first.
void TDMInsumos::PropagaCusto(int CdInsumo)
{
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPPropagaCustoInsumos");
    sp.SetParam(QStringLiteral("@CdInsumo"), CdInsumo);
    sp.ExecProc();
}

// ---------------------------------------------------------------------------

namespace {
// The button takes no focus, so a click on it does not make the current field run its exit
// handler.
QToolButton *BotaoConsulta(QWidget *dono, const QString &nome, const QString &dica)
{
    auto *b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

TCadInsumos::TCadInsumos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadInsumos"), QStringLiteral("Cadastro de Insumo"), *DMInsumos)
{
    Campo("CdInsumo", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("CdReferencia", "Referência", {.Maiusculas = true, .Largura = 140});
    Campo("DsInsumo", "Insumo");
    // The caption reads "Grupo/Linha"; the code check's message names "Grupo".
    CampoCodigo("CdGrupoProduto", "Grupo",
                [](int cd) { return DMParametros && DMParametros->ExisteGrupoProduto(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwGrupoProdutos"), this, {false, false, 1}); },
                QStringLiteral("sbGrupos"), QStringLiteral("Consulta Grupos"), QStringLiteral("DsGrupoProduto"));
    Rotulo(QStringLiteral("CdGrupoProduto"))->setText(QStringLiteral("Grupo/Linha"));
    CampoCodigo("CdUnidadeMedida", "Unidade de Medida",
                [](int cd) { return DMParametros && DMParametros->ExisteUnidadeMedida(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwUnidadesMedida"), this); },
                QStringLiteral("sbUnidades"), QStringLiteral("Consulta Unidades de Medida"),
                QStringLiteral("DsUnidadeMedida"));
    CampoCodigo("CdCategoria", "Categoria", [](int cd) { return DMParametros && DMParametros->ExisteCategoria(cd); },
                [this] {
                    // The picker opens on the type of the category now in the field, so a service
                    // is offered service categories.
                    const QString tipo = DMParametros ? DMParametros->TipoCategoria(
                                                            Dados->FieldByName(QStringLiteral("CdCategoria")).AsInteger())
                                                      : QString();
                    return Escolhas::Escolhe(QStringLiteral("TBrwCategorias"), this, {false, false, tipo});
                },
                QStringLiteral("sbCategorias"), QStringLiteral("Consulta Categorias"), QStringLiteral("DsCategoria"));
    // Not bound to the record: AoMostrar fills and selects it, and the handler further down writes
    // the choice back.
    cbClassificacao = new QComboBox(this);
    cbClassificacao->setObjectName(QStringLiteral("cbClassificacao"));
    auto *sbClassificacoes = BotaoConsulta(this, QStringLiteral("sbClassificacoes"),
                                           QStringLiteral("Consulta Classificações Fiscais"));
    Linha(QStringLiteral("Classificação Fiscal"), cbClassificacao, sbClassificacoes);
    Campo("CdSituacaoTributaria", "Situação Tributária", {.Maiusculas = true, .Largura = 70});
    Campo("VlCusto", "Custo", {.Decimal = true, .Largura = 110});
    btnPropagar = new QPushButton(QStringLiteral("Propagar Custo para os Produtos que utilizam este Insumo"), this);
    btnPropagar->setObjectName(QStringLiteral("btnPropagar"));
    btnPropagar->setAutoDefault(false);
    Linha(QString(), btnPropagar);

    pgTabs = new QTabWidget(this);
    pgTabs->setObjectName(QStringLiteral("pgTabs"));
    tsEstoque = new QWidget;
    {
        auto *g = new QGridLayout(tsEstoque);
        cbEstoque = new QCheckBox(QStringLiteral("Estoque"), tsEstoque);
        cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
        g->addWidget(cbEstoque, 0, 0, 1, 2);
        int l = 1;
        // The last value of each entry marks a figure that is only shown here; those fields are
        // read-only and skipped by the focus.
        for (auto [campo, rotulo, so] :
             {std::tuple{"QtEstoqueMinimo", "Estoque Mínimo", false}, {"QtLoteEconomico", "Lote Econômico", false},
              {"QtSaldo", "Saldo Atual", true}, {"DtUltimaCompra", "Última Compra", true},
              {"VlUltimaCompra", "Valor Última Compra", true}, {"DtUltimaCotacao", "Última Cotação", true},
              {"VlUltimaCotacao", "Valor Última Cotação", true}}) {
            auto *e = new TCustomDBEdit(tsEstoque);
            e->setObjectName(QString::fromLatin1(campo));
            e->SetDataSource(Dados);
            e->SetDataField(QString::fromLatin1(campo));
            e->setFixedWidth(120);
            if (so) {
                e->SetReadOnly(true);
                e->setFocusPolicy(Qt::NoFocus);
            }
            g->addWidget(new QLabel(QString::fromUtf8(rotulo), tsEstoque), l, 0);
            g->addWidget(e, l++, 1);
        }
        g->setColumnStretch(2, 1);
        g->setRowStretch(l, 1);
    }
    tsComposicao = new QWidget;
    {
        auto *v = new QVBoxLayout(tsComposicao);
        grdComposicao = new TDBGrid(tsComposicao);
        grdComposicao->setObjectName(QStringLiteral("grdComposicao"));
        // The form shows the module's own model, so AbreComposicao refreshes this grid without
        // further wiring.
        grdComposicao->setModel(DM_()->vwComposicao);
        v->addWidget(grdComposicao, 1);
        auto *h = new QHBoxLayout;
        btnIncluirItem = new QPushButton(QStringLiteral("Incluir"), tsComposicao);
        btnAlterarItem = new QPushButton(QStringLiteral("Alterar"), tsComposicao);
        btnExcluirItem = new QPushButton(QStringLiteral("Excluir"), tsComposicao);
        for (auto *b : {btnIncluirItem, btnAlterarItem, btnExcluirItem}) {
            b->setAutoDefault(false);
            h->addWidget(b);
        }
        h->addStretch();
        v->addLayout(h);
        connect(btnIncluirItem, &QPushButton::clicked, this, [this] { IncluirItem(); });
        connect(btnAlterarItem, &QPushButton::clicked, this, [this] { AlterarItem(); });
        connect(btnExcluirItem, &QPushButton::clicked, this, [this] { ExcluirItem(); });
        // A double click bypasses the button, so its enabled state has to be checked here.
        connect(grdComposicao, &TDBGrid::DblClick, this, [this] {
            if (btnAlterarItem->isEnabled())
                AlterarItem();
        });
    }
    pgTabs->addTab(tsEstoque, QStringLiteral("Estoque"));
    pgTabs->addTab(tsComposicao, QStringLiteral("Composição"));
    // Placed after the last field row and across all four columns of the form's grid.
    m_principal->addWidget(pgTabs, m_principal->rowCount(), 0, 1, 4);
    Fecha();

    // Leaving the group (or picking one) gives a new input its defaults.
    Edit(QStringLiteral("CdGrupoProduto"))->OnExit = [this, anterior = Edit(QStringLiteral("CdGrupoProduto"))->OnExit] {
        // The exit handler the field already had is kept and runs first; replacing it outright
        // would lose its work.
        anterior();
        AposGrupo();
    };
    Edit(QStringLiteral("CdCategoria"))->OnExit = [this, anterior = Edit(QStringLiteral("CdCategoria"))->OnExit] {
        anterior();
        // Title and tabs depend on the category, but only an existing one counts; an empty or
        // unknown code leaves them alone.
        const TField &f = Dados->FieldByName(QStringLiteral("CdCategoria"));
        if (!f.IsNull() && DMParametros && DMParametros->ExisteCategoria(f.AsInteger()))
            AjustaTipo();
    };
    // Covers a group that changes while the focus is elsewhere, as after a pick. While the edit
    // has the focus, its exit handler does this job, so the defaults do not follow every
    // keystroke.
    connect(Dados, &TDataSet::CampoMudou, this, [this](TField *f) {
        if (f && f->FieldName().compare(QLatin1String("CdGrupoProduto"), Qt::CaseInsensitive) == 0 &&
            QApplication::focusWidget() != Edit(QStringLiteral("CdGrupoProduto")))
            AposGrupo();
    });
    connect(cbClassificacao, &QComboBox::activated, this, [this] {
        if (Dados->State() == TEstadoDataSet::dsBrowse)
            return;
        // At most five characters of the code are stored, and an empty choice is stored as null,
        // not as an empty text.
        const QString cd = CodigoDaLista(cbClassificacao).left(5);
        Dados->FieldByName(QStringLiteral("CdClassificacaoFiscal")).SetValue(cd.isEmpty() ? QVariant() : QVariant(cd));
    });
    connect(sbClassificacoes, &QToolButton::clicked, this, [this] {
        JanelasMenu::Abre(QStringLiteral("TBrwClassificacoesFiscais"), this);
        // The classifications may have changed in that window, so the list is read again and the
        // record's own code is selected in it.
        PreencheListaCodigos(cbClassificacao, *DMParametros->qClassificacoesFiscais,
                             QStringLiteral("CdClassificacaoFiscal"), QStringLiteral("DsClassificacaoFiscal"),
                             Dados->FieldByName(QStringLiteral("CdClassificacaoFiscal")).AsString());
    });
    // toggled also fires when code changes the box, which is why AoMostrar blocks it. A record
    // that is not being edited is not written to.
    connect(cbEstoque, &QCheckBox::toggled, this, [this](bool marcado) {
        if (Dados->State() != TEstadoDataSet::dsBrowse)
            Dados->FieldByName(QStringLiteral("InEstoque")).SetValue(marcado ? 1 : 0);
    });
    connect(btnPropagar, &QPushButton::clicked, this, [this] { PropagaCusto(); });
}

// Starts a new input, optionally modelled on the one with `ReferenciaBase`. An unknown base, such
// as the reference of a group, supplies no category or group but still serves to derive the new
// reference.
int TCadInsumos::Incluir(const QString &ReferenciaBase)
{
    DM.AbreLinha(0);
    Dados->Append();
    if (!ReferenciaBase.isEmpty()) {
        TQuery &q = *DM_()->qInsumo;
        q.Close();
        q.SetParam(QStringLiteral("CdReferencia"), ReferenciaBase);
        q.Open();
        if (!q.IsEmpty()) {
            for (const char *c : {"CdCategoria", "CdGrupoProduto"}) {
                const TField &f = q.FieldByName(QString::fromLatin1(c));
                // Null values are not copied, so they do not wipe what the new record already
                // holds.
                if (!f.IsNull())
                    Dados->FieldByName(QString::fromLatin1(c)).SetValue(f.Value());
            }
        }
        q.Close();
        // Set after the group, so it replaces a reference that AposGrupo may have proposed for it.
        // Base "A10" gives "A11" if that is free.
        Dados->FieldByName(QStringLiteral("CdReferencia")).SetValue(ProximaReferenciaLivre(ReferenciaBase));
    }
    PodeFechar = false;
    return AbreModal(*this);
}

int TCadInsumos::Alterar()
{
    return TCadPadrao::Alterar(false);
}

// Loads the row by CdInsumoAtual, which the caller must have set before.
bool TCadInsumos::PosicionaLinha()
{
    return DM.AbreLinha(DM_()->CdInsumoAtual);
}

// Deletes without showing the form: asks, loads the row, deletes it and records the audit. False
// means the user declined or the row could not be loaded; a database error goes on to the caller
// as an exception.
bool TCadInsumos::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao) || !PosicionaLinha())
        return false;
    // The audit row follows the deletion in one transaction: a row the
    // database refuses to delete (still in use) leaves no "E" behind.
    const QString descricao = Dados->FieldByName(QStringLiteral("DsInsumo")).AsString();
    // The description was read just above because the row can no longer be read after Delete.
    TTransacao transacao;
    Dados->Delete();
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("Insumos"), QString::number(DM_()->CdInsumoAtual), QStringLiteral("E"), descricao);
    transacao.Confirma();
    return true;
}

void TCadInsumos::AoMostrar()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The composition is queried only in installations that use it; AjustaTipo hides its tab in
    // the others.
    if (DMParametros && DMParametros->InUtilizaComposicaoInsumos)
        AtualizaComposicao();
    {
        // Without the blocker, setChecked would fire toggled and write InEstoque to a record that
        // is being edited, though the user changed nothing.
        QSignalBlocker b(cbEstoque);
        cbEstoque->setChecked(Dados->FieldByName(QStringLiteral("InEstoque")).AsInteger() == 1);
    }
    if (DMParametros)
        PreencheListaCodigos(cbClassificacao, *DMParametros->qClassificacoesFiscais,
                             QStringLiteral("CdClassificacaoFiscal"), QStringLiteral("DsClassificacaoFiscal"),
                             Dados->FieldByName(QStringLiteral("CdClassificacaoFiscal")).AsString());
    // These two controls are not bound to the record, so the read-only state has to be applied to
    // them by hand.
    cbClassificacao->setEnabled(!SomenteLeitura());
    cbEstoque->setEnabled(!SomenteLeitura());
    AjustaTipo();
}

// Fits title and tabs to the category's class. "I" shows stock and hides composition; "S" hides
// stock and shows composition if the parameters allow it. No category counts as "I", and any other
// class leaves the window as it is.
void TCadInsumos::AjustaTipo()
{
    const TField &f = Dados->FieldByName(QStringLiteral("CdCategoria"));
    const QString classe = f.IsNull() || !DMParametros ? QStringLiteral("I")
                                                      : DMParametros->ClassificacaoCategoria(f.AsInteger());
    const bool composicao = DMParametros && DMParametros->InUtilizaComposicaoInsumos;
    if (classe == QLatin1String("I")) {
        setWindowTitle(QStringLiteral("Cadastro de Insumo"));
        // The tabs are hidden rather than removed, so indexOf still finds them when the category
        // changes back.
        pgTabs->setTabVisible(pgTabs->indexOf(tsComposicao), false);
        pgTabs->setTabVisible(pgTabs->indexOf(tsEstoque), true);
    } else if (classe == QLatin1String("S")) {
        setWindowTitle(QStringLiteral("Cadastro de Serviço"));
        pgTabs->setTabVisible(pgTabs->indexOf(tsComposicao), composicao);
        pgTabs->setTabVisible(pgTabs->indexOf(tsEstoque), false);
    }
}

// Reopens the grid and returns to the row of CdInsumoFilhoAtual. A code of 0, or one no longer
// present as after a deletion, moves nothing.
void TCadInsumos::AtualizaComposicao()
{
    DM_()->AbreComposicao();
    if (DM_()->CdInsumoFilhoAtual > 0) {
        const int linha = DM_()->vwComposicao->LocalizaChave({DM_()->CdInsumoFilhoAtual});
        if (linha >= 0)
            grdComposicao->VaiParaLinha(linha);
    }
}

// Takes defaults from the group, but only while a new input is being entered; changing the group
// of a stored input must not overwrite its data.
void TCadInsumos::AposGrupo()
{
    if (Dados->State() != TEstadoDataSet::dsInsert || !DMParametros)
        return;
    const TField &f = Dados->FieldByName(QStringLiteral("CdGrupoProduto"));
    if (f.IsNull() || !DMParametros->ExisteGrupoProduto(f.AsInteger()))
        return;
    const int g = f.AsInteger();
    // The cost is replaced at every change of group, even if one was typed before.
    Dados->FieldByName(QStringLiteral("VlCusto")).SetValue(QVariant::fromValue(DMParametros->CustoInsumosGrupoProduto(g)));
    const int u = DMParametros->UnidadeMedidaGrupoProduto(g);
    // A group without a unit leaves the chosen one in place.
    if (u > 0)
        Dados->FieldByName(QStringLiteral("CdUnidadeMedida")).SetValue(u);
    // The group's reference is only a suggestion and does not replace one already filled in.
    const QString ref = DMParametros->ReferenciaGrupoProduto(g);
    if (Dados->FieldByName(QStringLiteral("CdReferencia")).AsString().isEmpty() && !ref.isEmpty())
        Dados->FieldByName(QStringLiteral("CdReferencia")).SetValue(ref);
}

// The record leaves the insert state when it is stored, so AposGravar could no longer tell a new
// input from an edited one.
void TCadInsumos::AntesOK()
{
    m_incluindo = Dados->State() == TEstadoDataSet::dsInsert;
}

// Writes the audit row: "I" for a new input stored by OK itself, "A" for an edited one and for one
// that IncluirItem had already stored.
void TCadInsumos::AposGravar()
{
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("Insumos"), QString::number(DM_()->CdInsumoAtual),
                                      m_incluindo && !m_gravadoNaComposicao ? QStringLiteral("I") : QStringLiteral("A"),
                                      Dados->FieldByName(QStringLiteral("DsInsumo")).AsString());
}

// Stores the form's data, spreads the cost and closes the form. If either step fails, the message
// is shown and the form stays open.
void TCadInsumos::PropagaCusto()
{
    if (!Pergunta(QStringLiteral("Deseja realmente propagar o Custo deste Insumo a todos os Produtos vinculados ?")))
        return;
    try {
        // Brings a cost still being typed into the record; the Post below would otherwise miss it.
        TFieldDataLink::AtualizaRegistro(*Dados);
        if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
            Dados->Post();
        // Runs after the Post, which stores the cost and, for a new input, also sets the code
        // passed here.
        DM_()->PropagaCusto(DM_()->CdInsumoAtual);
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    // PodeFechar was cleared when the form opened and is set here before the form is closed by
    // code.
    PodeFechar = true;
    done(TBrwPadrao::mrOk);
}

void TCadInsumos::IncluirItem()
{
    try {
        // A composition row needs the parent's key, so a new input is stored first and then
        // reopened for editing. If that fails, no item form opens.
        if (Dados->State() == TEstadoDataSet::dsInsert) {
            TFieldDataLink::AtualizaRegistro(*Dados);
            Dados->Post();
            m_gravadoNaComposicao = true;
            // AfterPost has just put the definitive code in CdInsumoAtual, and the form carries on
            // with the stored row.
            DM.AbreLinha(DM_()->CdInsumoAtual);
            Dados->Edit();
        }
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    // Rows are entered one after the other until the dialog is cancelled.
    for (;;) {
        // 0 stands for a new row. Each turn builds a fresh item form, so nothing is left over from
        // the previous entry.
        DM_()->CdInsumoFilhoAtual = 0;
        TCadInsumosItens item(this);
        const int r = item.Incluir();
        // Remembers the child just entered so that the reloaded grid stops on it. Nothing is read
        // from a closed or empty query.
        if (item.Dados->Active() && !item.Dados->IsEmpty())
            DM_()->CdInsumoFilhoAtual = item.Dados->FieldByName(QStringLiteral("CdInsumoFilho")).AsInteger();
        AtualizaComposicao();
        if (r != TBrwPadrao::mrOk)
            break;
    }
}

// The item form finds its row through CdInsumoFilhoAtual, so the child's code is taken from the
// grid first. An empty grid or a closed composition does nothing.
void TCadInsumos::AlterarItem()
{
    const int linha = grdComposicao->LinhaAtual();
    if (linha < 0 || !DM_()->vwComposicao->Aberto())
        return;
    DM_()->CdInsumoFilhoAtual = DM_()->vwComposicao->Valor(linha, QStringLiteral("CdInsumoFilho")).toInt();
    TCadInsumosItens item(this);
    item.Alterar();
    AtualizaComposicao();
}

// Sets the child's code as AlterarItem does. The grid is reloaded after an error or a refusal as
// well, so it shows what is really stored.
void TCadInsumos::ExcluirItem()
{
    const int linha = grdComposicao->LinhaAtual();
    if (linha < 0 || !DM_()->vwComposicao->Aberto())
        return;
    DM_()->CdInsumoFilhoAtual = DM_()->vwComposicao->Valor(linha, QStringLiteral("CdInsumoFilho")).toInt();
    TCadInsumosItens item(this);
    try {
        item.Excluir();
    } catch (const std::exception &e) {
        MostraErro(e);
    }
    AtualizaComposicao();
}

// ---------------------------------------------------------------------------

TCadInsumosItens::TCadInsumosItens(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadInsumosItens"), QStringLiteral("Cadastro de Item do Insumo"), *DMInsumos,
                 DMInsumos->TabComposicao)
{
    // The user works with references while the record stores the child's code. This edit is
    // therefore not bound to the record, and ConfereReferencia and AntesOK translate between the
    // two.
    edReferencia = new QLineEdit(this);
    edReferencia->setObjectName(QStringLiteral("edReferencia"));
    btnConsultaInsumos = new QPushButton(QStringLiteral("Consulta Insumos"), this);
    btnConsultaInsumos->setObjectName(QStringLiteral("btnConsultaInsumos"));
    btnConsultaInsumos->setAutoDefault(false);
    btnConsultaInsumos->setFocusPolicy(Qt::NoFocus);
    Linha(QStringLiteral("Insumo"), edReferencia, btnConsultaInsumos);
    Campo("DsInsumo", "Descrição", {.SoLeitura = true});
    Campo("QtComposicao", "Quantidade", {.Decimal = true, .Largura = 110});
    Campo("VlCusto", "Custo", {.SoLeitura = true, .Largura = 110});
    Campo("VlCustoTotal", "Total", {.SoLeitura = true, .Largura = 110});
    Fecha();
    edReferencia->installEventFilter(this);
    connect(edReferencia, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            // setText sends the cursor to the end, so its place is put back for typing in the
            // middle. textEdited does not fire for setText, so the handler does not call itself.
            const int pos = edReferencia->cursorPosition();
            edReferencia->setText(t.toUpper());
            edReferencia->setCursorPosition(pos);
        }
    });
    connect(edReferencia, &QLineEdit::editingFinished, this, [this] { ConfereReferencia(); });
    connect(btnConsultaInsumos, &QPushButton::clicked, this, [this] {
        btnConsultaInsumos->setEnabled(false);
        // The empty type shows inputs and services alike, and the present text tells the picker
        // which node to select.
        const QVariant ref = Escolhas::Escolhe(QStringLiteral("TConInsumos"), this, {QString(), edReferencia->text()});
        // A null value means that nothing was picked, and the typed text stays.
        if (!ref.isNull()) {
            // With the focus back in the edit, leaving it fires editingFinished, so a picked
            // reference is checked like a typed one.
            edReferencia->setFocus();
            edReferencia->setText(ref.toString());
        }
        btnConsultaInsumos->setEnabled(true);
    });
}

// Opens the query for the current parent with child code 0, the value that stands for no child,
// and lets the base form start the new row.
int TCadInsumosItens::Incluir()
{
    TQuery &t = *DM_()->TabComposicao;
    t.Close();
    t.SetParam(QStringLiteral("CdInsumoPai"), DM_()->CdInsumoAtual);
    t.SetParam(QStringLiteral("CdInsumoFilho"), 0);
    t.Open();
    return TCadPadrao::Incluir();
}

// Loads the row of the current parent and child; false when it does not exist.
bool TCadInsumosItens::PosicionaLinha()
{
    TQuery &t = *DM_()->TabComposicao;
    t.Close();
    t.SetParam(QStringLiteral("CdInsumoPai"), DM_()->CdInsumoAtual);
    t.SetParam(QStringLiteral("CdInsumoFilho"), DM_()->CdInsumoFilhoAtual);
    t.Open();
    if (t.IsEmpty())
        return false;
    // The edit is not bound to the record, so its text has to be filled in by hand.
    edReferencia->setText(DMParametros ? DMParametros->ReferenciaInsumo(DM_()->CdInsumoFilhoAtual) : QString());
    return true;
}

int TCadInsumosItens::Alterar()
{
    return TCadPadrao::Alterar(false);
}

bool TCadInsumosItens::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao) || !PosicionaLinha())
        return false;
    Dados->Delete();
    return true;
}

// Turns the typed reference into the child's code when the edit is left, and sends the user back
// to it when the reference is unknown.
void TCadInsumosItens::ConfereReferencia()
{
    const QString ref = edReferencia->text().trimmed();
    // Leaving for the cancel button must not raise an error over a half-typed reference. An empty
    // text passes here and is dealt with in AntesOK.
    if (ref.isEmpty() || QApplication::focusWidget() == btnCancela || Dados->State() == TEstadoDataSet::dsBrowse)
        return;
    const int cd = DMParametros ? DMParametros->InsumoPorReferencia(ref) : 0;
    if (cd <= 0) {
        // Removes the code of an earlier valid reference, which would otherwise stay behind the
        // wrong text.
        Dados->FieldByName(QStringLiteral("CdInsumoFilho")).Clear();
        edReferencia->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Insumo")}), TTipoMensagem::Erro);
        return;
    }
    Dados->FieldByName(QStringLiteral("CdInsumoFilho")).SetValue(cd);
}

// Looks the reference up once more, since OK can come without the edit having lost the focus. An
// empty or unknown one clears the code, so the record never keeps a child other than the one on
// screen.
void TCadInsumosItens::AntesOK()
{
    if (Dados->State() == TEstadoDataSet::dsBrowse)
        return;
    const QString ref = edReferencia->text().trimmed();
    const int cd = ref.isEmpty() || !DMParametros ? 0 : DMParametros->InsumoPorReferencia(ref);
    if (cd > 0)
        Dados->FieldByName(QStringLiteral("CdInsumoFilho")).SetValue(cd);
    else
        Dados->FieldByName(QStringLiteral("CdInsumoFilho")).Clear();
}

// ---------------------------------------------------------------------------

TBrwInsumos::TBrwInsumos(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwInsumos"), QStringLiteral("Consulta de Insumos"), ModuloBrowse(DMInsumos),
                   [](QWidget *d) { return std::make_unique<TCadInsumos>(d); })
{
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("Todos"), QStringLiteral("Insumos"), QStringLiteral("Serviços")});
    AdicionaFiltro(QStringLiteral("Tipo"), cbTipo);
    cbCategoria = new QComboBox(this);
    cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
    AdicionaFiltro(QStringLiteral("Categoria"), cbCategoria);
    btnBuscaParcial = new QPushButton(QStringLiteral("Busca Parcial"), this);
    btnBuscaParcial->setObjectName(QStringLiteral("btnBuscaParcial"));
    btnBuscaParcial->setAutoDefault(false);
    AdicionaFiltro(QString(), btnBuscaParcial);
    btnProdutos = new QPushButton(QStringLiteral("Produtos"), this);
    btnProdutos->setObjectName(QStringLiteral("btnProdutos"));
    btnProdutos->setAutoDefault(false);
    AdicionaFiltro(QString(), btnProdutos);
    ColunaPadrao = QStringLiteral("CdReferencia");
    // This signal also comes from changes made by code, so nothing is reloaded before the window
    // is visible.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            AtualizaLista(false);
    });
    connect(cbCategoria, &QComboBox::activated, this, [this] {
        const QString t = cbCategoria->currentText();
        // The code stands in the last brackets of the caption: "Linhas [7]" gives a = 7 and f = 9,
        // so mid(8, 1) is 7. Any failure to parse gives 0, which means all categories.
        const int a = t.lastIndexOf(QLatin1Char('[')), f = t.lastIndexOf(QLatin1Char(']'));
        m_categoria = cbCategoria->currentIndex() > 0 && a >= 0 && f > a ? t.mid(a + 1, f - a - 1).toInt() : 0;
        // Reloading with false also ends a partial search that was in force.
        AtualizaLista(false);
    });
    connect(btnBuscaParcial, &QPushButton::clicked, this, [this] { AtualizaLista(true); });
    connect(btnProdutos, &QPushButton::clicked, this, [this] {
        // With no current row the key converts to 0 and no report is made.
        const int cd = ChaveLinhaAtual().toInt();
        if (cd < 1)
            return;
        btnProdutos->setEnabled(false);
        try {
            TRelSaldoInsumos rel;
            rel.Prepara({}, cd);
        } catch (const std::exception &e) {
            btnProdutos->setEnabled(true);
            const auto *erro = dynamic_cast<const EErro *>(&e);
            MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
            return;
        }
        btnProdutos->setEnabled(true);
    });
}

// Sets the filters before the base opens the window. The caller's mode is kept aside for FormShow,
// and any letter given locks the type list.
int TBrwInsumos::Executa(bool InAlterarChamador, bool, const QString &Tipo)
{
    m_alterar = InAlterarChamador;
    m_categoria = 0;
    {
        // Keeps the type list from triggering a reload while the categories are not yet loaded.
        QSignalBlocker b(cbTipo);
        cbTipo->setCurrentIndex(Tipo == QLatin1String("I") ? 1 : Tipo == QLatin1String("S") ? 2 : 0);
    }
    m_tipoFixo = !Tipo.isEmpty();
    cbTipo->setEnabled(!m_tipoFixo);
    CarregaCategorias();
    return TBrwPadrao::Executa(true, false);
}

void TBrwInsumos::FormShow()
{
    TBrwCadastro::FormShow();
    // Set after the base's FormShow so that the caller's mode is the one that holds.
    InAlterar = m_alterar;
}

// Refills the filter with the categories some input uses. The code goes in brackets at the end of
// the caption, where the handler of cbCategoria looks for it.
void TBrwInsumos::CarregaCategorias()
{
    TQuery &q = *static_cast<TDMInsumos &>(DM).qCategorias;
    cbCategoria->clear();
    cbCategoria->addItem(QStringLiteral("[Todas]"));
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        cbCategoria->addItem(q.FieldByName(QStringLiteral("DsCategoria")).AsString() + QStringLiteral(" [") +
                             q.FieldByName(QStringLiteral("CdCategoria")).AsString() + QStringLiteral("]"));
    // Read while the query is still open, because it decides the visibility below.
    const bool vazio = q.IsEmpty();
    q.Close();
    cbCategoria->setCurrentIndex(0);
    // With no category in use the filter stays hidden.
    cbCategoria->setVisible(!vazio);
    // The filter's label is found by its buddy, since no pointer to it is kept here.
    for (QLabel *l : Bevel1->findChildren<QLabel *>())
        if (l->buddy() == cbCategoria)
            l->setVisible(!vazio);
}

QString TBrwInsumos::LetraTipo() const
{
    return cbTipo->currentIndex() <= 0 ? QString() : cbTipo->currentText().left(1);
}

// Reloads the list, as a partial search or plainly. The mode stays in m_busca, so later reloads
// from elsewhere keep the search until this is called again.
void TBrwInsumos::AtualizaLista(bool BuscaParcial)
{
    m_busca = BuscaParcial && !Edit1->text().isEmpty();
    cbTipo->setEnabled(false);
    cbCategoria->setEnabled(false);
    // A destructor does the re-enabling so that it also happens when Atualiza throws. A type fixed
    // by the caller stays locked.
    struct TReabilita {
        TBrwInsumos *b;
        ~TReabilita()
        {
            b->cbCategoria->setEnabled(true);
            b->cbTipo->setEnabled(!b->m_tipoFixo);
        }
    } reabilita{this};
    Atualiza();
}

// Adds one parameter for each filter in use, under the same conditions that make SqlLista write it
// into the text.
void TBrwInsumos::AbreConsulta()
{
    TParametros p;
    const QString tipo = LetraTipo();
    if (!tipo.isEmpty())
        p.Adiciona(QStringLiteral("InClassificacao"), tipo);
    if (m_categoria > 0)
        p.Adiciona(QStringLiteral("CdCategoria"), m_categoria);
    // The searched column must be one the list shows.
    const bool busca = m_busca && DM.vw->IndiceCampo(ColunaOrdem) >= 0;
    if (busca)
        p.Adiciona(QStringLiteral("Busca"), Edit1->text());
    // These columns stay in the query and can be read from the model; they are only not displayed.
    DM.vw->OcultaCampos({QStringLiteral("VlCusto"), QStringLiteral("InVariavel"), QStringLiteral("CdGrupoProduto"),
                         QStringLiteral("CdUnidadeMedida"), QStringLiteral("QtEstoqueMinimo"),
                         QStringLiteral("QtLoteEconomico"), QStringLiteral("QtSaldo"), QStringLiteral("QtProducao"),
                         QStringLiteral("QtCompras"), QStringLiteral("DtUltimaCompra"), QStringLiteral("VlUltimaCompra")});
    AbreGrade(*DM.vw, TDMInsumos::SqlLista(tipo, m_categoria, ColunaOrdem, busca), {QStringLiteral("CdInsumo")}, p);
}

// When picking, the reference is put in the shared module before the base handles the double
// click, for callers that want the reference and not the key.
void TBrwInsumos::DBGrid1DblClick()
{
    TModeloGrade *m = Modelo();
    const int linha = DBGrid1->LinhaAtual();
    if (!InAlterar && m && m->Aberto() && linha >= 0)
        static_cast<TDMInsumos &>(DM).ReferenciaSelecionada = m->Valor(linha, QStringLiteral("CdReferencia")).toString();
    TBrwPadrao::DBGrid1DblClick();
}

// The code is cleared first, and only an accepted form moves the list to the new input, whose key
// AfterPost has set by then.
void TBrwInsumos::Incluir()
{
    auto &dm = static_cast<TDMInsumos &>(DM);
    dm.CdInsumoAtual = 0;
    TCadInsumos cad(this);
    if (cad.Incluir(QString()) == mrOk)
        ChaveAtual = dm.CdInsumoAtual;
}

// The form finds its row through CdInsumoAtual, so the key is handed over before the form is used.
void TBrwInsumos::Alterar(const QVariant &Chave)
{
    auto &dm = static_cast<TDMInsumos &>(DM);
    dm.CdInsumoAtual = Chave.toInt();
    TCadInsumos cad(this);
    cad.Alterar();
}

// The form is built only for its Excluir, which asks for confirmation and writes the audit row; it
// is not shown.
void TBrwInsumos::Excluir(const QVariant &Chave)
{
    auto &dm = static_cast<TDMInsumos &>(DM);
    dm.CdInsumoAtual = Chave.toInt();
    TCadInsumos cad(this);
    cad.Excluir();
}

// ---------------------------------------------------------------------------

TRelSaldoInsumos::TRelSaldoInsumos(QObject *dono)
    : TRelPadrao(dono), qInsumo(new TQuery(this)), qConsumo(new TQuery(this))
{
    QuickRep1.Titulo = QStringLiteral("Relatório de Insumos x Produtos");
    QRLabel1->Texto = QuickRep1.Titulo;
    // Nulls are read as 0 so that the figures can be added up; the detail band then prints a zero
    // as blank.
    qInsumo->SQL = QStringLiteral("SELECT I.CdInsumo, I.CdReferencia, I.DsInsumo, COALESCE(I.QtSaldo, 0) AS QtSaldo,"
                                  " COALESCE(I.QtProducao, 0) AS QtProducao,"
                                  " COALESCE(I.QtEstoqueMinimo, 0) AS QtEstoqueMinimo, COALESCE(I.VlCusto, 0) AS VlCusto"
                                  " FROM Insumos I WHERE I.CdInsumo = :CdInsumo ORDER BY I.CdReferencia");
    // Joins the consumers of two kinds, products and designs. The columns are matched by position
    // and take their names from the first SELECT, so a design's description is read as DsProduto.
    // The order applies to the joined result.
    qConsumo->SQL = QStringLiteral("SELECT P.CdProduto, P.NrProdutoFornecedor, P.DsProduto, C.QtConsumo"
                                   " FROM Produtos P, ProdutosInsumos C"
                                   " WHERE P.CdProduto = C.CdProduto AND C.CdInsumo = :CdInsumo1"
                                   " UNION ALL"
                                   " SELECT D.CdDesenho, D.CdReferenciaVariacao AS NrProdutoFornecedor, D.DsDesenho,"
                                   " C.QtConsumo FROM Desenhos D, DesenhosInsumos C"
                                   " WHERE D.CdDesenho = C.CdDesenho AND C.CdInsumo = :CdInsumo2"
                                   " ORDER BY NrProdutoFornecedor");
    const double w = LarguraUtil();
    const QString fq = DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00");
    // Leaves the space empty for a zero, so that 0 does not print as "0,00".
    auto branco = [](const QString &mascara, const QVariant &v) {
        const Moeda m = Moeda::DeVariant(v);
        return m == Moeda() ? QString() : FormataNumero(mascara, m);
    };
    TRelBanda *tit = QuickRep1.CabecalhoColunas(6);
    tit->Rotulo(0, 1, 25, 4, QStringLiteral("Código"));
    tit->Rotulo(26, 1, 80, 4, QStringLiteral("Descrição do Insumo"));
    tit->Rotulo(w - 100, 1, 22, 4, QStringLiteral("Saldo"), Qt::AlignRight);
    tit->Rotulo(w - 76, 1, 22, 4, QStringLiteral("Produção"), Qt::AlignRight);
    tit->Rotulo(w - 52, 1, 22, 4, QStringLiteral("Est.Mínimo"), Qt::AlignRight);
    tit->Rotulo(w - 28, 1, 28, 4, QStringLiteral("Custo R$"), Qt::AlignRight);

    TRelBanda *det = QuickRep1.Detalhe(6);
    det->Cor = QColor(0xE0, 0xE0, 0xE0);
    // Each text gets a function, not a value: it is called while printing and reads the row
    // current at that time. Positions are counted from the right edge, so the description, 26 plus
    // w - 128, ends at w - 102, 2 short of the balance column.
    auto texto = [&](double x, double larg, std::function<QVariant()> valor, int alinha = Qt::AlignLeft) {
        auto *t = det->Adiciona<TRelTexto>(x, 1, larg, 4);
        t->Valor = std::move(valor);
        t->Alinhamento = alinha;
    };
    texto(0, 25, [this] { return qInsumo->FieldByName(QStringLiteral("CdReferencia")).Value(); });
    texto(26, w - 128, [this] { return qInsumo->FieldByName(QStringLiteral("DsInsumo")).Value(); });
    texto(w - 100, 22, [this, fq, branco] { return branco(fq, qInsumo->FieldByName(QStringLiteral("QtSaldo")).Value()); },
          Qt::AlignRight);
    texto(w - 76, 22, [this, fq, branco] { return branco(fq, qInsumo->FieldByName(QStringLiteral("QtProducao")).Value()); },
          Qt::AlignRight);
    texto(w - 52, 22,
          [this, fq, branco] { return branco(fq, qInsumo->FieldByName(QStringLiteral("QtEstoqueMinimo")).Value()); },
          Qt::AlignRight);
    texto(w - 28, 28,
          [this, branco] { return branco(QStringLiteral("#,##0.0000"), qInsumo->FieldByName(QStringLiteral("VlCusto")).Value()); },
          Qt::AlignRight);
    // The totals grow as each detail band is printed; returning true lets the band print.
    det->AntesImprimir = [this](TRelBanda &) {
        m_totalSaldo += qInsumo->FieldByName(QStringLiteral("QtSaldo")).AsFloat();
        m_totalProducao += qInsumo->FieldByName(QStringLiteral("QtProducao")).AsFloat();
        return true;
    };

    TRelSubDetalhe *sub = QuickRep1.AdicionaSubDetalhe(
        [this] {
            // Runs for each input printed. The query is closed before its parameters change, and
            // both halves of the union get the same input code, each under its own name.
            qConsumo->Close();
            const QVariant cd = qInsumo->FieldByName(QStringLiteral("CdInsumo")).Value();
            qConsumo->SetParam(QStringLiteral("CdInsumo1"), cd);
            qConsumo->SetParam(QStringLiteral("CdInsumo2"), cd);
            qConsumo->Open();
            return LinhasDe(*qConsumo);
        },
        5);
    // The consumers' titles print under every input, consumers or not.
    TRelBanda *titulos = det->AdicionaFilha(5);
    titulos->Rotulo(10, 0.5, 30, 4, QStringLiteral("Produto"));
    titulos->Rotulo(42, 0.5, 90, 4, QStringLiteral("Descrição do Produto"));
    titulos->Rotulo(w - 30, 0.5, 30, 4, QStringLiteral("Consumo"), Qt::AlignRight);
    auto *c1 = sub->Banda->Adiciona<TRelTexto>(10, 0.5, 30, 4);
    c1->Campo(*qConsumo, QStringLiteral("NrProdutoFornecedor"));
    // Starts at 42 and ends at w - 32, leaving a gap of 2 before the consumption column.
    auto *c2 = sub->Banda->Adiciona<TRelTexto>(42, 0.5, w - 74, 4);
    c2->Campo(*qConsumo, QStringLiteral("DsProduto"));
    auto *c3 = sub->Banda->Adiciona<TRelTexto>(w - 30, 0.5, 30, 4);
    c3->Campo(*qConsumo, QStringLiteral("QtConsumo"));
    c3->Mascara = QStringLiteral("#,##0.000");
    c3->Alinhamento = Qt::AlignRight;

    TRelBanda *resumo = QuickRep1.Resumo(7);
    resumo->Rotulo(26, 1, 30, 4, QStringLiteral("Total:"));
    // Same position and width as the balance column above, so the total lines up under it; the
    // production total does likewise.
    auto *ts = resumo->Adiciona<TRelTexto>(w - 100, 1, 22, 4);
    ts->Valor = [this, fq] { return FormataNumero(fq, m_totalSaldo); };
    ts->Alinhamento = Qt::AlignRight;
    auto *tp = resumo->Adiciona<TRelTexto>(w - 76, 1, 22, 4);
    tp->Valor = [this, fq] { return FormataNumero(fq, m_totalProducao); };
    tp->Alinhamento = Qt::AlignRight;
    resumo->DepoisImprimir = [this](TRelBanda &) { m_totalSaldo = m_totalProducao = 0; };
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        // Every rendering counts its totals anew.
        if (QuickRep1.PaginaAtual() == 1)
            m_totalSaldo = m_totalProducao = 0;
        return true;
    };
}

// Opens the input and, if Visualizar is set, shows the report. When the input is not found, a
// message appears and the result is false.
bool TRelSaldoInsumos::Prepara(const QStringList &Linhas, int CdInsumo)
{
    QRMemo1->Linhas = Linhas;
    qInsumo->Close();
    qInsumo->SetParam(QStringLiteral("CdInsumo"), CdInsumo);
    qInsumo->Open();
    if (qInsumo->IsEmpty()) {
        qInsumo->Close();
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return false;
    }
    if (DMParametros)
        FonteRelatorio(QuickRep1, DMParametros->DsFontePadrao);
    // The query stays open on purpose: the bands read from it while the report is printed.
    DataSet = qInsumo;
    if (Visualizar)
        Visualiza(true);
    return true;
}
