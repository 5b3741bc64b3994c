#pragma once
// Activities (branches of business of a client): TDMAtividades (whole
// table), TCadAtividades, TBrwAtividades (also the activity picker).

#include "registry/UCadastro.h"

class TDMAtividades : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMAtividades(QObject *dono);
    ~TDMAtividades() override;
    TQuery *const TabAtividades = Tab;
};
extern TDMAtividades *DMAtividades;

class TCadAtividades : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadAtividades(QWidget *dono);
};

class TBrwAtividades : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwAtividades(QWidget *dono = nullptr);
};
