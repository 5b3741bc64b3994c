/*
 * Builds a tree of groups and inputs from one stored procedure and offers it in two windows, one
 * for maintenance and one for picking. In both, Inicia sets the filters and GeraArvore then fills
 * the tree. Selecting a node runs Seleciona, which stores its reference and whether it has
 * children before it emits SelecaoMudou, and the windows act on that stored state. For editing,
 * deleting and copying, the reference is turned into an input code, which reaches the input form
 * through CdInsumoAtual of the shared module DMInsumos.
 */
#include "UGruposHierarquicos.h"

#include "UAbreJanela.h"
#include "UGrupoProdutos.h"
#include "UInsumos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// Item data role that holds a node's level: -1 for the "Grupos" root, 0 to 4 for rows of the
// procedure.
constexpr int PapelNivel = Qt::UserRole + 1;
// Looked for as a substring of the node text, so the mark must match letter for letter, accent
// included.
const QString Excluido = QStringLiteral("*** EXCLUÍDO ***");

// An EErro brings its own message; the what() text of other exceptions is decoded as UTF-8. The
// pointer form of dynamic_cast gives null for them instead of throwing.
void MostraErroDe(const std::exception &e)
{
    const auto *erro = dynamic_cast<const EErro *>(&e);
    MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
}
} // namespace

// The widgets become children of `dono`, not of this object, and are only created here; the owning
// window places them in its layout through the public pointers.
TArvoreInsumos::TArvoreInsumos(QWidget *dono, TRegraPai regra, const QString &rotuloSelecao)
    : QObject(dono), m_regra(regra)
{
    Arvore = new QTreeWidget(dono);
    Arvore->setObjectName(QStringLiteral("tvGrupos"));
    Arvore->setHeaderHidden(true);
    lblSelecionado = new QLabel(rotuloSelecao, dono);
    lblSelecionado->setObjectName(QStringLiteral("lblSelecionado"));
    cbTipo = new QComboBox(dono);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("Todos"), QStringLiteral("Insumos"), QStringLiteral("Serviços")});
    cbCategoria = new QComboBox(dono);
    cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
    edLocalizar = new QLineEdit(dono);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setMinimumWidth(160);
    // Mouse, keyboard and Localiza all arrive here, since each changes the current item.
    connect(Arvore, &QTreeWidget::currentItemChanged, this, [this] { Seleciona(); });
    // activated comes only from a choice by the user, so setCurrentIndex in Inicia does not
    // rebuild the tree.
    connect(cbTipo, &QComboBox::activated, this, [this] {
        lblSelecionado->clear();
        GeraArvore();
    });
    connect(cbCategoria, &QComboBox::activated, this, [this] {
        const QString t = cbCategoria->currentText();
        // The code is read back from the caption: "Tecidos [12]" gives a = 8 and f = 11, so mid(9,
        // 2) is 12. The last brackets count, so "Linha [A] [7]" gives 7. Entry 0, "[Todas]", is
        // kept out by its index.
        const int a = t.lastIndexOf(QLatin1Char('[')), f = t.lastIndexOf(QLatin1Char(']'));
        m_categoria = cbCategoria->currentIndex() > 0 && a >= 0 && f > a ? t.mid(a + 1, f - a - 1).toInt() : 0;
        lblSelecionado->clear();
        GeraArvore();
    });
    // Only leaving the box searches, and only a text not searched before.
    connect(edLocalizar, &QLineEdit::editingFinished, this, [this] {
        // Moving to the close button must not start a rebuild of a tree that is about to go away.
        // The button is known by object name, so both windows have to give it this one.
        QWidget *foco = QApplication::focusWidget();
        if (foco && foco->objectName() == QLatin1String("btnFechar"))
            return;
        // editingFinished can come twice for one text, on Enter and again on leaving the box. The
        // text is remembered before the rebuild because GeraArvore processes events and could
        // bring the handler back in.
        if (edLocalizar->text() != m_ultimaBusca) {
            m_ultimaBusca = edLocalizar->text();
            GeraArvore();
        }
    });
}

void TArvoreInsumos::Inicia(const QString &tipo)
{
    m_categoria = 0;
    cbTipo->setCurrentIndex(tipo == QLatin1String("I") ? 1 : tipo == QLatin1String("S") ? 2 : 0);
    m_tipoLivre = tipo.isEmpty();
    cbTipo->setEnabled(m_tipoLivre);
    CarregaCategorias();
}

