/*
 * Publishes the general registries under text names, so that callers open them without including
 * their headers. Windows go to the menu's table and pickers to a second one, whose entries give
 * back the chosen key, or a null value when nothing was chosen. Most browses fit the shared
 * templates; payment terms, categories and employees need lambdas that unpack a positional
 * argument list. Missing arguments fall back to the defaults written beside each index.
 */
#include "UCadastrosGerais.h"

#include "UAtividades.h"
#include "UBancosContas.h"
#include "UCargosSalarios.h"
#include "UCategorias.h"
#include "UCondicoesPagto.h"
#include "UFiliais.h"
#include "UFuncionarios.h"
#include "UGrupoClientes.h"
#include "UMotivosBloqueio.h"
#include "UOcupacoes.h"
#include "URegistroJanelas.h"

namespace {
// The employee window around its own data module, as the party browse
// opens it for kind 4: Incluir, or Alterar of (CdFornecedor, SomenteLeitura).
int AbreFuncionario(QWidget *dono, bool incluir, const QVariantList &args)
{
    bool criou = false;
    // Reuses a live employee module or creates one; criou records which, because a module that was
    // already there belongs to someone else and must survive this call.
    TDMFuncionarios *dm = ModuloCadastro(DMFuncionarios, nullptr, &criou);
    int resultado = 0;
    {
        // The inner block destroys the window before the module it works on can be deleted below.
        TCadFuncionarios cad(dono);
        if (incluir) {
            resultado = cad.Incluir();
        } else {
            // The key has to be in the module before Alterar runs, since Alterar itself receives
            // just the read-only flag.
            dm->ChaveAtual = args.value(0, 0).toInt();
            resultado = cad.Alterar(args.value(1, false).toBool());
        }
    }
    if (criou)
        delete dm;
    return resultado;
}
} // namespace

void RegistraCadastrosGerais()
{
    RegistraBrowse<TBrwFiliais>(QStringLiteral("TBrwFiliais"));
    RegistraBrowse<TBrwAtividades>(QStringLiteral("TBrwAtividades"));
    RegistraBrowse<TBrwGrupoClientes>(QStringLiteral("TBrwGrupoClientes"));
    RegistraBrowse<TBrwCategorias>(QStringLiteral("TBrwCategorias"));
    RegistraBrowse<TBrwBancosContas>(QStringLiteral("TBrwBancosContas"));
    RegistraBrowse<TBrwMotivosBloqueio>(QStringLiteral("TBrwMotivosBloqueio"));
    RegistraBrowse<TBrwCargosSalarios>(QStringLiteral("TBrwCargosSalarios"));
    RegistraBrowse<TBrwOcupacoes>(QStringLiteral("TBrwOcupacoes"));
    // The menu passes (CdFornecedor, InAlterar, InMultiSelecao).
    JanelasMenu::Registra(QStringLiteral("TBrwCondicoesPagto"), [](QWidget *dono, const QVariantList &args) {
        TBrwCondicoesPagto janela(dono);
        // With no arguments this opens for firm 0, with changes allowed and single selection.
        janela.Executa(args.value(0, 0).toInt(), args.value(1, true).toBool(), args.value(2, false).toBool());
        return 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadFuncionarios.Incluir"),
                          [](QWidget *dono, const QVariantList &args) { return AbreFuncionario(dono, true, args); });
    JanelasMenu::Registra(QStringLiteral("TCadFuncionarios.Alterar"),
                          [](QWidget *dono, const QVariantList &args) { return AbreFuncionario(dono, false, args); });

    RegistraEscolha<TBrwFiliais>(QStringLiteral("TBrwFiliais"));
    RegistraEscolha<TBrwAtividades>(QStringLiteral("TBrwAtividades"));
    RegistraEscolha<TBrwGrupoClientes>(QStringLiteral("TBrwGrupoClientes"));
    RegistraEscolha<TBrwBancosContas>(QStringLiteral("TBrwBancosContas"));
    RegistraEscolha<TBrwMotivosBloqueio>(QStringLiteral("TBrwMotivosBloqueio"));
    RegistraEscolha<TBrwCargosSalarios>(QStringLiteral("TBrwCargosSalarios"));
    RegistraEscolha<TBrwOcupacoes>(QStringLiteral("TBrwOcupacoes"));
    // Categories of the kind the caller names ("C", "F", "P"...; none: all).
    Escolhas::Registra(QStringLiteral("TBrwCategorias"), [](QWidget *dono, const QVariantList &args) {
        return EscolheCategoria(dono, args.value(0).toString());
    });
    // Terms, limited to those the firm of args[0] allows; args[2] (InMultiSelecao) picks
    // several and gives their keys as a list of texts.
    Escolhas::Registra(QStringLiteral("TBrwCondicoesPagto"), [](QWidget *dono, const QVariantList &args) {
        TBrwCondicoesPagto b(dono);
        const bool multipla = args.value(2, false).toBool();
        // The picker passes false for InAlterar, whatever args[1] holds. Leaving without OK gives
        // a null value, which callers read as "nothing picked".
        if (b.Executa(args.value(0, 0).toInt(), false, multipla) != TBrwPadrao::mrOk)
            return QVariant();
        return multipla ? QVariant(b.ListaSelecionados) : b.ChaveSelecionada;
    });
}
