#pragma once
// The statement of each bank account for a period: its balance before the
// period, then every movement with its entry or exit and the running
// balance, optionally with the titles each movement settled. An account
// with a balance and no movement in the period shows its balance alone.

#include "data/DataSet.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "report/URelPadrao.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

struct TFiltroMovimento {
    int InData = 0;         // 0 accounting date (DtVencimento), 1 payment date (DtEmissao)
    QDateTime DtInicial, DtFinal;
    int InConciliacao = 0;  // 0 all, 1 reconciled only, 2 not reconciled only
    QString CdFilial, CdBanco, NrConta;  // empty = no filter
    bool ExibirTitulos = false;
};

class TRelMovimentoFinanceiro : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelMovimentoFinanceiro(QObject *dono = nullptr);
    ~TRelMovimentoFinanceiro() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroMovimento &Filtro);
    // Reads the rows; false when there are none.
    bool Monta(const QStringList &Cabecalho, const TFiltroMovimento &Filtro);
    static QString Sql(const TFiltroMovimento &Filtro, TParametros &Parametros);

    TQuery qMovimentos;
    // The settled titles of the listed movements, by movement.
    struct TTituloBaixado {
        QString NrDocumento, DsClienteFornecedor;
        Moeda VlBaixado;
    };
    QHash<int, QVector<TTituloBaixado>> Titulos;

private:
    TFiltroMovimento m_filtro;
    Moeda m_saldo;
    const QVector<TTituloBaixado> *m_titulos = nullptr;
    int m_linhaTitulo = 0;
};