void TArvoreInsumos::CarregaCategorias()
{
    cbCategoria->clear();
    cbCategoria->addItem(QStringLiteral("[Todas]"));
    QSqlQuery r = Executa(QStringLiteral("SELECT C.CdCategoria, C.DsCategoria FROM Categori C"
                                               " WHERE EXISTS (SELECT * FROM Insumos WHERE CdCategoria = C.CdCategoria)"
                                               " ORDER BY C.DsCategoria"));
    // The handler of cbCategoria parses the code out of the brackets, so this caption format and
    // that parsing must change together.
    while (r.next())
        cbCategoria->addItem(r.value(1).toString() + QStringLiteral(" [") + r.value(0).toString() + QStringLiteral("]"));
    cbCategoria->setCurrentIndex(0);
    // One entry means just "[Todas]", with nothing to filter by.
    cbCategoria->setVisible(cbCategoria->count() > 1);
}

QString TArvoreInsumos::LetraTipo() const
{
    return cbTipo->currentIndex() <= 0 ? QString() : cbTipo->currentText().left(1);
}

// "10.2 - Tecido" has its first hyphen at 5, so left(5) trimmed gives "10.2". A text without a
// hyphen is returned whole.
QString TArvoreInsumos::ReferenciaDoTexto(const QString &texto)
{
    const int traco = texto.indexOf(QLatin1Char('-'));
    return (traco < 0 ? texto : texto.left(traco)).trimmed();
}

// One pass over the rows builds the tree, so they must come in tree order: each row is hung by the
// last nodes seen at the levels above it. A second pass sets fonts and colours.
// ReferenciaSelecionada and TemFilhos are not touched here; they change at the next selection.
void TArvoreInsumos::GeraArvore()
{
    Arvore->setEnabled(false);
    cbTipo->setEnabled(false);
    cbCategoria->setEnabled(false);
    // Clearing and filling would otherwise send current item changes to Seleciona halfway through.
    // The blocker holds until the method returns.
    QSignalBlocker bloqueio(Arvore);
    Arvore->setUpdatesEnabled(false);
    Arvore->clear();
    // Lets the disabled lists be painted before the procedure call holds the thread. Pending
    // clicks are delivered here as well, which is why the tree and the lists were disabled first.
    QCoreApplication::processEvents();
    auto *raiz = new QTreeWidgetItem(Arvore, {QStringLiteral("Grupos")});
    raiz->setData(0, PapelNivel, -1);
    try {
        TStoredProc sp;
        sp.ProcedureName = QStringLiteral("SPConsultaGruposProdutoHierarquico");
        sp.SetParam(QStringLiteral("@InTipoCategoria"), LetraTipo());
        sp.SetParam(QStringLiteral("@CdCategoria"), m_categoria);
        // Longer search texts are cut to their first 50 characters.
        sp.SetParam(QStringLiteral("@DsLocalizar"), edLocalizar->text().left(50));
        sp.Open();
        // The last node created at each level, null until that level has appeared. Its size has to
        // agree with the 0 to 4 check in the loop.
        QTreeWidgetItem *ultimo[5] = {};
        int anterior = 0;
        for (sp.First(); !sp.Eof(); sp.Next()) {
            const int nivel = sp.FieldByName(QStringLiteral("Nivel")).AsInteger();
            // Protects the index into `ultimo`; a skipped row also leaves `anterior` as it was.
            if (nivel < 0 || nivel > 4)
                continue;
            QTreeWidgetItem *pai = raiz;
            if (nivel > 0) {
                // The picker hangs a node under the last one of the level
                // above; the hierarchy window under the deepest level both
                // the row and the previous row reach.
                const int nivelPai = m_regra == TRegraPai::NivelAcima ? nivel - 1 : std::min(nivel - 1, anterior);
                // For a level 3 row right after a level 1 row, NivelAcima takes ultimo[2], which
                // may belong to an earlier branch, while NivelAnterior takes min(2, 1) and so
                // ultimo[1].
                pai = ultimo[nivelPai];
            }
            const QString texto = sp.FieldByName(QStringLiteral("CdReferencia")).AsString() + QStringLiteral(" - ") +
                                  sp.FieldByName(QStringLiteral("DsGrupoProduto")).AsString();
            // With no node yet at the parent's level, the row goes to the top level beside
            // "Grupos". Code that walks the tree therefore has to expect several top-level items.
            auto *no = pai ? new QTreeWidgetItem(pai, {texto}) : new QTreeWidgetItem(Arvore, {texto});
            no->setData(0, PapelNivel, nivel);
            ultimo[nivel] = no;
            anterior = nivel;
        }
        sp.Close();
    } catch (const std::exception &e) {
        // Drops the rows loaded before the failure. clear() deletes the root too, so `raiz` must
        // be made again: it is still used after the catch.
        Arvore->clear();
        raiz = new QTreeWidgetItem(Arvore, {QStringLiteral("Grupos")});
        raiz->setData(0, PapelNivel, -1);
        MostraErroDe(e);
    }
    // Nodes with children are bold, removed inputs red.
    std::function<void(QTreeWidgetItem *)> pinta = [&pinta](QTreeWidgetItem *i) {
        // childCount is final only when every row is in, hence this pass after the loading loop.
        QFont f = i->font(0);
        f.setBold(i->childCount() > 0);
        i->setFont(0, f);
        if (i->text(0).contains(Excluido))
            i->setForeground(0, Qt::red);
        for (int k = 0; k < i->childCount(); ++k)
            pinta(i->child(k));
    };
    for (int k = 0; k < Arvore->topLevelItemCount(); ++k)
        pinta(Arvore->topLevelItem(k));
    raiz->setExpanded(true);
    Arvore->setUpdatesEnabled(true);
    Arvore->setEnabled(true);
    // The kind list comes back only when the caller of Inicia left the kind open.
    cbTipo->setEnabled(m_tipoLivre);
    cbCategoria->setEnabled(true);
}

