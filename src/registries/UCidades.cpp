/*
 * Maintains the city table and lets other forms pick a city. The module supplies the list query,
 * the starting values and the region names, which are calculated from their codes instead of being
 * stored. The state is not bound to the dataset in the edit form: a combo box is filled from the
 * row when the form is shown, and AntesOK writes the choice back before saving. On a pick, the
 * browse also keeps the national code and the state of the row for its caller.
 */
#include "UCidades.h"

#include "UEstados.h"
#include "URotinas.h"
#include "URegioes.h"
#include "browse/UDBGrid.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "params/UDamParametrosDocumento.h"
#include "widgets/CustomDBEdit.h"

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TDMCidades *DMCidades = nullptr;

namespace {
// Each line holds a region's code field, its calculated name field and its label. Both the module
// and the form loop over this table, so a region added here reaches the two together, provided its
// code column exists in the dataset. The labels contain accents and are read as UTF-8; the field
// names are plain ASCII.
const char *const Regioes[][3] = {{"CdRegiao", "DsRegiao", "Região 1"},
                                  {"CdRegiao2", "DsRegiao2", "Região 2"},
                                  {"CdRegiao3", "DsRegiao3", "Região 3"}};
}

TDMCidades::TDMCidades(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Cidades"), QStringLiteral("CdCidade"),
                  QStringLiteral("DsCidade"),
                  QStringLiteral("SELECT CdCidade, DsCidade, CdEstado, DsDdd, CdCidadeNacional,"
                                 " QtPopulacao, VlLatitude, VlLongitude, CdContabil, PcIpcGeral FROM Cidades"),
                  true)
{
    DefineColunas({{"CdCidade", "Código"}, {"DsCidade", "Cidade"}, {"CdEstado", "UF"}, {"DsDdd", "DDD"},
                   {"CdCidadeNacional", "Código (IBGE)"}, {"QtPopulacao", "População", "#,##0"},
                   {"VlLatitude", "Latitude", "#,##0.0000"}, {"VlLongitude", "Longitude", "#,##0.0000"},
                   {"CdContabil", "Cód.Contábil"}, {"PcIpcGeral", "% IPC Geral", "#,##0.000000"}});
    Obrigatorios = {{"DsCidade", "Cidade"}};
    // A new city starts with the installation's state when one is configured. PreencheEstados then
    // finds it in the row and selects it in the combo box.
    ValoresIniciais = [](TDataSet &ds) {
        if (DMParametros && !DMParametros->CdEstado.isEmpty())
            ds.FieldByName(QStringLiteral("CdEstado")).SetValue(DMParametros->CdEstado);
    };
    // The name fields have to be added to the dataset before OnCalcFields can set them, as they
    // are not part of the Cidades query.
    for (const auto &r : Regioes)
        Tab->AddCampoCalculado(QString::fromLatin1(r[1]), TTipoCampo::Texto);
    // Looks up the name for each of the region codes in the row. A null code, or a missing
    // parameters module, gives an empty name.
    Tab->OnCalcFields = [](TDataSet &ds) {
        for (const auto &r : Regioes) {
            const TField &cd = ds.FieldByName(QString::fromLatin1(r[0]));
            ds.FieldByName(QString::fromLatin1(r[1]))
                .SetValue(cd.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoRegiao(cd.AsInteger()));
        }
    };
}

TDMCidades::~TDMCidades() { DMCidades = nullptr; }

// ---------------------------------------------------------------------------

