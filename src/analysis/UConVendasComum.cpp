/*
 * Builds the common ground of the sales query dialogs: a grid, its buttons, code boxes and
 * drop-down lists, and a variant that narrows sales by client, supplier and product. Leaving a
 * code box reaches SaiCodigo through the event filter; TConVendasCliente then resets the product,
 * reloads its two lists and calls Atualiza. The order of those steps matters, since the product
 * query reads the CdFornecedor that loading the suppliers has just set. Viewing and printing start
 * from the CdPedido of the current grid row, where 0 means there is no order to act on.
 */
#include "UConVendasComum.h"

#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UCadPedidos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "registries/URotClientes.h"
#include "shell/UJanelasMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

const QString TConVendasBase::ArquivoExcel = QStringLiteral("vendas.xlsx");

// Enter moves the cell cursor along the row instead of down, passing over hidden columns and
// wrapping to the first one. With 4 columns, column 3 goes to (3 + 1) % 4 = 0.
void TGradeConsulta::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && model() && model()->columnCount() > 0) {
        const QModelIndex i = currentIndex();
        if (i.isValid()) {
            int c = i.column();
            const int n = model()->columnCount();
            // At most n steps are taken, so with every column hidden the search ends back at the
            // starting column instead of looping forever.
            for (int k = 0; k < n; ++k) {
                c = (c + 1) % n;
                if (!isColumnHidden(c))
                    break;
            }
            setCurrentIndex(model()->index(i.row(), c));
        }
        // Enter is consumed even without a current cell, so TDBGrid does not see it while the grid
        // has columns.
        return;
    }
    TDBGrid::keyPressEvent(e);
}

// Takes the code out of a list entry of the form "name [code]": "Tinta [ B12 ]" gives "B12".
// Without a '[' the result is empty. At most 50 characters after the bracket are looked at, and a
// missing ']' simply keeps all of them.
QString CodigoDaEntrada(const QString &entrada)
{
    const int a = entrada.indexOf(QLatin1Char('['));
    if (a < 0)
        return QString();
    QString resto = entrada.mid(a + 1, 50);
    const int f = resto.indexOf(QLatin1Char(']'));
    if (f >= 0)
        resto.truncate(f);
    return resto.trimmed();
}

// Opens one order in its own window, on a data module that lives only for this call. A code of 0
// or less does nothing, which lets callers pass PedidoAtual() without checking it.
void VerPedidoConsulta(QWidget *dono, int CdPedido)
{
    if (CdPedido <= 0)
        return;
    TDMPedidos dm(dono);
    dm.CdPedidoAtual = CdPedido;
    TCadPedidos janela(dono, dm);
    // Set again once the window is built, so that ConsultaPedido starts from this order whatever
    // the window's construction did to the module.
    dm.CdPedidoAtual = CdPedido;
    janela.ConsultaPedido();
}

void ImprimePedidoConsulta(QWidget *dono, int CdPedido, const QString &Via)
{
    if (CdPedido <= 0)
        return;
    TDMPedidos dm(dono);
    dm.CdPedidoAtual = CdPedido;
    ImprimirPedidoConfigurado(dono, Via);
}

// ---------------------------------------------------------------------------

