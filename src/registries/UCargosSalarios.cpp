/*
 * Maintains job positions: the module defines the table and its list query, the form edits one
 * row, and the browse lists and picks rows. Hourly value and monthly salary are kept in step by
 * the module's two conversions, called when either box is left. The linked input is typed as a
 * reference code but stored as CdInsumo, so the form translates in both directions. Descriptions
 * come from joins in the list and from calculated fields in the form.
 */
#include "UCargosSalarios.h"

#include "UMensagens.h"
#include "UOcupacoes.h"
#include "URegistroJanelas.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TDMCargosSalarios *DMCargosSalarios = nullptr;

namespace {
// Both conversions use this constant; the form's "(* 220h)" hint is a separate text that has to
// agree with it.
const Moeda HorasMes(220);
}

// The list query uses LEFT JOINs so that positions without an input or an occupation still appear,
// with those columns empty.
TDMCargosSalarios::TDMCargosSalarios(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("CargosSalarios"),
                  QStringLiteral("CdCargoSalario"), QStringLiteral("DsCargoSalario"),
                  QStringLiteral("SELECT C.CdCargoSalario, C.DsCargoSalario, C.VlHora, C.VlSalario, I.CdReferencia,"
                                 " I.DsInsumo, O.DsOcupacao FROM CargosSalarios C"
                                 " LEFT JOIN Insumos I ON I.CdInsumo = C.CdInsumo"
                                 " LEFT JOIN Ocupacoes O ON O.CdOcupacao = C.CdOcupacao"),
                  true)
{
    DefineColunas({{"CdCargoSalario", "Código"}, {"DsCargoSalario", "Descrição"}, {"VlHora", "Vl.Hora", "#,##0.00"},
                   {"VlSalario", "Vl.Salário", "#,##0.00"}, {"CdReferencia", "Referência"},
                   {"DsInsumo", "Insumo/Serviço"}, {"DsOcupacao", "Ocupação/CBO"}});
    Obrigatorios = {{"DsCargoSalario", "Descrição"}};
    // An occupation holding just blanks is stored as NULL, so "no occupation" has a single form in
    // the table.
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &ocupacao = ds.FieldByName(QStringLiteral("CdOcupacao"));
        if (!ocupacao.IsNull() && ocupacao.AsString().trimmed().isEmpty())
            ocupacao.Clear();
    };
    // The read-only code shows the number the row will probably get.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdCargoSalario"))
            .SetValue(ProximoCodigoPrevisto(QStringLiteral("CargosSalarios"), QStringLiteral("CdCargoSalario")));
    };
    // The number format is set on the table's own fields after each opening; the formats in
    // DefineColunas belong to the list columns.
    Tab->AfterOpen = [](TDataSet &ds) {
        for (const char *c : {"VlHora", "VlSalario"})
            ds.FieldByName(QString::fromLatin1(c)).DisplayFormat = QStringLiteral("#,##0.00");
    };
    // The table itself holds the codes alone, so the form needs these three texts as calculated
    // fields. They carry the same names as the joined columns of the list.
    for (const char *c : {"CdReferencia", "DsInsumo", "DsOcupacao"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &insumo = ds.FieldByName(QStringLiteral("CdInsumo"));
        const QString ocupacao = ds.FieldByName(QStringLiteral("CdOcupacao")).AsString().trimmed();
        // Without the parameters module the lookups cannot run, and the three texts are left
        // empty. The same happens for each code that is missing.
        const bool p = DMParametros;
        ds.FieldByName(QStringLiteral("CdReferencia"))
            .SetValue(p && !insumo.IsNull() ? DMParametros->ReferenciaInsumo(insumo.AsInteger()) : QString());
        ds.FieldByName(QStringLiteral("DsInsumo"))
            .SetValue(p && !insumo.IsNull() ? DMParametros->DescricaoInsumo(insumo.AsInteger()) : QString());
        ds.FieldByName(QStringLiteral("DsOcupacao"))
            .SetValue(p && !ocupacao.isEmpty() ? DMParametros->DescricaoOcupacao(ocupacao) : QString());
    };
}

