/*
 * Keeps product groups and input groups in one table, told apart by InTipoGrupo, with an optional
 * composition of inputs for each group. The browse puts the chosen key in CdGrupoProdutoAtual, and
 * the edit window, the composition query, the audit rows and the stored procedures read it from
 * there. Most fields are bound to the row, but unit, fiscal class and SPED type sit in plain combo
 * boxes that CopiaListas moves into it. A new group is posted early when a composition row has to
 * be stored, because that row needs the group's key.
 */
#include "UGrupoProdutos.h"

#include "UAbreJanela.h"
#include "shell/UJanelasMenu.h"
#include "UListasCodigo.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "browse/UDBGridEdicao.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "data/Moeda.h"
#include "data/StoredProc.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDMGrupoProdutos *DMGrupoProdutos = nullptr;

const QStringList TiposProdutoSped = {
    QStringLiteral("00=Revenda"),          QStringLiteral("01=Matéria-Prima"),
    QStringLiteral("02=Embalagem"),        QStringLiteral("03=Produto em Processo"),
    QStringLiteral("04=Produto Acabado"),  QStringLiteral("05=Subproduto"),
    QStringLiteral("06=Produto Intermediário"), QStringLiteral("07=Material de Uso/Consumo"),
    QStringLiteral("08=Ativo Imobilizado"), QStringLiteral("09=Serviços"),
    QStringLiteral("10=Outros Insumos"),   QStringLiteral("99=Outras")};

// Finds the list position of a stored code, ignoring blanks around it. After trimming it must have
// exactly two characters: " 04 " gives 4, while "4" or an empty code gives -1, which leaves a
// combo box without a selection.
int IndiceTipoSped(const QString &codigo)
{
    for (int i = 0; i < TiposProdutoSped.size(); ++i)
        if (TiposProdutoSped[i].left(2) == codigo.trimmed() && codigo.trimmed().size() == 2)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------

TDMGrupoProdutos::TDMGrupoProdutos(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("GruposProduto"), QStringLiteral("CdGrupoProduto"),
                  QStringLiteral("DsGrupoProduto"), SqlLista(), true),
      TabComposicao(new TQuery(this))
{
    DefineColunas({{"CdGrupoProduto", "Código"}, {"CdReferencia", "Referência"}, {"DsGrupoProduto", "Grupo de Produto"},
                   {"CdReferenciaFamilia", "Ref.Família"}, {"DsFamilia", "Família"}});
    Obrigatorios = {{"DsGrupoProduto", "Grupo"}};
    // A new row takes its type from the module's InTipoGrupo, so TCadGrupoProdutos::Incluir has to
    // set that before the insertion starts.
    ValoresIniciais = [this](TDataSet &ds) { ds.FieldByName(QStringLiteral("InTipoGrupo")).SetValue(InTipoGrupo); };
    // Upper-cases both codes just before storing. Null fields are skipped so that they stay null
    // instead of turning into empty strings.
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &ref = ds.FieldByName(QStringLiteral("CdReferencia"));
        if (!ref.IsNull())
            ref.SetValue(ref.AsString().toUpper());
        TField &st = ds.FieldByName(QStringLiteral("CdSituacaoTributaria"));
        if (!st.IsNull())
            st.SetValue(st.AsString().toUpper());
    };
    // Takes the key from the posted row into both current-key members. After an insertion this is
    // how the composition, the audit and the procedures learn the new group's key.
    Tab->AfterPost = [this](TDataSet &ds) {
        CdGrupoProdutoAtual = ds.FieldByName(QStringLiteral("CdGrupoProduto")).AsInteger();
        ChaveAtual = CdGrupoProdutoAtual;
    };
    Tab->AfterOpen = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("VlCustoInsumos")).DisplayFormat = QStringLiteral("#,##0.00");
    };
    Tab->AddCampoCalculado(QStringLiteral("DsFamilia"), TTipoCampo::Texto);
    Tab->AddCampoCalculado(QStringLiteral("DsCategoria"), TTipoCampo::Texto);
    // Builds the texts shown beside the codes. A family with reference "F10" and description
    // "Linho" shows as "F10 - Linho", and one without a reference shows the description alone. A
    // null code gives an empty text.
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &fam = ds.FieldByName(QStringLiteral("CdFamilia"));
        QString familia;
        if (!fam.IsNull() && DMParametros) {
            const QString ref = DMParametros->ReferenciaFamilia(fam.AsInteger());
            familia = DMParametros->DescricaoFamilia(fam.AsInteger());
            if (!ref.isEmpty())
                familia = ref + QStringLiteral(" - ") + familia;
        }
        ds.FieldByName(QStringLiteral("DsFamilia")).SetValue(familia);
        const TField &cat = ds.FieldByName(QStringLiteral("CdCategoria"));
        ds.FieldByName(QStringLiteral("DsCategoria"))
            .SetValue(cat.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoCategoria(cat.AsInteger()));
    };

    TabComposicao->SQL = QStringLiteral("SELECT * FROM InsumosGrupos"
                                        " WHERE CdGrupoProduto = :CdGrupoProduto ORDER BY CdInsumo");
    TabComposicao->UpdateTable = QStringLiteral("InsumosGrupos");
    // A composition row is identified by group and input together, so neither field alone is
    // enough to address it.
    TabComposicao->KeyFields = {QStringLiteral("CdGrupoProduto"), QStringLiteral("CdInsumo")};
    PreparaLinhaComposicao(*TabComposicao, QStringLiteral("CdInsumo"));
    // While the group itself is still unsaved this key can be 0; AntesGravarLinha writes the real
    // one before the row is stored.
    TabComposicao->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdGrupoProduto")).SetValue(CdGrupoProdutoAtual);
    };
    TabComposicao->AfterOpen = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("QtComposicao")).DisplayFormat = QStringLiteral("#,#0.0000");
        ds.FieldByName(QStringLiteral("VlCusto")).DisplayFormat = QStringLiteral("#,#0.00");
        ds.FieldByName(QStringLiteral("VlCustoTotal")).DisplayFormat = QStringLiteral("#,#0.00");
    };
}

