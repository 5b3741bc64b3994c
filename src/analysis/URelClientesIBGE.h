#pragma once
// The IBGE summary: per represented firm and city, the points of sale the
// city's population supports for the firm against the clients that bought
// from it recently, with the reach coloured by how near it is to the ideal.

#include "UDamRelClientes.h"
#include "URelVendasPadrao.h"
#include "data/DataSet.h"
#include "registries/URotClientes.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TCamposFiltro;
class TRealEdit;

struct TFiltroIBGE {
    int CdFornecedor = 0, CdCidade = 0, CdRegiao = 0, NrDias = 0;
    int Ordenacao = 1;      // 0 alphabetical, 1 population ranking
    int FiltroTamanho = 0;  // 0 at least, 1 at most
    qint64 Populacao = 0;   // the size limit
    int InTipoPessoa = 2;   // 0, 1, 2 all
    QString CdEstado, ListaRegioes;
    bool CidadesComPV = false, CidadesPopulacao = true, FiltrarCidades = true;
};

class TRelClientesIBGE : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelClientesIBGE(QObject *dono = nullptr);

    TQuery qClientes;
    TDMRelClientes *DMRelClientes = nullptr;  // the dialog's; own one when null
    double QtPopulacaoTotal = 0;
    qint64 QtPontosIdealTotal = 0, QtPontosAtualTotal = 0;

    void Imprimir(const QStringList &Cabecalho, const TFiltroIBGE &Filtro);

    // The reach column: "-" below one actual point, the percentage below the
    // ideal, else "> 100%"; the colour by the percentage.
    static QString Alcance(double Atual, double Ideal, QColor *Cor = nullptr);
};

class TSelResumoIBGE : public QDialog {
    Q_OBJECT
public:
    explicit TSelResumoIBGE(QWidget *dono = nullptr);

    TCampoCodigo Fornecedor, Cidade, Regiao;
    QLineEdit *EditEstado, *EditNrDias;
    QCheckBox *cbxCidadesComPV, *cbxCidadesPopulacao, *cbxFiltrarCidades;
    QComboBox *cbFiltroTamanho;
    TRealEdit *RealEdit1;
    QButtonGroup *rgOrdenacao, *rgClientes;
    QPushButton *btnOK, *btnFechar;
    TCamposFiltro *Campos;
    QString ListaRegioes;

    QStringList Cabecalho() const;
    TFiltroIBGE Filtro() const;
    void btnOKClick();
    // The report run by the print button; replaced by tests.
    static std::function<void(const QStringList &, const TFiltroIBGE &)> ExecutaRelatorio;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void EscolheRegioes();
    bool SaiRegiao();
};
