#pragma once
// Cities: TDMCidades (list + row by key), TCadCidades, TBrwCidades (also the
// city picker, which hands back the picked city's state and IBGE code).

#include "registry/UCadastro.h"

class QComboBox;

class TDMCidades : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCidades(QObject *dono);
    ~TDMCidades() override;
    TModeloGrade *const vwCidades = vw;
    TQuery *const TabCidades = Tab;
};
extern TDMCidades *DMCidades;

class TCadCidades : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCidades(QWidget *dono);
    QComboBox *cbEstados;
    // One item per state, "Name [UF]"; the city's state selected (the first
    // item when none matches).
    void PreencheEstados();

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PodeExcluir() override;

private:
    void EscolheEstado();
};

class TBrwCidades : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCidades(QWidget *dono = nullptr);
    // Picked values besides the key.
    QString CdCidadeNacional, CdEstado;

public slots:
    void DBGrid1DblClick() override;
};