// Clears the global so that later code does not reach a destroyed module through it.
TDMCargosSalarios::~TDMCargosSalarios() { DMCargosSalarios = nullptr; }

// An hourly value of 10.00 gives 10.00 * 220 = 2200.00.
Moeda TDMCargosSalarios::SalarioDaHora(Moeda VlHora) { return Arredonda(VlHora * HorasMes, 2); }
// Rounding makes this inexact to reverse: 1000.00 / 220 = 4.5454... becomes 4.55, and 4.55 * 220
// gives 1001.00.
Moeda TDMCargosSalarios::HoraDoSalario(Moeda VlSalario) { return Arredonda(VlSalario / HorasMes, 2); }

// ---------------------------------------------------------------------------

TCadCargosSalarios::TCadCargosSalarios(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCargosSalarios"), QStringLiteral("Cadastro de Cargo/Salário"),
                 *DMCargosSalarios)
{
    // The base constructor has already dereferenced DMCargosSalarios, so the module must exist
    // before this form is created.
    NivelConsultaSemOK = false;
    GlifoFechar = false;  // this window's "&Fechar" keeps the Cancela glyph
    Campo("CdCargoSalario", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsCargoSalario", "Descrição");
    // The flag says which box was left: true recalculates the salary from the hour, false the hour
    // from the salary.
    Campo("VlHora", "Vl.Hora", {.Decimal = true, .Largura = 110})->OnExit = [this] { SaiHora(true); };
    Campo("VlSalario", "Vl.Salário", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(* 220h)")})->OnExit =
        [this] { SaiHora(false); };

    // A plain box, not bound to the dataset, because it shows the input's reference while the row
    // stores CdInsumo. AoMostrar fills it and ConfereInsumo writes the key back.
    EditCdInsumo = new QLineEdit(this);
    EditCdInsumo->setObjectName(QStringLiteral("EditCdInsumo"));
    EditCdInsumo->setFixedWidth(110);
    auto *sbInsumos = new QToolButton(this);
    sbInsumos->setObjectName(QStringLiteral("sbInsumos"));
    sbInsumos->setToolTip(QStringLiteral("Consulta Insumos"));
    sbInsumos->setText(QStringLiteral("..."));
    // Without focus of its own, the button can be clicked while the reference box keeps the focus,
    // so the click does not set off the check of a half-typed code.
    sbInsumos->setFocusPolicy(Qt::NoFocus);
    auto *dsInsumo = new TCustomDBEdit(this);
    dsInsumo->setObjectName(QStringLiteral("DsInsumo"));
    dsInsumo->SetDataSource(Dados);
    dsInsumo->SetDataField(QStringLiteral("DsInsumo"));
    dsInsumo->SetReadOnly(true);
    dsInsumo->setFocusPolicy(Qt::NoFocus);
    auto *extra = new QWidget(this);
    auto *h = new QHBoxLayout(extra);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(sbInsumos);
    h->addWidget(dsInsumo, 1);
    Linha(QStringLiteral("Insumo/Serviço"), EditCdInsumo, extra);
    AcaoRotulo(QStringLiteral("EditCdInsumo"), [this] { EscolheInsumo(); });
    connect(sbInsumos, &QToolButton::clicked, this, [this] { EscolheInsumo(); });
    EditCdInsumo->installEventFilter(this);
    connect(EditCdInsumo, &QLineEdit::editingFinished, this, [this] { ConfereInsumo(); });

    // The integer check is left empty because occupation codes are texts; ConfereCodigoTexto below
    // supplies the check against the parameters.
    TCustomDBEdit *ocupacao = CampoCodigo(
        "CdOcupacao", "Ocupação/CBO", {}, [this] { return EscolheCadastro<TBrwOcupacoes>(this); },
        QStringLiteral("sbOcupacoes"), QStringLiteral("Consulta Ocupações/CBO"), QStringLiteral("DsOcupacao"));
    ocupacao->setObjectName(QStringLiteral("CdOcupacao"));
    // Upper-cased on its way to the field, so the stored code does not depend on how it was typed.
    ocupacao->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toUpper(); };
    ConfereCodigoTexto(*this, ocupacao, QStringLiteral("Ocupação"),
                       [](const QString &cd) { return DMParametros && DMParametros->ExisteOcupacao(cd); });
    Fecha();
    resize(560, height());
}

void TCadCargosSalarios::AoMostrar()
{
    // The unbound reference box has to be loaded from the row by hand; a row without an input
    // shows it empty.
    const TField &insumo = Dados->FieldByName(QStringLiteral("CdInsumo"));
    EditCdInsumo->setText(!insumo.IsNull() && DMParametros ? DMParametros->ReferenciaInsumo(insumo.AsInteger())
                                                           : QString());
    // The box also has to follow the read-only mode by hand.
    EditCdInsumo->setReadOnly(SomenteLeitura());
}

void TCadCargosSalarios::SaiHora(bool daHora)
{
    // Leaving a box while the row is just being viewed must not write to it.
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    const Moeda hora = Dados->FieldByName(QStringLiteral("VlHora")).AsMoeda();
    const Moeda salario = Dados->FieldByName(QStringLiteral("VlSalario")).AsMoeda();
    // Only the other value is written, so the one just typed stays: a salary of 1000.00 is kept
    // although its hour is rounded to 4.55.
    if (daHora)
        Dados->FieldByName(QStringLiteral("VlSalario")).SetValue(QVariant::fromValue(TDMCargosSalarios::SalarioDaHora(hora)));
    else
        Dados->FieldByName(QStringLiteral("VlHora")).SetValue(QVariant::fromValue(TDMCargosSalarios::HoraDoSalario(salario)));
}

void TCadCargosSalarios::ConfereInsumo()
{
    // editingFinished also fires when the focus moves to the cancel button; checking then would
    // pull the user back into the box.
    if (QApplication::focusWidget() == btnCancela || SomenteLeitura())
        return;
    const QString referencia = EditCdInsumo->text().trimmed();
    if (referencia.isEmpty())
        return;
    // Any input with the reference will do; when several share it the
    // position keeps input 0.
    const bool existe = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Insumos WHERE CdReferencia = :r"),
                                   {{QStringLiteral("r"), referencia}})
                            .toInt() > 0;
    if (!existe) {
        // The focus returns to the box so the code can be corrected; CdInsumo keeps its previous
        // value.
        EditCdInsumo->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Insumo/Serviço")}), TTipoMensagem::Erro);
        return;
    }
    // The box is unbound, so typing in it does not start an edit; the row must be put in edit
    // state before the field is set.
    if (Dados->State() == TEstadoDataSet::dsBrowse)
        Dados->Edit();
    Dados->FieldByName(QStringLiteral("CdInsumo")).SetValue(DMParametros ? DMParametros->InsumoPorReferencia(referencia) : 0);
}

void TCadCargosSalarios::EscolheInsumo()
{
    if (SomenteLeitura())
        return;
    // Opened by its registered name, so no header of that browse is needed here. A null value
    // means nothing was picked.
    const QVariant insumo = Escolhas::Escolhe(QStringLiteral("TBrwGrupoProdutosHierarquico"), this);
    if (insumo.isNull() || !DMParametros)
        return;
    // Puts just the reference in the box. CdInsumo is set by ConfereInsumo, which hangs on the
    // box's editingFinished.
    EditCdInsumo->setText(DMParametros->ReferenciaInsumo(insumo.toInt()));
    EditCdInsumo->setFocus();
}

// ---------------------------------------------------------------------------

TBrwCargosSalarios::TBrwCargosSalarios(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCargosSalarios"), QStringLiteral("Consulta de Cargos/Salários"),
                   ModuloBrowse(DMCargosSalarios), [](QWidget *d) { return std::make_unique<TCadCargosSalarios>(d); })
{
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
}
