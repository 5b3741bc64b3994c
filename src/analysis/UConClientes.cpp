/*
 * Searches clients by the filter boxes and lets the user mark which ones go into an e-mail list. A
 * search has the database function fill the session's temporary table pg_temp.MalaDireta, which
 * the grid then shows. The marks live in that table, not in the grid: a double click updates it
 * and the e-mail list is read from it, so these steps depend on the same database session as the
 * search. The window also exports the grid to Excel and opens the client form for the current row.
 */
#include "UConClientes.h"

#include "registries/UCamposFiltro.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UBrwClientes.h"
#include "registries/UCadClientes.h"
#include "registries/UCidades.h"
#include "registries/UDamClientes.h"
#include "registries/UGrupoClientes.h"
#include "registries/URegioes.h"
#include "registries/URepresentantes.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The "Exportar ?" cell of a marked row: white on green.
class TDelegadoMarcado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the option from the model and would overwrite the
    // colours set here. The test relies on the text "Sim" that the search's CASE gives for
    // InMarcado = 1, so both must change together. The highlighted text is set as well, to keep
    // the cell white on a selected row.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (indice.data().toString() == QLatin1String("Sim")) {
            opcao->backgroundBrush = QColor(0, 128, 0);
            opcao->palette.setColor(QPalette::Text, Qt::white);
            opcao->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }
};

// Shown in place of a description when a filter is empty; the two forms follow the gender of the
// filter's noun, as in Cliente and Cidade.
const QString Todos = QStringLiteral("[Todos]");
const QString Todas = QStringLiteral("[Todas]");
const QString NomeArquivo = QStringLiteral("clientes.xlsx");

// The visible columns, in the grid's order, with their titles.
const char *const Colunas[][2] = {
    {"CdCliente", "Código"}, {"DsCliente", "Cliente"}, {"DsPessoa", "Pessoa"}, {"DsMarcado", "Exportar ?"},
    {"DsEmail", "E-mail"}, {"DsCidade", "Cidade"}, {"CdEstado", "UF"}, {"DsRepresentante", "Vendedor"},
    {"DsGrupo", "Grupo"}, {"DsStatus", "Status"}, {"DsTipoPessoa", "Tipo Pessoa"}};

// Wraps a lookup so that DMParametros is tested at each call and not when the filters are built.
// Without the module the description comes out empty.
std::function<QString(int)> Dm(std::function<QString(TDMParametros &, int)> f)
{
    return [f](int cd) { return DMParametros ? f(*DMParametros, cd) : QString(); };
}
} // namespace

