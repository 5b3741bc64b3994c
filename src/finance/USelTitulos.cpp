/*
 * Serves three reports from one window: open titles (0), issued titles (1) and settlements (2),
 * each for payables ("D") or receivables. Executar stores both choices before the window shows,
 * because FormShow uses them to label, enable and preset the fields before loading the remembered
 * values. On print, Cabecalho and FiltroTitulos read the widgets, and the base's Imprime runs
 * ImprimeBaixas or ImprimeTitulos. The choices are saved only after a print that succeeded.
 * RegistraRelatoriosFinanceiros registers this window and the movement filter by name for the
 * menu.
 */
#include "USelTitulos.h"

#include "UAbreJanela.h"
#include "UCadTitulos.h"
#include "USelMovimentoFinanceiro.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/UCamposFiltro.h"
#include "registry/UCadastro.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Todos = QStringLiteral("[Todos]");
const QString Todas = QStringLiteral("[Todas]");
const QString Chave = QStringLiteral("SelTitulos.");

// Wraps a lookup by numeric code for a field's description. DMParametros is read at each call, not
// when the wrapper is made, and while it is null the answer is an empty text.
std::function<QString(int)> Dm(std::function<QString(TDMParametros &, int)> f)
{
    return [f](int cd) { return DMParametros ? f(*DMParametros, cd) : QString(); };
}

// Makes the function a field's picker runs. The name and arguments are copied into it, but dono is
// kept as a bare pointer, so the window must outlive the function.
std::function<QVariant()> Picker(QWidget *dono, const QString &nome, const QVariantList &args = {})
{
    return [dono, nome, args] { return Escolhas::Escolhe(nome, dono, args); };
}
} // namespace

// The flag picks the layout: with it, the amount is split into products and other values. Either
// report lives on the stack and ends with the call.
std::function<void(QWidget *, const QStringList &, const TFiltroTitulos &, bool)> TSelTitulos::ImprimeTitulos =
    [](QWidget *dono, const QStringList &cabecalho, const TFiltroTitulos &filtro, bool outros) {
        if (outros) {
            TRelTitulosOutros r(dono);
            r.Imprimir(cabecalho, filtro);
        } else {
            TRelTitulos r(dono);
            r.Imprimir(cabecalho, filtro);
        }
    };
std::function<void(QWidget *, const QStringList &, const TFiltroTitulos &)> TSelTitulos::ImprimeBaixas =
    [](QWidget *dono, const QStringList &cabecalho, const TFiltroTitulos &filtro) {
        TRelBaixas r(dono);
        r.Imprimir(cabecalho, filtro);
    };

