/*
 * Ties window names to the code that opens them, so that the menu can ask for an administration
 * window by its name alone. Browses go through a template, while each dialog gets a lambda that
 * builds it on the stack, runs it and returns its result.
 */
#include "URegistraAdministracao.h"

#include "UBrwUsuarios.h"
#include "UCadBackup.h"
#include "UConsultas.h"
#include "UConAuditoria.h"
#include "USetores.h"
#include "registries/URegistroJanelas.h"
#include "session/ULoginSQL.h"

void RegistraAdministracao()
{
    RegistraBrowse<TBrwUsuarios>(QStringLiteral("TBrwUsuarios"));
    // The login in use changes its own password from the menu.
    JanelasMenu::Registra(QStringLiteral("TCadAlteraSenha"), [](QWidget *dono, const QVariantList &args) {
        TCadAlteraSenha janela(dono);
        // Without a first argument the user in session is taken, or an empty name when nobody is
        // logged in.
        return janela.Executa(args.value(0, Login ? Login->DsUsuario : QString()).toString());
    });
    JanelasMenu::Registra(QStringLiteral("TConAuditoria"), [](QWidget *dono, const QVariantList &) {
        TConAuditoria janela(dono);
        return janela.Executa();
    });
    RegistraBrowse<TBrwSetores>(QStringLiteral("TBrwSetores"));
    JanelasMenu::Registra(QStringLiteral("TCadBackup"), [](QWidget *dono, const QVariantList &) {
        TCadBackup janela(dono);
        return janela.Executa();
    });
    RegistraBrowse<TBrwConsultas>(QStringLiteral("TBrwConsultas"));
    RegistraEscolha<TBrwSetores>(QStringLiteral("TBrwSetores"));
}
