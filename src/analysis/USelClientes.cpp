/*
 * Collects the filter for the client reports in a dialog and runs the chosen report. Executar
 * stores the report number and opens the window, and its show event calls FormShow to put the
 * defaults in place. Campos links each code box to its name lookup and its picker, while
 * AtualizaPeriodo ties the date boxes to the chosen analysis mode. On confirmation, btnOKClick has
 * Cabecalho describe the inputs as heading lines and Filtro copy them into a TFiltroClientes, then
 * passes both to ExecutaRelatorio.
 */
#include "USelClientes.h"

#include "UAbreJanela.h"
#include "registries/UCamposFiltro.h"
#include "UMensagens.h"
#include "URelClientes.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/UBrwClientes.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCategorias.h"
#include "registries/UCidades.h"
#include "registries/UCondicoesPagto.h"
#include "registries/UGrupoClientes.h"
#include "registries/UMotivosBloqueio.h"
#include "registries/URegioes.h"
#include "registries/URepresentantes.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Todos = QStringLiteral("[Todos]");
const QString Todas = QStringLiteral("[Todas]");

// DMParametros is tested when a lookup runs and not when the form is built, so the form also works
// without the module; the name is then empty.
std::function<QString(int)> Dm(std::function<QString(TDMParametros &, int)> f)
{
    return [f](int cd) { return DMParametros ? f(*DMParametros, cd) : QString(); };
}

// Serves the browsers that EscolheCadastro can open with just a parent. Those whose Executa takes
// arguments get their own lambdas in the constructor.
template <class TBrw>
std::function<QVariant()> Picker(QWidget *dono)
{
    return [dono] { return EscolheCadastro<TBrw>(dono); };
}

// Button ids are the positions in itens, and the form passes checked ids on as filter values, so
// reordering a list changes what a choice means. The list must not be empty, because button 0 is
// checked without a test. botoes may be null; otherwise it receives the buttons, so their captions
// can be changed later.
QButtonGroup *GrupoRadio(QWidget *dono, QGroupBox *caixa, const QStringList &itens, QList<QRadioButton *> *botoes)
{
    auto *g = new QButtonGroup(dono);
    auto *l = new QHBoxLayout(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens[i], caixa);
        g->addButton(b, i);
        l->addWidget(b);
        if (botoes)
            *botoes << b;
    }
    g->button(0)->setChecked(true);
    return g;
}
} // namespace

// Being a variable, this step can be replaced without touching the dialog. ultimas reaches only
// the detailed report and exibir only the synthetic one.
std::function<void(bool, const QStringList &, const TFiltroClientes &, bool, int)> TSelClientes::ExecutaRelatorio =
    [](bool analitico, const QStringList &cabecalho, const TFiltroClientes &filtro, bool ultimas, int exibir) {
        // Declared outside both branches so that it outlives the report, which holds only a
        // pointer to it.
        TDMRelClientes dm;
        if (analitico) {
            TRelClientes r;
            r.DMRelClientes = &dm;
            r.Imprimir(cabecalho, filtro, ultimas);
        } else {
            TRelClientesSintetico r;
            r.DMRelClientes = &dm;
            r.Imprimir(cabecalho, filtro, exibir);
        }
    };

