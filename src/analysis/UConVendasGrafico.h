#pragma once
// The sales chart: how the sales of a period spread over one dimension, as
// a pie with a slice per line and, beside it, the same lines ranked with
// their share of the grand total. Pie and grid are fed by one statement.

#include "UFiltroConsultaVendas.h"
#include "data/Moeda.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QVector>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QChartView;
class QPieSeries;

struct TLinhaCurva {
    QString CdQuebra;  // the legend of the line (and of its slice)
    QString DsCurva;
    Moeda VlCurva;
    Moeda PcVendas;    // share of the grand total of the measure, in percent
};

class TCurvaVendas {
public:
    struct TPedido {
        TFiltroPedidoConsulta Filtro;
        int InCurva = 0;  // the view
        bool Valor = true;  // else the quantity
    };
    // Slices the pie draws at most: past it, the last one stands for the
    // rest of the lines, which the grid still lists.
    static constexpr int MaximoFatias = 100;
    static QStringList Visoes();
    static QString Sql(const TPedido &p, TParametros &parametros);
    // Runs the statement; a failure throws and leaves nothing behind.
    void Monta(const TPedido &p);

    QVector<TLinhaCurva> Linhas;  // lines of positive value, largest first
    Moeda TotalQuantidade, TotalValor;  // over every line, those left out included
};

// The ranked lines as a grid: "Legenda", "Curva", the measure and "%",
// formatted as they are drawn (a year by client is some 100.000 lines); the
// amount of the last two also as a Moeda under Qt::UserRole.
class TModeloCurva : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloCurva(QObject *dono = nullptr) : QAbstractTableModel(dono) {}
    // The lines shown, the measure's caption and format.
    void Define(const QVector<TLinhaCurva> *linhas, const QString &medida, const QString &formato);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

private:
    const QVector<TLinhaCurva> *m_linhas = nullptr;
    QString m_medida = QStringLiteral("Valor"), m_formato;
};

class TConVendasGrafico : public QDialog {
    Q_OBJECT
public:
    explicit TConVendasGrafico(QWidget *dono = nullptr);
    ~TConVendasGrafico() override;

    void sbAtualizarClick();
    const TCurvaVendas &Curva() const { return m_curva; }

    TFiltroConsultaVendas *Filtros;
    QComboBox *cbCurva;
    QRadioButton *rbQuantidade, *rbValor;
    QPushButton *sbAtualizar, *btnFechar;
    QChartView *DBChart1;
    QPieSeries *Series1;
    QTableView *DBGrid1;
    TModeloCurva *qVendas;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Mostra();
    TCurvaVendas m_curva;
    bool m_mostrado = false;
};
