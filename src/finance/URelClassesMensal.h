#pragma once
// The monthly management report: one calendar year, a column per month
// and a row per management class, client or supplier, incomings and
// outgoings apart, on the due-date or the settlement basis. The filter
// dialog TSelGerencialClasses runs the report TRelClassesMensal.

#include "data/DataSet.h"
#include "report/URelPadrao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TRelClassesMensal : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelClassesMensal(QObject *dono = nullptr);
    ~TRelClassesMensal() override;

    // Relatorio: 0 by class, 1 by client, 2 by supplier. DataBase: 0 due
    // date, 1 settlement. Natureza: 0 all, 1 credits, 2 debits. Filial and
    // Codigo empty for all.
    void Imprimir(const QStringList &Linhas, int Relatorio, int Ano, int DataBase, int Natureza, const QString &Filial,
                  const QString &Codigo, bool InPrevisoes);
    // Opens the rows of the report; false (after the message) when the
    // year forms no date or the statement failed.
    bool Monta(int Relatorio, int Ano, int DataBase, int Natureza, const QString &Filial, const QString &Codigo,
               bool InPrevisoes);
    static QString Titulo(int Relatorio);

    TQuery qRelatorio;
    TRelRotulo *QRMeses[12];
    TRelRotulo *QRTotalMes[12];
    TRelRotulo *QRTotalGeral, *QRGrupo;

private:
    Moeda m_totais[12];
    Moeda m_total;
};

class TSelGerencialClasses : public QDialog {
    Q_OBJECT
public:
    explicit TSelGerencialClasses(QWidget *dono = nullptr);

    int Relatorio = 0;
    int Executar(int relatorio);
    // The description lines of the filter, as the report prints them.
    QStringList Linhas() const;
    void Imprimir();

    QLineEdit *edtAno, *edtCodigo, *edtNomeCodigo, *edtFilial, *edtNomeFilial;
    QLabel *lbCodigo, *lbFilial;
    QToolButton *sbCodigo, *sbFilial;
    QComboBox *cbData, *cbNatureza;
    QCheckBox *cbxPrevisoes;
    QPushButton *btnImprimir, *btnFechar;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool AplicaCodigo();
    bool AplicaFilial();
    void EscolheCodigo();
    void EscolheFilial();
};

void RegistraGerencialClasses();
