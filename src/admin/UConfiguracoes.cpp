/*
 * Edits the first row of the configuration table in a window of stacked pages, one button per
 * page. The constructor puts the row into edit or insert state and builds the pages through
 * helpers that tie each control to a field and record it in shared lists. On the first show the
 * row is loaded into the controls with m_carregando raised, so that loading does not count as
 * editing. From then on most handlers write straight to the row while it is being edited. OK
 * copies the remaining controls, posts the row and closes; Cancel discards it.
 */
#include "admin/UConfiguracoes.h"

#include "admin/UAtualizaComissao.h"
#include "admin/UConfiguracoesInterno.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "dialogs/USelDiretorio.h"
#include "orders/UPropostas.h"
#include "params/UDamParametros.h"
#include "products/UColecoes.h"
#include "products/UNaturezasFiscais.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCidades.h"
#include "registries/UFiliais.h"
#include "registries/UMotivosBloqueio.h"
#include "registries/URepresentantes.h"
#include "registries/UTabelasGerais.h"
#include "registries/UTransportadoras.h"
#include "registry/UEscolhas.h"
#include "session/UDamConfiguracoes.h"
#include "mail/UContaEmail.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSettings>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The position here is the page's index in the stack and its button's id, so the order must match
// NomesPagina and the order in which the constructor adds pages. showEvent also uses positions 1
// and 9 by number, so inserting a page means changing those too.
const QStringList TCadConfiguracoes::Paginas = {
    QStringLiteral("Dados da Empresa"),     QStringLiteral("Módulos"),
    QStringLiteral("Parâmetros"),           QStringLiteral("Padrões"),
    QStringLiteral("Imagem - Menu"),        QStringLiteral("Imagem - Relatórios"),
    QStringLiteral("Outras Configurações"), QStringLiteral("Impressão"),
    QStringLiteral("Textos"),               QStringLiteral("Comissões"),
};

using namespace ConfiguracoesInterno;

namespace {
// Shown by btnOKClick in place of the database's own text when the server denies the write.
const QString MsgSemPermissaoConfiguracao =
    QStringLiteral("Seu usuário não tem permissão para alterar a configuração do sistema.\n"
                   "Somente o administrador ou um usuário Master pode gravar esta tela.");
} // namespace

namespace {
// Object names of the page buttons, read with the same index as Paginas. The constructor loops
// over Paginas.size(), so a title added there without a name here would read past the end of this
// array.
const char *const NomesPagina[] = {"sbDadosEmpresa", "sbModulos", "sbParametros", "sbPadroes", "sbImagemMenu",
                                   "sbImagemRelatorios", "sbOutrasConfiguracoes", "sbImpressao", "sbTextos",
                                   "sbComissoes"};

QLabel *Titulo(QWidget *pai, const QString &texto, const QString &cor)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    // The size is relative to the inherited font: a 10 point font gives a 12 point caption.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
    return l;
}

