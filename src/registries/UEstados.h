#pragma once
// States (UF) with their ICMS rates: TDMEstados (whole table, typed key),
// TCadEstados with the rates by destination, TCadEstadoAliquota, TBrwEstados.

#include "registry/UCadastro.h"

class TDBGridEdicao;
class QPushButton;

class TDMEstados : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMEstados(QObject *dono);
    ~TDMEstados() override;
    TQuery *const TabEstados = Tab;
    TQuery *const TabAliquotas;     // rates of the current state by destination
    // Reopens the rates of the current state row (none for a new one).
    void AbreAliquotas();
};
extern TDMEstados *DMEstados;

class TCadEstadoAliquota : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadEstadoAliquota(QWidget *dono);
    QString CdEstadoDestino;  // the rate row to alter or delete

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
};

class TCadEstados : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadEstados(QWidget *dono);
    TDBGridEdicao *grdAliquotas;  // the rates, typed in place or through the rate window
    QPushButton *btnIncluir, *btnAlterar, *btnExcluir;

protected:
    void AoMostrar() override;

private:
    void Aliquota(int operacao);
};

class TBrwEstados : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwEstados(QWidget *dono = nullptr);
};
