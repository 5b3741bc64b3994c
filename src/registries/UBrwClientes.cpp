/*
 * Shows the client list with its category, status and text filters, and either opens a client for
 * changes or hands back the one picked. Executa stores the mode and type, fills the categories and
 * runs the window; a filter change then goes through Atualiza, and AbreConsulta turns the filters
 * into the query. The data module DMC is the shared state: the type and category filter live
 * there, and so does CdClienteAtual, which has to be set before a TCadClientes dialog is run.
 * Other windows are opened by name through JanelasMenu. A small read-only dialog at the end shows
 * one client's contact data.
 */
#include "UBrwClientes.h"

#include "UAbreJanela.h"
#include "UCadClientes.h"
#include "UDamClientes.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Inactive clients in red; a blocked credit's "Lim. Bloq." white on red.
class TDesenhoClientes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Colours are chosen per cell from fields of the same row, looked up by name, so they do not
    // depend on where those columns stand or whether they are hidden.
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &i) const override
    {
        // The option arrives const, so the palette is changed on a copy that is then given to the
        // base class.
        QStyleOptionViewItem o(opcao);
        auto *m = qobject_cast<TModeloGrade *>(const_cast<QAbstractItemModel *>(i.model()));
        if (m) {
            const int status = m->IndiceCampo(QStringLiteral("InStatus"));
            const int bloqueado = m->IndiceCampo(QStringLiteral("InLimiteBloqueado"));
            // IndiceCampo is tested for a negative result first, so a list without InStatus is
            // drawn in the normal colours.
            const bool inativo = status >= 0 && m->Valor(i.row(), status).toInt() == 0;
            // The blocked-credit test comes first: in that one cell white on red wins over the
            // inactive red, which would be unreadable on the red fill. The other cells of the row
            // still get the inactive colour.
            if (i.column() == m->IndiceCampo(QStringLiteral("DsLimiteBloqueado")) && bloqueado >= 0 &&
                m->Valor(i.row(), bloqueado).toInt() == 1) {
                // Filled before the base paint below, which draws the text over it; the other
                // order would cover the text.
                p->fillRect(o.rect, Qt::red);
                o.palette.setColor(QPalette::Text, Qt::white);
                o.palette.setColor(QPalette::HighlightedText, Qt::white);
            } else if (inativo) {
                o.palette.setColor(QPalette::Text, Qt::red);
                // A paler red for selected rows, because the selection background is drawn behind
                // this text.
                o.palette.setColor(QPalette::HighlightedText, QColor(255, 160, 160));
            }
        }
        QStyledItemDelegate::paint(p, o, i);
    }
};

