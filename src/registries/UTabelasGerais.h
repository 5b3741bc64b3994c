#pragma once
// The flat registries of the party side, each a data module over its whole
// table, an edit window and a browse: company groups (GrupoEmpresa),
// currencies (Moedas, deleted with their exchange rates), resources
// (Recursos), cargo natures and species (NaturezasCarga, EspeciesCarga) and
// holidays (Feriados).

#include "registry/UCadastro.h"

class QCheckBox;

// ---- company groups
class TDMGrupoEmpresa : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMGrupoEmpresa(QObject *dono);
    ~TDMGrupoEmpresa() override;
    TQuery *const TabGrupos = Tab;
};
extern TDMGrupoEmpresa *DMGrupoEmpresa;

class TCadGrupoEmpresa : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadGrupoEmpresa(QWidget *dono);
};

class TBrwGrupoEmpresa : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwGrupoEmpresa(QWidget *dono = nullptr);
};

// ---- currencies
class TDMMoedas : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMMoedas(QObject *dono);
    ~TDMMoedas() override;
    TQuery *const TabMoedas = Tab;
};
extern TDMMoedas *DMMoedas;

class TCadMoedas : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadMoedas(QWidget *dono);
    // Currency 1 is never deleted; one used by orders neither; otherwise,
    // after one confirmation, the currency goes with its exchange rates.
    bool Excluir();
};

class TBrwMoedas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwMoedas(QWidget *dono = nullptr);

protected:
    void Excluir(const QVariant &Chave) override;
};

// ---- resources
class TDMRecursos : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMRecursos(QObject *dono);
    ~TDMRecursos() override;
    TQuery *const TabRecursos = Tab;
    bool SomenteAtivos = true;
};
extern TDMRecursos *DMRecursos;

class TCadRecursos : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadRecursos(QWidget *dono);
    QCheckBox *cbAtivo;

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwRecursos : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwRecursos(QWidget *dono = nullptr);
    QCheckBox *cbSomenteAtivos;
    void Atualiza() override;

protected:
    void AbreConsulta() override;
};

// ---- cargo natures and species
class TDMNaturezasCarga : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMNaturezasCarga(QObject *dono);
    ~TDMNaturezasCarga() override;
};
extern TDMNaturezasCarga *DMNaturezasCarga;

class TCadNaturezasCarga : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadNaturezasCarga(QWidget *dono);
};

class TBrwNaturezasCarga : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwNaturezasCarga(QWidget *dono = nullptr);
};

class TDMEspeciesCarga : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMEspeciesCarga(QObject *dono);
    ~TDMEspeciesCarga() override;
};
extern TDMEspeciesCarga *DMEspeciesCarga;

class TCadEspeciesCarga : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadEspeciesCarga(QWidget *dono);
};

class TBrwEspeciesCarga : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwEspeciesCarga(QWidget *dono = nullptr);
};

// ---- holidays
class TDMFeriados : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMFeriados(QObject *dono);
    ~TDMFeriados() override;
    TQuery *const TabFeriados = Tab;
};
extern TDMFeriados *DMFeriados;

class TCadFeriados : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadFeriados(QWidget *dono);
};

class TBrwFeriados : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwFeriados(QWidget *dono = nullptr);
};