// Clears the global only when it points to this instance, so destroying another one leaves it
// intact.
TDMGrupoProdutos::~TDMGrupoProdutos()
{
    if (DMGrupoProdutos == this)
        DMGrupoProdutos = nullptr;
}

// Has to be static, because the constructor passes the text to its base before the object exists.
// It ends without WHERE or ORDER BY so that the browse can append its conditions. The outer join
// keeps groups that have no family.
QString TDMGrupoProdutos::SqlLista()
{
    return QStringLiteral("SELECT G.CdGrupoProduto, G.CdReferencia, G.DsGrupoProduto, F.CdReferencia AS CdReferenciaFamilia,"
                          " F.DsFamilia, G.VlCustoInsumos, G.CdFamilia, G.InTipoGrupo, G.CdTipoProduto"
                          " FROM GruposProduto G LEFT OUTER JOIN Familias F ON G.CdFamilia = F.CdFamilia");
}

// Reruns the query for the current group. Changing CdGrupoProdutoAtual alone does not reload the
// rows, so call this after the key has changed.
void TDMGrupoProdutos::AbreComposicao()
{
    TabComposicao->Close();
    TabComposicao->SetParam(QStringLiteral("CdGrupoProduto"), CdGrupoProdutoAtual);
    TabComposicao->Open();
}

// ---------------------------------------------------------------------------

