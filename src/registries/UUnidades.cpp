/*
 * Registers business units and edits the one unit row held under a represented firm. The unit form
 * and the browse both work on the module behind the global DMUnidades, so it must exist before the
 * form is built, since its constructor dereferences the pointer. The last form works on
 * DMFornecedores->TabUnidades instead and uses the unit browse as its picker.
 */
#include "UUnidades.h"

#include "UDamFornecedores.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "params/UDamParametros.h"

#include <QPushButton>

TDMUnidades *DMUnidades = nullptr;

TDMUnidades::TDMUnidades(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Unidades"), QStringLiteral("CdUnidade"),
                  QStringLiteral("DsUnidade"), QStringLiteral("SELECT CdUnidade, DsUnidade FROM Unidades"), true)
{
    DefineColunas({{"CdUnidade", "Código"}, {"DsUnidade", "Unidade de Empresa"}});
    Obrigatorios = {{"DsUnidade", "Unidade de Empresa"}};
}

// Clears the global only if it still points here, so destroying a second module leaves the
// registered one reachable.
TDMUnidades::~TDMUnidades()
{
    if (DMUnidades == this)
        DMUnidades = nullptr;
}

TCadUnidades::TCadUnidades(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadUnidades"), QStringLiteral("Cadastro de Unidade de Empresa"), *DMUnidades)
{
    NivelConsultaSemOK = false;
    Campo("DsUnidade", "Descrição");
    Fecha();
}

TBrwUnidades::TBrwUnidades(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwUnidades"), QStringLiteral("Consulta de Unidades de Empresa"),
                   ModuloBrowse(DMUnidades), [](QWidget *d) { return std::make_unique<TCadUnidades>(d); })
{
}

// ---------------------------------------------------------------------------

TCadFornecedorUnidade::TCadFornecedorUnidade(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadFornecedorUnidade"), QStringLiteral("Cadastro de Representada x Unidade"),
                 *DMFornecedores, DMFornecedores->TabUnidades)
{
    NivelConsultaSemOK = false;
    // Without DMParametros the check answers false, so no unit code counts as existing.
    CampoCodigo("CdUnidade", "Unidade", [](int cd) { return DMParametros && DMParametros->ExisteUnidade(cd); },
                [this] { return EscolheCadastro<TBrwUnidades>(this); }, QStringLiteral("sbUnidades"),
                QStringLiteral("Consulta Unidades"), QStringLiteral("DsUnidade"));
    Fecha();
}

// Does no search: the caller must have left TabUnidades open on the row to edit.
bool TCadFornecedorUnidade::PosicionaLinha()
{
    return Dados->Active() && !Dados->IsEmpty();
}

// The caption is compared without its mnemonic '&'; under another caption the form closes without
// asking.
void TCadFornecedorUnidade::btnCancelaClick()
{
    // Asks whether or not anything was typed.
    if (btnCancela->text().remove(QLatin1Char('&')) == QLatin1String("Cancela") && !Pergunta(MsgConfirmaCancelamento))
        return;
    Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}
