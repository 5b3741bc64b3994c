#pragma once
// Sales agents ("Vendedores", table Represen): TDMRepresentantes (list and
// row by key, regions served), TCadRepresentantes (pages "Dados Gerais",
// "Configurações", "Regiões Atendidas") and TBrwRepresentantes, browse and
// picker of the agents.

#include "UCadParte.h"

class TDMRepresentantes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMRepresentantes(QObject *dono);
    ~TDMRepresentantes() override;
    TQuery *const TabRepresentantes = Tab;
    TQuery *const TabRegioes;        // RegiRepr of the agent
    TModeloGrade *const vwRegioes;   // the regions grid
    TModeloGrade *const vwComissoes; // the agent's commission rules
    bool SomenteAtivos = true;       // the list's "SOMENTE ATIVOS"

    QString SqlListaAtual() const;
    int CdRepresentanteAtual() const;
    // (Re)opens the regions and rules of the current agent.
    void AbreRegioes();
    void AbreComissoes();
    // Adds each region once; a region the agent already serves is skipped
    // without a message. The number added.
    int IncluiRegioes(const QList<int> &regioes);
};
extern TDMRepresentantes *DMRepresentantes;

class TCadRepresentantes : public TCadParte {
    Q_OBJECT
public:
    explicit TCadRepresentantes(QWidget *dono);
    ~TCadRepresentantes() override;
    QCheckBox *cbRomaneios;
    TSubLista *Regioes, *Comissoes;

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PodeExcluir() override;
    void AbreSubListas() override;

private:
    void IncluiRegioes();
    void AlteraRegiao();
    void ExcluiRegiao();
    void Regra(const QString &operacao);
};

class TBrwRepresentantes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwRepresentantes(QWidget *dono = nullptr);
    QCheckBox *cbSomenteAtivos;
    void Atualiza() override;

protected:
    void AbreConsulta() override;
};