TCadGrupoProdutos::TCadGrupoProdutos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadGrupoProdutos"), QStringLiteral("Cadastro de Grupo de Produtos"),
                 *DMGrupoProdutos)
{
    Campo("CdGrupoProduto", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsGrupoProduto", "Grupo");
    Campo("CdReferencia", "Referência", {.Maiusculas = true, .Largura = 140});
    CampoCodigo("CdFamilia", "Família", [](int cd) { return DMParametros && DMParametros->ExisteFamilia(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwFamilias"), this); }, QStringLiteral("sbFamilias"),
                QStringLiteral("Consulta Famílias"), QStringLiteral("DsFamilia"));
    // Wraps the exit handler that CampoCodigo installed instead of replacing it. The old handler
    // is captured before the assignment and runs first, so AposFamilia works after the field's own
    // exit handling.
    Edit(QStringLiteral("CdFamilia"))->OnExit = [this, anterior = Edit(QStringLiteral("CdFamilia"))->OnExit] {
        anterior();
        AposFamilia();
    };
    // Covers a family set without leaving the field, as the picker does. While the edit has the
    // focus nothing happens here, so half-typed codes trigger no lookup and the exit handler does
    // the work. The name test also stops the cost written by AposFamilia from starting another
    // round.
    connect(Dados, &TDataSet::CampoMudou, this, [this](TField *f) {
        if (f && f->FieldName().compare(QLatin1String("CdFamilia"), Qt::CaseInsensitive) == 0 &&
            QApplication::focusWidget() != Edit(QStringLiteral("CdFamilia")))
            AposFamilia();  // a picked family
    });
    Campo("VlCustoInsumos", "Custo", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(Insumos)")});
    // The category is typed without a lookup; its description shows beside it.
    CampoCodigo("CdCategoria", "Categoria", {}, {}, QStringLiteral("sbCategorias"), QString(),
                QStringLiteral("DsCategoria"));
    Botao(QStringLiteral("sbCategorias"))->hide();
    // The three combo boxes are not bound to the row. PreencheListas and AoMostrar select their
    // entries from it, and CopiaListas writes the choices back.
    cbUnidade = new QComboBox(this);
    cbUnidade->setObjectName(QStringLiteral("cbUnidade"));
    auto *sbUnidades = new QToolButton(this);
    sbUnidades->setObjectName(QStringLiteral("sbUnidades"));
    sbUnidades->setText(QStringLiteral("..."));
    sbUnidades->setToolTip(QStringLiteral("Consulta UM/Embalagens"));
    // Without a focus policy a click on the button leaves the focus where it was.
    sbUnidades->setFocusPolicy(Qt::NoFocus);
    Linha(QStringLiteral("UM/Embalagem"), cbUnidade, sbUnidades);
    cbClassificacao = new QComboBox(this);
    cbClassificacao->setObjectName(QStringLiteral("cbClassificacao"));
    auto *sbClassificacoes = new QToolButton(this);
    sbClassificacoes->setObjectName(QStringLiteral("sbClassificacoes"));
    sbClassificacoes->setText(QStringLiteral("..."));
    sbClassificacoes->setToolTip(QStringLiteral("Consulta Classificações Fiscais"));
    sbClassificacoes->setFocusPolicy(Qt::NoFocus);
    Linha(QStringLiteral("Classificação Fiscal"), cbClassificacao, sbClassificacoes);
    Campo("CdSituacaoTributaria", "Situação Tributária", {.Maiusculas = true, .Largura = 70});
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems(TiposProdutoSped);
    Linha(QStringLiteral("Tipo (SPED)"), cbTipo);
    // Classes or units added in their windows show in the lists afterwards.
    connect(sbUnidades, &QToolButton::clicked, this, [this] {
        Escolhas::Escolhe(QStringLiteral("TBrwUnidadesMedida"), this);
        // Must come before the refill: PreencheListas selects what the row holds, so a choice not
        // yet copied would be lost. What the picker returns is not used; the user still chooses in
        // the combo box.
        CopiaListas();
        PreencheListas();
    });
    connect(sbClassificacoes, &QToolButton::clicked, this, [this] {
        JanelasMenu::Abre(QStringLiteral("TBrwClassificacoesFiscais"), this);
        CopiaListas();
        PreencheListas();
    });

    btnPropagar = new QPushButton(QStringLiteral("Propagar Custo para Insumos deste Grupo"), this);
    btnPropagar->setObjectName(QStringLiteral("btnPropagar"));
    // Keeps Enter in the dialog from pressing this button by auto-default.
    btnPropagar->setAutoDefault(false);
    Linha(QString(), btnPropagar);
    connect(btnPropagar, &QPushButton::clicked, this, [this] { PropagaCusto(); });

    gbComposicao = Grupo(QStringLiteral(" Composição "));
    grdComposicao = new TDBGridEdicao(gbComposicao);
    grdComposicao->setObjectName(QStringLiteral("grdComposicao"));
    grdComposicao->setMinimumHeight(160);
    grdComposicao->setMinimumWidth(600);
    m_grade->addWidget(grdComposicao, m_grade->rowCount(), 0, 1, 4);
    FimGrupo();
    TColunaEdicao codigo{.Campo = QStringLiteral("CdInsumo"), .Titulo = QStringLiteral("Código"), .Largura = 70};
    codigo.RotuloCodigo = QStringLiteral("Insumo");
    codigo.Existe = [](const QVariant &v) { return DMParametros && DMParametros->ExisteInsumo(v.toInt()); };
    // A null, zero or negative pick becomes a null value, meaning that nothing was chosen.
    codigo.Escolhe = [this]() -> QVariant {
        const QVariant cd = Escolhas::Escolhe(QStringLiteral("TBrwInsumos"), this);
        return cd.isNull() || cd.toInt() <= 0 ? QVariant() : QVariant(cd.toInt());
    };
    grdComposicao->Liga(DM_()->TabComposicao,
                        {codigo,
                         {.Campo = QStringLiteral("CdReferencia"), .Titulo = QStringLiteral("Referência"), .Largura = 80, .SoLeitura = true},
                         {.Campo = QStringLiteral("DsInsumo"), .Titulo = QStringLiteral("Insumo"), .Largura = 170, .SoLeitura = true},
                         {.Campo = QStringLiteral("QtComposicao"), .Titulo = QStringLiteral("Quantidade"), .Largura = 90},
                         {.Campo = QStringLiteral("VlCusto"), .Titulo = QStringLiteral("Unitário"), .Largura = 80, .SoLeitura = true},
                         {.Campo = QStringLiteral("VlCustoTotal"), .Titulo = QStringLiteral("Total"), .Largura = 80, .SoLeitura = true}});
    grdComposicao->ColunaGrava = 5;
    // Lets the window store a new group before the grid stores a row that refers to it.
    grdComposicao->AntesGravar = [this] { AntesGravarLinha(); };
    Fecha();
}

// The cast holds because the constructor passes *DMGrupoProdutos to the base as DM.
TDMGrupoProdutos *TCadGrupoProdutos::DM_() const { return static_cast<TDMGrupoProdutos *>(&DM); }

// The type goes to the module before the base starts the insertion, since ValoresIniciais reads it
// there. The window's own copy picks the title in AoMostrar.
int TCadGrupoProdutos::Incluir(int InTipoGrupo)
{
    m_tipo = InTipoGrupo;
    DM_()->InTipoGrupo = InTipoGrupo;
    return TCadPadrao::Incluir();
}

// Leaves the module's InTipoGrupo alone: an existing row already carries its type, and m_tipo
// serves the title here.
int TCadGrupoProdutos::Alterar(int InTipoGrupo)
{
    m_tipo = InTipoGrupo;
    return TCadPadrao::Alterar(false);
}

// Returns false when the user declines or the row cannot be positioned. A database error leaves as
// an exception before Confirma is reached. The description is read before the deletion because the
// audit row needs it and the current row is gone afterwards.
bool TCadGrupoProdutos::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao) || !PosicionaLinha())
        return false;
    // The audit row follows the deletion in one transaction: a row the
    // database refuses to delete (still in use) leaves no "E" behind.
    const QString descricao = Dados->FieldByName(QStringLiteral("DsGrupoProduto")).AsString();
    TTransacao transacao;
    Dados->Delete();
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("GruposProduto"), QString::number(DM_()->CdGrupoProdutoAtual), QStringLiteral("E"), descricao);
    transacao.Confirma();
    return true;
}

