#pragma once
// Asked by the edit windows before a deletion: lists the rows that still
// depend on the record and answers whether the deletion may go on.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "data/ModeloGrade.h"
#include "data/Sql.h"

class QLabel;
class QPushButton;
class QTableView;

class TBrwExclusao : public QDialog {
    Q_OBJECT
public:
    explicit TBrwExclusao(QWidget *dono = nullptr);
    ~TBrwExclusao() override;

    // Product key for VerificaProduto, set by the caller.
    int CdProduto = 0;

    // Each one is true when no dependent row was found; every list that has
    // rows is shown modally first. A key of 0 lists every row of the join.
    // Database errors are not caught: the caller then does not delete.
    bool VerificaMoeda(int CdMoeda);
    bool VerificaCliente(int CdCliente);
    bool VerificaProduto();
    bool VerificaCidade(int CdCidade);
    bool VerificaTransportadora(int CdTransportadora);
    bool VerificaVendedor(int CdRepresentante);

    QTableView *DBGrid1;
    TModeloGrade *ADOQuery1;
    QLabel *Label1;
    QPushButton *btnFechar;

public slots:
    void btnFecharClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // One query of a check: the statement without its key line and order,
    // the key column (or none when the parts carry their own key lines), the
    // result columns that tell its rows apart, the order, the column names as
    // they are titled and the result columns not shown.
    struct TConsulta {
        QString Prefixo;
        QString Sql;
        QString ColunaChave;
        QStringList Identidade;
        TOrdemGrade Ordem;
        QStringList Colunas;
        QStringList Ocultas;
        TParametros Parametros;
    };
    TConsulta ConsultaPedidos(const QString &prefixo, const QString &tabela, const QString &juncao,
                              const QString &colunaChave) const;
    TConsulta ConsultaPartesCidade(int chave) const;
    // Runs the query and shows the window when it has rows; true when empty.
    bool Mostra(const TConsulta &consulta, int chave);
};
