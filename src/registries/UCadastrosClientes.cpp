/*
 * Binds the client windows to names, so that the menu and the pickers can open them with a list of
 * loosely typed arguments. Each entry builds its window on the stack, runs it and hands back a
 * number or a picked key. The entries share the global DMClientes: the supplier-terms ones need it
 * already set and answer 0 otherwise, while the client form's entries go through ComModulo, which
 * supplies it when absent.
 */
#include "UCadastrosClientes.h"

#include "UBrwClientes.h"
#include "UCadClientes.h"
#include "UDamClientes.h"
#include "UFornecedoresClientes.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

namespace {
// Runs `acao` with a client data module, made for it (and freed after) when
// none exists.
template <class F>
auto ComModulo(F acao)
{
    // Stays false when the module already exists, so one that belongs to somebody else is not
    // deleted here.
    bool criou = false;
    ModuloCadastro(DMClientes, nullptr, &criou);
    struct TLibera {
        bool criou;
        ~TLibera()
        {
            if (criou)
                delete DMClientes;
        }
    } libera{criou};
    // The window is a local of acao, so it is destroyed before libera frees the module it works
    // on; the result is already computed by then.
    return acao();
}
} // namespace

void RegistraCadastrosClientes()
{
    // The client's terms at a represented firm, on the open client's rows
    // (the client form's module): Incluir, Alterar (read-only), Excluir.
    JanelasMenu::Registra(QStringLiteral("TCadFornecedoresClientes.Incluir"), [](QWidget *dono, const QVariantList &) {
        if (!DMClientes)
            return 0;
        TCadFornecedoresClientes cad(dono, *DMClientes, *DMClientes->TabFornecedores);
        return cad.Incluir() == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadFornecedoresClientes.Alterar"), [](QWidget *dono, const QVariantList &a) {
        if (!DMClientes)
            return 0;
        TCadFornecedoresClientes cad(dono, *DMClientes, *DMClientes->TabFornecedores);
        return cad.Alterar(a.value(0, false).toBool()) == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadFornecedoresClientes.Excluir"), [](QWidget *dono, const QVariantList &) {
        if (!DMClientes)
            return 0;
        TCadFornecedoresClientes cad(dono, *DMClientes, *DMClientes->TabFornecedores);
        return cad.Excluir() ? 1 : 0;
    });
    // The picker: arguments (InTipo); the picked CdCliente or null.
    Escolhas::Registra(QStringLiteral("TBrwClientes"), [](QWidget *dono, const QVariantList &args) {
        TBrwClientes b(dono);
        // A missing argument counts as kind 0. A cancelled pick gives a null QVariant, which
        // callers can tell from a key.
        return b.Executa(args.value(0, 0).toInt(), false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
    });
    JanelasMenu::Registra(QStringLiteral("TBrwClientes"), [](QWidget *dono, const QVariantList &args) {
        TBrwClientes b(dono);
        b.Executa(args.value(0, 0).toInt(), args.value(1, true).toBool(), args.value(2, false).toBool());
        return 0;
    });
    JanelasMenu::RegistraModulo(QStringLiteral("TDMClientes"), [](QObject *dono) -> std::unique_ptr<QObject> {
        auto m = std::make_unique<TDMClientes>(dono);
        // The global only observes the module; ownership goes to the caller with the unique_ptr.
        // While it is set, ComModulo reuses this module.
        DMClientes = m.get();
        return m;
    });
    JanelasMenu::Registra(QStringLiteral("TCadClientes.Incluir"), [](QWidget *dono, const QVariantList &) {
        return ComModulo([dono] {
            TCadClientes c(dono);
            return c.Incluir();
        });
    });
    // Arguments (CdCliente, SomenteLeitura).
    JanelasMenu::Registra(QStringLiteral("TCadClientes.Alterar"), [](QWidget *dono, const QVariantList &args) {
        return ComModulo([dono, &args] {
            TCadClientes c(dono);
            // The key has to be in the module before Alterar runs, since Alterar itself receives
            // only the read-only flag.
            DMClientes->CdClienteAtual = args.value(0).toInt();
            return c.Alterar(args.value(1, false).toBool());
        });
    });
    // Arguments (Nome, Telefone, Fax); the new client's key.
    JanelasMenu::Registra(QStringLiteral("TCadClientes.IncluiClienteProspect"), [](QWidget *dono, const QVariantList &args) {
        return ComModulo([dono, &args] {
            TCadClientes c(dono);
            return c.IncluiClienteProspect(args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
        });
    });
}
