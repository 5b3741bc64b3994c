/*
 * Declares the country module, its edit window and its browse, which share one module pointer.
 */
#pragma once
// Countries: TDMPaises, TCadPaises, TBrwPaises.

#include "registry/UCadastro.h"

class TDMPaises : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMPaises(QObject *dono);
    ~TDMPaises() override;
    // Both members are other names for objects the base class holds, not new ones.
    TModeloGrade *const vwPaises = vw;
    TQuery *const TabPaises = Tab;
};
extern TDMPaises *DMPaises;

class TCadPaises : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadPaises(QWidget *dono);
};

class TBrwPaises : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwPaises(QWidget *dono = nullptr);
};
