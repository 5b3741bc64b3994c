#pragma once
// The financial registries: management classes (TDMClasses, TCadClasses,
// TBrwClasses, also the class picker), collection types with their wallet
// per bank (TDMTiposCobranca, TCadTiposCobranca, TCadTiposCobrancaBancos,
// TBrwTiposCobranca) and notaries (TDMCartorios, TCadCartorios,
// TBrwCartorios). RegistraCadastrosFinanceiros offers the browses to the
// main menu and the pickers to the other windows.

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TDBCnpjCpf;
class TDBGrid;

// ---- Management classes

class TDMClasses : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMClasses(QObject *dono);
    ~TDMClasses() override;
    TQuery *const TabClasses = Tab;
};
extern TDMClasses *DMClasses;

class TCadClasses : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadClasses(QWidget *dono);
    QComboBox *cbTipo, *cbNatureza;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwClasses : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwClasses(QWidget *dono = nullptr);
};

// ---- Collection types and their wallets

class TDMTiposCobranca : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMTiposCobranca(QObject *dono);
    ~TDMTiposCobranca() override;
    TQuery *const TabTiposCobranca = Tab;
    TQuery *const TabBancos;        // wallets of the current type
    TModeloGrade *const vwBancos;   // the wallets grid
    // Reopens the wallets of the current type (none while it is new).
    void AbreBancos();
};
extern TDMTiposCobranca *DMTiposCobranca;

class TCadTiposCobrancaBancos : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadTiposCobrancaBancos(QWidget *dono);
    QString CdBanco;  // the wallet to alter or delete

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
};

class TCadTiposCobranca : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadTiposCobranca(QWidget *dono);
    QComboBox *cbForma;
    QCheckBox *cbxSolicitaConta, *cbxCobrancaExterna;
    QGroupBox *gbCarteiras;
    TDBGrid *grdBancos;
    QPushButton *btnIncluirBanco, *btnAlterarBanco, *btnExcluirBanco;

protected:
    void AoMostrar() override;
    void AntesOK() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void Carteira(int operacao);
};

class TBrwTiposCobranca : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwTiposCobranca(QWidget *dono = nullptr);
};

// ---- Notaries

class TDMCartorios : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCartorios(QObject *dono);
    ~TDMCartorios() override;
    TQuery *const TabCartorios = Tab;
    bool SomenteAtivos = true;  // the browse lists only active notaries
};
extern TDMCartorios *DMCartorios;

class TCadCartorios : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCartorios(QWidget *dono);
    TDBCnpjCpf *edtCnpj;
    QCheckBox *cbxAtivo;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwCartorios : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCartorios(QWidget *dono = nullptr);
    QCheckBox *CheckBox1;  // "SOMENTE ATIVOS"

protected:
    void AbreConsulta() override;
};

void RegistraCadastrosFinanceiros();
