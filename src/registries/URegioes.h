/*
 * Declares the region registry's module, edit window and browse; the edit window works on the
 * module DMRegioes points to.
 */
#pragma once
// Regions: TDMRegioes (whole table), TCadRegioes, TBrwRegioes.

#include "registry/UCadastro.h"

class TDMRegioes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMRegioes(QObject *dono);
    ~TDMRegioes() override;
    // Another name for the inherited Tab, not a second dataset.
    TQuery *const TabRegioes = Tab;
};
extern TDMRegioes *DMRegioes;

class TCadRegioes : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadRegioes(QWidget *dono);
};

class TBrwRegioes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwRegioes(QWidget *dono = nullptr);
};
