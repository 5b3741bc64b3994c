#pragma once
// Collections, whose status is pushed to their products (TDMColecoes,
// TCadColecoes, TBrwColecoes), and warehouses, warehouse 1 kept
// (TDMAlmoxarifados, TCadAlmoxarifados, TBrwAlmoxarifados).

#include "registry/UCadastro.h"

class QCheckBox;

// A registry of description and status whose window has the box "Ativo ?".
class TCadComStatus : public TCadPadrao {
    Q_OBJECT
public:
    TCadComStatus(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm,
                  const QString &rotuloDescricao);
    QCheckBox *chkAtivo;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TDMColecoes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMColecoes(QObject *dono);
    ~TDMColecoes() override;
    TQuery *const TabColecoes = Tab;
    // Every product of the collection takes its status.
    static void PropagaStatus(int CdColecao, const QVariant &InStatus);
};
extern TDMColecoes *DMColecoes;

class TCadColecoes : public TCadComStatus {
    Q_OBJECT
public:
    explicit TCadColecoes(QWidget *dono);

public slots:
    void btnOKClick() override;
};

class TBrwColecoes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwColecoes(QWidget *dono = nullptr);
};

class TDMAlmoxarifados : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMAlmoxarifados(QObject *dono);
    ~TDMAlmoxarifados() override;
    TQuery *const TabAlmoxarifados = Tab;
};
extern TDMAlmoxarifados *DMAlmoxarifados;

class TCadAlmoxarifados : public TCadComStatus {
    Q_OBJECT
public:
    explicit TCadAlmoxarifados(QWidget *dono);
    // Warehouse 1 is refused before the question.
    bool Excluir();
};

class TBrwAlmoxarifados : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwAlmoxarifados(QWidget *dono = nullptr);

protected:
    void Excluir(const QVariant &Chave) override;
};