TCadCidades::TCadCidades(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCidades"), QStringLiteral("Cadastro de Cidade"), *DMCidades)
{
    EscCancela = true;
    Campo("DsCidade", "Cidade");
    cbEstados = new QComboBox(this);
    cbEstados->setObjectName(QStringLiteral("cbEstados"));
    auto *sbEstados = new QToolButton(this);
    sbEstados->setObjectName(QStringLiteral("sbEstados"));
    sbEstados->setToolTip(QStringLiteral("Consulta Estados"));
    sbEstados->setText(QStringLiteral("..."));
    sbEstados->setFocusPolicy(Qt::NoFocus);
    Linha(QStringLiteral("Estado"), cbEstados, sbEstados);
    connect(sbEstados, &QToolButton::clicked, this, [this] { EscolheEstado(); });
    // The area and IBGE codes are numbers: nothing else can be typed.
    Campo("DsDdd", "DDD", {.Largura = 60})->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    Campo("CdContabil", "Cód.Contábil", {.Maiusculas = true, .Largura = 100});
    Grupo(QStringLiteral(" IBGE "));
    Campo("CdCidadeNacional", "Código", {.Largura = 100})->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    Campo("QtPopulacao", "População", {.Decimal = true, .Largura = 100});
    Campo("VlLatitude", "Latitude", {.Decimal = true, .Largura = 100});
    Campo("VlLongitude", "Longitude", {.Decimal = true, .Largura = 100});
    Campo("PcIpcGeral", "% IPC (Geral)", {.Decimal = true, .Largura = 100});
    Campo("VlPedagio", "Pedágio", {.Decimal = true, .Largura = 100});
    FimGrupo();
    Grupo(QStringLiteral(" Regiões "));
    int n = 0;
    // Each region code gets a validity test, a picker and the field that shows its name. The
    // counter is increased inside the call, so the buttons are named sbRegioes1, sbRegioes2 and
    // sbRegioes3.
    for (const auto &r : Regioes)
        CampoCodigo(QString::fromLatin1(r[0]), QString::fromUtf8(r[2]),
                    [](int cd) { return DMParametros && DMParametros->ExisteRegiao(cd); },
                    [this] { return EscolheCadastro<TBrwRegioes>(this); }, QStringLiteral("sbRegioes%1").arg(++n),
                    QStringLiteral("Consulta Regiões"), QString::fromLatin1(r[1]));
    FimGrupo();
    Fecha();
    // The label opens the same picker as the button, and the test makes it obey the button's
    // enabled state.
    AcaoRotulo(QStringLiteral("cbEstados"), [this, sbEstados] {
        if (sbEstados->isEnabled())
            EscolheEstado();
    });
}

// Rebuilds the list from the states table and selects the state of the current row. Entries look
// like "Santa Catarina [SC]"; EscolheEstado and AntesOK both rely on the code standing in brackets
// at the end.
void TCadCidades::PreencheEstados()
{
    const QString uf = Dados->FieldByName(QStringLiteral("CdEstado")).AsString().trimmed();
    cbEstados->clear();
    TQuery &q = *DMParametros->qEstados;
    q.Close();
    q.Open();
    // Index 0, the first state, remains selected when the row has no state or its state is not in
    // the table.
    int escolhido = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString cd = q.FieldByName(QStringLiteral("CdEstado")).AsString();
        if (cd.trimmed() == uf && !uf.isEmpty())
            escolhido = cbEstados->count();
        cbEstados->addItem(q.FieldByName(QStringLiteral("DsEstado")).AsString() + QStringLiteral(" [") + cd +
                           QStringLiteral("]"));
    }
    q.Close();
    cbEstados->setCurrentIndex(escolhido);
}

// The combo box does not follow the dataset by itself, so it is refilled and enabled or disabled
// here for the row being shown.
void TCadCidades::AoMostrar()
{
    PreencheEstados();
    cbEstados->setEnabled(!SomenteLeitura());
}

// Selects the picked state in the combo box; the row itself changes later, in AntesOK. A null
// result means nothing was picked and keeps the current choice. Comparing with the brackets
// included matches the code as a whole and not the end of a name.
void TCadCidades::EscolheEstado()
{
    const QVariant uf = EscolheCadastro<TBrwEstados>(this);
    if (uf.isNull())
        return;
    for (int i = 0; i < cbEstados->count(); ++i)
        if (cbEstados->itemText(i).endsWith(QStringLiteral("[") + uf.toString().trimmed() + QStringLiteral("]")))
            cbEstados->setCurrentIndex(i);
}

// Takes the code out of the selected entry. In "Santa Catarina [SC]" the brackets are at 15 and
// 18, so two characters are read from position 16, giving "SC". Searching from the end copes with
// a name that has brackets of its own.
void TCadCidades::AntesOK()
{
    const QString item = cbEstados->currentText();
    const int a = item.lastIndexOf(QLatin1Char('[')), f = item.lastIndexOf(QLatin1Char(']'));
    const QString uf = a >= 0 && f > a ? item.mid(a + 1, f - a - 1).trimmed() : QString();
    // The field is written just while the row is being edited or inserted, and an entry without a
    // code leaves the stored state alone.
    if (!uf.isEmpty() && (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert))
        Dados->FieldByName(QStringLiteral("CdEstado")).SetValue(uf);
}

// Leaves the decision to TBrwExclusao, which receives the city's internal code, and returns its
// answer unchanged.
bool TCadCidades::PodeExcluir()
{
    TBrwExclusao exclusao(this);
    return exclusao.VerificaCidade(Dados->FieldByName(QStringLiteral("CdCidade")).AsInteger());
}

// ---------------------------------------------------------------------------

TBrwCidades::TBrwCidades(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCidades"), QStringLiteral("Consulta de Cidades"), ModuloBrowse(DMCidades),
                   [](QWidget *d) { return std::make_unique<TCadCidades>(d); })
{
    // Many columns: the list opens on the whole screen.
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
}

// Copies the extra values before the base class handles the double-click, so they are in place
// when the caller reads them after the pick; TCadCeps uses CdCidadeNacional this way. Without an
// open query or a current row the fields keep what they had.
void TBrwCidades::DBGrid1DblClick()
{
    TModeloGrade *m = Modelo();
    const int linha = DBGrid1->LinhaAtual();
    if (m && m->Aberto() && linha >= 0) {
        CdCidadeNacional = m->Valor(linha, QStringLiteral("CdCidadeNacional")).toString();
        CdEstado = m->Valor(linha, QStringLiteral("CdEstado")).toString();
    }
    TBrwPadrao::DBGrid1DblClick();
}
