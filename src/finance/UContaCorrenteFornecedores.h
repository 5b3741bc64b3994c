#pragma once
// The current account with each represented firm: credits (what the firm
// owes the agency) and debits, typed by hand or tied to an order
// installment (those are kept by the order side and only shown here), and
// the month-by-month statement with a running balance per firm.

#include "registry/UCadastro.h"
#include "report/URelPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

class QComboBox;
class QToolButton;

class TDMContaCorrenteFornecedores : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMContaCorrenteFornecedores(QObject *dono = nullptr);
    ~TDMContaCorrenteFornecedores() override;
    int CdFornecedorFiltro = 0;  // 0 = all firms
};
extern TDMContaCorrenteFornecedores *DMContaCorrenteFornecedores;

class TCadContaCorrenteFornecedores : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadContaCorrenteFornecedores(QWidget *dono);
    static const QString MsgAutomatico;

protected:
    void AoMostrar() override;
};

class TBrwContaCorrenteFornecedores : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwContaCorrenteFornecedores(QWidget *dono = nullptr);
    QComboBox *cbFornecedor;
    QToolButton *btnRelatorio;

public slots:
    void btnRelatorioClick();

protected:
    void AbreConsulta() override;
    void Excluir(const QVariant &Chave) override;
    void FormShow() override;
};

class TRelContaCorrenteFornecedores : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelContaCorrenteFornecedores(QObject *dono = nullptr);
    ~TRelContaCorrenteFornecedores() override;

    // CdFornecedor 0: every firm, each with its own balance.
    void Imprimir(int CdFornecedor);
    bool Monta(int CdFornecedor);
    TQuery qExtrato;

private:
    TRelRotulo *QRFornecedor, *QRMes, *QRSubDebito, *QRSubCredito, *QRSubSaldo, *QRTotal;
    Moeda m_debito, m_credito;
};

void RegistraContaCorrenteFornecedores();
