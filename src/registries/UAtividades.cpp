/*
 * Sets up the data module, edit window and browse for the Atividad table. The module supplies the
 * query, titles, required field and starting code of a new row, and the windows reach it through
 * the global DMAtividades, which its destructor clears.
 */
#include "UAtividades.h"

#include "URegistroJanelas.h"

TDMAtividades *DMAtividades = nullptr;

TDMAtividades::TDMAtividades(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Atividad"), QStringLiteral("CdAtividade"),
                  QStringLiteral("DsAtividade"), QStringLiteral("SELECT CdAtividade, DsAtividade FROM Atividad"), true)
{
    DefineColunas({{"CdAtividade", "Código"}, {"DsAtividade", "Ramo de Atividade"}});
    Obrigatorios = {{"DsAtividade", "Ramo de Atividade"}};
    // The read-only code shows the number the row will probably get; the
    // key is drawn again when the row is saved.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdAtividade")).SetValue(ProximoCodigoPrevisto(QStringLiteral("Atividad"), QStringLiteral("CdAtividade")));
    };
}

TDMAtividades::~TDMAtividades() { DMAtividades = nullptr; }

// Binds to *DMAtividades, so the module must exist before the window is built. The code box is
// read-only because its number comes from ValoresIniciais and not from the user.
TCadAtividades::TCadAtividades(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadAtividades"), QStringLiteral("Cadastro de Ramo de Atividade"), *DMAtividades)
{
    NivelConsultaSemOK = false;
    Campo("CdAtividade", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsAtividade", "Descrição");
    Fecha();
}

TBrwAtividades::TBrwAtividades(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwAtividades"), QStringLiteral("Consulta de Ramos de Atividades"),
                   ModuloBrowse(DMAtividades), [](QWidget *d) { return std::make_unique<TCadAtividades>(d); })
{
}
