#pragma once
// Commission control: the order installments whose commission is still open
// ("Em Aberto") or already received ("Baixadas"), per represented firm, and
// the payment items the agency records on them (TCadItensComissao).

#include "browse/UBrwPadrao.h"
#include "data/ModeloGrade.h"

class QComboBox;
class QToolButton;
class TDMPedidos;

class TBrwComissoes : public TBrwPadrao {
    Q_OBJECT
public:
    explicit TBrwComissoes(QWidget *dono = nullptr);
    ~TBrwComissoes() override;

    int Executa(bool InAlterar);
    void Atualiza() override;
    // Raises while an order print in layout 0 or a quote print is open.
    static void VerificaRelatorioAberto();
    static const QString MsgRelatorioAberto;

    // Represented-firm filter of the list (0 = all).
    static int CdFornecedorComissao;

    TModeloGrade vwPedidosComissoes;
    QToolButton *btnEmAberto, *btnBaixadas, *btnPedido;
    QComboBox *cbFornecedor;
    bool EmAberto() const;

public slots:
    void DBGrid1DblClick() override;
    void btnAlterarClick() override;
    void btnIncluirClick() override;
    void btnExcluirClick() override;
    void btnPedidoClick();

protected:
    void AbreConsulta() override;
    void FormShow() override;

private:
    void Visao(bool aberto, bool atualiza = true);
    // Runs an action on the current row's order and item, then refreshes.
    void Acao(bool exigeLinha, const std::function<void(int pedido, int item)> &acao);
    TDMPedidos *m_dm = nullptr;
    bool m_criou = false;
    int m_pedidoMantido = 0;
};

// The commission control and the current account with the represented
// firms on the main menu.
void RegistraComissoes();
