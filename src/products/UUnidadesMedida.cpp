/*
 * Sets up the data module, edit window and browse for the Unidmed table. The module defines the
 * query, the column titles and the required description, then opens the table; both windows work
 * on it through the global DMUnidadesMedida, which the module's destructor clears.
 */
#include "UUnidadesMedida.h"

TDMUnidadesMedida *DMUnidadesMedida = nullptr;

TDMUnidadesMedida::TDMUnidadesMedida(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Unidmed"), QStringLiteral("CdUnidadeMedida"),
                  QStringLiteral("DsUnidadeMedida"),
                  QStringLiteral("SELECT CdUnidadeMedida, DsUnidadeMedida, DsSigla FROM Unidmed"), true)
{
    DefineColunas({{"CdUnidadeMedida", "Código"}, {"DsUnidadeMedida", "Embalagem/Descrição"}, {"DsSigla", "Sigla"}});
    Obrigatorios = {{"DsUnidadeMedida", "Embalagem/Descrição"}};
    Tab->Open();
}

TDMUnidadesMedida::~TDMUnidadesMedida() { DMUnidadesMedida = nullptr; }

// The base receives *DMUnidadesMedida, so the module must exist before this window is built. The
// code box is read-only, leaving the description and "Sigla" to type.
TCadUnidadesMedida::TCadUnidadesMedida(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadUnidadesMedida"), QStringLiteral("Cadastro de Embalagem"), *DMUnidadesMedida)
{
    Campo("CdUnidadeMedida", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsUnidadeMedida", "Embalagem/Descrição");
    Campo("DsSigla", "Sigla", {.Largura = 90});
    Fecha();
}

TBrwUnidadesMedida::TBrwUnidadesMedida(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwUnidadesMedida"), QStringLiteral("Consulta de Embalagens"),
                   ModuloBrowse(DMUnidadesMedida), [](QWidget *d) { return std::make_unique<TCadUnidadesMedida>(d); })
{
}
