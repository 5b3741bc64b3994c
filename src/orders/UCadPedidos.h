#pragma once
// The full entry window of quotes and orders: header with party defaults,
// notes, items, financial conditions with the installments, transport and
// addresses. The header is saved at the first tab change, so the order
// exists from then on; Cancela of a new order deletes it again.

#include "orders/UJanelaPedido.h"

#include <QHash>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDMPedidos;
class TDataSet;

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
    // A quote becomes an order dated today; a prospect named on it becomes a
    // client first.
    int FechaProposta();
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
    void DBEditCdMoedaExit();
    void DBEditCdObraExit();
    void DBEditCdStatusExit();
    void DBEditCdModeloExit();
    void DBEditCdTransportadoraExit(const QString &campo);
    void EditCdClienteExit();
    void ComboBox1Exit();
    void DBDateDtPedidoExit();
    // Leaving the quote date of a new quote: validity and number.
    void DBDate1Exit();
    // A typed sequence becomes the number's text.
    void DBEditPropostaSeqExit();
    // Warns when another order carries the firm's order number; false when
    // the clerk chose to correct it.
    bool DBEditPedidoFabricaExit();
    // The installments' base date follows the expected delivery.
    void DBDatePrevEntregaExit();
    void cbBaseCalculoComissaoExit();
    // Shows the commission controls that fit the firm.
    void ConfiguraComissao();
    // Addresses from a client (form 1), a delivery client (2) or a billing client (3).
    void PreencheEnderecos(int CdCliente, int CdClienteEntrega, int CdClienteCobranca);
    void AuxClienteExit(bool entrega);
    void sbUltimasVendasClick();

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
    QToolButton *sbUltimasVendas = nullptr;
    QComboBox *cbBaseCalculoComissao = nullptr;
    QLabel *lbComissao2 = nullptr;  // the agent's share: fraction or fixed
    // A code field's line: caption, the box holding code, button and
    // description, and the picker's name.
    struct TLinhaCodigo {
        QLabel *Rotulo = nullptr;
        QWidget *Linha = nullptr;
        QToolButton *Botao = nullptr;
        QWidget *Controle = nullptr;
        QString Escolha;
    };
    // By field name (lower case).
    TLinhaCodigo Linha(const QString &campo) const { return m_linhas.value(campo.toLower()); }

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
    // The dataset of a field: the addresses' row or the header.
    TDataSet *DadosDoCampo(const QString &campo) const;
    // A picker whose key goes into a header field; true when a key was picked.
    std::function<bool()> EscolhePedido(const QString &browse, const QString &campo,
                                        std::function<QVariantList()> args = {});
    // Branch and firm; agent, term and its details (both entries).
    void CamposFirma(QWidget *pai, class QGridLayout *g, int &lin);
    void CamposVendedor(QWidget *pai, class QGridLayout *g, int &lin, const QString &detalhes);
    QWidget *AbaGerais();
    QWidget *AbaObservacoes();
    QWidget *AbaItens();
    QWidget *AbaFinanceiro();
    QWidget *AbaTransporte();
    QWidget *ListaItens(QWidget *pai);
    QWidget *CampoCliente(QWidget *pai, QLabel *rotulo);
    TCustomDBEdit *PedidoFabrica();
    void EscolheCliente();
    void EscolheContato();
    // A code field with its caption, picker button and description. The exit
    // runs after a pick, or after every picker run when `sempreSaida`.
    TLinhaCodigo Codigo(QWidget *pai, class QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                        const QString &descricao, const QString &escolha, std::function<bool()> escolhe,
                        std::function<void()> saida, bool sempreSaida = false);
    // Shows the header lines and groups the settings ask for.
    void MostraGrupos(bool proposta);
    void AbreParcelas();
    void ComissaoParcelas();
    void AbreAuxiliar();
    void Edita();
    void AgenteExit(bool inserindo);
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
    QHash<QString, TLinhaCodigo> m_linhas;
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
