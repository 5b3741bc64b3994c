/*
 * Declares the data module, edit window and browse for units of measure, tied together by one
 * global module pointer.
 */
#pragma once
// Units of measure ("Embalagem"): TDMUnidadesMedida (whole table),
// TCadUnidadesMedida, TBrwUnidadesMedida.

#include "registry/UCadastro.h"

class TDMUnidadesMedida : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMUnidadesMedida(QObject *dono);
    ~TDMUnidadesMedida() override;
    // Another name for the inherited Tab, not a second query: opening or moving one moves the
    // other.
    TQuery *const TabUnidadesMedida = Tab;
};
extern TDMUnidadesMedida *DMUnidadesMedida;

class TCadUnidadesMedida : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadUnidadesMedida(QWidget *dono);
};

class TBrwUnidadesMedida : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwUnidadesMedida(QWidget *dono = nullptr);
};
