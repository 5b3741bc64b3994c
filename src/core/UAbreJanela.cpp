#include "UAbreJanela.h"

namespace {
TRoteiroJanelas g_roteiro;
}

void DefineRoteiroJanelas(TRoteiroJanelas roteiro) { g_roteiro = std::move(roteiro); }

int AbreModal(QDialog &janela)
{
    if (!g_roteiro)
        return janela.exec();
    janela.show();
    const int resultado = g_roteiro(janela);
    janela.hide();
    return resultado;
}