QPushButton *Botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without this, a push button in a dialog may become the default one and be pressed by Enter.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The base class receives the module and a factory for the edit dialog; DMC is the same object as
// DM seen under its real type, so the cast holds only while ModuloBrowse(DMClientes) supplies a
// TDMClientes.
TBrwClientes::TBrwClientes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwClientes"), QStringLiteral("Consulta de Clientes"), ModuloBrowse(DMClientes),
                   [](QWidget *d) { return std::make_unique<TCadClientes>(d); }),
      DMC(static_cast<TDMClientes &>(DM))
{
    DBGrid1->setItemDelegate(new TDesenhoClientes(DBGrid1));

    lbCategoria = new QLabel(QStringLiteral("Categoria"), this);
    cbCategoria = new QComboBox(this);
    cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
    cbCategoria->setMinimumWidth(220);
    lbCategoria->setBuddy(cbCategoria);
    auto *lbStatus = new QLabel(QStringLiteral("Status"), this);
    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    lbStatus->setBuddy(cbStatus);
    btnBuscaParcial = Botao(this, QStringLiteral("btnBuscaParcial"), QStringLiteral("Busca Parcial"));
    btnFichaCliente = Botao(this, QStringLiteral("btnFichaCliente"), QStringLiteral("Ficha Cliente"));
    btnAnaliseCredito = Botao(this, QStringLiteral("btnAnaliseCredito"), QStringLiteral("Análise de Crédito"));
    btnUltimasVendas = Botao(this, QStringLiteral("btnUltimasVendas"), QStringLiteral("Últimas Vendas"));
    btnDadosCliente = Botao(this, QStringLiteral("btnDadosCliente"), QStringLiteral("Dados Cliente"));

    auto *filtros = new QGroupBox(QStringLiteral(" Filtros "), this);
    auto *h = new QHBoxLayout(filtros);
    h->addWidget(lbCategoria);
    h->addWidget(cbCategoria);
    h->addWidget(lbStatus);
    h->addWidget(cbStatus);
    h->addWidget(btnBuscaParcial);
    h->addStretch();
    auto *extras = new QHBoxLayout;
    extras->addWidget(filtros, 1);
    for (QPushButton *b : {btnFichaCliente, btnAnaliseCredito, btnUltimasVendas, btnDadosCliente})
        extras->addWidget(b);
    // The cast is unchecked: the base window's outer layout has to stay a QVBoxLayout. Index 0
    // puts the filters above everything else.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, extras);

    PopupMenu1->addSeparator();
    TransformaCliente = PopupMenu1->addAction(QStringLiteral("Transformar Contato/Prospect em Cliente"));
    TransformaProspect = PopupMenu1->addAction(QStringLiteral("Transformar Cliente em Contato/Prospect"));
    connect(TransformaCliente, &QAction::triggered, this, [this] { Transforma(true); });
    connect(TransformaProspect, &QAction::triggered, this, [this] { Transforma(false); });

    // The activated signal comes only from the user's choice, so filling the combo or setting its
    // index in code does not reload the list.
    connect(cbCategoria, &QComboBox::activated, this, [this](int i) {
        const QString item = cbCategoria->itemText(i);
        const int a = item.indexOf(QLatin1Char('[')), f = item.indexOf(QLatin1Char(']'), a + 1);
        // The code is read back from the item text written by CarregaCategorias: "Atacado [12]"
        // gives a = 8 and f = 11, so mid(9, 2) is "12". Entry 0, "[Todas]", has brackets too and
        // is therefore excluded by its index; it means 0, no category filter.
        DMC.CdCategoriaFiltro = i <= 0 || a < 0 || f < 0 ? 0 : item.mid(a + 1, f - a - 1).toInt();
        Atualiza();
    });
    connect(cbStatus, &QComboBox::activated, this, [this] { Atualiza(); });
    connect(btnBuscaParcial, &QPushButton::clicked, this, [this] { Atualiza(); });
    connect(btnFichaCliente, &QPushButton::clicked, this, [this] {
        // One sheet at a time: the button stays off while its preview is open.
        const QString ficha = QStringLiteral("TRelFichaCliente.Imprimir");
        if (RelatoriosAbertos::Aberto(QStringLiteral("TRelFichaCliente")))
            return;
        const auto imprime = [this, ficha](int chave) {
            btnFichaCliente->setEnabled(false);
            // The guard runs however the call ends, and turns the button on again only if the
            // window name is still known to JanelasMenu, the same test FormShow uses.
            const auto volta = qScopeGuard([this, ficha] { btnFichaCliente->setEnabled(JanelasMenu::Existe(ficha)); });
            AbreJanela(ficha, {chave});
        };
        QMenu menu(this);
        // Read before the menu opens, so the choice applies to the row that was current at the
        // click. Key 0 is what asks for the blank sheet.
        const int chave = ChaveLinhaAtual().toInt();
        menu.addAction(QStringLiteral("Em Branco"), this, [imprime] { imprime(0); });
        menu.addAction(QStringLiteral("Preenchida"), this, [imprime, chave] { imprime(chave); });
        menu.exec(QCursor::pos());
    });
    connect(btnAnaliseCredito, &QPushButton::clicked, this, [this] {
        AbreJanela(QStringLiteral("TConAnaliseCredito.Executa"), {ChaveLinhaAtual().toInt()});
    });
    connect(btnUltimasVendas, &QPushButton::clicked, this, [this] {
        AbreJanela(QStringLiteral("TConVendasPedidos.Executa"), {ChaveLinhaAtual().toInt(), false});
    });
    connect(btnDadosCliente, &QPushButton::clicked, this, [this] {
        TSelDadosCliente dados(this);
        dados.Executa(ChaveLinhaAtual().toInt());
    });
}

// Type and mode are stored before the base call, which runs the window. The base always gets true
// and false here; the difference between browsing and picking is kept in this class's InAlterar
// and decided in DBGrid1DblClick. The third argument is not used.
int TBrwClientes::Executa(int InTipo, bool InAlterar, bool)
{
    DMC.InTipoCliente = InTipo;
    this->InAlterar = InAlterar;
    setWindowTitle(InTipo == 1 ? QStringLiteral("Consulta de Contatos/Prospects") : QStringLiteral("Consulta de Clientes"));
    TransformaCliente->setVisible(InTipo == 1);
    TransformaProspect->setVisible(InTipo != 1);
    CarregaCategorias();
    return TBrwPadrao::Executa(true, false);
}