// Goes by CdGrupoProdutoAtual, the key the browse sets, and reports whether the row could be
// opened.
bool TCadGrupoProdutos::PosicionaLinha()
{
    return DM.AbreLinha(DM_()->CdGrupoProdutoAtual);
}

// The browse sets the key to 0 for a new group, so finding no row is the normal case and the
// result is not checked.
void TCadGrupoProdutos::PreparaInclusao()
{
    DM.AbreLinha(DM_()->CdGrupoProdutoAtual);
}

// Adapts the window to the system parameters and the row each time it is shown. Incluir or Alterar
// must have set m_tipo by then. The composition query is opened here only when compositions are in
// use, which is why AntesOK tests whether it is active.
void TCadGrupoProdutos::AoMostrar()
{
    setWindowTitle(m_tipo == 1 ? QStringLiteral("Cadastro de Grupo de Insumos")
                               : QStringLiteral("Cadastro de Grupo de Produtos"));
    const bool composicao = DMParametros && DMParametros->InUtilizaComposicaoInsumos;
    gbComposicao->setVisible(composicao);
    if (composicao)
        DM_()->AbreComposicao();
    grdComposicao->SetSomenteLeitura(SomenteLeitura());
    const bool insumos = DMParametros && DMParametros->InUtilizaInsumos;
    Edit(QStringLiteral("VlCustoInsumos"))->setVisible(insumos);
    if (QLabel *l = Rotulo(QStringLiteral("VlCustoInsumos")))
        l->setVisible(insumos);
    btnPropagar->setVisible(insumos);
    PreencheListas();
    // An empty or unknown code gives -1 and so no selection.
    cbTipo->setCurrentIndex(IndiceTipoSped(Dados->FieldByName(QStringLiteral("CdTipoProduto")).AsString()));
    for (QWidget *w : {static_cast<QWidget *>(cbUnidade), static_cast<QWidget *>(cbClassificacao),
                       static_cast<QWidget *>(cbTipo)})
        w->setEnabled(!SomenteLeitura());
}

