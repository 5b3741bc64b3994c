/*
 * Gives the price windows their common parts: check boxes tied to dataset fields, the search for a
 * product by typed code, and the base dialog TJanelaPreco. A derived window creates its code rows,
 * registers a rule and a picker for each box, and calls Fecha last, which lays out the window and
 * installs the event filter. From then on eventFilter runs the registered rules when a box loses
 * focus and the pickers on F2 or a click on the label. A typed code resolves to a single product,
 * to a choice among several, or to 0.
 */
#include "UPrecosProduto.h"

#include "data/DataSet.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSqlQuery>

// Ties box and field both ways. Dataset signals refresh the box; a user's click writes 1 or 0 to
// the field. The link uses clicked, which setChecked does not emit, so a refresh never writes
// back. `dados` is held by reference and must outlive the box.
void LigaCaixaCampo(QCheckBox *caixa, TDataSet &dados, const QString &campo)
{
    const auto mostra = [caixa, &dados, campo] {
        // A closed dataset, a missing field, a null or a value other than 1 shows as unchecked.
        const TField *f = dados.Active() ? dados.FindField(campo) : nullptr;
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(f && !f->IsNull() && f->AsInteger() == 1);
    };
    QObject::connect(&dados, &TDataSet::RegistroMudou, caixa, mostra);
    QObject::connect(&dados, &TDataSet::EstadoMudou, caixa, mostra);
    QObject::connect(&dados, &TDataSet::DadosMudaram, caixa, mostra);
    QObject::connect(caixa, &QCheckBox::clicked, caixa, [caixa, &dados, campo](bool marcada) {
        if (!dados.Active())
            return;
        // A click in browse state opens the record for editing, since the field is about to be
        // written.
        if (dados.State() == TEstadoDataSet::dsBrowse)
            dados.Edit();
        dados.FieldByName(campo).SetValue(marcada ? 1 : 0);
        // Signals sent by Edit() can run `mostra`, which puts the old field value back in the box.
        // The clicked state therefore comes from `marcada` and is set again at the end.
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(marcada);
    });
    mostra();
}

// Searches active products by their own code and by the codes in ProdutosFornecedores, whose
// description is preferred when it is not blank. ILIKE ignores case and reads % and _ as
// wildcards, so "ab%" finds "AB12". The final ORDER BY covers both halves: description, then key.
QList<int> ProdutosPorCodigo(const QString &codigo, std::optional<int> cdFornecedor)
{
    const QString firma = cdFornecedor ? QStringLiteral("  AND P.CdFornecedor = :CdFornecedor\n") : QString();
    const QString sql =
        QStringLiteral("SELECT P.CdProduto, P.DsProduto\n"
                       "FROM Produtos P\n"
                       "WHERE P.NrProdutoFornecedor ILIKE :Codigo\n") +
        firma +
        QStringLiteral("  AND P.InStatus = 1\n"
                       "UNION ALL\n"
                       "SELECT P.CdProduto,\n"
                       " CASE WHEN COALESCE(PF.DsProduto, '') <> '' THEN PF.DsProduto ELSE P.DsProduto END\n"
                       "FROM Produtos P\n"
                       " INNER JOIN ProdutosFornecedores PF ON P.CdProduto = PF.CdProduto\n"
                       "WHERE PF.NrProdutoFornecedor ILIKE :Codigo\n") +
        firma + QStringLiteral("  AND P.InStatus = 1\nORDER BY 2, 1");
    TParametros p{{QStringLiteral("Codigo"), codigo.trimmed()}};
    // The parameter is added under the same condition as its text in the SQL, so the two must
    // change together.
    if (cdFornecedor)
        p.Adiciona(QStringLiteral("CdFornecedor"), *cdFornecedor);
    QSqlQuery q = Executa(sql, p);
    QList<int> produtos;
    while (q.next())
        produtos << q.value(0).toInt();
    return produtos;
}