// Rebuilds the combo and reselects the category held in DMC. Once there has been nothing to choose
// from, the combo stays hidden and later calls return at once.
void TBrwClientes::CarregaCategorias()
{
    if (m_categoriasOcultas)
        return;
    cbCategoria->clear();
    cbCategoria->addItem(QStringLiteral("[Todas]"));
    int escolhido = 0;
    TQuery &q = *DMC.qCategorias;
    q.Close();
    if (AbreQuery(q)) {
        for (q.First(); !q.Eof(); q.Next()) {
            const int cd = q.FieldByName(QStringLiteral("CdCategoria")).AsInteger();
            // The count is taken before the item is added, so it equals the index the item will
            // get: the first category after "[Todas]" is 1.
            if (cd == DMC.CdCategoriaFiltro)
                escolhido = cbCategoria->count();
            cbCategoria->addItem(q.FieldByName(QStringLiteral("DsCategoria")).AsString() + QStringLiteral(" [") +
                                 QString::number(cd) + QLatin1Char(']'));
        }
        q.Close();
    }
    cbCategoria->setCurrentIndex(escolhido);
    // A remembered category that is no longer in the list is dropped; otherwise the list would
    // stay filtered by something the combo does not show.
    if (escolhido == 0)
        DMC.CdCategoriaFiltro = 0;
    // One entry means just "[Todas]". AplicaColunas reads this flag too and hides the category
    // column with the combo.
    m_categoriasOcultas = cbCategoria->count() <= 1;
    cbCategoria->setVisible(!m_categoriasOcultas);
    lbCategoria->setVisible(!m_categoriasOcultas);
}

void TBrwClientes::FormShow()
{
    // Each showing starts with "Ativos". It is set before the base FormShow so that a list opened
    // from there already uses it.
    cbStatus->setCurrentIndex(1);
    // Buttons whose window JanelasMenu does not know are turned off. btnDadosCliente is not among
    // them because its dialog belongs to this file.
    for (const auto &[b, nome] : {std::pair{btnFichaCliente, "TRelFichaCliente.Imprimir"},
                                  {btnAnaliseCredito, "TConAnaliseCredito.Executa"},
                                  {btnUltimasVendas, "TConVendasPedidos.Executa"}})
        b->setEnabled(JanelasMenu::Existe(QString::fromLatin1(nome)));
    TBrwCadastro::FormShow();
}

void TBrwClientes::AbreConsulta()
{
    // The combo index itself is the status argument: 0 all, 1 active, 2 inactive. The same
    // parameter set builds the SQL and is bound to it, so the two cannot disagree.
    const TParametros parametros = DMC.ParametrosLista(cbStatus->currentIndex(), Edit1->text());
    AbreGrade(*DMC.vwClientes, TDMClientes::SqlDaLista(parametros), {QStringLiteral("CdCliente")}, parametros);
    // Has to follow AbreGrade, since it walks the columns of the list just opened.
    AplicaColunas();
}

// Sets each column both hidden and shown as needed, by field name and ignoring case, so a column
// hidden for an earlier query comes back when it no longer applies.
void TBrwClientes::AplicaColunas()
{
    TModeloGrade &m = *DMC.vwClientes;
    QStringList ocultas = TDMClientes::ColunasOcultas(DMParametros ? DMParametros->DsSigla : QString());
    if (m_categoriasOcultas)
        ocultas << QStringLiteral("DsCategoria");
    for (int c = 0; c < m.columnCount(); ++c)
        DBGrid1->setColumnHidden(c, ocultas.contains(m.NomeCampo(c), Qt::CaseInsensitive));
}

// When altering, the click is passed to btnAlterar so that it takes the same path as the button,
// and does nothing while that button is off. When picking, the row's key is stored and the dialog
// closes with mrOk; without a current row it stays open.
void TBrwClientes::DBGrid1DblClick()
{
    if (InAlterar) {
        if (btnAlterar->isEnabled() && btnAlterar->isVisible())
            btnAlterar->click();
        return;
    }
    const QVariant chave = ChaveLinhaAtual();
    if (chave.isNull())
        return;
    ChaveSelecionada = chave;
    ListaSelecionados << chave.toString();
    done(mrOk);
}

// Enter on the grid works as a double-click while btnAlterar is enabled and visible. The key is
// consumed in either case, so neither the grid nor the dialog handles it again.
bool TBrwClientes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (btnAlterar->isEnabled() && btnAlterar->isVisible())
                DBGrid1DblClick();
            return true;
        }
    }
    return TBrwCadastro::eventFilter(objeto, evento);
}

