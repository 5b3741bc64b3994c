/*
 * Prints, for each represented firm, how its points of sale in each city compare with the ideal
 * number for that city, and holds the dialog that collects the filter. The OK button turns the
 * controls into heading lines and a filter and hands both to a replaceable function, which by
 * default builds a data module and the report. The data module fills a temporary table from one
 * part of the filter; the report then selects from it with the remaining conditions and sort
 * order. While printing, band callbacks read the current row and add to running totals, which the
 * group header and footer reset for the next firm.
 */
#include "URelClientesIBGE.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "registries/UCamposFiltro.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCidades.h"
#include "registries/URegioes.h"
#include "registry/UCadastro.h"
#include "widgets/TREdit.h"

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

#include <memory>

namespace {
QString Inteiro(double v) { return FormataNumero(QStringLiteral("#,##0"), v); }
} // namespace

// Lays out the bands once and leaves the values to callbacks that run during printing. The
// callbacks capture the label pointers by value, because the locals holding them are gone when the
// constructor returns, and capture this to reach the query and the totals.
TRelClientesIBGE::TRelClientesIBGE(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelClientesIBGE"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Clientes - Resumo IBGE");
    const double largura = QuickRep1.LarguraUtil();
    struct TColuna {
        double x, w;
        int a;
    };
    const int dir = Qt::AlignRight;
    // Titles, detail cells and footer totals all take position and alignment from these constants,
    // so moving a column here moves it in all three. The percentage column takes whatever width is
    // left after 169: a usable width of 190 gives it 21.
    const TColuna cCodigo{0, 14, dir}, cCidade{17, 80, Qt::AlignLeft}, cPopulacao{98, 28, dir}, cIdeal{127, 20, dir},
        cAtual{148, 20, dir}, cPc{169, largura - 169, dir};
    const std::pair<TColuna, const char *> titulos[] = {{cCodigo, "Código"}, {cCidade, "Cidade"},
                                                         {cPopulacao, "População"}, {cIdeal, "P.V. Ideal"},
                                                         {cAtual, "P.V. Atual"}, {cPc, "%"}};
    for (const auto &[c, t] : titulos)
        bndColunas->Rotulo(c.x, 1, c.w, 4, QString::fromUtf8(t), c.a)->Fonte.Negrito = true;

    TRelGrupo *grupo = QuickRep1.AdicionaGrupo(
        [this] { return qClientes.FieldByName(QStringLiteral("CdFornecedor")).Value(); }, 7, 6);
    auto *firma = grupo->Cabecalho->Rotulo(0, 2, largura - 50, 4, QString());
    firma->Fonte.Negrito = true;
    auto *ponto = grupo->Cabecalho->Rotulo(largura - 50, 2, 50, 4, QString(), dir);
    ponto->Fonte.Negrito = true;
    // Reads the firm's data from the row the query stands on, so the header depends on the query
    // already being at a row of its group.
    grupo->Cabecalho->AntesImprimir = [=, this](TRelBanda &) {
        const auto campo = [this](const char *n) { return qClientes.FieldByName(QLatin1String(n)); };
        firma->Texto = QStringLiteral("Representada: ") + campo("DsFornecedor").AsString().trimmed() +
                       QStringLiteral(" (") + campo("DsFantasia").AsString().trimmed() + QStringLiteral(" ) [") +
                       campo("CdFornecedor").AsString() + QLatin1Char(']');
        ponto->Texto = QStringLiteral("1 P.V. p/ cada: ") + Inteiro(campo("QtPopulacaoPonto").AsFloat());
        // A header repeated on a new page belongs to a group still in progress. Clearing the
        // totals there would make the footer count only the cities after the page break, so they
        // restart only on the first header of a group.
        if (!QuickRep1.RepetindoCabecalho()) {
            QtPopulacaoTotal = 0;
            QtPontosIdealTotal = QtPontosAtualTotal = 0;
        }
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4);
    auto col = [det](const TColuna &c) { return det->Rotulo(c.x, 0.2, c.w, 3.6, QString(), c.a); };
    TRelRotulo *codigo = col(cCodigo), *cidade = col(cCidade), *populacao = col(cPopulacao), *ideal = col(cIdeal),
               *atual = col(cAtual), *pc = col(cPc);
    // Fills the cells and also accumulates the totals, so each city must pass through here once; a
    // second call for the same row would count it twice in the footer.
    det->AntesImprimir = [=, this](TRelBanda &) {
        const double pop = qClientes.FieldByName(QStringLiteral("QtPopulacao")).AsFloat();
        const double i = qClientes.FieldByName(QStringLiteral("QtPontosIdeal")).AsFloat();
        const double a = qClientes.FieldByName(QStringLiteral("QtPontosAtual")).AsFloat();
        codigo->Texto = qClientes.FieldByName(QStringLiteral("CdCidade")).AsString();
        cidade->Texto = qClientes.FieldByName(QStringLiteral("DsCidade")).AsString().trimmed() + QStringLiteral(" / ") +
                        qClientes.FieldByName(QStringLiteral("CdEstado")).AsString().trimmed();
        populacao->Texto = Inteiro(pop);
        ideal->Texto = Inteiro(i);
        atual->Texto = Inteiro(a);
        // The label is reused for every row, so its colour has to be set each time. Alcance writes
        // a colour on every path, which keeps a red from one city from carrying over to the next.
        QColor cor;
        pc->Texto = Alcance(a, i, &cor);
        pc->Cor = cor;
        QtPopulacaoTotal += pop;
        QtPontosIdealTotal += qint64(i);
        QtPontosAtualTotal += qint64(a);
        return true;
    };

    TRelBanda *rodape = grupo->Rodape.get();
    // The rule starts at the population column, so it spans just the columns that carry totals and
    // leaves the code and city columns clear.
    rodape->Adiciona<TRelLinha>(cPopulacao.x, 0.5, largura - cPopulacao.x, 0);
    rodape->Rotulo(cCidade.x, 1.2, 30, 4, QStringLiteral("Total:"))->Fonte.Negrito = true;
    auto total = [rodape](const TColuna &c) {
        auto *r = rodape->Rotulo(c.x, 1.2, c.w, 4, QString(), c.a);
        r->Fonte.Negrito = true;
        return r;
    };
    TRelRotulo *tPop = total(cPopulacao), *tIdeal = total(cIdeal), *tAtual = total(cAtual), *tPc = total(cPc);
    rodape->AntesImprimir = [=, this](TRelBanda &) {
        tPop->Texto = Inteiro(QtPopulacaoTotal);
        tIdeal->Texto = Inteiro(double(QtPontosIdealTotal));
        tAtual->Texto = Inteiro(double(QtPontosAtualTotal));
        // The percentage comes from the summed points, not from an average of the city
        // percentages. Cities with 1 of 2 (50%) and 9 of 10 (90%) give 10 of 12, so 83.33% and not
        // 70%. No colour pointer is passed, so the total keeps the label's own colour.
        tPc->Texto = Alcance(double(QtPontosAtualTotal), double(QtPontosIdealTotal));
        return true;
    };
    // Resetting has to wait until the footer is printed, since its callback reads these same
    // totals.
    rodape->DepoisImprimir = [this](TRelBanda &) {
        QtPopulacaoTotal = 0;
        QtPontosIdealTotal = QtPontosAtualTotal = 0;
    };
}

