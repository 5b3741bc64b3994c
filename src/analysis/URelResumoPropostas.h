#pragma once
// Per represented firm, the documents whose proposal date falls in the
// period, split into open proposals, proposals closed into orders and
// cancelled ones, with the share of the closed value ("% Aprov.").

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

class TRelResumoPropostas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelResumoPropostas(QObject *dono = nullptr);
    ~TRelResumoPropostas() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(const TFiltroVendas &Filtro, TParametros &Parametros);

    TQuery qPropostas;

private:
    struct TSoma {
        int Qt[3] = {0, 0, 0};
        Moeda Vl[3];
    } m_soma;
};
