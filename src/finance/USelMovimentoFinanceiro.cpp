/*
 * Asks for the filters of the bank movement report and turns them into the header lines and the
 * filter record the report takes. The constructor builds the fields and registers the three code
 * fields with Campos; the first show runs FormShow, which sets defaults and then lays the
 * remembered choices over them. The print button sends Cabecalho and Filtro through the base's
 * Imprime to the replaceable ImprimeRelatorio. The choices are written by the destructor, so
 * closing without printing keeps them too.
 */
#include "USelMovimentoFinanceiro.h"

#include "UAbreJanela.h"
#include "UCadTitulos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/UCamposFiltro.h"
#include "registry/UCadastro.h"
#include "registry/UEscolhas.h"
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
#include <QSettings>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Chave = QStringLiteral("SelMovimentoFinanceiro.");
// An entry's position is its button id, the number saved in the settings and the value of
// InConciliacao, so a new order would change what saved choices mean.
const QStringList ItensConciliacao = {QStringLiteral("Todos"), QStringLiteral("Conciliados"),
                                      QStringLiteral("Não Conciliados")};

} // namespace

// The report lives on the stack for this one call and is gone when Imprimir returns.
std::function<void(QWidget *, const QStringList &, const TFiltroMovimento &)> TSelMovimentoFinanceiro::ImprimeRelatorio =
    [](QWidget *dono, const QStringList &cabecalho, const TFiltroMovimento &filtro) {
        TRelMovimentoFinanceiro r(dono);
        r.Imprimir(cabecalho, filtro);
    };