// Formats current points as a share of the ideal and, when Cor is given, picks the colour for it.
// With an ideal of 50, 45 gives 90% in blue, 25 gives 50% in dark green and 24 gives 48% in red.
// Cor may be null when just the text is wanted.
QString TRelClientesIBGE::Alcance(double Atual, double Ideal, QColor *Cor)
{
    if (Cor)
        *Cor = Qt::black;
    // No current point prints a dash in black, whatever the ideal is.
    if (Atual < 1)
        return QStringLiteral("-");
    // This test also guards the division: Atual is at least 1 here, so an ideal of zero is never
    // greater than it and falls through to the last case.
    if (Atual < Ideal) {
        const double pc = Atual / Ideal * 100;
        if (Cor)
            *Cor = pc >= 90 ? QColor(Qt::blue) : pc >= 50 ? QColor(Qt::darkGreen) : QColor(Qt::red);
        return FormataNumero(QStringLiteral("#,##0.00"), pc) + QLatin1Char('%');
    }
    if (Cor)
        *Cor = Qt::blue;
    return QStringLiteral("> 100%");
}

// Fills the temporary table, then selects from it and shows the result. Firm, city, region, days,
// person type and state act while the table is generated; the population conditions and the order
// act on the select, so changing those needs no change in the data module.
void TRelClientesIBGE::Imprimir(const QStringList &Cabecalho, const TFiltroIBGE &f)
{
    IniciaImpressao(Cabecalho);
    // Declared at method level so that a data module created here lives until the preview returns.
    // It is given this report's connection because a pg_temp table is visible only to the database
    // session that created it.
    std::unique_ptr<TDMRelClientes> proprio;
    TDMRelClientes *dm = DMRelClientes;
    if (!dm) {
        proprio = std::make_unique<TDMRelClientes>(nullptr, Conexao);
        dm = proprio.get();
    }
    dm->GerarTabelaCidades(f.CdFornecedor, f.CdCidade, f.CdRegiao, f.NrDias, 0, f.InTipoPessoa, f.CdEstado,
                           f.ListaRegioes, f.CidadesComPV);
    // Drops rows without a city name and also supplies the WHERE, so each later condition can
    // simply be appended with AND.
    QString onde = QStringLiteral(" WHERE DsCidade IS NOT NULL");
    TParametros p;
    if (f.CidadesPopulacao)
        onde += QStringLiteral(" AND QtPopulacao > 0");
    if (f.FiltrarCidades) {
        // Both limits keep a city of exactly that size.
        onde += f.FiltroTamanho == 0 ? QStringLiteral(" AND QtPopulacao >= :Populacao")
                                     : QStringLiteral(" AND QtPopulacao <= :Populacao");
        // The parameter is added in the same branch as the condition that names it, so the SQL and
        // the parameter list stay matched when the size filter is off.
        p.Adiciona(QStringLiteral("Populacao"), f.Populacao);
    }
    // Ordem is 1 for a city with at least one current point and 0 otherwise, so the first ordering
    // puts cities that have points ahead of those without. The codes at the end break ties, for
    // example between cities of equal population, and keep the row order repeatable.
    const QString ordem = f.Ordenacao == 0 ? QStringLiteral(" ORDER BY Ordem DESC, DsFantasia, DsCidade, CdCidade, CdFornecedor")
                                           : QStringLiteral(" ORDER BY QtPopulacao DESC, DsFantasia, CdFornecedor, CdCidade");
    Abre(qClientes,
         QStringLiteral("SELECT CdFornecedor, DsFantasia, DsFornecedor, QtPopulacaoPonto, CdCidade, DsCidade, CdEstado,"
                        " QtPopulacao, QtPontosIdeal, QtPontosAtual,"
                        " CASE WHEN QtPontosAtual > 0 THEN 1 ELSE 0 END AS Ordem FROM pg_temp.RelClientes") +
             onde + ordem,
         p);
    Visualiza(qClientes);
}

