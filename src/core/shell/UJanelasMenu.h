#pragma once
// The one table through which the main window opens every window of its menu
// and toolbar. A subsystem registers the windows it builds when the program
// starts; an item whose window is not registered stays in the menu, disabled.
// It also keeps the list of print windows now open, which the open-report
// guard reads.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class QWidget;

// Creates the window with `dono` as owner, runs it with the arguments of the
// menu map, frees it and returns its result (1 when a new record or document
// was saved). Errors propagate to the main window, which shows them.
using TAbreJanela = std::function<int(QWidget *dono, const QVariantList &argumentos)>;
// Creates a data module owned by `dono`; the main window frees it when the
// entry it serves (a new record, a new order and its print) is over.
using TCriaModulo = std::function<std::unique_ptr<QObject>(QObject *dono)>;

namespace JanelasMenu {
// `nome` is the window's entry as the map names it ("TBrwClientes",
// "TCadClientes.Incluir", "TRelPedido.ImprimirPedido"); a second registration
// replaces the first. An empty opener removes it.
void Registra(const QString &nome, TAbreJanela abre);
void RegistraModulo(const QString &nome, TCriaModulo cria);
bool Existe(const QString &nome);
QStringList Nomes();  // every registered window, in name order
bool ExisteModulo(const QString &nome);
// Runs the registered opener; 0 when none is registered.
int Abre(const QString &nome, QWidget *dono, const QVariantList &argumentos = {});
// Null when none is registered.
std::unique_ptr<QObject> CriaModulo(const QString &nome, QObject *dono);
} // namespace JanelasMenu

// Print windows that are open now, by class name ("TRelProposta",
// "TRelPedido", ...). A print window marks itself for as long as it exists,
// its preview included, with a TRelatorioAberto.
namespace RelatoriosAbertos {
bool Aberto(const QString &nome);
QStringList Lista();
} // namespace RelatoriosAbertos

class TRelatorioAberto {
public:
    explicit TRelatorioAberto(const QString &nome);
    ~TRelatorioAberto();
    TRelatorioAberto(const TRelatorioAberto &) = delete;
    TRelatorioAberto &operator=(const TRelatorioAberto &) = delete;

private:
    QString m_nome;
};

// The prints of one order, shared by every window that prints the current
// order (DMPedidos.CdPedidoAtual): the quote layout and the order layouts
// 0 to 6 chosen by the configured order format. Each print marks its layout
// open for as long as it runs, which the guard reads.
namespace ImpressaoPedido {
extern const QString MsgRelatorioAberto;  // "Fechar o Relatório que está aberto !"
extern const QString Proposta;            // "TRelProposta"
extern const QStringList LayoutsPedido;   // by format 0..6
// Raises EErro with MsgRelatorioAberto while any of those prints is open.
void VerificaRelatorioAberto();
// The layout of a format; empty for one out of range.
QString LayoutPedido(int formato);
// The configured format's layout (empty without configuration).
QString LayoutConfigurado();
// Whether the print is installed (registered).
bool ExisteProposta();
bool ExistePedido();
void ImprimeProposta(QWidget *dono);
// Layouts 0 and 2 print the copy named by Via ("F" firm, "C" client).
void ImprimePedido(QWidget *dono, const QString &Via);
} // namespace ImpressaoPedido

// The one layout choice of an order print: the window of the configured
// order format prints the current order (DMPedidos.CdPedidoAtual), marked
// open while it runs; a format outside 0 to 6 prints nothing.
void ImprimirPedidoConfigurado(QWidget *Dono, const QString &Via);
