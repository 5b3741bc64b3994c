#pragma once
// The management sales pivot: the sales of a period crossed by a row
// dimension (X) and a column dimension (Y), in value, quantity and
// commission, with line totals and a total row per measure. One GROUP BY
// statement sums the items per X and Y key; the grid is laid out here, so a
// Y axis of thousands of values (products) costs no more than a few.

#include "UFiltroConsultaVendas.h"
#include "data/Moeda.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <QVector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableView;
class TFonteExportacao;

class TPivoVendas {
public:
    enum { Valor = 0, Quantidade = 1, Comissao = 2 };
    static constexpr int64_t Vazia = INT64_MIN;  // a cell no item reached

    struct TPedido {
        TFiltroPedidoConsulta Filtro;
        int InLinhas = 4;   // X axis
        int InColunas = 1;  // Y axis
        bool Medidas[3] = {true, false, false};
    };
    struct TColuna {
        QString Titulo, Nome;
    };
    struct TLinha {
        int InLinha = 0, InTipo = 0;  // InLinha 99: the total row of the measure
        QString CdLinha;
        QString DsLinha;
        QVector<int64_t> Celulas;  // raw amounts (units of 0.0001), Vazia when empty
        int64_t Total = 0;
    };

    static QStringList CaptionsLinhas();
    static QStringList CaptionsColunas();
    static QString CaptionMedida(int medida);

    // The cells' statement and its parameters: one row per line and column
    // key (KX; KY and its year AY) with its amounts (VL, QT, CM).
    static QString Sql(const TPedido &p, TParametros &parametros);
    // The cells' distinct keys, as array texts ("{1,2,NULL}"), the year of
    // each column key beside it; texts or whole numbers.
    struct TChaves {
        QString X, Y, Anos;
        bool XTexto = false, YTexto = false;
    };
    // The statement of those keys' lines and columns: kind (1 a line, 2 a
    // column), key (K, and AY), code, name and place (from 1, in order).
    static QString SqlNomes(const TPedido &p, const TChaves &chaves, TParametros &parametros);
    // Runs it and lays the table out. A failing statement throws: nothing
    // of a partial result is kept.
    void Monta(const TPedido &p);

    QVector<TColuna> Colunas;  // the value columns, then "*** TOTAL ***"
    QVector<TLinha> Linhas;    // in display order
    int InLinhas = 4;
};

// The pivot as a grid: "Código", the line, the value columns and the total.
class TModeloPivo : public QAbstractTableModel {
    Q_OBJECT
public:
    enum { RoleMoeda = Qt::UserRole + 1, RoleTipo, RoleTotal };
    explicit TModeloPivo(QObject *dono = nullptr) : QAbstractTableModel(dono) {}
    void Define(TPivoVendas pivo);
    const TPivoVendas &Pivo() const { return m_pivo; }
    // The amount of a cell (column >= 2); none when it is empty.
    std::optional<Moeda> Valor(int linha, int coluna) const;

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

private:
    TPivoVendas m_pivo;
};

// The colours of the pivot grid, by the measure boxes as they stand.
class TCoresPivo : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCoresPivo(QObject *dono, std::function<int()> medidasMarcadas)
        : QStyledItemDelegate(dono), m_marcadas(std::move(medidasMarcadas)) {}
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override;

private:
    std::function<int()> m_marcadas;
};

class TConVendas : public QDialog {
    Q_OBJECT
public:
    explicit TConVendas(QWidget *dono = nullptr);
    ~TConVendas() override;

    void sbAtualizarClick();
    void btnExcelClick();
    // The folder and file the export writes.
    QString ArquivoExportacao() const;
    static const QString NomeArquivoExportacao;

    TFiltroConsultaVendas *Filtros;
    QComboBox *cbLinhas, *cbColunas;
    QCheckBox *cbxValor, *cbxQuantidade, *cbxComissao;
    QPushButton *sbAtualizar, *btnExcel, *btnFechar;
    QTableView *DBGrid1;
    TModeloPivo *qVendas;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int r) override;

private:
    int MedidasMarcadas() const;
    bool m_mostrado = false;
};

// The export source over the pivot grid: its visible columns, amounts as numbers.
std::unique_ptr<TFonteExportacao> FontePivo(const TModeloPivo &modelo, const QString &captionLinhas);
