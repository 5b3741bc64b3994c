#pragma once
// The client report filter: which clients (or contacts and prospects) the
// client reports list, the header lines that describe the choice, and the
// analytic or synthetic report. It stays open for another print.

#include "UDamRelClientes.h"
#include "registries/URotClientes.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class TCamposFiltro;
class TDateEdt;

class TSelClientes : public QDialog {
    Q_OBJECT
public:
    explicit TSelClientes(QWidget *dono = nullptr);
    ~TSelClientes() override;

    int Executar(int Relatorio);  // 0 clients, 2 contacts/prospects

    int Relatorio = 0;
    TCampoCodigo Cliente, Fornecedor, Vendedor, Cidade, Regiao, Grupo, Categoria, Condicao, Motivo;
    QLineEdit *EditCdEstado, *EditNrDias;
    QButtonGroup *rgAnaliseRepresentada, *rgAnaliseVendedor, *RadioGroupTipo;
    TDateEdt *DateEdt1, *DateEdt2;
    QCheckBox *cbxSemPedido, *cbxCodigoFabrica, *cbxCidadeSemCliente, *cbxExibirUltimasVendas;
    QComboBox *cbStatusCliente, *cbTipoPessoa, *cbEndereco;
    QPushButton *btnOK, *btnFechar;
    TCamposFiltro *Campos;

    QStringList Cabecalho() const;
    TFiltroClientes Filtro() const;
    void btnOKClick();

    // The print of the chosen report; replaced by tests.
    static std::function<void(bool Analitico, const QStringList &Cabecalho, const TFiltroClientes &Filtro,
                              bool ExibirUltimasVendas, int Exibir)>
        ExecutaRelatorio;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void AtualizaPeriodo();
    QList<QRadioButton *> m_botoesRepresentada, m_botoesVendedor;
};

// Registers the client reports, the IBGE summary, the mailing list, the
// product register report and the birthdays with the main menu.
void RegistraRelatoriosClientes();
