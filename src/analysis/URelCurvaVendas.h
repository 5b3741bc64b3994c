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

// The ranking's rows as read and, once they are in, each line's printed
// figures worked out on several threads (a year by client is some 90.000
// lines), with the sums the summary prints. The ranking's statement gives
// every line; the period totals are summed here, and the lines that sold
// nothing are left out.
class TConsultaCurva : public TConsultaLote {
public:
    using TConsultaLote::TConsultaLote;
    // What a line shows: the period against its totals or, Acumuladas, the
    // period against the year; by value or quantity.
    bool Acumuladas = false, PorValor = false;
    // The code column shows "0" (a neighbourhood's code is its name).
    bool SemCodigo = false;
    QString FormatoValor, FormatoQuantidade;
    struct TImpressa {
        QString Codigo, Qt, Vl, Pc;
    };
    // By RecNo() - 1.
    std::vector<TImpressa> Impressas;
    // The sums of the two printed figures and of the shares; PcIndefinido
    // when no line has a share.
    Moeda SomaQt, SomaVl, SomaPc;
    bool PcIndefinido = true;

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
};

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
    TConsultaCurva ADOQuery1;
    TRelRotulo *QRLabelVariacao, *QRLabelQtde, *QRLabelValor;
    TRelRotulo *QRCodigo, *QRCurva, *QRQtVendas, *QRVlVendas, *QRLabelPc;
    TRelRotulo *QRTtQtde, *QRTtValor, *QRTtPerc;

private:
    void MontaBandas();

    int InAcumuladas = 0, InExibir = 0, InVisao = 0;
    // Per opening: the name the line prints as it is.
    TField *m_dsCurva = nullptr;
    QString m_formatoValor;
};

// Registers the ranking and the accumulated sales with the order-report filter.
void RegistraRelatoriosRanking();