// Refills both lists and selects the codes held by the row, not what the boxes showed before. The
// SPED list is fixed, so it takes no part.
void TCadGrupoProdutos::PreencheListas()
{
    if (!DMParametros)
        return;
    PreencheListaCodigos(cbClassificacao, *DMParametros->qClassificacoesFiscais, QStringLiteral("CdClassificacaoFiscal"),
                         QStringLiteral("DsClassificacaoFiscal"),
                         Dados->FieldByName(QStringLiteral("CdClassificacaoFiscal")).AsString());
    PreencheListaCodigos(cbUnidade, *DMParametros->qUnidades, QStringLiteral("CdUnidadeMedida"),
                         QStringLiteral("DsUnidadeMedida"), Dados->FieldByName(QStringLiteral("CdUnidadeMedida")).AsString());
}

void TCadGrupoProdutos::CopiaListas()
{
    // Outside edit and insert the row takes no values, so browsing or viewing leaves it untouched.
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    // No choice is stored as null rather than as an empty string.
    const QString classe = CodigoDaLista(cbClassificacao);
    Dados->FieldByName(QStringLiteral("CdClassificacaoFiscal")).SetValue(classe.isEmpty() ? QVariant() : QVariant(classe));
    // An empty code converts to 0, which is also stored as null.
    const int unidade = CodigoDaLista(cbUnidade).toInt();
    Dados->FieldByName(QStringLiteral("CdUnidadeMedida")).SetValue(unidade > 0 ? QVariant(unidade) : QVariant());
    // "04=Produto Acabado" stores "04"; with no selection the field becomes null.
    const QString tipo = cbTipo->currentIndex() >= 0 ? cbTipo->currentText().left(2) : QString();
    Dados->FieldByName(QStringLiteral("CdTipoProduto")).SetValue(tipo.isEmpty() ? QVariant() : QVariant(tipo));
}

// Proposes the family's input cost for a group being inserted, replacing what the cost field held.
// Changing the family of an existing group leaves its cost alone, and so does a null or unknown
// family.
void TCadGrupoProdutos::AposFamilia()
{
    if (Dados->State() != TEstadoDataSet::dsInsert || !DMParametros)
        return;
    const TField &f = Dados->FieldByName(QStringLiteral("CdFamilia"));
    if (f.IsNull() || !DMParametros->ExisteFamilia(f.AsInteger()))
        return;
    Dados->FieldByName(QStringLiteral("VlCustoInsumos"))
        .SetValue(QVariant::fromValue(DMParametros->CustoInsumosFamilia(f.AsInteger())));
}

