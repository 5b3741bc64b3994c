#include "UCadastrosFornecedores.h"

#include "UBrwFornecedores.h"
#include "UCadFornecedores.h"
#include "UDamConfigComissao.h"
#include "UDamFornecedores.h"
#include "UUnidades.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

namespace {
// Picks a party of the kind `argumentos[0]` (-1 keeps the module's kind);
// with `argumentos[1]` true, several, handed back as a list of keys.
QVariant EscolheFornecedor(QWidget *dono, const QVariantList &argumentos)
{
    TBrwFornecedores b(dono);
    b.InProdutos = argumentos.value(2, 0).toInt();
    const bool multipla = argumentos.value(1, false).toBool();
    if (b.Executa(argumentos.value(0, 0).toInt(), false, multipla) != TBrwPadrao::mrOk)
        return QVariant();
    if (multipla)
        return b.ListaSelecionados;
    return b.ChaveSelecionada;
}
} // namespace

void RegistraCadastrosFornecedores()
{
    Escolhas::Registra(QStringLiteral("TBrwFornecedores"), EscolheFornecedor);
    Escolhas::Registra(QStringLiteral("TBrwUnidades"),
                       [](QWidget *dono, const QVariantList &) { return EscolheCadastro<TBrwUnidades>(dono); });
    JanelasMenu::Registra(QStringLiteral("TBrwFornecedores"), [](QWidget *dono, const QVariantList &args) {
        TBrwFornecedores b(dono);
        b.Executa(args.value(0, 0).toInt(), args.value(1, true).toBool(), args.value(2, false).toBool());
        return 0;
    });
    JanelasMenu::RegistraModulo(QStringLiteral("TDMFornecedores"), [](QObject *dono) -> std::unique_ptr<QObject> {
        auto dm = std::make_unique<TDMFornecedores>(dono);
        DMFornecedores = dm.get();
        return dm;
    });
    // "Nova" of the toolbar: one new firm; the menu repeats while saved.
    JanelasMenu::Registra(QStringLiteral("TCadFornecedores.Incluir"), [](QWidget *dono, const QVariantList &) {
        const bool criou = !DMFornecedores;
        if (criou)
            DMFornecedores = new TDMFornecedores(nullptr);
        int r = 0;
        {
            TCadFornecedores cad(dono);
            DMFornecedores->CdFornecedorAtual = 0;
            r = cad.Incluir();
        }
        if (criou)
            delete DMFornecedores;
        return r == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TBrwUnidades"), [](QWidget *dono, const QVariantList &args) {
        TBrwUnidades b(dono);
        b.Executa(args.value(0, true).toBool(), args.value(1, false).toBool());
        return 0;
    });
}
