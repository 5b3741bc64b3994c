#include "dialogs/ULiberaRelatorio.h"

#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "dialogs/USelSenha.h"

bool LiberaRelatorio(QWidget *dono)
{
    // Before the settings exist the switch reads as off, as an empty cache does.
    if (!DMParametros || !DMParametros->InSenhaRelatorios)
        return true;
    if (Login && Login->CdRepresentante > 0)
        return true;
    TSelSenha selSenha(dono);
    return selSenha.Executar(true) == TSelSenha::mrOk;
}
