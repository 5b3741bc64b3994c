#pragma once
// The print of one sales goal: each target beside what was sold towards it
// in the goal's period (its last day whole), the share reached, and the
// goal's totals. The sales of every item come in the goal's one statement.

#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QList>

#include <optional>

class TRelMetas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelMetas(QObject *dono = nullptr);
    ~TRelMetas() override;

    void Imprimir(int CdMeta);
    // Up to the open query, without the preview: false when the goal has no item.
    bool Monta(int CdMeta);

    // The codes of one goal item; 0 where it sets none.
    struct TItem {
        int CdItem = 0, CdFornecedor = 0, CdRepresentante = 0, CdGrupoProduto = 0, CdCliente = 0, CdProduto = 0;
    };
    // The goal's items the login may read, in item order.
    static QList<TItem> Itens(int CdMeta, TConexao *conexao);
    // The goal's rows with the sales of `itens` (its items as just read).
    static QString Sql(const QList<TItem> &itens);
    // achieved ÷ target × 100; none when the target is not positive.
    static std::optional<Moeda> Percentual(const Moeda &vendas, const Moeda &meta);

    TQuery qMetas;
    Moeda TotalMeta, TotalVenda;

private:
    void MontaBandas();
    Moeda Meta();
    Moeda Venda();
    TRelRotulo *QRMeta, *QRPeriodo, *QRTotalMeta, *QRTotalVenda, *QRTotalPc;
};
