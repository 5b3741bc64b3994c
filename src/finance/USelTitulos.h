#pragma once
// The filter of the title reports (open titles, issued titles,
// settlements) of payables or receivables: the codes, the period and its
// date, the groupings and the options, the header lines that describe the
// choice, and part of it remembered per user. It stays open after a print.

#include "URelBaixas.h"
#include "URelTitulos.h"
#include "USelRelatorio.h"
#include "registries/URotClientes.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCamposFiltro;
class TDateEdt;

class TSelTitulos : public TSelRelatorio {
    Q_OBJECT
public:
    explicit TSelTitulos(QWidget *dono = nullptr);
    ~TSelTitulos() override;

    // Tipo "D" payables or "C" receivables; Relatorio 0 open titles, 1
    // issued titles, 2 settlements. Shows the filter modally.
    int Executar(const QString &Tipo, int Relatorio);
    // "C" loads the remembered values, "S" saves them.
    void RegistroFiltros(const QString &Modo);
    QStringList Cabecalho() const;
    TFiltroTitulos FiltroTitulos() const;
    void btnOKClick();

    QString Tipo = QStringLiteral("C");
    int Relatorio = 0;

    TCampoCodigo Filial, Parte, Banco, Conta, TipoCobranca, Classe, Cartorio, Vendedor, Colecao, Obra;
    QLineEdit *EditCnpj;
    QLabel *lbCnpj, *lbDicaCnpj, *lbOrdenar;
    QComboBox *cbFiltrar, *cbOrdenar, *cbExibir, *cbAgrupar;
    QCheckBox *cbxPrevisoes, *cbxFinalSemana, *cbxVencidos, *cbxComissao, *cbxOutros, *cbxAssessoria, *cbxFilial,
        *cbxQuebrarPagina;
    QGroupBox *gbQuebras;
    TCamposFiltro *Campos;

    // The reports the button calls; tests may replace them.
    static std::function<void(QWidget *dono, const QStringList &Cabecalho, const TFiltroTitulos &Filtro, bool Outros)>
        ImprimeTitulos;
    static std::function<void(QWidget *dono, const QStringList &Cabecalho, const TFiltroTitulos &Filtro)> ImprimeBaixas;

protected:
    void FormShow() override;

private:
    QString RaizCnpj() const;
};

// The title, settlement and movement report filters, offered to the menu.
void RegistraRelatoriosFinanceiros();