// The match runs on the whole node text, reference and description alike. Making the node current
// emits the tree's signal, so Seleciona updates the stored reference before this returns.
bool TArvoreInsumos::Localiza(const QString &texto)
{
    const QString procura = texto.toUpper();
    QTreeWidgetItem *raiz = Arvore->topLevelItemCount() ? Arvore->topLevelItem(0) : nullptr;
    if (!raiz || procura.isEmpty())
        return false;
    // Levels 0 to 3 only, in pre-order.
    std::function<QTreeWidgetItem *(QTreeWidgetItem *, int)> busca = [&](QTreeWidgetItem *i, int prof) -> QTreeWidgetItem * {
        for (int k = 0; k < i->childCount(); ++k) {
            QTreeWidgetItem *f = i->child(k);
            if (f->text(0).toUpper().contains(procura))
                return f;
            if (prof < 3)
                if (QTreeWidgetItem *r = busca(f, prof + 1))
                    return r;
        }
        return nullptr;
    };
    QTreeWidgetItem *achado = busca(raiz, 0);
    if (achado)
        Arvore->setCurrentItem(achado);
    return achado != nullptr;
}

int TArvoreInsumos::ProfundidadeSelecionada() const
{
    QTreeWidgetItem *i = Arvore->currentItem();
    if (!i)
        return -1;
    int p = 0;
    for (; i->parent(); i = i->parent())
        ++p;
    // A top-level node other than "Grupos" counts as if it hung under it: its loop ends with p = 0
    // and the result is 1, the same as for a direct child of the root.
    return i == Arvore->topLevelItem(0) ? p : p + 1;
}

// The fields are stored before the signal because the listeners read them from here. When there is
// no current item they keep their values.
void TArvoreInsumos::Seleciona()
{
    QTreeWidgetItem *i = Arvore->currentItem();
    if (!i)
        return;
    lblSelecionado->setText(i->text(0));
    // The root gets an empty reference, which the editing and deleting actions treat as nothing
    // selected.
    ReferenciaSelecionada = i->data(0, PapelNivel).toInt() < 0 ? QString() : ReferenciaDoTexto(i->text(0));
    TemFilhos = i->childCount() > 0;
    emit SelecaoMudou();
}

// ---------------------------------------------------------------------------