// No match gives 0 and one match gives its key without asking. With two or more the picker opens
// on the typed code, and leaving it without a choice gives 0.
int ProdutoDoCodigo(QWidget *dono, const QString &codigo, std::optional<int> cdFornecedor)
{
    const QList<int> produtos = ProdutosPorCodigo(codigo, cdFornecedor);
    if (produtos.isEmpty())
        return 0;
    if (produtos.size() == 1)
        return produtos.first();
    const QVariant escolhido = Escolhas::Escolhe(QStringLiteral("TSelProduto"), dono, {codigo.trimmed()});
    return escolhido.isNull() ? 0 : std::max(0, escolhido.toInt());
}

TProdutoEscolhido EscolheProduto(QWidget *dono, int CdFornecedorFiltro)
{
    const QVariant escolha = Escolhas::Escolhe(QStringLiteral("TBrwProdutos"), dono, {CdFornecedorFiltro});
    TProdutoEscolhido p;
    // The picker may answer with a list, key first and supplier code second, or with the bare key.
    // In the second case the code is still empty and is looked up further down.
    if (escolha.typeId() == QMetaType::QVariantList) {
        const QVariantList l = escolha.toList();
        p.CdProduto = l.value(0).toInt();
        p.NrProdutoFornecedor = l.value(1).toString();
    } else {
        p.CdProduto = escolha.toInt();
    }
    // No choice, or a key that is not positive, gives an empty result, so callers can test
    // CdProduto.
    if (p.CdProduto <= 0)
        return {};
    if (p.NrProdutoFornecedor.isEmpty() && DMParametros)
        p.NrProdutoFornecedor = DMParametros->CodigoFornecedorProduto(p.CdProduto);
    return p;
}

// ---------------------------------------------------------------------------

TJanelaPreco::TJanelaPreco(QWidget *dono, const QString &nome, const QString &titulo)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // A push button in a QDialog is autoDefault unless told otherwise, and Enter in a code box
    // could then close the window.
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds one row: label, code box, "..." button and read-only description. Object names derive
// from `nome`: "Produto" gives edProduto, sbProduto and edDsProduto. No behaviour is attached
// here; that takes DefineRegra and DefineEscolha.
TJanelaPreco::TLinhaCodigo TJanelaPreco::LinhaCodigo(QGridLayout *grade, int linha, const QString &rotulo,
                                                     const QString &nome, const QString &descricao,
                                                     const QString &dicaBotao)
{
    TLinhaCodigo l;
    l.Rotulo = new QLabel(rotulo, this);
    l.Codigo = new QLineEdit(this);
    l.Codigo->setObjectName(QStringLiteral("ed") + nome);
    l.Codigo->setFixedWidth(110);
    l.Descricao = new QLineEdit(descricao, this);
    l.Descricao->setObjectName(QStringLiteral("edDs") + nome);
    l.Descricao->setReadOnly(true);
    l.Descricao->setFocusPolicy(Qt::NoFocus);
    l.Botao = new QToolButton(this);
    l.Botao->setObjectName(QStringLiteral("sb") + nome);
    l.Botao->setText(QStringLiteral("..."));
    l.Botao->setToolTip(dicaBotao);
    // Without focus of its own, the button leaves the focus in the code box when clicked, so the
    // box's rule does not run before the picker opens.
    l.Botao->setFocusPolicy(Qt::NoFocus);
    l.Rotulo->setBuddy(l.Codigo);
    auto *h = new QHBoxLayout;
    h->addWidget(l.Codigo);
    h->addWidget(l.Botao);
    h->addWidget(l.Descricao, 1);
    grade->addWidget(l.Rotulo, linha, 0);
    grade->addLayout(h, linha, 1, 1, 3);
    return l;
}

void TJanelaPreco::DefineRegra(QLineEdit *codigo, std::function<void()> regra)
{
    // The rule is stored under its box and run by eventFilter when the box loses focus; a second
    // rule for the same box replaces the first.
    m_regras.insert(codigo, std::move(regra));
}

