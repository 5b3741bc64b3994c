#pragma once
// The full entry window of quotes and orders: header with party defaults,
// notes, items, financial conditions with the installments, transport and
// addresses. The header is saved at the first tab change, so the order
// exists from then on; Cancela of a new order deletes it again.

#include "orders/UJanelaPedido.h"

#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDMPedidos;

class TCadPedidos : public TJanelaPedido {
    Q_OBJECT
public:
    TCadPedidos(QWidget *dono, TDMPedidos &dm);
    ~TCadPedidos() override;

    // ---- entries (on DM.CdPedidoAtual)
    int NovoPedido(bool InProposta);
    int AlteraPedido();
    void ConsultaPedido();
    void ExcluiPedido();
    void DuplicaPedido();
    void AtualizaItens();
    void Totaliza();

    // ---- handlers (public so tests drive them as the keyboard would)
    // Before a tab change: posts the header and the addresses; false keeps the tab.
    bool PageControl1Changing();
    void PageControl1Change();
    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnIncluirProdutosClick();
    void btnGerarParcelasClick();
    void btnExcluirParcelasClick();
    // Code fields: refusals raise (the window shows them and keeps the focus).
    void DBEditCdFornecedorExit();
    void DBEditCdVendedorExit();
    void DBEditCdCondicaoExit();
    void DBEditCdFilialExit();
    void DBEditCdListaPrecoExit();
    void DBEditCdTransportadoraExit(const QString &campo);
    void EditCdClienteExit();
    void ComboBox1Exit();
    void DBDateDtPedidoExit();
    // Addresses from a client (form 1), a delivery client (2) or a billing client (3).
    void PreencheEnderecos(int CdCliente, int CdClienteEntrega, int CdClienteCobranca);
    void AuxClienteExit(bool entrega);

    QTabWidget *PageControl1;
    TCustomMaskEdit *EditCdCliente;
    TCustomMaskEdit *EditDsCliente;
    QComboBox *ComboBox1;  // contact person
    QComboBox *cbFrete, *cbFreteRed, *cbDestino;
    QTableWidget *DBGrid1;       // items
    QTableWidget *GradeParcelas;
    QPushButton *btnIncluir, *btnAlterar, *btnExcluir, *btnIncluirProdutos;
    QLabel *lbQuantidade, *lbTotalSemIpi, *lbTotalComIpi;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Monta();
    QWidget *AbaGerais();
    QWidget *AbaObservacoes();
    QWidget *AbaItens();
    QWidget *AbaFinanceiro();
    QWidget *AbaTransporte();
    TCustomDBEdit *Codigo(QWidget *pai, class QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                          const QString &descricao, std::function<void()> escolhe, std::function<void()> saida);
    void AbreParcelas();
    void AbreAuxiliar();
    void Edita();
    void AgenteExit(bool inserindo);
    void ComissaoControles();
    int GridItem() const;
    void IncluiItens();

    TDMPedidos &DM;
    bool m_novo = false, m_somenteLeitura = false;
    int m_aba = 0;
    bool m_mudandoAba = false;
    // Values at opening, to tell changes.
    QVariant m_fornecedor, m_representante, m_condicao, m_baseComissao, m_pcComissao;
    QString m_cliente;
    QVariant m_clienteEntrega, m_clienteCobranca;
};

// Registers the order entry windows in the menu map.
void RegistraEntradaPedidos();
