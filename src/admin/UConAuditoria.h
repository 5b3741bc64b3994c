#pragma once
// The audit trail viewer: the rows of LogAuditoria (written only by the
// server's audit function) by period, login, table and record key. Reads only.

#include "data/DataSet.h"
#include "data/ModeloGrade.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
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
    // Runs the search with the filters on screen; the grid reads its pages.
    void Pesquisar();
    // The table name as the grid shows it.
    static QString NomeTabela(const QString &DsTabela);

    TConexao *Conexao = nullptr;  // the current connection when null
    TDateEdt *edtDtInicial, *edtDtFinal;
    QComboBox *cbUsuario, *cbTabela;
    QLineEdit *edtChave;
    QTableView *grdAuditoria;
    TModeloGrade *mdAuditoria;  // pages through the server
    QPushButton *btnPesquisar, *btnFechar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void PreencheLista(QComboBox *cb, const QString &todos, const QString &coluna);
};