TSelTitulos::TSelTitulos(QWidget *dono)
    : TSelRelatorio(dono, QStringLiteral("SelTitulos"))
{

    // Builds a code field and its object names from one suffix: "Banco" gives EditCdBanco, sbBanco
    // and EditDsBanco. The label may differ from the suffix, as with "Vendedor" and
    // "Representante".
    auto campo = [this](TCampoCodigo &c, const QString &rotulo, const QString &nome, const QString &dica,
                        const QString &vazio) {
        c = CriaCampoCodigo(this, rotulo, QStringLiteral("EditCd") + nome, QStringLiteral("sb") + nome, dica,
                            QStringLiteral("EditDs") + nome, vazio);
    };
    campo(Filial, QStringLiteral("Filial/Empresa"), QStringLiteral("Filial"), QStringLiteral("Consulta Filiais"), Todas);
    campo(Parte, QStringLiteral("Cliente"), QStringLiteral("ClienteFornecedor"), QStringLiteral("Consulta Clientes"), Todos);
    campo(Banco, QStringLiteral("Banco"), QStringLiteral("Banco"), QStringLiteral("Consulta Bancos"), Todos);
    campo(Conta, QStringLiteral("Conta Bancária"), QStringLiteral("Conta"), QStringLiteral("Consulta Contas"), Todas);
    campo(TipoCobranca, QStringLiteral("Tipo Cobrança"), QStringLiteral("TipoCobranca"),
          QStringLiteral("Consulta Tipos de Cobrança"), Todos);
    campo(Classe, QStringLiteral("Classe Gerencial"), QStringLiteral("Classe"), QStringLiteral("Consulta Classes"), Todas);
    campo(Cartorio, QStringLiteral("Cartório"), QStringLiteral("Cartorio"), QStringLiteral("Consulta Cartórios"), Todos);
    campo(Vendedor, QStringLiteral("Vendedor"), QStringLiteral("Representante"), QStringLiteral("Consulta Vendedores"), Todos);
    campo(Colecao, QStringLiteral("Coleção"), QStringLiteral("Colecao"), QStringLiteral("Consulta Coleções"), Todas);
    campo(Obra, QStringLiteral("Obra"), QStringLiteral("Obra"), QStringLiteral("Consulta Obras"), Todas);
    // Bank and account codes are put in capitals while typed. textEdited fires for the user's
    // typing only, so the setText inside does not call this again.
    for (TCampoCodigo *c : {&Banco, &Conta})
        connect(c->Codigo, &QLineEdit::textEdited, c->Codigo, [e = c->Codigo](const QString &t) {
            if (t != t.toUpper()) {
                // setText moves the cursor to the end, so its place is kept; otherwise typing in
                // the middle of a code would jump after each letter.
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
        });

    EditCnpj = new QLineEdit(this);
    EditCnpj->setObjectName(QStringLiteral("EditCnpj"));
    // Eight digits, the root of a CNPJ. The dots belong to the mask and stay in text() even when
    // nothing was typed, which is why RaizCnpj picks out the digits.
    EditCnpj->setInputMask(QStringLiteral("99.999.999;_"));
    EditCnpj->setFixedWidth(90);
    lbCnpj = new QLabel(QStringLiteral("Grupo CNPJ"), this);
    lbDicaCnpj = new QLabel(QStringLiteral("(informe a raiz do CNPJ)"), this);

    auto combo = [this](const char *nome, const QStringList &itens) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    // The order of these entries is the meaning of TFiltroTitulos::Filtrar: 0 issue, 1 due, 2
    // settlement.
    cbFiltrar = combo("cbFiltrar", {QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Baixa")});
    cbOrdenar = combo("cbOrdenar", {QStringLiteral("Data"), QStringLiteral("Documento"), QStringLiteral("Cliente")});
    cbExibir = combo("cbExibir", {QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia")});
    // Left empty here because one entry names the customer or the supplier, and Tipo is not known
    // until Executar; FormShow fills it.
    cbAgrupar = combo("cbAgrupar", {});
    auto caixa = [this](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbxPrevisoes = caixa("cbxPrevisoes", "Considerar Previsões");
    cbxFinalSemana = caixa("cbxFinalSemana", "Vencimento = Sábado/Domingo -> agrupar na Segunda-feira");
    cbxVencidos = caixa("cbxVencidos", "Exibir Títulos vencidos antes do Período desejado (Títulos em Atraso)");
    cbxComissao = caixa("cbxComissao", "Exibir Coluna de Comissão e Totalizar");
    cbxOutros = caixa("cbxOutros", "Exibir Coluna de Outros Valores (frete, etc.)");
    cbxAssessoria = caixa("cbxAssessoria", "Separar Assessoria de Cobrança");
    gbQuebras = new QGroupBox(QStringLiteral(" Quebras/Agrupamentos "), this);
    cbxFilial = new QCheckBox(QStringLiteral("Filial"), gbQuebras);
    cbxFilial->setObjectName(QStringLiteral("cbxFilial"));
    cbxQuebrarPagina = new QCheckBox(QStringLiteral("Quebrar Página"), gbQuebras);
    cbxQuebrarPagina->setObjectName(QStringLiteral("cbxQuebrarPagina"));
    cbAgrupar->setParent(gbQuebras);

    // Layout, in tab order.
    auto *g = new QGridLayout;
    g->setVerticalSpacing(3);
    int l = 0;
    // Puts a field on the next grid row. The shared counter l moves on after the second column, so
    // the rows that follow need no fixed numbers.
    auto linha = [&](TCampoCodigo &c) {
        g->addWidget(c.Rotulo, l, 0);
        g->addLayout(c.Linha, l++, 1);
    };
    linha(Filial);
    linha(Parte);
    auto *cnpj = new QHBoxLayout;
    cnpj->addWidget(EditCnpj);
    cnpj->addWidget(lbDicaCnpj);
    cnpj->addStretch();
    g->addWidget(lbCnpj, l, 0);
    g->addLayout(cnpj, l++, 1);
    for (TCampoCodigo *c : {&Banco, &Conta, &TipoCobranca, &Classe, &Cartorio, &Vendedor, &Colecao, &Obra})
        linha(*c);
    g->addWidget(new QLabel(QStringLiteral("Período"), this), l, 0);
    g->addLayout(LinhaPeriodo(QStringLiteral("Tecle F10 para acessar calendário")), l++, 1);
    auto *combos = new QHBoxLayout;
    combos->addWidget(cbFiltrar);
    combos->addWidget(cbxPrevisoes);
    combos->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Filtrar"), this), l, 0);
    g->addLayout(combos, l++, 1);
    auto *ordem = new QHBoxLayout;
    ordem->addWidget(cbOrdenar);
    ordem->addWidget(new QLabel(QStringLiteral("Exibir"), this));
    ordem->addWidget(cbExibir);
    ordem->addStretch();
    lbOrdenar = new QLabel(QStringLiteral("Ordenar por"), this);
    g->addWidget(lbOrdenar, l, 0);
    g->addLayout(ordem, l++, 1);
    // Each of these takes a whole row across both columns, as their texts are long and have no
    // label.
    for (QCheckBox *c : {cbxFinalSemana, cbxVencidos, cbxComissao, cbxOutros, cbxAssessoria})
        g->addWidget(c, l++, 0, 1, 2);
    auto *q = new QHBoxLayout(gbQuebras);
    q->addWidget(new QLabel(QStringLiteral("Agrupar por"), gbQuebras));
    q->addWidget(cbAgrupar);
    q->addWidget(cbxFilial);
    q->addWidget(cbxQuebrarPagina);
    q->addStretch();
    g->addWidget(gbQuebras, l++, 0, 1, 2);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(LinhaBotoes());
    setMinimumWidth(640);

    Campos = new TCamposFiltro(this, btnFechar);
    Campos->Adiciona({&Filial, QStringLiteral("Filial"), Todas, {}, Picker(this, QStringLiteral("TBrwFiliais")),
                      SaiCodigoTexto(Filial, Todas, QStringLiteral("Filial"), &TDMParametros::ExisteFilial,
                               &TDMParametros::DescricaoFilial, false)});
    // The same field holds a supplier or a customer. Its lookup and picker test Tipo when they
    // run, not here, since the constructor comes before Executar. An unknown code gives an empty
    // name.
    Campos->Adiciona({&Parte, QStringLiteral("Cliente"), Todos,
                      [this](int cd) {
                          if (!DMParametros)
                              return QString();
                          if (Tipo == QLatin1String("D"))
                              return DMParametros->ExisteFornecedor(cd) ? DMParametros->NomeFornecedor(cd) : QString();
                          return DMParametros->ExisteCliente(cd) ? DMParametros->NomeCliente(cd) : QString();
                      },
                      [this]() -> QVariant {
                          return Tipo == QLatin1String("D")
                                     ? Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {0, false, false})
                                     : Escolhas::Escolhe(QStringLiteral("TBrwClientes"), this, {0, false, false});
                      },
                      {}});
    Campos->Adiciona({&Banco, QStringLiteral("Banco"), Todos, {}, Picker(this, QStringLiteral("TBrwBancosContas")),
                      SaiCodigoTexto(Banco, Todos, QStringLiteral("Banco"), &TDMParametros::ExisteBanco,
                               &TDMParametros::DescricaoBanco, true)});
    Campos->Adiciona({&Conta, QStringLiteral("Conta Bancária"), Todas, {},
                      [this]() -> QVariant {
                          // The account picker fills the bank too.
                          const QStringList c = EscolheContaBancaria(this, Banco.Codigo->text().trimmed());
                          // Only a pair of bank and account is taken; any other result leaves the
                          // bank untouched and returns an invalid QVariant.
                          if (c.size() != 2)
                              return QVariant();
                          Banco.Codigo->setText(c.at(0));
                          return c.at(1);
                      },
                      SaiCodigoTexto(Conta, Todas, QStringLiteral("Conta Bancária"), &TDMParametros::ExisteConta,
                               &TDMParametros::DescricaoConta, true)});
    Campos->Adiciona({&TipoCobranca, QStringLiteral("Tipo de Cobrança"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.ExisteTipoCobranca(c) ? p.DescricaoTipoCobranca(c) : QString(); }),
                      Picker(this, QStringLiteral("TBrwTiposCobranca")), {}});
    Campos->Adiciona({&Classe, QStringLiteral("Classe Gerencial"), Todas, {}, Picker(this, QStringLiteral("TBrwClasses")),
                      SaiCodigoTexto(Classe, Todas, QStringLiteral("Classe Gerencial"), &TDMParametros::ExisteClasse,
                               &TDMParametros::DescricaoClasse, false)});
    Campos->Adiciona({&Cartorio, QStringLiteral("Cartório"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.ExisteCartorio(c) ? p.DescricaoCartorio(c) : QString(); }),
                      Picker(this, QStringLiteral("TBrwCartorios")), {}});
    Campos->Adiciona({&Vendedor, QStringLiteral("Vendedor"), Todos,
                      Dm([](TDMParametros &p, int c) { return p.ExisteRepresentante(c) ? p.NomeRepresentante(c) : QString(); }),
                      Picker(this, QStringLiteral("TBrwRepresentantes")), {}});
    Campos->Adiciona({&Colecao, QStringLiteral("Coleção"), Todas,
                      Dm([](TDMParametros &p, int c) { return p.ExisteColecao(c) ? p.DescricaoColecao(c) : QString(); }),
                      Picker(this, QStringLiteral("TBrwColecoes")), {}});
    Campos->Adiciona({&Obra, QStringLiteral("Obra"), Todas,
                      Dm([](TDMParametros &p, int c) { return p.ExisteObra(c) ? p.DescricaoObra(c) : QString(); }),
                      Picker(this, QStringLiteral("TBrwObras")), {}});
    Campos->InstalaTeclas();

    // Forecasts are not offered when the period goes by settlement date (entry 2). The box keeps
    // its tick while disabled, and the filter ignores it.
    connect(cbFiltrar, &QComboBox::currentIndexChanged, this,
            [this] { cbxPrevisoes->setEnabled(cbFiltrar->currentIndex() != 2); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

TSelTitulos::~TSelTitulos() = default;

// Both values must be set before AbreModal, because FormShow reads them. FormShow runs on the
// first show only, so another tipo or relatorio needs a new window.
int TSelTitulos::Executar(const QString &tipo, int relatorio)
{
    Tipo = tipo;
    Relatorio = relatorio;
    return AbreModal(*this);
}

// Sets the window up for Tipo and Relatorio: first what each mode allows, then the defaults, then
// the remembered values over them.
void TSelTitulos::FormShow()
{
    AplicaLetraSistema(this);
    const bool pagar = Tipo == QLatin1String("D");
    cbExibir->setCurrentIndex(0);
    cbOrdenar->setCurrentIndex(0);
    cbOrdenar->setEnabled(false);
    lbOrdenar->setEnabled(false);

    QString modo;
    // Each report starts on the date that suits it: open titles on due date, issued titles on
    // issue date. Settlements are fixed on settlement date, with the list locked.
    switch (Relatorio) {
    case 0:
        modo = QStringLiteral(" - Títulos em Aberto");
        cbFiltrar->setCurrentIndex(1);
        break;
    case 1:
        modo = QStringLiteral(" - Títulos Emitidos");
        cbFiltrar->setCurrentIndex(0);
        break;
    default:
        modo = QStringLiteral(" - Baixas");
        cbFiltrar->setCurrentIndex(2);
        cbFiltrar->setEnabled(false);
        break;
    }
    // Set here as well as on the list's signal, which stays silent when the index does not change:
    // issued titles select entry 0, already current in a new window.
    cbxPrevisoes->setEnabled(Relatorio != 2);
    // Branch break, grouping and CNPJ root apply to the two title lists, not to settlements.
    const bool titulos = Relatorio == 0 || Relatorio == 1;
    cbxFilial->setEnabled(titulos);
    cbAgrupar->setEnabled(titulos);
    for (QWidget *w : std::initializer_list<QWidget *>{lbCnpj, EditCnpj, lbDicaCnpj})
        w->setEnabled(titulos);
    cbxFinalSemana->setEnabled(Relatorio == 0);
    cbxVencidos->setEnabled(Relatorio == 0);
    // The commission column is offered for open receivables only.
    cbxComissao->setEnabled(Relatorio == 0 && !pagar);
    cbxQuebrarPagina->setEnabled(false);
    // The settlements report takes none of these.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxOutros, cbxAssessoria})
        w->setEnabled(titulos);

    setWindowTitle(QStringLiteral("Filtro do Relatório") +
                   (pagar ? QStringLiteral(" - Contas a Pagar") : QStringLiteral(" - Contas a Receber")) + modo);
    Parte.Rotulo->setText(pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
    Parte.Botao->setToolTip(pagar ? QStringLiteral("Consulta Fornecedores") : QStringLiteral("Consulta Clientes"));
    // Seller and collection belong to receivables. This loop must run before the settlements test
    // below, which turns the collection off again after it was enabled here.
    for (TCampoCodigo *c : {&Vendedor, &Colecao}) {
        c->Rotulo->setEnabled(!pagar);
        c->Codigo->setEnabled(!pagar);
        c->Botao->setEnabled(!pagar);
    }
    // The settlements report takes no collection.
    if (Relatorio == 2)
        for (QWidget *w : std::initializer_list<QWidget *>{Colecao.Rotulo, Colecao.Codigo, Colecao.Botao})
            w->setEnabled(false);
    // The positions are the values of TFiltroTitulos::Agrupar: 0 none, 1 party, 2 day, 3 agent.
    // The list must be filled before RegistroFiltros runs, which checks the saved index against
    // its count.
    cbAgrupar->clear();
    cbAgrupar->addItems({QStringLiteral("Não Agrupar"), pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"),
                         QStringLiteral("Dia"), QStringLiteral("Vendedor")});
    cbAgrupar->setCurrentIndex(0);

    const QDate hoje = QDate::currentDate();
    // The current month is the fallback; saved dates replace it further down.
    DateEdt1->SetDate(PrimeiroDiaMes(hoje));
    DateEdt2->SetDate(UltimoDiaMes(hoje));

    // A user who belongs to a branch gets it set in the field.
    if (Login && !Login->CdFilial.trimmed().isEmpty())
        Campos->FixaCodigo(Filial, Login->CdFilial.trimmed());
    // Without the parameters module the works field is off, the same as when the works module is
    // not in use.
    const bool obras = DMParametros && DMParametros->InModuloObras;
    for (QWidget *w : std::initializer_list<QWidget *>{Obra.Rotulo, Obra.Codigo, Obra.Botao})
        w->setEnabled(obras);
    Campos->LimpaDescricoes();
    // Comes after all the defaults, since a setting that was never saved leaves its widget as it
    // stands.
    RegistroFiltros(QStringLiteral("C"));
    // When the branch is locked, the party is the first field that can take the focus.
    Filial.Codigo->isEnabled() ? Filial.Codigo->setFocus() : Parte.Codigo->setFocus();
}

// "C" loads and any other mode saves. The keys name neither Tipo nor Relatorio, so all reports of
// this window share one set: a grouping by day chosen for payables comes back for receivables.
void TSelTitulos::RegistroFiltros(const QString &Modo)
{
    QSettings s;
    if (s.allKeys().isEmpty())
        return;  // no program key: nothing is read or written
    // Loading and saving walk these same two tables, so a widget added here is both written and
    // read under one key.
    const std::pair<const char *, QComboBox *> combos[] = {
        {"Ordenar", cbOrdenar}, {"RazaoFantasia", cbExibir}, {"Agrupar", cbAgrupar}};
    const std::pair<const char *, QCheckBox *> caixas[] = {{"FinalSemana", cbxFinalSemana},
                                                          {"TitulosVencidos", cbxVencidos},
                                                          {"QuebrarFilial", cbxFilial},
                                                          {"ColunaComissoes", cbxComissao},
                                                          {"ColunaOutros", cbxOutros}};
    if (Modo == QLatin1String("C")) {
        for (const auto &[nome, data] : {std::pair{"DtInicial", DateEdt1}, std::pair{"DtFinal", DateEdt2}}) {
            const QVariant v = s.value(Chave + QLatin1String(nome));
            // The value may arrive as a date or as text; text must be in ISO form, yyyy-MM-dd. If
            // neither gives a valid date, the month set by FormShow stays.
            const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
            if (d.isValid())
                data->SetDate(d);
        }
        for (const auto &[nome, combo] : combos) {
            const QString k = Chave + QLatin1String(nome);
            // No saved value keeps the default, while one that is not a number or lies outside the
            // list selects entry 0: with four groupings, a stored 5 becomes 0.
            if (!s.contains(k))
                continue;
            bool ok = false;
            const int i = s.value(k).toInt(&ok);
            combo->setCurrentIndex(ok && i >= 0 && i < combo->count() ? i : 0);
        }
        // A saved tick may land on a box this mode has disabled. That does no harm to the print,
        // as header and filter count a box only when it is enabled and checked.
        for (const auto &[nome, caixa] : caixas) {
            const QString k = Chave + QLatin1String(nome);
            if (s.contains(k))
                caixa->setChecked(s.value(k).toInt() == 1);
        }
        return;
    }
    // Written as ISO text, which the loading branch can parse whatever the system's date format
    // is.
    s.setValue(Chave + QStringLiteral("DtInicial"), DateEdt1->GetDate().toString(Qt::ISODate));
    s.setValue(Chave + QStringLiteral("DtFinal"), DateEdt2->GetDate().toString(Qt::ISODate));
    for (const auto &[nome, combo] : combos)
        s.setValue(Chave + QLatin1String(nome), combo->currentIndex());
    for (const auto &[nome, caixa] : caixas)
        s.setValue(Chave + QLatin1String(nome), caixa->isChecked() ? 1 : 0);
}

// Gives the digits alone: "12.345.678" becomes "12345678", and an untouched field, whose text is
// just the mask's dots, becomes empty, meaning no filter. A root typed in part gives the digits
// there are.
QString TSelTitulos::RaizCnpj() const
{
    QString r;
    for (QChar c : EditCnpj->text())
        if (c.isDigit())
            r += c;
    return r;
}

// Builds the lines printed above the report, one for each filter in use. Disabled fields add none,
// so a branch fixed by the login may limit the rows without being named here.
QStringList TSelTitulos::Cabecalho() const
{
    QStringList l;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (DateEdt1->isEnabled() && DateEdt2->isEnabled())
        l << QStringLiteral("Período de ") + cbFiltrar->currentText() + QStringLiteral(": ") +
                 DateEdt1->GetDate().toString(formato) + QStringLiteral(" até ") + DateEdt2->GetDate().toString(formato);
    // For text codes: a field counts when it is enabled and not blank. With numero the code itself
    // is printed instead of the description, as for the bank account.
    const auto texto = [&](const TCampoCodigo &c, const char *prefixo, bool numero = false) {
        if (c.Codigo->isEnabled() && !c.Codigo->text().trimmed().isEmpty())
            l << QString::fromUtf8(prefixo) + (numero ? c.Codigo->text().trimmed() : c.Nome->text());
    };
    // For numeric codes, where 0 means no filter, so only a code above 0 gets a line.
    const auto codigo = [&](const TCampoCodigo &c, const char *prefixo) {
        if (c.Codigo->isEnabled() && TCamposFiltro::Codigo(c) > 0)
            l << QString::fromUtf8(prefixo) + c.Nome->text();
    };
    texto(Filial, "Filial: ");
    codigo(Parte, Tipo == QLatin1String("D") ? "Fornecedor: " : "Cliente: ");
    if (EditCnpj->isEnabled() && !RaizCnpj().isEmpty())
        l << QStringLiteral("Grupo CNPJ: ") + EditCnpj->text();
    texto(Banco, "Banco: ");
    texto(Conta, "Conta Bancária: ", true);
    codigo(TipoCobranca, "Tipo de Cobrança: ");
    texto(Classe, "Classe: ");
    codigo(Cartorio, "Cartório: ");
    codigo(Vendedor, "Vendedor: ");
    codigo(Colecao, "Coleção: ");
    codigo(Obra, "Obra: ");
    // Being enabled matters as much as the tick, since a disabled box may still be checked from
    // the saved values or an earlier choice.
    if (cbxPrevisoes->isEnabled() && cbxPrevisoes->isChecked())
        l << QStringLiteral("Considerando Previsões");
    if (cbxFinalSemana->isEnabled() && cbxFinalSemana->isChecked())
        l << QStringLiteral("Final de Semana -> Segunda-feira");
    if (cbxVencidos->isEnabled() && cbxVencidos->isChecked())
        l << QStringLiteral("Exibindo Títulos vencidos antes do Período");
    return l;
}

// Turns the widgets into the filter of either report. A field that a mode disables is generally
// passed as no filter, because its widget may still hold a restored or earlier value.
TFiltroTitulos TSelTitulos::FiltroTitulos() const
{
    const auto ativa = [](const QCheckBox *c) { return c->isEnabled() && c->isChecked(); };
    const auto codigo = [](const TCampoCodigo &c) { return TCamposFiltro::Codigo(c); };
    TFiltroTitulos f;
    f.Tipo = Tipo;
    f.Modo = Relatorio;
    f.Filtrar = cbFiltrar->currentIndex();
    f.Exibir = cbExibir->currentIndex();
    // With the settlements report the list is disabled but may hold a saved grouping: a stored 2
    // is passed as 0 there.
    f.Agrupar = cbAgrupar->isEnabled() ? cbAgrupar->currentIndex() : 0;
    f.DtInicial = QDateTime(DateEdt1->GetDate(), QTime(0, 0));
    f.DtFinal = FimDoDia(DateEdt2->GetDate());
    // Read without asking whether the field is enabled: a branch fixed by the login has to reach
    // the statement.
    f.CdFilial = Filial.Codigo->text().trimmed();
    f.CdBanco = Banco.Codigo->text().trimmed();
    f.NrConta = Conta.Codigo->text().trimmed();
    f.NrRaizCnpj = EditCnpj->isEnabled() ? RaizCnpj() : QString();
    f.CdClasse = Classe.Codigo->text().trimmed();
    f.CdClienteFornecedor = codigo(Parte);
    f.CdTipoCobranca = codigo(TipoCobranca);
    f.CdCartorio = codigo(Cartorio);
    // For payables the seller and collection fields are disabled and give 0, no filter. The works
    // code follows the same rule when its module is off.
    f.CdRepresentante = Vendedor.Codigo->isEnabled() ? codigo(Vendedor) : 0;
    f.CdColecao = Colecao.Codigo->isEnabled() ? codigo(Colecao) : 0;
    f.CdObra = Obra.Codigo->isEnabled() ? codigo(Obra) : 0;
    f.ConsiderarPrevisoes = ativa(cbxPrevisoes);
    f.FinalSemana = ativa(cbxFinalSemana);
    f.TitulosVencidos = ativa(cbxVencidos);
    f.QuebrarFilial = ativa(cbxFilial);
    f.ColunaComissao = ativa(cbxComissao);
    f.AssessoriaCobranca = ativa(cbxAssessoria);
    return f;
}

void TSelTitulos::btnOKClick()
{
    const QStringList cabecalho = Cabecalho();
    // The captures by reference hold because Imprime runs the lambda before it returns. The filter
    // is built inside it, after the period was accepted.
    const bool imprimiu = Imprime([&] {
        // The settlements report has a single layout. For titles, the choice of the other-values
        // layout travels as its own argument, since TFiltroTitulos has no member for it.
        if (Relatorio == 2)
            ImprimeBaixas(this, cabecalho, FiltroTitulos());
        else
            ImprimeTitulos(this, cabecalho, FiltroTitulos(), cbxOutros->isEnabled() && cbxOutros->isChecked());
    });
    // A failed print leaves the remembered values as they were.
    if (imprimiu)
        RegistroFiltros(QStringLiteral("S"));
}

// Ties each menu name to a function that opens the window, so this has to run before the menu asks
// for either name.
void RegistraRelatoriosFinanceiros()
{
    JanelasMenu::Registra(QStringLiteral("TSelTitulos"), [](QWidget *dono, const QVariantList &a) {
        TSelTitulos s(dono);
        // A missing argument reads as an empty text or 0, and FormShow treats that as open
        // receivables.
        return s.Executar(a.value(0).toString(), a.value(1).toInt());
    });
    // The window is local to the call, so its destructor saves the choices as soon as it closes.
    JanelasMenu::Registra(QStringLiteral("TSelMovimentoFinanceiro"), [](QWidget *dono, const QVariantList &a) {
        TSelMovimentoFinanceiro s(dono);
        return s.Executar(a.value(0).toInt());
    });
}
