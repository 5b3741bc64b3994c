#pragma once
// The installation's own consultations: a description and one SQL statement
// each (table ConsultasSQL), kept by administrators (TDMConsultas,
// TCadConsultas, TBrwConsultas) and run by anyone who may open them
// (TConConsultasSQL) — read-only, one statement, within a time limit.

#include "registry/UCadastro.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class TConexao;
class TDBGrid;
class TModeloGrade;

class TDMConsultas : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMConsultas(QObject *dono);
    ~TDMConsultas() override;
    TQuery *const TabConsultas = Tab;
};
extern TDMConsultas *DMConsultas;

class TCadConsultas : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadConsultas(QWidget *dono);
    QPlainTextEdit *memSQL;

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

class TBrwConsultas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwConsultas(QWidget *dono = nullptr);
    QToolButton *btnRelatorio;

public slots:
    void btnRelatorioClick();

protected:
    void FormShow() override;
};

// What a stored statement gave: column titles and rows as text, with the
// columns that hold numbers (aligned right).
struct TResultadoConsulta {
    QStringList Colunas;
    QVector<bool> Numerica;
    QVector<QStringList> Linhas;
};

// Runs `sql` as one statement in a READ ONLY transaction with a statement
// timeout (seconds), always rolled back. Throws EErroBanco with the server's
// text: a write, several statements or a statement past its time are refused
// by the server.
TResultadoConsulta ExecutaSomenteLeitura(const QString &sql, int tempoLimiteSeg, TConexao *conexao = nullptr);
// Opens `modelo` over the rows of `sql`, numbered in the order the statement
// gives them; every read of the grid (page, count) runs as above, so the
// rows come a page at a time and the count after them. Throws EErroBanco
// as above; a statement that cannot stand as a subquery (a write, several
// statements, SHOW) is refused by the server with a syntax error (42601).
void AbreSomenteLeitura(TModeloGrade &modelo, const QString &sql, int tempoLimiteSeg, TConexao *conexao = nullptr);
// The setting "ConsultasTempoLimiteSeg" (60 when unset).
int TempoLimiteConsultas();

class TConConsultasSQL : public QDialog {
    Q_OBJECT
public:
    explicit TConConsultasSQL(QWidget *dono = nullptr);
    int Executa(int CdConsulta);
    // Reads and runs the stored statement; the title line tells the rows
    // once they are counted.
    void ExecutaConsulta();

    int CdConsulta = 0;
    QLabel *lblTitulo;
    TDBGrid *grdConsulta;
    TModeloGrade *mdConsulta;      // pages through the server
    QStandardItemModel *mdTexto;   // a statement that is no query (SHOW, EXPLAIN): its few rows
    QPushButton *btnExcel, *btnFechar;

public slots:
    void btnExcelClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MostraTexto(const TResultadoConsulta &r);

    bool m_executou = false;
    QString m_descricao;
};
