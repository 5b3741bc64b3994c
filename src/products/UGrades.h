/*
 * Declares thin subclasses that supply a data module or its settings, while the shared bases hold
 * the behaviour. Windows take their module from the globals when they are constructed.
 */
#pragma once
// Size grids with their sizes and colour cards with their colours:
// TDMGrades, TCadGrades, TCadItensGrade, TBrwGrades; TDMCartelas,
// TCadCartelas, TCadItensCartela, TBrwCartelas.

#include "UCadastroItens.h"

class TDMGrades : public TDMCabecalhoItens {
    Q_OBJECT
public:
    explicit TDMGrades(QObject *dono);
    ~TDMGrades() override;
    // Another name for the base's query, not a second dataset. It can be initialised here because
    // the base constructor has already run.
    TQuery *const TabGrades = Tab;
    // A reference, so writing it changes the base's CdAtual and the other way round.
    int &CdGradeAtual = CdAtual;
};
extern TDMGrades *DMGrades;

class TCadItensGrade : public TCadItensCabecalho {
    Q_OBJECT
public:
    // Needs DMGrades to be non-null, as it is dereferenced here.
    explicit TCadItensGrade(QWidget *dono) : TCadItensCabecalho(dono, *DMGrades) {}
};

class TCadGrades : public TCadCabecalhoItens {
    Q_OBJECT
public:
    explicit TCadGrades(QWidget *dono);
};

class TBrwGrades : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwGrades(QWidget *dono = nullptr);
};

class TDMCartelas : public TDMCabecalhoItens {
    Q_OBJECT
public:
    explicit TDMCartelas(QObject *dono);
    ~TDMCartelas() override;
    TQuery *const TabCartelas = Tab;
    // Shares storage with CdAtual, like CdGradeAtual above.
    int &CdCartelaAtual = CdAtual;
};
extern TDMCartelas *DMCartelas;

class TCadItensCartela : public TCadItensCabecalho {
    Q_OBJECT
public:
    explicit TCadItensCartela(QWidget *dono) : TCadItensCabecalho(dono, *DMCartelas) {}
};

class TCadCartelas : public TCadCabecalhoItens {
    Q_OBJECT
public:
    explicit TCadCartelas(QWidget *dono);
};

class TBrwCartelas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCartelas(QWidget *dono = nullptr);
};
