#pragma once
// Sectors (departments a user may be tied to): TDMSetores, TCadSetores and
// TBrwSetores, the sector picker of the user form, which creates, edits and
// deletes them too.

#include "registry/UCadastro.h"

class QCheckBox;

class TDMSetores : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMSetores(QObject *dono);
    ~TDMSetores() override;
    TQuery *const TabSetores = Tab;
    bool SomenteAtivos = true;
};
extern TDMSetores *DMSetores;

class TCadSetores : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadSetores(QWidget *dono);
    QCheckBox *cbAtivo;

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwSetores : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwSetores(QWidget *dono = nullptr);
    QCheckBox *cbSomenteAtivos;
    void Atualiza() override;

protected:
    void AbreConsulta() override;
};
