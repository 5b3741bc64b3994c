#pragma once
// The credit analysis of one client: fourteen indicators of its buying and
// paying history, computed from its orders, titles and settlements into a
// working table of the session, shown in a grid whose warning cells are
// coloured, and exported to a spreadsheet.

#include "URotClientes.h"
#include "data/DataSet.h"

#include <QColor>
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;
class TConexao;

class TConAnaliseCredito : public QDialog {
    Q_OBJECT
public:
    explicit TConAnaliseCredito(QWidget *dono = nullptr);
    ~TConAnaliseCredito() override;

    // Types the client (when above 0) and shows the window; the indicators
    // are computed as it shows.
    int Executa(int CdCliente);

    // Grid columns.
    enum TColuna { colCodigo, colDescricao, colData, colQtde, colValor, colChave };

    // Computes the indicators of the client typed ("Atualizar").
    void Atualizar();
    // Writes the grid's rows into the documents folder; the file's path.
    QString Exportar();
    // The background of a warning cell (invalid: none) for an indicator row
    // of qIndicadores, as of `hoje`.
    static QColor CorCelula(TDataSet &linha, int coluna, const QDate &hoje);
    static const QString NomeArquivoExportacao;

    TConexao *Conexao = nullptr;  // the current connection when null
    QDate Hoje;                   // the analysis date; today when null
    TQuery qIndicadores;
    QStandardItemModel *mdIndicadores;

    QLineEdit *edtCliente, *edtNomeCliente;
    QToolButton *sbClientes;
    QTableView *grdIndicadores;
    QPushButton *btnAtualizar, *btnExcel, *btnDocumento, *btnFechar;

    // Applies the code typed; false (after the message) when it is not a
    // registered client.
    bool AplicaCliente();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Calcula(int CdCliente);
    void PreencheGrade();
    void DescartaTabela();
    void EscolheCliente();
    void Excel();
    TCampoCodigo m_cliente;
};
