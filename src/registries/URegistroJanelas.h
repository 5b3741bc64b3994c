#pragma once
// How a registry unit offers its browse to the main menu and its picker to
// the other units, and the check of a code field whose code is text.

#include "registry/UCadastro.h"
#include "registry/UEscolhas.h"
#include "URotinasBanco.h"
#include "shell/UJanelasMenu.h"

#include <functional>

// The menu opens the browse with (InAlterar, InMultiSelecao), (true, false)
// by default.
template <class TBrw>
void RegistraBrowse(const QString &nome)
{
    JanelasMenu::Registra(nome, [](QWidget *dono, const QVariantList &args) {
        TBrw janela(dono);
        janela.Executa(args.value(0, true).toBool(), args.value(1, false).toBool());
        return 0;
    });
}

// The browse as a single picker under its class name; `prepara` receives the
// caller's arguments before the window is shown (a filter).
template <class TBrw>
void RegistraEscolha(const QString &nome, std::function<void(TBrw &, const QVariantList &)> prepara = {})
{
    Escolhas::Registra(nome, [prepara](QWidget *dono, const QVariantList &args) {
        TBrw b(dono);
        if (prepara)
            prepara(b, args);
        return b.Executa(false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
    });
}

// A code field made by TCadPadrao::CampoCodigo whose code is text (branch,
// occupation): leaving it, unless towards Cancela, with a code `existe` does
// not find focuses it and fails with "<rotulo> não cadastrado(a) !".
void ConfereCodigoTexto(TCadPadrao &cad, TCustomDBEdit *edit, const QString &rotulo,
                        std::function<bool(const QString &)> existe);

// The detail rows of the master's current row: the edit dataset `tab` by its
// parameter `parametro`, and the grid `grade` over `sqlGrade` (":parametro"
// in its condition, `chave` its key), both for the master's `campoMestre`;
// none while the master is a new row.
void AbreDetalhe(TDataSet &mestre, const QString &campoMestre, TQuery &tab, const QString &parametro,
                 TModeloGrade &grade, const QString &sqlGrade, const QStringList &chave);
