#pragma once
// The client reports over the client working table, grouped by city: the
// analytic one (a block of contact, registration and commercial data per
// client, the firms it is linked to and, optionally, its last order with each
// firm) and the synthetic one (one line per client).

#include "UDamRelClientes.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"

#include <QHash>

class TRelClientesBase : public TRelVendasPadrao {
    Q_OBJECT
public:
    TRelClientesBase(const QString &nome, TOrientacaoPapel orientacao, QObject *dono);

    TQuery qClientes;
    int QtClientes = 0;  // detail rows printed
    TRelGrupo *grpCidade;
    TRelRotulo *lblCidade, *lblPopulacao;

protected:
    // Fills the table through the current data module (one of its own when
    // none was given), reads it; false when nothing was selected.
    bool Monta(const QStringList &Cabecalho, const TFiltroClientes &Filtro, TDMRelClientes *dm);
    virtual void Carrega() {}  // side reads of the selected rows
    QString Campo(const char *nome);
};

class TRelClientes : public TRelClientesBase {
    Q_OBJECT
public:
    explicit TRelClientes(QObject *dono = nullptr);

    bool ExibirUltimasVendas = true;
    TDMRelClientes *DMRelClientes = nullptr;  // the filter's; own one when null

    void Imprimir(const QStringList &Cabecalho, const TFiltroClientes &Filtro, bool ExibirUltimasVendas);

    // One line of the last-sales block, from fixed-width columns.
    static QString LinhaUltimaVenda(const QDateTime &DtFechamento, const QString &Numero, const QString &Fantasia,
                                     const QString &Valor, const QString &DsCondicaoCalc, const QString &DsCondicao,
                                     const QString &Transportadora, const QList<double> &Descontos);

protected:
    void Carrega() override;

private:
    QHash<int, QString> m_representadas;
    QHash<int, QStringList> m_ultimasVendas;
    QHash<int, QString> m_feriados;
};

class TRelClientesSintetico : public TRelClientesBase {
    Q_OBJECT
public:
    explicit TRelClientesSintetico(QObject *dono = nullptr);

    int Exibir = 0;  // 0 registrations, 1 address
    TDMRelClientes *DMRelClientes = nullptr;

    void Imprimir(const QStringList &Cabecalho, const TFiltroClientes &Filtro, int Exibir);

protected:
    void Carrega() override;

private:
    QHash<int, QString> m_representadasCidade;
    TRelRotulo *m_titulos[3];
    TRelRotulo *m_fabrica, *m_documento, *m_ie;
};
