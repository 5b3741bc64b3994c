#pragma once
// The installments of the current title ("Parcelas do Título"): the plan
// typed, the installments generated at once, all of them deleted at once;
// and one row of the title's split among works ("Rateio do Título - Obra").

#include "data/Moeda.h"
#include "orders/UJanelaPedido.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMTitulos;
class TModeloDataSet;
class TRealEdit;

class TCadParcelasTitulo : public QDialog {
    Q_OBJECT
public:
    TCadParcelasTitulo(QWidget *dono, TDMTitulos &dm);

    TDMTitulos &DM;
    // Read by the title window after the window closes.
    Moeda VlParcela, VlTotalParcelamento;

    void btnGerarParcelasClick();
    void btnExcluirTodasClick();

    QLineEdit *EditQuantidade, *EditDia, *EditSequencia, *EditIntervalo;
    TRealEdit *EditTotal;
    QCheckBox *cbxFimDeSemana, *cbxNumeroTotal;
    QTableView *grdParcelas;
    TModeloDataSet *vwParcelas;
    QPushButton *btnGerarParcelas, *btnExcluirTodas, *btnFechar;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AbreParcelas();
};

class TCadObraTitulo : public TJanelaPedido {
    Q_OBJECT
public:
    TCadObraTitulo(QWidget *dono, TDMTitulos &dm);
    TDMTitulos &DM;

    int Incluir();
    int Alterar();
    void Excluir();

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;
};