TBrwGrupoProdutosHierarquico::TBrwGrupoProdutosHierarquico(QWidget *dono)
    : TBrwPadrao(dono, QStringLiteral("BrwGrupoProdutosHierarquico"))
{
    setWindowTitle(QStringLiteral("Consulta Hierárquica de Insumos"));
    Arvore = new TArvoreInsumos(Bevel1, TArvoreInsumos::TRegraPai::NivelAnterior, QStringLiteral("Item Selecionado"));
    // The tree takes the place of the base window's grid and search box, which stay hidden;
    // AbreConsulta is empty for the same reason.
    DBGrid1->hide();
    Label1->hide();
    Edit1->hide();
    AdicionaFiltro(QStringLiteral("Tipo"), Arvore->cbTipo);
    AdicionaFiltro(QStringLiteral("Categoria"), Arvore->cbCategoria);
    AdicionaFiltro(QStringLiteral("Localizar"), Arvore->edLocalizar);
    if (auto *v = qobject_cast<QVBoxLayout *>(Bevel1->layout())) {
        v->addWidget(Arvore->lblSelecionado);
        v->addWidget(Arvore->Arvore, 1);
    }
    btnGerarHierarquia = new QPushButton(QStringLiteral("Gerar Hierarquia"), this);
    btnGerarHierarquia->setObjectName(QStringLiteral("btnGerarHierarquia"));
    btnCopiar = new QPushButton(QStringLiteral("Copiar/Clonar"), this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnIncluirGrupo = new QPushButton(QStringLiteral("Incluir Grupo"), this);
    btnIncluirGrupo->setObjectName(QStringLiteral("btnIncluirGrupo"));
    for (QPushButton *b : {btnGerarHierarquia, btnCopiar, btnIncluirGrupo}) {
        // Keeps Enter from pressing these buttons in the dialog.
        b->setAutoDefault(false);
        AdicionaFiltro(QString(), b);
    }
    // The search box handler of the tree looks for this name.
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnGerarHierarquia, &QPushButton::clicked, this, [this] { GerarHierarquia(); });
    connect(btnCopiar, &QPushButton::clicked, this, [this] { Copiar(); });
    connect(btnIncluirGrupo, &QPushButton::clicked, this, [this] { IncluirGrupo(); });
    connect(Arvore, &TArvoreInsumos::SelecaoMudou, this, [this] { AjustaBotoes(); });
    connect(Arvore->Arvore, &QTreeWidget::itemDoubleClicked, this, [this] { DuploClique(); });
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), height());
    // Noted before the module is created, so that the destructor deletes only a module made by
    // this window and leaves one made elsewhere alone.
    m_criou = !DMInsumos;
    if (!DMInsumos)
        DMInsumos = new TDMInsumos(nullptr);
}

TBrwGrupoProdutosHierarquico::~TBrwGrupoProdutosHierarquico()
{
    // The module's own destructor sets DMInsumos back to null.
    if (m_criou)
        delete DMInsumos;
}

// The tree is filled before the window shows. The current code and the caller's mode are only kept
// here, the mode in a dynamic property, and FormShow applies both; the base runs with fixed
// arguments.
int TBrwGrupoProdutosHierarquico::Executa(bool InAlterarChamador, bool, const QString &Tipo, const QString &CodigoAtual)
{
    m_codigoAtual = CodigoAtual;
    Arvore->Inicia(Tipo);
    Arvore->GeraArvore();
    setProperty("alterar", InAlterarChamador);
    return TBrwPadrao::Executa(true, false);
}

void TBrwGrupoProdutosHierarquico::FormShow()
{
    TBrwPadrao::FormShow();
    // The mode given to Executa; the buttons stay as in browsing.
    InAlterar = property("alterar").toBool();
    if (!m_codigoAtual.isEmpty())
        Arvore->Localiza(m_codigoAtual);
    Arvore->Arvore->setFocus();
    // Needed even after Localiza, since no selection signal comes when nothing was found.
    AjustaBotoes();
}

void TBrwGrupoProdutosHierarquico::AjustaBotoes()
{
    // Only a childless node at depth 2 or more can be deleted: "Grupos" is depth 0 and the nodes
    // right under it are depth 1.
    btnExcluir->setEnabled(!Arvore->TemFilhos && Arvore->ProfundidadeSelecionada() >= 2);
    tbExcluir->setEnabled(btnExcluir->isEnabled());
}

// AjustaBotoes has to follow HabilitaBotoes so that the deletion rule has the last word. The tree
// is not reloaded here.
void TBrwGrupoProdutosHierarquico::Finaliza()
{
    HabilitaBotoes(true);
    AjustaBotoes();
    Arvore->Arvore->setFocus();
}

void TBrwGrupoProdutosHierarquico::DuploClique()
{
    if (Arvore->TemFilhos)
        return;
    // When picking, the reference goes both to the shared module and to ChaveSelecionada before
    // the window closes. In maintenance mode the same gesture opens the input for editing.
    if (!property("alterar").toBool()) {
        DMInsumos->ReferenciaSelecionada = Arvore->ReferenciaSelecionada;
        ChaveSelecionada = Arvore->ReferenciaSelecionada;
        accept();
    } else if (!Arvore->ReferenciaSelecionada.isEmpty() && btnAlterar->isEnabled()) {
        btnAlterarClick();
    }
}

