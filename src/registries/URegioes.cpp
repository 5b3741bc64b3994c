/*
 * Region registry over the whole Regioes table, keyed by CdRegiao; the browse builds its edit
 * window through a factory.
 */
#include "URegioes.h"

TDMRegioes *DMRegioes = nullptr;

TDMRegioes::TDMRegioes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Regioes"), QStringLiteral("CdRegiao"),
                  QStringLiteral("DsRegiao"), QStringLiteral("SELECT CdRegiao, DsRegiao FROM Regioes"), true)
{
    DefineColunas({{"CdRegiao", "Código"}, {"DsRegiao", "Região"}});
    Obrigatorios = {{"DsRegiao", "Região"}};
}

// Clears the global, so it does not keep pointing at the destroyed module.
TDMRegioes::~TDMRegioes() { DMRegioes = nullptr; }

// Dereferences DMRegioes, so the module must exist before the window is built.
TCadRegioes::TCadRegioes(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadRegioes"), QStringLiteral("Cadastro de Regiões"), *DMRegioes)
{
    NivelConsultaSemOK = false;
    Campo("DsRegiao", "Região");
    Fecha();
}

TBrwRegioes::TBrwRegioes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwRegioes"), QStringLiteral("Consulta de Regiões"), ModuloBrowse(DMRegioes),
                   [](QWidget *d) { return std::make_unique<TCadRegioes>(d); })
{
}
