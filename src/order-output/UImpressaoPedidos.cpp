/*
 * Puts one opener per order layout, plus one for the quote, into the JanelasMenu table under a
 * text key ending in the print method's name. When an opener runs, ComPedido first makes sure an
 * orders module exists and sets its current order; then the layout is built on the stack,
 * published in its global pointer, printed and destroyed. The arguments go by position: 0 is the
 * text for layouts that take one, 1 an optional order key.
 */
#include "order-output/UImpressaoPedidos.h"

#include "order-output/URelPedido.h"
#include "order-output/URelPedidoRetrato.h"
#include "order-output/URelPedidoGrade.h"
#include "order-output/URelPedidoRetrato2.h"
#include "order-output/URelPedidoRetrato3.h"
#include "order-output/URelPedidoRetratoSimples.h"
#include "order-output/URelProposta.h"
#include "orders/UDamPedidos.h"
#include "shell/UJanelasMenu.h"

#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace {

// The layout's instance variable holds its window for the length of one
// print, also when the print fails.
template <class T>
class TInstancia {
public:
    // Keeps a reference to the global pointer itself, so the destructor can set it back to null,
    // also while an exception unwinds.
    TInstancia(T *&variavel, T *janela) : m_variavel(variavel) { m_variavel = janela; }
    ~TInstancia() { m_variavel = nullptr; }
    // A copy's destructor would clear the pointer while the print still needs it.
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
    // Filled only when DMPedidos is null. The next lines go through DMPedidos, so constructing the
    // module has to set that global. It is released after imprime() returns, so it outlives the
    // layout.
    std::unique_ptr<TDMPedidos> proprio;
    if (!DMPedidos)
        proprio = std::make_unique<TDMPedidos>();
    // A missing or non-numeric argument reads as 0 and leaves the current order alone: {"F"} keeps
    // it, {"F", 1520} switches to 1520.
    if (a.value(1).toInt() > 0)
        DMPedidos->CdPedidoAtual = a.value(1).toInt();
    imprime();
    return 0;
}

// A layout's entry on the orders module; layouts that take a price mode
// get the caller's.
template <class T>
void Registra(int formato, T *&variavel)
{
    JanelasMenu::Registra(ImpressaoPedido::LayoutPedido(formato) + QStringLiteral(".ImprimirPedido"),
                          [&variavel](QWidget *dono, const QVariantList &a) {
                              return ComPedido(a, [&] {
                                  T janela(dono);
                                  // Declared after janela, so it is destroyed first and the global
                                  // is cleared before the window goes.
                                  TInstancia<T> instancia(variavel, &janela);
                                  // Decided at compile time for each T, so a layout without a text
                                  // parameter still compiles.
                                  if constexpr (requires { janela.ImprimirPedido(QString()); })
                                      janela.ImprimirPedido(a.value(0).toString());
                                  else
                                      janela.ImprimirPedido();
                              });
                          });
}
} // namespace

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
    // Written out because the quote's method is ImprimirProposta, which the Registra template does
    // not call.
    JanelasMenu::Registra(ImpressaoPedido::Proposta + QStringLiteral(".ImprimirProposta"),
                          [](QWidget *dono, const QVariantList &a) {
                              return ComPedido(a, [&] {
                                  TRelProposta janela(dono);
                                  TInstancia<TRelProposta> instancia(RelProposta, &janela);
                                  janela.ImprimirProposta();
                              });
                          });
    Registra<TRelPedidoRetratoSimples>(2, RelPedidoRetratoSimples);
    Registra<TRelPedidoGrade>(3, RelPedidoGrade);
    Registra<TRelPedidoGradeRetrato>(4, RelPedidoGradeRetrato);
    Registra<TRelPedidoRetrato2>(5, RelPedidoRetrato2);
    Registra<TRelPedidoRetrato3>(6, RelPedidoRetrato3);
}
