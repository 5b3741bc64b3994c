#include "UMensagens.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
TRoteiroMensagens g_roteiro;

// The window a message belongs over, so it never opens behind the others:
// the modal window in front, else the active one, else (the program not yet
// given the keyboard by the window manager) a shown modal dialog or the main
// window.
QWidget *Janela()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    QWidget *principal = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        if (w->isModal())
            return w;
        if (!principal && w->inherits("QMainWindow"))
            principal = w;
    }
    return principal;
}
} // namespace

void DefineRoteiroMensagens(TRoteiroMensagens roteiro) { g_roteiro = std::move(roteiro); }

void MostraMensagem(const QString &texto, TTipoMensagem tipo)
{
    if (g_roteiro) {
        g_roteiro(tipo, texto);
        return;
    }
    const QString titulo = QApplication::applicationName();
    switch (tipo) {
    case TTipoMensagem::Erro:
        QMessageBox::critical(Janela(), titulo, texto);
        break;
    case TTipoMensagem::Aviso:
        QMessageBox::warning(Janela(), titulo, texto);
        break;
    default:
        QMessageBox::information(Janela(), titulo, texto);
        break;
    }
}

bool Pergunta(const QString &texto, TTipoMensagem icone)
{
    if (g_roteiro)
        return g_roteiro(TTipoMensagem::Pergunta, texto);
    QMessageBox caixa(icone == TTipoMensagem::Aviso ? QMessageBox::Warning : QMessageBox::Question,
                      QApplication::applicationName(), texto, QMessageBox::NoButton, Janela());
    QPushButton *sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    caixa.setDefaultButton(nao);
    caixa.exec();
    return caixa.clickedButton() == sim;
}