TSelMovimentoFinanceiro::TSelMovimentoFinanceiro(QWidget *dono)
    : TSelRelatorio(dono, QStringLiteral("SelMovimentoFinanceiro"))
{
    Filial = CriaCampoCodigo(this, QStringLiteral("Filial/Empresa"), QStringLiteral("EditCdFilial"),
                             QStringLiteral("sbFilial"), QStringLiteral("Consulta Filiais"), QStringLiteral("EditDsFilial"),
                             QStringLiteral("[Todas]"));
    Banco = CriaCampoCodigo(this, QStringLiteral("Banco"), QStringLiteral("EditCdBanco"), QStringLiteral("sbBanco"),
                            QStringLiteral("Consulta Bancos"), QStringLiteral("EditDsBanco"), QStringLiteral("[Todos]"));
    Conta = CriaCampoCodigo(this, QStringLiteral("Conta Bancária"), QStringLiteral("EditNrConta"), QStringLiteral("sbConta"),
                            QStringLiteral("Consulta Contas"), QStringLiteral("EditDsConta"), QStringLiteral("[Todas]"));
    cbFiltroData = new QComboBox(this);
    cbFiltroData->setObjectName(QStringLiteral("cbFiltroData"));
    cbFiltroData->addItems({QStringLiteral("Contabiliz. (Vencto.)"), QStringLiteral("Pagamento (Extrato)")});
    auto *gConciliacao = new QGroupBox(QStringLiteral(" Conciliação "), this);
    rgConciliacao = new QButtonGroup(this);
    auto *lc = new QHBoxLayout(gConciliacao);
    // Each button gets its list index as id, so checkedId() can be used directly: 0 for all, 1
    // reconciled, 2 not reconciled.
    for (int i = 0; i < ItensConciliacao.size(); ++i) {
        auto *b = new QRadioButton(ItensConciliacao[i], gConciliacao);
        b->setObjectName(QStringLiteral("rbConciliacao%1").arg(i));
        rgConciliacao->addButton(b, i);
        lc->addWidget(b);
    }
    rgConciliacao->button(0)->setChecked(true);
    cbxTitulos = new QCheckBox(QStringLiteral("Exibir Títulos dos Lançamentos"), this);
    cbxTitulos->setObjectName(QStringLiteral("cbxTitulos"));

    auto *g = new QGridLayout;
    g->setVerticalSpacing(3);
    int l = 0;
    // The row number advances only after the second column is filled, which keeps a label and its
    // field on the same row.
    for (TCampoCodigo *c : {&Filial, &Banco, &Conta}) {
        g->addWidget(c->Rotulo, l, 0);
        g->addLayout(c->Linha, l++, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Período"), this), l, 0);
    g->addLayout(LinhaPeriodo(), l++, 1);
    auto *filtrar = new QHBoxLayout;
    filtrar->addWidget(cbFiltroData);
    filtrar->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Filtrar"), this), l, 0);
    g->addLayout(filtrar, l++, 1);
    g->addWidget(gConciliacao, l++, 0, 1, 2);
    g->addWidget(cbxTitulos, l++, 0, 1, 2);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(LinhaBotoes());
    setMinimumWidth(560);

    Campos = new TCamposFiltro(this, btnFechar);
    // Branch, bank and account codes are texts, so these fields leave the lookup by number empty
    // and get their description through SaiCodigoTexto.
    Campos->Adiciona({&Filial, QStringLiteral("Filial"), QStringLiteral("[Todas]"), {},
                      [this] { return Escolhas::Escolhe(QStringLiteral("TBrwFiliais"), this); },
                      SaiCodigoTexto(Filial, QStringLiteral("[Todas]"), QStringLiteral("Filial"), &TDMParametros::ExisteFilial,
                               &TDMParametros::DescricaoFilial, true)});
    Campos->Adiciona({&Banco, QStringLiteral("Banco"), QStringLiteral("[Todos]"), {},
                      [this] { return Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this); },
                      SaiCodigoTexto(Banco, QStringLiteral("[Todos]"), QStringLiteral("Banco"), &TDMParametros::ExisteBanco,
                               &TDMParametros::DescricaoBanco, true)});
    Campos->Adiciona({&Conta, QStringLiteral("Conta Bancária"), QStringLiteral("[Todas]"), {},
                      [this]() -> QVariant {
                          // The account picker fills the bank too.
                          const QStringList c = EscolheContaBancaria(this, Banco.Codigo->text().trimmed());
                          // A choice is a pair, bank then account. Anything else returns an
                          // invalid QVariant and leaves the bank as it was.
                          if (c.size() != 2)
                              return QVariant();
                          Banco.Codigo->setText(c.at(0));
                          // Setting the text does not move the focus, so the bank's exit step is
                          // asked for here; the account's own code goes back as the return value.
                          Campos->Sai(Banco.Codigo);
                          return c.at(1);
                      },
                      SaiCodigoTexto(Conta, QStringLiteral("[Todas]"), QStringLiteral("Conta Bancária"),
                               &TDMParametros::ExisteConta, &TDMParametros::DescricaoConta, true)});
    Campos->InstalaTeclas();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// The child widgets are still alive here, because QWidget deletes them only after this body has
// run, so their state can be read.
TSelMovimentoFinanceiro::~TSelMovimentoFinanceiro() { RegistroFiltros(QStringLiteral("S")); }

int TSelMovimentoFinanceiro::Executar(int tipo)
{
    Tipo = tipo;
    return AbreModal(*this);
}

// The defaults come first and RegistroFiltros("C") last, so that remembered choices win. The
// period is not among them: the window opens on the first to the last day of the current month.
void TSelMovimentoFinanceiro::FormShow()
{
    AplicaLetraSistema(this);
    setWindowTitle(QStringLiteral("Filtro do Relatório") + QStringLiteral(" - Movimento Financeiro"));
    const QDate hoje = QDate::currentDate();
    DateEdt1->SetDate(PrimeiroDiaMes(hoje));
    DateEdt2->SetDate(UltimoDiaMes(hoje));
    cbFiltroData->setCurrentIndex(0);
    rgConciliacao->button(0)->setChecked(true);
    Campos->LimpaDescricoes();
    // A user who belongs to a branch gets that branch set in the field.
    if (Login && !Login->CdFilial.trimmed().isEmpty())
        Campos->FixaCodigo(Filial, Login->CdFilial.trimmed());
    RegistroFiltros(QStringLiteral("C"));
    // A disabled field cannot take the focus, so the cursor starts on the bank when the branch is
    // locked.
    Filial.Codigo->isEnabled() ? Filial.Codigo->setFocus() : Banco.Codigo->setFocus();
}

// "C" loads the choices and any other mode saves them. The emptiness test comes before both, so
// nothing is saved until some other code has written a first setting.
void TSelMovimentoFinanceiro::RegistroFiltros(const QString &Modo)
{
    QSettings s;
    if (s.allKeys().isEmpty())
        return;  // no program key: nothing is read or written
    if (Modo == QLatin1String("C")) {
        bool ok = false;
        // A missing or non-numeric value clears ok, and a number outside the list is refused as
        // well: a stored 7 selects entry 0, like no value at all.
        const int data = s.value(Chave + QStringLiteral("FiltroData")).toInt(&ok);
        cbFiltroData->setCurrentIndex(ok && data >= 0 && data < cbFiltroData->count() ? data : 0);
        const int conciliacao = s.value(Chave + QStringLiteral("Conciliacao")).toInt(&ok);
        rgConciliacao->button(ok && conciliacao >= 0 && conciliacao < 3 ? conciliacao : 0)->setChecked(true);
        // The conversion on the left of && runs first and sets ok, so the test on the right
        // already sees its result.
        cbxTitulos->setChecked(s.value(Chave + QStringLiteral("Titulos")).toInt(&ok) == 1 && ok);
        return;
    }
    s.setValue(Chave + QStringLiteral("FiltroData"), cbFiltroData->currentIndex());
    s.setValue(Chave + QStringLiteral("Conciliacao"), rgConciliacao->checkedId());
    s.setValue(Chave + QStringLiteral("Titulos"), cbxTitulos->isChecked() ? 1 : 0);
}

// The lines follow the filled fields only; an empty code adds none. The branch is also left out
// when its field is disabled, although Filtro still passes it on.
QStringList TSelMovimentoFinanceiro::Cabecalho() const
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QStringList l;
    l << QStringLiteral("Período: ") + DateEdt1->GetDate().toString(formato) + QStringLiteral(" até ") +
             DateEdt2->GetDate().toString(formato);
    if (Filial.Codigo->isEnabled() && !Filial.Codigo->text().trimmed().isEmpty())
        l << QStringLiteral("Filial: ") + Filial.Nome->text();
    if (!Banco.Codigo->text().trimmed().isEmpty())
        l << QStringLiteral("Banco: ") + Banco.Nome->text();
    // The account is shown by its number, where branch and bank are shown by their description.
    if (!Conta.Codigo->text().trimmed().isEmpty())
        l << QStringLiteral("Conta Bancária: ") + Conta.Codigo->text().trimmed();
    // Id 0 means no restriction and gets no line; id 1 gives "Somente Conciliados".
    if (rgConciliacao->checkedId() > 0)
        l << QStringLiteral("Somente ") + rgConciliacao->checkedButton()->text();
    return l;
}

// Codes are trimmed, so a field holding only blanks counts as empty. The branch is read even when
// its field is disabled, which keeps a user's fixed branch in force.
TFiltroMovimento TSelMovimentoFinanceiro::Filtro() const
{
    TFiltroMovimento f;
    f.InData = cbFiltroData->currentIndex();
    // The period starts at midnight of the first day.
    f.DtInicial = QDateTime(DateEdt1->GetDate(), QTime(0, 0));
    f.DtFinal = FimDoDia(DateEdt2->GetDate());
    // checkedId() is -1 when no button is checked; this turns it into 0, all entries.
    f.InConciliacao = std::max(0, rgConciliacao->checkedId());
    f.CdFilial = Filial.Codigo->text().trimmed();
    f.CdBanco = Banco.Codigo->text().trimmed();
    f.NrConta = Conta.Codigo->text().trimmed();
    f.ExibirTitulos = cbxTitulos->isChecked();
    return f;
}

void TSelMovimentoFinanceiro::btnOKClick()
{
    // Both arguments are built inside the lambda, so they are read only after Imprime has accepted
    // the period, and an EErro raised while building them is shown like one from the report.
    Imprime([this] { ImprimeRelatorio(this, Cabecalho(), Filtro()); });
}
