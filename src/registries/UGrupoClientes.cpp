/*
 * Registers client types from Grupclie, a code and a description, with one module that feeds both
 * the list and the one-field edit window. The base classes do the loading and saving; the
 * constructors here supply the table, captions and required field.
 */
#include "UGrupoClientes.h"

TDMGrupoClientes *DMGrupoClientes = nullptr;

TDMGrupoClientes::TDMGrupoClientes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Grupclie"), QStringLiteral("CdGrupo"),
                  QStringLiteral("DsGrupo"), QStringLiteral("SELECT CdGrupo, DsGrupo FROM Grupclie"), true)
{
    DefineColunas({{"CdGrupo", "Código"}, {"DsGrupo", "Tipo de Cliente"}});
    Obrigatorios = {{"DsGrupo", "Tipo de Cliente"}};
}

// Clears the global pointer, which TCadGrupoClientes dereferences when it is built.
TDMGrupoClientes::~TDMGrupoClientes() { DMGrupoClientes = nullptr; }

TCadGrupoClientes::TCadGrupoClientes(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadGrupoClientes"), QStringLiteral("Cadastro de Tipos de Clientes"),
                 *DMGrupoClientes)
{
    NivelConsultaSemOK = false;
    Campo("DsGrupo", "Descrição");
    Fecha();
}

TBrwGrupoClientes::TBrwGrupoClientes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwGrupoClientes"), QStringLiteral("Consulta de Tipos de Clientes"),
                   ModuloBrowse(DMGrupoClientes), [](QWidget *d) { return std::make_unique<TCadGrupoClientes>(d); })
{
}