TSelClientes::TSelClientes(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelClientes"));
    setWindowTitle(QStringLiteral("Filtro de Clientes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    // nome is the common ending of three object names: "Cliente" gives EditCdCliente, sbCliente
    // and EditDsCliente. It has to differ between calls to keep those names unique.
    auto campo = [this](TCampoCodigo &c, const QString &rotulo, const QString &nome, const QString &dica,
                        const QString &vazio) {
        c = CriaCampoCodigo(this, rotulo, QStringLiteral("EditCd") + nome, QStringLiteral("sb") + nome, dica,
                            QStringLiteral("EditDs") + nome, vazio);
    };
    campo(Cliente, QStringLiteral("Cliente"), QStringLiteral("Cliente"), QStringLiteral("Consulta Clientes"), Todos);
    campo(Fornecedor, QStringLiteral("Representada"), QStringLiteral("Fornecedor"), QStringLiteral("Consulta Representadas"),
          Todas);
    campo(Vendedor, QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), QStringLiteral("Consulta Vendedores"), Todas);
    campo(Cidade, QStringLiteral("Cidade/UF"), QStringLiteral("Cidade"), QStringLiteral("Consulta Cidades"), Todas);
    campo(Regiao, QStringLiteral("Região"), QStringLiteral("Regiao"), QStringLiteral("Consulta Regiões"), Todas);
    campo(Grupo, QStringLiteral("Tipo Cliente"), QStringLiteral("Grupo"), QStringLiteral("Consulta Tipos de Clientes"),
          Todos);
    campo(Categoria, QStringLiteral("Categoria/Status"), QStringLiteral("Categoria"),
          QStringLiteral("Consulta Categorias"), Todas);
    campo(Condicao, QStringLiteral("Condição Pagto."), QStringLiteral("Condicao"),
          QStringLiteral("Consulta Condições de Pagamento"), Todas);
    campo(Motivo, QStringLiteral("Motivo Bloqueio"), QStringLiteral("Motivo"),
          QStringLiteral("Consulta Motivos de Bloqueio"), Todas);
    EditCdEstado = new QLineEdit(this);
    EditCdEstado->setObjectName(QStringLiteral("EditCdEstado"));
    EditCdEstado->setMaxLength(2);
    EditCdEstado->setFixedWidth(36);
    // Index 1 puts the state box second in the city's row, so both share one line of the form.
    Cidade.Linha->insertWidget(1, EditCdEstado);

    auto *gRepresentada = new QGroupBox(QStringLiteral(" Filtro por Representada "), this);
    // The order counts: FormShow rewrites the caption of button 1, and AtualizaPeriodo enables the
    // period for id 2.
    rgAnaliseRepresentada = GrupoRadio(this, gRepresentada, {QStringLiteral("Cadastro"), QStringLiteral("Pedidos"),
                                                        QStringLiteral("Faturados"), QStringLiteral("Cidades Atendidas")},
                                  &m_botoesRepresentada);
    auto *gVendedor = new QGroupBox(QStringLiteral(" Filtro por Vendedor "), this);
    rgAnaliseVendedor =
        GrupoRadio(this, gVendedor, {QStringLiteral("Cadastro"), QStringLiteral("Pedidos")}, &m_botoesVendedor);
    auto *gTipo = new QGroupBox(QStringLiteral(" Tipo Relatório "), this);
    gTipo->setObjectName(QStringLiteral("RadioGroupTipo"));
    RadioGroupTipo = GrupoRadio(this, gTipo, {QStringLiteral("ANALÍTICO"), QStringLiteral("SINTÉTICO")}, nullptr);

    DateEdt1 = new TDateEdt(this);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt2 = new TDateEdt(this);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    auto caixa = [this](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbxSemPedido = caixa("cbxSemPedido", "Somente Clientes SEM Propostas/Pedidos a mais de X dias");
    EditNrDias = new QLineEdit(this);
    EditNrDias->setObjectName(QStringLiteral("EditNrDias"));
    EditNrDias->setFixedWidth(50);
    cbxCodigoFabrica = caixa("cbxCodigoFabrica", "Somente Clientes COM Código da Fábrica cadastrado");
    cbxCidadeSemCliente = caixa("cbxCidadeSemCliente", "Incluir Cidades sem Cliente");
    cbxExibirUltimasVendas = caixa("cbxExibirUltimasVendas", "Exibir Últimas Vendas por Representada");
    auto combo = [this](const char *nome, const QStringList &itens) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    // The index itself goes into the filter, here and in the next combo. In both, entry 2 means no
    // restriction, and Cabecalho leaves it out of the heading.
    cbStatusCliente = combo("cbStatusCliente", {QStringLiteral("Inativos"), QStringLiteral("Ativos"), QStringLiteral("<Todos>")});
    cbTipoPessoa = combo("cbTipoPessoa", {QStringLiteral("Física"), QStringLiteral("Jurídica"), QStringLiteral("<Todas>")});
    cbEndereco = combo("cbEndereco", {QStringLiteral("CNPJ/IE"), QStringLiteral("Endereço")});

    btnOK = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnOK, btnFechar}) {
        // In a dialog, Qt makes push buttons react to Enter by default; turning that off keeps
        // Enter in an input from starting the report or closing the window.
        b->setAutoDefault(false);
        // The shortcut mark is removed from a copy of the caption, so the icon is found by the
        // plain word while the button keeps its shortcut.
        b->setIcon(GlifoBotao(b->text().remove(QLatin1Char('&')), this));
    }

    // Layout, in tab order.
    auto *g = new QGridLayout;
    g->setVerticalSpacing(3);
    int l = 0;
    // l moves on only with the second item, so label and input land in the same row. Blocks that
    // span both columns also advance it once, which lets a row be inserted without renumbering the
    // rest.
    auto linha = [&](TCampoCodigo &c) {
        g->addWidget(c.Rotulo, l, 0);
        g->addLayout(c.Linha, l++, 1);
    };
    linha(Cliente);
    linha(Fornecedor);
    g->addWidget(gRepresentada, l++, 0, 1, 2);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdt1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(DateEdt2);
    periodo->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Período"), this), l, 0);
    g->addLayout(periodo, l++, 1);
    linha(Vendedor);
    g->addWidget(gVendedor, l++, 0, 1, 2);
    for (TCampoCodigo *c : {&Cidade, &Regiao, &Grupo, &Categoria, &Condicao, &Motivo})
        linha(*c);
    auto *dias = new QHBoxLayout;
    dias->addWidget(cbxSemPedido);
    dias->addWidget(EditNrDias);
    dias->addStretch();
    g->addLayout(dias, l++, 0, 1, 2);
    for (QCheckBox *c : {cbxCodigoFabrica, cbxCidadeSemCliente, cbxExibirUltimasVendas})
        g->addWidget(c, l++, 0, 1, 2);
    auto *combos = new QHBoxLayout;
    combos->addWidget(new QLabel(QStringLiteral("Status Cliente"), this));
    combos->addWidget(cbStatusCliente);
    combos->addWidget(new QLabel(QStringLiteral("Tipo de Pessoa"), this));
    combos->addWidget(cbTipoPessoa);
    combos->addWidget(new QLabel(QStringLiteral("Exibir (sintético)"), this));
    combos->addWidget(cbEndereco);
    combos->addStretch();
    g->addLayout(combos, l++, 0, 1, 2);
    g->addWidget(gTipo, l++, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);
    // Giving this layout the dialog as parent installs it there; the nested layouts get their
    // parent when they are added.
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    setMinimumWidth(640);

    // The entries point to the TCampoCodigo members, so they are added after campo has filled
    // those in. Each one joins a code box to its text for an empty code, its lookup by code and
    // its picker.
    Campos = new TCamposFiltro(this, btnFechar);
    Campos->Adiciona({&Cliente, QStringLiteral("Cliente"), Todos, Dm([](TDMParametros &p, int c) { return p.NomeCliente(c); }),
                      [this]() -> QVariant {
                          // The browser lives only for this call and its key is returned by value.
                          // Any result but mrOk gives an invalid QVariant, which stands for
                          // nothing picked.
                          TBrwClientes b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Fornecedor, QStringLiteral("Representada"), Todas,
                      Dm([](TDMParametros &p, int c) { return p.NomeFornecedor(c); }), [this]() -> QVariant {
                          TBrwFornecedores b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Vendedor, QStringLiteral("Vendedor"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.NomeRepresentante(c); }), Picker<TBrwRepresentantes>(this)});
    Campos->Adiciona({&Cidade, QStringLiteral("Cidade"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoCidade(c); }),
                      [this]() -> QVariant {
                          TBrwCidades b(this);
                          // A picked city also fills in its state. Leaving before that assignment
                          // on cancel keeps the state the user had typed.
                          if (b.Executa(false, false) != TBrwPadrao::mrOk)
                              return QVariant();
                          EditCdEstado->setText(b.CdEstado);
                          return b.ChaveSelecionada;
                      }});
    Campos->Adiciona({&Regiao, QStringLiteral("Região"), Todas, Dm([](TDMParametros &p, int c) { return p.DescricaoRegiao(c); }),
                      Picker<TBrwRegioes>(this)});
    Campos->Adiciona({&Grupo, QStringLiteral("Tipo de Cliente"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.DescricaoGrupoCliente(c); }), Picker<TBrwGrupoClientes>(this)});
    Campos->Adiciona({&Categoria, QStringLiteral("Categoria"), Todas,
                      Dm([](TDMParametros &p, int c) { return p.DescricaoCategoria(c); }), Picker<TBrwCategorias>(this)});
    Campos->Adiciona({&Condicao, QStringLiteral("Condição"), Todas,
                      Dm([](TDMParametros &p, int c) { return p.DescricaoCondicao(c, QString()); }), [this]() -> QVariant {
                          TBrwCondicoesPagto b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Motivo, QStringLiteral("Motivo de Bloqueio"), Todas,
                      Dm([](TDMParametros &p, int c) { return p.DescricaoMotivoBloqueio(c); }),
                      Picker<TBrwMotivosBloqueio>(this)});
    // The state is text and not a numeric code with a name beside it, so it is registered with its
    // own exit check.
    Campos->AdicionaCaixa(EditCdEstado, [this] { return SaiEstado(EditCdEstado); });
    Campos->InstalaTeclas();

    connect(rgAnaliseRepresentada, &QButtonGroup::idClicked, this, [this] { AtualizaPeriodo(); });
    connect(rgAnaliseVendedor, &QButtonGroup::idClicked, this, [this] { AtualizaPeriodo(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TSelClientes::~TSelClientes() = default;

// The number is stored before the window opens because FormShow reads it during the show event.
// The value 2 selects the contacts and prospects form; other values give the client reports.
int TSelClientes::Executar(int relatorio)
{
    Relatorio = relatorio;
    return AbreModal(*this);
}

void TSelClientes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow for those would overwrite choices the user has already made.
    if (!e->spontaneous())
        FormShow();
}

// Applies the defaults on every opening. Inputs not named here, such as the city code or
// cbxSemPedido, keep what they held if the same dialog is opened again.
void TSelClientes::FormShow()
{
    AplicaLetraSistema(this);
    setWindowTitle(QStringLiteral("Filtro do Relatório") + (Relatorio == 2 ? QStringLiteral(" - Contatos/Prospects")
                                                                           : QStringLiteral(" - Clientes Analítico/Sintético")));
    // Trimmed and lowercased once, so the comparisons below can use lowercase literals. Without
    // parameters it is empty and matches none of them.
    const QString sigla = DMParametros ? DMParametros->DsSigla.trimmed().toLower() : QString();
    cbxExibirUltimasVendas->setEnabled(Relatorio != 2);
    cbxExibirUltimasVendas->setChecked(Relatorio != 2 && sigla != QLatin1String("qvo"));
    // Synthetic is checked before the buttons are locked, so report 2 opens with that choice
    // fixed.
    RadioGroupTipo->button(1)->setChecked(true);
    for (QAbstractButton *b : RadioGroupTipo->buttons())
        b->setEnabled(Relatorio != 2);
    EditNrDias->setText(QString::number(DMParametros ? DMParametros->QtDiasClienteFabrica : 0));
    // The captions take the configured number of days at opening: 90 gives "Pedidos (90 dias)".
    // Typing another number into EditNrDias afterwards does not change them.
    const QString pedidos = QStringLiteral("Pedidos (") + EditNrDias->text() + QStringLiteral(" dias)");
    m_botoesRepresentada[1]->setText(pedidos);
    m_botoesVendedor[1]->setText(pedidos);
    rgAnaliseRepresentada->button(0)->setChecked(true);
    rgAnaliseVendedor->button(0)->setChecked(true);
    cbStatusCliente->setCurrentIndex(1);
    cbTipoPessoa->setCurrentIndex(2);
    cbEndereco->setCurrentIndex(sigla == QLatin1String("varodine") ? 1 : 0);
    // Checking a button from code does not emit idClicked, so the date boxes have to be brought
    // into line by hand after the defaults are set.
    AtualizaPeriodo();
    // A user tied to an agent may report only on that agent. The code is written, Sai is called as
    // if the user had left the box, and only then are box and picker locked. Without the call the
    // new code would go unprocessed, since setText moves no focus.
    if (Login && Login->CdRepresentante > 0) {
        Vendedor.Codigo->setText(QString::number(Login->CdRepresentante));
        Campos->Sai(Vendedor.Codigo);
        Vendedor.Codigo->setEnabled(false);
        Vendedor.Botao->setEnabled(false);
    }
    // The word for a represented firm is held in a variable, so label and hint are set on each
    // opening and replace the constructor's fixed text.
    Fornecedor.Rotulo->setText(RotuloFornecedor);
    Fornecedor.Botao->setToolTip(QStringLiteral("Consulta ") + RotuloFornecedores);
    Cliente.Codigo->setFocus();
}

// Only mode 2 works with a period. Entering it proposes yesterday for both ends, so on 10 March
// both boxes show 9 March. The other modes empty and disable the boxes, and Filtro sets a bound
// only from a valid date.
void TSelClientes::AtualizaPeriodo()
{
    const bool faturados = rgAnaliseRepresentada->checkedId() == 2;
    DateEdt1->setEnabled(faturados);
    DateEdt2->setEnabled(faturados);
    if (faturados) {
        // Read once, so both ends agree even if midnight passes between the two calls.
        const QDate ontem = QDate::currentDate().addDays(-1);
        DateEdt1->SetDate(ontem);
        DateEdt2->SetDate(ontem);
    } else {
        DateEdt1->clear();
        DateEdt2->clear();
    }
}

// Describes the restrictions in force, one per line and in a fixed order. The names come from the
// boxes on screen, so they must already match their codes when this runs.
QStringList TSelClientes::Cabecalho() const
{
    QStringList l;
    // Only a code above zero adds a line, made of the prefix and the name shown. Zero and -1 add
    // nothing.
    auto se = [&](const TCampoCodigo &c, const char *prefixo) {
        if (TCamposFiltro::Codigo(c) > 0)
            l << QString::fromUtf8(prefixo) + c.Nome->text();
    };
    se(Cliente, "Cliente: ");
    se(Vendedor, "Vendedor: ");
    se(Fornecedor, "Representada: ");
    se(Cidade, "Cidade: ");
    // The state has no code to test, so any text left after trimming counts as a restriction.
    if (!EditCdEstado->text().trimmed().isEmpty())
        l << QStringLiteral("Estado: ") + EditCdEstado->text().trimmed();
    se(Regiao, "Região: ");
    se(Grupo, "Tipo Cliente: ");
    se(Categoria, "Categoria/Status: ");
    se(Condicao, "Cond.Pagto.: ");
    se(Motivo, "Motivo Bloqueio: ");
    if (cbxSemPedido->isChecked())
        l << cbxSemPedido->text() + QStringLiteral(": ") + EditNrDias->text();
    if (cbxCodigoFabrica->isChecked())
        l << cbxCodigoFabrica->text();
    if (cbStatusCliente->currentIndex() != 2)
        l << QStringLiteral("Status Cliente: ") + cbStatusCliente->currentText();
    if (cbTipoPessoa->currentIndex() != 2)
        l << QStringLiteral("Tipo Pessoa: ") + cbTipoPessoa->currentText();
    // The mode only qualifies a chosen firm, so it is left out when there is none. checkedButton
    // is not null here, because GrupoRadio checks a first button and the group is exclusive.
    if (TCamposFiltro::Codigo(Fornecedor) > 0)
        l << QStringLiteral("Filtro por Representada: ") + rgAnaliseRepresentada->checkedButton()->text();
    if (TCamposFiltro::Codigo(Vendedor) > 0)
        l << QStringLiteral("Filtro por Vendedor: ") + rgAnaliseVendedor->checkedButton()->text();
    // The boxes are enabled only in mode 2, so their state tells whether a period applies, with no
    // second test of the mode.
    if (DateEdt1->isEnabled() && DateEdt2->isEnabled())
        l << QStringLiteral("Período Faturamento: ") + DateEdt1->GetDate().toString(QStringLiteral("dd/MM/yy")) +
                 QStringLiteral(" até ") + DateEdt2->GetDate().toString(QStringLiteral("dd/MM/yy"));
    return l;
}

// Copies the inputs without judging them: codes of zero or below pass through, unlike in
// Cabecalho, and their meaning is left to the report.
TFiltroClientes TSelClientes::Filtro() const
{
    TFiltroClientes f;
    f.CdCliente = TCamposFiltro::Codigo(Cliente);
    f.CdCidade = TCamposFiltro::Codigo(Cidade);
    f.CdRegiao = TCamposFiltro::Codigo(Regiao);
    f.CdGrupo = TCamposFiltro::Codigo(Grupo);
    f.CdCategoria = TCamposFiltro::Codigo(Categoria);
    f.CdCondicao = TCamposFiltro::Codigo(Condicao);
    f.CdMotivoBloqueio = TCamposFiltro::Codigo(Motivo);
    f.CdRepresentante = TCamposFiltro::Codigo(Vendedor);  // -1 typed: clients without an agent
    f.CdFornecedor = TCamposFiltro::Codigo(Fornecedor);
    // Empty or non-numeric text becomes 0, because toInt returns that on failure.
    f.NrDias = EditNrDias->text().trimmed().toInt();
    f.SemPedido = cbxSemPedido->isChecked();
    f.CodigoFabrica = cbxCodigoFabrica->isChecked();
    f.CidadeSemCliente = cbxCidadeSemCliente->isChecked();
    // These four values are positions in the combos and button groups, so their meaning depends on
    // the order in which the constructor lists the entries.
    f.InTipoPessoa = cbTipoPessoa->currentIndex();
    f.InStatus = cbStatusCliente->currentIndex();
    f.AnaliseRepresentada = rgAnaliseRepresentada->checkedId();
    f.AnaliseVendedor = rgAnaliseVendedor->checkedId();
    f.InTipo = Relatorio == 2 ? 1 : 0;
    f.CdEstado = EditCdEstado->text().trimmed();
    // A bound without a valid date keeps its default. Both are set to midnight at the start of
    // their day, so the final one names the last day and not its last moment.
    const QDate ini = DateEdt1->GetDate(), fim = DateEdt2->GetDate();
    if (ini.isValid())
        f.DtPedidoInicial = QDateTime(ini, QTime(0, 0));
    if (fim.isValid())
        f.DtPedidoFinal = QDateTime(fim, QTime(0, 0));
    return f;
}

void TSelClientes::btnOKClick()
{
    // Heading and filter are taken together before the report starts, so both describe the same
    // state of the form.
    const QStringList cabecalho = Cabecalho();
    const TFiltroClientes filtro = Filtro();
    // Report 2 has no detailed form, so it is excluded here whichever button is checked.
    const bool analitico = RadioGroupTipo->checkedId() == 0 && Relatorio != 2;
    // Keeps a second click from starting another report while this one is running.
    btnOK->setEnabled(false);
    try {
        ExecutaRelatorio(analitico, cabecalho, filtro, cbxExibirUltimasVendas->isChecked(), cbEndereco->currentIndex());
    } catch (const EErro &e) {
        // After an EErro the dialog stays open with its inputs intact. The button is enabled again
        // before the message appears, so the user can correct the filter and retry.
        btnOK->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    btnOK->setEnabled(true);
}
