/*
 * Keeps countries with their dialling and IBGE codes through a module, an edit window and a browse
 * that creates the window on demand. The fields are all plain edits, so no loading or storing step
 * is needed here. The window takes a reference to the module, which must therefore exist first.
 */
#include "UPaises.h"

TDMPaises *DMPaises = nullptr;

TDMPaises::TDMPaises(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Paises"), QStringLiteral("CdPais"),
                  QStringLiteral("DsPais"), QStringLiteral("SELECT CdPais, DsPais, DsDdi, CdPaisIbge FROM Paises"), true)
{
    DefineColunas({{"CdPais", "Código"}, {"DsPais", "País"}, {"DsDdi", "DDI"}, {"CdPaisIbge", "IBGE"}});
    // The name is the one field listed as required.
    Obrigatorios = {{"DsPais", "Pais"}};
}

TDMPaises::~TDMPaises() { DMPaises = nullptr; }

TCadPaises::TCadPaises(QWidget *dono) : TCadPadrao(dono, QStringLiteral("CadPaises"), QStringLiteral("Cadastro de País"), *DMPaises)
{
    EscCancela = true;
    // The key is shown but cannot be typed, unlike the IBGE code below.
    Campo("CdPais", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsPais", "País");
    Campo("DsDdi", "DDI", {.Largura = 70});
    Campo("CdPaisIbge", "Código IBGE", {.Maiusculas = true, .Largura = 100});
    Fecha();
}

TBrwPaises::TBrwPaises(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwPaises"), QStringLiteral("Consulta de Países"), ModuloBrowse(DMPaises),
                   [](QWidget *d) { return std::make_unique<TCadPaises>(d); })
{
}