TConVendasBase::TConVendasBase(QWidget *dono, const QString &nome, const QString &titulo) : QDialog(dono)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    qVendas = new TModeloGrade(this);
    DBGrid1 = new TGradeConsulta(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(qVendas);
    btnVerPedido = new QPushButton(QStringLiteral("Ver Pedido"), this);
    btnVerPedido->setObjectName(QStringLiteral("btnVerPedido"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // QDialog makes its push buttons auto-default, and Enter in a field would then click one of
    // them. Enter has to stay free for moving between fields.
    for (QPushButton *b : {btnVerPedido, btnImprimir, btnExcel, btnFechar})
        b->setAutoDefault(false);
    // The row of buttons is created without a parent and not placed here. The derived constructor
    // must add it to its own layout, as TConVendasCliente does.
    Botoes = new QHBoxLayout;
    Botoes->addWidget(btnExcel);
    Botoes->addStretch(1);
    Botoes->addWidget(btnVerPedido);
    Botoes->addWidget(btnImprimir);
    Botoes->addWidget(btnFechar);
    connect(btnVerPedido, &QPushButton::clicked, this, [this] { btnVerPedidoClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click follows the state of the button, so disabling btnVerPedido also turns off
    // this shortcut.
    connect(DBGrid1, &TDBGrid::DblClick, this, [this] {
        if (btnVerPedido->isEnabled())
            btnVerPedidoClick();
    });
}

// Creates a labelled code box with its search button and name box, and adds the row to the layout
// given. The box is returned; the button and the name box come back through the reference
// parameters. Both the event filter and the entry in m_codigos are needed: without them
// eventFilter would not recognise the box, and neither F2 nor leaving it would have an effect.
QLineEdit *TConVendasBase::CampoCodigo(QLayout *onde, const QString &rotulo, const QString &nomeCodigo,
                                       QToolButton *&botao, const QString &dica, QLineEdit *&nome,
                                       const QString &textoNome)
{
    const TCampoCodigo c = CriaCampoCodigo(this, rotulo, nomeCodigo, QStringLiteral("sb") + nomeCodigo, dica,
                                           nomeCodigo + QStringLiteral("Nome"), textoNome);
    auto *linha = new QHBoxLayout;
    c.Rotulo->setMinimumWidth(90);
    linha->addWidget(c.Rotulo);
    linha->addLayout(c.Linha, 1);
    if (auto *v = qobject_cast<QBoxLayout *>(onde))
        v->addLayout(linha);
    c.Codigo->installEventFilter(this);
    // The lambda copies this pointer because c is gone when the method returns.
    QLineEdit *codigo = c.Codigo;
    connect(c.Botao, &QToolButton::clicked, this, [this, codigo] { EscolheCodigo(codigo); });
    m_codigos << codigo;
    botao = c.Botao;
    nome = c.Nome;
    return codigo;
}

QComboBox *TConVendasBase::Lista(const QString &nomeObj)
{
    auto *cb = new QComboBox(this);
    cb->setObjectName(nomeObj);
    cb->setMaxVisibleItems(15);
    // The width follows the fixed minimum of 40 characters, not the entries, so a long product
    // name does not stretch the window.
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(40);
    // Lets eventFilter turn Enter into a move to the next field here too.
    cb->installEventFilter(this);
    return cb;
}

// Opens the query in the grid. Hidden fields, titles and formats are handed to the model before
// Abre; widths come after it, since they are set by the column position of each field. A field
// that has no position is passed over.
void TConVendasBase::AbreGrade(const QString &sql, const QStringList &chave, const TOrdemGrade &ordem,
                               const TParametros &p, const QList<TColuna> &colunas, const QStringList &ocultas)
{
    qVendas->OcultaCampos(ocultas);
    for (const TColuna &c : colunas) {
        qVendas->DefineTitulo(QLatin1String(c.Campo), QString::fromUtf8(c.Titulo));
        if (!c.Formato.isEmpty())
            qVendas->DefineFormato(QLatin1String(c.Campo), c.Formato);
    }
    qVendas->Abre(sql, chave, ordem, p);
    const int letra = DBGrid1->fontMetrics().averageCharWidth();
    for (const TColuna &c : colunas) {
        const int i = qVendas->IndiceCampo(QLatin1String(c.Campo));
        // Largura counts characters: 10 of them at an average of 7 pixels give 10 * 7 + 12 = 82
        // pixels.
        if (i >= 0)
            DBGrid1->setColumnWidth(i, c.Largura * letra + 12);
    }
    // Selects the first row, so that the order buttons have a row to work on straight after
    // opening.
    if (qVendas->rowCount() > 0)
        DBGrid1->setCurrentIndex(qVendas->index(0, 0));
}

// Checks the typed client and returns its code, or 0 when AplicaCodigo refuses it. Callers must
// take 0 as "no client to switch to". Only the code and name boxes are passed on; the other
// members are null.
int TConVendasBase::ClienteDaCaixa(QLineEdit *codigo, QLineEdit *nome)
{
    const TCampoCodigo c{nullptr, codigo, nullptr, nome, nullptr};
    int cd = 0;
    if (!AplicaCodigo(c, QStringLiteral("[Todos]"), QStringLiteral("Cliente"), NomeClienteRegistrado, &cd))
        return 0;
    return cd;
}

// Setting the text from code moves no focus, so SaiCodigo is called directly to run the same steps
// as leaving the box. Its errors go on to the caller.
void TConVendasBase::PoeClienteNaCaixa(QLineEdit *codigo, int CdCliente)
{
    codigo->setText(QString::number(CdCliente));
    SaiCodigo(codigo);
}

void TConVendasBase::EscolheClienteNaCaixa(QLineEdit *codigo)
{
    // An invalid or non-positive answer counts as no choice and leaves the box as it was.
    const QVariant cd = EscolheClienteRegistrado(this);
    codigo->setFocus();
    if (cd.isValid() && cd.toInt() > 0)
        PoeClienteNaCaixa(codigo, cd.toInt());
}

// The order of the current row, or 0 when the query is closed or no valid row is current. A null
// CdPedido also ends up as 0, through toInt.
int TConVendasBase::PedidoAtual()
{
    const int linha = DBGrid1->LinhaAtual();
    if (!qVendas->Aberto() || linha < 0 || linha >= qVendas->rowCount())
        return 0;
    return qVendas->Valor(linha, QStringLiteral("CdPedido")).toInt();
}

void TConVendasBase::btnVerPedidoClick()
{
    // Errors are shown here because an exception must not travel out through Qt's signal handling.
    try {
        VerPedidoConsulta(this, PedidoAtual());
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TConVendasBase::btnImprimirClick()
{
    const int cd = PedidoAtual();
    if (cd <= 0)
        return;
    // Disabled during printing so that a second click cannot start the same job again. Both ways
    // out, success and EErro, enable it again.
    btnImprimir->setEnabled(false);
    try {
        ImprimePedidoConsulta(this, cd, Via());
    } catch (const EErro &e) {
        btnImprimir->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    btnImprimir->setEnabled(true);
}

// Writes the grid to ArquivoExcel and returns the full path. The folder from the parameters comes
// first; PastaExportacao is used when there are no parameters loaded or their folder is empty.
QString TConVendasBase::Exporta()
{
    QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
    if (pasta.isEmpty())
        pasta = PastaExportacao();
    TFonteModelo fonte(*qVendas, DBGrid1);
    ExportaExcel({}, fonte, pasta, ArquivoExcel);
    return QDir(pasta).filePath(ArquivoExcel);
}

void TConVendasBase::btnExcelClick()
{
    if (!qVendas->Aberto())
        return;
    btnExcel->setEnabled(false);
    try {
        const QString arquivo = Exporta();
        // Enabled before the message, so the button is already usable while the text is on screen.
        btnExcel->setEnabled(true);
        MostraMensagem(QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(arquivo));
    } catch (const EErro &e) {
        btnExcel->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TConVendasBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    AplicaLetraSistema(this);
    // The export button is hidden when InWTS is set; without loaded parameters it stays visible.
    btnExcel->setVisible(!(DMParametros && DMParametros->InWTS));
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Handles the widgets that installed this filter: leaving a code box checks it, F2 in it opens the
// search, and Enter moves to the next field. Returning true stops the key from reaching the
// widget.
bool TConVendasBase::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *codigo = qobject_cast<QLineEdit *>(objeto);
    const bool ehCodigo = codigo && m_codigos.contains(codigo);
    // m_saindo blocks re-entry: SaiCodigo or the error message may move the focus and cause
    // another FocusOut before the first check is finished.
    if (ehCodigo && evento->type() == QEvent::FocusOut && isVisible() && !m_saindo) {
        // Towards "&Fechar", or out of the window (closing it), nothing is checked.
        QWidget *destino = QApplication::focusWidget();
        if (destino && destino != btnFechar && isAncestorOf(destino)) {
            m_saindo = true;
            try {
                SaiCodigo(codigo);
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
            m_saindo = false;
        }
    }
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (ehCodigo && k->key() == Qt::Key_F2) {
            EscolheCodigo(codigo);
            return true;
        }
        // The grid is left out because TGradeConsulta uses Enter to change column, and push
        // buttons keep their own handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && objeto != DBGrid1
            && !qobject_cast<QPushButton *>(objeto)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Catches the Enter keys that the focused widget did not use. Other keys, such as Escape, keep the
// normal QDialog behaviour.
void TConVendasBase::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!qobject_cast<QPushButton *>(focusWidget())) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TConVendasCliente::TConVendasCliente(QWidget *dono, const QString &nome, const QString &titulo,
                                     const QString &nomeCodigo)
    : TConVendasBase(dono, nome, titulo)
{
    auto *v = new QVBoxLayout(this);
    Topo = new QVBoxLayout;
    EditCdCliente = CampoCodigo(Topo, QStringLiteral("&Cliente"), nomeCodigo, sbClientes,
                                QStringLiteral("Consulta Clientes"), Edit2, QStringLiteral("<Todos>"));
    // CampoCodigo named these widgets after nomeCodigo; the fixed names replace those, so they are
    // the same whatever code name a derived window passes.
    sbClientes->setObjectName(QStringLiteral("sbClientes"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEnabled(false);
    cbRepresentadas = Lista(QStringLiteral("cbRepresentadas"));
    cbProdutos = Lista(QStringLiteral("cbProdutos"));
    for (auto [rotulo, cb] : {std::pair{QStringLiteral("&Representada"), cbRepresentadas},
                              std::pair{QStringLiteral("&Produto"), cbProdutos}}) {
        auto *l = new QHBoxLayout;
        auto *r = new QLabel(rotulo, this);
        r->setMinimumWidth(90);
        r->setBuddy(cb);
        l->addWidget(r);
        l->addWidget(cb, 1);
        Topo->addLayout(l);
    }
    v->addLayout(Topo);
    v->addWidget(DBGrid1, 1);
    v->addLayout(Botoes);
    // The activated signal fires only for a choice by the user. Filling the lists from code
    // therefore does not run these handlers, and whoever fills them must set the filter fields and
    // call Atualiza itself.
    connect(cbRepresentadas, &QComboBox::activated, this, [this] { cbRepresentadasChange(); });
    connect(cbProdutos, &QComboBox::activated, this, [this] { cbProdutosChange(); });
}

void TConVendasCliente::EscolheCliente(int CdCliente) { PoeClienteNaCaixa(EditCdCliente, CdCliente); }

// Switches the window to the client in the box. A refused code, or the client already shown,
// changes nothing, so just passing through the box costs no reload of the lists.
void TConVendasCliente::SaiCodigo(QLineEdit *)
{
    const int cd = ClienteDaCaixa(EditCdCliente, Edit2);
    if (cd <= 0 || cd == CdClienteAtual)
        return;
    // The old product belongs to the previous client's list and must not go on filtering the new
    // one.
    NrProdutoFornecedor.clear();
    CdProduto = 0;
    CdClienteAtual = cd;
    // Must come before CarregaProdutos, which filters by the CdFornecedor chosen here.
    CarregaRepresentadas();
    CarregaProdutos();
    Atualiza();
}

void TConVendasCliente::EscolheCodigo(QLineEdit *codigo) { EscolheClienteNaCaixa(codigo); }

// Fills the list with the suppliers the client has orders from, by name and then code, after a
// prompt whose data is 0. Returns the number of suppliers without the prompt: two suppliers make 3
// entries and give 2.
int PreencheRepresentadas(QComboBox *cb, int CdCliente)
{
    cb->clear();
    cb->addItem(QStringLiteral("Selecione uma Representada..."), 0);
    QSqlQuery q = Executa(QStringLiteral("SELECT F.CdFornecedor, MIN(F.DsFantasia) AS DsFantasia"
                                         "  FROM Pedidos P JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                                         " WHERE P.CdCliente = :c"
                                         " GROUP BY F.CdFornecedor ORDER BY 2, 1"),
                          {{QStringLiteral("c"), CdCliente}});
    while (q.next())
        cb->addItem(q.value(1).toString() + QStringLiteral(" [") + q.value(0).toString() + QStringLiteral("]"),
                    q.value(0).toInt());
    return cb->count() - 1;
}

// A single supplier is selected at once, and CdFornecedor is set by hand because no activated
// signal follows. With several, the prompt is shown and 0 means no supplier filter; with none,
// index -1 leaves the list blank.
void TConVendasCliente::CarregaRepresentadas()
{
    if (PreencheRepresentadas(cbRepresentadas, CdClienteAtual) == 1) {
        cbRepresentadas->setCurrentIndex(1);
        CdFornecedor = cbRepresentadas->itemData(1).toInt();
    } else {
        cbRepresentadas->setCurrentIndex(cbRepresentadas->count() > 1 ? 0 : -1);
        CdFornecedor = 0;
    }
}

// Lists the products the client has ordered, limited to CdFornecedor when it is above 0. Grouping
// gives one entry per product however many orders contain it.
void TConVendasCliente::CarregaProdutos()
{
    cbProdutos->clear();
    cbProdutos->addItem(QStringLiteral("Selecione um Produto..."), 0);
    QString sql = QStringLiteral("SELECT PR.CdProduto, MIN(PR.DsProduto) AS DsProduto,"
                                 "       MIN(PR.NrProdutoFornecedor) AS NrProdutoFornecedor"
                                 "  FROM Pedidos P JOIN Itensped I ON I.CdPedido = P.CdPedido"
                                 "  JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
                                 " WHERE P.CdCliente = :c");
    TParametros p{{QStringLiteral("c"), CdClienteAtual}};
    // The condition belongs to the WHERE clause, so it has to be appended before the GROUP BY.
    if (CdFornecedor > 0) {
        sql += QStringLiteral(" AND P.CdFornecedor = :f");
        p.Adiciona(QStringLiteral("f"), CdFornecedor);
    }
    sql += QStringLiteral(" GROUP BY PR.CdProduto ORDER BY 2, 1");
    QSqlQuery q = Executa(sql, p);
    while (q.next())
        cbProdutos->addItem(q.value(1).toString() + QStringLiteral(" [") + q.value(2).toString().trimmed()
                                + QStringLiteral("]"),
                            q.value(0).toInt());
    // Two entries are the prompt and one product, which is then shown directly. With no product,
    // the list is left blank.
    if (cbProdutos->count() == 2)
        cbProdutos->setCurrentIndex(1);
    else
        cbProdutos->setCurrentIndex(cbProdutos->count() > 1 ? 0 : -1);
}

void TConVendasCliente::cbRepresentadasChange()
{
    if (CdClienteAtual <= 0)
        return;
    NrProdutoFornecedor.clear();
    CdProduto = 0;
    // Index 0 is the prompt and -1 an empty list; both give 0, which brings back the products of
    // all the client's suppliers.
    CdFornecedor = cbRepresentadas->currentIndex() > 0 ? cbRepresentadas->currentData().toInt() : 0;
    try {
        CarregaProdutos();
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Going back to the prompt leaves the product fields cleared, which removes the product filter.
// The product list itself is kept, unlike after a change of supplier.
void TConVendasCliente::cbProdutosChange()
{
    if (CdClienteAtual <= 0)
        return;
    NrProdutoFornecedor.clear();
    CdProduto = 0;
    if (cbProdutos->currentIndex() > 0) {
        // The entry's data holds only CdProduto, so the supplier's own product number is read back
        // from the brackets in its text.
        NrProdutoFornecedor = CodigoDaEntrada(cbProdutos->currentText());
        CdProduto = cbProdutos->currentData().toInt();
    }
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}