void TCadGrupoProdutos::AntesOK()
{
    // Recorded first, because AntesGravarLinha below may post the group and reopen it in edit
    // state, and AposGravar could no longer tell an insertion from the row's state.
    m_incluindo = Dados->State() == TEstadoDataSet::dsInsert;
    // A composition row typed but not stored goes with the group.
    TQuery &c = *DM_()->TabComposicao;
    // A row without an input is dropped; one with an input gets the same preparation as when the
    // grid stores it. The activity test comes first because the query stays closed when
    // compositions are not in use.
    if (c.Active() && (c.State() == TEstadoDataSet::dsInsert || c.State() == TEstadoDataSet::dsEdit)) {
        if (c.FieldByName(QStringLiteral("CdInsumo")).IsNull())
            c.Cancel();
        else {
            AntesGravarLinha();
            c.Post();
        }
    }
    // Comes last, since a composition row may have caused the group to be posted and reopened
    // above.
    CopiaListas();
}

// Writes the audit row: "I" when this OK stored a new group, "A" for a changed one and for a group
// already stored on account of its composition.
void TCadGrupoProdutos::AposGravar()
{
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("GruposProduto"), QString::number(DM_()->CdGrupoProdutoAtual),
                                      m_incluindo && !m_gravadoNaComposicao ? QStringLiteral("I") : QStringLiteral("A"),
                                      Dados->FieldByName(QStringLiteral("DsGrupoProduto")).AsString());
    if (DMParametros && DMParametros->InUtilizaComposicaoInsumos) {
        // The group is already stored at this point, so a failure in the totals is reported and
        // does not undo the save.
        try {
            TStoredProc sp;
            sp.ProcedureName = QStringLiteral("SPTotalizaInsumoComposicoes");
            sp.SetParam(QStringLiteral("@CdGrupoProduto"), DM_()->CdGrupoProdutoAtual);
            sp.SetParam(QStringLiteral("@CdInsumo"), 0);
            sp.ExecProc();
        } catch (const std::exception &) {
            MostraMensagem(QStringLiteral("Falha na atualização de custos da Composição !"), TTipoMensagem::Erro);
        }
    }
}

// Makes sure the group exists in the database before one of its composition rows is stored. For a
// group already stored, it checks the row and sets its key.
void TCadGrupoProdutos::AntesGravarLinha()
{
    TQuery &c = *DM_()->TabComposicao;
    // Checked before the group is stored for it.
    c.BeforePost(c);
    // The order matters: the bound controls and the combo boxes go into the row first, then Post
    // stores it, and AfterPost puts the new key in CdGrupoProdutoAtual. AbreLinha reloads the
    // group by that key, and Edit lets the user carry on in the same window.
    if (Dados->State() == TEstadoDataSet::dsInsert) {
        TFieldDataLink::AtualizaRegistro(*Dados);
        CopiaListas();
        Dados->Post();
        m_gravadoNaComposicao = true;
        DM.AbreLinha(DM_()->CdGrupoProdutoAtual);
        Dados->Edit();
    }
    // The row may have been started while the key was still 0, so the key is written again here.
    c.FieldByName(QStringLiteral("CdGrupoProduto")).SetValue(DM_()->CdGrupoProdutoAtual);
}

// Stores the pending changes and then runs the procedure. It receives just the group's key, so a
// cost typed in the window has to be posted first. On an error the message is shown and the window
// stays open.
void TCadGrupoProdutos::PropagaCusto()
{
    if (!Pergunta(QStringLiteral("Deseja realmente propagar o Custo deste Grupo a todos os Insumos vinculados ?")))
        return;
    try {
        // The bound fields only: the lists are taken by OK alone.
        TFieldDataLink::AtualizaRegistro(*Dados);
        if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
            Dados->Post();
        TStoredProc sp;
        sp.ProcedureName = QStringLiteral("SPPropagaCustoGrupoProduto");
        sp.SetParam(QStringLiteral("@CdGrupoProduto"), DM_()->CdGrupoProdutoAtual);
        sp.ExecProc();
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    // Reached only when both the post and the procedure succeeded; the window then closes as
    // accepted.
    PodeFechar = true;
    done(TBrwPadrao::mrOk);
}

// ---------------------------------------------------------------------------

TBrwGrupoProdutos::TBrwGrupoProdutos(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwGrupoProdutos"), QStringLiteral("Consulta de Grupos de Produto"),
                   ModuloBrowse(DMGrupoProdutos), [](QWidget *d) { return std::make_unique<TCadGrupoProdutos>(d); })
{
    cbTipoSped = new QComboBox(this);
    cbTipoSped->setObjectName(QStringLiteral("cbTipoSped"));
    cbTipoSped->addItem(QStringLiteral("[Todos]"));
    cbTipoSped->addItems(TiposProdutoSped);
    AdicionaFiltro(QStringLiteral("Tipo"), cbTipoSped);
    // Connected after the list is filled, because adding the first entry already changes the
    // current index. The visibility test keeps a change made before the window shows from running
    // the query.
    connect(cbTipoSped, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            Atualiza();
    });
}

