#pragma once
// Job positions with their hourly value and monthly salary (220 hours a
// month): TDMCargosSalarios (whole table), TCadCargosSalarios,
// TBrwCargosSalarios (the position picker).

#include "data/Moeda.h"
#include "registry/UCadastro.h"

class QLineEdit;

class TDMCargosSalarios : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCargosSalarios(QObject *dono);
    ~TDMCargosSalarios() override;
    TQuery *const TabCargosSalarios = Tab;

    // The monthly salary of an hourly value and back, 220 hours to the
    // month, rounded to cents.
    static Moeda SalarioDaHora(Moeda VlHora);
    static Moeda HoraDoSalario(Moeda VlSalario);
};
extern TDMCargosSalarios *DMCargosSalarios;

class TCadCargosSalarios : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCargosSalarios(QWidget *dono);
    QLineEdit *EditCdInsumo;  // the input's reference code

protected:
    void AoMostrar() override;

private:
    void SaiHora(bool daHora);
    void ConfereInsumo();
    void EscolheInsumo();
};

class TBrwCargosSalarios : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCargosSalarios(QWidget *dono = nullptr);
};