void TBrwGrupoProdutosHierarquico::btnIncluirClick()
{
    HabilitaBotoes(false);
    try {
        DMInsumos->CdInsumoAtual = 0;
        TCadInsumos cad(this);
        // The selected reference serves as a base: the form copies category and group from the
        // input that has it and proposes the next free reference. With the root selected it is
        // empty and the form starts blank.
        cad.Incluir(Arvore->ReferenciaSelecionada);
    } catch (const std::exception &e) {
        MostraErroDe(e);
    }
    Finaliza();
}

void TBrwGrupoProdutosHierarquico::btnAlterarClick()
{
    HabilitaBotoes(false);
    try {
        if (Arvore->ReferenciaSelecionada.isEmpty()) {
            // Gives the buttons back before the message appears. The throw lands in the catch
            // below, and the closing Finaliza then runs a second time.
            Finaliza();
            throw EErro(QStringLiteral("Não existem registros p/ Alteração !"));
        }
        // A reference that gives no positive code opens no form and shows no message.
        DMInsumos->CdInsumoAtual = DMParametros ? DMParametros->InsumoPorReferencia(Arvore->ReferenciaSelecionada) : 0;
        if (DMInsumos->CdInsumoAtual > 0) {
            TCadInsumos cad(this);
            cad.Alterar();
        }
    } catch (const std::exception &e) {
        MostraErroDe(e);
    }
    Finaliza();
}

// Same path as btnAlterarClick, but TCadInsumos::Excluir asks for confirmation itself and its form
// is not shown. A refusal simply returns false, which is ignored.
void TBrwGrupoProdutosHierarquico::btnExcluirClick()
{
    HabilitaBotoes(false);
    try {
        if (Arvore->ReferenciaSelecionada.isEmpty()) {
            Finaliza();
            throw EErro(QStringLiteral("Não existem registros p/ Exclusão !"));
        }
        DMInsumos->CdInsumoAtual = DMParametros ? DMParametros->InsumoPorReferencia(Arvore->ReferenciaSelecionada) : 0;
        if (DMInsumos->CdInsumoAtual > 0) {
            TCadInsumos cad(this);
            cad.Excluir();
        }
    } catch (const std::exception &e) {
        MostraErroDe(e);
    }
    Finaliza();
}

void TBrwGrupoProdutosHierarquico::GerarHierarquia()
{
    if (Pergunta(QStringLiteral("A geração da estrutura hierárquica pode levar até 1 minuto, deseja continuar ?"))) {
        // Events are processed while the work goes on, so a second start and closing the window
        // have to be blocked first.
        btnGerarHierarquia->setEnabled(false);
        btnGerarHierarquia->setText(QStringLiteral("Aguarde..."));
        btnFechar->setEnabled(false);
        Arvore->Arvore->setEnabled(false);
        QCoreApplication::processEvents();
        try {
            TStoredProc sp;
            sp.ProcedureName = QStringLiteral("SPGruposProdutoHierarquico");
            sp.ExecProc();
            QCoreApplication::processEvents();
            Arvore->GeraArvore();
        } catch (const std::exception &e) {
            MostraErroDe(e);
        }
        // Restored after a failure too, so the window is never left locked.
        btnGerarHierarquia->setText(QStringLiteral("Gerar Hierarquia"));
        btnGerarHierarquia->setEnabled(true);
        btnFechar->setEnabled(true);
        Arvore->Arvore->setEnabled(true);
    }
    Arvore->Arvore->setFocus();
}

void TBrwGrupoProdutosHierarquico::Copiar()
{
    const int cd = DMParametros ? DMParametros->InsumoPorReferencia(Arvore->ReferenciaSelecionada) : 0;
    if (cd <= 0)
        return;
    // Set before the question, so the module keeps this input as current even when the user
    // declines.
    DMInsumos->CdInsumoAtual = cd;
    if (!Pergunta(QStringLiteral("Deseja realmente copiar/clonar este Insumo ?")))
        return;
    try {
        // CopiaInsumo commits before the form opens; leaving the form without saving does not undo
        // the copy.
        const int novo = DMInsumos->CopiaInsumo(cd);
        if (novo > 0) {
            DMInsumos->CdInsumoAtual = novo;
            TCadInsumos cad(this);
            cad.Alterar();
        }
    } catch (const std::exception &e) {
        MostraErroDe(e);
    }
}

