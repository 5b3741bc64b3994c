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
    bool Simples() const { return m_simples; }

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

    // Controls the simple entry lacks stay null there.
    QTabWidget *PageControl1 = nullptr;
    TCustomMaskEdit *EditCdCliente = nullptr;
    TCustomMaskEdit *EditDsCliente = nullptr;
    QComboBox *ComboBox1 = nullptr;  // contact person
    QComboBox *cbFrete = nullptr, *cbFreteRed = nullptr, *cbDestino = nullptr;
    QTableWidget *DBGrid1 = nullptr;  // items
    QTableWidget *GradeParcelas = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr, *btnIncluirProdutos = nullptr;
    QLabel *lbQuantidade = nullptr, *lbTotalSemIpi = nullptr, *lbTotalComIpi = nullptr;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    // The one-page entry: essential header fields, items and totals.
    TCadPedidos(QWidget *dono, TDMPedidos &dm, bool simples);
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Monta();
    void MontaSimples();
    // A picker whose key goes into a header field.
    std::function<void()> EscolhePedido(const QString &browse, const QString &campo, const QVariantList &args = {});
    // Branch and firm; agent, term and its details (both entries).
    void CamposFirma(QWidget *pai, class QGridLayout *g, int &lin);
    void CamposVendedor(QWidget *pai, class QGridLayout *g, int &lin, const QString &detalhes);
    QWidget *AbaGerais();
    QWidget *AbaObservacoes();
    QWidget *AbaItens();
    QWidget *AbaFinanceiro();
    QWidget *AbaTransporte();
    QWidget *ListaItens(QWidget *pai);
    QWidget *CampoCliente(QWidget *pai);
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
    const bool m_simples = false;
    bool m_novo = false, m_somenteLeitura = false;
    int m_aba = 0;
    bool m_mudandoAba = false;
    bool m_incluindo = false;  // the item loop runs
    // Values at opening, to tell changes.
    QVariant m_fornecedor, m_representante, m_condicao, m_baseComissao, m_pcComissao;
    QString m_cliente;
    QVariant m_clienteEntrega, m_clienteCobranca;
};

// The simple entry of a new order or quote on one page: no installments,
// and a client may be given by name only.
class TCadPedidosLight : public TCadPedidos {
    Q_OBJECT
public:
    TCadPedidosLight(QWidget *dono, TDMPedidos &dm) : TCadPedidos(dono, dm, true) {}
};

// Registers the order entry windows in the menu map.
void RegistraEntradaPedidos();
