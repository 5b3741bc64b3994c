#pragma once
// The working table of the client reports and of the city coverage: the
// clients a client filter selects (one row each, optionally followed by the
// cities without a client), or, per city with coordinates and represented
// firm, the ideal points of sale its population supports, the actual points
// (clients with a recent order of the firm) and the reach. The table is the
// session's own (TEMP, one fixed name), so no other login sees or drops it;
// freeing the module drops it. Every value reaches the server bound.

#include <QDateTime>
#include <QObject>
#include <QString>

class TConexao;

// The values of the client filter.
struct TFiltroClientes {
    int CdCliente = 0, CdCidade = 0, CdRegiao = 0, CdGrupo = 0, CdCategoria = 0, CdCondicao = 0,
        CdMotivoBloqueio = 0;
    int CdRepresentante = 0;  // -1: the clients without an agent
    int CdFornecedor = 0;
    int NrDias = 0;           // the window of SemPedido
    bool SemPedido = false, CodigoFabrica = false, CidadeSemCliente = false;
    QDateTime DtPedidoInicial, DtPedidoFinal;  // null: no period
    int InTipoPessoa = 2;     // 0 natural person, 1 company, 2 all
    int InStatus = 2;         // 0 inactive, 1 active, 2 all
    int AnaliseRepresentada = 0;  // 0 register, 1 recent orders, 2 invoiced, 3 served cities
    int AnaliseVendedor = 0;      // 0 register, 1 recent orders
    int InTipo = 0;               // 0 clients, 1 contacts/prospects
    QString CdEstado;
};

class TDMRelClientes : public QObject {
    Q_OBJECT
public:
    explicit TDMRelClientes(QObject *dono = nullptr, TConexao *conexao = nullptr);
    ~TDMRelClientes() override;  // drops the table

    static const QString NomeTabela;  // "pg_temp.RelClientes"
    TConexao *Conexao;

    // Fills the table with the selected clients. A failing statement raises
    // its error (the report then shows nothing rather than a partial list).
    void GerarTabelaClientes(const TFiltroClientes &f);
    // Fills the table with the coverage of every city with coordinates and
    // represented firm (or the chosen ones). `ListaRegioes`: region codes
    // joined by commas (the city's first region in the list).
    void GerarTabelaCidades(int CdFornecedor, int CdCidade, int CdRegiao, int NrDias, int InTipo, int InTipoPessoa,
                            const QString &CdEstado, const QString &ListaRegioes, bool SomenteComPontos);

private:
    void Remove();
};