// ---------------------------------------------------------------------------

std::function<void(const QStringList &, const TFiltroIBGE &)> TSelResumoIBGE::ExecutaRelatorio =
    [](const QStringList &cabecalho, const TFiltroIBGE &filtro) {
        // The data module is declared before the report that points to it, so it is destroyed
        // after it. The function object is static: assigning another one changes what every
        // instance of the dialog runs.
        TDMRelClientes dm;
        TRelClientesIBGE r;
        r.DMRelClientes = &dm;
        r.Imprimir(cabecalho, filtro);
    };

// Creates the controls, places them in the grid and then registers the code fields with their
// lookups. The registration keeps addresses of members of this dialog, and the callbacks capture
// this, so neither may be used after the dialog is gone.
TSelResumoIBGE::TSelResumoIBGE(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelResumoIBGE"));
    setWindowTitle(QStringLiteral("Filtro Relatório Resumo IBGE"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    Fornecedor = CriaCampoCodigo(this, QStringLiteral("Representada"), QStringLiteral("Edit1"),
                                 QStringLiteral("SpeedButton1"), QStringLiteral("Consulta Representadas"),
                                 QStringLiteral("Edit2"), QStringLiteral("<Todos>"));
    Cidade = CriaCampoCodigo(this, QStringLiteral("Cidade/UF"), QStringLiteral("Edit3"), QStringLiteral("SpeedButton2"),
                             QStringLiteral("Consulta Cidades"), QStringLiteral("Edit4"), QStringLiteral("<Todas>"));
    Regiao = CriaCampoCodigo(this, QStringLiteral("Região(ões)"), QStringLiteral("Edit6"), QStringLiteral("SpeedButton3"),
                             QStringLiteral("Consulta Regiões"), QStringLiteral("Edit7"), QStringLiteral("<Todas>"));
    EditEstado = new QLineEdit(this);
    EditEstado->setObjectName(QStringLiteral("EditEstado"));
    EditEstado->setMaxLength(2);
    EditEstado->setFixedWidth(36);
    // Position 1 puts the state box right after the first item of the city line, so city and state
    // share one row.
    Cidade.Linha->insertWidget(1, EditEstado);
    EditNrDias = new QLineEdit(this);
    EditNrDias->setObjectName(QStringLiteral("EditNrDias"));
    EditNrDias->setFixedWidth(60);
    auto caixa = [this](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbxCidadesComPV = caixa("cbxCidadesComPV", "Somente Cidades com Pontos de Venda (Clientes)");
    cbxCidadesPopulacao = caixa("cbxCidadesPopulacao", "Somente Cidades com População conhecida/informada");
    cbxFiltrarCidades = caixa("cbxFiltrarCidades", "Filtrar Cidades com População");
    cbFiltroTamanho = new QComboBox(this);
    cbFiltroTamanho->setObjectName(QStringLiteral("cbFiltroTamanho"));
    // The position in this list is what the filter carries: 0 becomes a lower limit in the SQL and
    // 1 an upper limit. Reordering the items would swap their effect.
    cbFiltroTamanho->addItems({QStringLiteral("Maior que"), QStringLiteral("Menor que")});
    RealEdit1 = new TRealEdit(this);
    RealEdit1->setObjectName(QStringLiteral("RealEdit1"));
    auto radio = [this](const char *titulo, const QStringList &itens, const char *nome) {
        auto *caixa = new QGroupBox(QString::fromUtf8(titulo), this);
        caixa->setObjectName(QString::fromLatin1(nome));
        auto *g = new QButtonGroup(this);
        auto *l = new QHBoxLayout(caixa);
        // Each button's id is its index in the list, and Filtro passes that id on as the sort
        // order or person type. Inserting or reordering texts therefore changes the meaning of the
        // filter, not just the display.
        for (int i = 0; i < itens.size(); ++i) {
            auto *b = new QRadioButton(itens[i], caixa);
            g->addButton(b, i);
            l->addWidget(b);
        }
        return std::pair{caixa, g};
    };
    auto [gOrdem, ordem] = radio(" Ordenação ", {QStringLiteral("Alfabética"), QStringLiteral("Ranking População")},
                                 "rgOrdenacao");
    rgOrdenacao = ordem;
    auto [gClientes, clientes] = radio(" Considerar como Ponto de Venda (Cliente) ",
                                       {QStringLiteral("P. Física"), QStringLiteral("P. Jurídica"), QStringLiteral("Todos")},
                                       "rgClientes");
    rgClientes = clientes;
    btnOK = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnOK, btnFechar}) {
        // Qt makes push buttons in a dialog auto-default, so Enter in an edit could press one of
        // them; this turns that off. The icon is looked up by the caption without its mnemonic
        // mark, "&Fechar" as "Fechar"; text() returns a copy, so the button keeps the mark.
        b->setAutoDefault(false);
        b->setIcon(GlifoBotao(b->text().remove(QLatin1Char('&')), this));
    }

    auto *g = new QGridLayout;
    g->setVerticalSpacing(3);
    // Running grid row: each block uses the current value and increments it with the last item it
    // places, so a new block can be inserted without renumbering the rest.
    int l = 0;
    for (TCampoCodigo *c : {&Fornecedor, &Cidade, &Regiao}) {
        g->addWidget(c->Rotulo, l, 0);
        g->addLayout(c->Linha, l++, 1);
    }
    auto *dias = new QHBoxLayout;
    dias->addWidget(EditNrDias);
    dias->addWidget(new QLabel(QStringLiteral("(Considera Cliente ativo quando tiver pedido nos últimos x dias)"), this));
    dias->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Nr. Dias"), this), l, 0);
    g->addLayout(dias, l++, 1);
    g->addWidget(cbxCidadesComPV, l++, 0, 1, 2);
    g->addWidget(cbxCidadesPopulacao, l++, 0, 1, 2);
    auto *tamanho = new QHBoxLayout;
    tamanho->addWidget(cbxFiltrarCidades);
    tamanho->addWidget(cbFiltroTamanho);
    tamanho->addWidget(RealEdit1);
    tamanho->addStretch();
    g->addLayout(tamanho, l++, 0, 1, 2);
    g->addWidget(gOrdem, l++, 0, 1, 2);
    g->addWidget(gClientes, l++, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    setMinimumWidth(600);

    Campos = new TCamposFiltro(this, btnFechar);
    // Each entry pairs a field with its text for "no filter", a function that turns a code into a
    // name and one that opens the browse window. A cancelled browse returns an invalid QVariant
    // instead of a key. Without DMParametros the name lookup yields an empty string.
    Campos->Adiciona({&Fornecedor, QStringLiteral("Representada"), QStringLiteral("[Todos]"),
                      [](int c) { return DMParametros ? DMParametros->NomeFornecedor(c) : QString(); },
                      [this]() -> QVariant {
                          TBrwFornecedores b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Cidade, QStringLiteral("Cidade"), QStringLiteral("[Todas]"),
                      [](int c) { return DMParametros ? DMParametros->DescricaoCidade(c) : QString(); },
                      [this]() -> QVariant {
                          TBrwCidades b(this);
                          return b.Executa(false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    // Regions allow several choices, which a single returned key can't express. EscolheRegioes
    // fills the field itself, so the browse function returns an invalid QVariant, and SaiRegiao
    // takes over the exit check to respect a multiple choice.
    Campos->Adiciona({&Regiao, QStringLiteral("Região"), QStringLiteral("[Todas]"),
                      [](int c) { return DMParametros ? DMParametros->DescricaoRegiao(c) : QString(); },
                      [this]() -> QVariant {
                          EscolheRegioes();
                          return QVariant();
                      },
                      [this] { return SaiRegiao(); }});
    Campos->AdicionaCaixa(EditEstado, [this] { return SaiEstado(EditEstado); });
    Campos->InstalaTeclas();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the defaults each time the program shows the dialog. Spontaneous show events come from the
// window system, such as restoring a minimized window, and return early so the user's choices
// survive. The checked radio buttons matter beyond looks: Cabecalho dereferences the checked
// client button, so it needs one to be set.
void TSelResumoIBGE::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    EditNrDias->setText(QString::number(DMParametros ? DMParametros->QtDiasClienteFabrica : 0));
    cbxCidadesPopulacao->setChecked(true);
    cbxFiltrarCidades->setChecked(true);
    cbFiltroTamanho->setCurrentIndex(0);
    RealEdit1->SetValue(100000.0);
    rgOrdenacao->button(1)->setChecked(true);
    rgClientes->button(2)->setChecked(true);
    Fornecedor.Codigo->setFocus();
}

// Opens the region browser and stores the choice in one of two forms. A single region goes into
// the code box; two or more leave the box empty, show the joined names and are kept as a code list
// such as "3, 7". The dynamic property on the name control tells the two apart, and SaiRegiao
// reads it.
void TSelResumoIBGE::EscolheRegioes()
{
    TBrwRegioes b(this);
    if (b.Executa(false, true) != TBrwPadrao::mrOk)
        return;
    Regiao.Codigo->setFocus();
    Regiao.Nome->setProperty("korvaneMulti", 0);
    const QStringList chaves = b.ListaSelecionados;
    if (chaves.size() < 2) {
        // With fewer than two marked rows the browser's selected key counts. If it isn't positive,
        // the code box stays as it was and SaiRegiao decides from its content.
        if (b.ChaveSelecionada.toInt() > 0) {
            Regiao.Codigo->setText(b.ChaveSelecionada.toString());
            ListaRegioes = b.ChaveSelecionada.toString();
        }
        SaiRegiao();
        return;
    }
    // Marks the multiple choice before emptying the code box; without the mark, SaiRegiao would
    // take the empty code for "all regions" and wipe the list.
    Regiao.Nome->setProperty("korvaneMulti", 1);
    Regiao.Codigo->clear();
    QStringList nomes, codigos;
    for (const QString &k : chaves) {
        nomes << (DMParametros ? DMParametros->DescricaoRegiao(k.toInt()) : k);
        // Passing each key through toInt leaves a comma-separated list of plain integers, the form
        // in which the filter carries it as text.
        codigos << QString::number(k.toInt());
    }
    ListaRegioes = codigos.join(QStringLiteral(", "));
    Regiao.Nome->setText(nomes.join(QStringLiteral(", ")));
}

// Brings the name and the region list into line with the code box. An empty code means all regions
// unless a multiple choice is marked, in which case names and list stay. A typed code replaces a
// multiple choice: with "3, 7" selected, entering 5 clears the mark and leaves the list as "5".
bool TSelResumoIBGE::SaiRegiao()
{
    const int cd = TCamposFiltro::Codigo(Regiao);
    if (cd <= 0) {
        if (Regiao.Nome->property("korvaneMulti").toInt() != 1) {
            Regiao.Nome->setText(QStringLiteral("[Todas]"));
            ListaRegioes.clear();
        }
        return true;
    }
    Regiao.Nome->setProperty("korvaneMulti", 0);
    ListaRegioes = QString::number(cd);
    return AplicaCodigo(Regiao, QStringLiteral("[Todas]"), QStringLiteral("Região"),
                        [](int c) { return DMParametros ? DMParametros->DescricaoRegiao(c) : QString(); });
}

// Describes the active filters for the report heading, skipping fields left open. The client type
// is added in every case, so the result is never empty.
QStringList TSelResumoIBGE::Cabecalho() const
{
    QStringList l;
    if (TCamposFiltro::Codigo(Fornecedor) > 0)
        l << QStringLiteral("Representada: ") + Fornecedor.Nome->text();
    if (TCamposFiltro::Codigo(Cidade) > 0)
        l << QStringLiteral("Cidade: ") + Cidade.Nome->text();
    if (!EditEstado->text().trimmed().isEmpty())
        l << QStringLiteral("Estado: ") + EditEstado->text().trimmed();
    // The code is tested before the list because a single region fills both; the list alone means
    // several regions were picked.
    if (TCamposFiltro::Codigo(Regiao) > 0)
        l << QStringLiteral("Região: ") + Regiao.Nome->text();
    else if (!ListaRegioes.isEmpty())
        l << QStringLiteral("Regiões: ") + Regiao.Nome->text();
    if (EditNrDias->text().trimmed().toInt() > 0)
        l << QStringLiteral("Pedido nos últimos ") + EditNrDias->text().trimmed() + QStringLiteral(" dias");
    if (cbxCidadesComPV->isChecked())
        l << cbxCidadesComPV->text();
    if (cbxCidadesPopulacao->isChecked())
        l << cbxCidadesPopulacao->text();
    if (cbxCidadesPopulacao->isChecked() && cbxFiltrarCidades->isChecked())
        l << cbxFiltrarCidades->text() + QLatin1Char(' ') + cbFiltroTamanho->currentText() + QLatin1Char(' ') +
                 FormataNumero(QStringLiteral("#,##0"), double(qint64(RealEdit1->GetValue())));
    l << QStringLiteral("Considerar Clientes: ") + rgClientes->checkedButton()->text();
    return l;
}

// Copies the controls into a plain structure, so the report needs no access to the dialog. After a
// multiple region choice the code box is empty and ListaRegioes alone carries the selection. The
// population limit is cut to a whole number, 100000.7 becoming 100000, just as the heading does.
TFiltroIBGE TSelResumoIBGE::Filtro() const
{
    TFiltroIBGE f;
    f.CdFornecedor = TCamposFiltro::Codigo(Fornecedor);
    f.CdCidade = TCamposFiltro::Codigo(Cidade);
    f.CdRegiao = TCamposFiltro::Codigo(Regiao);
    f.NrDias = EditNrDias->text().trimmed().toInt();
    f.Ordenacao = rgOrdenacao->checkedId();
    f.FiltroTamanho = cbFiltroTamanho->currentIndex();
    f.Populacao = qint64(RealEdit1->GetValue());
    f.InTipoPessoa = rgClientes->checkedId();
    f.CdEstado = EditEstado->text().trimmed();
    f.ListaRegioes = ListaRegioes;
    f.CidadesComPV = cbxCidadesComPV->isChecked();
    f.CidadesPopulacao = cbxCidadesPopulacao->isChecked();
    f.FiltrarCidades = cbxFiltrarCidades->isChecked();
    return f;
}

// Checks the population limit, takes heading and filter from the controls and runs the report.
// Errors of type EErro raised by the run are shown as a message and leave the dialog open for
// another try.
void TSelResumoIBGE::btnOKClick()
{
    // The population column holds whole numbers of up to 15 digits: a limit
    // beyond that (or below zero) would compare as something else.
    bool limiteValido = true;
    // Reading the edit can itself raise EErro, which counts as an invalid limit here. The upper
    // bound of fifteen nines is still below 2^53, so a double holds it exactly and the comparison
    // is not blurred by rounding.
    try {
        const double limite = RealEdit1->GetValue();
        limiteValido = limite >= 0 && limite <= 999999999999999.0;
    } catch (const EErro &) {
        limiteValido = false;
    }
    if (cbxCidadesPopulacao->isChecked() && cbxFiltrarCidades->isChecked() && !limiteValido) {
        RealEdit1->setFocus();
        MostraMensagem(QStringLiteral("População inválida: informe um número inteiro de 0 a 999.999.999.999.999 !"),
                       TTipoMensagem::Erro);
        return;
    }
    const QStringList cabecalho = Cabecalho();
    const TFiltroIBGE filtro = Filtro();
    // Disabled while the report runs, so another click can't start a second run if events are
    // processed meanwhile. The button is enabled again after the catch, which covers both a
    // finished run and one that ended in EErro.
    btnOK->setEnabled(false);
    try {
        ExecutaRelatorio(cabecalho, filtro);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnOK->setEnabled(true);
}
