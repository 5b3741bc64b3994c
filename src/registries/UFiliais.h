#pragma once
// Branches (the installation's own companies): TDMFiliais (whole table,
// typed text key, only branches of type 0), TCadFiliais, TBrwFiliais (also
// the branch picker).

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TDBCnpjCpf;

class TDMFiliais : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMFiliais(QObject *dono);
    ~TDMFiliais() override;
    TQuery *const TabFiliais = Tab;
    // The browse lists only active branches while this is set.
    bool SomenteAtivos = true;
};
extern TDMFiliais *DMFiliais;

class TCadFiliais : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadFiliais(QWidget *dono);
    TDBCnpjCpf *edtCnpj;
    QCheckBox *cbxAtivo, *cbxControlaNSU;
    QComboBox *cbRegraIcms, *cbRegraIpi, *cbRegimeTributario;
    QPushButton *sbPreencher;
    // Copies the installation's own data into the row.
    void PreencherConfig();


protected:
    void AoMostrar() override;
    void AntesOK() override;

private:
    void ConfereInscricao();
};

class TBrwFiliais : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwFiliais(QWidget *dono = nullptr);
    QCheckBox *CheckBox1;  // "SOMENTE ATIVOS"

protected:
    void AbreConsulta() override;
};