// Shows the browse for one group type. The second argument is ignored, and the caller's mode is
// kept in m_alterar for FormShow, because the base is started with fixed arguments. Window and
// column titles are set in both cases, as the list model belongs to the module and could still
// carry the other type's title.
int TBrwGrupoProdutos::Executa(bool InAlterarChamador, bool, int InTipo)
{
    m_tipo = InTipo;
    m_alterar = InAlterarChamador;
    setWindowTitle(InTipo == 1 ? QStringLiteral("Consulta de Grupos de Insumo")
                               : QStringLiteral("Consulta de Grupos de Produto"));
    DM.vw->DefineTitulo(QStringLiteral("DsGrupoProduto"), InTipo == 1 ? QStringLiteral("Grupo de Insumo")
                                                                       : QStringLiteral("Grupo de Produto"));
    return TBrwPadrao::Executa(true, false);
}

void TBrwGrupoProdutos::FormShow()
{
    TBrwCadastro::FormShow();
    // Buttons as in browsing; a double-click follows the caller's mode.
    InAlterar = m_alterar;
}

void TBrwGrupoProdutos::AbreConsulta()
{
    // The list query has no column called DsGrupo, so that order name is mapped to the existing
    // one before the grid opens.
    if (ColunaOrdem.compare(QLatin1String("DsGrupo"), Qt::CaseInsensitive) == 0)
        ColunaOrdem = QStringLiteral("DsGrupoProduto");
    QString sql = TDMGrupoProdutos::SqlLista() + QStringLiteral(" WHERE G.InTipoGrupo = :InTipoGrupo");
    TParametros p{{QStringLiteral("InTipoGrupo"), m_tipo}};
    // The type is compared as text: an empty type is no "00".
    if (cbTipoSped->currentIndex() > 0) {
        sql += QStringLiteral(" AND G.CdTipoProduto = :CdTipoProduto");
        p.Adiciona(QStringLiteral("CdTipoProduto"), cbTipoSped->currentText().left(2));
    }
    DM.vw->OcultaCampos({QStringLiteral("VlCustoInsumos"), QStringLiteral("CdFamilia"), QStringLiteral("InTipoGrupo"),
                         QStringLiteral("CdTipoProduto")});
    AbreGrade(*DM.vw, sql, {QStringLiteral("CdGrupoProduto")}, p);
}

// Clears the key before the window opens so that no earlier group is loaded. The browse moves to
// the new group only after an accepted window, using the key that AfterPost stored.
void TBrwGrupoProdutos::Incluir()
{
    auto &dm = static_cast<TDMGrupoProdutos &>(DM);
    dm.CdGrupoProdutoAtual = 0;
    TCadGrupoProdutos cad(this);
    if (cad.Incluir(m_tipo) == mrOk)
        ChaveAtual = dm.CdGrupoProdutoAtual;
}

// The key has to be set before the window works, since PosicionaLinha reads it.
void TBrwGrupoProdutos::Alterar(const QVariant &Chave)
{
    auto &dm = static_cast<TDMGrupoProdutos &>(DM);
    dm.CdGrupoProdutoAtual = Chave.toInt();
    TCadGrupoProdutos cad(this);
    cad.Alterar(m_tipo);
}

// The edit window is built but not shown here; its Excluir asks for confirmation, deletes and
// audits.
void TBrwGrupoProdutos::Excluir(const QVariant &Chave)
{
    auto &dm = static_cast<TDMGrupoProdutos &>(DM);
    dm.CdGrupoProdutoAtual = Chave.toInt();
    TCadGrupoProdutos cad(this);
    cad.Excluir();
}
