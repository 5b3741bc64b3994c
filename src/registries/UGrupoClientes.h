/*
 * Declares the module, edit window and list for client types, where both windows work on the
 * dataset of the shared DMGrupoClientes.
 */
#pragma once
// Client types: TDMGrupoClientes (whole table), TCadGrupoClientes,
// TBrwGrupoClientes (also the client-type picker).

#include "registry/UCadastro.h"

class TDMGrupoClientes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMGrupoClientes(QObject *dono);
    ~TDMGrupoClientes() override;
    // Another name for the inherited dataset, not a second one; the pointer cannot be redirected.
    TQuery *const TabGrupos = Tab;
};
extern TDMGrupoClientes *DMGrupoClientes;

class TCadGrupoClientes : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadGrupoClientes(QWidget *dono);
};

class TBrwGrupoClientes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwGrupoClientes(QWidget *dono = nullptr);
};
