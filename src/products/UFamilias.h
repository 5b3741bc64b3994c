#pragma once
// Families: TDMFamilias (list vwFamilias + one row TabFamilias), TCadFamilias,
// TBrwFamilias.

#include "registry/UCadastro.h"

class TDMFamilias : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMFamilias(QObject *dono);
    ~TDMFamilias() override;
    TModeloGrade *const vwFamilias = vw;
    TQuery *const TabFamilias = Tab;
    QVariant &CdFamiliaAtual = ChaveAtual;
};
extern TDMFamilias *DMFamilias;

class TCadFamilias : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadFamilias(QWidget *dono);
};

class TBrwFamilias : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwFamilias(QWidget *dono = nullptr);

protected:
    // Reference, then description, whatever the remembered column.
    void AbreConsulta() override;
};

// The represented-firm picker of another unit (kind 0, represented firms);
// null when nothing was picked or no picker is registered.
QVariant EscolheFornecedor(QWidget *dono);