// Keeps offering a new client until the dialog ends with something other than mrOk. Each round
// uses a fresh dialog, and after a save the new key is taken from DMC into ChaveAtual, so
// cancelling the last round keeps the key of the last client saved.
void TBrwClientes::Incluir()
{
    int r = 0;
    do {
        TCadClientes cad(this);
        DMC.CdClienteAtual = ChaveLinhaAtual().toInt();
        r = cad.Incluir();
        if (r == mrOk)
            ChaveAtual = DMC.CdClienteAtual;
    } while (r == mrOk);
}

void TBrwClientes::Alterar(const QVariant &Chave)
{
    TCadClientes cad(this);
    DMC.CdClienteAtual = Chave.toInt();
    cad.Alterar(false);
}

void TBrwClientes::Excluir(const QVariant &Chave)
{
    TCadClientes cad(this);
    DMC.CdClienteAtual = Chave.toInt();
    cad.Excluir();
}

// Changes the current row between client and contact/prospect. A null, zero or negative key means
// there is nothing to change, and the user gets a message instead.
void TBrwClientes::Transforma(bool emCliente)
{
    const QVariant chave = ChaveLinhaAtual();
    if (chave.isNull() || chave.toInt() <= 0) {
        DBGrid1->setFocus();
        MostraMensagem(MsgSemRegistrosExclusao, TTipoMensagem::Erro);
        return;
    }
    ChaveAtual = chave;
    {
        TCadClientes cad(this);
        DMC.CdClienteAtual = chave.toInt();
        emCliente ? cad.TransformaEmCliente() : cad.TransformaEmProspect();
    }
    Atualiza();
}

// Called from button handlers, where an exception must not escape into Qt's event loop; an EErro
// therefore ends here as a message.
void TBrwClientes::AbreJanela(const QString &nome, const QVariantList &args)
{
    try {
        JanelasMenu::Abre(nome, this, args);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------------------

TSelDadosCliente::TSelDadosCliente(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("SelDadosCliente"));
    setWindowTitle(QStringLiteral("Dados do Cliente"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(Memo1, 1);
    l->addWidget(btnFechar, 0, Qt::AlignRight);
    resize(480, 300);
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsFontePadrao);
        setFont(f);
    }
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the client and builds one labelled line per item. Database errors are left to the caller;
// Executa reports them.
QStringList TSelDadosCliente::Linhas(int CdCliente)
{
    TQuery c;
    // The left join keeps a client without a city, whose city fields then come out empty.
    c.SQL = QStringLiteral("SELECT C.DsCliente, C.DsFantasia, C.CdCnpj, C.DsTelefone, C.DsEmail, C.DsEndereco, "
                           "CI.DsCidade, CI.CdEstado, CI.DsDdd FROM Clientes C "
                           "LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade WHERE C.CdCliente = :CdCliente");
    c.SetParam(QStringLiteral("CdCliente"), CdCliente);
    c.Open();
    QStringList linhas;
    if (c.IsEmpty())
        return linhas;
    const auto f = [&c](const char *n) { return c.FieldByName(QString::fromLatin1(n)).AsString(); };
    linhas << QStringLiteral("Cliente: ") + f("DsCliente") << QStringLiteral("Fantasia: ") + f("DsFantasia")
           << QStringLiteral("CNPJ: ") + FormataCnpj(f("CdCnpj"));
    // Ordering with LIMIT 1 gives the alphabetically first contact, so the same person is shown
    // each time. The line is left out when there is none.
    const QString pessoa = ValorUnico(QStringLiteral("SELECT DISTINCT DsPessoa FROM Pessoas WHERE CdCliente = :CdCliente "
                                                     "ORDER BY DsPessoa LIMIT 1"),
                                      {{QStringLiteral("CdCliente"), CdCliente}})
                               .toString();
    if (!pessoa.isEmpty())
        linhas << QStringLiteral("Pessoa Contato: ") + pessoa;
    // Area code 11 and number 33334444 give "Telefone: (11)33334444".
    linhas << QStringLiteral("Telefone: (") + f("DsDdd") + QLatin1Char(')') + f("DsTelefone")
           << QStringLiteral("E-mail: ") + f("DsEmail")
           << QStringLiteral("Cidade: ") + f("DsCidade") + QLatin1Char('/') + f("CdEstado")
           << QStringLiteral("Endereco: ") + f("DsEndereco");
    return linhas;
}

// The memo is cleared first, so after an error the dialog opens empty instead of showing the
// previous client.
int TSelDadosCliente::Executa(int CdCliente)
{
    Memo1->clear();
    try {
        Memo1->setPlainText(Linhas(CdCliente).join(QLatin1Char('\n')));
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    return AbreModal(*this);
}