void TBrwGrupoProdutosHierarquico::IncluirGrupo()
{
    HabilitaBotoes(false);
    // The group form works with a module of its own for this one inclusion. The global pointer is
    // lent to it and given back afterwards, so a group list already open keeps its current group.
    TDMGrupoProdutos *anterior = DMGrupoProdutos;
    {
        TDMGrupoProdutos dm(nullptr);
        DMGrupoProdutos = &dm;
        dm.CdGrupoProdutoAtual = 0;
        try {
            TCadGrupoProdutos cad(this);
            cad.Incluir(1);
        } catch (const std::exception &e) {
            MostraErroDe(e);
        }
    }
    // Done after the inner block, so the pointer is restored once the local module is gone, on
    // success and on a reported error alike.
    DMGrupoProdutos = anterior;
    Finaliza();
}

// ---------------------------------------------------------------------------

TConInsumos::TConInsumos(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("ConInsumos"));
    setWindowTitle(QStringLiteral("Consulta de Insumos"));
    Arvore = new TArvoreInsumos(this, TArvoreInsumos::TRegraPai::NivelAcima, QStringLiteral("Insumos"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    auto *v = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    // Only the first pair spells out its type; the list takes its element type from it, so the
    // other entries can be bare braces.
    for (auto [rotulo, w] : {std::pair<QString, QWidget *>{QStringLiteral("Tipo"), Arvore->cbTipo},
                             {QStringLiteral("Categoria"), Arvore->cbCategoria},
                             {QStringLiteral("Localizar"), Arvore->edLocalizar}}) {
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(w);
        filtros->addWidget(l);
        filtros->addWidget(w, w == Arvore->edLocalizar ? 1 : 0);
    }
    v->addLayout(filtros);
    v->addWidget(Arvore->lblSelecionado);
    v->addWidget(Arvore->Arvore, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnFechar);
    v->addLayout(b);
    resize(520, 560);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Arvore, &TArvoreInsumos::SelecaoMudou, this, [this] { ReferenciaSelecionada = Arvore->ReferenciaSelecionada; });
    // Nodes with children do not close the picker; for them a double click is left to the tree.
    connect(Arvore->Arvore, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!Arvore->TemFilhos)
            accept();
    });
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsLetraSistema);
        setFont(f);
    }
    m_criou = !DMInsumos;
    if (!DMInsumos)
        DMInsumos = new TDMInsumos(nullptr);
}

TConInsumos::~TConInsumos()
{
    // Executa already removes the filter on its normal way out; doing it again is harmless and
    // covers an exit by exception.
    qApp->removeEventFilter(this);
    if (m_criou)
        delete DMInsumos;
}

int TConInsumos::Executa(const QString &Tipo, const QString &CodigoAtual)
{
    // Holds the code to be located when the dialog shows, and keeps it if nothing gets selected.
    // The caller should read it as a choice only after mrOk.
    ReferenciaSelecionada = CodigoAtual;
    Arvore->Inicia(Tipo);
    Arvore->GeraArvore();
    // The wheel moves the selection one node at a time while the picker is open.
    qApp->installEventFilter(this);
    const int r = AbreModal(*this) == QDialog::Accepted ? TBrwPadrao::mrOk : TBrwPadrao::mrCancel;
    // The filter sits on the whole application, so it must go as soon as the dialog closes, or
    // wheel events in other windows would still be swallowed.
    qApp->removeEventFilter(this);
    return r;
}

void TConInsumos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window, and must not move the user's selection back to the initial code.
    if (e->spontaneous())
        return;
    if (!ReferenciaSelecionada.isEmpty())
        Arvore->Localiza(ReferenciaSelecionada);
    Arvore->Arvore->setFocus();
}

bool TConInsumos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(evento);
        QKeyEvent tecla(QEvent::KeyPress, w->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        // sendEvent is synchronous and takes no ownership, so a key event on the stack will do. It
        // passes through this filter again, but Up and Down match no branch below and go on to the
        // tree.
        QCoreApplication::sendEvent(Arvore->Arvore, &tecla);
        return true;
    }
    // An application filter sees one key press for several objects on its way. Accepting only the
    // focused widget of this dialog keeps it from being handled twice.
    if (evento->type() == QEvent::KeyPress && objeto == QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Outside the tree, Enter just moves the focus on. From the search box that is what starts
        // the search, through editingFinished.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && objeto != Arvore->Arvore) {
            focusNextChild();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && objeto == Arvore->Arvore) {
            // On a node with children, or on the root, Enter is swallowed and the dialog stays
            // open.
            if (!Arvore->TemFilhos && !Arvore->ReferenciaSelecionada.isEmpty())
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
