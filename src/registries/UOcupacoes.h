#pragma once
// Occupations (the national occupation classification): TDMOcupacoes (list +
// row by its typed text key), TCadOcupacoes, TBrwOcupacoes (the occupation
// picker).

#include "registry/UCadastro.h"

class QCheckBox;

class TDMOcupacoes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMOcupacoes(QObject *dono);
    ~TDMOcupacoes() override;
    TModeloGrade *const vwOcupacoes = vw;
    TQuery *const TabOcupacoes = Tab;
};
extern TDMOcupacoes *DMOcupacoes;

class TCadOcupacoes : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadOcupacoes(QWidget *dono);
    QCheckBox *cbxCreditaEmpresa;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwOcupacoes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwOcupacoes(QWidget *dono = nullptr);
};
