#pragma once
// The movement report filter: branch, bank, account, the period on the
// accounting or the payment date, the reconciliation state and whether the
// settled titles are listed; the header lines, and the choices remembered
// per user.

#include "URelMovimentoFinanceiro.h"
#include "USelRelatorio.h"
#include "registries/URotClientes.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class TCamposFiltro;
class TDateEdt;

class TSelMovimentoFinanceiro : public TSelRelatorio {
    Q_OBJECT
public:
    explicit TSelMovimentoFinanceiro(QWidget *dono = nullptr);
    ~TSelMovimentoFinanceiro() override;

    int Executar(int Tipo);
    void RegistroFiltros(const QString &Modo);
    QStringList Cabecalho() const;
    TFiltroMovimento Filtro() const;
    void btnOKClick();

    int Tipo = 0;
    TCampoCodigo Filial, Banco, Conta;
    QComboBox *cbFiltroData;
    QButtonGroup *rgConciliacao;
    QCheckBox *cbxTitulos;
    TCamposFiltro *Campos;

    // The report the button calls; tests may replace it.
    static std::function<void(QWidget *dono, const QStringList &Cabecalho, const TFiltroMovimento &Filtro)> ImprimeRelatorio;

protected:
    void FormShow() override;
};
