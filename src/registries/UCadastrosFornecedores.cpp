/*
 * Opens the firm, unit and commission-rule windows by name, for the menu and the pickers. The rule
 * and new-firm entries work on a global data module: they borrow it when it exists, otherwise
 * create it for the call and delete it once the window is gone. The three rule operations share
 * RegraComissao, which first opens the rules of one fixed party and then runs the window on them.
 */
#include "UCadastrosFornecedores.h"

#include "UBrwFornecedores.h"
#include "UCadFornecedores.h"
#include "UDamConfigComissao.h"
#include "UDamFornecedores.h"
#include "UUnidades.h"
#include "data/Sql.h"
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
    // The result's type follows the request: a multiple pick gives a list even when one row was
    // chosen, a single pick the bare key.
    if (multipla)
        return b.ListaSelecionados;
    return b.ChaveSelecionada;
}
} // namespace

namespace {
// The rule window as the party windows open it: Incluir (origin, firm,
// agent, product, client), Alterar (origin, rule, read-only), Excluir
// (origin, rule). The origin ("F", "R", "P", "C") names the fixed party.
int RegraComissao(QWidget *dono, const QString &operacao, const QVariantList &a)
{
    const bool criou = !DMConfigComissao;
    if (criou)
        DMConfigComissao = new TDMConfigComissao(nullptr);
    // Declared before cad, so it is destroyed after it: the window never outlives its module, on
    // the early return 0 as well.
    struct TLibera {
        bool criou;
        ~TLibera()
        {
            if (criou)
                delete DMConfigComissao;
        }
    } libera{criou};
    const QString origem = a.value(0).toString();
    static const QStringList origens = {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("C")};
    static const QStringList campos = {QStringLiteral("CdFornecedor"), QStringLiteral("CdRepresentante"),
                                       QStringLiteral("CdProduto"), QStringLiteral("CdCliente")};
    // origens and campos run in parallel, so one index gives both. An unknown origin yields -1,
    // which is raised to 0 and treated as "F".
    const int parte = std::max<int>(0, origens.indexOf(origem));
    TCadConfigComissao cad(dono);
    if (operacao == QLatin1String("Incluir")) {
        // The party keys follow the origin in the same order as campos: for "P", parte is 2 and
        // the product key is read from a[3].
        DMConfigComissao->AbreRegras(campos[parte], a.value(1 + parte));
        return cad.Incluir(origem, a.value(1).toInt(), a.value(2).toInt(), a.value(3).toInt(), a.value(4).toInt());
    }
    const int regra = a.value(1).toInt();
    // Only the rule's key is given here, so its party is read from the rule itself. The column
    // name cannot be a bound parameter and comes from the fixed list; the key is bound.
    DMConfigComissao->AbreRegras(
        campos[parte], ValorUnico(QStringLiteral("SELECT %1 FROM ConfigComissao WHERE CdConfigComissao = :r").arg(campos[parte]),
                                  {{QStringLiteral("r"), regra}}));
    // Alterar and Excluir get no key, so the dataset must stand on the rule first; a rule not
    // found answers 0.
    if (!DMConfigComissao->TabConfigComissao->Locate(QStringLiteral("CdConfigComissao"), {regra}))
        return 0;
    if (operacao == QLatin1String("Alterar"))
        return cad.Alterar(origem, a.value(2).toBool());
    return cad.Excluir(origem) ? 1 : 0;
}
} // namespace

void RegistraCadastrosFornecedores()
{
    // op is captured by copy because the handler runs long after the loop variable is gone.
    for (const QString &op : {QStringLiteral("Incluir"), QStringLiteral("Alterar"), QStringLiteral("Excluir")})
        JanelasMenu::Registra(QStringLiteral("TCadConfigComissao.") + op,
                              [op](QWidget *dono, const QVariantList &a) { return RegraComissao(dono, op, a); });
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
            // The inner block destroys the window before the module it uses may be deleted below.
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
