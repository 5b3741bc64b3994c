#pragma once
// Data module of the installation's configuration row (table Config): the
// row itself, the descriptions of its default codes and the lookup queries
// the configuration window also uses to check typed codes. Saving the row
// reloads the settings cache (through CacheSessao, session/ULoginSQL.h).

#include "data/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class TDMConfiguracoes : public QObject {
    Q_OBJECT
public:
    // Opens the row; when that fails the server's message is shown and
    // TabConfiguracoes stays closed.
    explicit TDMConfiguracoes(QObject *dono = nullptr);
    ~TDMConfiguracoes() override;

    // The Config row, ordered by CdConfiguracao (the first row is the one in
    // use). Windows bind their controls to it directly.
    TTabela *TabConfiguracoes;

    // Set by every data change of the row; the configuration window clears it
    // when shown and reads it before abandoning an edit.
    bool InAlterado = false;

    // Lookups by one key parameter, named after the key column.
    TQuery *qCidade;          // Cidades: DsCidade, DsDDD, CdEstado, CdCidadeNacional
    TQuery *qMoeda;           // Moedas: DsSigla
    TQuery *qRepresentante;   // Represen: DsFantasia, DsRepresentante
    TQuery *qFilial;          // Filiais: DsFilial, InTipo (text key)
    TQuery *qModeProp;        // ModeProp: DsModelo
    TQuery *qFornecedor;      // Fornecedores: DsFantasia, DsFornecedor
    TQuery *qNaturezas;       // NaturezasFiscais: DsNaturezaFiscal (text key)
    TQuery *qRecurso;         // Recursos: DsRecurso
    TQuery *qNaturezaCarga;   // NaturezasCarga: DsNaturezaCarga
    TQuery *qEspecieCarga;    // EspeciesCarga: DsEspecieCarga
    TQuery *qTransportadora;  // Transpor: DsTransportadora
    TQuery *qAlmoxarifado;    // Almoxarifados: DsAlmoxarifado
    TQuery *qClasse;          // Classes: DsClasse (text key)
    TQuery *qMotivo;          // MotivosBloqueio: CdMotivoBloqueio, DsMotivoBloqueio

    // Columns the row must have; opening fails when one is missing (an
    // outdated database).
    static const QStringList &CamposPersistentes();

private:
    void CalculaDescricoes(TDataSet &ds);
    void AntesDeGravar(TDataSet &ds);
    void DepoisDeGravar(TDataSet &ds);
    void MarcaAlterado() { InAlterado = true; }

    QPointer<TDMConfiguracoes> m_anterior;
};

// The instance most recently created and still alive; null when none.
extern TDMConfiguracoes *DMConfiguracoes;
