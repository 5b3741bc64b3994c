/*
 * Ties the price windows to names, for callers that do not include their classes. JanelasMenu
 * entries open a window and answer 0; Escolhas entries answer the chosen key, or an invalid
 * QVariant when nothing was chosen. TBrwListaPrecos is in both: the menu entry takes two flags
 * from the caller, while the picker ignores its arguments and passes false for both.
 */
#include "UCadastrosPrecos.h"

#include "UConCalculaPrecoProduto.h"
#include "UConReajustePrecos.h"
#include "UListaPrecos.h"
#include "UNaturezasFiscais.h"
#include "USelProduto.h"
#include "registry/UEscolhas.h"
#include "UAbreJanela.h"
#include "shell/UJanelasMenu.h"

void RegistraPrecos()
{
    JanelasMenu::Registra(QStringLiteral("TBrwListaPrecos"), [](QWidget *dono, const QVariantList &args) {
        TBrwListaPrecos janela(dono);
        janela.Executa(args.value(0, true).toBool(), args.value(1, false).toBool());
        return 0;
    });
    JanelasMenu::Registra(QStringLiteral("TConCalculaPrecoProduto"), [](QWidget *dono, const QVariantList &) {
        TConCalculaPrecoProduto janela(dono);
        // The outcome of the window is not passed on: the entry answers 0 however it was closed.
        AbreModal(janela);
        return 0;
    });
    JanelasMenu::Registra(QStringLiteral("TConReajustePrecos"), [](QWidget *dono, const QVariantList &) {
        TConReajustePrecos janela(dono);
        AbreModal(janela);
        return 0;
    });
    // Several products for one code: the key of the one taken.
    Escolhas::Registra(QStringLiteral("TSelProduto"), [](QWidget *dono, const QVariantList &args) -> QVariant {
        TSelProduto s(dono);
        // A result of 1 with a code of 0 still counts as no choice.
        if (s.Executar(args.value(0).toString()) == 1 && s.CdProdutoSelecionado > 0)
            return s.CdProdutoSelecionado;
        return QVariant();
    });
    // A picked list is one above 0.
    Escolhas::Registra(QStringLiteral("TBrwListaPrecos"), [](QWidget *dono, const QVariantList &) -> QVariant {
        TBrwListaPrecos b(dono);
        if (b.Executa(false, false) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
            return b.ChaveSelecionada;
        return QVariant();
    });
    // Arguments: the kept flag, the operation ("E", "S" or empty) and the state.
    Escolhas::Registra(QStringLiteral("TBrwNaturezas"), [](QWidget *dono, const QVariantList &args) -> QVariant {
        TBrwNaturezas b(dono);
        // This key is tested as text, so any non-blank key is accepted instead of a number above
        // 0.
        if (b.Executa(false, args.value(0, false).toBool(), args.value(1).toString(), args.value(2).toString()) ==
                TBrwPadrao::mrOk &&
            !b.ChaveSelecionada.toString().trimmed().isEmpty())
            return b.ChaveSelecionada;
        return QVariant();
    });
}
