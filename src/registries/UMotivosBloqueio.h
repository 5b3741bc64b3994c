/*
 * Declares the module, edit window and browse for reasons, with one shared module pointer that the
 * windows work through.
 */
#pragma once
// Block and cancellation reasons: TDMMotivosBloqueio (whole table),
// TCadMotivosBloqueio, TBrwMotivosBloqueio (also the reason picker).

#include "registry/UCadastro.h"

class QComboBox;

class TDMMotivosBloqueio : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMMotivosBloqueio(QObject *dono);
    ~TDMMotivosBloqueio() override;
    // Another name for the query inherited from the base, not a second query; the base constructor
    // has to set Tab first.
    TQuery *const TabMotivosBloqueio = Tab;
};
extern TDMMotivosBloqueio *DMMotivosBloqueio;

class TCadMotivosBloqueio : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadMotivosBloqueio(QWidget *dono);
    QComboBox *cbAlertaPedido, *cbTipo;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwMotivosBloqueio : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwMotivosBloqueio(QWidget *dono = nullptr);
};
