/*
 * Registers lambdas under class names, so that a caller can run a window without including its
 * header. JanelasMenu entries run a window and answer an int; Escolhas entries run one as a picker
 * and answer a QVariant, which is left invalid when nothing was chosen. Windows are built on the
 * stack inside the lambda, so a result must be copied out before it returns. A name may stand in
 * both tables, once to open the window and once to choose from it.
 */
#include "UCadastrosInsumos.h"

#include "UGrupoProdutos.h"
#include "UGruposHierarquicos.h"
#include "UCadProdutosProducao.h"
#include "UDamProdutos.h"
#include "UInsumos.h"
#include "URelCustoProduto.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

void RegistraCadastrosInsumos()
{
    // Arguments: InAlterar, (ignored), type 0 products / 1 inputs.
    JanelasMenu::Registra(QStringLiteral("TBrwGrupoProdutos"), [](QWidget *dono, const QVariantList &a) {
        TBrwGrupoProdutos b(dono);
        // Missing arguments take the defaults given here, so an empty list opens the products
        // (type 0) with InAlterar false.
        b.Executa(a.value(0, false).toBool(), false, a.value(2, 0).toInt());
        return 0;
    });
    Escolhas::Registra(QStringLiteral("TBrwGrupoProdutos"), [](QWidget *dono, const QVariantList &a) -> QVariant {
        TBrwGrupoProdutos b(dono);
        // A key counts only after mrOk and when above 0; a cancel or a key that is no number falls
        // through to the invalid QVariant.
        if (b.Executa(false, false, a.value(2, 0).toInt()) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
            return b.ChaveSelecionada;
        return {};
    });
    // Arguments: InAlterar, (ignored), kind "I", "S" or "".
    JanelasMenu::Registra(QStringLiteral("TBrwInsumos"), [](QWidget *dono, const QVariantList &a) {
        TBrwInsumos b(dono);
        // A missing third argument is an invalid QVariant, whose text is empty, which is the kind
        // "".
        b.Executa(a.value(0, false).toBool(), false, a.value(2).toString());
        return 0;
    });
    Escolhas::Registra(QStringLiteral("TBrwInsumos"), [](QWidget *dono, const QVariantList &a) -> QVariant {
        TBrwInsumos b(dono);
        if (b.Executa(false, false, a.value(2).toString()) == TBrwPadrao::mrOk && b.ChaveSelecionada.toInt() > 0)
            return b.ChaveSelecionada;
        return {};
    });
    // The tree pickers give the chosen reference. Arguments: kind, code to select.
    Escolhas::Registra(QStringLiteral("TBrwGrupoProdutosHierarquico"), [](QWidget *dono, const QVariantList &a) -> QVariant {
        TBrwGrupoProdutosHierarquico b(dono);
        // The choice is read from DMInsumos, not from the window; without that module an mrOk
        // answers an empty string.
        if (b.Executa(false, false, a.value(0).toString(), a.value(1).toString()) == TBrwPadrao::mrOk)
            return DMInsumos ? DMInsumos->ReferenciaSelecionada : QString();
        return {};
    });
    JanelasMenu::Registra(QStringLiteral("TBrwGrupoProdutosHierarquico"), [](QWidget *dono, const QVariantList &a) {
        TBrwGrupoProdutosHierarquico b(dono);
        // Kind and code are arguments 2 and 3 here, but 0 and 1 in the picker of the same name.
        b.Executa(a.value(0, true).toBool(), false, a.value(2).toString(), a.value(3).toString());
        return 0;
    });
    Escolhas::Registra(QStringLiteral("TConInsumos"), [](QWidget *dono, const QVariantList &a) -> QVariant {
        TConInsumos c(dono);
        if (c.Executa(a.value(0).toString(), a.value(1).toString()) == TBrwPadrao::mrOk)
            return c.ReferenciaSelecionada;
        return {};
    });
    // Argument: the product; mrOk only when the sheet was confirmed.
    JanelasMenu::Registra(QStringLiteral("TCadProdutosProducao.Alterar"), [](QWidget *dono, const QVariantList &a) {
        // A products module that is already open is reused and keeps the new CdProdutoAtual;
        // otherwise one is made just for this call.
        const bool criou = DMProdutos == nullptr;
        if (criou)
            DMProdutos = new TDMProdutos(nullptr);
        DMProdutos->CdProdutoAtual = a.value(0).toInt();
        int r = 0;
        {
            // The inner block destroys the form before the module made for it is deleted.
            TCadProdutosProducao cad(dono);
            r = cad.Alterar();
        }
        if (criou)
            delete DMProdutos;
        return r;
    });
    // Argument: the product.
    JanelasMenu::Registra(QStringLiteral("TRelCustoProduto.Executar"), [](QWidget *, const QVariantList &a) {
        TRelCustoProduto r;
        r.Executar(a.value(0).toInt());
        return 0;
    });
}
