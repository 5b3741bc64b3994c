#include "UAbreJanela.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

namespace {
TRoteiroJanelas g_roteiro;
}

void DefineRoteiroJanelas(TRoteiroJanelas roteiro) { g_roteiro = std::move(roteiro); }

QSize AreaLivreJanela(const QWidget &janela)
{
    const QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    const QSize livre = tela ? tela->availableGeometry().size() : QSize(1366, 740);
    return QSize(livre.width(), std::max(200, livre.height() - AlturaBarraTitulo));
}

void DaTamanhoNatural(QWidget &janela)
{
    if (janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    janela.ensurePolished();
    if (QLayout *l = janela.layout())
        l->activate();
    // Qt's own first sizing stops at two thirds of the screen, which
    // squeezes a tall form; the window asks for what its layout needs.
    const QSize livre = AreaLivreJanela(janela);
    const QSize natural =
        janela.sizeHint().expandedTo(janela.minimumSizeHint()).expandedTo(janela.minimumSize()).boundedTo(livre);
    const QSize atual = janela.testAttribute(Qt::WA_Resized) ? janela.size() : natural;
    janela.resize(atual.expandedTo(natural).boundedTo(livre).boundedTo(janela.maximumSize()));
}

int AbreModal(QDialog &janela)
{
    DaTamanhoNatural(janela);
    // What a window fills in as it shows (its data, its first page) may ask
    // for more room: it is measured again once shown.
    if (!g_roteiro) {
        QTimer::singleShot(0, &janela, [&janela] { DaTamanhoNatural(janela); });
        return janela.exec();
    }
    janela.show();
    DaTamanhoNatural(janela);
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
