#pragma once
// The audit trail viewer: the rows of LogAuditoria (written only by the
// server's audit function) by period, login, table and record key. Reads only.

#include "data/DataSet.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TConexao;
class TDateEdt;

class TConAuditoria : public QDialog {
    Q_OBJECT
public:
    explicit TConAuditoria(QWidget *dono = nullptr);
    int Executa();

    // Fills the login and table lists and sets the period to the current month.
    void Prepara();
    // Runs the search with the filters on screen and fills the grid.
    void Pesquisar();
    // The table name as the grid shows it.
    static QString NomeTabela(const QString &DsTabela);

    TConexao *Conexao = nullptr;  // the current connection when null
    TDateEdt *edtDtInicial, *edtDtFinal;
    QComboBox *cbUsuario, *cbTabela;
    QLineEdit *edtChave;
    QTableView *grdAuditoria;
    QStandardItemModel *mdAuditoria;
    QPushButton *btnPesquisar, *btnFechar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void PreencheLista(QComboBox *cb, const QString &todos, const QString &coluna);
    TQuery qAuditoria;
};
