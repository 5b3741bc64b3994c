#pragma once
// How a registry unit offers its browse to the main menu and as a picker.

#include "browse/UBrwPadrao.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

// The menu runs the browse with the map's (InAlterar, InMultiSelecao),
// (true, false) when the map gives none.
template <class TBrw>
void RegistraBrowse(const QString &nome)
{
    JanelasMenu::Registra(nome, [](QWidget *dono, const QVariantList &args) {
        TBrw janela(dono);
        janela.Executa(args.value(0, true).toBool(), args.value(1, false).toBool());
        return 0;
    });
}

// The single picker of the browse: the picked key, or null.
template <class TBrw>
void RegistraEscolha(const QString &nome)
{
    Escolhas::Registra(nome, [](QWidget *dono, const QVariantList &) -> QVariant {
        TBrw janela(dono);
        return janela.Executa(false, false) == TBrwPadrao::mrOk ? janela.ChaveSelecionada : QVariant();
    });
}

template <class TBrw>
void RegistraBrowseEEscolha(const QString &nome)
{
    RegistraBrowse<TBrw>(nome);
    RegistraEscolha<TBrw>(nome);
}
