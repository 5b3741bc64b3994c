#include "UAbreJanela.h"

#include <QApplication>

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

QWidget *DonoNaoModal(QWidget *dono)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return dono;
    for (QWidget *w = dono; w; w = w->parentWidget())
        if (w == modal)
            return dono;
    return modal;
}