TConClientes::TConClientes(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConClientes"));
    setWindowTitle(QStringLiteral("Consulta de Clientes"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // One stem gives the names of all three widgets: "Cidade" makes EditCdCidade, sbCidade and
    // EditDsCidade.
    auto campo = [this](TCampoCodigo &c, const QString &rotulo, const QString &nome, const QString &dica,
                        const QString &vazio) {
        c = CriaCampoCodigo(this, rotulo, QStringLiteral("EditCd") + nome, QStringLiteral("sb") + nome, dica,
                            QStringLiteral("EditDs") + nome, vazio);
    };
    campo(Cliente, QStringLiteral("Cliente"), QStringLiteral("Cliente"), QStringLiteral("Consulta Clientes"), Todos);
    campo(Cidade, QStringLiteral("Cidade/UF"), QStringLiteral("Cidade"), QStringLiteral("Consulta Cidades"), Todas);
    campo(Regiao, QStringLiteral("Região"), QStringLiteral("Regiao"), QStringLiteral("Consulta Regiões"), Todas);
    campo(Grupo, QStringLiteral("Tipo Cliente"), QStringLiteral("Grupo"), QStringLiteral("Consulta Tipos de Clientes"),
          Todos);
    campo(Vendedor, QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), QStringLiteral("Consulta Vendedores"), Todos);
    // The buttons' names are plural, unlike the stem, so they replace the ones given above:
    // sbCidade becomes sbCidades.
    Cliente.Botao->setObjectName(QStringLiteral("sbClientes"));
    Cidade.Botao->setObjectName(QStringLiteral("sbCidades"));
    Regiao.Botao->setObjectName(QStringLiteral("sbRegioes"));
    Grupo.Botao->setObjectName(QStringLiteral("sbGruposCliente"));
    Vendedor.Botao->setObjectName(QStringLiteral("sbVendedores"));
    EditCdEstado = new QLineEdit(this);
    EditCdEstado->setObjectName(QStringLiteral("EditCdEstado"));
    EditCdEstado->setMaxLength(2);
    EditCdEstado->setFixedWidth(36);
    // Position 1 places the state box second in the city's row.
    Cidade.Linha->insertWidget(1, EditCdEstado);
    cbStatusCliente = new QComboBox(this);
    cbStatusCliente->setObjectName(QStringLiteral("cbStatusCliente"));
    // The order is part of the search: the index itself is sent as InStatus, 0 for inactive, 1 for
    // active and 2 for both. Moving or inserting an item changes what is asked of the database.
    cbStatusCliente->addItems({QStringLiteral("Inativos"), QStringLiteral("Ativos"), QStringLiteral("<Todos>")});
    cbStatusCliente->setCurrentIndex(2);
    cbTipoPessoa = new QComboBox(this);
    cbTipoPessoa->setObjectName(QStringLiteral("cbTipoPessoa"));
    // Here too the index is the value sent, as InTipoPessoa, from 0 (Física) to 3 (every type).
    cbTipoPessoa->addItems(
        {QStringLiteral("Física"), QStringLiteral("Jurídica"), QStringLiteral("Exterior"), QStringLiteral("<Todas>")});
    cbTipoPessoa->setCurrentIndex(3);
    cbxPessoasContato = new QCheckBox(QStringLiteral("Pessoas de Contato"), this);
    cbxPessoasContato->setObjectName(QStringLiteral("cbxPessoasContato"));
    cbxPessoasContato->setChecked(true);
    sbAtualizar = new QToolButton(this);
    sbAtualizar->setObjectName(QStringLiteral("sbAtualizar"));
    sbAtualizar->setText(QStringLiteral("Atualizar"));
    sbAtualizar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto *filtros = new QGroupBox(QStringLiteral(" Filtros relacionados ao CLIENTE "), this);
    auto *g = new QGridLayout(filtros);
    g->setVerticalSpacing(3);
    int l = 0;
    for (TCampoCodigo *c : {&Cliente, &Cidade, &Regiao, &Grupo, &Vendedor}) {
        g->addWidget(c->Rotulo, l, 0);
        g->addLayout(c->Linha, l++, 1);
    }
    // Shown for the look of the other client filters; they select nothing here.
    l = 0;
    for (const char *t : {"Condição Pagto.", "Motivo Bloqueio", "Categoria/Status"}) {
        auto *r = new QLabel(QString::fromUtf8(t), filtros);
        auto *e = new QLineEdit(filtros);
        r->setEnabled(false);
        e->setEnabled(false);
        g->addWidget(r, l, 2);
        g->addWidget(e, l++, 3);
    }
    g->addWidget(new QLabel(QStringLiteral("Status Cliente"), filtros), l, 2);
    g->addWidget(cbStatusCliente, l++, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Pessoa"), filtros), l, 2);
    g->addWidget(cbTipoPessoa, l++, 3);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(cbxPessoasContato);
    acoes->addStretch();
    acoes->addWidget(sbAtualizar);
    // Row 5 is the first free one: five filters on the left, and three disabled boxes plus two
    // combos on the right, fill rows 0 to 4. One more filter on either side needs this row moved
    // down.
    g->addLayout(acoes, 5, 0, 1, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);

    qClientes = new TModeloGrade(this);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Duplo-clique para exportar ou não"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    labelInfo = new QLabel(this);
    labelInfo->setObjectName(QStringLiteral("labelInfo"));
    labelInfo->setMinimumWidth(160);

    auto botao = [this](const char *nome, const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a QDialog an auto-default button is pressed by Enter, which would set off an action
        // while the user is typing in a filter.
        b->setAutoDefault(false);
        // The icon is looked up by the caption without its shortcut mark, so "&Fechar" is sought
        // as "Fechar".
        b->setIcon(GlifoBotao(b->text().remove(QLatin1Char('&')), this));
        return b;
    };
    btnEmails = botao("btnEmails", "E-mails");
    btnExcel = botao("btnExcel", "Excel");
    btnCadastro = botao("btnCadastro", "Cadastro");
    btnFechar = botao("btnFechar", "&Fechar");
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(labelInfo);
    botoes->addStretch();
    for (QPushButton *b : {btnEmails, btnExcel, btnCadastro, btnFechar})
        botoes->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addWidget(filtros);
    v->addWidget(DBGrid1, 1);
    v->addLayout(botoes);

    // Each entry joins a code box to the lookup of its description and to the window that picks a
    // code. The two pickers written out here return an invalid QVariant when the window is not
    // closed with OK, which keeps "nothing chosen" apart from a real key.
    Campos = new TCamposFiltro(this, btnFechar);
    Campos->Adiciona({&Cliente, QStringLiteral("Cliente"), Todos, Dm([](TDMParametros &p, int c) { return p.NomeCliente(c); }),
                      [this]() -> QVariant {
                          TBrwClientes b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Cidade, QStringLiteral("Cidade"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoCidade(c); }),
                      [this]() -> QVariant {
                          TBrwCidades b(this);
                          return b.Executa(false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Regiao, QStringLiteral("Região"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoRegiao(c); }),
                      [this] { return EscolheCadastro<TBrwRegioes>(this); }});
    Campos->Adiciona({&Grupo, QStringLiteral("Tipo de Cliente"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.DescricaoGrupoCliente(c); }),
                      [this] { return EscolheCadastro<TBrwGrupoClientes>(this); }});
    Campos->Adiciona({&Vendedor, QStringLiteral("Vendedor"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.NomeRepresentante(c); }),
                      [this] { return EscolheCadastro<TBrwRepresentantes>(this); }});
    // The state is a plain text box with no code or description, so it only gets a check of its
    // own on leaving.
    Campos->AdicionaCaixa(EditCdEstado, [this] { return SaiEstado(EditCdEstado); });
    Campos->InstalaTeclas();

    connect(sbAtualizar, &QToolButton::clicked, this, [this] { sbAtualizarClick(); });
    connect(DBGrid1, &TDBGrid::DblClick, this, [this] { DBGrid1DblClick(); });
    connect(btnEmails, &QPushButton::clicked, this, [this] { btnEmailsClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnCadastro, &QPushButton::clicked, this, [this] { btnCadastroClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The "Exportar ?" cell of a marked row: white on green.
    qClientes->CorTexto = nullptr;
    resize(1280, 700);
}

// The model is closed before the table it reads is dropped; it still exists here because Qt
// deletes child objects after this body has run. The catch takes everything, since an exception
// leaving a destructor would end the program.
TConClientes::~TConClientes()
{
    qClientes->Fecha();
    try {
        Remove();
    } catch (...) {
        // The session's table went with a lost connection.
    }
}

void TConClientes::Remove()
{
    // to_regclass gives null instead of an error for a table that does not exist, so nothing is
    // dropped before the first search. The name is in lower case because PostgreSQL folds the
    // unquoted MalaDireta that way. The pg_temp prefix limits the DROP to this session's table,
    // even if a permanent one has the same name.
    if (!ValorUnico(QStringLiteral("SELECT to_regclass('pg_temp.maladireta')")).isNull())
        Executa(QStringLiteral("DROP TABLE pg_temp.MalaDireta"));
}

void TConClientes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Without this return the setup below would run again, maximizing the window and
    // moving the focus.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    // A login tied to a representative searches only that one's clients: the code is filled in and
    // both the box and its button are locked. Sai is called by hand because setText does not make
    // the user leave the box.
    if (Login && Login->CdRepresentante > 0) {
        Vendedor.Codigo->setText(QString::number(Login->CdRepresentante));
        Campos->Sai(Vendedor.Codigo);
        Vendedor.Codigo->setEnabled(false);
        Vendedor.Botao->setEnabled(false);
    }
    // Without a parameters module the button stays visible.
    btnExcel->setVisible(!(DMParametros && DMParametros->InWTS));
    setWindowState(windowState() | Qt::WindowMaximized);
    Cliente.Codigo->setFocus();
}

void TConClientes::sbAtualizarClick()
{
    labelInfo->clear();
    // Disabled before the pending events are processed, so that a second click already in the
    // queue cannot start another search inside this one.
    sbAtualizar->setEnabled(false);
    QApplication::processEvents();
    // The model has to let go of the old table before Remove drops it.
    qClientes->Fecha();
    DBGrid1->setModel(qClientes);
    try {
        // The old table goes first, and its marks with it. The query below reads the table again,
        // so the function called next has to create it.
        Remove();
        // PostgreSQL chooses a function by its argument types and does not narrow an integer to
        // SMALLINT by itself, hence the casts. The state is trimmed and put in upper case, so "
        // sp" is searched as "SP".
        Executa(QStringLiteral("SELECT SPMalaDiretaEmails(:CdCliente, :CdCidade, :CdRegiao, CAST(:CdEstado AS VARCHAR),"
                               " :CdRepresentante, :CdGrupo, CAST(:InStatus AS SMALLINT),"
                               " CAST(:InTipoPessoa AS SMALLINT), CAST(:InPessoasContato AS SMALLINT))"),
                {{QStringLiteral("CdCliente"), TCamposFiltro::Codigo(Cliente)},
                 {QStringLiteral("CdCidade"), TCamposFiltro::Codigo(Cidade)},
                 {QStringLiteral("CdRegiao"), TCamposFiltro::Codigo(Regiao)},
                 {QStringLiteral("CdEstado"), EditCdEstado->text().trimmed().toUpper()},
                 {QStringLiteral("CdRepresentante"), TCamposFiltro::Codigo(Vendedor)},
                 {QStringLiteral("CdGrupo"), TCamposFiltro::Codigo(Grupo)},
                 {QStringLiteral("InStatus"), cbStatusCliente->currentIndex()},
                 {QStringLiteral("InTipoPessoa"), cbTipoPessoa->currentIndex()},
                 {QStringLiteral("InPessoasContato"), cbxPessoasContato->isChecked() ? 1 : 0}});
        // These fields are fetched but not shown. NrLinha has to stay in the query, as it is the
        // row key by which a double click finds its record.
        qClientes->OcultaCampos({QStringLiteral("NrLinha"), QStringLiteral("InMarcado"), QStringLiteral("CdPessoa"),
                                 QStringLiteral("CdCnpj"), QStringLiteral("CdCpf"), QStringLiteral("CdExterior")});
        // DsMarcado is text worked out from InMarcado by the query, so a changed mark appears only
        // once the rows are read again.
        qClientes->Abre(QStringLiteral("SELECT NrLinha, CdCliente, DsCliente, DsPessoa,"
                                       " CASE WHEN InMarcado = 1 THEN 'Sim' ELSE 'Não' END AS DsMarcado, DsEmail,"
                                       " DsCidade, CdEstado, DsRepresentante, DsGrupo, DsStatus, DsTipoPessoa,"
                                       " InMarcado, CdPessoa, CdCnpj, CdCpf, CdExterior FROM pg_temp.MalaDireta"),
                        {QStringLiteral("NrLinha")});
        for (const auto &c : Colunas)
            qClientes->DefineTitulo(QLatin1String(c[0]), QString::fromUtf8(c[1]));
        const std::pair<const char *, int> larguras[] = {{"CdCliente", 60},        {"DsCliente", 260}, {"DsPessoa", 180},
                                                          {"DsMarcado", 70},       {"DsEmail", 230},   {"DsCidade", 150},
                                                          {"CdEstado", 35},        {"DsRepresentante", 160},
                                                          {"DsGrupo", 120},        {"DsStatus", 70},   {"DsTipoPessoa", 80}};
        DBGrid1->setItemDelegateForColumn(qClientes->IndiceCampo(QStringLiteral("DsMarcado")),
                                          new TDelegadoMarcado(DBGrid1));
        // Widths go by field name, not by position, so the query's columns can be reordered; a
        // name the model does not know gives a negative index and is passed over.
        for (const auto &[campo, largura] : larguras)
            if (const int i = qClientes->IndiceCampo(QLatin1String(campo)); i >= 0)
                DBGrid1->setColumnWidth(i, largura);
        qClientes->ContaAgora();
        labelInfo->setText(QStringLiteral("Registros: ") + QString::number(qClientes->rowCount()));
        sbAtualizar->setEnabled(true);
        DBGrid1->setFocus();
    } catch (const EErro &e) {
        // The button is enabled again on this way out too, or a failed search could not be
        // repeated. When the failure comes before Abre the model stays closed, and the double
        // click, Excel and Cadastro then do nothing.
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        sbAtualizar->setEnabled(true);
    }
}

void TConClientes::DBGrid1DblClick()
{
    const int linha = DBGrid1->LinhaAtual();
    // With no search open or no current row there is no key to update by.
    if (!qClientes->Aberto() || linha < 0)
        return;
    try {
        // The database flips the mark itself: abs(0 - 1) gives 1 and abs(1 - 1) gives 0. This
        // needs InMarcado to hold only 0 or 1.
        Executa(QStringLiteral("UPDATE pg_temp.MalaDireta SET InMarcado = abs(InMarcado - 1) WHERE NrLinha = :NrLinha"),
                {{QStringLiteral("NrLinha"), qClientes->ChaveDaLinha(linha).value(0)}});
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    // The rows are read again to show the new mark, and the grid then goes to the line that
    // Atualiza returns.
    DBGrid1->VaiParaLinha(qClientes->Atualiza(linha));
}

QString TConClientes::EmailsMarcados()
{
    if (!qClientes->Aberto())
        return QString();
    // Each e-mail carries its own ";" and the separator is empty, so "a" and "b" give "a;b;", in
    // the order of NrLinha. The outer COALESCE covers the case of no marked row, where string_agg
    // returns null, and the inner one keeps a null e-mail from reaching the concatenation.
    return ValorUnico(QStringLiteral("SELECT COALESCE(string_agg(COALESCE(btrim(DsEmail), '') || ';', '' ORDER BY NrLinha), '')"
                                     " FROM pg_temp.MalaDireta WHERE InMarcado = 1"))
        .toString();
}

void TConClientes::btnEmailsClick()
{
    QString texto;
    try {
        texto = EmailsMarcados();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        // Leaving here keeps what the clipboard held before, since it is replaced only after the
        // query has worked.
        return;
    }
    QApplication::clipboard()->setText(texto);
    MostraMensagem(QStringLiteral("Os e-mails estão na Memória, abra nova Mensagem e utilize a função Colar (Ctrl+V)"),
                   TTipoMensagem::Informacao);
}

void TConClientes::btnExcelClick()
{
    if (!qClientes->Aberto())
        return;
    // Kept disabled while the file is written and enabled again on both ways out, before the
    // message is shown.
    btnExcel->setEnabled(false);
    const QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
    try {
        TFonteModelo fonte(*qClientes, DBGrid1);
        ExportaExcel({}, fonte, pasta, NomeArquivo);
    } catch (const EErro &e) {
        btnExcel->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    btnExcel->setEnabled(true);
    // An empty folder setting makes the message name the default export folder. Folder and file
    // name are joined as they stand, so the folder must end with its separator.
    MostraMensagem(QStringLiteral("Arquivo salvo em ") + (pasta.isEmpty() ? PastaExportacao() : pasta) + NomeArquivo);
}

void TConClientes::btnCadastroClick()
{
    const int linha = DBGrid1->LinhaAtual();
    if (!qClientes->Aberto() || linha < 0)
        return;
    const int cd = qClientes->Valor(linha, QStringLiteral("CdCliente")).toInt();
    // A clients module of this window's own is the program's current one
    // while the client edit runs.
    TDMClientes *anterior = DMClientes;
    // Both objects live only inside this block. They are destroyed in reverse order, the form
    // before the module it works on, and also when an EErro leaves the block.
    try {
        TDMClientes dm(this);
        DMClientes = &dm;
        TCadClientes cad(this);
        // The module must know the client before Alterar starts the edit.
        dm.CdClienteAtual = cd;
        cad.Alterar(false);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // Placed after the try so that it also runs after an EErro; otherwise DMClientes would be left
    // pointing at a destroyed local. The grid is not read again here, and what it shows comes from
    // the table filled by the last search.
    DMClientes = anterior;
}