void TJanelaPreco::DefineEscolha(QLineEdit *codigo, QToolButton *botao, std::function<void()> escolhe, bool comF2,
                                 QLabel *rotulo)
{
    connect(botao, &QToolButton::clicked, this, [escolhe] { escolhe(); });
    // A disabled button emits no click, but F2 and the label bypass it, so they test its state
    // here. Disabling the button thus turns off all three ways to the picker.
    const auto habilitada = [botao, escolhe] {
        if (botao->isEnabled())
            escolhe();
    };
    if (comF2)
        m_escolhas.insert(codigo, habilitada);
    if (rotulo) {
        rotulo->setCursor(Qt::PointingHandCursor);
        m_rotulos.insert(rotulo, habilitada);
    }
}

// An empty box is valid: it shows `nenhum` and gives 0 without a message. An unknown code also
// gives 0, but the box is cleared and the user is told. When a product is found the description is
// left for the caller to fill.
int TJanelaPreco::ProdutoDaCaixa(const TLinhaCodigo &l, const QString &nenhum, std::optional<int> cdFornecedor)
{
    const QString codigo = l.Codigo->text().trimmed();
    if (codigo.isEmpty()) {
        l.Descricao->setText(nenhum);
        return 0;
    }
    const int cd = ProdutoDoCodigo(this, codigo, cdFornecedor);
    if (cd <= 0) {
        l.Codigo->clear();
        l.Descricao->setText(nenhum);
        NaoCadastrado(l.Codigo, QStringLiteral("Produto"));
    }
    return std::max(cd, 0);
}

void TJanelaPreco::NaoCadastrado(QLineEdit *codigo, const QString &rotulo)
{
    // Moving the focus back and showing the message both cause focus changes. The flag keeps
    // eventFilter from running a rule, and so a second message, during them.
    m_conferindo = true;
    codigo->setFocus();
    MostraMensagem(FormataMsg(MsgNaoCadastrado, {rotulo}), TTipoMensagem::Erro);
    m_conferindo = false;
}

void TJanelaPreco::Fecha(QGridLayout *grade)
{
    auto *v = new QVBoxLayout(this);
    v->addLayout(grade);
    v->addStretch();
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnFechar);
    v->addLayout(h);
    // The filter goes on the widgets that exist now, so a widget created after this call gets no
    // rule, F2 or Enter handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TJanelaPreco::eventFilter(QObject *objeto, QEvent *evento)
{
    // Another window taking the focus (a picker, a message) is no leaving.
    if (evento->type() == QEvent::FocusOut && m_regras.contains(objeto) && !m_conferindo &&
        static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason &&
        QApplication::focusWidget() != btnFechar && isVisible()) {
        // An EErro from a rule is shown here, because exceptions must not pass through Qt's event
        // delivery.
        try {
            m_regras.value(objeto)();
        } catch (const EErro &erro) {
            MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        }
        // Returning false lets the box handle its own loss of focus as well.
        return false;
    }
    if (evento->type() == QEvent::MouseButtonPress && m_rotulos.contains(objeto)) {
        m_rotulos.value(objeto)();
        return true;
    }
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && m_escolhas.contains(objeto)) {
        m_escolhas.value(objeto)();
        return true;
    }
    // Escape goes through the close button, so the dialog ends with accept() and not with
    // QDialog's usual reject().
    if (k->key() == Qt::Key_Escape) {
        btnFechar->click();
        return true;
    }
    // Enter on a focused push button presses it; this comes before AvancaComEnter, which would
    // otherwise get the key first.
    if (auto *b = qobject_cast<QPushButton *>(objeto); b && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        b->click();
        return true;
    }
    if (objeto->isWidgetType() && AvancaComEnter(static_cast<QWidget *>(objeto), k))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

// Handles keys that no filtered child consumed, such as when the dialog itself has the focus.
// Enter is swallowed so that QDialog does not press a default button.
void TJanelaPreco::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        btnFechar->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}
