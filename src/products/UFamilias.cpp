/*
 * Sets up the family registry: a joined list query for browsing, a single-row dataset for editing,
 * and the two windows that work on them. The list gets its texts from SQL joins, while the edited
 * row gets the same kind of texts from DMParametros through calculated fields. The browse builds
 * the edit window on demand, and both reach the data through the global DMFamilias, which has to
 * be assigned before the edit window is built.
 */
#include "UFamilias.h"

#include "UUnidadesMedida.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"

TDMFamilias *DMFamilias = nullptr;

QVariant EscolheFornecedor(QWidget *dono)
{
    return Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), dono, {0});
}

// The outer joins keep a family in the list when its firm, unit or composition is null or has no
// matching row; inner joins would drop it.
TDMFamilias::TDMFamilias(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Familias"), QStringLiteral("CdFamilia"),
                  QStringLiteral("DsFamilia"),
                  QStringLiteral("SELECT F.CdFamilia, F.DsFamilia, F.CdReferencia, FO.DsFornecedor,"
                                 " U.DsSigla AS DsUnidadeMedida, C.DsComposicao, F.CdFornecedor, F.CdUnidadeMedida,"
                                 " F.VlCustoInsumos, F.CdComposicao"
                                 " FROM Familias F"
                                 " LEFT OUTER JOIN Fornecedores FO ON F.CdFornecedor = FO.CdFornecedor"
                                 " LEFT OUTER JOIN UnidMed U ON F.CdUnidadeMedida = U.CdUnidadeMedida"
                                 " LEFT OUTER JOIN Composicoes C ON F.CdComposicao = C.CdComposicao"),
                  true)
{
    DefineColunas({{"CdFamilia", "Código"}, {"DsFamilia", "Família"}, {"CdReferencia", "Ref."},
                   {"DsFornecedor", "Fornecedor"}, {"DsUnidadeMedida", "U.M."}, {"DsComposicao", "Composição"}});
    // These columns come with each list row for use in code but are not shown to the user.
    vw->OcultaCampos({QStringLiteral("CdFornecedor"), QStringLiteral("CdUnidadeMedida"), QStringLiteral("VlCustoInsumos"),
                      QStringLiteral("CdComposicao")});
    Obrigatorios = {{"DsFamilia", "Família"}};
    for (const char *c : {"DsUnidadeMedida", "DsSiglaUnidadeMedida", "DsFornecedor", "DsComposicao"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    // Turns the row's codes into display texts. A null code, or a null DMParametros, gives an
    // empty text instead of a lookup. A unit described as "Metro" with the abbreviation "MT" shows
    // as "Metro/MT", and "MT" alone goes to DsSiglaUnidadeMedida.
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &um = ds.FieldByName(QStringLiteral("CdUnidadeMedida"));
        const TField &forn = ds.FieldByName(QStringLiteral("CdFornecedor"));
        const TField &comp = ds.FieldByName(QStringLiteral("CdComposicao"));
        const bool p = DMParametros != nullptr;
        const QString sigla = um.IsNull() || !p ? QString() : DMParametros->SiglaUnidadeMedida(um.AsInteger());
        ds.FieldByName(QStringLiteral("DsUnidadeMedida"))
            .SetValue(um.IsNull() || !p ? QString()
                                        : DMParametros->DescricaoUnidadeMedida(um.AsInteger()) + QStringLiteral("/") + sigla);
        ds.FieldByName(QStringLiteral("DsSiglaUnidadeMedida")).SetValue(sigla);
        ds.FieldByName(QStringLiteral("DsFornecedor"))
            .SetValue(forn.IsNull() || !p ? QString() : DMParametros->NomeFornecedor(forn.AsInteger()));
        ds.FieldByName(QStringLiteral("DsComposicao"))
            .SetValue(comp.IsNull() || !p ? QString() : DMParametros->DescricaoComposicao(comp.AsInteger()));
    };
}

// Clears the global without comparing it with this instance, so the code relies on one instance
// living at a time.
TDMFamilias::~TDMFamilias() { DMFamilias = nullptr; }

TCadFamilias::TCadFamilias(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadFamilias"), QStringLiteral("Cadastro de Famílias"), *DMFamilias)
{
    Campo("CdFamilia", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsFamilia", "Família");
    Campo("CdReferencia", "Referência", {.Maiusculas = true, .Largura = 160});
    // The existence check answers false while DMParametros is null, so no unit code counts as
    // known then; the firm check below works the same way.
    CampoCodigo("CdUnidadeMedida", "Unidade de Medida",
                [](int cd) { return DMParametros && DMParametros->ExisteUnidadeMedida(cd); },
                [this] { return EscolheCadastro<TBrwUnidadesMedida>(this); }, QStringLiteral("sbUnidadesMedida"),
                QStringLiteral("Consulta Unidades de Medida"), QStringLiteral("DsUnidadeMedida"));
    CampoCodigo("CdFornecedor", "Fornecedor", [](int cd) { return DMParametros && DMParametros->ExisteFornecedor(cd); },
                [this] { return EscolheFornecedor(this); }, QStringLiteral("sbFornecedores"),
                QStringLiteral("Consulta Fornecedores"), QStringLiteral("DsFornecedor"));
    Fecha();
}

TBrwFamilias::TBrwFamilias(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwFamilias"), QStringLiteral("Consulta de Famílias"), ModuloBrowse(DMFamilias),
                   [](QWidget *d) { return std::make_unique<TCadFamilias>(d); })
{
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
    // Goes together with AbreConsulta, which passes a fixed order and does not read ColunaOrdem.
    OrdemPropria = true;
}

// Opens the list SQL unfiltered, keyed by the module's key field. Families sharing a reference,
// say two with "A10", follow each other by description.
void TBrwFamilias::AbreConsulta()
{
    DM.vw->Abre(DM.SqlLista, {DM.CampoChave}, {{QStringLiteral("CdReferencia")}, {QStringLiteral("DsFamilia")}});
}
