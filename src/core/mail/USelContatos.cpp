/*
 * Lets the user pick e-mail addresses from the database and adds each pick to a line edit given by
 * the caller. Executa stores that field and opens the window; each showing starts at the first
 * kind and loads it through CarregaContatos, which takes the statement from SqlDoTipo and fills
 * the grid model. Activating a row runs EscolheLinha, which hands the address to AdicionaEndereco
 * in the base class. The combo index is the kind throughout, and the placeholders in the statement
 * and the parameters bound to it must be chosen by the same conditions.
 */
#include "mail/USelContatos.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------

TSelContatosBase::TSelContatosBase(QWidget *dono) : QDialog(dono)
{
    QFont fonte(QStringLiteral("Tahoma"));
    setFont(fonte);
    resize(529, 405);
    Label1 = new QLabel(QStringLiteral("Contatos"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // An auto-default button in a dialog answers Enter, so without this the Enter that picks a
    // contact could also close the window.
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// m_alvo is a QPointer, so a field destroyed while the window is open reads back as null and later
// picks are dropped.
int TSelContatosBase::Executa(QLineEdit *Alvo)
{
    m_alvo = Alvo;
    return AbreModal(*this);
}

QLineEdit *TSelContatosBase::Alvo() const { return m_alvo; }

// A field holding "a" becomes "a; b" after picking b, and one holding only spaces becomes "b".
// Blank addresses are ignored; an address picked twice is appended twice.
void TSelContatosBase::AdicionaEndereco(const QString &email)
{
    QLineEdit *campo = Alvo();
    const QString e = email.trimmed();
    if (!campo || e.isEmpty())
        return;
    const QString atual = campo->text().trimmed();
    campo->setText(atual.isEmpty() ? e : atual + QStringLiteral("; ") + e);
}

void TSelContatosBase::changeEvent(QEvent *e)
{
    // Moves down on each activation, clear of the composer's fields.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        move(x(), y() + 68);
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------------------

namespace {
// The order is a contract: the position here becomes the combo index, which SqlDoTipo and
// CarregaContatos use as the kind (0 contact persons, 1 clients, and so on).
const char *const Tipos[] = {"Pessoas de Contato", "Clientes", "Fornecedores", "Transportadoras", "Vendedores"};

// Whether Clientes has the reseller column (older databases lack it).
bool ClientesTemRevenda()
{
    // The table name is given in lower case because PostgreSQL folds unquoted identifiers that way
    // in its catalog.
    return ValorUnico(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND table_name = 'clientes' AND column_name = 'cdrevenda'"),
                      {}, Login ? &Login->ADOConexao : nullptr)
        .isValid();
}
} // namespace

TSelContatos::TSelContatos(QWidget *dono) : TSelContatosBase(dono)
{
    setObjectName(QStringLiteral("SelContatos"));
    setWindowTitle(QStringLiteral("Contatos do Sistema"));
    Label2 = new QLabel(QStringLiteral("Selecione"), this);
    ComboBox1 = new QComboBox(this);
    for (const char *t : Tipos)
        ComboBox1->addItem(QString::fromUtf8(t));
    Label2->setBuddy(ComboBox1);
    qPessoas = new TModeloGrade(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(qPessoas);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addStretch();
    topo->addWidget(Label2);
    topo->addWidget(ComboBox1, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(btnFechar);
    auto *l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(DBGrid1, 1);
    l->addLayout(baixo);

    // Connected only after the combo is filled: adding the first item moves the index from -1 to 0
    // and would otherwise run a query during construction.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { CarregaContatos(); });
    connect(DBGrid1, &QTableView::activated, this, [this](const QModelIndex &i) { EscolheLinha(i.row()); });
}

// Runs before QObject deletes the children, so the model still exists when it is closed.
TSelContatos::~TSelContatos() { qPessoas->Fecha(); }

// Causes one load per showing. Setting a different index reaches CarregaContatos through the
// signal, but setting index 0 again would emit nothing, hence the direct call in the other branch.
void TSelContatos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (ComboBox1->currentIndex() != 0)
        ComboBox1->setCurrentIndex(0);  // reloads
    else
        CarregaContatos();
    DBGrid1->setFocus();
}

// Each statement returns the same three columns, CdPessoa, DsPessoa and DsEmail, through aliases,
// so one grid setup serves them all. Rows without an "@" in the address, null included, are left
// out. A kind outside 0 to 4 gives an empty string.
QString TSelContatos::SqlDoTipo(int tipo, bool filtraRevenda)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("SELECT CdPessoa, DsPessoa, DsEmail FROM Pessoas "
                              "WHERE strpos(DsEmail, '@') > 0 AND (CdCliente = :CdCliente OR CdFornecedor = :CdFornecedor)");
    case 1: {
        QString s = QStringLiteral("SELECT CdCliente AS CdPessoa, DsCliente AS DsPessoa, DsEmail FROM Clientes "
                                   "WHERE strpos(DsEmail, '@') > 0 AND InStatus = 1");
        // These two conditions are repeated in CarregaContatos, which binds the values; change
        // both places together or a placeholder is left without its parameter.
        if (Login && Login->CdRepresentante > 0)
            s += QStringLiteral(" AND CdRepresentante = :CdRepresentante");
        if (Login && Login->CdRevenda > 0 && filtraRevenda)
            s += QStringLiteral(" AND CdRevenda = :CdRevenda");
        return s;
    }
    case 2:
        return QStringLiteral("SELECT CdFornecedor AS CdPessoa, DsFornecedor AS DsPessoa, DsEmail FROM Fornecedores "
                              "WHERE strpos(DsEmail, '@') > 0 AND InStatus = 1");
    case 3:
        return QStringLiteral("SELECT CdTransportadora AS CdPessoa, DsTransportadora AS DsPessoa, DsEmail FROM Transpor "
                              "WHERE strpos(DsEmail, '@') > 0");
    case 4:
        return QStringLiteral("SELECT CdRepresentante AS CdPessoa, DsFantasia AS DsPessoa, DsEmail FROM Represen "
                              "WHERE strpos(DsEmail, '@') > 0 AND InStatus = 1");
    }
    return QString();
}

void TSelContatos::CarregaContatos()
{
    // Closed first, so the rows of the previous kind do not remain if the load fails.
    qPessoas->Fecha();
    try {
        const int tipo = ComboBox1->currentIndex();
        TParametros p;
        if (tipo == 0) {
            // A code of 0 or below matches nothing.
            const int cliente = DMParametros ? DMParametros->CdClienteDoc : 0;
            const int fornecedor = DMParametros ? DMParametros->CdFornecedorDoc : 0;
            // With client 12 and no supplier, 12 and -1 are bound, so the OR in the statement
            // brings in only the contacts of that client.
            p.Adiciona(QStringLiteral("CdCliente"), cliente > 0 ? cliente : -1);
            p.Adiciona(QStringLiteral("CdFornecedor"), fornecedor > 0 ? fornecedor : -1);
        }
        bool revenda = false;
        if (tipo == 1 && Login) {
            if (Login->CdRepresentante > 0)
                p.Adiciona(QStringLiteral("CdRepresentante"), Login->CdRepresentante);
            // The schema is queried only for a user with a reseller code. The result goes on to
            // SqlDoTipo as filtraRevenda, which keeps the placeholder and this parameter together.
            if (Login->CdRevenda > 0 && (revenda = ClientesTemRevenda()))
                p.Adiciona(QStringLiteral("CdRevenda"), Login->CdRevenda);
        }
        // Every kind reads as code, name and address: in name order, by key.
        qPessoas->Abre(SqlDoTipo(tipo, revenda), {QStringLiteral("CdPessoa")}, {{QStringLiteral("DsPessoa"), false}}, p,
                       Login ? &Login->ADOConexao : nullptr);
        qPessoas->DefineTitulo(QStringLiteral("CdPessoa"), QStringLiteral("Código"));
        qPessoas->DefineTitulo(QStringLiteral("DsPessoa"), QStringLiteral("Nome"));
        qPessoas->DefineTitulo(QStringLiteral("DsEmail"), QStringLiteral("E-mail"));
        qPessoas->ContaAgora();
        DBGrid1->setColumnWidth(0, 60);
        DBGrid1->setColumnWidth(1, 220);
        if (qPessoas->rowCount() > 0)
            DBGrid1->selectRow(0);
    } catch (const EErro &e) {
        qPessoas->Fecha();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// An invalid index has row -1 and is ignored, as is a pick while the model is closed after a
// failed load.
void TSelContatos::EscolheLinha(int linha)
{
    if (linha < 0 || !qPessoas->Aberto())
        return;
    AdicionaEndereco(qPessoas->Valor(linha, QStringLiteral("DsEmail")).toString());
}
