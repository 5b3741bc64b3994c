#pragma once
// Employees: the parties of kind 4 of Fornecedores, edited by
// TCadFuncionarios with their weekly working hours. TDMFuncionarios holds
// the one row being edited and the saving rules parties share.

#include "registry/UCadastro.h"

#include <QDateTime>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBCnpjCpf;

class TDMFuncionarios : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMFuncionarios(QObject *dono);
    ~TDMFuncionarios() override;
    TQuery *const TabFornecedores = Tab;
    int CdFornecedorAtual = 0;  // the posted key after every post

    // The four hour columns of each day, Monday to Sunday: start, break
    // start, break end, end.
    static const QStringList &ColunasDia(int dia);
    // Hours of the week: per day |break start - start| when both are set
    // plus |end - break end| when both are set.
    static double HorasSemanais(TDataSet &ds);
};
extern TDMFuncionarios *DMFuncionarios;

class TCadFuncionarios : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadFuncionarios(QWidget *dono);
    QTabWidget *PageControl1;
    TDBCnpjCpf *edtCpf;
    QCheckBox *cbxAtivo;
    QLineEdit *EditTotalHoras;
    QPushButton *btnRepetir;
    QLabel *lblEmail;

    void CalculaHorasSemanais();
    void RepetirTodosDias();


protected:
    void AoMostrar() override;
    void AntesOK() override;
};
