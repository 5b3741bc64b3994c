#pragma once
// Business units: TDMUnidades (whole table in description order),
// TCadUnidades, TBrwUnidades; and TCadFornecedorUnidade, one unit of the
// represented firm being edited.

#include "registry/UCadastro.h"

class TDMUnidades : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMUnidades(QObject *dono);
    ~TDMUnidades() override;
    TQuery *const TabUnidades = Tab;
};
extern TDMUnidades *DMUnidades;

class TCadUnidades : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadUnidades(QWidget *dono);
};

class TBrwUnidades : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwUnidades(QWidget *dono = nullptr);
};

// Edits the current row of DMFornecedores->TabUnidades.
class TCadFornecedorUnidade : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadFornecedorUnidade(QWidget *dono);

public slots:
    void btnCancelaClick() override;

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
};
