#include "UAbreJanela.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <algorithm>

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
    const QRect antes = janela.geometry();
    janela.resize(atual.expandedTo(natural).boundedTo(livre).boundedTo(janela.maximumSize()));
    if (!janela.isVisible() || janela.size() == antes.size())
        return;
    // Grown once shown: it keeps its centre and stays inside the free area,
    // below its title bar.
    const QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry().adjusted(0, AlturaBarraTitulo, 0, 0);
    QRect r(QPoint(0, 0), janela.size());
    r.moveCenter(antes.center());
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
    janela.setGeometry(r);
}

int AbreModal(QDialog &janela)
{
    // A window's natural size is known once it shows (its fields laid out,
    // its data and first page filled in): it is given then.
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
