#pragma once
// Deliveries of an order: per item the ordered, delivered, cancelled and
// remaining quantities, the partial deliveries with their invoices (a
// delivery may write the rest of the item off as cancelled), and the
// installments of each delivery.

#include "data/DataSet.h"
#include "data/Moeda.h"
#include "orders/UJanelaPedido.h"

#include <QDateTime>

class QGroupBox;
class QLabel;
class QTableWidget;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDMPedidos;

// The delivery datasets over the orders module's current order and
// delivery item (TDMPedidos::CdPedidoAtual, CdItemEntregaAtual).
class TEntregasPedido : public QObject {
    Q_OBJECT
public:
    explicit TEntregasPedido(TDMPedidos &dm, QObject *dono = nullptr);

    TDMPedidos &DM;
    TQuery *const vwItensEntrega;      // the working table's items of the order
    TQuery *const vwEntregas;          // :CdPedido, :CdItem
    TTabela *const TabItensEntrega;    // :CdPedido, :CdItem, :DtEntrega, :NrNotaFiscal
    TTabela *const TabParcelasEntrega; // :CdPedido, :CdItem

    // Rebuilds the session's working table for the current order and opens
    // the items on it. A failing step is shown and the loading goes on.
    void CarregarItensEntrega();
    // The deliveries of vwItensEntrega's current item.
    void AbreEntregas();
    void AbreEntrega(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal);
    void AbreParcelas(int CdItem);
    // Writes the delivery's installments through the database.
    void GerarParcelas(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal);
    // Deletes the delivery with its installments, all or nothing.
    void ExcluirEntrega(int CdItem, const QDateTime &DtEntrega, const QString &NrNotaFiscal);
    // Unit value of a delivery: the price less the item's first discount, to cents.
    static Moeda UnitarioEntrega(Moeda VlProduto, Moeda PcDesconto);
    // An invoice number is a whole number other than 0, digits only.
    static bool NotaValida(const QString &NrNotaFiscal);
    // True when a business unit 1, 2 or 3 exists (the unit/carrier group shows).
    static bool ExistemUnidades();

    static const QString MsgErroGerarParcelas, MsgErroExcluirParcelas, MsgSomenteNumeros;
};

// One delivery of one item: dates, quantity, invoice, value, unit and
// carrier, observations, and the installments generated for it.
class TCadItensEntrega : public TJanelaPedido {
    Q_OBJECT
public:
    TCadItensEntrega(QWidget *dono, TDMPedidos &dm);
    ~TCadItensEntrega() override;

    // Controls first: the application's event filter sees them while the
    // datasets below are created.
    QGroupBox *gbUnidade = nullptr;
    QTableWidget *GradeParcelas = nullptr;
    QPushButton *btnGerarParcelas = nullptr;
    TCustomDBEdit *edQtEntrega = nullptr, *edNrNotaFiscal = nullptr, *edVlUnitario = nullptr, *edVlEntrega = nullptr,
                  *edCdUnidade = nullptr, *edCdTransportadora = nullptr;
    // Balance of the item when a new delivery is entered; 0 otherwise.
    Moeda QtSaldoItem;
    TEntregasPedido Dados;

    int Incluir(int CdItem, Moeda QtSaldo);
    int Alterar(int CdItem, const QString &NrNotaFiscal, const QDateTime &DtEntrega);
    void Excluir(int CdItem, const QString &NrNotaFiscal, const QDateTime &DtEntrega);

    // ---- handlers (public so tests drive them as the keyboard would)
    void QtEntregaExit();     // unit value and delivery value
    void NrNotaFiscalExit();  // refuses what is not a number other than 0
    void CdUnidadeExit();
    void CdTransportadoraExit();
    void btnGerarParcelasClick();

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    // Posts the delivery row after the invoice check; false when refused.
    void PostaEntrega();
    void PostaParcela();
    void MostraParcelas();
    void EditaParcela(int linha, int coluna);
    TCustomDBEdit *CodigoEntrega(class QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                                 const QString &descricao, const QString &browse, std::function<void()> saida);
    TDMPedidos &DM;
    bool m_mostrandoParcelas = false;
};

// One order's items with their balances and the deliveries of the current item.
class TCadEntregasPedido : public TJanelaPedido {
    Q_OBJECT
public:
    TCadEntregasPedido(QWidget *dono, TDMPedidos &dm);
    ~TCadEntregasPedido() override;

    TCustomMaskEdit *EditPedido = nullptr;
    QPushButton *btnConsultaPedidos = nullptr;
    QLabel *lbNrPedido = nullptr, *lbData = nullptr, *lbCliente = nullptr;
    QTableWidget *GradeItens = nullptr, *GradeEntregas = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr, *btnVerPedido = nullptr,
                *btnImprimir = nullptr;
    int CdPedido = 0;
    TEntregasPedido Dados;

    int Executa(int CdPedido);

    // ---- handlers
    // Leaving the order box: look-up and loading; an unknown order raises.
    void EditPedidoExit();
    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnVerPedidoClick();
    void btnImprimirClick();
    void CarregarItensEntrega();

public slots:
    void btnOKClick() override {}
    void btnCancelaClick() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    void MostraItens();
    void MostraEntregas();
    // Runs a delivery entry and loads the items again, also after an error.
    void Entrega(const std::function<void(TCadItensEntrega &)> &acao);
    void NaEntregaAtual(const std::function<void(TCadItensEntrega &, int, const QString &, const QDateTime &)> &acao);
    TDMPedidos &DM;
    bool m_carregando = false;
};

// Registers the deliveries window in the menu map.
void RegistraEntregasPedido();
