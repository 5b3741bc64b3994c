#pragma once
// Banks and the installation's accounts: TDMBancosContas (the banks as a
// whole table, the accounts of one bank), TCadBancos with the bank's
// accounts, TCadContas, TBrwBancosContas (also the bank picker).

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TDBGrid;

class TDMBancosContas : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMBancosContas(QObject *dono);
    ~TDMBancosContas() override;
    TQuery *const TabBancos = Tab;
    TQuery *const TabContas;        // accounts of the current bank, "Outras" left out
    TModeloGrade *const vwContas;   // the bank window's account list

    // Reopens the accounts of the current bank (none while it is new).
    void AbreContas();
    // Withdraws the account's last remittance: the titles of that account
    // and remittance lose their remittance marks and the account's number
    // goes down by one, both or neither. Throws when the account no longer
    // holds that number (another user) or the database refuses.
    void ExcluiRemessa(const QString &NrConta, int NrRemessa);
};
extern TDMBancosContas *DMBancosContas;

class TCadContas : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadContas(QWidget *dono);
    QString NrContaAtual;  // the account Alterar and Excluir work on
    QComboBox *cbTipoConta;
    QCheckBox *cbxFluxo, *cbxStatus;
    QPushButton *btnExcluirRemessa;
    void ExcluirRemessa();

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
    void AoMostrar() override;
    void AntesOK() override;

private:
    void EscolhePasta();
};

class TCadBancos : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadBancos(QWidget *dono);
    QTabWidget *PageControl1;
    TDBGrid *grdContas;
    QPushButton *btnIncluir, *btnAlterar, *btnExcluir;

protected:
    void AoMostrar() override;

private:
    void MudouPagina(int pagina);
    void Conta(int operacao);
    bool m_voltando = false;
};

class TBrwBancosContas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwBancosContas(QWidget *dono = nullptr);
};
