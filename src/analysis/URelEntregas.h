#pragma once
// Deliveries of order items: the quantities still to deliver or already
// delivered, by delivery date (TRelEntregas), and the commission of each
// installment of each delivery, per delivery and product
// (TRelComissoesEntregas) or per order, delivery and invoice
// (TRelResumoComissoesEntregas), optionally by represented firm.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QSet>

class TRelEntregas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelEntregas(QObject *dono = nullptr);
    ~TRelEntregas() override;

    // Tipo 0 open items, 1 deliveries made.
    void Imprimir(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, int Tipo, const TFiltroVendas &Filtro);
    static QString Sql(int Tipo, const TFiltroVendas &Filtro, TParametros &Parametros);

    TQuery qEntregas;

private:
    void MontaBandas();
    int m_tipo = 0;
    QString m_fmtQtde, m_fmtValor;
    TRelRotulo *QRUltimaColuna, *QRData, *QRPedidos, *QRTotPedido, *QRTotQtde, *QRTotValor;
    QString m_pedidoAnterior, m_itemAnterior;
    int m_pedidos = 0;
    Moeda m_qtPedido, m_qtUltima, m_vlTotal;
};

// The two commission-on-deliveries reports; `Resumo` sums per order,
// delivery, invoice and installment (no product).
class TRelComissoesEntregas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelComissoesEntregas(bool Resumo = false, QObject *dono = nullptr);
    ~TRelComissoesEntregas() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(bool Resumo, const TFiltroVendas &Filtro, TParametros &Parametros);

    TQuery qComissoes;

private:
    void MontaBandas();
    const bool m_resumo;
    bool m_quebra = false;
    QString m_fmtQtde, m_fmtValor;
    TRelRotulo *QRFornecedor, *QRFornPedidos, *QRFornQtde, *QRFornParcela, *QRFornComissao;
    TRelRotulo *QRPedidos, *QRQtde, *QRParcela, *QRComissao;
    QString m_entregaAnterior, m_pedidoAnterior;
    bool m_novaEntrega = true;
    int m_pedidosForn = 0;
    QSet<QString> m_pedidosVistos;
    Moeda m_forn[3], m_geral[3];  // delivered quantity, installments, commission
};

// Registers kinds 15 and 16 (deliveries), 17 and 20 (commissions on
// deliveries) with the order-report filter.
void RegistraRelatoriosEntregas();