// The first control of a page, in Tab's order, open to the keyboard:
// enabled, shown and reached by Tab. The page's scroll area comes first in
// the chain, and captions and descriptions are not reached by Tab.
QWidget *PrimeiroCampo(QWidget *pagina)
{
    // The stack has no current widget while it is empty, so a null page is a normal input.
    if (!pagina)
        return nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page, and isAncestorOf drops controls of other pages. isVisibleTo asks whether the control
    // would show once the page does, which holds even before the page is painted.
    for (QWidget *w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain())
        if (pagina->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(pagina) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// Building

TCadConfiguracoes::TCadConfiguracoes(QWidget *dono)
    : TJanelaPedido(dono, QStringLiteral("CadConfiguracoes"), QStringLiteral("Personalização do Sistema"))
{
    EscCancela = true;
    // Stays false until btnOKClick or btnCancelaClick has settled the row; both set it to true
    // just before done().
    PodeFechar = false;
    DM = new TDMConfiguracoes(this);
    m_ds = DM->TabConfiguracoes;
    // The row must be in edit or insert state before the controls are used, because their handlers
    // write nothing unless Editando is true. An empty table gets a new row, which btnOKClick
    // posts. A table that is not active is left alone, and Aberta() reports it.
    if (m_ds->Active()) {
        if (m_ds->IsEmpty())
            m_ds->Append();
        else {
            m_ds->First();
            m_ds->Edit();
        }
    }

    auto *principal = new QVBoxLayout(this);
    auto *corpo = new QHBoxLayout;
    principal->addLayout(corpo, 1);

    auto *coluna = new QVBoxLayout;
    gbPaginas = new QButtonGroup(this);
    gbPaginas->setExclusive(true);
    for (int i = 0; i < Paginas.size(); ++i) {
        auto *b = new QPushButton(Paginas[i], this);
        b->setObjectName(QLatin1String(NomesPagina[i]));
        b->setCheckable(true);
        // In a dialog a push button is otherwise auto-default and could take the Enter key meant
        // for OK.
        b->setAutoDefault(false);
        b->setMinimumWidth(170);
        // The id equals the page index, which is what idClicked hands to MostraPagina.
        gbPaginas->addButton(b, i);
        m_botoesPagina << b;
        coluna->addWidget(b);
    }
    coluna->addStretch();
    corpo->addLayout(coluna);
    pcPaginas = new QStackedWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    corpo->addWidget(pcPaginas, 1);
    // idClicked is sent for clicks only, so the setChecked inside MostraPagina does not call it
    // again.
    connect(gbPaginas, &QButtonGroup::idClicked, this, [this](int i) { MostraPagina(i); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    principal->addLayout(botoes);

    // These builders look up fields, so they need an active table. NovaPagina appends to the
    // stack, so the calls must stay in the order of Paginas or the buttons would open the wrong
    // pages.
    if (m_ds->Active()) {
        CriaDadosEmpresa();
        CriaModulos();
        CriaParametros();
        CriaPadroes();
        Imagem(NovaPagina(QStringLiteral("tsImagemMenu")), QStringLiteral("Imagem - Menu"),
               QStringLiteral("DsLogotipoSistema"), QStringLiteral("Label11"), QStringLiteral("SpeedButton2"),
               QStringLiteral("SpeedButton5"), imgMenu);
        Imagem(NovaPagina(QStringLiteral("tsImagemRelatorio")), QStringLiteral("Imagem - Relatório"),
               QStringLiteral("DsLogotipoRelatorio"), QStringLiteral("Label9"), QStringLiteral("SpeedButton3"),
               QStringLiteral("SpeedButton4"), imgRelatorio);
        CriaOutras();
        CriaImpressao();
        CriaTextos();
    }
    // Outside the condition: the commissions page is built even when the configuration table is
    // closed.
    CriaComissoes();

    // Pages by keyboard as well.
    auto *proxima = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(proxima, &QShortcut::activated, this, [this] {
        // Disabled pages are skipped and there is no wrap-around. From page 0 with page 1
        // disabled, Ctrl+PageDown goes to page 2; on the last page it does nothing.
        for (int i = PaginaAtual() + 1; i < Paginas.size(); ++i)
            if (m_botoesPagina[i]->isEnabled()) {
                MostraPagina(i);
                return;
            }
    });
    auto *anterior = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(anterior, &QShortcut::activated, this, [this] {
        // The same search downwards, stopping at page 0.
        for (int i = PaginaAtual() - 1; i >= 0; --i)
            if (m_botoesPagina[i]->isEnabled()) {
                MostraPagina(i);
                return;
            }
    });
    resize(1100, 700);
}

TCadConfiguracoes::~TCadConfiguracoes() = default;

bool TCadConfiguracoes::Aberta() const { return m_ds && m_ds->Active(); }

// value() gives null for an index out of range, so callers can test the result instead of checking
// the index first.
QAbstractButton *TCadConfiguracoes::BotaoPagina(int i) const { return m_botoesPagina.value(i); }

int TCadConfiguracoes::PaginaAtual() const { return pcPaginas->currentIndex(); }

void TCadConfiguracoes::MostraPagina(int i)
{
    // An index with no page in the stack is ignored before the button or the page is touched.
    if (i < 0 || i >= pcPaginas->count())
        return;
    // A click has already checked the button, but the shortcuts and showEvent arrive here without
    // one.
    m_botoesPagina[i]->setChecked(true);
    pcPaginas->setCurrentIndex(i);
    // The page's first field open to the keyboard takes it.
    if (isVisible())
        if (QWidget *primeiro = PrimeiroCampo(pcPaginas->currentWidget()))
            primeiro->setFocus(Qt::TabFocusReason);
}

QComboBox *TCadConfiguracoes::Lista(const QString &campo) const
{
    // Field names are compared without regard to case, and a field that has no list gives null.
    for (const auto &[l, c] : m_listas)
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

// Returns the inner widget, not the scroll area: the scroll area carries the object name and sits
// in the stack, while callers fill the inner widget. Its layout must remain a QVBoxLayout, because
// Imagem casts to that type.
QWidget *TCadConfiguracoes::NovaPagina(const QString &nome, const QString &titulo)
{
    auto *rolagem = new QScrollArea(pcPaginas);
    rolagem->setObjectName(nome);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(rolagem);
    rolagem->setWidget(pagina);
    pcPaginas->addWidget(rolagem);
    auto *v = new QVBoxLayout(pagina);
    if (!titulo.isEmpty())
        v->addWidget(Titulo(pagina, titulo, QStringLiteral("blue")));
    return pagina;
}

// The sign of caixa picks the case marker of the mask: positive gives ">", negative gives "<", and
// zero sets no mask. Codigo passes 1 for text codes.
TCustomDBEdit *TCadConfiguracoes::Texto(const QString &campo, int largura, int caixa, int maximo)
{
    TCustomDBEdit *e = Edit(m_ds, campo, false, false, largura);
    if (caixa != 0) {
        const TField *f = m_ds->FindField(campo);
        // The mask has one "c" per character of the field, so a field of size 3 with caixa 1 gets
        // ">ccc;0; ". A missing field or one without a size falls back to 50 characters.
        const int n = f && f->Size() > 0 ? f->Size() : 50;
        e->SetEditMask((caixa > 0 ? QStringLiteral(">") : QStringLiteral("<")) + QString(n, QLatin1Char('c'))
                       + QStringLiteral(";0; "));
    }
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

QCheckBox *TCadConfiguracoes::Caixa(const QString &campo, const QString &texto)
{
    auto *c = new QCheckBox(texto, this);
    c->setObjectName(QStringLiteral("chk") + campo);
    Nomeia(c, campo);
    m_caixas.append({c, campo});
    connect(c, &QCheckBox::toggled, this, [this, campo](bool marcado) {
        // MostraControles also fires toggled when it sets the boxes, and m_carregando keeps that
        // from writing to the row. A value other than 1 therefore shows as unchecked but stays as
        // it is in the row until the user toggles the box.
        if (!m_carregando && Editando(*m_ds))
            m_ds->FieldByName(campo).SetValue(marcado ? 1 : 0);
    });
    return c;
}

// The item's position is the value stored in the field, so reordering itens or inserting in the
// middle changes the meaning of rows already saved.
QComboBox *TCadConfiguracoes::NovaLista(const QString &campo, const QStringList &itens)
{
    auto *l = new QComboBox(this);
    l->setObjectName(QStringLiteral("cb") + campo);
    // Added before the signal is connected, because filling an empty list selects item 0 and would
    // otherwise write 0 to the field.
    l->addItems(itens);
    Nomeia(l, campo);
    m_listas.append({l, campo});
    // Written at once too, so a changed list counts as a change of the row.
    connect(l, &QComboBox::currentIndexChanged, this, [this, campo](int i) {
        // Index -1 means the stored value has no item in the list; it is not written, so the
        // stored value survives.
        if (!m_carregando && i >= 0 && Editando(*m_ds))
            m_ds->FieldByName(campo).SetValue(i);
    });
    return l;
}

QPlainTextEdit *TCadConfiguracoes::Memo(const QString &campo)
{
    auto *m = new QPlainTextEdit(this);
    m->setObjectName(campo);
    m->setTabChangesFocus(true);
    Nomeia(m, campo);
    // The text is loaded here, before the connect, so loading does not write back. MostraControles
    // does not reload the memos.
    m->setPlainText(m_ds->FieldByName(campo).AsString());
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, campo] {
        if (m_carregando || !Editando(*m_ds))
            return;
        QString t = m->toPlainText();
        // Text over 4000 characters is cut at the end: pasting up to 4005 keeps the first 4000.
        if (t.size() > 4000) {
            t.truncate(4000);
            // Without the blocker setPlainText would send textChanged and enter this handler
            // again.
            QSignalBlocker b(m);
            m->setPlainText(t);
            // Replacing the text moves the cursor to the start, so it is put back at the end,
            // where typing goes on.
            m->moveCursor(QTextCursor::End);
        }
        // Writing only a real difference keeps an unchanged text from marking the row as altered.
        if (t != m_ds->FieldByName(campo).AsString())
            m_ds->FieldByName(campo).SetValue(t);
    });
    return m;
}

QToolButton *TCadConfiguracoes::BotaoConsulta(const QString &nome, const QString &dica)
{
    auto *b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    // Keeps the button out of the Tab order, and so out of PrimeiroCampo, and a click on it leaves
    // the focus in the field beside it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Builds one grid row for a code: the label in column 0, then the code field, its lookup button
// and the read-only descriptions in column 1. A typed code is checked on leaving the field and a
// picked one right after it is written, both through ConfereCodigo. The field must have an entry
// in the search table there.
QLabel *TCadConfiguracoes::Codigo(QGridLayout *g, int linha, const QString &rotulo, const QString &campo,
                                  const QStringList &descricoes, const QString &assunto, bool texto,
                                  const QString &botao, const QString &dica, std::function<QVariant()> escolhe,
                                  int largura)
{
    auto *l = Rotulo(this, rotulo);
    TCustomDBEdit *e = texto ? Texto(campo, largura, 1) : Texto(campo, largura);
    l->setBuddy(e);
    g->addWidget(l, linha, 0);
    auto *h = new QHBoxLayout;
    h->addWidget(e);
    QToolButton *b = BotaoConsulta(botao, dica);
    h->addWidget(b);
    for (const QString &d : descricoes) {
        TCustomDBEdit *de = Edit(m_ds, d);
        de->SetReadOnly(true);
        de->setFocusPolicy(Qt::NoFocus);
        // The first description takes the spare width; the others are short and fixed at 60
        // pixels.
        if (d != descricoes.first())
            de->setFixedWidth(60);
        h->addWidget(de, d == descricoes.first() ? 1 : 0);
    }
    g->addLayout(h, linha, 1);
    // The handlers below capture this by value, since they run long after Codigo has returned.
    const TCodigoConfig c{campo, assunto, texto};
    // Keyed in lower case, like the search table in ConfereCodigo.
    m_codigos.insert(campo.toLower(), c);
    Saida(e, [this, c] { ConfereCodigo(c); });
    auto roda = [this, e, c, escolhe, b] {
        // The choice can also start from the keyboard or from EscolheCodigo, so disabling the
        // button has to stop it here too.
        if (!b->isEnabled())
            return;
        const QVariant v = escolhe();
        // A choice without a valid key leaves the field as it was. The default warehouse is the
        // exception: whatever converts to a non-zero integer is accepted, so -1 passes whatever
        // ChaveValida says.
        if (!ChaveValida(v, c.Texto) && !(c.Campo == QLatin1String("CdAlmoxarifadoPadrao") && v.toInt() != 0))
            return;
        e->setFocus();
        if (!Editando(*m_ds))
            return;
        if (c.Texto)
            m_ds->FieldByName(c.Campo).SetValue(v.toString());
        else
            m_ds->FieldByName(c.Campo).SetValue(v.toInt());
        // The field was changed by code rather than typed, so its link is reset after the write,
        // as in Pasta and Telefone.
        e->DataLink()->Reset();
        Tenta([this, c] { ConfereCodigo(c); });
        // After a class or the currency the keyboard goes on.
        if (c.Campo.startsWith(QLatin1String("CdClasse")) || c.Campo == QLatin1String("CdMoedaPadrao"))
            focusNextChild();
    };
    Escolha(e, roda, l);
    connect(b, &QToolButton::clicked, this, roda);
    return l;
}

void TCadConfiguracoes::EscolheCodigo(const QString &campo)
{
    // Runs the same choice as the field's own key would; a field without a control is ignored.
    if (QWidget *w = Controle(campo))
        RodaEscolha(w);
}

// Looks the code up in the table it refers to and throws when no row is found. Callers that must
// not let the exception out wrap the call in Tenta.
void TCadConfiguracoes::ConfereCodigo(const TCodigoConfig &c)
{
    if (!Editando(*m_ds) && !m_ds->Active())
        return;
    const TField &f = m_ds->FieldByName(c.Campo);
    // An empty code is allowed. For text, blanks alone count as empty; for numbers only null does,
    // so 0 is looked up like another code.
    if (c.Texto ? f.AsString().trimmed().isEmpty() : f.IsNull())
        return;
    // Maps a field, in lower case, to its query and that query's parameter; several fields can
    // share one, such as the four fiscal nature codes. It holds member pointers, not queries,
    // because the table is built once while each window has its own DM. A field given to Codigo
    // without an entry here would yield a null member pointer, used unchecked below.
    static const QHash<QString, QPair<TQuery *TDMConfiguracoes::*, QString>> buscas = {
        {QStringLiteral("cdcidade"), {&TDMConfiguracoes::qCidade, QStringLiteral("CdCidade")}},
        {QStringLiteral("cdcidadecontabilista"), {&TDMConfiguracoes::qCidade, QStringLiteral("CdCidade")}},
        {QStringLiteral("cdfornecedorpadrao"), {&TDMConfiguracoes::qFornecedor, QStringLiteral("CdFornecedor")}},
        {QStringLiteral("cdrepresentantepadrao"),
         {&TDMConfiguracoes::qRepresentante, QStringLiteral("CdRepresentante")}},
        {QStringLiteral("cdfilialpadrao"), {&TDMConfiguracoes::qFilial, QStringLiteral("CdFilial")}},
        {QStringLiteral("cdalmoxarifadopadrao"), {&TDMConfiguracoes::qAlmoxarifado, QStringLiteral("CdAlmoxarifado")}},
        {QStringLiteral("cdtransportadorapadrao"),
         {&TDMConfiguracoes::qTransportadora, QStringLiteral("CdTransportadora")}},
        {QStringLiteral("cdmodelopadrao"), {&TDMConfiguracoes::qModeProp, QStringLiteral("CdModelo")}},
        {QStringLiteral("cdnaturezapadraodentro"), {&TDMConfiguracoes::qNaturezas, QStringLiteral("CdNaturezaFiscal")}},
        {QStringLiteral("cdnaturezapadraofora"), {&TDMConfiguracoes::qNaturezas, QStringLiteral("CdNaturezaFiscal")}},
        {QStringLiteral("cdnaturezastdentro"), {&TDMConfiguracoes::qNaturezas, QStringLiteral("CdNaturezaFiscal")}},
        {QStringLiteral("cdnaturezastfora"), {&TDMConfiguracoes::qNaturezas, QStringLiteral("CdNaturezaFiscal")}},
        {QStringLiteral("cdrecursopadrao"), {&TDMConfiguracoes::qRecurso, QStringLiteral("CdRecurso")}},
        {QStringLiteral("cdnaturezacargapadrao"), {&TDMConfiguracoes::qNaturezaCarga, QStringLiteral("CdNaturezaCarga")}},
        {QStringLiteral("cdespeciecargapadrao"), {&TDMConfiguracoes::qEspecieCarga, QStringLiteral("CdEspecieCarga")}},
        {QStringLiteral("cdclassecompra"), {&TDMConfiguracoes::qClasse, QStringLiteral("CdClasse")}},
        {QStringLiteral("cdclasseentrada"), {&TDMConfiguracoes::qClasse, QStringLiteral("CdClasse")}},
        {QStringLiteral("cdclassevendaproduto"), {&TDMConfiguracoes::qClasse, QStringLiteral("CdClasse")}},
        {QStringLiteral("cdclassevendaservico"), {&TDMConfiguracoes::qClasse, QStringLiteral("CdClasse")}},
        {QStringLiteral("cdclassecomissoes"), {&TDMConfiguracoes::qClasse, QStringLiteral("CdClasse")}},
        {QStringLiteral("cdmoedapadrao"), {&TDMConfiguracoes::qMoeda, QStringLiteral("CdMoeda")}},
        {QStringLiteral("cdmotivobloqueio"), {&TDMConfiguracoes::qMotivo, QStringLiteral("CdMotivoBloqueio")}},
    };
    const auto b = buscas.value(c.Campo.toLower());
    TQuery &q = *(DM->*(b.first));
    // Closed before the parameter changes, as the query is shared and must run again with the new
    // value. For a numeric CdCidade of 123, qCidade runs with CdCidade = 123, and an empty result
    // means the code is unknown.
    q.Close();
    q.SetParam(b.second, c.Texto ? QVariant(f.AsString()) : QVariant(f.AsInteger()));
    q.Open();
    const bool existe = !q.IsEmpty();
    // Closed before the throw, so a failed check does not leave the query open.
    q.Close();
    // The error carries the field name along with the message.
    if (!existe)
        throw EErroValidacao(c.Campo, MsgCodigoDesconhecido.arg(c.Assunto));
}

void TCadConfiguracoes::Pasta(QGridLayout *g, int linha, const QString &rotulo, const QString &campo,
                              const QString &botao)
{
    auto *l = Rotulo(this, rotulo);
    TCustomDBEdit *e = Texto(campo);
    l->setBuddy(e);
    g->addWidget(l, linha, 0);
    auto *h = new QHBoxLayout;
    h->addWidget(e, 1);
    QToolButton *b = BotaoConsulta(botao, QStringLiteral("Seleciona Pasta"));
    h->addWidget(b);
    g->addLayout(h, linha, 1);
    auto escolhe = [this, e, campo] {
        TSelDiretorio s(this);
        if (s.Executa() != QDialog::Accepted || !Editando(*m_ds))
            return;
        // Stored as picked; the closing separator is added on saving, by CopiaControles, for the
        // folder fields it names.
        m_ds->FieldByName(campo).SetValue(s.Pasta);
        e->DataLink()->Reset();
        e->setFocus();
    };
    Escolha(e, escolhe, l);
    connect(b, &QToolButton::clicked, this, escolhe);
}

void TCadConfiguracoes::Telefone(TCustomDBEdit *e)
{
    // The number is reformatted on leaving the field, not while typing. It is written only if the
    // format changes it, so passing through a formatted number does not alter the row.
    Saida(e, [this, e] {
        TField *f = e->Field();
        if (!f || !Editando(*m_ds) || f->IsNull())
            return;
        const QString formatado = FormataTelefone(f->AsString());
        if (formatado != f->AsString()) {
            f->SetValue(formatado);
            e->DataLink()->Reset();
        }
    });
}

// Fills a page made by NovaPagina with the path field, its two buttons and the preview. preview is
// an output: it receives the new label, which MostraControles later needs through imgMenu and
// imgRelatorio.
void TCadConfiguracoes::Imagem(QWidget *pagina, const QString &titulo, const QString &campo, const QString &rotulo,
                               const QString &escolher, const QString &limpar, QLabel *&preview)
{
    auto *v = static_cast<QVBoxLayout *>(pagina->layout());
    auto *h = new QHBoxLayout;
    auto *l = new QLabel(titulo, pagina);
    l->setObjectName(rotulo);
    TCustomDBEdit *e = Texto(campo);
    // The path changes only through the two buttons or the field's choice key, so the field and
    // the preview are updated together.
    e->SetReadOnly(true);
    l->setBuddy(e);
    h->addWidget(l);
    h->addWidget(e, 1);
    auto *bEscolhe = new QToolButton(pagina);
    bEscolhe->setObjectName(escolher);
    bEscolhe->setText(QStringLiteral("..."));
    bEscolhe->setToolTip(QStringLiteral("Consulta Imagens"));
    auto *bLimpa = new QToolButton(pagina);
    bLimpa->setObjectName(limpar);
    bLimpa->setText(QStringLiteral("X"));
    bLimpa->setToolTip(QStringLiteral("Limpa Imagem Atual"));
    h->addWidget(bEscolhe);
    h->addWidget(bLimpa);
    v->addLayout(h);
    auto *grupo = new QGroupBox(QStringLiteral(" Visualização "), pagina);
    auto *gv = new QVBoxLayout(grupo);
    preview = new QLabel(grupo);
    preview->setObjectName(QStringLiteral("img") + campo);
    preview->setMinimumSize(400, 300);
    preview->setAlignment(Qt::AlignCenter);
    gv->addWidget(preview);
    v->addWidget(grupo, 1);
    QLabel *alvo = preview;
    auto escolhe = [this, campo, alvo] { EscolheImagem(campo, alvo); };
    Escolha(e, escolhe, l);
    connect(bEscolhe, &QToolButton::clicked, this, escolhe);
    connect(bLimpa, &QToolButton::clicked, this, [this, campo, alvo] {
        if (!Editando(*m_ds))
            return;
        // Only the path in the row is cleared; the image file itself is not touched.
        m_ds->FieldByName(campo).Clear();
        alvo->clear();
    });
}

void TCadConfiguracoes::EscolheImagem(const QString &campo, QLabel *preview)
{
    QFileDialog d(this, QStringLiteral("Abrir Imagem"));
    d.setObjectName(QStringLiteral("OpenPictureDialog1"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilters({QStringLiteral("All (*.jpeg *.jpg *.bmp *.ico *.emf *.wmf)"),
                      QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("JPEG Image File (*.jpg)"),
                      QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Icons (*.ico)"),
                      QStringLiteral("Enhanced Metafiles (*.emf)"), QStringLiteral("Metafiles (*.wmf)")});
    // A cancelled dialog, an empty selection or a row that is not being edited leaves both field
    // and preview unchanged.
    if (AbreModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty() || !Editando(*m_ds))
        return;
    const QString arquivo = d.selectedFiles().first();
    // The row keeps the path of the file, not the picture, so the preview depends on the file
    // staying where it is.
    m_ds->FieldByName(campo).SetValue(arquivo);
    // The user has just picked this file, so a failure to load is reported, unlike when the window
    // opens.
    CarregaPreview(preview, arquivo, true);
}

void TCadConfiguracoes::CarregaPreview(QLabel *preview, const QString &arquivo, bool avisa)
{
    preview->clear();
    if (arquivo.isEmpty())
        return;
    try {
        CarregaImagem(preview, arquivo);
        // Large images are shrunk to fit and small ones keep their size. With a 400 x 300 label, a
        // 1600 x 900 image becomes 400 x 225.
        if (!preview->pixmap().isNull() && (preview->pixmap().width() > preview->width() ||
                                            preview->pixmap().height() > preview->height()))
            preview->setPixmap(preview->pixmap().scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception &e) {
        // A file that cannot be loaded leaves an empty preview; avisa only decides whether the
        // user is told.
        preview->clear();
        if (avisa)
            MostraErro(e);
    }
}

// ---------------------------------------------------------------------------
// Showing, saving, cancelling

void TCadConfiguracoes::MostraControles()
{
    // Raised for the whole load, because setting boxes and lists fires the same signals as the
    // user does; lowered again at the end.
    m_carregando = true;
    const TDataSet &ds = *m_ds;
    for (const auto &[c, campo] : m_caixas)
        c->setChecked(ds.Fields().empty() ? false : m_ds->FieldByName(campo).AsInteger() == 1);
    // A value with no item in the list shows no item, and is kept on saving.
    for (const auto &[l, campo] : m_listas) {
        const TField &f = m_ds->FieldByName(campo);
        // Null shows as item 0, and CopiaControles then writes 0 on saving. In a list of three
        // items a stored 5 selects nothing instead.
        const int i = f.IsNull() ? 0 : f.AsInteger();
        l->setCurrentIndex(i >= 0 && i < l->count() ? i : -1);
    }
    const QString ie = m_ds->FieldByName(QStringLiteral("CdIe")).AsString();
    ComboBox2->clear();
    // An empty CdIe is shown as Isento, and since CopiaControles saves the text on screen, that
    // word goes into the row.
    if (ie.isEmpty())
        ComboBox2->setEditText(Isento);
    else {
        // Offered as an item so the user can go back to it from a registered number.
        if (ie != Isento)
            ComboBox2->addItem(Isento);
        ComboBox2->setEditText(ie);
    }
    ComboBox1->clear();
    ComboBox1->addItems(QFontDatabase::families());
    const QString letra = m_ds->FieldByName(QStringLiteral("DsLetraSistema")).AsString();
    if (!letra.isEmpty()) {
        // The saved font is applied to this window as well; setEditText shows its name even if it
        // is not among the installed families.
        QFont f = font();
        f.setFamily(letra);
        setFont(f);
        ComboBox1->setEditText(letra);
    } else
        ComboBox1->setEditText(Prompt);
    // The stored password is never put on screen; the placeholder only tells that there is one. If
    // the table lacks the field, the edit is disabled.
    if (TField *senha = m_ds->FindField(QStringLiteral("DsSenhaSmtp"))) {
        edtSenhaSmtp->clear();
        edtSenhaSmtp->setPlaceholderText(senha->IsNull() ? QString() : QStringLiteral("(senha gravada)"));
    } else {
        edtSenhaSmtp->setEnabled(false);
    }
    // Loaded without warnings, so a moved or deleted image does not raise a message each time the
    // window opens.
    for (const auto &[campo, preview] : {std::pair{QStringLiteral("DsLogotipoSistema"), imgMenu},
                                         std::pair{QStringLiteral("DsLogotipoRelatorio"), imgRelatorio}})
        CarregaPreview(preview, m_ds->FieldByName(campo).AsString(), false);
    m_carregando = false;
}

void TCadConfiguracoes::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    // A show event can come more than once, for instance after the window is minimised; loading
    // again would overwrite what is on screen.
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (Aberta())
        MostraControles();
    // Only the administrator logins open the modules.
    m_botoesPagina[1]->setEnabled(Login && TLogin::LoginAdministrador(Login->DsUsuario));
    // The first nine pages need the configuration row, so with the table closed only the
    // commissions button, index 9, is left as it was.
    if (!Aberta())
        for (int i = 0; i < 9; ++i)
            m_botoesPagina[i]->setEnabled(false);
    MostraPagina(Aberta() ? 0 : 9);
    DateEdt1->SetDate(QDate::currentDate());
    DateEdt2->SetDate(QDate::currentDate());
    // Reset after the controls are loaded, so that btnCancelaClick asks for confirmation only
    // about changes made from here on.
    DM->InAlterado = false;
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TCadConfiguracoes::CopiaControles()
{
    TField &letra = m_ds->FieldByName(QStringLiteral("DsLetraSistema"));
    const QString fonte = ComboBox1->currentText();
    // The prompt is only a hint in the box, not a font name, so it is saved as null, like an empty
    // choice.
    if (fonte.trimmed().isEmpty() || fonte == Prompt)
        letra.Clear();
    else
        letra.SetValue(fonte);
    m_ds->FieldByName(QStringLiteral("CdIe")).SetValue(ComboBox2->currentText());
    // A list showing no item is skipped, which keeps a stored value that the list does not know.
    for (const auto &[l, campo] : m_listas)
        if (l->currentIndex() >= 0)
            m_ds->FieldByName(campo).SetValue(l->currentIndex());
    // The folders are kept with their separator; an empty one stays empty
    // (a lone separator would name the disk's root).
    for (const char *c : {"DsPastaImagens", "DsPastaNfe", "DsPastaPdf", "DsPastaDocumentos"}) {
        TField &f = m_ds->FieldByName(QLatin1String(c));
        if (!f.AsString().trimmed().isEmpty())
            f.SetValue(IncluiBarraFinal(f.AsString()));
    }
}

void TCadConfiguracoes::btnOKClick()
{
    if (!Aberta() || !Editando(*m_ds))
        return;
    const bool ok = Tenta([this] {
        // The order matters: pending field edits go to the row first, then the controls copied
        // only on saving, and Post comes last so that it sends both.
        TFieldDataLink::AtualizaRegistro(*m_ds);
        CopiaControles();
        try {
            m_ds->Post();
        } catch (const EErroBanco &e) {
            // The server refuses the row to this login's group: said in words.
            if (e.CodigoEstado() == QLatin1String("42501"))
                throw EErro(MsgSemPermissaoConfiguracao);
            throw;
        }
    });
    // After a failed save the window stays open and PodeFechar stays false, so the user can
    // correct the data and try again.
    if (!ok)
        return;
    // This option lives in the application's local settings, not in the row, so it applies to this
    // user on this machine. It is written only once the row has been saved, and only if it
    // differs.
    QSettings configuracao;
    if (configuracao.value(QLatin1String(ChaveEmailSemTls), false).toBool() != chkSemTls->isChecked())
        configuracao.setValue(QLatin1String(ChaveEmailSemTls), chkSemTls->isChecked());
    PodeFechar = true;
    done(QDialog::Accepted);
}

void TCadConfiguracoes::btnCancelaClick()
{
    if (Aberta() && Editando(*m_ds)) {
        // The question appears only if something was altered; a refusal returns with the row still
        // being edited and nothing lost.
        if (DM->InAlterado && !Pergunta(QStringLiteral("Deseja realmente cancelar as alterações ?"), TTipoMensagem::Aviso))
            return;
        // Ends the edit or insert begun in the constructor and drops the values not yet posted.
        m_ds->Cancel();
    }
    PodeFechar = true;
    done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------

void RegistraConfiguracoes()
{
    // The window lives only for the duration of the call. The result is 1 when the row was saved
    // and 0 when the user cancelled or the table was not open, in which case the window is never
    // shown.
    JanelasMenu::Registra(QStringLiteral("TCadConfiguracoes"), [](QWidget *dono, const QVariantList &) {
        TCadConfiguracoes janela(dono);
        if (!janela.Aberta())
            return 0;
        return AbreModal(janela) == QDialog::Accepted ? 1 : 0;
    });
}
