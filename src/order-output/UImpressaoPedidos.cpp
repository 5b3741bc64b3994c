#include "order-output/UImpressaoPedidos.h"

#include "UMensagens.h"
#include "order-output/URelPedido.h"
#include "order-output/URelPedidoRetrato.h"
#include "orders/UDamPedidos.h"
#include "shell/UJanelasMenu.h"

#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace {
const QStringList Formatos{
    QStringLiteral("Paisagem (Padrão)"), QStringLiteral("Retrato (Bordas)"), QStringLiteral("Retrato (Simples)"),
    QStringLiteral("Grade (Tamanhos)"),  QStringLiteral("Grade (Retrato)"),  QStringLiteral("Retrato (Padrão)"),
    QStringLiteral("Retrato (Meia-Página)"),
};

// The layout's instance variable holds its window for the length of one
// print, also when the print fails.
template <class T>
class TInstancia {
public:
    TInstancia(T *&variavel, T *janela) : m_variavel(variavel) { m_variavel = janela; }
    ~TInstancia() { m_variavel = nullptr; }
    TInstancia(const TInstancia &) = delete;
    TInstancia &operator=(const TInstancia &) = delete;

private:
    T *&m_variavel;
};

// Runs a print on the orders module, made for it when no window owns one.
// A key as second argument (the price window's "Ver Pedido") becomes the
// current order.
int ComPedido(const QVariantList &a, const std::function<void()> &imprime)
{
    std::unique_ptr<TDMPedidos> proprio;
    if (!DMPedidos)
        proprio = std::make_unique<TDMPedidos>();
    if (a.value(1).toInt() > 0)
        DMPedidos->CdPedidoAtual = a.value(1).toInt();
    imprime();
    return 0;
}
} // namespace

QString MsgFormatoSemImpressao(int formato)
{
    return QStringLiteral("O formato de pedido \"%1\" ainda não tem impressão nesta versão. "
                          "Escolha \"Paisagem (Padrão)\" ou \"Retrato (Bordas)\" na Configuração.")
        .arg(Formatos.value(formato));
}

void RegistraImpressaoPedidos()
{
    JanelasMenu::Registra(QStringLiteral("TRelPedido.ImprimirPedido"), [](QWidget *dono, const QVariantList &a) {
        return ComPedido(a, [&] {
            TRelPedido janela(dono);
            TInstancia<TRelPedido> instancia(RelPedido, &janela);
            janela.ImprimirPedido(a.value(0).toString());
        });
    });
    JanelasMenu::Registra(QStringLiteral("TRelPedidoRetrato.ImprimirPedido"), [](QWidget *dono, const QVariantList &a) {
        return ComPedido(a, [&] {
            TRelPedidoRetrato janela(dono);
            TInstancia<TRelPedidoRetrato> instancia(RelPedidoRetrato, &janela);
            janela.ImprimirPedido();
        });
    });
    for (int formato = 2; formato <= 6; ++formato)
        JanelasMenu::Registra(ImpressaoPedido::LayoutPedido(formato) + QStringLiteral(".ImprimirPedido"),
                              [formato](QWidget *, const QVariantList &) {
                                  MostraMensagem(MsgFormatoSemImpressao(formato), TTipoMensagem::Aviso);
                                  return 0;
                              });
}
