#pragma once
// The sales ranking and the accumulated sales of a year: one line per value
// of a breakdown (client, product, agent, city...) with its quantity, value
// and share. Everything is summed in one statement: a single scan of the
// dates with one filtered sum per pass, the names joined afterwards, the
// lines merged on their final code and the shares taken over all values.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/ConsultaLote.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <optional>

class TRelCurvaVendas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelCurvaVendas(QObject *dono = nullptr);
    ~TRelCurvaVendas() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    // Up to the open query, without the preview: false when there is no row.
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);

    // The statement and its parameters; FantasiaRazao names clients by their
    // trade name.
    static QString Sql(const TFiltroVendas &Filtro, bool FantasiaRazao, TParametros &Parametros);
    // The heading of a breakdown.
    static QString Visao(int InVisao);

    // A share: numerator ÷ divisor × 100, 0 when the numerator is not
    // positive, none when the divisor is not positive.
    static std::optional<Moeda> Percentual(const Moeda &parte, const Moeda &todo);

    // Read in bulk: a year by client is some 90.000 lines.
    TConsultaLote ADOQuery1;
    TRelRotulo *QRLabelVariacao, *QRLabelQtde, *QRLabelValor;
    TRelRotulo *QRCodigo, *QRCurva, *QRQtVendas, *QRVlVendas, *QRLabelPc;
    TRelRotulo *QRTtQtde, *QRTtValor, *QRTtPerc;

private:
    void MontaBandas();
    void Zera();

    int InAcumuladas = 0, InExibir = 0, InVisao = 0;
    Moeda m_qt, m_vl, m_perc;
    bool m_percIndefinido = false;
    // The current line's figures.
    Moeda m_linhaQt, m_linhaVl;
    // Per opening: the fields, the period totals and the display masks.
    TField *m_cdQuebra = nullptr, *m_dsCurva = nullptr, *m_qtMes = nullptr, *m_vlMes = nullptr, *m_qtAno = nullptr,
           *m_vlAno = nullptr;
    Moeda m_qtTotal, m_vlTotal;
    QString m_formatoValor, m_formatoQuantidade, m_formatoLinha;
};

// Registers the ranking and the accumulated sales with the order-report filter.
void RegistraRelatoriosRanking();
