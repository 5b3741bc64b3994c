#pragma once
// Tax classes (NBM) with their per-state rows: TDMClassificacoesFiscais,
// TCadClassificacoesFiscais, TCadClassificacoesFiscaisEstado,
// TBrwClassificacoesFiscais.

#include "registry/UCadastro.h"

class QCheckBox;
class QPushButton;
class TDBGrid;

class TDMClassificacoesFiscais : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMClassificacoesFiscais(QObject *dono);
    ~TDMClassificacoesFiscais() override;
    TQuery *const TabClassificacoesFiscais = Tab;
    TQuery *const TabEstados;        // per-state rows of the current class
    TModeloGrade *const vwEstados;   // their list
    // Reopens the per-state rows of the class's current code.
    void AbreEstados();
};
extern TDMClassificacoesFiscais *DMClassificacoesFiscais;

class TCadClassificacoesFiscaisEstado : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadClassificacoesFiscaisEstado(QWidget *dono);
    QString CdEstado;  // the row to alter or delete
    QCheckBox *chkSubstituicao;

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
    void AoMostrar() override;
    void AntesOK() override;
};

class TCadClassificacoesFiscais : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadClassificacoesFiscais(QWidget *dono);
    TDBGrid *grdEstados;
    QPushButton *btnIncluir, *btnAlterar, *btnExcluir;
    void Estado(int operacao);  // 0 Incluir, 1 Alterar, 2 Excluir

protected:
    void AoMostrar() override;
    void done(int r) override;
};

class TBrwClassificacoesFiscais : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwClassificacoesFiscais(QWidget *dono = nullptr);
};
