#pragma once
// A commission payment item (PedidosComissoes): what a represented firm paid
// the agency on one installment of an order, with the agent's share of it
// and the date the firm passes it on. The arithmetic is in free routines so
// the dialog only binds its controls to them.

#include "data/Moeda.h"

#include <QDate>
#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDateEdt;
class TRealEdit;

// The date a firm passes a commission on, for a client payment on
// `DtPagamento`: day `Dia` (31 = the month's last day) of the payment's
// month, or of the next one when `Mes` is not 0. A day the month does not
// have is lowered by one, at most twice; a null date (and the reason in
// `Erro`) when the date still does not exist.
QDate DataRepasseComissao(const QDate &DtPagamento, int Dia, int Mes, QString *Erro = nullptr);
// The commission following a changed payment: VlPagamento / Anterior x
// VlComissao, to four places (computed without rounding the ratio first).
Moeda ComissaoProporcional(Moeda VlPagamento, Moeda Anterior, Moeda VlComissao);
// The agent's share of a payment item: kind 0 a fraction of the commission,
// kind 1 a percentage of the payment, both rounded to cents; false (and
// nothing computed) for any other kind.
bool ParteVendedor(int InComissao2, Moeda PcComissao2, Moeda VlComissao, Moeda VlPagamento, Moeda &VlComissao2);

// The statement date proposed for new items: today each time the
// commission control opens.
inline QDate DtRelatorioComissao;

class TCadItensComissao : public QDialog {
    Q_OBJECT
public:
    explicit TCadItensComissao(QWidget *dono = nullptr);
    ~TCadItensComissao() override;

    // New item for DMPedidos->CdPedidoAtual (or the order the user types
    // when 0); the dialog's result.
    int IncluiPagamento();
    // The item (CdPedidoAtual, CdItemComissaoAtual) for change; 0 when it
    // does not exist.
    int AlteraPagamento();
    // Asks and deletes the item; true when deleted.
    bool ExcluiPagamento();
    // The order's installments with an open commission above 0.01; false
    // when there is none.
    bool CarregaParcelas();

    QLineEdit *edRelatorio, *edPedido, *edDocumento;
    TDateEdt *edDataRelatorio, *edPagtoCliente, *edRepasse;
    QComboBox *cbParcela;
    TRealEdit *edValorPago, *edPercentual, *edComissao;
    QPushButton *btnOK, *btnCancela;

    // The installment the clerk chose in the list of the control: a new item
    // starts on it when it is still open (else on the first open one).
    int CdParcelaProposta = 0;

    static const QString MsgSemParcelas;  // "Este Pedido não possui parcelas geradas !"

    // Exit steps of the fields (also run by the tests).
    void SaiPedido();
    void SaiParcela();
    void SaiValorPago();
    void SaiPagtoCliente();
    void SaiComissao();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void btnOKClick();
    void btnCancelaClick();
    void LePedido(int CdPedido, bool comPercentual);
    void Mostra();  // the row's values into the controls
    void Grava();   // the controls into the row
    QWidget *Controle(const QString &campo) const;
    bool Novo() const;

    QHash<QWidget *, void (TCadItensComissao::*)()> m_saidas;
    QHash<TRealEdit *, QString> m_mostrado;  // each value's text as last shown
    int m_inComissao2 = -1;
    Moeda m_pcComissao2;
    Moeda m_ultimoValor;
    bool m_podeFechar = false;
};
