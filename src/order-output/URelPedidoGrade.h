#pragma once
// Order layouts 3 and 4: orders of products sold in sizes. Each run of
// items with one reference prints a reference line (reference, description,
// net unit price, total) and a row of quantities over sixteen size columns
// with the row's total; the order's totals, conditions, transport,
// addresses and remarks close the order. Layout 3 is A4 landscape and
// leaves the colour blank; layout 4 is A4 portrait and names the colour.

#include "order-output/URelPedidoBlocos.h"

class TRelPedidoGrade : public TRelPedidoBlocos {
    Q_OBJECT
public:
    explicit TRelPedidoGrade(QObject *Dono = nullptr);
    ~TRelPedidoGrade() override;

    // The entry: prints the current order of the orders module and returns
    // when the preview has closed; an order without any product item says
    // so and shows nothing.
    void ImprimirPedido();

    // The sixteen size columns: the texts that land in each.
    static const QList<QStringList> &ColunasTamanho();
    // The column of a size text, -1 when none holds it.
    static int ColunaTamanho(const QString &Tamanho);

    // A run of consecutive items with one reference, as its line prints it.
    struct TCorrida {
        QString Referencia, Descricao;
        int Marca = 0;         // 1 bonus, 2 exchange: the run has no priced item
        bool Precificada = false;
        Moeda Unitario;        // the first priced item's net unit price
        Moeda Quantidade, Valor, Ipi;  // of the run's priced items
        QList<int> Itens;
    };
    // The size row of a run: the colour, the sixteen cells, the total and
    // the sizes no column holds.
    struct TLinhaTamanhos {
        QString Cor;
        QList<Moeda> Celulas = QList<Moeda>(16);
        QList<bool> Preenchidas = QList<bool>(16, false);
        Moeda Total;
        QStringList Outros;
    };

    TRelBanda *QRBand1, *ChildBandHeader, *QRGroup1, *QRGroup2, *ChildBandCores, *QRBandTotal, *ChildBandFooter;
    TRelImagem *QRImage1;
    TRelRotulo *QRNumeroPagina, *StripTitulo, *StripEmissao, *StripRotuloEmail, *StripEmail, *StripTelefone;
    TRelRotulo *QRReferencia, *QRDescricao, *QRUnitario, *QRTotalItem;
    TRelRotulo *QRCor;
    QList<TRelRotulo *> QRCelulas;
    TRelRotulo *QRTotalCelulas;
    TRelMemo *QROutros;
    TRelRotulo *QRRotObservacoes;

protected:
    // Layout 4's arrangement.
    TRelPedidoGrade(QObject *Dono, bool Retrato);
    void PreencheCabecalho() override;
    void FechaConsultas() override;

private:
    void MontaPagina();
    void CabecalhoPagina();
    void LinhaReferencia();
    void LinhaTamanhos();
    void Rodape();
    // The runs of the order's items and the size rows of its items.
    void LeCorridas();
    void LeGrades();
    TLinhaTamanhos Tamanhos(const TCorrida &c) const;

    const bool m_retrato;
    const double m_largura;
    QList<TCorrida> m_corridas;
    int m_corrida = -1;
    struct TGrade {
        QString Tamanho, Cor;
        Moeda Quantidade;
    };
    QHash<int, QList<TGrade>> m_grades;
    QString m_emissao;
};

class TRelPedidoGradeRetrato : public TRelPedidoGrade {
    Q_OBJECT
public:
    explicit TRelPedidoGradeRetrato(QObject *Dono = nullptr);
};

extern TRelPedidoGrade *RelPedidoGrade;
extern TRelPedidoGradeRetrato *RelPedidoGradeRetrato;
